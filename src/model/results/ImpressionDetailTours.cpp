/*
 * Builds and prints the lap sheet of a race run over a fixed duration, for one result or for the
 * whole race. One SQL query returns a row per lap, already sorted, and a single pass folds those
 * rows into print rows that hold up to two laps side by side. The print object then loads the
 * report design, writes the title table and the row table into the print base, and hands the
 * design back. Row building relies on the query's order, because both the change of result and the
 * category places are worked out from the previous rows. The design is kept between prints, so its
 * unit captions are set again each time.
 */
#include "model/results/ImpressionDetailTours.h"

#include "core/ErrorHandler.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/BaseImpression.h"
#include "printing/CourseImpression.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"
#include "rules/DetailTours.h"
#include "rules/LignesClassees.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::results
{

using printing::TableImpression;
using printing::TypeImpression;
using schema::FieldDef;
using schema::FieldType;

namespace
{

// The laps with their result, athlete and team, one row per lap. The
// dialog's condition names the output columns (Dossard), hence the outer
// query.
SqlStatement requeteDetail(const rules::ContexteCourse &c, std::optional<qint64> noResultat,
                           const SqlStatement &condition)
{
    // In standard SQL, joining text to NULL gives NULL, so both forms guard the team index: a team
    // without one still prints its name. The first form prefers the club's own label when it is
    // not blank.
    const QString equipe =
        c.competition.impLibClubMSL
            ? QStringLiteral("CASE WHEN COALESCE(cl.libimpclubmsl, '') <> '' THEN cl.libimpclubmsl ELSE "
                             "q.nomequipe || ' ' || COALESCE(q.indiceequipe, '') END")
            : QStringLiteral("q.nomequipe || CASE WHEN q.indiceequipe IS NOT NULL THEN ' ' || q.indiceequipe "
                             "ELSE '' END");
    SqlStatement s;
    // The race's two distances enter once, through the one-row table p, and are then reused by
    // name. With dd = 100 and dt = 400, full lap 3 ends at 100 + 3 × 400 = 1300 m, and a final lap
    // numbered 4 with 150 m run ends at 100 + 3 × 400 + 150 = 1450 m. The inner join on the laps
    // drops results without laps, while the left joins keep entries that have no athlete, team or
    // club.
    s.sql = QStringLiteral(
                "SELECT * FROM (SELECT d.noresultatdetail, d.noresultat, d.performance, d.performancen, "
                "d.allurevitesse, d.alluretemps, d.alluretempsn, d.notour, d.typetour, d.commentaire, "
                "CASE d.typetour WHEN 0 THEN p.dd || ' m' WHEN 1 THEN 'Tour n° ' || d.notour WHEN 2 THEN 'Final' END "
                "AS libtour, "
                // A final lap numbered 0 ("Dernier tour" on a result without
                // laps) ran its metres from the start, as the grid shows it:
                // the lap before it, -1, would take a lap off its distance.
                "CASE WHEN d.typetour <> 2 THEN p.dd + d.notour * p.dt WHEN d.notour <= 0 THEN d.performancen "
                "ELSE p.dd + (d.notour - 1) * p.dt + d.performancen END AS cumuln, "
                "r.place, r.qualif, r.performance AS performancecumul, r.performancen AS performancecumuln, "
                "a.nom, a.prenom, a.anneenaissance, e.noengagement, a.sexe, a.categorie, a.nationalite, a.nodept, "
                "a.noligue, ") +
            equipe +
            QStringLiteral(
                " AS nomequipe, a.nolicence, e.dossard, e.hc "
                "FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                "LEFT JOIN tClub cl ON cl.noclub = a.noclubreel "
                "INNER JOIN tResultatDetailIndCrDuree d ON d.noresultat = r.noresultat "
                "CROSS JOIN (SELECT ? AS dd, ? AS dt) p ");
    // Parameters are bound by position, so they must be added in the order of their question
    // marks: the two distances, then the result or race number, then those of the condition.
    s.params = {c.course.distanceDepart, c.course.distanceTour};
    // Presence decides, not value: 0 still filters on a result number and does not widen the query
    // to the race.
    if (noResultat) {
        s.sql += QStringLiteral("WHERE r.noresultat = ?");
        s.params << *noResultat;
    } else {
        s.sql += QStringLiteral("WHERE r.nocourse = ?");
        s.params << c.noCourse();
    }
    // The alias t is the name that the sort order below uses for the output columns.
    s.sql += QStringLiteral(") AS t");
    if (!condition.sql.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" WHERE ") + condition.sql;
        s.params += condition.params;
    }
    // The placed results first, then those whose place was cleared:
    // sorted on the place alone, those came above the winner. Equal places
    // and the rows without one follow the entry number.
    s.sql += QStringLiteral(" ORDER BY ") + rules::ordrePlaces(QStringLiteral("t")) +
             QStringLiteral(", t.noengagement, t.notour");
    return s;
}

// "0.0" as the sheet prints it: one decimal and the workstation's decimal
// separator, as every print writes its decimals, whatever separator the
// lap's speed was stored with, so that one sheet shows one separator; a text
// that is no number (a time per kilometre) stays as it is.
QString texteUneDecimale(const QString &texte)
{
    const std::optional<double> nombre = toNumber(texte);
    return nombre ? localDecimal(*nombre, 1) : texte;
}

bool classee(const QVariant &place)
{
    // The place column also carries status codes, from kCodeDNF up, which are not places. The null
    // test is needed because a null place would convert to 0 and pass as classed.
    return !place.isNull() && place.isValid() && place.toLongLong() < kCodeDNF;
}

// These names match the lower-case keys that LignesDetailTours puts in its rows; a column added to
// one has to be added to the other.
QList<FieldDef> champsImprime1()
{
    auto t = [](const char *nom, int taille = 255) { return FieldDef::text(QLatin1String(nom), taille, true); };
    auto n = [](const char *nom) { return FieldDef::of(QLatin1String(nom), FieldType::Long); };
    return {n("noresultatdetail"),
            n("noresultat"),
            t("performance"),
            n("performancen"),
            t("allurevitesse"),
            t("alluretemps"),
            n("alluretempsn"),
            n("notour"),
            n("typetour"),
            t("commentaire"),
            t("libtour"),
            n("cumuln"),
            t("cumul"),
            t("place", 20),
            t("qualif"),
            t("performancecumul"),
            n("performancecumuln"),
            t("nom"),
            t("prenom"),
            t("anneenaissance"),
            n("noengagement"),
            t("sexe"),
            t("categorie"),
            t("nationalite"),
            t("nodept"),
            t("noligue"),
            t("nomequipe"),
            t("nolicence"),
            n("dossard"),
            n("hc"),
            t("libtour0", 20),
            t("performance0", 12),
            t("allure0", 10),
            t("cumul0", 12),
            t("libtour1", 20),
            t("performance1", 12),
            t("allure1", 10),
            t("cumul1", 12),
            t("allure", 10),
            t("placecateg", 20)};
}

} // namespace

