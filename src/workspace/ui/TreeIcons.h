#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

namespace qp::workspace
{

// The pictures of the tree's image keys ("Compet_cross", "Epreuve",
// "ResultatInd", ...), drawn once: a coloured tile with a letter.
class TreeIcons
{
public:
    QIcon icon(const QString &imageKey);

private:
    QHash<QString, QIcon> m_cache;
};

} // namespace qp::workspace
