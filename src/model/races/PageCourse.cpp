#include "model/races/PageCourse.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/HelpersPerfGrille.h"
#include "core/HelpersTexte.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "grid/GridModel.h"
#include "model/athletes/Contextes.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "records/SuppressionPodiums.h"
#include "reference/CategoryList.h"
#include "reference/ListFillers.h"
#include "rules/ClassementEquipe.h"
#include "rules/CriteresQualif.h"
#include "rules/EditionResultats.h"
#include "rules/LignesClassees.h"

#include <algorithm>

namespace qp::races
{

namespace
{

using competition::FormState;
using grid::Grille;

const QString kEnregistrerCourse = QStringLiteral("cmdActionCourse(0)");
const QString kCadreQualif = QStringLiteral("fraSousPropriete(18)");
const QString kTitreQualif = QStringLiteral("lblTitreQualif");
const QString kGrilleQualif = QStringLiteral("dbgDonnee(18)");
const QString kNouveau = QStringLiteral("cmdActionQualifCourse(0)");
const QString kImporter = QStringLiteral("cmdActionQualifCourse(1)");
const QString kLibelleNbQEq = QStringLiteral("lblNbEquipeQualif");
const QString kAvertissementJeunes = QStringLiteral("En cochant cette option, La place des coureurs va être effacée "
                                                    "lorsque vous allez enregistrer les paramètres de la course.");
const QString kTitre = QStringLiteral("lblTitrePropriete(7)");
// The label of the distance box, which a race over a duration gives to the
// duration box shown in its place.
const QString kLibelleDistance = QStringLiteral("lblCourse(2)");
const QString kDistance = QStringLiteral("distance (m)");
const QString kDuree = QStringLiteral("durée (hhmmss)");
// The frames a leg of an Ekiden does without: the laps of a race over a
// duration, the team ranking's criteria.
const QString kCadreDuree = QStringLiteral("fraContainer(8)");
const QString kCadreCriteresEquipe = QStringLiteral("fraSousPropriete(13)");
// The labels of the category and sex, which a leg shares with its relay.
const QString kLibelleSexe = QStringLiteral("lblCourse(7)");
const QString kLibelleCategorie = QStringLiteral("lblCourse(8)");

// A text of the duration box that the box itself wrote (the time once
// left, or the race's shown): its number in the mask gives that very text.
bool estTexteBoiteDuree(const QString &masque, const QString &texte)
{
    try {
        return LirePerformanceBoite(masque, texte).texte == texte;
    } catch (const Error &) {
        return false;
    }
}

QString nombreOuVide(qint32 n, bool vide)
{
    return vide ? QString() : QString::number(n);
}

// The size the database engine gives a date field.
constexpr int kTailleChampDate = 8;

const QString kCriteresIncoherents =
    QStringLiteral("Attention, les critères de classement par équipe ne sont pas cohérents");

// The text boxes of the team criteria, by their field.
// The team size and the two minima, checked together.
const QStringList kCriteresTaille = {QStringLiteral("nbathleteind"), QStringLiteral("nbhind"),
                                     QStringLiteral("nbfind")};
const QStringList kCriteresEquipe = {QStringLiteral("nbathleteind"), QStringLiteral("nbathleteeq"),
                                     QStringLiteral("nbhind"), QStringLiteral("nbfind"),
                                     QStringLiteral("nbetrangeraut")};

} // namespace

PageCourse::PageCourse(competition::WorkspaceState &state, Selection course)
    : m_state(state), m_course(std::move(course)), m_form(std::make_unique<FormState>())
{
    FormState &f = *m_form;
    f.addLabel(kTitre, QStringLiteral("Paramètres de la course : "));
    f.addCheck(QStringLiteral("modifiable"));
    f.addCombo(QStringLiteral("codeappel"));
    f.addText(QStringLiteral("nomcourse"), 100);
    f.addLabel(kLibelleDistance, kDistance);
    f.addText(QStringLiteral("distancecourse"), 10);
    f.addFrame(kCadreDuree);
    f.addCheck(QStringLiteral("epreuveduree"));
    f.addText(QStringLiteral("duree"), 12);
    f.addText(QStringLiteral("distancedepart"), 10);
    f.addText(QStringLiteral("distancetour"), 10);
    f.addLabel(kLibelleCategorie, QStringLiteral("Cat. course"));
    f.addCombo(QStringLiteral("categorie"));
    f.addLabel(kLibelleSexe, QStringLiteral("Sexe course"));
    f.addCombo(QStringLiteral("sexe"), {QString(), QStringLiteral("M"), QStringLiteral("F")});
    f.addCombo(QStringLiteral("jourcourse"));
    // A date field's box takes two characters more than the field's size.
    f.addText(QStringLiteral("heurecourse"), kTailleChampDate + 2);
    f.addText(QStringLiteral("commentaire"), 80);
    f.addText(QStringLiteral("ordreedit"), 5);
    f.addCombo(QStringLiteral("typecross"));
    f.setItems(QStringLiteral("typecross"), reference::RemplirComboTypeCross());
    f.addCheck(QStringLiteral("controlecateg"));
    f.addCheckList(QStringLiteral("categorieaut"));
    f.addCheck(QStringLiteral("epadaptejeune"));
    f.addFrame(kCadreCriteresEquipe, QStringLiteral("Critères de classement par équipe"));
    f.addOption(QStringLiteral("classementpt"), QStringLiteral("classement à la place"),
                QStringLiteral("classement au temps"));
    for (const QString &t : kCriteresEquipe)
        f.addText(t, 5);
    f.addText(QStringLiteral("uniteresequipe"), 5);
    // The race's qualification criteria, and the number of qualified teams
    // saved with the race.
    f.addFrame(kCadreQualif, QStringLiteral("Critères de qualification"));
    f.addLabel(kTitreQualif, QStringLiteral("Critères de qualification par catégorie sur la course"));
    f.addLabel(kGrilleQualif);
    f.addButton(kNouveau, QStringLiteral("Nouveau"));
    f.addButton(kImporter, QStringLiteral("Importer critères qualification"));
    f.addLabel(kLibelleNbQEq, QStringLiteral("nb. équipes qualifiées sur la course"));
    f.addText(QStringLiteral("nbqeq"), 5);
}

PageCourse::~PageCourse()
{
    // The grid's data control forgets the model before it goes.
    if (m_grilleQualif && m_state.donnees().model(Grille::QualifCourse) == m_grilleQualif.get())
        m_state.donnees().bind(Grille::QualifCourse, nullptr);
}

// Runs an operation of the page; a failure is kept for the page to report.
template <typename F> bool PageCourse::essayer(F &&operation)
{
    try {
        operation();
        return true;
    } catch (const Error &e) {
        m_erreurs.append(e);
        return false;
    }
}

namespace
{
// "1" up to the competition's number of days as stored; none without days.
reference::PickList ChargerJoursCourse(Database &db, qint32 noCompetition)
{
    reference::PickList jours;
    const QVariant nbJour =
        db.scalar(QStringLiteral("SELECT NbJour FROM tCompetition WHERE NoCompetition = ?"), {noCompetition});
    for (qint64 j = 1; !nbJour.isNull() && j <= nbJour.toLongLong(); ++j)
        jours.addText(QString::number(j));
    return jours;
}
} // namespace

void PageCourse::AfficheParam()
{
    cCourse *c = course();
    if (!c)
        return;
    FormState &f = *m_form;
    std::optional<rules::CourseRow> lu;
    {
        const competition::LectureProp lecture(m_state);
        Database &db = m_state.db();
        // The row as stored now: another workstation may have changed it
        // since the race was read, and a save writes back what is shown.
        // When it deleted the race the page stays cleared.
        lu = rules::GetParamCourse(db, c->NoCourse());
        if (lu)
            c->param() = *lu;
        rules::CourseRow vide;
        vide.noCourse = c->NoCourse();
        const rules::CourseRow &p = lu ? c->param() : vide;
        const competition::cCompetition &compet = c->competition();
        const quint8 type = compet.NoTypeCompetition();
        f.setText(kTitre, QStringLiteral("Paramètres de la course : ") + c->NomCourse());
        // The official events; the stored code picks its own (its defaults
        // are not applied: the race's stored values follow).
        f.setItems(QStringLiteral("codeappel"), ChargerCodesEpreuveOff(db));
        const reference::PickList &codes = f.items(QStringLiteral("codeappel"));
        std::optional<qsizetype> code;
        for (qsizetype i = 0; !p.codeAppel.isEmpty() && i < codes.size(); ++i)
            if (codes[i].itemData == static_cast<int>(val(p.codeAppel)))
                code = i;
        f.select(QStringLiteral("codeappel"), code);
        // Only road races are codified.
        f.setVisible(QStringLiteral("modifiable"), type == 3);
        f.setChecked(QStringLiteral("modifiable"), type == 3 && lu && !p.modifiable);
        f.setText(QStringLiteral("nomcourse"), p.nomCourse);
        f.setText(QStringLiteral("distancecourse"), nombreOuVide(p.distance, p.distance == 0));
        f.setChecked(QStringLiteral("epreuveduree"), p.epreuveDuree);
        // A duration in the competition's mask; none (0, 99999999) shows empty.
        QString duree;
        if (p.epreuveDuree)
            essayer([&] { duree = FormaterPerformance(compet.param().formatPerf, QString::number(p.duree)).texte; });
        f.setText(QStringLiteral("duree"), duree);
        f.setText(QStringLiteral("distancedepart"), nombreOuVide(p.distanceDepart, !p.epreuveDuree));
        f.setText(QStringLiteral("distancetour"), nombreOuVide(p.distanceTour, !p.epreuveDuree));
        // Every category of the table after a blank, the veteran and master
        // schemes left out whatever the competition uses.
        f.setItems(QStringLiteral("categorie"),
                   reference::RemplirListeCategorie(db, reference::PickListKind::Combo, {.choixVide = true}));
        f.setText(QStringLiteral("categorie"), p.categorie);
        // The stored category stays in the box also when the list lacks it
        // (a veteran one while those are left out): a save would lose it.
        f.setText(QStringLiteral("sexe"), p.sexe);
        // The days of the competition: a cleared page is on the first; a
        // race whose day is none of them shows none.
        const reference::PickList jours = ChargerJoursCourse(db, compet.NoCompetition());
        f.setItems(QStringLiteral("jourcourse"), jours);
        f.select(QStringLiteral("jourcourse"), lu ? jours.texts().indexOf(QString::number(p.jourCourse)) : 0);
        f.setText(QStringLiteral("heurecourse"), texteHeure(p.heure));
        f.setText(QStringLiteral("commentaire"), p.commentaire);
        f.setText(QStringLiteral("ordreedit"), lu ? QString::number(p.ordreEdit) : QString());
        f.setChecked(QStringLiteral("controlecateg"), p.controleCategorie);
        f.setEnabled(QStringLiteral("controlecateg"), !compet.CpteInChallengeNat());
        f.setChecked(QStringLiteral("epadaptejeune"), p.epAdapteJeune);
        f.setVisible(QStringLiteral("epadaptejeune"), type == 1);
        m_categoriesTypeCross = reference::GetListeCategClassementEquipe(db).keys();
        const reference::PickList &crossTypes = f.items(QStringLiteral("typecross"));
        f.select(QStringLiteral("typecross"), crossTypes.texts().indexOf(reference::GetLibTypeCross(p.typeCross)));
        afficherCriteres(rules::textesCriteresEquipe(rules::criteresCourse(db, p.noCourse)));
        // No team qualifying (0) is a number the user set; unset or below 0, none.
        f.setText(QStringLiteral("nbqeq"),
                  p.nbEquipeQ && *p.nbEquipeQ >= 0 ? QString::number(*p.nbEquipeQ) : QString());
        f.setText(QStringLiteral("uniteresequipe"), p.uniteResEquipe);
        // A leg of an Ekiden: measured by its distance, ranked through its
        // relay's teams, its category and sex those of the relay.
        const bool relais = estRelais();
        f.setVisible(kCadreCriteresEquipe, !relais);
        f.setVisible(kLibelleNbQEq, !relais);
        f.setVisible(QStringLiteral("nbqeq"), !relais);
        f.setText(kLibelleSexe, relais ? QStringLiteral("Sexe Ekiden") : QStringLiteral("Sexe course"));
        f.setText(kLibelleCategorie, relais ? QStringLiteral("Cat. Ekiden") : QStringLiteral("Cat. course"));
        majAffichage();
        majAffichageCodification();
        majAffichageTypeCross();
        // Every showing starts from the race's own criteria.
        c->setModeAffichQualif(ModeQualif::Propres);
        SetModeDgbQualif();
    }
    noterLecture(lu.has_value());
    montrerEnregistrer(false);
    // The cursor on the race's name, or on the official event that names it.
    f.focus(f.visible(QStringLiteral("nomcourse")) ? QStringLiteral("nomcourse") : QStringLiteral("codeappel"));
}

void PageCourse::modifie(const QString &tag)
{
    const auto est = [&tag](const char *field) { return tag == QLatin1String(field); };
    if (est("epreuveduree") || est("controlecateg") || est("classementpt")) {
        majAffichage();
    } else if (est("categorie")) {
        // The cross-type box first: the default criteria read its value only
        // while it is shown, and the new category decides that (the other way
        // round they would be looked up with the previous category's type).
        majAffichageTypeCross();
        criteresEquipeParDefaut();
    } else if (est("sexe") || est("typecross")) {
        criteresEquipeParDefaut();
    } else if (est("codeappel")) {
        criteresEquipeParDefaut();
        epreuveOfficielleChoisie();
    } else if (est("modifiable")) {
        // Unticked, the race names no official event any more.
        if (!m_form->checked(tag))
            m_form->select(QStringLiteral("codeappel"), -1);
        majAffichageCodification();
        // Ticked without a code: the first official event of the list, as
        // if chosen in it; unticked: no code.
        if (!m_form->checked(tag))
            m_form->select(QStringLiteral("codeappel"), -1);
        else if (m_form->selected(QStringLiteral("codeappel")) < 0 &&
                 !m_form->items(QStringLiteral("codeappel")).isEmpty()) {
            m_form->select(QStringLiteral("codeappel"), 0);
            modifie(QStringLiteral("codeappel"));
        }
        criteresEquipeParDefaut();
    } else if (kCriteresTaille.contains(tag)) {
        // Each change of the team size or of a minimum is checked.
        if (!criteresCoherents())
            m_avertissements << kCriteresIncoherents;
    } else if (est("categorieaut")) {
        if (!cocheCategorieAut())
            return;
    } else if (est("epadaptejeune")) {
        majAffichage();
        // The places of a race that has results go at the save: the user is
        // told now, while the box can still be unticked.
        cCourse *c = course();
        if (c && !m_state.lectureProp && m_form->checked(tag) &&
            rules::NbResultatsSaisis(m_state.db(), c->NoCourse()) > 0)
            m_avertissements << kAvertissementJeunes;
    }
    montrerEnregistrer(true);
}

void PageCourse::montrerEnregistrer(bool visible)
{
    if (!visible || !m_state.lectureProp)
        m_state.pages().setButtonVisible(kEnregistrerCourse, visible);
}

void PageCourse::majAffichage()
{
    // A race run over a fixed duration is measured by its laps.
    // A leg of an Ekiden is run over its distance, never a duration: the
    // laps' frame and the check of its categories are not offered.
    FormState &f = *m_form;
    const bool relais = estRelais();
    const bool duree = !relais && f.checked(QStringLiteral("epreuveduree"));
    f.setVisible(kCadreDuree, !relais);
    for (const char *t : {"duree", "distancedepart", "distancetour"})
        f.setVisible(QLatin1String(t), duree);
    // A hidden duration is none: the race is saved without one.
    if (!duree)
        f.setText(QStringLiteral("duree"), QString());
    f.setVisible(QStringLiteral("distancecourse"), !duree);
    f.setText(kLibelleDistance, duree ? kDuree : kDistance);
    f.setVisible(QStringLiteral("controlecateg"), !relais);
    f.setVisible(QStringLiteral("categorieaut"), f.checked(QStringLiteral("controlecateg")));
    // The unit of a team's result only means something for a young
    // athletes' race ranked on places.
    f.setEnabled(QStringLiteral("uniteresequipe"),
                 f.checked(QStringLiteral("epadaptejeune")) && f.checked(QStringLiteral("classementpt")));
}

bool PageCourse::estRelais() const
{
    const cCourse *c = course();
    return c && c->typeGestion() == TypeGestion::Ekiden;
}

void PageCourse::SelectionAllCategAut(bool selection)
{
    if (!course() || m_categoriesAut.isEmpty())
        return;
    // The authorised categories are a team-ranking criterion: as a change of
    // the race's category, sex or code, the page takes the default criteria
    // and shows the proposed qualification criteria read-only. Those defaults
    // come first and the ticks after them: the other way round, the defaults'
    // own authorised categories would put back the list the command has just
    // ticked, and "Sélectionner tout" would select nothing.
    criteresEquipeParDefaut();
    reference::CocherToutesCategories(
        m_categoriesAut,
        [](reference::PickList &liste, qsizetype i) { reference::GererCocheToutesCategories(liste, i); }, selection);
    m_form->setItems(QStringLiteral("categorieaut"), m_categoriesAut);
    montrerEnregistrer(true);
}

QString PageCourse::codeAppel() const
{
    // The code on its three digits, as the race stores it and the reference
    // tables hold it: "61" finds no "061" event, which then neither gives its
    // distance nor locks the race.
    const std::optional<int> code = m_form->selectedData(QStringLiteral("codeappel"));
    return code ? QStringLiteral("%1").arg(*code, 3, 10, QChar(u'0')) : QString();
}

QString PageCourse::codeAppelReference() const
{
    const FormState &f = *m_form;
    if (!f.visible(QStringLiteral("modifiable")) || !f.checked(QStringLiteral("modifiable")))
        return {};
    return codeAppel();
}

QString PageCourse::typeCross() const
{
    return m_form->visible(QStringLiteral("typecross"))
               ? reference::GetCodeTypeCross(m_form->text(QStringLiteral("typecross")))
               : QString();
}

void PageCourse::epreuveOfficielleChoisie()
{
    majAffichageCodification();
    cCourse *c = course();
    if (m_state.lectureProp || !c)
        return;
    FormState &f = *m_form;
    const bool lu = essayer([&] {
        const DefautsEpreuveOfficielle d =
            defautsEpreuveOfficielle(m_state.db(), codeAppel(), c->competition().param().formatPerf);
        f.setChecked(QStringLiteral("epreuveduree"), d.epreuveDuree);
        f.setText(QStringLiteral("distancecourse"), d.distance);
        f.setText(QStringLiteral("duree"), d.duree);
        // The event's flag and distance stay; the refused duration is told.
        if (d.refusDuree)
            m_erreurs.append(*d.refusDuree);
    });
    if (!lu)
        f.setText(QStringLiteral("duree"), QString());
    majAffichage();
}

void PageCourse::majAffichageCodification()
{
    FormState &f = *m_form;
    const bool codifiee = f.visible(QStringLiteral("modifiable")) && f.checked(QStringLiteral("modifiable"));
    f.setVisible(QStringLiteral("codeappel"), codifiee);
    VerrouEpreuveOfficielle v;
    essayer([&] { v = IsEpreuveOfficielleNonModifiable(m_state.db(), codifiee, codeAppel()); });
    // A locked official event names the race itself.
    const bool nomVisible = !v.nonModifiable;
    // Emptied when it comes back, but not while a race is shown: that would
    // empty the race's own name, which a save would then lose.
    if (nomVisible && !f.visible(QStringLiteral("nomcourse")) && !m_state.lectureProp)
        f.setText(QStringLiteral("nomcourse"), QString());
    f.setVisible(QStringLiteral("nomcourse"), nomVisible);
    f.setEnabled(QStringLiteral("distancecourse"), !v.distanceNonModifiable);
    f.setEnabled(QStringLiteral("duree"), !v.distanceNonModifiable);
}

void PageCourse::majAffichageTypeCross()
{
    // A cross type only means something in a cross-country competition, for
    // a category whose team criteria tell the cross types apart.
    const cCourse *c = course();
    const bool visible = c && !estRelais() && c->competition().NoTypeCompetition() == 1 &&
                         m_categoriesTypeCross.contains(m_form->text(QStringLiteral("categorie")).trimmed().toUpper());
    m_form->setVisible(QStringLiteral("typecross"), visible);
}

void PageCourse::criteresEquipeParDefaut()
{
    cCourse *c = course();
    if (m_state.lectureProp || !c)
        return;
    // The race's own criteria no longer match the parameters that select
    // them: hidden until the race is saved (which deletes them) or shown again.
    if (c->ModeAffichQualif() != ModeQualif::Proposes) {
        c->setModeAffichQualif(ModeQualif::Proposes);
        SetModeDgbQualif();
    }
    // A leg is ranked through its relay's teams: no criteria of its own.
    if (estRelais())
        return;
    const competition::cCompetition &compet = c->competition();
    rules::FiltreClassementEquipe filtre;
    filtre.noTypeCompet = QString::number(compet.NoTypeCompetition());
    filtre.niveauCompet = compet.param().niveauCompet;
    filtre.categorie = m_form->text(QStringLiteral("categorie")).trimmed().toUpper();
    filtre.sexe = m_form->text(QStringLiteral("sexe"));
    // The reference rows hold the official code in its three-digit form.
    filtre.codeAppel = codeAppelReference();
    filtre.typeCross = typeCross();
    essayer([&] {
        const QList<rules::ClassementEquipeRow> rows = rules::GetReqClassementEquipe(m_state.db(), filtre);
        afficherCriteres(rules::textesCriteresEquipe(
            rows.isEmpty() ? std::nullopt : std::optional<rules::CriteresEquipe>(rows.first().criteres)));
    });
}

void PageCourse::afficherCriteres(const rules::TextesCriteresEquipe &t)
{
    FormState &f = *m_form;
    f.setChecked(QStringLiteral("classementpt"), t.classementPlace);
    f.setText(QStringLiteral("nbathleteind"), t.nbAthleteInd);
    f.setText(QStringLiteral("nbathleteeq"), t.nbAthleteEq);
    f.setText(QStringLiteral("nbhind"), t.nbHInd);
    f.setText(QStringLiteral("nbfind"), t.nbFInd);
    f.setText(QStringLiteral("nbetrangeraut"), t.nbEtrangerAut);
    afficherCategoriesAut(t.categorieAut);
}

void PageCourse::afficherCategoriesAut(const QVariant &liste)
{
    const cCourse *c = course();
    if (!c)
        return;
    Database &db = m_state.db();
    const rules::CompetitionRow &compet = c->competition().param();
    reference::OptionsListeCategorie options;
    options.vx = compet.categorieVx;
    options.mx = compet.categorieMx;
    options.coches = reference::GetDicoCategorie(db, liste);
    options.icone = true;
    m_categoriesAut = reference::RemplirListeCategorie(db, reference::PickListKind::ListView, options);
    for (qsizetype i = 0; i < m_categoriesAut.size(); ++i)
        if (m_categoriesAut[i].checked)
            reference::GererCocheToutesCategories(m_categoriesAut, i);
    m_form->setItems(QStringLiteral("categorieaut"), m_categoriesAut);
}

bool PageCourse::cocheCategorieAut()
{
    // The national cross challenge fixes the authorised categories.
    const cCourse *c = course();
    if (c && c->competition().CpteInChallengeNat()) {
        m_form->setItems(QStringLiteral("categorieaut"), m_categoriesAut);
        m_avertissements << QStringLiteral(
            "Les catégories autorisées ne sont pas modifiables en challenge national des cross");
        return false;
    }
    // The item the user ticked: the one whose tick differs from the rules'.
    bool pris = false;
    const reference::PickList &coches = m_form->items(QStringLiteral("categorieaut"));
    for (qsizetype i = 0; i < coches.size() && i < m_categoriesAut.size(); ++i) {
        if (coches[i].checked != m_categoriesAut[i].checked) {
            // A greyed item stays ticked, and nothing changed.
            pris = reference::CocherCategorie(m_categoriesAut, i, coches[i].checked);
            break;
        }
    }
    m_form->setItems(QStringLiteral("categorieaut"), m_categoriesAut);
    return pris;
}

void PageCourse::entre(const QString &tag)
{
    FormState &f = *m_form;
    const cCourse *c = course();
    if (tag != QLatin1String("duree") || f.text(tag).isEmpty() || !c)
        return;
    f.setText(tag, ChiffresPerformanceBoite(c->competition().param().formatPerf, f.text(tag)));
}

bool PageCourse::quitte(const QString &tag)
{
    FormState &f = *m_form;
    const cCourse *c = course();
    const QString texte = f.text(tag);
    if (tag == QLatin1String("heurecourse")) {
        if (texte.isEmpty())
            return true;
        const bool lu = essayer([&] {
            const QString heure = FormaterHeure(texte, m_state.today());
            if (!heure.isEmpty())
                f.setText(tag, heure);
        });
        if (!lu)
            f.focus(tag);
        return lu;
    }
    if (tag == QLatin1String("duree")) {
        if (texte.isEmpty() || !c)
            return true;
        const QString masque = c->competition().param().formatPerf;
        // The box's own text (the race shown again while the cursor was in
        // the box, after a save the window's closing asked for) is a time
        // already: read as typed it was refused, after a save that succeeded.
        if (estTexteBoiteDuree(masque, texte))
            return true;
        // A time of zero is no time: the box is emptied, as a time cell is.
        if (tempsSansValeur(texte, masque)) {
            f.setText(tag, QString());
            return true;
        }
        const bool lu = essayer([&] { f.setText(tag, FormaterPerformanceSaisie(masque, texte).texte); });
        if (!lu)
            f.focus(tag);
        return lu;
    }
    if (tag == QLatin1String("categorie")) {
        // The first category that begins with what was typed, or none.
        const CompletionCombo completion = RechercheAutoCombo(texte, f.items(tag).texts(), true);
        if (completion.index < 0)
            f.setText(tag, QString());
        else
            f.select(tag, completion.index);
        if (f.text(tag) != texte)
            modifie(tag);
        return true;
    }
    if (tag == QLatin1String("codeappel")) {
        // A codified race names its official event.
        if (f.selected(tag) < 0 && !f.items(tag).isEmpty()) {
            f.select(tag, 0);
            modifie(tag);
        }
        return true;
    }
    return true;
}

bool PageCourse::criteresCoherents() const
{
    // Each box's number; an empty box, or one that holds no number (the
    // save refuses it on its own), gives none.
    const auto nombre = [this](const char *t) -> std::optional<qint32> {
        const NombreCellule lu = lireEntierCellule(m_form->text(QLatin1String(t)));
        if (!lu.lue())
            return std::nullopt;
        return static_cast<qint32>(lu.entier);
    };
    rules::CriteresEquipe c;
    c.nbAthleteComposant = nombre("nbathleteind");
    c.nbHommeMin = nombre("nbhind");
    c.nbFemmeMin = nombre("nbfind");
    return rules::TestCoherenceCritereEquipe(c);
}

SaisieCourse PageCourse::saisie() const
{
    const FormState &f = *m_form;
    const auto texte = [&f](const char *t) { return f.text(QLatin1String(t)); };
    SaisieCourse s;
    if (f.visible(QStringLiteral("nomcourse")))
        s.nomCourse = texte("nomcourse");
    s.distance = texte("distancecourse");
    s.epAdapteJeune = f.checked(QStringLiteral("epadaptejeune"));
    s.epreuveDuree = f.checked(QStringLiteral("epreuveduree"));
    s.distanceDepart = texte("distancedepart");
    s.distanceTour = texte("distancetour");
    s.duree = texte("duree");
    if (const cCourse *c = course())
        s.formatPerf = c->competition().param().formatPerf;
    s.categorie = texte("categorie").trimmed().toUpper();
    s.sexe = texte("sexe");
    s.jour = texte("jourcourse");
    s.heure = texte("heurecourse");
    s.commentaire = texte("commentaire");
    s.ordreEdit = texte("ordreedit");
    s.controleCategorie = f.checked(QStringLiteral("controlecateg"));
    s.classementPlace = f.checked(QStringLiteral("classementpt"));
    s.nbAthleteInd = texte("nbathleteind");
    s.nbAthleteEq = texte("nbathleteeq");
    s.nbHInd = texte("nbhind");
    s.nbFInd = texte("nbfind");
    s.nbEtrangerAut = texte("nbetrangeraut");
    s.nbQEq = texte("nbqeq");
    s.codifiee = f.visible(QStringLiteral("modifiable")) && f.checked(QStringLiteral("modifiable"));
    s.codeAppel = codeAppel();
    s.libelleAppel = f.selected(QStringLiteral("codeappel")) < 0 ? QString() : texte("codeappel");
    if (f.visible(QStringLiteral("typecross")))
        s.typeCross = typeCross();
    s.categorieAut = reference::GetListeCategorieTexte(&m_categoriesAut);
    s.uniteResEquipe = texte("uniteresequipe");
    return s;
}

void PageCourse::noterLecture(bool lue)
{
    m_lue.reset();
    const cCourse *c = course();
    if (lue && c) {
        essayer([&] {
            if (std::optional<schema::FieldValues> ligne =
                    schema::readRow(m_state.db(), QStringLiteral("tCourse"), c->NoCourse()))
                m_lue = CourseLue{std::move(*ligne)};
        });
    }
    m_saisieLue.noter(m_lue ? std::optional(m_lue->ligne) : std::nullopt);
}

EnregistrementPage PageCourse::enregistrer()
{
    using Etat = EnregistrementPage::Etat;
    cCourse *c = course();
    if (!c)
        return {Etat::Echec};
    const SaisieCourse s = saisie();
    // A count that is no number is told as such, before the team criteria
    // are weighed with it.
    if (std::optional<Finding> refus = ControleNombresCourse(s))
        return {Etat::Refuse, std::move(refus)};
    if (!criteresCoherents())
        return {Etat::Incoherent};
    Database &db = m_state.db();
    EnregistrementPage bilan;
    QList<Finding> constats;
    std::optional<std::pair<Error, schema::RowCollision>> collision;
    const bool fait = essayer([&] {
        if (std::optional<Finding> refus = ControleParamCourse(db, s)) {
            bilan = {Etat::Refuse, std::move(refus)};
            return;
        }
        const qint32 ordreAvant = c->OrdreEdit();
        const bool adapteJeunesAvant = c->param().epAdapteJeune;
        const bool nomVerrouille = !m_form->visible(QStringLiteral("nomcourse"));
        // The row and what follows from it go together, or nothing does.
        Transaction transaction(db);
        CourseEnregistree ecrite;
        try {
            const bool ekiden = c->typeGestion() == TypeGestion::Ekiden;
            ecrite = EnregistrerCourse(db, c->NoCourse(), s, nomVerrouille, m_lue,
                                       EpreuveDeCourse{ekiden ? QStringLiteral("tEpreuveCompetitionEk")
                                                              : QStringLiteral("tEpreuveCompetitionInd"),
                                                       c->epreuve().NoEpreuveCompetition(),
                                                       ekiden ? QStringLiteral("noepreuvecompetitionek")
                                                              : QStringLiteral("noepreuvecompetitionind")});
        } catch (const Error &e) {
            const std::optional<schema::RowCollision> c = schema::collisionOf(e);
            if (!c)
                throw;
            collision.emplace(e, *c);
            return;
        }
        if (ecrite.etat == EnregistrementCourse::Supprimee) {
            bilan = {Etat::Supprimee};
            return;
        }
        if (ecrite.etat == EnregistrementCourse::Recreee) {
            transaction.commit();
            bilan = {Etat::Recreee};
            bilan.nouvelle = ecrite.nouvelle;
            return;
        }
        constats = ecrite.negatifs;
        // Saved with other selecting parameters: the former criteria go.
        if (c->ModeAffichQualif() == ModeQualif::Proposes) {
            if (c->typeGestion() == TypeGestion::Ekiden)
                rules::DeleteAllCritereQualifEkiden(db, c->epreuve().NoEpreuveCompetition());
            else
                rules::DeleteAllCritereQualif(db, c->NoCourse());
        }
        // Newly an adapted youth event: every runner is placed first, and
        // the teams are ranked again on those places. The individual
        // podiums followed the places now gone: such a race has none.
        if (s.epAdapteJeune && !adapteJeunesAvant) {
            rules::UpdatePlaceForEpAdapteJeune(db, c->NoCourse());
            records::SupprimerPodiumsCourse(db, records::GroupePodium::ResultatsCourse, c->NoCourse());
            constats += rules::UpdatePlaceForEpAdapteJeune(db, c->NoCourse(), m_state.modeTempsReel()).findings;
        }
        transaction.commit();
        if (std::optional<rules::CourseRow> row = rules::GetParamCourse(db, c->NoCourse()))
            c->param() = *row;
        bilan.ordreChange = c->OrdreEdit() != ordreAvant;
    });
    for (const Finding &f : constats)
        m_erreurs.append(messageError(f.message));
    if (collision) {
        // Told once: the page shows the race as it now stands, what was
        // typed kept over it to be saved again.
        m_erreurs.append(m_saisieLue.reprendre(collision->first, collision->second,
                                               QStringLiteral("Course « %1 »").arg(c->NomCourse()), true,
                                               [this] { AfficheParam(); }));
        montrerEnregistrer(true);
        return {Etat::Echec};
    }
    if (!fait)
        return {Etat::Echec};
    if (bilan.etat == Etat::Recreee)
        montrerEnregistrer(false);
    if (bilan.etat != Etat::Enregistre)
        return bilan;
    // The tree sorts the races again on a new print order; else the race's
    // node takes its new name and the page shows the race as saved.
    if (!bilan.ordreChange) {
        c->container().UpdateTxtNode(c->key);
        AfficheParam();
    }
    montrerEnregistrer(false);
    return bilan;
}

void PageCourse::SetModeDgbQualif()
{
    FormState &f = *m_form;
    const cCourse *c = course();
    const bool propres = !c || c->ModeAffichQualif() == ModeQualif::Propres;
    // The criteria of an Ekiden belong to its event: every leg shows them.
    const bool ekiden = c && c->typeGestion() == TypeGestion::Ekiden;
    f.setText(kTitreQualif, ekiden ? QStringLiteral("Critères de qualification par catégorie sur l'Ekiden")
                                   : QStringLiteral("Critères de qualification par catégorie sur la course"));
    for (const QString &bouton : {kNouveau, kImporter})
        f.setEnabled(bouton, propres);
    // The grid: shown with the race's own criteria, locked otherwise.
    f.setEnabled(kGrilleQualif, propres);
    f.setVisible(kGrilleQualif, propres);
    f.setEnabled(kLibelleNbQEq, propres);
    if (!propres)
        f.setText(QStringLiteral("nbqeq"), QString());
    f.setEnabled(kCadreQualif, propres);
    RefreshQualif();
}

void PageCourse::quitterLigneQualif()
{
    if (m_grilleQualif && m_grilleQualif->hasPending() && !m_state.donnees().leaveRow(Grille::QualifCourse))
        m_grilleQualif->revertRow();
}

void PageCourse::RefreshQualif(const QVariant &key)
{
    competition::DataControls &donnees = m_state.donnees();
    quitterLigneQualif();
    cCourse *c = course();
    const auto delier = [&] {
        donnees.bind(Grille::QualifCourse, nullptr);
        m_grilleQualif.reset();
    };
    if (!c || c->ModeAffichQualif() != ModeQualif::Propres || c->typeGestion() == TypeGestion::Aucune) {
        delier();
        return;
    }
    // The criteria of an Ekiden leg are its event's.
    const bool ekiden = c->typeGestion() == TypeGestion::Ekiden;
    OptionsGrilleQualif options;
    options.formatPerf = c->competition().param().formatPerf;
    options.epreuveDuree = c->EpreuveDuree();
    options.controle = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        const cCourse *co = course();
        if (!co)
            return grid::CellVerdict::accept();
        return athletes::ControleSaisieCellule(athletes::contexteCellule(co->competition(), std::nullopt), row, cell,
                                               {.afterBirth = athletes::CategorySource::None});
    };
    const bool lu = essayer([&] {
        auto modele = std::make_unique<grid::GridModel>(m_state.db(), races::grilleQualif(options));
        modele->setQuery(ekiden ? requeteQualifEkiden(c->epreuve().NoEpreuveCompetition())
                                : requeteQualif(c->NoCourse()));
        const QString champ = rules::champTriQualif(c->triQualif.champ).value_or(QStringLiteral("categorie"));
        modele->setSort({champ, c->triQualif.decroissant});
        int row = modele->reload(key);
        if (row < 0 && modele->rowCount() > 0)
            row = 0;
        donnees.bind(Grille::QualifCourse, modele.get());
        m_grilleQualif = std::move(modele);
        donnees.moveTo(Grille::QualifCourse, row);
    });
    if (!lu)
        delier();
}

