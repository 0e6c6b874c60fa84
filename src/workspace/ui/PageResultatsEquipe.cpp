#include "workspace/ui/PageResultatsEquipe.h"

#include "core/HelpersListe.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/DataControls.h"
#include "model/competition/Pages.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/teams/PageResultatsEquipe.h"
#include "model/teams/cResultatEq.h"
#include "reference/CategoryList.h"
#include "reference/LicenceTypes.h"
#include "reference/ListFillers.h"
#include "reference/ui/FlowLayout.h"
#include "reference/ui/PickListWidgets.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ControlesFiltreEquipe.h"
#include "workspace/ui/PopupCategories.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

// The criteria's scroll area asks, for its width, the height its wrapping
// rows need: the page gives it that much when it has the room, the grid
// under it the rest, and the criteria scroll only on a small screen.
class DefilementCriteresEquipe : public QScrollArea
{
public:
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int largeur) const override
    {
        const int cadre = 2 * frameWidth();
        return widget()->heightForWidth(largeur - cadre) + cadre;
    }
};

} // namespace

PageResultatsEquipe::PageResultatsEquipe(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    // The buttons and criteria scroll rather than widening the window around
    // the tree; the grid under them keeps the room for its rows.
    auto *cadre = new QVBoxLayout(this);
    cadre->setContentsMargins(0, 0, 0, 0);
    auto *defilement = new DefilementCriteresEquipe;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto *contenu = new QWidget;
    defilement->setWidget(contenu);
    cadre->addWidget(defilement);
    auto *colonne = new QVBoxLayout(contenu);
    m_titre = new QLabel;
    m_titre->setObjectName(QStringLiteral("lblTitrePage(8)"));
    colonne->addWidget(m_titre);

    auto *actions = new reference::ui::FlowLayout;
    m_calculPlace = bouton(QStringLiteral("cmdActionResEq(0)"), QStringLiteral("Calcul place"));
    QPushButton *qualif = bouton(QStringLiteral("cmdActionResEq(4)"), QStringLiteral("Calcul qualif."));
    actions->addWidget(m_calculPlace);
    const QStringList impressions = {QStringLiteral("ImprimeResultatEqSimple"),
                                     QStringLiteral("ImprimeResultatEqDetail"),
                                     QStringLiteral("ImprimeResultatEqInter")};
    const QStringList libelles = {QStringLiteral("Impression simp ..."), QStringLiteral("Impression détail ..."),
                                  QStringLiteral("Impression inter ...")};
    for (int i = 0; i < impressions.size(); ++i) {
        QPushButton *b = bouton(QStringLiteral("cmdActionResEq(%1)").arg(i + 1), libelles[i]);
        connect(b, &QPushButton::clicked, this, [this, commande = impressions[i]] {
            if (!m_commandes)
                return;
            rafraichir();
            m_ws.commandes().run(commande);
        });
        actions->addWidget(b);
        if (i == 2)
            m_impressionInter = b;
    }
    // The intermediate print is the Ekiden event's (results after a leg):
    // this page shows a race's team results, which have none.
    m_impressionInter->hide();
    actions->addWidget(qualif);
    colonne->addLayout(actions);

    // The filter criteria, each with its label, wrapping in a narrow window.
    auto *filtre = new QGroupBox(QStringLiteral("Critères de filtre"));
    filtre->setObjectName(QStringLiteral("fraSousPropriete(14)"));
    auto *criteres = new reference::ui::FlowLayout(filtre);
    m_filtre = ajouterControlesFiltreEquipe(*criteres, m_ws.ui());
    m_categories = m_filtre.categories;
    m_licences = new QTreeWidget;
    m_licences->setObjectName(QStringLiteral("lvwTypeLicence(14)"));
    m_licences->setHeaderLabels({QStringLiteral("Type de licence")});
    m_licences->setRootIsDecorated(false);
    m_licences->setMaximumHeight(140);
    criteres->addWidget(m_licences);
    QPushButton *appliquer =
        bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(0)"), QStringLiteral("Appliquer filtre"));
    m_appliquer = appliquer;
    // Its place is kept while hidden: "Ajouter filtre" and the rows under it
    // do not move as it comes and goes under the mouse.
    QSizePolicy garde = appliquer->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    appliquer->setSizePolicy(garde);
    appliquer->hide();
    QPushButton *ajouter =
        bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(1)"), QStringLiteral("Ajouter filtre"));
    criteres->addWidget(appliquer);
    criteres->addWidget(ajouter);
    colonne->addWidget(filtre);

    auto *stockes = new reference::ui::FlowLayout;
    m_filtres = new QComboBox;
    m_filtres->setObjectName(QStringLiteral("cboFilreImp"));
    m_nbFiltres = new QLabel(QStringLiteral("filtre(s) d'impression"));
    m_nbFiltres->setObjectName(QStringLiteral("lblNbFiltreEq"));
    m_supprimer = bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(2)"), QStringLiteral("Supprimer"));
    QPushButton *maj = bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(3)"),
                              QStringLiteral("Mettre à jour les résultats filtrés"));
    m_libelle = bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(4)"), QStringLiteral("Libellé du filtre..."));
    m_supprimerNonFiltres = bouton(QStringLiteral("cmdActionCritereFiltreClassementEq(5)"),
                                   QStringLiteral("Supprimer résultats non filtrés"));
    stockes->addWidget(m_filtres);
    stockes->addWidget(m_nbFiltres);
    stockes->addWidget(m_supprimer);
    stockes->addWidget(maj);
    stockes->addWidget(m_libelle);
    stockes->addWidget(m_supprimerNonFiltres);
    colonne->addLayout(stockes);

    m_grille = new grid::ui::GridView(m_ws.ui(), this);
    // A header sort shows the ranking from its first row.
    m_grille->setSortKeepsRow(false);
    m_grille->setObjectName(QStringLiteral("dbgDonnee(8)"));
    m_grille->setGrille(grid::Grille::ResultatsEquipe);
    // Points typed for an adapted youth event are written before the page is left.
    m_ws.state().donnees().setRowLeaver(
        grid::Grille::ResultatsEquipe, m_grille, [this] { return m_grille->leaveRow(); },
        [this] { m_grille->dropRowChanges(); }, [this] { return m_grille->typedRow(); });
    // Delete on the points of an adapted youth event, in edit or not: the
    // team has none (points left in the cell are read again as it is left).
    m_grille->setKeyHandler([this](grid::ui::GridView &v, QKeyEvent &e) {
        if (e.key() != Qt::Key_Delete || !m_modele || v.currentRow() < 0 ||
            v.currentField() != QLatin1String("placecumul") || m_modele->columnDef(v.currentColumn()).locked)
            return false;
        if (!m_modele->hasPending() || m_modele->pendingRow() == v.currentRow())
            m_modele->setValue(v.currentRow(), m_modele->column(QStringLiteral("placecumuln")), QVariant());
        return false;
    });
    // A header click is the order the prints follow; the ranking shown stays
    // the one chosen (the plain ranking's rows shown under a stored filter's
    // name would not be those its prints and qualification work on).
    connect(m_grille, &grid::ui::GridView::sorted, this, [this](const grid::Sort &tri) {
        if (!m_commandes)
            return;
        m_commandes->vue().champTri = tri.field;
        m_commandes->vue().triDecroissant = tri.descending;
    });
    colonne->addStretch();
    // Ten rows at least; the criteria above give way first.
    m_grille->setMinimumHeight(m_grille->horizontalHeader()->sizeHint().height() +
                               10 * m_grille->verticalHeader()->defaultSectionSize() + 2 * m_grille->frameWidth());
    cadre->addWidget(m_grille, 1);

    connect(m_calculPlace, &QPushButton::clicked, this, [this] {
        if (!m_commandes || !m_commandes->CalculPlace())
            return;
        rafraichir();
    });
    connect(qualif, &QPushButton::clicked, this, [this] {
        races::cCourse *course = m_ws.course();
        if (m_commandes &&
            m_commandes->CalculQualif(m_ws.state().modeTempsReel(), course ? course->triQualif : rules::TriQualif{}))
            rafraichir();
    });
    connect(appliquer, &QPushButton::clicked, this, [this] {
        if (!m_commandes)
            return;
        m_commandes->Filtrer(criteresLus());
        rafraichir();
        // The focus it leaves goes to the ranking just filtered: handed to
        // the next button, the criteria would scroll to it, moving "Calcul
        // place" from under the mouse.
        if (m_appliquer->hasFocus())
            m_grille->setFocus(Qt::OtherFocusReason);
        m_appliquer->hide();
    });
    connect(m_filtre.sexe, &QComboBox::currentTextChanged, this, &PageResultatsEquipe::critereModifie);
    connect(m_filtre.typeParticipant, &QComboBox::currentTextChanged, this, &PageResultatsEquipe::critereModifie);
    connect(m_filtre.commentaire, &QComboBox::currentTextChanged, this, &PageResultatsEquipe::critereModifie);
    connect(m_filtre.toutesEquipes, &QCheckBox::toggled, this, &PageResultatsEquipe::critereModifie);
    connect(m_licences, &QTreeWidget::itemChanged, this, &PageResultatsEquipe::critereModifie);
    connect(m_categories, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
        if (!m_lecture && categorieFiltreCochee(m_filtre, item))
            critereModifie();
    });
    popupSurListeCategories(m_ws, *m_categories, 14, [this](const QPoint &at) { Q_EMIT popupCategories(at); });
    m_ws.setSelectionCategAut(14, [self = QPointer<PageResultatsEquipe>(this)](bool selection) {
        if (self)
            self->SelectionAllCategAut(selection);
    });
    connect(ajouter, &QPushButton::clicked, this, [this] {
        if (m_commandes && m_commandes->AjouterFiltre(criteresLus()))
            remplirFiltres();
    });
    connect(m_filtres, &QComboBox::activated, this, [this] {
        if (m_commandes && !m_lecture)
            appliquerChoix(m_filtres->currentData().toInt());
    });
    connect(m_supprimer, &QPushButton::clicked, this, [this] {
        if (!m_commandes || m_filtres->currentIndex() <= 0 || !m_commandes->DelteFiltre())
            return;
        // The filter deleted was the one shown: the plain ranking comes back
        // under no criteria, in the fields too, else "Ajouter filtre" would
        // store the deleted criteria again. Refused (renamed elsewhere), it
        // stays shown, under its name now.
        if (!m_commandes->noFiltreImp())
            afficherCriteres();
        remplirFiltres();
    });
    connect(maj, &QPushButton::clicked, this, [this] {
        if (m_commandes && m_commandes->UpdateFiltre())
            rafraichir();
    });
    connect(m_libelle, &QPushButton::clicked, this, [this] {
        if (!m_commandes || m_filtres->currentIndex() <= 0 || !m_commandes->UpdateNomFiltre())
            return;
        // The filter was deleted elsewhere: its criteria go from the fields
        // too, as after "Supprimer".
        if (!m_commandes->noFiltreImp())
            afficherCriteres();
        remplirFiltres();
    });
    connect(m_supprimerNonFiltres, &QPushButton::clicked, this, [this] {
        if (!m_commandes || !m_commandes->SupprimerNonFiltres())
            return;
        rafraichir();
        // Done once: the rows just rebuilt have no places to delete.
        m_supprimerNonFiltres->hide();
    });
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::TeamResults))
            charger();
        else
            // The page's commands read the race's team results object, which
            // may go with the competition (the window closed): they are made
            // again when the page shows.
            m_commandes.reset();
    });
}

