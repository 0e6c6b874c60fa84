#pragma once

// The chronometer's clock: the start instant kept in UTC (so that a restart
// or a crash mid-race resumes it, and daylight saving moves nothing) and the
// elapsed time measured on the context clock's monotonic reading (so that a
// change of the wall clock during the race moves nothing either). Its state
// is kept per workstation in tChronoEtat.

#include "timing/ChronoStore.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace qp
{
class Clock;
class Database;
} // namespace qp

namespace qp::timing
{

// What tChronoEtat keeps of a workstation's chronometer.
struct EtatChrono {
    ModeChrono mode = ModeChrono::Course;
    std::optional<QDateTime> depart; // UTC; none until the first start
    std::optional<QDateTime> top;    // memorised start of the next race, UTC
    bool enMarche = false;
    qint32 nbSaisie = 0;               // race mode: records since the last stop
    std::optional<qint32> tempsCommun; // lap mode: the race's first passage
    QString repertoireExport;          // folder of the last time-file export
    QString distanceDepart;            // lap mode: the two distance boxes, as typed
    QString distanceTour;
};

EtatChrono lireEtat(Database &db, const QString &poste);
void ecrireEtat(Database &db, const QString &poste, const EtatChrono &etat);

class HorlogeChrono
{
public:
    explicit HorlogeChrono(const Clock &clock) : m_clock(clock) {}

    const EtatChrono &etat() const { return m_etat; }
    EtatChrono &etat() { return m_etat; }

    // Takes a stored state: a running clock goes on from its start instant.
    void reprendre(const EtatChrono &etat);

    // Starts from now (or from the instant of the key that started it, on
    // the context clock's monotonic reading), or from the memorised top
    // (which is then forgotten).
    void demarrer(std::optional<qint64> instant = std::nullopt);
    void demarrerSurTop();
    // Stops: the count of records and the common time start again.
    void arreter(bool oublierTop);
    void memoriserTop(std::optional<qint64> instant = std::nullopt);

    bool enMarche() const { return m_etat.enMarche; }
    bool demarre() const { return m_etat.depart.has_value(); }
    // Whole seconds since the start (0 while stopped), and since the top.
    qint64 ecoule() const;
    // Milliseconds since the start at a monotonic instant (a key pressed
    // before its event was handled); 0 while stopped.
    qint64 ecouleMsA(qint64 instant) const;
    std::optional<qint64> ecouleTop() const;
    // Moves the start `secondes` earlier (negative: later). False, nothing
    // moved, when the running clock would go below 0.
    bool peutDecaler(qint64 secondes) const;
    void decaler(qint64 secondes);

private:
    qint64 ancrage(const QDateTime &instant) const;
    const Clock &m_clock;
    EtatChrono m_etat;
    qint64 m_ancrageDepart = 0; // monotonic ms at the start instant
    qint64 m_ancrageTop = 0;
};

// The instant of an input event on the context clock's monotonic reading,
// from the window system's own timestamp of the event, so that a key handled
// late (the program busy, the file locked by another workstation) keeps the
// time it was pressed. The two clocks' distance is learnt from the events
// themselves: the smallest gap seen is that of the event handled soonest.
class InputTimeMapper
{
public:
    explicit InputTimeMapper(const Clock &clock) : m_clock(clock) {}
    // Now, for an event without a timestamp (0) or one that no plausible
    // delay explains (the window system's clock went back or wrapped).
    qint64 instant(quint64 timestamp);

private:
    const Clock &m_clock;
    std::optional<qint64> m_ecart;
};

} // namespace qp::timing
