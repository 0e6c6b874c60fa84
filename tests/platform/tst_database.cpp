#include "platform/HandedInDatabase.h"

#include <QTemporaryDir>
#include <QTest>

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
    void handedInSchemaIsChecked();
};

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

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
