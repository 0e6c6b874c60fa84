#include "workspace/ui/RacePage.h"

#include "core/ErrorHandler.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/CriteresEquipe.h"
#include "model/races/ParamCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "reference/ui/PickListWidgets.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

const QString kIncoherent = QStringLiteral("Attention, les critères de classement par équipe ne sont pas cohérents");
const QString kSupprimee =
    QStringLiteral("Cette course a été supprimée par un autre poste : les paramètres n'ont pas été enregistrés.");

QLineEdit *boite(const QString &name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QString nombre(qint32 n, bool vide)
{
    return vide ? QString() : QString::number(n);
}

} // namespace

RacePage::RacePage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    auto *page = new QVBoxLayout(this);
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
    m_nbQEq = boite(QStringLiteral("txtNbQEq"), 5);
    criteres->addRow(QStringLiteral("nb. athlètes composant l'équipe"), m_nbAthleteInd);
    criteres->addRow(QStringLiteral("nb. athlètes comptant dans l'équipe"), m_nbAthleteEq);
    criteres->addRow(QStringLiteral("nb. hommes Min. dans la composition de l'équipe"), m_nbHInd);
    criteres->addRow(QStringLiteral("nb. femmes Min. dans la composition de l'équipe"), m_nbFInd);
    criteres->addRow(QStringLiteral("nb. athlètes autorisés dans la composition de l'équipe (étrangers ou mutés)"),
                     m_nbEtrangerAut);
    criteres->addRow(QStringLiteral("nb. équipes qualifiées sur la course"), m_nbQEq);
    page->addWidget(equipe);

    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(QStringLiteral("cmdActionCourse(0)"));
    m_enregistrer->hide();
    page->addWidget(m_enregistrer, 0, Qt::AlignRight);
    page->addStretch(1);

    for (QLineEdit *e : findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, &RacePage::modifie);
    for (QCheckBox *c : findChildren<QCheckBox *>())
        connect(c, &QCheckBox::toggled, this, &RacePage::modifie);
    connect(m_place, &QRadioButton::toggled, this, &RacePage::modifie);
    connect(m_categorie, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    connect(m_sexe, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    connect(m_typeCross, &QComboBox::currentTextChanged, this, &RacePage::modifie);
    connect(m_categorie, &QComboBox::currentTextChanged, this, [this] {
        majAffichageTypeCross();
        criteresEquipeParDefaut();
    });
    connect(m_sexe, &QComboBox::currentTextChanged, this, &RacePage::criteresEquipeParDefaut);
    connect(m_typeCross, &QComboBox::currentTextChanged, this, &RacePage::criteresEquipeParDefaut);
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
    connect(&m_ws.state().pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().visible() == competition::Page::Race)
            afficher();
    });
}

void RacePage::afficher()
{
    races::cCourse *c = m_ws.course();
    if (!c)
        return;
    m_lecture = true;
    const races::CourseRow &p = c->param();
    Database &db = m_ws.state().db();
    const competition::cCompetition *compet = m_ws.competition();
    const quint8 type = compet ? compet->NoTypeCompetition() : 0;
    // The official events; the stored code picks its own (its defaults are
    // not applied: the race's stored values follow).
    reference::afficherListe(m_codeAppel, races::ChargerCodesEpreuveOff(db));
    m_codeAppel->setCurrentIndex(p.codeAppel.isEmpty() ? -1
                                                       : m_codeAppel->findData(static_cast<int>(val(p.codeAppel))));
    // Only road races are codified.
    m_codifiee->setVisible(type == 3);
    m_codifiee->setChecked(type == 3 && !p.modifiable);
    m_nom->setText(p.nomCourse);
    m_distance->setText(nombre(p.distance, p.distance == 0));
    m_epreuveDuree->setChecked(p.epreuveDuree);
    m_duree->setText(nombre(p.duree, !p.epreuveDuree || p.duree == 0));
    m_depart->setText(nombre(p.distanceDepart, !p.epreuveDuree));
    m_tour->setText(nombre(p.distanceTour, !p.epreuveDuree));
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
    m_categoriesTypeCross = reference::GetListeCategClassementEquipe(db).keys();
    m_typeCross->setCurrentIndex(m_typeCross->findText(reference::GetLibTypeCross(p.typeCross)));
    afficherCriteres(races::textesCriteresEquipe(races::criteresCourse(db, p.noCourse)));
    m_nbQEq->setText(nombre(p.nbEquipeQ, p.nbEquipeQ <= 0));
    majAffichage();
    majAffichageCodification();
    majAffichageTypeCross();
    m_enregistrer->hide();
    m_lecture = false;
}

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

QString RacePage::codeAppel() const
{
    return m_codeAppel->currentIndex() < 0 ? QString() : m_codeAppel->currentData().toString();
}

