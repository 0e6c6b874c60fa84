#include "workspace/ui/PageEngagementsEkiden.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/Contextes.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/DataControls.h"
#include "model/competition/Pages.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageEngagementsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/ListeReseau.h"
#include "rules/Dossards.h"
#include "rules/RelaisEkiden.h"
#include "workspace/Evenements.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/InterrupteurPlage.h"
#include "workspace/ui/RechercheAthleteDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qp::workspace
{

namespace
{
using grid::Grille;

ekiden::cEpreuveEk *epreuveEkiden(Workspace &ws)
{
    return dynamic_cast<ekiden::cEpreuveEk *>(ws.epreuve());
}
} // namespace

PageEngagementsEkiden::PageEngagementsEkiden(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *colonne = new QVBoxLayout(this);
    m_titre = new QLabel(this);
    m_titre->setObjectName(QStringLiteral("lblTitrePropriete(9)"));
    colonne->addWidget(m_titre);
    m_grilleEquipes = new grid::ui::GridView(m_ws.ui(), this);
    m_grilleEquipes->setObjectName(QStringLiteral("dbgDonnee(9)"));
    colonne->addWidget(m_grilleEquipes, 1);
    // The grids know their place before the typing-help list serves them.
    new GridBinding(s.donnees(), *m_grilleEquipes, Grille::EngagementEkiden);

    auto *boutonsEquipes = new QHBoxLayout;
    const QStringList libelles{QStringLiteral("Nouveau"), QStringLiteral("Supprimer"), QStringLiteral("Imprimer...")};
    QList<QPushButton *> boutons;
    for (int i = 0; i < libelles.size(); ++i) {
        auto *b = new QPushButton(libelles.at(i), this);
        b->setObjectName(QStringLiteral("cmdActionEngagementEk(%1)").arg(i));
        boutonsEquipes->addWidget(b);
        boutons << b;
    }
    m_plage = new InterrupteurPlage(competition::Page::EkidenEntries, this);
    m_plage->placer(*boutonsEquipes);
    boutonsEquipes->addStretch();
    m_nombre = new QLabel(this);
    m_nombre->setObjectName(QStringLiteral("lblNbEnreg(9)"));
    boutonsEquipes->addWidget(m_nombre);
    colonne->addLayout(boutonsEquipes);
    connect(boutons.at(0), &QPushButton::clicked, this, &PageEngagementsEkiden::nouvelEngagement);
    // The team entries selected, else the current one, deleted as the
    // entries of an individual event are.
    marquerSuppression(*boutons.at(1), QStringLiteral("DeleteEngagement"));
    connect(boutons.at(1), &QPushButton::clicked, this,
            [this] { m_ws.commandes().run(QStringLiteral("DeleteEngagement")); });
    connect(boutons.at(2), &QPushButton::clicked, this,
            [this] { m_ws.commandes().run(QStringLiteral("ImprimeEngagementEp")); });
    // The range is always in force on this page: a click shows it again so.
    connect(m_plage, &InterrupteurPlage::demande, this, [this](bool) {
        if (ekiden::cEpreuveEk *e = epreuveEkiden(m_ws))
            e->UsePlageSaisie(true);
        charger();
    });

    m_composition = new QGroupBox(QStringLiteral("Composition de l'équipe : "));
    m_composition->setObjectName(QStringLiteral("fraSousPropriete(16)"));
    auto *cadre = new QVBoxLayout(m_composition);
    m_grilleRelais = new grid::ui::GridView(m_ws.ui(), m_composition);
    m_grilleRelais->setObjectName(QStringLiteral("dbgDonnee(16)"));
    cadre->addWidget(m_grilleRelais, 1);
    new GridBinding(s.donnees(), *m_grilleRelais, Grille::CompositionRelais);
    auto *boutonsRelais = new QHBoxLayout;
    m_nouveauRelais = new QPushButton(QStringLiteral("Nouveau"));
    m_nouveauRelais->setObjectName(QStringLiteral("cmdActionInfoAthleteEk(0)"));
    m_supprimerRelais = new QPushButton(QStringLiteral("Supprimer"));
    m_supprimerRelais->setObjectName(QStringLiteral("cmdActionInfoAthleteEk(1)"));
    // The athlete search enters its ticked persons into the team shown.
    m_rechercheRelais = new QPushButton(QStringLiteral("Recherche..."));
    m_rechercheRelais->setObjectName(QStringLiteral("cmdActionRechercheAthlete(0)"));
    boutonsRelais->addWidget(m_nouveauRelais);
    boutonsRelais->addWidget(m_supprimerRelais);
    boutonsRelais->addWidget(m_rechercheRelais);
    boutonsRelais->addStretch();
    cadre->addLayout(boutonsRelais);
    colonne->addWidget(m_composition, 1);

    // One typing-help list serves both grids: teams by name, runners by name.
    m_aide = typingHelpList(m_ws, *m_grilleEquipes, this);
    m_aide->addGrid(m_grilleRelais);
    m_grilleEquipes->setPickHandler([this](grid::ui::GridView &view, const reference::PickItem &item) {
        // A challenge picked is the team's: written at once.
        if (choisirChallenge(m_ws, view, item, m_choixEquipe)) {
            m_valeurEcrite = nullptr;
            return true;
        }
        if (view.currentField() != QLatin1String("nomequipe") || !m_modeleEquipes)
            return false;
        // The team picked: its name and its index, then the fill-in.
        const auto [nom, indice] = equipeChoisie(item);
        const int row = view.currentRow();
        if (row < 0)
            return true;
        reference::PickItem choisi = item;
        choisi.text = nom;
        {
            // The fill-in waits for the index: a typed name empties it.
            const QScopedValueRollback choix(m_choixEquipe, true);
            view.pickIntoCell(choisi);
        }
        m_modeleEquipes->setValue(row, m_modeleEquipes->column(ekiden::EngEkCol::indiceequipe),
                                  indice.isEmpty() ? QVariant() : QVariant(indice));
        if (m_valeurEcrite == m_modeleEquipes.get())
            editionFinie(view, m_modeleEquipes->index(row, m_modeleEquipes->column(ekiden::EngEkCol::nomequipe)));
        return true;
    });
    m_grilleRelais->setPickHandler([this](grid::ui::GridView &view, const reference::PickItem &item) {
        if (view.currentField() != QLatin1String("nom") || !item.itemData)
            return false;
        m_ws.raise(Evenement::SaiseDonneeAffecteValeurListe,
                   {.grille = Grille::CompositionRelais, .valeur = *item.itemData});
        return true;
    });
    // The legs typed for a team entry are written (or refused, told) before
    // another team entry is chosen, as when their own row is left: leaving
    // them by a click anywhere never drops them. Through the data controls:
    // a leg being deleted is left alone there.
    m_grilleEquipes->setDependentRowLeaver(
        [this] { return m_ws.state().donnees().leaveRow(Grille::CompositionRelais); });
    for (grid::ui::GridView *g : {m_grilleEquipes, m_grilleRelais}) {
        connect(g, &grid::ui::GridView::editEnded, this,
                [this, g](const QModelIndex &index) { editionFinie(*g, index); });
        // A header click's sort is the event's until it changes again.
        connect(g, &grid::ui::GridView::sorted, this, [this, g](const grid::Sort &tri) {
            if (ekiden::cEpreuveEk *e = epreuveEkiden(m_ws))
                (g == m_grilleEquipes ? e->triEngagementsEk : e->triRelais) = tri;
        });
        g->setKeyHandler([this](grid::ui::GridView &view, QKeyEvent &e) { return touche(view, e); });
    }

    connect(m_nouveauRelais, &QPushButton::clicked, this, &PageEngagementsEkiden::nouveauRelais);
    connect(m_rechercheRelais, &QPushButton::clicked, this, &PageEngagementsEkiden::rechercheAthletes);
    // The leg deleted takes what was typed on it along.
    marquerSuppression(*m_supprimerRelais, Grille::CompositionRelais);
    connect(m_supprimerRelais, &QPushButton::clicked, this, [this] {
        if (!m_commandes || !m_modeleRelais || m_grilleRelais->currentRow() < 0)
            return;
        const QVariant cle = m_modeleRelais->key(m_grilleRelais->currentRow());
        if (cle.isNull()) {
            m_modeleRelais->revertRow();
            return;
        }
        // The next leg becomes current, the one before after the last.
        const int ligne = m_grilleRelais->currentRow();
        const QVariant suivant = ligne + 1 < m_modeleRelais->rowCount() ? m_modeleRelais->key(ligne + 1)
                                 : ligne > 0                            ? m_modeleRelais->key(ligne - 1)
                                                                        : QVariant();
        if (!m_commandes->SupprimerRelais(cle.toInt(),
                                          m_modeleRelais->recordOf(ligne, QStringLiteral("tCompositionRelais")))) {
            // Kept: shown as it stands, what is typed on it kept.
            m_modeleRelais->refreshRow(cle);
            return;
        }
        // What was typed on the leg went with it.
        m_grilleRelais->dropRowChanges();
        afficherComposition(suivant);
    });
    // The popup of positions works on this page's current leg.
    m_ws.commandes().add(QStringLiteral("ChangeOrdreAthleteRelais"),
                         [self = QPointer<PageEngagementsEkiden>(this)](const QVariantList &args) {
                             if (self)
                                 self->changeOrdreAthlete(args.value(0).toInt());
                         });
    connect(&s.pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::EkidenEntries))
            charger();
    });
}

