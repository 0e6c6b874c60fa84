#pragma once

#include "core/HelpersSql.h"
#include "printing/Imprimable.h"
#include "rules/ContexteCourse.h"

#include <QList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::results
{

// The print rows of the lap details: one result's laps (`noResultat`) or
// those of every result of the race with at least one lap, restricted by the
// dialog's condition (a bib range), in place, entry and lap order. Each
// result takes (laps ÷ 2 + 1) rows: its first laps in the left columns
// (suffix 0), the rest in the right columns (suffix 1) from its first row
// down; each row carries the result's columns, its overall pace (`allure`)
// and its place in its category and sex (`placecateg`, "HC" for a
// hors-concours athlete, who takes no number).
QList<QVariantMap> LignesDetailTours(Database &db, const rules::ContexteCourse &c, std::optional<qint64> noResultat,
                                     const SqlStatement &condition = {});

// The lap details of a race run over a fixed duration as a printed object:
// the laps of the current result (print code 11, no option frame) or of the
// whole race (12, the bib-range frame), on the design crptResultat_Detail.
class ImpressionDetailTours : public printing::Imprimable
{
public:
    ImpressionDetailTours(Database &db, Interaction &ui, qint32 noCourse);
    ~ImpressionDetailTours() override;

    // A print request: the code, the result of code 11, then the engine
    // opens the dialog.
    void DemandeImpression(printing::cImpression &moteur, printing::TypeImpression code,
                           std::optional<qint64> noResultat = std::nullopt);

    printing::ClasseImprimable classe() const override { return printing::ClasseImprimable::cResDetDuree; }
    printing::CadreImpression IndexOptionImpression() const override { return m_cadre; }
    printing::TypeImpression TypeImp() const override { return m_code; }
    void AffecterOptionsImpression(const printing::OptionsImpression &) override {}
    bool Imprime(printing::cImpression &moteur) override;
    reports::ReportDesign *MyEtat() override { return m_etat.get(); }
    bool EpreuveDuree() const override { return true; }
    QVariant GetMinDossard() const override;
    QVariant GetMaxDossard() const override;

private:
    bool PreparerImpressionDetail(printing::cImpression &moteur, std::optional<qint64> noResultat);

    Database &m_db;
    Interaction &m_ui;
    qint32 m_noCourse;
    printing::TypeImpression m_code = printing::TypeImpression::DetailCourse;
    printing::CadreImpression m_cadre = printing::CadreImpression::CourseDuree;
    std::optional<qint64> m_noResultat;
    std::shared_ptr<reports::ReportDesign> m_etat;
};

} // namespace qp::results
