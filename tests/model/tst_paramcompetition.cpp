/*
 * Drives the competition's parameter page without a window: a page is filled from a stored
 * competition, its fields are changed through FormState, then it is checked with
 * ControleParamCompetition or saved with Update. The outcome is read back from the base, from
 * c.param() and from the recorded messages, status texts and focus requests. Before a save
 * remplirValide() makes every check pass, so that only the field a test changes can cause a
 * refusal or a cascade it looks for. Tests that need an earlier setting for a save write it to the
 * row and to c.param() alike.
 */
#include "ModelFixture.h"

#include "core/ErrorHandler.h"
#include "model/competition/PageCompetition.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/EnregistrementCompetition.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "reference/ReferenceAdapter.h"
#include "rules/Cascades.h"

#include <QSignalSpy>
#include <QTest>

using namespace qp;
using namespace qp::competition;
using qp::races::Update;

// The competition's parameter page: its checks, its fill and handlers, its
// save and the cascades of the changed settings.
class TestParamCompetition : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void fillFollowsTheRowAndTheManagementType_data();
    void fillFollowsTheRowAndTheManagementType();
    void competitionTypesInFrenchOrder();
    void licenceTypesAreTheMaskBits();
    void checkBoxesAdjustEachOther_data();
    void checkBoxesAdjustEachOther();
    void saveWritesTheRowAndRunsOnlyTheChangedCascades();
    void refusedSaveWritesNothing();
    void daysNoFieldHoldsKeepTheStoredValue_data();
    void daysNoFieldHoldsKeepTheStoredValue();
    void eachCascadeShowsTheBusyPointer_data();
    void eachCascadeShowsTheBusyPointer();
    void eachRefusedPerformanceToldAfterTheWrite();
    void formatChangeRewritesTheLapTimesOfDurationRaces();
    void failedCascadeLeavesTheRowAsItWas();
    void categoriesFollowTheStartDateSaved_data();
    void categoriesFollowTheStartDateSaved();
    void competitionDeletedElsewhereIsAddedAgain();
    void pageKeepsWhatWasTyped_data();
    void pageKeepsWhatWasTyped();
    void challengeRefusedForNonConformRaces();
    void challengeCheckThatFailsIsShownThenRefused();
    void masterClubsMergeTeams_data();
    void masterClubsMergeTeams();
    void masterClubMergeFailureLeavesEveryTeam();
    void masterClubTeamWrittenInAnotherCaseStays();
    void ownClubsGetTheirTeamsBack();
    void compositionChangeRanksOnTheWorkstationsTimes_data();
    void compositionChangeRanksOnTheWorkstationsTimes();

private:
    // A new workspace state and competitions, with the workstation's
    // real-time setting.
    void ouvrirEspace(bool modeTempsReel);
    // Adds a new competition and returns a reference into m_competitions. It ends when the
    // collection is replaced, so a test that calls ouvrirEspace() does so before this.
    cCompetition &cross();
    // The page of `c` filled from its row with every check passing.
    void remplirValide(PageCompetition &page, cCompetition &c);
    // Adds a team of type 'C' and returns its number; tests pass {} as the club number for a team
    // without a club.
    qint32 equipe(cCompetition &c, const QString &noClub, const QString &nom);
    // Adds an athlete of his own for each call, enters him for the team in the event m_epreuve and
    // returns the entry's number.
    qint32 engagement(cCompetition &c, qint32 noEquipe, const QString &noLicence = {});
    // An empty `maitre` is stored as Null: the club has no master club.
    void club(const QString &no, const QString &nom, const QString &maitre = {});

    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
    // The event engagement() enters athletes in, 0 until there is one. A test may set it to an
    // event it made itself.
    qint32 m_epreuve = 0;
};

void TestParamCompetition::init()
{
    m_base.fresh();
    m_base.ui = {};
    ouvrirEspace(false);
    // An event number kept from the test before would point into a base that is gone, and
    // engagement() would not create a new event.
    m_epreuve = 0;
}

void TestParamCompetition::ouvrirEspace(bool modeTempsReel)
{
    // The collection was built on the old state, which the next line destroys, so it has to go
    // first.
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(m_base.services(modeTempsReel));
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
}

void TestParamCompetition::cleanup()
{
    m_competitions.reset();
    m_state.reset();
}

cCompetition &TestParamCompetition::cross()
{
    return m_competitions->Item(m_competitions->AddNew(TypeCompetition::Cross));
}

// Fills from the row, not from c.param(), then overwrites only the fields the checks look at.
// Other settings, such as the master clubs box, keep their stored values. The base is not written
// except for the department, so a test sets its own values after this call.
void TestParamCompetition::remplirValide(PageCompetition &page, cCompetition &c)
{
    // The department must exist before the lists are loaded, or the text "001" would match no
    // item. The count lets a test call this twice on one base.
    if (m_base.count("SELECT COUNT(*) FROM tDept WHERE NoDept = '001'") == 0)
        m_base.db.exec("INSERT INTO tDept (NoDept, NomDept, NoLigue) VALUES ('001', 'Ain', 'ARA')");
    // The lists come first: the selections below go by index and need their items.
    page.chargerListes(m_base.db, m_state->typeGestion);
    page.afficher(c.NomCompetition(), rules::GetParamCompetition(m_base.db, c.NoCompetition()), m_state->typeGestion);
    FormState &p = page.principal();
    p.setText("nodept", "001");
    p.select("niveaucompet", 0);
    p.select("uniteallure", 1);
    p.select("formatperf", 0);
    p.select("multiposte", 0);
    // The start date, day first. Tests that move the date count on this one as the date before.
    p.setText("debutcompetition", "15/03/2025");
    p.setText("nbjour", "1");
    p.setText("titrecompetition", "123456");
    // This field is on the second form, the others above on the main one.
    page.complements().select("methodecompositionequipe", 0);
}

qint32 TestParamCompetition::equipe(cCompetition &c, const QString &noClub, const QString &nom)
{
    return static_cast<qint32>(
        m_base.insert("INSERT INTO tEquipe (NoCompetition, NoClub, NomEquipe, TypeParticipant) VALUES (?, ?, ?, 'C')",
                      {c.NoCompetition(), noClub, nom}));
}

qint32 TestParamCompetition::engagement(cCompetition &c, qint32 noEquipe, const QString &noLicence)
{
    // Created at the first call and shared by the later ones, so the entries of a test meet in one
    // event. It belongs to the competition of that first call.
    if (!m_epreuve)
        m_epreuve = static_cast<qint32>(m_base.insert(
            "INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')", {c.NoCompetition()}));
    // Without a licence number the column is Null; only the test that looks up an athlete's own
    // club gives one.
    const qlonglong a = m_base.insert("INSERT INTO tAthlete (NoCompetition, Nom, NoLicence) VALUES (?, 'X', ?)",
                                      {c.NoCompetition(), noLicence.isEmpty() ? QVariant() : QVariant(noLicence)});
    return static_cast<qint32>(
        m_base.insert("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe) VALUES (?, ?, ?)",
                      {m_epreuve, a, noEquipe}));
}

void TestParamCompetition::club(const QString &no, const QString &nom, const QString &maitre)
{
    m_base.db.exec("INSERT INTO tClub (NoClub, NomClub, NoLigue, NoClubMaitre) VALUES (?, ?, 'ARA', ?)",
                   {no, nom, maitre.isEmpty() ? QVariant() : QVariant(maitre)});
}

