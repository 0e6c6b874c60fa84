#pragma once

namespace qp::workspace
{

class Workspace;

// The commands of the teams page: "AddEquipe" ("Nouvelle équipe") and
// "DeleteEquipe" ("Supprimer", asked first, with a warning when the teams
// have athletes).
void ajouterCommandesEquipes(Workspace &ws);

} // namespace qp::workspace
