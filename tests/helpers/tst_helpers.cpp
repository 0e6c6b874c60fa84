/*
 * Checks the small helpers that the windows rely on: the workstation's name and the print database
 * named after it, sorting, field lookup, centring, team lookup, hexadecimal lines and the
 * type-ahead of combo boxes. The tests share no state: those that need a settings file or a
 * database create it in their own temporary directory. The system's name is supplied by a function
 * passed to NomPoste, which makes the results independent of the machine and lets the reads be
 * counted.
 */
#include "core/HelpersGrille.h"
#include "core/HelpersPoste.h"
#include "core/HelpersTexte.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/TextFile.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;

class TestHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void workstationNameIsReadOnce();
    void workstationNameFromTheSetting();
    void printDatabaseName_data();
    void printDatabaseName();
    void numericSortField_data();
    void numericSortField();
    void sortTable_data();
    void sortTable();
    void fieldExists();
    void centreWindow_data();
    void centreWindow();
    void pageControlKey();
    void teamLeagueAndDepartment();
    void firstCharactersOfAnItem_data();
    void firstCharactersOfAnItem();
    void hexLines_data();
    void hexLines();
    void comboTypeAhead_data();
    void comboTypeAhead();
    void typeAheadKeys_data();
    void typeAheadKeys();
};

void TestHelpers::workstationNameIsReadOnce()
{
    int reads = 0;
    // The null pointer means that there are no settings to consult, so the name comes from the
    // function alone.
    NomPoste poste(nullptr, [&] {
        ++reads;
        return QString("poste1");
    });
    QCOMPARE(poste.GetNomPoste(), QString("POSTE1"));
    QCOMPARE(poste.GetNomPoste(), QString("POSTE1"));
    QCOMPARE(reads, 1);
    // The print database's name reads the system each time.
    poste.GetNomBaseTemp(2);
    poste.GetNomBaseTemp(2);
    QCOMPARE(reads, 3);

    // An empty name is read again at the next call.
    int emptyReads = 0;
    NomPoste vide(nullptr, [&] {
        ++emptyReads;
        return QString();
    });
    // An empty name is not kept, so a reading that gave nothing does not fix the name for the
    // object's lifetime.
    QCOMPARE(vide.GetNomPoste(), QString());
    vide.GetNomPoste();
    QCOMPARE(emptyReads, 2);

    // As the system gives it: cut at a NUL, at most 255 characters.
    NomPoste nul(nullptr, [] { return QString("ab") + QChar(0) + "cd"; });
    QCOMPARE(nul.GetNomPoste(), QString("AB"));
    NomPoste longName(nullptr, [] { return QString(300, QChar('x')); });
    QCOMPARE(longName.GetNomPoste().size(), 255);
    // The machine's own name when nothing is injected.
    QVERIFY(!NomPoste().GetNomPoste().isEmpty());
}

// The setting takes precedence over the system's name and is upper-cased in the same way. Each
// step makes a new NomPoste, because an object that has read its name keeps it and would not show
// the changed setting.
void TestHelpers::workstationNameFromTheSetting()
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("s.ini"));
    NomPoste machine(&settings, [] { return QString("machine"); });
    QCOMPARE(machine.GetNomPoste(), QString("MACHINE"));

    QVERIFY(settings.writeRaw(NomPoste::kSetting, "Poste2"));
    NomPoste second(&settings, [] { return QString("machine"); });
    QCOMPARE(second.GetNomPoste(), QString("POSTE2"));
    QCOMPARE(second.GetNomBaseTemp(2), QString("POSTE2Impr.db"));

    // A setting made of blanks alone counts as absent, and the system's name is used again.
    QVERIFY(settings.writeRaw(NomPoste::kSetting, "  "));
    NomPoste blank(&settings, [] { return QString("machine"); });
    QCOMPARE(blank.GetNomPoste(), QString("MACHINE"));
}

