/*
 * Lets the user pick a database file and makes it the working database. ChargerBdd checks the
 * file, has the current database's users let go, and swaps the files through remplacerBase; only
 * then do the setting, the session path and the recorded size follow. The version check and the
 * data patch come last, on the newly opened database.
 */
#include "database/maintenance/LoadDatabase.h"

#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "database/maintenance/Archive.h"
#include "database/maintenance/Compaction.h"
#include "database/maintenance/DataPatch.h"
#include "database/maintenance/FileCheck.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/SharedRights.h"

#include <QDir>
#include <QFileInfo>

namespace qp::maintenance
{

namespace
{

// Makes the file the working database; on failure the previous one is opened again.
void remplacerBase(WorkingDatabase &base, const QString &path)
{
    // Taken before open(), since the path is needed to go back when opening fails.
    const QString previous = base.path();
    try {
        base.open(path);
    } catch (const Error &) {
        if (!previous.isEmpty()) {
            try {
                base.open(previous);
            } catch (const Error &) {
            }
        }
        // Rethrows the error of the chosen file; a failure to reopen the previous one is dropped,
        // so it cannot hide the first cause.
        throw;
    }
}

} // namespace

void ChargerBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                const std::function<bool()> &libererBase)
{
    try {
        const QString folder = dossierArchive(base.session());
        creerDossierPartage(folder);
        const QString file =
            ui.chooseOpenFile({QStringLiteral("Chargement de la base"), folder, {}, QStringLiteral("(*.db)")});
        if (file.isEmpty())
            return;
        // The absolute form goes into the setting and the session, so neither depends on the
        // current directory.
        const QString path = QFileInfo(file).absoluteFilePath();
        // Checked before anything changes: the working database, the setting
        // and the chosen file stay as they were after a refusal.
        controlerFichierBdd(path, QStringLiteral("ChargerBdd"));
        if (libererBase && !libererBase())
            return;
        remplacerBase(base, path);
        settings.SetBase(ui, path);
        base.session().databasePath = path;
        // TailleBdd must describe the new file, as growth measured against the previous file's
        // size would mean nothing.
        EnregistrerTailleBdd(settings, ui, QFileInfo(path).size());
        ui.message(
            QStringLiteral("Chargement de la base : %1 effectué avec succès!").arg(QDir::toNativeSeparators(path)),
            Buttons::Ok, Icon::Information);
        // May upgrade the structure, so it runs before the patch looks at the tables.
        base.controlerVersionBdd(ui);
        PatchDonnees(ui, base.db());
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
}

} // namespace qp::maintenance
