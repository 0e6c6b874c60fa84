/*
 * Upgrades one database from the oldest structure to the last in three stages, adding rows between
 * the stages, then checks what the steps left in it. The pauses at 3.17 and 3.32 let initTestCase
 * insert rows that a later step must change. The data-driven rows() then runs one query per line
 * of rows_data on the shared m_db, which the tests that write to it wrap in a Transaction, so that
 * the upgraded rows are still there for the next one. Two tests build a database of their own,
 * because they need a different path through the upgrade.
 */
#include "UpgradeFixture.h"

#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/upgrade/ClubLabels.h"
#include "database/upgrade/PatchBDD.h"
#include "database/upgrade/UpgradeDriver.h"
#include "database/upgrade/UpgradeSteps.h"
#include "testsupport/Failures.h"
#include "testsupport/ScriptedInteraction.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::upgrade;
using namespace qp::test::upgrade;
using qp::test::ScriptedInteraction;

namespace
{

// The rows of a query, each row's columns joined by ":" and rows by ",";
// Null shows as "null".
QString lire(Database &db, const QString &sql)
{
    // No row at all gives an empty text. The rows (1, Null) and (2, 'x') give "1:null,2:x".
    QStringList lignes;
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        QStringList cols;
        // isNull is asked first because toString turns Null into an empty text, and the two would
        // then read alike.
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        lignes << cols.join(':');
    }
    return lignes.join(',');
}

} // namespace

// What the steps do to the rows of a database upgraded from the oldest
// structure (old_rows.sql, plus rows added at versions 3.17 and 3.32).
class TestUpgradeSteps : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots in the order of declaration, with initTestCase first and
    // cleanupTestCase last; rows_data feeds rows().
    void initTestCase();
    void cleanupTestCase();
    void rows_data();
    void rows();
    void indexesKeepTheirNames();
    void relationsCascadeAfterTheUpgrade();
    void newKeysAndChecksHold();
    void refusedFillAndExistingVersionTable();
    void fieldOrderKeepsAFieldItDoesNotName();
    void stepProcedureReportsItsFailure();
    void clubLabelsAreCutTo43();

private:
    // Members are destroyed in reverse order: the package, then the database it was built on, then
    // the directory that holds the file.
    QTemporaryDir m_dir;
    Database m_db;
    std::unique_ptr<FakePackage> m_paquet;
};

void TestUpgradeSteps::initTestCase()
{
    const QString chemin = m_dir.filePath("Vindar.db");
    creerBaseInitiale(chemin);
    m_db.open(chemin);
    m_paquet = std::make_unique<FakePackage>(m_db);
    // No answer is scripted, and the first names are filled in this run;
    // refusedFillAndExistingVersionTable scripts the refusal.
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = m_paquet.get();

    // Stops before step 3.18, so that both kinds of range are there when it runs.
    qp::upgrade::mettreAJourJusqua(m_db, ui, services, "3.17");
    // An event range and a race range.
    m_db.exec(
        "INSERT INTO tGestionReseau (noepreuvecompetitionind, poste, plageinf, plagesup) VALUES (1, 'POSTE1', 1, 100)");
    m_db.exec("INSERT INTO tGestionReseau (nocourse, poste, plageinf, plagesup) VALUES (1, 'POSTE2', 1, 50)");

    // Stops just before 3.33, the step that moves ekidenofficiel from the competitions to their
    // events and replaces codes in team names.
    qp::upgrade::mettreAJourJusqua(m_db, ui, services, "3.32");
    // Only competition 2 is flagged. Event 3, added below to competition 1, must therefore stay
    // Null while events 1 and 2 come out as -1.
    m_db.exec("UPDATE tCompetition SET ekidenofficiel = -1 WHERE nocompetition = 2");
    m_db.exec("INSERT INTO tEpreuveCompetitionEk (noepreuvecompetition, nocompetition, nomepreuve) VALUES (3, 1, "
              "'Ekiden 1')");
    // A code that is both a department and a league takes the department's name.
    m_db.exec("INSERT INTO tDept (nodept, nomdept, noligue) VALUES ('MAY', 'Département MAY', 'MAY')");
    // The lower case shows that the code is matched whatever its case: team 4 must end as
    // "Département MAY".
    m_db.exec("INSERT INTO tResultatEquipe (noresultatequipe, nocourse, nomequipe) VALUES (4, 1, 'may')");

    // A result that tests true stands for a failure, hence the negation. If this check fails, Qt
    // Test runs none of the test functions.
    QVERIFY(!upgrade::MiseAJourStructureBdd(m_db, ui, services, false));
}

