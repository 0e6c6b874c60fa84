#include "workspace/ui/ControlesFiltreEquipe.h"

#include "reference/ui/FlowLayout.h"
#include "rules/ReglesEquipe.h"
#include "workspace/ui/LongueurCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace qp::workspace
{

ControlesFiltreEquipe ajouterControlesFiltreEquipe(reference::ui::FlowLayout &criteres, Interaction &ui)
{
    ControlesFiltreEquipe c;
    c.sexe = new QComboBox;
    c.sexe->setObjectName(QStringLiteral("cboSexe(14)"));
    c.sexe->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    c.typeParticipant = new QComboBox;
    c.typeParticipant->setObjectName(QStringLiteral("cboTypeParticipant(14)"));
    c.typeParticipant->setEditable(true);
    limiterLongueur(*c.typeParticipant, ui, 5);
    c.commentaire = new QComboBox;
    c.commentaire->setObjectName(QStringLiteral("cboCommentaire"));
    c.commentaire->setEditable(true);
    c.toutesEquipes = new QCheckBox(QStringLiteral("classer toutes les équipes"));
    c.toutesEquipes->setObjectName(QStringLiteral("chkFiltreEqClassement"));
    criteres.addPair(new QLabel(QStringLiteral("sexe")), c.sexe);
    criteres.addPair(new QLabel(QStringLiteral("challenge")), c.typeParticipant);
    criteres.addPair(new QLabel(QStringLiteral("info. libre engagement")), c.commentaire);
    criteres.addWidget(c.toutesEquipes);
    return c;
}

void lireControlesFiltreEquipe(const ControlesFiltreEquipe &champs, rules::CriteresFiltreEquipe &criteres)
{
    criteres.sexe = champs.sexe->currentText();
    criteres.typeParticipant = champs.typeParticipant->currentText();
    criteres.commentaire = champs.commentaire->currentText();
    criteres.equipeTouteClasse = champs.toutesEquipes->isChecked();
}

} // namespace qp::workspace
