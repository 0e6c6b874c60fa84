#pragma once

#include "reference/ListFillers.h"
#include "workspace/ui/ControlesFiltreEquipe.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qp::grid
{
struct Sort;
class GridModel;
namespace ui
{
class GridView;
}
} // namespace qp::grid
namespace qp::ekiden
{
class PageResultatsEkiden;
}

namespace qp::workspace
{

class Workspace;

// The team results page of an Ekiden event ("Résultats de l'Ekiden : "):
// its team entries under the page's filters, "Calcul place", the prints and
// "Calcul qualif.". It follows the event whose results node is selected.
class PageResultatsEkiden : public QWidget
{
    Q_OBJECT
public:
    PageResultatsEkiden(Workspace &workspace, QWidget *parent = nullptr);
    ~PageResultatsEkiden() override;

    // Shows the team results of the selected event (or nothing).
    void charger();
    grid::GridModel *modele() const { return m_modele.get(); }
    grid::ui::GridView *grille() const { return m_grille; }
    // Ctrl+R: the places numbered in the order shown.
    void renumeroter();
    // The team entry of the current row, its pending edit written first;
    // none without a current row or when the edit is refused.
    std::optional<qint32> engagementCourant();
    // The current row read again (its record mark set elsewhere).
    void relireCourant();

Q_SIGNALS:
    // A right click on the filter's categories: their popup, there.
    void popupCategories(const QPoint &at);

private:
    void rafraichir();
    // After the places are numbered: the ranking by place, from its first team.
    void montrerClassement();
    // "Appliquer filtre": the fields become the criteria in force.
    void lireCriteres();
    // The grid's sort, kept by the event.
    void trier(const grid::Sort &tri);

    Workspace &m_ws;
    std::unique_ptr<ekiden::PageResultatsEkiden> m_commandes;
    std::unique_ptr<grid::GridModel> m_modele;
    QLabel *m_titre = nullptr;
    grid::ui::GridView *m_grille = nullptr;
    QPushButton *m_appliquer = nullptr;
    ControlesFiltreEquipe m_filtre;
    bool m_lecture = false; // the controls are being filled, not edited
};

} // namespace qp::workspace
