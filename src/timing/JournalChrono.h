#pragma once

// The journal of the chronometer's presses. Each press is appended to a file
// on the workstation's own disk, and forced there, before the window lets it
// go (its bib box emptied): a press taken while another workstation holds the
// database survives the program being killed or the machine stopping, and is
// written into the database when the chronometer opens again. Before the
// write of a press is committed, the row it is written under is noted (and
// forced): a journal left by a crash between that commit and its removal is
// checked against the database, so that no press is ever written twice.

#include "rules/DetailTours.h"
#include "timing/ChronoStore.h"

#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qp::timing
{

// A record asked for and not yet in the file: what the user had typed and
// the time read when the key went down.
struct AppuiChrono {
    ModeChrono mode = ModeChrono::Course;
    QString dossard;
    std::optional<qint32> temps; // hhmmss; none: a row without time
    bool dernierTour = false;
    bool tempsCommunATous = false;
    DistancesTour distances;
    qint64 numero = 0;               // its number in the journal
    std::optional<qint64> ecritSous; // the row a write that may have been committed gave it
};

// What a journal holds: the presses not known to be finished, in their
// order, and the last number it gave; whether every line could be read, and
// how many lines of presses could not.
struct ContenuJournal {
    QList<AppuiChrono> appuis;
    qint64 dernierNumero = 0;
    bool entier = true;
    int illisibles = 0;
    QString miseDeCote; // reprendre(): where the journal that was not whole is kept
};

class JournalAppuis
{
public:
    // No journal: the presses wait in memory only.
    JournalAppuis() = default;
    // The journal of the workstation `poste` for the database file `base`,
    // in `dossier` (made when first needed).
    JournalAppuis(const QString &dossier, const QString &poste, const QString &base);
    ~JournalAppuis();
    JournalAppuis(const JournalAppuis &) = delete;
    JournalAppuis &operator=(const JournalAppuis &) = delete;

    bool actif() const { return !m_chemin.isEmpty(); }
    const QString &chemin() const { return m_chemin; }

    // Reads the journal; lines cut short by a crash or damaged are left out,
    // and counted.
    ContenuJournal relire() const;
    // Reads the journal a stopped program left. One that could not be read
    // whole is never deleted: it is kept aside as it is (a file of its own
    // beside it, or in its place when it cannot be moved), and its readable
    // presses are noted again in a new journal until they are written.
    // Throws Error when they cannot be noted (they are still answered).
    ContenuJournal reprendre();
    // Appends a press and forces it to the disk. Throws Error when it cannot.
    void noterAppui(const AppuiChrono &appui);
    // The press is about to be committed under the row `noChrono`: forced to
    // the disk. Throws Error when it cannot.
    void noterEcriture(qint64 numero, qint64 noChrono);
    // The press is written or refused. Not forced: a mark lost in a crash only
    // makes the next opening look the press's row up.
    void noterFin(qint64 numero);
    // No press waits any more: the journal goes.
    void vider();

private:
    void ajouter(const QByteArray &champs, bool forcer);
    QString m_chemin;
    QByteArray m_entete;
    std::unique_ptr<QFile> m_fichier; // open for appending while presses wait
    bool m_peutExister = true;        // false once removed, until a press comes
    bool m_recoudre = false;          // a write failed: its line may be cut short
    bool m_conserver = false;         // a journal not read whole that could not be moved aside
};

// The workstation's private folder of the chronometer's journals.
QString dossierJournauxChrono();

} // namespace qp::timing
