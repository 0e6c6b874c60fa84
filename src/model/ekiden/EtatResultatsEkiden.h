#pragma once

// The print of an Ekiden event's team results: simple, detailed with the
// legs, or ranked after a chosen leg, prepared from the database and the
// request alone.

namespace qp
{
class Database;
}
namespace qp::printing
{
class cImpression;
struct PrintRequest;
} // namespace qp::printing
namespace qp::reports
{
class ReportDesign;
}

namespace qp::ekiden
{

// False when the event has no team to print.
bool PreparerResultatsEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat);

} // namespace qp::ekiden
