/*
 * Shows the parameters of the workspace's current race, lets the user edit them and saves them,
 * together with its team ranking criteria and its grid of qualification criteria. Showing the race
 * fills the fields under a loading flag, so that the change signals are not taken for typing. A
 * user's change reveals the save button, and a change to a selecting parameter also proposes the
 * reference team criteria and hides the race's own qualification criteria. Saving gathers the
 * fields, checks them, writes them, then reloads the race's row. The qualification grid has its
 * own model, rebuilt after an addition, a deletion or an import.
 */
#include "workspace/ui/RacePage.h"

#include "core/ErrorHandler.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/athletes/Contextes.h"
#include "model/competition/DataControls.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/GrilleQualif.h"
#include "model/races/ParamCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "reference/ui/PickListWidgets.h"
#include "rules/CriteresEquipe.h"
#include "rules/CriteresQualif.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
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

constexpr int kIndexQualif = competition::grille::kQualifCourse;

const QString kIncoherent = QStringLiteral("Attention, les critères de classement par équipe ne sont pas cohérents");
const QString kSupprimee =
    QStringLiteral("Cette course a été supprimée par un autre poste : les paramètres n'ont pas été enregistrés.");

// A maxLength of 0 keeps the line edit's default limit. The box has no parent yet; the layout it
// is added to gives it one.
QLineEdit *boite(const QString &name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The caller decides what counts as empty: a distance of 0 shows as blank, while a lap distance of
// 0 shows as "0" in a race over a fixed duration.
QString nombre(qint32 n, bool vide)
{
    return vide ? QString() : QString::number(n);
}

} // namespace

