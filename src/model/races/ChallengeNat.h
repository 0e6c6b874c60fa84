#pragma once

#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::competition
{
class cCompetition;
}

namespace qp::races
{

// Message of the races that do not conform.
inline constexpr int kMessageCoursesNonConformes = 652;

// The races of the competition that cannot count for the national cross
// challenge: one line each ("\r\nEpreuve->Course - catégorie non définie"), by
// event and race name. A read that fails stops the check: the lines gathered
// until then come back with the failure, and the races do not conform.
struct ConformiteChallenge {
    QStringList lignes;
    std::optional<Error> echec;
    bool conformes() const { return lignes.isEmpty() && !echec; }
};
ConformiteChallenge IsCoursesConformesChallengeNat(Database &db, qint32 noCompetition);

struct IssueChallenge {
    bool fait = false;    // false: the user declined, or it failed (reported)
    bool refresh = false; // the tree must be reloaded
};

// Splits the competition's ordinary races for the challenge, or (suppression)
// deletes the sub-races and unmarks the marked races, after the user's
// confirmation, with the busy pointer, in one transaction: a failure leaves
// every race as it was, is reported, and asks for the tree to be read again.
IssueChallenge ScinderCoursesChallengeNat(competition::cCompetition &competition, bool suppression, Interaction &ui);

} // namespace qp::races
