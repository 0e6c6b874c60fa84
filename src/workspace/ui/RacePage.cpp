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
    general->addRow(QString(), m_controleCateg);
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
    m_nom->setText(p.nomCourse);
    m_distance->setText(nombre(p.distance, p.distance == 0));
    m_epreuveDuree->setChecked(p.epreuveDuree);
    m_duree->setText(nombre(p.duree, !p.epreuveDuree || p.duree == 0));
    m_depart->setText(nombre(p.distanceDepart, !p.epreuveDuree));
    m_tour->setText(nombre(p.distanceTour, !p.epreuveDuree));
    m_categorie->clear();
    Database &db = m_ws.state().db();
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT Categorie FROM tCategorie GROUP BY Categorie ORDER BY MIN(Ordre), Categorie")))
        m_categorie->addItem(r.value(QStringLiteral("categorie")).toString());
    m_categorie->setCurrentText(p.categorie);
    m_sexe->setCurrentText(p.sexe);
    m_heure->setText(p.heure);
    m_commentaire->setText(p.commentaire);
    m_ordreEdit->setText(QString::number(p.ordreEdit));
    m_controleCateg->setChecked(p.controleCategorie);
    m_epAdapteJeune->setChecked(p.epAdapteJeune);
    const races::TextesCriteresEquipe t = races::textesCriteresEquipe(races::criteresCourse(db, p.noCourse));
    m_place->setChecked(t.classementPlace);
    m_temps->setChecked(!t.classementPlace);
    m_nbAthleteInd->setText(t.nbAthleteInd);
    m_nbAthleteEq->setText(t.nbAthleteEq);
    m_nbHInd->setText(t.nbHInd);
    m_nbFInd->setText(t.nbFInd);
    m_nbEtrangerAut->setText(t.nbEtrangerAut);
    m_nbQEq->setText(nombre(p.nbEquipeQ, p.nbEquipeQ <= 0));
    majAffichage();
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
}

void RacePage::modifie()
{
    if (!m_lecture)
        m_enregistrer->show();
}

races::SaisieCourse RacePage::saisie() const
{
    races::SaisieCourse s;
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
    if (races::cCourse *c = m_ws.course()) {
        const races::CourseRow &p = c->param();
        s.uniteResEquipe = p.uniteResEquipe;
        s.categorieAut = p.categorieAut.isEmpty() ? QVariant() : QVariant(p.categorieAut);
        s.codifiee = !p.modifiable && !p.codeAppel.isEmpty();
        s.codeAppel = p.codeAppel;
    }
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
        if (races::EnregistrerCourse(db, c->NoCourse(), s, false) == races::EnregistrementCourse::Supprimee) {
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
