#include "printing/FiltresResultat.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/HelpersPerfGrille.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "grid/RowEdit.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"

namespace qp::printing
{

using namespace reference;

namespace
{

const QString kTableFiltres = QStringLiteral("tFiltreIndiv");
constexpr int kSexeIncorrect = 623;
constexpr int kFormatPerformance = 1013; // "Format de performance non valide"

// A performance sorts on its numeric twin.
QString colonneTri(ColFiltre champ)
{
    return grid::field(champ == ColFiltre::performance ? ColFiltre::performancen : champ);
}

// The filters' names in French order, as the grid and the print dialog list them.
QString termeTri(ColFiltre champ)
{
    return champ == ColFiltre::nomfiltre ? colonneTri(champ) + names::kCollate : colonneTri(champ);
}

QList<FiltreIndiv> filtres(const QList<QVariantMap> &lignes)
{
    QList<FiltreIndiv> out;
    for (const QVariantMap &l : lignes)
        out << filtreIndivDepuisLigne(l);
    return out;
}

} // namespace

QString cFiltreRes::titreEditeur() const
{
    return QStringLiteral("Filtre(s) d'impression des résultats individuels : ") + m_course.nomCourse;
}

SqlStatement cFiltreRes::GetReqFiltre() const
{
    const QString sens = TriDecroissant ? QStringLiteral(" DESC") : QString();
    return {QStringLiteral("SELECT * FROM tFiltreIndiv WHERE nocourse = ? ORDER BY %1%2, nofiltre%2")
                .arg(termeTri(ChampTri), sens),
            {m_course.noCourse}};
}

QList<FiltreIndiv> cFiltreRes::Refresh() const
{
    const SqlStatement req = GetReqFiltre();
    return filtres(m_db.rows(req.sql, req.params));
}

grid::Declaration cFiltreRes::grille() const
{
    grid::Declaration d;
    grid::setColumns<ColFiltre>(d);
    d.base = {kTableFiltres, QStringLiteral("nofiltre")};
    d.defaultSort = {colonneTri(ChampTri), TriDecroissant};
    d.cellCheck = [](grid::RowEdit &ligne, grid::CellEdit &cell) {
        // A refusal throws: the grid brings the old value back and shows it.
        if (cell.column == static_cast<int>(ColFiltre::performance)) {
            // What was typed is checked against the field's size, before it
            // is read: leading zeros made a text of any length a short limit.
            schema::checkValueLength(kTableFiltres, QStringLiteral("performance"), cell.typed);
            // The limitation typed, written with the mask of the row's unit.
            FiltreIndiv filtre;
            filtre.unitelimitation = ligne.value(ColFiltre::unitelimitation);
            filtre.performancen = ligne.value(ColFiltre::performancen);
            affecterPerformance(filtre, nzText(cell.typed));
            ligne.setValue(ColFiltre::performance, filtre.performance);
            ligne.setValue(ColFiltre::performancen, filtre.performancen);
            return grid::CellVerdict::accept();
        }
        // A sex typed empty is no sex either (Delete clears it).
        if (cell.column == static_cast<int>(ColFiltre::sexe) && nzText(cell.typed).isEmpty())
            raiseMessage(kSexeIncorrect);
        ligne.setValue(cell.column, ControleSaisieCellule(cell.field, cell.typed));
        return grid::CellVerdict::accept();
    };
    return d;
}

grid::Query cFiltreRes::requeteGrille() const
{
    return {QStringLiteral("SELECT nomfiltre, sexe, typeparticipant, unitelimitation, performance, nofiltre, nocourse, "
                           "categories, performancen FROM tFiltreIndiv WHERE nocourse = ?"),
            {m_course.noCourse}};
}

QList<FiltreIndiv> cFiltreRes::filtresCourse(Database &db, qint32 noCourse)
{
    // Each field named: the columns of a join in parentheses come back
    // renamed where the race has one of the same name ("sexe:1"), and the
    // filter's sex was read as none.
    return filtres(db.rows(
        QStringLiteral("SELECT f.nofiltre AS nofiltre, f.nocourse AS nocourse, f.nomfiltre AS nomfiltre, "
                       "f.categories AS categories, f.sexe AS sexe, f.typeparticipant AS typeparticipant, "
                       "f.performance AS performance, f.performancen AS performancen, "
                       "f.unitelimitation AS unitelimitation FROM tFiltreIndiv f "
                       "INNER JOIN tCourse c ON c.nocourse = f.nocourse "
                       "INNER JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
                       "WHERE f.nocourse = ? ORDER BY ep.nomepreuve, c.ordreedit, c.nocourse, f.nomfiltre") +
            names::kCollate + QStringLiteral(", f.nofiltre"),
        {noCourse}));
}

FiltreIndiv cFiltreRes::Add()
{
    m_db.exec(QStringLiteral("INSERT INTO tFiltreIndiv (nocourse) VALUES (?)"), {m_course.noCourse});
    FiltreIndiv f;
    f.nofiltre = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    f.nocourse = m_course.noCourse;
    return f;
}

void cFiltreRes::Delete(qint32 nofiltre)
{
    m_db.exec(QStringLiteral("DELETE FROM tFiltreIndiv WHERE nofiltre = ?"), {nofiltre});
}

void cFiltreRes::enregistrer(const FiltreIndiv &f)
{
    const QVariantList valeurs = {ControleSaisieCellule(QStringLiteral("nomfiltre"), f.nomfiltre),
                                  ControleSaisieCellule(QStringLiteral("categories"), f.categories),
                                  ControleSaisieCellule(QStringLiteral("sexe"), f.sexe),
                                  ControleSaisieCellule(QStringLiteral("typeparticipant"), f.typeparticipant),
                                  ControleSaisieCellule(QStringLiteral("performance"), f.performance),
                                  ControleSaisieCellule(QStringLiteral("performancen"), f.performancen),
                                  ControleSaisieCellule(QStringLiteral("unitelimitation"), f.unitelimitation),
                                  f.nofiltre};
    m_db.exec(QStringLiteral("UPDATE tFiltreIndiv SET nomfiltre = ?, categories = ?, sexe = ?, typeparticipant = ?, "
                             "performance = ?, performancen = ?, unitelimitation = ? WHERE nofiltre = ?"),
              valeurs);
}

PickList cFiltreRes::GetCategorieMultiple(const FiltreIndiv &courant)
{
    m_categories = courant.categories;
    const std::optional<CategoryDict> coches = GetDicoCategorie(m_db, m_categories);
    PickList liste = RemplirListeCategorie(
        m_db, PickListKind::ListView,
        {.vx = m_course.categorieVx, .mx = m_course.categorieMx, .coches = coches, .icone = true});
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste[i].checked)
            GestionCategMult(liste, i);
    return liste;
}

