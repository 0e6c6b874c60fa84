#include "workspace/ui/PageCourse.h"

#include "core/ErrorHandler.h"
#include "grid/ui/GridView.h"
#include "model/competition/WorkspaceState.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
#include "workspace/ui/FormBinding.h"
#include "workspace/ui/GridBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

const QString kEnregistrer = QStringLiteral("cmdActionCourse(0)");
const QString kIncoherent = QStringLiteral("Attention, les critères de classement par équipe ne sont pas cohérents");
const QString kSupprimee =
    QStringLiteral("Cette course a été supprimée par un autre poste : les paramètres n'ont pas été enregistrés.");

} // namespace

PageCourse::PageCourse(Workspace &workspace, QWidget *parent)
    : QWidget(parent), m_ws(workspace), m_page(workspace.state(), [&workspace] { return workspace.course(); })
{
    const competition::FormState &etat = m_page.form();
    m_binding = new FormBinding(this);
    // Each control, named as the window names it, bound to its field.
    const auto lier = [this](const char *tag, QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        m_binding->bind(QLatin1String(tag), w);
        return w;
    };
    const auto texte = [&lier](const char *tag, const char *name) { return lier(tag, new QLineEdit, name); };
    const auto coche = [&lier](const char *tag, const char *caption, const char *name) {
        return lier(tag, new QCheckBox(QString::fromUtf8(caption)), name);
    };
    const auto liste = [&lier](const char *tag, const char *name, bool editable) {
        auto *c = new QComboBox;
        c->setEditable(editable);
        if (editable)
            c->setInsertPolicy(QComboBox::NoInsert);
        return lier(tag, c, name);
    };

    auto *page = pageLayout(*this);
    auto *general = new QFormLayout;
    page->addLayout(general);
    general->addRow(QString(), coche("modifiable", "épreuve codifiée", "chkModifiable"));
    general->addRow(QStringLiteral("(Selon les codes ZAT)"), liste("codeappel", "cboCodeAppel", false));
    general->addRow(QStringLiteral("Nom de la course"), texte("nomcourse", "txtNomCourse"));
    general->addRow(QStringLiteral("Distance (m)"), texte("distancecourse", "txtDistanceCourse"));
    general->addRow(QString(), coche("epreuveduree", "épreuve en durée", "chkEpreuveDuree"));
    general->addRow(QStringLiteral("Durée"), texte("duree", "txtDuree"));
    general->addRow(QStringLiteral("Distance du départ au 1er tour (m)"), texte("distancedepart", "txtDistanceDepart"));
    general->addRow(QStringLiteral("Distance du tour (m)"), texte("distancetour", "txtDistanceTour"));
    general->addRow(QStringLiteral("Catégorie"), liste("categorie", "cboCategorie", true));
    general->addRow(QStringLiteral("Sexe"), liste("sexe", "cboSexe", false));
    general->addRow(QStringLiteral("Heure"), texte("heurecourse", "txtHeureCourse"));
    general->addRow(QStringLiteral("Commentaire"), texte("commentaire", "txtCommentaire"));
    general->addRow(QStringLiteral("Ordre d'édition"), texte("ordreedit", "txtOrdreEdit"));
    general->addRow(QStringLiteral("Type cross"), liste("typecross", "cboTypeCross", false));
    general->addRow(QString(), coche("controlecateg", "contrôle de la catégorie", "chkControleCateg"));
    auto *categoriesAut = new QTreeWidget;
    categoriesAut->setHeaderLabels({QStringLiteral("Cat. autorisée(s)")});
    categoriesAut->setRootIsDecorated(false);
    categoriesAut->setMaximumHeight(172);
    general->addRow(QString(), lier("categorieaut", categoriesAut, "lvwCategorieAut"));
    general->addRow(QString(), coche("epadaptejeune", "épreuve adaptée jeunes", "chkEpAdapteJeune"));

    auto *equipe = new QGroupBox(QStringLiteral("Classement par équipe"));
    auto *criteres = new QFormLayout(equipe);
    auto *mode = new QWidget;
    auto *options = new QHBoxLayout(mode);
    options->setContentsMargins(0, 0, 0, 0);
    const reference::PickList &captions = etat.items(QStringLiteral("classementpt"));
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(captions[i].text, mode);
        r->setObjectName(QStringLiteral("optClassementPT(%1)").arg(i));
        options->addWidget(r);
    }
    criteres->addRow(lier("classementpt", mode, "fraClassementPT"));
    criteres->addRow(QStringLiteral("nb. athlètes composant l'équipe"), texte("nbathleteind", "txtNbAthleteInd"));
    criteres->addRow(QStringLiteral("nb. athlètes comptant dans l'équipe"), texte("nbathleteeq", "txtNbAthleteEq"));
    criteres->addRow(QStringLiteral("nb. hommes Min. dans la composition de l'équipe"), texte("nbhind", "txtNbHInd"));
    criteres->addRow(QStringLiteral("nb. femmes Min. dans la composition de l'équipe"), texte("nbfind", "txtNbFInd"));
    criteres->addRow(QStringLiteral("nb. athlètes autorisés dans la composition de l'équipe (étrangers ou mutés)"),
                     texte("nbetrangeraut", "txtNbEtrangerAut"));
    page->addWidget(equipe);

    // The race's qualification criteria, and the number of qualified teams
    // saved with the race.
    auto *cadre = new QGroupBox(etat.text(QStringLiteral("fraSousPropriete(18)")));
    lier("fraSousPropriete(18)", cadre, "fraSousPropriete(18)");
    auto *qualif = new QVBoxLayout(cadre);
    qualif->addWidget(lier("lblTitreQualif", new QLabel, "lblTitreQualif"));
    m_grilleQualif = new grid::ui::GridView(m_ws.ui(), cadre);
    m_grilleQualif->setMinimumHeight(120);
    qualif->addWidget(lier("dbgDonnee(18)", m_grilleQualif, "dbgDonnee(18)"));
    new GridBinding(m_ws.state().donnees(), *m_grilleQualif, grid::Grille::QualifCourse);
    auto *actions = new QHBoxLayout;
    std::array<QPushButton *, 2> boutons{};
    for (int i = 0; i < 2; ++i) {
        const QString nom = QStringLiteral("cmdActionQualifCourse(%1)").arg(i);
        boutons[i] = new QPushButton;
        boutons[i]->setObjectName(nom);
        m_binding->bind(nom, boutons[i]);
        actions->addWidget(boutons[i]);
    }
    actions->addStretch(1);
    qualif->addLayout(actions);
    auto *nbQ = new QHBoxLayout;
    auto *libelleNbQ = new QLabel;
    nbQ->addWidget(lier("lblNbEquipeQualif", libelleNbQ, "lblNbEquipeQualif"));
    QWidget *nbQEq = texte("nbqeq", "txtNbQEq");
    libelleNbQ->setBuddy(nbQEq);
    nbQ->addWidget(nbQEq);
    nbQ->addStretch(1);
    qualif->addLayout(nbQ);
    page->addWidget(cadre);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(kEnregistrer);
    m_enregistrer->setVisible(m_ws.state().pages().buttonVisible(kEnregistrer));
    page->addWidget(m_enregistrer, 0, Qt::AlignRight);
    page->addStretch(1);

    m_binding->setState(&m_page.form());
    connect(m_binding, &FormBinding::edited, this,
            [this](const QString &tag) { lancer([&] { m_page.modifie(tag); }); });
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    connect(boutons[0], &QPushButton::clicked, this, [this] { lancer([&] { m_page.AddCritereQualif(); }); });
    connect(boutons[1], &QPushButton::clicked, this, [this] { lancer([&] { m_page.importerCriteresQualif(); }); });
    // A header click sorts the criteria; an import follows that order.
    connect(m_grilleQualif, &grid::ui::GridView::sorted, this,
            [this](const grid::Sort &sort) { m_page.trierQualif(sort); });
    m_ws.commandes().add(QStringLiteral("DeleteQualifCourse"),
                         [self = QPointer<PageCourse>(this)](const QVariantList &) {
                             if (self)
                                 self->DeleteCritereQualif();
                         });
    competition::Pages &pages = m_ws.state().pages();
    connect(&pages, &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrer)
            m_enregistrer->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&pages, &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().visible() == competition::Page::Race)
            lancer([&] { m_page.AfficheParam(); });
    });
}

