#include "workspace/ui/PageEngagementsEkiden.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/Pages.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageEngagementsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "rules/RelaisEkiden.h"
#include "workspace/Evenements.h"
#include "workspace/Workspace.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{
ekiden::cEpreuveEk *epreuveEkiden(Workspace &ws)
{
    return dynamic_cast<ekiden::cEpreuveEk *>(ws.epreuve());
}
} // namespace

PageEngagementsEkiden::PageEngagementsEkiden(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    auto *colonne = new QVBoxLayout(this);
    m_grilleEquipes = new grid::ui::GridView(m_ws.ui(), this);
    m_grilleEquipes->setObjectName(QStringLiteral("dbgDonnee(9)"));
    colonne->addWidget(m_grilleEquipes, 1);
    auto *boutonsEquipes = new QHBoxLayout;
    auto *supprimerEquipes = new QPushButton(QStringLiteral("Supprimer"));
    supprimerEquipes->setObjectName(QStringLiteral("cmdActionEngagementEk(1)"));
    boutonsEquipes->addWidget(supprimerEquipes);
    boutonsEquipes->addStretch();
    colonne->addLayout(boutonsEquipes);
    connect(supprimerEquipes, &QPushButton::clicked, this, [this] {
        if (!m_commandes || !m_modeleEquipes)
            return;
        // The rows chosen, else the current one.
        QList<int> lignes = m_grilleEquipes->selectedRowNumbers();
        if (lignes.isEmpty() && m_grilleEquipes->currentRow() >= 0)
            lignes << m_grilleEquipes->currentRow();
        QList<qint32> engagements;
        for (const int ligne : lignes)
            engagements << m_modeleEquipes->key(ligne).toInt();
        if (!m_commandes->SupprimerEngagements(engagements))
            return;
        charger();
        // The entries node counts the team entries left.
        if (ekiden::cEpreuveEk *e = epreuveEkiden(m_ws))
            m_ws.raise(Evenement::EngagementCountChanged, *e, e->GetNbEntiteEngage());
    });

    m_composition = new QGroupBox(QStringLiteral("Composition de l'équipe : "));
    m_composition->setObjectName(QStringLiteral("fraSousPropriete(16)"));
    auto *cadre = new QVBoxLayout(m_composition);
    m_grilleRelais = new grid::ui::GridView(m_ws.ui(), m_composition);
    m_grilleRelais->setObjectName(QStringLiteral("dbgDonnee(16)"));
    cadre->addWidget(m_grilleRelais, 1);
    auto *boutons = new QHBoxLayout;
    auto *nouveau = new QPushButton(QStringLiteral("Nouveau"));
    nouveau->setObjectName(QStringLiteral("cmdActionInfoAthleteEk(0)"));
    auto *supprimer = new QPushButton(QStringLiteral("Supprimer"));
    supprimer->setObjectName(QStringLiteral("cmdActionInfoAthleteEk(1)"));
    boutons->addWidget(nouveau);
    boutons->addWidget(supprimer);
    boutons->addStretch();
    cadre->addLayout(boutons);
    colonne->addWidget(m_composition, 1);

    connect(nouveau, &QPushButton::clicked, this, [this] {
        if (!m_commandes)
            return;
        if (const std::optional<qint32> relais = m_commandes->AjouterRelais(engagementCourant()))
            afficherComposition(*relais);
    });
    connect(supprimer, &QPushButton::clicked, this, [this] {
        if (!m_commandes || !m_modeleRelais || m_grilleRelais->currentRow() < 0)
            return;
        if (m_commandes->SupprimerRelais(m_modeleRelais->key(m_grilleRelais->currentRow()).toInt()))
            afficherComposition();
    });
    // The popup of positions works on this page's current leg.
    m_ws.commandes().add(QStringLiteral("ChangeOrdreAthleteRelais"),
                         [self = QPointer<PageEngagementsEkiden>(this)](const QVariantList &args) {
                             if (self)
                                 self->changeOrdreAthlete(args.value(0).toInt());
                         });
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::EkidenEntries))
            charger();
    });
}

