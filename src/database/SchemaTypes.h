#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Definitions of tables, fields, indexes and relations, in the terms of the
// original engine's object model (type codes, sizes, zero-length and required
// flags, index and relation names, relation attributes). The catalogue of the
// working database is written with them, and a database read back from SQLite
// is described with them, so the two can be compared.
namespace qp::schema
{

// Field type codes of the original engine's object model.
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3, // 16-bit signed
    Long = 4,    // 32-bit signed
    Double = 7,
    Date = 8,
    Text = 10, // with a size in characters
    Memo = 12,
};

// Size a Text field gets when none is given.
inline constexpr int kDefaultTextSize = 255;

// Converts a numeric type code; nullopt for a code that is not one of the above.
std::optional<FieldType> fieldTypeFromCode(int code);
// "Boolean", "Text(10)", ... for messages and test output.
QString fieldTypeName(FieldType type, int size = 0);
bool isTextType(FieldType type); // Text or Memo

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text only: maximum number of characters; 0 elsewhere
    bool allowZeroLength = false; // Text and Memo: the empty text is a valid value
    bool required = false;        // Null refused
    bool autoIncrement = false;   // counter key (attribute 16); only on a Long primary key field
    QVariant defaultValue;        // invalid when none

    bool isText() const { return isTextType(type); }
    // Size to check a typed value against: the Text size, 0 (no limit) otherwise.
    int maxLength() const { return type == FieldType::Text ? size : 0; }
    // The size the engine's object model gives the field: the characters of
    // a Text, the bytes a number or date is stored on (a Long 4, a Date 8),
    // 0 for a Memo.
    int engineSize() const;

    static FieldDef text(const QString &name, int size, bool allowZeroLength = true);
    static FieldDef memo(const QString &name, bool allowZeroLength = true);
    static FieldDef counter(const QString &name); // Long auto-increment key
    static FieldDef of(const QString &name, FieldType type);
};

// Attribute values of relations.
inline constexpr int kRelationCascadeUpdate = 256;
inline constexpr int kRelationCascadeDelete = 4096;
inline constexpr int kRelationCascade = kRelationCascadeUpdate + kRelationCascadeDelete; // 4352
inline constexpr int kRelationNotEnforced = 2;

struct IndexDef {
    QString name;
    QStringList fields; // in index order, all ascending
    bool primary = false;
    bool unique = false;      // a primary index is unique whatever this says
    bool required = false;    // kept for the original operations; not stored by SQLite
    bool ignoreNulls = false; // kept for the original operations; not stored by SQLite

    // The engine's fields description: each field preceded by "+", joined with ";"
    // ("+codeappel;+sexe;+categaut").
    QString fieldsDescription() const;
    bool coversField(const QString &field) const;
};

// A relation: the primary table's field and the foreign (dependent) table's field.
struct RelationDef {
    QString name;
    QString table; // primary table
    QString field;
    QString foreignTable;
    QString foreignField;
    int attributes = kRelationCascade;

    bool enforced() const { return (attributes & kRelationNotEnforced) == 0; }
    bool cascadeUpdate() const { return enforced() && (attributes & kRelationCascadeUpdate) != 0; }
    bool cascadeDelete() const { return enforced() && (attributes & kRelationCascadeDelete) != 0; }
};

struct TableDef {
    QString name;
    QList<FieldDef> fields; // in ordinal order
    QList<IndexDef> indexes;

    // Lookups compare names without regard to case.
    std::optional<int> fieldIndex(const QString &field) const; // nothing when absent
    const FieldDef *field(const QString &field) const;
    FieldDef *field(const QString &field);
    bool hasField(const QString &field) const { return fieldIndex(field).has_value(); }
    QStringList fieldNames() const;
    const IndexDef *primaryIndex() const;
    const IndexDef *index(const QString &name) const;
    std::optional<int> indexIndex(const QString &name) const; // nothing when absent
};

struct SchemaDef {
    QList<TableDef> tables;
    QList<RelationDef> relations;

    const TableDef *table(const QString &name) const; // nullptr when absent
    TableDef *table(const QString &name);
    const RelationDef *relation(const QString &name) const;
    QStringList tableNames() const;
    // Relations whose foreign (dependent) table is `table`.
    QList<RelationDef> relationsInto(const QString &table) const;
    // Relations whose primary table is `table`.
    QList<RelationDef> relationsFrom(const QString &table) const;
};

bool sameName(const QString &a, const QString &b); // case-insensitive

} // namespace qp::schema
