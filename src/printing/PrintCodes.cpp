#include "printing/PrintCodes.h"

#include "core/Names.h"

namespace qp::printing
{

QString clauseTri(TriImpression tri)
{
    // The team of a result as the race results print it: the club's print
    // label when it has one, else the team's name and index.
    static const QString equipe =
        QStringLiteral("COALESCE(tEquipe.NomEquipe,'') || ' ' || COALESCE(tEquipe.IndiceEquipe,'')");
    switch (tri) {
    case TriImpression::Aucun:
        return {};
    case TriImpression::CourseCategorie:
        return QStringLiteral(
            " ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,tResultat.place");
    case TriImpression::CourseCategorieEkiden:
        return QStringLiteral(
            " ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,tResultat.performanceindn");
    case TriImpression::CourseEquipe:
        return QStringLiteral(" ORDER BY CASE WHEN tClub.LibImpClubMSL <> '' THEN tClub.LibImpClubMSL ELSE ") + equipe +
               QStringLiteral(" END") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.place");
    case TriImpression::CourseEquipeEkiden:
        return QStringLiteral(" ORDER BY ") + equipe + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.performanceindn");
    case TriImpression::CoursePlace:
        return QStringLiteral(" ORDER BY tResultat.Place,Hc,tResultat.Performancen,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::CoursePlaceDuree:
        return QStringLiteral(
            " ORDER BY tResultat.Place,Hc,tResultat.Performancen DESC,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::CourseEkiden:
        return QStringLiteral(" ORDER BY tResultat.performanceindn,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Epreuves:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,Place,Hc,PerformanceN,"
                              "tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Presse:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.place");
    }
    return {};
}

} // namespace qp::printing
