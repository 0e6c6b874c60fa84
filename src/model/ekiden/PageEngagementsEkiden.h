#pragma once

// What the entries page of an Ekiden event does, without widgets: the team
// entries of the event, the legs of the team entry chosen, and the buttons
// of its composition ("Nouveau", "Supprimer") with the messages the user
// meets.

#include "core/HelpersSql.h"
#include "grid/Declaration.h"
#include "rules/RelaisEkiden.h"

#include <functional>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::ekiden
{

// The team entries of the event. The team is typed by its name (and index)
// for the fill-in that links the entry to it; the team itself is never
// renamed from here. Its category, sex and challenge are typed into it.
#define QP_EKIDEN_ENTRY_COLUMNS(X)                                                                                     \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 180, .help = grid::HelpKind::Teams, .name = true)              \
    X(tEquipe, indiceequipe, .caption = "n°", .width = 35)                                                             \
    X(tEquipe, categorie, .caption = "Categ.", .width = 45, .writable = true, .help = grid::HelpKind::Categories)      \
    X(tEquipe, sexe, .caption = "Sx", .width = 35, .writable = true)                                                   \
    X(tEquipe, noclub, .caption = "N° club", .width = 60, .locked = true)                                              \
    X(tEquipe, typeparticipant, .caption = "Challenge", .width = 70, .writable = true,                                 \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tEngagementEkiden, commentaire, .caption = "info. libre", .width = 150, .writable = true)                        \
    X(tEngagementEkiden, noequipe, .visible = false, .writable = true)                                                 \
    X(tEngagementEkiden, noepreuvecompetition, .visible = false, .writable = true)                                     \
    X(tEngagementEkiden, noengagement, .visible = false, .locked = true)
QP_GRID_COLUMNS(EngEkCol, QP_EKIDEN_ENTRY_COLUMNS)

// The legs of a team entry; the bib is typed, the runner is found from the
// licence or the name typed (or picked in the typing-help list).
#define QP_RELAIS_COLUMNS(X)                                                                                           \
    X(tCompositionRelais, dossard, .caption = "Dossard", .width = 60, .writable = true)                                \
    X(tAthlete, nolicence, .caption = "Licence", .width = 80)                                                          \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .writable = true, .help = grid::HelpKind::Athletes, .name = true) \
    X(tAthlete, prenom, .caption = "Prénom", .width = 100, .writable = true, .name = true)                             \
    X(tAthlete, anneenaissance, .caption = "Naiss.", .width = 60, .writable = true)                                    \
    X(tAthlete, sexe, .caption = "Sx.", .width = 35, .writable = true)                                                 \
    X(tAthlete, categorie, .caption = "Categ.", .width = 50, .writable = true, .help = grid::HelpKind::Categories)     \
    X(tAthlete, nationalite, .caption = "Nat.", .width = 45, .writable = true, .help = grid::HelpKind::Nationalities)  \
    X(tAthlete, noligue, .caption = "Ligue", .width = 45, .writable = true, .help = grid::HelpKind::Leagues)           \
    X(tAthlete, nodept, .caption = "Dép.", .width = 45, .writable = true, .help = grid::HelpKind::Departments)         \
    X(tAthlete, typelicence, .caption = "Type licence", .width = 70, .locked = true)                                   \
    X(tAthlete, pratiquant, .caption = "Prat.", .width = 40, .locked = true, .format = grid::Format::YesNo)            \
    X(tCompositionRelais, ordreathlete, .caption = "Ordre", .width = 45, .locked = true)                               \
    X(tCompositionRelais, nocompositionrelais, .visible = false, .locked = true)                                       \
    X(tCompositionRelais, noengagement, .visible = false, .locked = true)                                              \
    X(tCompositionRelais, noathlete, .visible = false, .writable = true)
QP_GRID_COLUMNS(RelaisCol, QP_RELAIS_COLUMNS)

class PageEngagementsEkiden
{
public:
    PageEngagementsEkiden(Database &db, Interaction &ui, qint32 noEpreuveEk, rules::OptionsRelais options);

    // Whether a bib is free for a leg of a team entry (the event's rule:
    // over the event or the whole competition). Unset: over the event.
    std::function<bool(const QVariant &dossard, qint32 noEngagement)> dossardLibre;
    // The central check of a runner's or a team's own field typed in the
    // grids (a runner's derived fields written too). Unset: accepted.
    std::function<grid::CellVerdict(grid::RowEdit &row, grid::CellEdit &cell)> controleCentral;
    // The check of a leg's row before it is written (its runner's first
    // name against its sex). Unset: accepted.
    std::function<grid::RowVerdict(grid::RowEdit &row)> controleLigneRelais;

    grid::Declaration grilleEquipes() const;
    SqlStatement requeteEquipes() const;
    // "Nouveau": an empty team entry of the event, its team typed next; its
    // key, 0 when it could not be written (shown).
    qint32 AjouterEngagement();
    // A bib typed on a leg is refused when another team entry wears it (632)
    // or when it is outside this workstation's range (656); a licence that
    // cannot be one is refused (626). The runner's own fields are typed into
    // the runner, once the leg has one.
    grid::Declaration grilleRelais() const;
    // The legs of the team entry, by position.
    SqlStatement requeteRelais(qint32 noEngagement) const;

    // "Nouveau": a leg at the team's next position with its bib; its key.
    // Refusals (no team entry chosen, nine legs, a bib outside this
    // workstation's range) are shown.
    std::optional<qint32> AjouterRelais(std::optional<qint32> noEngagement);
    // "Supprimer": the leg, unless it has a result (shown).
    // Given `lu`, the leg as the grid read it: one another workstation
    // changed since is not deleted (told).
    bool SupprimerRelais(qint32 noCompositionRelais, const schema::FieldValues &lu = {});
    // The positions the runner of the leg may move to (the popup's items).
    QList<int> positions(qint32 noCompositionRelais) const;
    // A popup position: the runner moved there, the runners swapped.
    bool ChangeOrdreAthlete(qint32 noCompositionRelais, int ordre);

private:
    Database &m_db;
    Interaction &m_ui;
    qint32 m_noEpreuve = 0;
    rules::OptionsRelais m_options;
};

} // namespace qp::ekiden
