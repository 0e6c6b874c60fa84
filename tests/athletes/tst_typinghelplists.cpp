/*
 * Checks what RemplirAideSaisie returns for each kind of typing help it is asked for: the texts,
 * their order and the item number each line carries. The fixture builds its template once and
 * opens the base before each test function and each data row, then closes it. Tests add their own
 * athletes, licensees or teams, then go through the helper lines(), which passes the shared
 * scripted interaction. That interaction outlives a test, so a handler set on it has to be taken
 * off again before the test returns.
 */
#include "AthleteFixture.h"

#include "database/SearchKeys.h"
#include "model/athletes/TypingHelpLists.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTest>

using namespace qp;
using namespace qp::athletes;
using grid::HelpKind;

// The lines each kind of typing-help list offers, with their item numbers.
class TestTypingHelpLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_f.createTemplate(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.close(); }

    void athletesBeginningWithTheTypedText();
    void escapeStopsALongFill();
    void wholeListInNamesOrder_data();
    void wholeListInNamesOrder();
    void licenseesOfThatName();
    void fixedLists_data();
    void fixedLists();
    void teamsAndNationalities();

private:
    reference::PickList lines(HelpKind kind, const QString &typed, const TypingHelpScope &scope = {})
    {
        return RemplirAideSaisie(m_f.db, m_ui, kind, typed, scope);
    }
    athletetest::Fixture m_f;
    test::ScriptedInteraction m_ui;
};

void TestTypingHelpLists::athletesBeginningWithTheTypedText()
{
    // The id is kept because the line's item number must be this athlete's own. DUPUIS goes in
    // before DUPONT so that the expected order comes from the names, not from the insertion.
    const qlonglong dupuis = m_f.addAthlete("1", "DUPUIS", "Anne", "F");
    m_f.addAthlete("2", "DUPONT", "Jean", "M");
    m_f.addAthlete("3", "MARTIN", "Paul", "M");
    const qlonglong other =
        m_f.db.query("INSERT INTO tCompetition (nomcompetition) VALUES ('Autre')").lastInsertId().toLongLong();
    m_f.addAthlete("2", "DUPONT", "Jean", "M", other);
    m_f.addAthlete("4", "Émile", "Zoé", "F");

    const reference::PickList dup = lines(HelpKind::Athletes, "dup");
    QCOMPARE(dup.texts(), (QStringList{"DUPONT Jean SEM 1990", "DUPONT Jean SEM 1990",
                                       "DUPUIS Anne SEF 1990"})); // once per competition
    QCOMPARE(dup[2].itemData, std::optional<int>(static_cast<int>(dupuis)));
    QCOMPARE(lines(HelpKind::Athletes, "em").texts(), QStringList{"Émile Zoé SEF 1990"}); // accents aside
    QVERIFY(lines(HelpKind::Athletes, "x%").isEmpty()); // a wildcard is a plain character
}

void TestTypingHelpLists::escapeStopsALongFill()
{
    Transaction t(m_f.db);
    // The number is padded to four digits so that the order of the names is the order of
    // insertion: 0 gives NOM0000, 399 gives NOM0399. The checks by position further down rest on
    // this.
    for (int i = 0; i < 1000; ++i)
        m_f.addAthlete(QString::number(i), QStringLiteral("NOM%1").arg(i, 4, 10, QLatin1Char('0')), "A", "M");
    t.commit();
    // Read to the last row, the window's events let through after each line.
    int passages = 0;
    // The handler captures a local by reference, so it must be cleared before the function ends; a
    // later fill would otherwise write to a variable that is gone.
    m_ui.onProcessEvents = [&] { ++passages; };
    QCOMPARE(lines(HelpKind::Athletes, "nom").size(), 1000);
    QCOMPARE(passages, 1000);
    // With the key scripted after 399, the line with index 399 is still kept, which makes 400
    // lines, NOM0000 to NOM0399.
    m_ui.pressEscapeAfter(399);
    const reference::PickList stopped = lines(HelpKind::Athletes, "nom");
    QCOMPARE(stopped.size(), 400); // the lines read before Escape stay
    QCOMPARE(stopped[0].text, QString("NOM0000 A SEM 1990"));
    QCOMPARE(stopped[399].text, QString("NOM0399 A SEM 1990"));
    m_ui.onProcessEvents = {};
}

void TestTypingHelpLists::wholeListInNamesOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    // All ten names begin with E once accents and case are set aside, so one letter reaches them
    // all. Licensees are matched on the whole name, so that row types "emile", which fits six of
    // the ten spellings.
    QTest::newRow("athletes") << int(HelpKind::Athletes) << "e";
    QTest::newRow("licensees") << int(HelpKind::Licensees) << "emile";
}

