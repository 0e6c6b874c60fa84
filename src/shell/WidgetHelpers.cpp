/*
 * Reads and adjusts live Qt widgets for a window: it indexes the named controls of a frame, sizes
 * view columns, climbs tree items and fills two combo boxes from a team's record. The functions
 * share no state, and name parsing, prefix matching and the database lookup are delegated to
 * helpers.
 */
#include "shell/WidgetHelpers.h"

#include "core/HelpersGrille.h"
#include "core/HelpersTexte.h"
#include "shell/LayoutWidgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidgetItem>

namespace qp::shell
{

namespace
{
// List positions equal combo indexes, so a position found in the list can go straight to
// setCurrentIndex.
QStringList itemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

QMap<QString, QWidget *> getColControlPage(QWidget *window, QWidget *frame)
{
    QMap<QString, QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const std::optional<ControlName> nom = parseControlName(w->objectName());
        if (!nom)
            continue;
        const QString &name = nom->name;
        // The climb starts at the parent, so the frame itself is not listed; it stops before the
        // window, so passing the window as frame gives an empty map.
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (p == frame) {
                const QString key = CleControlePage(name);
                if (!controls.contains(key))
                    controls.insert(key, w);
                break;
            }
        }
    }
    return controls;
}

void ajusterColonnesListView(QAbstractItemView *view, bool avecEntetes)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    if (!header || !view->model())
        return;
    for (int col = 0; col < header->count(); ++col) {
        // A column collapsed to zero width is skipped too, as resizing would reveal it.
        if (header->isSectionHidden(col) || header->sectionSize(col) <= 0)
            continue;
        int width = view->sizeHintForColumn(col);
        if (avecEntetes)
            width = std::max(width, header->sectionSizeHint(col));
        // With contents 40, header 55 and minimum 30, the column gets 55 with avecEntetes,
        // otherwise 40.
        header->resizeSection(col, std::max(width, header->minimumSectionSize()));
    }
}

QTreeWidgetItem *getNodeRacine(QTreeWidgetItem *item)
{
    // A null item skips the loop and is returned as null.
    while (item && item->parent())
        item = item->parent();
    return item;
}

void afficherLigueDept(Database &db, const EquipeCherchee &cherchee, QComboBox *ligue, QComboBox *departement)
{
    const auto equipe = LireLigueDeptEquipe(db, cherchee);
    if (!equipe)
        return;
    // A team without league selects the blank item, if any, never a league.
    ligue->setCurrentIndex(IndexItemPremiersCaracteres(itemsOf(ligue), equipe->noLigue.left(3), 3).value_or(-1));
    // An editable combo shows a department missing from its items; a fixed one is left without
    // selection, findText giving -1.
    if (departement->isEditable())
        departement->setEditText(equipe->noDept);
    else
        departement->setCurrentIndex(departement->findText(equipe->noDept));
}

} // namespace qp::shell
