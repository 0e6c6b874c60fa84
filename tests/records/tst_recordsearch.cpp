// The search of the records a performance equals or beats, over a small set
// of reference records.

#include "reference/RefFixture.h"

#include "records/RecordSearch.h"

#include <QTest>

using namespace qp;
using namespace qp::records;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// Stores the performance twice, as text in performance and as a number in performancen;
// recordFields reads both back. The columns are named in the statement, so the value list must
// keep the same order.
void record(Database &db, const QString &code, const QString &categorie, const QString &sexe, const QString &niveau,
            const QString &rattachement, const QString &chrono, qint32 perf, const QString &nom = "Nom")
{
    db.exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance,"
            " performancen, nom, prenom) VALUES (?,?,?,?,?,?,?,?,?,?)",
            {code, categorie, sexe, niveau, rattachement, chrono, QString::number(perf), perf, nom, "Prénom"});
}

// The search cases use sex M, league IDF and department 075, and a lower value is better. The
// woman's 9000 would show up as M:SE:9000 in the search at 3000 if sex were ignored, and the V1
// record of 3500 would appear there if veterans were not kept apart.
void insererRecords(Database &db)
{
    record(db, "261", "JU", "M", "D", "075", "E", 3000);
    record(db, "261", "SE", "M", "D", "075", "E", 2950);
    record(db, "261", "SE", "M", "D", "092", "E", 1000); // another department
    record(db, "261", "ES", "M", "R", "IDF", "E", 2900);
    record(db, "261", "SE", "M", "R", "BRE", "E", 1000); // another league
    record(db, "261", "SE", "M", "N", "", "E", 2850);
    record(db, "261", "SE", "M", "N", "", "E", 2800);  // the better of two: the one found
    record(db, "261", "SE", "M", "N", "X", "E", 1000); // national with an attachment: never found
    record(db, "261", "SE", "M", "E", "", "E", 2700);
    record(db, "261", "SE", "M", "M", "", "E", 2600);
    record(db, "261", "SE", "F", "M", "", "E", 9000); // the other sex
    record(db, "261", "V1", "M", "N", "", "E", 3500); // veterans: only in a VE search
    record(db, "2'6", "SE", "M", "N", "", "E", 500, "O'Neil");
}

// Turns each record into level:category:value, such as D:JU:3000, so that one list comparison
// checks content, order and number of records together.
QStringList found(const QList<records::InfoRecordBattu> &list)
{
    QStringList out;
    for (const auto &r : list)
        out << QString("%1:%2:%3").arg(r.niveau, r.categorie).arg(r.performanceN);
    return out;
}
} // namespace

// Qt Test runs initTestCase first, then the other slots in the order declared here. They only read
// the two databases, so they do not depend on each other.
class TestRecordSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void recordFields();
    void listRefilledAtEachCall();
    void timingKinds_data();
    void timingKinds();
    void manualScalingOverflow();

private:
    // Building a database takes a while: two, filled once.
    std::unique_ptr<Fixture> m_records;
    // Kept apart from m_records because both use event 261. In one database, the national
    // electronic 2900 stored here would add N:SE:2900 to the "regional" search case.
    std::unique_ptr<Fixture> m_timing;
};

void TestRecordSearch::initTestCase()
{
    m_records = std::make_unique<Fixture>();
    insererRecords(m_records->db);
    // An electronic record and a manual one (tenths) in events of each length.
    m_timing = std::make_unique<Fixture>();
    // The two values describe the same time, 290 tenths being 2900 hundredths, so a result shows
    // which record was picked and whether scaling took place.
    for (const char *code : {"261", "100", "300", "350", "351"}) {
        record(m_timing->db, code, "SE", "M", "N", "", "E", 2900);
        record(m_timing->db, code, "SE", "M", "N", "", "M", 290);
    }
}

