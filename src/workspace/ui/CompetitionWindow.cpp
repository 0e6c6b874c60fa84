#include "workspace/ui/CompetitionWindow.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "reference/ui/ElidedLabel.h"
#include "reference/ui/SaisieAvantBouton.h"
#include "workspace/CodeTouche.h"
#include "workspace/CommandesReseau.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"
#include "workspace/ui/AthletesPage.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/EventPage.h"
#include "workspace/ui/PageCourse.h"
#include "workspace/ui/PageEngagementsEkiden.h"
#include "workspace/ui/PageResultatsEkiden.h"
#include "workspace/ui/PageResultatsEquipe.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PanneauTours.h"
#include "workspace/ui/PopupMenuWidgets.h"
#include "workspace/ui/Raccourcis.h"
#include "workspace/ui/TeamsPage.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace qp::workspace
{

using competition::NodeTree;

namespace
{

// A control the user types text into: a line edit (a grid cell's editor
// too), an editable list, a spin or date box.
bool boiteDeTexte(const QObject *o)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(o))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

} // namespace

CompetitionWindow::CompetitionWindow(Workspace &workspace, PopupMenuWidgets &popups, const PageRegistry &pages,
                                     QWidget *parent)
    : QWidget(parent), m_ws(workspace), m_popups(popups)
{
    setObjectName(QStringLiteral("fCompet"));
    setWindowTitle(QStringLiteral("Gestion des courses"));
    build(pages);

    NodeTree &tree = m_ws.state().tree();
    connect(&tree, &NodeTree::nodeAdded, this, &CompetitionWindow::nodeAdded);
    connect(&tree, &NodeTree::nodeRemoved, this, &CompetitionWindow::nodeRemoved);
    connect(&tree, &NodeTree::nodeChanged, this, &CompetitionWindow::nodeChanged);
    connect(&tree, &NodeTree::cleared, this, &CompetitionWindow::treeCleared);
    connect(&tree, &NodeTree::selectionChanged, this, &CompetitionWindow::selectionChanged);
    competition::Pages &area = m_ws.state().pages();
    connect(&area, &competition::Pages::visibleChanged, this, &CompetitionWindow::pageVisibleChanged);
    connect(&area, &competition::Pages::timersChanged, this, &CompetitionWindow::timersChanged);
    // A bulk change takes the window's input away; the focus comes back to
    // where it was.
    connect(&area, &competition::Pages::windowEnabledChanged, this,
            [this, focus = QPointer<QWidget>()](bool enabled) mutable {
                if (!enabled)
                    focus = QApplication::focusWidget();
                setEnabled(enabled);
                if (enabled && focus && isAncestorOf(focus))
                    focus->setFocus();
            });
    connect(&m_ws, &Workspace::titreChanged, m_titre, &reference::ui::ElidedLabel::setFullText);

    // Key preview: the workspace sees every key of the window first; its
    // shortcuts act on the page of the selected node.
    qApp->installEventFilter(this);
    m_ws.setGestionRaccourcis([this](int code) { return GestionRaccourcis(*this, code); });

    // What the workspace holds already (a window opened on an open workspace).
    for (const QString &key : tree.keysInOrder())
        nodeAdded(key);
    selectionChanged(tree.selected());
    m_titre->setFullText(m_ws.titre());
    pageVisibleChanged();
}

CompetitionWindow::~CompetitionWindow()
{
    m_ws.setGestionRaccourcis({});
}

