#pragma once

#include "grid/Grille.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "workspace/Commandes.h"
#include "workspace/Evenements.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qp::competition
{
class cCompetitions;
class cCompetition;
} // namespace qp::competition
namespace qp::events
{
class cEpreuve;
}
namespace qp::races
{
class cCourse;
}
namespace qp::results
{
class cResultat;
}
namespace qp::teams
{
class cResultatEq;
}

namespace qp::workspace
{

class SaisieDonnee;

// Moments of a node selection where a subsystem can add its own work: before
// the current competition is chosen, once
// it is chosen (menu items that follow the competition), when the node of
// the page being left is known (its typing help is closed) and at the end
// (the barcode reader mode).
enum class EtapeSelection { AvantSelection, CompetitionChoisie, NoeudQuitte, Fin };

// What the workspace does with a key before the focused control sees it.
enum class ApercuTouche {
    Normale,   // the control gets it
    Avalee,    // the barcode reader's start character while the reader is off
    Raccourci, // a workspace shortcut (Ctrl alone with a key of code 65 or more, or F1 to F16): swallowed
    // The reader's start character while the grid of the reader's page has
    // no row: the focus goes to the page's hidden box, which takes the rest
    // of the read.
    VersLecteur,
};
// Key codes of the original keyboard handling that the preview knows.
inline constexpr int kToucheEtoileLecteur = 220; // "*", the barcode reader's start character
inline constexpr int kToucheF1 = 112;
inline constexpr int kToucheF16 = 127;
inline constexpr int kToucheCaractere = 186; // a character key besides letters and digits (";", "ù", ...)

// The competition workspace ("Gestion des courses") without its window: the
// open competitions, the workspace's public state, the numbered events and
// their two dispatchers (each a table of handlers), the node selection with
// one handler per node type, and the public commands. The window draws the
// tree and the pages from the state and hands the user's clicks back here.
//
// Later subsystems plug in through setHandler / setNodeHandler /
// addEtapeSelection / commandes().add, without changing this class.
class Workspace : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(EvenementArgs &args)>;
    using NodeHandler = std::function<void(const QString &key)>;
    using EtapeHandler = std::function<void(const QString &key, const QString &previous)>;

    // `majClubReel` completes the real club of a competition's athletes as a
    // competition is loaded (it reports its own failures).
    Workspace(competition::ModelServices services, std::function<void(qint32)> majClubReel = {});
    ~Workspace() override;

    competition::WorkspaceState &state() { return m_state; }
    Interaction &ui() const { return m_state.ui(); }
    // gMyCompetitions: the open competitions; null while the workspace is closed.
    competition::cCompetitions *competitions() const { return m_competitions.get(); }
    TypeGestion typeGestion() const { return m_state.typeGestion; }
    bool isOpen() const { return m_open; }
    // The current competition (CompetSelected), null when none.
    competition::cCompetition *competition() const;
    // The name of the current competition, shown above the tree.
    QString titre() const { return m_titre; }

    // InitForm without its window: loads the listed competitions, or starts a
    // new competition of the type (1 Cross, 2 Ekiden, 3 Hors Stade; the list
    // is then not read), and selects the first competition.
    void InitForm(const QList<qint32> &tabCompet, quint8 typeNewCompet);
    void ChargerCompetition(const QList<qint32> &tabCompet, quint8 typeNewCompet);
    // Reloads the races of an event in their print order (their nodes come back
    // collapsed, after the event's other children).
    void RefreshNodeCourses(events::cEpreuve &epreuve);
    // The refresh button of the tree: reloads the open competitions.
    void RefreshListeCompet();
    // Writes the row being edited in every grid, each through its checks,
    // before the page changes, the competitions are loaded again or the
    // workspace closes. False when one is refused: its message has been
    // shown and the row stays as typed, on its page.
    bool quitterLignes();
    // What a command's guard asks of the rows being typed before it starts
    // (see LignesEnCours): false when a row to be written is refused.
    bool avantCommande(const Commandes::Garde &garde);
    // The grids whose row being typed goes with a deletion of the rows
    // chosen in `grille` (those selected, else the current one): that grid
    // when its row typed is one of them; `details`, the grid of the current
    // row's details (its laps, its legs), when the current row is one of them.
    QList<grid::Grille> lignesTapeesChoisies(grid::Grille grille,
                                             std::optional<grid::Grille> details = std::nullopt) const;
    // The same for a deletion of the current row alone.
    QList<grid::Grille> ligneTapeeCourante(grid::Grille grille) const;
    // The unsaved edits of a parameter page (competition, event, race): how
    // the page tells it has some, saves them (false when refused, its
    // message shown) and drops them.
    struct PageModifiee {
        std::function<bool()> modifiee;
        std::function<bool()> enregistrer;
        std::function<void()> abandonner;
    };
    void setPageModifiee(competition::Page page, PageModifiee page_);
    // Before the page shown is left: its unsaved edits are asked about
    // ("Voulez-vous enregistrer vos modifications ?"): Yes saves them, No drops
    // them, Cancel stays. False when the page stays (Cancel, or a save
    // refused).
    bool quitterPage();
    // The shown page's unsaved edits dropped without a question (what they
    // belong to has gone).
    void abandonnerPage();
    // Closes the workspace: nothing open, management type none.
    void Unload();
    // Takes the competitions out of the workspace (they are being deleted
    // elsewhere); the first remaining node is selected, or no page is shown.
    void FermerCompetitions(const QList<qint32> &numbers);

