#pragma once

#include "printing/FiltresResultat.h"
#include "printing/ui/GrilleEditeur.h"
#include "reference/PickList.h"

#include <QWidget>
#include <functional>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::printing
{

// fFiltreResultat: the stored print filters of one race's individual
// results. One filter a row of the grid (name, sex, challenge, unit and
// limitation), the categories of the current filter ticked in the list
// beside it. Modeless and single: opened again for another race, it shows
// that race. An edited row, ticks included, is written when it is left and
// when the window closes; a write the database refuses is shown, the row
// keeps its edit and the window stays open.
class FenetreFiltreResultat : public QWidget
{
    Q_OBJECT
public:
    // `filtres` is the workspace's one filters object; its Parent names the race.
    FenetreFiltreResultat(Database &db, Interaction &ui, cFiltreRes &filtres, QWidget *parent = nullptr);

    // Opens the window on the race (the filters object's Parent): caption, rows,
    // categories of the first filter; shown and brought to the front. The
    // row being edited for the former race is written first (refused, the
    // window stays on that race).
    void Affiche(const CourseFiltres &course);
    // "Sélectionner tout" / "Désélectionner tout" of the category list.
    void SelectionAllCategMult(bool cocher);

    void Ajouter();
    void Supprimer();

    GrilleEditeur &grille() { return m_grille; }
    QTreeWidget *categories() const { return m_vueCategories; }
    QMenu *menuCategories() const { return m_menu; }

    // Runs when the window has closed: the race's results page shows the
    // new number of filters.
    std::function<void()> fermee;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Refresh();
    void GetCategorieMultiple();
    void afficherCategories();
    void cocheChangee(QTreeWidgetItem *item);
    void marquerCategories();
    bool choixListe(const reference::PickItem &choix);

    cFiltreRes &m_filtres;
    GrilleEditeur m_grille;
    reference::PickList m_categories{reference::PickListKind::ListView};
    QTreeWidget *m_vueCategories = nullptr;
    QMenu *m_menu = nullptr;
    bool m_maj = false; // the category list is being drawn
};

} // namespace qp::printing
