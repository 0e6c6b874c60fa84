/*
 * Changes the structure of a SQLite database and refuses requests that clash with its current
 * tables, indexes or relations. The operations read the present definition with readTable and
 * readRelations, check the request against it, then either run a direct SQL statement or edit a
 * copy of the TableDef and pass it to rebuild. A rebuild writes the table anew, so the enforced
 * relations into that table must be handed over with the definition or they would be lost.
 * Relations that are not enforced are rows of qp_relation and are maintained separately.
 * asOneChange ties these steps together: foreign keys go off first, then the transaction starts,
 * then the work runs and is committed.
 */
#include "database/SchemaChange.h"

#include "database/SchemaReader.h"
#include "database/SchemaSql.h"
#include "database/TableRebuild.h"
#include "platform/Error.h"

#include <optional>

namespace qp::schema
{

namespace
{

using detail::enforcedInto;
using detail::fail;
using detail::failNoSuchField;
using detail::rebuild;
using detail::requireTable;

// One structure change as a unit: outside a transaction with foreign keys off
// in a transaction of its own, inside one as a savepoint.
template <class F> void asOneChange(Database &db, F &&work)
{
    // Declared before the transaction so that it is destroyed after it: locals go in reverse
    // order, and SQLite ignores the foreign key switch while a transaction is still open.
    std::optional<ForeignKeysOff> off;
    if (db.transactionDepth() == 0)
        off.emplace(db);
    Transaction t(db);
    // A plain return inside the work only leaves the lambda, so the commit below still runs: the
    // early returns in the operations mean "done", not "cancelled". Only an exception skips the
    // commit.
    work();
    t.commit();
}

// The primary field of an enforced relation must identify one row: the
// table's single-field key or a single-field unique index.
void checkRelationEnds(Database &db, const RelationDef &r)
{
    // The definition is read from the database, not taken from the caller, so both tables must
    // already exist when this runs. createTable therefore calls it after its CREATE TABLE
    // statement.
    const TableDef parent = readTable(db, requireTable(db, r.table));
    if (!parent.hasField(r.field))
        failNoSuchField(r.field, r.table);
    if (sameName(r.foreignTable, r.table))
        return;
    const TableDef child = readTable(db, requireTable(db, r.foreignTable));
    if (!child.hasField(r.foreignField))
        failNoSuchField(r.foreignField, r.foreignTable);
    // A relation that is not enforced needs its two fields to exist but no key behind them, since
    // SQLite will not check it.
    if (!r.enforced())
        return;
    // A key over two fields does not qualify even if it contains the field: with a key (A, B),
    // several rows may share the same A.
    for (const IndexDef &i : parent.indexes)
        if ((i.primary || i.unique) && i.fields.size() == 1 && sameName(i.fields.first(), r.field))
            return;
    fail(3367, QStringLiteral("La relation %1 doit partir d'une clé de la table %2.").arg(r.name, r.table));
}

// Rebuild keeping every field (identity mapping) with a new definition.
void rebuildSameFields(Database &db, const TableDef &target, const QList<RelationDef> &relationsInto)
{
    // The target's own names serve as the source names, so every field in it must already exist
    // under that name. This suits reordering, dropping and flag changes; a rename needs the old
    // names as sources, which is why changeField calls rebuild directly.
    rebuild(db, target, target.fieldNames(), relationsInto);
}

// A negative position, or one at or past the field count, means "append". With 4 fields, positions
// 0 to 3 insert before an existing field, and -1 or 4 append.
void addFieldAtIndex(Database &db, const QString &table, const FieldDef &field, int position)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        TableDef t = readTable(db, stored);
        if (t.hasField(field.name))
            fail(kErrFieldExists, QStringLiteral("Le champ %1 existe déjà dans la table %2.").arg(field.name, stored));
        if (field.autoIncrement)
            fail(kErrInvalidType, QStringLiteral("Un compteur ne peut pas être ajouté à la table %1.").arg(stored));
        // SQLite's ADD COLUMN can only append, so the short path is limited to a field that goes
        // last. A required field does not take it, because SQLite rejects a NOT NULL column added
        // without a non-null default; it is rebuilt in at the end instead.
        if (position < 0 || position >= t.fields.size()) {
            if (!field.required) {
                // Appending needs no rebuild.
                db.exec(
                    QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(sql::quoteId(stored), sql::columnSql(t, field)));
                return;
            }
            position = t.fields.size();
        }
        // Taken before the new field is inserted, so it holds the current names only. The empty
        // entry then goes in at the same position as the field, keeping both lists aligned: adding
        // X at 1 to A, B gives fields A, X, B and sources A, empty, B.
        QStringList sources = t.fieldNames();
        t.fields.insert(position, field);
        sources.insert(position, QString());
        rebuild(db, t, sources, enforcedInto(readRelations(db), stored));
    });
}

} // namespace

