#pragma once

#include <QHash>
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
class ImpressionEngagements;
class ImpressionResultatsInd;
} // namespace qp::printing

namespace qp::results
{
class ImpressionDetailTours;
}

namespace qp::teams
{
class EtatListeEquipes;
class EtatResultatsEquipe;
} // namespace qp::teams

namespace qp::workspace
{
class Workspace;
}

namespace qp::shell
{

// The workspace's print commands of entries and individual results: each
// hands a print request, with its code, to the printed object of the
// selected event or race, which keeps its designs from one print to the next.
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
    printing::ImpressionEngagements &engagements(qint32 noEpreuve);
    printing::ImpressionResultatsInd &resultats(qint32 noCourse);

    workspace::Workspace &m_ws;
    Database &m_db;
    Interaction &m_ui;
    std::function<printing::cImpression *()> m_moteur;
    QHash<qint32, std::shared_ptr<printing::ImpressionEngagements>> m_engagements;
    QHash<qint32, std::shared_ptr<printing::ImpressionResultatsInd>> m_resultats;
    QHash<qint32, std::shared_ptr<teams::EtatListeEquipes>> m_equipes;
    QHash<qint32, std::shared_ptr<teams::EtatResultatsEquipe>> m_resultatsEquipe;
    QHash<qint32, std::shared_ptr<results::ImpressionDetailTours>> m_detailTours;
};

} // namespace qp::shell
