#pragma once

#include "grid/GridModel.h"
#include "grid/Grille.h"
#include "grid/HelpKind.h"
#include "platform/Interaction.h"
#include "reference/PickList.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;
class QLineEdit;
class QMenu;

namespace qp::grid
{
class TypingHelp;
}

namespace qp::grid::ui
{

class GridDelegate;
class KeyHold;
class TypingHelpList;

// The property of a control outside the grids whose click leaves the cell
// being typed in edit, its text unsent (a button that deletes the row typed,
// which takes what was typed along): the focus comes back to the cell.
inline constexpr char kLaisseLaCellule[] = "laisseLaCellule";

// The window end of a grid: a table view over a GridModel that lays the
// columns out as declared, leaves a row only when its cell check and row
// check accept it (a refused row keeps the focus, on the column at fault),
// shows the checks' messages through the interaction port, sorts on a header
// click (descending while Shift is held), and runs the keys every grid
// shares. A page adds its own keys, context menu and pick handling through
// the hooks.
class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(Interaction &ui, QWidget *parent = nullptr);
    ~GridView() override;

    // Shows the model and lays its columns out (captions, widths, visible).
    void setGridModel(GridModel *model);
    GridModel *gridModel() const { return m_model; }
    void applyColumns();
    // The port the grid tells its user through.
    Interaction &ui() const { return m_ui; }

    // Which grid of its window this is (the typing help and the pages tell
    // the grids apart by it).
    void setGrille(Grille grille) { m_grille = grille; }
    Grille grille() const { return m_grille; }

    // The keys every grid shares that a window's grid may go without: the
    // label format editor handles none but its typing-help list's.
    struct SharedKeys {
        bool deleteClears = true; // Delete clears the cell (deleteClearsCell)
        bool f3OpensList = true;  // F3 opens the typing-help list of the column
    };
    void setSharedKeys(SharedKeys keys) { m_sharedKeys = keys; }

    // A locked grid takes no edit, and its cell buttons do nothing.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    void setTypingHelp(TypingHelp *help, TypingHelpList *list);
    TypingHelp *typingHelp() const { return m_help; }
    bool isHelpList(const QWidget *w) const;
    bool isHelpShown() const;

    // --- Hooks of the page that owns the grid --------------------------------
    // Asked first for every key pressed in the grid or in its cell editor;
    // true when the page took the key.
    using KeyHandler = std::function<bool(GridView &, QKeyEvent &)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // The context menu of a right click; nullptr shows none. A right click
    // moves neither the current row nor the selection: the menu's commands
    // act on them as they are. It is asked for when the grid has selected
    // rows (the workspace's grids), or a current row (the windows whose
    // commands select the current row when none is).
    enum class MenuWhen { RowsSelected, CurrentRow };
    using MenuProvider = std::function<QMenu *(GridView &)>;
    void setMenuProvider(MenuProvider provider, MenuWhen when = MenuWhen::RowsSelected)
    {
        m_menuProvider = std::move(provider);
        m_menuWhen = when;
    }
    // Applies an item picked in the typing-help list; true when done. Without
    // a handler (or when it declines), the item's text goes into the cell.
    using PickHandler = std::function<bool(GridView &, const reference::PickItem &)>;
    void setPickHandler(PickHandler handler) { m_pickHandler = std::move(handler); }
    // A grid showing what hangs on this grid's current row (the legs of a
    // team entry): its row is left first whenever this grid's row is, so
    // that moving here never drops what was typed there. False refuses.
    using RowLeaver = std::function<bool()>;
    void setDependentRowLeaver(RowLeaver leaver) { m_dependentRowLeaver = std::move(leaver); }
    // After a header sort the row that was current is current again; with
    // false the first row is (a grid whose owner re-reads it without a key).
    void setSortKeepsRow(bool keep) { m_sortKeepsRow = keep; }

    // --- The current cell -------------------------------------------------
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    QString currentField() const;
    // Makes a cell current without leaving-row checks (the checks have run).
    void setCurrentCell(int row, int column);
    // Rows with a selected cell, ascending.
    QList<int> selectedRowNumbers() const;

    bool isEditing() const;
    QLineEdit *cellEditor() const;
    // What the current cell shows to the user: the editor's text while it
    // is edited, else the cell's value.
    QString currentText() const;
    // Opens the current cell's editor with the caret after its text.
    void editCurrent();
    // Sends the cell being edited to the model; false (the edit stays, or
    // the old value comes back) when the cell check refuses it.
    bool commitEditor();
    // Closes the cell editor without sending its text to the model.
    void cancelEdit();
    // Drops what the user typed in the row: the cell being edited and the
    // row's pending changes (a new row stays, empty).
    void dropRowChanges();
    // The row being typed: the pending row, else the row of a cell changed
    // in its editor; -1 when none.
    int typedRow() const;
    // Delete clears the whole current cell: out of edit, or with nothing or
    // all of the editor's text selected (else it deletes the selection).
    bool deleteClearsCell() const;
    // Leaves the current row as the user does: the cell being edited, then
    // the row check and the write. False when refused; the focus stays.
    bool leaveRow();
    // Moves the current cell one visible column to the right.
    void moveRight();
    // The cell before a new row: the edit ended, then one visible column to
    // the right, or to the left from the last. False when the cell check
    // refuses the value being typed (it stays in edit).
    bool moveForNewRow();

