#include "core/Settings.h"

#include "platform/Error.h"
#include "platform/ExclusiveFileLock.h"
#include "platform/FileReplace.h"
#include "platform/SharedRights.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace qp
{

namespace
{

using Contenu = QList<QPair<QString, QVariant>>;

// A name no settings object of this process has used: the toolkit keeps the
// values of every file it wrote in a cache and would answer a read-back of
// the same name from memory, not from the disk.
QString nomUnique(const QString &path, const char *kind)
{
    static int counter = 0;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(path)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QLatin1String(kind));
}

// Whether the file holds exactly `contenu`, read from the disk.
bool contientExactement(const QString &path, const Contenu &contenu)
{
    const QString copie = nomUnique(path, "verif");
    if (!QFile::copy(path, copie))
        return false;
    bool ok = false;
    {
        QSettings lu(copie, QSettings::IniFormat);
        const QStringList keys = lu.allKeys();
        ok = lu.status() == QSettings::NoError && keys.size() == contenu.size();
        for (const auto &[key, value] : contenu) {
            if (!ok)
                break;
            ok = lu.contains(key) && lu.value(key) == value;
        }
    }
    QFile::remove(copie);
    return ok;
}

// Writes the whole store beside `path` and checks it; the caller renames it.
QString ecrireAcote(const QString &path, const Contenu &contenu)
{
    const QString nouveau = nomUnique(path, "tmp");
    bool ok = false;
    {
        QSettings out(nouveau, QSettings::IniFormat);
        for (const auto &[key, value] : contenu)
            out.setValue(key, value);
        out.sync();
        ok = out.status() == QSettings::NoError;
    }
    // The toolkit may report success on a short write (a full disk).
    if (ok) {
        try {
            synchroniser(nouveau);
        } catch (const Error &) {
            ok = false;
        }
    }
    if (!ok || !contientExactement(nouveau, contenu)) {
        QFile::remove(nouveau);
        return {};
    }
    // Read by everyone; written by whoever writes its folder, so that every
    // user of the installation keeps the same settings.
    QFile::setPermissions(nouveau, droitsPartages(QFileInfo(path).absolutePath()));
    return nouveau;
}

// The lock of the writers of the settings file, every process and user of
// the installation: a writer rewrites the whole file, and the files it makes
// beside it meanwhile are its own.
QString cheminVerrou(const QString &path)
{
    return path + QStringLiteral(".lock");
}

// Removes what writers killed on the way left beside the settings file: the
// files they were making, with the toolkit's own lock files of them, and
// the toolkit's removal lock of the lock an earlier version took. Only under
// the writers' lock, when no writer is at work.
void effacerRestes(const QString &path)
{
    const QFileInfo fichier(path);
    const QString nom = QRegularExpression::escape(fichier.fileName());
    const QRegularExpression restes(
        QStringLiteral("^%1(?:\\.\\d+\\.\\d+\\.(?:essai|verif|tmp)(?:\\.lock(?:\\.rmlock)?)?|\\.lock\\.rmlock)$")
            .arg(nom));
    QDir dossier = fichier.absoluteDir();
    const QStringList noms = dossier.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : noms)
        if (restes.match(n).hasMatch())
            dossier.remove(n);
}

} // namespace

Settings::Settings(const QString &filePath)
    : m_store(filePath.isEmpty()
                  ? std::make_unique<QSettings>(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication))
                  : std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    mettreDeCoteSiIllisible();
}

