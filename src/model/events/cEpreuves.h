#pragma once

#include "core/Runtime.h"
#include "model/competition/KeyedCollection.h"
#include "model/events/cEpreuve.h"
#include "rules/EpreuveRow.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace qp::competition
{
class cCompetition;
class WorkspaceState;
} // namespace qp::competition

namespace qp::events
{

class cEpreuve;

// What creating an event gave: the new event's key, and the default races
// that were refused (an Ekiden event takes at most nine), each with its error.
struct NouvelleEpreuve {
    QString key;
    QList<Error> refus;
};

// The events of one competition. It creates each event in the class of the
// management type (individual or Ekiden), builds it from its row, inserts new
// events with their defaults (an Ekiden event with its default legs as
// races), adds their nodes and keeps the current event.
class cEpreuves
{
public:
    explicit cEpreuves(competition::cCompetition &parent);
    ~cEpreuves();
    cEpreuves(const cEpreuves &) = delete;
    cEpreuves &operator=(const cEpreuves &) = delete;

    competition::cCompetition &Parent() const { return m_parent; }
    competition::WorkspaceState &state() const;

    // The current event; none until the workspace sets it.
    cEpreuve *EpreuveSelected() const { return m_selected; }
    void setEpreuveSelected(cEpreuve *epreuve) { m_selected = epreuve; }

    cEpreuve &Item(int position) const { return m_items.item(position); }
    cEpreuve &Item(const QString &key) const { return m_items.item(key); }
    cEpreuve *find(const QString &key) const { return m_items.find(key); }
    int Count() const { return m_items.count(); }
    std::vector<cEpreuve *> items() const { return m_items.items(); }

    // A new event object of the management type (none without one).
    std::unique_ptr<cEpreuve> SetTypeEpreuve();
    // The tables of the management type's events; throws without one.
    const TablesEpreuve &tables() const;

    // Builds the event from its row under the key "<number>_<competition>_2",
    // with its entries node (and, for Ekiden, its team-results node). Throws,
    // with nothing added, for a key already in use.
    cEpreuve &Add(const rules::EpreuveRow &row, qint32 number);
    // Adds a copy of another event's stored properties and key.
    cEpreuve &Add(const cEpreuve &copy);

    // Inserts a new event (the name when not empty; for Ekiden the call code
    // "296"), builds it and, for Ekiden, adds one race per default leg.
    NouvelleEpreuve AddNew(const QString &nom);

    // Takes the event out of the collection and its node out of the tree; the
    // object is destroyed and a selection that pointed to it is cleared.
    void Remove(const QString &key);

    // The event row of a number in the management type's table.
    std::optional<rules::EpreuveRow> GetParam(qint32 noEpreuve) const;

private:
    void AddNodeEpreuve(cEpreuve &epreuve);
    cEpreuve &insert(std::unique_ptr<cEpreuve> epreuve);

    competition::cCompetition &m_parent;
    competition::KeyedCollection<cEpreuve> m_items;
    cEpreuve *m_selected = nullptr;
};

} // namespace qp::events
