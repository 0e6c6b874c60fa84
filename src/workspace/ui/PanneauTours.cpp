#include "workspace/ui/PanneauTours.h"

#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/DataControls.h"
#include "model/competition/WorkspaceState.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/GridBinding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::workspace
{

using results::BoutonTour;
using results::ColTour;

namespace
{
constexpr grid::Grille kGrilleTours = grid::Grille::DetailTours;
} // namespace

PanneauTours::PanneauTours(Workspace &workspace, QWidget *parent) : QGroupBox(parent), m_ws(workspace)
{
    setObjectName(QStringLiteral("fraSousPropriete(17)"));
    setTitle(QStringLiteral("Détail des résultats pour le dossard :"));
    auto *layout = new QVBoxLayout(this);
    m_grille = new grid::ui::GridView(workspace.ui(), this);
    m_grille->setObjectName(QStringLiteral("dbgDonnee(17)"));
    competition::DataControls &donnees = m_ws.state().donnees();
    new GridBinding(donnees, *m_grille, kGrilleTours);
    // Down on the last lap asks for the next one, unless the result has its
    // final lap, whatever row the grid's sort shows last (Ctrl+Down the
    // same: it is no shortcut of the workspace). A passage still being typed
    // is written first: refused, it stays to be mended.
    m_grille->setKeyHandler([this](grid::ui::GridView &view, QKeyEvent &e) {
        results::cResDetDuree *d = detail();
        if (!d || e.key() != Qt::Key_Down || view.isHelpShown())
            return false;
        const int row = view.currentRow();
        if (row < 0 || !d->grille().isLastFilledRow(row, QStringLiteral("noresultatdetail")))
            return false;
        for (int r = 0; r < d->grille().rowCount(); ++r)
            if (d->grille().value(r, ColTour::typetour).toInt() == 2)
                return false;
        if (!view.leaveRow())
            return true;
        m_ws.raise(Evenement::AddResDetail, {.grille = kGrilleTours, .fin = false});
        return true;
    });
    layout->addWidget(m_grille, 1);
    auto *boutons = new reference::ui::FlowLayout;
    const QStringList captions{QStringLiteral("Nouveau tour"), QStringLiteral("Dernier tour"),
                               QStringLiteral("Supprimer"), QStringLiteral("Imprimer..."),
                               QStringLiteral("Maj allure")};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdActionResDetail(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { clic(static_cast<BoutonTour>(i)); });
        // A click on a button that writes leaves the cell being typed (of
        // either grid) as it is: the button sends it first, and a refusal
        // told there keeps the user in it, the button doing nothing.
        if (i != static_cast<int>(BoutonTour::Imprimer))
            b->setProperty(grid::ui::kLaisseLaCellule, true);
        boutons->addWidget(b);
        m_boutons[static_cast<std::size_t>(i)] = b;
    }
    // The lap deleted takes what was typed on it along.
    marquerSuppression(bouton(BoutonTour::Supprimer), kGrilleTours);
    layout->addLayout(boutons);

    connect(&donnees, &competition::DataControls::currentRowChanged, this, [this](grid::Grille g, int) {
        if (g == grid::Grille::Resultats && !m_ws.state().notAffichDonne)
            afficher();
        else if (g == kGrilleTours)
            actualiser();
    });
    // The results read again on the row they were on (its athlete filled
    // in): the row may now hold another result or bib, which the frame
    // follows as it follows a move to another row.
    connect(&donnees, &competition::DataControls::moveRequested, this, [this](grid::Grille g, int, int) {
        if (g == grid::Grille::Resultats)
            suivreLigne();
    });
    lier();
}

results::cResDetDuree *PanneauTours::detail() const
{
    results::cResultat *r = m_ws.resultat();
    results::cResDetDuree *d = r ? r->cResDetail() : nullptr;
    // Only the laps of the results the page shows.
    return d == m_lie ? d : nullptr;
}

void PanneauTours::lier()
{
    results::cResultat *r = m_ws.resultat();
    results::cResDetDuree *d = r ? r->cResDetail() : nullptr;
    if (d && m_ws.state().donnees().model(grid::Grille::Resultats) != &r->saisie()->grille())
        d = nullptr;
    if (d != m_lie) {
        if (m_lie)
            disconnect(m_lie, nullptr, this, nullptr);
        // Another race's results page lives on while the frame follows
        // this one: its link goes, or each return to that race would add one.
        disconnect(m_lienDossard);
        m_lie = d;
        if (d) {
            // A bib typed on the current row (a new row's first): once it is
            // taken, the frame names it and its laps are that result's.
            m_lienDossard = connect(r->saisie(), &results::PageResultatsInd::dossardSaisi, this, [this] {
                QMetaObject::invokeMethod(this, &PanneauTours::suivreLigne, Qt::QueuedConnection);
            });
            connect(d, &results::cResDetDuree::perfGlobaleEcrite, this, [this](qint64 noResultat) {
                results::cResultat *res = m_ws.resultat();
                results::PageResultatsInd *s = res ? res->saisie() : nullptr;
                if (!s)
                    return;
                // The result's row shows its new distance; after a run over
                // the whole race every row is read again.
                const bool avant = std::exchange(m_ws.state().notAffichDonne, true);
                if (noResultat == 0 || !s->grille().refreshRow(noResultat)) {
                    const int row = s->rafraichir(m_lie ? m_lie->NoResultat() : std::nullopt);
                    if (row >= 0)
                        m_ws.state().donnees().moveTo(grid::Grille::Resultats, row);
                }
                m_ws.state().notAffichDonne = avant;
            });
        }
    }
    setVisible(d != nullptr);
    if (d)
        afficher();
}