// Each row spoils an otherwise valid page and names the message number and the field expected; 0
// stands for a page that passes.
void TestParamCompetition::checksInTheirOrder_data()
{
    QTest::addColumn<QStringList>("spoil"); // "field=value", "field=-" unselects
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("field");
    QTest::newRow("valid") << QStringList{} << 0 << "";
    // Two fields are wrong and only the department is reported, which fixes the order of the
    // checks: the first finding ends them.
    QTest::newRow("department first") << QStringList{"nodept=-", "niveaucompet=-"} << 613 << "nodept";
    // A text that matches no item counts as no choice, with the same message as an empty one.
    QTest::newRow("department not in the list") << QStringList{"nodept=999"} << 613 << "nodept";
    QTest::newRow("level") << QStringList{"niveaucompet=-"} << 614 << "niveaucompet";
    QTest::newRow("pace unit") << QStringList{"uniteallure=-"} << 616 << "uniteallure";
    QTest::newRow("composition") << QStringList{"methodecompositionequipe=-"} << 615 << "methodecompositionequipe";
    QTest::newRow("format") << QStringList{"formatperf=xx.xx"} << 620 << "formatperf";
    QTest::newRow("workstation") << QStringList{"multiposte=-"} << 646 << "multiposte";
    // Well formed, but no day of the calendar.
    QTest::newRow("date") << QStringList{"debutcompetition=31/02/2025"} << 618 << "debutcompetition";
    QTest::newRow("date without year") << QStringList{"debutcompetition=15/03"} << 618 << "debutcompetition";
    QTest::newRow("days") << QStringList{"nbjour=deux"} << 617 << "nbjour";
    // A number of days is its digits alone: a sign, an exponent or a
    // decimal part makes none.
    for (const char *jours : {"1e30", "1e3", "-2", "+5", "2,4"})
        QTest::newRow(qPrintable(QStringLiteral("days %1").arg(jours)))
            << QStringList{QStringLiteral("nbjour=%1").arg(jours)} << 617 << "nbjour";
    // Blanks around the number of days are let through, unlike those around the competition number
    // below.
    QTest::newRow("days with blanks around") << QStringList{"nbjour= 2 "} << 0 << "";
    // Zero is digits alone, so it passes the test of form and is refused by the test of value,
    // with a message of its own.
    QTest::newRow("no day") << QStringList{"nbjour=0"} << 893 << "nbjour";
    QTest::newRow("number empty") << QStringList{"titrecompetition="} << 645 << "titrecompetition";
    QTest::newRow("number of five digits") << QStringList{"titrecompetition=12345"} << 645 << "titrecompetition";
    QTest::newRow("number with a letter") << QStringList{"titrecompetition=12a456"} << 645 << "titrecompetition";
    // Six digits alone: a sign, a decimal point or a blank makes none.
    for (const char *numero : {"+12345", "-12345", "1234.5", "12,345", " 12345", "12345 "})
        QTest::newRow(qPrintable(QStringLiteral("number %1").arg(numero)))
            << QStringList{QStringLiteral("titrecompetition=%1").arg(numero)} << 645 << "titrecompetition";
    // Only the form counts, six digits; the value is not looked at.
    QTest::newRow("number of six zeros") << QStringList{"titrecompetition=000000"} << 0 << "";
}

// Applies the row's changes one by one, then calls the check directly, without a save, so that the
// finding itself can be compared and not only its message box.
void TestParamCompetition::checksInTheirOrder()
{
    QFETCH(QStringList, spoil);
    QFETCH(int, message);
    QFETCH(QString, field);
    cCompetition &c = cross();
    PageCompetition page;
    remplirValide(page, c);
    for (const QString &s : spoil) {
        const QString tag = s.section('=', 0, 0);
        // Takes all that follows the first '=', so "titrecompetition=" gives an empty text.
        const QString value = s.section('=', 1);
        // Finds the form that holds the field, main or second; a mistyped name in a row fails here
        // and is not followed as a null pointer.
        FormState *f = page.form(tag);
        QVERIFY(f);
        // Only a lone "-" unselects: "nbjour=-2" is typed as "-2".
        if (value == "-")
            f->select(tag, -1);
        else
            f->setText(tag, value);
    }
    const std::optional<Finding> refus = ControleParamCompetition(m_base.db, page, m_base.now.date());
    // No finding is compared as 0, the number the valid rows carry.
    QCOMPARE(refus ? refus->message : 0, message);
    if (refus)
        QCOMPARE(refus->field, field);
}

// The competition types of a management type, in French order of their
// names: accents and case aside.
void TestParamCompetition::competitionTypesInFrenchOrder()
{
    // The third type belongs to the other management type and must stay out of the list. "Cross"
    // and "Hors Stade" are already in the base. Plain character order would give Cross, Hors
    // Stade, course nature, Élite, so both added names show that case and accents are set aside.
    m_base.db.exec("INSERT INTO tTypeCompetition (NoTypeCompet, NomTypeCompet, TypeGestion) VALUES "
                   "(91, 'Élite', 1), (92, 'course nature', 1), (93, 'Ekiden bis', 2)");
    PageCompetition page;
    page.chargerListes(m_base.db, TypeGestion::Individuel);
    QCOMPARE(page.principal().items("notypecompet").texts(),
             (QStringList{"course nature", "Cross", "Élite", "Hors Stade"}));
}

void TestParamCompetition::fillFollowsTheRowAndTheManagementType_data()
{
    QTest::addColumn<int>("gestion");
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("formatIndex");
    QTest::newRow("cross, challenge on") << 1 << true << "xx:xx:xx" << 1;
    // The stored format is matched to the list whatever its case, here the first item, yet the
    // text read back keeps the capitals.
    QTest::newRow("cross, format in other case") << 1 << false << "XXHXX'XX''" << 0;
    // No item matches, so none is selected, but the stored text is kept and not replaced by a
    // default.
    QTest::newRow("unknown format") << 1 << false << "xx.xx" << -1;
    QTest::newRow("Ekiden") << 2 << false << "xxhxx'xx''" << 0;
}