RacePage::RacePage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    auto *page = pageLayout(*this);
    auto *general = new QFormLayout;
    m_general = general;
    m_nom = boite(QStringLiteral("txtNomCourse"), 100);
    m_distance = boite(QStringLiteral("txtDistanceCourse"), 10);
    m_epreuveDuree = new QCheckBox(QStringLiteral("épreuve en durée"));
    m_epreuveDuree->setObjectName(QStringLiteral("chkEpreuveDuree"));
    m_duree = boite(QStringLiteral("txtDuree"), 12);
    m_depart = boite(QStringLiteral("txtDistanceDepart"), 10);
    m_tour = boite(QStringLiteral("txtDistanceTour"), 10);
    m_categorie = new QComboBox;
    m_categorie->setObjectName(QStringLiteral("cboCategorie"));
    m_categorie->setEditable(true);
    m_sexe = new QComboBox;
    m_sexe->setObjectName(QStringLiteral("cboSexe"));
    m_sexe->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    m_heure = boite(QStringLiteral("txtHeureCourse"), 8);
    m_commentaire = boite(QStringLiteral("txtCommentaire"), 80);
    m_ordreEdit = boite(QStringLiteral("txtOrdreEdit"), 5);
    m_controleCateg = new QCheckBox(QStringLiteral("contrôle de la catégorie"));
    m_controleCateg->setObjectName(QStringLiteral("chkControleCateg"));
    m_epAdapteJeune = new QCheckBox(QStringLiteral("épreuve adaptée jeunes"));
    m_epAdapteJeune->setObjectName(QStringLiteral("chkEpAdapteJeune"));
    m_codifiee = new QCheckBox(QStringLiteral("épreuve codifiée"));
    m_codifiee->setObjectName(QStringLiteral("chkModifiable"));
    m_codeAppel = new QComboBox;
    m_codeAppel->setObjectName(QStringLiteral("cboCodeAppel"));
    m_typeCross = new QComboBox;
    m_typeCross->setObjectName(QStringLiteral("cboTypeCross"));
    reference::afficherListe(m_typeCross, reference::RemplirComboTypeCross());
    m_vueCategoriesAut = new QTreeWidget;
    m_vueCategoriesAut->setObjectName(QStringLiteral("lvwCategorieAut"));
    m_vueCategoriesAut->setHeaderLabels({QStringLiteral("Cat. autorisée(s)")});
    m_vueCategoriesAut->setRootIsDecorated(false);
    m_vueCategoriesAut->setMaximumHeight(172);
    general->addRow(QString(), m_codifiee);
    general->addRow(QStringLiteral("(Selon les codes ZAT)"), m_codeAppel);
    general->addRow(QStringLiteral("Nom de la course"), m_nom);
    general->addRow(QStringLiteral("Distance (m)"), m_distance);
    general->addRow(QString(), m_epreuveDuree);
    general->addRow(QStringLiteral("Durée"), m_duree);
    general->addRow(QStringLiteral("Distance du départ au 1er tour (m)"), m_depart);
    general->addRow(QStringLiteral("Distance du tour (m)"), m_tour);
    general->addRow(QStringLiteral("Catégorie"), m_categorie);
    general->addRow(QStringLiteral("Sexe"), m_sexe);
    general->addRow(QStringLiteral("Heure"), m_heure);
    general->addRow(QStringLiteral("Commentaire"), m_commentaire);
    general->addRow(QStringLiteral("Ordre d'édition"), m_ordreEdit);
    general->addRow(QStringLiteral("Type cross"), m_typeCross);
    general->addRow(QString(), m_controleCateg);
    general->addRow(QString(), m_vueCategoriesAut);
    general->addRow(QString(), m_epAdapteJeune);
    page->addLayout(general);

    auto *equipe = new QGroupBox(QStringLiteral("Classement par équipe"));
    auto *criteres = new QFormLayout(equipe);
    m_place = new QRadioButton(QStringLiteral("classement à la place"));
    m_place->setObjectName(QStringLiteral("optClassementPT(0)"));
    m_temps = new QRadioButton(QStringLiteral("classement au temps"));
    m_temps->setObjectName(QStringLiteral("optClassementPT(1)"));
    auto *mode = new QHBoxLayout;
    mode->addWidget(m_place);
    mode->addWidget(m_temps);
    criteres->addRow(mode);
    m_nbAthleteInd = boite(QStringLiteral("txtNbAthleteInd"), 5);
    m_nbAthleteEq = boite(QStringLiteral("txtNbAthleteEq"), 5);
    m_nbHInd = boite(QStringLiteral("txtNbHInd"), 5);
    m_nbFInd = boite(QStringLiteral("txtNbFInd"), 5);
    m_nbEtrangerAut = boite(QStringLiteral("txtNbEtrangerAut"), 5);
    criteres->addRow(QStringLiteral("nb. athlètes composant l'équipe"), m_nbAthleteInd);
    criteres->addRow(QStringLiteral("nb. athlètes comptant dans l'équipe"), m_nbAthleteEq);
    criteres->addRow(QStringLiteral("nb. hommes Min. dans la composition de l'équipe"), m_nbHInd);
    criteres->addRow(QStringLiteral("nb. femmes Min. dans la composition de l'équipe"), m_nbFInd);
    criteres->addRow(QStringLiteral("nb. athlètes autorisés dans la composition de l'équipe (étrangers ou mutés)"),
                     m_nbEtrangerAut);
    page->addWidget(equipe);

    // The race's qualification criteria, and the number of qualified teams
    // saved with the race.
    m_cadreQualif = new QGroupBox(QStringLiteral("Critères de qualification"));
    m_cadreQualif->setObjectName(QStringLiteral("fraSousPropriete(18)"));
    auto *qualif = new QVBoxLayout(m_cadreQualif);
    m_titreQualif = new QLabel;
    qualif->addWidget(m_titreQualif);
    m_grilleQualif = new grid::ui::GridView(m_ws.ui(), m_cadreQualif);
    m_grilleQualif->setObjectName(QStringLiteral("dbgDonnee(18)"));
    m_grilleQualif->setMinimumHeight(120);
    qualif->addWidget(m_grilleQualif);
    new GridBinding(m_ws.state().donnees(), *m_grilleQualif, kIndexQualif);
    auto *actions = new QHBoxLayout;
    const std::array<QString, 2> libelles{QStringLiteral("Nouveau"), QStringLiteral("Importer critères qualification")};
    // The captions and the buttons go by the same index, and the connections below rely on it: 0
    // adds a criterion, 1 imports them. There must be no more buttons than captions.
    for (size_t i = 0; i < m_actionsQualif.size(); ++i) {
        m_actionsQualif[i] = new QPushButton(libelles[i]);
        m_actionsQualif[i]->setObjectName(QStringLiteral("cmdActionQualifCourse(%1)").arg(i));
        actions->addWidget(m_actionsQualif[i]);
    }
    actions->addStretch(1);
    qualif->addLayout(actions);
    auto *nbQ = new QHBoxLayout;
    m_lblNbQEq = new QLabel(QStringLiteral("nb. équipes qualifiées sur la course"));
    m_lblNbQEq->setObjectName(QStringLiteral("lblNbEquipeQualif"));
    m_nbQEq = boite(QStringLiteral("txtNbQEq"), 5);
    m_lblNbQEq->setBuddy(m_nbQEq);
    nbQ->addWidget(m_lblNbQEq);
    nbQ->addWidget(m_nbQEq);
    nbQ->addStretch(1);
    qualif->addLayout(nbQ);
    page->addWidget(m_cadreQualif);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(QStringLiteral("cmdActionCourse(0)"));
    m_enregistrer->hide();
    page->addWidget(m_enregistrer, 0, Qt::AlignRight);
    page->addStretch(1);

    // Must come after the layouts are attached to the page, since findChildren sees a box once it
    // is a descendant. textEdited fires for typing and not for setText, so filling a box from code
    // does not reveal the save button.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, &RacePage::modifie);
    // Unlike textEdited, toggled also fires when the code sets the box; modifie relies on
    // m_lecture to ignore those changes during loading.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        connect(c, &QCheckBox::toggled, this, &RacePage::modifie);
    // One connection is enough for both radio buttons: they exclude each other, so choosing the
    // other one toggles this one too.
    connect(m_place, &QRadioButton::toggled, this, &RacePage::modifie);
    connect(m_categorie, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    connect(m_sexe, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    connect(m_typeCross, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    // The order counts: the default criteria take the cross type into account when its field is
    // visible, so that visibility must first follow the new category.
    connect(m_categorie, &QComboBox::currentTextChanged, this, [this] {
        majAffichageTypeCross();
        criteresEquipeParDefaut();
    });
    connect(m_sexe, &QComboBox::currentTextChanged, this, &RacePage::criteresEquipeParDefaut);
    connect(m_typeCross, &QComboBox::currentTextChanged, this, &RacePage::criteresEquipeParDefaut);
    // The event's defaults are put in with setText, which emits no textEdited, hence the explicit
    // call to modifie at the end.
    connect(m_codeAppel, &QComboBox::currentIndexChanged, this, [this] {
        criteresEquipeParDefaut();
        epreuveOfficielleChoisie();
        modifie();
    });
    connect(m_codifiee, &QCheckBox::toggled, this, [this] {
        majAffichageCodification();
        criteresEquipeParDefaut();
    });
    connect(m_controleCateg, &QCheckBox::toggled, this, &RacePage::majAffichage);
    connect(m_vueCategoriesAut, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { cocheCategorieAut(item); });
    connect(m_epreuveDuree, &QCheckBox::toggled, this, &RacePage::majAffichage);
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    connect(m_actionsQualif[0], &QPushButton::clicked, this, &RacePage::AddCritereQualif);
    connect(m_actionsQualif[1], &QPushButton::clicked, this, &RacePage::importerCriteresQualif);
    // A header click sorts the criteria; an import follows that order.
    connect(m_grilleQualif, &grid::ui::GridView::sorted, this, [this](const grid::Sort &sort) {
        if (races::cCourse *c = m_ws.course())
            c->triQualif = {sort.field, sort.descending};
    });
    // The command is held by the workspace and may outlive this page; the QPointer is then null
    // and the command does nothing.
    m_ws.commandes().add(QStringLiteral("DeleteQualifCourse"), [self = QPointer<RacePage>(this)](const QVariantList &) {
        if (self)
            self->DeleteCritereQualif();
    });
    // The page is filled again each time the visible page changes to the race page, which drops
    // values typed and not saved.
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().visible() == competition::Page::Race)
            afficher();
    });
}

