#pragma once

// A write that must wait for another workstation's says so while it waits:
// the status bar tells the base is busy, since the wait (up to the
// connection's busy timeout) may last seconds with nothing else moving.

#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QString>

namespace qp
{

// Said in the status bar while the base is held by another workstation.
QString texteBaseOccupee();
// Told when a grid row could not be written, the file held past the wait:
// the row keeps what was typed until it is left again.
QString texteLigneNonEnregistree();

// The waits of the working database for the file another workstation holds,
// as the user sees them: once a wait has lasted a moment, the busy pointer
// and the status bar's "Base de données occupée par un autre poste
// Veuillez patienter ..." until it ends, then what they showed before (the
// operation's own message, or "Prêt"). A short wait (another
// workstation's bib being written) says nothing. Each step of the wait is
// the port's waitBlocked: the connection is inside a statement, so nothing
// of the program may run meanwhile. Set on the connection once, where the
// program meets its port: no page has anything to do for it.
class AttenteBase : public BusyWaiter
{
public:
    explicit AttenteBase(Interaction &ui) : m_ui(ui) {}
    void waitStep(int ms) override { m_ui.waitBlocked(ms); }
    void waitNoticed() override;
    void waitEnded() override;

private:
    Interaction &m_ui;
    QString m_avant;
    Pointer m_pointeurAvant = Pointer::Default;
};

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
    int m_attente;
};

} // namespace qp
