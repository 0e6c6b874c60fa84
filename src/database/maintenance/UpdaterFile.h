#pragma once

#include "database/maintenance/ProgramVersion.h"

#include <QString>

namespace qp
{
class ProgramSettings;
struct Session;
} // namespace qp

namespace qp::maintenance
{

struct InfoMiseAJour {
    QString fichier; // path of the INI file
    QString appName; // product name
    QString url;     // address of the current-version file
    ProgramVersion version;
};

// Writes the keys AppName, VersionId and Url of the section [Update] into the
// INI file (created when missing; other sections and keys are kept).
// False when the file cannot be read or written (nothing shown).
bool EcrireFichierMiseAJour(const InfoMiseAJour &info);

// Server of the current-version file, a setting of the workstation. The
// default names no real host: an installation sets its own server.
inline constexpr const char *kReglageServeur = "ServeurMiseAJour";
inline constexpr const char *kServeurParDefaut = "https://quorel-pedral.invalid";

// "Update.ini" in the program's folder, rewritten at every start.
bool InitFichierMiseAJour(const ProgramSettings &settings, const Session &session);

} // namespace qp::maintenance
