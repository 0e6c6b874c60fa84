/*
 * Checks the functions that name records and podium places, and those that build category lists
 * and event queries, against a small SQLite database filled by hand. Qt Test calls initTestCase
 * once before the other slots, and it creates the two tables that the later slots read through the
 * shared m_db. A slot ending in _data supplies the rows for the slot of the same name without the
 * suffix, which fetches them by column name. The label tests compare text and need no table, while
 * the database tests either pass m_db to a function or run the statement it returns.
 */
#include "records/RecordLabels.h"
#include "records/RecordQueries.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::records;

// The slots share one database, so a slot added here must leave tCategorie and tEpreuve as it
// found them: several expected lists depend on their exact rows.
class TestRecordLabels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dictionaries();
    void podiumTitles();
    void exportLevelCodes_data();
    void exportLevelCodes();
    void recordLabels_data();
    void recordLabels();
    void podiumLabels_data();
    void podiumLabels();
    void competitionLevels();
    void officialCategories_data();
    void officialCategories();
    void officialCategoriesAreBound();
    void eventRecordKindAndQuery();
    void eventFamilies();

private:
    // Declared before m_db so that it outlives it: members are destroyed in reverse order, and
    // this one deletes the directory that holds r.db.
    QTemporaryDir m_dir;
    Database m_db;
};

void TestRecordLabels::initTestCase()
{
    m_db.open(m_dir.filePath("r.db"), true);
    // NOCASE matters here: the officialCategories row that starts from "ca" expects the same list
    // as one that starts from CA.
    m_db.exec("CREATE TABLE tCategorie (Categorie TEXT COLLATE NOCASE, CategOfficiel INTEGER, Vx INTEGER, Mx INTEGER,"
              " Ordre INTEGER)");
    // EA to SE and O'K make up the full expected list. The other rows are each left out for a
    // different cause: VE has the same flags as SE and is still excluded, V1 has Vx set, M0 has Mx
    // set, TC has a zero CategOfficiel and XX a null one. O'K comes last in Ordre, so it also ends
    // each list that starts from a known category.
    const QList<QVariantList> rows = {{"EA", -1, 0, 0, 1},          {"PO", -1, 0, 0, 2},   {"BE", -1, 0, 0, 3},
                                      {"MI", -1, 0, 0, 4},          {"CA", -1, 0, 0, 5},   {"JU", -1, 0, 0, 6},
                                      {"ES", -1, 0, 0, 7},          {"SE", -1, 0, 0, 8},   {"VE", -1, 0, 0, 9},
                                      {"V1", -1, -1, 0, 10},        {"M0", -1, 0, -1, 11}, {"TC", 0, 0, 0, 12},
                                      {"XX", QVariant(), 0, 0, 13}, {"O'K", -1, 0, 0, 14}};
    for (const QVariantList &r : rows)
        m_db.exec("INSERT INTO tCategorie VALUES (?, ?, ?, ?, ?)", r);

    m_db.exec("CREATE TABLE tEpreuve (CodeAppel TEXT COLLATE NOCASE, NomEpreuve TEXT, CodeFamille TEXT COLLATE NOCASE,"
              " Modifiable INTEGER, OrdreEdit INTEGER, TypeRecord TEXT)");
    // Insertion order and OrdreEdit differ: 110 goes in first with 2, 120 second with 1, so
    // eventFamilies can tell a sorted result from an unsorted one. 120 is the one row with
    // Modifiable set, and the last row has a quote in its code and a null TypeRecord.
    m_db.exec("INSERT INTO tEpreuve VALUES ('110', '100m', 'Sp', 0, 2, 'Rd')");
    m_db.exec("INSERT INTO tEpreuve VALUES ('120', '200m', 'Sp', -1, 1, 'Mp')");
    m_db.exec("INSERT INTO tEpreuve VALUES ('2''1', 'Marathon d''Arles', 'Fo', 0, 3, NULL)");
}