PageResultatsEquipe::~PageResultatsEquipe() = default;

QPushButton *PageResultatsEquipe::bouton(const QString &nom, const QString &texte)
{
    auto *b = new QPushButton(texte);
    b->setObjectName(nom);
    return b;
}

void PageResultatsEquipe::charger()
{
    teams::cResultatEq *resultats = m_ws.resultatEq();
    m_commandes.reset();
    if (!resultats) {
        // The relays' team results are not this page's.
        m_titre->clear();
        if (m_modele)
            m_modele->clear();
        return;
    }
    races::cCourse &course = resultats->Parent();
    try {
        // The criteria, the filter shown and the sort are the race's team
        // results object's: the page shows them again when it comes back.
        m_commandes = std::make_unique<teams::PageResultatsEquipe>(m_ws.state().db(), m_ws.ui(), resultats->vue,
                                                                   course.NoCourse(), m_ws.state().modeTempsReel());
    } catch (const Error &) {
        return;
    }
    m_titre->setText(QStringLiteral("Résultats par équipe sur la course : ") + course.NomCourse());
    // The new grid model is shown before the old one goes.
    auto modele = std::make_unique<grid::GridModel>(m_ws.state().db(), m_commandes->grille());
    m_grille->setGridModel(modele.get());
    m_modele = std::move(modele);
    // Points typed: the teams were ranked with them; the grid shows the new
    // places once the write is over, on the team the cursor went to (the
    // next team clicked, whose points are typed next), else the same team.
    connect(m_modele.get(), &grid::GridModel::rowWritten, this, [this, resultats](int row) {
        if (m_commandes)
            m_commandes->AfficherConstatsEcriture();
        const QVariant ecrite = m_modele ? m_modele->key(row) : QVariant();
        QMetaObject::invokeMethod(
            this,
            [this, ecrite, modele = QPointer<grid::GridModel>(m_modele.get()), resultats] {
                // Nor once the competition is gone (the window closed over
                // the points typed): the page's commands read its objects.
                if (!modele || modele != m_modele.get() || modele->hasPending() || m_ws.resultatEq() != resultats)
                    return;
                const int courante = m_grille->currentRow();
                const QVariant cle = courante >= 0 && courante < modele->rowCount() ? modele->key(courante) : ecrite;
                const int colonne = m_grille->currentColumn();
                rafraichir();
                const int at = m_modele->rowOfKey(cle);
                if (at >= 0)
                    m_grille->setCurrentCell(at, colonne);
            },
            Qt::QueuedConnection);
    });
    m_commandes->Update();
    {
        const bool lecture = std::exchange(m_lecture, true);
        reference::afficherListe(m_filtre.typeParticipant,
                                 reference::RemplirListeTypeParticipant(m_ws.state().db(),
                                                                        course.epreuve().competition().NoCompetition(),
                                                                        QString(), false));
        // The comments the race's event's entries carry.
        reference::afficherListe(m_filtre.commentaire,
                                 reference::RemplirListeCommentaire(
                                     m_ws.state().db(), course.epreuve().NoEpreuveCompetition(), 0, QString(), false));
        m_lecture = lecture;
    }
    // The criteria in force, as the page last showed them.
    afficherCriteres();
    m_appliquer->hide();
    remplirFiltres();
}

