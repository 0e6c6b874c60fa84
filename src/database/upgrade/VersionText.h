#pragma once

#include <QString>

namespace qp::upgrade
{

// The structure version of this program: its major and minor version numbers
// (the revision takes no part). It is also the last upgrade step.
inline const QString kVersionProgramme = QStringLiteral("3.33");

namespace version
{

// Outcome of a comparison of a stored version with another.
inline constexpr int kPlusAncienne = 2;
inline constexpr int kPlusRecente = 1;
inline constexpr int kEgale = 0;

struct Numero {
    qint16 majeur = 0;
    qint16 mineur = 0;
};

// Reads "major.minor": each side of the first point is a number taken as a
// 16-bit integer. Throws qp::Error: a text without a point gives the
// runtime's invalid-call error (5), a side that is not a number type
// mismatch (13), a number out of range overflow (6).
Numero lire(const QString &text);

// 2 when `stored` is older than `other`, 1 when newer, 0 when equal; numeric
// part by part ("3.10" is newer than "3.9"). Throws as lire().
int comparer(const QString &stored, const QString &other);

// Whether `stored` is older than `other`.
inline bool plusAncienne(const QString &stored, const QString &other)
{
    return comparer(stored, other) == kPlusAncienne;
}

} // namespace version
} // namespace qp::upgrade
