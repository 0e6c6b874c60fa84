/*
 * Drives the club window as a user would, by typing, picking, ticking and clicking, then checks
 * what it shows, what it tells the user and what ends up in tClub and tClubInfo. Each test owns a
 * Window, which holds a fixture with two leagues and three departments; rows that must exist at
 * the start are inserted before open() builds the window. Controls are found by object name,
 * mostly with the tab as a suffix: tab 0 creates a club, tab 1 shows and edits one. An answer to a
 * question has to be set before the click that raises it.
 */
#include "RefFixture.h"

#include "platform/Database.h"
#include "reference/ui/ClubWindow.h"
#include "testsupport/WidgetTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{

// Controls that exist on both tabs differ only by this suffix: n("txtNomClub", 1) gives
// "txtNomClub_1".
QString n(const char *base, int tab)
{
    return QString::fromLatin1(base) + "_" + QString::number(tab);
}

// The fixture is declared before the window pointer, so the window is destroyed first, while the
// database, the messages and the clock it was given still exist.
struct Window {
    Fixture f{false};
    std::unique_ptr<ClubWindow> w;
    Window()
    {
        // The order matters: the league box of the creation tab opens on the first row of the
        // table, and tests expect Pays de la Loire there.
        f.db.exec("INSERT INTO tLigue VALUES ('PDL','Pays de la Loire','I2'),('IDF','Ile de France','I1')");
        f.db.exec("INSERT INTO tDept VALUES ('075','Paris','IDF'),('092','Hauts-de-Seine','IDF'),"
                  "('044','Loire-Atlantique','PDL')");
    }
    // Kept apart from the constructor so that a test can insert clubs before the window reads
    // them. It returns void because a failed QVERIFY leaves through a bare return, which ends this
    // helper but not the test that called it.
    void open()
    {
        w = std::make_unique<ClubWindow>(f.db, f.ui, f.ctx.clock);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // A wrong name or type ends the whole run through qFatal, so callers can use the pointer
    // without checking it.
    template <typename T> T *get(const QString &name)
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QLineEdit *edit(const char *base, int tab) { return get<QLineEdit>(n(base, tab)); }
    QCheckBox *check(const char *base, int tab) { return get<QCheckBox>(n(base, tab)); }
    QComboBox *combo(const char *base, int tab) { return get<QComboBox>(n(base, tab)); }
    // Goes through a key press and insert() instead of setText(), which would clear the box's
    // modified flag and emit no textEdited signal. An empty text simply leaves the box emptied by
    // Backspace.
    void type(const char *base, int tab, const QString &text)
    {
        QLineEdit *e = edit(base, tab);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        e->insert(text);
    }
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand. The text must match the entry in full, blanks included.
    void pick(QComboBox *c, const QString &text)
    {
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Clicks only when the box is not yet in the wanted state, so a call can be repeated without
    // undoing itself.
    void toggle(const char *base, int tab, bool on)
    {
        // The click lands 5 pixels from the left edge, on the tick box itself. The middle of a
        // wide check box can lie beyond its text, where a click does nothing.
        QCheckBox *c = check(base, tab);
        if (c->isChecked() != on)
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    }
    void save(int tab) { QTest::mouseClick(get<QPushButton>(n("cmdEnregistrer", tab)), Qt::LeftButton); }
    void tab(int i) { get<QTabWidget>("sstClub")->setCurrentIndex(i); }
    // The list of clubs has no tab suffix, but choosing in it changes what tab 1 shows, so that
    // tab is brought to the front first.
    void select(const QString &name)
    {
        tab(1);
        pick(get<QComboBox>("dbcSelectClub"), name);
    }
    // One label serves the whole window. After a creation it holds the number just given, which is
    // how create() learns it.
    QString shownNumber() { return get<QLabel>("lblNoClub")->text(); }
    // An empty map means that no such club exists. The tests read the columns by lower-case names,
    // such as "noclubmaitre".
    QVariantMap club(const QString &no)
    {
        const auto r = f.db.rows("SELECT * FROM tClub WHERE NoClub = ?", {no});
        return r.isEmpty() ? QVariantMap() : r.first();
    }
    int contactRows(const QString &no)
    {
        return f.db.scalar("SELECT count(*) FROM tClubInfo WHERE NoClub = ?", {no}).toInt();
    }
    // Creates a club on tab 0 in department 075 of Ile de France.
    QString create(const QString &name, const QString &sigle, bool master, const QString &correspondant = {})
    {
        tab(0);
        // The department list is empty until a league is picked, even when a league is already
        // shown, so both conditions are tested. When the league is right and the list is filled,
        // it is not picked again.
        if (combo("dbcLigue", 0)->currentText() != "Ile de France" || combo("dbcDept", 0)->count() == 0)
            pick(combo("dbcLigue", 0), "Ile de France");
        // Paris has to be chosen explicitly, because a league proposes its first department by
        // name, here Hauts-de-Seine. It gives the numbers their 075 prefix.
        combo("dbcDept", 0)->setCurrentIndex(combo("dbcDept", 0)->findText("Paris"));
        type("txtNomClub", 0, name);
        type("txtSigleClub", 0, sigle);
        type("txtCorrespondant", 0, correspondant);
        // The state wanted is set on each call because a creation leaves the tab prepared for a
        // sub-section, whatever the club before it was.
        toggle("chkClubM", 0, master);
        save(0);
        return shownNumber();
    }
};

} // namespace

// A slot whose name ends in _data is not a test: Qt Test runs it first to fill the table, then
// runs the slot of the same name once for each row.
class TestClubWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnCreationTabAsMasterClub();
    void createsThreeClubsWithNumbersAndLabels();
    void deletingFreesTheNumberAndTheContactRow();
    void deleteAnsweredNoAndEmptyTable();
    void masterClubSwitchBothWays();
    void masterSigleChangesSubSectionLabels();
    void activeClubAndRadiationDate();
    void invalidRadiationDate();
    void clubWithoutContactRowKeepsItsEdits();
    void subSectionOfAnotherLeagueKeepsItsMaster();
    void leaguePickedOnCreationTabLeavesTheShownMaster();
    void createsWithoutLeagueOrDepartment();
    void namesTypedWithBlanksAroundSortAsTheOthers();
    void enterInABoxSavesNothing_data();
    void enterInABoxSavesNothing();
    void creationWithoutNameMakesNoClub_data();
    void creationWithoutNameMakesNoClub();
    void creationWithOnlyABoxChosen_data();
    void creationWithOnlyABoxChosen();
    void refusedDateToldOnceByAClickOnEnregistrer_data();
    void refusedDateToldOnceByAClickOnEnregistrer();
    void anotherWorkstationOnTheClub_data();
    void anotherWorkstationOnTheClub();
    void deletionOfAClubChangedElsewhere();
};

