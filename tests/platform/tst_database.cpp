#include "platform/Database.h"
#include "platform/HandedInDatabase.h"
#include "platform/QuestionReplay.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ScriptedInteraction.h"

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace qp;

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bindsValuesLiterally();
    void nestedTransactionsRollBackInner();
    void guardRollsBackWhenNotCommitted();
    void refusesAFileThatIsNotADatabase();
    void foreignKeysCascade();
    void keptStatementsBindAndReadAsQueries_data();
    void keptStatementsBindAndReadAsQueries();
    void keptStatementsHoldNoLockAndSurviveFailures();
    void statementRunsLeaveNoValueBehind();
    void preparedStatementsStoreTextsAsQueriesDo();
    void columnsCopyBetweenDatabasesAsStored();
    void writeObserverSeesTheOutermostLevel();
    void questionsAreAskedBetweenRuns();
    void handedInSchemaIsChecked();
    void waitForAHeldFileIsToldOnlyWhenItLasts_data();
    void waitForAHeldFileIsToldOnlyWhenItLasts();
    void waitSettingsOutliveTheConnection();
};

namespace
{

// The waits of a connection as a test drives them: its clock is the steps
// it is given (nothing sleeps), and the other workstation lets the file go
// once the wait reaches `liberationMs` (never when negative).
class AttenteMenee : public BusyWaiter
{
public:
    std::function<void()> liberer;
    int liberationMs = -1;
    int attendu = 0;
    int avis = 0;
    int avisApresMs = -1; // the wait when it was told
    int fins = 0;
    int finApresMs = -1; // the wait when its end was told

    void waitStep(int ms) override
    {
        attendu += ms;
        if (liberationMs >= 0 && attendu >= liberationMs && liberer)
            std::exchange(liberer, nullptr)();
    }
    void waitNoticed() override
    {
        ++avis;
        avisApresMs = attendu;
    }
    void waitEnded() override
    {
        ++fins;
        finApresMs = attendu;
    }
};

} // namespace

void TestDatabase::bindsValuesLiterally()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (nom TEXT COLLATE NOCASE)");
    const QStringList names = {"O'Brien", "\"nom\"", "a%b_c", "x'; DROP TABLE t; --"};
    for (const QString &n : names)
        db.exec("INSERT INTO t (nom) VALUES (?)", {n});
    for (const QString &n : names)
        QCOMPARE(db.scalar("SELECT count(*) FROM t WHERE nom = ?", {n}).toInt(), 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM t WHERE nom = ?", {"o'brien"}).toInt(), 1);
}

void TestDatabase::nestedTransactionsRollBackInner()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER)");
    {
        Transaction outer(db);
        db.exec("INSERT INTO t VALUES (1)");
        {
            Transaction inner(db);
            db.exec("INSERT INTO t VALUES (2)");
            QCOMPARE(db.transactionDepth(), 2);
        }
        QCOMPARE(db.transactionDepth(), 1);
        outer.commit();
    }
    QCOMPARE(db.scalar("SELECT group_concat(v) FROM t").toString(), QString("1"));
}

void TestDatabase::guardRollsBackWhenNotCommitted()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER)");
    try {
        Transaction t(db);
        db.exec("INSERT INTO t VALUES (1)");
        db.exec("INSERT INTO nowhere VALUES (1)");
        t.commit();
    } catch (const Error &e) {
        QVERIFY(e.fromDatabase());
    }
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), 0);
}

void TestDatabase::refusesAFileThatIsNotADatabase()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.db"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    f.close();
    Database db;
    QVERIFY_THROWS_EXCEPTION(Error, db.open(dir.filePath("x.db")));
    QVERIFY(!db.isOpen());
    QVERIFY_THROWS_EXCEPTION(Error, db.open(dir.filePath("missing.db")));
}

void TestDatabase::foreignKeysCascade()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE p (id INTEGER PRIMARY KEY AUTOINCREMENT)");
    db.exec("CREATE TABLE c (id INTEGER PRIMARY KEY, pid INTEGER REFERENCES p(id) ON DELETE CASCADE)");
    db.exec("INSERT INTO p DEFAULT VALUES");
    db.exec("INSERT INTO c (pid) VALUES (1)");
    db.exec("DELETE FROM p");
    QCOMPARE(db.scalar("SELECT count(*) FROM c").toInt(), 0);
}