namespace
{

// Room for a race's results node with its count, at its depth (under the
// competition, the event and the race), so that the counts show whole.
int largeurArbre(const QTreeWidget &arbre)
{
    const QStyle *style = arbre.style();
    const int texte = arbre.fontMetrics().horizontalAdvance(QStringLiteral("Résultats individuels(9999)"));
    return 4 * arbre.indentation() + style->pixelMetric(QStyle::PM_SmallIconSize) + texte + 2 * arbre.frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

} // namespace

void CompetitionWindow::build(const PageRegistry &pages)
{
    auto *gauche = new QWidget;
    auto *colonne = new QVBoxLayout(gauche);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto *entete = new QHBoxLayout;
    // A long competition name is cut to the tree's width, whole in its
    // tooltip: it kept the tree wide and the page beside it cut at 800x600.
    m_titre = new reference::ui::ElidedLabel;
    m_titre->setObjectName(QStringLiteral("lblTitreCompet"));
    QFont gras = m_titre->font();
    gras.setBold(true);
    m_titre->setFont(gras);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("cmdActionComp"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(QStringLiteral("Rafraîchir l'arborescence des compétitions"));
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_ws.RefreshListeCompet(); });
    entete->addWidget(m_titre, 1);
    entete->addWidget(m_refresh);
    colonne->addLayout(entete);

    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvwCompet"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->viewport()->installEventFilter(this);
    colonne->addWidget(m_tree);
    // A selection the workspace refused (a row that could not be written)
    // leaves the tree on the node selected before.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_ws.NodeClick(keyOf(item));
        selectionChanged(m_ws.state().tree().selected());
    });
    // The arrow keys select too; a mouse press is handled by its click.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (m_syncing || !current || QApplication::mouseButtons() != Qt::NoButton)
            return;
        m_ws.NodeClick(keyOf(current));
        selectionChanged(m_ws.state().tree().selected());
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!m_syncing)
            m_ws.state().tree().setExpanded(keyOf(item), true);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!m_syncing)
            m_ws.state().tree().setExpanded(keyOf(item), false);
    });

    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("fraProprietes"));
    m_nothing = new QWidget;
    m_stack->addWidget(m_nothing);
    for (int i = 0; i < competition::kPageCount; ++i) {
        QWidget *p = pages.create(static_cast<competition::Page>(i), m_ws, m_stack);
        // A page's title carries a name of any length (a competition's, a
        // race's): cut at the page's edge rather than widen the page past
        // the window (its fields and grid were cut instead at 800x600).
        if (p)
            for (QLabel *titre : p->findChildren<QLabel *>())
                if (titre->objectName().startsWith(QLatin1String("lblTitrePropriete")) ||
                    titre->objectName().startsWith(QLatin1String("lblTitrePage")))
                    titre->setSizePolicy(QSizePolicy::Ignored, titre->sizePolicy().verticalPolicy());
        m_pages[static_cast<size_t>(i)] = p;
        m_stack->addWidget(p);
    }
    // A page's button reached while a box is being typed (Ctrl+M saves the
    // entry form) acts on what the box's leaving keeps.
    reference::ui::quitterSaisieAvantBoutons(*m_stack);
    // The results grid's popup: its rows' commands.
    if (auto *resultats =
            qobject_cast<PageResultatsInd *>(m_pages[static_cast<size_t>(competition::Page::IndividualResults)])) {
        resultats->grille().setMenuProvider([this](grid::ui::GridView &) -> QMenu * {
            results::cResultat *r = m_ws.resultat();
            if (!r)
                return nullptr;
            races::cCourse &course = r->Parent();
            const competition::cCompetition *c = m_ws.competition();
            // Only where this workstation may enter the race's results.
            if (c && c->UtilisationReseau() && !course.PlageSaisieActive() && course.IsPlageDefined(false))
                return nullptr;
            const bool jeunes = course.EpAdapteJeune();
            m_popups.setVisible(
                {{QStringLiteral("mnuSaisieResultat_sm1(0)"), !jeunes},
                 {QStringLiteral("mnuSaisieResultat_sm1(2)"), !jeunes},
                 {QStringLiteral("mnuSaisieResultat_sm1(3)"), !jeunes},
                 {QStringLiteral("mnuSaisieResultat_sm1(4)"), m_ws.typeGestion() == TypeGestion::Individuel}});
            m_popups.refreshEnabled();
            return m_popups.menu(QStringLiteral("mnuSaisieResultat"));
        });
        resultats->tours().grille().setMenuProvider([this](grid::ui::GridView &) {
            m_popups.refreshEnabled();
            return m_popups.menu(QStringLiteral("mnuSaisieResDetail"));
        });
    }
    // The grids of the entries, teams, athletes and team results.
    const auto menuGrille = [this](QWidget *page, grid::ui::GridView *grille, const QString &menu,
                                   std::function<bool()> offert) {
        if (!page || !grille)
            return;
        grille->setMenuProvider([this, menu, offert](grid::ui::GridView &) -> QMenu * {
            if (offert && !offert())
                return nullptr;
            m_popups.refreshEnabled();
            return m_popups.menu(menu);
        });
    };
    if (auto *p = qobject_cast<EntryListPage *>(m_pages[static_cast<size_t>(competition::Page::EntryList)]))
        menuGrille(p, p->grid(), QStringLiteral("mnuSaisieEngage"), [this] {
            // Not while the event's entries are locked to another range.
            const competition::cCompetition *c = m_ws.competition();
            const events::cEpreuve *e = m_ws.epreuve();
            return !(c && e && c->UtilisationReseau() && e->PlageSaisieDefined() && !e->PlageSaisieActive());
        });
    if (auto *p = qobject_cast<TeamsPage *>(m_pages[static_cast<size_t>(competition::Page::Teams)]))
        menuGrille(p, p->grid(), QStringLiteral("mnuSaisieEquipeInd"), {});
    if (auto *p = qobject_cast<AthletesPage *>(m_pages[static_cast<size_t>(competition::Page::Athletes)]))
        menuGrille(p, p->grid(), QStringLiteral("mnuSaisieListeAthlete"), {});
    if (auto *p = qobject_cast<PageResultatsEquipe *>(m_pages[static_cast<size_t>(competition::Page::TeamResults)]))
        menuGrille(p, p->grille(), QStringLiteral("mnuSaisieResultatEq"),
                   [this] { return m_ws.typeGestion() == TypeGestion::Ekiden; });
    if (auto *p =
            qobject_cast<PageResultatsEkiden *>(m_pages[static_cast<size_t>(competition::Page::EkidenTeamResults)]))
        menuGrille(p, p->grille(), QStringLiteral("mnuSaisieResultatEq"),
                   [this] { return m_ws.typeGestion() == TypeGestion::Ekiden; });

    // A relay runner's positions: those the other legs hold.
    if (auto *p = qobject_cast<PageEngagementsEkiden *>(m_pages[static_cast<size_t>(competition::Page::EkidenEntries)]))
        p->grilleRelais()->setMenuProvider([this, p](grid::ui::GridView &grille) -> QMenu * {
            // One runner at a time: the items move the current one.
            if (grille.selectedRowNumbers().size() != 1)
                return nullptr;
            const QList<int> positions = p->positionsOffertes();
            if (positions.isEmpty())
                return nullptr;
            std::map<QString, bool> visibles;
            for (int i = 0; i < 9; ++i)
                visibles[QStringLiteral("mnuSaisieAthleteRelais_sm1(%1)").arg(i)] = positions.contains(i + 1);
            m_popups.setVisible(visibles);
            m_popups.refreshEnabled();
            return m_popups.menu(QStringLiteral("mnuSaisieAthleteRelais"));
        });

    // The race's criteria: only its own ones are deleted.
    if (auto *course = qobject_cast<PageCourse *>(m_pages[static_cast<size_t>(competition::Page::Race)]))
        course->grilleQualif().setMenuProvider([this](grid::ui::GridView &) -> QMenu * {
            const races::cCourse *c = m_ws.course();
            if (!c || c->ModeAffichQualif() != races::ModeQualif::Propres)
                return nullptr;
            m_popups.refreshEnabled();
            return m_popups.menu(QStringLiteral("mnuSaisieQualifCourse"));
        });

    // The category lists' popup.
    const auto popupCategories = [this](const QPoint &at) { m_popups.popup(QStringLiteral("mnuLvwCategAut"), at); };
    if (auto *course = qobject_cast<PageCourse *>(m_pages[static_cast<size_t>(competition::Page::Race)]))
        connect(course, &PageCourse::popupCategories, this, popupCategories);
    if (auto *equipes =
            qobject_cast<PageResultatsEquipe *>(m_pages[static_cast<size_t>(competition::Page::TeamResults)]))
        connect(equipes, &PageResultatsEquipe::popupCategories, this, popupCategories);
    if (auto *ekiden =
            qobject_cast<PageResultatsEkiden *>(m_pages[static_cast<size_t>(competition::Page::EkidenTeamResults)]))
        connect(ekiden, &PageResultatsEkiden::popupCategories, this, popupCategories);

    // The ranges list's popup: the items its selected line allows.
    if (auto *epreuve = qobject_cast<EventPage *>(m_pages[static_cast<size_t>(competition::Page::Event)]))
        connect(epreuve, &EventPage::popupReseau, this, [this](const QPoint &at) {
            if (const auto etats = etatsPopupReseau(m_ws)) {
                m_popups.apply(*etats);
                m_popups.popup(QStringLiteral("mnulvwGestionReseau"), at);
            }
        });

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(gauche);
    m_splitter->addWidget(m_stack);
    m_splitter->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_splitter);

    m_refreshReseau = new QTimer(this);
    m_refreshReseau->setObjectName(QStringLiteral("timRefreshReseau"));
    m_refreshReseau->setInterval(4000);
    connect(m_refreshReseau, &QTimer::timeout, this, [this] { RafraichirReseau(m_ws); });
}