// Looks at the window before anything is saved: the state of the creation tab, the club shown on
// tab 1, and the controls that appear or disappear with the two check boxes.
void TestClubWindow::opensOnCreationTabAsMasterClub()
{
    Window t;
    // Zèbre Club is inserted first so that showing Amis du Cross proves a sort by name rather than
    // table order. A ticked box is stored as -1 and an unticked one as 0.
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, SigleClub, NoLigue, InterRegion, ClubActif) VALUES "
                "('092001','Zèbre Club','ZC','IDF','I1',-1),('075001','Amis du Cross','ADC','IDF','I1',0)");
    t.open();
    QCOMPARE(t.w->windowTitle(), QString("Gestion des clubs"));
    {
        // The helper returns a list of what cannot be used on an 800 by 600 screen; joining it in
        // the failure message names the controls at fault.
        const QStringList defauts = qp::test::unusableOnScreen(*t.w, QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    }
    QCOMPARE(t.get<QTabWidget>("sstClub")->currentIndex(), 0);
    QVERIFY(t.check("chkClubM", 0)->isChecked());
    // isHidden() reads the control's own state, whereas isVisible() would also depend on the tab
    // and the window around it.
    QVERIFY(t.combo("dbcClubM", 0)->isHidden());
    QVERIFY(!t.check("chkClubActif", 0)->isChecked());
    // The radiation date goes with an inactive club: the box is there while "Club actif" is
    // unticked, and goes away when it is ticked further down.
    QVERIFY(!t.edit("txtDateRadiation", 0)->isHidden());
    QCOMPARE(t.combo("dbcLigue", 0)->currentText(), QString("Pays de la Loire")); // first league of the table
    QCOMPARE(t.combo("dbcDept", 0)->count(), 0);                                  // until a league is picked
    // Tab 1 shows the first club by name.
    QCOMPARE(t.shownNumber(), QString("075001"));
    QCOMPARE(t.edit("txtNomClub", 1)->text(), QString("Amis du Cross"));
    QCOMPARE(t.get<QLabel>("lblValInterRegion_1")->text(), QString("I1"));
    QCOMPARE(t.combo("dbcLigue", 1)->currentText(), QString("Ile de France"));
    QCOMPARE(t.combo("dbcDept", 1)->currentText(), QString("Paris"));
    QVERIFY(!t.check("chkClubActif", 1)->isChecked());

    // Picking the league is what fills the departments, and the master clubs offered once the club
    // is no longer a master itself.
    t.pick(t.combo("dbcLigue", 0), "Ile de France");
    QCOMPARE(t.combo("dbcDept", 0)->currentText(), QString("Hauts-de-Seine")); // the first by name
    t.toggle("chkClubM", 0, false);
    QVERIFY(!t.combo("dbcClubM", 0)->isHidden());
    // Both clubs are masters of this league, and the first by name is proposed with its number
    // beside it.
    QCOMPARE(t.combo("dbcClubM", 0)->currentText(), QString("Amis du Cross"));
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_0")->text(), QString("075001"));
    t.toggle("chkClubActif", 0, true);
    QVERIFY(t.edit("txtDateRadiation", 0)->isHidden());
    QTest::mouseClick(t.get<QPushButton>("cmdFermer"), Qt::LeftButton);
    QVERIFY(!t.w->isVisible());
}

// Creates a master and two sub-sections in a row, then checks the numbers, the links, the labels
// and the contact rows they leave behind.
void TestClubWindow::createsThreeClubsWithNumbersAndLabels()
{
    Window t;
    t.open();
    QCOMPARE(t.create(" Athlétic Club Paris ", "ACP", true, "Mme Dupont"), QString("07501A"));
    // After a creation the next club starts as an active sub-section.
    QVERIFY(!t.check("chkClubM", 0)->isChecked());
    QVERIFY(t.check("chkClubActif", 0)->isChecked());
    QVERIFY(t.edit("txtNomClub", 0)->text().isEmpty());
    // The master just created is proposed for the next club. The list keeps the blanks around the
    // name, while the printed label checked below is trimmed.
    QCOMPARE(t.combo("dbcClubM", 0)->currentText(), QString(" Athlétic Club Paris "));
    QCOMPARE(t.create("Section Cross", "SC", false), QString("07502A"));
    QCOMPARE(t.create("Section Route", "SR", false), QString("07503A"));

    const auto master = t.club("07501A");
    QCOMPARE(master.value("libimpclubmsl").toString(), QString("Athlétic Club Paris"));
    QVERIFY(master.value("noclubmaitre").isNull());
    // The first club is made from the tab as it opens, with "Club actif" unticked, hence 0. The
    // two after it start ticked and are stored as -1.
    QCOMPARE(master.value("clubactif").toInt(), 0);
    QCOMPARE(master.value("noligue").toString(), QString("IDF"));
    QCOMPARE(master.value("interregion").toString(), QString("I1"));
    for (const QString no : {"07502A", "07503A"}) {
        const auto sub = t.club(no);
        QCOMPARE(sub.value("noclubmaitre").toString(), QString("07501A"));
        QCOMPARE(sub.value("clubactif").toInt(), -1);
        QVERIFY(sub.value("dateradie").isNull());
    }
    // The label takes ACP from the master's sigle; the sub-section's own SC plays no part in it.
    QCOMPARE(t.club("07502A").value("libimpclubmsl").toString(), QString("ACP - Section Cross"));
    QCOMPARE(t.club("07503A").value("libimpclubmsl").toString(), QString("ACP - Section Route"));
    QCOMPARE(t.contactRows("07501A"), 1);
    QCOMPARE(t.f.db.scalar("SELECT Correspondant FROM tClubInfo WHERE NoClub = '07501A'").toString(),
             QString("Mme Dupont"));
    QCOMPARE(t.f.db.scalar("SELECT Tel FROM tClubInfo WHERE NoClub = '07502A'").toString(), QString(""));
    // Tab 1 shows the last one created, as a sub-section.
    QCOMPARE(t.edit("txtNomClub", 1)->text(), QString("Section Route"));
    QVERIFY(!t.check("chkClubM", 1)->isChecked());
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("07501A"));
}

