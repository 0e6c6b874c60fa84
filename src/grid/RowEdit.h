#pragma once

#include "grid/Declaration.h"

#include <QList>
#include <QVariant>

#include <type_traits>

namespace qp::grid
{

// The edited row as the checks and fill-ins see it: the values being edited
// (the cells) beside the values of the row as read from the database (the
// record), each addressed by the grid's column enum or by field name.
class RowEdit
{
public:
    RowEdit(const Declaration &declaration, int row, QList<QVariant> &cells, const QList<QVariant> &record, bool isNew)
        : m_declaration(declaration), m_row(row), m_cells(cells), m_record(record), m_isNew(isNew)
    {
    }

    int row() const { return m_row; }
    // A row added in the grid that has no database row yet.
    bool isNew() const { return m_isNew; }

    const Column &columnDef(int column) const { return m_declaration.columns.at(column); }
    // Column of a field, -1 when the grid has none.
    int column(const QString &field) const;
    bool has(const QString &field) const { return column(field) >= 0; }

    // The edited value of a cell; Null for a field the grid does not have.
    QVariant value(int column) const { return m_cells.value(column); }
    QVariant value(const QString &field) const { return value(column(field)); }
    // The value read from the database (Null for a new row or an unknown field).
    QVariant record(int column) const { return m_record.value(column); }
    QVariant record(const QString &field) const { return record(column(field)); }
    // Writes a cell; writing a field the grid does not have is a program
    // fault and throws qp::Error.
    void setValue(int column, const QVariant &value);
    void setValue(const QString &field, const QVariant &value);

    // The cells as text, as the grid shows them to a typing user: Null reads "".
    QString text(int column) const;
    QString text(const QString &field) const { return text(column(field)); }

    // True when a cell differs from its record.
    bool changed(int column) const;
    // True when a cell was given a value other than its record's: a cell
    // emptied (Delete, blanks alone) was given none.
    bool givenNewValue(int column) const { return changed(column) && !value(column).isNull(); }

    template <typename Col>
    requires std::is_enum_v<Col> QVariant value(Col c)
    const { return value(index(c)); }
    template <typename Col>
    requires std::is_enum_v<Col> QVariant record(Col c)
    const { return record(index(c)); }
    template <typename Col>
    requires std::is_enum_v<Col>
    void setValue(Col c, const QVariant &v) { setValue(index(c), v); }
    template <typename Col>
    requires std::is_enum_v<Col> QString text(Col c)
    const { return text(index(c)); }

private:
    template <typename Col> int index(Col c) const
    {
        m_declaration.checkEnum(typeid(Col));
        return static_cast<int>(c);
    }

    const Declaration &m_declaration;
    int m_row;
    QList<QVariant> &m_cells;
    const QList<QVariant> &m_record;
    bool m_isNew;
};

} // namespace qp::grid
