#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// The order in which a run numbers the entries of an event ("Tri" of the
// dialog): the two sort boxes and, when both are ticked, the priority.
enum class TriAffectation {
    NomPrenom,                // neither box
    CategorieNomPrenom,       // "trier sur la catégorie"
    EquipeNomPrenom,          // "trier sur équipe + n° + nom"
    CategorieEquipeNomPrenom, // both, "trier en priorité sur catégorie"
    EquipeCategorieNomPrenom, // both, "trier en priorité sur équipe"
};
// The dialog's three ticks.
struct CasesTri {
    bool categorie = false;      // "trier sur la catégorie"
    bool equipe = false;         // "trier sur équipe + n° + nom"
    bool prioriteEquipe = false; // "trier en priorité sur équipe" (else on the category)
};
TriAffectation triAffectation(CasesTri cases);

// The options of a run, as the dialog "Affectation des dossards" returns them.
struct OptionsAffectation {
    bool affectation = false; // "Affecter les dossards" closed the dialog
    qint64 dossFirst = 1;     // "n° du 1er dossard"
    QString dossPlage;        // "plage d'exclusion de dossard", as typed
    bool exclureEq = false;   // "exclure les équipes (non I)"
    bool exclureInd = false;  // "exclure les individuels"
    TriAffectation tri = TriAffectation::NomPrenom;
    QString filtre; // "filtrer sur le sexe": "", "M" or "F"

    bool operator==(const OptionsAffectation &) const = default;
};

// Which entries a run numbers: the entries of one event, or, when
// `noCompetition` is not 0, of every individual event of that competition,
// event after event in the order of their numbers.
struct DemandeAffectation {
    qint32 noEpreuve = 0;
    qint32 noCompetition = 0;
    // The competition's "unicité des dossards sur la compétition": a number
    // that an entry of the competition outside the run holds is skipped.
    bool dossardUnique = false;
};

struct ResultatAffectation {
    int nbDossards = 0;            // entries numbered
    std::optional<qint32> dernier; // the last bib given
};

// One automatic bib assignment (AffectDossard without its dialog): in one
// write transaction, the selected entries lose their bibs, then get numbers
// from the first bib upwards, in the run's order, skipping the excluded
// numbers and, with `dossardUnique`, the bibs of the other entries of the
// competition. Entries that sort alike are numbered in the order they were
// entered. Nothing is written unless the whole run succeeds: a database
// failure, or a run that would go past the highest possible bib (1195),
// throws qp::Error after the rollback. `progression` receives the entries
// done and the total after each bib.
ResultatAffectation AffecterDossards(Database &db, const DemandeAffectation &demande, const OptionsAffectation &options,
                                     const std::function<void(int fait, int total)> &progression = {});

} // namespace qp::rules