// Deleting a club has to remove its contact row as well, because its number is given again to the
// next club created.
void TestClubWindow::deletingFreesTheNumberAndTheContactRow()
{
    Window t;
    t.open();
    t.create("Maître", "M", true);
    t.create("Deux", "D", false, "Ancien correspondant");
    t.create("Trois", "T", false);
    t.select("Deux");
    QCOMPARE(t.shownNumber(), QString("07502A"));
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    t.f.ui.answer(Answer::Yes);
    QTest::mouseClick(t.get<QPushButton>("cmdSupprimer"), Qt::LeftButton);
    const MessageBox box = t.f.ui.messages.last();
    QCOMPARE(box.text, QString("Vous allez supprimer un club !\rVoulez-vous continuer ?"));
    QCOMPARE(box.title, QString("Suppression d'un club"));
    QCOMPARE(box.buttons, Buttons::YesNo);
    QCOMPARE(box.icon, Icon::Information);
    QVERIFY(t.club("07502A").isEmpty());
    QCOMPARE(t.contactRows("07502A"), 0);
    QCOMPARE(t.get<QComboBox>("dbcSelectClub")->count(), 2);
    QCOMPARE(t.shownNumber(), QString("07501A")); // the first club by name

    // 07502A is free again and lower than the next number after 07503A, so it is reused. A contact
    // row left behind would still carry "Ancien correspondant" under this number.
    QCOMPARE(t.create("Nouveau", "N", false, "Nouveau correspondant"), QString("07502A"));
    QCOMPARE(t.f.db.scalar("SELECT Correspondant FROM tClubInfo WHERE NoClub = '07502A'").toString(),
             QString("Nouveau correspondant"));
}

// Covers "Supprimer" with no club at all, with a refusal, and on the last club, which must leave
// an empty list and no number shown.
void TestClubWindow::deleteAnsweredNoAndEmptyTable()
{
    Window t;
    t.open();
    QTest::mouseClick(t.get<QPushButton>("cmdSupprimer"), Qt::LeftButton); // no club: nothing
    QVERIFY(t.f.ui.messages.isEmpty());
    t.create("Seul", "S", true);
    t.tab(1);
    // A refusal leaves the club in the table, so the same club can then be deleted with Yes.
    t.f.ui.answer(Answer::No);
    QTest::mouseClick(t.get<QPushButton>("cmdSupprimer"), Qt::LeftButton);
    QVERIFY(!t.club("07501A").isEmpty());
    t.f.ui.answer(Answer::Yes);
    QTest::mouseClick(t.get<QPushButton>("cmdSupprimer"), Qt::LeftButton);
    QVERIFY(t.club("07501A").isEmpty());
    QCOMPARE(t.get<QComboBox>("dbcSelectClub")->count(), 0);
    QCOMPARE(t.shownNumber(), QString());
}

// Turns a sub-section into a master club and back, each time checking the stored link and the
// label that follows from it.
void TestClubWindow::masterClubSwitchBothWays()
{
    Window t;
    t.open();
    t.create("Maître", "MA", true);
    t.create("  Section  ", "SE", false);
    // Sub-section to master club.
    t.select("  Section  ");
    QVERIFY(!t.check("chkClubM", 1)->isChecked());
    t.toggle("chkClubM", 1, true);
    QVERIFY(t.combo("dbcClubM", 1)->isHidden());
    t.save(1);
    // Becoming a master clears NoClubMaitre to NULL, and the label drops its prefix.
    QVERIFY(t.club("07502A").value("noclubmaitre").isNull());
    QCOMPARE(t.club("07502A").value("libimpclubmsl").toString(), QString("Section"));
    QCOMPARE(t.club("07501A").value("libimpclubmsl").toString(), QString("Maître"));
    // And back: a sub-section of the master chosen in the list.
    t.select("  Section  ");
    t.toggle("chkClubM", 1, false);
    // Here setCurrentIndex() alone is enough: the number beside the list follows the selection, as
    // the next check shows.
    t.combo("dbcClubM", 1)->setCurrentIndex(t.combo("dbcClubM", 1)->findText("Maître"));
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("07501A"));
    t.save(1);
    QCOMPARE(t.club("07502A").value("noclubmaitre").toString(), QString("07501A"));
    // The label is rebuilt with the master's sigle MA and the trimmed name, although the name
    // itself is stored with its blanks.
    QCOMPARE(t.club("07502A").value("libimpclubmsl").toString(), QString("MA - Section"));
    // Saving leaves the same club on screen instead of going back to the first by name.
    QCOMPARE(t.shownNumber(), QString("07502A"));
}

