/*
 * Builds the common parts of the workspace's pages and connects a grid view with the data control
 * behind it. The free functions lay out scrolled pages and make labels, boxes and typing help,
 * which Qt parents own, and turn picks and header clicks into changes of the workspace.
 * GridBinding works in both directions: requests from DataControls are filtered by grid before
 * they reach the view, while the view's cell moves and yes/no writes go back to DataControls. It
 * also hands over callbacks through which a row is left or the selection read on demand.
 */
#include "workspace/ui/GridBinding.h"

#include "core/Runtime.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/TypingHelpLists.h"
#include "model/competition/DataControls.h"
#include "model/competition/Pages.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "reference/PickList.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qp::workspace
{

// The layout returned belongs to the inner content widget, not to the page, so controls added to
// it scroll. The page takes its own outer layout here and must not have one already.
QVBoxLayout *pageLayout(QWidget &page)
{
    auto *outer = new QVBoxLayout(&page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return new QVBoxLayout(content);
}

// Relies on pageLayout() making the scroll area a direct child of the page; scroll areas nested
// deeper are not touched, and a page without one is left as it is.
void pageAuDebut(QWidget &page)
{
    if (auto *scroll = page.findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly))
        scroll->verticalScrollBar()->setValue(0);
}

namespace
{

// Derives its size hints from the content, so that the layout around it can give it the full
// height or shrink it.
class DefilementVerticalPage : public QScrollArea
{
public:
    explicit DefilementVerticalPage(QWidget *contenu)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // QScrollArea installs itself as event filter on the widget it is given, which is what
        // brings the content's events to eventFilter() below.
        setWidget(contenu);
    }
    QSize minimumSizeHint() const override
    {
        // Never narrower than the controls (no scrolling across); a few
        // lines high at least.
        return {largeurBords() + widget()->minimumSizeHint().width(),
                std::min(hauteurContenu(widget()->minimumSizeHint().width()), 4 * fontMetrics().height())};
    }
    // Asks for the content's whole height; the hint of QScrollArea itself is capped, and would
    // make the part scroll even with room to spare.
    QSize sizeHint() const override
    {
        const int largeur = widget()->sizeHint().width();
        return {largeurBords() + largeur, hauteurContenu(largeur)};
    }

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // The sizes asked follow the controls as they are laid out.
        if (objet == widget() && evenement->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(objet, evenement);
    }

private:
    // Room for the vertical bar is counted even while it is hidden: with no horizontal scrolling,
    // controls would otherwise be cut off when it appears.
    int largeurBords() const { return 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }
    int hauteurContenu(int largeur) const
    {
        // Content that wraps gets taller as it narrows, so its height is asked for the given width
        // when its layout supports that.
        const int hauteur =
            widget()->hasHeightForWidth() ? widget()->heightForWidth(largeur) : widget()->sizeHint().height();
        return 2 * frameWidth() + hauteur;
    }
};

} // namespace

QScrollArea *defilementVertical(QWidget *contenu)
{
    return new DefilementVerticalPage(contenu);
}

// With 3 rows of 24 pixels, a frame of 1 and a scroll bar of 16, the minimum is (3 + 1) * 24 + 2 +
// 16 = 114. The horizontal bar is counted whether shown or not, so that it never covers the last
// row.
void garderLignes(grid::ui::GridView &grille, int lignes)
{
    // The header has no sections yet: counted as one more row.
    grille.setMinimumHeight((lignes + 1) * grille.verticalHeader()->defaultSectionSize() + 2 * grille.frameWidth() +
                            grille.horizontalScrollBar()->sizeHint().height());
}

QVBoxLayout *pageFrame(QWidget &page, const QString &caption)
{
    QVBoxLayout *outer = pageLayout(page);
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(QStringLiteral("fraCadre"));
    outer->addWidget(frame, 1);
    return new QVBoxLayout(frame);
}

