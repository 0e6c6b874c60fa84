#include "database/maintenance/Archive.h"

#include "core/Clock.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "core/StatusMessage.h"
#include "database/maintenance/Compaction.h"
#include "database/maintenance/WorkingDatabase.h"

#include <QDir>

namespace qp::maintenance
{

namespace
{

// Rows tied to a competition through their key fields only, without a
// cascading relation: lap details (by result), qualification criteria (by
// race or event) and jury members (by competition). Every competition goes,
// so every such row goes with them.
const QStringList kLignesSansCascade = {
    QStringLiteral("tResultatDetailIndCrDuree"),
    QStringLiteral("tQualifCourse"),
    QStringLiteral("tJury"),
};

void reinitialiser(Database &db, const QStringList &statements)
{
    Transaction t(db);
    for (const QString &table : kLignesSansCascade)
        if (db.tableExists(table))
            db.exec(QStringLiteral("DELETE FROM ") + table);
    db.exec(QStringLiteral("DELETE FROM tCompetition"));
    for (const QString &sql : statements)
        db.exec(sql);
    t.commit();
}

} // namespace

qint32 ArchiverReinitialiserBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                                const QString &archivePath, const QStringList &statements)
{
    if (!base.isOpen())
        return 0;
    const qint32 archived = CompacterBdd(base, settings, ui, archivePath);
    if (archived != -1)
        return archived;
    const Answer answer = ui.message(
        QStringLiteral("L'archivage a eté effectué avec succés.\r\n"
                       "Voulez-vous supprimer les compétitions de votre base de travail maintenant que celles-ci "
                       "sont archivées ?Il est très important de nettoyer la base (en répondant oui) pour repartir "
                       "sur une base 'propre' dans laquelle il faudra le plus vite possible remplacer la base des "
                       "licenciés et des clubs."),
        Buttons::YesNo, Icon::Question, DefaultButton::First, QStringLiteral("Réinitialisation de la base"));
    if (answer != Answer::Yes)
        return -1;
    reinitialiser(base.db(), statements);
    CompacterBdd(base, settings, ui);
    return -2;
}

QString dossierArchive(const Session &session)
{
    return session.baseFolder + QStringLiteral("/base/Archive");
}

void ArchiverBdd(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui)
{
    try {
        if (!base.isOpen())
            raiseMessage(1113);
        const QString folder = dossierArchive(base.session());
        QDir().mkpath(folder);
        const QString file =
            ui.chooseSaveFile({QStringLiteral("Archivage de la base"), folder, {}, QStringLiteral("(*.db)")});
        ui.processEvents();
        if (file.isEmpty())
            return;
        AfficheMessageStatut(ui, QStringLiteral("Archivage base de données en cours."), true);
        const qint32 result =
            ArchiverReinitialiserBdd(base, settings, ui, file, {QStringLiteral("DELETE FROM tQualifiable")});
        if (result == -2)
            settings.SetDateArchivage(ui, formatDate(clock.today()));
        AfficheMessageStatut(ui, pret(), false);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        AfficheMessageStatut(ui, pret(), false);
    }
}

} // namespace qp::maintenance