void TestParamCompetition::fillFollowsTheRowAndTheManagementType()
{
    QFETCH(int, gestion);
    QFETCH(bool, challenge);
    QFETCH(QString, format);
    QFETCH(int, formatIndex);
    cCompetition &c = cross();
    // Stores combinations the page's own boxes would not leave: both category schemes on, and the
    // club label on with master clubs off. The fill has to sort them out. -1 is the stored form of
    // true.
    m_base.db.exec("UPDATE tCompetition SET FormatPerf = ?, CpteInChallengeNat = ?, CategorieVx = -1, "
                   "CategorieMx = -1, ClubMaitre = 0, ImpLibClubMSL = -1, TitreCompetition = '654321', "
                   "NiveauCompet = NULL WHERE NoCompetition = ?",
                   {format, challenge ? -1 : 0, c.NoCompetition()});
    const auto tg = static_cast<TypeGestion>(gestion);
    PageCompetition page;
    // Watches from before the fill, since the focus request under test is made by the fill itself.
    QSignalSpy focus(&page.principal(), &FormState::focusRequested);
    page.chargerListes(m_base.db, tg);
    page.afficher("Nom tenu", rules::GetParamCompetition(m_base.db, c.NoCompetition()), tg);
    const FormState &p = page.principal();
    const FormState &x = page.complements();
    // The caption takes the name handed to afficher(), not the one in the row.
    QCOMPARE(page.caption(), QString("Paramètres de la compétition : Nom tenu"));
    QCOMPARE(p.selected("formatperf"), formatIndex);
    // A level never chosen shows none (not the first item), so a save asks for it.
    QCOMPARE(p.selected("niveaucompet"), -1);
    QCOMPARE(p.text("titrecompetition"), QString("654321"));
    // Each box takes its field's size: the number of days a Long (4), a
    // date 8 and 2 for its separators, the title its six digits.
    QCOMPARE(p.field("titrecompetition").maxLength, 6);
    QCOMPARE(p.field("debutcompetition").maxLength, 10);
    QCOMPARE(p.field("nbjour").maxLength, 4);
    QCOMPARE(p.field("nomcompetition").maxLength, 100);
    QCOMPARE(p.field("organisateur").maxLength, 100);
    QCOMPARE(p.field("lieucompetition").maxLength, 100);
    // The challenge box appears only for a competition that already has the flag.
    QCOMPARE(p.field("cpteinchallengenat").visible, challenge);
    QCOMPARE(p.checked("cpteinchallengenat"), challenge);
    // The competition type is shown but cannot be changed here.
    QVERIFY(!p.field("notypecompet").enabled);
    // The later box of each pair wins: the M scheme, the label as stored
    // but greyed while master clubs are off.
    QVERIFY(x.checked("categoriemx"));
    QVERIFY(!x.checked("categorievx"));
    QVERIFY(p.checked("implibclubmsl"));
    QVERIFY(!p.field("implibclubmsl").enabled);
    // These three boxes depend on the management type: the first is for Ekiden, the other two for
    // individual competitions.
    QCOMPARE(x.field("saisietempsparcours").enabled, tg == TypeGestion::Ekiden);
    QCOMPARE(x.field("blocageaffectdossauto").enabled, tg == TypeGestion::Individuel);
    QCOMPARE(x.field("compositionautoequipe").enabled, tg == TypeGestion::Individuel);
    QVERIFY(!page.complementsVisibles());
    // One request exactly, whose argument is the name of the field: the page opens on the
    // competition's name.
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.first().first().toString(), QString("nomcompetition"));
    // Read back unchanged, the row is the stored one (the unknown format
    // stays as typed).
    QCOMPARE(page.lire(c.param(), m_base.now.date()).formatPerf, format);
}

void TestParamCompetition::licenceTypesAreTheMaskBits()
{
    m_base.db.exec("DELETE FROM tTypeLicence");
    // ValTypeLicence is a bit position, not a mask: 0 gives 1, 2 gives 4 and 5 gives 32. The table
    // is emptied first so that the list holds just these types.
    m_base.db.exec("INSERT INTO tTypeLicence (TypeLicence, LibTypeLicence, ValTypeLicence, TypeLicenceObsolete) "
                   "VALUES ('COMP', 'Compétition', 0, 0), ('LOIS', 'Loisir', 2, 0), ('ANC', 'Ancienne', 5, -1)");
    cCompetition &c = cross();
    // Competition and the obsolete type allowed.
    m_base.db.exec("UPDATE tCompetition SET TypeLicenceAut = ?", {1 | 32});
    c.param().typeLicenceAut = 1 | 32;
    PageCompetition page;
    remplirValide(page, c);
    const reference::PickList &types = page.complements().items("typelicenceaut");
    // The obsolete type is left out of the list although its bit is set in the stored mask.
    QCOMPARE(types.size(), 2);
    QVERIFY(types[0].checked);
    QVERIFY(!types[1].checked);
    // Starting from 1 | 32, unticking the first item and ticking the second must leave 4 alone.
    page.complements().setItemChecked("typelicenceaut", 0, false);
    page.complements().setItemChecked("typelicenceaut", 1, true);
    QVERIFY(Update(c, page));
    // The mask of the ticked types: the obsolete type, not in the list, goes.
    QCOMPARE(m_base.count("SELECT TypeLicenceAut FROM tCompetition"), 4);
    // With nothing ticked the mask goes from 4 to 0: an empty choice is saved too, not taken for
    // no change.
    page.complements().setItemChecked("typelicenceaut", 1, false);
    QVERIFY(Update(c, page));
    QCOMPARE(m_base.count("SELECT TypeLicenceAut FROM tCompetition"), 0);
}

// `before` and `after` are the states of the other box, around the click on the first one.
void TestParamCompetition::checkBoxesAdjustEachOther_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    // The two schemes exclude each other, whichever is ticked last.
    QTest::newRow("M scheme drops V") << "categoriemx" << true << "categorievx" << true << false;
    QTest::newRow("V scheme drops M") << "categorievx" << true << "categoriemx" << true << false;
    // Only ticking acts on the other scheme: both may be off.
    QTest::newRow("unticking keeps the other") << "categorievx" << false << "categoriemx" << true << true;
    QTest::newRow("automatic bibs lock") << "affectdossardauto" << true << "blocageaffectdossauto" << false << true;
    // This pair works one way: ticking the automatic bibs ticks the lock, unticking them leaves it
    // as it was.
    QTest::newRow("no automatic bibs") << "affectdossardauto" << false << "blocageaffectdossauto" << true << true;
    QTest::newRow("master clubs tick the label") << "clubmaitre" << true << "implibclubmsl" << false << true;
    // This pair works both ways: the label follows the master clubs off as well as on.
    QTest::newRow("no master clubs") << "clubmaitre" << false << "implibclubmsl" << true << false;
}

// Needs neither lists nor a row: the adjustments act on the boxes alone.
void TestParamCompetition::checkBoxesAdjustEachOther()
{
    QFETCH(QString, clicked);
    QFETCH(bool, ticked);
    QFETCH(QString, other);
    QFETCH(bool, before);
    QFETCH(bool, after);
    PageCompetition page;
    // The other box is set first, then the clicked one is put in the state the user would leave it
    // in, and clic() runs the adjustment as a real click would.
    page.form(other)->setChecked(other, before);
    page.form(clicked)->setChecked(clicked, ticked);
    page.clic(clicked);
    QCOMPARE(page.form(other)->checked(other), after);
    // Besides its tick, the label box is open to the user only while master clubs are on.
    if (clicked == "clubmaitre")
        QCOMPARE(page.principal().field("implibclubmsl").enabled, ticked);
}