PageCourse::~PageCourse() = default;

template <typename F> void PageCourse::lancer(F &&appel)
{
    try {
        appel();
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    for (const Error &e : m_page.erreurs())
        TraiteErreur(m_ws.ui(), e);
}

QWidget *PageCourse::control(const QString &tag) const
{
    return m_binding->control(tag);
}

bool PageCourse::enregistrer()
{
    races::cCourse *c = m_ws.course();
    if (!c)
        return false;
    events::cEpreuve &epreuve = c->epreuve();
    races::EnregistrementPage bilan{races::EnregistrementPage::Etat::Echec};
    lancer([&] { bilan = m_page.enregistrer(); });
    Interaction &ui = m_ws.ui();
    switch (bilan.etat) {
    case races::EnregistrementPage::Etat::Enregistre:
        if (bilan.ordreChange)
            m_ws.RefreshNodeCourses(epreuve);
        return true;
    case races::EnregistrementPage::Etat::Incoherent:
        ui.message(kIncoherent, Buttons::Ok, Icon::Exclamation);
        return false;
    case races::EnregistrementPage::Etat::Refuse: {
        TraiteErreur(ui, messageError(bilan.refus->message));
        // The cursor goes back to the control of the value refused.
        const competition::FormState &etat = m_page.form();
        const QString champ = bilan.refus->field;
        if (etat.has(champ) && etat.visible(champ) && etat.enabled(champ))
            m_page.form().focus(champ);
        return false;
    }
    case races::EnregistrementPage::Etat::Supprimee:
        ui.message(kSupprimee, Buttons::Ok, Icon::Exclamation);
        m_ws.RefreshNodeCourses(epreuve);
        return false;
    case races::EnregistrementPage::Etat::Echec:
        return false;
    }
    return false;
}

void PageCourse::DeleteCritereQualif()
{
    lancer([&] { m_page.DeleteCritereQualif(m_grilleQualif->selectedRowNumbers()); });
}

} // namespace qp::workspace
