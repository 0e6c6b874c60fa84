#pragma once

#include "rules/StatistiquesEngagement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A statistics table of a competition as it prints: the column headings,
// then one row per event, race or team and the total rows, each with its
// label and one value text per column (a count, or points). Nothing limits
// the number of columns; the print lays them out 32 at a time.
struct TableauStat {
    struct Ligne {
        QString rupture;
        QStringList valeurs;
        bool total = false; // a row over the whole competition
    };
    QStringList entetes;
    QList<Ligne> lignes;
};

// The counts by category and sex: entries per event or team, finishers per
// race or team.
enum class StatCategorie { EngageEpreuve, EngageEquipe, ArrivantCourse, ArrivantEquipe };
// The counts of foreigners, transferred athletes and participant types, per
// race (finishers) or per team (entries).
enum class StatTypePart { Course, Equipe };

// One category and sex column per pair met among the entries, a total after
// each sex ("Tot. F") and the grand total ("Tot."); a row per event, team
// name or race, then the total row. None when no pair is met (no event, no
// entry, or none with a category and a sex).
std::optional<TableauStat> TableauStatCategorie(Database &db, qint32 noCompetition, StatCategorie sorte);

// The five nationality status columns ("Etr. AELE"...), then one per
// participant type of the entries' teams; a row per race or per team, then
// the total row. None when the competition has no individual event.
std::optional<TableauStat> TableauStatTypePart(Database &db, qint32 noCompetition, StatTypePart sorte);

// The levels reached by sex, the most points first, each heading its code,
// a carriage return and its points ("A\r10pt"), with a total per sex and the
// grand total; per race a count row and a points row ("Nbre points"), then
// "Total athlètes" and its points row. None when no result has a level
// (under the filter).
std::optional<TableauStat> TableauStatNiveau(Database &db, qint32 noCompetition, const FiltreStat &filtre);

// The qualified and not qualified results per structure and race: at most
// 16 races, then "Total" (every race). A league row, a department row and a
// team row for the first team of each league; a department row and a team
// row for the first of each further department; a team row for the others;
// then the total row. Each column holds "I:3 E:2" (empty at 0) and "NQ:5".
struct TableauQualifiable {
    // The row's level: its block of the print.
    enum class Niveau { Ligue = 0, Departement = 1, Equipe = 2 };
    struct Ligne {
        Niveau niveau = Niveau::Ligue;
        QString noLigue;   // "Total" on the total row
        QVariant noDept;   // Null on league rows
        QVariant noEquipe; // Null but on team rows
        QVariant nomEquipe;
        QVariant indiceEquipe;
        QStringList qualifies;    // per column: "I:3 E:2", "I:3 ", "E:2" or ""
        QStringList nonQualifies; // per column: "NQ:5" or ""
    };
    QStringList entetes;
    QList<Ligne> lignes;
};

// The heading of a race column of the qualifiable statistics: its name in
// lower case, cut to 10 characters and "." beyond 11.
QString EnteteCourseQualifiable(const QString &nomCourse);

// None when the competition has no individual event.
// `avancer` is told how far the teams are read (team rows done, teams),
// as each row is made; nothing is told without an event.
std::optional<TableauQualifiable>
TableauStatQualifiable(Database &db, qint32 noCompetition, const FiltreStat &filtre,
                       const std::function<void(qsizetype fait, qsizetype total)> &avancer = {});

} // namespace qp::rules
