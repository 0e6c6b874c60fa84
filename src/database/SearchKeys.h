#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qp
{
class Database;
}

// The licensees and the athletes carry their names without accents and case,
// `nomrecherche` and `prenomrecherche` (names::fold of `nom` and `prenom`),
// each indexed, so that a typed prefix finds "Émile" from "em" among 300,000
// names within a keystroke: names::startsWith(u"nomrecherche", typed)
// (core/Names.h).
//
// SQLite cannot compute them itself without a function of ours in the
// stored schema, so the program keeps them: schema::writeRow sets them from
// the names it writes (every athlete writer goes through it); the licence
// file import and any statement that writes names in bulk call the refresh
// after its writes; and the working database is brought in step when it is
// opened, which catches rows written by other tools in between.
namespace qp::schema
{

// A key field and the name field it is computed from.
struct SearchKey {
    QString key;
    QString name;
};

// The keys a catalogue table carries (none for most tables).
const QList<SearchKey> &searchKeys(const QString &table);
bool isSearchKey(const QString &table, const QString &field);

// Sets the keys of the licensee `noLicence` (every licensee when Null) where
// they differ from the names. Returns the number of rows changed.
int refreshLicenseeSearchKeys(Database &db, const QVariant &noLicence = {});
// The same for the athlete `noAthlete` (every athlete when none).
int refreshAthleteSearchKeys(Database &db, std::optional<qint64> noAthlete = std::nullopt);

// A database of this structure written before the keys existed gets their
// fields and indexes; then every key is brought in step. Tables the file
// lacks are left alone.
void ensureSearchKeys(Database &db);

} // namespace qp::schema
