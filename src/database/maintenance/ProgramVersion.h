#pragma once

#include <QString>

namespace qp::maintenance
{

// The program's version: major, minor (the structure version of its
// database is "major.minor") and revision.
struct ProgramVersion {
    int major = 3;
    int minor = 33;
    int revision = 0;

    // "3.33.2": decimal numbers without leading zeros, joined by points.
    QString texte() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision); }
    // The updater's form: 3.33 revision 2 gives 3033002.
    QString versionId() const
    {
        return QStringLiteral("%1%2%3")
            .arg(major)
            .arg(minor, 3, 10, QLatin1Char('0'))
            .arg(revision, 3, 10, QLatin1Char('0'));
    }
};

inline constexpr ProgramVersion kProgramVersion{};

} // namespace qp::maintenance