void Settings::mettreDeCoteSiIllisible()
{
    const QString path = m_store->fileName();
    if (!QFileInfo(path).isFile())
        return;
    // Under the writers' lock, the leftovers of killed writers go first;
    // without it (the folder is not ours to write, or a writer is at work,
    // perhaps stopped) the check still runs on its own copy: reading the
    // settings never waits for a writer.
    ExclusiveFileLock verrou(cheminVerrou(path));
    if (verrou.essayer() == ExclusiveFileLock::Essai::Pris)
        effacerRestes(path);
    // The toolkit says a line is unreadable only when it writes: the check is
    // a write into a copy.
    const QString essai = nomUnique(path, "essai");
    if (!QFile::copy(path, essai))
        return;
    bool illisible = false;
    {
        QSettings probe(essai, QSettings::IniFormat);
        probe.setValue(QStringLiteral("qp_essai"), 1);
        probe.sync();
        illisible = probe.status() == QSettings::FormatError;
    }
    QFile::remove(essai);
    if (!illisible)
        return;
    // Kept as found, for whoever wants the lost lines back.
    const QString copie = path + QStringLiteral(".illisible");
    QFile::remove(copie);
    if (QFile::copy(path, copie))
        m_copieIllisible = copie;
}

Settings::~Settings() = default;

QString Settings::installationFile(const QString &baseFolder)
{
    return QDir(baseFolder).filePath(QString::fromLatin1(kApplication) + QStringLiteral(".ini"));
}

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

bool Settings::storeIsFile() const
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return m_store->format() == QSettings::IniFormat; // the native store is the registry or a property list
#else
    return true;
#endif
}

bool Settings::applyInPlace(const QStringList &removeNames, const QList<QPair<QString, QString>> &values)
{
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

namespace
{

// The writers' lock, waited for as `attente` says.
bool prendre(ExclusiveFileLock &verrou, const AttenteVerrou &attente)
{
    if (!attente)
        return verrou.lock();
    for (;;) {
        switch (verrou.essayer()) {
        case ExclusiveFileLock::Essai::Pris:
            return true;
        case ExclusiveFileLock::Essai::Impossible:
            return false;
        case ExclusiveFileLock::Essai::Tenu:
            if (!attente())
                return false;
            break;
        }
    }
}

} // namespace

bool Settings::apply(const QStringList &removeNames, const QList<QPair<QString, QString>> &values,
                     const AttenteVerrou &attente)
{
    if (!storeIsFile())
        return applyInPlace(removeNames, values);
    if (!canWrite())
        return false;
    const QString path = m_store->fileName();
    // One writer at a time across processes: each rewrites the whole file.
    // A writer holds the lock for one short write only, so a value the user
    // changed waits its turn however busy the machine is, rather than being
    // lost after a set time.
    ExclusiveFileLock verrou(cheminVerrou(path));
    if (!prendre(verrou, attente))
        return false;
    m_store->sync(); // another process may have written meanwhile
    QStringList removed;
    for (const QString &n : removeNames)
        removed << storedName(n);
    Contenu contenu;
    const QStringList keys = m_store->allKeys();
    for (const QString &k : keys)
        if (!removed.contains(k))
            contenu.append({k, m_store->value(k)});
    for (const auto &[n, v] : values) {
        const QString k = storedName(n);
        auto it = std::find_if(contenu.begin(), contenu.end(), [&k](const auto &p) { return p.first == k; });
        if (it != contenu.end())
            it->second = v;
        else
            contenu.append({k, v});
    }
    const QString nouveau = ecrireAcote(path, contenu);
    if (nouveau.isEmpty())
        return false;
    try {
        remplacer(nouveau, path);
    } catch (const Error &) {
        QFile::remove(nouveau);
        return false;
    }
    m_store->sync(); // reads the new file
    return true;
}

bool Settings::writeRaw(const QString &name, const QString &value, const AttenteVerrou &attente)
{
    return apply({}, {{name, value}}, attente);
}

bool Settings::remove(const QString &name)
{
    return apply({name}, {});
}

bool Settings::writeMany(const QStringList &removeNames, const QList<QPair<QString, QString>> &values,
                         const AttenteVerrou &attente)
{
    return apply(removeNames, values, attente);
}

bool Settings::adopt(const Settings &earlier)
{
    QList<QPair<QString, QString>> values;
    for (const QString &name : earlier.names())
        values.append({name, earlier.raw(name)});
    return apply({}, values);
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
