#pragma once

#include "model/events/cEpreuve.h"

namespace qp::ekiden
{

// The event of an Ekiden competition: relay teams entered (tEngagementEkiden),
// one race per leg, and the team results of the event under its own node.
class cEpreuveEk : public events::cEpreuve
{
public:
    explicit cEpreuveEk(events::cEpreuves &container) : cEpreuve(container) {}

    TypeGestion typeGestion() const override { return TypeGestion::Ekiden; }
    const events::TablesEpreuve &tables() const override { return tablesEk(); }
    static const events::TablesEpreuve &tablesEk();
    // "Résultats : " and the event's name, on the team-results node.
    void SetNomResultat() override;
};

} // namespace qp::ekiden
