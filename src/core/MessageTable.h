#pragma once

// The program's message table: the French words of the program's own error
// numbers, and the errors that carry them. No user interaction here: silent
// rules raise these errors, the command that ran them shows them.

#include "platform/Error.h"

#include <QMap>
#include <QString>

namespace qp
{

// Longest licence number (the text of message 626 quotes it).
inline constexpr int kLongueurLicence = 10;

// The line break of composed messages.
inline const QString kCrLf = QStringLiteral("\r\n");

// A new table: full error number (base + message number) -> text.
QMap<qint32, QString> ChargerTableErreurs();

// The table's text for a full error number, or "" when it has none. The table
// is built on the first lookup of the run and kept.
QString GetLibErreur(qint32 number);

// What the handler puts in the error's description: the table's text for a
// number of the table, the error's own description otherwise.
QString Description(const Error &error);

// Told when another workstation held the base longer than the wait for it:
// nothing was written.
QString texteBaseOccupeeRienEnregistre();

// The engine's text of a failure as the user reads it: its English words for
// a base it cannot write (read-only, full, the disk failing) or held by
// another workstation past the wait, in French; any other as it is.
QString texteMoteur(const Error &error);

// The error's description as the user reads it: the engine's words, when the
// caller had none of its own, by texteMoteur.
QString descriptionLisible(const Error &error);

// Said after a bib refused while what was typed after it waited: it is not
// taken either (it was meant for the bib's row); in a question, of its No.
inline constexpr int kMessageSaisieApresDossard = 1202;
inline constexpr int kMessageSaisieApresDossardSiNon = 1203;
// Its words: those of a refusal, or of a question (`question`).
QString texteSaisieApresDossard(bool question);
// Said under any other refusal, or box, that dropped the keys typed ahead of
// it (they were meant for what should have followed).
inline constexpr int kMessageSaisieEnsuite = 1204;
QString texteSaisieEnsuite();
// Said under the refusal of a bib typed in the chronometer: the press keeps
// its time on a row without bib, the bib to be typed there.
inline constexpr int kMessageTempsSansDossard = 1205;

// The program's own failure with message number n: error customError(n) with
// the table's text as description.
Error messageError(int messageNumber, const QString &source = {});
[[noreturn]] void raiseMessage(int messageNumber, const QString &source = {});

} // namespace qp
