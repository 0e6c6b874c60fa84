#include "database/upgrade/PrenomF.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"

#include <QSet>

namespace qp::upgrade
{

MessageBox questionPrenomF()
{
    return {.text = QStringLiteral("Ce traitement opère l'importation de la table des prénoms féminins.\r\n"
                                   "Voulez-vous continuer ?"),
            .buttons = Buttons::YesNo,
            .icon = Icon::Question};
}

bool ImporterPrenomF(Database &working, Interaction &ui, bool blnMaj)
{
    if (ui.message(questionPrenomF()) != Answer::Yes)
        return false;

    AfficheMessageStatut(ui, QStringLiteral("Importation de la table des prénoms féminins en cours."), true);
    ui.setPointer(Pointer::Busy);
    try {
        Transaction t(working);
        const QList<QVariantMap> licencies =
            working.rows(QStringLiteral("SELECT DISTINCT Prenom FROM tLicencie WHERE Sexe = 'F' COLLATE NOCASE "
                                        "AND TRIM(COALESCE(Prenom, '')) <> '' ORDER BY Prenom"));
        if (!blnMaj)
            working.exec(QStringLiteral("DELETE FROM tPrenomF"));
        ui.showProgress(static_cast<int>(licencies.size()));
        // Names already added in this run, compared as the table compares them
        // (without regard to case): two spellings of one name are one row.
        QSet<QString> vus;
        const int longueurPrenom = schema::fieldSize(QStringLiteral("tPrenomF"), QStringLiteral("prenom"));
        int position = 0;
        for (const QVariantMap &row : licencies) {
            ui.setProgress(++position);
            ui.processEvents();
            const QVariant prenom = row.value(QStringLiteral("prenom"));
            if (prenom.isNull())
                continue;
            const QString nom = names::cased(prenom.toString().trimmed());
            // A blank name cannot be a key, a longer one does not fit the
            // field, a name met twice is one row: any of them would make the
            // whole fill fail, silently, and the table would never be filled.
            if (nom.isEmpty() || nom.size() > longueurPrenom || vus.contains(nom.toLower()))
                continue;
            vus.insert(nom.toLower());
            if (working.scalar(QStringLiteral("SELECT count(*) FROM tPrenomF WHERE prenom = ? COLLATE NOCASE"), {nom})
                    .toInt() > 0)
                continue;
            working.exec(QStringLiteral("INSERT INTO tPrenomF (prenom) VALUES (?)"), {nom});
        }
        t.commit();
    } catch (const Error &) {
        // The caller never sees the failure: the fill is simply not done.
        ui.hideProgress();
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, pret(), false);
        return false;
    }
    ui.hideProgress();
    AfficheMessageStatut(ui, pret(), false);
    ui.setPointer(Pointer::Default);
    ui.message(QStringLiteral("Importation des données de la table des licenciés terminée.\r\n"
                              "La table des prénoms féminins a été importée avec succès."),
               Buttons::Ok, Icon::Information);
    return true;
}

} // namespace qp::upgrade
