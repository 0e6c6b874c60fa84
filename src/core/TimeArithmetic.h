#pragma once

// Time arithmetic on hhmmss values, pace and speed, and the clock time typed
// as four digits. Whole seconds; no state.

#include <QString>
#include <QVariant>

#include <optional>

namespace qp
{

// Seconds of an hhmmss value (9999 counts as 6039 s).
qint64 SecondesDeTemps(qint64 time);
// hhmmss of a number of seconds; a negative count gives the negated hhmmss of
// its absolute value. Hours are not limited to 23.
qint64 TempsDeSecondes(qint64 seconds);

// The sum of two times. A negative operand throws message 1013 (not a time),
// a sum beyond 32 bits the overflow error; the caller shows them.
qint32 AjouterTemps(qint32 a, qint32 b);

// The first time less the second, signed; 99999999 counts as 0. Failures as
// for AjouterTemps.
qint32 SoustraireTemps(qint32 a, qint32 b);

// The time (as its digit text) scaled by the factor, rounded half to even to
// a whole second. Raises the overflow error beyond 32 bits.
qint32 MultiplierTemps(const QString &time, double factor);

// Mode 0: speed in km/h with one decimal ("15.0", the workstation's decimal
// separator); mode 1: pace per 1000 m written with the mask. "" when the time
// or distance is missing (invalid or Null), the time is 0 or 99999999, the
// distance is not above 0, or the mode is another. A value that is no number
// or a result beyond 32 bits throws qp::Error; the caller shows it.
QString CalculAllureVitesse(const QVariant &time, int mode, const QVariant &distance, const QString &mask);
// The same in two steps, so that a long list writes each value once: the
// number (tenths of km/h in mode 0, the pace's hhmmss digits in mode 1),
// none where the text is "", then its text.
std::optional<qint64> ValeurAllureVitesse(const QVariant &time, int mode, const QVariant &distance);
QString TexteAllureVitesse(qint64 valeur, int mode, const QString &mask);

// A clock time as typed: four digits without ":" become hh:mm; a text that
// is then no valid time or date throws message 638; "" stays "". A date
// without its year is of the year of `today`.
QString FormaterHeure(const QString &text, const QDate &today);

// A start time as shown and printed: "hh:mm" of a stored date-time or time
// of day, "" for Null, the text as it stands otherwise.
QString texteHeure(const QVariant &heure);

} // namespace qp
