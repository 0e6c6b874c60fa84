#include "core/ErrorHandler.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp
{

QString TraiteErreur(Interaction &ui, const Error &error, const OptionsErreur &options)
{
    ui.setPointer(Pointer::Default);

    const QString tableText = GetLibErreur(error.number());
    // Another workstation held the base past the wait: the user is told in
    // French that nothing was written, without the statement that waited
    // nor the engine's English words. Nothing failed in the program: the
    // composed form, with its number and source, would send the user after
    // a fault there is none of.
    const bool occupee = error.number() == kDatabaseBusyNumber;
    // A row another workstation changed or deleted is no fault either: the
    // description says in French what happened to it.
    const bool collision = error.number() == kRowDeletedNumber || error.number() == kRowChangedNumber;
    QString message;
    if (!tableText.isEmpty()) {
        message = tableText;
    } else if (occupee || collision) {
        message = descriptionLisible(error);
    } else {
        message = QStringLiteral("L'erreur suivante s'est déclenchée:") + kCrLf + kCrLf + descriptionLisible(error) +
                  kCrLf + QStringLiteral(" No : ") + QString::number(error.number()) + kCrLf +
                  QStringLiteral(" Source : ") + error.source();
    }
    message += kCrLf + options.contexte;
    // The engine's own text comes with an error the engine raised (the
    // error carries it); a stale engine error of another operation never does.
    if (error.fromDatabase() && !occupee)
        message += kCrLf + texteMoteur(error) + kCrLf + QStringLiteral("Erreur base de données.");

    switch (options.affichage) {
    case Affichage::Boite:
        ui.message(MessageBox{.text = message,
                              .buttons = Buttons::Ok,
                              .icon = Icon::Exclamation,
                              .noteSaisieAvance = options.noteSaisieAvance});
        break;
    case Affichage::Dialogue:
        AfficheFormErreur(ui, options.procedure, error.number(), message, options.commentaire);
        break;
    case Affichage::Aucun:
        break;
    }
    return message;
}

void AfficheFormErreur(Interaction &ui, const QString &procedure, qint32 number, const QString &message,
                       const QString &comment)
{
    try {
        ui.errorDialog(procedure, number, message, comment);
    } catch (...) {
        // A failure while showing the error must not hide the first one.
    }
}

void AfficherErreur(Interaction &ui, qint32 number)
{
    try {
        TraiteErreur(ui, rt::error(number));
    } catch (...) {
    }
}

} // namespace qp
