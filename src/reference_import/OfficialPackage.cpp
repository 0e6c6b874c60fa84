/*
 * Takes reference files out of the official zip package and hands each one to the importer of its
 * kind. A kind number selects both the member's name and the import function; the member is copied
 * into a numbered sub-folder of a temporary folder, imported from there, then deleted.
 * UpdateReferentielsOfficiels runs a list of kinds and gathers a summary of those not fully
 * imported, while ImporterFichierReferentiel serves the upgrade and translates the outcome into
 * its terms. The league import can clear departementsAImporter, which makes a later department
 * import a no-op, so the order of kinds matters.
 */
#include "reference_import/OfficialPackage.h"

#include "core/ErrorHandler.h"
#include "core/HelpersZip.h"
#include "platform/Zip.h"
#include "reference_import/EventFile.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceTypeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qp::reference_import
{

namespace
{

struct Membre {
    QString nom;
    QString titre;
};

const QMap<int, Membre> &membres()
{
    // The keys must agree with the values of TypeReferentiel and upgrade::FichierReferentiel,
    // which are cast to and from int to reach this table. A kind without an entry yields an empty
    // name, which extraireMembre answers with an empty path.
    static const QMap<int, Membre> m = {
        {0, {QStringLiteral("Ref_EpreuveOff.txt"), QStringLiteral("Référentiel Epreuve")}},
        {1, {QStringLiteral("Ref_TableJeune.txt"), QStringLiteral("Référentiel Table Jeune")}},
        {2, {QStringLiteral("Ref_TypeLicence.txt"), QStringLiteral("Référentiel Type licence")}},
        {3,
         {QStringLiteral("Ref_TypeLicence_Autorisation.txt"), QStringLiteral("Référentiel Autorisation type licence")}},
        {4, {QStringLiteral("Ref_Niveau_2010.txt"), QStringLiteral("Référentiel Niveau")}},
        {5, {QStringLiteral("ligue.txt"), QStringLiteral("Référentiel Table Ligue")}},
        {6, {QStringLiteral("Departement.txt"), QStringLiteral("Référentiel Table Departement")}},
        {7, {QStringLiteral("Ref_Hongroise.zip"), QStringLiteral("Référentiel Table hongroise")}},
        {8, {QStringLiteral("Ref_Table_Ecombinees.txt"), QStringLiteral("Référentiel Table epreuves combinées")}},
    };
    return m;
}

// Removes an extracted copy and the folder made for it.
void supprimerCopie(const QString &path)
{
    if (path.isEmpty())
        return;
    QFile f(path);
    // A read-only file cannot be deleted on Windows, so write permission is added first.
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    f.remove();
    // rmdir removes an empty folder only: the sub-folder made for this copy goes, but a folder
    // that still holds something else stays.
    QDir().rmdir(QFileInfo(path).absolutePath());
}

QString bloc(int kind, const QString &texte)
{
    const QString titre = titreBloc(kind);
    // A line of 43 asterisks, the title if the kind has one, then the text; with an empty text the
    // block still shows its title, followed by an empty line.
    return QString(43, QLatin1Char('*')) + QStringLiteral("\r\n") +
           (titre.isEmpty() ? QString() : titre + QStringLiteral("\r\n")) + texte + QStringLiteral("\r\n");
}

} // namespace

QString nomMembre(int kind)
{
    return membres().value(kind).nom;
}

QString titreBloc(int kind)
{
    return membres().value(kind).titre;
}

const QList<int> &GetListeReferentielsOfficiels()
{
    // Types (2) come before their authorisations (3), which are checked against tTypeLicence, and
    // leagues (5) before departments (6), whose import depends on the flag the leagues may clear.
    static const QList<int> liste = {0, 4, 2, 3, 5, 6};
    return liste;
}

OfficialPackage::OfficialPackage(Database &working, Interaction &ui, QString packagePath, QString password,
                                 QString refOffLog, qint64 tailleMax)
    : m_db(working), m_ui(ui), m_packagePath(std::move(packagePath)), m_password(std::move(password)),
      m_refOffLog(std::move(refOffLog)), m_tailleMax(tailleMax)
{
}

// Destroying the package also removes the temporary folder with the copies left in it, so an
// extracted path must not be used after that.
OfficialPackage::~OfficialPackage() = default;

QString OfficialPackage::extraireMembre(const QString &membre, Interaction &ui)
{
    // The name is joined to the sub-folder below, so one with a separator is refused: the copy has
    // to lie directly in that folder for supprimerCopie to remove both.
    if (membre.isEmpty() || !zip::isSafeMemberName(membre) || membre.contains(QLatin1Char('/')) ||
        membre.contains(QLatin1Char('\\')))
        return {};
    // An archive that cannot be read and a member that is not there both end as an empty path; the
    // caller cannot tell them apart.
    const zip::Result present = zip::containsFile(m_packagePath, membre, m_password);
    if (!present.ok || !present.found)
        return {};
    // Created at the first extraction and shared by later ones. If creation fails the pointer is
    // reset, so the next call tries again.
    if (!m_dossier) {
        m_dossier = std::make_unique<QTemporaryDir>();
        if (!m_dossier->isValid()) {
            m_dossier.reset();
            return {};
        }
    }
    // One sub-folder per copy, so that two copies of one member never meet.
    const QString dossier = m_dossier->filePath(QString::number(++m_copies));
    if (!DecompresserFichier(ui, m_packagePath, membre, dossier, m_password, m_tailleMax)) {
        // A failed extraction may leave part of a file behind, so the whole sub-folder goes. Its
        // number is not used again.
        QDir(dossier).removeRecursively();
        return {};
    }
    const QString chemin = QDir(dossier).filePath(membre);
    return QFileInfo(chemin).isFile() ? chemin : QString();
}

QString OfficialPackage::ExtraireReferentielOfficiel(int kind)
{
    return extraireMembre(nomMembre(kind), m_ui);
}

std::optional<QString> OfficialPackage::ExtraireReferentielOfficiel(upgrade::FichierReferentiel fichier,
                                                                    Interaction &ui)
{
    // Same extraction as the other overload, but its messages go to the interaction given by the
    // caller, and failure is nullopt rather than an empty string.
    const QString chemin = extraireMembre(nomMembre(static_cast<int>(fichier)), ui);
    return chemin.isEmpty() ? std::nullopt : std::optional<QString>(chemin);
}

QString OfficialPackage::ExtraireParamApp()
{
    return extraireMembre(kFichierParamApp, m_ui);
}

ImportOutcome OfficialPackage::importer(int kind, const QString &path, const QString &partialText)
{
    return importer(m_ui, kind, path, partialText);
}

ImportOutcome OfficialPackage::importer(Interaction &ui, int kind, const QString &path, const QString &partialText)
{
    // Deletes the copy however the method ends, by any return or by an exception from an importer.
    // The method thus consumes its path: a caller must not pass a file it wants to keep, nor
    // import the same copy twice.
    struct Nettoyage {
        QString path;
        ~Nettoyage() { supprimerCopie(path); }
    } nettoyage{path};

    switch (static_cast<TypeReferentiel>(kind)) {
    case TypeReferentiel::Epreuves:
        return ImporterEpreuves(m_db, ui, path, m_refOffLog);
    case TypeReferentiel::TypesLicence:
        return ImporterTypesLicence(m_db, ui, path, partialText, m_refOffLog);
    case TypeReferentiel::AutorisationsTypeLicence:
        return ImporterAutorisationsTypeLicence(m_db, ui, path, partialText, m_refOffLog);
    case TypeReferentiel::Niveaux:
        return ImporterNiveaux(m_db, ui, path, partialText, m_refOffLog);
    case TypeReferentiel::Ligues: {
        const ReferentielLigneResult r = ImporterLigues(m_db, ui, path, m_refOffLog);
        // This only clears the flag and never raises it, so a later league import that does want
        // the departments does not undo an earlier one that did not.
        if (!r.departementsAImporter)
            departementsAImporter = false;
        return r.outcome;
    }
    case TypeReferentiel::Departements:
        // Skipping counts as a full import, so UpdateReferentielsOfficiels adds no block for it;
        // the extracted copy is still deleted.
        if (!departementsAImporter)
            return {ImportResult::AllImported, {}};
        return ImporterDepartements(m_db, ui, path, m_refOffLog);
    default:
        return {};
    }
}

upgrade::ResultatImportReferentiel OfficialPackage::ImporterFichierReferentiel(upgrade::FichierReferentiel fichier,
                                                                               const QString &path, Interaction &ui)
{
    using upgrade::IssueImportReferentiel;
    // An Error thrown by the import is not caught here and reaches the upgrade, unlike in
    // UpdateReferentielsOfficiels.
    const ImportOutcome outcome = importer(ui, static_cast<int>(fichier), path, QString());
    upgrade::ResultatImportReferentiel r;
    switch (outcome.result) {
    case ImportResult::AllImported:
        r.issue = IssueImportReferentiel::Complet;
        break;
    case ImportResult::PartlyImported:
        r.issue = IssueImportReferentiel::LignesRejetees;
        break;
    case ImportResult::NothingImported:
        r.issue = IssueImportReferentiel::Refuse;
        // Refused by the import itself, without a question: its box is
        // told again, with the member's name, once the upgrade is undone.
        if (!outcome.refus.isEmpty()) {
            // Replaces the plain Refuse set above when the import gave a reason of its own. The
            // log file is mentioned only if there is log text to read in it.
            r.issue = IssueImportReferentiel::FichierRefuse;
            r.message = QStringLiteral("Le fichier %1 du référentiel officiel n'a pas été importé :\r\n%2")
                            .arg(nomMembre(static_cast<int>(fichier)), outcome.refus.trimmed());
            if (!outcome.logText.isEmpty())
                r.message += QStringLiteral("\r\nLes lignes refusées sont décrites dans le fichier ") +
                             QDir::toNativeSeparators(m_refOffLog) + QStringLiteral(".");
        }
        break;
    }
    r.journal = outcome.logText;
    return r;
}

MiseAJourReferentiels UpdateReferentielsOfficiels(OfficialPackage &package, const QList<int> &kinds)
{
    MiseAJourReferentiels resultat;
    for (int kind : kinds) {
        // A missing member ends the update; the references before it stay imported.
        const QString chemin = package.ExtraireReferentielOfficiel(kind);
        // Thrown outside the try block below, so it leaves the loop and the summary gathered so
        // far is lost with it.
        if (chemin.isEmpty())
            throw messageError(10723, QStringLiteral("UpdateReferentielsOfficiels"));
        // The leagues and departments give no log text, nor does an import
        // that failed: their block holds its title only.
        QString texte;
        // Starts as a failure so that an import that throws keeps this value: it gets a block with
        // its title only, and the loop goes on to the next kind.
        ImportResult fin = ImportResult::NothingImported;
        try {
            const ImportOutcome outcome = package.importer(kind, chemin, QString());
            fin = outcome.result;
            if (kind != static_cast<int>(TypeReferentiel::Ligues) &&
                kind != static_cast<int>(TypeReferentiel::Departements))
                texte = outcome.logText;
        } catch (const Error &) {
        }
        if (fin != ImportResult::AllImported)
            resultat.summary += bloc(kind, texte);
    }
    // One block is enough to make the whole update partial, even when each kind failed. If only
    // kind 4 of 0 and 4 falls short, the summary holds the single block titled "Référentiel
    // Niveau".
    if (!resultat.summary.isEmpty())
        resultat.result = ImportResult::PartlyImported;
    return resultat;
}

} // namespace qp::reference_import
