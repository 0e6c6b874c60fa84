#include "grid/ui/GridView.h"

#include "core/AttenteBase.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "grid/TypingHelp.h"
#include "grid/ui/GridDelegate.h"
#include "grid/ui/KeyHold.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <set>
#include <utility>

namespace qp::grid::ui
{

namespace
{

// The selection model of a grid: the current cell leaves its row only when
// the grid lets it (cell check of the open editor, then row check and write).
// Mouse, keys and code all move the current cell through here.
class GuardedSelection : public QItemSelectionModel
{
public:
    GuardedSelection(QAbstractItemModel *model, GridView *view) : QItemSelectionModel(model, view), m_view(view) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        const QModelIndex current = currentIndex();
        if (!m_bypass && current.isValid() && index != current) {
            if (m_view->isEditing() && !m_view->commitEditor())
                return;
            if (index.row() != current.row() && !m_view->leaveRow())
                return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    // Moves without the checks (they have run, or the row stays).
    void moveUnchecked(const QModelIndex &index)
    {
        m_bypass = true;
        QItemSelectionModel::setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_bypass = false;
    }

private:
    GridView *m_view;
    bool m_bypass = false;
};

} // namespace

GridView::GridView(Interaction &ui, QWidget *parent) : QTableView(parent), m_ui(ui), m_delegate(new GridDelegate(this))
{
    setItemDelegate(m_delegate);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // A header click sorts; it does not select the column.
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(true);
    // (the table view connects these by name, so they go by name)
    disconnect(header, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionClicked, this, &GridView::sortOnHeader);

    connect(m_delegate, &GridDelegate::buttonClicked, this, [this] {
        if (m_help)
            m_help->buttonClicked(m_grille, currentHelpKind(), m_locked);
    });
    connect(m_delegate, &GridDelegate::editorOpened, this, [this](QLineEdit *editor, const QModelIndex &index) {
        // A refusal told in an editor closed since is no longer this one's.
        m_refusedText.reset();
        connect(editor, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_help)
                m_help->textChanged(m_grille, currentHelpKind(), text);
        });
        if (m_help)
            m_help->editStarted(m_grille, m_model ? m_model->columnDef(index.column()).help : HelpKind::None);
        emit editStarted(index);
    });
}

GridView::~GridView() = default;

void GridView::holdKeys()
{
    if (!m_keyHold)
        m_keyHold = std::make_unique<KeyHold>(*this);
    m_keyHold->hold();
}

void GridView::releaseKeys(HeldKeys keys)
{
    if (!m_keyHold)
        return;
    if (keys == HeldKeys::Dropped)
        m_keyHold->releaseDropping();
    else
        m_keyHold->release();
}

void GridView::dropHeldKeys()
{
    if (m_keyHold)
        m_keyHold->drop();
}

bool GridView::holdingKeys() const
{
    return m_keyHold && m_keyHold->holding();
}

qsizetype GridView::keysTypedAhead(bool gathered)
{
    if (!m_keyHold)
        return 0;
    if (gathered)
        m_keyHold->gather();
    return m_keyHold->typedAhead();
}

void GridView::setGridModel(GridModel *model)
{
    // Our selection model replaces both the former one and the one setModel makes.
    QItemSelectionModel *former = selectionModel();
    m_model = model;
    setModel(model);
    QItemSelectionModel *made = selectionModel();
    if (former != made)
        delete former;
    // No model: the view shows nothing, with the selection Qt made for that.
    if (!model)
        return;
    setSelectionModel(new GuardedSelection(model, this));
    delete made;
    connect(model, &GridModel::headerDataChanged, this, &GridView::applyColumns);
    applyColumns();
}

void GridView::applyColumns()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Column &def = m_model->columnDef(c);
        setColumnHidden(c, !def.visible);
        setColumnWidth(c, def.width);
    }
}

void GridView::setLocked(bool locked)
{
    m_locked = locked;
    setEditTriggers(locked ? NoEditTriggers : (DoubleClicked | EditKeyPressed | AnyKeyPressed));
}

void GridView::setTypingHelp(TypingHelp *help, TypingHelpList *list)
{
    m_help = help;
    m_helpList = list;
}

bool GridView::isHelpList(const QWidget *w) const
{
    return w && m_helpList && w == m_helpList;
}

bool GridView::isHelpShown() const
{
    return m_help && m_helpList && m_help->shownFor() == m_grille && m_helpList->isVisible();
}

