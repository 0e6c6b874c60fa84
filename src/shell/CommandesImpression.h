#pragma once

#include "printing/PrintRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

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

namespace qp::ekiden
{
class ImpressionsEkiden;
}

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

// A print command of the workspace: its code, or its second code when its
// first argument is true, asked of the selected object of `depuis`.
struct CommandeImpression {
    const char *nom;
    printing::TypeImpression code;
    printing::Portee depuis;
    printing::TypeImpression siVrai = printing::TypeImpression::Aucun;
};

// Every print command of the workspace, as CommandesImpression registers
// them (the popups name them).
std::span<const CommandeImpression> commandesImpression();

// The prints that are a code, a design and a preparation (the teams, the
// qualified, the placing table, the transferred athletes, the statistics,
// the records, the podiums and the jury), added to `preparees`.
void ajouterImpressionsPreparees(printing::ImpressionsPreparees &preparees);

// The workspace's print commands. Each names a print code and the selected
// object it asks (the competition, the event or the race); Imprime routes
// the code from that object to the one that prints it (the competition's
// results go through the first event that has a race, an event's through
// its first race...), makes the print request of each and hands it, with
// the printed object of its code, to the engine, which opens the options
// dialog. The printed objects keep their designs from one print to the next,
// and nothing of a request.
class CommandesImpression
{
public:
    CommandesImpression(workspace::Workspace &ws, Database &db, Interaction &ui,
                        std::function<printing::cImpression *()> moteur);
    ~CommandesImpression();

    // Registers the print commands of the workspace whose code has a printed
    // object (the items of the others stay disabled): ImprimeEngagementEp
    // (4), ImprimeEngagementCompet (5), ImprimeResultatInd (3),
    // ImprimeResultatIndEpreuve (7), ImprimeResultatIndCompet (6, or 9 with
    // the press flag), ImprimeEquipeInd (8), ImprimeResultatEqSimple (1),
    // ImprimeResultatEqDetail (2), ImprimeDetailResultat (12, or 11 for the
    // current result's laps), and the qualified, statistics, records and
    // podiums prints once their preparations are added.
    void enregistrer();

    // The prints that are a code, a design and a preparation: a print added
    // here before enregistrer() gets its commands.
    printing::ImpressionsPreparees &preparees() { return *m_preparees; }

    // Prints `code` from the selected object of `depuis`. Nothing, and no
    // message, without that object or when it has no event or race to take
    // the request.
    void Imprime(printing::TypeImpression code, printing::Portee depuis);

    // The podium window's print: the podiums of a kind (0 individual, 2
    // team, 3 Ekiden) of a race, or of the competition when `noCourse` is 0.
    void ImprimerPodiums(int typePodium, qint32 noCompetition, qint32 noCourse);

    // The requests a print of `code` from the selected object of `depuis`
    // makes (the qualified of a competition: one per event that has a race);
    // none without that object, an empty list when it has nothing to route
    // the code to.
    std::optional<std::vector<printing::PrintRequest>> demandes(printing::TypeImpression code,
                                                                printing::Portee depuis) const;
    // The object that prints a request; none for a code not printable yet.
    printing::Imprimable *imprimable(const printing::PrintRequest &demande);

private:
    bool imprimable(printing::TypeImpression code) const;
    std::optional<std::vector<printing::PrintRequest>> depuisCompetition(printing::TypeImpression code) const;
    std::optional<std::vector<printing::PrintRequest>> depuisEpreuve(printing::TypeImpression code) const;
    std::optional<std::vector<printing::PrintRequest>> depuisCourse(printing::TypeImpression code) const;
    // The request of `code` on the race, its rows read over `portee`.
    static printing::PrintRequest demandeCourse(printing::TypeImpression code, const races::cCourse &course,
                                                printing::Portee portee);

    workspace::Workspace &m_ws;
    Database &m_db;
    Interaction &m_ui;
    std::function<printing::cImpression *()> m_moteur;
    std::unique_ptr<printing::ImpressionEngagements> m_engagements;
    std::unique_ptr<printing::ImpressionResultatsInd> m_resultats;
    // The prints that are a code, a design and a preparation: a new one is
    // one line of the constructor.
    std::unique_ptr<printing::ImpressionsPreparees> m_preparees;
    // The team results of an Ekiden event, under the team results' codes.
    std::unique_ptr<ekiden::ImpressionsEkiden> m_ekiden;
    std::unique_ptr<teams::EtatResultatsEquipe> m_resultatsEquipe; // made anew with the page's view
    std::unique_ptr<results::ImpressionDetailTours> m_detailTours;
};

} // namespace qp::shell