// Kind 2 adds the ending of the print database to the name, while kind 1 returns the bare name.
// When there is no name, basetemp takes its place, so the file name still has a stem.
void TestHelpers::printDatabaseName_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << "POSTE1" << 2 << "POSTE1Impr.db";
    QTest::newRow("no name") << "" << 2 << "basetempImpr.db";
    QTest::newRow("other kind") << "POSTE1" << 1 << "POSTE1";
    // The two dots and the slash become three underscores and the inner slash a fourth, so the
    // name stays a single file name and cannot point to another directory.
    QTest::newRow("separators never lead out") << "../x/y" << 2 << "___X_YImpr.db";
}

void TestHelpers::printDatabaseName()
{
    QFETCH(QString, machine);
    QFETCH(int, kind);
    NomPoste poste(nullptr, [machine] { return machine; });
    QTEST(poste.GetNomBaseTemp(qint16(kind)), "expected");
}

// Columns holding performances as text are sorted through a twin whose name ends in n, and both
// libtour and cumul through notour. A name that is not recognised is returned as it is, and the
// comparison respects case, so Performance stays unchanged.
void TestHelpers::numericSortField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sortField");
    QTest::newRow("perfengagement") << "perfengagement"
                                    << "perfengagementn";
    QTest::newRow("performance") << "performance"
                                 << "performancen";
    QTest::newRow("performancecumul") << "performancecumul"
                                      << "performancecumuln";
    QTest::newRow("performanceind") << "performanceind"
                                    << "performanceindn";
    QTest::newRow("perfmin") << "perfmin"
                             << "perfminn";
    QTest::newRow("libtour") << "libtour"
                             << "notour";
    QTest::newRow("cumul") << "cumul"
                           << "notour";
    QTest::newRow("exact comparison") << "Performance"
                                      << "Performance";
    QTest::newRow("other") << "nom"
                           << "nom";
}

void TestHelpers::numericSortField()
{
    QFETCH(QString, field);
    QTEST(GetChampTriNumerique(field), "sortField");
}

void TestHelpers::sortTable_data()
{
    QTest::addColumn<QList<qint32>>("keys");
    QTest::addColumn<QList<qint32>>("values");
    QTest::addColumn<QList<qint32>>("sortedKeys");
    QTest::addColumn<QList<qint32>>("sortedValues");
    QTest::newRow("three") << QList<qint32>{3, 1, 2} << QList<qint32>{30, 10, 20} << QList<qint32>{1, 2, 3}
                           << QList<qint32>{10, 20, 30};
    // The sort must be stable: the two entries with key 2 keep 21 before 22.
    QTest::newRow("equal keys keep their order")
        << QList<qint32>{2, 1, 2} << QList<qint32>{21, 10, 22} << QList<qint32>{1, 2, 2} << QList<qint32>{10, 21, 22};
    QTest::newRow("empty") << QList<qint32>{} << QList<qint32>{} << QList<qint32>{} << QList<qint32>{};
    // Keys of 0 or below are kept, sorted like the others.
    QTest::newRow("zero key") << QList<qint32>{2, 0, 1} << QList<qint32>{20, 0, 10} << QList<qint32>{0, 1, 2}
                              << QList<qint32>{0, 10, 20};
}

void TestHelpers::sortTable()
{
    QFETCH(QList<qint32>, keys);
    QFETCH(QList<qint32>, values);
    // Both lists are sorted in place, the values following their keys. QFETCH made local copies,
    // so the table's row is untouched.
    TrierTableau(keys, values);
    QTEST(keys, "sortedKeys");
    QTEST(values, "sortedValues");
}

void TestHelpers::fieldExists()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("f.db"), true);
    db.exec("CREATE TABLE tJury (NoJury INTEGER, NomJury TEXT)");
    // The table has no rows; the record of the query still names its fields, which is what the
    // check reads.
    QSqlQuery q = db.query("SELECT * FROM tJury");
    QVERIFY(IsChampExiste(q.record(), "nomjury"));
    QVERIFY(!IsChampExiste(q.record(), "prenom"));
    QVERIFY(IsChampExisteTable(db, "NOJURY", "tJury"));
    // A missing table gives false and not an exception, as does a field that is missing from an
    // existing table.
    QVERIFY(!IsChampExisteTable(db, "NoJury", "tAbsente"));
    // The text passed as a table name carries a second statement. The next line makes sure that it
    // was not run.
    QVERIFY(!IsChampExisteTable(db, "x", "tJury; DROP TABLE tJury"));
    QVERIFY(db.tableExists("tJury"));
}

