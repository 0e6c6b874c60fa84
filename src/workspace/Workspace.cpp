/*
 * Carries the workspace from a user's click to the page shown. A click raises a numbered event;
 * the relay hands it to one of two handler tables, and the selection handler writes pending edits,
 * makes the node's competition and event current, then runs the handler of the node's type. That
 * handler displays the page and often raises a second event to refresh a count. Current objects
 * are held as tree keys and looked up on each call, so the keys must be set before the handlers
 * that read them run. Subsystems add their work by registering handlers and selection steps.
 */
#include "workspace/Workspace.h"

#include "core/ErrorHandler.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "model/teams/cEquipe.h"
#include "model/teams/cResultatEq.h"
#include "platform/Interaction.h"
#include "workspace/SaisieDonnee.h"

namespace qp::workspace
{

using competition::NodeType;

// m_commandes is built from m_state.ui(), so m_state must stay declared before it in the class:
// members are initialised in declaration order. SaisieDonnee comes last because it receives this
// workspace, by then with its standard handlers in place; a handler set afterwards for the same
// event replaces the standard one.
Workspace::Workspace(competition::ModelServices services, std::function<void(qint32)> majClubReel)
    : m_state(std::move(services)), m_majClubReel(std::move(majClubReel)), m_commandes(m_state.ui())
{
    // Type 0 asks for no new competition: the listed numbers are loaded.
    m_state.chargerCompetition = [this](const QList<qint32> &numbers) { ChargerCompetition(numbers, 0); };
    // A command started from a button, a popup or a shortcut reads the base
    // as the grids show it: the row being typed is written first (it was
    // dropped by the commands that read the list again, or left half
    // written), and a refused row keeps the command from running; unless
    // the command touches no row, or deletes the one typed.
    m_commandes.setAvant([this](const Commandes::Garde &garde) { return avantCommande(garde); });
    registerStandardHandlers();
    registerStandardNodes();
    registerStandardCommands();
    m_saisieDonnee = std::make_unique<SaisieDonnee>(*this);
}

// Defaulted here rather than in the header because the unique_ptr members need the complete types
// of what they delete, and the header only declares those classes.
Workspace::~Workspace() = default;

competition::cCompetition *Workspace::competition() const
{
    return m_competitions ? m_competitions->CompetSelected() : nullptr;
}

// ---------------------------------------------------------------------------
// The relay and the dispatchers.

void Workspace::raise(Evenement e, EvenementArgs args)
{
    if (!m_open)
        return;
    // The handler works on the relay's own copy of the arguments: what it changes in them does not
    // come back to the code that raised the event, unless it goes through a pointer such as the
    // counter.
    const int number = static_cast<int>(e);
    if (isSaisie(e))
        GestionMyEvent_SaisieDonnee(number, args);
    else
        GestionMyEvent_Tvw(number, args);
}

void Workspace::raise(Evenement e, competition::NodeCounter &counter, qint32 count)
{
    EvenementArgs args;
    args.counter = &counter;
    args.count = count;
    raise(e, args);
}

// Nothing is caught here: an Error from a handler goes back through raise to whoever raised the
// event. A count event raised by a node handler thus fails inside selectNode, which reports it.
void Workspace::GestionMyEvent_Tvw(int number, EvenementArgs &args)
{
    const auto it = m_tvw.find(number);
    if (it != m_tvw.end())
        it->second(args);
}

void Workspace::GestionMyEvent_SaisieDonnee(int number, EvenementArgs &args)
{
    const auto it = m_saisie.find(number);
    if (it == m_saisie.end())
        return;
    // The data-entry handlers trap everything and report it once.
    try {
        // An Error ends here once told, so the code that raised the event carries on and cannot
        // tell from raise that the entry failed.
        it->second(args);
    } catch (const Error &e) {
        TraiteErreur(ui(), e);
    }
}

// The table is chosen by the same isSaisie test as in raise; the two must agree, or a handler
// would be stored where its event is not looked up.
void Workspace::setHandler(Evenement e, Handler handler)
{
    (isSaisie(e) ? m_saisie : m_tvw)[static_cast<int>(e)] = std::move(handler);
}

void Workspace::setNodeHandler(NodeType type, NodeHandler handler)
{
    m_nodeHandlers[type] = std::move(handler);
}

// Steps add up, unlike the event and node handlers, which replace one another; those of one moment
// run in the order they were added.
void Workspace::addEtapeSelection(EtapeSelection etape, EtapeHandler handler)
{
    m_etapes[etape].push_back(std::move(handler));
}

void Workspace::runEtapes(EtapeSelection etape, const QString &key, const QString &previous)
{
    const auto it = m_etapes.find(etape);
    if (it == m_etapes.end())
        return;
    // The list is walked in place, so a step must not add another step for the same moment while
    // it runs: the vector could move. An Error from one step skips those after it.
    for (const EtapeHandler &h : it->second)
        h(key, previous);
}

void Workspace::counter(EvenementArgs &args, bool countItselfWhenNegative)
{
    if (!args.counter)
        return;
    // With the flag, a count of -1 is replaced by what countItself returns; without it, -1 would
    // be set as it stands. A count of 0 or more is used as given in both cases.
    const qint32 n = countItselfWhenNegative && args.count < 0 ? args.counter->countItself() : args.count;
    args.counter->setCount(n);
}

// While lectureProp is set, changes to the fields do not bring up the save button.
void Workspace::pageChanged(const QString &button)
{
    if (!m_state.lectureProp)
        m_state.pages().setButtonVisible(button, true);
}

void Workspace::registerStandardHandlers()
{
    setHandler(Evenement::SelectNode, [this](EvenementArgs &a) { selectNode(a.node); });
    setHandler(Evenement::ProprCompetChanged, [this](EvenementArgs &) { pageChanged("cmdActionCompet(0)"); });
    setHandler(Evenement::ProprEpreuveChanged, [this](EvenementArgs &) { pageChanged("cmdActionEpreuve(0)"); });
    setHandler(Evenement::ProprInfoAthleteChanged, [this](EvenementArgs &) { pageChanged("cmdActionInfoAthlete(1)"); });
    setHandler(Evenement::ProprInfoAthleteEngagementChanged,
               [this](EvenementArgs &) { pageChanged("cmdActionInfoAthleteEngagement(1)"); });
    setHandler(Evenement::ProprCritereFiltreClassementEquipeChanged,
               [this](EvenementArgs &) { pageChanged("cmdActionCritereFiltreClassementEq(0)"); });
    setHandler(Evenement::ProprCourseChanged, [this](EvenementArgs &a) {
        if (m_state.lectureProp)
            return;
        pageChanged("cmdActionCourse(0)");
        // Only the lowest bit of the action matters here: 1 or 3 asks for the race's criteria
        // again, 0 or 2 just shows the button.
        if (a.action & 1)
            raise(Evenement::GetParamCritereCourse);
    });
    // The entry count is taken as raised; the others count themselves when
    // the count is negative.
    setHandler(Evenement::EngagementCountChanged, [this](EvenementArgs &a) { counter(a, false); });
    for (Evenement e : {Evenement::EquipeCountChanged, Evenement::ResultatIndCountChanged,
                        Evenement::AthleteCountChanged, Evenement::ResultatEqCountChanged})
        setHandler(e, [this](EvenementArgs &a) { counter(a, true); });
    setHandler(Evenement::ModeSaisieChanged, [this](EvenementArgs &a) {
        events::cEpreuve *e = epreuve();
        // The entries are read again for the other page: the row being typed
        // is written first (it was dropped), a refused one keeps the page.
        if (!e || !m_competitions || !quitterLignes())
            return;
        // The page is set before the entries are displayed, and the signal goes out last, so
        // listeners find the new page already filled.
        m_competitions->setPageEngagement(a.pageEngagement);
        e->AfficheEngagement(a.noEngagement);
        Q_EMIT pageEngagementChanged();
    });
}

// ---------------------------------------------------------------------------
// Node selection.

events::cEpreuve *Workspace::epreuve() const
{
    // The competition is taken from the event's own key, not from the selected one. The pointer is
    // good for immediate use; ask again after anything that may reload or delete events.
    if (!m_competitions || m_epreuveKey.isEmpty())
        return nullptr;
    competition::cCompetition *c = m_competitions->find(competition::competitionKeyOf(m_epreuveKey));
    return c ? c->epreuves().find(m_epreuveKey) : nullptr;
}

namespace
{
// Goes down from competition to event to race, each key derived from the race's; a level that is
// no longer there gives null instead of an error.
races::cCourse *findCourse(competition::cCompetitions *competitions, const QString &raceKey)
{
    if (!competitions || raceKey.isEmpty())
        return nullptr;
    competition::cCompetition *c = competitions->find(competition::competitionKeyOf(raceKey));
    if (!c)
        return nullptr;
    events::cEpreuve *e = c->epreuves().find(competition::parentObjectKey(raceKey, NodeType::Event));
    return e ? e->courses().find(raceKey) : nullptr;
}
} // namespace

// The key kept is that of the results node, so it is first turned into the key of its race.
results::cResultat *Workspace::resultat() const
{
    races::cCourse *c = findCourse(m_competitions.get(), competition::nodeKey(m_resultatKey, NodeType::Race));
    return c ? &c->resultat() : nullptr;
}

void Workspace::Activate()
{
    if (results::cResultat *r = resultat(); r && r->saisie())
        r->saisie()->setModeTempsReel(m_state.modeTempsReel());
}

teams::cResultatEq *Workspace::resultatEq() const
{
    // The team results of an Ekiden event (its "_4" node) come with the relays.
    if (!competition::isNodeType(m_resultatEqKey, NodeType::RaceTeamResults))
        return nullptr;
    races::cCourse *c = findCourse(m_competitions.get(), competition::nodeKey(m_resultatEqKey, NodeType::Race));
    return c ? &c->resultatEq() : nullptr;
}

races::cCourse *Workspace::course() const
{
    events::cEpreuve *e = epreuve();
    return e ? e->courses().CourseSelected() : nullptr;
}

// m_nodeSelected is updated only after the event has been handled: during the selection it still
// names the former node, which selectNode passes to the steps as `previous`.
void Workspace::NodeClick(const QString &key)
{
    EvenementArgs args;
    args.node = key;
    raise(Evenement::SelectNode, args);
    // A selection refused (a row that could not be written) leaves the
    // former node the last one clicked.
    if (m_state.tree().selected() == key)
        m_nodeSelected = key;
}

bool Workspace::quitterLignes()
{
    return m_state.donnees().leaveAllRows();
}

bool Workspace::avantCommande(const Commandes::Garde &garde)
{
    switch (garde.lignes) {
    case LignesEnCours::Laissees:
        return true;
    case LignesEnCours::Supprimees:
        // The grids are asked for as the command starts, so they reflect the rows typed and chosen
        // at that moment; a guard without that function passes an empty list.
        return m_state.donnees().leaveAllRows(garde.lignesSupprimees ? garde.lignesSupprimees()
                                                                     : QList<grid::Grille>());
    case LignesEnCours::Ecrites:
        break;
    }
    return quitterLignes();
}

QList<grid::Grille> Workspace::lignesTapeesChoisies(grid::Grille grille, std::optional<grid::Grille> details) const
{
    const competition::DataControls &donnees = m_state.donnees();
    QList<int> choisies = donnees.selectedRows(grille);
    // With no selection the current row stands for it: current row 4 and typed row 4 put the grid
    // in the result. With rows 2 and 3 selected and row 5 being typed, the grid stays out.
    if (choisies.isEmpty())
        choisies = {donnees.currentRow(grille)};
    QList<grid::Grille> supprimees;
    if (const int tapee = donnees.typedRow(grille); tapee >= 0 && choisies.contains(tapee))
        supprimees << grille;
    // The details shown belong to the current row, so their typed row goes only if that current
    // row is among those chosen, whatever other rows are selected.
    if (details && donnees.typedRow(*details) >= 0 && choisies.contains(donnees.currentRow(grille)))
        supprimees << *details;
    return supprimees;
}

QList<grid::Grille> Workspace::ligneTapeeCourante(grid::Grille grille) const
{
    const competition::DataControls &donnees = m_state.donnees();
    // A typed row 3 counts only while row 3 is current; if the current row is 5 the result is
    // empty and the typed row is not part of the deletion.
    if (const int tapee = donnees.typedRow(grille); tapee >= 0 && tapee == donnees.currentRow(grille))
        return {grille};
    return {};
}

void Workspace::setPageModifiee(competition::Page page, PageModifiee page_)
{
    m_pagesModifiees[page] = std::move(page_);
}

void Workspace::abandonnerPage()
{
    const std::optional<competition::Page> visible = m_state.pages().visible();
    const auto it = visible ? m_pagesModifiees.find(*visible) : m_pagesModifiees.end();
    if (it != m_pagesModifiees.end() && it->second.abandonner)
        it->second.abandonner();
}

bool Workspace::quitterPage()
{
    const std::optional<competition::Page> visible = m_state.pages().visible();
    if (!visible)
        return true;
    const auto it = m_pagesModifiees.find(*visible);
    // A page that registered nothing, or no `modifiee`, is left without a question. One that gives
    // `modifiee` must give the other two functions as well, since the answers below call them
    // directly.
    if (it == m_pagesModifiees.end() || !it->second.modifiee || !it->second.modifiee())
        return true;
    // Asked with nothing being written; the save runs after the answer.
    switch (ui().message(QStringLiteral("Voulez-vous enregistrer vos modifications ?"), Buttons::YesNoCancel,
                         Icon::Question)) {
    case Answer::Yes:
        // A refused save returns false and so keeps the page, as Cancel does.
        return it->second.enregistrer();
    case Answer::No:
        it->second.abandonner();
        return true;
    default:
        return false;
    }
}

// The order matters: pending edits, competition, event, tree, then the node's handler, which
// relies on all of them. A refusal at the first stage returns before any of the current objects
// has changed.
void Workspace::selectNode(const QString &key)
{
    Interaction &port = ui();
    competition::NodeTree &tree = m_state.tree();
    // A node that has gone (deleted since it was asked for) selects nothing.
    if (!tree.contains(key) || !m_competitions)
        return;
    // What was typed on the page being left is written first; a row that is
    // refused keeps its page, its message shown.
    if (!quitterLignes() || !quitterPage())
        return;
    port.setPointer(Pointer::Busy);
    m_state.pages().InitFramePropriete();
    const QString racine = tree.rootOf(key);
    const QString previous = m_nodeSelected;
    // An Error in these first steps is dropped and the selection goes on; one in the later steps
    // ends it.
    try {
        runEtapes(EtapeSelection::AvantSelection, key, previous);
    } catch (const Error &) {
    }
    try {
        competition::cCompetition *courante = m_competitions->CompetSelected();
        // Set again only when the root differs, so moving between nodes of one competition does
        // not choose it anew.
        if (!courante || courante->key() != racine)
            m_competitions->setCompetSelected(&m_competitions->Item(racine));
        runEtapes(EtapeSelection::CompetitionChoisie, key, previous);

        events::cEpreuve *e = GetEpreuveFromNode(key);
        // Set before the node handlers, which call epreuve(). On a competition-level node the key
        // is emptied, so epreuve() gives null although the competition keeps its selected event.
        m_epreuveKey = e ? e->key : QString();
        tree.select(key);
        runEtapes(EtapeSelection::NoeudQuitte, key, previous);
        // A key without a type, or a type without a handler, displays nothing here, yet the final
        // steps still run.
        if (const auto type = competition::nodeType(key)) {
            const auto handler = m_nodeHandlers.find(*type);
            if (handler != m_nodeHandlers.end())
                handler->second(key);
        }
        runEtapes(EtapeSelection::Fin, key, previous);
    } catch (const Error &e) {
        // The pointer is put back before the message, so the user does not answer it under a busy
        // pointer. The tree may already stand on the new node, since it is selected before the
        // handlers run.
        port.setPointer(Pointer::Default);
        TraiteErreur(port, e);
        return;
    }
    port.setPointer(Pointer::Default);
}

events::cEpreuve *Workspace::GetEpreuveFromNode(const QString &key)
{
    competition::cCompetition *c = competition();
    if (!c)
        return nullptr;
    const competition::NodeTree &tree = m_state.tree();
    // Climbs from the node itself: a results node goes to its race, then to the event, and stops
    // there. The walk also ends at an empty parent key or one the tree does not hold.
    for (QString k = key; !k.isEmpty() && tree.contains(k); k = tree.parentKey(k)) {
        if (competition::isNodeType(k, NodeType::Event)) {
            events::cEpreuve &e = c->epreuves().Item(k);
            c->epreuves().setEpreuveSelected(&e);
            return &e;
        }
    }
    return nullptr;
}

// The tests run in order, so the start character (220) is judged by the reader first. With the
// reader on and rows in its grid it falls through: a shortcut with Ctrl alone, as 220 is above 65,
// otherwise an ordinary key. Code 70 is a shortcut only with Ctrl, 112 with or without it.
ApercuTouche Workspace::KeyDown(int keyCode, bool ctrlSeul, int lecteurCbActivate, bool grilleLecteurVide)
{
    if (keyCode == kToucheEtoileLecteur && lecteurCbActivate == 0)
        return ApercuTouche::Avalee;
    if (keyCode == kToucheEtoileLecteur && grilleLecteurVide)
        return ApercuTouche::VersLecteur;
    if ((ctrlSeul && keyCode >= 65) || (keyCode >= kToucheF1 && keyCode <= kToucheF16))
        return ApercuTouche::Raccourci;
    return ApercuTouche::Normale;
}

std::optional<grid::Grille> Workspace::grilleLecteur(int lecteurCbActivate)
{
    switch (lecteurCbActivate) {
    case 1:
        return grid::Grille::Resultats;
    case 2:
        return grid::Grille::EngagementListe;
    default:
        return std::nullopt;
    }
}

bool Workspace::GestionRaccourcis(int keyCode)
{
    // Until the window has set its handler, no key is taken as a shortcut.
    return m_raccourcis && m_raccourcis(keyCode);
}

// These handlers use competition() and epreuve() without testing for null: they count on
// selectNode having set both for the node, and must not be run ahead of it.
void Workspace::registerStandardNodes()
{
    competition::Pages &pages = m_state.pages();
    setNodeHandler(NodeType::Competition, [this](const QString &) { competition()->AfficheParam(); });
    setNodeHandler(NodeType::Teams, [this, &pages](const QString &) {
        teams::cEquipe &equipe = competition()->equipe();
        equipe.Affiche();
        // The -1 makes the count handler ask the team object for its own number, after the
        // display.
        raise(Evenement::EquipeCountChanged, equipe, -1);
        pages.setAideSaisie(true);
    });
    setNodeHandler(NodeType::Athletes, [this](const QString &) {
        athletes::cInfoAthlete &athletes = competition()->infoAthlete();
        athletes.Affiche();
        raise(Evenement::AthleteCountChanged, athletes, -1);
    });
    setNodeHandler(NodeType::Event, [this, &pages](const QString &) {
        epreuve()->AfficheParam();
        if (competition()->UtilisationReseau())
            pages.setRefreshReseau(true);
    });
    setNodeHandler(NodeType::Entries, [this, &pages](const QString &) {
        events::cEpreuve *e = epreuve();
        e->AfficheEngagement(0);
        // The typing help runs on the entries page, whose display stopped it.
        pages.setAideSaisie(true);
        // The number is given outright because the handler of this event does not count for
        // itself.
        raise(Evenement::EngagementCountChanged, *e, e->NbEngagementsListe());
    });
    setNodeHandler(NodeType::EkidenTeamResults, [this, &pages](const QString &key) {
        m_resultatEqKey = key;
        pages.show(competition::Page::EkidenTeamResults);
    });
    setNodeHandler(NodeType::Race, [this, &pages](const QString &key) {
        pages.setAideSaisie(true);
        races::cCourses &courses = epreuve()->courses();
        races::cCourse &c = courses.Item(key);
        // Selected before the page is displayed, so that course() already gives this race while it
        // is filled.
        courses.setCourseSelected(&c);
        c.AfficheParam();
    });
    setNodeHandler(NodeType::IndividualResults, [this](const QString &key) {
        events::cEpreuve *e = epreuve();
        races::cCourses &courses = e->courses();
        races::cCourse &c = courses.Item(m_state.tree().parentKey(key));
        courses.setCourseSelected(&c);
        // Both keys are set before the display, so resultat() finds this race during it. An Ekiden
        // keeps its team results under the event, hence the event's key there instead of the
        // race's.
        m_resultatKey = key;
        m_resultatEqKey = m_state.isEkiden() ? e->KeyResultatEkiden() : c.resultatEq().key;
        c.resultat().Affiche();
        raise(Evenement::ResultatIndCountChanged, c.resultat(), -1);
    });
    setNodeHandler(NodeType::RaceTeamResults, [this](const QString &key) {
        races::cCourses &courses = epreuve()->courses();
        races::cCourse &c = courses.Item(m_state.tree().parentKey(key));
        courses.setCourseSelected(&c);
        // Only the team results key moves; m_resultatKey stays, so resultat() still gives the race
        // last opened on its individual results.
        m_resultatEqKey = key;
        c.resultatEq().Affiche();
        raise(Evenement::ResultatEqCountChanged, c.resultatEq(), -1);
    });
}

} // namespace qp::workspace
