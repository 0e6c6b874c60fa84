#pragma once

#include "model/events/cEpreuve.h"

namespace qp::events
{

// The event of a cross-country or road-race competition: athletes entered
// one by one (tEngagement_Individuel), one or more races run from the list.
class cEpreuveInd : public cEpreuve
{
public:
    explicit cEpreuveInd(cEpreuves &container) : cEpreuve(container) {}

    TypeGestion typeGestion() const override { return TypeGestion::Individuel; }
    const TablesEpreuve &tables() const override { return tablesInd(); }
    static const TablesEpreuve &tablesInd();
};

} // namespace qp::events
