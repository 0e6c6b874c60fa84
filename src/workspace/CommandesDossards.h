#pragma once

#include "rules/AffectationDossards.h"

#include <functional>

namespace qp::workspace
{

class Workspace;

// The bib commands of the workspace: automatic assignment and removal on the
// current event or the whole competition (each after its question), and the
// duplicate-bib tests. `dialogue` shows "Affectation des dossards" and
// answers the options of the run.
void ajouterCommandesDossards(Workspace &workspace, std::function<rules::OptionsAffectation()> dialogue);

} // namespace qp::workspace