RacePage::~RacePage() = default;

// Fills the page from the race's row in memory, then sets the visibility that depends on it.
// Without a current race the fields stay as they were.
void RacePage::afficher()
{
    races::cCourse *c = m_ws.course();
    if (!c)
        return;
    // While this is set, modifie, criteresEquipeParDefaut and cocheCategorieAut return at once.
    // Otherwise filling the fields would show the save button and replace the race's stored
    // criteria with the reference ones.
    m_lecture = true;
    const rules::CourseRow &p = c->param();
    Database &db = m_ws.state().db();
    const competition::cCompetition *compet = m_ws.competition();
    const quint8 type = compet ? compet->NoTypeCompetition() : 0;
    // The official events; the stored code picks its own (its defaults are
    // not applied: the race's stored values follow).
    reference::afficherListe(m_codeAppel, races::ChargerCodesEpreuveOff(db));
    // An empty code selects nothing. A code missing from the list does the same, since findData
    // then gives -1.
    m_codeAppel->setCurrentIndex(p.codeAppel.isEmpty() ? -1
                                                       : m_codeAppel->findData(static_cast<int>(val(p.codeAppel))));
    // Only road races are codified.
    m_codifiee->setVisible(type == 3);
    // The box is the reverse of the stored modifiable flag, and stays unticked for the other
    // competition types whatever the race holds.
    m_codifiee->setChecked(type == 3 && !p.modifiable);
    m_nom->setText(p.nomCourse);
    m_distance->setText(nombre(p.distance, p.distance == 0));
    m_epreuveDuree->setChecked(p.epreuveDuree);
    m_duree->setText(nombre(p.duree, !p.epreuveDuree || p.duree == 0));
    m_depart->setText(nombre(p.distanceDepart, !p.epreuveDuree));
    m_tour->setText(nombre(p.distanceTour, !p.epreuveDuree));
    // Clearing and refilling the combo changes its text several times; the loading flag keeps the
    // slots from acting on those passing values. The combo is editable, so a stored category that
    // is absent from the table is still shown.
    m_categorie->clear();
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT Categorie FROM tCategorie GROUP BY Categorie ORDER BY MIN(Ordre), Categorie")))
        m_categorie->addItem(r.value(QStringLiteral("categorie")).toString());
    m_categorie->setCurrentText(p.categorie);
    m_sexe->setCurrentText(p.sexe);
    m_heure->setText(p.heure);
    m_commentaire->setText(p.commentaire);
    m_ordreEdit->setText(QString::number(p.ordreEdit));
    m_controleCateg->setChecked(p.controleCategorie);
    m_controleCateg->setEnabled(!(compet && compet->CpteInChallengeNat()));
    m_epAdapteJeune->setChecked(p.epAdapteJeune);
    m_epAdapteJeune->setVisible(type == 1);
    // Needed by majAffichageTypeCross. The category signal above already called it with the former
    // set, so it is called again below once this one is loaded.
    m_categoriesTypeCross = reference::GetListeCategClassementEquipe(db).keys();
    m_typeCross->setCurrentIndex(m_typeCross->findText(reference::GetLibTypeCross(p.typeCross)));
    afficherCriteres(rules::textesCriteresEquipe(rules::criteresCourse(db, p.noCourse)));
    m_nbQEq->setText(nombre(p.nbEquipeQ, p.nbEquipeQ <= 0));
    majAffichage();
    majAffichageCodification();
    // The qualification mode comes after the fields because SetModeDgbQualif clears the number of
    // qualified teams in the proposed mode. Setting the race's own mode first keeps the value just
    // shown.
    majAffichageTypeCross();
    // Every showing starts from the race's own criteria.
    c->ModeAffichQualif = races::ModeQualif::Propres;
    SetModeDgbQualif();
    m_enregistrer->hide();
    m_lecture = false;
}

