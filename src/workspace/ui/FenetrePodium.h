#pragma once

#include "grid/TypingHelp.h"
#include "model/races/GestionPodium.h"

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;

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

namespace qp::workspace
{

// "Podiums": the podiums of a competition or of one race, one group at a
// time, with the navigation between groups, the detection, validation,
// deletion and print of the group, the grid's popup (places by hand,
// duplicate, delete, validate one podium) and the typing help of the level,
// place and category. Modeless; one window serves every opening.
class FenetrePodium : public QWidget
{
    Q_OBJECT

public:
    // `imprimer` prints the podiums of a kind over a competition and race
    // (0: the whole competition).
    using Impression = std::function<void(records::TypePodium type, qint32 noCompetition, qint32 noCourse)>;
    FenetrePodium(Database &db, Interaction &ui, Impression imprimer, QWidget *parent = nullptr);
    ~FenetrePodium() override;

    void InitForm(const races::GestionPodium::Ouverture &ouverture);

    races::GestionPodium &modele() { return m_modele; }
    grid::ui::GridView &grille() const { return *m_vue; }
    grid::ui::TypingHelpList &aide() const { return *m_liste; }
    // The grid's popup as the right button shows it on the current row;
    // nullptr without a current row.
    QMenu *menuPodium();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afficherGroupe();
    void afficherCompteur();
    // Runs a command on the model; a failure is reported and the window
    // stays usable.
    void executer(const std::function<void()> &commande);
    void apresSaisie(int ligne);

    races::GestionPodium m_modele;
    Interaction &m_ui;
    Impression m_imprimer;
    grid::TypingHelp m_typingHelp;
    grid::ui::GridView *m_vue = nullptr;
    grid::ui::TypingHelpList *m_liste = nullptr;
    QPushButton *m_nav[4] = {};
    QLabel *m_compteur = nullptr;
    QLabel *m_titre = nullptr;
    QLabel *m_nbPodium = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace qp::workspace