rules::CriteresFiltreEquipe PageResultatsEquipe::criteresLus() const
{
    rules::CriteresFiltreEquipe lus;
    if (!m_commandes)
        return lus;
    lireControlesFiltreEquipe(m_filtre, lus);
    if (std::optional<QVariant> categories =
            lireCategoriesFiltre(m_filtre, m_ws.state().db(), optionsCategoriesFiltre(m_ws.competition())))
        lus.categories = *categories;
    // Licence types by their code, as the athletes hold them.
    QList<QPair<QString, bool>> licences;
    for (int i = 0; i < m_licences->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_licences->topLevelItem(i);
        licences.append({item->data(0, reference::kRoleCle).toString(), item->checkState(0) == Qt::Checked});
    }
    lus.typeLicences = GetListeCocheeTexte(licences);
    return lus;
}

void PageResultatsEquipe::afficherCriteres()
{
    const bool lecture = std::exchange(m_lecture, true);
    const rules::CriteresFiltreEquipe &c = m_commandes->criteres();
    m_filtre.sexe->setCurrentText(c.sexe);
    m_filtre.typeParticipant->setCurrentText(c.typeParticipant);
    m_filtre.commentaire->setCurrentText(c.commentaire);
    m_filtre.toutesEquipes->setChecked(c.equipeTouteClasse);
    Database &db = m_ws.state().db();
    afficherCategoriesFiltre(m_filtre, db, optionsCategoriesFiltre(m_ws.competition()), c.categories);
    reference::PickList licences =
        reference::RemplirListeTypeLicence(db, reference::PickListKind::ListView, true, false);
    const std::optional<OrderedMap<QString>> types = GetDicoFromListe(c.typeLicences);
    for (reference::PickItem &item : licences.items())
        item.checked = types && types->contains(item.key.toUpper());
    reference::afficherListe(m_licences, licences, true);
    m_lecture = lecture;
}

