#pragma once

#include "printing/PrintRequest.h"

#include <functional>
#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{
class cImpression;
class Imprimable;
class ImpressionEngagements;
class ImpressionResultatsInd;
class ImpressionsPreparees;
} // namespace qp::printing

namespace qp::races
{
class cCourse;
}

namespace qp::results
{
class ImpressionDetailTours;
}

namespace qp::teams
{
class EtatResultatsEquipe;
}

namespace qp::workspace
{
class Workspace;
}

namespace qp::shell
{

// The workspace's print commands: each makes the print request of the
// selected object (its code, its competition, event or race) and hands it,
// with the printed object of its kind, to the engine, which opens the
// options dialog. The printed objects keep their designs from one print to
// the next, and nothing of a request.
class CommandesImpression
{
public:
    CommandesImpression(workspace::Workspace &ws, Database &db, Interaction &ui,
                        std::function<printing::cImpression *()> moteur);
    ~CommandesImpression();

    // ImprimeEngagementEp (4), ImprimeEngagementCompet (5),
    // ImprimeResultatInd (3), ImprimeResultatIndEpreuve (7),
    // ImprimeResultatIndCompet (6, or 9 with the press flag),
    // ImprimeEquipeInd (8), ImprimeResultatEqSimple (1),
    // ImprimeResultatEqDetail (2), ImprimeDetailResultat (12, or 11 for the
    // current result's laps).
    void enregistrer();

    void ImprimeEngagementEp();
    void ImprimeEngagementCompet();
    void ImprimeResultatInd();
    void ImprimeResultatIndEpreuve();
    void ImprimeResultatIndCompet(bool presse);
    void ImprimeEquipeInd();
    // The team results of the race whose team results node is selected,
    // as its page shows them.
    void ImprimeResultatEq(bool detail);
    // The lap details of the race shown on the results page, or the laps of
    // its current result.
    void ImprimeDetailResultat(bool resultatCourant);

private:
    // The request of `code` on the race, its rows read over `portee`.
    static printing::PrintRequest demandeCourse(printing::TypeImpression code, const races::cCourse &course,
                                                printing::Portee portee);
    void demander(printing::Imprimable &objet, const printing::PrintRequest &demande);

    workspace::Workspace &m_ws;
    Database &m_db;
    Interaction &m_ui;
    std::function<printing::cImpression *()> m_moteur;
    std::unique_ptr<printing::ImpressionEngagements> m_engagements;
    std::unique_ptr<printing::ImpressionResultatsInd> m_resultats;
    // The prints that are a code, a design and a preparation: a new one is
    // one line of the constructor.
    std::unique_ptr<printing::ImpressionsPreparees> m_preparees;
    std::unique_ptr<teams::EtatResultatsEquipe> m_resultatsEquipe; // made anew with the page's view
    std::unique_ptr<results::ImpressionDetailTours> m_detailTours;
};

} // namespace qp::shell
