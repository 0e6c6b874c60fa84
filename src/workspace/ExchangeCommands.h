#pragma once

// The workspace's file import and export commands: entries of the selected
// competition or event, results of the selected race, exports of entries,
// qualified athletes and results, each through the exchange text.

#include "exchange/TextExport.h"

#include <QString>

#include <functional>
#include <optional>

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

// The window of a custom export, given the fields and whether the rows can
// be sorted (individual competitions): the user's choice, or nothing when
// cancelled.
using ChoisirColonnes =
    std::function<std::optional<exchange::ColonnesPersonnalisees>(const OrderedMap<QString> &champs, bool individuel)>;

// The custom exports of the selected competition or event
// ("ExporterPersoCompet", "ExporterPersoEp").
void ajouterCommandesExportPersonnalise(Workspace &ws, std::function<DossiersEchange()> dossiers,
                                        ChoisirColonnes choisir);

} // namespace qp::workspace