// The competition is read again at each request, so the list follows a change of competition; with
// none open the scope keeps its defaults. The workspace is captured by reference and must outlive
// the list.
grid::ui::TypingHelpList *typingHelpList(Workspace &workspace, grid::ui::GridView &view, QWidget *parent)
{
    auto *list = new grid::ui::TypingHelpList(
        workspace.state().typingHelp(),
        [&workspace](grid::HelpKind kind, const QString &typed) {
            athletes::TypingHelpScope scope;
            if (const competition::cCompetition *c = workspace.competition()) {
                scope = {.noCompetition = c->NoCompetition(),
                         .vx = c->param().categorieVx,
                         .mx = c->param().categorieMx,
                         .clubMaitre = c->param().clubMaitre};
            }
            return athletes::RemplirAideSaisie(workspace.state().db(), workspace.ui(), kind, typed, scope);
        },
        parent);
    list->setObjectName(QStringLiteral("lstAideSaisie"));
    list->setPickText([](const QString &field, const reference::PickItem &item) {
        return SaisieDonnee::texteChoisi(field, item.text);
    });
    list->addGrid(&view);
    return list;
}

// The item's data is the length of the name part: "Nantes 2" with 7 gives "Nantes" and "2" once
// trimmed. Without data the whole text is the name.
std::pair<QString, QString> equipeChoisie(const reference::PickItem &item)
{
    if (!item.itemData)
        return {item.text.trimmed(), QString()};
    return {item.text.left(*item.itemData).trimmed(), item.text.mid(*item.itemData).trimmed()};
}

// True means the pick was dealt with here, even when nothing was written because the row is
// missing or has no team; the caller handles it only on false.
bool choisirChallenge(Workspace &workspace, grid::ui::GridView &view, const reference::PickItem &item, bool &choix)
{
    grid::GridModel *m = view.gridModel();
    if (view.currentField() != QLatin1String("typeparticipant") || !m)
        return false;
    const int row = view.currentRow();
    if (row < 0 || row >= m->rowCount() || m->value(row, QStringLiteral("noequipe")).isNull()) {
        view.setFocus();
        return true;
    }
    bool pris = false;
    {
        // The inner block ends before the event is raised, so `choix` has its former value back by
        // the time the data entry runs.
        const QScopedValueRollback pendant(choix, true);
        pris = view.pickIntoCell(item);
    }
    if (pris)
        workspace.raise(Evenement::SaisieDonneeAffecteValeur,
                        {.grille = view.grille(), .champ = QStringLiteral("typeparticipant")});
    view.setFocus();
    return true;
}

// The event is looked up at each click, not when connecting, so the sort goes to the one current
// then; without an event it is not kept.
void keepEntriesSort(Workspace &workspace, grid::ui::GridView &view)
{
    QObject::connect(&view, &grid::ui::GridView::sorted, &view, [&workspace](const grid::Sort &tri) {
        if (events::cEpreuve *e = workspace.epreuve())
            e->setTriEngagements(tri);
    });
}

// The text is set once here, then on each change signalled for this page. The label is the
// connection's context, so destroying it ends the updates.
QLabel *countLabel(competition::Pages &pages, competition::Page page, QWidget *parent)
{
    auto *label = new QLabel(pages.countText(page), parent);
    label->setObjectName(QStringLiteral("lblNbEnreg(%1)").arg(static_cast<int>(page)));
    QObject::connect(&pages, &competition::Pages::countTextChanged, label, [label, &pages, page](competition::Page p) {
        if (p == page)
            label->setText(pages.countText(p));
    });
    return label;
}

