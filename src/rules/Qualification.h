#pragma once

#include "rules/ContexteCourse.h"
#include "rules/CriteresQualif.h"

#include <QHash>
#include <QString>
#include <functional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The qualified teams of the race: team key followed by "_K" -> with
// automatic team composition the number of qualified team results of that
// key, otherwise the index of the first one (as text).
using EquipesQualifiees = QHash<QString, QString>;

// An athlete offered to one of the compositions of his qualified team.
struct CandidatComposition {
    QString sexe;
    QString typeEngagement;
    qint32 codeEtranger = 0;
};
// The members accepted so far into a team's compositions.
struct ComptesComposition {
    qint16 hommes = 0;
    qint16 femmes = 0;
    qint16 etrangers = 0;
    qint16 membres = 0;
};
// Whether the athlete joins one of the first `nbFoisQualifiee` compositions
// of his team under the race's limits; counts him in when he does.
using VerifComposition = std::function<bool(const CandidatComposition &, qint16 nbFoisQualifiee, ComptesComposition &)>;

struct OptionsQualification {
    // Real-time mode: the minimum performance is tested on the real time.
    bool modeTempsReel = false;
    // The team results' composition check; without one, the race's number
    // of members per team is the only limit.
    VerifComposition composition{};
    // The order of the race's criteria grid: of two criteria of one
    // category and sex, the first in it holds.
    TriQualif triCriteres{};
};

struct Qualification {
    int individuels = 0; // "qi" written
    int parEquipe = 0;   // "qe" written
};

// Marks the ranked results of the race "qi" (qualified by the criterion of
// their category and sex, then by the all-categories "TC" criterion), "qe"
// (through a qualified team) or nothing, from the race's rows of
// tQualifCourse. Each of the two passes runs in its own transaction.
Qualification CalculQualifAthlete(Database &db, const ContexteCourse &c, const EquipesQualifiees &equipes,
                                  const OptionsQualification &options = {});

// The limit of a place condition: a percentage of the ranked results (half
// to even), or a number of places.
qint32 limitePlace(qint32 conditionQ, const QString &unite, qint32 nbClasses);

} // namespace qp::rules
