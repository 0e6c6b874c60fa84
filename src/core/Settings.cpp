#include "core/Settings.h"

#include <QSettings>

namespace qp {

Settings::Settings(const QString &filePath)
    : m_store(filePath.isEmpty()
                  ? std::make_unique<QSettings>(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication))
                  : std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::filePath() const { return m_store->fileName(); }

QString Settings::raw(const QString &name) const
{
    const QVariant v = m_store->value(name);
    if (!v.isValid())
        return {};
    return v.toString();
}

bool Settings::writeRaw(const QString &name, const QString &value)
{
    m_store->setValue(name, value);
    m_store->sync();
    return m_store->status() == QSettings::NoError && m_store->isWritable();
}

bool Settings::remove(const QString &name)
{
    m_store->remove(name);
    m_store->sync();
    return m_store->status() == QSettings::NoError;
}

QStringList Settings::names() const { return m_store->childKeys(); }

} // namespace qp
