#pragma once

// A write that must wait for another workstation's says so while it waits:
// the status bar tells the base is busy, since the wait (the connection's
// busy timeout) may last seconds with nothing else moving.

#include "platform/Interaction.h"

#include <QString>

namespace qp
{

class Database;

// Said in the status bar while the base is held by another workstation.
QString texteBaseOccupee();
// Told when a grid row could not be written, the file held past the wait:
// the row keeps what was typed until it is left again.
QString texteLigneNonEnregistree();

// For the length of a scope, the connection does not wait for another
// workstation's lock: a statement the file refuses fails at once (the busy
// timeout set back as it was when the scope ends).
class SansAttente
{
public:
    explicit SansAttente(Database &db);
    ~SansAttente();
    SansAttente(const SansAttente &) = delete;
    SansAttente &operator=(const SansAttente &) = delete;

private:
    Database &m_db;
    qint64 m_attente;
};

// For the length of a scope that writes: when another workstation holds the
// file as the scope opens, the status bar says so until the scope ends, then
// shows "Prêt" again. A file free at once shows nothing. Within a write
// already open nothing is probed: the file is ours.
class AvisBaseOccupee
{
public:
    AvisBaseOccupee(Database &db, Interaction &ui);
    ~AvisBaseOccupee();
    AvisBaseOccupee(const AvisBaseOccupee &) = delete;
    AvisBaseOccupee &operator=(const AvisBaseOccupee &) = delete;

    // Whether the file was held as the scope opened.
    bool occupee() const { return m_occupee; }

private:
    Interaction &m_ui;
    bool m_occupee = false;
};

} // namespace qp