void PanneauTours::suivreLigne()
{
    results::cResultat *r = m_ws.resultat();
    results::PageResultatsInd *s = r ? r->saisie() : nullptr;
    const int row = m_ws.state().donnees().currentRow(grid::Grille::Resultats);
    if (!detail() || !s || m_ws.state().notAffichDonne || row < 0 || row >= s->grille().rowCount() ||
        s->grille().isNewRow(row))
        return;
    const QVariant no = s->grille().value(row, results::ColRes::noresultat);
    const std::optional<qint64> noResultat = no.isNull() ? std::nullopt : std::optional<qint64>(no.toLongLong());
    if (noResultat != m_resultatAffiche || s->grille().value(row, results::ColRes::dossard) != m_dossardAffiche)
        afficher();
}

void PanneauTours::afficher()
{
    results::cResDetDuree *d = detail();
    if (!d)
        return;
    results::cResultat *r = m_ws.resultat();
    results::PageResultatsInd *s = r ? r->saisie() : nullptr;
    const int row = m_ws.state().donnees().currentRow(grid::Grille::Resultats);
    std::optional<qint64> noResultat;
    QVariant dossard;
    if (s && row >= 0 && row < s->grille().rowCount() && !s->grille().isNewRow(row)) {
        const QVariant no = s->grille().value(row, results::ColRes::noresultat);
        if (!no.isNull())
            noResultat = no.toLongLong();
        dossard = s->grille().value(row, results::ColRes::dossard);
    }
    schema::FieldValues lu;
    if (noResultat)
        lu = s->grille().recordOf(row, QStringLiteral("tResultat"));
    try {
        if (m_grille->gridModel() && m_grille->gridModel()->hasPending())
            m_grille->gridModel()->commitRow();
        const std::optional<int> lap = d->Affiche(noResultat, dossard, lu);
        m_resultatAffiche = noResultat;
        m_dossardAffiche = dossard;
        setTitle(d->caption());
        montrer(lap);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    actualiser();
}

void PanneauTours::actualiser()
{
    results::cResDetDuree *d = detail();
    setEnabled(d && d->actif());
    for (int i = 0; i < 5; ++i)
        m_boutons[static_cast<std::size_t>(i)]->setEnabled(
            d && d->boutonActif(static_cast<BoutonTour>(i), m_grille->currentRow()));
}

void PanneauTours::montrer(std::optional<int> row)
{
    if (row)
        m_ws.state().donnees().moveTo(kGrilleTours, *row, QStringLiteral("performance"));
    actualiser();
}

void PanneauTours::clic(BoutonTour b)
{
    results::cResDetDuree *d = detail();
    if (!d)
        return;
    // Every row being typed is written first, the results grid's too: a
    // refused cell keeps the user, its focus, and the button does nothing.
    // The current lap being deleted goes with what was typed on it.
    const bool lapSupprime =
        b == BoutonTour::Supprimer && m_grille->typedRow() >= 0 && m_grille->typedRow() == m_grille->currentRow();
    if (b == BoutonTour::Imprimer ? !m_grille->leaveRow()
                                  : !m_ws.state().donnees().leaveAllRows(lapSupprime ? QList<grid::Grille>{kGrilleTours}
                                                                                     : QList<grid::Grille>{}))
        return;
    try {
        switch (b) {
        case BoutonTour::NouveauTour:
            m_ws.raise(Evenement::AddResDetail, {.grille = kGrilleTours, .fin = false});
            break;
        case BoutonTour::DernierTour:
            montrer(d->AddLastTour());
            break;
        case BoutonTour::Supprimer:
            if (lapSupprime)
                m_grille->dropRowChanges();
            montrer(d->Delete(m_grille->currentRow()));
            break;
        case BoutonTour::Imprimer:
            m_ws.commandes().run(QStringLiteral("ImprimeDetailResultat"), {true});
            break;
        case BoutonTour::MajAllure: {
            const results::cResDetDuree::MajAllure maj = d->UpdateAllure(true);
            montrer(maj.row);
            for (const Finding &f : maj.negatifs)
                TraiteErreur(m_ws.ui(), messageError(f.message));
            break;
        }
        }
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    // The laps may now stand otherwise than the buttons were set for (a
    // final lap typed elsewhere).
    actualiser();
    if (m_grille->isVisible())
        m_grille->setFocus();
}

} // namespace qp::workspace
