/*
 * Builds the page where the teams of the open competition are edited in a grid, and routes its
 * buttons, club-number box and name picks to the workspace. The constructor wires everything once;
 * after that the page reacts to signals. A newly bound grid model passes through modelBound, whose
 * connections keep the count label current through showCount. Picking a team by name and entering
 * a club number both change the current team through c->equipe() and then raise
 * EquipeCountChanged. The competition is asked for again at each use, because there may be none.
 */
#include "workspace/ui/TeamsPage.h"

#include "core/ErrorHandler.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/cCompetition.h"
#include "model/teams/Equipes.h"
#include "model/teams/cEquipe.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/GridBinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{
constexpr grid::Grille kGrilleEquipes = grid::Grille::Equipes;
} // namespace

TeamsPage::TeamsPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageLayout(*this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(3)"));
    layout->addWidget(m_caption);

    // The bar in its order on screen: new team, club number, delete, print.
    auto *bar = new reference::ui::FlowLayout;
    // The numbers follow the object names, not the screen: 1 prints and 2 deletes, yet the bar
    // below receives button 2 before button 1. action() switches on the same numbers.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdActionEquipe(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { action(i); });
        m_buttons << b;
    }
    m_buttons[0]->setText(QStringLiteral("Nouvelle équipe"));
    m_buttons[1]->setText(QStringLiteral("Imprimer ..."));
    m_buttons[2]->setText(QStringLiteral("Supprimer"));
    marquerSuppression(*m_buttons[2], QStringLiteral("DeleteEquipe"));
    m_noClub = new QLineEdit(this);
    m_noClub->setObjectName(QStringLiteral("txtNoClub"));
    m_noClub->setMaxLength(6);
    // Wide enough for seven digits in the current font plus 12 pixels, so the six characters
    // allowed fit without scrolling.
    m_noClub->setFixedWidth(m_noClub->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    connect(m_noClub, &QLineEdit::returnPressed, this, &TeamsPage::clubEntered);
    bar->addWidget(m_buttons[0]);
    bar->addPair(new QLabel(QStringLiteral("n° de club"), this), m_noClub);
    bar->addWidget(m_buttons[2]);
    bar->addWidget(m_buttons[1]);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblNbEnreg(3)"));
    bar->addWidget(m_count);
    layout->addLayout(bar);

    m_grid = new grid::ui::GridView(m_ws.ui(), this);
    m_grid->setObjectName(QStringLiteral("dbgDonnee(3)"));
    layout->addWidget(m_grid, 1);
    // The grid knows its place before the typing-help list serves it.
    new GridBinding(s.donnees(), *m_grid, kGrilleEquipes);
    typingHelpList(m_ws, *m_grid, this);
    // A team picked by name: the row takes that team's name, index, league,
    // department, club and challenge class (written when the row is left).
    m_grid->setPickHandler([this](grid::ui::GridView &view, const reference::PickItem &item) {
        competition::cCompetition *c = m_ws.competition();
        // Only a pick in the team-name column that carries its data, with a competition at hand,
        // is handled here; other picks return false with nothing changed.
        if (view.currentField() != QLatin1String("nomequipe") || !item.itemData || !c)
            return false;
        view.cancelEdit();
        const auto [nom, indice] = equipeChoisie(item);
        try {
            c->equipe().AffecteEquipe(nom, indice);
        } catch (const Error &e) {
            // A failed assignment is reported but does not end the handler: the grid gets the
            // focus back, the event is still raised and the pick counts as handled.
            TraiteErreur(m_ws.ui(), e);
        }
        view.setFocus();
        m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
        return true;
    });
    connect(&s.donnees(), &competition::DataControls::bound, this, [this](grid::Grille g) {
        if (g == kGrilleEquipes)
            modelBound();
    });
    // A header click becomes the teams' own sort, kept for the next showing.
    connect(m_grid, &grid::ui::GridView::sorted, this, [this](const grid::Sort &sort) {
        if (competition::cCompetition *c = m_ws.competition())
            c->equipe().setTri(sort);
    });
    connect(&s.pages(), &competition::Pages::captionChanged, this, [this](competition::Page p) {
        if (p == competition::Page::Teams)
            m_caption->setText(m_ws.state().pages().caption(p));
    });
    // Catches a model bound before the connection above existed. With no model yet the call
    // returns at once.
    modelBound();
}

QPushButton *TeamsPage::button(int index) const
{
    // value() gives a null pointer for an index outside the list.
    return m_buttons.value(index);
}

void TeamsPage::modelBound()
{
    grid::GridModel *m = m_ws.state().donnees().model(kGrilleEquipes);
    // Binding the same model again keeps its connections; making them twice would run showCount
    // twice for each change.
    if (m == m_model)
        return;
    // m_model is a QPointer, so a model destroyed in the meantime reads as null and needs no
    // disconnecting.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = m;
    if (m) {
        connect(m, &grid::GridModel::modelReset, this, &TeamsPage::showCount);
        connect(m, &grid::GridModel::rowsInserted, this, &TeamsPage::showCount);
        connect(m, &grid::GridModel::rowsRemoved, this, &TeamsPage::showCount);
    }
    showCount();
}

void TeamsPage::showCount()
{
    // The teams of the grid, the new row not yet written left out.
    qint32 n = 0;
    if (m_model) {
        n = m_model->rowCount();
        // With five rows of which one is new and pending, the label counts four. A pending edit of
        // an existing row takes nothing off.
        if (m_model->hasPending() && m_model->isNewRow(m_model->pendingRow()))
            --n;
    }
    m_count->setText(teams::LibelleNbEquipe(n));
}

void TeamsPage::action(int index)
{
    switch (index) {
    case 0:
        m_ws.commandes().run(QStringLiteral("AddEquipe"));
        // The team is filled in from its club number.
        m_noClub->setFocus();
        break;
    case 1:
        m_ws.commandes().run(QStringLiteral("ImprimeEquipeInd"));
        break;
    case 2:
        m_ws.commandes().run(QStringLiteral("DeleteEquipe"));
        break;
    default:
        break;
    }
}

void TeamsPage::clubEntered()
{
    competition::cCompetition *c = m_ws.competition();
    if (!c)
        return;
    try {
        // When no club was assigned, the typed number and the focus stay where they are, so the
        // user can correct it; an error does the same after its message.
        if (!c->equipe().AffecteClub(m_noClub->text()))
            return;
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
        return;
    }
    m_noClub->clear();
    m_grid->setFocus();
    m_ws.raise(Evenement::EquipeCountChanged, c->equipe(), -1);
}

} // namespace qp::workspace
