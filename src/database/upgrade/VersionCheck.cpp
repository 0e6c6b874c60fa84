#include "database/upgrade/VersionCheck.h"

#include "core/ErrorHandler.h"
#include "database/Properties.h"
#include "database/upgrade/UpgradeDriver.h"

namespace qp::upgrade
{

namespace
{
// A database that never carried a structure version is of the first structure.
const QString kVersionInitiale = QStringLiteral("1.1");
} // namespace

QString GetVersionStructure(Database &db)
{
    try {
        if (const std::optional<QString> v = schema::structureVersion(db))
            return *v;
        CreerVersionStructure(db, kVersionInitiale);
        return schema::structureVersion(db).value_or(QString());
    } catch (const Error &) {
        return {};
    }
}

void CreerVersionStructure(Database &db, const QString &valeur)
{
    schema::setStructureVersion(db, valeur);
}

int ComparerVersionStructure(Database &db, const QString &version)
{
    const QString stockee = GetVersionStructure(db);
    return version::comparer(stockee, version.isEmpty() ? kVersionProgramme : version);
}

qint32 VerifierVersionBdd(Database &db, Interaction &ui)
{
    try {
        const QString stockee = GetVersionStructure(db);
        switch (version::comparer(stockee, kVersionProgramme)) {
        case version::kEgale:
            return -1;
        case version::kPlusRecente:
            ui.message(QStringLiteral("La version de votre base de données est plus récente que celle de QUOREL.\r"
                                      "Certains problèmes peuvent survenir lors de l'utilisation."),
                       Buttons::Ok, Icon::Exclamation);
            return kVersionBddPlusRecente;
        default: {
            const QString texte = QStringLiteral("Votre base de données (V") + stockee +
                                  QStringLiteral(") n'est pas au format attendu .\r") +
                                  QStringLiteral("QUOREL doit mettre votre base de données à jour pour continuer (V") +
                                  kVersionProgramme + QStringLiteral(").\r") +
                                  QStringLiteral("Cliquer sur Ok pour effectuer la mise à jour.\r") +
                                  QStringLiteral("Cliquer sur Annuler pour ne pas effectuer la mise à jour.");
            const Answer a = ui.message(MessageBox{texte, Buttons::OkCancel, Icon::Question, DefaultButton::First,
                                                   QStringLiteral("Version de la base de données")});
            return a == Answer::Ok ? kVersionBddMiseAJour : kVersionBddRefus;
        }
        }
    } catch (const Error &e) {
        ui.message(e.description(), Buttons::Ok, Icon::Exclamation);
        return e.number();
    }
}

qint32 ControlerVersionFichierImport(Database &fichier, Interaction &ui)
{
    try {
        const QString stockee = GetVersionStructure(fichier);
        const int c = version::comparer(stockee, kVersionProgramme);
        if (c == version::kEgale)
            return -1;
        const bool recente = c == version::kPlusRecente;
        const QString texte =
            (recente ? QStringLiteral("Le fichier d'importation a une version postérieure ")
                     : QStringLiteral("Le fichier d'importation a une version antérieure ")) +
            QStringLiteral("(V") + stockee + QStringLiteral(")") + QStringLiteral(" à celle de la base de travail ") +
            QStringLiteral("(V") + kVersionProgramme + QStringLiteral(")") + QStringLiteral("\r\n") +
            (recente ? QStringLiteral("L'importation peut échouer.")
                     : QStringLiteral("La structure de votre fichier d'importation va être modifiée.")) +
            QStringLiteral("\r\nVoulez-vous continuer ?");
        if (ui.message(texte, Buttons::YesNo, Icon::Question) != Answer::Yes)
            return kVersionBddRefus;
        return recente ? kVersionBddPlusRecente : kVersionBddMiseAJour;
    } catch (const Error &e) {
        return e.number();
    }
}

qint32 ControlerVersionBdd(Database &db, Interaction &ui, const UpgradeServices &services, int &niveauMenu)
{
    const qint32 verification = VerifierVersionBdd(db, ui);
    qint32 resultat = 0;
    if (verification == -1 || verification == kVersionBddPlusRecente)
        resultat = -1;
    else if (verification == kVersionBddMiseAJour)
        resultat = MiseAJourStructureBdd(db, ui, services, true);
    niveauMenu = resultat == -1 ? kNiveauMenuUtilisable : kNiveauMenuAucuneBase;
    if (services.gestionMenuPrincipal)
        services.gestionMenuPrincipal(niveauMenu);
    return resultat;
}

qint32 PatcherBdd(Database &copie, Interaction &ui, const UpgradeServices &services)
{
    Error echec(0, QString());
    const qint32 r = MiseAJourStructureBdd(copie, ui, services, false, &echec);
    if (r == -1)
        return -1;
    if (echec.number() != r)
        echec = Error(r, QString(), QStringLiteral("PatcherBdd"));
    TraiteErreur(ui, echec);
    return r;
}

} // namespace qp::upgrade
