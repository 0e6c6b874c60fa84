#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace qp
{
class Database;
}

namespace qp::rules
{

// What a race answers about its result ranges (rows of tGestionReseau whose
// NoCourse is the race). Every function throws qp::Error when its query
// fails: a caller that decides whether typing is allowed then refuses.

// IsCourseHaveResultatIndivForPlage: the race has results typed in range
// number `noPlage` (a row nobody typed is none).
bool IsCourseHaveResultatIndivForPlage(Database &db, qint32 noCourse, qint16 noPlage);

// GetListePlageCloture: the closed ranges of the race by number, and whether
// every range of the race is closed (true for a race without range).
struct PlagesCloturees {
    QList<std::pair<qint32, qint16>> plages; // (NoGestionReseau, NoPlageResultat), by number
    bool toutesCloturees = true;

    QList<qint16> numeros() const;
    // "1,3", or "0" when no range is closed.
    QString liste() const;
    bool vide() const { return plages.isEmpty(); }
};
PlagesCloturees GetListePlageCloture(Database &db, qint32 noCourse);

// IsCourseHavePlageCloture: at least one range of the race is closed.
bool IsCourseHavePlageCloture(Database &db, qint32 noCourse);

// IsPlageDefined: the race has ranges, closed ones counted only when
// `comptePlageCloture` is set.
bool IsPlageDefined(Database &db, qint32 noCourse, bool comptePlageCloture);

// A write into a workstation's range, called inside the write transaction
// that stores it: the workstation must still hold the open range (another
// one may have taken a range of the race over, which frees this one, or
// deleted or closed it meanwhile), else error 1197 and nothing is stored.
void VerifierPlageTenue(Database &db, const QString &poste, qint32 noCourse, qint16 noPlage);

// Results typed in a workstation's range: the range checked as above; the
// answer is the result's position within the range (PlacePlage), one after
// the highest already given there.
qint32 PlacePlageSuivante(Database &db, const QString &poste, qint32 noCourse, qint16 noPlage);

// EffacePlace: every place of the race is erased; answers how many results
// lost theirs.
int EffacePlace(Database &db, qint32 noCourse);

} // namespace qp::rules
