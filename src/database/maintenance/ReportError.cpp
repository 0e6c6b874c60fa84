/*
 * Builds the text of the warning box for a failed command and throws the program's own numbered
 * failures; both take their wording from one table, so a number raised here is shown with the same
 * message.
 */
#include "database/maintenance/ReportError.h"

#include <QHash>

namespace qp::maintenance {

namespace {
// The messages that the database commands raise by number.
QString messageText(qint32 number)
{
    // The keys pass through customError, as the number in raise does; a plain message number would
    // not be found.
    static const QHash<qint32, QString> table = {
        {customError(894), QStringLiteral("Abandon procédure")},
        {customError(1113), QStringLiteral("Aucune base de données définie")},
        {customError(1114), QStringLiteral("Mise à jour de la base de données impossible.")},
        {customError(10613), QStringLiteral("Impossible de créer la clé dans la base de registre")},
    };
    // An unlisted number gives an empty text, which reportError takes as the sign to show the
    // error's own description, number and source.
    return table.value(number);
}
} // namespace

void reportError(Interaction &ui, const Error &error, const QString &context)
{
    ui.setPointer(Pointer::Default);
    QString text = messageText(error.number());
    if (text.isEmpty()) {
        text = QStringLiteral("L'erreur suivante s'est déclenchée:\n\n%1\n No : %2\n Source : %3")
                   .arg(error.description())
                   .arg(error.number())
                   .arg(error.source());
    }
    text += QLatin1Char('\n') + context;
    if (error.fromDatabase())
        text += QLatin1Char('\n') + error.databaseText() + QStringLiteral("\nErreur base de données.");
    ui.message(text, Buttons::Ok, Icon::Exclamation);
}

void raise(int messageNumber)
{
    const qint32 number = customError(messageNumber);
    throw Error(number, messageText(number), QStringLiteral("Quorel Pedral"));
}

} // namespace qp::maintenance