void TestDatabase::keptStatementsBindAndReadAsQueries_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("int") << QVariant(-7);
    QTest::newRow("long long") << QVariant(qint64(1) << 40);
    QTest::newRow("unsigned") << QVariant(uint(5));
    QTest::newRow("short") << QVariant::fromValue<qint16>(3);
    QTest::newRow("double") << QVariant(1.5);
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("text") << QVariant(QStringLiteral("Élodie"));
    QTest::newRow("null bytes") << QVariant(QByteArray());
    QTest::newRow("bytes") << QVariant(QByteArray("x\0y", 3));
    QTest::newRow("invalid date") << QVariant(QDate());
    QTest::newRow("date") << QVariant(QDate(2024, 1, 2));
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)));
    QTest::newRow("time") << QVariant(QTime(1, 2, 3));
    QTest::newRow("null") << QVariant();
}

void TestDatabase::keptStatementsBindAndReadAsQueries()
{
    // exec(), scalar() and rows() run kept statements straight on the engine:
    // they store and read every kind of value as query() does through Qt.
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (n INTEGER, v)");
    db.query("INSERT INTO t VALUES (1, ?)", {value});
    for (int i = 0; i < 2; ++i) // the second time on the kept statement
        QCOMPARE(db.exec("INSERT INTO t VALUES (2, ?)", {value}), 1);
    QSqlQuery stored = db.query("SELECT typeof(v) || ':' || quote(v) FROM t ORDER BY n");
    QStringList forms;
    while (stored.next())
        forms << stored.value(0).toString();
    QCOMPARE(forms.size(), 3);
    QCOMPARE(forms[1], forms[0]);
    QCOMPARE(forms[2], forms[0]);

    QSqlQuery read = db.query("SELECT v, n FROM t WHERE n = 1");
    QVERIFY(read.next());
    const QVariant expected = read.value(0);
    const QVariant kept = db.scalar("SELECT v FROM t WHERE n = ?", {1});
    QCOMPARE(kept.typeId(), expected.typeId());
    QCOMPARE(kept.isNull(), expected.isNull());
    QCOMPARE(kept.isValid(), expected.isValid());
    QCOMPARE(kept, expected);
    const QList<QVariantMap> rows = db.rows("SELECT t.v AS V, max(n) FROM t WHERE n = 1");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].keys(), (QStringList{"max(n)", "v"}));
    QCOMPARE(rows[0].value("v").typeId(), expected.typeId());
    QCOMPARE(rows[0].value("v"), expected);
    QVERIFY(!db.scalar("SELECT v FROM t WHERE n = 3").isValid()); // no row
}

void TestDatabase::keptStatementsHoldNoLockAndSurviveFailures()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER UNIQUE)");
    db.exec("INSERT INTO t VALUES (?)", {1});
    // A refused write fails with the engine's text; the statement is kept
    // and runs again.
    try {
        db.exec("INSERT INTO t VALUES (?)", {1});
        QFAIL("a second 1 should be refused");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kDatabaseErrorNumber);
        QVERIFY(e.description().contains("UNIQUE"));
        QCOMPARE(db.lastEngineError(), e.description());
    }
    QCOMPARE(db.exec("INSERT INTO t VALUES (?)", {2}), 1);
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO t VALUES (?)", {}));
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO t VALUES (3); INSERT INTO t VALUES (4)"));
    QVERIFY_THROWS_EXCEPTION(Error, db.scalar("SELECT nothing FROM t"));
    QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), 2);

    // A read leaves no lock behind: another workstation writes at once.
    QCOMPARE(db.rows("SELECT v FROM t ORDER BY v").size(), 2);
    QCOMPARE(db.scalar("SELECT v FROM t ORDER BY v").toInt(), 1);
    {
        Database other;
        other.open(dir.filePath("a.db"));
        Transaction t(other);
        other.exec("INSERT INTO t VALUES (5)");
        t.commit();
    }
    // The table rebuilt under a kept statement: it is prepared again.
    db.exec("DROP TABLE t");
    db.exec("CREATE TABLE t (w TEXT, v INTEGER)");
    db.exec("INSERT INTO t (v) VALUES (?)", {9});
    QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), 1);
    // Closed with its kept statements, and opened again.
    db.close();
    db.open(dir.filePath("a.db"));
    QCOMPARE(db.scalar("SELECT v FROM t").toInt(), 9);
}

