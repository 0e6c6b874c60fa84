#pragma once

// General layer of the settings store (mCommun_Registre): reads, writes and
// deletes named text values of one application's store, with the
// missing-value marker " ".

#include "core/Settings.h"

#include <QString>

namespace qp::mCommun_Registre
{

// The missing-value marker: one space.
QString ValeurRegistreAbsente();

// The text before its first NUL character, or the whole text.
QString CouperNul(const QString &text);

// The value's text; "" when the value is missing or unreadable.
QString LireValeurCle(const Settings &store, const QString &name);

// Reads one value into `value`: its text, or the marker when the store cannot
// be read, the value is missing or its text is empty. -1 when done.
qint32 LireRegistre(const Settings &store, const QString &name, QString &value);

// Writes one value. -1 when written; otherwise the full error number of
// message 10613 (the store cannot be written).
qint32 EcrireRegistre(Settings &store, const QString &text, const QString &name);

// Deletes every value whose name contains `text` (case-sensitive); false when
// the store cannot be written.
bool SupprimerValeurs(Settings &store, const QString &text);

// The names of the values whose name contains `text` (case-sensitive).
QStringList NomsValeurs(const Settings &store, const QString &text);

} // namespace qp::mCommun_Registre
