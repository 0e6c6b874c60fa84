#include "model/athletes/PrenomsFeminins.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::athletes
{

bool IsPrenomFeminin(Database &db, const QString &prenom)
{
    // Compared as names are everywhere, accents and case aside: the base's
    // own comparison folds the plain letters only, so "émilie" would miss
    // "Émilie" (and adding it then break the table's key).
    const SqlStatement meme = names::sameAs(names::folded(u"prenom"), prenom);
    return !db.scalar(QStringLiteral("SELECT 1 FROM tPrenomF WHERE ") + meme.sql, meme.params).isNull();
}

bool AjouterPrenomFeminin(Database &db, Interaction &ui, const QString &prenom)
{
    try {
        if (!IsPrenomFeminin(db, prenom)) {
            // The first letter of each word the blanks part capital, the others
            // small ("marie-claire" gives "Marie-claire").
            const QString nom = properCase(prenom.trimmed());
            // Longer than the table's field: told, nothing stored.
            schema::checkValueLength(QStringLiteral("tPrenomF"), QStringLiteral("prenom"), nom);
            db.exec(QStringLiteral("INSERT INTO tPrenomF (prenom) VALUES (?)"), {nom});
        }
        return true;
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return false;
    }
}

bool ControlePrenomSexe(Database &db, Interaction &ui, const QString &sexe, const QString &prenom)
{
    if (sexe.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) {
        if (!IsPrenomFeminin(db, prenom))
            return true;
        return ui.message(QStringLiteral("Ce prénom est présent dans la table des prénoms féminins alors que "
                                         "l'athlète est de sexe masculin.") +
                              kCrLf + QStringLiteral("Voulez-vous continuer ?"),
                          Buttons::YesNo, Icon::Question, DefaultButton::First) == Answer::Yes;
    }
    if (sexe.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0) {
        if (IsPrenomFeminin(db, prenom))
            return true;
        const Answer a = ui.message(
            QStringLiteral("Ce prénom est absent de la table des prénoms féminins alors que l'athlète est de sexe "
                           "féminin.\r\nCliquer sur Oui pour continuer et enregistrer le prénom dans la table des "
                           "prénoms féminins\r\nCliquer sur Non pour continuer sans enregistrer le prénom dans la "
                           "table des prénoms féminins\r\nCliquer sur Annuler pour annuler la saisie du prénom"),
            Buttons::YesNoCancel, Icon::Question, DefaultButton::First);
        if (a == Answer::Cancel)
            return false;
        // Blanks alone are no first name: nothing to add (the table refuses it).
        if (a == Answer::Yes && !prenom.trimmed().isEmpty())
            AjouterPrenomFeminin(db, ui, prenom);
        return true;
    }
    return true;
}

} // namespace qp::athletes
