#include "workspace/ui/PageCourse.h"

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ChampsCombo.h"
#include "workspace/ui/FormBinding.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/LongueurCombo.h"
#include "workspace/ui/PopupCategories.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace qp::workspace
{

namespace
{

const QString kEnregistrerCourse = QStringLiteral("cmdActionCourse(0)");
constexpr int kLongueurCategorie = 5;
const QString kIncoherent = QStringLiteral("Attention, les critères de classement par équipe ne sont pas cohérents");
const QString kCourseSupprimee = QStringLiteral(
    "Cette course et sa liste d'engagé(e)s ont été supprimées par un autre poste : les paramètres n'ont pas été "
    "enregistrés.");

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

    // Labels wrap and long rows put their box under the label, so that the
    // page fits a narrow window without a horizontal scroll bar.
    const auto libelle = [](const QString &caption) {
        auto *l = new QLabel(caption);
        l->setWordWrap(true);
        return l;
    };
    const auto formulaire = [] {
        auto *f = new QFormLayout;
        f->setRowWrapPolicy(QFormLayout::WrapLongRows);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        return f;
    };

    auto *page = new QVBoxLayout(this);
    auto *titre = new QLabel;
    titre->setWordWrap(true);
    page->addWidget(lier("lblTitrePropriete(7)", titre, "lblTitrePropriete(7)"));
    // The race's fields scroll on a small screen, so that the qualification
    // grid under them keeps its rows in view.
    auto *champs = new QWidget;
    auto *haut = new QVBoxLayout(champs);
    haut->setContentsMargins(0, 0, 0, 0);
    QScrollArea *defilement = defilementVertical(champs);
    page->addWidget(defilement);
    auto *general = formulaire();
    haut->addLayout(general);
    m_codifiee = coche("modifiable", "épreuve codifiée", "chkModifiable");
    general->addRow(m_codifiee);
    // The official code and the name come and go as the coded-event box and
    // the official event change: hidden, each keeps its room, so that the
    // fields under them stay under the mouse (a name typed where it stood
    // went into the distance). A form drops a row whose label and field are
    // both hidden, room kept or not: each field sits in a box that stays, and
    // its label follows it. The code's box shows only where the coded-event
    // box does (road races): elsewhere the code never comes.
    m_ligneCode = {libelle(QStringLiteral("(Selon les codes ZAT)")), liste("codeappel", "cboCodeAppel", false)};
    m_boiteCode = boiteGardee(*m_ligneCode[1]);
    general->addRow(m_ligneCode[0], m_boiteCode);
    m_ligneNom = {libelle(QStringLiteral("nom course")), texte("nomcourse", "txtNomCourse")};
    general->addRow(m_ligneNom[0], boiteGardee(*m_ligneNom[1]));
    for (QWidget *w : {m_ligneCode[0], m_ligneNom[0]})
        garderPlace(*w);
    for (QWidget *w : {m_codifiee, m_ligneCode[1], m_ligneNom[1]})
        w->installEventFilter(this);
    // The distance box, or the duration box in its place for a race over a
    // duration, under one label that says which.
    auto *mesure = new QWidget;
    auto *mesures = new QHBoxLayout(mesure);
    mesures->setContentsMargins(0, 0, 0, 0);
    mesures->addWidget(texte("distancecourse", "txtDistanceCourse"));
    mesures->addWidget(texte("duree", "txtDuree"));
    auto *libelleMesure = libelle(QString());
    general->addRow(lier("lblCourse(2)", libelleMesure, "lblCourse(2)"), mesure);
    general->addRow(libelle(QStringLiteral("jour")), liste("jourcourse", "cboJourCourse", false));
    general->addRow(libelle(QStringLiteral("heure")), texte("heurecourse", "txtHeureCourse"));
    general->addRow(libelle(QStringLiteral("commentaire")), texte("commentaire", "txtCommentaire"));
    general->addRow(lier("lblCourse(8)", libelle(QString()), "lblCourse(8)"), liste("categorie", "cboCategorie", true));
    general->addRow(lier("lblCourse(7)", libelle(QString()), "lblCourse(7)"), liste("sexe", "cboSexe", false));
    general->addRow(libelle(QStringLiteral("type cross")), liste("typecross", "cboTypeCross", false));
    general->addRow(libelle(QStringLiteral("ordre édition")), texte("ordreedit", "txtOrdreEdit"));
    general->addRow(coche("controlecateg", "contrôle de la catégorie", "chkControleCateg"));
    auto *categoriesAut = new QTreeWidget;
    categoriesAut->setHeaderLabels({QStringLiteral("Cat. autorisée(s)")});
    categoriesAut->setRootIsDecorated(false);
    categoriesAut->setMaximumHeight(172);
    general->addRow(lier("categorieaut", categoriesAut, "lvwCategorieAut"));
    general->addRow(coche("epadaptejeune", "épreuve adaptée jeunes", "chkEpAdapteJeune"));
    popupSurListeCategories(m_ws, *categoriesAut, 7, [this](const QPoint &at) { Q_EMIT popupCategories(at); });

    // The laps of a race over a duration.
    auto *duree = lier("fraContainer(8)", new QWidget, "fraContainer(8)");
    auto *tours = formulaire();
    tours->setContentsMargins(0, 0, 0, 0);
    duree->setLayout(tours);
    tours->addRow(coche("epreuveduree", "épreuve en durée", "chkEpreuveDuree"));
    tours->addRow(libelle(QStringLiteral("distance du départ au 1er tour (m)")),
                  texte("distancedepart", "txtDistanceDepart"));
    tours->addRow(libelle(QStringLiteral("distance d'un tour (m)")), texte("distancetour", "txtDistanceTour"));
    haut->addWidget(duree);

    auto *equipe = new QGroupBox(etat.text(QStringLiteral("fraSousPropriete(13)")));
    lier("fraSousPropriete(13)", equipe, "fraSousPropriete(13)");
    // Long labels: each above its box, on the whole width of the frame (a
    // wrapped label in the label column took three lines on a small screen).
    auto *criteres = formulaire();
    equipe->setLayout(criteres);
    const auto critere = [&criteres, &libelle](const QString &caption, QWidget *champ) {
        QLabel *l = libelle(caption);
        l->setBuddy(champ);
        criteres->addRow(l);
        criteres->addRow(champ);
    };
    auto *mode = new QWidget;
    auto *options = new QHBoxLayout(mode);
    options->setContentsMargins(0, 0, 0, 0);
    const reference::PickList &captions = etat.items(QStringLiteral("classementpt"));
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(captions[i].text, mode);
        r->setObjectName(QStringLiteral("optClassementPT(%1)").arg(i));
        options->addWidget(r);
    }
    options->addStretch(1);
    criteres->addRow(lier("classementpt", mode, "fraClassementPT"));
    critere(QStringLiteral("nb. athlètes composant l'équipe"), texte("nbathleteind", "txtNbAthleteInd"));
    critere(QStringLiteral("nb. athlètes comptant dans l'équipe"), texte("nbathleteeq", "txtNbAthleteEq"));
    critere(QStringLiteral("nb. hommes Min. dans la composition de l'équipe"), texte("nbhind", "txtNbHInd"));
    critere(QStringLiteral("nb. femmes Min. dans la composition de l'équipe"), texte("nbfind", "txtNbFInd"));
    critere(QStringLiteral("nb. athlètes autorisés dans la composition de l'équipe (étrangers ou mutés)"),
            texte("nbetrangeraut", "txtNbEtrangerAut"));
    critere(QStringLiteral("épreuve adaptée jeune : unité affichage (m, tours)"),
            texte("uniteresequipe", "txtUniteResEquipe"));
    haut->addWidget(equipe);

    // The race's qualification criteria, and the number of qualified teams
    // saved with the race.
    auto *cadre = new QGroupBox(etat.text(QStringLiteral("fraSousPropriete(18)")));
    lier("fraSousPropriete(18)", cadre, "fraSousPropriete(18)");
    auto *qualif = new QVBoxLayout(cadre);
    qualif->addWidget(lier("lblTitreQualif", new QLabel, "lblTitreQualif"));
    m_grilleQualif = new grid::ui::GridView(m_ws.ui(), cadre);
    garderLignes(*m_grilleQualif, 5);
    qualif->addWidget(lier("dbgDonnee(18)", m_grilleQualif, "dbgDonnee(18)"), 1);
    new GridBinding(m_ws.state().donnees(), *m_grilleQualif, grid::Grille::QualifCourse);
    // The categories and the condition's unit are picked from their lists.
    typingHelpList(m_ws, *m_grilleQualif, this);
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
    // One line: wrapped beside its box it took three.
    auto *libelleNbQ = new QLabel;
    nbQ->addWidget(lier("lblNbEquipeQualif", libelleNbQ, "lblNbEquipeQualif"));
    QWidget *nbQEq = texte("nbqeq", "txtNbQEq");
    libelleNbQ->setBuddy(nbQEq);
    nbQ->addWidget(nbQEq);
    nbQ->addStretch(1);
    qualif->addLayout(nbQ);
    page->addWidget(cadre, 1);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(kEnregistrerCourse);
    // Hidden, the button keeps its room: the fields above do not move under
    // the mouse when the first change shows it.
    QSizePolicy tenir = m_enregistrer->sizePolicy();
    tenir.setRetainSizeWhenHidden(true);
    m_enregistrer->setSizePolicy(tenir);
    m_enregistrer->setVisible(m_ws.state().pages().buttonVisible(kEnregistrerCourse));
    page->addWidget(m_enregistrer, 0, Qt::AlignRight);

    m_binding->setState(&m_page.form());
    // The boxes whose leaving the page handles.
    for (const char *tag : {"heurecourse", "duree", "codeappel", "categorie"})
        m_binding->control(QLatin1String(tag))->installEventFilter(this);
    // A category of five characters at most, completed from its list; left
    // for "Enregistrer", read by the save.
    limiterLongueur(*qobject_cast<QComboBox *>(m_binding->control(QStringLiteral("categorie"))), m_ws.ui(),
                    kLongueurCategorie,
                    [this] {
                        m_boiteEnSaisie.clear();
                        lancer([&] { m_page.quitte(QStringLiteral("categorie")); });
                    },
                    {m_enregistrer});
    connect(m_binding, &FormBinding::edited, this,
            [this](const QString &tag) { lancer([&] { m_page.modifie(tag); }); });
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    competition::Pages *etatPages = &m_ws.state().pages();
    m_ws.setPageModifiee(competition::Page::Race,
                         {.modifiee = [etatPages] { return etatPages->buttonVisible(kEnregistrerCourse); },
                          .enregistrer = [self = QPointer<PageCourse>(this)] { return !self || self->enregistrer(); },
                          .abandonner = [etatPages] { etatPages->setButtonVisible(kEnregistrerCourse, false); }});
    connect(boutons[0], &QPushButton::clicked, this, [this] { lancer([&] { m_page.AddCritereQualif(); }); });
    connect(boutons[1], &QPushButton::clicked, this, [this] { lancer([&] { m_page.importerCriteresQualif(); }); });
    // A header click sorts the criteria, read again from the first one; an
    // import follows that order.
    m_grilleQualif->setSortKeepsRow(false);
    connect(m_grilleQualif, &grid::ui::GridView::sorted, this,
            [this](const grid::Sort &sort) { m_page.trierQualif(sort); });
    // The criteria selected deleted: the one being typed among them is not
    // written first.
    m_ws.commandes().setGarde(QStringLiteral("DeleteQualifCourse"),
                              {workspace::LignesEnCours::Supprimees, [self = QPointer<PageCourse>(this)] {
                                   return self && self->ligneTapeeChoisie()
                                              ? QList<grid::Grille>{grid::Grille::QualifCourse}
                                              : QList<grid::Grille>();
                               }});
    m_ws.commandes().add(QStringLiteral("DeleteQualifCourse"),
                         [self = QPointer<PageCourse>(this)](const QVariantList &) {
                             if (self)
                                 self->DeleteCritereQualif();
                         });
    m_ws.setSelectionCategAut(7, [self = QPointer<PageCourse>(this)](bool selection) {
        if (self)
            self->lancer([&] { self->m_page.SelectionAllCategAut(selection); });
    });
    competition::Pages &pages = m_ws.state().pages();
    connect(&pages, &competition::Pages::buttonChanged, this, [this](const QString &name) {
        if (name == kEnregistrerCourse)
            m_enregistrer->setVisible(m_ws.state().pages().buttonVisible(name));
    });
    connect(&pages, &competition::Pages::visibleChanged, this, [this, defilement] {
        if (m_ws.state().pages().visible() != competition::Page::Race)
            return;
        // A race shown starts at the top of its fields, whatever the last
        // one was scrolled to, with no box being typed.
        defilement->verticalScrollBar()->setValue(0);
        m_boiteEnSaisie.clear();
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
    for (const QString &avertissement : m_page.avertissements())
        m_ws.ui().message(avertissement, Buttons::Ok, Icon::Information);
}

void PageCourse::garderPlace(QWidget &w)
{
    QSizePolicy p = w.sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w.setSizePolicy(p);
}

QWidget *PageCourse::boiteGardee(QWidget &champ)
{
    auto *boite = new QWidget;
    auto *l = new QVBoxLayout(boite);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(&champ);
    garderPlace(champ);
    return boite;
}

bool PageCourse::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (watched == m_codifiee)
            m_boiteCode->setVisible(!m_codifiee->isHidden());
        for (const std::array<QWidget *, 2> &ligne : {m_ligneCode, m_ligneNom})
            if (watched == ligne[1])
                ligne[0]->setVisible(!ligne[1]->isHidden());
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    // Not when another window (a message) or a popup takes the focus.
    const Qt::FocusReason raison = static_cast<QFocusEvent *>(event)->reason();
    if (focusStaysWithTheBox(raison))
        return QWidget::eventFilter(watched, event);
    // Nor when the page goes (its changes dropped with "Non" on leaving it):
    // the value refused was told again, the cursor sent back into a box no
    // longer shown, and once more at each move of the focus.
    if (event->type() == QEvent::FocusOut && !static_cast<QWidget *>(watched)->isVisible())
        return QWidget::eventFilter(watched, event);
    // The category's leaving is its length's rule (which then completes it
    // from the list): here only its being typed is noted.
    if (watched == m_binding->control(QStringLiteral("categorie"))) {
        // (Refused, the box took the focus back already.)
        const auto *boite = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn)
            m_boiteEnSaisie = QStringLiteral("categorie");
        else if (!boite->hasFocus() && (raison != Qt::MouseFocusReason || QApplication::focusWidget() != m_enregistrer))
            m_boiteEnSaisie.clear();
        return QWidget::eventFilter(watched, event);
    }
    for (const char *tag : {"heurecourse", "duree", "codeappel"}) {
        if (watched != m_binding->control(QLatin1String(tag)))
            continue;
        if (event->type() == QEvent::FocusIn) {
            lancer([&] { m_page.entre(QLatin1String(tag)); });
            m_boiteEnSaisie = QLatin1String(tag);
            break;
        }
        // Left for "Enregistrer" with the mouse: the save reads the box as
        // leaving it does, and tells a refusal once (the box told it, then
        // the save, then the box again as the save gave it the focus back).
        if (raison == Qt::MouseFocusReason && QApplication::focusWidget() == m_enregistrer)
            break;
        m_boiteEnSaisie.clear();
        lancer([&] { m_page.quitte(QLatin1String(tag)); });
        break;
    }
    return QWidget::eventFilter(watched, event);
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
    // The box being typed is read as leaving it reads it, whatever asks for
    // the save ("Enregistrer", the window's closing answered "Oui"): "1030"
    // typed in the start time is 10:30 (it was refused, read as typed). A
    // refusal is told, the cursor back in the box, and nothing is saved.
    if (const QString tag = std::exchange(m_boiteEnSaisie, {}); !tag.isEmpty()) {
        // A category longer than its field is told as leaving its box tells
        // it ("1e3" typed was saved as a category no list holds).
        const QString texte = m_page.form().text(tag);
        if (tag == QLatin1String("categorie") && texte.size() > kLongueurCategorie) {
            TraiteErreur(m_ws.ui(), messageError(schema::kMessageValueTooLong),
                         {.contexte = QStringLiteral("(%1car.)").arg(kLongueurCategorie)});
            m_page.form().focus(tag);
            return false;
        }
        bool lu = true;
        lancer([&] { lu = m_page.quitte(tag); });
        if (!lu)
            return false;
    }
    events::cEpreuve &epreuve = c->epreuve();
    races::EnregistrementPage bilan{races::EnregistrementPage::Etat::Echec};
    lancer([&] { bilan = m_page.enregistrer(); });
    Interaction &ui = m_ws.ui();
    switch (bilan.etat) {
    case races::EnregistrementPage::Etat::Enregistre:
        if (bilan.ordreChange) {
            // The races are read again in their new order; the race's node is
            // selected again, which shows its page as saved.
            const QString key = c->key;
            m_ws.RefreshNodeCourses(epreuve);
            m_ws.NodeClick(key);
        }
        return true;
    case races::EnregistrementPage::Etat::Incoherent:
        ui.message(kIncoherent, Buttons::Ok, Icon::Information);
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
    case races::EnregistrementPage::Etat::Recreee: {
        // Another workstation deleted it: the page's values went into a new
        // row of the event; the event's races are read again and the new
        // one's node selected, its page shown as saved.
        const QString eventKey = epreuve.key;
        m_ws.RefreshNodeCourses(epreuve);
        m_ws.NodeClick(competition::objectKey(bilan.nouvelle, competition::NodeType::Race, eventKey));
        return true;
    }
    case races::EnregistrementPage::Etat::Supprimee:
        // Its event is gone too: a race of no list is not written.
        ui.message(kCourseSupprimee, Buttons::Ok, Icon::Exclamation);
        m_ws.state().pages().setButtonVisible(kEnregistrerCourse, false); // nothing left to save
        m_ws.RefreshNodeCourses(epreuve);
        return false;
    case races::EnregistrementPage::Etat::Echec:
        return false;
    }
    return false;
}

bool PageCourse::ligneTapeeChoisie() const
{
    const int tapee = m_grilleQualif->typedRow();
    return tapee >= 0 && m_grilleQualif->selectedRowNumbers().contains(tapee);
}

void PageCourse::DeleteCritereQualif()
{
    // The criterion being typed goes with what was typed.
    if (ligneTapeeChoisie())
        m_grilleQualif->dropRowChanges();
    lancer([&] { m_page.DeleteCritereQualif(m_grilleQualif->selectedRowNumbers()); });
}

} // namespace qp::workspace
