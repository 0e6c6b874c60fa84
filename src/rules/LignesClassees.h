#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// How the result rows of a race rank and which of them count: the one rule
// of every ranking, numbering, print, count, statistic and export.
//
// - A row nobody typed (no runner, neither an entry nor a relay leg, and no
//   time, a real time included: the row "Nouveau" or a list left empty) is
//   no result: it is never counted, numbered, ranked, printed or exported,
//   and a result range holding only such rows has no results.
// - The placed rows come first, by place, then by performance; a row
//   without a place comes after them, never ahead of a placed one (as the
//   database sorts it, an empty place would come first and rank 1st).
// - A leg of an Ekiden relay ranks its runners on their own leg time; a
//   runner without one (a DNF, no time yet) comes after them and takes no
//   number.
//
// The SQL pieces name the row of tResultat `t`: an alias, or the table's
// name as the prints read it.

// A condition: somebody typed the row, a runner or a time, a real time
// alone too (a status text counts).
QString conditionLigneSaisie(const QString &t = QStringLiteral("r"));

// What a row read holds that somebody may have typed.
struct ValeursLigne {
    QVariant noEngagement{};
    QVariant noCompositionRelais{};
    QString performance{};
    QVariant performancen{};
    QString tpsReelFormate{};
    QVariant tpsReel{};
};
// The same on the values of a row read.
bool ligneSaisie(const ValeursLigne &v);

// A condition: the row counts and holds a place (a status place too).
QString conditionLigneClassee(const QString &t = QStringLiteral("r"));

// ORDER BY keys (no "ORDER BY"): the rows holding a value of `champ` first,
// by that value ("t.place IS NULL, t.place").
QString ordrePlaces(const QString &t = QStringLiteral("r"), const QString &champ = QStringLiteral("place"));

// ORDER BY keys of a leg: the runners by their own leg time, those without
// one after.
QString ordreParcours(const QString &t = QStringLiteral("r"));

// ORDER BY keys of the result ranges: by range number, then by position in
// the range (`decroissant`: the positions the other way round).
QString ordrePlages(const QString &t = QStringLiteral("r"), bool decroissant = false);

// ORDER BY keys of the numbering on real times: the performance, then the
// real and the official time; a row without performance (its times
// erased) after the others.
QString ordreTempsReel(const QString &t = QStringLiteral("r"));

// The leg time of a row, when it has one to rank on.
bool avecTempsParcours(const QVariant &performanceindn);

// A real time typed: neither none nor the empty time (99999999, or 0) that
// a status or an emptied "Tps réel" cell stores, as the grid stores an
// emptied time.
bool avecTempsReel(const QVariant &tpsreel);
// The same as a condition on the row `t`.
QString conditionTempsReel(const QString &t = QStringLiteral("r"));

// The status code (DNF 9999991, DQ, DNS, NM) of a leg's row: its leg
// time's text, else the team's time's (a runner who did not finish has no
// leg time, the team's time says "DNF").
std::optional<qint32> statutParcours(const QString &performanceInd, const QString &performance);

// The last real place given in the race (below the status codes), 0 when
// none: a row nobody typed that holds one counts too, so that no place is
// given twice.
qint32 DernierePlace(Database &db, qint32 noCourse);

// The same, and whether only hors-concours rows hold it: the next finisher
// then shares it, as the numbering gives it. The row `sauf` is left out.
struct DernierePlaceCourse {
    qint32 place = 0;
    bool horsConcours = false;
};
DernierePlaceCourse DernierePlaceEtHc(Database &db, qint32 noCourse, std::optional<qint64> sauf = std::nullopt);

// The last position given in a result range of the race (0 when none): a
// row nobody typed keeps its position, never given twice either.
qint32 DernierePositionPlage(Database &db, qint32 noCourse, qint16 plage);

// A condition on a row of tGestionReseau (named by the table's name): the
// range is a bib range, or no result of its race was typed in it.
QString conditionPlageSansResultat();

// The results of the race that count: the rows somebody typed, only those of
// the range `plage` when one is given.
qint32 NbResultatsSaisis(Database &db, qint32 noCourse, std::optional<qint16> plage = std::nullopt);

// The race ranks on real times: a result holds one (avecTempsReel), and the
// race has at least a thousand results that count (only those of `plage`
// when given).
bool IsCourseWithTempsReel(Database &db, qint32 noCourse, std::optional<qint16> plage = std::nullopt);

// The same as an SQL expression, true or false, over the race whose number
// the expression `noCourse` gives (every range of the race).
QString sqlCourseAvecTempsReel(const QString &noCourse);

constexpr qint32 kNbResultatsTempsReel = 1000;

} // namespace qp::rules
