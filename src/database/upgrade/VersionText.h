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
enum class Comparaison { Egale = 0, PlusRecente = 1, PlusAncienne = 2 };

struct Numero {
    qint16 majeur = 0;
    qint16 mineur = 0;
};

// Reads "major.minor": each side of the first point is a number taken as a
// 16-bit integer. Throws qp::Error: a text without a point gives the
// runtime's invalid-call error (5), a side that is not a number type
// mismatch (13), a number out of range overflow (6).
Numero lire(const QString &text);

// How `stored` compares with `other`, numeric part by part ("3.10" is newer
// than "3.9"). Throws as lire().
Comparaison comparer(const QString &stored, const QString &other);

// Whether `stored` is older than `other`.
inline bool plusAncienne(const QString &stored, const QString &other)
{
    return comparer(stored, other) == Comparaison::PlusAncienne;
}

} // namespace version
} // namespace qp::upgrade
