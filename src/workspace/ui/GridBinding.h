#pragma once

#include "grid/Grille.h"

#include <QModelIndex>
#include <QObject>
#include <utility>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace qp::competition
{
class DataControls;
class Pages;
enum class Page : int;
} // namespace qp::competition
namespace qp::reference
{
struct PickItem;
}
namespace qp::grid::ui
{
class GridView;
class TypingHelpList;
} // namespace qp::grid::ui

namespace qp::workspace
{

class Workspace;

// The typing-help list of a page's grid, filled from the current
// competition's lists (its teams, its categories, the athletes, the
// licensees...).
// The layout of a page's controls, inside a scrolled area: a page never
// makes the window's page area larger than the window.
QVBoxLayout *pageLayout(QWidget &page);
// Brings a page laid out by pageLayout() back to its top: a page shown
// again must not open where the last one was scrolled to.
void pageAuDebut(QWidget &page);
// The same, its controls in a frame with that caption.
QVBoxLayout *pageFrame(QWidget &page, const QString &caption);
// A part of a page that scrolls up and down only, above a grid: as wide as
// its controls need, as high as they ask when the page has the room, and
// shorter, scrolling, when it has not, so that the grid keeps its rows.
QScrollArea *defilementVertical(QWidget *contenu);
// A grid that never shrinks below `lignes` rows in view under its header.
void garderLignes(grid::ui::GridView &grille, int lignes);

grid::ui::TypingHelpList *typingHelpList(Workspace &workspace, grid::ui::GridView &view, QWidget *parent);
// A team picked in the teams' typing-help list reads "name index": its name
// and its index (empty for a team without one).
std::pair<QString, QString> equipeChoisie(const reference::PickItem &item);
// A challenge picked in the typing-help list on a row of a team goes into
// the cell and the data entry writes the row at once (the team's other rows
// then show it); on a row without team nothing changes. `choix` is raised
// meanwhile, so that the page does not hand the cell's end of edit on too.
// False for a pick on another column.
bool choisirChallenge(Workspace &workspace, grid::ui::GridView &view, const reference::PickItem &item, bool &choix);
// A header click on an entries grid sorts the event's entries (its sort is
// kept for the next showing of either entries page).
void keepEntriesSort(Workspace &workspace, grid::ui::GridView &view);
// The count label of a page (lblNbEnreg), showing the page's count text.
QLabel *countLabel(competition::Pages &pages, competition::Page page, QWidget *parent);
// The box a barcode read lands in while the page's grid has no row
// (txtGetLectureLCB): without frame, its text and background the colour of
// the buttons, so that it does not show on the page.
QLineEdit *boiteLecteurCachee(QWidget *parent);

// Ties a page's grid view to the workspace's data control of its grid: the
// view shows the model its owner binds, moves where the owner asks, reports
// where the user is, and leaves its row (cell check, row check, write) when
// the owner needs it left.
class GridBinding : public QObject
{
    Q_OBJECT
public:
    GridBinding(competition::DataControls &donnees, grid::ui::GridView &view, grid::Grille grille);

private:
    void bound(grid::Grille grille);
    // The cell just made current: a nationality still "?" becomes "Fra".
    void nationaliteInconnue(const QModelIndex &current);

    competition::DataControls &m_donnees;
    grid::ui::GridView &m_view;
    grid::Grille m_grille;
};

} // namespace qp::workspace
