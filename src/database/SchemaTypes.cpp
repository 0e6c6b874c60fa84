/*
 * Implements the lookups, factories and type conversions of the in-memory description of a
 * database structure. Lookups by name go through sameName, so letter case does not matter for
 * tables, fields, indexes or relations. A pointer returned by a lookup leads into the definition's
 * own list: it is nullptr when nothing matches, and must not be kept once that list changes.
 */
#include "database/SchemaTypes.h"

namespace qp::schema
{

bool sameName(const QString &a, const QString &b)
{
    // Letter case aside, two names of different lengths never match.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace
{
// Position of the first item whose name matches (any case); -1 when none.
template <typename T> int indexOfName(const QList<T> &items, const QString &name)
{
    // If two names differ only in case, the first one in the list wins.
    for (int i = 0; i < items.size(); ++i)
        if (sameName(items[i].name, name))
            return i;
    return -1;
}

// `List` deduces to a const or a modifiable QList, so one template serves both kinds of overload:
// a const definition yields a pointer to const, a modifiable one a pointer through which the item
// can be edited in place.
template <typename List> auto *itemNamed(List &items, const QString &name)
{
    const int i = indexOfName(items, name);
    return i < 0 ? nullptr : &items[i];
}
} // namespace

std::optional<FieldType> fieldTypeFromCode(int code)
{
    // A bare cast would accept any number, so only the enum's codes are let through: 10 gives
    // Text, 5 gives nullopt. A new enum value needs its case here too.
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 10:
    case 12:
        return static_cast<FieldType>(code);
    default:
        return std::nullopt;
    }
}

QString fieldTypeName(FieldType type, int size)
{
    switch (type) {
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Byte:
        return QStringLiteral("Byte");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Long:
        return QStringLiteral("Long");
    case FieldType::Double:
        return QStringLiteral("Double");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Text:
        // The size is printed as given; a Text passed without one shows as Text(0).
        return QStringLiteral("Text(%1)").arg(size);
    case FieldType::Memo:
        return QStringLiteral("Memo");
    }
    return QStringLiteral("?");
}

bool isTextType(FieldType type)
{
    // FieldDef::isText rests on this, and through it columnSql gives both types NOCASE and the
    // check against the empty text.
    return type == FieldType::Text || type == FieldType::Memo;
}

int FieldDef::engineSize() const
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte:
        return 1;
    case FieldType::Integer:
        return 2;
    case FieldType::Long:
        return 4;
    case FieldType::Double:
    case FieldType::Date:
        return 8;
    case FieldType::Text:
        // Returned as it stands: a Text of size 0 gives 0 here, although declaredType writes it as
        // TEXT(255).
        return size;
    case FieldType::Memo:
        return 0;
    }
    return 0;
}

FieldDef FieldDef::text(const QString &name, int size, bool allowZeroLength)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Text;
    f.size = size;
    f.allowZeroLength = allowZeroLength;
    return f;
}

FieldDef FieldDef::memo(const QString &name, bool allowZeroLength)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Memo;
    f.allowZeroLength = allowZeroLength;
    return f;
}

// Sets the flag only. The table also needs a primary index on this field alone, otherwise
// columnSql throws.
FieldDef FieldDef::counter(const QString &name)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Long;
    f.autoIncrement = true;
    return f;
}

// Leaves allowZeroLength false, unlike text() and memo() with their default arguments, so a Text
// or Memo made here refuses the empty text.
FieldDef FieldDef::of(const QString &name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    if (type == FieldType::Text)
        f.size = kDefaultTextSize;
    return f;
}

QString IndexDef::fieldsDescription() const
{
    QStringList parts;
    for (const QString &f : fields)
        parts << QLatin1Char('+') + f;
    return parts.join(QLatin1Char(';'));
}

// Position does not count: the second field of a two-field key is covered as well as the first.
bool IndexDef::coversField(const QString &field) const
{
    for (const QString &f : fields)
        if (sameName(f, field))
            return true;
    return false;
}

std::optional<int> TableDef::fieldIndex(const QString &name) const
{
    const int i = indexOfName(fields, name);
    return i < 0 ? std::nullopt : std::optional<int>(i);
}

const FieldDef *TableDef::field(const QString &name) const
{
    return itemNamed(fields, name);
}

FieldDef *TableDef::field(const QString &name)
{
    return itemNamed(fields, name);
}

QStringList TableDef::fieldNames() const
{
    QStringList out;
    for (const FieldDef &f : fields)
        out << f.name;
    return out;
}

// Goes by the primary flag, not by a name. A table without a key gives nullptr, which callers have
// to test for.
const IndexDef *TableDef::primaryIndex() const
{
    for (const IndexDef &i : indexes)
        if (i.primary)
            return &i;
    return nullptr;
}

std::optional<int> TableDef::indexIndex(const QString &name) const
{
    const int i = indexOfName(indexes, name);
    return i < 0 ? std::nullopt : std::optional<int>(i);
}

const IndexDef *TableDef::index(const QString &name) const
{
    return itemNamed(indexes, name);
}

const TableDef *SchemaDef::table(const QString &name) const
{
    return itemNamed(tables, name);
}

TableDef *SchemaDef::table(const QString &name)
{
    return itemNamed(tables, name);
}

const RelationDef *SchemaDef::relation(const QString &name) const
{
    return itemNamed(relations, name);
}

QStringList SchemaDef::tableNames() const
{
    QStringList out;
    for (const TableDef &t : tables)
        out << t.name;
    return out;
}

// Returns copies, unenforced relations included; createTableSql skips those itself. A relation
// from a table to itself appears both here and in relationsFrom.
QList<RelationDef> SchemaDef::relationsInto(const QString &name) const
{
    QList<RelationDef> out;
    for (const RelationDef &r : relations)
        if (sameName(r.foreignTable, name))
            out << r;
    return out;
}

QList<RelationDef> SchemaDef::relationsFrom(const QString &name) const
{
    QList<RelationDef> out;
    for (const RelationDef &r : relations)
        if (sameName(r.table, name))
            out << r;
    return out;
}

} // namespace qp::schema
