#pragma once

#include <QString>

#include <functional>

namespace qp::maintenance
{

// Error number of a database file that another session has open when an
// operation needs it for itself (the old engine's "file already in use").
inline constexpr qint32 kFileInUseNumber = 3356;

// SQLite keeps no lock file, so the program keeps a small marker of its own
// beside the working database ("<file>.lck"): created when a session opens
// the database and removed by the last session that closes it cleanly. A
// marker found at opening therefore means that another session has the file
// open, or that an earlier run ended without closing it.
//
// Each session also holds a shared lock on the marker for as long as it has
// the database open; the system drops the lock of a session that dies. An
// operation that replaces the file (compaction) takes the lock exclusively
// first, so it never pulls the file from under another workstation, and a
// session cannot open the file while that operation runs.
//
// Every user of the installation writes the marker (its rights are those of
// the folder from the instant it appears), since an exclusive hold needs a
// marker open for writing. A marker that an earlier version left with its
// maker's rights alone is replaced by one with the folder's rights by the
// first session that finds nobody else holding it.

// Instants inside acquire() when another session may come in, for the tests
// of two sessions arriving together.
struct PresenceMarkerHooks {
    std::function<void()> afterCreation;     // a new marker is under its name, not yet held
    std::function<void()> beforeReplacement; // an earlier version's marker is about to be replaced
};

class PresenceMarker
{
public:
    PresenceMarker() = default;
    ~PresenceMarker();
    PresenceMarker(const PresenceMarker &) = delete;
    PresenceMarker &operator=(const PresenceMarker &) = delete;

    static QString markerPath(const QString &databasePath);

    // Creates (or joins) the marker of the database and holds it shared.
    // Returns whether the marker was there before. Throws Error
    // (kFileInUseNumber) while another session holds it exclusively.
    bool acquire(const QString &databasePath, const PresenceMarkerHooks &hooks = {});
    // Lets the marker go; removes the file when no other session holds it.
    void release();
    bool isHeld() const { return m_fd >= 0; }

    // Holds the marker exclusively: false when another session holds it.
    bool tryExclusive();
    // For a file about to be replaced by another (an archive or an exported
    // file written over it): the marker of that file made or joined and held
    // exclusively, so that no session has the file open while it is
    // replaced nor opens it before the marker is released. Throws Error
    // (kFileInUseNumber, saying the file is in use) while another session
    // has the file open.
    void acquireExclusive(const QString &databasePath);
    // Back to a shared hold.
    void releaseExclusive();

private:
    void elargir(const std::function<void()> &beforeReplacement = {});

    int m_fd = -1;
    QString m_path;
};

} // namespace qp::maintenance
