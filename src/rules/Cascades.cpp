/*
 * Carries a change of competition setting, the performance mask or the use of master clubs,
 * through the stored rows that depend on it. Texts are rebuilt from numeric values by a table of
 * SELECT and UPDATE pairs; the club changes move athletes, teams and entries. Each writing
 * function opens one transaction and commits as its last database step, so an exception on the way
 * leaves the commit unreached. The two team functions share GetNoEquipeClub, which queries at each
 * call and so sees the teams just renamed or created.
 */
#include "rules/Cascades.h"

#include "core/Performance.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"
#include "rules/DetailTours.h"

namespace qp::rules
{

namespace
{

// One pass: the rows to rewrite (key, numeric value) and the table written.
struct PasseCascade {
    // Takes the competition number as its one bound value; column 0 must be the row's key and
    // column 1 the number to format.
    QString select;
    // Binds the text first and the key second, the reverse of the SELECT's order.
    QString update;
    QString champ;
};

// Built on the first call and kept. COALESCE makes a Null EpreuveDuree count as 0, so such a race
// is treated as one without a fixed duration; a Null TypeTour also counts as 0 in the lap test.
const QList<PasseCascade> &passes()
{
    // The joins reach the rows through the competition's individual events.
    // The results and team results of races run over a fixed duration are
    // distances, and so is the final partial lap of their laps: those keep
    // their distance texts. Their other laps are times.
    static const QList<PasseCascade> p = {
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
                        " WHERE e.NoCompetition = ? AND COALESCE(d.TypeTour, 0) <> %1"
                        " AND d.PerformanceN IS NOT NULL AND d.PerformanceN NOT IN (0, 99999999)"
                        " ORDER BY d.NoResultatDetail")
             .arg(static_cast<int>(TypeTour::Final)),
         QStringLiteral("UPDATE tResultatDetailIndCrDuree SET Performance = ? WHERE NoResultatDetail = ?"),
         QStringLiteral("performance")},
    };
    return p;
}

} // namespace

// The numeric column is read and not written, so a later call with another mask starts from the
// same values.
QList<Finding> ConvertirFormatPerf(Database &db, qint32 noCompetition, const QString &formatPerf)
{
    QList<Finding> refus;
    Transaction t(db);
    for (const PasseCascade &passe : passes()) {
        QSqlQuery q = db.query(passe.select, {noCompetition});
        // The rows are gathered first and written once the SELECT has been read to its end,
        // because the UPDATE changes the table the query is walking through.
        QList<QPair<QVariant, QString>> ecritures;
        while (q.next()) {
            const QVariant key = q.value(0);
            // Declared outside the try so that it is still there, and empty, when the formatting
            // throws.
            QString texte;
            try {
                texte = FormaterPerformance(formatPerf, q.value(1).toString()).texte;
            } catch (const Error &) {
                refus << Finding{.message = 1013, .field = passe.champ, .context = key.toString()};
            }
            // Refused values are queued as well: skipping them would leave texts in the former
            // mask among those in the new one.
            ecritures.append({key, texte});
        }
        for (const auto &[key, texte] : ecritures)
            db.exec(passe.update, {texte, key});
    }
    t.commit();
    return refus;
}

void UpdateClubAthletes(Database &db, qint32 noCompetition, bool clubMaitre)
{
    Transaction t(db);
    reference::MajClubAthleteCompet(db, noCompetition, clubMaitre);
    t.commit();
}

// When a club has several teams in the competition the lowest NoEquipe wins, so repeated calls
// settle on the same team.
std::optional<qint32> GetNoEquipeClub(Database &db, qint32 noCompetition, const QString &noClub)
{
    const QVariant no = db.scalar(QStringLiteral("SELECT NoEquipe FROM tEquipe WHERE NoClub = ? AND NoCompetition = ? "
                                                 "ORDER BY NoEquipe LIMIT 1"),
                                  {noClub, noCompetition});
    // Tested before the conversion, since toInt would turn a missing value into 0.
    if (no.isNull() || !no.isValid())
        return std::nullopt;
    return no.toInt();
}