// Hides each duration field with its form label, which would otherwise stay alone on its row. The
// hidden boxes keep their text, and saisie still reads it.
void RacePage::majAffichage()
{
    // A race run over a fixed duration is measured by its laps.
    const bool duree = m_epreuveDuree->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(m_duree), static_cast<QWidget *>(m_depart), static_cast<QWidget *>(m_tour)}) {
        w->setVisible(duree);
        if (QWidget *label = m_general->labelForField(w))
            label->setVisible(duree);
    }
    m_vueCategoriesAut->setVisible(m_controleCateg->isChecked());
}

// Gives the item's data as plain text, empty when nothing is selected. Callers that search the
// reference rows pad it themselves.
QString RacePage::codeAppel() const
{
    return m_codeAppel->currentIndex() < 0 ? QString() : m_codeAppel->currentData().toString();
}

// The locks are updated even during loading, but the event's default values are put in for a
// user's choice alone, so that they do not overwrite what the race has stored.
void RacePage::epreuveOfficielleChoisie()
{
    majAffichageCodification();
    if (m_lecture)
        return;
    const competition::cCompetition *compet = m_ws.competition();
    try {
        const races::DefautsEpreuveOfficielle d = races::defautsEpreuveOfficielle(
            m_ws.state().db(), codeAppel(), compet ? compet->param().formatPerf : QString());
        // Ticking the box shows or hides the duration fields through majAffichage. If the lookup
        // above throws, the tick and the distance keep their former values and the duration is
        // cleared.
        m_epreuveDuree->setChecked(d.epreuveDuree);
        m_distance->setText(d.distance);
        m_duree->setText(d.duree);
    } catch (const Error &e) {
        m_duree->clear();
        TraiteErreur(m_ws.ui(), e);
    }
}

void RacePage::majAffichageCodification()
{
    // isVisibleTo asks whether the box would show if the page did. isVisible would be false while
    // the page itself is hidden, and the race would then pass for one that is not codified.
    const bool codifiee = m_codifiee->isVisibleTo(this) && m_codifiee->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_codeAppel), m_general->labelForField(m_codeAppel)})
        if (w)
            w->setVisible(codifiee);
    races::VerrouEpreuveOfficielle v;
    try {
        v = races::IsEpreuveOfficielleNonModifiable(m_ws.state().db(), codifiee, codeAppel());
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    // A locked official event names the race itself.
    const bool nomVisible = !v.nonModifiable;
    // The name box comes back empty when the user leaves an event that named the race. During
    // loading the text was already set by afficher, and clearing it here would lose the race's
    // name.
    if (nomVisible && !m_nom->isVisibleTo(this) && !m_lecture)
        m_nom->clear();
    for (QWidget *w : {static_cast<QWidget *>(m_nom), m_general->labelForField(m_nom)})
        if (w)
            w->setVisible(nomVisible);
    m_distance->setEnabled(!v.distanceNonModifiable);
    m_duree->setEnabled(!v.distanceNonModifiable);
}