void TestRecordSearch::search_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<qint32>("perf");
    QTest::addColumn<QString>("vx");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("list");
    // Equalling a record counts as beating it: 3000 finds the record of 3000, while 3001 in the
    // next row finds nothing.
    QTest::newRow("equal to the departmental record") << "261"
                                                      << "JU" << 3000 << "" << true << QStringList{"D:JU:3000"};
    QTest::newRow("beats nothing") << "261"
                                   << "JU" << 3001 << "" << false << QStringList{};
    // The search covers the athlete's category and the official ones after it, and gives one
    // record for each category within a level.
    QTest::newRow("junior: later categories too")
        << "261"
        << "JU" << 2950 << "" << true << QStringList{"D:JU:3000", "D:SE:2950"};
    QTest::newRow("regional") << "261"
                              << "JU" << 2900 << "" << true << QStringList{"D:JU:3000", "D:SE:2950", "R:ES:2900"};
    // Both national records are beaten at 2800, and only the better one is listed.
    QTest::newRow("national: the better of two")
        << "261"
        << "JU" << 2800 << "" << true << QStringList{"D:JU:3000", "D:SE:2950", "R:ES:2900", "N:SE:2800"};
    // At 2850 the record of 2800 still stands, so the other one is listed: the choice is the best
    // among the records beaten, not the best at that level.
    QTest::newRow("national: the one it beats")
        << "261"
        << "JU" << 2850 << "" << true << QStringList{"D:JU:3000", "D:SE:2950", "R:ES:2900", "N:SE:2850"};
    QTest::newRow("every level, in order")
        << "261"
        << "JU" << 2600 << "" << true
        << QStringList{"D:JU:3000", "D:SE:2950", "R:ES:2900", "N:SE:2800", "E:SE:2700", "M:SE:2600"};
    // JU and ES come before SE, so the junior departmental record and the ES regional one
    // disappear. The only regional SE record belongs to another league, which leaves no R entry at
    // all.
    QTest::newRow("senior: earlier categories left out")
        << "261"
        << "SE" << 2600 << "" << true << QStringList{"D:SE:2950", "N:SE:2800", "E:SE:2700", "M:SE:2600"};
    QTest::newRow("empty category: every official one")
        << "261"
        << "" << 2900 << "" << true << QStringList{"D:JU:3000", "D:SE:2950", "R:ES:2900"};
    // A value of 100 would beat every record for this event, so the empty result comes from the
    // unknown category alone.
    QTest::newRow("not an official category") << "261"
                                              << "ZZ" << 100 << "" << false << QStringList{};
    // 3400 is slower than each plain men's record but beats the V1 record of 3500, which must not
    // leak into a search from CA.
    QTest::newRow("veterans never in the plain list") << "261"
                                                      << "CA" << 3400 << "" << false << QStringList{};
    // The V1 record is reached only when the category is VE and categorieVx names the age group.
    QTest::newRow("veteran search") << "261"
                                    << "VE" << 3400 << "V1" << true << QStringList{"N:V1:3500"};
    // An athlete's category stored in lower case finds the same records.
    QTest::newRow("lower-case category") << "261"
                                         << "ju" << 2950 << "" << true << QStringList{"D:JU:3000", "D:SE:2950"};
    QTest::newRow("lower-case veteran search") << "261"
                                               << "ve" << 3400 << "V1" << true << QStringList{"N:V1:3500"};
    QTest::newRow("call code with a quote") << "2'6"
                                            << "SE" << 500 << "" << true << QStringList{"N:SE:500"};
    // The code must be compared as a plain value. Pasted into the statement, its OR part would be
    // true for each row and 500 would beat nearly all of them.
    QTest::newRow("call code as SQL text") << "2' OR ''='"
                                           << "SE" << 500 << "" << false << QStringList{};
}

void TestRecordSearch::search()
{
    QFETCH(QString, code);
    QFETCH(QString, categorie);
    QFETCH(qint32, perf);
    QFETCH(QString, vx);
    Fixture &f = *m_records;
    const records::RecordCherche cherche{.codeAppel = code,
                                         .categorie = categorie,
                                         .sexe = "M",
                                         .performance = perf,
                                         .noLigue = "IDF",
                                         .noDept = "075",
                                         .categorieVx = vx};
    const auto r = records::RechercherRecordBattu(f.db, cherche);
    QTEST(r.trouve, "result");
    QTEST(found(r.records), "list");
    // The search of a whole race, in memory, finds the same, the level
    // letters and the attachment in any case as the file compares them.
    records::RechercheRecords course(f.db);
    // One RechercheRecords object serves both this search and the lower-case one below, so it must
    // not keep results or filters from one call to the next.
    const auto m = course.rechercher(cherche);
    QTEST(m.trouve, "result");
    QTEST(found(m.records), "list");
    // Only the sex and the league change case, since the department is all digits. The expected
    // list stays that of the row.
    records::RecordCherche minuscules = cherche;
    minuscules.sexe = "m";
    minuscules.noLigue = "idf";
    QTEST(found(course.rechercher(minuscules).records), "list");
    QTEST(found(records::RechercherRecordBattu(f.db, minuscules).records), "list");
}

