#pragma once

// Record detection: the results of a race or of a competition that equal or
// beat a reference record become record candidates (tRecordAthlete), the
// result is marked "R" and the race (the Ekiden event) flagged as detected.

#include "core/Finding.h"
#include "database/RowWriter.h"
#include "reference/SeasonCalendar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsDetection {
    qint32 noCompetition = 0;
    qint32 noCourse = 0; // 0: every race (every Ekiden event) of the competition
    reference::SeasonCalendar calendrier{};
    QDate aujourdhui{}; // a birth date typed without its year is of this year
};

struct BilanDetection {
    int resultats = 0;   // result rows visited
    int candidats = 0;   // candidates added
    int marques = 0;     // results found equal or better than a record
    bool ekiden = false; // the competition is managed as Ekiden relays
    // A birth date the category computation could not read (628), its
    // result number as the row: searched without veteran or master category.
    QList<Finding> constats;
};

// Detects the records of the race (or of the whole competition) in one
// transaction: either every mark, flag and candidate is written, or none.
// Every record level is searched, whatever the competition's level. The
// management type is the competition's own. A result already holding a
// candidate for the same record category and level keeps it as it is;
// empty performances (Null, 0, 99999999) are not searched, their race is
// still flagged. Throws qp::Error (rolled back).
BilanDetection DetecterRecords(Database &db, const OptionsDetection &options);

// Deletes the candidates of the race (the Ekiden event) `noEpreuve`, or only
// those of the listed results (`noResultats`: individual results, else
// `noEngagements`: Ekiden team entries), clears the record mark of every
// result whose candidates went and the detection flag of the race, in one
// transaction. `ekiden` is the management type of the race's competition.
// Throws qp::Error (rolled back).
struct CandidatsASupprimer {
    qint32 noEpreuve = 0;
    bool ekiden = false;
    QList<qint32> noResultats{};
    QList<qint32> noEngagements{};
};
void SupprimerRecordsCourse(Database &db, const CandidatsASupprimer &quoi);

// Clears the record mark of an individual result (`noResultat`) or, when it
// is Null, of an Ekiden team entry (`noEngagement`).
void EffacerMarqueRecord(Database &db, const QVariant &noResultat, const QVariant &noEngagement);

// Marks an individual result (`noResultat`) or an Ekiden team entry
// (`noEngagement`) as a record by hand. Only a runner's performance can be
// one: a result without entry, time or distance, or with a status (DNF, DQ,
// DNS, NM), a team entry without cumulated time or with a status, is left
// unmarked and false returned. Given `lue` (what the results grid read of
// the result's row), the mark is written only while the row still holds its
// runner and performance as read: else the collision is thrown
// (schema::collisionOf), nothing written.
bool MarquerRecordResultat(Database &db, const QVariant &noResultat, const schema::FieldValues &lue = {});
bool MarquerRecordEngagement(Database &db, qint32 noEngagement);

// True when the competition is managed as Ekiden relays (its type is 2).
bool competitionEkiden(Database &db, qint32 noCompetition);

} // namespace qp::rules
