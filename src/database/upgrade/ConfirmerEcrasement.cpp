#include "database/upgrade/ConfirmerEcrasement.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

namespace qp::mCommun
{

namespace
{
// The runtime's "file access" error, raised when the file cannot be deleted.
constexpr qint32 kErreurAccesFichier = 75;
} // namespace

bool ConfirmerEcrasementFichier(Interaction &ui, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    const Answer a = ui.message(QStringLiteral("Un fichier portant ce nom existe déjà dans le répertoire.\r\n"
                                               "Si vous continuez, il sera écrasé.\r\n"
                                               "Voulez-vous continuer ?"),
                                Buttons::YesNo, Icon::Question);
    if (a != Answer::Yes)
        return false;
    // A read-only file stays: the export must not write over it.
    if (!info.isWritable() || !QFile::remove(path))
        throw Error(kErreurAccesFichier, QStringLiteral("Erreur d'accès au chemin/fichier"),
                    QStringLiteral("ConfirmerEcrasementFichier"));
    return true;
}

} // namespace qp::mCommun
