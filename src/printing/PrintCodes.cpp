#include "printing/PrintCodes.h"

#include "core/Names.h"

namespace qp::printing
{

QString clauseTri(TriImpression tri)
{
    // A result without a place (a row nobody typed, places erased) prints
    // after the placed ones: first, as the engine sorts an empty value, it
    // would head the sheet and, counted within a filter, print as 1st.
    // The team of a result as the race results print it: the club's print
    // label when it has one, else the team's name and index.
    static const QString equipe =
        QStringLiteral("COALESCE(tEquipe.NomEquipe,'') || ' ' || COALESCE(tEquipe.IndiceEquipe,'')");
    switch (tri) {
    case TriImpression::Aucun:
        return {};
    case TriImpression::CourseCategorie:
        return QStringLiteral(
            " ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,tResultat.place IS NULL,"
            "tResultat.place");
    case TriImpression::CourseCategorieEkiden:
        return QStringLiteral(
            " ORDER BY tAthlete.Categorie,tAthlete.Sexe,tCourse.OrdreEdit,tCourse.nocourse,tResultat.performanceindn");
    case TriImpression::CourseEquipe:
        return QStringLiteral(" ORDER BY CASE WHEN tClub.LibImpClubMSL <> '' THEN tClub.LibImpClubMSL ELSE ") + equipe +
               QStringLiteral(" END") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.place IS NULL,tResultat.place");
    case TriImpression::CourseEquipeEkiden:
        return QStringLiteral(" ORDER BY ") + equipe + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.performanceindn");
    case TriImpression::CoursePlace:
        return QStringLiteral(" ORDER BY tResultat.Place IS NULL,tResultat.Place,Hc,tResultat.Performancen,"
                              "tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::CoursePlaceDuree:
        return QStringLiteral(
            " ORDER BY tResultat.Place IS NULL,tResultat.Place,Hc,tResultat.Performancen DESC,tAthlete.Categorie,"
            "tAthlete.Sexe");
    case TriImpression::CourseEkiden:
        return QStringLiteral(" ORDER BY tResultat.performanceindn,tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Epreuves:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,Place IS NULL,Place,Hc,PerformanceN,"
                              "tAthlete.Categorie,tAthlete.Sexe");
    case TriImpression::Presse:
        return QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate +
               QStringLiteral(",tCourse.OrdreEdit,tCourse.nocourse,tResultat.place IS NULL,tResultat.place");
    }
    return {};
}

} // namespace qp::printing
