#include "database/maintenance/DataPatch.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "platform/Database.h"

namespace qp::maintenance
{

namespace
{
// The two tables the patch works on; identifiers never come from outside.
const QString kAthlete = QStringLiteral("tAthlete");
const QString kQualifiable = QStringLiteral("tQualifiable");
const QString kVersionPatch = QStringLiteral("3.5.0");
} // namespace

void CorrigerCasseNationalite(Interaction &ui, Database &db, const QString &table)
{
    ui.setPointer(Pointer::Busy);
    const auto rows = db.rows(QStringLiteral("SELECT rowid AS cle, Nationalite FROM ") + table +
                              QStringLiteral(" WHERE Nationalite IS NOT NULL"));
    Transaction t(db);
    for (const QVariantMap &row : rows) {
        const QString before = row.value(QStringLiteral("nationalite")).toString();
        const QString after = properCase(before);
        if (after != before)
            db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Nationalite = ? WHERE rowid = ?"),
                    {after, row.value(QStringLiteral("cle"))});
    }
    t.commit();
    ui.setPointer(Pointer::Default);
}

qint32 AppliquerPatchNationalite(Interaction &ui, Database &db, const QString &version, const QString &table,
                                 bool demander)
{
    try {
        const int manquants = db.scalar(QStringLiteral("SELECT Count(*) AS Nb FROM ") + table +
                                        QStringLiteral(" WHERE Nationalite IS NULL OR Nationalite = ''"))
                                  .toInt();
        if (manquants <= 0)
            return -1;
        if (demander) {
            const Answer a = ui.message(
                QStringLiteral("Le patch de la version ") + version +
                    QStringLiteral(" doit être appliqué pour assurer une meilleure cohérence des données. La rubrique "
                                   "nationalité doit être remplie par défaut à FRA pour tous les athlètes dont cette "
                                   "donnée est manquante.\rvoulez-vous appliquer le patch ?"),
                Buttons::YesNo, Icon::Question);
            if (a != Answer::Yes)
                return 0;
        }
        ui.setPointer(Pointer::Busy);
        db.exec(QStringLiteral("UPDATE ") + table +
                    QStringLiteral(" SET Nationalite = ? WHERE Nationalite IS NULL OR Nationalite = ''"),
                {QStringLiteral("Fra")});
        ui.setPointer(Pointer::Default);
        return -2;
    } catch (const Error &e) {
        ui.setPointer(Pointer::Default);
        return e.number();
    }
}

void PatchDonnees(Interaction &ui, Database &db)
{
    try {
        AfficheMessageStatut(ui, QStringLiteral("Patch sur les données."), false);
        ui.setPointer(Pointer::Busy);
        const bool qualifiable = db.tableExists(kQualifiable);
        CorrigerCasseNationalite(ui, db, kAthlete);
        if (qualifiable)
            CorrigerCasseNationalite(ui, db, kQualifiable);
        const qint32 r = AppliquerPatchNationalite(ui, db, kVersionPatch, kAthlete, true);
        if (qualifiable) {
            qint32 q = -1;
            if (r == -2)
                q = AppliquerPatchNationalite(ui, db, kVersionPatch, kQualifiable, false);
            else if (r == -1)
                q = AppliquerPatchNationalite(ui, db, kVersionPatch, kQualifiable, true);
            else if (r != 0)
                throw Error(r, QStringLiteral("Le patch des nationalités a échoué."), QStringLiteral("PatchDonnees"));
            if (q > 0 || q < -2)
                throw Error(q, QStringLiteral("Le patch des nationalités a échoué."), QStringLiteral("PatchDonnees"));
        }
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
    AfficheMessageStatut(ui, pret(), false);
    ui.setPointer(Pointer::Default);
}

} // namespace qp::maintenance
