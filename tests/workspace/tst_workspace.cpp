/*
 * Drives a Workspace through its public calls and commands, then checks what it did to the node
 * tree, the pages, the current objects and the database rows. Tests put rows in m_base, open a
 * workspace on chosen competition numbers, act on a node key or a command, and compare. Answers to
 * message boxes are queued in m_base.ui before the action that asks, and the boxes shown are read
 * back afterwards. Node keys are built by hand from row numbers, the innermost first, with the
 * node type as the last part. The popup, key and bar-code reader rules are tested as free or
 * static functions, with no workspace open.
 */
#include "model/ModelFixture.h"

#include "model/athletes/cInfoAthlete.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "testsupport/DatabaseRows.h"
#include "workspace/CommandesDossards.h"
#include "workspace/LecteurCodeBarre.h"
#include "workspace/PopupMenus.h"
#include "workspace/Workspace.h"

#include <QSignalSpy>
#include <QTest>

using namespace qp;
using namespace qp::competition;
using namespace qp::workspace;

namespace
{
// Closing question shared by the delete confirmations. The tests compare whole message texts, so
// its line break and the space before the question mark count.
const QString kContinuer = "\r\nVoulez-vous continuer ?";
}

// The workspace without its window: loading the open competitions into the
// tree, node selection and its pages, the numbered events, the adding and
// deleting commands, and the rules of the tree's popup menus.
class TestWorkspace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loadBuildsTheTree();
    void loadSkipsUnknownNumbers();
    void loadNothingKeepsTheManagementType();
    void ekidenLoad();
    void selectionFollowsTheNode();
    void selectionOfAnotherCompetition();
    void eventOfTheNode();
    void countersAndPageEvents();
    void eventsNeedAnOpenWorkspace();
    void pluggedHandlers();
    void entriesModeSwitch();
    void addCommands();
    void addCourseInTheChallenge();
    void bibCommands();
    void bibCommandsOfAnEventOrTheCompetition_data();
    void bibCommandsOfAnEventOrTheCompetition();
    void addCourseRefusedInAFullEkiden();
    void deleteCompetitionAsksTwice_data();
    void deleteCompetitionAsksTwice();
    void deleteTheOnlyCompetition();
    void deleteEventAndRace();
    void refreshNodeCourses();
    void refreshListeCompet();
    void closingCompetitionsDeletedElsewhere();
    void unload();
    void popupRules_data();
    void popupRules();
    void popupOfTheEventNode_data();
    void popupOfTheEventNode();
    void networkRangePopup_data();
    void networkRangePopup();
    void everyPopupItemIsNamedOnce();
    void keyPreview_data();
    void keyPreview();
    void readerConfigurationTest_data();
    void readerConfigurationTest();

private:
    // Individual competitions: A (events "Cross court" with a race, "Cross
    // long" with a main race split in two sub-races and an ordinary race),
    // B (one event).
    void buildIndividual();
    qint32 addCompetition(int type, const QString &nom);
    qint32 addEvent(qint32 compet, const QString &nom, bool ekiden = false);
    qint32 addRace(qint32 event, const QString &nom, int ordre, QVariant scinder = {}, bool ekiden = false);
    Workspace &open(const QList<qint32> &numbers, quint8 type = 0);
    QStringList texts(const QStringList &keys);

    // Holds the database, the recording user interface and the Ekiden legs that the workspace gets
    // through services(). The same object serves all the tests and is renewed by init.
    modeltest::Base m_base;
    // Declared after m_base so that it is destroyed before it, as the workspace is built on the
    // services of m_base.
    std::unique_ptr<Workspace> m_ws;
    // Row numbers filled by buildIndividual. init doesn't reset them, and one test object runs all
    // the tests, so they are meaningful only in a test that has called buildIndividual itself.
    qint32 m_a = 0, m_b = 0;
    qint32 m_court = 0, m_long = 0, m_eventB = 0;
    qint32 m_raceCourt = 0, m_main = 0, m_sub1 = 0, m_sub2 = 0, m_plain = 0;
};

// Qt Test calls this before each test function, and again before each data row, so no row sees the
// database, queued answers or messages of another. The legs are put back too, because
// addCourseRefusedInAFullEkiden replaces them.
void TestWorkspace::init()
{
    m_base.fresh();
    m_base.ui = {};
    m_base.legs = modeltest::legsParDefaut();
}

// Runs even when a check has failed and left its test early, so the workspace is gone before init
// renews the database under it.
void TestWorkspace::cleanup()
{
    m_ws.reset();
}

// The type decides how the competition is managed when it is opened first: the tests see 1 and 3
// load as Individuel and 2 as Ekiden. Returns the number of the new row, which the node keys are
// made from.
qint32 TestWorkspace::addCompetition(int type, const QString &nom)
{
    return m_base.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, nodept, debutcompetition) "
                         "VALUES (?, ?, '001', '2025-03-02')",
                         {type, nom});
}

// The flag picks the table, as Ekiden events live apart from individual ones. It has to agree with
// the type of the competition given, which nothing here checks.
qint32 TestWorkspace::addEvent(qint32 compet, const QString &nom, bool ekiden)
{
    return m_base.insert(QString("INSERT INTO %1 (nocompetition, nomepreuve) VALUES (?, ?)")
                             .arg(ekiden ? "tEpreuveCompetitionEk" : "tEpreuveCompetitionInd"),
                         {compet, nom});
}

// The scinder argument has three cases: left out, the column isn't written; -1 makes the race its
// own main race; any other value is the number of the main race it is split from. So the main race
// must be added before its sub-races.
qint32 TestWorkspace::addRace(qint32 event, const QString &nom, int ordre, QVariant scinder, bool ekiden)
{
    const qint32 no = m_base.insert(QString("INSERT INTO tCourse (%1, nomcourse, ordreedit) VALUES (?, ?, ?)")
                                        .arg(ekiden ? "noepreuvecompetitionek" : "noepreuvecompetitionind"),
                                    {event, nom, ordre});
    // A main race points to itself, and its number is known only once the row is inserted, hence
    // an UPDATE after the INSERT instead of one more inserted column.
    if (scinder.isValid())
        m_base.db.exec("UPDATE tCourse SET coursescinder = ? WHERE nocourse = ?",
                       {scinder.toInt() == -1 ? no : scinder.toInt(), no});
    return no;
}

// Rows are inserted out of their display order on purpose: "Cross long" before "Cross court",
// "Fond" before "Élite", and the races with print orders 2, 1, 4, 3. A tree that merely followed
// row numbers would fail the order checks.
void TestWorkspace::buildIndividual()
{
    m_a = addCompetition(1, "Cross A");
    m_b = addCompetition(3, "Route B");
    m_long = addEvent(m_a, "Cross long");
    m_court = addEvent(m_a, "Cross court");
    m_eventB = addEvent(m_b, "10 km");
    // Event names in French order: "Élite" before "Fond".
    addEvent(m_a, "Fond");
    addEvent(m_a, "Élite");
    m_raceCourt = addRace(m_court, "Minimes", 1);
    m_plain = addRace(m_long, "Seniors", 2);
    m_main = addRace(m_long, "Vétérans", 1, -1);
    m_sub2 = addRace(m_long, "Vétérans F", 4, m_main);
    m_sub1 = addRace(m_long, "Vétérans H", 3, m_main);
    // Entries and results, to see the counts.
    const qint32 ath = m_base.insert(
        "INSERT INTO tAthlete (nocompetition, nolicence, anneenaissance, noclubreel) VALUES (?, '1', '1990', '1')",
        {m_a});
    // The one entry of the data, on "Cross long" and without a bib. It gives the "Engagement (1)"
    // label, and the bib tests rely on its bib being null.
    const qint32 entry = m_base.insert(
        "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)", {m_long, ath});
    // A result without a time still counts: "Seniors" is expected to show one individual result.
    // It is also the only result row, so deleting that race must empty tResultat.
    m_base.insert("INSERT INTO tResultat (noengagement, nocourse, performance) VALUES (?, ?, 'DNF')", {entry, m_plain});
    m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club')", {m_a});
}

