#pragma once

// The central error handler: every failure reaches the user through
// TraiteErreur, with the message table's French words for the program's own
// error numbers.

#include "core/MessageTable.h"
#include "platform/Interaction.h"

#include <QString>
#include <utility>

namespace qp
{

// How TraiteErreur shows its message.
enum class Affichage { Boite, Dialogue, Aucun };

struct OptionsErreur {
    QString contexte;                       // on the line after the error's own text
    Affichage affichage = Affichage::Boite; // a warning box, the error dialog or nothing
    QString procedure;                      // the error dialog's failing procedure
    QString commentaire;                    // the error dialog's comment
    QString noteSaisieAvance;               // the box's line for keys typed ahead (MessageBox)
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

// Runs what a user's action starts where the event loop hands it in (a
// menu command, a slot, a timer): an Error it lets through is reported here,
// once, rather than ending the program (an exception must never cross Qt's
// event loop). What it wrote is already rolled back by then. False when it
// failed.
template <typename Action> bool reportFailure(Interaction &ui, Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return false;
    }
}

} // namespace qp
