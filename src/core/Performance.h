#pragma once

// Performance values: the numeric form (a time as hhmmss digits, a distance
// in metres, a percentage), its printed form through a mask, the status texts
// with their fixed places and the empty performance of a ranking order.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace qp
{

// The empty performance where smaller is better ("C"); 0 where larger is better ("D").
inline constexpr qint32 kPerformanceVide = 99999999;
// A performance number that is a time or a distance: neither none nor an
// empty mark (0, or 99999999).
bool performanceDonnee(const QVariant &n);
// The same as an SQL condition on the column `colonne`.
QString conditionPerformanceDonnee(const QString &colonne);

// Status texts, indexes 0 to 3, and their fixed places.
inline const QStringList kStatutPerf = {QStringLiteral("DNF"), QStringLiteral("DQ"), QStringLiteral("DNS"),
                                        QStringLiteral("NM")};
inline constexpr qint32 kCodeDNF = 9999991;
inline constexpr qint32 kCodeDQ = 9999992;
inline constexpr qint32 kCodeDNS = 9999993;
inline constexpr qint32 kCodeNM = 9999994;
// Every real place is below this.
inline constexpr qint32 kPlaceMaxi = 9999990;

// The masks in use.
inline const QString kMasqueTemps = QStringLiteral("xxhxx'xx''");
inline const QString kMasqueHeure = QStringLiteral("xx:xx:xx");
inline const QString kMasqueDistance = QStringLiteral("xxxkmxxxm");
inline const QString kMasquePourcentage = QStringLiteral("xxxx%");

// The parts of an hhmmss digit text, read from the right: the last two
// characters are the seconds, the two before them the minutes, the rest the
// hours; a part the text is too short for is empty.
struct TimeParts {
    QStringView hours;
    QStringView minutes;
    QStringView seconds;
};
TimeParts splitTime(QStringView time);

// A raw performance written with its mask.
struct PerformanceFormatee {
    QString texte; // the masked text, a status text or ""
    QString brut;  // the raw value as read: a number's rounded decimal text, else as given
};

// The raw performance written with the mask: a status text in any case gives
// the status text; "99999999", "0" and "" give ""; a number is rounded half
// to even to a whole number; the two time masks place the carry-normalised
// time. A non-number or negative value throws message 1013, a number beyond
// 32 bits the overflow error; the caller shows them.
PerformanceFormatee FormaterPerformance(const QString &mask, const QString &raw, bool zeroFill = false);

// A performance a user typed, written as FormaterPerformance writes it. The
// typed number reads as a file's decimal cell (core/CelluleFichier.h): its
// digits alone, with at most one decimal part between digits ("3412.5" is
// rounded); a sign, an exponent or a lone separator ("1e3", "+5", "5-",
// ".5", "12.") makes no number, and throws message 1013 as any other text
// that is no performance.
PerformanceFormatee FormaterPerformanceSaisie(const QString &mask, const QString &typed);

// What a performance box holds when its form is saved: the text the box
// shows once left (a number written with the mask, as "1h02'03''") reads
// back as that number; any other text is read as typed, by
// FormaterPerformanceSaisie. A text the box refused when it was left is
// refused again (1013) rather than read for its digits ("1e3" gave 13).
PerformanceFormatee LirePerformanceBoite(const QString &mask, const QString &shown);

// The text a performance box shows while it has the focus: the digits of
// what it holds, read as one number (1h02'03'' is 10203, a status
// 99999999). A text the box refused stays as it was typed, for the user to
// correct: its digits made a value nobody typed ("1e3" became 13).
QString ChiffresPerformanceBoite(const QString &mask, const QString &shown);

// The carry-normalised time of an hhmmss digit text: 75 -> 115, 9999 -> 14039,
// 995999 -> 1000039. Raises the overflow error beyond 32 bits.
qint32 NormaliserTemps(const QString &time);

// The code of a status text (in any case); nothing for another text.
std::optional<qint32> GetCodeStatutPerf(const QString &text);

// 99999999 for "C", 0 for "D", nothing for any other text (case-sensitive).
std::optional<qint32> GetPerformanceVide(const QString &ordreTri);

// The decimal digits of a text read as one whole number ("1h02'03''" ->
// 10203, "-12" -> 12); 99999999 when there is none. Raises the overflow
// error (6) beyond 2147483647 or for a text longer than 32767 characters.
qint32 ExtraireNombre(const QString &text);

} // namespace qp