// Throws when a transaction is open, as the switch would have no effect there. The previous state
// is remembered, so guards can nest: when a caller already holds one, the guard made by
// asOneChange finds foreign keys off, does nothing, and leaves them off when it ends. That lets a
// caller keep them off across several changes.
ForeignKeysOff::ForeignKeysOff(Database &db) : m_db(db)
{
    if (db.transactionDepth() > 0)
        fail(kErrForeignKeysOn,
             QStringLiteral("Les relations ne peuvent pas être suspendues pendant une transaction."));
    m_wasOn = foreignKeysEnabled(db);
    if (m_wasOn)
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

ForeignKeysOff::~ForeignKeysOff()
{
    if (!m_wasOn || !m_db.isOpen())
        return;
    // A destructor that lets an exception out ends the program, possibly while another error is
    // already being thrown, so a failure to switch back on is swallowed here.
    try {
        if (m_db.transactionDepth() == 0)
            m_db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (...) {
    }
}

bool foreignKeysEnabled(Database &db)
{
    return db.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt() != 0;
}

bool tableExists(Database &db, const QString &table)
{
    return db.tableExists(table);
}

QString storedTableName(Database &db, const QString &table)
{
    // Table names are unique in SQLite whatever their ASCII case, so at most one row can match.
    return db
        .scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {table})
        .toString();
}

void createTable(Database &db, const TableDef &table)
{
    createTable(db, table, {});
}

void createTable(Database &db, const TableDef &table, const QList<RelationDef> &relationsInto)
{
    asOneChange(db, [&] {
        if (db.tableExists(table.name))
            fail(kErrTableExists, QStringLiteral("La table %1 existe déjà.").arg(table.name));
        // Checked before any SQL runs, so that a wrong index definition is reported with the
        // index, field and table names instead of as an SQL error.
        for (const IndexDef &idx : table.indexes)
            for (const QString &f : idx.fields)
                if (!table.hasField(f))
                    fail(kErrNoSuchTable, QStringLiteral("L'index %1 porte sur le champ %2 absent de la table %3.")
                                              .arg(idx.name, f, table.name));
        db.exec(sql::createTableSql(table, table.name, relationsInto));
        // The primary index is skipped because a primary key belongs to the table definition;
        // SQLite has no CREATE INDEX form for it.
        for (const IndexDef &idx : table.indexes)
            if (!idx.primary)
                db.exec(sql::createIndexSql(table.name, idx));
        // The new table is the foreign end of these relations, so it can be checked only once it
        // exists. A failure here throws out of the work and the table just created is not kept.
        for (const RelationDef &r : relationsInto) {
            checkRelationEnds(db, r);
            if (!r.enforced())
                recordRelation(db, r);
        }
    });
}

void dropTable(Database &db, const QString &table)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        // True only when the caller opened a transaction with foreign keys still on: at depth 0,
        // asOneChange has already switched them off. With them on, DROP TABLE first deletes the
        // rows, which would act on the linked tables, so it is refused. A relation of the table
        // with itself does not count.
        if (foreignKeysEnabled(db)) {
            for (const RelationDef &r : readRelations(db))
                if (r.enforced() && sameName(r.table, stored) && !sameName(r.foreignTable, stored))
                    fail(kErrForeignKeysOn, QStringLiteral("La table %1 a des tables liées.").arg(stored));
        }
        db.exec(QStringLiteral("DROP TABLE %1").arg(sql::quoteId(stored)));
        // qp_relation is created by the first recorded relation, so it may not exist yet. Its
        // columns are declared NOCASE, so the comparison ignores case.
        if (db.tableExists(QString::fromLatin1(kRelationTable)))
            db.exec(QStringLiteral("DELETE FROM qp_relation WHERE tablename = ? OR foreigntable = ?"),
                    {stored, stored});
    });
}

