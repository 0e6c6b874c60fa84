/*
 * Sets out the entry grids of an individual event as column lists, and declares what builds their
 * descriptions and their rows. QP_GRID_COLUMNS turns each list into a column type, which the
 * matching function, entryListGrid or entryFormGrid, loads into a grid::Declaration before adding
 * the table, key, joins and sort that both share. The rows come separately from entriesQuery,
 * whose single SELECT serves both column sets. The two sides meet through field names alone: a
 * column added to a list needs a field or alias of that name in the SELECT, and a field taken out
 * of the SELECT must leave both lists.
 */
#pragma once

// The grids of the entries of an individual event: the entry list (one row
// per entry, edited in place) and the list under the entry form (read only:
// the form edits the current entry). Both show the entry with its athlete,
// team and club; the athlete's own fields and the team's challenge typed in
// the list are written into the athlete and the team.

#include "grid/Declaration.h"

#include <optional>
#include <utility>

namespace qp::events
{

// The entry list: the entry's own fields are written into the entry, the
// athlete's into the athlete, the challenge into the team; the team's name
// and number are typed for the fill-in only.
#define QP_ENTRY_LIST_COLUMNS(X)                                                                                       \
    X(tEngagement_Individuel, dossard, .caption = "Dossard", .width = 55, .writable = true)                            \
    X(tAthlete, nolicence, .caption = "Licence", .width = 75, .writable = true)                                        \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .writable = true, .help = grid::HelpKind::Athletes, .name = true) \
    X(tAthlete, prenom, .caption = "Prénom", .width = 100, .writable = true, .name = true)                             \
    X(tAthlete, anneenaissance, .caption = "Naiss.", .width = 75, .writable = true)                                    \
    X(tAthlete, sexe, .caption = "Sexe", .width = 38, .writable = true)                                                \
    X(tAthlete, categorie, .caption = "Cat.", .width = 42, .writable = true, .help = grid::HelpKind::Categories,       \
      .builtFrom = {"anneenaissance", "sexe"})                                                                         \
    X(tAthlete, nationalite, .caption = "Nat", .width = 42, .writable = true, .help = grid::HelpKind::Nationalities)   \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 130, .help = grid::HelpKind::Teams, .name = true)              \
    X(tEquipe, indiceequipe, .caption = "N°", .width = 32)                                                             \
    X(tEquipe, typeparticipant, .caption = "Challenge", .width = 65, .writable = true,                                 \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tEngagement_Individuel, commentaire, .caption = "Info. libre", .width = 120, .writable = true)                   \
    X(tEngagement_Individuel, hc, .caption = "Hc", .width = 35, .writable = true, .format = grid::Format::YesNo)       \
    X(tAthlete, nodept, .caption = "Dép", .width = 40, .writable = true, .help = grid::HelpKind::Departments)          \
    X(tAthlete, noligue, .caption = "Ligue", .width = 42, .writable = true, .help = grid::HelpKind::Leagues)           \
    X(, nomclub, .caption = "Club", .width = 130, .locked = true, .name = true)                                        \
    X(tEngagement_Individuel, typeengagement, .caption = "Ind (I)", .width = 45, .writable = true)                     \
    X(tAthlete, typelicence, .caption = "Type licence", .width = 70, .writable = true)                                 \
    X(tEngagement_Individuel, perfengagement, .caption = "Perf", .width = 75, .writable = true, .editDigits = true)    \
    X(tAthlete, pratiquant, .caption = "Prat.", .width = 38, .writable = true, .format = grid::Format::YesNo)          \
    X(tAthlete, codeetranger, .caption = "Situation", .width = 60, .writable = true)                                   \
    QP_ENTRY_KEY_COLUMNS(X)

// The keys and the numeric twin, hidden, that both entry grids end with.
#define QP_ENTRY_KEY_COLUMNS(X)                                                                                        \
    X(tEngagement_Individuel, noathlete, .visible = false, .writable = true)                                           \
    X(tEngagement_Individuel, perfengagementn, .visible = false, .writable = true)                                     \
    X(tEngagement_Individuel, noequipe, .visible = false, .writable = true)                                            \
    X(, nocompetitiona, .visible = false, .locked = true)                                                              \
    X(, nocompetitione, .visible = false, .locked = true)                                                              \
    X(tEngagement_Individuel, noepreuvecompetition, .visible = false, .writable = true)                                \
    X(tEngagement_Individuel, noengagement, .visible = false, .locked = true)