void TestRecordSearch::recordFields()
{
    Fixture &f = *m_records;
    // No league or department is given, which is enough here because the only record for this
    // event is national.
    const auto r =
        records::RechercherRecordBattu(f.db, {.codeAppel = "2'6", .categorie = "SE", .sexe = "M", .performance = 400});
    QVERIFY(r.trouve);
    const QList<records::InfoRecordBattu> &list = r.records;
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].performance, QString("500"));
    QCOMPARE(list[0].performanceN, 500);
    QCOMPARE(list[0].categorie, QString("SE"));
    QCOMPARE(list[0].nom, QString("O'Neil"));
    QCOMPARE(list[0].prenom, QString("Prénom"));
    QCOMPARE(list[0].niveau, QString("N"));
}

void TestRecordSearch::listRefilledAtEachCall()
{
    Fixture &f = *m_records;
    records::RecordCherche cherche{
        .codeAppel = "261", .categorie = "JU", .sexe = "M", .performance = 2600, .noLigue = "IDF", .noDept = "075"};
    const auto first = records::RechercherRecordBattu(f.db, cherche);
    QVERIFY(first.trouve);
    // Two departmental records, for JU and SE, and one at each of the four other levels make six.
    QCOMPARE(first.records.size(), 6);
    // 5000 is slower than every men's record for this event, so the second search must come back
    // empty.
    cherche.performance = 5000;
    const auto second = records::RechercherRecordBattu(f.db, cherche);
    QVERIFY(!second.trouve);
    QCOMPARE(found(second.records), QStringList{}); // not the records of the previous call
}

void TestRecordSearch::timingKinds_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("chrono");
    QTest::addColumn<qint32>("perf");
    QTest::addColumn<QStringList>("list");
    // Without a timing kind the values are compared as stored: 2900 equals the electronic record
    // and does not reach 290.
    QTest::newRow("no timing kind: plain values") << "261"
                                                  << "" << 2900 << QStringList{"N:SE:2900"};
    // The manual 290 counts as 2900, so both records are equalled and one is listed, with its
    // stored value and not the scaled one.
    QTest::newRow("electronic: manual record times 10") << "261"
                                                        << "E" << 2900 << QStringList{"N:SE:290"};
    QTest::newRow("electronic beats neither") << "261"
                                              << "E" << 2901 << QStringList{};
    // 291 misses the manual record, and as 2910 it also misses the electronic 2900.
    QTest::newRow("manual: electronic record against 10p") << "261"
                                                           << "M" << 291 << QStringList{};
    QTest::newRow("manual: both") << "261"
                                  << "M" << 290 << QStringList{"N:SE:290"};
    // 289 is under 290, and 2890 is under 2900. A single entry comes back for the level, and it is
    // the manual record.
    QTest::newRow("manual: only the electronic one at 10p") << "261"
                                                            << "M" << 289 << QStringList{"N:SE:290"};
    // In a short event only records of the same timing kind count. The manual 290 would also be
    // equalled as stored, so getting 2900 shows that it was left out.
    QTest::newRow("short event, electronic only") << "100"
                                                  << "E" << 290 << QStringList{"N:SE:2900"};
    QTest::newRow("short event 300, manual only") << "300"
                                                  << "M" << 290 << QStringList{"N:SE:290"};
    QTest::newRow("short event 350, electronic") << "350"
                                                 << "E" << 2900 << QStringList{"N:SE:2900"};
    // The same search gives 2900 for 350 and 290 for 351, which fixes the limit between them.
    // Event 261 is scaled as well, although 300 is not, so the rule is not a plain upper bound on
    // the code.
    QTest::newRow("351 is long") << "351"
                                 << "E" << 2900 << QStringList{"N:SE:290"};
}

void TestRecordSearch::timingKinds()
{
    QFETCH(QString, code);
    QFETCH(QString, chrono);
    QFETCH(qint32, perf);
    Fixture &f = *m_timing;
    const auto r = records::RechercherRecordBattu(
        f.db, {.codeAppel = code, .categorie = "SE", .sexe = "M", .performance = perf, .chrono = chrono});
    QTEST(found(r.records), "list");
}

void TestRecordSearch::manualScalingOverflow()
{
    Fixture &f = *m_timing;
    try {
        // Against an electronic record a manual time is multiplied by 10, and 3,000,000,000
        // exceeds the qint32 maximum of 2,147,483,647. The search must throw, since a wrapped
        // value would be negative and seem to beat every record.
        records::RechercherRecordBattu(
            f.db, {.codeAppel = "261", .categorie = "SE", .sexe = "M", .performance = 300000000, .chrono = "M"});
        // Reached only if the search returns normally; QFAIL records the failure and leaves the
        // slot.
        QFAIL("no overflow");
    } catch (const Error &e) {
        QCOMPARE(e.number(), rt::kOverflow);
    }
}

QTEST_MAIN(TestRecordSearch)
#include "tst_recordsearch.moc"
