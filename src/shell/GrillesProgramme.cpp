/*
 * Gathers the column tables of the program's grids in one list, and looks up in it who owns a
 * given table. Each entry pairs a label shown to the user with the C++ type of the grid's column
 * enum, and that type is the search key. The list is built anew at each call and nothing is kept
 * between calls.
 */
#include "shell/GrillesProgramme.h"

#include "model/athletes/AthletesGrid.h"
#include "model/ekiden/PageEngagementsEkiden.h"
#include "model/ekiden/PageResultatsEkiden.h"
#include "model/events/EntriesGrid.h"
#include "model/races/GestionPodium.h"
#include "model/races/GrilleQualif.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResDetDuree.h"
#include "model/teams/Equipes.h"
#include "model/teams/PageResultatsEquipe.h"
#include "printing/FiltresResultat.h"
#include "printing/FormatsEtiquette.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "workspace/ui/FenetreGestionRecord.h"

#include <typeinfo>

namespace qp::shell
{

QList<GrilleProgramme> grillesProgramme()
{
    // The second argument only carries the type: Col is deduced from it and its value is not read.
    // The call to columnTable is unqualified, so the compiler finds the overload in the namespace
    // of each enum.
    const auto grille = []<typename Col>(const char *proprietaire, Col) {
        const grid::ColumnArray<Col> table = columnTable(Col{});
        return GrilleProgramme{QString::fromUtf8(proprietaire), std::type_index(typeid(Col)),
                               QList<grid::Column>(table.begin(), table.end())};
    };
    return {
        grille("Engagements (liste)", events::EntryListCol{}),
        grille("Engagements (fiche)", events::EntryFormCol{}),
        grille("Athlètes", athletes::AthleteCol{}),
        grille("Equipes", teams::EquipeCol{}),
        grille("Résultats d'une course ou d'un relais Ekiden", results::ColRes{}),
        grille("Détail des tours", results::ColTour{}),
        grille("Résultats par équipe", teams::ResEqCol{}),
        grille("Engagements Ekiden", ekiden::EngEkCol{}),
        grille("Composition équipe Ekiden", ekiden::RelaisCol{}),
        grille("Résultats par équipe Ekiden", ekiden::ResEkCol{}),
        grille("Critères de qualification d'une course", races::QualifCol{}),
        grille("Podiums", races::PodiumCol{}),
        grille("Candidats aux records", workspace::ColCandidat{}),
        grille("Qualifiables", qualification::QualifCol{}),
        grille("Filtres de résultats", printing::ColFiltre{}),
        grille("Formats d'étiquettes", printing::ColFormat{}),
    };
}

QString proprietaireGrille(std::type_index colonnes)
{
    // The type tells apart enums that share a short name, such as races::QualifCol and
    // qualification::QualifCol. The first match wins.
    for (const GrilleProgramme &g : grillesProgramme())
        if (g.colonnes == colonnes)
            return g.proprietaire;
    return {};
}

} // namespace qp::shell
