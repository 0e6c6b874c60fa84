#pragma once

#include <QString>
#include <QStringList>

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

// One line per race of the competition that cannot count for the national
// cross challenge ("\r\nEpreuve->Course - catégorie non définie"), by event
// and race name; nothing when all conform.
QStringList IsCoursesConformesChallengeNat(Database &db, qint32 noCompetition);

struct IssueChallenge {
    bool fait = false;    // false: the user declined, or it failed (reported)
    bool refresh = false; // the tree must be reloaded
};

// What a split (or its removal) stopped by the user says.
inline const QString kDecoupageAnnule =
    QStringLiteral("Découpage des courses annulé : aucune course n'a été modifiée.");
inline const QString kSuppressionAnnulee =
    QStringLiteral("Suppression des courses scindées annulée : aucune course n'a été modifiée.");

// Splits the competition's ordinary races for the challenge, or (suppression)
// deletes the sub-races and unmarks the marked races, after the user's
// confirmation and in one transaction: a failure or a cancel (Cancel or
// Escape between two races) leaves every race as it was, is reported, and
// asks for the tree to be read again.
IssueChallenge ScinderCoursesChallengeNat(competition::cCompetition &competition, bool suppression, Interaction &ui);

} // namespace qp::races
