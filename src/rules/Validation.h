#pragma once

// The central check of every value about to be stored from a grid, a page or
// a writer. It shows nothing: it answers the first refused field as a finding
// (its message number) and writes, for the fields it knows, the value to
// store (case normalised, birth text made a date or a four-digit year, an
// empty team index made Null).

#include "core/Finding.h"
#include "core/Runtime.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace qp
{
class Database;
}

namespace qp::rules
{

// One field of the validation dictionary.
struct ValidationItem {
    QVariant entered{}; // as typed: a text, a number, "" or Null
    QVariant stored{};  // the value to store, written by the check for the fields it normalises
};

// Field name (lower case) -> item, visited in the order the fields were added.
// Some fields are context only: "noathlete", "noengagement" (the entry being
// edited), "nochrono" (present: bibs repeat, no uniqueness), "modifiable"
// (1: the event code is required), "epreuveduree" (1: a fixed-duration race).
using ValidationDict = OrderedMap<ValidationItem>;

// A dictionary of fields as entered, in this order.
ValidationDict validationDict(std::initializer_list<std::pair<QString, QVariant>> fields);

// The bibs of the event selected in the workspace.
struct BibRules {
    // This workstation's bib input range, when the competition is in network use.
    std::optional<std::pair<qint32, qint32>> inputRange;
    // Whether no other entry (than the given one, 0 for none) holds the bib,
    // over the event or the competition as the event decides.
    std::function<bool(qint32 bib, qint32 noEngagement)> isUnique;
};

struct ValidationContext {
    QDate today{};                         // two-digit birth years and dates without a year
    std::optional<qint32> noCompetition{}; // selected competition: who holds a licence number
    std::optional<BibRules> bibs{};        // selected event: bib range and uniqueness
};

// Message numbers of the check.
namespace message
{
inline constexpr int kDepartement = 613;
inline constexpr int kEpreuveOfficielle = 619;
inline constexpr int kDistanceTour = 621;
inline constexpr int kDistanceDepart = 622;
inline constexpr int kSexe = 623;
inline constexpr int kLigue = 624;
inline constexpr int kLicenceAttribuee = 625;
inline constexpr int kFormatLicence = 626;
inline constexpr int kNaissance = 628;
inline constexpr int kFormatDossard = 629;
inline constexpr int kIndiceEquipe = 630;
inline constexpr int kDistanceCourse = 631;
inline constexpr int kDossardAttribue = 632;
inline constexpr int kTypeEngagement = 634;
inline constexpr int kNoCompetition = 645;
inline constexpr int kNationalite = 647;
inline constexpr int kCategorie = 648;
inline constexpr int kTypeCross = 655;
inline constexpr int kPlageDossard = 656;
inline constexpr int kDuree = 659;
inline constexpr int kNomCourse = 660;
} // namespace message

// Checks the fields in their order and stops at the first refusal, which it
// answers; nothing when every field passed. Each visited item gets its
// value to store (the failing item and the later ones are left as they
// were). Lookups that fail in the database throw qp::Error.
std::optional<Finding> ControleDonnees(Database &db, ValidationDict &dict, const ValidationContext &context);

} // namespace qp::rules
