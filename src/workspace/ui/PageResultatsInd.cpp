#include "workspace/ui/PageResultatsInd.h"

#include "core/ErrorHandler.h"
#include "core/Layout.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/DataControls.h"
#include "model/races/cCourse.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/PickList.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/PanneauTours.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{
constexpr grid::Grille kGrilleResultats = grid::Grille::Resultats;
} // namespace

PageResultatsInd::PageResultatsInd(Workspace &workspace, QWidget *parent)
    : PageResultatsIndBase(workspace.ui(), parent), m_ws(workspace)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    new GridBinding(donnees, grille(), kGrilleResultats);
    marquerSuppression(bouton(results::BoutonRes::Supprimer), QStringLiteral("DeleteResultat"));
    connect(&donnees, &competition::DataControls::bound, this, [this](grid::Grille g) {
        if (g == kGrilleResultats)
            lier();
    });
    // This workstation's result range: switched on, results are typed in
    // it; switched off, typing is forbidden here.
    auto *barre = new QHBoxLayout;
    m_plage = new QToolButton(this);
    m_plage->setObjectName(QStringLiteral("ChkPlageSaisie(6)"));
    m_plage->setCheckable(true);
    m_libellePlage = new QLabel(this);
    m_libellePlage->setObjectName(QStringLiteral("lblPlageSaisie(6)"));
    barre->addWidget(m_plage);
    barre->addWidget(m_libellePlage);
    barre->addStretch();
    // The laps of the current result under the buttons.
    m_tours = new PanneauTours(m_ws, this);
    // The lap being typed is written (or refused, told) before another
    // result is chosen: a click on another result never drops it.
    grille().setDependentRowLeaver([this] { return m_ws.state().donnees().leaveRow(grid::Grille::DetailTours); });
    if (auto *colonne = qobject_cast<QVBoxLayout *>(layout())) {
        colonne->addLayout(barre);
        colonne->addWidget(m_tours, 1);
    }
    connect(m_plage, &QToolButton::clicked, this, [this](bool active) {
        results::cResultat *r = m_ws.resultat();
        if (!r)
            return;
        grille().leaveRow();
        r->Parent().UsePlageSaisie(active);
        // The rows and the buttons follow the range now in force.
        r->Affiche();
    });

    // The typing-help list of the results columns (F3, the cell's button, the
    // name search): an athlete picked by name fills the row, a team its name
    // and index before the team fill-in; other picks go into the cell.
    typingHelpList(m_ws, grille(), this);
    grille().setPickHandler([this](grid::ui::GridView &view, const reference::PickItem &item) {
        if (choisirChallenge(m_ws, view, item, m_choixEquipe)) {
            m_valeurSaisie = false;
            return true;
        }
        if (!m_modele || view.currentRow() < 0 || !item.itemData)
            return false;
        if (view.currentField() == QLatin1String("nomequipe")) {
            const auto [nom, indice] = equipeChoisie(item);
            reference::PickItem choisi = item;
            choisi.text = nom;
            {
                // The fill-in waits for the index.
                const QScopedValueRollback choix(m_choixEquipe, true);
                if (!view.pickIntoCell(choisi))
                    return true;
            }
            m_modele->setValue(view.currentRow(), m_modele->column(results::ColRes::indiceequipe),
                               indice.isEmpty() ? QVariant() : QVariant(indice));
            m_valeurSaisie = false;
            m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
                       {.grille = kGrilleResultats, .champ = QStringLiteral("nomequipe")});
            return true;
        }
        if (view.currentField() != QLatin1String("nom"))
            return false;
        m_ws.raise(Evenement::SaiseDonneeAffecteValeurListe, {.grille = kGrilleResultats, .valeur = *item.itemData});
        return true;
    });
    // A licence or a name typed on a row: the data entry fills the athlete in.
    connect(&grille(), &grid::ui::GridView::editEnded, this, [this](const QModelIndex &index) {
        if (m_choixEquipe)
            return;
        if (std::exchange(m_valeurSaisie, false) && m_modele)
            m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
                       {.grille = kGrilleResultats, .champ = m_modele->columnDef(index.column()).field});
    });
    lier();
}

void PageResultatsInd::lier()
{
    results::cResultat *r = m_ws.resultat();
    results::PageResultatsInd *s = r ? r->saisie() : nullptr;
    // Only the rows the data control holds: another race's are gone.
    if (s && &s->grille() != m_ws.state().donnees().model(kGrilleResultats))
        s = nullptr;
    setSaisie(s);
    // A race shown again starts with an empty barcode box.
    lecteur().clear();
    grid::GridModel *m = s ? &s->grille() : nullptr;
    if (m != m_modele) {
        if (m_modele)
            disconnect(m_modele, nullptr, this, nullptr);
        m_modele = m;
        m_valeurSaisie = false;
        if (m) {
            connect(m, &grid::GridModel::valueWritten, this, [this] { m_valeurSaisie = true; });
            // The race's node counts the rows as they come and go.
            connect(m, &QAbstractItemModel::modelReset, this, &PageResultatsInd::compterLignes);
            connect(m, &QAbstractItemModel::rowsInserted, this, &PageResultatsInd::compterLignes);
            connect(m, &QAbstractItemModel::rowsRemoved, this, &PageResultatsInd::compterLignes);
        }
    }
    if (s != m_saisieLiee) {
        if (m_saisieLiee)
            disconnect(m_saisieLiee, &results::PageResultatsInd::plagePerdue, this, nullptr);
        m_saisieLiee = s;
        // A range lost: the switch and its label no longer show it in force
        // (the rows stay those of the range, whose input is refused, until
        // the page is shown again).
        if (s)
            connect(s, &results::PageResultatsInd::plagePerdue, this, [this] {
                if (results::cResultat *r = m_ws.resultat())
                    r->Parent().relirePlageSaisie();
                afficherPlage();
            });
    }
    afficherPlage();
    if (m_tours)
        m_tours->lier();
    disposer();
}

