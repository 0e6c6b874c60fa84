#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSettings;

namespace qp
{

// The workstation's settings: named text values under the organisation
// "Norvex" and the application "VindarVindor", in one file of the
// installation that every user of it reads and writes (installationFile).
// The store's file can be injected (tests, a second workstation on one
// machine).
//
// Value names compare without regard to case, as registry names did: a value
// is read, written and removed under the spelling it was first stored with
// (INI keys themselves are case-sensitive, so the lookup goes through the
// stored names). Every write is flushed at once, and only as a whole: the
// new file is written beside the old one, read back, and then takes its
// place in one rename, so that a full disk never leaves a partial file. A
// write that cannot reach the file changes nothing, in memory or on disk.
// A file with lines that cannot be read is copied aside when it is opened
// (its readable values stay in use); the next write leaves them out. The
// file is as writable as its folder: a folder every user of the installation
// writes gives a file each of them writes.
//
// One writer at a time, of any process or user: the writers' lock is the
// system's lock on "<file>.lock", which a writer killed while holding it
// does not keep; a write waits for its turn as long as it takes. Reading
// never waits for it. The files a killed writer left beside the settings
// file are cleared when the store is opened and no writer is at work.
// How a write waits while another writer holds the writers' lock: called
// each time the lock is found held, it waits a little (the windows kept
// painted) and answers whether to try again; false gives the write up.
// Without it a write waits, blocked, as long as the other writer holds it.
using AttenteVerrou = std::function<bool()>;

class Settings
{
public:
    static constexpr const char *kOrganisation = "Norvex";
    static constexpr const char *kApplication = "VindarVindor";

    // Empty path: the user's own store for the organisation and application,
    // where earlier versions kept the settings.
    explicit Settings(const QString &filePath = {});

    // The store shared by every user of the installation whose base folder
    // (the parent of the program's folder) is given.
    static QString installationFile(const QString &baseFolder);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    QString filePath() const;

    // Raw access: a missing value reads as an invalid (null) QString. A text
    // is cut before its first NUL; a binary value (QByteArray) reads as the
    // signed 16-bit number of its first two bytes, low byte first.
    QString raw(const QString &name) const;
    // Writes and flushes; false when the store cannot be written.
    bool writeRaw(const QString &name, const QString &value, const AttenteVerrou &attente = {});
    bool remove(const QString &name);
    // Removes `removeNames` then writes `values`, flushed once; false (and
    // nothing changed) when the store cannot be written.
    bool writeMany(const QStringList &removeNames, const QList<QPair<QString, QString>> &values,
                   const AttenteVerrou &attente = {});
    // Takes over every value of `earlier` under its stored name, in one
    // write; false (and nothing changed) when the store cannot be written.
    bool adopt(const Settings &earlier);
    // Stored value names, as spelt in the store.
    QStringList names() const;
    // False when the store's file cannot be read (it is then read as empty).
    bool isReadable() const;
    // The copy kept of a file found with unreadable lines when the store was
    // opened; empty when the file was sound.
    QString copieIllisible() const { return m_copieIllisible; }

private:
    QString storedName(const QString &name) const;
    bool canWrite() const;
    bool apply(const QStringList &removeNames, const QList<QPair<QString, QString>> &values,
               const AttenteVerrou &attente = {});
    bool storeIsFile() const;
    // The store's own write, for a store that is not a file.
    bool applyInPlace(const QStringList &removeNames, const QList<QPair<QString, QString>> &values);
    void mettreDeCoteSiIllisible();

    std::unique_ptr<QSettings> m_store;
    QString m_copieIllisible;
};

} // namespace qp
