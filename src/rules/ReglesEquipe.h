#pragma once

// What a race's team ranking works under: the race's composition rules, its
// competition's team settings and the criteria of a filter; and the test that
// decides whether one more athlete may join a team.

#include "core/Performance.h"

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

// How the teams of a competition are formed.
enum class MethodeComposition {
    Club = 0,  // the teams of the team file (or blocks of a club's finishers)
    Ligue = 1, // one team per league
    Dept = 2,  // one team per department
    Autre = 3  // any other stored value: no team condition
};

// GetJointureFromResEquipe: how a query over team results meets their teams
// under the competition's composition method: the join condition between
// TRESULTATEQUIPE and TEQUIPE and the select item of each team's key, read
// back as "keyequipequalif" (fixed texts, no outside value); whether the
// teams are the competition's own team records. Nothing for another method.
struct JointureResEquipe {
    QString jointure;
    QString cle;
    bool equipesCompetition = false;
    bool operator==(const JointureResEquipe &) const = default;
};
std::optional<JointureResEquipe> GetJointureFromResEquipe(MethodeComposition methode);

// The race's rules and the settings of the race's own competition.
struct ReglesEquipe {
    qint32 noCourse = 0;
    qint32 noEpreuve = 0; // the race's event
    qint32 noCompetition = 0;
    bool classementPlace = false; // on places; else on performances
    bool epreuveDuree = false;    // run over a fixed duration: larger is better
    bool epAdapteJeune = false;
    qint32 nbAthleteComposantEq = 0; // members of a team
    qint32 nbAthleteComptantEq = 0;  // scorers of a team
    qint32 nbHomme = 0;              // places kept for men; -1 none
    qint32 nbFemme = 0;              // places kept for women; -1 none
    qint32 nbEtranger = 0;           // most foreigners; negative: no limit
    qint32 nbEquipeQ = 0;            // teams that qualify
    MethodeComposition methode = MethodeComposition::Club;
    bool compositionAuto = false;
    bool gestionResEquipe = false; // entries "I" never join a team
    QString formatPerf = kMasqueTemps;
    bool modeTempsReel = false; // the official time takes the place of the performance
    QString uniteResEquipe;     // unit of a team's result in an adapted youth event

    // The missing total of a ranking on performances.
    qint32 performanceVide() const { return epreuveDuree ? 0 : kPerformanceVide; }
    // The mask of totals and details.
    QString masque() const { return epreuveDuree ? kMasqueDistance : formatPerf; }
};

// The rules of the race, with the settings of the competition that owns it
// (not the one selected in the workspace). Throws qp::Error when the race or
// its competition is not found.
ReglesEquipe LireReglesEquipe(Database &db, qint32 noCourse, bool modeTempsReel);

// The criteria of a team-ranking filter, as edited on the page or stored in
// tFiltreEquipe. Empty criteria set no condition.
struct CriteresFiltreEquipe {
    QVariant categories{}; // item list; "TC" or Null: every category
    QString sexe{};        // "M", "F" or empty
    QString typeParticipant{};
    QString commentaire{};
    bool equipeTouteClasse = false; // "classer toutes les équipes"
    QVariant typeLicences{};        // item list; Null: every licence type

    // From a row of tFiltreEquipe (lower-case field names).
    static CriteresFiltreEquipe fromFiltreRow(const QVariantMap &row);
    bool operator==(const CriteresFiltreEquipe &) const = default;
};

// An athlete as the composition test sees him.
struct AthleteCompose {
    QString sexe;
    QString typeEngagement; // "" for Null
    qint32 codeEtranger = 0;
};

// Running counts of one team.
struct CompteursEquipe {
    qint32 membres = 0;
    qint32 hommes = 0;
    qint32 femmes = 0;
    qint32 etrangers = 0;
    bool operator==(const CompteursEquipe &) const = default;
};

// Whether the athlete may join a team whose counts are `compteurs`, under
// the limits multiplied by n (1 for one team; the individual qualification
// passes the number of qualified teams of a club). Counts the athlete in
// when he is accepted; a refusal changes nothing.
bool IsAthleteComposeResEquipe(const ReglesEquipe &regles, const AthleteCompose &athlete, qint32 n,
                               CompteursEquipe &compteurs);

} // namespace qp::rules
