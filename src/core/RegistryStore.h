#pragma once

// General layer of the settings store: reads, writes and deletes named text
// values of one application's store, with the missing-value marker " ".

#include "core/Settings.h"

#include <QString>

namespace qp
{

// The missing-value marker: one space.
QString ValeurRegistreAbsente();

// The text before its first NUL character, or the whole text.
QString CouperNul(const QString &text);

// The value's text; "" when the value is missing or unreadable.
QString LireValeurCle(const Settings &store, const QString &name);

// One value's text, or the marker when the store cannot be read, the value
// is missing or its text is empty.
QString LireRegistre(const Settings &store, const QString &name);

// Writes one value; false when the store cannot be written.
bool EcrireRegistre(Settings &store, const QString &text, const QString &name, const AttenteVerrou &attente = {});

// Deletes every value whose name contains `text` (case-sensitive); false when
// the store cannot be written.
bool SupprimerValeurs(Settings &store, const QString &text);

// The names of the values whose name contains `text` (case-sensitive).
QStringList NomsValeurs(const Settings &store, const QString &text);

} // namespace qp
