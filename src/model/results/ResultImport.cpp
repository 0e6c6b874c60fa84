#include "model/results/ResultImport.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "exchange/Gmcap.h"
#include "model/athletes/ConstatsAthlete.h"
#include "model/events/EntryImport.h"
#include "reference/ReferenceAdapter.h"
#include "rules/ContexteCourse.h"
#include "rules/LignesClassees.h"
#include "rules/NiveauxTemps.h"
#include "rules/Numerotation.h"

#include <algorithm>
#include <cmath>

namespace qp::results
{

using exchange::ImportRow;

QString questionSuppressionResultats(qint64 nombre)
{
    return QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE") +
           QStringLiteral(" (%1 résultats).").arg(nombre) + QStringLiteral("\r\nVoulez-vous continuer ?");
}

// What the import reads of its race.
struct CourseImportee {
    qint32 noEpreuve = 0;
    QString nomEpreuve;
    QString masque;
    events::ControleCourse controle;
    bool duree = false;        // run over a fixed duration: performances are distances
    bool adapteJeunes = false; // every finisher placed first
};

namespace
{

CourseImportee lireCourse(Database &db, qint32 noCourse)
{
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT c.noepreuvecompetitionind AS noepreuve, p.nomepreuve AS nomepreuve, "
                       "o.formatperf AS formatperf, c.controlecateg AS controlecateg, c.sexe AS sexe, "
                       "c.categorieaut AS categorieaut, c.epreuveduree AS epreuveduree, c.epadaptejeune AS "
                       "epadaptejeune FROM tCourse c "
                       "INNER JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition = c.noepreuvecompetitionind "
                       "INNER JOIN tCompetition o ON o.nocompetition = p.nocompetition WHERE c.nocourse = ?"),
        {noCourse});
    if (rows.isEmpty())
        throw Error(kDatabaseErrorNumber, QStringLiteral("La course n'existe plus."), QStringLiteral("Importer"));
    const QVariantMap &r = rows.first();
    CourseImportee c;
    c.noEpreuve = r.value(QStringLiteral("noepreuve")).toInt();
    c.nomEpreuve = r.value(QStringLiteral("nomepreuve")).toString();
    c.masque = r.value(QStringLiteral("formatperf")).toString();
    if (c.masque.isEmpty())
        c.masque = kMasqueTemps;
    c.duree = Database::fromStored(r.value(QStringLiteral("epreuveduree")));
    c.adapteJeunes = Database::fromStored(r.value(QStringLiteral("epadaptejeune")));
    c.controle.noCourse = noCourse;
    c.controle.controleCategorie = Database::fromStored(r.value(QStringLiteral("controlecateg")));
    c.controle.sexe = r.value(QStringLiteral("sexe")).toString();
    c.controle.categoriesAutorisees = reference::GetDicoCategorie(db, r.value(QStringLiteral("categorieaut")));
    return c;
}

// The number columns of a results row.
const QStringList &colonnesNombres()
{
    static const QStringList colonnes{QStringLiteral("dossard"), QStringLiteral("place"),
                                      QStringLiteral("performancen"), QStringLiteral("tpsreel"),
                                      QStringLiteral("duree")};
    return colonnes;
}

// The time columns of a results row, unless its performances are distances.
const QStringList &colonnesTemps()
{
    static const QStringList colonnes{QStringLiteral("performancen"), QStringLiteral("tpsreel")};
    return colonnes;
}

// Whether a row's performances are distances: the race is run over a fixed
// duration, or the row says so by its own duration.
bool performancesDistances(const ImportRow &row, bool courseDuree)
{
    const QString duree = row.text(QStringLiteral("duree"));
    return courseDuree || (!duree.isEmpty() && duree != QStringLiteral("99999999"));
}

// The text of a performance: a status place gives its status back (the file
// carries the place, not the text), a race over a fixed duration shows
// distances.
QString texteperformance(const QString &perf, const QString &place, bool distance, const QString &masque)
{
    bool ok = false;
    const qint64 p = place.toLongLong(&ok);
    if (ok && p >= kCodeDNF && p <= kCodeNM)
        return kStatutPerf.at(static_cast<int>(p - kCodeDNF));
    if (perf.isEmpty())
        return {};
    return FormaterPerformance(distance ? kMasqueDistance : masque, perf).texte;
}

} // namespace

