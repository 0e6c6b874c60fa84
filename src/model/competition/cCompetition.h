#pragma once

#include "core/Runtime.h"
#include "model/competition/ViewState.h"
#include "rules/CompetitionRow.h"
#include "rules/RequetesRecord.h"

#include <QString>
#include <memory>

namespace qp::events
{
class cEpreuves;
}
namespace qp::teams
{
class cEquipe;
}
namespace qp::athletes
{
class cInfoAthlete;
}

namespace qp::competition
{

class cCompetitions;
class WorkspaceState;

// One open competition: the settings of its tCompetition row as they were
// loaded, and the way to its events, teams and athletes, each created on
// first access. Most of the program reaches the competition it works on
// through cCompetitions::CompetSelected() or the parents of events and races.
class cCompetition
{
public:
    cCompetition(cCompetitions &container, rules::CompetitionRow row, QString key);
    ~cCompetition();
    cCompetition(const cCompetition &) = delete;
    cCompetition &operator=(const cCompetition &) = delete;

    // The row as loaded (saving the parameter page refreshes it).
    const rules::CompetitionRow &param() const { return m_row; }
    rules::CompetitionRow &param() { return m_row; }
    qint32 NoCompetition() const { return m_row.noCompetition; }
    QString NomCompetition() const { return m_row.nomCompetition; }
    quint8 NoTypeCompetition() const { return m_row.noTypeCompetition; }
    bool MultiCourse() const { return m_row.multiCourse; }
    // One race of the competition's events is ranked on real times.
    bool IsCourseWithTempsReel();
    bool CpteInChallengeNat() const { return m_row.cpteInChallengeNat; }
    bool UtilisationReseau() const { return m_row.utilisationReseau; }

    // Collection and tree key: NoCompetition "_1".
    const QString &key() const { return m_key; }
    cCompetitions &container() const { return m_container; }
    WorkspaceState &state() const;

    // The events collection, the teams object (individual or Ekiden by the
    // management type) and the athletes object, each created on first use.
    events::cEpreuves &epreuves();
    teams::cEquipe &equipe();
    athletes::cInfoAthlete &infoAthlete();
    // The events collection when it exists already (no creation).
    events::cEpreuves *epreuvesIfCreated() const { return m_epreuves.get(); }

    // Shows the competition's parameter page.
    void AfficheParam();

    // Deletes the competition's row, and with it, through the database's
    // cascading relations, its events, races, entries, results, teams and
    // athletes; then takes it out of the open competitions and the tree (the
    // object is destroyed). Throws when the row cannot be deleted: the
    // competition then stays open.
    void Delete();

    // The record queries of the whole competition: the first answer of its
    // events, asked in collection order; nothing when none answers (no race).
    // The candidates query takes the sort, filter and restriction of
    // `options`; its scope is the competition's.
    std::optional<SqlStatement> GetRequeteRecord(rules::OptionsRequeteRecord options);
    std::optional<SqlStatement> GetRequeteResForRecord();
    std::optional<SqlStatement> GetReqEpreuveRecord();

    // Organising federations: code -> label, the national federation first
    // under the code "".
    static const OrderedMap<QString> &GetListeFederation();
    // The federation list with the label of `code` selected (none selected
    // for a code that is not in the list).
    static ComboState ChargerComboFederation(const QString &code);
    // The code of the first federation whose label is `label` exactly; "" for
    // the national federation and for an unknown label.
    static QString GetCodeFederation(const QString &label);

private:
    cCompetitions &m_container;
    rules::CompetitionRow m_row;
    QString m_key;
    std::unique_ptr<events::cEpreuves> m_epreuves;
    std::unique_ptr<teams::cEquipe> m_equipe;
    std::unique_ptr<athletes::cInfoAthlete> m_infoAthlete;
};

} // namespace qp::competition