HelpKind GridView::currentHelpKind() const
{
    const int c = currentColumn();
    return m_model && c >= 0 ? m_model->columnDef(c).help : HelpKind::None;
}

// ---------------------------------------------------------------------------
// The current cell

QString GridView::currentField() const
{
    const int c = currentColumn();
    return m_model && c >= 0 ? m_model->columnDef(c).field : QString();
}

void GridView::setCurrentCell(int row, int column)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex idx = m_model->index(row, std::clamp(column, 0, m_model->columnCount() - 1));
    static_cast<GuardedSelection *>(selectionModel())->moveUnchecked(idx);
    scrollTo(idx);
}

QList<int> GridView::selectedRowNumbers() const
{
    std::set<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        rows.insert(i.row());
    return QList<int>(rows.begin(), rows.end());
}

bool GridView::isEditing() const
{
    return m_delegate->editor() != nullptr;
}

QLineEdit *GridView::cellEditor() const
{
    return m_delegate->editor();
}

QString GridView::currentText() const
{
    if (QLineEdit *ed = cellEditor())
        return ed->text();
    return m_model ? nzText(m_model->value(currentRow(), currentColumn())) : QString();
}

void GridView::editCurrent()
{
    if (!isEditing())
        edit(currentIndex(), EditKeyPressed, nullptr);
    if (QLineEdit *ed = cellEditor()) {
        ed->setFocus();
        ed->deselect();
        ed->end(false);
    }
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Editing a cell of another row first leaves the current one.
    const QModelIndex current = currentIndex();
    if (index.isValid() && current.isValid() && index.row() != current.row() && trigger != NoEditTriggers &&
        !leaveRow())
        return false;
    const bool wasEditing = isEditing();
    QModelIndex target = index;
    if (!wasEditing && trigger != NoEditTriggers && m_model && index.isValid() &&
        (m_model->flags(index) & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (editTriggers() & trigger))) {
        // The page may write the row first, and the rows read again then:
        // the edit goes to the same row wherever it is now.
        const QVariant key = m_model->key(index.row());
        emit editAboutToStart(index);
        if (!key.isNull() && (index.row() >= m_model->rowCount() || m_model->key(index.row()) != key)) {
            const int row = m_model->rowOfKey(key);
            if (row < 0)
                return false;
            target = m_model->index(row, index.column());
            setCurrentIndex(target);
        }
    }
    const bool opened = QTableView::edit(target, trigger, event);
    if (opened && !wasEditing && trigger != AnyKeyPressed) {
        // The caret goes after the cell's text (a typed key replaces it).
        if (QLineEdit *ed = cellEditor()) {
            ed->deselect();
            ed->end(false);
        }
    }
    return opened;
}

void GridView::commitData(QWidget *editor)
{
    // The cell's refusal being told: the edit ends once it is.
    if (m_refusEnCours)
        return;
    if (!m_model || editor != cellEditor() || m_committing) {
        if (!m_committing)
            QTableView::commitData(editor);
        return;
    }
    if (!cellEditor()->isModified()) {
        // A cell left as it was opened, or as a refusal restored it, is no
        // edit: nothing is checked, nothing told again.
        m_refusal.reset();
        m_refusedText.reset();
        return;
    }
    m_committing = true;
    QTableView::commitData(editor);
    m_refusal = m_model->lastRefusal();
    m_committing = false;
    if (!m_refusal) {
        m_refusedText.reset();
        return;
    }
    // Leaving the row with the text already refused (the focus left the
    // cell, then the page is being left) says it once.
    const QString typed = cellEditor()->text();
    if (!(m_leaving && m_refusedText == typed)) {
        if (m_model->columnDef(currentColumn()).field == QLatin1String("dossard"))
            reportBibRefusal(*m_refusal);
        else
            reportRefusal(*m_refusal);
    }
    if (m_refusal->outcome == CellOutcome::Refuse)
        m_refusedText = typed;
    else
        m_refusedText.reset();
}

void GridView::reportRefusal(const CellRefusal &refusal)
{
    direRefus(refusal.finding, refusal.error, texteSaisieEnsuite());
}

void GridView::reportBibRefusal(const CellRefusal &refusal)
{
    // The keys typed after a bib refused (its runner's licence or name, the
    // next bib) never go into the bib's cell the cursor stays on, where they
    // made another bib.
    direRefus(refusal.finding, refusal.error, texteSaisieApresDossard(false));
}

