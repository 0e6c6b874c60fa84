#pragma once

#include "core/Finding.h"
#include "model/competition/FormState.h"
#include "model/competition/TypeGestion.h"
#include "rules/CompetitionRow.h"

#include <QDate>
#include <QString>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::competition
{

// The competition's parameter page without widgets: the main controls and
// the further parameters ("Paramètres complémentaires"), each named after the
// tCompetition field it edits. The competition fills it from its row, the
// page hands the user's edits back, the save reads it.
class PageCompetition
{
public:
    PageCompetition();
    PageCompetition(const PageCompetition &) = delete;
    PageCompetition &operator=(const PageCompetition &) = delete;

    FormState &principal() { return m_principal; }
    FormState &complements() { return m_complements; }
    const FormState &principal() const { return m_principal; }
    const FormState &complements() const { return m_complements; }
    // The form that holds a field, null for a field of no control.
    FormState *form(const QString &field);
    const FormState *form(const QString &field) const;

    // The lists that stay for the life of the workspace: the competition
    // types of the open management type, departments, workstations, levels,
    // pace units, performance formats and team composition methods.
    void chargerListes(Database &db, TypeGestion typeGestion);

    // AfficheParam: the page reset, then filled from the stored row (none:
    // left empty), then the enabling rules of the management type. The
    // further parameters are hidden again.
    void afficher(const QString &nomCompetition, const std::optional<rules::CompetitionRow> &row,
                  TypeGestion typeGestion);
    QString caption() const { return m_caption; }
    bool complementsVisibles() const { return m_complementsVisibles; }
    void afficherComplements() { m_complementsVisibles = true; }

    // What a click on a check box changes in the others: one veteran scheme
    // at a time, automatic bibs lock the automatic assignment, the master
    // club label follows the master clubs option.
    void clic(const QString &field);

    // The row as the page gives it: `base` (the fields the page does not
    // show) with every control's value.
    rules::CompetitionRow lire(const rules::CompetitionRow &base, const QDate &today) const;

private:
    FormState m_principal;
    FormState m_complements;
    reference::PickList m_typesLicence{reference::PickListKind::ListView};
    QString m_caption;
    bool m_complementsVisibles = false;
};

// The page's checks in their order; the first refusal, its field naming the
// control to put the cursor in.
std::optional<Finding> ControleParamCompetition(Database &db, const PageCompetition &page, const QDate &today);

} // namespace qp::competition
