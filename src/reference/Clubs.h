#pragma once

#include "reference/PickList.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::reference
{

// Width of the print label of a club.
inline constexpr int kLongueurLibImpClubMSL = 43;

// A club is a sub-section when it names a master club; Null (or blank) names
// none and the club is a master club. The same rule in SQL, for tClub rows
// (the optional alias qualifies the column).
bool aClubMaitre(const QVariant &noClubMaitre);
QString sqlSansClubMaitre(const QString &alias = {});
QString sqlAvecClubMaitre(const QString &alias = {});

// The first free club number after `compteurDepart` ("00A" for a first
// search): the prefix (department or three blanks) followed by the next
// counter for which `estPris` is false. Counters run 01A..99A, 01B..99B...
QString GetNoClubLibre(const std::function<bool(const QString &)> &estPris, const QString &prefixe,
                       const QString &compteurDepart = QStringLiteral("00A"));
// The same among the rows of tClub of `db`.
QString GetNoClubLibre(Database &db, const QString &prefixe, const QString &compteurDepart = QStringLiteral("00A"));

// The print label: the trimmed name of a master club, or "sigle - name" of a
// sub-section (trimmed parts), cut to 43 characters.
QString GetLibImpClubMSL(bool maitre, const QString &nomClub, const QString &sigleMaitre);

// Recomputes LibImpClubMSL of every club (in one transaction). Returns -1,
// or the error number after it was reported through `ui`.
qint32 MajLibelleClubMaitre(Database &db, Interaction &ui);

// Gives the competition's athletes that have none a real club: the club of
// their licence, else their own NoClub. Never overwrites one. -1 or the
// error number (nothing shown).
qint32 MajNoClubReel(Database &db, qint32 noCompetition);

// Moves the competition's athletes to the master club of their club
// (`versClubMaitre`) or back to their real club. -1 or the error number
// (nothing shown); opens no transaction of its own: the caller's wraps it.
qint32 RemplacerClubParClubMaitre(Database &db, bool versClubMaitre, qint32 noCompetition);

// The club's row (`clubLuiMeme`) or its master club's row, falling back to
// the club itself when it has no (existing) master. -1 found (`row` holds the
// fields, lower-case names), 0 not found, else the error number.
qint32 GetClub(Database &db, const QVariant &noClub, QVariantMap &row, bool clubLuiMeme);

// -1 and the department's league in `noLigue`, 0 when the department does
// not exist (`noLigue` untouched), else the error number.
qint32 GetLigueDepartement(Database &db, const QVariant &noDept, QString &noLigue);

// -1 when the league exists, 0 when not, else the error number.
qint32 IsLigueExiste(Database &db, const QVariant &noLigue);

// Department numbers, of one league when `noLigue` is not empty.
void RemplirListeDepartement(Database &db, PickList &o, const QString &noLigue, bool choixVide, int &maxLongueur);

// Leagues in the table's order: "NoLigue" or "NoLigue - NomLigue".
void RemplirListeLigue(Database &db, PickList &o, bool avecNoms, bool choixVide, int &maxLongueur);

// Clubs of a department (it wins over the league), else of a league, else
// all; master clubs only on request; a typed number prefix is matched
// literally. Items "number", "name" or "number - name", sorted by name when
// names are shown, else by number.
void RemplirListeClub(Database &db, PickList &o, bool maitresSeuls, bool avecNumeros, const QString &noLigue,
                      const QString &noDept, bool avecNoms, bool choixVide, const QString &prefixeNoClub,
                      int &maxLongueur);

} // namespace qp::reference
