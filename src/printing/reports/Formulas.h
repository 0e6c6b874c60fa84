#pragma once

#include "printing/reports/Expression.h"

#include <QList>
#include <QString>

namespace qp::reports
{

// The formula fields of a design, by name ("Rupture"). A formula keeps its
// place when its text changes, so the expressions that name it follow.
class Formulas
{
public:
    // Adds a formula or replaces its text; throws qp::Error for a text the
    // formula language cannot read.
    void set(const QString &name, const QString &text);
    bool contains(const QString &name) const { return slot(name) >= 0; }
    QString text(const QString &name) const;
    QStringList names() const;

    int slot(const QString &name) const;
    const Expression &expression(int slot) const { return m_items.at(slot).expression; }
    qsizetype size() const { return m_items.size(); }

private:
    struct Item {
        QString name;
        Expression expression;
    };
    QList<Item> m_items;
};

} // namespace qp::reports
