#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace qp::reports
{

class ReportData;
class Formulas;

// Where an expression reads its values: the print tables, the current row
// of the detail table, and the design's formulas. A field of any other table
// reads that table's first row (the heading tables hold one row).
struct EvalContext {
    const ReportData *data = nullptr;
    int detailTable = -1;
    int row = -1;
    const Formulas *formulas = nullptr;
    int depth = 0; // formula nesting, to stop a formula that names itself
};

// A field reference {table.field} of an expression.
struct FieldRef {
    QString table;
    QString field;
};

// An expression of a report design, in the small formula language of the
// designs: {table.field}, {@formula}, "text" or 'text', numbers, true and
// false; & joins texts, + - * / compute (+ joins when one side is a text);
// = <> < > <= >= compare; and, or, not; parentheses; the functions
// IsNull(x), Trim(x), UpperCase(x), LowerCase(x), ToText(x), ToNumber(x)
// and IIf(condition, x, y): x when the condition holds, else y.
// Blanks between terms mean nothing: "{tImprime1.CategorieSexe} " is the
// field alone. An empty text is an empty expression, whose value is Null.
class Expression
{
public:
    Expression();
    // Throws qp::Error (number kErreurEtat) naming the fault and its position.
    static Expression parse(const QString &text);

    const QString &source() const { return m_source; }
    bool isEmpty() const;

    QVariant evaluate(const EvalContext &ctx) const;
    // The value as a condition: Null, false, 0, "" and "0" are false.
    bool test(const EvalContext &ctx) const;

    // Resolves the field and formula references; each one that the data or
    // the formulas lack is appended to `missing` ("tImprime1.NOM", "@Rupture").
    void bind(const ReportData &data, const Formulas &formulas, QStringList &missing) const;
    QList<FieldRef> fields() const;

    struct Node;

private:
    QString m_source;
    std::shared_ptr<const Node> m_root;
};

// A value as a report prints it: Null as "", a date dd/MM/yyyy, a whole
// number without separators, a fraction with a decimal comma. `format`
// overrides: "0", "0.0", "0.00"... for numbers, a date pattern for dates.
QString displayText(const QVariant &value, const QString &format = {});

// Error number of the faults of a report design (a text the formula
// language cannot read, a field the print database lacks, a design file
// that cannot be read).
inline constexpr qint32 kErreurEtat = 20515;

} // namespace qp::reports
