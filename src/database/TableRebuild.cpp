/*
 * Gives an existing SQLite table a new definition by building a second table and putting it in the
 * place of the first. The rebuild checks the request, copies the rows field by field, converts the
 * values whose type changed, then drops the old table, renames the new one and restores indexes
 * and key counter. A final check of the references stands in for the foreign keys, which must be
 * off throughout. A refusal at any step is thrown, and undoing the steps already done is left to
 * the caller's transaction.
 */
#include "database/TableRebuild.h"

#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/SchemaSql.h"
#include "database/ValueConversion.h"
#include "platform/Error.h"

#include <QSqlQuery>

namespace qp::schema::detail
{

void fail(qint32 number, const QString &text)
{
    throw Error(number, text, QStringLiteral("mCommun_PatchBDD"));
}

// Carries the same error number as a missing table; only the text tells the two apart.
void failNoSuchField(const QString &field, const QString &table)
{
    fail(kErrNoSuchTable, QStringLiteral("Le champ %1 de la table %2 n'existe pas.").arg(field, table));
}

QString requireTable(Database &db, const QString &table)
{
    const QString stored = storedTableName(db, table);
    if (stored.isEmpty())
        fail(kErrNoSuchTable, QStringLiteral("La table %1 n'existe pas.").arg(table));
    return stored;
}

// Compares with the foreign table, the side that holds the reference, so these are the references
// that `table` itself makes.
QList<RelationDef> enforcedInto(const QList<RelationDef> &all, const QString &table)
{
    QList<RelationDef> out;
    for (const RelationDef &r : all)
        if (r.enforced() && sameName(r.foreignTable, table))
            out << r;
    return out;
}

namespace
{

void checkIntegrity(Database &db, const QString &table)
{
    // The engine's check looks at the references a table holds, not at those made to it. So the
    // tables that refer to the rebuilt one are checked as well, each once, even when a table
    // refers to itself.
    QStringList tables{table};
    for (const RelationDef &r : readRelations(db))
        if (r.enforced() && sameName(r.table, table) && !tables.contains(r.foreignTable, Qt::CaseInsensitive))
            tables << r.foreignTable;
    for (const QString &t : tables) {
        // Gives one row per broken reference; the message counts them all but names the parent of
        // the first only.
        const QList<QVariantMap> bad = db.rows(QStringLiteral("SELECT * FROM pragma_foreign_key_check(?)"), {t});
        if (!bad.isEmpty())
            fail(kErrIntegrity,
                 QStringLiteral("%1 ligne(s) de la table %2 ne respectent pas la relation avec la table %3.")
                     .arg(bad.size())
                     .arg(t, bad.first().value(QStringLiteral("parent")).toString()));
    }
}

// Converts the values of `field` of the table `sqlName` that are not yet in
// the stored form of its type. Fails without changing anything when one value
// cannot be converted: copied regardless, that value would come out empty and
// be lost.
void convertColumn(Database &db, const QString &sqlName, const QString &tableName, const FieldDef &field)
{
    const QString col = sql::quoteId(field.name);
    QSqlQuery q = db.query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL AND (%3)")
                               .arg(col, sql::quoteId(sqlName), needsConversionSql(col, field.type)));
    // Changes are gathered first and written after the loop, so the query never runs over rows
    // being updated and a failure is known before the first write.
    QList<QPair<qlonglong, QVariant>> changes;
    int failures = 0;
    QString firstFailure;
    while (q.next()) {
        const std::optional<QVariant> converted = convertValue(q.value(1), field.type);
        if (!converted) {
            if (failures++ == 0)
                firstFailure = q.value(1).toString();
            // Reading goes on after a failure so that the message gives the full count: with "abc"
            // and then "x" unreadable, it says 2 and quotes "abc".
            continue;
        }
        changes.append({q.value(0).toLongLong(), *converted});
    }
    // An open read on the table would make the later DROP or ALTER fail as locked.
    q.finish();
    if (failures > 0)
        fail(kErrConversion,
             QStringLiteral("%1 valeur(s) du champ %2 de la table %3 ne peuvent pas être converties en %4 "
                            "(par exemple « %5 »).")
                 .arg(failures)
                 .arg(field.name, tableName, fieldTypeName(field.type, field.size), firstFailure));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(sql::quoteId(sqlName), col);
    for (const auto &c : changes)
        db.exec(update, {c.second, c.first});
}

} // namespace

