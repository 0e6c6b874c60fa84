#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/RowWriter.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/SearchKeys.h"
#include "platform/Database.h"
#include "testsupport/DatabaseRows.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace qp;
using qp::test::firstColumn;

namespace
{

// The typing help's lookup of licensees by the beginning of their name.
QStringList licenseesStartingWith(Database &db, const QString &typed)
{
    const SqlStatement c = names::startsWith(u"nomrecherche", typed);
    return firstColumn(
        db,
        QStringLiteral("SELECT nom FROM tLicencie WHERE %1 ORDER BY nomrecherche, prenomrecherche, nom%2")
            .arg(c.sql, names::kCollate),
        c.params);
}

} // namespace

// The licensees' search keys, and a database that the sqlite3 tool opens,
// reads and writes without the program.
class TestSearchKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void keysFollowTheNames();
    void prefixLookupUsesTheIndex();
    void sqliteToolReadsAndWrites();
    void athleteWritesSetTheirKeys_data();
    void athleteWritesSetTheirKeys();
    void preparedInsertsStoreAsWriteRow();
    void fileWithoutKeysGetsThem();

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_files = 0;
    Database m_db;
};

void TestSearchKeys::init()
{
    m_db.close();
    m_path = m_dir.filePath(QStringLiteral("%1-%2.db").arg(QTest::currentTestFunction()).arg(++m_files));
    schema::createDatabase(m_path);
    m_db.open(m_path);
    // As an import writes them: names only.
    m_db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('1', 'Émile', 'ZOLA'), ('2', 'EMMA', 'Ève'), "
              "('3', 'Durand', 'Élodie'), ('4', 'Œillet', NULL), ('5', NULL, 'Paul')");
}

void TestSearchKeys::keysFollowTheNames()
{
    QCOMPARE(schema::refreshLicenseeSearchKeys(m_db), 5);
    QCOMPARE(firstColumn(m_db, "SELECT COALESCE(nomrecherche, '-') || ' ' || COALESCE(prenomrecherche, '-') FROM "
                               "tLicencie ORDER BY nolicence"),
             (QStringList{"emile zola", "emma eve", "durand elodie", "oeillet -", "- paul"}));
    QCOMPARE(schema::refreshLicenseeSearchKeys(m_db), 0);

    // One licensee changed by hand: only that row.
    m_db.exec("UPDATE tLicencie SET nom = 'Émilie' WHERE nolicence = '1'");
    m_db.exec("UPDATE tLicencie SET nom = 'Dupont' WHERE nolicence = '3'");
    QCOMPARE(schema::refreshLicenseeSearchKeys(m_db, QString("1")), 1);
    QCOMPARE(m_db.scalar("SELECT nomrecherche FROM tLicencie WHERE nolicence = '1'").toString(), QString("emilie"));
    QCOMPARE(m_db.scalar("SELECT nomrecherche FROM tLicencie WHERE nolicence = '3'").toString(), QString("durand"));
    // A key written in capitals by another tool is out of step too.
    m_db.exec("UPDATE tLicencie SET prenomrecherche = 'PAUL' WHERE nolicence = '5'");
    QCOMPARE(schema::refreshLicenseeSearchKeys(m_db), 2);
    QCOMPARE(m_db.scalar("SELECT prenomrecherche FROM tLicencie WHERE nolicence = '5'").toString(), QString("paul"));
}

void TestSearchKeys::prefixLookupUsesTheIndex()
{
    schema::refreshLicenseeSearchKeys(m_db);
    QCOMPARE(licenseesStartingWith(m_db, "em"), (QStringList{"Émile", "EMMA"}));
    QCOMPARE(licenseesStartingWith(m_db, "EMM"), QStringList{"EMMA"});
    QCOMPARE(licenseesStartingWith(m_db, "oe"), QStringList{"Œillet"});
    QCOMPARE(licenseesStartingWith(m_db, "x"), QStringList{});

    const SqlStatement c = names::startsWith(u"nomrecherche", "em");
    QSqlQuery q = m_db.query(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT nom FROM tLicencie WHERE %1 ORDER BY nomrecherche, prenomrecherche")
            .arg(c.sql),
        c.params);
    QString detail;
    while (q.next())
        detail += q.value(3).toString() + '\n';
    QVERIFY2(detail.contains("USING INDEX tLicencie__nomrecherche", Qt::CaseInsensitive), qPrintable(detail));
    QVERIFY2(!detail.contains("TEMP B-TREE"), qPrintable(detail));

    // The athletes' list of a typed beginning reads their index too.
    q = m_db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT nom FROM tAthlete WHERE %1").arg(c.sql), c.params);
    detail.clear();
    while (q.next())
        detail += q.value(3).toString() + '\n';
    QVERIFY2(detail.contains("USING INDEX tAthlete__nomrecherche", Qt::CaseInsensitive), qPrintable(detail));
}

