#include "platform/Interaction.h"

#include <QRegularExpression>

#include <algorithm>

namespace qp
{

QString defaultSuffix(const QString &filter)
{
    // "*.db" up to a blank, a ';' or the closing parenthesis.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([\w.-]+)(?=[\s;)]|$))"));
    const QRegularExpressionMatch m = pattern.match(filter.section(QStringLiteral(";;"), 0, 0));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString withDefaultSuffix(const QString &path, const QString &filter)
{
    const QString suffix = defaultSuffix(filter);
    if (path.isEmpty() || suffix.isEmpty())
        return path;
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Chrono." is a name whose extension was left out, not "Chrono..txt".
    if (dot == name.size() - 1)
        return path + suffix;
    // A leading dot alone starts a hidden name, not an extension.
    if (dot > 0)
        return path;
    return path + u'.' + suffix;
}

} // namespace qp
