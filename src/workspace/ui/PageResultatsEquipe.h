#pragma once

#include "reference/ListFillers.h"
#include "rules/ReglesEquipe.h"
#include "workspace/ui/ControlesFiltreEquipe.h"

#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp::grid
{
class GridModel;
namespace ui
{
class GridView;
}
} // namespace qp::grid
namespace qp::teams
{
class PageResultatsEquipe;
}

namespace qp::workspace
{

class Workspace;

// The team results page of a race ("Résultats par équipe"): the ranking's
// grid, "Calcul place", "Calcul qualif." and the stored filters. It follows
// the race whose team results node is selected.
class PageResultatsEquipe : public QWidget
{
    Q_OBJECT
public:
    PageResultatsEquipe(Workspace &workspace, QWidget *parent = nullptr);
    ~PageResultatsEquipe() override;

    // Shows the team results of the selected race (or nothing).
    void charger();
    grid::GridModel *modele() const { return m_modele.get(); }
    grid::ui::GridView *grille() const { return m_grille; }
    // "Sélectionner tout" / "Déselectionner tout" of the filter's categories.
    void SelectionAllCategAut(bool selection);

Q_SIGNALS:
    // A right click on the filter's categories: their popup, there.
    void popupCategories(const QPoint &at);

private:
    void rafraichir();
    // The stored filters listed again, the one shown chosen.
    void remplirFiltres();
    // The criteria as the fields and lists show them.
    rules::CriteresFiltreEquipe criteresLus() const;
    // A choice of the stored-filter list applied (none: no item chosen).
    void appliquerChoix(std::optional<qint32> choix);
    // The criteria in force into the fields and lists.
    void afficherCriteres();
    // A filter field changed: "Appliquer filtre" is offered and the plain
    // ranking is shown under the criteria in force, the fields kept.
    void critereModifie();
    QPushButton *bouton(const QString &nom, const QString &texte);

    Workspace &m_ws;
    std::unique_ptr<teams::PageResultatsEquipe> m_commandes;
    std::unique_ptr<grid::GridModel> m_modele;
    QLabel *m_titre = nullptr;
    grid::ui::GridView *m_grille = nullptr;
    QComboBox *m_filtres = nullptr;
    QLabel *m_nbFiltres = nullptr;
    ControlesFiltreEquipe m_filtre;
    QTreeWidget *m_categories = nullptr;
    QTreeWidget *m_licences = nullptr;
    QPushButton *m_appliquer = nullptr;
    QPushButton *m_calculPlace = nullptr;
    QPushButton *m_impressionInter = nullptr;
    QPushButton *m_supprimerNonFiltres = nullptr;
    QPushButton *m_libelle = nullptr;
    QPushButton *m_supprimer = nullptr;
    bool m_lecture = false; // the controls are being filled, not edited
};

} // namespace qp::workspace
