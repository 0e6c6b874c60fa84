#pragma once

#include <QVariant>

#include <optional>

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qp
{
class Database;
class Interaction;
} // namespace qp
namespace qp::competition
{
class cCompetition;
}
namespace qp::reference
{
struct OptionsListeCategorie;
}
namespace qp::reference::ui
{
class FlowLayout;
}
namespace qp::rules
{
struct CriteresFiltreEquipe;
}

namespace qp::workspace
{

// The fields of a team ranking's filter that every team results page shows.
struct ControlesFiltreEquipe {
    QComboBox *sexe = nullptr;
    QComboBox *typeParticipant = nullptr;
    QComboBox *commentaire = nullptr;
    QCheckBox *toutesEquipes = nullptr; // "classer toutes les équipes"
    QTreeWidget *categories = nullptr;  // the teams' categories ranked together
};

// Adds the fields, each with its label, to the filter's frame.
ControlesFiltreEquipe ajouterControlesFiltreEquipe(reference::ui::FlowLayout &criteres, Interaction &ui);

// The ranking's criteria as the fields show them (the categories apart).
void lireControlesFiltreEquipe(const ControlesFiltreEquipe &champs, rules::CriteresFiltreEquipe &criteres);

// The categories a team ranking of the competition `c` lists (its Vx and Mx
// settings; neither without a competition).
reference::OptionsListeCategorie optionsCategoriesFiltre(const competition::cCompetition *c);
// The category list filled, ticked as the stored list `liste` says, the
// others greyed while the all-categories item is ticked. Fills without
// announcing a change.
void afficherCategoriesFiltre(const ControlesFiltreEquipe &champs, Database &db,
                              const reference::OptionsListeCategorie &options, const QVariant &liste);
// The ticked categories as the criteria keep them; nothing while the list is
// not the one the options give (not filled yet).
std::optional<QVariant> lireCategoriesFiltre(const ControlesFiltreEquipe &champs, Database &db,
                                             const reference::OptionsListeCategorie &options);
// The user ticked or unticked `item`: the all-categories item ticks and
// greys the others. False when the tick does not stand (a greyed item keeps
// its tick), nothing having changed.
bool categorieFiltreCochee(const ControlesFiltreEquipe &champs, QTreeWidgetItem *item);
// "Sélectionner tout" / "Désélectionner tout" of the category list.
void cocherCategoriesFiltre(const ControlesFiltreEquipe &champs, bool selection);

} // namespace qp::workspace
