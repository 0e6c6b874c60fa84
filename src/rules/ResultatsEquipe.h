#pragma once

// The team result rows of a race (tResultatEquipe): their typed form and the
// one query that selects a ranking's rows, as the page, the ranking, the
// qualification and the prints read them.

#include "core/HelpersSql.h"
#include "rules/ReglesEquipe.h"

#include <QList>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A row of tResultatEquipe with the club number and participant type of its
// team (empty for league and department teams). Nulls kept.
struct ResultatEquipeRow {
    qint32 noResultatEquipe = 0;
    qint32 noCourse = 0;
    QVariant noEquipe;
    QVariant noFiltre;
    QString nomEquipe;
    QVariant indiceEquipe;
    QVariant ligueDept;
    QVariant place;
    QVariant detailC;
    QVariant detailNc;
    QVariant performanceCumul;
    QVariant performanceCumulN;
    QVariant placeCumul;
    QVariant placeCumulN;
    QVariant lastPlace;
    QVariant lastPerfN;
    QVariant qualif;
    QVariant noClub;
    QVariant typeParticipant;
    bool classementEq = false; // the team is excluded from the ranking
};

// One ranking of a race: the plain ranking, or a stored filter's rows.
struct CoucheEquipe {
    qint32 noCourse = 0;
    std::optional<qint32> noFiltre{};
};

// What the team results page shows, which its prints follow: the criteria,
// the stored filter chosen (none: the plain ranking) and the grid's order.
struct VueResultatsEquipe {
    CriteresFiltreEquipe criteres{};
    std::optional<qint32> noFiltre{};
    QString champTri = QStringLiteral("place");
    bool triDecroissant = false;
};

// The order of the rows read.
enum class OrdreResEq {
    Aucun,     // no order: the grid adds its own
    Tri,       // the page's sort column (by place: rows without one last)
    Scoring,   // by team name, then team number: the order teams take their members
    Place,     // by place, rows without one first
    Classement // the ranking order of the race, equal teams in a stable order
};

struct OptionsReqResEq {
    // The page's filter: the participant type and, unless every team is
    // ranked, only teams not excluded and with a total.
    bool filtreUtilisateur = false;
    // Every layer of the race (plain and stored filters) at once.
    bool toutesCouches = false;
    OrdreResEq ordre = OrdreResEq::Tri;
    QString champTri = QStringLiteral("place"); // a field of tResultatEquipe; anything else sorts by place
    bool triDecroissant = false;
    // Only rows that have a place.
    bool placeesSeulement = false;
};

// The statement selecting a ranking's rows. Every value is bound.
SqlStatement GetReqResEq(const ReglesEquipe &regles, const CoucheEquipe &couche, const CriteresFiltreEquipe &criteres,
                         const OptionsReqResEq &options);

QList<ResultatEquipeRow> LireResultatsEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                             const CriteresFiltreEquipe &criteres, const OptionsReqResEq &options);

// The number of rows of the race's plain ranking, without the page's filter
// options (incomplete teams and teams excluded from the ranking counted).
qint32 GetNbEquipe(Database &db, const ReglesEquipe &regles);

// Deletes a race's team result rows: 0 the plain ranking, a positive number
// that filter's rows, a negative number every row of the race.
void DeleteResEquipe(Database &db, qint32 noCourse, qint32 noFiltre);

} // namespace qp::rules