// The window starts at 100, 200 on a screen of 12000 x 9000. A width of 6000 gives (12000 - 6000)
// / 2 = 3000, and a height of 4000 gives 2500. The axes are handled separately, and a side as long
// as the screen or longer keeps its old position.
void TestHelpers::centreWindow_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("smaller") << 6000.0 << 4000.0 << 3000.0 << 2500.0;
    QTest::newRow("larger than the screen") << 13000.0 << 10000.0 << 100.0 << 200.0;
    QTest::newRow("as wide, lower") << 12000.0 << 4000.0 << 100.0 << 2500.0;
}

void TestHelpers::centreWindow()
{
    QFETCH(double, width);
    QFETCH(double, height);
    const auto p = CentrerForm({100, 200}, width, height, 12000, 9000);
    QTEST(p.left, "left");
    QTEST(p.top, "top");
}

// The key is the control's name without its first three letters, in lower case.
void TestHelpers::pageControlKey()
{
    QCOMPARE(CleControlePage("txtNomCourse"), QString("nomcourse"));
    QCOMPARE(CleControlePage("chkEpreuveDuree"), QString("epreuveduree"));
}

void TestHelpers::teamLeagueAndDepartment()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("e.db"), true);
    db.exec("CREATE TABLE tEquipe (NoEquipe INTEGER PRIMARY KEY, NoCompetition INTEGER, NomEquipe TEXT COLLATE NOCASE,"
            " IndiceEquipe INTEGER, NoLigue TEXT, NoDept TEXT)");
    // Both teams bear the same name in the same competition, so only the index separates them. The
    // name holds an apostrophe and double quotes to show that neither disturbs the lookup.
    db.exec("INSERT INTO tEquipe VALUES (1, 7, 'A.C. d''Arles \"Sud\"', 1, 'PCA', '013')");
    db.exec("INSERT INTO tEquipe VALUES (2, 7, 'A.C. d''Arles \"Sud\"', 2, 'PCA', '084')");
    db.exec("INSERT INTO tEquipe VALUES (3, 8, 'Autre', NULL, 'IDF', '075')");

    auto r = LireLigueDeptEquipe(db, {"a.c. d'Arles \"Sud\"", 2, 7});
    QVERIFY(r);
    QCOMPARE(r->noDept, QString("084"));
    // An index that is not a number does not make the lookup fail: the team with index 1 is
    // returned, department 013.
    r = LireLigueDeptEquipe(db, {"A.C. d'Arles \"Sud\"", QString("x"), 7});
    QVERIFY(r);
    QCOMPARE(r->noDept, QString("013"));
    // This team exists, but in competition 8, so asking for it in competition 7 finds nothing.
    QVERIFY(!LireLigueDeptEquipe(db, {"Autre", QVariant(), 7}));
    QVERIFY(!LireLigueDeptEquipe(db, {"x' OR '1'='1", QVariant(), 7}));
}

// With n above 0 the value is compared with the first n characters of each item, with n at 0 with
// the whole item, ignoring case in both. The expected index is -1 where no item fits.
void TestHelpers::firstCharactersOfAnItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index");
    const QStringList ligues = {"ARA - Auvergne", "PCA - Provence", "PCX"};
    const QStringList avecVide = {"", "ARA - Auvergne", "PCA - Provence"};
    QTest::newRow("three characters") << ligues << QString("PCA") << 3 << 1;
    QTest::newRow("case ignored") << ligues << QString("pca") << 3 << 1;
    QTest::newRow("whole short item") << ligues << QString("PCX") << 3 << 2;
    QTest::newRow("none") << ligues << QString("IDF") << 3 << -1;
    // An empty value is not treated as the beginning of every item; it matches only a blank one,
    // as the next row shows.
    QTest::newRow("empty value, no blank item") << ligues << QString("") << 3 << -1;
    QTest::newRow("empty value, blank item") << avecVide << QString("") << 3 << 0;
    // PC is compared with the three characters PCA and differs, so a value shorter than n does not
    // match by its beginning.
    QTest::newRow("shorter value is no prefix") << ligues << QString("PC") << 3 << -1;
    QTest::newRow("n 0: whole text") << ligues << QString("pca - provence") << 0 << 1;
    QTest::newRow("n 0: a beginning is not enough") << ligues << QString("PCA") << 0 << -1;
}

