#pragma once

// The writers that create or change an athlete row from entered data: one
// shared writer for the entry grids and the entry import (names cased, the
// licence number checked, the category computed, obsolete licence types
// translated, defaults for a new athlete), and a lighter one for the panels,
// the fill-ins and the update from the licensee table.

#include "core/Finding.h"
#include "core/Runtime.h"
#include "model/athletes/Athlete.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace qp::schema
{
class RowInserter;
}

namespace qp::athletes
{

// The licence types the entry import knows.
struct LicenceTypes {
    QHash<QString, QString> replacements; // obsolete type (upper case) -> the type replacing it
    QSet<QString> known;                  // the types of the licence-type table (upper case)
    OrderedMap<QString> unknownFound;     // filled: type (upper case) -> as it was given, once each
};

struct SavedAthlete {
    qint32 noAthlete = 0;
    // What the row was written without: a refused licence number (625 "Le
    // numéro de licence est déjà attribué", 626), a value its field cannot
    // take (893) or a birth value no category can be computed from (628, the
    // category then as given). The caller shows or logs them once its write
    // has ended.
    QList<Finding> findings{};
    // The category written was computed from the birth value and the sex.
    bool categorieCalculee = false;
};

// Writes the dictionary's fields (lower-case athlete field names; other keys
// are left out) into the athlete `noAthlete`, or into a new athlete of the
// selected competition when there is none: the family name in upper case,
// the first name and nationality in proper case, the licence number only
// when the central check accepts it, the category computed from the birth
// value and the sex when both are given. A new athlete gets "?" as category
// and nationality, "0" as transfer code and takes part when not told.
// A failed write throws qp::Error. A new athlete is inserted through
// `nouveaux` when given (the prepared insert of an import's rows).
SavedAthlete SaveAthlete(const AthleteContext &context, const OrderedDict &fields, std::optional<qint32> noAthlete,
                         LicenceTypes *types = nullptr, schema::RowInserter *nouveaux = nullptr);
inline SavedAthlete AddAthlete(const AthleteContext &context, const OrderedDict &fields, LicenceTypes *types = nullptr,
                               schema::RowInserter *nouveaux = nullptr)
{
    return SaveAthlete(context, fields, std::nullopt, types, nouveaux);
}
inline SavedAthlete UpdateAthlete(const AthleteContext &context, const OrderedDict &fields, qint32 noAthlete,
                                  LicenceTypes *types = nullptr)
{
    return SaveAthlete(context, fields, noAthlete, types);
}

// Writes every athlete field the dictionary names into the athlete of the
// selected competition with that number (a new athlete when it has none):
// the first name and nationality in proper case, the category computed as
// above; with a licence and no club, the licensee's club (or its master
// club). Answers the athlete's number and an unreadable birth value (628);
// a failure throws qp::Error.
SavedAthlete UpdateAthleteFromDico(const AthleteContext &context, const OrderedDict &fields,
                                   std::optional<qint32> noAthlete);

} // namespace qp::athletes
