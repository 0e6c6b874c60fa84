#include "grid/ui/TypingHelpList.h"

#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "reference/ui/PickListWidgets.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleHints>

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

// Swallows the second press of a double click (and its release) on the
// window of the list whose line the first click picked, as long as it comes
// within the desktop's double-click time and distance of that click.
class RestOfDoubleClick : public QObject
{
public:
    void arm(const QWidget &window, const QMouseEvent &release)
    {
        m_window = &window;
        m_time = release.timestamp();
        m_at = release.globalPosition().toPoint();
        m_pressed = false;
        QCoreApplication::instance()->installEventFilter(this);
    }
    void disarm()
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
        m_window = nullptr;
    }
    ~RestOfDoubleClick() override { disarm(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            break;
        case QEvent::KeyPress:
        case QEvent::Wheel:
            disarm();
            return false;
        default:
            return false;
        }
        // The widgets get it after their window, which alone tells nothing.
        const auto *widget = qobject_cast<const QWidget *>(watched);
        if (!widget)
            return false;
        if (!m_window || widget->window() != m_window) {
            disarm();
            return false;
        }
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonRelease) {
            const bool swallowed = m_pressed;
            disarm();
            return swallowed;
        }
        const QStyleHints *hints = QGuiApplication::styleHints();
        if (mouse->timestamp() - m_time > quint64(hints->mouseDoubleClickInterval()) ||
            (mouse->globalPosition().toPoint() - m_at).manhattanLength() > hints->mouseDoubleClickDistance()) {
            disarm();
            return false;
        }
        m_pressed = true;
        return true;
    }

private:
    QPointer<const QWidget> m_window;
    quint64 m_time = 0;
    QPoint m_at;
    bool m_pressed = false;
};

TypingHelpList::TypingHelpList(TypingHelp &help, Source source, QWidget *parent)
    : QListView(parent), m_help(help), m_source(std::move(source)), m_lines(new TypingHelpLines(this)),
      m_restOfDoubleClick(std::make_unique<RestOfDoubleClick>())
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
    // A click on a line picks it, as in a drop-down list: a click that only
    // moved the highlight, the list staying open, lost the choice once the
    // user went on elsewhere (a label format stored with its size alone).
    // The second click of a double click is swallowed once the list is gone.
}

TypingHelpList::~TypingHelpList() = default;

void TypingHelpList::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    // The left button released over the line its press made current.
    const QModelIndex line = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !line.isValid() || line != currentIndex() || !isVisible())
        return;
    const QPointer<QWidget> window = this->window();
    pick();
    if (window && !isVisible())
        m_restOfDoubleClick->arm(*window, *event);
}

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
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (!m_keepsFocus) {
        leftElsewhere();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && m_help.isShown() && window()->isActiveWindow() && !hasFocus())
                setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void TypingHelpList::leftElsewhere()
{
    // The user went on from the list to another control (Tab, a click): the
    // cell it serves is left while it shows. What was typed there waited
    // for a pick that does not come, and goes with the row's other changes,
    // as Escape in the list drops them; kept in the cell, it was taken as
    // typed when the row was next left (a team of that name made). A click
    // in the grid itself is the grid's to handle.
    GridView *view = servedGrid();
    const QPointer<QWidget> to = QApplication::focusWidget();
    if (!isVisible() || !view || (to && (to == view || view->isAncestorOf(to))))
        return;
    hideList();
    view->dropRowChanges();
    if (to)
        to->setFocus(Qt::OtherFocusReason);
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