// Replaces any workspace opened earlier in the test, so references taken from the previous one are
// dead after the call. With numbers, the type is left at 0 and comes from the competitions; with
// an empty list, type 1 or 2 opens a new competition of that management type.
Workspace &TestWorkspace::open(const QList<qint32> &numbers, quint8 type)
{
    m_ws = std::make_unique<Workspace>(m_base.services());
    m_ws->InitForm(numbers, type);
    return *m_ws;
}

// Gives the labels in the order of the keys, so a single comparison checks both the wording and
// the order of sibling nodes. Reads m_ws, so open must have been called.
QStringList TestWorkspace::texts(const QStringList &keys)
{
    QStringList out;
    for (const QString &k : keys)
        out << m_ws->state().tree().text(k);
    return out;
}

void TestWorkspace::loadBuildsTheTree()
{
    buildIndividual();
    // B is asked for first although it was created second, so the order of the roots can only come
    // from the list given.
    Workspace &ws = open({m_b, m_a});
    NodeTree &tree = ws.state().tree();
    QCOMPARE(ws.typeGestion(), TypeGestion::Individuel);
    // The competitions in the order asked for.
    QCOMPARE(tree.roots(), (QStringList{QString("%1_1").arg(m_b), QString("%1_1").arg(m_a)}));
    const QString a = QString("%1_1").arg(m_a);
    // Teams and athletes come before the events, which are sorted by name. By plain character
    // codes "Élite" would land after "Fond"; the expected place between "Cross long" and "Fond"
    // needs an accent-aware comparison.
    QCOMPARE(texts(tree.children(a)),
             (QStringList{"Equipe (1)", "Athlète (1)", "Cross court", "Cross long", "Élite", "Fond"}));
    const QString longKey = QString("%1_%2_2").arg(m_long).arg(m_a);
    // Entries first, then the main races by print order, each followed by
    // its sub-races, side by side.
    QCOMPARE(texts(tree.children(longKey)),
             (QStringList{"Engagement (1)", "Vétérans", "Vétérans H", "Vétérans F", "Seniors"}));
    // Drops the entries node, leaving the races as 0 "Vétérans", 1 "Vétérans H", 2 "Vétérans F"
    // and 3 "Seniors". "Seniors" has print order 2 yet follows the sub-races with orders 3 and 4,
    // because those stay with their main race, whose order is 1.
    const QStringList races = tree.children(longKey).mid(1);
    QCOMPARE(tree.image(races[0]), QString("CourseScinder"));
    QCOMPARE(tree.image(races[1]), QString("CourseScinder"));
    QCOMPARE(tree.image(races[3]), QString("Course"));
    // A race key reads race, event, competition, then 6 for the race type. The same pattern gives
    // event keys ending in 2 and competition keys ending in 1.
    const QString seniors = QString("%1_%2_%3_6").arg(m_plain).arg(m_long).arg(m_a);
    QCOMPARE(races[3], seniors);
    QCOMPARE(texts(tree.children(seniors)), (QStringList{"Résultats individuels(1)", "Résultats par équipe(0)"}));
    // The first competition is selected and its page shown.
    QCOMPARE(tree.selected(), QString("%1_1").arg(m_b));
    QCOMPARE(ws.competition()->NoCompetition(), m_b);
    QCOMPARE(ws.titre(), QString("Route B"));
    QCOMPARE(ws.state().pages().visible(), Page::Competition);
    QVERIFY(m_base.ui.messages.isEmpty());
}

// A number with no row behind it is dropped, and the competitions that do exist are loaded as
// usual.
void TestWorkspace::loadSkipsUnknownNumbers()
{
    buildIndividual();
    Workspace &ws = open({m_a, 999});
    QCOMPARE(ws.competitions()->Count(), 1);
    QCOMPARE(ws.state().tree().roots(), QStringList{QString("%1_1").arg(m_a)});
}

// The management type is normally taken from the first competition loaded. When none can be
// loaded, there is nothing to take it from and the previous one has to stay.
void TestWorkspace::loadNothingKeepsTheManagementType()
{
    Workspace &ws = open({}, 2);
    QCOMPARE(ws.typeGestion(), TypeGestion::Ekiden);
    // The same workspace is filled a second time. Number 4242 has no row and type 0 names no
    // management, so the tree and the current competition end up empty while Ekiden remains from
    // the first call.
    ws.InitForm({4242}, 0);
    QCOMPARE(ws.typeGestion(), TypeGestion::Ekiden);
    QVERIFY(ws.state().tree().roots().isEmpty());
    QVERIFY(ws.state().tree().selected().isEmpty());
    QVERIFY(!ws.competition());
}

// In an Ekiden the team results hang from the event, next to its legs, and a leg carries
// individual results only. An individual event has it the other way round, with both kinds of
// results under each race.
void TestWorkspace::ekidenLoad()
{
    const qint32 k = addCompetition(2, "Ekiden");
    const qint32 e = addEvent(k, "Relais", true);
    addRace(e, "5km", 1, {}, true);
    // A cross opened with it takes the Ekiden management of the first.
    const qint32 c = addCompetition(1, "Cross");
    // The Ekiden has to be first in the list, since the first competition sets the management type
    // for the whole workspace.
    Workspace &ws = open({k, c});
    QCOMPARE(ws.typeGestion(), TypeGestion::Ekiden);
    NodeTree &tree = ws.state().tree();
    const QString eventKey = QString("%1_%2_2").arg(e).arg(k);
    QCOMPARE(texts(tree.children(eventKey)), (QStringList{"Engagement (0)", "Résultats : Relais", "5km"}));
    const QString race = tree.children(eventKey).last();
    QCOMPARE(texts(tree.children(race)), QStringList{"Résultats individuels(0)"});
    // Its results node makes the event's team results current.
    ws.NodeClick(tree.children(race).first());
    QCOMPARE(ws.resultat(), &ws.course()->resultat());
    // A click on a leg's individual results makes the leg's own result object current and leaves
    // no team result current, since the team results are a node of the event.
    QCOMPARE(ws.resultatEq(), nullptr);
    QCOMPARE(ws.state().pages().visible(), Page::IndividualResults);
    // The page used for entries also follows the management type, before any entries node has been
    // clicked.
    QCOMPARE(ws.competitions()->PageEngagement(), Page::EkidenEntries);
}

