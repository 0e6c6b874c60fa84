#pragma once

#include "model/teams/cEquipe.h"

namespace qp::ekiden
{

// The teams of an Ekiden competition.
class cEquipeEk : public teams::cEquipe
{
public:
    using cEquipe::cEquipe;
    TypeGestion typeGestion() const override { return TypeGestion::Ekiden; }
};

} // namespace qp::ekiden