void TestDatabase::statementRunsLeaveNoValueBehind()
{
    // A statement binds only the values that are not Null when its last run
    // cleared them: a Null after a value, after a refused run, after values
    // bound one by one, or read by a select, is Null.
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (n INTEGER UNIQUE, a, b)");
    Statement insert(db, "INSERT INTO t VALUES (?, ?, ?)");
    insert.exec({1, "x", 2});
    insert.exec({2, {}, {}});
    insert.exec({3, "y", {}});
    QVERIFY_THROWS_EXCEPTION(Error, insert.exec({3, "refusé", 5}));
    insert.exec({4, {}, {}});
    insert.bind(0, 5);
    insert.bind(1, "z");
    insert.bind(2, 6);
    QCOMPARE(insert.execBound(), 1);
    insert.exec({6, {}, {}});
    insert.bindText(1, u"w");
    insert.bind(0, 7);
    QCOMPARE(insert.execBound(), 1);
    insert.clearBindings();
    insert.exec({8, {}, 9});
    QStringList rows;
    for (const QVariantMap &row : db.rows("SELECT n, quote(a) AS a, quote(b) AS b FROM t ORDER BY n"))
        rows << row["n"].toString() + ' ' + row["a"].toString() + ' ' + row["b"].toString();
    QCOMPARE(rows, (QStringList{"1 'x' 2", "2 NULL NULL", "3 'y' NULL", "4 NULL NULL", "5 'z' 6", "6 NULL NULL",
                                "7 'w' NULL", "8 NULL 9"}));

    Statement select(db, "SELECT count(*) FROM t WHERE n > ? OR a IS ?");
    select.select({6, "x"});
    QVERIFY(select.next());
    QCOMPARE(select.integer(0), 3);
    select.select({6, {}});
    QVERIFY(select.next());
    QCOMPARE(select.integer(0), 5);
}

void TestDatabase::preparedStatementsStoreTextsAsQueriesDo()
{
    // A prepared statement hands its texts to the engine in UTF-8 itself,
    // row after row in the same buffers: the bytes stored are those of a
    // query, a longer text after a shorter one and back.
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (n INTEGER, v TEXT)");
    const QStringList texts = {QStringLiteral("Élodie Ñuñez"), QStringLiteral("a"), QString::fromUtf8("日本 😀 œ"),
                               QString(""), QStringLiteral("Zoé")};
    Statement insert(db, "INSERT INTO t VALUES (?, ?)");
    int n = 0;
    for (const QString &t : texts) {
        insert.exec({++n, t});
        db.query("INSERT INTO t VALUES (?, ?)", {100 + n, t});
    }
    insert.exec({++n, QByteArray("caf\xc3\xa9")});    // bytes are UTF-8 text
    insert.exec({++n, QString(QChar(0xD800)) + "x"}); // a lone surrogate
    for (int i = 1; i <= texts.size(); ++i)
        QCOMPARE(db.scalar("SELECT hex(v) FROM t WHERE n = ?", {i}).toString(),
                 db.scalar("SELECT hex(v) FROM t WHERE n = ?", {100 + i}).toString());
    QCOMPARE(db.scalar("SELECT v FROM t WHERE n = 3").toString(), texts[2]);
    QCOMPARE(db.scalar("SELECT typeof(v) || v FROM t WHERE n = 6").toString(), QString::fromUtf8("textcafé"));
    QCOMPARE(db.scalar("SELECT hex(v) FROM t WHERE n = 7").toString(), QString("EFBFBD78"));

    // A text bound from a view of a longer one (the fields of a line read)
    // is stored as a query stores the text; the bytes answered are those
    // bound, and bytes of the caller's are bound as they are.
    Statement vues(db, "INSERT INTO t VALUES (?, ?)");
    for (int i = 0; i < texts.size(); ++i) {
        const QString ligne = "<" + texts[i] + ">";
        vues.bind(0, 200 + i);
        const std::string_view lies = vues.bindText(1, QStringView(ligne).mid(1, texts[i].size()));
        QCOMPARE(QByteArray(lies.data(), qsizetype(lies.size())), texts[i].toUtf8());
        vues.execBound();
        QCOMPARE(db.scalar("SELECT quote(v) FROM t WHERE n = ?", {200 + i}),
                 db.scalar("SELECT quote(v) FROM t WHERE n = ?", {101 + i}));
    }
    // The kept statements of exec() write their texts in UTF-8 as a prepared
    // statement does, short or long (past the room kept on the stack),
    // several in one run; a lone surrogate is U+FFFD, the character after it
    // kept (the engine's own conversion took it into a pair).
    const QStringList autres = texts + QStringList{QString(QChar(0xD800)) + "x", QString(700, QChar(0xE9)) + "fin"};
    for (int i = 0; i < autres.size(); ++i) {
        db.exec("INSERT INTO t VALUES (?, ?), (?, ?)", {400 + i, autres[i], 500 + i, autres[i] + autres[i]});
        insert.exec({600 + i, autres[i]});
        QCOMPARE(db.scalar("SELECT hex(v) FROM t WHERE n = ?", {400 + i}).toString(),
                 db.scalar("SELECT hex(v) FROM t WHERE n = ?", {600 + i}).toString());
        QCOMPARE(db.scalar("SELECT hex(v) FROM t WHERE n = ?", {500 + i}).toString(),
                 db.scalar("SELECT hex(v) || hex(v) FROM t WHERE n = ?", {600 + i}).toString());
    }
    const std::string octets = "caf\xc3\xa9";
    vues.bind(0, 300);
    vues.bindUtf8(1, octets);
    vues.execBound();
    QCOMPARE(db.scalar("SELECT typeof(v) || v FROM t WHERE n = 300").toString(), QString::fromUtf8("textcafé"));

    // Read back by a prepared statement: the same texts, the empty one empty
    // (not Null), a Null column Null.
    insert.exec({++n, QVariant()});
    Statement lecture(db, "SELECT v FROM t WHERE n = ?");
    for (int i = 1; i <= texts.size(); ++i) {
        lecture.select({i});
        QVERIFY(lecture.next());
        QCOMPARE(lecture.text(0), texts[i - 1]);
        QVERIFY(!lecture.text(0).isNull());
        QCOMPARE(lecture.value(0), QVariant(texts[i - 1]));
    }
    lecture.select({n});
    QVERIFY(lecture.next());
    QVERIFY(lecture.isNull(0));
    QVERIFY(lecture.text(0).isNull());
}

