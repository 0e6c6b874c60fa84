#pragma once

// The journal of the chronometer's presses. Each press is appended to a file
// on the workstation's own disk, and forced there, before the window lets it
// go (its bib box emptied): a press taken while another workstation holds the
// database survives the program being killed or the machine stopping, and is
// written into the database when the chronometer opens again. Before the
// write of a press is committed, the row it is written under is noted (and
// forced): a journal left by a crash between that commit and its removal is
// checked against the database, so that no press is ever written twice.

#include "platform/Error.h"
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
    // A row without time taken while the clock ran: the clock's time then
    // (hhmmss), the race's first passage when no row comes before it.
    std::optional<qint32> horloge;
    bool dernierTour = false;
    bool tempsCommunATous = false;
    DistancesTour distances;
    qint64 numero = 0;               // its number in the journal
    std::optional<qint64> ecritSous; // the row a write that may have been committed gave it
};

// What a journal holds: the presses not known to be finished, in their
// order, and the last number it gave; whether every line could be read, and
// how many presses could not (a damaged line may have held several: a block
// a crash left zeroed).
struct ContenuJournal {
    QList<AppuiChrono> appuis;
    qint64 dernierNumero = 0;
    bool entier = true;
    int illisibles = 0;
    // The last line is damaged: the lines after it may be gone too, so at
    // least `illisibles` presses were lost.
    bool auMoins = false;
    QString miseDeCote;         // reprendre(): where the journal that was not whole is kept
    std::optional<Error> echec; // reprendre(): its presses could not be noted again on the disk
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
    // and the presses they held counted (each journal numbers its presses
    // from 1, so that a number missing is a press lost).
    ContenuJournal relire() const;
    // Reads the journal a stopped program left. One that could not be read
    // whole is never deleted: it is kept aside as it is, in a file of its own
    // beside it, once its readable presses are noted again, numbered from 1,
    // in a new journal put in its place. When they cannot be (the folder
    // full), it stays where it is, read again at each opening, until its
    // presses are written (vider()); `echec` then says why.
    ContenuJournal reprendre();
    // Appends a press and forces it to the disk. Throws Error when it cannot.
    void noterAppui(const AppuiChrono &appui);
    // The press is about to be committed under the row `noChrono`: forced to
    // the disk. Throws Error when it cannot.
    void noterEcriture(qint64 numero, qint64 noChrono);
    // The press is written or refused. Not forced: a mark lost in a crash only
    // makes the next opening look the press's row up.
    void noterFin(qint64 numero);
    // No press waits any more: the journal goes; one not read whole that
    // stayed in its place goes aside. True when no journal is left, so that
    // the next one numbers its presses from 1 again.
    bool vider();
    // Where the journal that could not be read whole is kept now.
    const QString &miseDeCote() const { return m_miseDeCote; }

private:
    void ajouter(const QByteArray &champs, bool forcer);
    // A name beside the journal that no file has, for keeping it aside.
    QString nomACote() const;
    // The readable presses noted again, from 1, in a journal that takes the
    // damaged one's place once whole; that one kept aside first. Throws Error.
    void remplacerParRepris(QList<AppuiChrono> &appuis, const QString &aCote);
    QString m_chemin;
    QByteArray m_entete;
    std::unique_ptr<QFile> m_fichier; // open for appending while presses wait
    bool m_peutExister = true;        // false once removed, until a press comes
    bool m_recoudre = false;          // a write failed: its line may be cut short
    bool m_conserver = false;         // a journal not read whole left in its place
    QString m_miseDeCote;
};

// The workstation's private folder of the chronometer's journals.
QString dossierJournauxChrono();

} // namespace qp::timing
