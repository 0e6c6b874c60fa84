/*
 * Supplies the texts behind two help commands: the keyboard-shortcut list, returned as one string,
 * and the about box, filled from the program settings and the working database.
 */
#include "shell/HelpCommands.h"

#include "core/ProgramSettings.h"
#include "database/maintenance/WorkingDatabase.h"
#include "shell/AboutBox.h"

namespace qp::shell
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

// The structure version is read only from an open base. When the base is closed, or the reading
// throws an Error, version stays empty and InitForm still receives the path. An exception of
// another type is not caught here and reaches the caller.
void AfficherAPropos(QWidget *parent, const ProgramSettings &settings, maintenance::WorkingDatabase &base)
{
    AboutBox box(parent);
    box.setInfo_Appli_Name(QStringLiteral("Quorel Pedral"));
    box.setInfo_Appli_Descriptif(
        QStringLiteral("logiciel de gestion des compétitions de cross et des compétitions sur route"));
    box.setInfo_Maj_Licence(settings.GetMajLicence());
    box.setInfo_Maj_Club(settings.GetMajClub());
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

} // namespace qp::shell
