#pragma once

#include "database/upgrade/ReferencePackage.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <functional>

namespace qp::upgrade
{

// What the upgrade needs beyond the database it changes; the caller injects
// the services of the layers above.
struct UpgradeServices {
    // The program's working database: the reference loads that steps start
    // (official package, female first names) always write there. nullptr: the
    // database being upgraded is the working database.
    Database *working = nullptr;
    // The official reference package; nullptr: no package (steps that need it
    // fail with "Le référentiel officiel est introuvable...").
    ReferencePackage *package = nullptr;
    // Recomputes the clubs' print labels of the working database (throws
    // qp::Error); empty: the built-in computation.
    std::function<void(Database &working)> majLibelleClubMaitre;
    // Fills tPrenomF of the working database (asks first); empty: ImporterPrenomF.
    std::function<void(Database &working, bool blnMaj)> importerPrenomF;
    // Applies the main menus for a menu level (2 usable database, 0 none).
    std::function<void(int niveauMenu)> gestionMenuPrincipal;
    // Told the version of each step as it starts ("2.2", "3.2", "3.3", ...).
    std::function<void(const QString &etape)> etapeLancee;
};

// What one run of the steps works with.
struct UpgradeContext {
    Database &db;      // the database being upgraded
    Database &working; // the program's working database (may be db)
    Interaction &ui;
    ReferencePackage &package;
    const UpgradeServices &services;
    bool interactif = true;
};

} // namespace qp::upgrade
