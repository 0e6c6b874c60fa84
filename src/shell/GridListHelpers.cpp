#include "shell/GridListHelpers.h"

#include "core/Layout.h"
#include "core/ListeSurGrille.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMetaObject>
#include <QTableView>

namespace qp::shell
{

namespace
{
double twips(int pixels)
{
    return static_cast<double>(pixels) * layout::kTwipsPerPixel;
}
int pixels(double twips)
{
    return qRound(twips / layout::kTwipsPerPixel);
}
} // namespace

void positionnerListeSurGrille(QTableView *grid, QWidget *list, int largeurCaracteres)
{
    const QModelIndex cell = grid->currentIndex();
    QWidget *container = list->parentWidget();
    if (!cell.isValid() || !container)
        return;
    const QRect rect = grid->visualRect(cell);
    const QPoint cellInGrid = grid->viewport()->mapTo(grid, rect.topLeft());

    mCommun::GrilleCourante g;
    g.grilleLeft = twips(grid->x());
    g.grilleTop = twips(grid->y());
    g.colonneLeft = twips(cellInGrid.x());
    g.ligneTop = twips(cellInGrid.y());
    g.hauteurLigne = twips(rect.height());
    // Up to the list's container; a list outside the grid's ancestors stops
    // the walk at the window.
    for (QWidget *w = grid->parentWidget(); w && w != container && !w->isWindow(); w = w->parentWidget())
        g.conteneurs.append(QPointF(twips(w->x()), twips(w->y())));
    g.conteneurWidth = twips(container->width());
    g.conteneurHeight = twips(container->height());

    const mCommun::PlacementListe p = mCommun::PositionnerListeSurGrille(g, largeurCaracteres);
    list->setGeometry(pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height));
    list->raise();
}

void reinitialiserCombo(QAbstractItemView *list, QAbstractItemView *grid)
{
    // The open editor of the current cell (the grids hold no other index
    // widget), ended by the view's own slots: the value typed so far is kept.
    const QModelIndex cell = grid->currentIndex();
    QWidget *editor = cell.isValid() ? grid->indexWidget(cell) : nullptr;
    if (editor && !grid->isPersistentEditorOpen(cell)) {
        QMetaObject::invokeMethod(grid, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(grid, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (list->model() && list->model()->rowCount(list->rootIndex()) > 0)
        list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
    list->setFocus();
}

} // namespace qp::shell