// Saves the same page three times: with the format unchanged, with a new format, then with a
// category option switched. Each time the text of a stored performance or the status shows which
// cascade ran.
void TestParamCompetition::saveWritesTheRowAndRunsOnlyTheChangedCascades()
{
    cCompetition &c = cross();
    const qint32 e = engagement(c, equipe(c, {}, "Libre"));
    // 10203 is hours, minutes and seconds in pairs of digits, 1 h 02 min 03 s. The text 'ancien'
    // is one no format writes, so it tells whether the cascade touched the row.
    m_base.db.exec("UPDATE tEngagement_Individuel SET PerfEngagementN = 10203, PerfEngagement = 'ancien' "
                   "WHERE NoEngagement = ?",
                   {e});
    auto perf = [&] {
        return m_base.db.scalar("SELECT PerfEngagement FROM tEngagement_Individuel WHERE NoEngagement = ?", {e})
            .toString();
    };
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("nomcompetition", "Cross de l'Ain");
    // remplirValide() selected the first format of the list; the stored one is put back so that
    // this save does not change it.
    page.principal().setText("formatperf", c.param().formatPerf);
    QVERIFY(Update(c, page));
    QCOMPARE(m_base.db.scalar("SELECT NomCompetition FROM tCompetition WHERE NoCompetition = ?", {c.NoCompetition()})
                 .toString(),
             QString("Cross de l'Ain"));
    // The new name must reach the competition in memory and its node in the tree, not only the
    // row.
    QCOMPARE(c.NomCompetition(), QString("Cross de l'Ain"));
    QCOMPARE(m_state->tree().text(c.key()), QString("Cross de l'Ain"));
    QCOMPARE(c.param().debutCompetition, QDate(2025, 3, 15));
    QCOMPARE(c.param().uniteAllure, QString("1"));
    QCOMPARE(perf(), QString("ancien")); // the format did not change

    // Now the format alone changes, and the text is rebuilt from the number 10203, not from
    // 'ancien'.
    page.principal().select("formatperf", 1);
    QVERIFY(Update(c, page));
    QCOMPARE(c.param().formatPerf, QString("xx:xx:xx"));
    // 1 h 02 min 03 s in the new format.
    QCOMPARE(perf(), QString("1:02:03"));
    QVERIFY(m_base.ui.messageTexts().isEmpty());

    // A category option changed: the status tells it, its wait notice once.
    m_base.ui.statusTexts.clear();
    // Reverses the box from its present state, so that there is a change whatever the stored
    // default.
    page.complements().setChecked("categorievx", !page.complements().checked("categorievx"));
    QVERIFY(Update(c, page));
    QVERIFY2(m_base.ui.statusTexts.contains(
                 {"Operation", "Modification de la catégorie des athlètes.  Veuillez patienter ..."}),
             qPrintable(m_base.ui.lastStatus("Operation")));
}

// The name is changed validly and the number is not: the refusal has to hold back the whole page,
// not only the wrong field.
void TestParamCompetition::refusedSaveWritesNothing()
{
    cCompetition &c = cross();
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("nomcompetition", "Autre nom");
    page.principal().setText("titrecompetition", "12");
    // Started after the fill, which asks for the focus itself and would be counted.
    QSignalSpy focus(&page.principal(), &FormState::focusRequested);
    QVERIFY(!Update(c, page));
    QCOMPARE(m_base.ui.messageTexts().size(), 1);
    QVERIFY(m_base.ui.messageTexts().first().startsWith(
        "Format du n° de compétition Kelvast incorrect (6 car numériques)"));
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.first().first().toString(), QString("titrecompetition"));
    QVERIFY(m_base.db.scalar("SELECT NomCompetition FROM tCompetition").toString() != "Autre nom");
}

// The stored number is 3 in each refused row, the value set before the page is filled.
void TestParamCompetition::daysNoFieldHoldsKeepTheStoredValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // "" for a save
    QTest::addColumn<int>("stored");
    QTest::newRow("exponent") << "1e30"
                              << "Le nombre de jour est incorrect" << 3;
    QTest::newRow("sign") << "+5"
                          << "Le nombre de jour est incorrect" << 3;
    // Zero has a message of its own, apart from the texts that are not a number of days.
    QTest::newRow("no day") << "0"
                            << "Valeur incorrecte." << 3;
    QTest::newRow("letters") << "1e"
                             << "Le nombre de jour est incorrect" << 3;
    QTest::newRow("two days") << "2"
                              << "" << 2;
    // Refused, not rounded to 5 or cut to 4.
    QTest::newRow("decimal") << "4.6"
                             << "Le nombre de jour est incorrect" << 3;
}

// A number of days that is not its digits alone, or that its field does not
// hold, is refused with its message and the focus, and the stored number
// stays; the race page then
// still offers the competition's days.
void TestParamCompetition::daysNoFieldHoldsKeepTheStoredValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, stored);
    cCompetition &c = cross();
    // Three days are stored, while remplirValide() types 1: a save that went through in spite of a
    // refusal could not be mistaken for the stored value.
    m_base.db.exec("UPDATE tCompetition SET NbJour = 3 WHERE NoCompetition = ?", {c.NoCompetition()});
    c.param().nbJour = 3;
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("nbjour", typed);
    QSignalSpy focus(&page.principal(), &FormState::focusRequested);
    // The save must succeed exactly in the rows without a message.
    QCOMPARE(Update(c, page), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY2(m_base.ui.messageTexts().isEmpty(), qPrintable(m_base.ui.messageTexts().join('|')));
    } else {
        QCOMPARE(m_base.ui.messageTexts().size(), 1);
        QVERIFY2(m_base.ui.messageTexts().first().startsWith(message), qPrintable(m_base.ui.messageTexts().first()));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.first().first().toString(), QString("nbjour"));
    }
    QCOMPARE(m_base.db.scalar("SELECT NbJour FROM tCompetition WHERE NoCompetition = ?", {c.NoCompetition()}).toInt(),
             stored);
    // The copy in memory must agree with the row, after a save as after a refusal.
    QCOMPARE(c.param().nbJour, stored);
}

// Each cascade shows its text and the busy pointer while it runs, then
// "Prêt" and the default pointer.
void TestParamCompetition::eachCascadeShowsTheBusyPointer_data()
{
    // One field changed for each row, with the notices expected in their order, without their
    // closing words.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("cascades");
    const QString composition = "Modification de la méthode de composition des équipes";
    const QString club = "Modification du club des athlètes (club maître ou sous-section).";
    QTest::newRow("performance format") << "formatperf" << QStringList{"Modification du format des performances."};
    QTest::newRow("veteran categories") << "categorievx" << QStringList{"Modification de la catégorie des athlètes."};
    // Switching master clubs shows the club notice twice, then ranks on to the team composition:
    // the order and the repeat are both part of what is checked.
    QTest::newRow("master clubs") << "clubmaitre" << QStringList{club, club, composition};
    QTest::newRow("team composition") << "methodecompositionequipe" << QStringList{composition};
}

void TestParamCompetition::eachCascadeShowsTheBusyPointer()
{
    QFETCH(QString, field);
    QFETCH(QStringList, cascades);
    cCompetition &c = cross();
    // Gives the cascades a team and an entry to work on.
    engagement(c, equipe(c, {}, "Libre"));
    PageCompetition page;
    remplirValide(page, c);
    FormState &form = *page.form(field);
    // The field may be on either form and of either kind. remplirValide() left both lists at their
    // first item, so index 1 is a change; a box is simply reversed.
    if (form.kind(field) == FieldKind::Combo)
        form.select(field, 1);
    else
        form.setChecked(field, !form.checked(field));
    // The two lists run side by side, one pointer for each status text, so they are cleared
    // together to keep their indexes matched.
    m_base.ui.statusTexts.clear();
    m_base.ui.pointerAtStatus.clear();
    QVERIFY(Update(c, page));
    QStringList vues;
    for (qsizetype i = 0; i < m_base.ui.statusTexts.size(); ++i) {
        const QString texte = m_base.ui.statusTexts[i].second;
        // Only the wait notices open a cascade; the other texts are passed over here, and "Prêt"
        // is looked at as the entry after a notice.
        if (!texte.endsWith("  Veuillez patienter ..."))
            continue;
        // Cuts the closing words and the two blanks before them, which leaves the text the rows
        // give.
        vues << texte.chopped(QString("  Veuillez patienter ...").size());
        QVERIFY2(m_base.ui.pointerAtStatus[i] == Pointer::Busy, qPrintable(texte));
        // Once it has ended: "Prêt", the pointer back.
        QVERIFY(i + 1 < m_base.ui.statusTexts.size());
        // The very next status must close the cascade, so no second notice may appear while one is
        // still open.
        QCOMPARE(m_base.ui.statusTexts[i + 1].second, QString("Prêt"));
        QVERIFY(m_base.ui.pointerAtStatus[i + 1] == Pointer::Default);
    }
    // Each run adds an entry, so this fixes how many cascades ran and in which order, not only
    // which.
    QCOMPARE(vues, cascades);
    QVERIFY(m_base.ui.pointer == Pointer::Default);
}

