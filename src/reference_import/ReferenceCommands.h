#pragma once

// The commands of the "Mise à jour" menu that bring reference files in: each
// confirms, shows its status text, runs its import against the working
// database, reports the outcome and keeps the date of the imported data.
// Failures are reported here; nothing is thrown to the caller.

#include "reference_import/ImportRun.h"
#include "reference_import/OfficialPackage.h"

#include <QString>
#include <memory>

namespace qp
{
struct AppContext;
struct Session;
class ProgramSettings;
class Interaction;
} // namespace qp

namespace qp::reference_import
{

// What the reference commands work with: the working database and the
// program's folder, the settings (dates of the data, folders, password,
// real-time mode) and the port.
struct ReferenceContext {
    Session &session;
    ProgramSettings &settings;
    Interaction &ui;

    static ReferenceContext of(AppContext &ctx);
};

// Import kinds of the reference files (the import dispatcher's numbers): a
// byte, so that the list of the kinds is every value of it that names one.
enum class TypeImportation : quint8 {
    Licencies = 1,
    Clubs = 2,
    Niveaux = 12,
    EpreuvesOfficielles = 13,
    Records = 16,
    Deo = 17,
    Nationalites = 18,
    TypesLicence = 20,
    AutorisationsTypeLicence = 21,
};

// The open dialog of the imports: title "Importation", text files (and zips
// for the licensees), in the folder of the last import (or ImportExport in
// the base folder); the chosen file's folder is kept for the next one.
// "" when the user cancelled.
QString choisirFichierImport(ReferenceContext ctx, bool avecZip);

// Runs a reference import of the menu: chooses the file (kinds with a file),
// then the front-end. `option`: update the licensees (kind 1), add to the
// records (kind 16). After the licence types the competitions' admitted
// types follow the obsolete ones.
void importerReference(ReferenceContext ctx, TypeImportation kind, bool option = false);

// The front-ends, each with its chosen file where it has one.
void DemandeImportLicencies(ReferenceContext ctx, const QString &path, bool miseAJour);
void DemandeImportClubs(ReferenceContext ctx, const QString &path);
void UpdateNiveau(ReferenceContext ctx, const QString &path);
void UpdateEpreuveOff(ReferenceContext ctx, const QString &path);
void DemandeImportRecords(ReferenceContext ctx, const QString &path, bool ajout);
void DemandeImportDEO(ReferenceContext ctx, const QString &path);
void DemandeImportNationalites(ReferenceContext ctx, const QString &path);
void DemandeImportTypesLicence(ReferenceContext ctx);
void DemandeImportAutorisationsTypeLicence(ReferenceContext ctx);

// How the update of the official references ended: NothingImported when the
// user declined or a failure stopped it (`erreur` then holds the number of
// the failure that was reported).
struct FinMajReferentiels {
    ImportResult resultat = ImportResult::NothingImported;
    std::optional<qint32> erreur;
};

// "Référentiels des fichiers fédéraux...": the whole official package, then
// its parameter file.
FinMajReferentiels DemandeMajReferentielsOfficiels(ReferenceContext ctx);

// The package's parameter file: parameter 1 is the real-time mode
// (Mode_Temps_Reel). AllImported when read or absent, NothingImported when
// empty; throws Error for a line that cannot be read (nothing is written).
ImportResult ImporterParamApp(ReferenceContext ctx, OfficialPackage &package);

// The official package of the program's folder with the setting's password,
// its member imports logged to ErrImportRefOff.log.
std::unique_ptr<OfficialPackage> paquetOfficiel(Session &session, const ProgramSettings &settings, Interaction &ui);

} // namespace qp::reference_import
