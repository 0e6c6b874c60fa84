/*
 * Checks which rows vanish, stay or change when something is deleted or updated in a newly created
 * SQLite database. One template file is made for the whole run, and every test opens its own
 * numbered copy, so a test may empty tables without touching the next one. Most tests first call
 * buildCompetition, which inserts a competition with its dependent rows, then delete one parent
 * with a single statement and compare row counts. Nothing but the foreign keys of the database
 * removes the children, so the expected counts follow directly from what buildCompetition inserts.
 */
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;

// Deletions in a new database: what goes with a competition, an event, a race,
// an Ekiden entry, a league, a department or a licence type.
class TestCascades : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void deletingACompetitionLeavesNothing();
    void deletingARaceTakesItsRows();
    void deletingAnEkidenEntryTakesItsLegs();
    void deletingATeamFilterTakesItsTeamResults();
    void replacingLeaguesAndDepartments();
    void deletingALicenceTypeKeepsLicensees();
    void keysAreNeverGivenTwice();
    void typedValueLongerThanItsField();
    void storedValuesKeepTheirForm();

private:
    qlonglong insert(const QString &sql, const QVariantList &params = {});
    // The table name is placed in the text as a quoted identifier because SQL binds values only,
    // not names.
    int count(const QString &table)
    {
        return m_db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
    }
    // One competition of each kind with everything entered for it; returns the competition number.
    qlonglong buildCompetition(const QString &nodept = "001");

    QTemporaryDir m_dir;
    // Path of the file the copies are taken from. No test opens it, so each copy starts with just
    // what createDatabase wrote.
    QString m_template;
    Database m_db;
    // Raised before use, so the first copy is copy1.db. keysAreNeverGivenTwice reads it again to
    // reopen the current file.
    int m_copy = 0;
};

// Qt Test calls this once before the first test. Creating the base once and copying it spares each
// test the full creation.
void TestCascades::initTestCase()
{
    m_template = m_dir.filePath("template.db");
    createDatabase(m_template);
}

// Runs before each test. QFile::copy refuses to overwrite an existing file, hence a fresh number
// every time.
void TestCascades::init()
{
    const QString path = m_dir.filePath(QStringLiteral("copy%1.db").arg(++m_copy));
    QVERIFY(QFile::copy(m_template, path));
    m_db.open(path);
}

// Also runs after a failed test, so the next init finds m_db closed.
void TestCascades::cleanup()
{
    m_db.close();
}

// Returns the key SQLite gave the new row. last_insert_rowid belongs to the connection and changes
// with each insert, so it must be read on m_db right after the statement. A refused insert throws
// in exec and no key is returned.
qlonglong TestCascades::insert(const QString &sql, const QVariantList &params)
{
    m_db.exec(sql, params);
    return m_db.scalar("SELECT last_insert_rowid()").toLongLong();
}

