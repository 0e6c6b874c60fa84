#pragma once

#include "printing/BaseImpression.h"
#include "printing/CourseImpression.h"

#include <QString>
#include <optional>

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
class EcritureImpression;

// The print tables of a race's team results (tTitre2, tImprime2), for the
// team results print and for the subreport under the individual results.
namespace resultatsequipe
{

// Builds tTitre2 (the competition's lines, then "Résultats par équipe : ",
// the race and the filter text; comment; start time; distance or duration)
// and tImprime2. The print database is rebuilt first unless `sousImpression`
// (the individual results already built it). `etat`, when given, is the
// team results design: its captions are set for the simple or the detailed
// print.
void PrepareImpressionResultatEq(cImpression &moteur, reports::ReportDesign *etat, const EnteteCompetition &entete,
                                 const CourseImpression &course, const QString &texteFiltre, bool detail,
                                 bool sousImpression);

// " (SE-VEM)" of a category list text and a sex, or "" when both are empty.
QString texteFiltre(const QString &categories, const QString &sexe);

// Appends the simple print rows of the race's placed teams, by place, of
// the team filter `noFiltre` (none or 0: the unfiltered ranking), under the
// filter name. True when at least one row was written.
bool RemplirSimple(Database &db, EcritureImpression &ecriture, const CourseImpression &course,
                   std::optional<qint32> noFiltre, const QString &nomFiltre, const QString &nomFiltreSelected = {});

} // namespace resultatsequipe

} // namespace qp::printing
