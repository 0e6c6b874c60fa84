#pragma once

// The printed list of the qualifiables shown (code 24, design
// crptQualifiable): the window's filter and sort under race and code order,
// each row with the minimum of the window's level.

#include "printing/Imprimable.h"
#include "qualification/RequeteQualifiables.h"

#include <QList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::reports
{
class ReportDesign;
}

namespace qp::qualification
{

// The legend of the validity codes: one line per code, the last one followed
// by one line break (the list's empty tenth entry).
QString legendeCritereValid();

// The rows of tImprime1: every field of the list, the nationality as its
// label, the code followed by "?" unless it is "Q", and `minima`.
QList<QVariantMap> lignesImpressionQualifiables(Database &db, const EtatQualifiables &etat);

// Fills the print database; false when there is no row.
bool PreparerImpressionQualifiables(Database &db, printing::cImpression &moteur, const EtatQualifiables &etat);

// The printed object of the qualifiables window.
class ImpressionQualifiables : public printing::Imprimable
{
public:
    ImpressionQualifiables(Database &db, Interaction &ui, std::function<EtatQualifiables()> etat);
    ~ImpressionQualifiables() override;
    reports::ReportDesign *Imprime(printing::cImpression &moteur, const printing::PrintRequest &demande) override;
    // The request of the window's button.
    static printing::PrintRequest demande();

private:
    Database &m_db;
    Interaction &m_ui;
    std::function<EtatQualifiables()> m_etat;
    std::shared_ptr<reports::ReportDesign> m_design;
};

} // namespace qp::qualification