exchange::ImportTableOptions ImportResultatsInd::optionsTable(const CourseImportee &course)
{
    if (m_options.format == FormatResultats::Gmcap) {
        // An unreadable year gives no category here: the line is refused
        // when its new athlete reads it (a line of an entry already there
        // does not read it).
        const auto categorie = [this](const QString &annee, const QString &sexe) -> std::optional<QString> {
            try {
                return reference::CategorieCalcul(m_context.db, annee, sexe, m_context.rules.reglesCategorie());
            } catch (const Error &e) {
                if (e.number() != customError(628))
                    throw;
                return std::nullopt;
            }
        };
        return exchange::optionsGmcap({QStringLiteral("noepreuvecompetition"), QStringLiteral("noengagement"),
                                       QStringLiteral("dossard"), QStringLiteral("indiceequipe"),
                                       QStringLiteral("noclub"), QStringLiteral("nodept"), QStringLiteral("noligue"),
                                       QStringLiteral("duree")},
                                      {.epreuveDuree = course.duree,
                                       .categorie = categorie,
                                       .performanceNonValide =
                                           [this](qint64 ligne, const QString &valeur) {
                                               m_constatsLecture << Finding{.message = 1013,
                                                                            .field = QStringLiteral("performancen"),
                                                                            .row = static_cast<int>(ligne),
                                                                            .context = valeur};
                                           },
                                       .ecartee = [this](qint64) { ++m_ecartees.sansPlace; }});
    }
    exchange::ImportTableOptions options = events::optionsTableEngagements();
    options.keyColumns = {QStringLiteral("noepreuvecompetition"), QStringLiteral("noengagement")};
    // A bib, a place is its digits alone, a time hours, minutes and seconds
    // (a time of zero is none: it would rank ahead of the winner): any other
    // cell refuses its line before its athlete or its result is made.
    options.apresLecture = [duree = course.duree](ImportRow &row, bool &) -> std::optional<QString> {
        if (auto refus = exchange::nombreRefuse(row, colonnesNombres()))
            return refus;
        if (performancesDistances(row, duree))
            return std::nullopt;
        return exchange::tempsRefuse(row, colonnesTemps());
    };
    return options;
}

void RecalculResultatsInd::recalculer(Database &db, qint32 noCourse)
{
    const rules::ContexteCourse c = rules::chargerContexte(db, noCourse);
    CalculNiveau(db, c, {.avecCategorie = false, .modeTempsReel = m_modeTempsReel});
    bool tempsReels = false;
    if (m_modeTempsReel) {
        rules::UpdatePerformanceWithTpsOfficiel(db, c);
    } else {
        const QDate debut = QDate::fromString(
            db.scalar(QStringLiteral("SELECT o.debutcompetition FROM tCompetition o INNER JOIN "
                                     "tEpreuveCompetitionInd p ON p.nocompetition = o.nocompetition WHERE "
                                     "p.noepreuvecompetition = ?"),
                      {c.noEpreuve})
                .toString()
                .left(10),
            Qt::ISODate);
        if (debut.isValid() && debut >= QDate(2010, 1, 1) &&
            rules::NbResultatsSaisis(db, noCourse) >= rules::kNbResultatsTempsReel)
            tempsReels = rules::UpdatePerformanceWithTpsReel(db, c);
    }
    CalculNiveau(db, c, {.avecCategorie = true, .modeTempsReel = m_modeTempsReel});
    if (tempsReels)
        rules::CalculerPlaceTempsReel(db, noCourse);
}

namespace
{

// The race's results as they stand, in key order; a row nobody typed is
// none (the import deletes it unasked).
QList<QVariantMap> resultatsSaisis(Database &db, qint32 noCourse)
{
    return db.rows(QStringLiteral("SELECT * FROM tResultat r WHERE r.nocourse = ? AND ") +
                       rules::conditionLigneSaisie() + QStringLiteral(" ORDER BY r.noresultat"),
                   {noCourse});
}

} // namespace

bool ImportResultatsInd::verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log)
{
    // Read as the import reads it, before the question that deletes the
    // race's results: a file that gives no result deletes none.
    const CourseImportee course = lireCourse(m_context.db, m_options.noCourse);
    m_ecartees = {};
    const auto table = exchange::ImportTable::load(fichier, optionsTable(course), &ui);
    m_constatsLecture.clear();
    if (!table->rows().isEmpty())
        return true;
    // A file of the outside timing program whose lines all lack a place
    // holds athletes: it says why none is taken.
    return exchange::refuserFichierSansLigne(ui, log, *table, fichier, rienModifie(),
                                             exchange::raisonLignesEcarteesGmcap(m_ecartees.sansPlace));
}

bool ImportResultatsInd::preparer(Database &db, Interaction &ui)
{
    // The results the question counts, as they stand as it is asked: the
    // only ones the import may delete.
    m_resultatsLus = resultatsSaisis(db, m_options.noCourse);
    const qint64 existants = m_resultatsLus.size();
    return existants == 0 ||
           ui.message(questionSuppressionResultats(existants), Buttons::YesNo, Icon::Question) == Answer::Yes;
}

