/*
 * Puts the nationalities of the athlete and qualifiable athlete tables into a uniform state at
 * start-up. PatchDonnees drives two passes over the working database: the first rewrites existing
 * values in proper case, the second fills the missing ones with "Fra" after the user agrees. The
 * fill pass gives back a ResultatPatch, and the answer for the athletes decides whether the second
 * table is filled, asked about or left alone. An Error from either pass ends the remaining work
 * and is reported in PatchDonnees.
 */
#include "database/maintenance/DataPatch.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "platform/Database.h"

#include <QScopeGuard>

namespace qp::maintenance
{

namespace
{
// Serves as text in the question put to the user; no condition here compares it with the version
// of the database.
const QString kVersionPatch = QStringLiteral("3.5.0");

const schema::TableDef &tableDe(TableNationalite table)
{
    // Every value other than Athlete leads to tQualifiable, so a new enumerator needs its own case
    // here.
    return schema::table(table == TableNationalite::Athlete ? QStringLiteral("tAthlete")
                                                            : QStringLiteral("tQualifiable"));
}

// The table's name in SQL, from the catalogue.
QString nomTable(TableNationalite table)
{
    return schema::nomSql(tableDe(table));
}
} // namespace

void CorrigerCasseNationalite(Interaction &ui, Database &db, TableNationalite quelle)
{
    const QString table = nomTable(quelle);
    ui.setPointer(Pointer::Busy);
    // Read once the transaction holds the file for writing: another
    // workstation's change cannot come between the read and the write, and
    // each row is rewritten only while it holds what was read.
    Transaction t(db);
    // The rowid identifies each row for the update below, whatever key the table declares. Empty
    // texts are read too, but NULL is left to the fill pass.
    const auto rows = db.rows(QStringLiteral("SELECT rowid AS cle, Nationalite FROM ") + table +
                              QStringLiteral(" WHERE Nationalite IS NOT NULL"));
    for (const QVariantMap &row : rows) {
        const QString before = row.value(QStringLiteral("nationalite")).toString();
        const QString after = properCase(before);
        // Only rows that change are written: "FRA" is updated to "Fra", while a row already
        // holding "Fra" costs no write.
        if (after != before)
            db.exec(QStringLiteral("UPDATE ") + table +
                        QStringLiteral(" SET Nationalite = ? WHERE rowid = ? AND Nationalite = ?"),
                    {after, row.value(QStringLiteral("cle")), before});
    }
    t.commit();
    ui.setPointer(Pointer::Default);
}

ResultatPatch AppliquerPatchNationalite(Interaction &ui, Database &db, const QString &version, TableNationalite t,
                                        bool demander)
{
    const QString table = nomTable(t);
    // NULL and the empty text both count as missing, so 3 NULL rows and 2 empty ones give 5. The
    // UPDATE below must keep the same condition, or the question would not match the rows filled.
    const int manquants = db.scalar(QStringLiteral("SELECT Count(*) AS Nb FROM ") + table +
                                    QStringLiteral(" WHERE Nationalite IS NULL OR Nationalite = ''"))
                              .toInt();
    if (manquants <= 0)
        return ResultatPatch::RienAFaire;
    if (demander) {
        const Answer a = ui.message(
            QStringLiteral("Le patch de la version ") + version +
                QStringLiteral(" doit être appliqué pour assurer une meilleure cohérence des données. La rubrique "
                               "nationalité doit être remplie par défaut à FRA pour tous les athlètes dont cette "
                               "donnée est manquante.\rvoulez-vous appliquer le patch ?"),
            Buttons::YesNo, Icon::Question);
        // Any answer but Yes is a refusal and leaves the table untouched.
        if (a != Answer::Yes)
            return ResultatPatch::Refuse;
    }
    ui.setPointer(Pointer::Busy);
    // Restores the pointer when the update throws as well as on the normal return.
    const auto pointeur = qScopeGuard([&ui] { ui.setPointer(Pointer::Default); });
    db.exec(QStringLiteral("UPDATE ") + table +
                QStringLiteral(" SET Nationalite = ? WHERE Nationalite IS NULL OR Nationalite = ''"),
            {QStringLiteral("Fra")});
    return ResultatPatch::Applique;
}

void PatchDonnees(Interaction &ui, Database &db)
{
    try {
        AfficheMessageStatut(ui, QStringLiteral("Patch sur les données."), false);
        ui.setPointer(Pointer::Busy);
        const bool qualifiable = db.tableExists(tableDe(TableNationalite::Qualifiable).name);
        CorrigerCasseNationalite(ui, db, TableNationalite::Athlete);
        if (qualifiable)
            CorrigerCasseNationalite(ui, db, TableNationalite::Qualifiable);
        const ResultatPatch r = AppliquerPatchNationalite(ui, db, kVersionPatch, TableNationalite::Athlete, true);
        // The qualifiable athletes follow the answer given for the athletes;
        // they are asked about only when the athletes needed nothing.
        if (qualifiable && r != ResultatPatch::Refuse)
            AppliquerPatchNationalite(ui, db, kVersionPatch, TableNationalite::Qualifiable,
                                      r == ResultatPatch::RienAFaire);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
    // Reached after a reported Error too, so the status and the pointer, which
    // CorrigerCasseNationalite leaves busy when it throws, are reset on both paths.
    AfficheMessageStatut(ui, pret(), false);
    ui.setPointer(Pointer::Default);
}

} // namespace qp::maintenance
