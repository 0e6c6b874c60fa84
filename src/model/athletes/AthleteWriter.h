#pragma once

// The writers that create or change an athlete row from entered data: one
// shared writer for the entry grids and the entry import (names cased, the
// licence number checked, the category computed, obsolete licence types
// translated, defaults for a new athlete), and a lighter one for the panels,
// the fill-ins and the update from the licensee table.

#include "core/FieldIndex.h"
#include "core/Finding.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "model/athletes/Athlete.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    // take (893), a text longer than its field (714) or a birth value no
    // category can be computed from (628, the category then as given). The
    // caller shows or logs them once its write has ended.
    QList<Finding> findings{};
    // The category written was computed from the birth value and the sex.
    bool categorieCalculee = false;
};

// The fields a writer writes into an athlete row (its counter key and the
// search keys aside: those are the database's and the writer's), by place
// in the table; worked out once from the catalogue.
struct ChampsAthlete {
    QList<const schema::FieldDef *> defs;
    QStringList noms;  // lower case
    FieldIndex places; // lower-case name -> place
    // The field of a name in any case; null when the row has none.
    const schema::FieldDef *champ(const QString &name) const;
    // Its place, -1 for none.
    qsizetype place(const QString &name) const;
};
const ChampsAthlete &champsAthlete();

// The values SaveAthlete writes for a dictionary, with what the row is
// written without, before anything is written (an import merges them with
// the licensee's before its one write). `existant`: the athlete changed (its
// own licence is no other's; no defaults), nothing for a new one.
// `licenceLibre`: the caller knows that no athlete of the competition holds
// the dictionary's licence number (its holder is not looked up).
struct AthletePrepare {
    schema::FieldValues values{};
    QList<Finding> findings{};
    bool categorieCalculee = false;
};
AthletePrepare preparerAthlete(const AthleteContext &context, const OrderedDict &fields, std::optional<qint32> existant,
                               LicenceTypes *types, bool licenceLibre = false);
// The same, each value handed in order to `sortie` rather than listed (the
// answer's values left empty): its name, the value, its field's place among
// champsAthlete() and, when the value was checked against its field, its
// stored form (null for a default or the competition, given as they are).
using SortieAthlete =
    std::function<void(const QString &name, const QVariant &value, qsizetype place, const QVariant *stockee)>;
AthletePrepare preparerAthlete(const AthleteContext &context, const OrderedDict &fields, std::optional<qint32> existant,
                               LicenceTypes *types, bool licenceLibre, const SortieAthlete &sortie);

// The values UpdateAthleteFromDico writes for a dictionary (an unreadable
// birth value added to `findings`). `clubDuLicencie`: with a licence and no
// club, the licensee's club is looked up (a caller that already looked it
// up for that licence does without).
schema::FieldValues preparerDepuisDico(const AthleteContext &context, const OrderedDict &fields,
                                       QList<Finding> &findings, bool clubDuLicencie = true);
// The same from a list of values (lower-case names, each once).
schema::FieldValues preparerDepuisValeurs(const AthleteContext &context, const schema::FieldValues &fields,
                                          QList<Finding> &findings, bool clubDuLicencie = true);
// A value given empty: Null, or a text (or a value read as text) that is
// empty.
bool valeurVide(const QVariant &value);
// The same from the values of a list that are not empty, read where they
// are: the values of a licensee row an athlete is brought in line with, a
// field the row leaves empty keeping the athlete's. Each value is handed in
// order to `sortie` with its field's place among champsAthlete() (-1 for
// none), no list of them made.
using SortiePreparee = std::function<void(const QString &name, const QVariant &value, qsizetype place)>;
void preparerDepuisValeursDonnees(const AthleteContext &context, const schema::FieldValues &fields,
                                  QList<Finding> &findings, bool clubDuLicencie, const SortiePreparee &sortie);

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