// A sub-section's label contains its master's sigle, so saving a master must also rewrite the
// labels of the clubs that name it.
void TestClubWindow::masterSigleChangesSubSectionLabels()
{
    Window t;
    // Clubs that name a master deleted earlier get their labels from the new one.
    t.f.db.exec(
        "INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, NoLigue) VALUES ('07599Z','Orpheline','07501A','IDF')");
    t.open();
    // The first free number is 07501A, exactly the one that Orpheline already names as its master,
    // so its label is rewritten by the creation itself.
    t.create("Maître", "OLD", true);
    QCOMPARE(t.club("07599Z").value("libimpclubmsl").toString(), QString("OLD - Orpheline"));
    t.create("Section", "S", false);
    t.select("Maître");
    t.type("txtSigleClub", 1, "NEW");
    t.save(1);
    // Only the master was edited and saved; both clubs that name it follow from OLD to NEW.
    QCOMPARE(t.club("07502A").value("libimpclubmsl").toString(), QString("NEW - Section"));
    QCOMPARE(t.club("07599Z").value("libimpclubmsl").toString(), QString("NEW - Orpheline"));
    QCOMPARE(t.club("07501A").value("sigleclub").toString(), QString("NEW"));
}

// Saves the same club several times to follow how "Club actif" and the radiation date act on each
// other.
void TestClubWindow::activeClubAndRadiationDate()
{
    Window t;
    t.open();
    t.create("Club", "C", true);
    t.select("Club");
    t.toggle("chkClubActif", 1, false);
    // An inactive club may have no date: the empty box is stored as NULL and nothing is said.
    t.type("txtDateRadiation", 1, "");
    t.save(1);
    QCOMPARE(t.club("07501A").value("clubactif").toInt(), 0);
    QVERIFY(t.club("07501A").value("dateradie").isNull());
    t.type("txtDateRadiation", 1, "15/03/2020");
    t.save(1);
    // The box is read as day/month/year, so 15/03/2020 is 15 March 2020, and it is shown in the
    // same form after the save.
    QCOMPARE(t.club("07501A").value("dateradie").toDate(), QDate(2020, 3, 15));
    QCOMPARE(t.edit("txtDateRadiation", 1)->text(), QString("15/03/2020"));
    t.toggle("chkClubActif", 1, true);
    t.save(1);
    QCOMPARE(t.club("07501A").value("clubactif").toInt(), -1);
    // Ticking "Club actif" again clears the date stored by the save before it, so an active club
    // keeps no radiation date.
    QVERIFY(t.club("07501A").value("dateradie").isNull());
    t.toggle("chkClubEtranger", 1, true);
    t.save(1);
    QCOMPARE(t.club("07501A").value("clubetranger").toInt(), -1);
    QVERIFY(t.f.ui.messages.isEmpty());
}

// The date is checked twice, on leaving the box and again on saving, because a save can be reached
// without the first check.
void TestClubWindow::invalidRadiationDate()
{
    Window t;
    t.open();
    t.create("Club", "C", true);
    t.select("Club");
    t.toggle("chkClubActif", 1, false);
    t.type("txtDateRadiation", 1, "31/02/2020");
    // The event is sent straight to the box, which runs its check without needing an active window
    // or another control to take the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(t.edit("txtDateRadiation", 1), &out);
    QCOMPARE(t.f.ui.messages.size(), 1);
    QCOMPARE(t.f.ui.lastMessage(), QString("La date de radiation n'est pas valide"));
    QCOMPARE(t.f.ui.messages.last().title, QString("Saisie non valide"));
    QCOMPARE(t.f.ui.messages.last().icon, Icon::Exclamation);
    // Saving with the check bypassed stores nothing.
    t.type("txtNomClub", 1, "Autre nom");
    t.save(1);
    // The save gives its own message, the second one, and the new name is not stored either: a
    // refused date holds back the whole club.
    QCOMPARE(t.f.ui.messages.size(), 2);
    QCOMPARE(t.club("07501A").value("nomclub").toString(), QString("Club"));
}

// A club may have no row in tClubInfo. It must still be shown, with empty contact boxes, and both
// halves of an edit must be stored.
void TestClubWindow::clubWithoutContactRowKeepsItsEdits()
{
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoLigue, ClubActif) VALUES ('075123','Fédéral','IDF',-1)");
    t.open();
    QCOMPARE(t.shownNumber(), QString("075123"));
    QVERIFY(t.edit("txtVille", 1)->text().isEmpty());
    t.type("txtNomClub", 1, "Fédéral renommé");
    t.type("txtTel", 1, "0102030405");
    t.save(1);
    QCOMPARE(t.club("075123").value("nomclub").toString(), QString("Fédéral renommé"));
    // The row did not exist before this save, so the telephone number typed here had to create it.
    QCOMPARE(t.contactRows("075123"), 1);
    QCOMPARE(t.f.db.scalar("SELECT Tel FROM tClubInfo WHERE NoClub = '075123'").toString(), QString("0102030405"));
}

// The club is in IDF and its master in PDL. A save of some other field must not swap that master
// for one of the club's own league.
void TestClubWindow::subSectionOfAnotherLeagueKeepsItsMaster()
{
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, SigleClub, NoLigue) VALUES ('044001','Nantes AC','NAC','PDL')");
    t.f.db.exec(
        "INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, NoLigue) VALUES ('075001','Antenne','044001','IDF')");
    t.open();
    t.select("Antenne");
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("044001"));
    // Only the nature is edited; the master and the label checked below must come through the save
    // unchanged.
    t.type("txtNature", 1, "C");
    t.save(1);
    QCOMPARE(t.club("075001").value("noclubmaitre").toString(), QString("044001"));
    QCOMPARE(t.club("075001").value("libimpclubmsl").toString(), QString("NAC - Antenne"));
    QCOMPARE(t.club("075001").value("nature").toString(), QString("C"));
}

