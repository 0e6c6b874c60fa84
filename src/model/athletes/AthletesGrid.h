#pragma once

// The grid of the athletes of a competition (the athletes page): every field
// of the athlete, edited in place, with its club's name and print label.

#include "grid/Declaration.h"

#include <QString>
#include <QVariant>

namespace qp::athletes
{

// The club's name and print label are shown beside its key, never written.
// The list shows its twenty columns; the athlete's other fields, from "P. lic.
// club" on, are columns of the design read with the row for the panel beside
// the grid, kept hidden, their captions naming them where a message does.
#define QP_ATHLETE_COLUMNS(X)                                                                                          \
    X(tAthlete, nolicence, .caption = "Licence", .width = 75, .writable = true)                                        \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .writable = true, .name = true)                                   \
    X(tAthlete, prenom, .caption = "Prenom", .width = 100, .writable = true, .name = true)                             \
    X(tAthlete, anneenaissance, .caption = "Naiss.", .width = 75, .writable = true)                                    \
    X(tAthlete, sexe, .caption = "Sexe", .width = 38, .writable = true)                                                \
    X(tAthlete, categorie, .caption = "Cat.", .width = 42, .writable = true, .help = grid::HelpKind::Categories)       \
    X(tAthlete, nationalite, .caption = "Nat.", .width = 42, .writable = true, .help = grid::HelpKind::Nationalities)  \
    X(, nomclub, .caption = "Club ZAT", .width = 150, .locked = true, .name = true)                                    \
    X(, libimpclubmsl, .caption = "Club ZAT", .width = 150, .visible = false, .locked = true)                          \
    X(tAthlete, noligue, .caption = "Ligue", .width = 42, .writable = true, .help = grid::HelpKind::Leagues)           \
    X(tAthlete, nodept, .caption = "Dép.", .width = 40, .writable = true, .help = grid::HelpKind::Departments)         \
    X(tAthlete, typelicence, .caption = "Type licence", .width = 70, .writable = true)                                 \
    X(tAthlete, pratiquant, .caption = "Prat.", .width = 38, .writable = true, .format = grid::Format::YesNo)          \
    X(tAthlete, anpremlicence, .caption = "P. Lic", .width = 45, .writable = true)                                     \
    X(tAthlete, datevalidlicence, .caption = "Val. Lic", .width = 75, .writable = true,                                \
      .format = grid::Format::ShortDate)                                                                               \
    X(tAthlete, datemutation, .caption = "Mutation", .width = 75, .writable = true, .format = grid::Format::ShortDate) \
    X(tAthlete, codemute, .caption = "Code Mut.", .width = 55, .writable = true)                                       \
    X(tAthlete, niveauclassean_1, .caption = "Niv. Class", .width = 60, .writable = true)                              \
    X(tAthlete, codeetranger, .caption = "Situation", .width = 55, .writable = true)                                   \
    X(tAthlete, datecartesejour, .caption = "Carte séjour", .width = 75, .writable = true,                             \
      .format = grid::Format::ShortDate)                                                                               \
    X(tAthlete, datepremlicenceclub, .caption = "P. lic. club", .width = 75, .visible = false, .writable = true,       \
      .format = grid::Format::ShortDate)                                                                               \
    X(tAthlete, datemaj, .caption = "Date Maj", .width = 75, .visible = false, .writable = true,                       \
      .format = grid::Format::ShortDate)                                                                               \
    X(tAthlete, officiel, .caption = "Officiel", .width = 70, .visible = false, .writable = true)                      \
    X(tAthlete, entraineur, .caption = "Entraineur", .width = 70, .visible = false, .writable = true)                  \
    X(tAthlete, adresse1, .caption = "Adresse 1", .width = 120, .visible = false, .writable = true)                    \
    X(tAthlete, adresse2, .caption = "Adresse 2", .width = 120, .visible = false, .writable = true)                    \
    X(tAthlete, codepostal, .caption = "CP", .width = 50, .visible = false, .writable = true)                          \
    X(tAthlete, ville, .caption = "Ville", .width = 100, .visible = false, .writable = true)                           \
    X(tAthlete, tel, .caption = "Tel", .width = 80, .visible = false, .writable = true)                                \
    X(tAthlete, email, .caption = "Email", .width = 120, .visible = false, .writable = true)                           \
    X(tAthlete, noathlete, .visible = false, .locked = true)                                                           \
    X(tAthlete, noclub, .visible = false, .writable = true)                                                            \
    X(tAthlete, noclubreel, .visible = false, .writable = true)

QP_GRID_COLUMNS(AthleteCol, QP_ATHLETE_COLUMNS)

grid::Declaration athletesGrid();

// The filters of the athlete list; an empty value filters nothing.
struct FiltresAthletes {
    qint32 noCompetition = 0;
    bool clubLabel = false; // the club by the real club (ImpLibClubMSL)
    QString categorie;      // "" or "TC": any
    QVariant noEquipe{};    // athletes entered in that team
    QString ligue;
    qint32 noEpreuve = 0; // athletes entered in that event
    QString sexe;
    QString typeParticipant; // athletes entered in a team of that challenge
};

// GetReqAthlete: each athlete of the competition once, however many entries
// it has; the filters on team, event and challenge keep the athletes with an
// entry matching them all.
grid::Query athletesQuery(const FiltresAthletes &filtres);

} // namespace qp::athletes