// A stored value that the new format cannot write is left empty and told,
// one message each, once the write has ended (the scripted port fails a box
// shown inside it).
void TestParamCompetition::eachRefusedPerformanceToldAfterTheWrite()
{
    cCompetition &c = cross();
    const qint32 e1 = engagement(c, equipe(c, {}, "Libre"));
    const qint32 e2 = engagement(c, equipe(c, {}, "Autre"));
    const qint32 e3 = engagement(c, equipe(c, {}, "Troisième"));
    // Negative numbers are no times for the format. The good one stands between the two bad ones,
    // which shows that the rewrite goes on after a failure.
    const QList<std::pair<qint32, qint32>> perfs{{e1, -5}, {e2, 10203}, {e3, -7}};
    for (const auto &[no, perf] : perfs)
        m_base.db.exec("UPDATE tEngagement_Individuel SET PerfEngagementN = ?, PerfEngagement = 'ancien' "
                       "WHERE NoEngagement = ?",
                       {perf, no});
    PageCompetition page;
    remplirValide(page, c);
    page.principal().select("formatperf", 1);
    QVERIFY(Update(c, page));
    // Two bad values make two messages, each told separately, and the good value makes none.
    QCOMPARE(m_base.ui.messageTexts(), QStringList(2, QString("Format de performance non valide\r\n")));
    const auto texte = [this](qint32 no) {
        return m_base.db.scalar("SELECT PerfEngagement FROM tEngagement_Individuel WHERE NoEngagement = ?", {no});
    };
    // The old text must go: 'ancien' left in place would be a performance in the former format.
    QCOMPARE(texte(e1).toString(), QString(""));
    QCOMPARE(texte(e2).toString(), QString("1:02:03"));
    QCOMPARE(texte(e3).toString(), QString(""));
}

// The laps of a race run over a fixed duration are times, rewritten in the
// new format; its final partial lap and its results are distances, which keep
// their distance texts.
void TestParamCompetition::formatChangeRewritesTheLapTimesOfDurationRaces()
{
    cCompetition &c = cross();
    // Called for what it leaves behind: it creates the event m_epreuve that the race below is
    // attached to.
    engagement(c, equipe(c, {}, "Libre"));
    // The race is marked as run over a duration, -1 being true; 10000 is one hour in the same
    // pairs of digits as the performances.
    const qlonglong course = m_base.insert("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, EpreuveDuree, "
                                           "Duree) VALUES (?, 'Une heure', -1, 10000)",
                                           {m_epreuve});
    // For such a race the result is a distance in metres: 12350 is 12 km 350 m.
    const qlonglong resultat = m_base.insert("INSERT INTO tResultat (NoCourse, PerformanceN, Performance) "
                                             "VALUES (?, 12350, '12km350m')",
                                             {course});
    // Lap number, lap type and old text of each lap. Type 2 is the final partial lap, a distance;
    // types 0 and 1 are times.
    const QList<std::tuple<int, int, QString>> tours{{0, 0, "4'12''"}, {1, 1, "15'30''"}, {2, 2, "0km350m"}};
    // The stored numbers, in the order of the laps: 412 is 4 min 12 s, 1530 is 15 min 30 s, 350 is
    // metres.
    const QList<int> valeurs{412, 1530, 350};
    QList<qlonglong> lignes;
    for (qsizetype i = 0; i < tours.size(); ++i) {
        const auto &[noTour, typeTour, texte] = tours[i];
        lignes << m_base.insert("INSERT INTO tResultatDetailIndCrDuree (NoResultat, NoTour, TypeTour, PerformanceN, "
                                "Performance) VALUES (?, ?, ?, ?, ?)",
                                {resultat, noTour, typeTour, valeurs[i], texte});
    }
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("formatperf", "xx:xx:xx");
    QVERIFY(Update(c, page));
    QCOMPARE(c.param().formatPerf, QString("xx:xx:xx"));
    // Table and key names cannot be bound as SQL parameters, so they are put into the text; the
    // row number is bound.
    const auto texte = [this](const char *table, const char *cle, qlonglong no) {
        return m_base.db.scalar(QString("SELECT Performance FROM %1 WHERE %2 = ?").arg(table, cle), {no}).toString();
    };
    // 412 and 1530 are written again in the new format; the 350 of the partial lap, read as a
    // time, would have become 3:50.
    QCOMPARE(texte("tResultatDetailIndCrDuree", "NoResultatDetail", lignes[0]), QString("4:12"));
    QCOMPARE(texte("tResultatDetailIndCrDuree", "NoResultatDetail", lignes[1]), QString("15:30"));
    QCOMPARE(texte("tResultatDetailIndCrDuree", "NoResultatDetail", lignes[2]), QString("0km350m"));
    QCOMPARE(texte("tResultat", "NoResultat", resultat), QString("12km350m"));
    QVERIFY(m_base.ui.messageTexts().isEmpty());
}

// The row and its cascades are one write: a cascade that fails leaves the
// row, the teams and the competition's settings as they were, and the
// failure is told once the write has ended (the scripted port fails a
// message shown inside it).
void TestParamCompetition::failedCascadeLeavesTheRowAsItWas()
{
    club("001001", "Maître");
    club("001002", "Section A", "001001");
    club("001003", "Section B", "001001");
    cCompetition &c = cross();
    // Master clubs are off in the row and in memory, so that ticking the box is the change that
    // starts the merge.
    m_base.db.exec("UPDATE tCompetition SET ClubMaitre = 0");
    c.param().clubMaitre = false;
    const QString nom = c.NomCompetition();
    const qint32 a = equipe(c, "001002", "Section A");
    const qint32 b = equipe(c, "001003", "Section B");
    engagement(c, a);
    engagement(c, b);
    // With no team for the master club, the merge keeps team A and deletes team B, so the trigger
    // stops it when it has already begun. The number is written into the text because a trigger
    // takes no bound parameters.
    m_base.db.exec(QString("CREATE TRIGGER bloque BEFORE DELETE ON tEquipe WHEN OLD.NoEquipe = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'bloqué'); END")
                       .arg(b));
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("nomcompetition", "Nom jamais écrit");
    page.principal().setChecked("clubmaitre", true);
    // Everything on the page is valid here: the refusal comes from the cascade, not from the
    // checks.
    QVERIFY(!Update(c, page));
    QCOMPARE(m_base.db.scalar("SELECT NomCompetition FROM tCompetition").toString(), nom);
    QCOMPARE(m_base.count("SELECT ClubMaitre FROM tCompetition"), 0);
    // The copy in memory must not keep the new setting either, or it would no longer match the
    // row.
    QVERIFY(!c.param().clubMaitre);
    QCOMPARE(c.NomCompetition(), nom);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe IN (?, ?)", {a, b}), 2);
    QCOMPARE(m_base.ui.messageTexts().size(), 1);
    QVERIFY(m_base.ui.messageTexts().first().contains("bloqué"));
    // No transaction may stay open after the failure, or later writes would be caught in it.
    QCOMPARE(m_base.db.transactionDepth(), 0);
}

