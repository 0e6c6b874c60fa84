#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The team-ranking criteria of a race, as the team ranking reads them. The
// same fields exist in a race's row (tCourse) and in the federation's
// reference rows (tClassementEquipe). A count without a rule (stored Null,
// or -1 for the minima) is nothing.
struct CriteresEquipe {
    bool classementPlace = true;                // ranking on places ("P"), else on times
    std::optional<qint32> nbAthleteComposant{}; // nbathleteind: athletes making up a team
    std::optional<qint32> nbAthleteComptant{};  // nbathleteeq: athletes counting in a team
    std::optional<qint32> nbHommeMin{};         // nbhind
    std::optional<qint32> nbFemmeMin{};         // nbfind
    std::optional<qint32> nbEtrangerAut{};      // nbetrangeraut: foreign or transferred athletes allowed
    std::optional<qint32> nbMuteAut{};          // nbmuteaut
    std::optional<qint32> codeEtranger{};
    std::optional<qint32> codeMute{};
    QVariant categorieAut{};           // category list text; Null: none
    std::optional<qint32> nbEquipeQ{}; // nbqeq: qualified teams (races only)

    // From a row of either table (lower-case keys). A Null ranking mode
    // counts as times, as the stored "T".
    static CriteresEquipe fromFields(const QVariantMap &fields);
    bool operator==(const CriteresEquipe &) const = default;
};

// The criteria of a race, read from its row; nothing when the race is gone.
std::optional<CriteresEquipe> criteresCourse(Database &db, qint32 noCourse);

// A team of `nbAthleteComposant` must hold at least the minimum numbers of
// men and women, a minimum not given counting as 0: false when it cannot.
// Nothing is compared without a team size or without either minimum.
bool TestCoherenceCritereEquipe(const CriteresEquipe &criteres);

// The texts the race page shows for criteria, or for no reference row.
struct TextesCriteresEquipe {
    bool classementPlace = true;
    QString nbAthleteInd;
    QString nbAthleteEq;
    QString nbHInd;
    QString nbFInd;
    QString nbEtrangerAut;
    QVariant categorieAut;
    bool operator==(const TextesCriteresEquipe &) const = default;
};
TextesCriteresEquipe textesCriteresEquipe(const std::optional<CriteresEquipe> &criteres);

// A row of tClassementEquipe, the federation's reference criteria.
struct ClassementEquipeRow {
    QString categorie;
    QString sexe;
    QString noTypeCompet;
    QString niveauCompet;
    QString typeCross;
    QVariant codeAppel;
    CriteresEquipe criteres;

    static ClassementEquipeRow fromFields(const QVariantMap &fields);
};

// What selects reference criteria: the competition's type and level always;
// an official event code (empty: the rows without code); and, each only when
// given, the category, the sex, the cross type (an empty one selects the rows
// without cross type) and a category that the row's authorised categories
// must hold ("VE" holds every veteran category).
struct FiltreClassementEquipe {
    QString noTypeCompet;
    QString niveauCompet;
    std::optional<QString> categorie{};
    std::optional<QString> sexe{};
    QString codeAppel{};
    std::optional<QString> typeCross{};
    std::optional<QString> categInCategAut{};
};

// The reference rows that match, in the order the criteria file brought them
// (the callers take the first). Every value is bound.
QList<ClassementEquipeRow> GetReqClassementEquipe(Database &db, const FiltreClassementEquipe &filtre);

} // namespace qp::rules
