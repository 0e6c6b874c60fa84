#pragma once

// The teams of a competition as data entry finds and writes them: by name
// (and index), by number or by club; a team added when an entry names one
// that does not exist yet; a team row written from a field dictionary.

#include "core/Runtime.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A row of tEquipe.
struct Equipe {
    qint32 noEquipe = 0;
    qint32 noCompetition = 0;
    QVariant noDept{};
    QVariant noLigue{};
    QVariant noClub{};
    QString nomEquipe{};
    QVariant indiceEquipe{}; // tells apart teams of one name: a number, or Null
    QVariant typeParticipant{};
    bool classementEq = false; // excluded from the team ranking
    QVariant categorie{};
    QVariant sexe{};

    static Equipe fromRow(const QVariantMap &row); // lower-case field names
};

enum class TeamLookup {
    ByName,   // the name (accents and case aside), and the index when it is a number
    ByNumber, // NoEquipe (Null finds nothing)
    ByClub    // NoClub
};

// The competition's teams that match, in the order of their numbers.
QList<Equipe> GetRstEquipe(Database &db, TeamLookup mode, const QVariant &value, qint32 noCompetition,
                           const QVariant &indiceEquipe = {});

// The first team (by number) of that name, accents and case aside, and of
// that index (none: the team of that name without one); nothing when none.
std::optional<qint32> TrouverEquipe(Database &db, qint32 noCompetition, const QString &nom, const QVariant &indice);
// The team named by the dictionary's "nomequipe" and "indiceequipe", as
// TrouverEquipe finds it, added when missing with every field of the
// dictionary (the name in proper case). Answers its number, and whether it
// was added.
// The look-up and the addition are one transaction, so that two workstations
// do not add the same team.
struct EquipeNommee {
    qint32 noEquipe = 0;
    bool ajoutee = false;
};
EquipeNommee AddEquipeIfNotExist(Database &db, qint32 noCompetition, const OrderedDict &fields);
// Deletes the team when no entry (individual or Ekiden) and no team result
// names it. True when it went.
bool SupprimerEquipeSansUsage(Database &db, qint32 noEquipe);
// A new team of the competition with every field of the dictionary (the name
// in proper case), for a caller that knows no team has that name. Answers
// its number.
qint32 AjouterEquipe(Database &db, qint32 noCompetition, const OrderedDict &fields);

// Writes the dictionary's fields (unchanged, "noequipe" never) into the team
// found by name (its first row of that name, whatever its index) or by
// number, or into a new team. Answers the team's number.
enum class TeamKey { ByName, ByNumber };
qint32 UpdateEquipe(Database &db, TeamKey mode, const OrderedDict &fields, qint32 noCompetition);

} // namespace qp::rules
