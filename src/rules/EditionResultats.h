#pragma once

#include "database/RowWriter.h"
#include "rules/ContexteCourse.h"
#include "rules/Numerotation.h"

#include <QList>
#include <QSet>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// Message numbers of the result rows.
inline constexpr int kMessageDejaClasse = 637;       // "L'athlète participe déjà à cette course"
inline constexpr int kMessageCategorieRefusee = 650; // "La catégorie de l'athlète n'est pas autorisée"

// The row the user stands on in the results grid: its result number, or
// nothing when the grid stands past its rows (or has none).
using LigneCourante = std::optional<qint64>;

// Writes a new result row after the row `courante`: the place `place` when
// given, else the place that follows the current row's (the same place after
// a hors-concours row, 1 when there is no current row, the place after the
// last ranked row when the current row is a DNF, DQ, DNS or NM or has no
// place; always 1 in an event adapted for young athletes). In
// a workstation that holds no range of a race that has ranges (in network
// use) the new row takes no place. In the workstation's range the place
// goes to `placeplage` with the range number,
// read and written in one transaction; error 1197, nothing stored, when the
// workstation no longer holds that open range. Answers the new row's number.
// `sansPlace`: the row takes no place, nor a position in the range.
qint64 Ajouter(Database &db, const ContexteCourse &c, LigneCourante courante, const QVariant &place = {},
               bool sansPlace = false);

// "Nouveau": a new row after the last row in place order.
qint64 AjouterEnFin(Database &db, const ContexteCourse &c);
// The row the next finisher is typed into: the last ranked row in place
// order when nobody typed it (Entrée after the last time, then the page
// left), else a new row after it. Another row after an empty one would put
// every later finisher one place too far. On a shared base (network use)
// only an empty row this workstation opened (`ouvertesIci`) is taken again:
// one another workstation opened is the one its user is about to type into.
// In a race run over a fixed duration the row takes no place, in a range as
// outside it.
qint64 LigneSuivante(Database &db, const ContexteCourse &c, const QSet<qint64> &ouvertesIci);

// The place of the row `noResultat` once a time replaces its status (DNF,
// DQ, DNS, NM): a finisher again, after the ranked rows whose performance
// is better than `performancen` (after every ranked row when it has none),
// as a new row after them would be; 1 in an event adapted for young
// athletes. A row of a result range (`dansUnePlage`) takes none: the
// numbering of its range gives it.
QVariant PlaceRetrouvee(Database &db, const ContexteCourse &c, qint64 noResultat, const QVariant &performancen,
                        bool dansUnePlage);

// Inserts a row at the row `courante`: that row and the ranked rows after it
// move down one place, in one transaction, and the new row takes the place
// the current row had (at a status row or a row without a place, the place
// after the last ranked row). Answers the new row's number.
// Given `lue`, what the grid read of the current row: the insertion is made
// only while that row still holds its place and runner as read (another
// workstation's change there throws the collision, nothing written).
qint64 Inserer(Database &db, const ContexteCourse &c, LigneCourante courante, const schema::FieldValues &lue = {});

// Deletes results and their lap details, then (unless the workstation's
// range is in force) numbers the race again from the place of the first
// remaining row so that the gap closes. All in one transaction. While the
// workstation's range is in force (here and in SupprimerTout and
// DecaleTemps), error 1197 and nothing changed when it no longer holds it.
// Given `lus` (what the grid read of each row, in the same order), a row is
// deleted only while it still holds it: a row another workstation changed
// since is kept (`changees`: the caller tells it, schema::notDeleted) and
// the others deleted all the same; one it deleted is gone as asked. Nothing
// to delete, the race is not numbered again.
struct SuppressionResultats {
    qsizetype supprimes = 0;                  // deleted, or gone already
    QList<qint64> changees;                   // kept: changed elsewhere since read
    std::optional<Numerotation> numerotation; // the race numbered again
};
SuppressionResultats Supprimer(Database &db, const ContexteCourse &c, const QList<qint64> &noResultats,
                               const QList<schema::FieldValues> &lus = {});

// Deletes the results of the race that the page read (`noResultats`, and
// `lus`, what it read of each in the same order) with their lap details, in
// one transaction: a row another workstation changed since leaves every row
// in place and throws (schema::notDeleted); one it deleted is gone as asked.
// A result of the race the page did not read (typed elsewhere since) is
// kept: answers how many (only the range's rows count while the
// workstation's range is in force).
int SupprimerTout(Database &db, const ContexteCourse &c, const QList<qint64> &noResultats,
                  const QList<schema::FieldValues> &lus);

// Shifts the performances by one row in place order (the rows without a
// place after the placed ones, as the grid shows them) from the row `courante`:
// toward the end (`versLaFin`) the current row is left without time and the
// last row's time is lost; toward the start the last row is left without time.
// The DNF, DQ, DNS and NM rows keep their status: they are passed over, and a
// shift from one of them moves nothing.
// On a relay leg the cumulative times move, whichever time the competition
// types; the leg times are neither moved nor derived again. Answers the rows
// whose time was written.
// Given `lue`, what the grid read of the current row: the shift is made only
// while that row still holds its time and runner as read (another
// workstation's change there throws the collision, nothing written).
int DecaleTemps(Database &db, const ContexteCourse &c, qint64 courante, bool versLaFin,
                const schema::FieldValues &lue = {});

// Every result of the race at place 1 (event adapted for young athletes),
// except the DNF, DQ, DNS and NM rows, which keep their status place.
void UpdatePlaceForEpAdapteJeune(Database &db, qint32 noCourse);

// Empties the performances and times of the race (and the lap details of a
// duration race); its places are emptied by EffacePlace.
void EffaceTemps(Database &db, const ContexteCourse &c);

// Whether an athlete of that category and sex may run the race: the race's
// authorised categories hold the category (or "TC"), and the race has no sex
// or the same one.
bool IsCategorieAutorise(Database &db, const ContexteCourse &c, const QString &sexe, const QString &categorie);
// The same for the athlete of an entry (of a relay leg on an Ekiden leg's
// race); an entry without an athlete is checked with an empty category and
// sex.
bool IsCategorieAutorise(Database &db, const ContexteCourse &c, qint64 noEngagement);

// The result of the race whose entry holds the bib, when there is one.
std::optional<qint64> resultatDuDossard(Database &db, const ContexteCourse &c, qint32 dossard);
// The entry of the race's event that holds the bib, created (with that bib
// and no athlete) when there is none.
qint64 engagementDuDossard(Database &db, const ContexteCourse &c, qint32 dossard);

} // namespace qp::rules
