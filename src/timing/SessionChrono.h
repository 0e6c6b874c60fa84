#pragma once

// The chronometer window without its widgets ("Chronomètre"): the state of
// its controls, its clock and the commands of its buttons, keys and menus.
// A command asks its questions before it writes and shows what went wrong
// after; the Qt window draws this state and hands the user's actions in.

#include "core/Finding.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "timing/ChronoStore.h"
#include "timing/HorlogeChrono.h"
#include "timing/JournalChrono.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace qp
{
class Clock;
class Database;
class Interaction;
} // namespace qp

namespace qp::timing
{

// The columns of the grid, in their order.
enum class ColonneChrono { Dossard, Perf, Tour, TpTour, Commentaire, NoSaisie, Count };

// What the user is told of a journal that could not be read whole.
QString messageJournalIllisible(const ContenuJournal &c);

// What one pass over the waiting records wrote.
struct EcritureChrono {
    QList<qint64> lignes;        // the rows written, in the order of the presses
    QList<qint64> refuses;       // the journal numbers of the presses refused
    QList<qint64> sansDossard;   // those kept on a row without bib, their bib refused
    std::optional<Error> occupe; // the file stayed busy or out of reach: the rest waits
};

class SessionChrono
{
public:
    // With a journal folder, each press is kept in the workstation's journal
    // (JournalChrono.h) until it is in the file, and the presses a stopped
    // program left there are written first; without one, waiting presses
    // live in memory only.
    SessionChrono(Database &db, const Clock &clock, Interaction &ui, QString poste, const QString &dossierJournal = {});

    // Opens (or switches) the window in the mode, its grid by time; the
    // clock, the rows and the other state stay as they are.
    void InitForm(ModeChrono mode);
    ModeChrono mode() const { return m_horloge.etat().mode; }
    const QString &poste() const { return m_store.poste(); }

    // The controls the user types into (the distances as last kept).
    QString dossard;
    QString distanceDepart;
    QString distanceTour;
    bool dernierTour = false;      // "Saisie dernier tour"
    bool tempsCommunATous = false; // "Affectation du 1er temps à tous les dossards"
    // A refused record leaves its bib in the box, to be selected whole so
    // that the next bib typed replaces it rather than running into it.
    bool dossardAChoisir = false;
    TriChrono tri = TriChrono::Performance;
    bool decroissant = false;
    DistancesTour distances() const;
    // The two distance boxes as typed: each blank or its digits (a decimal
    // part rounded to whole metres). A box holding anything else is refused
    // and told ("Valeur incorrecte."): both keep the distances they held,
    // and false is answered.
    bool saisirDistances(const QString &depart, const QString &tour);

    // The clock: "hh:mm:ss" (hours past 24), and the time since the top.
    QString texteHorloge() const;
    std::optional<QString> texteTop() const;
    bool enMarche() const { return m_horloge.enMarche(); }

    // The buttons and keys. Each answers the row to select, where one is.
    // `instant` is when the key was pressed, on the context clock's
    // monotonic reading (now when not given).
    void DemarrerChrono(std::optional<qint64> instant = std::nullopt); // F8
    void RemiseAZero();                                                // F10
    void NouvelleCourse();                                             // F6
    void MemoriserTop(std::optional<qint64> instant = std::nullopt);   // the top of the next race
    // "Enregistrer temps", Enter: the time is read at once, kept in the
    // journal, then written with the clock's state in one transaction. While
    // another workstation holds the file the record waits, in its order, for
    // ecrireEnAttente(); it answers no row then. Before the clock's first
    // start it does nothing at all.
    std::optional<qint64> EnregistrerTemps(std::optional<qint64> instant = std::nullopt);
    std::optional<qint64> Ajouter();              // "Ajouter": a row without time
    bool SupprimerTemps(const QList<qint64> &no); // "Supprimer"
    // "Maj allure", a distance box left; the boxes are kept with the clock's
    // state, so that a restart shows them again.
    void MajAllure();
    void DecalerChrono(); // the offset, asked in mmss
    qint64 DecalerTempsDossard(qint64 noChrono, bool versLaFin);
    // "Saisie dernier tour" clicked: the status text says what comes next.
    void setDernierTour(bool coche);

    // Writes the records (and the clock's state) that wait for the file, in
    // their order, without waiting for it unless `attendre`; a refused record
    // is dropped and its message shown once its write has ended. A file held
    // elsewhere, full or out of reach refuses nothing: the records wait on.
    EcritureChrono ecrireEnAttente(bool attendre = false);
    bool enAttente() const { return !m_appuis.isEmpty() || m_etatAEcrire; }
    // The waiting records go in before a command reads or changes the rows
    // (waiting for the file); false, the message shown, while it stays busy.
    bool ecrireAvant();
    qsizetype appuisEnAttente() const { return m_appuis.size(); }
    // What the status bar says while records wait for the file.
    QString texteAttente() const;

    // Clears the workstation's records once the user agrees (nothing asked
    // when there are none) and stops the clock; false when refused.
    bool ViderChrono();
    // The window may close, the program's end included: its records cleared
    // when the user agrees (false, nothing changed, when refused), and the
    // state it leaves for the next opening that of a first start.
    bool Fermer();
    // A time file is about to replace the records (the user agreed to their
    // clearing): the clock stops, as the clearing stops it.
    void ArreterPourImport();

    // A cell typed in the grid; false when refused (the message shown).
    bool modifier(qint64 noChrono, ColonneChrono colonne, const QString &tape);
    // The Delete key on a cell: its value cleared; false when refused.
    bool effacer(qint64 noChrono, ColonneChrono colonne);

    // The grid's rows, read without waiting for the file: throws Error
    // (busy) at once while another workstation holds it.
    QList<LigneChrono> lignes() const;
    ChronoStore &store() { return m_store; }
    const EtatChrono &etat() const { return m_horloge.etat(); }
    void setRepertoireExport(const QString &dossier);

    // The "Chrono" pane of the main window, shown while the clock runs.
    std::function<void(bool)> panneauChrono;
    // The cell check of the workspace's grids, with the field the cell shows
    // (a refusal is shown and the cell keeps its value); none: every value
    // goes on to the row's own checks.
    std::function<std::optional<Finding>(const QString &champ, const QString &valeur, qint64 noChrono)> controleCellule;

private:
    std::optional<qint64> enregistrer(bool sansTemps, std::optional<qint64> instant);
    void arreter(bool oublierTop);
    void sauver();
    // The first waiting press is written or refused: it leaves the queue.
    void finirAppui();
    // No press waits: the journal goes.
    void oublierJournal();
    // A failure of the journal, told once until it works again.
    void echecJournal(const Error &e, QList<std::pair<Error, QString>> *plusTard = nullptr);
    Database &m_db;
    const Clock &m_clock;
    Interaction &m_ui;
    ChronoStore m_store;
    HorlogeChrono m_horloge;
    JournalAppuis m_journal;
    QList<AppuiChrono> m_appuis;
    qint64 m_numero = 0; // the last press's number in the journal
    bool m_etatAEcrire = false;
    bool m_journalEnEchec = false;
    bool m_baseEnEchec = false;                    // the base failed otherwise than busy: told once
    WriteRefusal m_refusBase = WriteRefusal::None; // and why, when the user can act on it
};

} // namespace qp::timing
