// The records queries against a database built from the schema catalogue.

#include "database/NewDatabase.h"
#include "records/NiveauPerformance.h"
#include "records/RecordQueries.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::records;

// The tests share one database, which Qt Test has initTestCase build once before it runs the
// others, so a row added there is visible to all the tests below.
class TestRecordsSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void officialCategoriesOfTheDeliveredTable();
    void eventsAndRecords();
    void levelsOfTheGrid();

private:
    // Declared before m_db, so it is destroyed after it: the directory outlives the Database
    // object that has a file open in it.
    QTemporaryDir m_dir;
    Database m_db;
};

void TestRecordsSchema::initTestCase()
{
    createDatabase(m_dir.filePath("Vindar.db"));
    m_db.open(m_dir.filePath("Vindar.db"));
    m_db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, codefamille, ordretri, formatperf, ordreedit, modifiable,"
              " typerecord) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {"261", "10 km route", "Fo", "C", "xxhxx'xx''", 2, 0, "Rd"});
    // Inserted second but with the lower ordreedit, so insertion order alone cannot put it first.
    // The apostrophes in the code and the name would end an SQL literal if the values were spliced
    // into the text.
    m_db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, codefamille, ordretri, formatperf, ordreedit, modifiable,"
              " typerecord) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {"2'6", "Course d'Arles", "Fo", "C", "xxhxx'xx''", 1, -1, "Mp"});
    m_db.exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance,"
              " performancen) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {"2'6", "SE", "M", "R", "P'A", "E", "29'00''", 2900});
    // The row's category field packs several codes into one text, so ES and SE both reach it. The
    // three levels are rising limits: 2900, 3000, 3100.
    QStringList cols = {"codeappel", "sexe", "categaut", "chrono", "IA", "IB", "N1"};
    m_db.exec("INSERT INTO tNiveau2010 (" + cols.join(',') + ") VALUES (?, ?, ?, ?, ?, ?, ?)",
              {"261", "M", "CAJUESSEV1", "E", 2900, 3000, 3100});
}

void TestRecordsSchema::officialCategoriesOfTheDeliveredTable()
{
    QStringList all = records::ListeCategOfficielle(m_db, "");
    QVERIFY(!all.isEmpty());
    // removeDuplicates returns how many entries it took out, so 0 proves that there were none.
    QCOMPARE(all.removeDuplicates(), 0); // one row per sex, each category once
    QVERIFY(!all.contains("VE"));
    QVERIFY(!all.contains("V1"));
    QVERIFY(!all.contains("M35"));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    // ES also brings SE, but SE does not bring ES.
    QCOMPARE(records::GetListeCategOfficielle(m_db, "ES").values, (QVariantList{"ES", "SE"}));
    QCOMPARE(records::GetListeCategOfficielle(m_db, "SE").values, QVariantList{"SE"});
    QCOMPARE(records::GetListeCategOfficielle(m_db, "ZZ").values, QVariantList{""});
}

void TestRecordsSchema::eventsAndRecords()
{
    QCOMPARE(records::GetTypeRecordEpreuve(m_db, "2'6"), QString("Mp"));
    const auto first = records::FiltrerEpreuveFamille(m_db, 2, false);
    // Ends the test when no event is found, before first is dereferenced.
    QVERIFY(first);
    QCOMPARE(first->codeAppel, QString("2'6"));
    QCOMPARE(first->nomEpreuve, QString("Course d'Arles"));
    QCOMPARE(records::FiltrerEpreuveFamille(m_db, 2, true)->codeAppel, QString("261"));

    const SqlStatement s = records::GetRequeteRecordEpreuve({"2'6", "SE", "M", "R", "P'A", ""});
    QSqlQuery q = m_db.query(s.sql, s.params);
    // A QSqlQuery stands before its first row, so next() must succeed before a value can be read.
    QVERIFY(q.next());
    QCOMPARE(q.value("performancen").toInt(), 2900);
}

void TestRecordsSchema::levelsOfTheGrid()
{
    // 2950 is over the IA limit of 2900 but within the IB limit of 3000, hence IB.
    QCOMPARE(records::GetNiveauResultat(m_db, {"261", "ES", "M", QDate(2024, 3, 1)}, 2950, "C"), QVariant("IB"));
    QCOMPARE(records::GetNiveau(m_db, {"261", "SE", "M", QDate(2024, 3, 1)}, "N1").toInt(), 3100);
    // Before 2010: the old grid is not in a current database.
    QVERIFY(records::GetNiveauResultat(m_db, {"261", "ES", "M", QDate(2009, 3, 1)}, 2950, "C").isNull());
}

QTEST_GUILESS_MAIN(TestRecordsSchema)
#include "tst_recordsschema.moc"
