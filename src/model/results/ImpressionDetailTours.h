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

// The lap details of the request's race, run over a fixed duration, as a
// printed object: the laps of the request's result (print code 11, no
// option frame) or of the whole race (12, the bib-range frame), on the
// design crptResultat_Detail.
class ImpressionDetailTours : public printing::Imprimable
{
public:
    ImpressionDetailTours(Database &db, Interaction &ui);
    ~ImpressionDetailTours() override;

    reports::ReportDesign *Imprime(printing::cImpression &moteur, const printing::PrintRequest &demande) override;
    bool EpreuveDuree(const printing::PrintRequest &) const override { return true; }
    QVariant GetMinDossard(const printing::PrintRequest &demande) const override;
    QVariant GetMaxDossard(const printing::PrintRequest &demande) const override;

private:
    reports::ReportDesign *PreparerImpressionDetail(printing::cImpression &moteur,
                                                    const printing::PrintRequest &demande,
                                                    std::optional<qint64> noResultat);

    Database &m_db;
    Interaction &m_ui;
    std::shared_ptr<reports::ReportDesign> m_etat;
};

} // namespace qp::results
