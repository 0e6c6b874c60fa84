#pragma once

#include <QtGlobal>

namespace qp
{
class Database;
}

namespace qp::records
{

// The groups of podiums that a new ranking makes stale.
enum class GroupePodium {
    ResultatsCourse = 0, // the individual results of a race (key: the race)
    EquipesCourse = 2,   // every team ranking of a race, filtered or not (key: the race)
    EquipesEkiden = 3,   // the team entries of an Ekiden event (key: the event)
};

// SupprimerPodiumsCourse: deletes the podiums of the group without asking
// (places were computed again, or one was typed). Answers the rows deleted.
int SupprimerPodiumsCourse(Database &db, GroupePodium groupe, qint32 numero);

} // namespace qp::records
