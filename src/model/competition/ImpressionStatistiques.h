#pragma once

#include "printing/Preparation.h"

#include <QString>

namespace qp::competition
{

// Columns of one block of a statistics print: beyond, the rows print again
// with the next columns, their labels repeated.
inline constexpr int kColonnesParBloc = 32;

// The title of a statistics print: the kind's title, and for the levels and
// the qualifiables " - Challenge : " and the participant type chosen.
QString TitreStatistique(printing::TypeImpression code, const QString &challenge);

// The statistics by category and sex (15 to 18), by nationality status and
// participant type (19, 20) and by level (22) of the request's competition,
// on the design CrptStat_Categ: tTitre, tImprime12 (rupture, chp0 to chp31:
// the headings of the first 32 columns, one row) and tImprime1 (rupture,
// chp0 to chp31: the values; bloc: the block of 32 columns the row belongs
// to, from 1; entete0 to entete31: that block's headings; total: -1 on the
// rows over the whole competition). False when there is nothing to print.
bool PreparerStatistiques(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                          reports::ReportDesign &etat);

// The qualifiables by structure and race (23) on crptStat_Qualifiable:
// tTitre, tImprime12 (chp0 to chp16: the race headings, "Total" after the
// last) and tImprime1 (noligue, nodept, noequipe, nomequipe, indiceequipe,
// then chp0 to chp101: field 2k + 34 × level holds the qualified of column
// k, the next one the not qualified). The request's orientation is the
// report's. False when the competition has no event.
bool PreparerStatQualifiable(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat);

} // namespace qp::competition
