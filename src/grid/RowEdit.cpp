/*
 * Looks up, writes and compares cells of the edited row; a field name is first resolved to its
 * column number, and writes land directly in the caller's cell list, held by reference.
 */
#include "grid/RowEdit.h"

#include "core/Runtime.h"

namespace qp::grid
{

int RowEdit::column(const QString &field) const
{
    for (int c = 0; c < m_declaration.columns.size(); ++c) {
        if (m_declaration.columns[c].field == field)
            return c;
    }
    return -1;
}

void RowEdit::setValue(int column, const QVariant &value)
{
    if (column < 0 || column >= m_cells.size())
        throw rt::error(rt::kSubscript);
    m_cells[column] = value;
}

void RowEdit::setValue(const QString &field, const QVariant &value)
{
    const int c = column(field);
    if (c < 0)
        throw Error(rt::kSubscript, QStringLiteral("La grille n'a pas de colonne %1.").arg(field));
    setValue(c, value);
}

QString RowEdit::text(int column) const
{
    return nzText(value(column));
}

bool RowEdit::changed(int column) const
{
    const QVariant a = value(column);
    const QVariant b = record(column);
    // Null matches only Null: an empty string over a Null record counts as changed.
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    // Compared as text, so the number 5 and a typed "5" are equal.
    return a.toString() != b.toString();
}

void Declaration::checkEnum(const std::type_info &type) const
{
    // A declaration with no column enum set accepts every enum type.
    if (columnEnum && *columnEnum != std::type_index(type))
        throw Error(rt::kInvalidCall, QStringLiteral("Colonne d'une autre grille."));
}

} // namespace qp::grid
