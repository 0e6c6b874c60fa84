/*
 * Finds the sections and objects of a design by name, and checks that the tables and fields it
 * relies on exist. Named access goes through owner(), which follows subreport prefixes down to the
 * design that holds the object. forEachExpression() serves both tablesRead() and Verify(), so a
 * new expression member of a section or object has to be visited there to be seen by either.
 * Verifying against a database builds tables without rows and then runs the same check as for
 * loaded data.
 */
#include "printing/reports/ReportDesign.h"

#include "database/SchemaSql.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "printing/reports/ReportData.h"

#include <QPageSize>
#include <QSizeF>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::reports
{

namespace
{

[[noreturn]] void unknownName(const QString &design, const QString &name)
{
    throw Error(kErreurEtat, QStringLiteral("L'état %1 n'a pas d'objet nommé %2.").arg(design, name),
                QStringLiteral("Etat"));
}

void addTableName(QStringList &out, const QString &table)
{
    // The first spelling met is kept; later ones that differ only in case are dropped.
    for (const QString &t : out)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return;
    out << table;
}

// Every expression of the design, with the design whose formulas it may
// name; with `recurse`, those of its subreports too.
template <typename F> void forEachExpression(const ReportDesign &d, F &&f, bool recurse = true)
{
    for (int i = 0; i < d.formulas().size(); ++i)
        f(d, d.formulas().expression(i));
    for (const Group &g : d.groups())
        f(d, g.on);
    for (const Section &s : d.sections()) {
        f(d, s.suppressIf);
        f(d, s.newPageBefore);
        for (const ReportObject &o : s.objects) {
            f(d, o.suppressIf);
            f(d, o.value);
            if (o.subreport) {
                f(d, o.mainKey);
                // The sub key is evaluated on the subreport's rows and may name the subreport's
                // formulas, so it goes with that design, while the main key goes with this one.
                // Both are visited even without `recurse`.
                f(*o.subreport, o.subKey);
                if (recurse)
                    forEachExpression(*o.subreport, f);
            }
        }
    }
}

} // namespace

QSizeF ReportDesign::paperSize() const
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    // Millimetres to twips: the 210 mm width of A4 gives 210 * 567 / 10 = 11907. Landscape swaps
    // the two sides afterwards.
    const QSizeF twips(mm.width() * kTwipsParCm / 10.0, mm.height() * kTwipsParCm / 10.0);
    return m_orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}

QStringList ReportDesign::tablesRead() const
{
    QStringList out;
    if (!m_dataTable.isEmpty())
        addTableName(out, m_dataTable);
    for (const TableDecl &t : m_tables)
        addTableName(out, t.name);
    forEachExpression(*this, [&out](const ReportDesign &, const Expression &e) {
        for (const FieldRef &f : e.fields())
            addTableName(out, f.table);
    });
    // The walk above already covers the subreports' expressions; this adds their data tables and
    // declared tables, which no expression need name.
    for (const Section &s : m_sections)
        for (const ReportObject &o : s.objects)
            if (o.subreport)
                for (const QString &t : o.subreport->tablesRead())
                    addTableName(out, t);
    return out;
}

ReportDesign *ReportDesign::owner(const QString &name, QString &local)
{
    // The search is written once, in the const overload. Without as_const this call would pick
    // itself and never end.
    return const_cast<ReportDesign *>(std::as_const(*this).owner(name, local));
}

const ReportDesign *ReportDesign::owner(const QString &name, QString &local) const
{
    // "Subreport1_Texte5": the object Texte5 of the design of Subreport1.
    for (const Section &s : m_sections)
        for (const ReportObject &o : s.objects)
            if (o.subreport && name.startsWith(o.name + QLatin1Char('_'), Qt::CaseInsensitive)) {
                // For "Subreport1_Texte5", mid(11) leaves "Texte5", which is searched again in the
                // subreport, so nested prefixes work too. The first matching prefix decides: there
                // is no return to this design if the subreport lacks the name.
                return o.subreport->owner(name.mid(o.name.size() + 1), local);
            }
    local = name;
    return this;
}

