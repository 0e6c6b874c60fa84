/*
 * Checks the step that completes a database lacking some of the program's own tables, fields and
 * indexes. Before each test a full database with a few known rows is built in a fresh directory. A
 * data row then names what to take out, and schema::ensureOwnAdditions has to bring the structure
 * back to the catalogue with rows and version kept. Two further tests require that a repeated run
 * writes nothing and that absent tables are not created.
 */
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/OwnAdditions.h"
#include "database/Properties.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "platform/Database.h"
#include "testsupport/PlainStructure.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;

namespace
{

// Prints the differences because a failed QVERIFY would show only its expression; the cases that
// remove something print them too, even when they pass.
QStringList ecarts(Database &db)
{
    const QStringList diffs = schema::compareSchema(schema::catalogue(), schema::readSchema(db));
    if (!diffs.isEmpty())
        qWarning().noquote() << diffs.join('\n');
    return diffs;
}

// Every write the connection made, structure or rows: (schema version, changed rows).
QPair<int, int> ecritures(Database &db)
{
    // SQLite raises schema_version at each structure change and counts changed rows per
    // connection, so two readings compare only on the same open connection.
    return {db.scalar("PRAGMA schema_version").toInt(), db.scalar("SELECT total_changes()").toInt()};
}

} // namespace

// A database of the program's structure version made by another
// installation lacks the program's own additions: opening it brings them in,
// its rows and its version unchanged.
class TestOwnAdditions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void missingAdditionsComeIn_data();
    void missingAdditionsComeIn();
    void completeDatabaseIsNotWritten();
    void absentTablesAreLeftAlone();

private:
    // Declared before m_db, so that the database object is destroyed before the directory is
    // deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    Database m_db;
};

void TestOwnAdditions::init()
{
    // Closed first: replacing m_dir deletes the old directory, and some platforms refuse to delete
    // an open file.
    m_db.close();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString chemin = m_dir->filePath("Vindar.db");
    schema::createDatabase(chemin);
    m_db.open(chemin);
    m_db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nomcompetition) VALUES (1, 1, 'Cross')");
    // Inserted without search keys, yet each case expects them filled at the end.
    m_db.exec("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (1, 'Émile', 'Zoé')");
    m_db.exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (1, 'AC Paris')");
    m_db.exec("INSERT INTO tJury (nocompetition, nolicence, noligue, nom, prenom) VALUES (1, '7', 'IDF', 'Roux', "
              "'Léa')");
    m_db.exec("INSERT INTO tChrono (dossard, notour, performance) VALUES (12, 1, '2''03''''')");
}

void TestOwnAdditions::missingAdditionsComeIn_data()
{
    QTest::addColumn<QString>("manque");
    QTest::newRow("every addition") << "toutes";
    QTest::newRow("chronometer's workstation") << "poste";
    QTest::newRow("chronometer's clocks") << "tChronoEtat";
    QTest::newRow("search keys") << "cles";
    QTest::newRow("wide names") << "noms";
}

void TestOwnAdditions::missingAdditionsComeIn()
{
    QFETCH(QString, manque);
    if (manque == "toutes") {
        test::removeOwnAdditions(m_db);
    } else if (manque == "poste") {
        // The index goes first, since dropField refuses a field that is still indexed.
        schema::dropIndex(m_db, "tChrono", "poste");
        schema::dropField(m_db, "tChrono", "poste");
    } else if (manque == "tChronoEtat") {
        schema::dropTable(m_db, "tChronoEtat");
    } else if (manque == "cles") {
        schema::dropIndex(m_db, "tAthlete", "nomrecherche");
        schema::dropIndex(m_db, "tAthlete", "prenomrecherche");
        schema::dropField(m_db, "tAthlete", "prenomrecherche");
    } else if (manque == "noms") {
        schema::changeField(m_db, "tJury", "prenom", schema::FieldDef::text("prenom", 15));
    }
    // Without a difference here the case would pass with nothing to bring in.
    QVERIFY(!ecarts(m_db).isEmpty());
    schema::setStructureVersion(m_db, "3.33");

    schema::ensureOwnAdditions(m_db);
    QVERIFY(ecarts(m_db).isEmpty());
    QCOMPARE(schema::structureVersion(m_db), std::optional<QString>("3.33"));
    // In SQL, || with a Null gives Null, so one unfilled search key fails the whole comparison.
    QCOMPARE(m_db.scalar("SELECT nom || ' ' || prenom || ' ' || nomrecherche || ' ' || prenomrecherche FROM "
                         "tAthlete")
                 .toString(),
             QString("Émile Zoé emile zoe"));
    QCOMPARE(m_db.scalar("SELECT nomequipe FROM tEquipe").toString(), QString("AC Paris"));
    QCOMPARE(m_db.scalar("SELECT nom || ' ' || prenom FROM tJury").toString(), QString("Roux Léa"));
    QCOMPARE(m_db.scalar("SELECT dossard || ' ' || performance FROM tChrono").toString(), QString("12 2'03''"));
    // No transaction may stay open, and foreign keys must be enforced again.
    QCOMPARE(m_db.transactionDepth(), 0);
    QCOMPARE(m_db.scalar("PRAGMA foreign_keys").toInt(), 1);
}

void TestOwnAdditions::completeDatabaseIsNotWritten()
{
    schema::ensureOwnAdditions(m_db);
    const auto avant = ecritures(m_db);
    schema::ensureOwnAdditions(m_db);
    QCOMPARE(ecritures(m_db), avant);
}

void TestOwnAdditions::absentTablesAreLeftAlone()
{
    // A competition exchange file holds neither the chronometer nor the licensees.
    test::removeOwnAdditions(m_db);
    schema::dropTable(m_db, "tChrono");
    schema::dropTable(m_db, "tLicencie");
    schema::ensureOwnAdditions(m_db);
    QVERIFY(!schema::tableExists(m_db, "tChrono"));
    // The clocks table must not appear when tChrono is absent, while tAthlete below still gets its
    // keys.
    QVERIFY(!schema::tableExists(m_db, "tChronoEtat"));
    QVERIFY(!schema::tableExists(m_db, "tLicencie"));
    QVERIFY(schema::readTable(m_db, "tAthlete").hasField("nomrecherche"));
    QCOMPARE(schema::readTable(m_db, "tAthlete").field("nom")->size, 50);
}

QTEST_GUILESS_MAIN(TestOwnAdditions)
#include "tst_ownadditions.moc"