// The file stays an ordinary SQLite database: the sqlite3 tool lists the
// athletes by name and inserts rows; the program then brings the keys of a
// licensee written there in step.
void TestSearchKeys::sqliteToolReadsAndWrites()
{
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    QVERIFY2(!sqlite3.isEmpty(), "the sqlite3 tool is missing (scripts/setup installs it)");
    m_db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (1, 1, 'Cross')");
    m_db.exec("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (1, 'Zoé', 'A'), (1, 'Émile', 'B'), "
              "(1, 'eric', 'C')");
    schema::refreshLicenseeSearchKeys(m_db);
    m_db.close();

    QProcess tool;
    tool.start(sqlite3, {"-bail", m_path});
    QVERIFY(tool.waitForStarted());
    tool.write("PRAGMA foreign_keys = ON;\n"
               "SELECT nom FROM tAthlete ORDER BY nom;\n"
               "INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (1, 'Ève', 'D');\n"
               "INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('9', 'Éric', 'Noël');\n"
               "UPDATE tLicencie SET nom = 'Zola' WHERE nolicence = '1';\n"
               "PRAGMA integrity_check;\n"
               ".quit\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(30000));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             qPrintable(QString::fromUtf8(tool.readAllStandardError())));
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), (QStringList{"eric", "Zoé", "Émile", "ok"}));

    m_db.open(m_path);
    QCOMPARE(firstColumn(m_db, QStringLiteral("SELECT nom FROM tAthlete ORDER BY nom") + names::kCollate),
             (QStringList{"Émile", "eric", "Ève", "Zoé"}));
    QCOMPARE(schema::refreshLicenseeSearchKeys(m_db), 2);
    QCOMPARE(licenseesStartingWith(m_db, "er"), QStringList{"Éric"});
    QCOMPARE(licenseesStartingWith(m_db, "zo"), QStringList{"Zola"});
}

// Every athlete write through the row writer sets the keys from the names it
// writes; a key handed in (a row copied from a licensee or from another
// competition) is never taken.
void TestSearchKeys::athleteWritesSetTheirKeys_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("keys"); // nomrecherche prenomrecherche after the update ("-" for Null)
    QTest::newRow("both names") << QStringList{"nom", "prenom"} << QVariantList{"Œillet", "Noël"} << "oeillet noel";
    QTest::newRow("family name only") << QStringList{"nom"} << QVariantList{"D'Ébène"} << "d'ebene zoe";
    QTest::newRow("name emptied") << QStringList{"nom", "prenom"} << QVariantList{QVariant(), ""} << "- ";
    QTest::newRow("key handed in with the name")
        << QStringList{"nomrecherche", "nom"} << QVariantList{"faux", "Martin"} << "martin zoe";
    QTest::newRow("key handed in alone") << QStringList{"prenomrecherche", "sexe"} << QVariantList{"faux", "F"}
                                         << "emile zoe";
}

void TestSearchKeys::athleteWritesSetTheirKeys()
{
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(QString, keys);
    m_db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (1, 1, 'Cross')");
    const qint64 no = schema::writeRow(
        m_db, "tAthlete", schema::FieldValues{{"nocompetition", 1}, {"nom", "Émile"}, {"prenom", "ZOÉ"}}, std::nullopt);
    const auto stored = [&] {
        return m_db
            .scalar("SELECT COALESCE(nomrecherche, '-') || ' ' || COALESCE(prenomrecherche, '-') FROM tAthlete "
                    "WHERE noathlete = ?",
                    {no})
            .toString();
    };
    QCOMPARE(stored(), QString("emile zoe"));
    schema::FieldValues update;
    for (int i = 0; i < fields.size(); ++i)
        update.append({fields[i], values[i]});
    schema::writeRow(m_db, "tAthlete", update, no);
    QCOMPARE(stored(), keys);
    // In step: the refresh finds nothing to do.
    QCOMPARE(schema::refreshAthleteSearchKeys(m_db), 0);
}

