#pragma once

// The check of a typed cell of an athlete or entry grid: a text longer than
// its field is refused, the central check runs on the value with the row's
// context, and an accepted value is written back normalised together with
// the columns that follow from it (the league from the department, the
// category from the birth year and the sex, an empty team index after a
// change of team name).

#include "grid/Declaration.h"
#include "grid/RowEdit.h"
#include "model/athletes/CompetitionRules.h"
#include "rules/Validation.h"

#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::athletes
{

// Which rules give the category recomputed after a change.
enum class CategorySource {
    None,        // nothing is recomputed
    Competition, // the row's birth text and sex at the competition's start date
    Qualifiables // the row's own competition date ("debutcompetition"), with the settings' veteran scheme
};

struct CellCheckOptions {
    bool derive = true;      // off: the value is only checked, no cell is written
    bool bibsRepeat = false; // the timing list: bibs are not unique
    CategorySource afterSexe = CategorySource::None;
    CategorySource afterBirth = CategorySource::Competition;
    CategorySource afterStartDate = CategorySource::None;
};

// What the check reads beside the row. `ui` only carries the category
// computation's own error dialog.
struct CellContext {
    Database &db;
    Interaction &ui;
    rules::ValidationContext validation{};
    std::optional<CompetitionRules> competition{};
    reference::OptionsCategorieCalcul qualifiables{}; // the settings' veteran and master categories
};

// The check of one typed cell; the row already holds the typed value.
grid::CellVerdict ControleSaisieCellule(const CellContext &context, grid::RowEdit &row, const grid::CellEdit &cell,
                                        const CellCheckOptions &options = {});

// The check of a cell of the chronometer's list: its length against the
// field of tChrono, then the central check with the row's "nochrono" beside
// the value, so that a bib already held passes (the list repeats bibs).
// Nothing is derived.
std::optional<Finding> ControleCelluleChrono(const CellContext &context, const QString &field, const QVariant &value,
                                             const QVariant &noChrono);

// A team name typed in the cell `column` of a grid: the row's own team typed
// again (accents, case and the blanks around it aside) is no change, and the
// cell gets its stored name back; another name is kept without the blanks
// around it. True when it is another name.
bool nomEquipeSaisi(grid::RowEdit &row, int column);

// The athlete a row already had, checked again before the row is written:
// its category, sex and nationality as changed (the first refused names its
// column), then a changed first name against the sex. A row whose athlete a
// fill-in just brought, or without athlete, is not checked again.
grid::RowVerdict ControleLigneAthlete(const CellContext &context, grid::RowEdit &row);

} // namespace qp::athletes