// One table drives the same checks over the different kinds of node, clicked in turn in a single
// workspace, so each row also tests the move away from the one before it.
void TestWorkspace::selectionFollowsTheNode()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    Pages &pages = ws.state().pages();
    const QString eventKey = QString("%1_%2_2").arg(m_long).arg(m_a);
    const QString raceKey = QString("%1_%2_%3_6").arg(m_plain).arg(m_long).arg(m_a);
    struct Case {
        QString key;
        // Optional because that is what visible() gives: it holds no page when no competition is
        // open, as deleteTheOnlyCompetition shows.
        std::optional<Page> page;
        // Whether an event is expected to be current after the click.
        bool event;
        // Expected state of the data-entry help, which goes with the teams, entries and race pages
        // and is off for the other nodes of the table.
        bool aide;
    };
    // The competition-level nodes must stay at the top. No event has been clicked by then, so
    // epreuve() is still null for them, while eventOfTheNode shows that such a node doesn't clear
    // an event chosen earlier.
    const QList<Case> cases = {
        {QString("%1_1").arg(m_a), Page::Competition, false, false},
        {QString("%1_8").arg(m_a), Page::Teams, false, true},
        {QString("%1_0").arg(m_a), Page::Athletes, false, false},
        {eventKey, Page::Event, true, false},
        {nodeKey(eventKey, NodeType::Entries), Page::EntryList, true, true},
        {raceKey, Page::Race, true, true},
        {nodeKey(raceKey, NodeType::IndividualResults), Page::IndividualResults, true, false},
        {nodeKey(raceKey, NodeType::RaceTeamResults), Page::TeamResults, true, false},
    };
    for (const Case &c : cases) {
        ws.NodeClick(c.key);
        QCOMPARE(ws.state().tree().selected(), c.key);
        QCOMPARE(ws.lastClickedNode(), c.key);
        QCOMPARE(pages.visible(), c.page);
        QCOMPARE(ws.epreuve() != nullptr, c.event);
        QCOMPARE(pages.aideSaisie(), c.aide);
        // Stays off for each row, event nodes included, because the competition isn't yet marked
        // as used on a network.
        QCOMPARE(pages.refreshReseau(), false);
    }
    // The race of a results node is the event's current race.
    QCOMPARE(ws.course()->NoCourse(), m_plain);
    // Compares addresses: the current results must be the very objects owned by the current race,
    // not equal copies, or changes made through one would be missed by the other.
    QCOMPARE(ws.resultatEq(), &ws.course()->resultatEq());
    QCOMPARE(ws.resultat(), &ws.course()->resultat());
    QCOMPARE(ws.epreuve()->container().EpreuveSelected(), ws.epreuve());
    // The pointer must be back to normal once the clicks are over, so a selection that leaves it
    // busy fails here.
    QCOMPARE(m_base.ui.pointer, Pointer::Default);

    // An event of a competition in network use starts the range refresh.
    ws.competition()->param().utilisationReseau = true;
    ws.NodeClick(eventKey);
    QVERIFY(pages.refreshReseau());
    // Going back up to the competition must stop the refresh, or it would go on for an event that
    // is no longer displayed.
    ws.NodeClick(QString("%1_1").arg(m_a));
    QVERIFY(!pages.refreshReseau());
}

// The event a node belongs to becomes the current event; a node of the
// competition level leaves the current event as it was.
void TestWorkspace::eventOfTheNode()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    const QString court = QString("%1_%2_2").arg(m_court).arg(m_a);
    const QString longue = QString("%1_%2_2").arg(m_long).arg(m_a);
    // A sub-race key names the event directly, not its main race, so the event can be found from
    // the key whatever the split.
    const QString sub = QString("%1_%2_%3_6").arg(m_sub1).arg(m_long).arg(m_a);
    events::cEpreuves &epreuves = ws.competition()->epreuves();
    struct Case {
        QString key;
        // Key of the event expected, or empty when the node belongs to the competition level and
        // no event should be returned.
        QString event;
    };
    const QList<Case> cases = {
        {longue, longue},
        {nodeKey(longue, NodeType::Entries), longue},
        {sub, longue},
        {nodeKey(sub, NodeType::IndividualResults), longue},
        {nodeKey(sub, NodeType::RaceTeamResults), longue},
        {QString("%1_1").arg(m_a), QString()},
        {QString("%1_8").arg(m_a), QString()},
        {QString("%1_0").arg(m_a), QString()},
    };
    for (const Case &c : cases) {
        // Puts "Cross court" back before each case. With every event node of the table belonging
        // to "Cross long", a changed current event proves that the call chose it, and an unchanged
        // one proves that the call left it alone.
        epreuves.setEpreuveSelected(&epreuves.Item(court));
        events::cEpreuve *e = ws.GetEpreuveFromNode(c.key);
        QCOMPARE(e ? e->key : QString(), c.event);
        // For example, the teams node returns no event and "Cross court" stays current, whereas
        // the entries node of "Cross long" returns that event and makes it current.
        QCOMPARE(epreuves.EpreuveSelected()->key, c.event.isEmpty() ? court : c.event);
    }

    // The team results node of an Ekiden event.
    const qint32 k = addCompetition(2, "Ekiden");
    const qint32 relais = addEvent(k, "Relais", true);
    addRace(relais, "5km", 1, {}, true);
    // Opening again destroys the first workspace, so ws and epreuves must not be used below this
    // line.
    Workspace &ek = open({k});
    const QString eventKey = QString("%1_%2_2").arg(relais).arg(k);
    events::cEpreuve *e = ek.GetEpreuveFromNode(nodeKey(eventKey, NodeType::EkidenTeamResults));
    QVERIFY(e);
    QCOMPARE(e->key, eventKey);
    QCOMPARE(ek.competition()->epreuves().EpreuveSelected(), e);
}

void TestWorkspace::selectionOfAnotherCompetition()
{
    buildIndividual();
    Workspace &ws = open({m_a, m_b});
    // The spies are set up after the opening, which selects A by itself, so they count only what
    // the clicks cause.
    QSignalSpy titres(&ws, &Workspace::titreChanged);
    QSignalSpy choix(ws.competitions(), &cCompetitions::EVENTCompetSelectedChanged);
    const QString eventB = QString("%1_%2_2").arg(m_eventB).arg(m_b);
    ws.NodeClick(eventB);
    QCOMPARE(ws.competition()->NoCompetition(), m_b);
    // Clicking an event of B changes the competition, and with it the title, in one go: a second
    // signal would mean the title is set twice.
    QCOMPARE(titres.size(), 1);
    QCOMPARE(titres.first().first().toString(), QString("Route B"));
    // Another node of the same competition chooses nothing again.
    ws.NodeClick(nodeKey(eventB, NodeType::Entries));
    // Still one after two clicks, since both nodes belong to B. Choosing the competition again
    // would redo its selection work for nothing.
    QCOMPARE(choix.size(), 1);
}

void TestWorkspace::countersAndPageEvents()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    events::cEpreuve &e = ws.competition()->epreuves().Item(QString("%1_%2_2").arg(m_long).arg(m_a));
    // For entries a negative count is stored and displayed as given, unlike the results below,
    // where -1 has a meaning of its own.
    ws.raise(Evenement::EngagementCountChanged, e, -3);
    QCOMPARE(e.AthleteCount(), -3);
    QCOMPARE(ws.state().tree().text(e.KeyEngagement()), QString("Engagement (-3)"));
    races::cCourse &r = e.courses().Item(QString("%1_%2_%3_6").arg(m_plain).arg(m_long).arg(m_a));
    // A count that isn't negative is taken at face value, without a look at the database, which
    // holds a single result.
    ws.raise(Evenement::ResultatIndCountChanged, r.resultat(), 12);
    QCOMPARE(r.resultat().AthleteCount(), 12);
    // With -1 the number comes from the database again: 12 is replaced by 1, the one row inserted
    // by buildIndividual.
    ws.raise(Evenement::ResultatIndCountChanged, r.resultat(), -1);
    QCOMPARE(r.resultat().AthleteCount(), 1);
    ws.raise(Evenement::AthleteCountChanged, ws.competition()->infoAthlete(), -1);
    QCOMPARE(ws.state().tree().text(QString("%1_0").arg(m_a)), QString("Athlète (1)"));

    Pages &pages = ws.state().pages();
    // While properties are being read into the page, a field change isn't the user's, so the
    // action button must stay hidden. The same event with the flag cleared shows it.
    ws.state().lectureProp = true;
    ws.raise(Evenement::ProprCompetChanged);
    QVERIFY(!pages.buttonVisible("cmdActionCompet(0)"));
    ws.state().lectureProp = false;
    ws.raise(Evenement::ProprCompetChanged);
    QVERIFY(pages.buttonVisible("cmdActionCompet(0)"));
    ws.raise(Evenement::ProprEpreuveChanged);
    QVERIFY(pages.buttonVisible("cmdActionEpreuve(0)"));
    // A race field with the team-criteria bit asks for the default criteria.
    int criteres = 0;
    // The action is tested as bits. A value of 2 is binary 10, without the lowest bit, so only the
    // button appears; 3 is binary 11, so the handler is called as well.
    ws.setHandler(Evenement::GetParamCritereCourse, [&criteres](EvenementArgs &) { ++criteres; });
    ws.raise(Evenement::ProprCourseChanged, EvenementArgs{.action = 2});
    QCOMPARE(criteres, 0);
    QVERIFY(pages.buttonVisible("cmdActionCourse(0)"));
    ws.raise(Evenement::ProprCourseChanged, EvenementArgs{.action = 3});
    QCOMPARE(criteres, 1);
}