// Inserts parents before children, since each child names the key of a row that must already
// exist. One call leaves two rows in tCourse, tResultat, tQualifCourse and tRecordAthlete, and
// three in tGestionReseau and tPodium. The other tests rely on these numbers, so an added insert
// changes their expected counts.
qlonglong TestCascades::buildCompetition(const QString &nodept)
{
    const qlonglong c =
        insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition) VALUES (1, ?, 'Cross')", {nodept});
    const qlonglong ath =
        insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, anneenaissance, nationalite, typelicence) "
               "VALUES (?, '123456', 'DUPONT', '1980', 'Fra', 'COMP')",
               {c});
    const qlonglong team = insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club')", {c});
    insert("INSERT INTO tJury (nocompetition, nolicence, noligue) VALUES (?, '42', 'ARA')", {c});

    // Individual event, race, entry, result, team result, lap detail, criteria, filters, ranges.
    const qlonglong ev =
        insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross long')", {c});
    const qlonglong race =
        insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse) VALUES (?, 'Course')", {ev});
    // The entry refers to the event, the athlete and the team but not to the race, which is why it
    // outlives the race in deletingARaceTakesItsRows.
    const qlonglong entry =
        insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard) "
               "VALUES (?, ?, ?, 1)",
               {ev, ath, team});
    const qlonglong filter = insert("INSERT INTO tFiltreEquipe (nocourse, nomfiltre) VALUES (?, 'F')", {race});
    insert("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (?, 'F')", {race});
    // This row has two parents that can remove it, the race and the team filter. 'Nc' and 99999999
    // are read back in storedValuesKeepTheirForm.
    const qlonglong teamRes =
        insert("INSERT INTO tResultatEquipe (nocourse, noequipe, nofiltre, placecumul, placecumuln) "
               "VALUES (?, ?, ?, 'Nc', 99999999)",
               {race, team, filter});
    // Other tests find this row by its performance 'DNF', so the value must stay unique among the
    // results of one competition.
    const qlonglong res = insert("INSERT INTO tResultat (noengagement, nocourse, noresultatequipe, performance, place) "
                                 "VALUES (?, ?, ?, 'DNF', 9999991)",
                                 {entry, race, teamRes});
    insert("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour) VALUES (?, 1)", {res});
    insert("INSERT INTO tQualifCourse (nocourse, categorie, sexe) VALUES (?, 'SE', 'M')", {race});
    // Each range fills one parent column and leaves the other two unset: the event here, the race
    // next, the Ekiden event further down.
    insert("INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) VALUES (?, '', 1, 100)",
           {ev});
    insert("INSERT INTO tGestionReseau (nocourse, poste, plageinf, plagesup) VALUES (?, 'PC1', 1, 10)", {race});
    // The numbered columns point to different tables: noresultat1 to tResultat, noresultat2 to
    // tEngagementEkiden, noresultat3 to tResultatEquipe. Each row below fills one of them, so each
    // goes with a different parent.
    insert("INSERT INTO tRecordAthlete (noresultat1) VALUES (?)", {res});
    insert("INSERT INTO tPodium (noresultat1) VALUES (?)", {res});
    insert("INSERT INTO tPodium (noresultat3) VALUES (?)", {teamRes});

    // Ekiden event, leg race, team entry, relay leg, leg result, criteria, range.
    const qlonglong ek =
        insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Ekiden')", {c});
    const qlonglong leg =
        insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse) VALUES (?, '1_Ekiden')", {ek});
    const qlonglong ekEntry =
        insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {ek, team});
    const qlonglong relay = insert(
        "INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete) VALUES (?, ?, 1)", {ekEntry, ath});
    // Doubled quotes stand for one quote inside SQL text, so the stored performance is 00h20'00''.
    insert("INSERT INTO tResultat (nocourse, nocompositionrelais, performance) VALUES (?, ?, '00h20''00''''')",
           {leg, relay});
    insert("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, sexe) VALUES (?, 'SE', 'F')", {ek});
    insert("INSERT INTO tGestionReseau (noepreuvecompetitionek, poste, plageinf, plagesup) VALUES (?, '', 11, 20)",
           {ek});
    insert("INSERT INTO tRecordAthlete (noresultat2) VALUES (?)", {ekEntry});
    insert("INSERT INTO tPodium (noresultat2) VALUES (?)", {ekEntry});
    return c;
}

// Two identical competitions are built so that deleting one must halve every table: tPodium goes
// from 6 to 3, tCourse from 4 to 2. A table listed here must be filled by buildCompetition,
// because with no rows 0 * 2 == 0 would pass without testing anything.
void TestCascades::deletingACompetitionLeavesNothing()
{
    const qlonglong c = buildCompetition();
    const qlonglong other = buildCompetition();
    QMap<QString, int> before;
    const QStringList tables = {"tEpreuveCompetitionInd",
                                "tEpreuveCompetitionEk",
                                "tCourse",
                                "tEngagement_Individuel",
                                "tEngagementEkiden",
                                "tCompositionRelais",
                                "tResultat",
                                "tResultatEquipe",
                                "tResultatDetailIndCrDuree",
                                "tQualifCourse",
                                "tJury",
                                "tFiltreIndiv",
                                "tFiltreEquipe",
                                "tGestionReseau",
                                "tRecordAthlete",
                                "tPodium",
                                "tEquipe",
                                "tAthlete"};
    for (const QString &t : tables)
        before[t] = count(t);
    m_db.exec("DELETE FROM tCompetition WHERE nocompetition = ?", {c});
    // Every dependent row of the deleted competition is gone, those of the other stay.
    for (const QString &t : tables)
        QVERIFY2(count(t) * 2 == before[t],
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(t).arg(count(t)).arg(before[t])));
    // With the second competition gone the counts must be zero, which halving alone would not
    // show.
    m_db.exec("DELETE FROM tCompetition WHERE nocompetition = ?", {other});
    for (const QString &t : tables)
        QVERIFY2(count(t) == 0, qPrintable(t));
    QVERIFY(m_db.scalar("PRAGMA foreign_key_check").isNull());
}

