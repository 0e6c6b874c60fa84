#pragma once

#include "printing/Preparation.h"

namespace qp::competition
{

// The records report of the request's competition (print code 25, design
// crptRecord): tTitre ("Détection des records") and tImprime1, one row per
// record candidate in report order. False when the competition has none.
bool PreparerRecords(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                     reports::ReportDesign &etat);

} // namespace qp::competition