PageEngagementsEkiden::~PageEngagementsEkiden()
{
    // The data controls keep no model of a page that is gone.
    competition::DataControls &donnees = m_ws.state().donnees();
    for (const Grille g : {Grille::EngagementEkiden, Grille::CompositionRelais})
        if (donnees.model(g) == (g == Grille::EngagementEkiden ? m_modeleEquipes.get() : m_modeleRelais.get()))
            donnees.bind(g, nullptr);
}

void PageEngagementsEkiden::charger()
{
    ekiden::cEpreuveEk *epreuve = epreuveEkiden(m_ws);
    competition::DataControls &donnees = m_ws.state().donnees();
    m_commandes.reset();
    if (!epreuve) {
        donnees.bind(Grille::EngagementEkiden, nullptr);
        donnees.bind(Grille::CompositionRelais, nullptr);
        m_modeleEquipes.reset();
        m_modeleRelais.reset();
        m_plage->afficher({});
        return;
    }
    // This workstation's range is always in force on an Ekiden event: the
    // switch shows it, ticked, and cannot untick it.
    epreuve->UsePlageSaisie(true);
    m_plage->afficher(epreuve->etatPlageSaisie());
    m_plage->bouton().setEnabled(false);
    m_titre->setText(QStringLiteral("Liste des engagé(e)s : ") + epreuve->NomEpreuve());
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
    m_commandes->controleCentral = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        const ekiden::cEpreuveEk *e = epreuveEkiden(m_ws);
        if (!e)
            return grid::CellVerdict::accept();
        // A team's field derives nothing; a runner's gives its category.
        const bool equipe = row.columnDef(cell.column).table == QLatin1String("tEquipe");
        return athletes::ControleSaisieCellule(athletes::contexteCellule(e->competition(), std::nullopt), row, cell,
                                               {.derive = !equipe});
    };
    m_commandes->controleLigneRelais = [this](grid::RowEdit &row) {
        competition::GridSteps *etapes = m_ws.state().gridSteps;
        return etapes ? etapes->rowCheck(Grille::CompositionRelais, row) : grid::RowVerdict::accept();
    };
    auto equipes = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grilleEquipes());
    auto relais = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grilleRelais());
    const SqlStatement s = m_commandes->requeteEquipes();
    equipes->setQuery({s.sql, s.params});
    equipes->setSort(epreuve->triEngagementsEk);
    relais->setSort(epreuve->triRelais);
    equipes->reload();
    for (grid::GridModel *m : {equipes.get(), relais.get()})
        connect(m, &grid::GridModel::valueWritten, this, [this, m] { m_valeurEcrite = m; });
    // Team entries read again (by the event too): the composition and the
    // counts follow.
    connect(equipes.get(), &QAbstractItemModel::modelReset, this, [this] {
        afficherComposition();
        compter();
    });
    // Team entries deleted around one being typed (kept, it has a leg
    // result): the count follows, the rows are not read again.
    connect(equipes.get(), &QAbstractItemModel::rowsRemoved, this, &PageEngagementsEkiden::compter);
    donnees.bind(Grille::EngagementEkiden, equipes.get());
    donnees.bind(Grille::CompositionRelais, relais.get());
    m_modeleEquipes = std::move(equipes);
    m_modeleRelais = std::move(relais);
    connect(m_grilleEquipes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { afficherComposition(); });
    if (m_modeleEquipes->rowCount() > 0)
        m_grilleEquipes->setCurrentCell(0, 0);
    afficherComposition();
    compter();
}

