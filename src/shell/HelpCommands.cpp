#include "shell/HelpCommands.h"

#include "core/AppContext.h"
#include "core/ProgramSettings.h"
#include "database/maintenance/WorkingDatabase.h"
#include "shell/AboutBox.h"

#include <QDir>
#include <QFileInfo>

namespace qp
{

namespace mMain
{

QString GetTexteRaccourciClavier()
{
    return QStringList{
        QStringLiteral("Ctrl+N : créer un nouvel engagement, résultat ou équipe"),
        QStringLiteral("Ctrl+S : supprimer un engagement, résultat ou équipe"),
        QStringLiteral("Ctrl+E : effacer un engagement (seul le dossard reste)"),
        QStringLiteral("Ctrl+L : affecter à un athlète l'équipe par défaut (équipe non licencié(e))"),
        QStringLiteral("Ctrl+R : Recalculer les places d'une course suivant l'ordre d'affichage"),
        QStringLiteral("F6 : changer de mode d'engagement (par fiche ou par tableau)"),
    }
        .join(QStringLiteral("\r\n"));
}

} // namespace mMain

namespace mCommun_Registre
{

qint32 OuvrirDocument(Interaction &ui, const QString &path, int kind)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        switch (kind) {
        case 0:
            ui.message(QStringLiteral("Fichier d'aide introuvable !\r\n(") + shown + QLatin1Char(')'), Buttons::Ok,
                       Icon::Information);
            return 0;
        case 1:
            ui.message(QStringLiteral("Aucun fichier d'erreur n'a été généré."), Buttons::Ok, Icon::Information);
            return 0;
        default:
            ui.message(QStringLiteral("Fichier exécutable introuvable !\r\n(") + shown + QLatin1Char(')'), Buttons::Ok,
                       Icon::Exclamation);
            return 1;
        }
    }
    if (ui.openDocument(path))
        return -1;
    switch (kind) {
    case 0:
        ui.message(QStringLiteral("Le fichier d'aide ne peut être affiché !\rAcrobat Reader n'est peut-être pas "
                                  "installé sur votre machine\rLancer Setup.exe dans le dossier Acrobat à la racine "
                                  "du Cdrom de Quorel"),
                   Buttons::Ok, Icon::Exclamation);
        break;
    case 1:
        ui.message(QStringLiteral("Impossible de lancer un éditeur de texte pour visualiser le fichier !"), Buttons::Ok,
                   Icon::Exclamation);
        break;
    default:
        ui.message(QStringLiteral("Impossible de lancer l'exécutable !"), Buttons::Ok, Icon::Exclamation);
        break;
    }
    return 1;
}

} // namespace mCommun_Registre

namespace mSpecifique
{

void AfficherAPropos(QWidget *parent, AppContext &ctx, WorkingDatabase &base)
{
    AboutBox box(parent);
    box.setInfo_Appli_Name(QStringLiteral("Quorel Pedral"));
    box.setInfo_Appli_Descriptif(
        QStringLiteral("logiciel de gestion des compétitions de cross et des compétitions sur route"));
    box.setInfo_Maj_Licence(mRegistre::GetMajLicence(ctx));
    box.setInfo_Maj_Club(mRegistre::GetMajClub(ctx));
    QString version;
    if (base.isOpen()) {
        try {
            version = base.structure().versionStructure(base.db());
        } catch (const Error &) {
            // The box still tells which file is in use.
        }
    }
    box.InitForm(base.path(), version);
}

} // namespace mSpecifique
} // namespace qp
