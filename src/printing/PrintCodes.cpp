#include "printing/PrintCodes.h"

#include "core/Names.h"
#include "rules/LignesClassees.h"

namespace qp::printing
{

QString colonneEquipeResultats()
{
    return QStringLiteral(
        "CASE WHEN COALESCE(tCompetition.implibclubmsl, 0) <> 0 AND COALESCE(tClub.libimpclubmsl, '') <> '' "
        "THEN tClub.libimpclubmsl ELSE tEquipe.nomequipe END");
}

QString clauseTri(TriImpression tri)
{
    // The rows rank as everywhere (LignesClassees): the placed ones first,
    // by place, a result without a place (places erased) after them: first,
    // as the engine sorts an empty value, it would head the sheet and,
    // counted within a filter, print as 1st. A leg ranks its runners on
    // their own time, a runner without one (a DNF) after them.
    // The team of a result as the race results print it: the club's print
    // label when it has one, else the team's name and index.
    static const QString equipe =
        QStringLiteral("COALESCE(tEquipe.NomEquipe,'') || ' ' || COALESCE(tEquipe.IndiceEquipe,'')");
    static const QString t = QStringLiteral("tResultat");
    switch (tri) {
    case TriImpression::Aucun:
        return {};
    case TriImpression::CourseCategorie:
        return QStringLiteral(" ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,") +
               rules::ordrePlaces(t);
    case TriImpression::CourseCategorieEkiden:
        return QStringLiteral(" ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,") +
               rules::ordreParcours(t);
    case TriImpression::CourseEquipe:
        // By the team as printed, its group: the club's label it printed
        // under (or its name), then its index. The club's label alone, read
        // whether the competition prints labels or not and for each athlete's
        // own club, put the runners of one printed team apart (two teams of
        // one club in turns, a team mate of another club elsewhere), and a
        // filtered print, which counts a team's runners while its rows follow
        // one another, started the count again at each turn: a wrong place
        // on the sheet. The print is sorted by its groups afterwards.
        return QStringLiteral(" ORDER BY ") + colonneEquipeResultats() + names::kCollate + QLatin1Char(',') +
               colonneEquipeResultats() + QStringLiteral(",tEquipe.IndiceEquipe,tCourse.OrdreEdit,tCourse.nocourse,") +
               rules::ordrePlaces(t);
    case TriImpression::CourseEquipeEkiden:
        // As a race: by the team as printed, the runners of one label
        // together whatever relay team they run for.
        return QStringLiteral(" ORDER BY ") + colonneEquipeResultats() + names::kCollate + QLatin1Char(',') +
               colonneEquipeResultats() + QStringLiteral(",tEquipe.IndiceEquipe,") + equipe + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,") + rules::ordreParcours(t);
    case TriImpression::CoursePlace:
        return QStringLiteral(" ORDER BY ") + rules::ordrePlaces(t) +
               QStringLiteral(",Hc,tResultat.Performancen,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::CoursePlaceDuree:
        return QStringLiteral(" ORDER BY ") + rules::ordrePlaces(t) +
               QStringLiteral(",Hc,tResultat.Performancen DESC,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::CourseEkiden:
        return QStringLiteral(" ORDER BY ") + rules::ordreParcours(t) +
               QStringLiteral(",tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Epreuves:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,") + rules::ordrePlaces(t) +
               QStringLiteral(",Hc,PerformanceN,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Presse:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,") + rules::ordrePlaces(t);
    }
    return {};
}

} // namespace qp::printing
