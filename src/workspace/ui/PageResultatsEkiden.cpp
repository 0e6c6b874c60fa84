#include "workspace/ui/PageResultatsEkiden.h"

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/Pages.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageResultatsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "reference/ListFillers.h"
#include "reference/ui/FlowLayout.h"
#include "reference/ui/PickListWidgets.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ControlesFiltreEquipe.h"
#include "workspace/ui/PopupCategories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{
// The key under which the popup of this page's category list selects its
// items: the race team results page's list has 14.
constexpr int kListeCategoriesEk = 10;
} // namespace

PageResultatsEkiden::PageResultatsEkiden(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    auto *colonne = new QVBoxLayout(this);
    m_titre = new QLabel;
    m_titre->setObjectName(QStringLiteral("lblTitrePage(10)"));
    colonne->addWidget(m_titre);

    auto *actions = new reference::ui::FlowLayout;
    const auto bouton = [actions](const QString &nom, const QString &texte) {
        auto *b = new QPushButton(texte);
        b->setObjectName(nom);
        actions->addWidget(b);
        return b;
    };
    QPushButton *calculPlace = bouton(QStringLiteral("cmdActionResEq(0)"), QStringLiteral("Calcul place"));
    const QStringList libelles = {QStringLiteral("Impression simp ..."), QStringLiteral("Impression détail ..."),
                                  QStringLiteral("Impression inter ...")};
    const QStringList commandes = {QStringLiteral("ImprimeResultatEqSimple"), QStringLiteral("ImprimeResultatEqDetail"),
                                   QStringLiteral("ImprimeResultatEqInter")};
    for (int i = 0; i < libelles.size(); ++i) {
        QPushButton *b = bouton(QStringLiteral("cmdActionResEq(%1)").arg(i + 1), libelles[i]);
        connect(b, &QPushButton::clicked, this, [this, commande = commandes[i]] { m_ws.commandes().run(commande); });
    }
    QPushButton *qualif = bouton(QStringLiteral("cmdActionResEq(4)"), QStringLiteral("Calcul qualif."));
    colonne->addLayout(actions);

    auto *filtre = new QGroupBox(QStringLiteral("Critères de filtre"));
    filtre->setObjectName(QStringLiteral("fraSousPropriete(14)"));
    auto *criteres = new reference::ui::FlowLayout(filtre);
    m_filtre = ajouterControlesFiltreEquipe(*criteres, m_ws.ui());
    // Shown once a field is edited; the criteria in force change only here.
    m_appliquer = new QPushButton(QStringLiteral("Appliquer filtre"));
    m_appliquer->setObjectName(QStringLiteral("cmdActionCritereFiltreClassementEq(0)"));
    m_appliquer->hide();
    criteres->addWidget(m_appliquer);
    colonne->addWidget(filtre);

    m_grille = new grid::ui::GridView(m_ws.ui(), this);
    // A header sort shows the ranking from its first row.
    m_grille->setSortKeepsRow(false);
    m_grille->setObjectName(QStringLiteral("dbgDonnee(10)"));
    m_grille->setGrille(grid::Grille::ResultatsEquipeEkiden);
    // A place being typed is written before the page is left or a command
    // reads the teams (refused, it stays in its cell, told): the tree's
    // next node and the ranking read again dropped it without a word.
    m_ws.state().donnees().setRowLeaver(
        grid::Grille::ResultatsEquipeEkiden, m_grille, [this] { return m_grille->leaveRow(); },
        [this] { m_grille->dropRowChanges(); }, [this] { return m_grille->typedRow(); });
    colonne->addWidget(m_grille, 1);
    // Ctrl+R numbers the teams in the order shown, whatever control of the
    // page has the focus (the workspace hands it to this grid); a place
    // being typed is written first and numbered with the others.
    m_grille->setKeyHandler([this](grid::ui::GridView &v, QKeyEvent &e) {
        if (e.key() != Qt::Key_R || e.modifiers() != Qt::ControlModifier)
            return false;
        if (v.leaveRow())
            renumeroter();
        return true;
    });

    connect(calculPlace, &QPushButton::clicked, this, [this] {
        if (m_commandes && m_commandes->CalculPlace())
            montrerClassement();
    });
    connect(qualif, &QPushButton::clicked, this, [this] {
        auto *ek = dynamic_cast<ekiden::cEpreuveEk *>(m_ws.epreuve());
        if (m_commandes && m_commandes->CalculQualif(ek ? ek->triCriteresQualif() : rules::TriQualif{}))
            rafraichir();
    });
    // A field edited offers "Appliquer filtre"; the grid and the prints keep
    // the criteria in force until it is pressed.
    const auto modifie = [this] {
        if (!m_lecture && m_commandes)
            m_appliquer->show();
    };
    connect(m_appliquer, &QPushButton::clicked, this, [this] {
        if (!m_commandes)
            return;
        lireCriteres();
        rafraichir();
        m_appliquer->hide();
    });
    // A header click's sort is the event's until it changes again.
    connect(m_grille, &grid::ui::GridView::sorted, this, [this](const grid::Sort &tri) {
        if (auto *ek = dynamic_cast<ekiden::cEpreuveEk *>(m_ws.epreuve()))
            ek->triResultatsEk = tri;
    });
    connect(m_filtre.sexe, &QComboBox::currentTextChanged, this, modifie);
    connect(m_filtre.typeParticipant, &QComboBox::currentTextChanged, this, modifie);
    connect(m_filtre.commentaire, &QComboBox::currentTextChanged, this, modifie);
    connect(m_filtre.toutesEquipes, &QCheckBox::toggled, this, modifie);
    connect(m_filtre.categories, &QTreeWidget::itemChanged, this, [this, modifie](QTreeWidgetItem *item) {
        if (!m_lecture && categorieFiltreCochee(m_filtre, item))
            modifie();
    });
    popupSurListeCategories(m_ws, *m_filtre.categories, kListeCategoriesEk,
                            [this](const QPoint &at) { Q_EMIT popupCategories(at); });
    m_ws.setSelectionCategAut(kListeCategoriesEk, [self = QPointer<PageResultatsEkiden>(this), modifie](bool tout) {
        if (!self || !self->m_commandes)
            return;
        cocherCategoriesFiltre(self->m_filtre, tout);
        modifie();
    });
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::EkidenTeamResults))
            charger();
    });
}

