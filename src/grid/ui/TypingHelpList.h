#pragma once

#include "grid/Grille.h"
#include "grid/HelpKind.h"
#include "reference/PickList.h"

#include <QListWidget>
#include <QMap>
#include <QPointer>

#include <functional>

namespace qp::grid
{
class TypingHelp;
}

namespace qp::grid::ui
{

class GridView;

// The typing-help list of a window's grids: one list box, shown just under
// the current cell of the grid it serves, filled by the page's source for
// the kind the grid asked for. Enter or a double click picks the line; Left,
// Right and Escape close the list, drop the pending changes of the grid's
// row (what the user typed in it) and give the focus back to the grid; Up on
// the first line goes back into the cell with what was typed, the caret
// after the text (or the whole text selected). A long list (athletes, licensees)
// is read a part at a time: the first screen at once, the next lines as the
// user scrolls down to them.
class TypingHelpList : public QListWidget
{
    Q_OBJECT

public:
    // The lines of a kind for the typed text (the text is empty for kinds
    // that are not filtered by it), from line `first` on: at most
    // kTypingHelpPage lines of a long list, every line of a short one (as
    // its part from 0, none after it).
    using Source = std::function<reference::PickList(HelpKind kind, const QString &typed, qsizetype first)>;

    // `parent` is the window area that holds the grids.
    TypingHelpList(TypingHelp &help, Source source, QWidget *parent);

    void addGrid(GridView *view);
    // Up on the first line selects the whole text of the cell it goes back
    // to (the record and podium windows), instead of putting the caret after
    // it.
    void setUpSelectsWholeText(bool whole) { m_upSelectsWholeText = whole; }
    // What the cell of a field takes of a picked line (the line's text when
    // not set): the owner's rule, applied before the grid sees the pick.
    using PickText = std::function<QString(const QString &field, const reference::PickItem &item)>;
    void setPickText(PickText pickText) { m_pickText = std::move(pickText); }
    // Hides the list; the grid it served keeps the focus it had.
    void hideList();
    // The grid the list serves, nullptr when hidden.
    GridView *servedGrid() const;
    // The item picked (the current line).
    reference::PickItem currentPick() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(Grille grid, HelpKind kind);
    // Reads the next part of a long list once the user nears its end.
    void readMore();
    void pick();
    void backToGrid(bool intoCell);

    TypingHelp &m_help;
    Source m_source;
    PickText m_pickText;
    QMap<Grille, QPointer<GridView>> m_grids;
    reference::PickList m_items;
    // The list being shown, while it may have more lines to read.
    HelpKind m_kind = HelpKind::None;
    QString m_typed;
    bool m_more = false;
    bool m_upSelectsWholeText = false;
};

} // namespace qp::grid::ui