void RacePage::epreuveOfficielleChoisie()
{
    majAffichageCodification();
    if (m_lecture)
        return;
    const competition::cCompetition *compet = m_ws.competition();
    try {
        const races::DefautsEpreuveOfficielle d = races::defautsEpreuveOfficielle(
            m_ws.state().db(), codeAppel(), compet ? compet->param().formatPerf : QString());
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
    const bool visible = compet && compet->NoTypeCompetition() == 1 &&
                         m_categoriesTypeCross.contains(m_categorie->currentText().trimmed().toUpper());
    for (QWidget *w : {static_cast<QWidget *>(m_typeCross), m_general->labelForField(m_typeCross)})
        if (w)
            w->setVisible(visible);
}

void RacePage::criteresEquipeParDefaut()
{
    const competition::cCompetition *compet = m_ws.competition();
    if (m_lecture || !compet)
        return;
    races::FiltreClassementEquipe f;
    f.noTypeCompet = QString::number(compet->NoTypeCompetition());
    f.niveauCompet = compet->param().niveauCompet;
    f.categorie = m_categorie->currentText().trimmed().toUpper();
    f.sexe = m_sexe->currentText();
    // The reference rows hold the official code in its three-digit form.
    const QString code = codeAppel();
    if (m_codifiee->isVisibleTo(this) && m_codifiee->isChecked() && !code.isEmpty())
        f.codeAppel = QStringLiteral("%1").arg(code.toInt(), 3, 10, QChar(u'0'));
    f.typeCross = m_typeCross->isVisibleTo(this) ? reference::GetCodeTypeCross(m_typeCross->currentText()) : QString();
    try {
        const QList<races::ClassementEquipeRow> rows = races::GetReqClassementEquipe(m_ws.state().db(), f);
        const races::TextesCriteresEquipe t = races::textesCriteresEquipe(
            rows.isEmpty() ? std::nullopt : std::optional<races::CriteresEquipe>(rows.first().criteres));
        afficherCriteres(t);
    } catch (const Error &e) {
        TraiteErreur(m_ws.ui(), e);
    }
}

void RacePage::afficherCriteres(const races::TextesCriteresEquipe &t)
{
    m_place->setChecked(t.classementPlace);
    m_temps->setChecked(!t.classementPlace);
    m_nbAthleteInd->setText(t.nbAthleteInd);
    m_nbAthleteEq->setText(t.nbAthleteEq);
    m_nbHInd->setText(t.nbHInd);
    m_nbFInd->setText(t.nbFInd);
    m_nbEtrangerAut->setText(t.nbEtrangerAut);
    afficherCategoriesAut(t.categorieAut);
}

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

void RacePage::cocheCategorieAut(QTreeWidgetItem *item)
{
    if (m_lecture)
        return;
    const int i = m_vueCategoriesAut->indexOfTopLevelItem(item);
    if (i < 0 || i >= m_categoriesAut.size())
        return;
    reference::CocherCategorie(m_categoriesAut, i, item->checkState(0) == Qt::Checked);
    afficherCoches();
    modifie();
}

void RacePage::modifie()
{
    if (!m_lecture)
        m_enregistrer->show();
}

races::SaisieCourse RacePage::saisie() const
{
    races::SaisieCourse s;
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
    if (races::cCourse *c = m_ws.course())
        s.uniteResEquipe = c->param().uniteResEquipe;
    return s;
}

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

bool RacePage::enregistrer()
{
    races::cCourse *c = m_ws.course();
    if (!c)
        return false;
    Interaction &ui = m_ws.ui();
    const races::SaisieCourse s = saisie();
    const races::CriteresEquipe criteres = races::CriteresEquipe::fromFields(
        {{QStringLiteral("nbathleteind"), s.nbAthleteInd.isEmpty() ? QVariant() : QVariant(s.nbAthleteInd.toInt())},
         {QStringLiteral("nbhind"), s.nbHInd.isEmpty() ? QVariant() : QVariant(s.nbHInd.toInt())},
         {QStringLiteral("nbfind"), s.nbFInd.isEmpty() ? QVariant() : QVariant(s.nbFInd.toInt())}});
    if (!races::TestCoherenceCritereEquipe(criteres)) {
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
        const qint32 ordreAvant = c->OrdreEdit();
        const bool nomVerrouille = !m_nom->isVisibleTo(this);
        if (races::EnregistrerCourse(db, c->NoCourse(), s, nomVerrouille) == races::EnregistrementCourse::Supprimee) {
            ui.message(kSupprimee, Buttons::Ok, Icon::Exclamation);
            m_ws.RefreshNodeCourses(epreuve);
            return false;
        }
        if (std::optional<races::CourseRow> row = races::GetParam(db, c->NoCourse()))
            c->param() = *row;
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

} // namespace qp::workspace
