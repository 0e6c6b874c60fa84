#pragma once

#include "core/Settings.h"

#include <QDate>
#include <QString>

namespace qp::reglages {

// A missing or empty setting reads as this one-space marker, so that a reader
// tells "none" from a stored value the same way whatever the store holds.
inline QString absent() { return QStringLiteral(" "); }

// The setting's text, or the marker.
QString lire(const Settings &settings, const QString &name);
// Writes the setting; throws Error when the store cannot be written.
void ecrire(Settings &settings, const QString &name, const QString &value);

// Numeric value of the leading number of a text ("15 jours" is 15, "abc" and
// the marker are 0).
double valeurNumerique(const QString &text);
// Rounds to the nearest whole number, a half going to the even neighbour.
qint64 arrondiPair(double value);

// Dates stored in the settings: "dd/MM/yyyy".
QString formatDate(const QDate &date);
// Reads a stored date; throws Error (type mismatch) when it is not a date.
QDate lireDate(const QString &text);

} // namespace qp::reglages