// The rebuild itself, inside the caller's transaction, foreign keys off.
void rebuild(Database &db, const TableDef &targetIn, const QStringList &sourceOf,
             const QList<RelationDef> &relationsInto)
{
    // With foreign keys on, dropping the old table would first delete its rows and so cascade into
    // the tables that refer to it. SQLite ignores the switch inside a transaction, so it cannot be
    // turned off here.
    if (foreignKeysEnabled(db))
        fail(kErrForeignKeysOn,
             QStringLiteral("La modification de la structure de la table %1 demande que les relations "
                            "ne soient pas appliquées pendant la transaction.")
                 .arg(targetIn.name));
    const QString stored = requireTable(db, targetIn.name);
    const TableDef current = readTable(db, stored);
    TableDef target = targetIn;
    // The stored spelling matters later: the counter is looked up by exact name.
    target.name = stored;
    // `sourceOf` runs parallel to the target's fields: entry i names the current field that feeds
    // field i, and an empty entry marks a new field, which is not copied. Renaming A to B is field
    // B with source A.
    if (sourceOf.size() != target.fields.size())
        fail(kErrNoSuchTable,
             QStringLiteral("Reconstruction de %1 : correspondance des champs incomplète.").arg(stored));
    for (int i = 0; i < target.fields.size(); ++i) {
        for (int j = i + 1; j < target.fields.size(); ++j)
            if (sameName(target.fields[i].name, target.fields[j].name))
                fail(kErrFieldExists,
                     QStringLiteral("Le champ %1 existe déjà dans la table %2.").arg(target.fields[i].name, stored));
        if (!sourceOf[i].isEmpty() && !current.hasField(sourceOf[i]))
            failNoSuchField(sourceOf[i], stored);
    }
    for (const IndexDef &idx : target.indexes)
        for (const QString &f : idx.fields)
            if (!target.hasField(f))
                fail(
                    kErrNoSuchTable,
                    QStringLiteral("L'index %1 porte sur le champ %2 absent de la table %3.").arg(idx.name, f, stored));

    const QString tmp = QStringLiteral("qp_rebuild_") + stored;
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(sql::quoteId(tmp)));
    db.exec(sql::createTableSql(target, tmp, relationsInto));

    QStringList into, from;
    bool keyCopied = false;
    for (int i = 0; i < target.fields.size(); ++i) {
        if (sourceOf[i].isEmpty())
            continue;
        const FieldDef &f = target.fields[i];
        into << sql::quoteId(f.name);
        const QString src = sql::quoteId(current.field(sourceOf[i])->name);
        QString expr = src;
        // A whole real number becomes text without its ".0", as the original engine writes it.
        if (f.isText() && current.field(sourceOf[i])->type != f.type)
            expr = QStringLiteral("CASE WHEN typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER) "
                                  "THEN CAST(CAST(%1 AS INTEGER) AS TEXT) ELSE %1 END")
                       .arg(src);
        // An empty text becomes Null where the new definition refuses it.
        if (f.isText() && !f.allowZeroLength)
            expr = QStringLiteral("NULLIF(%1, '')").arg(expr);
        from << expr;
        keyCopied = keyCopied || sql::isRowidKey(target, f);
    }
    // Without a copied rowid key the rows would be renumbered, 1 and 3 becoming 1 and 2, so the
    // rowid is carried over explicitly.
    if (!keyCopied) {
        into.prepend(QStringLiteral("rowid"));
        from.prepend(QStringLiteral("rowid"));
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                .arg(sql::quoteId(tmp), into.join(QLatin1String(", ")), from.join(QLatin1String(", ")),
                     sql::quoteId(stored)));

    // Conversion works on the copy while the old table still stands. A text "vrai" copied into a
    // Boolean field is rewritten here as -1.
    for (int i = 0; i < target.fields.size(); ++i) {
        if (sourceOf[i].isEmpty())
            continue;
        const FieldDef *old = current.field(sourceOf[i]);
        if (old->type != target.fields[i].type)
            convertColumn(db, tmp, stored, target.fields[i]);
    }

    // Keep the counter: a key is never given twice, also after a rebuild.
    QVariant seq;
    // Must be read before the DROP, which also removes the table's row from sqlite_sequence. That
    // table exists only once some table with AUTOINCREMENT has been created.
    if (db.tableExists(QStringLiteral("sqlite_sequence")))
        seq = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {stored});

    db.exec(QStringLiteral("DROP TABLE %1").arg(sql::quoteId(stored)));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sql::quoteId(tmp), sql::quoteId(stored)));
    // Index names are unique in the whole database, so the old table has to be gone, and its
    // indexes with it, before these can be created.
    for (const IndexDef &idx : target.indexes)
        if (!idx.primary)
            db.exec(sql::createIndexSql(stored, idx));

    bool counter = false;
    for (const FieldDef &f : target.fields)
        counter = counter || f.autoIncrement;
    if (counter && seq.isValid() && !seq.isNull()) {
        // The copy sets the counter from the highest key still present. If the old counter was 120
        // and the highest key left is 97, it is raised from 97 to 120 and the next key is 121; it
        // is never lowered.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?"), {stored}).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {stored, seq});
        else
            db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                    {seq, stored, seq});
    }
    checkIntegrity(db, stored);
}

} // namespace qp::schema::detail