void addField(Database &db, const QString &table, const FieldDef &field)
{
    // -1 selects the append case of addFieldAtIndex.
    addFieldAtIndex(db, table, field, -1);
}

void addFieldAfter(Database &db, const QString &table, const FieldDef &field, const QString &afterField)
{
    const QString stored = requireTable(db, table);
    const std::optional<int> i = readTable(db, stored).fieldIndex(afterField);
    if (!i)
        failNoSuchField(afterField, stored);
    // After the last field this is the field count, which appends: with 4 fields, following the
    // one at index 3 gives position 4, and no rebuild is needed unless the field is required.
    addFieldAtIndex(db, stored, field, *i + 1);
}

void addFieldAt(Database &db, const QString &table, const FieldDef &field, int position)
{
    // Negative values are raised to 0 because addFieldAtIndex would read them as "append".
    addFieldAtIndex(db, table, field, position < 0 ? 0 : position);
}

void setFieldOrder(Database &db, const QString &table, const QStringList &order)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        const TableDef t = readTable(db, stored);
        // The copy keeps the table's name and indexes, and only its field list is emptied and
        // refilled. With fields A, B, C, D, the order C, A gives C, A, B, D.
        TableDef target = t;
        target.fields.clear();
        for (const QString &name : order) {
            const FieldDef *f = t.field(name);
            if (!f)
                failNoSuchField(name, stored);
            if (target.hasField(name))
                fail(kErrFieldExists, QStringLiteral("Le champ %1 est cité deux fois.").arg(name));
            target.fields << *f;
        }
        // A field the list leaves out keeps its values and comes after the
        // named ones, in its former order.
        for (const FieldDef &f : t.fields)
            if (!target.hasField(f.name))
                target.fields << f;
        // The fields were copied from the stored definition, so the names compare in their stored
        // spelling, and a list that only differs in case from the current order does not trigger a
        // rebuild.
        if (target.fieldNames() == t.fieldNames())
            return;
        rebuildSameFields(db, target, enforcedInto(readRelations(db), stored));
    });
}

void dropField(Database &db, const QString &table, const QString &field)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        TableDef t = readTable(db, stored);
        const std::optional<int> i = t.fieldIndex(field);
        if (!i)
            failNoSuchField(field, stored);
        for (const IndexDef &idx : t.indexes)
            if (idx.coversField(field))
                fail(kErrFieldInIndex, QStringLiteral("Le champ %1 fait partie de l'index %2.").arg(field, idx.name));
        const QList<RelationDef> relations = readRelations(db);
        // readRelations returns enforced and recorded relations alike, so a recorded one also
        // blocks the drop, whichever end the field is on.
        for (const RelationDef &r : relations)
            if ((sameName(r.table, stored) && sameName(r.field, field)) ||
                (sameName(r.foreignTable, stored) && sameName(r.foreignField, field)))
                fail(kErrFieldInIndex, QStringLiteral("Le champ %1 fait partie de la relation %2.").arg(field, r.name));
        // The rebuild copies only the fields still listed, which is what removes the column and
        // its values.
        t.fields.removeAt(*i);
        rebuildSameFields(db, t, enforcedInto(relations, stored));
    });
}

