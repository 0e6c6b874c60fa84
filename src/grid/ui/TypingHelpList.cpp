#include "grid/ui/TypingHelpList.h"

#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "reference/ui/PickListWidgets.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <optional>

namespace qp::grid::ui
{

// The lines of the list as its view reads them, from the source's own list.
class TypingHelpLines : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(reference::PickList items)
    {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
    }
    const reference::PickList &items() const { return m_items; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_items.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_items[index.row()].text;
    }

private:
    reference::PickList m_items;
};

TypingHelpList::TypingHelpList(TypingHelp &help, Source source, QWidget *parent)
    : QListView(parent), m_help(help), m_source(std::move(source)), m_lines(new TypingHelpLines(this))
{
    setObjectName(QStringLiteral("lstAideSaisie"));
    setModel(m_lines);
    // Every line one text high: a list of many thousand lines is laid out
    // at once.
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    hide();
    connect(&m_help, &TypingHelp::openRequested, this, &TypingHelpList::open);
    connect(this, &QListView::doubleClicked, this, [this] { pick(); });
}

TypingHelpList::~TypingHelpList() = default;

void TypingHelpList::addGrid(GridView *view)
{
    m_grids.insert(view->grille(), view);
    view->setTypingHelp(&m_help, this);
}

GridView *TypingHelpList::servedGrid() const
{
    return m_help.isShown() ? m_grids.value(*m_help.shownFor()).data() : nullptr;
}

void TypingHelpList::open(Grille grid, HelpKind kind)
{
    if (m_filling)
        return;
    QPointer<GridView> view = m_grids.value(grid);
    if (!view)
        return;
    const QString typed = usesTypedText(kind) ? view->currentText() : QString();
    reference::PickList items;
    std::optional<Error> failure;
    {
        // The hourglass while the lines are read.
        const BusyPointer sablier(view->ui());
        const QScopedValueRollback filling(m_filling, true);
        try {
            items = m_source(kind, typed);
        } catch (const Error &e) {
            failure = e;
        }
    }
    // The grid may have gone while the window's events went through.
    if (!view)
        return;
    if (failure) {
        // A base another workstation holds, or any failure of the read, is
        // told as every other one: the list is emptied, shown or hidden as
        // it was.
        m_lines->setItems(reference::PickList());
        view->report(*failure);
        return;
    }
    // Nothing found: a hidden list stays hidden, a shown one stays, empty.
    const bool found = !items.isEmpty();
    int longest = 0;
    for (const reference::PickItem &item : items.items())
        longest = std::max(longest, static_cast<int>(item.text.size()));
    m_lines->setItems(std::move(items));
    if (!found)
        return;
    QSize lignes;
    if (m_showsWholeLines) {
        const int cadre = 2 * frameWidth();
        lignes = QSize(sizeHintForColumn(0) + cadre + verticalScrollBar()->sizeHint().width(),
                       count() * sizeHintForRow(0) + cadre);
    }
    reference::PositionnerListeSurGrille(view, this, longest, lignes);
    show();
    raise();
    m_help.setShownFor(grid);
}

int TypingHelpList::count() const
{
    return m_lines->rowCount();
}

QString TypingHelpList::itemText(int row) const
{
    return row >= 0 && row < count() ? m_lines->items()[row].text : QString();
}

int TypingHelpList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TypingHelpList::setCurrentRow(int row)
{
    setCurrentIndex(m_lines->index(row));
}

QList<int> TypingHelpList::rowsMatching(const QString &text, Qt::MatchFlags flags) const
{
    QList<int> rows;
    for (const QModelIndex &i : m_lines->match(m_lines->index(0), Qt::DisplayRole, text, -1, flags))
        rows << i.row();
    return rows;
}

void TypingHelpList::hideList()
{
    hide();
    m_help.setShownFor(std::nullopt);
}

reference::PickItem TypingHelpList::currentPick() const
{
    const int row = currentRow();
    return row >= 0 && row < count() ? m_lines->items()[row] : reference::PickItem{};
}

void TypingHelpList::pick()
{
    GridView *view = servedGrid();
    if (!view || currentRow() < 0)
        return;
    reference::PickItem item = currentPick();
    if (m_pickText)
        item.text = m_pickText(view->currentField(), item);
    hideList();
    view->applyPick(item);
}

void TypingHelpList::backToGrid(bool intoCell)
{
    GridView *view = servedGrid();
    hideList();
    if (!view)
        return;
    if (!intoCell) {
        view->dropRowChanges();
        view->setFocus();
        return;
    }
    view->editCurrent();
    if (QLineEdit *editor = view->cellEditor(); editor && m_upSelectsWholeText)
        editor->selectAll();
}

void TypingHelpList::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    // Another window or a popup taking the focus is left alone: the list
    // gets it back when its window is active again. The focus is taken back
    // once the event that moved it is over, and only while the list is still
    // shown (a click on another cell of the grid closes it).
    const Qt::FocusReason reason = event->reason();
    if (!m_keepsFocus || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && m_help.isShown() && window()->isActiveWindow() && !hasFocus())
                setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void TypingHelpList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Escape:
        backToGrid(false);
        return;
    case Qt::Key_Up:
        if (currentRow() <= 0) {
            backToGrid(true);
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

} // namespace qp::grid::ui
