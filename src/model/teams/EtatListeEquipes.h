#pragma once

#include "printing/Preparation.h"

namespace qp::teams
{

// The team list of the request's competition (print code 8, design
// crptEquipe_Ind): tTitre ("Liste des équipes") and tImprime1, every field of
// its teams in the order of the teams grid (the request's grid order). False
// when the competition has no team.
bool PreparerListeEquipes(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                          reports::ReportDesign &etat);

} // namespace qp::teams
