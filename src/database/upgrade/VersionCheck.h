#pragma once

#include "database/upgrade/UpgradeContext.h"
#include "database/upgrade/VersionText.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>

namespace qp::upgrade
{

// Outcomes of the version checks (full error numbers; -1 means equal).
inline constexpr qint32 kVersionBddPlusRecente = customError(10513); // newer: warned, or the user went on
inline constexpr qint32 kVersionBddMiseAJour = customError(10514);   // older: the user agreed to the upgrade
inline constexpr qint32 kVersionBddRefus = customError(10515);       // the user refused

// Menu levels of the main window.
inline constexpr int kNiveauMenuAucuneBase = 0;
inline constexpr int kNiveauMenuUtilisable = 2;

// The structure version property; a database without it gets "1.1" (written)
// and reads so. "" when it cannot be read.
QString GetVersionStructure(Database &db);
// Creates (or replaces) the structure version property.
void CreerVersionStructure(Database &db, const QString &valeur);
// 2 when the stored version is older than `version` ("" = the program's),
// 1 when newer, 0 when equal. Throws qp::Error for a malformed version.
int ComparerVersionStructure(Database &db, const QString &version = {});

// Checks a working database against the program, with its warning or its
// question: -1 equal, kVersionBddPlusRecente (warned), kVersionBddMiseAJour
// (OK to the upgrade), kVersionBddRefus (Cancel), or the number of another
// error after a warning box with its description.
qint32 VerifierVersionBdd(Database &db, Interaction &ui);

// Checks a competition exchange file before it is imported: -1 equal (no
// question), else asks; No gives kVersionBddRefus, Yes kVersionBddMiseAJour
// (older file) or kVersionBddPlusRecente (newer file). An error gives its
// number without a message.
qint32 ControlerVersionFichierImport(Database &fichier, Interaction &ui);

// Start-up and load check of the working database: runs the check, the
// upgrade when the user accepts it, then sets the menu level (2 when the
// result is -1, else 0) into `niveauMenu` and through
// services.gestionMenuPrincipal. Returns -1 when the database is usable; any
// other value means it is not (the start-up stops).
qint32 ControlerVersionBdd(Database &db, Interaction &ui, const UpgradeServices &services, int &niveauMenu);

// Silent upgrade of a copy of a competition exchange file (the 3.11 question
// is still asked); on failure the error is reported through the central
// handler and its number returned. -1 on success.
qint32 PatcherBdd(Database &copie, Interaction &ui, const UpgradeServices &services);

} // namespace qp::upgrade