void TestUpgradeSteps::cleanupTestCase()
{
    // The package was built on m_db, so it goes before the database is closed.
    m_paquet.reset();
    m_db.close();
}

void TestUpgradeSteps::rows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("attendu");
    // Both texts are decoded as UTF-8 because many of them hold accented letters.
    auto row = [](const char *nom, const char *sql, const char *attendu) {
        QTest::newRow(nom) << QString::fromUtf8(sql) << QString::fromUtf8(attendu);
    };
    // 2.2
    row("2.2 licensee fields dropped and added",
        "SELECT count(*) FROM pragma_table_info('tLicencie') "
        "WHERE lower(name) IN ('tel', 'email', 'pratiquant', 'typelicence')",
        "2");
    // 3.2
    row("3.2 AT becomes EA in any case, a taken key stays",
        "SELECT categorie, sexe FROM tCategorie WHERE upper(categorie) IN ('AT', 'EA') ORDER BY sexe, categorie",
        "EA:F,AT:M,EA:M");
    // Without a WHERE the query also fixes the number of rows: a second athlete would give
    // "EA,EA".
    row("3.2 athletes", "SELECT categorie FROM tAthlete", "EA");
    row("3.2 races", "SELECT categorie FROM tCourse ORDER BY nocourse", "EA,SE");
    row("3.2 teams", "SELECT categorie FROM tEquipe", "EA");
    row("3.2 qualifiable athletes", "SELECT categorie FROM tQualifiable", "EA");
    row("3.2 qualification criteria", "SELECT categorie FROM tClassementQualif ORDER BY codecommun", "EA,SE");
    // SQLite sorts Null first, so the leading null is event 3, inserted at 3.32, long after this
    // step ran.
    row("3.2 every Ekiden event is 296", "SELECT codeappel FROM tEpreuveCompetitionEk ORDER BY 1", "null,296,296");
    // 3.4
    row("3.4 jury functions", "SELECT count(*), min(ordreedit), max(ordreedit) FROM tJuryQualif WHERE typedonnee = 0",
        "31:10:80");
    // typedonnee divides the table: 31 rows at 0 and 12 at 1, which makes 43 in all.
    row("3.4 jury sub-domains", "SELECT count(*), min(ordreedit), max(ordreedit) FROM tJuryQualif WHERE typedonnee = 1",
        "12:1:12");
    // A Null flag would not be counted, since Null <> 0 is not true in SQL.
    row("3.4 none modifiable", "SELECT count(*) FROM tJuryQualif WHERE modifiable <> 0", "0");
    // The space before the apostrophe belongs to the stored label, so the expected text has it
    // too.
    row("3.4 labels kept as written", "SELECT libdonnee FROM tJuryQualif WHERE ordreedit IN (43, 12) ORDER BY 1",
        "Cordes / Couloirs,Jury d 'arrivée");
    // 3.5
    row("3.5 licence types",
        "SELECT typelicence, libtypelicence, valtypelicence FROM tTypeLicence "
        "WHERE valtypelicence < 7 ORDER BY valtypelicence",
        "COMP:Compétition:0,LOIS:Loisirs:1,TP365:Titre participation 365:2,ENCA:Encadrement:3");
    // A missing table could not give "0", so this also shows that the table exists.
    row("3.5 no nationality", "SELECT count(*) FROM tNationalite", "0");
    // 3.6
    row("3.6 athletes' licence as text", "SELECT typeof(nolicence), nolicence FROM tAthlete", "text:123456");
    // typeof is needed because lire turns values into text, where the number 654321 and the text
    // '654321' look the same.
    row("3.6 jury", "SELECT typeof(nolicence), nolicence FROM tJury", "text:654321");
    row("3.6 qualifiable", "SELECT typeof(nolicence), nolicence FROM tQualifiable", "text:123456");
    row("3.6 licensees", "SELECT typeof(nolicence), nolicence FROM tLicencie WHERE nom = 'MARTIN'", "text:123456");
    // 3.7
    row("3.7 female first names", "SELECT prenom FROM tPrenomF ORDER BY 1", "Anne-Laure,Marie");
    // cid counts from 0, so 7 is the eighth field.
    row("3.7 race categories after sex",
        "SELECT cid FROM pragma_table_info('tCourse') WHERE lower(name) = 'categorieaut'", "7");
    // 3.9
    row("3.9 licence control on", "SELECT controlelicenceaut FROM tCompetition ORDER BY nocompetition", "-1,-1");
    // Both fields must be Null in each competition; a 0 would be counted here.
    row("3.8/3.11 flags not written",
        "SELECT count(*) FROM tCompetition WHERE compositionautoequipe IS NOT NULL "
        "OR cpteinchallengenat IS NOT NULL",
        "0");
    // The old code stays beside the new one. In SQLite's binary order "-" comes before "A", so W-F
    // is listed first.
    row("3.9 Wallis and Futuna", "SELECT noligue, nomligue FROM tLigue WHERE noligue IN ('WAL', 'W-F') ORDER BY 1",
        "W-F:Walis et Futuna,WAL:Walis et Futuna (Old)");
    // Of the two codes only _HF may be left, with its own code as nointerregion. The other code
    // begins with a space.
    row("3.9 outside France", "SELECT noligue, nomligue, nointerregion FROM tLigue WHERE noligue IN (' IN', '_HF')",
        "_HF:Hors France:_HF");
    row("3.9 departments follow their league", "SELECT noligue FROM tDept WHERE nodept = '099'", "_HF");
    row("3.9 department outside France", "SELECT nomdept, noligue FROM tDept WHERE nodept = '000'", "Hors France:_HF");
    // 3.10
    row("3.10 Mayotte", "SELECT nodept, nomdept FROM tDept WHERE nodept IN ('976', '983') ORDER BY 1",
        "976:Mayotte,983:Mayotte_Ancien");
    // 3.11
    row("3.11 CC deleted", "SELECT count(*) FROM tCategorie WHERE categorie = 'CC'", "0");
    // newKeysAndChecksHold relies on this empty table: it inserts two rows and counts two.
    row("3.11 team criteria emptied", "SELECT count(*) FROM tClassementEquipe", "0");
    // 3.12, 3.13, 3.15
    row("3.12 club names kept", "SELECT nomclub FROM tClub ORDER BY noclub", "Paris Université Club,  Section Cross  ");
    // The full name stays in nom; it is not split into prenom.
    row("3.13 jury name", "SELECT nom, prenom, noligue FROM tJury", "DUPONT Jean:null:null");
    row("3.15 birth year as text", "SELECT typeof(anneenaissance), anneenaissance FROM tAthlete", "text:1990");
    row("3.15 qualifiable birth year", "SELECT typeof(anneenaissance) FROM tQualifiable", "text");
    // 3.16, 3.17, 3.30, 3.31
    row("3.16 official 80s end at 84",
        "SELECT categorie, agefin FROM tCategorie WHERE categorie IN ('F80', 'M80') "
        "ORDER BY 1",
        "F80:84,M80:89");
    // F85 reads as ages 85 to 89 and order 40, F90 as ages 90 to 120 and order 41, so the two
    // follow each other without a gap.
    row("3.16 new categories",
        "SELECT categorie, sexe, nomcategorie, categofficiel, vx, mx, ordre, agedebut, agefin "
        "FROM tCategorie WHERE categorie IN ('F85', 'F90', 'M35', 'M85', 'M90') ORDER BY 1",
        "F85:F:null:-1:0:-1:40:85:89,F90:F:null:-1:0:-1:41:90:120,M35:M:null:-1:0:-1:49:35:39,"
        "M85:M:null:-1:0:-1:59:85:89,M90:M:null:-1:0:-1:60:90:120");
    // 69 leaves no overlap with V4, which starts at 70.
    row("3.17 V3 women end at 69", "SELECT agefin FROM tCategorie WHERE categorie = 'V3' AND sexe = 'F'", "69");
    // V4 must end at 79, the year before V5 starts in the next row.
    row("3.17/3.30 V4",
        "SELECT sexe, vx, mx, ordre, agedebut, agefin FROM tCategorie WHERE categorie = 'V4' ORDER BY 1",
        "F:-1:0:24:70:79,M:-1:0:24:70:79");
    // Order 25 places V5 right after V4, which has 24, and 120 closes the last age range.
    row("3.30 V5",
        "SELECT sexe, categofficiel, vx, mx, ordre, agedebut, agefin FROM tCategorie WHERE categorie = 'V5' "
        "ORDER BY 1",
        "F:-1:-1:0:25:80:120,M:-1:-1:0:25:80:120");
    // DISTINCT folds the EA rows of both sexes, so a single 7 means that they agree.
    row("3.31 EA from 7", "SELECT DISTINCT agedebut FROM tCategorie WHERE categorie = 'EA'", "7");
    // 3.18
    row("3.18 race ranges deleted, event ranges kept",
        "SELECT poste, COALESCE(noplageresultat, 'null') FROM tGestionReseau", "POSTE1:null");
    // 3.19, 3.29
    row("3.19 licence type 0 allowed in every type",
        "SELECT valtypelicence, typecompetition, autoriser, bloquant "
        "FROM tAutorisationLicence WHERE valtypelicence = 0 ORDER BY typecompetition",
        "0:1:-1:0,0:2:-1:0,0:3:-1:0,0:4:-1:0,0:5:-1:0");
    row("3.29 competition types", "SELECT notypecompet, nomtypecompet FROM tTypeCompetition ORDER BY 1",
        "1:Cross,2:Ekiden,3:Hors Stade");
    // Competition 1 ends as Hors Stade and competition 2 as Ekiden, the one that initTestCase
    // flags as official.
    row("3.29 competitions moved to type 3", "SELECT notypecompet FROM tCompetition ORDER BY nocompetition", "3,2");
    row("3.29 criteria moved to type 3", "SELECT notypecompet FROM tClassementQualif ORDER BY codecommun", "3,1");
    // 3.20, 3.21, 3.23, 3.30: the package
    row("package rows",
        "SELECT (SELECT count(*) FROM tEpreuve WHERE codeappel = '990'), "
        "(SELECT count(*) FROM tNiveau2010), (SELECT count(*) FROM tAutorisationLicence WHERE valtypelicence = 7)",
        "1:1:1");
    row("3.21 level codes as text", "SELECT typeof(niveaures), niveaures FROM tResultat", "text:12");
    // A code such as IA is not a number, so 12 has to be stored as text beside it.
    row("3.21 level points as text", "SELECT typeof(niveau), niveau FROM tNiveauPoint ORDER BY point",
        "text:12,text:IA");
    // 3.23
    row("3.23 club print labels", "SELECT libimpclubmsl FROM tClub ORDER BY noclub",
        "Paris Université Club,PUC - Section Cross");
    // 3.25, 3.27
    row("3.25 Polynesia league", "SELECT count(*) FROM tLigue WHERE noligue IN ('POL', 'P-F')", "1");
    // The count above accepts either league code; these rows show that the departments use P-F.
    row("3.25/3.27 Polynesia departments",
        "SELECT nodept, noligue FROM tDept WHERE nodept IN ('987', '988') ORDER BY 1", "987:P-F,988:P-F");
    // 3.32
    row("3.32 file versions", "SELECT IDVERSION, DESCRIPTION, CAST(VALEUR AS INTEGER) FROM tVersion ORDER BY 1",
        "1:N° version fichier ligue:-1,2:N° version fichier departement:-1");
    // 3.33
    row("3.33 official Ekiden moved to events",
        "SELECT noepreuvecompetition, ekidenofficiel FROM tEpreuveCompetitionEk ORDER BY 1", "1:-1,2:-1,3:null");
    row("3.33 competition flag dropped",
        "SELECT count(*) FROM pragma_table_info('tCompetition') WHERE lower(name) = 'ekidenofficiel'", "0");
    row("3.33 team names", "SELECT nomequipe FROM tResultatEquipe ORDER BY noresultatequipe",
        "Paris,Ile-de-France,PUC,Département MAY");
    row("3.33 comments kept", "SELECT commentaire FROM tEpreuveCompetitionInd", "Départ 10h");
}

