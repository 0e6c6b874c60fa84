#include "grid/ui/TypingHelpList.h"

#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "platform/Error.h"
#include "reference/ui/PickListWidgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace qp::grid::ui
{

TypingHelpList::TypingHelpList(TypingHelp &help, Source source, QWidget *parent)
    : QListWidget(parent), m_help(help), m_source(std::move(source))
{
    setObjectName(QStringLiteral("lstAideSaisie"));
    hide();
    connect(&m_help, &TypingHelp::openRequested, this, &TypingHelpList::open);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { pick(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TypingHelpList::readMore);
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
    GridView *view = m_grids.value(grid);
    if (!view)
        return;
    const QString typed = usesTypedText(kind) ? view->currentText() : QString();
    reference::PickList items;
    try {
        items = m_source(kind, typed, 0);
    } catch (const Error &) {
        return; // the list simply does not open
    }
    m_more = false;
    clear();
    m_items = items;
    m_kind = kind;
    m_typed = typed;
    m_more = items.size() >= kTypingHelpPage;
    // Nothing found: a hidden list stays hidden, a shown one stays, empty.
    if (items.isEmpty())
        return;
    int longest = 0;
    for (const reference::PickItem &item : items.items()) {
        addItem(item.text);
        longest = std::max(longest, static_cast<int>(item.text.size()));
    }
    reference::PositionnerListeSurGrille(view, this, longest);
    show();
    raise();
    m_help.setShownFor(grid);
}

void TypingHelpList::readMore()
{
    const QScrollBar *bar = verticalScrollBar();
    if (!m_more || bar->value() < bar->maximum() - bar->pageStep())
        return;
    m_more = false;
    reference::PickList items;
    try {
        items = m_source(m_kind, m_typed, m_items.size());
    } catch (const Error &) {
        return; // the list keeps what it shows
    }
    for (const reference::PickItem &item : items.items()) {
        addItem(item.text);
        m_items.add(item);
    }
    m_more = items.size() >= kTypingHelpPage;
}

void TypingHelpList::hideList()
{
    hide();
    m_help.setShownFor(std::nullopt);
}

reference::PickItem TypingHelpList::currentPick() const
{
    const int row = currentRow();
    return row >= 0 && row < m_items.size() ? m_items[row] : reference::PickItem{};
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
    QListWidget::keyPressEvent(event);
}

} // namespace qp::grid::ui
