/*
 * Rebuilds the stored display texts of performances from their numeric values, in four passes:
 * results, entries, team totals and lap details. Each pass pairs a SELECT with an UPDATE of the
 * same shape, so one loop in ConvertirFormatPerf serves the four tables. A pass formats its rows
 * before it writes the first of them, and the commit comes after the last pass.
 */
#include "model/competition/Cascades.h"

#include "core/Performance.h"
#include "platform/Database.h"

namespace qp::competition
{

namespace
{

// One pass: the rows to rewrite (key, numeric value) and the table written.
struct Passe {
    // Column 0 must be the row's key and column 1 the number, as they are read by position; the
    // one placeholder takes the competition's number.
    QString select;
    // Binds the text first, then the key.
    QString update;
    // Goes only into the finding of a refused value; the SQL doesn't use it.
    QString champ;
};

// Built on the first call and then shared. Entries join their event directly, without tCourse, so
// that pass has no EpreuveDuree test; in the others a Null duration counts as 0.
const QList<Passe> &passes()
{
    // The joins reach the rows through the competition's individual events;
    // duration races (EpreuveDuree <> 0) are skipped.
    static const QList<Passe> p = {
        {QStringLiteral("SELECT r.NoResultat, r.PerformanceN FROM tResultat r"
                        " JOIN tCourse c ON c.NoCourse = r.NoCourse"
                        " JOIN tEpreuveCompetitionInd e ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd"
                        " WHERE e.NoCompetition = ? AND COALESCE(c.EpreuveDuree, 0) = 0"
                        " AND r.PerformanceN IS NOT NULL AND r.PerformanceN NOT IN (0, 99999999)"
                        " ORDER BY r.NoResultat"),
         QStringLiteral("UPDATE tResultat SET Performance = ? WHERE NoResultat = ?"), QStringLiteral("performance")},
        {QStringLiteral("SELECT g.NoEngagement, g.PerfEngagementN FROM tEngagement_Individuel g"
                        " JOIN tEpreuveCompetitionInd e ON e.NoEpreuveCompetition = g.NoEpreuveCompetition"
                        " WHERE e.NoCompetition = ?"
                        " AND g.PerfEngagementN IS NOT NULL AND g.PerfEngagementN NOT IN (0, 99999999)"
                        " ORDER BY g.NoEngagement"),
         QStringLiteral("UPDATE tEngagement_Individuel SET PerfEngagement = ? WHERE NoEngagement = ?"),
         QStringLiteral("perfengagement")},
        {QStringLiteral("SELECT q.NoResultatEquipe, q.PerformanceCumulN FROM tResultatEquipe q"
                        " JOIN tCourse c ON c.NoCourse = q.NoCourse"
                        " JOIN tEpreuveCompetitionInd e ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd"
                        " WHERE e.NoCompetition = ? AND COALESCE(c.EpreuveDuree, 0) = 0"
                        " AND q.PerformanceCumulN IS NOT NULL AND q.PerformanceCumulN NOT IN (0, 99999999)"
                        " ORDER BY q.NoResultatEquipe"),
         QStringLiteral("UPDATE tResultatEquipe SET PerformanceCumul = ? WHERE NoResultatEquipe = ?"),
         QStringLiteral("performancecumul")},
        {QStringLiteral("SELECT d.NoResultatDetail, d.PerformanceN FROM tResultatDetailIndCrDuree d"
                        " JOIN tResultat r ON r.NoResultat = d.NoResultat"
                        " JOIN tCourse c ON c.NoCourse = r.NoCourse"
                        " JOIN tEpreuveCompetitionInd e ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd"
                        " WHERE e.NoCompetition = ? AND COALESCE(c.EpreuveDuree, 0) = 0"
                        " AND d.PerformanceN IS NOT NULL AND d.PerformanceN NOT IN (0, 99999999)"
                        " ORDER BY d.NoResultatDetail"),
         QStringLiteral("UPDATE tResultatDetailIndCrDuree SET Performance = ? WHERE NoResultatDetail = ?"),
         QStringLiteral("performance")},
    };
    return p;
}

} // namespace

QList<Finding> ConvertirFormatPerf(Database &db, qint32 noCompetition, const QString &formatPerf)
{
    QList<Finding> refus;
    // An exception that leaves the loop skips the commit below.
    Transaction t(db);
    for (const Passe &passe : passes()) {
        QSqlQuery q = db.query(passe.select, {noCompetition});
        // Writes are queued so that no UPDATE touches the table while the SELECT is still stepping
        // through it.
        QList<QPair<QVariant, QString>> ecritures;
        while (q.next()) {
            const QVariant key = q.value(0);
            // Stays empty when the formatter throws, since the assignment is then never reached.
            QString texte;
            try {
                texte = FormaterPerformance(formatPerf, q.value(1).toString()).texte;
            } catch (const Error &) {
                // Caught per row, so one refusal doesn't stop the pass; the row is still queued
                // below, and its text in the former mask is replaced.
                refus << Finding{.message = 1013, .field = passe.champ, .context = key.toString()};
            }
            ecritures.append({key, texte});
        }
        for (const auto &[key, texte] : ecritures)
            db.exec(passe.update, {texte, key});
    }
    t.commit();
    return refus;
}

} // namespace qp::competition