void RacePage::majAffichageTypeCross()
{
    // A cross type only means something in a cross-country competition, for
    // a category whose team criteria tell the cross types apart.
    const competition::cCompetition *compet = m_ws.competition();
    // The comparison ignores case and outer spaces: " ca " typed in the editable combo is looked
    // up as "CA". Once hidden, the field counts as an empty cross type in the criteria search and
    // in saisie.
    const bool visible = compet && compet->NoTypeCompetition() == 1 &&
                         m_categoriesTypeCross.contains(m_categorie->currentText().trimmed().toUpper());
    for (QWidget *w : {static_cast<QWidget *>(m_typeCross), m_general->labelForField(m_typeCross)})
        if (w)
            w->setVisible(visible);
}

// Looks up the reference team criteria for the category, sex, cross type and official event now on
// the page, and puts them in the fields in place of what was there. Does nothing during loading,
// where the race's stored criteria must stay.
void RacePage::criteresEquipeParDefaut()
{
    if (m_lecture)
        return;
    // The race's own criteria no longer match the parameters that select
    // them: hidden until the race is saved (which deletes them) or shown again.
    if (races::cCourse *c = m_ws.course(); c && c->ModeAffichQualif != races::ModeQualif::Proposes) {
        // The mode is set before the call because SetModeDgbQualif reads it. enregistrer later
        // reads the same mode to decide whether the former criteria are deleted, so it must last
        // until then. The test above avoids repeating this on further changes.
        c->ModeAffichQualif = races::ModeQualif::Proposes;
        SetModeDgbQualif();
    }
    const competition::cCompetition *compet = m_ws.competition();
    if (!compet)
        return;
    rules::FiltreClassementEquipe f;
    f.noTypeCompet = QString::number(compet->NoTypeCompetition());
    f.niveauCompet = compet->param().niveauCompet;
    f.categorie = m_categorie->currentText().trimmed().toUpper();
    f.sexe = m_sexe->currentText();
    // The reference rows hold the official code in its three-digit form.
    const QString code = codeAppel();
    // Padded on the left with zeros to three digits: 7 becomes "007" and 42 becomes "042". Without
    // the padding the search would not match the reference rows.
    if (m_codifiee->isVisibleTo(this) && m_codifiee->isChecked() && !code.isEmpty())
        f.codeAppel = QStringLiteral("%1").arg(code.toInt(), 3, 10, QChar(u'0'));
    f.typeCross = m_typeCross->isVisibleTo(this) ? reference::GetCodeTypeCross(m_typeCross->currentText()) : QString();
    try {
        // When several rows match, the first one supplies the criteria. With none, the fields get
        // the texts made for missing criteria, so those of the former category do not linger.
        const QList<rules::ClassementEquipeRow> rows = rules::GetReqClassementEquipe(m_ws.state().db(), f);
        const rules::TextesCriteresEquipe t = rules::textesCriteresEquipe(
            rows.isEmpty() ? std::nullopt : std::optional<rules::CriteresEquipe>(rows.first().criteres));
        afficherCriteres(t);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
}

void RacePage::afficherCriteres(const rules::TextesCriteresEquipe &t)
{
    m_place->setChecked(t.classementPlace);
    // The checked button of an exclusive pair refuses to be unchecked directly. For a ranking by
    // time, the call above therefore changes nothing when the place button is checked, and
    // checking this one is what switches the pair.
    m_temps->setChecked(!t.classementPlace);
    m_nbAthleteInd->setText(t.nbAthleteInd);
    m_nbAthleteEq->setText(t.nbAthleteEq);
    m_nbHInd->setText(t.nbHInd);
    m_nbFInd->setText(t.nbFInd);
    m_nbEtrangerAut->setText(t.nbEtrangerAut);
    afficherCategoriesAut(t.categorieAut);
}

// Rebuilds the list of authorised categories with the ticks read from the stored list.
// m_categoriesAut holds the state, and the tree shows it row for row.
void RacePage::afficherCategoriesAut(const QVariant &liste)
{
    Database &db = m_ws.state().db();
    const competition::cCompetition *compet = m_ws.competition();
    reference::OptionsListeCategorie options;
    options.vx = compet && compet->param().categorieVx;
    options.mx = compet && compet->param().categorieMx;
    options.coches = reference::GetDicoCategorie(db, liste);
    options.icone = true;
    m_categoriesAut = reference::RemplirListeCategorie(db, reference::PickListKind::ListView, options);
    for (qsizetype i = 0; i < m_categoriesAut.size(); ++i)
        if (m_categoriesAut[i].checked)
            reference::GererCocheToutesCategories(m_categoriesAut, i);
    // The former value is put back rather than false: afficher calls this with the flag already
    // set, and clearing it here would end the loading too early.
    const bool lecture = std::exchange(m_lecture, true);
    reference::afficherListe(m_vueCategoriesAut, m_categoriesAut, true);
    m_lecture = lecture;
}

void RacePage::afficherCoches()
{
    // In place: the list keeps its scroll and the item being ticked.
    const bool lecture = std::exchange(m_lecture, true);
    reference::afficherCoches(m_vueCategoriesAut, m_categoriesAut);
    m_lecture = lecture;
}

// Carries a user's tick over to m_categoriesAut. The row's position in the tree is the index in
// that list, so both must keep the same order.
void RacePage::cocheCategorieAut(QTreeWidgetItem *item)
{
    if (m_lecture)
        return;
    const int i = m_vueCategoriesAut->indexOfTopLevelItem(item);
    if (i < 0 || i >= m_categoriesAut.size())
        return;
    reference::CocherCategorie(m_categoriesAut, i, item->checkState(0) == Qt::Checked);
    // Redrawing changes the items and emits itemChanged again; afficherCoches sets the loading
    // flag so that this slot does not call itself without end.
    afficherCoches();
    modifie();
}

// Called for changes made by the user or by the code; the flag tells loading apart from the rest.
void RacePage::modifie()
{
    if (!m_lecture)
        m_enregistrer->show();
}

// Gathers the fields as typed, mostly as raw text, for the checks made before saving. It writes
// nothing.
races::SaisieCourse RacePage::saisie() const
{
    races::SaisieCourse s;
    // A hidden name box means the official event names the race, so its leftover text is not
    // taken.
    if (m_nom->isVisibleTo(this))
        s.nomCourse = m_nom->text();
    s.distance = m_distance->text();
    s.epAdapteJeune = m_epAdapteJeune->isChecked();
    s.epreuveDuree = m_epreuveDuree->isChecked();
    s.distanceDepart = m_depart->text();
    s.distanceTour = m_tour->text();
    s.duree = m_duree->text();
    s.categorie = m_categorie->currentText().trimmed().toUpper();
    s.sexe = m_sexe->currentText();
    s.heure = m_heure->text();
    s.commentaire = m_commentaire->text();
    s.ordreEdit = m_ordreEdit->text();
    s.controleCategorie = m_controleCateg->isChecked();
    s.classementPlace = m_place->isChecked();
    s.nbAthleteInd = m_nbAthleteInd->text();
    s.nbAthleteEq = m_nbAthleteEq->text();
    s.nbHInd = m_nbHInd->text();
    s.nbFInd = m_nbFInd->text();
    s.nbEtrangerAut = m_nbEtrangerAut->text();
    s.nbQEq = m_nbQEq->text();
    s.codifiee = m_codifiee->isVisibleTo(this) && m_codifiee->isChecked();
    s.codeAppel = codeAppel();
    s.libelleAppel = m_codeAppel->currentIndex() < 0 ? QString() : m_codeAppel->currentText();
    if (m_typeCross->isVisibleTo(this))
        s.typeCross = reference::GetCodeTypeCross(m_typeCross->currentText());
    s.categorieAut = reference::GetListeCategorieTexte(&m_categoriesAut);
    // The page has no field for this unit; it is carried over from the race so that the save has
    // its present value.
    if (races::cCourse *c = m_ws.course())
        s.uniteResEquipe = c->param().uniteResEquipe;
    return s;
}

// Links the field named by a refused check to its box. For another field the result is null, and
// enregistrer shows the message without moving the focus.
QWidget *RacePage::controle(const QString &field) const
{
    if (field == QLatin1String("nomcourse"))
        return m_nom;
    if (field == QLatin1String("distancecourse"))
        return m_distance;
    if (field == QLatin1String("distancedepart"))
        return m_depart;
    if (field == QLatin1String("distancetour"))
        return m_tour;
    if (field == QLatin1String("duree"))
        return m_duree;
    return nullptr;
}

// Checks, writes, then reloads. True means the race was saved; a refused check, a race deleted
// elsewhere or a database error gives false, and the save button stays visible.
bool RacePage::enregistrer()
{
    races::cCourse *c = m_ws.course();
    if (!c)
        return false;
    Interaction &ui = m_ws.ui();
    const races::SaisieCourse s = saisie();
    // An empty box is passed as null, which differs from a typed 0: "" gives null and "4" gives 4.
    // Text that is not a number gives 0, as toInt does.
    const rules::CriteresEquipe criteres = rules::CriteresEquipe::fromFields(
        {{QStringLiteral("nbathleteind"), s.nbAthleteInd.isEmpty() ? QVariant() : QVariant(s.nbAthleteInd.toInt())},
         {QStringLiteral("nbhind"), s.nbHInd.isEmpty() ? QVariant() : QVariant(s.nbHInd.toInt())},
         {QStringLiteral("nbfind"), s.nbFInd.isEmpty() ? QVariant() : QVariant(s.nbFInd.toInt())}});
    if (!rules::TestCoherenceCritereEquipe(criteres)) {
        ui.message(kIncoherent, Buttons::Ok, Icon::Exclamation);
        return false;
    }
    Database &db = m_ws.state().db();
    try {
        if (const std::optional<Finding> refus = races::ControleParamCourse(db, s)) {
            TraiteErreur(ui, messageError(refus->message));
            if (QWidget *w = controle(refus->field); w && w->isVisible() && w->isEnabled())
                w->setFocus();
            return false;
        }
        events::cEpreuve &epreuve = c->epreuve();
        // Read before the race's row is replaced below, as the comparison after the save needs the
        // former order.
        const qint32 ordreAvant = c->OrdreEdit();
        // The same test as in saisie: when it is true, the name passed along is the one left unset
        // there.
        const bool nomVerrouille = !m_nom->isVisibleTo(this);
        if (races::EnregistrerCourse(db, c->NoCourse(), s, nomVerrouille) == races::EnregistrementCourse::Supprimee) {
            ui.message(kSupprimee, Buttons::Ok, Icon::Exclamation);
            m_ws.RefreshNodeCourses(epreuve);
            return false;
        }
        // Saved with other selecting parameters: the former criteria go.
        if (c->ModeAffichQualif == races::ModeQualif::Proposes)
            rules::DeleteAllCritereQualif(db, c->NoCourse());
        // Reloads the row so that the race in memory holds what the database now has. The mode
        // test comes before this because afficher, called below, sets the mode back to the race's
        // own criteria.
        if (std::optional<rules::CourseRow> row = rules::GetParamCourse(db, c->NoCourse()))
            c->param() = *row;
        // A new edit order can move the race among its neighbours, so the event's race nodes are
        // refreshed. Otherwise updating this node's text is enough, and the page is shown again
        // from the saved row.
        if (c->OrdreEdit() != ordreAvant) {
            m_ws.RefreshNodeCourses(epreuve);
        } else {
            c->container().UpdateTxtNode(c->key);
            afficher();
        }
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return false;
    }
    m_enregistrer->hide();
    return true;
}

// Applies the race's qualification mode to the frame. In the race's own mode the frame is enabled;
// in the proposed mode it is disabled, the grid is hidden and the count is emptied. Without a race
// the own mode is assumed, but the grid and its buttons stay hidden.
void RacePage::SetModeDgbQualif()
{
    races::cCourse *c = m_ws.course();
    const bool propres = !c || c->ModeAffichQualif == races::ModeQualif::Propres;
    // The criteria of an Ekiden belong to its event, not to a leg: the leg
    // keeps only its number of qualified teams here.
    const bool individuel = c && c->typeGestion() == TypeGestion::Individuel;
    m_titreQualif->setText(QStringLiteral("Critères de qualification par catégorie sur la course"));
    m_titreQualif->setVisible(individuel);
    m_grilleQualif->setLocked(!propres);
    for (QPushButton *b : m_actionsQualif) {
        b->setEnabled(propres);
        b->setVisible(individuel);
    }
    m_grilleQualif->setVisible(propres && individuel);
    m_lblNbQEq->setEnabled(propres);
    // An emptied box is also what saisie reads, so a save in the proposed mode passes no number of
    // qualified teams unless a later showing fills it.
    if (!propres)
        m_nbQEq->clear();
    m_cadreQualif->setEnabled(propres);
    RefreshQualif();
}

// Tries to write the row being typed; if the grid refuses, the typed values are dropped. This lets
// the callers go on in either case, while AddCritereQualif stops on a refusal instead.
void RacePage::quitterLigneQualif()
{
    if (m_modeleQualif && m_modeleQualif->hasPending() && !m_grilleQualif->leaveRow())
        m_modeleQualif->revertRow();
}

// Replaces the grid's model with a new one for the current race, placed on the row with the given
// key. When there is nothing to show, the grid is left without a model, so callers must test
// m_modeleQualif afterwards.
void RacePage::RefreshQualif(const QVariant &key)
{
    competition::DataControls &donnees = m_ws.state().donnees();
    // Must come first: the pending row belongs to the model about to be replaced.
    quitterLigneQualif();
    races::cCourse *c = m_ws.course();
    if (!c || c->ModeAffichQualif != races::ModeQualif::Propres || c->typeGestion() != TypeGestion::Individuel) {
        // Unbound before the model is destroyed, since the data controls were given a bare pointer
        // to it.
        donnees.bind(kIndexQualif, nullptr);
        m_modeleQualif.reset();
        return;
    }
    const competition::cCompetition &compet = c->competition();
    races::OptionsGrilleQualif options;
    options.formatPerf = compet.param().formatPerf;
    options.epreuveDuree = c->EpreuveDuree();
    // The competition is looked up at each check instead of being captured, so the lambda holds no
    // reference to one that may be closed. Without a competition the cell is accepted.
    options.controle = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        const competition::cCompetition *co = m_ws.competition();
        if (!co)
            return grid::CellVerdict::accept();
        return athletes::ControleSaisieCellule(athletes::contexteCellule(*co, nullptr), row, cell,
                                               {.afterBirth = athletes::CategorySource::None});
    };
    try {
        auto modele = std::make_unique<grid::GridModel>(m_ws.state().db(), races::grilleQualif(options));
        modele->setQuery(races::requeteQualif(c->NoCourse()));
        // A sort field that the rules do not accept falls back to the category.
        const QString champ = rules::champTriQualif(c->triQualif.champ).value_or(QStringLiteral("categorie"));
        modele->setSort({champ, c->triQualif.decroissant});
        // A negative row means the key was not found: the first row is taken instead, and an empty
        // grid keeps the negative value.
        int row = modele->reload(key);
        if (row < 0 && modele->rowCount() > 0)
            row = 0;
        // The new model is bound while the former one still exists. The move below destroys the
        // former one, which the controls by then no longer point to.
        donnees.bind(kIndexQualif, modele.get());
        m_modeleQualif = std::move(modele);
        donnees.moveTo(kIndexQualif, row);
    } catch (const Error &e) {
        donnees.bind(kIndexQualif, nullptr);
        m_modeleQualif.reset();
        TraiteErreur(m_ws.ui(), e);
    }
}

