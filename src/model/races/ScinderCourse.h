#pragma once

#include <QString>
#include <QStringList>

namespace qp
{
class Database;
}

namespace qp::races
{

class cCourse;

// What the split of a race did.
enum class VoieScission {
    Reconnue,    // one reference row fits the race whole: marked with its own number
    Scindee,     // its results copied into sub-races by category and sex
    DejaScindee, // it already has sub-races: nothing done again
};

struct ResultatScission {
    VoieScission voie = VoieScission::Reconnue;
    QStringList sousCourses; // keys of the sub-races created, in order of creation
};

// Brings an ordinary race (no split mark) into line with the federation's
// team-ranking criteria, in one transaction: on failure nothing is kept,
// neither rows nor race objects, and the error is thrown. A race whose
// sub-races exist is not split twice.
ResultatScission ScinderCourse(cCourse &course);

// The name of a criteria row's sub-race: "Cross CA-JU /F - 5000m CL", cut to
// 40 characters.
QString nomSousCourse(const QStringList &categories, const QString &sexe, qint32 distance, const QString &typeCross);

} // namespace qp::races