// Null when no section has the name. The pointer leads into the design's list, so adding or
// removing sections may invalidate it.
Section *ReportDesign::section(const QString &name)
{
    QString local;
    ReportDesign *d = owner(name, local);
    for (Section &s : d->m_sections)
        if (s.name.compare(local, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

ReportObject *ReportDesign::object(const QString &name)
{
    QString local;
    ReportDesign *d = owner(name, local);
    for (Section &s : d->m_sections)
        for (ReportObject &o : s.objects)
            if (o.name.compare(local, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

ReportObject &ReportDesign::requireObject(const QString &name)
{
    ReportObject *o = object(name);
    if (!o)
        unknownName(m_name, name);
    return *o;
}

void ReportDesign::setSuppress(const QString &name, bool suppress)
{
    // Sections are tried before objects, here and in suppress(), so a name borne by both means the
    // section in either call.
    if (Section *s = section(name)) {
        s->suppress = suppress;
        return;
    }
    requireObject(name).suppress = suppress;
}

bool ReportDesign::suppress(const QString &name) const
{
    // section() and object() exist only in non-const form; what they find is only read here.
    auto *self = const_cast<ReportDesign *>(this);
    if (const Section *s = self->section(name))
        return s->suppress;
    if (const ReportObject *o = self->object(name))
        return o->suppress;
    // unknownName() is declared noreturn, so this path needs no return value.
    unknownName(m_name, name);
}

void ReportDesign::SetText(const QString &name, const QString &text)
{
    requireObject(name).text = text;
}

QString ReportDesign::Text(const QString &name) const
{
    const ReportObject *o = const_cast<ReportDesign *>(this)->object(name);
    if (!o)
        unknownName(m_name, name);
    return o->text;
}

void ReportDesign::setLeft(const QString &name, int twips)
{
    requireObject(name).left = twips;
}

void ReportDesign::setWidth(const QString &name, int twips)
{
    requireObject(name).width = twips;
}

void ReportDesign::setFontSize(const QString &name, double points)
{
    requireObject(name).font.size = points;
}

static void collectMissing(const ReportDesign &d, const ReportData &data, QStringList &missing)
{
    for (const TableDecl &t : d.tables()) {
        const TableData *table = data.table(t.name);
        if (!table) {
            missing << t.name;
            // The fields of an absent table are not checked one by one: its name alone is listed.
            continue;
        }
        for (const QString &f : t.fields)
            if (table->column(f) < 0)
                missing << t.name + QLatin1Char('.') + f;
    }
    if (!d.dataTable().isEmpty() && !data.table(d.dataTable()))
        missing << d.dataTable();
    // Recursion is off because the loop below calls collectMissing() for each subreport, which
    // visits that design's own expressions; with it on they would be bound twice.
    forEachExpression(
        d, [&](const ReportDesign &owner, const Expression &e) { e.bind(data, owner.formulas(), missing); }, false);
    for (const Section &s : d.sections())
        for (const ReportObject &o : s.objects)
            if (o.subreport)
                collectMissing(*o.subreport, data, missing);
}

void ReportDesign::Verify(const ReportData &data) const
{
    QStringList missing;
    collectMissing(*this, data, missing);
    // Several expressions may name the same absent field; the message lists it once.
    missing.removeDuplicates();
    if (!missing.isEmpty())
        throw Error(kErreurEtat,
                    QStringLiteral("L'état %1 ne correspond pas à la base d'impression : %2 absent(s).")
                        .arg(m_name, missing.join(QStringLiteral(", "))),
                    QStringLiteral("Etat"));
}

void ReportDesign::Verify(Database &printDatabase) const
{
    // Absent tables are left out rather than queried, so the final check lists them with
    // everything else that is missing.
    QStringList present;
    for (const QString &t : tablesRead())
        if (printDatabase.tableExists(t))
            present << t;
    // Only the structure matters here: the tables are read without rows.
    ReportData data;
    for (const QString &t : present) {
        TableData table;
        table.name = t;
        // WHERE 0 returns no row, yet the result's record still carries the column names.
        QSqlQuery q = printDatabase.query(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(schema::sql::quoteId(t)));
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            table.columns << rec.fieldName(i);
        data.addTable(std::move(table));
    }
    Verify(data);
}

} // namespace qp::reports
