#include "core/HelpersPoste.h"

#include "core/RegistryStore.h"
#include "core/Settings.h"

#include <QSysInfo>

namespace qp
{

namespace
{
// As the system gave it: at most 255 characters, cut at a NUL.
QString clean(const QString &name)
{
    return CouperNul(name).left(255).trimmed().toUpper();
}
} // namespace

NomPoste::NomPoste(const Settings *settings, Reader reader)
    : m_settings(settings), m_reader(reader ? std::move(reader) : Reader([] { return QSysInfo::machineHostName(); }))
{
}

QString NomPoste::read() const
{
    if (m_settings) {
        const QString chosen = clean(m_settings->raw(QString::fromLatin1(kSetting)));
        if (!chosen.isEmpty())
            return chosen;
    }
    return clean(m_reader());
}

QString NomPoste::GetNomPoste()
{
    if (m_cached.isEmpty())
        m_cached = read();
    return m_cached;
}

QString NomPoste::GetNomBaseTemp(qint16 kind) const
{
    QString name = read();
    // The name becomes a file name: a separator or a dot from a chosen name
    // must not lead out of the folder.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("basetemp");
    if (kind == kBaseImpression)
        name += QStringLiteral("Impr.db");
    return name;
}

} // namespace qp
