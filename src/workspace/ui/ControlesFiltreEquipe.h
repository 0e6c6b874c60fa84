#pragma once

class QCheckBox;
class QComboBox;

namespace qp
{
class Interaction;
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
};

// Adds the fields, each with its label, to the filter's frame.
ControlesFiltreEquipe ajouterControlesFiltreEquipe(reference::ui::FlowLayout &criteres, Interaction &ui);

// The ranking's criteria as the fields show them.
void lireControlesFiltreEquipe(const ControlesFiltreEquipe &champs, rules::CriteresFiltreEquipe &criteres);

} // namespace qp::workspace
