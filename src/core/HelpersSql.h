#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qp
{

// A statement and the values bound to its "?" marks, in order.
struct SqlStatement {
    QString sql;
    QVariantList params;

    // Appends a part of a statement with its own values.
    SqlStatement &operator+=(const SqlStatement &part)
    {
        sql += part.sql;
        params += part.params;
        return *this;
    }
};

// A value list for an SQL IN clause, carried as bound parameters: append
// `placeholders` ("(?,?,?)") to the statement and `values` to its parameters.
struct SqlInList {
    QString placeholders;
    QVariantList values;

    bool isEmpty() const { return placeholders.isEmpty(); }

    static SqlInList of(const QStringList &values);
    static SqlInList ofValues(const QVariantList &values);
};

// A text between apostrophes with its apostrophes doubled, for the DEFAULT
// literals of a table's definition (statements with values bind them).
QString sqlQuoted(const QString &value);

} // namespace qp