const QTimer *CompetitionWindow::timerAideSaisie() const
{
    return &m_ws.state().typingHelp().timer();
}

QString CompetitionWindow::keyOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QWidget *CompetitionWindow::currentPage() const
{
    QWidget *w = m_stack->currentWidget();
    return w == m_nothing ? nullptr : w;
}

void CompetitionWindow::nodeAdded(const QString &key)
{
    const NodeTree &tree = m_ws.state().tree();
    const NodeTree::Node &node = tree.node(key);
    QTreeWidgetItem *parent = node.parent.isEmpty() ? m_tree->invisibleRootItem() : m_items.value(node.parent);
    if (!parent || m_items.contains(key))
        return;
    auto *item = new QTreeWidgetItem(parent);
    item->setData(0, Qt::UserRole, key);
    m_items.insert(key, item);
    nodeChanged(key);
}

void CompetitionWindow::forget(QTreeWidgetItem *item)
{
    m_items.remove(keyOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
}

void CompetitionWindow::nodeRemoved(const QString &key)
{
    QTreeWidgetItem *item = m_items.value(key);
    if (!item)
        return;
    const QSignalBlocker block(m_tree);
    forget(item);
    delete item;
}

void CompetitionWindow::nodeChanged(const QString &key)
{
    QTreeWidgetItem *item = m_items.value(key);
    const NodeTree &tree = m_ws.state().tree();
    if (!item || !tree.contains(key))
        return;
    const NodeTree::Node &node = tree.node(key);
    m_syncing = true;
    item->setText(0, node.text);
    item->setIcon(0, m_icons.icon(node.image));
    item->setExpanded(node.expanded);
    m_syncing = false;
}

void CompetitionWindow::treeCleared()
{
    const QSignalBlocker block(m_tree);
    m_tree->clear();
    m_items.clear();
}

void CompetitionWindow::selectionChanged(const QString &key)
{
    m_syncing = true;
    QTreeWidgetItem *item = m_items.value(key);
    m_tree->setCurrentItem(item);
    if (item)
        m_tree->scrollToItem(item);
    m_syncing = false;
}

void CompetitionWindow::pageVisibleChanged()
{
    const auto page = m_ws.state().pages().visible();
    m_stack->setCurrentWidget(page ? m_pages[static_cast<size_t>(*page)] : m_nothing);
}

void CompetitionWindow::timersChanged()
{
    const competition::Pages &area = m_ws.state().pages();
    const auto follow = [](QTimer *t, bool running) {
        if (running && !t->isActive())
            t->start();
        else if (!running)
            t->stop();
    };
    follow(m_refreshReseau, area.refreshReseau());
}

void CompetitionWindow::popupArbre(const QPoint &at)
{
    const QString key = m_ws.state().tree().selected();
    const auto type = competition::nodeType(key);
    if (!type)
        return;
    ContextePopupArbre contexte;
    contexte.typeGestion = m_ws.typeGestion();
    if (events::cEpreuve *e = m_ws.epreuve())
        contexte.nbCoursesEpreuve = e->courses().Count();
    if (competition::cCompetition *c = m_ws.competition())
        contexte.multiCourse = c->MultiCourse();
    if (results::cResultat *r = m_ws.resultat())
        contexte.courseEnDuree = r->Parent().EpreuveDuree();
    const auto popup = workspace::popupArbre(*type, contexte);
    if (!popup)
        return;
    m_popups.setVisible(popup->visible);
    m_popups.popup(popup->menu, at);
}

bool CompetitionWindow::boutonRetenu(QObject *watched, QEvent *event)
{
    auto *bouton = qobject_cast<QAbstractButton *>(watched);
    if (!bouton || !bouton->isEnabled() || !isAncestorOf(bouton))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
    } else {
        return false;
    }
    // A grid's own buttons (a cell's list button) are the row's.
    for (QWidget *w = bouton->parentWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<grid::ui::GridView *>(w))
            return false;
    // A button deleting the row being typed takes what was typed along:
    // only the other rows typed are written.
    if (const QVariant commande = bouton->property(kCommandeDeSuppression); commande.isValid())
        return !m_ws.avantCommande(m_ws.commandes().garde(commande.toString()));
    QList<grid::Grille> supprimees;
    if (const QVariant grille = bouton->property(kSupprimeLaLigne); grille.isValid())
        supprimees = m_ws.ligneTapeeCourante(static_cast<grid::Grille>(grille.toInt()));
    // Every other button of the pages starts something that reads or
    // changes the base (a filter, "Nouveau", a mode, a count, a print): the
    // row being typed is written first, else the list read again dropped it
    // without a word. Refused, the row keeps its cursor and the button is
    // not pressed.
    return !m_ws.state().donnees().leaveAllRows(supprimees);
}