// The list under the entry form, read only: the form edits its current entry
// through it, and reads the athlete's address from it.
#define QP_ENTRY_FORM_COLUMNS(X)                                                                                       \
    X(tEngagement_Individuel, dossard, .caption = "Dossard", .width = 55, .locked = true, .writable = true)            \
    X(tAthlete, nolicence, .caption = "Licence", .width = 75, .locked = true, .writable = true)                        \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .locked = true, .writable = true,                                 \
      .help = grid::HelpKind::Athletes, .name = true)                                                                  \
    X(tAthlete, prenom, .caption = "Prénom", .width = 100, .locked = true, .writable = true, .name = true)             \
    X(tAthlete, anneenaissance, .caption = "Naiss.", .width = 75, .locked = true, .writable = true)                    \
    X(tAthlete, sexe, .caption = "Sexe", .width = 38, .locked = true, .writable = true)                                \
    X(tAthlete, categorie, .caption = "Cat.", .width = 42, .locked = true, .writable = true,                           \
      .help = grid::HelpKind::Categories)                                                                              \
    X(tAthlete, nationalite, .caption = "Nat", .width = 42, .locked = true, .writable = true,                          \
      .help = grid::HelpKind::Nationalities)                                                                           \
    X(tAthlete, nodept, .caption = "Dép", .width = 40, .locked = true, .writable = true,                               \
      .help = grid::HelpKind::Departments)                                                                             \
    X(tAthlete, noligue, .caption = "Ligue", .width = 42, .locked = true, .writable = true,                            \
      .help = grid::HelpKind::Leagues)                                                                                 \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 130, .locked = true, .help = grid::HelpKind::Teams,            \
      .name = true)                                                                                                    \
    X(tEquipe, indiceequipe, .caption = "N°", .width = 32, .locked = true)                                             \
    X(, nomclub, .caption = "Club ZAT", .width = 130, .locked = true, .name = true)                                    \
    X(tEngagement_Individuel, typeengagement, .caption = "Ind (I)", .width = 45, .locked = true, .writable = true)     \
    X(tEquipe, typeparticipant, .caption = "Challenge", .width = 65, .locked = true, .writable = true,                 \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tAthlete, typelicence, .caption = "Type licence", .width = 70, .locked = true, .writable = true)                 \
    X(tEngagement_Individuel, hc, .caption = "HC", .width = 35, .locked = true, .writable = true,                      \
      .format = grid::Format::YesNo)                                                                                   \
    X(tEngagement_Individuel, perfengagement, .caption = "Perf", .width = 75, .locked = true, .writable = true,        \
      .editDigits = true)                                                                                              \
    X(tEngagement_Individuel, commentaire, .caption = "Info. libre", .width = 120, .locked = true, .writable = true)   \
    X(tEngagement_Individuel, cotisationpaye, .caption = "Cotisation", .width = 60, .locked = true, .writable = true,  \
      .format = grid::Format::YesNo)                                                                                   \
    X(tEngagement_Individuel, certifmedicalfourni, .caption = "Certif med", .width = 60, .locked = true,               \
      .writable = true, .format = grid::Format::YesNo)                                                                 \
    X(tEngagement_Individuel, invite, .caption = "Invité", .width = 45, .locked = true, .writable = true,              \
      .format = grid::Format::YesNo)                                                                                   \
    X(tAthlete, pratiquant, .caption = "Prat.", .width = 38, .locked = true, .writable = true,                         \
      .format = grid::Format::YesNo)                                                                                   \
    X(tAthlete, codeetranger, .caption = "Situation", .width = 60, .locked = true, .writable = true)                   \
    QP_ENTRY_KEY_COLUMNS(X)                                                                                            \
    X(tAthlete, adresse1, .visible = false, .locked = true)                                                            \
    X(tAthlete, adresse2, .visible = false, .locked = true)                                                            \
    X(tAthlete, ville, .visible = false, .locked = true)                                                               \
    X(tAthlete, codepostal, .visible = false, .locked = true)                                                          \
    X(tAthlete, email, .visible = false, .locked = true)                                                               \
    X(tAthlete, tel, .visible = false, .locked = true)

// An entry gives the owning table, the field, then its options. The table is left empty for
// nomclub, nocompetitiona and nocompetitione, which are aliases of the SELECT, and these are
// locked in both lists. The options are designated initializers, so they must follow the order in
// which their struct declares its members. Braces do not shield commas from the preprocessor:
// {"anneenaissance", "sexe"} reaches X as two arguments, so the X passed in has to be variadic.
// The entry list can name QP_ENTRY_KEY_COLUMNS above its definition because nothing is expanded
// before this line; the definition must stay above it.
QP_GRID_COLUMNS(EntryListCol, QP_ENTRY_LIST_COLUMNS)
QP_GRID_COLUMNS(EntryFormCol, QP_ENTRY_FORM_COLUMNS)

// The grid of the entry list and of the list under the form.
grid::Declaration entryListGrid();
// In the form's columns .locked stands beside .writable where the value can still be changed
// through the form, as for dossard, while .locked alone marks a value that is only shown or read,
// such as nomequipe or adresse1. The hidden key columns are shared with the entry list, so
// changing their options changes both grids; among them noengagement, the key of the row, is
// locked. The form's set also has cotisationpaye, certifmedicalfourni, invite and the address and
// contact fields, which the entry list leaves out although the SELECT returns them for both.
grid::Declaration entryFormGrid();

// What narrows and labels the rows of entriesQuery. The options are independent: the event is
// bound in every case, clubLabel changes only the club shown, and bibRange only adds a condition.
// For event 7 with the range {21, 50}, the bound values are 7, 21, 50, and bibs 21 and 50 are both
// kept. Without a range the list is just 7, and entries that have no bib yet are returned too;
// with one they are left out, so a caller that needs the whole event must leave bibRange empty. A
// range whose first bib is above its second matches no row.
struct EntriesQueryOptions {
    // Compared as it stands with the entry's noepreuvecompetition. The default 0 is no wildcard
    // for all events: it selects only entries stored under event 0, so the caller has to set it.
    qint32 noEpreuve = 0;
    // Switches two things at once: the club field that is read and the athlete's field that leads
    // to the club. When false, the name is found through A.noclub; when true, the label is found
    // through A.noclubreel. The two can point to different clubs: NouvelAthleteDeListe stores the
    // source row's noclub as noclubreel and puts the club it is given in noclub. An athlete whose
    // chosen field is empty or matches no club keeps his row, with a null nomclub, even when the
    // other field would have found one.
    bool clubLabel = false; // the club's print label (ImpLibClubMSL) rather than its name, by the real club
    // This workstation's bib range, when it is in force.
    std::optional<std::pair<qint32, qint32>> bibRange{};
};

// GetReqEngagement: the event's entries with their athlete, team and club
// (an entry without athlete or team is still a row).
grid::Query entriesQuery(const EntriesQueryOptions &options);

} // namespace qp::events