// A league picked on the creation tab proposes its master clubs there; the
// sub-section shown on tab 1 keeps its own master through a save of its
// other fields.
void TestClubWindow::leaguePickedOnCreationTabLeavesTheShownMaster()
{
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, SigleClub, NoLigue) VALUES ('075001','Paris AC','PAC','IDF'),"
                "('044001','Nantes AC','NAC','PDL')");
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, NoLigue) VALUES "
                "('075002','Section Sud','075001','IDF')");
    // The contact row exists from the start, so that the save further down updates its telephone
    // number instead of creating a row.
    t.f.db.exec("INSERT INTO tClubInfo (NoClub, Tel) VALUES ('075002','0100000000')");
    t.open();
    t.select("Section Sud");
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("075001"));
    t.tab(0);
    t.pick(t.combo("dbcLigue", 0), "Pays de la Loire");
    t.toggle("chkClubM", 0, false);
    // Tab 0 now offers the masters of the league just picked, of which there is one.
    QCOMPARE(t.combo("dbcClubM", 0)->currentText(), QString("Nantes AC"));
    t.tab(1);
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("075001"));
    // The number and the list on tab 1 are both checked, since a save that read either one after a
    // change would store the wrong master.
    QCOMPARE(t.combo("dbcClubM", 1)->currentText(), QString("Paris AC"));
    t.type("txtTel", 1, "0102030405");
    t.save(1);
    QCOMPARE(t.club("075002").value("noclubmaitre").toString(), QString("075001"));
    QCOMPARE(t.club("075002").value("libimpclubmsl").toString(), QString("PAC - Section Sud"));
    QCOMPARE(t.f.db.scalar("SELECT Tel FROM tClubInfo WHERE NoClub = '075002'").toString(), QString("0102030405"));
    // Picked on tab 1, a league proposes its own master there.
    t.pick(t.combo("dbcLigue", 1), "Pays de la Loire");
    QCOMPARE(t.get<QLabel>("lblNoClubMaitre_1")->text(), QString("044001"));
}

void TestClubWindow::createsWithoutLeagueOrDepartment()
{
    Window t;
    // The number begins with three blanks, the prefix of a club without department. The doubled
    // apostrophe is SQL for a single one.
    t.f.db.exec("INSERT INTO tClubInfo (NoClub, Correspondant) VALUES ('   01A', 'Reste d''un ancien club')");
    t.open();
    // No league is picked, so the department list is still empty, while the league box already
    // shows the first league.
    t.type("txtNomClub", 0, "Sans département");
    t.save(0);
    QCOMPARE(t.shownNumber(), QString("   01A"));
    const auto c = t.club("   01A");
    QCOMPARE(c.value("noligue").toString(), QString("PDL")); // the league shown in the combo
    QCOMPARE(c.value("interregion").toString(), QString("I2"));
    // The stray contact row of an older club is not taken over.
    QCOMPARE(t.contactRows("   01A"), 1);
    // The old row's correspondant is gone and there is still one row, so the new club has contact
    // details of its own under the reused number.
    QCOMPARE(t.f.db.scalar("SELECT Correspondant FROM tClubInfo WHERE NoClub = '   01A'").toString(), QString(""));
}

// A name typed with blanks around it is stored as typed and sorts among the
// others, its blanks aside ("   Section Vannes" came before every club).
void TestClubWindow::namesTypedWithBlanksAroundSortAsTheOthers()
{
    Window t;
    t.open();
    QCOMPARE(t.create("Zèbres d'Auteuil", " ZA ", true), QString("07501A"));
    // Stored with its blanks, this name would come first in a plain text sort, since a blank sorts
    // before letters.
    QCOMPARE(t.create("   Section Vannes   ", "SV", false), QString("07502A"));
    QCOMPARE(t.create("Athlé Club", "AC", true), QString("07503A"));
    QCOMPARE(t.create(" Rapides de Lyon", "RL", true), QString("07504A"));
    QCOMPARE(t.club("07501A").value("sigleclub").toString(), QString(" ZA "));
    QCOMPARE(t.club("07502A").value("nomclub").toString(), QString("   Section Vannes   "));
    // The texts are collected as they stand in the list, so the comparison covers the blanks as
    // well as the order.
    const auto items = [](const QComboBox *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    // The order follows the trimmed names: Athlé, Rapides, Section, Zèbres.
    QCOMPARE(items(t.get<QComboBox>("dbcSelectClub")),
             (QStringList{"Athlé Club", " Rapides de Lyon", "   Section Vannes   ", "Zèbres d'Auteuil"}));
    // Section Vannes is missing here because it is a sub-section and cannot be offered as a
    // master.
    QCOMPARE(items(t.combo("dbcClubM", 0)), (QStringList{"Athlé Club", " Rapides de Lyon", "Zèbres d'Auteuil"}));
}

// Enter ends a box and nothing else: on the creation tab it made a club of
// what was typed so far and emptied the tab.
void TestClubWindow::enterInABoxSavesNothing_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box");
    // Five boxes on two tabs give ten rows, each named after its box and tab so that a failure
    // points at one of them. The boxes hold both club and contact data.
    for (int tab : {0, 1})
        for (const char *box : {"txtNomClub", "txtSigleClub", "txtNature", "txtVille", "txtEmail"})
            QTest::newRow(qPrintable(QStringLiteral("%1 on tab %2").arg(box).arg(tab))) << tab << QString(box);
}

void TestClubWindow::enterInABoxSavesNothing()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    Window t;
    // The club and its contact row exist beforehand, so that a save on tab 1 would show as a
    // changed value and one on tab 0 as an added club.
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoLigue, ClubActif) VALUES ('075001','Club A','IDF',-1)");
    t.f.db.exec("INSERT INTO tClubInfo (NoClub, Ville) VALUES ('075001','Paris')");
    t.open();
    t.tab(tab);
    QLineEdit *e = t.edit(qPrintable(box), tab);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "Z");
    // Return is sent to the box itself. A default button reacting to it would save or close the
    // window, which the checks below would catch.
    QTest::keyClick(e, Qt::Key_Return);
    QVERIFY(t.w->isVisible());
    QVERIFY(t.f.ui.messages.isEmpty());
    // group_concat puts the whole table in one text, so a single comparison rules out both an
    // added club and a changed name.
    QCOMPARE(t.f.db.scalar("SELECT group_concat(NoClub || ':' || NomClub) FROM tClub").toString(),
             QString("075001:Club A"));
    QCOMPARE(t.f.db.scalar("SELECT group_concat(NoClub || ':' || Ville) FROM tClubInfo").toString(),
             QString("075001:Paris"));
    QCOMPARE(e->text(), QString("Z")); // what was typed stays for the user to go on
}