// The list of teams is read once, but the master's team is looked up at each turn, so sections of
// one master end up together. With teams 4 and 7 of two sections and no team for the master, team
// 4 is renamed to the master club, then team 7 finds team 4, gives it its entries and is deleted.
void MajEquipeClubMaitre(Database &db, qint32 noCompetition)
{
    Transaction t(db);
    const QList<QVariantMap> equipes =
        db.rows(QStringLiteral("SELECT NoEquipe, NoClub FROM tEquipe WHERE NoClub IS NOT NULL AND NoCompetition = ? "
                               "ORDER BY NoEquipe"),
                {noCompetition});
    for (const QVariantMap &e : equipes) {
        const qint32 noEquipe = e.value(QStringLiteral("noequipe")).toInt();
        const QString noClub = e.value(QStringLiteral("noclub")).toString();
        const std::optional<reference::Club> maitre = reference::GetClubAvecMaitre(db, noClub, std::nullopt, true);
        // Club numbers compare as the base compares them, without regard to
        // case: a team of "07501a" is the team of club 07501A, which the
        // look-up below finds again; taken for another team, it was merged
        // into itself and deleted, its entries left without a team.
        if (!maitre || maitre->noClub.compare(noClub, Qt::CaseInsensitive) == 0)
            continue;
        if (const std::optional<qint32> equipeMaitre = GetNoEquipeClub(db, noCompetition, maitre->noClub)) {
            // The entries move before the team is deleted; afterwards they would point to a team
            // number that no longer exists.
            db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET NoEquipe = ? WHERE NoEquipe = ?"),
                    {*equipeMaitre, noEquipe});
            db.exec(QStringLiteral("DELETE FROM tEquipe WHERE NoEquipe = ?"), {noEquipe});
        } else {
            // The row keeps its NoEquipe, so its entries follow without being rewritten.
            db.exec(QStringLiteral("UPDATE tEquipe SET NomEquipe = ?, NoClub = ? WHERE NoEquipe = ?"),
                    {maitre->nomClub.trimmed(), maitre->noClub, noEquipe});
        }
    }
    t.commit();
}

// The inner joins drop an entry without a team, a licence or a known club, which therefore stays
// where it is. COALESCE with TRIM makes a Null and a blank NoClubMaitre both mean no master.
void MajEquipeClubReel(Database &db, qint32 noCompetition)
{
    Transaction t(db);
    // Entries of athletes whose licence club is a section, in a team of a
    // club that has no master.
    const QList<QVariantMap> lignes = db.rows(
        QStringLiteral("SELECT g.NoEngagement, q.TypeParticipant, c.NoClub, c.NomClub, c.NoLigue "
                       "FROM tEngagement_Individuel g "
                       "JOIN tAthlete a ON a.NoAthlete = g.NoAthlete "
                       "JOIN tLicencie l ON l.NoLicence = a.NoLicence "
                       "JOIN tClub c ON c.NoClub = l.NoClub "
                       "JOIN tEquipe q ON q.NoEquipe = g.NoEquipe "
                       "JOIN tClub cq ON cq.NoClub = q.NoClub "
                       "WHERE COALESCE(TRIM(cq.NoClubMaitre), '') = '' AND COALESCE(TRIM(c.NoClubMaitre), '') <> '' "
                       "AND a.NoCompetition = ? "
                       "ORDER BY g.NoEngagement"),
        {noCompetition});
    for (const QVariantMap &l : lignes) {
        const QString noClub = l.value(QStringLiteral("noclub")).toString();
        // Looked up for each entry and not once for the list: the team created for one athlete is
        // found for the next of the same club, so no second one is made.
        std::optional<qint32> equipe = GetNoEquipeClub(db, noCompetition, noClub);
        if (!equipe) {
            // The department is the first three characters of the club number, 075 for 07501A. The
            // participant type comes from the team being left, so the first entry met for a club
            // decides it.
            db.exec(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, NoClub, NoLigue, NoDept, "
                                   "TypeParticipant) VALUES (?, ?, ?, ?, ?, ?)"),
                    {noCompetition, l.value(QStringLiteral("nomclub")).toString().trimmed(), noClub,
                     l.value(QStringLiteral("noligue")), noClub.left(3), l.value(QStringLiteral("typeparticipant"))});
            equipe = GetNoEquipeClub(db, noCompetition, noClub);
        }
        db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET NoEquipe = ? WHERE NoEngagement = ?"),
                {*equipe, l.value(QStringLiteral("noengagement"))});
    }
    t.commit();
}

} // namespace qp::rules