void TestParamCompetition::categoriesFollowTheStartDateSaved_data()
{
    QTest::addColumn<QString>("date");      // the start date saved after 15/03/2025
    QTest::addColumn<bool>("option");       // the veteran categories switched too
    QTest::addColumn<QString>("naissance"); // a youth's, whose category the date moves
    QTest::addColumn<bool>("recalcule");    // the categories computed again
    // The birth years are chosen at the edge of a category: 2010 changes it from 2025 to 2026,
    // 2009 from 2025 to 2024. The test checks this itself before relying on it.
    QTest::newRow("into the next season") << "15/03/2026" << false << "2010" << true;
    QTest::newRow("into the previous season") << "15/03/2024" << false << "2009" << true;
    // Five days later in the same season: the date changes, the categories do not, and no notice
    // is expected.
    QTest::newRow("within the season") << "20/03/2025" << false << "2010" << false;
    QTest::newRow("with a category option") << "15/03/2026" << true << "2010" << true;
    // The date is the one already saved, so the option alone must start the calculation.
    QTest::newRow("an option alone") << "15/03/2025" << true << "2010" << true;
}

// A start date saved into another season puts the athletes in that season's
// categories, with a category option changed or without; a date alone moves
// only the athletes it gives another category, so that a category typed for
// one it does not move stays.
void TestParamCompetition::categoriesFollowTheStartDateSaved()
{
    QFETCH(QString, date);
    QFETCH(bool, option);
    QFETCH(QString, naissance);
    QFETCH(bool, recalcule);
    cCompetition &c = cross();
    PageCompetition page;
    remplirValide(page, c);
    // A first save puts 15/03/2025 in the row and in memory, which makes it the date the next save
    // starts from.
    QVERIFY(Update(c, page));
    const QDate avant(2025, 3, 15);
    QCOMPARE(c.param().debutCompetition, avant);
    // Computes the expected category from the competition's options as they are at the moment of
    // the call: a call before the save uses the old options, one after it the new ones.
    const auto categorie = [&](const QString &naissance, const QDate &reference) {
        return reference::CategorieCalcul(m_base.db, naissance, "M",
                                          {.reference = reference,
                                           .calendrier = m_state->calendrierSaison(),
                                           .aujourdhui = m_state->today(),
                                           .nonOfficielPrioritaire = c.param().calculCategNOff,
                                           .vx = c.param().categorieVx,
                                           .mx = c.param().categorieMx})
            .value_or(QString());
    };
    // A youth in his category, and a veteran whose category was typed and
    // whose age band the date does not change.
    const auto athlete = [&](const QString &ne, const QString &cat) {
        return m_base.insert("INSERT INTO tAthlete (NoCompetition, Nom, AnneeNaissance, Sexe, Categorie) "
                             "VALUES (?, 'X', ?, 'M', ?)",
                             {c.NoCompetition(), ne, cat});
    };
    const qlonglong jeune = athlete(naissance, categorie(naissance, avant));
    // "ZZ" stands for a category typed by hand; it stays only if the save leaves this athlete
    // alone.
    const qlonglong tape = athlete("1957", "ZZ");
    // Taken before the save, while the options are still the old ones.
    const QString veteranAvant = categorie("1957", avant);
    const auto stockee = [this](qlonglong no) {
        return m_base.db.scalar("SELECT Categorie FROM tAthlete WHERE NoAthlete = ?", {no}).toString();
    };

    page.principal().setText("debutcompetition", date);
    if (option)
        page.complements().setChecked("categorievx", !page.complements().checked("categorievx"));
    m_base.ui.statusTexts.clear();
    QVERIFY(Update(c, page));
    const QDate apres = QDate::fromString(date, "dd/MM/yyyy");
    QCOMPARE(c.param().debutCompetition, apres);
    const QString attendue = categorie(naissance, apres);
    QVERIFY(!attendue.isEmpty());
    // The fixture: the youth changes category with the season, the veteran
    // does not.
    QCOMPARE(attendue != categorie(naissance, avant), apres.year() != avant.year());
    // With the option switched, the same call works with another setting and may rightly give
    // another category, so the two are compared only without it.
    if (!option)
        QCOMPARE(categorie("1957", apres), veteranAvant);
    QCOMPARE(stockee(jeune), attendue);
    // A changed option computes everyone's category again and replaces the typed one; a date alone
    // leaves it.
    QCOMPARE(stockee(tape), option ? categorie("1957", apres) : QString("ZZ"));
    // The notice must show exactly when categories are computed again, so its absence is checked
    // as well.
    QCOMPARE(m_base.ui.statusTexts.contains(
                 {"Operation", "Modification de la catégorie des athlètes.  Veuillez patienter ..."}),
             recalcule);
    QVERIFY(m_base.ui.messageTexts().isEmpty());
}

// No row found for the competition (another workstation deleted it): a new
// row is added with the page's values, and the open competitions are loaded
// again under the new number.
void TestParamCompetition::competitionDeletedElsewhereIsAddedAgain()
{
    cCompetition &c = cross();
    // Noted now, to prove later that the added row did not take the old number.
    const qint32 ancien = c.NoCompetition();
    QList<qint32> charges;
    // Takes the place of the loading of competitions and only records the numbers asked for.
    m_state->chargerCompetition = [&charges](const QList<qint32> &numbers) { charges = numbers; };
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText("nomcompetition", "Cross refait");
    // Deleted after the page was filled and before the save, the moment at which another
    // workstation's deletion would go unseen; the competition in memory is still there.
    m_base.db.exec("DELETE FROM tCompetition");
    QVERIFY(Update(c, page));
    QCOMPARE(m_base.ui.messageTexts(), QStringList());
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCompetition"), 1);
    // The columns are read by their names in lower case.
    const QVariantMap row = m_base.db.rows("SELECT * FROM tCompetition").first();
    const qint32 nouveau = row.value("nocompetition").toInt();
    QVERIFY(nouveau != ancien);
    QCOMPARE(row.value("nomcompetition").toString(), QString("Cross refait"));
    // Values typed on the page, not defaults of a new row: the page is the only place that still
    // has them.
    QCOMPARE(row.value("titrecompetition").toString(), QString("123456"));
    QCOMPARE(row.value("nodept").toString(), QString("001"));
    QCOMPARE(row.value("nbjour").toInt(), 1);
    // One loading is recorded, of the new number alone.
    QCOMPARE(charges, QList<qint32>{nouveau});
}