void PageEngagementsEkiden::compter()
{
    ekiden::cEpreuveEk *e = epreuveEkiden(m_ws);
    if (!e || !m_modeleEquipes)
        return;
    // The grid lists every team entry of the event.
    const auto n = static_cast<qint32>(m_modeleEquipes->rowCount());
    m_nombre->setText(QStringLiteral("%1 engagement").arg(n) + (n > 1 ? QStringLiteral("s") : QString()));
    // The entries node counts the team entries too.
    m_ws.raise(Evenement::EngagementCountChanged, *e, n);
}

std::optional<qint32> PageEngagementsEkiden::engagementCourant() const
{
    if (!m_modeleEquipes || m_grilleEquipes->currentRow() < 0)
        return std::nullopt;
    const QVariant cle = m_modeleEquipes->key(m_grilleEquipes->currentRow());
    if (cle.isNull())
        return std::nullopt;
    return cle.toInt();
}

void PageEngagementsEkiden::nouvelEngagement()
{
    if (!m_commandes || !m_modeleEquipes || !m_grilleEquipes->leaveRow())
        return;
    const qint32 no = m_commandes->AjouterEngagement();
    if (no == 0)
        return;
    const int row = m_modeleEquipes->reload(no);
    // The team is typed next, by its name.
    if (row >= 0)
        m_grilleEquipes->setCurrentCell(row, m_modeleEquipes->column(ekiden::EngEkCol::nomequipe));
    m_grilleEquipes->setFocus();
    compter();
}

