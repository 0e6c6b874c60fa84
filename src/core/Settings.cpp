#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace qp
{

Settings::Settings(const QString &filePath)
    : m_store(filePath.isEmpty()
                  ? std::make_unique<QSettings>(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication))
                  : std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::filePath() const
{
    return m_store->fileName();
}

QString Settings::storedName(const QString &name) const
{
    if (m_store->contains(name))
        return name;
    const QStringList keys = m_store->childKeys();
    for (const QString &k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return name;
}

QString Settings::raw(const QString &name) const
{
    // Another process (or workstation) may have written the file meanwhile.
    m_store->sync();
    const QVariant v = m_store->value(storedName(name));
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isEmpty())
            return QString("");
        const auto low = static_cast<quint8>(b[0]);
        const auto high = b.size() > 1 ? static_cast<quint8>(b[1]) : quint8(0);
        return QString::number(static_cast<qint16>(static_cast<quint16>(low | (high << 8))));
    }
    case QMetaType::QStringList: // an unquoted text with commas, typed into the file by hand
        return v.toStringList().join(QLatin1Char(','));
    case QMetaType::QString: {
        const QString s = v.toString();
        const qsizetype nul = s.indexOf(QChar(u'\0'));
        return nul < 0 ? s : s.left(nul);
    }
    default:
        return QString("");
    }
}

bool Settings::canWrite() const
{
    // Probe the file before touching the store: QSettings keeps a change it
    // could not write in memory (shared by every QSettings on that file), and
    // a later read would then see a value that was never stored.
    const QString path = m_store->fileName();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile probe(path);
    return probe.open(QIODevice::ReadWrite | QIODevice::Append);
}

bool Settings::apply(const QStringList &removeNames, const QList<QPair<QString, QString>> &values)
{
    if (!canWrite())
        return false;
    m_store->sync();
    QList<QPair<QString, QVariant>> undo; // previous values, to put back when the write fails
    for (const QString &n : removeNames) {
        const QString k = storedName(n);
        undo.append({k, m_store->value(k)});
        m_store->remove(k);
    }
    for (const auto &[n, v] : values) {
        const QString k = storedName(n);
        undo.append({k, m_store->value(k)});
        m_store->setValue(k, v);
    }
    m_store->sync();
    if (m_store->status() == QSettings::NoError)
        return true;
    for (auto it = undo.crbegin(); it != undo.crend(); ++it) {
        if (it->second.isValid())
            m_store->setValue(it->first, it->second);
        else
            m_store->remove(it->first);
    }
    return false;
}

bool Settings::writeRaw(const QString &name, const QString &value)
{
    return apply({}, {{name, value}});
}

bool Settings::remove(const QString &name)
{
    return apply({name}, {});
}

bool Settings::writeMany(const QStringList &removeNames, const QList<QPair<QString, QString>> &values)
{
    return apply(removeNames, values);
}

QStringList Settings::names() const
{
    m_store->sync();
    return m_store->childKeys();
}

bool Settings::isReadable() const
{
    // A store that does not exist yet reads as empty; one that is not a
    // readable file cannot be opened.
    const QFileInfo info(m_store->fileName());
    return !info.exists() || (info.isFile() && info.isReadable());
}

} // namespace qp
