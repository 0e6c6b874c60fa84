#include "database/upgrade/PrenomF.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"

#include <QSet>

namespace qp::upgrade
{

namespace
{
// The engine's number for an empty text in a field that takes none.
constexpr qint32 kChaineVideRefusee = 3315;
} // namespace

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
        if (!blnMaj)
            working.exec(QStringLiteral("DELETE FROM tPrenomF"));
        const QList<QVariantMap> licencies = working.rows(
            QStringLiteral("SELECT DISTINCT Prenom FROM tLicencie WHERE Sexe = 'F' COLLATE NOCASE ORDER BY Prenom"));
        // The names the table holds, compared as names are everywhere,
        // accents and case aside (the base's own comparison folds the plain
        // letters only): in add mode a name already there in any spelling is
        // not added again, and two spellings of one name in this run
        // ("Elodie", "Élodie") are one row.
        QSet<QString> presents;
        for (const QVariantMap &row : working.rows(QStringLiteral("SELECT prenom FROM tPrenomF")))
            presents.insert(names::fold(row.value(QStringLiteral("prenom")).toString()));
        ui.showProgress(static_cast<int>(licencies.size()));
        int position = 0;
        for (const QVariantMap &row : licencies) {
            ui.setProgress(++position);
            ui.processEvents();
            // An empty name gives an empty text, which the field refuses as it
            // refuses a name longer than itself: the fill fails.
            const QString nom = names::cased(row.value(QStringLiteral("prenom")).toString());
            if (nom.isEmpty())
                throw Error(kChaineVideRefusee,
                            QStringLiteral("Le champ 'tPrenomF.prenom' ne peut pas être une chaîne de longueur nulle."),
                            QStringLiteral("ImporterPrenomF"));
            schema::checkedValue(QStringLiteral("tPrenomF"), QStringLiteral("prenom"), nom);
            if (presents.contains(names::fold(nom)))
                continue;
            presents.insert(names::fold(nom));
            working.exec(QStringLiteral("INSERT INTO tPrenomF (prenom) VALUES (?)"), {nom});
        }
        t.commit();
    } catch (const Error &) {
        ui.hideProgress();
        AfficheMessageStatut(ui, pret(), false);
        ui.setPointer(Pointer::Default);
        throw;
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