void GridView::direRefus(const std::optional<Finding> &finding, const std::optional<Error> &error, const QString &note)
{
    direEnLachant(note, [&](const QString &apres) {
        const auto sous = [&apres](const QString &contexte) {
            return contexte.isEmpty() || apres.isEmpty() ? contexte + apres : contexte + kCrLf + apres;
        };
        if (finding)
            TraiteErreur(m_ui, messageError(finding->message),
                         {.contexte = sous(finding->context), .noteSaisieAvance = note});
        if (error)
            TraiteErreur(m_ui, *error, {.contexte = sous({}), .noteSaisieAvance = note});
    });
}

void GridView::direEnLachant(const QString &note, const std::function<void(const QString &apres)> &dire)
{
    // The keys typed after what is refused (its time, the next value, the
    // next row) were meant for what should have followed it: they never go
    // on into the cell or row the cursor stays on. Held while the refusal is
    // told (those typed during a long wait, not read yet, taken in first),
    // said in its box, then dropped.
    if (m_dansPression)
        m_clicRefuse = true;
    holdKeys();
    const auto lacher = qScopeGuard([this] { releaseKeys(HeldKeys::Dropped); });
    // The events read meanwhile (the keys, a window activated) may move the
    // focus off the cell: its edit is not committed or closed under this one.
    const QScopedValueRollback refusant(m_refusEnCours, true);
    dire(keysTypedAhead(true) > 0 ? note : QString());
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool cellEditor = editor == this->cellEditor();
    if (cellEditor && m_refusEnCours)
        return;
    if (cellEditor && m_refusal && hint != QAbstractItemDelegate::RevertModelCache) {
        if (m_refusal->outcome == CellOutcome::Refuse) {
            // The cell stays in edit with the typed text.
            editor->setFocus();
            return;
        }
        // Refused and restored: the cell stays in edit with its value before
        // the edit, selected, so that a key typed replaces it and leaving it
        // writes nothing. The row's other typed cells stay pending: Escape
        // now leaves the cell alone, a second one the row (closing the
        // editor here, one Escape dropped the cells typed before).
        const QModelIndex cell = m_model->index(m_refusal->row, m_refusal->column);
        m_refusal.reset();
        if (cell != currentIndex()) {
            // The refusal dropped the row (a new row goes with it).
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            setFocus();
            return;
        }
        if (auto *ed = qobject_cast<QLineEdit *>(editor)) {
            itemDelegate()->setEditorData(ed, cell);
            ed->setModified(false);
            ed->selectAll();
        }
        editor->setFocus();
        return;
    }
    m_refusal.reset();
    const QModelIndex index = currentIndex();
    {
        // The typing-help list the cell moving on hides stays until the
        // edit's end is told: what was typed while it showed waits for its
        // pick, whichever way the cell is left (Tab moved on first, and a
        // team half typed was made).
        const QScopedValueRollback fermeture(m_fermetureEditeur, cellEditor);
        QTableView::closeEditor(editor, hint);
    }
    if (cellEditor &&
        (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        // Tab opens the next cell with its text selected: a key typed there
        // replaces the value ("M" becomes "F") instead of being added after
        // it; Escape still only leaves that cell.
        if (QLineEdit *suivant = this->cellEditor())
            suivant->selectAll();
    }
    if (cellEditor) {
        if (m_help) {
            const bool inList =
                m_helpList && QApplication::focusWidget() == m_helpList.data() && m_help->shownFor() == m_grille;
            m_help->editEnded(m_grille, m_model ? m_model->columnDef(index.column()).help : HelpKind::None, inList);
        }
        emit editEnded(index);
    }
    if (std::exchange(m_listeACacher, false) && isHelpShown())
        m_helpList->hideList();
}

bool GridView::commitEditor()
{
    QLineEdit *ed = cellEditor();
    if (!ed)
        return true;
    commitData(ed);
    const bool refused = m_refusal.has_value();
    closeEditor(ed, QAbstractItemDelegate::NoHint);
    return !refused;
}

bool GridView::leaveRow()
{
    if (!m_model)
        return true;
    if (isEditing()) {
        const QScopedValueRollback leaving(m_leaving, true);
        if (!commitEditor())
            return false;
    }
    if (m_dependentRowLeaver && !m_dependentRowLeaver())
        return false;
    if (!m_model->hasPending())
        return true;
    const RowCommit commit = m_model->commitRow();
    if (commit.warning)
        reportWarning(*commit.warning);
    if (commit.left())
        return true;
    showRowRefusal(commit);
    return false;
}

void GridView::showRowRefusal(const RowCommit &commit)
{
    // The file held past the wait: the row stays pending with what was
    // typed, and the words are the user's, not the engine's statement.
    if (commit.error && commit.error->number() == kDatabaseBusyNumber) {
        if (commit.finding)
            report(*commit.finding);
        const QString note = texteSaisieEnsuite();
        direEnLachant(note, [&](const QString &apres) {
            m_ui.message({.text = texteLigneNonEnregistree() + (apres.isEmpty() ? QString() : kCrLf + apres),
                          .buttons = Buttons::Ok,
                          .icon = Icon::Exclamation,
                          .noteSaisieAvance = note});
        });
    } else {
        direRefus(commit.finding, commit.error, texteSaisieEnsuite());
    }
    if (commit.error && (commit.error->number() == kRowChangedNumber || commit.error->number() == kRowDeletedNumber)) {
        showCollision(commit);
        return;
    }
    // The focus stays on the refused row, on the column at fault.
    setCurrentCell(m_model->pendingRow(), commit.faultColumn >= 0 ? commit.faultColumn : currentColumn());
    setFocus();
}

void GridView::showCollision(const RowCommit &commit)
{
    // The row another workstation changed is shown as it stands, the cursor
    // on it; a value typed where the other typed too waits in its cell's
    // editor, selected: typed again, it is written; left as it is, it is not.
    setFocus();
    if (commit.row < 0)
        return;
    setCurrentCell(commit.row, commit.faultColumn >= 0 ? commit.faultColumn : currentColumn());
    if (commit.faultColumn < 0)
        return;
    QTableView::edit(currentIndex());
    if (QLineEdit *ed = cellEditor()) {
        ed->setText(GridDelegate::editorText(m_model->columnDef(commit.faultColumn), commit.retype));
        ed->setModified(false);
        ed->selectAll();
    }
}

void GridView::moveRight()
{
    if (!m_model)
        return;
    for (int c = currentColumn() + 1; c < m_model->columnCount(); ++c) {
        if (!isColumnHidden(c)) {
            setCurrentIndex(m_model->index(currentRow(), c));
            return;
        }
    }
}

bool GridView::moveForNewRow()
{
    if (!m_model || !currentIndex().isValid())
        return true;
    if (isEditing() && !commitEditor())
        return false;
    const int row = currentRow();
    for (int c = currentColumn() + 1; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c)) {
            setCurrentIndex(m_model->index(row, c));
            return true;
        }
    for (int c = currentColumn() - 1; c >= 0; --c)
        if (!isColumnHidden(c)) {
            setCurrentIndex(m_model->index(row, c));
            return true;
        }
    return true;
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current != previous) {
        if (isHelpShown()) {
            if (m_fermetureEditeur)
                m_listeACacher = true;
            else
                m_helpList->hideList();
        }
        emit currentCellMoved(current, previous);
    }
}

