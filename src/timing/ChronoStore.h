#pragma once

// The chronometer's records (tChrono) of one workstation: recording a time
// with the checks of each mode, the lap numbers and kinds of a bib kept in
// order through deletions and shifts, the offset of every time, the lap
// times, and the rows handed to a race's results. Silent: each function
// answers values, refusals (qp::Error with the system's message number) or
// findings; the window asks and shows.

#include "core/Finding.h"
#include "exchange/ChronoFile.h"
#include "rules/DetailTours.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::timing
{

using rules::DistancesTour;

// 0: one time per finisher ("Course"); 1: one passage per lap and bib in a
// race run over a fixed duration ("Course en durée").
enum class ModeChrono : quint8 { Course = 0, Duree = 1 };

// Messages of the chronometer's refusals.
inline constexpr int kFormatDossard = 629;       // "Format de dossard non valide (format numérique)"
inline constexpr int kDossardAttribue = 632;     // "Le dossard est déjà attribué"
inline constexpr int kValeurIncorrecte = 893;    // "Valeur incorrecte."
inline constexpr int kFormatPerfInvalide = 1013; // "Format de performance non valide"
inline constexpr int kDossardObligatoire = 1017; // "La saisie du dossard est obligatoire"
inline constexpr int kDernierTourSaisi = 1018;   // "Le dernier tour est déjà saisi pour ce dossard"

// One row of tChrono as the window shows it.
struct LigneChrono {
    qint64 noChrono = 0;
    QVariant dossard;      // Null when none was typed
    qint32 noTour = 0;     // lap number (lap mode), running number (race mode)
    QVariant typeTour;     // Null in race mode
    QVariant performancen; // hhmmss, or the metres of a final partial lap
    QString performance;
    QString allureTemps; // lap time (lap mode)
    qint32 allureTempsN = 99999999;
    QString commentaire;
    QString libTour; // "2000 m", "Tour n° 3", "Final" (lap mode); none for a row of race mode
    QString cumul;   // distance covered at the end of the lap, "12km005"
};

// Grid orders: the time (in lap mode grouped by lap kind), the bib then the
// lap, the lap number, the lap time (by its value), or the comment.
enum class TriChrono { Performance, Dossard, NoTour, AllureTemps, Commentaire };

// A record asked for by the window.
struct SaisieChrono {
    QString dossard;                   // the bib box's text
    std::optional<qint32> temps;       // hhmmss; none: a row without time ("Ajouter")
    std::optional<qint32> horloge;     // a row without time: the running clock's time, as the first passage
    bool dernierTour = false;          // "Saisie dernier tour": the final partial lap
    bool tempsCommunATous = false;     // "Affectation du 1er temps à tous les dossards"
    std::optional<qint32> tempsCommun; // the race's first passage, when known
    qint32 nbSaisie = 0;               // race mode: records since the last stop
    DistancesTour distances;           // lap mode: for the lap time
    // The press kept on a row without bib, its bib refused: in either mode,
    // without the checks of a bib, nor a lap (its lap comes with the bib
    // typed in the grid).
    bool sansDossard = false;
};

struct Enregistrement {
    qint64 noChrono = 0;
    bool ligneCommune = false;         // a first lap with the common time was added before it
    bool sansTemps = false;            // the row holds no time (final lap, "Ajouter")
    std::optional<qint32> tempsCommun; // set when this record is the race's first passage
    qint32 nbSaisie = 0;               // race mode: the running number given
    bool tempsTourNegatif = false;     // its passage is earlier than the bib's previous one
};

// The records of one workstation in the shared file.
class ChronoStore
{
public:
    ChronoStore(Database &db, QString poste);

    Database &db() const { return m_db; }
    const QString &poste() const { return m_poste; }

    qint64 nombreLignes() const;
    bool aDesLignes() const;
    QList<LigneChrono> lignes(ModeChrono mode, DistancesTour d, TriChrono tri = TriChrono::Performance,
                              bool decroissant = false) const;

    // The bib's last lap and its kind; nothing when the bib has no row.
    struct DernierTour {
        qint32 noTour = 0;
        qint32 typeTour = 0;
    };
    std::optional<DernierTour> GetDernierTour(qint32 dossard) const;
    // An empty or 0 bib, or one without a row yet.
    bool IsDossardLibre(const QString &dossard) const;
    // Whether the row is in the file, this workstation's.
    bool aLaLigne(qint64 noChrono) const;

    // Adds the row of one record (and, in lap mode with the common time, the
    // bib's first lap before it), in one transaction. Refusals: 632, 1017,
    // 1018 (nothing added).
    Enregistrement EnregistrerTemps(ModeChrono mode, const SaisieChrono &s);

    // Deletes the rows; in lap mode, for each row in turn, the later laps
    // of its bib move down by one, the one that becomes lap 0 the start
    // segment unless it is a final partial lap; the lap times stay until
    // MajAllure. One transaction.
    void SupprimerTemps(ModeChrono mode, const QList<qint64> &noChronos);

    // Toward the end an empty lap is inserted before the row's and the later
    // laps move up; toward the start the row's lap is deleted and the later
    // ones move down. Answers the inserted row, 0 after a deletion or for a
    // row without bib. One transaction.
    qint64 DecalerTempsDossard(qint64 noChrono, bool versLaFin);

    // Every stored time moved by `secondes` (signed), final partial laps
    // aside. False, nothing changed, when a time would go below 0.
    bool DecalerTemps(qint64 secondes);

    // The lap time of every lap row; each lap whose time comes out negative
    // gets none and is reported (1013, its row's number). One transaction.
    QList<Finding> MajAllure(DistancesTour d);

    // Values typed in the grid. A time is given as its digits (a distance for
    // a final partial lap); an empty text clears it. In lap mode a new bib
    // moves the passage to that bib's laps, in its place by time. Refusals:
    // 1013 for a time that is no time, 632 for a bib already recorded (race
    // mode), 1017 for no bib and 1018 for a second final lap (lap mode), 714
    // for a comment longer than its field.
    void modifierPerformance(qint64 noChrono, const QString &chiffres);
    void modifierDossard(ModeChrono mode, qint64 noChrono, const QString &dossard);
    void modifierCommentaire(qint64 noChrono, const QString &texte);

    void vider();
    // Rows written before workstations kept their own (an upgraded file)
    // become this workstation's: the first chronometer opened takes them.
    void adopterLignesSansPoste();

    // The rows as a bib or time list hands them to a race's results: by bib
    // and lap in lap mode, by time otherwise (the chronometer file's order).
    QList<exchange::LigneDossardTemps> lignesResultats(ModeChrono mode) const;

private:
    void renumeroterTours(const QVariant &dossard);
    void changerDossardTour(qint64 noChrono, const QVariant &dossard);
    Database &m_db;
    QString m_poste;
};

// The lap text of one lap (its time in "xxhxx'xx''"), given the previous
// lap's cumulative time for a full lap; nothing for a final lap, a missing
// time or a lap that would come out negative (`negatif` then set).
struct TempsTour {
    QString texte;
    qint32 texteN = 99999999;
    bool negatif = false;
};
TempsTour CalculTempsTour(qint32 typeTour, const QVariant &performancen, const QVariant &perfPrecedente,
                          DistancesTour d);

// The offset typed as mmss (hhmmss), signed: its seconds. Nothing (893) for 0,
// no number, minutes or seconds over 59, or more than six digits.
std::optional<qint64> lireDecalage(const QString &reponse);

// hh:mm:ss of a number of seconds, hours counting past 24.
QString texteHorloge(qint64 secondes);
// hhmmss digits of a number of seconds (25 h gives 250000).
qint32 tempsDeSecondes(qint64 secondes);

} // namespace qp::timing
