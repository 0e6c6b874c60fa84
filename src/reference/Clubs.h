#pragma once

#include "reference/PickList.h"
#include "reference/ReferenceRows.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qp
{
class Database;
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

// The functions below throw qp::Error on a database failure; nothing is shown.

// Gives the competition's athletes that have none a real club: the club of
// their licence, else their own NoClub. Never overwrites one.
void MajNoClubReel(Database &db, qint32 noCompetition);

// Moves the competition's athletes to the master club of their club
// (`versClubMaitre`) or back to their real club. Opens no transaction of its
// own: the caller's wraps it.
void RemplacerClubParClubMaitre(Database &db, bool versClubMaitre, qint32 noCompetition);

// The club itself (`clubLuiMeme`) or its master club, falling back to the
// club itself when it has no (existing) master; nothing when the club does
// not exist.
std::optional<Club> GetClub(Database &db, const QVariant &noClub, bool clubLuiMeme);

// The department's league; nothing when the department does not exist.
std::optional<QString> GetLigueDepartement(Database &db, const QVariant &noDept);

bool IsLigueExiste(Database &db, const QVariant &noLigue);

// The department and league an athlete of a club takes. The department is
// the first three characters of the club number when the base lists that
// department or they are digits (a French club number: the base may list
// only a few departments); the league is the one `priorite` names first,
// else the other (`ligueDepartement`: the department's league as
// GetLigueDepartement gives it). Null for what is not known.
struct LieuClub {
    QVariant noDept{};
    QVariant noLigue{};
};
enum class PrioriteLigue { Club, Departement };
LieuClub lieuDuClub(const Club &club, const std::optional<QString> &ligueDepartement, PrioriteLigue priorite);

// The list fillers give a new list of the kind asked: a blank first choice
// when asked, then one entry per row in the query's order. A typed prefix is
// matched literally.

// Department numbers, of one league when `noLigue` is not empty.
PickList RemplirListeDepartement(Database &db, const QString &noLigue, bool choixVide,
                                 PickListKind kind = PickListKind::Combo);

// Leagues in the table's order: "NoLigue" or "NoLigue - NomLigue".
PickList RemplirListeLigue(Database &db, bool avecNoms, bool choixVide, PickListKind kind = PickListKind::Combo);

struct OptionsListeClub {
    bool maitresSeuls = false; // master clubs only
    bool avecNumeros = false;  // items "number", "name" or "number - name"
    bool avecNoms = false;     // sorted by name when names are shown, else by number
    QString noLigue;           // the league's clubs
    QString noDept;            // the department's clubs (it wins over the league)
    QString prefixeNoClub;     // typed start of the club number
    bool choixVide = false;
};
PickList RemplirListeClub(Database &db, const OptionsListeClub &options, PickListKind kind = PickListKind::Combo);

} // namespace qp::reference
