#pragma once

// What a print preparation takes: the working database, the print engine
// whose print database it fills, the request and the design it shapes.

#include "printing/PrintRequest.h"

namespace qp
{
class Database;
}

namespace qp::reports
{
class ReportDesign;
}

namespace qp::printing
{
class cImpression;
}
