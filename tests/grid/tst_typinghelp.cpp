#include "grid/TypingHelp.h"

#include <QSignalSpy>
#include <QTest>

using namespace qp::grid;

// When the typing-help list opens: the pause timer and the arming of the
// grids, run tick by tick (no waiting).
class TestTypingHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pauseTimerFollowsTheBoxAndThePage();
    void nameCellOpensFromTheThirdCharacter_data();
    void nameCellOpensFromTheThirdCharacter();
    void buttonAndF3OpenAtOnce();
    void firstArmedGridInOrder();
    void staleArmingOfAnotherGridIsDropped_data();
    void staleArmingOfAnotherGridIsDropped();
    void nameEditEndedOutsideTheListDisarms();
    void kindsFilteredByTheTypedText();
};

void TestTypingHelp::pauseTimerFollowsTheBoxAndThePage()
{
    TypingHelp help;
    QCOMPARE(help.interval(), 0);
    help.setPageShown(true);
    QVERIFY(!help.isTimerRunning()); // automatic search off: stopped
    help.setAutoSearch(true);
    QCOMPARE(help.interval(), 1500);
    QVERIFY(help.isTimerRunning());
    help.setPageShown(false); // another node's page
    QVERIFY(!help.isTimerRunning());
    help.setPageShown(true);
    help.setAutoSearch(false);
    QVERIFY(!help.isTimerRunning());
}

void TestTypingHelp::nameCellOpensFromTheThirdCharacter_data()
{
    QTest::addColumn<bool>("autoSearch");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    const int name = static_cast<int>(HelpKind::Athletes);
    QTest::newRow("two letters") << true << name << "du" << false;
    QTest::newRow("three letters") << true << name << "dup" << true;
    QTest::newRow("automatic search off") << false << name << "dupont" << false;
    QTest::newRow("a team cell waits for the button") << true << static_cast<int>(HelpKind::Teams) << "bay" << false;
}

void TestTypingHelp::nameCellOpensFromTheThirdCharacter()
{
    QFETCH(bool, autoSearch);
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    TypingHelp help;
    help.setAutoSearch(autoSearch);
    QSignalSpy open(&help, &TypingHelp::openRequested);
    help.editStarted(Grille::EngagementListe, static_cast<HelpKind>(kind));
    for (int i = 1; i <= typed.size(); ++i)
        help.textChanged(Grille::EngagementListe, static_cast<HelpKind>(kind), typed.left(i));
    help.tick();
    QCOMPARE(open.count(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(open[0][0].value<Grille>(), Grille::EngagementListe);
        QCOMPARE(open[0][1].value<HelpKind>(), HelpKind::Athletes);
        // Once per arming: the next tick shows nothing more.
        QVERIFY(!help.isArmed(Grille::EngagementListe));
        help.tick();
        QCOMPARE(open.count(), 1);
    }
}

void TestTypingHelp::buttonAndF3OpenAtOnce()
{
    TypingHelp help; // automatic search off: only the button and F3 open
    QSignalSpy open(&help, &TypingHelp::openRequested);
    help.buttonClicked(Grille::Resultats, HelpKind::Categories);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open[0][1].value<HelpKind>(), HelpKind::Categories);

    help.buttonClicked(Grille::Resultats, HelpKind::Categories, true); // locked grid
    QCOMPARE(open.count(), 1);

    // F3 on a column without a list opens the grid's last kind when armed...
    help.editStarted(Grille::Equipes, HelpKind::Teams);
    help.askNow(Grille::Equipes, HelpKind::None);
    QCOMPARE(open.count(), 2);
    QCOMPARE(open[1][1].value<HelpKind>(), HelpKind::Teams);
    // ...and nothing on a grid that nothing armed.
    help.askNow(Grille::EngagementFiche, HelpKind::None);
    QCOMPARE(open.count(), 2);
}

void TestTypingHelp::firstArmedGridInOrder()
{
    TypingHelp help;
    QSignalSpy open(&help, &TypingHelp::openRequested);
    help.editStarted(Grille::Resultats, HelpKind::Athletes);
    help.editStarted(Grille::EngagementListe, HelpKind::Teams);
    help.askNow(Grille::CompositionRelais, HelpKind::None);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open[0][0].value<Grille>(), Grille::EngagementListe);
}

void TestTypingHelp::staleArmingOfAnotherGridIsDropped_data()
{
    QTest::addColumn<bool>("bouton"); // the cell's button, else a name typed with the automatic search
    QTest::newRow("cell button") << true;
    QTest::newRow("name typed") << false;
}

// A team name typed on the entry list arms that grid, and no end of its
// edit disarms it. A list asked for later on another page's grid opens for
// that grid, not for the entry list's hidden cell (the click or the name
// typed then showed nothing).
void TestTypingHelp::staleArmingOfAnotherGridIsDropped()
{
    QFETCH(bool, bouton);
    TypingHelp help;
    help.setAutoSearch(true);
    QSignalSpy open(&help, &TypingHelp::openRequested);
    help.editStarted(Grille::EngagementListe, HelpKind::Teams);
    help.editEnded(Grille::EngagementListe, HelpKind::Teams, false);
    if (bouton) {
        help.buttonClicked(Grille::Equipes, HelpKind::Categories);
    } else {
        help.editStarted(Grille::Resultats, HelpKind::Athletes);
        help.textChanged(Grille::Resultats, HelpKind::Athletes, "dup");
        help.tick();
    }
    QCOMPARE(open.count(), 1);
    QCOMPARE(open[0][0].value<Grille>(), bouton ? Grille::Equipes : Grille::Resultats);
    QCOMPARE(open[0][1].value<HelpKind>(), bouton ? HelpKind::Categories : HelpKind::Athletes);
}

void TestTypingHelp::nameEditEndedOutsideTheListDisarms()
{
    TypingHelp help;
    help.setAutoSearch(true);
    QSignalSpy open(&help, &TypingHelp::openRequested);
    help.editStarted(Grille::EngagementListe, HelpKind::Athletes);
    help.textChanged(Grille::EngagementListe, HelpKind::Athletes, "dup");
    help.editEnded(Grille::EngagementListe, HelpKind::Athletes, false); // clicked elsewhere
    help.tick();
    QCOMPARE(open.count(), 0);

    help.editStarted(Grille::EngagementListe, HelpKind::Athletes);
    help.textChanged(Grille::EngagementListe, HelpKind::Athletes, "dup");
    help.editEnded(Grille::EngagementListe, HelpKind::Athletes, true); // went into the list
    QVERIFY(help.isArmed(Grille::EngagementListe));
    help.tick();
    QCOMPARE(open.count(), 1);
}

void TestTypingHelp::kindsFilteredByTheTypedText()
{
    QVERIFY(usesTypedText(HelpKind::Athletes));
    QVERIFY(usesTypedText(HelpKind::Teams));
    QVERIFY(usesTypedText(HelpKind::Nationalities));
    QVERIFY(!usesTypedText(HelpKind::Categories));
    QVERIFY(!usesTypedText(HelpKind::ParticipantTypes));
}

QTEST_GUILESS_MAIN(TestTypingHelp)
#include "tst_typinghelp.moc"
