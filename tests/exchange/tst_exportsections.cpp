// The vocabulary of the performance export file.

#include "exchange/ExportSections.h"

#include <QTest>

using namespace qp;
using namespace qp::exchange;

// Pins the section codes, section names and field tags that the performance export uses. One test
// checks the whole dictionary in order; the other two are table-driven, each _data slot filling
// the rows that its test slot of the same name runs through one at a time. An unknown code or
// field is expected to give an empty string.
class TestExportSections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sections();
    void sectionName_data();
    void sectionName();
    void tag_data();
    void tag();
};

void TestExportSections::sections()
{
    const OrderedMap<qint32> d = exchange::GetDictionnaireSectionsExport();
    QCOMPARE(d.keys(), (QStringList{"VER", "CC", "EG", "ESC", "ECS", "EE", "ST", "EQG", "PA", "EEG", "RST", "ENGER",
                                    "POD", "PRF", "REC", "RST-EEG", "JURY"}));
    // Codes count from 1 without gaps, in dictionary order: PA at index 8 must hold 9.
    for (qsizetype i = 0; i < d.size(); ++i)
        QCOMPARE(d.at(i).second, qint32(i + 1));
}

void TestExportSections::sectionName_data()
{
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 1 << "VER";
    QTest::newRow("athletes") << 9 << "PA";
    QTest::newRow("results of the Ekiden events") << 16 << "RST-EEG";
    QTest::newRow("last") << 17 << "JURY";
    // One past JURY, the last code, so no name comes back.
    QTest::newRow("release code") << 18 << "";
    QTest::newRow("empty section") << 0 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestExportSections::sectionName()
{
    QFETCH(qint32, code);
    // QTEST takes the expected value from the "name" column itself, so only the code is fetched.
    QTEST(exchange::GetCodeSectionExport(code), "name");
}

void TestExportSections::tag_data()
{
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("tag");
    QTest::newRow("competition title") << 2 << "nomcompetition"
                                       << "CCTITRE";
    QTest::newRow("competition date") << 2 << "debutcompetition"
                                      << "CCDATE";
    QTest::newRow("race in EE") << 6 << "nocourse"
                                << "EEREF";
    // ST gives the EE tag for this field, so a tag's prefix can't be derived from its section's
    // name.
    QTest::newRow("race in ST") << 7 << "nocourse"
                                << "EEREF";
    QTest::newRow("club name") << 9 << "nomclub"
                               << "PACLUBNOM";
    QTest::newRow("numeric place") << 11 << "placen"
                                   << "RSTPLACE";
    QTest::newRow("place text") << 11 << "place"
                                << "RSTPLACEC";
    // The same field has a tag in sections 6 and 7: the lookup depends on both code and field.
    QTest::newRow("field of another section") << 9 << "nocourse"
                                              << "";
    QTest::newRow("case counts") << 2 << "NomCompetition"
                                 << "";
    // Code 13 is POD, a valid section that still yields no tag here.
    QTest::newRow("section without tags") << 13 << "nom"
                                          << "";
}

void TestExportSections::tag()
{
    QFETCH(qint32, code);
    QFETCH(QString, field);
    QTEST(exchange::GetBaliseExport(code, field), "tag");
}

QTEST_MAIN(TestExportSections)
#include "tst_exportsections.moc"