// The page keeps the values as typed after a save; what is stored is read
// from them, and a save again without a change stores the same.
void TestParamCompetition::pageKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("stored");
    // Read day first: 1/3/2025 is the first of March.
    QTest::newRow("a date without its zeros") << "debutcompetition"
                                              << "1/3/2025"
                                              << "SELECT DebutCompetition FROM tCompetition"
                                              << "2025-03-01";
    // Stored as the number 2, while the page goes on showing "02".
    QTest::newRow("a number of days with a zero") << "nbjour"
                                                  << "02"
                                                  << "SELECT NbJour FROM tCompetition"
                                                  << "2";
    // The name is stored with its blanks, not trimmed.
    QTest::newRow("a name with blanks around") << "nomcompetition"
                                               << " Cross du lac "
                                               << "SELECT NomCompetition FROM tCompetition"
                                               << " Cross du lac ";
}

void TestParamCompetition::pageKeepsWhatWasTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, sql);
    QFETCH(QString, stored);
    cCompetition &c = cross();
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setText(field, typed);
    QVERIFY(Update(c, page));
    // The save must not rewrite the field in its stored form.
    QCOMPARE(page.principal().text(field), typed);
    // Compares only as many characters as the row gives, so that a time following the date in the
    // column would not matter.
    QCOMPARE(m_base.db.scalar(sql).toString().left(stored.size()), stored);
    // A save again, nothing new typed: the same stored, nothing told.
    QVERIFY2(Update(c, page), qPrintable(m_base.ui.messageTexts().join("|")));
    QCOMPARE(m_base.ui.messageTexts(), QStringList());
    // The typed text is read a second time by this save and must lead to the same value.
    QCOMPARE(m_base.db.scalar(sql).toString().left(stored.size()), stored);
    QCOMPARE(page.principal().text(field), typed);
}

void TestParamCompetition::challengeRefusedForNonConformRaces()
{
    cCompetition &c = cross();
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    // The keys are the column names in lower case. The race is given no category, which is the
    // reason the message quotes.
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Course");
    f.insert("distancecourse", 5000);
    e.courses().AddNew(f);
    PageCompetition page;
    remplirValide(page, c);
    // A valid change made together with the refused one, to show that nothing of the page is
    // saved.
    page.principal().setText("nomcompetition", "Nouveau");
    page.principal().setChecked("cpteinchallengenat", true);
    QVERIFY(!Update(c, page));
    // Each race is told as event, arrow, race and reason. Only the start is compared, as further
    // reasons may follow the first.
    QVERIFY(m_base.ui.messageTexts().last().startsWith(
        "Les paramètres des courses suivantes ne sont pas conformes pour le Challenge National des cross\r\n"
        "\r\nCross->Course - catégorie non définie"));
    // The flag must stay off in memory too.
    QVERIFY(!c.CpteInChallengeNat());
    QVERIFY(m_base.db.scalar("SELECT NomCompetition FROM tCompetition").toString() != "Nouveau");
}

// The check cannot read the federation's criteria: its failure is shown,
// then the save refuses the challenge with the races found so far (none).
void TestParamCompetition::challengeCheckThatFailsIsShownThenRefused()
{
    cCompetition &c = cross();
    events::cEpreuve &e = c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    OrderedDict f(KeyMode::LowerCase);
    f.insert("nomcourse", "Course");
    // This race has a category, so the reason of the test above does not apply and no race is
    // listed.
    f.insert("categorie", "SE");
    e.courses().AddNew(f);
    // Renaming the table makes the reading of the criteria fail with an error that names it, and
    // leaves the rest of the base usable.
    m_base.db.exec("ALTER TABLE tClassementEquipe RENAME TO tClassementEquipeAilleurs");
    PageCompetition page;
    remplirValide(page, c);
    page.principal().setChecked("cpteinchallengenat", true);
    QVERIFY(!Update(c, page));
    const QStringList textes = m_base.ui.messageTexts();
    // Two messages in this order: the failure itself, then the refusal with nothing after its
    // heading.
    QCOMPARE(textes.size(), 2);
    QVERIFY2(textes[0].contains("tClassementEquipe", Qt::CaseInsensitive), qPrintable(textes[0]));
    QCOMPARE(textes[1],
             QString("Les paramètres des courses suivantes ne sont pas conformes pour le Challenge National des cross"
                     "\r\n"));
    QVERIFY(!c.CpteInChallengeNat());
    // The failed check must leave this column unset on every race.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse WHERE CourseScinder IS NOT NULL"), 0);
}

// Merging takes two paths: with a team for the master club, the sections join it; without one, the
// first section's team takes its place.
void TestParamCompetition::masterClubsMergeTeams_data()
{
    QTest::addColumn<bool>("masterTeam");
    QTest::newRow("first section team becomes the master's") << false;
    QTest::newRow("master team exists") << true;
}

void TestParamCompetition::masterClubsMergeTeams()
{
    QFETCH(bool, masterTeam);
    // The blanks around the name are there to show that a team named after the club gets it
    // trimmed.
    club("001001", " Athlé Maître ");
    club("001002", "Section A", "001001");
    club("001003", "Section B", "001001");
    club("001004", "Autre");
    cCompetition &c = cross();
    m_base.db.exec("UPDATE tCompetition SET ClubMaitre = 0");
    c.param().clubMaitre = false;
    // 0 when there is no master team; the target below is then section A's team.
    const qint32 maitre = masterTeam ? equipe(c, "001001", "Maître") : 0;
    const qint32 a = equipe(c, "001002", "Section A");
    const qint32 b = equipe(c, "001003", "Section B");
    // Two teams the merge must not touch: one whose club has no master, one whose club number is
    // not in tClub.
    const qint32 autre = equipe(c, "001004", "Autre");
    const qint32 inconnu = equipe(c, "999999", "Inconnu");
    const qint32 ea = engagement(c, a);
    const qint32 eb = engagement(c, b);
    engagement(c, autre);

    PageCompetition page;
    remplirValide(page, c);
    page.principal().setChecked("clubmaitre", true);
    QVERIFY(Update(c, page));
    // The team that both sections' entries must end up in.
    const qint32 cible = masterTeam ? maitre : a;
    auto equipeDe = [this](qint32 e) {
        return m_base.count("SELECT NoEquipe FROM tEngagement_Individuel WHERE NoEngagement = ?", {e});
    };
    QCOMPARE(equipeDe(ea), cible);
    QCOMPARE(equipeDe(eb), cible);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {b}), 0);
    // Section A's team is deleted only if a master team was there to take its entries; otherwise
    // it is the target itself.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {a}), masterTeam ? 0 : 1);
    // A team that was already there keeps its own name; one that takes the master's place is
    // renamed after the club, without the blanks.
    QCOMPARE(m_base.db.scalar("SELECT NomEquipe FROM tEquipe WHERE NoEquipe = ?", {cible}).toString(),
             masterTeam ? QString("Maître") : QString("Athlé Maître"));
    // In both cases the surviving team carries the master club's number.
    QCOMPARE(m_base.db.scalar("SELECT NoClub FROM tEquipe WHERE NoEquipe = ?", {cible}).toString(), QString("001001"));
    QCOMPARE(m_base.db.scalar("SELECT NomEquipe FROM tEquipe WHERE NoEquipe = ?", {autre}).toString(),
             QString("Autre"));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {inconnu}), 1);
}

