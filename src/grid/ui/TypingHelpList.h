#pragma once

#include "grid/Grille.h"
#include "grid/HelpKind.h"
#include "reference/PickList.h"

#include <QListView>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

namespace qp::grid
{
class TypingHelp;
}

namespace qp::grid::ui
{

class GridView;
class RestOfDoubleClick;
class TypingHelpLines;

// The typing-help list of a window's grids: one list box, shown just under
// the current cell of the grid it serves, filled by the page's source for
// the kind the grid asked for. Enter or a click picks the line; Left,
// Right and Escape close the list, drop the pending changes of the grid's
// row (what the user typed in it) and give the focus back to the grid; Up on
// the first line goes back into the cell with what was typed, the caret
// after the text (or the whole text selected). A long list (athletes,
// licensees) is read whole, its lines shown from the source's own list: the
// list holds no copy of them.
class TypingHelpList : public QListView
{
    Q_OBJECT

public:
    // The lines of a kind for the typed text (the text is empty for kinds
    // that are not filtered by it).
    using Source = std::function<reference::PickList(HelpKind kind, const QString &typed)>;

    // `parent` is the window area that holds the grids.
    TypingHelpList(TypingHelp &help, Source source, QWidget *parent);
    ~TypingHelpList() override;

    void addGrid(GridView *view);
    // Up on the first line selects the whole text of the cell it goes back
    // to (the record and podium windows), instead of putting the caret after
    // it.
    void setUpSelectsWholeText(bool whole) { m_upSelectsWholeText = whole; }
    // Once it has the focus, the shown list keeps it until a line is picked
    // or the list is left by its keys (the qualifiables window): Tab or a
    // click elsewhere in the window gives it back to the list.
    void setKeepsFocus(bool keeps) { m_keepsFocus = keeps; }
    // The list shows its lines whole (the label formats window, whose grid
    // fills it): as wide as its longest line, and above the cell when they
    // do not all show under it and more of them show above.
    void setShowsWholeLines(bool whole) { m_showsWholeLines = whole; }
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

    // The lines shown, as a list box gives them.
    int count() const;
    QString itemText(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The lines whose text matches (Qt::MatchExactly, Qt::MatchStartsWith).
    QList<int> rowsMatching(const QString &text, Qt::MatchFlags flags = Qt::MatchExactly) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void open(Grille grid, HelpKind kind);
    void pick();
    void backToGrid(bool intoCell);
    void leftElsewhere();

    TypingHelp &m_help;
    Source m_source;
    PickText m_pickText;
    QMap<Grille, QPointer<GridView>> m_grids;
    TypingHelpLines *m_lines = nullptr;
    // The second click of a double click whose first click picked a line:
    // the list is gone, it would land on what the list covered.
    std::unique_ptr<RestOfDoubleClick> m_restOfDoubleClick;
    // A fill under way: the window's events go through while it reads, and
    // nothing else may change the list meanwhile.
    bool m_filling = false;
    bool m_upSelectsWholeText = false;
    bool m_keepsFocus = false;
    bool m_showsWholeLines = false;
};

} // namespace qp::grid::ui
