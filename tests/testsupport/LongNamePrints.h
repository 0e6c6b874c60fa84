#pragma once

#include "printing/reports/ReportData.h"

#include <QList>
#include <QString>
#include <functional>

namespace qp::reports
{
class ReportDesign;
}

namespace qp::test
{

// The people of the long-name prints, as the print tables hold them.
namespace nomslongs
{
inline const QString kNomFontaine = QStringLiteral("DE LA FONTAINE-SAINT-ÉTIENNE Jean-Édouard");
inline const QString kNomLeveque = QStringLiteral("LÉVÊQUE-DUPONT-MONTMORENCY François-Xavier");
inline const QString kNationaliteLeveque = QStringLiteral("(Mar)");
inline const QString kNomCoureur = QStringLiteral("COUREURAVECUNNOMLONG5 Jean-Baptiste");
inline const QString kClubBoulogne = QStringLiteral("ATHLÉTIC CLUB DE BOULOGNE-BILLANCOURT");
inline const QString kEquipeBoulogne1 = kClubBoulogne + QStringLiteral(" 1");
inline const QString kEquipeBoulogne2 = kClubBoulogne + QStringLiteral(" 2");
inline const QString kEquipeRueil = QStringLiteral("UNION ATHLÉTIQUE DE RUEIL-MALMAISON 1");
} // namespace nomslongs

// One print of every design, filled as its preparation fills the print
// tables, with the names a real race brings: long French names with accents
// and hyphens, a foreign nationality, one club with two teams, times over an
// hour, DNF and DQ, a hors-concours athlete, long race, filter and club
// names. `faconner` sets on the design what the preparation sets at run time
// (captions, shown and hidden sections, widths); the label prints use the
// label print's own shaping.
struct LongNamePrint {
    QString nom;  // the print: "crptResultat_Ind, une course"
    QString etat; // the design, by name
    std::function<void(reports::ReportDesign &)> faconner;
    reports::ReportData donnees;
};

// Every print of the fixture: each design at least once, the designs whose
// captions or sections change at run time once per state.
QList<LongNamePrint> longNamePrints();

} // namespace qp::test