// Events are dropped before InitForm and after Unload, and the handler runs only in between: the
// count goes 0, 1, and stays 1. The workspace is built by hand here because open would call
// InitForm at once.
void TestWorkspace::eventsNeedAnOpenWorkspace()
{
    m_ws = std::make_unique<Workspace>(m_base.services());
    int n = 0;
    // Plugged before the opening and still in place after it, so handlers can be set once, ahead
    // of InitForm.
    m_ws->setHandler(Evenement::ProprCompetChanged, [&n](EvenementArgs &) { ++n; });
    m_ws->raise(Evenement::ProprCompetChanged);
    QCOMPARE(n, 0);
    m_ws->InitForm({}, 1);
    m_ws->raise(Evenement::ProprCompetChanged);
    QCOMPARE(n, 1);
    m_ws->Unload();
    m_ws->raise(Evenement::ProprCompetChanged);
    QCOMPARE(n, 1);
}

// Checks the points where outside code hooks into a selection, the order in which they run, and
// what becomes of an exception thrown by a hook.
void TestWorkspace::pluggedHandlers()
{
    buildIndividual();
    m_ws = std::make_unique<Workspace>(m_base.services());
    QStringList order;
    m_ws->addEtapeSelection(EtapeSelection::AvantSelection,
                            [&order](const QString &, const QString &) { order << "avant"; });
    m_ws->addEtapeSelection(EtapeSelection::CompetitionChoisie,
                            [&order](const QString &, const QString &) { order << "competition"; });
    m_ws->addEtapeSelection(EtapeSelection::NoeudQuitte,
                            [&order](const QString &, const QString &previous) { order << "quitte " + previous; });
    m_ws->addEtapeSelection(EtapeSelection::Fin, [&order](const QString &, const QString &) { order << "fin"; });
    m_ws->setNodeHandler(NodeType::Teams, [&order](const QString &key) { order << "equipes " + key; });
    std::optional<grid::Grille> saisie;
    // Records the grid before throwing, so the test can tell a handler that ran and failed from
    // one that was never reached.
    m_ws->setHandler(Evenement::AddEngagement, [&saisie](EvenementArgs &a) {
        saisie = a.grille;
        throw Error(customError(627), "refus");
    });
    m_ws->InitForm({m_a}, 0);
    // The opening has already selected the competition node and run the steps once; only the click
    // that follows is to be recorded.
    order.clear();
    const QString teams = QString("%1_8").arg(m_a);
    m_ws->NodeClick(teams);
    // The step for leaving a node gets the previous key and runs after the competition is chosen
    // but before the handler of the new node. The final step comes after that handler.
    QCOMPARE(order, (QStringList{"avant", "competition", QString("quitte %1_1").arg(m_a), "equipes " + teams, "fin"}));
    // A failing data-entry handler is reported once, by its dispatcher.
    m_ws->raise(Evenement::AddEngagement, EvenementArgs{.grille = grid::Grille::EngagementFiche});
    QCOMPARE(saisie, grid::Grille::EngagementFiche);
    QCOMPARE(m_base.ui.messages.size(), 1);
    // A failing node handler ends the selection with the message.
    m_ws->setNodeHandler(NodeType::Competition, [](const QString &) { throw Error(5, "panne"); });
    m_ws->NodeClick(QString("%1_1").arg(m_a));
    QCOMPARE(m_base.ui.messages.size(), 2);
    QCOMPARE(m_base.ui.pointer, Pointer::Default);
}

void TestWorkspace::entriesModeSwitch()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    const QString eventKey = QString("%1_%2_2").arg(m_long).arg(m_a);
    // The entries node must be selected first, since the switch below has to change the page on
    // display at once as well as the page remembered for later.
    ws.NodeClick(nodeKey(eventKey, NodeType::Entries));
    QCOMPARE(ws.state().pages().visible(), Page::EntryList);
    ws.raise(Evenement::ModeSaisieChanged, EvenementArgs{.pageEngagement = Page::EntryForm, .noEngagement = 1});
    QCOMPARE(ws.competitions()->PageEngagement(), Page::EntryForm);
    QCOMPARE(ws.state().pages().visible(), Page::EntryForm);
}

// Each add command selects the node it creates, and the next one works from that selection: the
// event goes into the new competition, the race into the new event. Running them in another order
// would lack the parent.
void TestWorkspace::addCommands()
{
    Workspace &ws = open({}, 1);
    // The new competition of the opening is selected.
    QCOMPARE(ws.competitions()->Count(), 1);
    const QString c = ws.competitions()->Item(1).key();
    QCOMPARE(ws.state().tree().selected(), c);
    QVERIFY(ws.commandes().run("AddEpreuve"));
    const QString e = ws.state().tree().selected();
    QVERIFY(isNodeType(e, NodeType::Event));
    QCOMPARE(ws.state().pages().visible(), Page::Event);
    QVERIFY(ws.commandes().run("AddCourse"));
    const QString r = ws.state().tree().selected();
    QVERIFY(isNodeType(r, NodeType::Race));
    QCOMPARE(ws.course()->key, r);
    QCOMPARE(ws.state().pages().visible(), Page::Race);
    // The argument is the type of the competition. The new one joins those already open, as the
    // last root, and becomes the selected node.
    QVERIFY(ws.commandes().run("AddCompetition", {3}));
    QCOMPARE(ws.competitions()->Count(), 2);
    QCOMPARE(ws.state().tree().roots().last(), ws.state().tree().selected());
    // No handler for this command has been added to the workspace, so run returns false and shows
    // no message. Callers can thus tell an unknown command from one the user declined.
    QVERIFY(!ws.commandes().run("ImprimeResultatInd"));
    QVERIFY(m_base.ui.messages.isEmpty());
}

void TestWorkspace::bibCommands()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    int dialogues = 0;
    // Plugs the bib commands into the workspace. The function passed in takes the place of the
    // options dialog, and counting its calls shows whether the user would have been asked.
    ajouterCommandesDossards(ws, [&dialogues] {
        ++dialogues;
        rules::OptionsAffectation o;
        o.affectation = true;
        // First bib to give out, so the only entry is expected to receive 7.
        o.dossFirst = 7;
        return o;
    });
    // Reads without a condition, which works because buildIndividual creates a single entry.
    const auto dossard = [this] { return m_base.db.scalar("SELECT Dossard FROM tEngagement_Individuel"); };
    // No: nothing asked further, nothing changed.
    m_base.ui.answer(Answer::No);
    QVERIFY(ws.commandes().run("AffectDossardCompetition"));
    QCOMPARE(dialogues, 0);
    QVERIFY(dossard().isNull());
    // Yes: the run, under the busy pointer, goes to its end (Escape pressed
    // meanwhile stops nothing) and says nothing more.
    m_base.ui.answer(Answer::Yes);
    // Simulates Escape from the very start of the run; the value -1 further down turns the
    // simulation off again.
    m_base.ui.pressEscapeAfter(0);
    const qsizetype boites = m_base.ui.messages.size();
    QVERIFY(ws.commandes().run("AffectDossardCompetition"));
    QCOMPARE(dialogues, 1);
    QCOMPARE(dossard().toInt(), 7);
    // One box more than before, the confirmation itself: a successful run reports nothing, and the
    // simulated Escape brings up no question either.
    QCOMPARE(m_base.ui.messages.size(), boites + 1);
    // The two lists run in parallel, one pointer noted for each status text. The index of the
    // "please wait" text therefore gives the pointer as it was at that moment, during the work and
    // not after it.
    QCOMPARE(m_base.ui.pointerAtStatus.at(m_base.ui.statusTexts.indexOf(
                 {QString("Operation"), QString("Affectation des dossards en cours.  Veuillez patienter ...")})),
             Pointer::Busy);
    QCOMPARE(m_base.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(m_base.ui.pointer, Pointer::Default);
    QVERIFY(!m_base.ui.progressVisible);
    m_base.ui.pressEscapeAfter(-1);
    QVERIFY(ws.commandes().run("TestUniciteDossardCompet"));
    QCOMPARE(m_base.ui.lastMessage(), QString("Pas de doublon sur les dossards de la compétition."));
    m_base.ui.answer(Answer::Yes);
    QVERIFY(ws.commandes().run("DeleteDossardCompetition"));
    QVERIFY(dossard().isNull());
    // No answer left over means that each box planned for really appeared.
    QVERIFY(!m_base.ui.hasPendingAnswers());
}

