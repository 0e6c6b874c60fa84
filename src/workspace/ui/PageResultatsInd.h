#pragma once

#include "grid/GridModel.h"
#include "workspace/ui/PageResultatsIndBase.h"

#include <QPointer>

class QToolButton;

namespace qp::workspace
{

class PanneauTours;
class Workspace;

// The individual results page of the workspace ("Résultats individuels"):
// the results page of the race whose results node is selected, its grid tied
// to the workspace's results data control, its buttons starting the
// workspace's commands.
class PageResultatsInd : public PageResultatsIndBase
{
    Q_OBJECT
public:
    explicit PageResultatsInd(Workspace &workspace, QWidget *parent = nullptr);

    // The switch of this workstation's result range (ChkPlageSaisie(6)):
    // results typed within the range, or typing forbidden here.
    QToolButton &plageSaisie() const { return *m_plage; }
    QLabel &libellePlage() const { return *m_libellePlage; }
    // The lap frame (races run over a fixed duration).
    PanneauTours &tours() const { return *m_tours; }

protected:
    void clic(results::BoutonRes b) override;
    void hcModifie(qint64 noResultat) override;
    bool lecteurActif() const override;
    void effacerEquipe(int row, const QString &champ) override;

private:
    // The results bound to the grid changed: show them.
    void lier();
    // The race's node shows the number of rows.
    void compterLignes();
    // The grid shows its rows again from the first one.
    void rafraichir();

    // The range switch as the race says it stands.
    void afficherPlage();
    // The results grid and the laps' panel share the page as the race asks.
    void disposer();

    Workspace &m_ws;
    QPointer<grid::GridModel> m_modele;               // the rows whose typed values are watched
    QPointer<results::PageResultatsInd> m_saisieLiee; // the results whose lost range is watched
    bool m_valeurSaisie = false;                      // a value went into a cell of the edit under way
    bool m_choixEquipe = false; // a team (with its index) or a challenge picked in the list goes in
    QToolButton *m_plage = nullptr;
    QLabel *m_libellePlage = nullptr;
    PanneauTours *m_tours = nullptr;
};

} // namespace qp::workspace