QLineEdit *boiteLecteurCachee(QWidget *parent)
{
    auto *boite = new QLineEdit(parent);
    boite->setObjectName(QStringLiteral("txtGetLectureLCB"));
    boite->setFrame(false);
    boite->setFixedWidth(4);
    QPalette fond = boite->palette();
    const QColor bouton = fond.color(QPalette::Button);
    // All three colour groups are set, otherwise the box would show when it loses the focus or is
    // disabled.
    for (const QPalette::ColorGroup groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role :
             {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
            fond.setColor(groupe, role, bouton);
    boite->setPalette(fond);
    return boite;
}

// Becomes a child of the view and lives as long as it does. The connections come first, then
// bound() is called once by hand to pick up a model bound before this object existed.
GridBinding::GridBinding(competition::DataControls &donnees, grid::ui::GridView &view, grid::Grille grille)
    : QObject(&view), m_donnees(donnees), m_view(view), m_grille(grille)
{
    view.setGrille(grille);
    connect(&donnees, &competition::DataControls::bound, this, &GridBinding::bound);
    connect(&donnees, &competition::DataControls::moveRequested, this, [this](grid::Grille g, int row, int column) {
        if (g != m_grille || !m_view.gridModel() || row < 0 || row >= m_view.gridModel()->rowCount())
            return;
        // A negative column means the user's column is kept, or column 0 when the view has no
        // current cell.
        m_view.setCurrentCell(row, column >= 0 ? column : std::max(m_view.currentColumn(), 0));
    });
    connect(&donnees, &competition::DataControls::focusRequested, this, [this](grid::Grille g) {
        if (g == m_grille && m_view.isVisible())
            m_view.setFocus();
    });
    connect(&donnees, &competition::DataControls::cancelEditRequested, this, [this](grid::Grille g) {
        if (g == m_grille && m_view.gridModel() == m_donnees.model(m_grille))
            m_view.cancelEdit();
    });
    connect(&view, &grid::ui::GridView::currentCellMoved, this, [this](const QModelIndex &current) {
        m_donnees.setCurrent(m_grille, current.row(), current.column());
        nationaliteInconnue(current);
    });
    donnees.setRowLeaver(
        grille, this, [this] { return m_view.leaveRow(); }, [this] { m_view.dropRowChanges(); },
        [this] { return m_view.typedRow(); });
    // The selection as it stands when a command reads it.
    donnees.setSelectionReader(grille, this, [this] {
        // While the view shows a model other than the control's, its row numbers would refer to
        // other rows, so an empty selection is reported.
        return m_view.gridModel() && m_view.gridModel() == m_donnees.model(m_grille) ? m_view.selectedRowNumbers()
                                                                                     : QList<int>();
    });
    // A team about to be typed: the row's other changes are written first,
    // so that the team's fill-in starts from the row as stored. A refused
    // row is told, and the edit goes on.
    connect(&view, &grid::ui::GridView::editAboutToStart, this, [this](const QModelIndex &index) {
        grid::GridModel *m = m_view.gridModel();
        if (!m || m->columnDef(index.column()).field != QLatin1String("nomequipe") || !m->hasPending() ||
            m->pendingRow() != index.row())
            return;
        // Reached only when the pending changes belong to the row being edited. Warning, finding
        // and error are separate results, and each one present is reported.
        const grid::RowCommit ecrite = m->commitRow();
        for (const std::optional<Finding> &constat : {ecrite.warning, ecrite.finding})
            if (constat)
                m_view.report(*constat);
        if (ecrite.error)
            m_view.report(*ecrite.error);
    });
    connect(&view, &grid::ui::GridView::yesNoWritten, this, [this](int row, int column) {
        if (const grid::GridModel *m = m_view.gridModel())
            Q_EMIT m_donnees.yesNoWritten(m_grille, row, m->columnDef(column).field);
    });
    bound(grille);
}

// Leaves the cell alone when the view or column is locked, the column is not writable, or another
// row has changes pending.
void GridBinding::nationaliteInconnue(const QModelIndex &current)
{
    // A nationality still unknown ("?") is French once the user comes to it;
    // it is written with the row.
    grid::GridModel *m = m_view.gridModel();
    if (!m || !current.isValid() || m_view.isLocked())
        return;
    const grid::Column &colonne = m->columnDef(current.column());
    const int row = current.row();
    if (colonne.field != QLatin1String("nationalite") || colonne.locked || !colonne.writable ||
        (m->hasPending() && m->pendingRow() != row) || nzText(m->value(row, current.column())) != QLatin1String("?"))
        return;
    m->setValue(row, current.column(), QStringLiteral("Fra"));
}

// Setting the model only when it differs keeps a repeated signal from resetting the view.
void GridBinding::bound(grid::Grille grille)
{
    if (grille != m_grille)
        return;
    grid::GridModel *m = m_donnees.model(grille);
    if (m_view.gridModel() != m)
        m_view.setGridModel(m);
}

} // namespace qp::workspace