void TestRecordLabels::dictionaries()
{
    // The order of the keys is part of the check. Rd, Mp, Mpa, Rc, Rcl is not alphabetical, so a
    // container that sorts its keys, such as QMap, would fail here.
    QCOMPARE(records::GetDicoTypeRecord(false).keys(), (QStringList{"Rd", "Mp", "Mpa", "Rc", "Rcl"}));
    QCOMPARE(records::GetDicoTypeRecord(true).keys(),
             (QStringList{"Rd - record", "Mp - meilleure performance", "Mpa - meilleure performance absolue",
                          "Rc - record de championnat", "Rcl - record de club (relais)"}));
    QCOMPARE(records::GetDicoTypeRecord(true).values(),
             (QList<QString>{"Record", "Meilleure performance", "Meilleure performance absolue",
                             "Record de championnat", "Record de club (relais)"}));
    QCOMPARE(records::GetDicoNiveauRecord(true).keys(),
             (QStringList{"D - départemental", "R - régional", "N - national", "E - Européen", "M - mondial"}));
    QCOMPARE(records::GetDicoNiveauRecord(false).values(),
             (QList<QString>{"Départemental", "Régional", "National", "Européen", "Mondial"}));
    QCOMPARE(records::GetDicoNiveauPodium(false).keys(), (QStringList{"D", "R", "I", "N", "E", "M"}));
    QCOMPARE(records::GetDicoNiveauPodium(true).keys().at(2), QString("I - Inter-régional"));
    QCOMPARE(records::GetDicoNiveauPodium(true).value("I - Inter-régional"), QString("Inter-régional"));
    QCOMPARE(records::GetDicoNiveauPodium(true).keys(),
             (QStringList{"D - départemental", "R - régional", "I - Inter-régional", "N - national", "E - Européen",
                          "M - mondial"}));
    QCOMPARE(records::GetDicoNiveauPodium(false).values(),
             (QList<QString>{"Départemental", "Régional", "Inter-régional", "National", "Européen", "Mondial"}));
}

void TestRecordLabels::podiumTitles()
{
    const auto shortKeys = records::GetDicoTitrePodium(false);
    QCOMPARE(shortKeys.size(), 100);
    QCOMPARE(shortKeys.keys().first(), QString("1"));
    // The keys are text but must stay in numeric order. Sorted as text they would run 1, 10, 100,
    // 11 and end with 99.
    QCOMPARE(shortKeys.keys().last(), QString("100"));
    QCOMPARE(shortKeys.value("1"), QString("Champion(ne)"));
    QCOMPARE(shortKeys.value("2"), QString("Vice champion(ne)"));
    QCOMPARE(shortKeys.value("3"), QString("3ème (place)"));
    QCOMPARE(shortKeys.value("100"), QString("100ème (place)"));
    const auto longKeys = records::GetDicoTitrePodium(true);
    QCOMPARE(longKeys.keys().mid(0, 3), (QStringList{"1 - Champion(ne)", "2 - Vice champion(ne)", "3 - 3ème (place)"}));
}

void TestRecordLabels::exportLevelCodes_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("code");
    QTest::newRow("M") << "M"
                       << "MO";
    QTest::newRow("E") << "E"
                       << "EU";
    QTest::newRow("N") << "N"
                       << "NA";
    QTest::newRow("R") << "R"
                       << "RG";
    QTest::newRow("D") << "D"
                       << "DP";
    // Inter-régional exists as a podium level but has no export code, so it gives an empty string
    // just as an unknown letter does.
    QTest::newRow("I") << "I"
                       << "";
    // The match is case-sensitive, unlike the category lookup in the database.
    QTest::newRow("lower case") << "m"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestRecordLabels::exportLevelCodes()
{
    QFETCH(QString, letter);
    // QTEST compares the result with the named column of the current row, so the expected code
    // needs no QFETCH.
    QTEST(records::GetCodeNiveauRecord(letter), "code");
}

void TestRecordLabels::recordLabels_data()
{
    QTest::addColumn<QStringList>("args"); // event, category, sex, level, kind, league, department
    QTest::addColumn<QString>("label");
    // The league and department are filled in here too, but a national label must not show them.
    // Only the regional and departmental rows expect an attachment in brackets.
    QTest::newRow("national") << QStringList{"10 km route", "SE", "M", "N", "Rd", "PCA", "013"}
                              << "Record National SEM - 10 km route";
    QTest::newRow("regional: two spaces") << QStringList{"10 km route", "SE", "F", "R", "Mp", "PCA", "013"}
                                          << "Meilleure performance Régional  (PCA) SEF - 10 km route";
    // A category of three characters already ends with its sex letter, so M is not added: CAD
    // stays CAD, where SE and M give SEM.
    QTest::newRow("departmental") << QStringList{"Cross", "CAD", "M", "D", "Rd", "PCA", "013"}
                                  << "Record Départemental  (013) CAD - Cross";
    // An empty kind still leaves its separating space, hence the label that starts with a blank.
    QTest::newRow("no kind") << QStringList{"Cross", "JU", "M", "E", "", "", ""} << " Européen JUM - Cross";
    // A race without official event, its candidate added by hand: no level
    // chosen yet, no dash left hanging.
    QTest::newRow("no event, no level") << QStringList{"", "SE", "M", "", "", "", ""} << "  SEM";
    QTest::newRow("blank event") << QStringList{" ", "SE", "M", "N", "Rd", "", ""} << "Record National SEM";
    // The text before the event name takes 44 characters. The name is cut so that 59 characters
    // remain, and a full stop makes the 60th.
    QTest::newRow("cut at 60") << QStringList{"Semi-marathon international de la ville", "SE", "M", "M", "Mpa", "", ""}
                               << "Meilleure performance absolue Mondial SEM - Semi-marathon i.";
}

