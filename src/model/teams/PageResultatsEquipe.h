#pragma once

// What the buttons of a race's team results page do, without widgets: the
// ranking, the stored filters and the qualification, with the questions and
// messages the user meets. The page widget renders `lignes()` and the
// visibility flags, and calls these members.

#include "core/Runtime.h"
#include "grid/Declaration.h"
#include "rules/CriteresQualif.h"
#include "rules/FiltresEquipe.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

#include <memory>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::teams
{

// The columns of the team results grid: the ranking, read only, but for the
// places and the points of an adapted youth event ranked by place, typed by
// the user.
#define QP_TEAM_RESULT_COLUMNS(X)                                                                                      \
    X(tResultatEquipe, place, .caption = "Place", .width = 50, .writable = true, .emptyLast = true)                    \
    X(tResultatEquipe, placecumul, .caption = "Point", .width = 60, .locked = true, .writable = true,                  \
      .sortField = "placecumuln")                                                                                      \
    X(tResultatEquipe, performancecumul, .caption = "Temps cumul", .width = 90, .locked = true,                        \
      .sortField = "performancecumuln")                                                                                \
    X(tResultatEquipe, qualif, .caption = "Qualif", .width = 45, .locked = true)                                       \
    X(tResultatEquipe, nomequipe, .caption = "Equipe", .width = 160, .locked = true, .name = true)                     \
    X(tResultatEquipe, indiceequipe, .caption = "N°", .width = 35, .locked = true)                                     \
    X(tResultatEquipe, detailc, .caption = "Comptent dans les points", .width = 260, .locked = true)                   \
    X(tResultatEquipe, detailnc, .caption = "Ne comptent pas", .width = 200, .locked = true)                           \
    X(tResultatEquipe, noequipe, .visible = false, .locked = true)                                                     \
    X(tResultatEquipe, performancecumuln, .visible = false, .locked = true)                                            \
    X(tResultatEquipe, lastplace, .visible = false, .locked = true)                                                    \
    X(tResultatEquipe, lastperfn, .visible = false, .locked = true)                                                    \
    X(tResultatEquipe, placecumuln, .visible = false, .writable = true)                                                \
    X(tResultatEquipe, noresultatequipe, .visible = false, .locked = true)

QP_GRID_COLUMNS(ResEqCol, QP_TEAM_RESULT_COLUMNS)

// A team's place typed on a team results grid (a race's or an Ekiden
// event's): its digits alone, else refused with the grid's message and left
// in the cell to be corrected. Other cells are accepted.
grid::CellVerdict VerifierPlaceEquipeTapee(const grid::CellEdit &cell);

class PageResultatsEquipe
{
public:
    // The page of a race's team results whose criteria, stored filter shown
    // and sort are kept in `vue`: the race's team results object holds it
    // for as long as it lives, so the page shows them again when it comes
    // back.
    PageResultatsEquipe(Database &db, Interaction &ui, rules::VueResultatsEquipe &vue, qint32 noCourse,
                        bool modeTempsReel = false);
    // The same with a view of its own.
    PageResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel = false);
    ~PageResultatsEquipe();

    const rules::ReglesEquipe &regles() const { return m_regles; }
    // What the page shows, which its prints follow: the criteria in force
    // (only "Appliquer filtre" and the choice of a stored filter change
    // them), the stored filter shown and the grid's order.
    rules::VueResultatsEquipe &vue() { return *m_vue; }
    const rules::VueResultatsEquipe &vue() const { return *m_vue; }
    rules::CriteresFiltreEquipe &criteres() { return m_vue->criteres; }
    const rules::CriteresFiltreEquipe &criteres() const { return m_vue->criteres; }
    // The stored filter shown; none for the plain ranking.
    std::optional<qint32> noFiltreImp() const { return m_vue->noFiltre; }

    // The rows the grid shows: the current ranking under the page's filter.
    QList<rules::ResultatEquipeRow> lignes();
    // The grid of the rows, under the race's ranking rules. Points typed
    // for an adapted youth event rank the teams as the row is written, in
    // its transaction, and the race's team podiums go; so do they with a
    // place typed.
    grid::Declaration grille();
    // What the ranking that followed a row's write found, shown once the
    // write has ended.
    void AfficherConstatsEcriture();
    // The same rows as the grid's query (the grid adds the order).
    SqlStatement requeteGrille() const;
    // "Supprimer résultats non filtrés": offered while the plain ranking is
    // shown and has rows.
    bool supprimerNonFiltresVisible();

    // Showing the page: the plain ranking's rows brought into line with the
    // race's teams (not numbered).
    bool Update();
    // "Calcul place". False when it failed (the error was shown).
    bool CalculPlace();
    // "Calcul qualif.": the race's qualification on the ranking shown, its
    // teams then its athletes against the criteria in the order of the
    // race's criteria grid. False when it failed (the error was shown).
    bool CalculQualif(bool modeTempsReel, const rules::TriQualif &triCriteres = {});
    // The stored filters in name order.
    QList<rules::FiltreEquipeRow> filtres();
    // "Appliquer filtre": the criteria read from the page's fields become
    // those in force.
    void Filtrer(const rules::CriteresFiltreEquipe &lus);
    // The choice made in the stored-filter list. None (no item chosen, as
    // when a field is edited): the plain ranking, under the criteria in
    // force. 0 (the blank item), or a number that is no filter of the race:
    // the plain ranking, the criteria cleared. A stored filter's number: its
    // ranking, its criteria in force.
    void SetFiltre(std::optional<qint32> choix);
    // "Ajouter filtre": the criteria read from the page's fields stored as a
    // new filter and ranked; it is shown, its criteria in force.
    bool AjouterFiltre(const rules::CriteresFiltreEquipe &lus);
    // "Supprimer": asks, then deletes the current stored filter; the plain
    // ranking is shown, the criteria cleared. True when the filters are to
    // be listed again: deleted, or found changed elsewhere since it was read
    // (nothing deleted, told).
    bool DelteFiltre();
    // "Libellé du filtre...": asks the new name of the current filter. True
    // when the filters are to be listed again: renamed, or found renamed or
    // deleted elsewhere (told; a deleted one leaves the plain ranking shown,
    // the criteria cleared).
    bool UpdateNomFiltre();
    // "Mettre à jour les résultats filtrés".
    bool UpdateFiltre();
    // "Supprimer résultats non filtrés": the plain ranking's rows deleted
    // and rebuilt.
    bool SupprimerNonFiltres();

private:
    rules::CoucheEquipe couche() const { return {m_regles.noCourse, m_vue->noFiltre}; }
    template <typename F> bool rapporter(F &&operation);

    Database &m_db;
    Interaction &m_ui;
    rules::ReglesEquipe m_regles;
    std::unique_ptr<rules::VueResultatsEquipe> m_vuePropre;
    rules::VueResultatsEquipe *m_vue = nullptr;
    // The stored filter shown, as read when it was chosen: it is renamed or
    // deleted only while it still holds that.
    schema::FieldValues m_filtreLu;
    QList<Finding> m_constatsEcriture;
};

} // namespace qp::teams