// "Enregistrer" on the creation tab makes a club of what the tab holds:
// pressed again on the tab it emptied, or with a name of blanks, it made a
// club nobody named (a sub-section of the master shown). No club is made;
// the user is told, the focus in the name box.
void TestClubWindow::creationWithoutNameMakesNoClub_data()
{
    // What is typed on the tab the first save emptied, box by box.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("made");
    QTest::newRow("pressed again") << QStringList() << QStringList() << false;
    // Blanks alone are an empty box.
    QTest::newRow("blanks for a name") << QStringList{"txtNomClub"} << QStringList{"   "} << false;
    // One filled box other than the name is enough to make a club, which then has an empty name.
    QTest::newRow("a sigle") << QStringList{"txtSigleClub"} << QStringList{"XY"} << true;
    QTest::newRow("a town") << QStringList{"txtVille"} << QStringList{"Nantes"} << true;
    QTest::newRow("a nature") << QStringList{"txtNature"} << QStringList{"C"} << true;
    QTest::newRow("a sigle, blanks for a name")
        << QStringList{"txtNomClub", "txtSigleClub"} << QStringList{"   ", "XY"} << true;
}

// A club the user typed is stored as typed, its name empty or not; only a
// tab where nothing was typed makes no club (pressed again after a save, it
// made an empty club with the next number), which is told.
void TestClubWindow::creationWithoutNameMakesNoClub()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, texts);
    QFETCH(bool, made);
    Window t;
    t.open();
    // This first save empties the tab and leaves its check boxes at their starting state. The rows
    // then test the second save.
    QCOMPARE(t.create("Athlé Club", "AC", true), QString("07501A"));
    t.tab(0);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        t.type(qPrintable(boxes[i]), 0, texts[i]);
    t.save(0);
    // Gives the text typed in a box, or an empty string for a box the row does not mention, so one
    // set of checks serves all the rows that make a club.
    const auto typed = [&](const char *box) { return boxes.contains(box) ? texts[boxes.indexOf(box)] : QString(); };
    if (!made) {
        QCOMPARE(t.f.db.scalar("SELECT group_concat(NoClub || ':' || NomClub) FROM tClub").toString(),
                 QString("07501A:Athlé Club"));
        // The single contact row is that of the first club, so the refused creation left nothing
        // in either table.
        QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tClubInfo").toInt(), 1);
        QCOMPARE(t.f.ui.messageTexts(), QStringList{"Le nom du club est manquant."});
        QCOMPARE(t.f.ui.messages.first().title, QString("Saisie non valide"));
        QCOMPARE(QApplication::focusWidget(), t.edit("txtNomClub", 0));
        // The user goes on typing the club.
        t.type("txtNomClub", 0, "Rapides");
        // The refusal must not use up a number or block the tab: the same tab is completed and
        // saved as 07502A.
        t.type("txtSigleClub", 0, "XY");
        t.save(0);
        QCOMPARE(t.club("07502A").value("nomclub").toString(), QString("Rapides"));
        QCOMPARE(t.club("07502A").value("sigleclub").toString(), QString("XY"));
        return;
    }
    QCOMPARE(t.f.ui.messageTexts(), QStringList());
    // The next number, a sub-section of the master shown, with what was typed.
    const QVariantMap club = t.club("07502A");
    // In the last row the three blanks come back as typed: with the sigle filled in, the name is
    // stored without trimming.
    QCOMPARE(club.value("nomclub").toString(), typed("txtNomClub"));
    QCOMPARE(club.value("sigleclub").toString(), typed("txtSigleClub"));
    QCOMPARE(club.value("nature").toString(), typed("txtNature"));
    QCOMPARE(club.value("noclubmaitre").toString(), QString("07501A"));
    QCOMPARE(t.f.db.scalar("SELECT Ville FROM tClubInfo WHERE NoClub = '07502A'").toString(), typed("txtVille"));
    QCOMPARE(t.shownNumber(), QString("07502A"));
}

// A box ticked or unticked on the creation tab is the user's choice: the club
// is made as chosen. Only a tab left as it started makes none.
void TestClubWindow::creationWithOnlyABoxChosen_data()
{
    // clicks lists the boxes in the order they are clicked. etranger and actif are the stored
    // values, -1 for ticked and 0 for not.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("etranger");
    QTest::addColumn<int>("actif");
    // actif is -1 although the box is not touched, because after a creation the tab starts with
    // "Club actif" ticked.
    QTest::newRow("Club étranger ticked") << QStringList{"chkClubEtranger"} << true << -1 << -1;
    QTest::newRow("Club actif unticked") << QStringList{"chkClubActif"} << true << 0 << 0;
    // Two clicks bring the box back to its start, which counts as nothing chosen. The two zeros
    // are not read, since the test returns before it compares them.
    QTest::newRow("Club étranger ticked then unticked")
        << QStringList{"chkClubEtranger", "chkClubEtranger"} << false << 0 << 0;
}

void TestClubWindow::creationWithOnlyABoxChosen()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, made);
    QFETCH(int, etranger);
    QFETCH(int, actif);
    Window t;
    t.open();
    QCOMPARE(t.create("Athlé Club", "AC", true), QString("07501A"));
    t.tab(0);
    // Clicks each time without looking at the state, unlike toggle(), because a box listed twice
    // has to be clicked twice.
    for (const QString &box : clicks) {
        QCheckBox *c = t.check(qPrintable(box), 0);
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    }
    t.save(0);
    if (!made) {
        // The tab counts as untouched, so the user is told what is missing just as for an empty
        // tab.
        QCOMPARE(t.f.ui.messageTexts(), QStringList{"Le nom du club est manquant."});
        QVERIFY(t.club("07502A").isEmpty());
        return;
    }
    QCOMPARE(t.f.ui.messageTexts(), QStringList());
    const QVariantMap club = t.club("07502A");
    // Checked first because value() on an empty map gives 0 and an empty name, which some of the
    // comparisons below would accept.
    QVERIFY(!club.isEmpty());
    QCOMPARE(club.value("clubetranger").toInt(), etranger);
    QCOMPARE(club.value("clubactif").toInt(), actif);
    QCOMPARE(club.value("nomclub").toString(), QString());
}