void TestParamCompetition::masterClubMergeFailureLeavesEveryTeam()
{
    club("001001", "Maître");
    club("001002", "Section A", "001001");
    club("001003", "Section B", "001001");
    cCompetition &c = cross();
    const qint32 a = equipe(c, "001002", "Section A");
    const qint32 b = equipe(c, "001003", "Section B");
    const qint32 eb = engagement(c, b);
    // The second team cannot be deleted: the merge stops half way.
    m_base.db.exec(QString("CREATE TRIGGER bloque BEFORE DELETE ON tEquipe WHEN OLD.NoEquipe = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'bloqué'); END")
                       .arg(b));
    // Called directly, outside Update() and its write: the merge has to undo its own first steps
    // and still pass the error on to its caller.
    QVERIFY_THROWS_EXCEPTION(Error, rules::MajEquipeClubMaitre(m_base.db, c.NoCompetition()));
    // Without a master team the merge turns A into the master's team, so its old name shows that
    // this step was undone.
    QCOMPARE(m_base.db.scalar("SELECT NomEquipe FROM tEquipe WHERE NoEquipe = ?", {a}).toString(),
             QString("Section A"));
    // Team B's entry must not stay moved to a team while B itself still exists.
    QCOMPARE(m_base.count("SELECT NoEquipe FROM tEngagement_Individuel WHERE NoEngagement = ?", {eb}), b);
}

// A team of a master club whose number is written in another case is that
// club's team, as the base compares club numbers: it stays as it is (taken
// for another team of the club, it was merged into itself and deleted, its
// entries left without a team).
void TestParamCompetition::masterClubTeamWrittenInAnotherCaseStays()
{
    // The numbers carry a letter so that the case can differ: capitals in tClub, small letters in
    // tEquipe.
    club("00101A", "Club Local");
    club("00102A", "Section", "00101A");
    cCompetition &c = cross();
    const qint32 local = equipe(c, "00101a", "Club Local");
    const qint32 section = equipe(c, "00102a", "Section");
    const qint32 e1 = engagement(c, local);
    const qint32 e2 = engagement(c, section);
    rules::MajEquipeClubMaitre(m_base.db, c.NoCompetition());
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {local}), 1);
    QCOMPARE(m_base.count("SELECT NoEquipe FROM tEngagement_Individuel WHERE NoEngagement = ?", {e1}), local);
    // The section's team joins the master's.
    QCOMPARE(m_base.count("SELECT NoEquipe FROM tEngagement_Individuel WHERE NoEngagement = ?", {e2}), local);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {section}), 0);
}

void TestParamCompetition::ownClubsGetTheirTeamsBack()
{
    club("001001", "Maître");
    // The number starts with 002 and the name has blanks around it: the new team's department and
    // trimmed name are compared with these below.
    club("002002", " Section A ", "001001");
    cCompetition &c = cross();
    // Ties each licence to the athlete's own club: two in the section, one in the master club.
    m_base.db.exec("INSERT INTO tLicencie (NoLicence, Nom, NoClub) VALUES ('111', 'A', '002002'), "
                   "('222', 'B', '002002'), ('333', 'C', '001001')");
    const qint32 maitre = equipe(c, "001001", "Maître");
    const qint32 e1 = engagement(c, maitre, "111");
    const qint32 e2 = engagement(c, maitre, "222");
    const qint32 e3 = engagement(c, maitre, "333");
    const qint32 e4 = engagement(c, maitre, "999"); // no licensee found
    // Master clubs are on in the row and in memory, so that unticking the box is the change that
    // starts the return.
    m_base.db.exec("UPDATE tCompetition SET ClubMaitre = -1");
    c.param().clubMaitre = true;

    PageCompetition page;
    remplirValide(page, c);
    page.principal().setChecked("clubmaitre", false);
    QVERIFY(Update(c, page));
    // Reads the number of the created team; the next line fails if there is none.
    const qint32 section = m_base.count("SELECT NoEquipe FROM tEquipe WHERE NoClub = '002002'");
    QVERIFY(section > 0);
    // Two athletes of the section share one new team: the second must find the one made for the
    // first.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoClub = '002002'"), 1);
    // In SQL a Null in any part makes the joined text Null, so a column left unset fails this
    // comparison too.
    QCOMPARE(m_base.db
                 .scalar("SELECT NomEquipe || '|' || NoDept || '|' || TypeParticipant FROM tEquipe "
                         "WHERE NoEquipe = ?",
                         {section})
                 .toString(),
             QString("Section A|002|C"));
    auto equipeDe = [this](qint32 e) {
        return m_base.count("SELECT NoEquipe FROM tEngagement_Individuel WHERE NoEngagement = ?", {e});
    };
    QCOMPARE(equipeDe(e1), section);
    QCOMPARE(equipeDe(e2), section);
    // The master club's own athlete and the one whose licence is not found both stay where they
    // were.
    QCOMPARE(equipeDe(e3), maitre);
    QCOMPARE(equipeDe(e4), maitre);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE NoEquipe = ?", {maitre}), 1);
}

// The same result is ranked twice, by performance and by official time, as the workstation's
// real-time setting says.
void TestParamCompetition::compositionChangeRanksOnTheWorkstationsTimes_data()
{
    QTest::addColumn<bool>("realTime");
    QTest::newRow("performances") << false;
    QTest::newRow("official times") << true;
}

// A change of the team composition ranks every race's teams again on the
// times the workstation ranks on.
void TestParamCompetition::compositionChangeRanksOnTheWorkstationsTimes()
{
    QFETCH(bool, realTime);
    // The real-time setting goes in when the workspace is built, so the one made by init() is
    // replaced before any competition is added.
    ouvrirEspace(realTime);
    cCompetition &c = cross();
    events::cEpreuve &epreuve = c.epreuves().Item(c.epreuves().AddNew("Cross").key);
    // Set by hand so that engagement() uses the event that holds the race and does not create
    // another.
    m_epreuve = epreuve.NoEpreuveCompetition();
    OrderedDict champs(KeyMode::LowerCase);
    champs.insert("nomcourse", "Seniors");
    const qint32 course = epreuve.courses().Item(epreuve.courses().AddNew(champs)).NoCourse();
    // With counts of one athlete, the single entry below is enough to make a ranked team.
    m_base.db.exec("UPDATE tCourse SET classementpt = 'T', nbathleteind = 1, nbathleteeq = 1, nbhind = -1, "
                   "nbfind = -1, nbetrangeraut = -1 WHERE nocourse = ?",
                   {course});
    const qint32 e = engagement(c, equipe(c, {}, "Libre"));
    // The two times differ, 1001 and 3000, so the team's total shows which of them was used.
    m_base.db.exec("INSERT INTO tResultat (noengagement, nocourse, place, performancen, tpsofficiel) "
                   "VALUES (?, ?, 1, 1001, 3000)",
                   {e, course});
    PageCompetition page;
    remplirValide(page, c);
    // The change that starts the ranking; the test itself never asks for one.
    page.complements().setChecked("compositionautoequipe", true);
    QVERIFY(Update(c, page));
    QCOMPARE(m_base.count("SELECT performancecumuln FROM tResultatEquipe WHERE nocourse = ?", {course}),
             realTime ? 3000 : 1001);
}

// No GUI application is needed: the page keeps its fields in FormState and its messages go to the
// scripted UI.
QTEST_GUILESS_MAIN(TestParamCompetition)
#include "tst_paramcompetition.moc"