QList<QVariantMap> LignesDetailTours(Database &db, const rules::ContexteCourse &c, std::optional<qint64> noResultat,
                                     const SqlStatement &condition)
{
    // The rows of one result must arrive together and in lap order, which the query's sort
    // provides.
    const SqlStatement req = requeteDetail(c, noResultat, condition);
    QSqlQuery q = db.query(req.sql, req.params);
    const QSqlRecord rec = q.record();
    // Unit 0 selects speeds. A text that is not a number also converts to 0, so it selects speeds
    // too.
    const bool vitesse = c.competition.uniteAllure.trimmed().toInt() == 0;
    const int uniteAllure = c.competition.uniteAllure.trimmed().toInt();

    QList<QVariantMap> lignes;
    // Last category place given so far, keyed by category followed by sex.
    QHash<QString, int> placesCateg;
    QVariant precedent;
    qsizetype premiere = 0; // the result's first print row
    int r = 0;              // the result's print rows
    int i = 0;              // the lap counter of the result
    QString allure;
    while (q.next()) {
        const QVariant noRes = q.value(QStringLiteral("noresultat"));
        const bool hc = q.value(QStringLiteral("hc")).toBool();
        const QVariant place = q.value(QStringLiteral("place"));
        // The first row needs its own test, since there is no previous result to compare it with.
        if (lignes.isEmpty() || noRes != precedent) {
            precedent = noRes;
            // The number of left-hand rows must be known at the first lap, before the others are
            // read, hence a separate count.
            const int laps =
                db.scalar(QStringLiteral("SELECT count(notour) FROM tResultatDetailIndCrDuree WHERE noresultat = ?"),
                          {noRes})
                    .toInt();
            // The extra row keeps the right side shorter than the left. With 7 laps, r = 4: laps 0
            // to 3 go left and 4 to 6 go right. With 1 lap, r = 1 and the right side stays empty.
            r = laps / 2 + 1;
            premiere = lignes.size();
            const QString cle =
                q.value(QStringLiteral("categorie")).toString() + q.value(QStringLiteral("sexe")).toString();
            // Counts the classed results in the order read, once per result and not per lap. A
            // hors-concours athlete read first opens the count at 0, so the next two runners of
            // that category and sex get 1 and 2.
            if (classee(place)) {
                if (!placesCateg.contains(cle))
                    placesCateg.insert(cle, hc ? 0 : 1);
                else if (!hc)
                    ++placesCateg[cle];
            }
            // The overall pace comes from the race's duration and the result's total distance. It
            // is computed once and repeated on each of the result's rows.
            try {
                allure = texteUneDecimale(CalculAllureVitesse(c.course.duree, uniteAllure,
                                                              q.value(QStringLiteral("performancecumuln")),
                                                              c.competition.formatPerf));
            } catch (const Error &) {
                // The variable outlives the loop turn, so without this the previous result's pace
                // would print here. A pace that cannot be computed leaves a blank and the sheet
                // still prints.
                allure.clear();
            }
            i = 0;
        } else {
            ++i;
        }
        QString suffixe;
        QVariantMap *ligne = nullptr;
        // The first r laps each open a print row; later laps only complete rows that already
        // exist.
        if (i < r) {
            QVariantMap nouvelle;
            // The raw columns go in first so that the inserts below can replace some of them with
            // their printed form.
            for (int k = 0; k < rec.count(); ++k)
                nouvelle.insert(rec.fieldName(k).toLower(), q.value(k));
            nouvelle.insert(QStringLiteral("nationalite"),
                            reference::GetLibNationalite(q.value(QStringLiteral("nationalite"))));
            // A status code prints as an empty place, and a classed hors-concours athlete shows HC
            // instead of his number.
            nouvelle.insert(QStringLiteral("place"),
                            classee(place) ? QVariant(hc ? QStringLiteral("HC") : place.toString()) : QVariant());
            nouvelle.insert(QStringLiteral("allure"), allure);
            const QString cle =
                q.value(QStringLiteral("categorie")).toString() + q.value(QStringLiteral("sexe")).toString();
            if (classee(place))
                nouvelle.insert(QStringLiteral("placecateg"),
                                hc ? QStringLiteral("HC") : QString::number(placesCateg.value(cle)));
            if (const QVariant m = q.value(QStringLiteral("cumuln")); !m.isNull())
                nouvelle.insert(QStringLiteral("cumul"), rules::texteCumul(m.toLongLong()));
            lignes << nouvelle;
            // The pointer is taken after the append, because the list holds its own copy of the
            // row. It serves this loop turn only, as a later append may move the rows.
            ligne = &lignes.last();
            suffixe = QStringLiteral("0");
        } else {
            // With r = 4 and premiere = 10, lap 5 lands on row 10 + (5 - 4) = 11, beside lap 1.
            ligne = &lignes[premiere + (i - r)];
            suffixe = QStringLiteral("1");
        }
        // Only the suffixed columns are written from here on, so a right-hand lap leaves the
        // unsuffixed ones with the values of the left-hand lap.
        const QVariant cumulN = q.value(QStringLiteral("cumuln"));
        (*ligne)[QStringLiteral("libtour") + suffixe] = q.value(QStringLiteral("libtour")).toString();
        (*ligne)[QStringLiteral("performance") + suffixe] = q.value(QStringLiteral("performance")).toString();
        (*ligne)[QStringLiteral("allure") + suffixe] =
            vitesse ? texteUneDecimale(q.value(QStringLiteral("allurevitesse")).toString())
                    : q.value(QStringLiteral("alluretemps")).toString();
        (*ligne)[QStringLiteral("cumul") + suffixe] =
            cumulN.isNull() ? QString() : rules::texteCumul(cumulN.toLongLong());
    }
    return lignes;
}

