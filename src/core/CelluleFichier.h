#pragma once

// The one reading of a number in a cell of a file the program imports: a
// bib, a place, a time (hhmmss digits), a leg, a lap, a distance, points;
// and of a number typed in a box of a window (a count, a distance, a year,
// a time limit, a performance). A number is its digits alone (with one
// decimal separator only where the column is a decimal): the runtime's
// leading-number reading made "1e3" a time of 10'00'', "5-" a leg 5, "-500"
// a bib and "abc" a 0, and stored what nobody typed. Whatever is not a
// number refuses its line (the importer tells the line and stores nothing of
// it) or its box (the window tells it and keeps the value stored).

#include <QString>
#include <QStringView>

#include <limits>

namespace qp
{

// How a cell read.
enum class LectureCellule {
    Vide,    // nothing but blanks: the column gives no value on this line
    Lue,     // a number
    Refusee, // something that is no number of this column
};

struct NombreCellule {
    LectureCellule lecture = LectureCellule::Vide;
    qint64 entier = 0;      // a whole cell's value
    double valeur = 0;      // the value (whole or decimal)
    bool tropGrand = false; // refused: digits beyond the column's largest value
    // Refused as a time: minutes or seconds of 60 or more, or a time of zero.
    enum class Temps { Lu, PasUnTemps, Nul } temps = Temps::Lu;
    QString texte{}; // the cell as read, blanks around it aside, cut for a message

    bool vide() const { return lecture == LectureCellule::Vide; }
    bool lue() const { return lecture == LectureCellule::Lue; }
    bool refusee() const { return lecture == LectureCellule::Refusee; }
};

// The largest value of a Long field.
inline constexpr qint64 kMaxEntierCellule = std::numeric_limits<qint32>::max();

// A whole-number cell: blanks around it aside, ASCII digits alone, at most
// `maximum`. Leading zeros are digits ("0130" is 130).
NombreCellule lireEntierCellule(QStringView cellule, qint64 maximum = kMaxEntierCellule);

// A decimal cell: digits, then at most one decimal separator ('.' or ',')
// followed by digits ("12", "12,5", "12.5"), at most `maximum`.
NombreCellule lireDecimalCellule(QStringView cellule, double maximum = kMaxEntierCellule);

// A time cell: the digits hhmmss ("10205" is 1h02'05''), minutes and
// seconds below 60. A time of zero is no time (it would rank ahead of the
// winner): refused, as "006000" or "9999999". The empty performance
// (99999999), which the program writes for a team without time, gives no
// time, as a blank cell does.
NombreCellule lireTempsCellule(QStringView cellule);

// A place typed by hand is refused unless it is a whole number from 1 to
// the last below the statuses' codes: a place of 0 ranked the row ahead of
// the winner, and a code (9999991 and up) made a finisher a DNF, DQ, DNS or
// NM beside his time. An empty text is no place, not refused.
bool placeSaisieRefusee(QStringView cellule);

// A cell as a message shows it: blanks around it aside, a long one cut.
QString celluleMontree(QStringView cellule);

// Why a refused cell refuses its line, for a box or a log line:
// « 1e3 » n'est pas un nombre (colonne « temps »).
QString raisonCelluleRefusee(const NombreCellule &cellule, const QString &colonne);

} // namespace qp
