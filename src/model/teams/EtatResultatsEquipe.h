#pragma once

#include "printing/Imprimable.h"
#include "rules/ResultatsEquipe.h"

#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::teams
{

// The team results of the request's race as a printed object: simple
// (print code 1) or detailed (2), the placed teams of the ranking the page
// shows (its view: filter, criteria, order), in its order, on the design
// crptResultat_Eq. The detailed print finds each team's members again in
// memory and writes nothing to the working database.
class EtatResultatsEquipe : public printing::Imprimable
{
public:
    EtatResultatsEquipe(Database &db, Interaction &ui, rules::VueResultatsEquipe vue = {}, bool modeTempsReel = false);
    ~EtatResultatsEquipe() override;

    reports::ReportDesign *Imprime(printing::cImpression &moteur, const printing::PrintRequest &demande) override;

private:
    Database &m_db;
    Interaction &m_ui;
    rules::VueResultatsEquipe m_vue;
    bool m_modeTempsReel;
    std::shared_ptr<reports::ReportDesign> m_etat;
};

} // namespace qp::teams