PageResultatsEkiden::~PageResultatsEkiden() = default;

void PageResultatsEkiden::charger()
{
    events::cEpreuve *epreuve = m_ws.epreuve();
    m_commandes.reset();
    if (!epreuve) {
        m_titre->clear();
        if (m_modele)
            m_modele->clear();
        return;
    }
    m_commandes =
        std::make_unique<ekiden::PageResultatsEkiden>(m_ws.state().db(), m_ws.ui(), epreuve->NoEpreuveCompetition());
    m_titre->setText(QStringLiteral("Résultats de l'Ekiden : ") + epreuve->NomEpreuve());
    // The new grid model is shown before the old one goes.
    auto modele = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grille());
    m_grille->setGridModel(modele.get());
    m_modele = std::move(modele);
    {
        const bool lecture = std::exchange(m_lecture, true);
        reference::afficherListe(m_filtre.typeParticipant,
                                 reference::RemplirListeTypeParticipant(
                                     m_ws.state().db(), epreuve->competition().NoCompetition(), QString(), false));
        m_filtre.commentaire->clear();
        m_filtre.commentaire->addItems(m_commandes->commentaires());
        // The filters the event's ranking was last shown under.
        const auto *ek = dynamic_cast<const ekiden::cEpreuveEk *>(epreuve);
        const rules::CriteresFiltreEquipe criteres = ek ? ek->criteresResultats : rules::CriteresFiltreEquipe{};
        m_filtre.sexe->setCurrentText(criteres.sexe);
        m_filtre.typeParticipant->setCurrentText(criteres.typeParticipant);
        m_filtre.commentaire->setCurrentText(criteres.commentaire);
        m_filtre.toutesEquipes->setChecked(criteres.equipeTouteClasse);
        afficherCategoriesFiltre(m_filtre, m_ws.state().db(), optionsCategoriesFiltre(m_ws.competition()),
                                 criteres.categories);
        m_lecture = lecture;
        m_commandes->criteres = criteres;
        if (ek)
            m_modele->setSort(ek->triResultatsEk);
    }
    m_appliquer->hide();
    rafraichir();
}

void PageResultatsEkiden::lireCriteres()
{
    if (!m_commandes)
        return;
    lireControlesFiltreEquipe(m_filtre, m_commandes->criteres);
    if (std::optional<QVariant> categories =
            lireCategoriesFiltre(m_filtre, m_ws.state().db(), optionsCategoriesFiltre(m_ws.competition())))
        m_commandes->criteres.categories = *categories;
    // The event's prints follow the page.
    if (auto *ek = dynamic_cast<ekiden::cEpreuveEk *>(m_ws.epreuve()))
        ek->criteresResultats = m_commandes->criteres;
}

void PageResultatsEkiden::trier(const grid::Sort &tri)
{
    if (auto *ek = dynamic_cast<ekiden::cEpreuveEk *>(m_ws.epreuve()))
        ek->triResultatsEk = tri;
    if (m_modele)
        m_modele->setSort(tri);
}

void PageResultatsEkiden::rafraichir()
{
    if (!m_commandes || !m_modele)
        return;
    const SqlStatement s = m_commandes->requeteGrille();
    m_modele->setQuery({s.sql, s.params});
    m_modele->reload();
}

void PageResultatsEkiden::renumeroter()
{
    if (!m_commandes || !m_modele)
        return;
    QList<qint32> ordre;
    for (int row = 0; row < m_modele->rowCount(); ++row)
        ordre << m_modele->key(row).toInt();
    // Numbered in the order shown, the ranking is then shown by place as
    // after "Calcul place".
    if (m_commandes->Renumeroter(ordre))
        montrerClassement();
}

void PageResultatsEkiden::montrerClassement()
{
    trier({QStringLiteral("place"), false});
    rafraichir();
    if (m_modele->rowCount() > 0)
        m_grille->setCurrentCell(0, m_grille->currentColumn() >= 0 ? m_grille->currentColumn() : 0);
}

std::optional<qint32> PageResultatsEkiden::engagementCourant()
{
    if (!m_modele || !m_grille || !m_grille->leaveRow())
        return std::nullopt;
    const int ligne = m_grille->currentIndex().row();
    if (ligne < 0 || ligne >= m_modele->rowCount() || m_modele->key(ligne).isNull())
        return std::nullopt;
    return m_modele->key(ligne).toInt();
}

void PageResultatsEkiden::relireCourant()
{
    if (!m_modele || !m_grille)
        return;
    const int ligne = m_grille->currentIndex().row();
    if (ligne >= 0 && ligne < m_modele->rowCount())
        m_modele->refreshRow(m_modele->key(ligne));
}

} // namespace qp::workspace
