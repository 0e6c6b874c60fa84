#pragma once

#include "grid/Declaration.h"
#include "grid/GridModel.h"
#include "grid/TypingHelp.h"

#include <QVariant>
#include <functional>
#include <memory>

class QCloseEvent;
class QPushButton;
class QWidget;

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::grid::ui
{
class GridView;
class TypingHelpList;
} // namespace qp::grid::ui

namespace qp::printing
{

// The grid of a print editor: the model over the editor's rows, its view
// (the window's grid 0) and the typing-help list that serves it, whose lines
// come from the shared lists (the participant types of `competition()`).
// The database's refusals are shown through the port and the edit stays.
class GrilleEditeur
{
public:
    GrilleEditeur(Database &db, Interaction &ui, grid::Declaration declaration, QWidget *fenetre,
                  std::function<qint32()> competition = {});
    ~GrilleEditeur();
    GrilleEditeur(const GrilleEditeur &) = delete;
    GrilleEditeur &operator=(const GrilleEditeur &) = delete;

    grid::GridModel &modele() { return *m_modele; }
    grid::ui::GridView *vue() const { return m_vue; }
    grid::ui::TypingHelpList *liste() const { return m_liste; }

    // Reads the rows of the query again and makes the row of `cle` current
    // (the first row when absent); false when the grid is empty.
    bool charger(const grid::Query &requete, const QVariant &cle = {});
    // "Ajouter": the edited row is written first (refused, nothing is
    // added); `inserer` writes the new row and answers its key, and that row
    // becomes current. A refusal of the database is shown.
    void ajouter(const std::function<QVariant()> &inserer, const grid::Query &requete);
    // Whether the window may close: the edited row is written first;
    // refused, the close is ignored and the edit stays.
    bool fermeturePermise(QCloseEvent *event);
    // The key of the current row; Null when there is none.
    QVariant cleCourante() const;
    // Whether the current row is still in the base: one another workstation
    // deleted is told as deleted (once) and the rows are shown as they now
    // stand (`requete`). True with no current row.
    bool courantePresente(const grid::Query &requete);
    // Deletes the current row, without confirmation, once the cell being
    // typed is taken (refused, told once, nothing deleted); a refusal of the
    // database is shown and the row stays; a row already deleted elsewhere
    // is told as deleted and the rows are shown as they now stand.
    void supprimerCourante(const grid::Query &requete);
    // The value of `valeur` written into a cell of the current row by the
    // program (no check).
    template <typename Col> void ecrire(int ligne, Col colonne, const QVariant &valeur)
    {
        m_modele->setValue(ligne, static_cast<int>(colonne), valeur);
    }

private:
    Database &m_db;
    std::unique_ptr<grid::GridModel> m_modele;
    grid::TypingHelp m_aide;
    grid::ui::GridView *m_vue = nullptr;
    grid::ui::TypingHelpList *m_liste = nullptr;
};

// A button of the editors' "cmdAction" array. Each writes or deletes rows:
// its click leaves the cell being typed to its command, which sends it first
// and stops, the refusal told once, when it is refused.
QPushButton *boutonAction(QWidget *parent, int index, const QString &libelle);

} // namespace qp::printing
