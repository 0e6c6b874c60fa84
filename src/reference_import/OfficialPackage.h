#pragma once

// The official reference package "Ref_Officiel_Quorel_PD.zip" in the
// program's folder: a password-protected zip of reference files looked up
// by their bare names. Members are extracted into a private temporary
// folder, bounded in size, imported, and their copies always removed.

#include "database/upgrade/ReferencePackage.h"
#include "reference_import/ImportRun.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qp::reference_import
{

// Kinds of package members (TypeReferentiel).
enum class TypeReferentiel : int {
    Epreuves = 0,
    TableJeune = 1,
    TypesLicence = 2,
    AutorisationsTypeLicence = 3,
    Niveaux = 4,
    Ligues = 5,
    Departements = 6,
    TableHongroise = 7,
    EpreuvesCombinees = 8,
};

inline const QString kFichierReferentiel = QStringLiteral("Ref_Officiel_Quorel_PD.zip");
inline const QString kFichierParamApp = QStringLiteral("ParamAppQuorel.txt");

// Largest member accepted from the package.
inline constexpr qint64 kTailleMaxMembre = qint64(64) << 20;

// The member's file name of a kind, "" for a kind without member.
QString nomMembre(int kind);
// The title of a kind's block in the update's summary, "" when none.
QString titreBloc(int kind);
// The references that the package update imports, in their order: events,
// levels, licence types, their authorisations, leagues, departments.
const QList<int> &GetListeReferentielsOfficiels();

class OfficialPackage final : public upgrade::ReferencePackage
{
public:
    // `packagePath`: the zip; `refOffLog`: the log of every member import;
    // `tailleMax`: the largest member taken out.
    OfficialPackage(Database &working, Interaction &ui, QString packagePath, QString password, QString refOffLog,
                    qint64 tailleMax = kTailleMaxMembre);
    ~OfficialPackage() override;

    // Extracts a member into the private folder; its path, or "" when the
    // package, the member or the password is missing or wrong. A member the
    // package holds but does not give (too large, damaged, no room) is
    // reported first through the zip helper, on the package's port or the
    // one given.
    QString ExtraireReferentielOfficiel(int kind);
    std::optional<QString> ExtraireReferentielOfficiel(upgrade::FichierReferentiel fichier, Interaction &ui) override;
    QString ExtraireParamApp();
    QString extraireMembre(const QString &membre, Interaction &ui);

    // Imports an extracted copy with the importer of its kind and deletes
    // the copy, whatever happens. Kinds without importer give
    // NothingImported. Throws Error.
    ImportOutcome importer(int kind, const QString &path, const QString &partialText);

    // The upgrade's form of `importer`, through the upgrade's port: a
    // refused or empty file is Refuse; a failure is thrown for the upgrade
    // to report.
    upgrade::ResultatImportReferentiel ImporterFichierReferentiel(upgrade::FichierReferentiel fichier,
                                                                  const QString &path, Interaction &ui) override;

    // Cleared when the user refuses to replace the leagues: the departments
    // are then passed over (their import counts as done).
    bool departementsAImporter = true;

    QString packagePath() const { return m_packagePath; }
    Interaction &ui() { return m_ui; }

private:
    ImportOutcome importer(Interaction &ui, int kind, const QString &path, const QString &partialText);
    Database &m_db;
    Interaction &m_ui;
    QString m_packagePath;
    QString m_password;
    QString m_refOffLog;
    std::unique_ptr<QTemporaryDir> m_dossier;
    int m_copies = 0;
    qint64 m_tailleMax;
};

// The whole package update: each member of the list is extracted and
// imported in turn (a missing one throws the "référentiel officiel
// introuvable" error, 10723, the references before it staying imported); a
// reference that does not end with AllImported adds its block (asterisks,
// title, the import's log) to the summary, and the others still follow.
struct MiseAJourReferentiels {
    ImportResult result = ImportResult::AllImported; // PartlyImported when the summary is not empty
    QString summary;
};
MiseAJourReferentiels UpdateReferentielsOfficiels(OfficialPackage &package, const QList<int> &kinds);

} // namespace qp::reference_import
