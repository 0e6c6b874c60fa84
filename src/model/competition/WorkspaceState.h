#pragma once

#include "grid/Declaration.h"
#include "grid/TypingHelp.h"
#include "model/competition/DataControls.h"
#include "model/competition/NodeTree.h"
#include "model/competition/Pages.h"
#include "model/competition/TypeGestion.h"
#include "reference/SeasonCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace qp
{
class Clock;
class Database;
class Interaction;
} // namespace qp

namespace qp::competition
{

// Competition types of tTypeCompetition.
enum class TypeCompetition : quint8 { Cross = 1, Ekiden = 2, HorsStade = 3 };

// One default race of a new Ekiden event: its label and its distance in metres.
struct EkidenLeg {
    QString libelle;
    qint32 distance = 0;
};

// What the domain objects use of the application: the working database, the
// user-interaction port, the clock and the default Ekiden legs of the settings
// (read when a new Ekiden event is created, so that a change applies at once).
struct ModelServices {
    Database *db = nullptr;
    Interaction *ui = nullptr;
    const Clock *clock = nullptr;
    std::function<QList<EkidenLeg>()> ekidenLegs;
    // The season calendar of the settings (the age categories' change date);
    // the standard one when not given.
    std::function<reference::SeasonCalendar()> calendrierSaison;
    // The workstation's name, as the multi-station ranges store and compare
    // it (empty: no name, no range can be held).
    std::function<QString()> nomPoste;
    // Whether real times are typed on the results (the setting Mode_Temps_Reel);
    // off when not given.
    std::function<bool()> modeTempsReel;
};

// The workspace's own steps of a cell edit and of a row write, which every
// workspace grid runs (its owner's declaration hands them the grid):
// the cell check that can refuse a typed value, and the row check that can
// refuse the leaving of an edited row. The workspace implements them.
class GridSteps
{
public:
    virtual ~GridSteps() = default;
    virtual grid::CellVerdict cellCheck(grid::Grille grille, grid::RowEdit &row, grid::CellEdit &cell) = 0;
    virtual grid::RowVerdict rowCheck(grid::Grille grille, grid::RowEdit &row) = 0;
};

// The public state of the competition workspace, which the domain objects of
// the open competitions read and write (the original's public variables of
// fCompet), without any widget: the management type, the page area, the tree,
// the flags that pages and grids share. The workspace owns it and hands it to
// the collection of open competitions, through which every object reaches it.
class WorkspaceState
{
public:
    explicit WorkspaceState(ModelServices services);
    WorkspaceState(const WorkspaceState &) = delete;
    WorkspaceState &operator=(const WorkspaceState &) = delete;

    Database &db() const { return *m_services.db; }
    Interaction &ui() const { return *m_services.ui; }
    QDate today() const;
    QList<EkidenLeg> ekidenLegs() const;
    reference::SeasonCalendar calendrierSaison() const;
    // GetNomPoste: this workstation's name ("" when unknown).
    QString nomPoste() const;
    bool modeTempsReel() const;

    NodeTree &tree() { return m_tree; }
    Pages &pages() { return m_pages; }
    // The grids' data controls (datDonnee) and the typing-help state of the
    // window's grids (its pause timer runs while a page with grids is shown).
    DataControls &donnees() { return m_donnees; }
    const DataControls &donnees() const { return m_donnees; }
    grid::TypingHelp &typingHelp() { return m_typingHelp; }
    // The workspace's steps of the grid edits; none while no workspace runs
    // them (every value and row is then accepted as the declaration allows).
    GridSteps *gridSteps = nullptr;
    // The declaration's checks of that grid, through the steps.
    void attachSteps(grid::Declaration &declaration, grid::Grille grille);

    // Management type of the open competitions: none while the workspace is
    // closed; the collections choose their variant classes by it.
    TypeGestion typeGestion = TypeGestion::Aucune;
    bool isEkiden() const { return typeGestion == TypeGestion::Ekiden; }
    bool isIndividuel() const { return typeGestion == TypeGestion::Individuel; }

    // True while a domain object fills a page: its change events then leave
    // the page's save button hidden.
    bool lectureProp = false;
    // True during bulk changes, so that a grid's row change does not refresh
    // the detail panels row by row.
    bool notAffichDonne = false;
    // Puts the values kept from the previous entry (league, department, sex,
    // category) into the entry form's panel and its cursor on `focus`; set by
    // the workspace, which owns the panel.
    std::function<void(const QVariantMap &values, const QString &focus)> memoriserFiche;
    // ModifWhenHc: renumbers the places of the current event's races after an
    // entry's hors-concours flag changed in that grid.
    std::function<void(grid::Grille grille)> modifWhenHc;
    // The bib-assignment choice of the athlete search, kept between openings.
    bool affectDossardAfterRecherche = false;
    // Barcode reader mode: 0 off, 1 results grid (bib), 2 entry list (licence).
    int lecteurCbActivate = 0;

    // The workspace's load of the open competitions (number list), which the
    // collection's refresh calls; it replaces the collection.
    std::function<void(const QList<qint32> &)> chargerCompetition;

private:
    ModelServices m_services;
    NodeTree m_tree;
    Pages m_pages;
    DataControls m_donnees;
    grid::TypingHelp m_typingHelp;
};

// Sets `lectureProp` for the life of the scope (a page being filled), and puts
// the previous value back.
class LectureProp
{
public:
    explicit LectureProp(WorkspaceState &state) : m_state(state), m_previous(state.lectureProp)
    {
        state.lectureProp = true;
    }
    ~LectureProp() { m_state.lectureProp = m_previous; }
    LectureProp(const LectureProp &) = delete;
    LectureProp &operator=(const LectureProp &) = delete;

private:
    WorkspaceState &m_state;
    bool m_previous;
};

} // namespace qp::competition
