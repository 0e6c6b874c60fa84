#pragma once

#include "rules/ContexteCourse.h"

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsNiveau {
    // Choose the grid row by the athlete's category too; otherwise by event
    // code and sex alone.
    bool avecCategorie = true;
    // Real-time mode: a result's real time, when it has one, is levelled.
    bool modeTempsReel = false;
};

// A result row's level: what its performance reaches in the level grid of
// the race's event code for the category and sex, its first four letters;
// Null when none (a race without event code never reaches one).
struct LigneNiveauResultat {
    QString categorie;
    QString sexe;
    QVariant performance;
};
QVariant NiveauResultat(Database &db, const ContexteCourse &c, const LigneNiveauResultat &ligne);

// Gives every result of the race (only the range's rows while this
// workstation's range is in force) the level its performance reaches in the
// level grid of the race's event code. Answers the rows levelled.
int CalculNiveau(Database &db, const ContexteCourse &c, const OptionsNiveau &options = {});

// The official time becomes the ranking performance of every result of the
// race; a real time slower than the official time is dropped.
void UpdatePerformanceWithTpsOfficiel(Database &db, const ContexteCourse &c);

// The real time becomes the ranking performance of the results at a regional
// or departmental level ("R..." or "D..."), never better than the "IR4"
// threshold of senior athletes of the same sex. Answers whether a row
// changed; a performance the competition's mask refuses is stored with an
// empty text.
bool UpdatePerformanceWithTpsReel(Database &db, const ContexteCourse &c);

} // namespace qp::rules
