#pragma once

#include "printing/Imprimable.h"
#include "rules/ResultatsEquipe.h"

#include <memory>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::teams
{

// The team results of a race as a printed object: simple (print code 1) or
// detailed (2), the placed teams of the ranking the page shows, in its
// order, on the design crptResultat_Eq. The detailed print finds each
// team's members again in memory and writes nothing to the working database.
class EtatResultatsEquipe : public printing::Imprimable
{
public:
    EtatResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel = false);
    ~EtatResultatsEquipe() override;

    rules::VueResultatsEquipe vue;

    void DemandeImpression(printing::cImpression &moteur, printing::TypeImpression code);

    printing::ClasseImprimable classe() const override { return printing::ClasseImprimable::cResultatEqInd; }
    printing::CadreImpression IndexOptionImpression() const override { return printing::CadreImpression::Aucune; }
    printing::TypeImpression TypeImp() const override { return m_code; }
    void AffecterOptionsImpression(const printing::OptionsImpression &) override {}
    bool Imprime(printing::cImpression &moteur) override;
    reports::ReportDesign *MyEtat() override { return m_etat.get(); }

private:
    Database &m_db;
    Interaction &m_ui;
    qint32 m_noCourse;
    bool m_modeTempsReel;
    printing::TypeImpression m_code = printing::TypeImpression::ResultatEqSimple;
    std::shared_ptr<reports::ReportDesign> m_etat;
};

} // namespace qp::teams
