#pragma once

#include "model/results/cResDetDuree.h"

#include <QGroupBox>
#include <array>

class QPushButton;

namespace qp::grid::ui
{
class GridView;
}

namespace qp::workspace
{

class Workspace;

// The lap frame under the results grid of a race run over a fixed duration
// ("Détail des résultats pour le dossard :"): the laps of the current
// result in the lap grid and its five buttons. It follows the current row
// of the results grid; a lap written rewrites the result's row there.
class PanneauTours : public QGroupBox
{
    Q_OBJECT
public:
    explicit PanneauTours(Workspace &workspace, QWidget *parent = nullptr);

    grid::ui::GridView &grille() const { return *m_grille; }
    QPushButton &bouton(results::BoutonTour b) const { return *m_boutons[static_cast<std::size_t>(b)]; }

    // The laps object of the results now shown (null: the frame hides).
    void lier();
    // The laps of the current row of the results grid.
    void afficher();
    // The buttons' state.
    void actualiser();

private:
    results::cResDetDuree *detail() const;
    // The laps shown again when the current row of the results grid now
    // holds another result or bib than the frame shows.
    void suivreLigne();
    void clic(results::BoutonTour b);
    void montrer(std::optional<int> row);

    Workspace &m_ws;
    grid::ui::GridView *m_grille = nullptr;
    std::array<QPushButton *, 5> m_boutons{};
    results::cResDetDuree *m_lie = nullptr;
    // The results page's bib typed, followed while its laps are linked.
    QMetaObject::Connection m_lienDossard;
    // The result and bib whose laps the frame shows.
    std::optional<qint64> m_resultatAffiche;
    QVariant m_dossardAffiche;
};

} // namespace qp::workspace
