#pragma once

// The times of the legs of an Ekiden event. A leg result (a tResultat row
// pointing to a relay leg) holds the team's cumulative time at the end of the
// leg and the time of the leg itself; one follows from the other. The legs of
// an event are its races in edition order: the previous leg of a race is the
// race whose edition order is one less (none across a gap in the numbers).

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A leg of an Ekiden event.
struct CourseEkiden {
    qint32 noCourse = 0;
    qint32 ordreEdit = 0;
    QString nomCourse{};
    bool operator==(const CourseEkiden &) const = default;
};

// The races of the event in edition order (then by number).
QList<CourseEkiden> GetCoursesEkiden(Database &db, qint32 noEpreuveEk);
// The Ekiden event of a race; 0 when the race is not a leg.
qint32 EpreuveEkidenDeCourse(Database &db, qint32 noCourse);
// The competition's performance mask of an Ekiden event.
QString FormatPerfEpreuveEkiden(Database &db, qint32 noEpreuveEk);

// Every leg of an Ekiden event carries the relay's category and sex: those
// of the race just saved written on every race of its event, this one
// included (none written as an empty text). Nothing for a race of an
// individual event.
void PartagerCategorieSexeEkiden(Database &db, qint32 noCourse);

// Which relay field names the runner of a leg result.
enum class ChampRelais { Athlete, Dossard };
// IsAthleteParticipeCourse of a leg: the result of the race, other than
// `noResultatExclu`, whose leg has that runner or bib; nothing when none.
std::optional<qint32> ResultatDuCoureur(Database &db, qint32 noCourse, ChampRelais champ, const QVariant &valeur,
                                        qint32 noResultatExclu = 0);

// A stored time: not Null, not the empty marker 99999999, not negative.
std::optional<qint32> tempsValide(const QVariant &v);

// GetResIndCalcul: the leg time of a team entry given its cumulative time at
// the end of the leg `noCourse`. On the first leg it is the cumulative time;
// on a later one the cumulative time less the team's at the previous leg.
// Nothing when the time is none, when no race has the edition order one
// less, or the team has no result or a cleared time (Null) at the previous
// leg. Throws 1016 when the time is not above the previous leg's time as
// stored, the empty marker 99999999 of a leg not timed included.
std::optional<qint32> GetResIndCalcul(Database &db, qint32 noCourse, qint32 noEngagement, const QVariant &perfCumul);

// SetResCumul: the cumulative times of every leg result of the team entry
// rewritten from the leg times, in one transaction. The sum runs from the
// first leg; from the first leg without a result or a leg time on, the legs
// get no cumulative time: carrying the sum over the missing leg would give
// the last leg a time short of that leg, and the team ranking would rank the
// team as complete on it. The leg times are left as stored. Answers the rows
// written.
int SetResCumul(Database &db, qint32 noEngagement, const QString &formatPerf);

// After times of the leg results `noResultats` of the leg `noCourse` were
// typed, moved or linked to a runner, the other time of each team follows:
// with leg times typed (`parcours`) the team's cumulative times from its leg
// times (SetResCumul); with cumulative times typed the leg times of those
// rows and of the same teams' next leg from the cumulative times (empty
// where they cannot be derived, also under the previous leg's time). One
// transaction. Answers the leg times left empty because the time is not
// above the team's at the previous leg.
int SuivreTempsModifies(Database &db, qint32 noCourse, const QList<qint64> &noResultats, bool parcours,
                        const QString &formatPerf);

// What a bib typed on the results of `noCourse` names among the relay legs
// of the event.
struct DossardRelais {
    // The leg of this race's runner wearing it: the leg at the race's
    // edition order in its team (several legs of a team may share a bib),
    // or one whose position is not known.
    std::optional<qint32> relais;
    // Otherwise the position of the runner of another leg who wears it.
    std::optional<qint32> autrePosition;
};
DossardRelais ChercherDossardRelais(Database &db, qint32 noCourse, qint32 dossard);
// The leg of this race's runner wearing the bib; nothing when no runner of
// the event wears it or only the runner of another leg does (a runner runs
// one leg).
std::optional<qint32> RelaisDuDossard(Database &db, qint32 noCourse, qint32 dossard);

// How the places of a leg are numbered.
enum class NumerotationRelais {
    Performance,      // "Calcul place": by cumulative time (a duration race: largest first)
    ApresSuppression, // after a deletion: by place, then time, the first row keeping its place
};
// CalculerPlace of a leg, in one transaction: every row of the race, a
// status text ("DNF", "DQ", "DNS", "NM") at its fixed place without using a
// number, every other row the next place (equal times by entry order; a
// leg row is never hors-concours). Rows without a time come last. Answers
// the rows numbered.
int CalculerPlaceRelais(Database &db, qint32 noCourse, NumerotationRelais mode = NumerotationRelais::Performance);

// One line of a time list: a bib (Null when the line has none) and a time.
struct TempsDossard {
    QVariant dossard;
    qint32 temps = 0;
    qint64 ligne = 0; // of the file, for its log
};

struct BilanImportTemps {
    int ecrits = 0;
    QList<TempsDossard> inconnus; // lines whose bib is on no result of the leg, in file order
};

struct BilanDossardsRelais {
    int ajoutes = 0;
    QList<TempsDossard> inconnus; // bibs on no leg of the event
    QList<TempsDossard> deja;     // legs that already have a result in the race (637)
};

// A bib list on a leg, as the finish is typed: each bib's leg gets a result
// in the race at the next place, with its cumulative time and leg time when
// the line has a time (a time of 0 is none). One transaction.
BilanDossardsRelais ImportDossardsRelais(Database &db, qint32 noCourse, const QList<TempsDossard> &lignes);

// ImportTemps: each time of the list written, as cumulative time, into the
// leg's result of that bib, with its leg time (left empty when it cannot be
// derived); the last line of a bib wins. No result is created. One
// transaction.
BilanImportTemps ImportTemps(Database &db, qint32 noCourse, const QList<TempsDossard> &temps);

} // namespace qp::rules
