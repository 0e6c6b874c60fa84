#include "database/upgrade/ConfirmerEcrasement.h"

#include "core/Runtime.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

namespace qp::upgrade
{

namespace
{
// The runtime's "permission denied" error, raised for a read-only file.
constexpr qint32 kPermissionRefusee = 70;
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
    // A read-only file stays: the export must not write over it. The file's
    // own flag decides, not the process's rights (a super-user may write
    // anything). Nothing is deleted here: a failed export keeps the old file.
    if (!info.isSymLink() && !info.permission(QFileDevice::WriteOwner))
        throw Error(kPermissionRefusee, rt::standardDescription(kPermissionRefusee),
                    QStringLiteral("ConfirmerEcrasementFichier"));
    return true;
}

} // namespace qp::upgrade
