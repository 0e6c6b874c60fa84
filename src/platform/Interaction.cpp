#include "platform/Interaction.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace qp
{

QString defaultSuffix(const QString &filter)
{
    // The patterns are between the parentheses when the filter names them
    // ("*.Zip (*.zip)": "zip"), else the filter itself.
    QString patterns = filter.section(QStringLiteral(";;"), 0, 0).trimmed();
    const qsizetype open = patterns.lastIndexOf(u'(');
    if (open >= 0 && patterns.endsWith(u')'))
        patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    const QString first = patterns.section(u' ', 0, 0, QString::SectionSkipEmpty);
    static const QRegularExpression pattern(QStringLiteral(R"(^\*\.([\w.-]+)$)"));
    const QRegularExpressionMatch m = pattern.match(first);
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

void Interaction::waitBlocked(int ms)
{
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
}

} // namespace qp
