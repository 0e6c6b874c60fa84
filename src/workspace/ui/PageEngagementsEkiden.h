#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace qp::grid
{
class GridModel;
namespace ui
{
class GridView;
class TypingHelpList;
} // namespace ui
} // namespace qp::grid
namespace qp::ekiden
{
class PageEngagementsEkiden;
}

namespace qp::workspace
{

class InterrupteurPlage;
class Workspace;

// The entries page of an Ekiden event: its team entries ("Nouveau" gives an
// empty one whose team is typed by name, with the teams' typing help) and,
// below, the composition of the team entry chosen ("Composition de l'équipe
// : "), whose runners are typed by licence or name, with the athletes'
// typing help. The team entry chosen is the one the persons ticked in the
// athlete search join. This workstation's bib range of the event, in network
// use, is always in force here.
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
    InterrupteurPlage &plageSaisie() const { return *m_plage; }
    // The runner of the current leg moved to a position (the popup's items).
    void changeOrdreAthlete(int ordre);
    // The positions offered to the current leg's runner; none without one.
    QList<int> positionsOffertes() const;

private:
    // The composition of the team entry of the current row.
    void afficherComposition(const QVariant &relais = {});
    std::optional<qint32> engagementCourant() const;
    void nouvelEngagement();
    void nouveauRelais();
    // "Recherche...": the persons ticked in the athlete search become legs
    // of the team entry shown.
    void rechercheAthletes();
    void compter();
    // Down on the last filled row asks for a new row, as "Nouveau"; Delete
    // on a team name takes the entry's team away.
    bool touche(grid::ui::GridView &view, QKeyEvent &e);
    // A value typed into a cell of a grid: the data entry fills the row in.
    void editionFinie(grid::ui::GridView &view, const QModelIndex &index);

    Workspace &m_ws;
    std::unique_ptr<ekiden::PageEngagementsEkiden> m_commandes;
    std::unique_ptr<grid::GridModel> m_modeleEquipes;
    std::unique_ptr<grid::GridModel> m_modeleRelais;
    QLabel *m_titre = nullptr;
    grid::ui::GridView *m_grilleEquipes = nullptr;
    grid::ui::GridView *m_grilleRelais = nullptr;
    grid::ui::TypingHelpList *m_aide = nullptr;
    QLabel *m_nombre = nullptr;
    InterrupteurPlage *m_plage = nullptr;
    QGroupBox *m_composition = nullptr;
    QPushButton *m_nouveauRelais = nullptr;
    QPushButton *m_supprimerRelais = nullptr;
    QPushButton *m_rechercheRelais = nullptr;
    // A typed value went into a cell of that model since the edit began.
    QPointer<grid::GridModel> m_valeurEcrite;
    bool m_choixEquipe = false; // a team picked in the typing help goes in
};

} // namespace qp::workspace
