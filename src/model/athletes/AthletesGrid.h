#pragma once

// The grid of the athletes of a competition (the athletes page): every field
// of the athlete, edited in place, with its club's name and print label.

#include "grid/Declaration.h"

#include <QString>
#include <QVariant>

namespace qp::athletes
{

enum class AthleteCol {
    NoLicence,
    Nom,
    Prenom,
    AnneeNaissance,
    Sexe,
    Categorie,
    Nationalite,
    NomClub,
    LibImpClubMsl,
    NoLigue,
    NoDept,
    TypeLicence,
    Pratiquant,
    AnPremLicence,
    DateValidLicence,
    DateMutation,
    CodeMute,
    NiveauClasseAn1,
    CodeEtranger,
    DateCarteSejour,
    DatePremLicenceClub,
    DateMaj,
    Officiel,
    Entraineur,
    Adresse1,
    Adresse2,
    CodePostal,
    Ville,
    Tel,
    Email,
    NoAthlete,
    NoClub,
    NoClubReel,
    Count
};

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
