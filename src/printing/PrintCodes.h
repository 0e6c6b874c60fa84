#pragma once

#include <QString>

namespace qp::printing
{

// The print code a request carries (TypeImpression).
enum class TypeImpression : quint8 {
    Aucun = 0,
    ResultatEqSimple = 1,       // team results of a race, simple
    ResultatEqDetail = 2,       // team results of a race, detailed
    ResultatIndCourse = 3,      // individual results of a race
    EngagementEpreuve = 4,      // entries of an event
    EngagementCompetition = 5,  // entries of the whole competition
    ResultatIndCompetition = 6, // individual results of the competition
    ResultatIndEpreuve = 7,     // individual results of an event
    Equipes = 8,                // teams of the competition
    ResultatPresse = 9,         // results of the competition for the press
    ResultatEkidenInter = 10,   // Ekiden results after a chosen leg
    DetailResultat = 11,        // laps of one result of a fixed-duration race
    DetailCourse = 12,          // lap details of a fixed-duration race
    Jury = 13,                  // jury of the competition
    Qualifies = 14,             // qualified athletes and teams
    StatEngageEpreuve = 15,     // entries per event and category
    StatEngageEquipe = 16,      // entries per team and category
    StatArrivantCourse = 17,    // finishers per race and category
    StatArrivantEquipe = 18,    // finishers per team and category
    StatChallengeCourse = 19,   // foreigners, transferred and challenge athletes per race
    StatChallengeEquipe = 20,   // the same per team
    PlacingTable = 21,          // placing table
    StatNiveau = 22,            // levels of the races of the competition
    StatQualifiable = 23,       // qualifiable athletes per structure and race
    Qualifiables = 24,          // list of qualifiable athletes
    Records = 25,               // records detected at the competition
    Podiums = 26,               // podiums
    ListeMutes = 27             // transferred and foreign athletes
};

// The option frame of the print dialog that a printed object asks for
// (IndexOptionImpression). There is no frame 2.
enum class CadreImpression : qint16 {
    Aucune = -1,           // only the margins, the orientation and the buttons
    ResultatsCourse = 0,   // "Impression des résultats individuels sur une course"
    Resultats = 1,         // "Impression des résultats individuels"
    Engagements = 3,       // "Impression des engagements" (individual events)
    Presse = 4,            // "Impression des résultats pour la presse"
    Ekiden = 5,            // "Impression des résultats de l'Ekiden"
    CourseDuree = 6,       // "Impression des résultats de course en durée détaillés"
    PlacingTable = 7,      // "Impression placing table"
    EngagementsEkiden = 8, // "Impression des engagements" (Ekiden events)
    Statistiques = 9       // "Impression des statistiques"
};

inline int indexCadre(CadreImpression frame)
{
    return static_cast<int>(frame);
}

// The class of a printed object: the engine and the dialog tell the
// variants of a family apart by it.
enum class ClasseImprimable {
    cCompetition,
    cEpreuveInd,
    cEpreuveEk,
    cCourseInd,
    cCourseEk,
    cResultatInd,
    cResultatEk,
    cResultatEqInd,
    cResultatEqEk,
    cEquipeInd,
    cEquipeEk,
    cResDetDuree,
    fQualifiable
};

// The sort of a results print, chosen by the dialog from its frame, its
// break boxes and the management type; clauseTri() gives its SQL.
enum class TriImpression {
    Aucun,
    CourseCategorie,       // race results by category and sex
    CourseCategorieEkiden, // the same for Ekiden legs
    CourseEquipe,          // race results by team (the club's print label when it has one)
    CourseEquipeEkiden,
    CoursePlace,      // race results by place
    CoursePlaceDuree, // the same, farthest first, for a fixed-duration race
    CourseEkiden,     // Ekiden leg results by leg time
    Epreuves,         // results of an event or the competition, race after race
    Presse            // press results, race after race
};

// " ORDER BY ..." over the results query's tables (tResultat, tAthlete,
// tCourse, tEquipe, tClub), or the empty text for Aucun. Written for SQLite:
// Null-safe joins and CASE where the old engine had & and IIF.
QString clauseTri(TriImpression tri);

// The team column of a results print (before its index): the print label of
// the athlete's own club when the competition prints club labels and that
// club has one, else the team's name (tCompetition, tClub, tEquipe).
QString colonneEquipeResultats();

} // namespace qp::printing
