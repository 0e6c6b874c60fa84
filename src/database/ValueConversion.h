#pragma once

#include "database/SchemaTypes.h"

#include <QString>
#include <QVariant>

#include <optional>

// Conversion of a stored value to another field type, as a field change needs
// it: numbers from their text, booleans to their stored form, dates to ISO
// text. Nothing rather than a lost value.
namespace qp::schema
{

std::optional<QVariant> convertValue(const QVariant &value, FieldType target);

// SQL condition (over the quoted column `column`) true for the stored values
// that are not already in the target type's stored form and must go through
// convertValue.
QString needsConversionSql(const QString &column, FieldType target);

} // namespace qp::schema
