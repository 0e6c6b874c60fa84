/*
 * Edits the stored filters of a race in a grid, with the categories of the current row as ticks
 * beside it. The text in the row's category cell is turned into m_categories, which is what the
 * list draws; a tick changes m_categories first, then goes back into the cell as text. Drawing the
 * list is bracketed by m_maj, so that it is not taken for the user's ticking. The race must be set
 * on the filters object before the caption and the rows are asked for, as both come from it.
 */
#include "printing/ui/FenetreFiltreResultat.h"

#include "grid/ui/GridView.h"
#include "platform/Error.h"
#include "reference/CategoryList.h"
#include "reference/ui/PickListWidgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::printing
{

// The grid gets the race number as a function, not as a value: Affiche may set another race on the
// same filters object later, and the function reads whichever is set when it is called.
FenetreFiltreResultat::FenetreFiltreResultat(Database &db, Interaction &ui, cFiltreRes &filtres, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_filtres(filtres),
      m_grille(db, ui, filtres.grille(), this, [&filtres] { return filtres.Parent().noCompetition; })
{
    setObjectName(QStringLiteral("fFiltreResultat"));
    setWindowTitle(QStringLiteral("Filtre"));

    grid::ui::GridView *vue = m_grille.vue();
    vue->setFixedSize(505, 174);
    // Tab leaves the grid for the next control.
    vue->setTabKeyNavigation(false);
    vue->setPickHandler([this](grid::ui::GridView &, const reference::PickItem &choix) { return choixListe(choix); });
    // A move between columns keeps the same filter, so the ticks are read again only when the row
    // number changes.
    connect(vue, &grid::ui::GridView::currentCellMoved, this, [this](const QModelIndex &ici, const QModelIndex &avant) {
        if (ici.row() != avant.row())
            GetCategorieMultiple();
    });

    m_vueCategories = new QTreeWidget(this);
    m_vueCategories->setObjectName(QStringLiteral("lvwCategories"));
    m_vueCategories->setHeaderLabels({QStringLiteral("Catégorie")});
    m_vueCategories->setRootIsDecorated(false);
    m_vueCategories->setFixedSize(99, 172);
    m_vueCategories->setContextMenuPolicy(Qt::CustomContextMenu);
    m_vueCategories->hide();
    connect(m_vueCategories, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { cocheChangee(item); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuLvwCategAut"));
    QAction *tout = m_menu->addAction(QStringLiteral("Sélectionner tout"));
    tout->setObjectName(QStringLiteral("mnuLvwCategAut(0)"));
    QAction *rien = m_menu->addAction(QStringLiteral("Désélectionner tout"));
    rien->setObjectName(QStringLiteral("mnuLvwCategAut(1)"));
    connect(tout, &QAction::triggered, this, [this] { SelectionAllCategMult(true); });
    connect(rien, &QAction::triggered, this, [this] { SelectionAllCategMult(false); });
    connect(m_vueCategories, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &ou) { m_menu->popup(m_vueCategories->viewport()->mapToGlobal(ou)); });

    // The numbers given to boutonAction are not the order on screen: Supprimer has 2 but stands
    // before Fermer, which has 1.
    QPushButton *ajouter = boutonAction(this, 0, QStringLiteral("Ajouter"));
    QPushButton *fermer = boutonAction(this, 1, QStringLiteral("Fermer"));
    QPushButton *supprimer = boutonAction(this, 2, QStringLiteral("Supprimer"));
    connect(ajouter, &QPushButton::clicked, this, &FenetreFiltreResultat::Ajouter);
    connect(supprimer, &QPushButton::clicked, this, &FenetreFiltreResultat::Supprimer);
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);

    auto *haut = new QHBoxLayout;
    haut->addWidget(vue);
    haut->addWidget(m_vueCategories, 0, Qt::AlignTop);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton *b : {ajouter, supprimer, fermer})
        boutons->addWidget(b);
    auto *corps = new QVBoxLayout(this);
    corps->setContentsMargins(6, 4, 6, 6);
    corps->addLayout(haut);
    corps->addLayout(boutons);
    // The grid keeps its place whether the category list shows or not.
    setFixedSize(505 + 99 + 6 + 6 + corps->spacing(), 174 + 4 + 6 + corps->spacing() + ajouter->sizeHint().height());
}

void FenetreFiltreResultat::Affiche(const CourseFiltres &course)
{
    // The row being edited belongs to the race still set, so it must be left before setParent.
    // When it cannot be left, the window only comes to the front, still on the former race.
    if (isVisible() && !m_grille.vue()->leaveRow()) {
        raise();
        activateWindow();
        return;
    }
    m_filtres.setParent(course);
    setWindowTitle(m_filtres.titreEditeur());
    Refresh();
    show();
    raise();
    activateWindow();
}

void FenetreFiltreResultat::Refresh()
{
    try {
        // A failed load is reported in the grid and does not stop the method: the category list is
        // still brought in line with the rows the grid holds.
        m_grille.charger(m_filtres.requeteGrille());
    } catch (const Error &e) {
        m_grille.vue()->report(e);
    }
    GetCategorieMultiple();
}

void FenetreFiltreResultat::GetCategorieMultiple()
{
    const int ligne = m_grille.vue()->currentRow();
    // With 3 rows, only 0 to 2 pass. Without a current filter there is nothing to tick, and the
    // hidden list also makes SelectionAllCategMult do nothing.
    if (ligne < 0 || ligne >= m_grille.modele().rowCount()) {
        m_vueCategories->hide();
        return;
    }
    FiltreIndiv filtre;
    // Read from the grid's model rather than from the database, and the only field of `filtre`
    // filled in for the call.
    filtre.categories = m_grille.modele().value(ligne, ColFiltre::categories);
    try {
        m_categories = m_filtres.GetCategorieMultiple(filtre);
    } catch (const Error &e) {
        m_grille.vue()->report(e);
    }
    // Setting check marks can emit itemChanged. Without the flag, cocheChangee would treat the
    // drawing as clicks and write to the row although the user changed nothing.
    m_maj = true;
    reference::afficherListe(m_vueCategories, m_categories, true);
    m_maj = false;
    m_vueCategories->show();
}

void FenetreFiltreResultat::afficherCategories()
{
    // In place: the list keeps its scroll and the item being ticked.
    m_maj = true;
    reference::afficherCoches(m_vueCategories, m_categories);
    m_maj = false;
}

void FenetreFiltreResultat::cocheChangee(QTreeWidgetItem *item)
{
    if (m_maj)
        return;
    // The position in the tree serves as the index into m_categories, so both must keep the same
    // order.
    const int i = m_vueCategories->indexOfTopLevelItem(item);
    if (i < 0 || i >= m_categories.size())
        return;
    // A refused tick is taken off the screen again by redrawing from m_categories, and the row is
    // left unmarked. An accepted one is redrawn too, so the list shows m_categories as the call
    // left it.
    if (!reference::CocherCategorie(m_categories, i, item->checkState(0) == Qt::Checked)) {
        afficherCategories();
        return;
    }
    afficherCategories();
    marquerCategories();
}

void FenetreFiltreResultat::SelectionAllCategMult(bool cocher)
{
    if (m_vueCategories->isHidden())
        return;
    cFiltreRes::SelectionAllCategMult(m_categories, cocher);
    afficherCategories();
    marquerCategories();
}

void FenetreFiltreResultat::marquerCategories()
{
    // The ticks go into the row; they are written with it when it is left.
    const int ligne = m_grille.vue()->currentRow();
    if (ligne >= 0)
        m_grille.ecrire(ligne, ColFiltre::categories, reference::GetListeCategorieTexte(&m_categories));
}

bool FenetreFiltreResultat::choixListe(const reference::PickItem &choix)
{
    grid::ui::GridView &vue = *m_grille.vue();
    // Only the unit column has a consequence for other cells; elsewhere the method answers false
    // before touching anything.
    if (static_cast<ColFiltre>(vue.currentColumn()) != ColFiltre::unitelimitation)
        return false;
    const int ligne = vue.currentRow();
    grid::GridModel &modele = m_grille.modele();
    FiltreIndiv filtre;
    // Copied before pickIntoCell puts the new unit in the cell: changerUnite needs the former unit
    // in `filtre` beside the new text.
    filtre.unitelimitation = modele.value(ligne, ColFiltre::unitelimitation);
    filtre.performance = modele.value(ligne, ColFiltre::performance);
    filtre.performancen = modele.value(ligne, ColFiltre::performancen);
    // When the pick does not go into the cell, the unit has not changed and the limitation must
    // stay. The answer is still true, since the choice was dealt with here.
    if (!vue.pickIntoCell(choix))
        return true;
    // Another unit drops the limitation.
    cFiltreRes::changerUnite(filtre, choix.text);
    m_grille.ecrire(ligne, ColFiltre::performance, filtre.performance);
    m_grille.ecrire(ligne, ColFiltre::performancen, filtre.performancen);
    vue.setFocus();
    return true;
}

void FenetreFiltreResultat::Ajouter()
{
    // The lambda creates the filter and answers its number, the key by which the grid knows the
    // new row.
    m_grille.ajouter([this] { return QVariant(m_filtres.Add().nofiltre); }, m_filtres.requeteGrille());
    GetCategorieMultiple();
}

void FenetreFiltreResultat::Supprimer()
{
    m_grille.supprimerCourante(m_filtres.requeteGrille());
    // Asked for explicitly: after deleting row 1 of 3, row 1 may be current again but hold another
    // filter, and the cell signal compares row numbers only.
    GetCategorieMultiple();
}

void FenetreFiltreResultat::closeEvent(QCloseEvent *event)
{
    // The edited row is written first, or the window stays.
    if (!m_grille.fermeturePermise(event))
        return;
    QWidget::closeEvent(event);
    // Reached only when the close was allowed, so a refused one does not announce the end.
    if (fermee)
        fermee();
}

} // namespace qp::printing