// Crosses the assign and delete commands with their two scopes, the current event or the whole
// competition. Expected rows are sorted by event name, then bib, with "-" for an entry without
// one.
void TestWorkspace::bibCommandsOfAnEventOrTheCompetition_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QStringList>("dossards"); // "event:bib" once the command ran, the event selected
    const QStringList avant{"Cross court:60", "Cross long:50", "Cross long:51"};
    // A refusal must leave the bibs untouched for each of the four commands, hence the same
    // expected list.
    for (const char *c :
         {"AffectDossardEngagement", "AffectDossardCompetition", "DeleteDossardEngagement", "DeleteDossardCompetition"})
        QTest::newRow(qPrintable(QString(c) + ", No")) << c << int(Answer::No) << avant;
    // The event's entries alone, or every entry of the competition.
    QTest::newRow("assign on the event") << "AffectDossardEngagement" << int(Answer::Yes)
                                         << QStringList{"Cross court:60", "Cross long:7", "Cross long:8"};
    // One pass over every entry of the competition: 7, 8 and 9 (which event
    // takes which bib is the assignment's own order).
    QTest::newRow("assign on the competition")
        << "AffectDossardCompetition" << int(Answer::Yes) << QStringList{"7", "8", "9"};
    QTest::newRow("delete on the event") << "DeleteDossardEngagement" << int(Answer::Yes)
                                         << QStringList{"Cross court:60", "Cross long:-", "Cross long:-"};
    QTest::newRow("delete on the competition") << "DeleteDossardCompetition" << int(Answer::Yes)
                                               << QStringList{"Cross court:-", "Cross long:-", "Cross long:-"};
}

void TestWorkspace::bibCommandsOfAnEventOrTheCompetition()
{
    QFETCH(QString, commande);
    QFETCH(int, reponse);
    QFETCH(QStringList, dossards);
    buildIndividual();
    // Another competition's entry never moves.
    for (const auto &[ep, dossard] : {std::pair{m_long, 51}, {m_court, 60}, {m_eventB, 70}}) {
        const qint32 ath = m_base.insert(
            "INSERT INTO tAthlete (nocompetition, nolicence, anneenaissance, noclubreel) VALUES (?, ?, '1990', '1')",
            {ep == m_eventB ? m_b : m_a, QString::number(dossard)});
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                      {ep, ath, dossard});
    }
    // The entry from buildIndividual is the only one still without a bib at this point. Giving it
    // 50 completes the starting state that the "No" rows expect.
    m_base.db.exec("UPDATE tEngagement_Individuel SET dossard = 50 WHERE dossard IS NULL");
    Workspace &ws = open({m_a, m_b});
    ajouterCommandesDossards(ws, [] {
        rules::OptionsAffectation o;
        o.affectation = true;
        o.dossFirst = 7;
        return o;
    });
    // Selects the event the narrower commands act on. The competition-wide ones run from the same
    // place, which shows that they don't stop at the current event.
    ws.NodeClick(QString("%1_%2_2").arg(m_long).arg(m_a));
    QVERIFY(ws.epreuve());
    QCOMPARE(ws.epreuve()->NoEpreuveCompetition(), m_long);
    m_base.ui.answer(Answer(reponse));
    QVERIFY(ws.commandes().run(commande));
    QVERIFY(!m_base.ui.hasPendingAnswers());
    // The form of the expected list picks the query: with a colon the event name is read along
    // with the bib, without one only the bibs are compared, for the row where the share between
    // events isn't fixed.
    const QString lues = dossards.first().contains(':')
                             ? QStringLiteral("p.nomepreuve || ':' || COALESCE(e.dossard, '-')")
                             : QStringLiteral("COALESCE(e.dossard, '-')");
    QCOMPARE(test::firstColumn(m_base.db,
                               "SELECT " + lues +
                                   " FROM tEngagement_Individuel e JOIN tEpreuveCompetitionInd p ON "
                                   "p.noepreuvecompetition = e.noepreuvecompetition WHERE p.nocompetition = ? "
                                   "ORDER BY " +
                                   (dossards.first().contains(':') ? "p.nomepreuve, e.dossard" : "e.dossard"),
                               {m_a}),
             dossards);
    // Competition B is open too, so its bib 70 shows that the widest command keeps to the current
    // competition.
    QCOMPARE(m_base.db.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {m_eventB})
                 .toInt(),
             70);
}

// In a competition that counts for the challenge, a new race is set up at once as its own main
// race and with category control on, stored as -1.
void TestWorkspace::addCourseInTheChallenge()
{
    Workspace &ws = open({}, 1);
    // Has to be set before AddCourse, which reads it while creating the race.
    ws.competition()->param().cpteInChallengeNat = true;
    ws.AddEpreuve();
    ws.AddCourse();
    races::cCourse *c = ws.course();
    QCOMPARE(c->CourseScinder(), std::optional<qint32>(c->NoCourse()));
    QCOMPARE(m_base.db.scalar("SELECT controlecateg FROM tCourse").toInt(), -1);
}

// The limit is nine races: AddEpreuve makes one race for each leg, so nine legs fill the event and
// the next AddCourse is refused.
void TestWorkspace::addCourseRefusedInAFullEkiden()
{
    // The legs must be replaced before the workspace is opened and the event added, as the races
    // are made from them.
    m_base.legs.clear();
    for (int i = 0; i < 9; ++i)
        m_base.legs << EkidenLeg{QString("Relais %1").arg(i + 1), 1000};
    Workspace &ws = open({}, 2);
    ws.AddEpreuve();
    const QString eventKey = ws.state().tree().selected();
    ws.AddCourse();
    // The central handler's message, its empty context on a line of its own.
    QCOMPARE(m_base.ui.messageTexts(),
             QStringList{"Vous avez atteint le nombre maximum de courses pour un Ekiden\r\n"});
    // Nothing added, nothing selected.
    QCOMPARE(ws.state().tree().selected(), eventKey);
    // Nine, the races created with the event: the refusal came before any row was written.
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), 9);
}

// A row lists one answer for each box that should appear. A first "No" must end the matter, and a
// "Yes" taken back at the second box must delete nothing.
void TestWorkspace::deleteCompetitionAsksTwice_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("no") << QList<int>{int(Answer::No)} << false;
    QTest::newRow("yes then no") << QList<int>{int(Answer::Yes), int(Answer::No)} << false;
    QTest::newRow("yes twice") << QList<int>{int(Answer::Yes), int(Answer::Yes)} << true;
}