// Rows copied column by column from a reading statement of one database
// into a writing statement of another: each value keeps its type and bytes,
// a value bound once stays for the next rows, a cleared one is Null.
void TestDatabase::columnsCopyBetweenDatabasesAsStored()
{
    QTemporaryDir dir;
    Database from;
    from.open(dir.filePath("a.db"), true);
    from.exec("CREATE TABLE s (n INTEGER, v)");
    const QVariantList values = {QVariant(), 42, 2.5, QStringLiteral("Zoé Ñ"), QString(""), QByteArray("\x01\x00b", 3)};
    for (int i = 0; i < values.size(); ++i)
        from.exec("INSERT INTO s VALUES (?, ?)", {i, values[i]});
    from.exec("UPDATE s SET v = CAST(v AS BLOB) WHERE n = 5");
    from.exec("INSERT INTO s VALUES (6, 'effacé')");
    Database to;
    to.open(dir.filePath("b.db"), true);
    to.exec("CREATE TABLE t (n INTEGER, v, k TEXT)");

    Statement read(from, "SELECT n, v FROM s ORDER BY n");
    read.select({});
    Statement write(to, "INSERT INTO t VALUES (?, ?, ?)");
    write.bind(2, QStringLiteral("gardé"));
    // How the engine holds each value read.
    const QList<Statement::Kind> kinds = {Statement::Kind::Null, Statement::Kind::Integer, Statement::Kind::Real,
                                          Statement::Kind::Text, Statement::Kind::Text,    Statement::Kind::Blob,
                                          Statement::Kind::Text};
    int rows = 0;
    while (read.next()) {
        QCOMPARE(read.kind(1), kinds.value(rows));
        write.bindColumn(0, read, 0);
        write.bindColumn(1, read, 1);
        if (++rows == values.size() + 1)
            write.clearBindings();
        write.execBound();
    }
    QCOMPARE(rows, int(values.size()) + 1);
    for (int i = 0; i < values.size(); ++i) {
        const auto same = [&](const QString &expr) {
            return to.scalar("SELECT " + expr + " FROM t WHERE n = ?", {i}) ==
                   from.scalar("SELECT " + expr + " FROM s WHERE n = ?", {i});
        };
        QVERIFY2(same("typeof(v)") && same("quote(v)"), qPrintable(QString::number(i)));
        QCOMPARE(to.scalar("SELECT k FROM t WHERE n = ?", {i}).toString(), QStringLiteral("gardé"));
    }
    // The last row was cleared before its run.
    QCOMPARE(to.scalar("SELECT count(*) FROM t WHERE n IS NULL AND v IS NULL AND k IS NULL").toInt(), 1);
}