void PageCourse::trierQualif(const grid::Sort &tri)
{
    if (cCourse *c = course())
        c->triQualif = {tri.field, tri.descending};
}

void PageCourse::AddCritereQualif()
{
    cCourse *c = course();
    competition::DataControls &donnees = m_state.donnees();
    if (!c || !m_grilleQualif)
        return;
    if (m_grilleQualif->hasPending() && !donnees.leaveRow(Grille::QualifCourse))
        return;
    qint32 no = 0;
    if (!essayer([&] {
            no = c->typeGestion() == TypeGestion::Ekiden
                     ? rules::AddCritereQualifEkiden(m_state.db(), c->epreuve().NoEpreuveCompetition())
                     : rules::AddCritereQualif(m_state.db(), c->NoCourse());
        }))
        return;
    RefreshQualif(no);
    if (m_grilleQualif)
        donnees.moveTo(Grille::QualifCourse, m_grilleQualif->rowOfKey(no), QStringLiteral("categorie"));
    donnees.focus(Grille::QualifCourse);
}

void PageCourse::importerCriteresQualif()
{
    cCourse *c = course();
    if (!c || c->typeGestion() == TypeGestion::Aucune)
        return;
    quitterLigneQualif();
    // The page's category, sex, official event and cross type, the
    // competition's type and level.
    const competition::cCompetition &compet = c->competition();
    rules::CleQualif cle;
    cle.categorie = m_form->text(QStringLiteral("categorie")).trimmed().toUpper();
    cle.sexe = m_form->text(QStringLiteral("sexe"));
    cle.noTypeCompet = QString::number(compet.NoTypeCompetition());
    cle.niveauCompet = compet.param().niveauCompet;
    cle.codeAppel = codeAppelReference();
    cle.typeCross = typeCross();
    Database &db = m_state.db();
    essayer([&] {
        // An Ekiden leg imports its event's criteria, under the Ekiden code.
        const rules::BilanImportQualif bilan = c->typeGestion() == TypeGestion::Ekiden
                                                   ? rules::UpdateQualifEkiden(db, c->NoCourse(), cle, c->triQualif)
                                                   : rules::UpdateQualif(db, c->NoCourse(), cle, c->triQualif);
        if (bilan.nbEquipeQ)
            c->param().nbEquipeQ = bilan.nbEquipeQ;
    });
    AfficheParam();
}

void PageCourse::DeleteCritereQualif(const QList<int> &rows)
{
    cCourse *c = course();
    if (!c || !m_grilleQualif || c->ModeAffichQualif() != ModeQualif::Propres)
        return;
    m_grilleQualif->revertRow();
    // A criterion another workstation changed since the grid read it is not
    // deleted unseen (nothing is: shown as they stand, and told); one it
    // deleted is gone as asked.
    if (essayer([&] { m_grilleQualif->deleteRows(rows); }))
        RefreshQualif();
}

} // namespace qp::races
