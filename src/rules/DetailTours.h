#pragma once

// The laps of the results of a race run over a fixed duration: each lap's
// label, cumulative distance, speed and pace, the plausibility of its speed,
// the shift of the laps and the result's overall performance written back
// from its laps. Silent: run from a database and numbers.

#include "core/Finding.h"
#include "database/RowWriter.h"
#include "rules/ContexteCourse.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The lap kinds: from the start line to the first passage, a full lap, the
// final partial lap (whose performance is the distance covered in it).
enum class TypeTour : qint16 { Depart = 0, Tour = 1, Final = 2 };

// The two distances, in metres, that every lap computation rests on.
struct DistancesTour {
    qint32 depart = 0; // start line to the first passage
    qint32 tour = 0;   // one lap
};
inline DistancesTour distancesDe(const ContexteCourse &c)
{
    return {c.course.distanceDepart, c.course.distanceTour};
}

// "Format de performance non valide": a lap whose time comes out negative.
inline constexpr int kFormatPerfNonValide = 1013;

// The comment the speed check writes, and lifts when the lap is right again.
inline const QString kAlerteVitesse = QStringLiteral("Etes-vous sûr?");
// A lap whose speed differs from the previous lap's by more than this factor
// (either way) is flagged.
inline constexpr double kFacteurVitesse = 1.8;

// "1500 m", "Tour n° 3" or "Final".
QString libTour(qint32 typeTour, qint32 noTour, qint32 distanceDepart);
// The metres from the start to the end of the lap; nothing for a final lap
// without a distance.
std::optional<qint64> cumulN(const QVariant &typeTour, qint32 noTour, const QVariant &performancen, DistancesTour d);
// "12km005".
QString texteCumul(qint64 metres);

// The select list and FROM of the laps of one result with their computed
// columns libtour, cumuln, cumul. Parameters: the two distances, then the
// result number.
QString sqlToursResultat();
QVariantList parametresTours(DistancesTour d, qint64 noResultat);

// What one lap reads for its pace.
struct TourLu {
    qint32 typeTour = 0;
    qint32 noTour = 0;
    QVariant performancen;
};
// The computed values of one lap.
struct AllureTour {
    QVariant allureVitesse; // km/h with one decimal as text, Null when none
    QString allureTemps;    // time per 1000 m in the mask, "" when none
    qint32 allureTempsN = 99999999;
    // The lap came out shorter than nothing (its passage earlier than the
    // previous one's): no speed, no pace, and "Format de performance non
    // valide" for the user.
    bool negatif = false;
    // The lap's speed as a number, for the comparison with the next lap.
    std::optional<double> vitesse() const;
};
// The speed and pace of a lap: the start segment over its own time, a full
// lap over its time less the previous lap's (`perfPrecedente`), none for the
// final lap. A lap time that is missing, zero or negative gives no speed and
// no pace.
AllureTour CalculAllureTour(const TourLu &tour, const QVariant &perfPrecedente, DistancesTour d, const QString &masque);

// The comment after the speed check of a full lap against the previous lap's
// speed: the alert when it is more than 1.8 times faster or slower, else
// empty; nothing when the check does not apply (start or final lap, or a
// comment of the user's own, unless `reinit`).
std::optional<QString> VerifierVitesseTour(const QVariant &commentaire, qint32 typeTour, double vitesse,
                                           double vitessePrecedente, bool reinit);

// The PerformanceN of lap `noTour` of the result, Null when there is none.
QVariant GetPerfTour(Database &db, qint64 noResultat, qint32 noTour);

// The result's overall performance from its laps that have a value: the
// distance covered (performancen, performance in "xxxkmxxxm") and the
// last passage's value (performanceindn); 0, "" and 99999999 with none.
void UpdatePerfGlobale(Database &db, const ContexteCourse &c, qint64 noResultat);

// Speeds, paces and speed checks of every lap (in lap order, every comment
// of a full lap rewritten), then the overall performance: of one result, or
// of every result of the race (the workstation's range only while it is in
// force). One transaction. Answers one 1013 for each lap whose time came out
// negative, with the lap's result number as its row.
QList<Finding> UpdateAllure(Database &db, const ContexteCourse &c, std::optional<qint64> noResultat);

// A final partial lap is entered for the result.
bool IsDernierTourSaisi(Database &db, std::optional<qint64> noResultat);

// Shifts the laps of the result from the lap `noResultatDetail`: toward the
// end an empty lap is inserted at its number and it and the later laps move
// one number up; toward the start it is deleted and the later laps move one
// number down. The lap that becomes first is the start segment. The
// result's overall performance is written again from its laps in the same
// transaction: its distance and last passage are those of the laps as they
// now stand, which the ranking reads. Answers the inserted lap's number, 0
// after a deletion.
// A lap found in `lus` (the laps as the grid read them, by their key) is
// deleted or moved only while it still holds what was read of it: else
// nothing is written and the collision is thrown (3167 when the lap chosen
// is gone). A lap the grid did not show is moved as it stands.
using ToursLus = QHash<qint64, schema::FieldValues>;
qint64 DecalerTours(Database &db, const ContexteCourse &c, qint64 noResultat, qint64 noResultatDetail, bool versLaFin,
                    const ToursLus &lus);

// Deletes the laps of every result of the race (`noCourse` not 0) or of one
// result.
void deleteAll(Database &db, qint32 noCourse, qint64 noResultat);

} // namespace qp::rules