// New rows through one prepared statement (an import's) are stored as
// writeRow stores them, keys and stored forms alike, the statement following
// the rows when their fields change; a value its field cannot take is
// refused as writeRow refuses it.
void TestSearchKeys::preparedInsertsStoreAsWriteRow()
{
    m_db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (1, 1, 'Cross')");
    const QList<schema::FieldValues> rows = {
        {{"nocompetition", 1}, {"nom", "Émile"}, {"prenom", "ZOÉ"}, {"pratiquant", true}, {"codemute", "2"}},
        {{"nocompetition", 1}, {"nom", "Œillet"}, {"prenom", QString()}, {"pratiquant", false}, {"codemute", 0}},
        {{"nocompetition", 1}, {"NOM", ""}, {"inconnu", "x"}, {"nomrecherche", "faux"}, {"noathlete", 999}},
        {{"nocompetition", 1}, {"nom", "Durand"}, {"prenom", "Élodie"}, {"pratiquant", true}, {"codemute", "1"}},
    };
    QStringList colonnes;
    for (const QString &f : schema::table("tAthlete").fieldNames())
        if (f != "noathlete")
            colonnes << "quote(" + f + ")";
    const auto ligne = [&](qint64 no) {
        return m_db.scalar("SELECT " + colonnes.join(" || '|' || ") + " FROM tAthlete WHERE noathlete = ?", {no})
            .toString();
    };
    schema::RowInserter inserter(m_db, "tAthlete");
    for (const schema::FieldValues &row : rows) {
        const qint64 attendu = schema::writeRow(m_db, "tAthlete", row, std::nullopt);
        const qint64 no = inserter.insert(row);
        QVERIFY(no != attendu);
        QCOMPARE(ligne(no), ligne(attendu));
    }
    const schema::FieldValues faux = {{"nocompetition", 1}, {"codemute", "abc"}};
    const auto refus = [&](const std::function<void()> &ecrire) {
        try {
            ecrire();
        } catch (const Error &e) {
            return QString::number(e.number()) + ' ' + e.description();
        }
        return QString();
    };
    const QString attendu = refus([&] { schema::writeRow(m_db, "tAthlete", faux, std::nullopt); });
    QVERIFY(!attendu.isEmpty());
    QCOMPARE(refus([&] { inserter.insert(faux); }), attendu);
}

// A file of this structure written before the keys existed (by an earlier
// build, or by the original program) gets their fields and indexes when the
// program opens it, then keys for the rows it holds.
void TestSearchKeys::fileWithoutKeysGetsThem()
{
    m_db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (1, 1, 'Cross')");
    m_db.exec("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (1, 'Émile', 'Zoé')");
    for (const char *table : {"tLicencie", "tAthlete"}) {
        for (const char *key : {"nomrecherche", "prenomrecherche"})
            schema::dropIndex(m_db, table, key);
        for (const char *key : {"nomrecherche", "prenomrecherche"})
            schema::dropField(m_db, table, key);
    }
    schema::ensureSearchKeys(m_db);
    for (const char *table : {"tLicencie", "tAthlete"})
        QCOMPARE(schema::compareTable(schema::table(table), schema::readTable(m_db, table)), QStringList());
    QCOMPARE(m_db.scalar("SELECT nomrecherche FROM tAthlete").toString(), QString("emile"));
    QCOMPARE(m_db.scalar("SELECT prenomrecherche FROM tLicencie WHERE nolicence = '2'").toString(), QString("eve"));
    // Opened again: nothing to add, nothing to write.
    schema::ensureSearchKeys(m_db);
    QCOMPARE(schema::refreshAthleteSearchKeys(m_db) + schema::refreshLicenseeSearchKeys(m_db), 0);
}

QTEST_MAIN(TestSearchKeys)
#include "tst_searchkeys.moc"