void TestHelpers::firstCharactersOfAnItem()
{
    QFETCH(QStringList, items);
    QFETCH(QString, value);
    QFETCH(int, n);
    QTEST(IndexItemPremiersCaracteres(items, value, n).value_or(-1), "index");
}

// Two characters make one byte. A pair that is not two hexadecimal digits gives a NUL character
// and decoding goes on with the next pair, so the error costs one character and not the line.
void TestHelpers::hexLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("ascii") << "414243"
                           << "ABC";
    QTest::newRow("tab inside") << "41094243"
                                << "A\tBC";
    QTest::newRow("lower-case digits") << "6162"
                                       << "ab";
    // The last digit has no partner and is read alone: 41 gives A, then 4 gives the character with
    // code 4.
    QTest::newRow("odd length") << "414" << QString("A") + QChar(4);
    QTest::newRow("not hexadecimal") << "ZZ41" << QString(QChar(0)) + "A";
    // A general number parser would accept the sign or a blank in such a pair, which is why these
    // rows demand a NUL for them.
    QTest::newRow("sign is no digit") << "+541" << QString(QChar(0)) + "A";
    QTest::newRow("blank is no digit") << " 541" << QString(QChar(0)) + "A";
    QTest::newRow("blank after a digit") << "4 41" << QString(QChar(0)) + "A";
    QTest::newRow("odd blank last") << "41 " << QString("A") + QChar(0);
    // The byte 80 gives the euro sign, as in Windows-1252; Latin-1 would give a control character.
    QTest::newRow("code page") << "E9E080" << QString::fromUtf8("éà€");
}

void TestHelpers::hexLines()
{
    QFETCH(QString, line);
    QTEST(decodeHexLine(line), "plain");
}

// The selection covers the part that was added, so that the next key replaces it: ma completes to
// Marathon with 2 characters typed and 8 - 2 = 6 selected. A list that is not editable gets the
// index but no selection.
void TestHelpers::comboTypeAhead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::newRow("two letters") << "ma" << true << 1 << "Marathon" << 2 << 6;
    QTest::newRow("first match wins") << "m" << true << 1 << "Marathon" << 1 << 7;
    QTest::newRow("whole item") << "MARCHE" << true << 2 << "Marche" << 6 << 0;
    QTest::newRow("no item") << "z" << true << -1 << "z" << 0 << 0;
    QTest::newRow("empty text") << "" << true << -1 << "" << 0 << 0;
    QTest::newRow("drop-down list") << "ma" << false << 1 << "Marathon" << 0 << 0;
}

void TestHelpers::comboTypeAhead()
{
    QFETCH(QString, typed);
    QFETCH(bool, editable);
    // Ma stands last on purpose: typing ma still gives Marathon at index 1, so the first item that
    // begins with the text wins even over an exact one.
    const auto r = RechercheAutoCombo(typed, {"Cross", "Marathon", "Marche", "Ma"}, editable);
    QTEST(r.index, "index");
    QTEST(r.text, "text");
    QTEST(r.selectionStart, "selStart");
    QTEST(r.selectionLength, "selLength");
}

// Deleting must not run the completion, or the part just removed would come straight back.
// Backspace and Tab do carry a text, so an empty text alone cannot be the criterion, and a space
// is left out as well.
void TestHelpers::typeAheadKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runs");
    QTest::newRow("letter") << int(Qt::Key_M) << "m" << true;
    QTest::newRow("digit") << int(Qt::Key_7) << "7" << true;
    QTest::newRow("accented") << int(Qt::Key_Eacute) << QString::fromUtf8("é") << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << false;
    QTest::newRow("delete") << int(Qt::Key_Delete) << "" << false;
    QTest::newRow("left") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << false;
}

void TestHelpers::typeAheadKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QTEST(IsToucheAutoCompletion(key, text), "runs");
}

// No widget is created here, so a main function without a GUI application is enough and the test
// runs without a display.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
