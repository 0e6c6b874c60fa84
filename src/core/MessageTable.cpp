/*
 * Turns error numbers and engine failures into the French sentences shown to the user. Message
 * numbers are made into full error numbers by customError, both when the table is filled and when
 * an error is raised, so the two sides meet on the same key. Failures of the database engine take
 * a separate path: they are recognised by their busy number or by the kind of write refusal, not
 * through the table. Nothing here displays anything; the functions return text or an error, and
 * one throws.
 */
#include "core/MessageTable.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp
{

// Builds the whole table afresh at each call, so ordinary lookups go through GetLibErreur, which
// keeps a single copy.
QMap<qint32, QString> ChargerTableErreurs()
{
    // Keyed by the bare message number, the one passed to messageError and raiseMessage. The
    // numbers have gaps, and one without a row simply has no text. A map holds one text per key,
    // so a new message needs a number not yet used here. Some texts are put together when the
    // table is built: 626 takes kLongueurLicence, which gives "(10 car., ...", and therefore
    // follows that constant if it changes.
    const QMap<int, QString> rows = {
        {583, QStringLiteral("Le champ Année doit être numérique !")},
        {613, QStringLiteral("Vous devez choisir un département présent dans la liste")},
        {614, QStringLiteral("Vous devez choisir un niveau de compétition")},
        {615, QStringLiteral("Vous devez choisir une méthode de composition des équipes")},
        {616, QStringLiteral("Vous devez choisir une unité d'allure")},
        {617, QStringLiteral("Le nombre de jour est incorrect")},
        {618, QStringLiteral("La date de début de compétition est incorrecte (format jj/mm/aaaa)")},
        {619, QStringLiteral("Vous devez choisir une épreuve officielle")},
        {620, QStringLiteral("Vous devez choisir un format de performance")},
        {621, QStringLiteral("La distance du tour est incorrecte (distance en mètres)")},
        {622, QStringLiteral("La distance du départ au 1er tour est incorrecte (distance en mètres)")},
        {623, QStringLiteral("Le code sexe est incorrect: M ou F")},
        {624, QStringLiteral("Vous devez choisir une ligue présente dans la liste")},
        {625, QStringLiteral("Le numéro de licence est déjà attribué")},
        {626, QStringLiteral("Format de licence non valide (") + QString::number(kLongueurLicence) +
                  QStringLiteral(" car., ' et \" interdit)")},
        {627, QStringLiteral("L'athlète est déjà présent dans la liste d'engagé(e)s")},
        {628, QStringLiteral("Date ou année de naissance non valide.") + kCrLf +
                  QStringLiteral("Les formats acceptés sont : jj/mm/aaaa - jj/mm/aa - jjmmaaaa - jjmmaa - aa - aaaa")},
        {629, QStringLiteral("Format de dossard non valide (format numérique)")},
        {630, QStringLiteral("Indice d'équipe non valide")},
        {631, QStringLiteral("La distance de la course est manquante ou incorrecte (distance en mètres >= 100m)")},
        {632, QStringLiteral("Le dossard est déjà attribué")},
        {634, QStringLiteral("Le type d'engagement n'est pas valide: E ou I (E par défaut)")},
        {635, QStringLiteral("L'athlète n'est pas autorisé à pratiquer (type de licence non autorisé sur la "
                             "compétition, date de validité de la licence dépassée).")},
        {636, QStringLiteral("Certains athlètes sélectionnés étaient déjà présents dans la liste d'engagé(e)s.")},
        {637, QStringLiteral("L'athlète participe déjà à cette course")},
        {638, QStringLiteral("Format horaire non valide (saisir 4 chiffres)")},
        {639, QStringLiteral("Code catégorie non autorisé.")},
        {640, QStringLiteral("Modifier la dernière catégorie créée avant d'en créer une nouvelle.")},
        {641, QStringLiteral("Le numéro d'ordre des catégories non officielles doit être > 100.")},
        {642, QStringLiteral("L'équipe est déjà présente dans la liste")},
        {643, QStringLiteral("Pas de course correspondante au numéro d'ordre de l'athlète dans l'équipe")},
        {644, QStringLiteral("Format de saison incorrect.")},
        {645, QStringLiteral("Format du n° de compétition Kelvast incorrect (6 car numériques)")},
        {646, QStringLiteral("Vous devez choisir un critère multi-poste")},
        {647, QStringLiteral("Code Nationalité absent ou incorrect.")},
        {648, QStringLiteral("Le code catégorie est requis.")},
        {649,
         QStringLiteral("Ce licencié possède une licence de type 'Non pratiquant' et par conséquent doit présenter un "
                        "certificat médical de non contre-indication de la pratique de l'athlétisme.")},
        {650, QStringLiteral("La catégorie de l'athlète n'est pas autorisée")},
        {651, QStringLiteral("L'association Catégorie - Sexe est déjà existante")},
        {652, QStringLiteral(
                  "Les paramètres des courses suivantes ne sont pas conformes pour le Challenge National des cross")},
        {653, QStringLiteral("catégorie non définie")},
        {654, QStringLiteral("sexe non défini")},
        {655, QStringLiteral("type de cross non défini")},
        {656, QStringLiteral("Le dossard est en dehors de la plage de saisie définie")},
        {657, QStringLiteral("La place est en dehors de la plage de saisie définie")},
        {658, QStringLiteral("Format de Changement de catégorie incorrect.")},
        {659, QStringLiteral("La durée de la course est manquante ou incorrecte")},
        {660, QStringLiteral("Le nom de la course est manquant.")},
        {693, QStringLiteral("L'enregistrement a échoué. Aucun athlète n'est sélectionné dans la liste.")},
        {714, QStringLiteral("La valeur saisie est trop longue")},
        {763, QStringLiteral("Suppression impossible: l'athlète possède des résultats")},
        {764, QStringLiteral("Les engagements liés à des résultats n'ont pas été supprimés.")},
        {813, QStringLiteral("Sélectionner une équipe avant d'engager un athlète.")},
        {814, QStringLiteral("Aucun engagement ne correspond à ce dossard.")},
        {815, QStringLiteral("Vous avez atteint le nombre maximum d'athlètes par équipe.")},
        {816, QStringLiteral("Vous avez atteint le nombre maximum de courses pour un Ekiden")},
        {863, QStringLiteral("Fichier d'importation vide !")},
        {864, QStringLiteral("Le fichier d'importation comporte plusieurs compétitions.") + kCrLf +
                  QStringLiteral("Il n'est pas possible d'importer simultanément plusieurs compétitions.")},
        {865, QStringLiteral("L'exportation n'a pas été effectuée !")},
        {893, QStringLiteral("Valeur incorrecte.")},
        {894, QStringLiteral("Abandon procédure")},
        {913, QStringLiteral("Aucun format d'étiquette défini.")},
        {1013, QStringLiteral("Format de performance non valide")},
        {1014, QStringLiteral(
                   "La plage de dossards est incorrect (; pour séparer les dossards et - pour préciser une plage)")},
        {1015, QStringLiteral("Attention le temps saisi est inférieur au temps précédent.")},
        {1016, QStringLiteral("Attention le temps saisi est inférieur au temps de la course précédente.")},
        {1017, QStringLiteral("La saisie du dossard est obligatoire")},
        {1018, QStringLiteral("Le dernier tour est déjà saisi pour ce dossard")},
        {1113, QStringLiteral("Aucune base de données définie")},
        {1114, QStringLiteral("Mise à jour de la base de données impossible.")},
        {1163, QStringLiteral("Calcul de la catégorie par l'année de naissance incorrect")},
        {1183, QStringLiteral("La valeur inférieure de la plage est en concurrence avec une autre plage")},
        {1184, QStringLiteral("La valeur supérieure de la plage est en concurrence avec une autre plage")},
        {1185,
         QStringLiteral("La valeur inférieure de la plage est supérieure ou égale à la valeur supérieure de la plage")},
        {1186, QStringLiteral("La plage définie inclut une autre plage")},
        {1187, QStringLiteral("La plage de dossard doit être définie sur des tranches complètes de 10.") + kCrLf +
                   QStringLiteral("Exemple : 21 -> 50")},
        {1188, QStringLiteral("Le n° de plage est déjà utilisé")},
        {1189, QStringLiteral("La plage ne peut pas être modifiée ou supprimée car il y a déjà des résultats qui "
                              "utilisent cette plage.") +
                   kCrLf + QStringLiteral("Clôturer la plage avant d'en utiliser une autre")},
        {1190, QStringLiteral("Plage introuvable")},
        // The program's own messages of the multi-station ranges and bibs.
        {1191, QStringLiteral("La plage est tenue par un autre poste :")},
        {1192, QStringLiteral("La plage est clôturée.")},
        {1193, QStringLiteral("La plage n'est pas tenue par ce poste.")},
        {1194, QStringLiteral("Le n° de plage ne peut pas être 0.")},
        {1195, QStringLiteral("Le dossard dépasse le plus grand numéro possible (2147483647).")},
        {1196, QStringLiteral("Le nom du poste de travail est inconnu : les plages de saisie ne peuvent pas être "
                              "utilisées.")},
        {1197, QStringLiteral("Ce poste ne tient plus la plage de saisie : la saisie est refusée.")},
        {1198, QStringLiteral("La plage n'est pas clôturée.")},
        {1199, QStringLiteral("Ce poste ne tient aucune plage de résultats de la course : ce résultat ne sera pas "
                              "classé. Saisissez-le dans une plage.")},
        {1201, QStringLiteral("Ce dossard est celui du relayeur d'un autre parcours : un athlète ne court qu'un "
                              "relais.")},
        // Under the refusal of a bib while what was typed after it waited.
        {1202, QStringLiteral("Ce qui a été saisi après ce dossard n'a pas été pris en compte.")},
        {1203, QStringLiteral("Si vous répondez Non, ce qui a été saisi après ce dossard ne sera pas pris en compte.")},
        // Under any other refusal (or box) that dropped the keys typed ahead of it.
        {1204, QStringLiteral("Ce qui a été saisi ensuite n'a pas été pris en compte.")},
        // Under the refusal of a bib typed in the chronometer: its press is kept.
        {1205, QStringLiteral("Le temps a été enregistré sans dossard : complétez son dossard dans la liste.")},
        {10613, QStringLiteral("Impossible de créer la clé dans la base de registre")},
        {10723, QStringLiteral("Le référentiel officiel est introuvable. La mise à jour est impossible.")},
        {10813, QStringLiteral("Aucun athlète sélectionné pour la mise à jour")},
    };
    // Second pass: the same texts under full error numbers, since that is what an Error carries.
    // Message 1192 is stored under customError(1192), so a lookup must convert its number the same
    // way to find the row.
    QMap<qint32, QString> table;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        table.insert(customError(it.key()), it.value());
    return table;
}

// Expects the full error number, not the bare message number. Callers in this file that start from
// a message number pass it through customError first.
QString GetLibErreur(qint32 number)
{
    // Built at the first lookup and never changed afterwards.
    static const QMap<qint32, QString> table = ChargerTableErreurs();
    // value() gives a default QString for an unknown number and adds no entry, which is why the
    // table can stay const. Callers rely on that empty text to choose their own fallback, so a row
    // with an empty text would count as no row at all.
    return table.value(number);
}

// The table has priority over the error's own words: an error raised elsewhere under a number of
// the table loses its description here, however precise it was. descriptionLisible does the
// reverse and never looks at the table.
QString Description(const Error &error)
{
    const QString text = GetLibErreur(error.number());
    return text.isEmpty() ? error.description() : text;
}

// Kept as a function of its own so that a caller who already knows the base was busy can say it
// without holding an Error; texteMoteur uses the same words.
QString texteBaseOccupeeRienEnregistre()
{
    return QStringLiteral("La base de données est occupée par un autre poste : rien n'a été enregistré. "
                          "Recommencez dans quelques instants.");
}

// Works from the error's number and kind, never from the engine's English wording, so a change in
// that wording does not break the translation.
QString texteMoteur(const Error &error)
{
    // Busy is told by its number and answered before the write refusals are looked at: it is a
    // passing state in which trying again makes sense, unlike the cases below.
    if (error.number() == kDatabaseBusyNumber)
        return texteBaseOccupeeRienEnregistre();
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a kind of refusal is added. Until it has a case, such a kind would leave the
    // switch and show the engine's own text.
    switch (writeRefusal(error)) {
    case WriteRefusal::ReadOnly:
        return QStringLiteral("La base de données est en lecture seule : rien n'a pu y être enregistré.");
    case WriteRefusal::Full:
        return QStringLiteral("Le disque de la base de données est plein : rien n'a pu y être enregistré.");
    case WriteRefusal::InputOutput:
        return QStringLiteral("Le disque de la base de données a refusé l'écriture (erreur d'entrée-sortie) : rien "
                              "n'a pu y être enregistré.");
    // Not a recognised refusal: leaves the switch for the untranslated text below.
    case WriteRefusal::None:
        break;
    }
    return error.databaseText();
}

// Rewords only what the engine said itself. A description written by the calling code is returned
// untouched, even when the failure came from the database.
QString descriptionLisible(const Error &error)
{
    // Equality of the two texts is the sign that no caller put its own words in. When texteMoteur
    // recognises nothing it returns databaseText(), equal here to the description, so the result
    // is then unchanged.
    return error.fromDatabase() && error.description() == error.databaseText() ? texteMoteur(error)
                                                                               : error.description();
}

// Both texts come from the table, so the constants in the header must keep matching rows 1202 and
// 1203; without its row, the function would return an empty text.
QString texteSaisieApresDossard(bool question)
{
    // True gives 1203, which spells out what answering No will drop; false gives 1202, which
    // states that it has been dropped.
    return GetLibErreur(customError(question ? kMessageSaisieApresDossardSiNon : kMessageSaisieApresDossard));
}

// Depends on row 1204 in the same way.
QString texteSaisieEnsuite()
{
    return GetLibErreur(customError(kMessageSaisieEnsuite));
}

// Makes the error without throwing it, for code that returns or stores a failure; raiseMessage is
// the throwing form.
Error messageError(int messageNumber, const QString &source)
{
    // From here on the full number is used: the error carries it, so a later Description(error)
    // finds the same row again.
    const qint32 number = customError(messageNumber);
    const QString text = GetLibErreur(number);
    // A number without a row still gives a usable error: its description is then the runtime's
    // standard one for that number instead of an empty string.
    return Error(number, text.isEmpty() ? rt::standardDescription(number) : text, source);
}

// Never returns, as its declaration promises with [[noreturn]]: code after a call is not reached,
// and the Error is thrown by value for a handler further up.
void raiseMessage(int messageNumber, const QString &source)
{
    throw messageError(messageNumber, source);
}

} // namespace qp
