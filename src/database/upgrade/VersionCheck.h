#pragma once

#include "database/upgrade/UpgradeContext.h"
#include "database/upgrade/VersionText.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>
#include <optional>

namespace qp
{
struct Session;
} // namespace qp

namespace qp::upgrade
{

// Outcome of a version check.
enum class IssueVersion {
    Egale,       // same structure as the program's
    PlusRecente, // newer: warned, or the user went on
    MiseAJour,   // older: the user agreed to the upgrade
    Refus,       // the user refused
};

// A database that never carried a structure version is of the first structure.
inline const QString kVersionInitiale = QStringLiteral("1.1");

// Menu levels of the main window.
inline constexpr int kNiveauMenuAucuneBase = 0;
inline constexpr int kNiveauMenuUtilisable = 2;

// The structure version property; a database without it gets "1.1" (written)
// and reads so. "" when it cannot be read.
QString GetVersionStructure(Database &db);
// Creates (or replaces) the structure version property.
void CreerVersionStructure(Database &db, const QString &valeur);
// How the stored version compares with `version` ("" = the program's).
// Throws qp::Error for a malformed version.
version::Comparaison ComparerVersionStructure(Database &db, const QString &version = {});

// Checks a working database against the program, with its warning or its
// question. Nothing after another error, shown in a warning box with its
// description.
std::optional<IssueVersion> VerifierVersionBdd(Database &db, Interaction &ui);

// Checks a competition exchange file before it is imported: equal without a
// question, else asks; No gives Refus, Yes MiseAJour (older file) or
// PlusRecente (newer file). A version that cannot be read throws qp::Error
// (nothing shown).
IssueVersion ControlerVersionFichierImport(Database &fichier, Interaction &ui);

// Start-up and load check of the session's working database: runs the
// check, the upgrade when the user accepts it, then sets the session's menu
// level (usable or none) and applies it through services.gestionMenuPrincipal.
// True when the database is usable; otherwise the start-up stops.
bool ControlerVersionBdd(Session &session, Interaction &ui, const UpgradeServices &services);

// Silent upgrade of a copy of a competition exchange file (the 3.11 question
// is still asked); a failure is reported through the central handler and
// given back, for the caller to end with.
std::optional<Error> PatcherBdd(Database &copie, Interaction &ui, const UpgradeServices &services);

} // namespace qp::upgrade
