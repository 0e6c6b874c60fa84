#include "database/maintenance/Archive.h"

#include "core/Clock.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "database/maintenance/Compaction.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/SharedRights.h"

#include <QScopeGuard>

namespace qp::maintenance
{

namespace
{

void vider(Database &db, const QString &table)
{
    db.exec(QStringLiteral("DELETE FROM ") + schema::nomSql(schema::table(table)));
}

void reinitialiser(Database &db)
{
    // The cascading relations take with each competition the rows that hang
    // on it; the reference tables stay.
    Transaction t(db);
    vider(db, QStringLiteral("tCompetition"));
    // The qualifiable athletes belong to the season: they go too. A base
    // without their table is of an older structure, and is not reset.
    vider(db, QStringLiteral("tQualifiable"));
    t.commit();
}

} // namespace

ResultatArchivage ArchiverReinitialiserBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                                           const QString &archivePath)
{
    if (!base.isOpen() || !CompacterBdd(base, settings, ui, archivePath))
        return ResultatArchivage::NonArchivee;
    const Answer answer = ui.message(
        QStringLiteral("L'archivage a été effectué avec succès.\r\n"
                       "Voulez-vous supprimer les compétitions de votre base de travail maintenant que celles-ci "
                       "sont archivées ?Il est très important de nettoyer la base (en répondant oui) pour repartir "
                       "sur une base 'propre' dans laquelle il faudra le plus vite possible remplacer la base des "
                       "licenciés et des clubs."),
        Buttons::YesNo, Icon::Question, DefaultButton::First, QStringLiteral("Réinitialisation de la base"));
    if (answer != Answer::Yes)
        return ResultatArchivage::Archivee;
    // Another workstation may have opened the file while the question was
    // asked: its competitions, and what it types next, would be deleted
    // under it. The archive stays; the reset waits for the file to be free.
    if (!base.tryExclusive()) {
        ui.message(QStringLiteral("La base de données %1 est en cours d'utilisation sur un autre poste : les "
                                  "compétitions n'ont pas été supprimées.")
                       .arg(base.path()),
                   Buttons::Ok, Icon::Exclamation, DefaultButton::First, QStringLiteral("Réinitialisation de la base"));
        return ResultatArchivage::Archivee;
    }
    {
        const auto partage = qScopeGuard([&base] { base.releaseExclusive(); });
        reinitialiser(base.db());
    }
    CompacterBdd(base, settings, ui);
    return ResultatArchivage::Reinitialisee;
}

QString dossierArchive(const Session &session)
{
    return session.baseFolder + QStringLiteral("/base/Archive");
}

void ArchiverBdd(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui,
                 const std::function<bool()> &libererBase)
{
    try {
        if (!base.isOpen())
            raiseMessage(1113);
        const QString folder = dossierArchive(base.session());
        creerDossierPartage(folder);
        // The dialog itself asks before an archive of that name is replaced.
        const QString file = ui.chooseSaveFile({.title = QStringLiteral("Archivage de la base"),
                                                .folder = folder,
                                                .fileName = {},
                                                .filter = QStringLiteral("(*.db)"),
                                                .confirmOverwrite = true});
        ui.processEvents();
        if (file.isEmpty() || (libererBase && !libererBase()))
            return;
        AfficheMessageStatut(ui, QStringLiteral("Archivage base de données en cours."), true);
        if (ArchiverReinitialiserBdd(base, settings, ui, file) == ResultatArchivage::Reinitialisee)
            settings.SetDateArchivage(ui, formatDate(clock.today()));
        AfficheMessageStatut(ui, pret(), false);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        AfficheMessageStatut(ui, pret(), false);
    }
}

} // namespace qp::maintenance