void PageResultatsEquipe::SelectionAllCategAut(bool selection)
{
    if (!m_commandes || m_categories->topLevelItemCount() == 0)
        return;
    cocherCategoriesFiltre(m_filtre, selection);
    critereModifie();
}

void PageResultatsEquipe::critereModifie()
{
    if (m_lecture || !m_commandes)
        return;
    m_appliquer->show();
    // No stored filter chosen: the plain ranking under the criteria in
    // force, until "Appliquer filtre" takes the fields edited.
    m_lecture = true;
    m_filtres->setCurrentIndex(-1);
    m_lecture = false;
    appliquerChoix(std::nullopt);
}

void PageResultatsEquipe::remplirFiltres()
{
    m_lecture = true;
    m_filtres->clear();
    m_filtres->addItem(QString(), 0);
    int courant = 0;
    const QList<rules::FiltreEquipeRow> filtres = m_commandes->filtres();
    for (const rules::FiltreEquipeRow &f : filtres) {
        m_filtres->addItem(f.nomFiltre, f.noFiltre);
        if (m_commandes->noFiltreImp() == f.noFiltre)
            courant = m_filtres->count() - 1;
    }
    m_filtres->setCurrentIndex(courant);
    m_nbFiltres->setText(rules::LibelleNbFiltre(qint32(filtres.size())));
    m_lecture = false;
    // The filter shown chosen again; the plain ranking keeps the criteria
    // in force.
    appliquerChoix(courant > 0 ? std::optional<qint32>(m_filtres->currentData().toInt()) : std::nullopt);
}

void PageResultatsEquipe::appliquerChoix(std::optional<qint32> choix)
{
    if (!m_commandes)
        return;
    m_commandes->SetFiltre(choix);
    // A field being edited keeps what is typed.
    if (choix)
        afficherCriteres();
    const bool plain = !m_commandes->noFiltreImp().has_value();
    m_libelle->setVisible(!plain);
    // A stored filter's criteria are fixed; the plain ranking's may be applied.
    m_appliquer->setVisible(plain);
    m_calculPlace->setVisible(plain);
    rafraichir();
}

void PageResultatsEquipe::rafraichir()
{
    if (!m_commandes || !m_modele)
        return;
    const SqlStatement s = m_commandes->requeteGrille();
    m_modele->setQuery({s.sql, s.params});
    m_modele->setSort({m_commandes->vue().champTri, m_commandes->vue().triDecroissant});
    m_modele->reload();
    // The tree's count follows the ranking just read.
    if (teams::cResultatEq *r = m_ws.resultatEq())
        m_ws.raise(Evenement::ResultatEqCountChanged, *r, -1);
    m_supprimerNonFiltres->setVisible(!m_commandes->noFiltreImp() && m_modele->rowCount() > 0);
}

} // namespace qp::workspace
