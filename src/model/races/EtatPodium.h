#pragma once

#include "printing/Preparation.h"

namespace qp::races
{

// The podium print (design crptPodium): the podiums of the request's race,
// or of the whole competition, by group, team podiums before individual
// ones, the highest level first. The kinds follow the competition's own
// management type: individual and team podiums (or the request's one kind),
// or the Ekiden podiums of the whole competition. False when there is no
// podium; a failure of any pass stops the whole print.
bool PreparerPodiums(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                     reports::ReportDesign &etat);

} // namespace qp::races
