#pragma once

#include "database/SchemaTypes.h"
#include "printing/PrintRequest.h"

#include <QList>
#include <QString>

namespace qp
{
class Database;
}

namespace qp::reports
{
class ReportDesign;
}

namespace qp::rules
{
struct QualifCourseRow;
}

namespace qp::printing
{

class cImpression;

// The athletes' table of the sheet (tImprime12): the fields of a ranked entry.
QList<schema::FieldDef> champsQualifies();
// The teams' table of the sheet's subreport (tImprime2).
QList<schema::FieldDef> champsEquipesQualifiees();

// The individual conditions of a race: per criterion its category, sex,
// "->", the number of athletes, " ou " when both are given and the minimum
// performance; criteria joined by "; " ("JUF->3 ou 00h35'00''; ESF->2").
QString conditionsQualifInd(const QList<rules::QualifCourseRow> &criteres);

// The heading of the qualified list: "Qualification sur la compétition", "...
// sur la liste d'engagé(e)s : <event>" or "... sur la course : <race>", then
// " - Niveau " and the level of the race's own competition.
QString titreQualif(Database &db, const PrintRequest &demande);
// What the qualified lists' heading says of a competition's level (its
// NiveauCompet): " - Niveau " and the level's name; nothing when the
// competition has no level or one outside the list.
QString suffixeNiveauQualif(const QVariant &niveauCompet);

// The qualified list (print code 14, design crptQualif) of the request's race,
// event or competition: tTitre; tImprime1 one row per race of the scope with
// its conditions (condqualifEq, condqualifInd, condqualif); tImprime2 the
// teams qualified ("q"), each with its total by its own race's ranking mode
// ("Nb points" and the places' sum, or "Temps" and the total time);
// tImprime12 the athletes qualified individually ("qi"). The design's
// sections follow the scope and its club column the competition's print
// labels. False when the scope has neither result nor team result.
bool PrepareEtatQualif(Database &db, cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat);

} // namespace qp::printing