void TestUpgradeSteps::rows()
{
    QFETCH(QString, sql);
    QFETCH(QString, attendu);
    // The result is compared as one text, so a query that can give several rows needs an ORDER BY;
    // otherwise the engine would choose their order.
    QCOMPARE(lire(m_db, sql), attendu);
}

void TestUpgradeSteps::indexesKeepTheirNames()
{
    const schema::TableDef licencie = schema::readTable(m_db, "tLicencie");
    // The && keeps a missing index from being dereferenced, and QVERIFY leaves the test when it
    // fails, so the next line can use the pointer.
    QVERIFY(licencie.index("PrimaryKey") && licencie.index("PrimaryKey")->primary);
    QCOMPARE(licencie.index("PrimaryKey")->fieldsDescription().toLower(), QString("+nolicence"));
    // These indexes are looked up by their field, whatever their name. Passing t as the message
    // names the table that failed.
    for (const char *t : {"tAthlete", "tJury", "tQualifiable"})
        QVERIFY2(schema::findIndexByFields(m_db, t, "+nolicence"), t);
    QCOMPARE(schema::readTable(m_db, "tResultat").index("niveaures")->fieldsDescription().toLower(),
             QString("+niveaures"));
    QCOMPARE(schema::readTable(m_db, "tNiveauPoint").index("niveau")->fieldsDescription().toLower(),
             QString("+niveau"));
}