void GridView::report(const Finding &finding)
{
    direRefus(finding, std::nullopt, texteSaisieEnsuite());
}

void GridView::report(const Error &error)
{
    direRefus(std::nullopt, error, texteSaisieEnsuite());
}

void GridView::reportWarning(const Finding &warning)
{
    holdKeys();
    // The keys already typed, not read yet, are taken in first: the box
    // opened over them would drop them unseen, its window blocking this one.
    keysTypedAhead(true);
    TraiteErreur(m_ui, messageError(warning.message), {.contexte = warning.context});
    // Told outside the handling of a key (a click elsewhere left the cell):
    // the keys go on once the events come round again.
    if (m_touchesEnCours > 0)
        ++m_avertissementsTenus;
    else
        QMetaObject::invokeMethod(
            this, [this] { releaseKeys(); }, Qt::QueuedConnection);
}

GridView::ToucheEnCours::ToucheEnCours(GridView &vue) : m_vue(&vue)
{
    ++vue.m_touchesEnCours;
}

GridView::ToucheEnCours::~ToucheEnCours()
{
    if (!m_vue || --m_vue->m_touchesEnCours > 0)
        return;
    // Each release may send the keys held on: a key among them starts a
    // handling of its own.
    while (m_vue && m_vue->m_avertissementsTenus > 0) {
        --m_vue->m_avertissementsTenus;
        m_vue->releaseKeys();
    }
}

