#include "platform/Database.h"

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

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