void TestCascades::deletingARaceTakesItsRows()
{
    buildCompetition();
    // Only the race of the individual event has this column filled; the Ekiden leg uses
    // noepreuvecompetitionek.
    const qlonglong race =
        m_db.scalar("SELECT nocourse FROM tCourse WHERE noepreuvecompetitionind IS NOT NULL").toLongLong();
    m_db.exec("DELETE FROM tCourse WHERE nocourse = ?", {race});
    QCOMPARE(count("tResultatEquipe"), 0);
    QCOMPARE(count("tFiltreIndiv"), 0);
    QCOMPARE(count("tFiltreEquipe"), 0);
    QCOMPARE(count("tResultatDetailIndCrDuree"), 0);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tQualifCourse WHERE nocourse IS NOT NULL").toInt(), 0);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tGestionReseau WHERE nocourse IS NOT NULL").toInt(), 0);
    QCOMPARE(count("tResultat"), 1);      // the Ekiden leg's result
    QCOMPARE(count("tRecordAthlete"), 1); // the Ekiden entry's
    // Of three podiums, one went with the race's result and one with its team result, both two
    // steps below the race. The Ekiden entry's remains.
    QCOMPARE(count("tPodium"), 1);
    QCOMPARE(count("tEngagement_Individuel"), 1); // entries belong to the event
    QCOMPARE(count("tGestionReseau"), 2);         // the events' bib ranges
}

// The table holds a single entry, so the delete needs no condition. The record candidate and the
// podium that name it through noresultat2 go with it.
void TestCascades::deletingAnEkidenEntryTakesItsLegs()
{
    buildCompetition();
    m_db.exec("DELETE FROM tEngagementEkiden");
    QCOMPARE(count("tCompositionRelais"), 0);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tRecordAthlete WHERE noresultat2 IS NOT NULL").toInt(), 0);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tPodium WHERE noresultat2 IS NOT NULL").toInt(), 0);
    QCOMPARE(count("tPodium"), 2);
    // Deleting a result takes its record candidates and podiums.
    m_db.exec("DELETE FROM tResultat WHERE performance = 'DNF'");
    // The first of the two candidates went with the Ekiden entry, the second goes with the 'DNF'
    // result.
    QCOMPARE(count("tRecordAthlete"), 0);
    QCOMPARE(count("tPodium"), 1); // the team result's podium stays
    QCOMPARE(count("tResultatDetailIndCrDuree"), 0);
}

void TestCascades::deletingATeamFilterTakesItsTeamResults()
{
    buildCompetition();
    m_db.exec("DELETE FROM tFiltreEquipe");
    QCOMPARE(count("tResultatEquipe"), 0);
    // The lost podium is the team result's. The one attached to the 'DNF' result stays, so that
    // result outlived its team result.
    QCOMPARE(count("tPodium"), 2);
}

void TestCascades::replacingLeaguesAndDepartments()
{
    m_db.exec("INSERT INTO tLigue (noligue, nomligue) VALUES ('POL', 'Polynésie (ancien)')");
    m_db.exec("INSERT INTO tDept (nodept, nomdept, noligue) VALUES ('989', 'Essai', 'POL')");
    buildCompetition("989");
    // A league code that changes carries its departments along.
    m_db.exec("UPDATE tLigue SET NoLigue='P2F' WHERE NoLigue='POL'");
    QCOMPARE(m_db.scalar("SELECT noligue FROM tDept WHERE nodept = '989'").toString(), QString("P2F"));
    // A competition must name a department present in the table.
    QVERIFY_THROWS_EXCEPTION(Error, m_db.exec("INSERT INTO tCompetition (nodept) VALUES ('999')"));
    // This second competition sits in another department, so deleting '989' must take the first
    // one and leave this one.
    buildCompetition("001");
    QCOMPARE(count("tCompetition"), 2);
    m_db.exec("DELETE FROM tDept WHERE nodept = '989'");
    QCOMPARE(count("tCompetition"), 1);
    // Follows the longest chain: league, department, competition, then athletes and results, all
    // from one statement.
    m_db.exec("DELETE FROM tLigue");
    QCOMPARE(count("tDept"), 0);
    QCOMPARE(count("tCompetition"), 0);
    QCOMPARE(count("tAthlete"), 0);
    QCOMPARE(count("tResultat"), 0);
}