void PageEngagementsEkiden::nouveauRelais()
{
    if (!m_commandes || !m_modeleRelais || !m_grilleRelais->leaveRow())
        return;
    const std::optional<qint32> relais = m_commandes->AjouterRelais(engagementCourant());
    if (!relais)
        return;
    // The new leg is seen among the legs in their order.
    const grid::Sort ordre{QStringLiteral("ordreathlete"), false};
    if (ekiden::cEpreuveEk *e = epreuveEkiden(m_ws))
        e->triRelais = ordre;
    m_modeleRelais->setSort(ordre);
    afficherComposition(*relais);
    // With automatic bibs the runner comes next, else the bib.
    const ekiden::cEpreuveEk *e = epreuveEkiden(m_ws);
    const bool auto_ = e && e->competition().param().affectDossardAuto;
    if (m_grilleRelais->currentRow() >= 0)
        m_grilleRelais->setCurrentCell(
            m_grilleRelais->currentRow(),
            m_modeleRelais->column(auto_ ? ekiden::RelaisCol::nolicence : ekiden::RelaisCol::dossard));
    if (m_grilleRelais->isEnabled())
        m_grilleRelais->setFocus();
}

void PageEngagementsEkiden::afficherComposition(const QVariant &relais)
{
    if (!m_commandes || !m_modeleRelais)
        return;
    // Read again under a leg still being typed (the team entries read
    // again, a team typed): the leg is written first, unless its team entry
    // is gone.
    if (m_modeleRelais->hasPending() && m_modeleEquipes &&
        m_modeleEquipes->rowOfKey(
            m_modeleRelais->value(m_modeleRelais->pendingRow(), ekiden::RelaisCol::noengagement)) >= 0)
        m_grilleRelais->leaveRow();
    const std::optional<qint32> engagement = engagementCourant();
    ekiden::cEpreuveEk *epreuve = epreuveEkiden(m_ws);
    // The athlete search enters its persons into this team entry.
    if (epreuve)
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
    // A team whose block of bibs lies outside this workstation's range is
    // shown here, not edited.
    const bool horsPlage =
        epreuve && engagement &&
        rules::IsEquipeHorsPlage(
            epreuve->plageRelais(),
            rules::GetDizaineDossardMax(m_ws.state().db(), epreuve->NoEpreuveCompetition(), *engagement));
    m_grilleRelais->setLocked(horsPlage);
    for (QPushButton *b : {m_nouveauRelais, m_supprimerRelais, m_rechercheRelais})
        b->setEnabled(!horsPlage);
}