bool CompetitionWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (boutonRetenu(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        (watched == this || isAncestorOf(static_cast<QWidget *>(watched)))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = codeTouche(*key);
        const bool ctrlSeul = ctrlSeulTenu(*key);
        const int lecteur = m_ws.state().lecteurCbActivate;
        const std::optional<grid::Grille> grilleLecteur = Workspace::grilleLecteur(lecteur);
        const grid::GridModel *modeleLecteur = grilleLecteur ? m_ws.state().donnees().model(*grilleLecteur) : nullptr;
        switch (Workspace::KeyDown(code, ctrlSeul, lecteur, !modeleLecteur || modeleLecteur->rowCount() == 0)) {
        case ApercuTouche::Avalee:
            return true;
        case ApercuTouche::VersLecteur: {
            // From any control of the page; in the box itself (the read's
            // stop character) the box takes it.
            QWidget *page = currentPage();
            auto *boite = page ? page->findChild<QLineEdit *>(QStringLiteral("txtGetLectureLCB")) : nullptr;
            if (!boite || watched == boite)
                break;
            boite->setFocus();
            return true;
        }
        case ApercuTouche::Raccourci:
            // Ctrl+A in a box selects its text, as everywhere on the desktop:
            // swallowed, it left the text unselected and a number typed "over"
            // it was added to it ("1" became "12"). No shortcut uses it.
            if (code == Qt::Key_A && boiteDeTexte(watched))
                break;
            // Swallowed whether the page has a use for it or not: no control
            // ever sees a shortcut.
            m_ws.GestionRaccourcis(code);
            return true;
        case ApercuTouche::Normale:
            break;
        }
    }
    // A right click opens the popup of the selected node on release: the
    // menu follows the selected node, not the node under the pointer (below
    // the last node, or over a node whose selection was refused, it is the
    // node still selected, highlighted in the tree). On a node it first
    // selects that node (its page shown, as a left click would), so that a
    // right click on a node gives that node's popup.
    if (watched == m_tree->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The filter sees the clicks a disabled tree drops (the workspace
            // while the jury or a print is in front): no popup then, nor
            // another node selected under the window that disabled it.
            if (!m_tree->viewport()->isEnabled())
                return true;
            const QString key = keyOf(m_tree->itemAt(mouse->position().toPoint()));
            const QString selected = m_ws.state().tree().selected();
            if (event->type() == QEvent::MouseButtonPress && !key.isEmpty() && key != selected) {
                m_ws.NodeClick(key);
                selectionChanged(m_ws.state().tree().selected());
            }
            if (event->type() == QEvent::MouseButtonRelease && !selected.isEmpty())
                popupArbre(mouse->globalPosition().toPoint());
            return true;
        }
    }
    if (watched == m_tree->viewport() && event->type() == QEvent::ContextMenu)
        return true;
    return QWidget::eventFilter(watched, event);
}

void CompetitionWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tree's first width shows its counts; the user may move it after.
    if (std::exchange(m_largeurArbreDonnee, true))
        return;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    const int arbre = std::min(largeurArbre(*m_tree), total * 2 / 5);
    m_splitter->setSizes({arbre, total - arbre});
}

void CompetitionWindow::closeEvent(QCloseEvent *event)
{
    // A row being typed is written before the competitions close; one that
    // is refused keeps the window open on it.
    if (!m_ws.quitterLignes() || !m_ws.quitterPage()) {
        event->ignore();
        return;
    }
    m_ws.Unload();
    event->accept();
}

} // namespace qp::workspace
