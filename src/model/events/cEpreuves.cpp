/*
 * Builds the events of one competition, files them by key and mirrors them as nodes in the shared
 * workspace tree. Both ways of adding prepare an object with its row and key, then pass through
 * one insertion step that derives the dependent keys, hands ownership to the collection and adds
 * the nodes. Removal goes through collection, selection and tree in turn.
 */
#include "model/events/cEpreuves.h"

#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuveInd.h"
#include "platform/Database.h"

namespace qp::events
{

using competition::NodeType;

cEpreuves::cEpreuves(competition::cCompetition &parent) : m_parent(parent) {}

cEpreuves::~cEpreuves() = default;

competition::WorkspaceState &cEpreuves::state() const
{
    return m_parent.state();
}

cEpreuve &cEpreuves::insert(std::unique_ptr<cEpreuve> e)
{
    e->m_keyEngagement = competition::nodeKey(e->key, NodeType::Entries);
    if (state().isEkiden())
        e->m_keyResultatEkiden = competition::nodeKey(e->key, NodeType::EkidenTeamResults);
    // Copied first because the next call also moves e: argument order is unspecified, so reading
    // e->key there could come after the move.
    const QString key = e->key;
    cEpreuve &added = m_items.add(key, std::move(e));
    AddNodeEpreuve(added);
    return added;
}

cEpreuve &cEpreuves::Add(const rules::EpreuveRow &row, qint32 number)
{
    std::unique_ptr<cEpreuve> e = SetTypeEpreuve();
    if (!e)
        throw rt::error(91);
    e->m_row = row;
    e->m_plageSaisie = e->IsPlageSaisieDefined();
    e->key = competition::objectKey(number, NodeType::Event, m_parent.key());
    return insert(std::move(e));
}

cEpreuve &cEpreuves::Add(const cEpreuve &copy)
{
    std::unique_ptr<cEpreuve> e = SetTypeEpreuve();
    if (!e)
        throw rt::error(91);
    e->m_row = copy.m_row;
    e->m_plageSaisie = copy.m_plageSaisie;
    e->m_plageSaisieActive = copy.m_plageSaisieActive;
    // The key is taken unchanged, so the copy can only join a collection that does not hold that
    // key yet.
    e->key = copy.key;
    return insert(std::move(e));
}

void cEpreuves::AddNodeEpreuve(cEpreuve &e)
{
    competition::NodeTree &tree = state().tree();
    // Parent before child: the event goes under the competition, then its own nodes under the
    // event.
    tree.add(m_parent.key(), e.key, e.NomEpreuve(), QStringLiteral("Epreuve"));
    tree.add(e.key, e.KeyEngagement(), {}, QStringLiteral("Engagement"));
    e.setAthleteCount(e.NbEngagementsListe());
    if (state().isEkiden()) {
        tree.add(e.key, e.KeyResultatEkiden(), {}, QStringLiteral("ResultatEq"));
        e.SetNomResultat();
    }
}

std::optional<rules::EpreuveRow> cEpreuves::GetParam(qint32 noEpreuve) const
{
    const QList<QVariantMap> rows = state().db().rows(
        QStringLiteral("SELECT * FROM %1 WHERE NoEpreuveCompetition = ?").arg(tables().epreuve), {noEpreuve});
    if (rows.isEmpty())
        return std::nullopt;
    return rules::EpreuveRow::fromFields(rows.first());
}

void cEpreuves::Remove(const QString &key)
{
    // Held until the function returns, so key stays readable below even when it refers to the
    // event's own key field.
    std::unique_ptr<cEpreuve> gone = m_items.take(key);
    // The event ends here: a selection still naming it would dangle.
    if (m_selected == gone.get())
        m_selected = nullptr;
    competition::NodeTree &tree = state().tree();
    if (tree.contains(key))
        tree.remove(key);
}

} // namespace qp::events
