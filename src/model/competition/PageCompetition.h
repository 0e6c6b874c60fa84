#pragma once

#include "core/Finding.h"
#include "model/competition/FormState.h"
#include "model/competition/SaisieLue.h"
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
    // `curseur`: the cursor put in the name (not when the page is shown
    // again over what the user is doing: once saved, or after a collision).
    // `brute`, the row as stored (its Nulls included): a save then writes
    // only what the user changed, while the row still holds it.
    void afficher(const QString &nomCompetition, const std::optional<rules::CompetitionRow> &row,
                  TypeGestion typeGestion, bool curseur = true,
                  std::optional<schema::FieldValues> brute = std::nullopt);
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

    // The row the page was filled from (nothing: none), and what it showed
    // then: a save writes what the user changed since, only while the row
    // still holds what was read of it.
    const std::optional<rules::CompetitionRow> &ligneLue() const { return m_ligneLue; }
    SaisieLue &saisieLue() { return m_saisieLue; }

private:
    FormState m_principal;
    FormState m_complements;
    reference::PickList m_typesLicence{reference::PickListKind::ListView};
    QString m_caption;
    bool m_complementsVisibles = false;
    std::optional<rules::CompetitionRow> m_ligneLue;
    SaisieLue m_saisieLue{{&m_principal, &m_complements}};
};

// The fields of the competition's row the page writes, with their values.
schema::FieldValues champs(const rules::CompetitionRow &row);

// The page's checks in their order; the first refusal, its field naming the
// control to put the cursor in.
std::optional<Finding> ControleParamCompetition(Database &db, const PageCompetition &page, const QDate &today);

} // namespace qp::competition
