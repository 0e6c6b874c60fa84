#pragma once

// Whether an athlete's licence lets the athlete be entered in the selected
// competition, asking the user when it does not.

#include <QString>
#include <QVariant>

namespace qp
{
class Interaction;
}
namespace qp::competition
{
class cCompetition;
}

namespace qp::athletes
{

enum class LicenceVerdict {
    Valide,  // the athlete may be entered
    Accepte, // the licence breaks the type or validity rule and the user entered the athlete anyway
    Refuse   // the user refused the entry
};

// The licence data of an athlete not yet in the competition (a licensee).
struct DonneesLicence {
    QVariant pratiquant{};       // the practising flag; Null: nothing to test
    QString typeLicence{};       // empty: nothing to test
    QVariant dateValidLicence{}; // Null: no limit
    QString libelle{};           // shown in the questions when not empty
};

// TestValidEngagementOnAthlete. With an athlete number (not 0), the licence
// data are the athlete's own row (none found: valid); otherwise `donnees`.
// Database failures are thrown.
LicenceVerdict TestValidEngagementOnAthlete(const competition::cCompetition &competition, const QVariant &noAthlete,
                                            const DonneesLicence &donnees = {});
// The same, its questions asked through `ui` (a write's replayed questions).
LicenceVerdict TestValidEngagementOnAthlete(const competition::cCompetition &competition, Interaction &ui,
                                            const QVariant &noAthlete, const DonneesLicence &donnees = {});

} // namespace qp::athletes