exchange::ResultatImporteur ImportResultatsInd::importer(exchange::ImportRun &run)
{
    Database &db = m_context.db;
    m_constatsLecture.clear();
    m_arret.reset();
    const CourseImportee course = lireCourse(db, m_options.noCourse);
    // Read first: the results are deleted only for a file that gives rows.
    const auto table = exchange::ImportTable::load(run.contexte.Fichier, optionsTable(course), &run.ui);
    if (table->rows().isEmpty())
        raiseMessage(863, QStringLiteral("ImporterResultatsInd"));
    // Results typed or changed on another workstation since the question
    // counted them are never deleted unasked: nothing is imported, and that
    // is told (one deleted there is gone as the user agreed).
    for (const QVariantMap &r : resultatsSaisis(db, m_options.noCourse)) {
        const QVariant no = r.value(QStringLiteral("noresultat"));
        const auto lu = std::ranges::find_if(
            m_resultatsLus, [&no](const QVariantMap &l) { return l.value(QStringLiteral("noresultat")) == no; });
        if (lu == m_resultatsLus.cend() || *lu != r)
            throw Error(kDatabaseErrorNumber,
                        QStringLiteral("Des résultats de la course ont été saisis ou modifiés sur un autre poste "
                                       "pendant l'importation : rien n'a été importé ni supprimé. Veuillez "
                                       "recommencer l'importation."),
                        QStringLiteral("ImporterResultatsInd"));
    }
    db.exec(QStringLiteral("DELETE FROM tResultat WHERE nocourse = ?"), {m_options.noCourse});

    run.consignerRejets(*table);
    QList<ImportRow> &rows = table->rows();
    for (ImportRow &row : rows)
        row.valeurs.insert(QStringLiteral("noepreuvecompetition"), QString::number(course.noEpreuve));

    athletes::LicenceTypes types = events::typesLicenceConnus(db);
    events::IssueEngagements engagements = events::ImporterEngagement(m_context,
                                                                      {.noEpreuve = course.noEpreuve,
                                                                       .nomEpreuve = course.nomEpreuve,
                                                                       .colonnes = table->columns(),
                                                                       .engageInRes = true,
                                                                       .course = course.controle},
                                                                      rows, run, types);
    m_arret = engagements.erreur;
    // The unknown licence types as the file gives them; none when an error
    // stopped the rows.
    if (!m_arret)
        run.contexte.TypesLicenceInconnus = types.unknownFound.values().join(QStringLiteral(" - "));

    Statement insert(db, QStringLiteral("INSERT INTO tResultat (noengagement, nocourse, place, qualif, performancen, "
                                        "performance, tpsofficiel, tpsofficielformate, tpsreel, tpsreelformate) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const ImportRow &row : std::as_const(rows)) {
        const QString engagement = row.text(QStringLiteral("noengagement"));
        if (engagement.isEmpty())
            continue;
        // The values the result's fields take, in their order: the first
        // one its field cannot take (a text or a number too big for a number
        // field, a qualification longer than its field) stops the import.
        QVariant placeLue = events::nombreOuNull(row, QStringLiteral("place"));
        const QString qualif = row.text(QStringLiteral("qualif"));
        schema::checkValueLength(QStringLiteral("tResultat"), QStringLiteral("qualif"), qualif);
        const QVariant perfLue = events::nombreOuNull(row, QStringLiteral("performancen"));
        const QVariant reelLu = events::nombreOuNull(row, QStringLiteral("tpsreel"));
        const QString perf = row.text(QStringLiteral("performancen"));
        const QString place = row.text(QStringLiteral("place"));
        const bool distance = performancesDistances(row, course.duree);
        const QString reel = row.text(QStringLiteral("tpsreel"));
        const QString texte = texteperformance(perf, place, distance, course.masque);
        const QVariant texteOuNull = texte.isEmpty() ? QVariant() : QVariant(texte);
        const QString texteReel =
            reel.isEmpty() ? QString() : texteperformance(reel, QString(), distance, course.masque);
        // In an event adapted for young athletes every finisher is first,
        // whatever place the file gives (a status place stays).
        if (course.adapteJeunes && !placeLue.isNull() && placeLue.toLongLong() <= kPlaceMaxi)
            placeLue = 1;
        insert.exec({engagement.toLongLong(), m_options.noCourse, placeLue,
                     qualif.isEmpty() ? QVariant() : QVariant(qualif), perfLue, texteOuNull, perfLue, texteOuNull,
                     reelLu, texteReel.isEmpty() ? QVariant() : QVariant(texteReel)});
    }
    if (m_options.recalcul)
        m_options.recalcul->recalculer(db, m_options.noCourse);
    // Rows left unread after an error do not end on the success message.
    return run.contexte.NbInvalides > 0 || m_arret ? exchange::ResultatImporteur::RejetsConsignes
                                                   : exchange::ResultatImporteur::ToutImporte;
}

void ImportResultatsInd::signaler(Interaction &ui)
{
    // In the order they were met: the athletes made, then the error that
    // stopped the rows after them.
    athletes::AfficherConstatsAthlete(ui, m_constatsLecture);
    if (m_arret)
        TraiteErreur(ui, *m_arret);
}

} // namespace qp::results
