/*
 * Keeps formulas in a list and finds them by name, ignoring case, through slot(), which gives -1
 * for an unknown name.
 */
#include "printing/reports/Formulas.h"

namespace qp::reports
{

void Formulas::set(const QString &name, const QString &text)
{
    // Parsed before the list is touched, so a text that throws leaves the earlier formula as it
    // was.
    Expression e = Expression::parse(text);
    const int i = slot(name);
    if (i >= 0)
        m_items[i].expression = std::move(e);
    else
        m_items.append({name, std::move(e)});
}

QString Formulas::text(const QString &name) const
{
    const int i = slot(name);
    return i < 0 ? QString() : m_items.at(i).expression.source();
}

QStringList Formulas::names() const
{
    QStringList out;
    for (const Item &item : m_items)
        out << item.name;
    return out;
}

int Formulas::slot(const QString &name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace qp::reports
