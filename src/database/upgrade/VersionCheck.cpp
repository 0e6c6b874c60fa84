/*
 * Reads and writes the stored structure version and turns its comparison with the program's
 * version into a decision: go on, upgrade or stop. At start-up ControlerVersionBdd lets
 * VerifierVersionBdd compare and ask, runs the upgrade only when it was accepted, and sets the
 * menu level from the outcome. ControlerVersionFichierImport makes the same comparison for an
 * exchange file but leaves the upgrade to its caller, while PatcherBdd upgrades without comparing
 * first. A check can write to the database, since GetVersionStructure stores a first version where
 * there is none.
 */
#include "database/upgrade/VersionCheck.h"

#include "core/ErrorHandler.h"
#include "core/Session.h"
#include "database/Properties.h"
#include "database/upgrade/UpgradeDriver.h"

namespace qp::upgrade
{

QString GetVersionStructure(Database &db)
{
    try {
        if (const std::optional<QString> v = schema::structureVersion(db))
            return *v;
        CreerVersionStructure(db, kVersionInitiale);
        return schema::structureVersion(db).value_or(QString());
    } catch (const Error &) {
        // An empty text has no point, so version::comparer throws on it: callers that compare get
        // an error, not a wrong result.
        return {};
    }
}

void CreerVersionStructure(Database &db, const QString &valeur)
{
    schema::setStructureVersion(db, valeur);
}

version::Comparaison ComparerVersionStructure(Database &db, const QString &version)
{
    const QString stockee = GetVersionStructure(db);
    return version::comparer(stockee, version.isEmpty() ? kVersionProgramme : version);
}

std::optional<IssueVersion> VerifierVersionBdd(Database &db, Interaction &ui)
{
    try {
        const QString stockee = GetVersionStructure(db);
        // An unreadable version arrives here as an empty text and throws, which leads to the
        // warning box and the empty result below.
        switch (version::comparer(stockee, kVersionProgramme)) {
        case version::Comparaison::Egale:
            return IssueVersion::Egale;
        case version::Comparaison::PlusRecente:
            ui.message(QStringLiteral("La version de votre base de données est plus récente que celle de QUOREL.\r"
                                      "Certains problèmes peuvent survenir lors de l'utilisation."),
                       Buttons::Ok, Icon::Exclamation);
            return IssueVersion::PlusRecente;
        case version::Comparaison::PlusAncienne:
            break;
        }
        const QString texte =
            QStringLiteral("Votre base de données (V") + stockee + QStringLiteral(") n'est pas au format attendu .\r") +
            QStringLiteral("QUOREL doit mettre votre base de données à jour pour continuer (V") + kVersionProgramme +
            QStringLiteral(").\r") + QStringLiteral("Cliquer sur Ok pour effectuer la mise à jour.\r") +
            QStringLiteral("Cliquer sur Annuler pour ne pas effectuer la mise à jour.");
        const Answer a = ui.message(MessageBox{texte, Buttons::OkCancel, Icon::Question, DefaultButton::First,
                                               QStringLiteral("Version de la base de données")});
        // Any answer but Ok counts as a refusal.
        return a == Answer::Ok ? IssueVersion::MiseAJour : IssueVersion::Refus;
    } catch (const Error &e) {
        ui.message(e.description(), Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
}

IssueVersion ControlerVersionFichierImport(Database &fichier, Interaction &ui)
{
    const QString stockee = GetVersionStructure(fichier);
    const version::Comparaison c = version::comparer(stockee, kVersionProgramme);
    if (c == version::Comparaison::Egale)
        return IssueVersion::Egale;
    // Equal versions have already returned, so not newer means older; this one flag picks both
    // halves of the question and the outcome.
    const bool recente = c == version::Comparaison::PlusRecente;
    const QString texte = (recente ? QStringLiteral("Le fichier d'importation a une version postérieure ")
                                   : QStringLiteral("Le fichier d'importation a une version antérieure ")) +
                          QStringLiteral("(V") + stockee + QStringLiteral(")") +
                          QStringLiteral(" à celle de la base de travail ") + QStringLiteral("(V") + kVersionProgramme +
                          QStringLiteral(")") + QStringLiteral("\r\n") +
                          (recente ? QStringLiteral("L'importation peut échouer.")
                                   : QStringLiteral("La structure de votre fichier d'importation va être modifiée.")) +
                          QStringLiteral("\r\nVoulez-vous continuer ?");
    if (ui.message(texte, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return IssueVersion::Refus;
    return recente ? IssueVersion::PlusRecente : IssueVersion::MiseAJour;
}

bool ControlerVersionBdd(Session &session, Interaction &ui, const UpgradeServices &services)
{
    bool utilisable = false;
    // A failed check has already shown its own box, so here it simply counts as a refusal.
    switch (VerifierVersionBdd(session.database, ui).value_or(IssueVersion::Refus)) {
    case IssueVersion::Egale:
    case IssueVersion::PlusRecente:
        utilisable = true;
        break;
    case IssueVersion::MiseAJour:
        // The driver returns an error or nothing, so an empty result means success. In interactive
        // mode it has already reported a failure.
        utilisable = !MiseAJourStructureBdd(session.database, ui, services, true);
        break;
    case IssueVersion::Refus:
        break;
    }
    // Set on a refusal or a failure too, so the menu then falls back to kNiveauMenuAucuneBase; the
    // hook below is given the new value.
    session.niveauMenu = utilisable ? kNiveauMenuUtilisable : kNiveauMenuAucuneBase;
    if (services.gestionMenuPrincipal)
        services.gestionMenuPrincipal(session.niveauMenu);
    return utilisable;
}

std::optional<Error> PatcherBdd(Database &copie, Interaction &ui, const UpgradeServices &services)
{
    std::optional<Error> echec = MiseAJourStructureBdd(copie, ui, services, false);
    // A silent run hands its failure back without reporting it, so it is reported here, once.
    if (echec)
        TraiteErreur(ui, *echec);
    return echec;
}

} // namespace qp::upgrade
