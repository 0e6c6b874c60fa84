#pragma once

// The workspace's file import and export commands: entries of the selected
// competition or event, results of the selected race, exports of entries,
// qualified athletes and results, each through the exchange text.

#include <QString>

#include <functional>

namespace qp::workspace
{

class Workspace;

// What the commands read of the session and the settings when they run.
struct DossiersEchange {
    QString importExport;       // the default folder of text files (base/ImportExport)
    QString fichierLog;         // ErrImport.log in the program's folder
    bool modeTempsReel = false; // the workstation's real-time setting
};

// Adds the commands to the workspace's list; the popup menus start them.
// The folders are asked for when a command runs (they follow the session).
void ajouterCommandesEchange(Workspace &ws, std::function<DossiersEchange()> dossiers);

} // namespace qp::workspace