// Both references are kept, so the database and the interaction must outlive this object.
ImpressionDetailTours::ImpressionDetailTours(Database &db, Interaction &ui) : m_db(db), m_ui(ui) {}

ImpressionDetailTours::~ImpressionDetailTours() = default;

// Looks at all the race's results, with or without laps. The SQL minimum is NULL when the race has
// no numbered entry.
QVariant ImpressionDetailTours::GetMinDossard(const printing::PrintRequest &demande) const
{
    return m_db.scalar(QStringLiteral("SELECT MIN(e.dossard) FROM tResultat r INNER JOIN tEngagement_Individuel e ON "
                                      "e.noengagement = r.noengagement WHERE r.nocourse = ?"),
                       {demande.noCourse});
}

// Uses the same joins and filter as the minimum, so that both bounds describe the same set of
// bibs.
QVariant ImpressionDetailTours::GetMaxDossard(const printing::PrintRequest &demande) const
{
    return m_db.scalar(QStringLiteral("SELECT MAX(e.dossard) FROM tResultat r INNER JOIN tEngagement_Individuel e ON "
                                      "e.noengagement = r.noengagement WHERE r.nocourse = ?"),
                       {demande.noCourse});
}

// The returned pointer is borrowed: m_etat keeps ownership. A null return means there is nothing
// to print, whether from an unhandled code, an empty selection or an error already shown.
reports::ReportDesign *ImpressionDetailTours::Imprime(printing::cImpression &moteur,
                                                      const printing::PrintRequest &demande)
{
    switch (demande.code) {
    case TypeImpression::DetailResultat:
        // No current result: nothing is selected.
        return PreparerImpressionDetail(moteur, demande, demande.noResultat.value_or(0));
    case TypeImpression::DetailCourse:
        return PreparerImpressionDetail(moteur, demande, std::nullopt);
    default:
        return nullptr;
    }
}