void changeField(Database &db, const QString &table, const QString &field, const FieldDef &newDefinition)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        const TableDef t = readTable(db, stored);
        const std::optional<int> trouve = t.fieldIndex(field);
        if (!trouve)
            failNoSuchField(field, stored);
        const int i = *trouve;
        const QString oldName = t.fields[i].name;
        FieldDef def = newDefinition;
        // Taken as passed, not as stored, so the field takes on the caller's spelling.
        if (def.name.isEmpty())
            def.name = field;
        if (def.type == FieldType::Text && def.size <= 0)
            def.size = kDefaultTextSize;
        if (def.type != FieldType::Text)
            def.size = 0;
        if (!def.isText())
            def.allowZeroLength = false;
        // Finding the field itself is allowed, which lets a change alter only the case of its
        // name.
        const std::optional<int> other = t.fieldIndex(def.name);
        if (other && *other != i)
            fail(kErrFieldExists, QStringLiteral("Le champ %1 existe déjà dans la table %2.").arg(def.name, stored));
        // False for a change of case only; the recorded relations then need no update because
        // their columns compare without case.
        const bool renamed = !sameName(oldName, def.name);

        TableDef target = t;
        target.fields[i] = def;
        // Index definitions refer to fields by name, so they must carry the new name before the
        // rebuild re-creates them.
        for (IndexDef &idx : target.indexes)
            for (QString &f : idx.fields)
                if (sameName(f, oldName))
                    f = def.name;

        QList<RelationDef> relations = readRelations(db);
        for (RelationDef &r : relations) {
            // Such a relation is a foreign key written in another table's SQL, where it names the
            // old field, and this change rebuilds only the present table. A relation of the table
            // with itself can follow, since its foreign key is rebuilt along with it.
            if (renamed && r.enforced() && sameName(r.table, stored) && sameName(r.field, oldName) &&
                !sameName(r.foreignTable, stored))
                fail(kErrFieldInIndex,
                     QStringLiteral("Le champ %1 est la clé de la relation %2 : il ne peut pas être renommé.")
                         .arg(oldName, r.name));
            if (sameName(r.foreignTable, stored) && sameName(r.foreignField, oldName))
                r.foreignField = def.name;
            if (sameName(r.table, stored) && sameName(r.field, oldName))
                r.field = def.name;
        }
        // The old names, aligned by position with the new definition: renaming B to X in A, B, C
        // gives target A, X, C and sources A, B, C, so X receives the values of B.
        QStringList sources = t.fieldNames();
        rebuild(db, target, sources, enforcedInto(relations, stored));

        // The loop above altered only the copies in memory. The rows of qp_relation have to be
        // updated here, once for each end, as the table can stand on either side or on both.
        if (renamed && db.tableExists(QString::fromLatin1(kRelationTable))) {
            db.exec(QStringLiteral("UPDATE qp_relation SET field = ? WHERE tablename = ? AND field = ?"),
                    {def.name, stored, oldName});
            db.exec(
                QStringLiteral("UPDATE qp_relation SET foreignfield = ? WHERE foreigntable = ? AND foreignfield = ?"),
                {def.name, stored, oldName});
        }
    });
}

void setAllowZeroLength(Database &db, const QString &table, const QString &field, bool allow)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        TableDef t = readTable(db, stored);
        FieldDef *f = t.field(field);
        if (!f)
            failNoSuchField(field, stored);
        // Avoids copying the whole table when nothing would change. Otherwise a rebuild is needed,
        // because the flag is stored as a CHECK in the table's SQL.
        if (!f->isText() || f->allowZeroLength == allow)
            return;
        f->allowZeroLength = allow;
        rebuildSameFields(db, t, enforcedInto(readRelations(db), stored));
    });
}

void createIndex(Database &db, const QString &table, const IndexDef &index)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        TableDef t = readTable(db, stored);
        if (t.index(index.name))
            fail(3012, QStringLiteral("L'index %1 existe déjà dans la table %2.").arg(index.name, stored));
        if (index.fields.isEmpty())
            fail(3413, QStringLiteral("L'index %1 ne porte sur aucun champ.").arg(index.name));
        for (const QString &f : index.fields)
            if (!t.hasField(f))
                failNoSuchField(f, stored);
        if (!index.primary) {
            db.exec(sql::createIndexSql(stored, index));
            return;
        }
        if (t.primaryIndex())
            fail(3283, QStringLiteral("La table %1 a déjà une clé primaire.").arg(stored));
        // Put first to match the order in which readTable lists indexes. The key is part of the
        // table's own SQL, so adding it takes a rebuild, unlike the other indexes.
        t.indexes.prepend(index);
        rebuildSameFields(db, t, enforcedInto(readRelations(db), stored));
    });
}