// A radiation date refused, then one click on "Enregistrer": told once, the
// date left in its box with the focus, nothing stored.
void TestClubWindow::refusedDateToldOnceByAClickOnEnregistrer_data()
{
    // tab chooses between creating and editing; the date is either not a date at all or a day that
    // does not exist.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("date");
    QTest::newRow("creation, letters") << 0 << "abc";
    QTest::newRow("creation, no such day") << 0 << "31/02/2020";
    QTest::newRow("modification, letters") << 1 << "abc";
}

void TestClubWindow::refusedDateToldOnceByAClickOnEnregistrer()
{
    QFETCH(int, tab);
    QFETCH(QString, date);
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoLigue, ClubActif) VALUES ('075001','Club A','IDF',-1)");
    t.f.db.exec("INSERT INTO tClubInfo (NoClub, Ville) VALUES ('075001','Paris')");
    t.open();
    // The window must be active, or focusWidget() would not report the date box and moving the
    // focus would not trigger its check.
    t.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
    t.tab(tab);
    t.type("txtNomClub", tab, "Nouveau nom");
    // The date box is hidden while the club is active, so the box is unticked first. On the
    // creation tab it is already unticked and nothing is clicked.
    t.toggle("chkClubActif", tab, false);
    t.type("txtDateRadiation", tab, date);
    QLineEdit *box = t.edit("txtDateRadiation", tab);
    box->setFocus();
    QCOMPARE(QApplication::focusWidget(), box);
    t.save(tab);
    // Lets events still waiting be handled, so that a late second message or a focus change would
    // be seen by the checks below.
    QCoreApplication::processEvents();
    // Leaving the box and saving each check the date, yet one click must give one message.
    // Comparing the whole list catches a second one.
    QCOMPARE(t.f.ui.messageTexts(), QStringList{"La date de radiation n'est pas valide"});
    QCOMPARE(box->text(), date);
    QCOMPARE(QApplication::focusWidget(), box);
    // One comparison serves both tabs: no club added by a creation, no name changed by an edit.
    QCOMPARE(t.f.db.scalar("SELECT group_concat(NoClub || ':' || NomClub) FROM tClub").toString(),
             QString("075001:Club A"));
}

// Another workstation on the club shown: its contact row made, changed or
// deleted, or the club changed, between the club shown here and
// "Enregistrer". What it stored stays; a collision is told once and writes
// nothing; what was typed here stays in its box, saved by "Enregistrer"
// again.
void TestClubWindow::anotherWorkstationOnTheClub_data()
{
    QTest::addColumn<bool>("contactRow");   // the club has one when shown
    QTest::addColumn<QString>("elsewhere"); // the other workstation's statement
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("told");        // the first line told, empty: nothing
    QTest::addColumn<QString>("stored");      // name | correspondant | town after the first save
    QTest::addColumn<QString>("storedAgain"); // the same after the second save
    // Used by two rows: the other workstation creates the contact row of a club that had none when
    // it was shown here.
    const QString ajout = "INSERT INTO tClubInfo (NoClub, Correspondant, Ville) VALUES ('07590A','Paul','Nantes')";
    // The name is in tClub and the new row in tClubInfo, so the two changes do not collide: the
    // name is saved and Paul and Nantes stay.
    QTest::newRow("contact row made there, the name typed here")
        << false << ajout << QStringList{"txtNomClub"} << QStringList{"Nocontact2"} << QString()
        << "Nocontact2|Paul|Nantes"
        << "Nocontact2|Paul|Nantes";
    // The town typed here needs the contact row that the other workstation has just made. The save
    // writes nothing, not even the name. The second save puts Rennes over Nantes and keeps Paul,
    // who was not edited here.
    QTest::newRow("contact row made there, the town typed here")
        << false << ajout << QStringList{"txtNomClub", "txtVille"} << QStringList{"Nocontact2", "Rennes"}
        << "Les coordonnées de ce club ont été saisies sur un autre poste depuis que vous l'avez lu : rien n'a été "
           "enregistré."
        << "Nocontact|Paul|Nantes"
        << "Nocontact2|Paul|Rennes";
    // The missing row is created for the town, with no correspondant.
    QTest::newRow("no contact row, the town typed here")
        << false << QString() << QStringList{"txtVille"} << QStringList{"Rennes"} << QString() << "Nocontact||Rennes"
        << "Nocontact||Rennes";
    // With no contact box edited, the save must not leave an empty row in tClubInfo.
    QTest::newRow("no contact row, nothing of it typed here")
        << false << QString() << QStringList{"txtNomClub"} << QStringList{"Nocontact2"} << QString() << "Nocontact2||"
        << "Nocontact2||";
    // The first save finds the row gone and writes nothing. The second creates it again with the
    // town alone, so Jean does not come back.
    QTest::newRow("contact row deleted there, the town typed here")
        << true << "DELETE FROM tClubInfo" << QStringList{"txtVille"} << QStringList{"Rennes"}
        << "Les coordonnées de ce club ont été supprimées sur un autre poste : rien n'a été enregistré."
        << "Nocontact||"
        << "Nocontact||Rennes";
    // Both changed the town. The second save replaces Brest with Rennes and leaves Jean alone.
    QTest::newRow("town changed there and here")
        << true << "UPDATE tClubInfo SET Ville = 'Brest'" << QStringList{"txtVille"} << QStringList{"Rennes"}
        << "Les coordonnées de ce club ont été modifiées sur un autre poste depuis que vous les avez lues : rien "
           "n'a été enregistré."
        << "Nocontact|Jean|Brest"
        << "Nocontact|Jean|Rennes";
    // The collision is on the club row, but the town is held back with it: the first save leaves
    // Paris, the second stores both.
    QTest::newRow("name changed there and here")
        << true << "UPDATE tClub SET NomClub = 'Autre nom'" << QStringList{"txtNomClub", "txtVille"}
        << QStringList{"Mon nom", "Rennes"}
        << "Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien n'a été enregistré."
        << "Autre nom|Jean|Paris"
        << "Mon nom|Jean|Rennes";
    // The contact row changed elsewhere, but none of its boxes was edited here, so Brest is kept
    // and nothing is said.
    QTest::newRow("town changed there, the name here")
        << true << "UPDATE tClubInfo SET Ville = 'Brest'" << QStringList{"txtNomClub"} << QStringList{"Mon nom"}
        << QString() << "Mon nom|Jean|Brest"
        << "Mon nom|Jean|Brest";
}

