#pragma once

#include "printing/Preparation.h"

namespace qp::jury
{

// The jury list of the request's competition (print code 13, design
// crptJury): tTitre ("Liste des jurys de la compétition") and tImprime1, the
// officials by day, function order and sub-domain order, each with the print
// label of the club of his licence (NOMCLUB). False without officials.
bool PreparerListeJury(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                       reports::ReportDesign &etat);

} // namespace qp::jury