// The tests' port learns from the connections when a write is open: only
// the outermost level counts, however it ends.
void TestDatabase::writeObserverSeesTheOutermostLevel()
{
    test::ScriptedInteraction ui; // listens from its creation on
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    Database db;
    db.open(path, true);
    db.exec("CREATE TABLE t (v INTEGER)");
    QVERIFY(test::ScriptedInteraction::openWrites().isEmpty());
    {
        Transaction outer(db);
        QCOMPARE(test::ScriptedInteraction::openWrites(), QStringList{path});
        {
            Transaction inner(db);
            inner.commit();
        }
        QCOMPARE(test::ScriptedInteraction::openWrites(), QStringList{path});
        outer.commit();
    }
    QVERIFY(test::ScriptedInteraction::openWrites().isEmpty());
    {
        Transaction undone(db);
    }
    QVERIFY(test::ScriptedInteraction::openWrites().isEmpty());
    db.begin();
    QCOMPARE(test::ScriptedInteraction::openWrites().size(), 1);
    db.close(); // rolled back with the connection
    QVERIFY(test::ScriptedInteraction::openWrites().isEmpty());
}

// A question met inside a write stops the run (rolled back), is asked with
// the file free, and the run starts again with its answer.
void TestDatabase::questionsAreAskedBetweenRuns()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER)");
    test::ScriptedInteraction ui;
    ui.answer(Answer::No);
    ui.answer(Answer::Yes);
    int runs = 0;
    const int written = withReplayedQuestions(ui, [&](QuestionReplay &questions) {
        ++runs;
        Transaction t(db);
        int n = 0;
        for (int v = 1; v <= 3; ++v) {
            const bool keep = v == 1 || questions.ask({.text = QString("Garder %1 ?").arg(v),
                                                       .buttons = Buttons::YesNo}) == Answer::Yes;
            if (keep)
                n += db.exec("INSERT INTO t VALUES (?)", {v});
        }
        t.commit();
        return n;
    });
    QCOMPARE(runs, 3);
    QCOMPARE(written, 2);
    QCOMPARE(ui.messageTexts(), (QStringList{"Garder 2 ?", "Garder 3 ?"}));
    QCOMPARE(db.scalar("SELECT group_concat(v) FROM t ORDER BY v").toString(), QString("1,3"));
}

void TestDatabase::handedInSchemaIsChecked()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    {
        Database db;
        db.open(path, true);
        db.exec("CREATE TABLE t (v INTEGER)");
        refuserSchemaEtranger(db, "a.db", "test"); // tables and indexes only: accepted
        db.exec("CREATE TRIGGER efface AFTER INSERT ON t BEGIN DELETE FROM t; END");
    }
    Database db;
    db.openReadOnly(path);
    // What a schema handed in calls is limited on every connection.
    QCOMPARE(db.scalar("PRAGMA trusted_schema").toInt(), 0);
    try {
        refuserSchemaEtranger(db, "a.db", "test");
        QFAIL("a trigger of the file was accepted");
    } catch (const Error &e) {
        QCOMPARE(e.description(),
                 QString("Le fichier a.db est refusé : il contient le déclencheur « efface » (table t), que ce "
                         "programme ne crée pas."));
    }
    // The program's own objects are named by the caller.
    refuserSchemaEtranger(db, "a.db", "test", {"EFFACE"});
}

// Another workstation holds the file while a statement runs: the
// connection waits, in steps that go through its waiter, and tells it once
// the wait has lasted a moment, then once it ends; a short wait says
// nothing. Held past ten seconds, the statement fails as a busy file.
void TestDatabase::waitForAHeldFileIsToldOnlyWhenItLasts_data()
{
    QTest::addColumn<QString>("statement"); // "write", "transaction", "prepared" or "read"
    QTest::addColumn<bool>("whole");        // the file locked whole, else a write under way
    QTest::addColumn<int>("releasedAfter"); // ms of the wait, -1 never
    QTest::addColumn<bool>("told");
    QTest::newRow("write, short wait") << "write" << false << 100 << false;
    QTest::newRow("write, a wait that lasts") << "write" << false << 2000 << true;
    QTest::newRow("write, held past the wait") << "write" << false << -1 << true;
    QTest::newRow("transaction, short wait") << "transaction" << false << 20 << false;
    QTest::newRow("transaction, a wait that lasts") << "transaction" << false << 4000 << true;
    QTest::newRow("transaction, held past the wait") << "transaction" << false << -1 << true;
    QTest::newRow("prepared statement, a wait that lasts") << "prepared" << false << 1000 << true;
    QTest::newRow("prepared statement, held past the wait") << "prepared" << false << -1 << true;
    QTest::newRow("read of a file locked whole, short wait") << "read" << true << 200 << false;
    QTest::newRow("read of a file locked whole, a wait that lasts") << "read" << true << 9000 << true;
    QTest::newRow("read of a file locked whole, held past the wait") << "read" << true << -1 << true;
}

