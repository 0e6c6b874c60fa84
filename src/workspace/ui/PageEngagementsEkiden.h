#pragma once

#include <QWidget>
#include <memory>
#include <optional>

class QGroupBox;

namespace qp::grid
{
class GridModel;
namespace ui
{
class GridView;
}
} // namespace qp::grid
namespace qp::ekiden
{
class PageEngagementsEkiden;
}

namespace qp::workspace
{

class Workspace;

// The entries page of an Ekiden event: its team entries and, below, the
// composition of the team entry chosen ("Composition de l'équipe : "), with
// "Nouveau" and "Supprimer". The team entry chosen is the one the persons
// ticked in the athlete search join.
class PageEngagementsEkiden : public QWidget
{
    Q_OBJECT
public:
    PageEngagementsEkiden(Workspace &workspace, QWidget *parent = nullptr);
    ~PageEngagementsEkiden() override;

    // Shows the team entries of the selected event (or nothing).
    void charger();
    grid::ui::GridView *grilleEquipes() const { return m_grilleEquipes; }
    grid::ui::GridView *grilleRelais() const { return m_grilleRelais; }
    grid::GridModel *modeleRelais() const { return m_modeleRelais.get(); }
    // The runner of the current leg moved to a position (the popup's items).
    void changeOrdreAthlete(int ordre);
    // The positions offered to the current leg's runner; none without one.
    QList<int> positionsOffertes() const;

private:
    // The composition of the team entry of the current row.
    void afficherComposition(const QVariant &relais = {});
    std::optional<qint32> engagementCourant() const;

    Workspace &m_ws;
    std::unique_ptr<ekiden::PageEngagementsEkiden> m_commandes;
    std::unique_ptr<grid::GridModel> m_modeleEquipes;
    std::unique_ptr<grid::GridModel> m_modeleRelais;
    grid::ui::GridView *m_grilleEquipes = nullptr;
    grid::ui::GridView *m_grilleRelais = nullptr;
    QGroupBox *m_composition = nullptr;
};

} // namespace qp::workspace
