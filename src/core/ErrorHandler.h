#pragma once

// The central error handler and the program's message table: every failure
// reaches the user through TraiteErreur, with the table's French words for the
// program's own error numbers.

#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QMap>
#include <QString>

namespace qp
{

// Longest licence number (the text of message 626 quotes it).
inline constexpr int kLongueurLicence = 10;

// The line break of composed messages.
inline const QString kCrLf = QStringLiteral("\r\n");

// What the user is told when another workstation holds the database file
// longer than the wait for it: nothing was written.
inline const QString kMessageBaseOccupee =
    QStringLiteral("La base de données est occupée par un autre poste : l'opération n'a pas été faite et rien n'a "
                   "été modifié. Veuillez recommencer dans quelques instants.");

// A new table: full error number (base + message number) -> text.
QMap<qint32, QString> ChargerTableErreurs();

// The table's text for a full error number, or "" when it has none. The table
// is built on the first lookup of the run and kept.
QString GetLibErreur(qint32 number);

// What the handler puts in the error's description: the table's text for a
// number of the table, the error's own description otherwise.
QString Description(const Error &error);

// How TraiteErreur shows its message.
enum class Affichage { Boite, Dialogue, Aucun };

struct OptionsErreur {
    QString contexte;                       // on the line after the error's own text
    Affichage affichage = Affichage::Boite; // a warning box, the error dialog or nothing
    QString procedure;                      // the error dialog's failing procedure
    QString commentaire;                    // the error dialog's comment
};

// Reports an error: composes the message (table text, or the "L'erreur
// suivante s'est déclenchée:" form with number and source; then a line break
// and the context; then the engine's text and "Erreur base de données." when
// the engine raised it) and shows it as asked. The pointer is set back to the
// default one first. Returns the composed message.
QString TraiteErreur(Interaction &ui, const Error &error, const OptionsErreur &options = {});

// Shows the error dialog; any failure inside is ignored.
void AfficheFormErreur(Interaction &ui, const QString &procedure, qint32 number, const QString &message,
                       const QString &comment);

// Reports an error known only by its number (the runtime's standard
// description, as a warning box); never fails.
void AfficherErreur(Interaction &ui, qint32 number);

// The program's own failure with message number n: error customError(n) with
// the table's text as description.
Error messageError(int messageNumber, const QString &source = {});
[[noreturn]] void raiseMessage(int messageNumber, const QString &source = {});

} // namespace qp