void dropIndex(Database &db, const QString &table, const QString &indexName)
{
    asOneChange(db, [&] {
        const QString stored = requireTable(db, table);
        TableDef t = readTable(db, stored);
        const std::optional<int> trouve = t.indexIndex(indexName);
        if (!trouve)
            fail(kErrNoSuchTable, QStringLiteral("L'index %1 de la table %2 n'existe pas.").arg(indexName, stored));
        const int i = *trouve;
        const IndexDef idx = t.indexes[i];
        if (!idx.primary) {
            // Index names are shared by the whole database in SQLite, so the stored name is
            // derived from both table and index name; readTable turns it back.
            db.exec(QStringLiteral("DROP INDEX %1").arg(sql::quoteId(sql::sqliteIndexName(stored, t.indexes[i].name))));
            return;
        }
        const QList<RelationDef> relations = readRelations(db);
        // An enforced relation that starts from this table relies on its key to identify one row,
        // so the key stays while such a relation uses one of its fields.
        for (const RelationDef &r : relations)
            if (r.enforced() && sameName(r.table, stored) && idx.coversField(r.field))
                fail(kErrFieldInIndex, QStringLiteral("L'index %1 sert à la relation %2.").arg(idx.name, r.name));
        t.indexes.removeAt(i);
        for (FieldDef &f : t.fields)
            f.autoIncrement = false; // a counter exists only as the key
        rebuildSameFields(db, t, enforcedInto(relations, stored));
    });
}

std::optional<IndexDef> findIndexByFields(Database &db, const QString &table, const QString &fieldsDescription)
{
    const TableDef t = readTable(db, table);
    // The primary index, when there is one, is tried first, then the others in creation order, as
    // readTable lists them.
    for (const IndexDef &idx : t.indexes)
        if (idx.fieldsDescription().toLower() == fieldsDescription)
            return idx;
    return std::nullopt;
}

void createRelation(Database &db, const RelationDef &relation)
{
    asOneChange(db, [&] {
        const QList<RelationDef> relations = readRelations(db);
        // Names are unique across both kinds of relation, since dropRelation finds a relation by
        // its name alone.
        for (const RelationDef &r : relations)
            if (sameName(r.name, relation.name))
                fail(3012, QStringLiteral("La relation %1 existe déjà.").arg(relation.name));
        checkRelationEnds(db, relation);
        if (!relation.enforced()) {
            recordRelation(db, relation);
            return;
        }
        const QString child = requireTable(db, relation.foreignTable);
        // The foreign key is written in the child table, so that is the one rebuilt. Its existing
        // foreign keys are listed again with the new one, because the rebuilt table has only those
        // given here.
        QList<RelationDef> into = enforcedInto(relations, child);
        into << relation;
        rebuildSameFields(db, readTable(db, child), into);
    });
}

void dropRelation(Database &db, const QString &name)
{
    asOneChange(db, [&] {
        const QList<RelationDef> relations = readRelations(db);
        for (const RelationDef &r : relations) {
            if (!sameName(r.name, name))
                continue;
            if (!r.enforced()) {
                db.exec(QStringLiteral("DELETE FROM qp_relation WHERE name = ?"), {r.name});
                return;
            }
            const QString child = requireTable(db, r.foreignTable);
            QList<RelationDef> into;
            // An enforced relation is dropped by rebuilding the child with its other foreign keys
            // only.
            for (const RelationDef &o : enforcedInto(relations, child))
                if (!sameName(o.name, name))
                    into << o;
            rebuildSameFields(db, readTable(db, child), into);
            return;
        }
        fail(kErrNoSuchTable, QStringLiteral("La relation %1 n'existe pas.").arg(name));
    });
}

// The name is the key, compared without case, so recording "Liens" after "liens" violates it.
// createTable and createRelation call this within their own unit, so a failed insert also undoes
// the creation of the table.
void recordRelation(Database &db, const RelationDef &r)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS qp_relation ("
                           "name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, tablename TEXT COLLATE NOCASE, "
                           "field TEXT COLLATE NOCASE, foreigntable TEXT COLLATE NOCASE, "
                           "foreignfield TEXT COLLATE NOCASE, attributes INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO qp_relation (name, tablename, field, foreigntable, foreignfield, attributes) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {r.name, r.table, r.field, r.foreignTable, r.foreignField, r.attributes});
}

void rebuildTable(Database &db, const TableDef &target, const QStringList &sourceOf,
                  const QList<RelationDef> &relationsInto)
{
    // Gives a direct caller the same foreign key switch and transaction that the other operations
    // set up before they call rebuild.
    asOneChange(db, [&] { rebuild(db, target, sourceOf, relationsInto); });
}

} // namespace qp::schema