void TestClubWindow::anotherWorkstationOnTheClub()
{
    QFETCH(bool, contactRow);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, texts);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    QFETCH(QString, storedAgain);
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, NoLigue, ClubActif) VALUES ('07590A','Nocontact','IDF',-1)");
    if (contactRow)
        t.f.db.exec("INSERT INTO tClubInfo (NoClub, Correspondant, Ville) VALUES ('07590A','Jean','Paris')");
    t.open();
    t.select("Nocontact");
    QCOMPARE(t.shownNumber(), QString("07590A"));
    // A second connection to the same database file plays the other workstation. It acts after the
    // club has been shown and before anything is typed, and ends with the block.
    if (!elsewhere.isEmpty()) {
        Database autre;
        autre.open(t.f.ctx.session.databasePath);
        autre.exec(elsewhere);
    }
    for (qsizetype i = 0; i < boxes.size(); ++i)
        t.type(qPrintable(boxes[i]), 1, texts[i]);
    // Reads the club as "name|correspondant|town". The LEFT JOIN keeps a club that has no contact
    // row, and COALESCE is needed because joining a NULL with || would make the whole text NULL.
    const auto base = [&t] {
        return t.f.db
            .scalar("SELECT c.NomClub || '|' || COALESCE(i.Correspondant, '') || '|' || COALESCE(i.Ville, '') "
                    "FROM tClub c LEFT JOIN tClubInfo i ON i.NoClub = c.NoClub WHERE c.NoClub = '07590A'")
            .toString();
    };
    t.save(1);
    QCOMPARE(base(), stored);
    // A text ending in "||" has neither correspondant nor town, which in these rows happens only
    // when there is no contact row at all.
    QCOMPARE(t.contactRows("07590A"), stored.endsWith("||") ? 0 : 1);
    if (told.isEmpty()) {
        QCOMPARE(t.f.ui.messageTexts(), QStringList());
    } else {
        const QStringList dit = t.f.ui.messageTexts();
        QCOMPARE(dit.size(), 1);
        // Only the first line is compared in full, since it tells the kinds of collision apart.
        // The lines after it are checked for the club and for the note that the typed text was
        // kept.
        QCOMPARE(dit.first().section("\r\n", 0, 0), told);
        QVERIFY2(dit.first().contains("Club 07590A"), qPrintable(dit.first()));
        QVERIFY2(dit.first().contains("est restée dans sa case"), qPrintable(dit.first()));
        // The club shown as it now stands, what was typed kept in its box.
        QCOMPARE(t.shownNumber(), QString("07590A"));
        // The window has been read again, so these texts survive only if they were put back over
        // the values just loaded.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            QCOMPARE(t.edit(qPrintable(boxes[i]), 1)->text(), texts[i]);
    }
    // "Enregistrer" again stores what the boxes hold over the club as it now
    // stands.
    t.save(1);
    // The second save adds no message: the collision was told once, and the club now on screen is
    // the one it is compared with.
    QCOMPARE(t.f.ui.messageTexts().size(), told.isEmpty() ? 0 : 1);
    QCOMPARE(base(), storedAgain);
}

// "Supprimer" on a club another workstation changed since it was shown:
// nothing deleted, told as not deleted, the club shown as it now stands.
void TestClubWindow::deletionOfAClubChangedElsewhere()
{
    Window t;
    t.f.db.exec("INSERT INTO tClub (NoClub, NomClub, SigleClub, NoLigue, ClubActif) VALUES "
                "('075001','Club A','CA','IDF',-1)");
    t.f.db.exec("INSERT INTO tClubInfo (NoClub, Ville) VALUES ('075001','Paris')");
    t.open();
    {
        Database autre;
        autre.open(t.f.ctx.session.databasePath);
        // No WHERE is needed, as the table holds a single club. The sigle now differs from the one
        // read by open().
        autre.exec("UPDATE tClub SET SigleClub = 'ZZ'");
    }
    // The user agrees to the deletion, so what stops it is the change made elsewhere and not the
    // answer.
    t.f.ui.answer(Answer::Yes);
    QTest::mouseClick(t.get<QPushButton>("cmdSupprimer"), Qt::LeftButton);
    const QStringList dit = t.f.ui.messageTexts();
    // The first message is the question and the second the refusal, which is why the checks below
    // read dit[1].
    QCOMPARE(dit.size(), 2);
    QVERIFY2(dit[1].startsWith("Ce club a été modifié sur un autre poste depuis que vous l'avez lu : rien n'a été "
                               "supprimé.\r\nClub 075001 « Club A »"),
             qPrintable(dit[1]));
    // The refusal must speak of a deletion; the wording used for a refused save would mislead the
    // user here.
    QVERIFY2(!dit[1].contains("enregistré"), qPrintable(dit[1]));
    QCOMPARE(t.club("075001").value("sigleclub").toString(), QString("ZZ"));
    // The box shows the other workstation's value, so a second "Supprimer" would be decided on the
    // club as it now stands.
    QCOMPARE(t.edit("txtSigleClub", 1)->text(), QString("ZZ"));
}

// Widgets need a QApplication, which this macro creates before it runs the tests; the GUI-less
// variant would not do.
QTEST_MAIN(TestClubWindow)
#include "tst_clubwindow.moc"