void TestTypingHelpLists::wholeListInNamesOrder()
{
    // The whole list in the names' order (French order: the accents and case
    // come after the letters), each line with its number.
    QFETCH(int, kind);
    QFETCH(QString, typed);
    int n = 0;
    for (const char *nom : {"Eric", "ÉMILE", "Élodie", "emile", "Émile", "EVE", "Ève", "Emile", "EMILE", "Émile"}) {
        for (const char *prenom : {"Zoé", "Anne"}) {
            const QString licence = QString::number(++n);
            m_f.addAthlete(licence, QString::fromUtf8(nom), QString::fromUtf8(prenom), "F");
            m_f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, categorie, sexe) VALUES (?, ?, ?, 'SE', 'F')",
                        {licence, QString::fromUtf8(nom), QString::fromUtf8(prenom)});
        }
    }
    // The licensees went in by plain SQL, so their search keys are brought up to date before the
    // list looks them up.
    schema::refreshLicenseeSearchKeys(m_f.db);
    const reference::PickList whole = lines(static_cast<HelpKind>(kind), typed);
    QVERIFY(whole.size() >= 8);
    // Only the athletes' list holds Élodie, as the other row types a full name. Élodie comes
    // before EMILE because L precedes M, the accent counting later, and Anne precedes Zoé within
    // the same name.
    if (kind == int(HelpKind::Athletes))
        QCOMPARE(whole.texts().mid(0, 3),
                 (QStringList{"Élodie Anne SEF 1990", "Élodie Zoé SEF 1990", "EMILE Anne SEF 1990"}));
    for (const reference::PickItem &item : whole.items())
        QVERIFY(item.itemData.has_value());
}

void TestTypingHelpLists::licenseesOfThatName()
{
    Database &db = m_f.db;
    db.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('001001', 'AC Bourg')");
    // Each row has its part: 123456 is a plain case, A12 has a licence that is no number, a club
    // absent from tClub and no birth date, and DUPONTEL merely begins with the typed name, so it
    // must stay out.
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) VALUES "
            "('123456', 'Dupont', 'Jean', '001001', '1990-05-17', 'SE', 'M'), "
            "('A12', 'DUPONT', 'Anne', 'ZZZ999', NULL, 'SE', 'F'), "
            "('999', 'DUPONTEL', 'Luc', NULL, NULL, 'SE', 'M')");
    schema::refreshLicenseeSearchKeys(db);
    const reference::PickList l = lines(HelpKind::Licensees, "dupont");
    // Exactly that name, accents and case aside; an unknown club keeps the licensee.
    QCOMPARE(l.texts(), (QStringList{"A12 DUPONT Anne  SEF  -  ", "123456 Dupont Jean 1990 SEM  -  AC Bourg"}));
    // A12 cannot be turned into a number, so its line carries none, while 123456 does.
    QVERIFY(!l[0].itemData);
    QCOMPARE(l[1].itemData, std::optional<int>(123456));
}

void TestTypingHelpLists::fixedLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("condition units") << int(HelpKind::ConditionUnits) << QStringList{"", "Premier(s)", "%"};
    QTest::newRow("limit units") << int(HelpKind::LimitUnits) << QStringList{"", "temps maxi", "%"};
    QTest::newRow("font sizes") << int(HelpKind::FontSizes)
                                << QStringList{"8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"};
}

void TestTypingHelpLists::fixedLists()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    // The typed text matches none of the expected lines, so getting them all shows that these
    // lists do not filter on it.
    QCOMPARE(lines(static_cast<HelpKind>(kind), "ignoré").texts(), texts);
    const reference::PickList formats = lines(HelpKind::LabelFormats, {});
    QCOMPARE(formats.size(), 7);
    // The item number is not the position: the fifth format, at index 4, carries 8.
    QCOMPARE(formats[4].text, QString("3 col x 7 lignes - mg haut 2mm"));
    QCOMPARE(formats[4].itemData, std::optional<int>(8));
}

void TestTypingHelpLists::teamsAndNationalities()
{
    Database &db = m_f.db;
    const qlonglong c = m_f.competition;
    // Pau belongs to the same competition but does not begin with "ba", so the typed text alone
    // must leave it out.
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Bayonne', 1), (?, 'Pau', NULL)",
            {c, c});
    const reference::PickList teams = lines(HelpKind::Teams, "ba", {.noCompetition = static_cast<qint32>(c)});
    QCOMPARE(teams.size(), 1);
    QVERIFY(teams[0].text.startsWith("Bayonne"));
    QCOMPARE(teams[0].itemData, std::optional<int>(7)); // the length of the team's name
    // The nationalities a new base holds.
    QCOMPARE(lines(HelpKind::Nationalities, "fra").texts(), QStringList{"Fra - France"});
    QCOMPARE(lines(HelpKind::Nationalities, "bel").texts(), QStringList{"Bel - Belgique"});
    QVERIFY(!lines(HelpKind::Categories, {}).isEmpty());
    QVERIFY(lines(HelpKind::ValidityCriteria, {}).isEmpty());
}

// No window is needed, since the scripted interaction answers for the user. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTypingHelpLists)
#include "tst_typinghelplists.moc"