void TestUpgradeSteps::relationsCascadeAfterTheUpgrade()
{
    Transaction t(m_db); // undone at the end: the other tests read the rows
    // One dependent row for each relation: a record and a podium on result 1, a filter on race 1,
    // a team filter used by team 3, and a range on Ekiden event 1.
    m_db.exec("INSERT INTO tRecordAthlete (norecordathlete, noresultat1) VALUES (1, 1)");
    m_db.exec("INSERT INTO tPodium (nopodium, noresultat1) VALUES (1, 1)");
    m_db.exec("INSERT INTO tFiltreIndiv (nofiltre, nocourse) VALUES (1, 1)");
    m_db.exec("INSERT INTO tFiltreEquipe (nofiltre, nocourse) VALUES (1, 2)");
    m_db.exec("UPDATE tResultatEquipe SET nofiltre = 1 WHERE noresultatequipe = 3");
    m_db.exec("INSERT INTO tGestionReseau (noepreuvecompetitionek, plageinf, plagesup) VALUES (1, 1, 10)");

    m_db.exec("DELETE FROM tResultat WHERE noresultat = 1");
    QCOMPARE(lire(m_db, "SELECT (SELECT count(*) FROM tRecordAthlete), (SELECT count(*) FROM tPodium)"),
             QString("0:0"));
    // Team 3 goes with the filter it was given above; teams 1, 2 and 4 have no part in it and
    // stay.
    m_db.exec("DELETE FROM tFiltreEquipe WHERE nofiltre = 1");
    QCOMPARE(lire(m_db, "SELECT noresultatequipe FROM tResultatEquipe ORDER BY 1"), QString("1,2,4"));
    // The three teams left all hang on race 1, so both counts fall to 0.
    m_db.exec("DELETE FROM tCourse WHERE nocourse = 1");
    QCOMPARE(lire(m_db, "SELECT (SELECT count(*) FROM tFiltreIndiv), (SELECT count(*) FROM tResultatEquipe)"),
             QString("0:0"));
    // POSTE1 from initTestCase hangs on an individual event and the range inserted above on an
    // Ekiden one, so 0 is reached only if both relations cascade.
    m_db.exec("DELETE FROM tEpreuveCompetitionInd");
    m_db.exec("DELETE FROM tEpreuveCompetitionEk");
    QCOMPARE(lire(m_db, "SELECT count(*) FROM tGestionReseau"), QString("0"));
}

