#pragma once

#include <QString>
#include <QVariant>

namespace qp
{
class Database;
}

namespace qp::printing
{

// What the result prints read of a race, its event and its competition.
struct CourseImpression {
    qint32 noCourse = 0;
    qint32 noEpreuve = 0;
    qint32 noCompetition = 0;
    QString nomCourse;
    QString nomEpreuve;
    QString commentaire;
    QString heure; // start time as printed ("10:30"), "" when none
    bool epreuveDuree = false;
    QVariant duree;    // hhmmss digits
    QVariant distance; // metres
    qint32 ordreEdit = 0;
    bool classementPlace = false; // the team ranking is on places
    bool epAdapteJeune = false;
    QString uniteResEquipe;
    QString uniteAllure; // "0" speed, "1" time per 1000 m
    QString formatPerf;
    bool impLibClubMSL = false;

    // The race `noCourse`; a race that does not exist raises qp::Error.
    static CourseImpression lire(Database &db, qint32 noCourse);
    // The distance in "xxxkmxxxm" (10km000m), or the duration of a
    // fixed-duration race in "xx:xx:xx" (1:00:00).
    QString texteDistance() const;
};

} // namespace qp::printing
