/*
 * Turns the text of a report formula into a tree of nodes and computes its value against report
 * data. Parsing builds the tree by recursive descent and throws on a syntax error. Binding then
 * walks the tree and stores in its nodes where each field and formula is found. Evaluation walks
 * it again for one context, reading those stored positions, so it has to come after binding: an
 * unbound reference yields Null. Values travel as QVariant, and the same text conversion serves
 * concatenation, comparison and display.
 */
#include "printing/reports/Expression.h"

#include "core/Runtime.h"
#include "platform/Error.h"
#include "printing/reports/Formulas.h"
#include "printing/reports/ReportData.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace qp::reports
{

// The kind decides which members count: a literal uses literal, a field table and name, a formula
// name alone, Not and Negate left, Binary op with left and right, Function fn with left, plus
// right and third for IIf. A new Node is a Literal, which the parser relies on when it sets no
// kind.
struct Expression::Node {
    enum class Kind { Literal, Field, Formula, Not, Negate, Binary, Function };
    enum class Op { Concat, Plus, Minus, Times, Divide, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
    enum class Fn { IsNull, Trim, UpperCase, LowerCase, ToText, ToNumber, IIf };

    Kind kind = Kind::Literal;
    QVariant literal;
    QString table;
    QString name; // field, formula
    Op op = Op::Concat;
    Fn fn = Fn::IsNull;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
    std::shared_ptr<const Node> third; // IIf's value when its condition is false
    // Resolved by bind(): table and column of a field, slot of a formula.
    mutable int tableIndex = -1;
    mutable int columnIndex = -1;
    // Stays at -1 until bound, and evaluation takes a negative slot or tableIndex as Null.
    mutable int slot = -1;
};

namespace
{

using Node = Expression::Node;
using NodePtr = std::shared_ptr<const Node>;

// The offset at counts from 0 while the message counts from 1, so a fault at offset 0 is reported
// as character 1.
[[noreturn]] void fault(const QString &source, qsizetype at, const QString &what)
{
    throw Error(kErreurEtat,
                QStringLiteral("Formule incorrecte (%1, caractère %2) : %3").arg(what).arg(at + 1).arg(source),
                QStringLiteral("Etat"));
}

// One method per precedence level, each calling the next tighter one: or, and, not, comparison,
// then & + -, then * /, then unary minus, then a single term. Changing which method calls which
// changes how existing formulas are grouped.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Blank text gives a null tree, not an error. Anything left after a full expression is
    // refused: "1 2" stops at offset 2 and reports character 3.
    NodePtr parseAll()
    {
        skipBlanks();
        if (atEnd())
            return {};
        NodePtr n = parseOr();
        skipBlanks();
        if (!atEnd())
            fault(m_text, m_pos, QStringLiteral("texte inattendu"));
        return n;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end it returns a null QChar, which is neither letter, digit nor quote, so callers
    // can look ahead without testing the length.
    QChar peek(qsizetype ahead = 0) const { return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar(); }
    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }
    // Matches a keyword in any case. Blanks are skipped even when the match fails, but the word
    // itself is consumed only on success.
    bool eatWord(const char *word)
    {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        // The next character must not continue the word, otherwise "or" would match the start of
        // "order".
        const QChar after = peek(w.size());
        if (after.isLetterOrNumber() || after == QLatin1Char('_'))
            return false;
        m_pos += w.size();
        return true;
    }
    // A plain prefix test, so a caller that accepts both "<" and "<=" must try the longer symbol
    // first.
    bool eat(const char *symbol)
    {
        skipBlanks();
        const QLatin1StringView s(symbol);
        if (!QStringView(m_text).mid(m_pos).startsWith(s))
            return false;
        m_pos += s.size();
        return true;
    }
    static NodePtr binary(Node::Op op, NodePtr l, NodePtr r)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        // Each turn wraps the tree so far as the left operand, which groups from the left: "a or b
        // or c" is (a or b) or c.
        while (eatWord("or"))
            l = binary(Node::Op::Or, l, parseAnd());
        return l;
    }
    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (eatWord("and"))
            l = binary(Node::Op::And, l, parseNot());
        return l;
    }
    // Sits above comparison, so "not {t.a} = 1" negates the whole comparison. Calling itself lets
    // "not not" be written.
    NodePtr parseNot()
    {
        if (eatWord("not")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Not;
            n->left = parseNot();
            return n;
        }
        return parseComparison();
    }
    NodePtr parseComparison()
    {
        NodePtr l = parseAdditive();
        for (;;) {
            Node::Op op;
            // Two-character operators come before "<", ">" and "=". With "<" first, "<=" would
            // leave a "=" that parsePrimary rejects.
            if (eat("<>"))
                op = Node::Op::Ne;
            else if (eat("<="))
                op = Node::Op::Le;
            else if (eat(">="))
                op = Node::Op::Ge;
            else if (eat("="))
                op = Node::Op::Eq;
            else if (eat("<"))
                op = Node::Op::Lt;
            else if (eat(">"))
                op = Node::Op::Gt;
            else
                return l;
            // Comparisons chain from the left, so "a < b < c" compares the result of a < b with c.
            l = binary(op, l, parseAdditive());
        }
    }
    // The three operators share one level and group from the left: "1 & 2 + 3" first makes the
    // text "12", and the + then joins it with 3 into "123".
    NodePtr parseAdditive()
    {
        NodePtr l = parseMultiplicative();
        for (;;) {
            if (eat("&"))
                l = binary(Node::Op::Concat, l, parseMultiplicative());
            else if (eat("+"))
                l = binary(Node::Op::Plus, l, parseMultiplicative());
            else if (eat("-"))
                l = binary(Node::Op::Minus, l, parseMultiplicative());
            else
                return l;
        }
    }
    NodePtr parseMultiplicative()
    {
        NodePtr l = parseUnary();
        for (;;) {
            if (eat("*"))
                l = binary(Node::Op::Times, l, parseUnary());
            else if (eat("/"))
                l = binary(Node::Op::Divide, l, parseUnary());
            else
                return l;
        }
    }
    NodePtr parseUnary()
    {
        // Binds tighter than * and /, so "-2 * 3" is (-2) * 3. The recursive call accepts repeated
        // signs such as "--2".
        if (eat("-")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Negate;
            n->left = parseUnary();
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        skipBlanks();
        if (atEnd())
            fault(m_text, m_pos, QStringLiteral("terme attendu"));
        // The first character alone picks the kind of term. Parentheses go back to parseOr, so a
        // full expression may stand inside them.
        const QChar c = peek();
        if (c == QLatin1Char('(')) {
            ++m_pos;
            NodePtr n = parseOr();
            if (!eat(")"))
                fault(m_text, m_pos, QStringLiteral("« ) » attendue"));
            return n;
        }
        if (c == QLatin1Char('{'))
            return parseReference();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return parseText(c);
        if (c.isDigit() || c == QLatin1Char('.'))
            return parseNumber();
        if (c.isLetter())
            return parseWord();
        fault(m_text, m_pos, QStringLiteral("caractère « %1 » inattendu").arg(c));
    }
    // Reads {@name} as a formula and {table.column} as a field. Blanks around the names are
    // dropped, and errors point at the opening brace.
    NodePtr parseReference()
    {
        const qsizetype start = m_pos;
        const qsizetype end = m_text.indexOf(QLatin1Char('}'), m_pos);
        if (end < 0)
            fault(m_text, start, QStringLiteral("« } » attendue"));
        const QString inner = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
        m_pos = end + 1;
        auto n = std::make_shared<Node>();
        if (inner.startsWith(QLatin1Char('@'))) {
            n->kind = Node::Kind::Formula;
            n->name = inner.mid(1).trimmed();
            if (n->name.isEmpty())
                fault(m_text, start, QStringLiteral("nom de formule attendu"));
            return n;
        }
        // Cuts at the first dot: {a.b.c} means table "a" and column "b.c", so a table name cannot
        // hold a dot.
        const qsizetype dot = inner.indexOf(QLatin1Char('.'));
        // Catches a missing dot (-1), an empty table name (0) and an empty column name (dot in
        // last place).
        if (dot <= 0 || dot == inner.size() - 1)
            fault(m_text, start, QStringLiteral("{table.champ} attendu"));
        n->kind = Node::Kind::Field;
        n->table = inner.left(dot).trimmed();
        n->name = inner.mid(dot + 1).trimmed();
        return n;
    }
    NodePtr parseText(QChar quote)
    {
        // Kept so that an unclosed text is reported at its opening quote and not at the end of the
        // formula.
        const qsizetype start = m_pos;
        ++m_pos;
        QString out;
        for (;;) {
            if (atEnd())
                fault(m_text, start, QStringLiteral("texte non fermé"));
            const QChar ch = peek();
            ++m_pos;
            // Only the quote that opened the text can close it, so "l'an" needs no doubling, while
            // 'l''an' gives the same text.
            if (ch == quote) {
                if (peek() == quote) { // a doubled quote stands for itself
                    out += quote;
                    ++m_pos;
                    continue;
                }
                break;
            }
            out += ch;
        }
        auto n = std::make_shared<Node>();
        n->literal = out;
        return n;
    }
    // "12" becomes a whole number and "12.0" a double, a difference that arithmetic and
    // displayText both act on. Whole digits too large for qlonglong fall back to a double.
    NodePtr parseNumber()
    {
        const qsizetype start = m_pos;
        // Takes any run of digits and dots. "1.2.3" is thus read as one piece and refused by the
        // conversion below.
        while (!atEnd() && (peek().isDigit() || peek() == QLatin1Char('.')))
            ++m_pos;
        bool ok = false;
        const QString digits = m_text.mid(start, m_pos - start);
        auto n = std::make_shared<Node>();
        if (!digits.contains(QLatin1Char('.'))) {
            const qlonglong i = digits.toLongLong(&ok);
            if (ok)
                n->literal = i;
        }
        if (!ok) {
            const double d = digits.toDouble(&ok);
            if (!ok)
                fault(m_text, start, QStringLiteral("nombre incorrect"));
            n->literal = d;
        }
        return n;
    }
    NodePtr parseWord()
    {
        const qsizetype start = m_pos;
        if (eatWord("true") || eatWord("false")) {
            auto n = std::make_shared<Node>();
            // Works from start because eatWord has already moved m_pos. It relies on parsePrimary
            // having skipped the blanks, so that start is the word's first letter.
            n->literal = m_text.mid(start, 4).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            return n;
        }
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_')))
            ++m_pos;
        // Lower case matches the table below, which makes function names case-insensitive.
        const QString word = m_text.mid(start, m_pos - start).toLower();
        static const QList<std::pair<QString, Node::Fn>> functions = {
            {QStringLiteral("isnull"), Node::Fn::IsNull},
            {QStringLiteral("trim"), Node::Fn::Trim},
            {QStringLiteral("uppercase"), Node::Fn::UpperCase},
            {QStringLiteral("lowercase"), Node::Fn::LowerCase},
            {QStringLiteral("totext"), Node::Fn::ToText},
            {QStringLiteral("tonumber"), Node::Fn::ToNumber},
            {QStringLiteral("iif"), Node::Fn::IIf}};
        for (const auto &f : functions) {
            if (f.first != word)
                continue;
            if (!eat("("))
                fault(m_text, m_pos, QStringLiteral("« ( » attendue"));
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Function;
            n->fn = f.second;
            n->left = parseOr();
            // IIf(condition, value when true, value when false).
            if (f.second == Node::Fn::IIf) {
                // Fills right and then third in reading order; evaluation takes right for a true
                // condition and third for a false one.
                for (auto *argument : {&n->right, &n->third}) {
                    if (!eat(","))
                        fault(m_text, m_pos, QStringLiteral("« , » attendue"));
                    *argument = parseOr();
                }
            }
            if (!eat(")"))
                fault(m_text, m_pos, QStringLiteral("« ) » attendue"));
            return n;
        }
        // Also reached by "and", "or" or "not" standing where a term is expected, as in "1 = not
        // 2".
        fault(m_text, start, QStringLiteral("mot « %1 » inconnu").arg(word));
    }

    // A reference, not a copy: the text must outlive the parser.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// A value held as a number (not a text that reads as one).
bool isNumber(const QVariant &v)
{
    return v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray && isNumeric(v);
}

// Looks at the stored type, not the value: a double holding 2.0 is not whole, and types other than
// double and float count as whole.
bool isWhole(const QVariant &v)
{
    return v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Null is false, a number is true unless zero, and a text is true unless empty or exactly "0". The
// text "Non" is therefore true.
bool truth(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString();
    return !t.isEmpty() && t != QLatin1String("0");
}

// Null on either side gives Null. Two whole operands keep a whole result, except in a division,
// which is done in doubles: 7 / 2 is 3.5.
QVariant arithmetic(Node::Op op, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return {};
    if (isWhole(a) && isWhole(b) && op != Node::Op::Divide) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        switch (op) {
        case Node::Op::Plus:
            return x + y;
        case Node::Op::Minus:
            return x - y;
        // Multiplication, since Divide never enters this block.
        default:
            return x * y;
        }
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    switch (op) {
    case Node::Op::Plus:
        return x + y;
    case Node::Op::Minus:
        return x - y;
    case Node::Op::Times:
        return x * y;
    default:
        // Division by zero gives Null, not infinity or an error.
        return y == 0 ? QVariant() : QVariant(x / y);
    }
}

// Null on either side makes the answer false for all six operators, <> included, so a formula has
// to use IsNull to detect it.
bool compare(Node::Op op, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    int c = 0;
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else if ((a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) &&
               (b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime)) {
        // A plain date converts to the start of its day, so it equals a date-time only at that
        // moment.
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        c = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        // Any other mix is compared as displayed text, case-sensitively. The number 10 is thus
        // less than the text "9", because "1" sorts before "9".
        c = displayText(a).compare(displayText(b));
    }
    switch (op) {
    case Node::Op::Eq:
        return c == 0;
    case Node::Op::Ne:
        return c != 0;
    case Node::Op::Lt:
        return c < 0;
    case Node::Op::Gt:
        return c > 0;
    case Node::Op::Le:
        return c <= 0;
    default:
        return c >= 0;
    }
}

QVariant eval(const Node &n, const EvalContext &ctx);

QVariant evalBinary(const Node &n, const EvalContext &ctx)
{
    // And and Or are handled before both operands are computed, so the right side is skipped when
    // the left one settles the answer. The result is a boolean even when an operand is Null.
    if (n.op == Node::Op::And)
        return truth(eval(*n.left, ctx)) && truth(eval(*n.right, ctx));
    if (n.op == Node::Op::Or)
        return truth(eval(*n.left, ctx)) || truth(eval(*n.right, ctx));
    const QVariant a = eval(*n.left, ctx);
    const QVariant b = eval(*n.right, ctx);
    switch (n.op) {
    case Node::Op::Concat:
        return displayText(a) + displayText(b);
    case Node::Op::Plus:
        // One operand that is not a number turns + into concatenation: 1 + 2 is 3, but 1 + "2" is
        // "12".
        if (!isNumber(a) || !isNumber(b))
            return displayText(a) + displayText(b);
        return arithmetic(n.op, a, b);
    case Node::Op::Minus:
    case Node::Op::Times:
    case Node::Op::Divide:
        return arithmetic(n.op, a, b);
    default:
        return compare(n.op, a, b);
    }
}

QVariant eval(const Node &n, const EvalContext &ctx)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Field: {
        if (!ctx.data || n.tableIndex < 0)
            return {};
        const TableData &t = ctx.data->table(n.tableIndex);
        // The detail table is read at the current row and other tables at their first row.
        const int row = n.tableIndex == ctx.detailTable ? ctx.row : 0;
        // An empty table or a row out of range gives Null.
        if (row < 0 || row >= t.rows.size())
            return {};
        // columnIndex needs no test here, because bindNode resets tableIndex whenever the column
        // is not found.
        return t.rows.at(row).at(n.columnIndex);
    }
    case Node::Kind::Formula: {
        // The depth limit ends formulas that refer to themselves, directly or through others.
        // Starting from depth 0, seventeen nested references are followed and the eighteenth gives
        // Null.
        if (!ctx.formulas || n.slot < 0 || ctx.depth > 16)
            return {};
        // A copy, so depth measures nesting and two references side by side do not add up. The row
        // and data stay those of the caller.
        EvalContext inner = ctx;
        ++inner.depth;
        return ctx.formulas->expression(n.slot).evaluate(inner);
    }
    case Node::Kind::Not:
        return !truth(eval(*n.left, ctx));
    case Node::Kind::Negate: {
        const QVariant v = eval(*n.left, ctx);
        if (v.isNull())
            return {};
        return isWhole(v) ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
    }
    case Node::Kind::Binary:
        return evalBinary(n, ctx);
    case Node::Kind::Function: {
        // The first argument is computed for every function; for IIf it is the condition.
        const QVariant v = eval(*n.left, ctx);
        switch (n.fn) {
        case Node::Fn::IIf:
            // Only the chosen branch is evaluated, and a Null condition selects the third
            // argument.
            return eval(truth(v) ? *n.right : *n.third, ctx);
        case Node::Fn::IsNull:
            return v.isNull();
        case Node::Fn::Trim:
            return displayText(v).trimmed();
        case Node::Fn::UpperCase:
            return displayText(v).toUpper();
        case Node::Fn::LowerCase:
            return displayText(v).toLower();
        case Node::Fn::ToText:
            return displayText(v);
        case Node::Fn::ToNumber: {
            // A number, or a text that is one whole; anything else is Null.
            if (v.isNull() || isNumber(v))
                return v;
            // The whole number is tried first, so "12" stays whole and "12.5" becomes a double.
            // "12 kg" and "12,5" give Null.
            bool ok = false;
            const QString t = displayText(v).trimmed();
            const qlonglong whole = t.toLongLong(&ok);
            if (ok)
                return whole;
            const double d = t.toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        }
    }
    }
    return {};
}

// Overwrites earlier positions, so a tree can be bound again to other data. Unknown names are
// appended to missing and binding carries on; a name used twice is listed twice. The expression
// behind a formula reference is not entered and needs its own bind.
void bindNode(const Node &n, const ReportData &data, const Formulas &formulas, QStringList &missing)
{
    switch (n.kind) {
    case Node::Kind::Field: {
        n.tableIndex = data.tableIndex(n.table);
        n.columnIndex = n.tableIndex < 0 ? -1 : data.table(n.tableIndex).column(n.name);
        if (n.columnIndex < 0) {
            // Clears the table too, so that evaluation can recognise an unresolved field from
            // tableIndex alone.
            n.tableIndex = -1;
            missing << n.table + QLatin1Char('.') + n.name;
        }
        break;
    }
    case Node::Kind::Formula:
        n.slot = formulas.slot(n.name);
        if (n.slot < 0)
            missing << QLatin1Char('@') + n.name;
        break;
    default:
        break;
    }
    if (n.left)
        bindNode(*n.left, data, formulas, missing);
    if (n.right)
        bindNode(*n.right, data, formulas, missing);
    if (n.third)
        bindNode(*n.third, data, formulas, missing);
}

// Lists fields in the order node, left, right, third, with repeats kept. It does not look inside
// referenced formulas, and it needs no binding since it copies the names as parsed.
void collectFields(const Node &n, QList<FieldRef> &out)
{
    if (n.kind == Node::Kind::Field)
        out.append({n.table, n.name});
    if (n.left)
        collectFields(*n.left, out);
    if (n.right)
        collectFields(*n.right, out);
    if (n.third)
        collectFields(*n.third, out);
}

} // namespace

Expression::Expression() = default;

// Throws on a syntax error. Blank text succeeds and gives an empty expression.
Expression Expression::parse(const QString &text)
{
    Expression e;
    e.m_source = text;
    e.m_root = Parser(text).parseAll();
    return e;
}

bool Expression::isEmpty() const
{
    return !m_root;
}

QVariant Expression::evaluate(const EvalContext &ctx) const
{
    return m_root ? eval(*m_root, ctx) : QVariant();
}

// An empty expression tests false, so a caller for whom no condition means yes must check isEmpty
// first.
bool Expression::test(const EvalContext &ctx) const
{
    return truth(evaluate(ctx));
}

// Const because the positions are mutable members of the nodes. They are plain indexes, so
// evaluate must be given the same data and formulas as those bound here.
void Expression::bind(const ReportData &data, const Formulas &formulas, QStringList &missing) const
{
    if (m_root)
        bindNode(*m_root, data, formulas, missing);
}

QList<FieldRef> Expression::fields() const
{
    QList<FieldRef> out;
    if (m_root)
        collectFields(*m_root, out);
    return out;
}

// Null gives an empty text whatever the format. The format acts on dates and on numbers; for
// numbers it counts only when it starts with "0".
QString displayText(const QVariant &value, const QString &format)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case QMetaType::QDateTime:
        // Without a format the time of day is dropped, also when a date-time is joined to or
        // compared with a text.
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        int decimals = -1;
        if (format.startsWith(QLatin1Char('0'))) {
            const qsizetype dot = format.indexOf(QLatin1Char('.'));
            // Counts the characters after the dot: "0.00" has size 4 and its dot at 1, giving 2
            // decimals. "0" alone gives none.
            decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
        }
        return localDecimal(d, decimals);
    }
    case QMetaType::Bool:
        // Formulas see these words as well: a true value joined to a text adds "Oui".
        return value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    default:
        // A whole number under a numeric format is passed again as a double, so 5 with "0.00" also
        // gets two decimals. The second call takes the Double case, so it goes no deeper.
        if (!format.isEmpty() && format.startsWith(QLatin1Char('0')) && isNumber(value))
            return displayText(QVariant(value.toDouble()), format);
        return value.toString();
    }
}

} // namespace qp::reports