void PageEngagementsEkiden::rechercheAthletes()
{
    const ekiden::cEpreuveEk *e = epreuveEkiden(m_ws);
    if (!e || !m_grilleRelais->leaveRow())
        return;
    // Window-modal, not blocking: the persons are entered once it is done.
    auto *dialog = new RechercheAthleteDialog(
        e->competition(), {.individuel = false, .affectDossardAuto = e->competition().param().affectDossardAuto}, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        ekiden::cEpreuveEk *epreuve = epreuveEkiden(m_ws);
        if (!dialog->engage() || !epreuve)
            return;
        QList<athletes::AthleteTrouve> lignes = dialog->lignes();
        epreuve->EngageAthleteFromListe(lignes, false);
        // Licensees entered are athletes of the competition now.
        m_ws.raise(Evenement::AthleteCountChanged, epreuve->competition().infoAthlete(), -1);
    });
    dialog->open();
}

bool PageEngagementsEkiden::touche(grid::ui::GridView &view, QKeyEvent &e)
{
    // Delete and Down act whatever the Shift and Ctrl state: neither is a
    // shortcut of the workspace.
    grid::GridModel *m = view.gridModel();
    if (!m || e.modifiers().testFlag(Qt::AltModifier) || view.isHelpShown() || view.isLocked())
        return false;
    // Delete on a team name out of edit: the entry loses its team (the team
    // itself stays).
    if (e.key() == Qt::Key_Delete && &view == m_grilleEquipes && !view.isEditing() && view.currentRow() >= 0 &&
        view.currentField() == QLatin1String("nomequipe")) {
        m->clearCell(view.currentRow(), view.currentColumn());
        m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
                   {.grille = Grille::EngagementEkiden, .champ = QStringLiteral("nomequipe")});
        afficherComposition();
        return true;
    }
    if (e.key() != Qt::Key_Down)
        return false;
    const int row = view.currentRow();
    const bool equipes = &view == m_grilleEquipes;
    // A new row below the last one once it is filled in; an empty grid
    // has no last row ("Nouveau" makes its first).
    if (!m->isLastFilledRow(row, equipes ? QStringLiteral("noengagement") : QStringLiteral("noathlete")))
        return false;
    if (equipes)
        nouvelEngagement();
    else
        nouveauRelais();
    return true;
}

void PageEngagementsEkiden::editionFinie(grid::ui::GridView &view, const QModelIndex &index)
{
    grid::GridModel *m = view.gridModel();
    if (!m || m_valeurEcrite != m || m_choixEquipe)
        return;
    m_valeurEcrite = nullptr;
    m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
               {.grille = view.grille(), .champ = m->columnDef(index.column()).field});
    // The team shown in the composition's caption follows a team typed.
    if (&view == m_grilleEquipes)
        afficherComposition();
}

QList<int> PageEngagementsEkiden::positionsOffertes() const
{
    if (!m_commandes || !m_modeleRelais || m_grilleRelais->currentRow() < 0)
        return {};
    const QVariant cle = m_modeleRelais->key(m_grilleRelais->currentRow());
    return cle.isNull() ? QList<int>{} : m_commandes->positions(cle.toInt());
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
