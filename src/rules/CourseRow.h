#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// One row of tCourse, typed, under the names of the race's properties. Nulls
// read as 0, "" and false, except the split mark `courseScinder`, which stays
// Null for an ordinary race, and the number of qualified teams, whose 0 is
// not "unset"; `classementPlace` is true for the stored "P".
struct CourseRow {
    qint32 noCourse = 0;
    qint32 noEpreuveCompetitionInd = 0;
    qint32 noEpreuveCompetitionEk = 0;
    std::optional<qint32> courseScinder;
    QString codeAppel;
    QString categorie;
    QString sexe;
    QString categorieAut;
    QString nomCourse;
    qint32 distance = 0;            // distancecourse
    bool controleCategorie = false; // controlecateg
    QString commentaire;
    QString heure; // heurecourse, as stored
    qint32 jourCourse = 0;
    bool modifiable = false;
    qint32 duree = 0;
    qint32 distanceDepart = 0;
    qint32 distanceTour = 0;
    bool epreuveDuree = false;
    QString ordreTri;
    qint32 ordreEdit = 0;
    bool classementPlace = false;    // classementpt = "P"
    qint32 nbAthleteComposantEq = 0; // nbathleteind
    qint32 nbHomme = 0;              // nbhind
    qint32 nbFemme = 0;              // nbfind
    qint32 nbAthleteComptantEq = 0;  // nbathleteeq
    qint32 nbEtranger = 0;           // nbetrangeraut
    qint32 nbMute = 0;               // nbmuteaut
    qint32 codeEtranger = 0;
    qint32 codeMute = 0;
    std::optional<qint32> nbEquipeQ; // nbqeq
    bool detectionRecord = false;
    QString typeCross;
    bool epAdapteJeune = false;
    QString uniteResEquipe;

    // From a row whose keys are the lower-case field names.
    static CourseRow fromFields(const QVariantMap &fields);
    bool operator==(const CourseRow &) const = default;
};

// The row of a race; nothing when it is not in the table.
std::optional<CourseRow> GetParamCourse(Database &db, qint32 noCourse);

} // namespace qp::rules
