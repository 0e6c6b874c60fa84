/*
 * Turns table, field, index and relation definitions into SQLite text, and turns declared types,
 * DEFAULT texts and index names back into the definitions' terms. createTableSql assembles a
 * statement from columnSql, which relies on declaredType and literal. The parsing functions read
 * what the writing ones produce, so a change to one side usually needs a matching change to the
 * other. Running the statements is left to the caller.
 */
#include "database/SchemaSql.h"

#include "core/HelpersSql.h"
#include "platform/Error.h"

#include <QRegularExpression>

namespace qp::schema::sql
{

QString quoteId(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteIds(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << quoteId(n);
    return quoted.join(QLatin1String(", "));
}

QString literal(const QVariant &value)
{
    // Tested ahead of the type, since a typed but null variant would otherwise be written as 0 or
    // an empty text.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is written as -1; parseLiteral later gives back the number -1, not a bool.
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits let a double survive the trip to text and back; 0.1 becomes
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return sqlQuoted(value.toString());
    }
}

QVariant parseLiteral(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // Quoted text is recognised before numbers, so '001' stays a text and keeps its zeros. The
    // length test stops a lone quote, which both starts and ends with one, from passing as quoted.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) {
        QString inner = t.mid(1, t.size() - 2);
        inner.replace(QLatin1String("''"), QLatin1String("'"));
        return inner;
    }
    bool ok = false;
    // Whole numbers come before decimals: 12 gives a 64-bit integer, while 12.5 is refused here
    // and becomes a double. Anything else, such as CURRENT_TIMESTAMP, is returned as trimmed text.
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return i;
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    return t;
}

QString declaredType(const FieldDef &field)
{
    switch (field.type) {
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Byte:
        return QStringLiteral("TINYINT");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATETIME");
    case FieldType::Text:
        // A size of 0 or less becomes 255, because parseDeclaredType takes a TEXT without a
        // positive size for a Memo.
        return QStringLiteral("TEXT(%1)").arg(field.size > 0 ? field.size : kDefaultTextSize);
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("TEXT");
}

DeclaredType parseDeclaredType(const QString &declared)
{
    // Captures the name and the first number; a second number is accepted but dropped, so
    // DECIMAL(10,2) yields DECIMAL and 10. A declaration that does not fit the pattern serves
    // whole as the name, with size 0.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declared);
    const QString name = m.hasMatch() ? m.captured(1).toUpper() : declared.toUpper();
    const int n = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    DeclaredType d;
    // The order matters: TINYINT and SMALLINT both contain INT and would become Long if the
    // general INT test came first.
    if (name == QLatin1String("BOOLEAN") || name == QLatin1String("BOOL") || name == QLatin1String("BIT")) {
        d.type = FieldType::Boolean;
    } else if (name == QLatin1String("TINYINT") || name == QLatin1String("BYTE")) {
        d.type = FieldType::Byte;
    } else if (name == QLatin1String("SMALLINT")) {
        d.type = FieldType::Integer;
    } else if (name.contains(QLatin1String("INT")) || name == QLatin1String("LONG")) {
        d.type = FieldType::Long;
    } else if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) ||
               name.contains(QLatin1String("DOUB")) || name == QLatin1String("NUMERIC") ||
               name == QLatin1String("DECIMAL")) {
        d.type = FieldType::Double;
    } else if (name.contains(QLatin1String("DATE")) || name.contains(QLatin1String("TIME"))) {
        d.type = FieldType::Date;
    } else if ((name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("TEXT"))) && n > 0) {
        d.type = FieldType::Text;
        d.size = n;
    } else {
        // LONGTEXT, MEMO, TEXT without a size, CLOB, or no type at all.
        d.type = FieldType::Memo;
    }
    return d;
}

QString sqliteIndexName(const QString &table, const QString &index)
{
    return table.toLower() + QLatin1String("__") + index;
}

QString indexNameFromSqlite(const QString &table, const QString &sqliteName)
{
    const QString prefix = table.toLower() + QLatin1String("__");
    // Case is ignored and the prefix cut by length, so tcourse__Nom gives Nom for tCourse.
    // SQLite's own sqlite_autoindex_ names do not match and give an empty text.
    if (sqliteName.startsWith(prefix, Qt::CaseInsensitive))
        return sqliteName.mid(prefix.size());
    return {};
}