    // The relay: raises an event, which its dispatcher handles at once (it may
    // raise others). Nothing happens while the workspace is closed.
    void raise(Evenement e, EvenementArgs args = {});
    void raise(Evenement e, competition::NodeCounter &counter, qint32 count);
    // The two dispatchers; a number without handler returns at once.
    void GestionMyEvent_Tvw(int number, EvenementArgs &args);
    void GestionMyEvent_SaisieDonnee(int number, EvenementArgs &args);
    // Sets the handler of an event number (in the dispatcher the event
    // belongs to), in place of the one it had.
    void setHandler(Evenement e, Handler handler);

    // tvwCompet.NodeClick: selects the node (its page shown) and keeps it as
    // the last node clicked.
    void NodeClick(const QString &key);
    QString lastClickedNode() const { return m_nodeSelected; }
    // What selecting a node of a type does after the current objects are set
    // (shows its page); a type without handler shows no page.
    void setNodeHandler(competition::NodeType type, NodeHandler handler);
    void addEtapeSelection(EtapeSelection etape, EtapeHandler handler);

    // The objects of the selected node: mMyEpreuve (event of the node, none
    // on competition-level nodes), mMyResultat (results of the race last
    // selected on a results node), mMyResultatEq (team results selected last).
    events::cEpreuve *epreuve() const;
    results::cResultat *resultat() const;
    teams::cResultatEq *resultatEq() const;
    // The selected race of the current event.
    races::cCourse *course() const;
    // The workspace window made active: the results grid shown takes this
    // workstation's real-time mode as it stands (the parameters may have
    // changed it meanwhile).
    void Activate();
    // The event of the nearest event node at or above the node, made the
    // current event of the current competition; none for a node of the
    // competition level (the current event is then left as it was).
    events::cEpreuve *GetEpreuveFromNode(const QString &key);

    Commandes &commandes() { return m_commandes; }
    // The data entry of the workspace's grids (their checks and fill-ins).
    SaisieDonnee &saisieDonnee() { return *m_saisieDonnee; }

    // fCompet.KeyDown: the kind of a key (its code, whether Ctrl alone is
    // held, the reader mode and whether the grid of its page has no row).
    static ApercuTouche KeyDown(int keyCode, bool ctrlSeul, int lecteurCbActivate, bool grilleLecteurVide = false);
    // The grid the barcode reader of a mode writes into: the results for 1,
    // the entry list for 2; none for 0.
    static std::optional<grid::Grille> grilleLecteur(int lecteurCbActivate);
    // The shortcuts of the selected node's page (GestionRaccourcis), set by
    // the workspace's window: true when the key acted there. A key no
    // shortcut uses goes on to the control that has the focus (copy and
    // paste in a text box).
    void setGestionRaccourcis(std::function<bool(int keyCode)> handler) { m_raccourcis = std::move(handler); }
    bool GestionRaccourcis(int keyCode);

    // The category lists with check boxes that offer "Sélectionner tout" and
    // "Déselectionner tout" (the race page's 7, the team results filter's
    // 14): the page of a list says what ticking all of it means, and notes
    // the list whose popup it opens.
    void setSelectionCategAut(int liste, std::function<void(bool selection)> selection);
    void popupCategAutDepuis(int liste) { m_listeCategAut = liste; }
    // SelectionAllCategAut: every item of the list whose popup was used
    // ticked or unticked; any other list does nothing.
    void SelectionAllCategAut(bool selection);

    // The adding and deleting commands.
    void AddCompetition(competition::TypeCompetition type);
    void AddEpreuve();
    void AddCourse();
    void DeleteCompetition();
    void DeleteEpreuve();
    void DeleteCourse();

Q_SIGNALS:
    void titreChanged(const QString &titre);
    // The workspace opened or closed (the main menus follow).
    void openChanged(bool open);
    // The open competitions are loaded (a new competition added), just before
    // the first one is selected: the objects that the workspace keeps for the
    // whole load (the athlete list, the entry panel, the result filters) are
    // made here.
    void competitionsChargees();
    // The entries page switched between the list and the form.
    void pageEngagementChanged();

private:
    void registerStandardHandlers();
    void registerStandardNodes();
    void registerStandardCommands();
    void selectNode(const QString &key);
    void runEtapes(EtapeSelection etape, const QString &key, const QString &previous);
    void counter(EvenementArgs &args, bool countItselfWhenNegative);
    void pageChanged(const QString &button);
    void newCollection();
    void ChargerArbreCompetitions(const QList<qint32> &tabCompet, quint8 typeNewCompet);
    void ChargerCompetitionsBdd(const QList<qint32> &tabCompet);
    void ChargerCoursesEpreuve(events::cEpreuve &epreuve);
    void selectFirstNode();
    bool confirmer(const QString &message);
    // Asks, deletes, then selects the tree's first node when there is one.
    void supprimer(const QString &message, const std::function<void()> &suppression);

    competition::WorkspaceState m_state;
    std::function<void(qint32)> m_majClubReel;
    std::unique_ptr<competition::cCompetitions> m_competitions;
    bool m_open = false;
    QString m_titre;
    std::map<int, Handler> m_tvw;
    std::map<int, Handler> m_saisie;
    std::map<competition::NodeType, NodeHandler> m_nodeHandlers;
    std::map<EtapeSelection, std::vector<EtapeHandler>> m_etapes;
    Commandes m_commandes;
    std::unique_ptr<SaisieDonnee> m_saisieDonnee;
    std::function<bool(int)> m_raccourcis;
    std::map<int, std::function<void(bool)>> m_selectionCategAut;
    std::map<competition::Page, PageModifiee> m_pagesModifiees;
    int m_listeCategAut = -1;
    // The current objects are kept by key, so that an object deleted since
    // is simply not found.
    QString m_epreuveKey;
    QString m_resultatKey;
    QString m_resultatEqKey;
    QString m_nodeSelected;
};

} // namespace qp::workspace