// ---------------------------------------------------------------------------
// Keys

void GridView::keyPressEvent(QKeyEvent *event)
{
    const ToucheEnCours enCours(*this);
    if (handleKey(event, false)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool GridView::editorKey(QKeyEvent *event)
{
    return handleKey(event, true);
}

bool GridView::raccourci(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return handleKey(&event, isEditing());
}

bool GridView::handleKey(QKeyEvent *event, bool editing)
{
    if (!m_model)
        return false;
    if (m_keyHandler && m_keyHandler(*this, *event))
        return true;
    switch (event->key()) {
    case Qt::Key_Delete:
        // Without the shared clearing, Delete edits the text of a cell being
        // edited and does nothing else.
        return m_sharedKeys.deleteClears ? deleteKey(editing) : !editing;
    case Qt::Key_Down:
        if (isHelpShown()) {
            enterHelpList();
            return true;
        }
        return rowKey(event, editing);
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return rowKey(event, editing);
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without Ctrl they move the caret in the cell being typed.
        return event->modifiers().testFlag(Qt::ControlModifier) && rowKey(event, editing);
    case Qt::Key_Escape:
        if (isHelpShown()) {
            m_helpList->hideList(); // what the user typed stays
            return true;
        }
        if (!editing && m_model->hasPending()) {
            m_model->revertRow();
            return true;
        }
        return false;
    case Qt::Key_F3:
        if (!m_sharedKeys.f3OpensList)
            return true;
        if (!m_help || m_locked)
            return false;
        m_help->askNow(m_grille, currentHelpKind());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return enterKey(editing);
    case Qt::Key_O:
    case Qt::Key_N:
        // Ctrl+O answers Yes as O does. Ctrl+N is the new row's shortcut,
        // never a No: the current row's flag (an entry's hors-concours) would
        // change behind the user's back while a row is asked for.
        if (!editing && !(event->modifiers() & Qt::AltModifier) &&
            !(event->key() == Qt::Key_N && (event->modifiers() & Qt::ControlModifier)) && currentIndex().isValid() &&
            m_model->columnDef(currentColumn()).format == Format::YesNo)
            return yesNoKey(event->key() == Qt::Key_O);
        return false;
    default:
        return false;
    }
}

bool GridView::rowKey(QKeyEvent *event, bool editing)
{
    // A key that goes to another row sends the cell being typed first, as
    // Enter or Tab do, on the first or last row too where the cursor has
    // nowhere to go: refused, it is told once and the cursor stays in the
    // cell, in edit (left to the key, the focus leaving the cell sent it
    // too). Taken, the key moves the cursor as it does out of edit, the row
    // checked as it is left.
    if (!isEditing())
        return false;
    if (!commitEditor())
        return true;
    // Typed in the editor, the key is the grid's now that it is closed.
    if (editing)
        QTableView::keyPressEvent(event);
    return editing;
}

bool GridView::deleteKey(bool editing)
{
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 0 || column < 0)
        return false;
    if (m_locked || m_model->columnDef(column).locked)
        return true; // a locked cell is never cleared
    if (!deleteClearsCell())
        return false;
    if (editing)
        cancelEdit();
    try {
        m_model->clearCell(row, column);
    } catch (const Error &e) {
        report(e);
    }
    return true;
}

bool GridView::deleteClearsCell() const
{
    const QLineEdit *ed = cellEditor();
    if (!ed)
        return true;
    const QString selected = ed->selectedText();
    return selected.isEmpty() || selected.size() == ed->text().size();
}

void GridView::cancelEdit()
{
    QLineEdit *ed = cellEditor();
    if (!ed)
        return;
    m_refusal.reset();
    QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
    setFocus();
}

void GridView::dropRowChanges()
{
    cancelEdit();
    if (!m_model || !m_model->hasPending())
        return;
    if (m_model->key(m_model->pendingRow()).isNull())
        m_model->discardChanges();
    else
        m_model->revertRow();
}

int GridView::typedRow() const
{
    if (m_model && m_model->hasPending())
        return m_model->pendingRow();
    const QLineEdit *ed = cellEditor();
    return ed && ed->isModified() ? currentRow() : -1;
}

bool GridView::enterKey(bool editing)
{
    // Enter ends the edit and moves one cell to the right.
    if (editing && !commitEditor())
        return true;
    moveRight();
    return true;
}

bool GridView::yesNoKey(bool yes)
{
    if (m_locked)
        return true;
    const int row = currentRow();
    const int column = currentColumn();
    if (!m_model->setCell(row, column, yes)) {
        if (const auto &r = m_model->lastRefusal())
            reportRefusal(*r);
        return true;
    }
    // A Yes/No answer is written at once.
    const RowCommit commit = m_model->commitRow();
    if (commit.warning)
        reportWarning(*commit.warning);
    if (!commit.left())
        showRowRefusal(commit);
    setCurrentCell(m_model->hasPending() ? m_model->pendingRow() : row, column);
    if (commit.left())
        emit yesNoWritten(row, column);
    return true;
}

void GridView::enterHelpList()
{
    // The cell keeps its editor and what was typed; the list takes the focus.
    m_helpList->setCurrentRow(0);
    m_helpList->setFocus();
}

void GridView::applyPick(const reference::PickItem &item)
{
    if (m_pickHandler && m_pickHandler(*this, item))
        return;
    pickIntoCell(item);
    setFocus();
}

bool GridView::pickIntoCell(const reference::PickItem &item)
{
    if (QLineEdit *ed = cellEditor()) {
        ed->setText(item.text);
        ed->setModified(true);
        return commitEditor();
    }
    if (!m_model || !currentIndex().isValid())
        return false;
    if (!m_model->setCell(currentRow(), currentColumn(), item.text)) {
        if (const auto &r = m_model->lastRefusal())
            reportRefusal(*r);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Mouse

bool GridView::clickTakesFocus(const QWidget *to)
{
    if (!to || (to != this && to != viewport()))
        return false;
    // What the press does with the cell (a header's sort leaves the row)
    // tells its refusal, as the focus leaving it did.
    m_refusedText.reset();
    // A press on a header or a scroll bar leaves the cell in edit, with the
    // keys going on into it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QLineEdit *ed = cellEditor(); ed && hasFocus())
                ed->setFocus();
        },
        Qt::QueuedConnection);
    return true;
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    // A click on another cell sends the cell being typed first. Refused with
    // its text kept, the click goes nowhere: the cell keeps its editor and
    // the focus, its refusal told once, nothing else selected (the grid
    // showed the refused text as if stored while another cell was current).
    // A refusal told by the press (the cell's check, the row's, the page's
    // own as the cell is written) opens no popup on the right button.
    m_clicRefuse = false;
    const QScopedValueRollback pression(m_dansPression, true);
    if (isEditing() && (event->button() == Qt::RightButton || indexAt(event->position().toPoint()) != currentIndex()) &&
        !commitEditor() && isEditing()) {
        event->accept();
        return;
    }
    // A right click leaves the current row and the selection as they are;
    // its menu comes through the context menu event.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (!m_menuProvider)
        return;
    // The right press sent the cell being typed: refused, no popup opens,
    // whose items would run beside the refusal ("3ème" wrote a place).
    if (event->reason() == QContextMenuEvent::Mouse && std::exchange(m_clicRefuse, false))
        return;
    if (m_menuWhen == MenuWhen::RowsSelected ? selectedRowNumbers().isEmpty() : currentRow() < 0)
        return;
    if (QMenu *menu = m_menuProvider(*this))
        menu->popup(event->globalPos());
}

bool GridView::eventFilter(QObject *object, QEvent *event)
{
    // The Shift state of a header click decides the sort direction.
    if (object == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_headerModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    return QTableView::eventFilter(object, event);
}

void GridView::sortOnHeader(int section)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const bool descending = m_headerModifiers.testFlag(Qt::ShiftModifier);
    if (!leaveRow())
        return;
    const int row = std::max(currentRow(), 0);
    const int column = currentColumn();
    const std::optional<int> at = m_model->sortByColumn(section, descending, m_model->key(row));
    if (!at)
        return;
    setCurrentCell(m_sortKeepsRow ? std::max(*at, 0) : 0, column >= 0 ? column : section);
    emit sorted(m_model->sort());
}

bool leaveRowsBeforeClosing(QCloseEvent &event, std::initializer_list<GridView *> grids)
{
    for (GridView *grid : grids)
        if (grid && !grid->leaveRow()) {
            event.ignore();
            return false;
        }
    return true;
}

} // namespace qp::grid::ui