namespace
{
bool inPrimaryKey(const TableDef &table, const QString &field)
{
    const IndexDef *pk = table.primaryIndex();
    return pk && pk->coversField(field);
}

} // namespace

bool isRowidKey(const TableDef &table, const FieldDef &field)
{
    const IndexDef *pk = table.primaryIndex();
    // SQLite uses a key as the rowid only when its declared type is exactly INTEGER, which
    // declaredType writes for Long alone.
    return pk && pk->fields.size() == 1 && sameName(pk->fields.first(), field.name) && field.type == FieldType::Long;
}

QString columnSql(const TableDef &table, const FieldDef &field)
{
    QString s = quoteId(field.name) + QLatin1Char(' ') + declaredType(field);
    if (field.autoIncrement) {
        if (!isRowidKey(table, field))
            throw Error(3259,
                        QStringLiteral("Le compteur %1 de la table %2 doit être la seule clé primaire (entier long).")
                            .arg(field.name, table.name),
                        QStringLiteral("schema::columnSql"));
        // SQLite accepts AUTOINCREMENT only inside the column definition, so the key is written
        // here and createTableSql must not add it again. isRowidKey has already established that
        // primaryIndex() is not null.
        return s + QStringLiteral(" CONSTRAINT %1 PRIMARY KEY AUTOINCREMENT").arg(quoteId(table.primaryIndex()->name));
    }
    // SQLite lets NULL into primary key columns other than a rowid key, so key fields get NOT NULL
    // even when not marked required.
    if (field.required || inPrimaryKey(table, field.name))
        s += QStringLiteral(" NOT NULL");
    if (field.defaultValue.isValid() && !field.defaultValue.isNull())
        s += QStringLiteral(" DEFAULT ") + literal(field.defaultValue);
    if (field.isText()) {
        s += QStringLiteral(" COLLATE NOCASE");
        // A CHECK that evaluates to NULL passes, so an optional field still takes NULL while
        // refusing ''. A required Text(3) named code gives "code" TEXT(3) NOT NULL COLLATE NOCASE
        // CHECK ("code" <> '').
        if (!field.allowZeroLength)
            s += QStringLiteral(" CHECK (%1 <> '')").arg(quoteId(field.name));
    }
    return s;
}

// The table is created as `sqlName`, while errors from columnSql quote table.name. The caller must
// pass only relations whose foreign table is this one; that is not filtered here.
QString createTableSql(const TableDef &table, const QString &sqlName, const QList<RelationDef> &relationsInto)
{
    QStringList parts;
    bool counterKey = false;
    for (const FieldDef &f : table.fields) {
        parts << columnSql(table, f);
        counterKey = counterKey || f.autoIncrement;
    }
    const IndexDef *pk = table.primaryIndex();
    // Skipped when a counter column already carries the key, as SQLite refuses a second PRIMARY
    // KEY in one table.
    if (pk && !counterKey)
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoteId(pk->name), quoteIds(pk->fields));
    for (const RelationDef &r : relationsInto) {
        if (!r.enforced())
            continue;
        QString fk = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                         .arg(quoteId(r.name), quoteId(r.foreignField), quoteId(r.table), quoteId(r.field));
        // Without these clauses SQLite applies NO ACTION: with foreign keys switched on, a parent
        // row still referenced cannot be deleted or have its key changed.
        if (r.cascadeUpdate())
            fk += QStringLiteral(" ON UPDATE CASCADE");
        if (r.cascadeDelete())
            fk += QStringLiteral(" ON DELETE CASCADE");
        parts << fk;
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoteId(sqlName), parts.join(QLatin1String(",\n  ")));
}

QString createIndexSql(const QString &table, const IndexDef &index)
{
    // Only the unique flag is read, so the caller has to leave primary indexes out. A UNIQUE index
    // in SQLite still admits several rows with NULL.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(sqliteIndexName(table, index.name)),
             quoteId(table), quoteIds(index.fields));
}

} // namespace qp::schema::sql