// Type 0 is 'COMP', the one the athlete and the licensee carry. Its authorisations are enforced
// children and go with it, while the two people keep a code that no longer has a row. 'XYZ' shows
// the same freedom for nationalities at insertion.
void TestCascades::deletingALicenceTypeKeepsLicensees()
{
    buildCompetition();
    m_db.exec(
        "INSERT INTO tLicencie (nolicence, nom, typelicence, nationalite) VALUES ('123456', 'DUPONT', 'COMP', 'XYZ')");
    m_db.exec("DELETE FROM tTypeLicence WHERE valtypelicence = 0");
    QCOMPARE(count("tAutorisationLicence"), 0);
    QCOMPARE(count("tLicencie"), 1);
    QCOMPARE(count("tAthlete"), 1);
    // Nationalities and licence types absent from their tables are accepted.
    m_db.exec("UPDATE tAthlete SET nationalite = 'Zzz', typelicence = 'NONE'");
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tNationalite WHERE nationalite = 'Zzz'").toInt(), 0);
}

// A plain SQLite rowid is the highest one present plus one, so an emptied table would start again
// at 1 and b would equal a. Closing and reopening the same copy shows that the last key is
// remembered in the file and not just by the connection.
void TestCascades::keysAreNeverGivenTwice()
{
    const qlonglong a = buildCompetition();
    m_db.exec("DELETE FROM tCompetition");
    const qlonglong b = buildCompetition();
    QVERIFY(b > a);
    m_db.close();
    m_db.open(m_dir.filePath(QStringLiteral("copy%1.db").arg(m_copy)));
    m_db.exec("DELETE FROM tCompetition");
    QVERIFY(buildCompetition() > b);
}

void TestCascades::typedValueLongerThanItsField()
{
    // Table and field names are found whatever their case. Size 0, as for the memo and the number
    // below, means that no length limit applies.
    QCOMPARE(schema::fieldSize("TATHLETE", "NOM"), 50);
    QCOMPARE(schema::fieldSize("tCourse", "categorieaut"), 0);
    QCOMPARE(schema::fieldSize("tResultat", "place"), 0);
    QCOMPARE(schema::fieldType("tResultatEquipe", "placecumuln"), schema::FieldType::Double);
    // Three values that must pass without throwing: one exactly as long as the field (50), a null,
    // and 1000 characters in a memo.
    schema::checkValueLength("tAthlete", "nom", QString(50, 'a'));
    schema::checkValueLength("tAthlete", "nom", QVariant());
    schema::checkValueLength("tCourse", "categorieaut", QString(1000, 'a'));
    try {
        // 51 accented letters, one more than allowed. The limit counts characters, not the two
        // bytes each takes in UTF-8.
        schema::checkValueLength("tAthlete", "nom", QString(51, QChar(0xe9)));
        QFAIL("a value longer than its field was accepted");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(714));
        QCOMPARE(e.description(), QString("La valeur saisie est trop longue"));
    }
    // valueFits answers with a boolean where checkValueLength throws. The field takes 43
    // characters, so 44 is the first length refused.
    QVERIFY(!schema::valueFits("tClub", "libimpclubmsl", QString(44, 'x')));
    // Unknown names must throw, since a returned 0 would read as a field without limit.
    QVERIFY_THROWS_EXCEPTION(Error, schema::fieldSize("tAthlete", "absent"));
    QVERIFY_THROWS_EXCEPTION(Error, schema::table("tNiveau"));
}

void TestCascades::storedValuesKeepTheirForm()
{
    buildCompetition();
    QCOMPARE(m_db.scalar("SELECT place FROM tResultat WHERE performance = 'dnf'").toInt(), 9999991);
    // The number was inserted as an integer literal but comes back as real, the column being a
    // Double. 'Nc' stays text beside it.
    QCOMPARE(m_db.scalar("SELECT typeof(placecumuln) || ':' || placecumul FROM tResultatEquipe").toString(),
             QString("real:Nc"));
    // Text compares without regard to case; a memo keeps leading zeros.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tAthlete WHERE nom = 'dupont'").toInt(), 1);
    // A column with numeric affinity would turn '0123' into 123. Both races are updated, so
    // DISTINCT gives a single value.
    m_db.exec("UPDATE tCourse SET categorieaut = '0123'");
    QCOMPARE(m_db.scalar("SELECT DISTINCT categorieaut FROM tCourse").toString(), QString("0123"));
    // The empty text is refused where the field refuses it, accepted elsewhere.
    QVERIFY_THROWS_EXCEPTION(Error, m_db.exec("UPDATE tAthlete SET nolicence = ''"));
    // This statement must succeed: a refusal would throw and fail the test.
    m_db.exec("UPDATE tAthlete SET typelicence = ''");
}

// Runs the tests with a core application, without a display. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCascades)
#include "tst_cascades.moc"