void TestDatabase::waitForAHeldFileIsToldOnlyWhenItLasts()
{
    QFETCH(QString, statement);
    QFETCH(bool, whole);
    QFETCH(int, releasedAfter);
    QFETCH(bool, told);
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER)");
    db.exec("INSERT INTO t VALUES (1)");
    AttenteMenee attente;
    db.setBusyWaiter(&attente);
    auto autre =
        std::make_unique<test::HeldFile>(db.path(), whole ? test::HeldFile::Hold::File : test::HeldFile::Hold::Write);
    QVERIFY(autre->held());
    attente.liberationMs = releasedAfter;
    attente.liberer = [&autre] { QVERIFY(autre->release()); };
    std::optional<Error> echec;
    try {
        if (statement == "write") {
            db.exec("INSERT INTO t VALUES (2)");
        } else if (statement == "transaction") {
            Transaction tr(db);
            db.exec("INSERT INTO t VALUES (2)");
            tr.commit();
        } else if (statement == "prepared") {
            Statement insertion(db, "INSERT INTO t VALUES (?)");
            insertion.exec({2});
        } else {
            QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), 1);
        }
    } catch (const Error &e) {
        echec = e;
    }
    autre.reset();
    QCOMPARE(attente.avis, told ? 1 : 0);
    QCOMPARE(attente.fins, told ? 1 : 0);
    if (told) {
        // Its end told once no step follows: the statement ran or gave up.
        QCOMPARE(attente.finApresMs, attente.attendu);
        QVERIFY2(attente.avisApresMs >= 250 && attente.avisApresMs <= 500,
                 qPrintable(QString::number(attente.avisApresMs)));
    }
    if (releasedAfter >= 0) {
        QVERIFY2(!echec, echec ? qPrintable(echec->description()) : "");
        QVERIFY(attente.attendu >= releasedAfter);
        QVERIFY(attente.attendu <= releasedAfter + 100);
        QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), statement == "read" ? 1 : 2);
    } else {
        QVERIFY(echec);
        QCOMPARE(echec->number(), kDatabaseBusyNumber);
        // Ten seconds of the wait, then given up.
        QCOMPARE(attente.attendu, 10000);
        QCOMPARE(db.scalar("SELECT count(*) FROM t").toInt(), 1);
        QCOMPARE(db.transactionDepth(), 0);
    }
}

// The wait set on the connection stays through a close and a reopen, and
// a "PRAGMA busy_timeout" cannot take the connection's own wait away once
// it is set again; 0 refuses at once, without a step.
void TestDatabase::waitSettingsOutliveTheConnection()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("a.db"), true);
    db.exec("CREATE TABLE t (v INTEGER)");
    AttenteMenee attente;
    db.setBusyWaiter(&attente);
    db.setBusyTimeout(1500);
    db.close();
    db.open(dir.filePath("a.db"));
    test::HeldFile autre(db.path(), test::HeldFile::Hold::Write);
    QVERIFY(autre.held());
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO t VALUES (1)"));
    QCOMPARE(attente.attendu, 1500);
    QCOMPARE(attente.avis, 1);
    db.exec("PRAGMA busy_timeout = 0");
    db.setBusyTimeout(700);
    attente = AttenteMenee();
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO t VALUES (1)"));
    QCOMPARE(attente.attendu, 700);
    db.setBusyTimeout(0);
    attente = AttenteMenee();
    QVERIFY_THROWS_EXCEPTION(Error, db.exec("INSERT INTO t VALUES (1)"));
    QCOMPARE(attente.attendu, 0);
    QCOMPARE(attente.avis, 0);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