void TestRecordLabels::recordLabels()
{
    QFETCH(QStringList, args);
    // The call code comes first in the argument, ahead of the seven values from the row. It does
    // not appear in any expected label.
    const QString label =
        records::GetLibelleRecord({"999", args[0], args[1], args[2], args[3], args[4], args[5], args[6]});
    QTEST(label, "label");
    QVERIFY(label.size() <= 60);
}

void TestRecordLabels::podiumLabels_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("label");
    QTest::newRow("champion") << "SE"
                              << "M"
                              << "N" << 1 << "Champion(ne) National SEM";
    QTest::newRow("third") << "CA"
                           << "F"
                           << "I" << 3 << "3ème (place) Inter-régional CAF";
    // The sex letter is left off a three-character category, as in the record labels: V1M does not
    // become V1MM.
    QTest::newRow("long category") << "V1M"
                                   << "M"
                                   << "D" << 2 << "Vice champion(ne) Départemental V1M";
    // Place 0 and level X have no text, but both separating spaces stay, so the label is two
    // blanks and SEM.
    QTest::newRow("unknown place and level") << "SE"
                                             << "M"
                                             << "X" << 0 << "  SEM";
}

void TestRecordLabels::podiumLabels()
{
    QFETCH(QString, category);
    QFETCH(QString, sex);
    QFETCH(QString, level);
    QFETCH(int, place);
    QTEST(records::GetLibellePodium(category, sex, level, place), "label");
}

void TestRecordLabels::competitionLevels()
{
    // These spellings differ from the dictionaries, with InterRégional for Inter-régional and
    // Europe for Européen, so a value from one list is not a key or value of the other.
    QCOMPARE(records::InitListeNiveauCompet(),
             (QStringList{"Départemental", "Régional", "InterRégional", "National", "Europe", "Mondial"}));
}

void TestRecordLabels::officialCategories_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QVariantList>("list");
    // An empty starting category means no lower bound, so the whole official list comes back in
    // Ordre.
    QTest::newRow("all") << "" << QVariantList{"EA", "PO", "BE", "MI", "CA", "JU", "ES", "SE", "O'K"};
    QTest::newRow("from CA") << "CA" << QVariantList{"CA", "JU", "ES", "SE", "O'K"};
    QTest::newRow("last one") << "O'K" << QVariantList{"O'K"};
    // A starting category outside the official list gives one empty string, not an empty list,
    // which keeps the IN clause built from it valid with one placeholder.
    QTest::newRow("veteran is not official here") << "VE" << QVariantList{""};
    // As the file's NOCASE text compares: an athlete's category stored in
    // lower case starts at its official category.
    QTest::newRow("any case") << "ca" << QVariantList{"CA", "JU", "ES", "SE", "O'K"};
    QTest::newRow("unknown") << "ZZ" << QVariantList{""};
}

void TestRecordLabels::officialCategories()
{
    QFETCH(QString, from);
    QTEST(records::GetListeCategOfficielle(m_db, from).values, "list");
}

// Runs the returned placeholders and values in a real query, which shows that their counts agree
// and that O'K needs no escaping.
void TestRecordLabels::officialCategoriesAreBound()
{
    m_db.exec("CREATE TEMP TABLE tRec (Categorie TEXT)");
    for (const QString &c : {QString("O'K"), QString("SE"), QString("CA"), QString("")})
        m_db.exec("INSERT INTO tRec VALUES (?)", {c});
    SqlInList in = records::GetListeCategOfficielle(m_db, "SE");
    QCOMPARE(in.placeholders, QString("(?,?)"));
    // From SE the list is SE and O'K, so two of the four rows match; CA comes earlier and the
    // empty category is not in the list.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tRec WHERE Categorie IN " + in.placeholders, in.values).toInt(), 2);
    in = records::GetListeCategOfficielle(m_db, "ZZ");
    // The single empty string of an unknown category does match rows whose category is empty, so
    // the count is 1 and not 0.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tRec WHERE Categorie IN " + in.placeholders, in.values).toInt(), 1);
    m_db.exec("DROP TABLE tRec");
}