void TestWorkspace::deleteCompetitionAsksTwice()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, deleted);
    buildIndividual();
    Workspace &ws = open({m_a, m_b});
    ws.NodeClick(QString("%1_1").arg(m_a));
    for (int a : answers)
        m_base.ui.answer(Answer(a));
    QVERIFY(ws.commandes().run("DeleteCompetition"));
    // Cut to the number of answers, so that after a single "No" only the first text is expected
    // and an extra warning would fail the comparison.
    const QStringList expected =
        QStringList{"Vous allez supprimer une compétition.\r\nTous les éléments liés à la compétition (épreuves, "
                    "résultats, athlètes créés sur la compétition) seront effacés !" +
                        kContinuer,
                    "ATTENTION, TOUTE LA COMPETITION VA ETRE SUPPRIMEE !\r\nCONFIRMATION ?"}
            .mid(0, answers.size());
    QCOMPARE(m_base.ui.messageTexts(), expected);
    for (const MessageBox &box : m_base.ui.messages) {
        QCOMPARE(box.buttons, Buttons::YesNo);
        QCOMPARE(box.icon, Icon::Question);
        QCOMPARE(box.defaultButton, DefaultButton::First);
    }
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompetition WHERE nocompetition = ?", {m_a}), deleted ? 0 : 1);
    QCOMPARE(ws.competitions()->Count(), deleted ? 1 : 2);
    if (deleted) {
        // Counts the whole tables: B has an event but no race and no athlete, so anything left
        // would belong to the deleted competition.
        QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), 0);
        QCOMPARE(m_base.count("SELECT count(*) FROM tAthlete"), 0);
        // Selection moves to the competition that remains, and the title follows it.
        QCOMPARE(ws.state().tree().selected(), QString("%1_1").arg(m_b));
        QCOMPARE(ws.titre(), QString("Route B"));
    }
}

// With no competition left to fall back on, the tree is empty, no page is shown and the title is
// cleared.
void TestWorkspace::deleteTheOnlyCompetition()
{
    Workspace &ws = open({}, 1);
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answer(Answer::Yes);
    ws.DeleteCompetition();
    QVERIFY(ws.state().tree().roots().isEmpty());
    QCOMPARE(ws.state().pages().visible(), std::nullopt);
    QCOMPARE(ws.titre(), QString());
    QCOMPARE(m_base.count("SELECT count(*) FROM tCompetition"), 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tEquipe"), 0);
}

void TestWorkspace::deleteEventAndRace()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    const QString eventKey = QString("%1_%2_2").arg(m_long).arg(m_a);
    // The delete command works on the current race, so the race node has to be selected first.
    ws.NodeClick(QString("%1_%2_%3_6").arg(m_plain).arg(m_long).arg(m_a));
    m_base.ui.answer(Answer::Yes);
    QVERIFY(ws.commandes().run("DeleteCourse"));
    QCOMPARE(m_base.ui.lastMessage(),
             QString("Vous allez supprimer une course.\r\nLes résultats de la course seront effacés !" + kContinuer));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse WHERE nocourse = ?", {m_plain}), 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), 0);
    // After the deletion the selection goes to the competition, not to the parent event, which is
    // why the event is clicked again before it is deleted.
    QCOMPARE(ws.state().tree().selected(), QString("%1_1").arg(m_a));

    ws.NodeClick(eventKey);
    m_base.ui.answer(Answer::No);
    ws.DeleteEpreuve();
    QVERIFY(ws.state().tree().contains(eventKey));
    m_base.ui.answer(Answer::Yes);
    ws.DeleteEpreuve();
    QCOMPARE(m_base.ui.lastMessage(), QString("Vous allez supprimer une liste d'engagé(e)s.\r\nLes courses et les "
                                              "résultats de la liste d'engagé(e)s seront effacés !" +
                                              kContinuer));
    QVERIFY(!ws.state().tree().contains(eventKey));
    QCOMPARE(m_base.count("SELECT count(*) FROM tCourse"), 1); // the other event's race
    // The only entry was on the deleted event, so entries go with their event as well as races do.
    QCOMPARE(m_base.count("SELECT count(*) FROM tEngagement_Individuel"), 0);
    QCOMPARE(ws.epreuve(), nullptr);
}

void TestWorkspace::refreshNodeCourses()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    events::cEpreuve &e = ws.competition()->epreuves().Item(QString("%1_%2_2").arg(m_long).arg(m_a));
    // Changes the row behind the workspace's back. Order 0 puts "Seniors" ahead of "Vétérans",
    // which has 1, and only a fresh read of the races can show it.
    m_base.db.exec("UPDATE tCourse SET ordreedit = 0 WHERE nocourse = ?", {m_plain});
    ws.RefreshNodeCourses(e);
    QCOMPARE(texts(ws.state().tree().children(e.key)),
             (QStringList{"Engagement (1)", "Seniors", "Vétérans", "Vétérans H", "Vétérans F"}));
    // Still four races: the reload replaces the old ones instead of adding to them.
    QCOMPARE(e.courses().Count(), 4);
    // The rebuilt nodes are closed, the entries node included, although a full reload leaves that
    // one open, as refreshListeCompet checks.
    for (const QString &k : ws.state().tree().children(e.key))
        QVERIFY(!ws.state().tree().node(k).expanded);
}

void TestWorkspace::refreshListeCompet()
{
    buildIndividual();
    Workspace &ws = open({m_a, m_b});
    // The name is changed directly in the database, so the new label proves that the list is read
    // again.
    m_base.db.exec("UPDATE tCompetition SET nomcompetition = 'Cross A (modifié)' WHERE nocompetition = ?", {m_a});
    ws.RefreshListeCompet();
    NodeTree &tree = ws.state().tree();
    QCOMPARE(tree.text(QString("%1_1").arg(m_a)), QString("Cross A (modifié)"));
    // Covers the whole tree: competitions, events and entries are open after the reload, while
    // races, results, teams and athletes are closed.
    for (const QString &k : tree.keysInOrder()) {
        const auto t = nodeType(k);
        const bool expanded = t == NodeType::Competition || t == NodeType::Event || t == NodeType::Entries;
        QCOMPARE(tree.node(k).expanded, expanded);
    }
    QCOMPARE(ws.competition()->NoCompetition(), m_a);
}

// Closing takes competitions out of the workspace by number and passes over numbers that aren't
// open, such as 999. If the current one is closed, another open one takes its place; after the
// last, nothing is current and no page is shown.
void TestWorkspace::closingCompetitionsDeletedElsewhere()
{
    buildIndividual();
    Workspace &ws = open({m_a, m_b});
    ws.NodeClick(QString("%1_1").arg(m_a));
    ws.FermerCompetitions({m_a, 999});
    QCOMPARE(ws.competitions()->Count(), 1);
    QCOMPARE(ws.competition()->NoCompetition(), m_b);
    ws.FermerCompetitions({m_b});
    QVERIFY(!ws.competition());
    QCOMPARE(ws.state().pages().visible(), std::nullopt);
    QCOMPARE(ws.titre(), QString());
}

void TestWorkspace::unload()
{
    buildIndividual();
    Workspace &ws = open({m_a});
    // Set up after the opening, so the single signal expected is the one for closing, with false
    // as its argument.
    QSignalSpy ouvert(&ws, &Workspace::openChanged);
    ws.Unload();
    QCOMPARE(ws.typeGestion(), TypeGestion::Aucune);
    QVERIFY(!ws.isOpen());
    QVERIFY(!ws.competitions());
    QCOMPARE(ws.state().tree().count(), 0);
    QCOMPARE(ouvert.size(), 1);
    QCOMPARE(ouvert.first().first().toBool(), false);
}

