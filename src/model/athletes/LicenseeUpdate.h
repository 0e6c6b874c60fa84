#pragma once

// An athlete of the selected competition compared with the licensee row of
// its licence number, and brought in line with it when asked: names, birth
// date, sex, club and real club, department and league, category computed
// again, licence dates and codes, update date.

#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "model/athletes/Athlete.h"

#include <QString>

#include <functional>
#include <optional>

namespace qp::athletes
{

struct LicenseeUpdate {
    QString licence;
    std::optional<qint32> noAthlete{}; // the athlete written (a new one when none, or of another competition)
    QString nom{};                     // the licensee's surname must be this one (case, accents aside); empty: no check
    bool write = false;                // write the athlete when it is absent or differs
    // A field the licensee row leaves empty keeps the athlete's value (an
    // athlete just made from a file keeps what the file gave).
    bool keepWhereLicenseeEmpty = false;
    // The athlete `noAthlete` as the caller read it (lower-case fields): it
    // is what the licensee row is compared with, and the athlete is written
    // only while its row still holds it (for the fields written and its
    // links); a row deleted or changed elsewhere meanwhile throws the
    // collision, and no new athlete takes the place of a deleted one.
    const schema::FieldValues *lu = nullptr;
};

struct LicenseeComparison {
    // The competition has no athlete of that licence, or it differs from
    // the licensee row (the update date aside).
    bool differs = false;
    std::optional<qint32> written{}; // the athlete written
    // The licensee's value of each compared field (numbers for numeric
    // fields), and the athlete's as text (when it exists); a yes/no field as
    // "Oui" or "Non".
    OrderedDict newValues{};
    OrderedDict oldValues{};
};

// The update of an athlete from its licensee row (lower-case field names,
// the birth date under "datenaissance") and its comparison with the athlete
// as stored (`athlete`, lower-case field names; null: no athlete of that
// licence in the competition). Nothing is read but the references.
struct MiseAJourLicencie {
    schema::FieldValues update{}; // athlete field (lower case) and the licensee's value, each once
    LicenseeComparison comparison{};
};
// `valeursAffichees`: the comparison's new and old values are filled (for a
// window that shows them).
MiseAJourLicencie comparerAuLicencie(const AthleteContext &context, const QVariantMap &licencie,
                                     const QVariantMap *athlete, bool valeursAffichees = true);
// The licensee's fields the comparison reads (lower case, the table's order).
QStringList champsLicencieCompares();
// The same with the licensee row's values in the order of
// champsLicencieCompares(), and the athlete's stored values through a
// look-up by lower-case field name (null: no athlete).
using LectureAthlete = std::function<QVariant(const QString &name)>;
MiseAJourLicencie comparerAuLicencie(const AthleteContext &context, const QList<QVariant> &licencie,
                                     const LectureAthlete *athlete, bool valeursAffichees);
// The update's values that are not empty: a field the licensee row leaves
// empty keeps the athlete's value.
schema::FieldValues valeursDonnees(const schema::FieldValues &update);

// Nothing when the licence is not in the licensee table, or when the name
// given is not the licensee's. Failures throw qp::Error.
std::optional<LicenseeComparison> UpdateAthleteFromLicencie(const AthleteContext &context,
                                                            const LicenseeUpdate &update);

} // namespace qp::athletes
