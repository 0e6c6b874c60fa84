#pragma once

// What the buttons of a race's team results page do, without widgets: the
// ranking, the stored filters and the qualification, with the questions and
// messages the user meets. The page widget renders `lignes()` and the
// visibility flags, and calls these members.

#include "core/Runtime.h"
#include "grid/Declaration.h"
#include "rules/FiltresEquipe.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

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
    X(tResultatEquipe, place, .caption = "Place", .width = 50, .writable = true)                                       \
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

class PageResultatsEquipe
{
public:
    PageResultatsEquipe(Database &db, Interaction &ui, qint32 noCourse, bool modeTempsReel = false);

    const rules::ReglesEquipe &regles() const { return m_regles; }
    // The criteria being edited ("Appliquer filtre" copies them here).
    rules::CriteresFiltreEquipe criteres;
    // The stored filter shown; none for the plain ranking.
    std::optional<qint32> noFiltreImp() const { return m_noFiltre; }
    QString champTri = QStringLiteral("place");
    bool triDecroissant = false;

    // What the page shows, for its prints.
    rules::VueResultatsEquipe vue() const { return {criteres, m_noFiltre, champTri, triDecroissant}; }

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
    // teams then its athletes. False when it failed (the error was shown).
    bool CalculQualif(bool modeTempsReel);
    // The stored filters in name order.
    QList<rules::FiltreEquipeRow> filtres();
    // Chooses a stored filter (none: the plain ranking); its criteria
    // become the page's.
    void SetFiltre(std::optional<qint32> noFiltre);
    // "Ajouter filtre": the page's criteria stored and ranked.
    bool AjouterFiltre();
    // "Supprimer": asks, then deletes the current stored filter.
    bool DelteFiltre();
    // "Libellé du filtre...": asks the new name of the current filter.
    bool UpdateNomFiltre();
    // "Mettre à jour les résultats filtrés".
    bool UpdateFiltre();
    // "Supprimer résultats non filtrés": the plain ranking's rows deleted
    // and rebuilt.
    bool SupprimerNonFiltres();

private:
    rules::CoucheEquipe couche() const { return {m_regles.noCourse, m_noFiltre}; }
    template <typename F> bool rapporter(F &&operation);

    Database &m_db;
    Interaction &m_ui;
    rules::ReglesEquipe m_regles;
    std::optional<qint32> m_noFiltre;
    QList<Finding> m_constatsEcriture;
};

} // namespace qp::teams
