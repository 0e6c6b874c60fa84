#pragma once

#include "rules/CompetitionRow.h"
#include "rules/CourseRow.h"

#include <QList>
#include <QString>

namespace qp
{
class Database;
}

namespace qp::rules
{

// This workstation's result range on a race (multi-station use): held or
// not, switched on or not, and its number.
struct PlagePoste {
    bool defined = false;
    bool active = false;
    qint16 numero = 0;
    // This workstation's name, as the ranges record their holder: a row is
    // added to the range only while the workstation still holds it.
    QString poste{};
};

// What the results of one race need to know of the race and its competition,
// read once from the database so that the computations run without any
// window or model object.
struct ContexteCourse {
    CourseRow course;
    CompetitionRow competition;
    qint32 noEpreuve = 0;
    PlagePoste plage;

    qint32 noCourse() const { return course.noCourse; }
    // A leg of an Ekiden relay: its rows name a runner's leg of a team entry,
    // not an individual entry.
    bool ekiden() const { return course.noEpreuveCompetitionEk != 0 && course.noEpreuveCompetitionInd == 0; }
    bool duree() const { return course.epreuveDuree; }
    bool reseau() const { return competition.utilisationReseau; }
    // The workstation's range is in force: only its rows are read and the
    // place field of new rows is `placeplage`.
    bool plageEnVigueur() const { return reseau() && plage.defined && plage.active; }
    // The place field the rows are entered in.
    QString champPlace() const
    {
        return reseau() && plage.active ? QStringLiteral("placeplage") : QStringLiteral("place");
    }
    // The empty performance of a new row: 0 in a duration race (distances,
    // larger is better), 99999999 otherwise.
    qint32 performanceVide() const;
};

// The race `noCourse` with its event's competition (individual or Ekiden).
// Throws qp::Error 3021 when the race or its event is not in the database.
ContexteCourse chargerContexte(Database &db, qint32 noCourse, PlagePoste plage = {});

} // namespace qp::rules
