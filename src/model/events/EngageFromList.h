#pragma once

// What entering the persons ticked in the athlete search needs of each,
// whatever the kind of event: finding the person again and checking the
// licence (which may ask), then creating the athlete of the competition.

#include "model/athletes/AthleteSearch.h"
#include "model/athletes/AthleteWriter.h"

#include <QVariantMap>
#include <optional>

namespace qp::competition
{
class cCompetition;
}

namespace qp::events
{

struct PersonneDeListe {
    QVariantMap row;  // the athlete's or licensee's row
    bool ici = false; // an athlete of this competition
};

// The person of a ticked item, found again (athletes of the competition
// first, then licensees), its licence accepted by the user; nothing when it
// is gone or refused. Asks its question: call it with no write open.
std::optional<PersonneDeListe> TrouverPersonneDeListe(competition::cCompetition &competition,
                                                      const athletes::AthleteTrouve &item);

// The club, league and department a new athlete takes.
struct ClubAthlete {
    QVariant noLigue, noDept, noClub;
};

// A new athlete of the competition from a licensee or an athlete of another
// competition: its club becomes the real club, the given one its club.
athletes::SavedAthlete NouvelAthleteDeListe(const athletes::AthleteContext &ctx, const QVariantMap &row,
                                            const ClubAthlete &club);

} // namespace qp::events