void TestUpgradeSteps::newKeysAndChecksHold()
{
    Transaction t(m_db);
    // Criteria that differ only by the cross type are two rows.
    m_db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross) "
              "VALUES ('SE', 'M', '1', 'N', 'CC'), ('SE', 'M', '1', 'N', 'CL')");
    QCOMPARE(lire(m_db, "SELECT count(*) FROM tClassementEquipe"), QString("2"));
    // The birth year refuses the empty text.
    QVERIFY_THROWS_EXCEPTION(Error, m_db.exec("UPDATE tAthlete SET anneenaissance = ''"));
    // A 100-character club name is stored whole.
    const QString nom(100, QLatin1Char('x'));
    m_db.exec("UPDATE tClub SET nomclub = ? WHERE noclub = '075001'", {nom});
    QCOMPARE(m_db.scalar("SELECT nomclub FROM tClub WHERE noclub = '075001'").toString(), nom);
}

// Takes two paths that the shared database does not: the user refuses the first names, and
// tVersion is there before the step that creates it.
void TestUpgradeSteps::refusedFillAndExistingVersionTable()
{
    QTemporaryDir dir;
    Database db;
    creerBaseInitiale(dir.filePath("b.db"));
    db.open(dir.filePath("b.db"));
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    // The first names are asked for in step 3.7, so the run stops just before it.
    qp::upgrade::mettreAJourJusqua(db, ui, services, "3.6");
    {
        // The block ends ForeignKeysOff as soon as the table is created, before the upgrade
        // starts.
        schema::ForeignKeysOff sans(db);
        schema::createTable(db, schema::table("tVersion"));
    }
    ui.answer(Answer::No); // no first names
    // Refusing the first names is not a failure: the upgrade goes on to its end and leaves
    // tPrenomF empty.
    QVERIFY(!upgrade::MiseAJourStructureBdd(db, ui, services, false));
    QCOMPARE(lire(db, "SELECT count(*) FROM tPrenomF"), QString("0"));
    QCOMPARE(lire(db, "SELECT count(*) FROM tVersion"), QString("0")); // 3.32 leaves it as it is
}

