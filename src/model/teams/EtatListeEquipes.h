#pragma once

#include "printing/Imprimable.h"

#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::teams
{

// The team list of a competition as a printed object (print code 8): every
// field of its teams, in the order of the teams grid, on the design
// crptEquipe_Ind, which it keeps from one print to the next.
class EtatListeEquipes : public printing::Imprimable
{
public:
    EtatListeEquipes(Database &db, Interaction &ui, qint32 noCompetition);
    ~EtatListeEquipes() override;

    // The order of the teams grid when the print is asked.
    QString champTri = QStringLiteral("nomequipe");
    bool triDecroissant = false;

    // Records the code and opens the print dialog.
    void DemandeImpression(printing::cImpression &moteur, printing::TypeImpression code);

    printing::ClasseImprimable classe() const override { return printing::ClasseImprimable::cEquipeInd; }
    printing::CadreImpression IndexOptionImpression() const override { return printing::CadreImpression::Aucune; }
    printing::TypeImpression TypeImp() const override { return m_code; }
    void AffecterOptionsImpression(const printing::OptionsImpression &) override {}
    // Code 8 only: tTitre ("Liste des équipes") and tImprime1, the columns of
    // tEquipe. Nothing to print: "Aucune donnée à imprimer !" and false.
    bool Imprime(printing::cImpression &moteur) override;
    reports::ReportDesign *MyEtat() override { return m_etat.get(); }

private:
    Database &m_db;
    Interaction &m_ui;
    qint32 m_noCompetition;
    printing::TypeImpression m_code = printing::TypeImpression::Equipes;
    std::shared_ptr<reports::ReportDesign> m_etat;
};

} // namespace qp::teams
