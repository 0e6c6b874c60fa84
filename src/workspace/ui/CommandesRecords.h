#pragma once

class QWidget;

namespace qp::workspace
{

class Workspace;

// The record commands of the workspace: detection and review of the records
// of the competition or of the selected race ("Détecter...", "Consulter..."),
// and "Ajouter un record..." on the individual results grid. The one record
// candidates window is made on the first command, under `parent`.
void ajouterCommandesRecords(Workspace &workspace, QWidget *parent);

} // namespace qp::workspace