void TestUpgradeSteps::fieldOrderKeepsAFieldItDoesNotName()
{
    // A result table with a field of its own, which the field orders of
    // steps 3.24 and 3.29 do not name: the upgrade goes through, the field
    // and its values stay, after the fields the steps place.
    QTemporaryDir dir;
    Database db;
    creerBaseInitiale(dir.filePath("b.db"));
    db.open(dir.filePath("b.db"));
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    // The last version before step 3.24, so the additional field is present when the first of the
    // two field orders is applied.
    qp::upgrade::mettreAJourJusqua(db, ui, services, "3.23");
    schema::addField(db, "tResultat", FieldDef::text("remarque", 20));
    db.exec("UPDATE tResultat SET remarque = 'vu'");
    const QString nombre = lire(db, "SELECT count(*) FROM tResultat");
    // With an empty table the last comparison would be 0 against 0 and prove nothing.
    QVERIFY(nombre != "0");
    QVERIFY(!upgrade::MiseAJourStructureBdd(db, ui, services, false));
    // The expected order is the catalogue's fields, then remarque at the end.
    QStringList attendus = schema::table("tResultat").fieldNames();
    attendus << "remarque";
    QCOMPARE(schema::readTable(db, "tResultat").fieldNames().join(',').toLower(), attendus.join(','));
    QCOMPARE(lire(db, "SELECT count(*) FROM tResultat WHERE remarque = 'vu'"), nombre);
}

void TestUpgradeSteps::stepProcedureReportsItsFailure()
{
    // A table a step creates that is already there stops it with the engine's error.
    Transaction t(m_db);
    // m_db already has the final structure, so a step run a second time meets what it would
    // create.
    try {
        upgrade::MajStructure_3_8_FiltreIndiv(m_db);
        // Reached only if the step threw nothing.
        QFAIL("no failure");
    } catch (const Error &e) {
        QCOMPARE(e.number(), schema::kErrTableExists);
        QVERIFY(!e.description().isEmpty());
    }
    // This step adds a field instead of a table, hence the other error number.
    QCOMPARE(test::numeroErreur([this] { upgrade::MajStructure_3_14(m_db); }), schema::kErrFieldExists);
}

void TestUpgradeSteps::clubLabelsAreCutTo43()
{
    Transaction t(m_db);
    m_db.exec("UPDATE tClub SET nomclub = ? WHERE noclub = '075002'", {QString(60, QLatin1Char('n'))});
    m_db.exec("UPDATE tClub SET sigleclub = NULL WHERE noclub = '075001'");
    MajLibelleClubMaitre(m_db);
    // Club 075002 takes the start of its label from the sigle of 075001: it was "PUC - Section
    // Cross", and with that sigle Null nothing stands before the separator. The 3 characters of "
    // - " and 40 of the 60 letters make 43.
    QCOMPARE(m_db.scalar("SELECT libimpclubmsl FROM tClub WHERE noclub = '075002'").toString(),
             QString(" - ") + QString(40, QLatin1Char('n')));
    // A failure is thrown to the caller, which reports it.
    m_db.exec("ALTER TABLE tClub RENAME COLUMN libimpclubmsl TO autre");
    // The renamed column makes the update fail. SQLite undoes the renaming with the transaction,
    // so the shared table gets its field back.
    QCOMPARE(test::numeroErreur([this] { MajLibelleClubMaitre(m_db); }), kDatabaseErrorNumber);
}

// Runs on a QCoreApplication, without a display. The .moc file is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUpgradeSteps)
#include "tst_upgradesteps.moc"