void TestRecordLabels::eventRecordKindAndQuery()
{
    QCOMPARE(records::GetTypeRecordEpreuve(m_db, "110"), QString("Rd"));
    // A null TypeRecord and an unknown event both give an empty string, so the caller cannot tell
    // them apart.
    QCOMPARE(records::GetTypeRecordEpreuve(m_db, "2'1"), QString(""));
    QCOMPARE(records::GetTypeRecordEpreuve(m_db, "999"), QString(""));

    SqlStatement s = records::GetRequeteRecordEpreuve({"2'1", "SE", "M", "R", "P'A", "013"});
    QCOMPARE(s.sql, QString("SELECT * FROM tRecord WHERE CodeAppel = ? AND Categorie = ? AND Sexe = ? AND Record = ?"
                            " AND Rattachement = ? ORDER BY Chrono"));
    // The level picks what is bound to Rattachement: the league for R, the department for D. At
    // level N the clause is dropped and only four parameters remain.
    QCOMPARE(s.params, (QVariantList{"2'1", "SE", "M", "R", "P'A"}));
    s = records::GetRequeteRecordEpreuve({"110", "SE", "M", "D", "PCA", "013"});
    QCOMPARE(s.params.last(), QVariant("013"));
    s = records::GetRequeteRecordEpreuve({"110", "SE", "M", "N", "PCA", "013"});
    QCOMPARE(s.params.size(), 4);
    QVERIFY(!s.sql.contains("Rattachement"));
}

void TestRecordLabels::eventFamilies()
{
    QCOMPARE(records::FamillesEpreuve().size(), 13);
    QCOMPARE(records::FamillesEpreuve().at(10).libelle, QString("Epreuve combinée"));
    const QList<QStringList> table = {{"Sp", "Sprint"},
                                      {"Df", "Demi fond"},
                                      {"Fo", "Fond"},
                                      {"Ha", "Haies"},
                                      {"Re", "Relais"},
                                      {"Ma", "Marche"},
                                      {"Sa", "Saut"},
                                      {"Sb", "Saut avec barre"},
                                      {"Lr", "Lancer en rotation"},
                                      {"Lt", "Lancer transversal"},
                                      {"Ec", "Epreuve combinée"},
                                      {"Em", "Epreuve multiple"},
                                      {"Toutes", "Toutes les épreuves"}};
    // The position in the list must equal numero, because the calls below pass these numbers: 0 is
    // Sp, 5 is Ma and 12 is every family.
    for (int i = 0; i < table.size(); ++i) {
        const auto &f = records::FamillesEpreuve().at(i);
        QCOMPARE(f.numero, i);
        QCOMPARE(f.code, table[i][0]);
        QCOMPARE(f.libelle, table[i][1]);
    }

    auto first = records::FiltrerEpreuveFamille(m_db, 0, false);
    QVERIFY(first);
    QCOMPARE(first->codeAppel, QString("120"));
    QCOMPARE(first->nomEpreuve, QString("200m"));
    // With the flag set only rows with Modifiable = 0 count, so 120 drops out and 110, next in
    // OrdreEdit, becomes the first sprint.
    first = records::FiltrerEpreuveFamille(m_db, 0, true);
    QVERIFY(first);
    QCOMPARE(first->codeAppel, QString("110"));
    first = records::FiltrerEpreuveFamille(m_db, 12, false);
    QCOMPARE(first->codeAppel, QString("120"));
    // A family without events: nothing to show.
    QVERIFY(!records::FiltrerEpreuveFamille(m_db, 5, false));

    const SqlStatement all = records::RequeteEpreuveFamille(12, false);
    QCOMPARE(all.sql, QString("SELECT * FROM tEpreuve ORDER BY OrdreEdit"));
    // Running the statement checks that it fits the table, and that family 12 returns all three
    // events by OrdreEdit, not by insertion.
    QSqlQuery q = m_db.query(all.sql, all.params);
    QStringList codes;
    while (q.next())
        codes << q.value("CodeAppel").toString();
    QCOMPARE(codes, (QStringList{"120", "110", "2'1"}));
    const SqlStatement fixed = records::RequeteEpreuveFamille(12, true);
    QCOMPARE(fixed.sql, QString("SELECT * FROM tEpreuve WHERE Modifiable = 0 ORDER BY OrdreEdit"));
}

QTEST_GUILESS_MAIN(TestRecordLabels)
#include "tst_recordlabels.moc"
