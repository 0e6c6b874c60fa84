#pragma once

#include "model/results/PageResultatsInd.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qp::grid::ui
{
class GridView;
}

namespace qp::workspace
{

// The individual results page of a race: the results grid, where bibs are
// typed or scanned in arrival order, its eight buttons and the hidden box
// that takes a barcode read while the grid has no row. It shows one race's
// results at a time (setSaisie).
class PageResultatsIndBase : public QWidget
{
    Q_OBJECT

public:
    explicit PageResultatsIndBase(Interaction &ui, QWidget *parent = nullptr);
    PageResultatsIndBase(results::PageResultatsInd &saisie, Interaction &ui, QWidget *parent = nullptr);

    // The race's results shown (null: none).
    void setSaisie(results::PageResultatsInd *saisie);
    results::PageResultatsInd *saisie() const { return m_saisie; }

    grid::ui::GridView &grille() const { return *m_grille; }
    QPushButton &bouton(results::BoutonRes b) const { return *m_boutons[static_cast<std::size_t>(b)]; }
    QLineEdit &lecteur() const { return *m_lecteur; }

    // Re-applies the buttons' state and the grid's lock.
    void actualiser();

protected:
    // A button's work; the workspace's page starts its commands instead.
    virtual void clic(results::BoutonRes b);
    bool touche(grid::ui::GridView &view, QKeyEvent &event);
    // The barcode reader takes the bibs of this page: Enter on a time saves
    // the row rather than asking for the next one.
    virtual bool lecteurActif() const { return false; }
    // The hors-concours flag of the entry of result `noResultat` changed:
    // the places follow, the grid stays on that result.
    virtual void hcModifie(qint64 noResultat);
    // Delete on the team's name or index of `row`: the team of the row's
    // entry goes, or becomes the team of that name without index. Only the
    // workspace links teams.
    virtual void effacerEquipe(int row, const QString &champ) {}
    // Makes `row` current on the bib column, or on `colonne` (when there is
    // a row), and gives the grid the focus when it shows.
    void montrer(std::optional<int> row, int colonne = -1);
    QList<int> lignesChoisies() const;
    // A cell's edit ended: what the time typed calls for.
    void celluleQuittee(const QModelIndex &index);
    // A barcode read handed to the reader's handling.
    void lire(const QString &lecture);

    results::PageResultatsInd *m_saisie = nullptr;
    Interaction &m_ui;
    QLabel *m_titre = nullptr;
    grid::ui::GridView *m_grille = nullptr;
    std::array<QPushButton *, 8> m_boutons{};
    QLineEdit *m_lecteur = nullptr;
    // The cursor's column when the rows were last read again.
    int m_colonneAvantRelecture = -1;
};

} // namespace qp::workspace
