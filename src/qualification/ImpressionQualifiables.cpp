/*
 * Builds the printed list of the qualifiables in stages: the rows are read through the list query
 * and put into printable form, written with a title into the print engine's database, then laid
 * out by the report design handed back. Imprime drives this and asks m_etat for the window's state
 * at the moment of printing, so a filter or sort changed since construction is followed. An empty
 * list stops the run before the print database is created, and the user is told.
 */
#include "qualification/ImpressionQualifiables.h"

#include "database/Catalogue.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/BaseImpression.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "qualification/CritereValid.h"
#include "reference/CategoryList.h"

namespace qp::qualification
{

QString legendeCritereValid()
{
    QString legende;
    for (const QString &t : GetListeCritereValid())
        legende += t + QStringLiteral("\r\n");
    // Each entry brought its own "\r\n", two characters: "A" and "" give "A\r\n\r\n", cut here to
    // "A\r\n".
    legende.chop(2);
    return legende;
}

QList<QVariantMap> lignesImpressionQualifiables(Database &db, const EtatQualifiables &etat)
{
    // The prior sort keeps the rows of one race together; the window's own sort decides only
    // between rows equal in race and code.
    const SqlStatement req = GetReqQualifiable(&etat.filtre, etat.tri, TriPrealable::CourseCritere);
    QList<QVariantMap> lignes = db.rows(req.sql, req.params);
    CacheMinimum minima;
    for (QVariantMap &l : lignes) {
        l.insert(QStringLiteral("nationalite"), reference::GetLibNationalite(l.value(QStringLiteral("nationalite"))));
        const QString code = l.value(QStringLiteral("criterevalid")).toString();
        // "Q" stays "Q", "D" becomes "D?" and an empty code becomes "?".
        l.insert(QStringLiteral("criterevalid"), code == u"Q" ? code : code + u'?');
        l.insert(QStringLiteral("minima"),
                 minima.minimum(db, l.value(QStringLiteral("codeappel")), l.value(QStringLiteral("categorie")),
                                l.value(QStringLiteral("sexe")), etat.niveau));
        // The insertion replaces the value under the same key, so the stored flag is read before
        // its label takes its place.
        l.insert(QStringLiteral("epreuveduree"), Database::fromStored(l.value(QStringLiteral("epreuveduree")))
                                                     ? QStringLiteral("Oui")
                                                     : QStringLiteral("Non"));
    }
    return lignes;
}

bool PreparerImpressionQualifiables(Database &db, printing::cImpression &moteur, const EtatQualifiables &etat)
{
    const QList<QVariantMap> lignes = lignesImpressionQualifiables(db, etat);
    if (lignes.isEmpty())
        return false;
    moteur.CreerBaseImpression();
    printing::BaseImpression &base = moteur.base();
    base.CreerTableTitre(printing::TableImpression::tTitre, std::nullopt,
                         {QStringLiteral("Gestion des qualifiables"),
                          QStringLiteral("Niveau ") + nomsNiveaux().value(etat.niveau), legendeCritereValid()});
    // A copy of the catalogue's fields: nomclub, which the query joins from tClub, is added
    // without touching the table's definition.
    QList<schema::FieldDef> champs = schema::table(QStringLiteral("tQualifiable")).fields;
    champs << schema::FieldDef::text(QStringLiteral("nomclub"), 100);
    base.CreerTableImpression(printing::TableImpression::tImprime1, champs,
                              {schema::FieldDef::text(QStringLiteral("minima"), 255)});
    base.ecrireLignes(printing::TableImpression::tImprime1, lignes);
    return true;
}

ImpressionQualifiables::ImpressionQualifiables(Database &db, Interaction &ui, std::function<EtatQualifiables()> etat)
    : m_db(db), m_ui(ui), m_etat(std::move(etat))
{
}

ImpressionQualifiables::~ImpressionQualifiables() = default;

printing::PrintRequest ImpressionQualifiables::demande()
{
    printing::PrintRequest d =
        printing::PrintRequest::of(printing::TypeImpression::Qualifiables, reference::TypeGestion::Individuel);
    d.classe = printing::ClasseImprimable::fQualifiable;
    return d;
}

reports::ReportDesign *ImpressionQualifiables::Imprime(printing::cImpression &moteur,
                                                       const printing::PrintRequest &demande)
{
    if (demande.code != printing::TypeImpression::Qualifiables)
        return nullptr;
    // Loaded at the first print and kept for the next ones; the pointer returned stays owned by
    // this object.
    if (!m_design)
        m_design = reports::ReportDesign::loadNamed(QStringLiteral("crptQualifiable"));
    bool prepare = false;
    {
        // The inner block ends the waiting notice before the message box below can open.
        printing::AttenteImpression attente(m_ui, QStringLiteral("Préparation de l'impression des qualifiables."));
        prepare = PreparerImpressionQualifiables(m_db, moteur, m_etat());
    }
    if (!prepare) {
        m_ui.message(printing::kAucuneDonnee, Buttons::Ok, Icon::Information);
        return nullptr;
    }
    return m_design.get();
}

} // namespace qp::qualification