void cFiltreRes::GestionCategMult(PickList &liste, qsizetype index)
{
    GererCocheToutesCategories(liste, index);
}

void cFiltreRes::SelectionAllCategMult(PickList &liste, bool cocher)
{
    CocherToutesCategories(liste, &cFiltreRes::GestionCategMult, cocher);
}

bool cFiltreRes::SavCategorieMultiple(const PickList &liste, FiltreIndiv &courant)
{
    const QVariant texte = GetListeCategorieTexte(&liste);
    // Compared as texts: Null and "" are the same here, as the stored value
    // of this filter is what counts (not the last filter shown).
    if (nzText(texte) == nzText(courant.categories))
        return false;
    m_db.exec(QStringLiteral("UPDATE tFiltreIndiv SET categories = ? WHERE nofiltre = ?"), {texte, courant.nofiltre});
    courant.categories = texte;
    m_categories = texte;
    return true;
}

QString cFiltreRes::GetLibelleCategorieMultiple() const
{
    return GetLibListeCategorie(m_db, m_categories);
}

QVariant cFiltreRes::ControleSaisieCellule(const QString &champ, const QVariant &valeur)
{
    const QVariant verifiee = schema::checkedValue(kTableFiltres, champ, valeur);
    if (champ.compare(QLatin1String("sexe"), Qt::CaseInsensitive) == 0 && !valeur.isNull()) {
        const QString sexe = valeur.toString().toUpper();
        if (sexe != QLatin1String("M") && sexe != QLatin1String("F"))
            raiseMessage(kSexeIncorrect);
        return sexe;
    }
    return verifiee;
}

QString cFiltreRes::performanceEnEdition(const QVariant &performance)
{
    return QString::number(ExtraireNombre(nzText(performance)));
}

void cFiltreRes::affecterPerformance(FiltreIndiv &f, const QString &saisie)
{
    const QString unite = nzText(f.unitelimitation);
    QString masque;
    if (unite == kUniteTempsMaxi)
        masque = kMasqueTemps;
    else if (unite == kUnitePourcent)
        masque = kMasquePourcentage;
    else {
        f.performance = QVariant();
        return;
    }
    // A limit is its digits alone, blanks around them aside: "1e3", "+5" or
    // "12,7" read as numbers made limits nobody typed, and a number beyond
    // the limit's field ended the program. Whatever else is typed (a status,
    // a sign, a letter, a blank) is refused and the stored limit stays: the
    // filter lost its limit when a refusal emptied it.
    QString chiffres;
    if (!saisie.isEmpty()) {
        const NombreCellule lu = lireEntierCellule(saisie);
        if (!lu.lue())
            raiseMessage(kFormatPerformance);
        // Zero, however many digits, is the empty limit, as "0" is.
        chiffres = QString::number(lu.entier);
    }
    const PerfGrille perf = AffecterPerfGrille(chiffres, masque, QString());
    if (perf.refus)
        raiseMessage(kFormatPerformance);
    f.performance = perf.texte;
    f.performancen = perf.texte.isEmpty() ? QVariant() : perf.numerique;
}

void cFiltreRes::changerUnite(FiltreIndiv &f, const QString &unite)
{
    if (unite != nzText(f.unitelimitation)) {
        f.performance = QVariant();
        f.performancen = QVariant();
    }
    f.unitelimitation = unite;
}

QStringList cFiltreRes::unitesLimitation()
{
    return {QString(""), kUniteTempsMaxi, kUnitePourcent};
}

PickList cFiltreRes::typesParticipant() const
{
    return RemplirListeTypeParticipant(m_db, m_course.noCompetition, QString(), false);
}

} // namespace qp::printing
