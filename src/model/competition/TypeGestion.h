#pragma once

#include "reference/ListFillers.h"

// The management type of the open competitions (individual or Ekiden), which
// the reference list fillers know too: the model's namespaces use that one.
namespace qp::competition
{
using reference::TypeGestion;
}
namespace qp::events
{
using reference::TypeGestion;
}
namespace qp::races
{
using reference::TypeGestion;
}
namespace qp::ekiden
{
using reference::TypeGestion;
}
namespace qp::teams
{
using reference::TypeGestion;
}
namespace qp::workspace
{
using reference::TypeGestion;
}