    // Shows a finding or a failure through the port, as the central error
    // handler does. The keys typed after what it refuses, meant for what
    // should have followed, are dropped, and its box says so (as for a
    // refused cell or row).
    void report(const Finding &finding);
    void report(const Error &error);
    // Shows a warning on a value taken (a time below the one above). It
    // refuses nothing: the keys typed straight after that value, before its
    // box could be read, wait while it is told, then go on once the key
    // that brought it is handled in full (the cell left, the next row
    // opened), as they would have gone without it.
    void reportWarning(const Finding &warning);
    // A key handled on the grid or on its cell's editor, for the length of
    // a scope: the keys a warning held meanwhile go on as it ends.
    class ToucheEnCours
    {
    public:
        explicit ToucheEnCours(GridView &vue);
        ~ToucheEnCours();
        ToucheEnCours(const ToucheEnCours &) = delete;
        ToucheEnCours &operator=(const ToucheEnCours &) = delete;

    private:
        QPointer<GridView> m_vue;
    };
    // The refusal of a value typed: the keys typed after it dropped and
    // said; after a bib, said as the bib's.
    void reportRefusal(const CellRefusal &refusal);
    void reportBibRefusal(const CellRefusal &refusal);

    // Applies a pick of the typing-help list (the page's handler, or the
    // item's text into the cell).
    void applyPick(const reference::PickItem &item);
    // The item's text into the current cell as if typed (its editor closes):
    // false when the cell check refused it. A pick handler that fills other
    // cells from the item starts here.
    bool pickIntoCell(const reference::PickItem &item);
    // Keys typed from now on wait, in order, until as many releaseKeys as
    // holdKeys (what the last value typed brings is being worked out), then
    // go where the focus then is; dropHeldKeys ends every hold, the waiting
    // keys dropped.
    void holdKeys();
    // Ends one hold: the waiting keys go on, or are dropped when the value
    // they were typed after was refused (they were meant for what follows it).
    enum class HeldKeys { GoOn, Dropped };
    void releaseKeys(HeldKeys keys = HeldKeys::GoOn);
    void dropHeldKeys();
    bool holdingKeys() const;
    // The keys typed since the hold began that wait; `gathered`: those the
    // program could not read yet (typed during a long wait) taken in first.
    qsizetype keysTypedAhead(bool gathered = false);

    // The focus leaves the cell editor for `to` on a mouse press: true when
    // the press is the grid's own, which sends the cell itself (the editor
    // gets the focus back when the press leaves it open).
    bool clickTakesFocus(const QWidget *to);
    // A key of the cell editor: true when the grid's key handling took it.
    bool editorKey(QKeyEvent *event);
    // A key given to the grid from outside (a shortcut of its window, whatever
    // has the focus), with its modifiers: true when the grid took it.
    bool raccourci(int key, Qt::KeyboardModifiers modifiers);

signals:
    // Editing of a cell is about to start (the page may write the row
    // first), has started, has ended (after its value went to the model).
    void editAboutToStart(const QModelIndex &index);
    void editStarted(const QModelIndex &index);
    void editEnded(const QModelIndex &index);
    // The current cell moved to another row or column.
    void currentCellMoved(const QModelIndex &current, const QModelIndex &previous);
    // The grid was sorted on a header click.
    void sorted(const qp::grid::Sort &sort);
    // O or N wrote a Yes/No cell of the row (the row is in the database).
    void yesNoWritten(int row, int column);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool handleKey(QKeyEvent *event, bool editing);
    bool rowKey(QKeyEvent *event, bool editing);
    bool deleteKey(bool editing);
    bool enterKey(bool editing);
    bool yesNoKey(bool yes);
    void enterHelpList();
    void sortOnHeader(int section);
    void showRowRefusal(const RowCommit &commit);
    void showCollision(const RowCommit &commit);
    void direRefus(const std::optional<Finding> &finding, const std::optional<Error> &error, const QString &note);
    // Runs `dire` (which shows a refusal) with the keys typed ahead held,
    // then drops them; `apres` is the note when there were some.
    void direEnLachant(const QString &note, const std::function<void(const QString &apres)> &dire);
    HelpKind currentHelpKind() const;

    Interaction &m_ui;
    QPointer<GridModel> m_model;
    GridDelegate *m_delegate;
    Grille m_grille = Grille::Editeur;
    bool m_locked = false;
    SharedKeys m_sharedKeys;
    TypingHelp *m_help = nullptr;
    QPointer<TypingHelpList> m_helpList;
    KeyHandler m_keyHandler;
    MenuProvider m_menuProvider;
    MenuWhen m_menuWhen = MenuWhen::RowsSelected;
    PickHandler m_pickHandler;
    RowLeaver m_dependentRowLeaver;
    std::optional<CellRefusal> m_refusal; // set by commitData, read by closeEditor
    std::optional<QString> m_refusedText; // the text the open editor was refused with
    bool m_leaving = false;               // the row is being left (leaveRow)
    bool m_committing = false;
    bool m_refusEnCours = false;     // a refusal is being told (direEnLachant)
    bool m_fermetureEditeur = false; // the cell editor is being closed
    bool m_listeACacher = false;     // the typing-help list hidden once it is
    bool m_dansPression = false;     // a mouse press is being handled
    bool m_clicRefuse = false;       // a refusal was told by the last press
    Qt::KeyboardModifiers m_headerModifiers;
    bool m_sortKeepsRow = true;
    std::unique_ptr<KeyHold> m_keyHold;
    int m_touchesEnCours = 0;      // keys being handled, nested (ToucheEnCours)
    int m_avertissementsTenus = 0; // holds of warnings told meanwhile
};

// A window closes once the row being typed in each of its grids is written,
// as its "Fermer" writes it, whichever way it is closed (its close box,
// Alt+F4, Escape, "Fermer"); a row refused is told once and the window stays
// open on it (the close ignored). True when the window may close.
bool leaveRowsBeforeClosing(QCloseEvent &event, std::initializer_list<GridView *> grids);

} // namespace qp::grid::ui