void PageResultatsInd::disposer()
{
    auto *colonne = qobject_cast<QVBoxLayout *>(layout());
    if (!colonne || !m_tours)
        return;
    // A race run over a fixed duration: its results grid keeps its height and
    // the laps' panel takes the rest; any other race's grid takes the page.
    const bool duree = !m_tours->isHidden();
    if (duree) {
        grille().setFixedHeight(layout::enPixels({0, layout::kHauteurResultatsDuree}).height());
    } else {
        grille().setMinimumHeight(0);
        grille().setMaximumHeight(QWIDGETSIZE_MAX);
    }
    colonne->setStretchFactor(&grille(), duree ? 0 : 1);
    colonne->setStretchFactor(m_tours, 1);
}

void PageResultatsInd::compterLignes()
{
    if (results::cResultat *r = m_saisie ? m_ws.resultat() : nullptr)
        m_ws.raise(Evenement::ResultatIndCountChanged, *r, -1);
}

void PageResultatsInd::hcModifie(qint64)
{
    // The workspace renumbers and keeps the grid on its row.
    if (m_ws.state().modifWhenHc)
        m_ws.state().modifWhenHc(kGrilleResultats);
}

void PageResultatsInd::effacerEquipe(int row, const QString &champ)
{
    grid::GridModel &m = saisie()->grille();
    if (m.value(row, results::ColRes::noengagement).isNull() || (m.hasPending() && m.pendingRow() != row))
        return;
    try {
        if (champ == QLatin1String("indiceequipe")) {
            m.setValue(row, m.column(results::ColRes::indiceequipe), QVariant());
            m_ws.saisieDonnee().AffecteEquipeLigne(kGrilleResultats);
        } else {
            // An emptied name: the entry has no team (the team stays).
            m.setValue(row, m.column(results::ColRes::nomequipe), QVariant());
            m.setValue(row, m.column(results::ColRes::indiceequipe), QVariant());
            m_ws.saisieDonnee().AffecteInfoEquipeEngage(kGrilleResultats);
        }
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
}

bool PageResultatsInd::lecteurActif() const
{
    return m_ws.state().lecteurCbActivate != 0;
}

void PageResultatsInd::afficherPlage()
{
    const results::cResultat *r = m_saisie ? m_ws.resultat() : nullptr;
    const events::EtatPlageSaisie etat = r ? r->Parent().etatPlageSaisie() : events::EtatPlageSaisie{};
    m_plage->setVisible(etat.visible);
    m_libellePlage->setVisible(etat.visible);
    m_plage->setChecked(etat.active);
    m_plage->setIcon(style()->standardIcon(etat.active ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    m_libellePlage->setText(etat.libelle);
}

void PageResultatsInd::rafraichir()
{
    if (m_saisie)
        m_saisie->rafraichir();
    actualiser();
    montrer(m_saisie && m_saisie->grille().rowCount() > 0 ? std::optional<int>(0) : std::nullopt);
}

void PageResultatsInd::clic(results::BoutonRes b)
{
    using results::BoutonRes;
    Commandes &commandes = m_ws.commandes();
    switch (b) {
    case BoutonRes::Nouveau:
        if (grille().leaveRow())
            m_ws.raise(Evenement::AddResultatInd, {.grille = kGrilleResultats});
        break;
    case BoutonRes::Imprimer:
        commandes.run(QStringLiteral("ImprimeResultatInd"));
        break;
    case BoutonRes::Supprimer:
        commandes.run(QStringLiteral("DeleteResultat"));
        break;
    case BoutonRes::ImprimerDetail:
        commandes.run(QStringLiteral("ImprimeDetailResultat"));
        break;
    case BoutonRes::CalculPlace:
        // The row being typed is written first, not lost by the numbering.
        if (!m_saisie || !grille().leaveRow())
            break;
        // The race's podiums go with the places they followed.
        montrer(m_saisie->CalculPlace(grille().currentRow()), grille().currentColumn());
        break;
    case BoutonRes::CalculQualif: {
        // The row being typed is written first, qualified with the others,
        // not lost when the rows are read again.
        if (!m_saisie || !grille().leaveRow())
            break;
        const Answer a =
            m_ws.ui().message(QStringLiteral("Voulez-vous auparavant recalculer les qualifications par équipe ?"),
                              Buttons::YesNo, Icon::Question, DefaultButton::First);
        commandes.run(QStringLiteral("CalculQualifCourse"), {a == Answer::Yes});
        rafraichir();
        break;
    }
    case BoutonRes::Filtre:
        commandes.run(QStringLiteral("AfficheFiltreResultat"));
        // The filters kept there are counted on the button.
        actualiser();
        break;
    case BoutonRes::CalculNiveau:
        commandes.run(QStringLiteral("CalculNiveauCourse"));
        rafraichir();
        break;
    }
}

} // namespace qp::workspace
