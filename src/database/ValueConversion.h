#pragma once

#include "database/SchemaTypes.h"

#include <QString>
#include <QVariant>

// Conversion of a stored value to another field type, as a field change needs
// it: numbers from their text, booleans to -1/0, dates to ISO text. Fails
// (ok = false) rather than losing a value.
namespace qp::schema
{

QVariant convertValue(const QVariant &value, FieldType target, bool &ok);

// SQL condition (over the quoted column `column`) true for the stored values
// that are not already in the target type's stored form and must go through
// convertValue.
QString needsConversionSql(const QString &column, FieldType target);

} // namespace qp::schema