// Node and management type are given as the numbers of their enums, with 1 for a cross and 2 for
// an Ekiden. Only the items listed are checked, so a row with two empty lists tests no more than
// which menu is chosen.
void TestWorkspace::popupRules_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("gestion");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("competition, cross") << 1 << 1 << "mnuTvwCompetition"
                                        << QStringList{"mnuTvwCompetition_sm1(0)", "mnuTvwCompetition_sm1(6)",
                                                       "mnuTvwCompetition_sm13(7)", "mnuTvwCompetition_sm14(0)",
                                                       "mnuTvwCompetition_sm16(3)"}
                                        << QStringList{"mnuTvwCompetition_sm1(5)"};
    QTest::newRow("competition, ekiden") << 1 << 2 << "mnuTvwCompetition"
                                         << QStringList{"mnuTvwCompetition_sm1(5)",  "mnuTvwCompetition_sm13(0)",
                                                        "mnuTvwCompetition_sm13(5)", "mnuTvwCompetition_sm13(9)",
                                                        "mnuTvwCompetition_sm14(4)", "mnuTvwCompetition_sm16(0)",
                                                        "mnuTvwCompetition_sm16(4)"}
                                         << QStringList{"mnuTvwCompetition_sm1(0)",  "mnuTvwCompetition_sm1(6)",
                                                        "mnuTvwCompetition_sm13(1)", "mnuTvwCompetition_sm13(8)",
                                                        "mnuTvwCompetition_sm14(0)", "mnuTvwCompetition_sm14(3)",
                                                        "mnuTvwCompetition_sm16(1)"};
    QTest::newRow("teams") << 8 << 1 << "mnuTvwEquipe" << QStringList{} << QStringList{};
    QTest::newRow("race, ekiden: only delete")
        << 6 << 2 << "mnuTvwCourse" << QStringList{}
        << QStringList{"mnuTvwCourse_sm1(0)", "mnuTvwCourse_sm1(1)", "mnuTvwCourse_sm1(2)", "mnuTvwCourse_sm1(3)",
                       "mnuTvwCourse_sm1(4)"};
    QTest::newRow("race, cross") << 6 << 1 << "mnuTvwCourse"
                                 << QStringList{"mnuTvwCourse_sm1(4)", "mnuTvwCourse_sm12(2)"} << QStringList{};
    // An Ekiden's bibs are given leg by leg: no bib submenu on its entries.
    QTest::newRow("entries, ekiden") << 5 << 2 << "mnuTvwEngagementInd" << QStringList{}
                                     << QStringList{"mnuTvwEngagementInd_sm1(0)"};
    QTest::newRow("entries, cross") << 5 << 1 << "mnuTvwEngagementInd" << QStringList{"mnuTvwEngagementInd_sm1(0)"}
                                    << QStringList{};
    QTest::newRow("leg results, ekiden") << 3 << 2 << "mnuTvwResultatInd" << QStringList{"mnuTvwResultatInd_sm11(1)"}
                                         << QStringList{"mnuTvwResultatInd_sm11(0)", "mnuTvwResultatInd_sm11(2)",
                                                        "mnuTvwResultatInd_sm1(2)"};
    QTest::newRow("results, cross") << 3 << 1 << "mnuTvwResultatInd"
                                    << QStringList{"mnuTvwResultatInd_sm11(0)", "mnuTvwResultatInd_sm11(1)",
                                                   "mnuTvwResultatInd_sm1(2)"}
                                    << QStringList{};
    // Team results share one menu, whether they hang from a race (node type 7) or from an Ekiden
    // event (4). The same three items are hidden for the first and shown for the second.
    QTest::newRow("race team results") << 7 << 1 << "mnuTvwResultatEq" << QStringList{}
                                       << QStringList{"mnuTvwResultatEq_sm10(2)", "mnuTvwResultatEq_sm1(1)",
                                                      "mnuTvwResultatEq_sm1(2)"};
    QTest::newRow("ekiden team results") << 4 << 2 << "mnuTvwResultatEq"
                                         << QStringList{"mnuTvwResultatEq_sm10(2)", "mnuTvwResultatEq_sm1(1)",
                                                        "mnuTvwResultatEq_sm1(2)"}
                                         << QStringList{};
}

void TestWorkspace::popupRules()
{
    QFETCH(int, node);
    QFETCH(int, gestion);
    QFETCH(QString, menu);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    ContextePopupArbre c;
    c.typeGestion = TypeGestion(gestion);
    const auto p = popupArbre(NodeType(node), c);
    QVERIFY(p);
    QCOMPARE(p->menu, menu);
    for (const QString &s : shown) {
        // Looked up before it is read, since at() throws on a missing key, and an item without a
        // rule must not pass for one that is hidden.
        QVERIFY2(p->visible.count(s), qPrintable(s));
        QVERIFY2(p->visible.at(s), qPrintable(s));
        // Ties the rule to the menu definition: a misspelt name would have a visibility but no
        // item to apply it to.
        QVERIFY(popupItem(s));
    }
    for (const QString &h : hidden) {
        QVERIFY2(p->visible.count(h), qPrintable(h));
        QVERIFY2(!p->visible.at(h), qPrintable(h));
    }
    // The athletes node has no popup menu, whatever the management type of the row.
    QVERIFY(!popupArbre(NodeType::Athletes, c));
    // A duration race's results offer no time import.
    c.courseEnDuree = true;
    QVERIFY(!popupArbre(NodeType::IndividualResults, c)->visible.at("mnuTvwResultatInd_sm11(1)"));
}

// The item for a new race is offered while the event has none, and after that only if several
// races are allowed.
void TestWorkspace::popupOfTheEventNode_data()
{
    QTest::addColumn<int>("races");
    QTest::addColumn<bool>("multi");
    QTest::addColumn<bool>("nouvelle");
    QTest::newRow("no race yet") << 0 << false << true;
    QTest::newRow("one race, one allowed") << 1 << false << false;
    QTest::newRow("one race, several allowed") << 1 << true << true;
}

void TestWorkspace::popupOfTheEventNode()
{
    QFETCH(int, races);
    QFETCH(bool, multi);
    QFETCH(bool, nouvelle);
    ContextePopupArbre c;
    c.nbCoursesEpreuve = races;
    c.multiCourse = multi;
    QCOMPARE(popupArbre(NodeType::Event, c)->visible.at("mnuTvwEpreuve_sm1(0)"), nouvelle);
}

// Each expected string has one digit for each item, 1 for enabled. So "01101" for a range held
// here allows free, close and delete, and "00001" for one held by another station allows delete
// alone. Results on a free range turn "10101" into "10100": delete goes.
void TestWorkspace::networkRangePopup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("poste");
    QTest::addColumn<bool>("cloturee");
    QTest::addColumn<bool>("resultats");
    // Enabled items of the result-range menu: use, free, close, reopen, delete.
    QTest::addColumn<QString>("enabled");
    QTest::newRow("free range") << "3_CP"
                                << "" << false << false << "10101";
    QTest::newRow("free range with results") << "3_CP"
                                             << "" << false << true << "10100";
    QTest::newRow("held here") << "3_CP"
                               << "ICI" << false << false << "01101";
    QTest::newRow("held elsewhere") << "3_CP"
                                    << "AILLEURS" << false << false << "00001";
    QTest::newRow("closed") << "3_CP"
                            << "" << true << false << "00011";
    QTest::newRow("closed, held here") << "3_CP"
                                       << "ICI" << true << false << "01111";
    QTest::newRow("race without range") << "3_CV"
                                        << "" << false << false << "00000";
}

void TestWorkspace::networkRangePopup()
{
    QFETCH(QString, key);
    QFETCH(QString, poste);
    QFETCH(bool, cloturee);
    QFETCH(bool, resultats);
    QFETCH(QString, enabled);
    // The holder is compared with the name of the local station, "ICI" in this test; an empty
    // holder means that the range is free.
    const LigneReseau ligne{key, poste, "2", cloturee, false, resultats};
    const auto e = popupReseau(ligne, "ICI");
    QVERIFY(e);
    QString got;
    // Items 4 to 8 are the five range actions, read in the order of the digits.
    for (int i = 4; i <= 8; ++i)
        got += e->at(QString("mnulvwGestionReseau_sm1(%1)").arg(i)).enabled ? '1' : '0';
    QCOMPARE(got, enabled);
    // Result and bib lines share one menu. Items that belong to the other kind of line are made
    // invisible, while those that don't apply at the moment are only disabled.
    QVERIFY(e->at("mnulvwGestionReseau_sm1(3)").visible);
    QVERIFY(!e->at("mnulvwGestionReseau_sm1(0)").visible);
    // Bib lines: adding unless a range is held here, the rest only on a range.
    const auto bib = popupReseau({"5_EV", "", "", false, true, false}, "ICI");
    QVERIFY(!bib->at("mnulvwGestionReseau_sm1(0)").enabled);
    QVERIFY(!bib->at("mnulvwGestionReseau_sm1(1)").enabled);
    QVERIFY(!bib->at("mnulvwGestionReseau_sm1(4)").visible);
    // An unknown ending in the line key gives no menu at all, not one with everything disabled.
    QVERIFY(!popupReseau({"5_XX", "", "", false, false, false}, "ICI"));
}

