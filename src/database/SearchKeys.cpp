/*
 * Keeps the columns nomrecherche and prenomrecherche of tLicencie and tAthlete equal to the folded
 * forms of nom and prenom. ensureSearchKeys adds missing columns and their indexes, then brings
 * the keys into step. The refresh functions do that last step for a whole table or for a single
 * row, and need the columns to exist.
 */
#include "database/SearchKeys.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "platform/Database.h"

namespace qp::schema
{

namespace
{

const QString kLicencies = QStringLiteral("tLicencie");
const QString kAthletes = QStringLiteral("tAthlete");

// The rows whose keys are not the folded names (compared byte for byte: the
// key columns are NOCASE like every text).
QString outOfStep()
{
    // IS NOT counts a NULL key as different from a folded name, where <> would give NULL and pass
    // the row over. The brackets hold the OR together when refresh appends its AND.
    return QStringLiteral("(nomrecherche IS NOT %1 COLLATE BINARY OR prenomrecherche IS NOT %2 COLLATE BINARY)")
        .arg(names::folded(u"nom"), names::folded(u"prenom"));
}

// `table` and `keyField` come from the two fixed names above.
int refresh(Database &db, const QString &table, const QString &keyField, const QVariant &key)
{
    QString where = outOfStep();
    QVariantList params;
    // A null key means the whole table. With a key, the row is still written only if it is out of
    // step.
    if (!key.isNull()) {
        where += QStringLiteral(" AND %1 = ?").arg(keyField);
        params << key;
    } else if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, where)).toBool()) {
        // Looked at first, so that opening a database in step writes nothing.
        return 0;
    }
    return db.exec(QStringLiteral("UPDATE %1 SET nomrecherche = %2, prenomrecherche = %3 WHERE %4")
                       .arg(table, names::folded(u"nom"), names::folded(u"prenom"), where),
                   params);
}

} // namespace

const QList<SearchKey> &searchKeys(const QString &table)
{
    static const QList<SearchKey> keys = {{QStringLiteral("nomrecherche"), QStringLiteral("nom")},
                                          {QStringLiteral("prenomrecherche"), QStringLiteral("prenom")}};
    static const QList<SearchKey> none;
    // Other tables get an empty list, so callers can loop over the result without testing the
    // table first.
    return sameName(table, kLicencies) || sameName(table, kAthletes) ? keys : none;
}

bool isSearchKey(const QString &table, const QString &field)
{
    for (const SearchKey &k : searchKeys(table))
        if (sameName(k.key, field))
            return true;
    return false;
}

int refreshLicenseeSearchKeys(Database &db, const QVariant &noLicence)
{
    // The licence number is bound as text whatever type it arrives in; null stays null and selects
    // the whole table.
    return refresh(db, kLicencies, QStringLiteral("nolicence"),
                   noLicence.isNull() ? QVariant() : QVariant(noLicence.toString()));
}

int refreshAthleteSearchKeys(Database &db, std::optional<qint64> noAthlete)
{
    // Only an empty optional selects the whole table; 0 is a key like any other number.
    return refresh(db, kAthletes, QStringLiteral("noathlete"), noAthlete ? QVariant(*noAthlete) : QVariant());
}

void ensureSearchKeys(Database &db)
{
    for (const QString &name : {kLicencies, kAthletes}) {
        if (!tableExists(db, name))
            continue;
        const TableDef stored = readTable(db, name);
        // The catalogue must define a field and an index named after each search key, as both are
        // fetched by that name below.
        const TableDef &expected = table(name);
        const bool missing = std::any_of(searchKeys(name).cbegin(), searchKeys(name).cend(),
                                         [&](const SearchKey &k) { return !stored.hasField(k.key); });
        if (!missing)
            continue;
        Transaction t(db);
        for (const SearchKey &k : searchKeys(name)) {
            if (!stored.hasField(k.key))
                addField(db, name, *expected.field(k.key));
        }
        // Indexes follow once the columns exist. `stored` still describes the table as it was
        // before the additions.
        for (const SearchKey &k : searchKeys(name)) {
            if (!stored.index(k.key))
                createIndex(db, name, *expected.index(k.key));
        }
        t.commit();
    }
    // Runs even when no column was added, to catch rows whose keys no longer match their names.
    if (tableExists(db, kLicencies))
        refreshLicenseeSearchKeys(db);
    if (tableExists(db, kAthletes))
        refreshAthleteSearchKeys(db);
}

} // namespace qp::schema