reports::ReportDesign *ImpressionDetailTours::PreparerImpressionDetail(printing::cImpression &moteur,
                                                                       const printing::PrintRequest &demande,
                                                                       std::optional<qint64> noResultat)
{
    try {
        const rules::ContexteCourse c = rules::chargerContexte(m_db, demande.noCourse);
        // The dialog's condition applies to the whole race only; a single result is printed
        // whatever the bib range says.
        const QList<QVariantMap> lignes =
            LignesDetailTours(m_db, c, noResultat, noResultat ? SqlStatement{} : demande.filtre);
        // Tested before the print base is created, so an empty selection leaves the print engine
        // untouched.
        if (lignes.isEmpty()) {
            m_ui.message(QStringLiteral("Aucune donnée à imprimer !"), Buttons::Ok, Icon::Information);
            return nullptr;
        }
        // The wait object lives until the end of this block. If an error is thrown, it is
        // destroyed before the handler below shows the message.
        printing::AttenteImpression attente(
            m_ui, QStringLiteral("Préparation de l'impression des résultats course en durée."));
        // Loaded at the first print that has rows, then reused by this object.
        if (!m_etat)
            m_etat = reports::ReportDesign::loadNamed(QStringLiteral("crptResultat_Detail"));
        // Same test as in LignesDetailTours, so the captions agree with the kind of pace written
        // in the rows.
        const QString unite =
            c.competition.uniteAllure.trimmed().toInt() == 0 ? QStringLiteral("km/h") : QStringLiteral("tp/1000");
        // Set at each print, since the reused design may still carry the unit of another
        // competition.
        for (const char *texte : {"Texte18", "Texte5", "Texte10"})
            m_etat->SetText(QLatin1String(texte), unite);
        // The title table and the row table are both written into the base obtained after this
        // call.
        moteur.CreerBaseImpression();
        const printing::CourseImpression course = printing::CourseImpression::lire(m_db, demande.noCourse);
        moteur.base().CreerTableTitre(
            TableImpression::tTitre, printing::EnteteCompetition::lire(m_db, demande.noCompetition),
            {QStringLiteral("Résultats course en durée - ") + course.nomCourse,
             QStringLiteral("lg du tour : ") + QString::number(c.course.distanceTour) + QStringLiteral(" m"),
             course.commentaire, course.heure, course.texteDistance()});
        printing::BaseImpression &base = moteur.base();
        // The table is created with its columns before the rows are written into it.
        base.CreerTableImpression(TableImpression::tImprime1, {}, champsImprime1());
        base.ecrireLignes(TableImpression::tImprime1, lignes);
        return m_etat.get();
    } catch (const Error &e) {
        // Errors raised while reading, loading or writing end here, so the caller sees a null
        // design and not an exception.
        TraiteErreur(m_ui, e);
        return nullptr;
    }
}

} // namespace qp::results