PageEngagementsEkiden::~PageEngagementsEkiden() = default;

void PageEngagementsEkiden::charger()
{
    ekiden::cEpreuveEk *epreuve = epreuveEkiden(m_ws);
    m_commandes.reset();
    if (!epreuve) {
        if (m_modeleEquipes)
            m_modeleEquipes->clear();
        if (m_modeleRelais)
            m_modeleRelais->clear();
        return;
    }
    const competition::cCompetition &compet = epreuve->competition();
    m_commandes = std::make_unique<ekiden::PageEngagementsEkiden>(
        m_ws.state().db(), m_ws.ui(), epreuve->NoEpreuveCompetition(),
        rules::OptionsRelais{.dossardAuto = compet.param().affectDossardAuto, .plage = epreuve->plageRelais()});
    // Unique over the competition when it says so (the event's own rule).
    m_commandes->dossardLibre = [&db = m_ws.state().db(), noEpreuve = epreuve->NoEpreuveCompetition(),
                                 unicite = compet.param().dossardUnique ? compet.NoCompetition() : 0](
                                    const QVariant &dossard, qint32 noEngagement) {
        return rules::IsDossardRelaisUnique(db, noEpreuve, unicite, dossard, noEngagement);
    };
    auto equipes = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grilleEquipes());
    m_grilleEquipes->setGridModel(equipes.get());
    m_modeleEquipes = std::move(equipes);
    auto relais = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grilleRelais());
    m_grilleRelais->setGridModel(relais.get());
    m_modeleRelais = std::move(relais);
    const SqlStatement s = m_commandes->requeteEquipes();
    m_modeleEquipes->setQuery({s.sql, s.params});
    m_modeleEquipes->reload();
    connect(m_grilleEquipes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { afficherComposition(); });
    if (m_modeleEquipes->rowCount() > 0)
        m_grilleEquipes->setCurrentCell(0, 0);
    afficherComposition();
}

std::optional<qint32> PageEngagementsEkiden::engagementCourant() const
{
    if (!m_modeleEquipes || m_grilleEquipes->currentRow() < 0)
        return std::nullopt;
    return m_modeleEquipes->key(m_grilleEquipes->currentRow()).toInt();
}

void PageEngagementsEkiden::afficherComposition(const QVariant &relais)
{
    if (!m_commandes || !m_modeleRelais)
        return;
    const std::optional<qint32> engagement = engagementCourant();
    // The athlete search enters its persons into this team entry.
    if (ekiden::cEpreuveEk *epreuve = epreuveEkiden(m_ws))
        epreuve->noEngagementRelais = engagement;
    QString nom;
    if (engagement)
        nom = m_modeleEquipes->value(m_grilleEquipes->currentRow(), ekiden::EngEkCol::nomequipe).toString();
    m_composition->setTitle(QStringLiteral("Composition de l'équipe : ") + nom);
    const SqlStatement s = m_commandes->requeteRelais(engagement.value_or(0));
    m_modeleRelais->setQuery({s.sql, s.params});
    int row = m_modeleRelais->reload(relais);
    if (row < 0 && m_modeleRelais->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_grilleRelais->setCurrentCell(row, 0);
}

QList<int> PageEngagementsEkiden::positionsOffertes() const
{
    if (!m_commandes || !m_modeleRelais || m_grilleRelais->currentRow() < 0)
        return {};
    return m_commandes->positions(m_modeleRelais->key(m_grilleRelais->currentRow()).toInt());
}

void PageEngagementsEkiden::changeOrdreAthlete(int ordre)
{
    if (!m_commandes || !m_modeleRelais || m_grilleRelais->currentRow() < 0)
        return;
    const qint32 relais = m_modeleRelais->key(m_grilleRelais->currentRow()).toInt();
    if (m_commandes->ChangeOrdreAthlete(relais, ordre))
        afficherComposition(relais);
}

} // namespace qp::workspace