// Names are the keys by which rules and lookups find an item, so a duplicate would make one of the
// two unreachable. The fixed counts have to be updated when a menu or an item of the competition
// menu is added.
void TestWorkspace::everyPopupItemIsNamedOnce()
{
    QCOMPARE(popupMenus().size(), 18);
    QSet<QString> names;
    int items = 0;
    // Held in a std::function so that the lambda can call itself for submenus. A failed check
    // returns from the current call only, but the failure is recorded and the test fails.
    std::function<void(const QList<PopupItem> &)> walk = [&](const QList<PopupItem> &list) {
        for (const PopupItem &i : list) {
            QVERIFY2(!names.contains(i.name), qPrintable(i.name));
            names << i.name;
            ++items;
            // An item either opens a submenu or runs a command; one with neither would do nothing
            // when clicked.
            QVERIFY(i.isSubmenu() || !i.command.isEmpty());
            walk(i.items);
        }
    };
    for (const PopupMenu &m : popupMenus())
        walk(m.items);
    QCOMPARE(popupMenu("mnuTvwCompetition").items.size(), 14);
    // Arguments may depend on the management type: the same item passes 3 in an Ekiden and 2 in an
    // individual competition.
    QCOMPARE(popupItem("mnuTvwCompetition_sm1Pod(1)")->argsFor(TypeGestion::Ekiden), QVariantList{3});
    QCOMPARE(popupItem("mnuTvwCompetition_sm1Pod(1)")->argsFor(TypeGestion::Individuel), QVariantList{2});
    QCOMPARE(popupItem("mnuSaisieAthleteRelais_sm1(2)")->args, QVariantList{3});
    QCOMPARE(popupItem("mnuTvwResultatInd_sm112(1)")->caption, QString("Format Gmcap..."));
    // Guards against a walk that stops at the top level, which would pass the checks above without
    // having seen the submenus.
    QVERIFY(items > 100);
}

void TestWorkspace::keyPreview_data()
{
    QTest::addColumn<int>("code");
    // True for Ctrl without any other modifier, so Ctrl+Shift+N comes in as false and isn't a
    // shortcut.
    QTest::addColumn<bool>("ctrlSeul");
    // Reader mode: 0 is off, 1 is on, 2 is on for the entry list.
    QTest::addColumn<int>("lecteur");
    QTest::addColumn<bool>("grilleVide"); // the page's grid of the reader mode has no row
    QTest::addColumn<int>("expected");
    const int normale = int(ApercuTouche::Normale), avalee = int(ApercuTouche::Avalee),
              raccourci = int(ApercuTouche::Raccourci), versLecteur = int(ApercuTouche::VersLecteur);
    // The star starts a scanned label. With the reader off the key is swallowed; with it on, it
    // goes to the reader only if the grid has no row, and is otherwise an ordinary key.
    QTest::newRow("* with the reader off") << 220 << false << 0 << true << avalee;
    QTest::newRow("* with the reader on, rows") << 220 << false << 1 << false << normale;
    QTest::newRow("* with the reader on, no row") << 220 << false << 1 << true << versLecteur;
    QTest::newRow("* on the entry list, no row") << 220 << false << 2 << true << versLecteur;
    QTest::newRow("Ctrl+N") << 78 << true << 0 << false << raccourci;
    QTest::newRow("Ctrl+Shift+N") << 78 << false << 0 << false << normale;
    // An empty grid matters for the star alone: another key stays ordinary even with the reader
    // on.
    QTest::newRow("N, no row") << 78 << false << 1 << true << normale;
    QTest::newRow("Ctrl+5") << 53 << true << 0 << false << normale;
    QTest::newRow("F6 with any modifier") << 117 << false << 0 << false << raccourci;
    QTest::newRow("F16") << 127 << false << 0 << false << raccourci;
}

void TestWorkspace::keyPreview()
{
    QFETCH(int, code);
    QFETCH(bool, ctrlSeul);
    QFETCH(int, lecteur);
    QFETCH(bool, grilleVide);
    QFETCH(int, expected);
    // Called on the class, as the decision depends on its four arguments only and needs no open
    // workspace. The enum is compared as a number to match the data column.
    QCOMPARE(int(Workspace::KeyDown(code, ctrlSeul, lecteur, grilleVide)), expected);
}

// Null and empty readings are kept apart, as a cancelled box differs from one confirmed without
// text, though both end in silence. The icon is not looked at in those two rows.
void TestWorkspace::readerConfigurationTest_data()
{
    QTest::addColumn<QString>("lecture"); // null: the box cancelled
    QTest::addColumn<QString>("message"); // empty: nothing shown
    QTest::addColumn<int>("icon");
    const QString bon = "\r\nLe lecteur de code à barre est configuré correctement.";
    const QString mauvais = "\r\nLe lecteur de code à barre n'est pas configuré correctement.Le résultat devrait être "
                            ": *n°_dossard*";
    QTest::newRow("framed") << "*123*"
                            << "Résultat : *123*" + bon << int(Icon::Information);
    // A single star passes, since it is both the first and the last character; "*123" fails for
    // want of the closing one.
    QTest::newRow("star alone") << "*"
                                << "Résultat : *" + bon << int(Icon::Information);
    QTest::newRow("unframed") << "123"
                              << "Résultat : 123" + mauvais << int(Icon::Exclamation);
    QTest::newRow("start only") << "*123"
                                << "Résultat : *123" + mauvais << int(Icon::Exclamation);
    QTest::newRow("nothing read") << "" << QString() << 0;
    QTest::newRow("cancelled") << QString() << QString() << 0;
}

// "Tester la configuration": a scanned label framed by "*" is right.
void TestWorkspace::readerConfigurationTest()
{
    QFETCH(QString, lecture);
    QFETCH(QString, message);
    QFETCH(int, icon);
    // A null string in the data becomes a cancelled input box; anything else, even empty, is text
    // confirmed by the user.
    m_base.ui.answerInput(lecture.isNull() ? std::nullopt : std::optional<QString>(lecture));
    TestConfigLcb(m_base.ui);
    QCOMPARE(m_base.ui.inputPrompts.size(), 1);
    QCOMPARE(m_base.ui.inputPrompts.first(),
             QString("Le lecteur de code à barre doit être configuré en CODE 39 avec caractères de début et de fin "
                     "transmis.\r\nAprès avoir imprimé une étiquette dossard, scanner le code à barre."));
    // The prompt has been shown in these cases too, but no verdict may follow. Returning here also
    // avoids reading the first message of an empty list.
    if (message.isEmpty()) {
        QVERIFY(m_base.ui.messages.isEmpty());
        return;
    }
    QCOMPARE(m_base.ui.messageTexts(), QStringList{message});
    QCOMPARE(int(m_base.ui.messages.first().icon), icon);
}

// Runs the tests with a core application only, without a display, which is enough because no
// window is created. The moc output has to be included after it, as the test class with Q_OBJECT
// is declared in a source file.
QTEST_GUILESS_MAIN(TestWorkspace)
#include "tst_workspace.moc"