// Creates the criterion in the database first, then rebuilds the grid around its number and puts
// the cursor in the category cell for typing.
void RacePage::AddCritereQualif()
{
    races::cCourse *c = m_ws.course();
    if (!c || !m_modeleQualif)
        return;
    // A pending row that the grid refuses to write stays in edit to be mended, and no new
    // criterion is created.
    if (m_modeleQualif->hasPending() && !m_grilleQualif->leaveRow())
        return;
    qint32 no = 0;
    try {
        no = rules::AddCritereQualif(m_ws.state().db(), c->NoCourse());
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
        return;
    }
    RefreshQualif(no);
    competition::DataControls &donnees = m_ws.state().donnees();
    // Tested again because RefreshQualif drops the model when its query fails.
    if (m_modeleQualif)
        donnees.moveTo(kIndexQualif, m_modeleQualif->rowOfKey(no), QStringLiteral("categorie"));
    if (m_grilleQualif->isVisible() && m_grilleQualif->isEnabled())
        donnees.focus(kIndexQualif);
}

// Imports the reference criteria for the parameters now on the page, saved or not, then shows the
// race again. Does nothing for a race that is not individual.
void RacePage::importerCriteresQualif()
{
    races::cCourse *c = m_ws.course();
    const competition::cCompetition *compet = m_ws.competition();
    if (!c || !compet || c->typeGestion() != TypeGestion::Individuel)
        return;
    quitterLigneQualif();
    // The page's category, sex, official event and cross type, the
    // competition's type and level.
    rules::CleQualif cle;
    cle.categorie = m_categorie->currentText().trimmed().toUpper();
    cle.sexe = m_sexe->currentText();
    cle.noTypeCompet = QString::number(compet->NoTypeCompetition());
    cle.niveauCompet = compet->param().niveauCompet;
    const QString code = codeAppel();
    // The same three-digit form as for the team criteria: 7 is searched as "007".
    if (m_codifiee->isVisibleTo(this) && m_codifiee->isChecked() && !code.isEmpty())
        cle.codeAppel = QStringLiteral("%1").arg(code.toInt(), 3, 10, QChar(u'0'));
    if (m_typeCross->isVisibleTo(this))
        cle.typeCross = reference::GetCodeTypeCross(m_typeCross->currentText());
    Database &db = m_ws.state().db();
    try {
        const rules::BilanImportQualif bilan = rules::UpdateQualif(db, c->NoCourse(), cle, c->triQualif);
        // The import may have changed the count in the database, while afficher reads the race's
        // row in memory; without this the page would show the former number.
        if (bilan.proposes > 0)
            c->param().nbEquipeQ =
                db.scalar(QStringLiteral("SELECT NbQEq FROM tCourse WHERE NoCourse = ?"), {c->NoCourse()}).toInt();
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    // Runs after an error too. The fields go back to the race's row in memory, and the grid is
    // loaded again from the database.
    afficher();
}

// Deletes the criteria of the selected rows, by key. It serves the workspace's deletion command,
// which can run from outside the page, hence the tests on race, model and mode.
void RacePage::DeleteCritereQualif()
{
    races::cCourse *c = m_ws.course();
    if (!c || !m_modeleQualif || c->ModeAffichQualif != races::ModeQualif::Propres)
        return;
    // The keys are gathered before the row being typed is undone, while the selected row numbers
    // still match the model. A row with no key is skipped.
    QList<qint32> nos;
    for (const int row : m_grilleQualif->selectedRowNumbers())
        if (const QVariant key = m_modeleQualif->key(row); !key.isNull())
            nos << key.toInt();
    // Typed values are dropped, not written: otherwise RefreshQualif would try to save a pending
    // row whose criterion has just been deleted.
    m_modeleQualif->revertRow();
    try {
        rules::DeleteCritereQualif(m_ws.state().db(), nos);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
    RefreshQualif();
}

} // namespace qp::workspace
