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

enum class EntryListCol {
    Dossard,
    NoLicence,
    Nom,
    Prenom,
    AnneeNaissance,
    Sexe,
    Categorie,
    Nationalite,
    NomEquipe,
    IndiceEquipe,
    TypeParticipant,
    Commentaire,
    Hc,
    NoDept,
    NoLigue,
    NomClub,
    TypeEngagement,
    TypeLicence,
    PerfEngagement,
    Pratiquant,
    CodeEtranger,
    NoAthlete,
    PerfEngagementN,
    NoEquipe,
    NoCompetitionA,
    NoCompetitionE,
    NoEpreuveCompetition,
    NoEngagement,
    Count
};

enum class EntryFormCol {
    Dossard,
    NoLicence,
    Nom,
    Prenom,
    AnneeNaissance,
    Sexe,
    Categorie,
    Nationalite,
    NoDept,
    NoLigue,
    NomEquipe,
    IndiceEquipe,
    NomClub,
    TypeEngagement,
    TypeParticipant,
    TypeLicence,
    Hc,
    PerfEngagement,
    Commentaire,
    CotisationPaye,
    CertifMedicalFourni,
    Invite,
    Pratiquant,
    CodeEtranger,
    NoAthlete,
    PerfEngagementN,
    NoEquipe,
    NoCompetitionA,
    NoCompetitionE,
    NoEpreuveCompetition,
    NoEngagement,
    // The athlete's address, read by the form.
    Adresse1,
    Adresse2,
    Ville,
    CodePostal,
    Email,
    Tel,
    Count
};

// The grid of the entry list (index 0) and of the list under the form (4).
grid::Declaration entryListGrid();
grid::Declaration entryFormGrid();

struct EntriesQueryOptions {
    qint32 noEpreuve = 0;
    bool clubLabel = false; // the club's print label (ImpLibClubMSL) rather than its name, by the real club
    // This workstation's bib range, when it is in force.
    std::optional<std::pair<qint32, qint32>> bibRange{};
};

// GetReqEngagement: the event's entries with their athlete, team and club
// (an entry without athlete or team is still a row).
grid::Query entriesQuery(const EntriesQueryOptions &options);

} // namespace qp::events
