/*
 * Upgrades databases from several starting versions, and an exchange file, and compares the
 * structure obtained with the expected one. The first two tests record the steps through the
 * etapeLancee callback, then compare twice: with the structure that the steps alone give, and,
 * after ensureOwnAdditions, with the whole catalogue. The exchange file is compared table by
 * table, since it holds only some of the tables, and it is patched beside a working database that
 * receives the levels.
 */
#include "UpgradeFixture.h"

#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/OwnAdditions.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/upgrade/UpgradeDriver.h"
#include "database/upgrade/VersionCheck.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::upgrade;
using namespace qp::test::upgrade;
using qp::test::ScriptedInteraction;

namespace
{

// An empty list means equal structures. The differences are logged here because a QVERIFY on
// isEmpty would only say that the check failed.
QStringList ecarts(Database &db, const SchemaDef &attendue = schema::catalogue())
{
    const QStringList diffs = schema::compareSchema(attendue, schema::readSchema(db));
    if (!diffs.isEmpty())
        qWarning().noquote() << diffs.join('\n');
    return diffs;
}

// Step versions from `depuis` (exclusive) to the last.
QStringList etapesApres(const QString &depuis)
{
    // Keeps v when depuis is older by version order, not by text order. From "3.32" the result is
    // "3.33" alone, and from "3.33" it is empty.
    QStringList out;
    for (const QString &v : qp::upgrade::versionsEtapes())
        if (version::plusAncienne(depuis, v))
            out << v;
    return out;
}

} // namespace

// The upgrade of an older structure gives, table by table, the structure of
// a new database, running exactly the steps newer than its version.
class TestUpgradeStructure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oldestDatabaseReachesTheCatalogue();
    void everyVersionReachesTheCatalogue_data();
    void everyVersionReachesTheCatalogue();
    void exchangeFileGetsOnlyWhatItsTablesAllow();
};

void TestUpgradeStructure::oldestDatabaseReachesTheCatalogue()
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath("Vindar.db");
    creerBaseInitiale(chemin);
    Database db;
    db.open(chemin);
    // These two checks guard the starting point: a file that already matched the catalogue or
    // carried a version would make the rest prove nothing.
    QVERIFY(!schema::compareSchema(schema::catalogue(), schema::readSchema(db)).isEmpty());
    QVERIFY(!schema::structureVersion(db));

    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    QStringList etapes;
    // The lambda holds etapes by reference and must be set before the upgrade is called.
    services.etapeLancee = [&](const QString &v) { etapes << v; };
    QVERIFY(!upgrade::MiseAJourStructureBdd(db, ui, services, false));

    // The steps give this version's structure; opening the database then
    // brings in the program's own additions, the version unchanged.
    QVERIFY(ecarts(db, structureDesEtapes()).isEmpty());
    // structureVersion gives an optional; value_or turns a missing version into an empty text,
    // which fails the comparison cleanly.
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.33"));
    schema::ensureOwnAdditions(db);
    QVERIFY(ecarts(db).isEmpty());
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.33"));
    // The licensees got their search keys.
    QCOMPARE(db.scalar("SELECT group_concat(nomrecherche || ' ' || prenomrecherche, ',') FROM "
                       "(SELECT * FROM tLicencie ORDER BY nolicence)")
                 .toString(),
             QString("martin paul,durand marie,dubois marie,leroy anne-laure"));
    // With no version stored, each step runs once and in order.
    QCOMPARE(etapes, qp::upgrade::versionsEtapes());
    QCOMPARE(etapes.first(), QString("2.2"));
    QCOMPARE(etapes.last(), QString("3.33"));
    // Official events, licence types and authorisations at 3.20 and 3.30,
    // levels at 3.21, 3.23 and 3.30.
    QCOMPARE(paquet.imports, (QList<int>{0, 2, 3, 4, 4, 0, 2, 3, 4}));
    // The files taken out of the package are temporary and must be gone once the upgrade has
    // ended.
    for (const QString &f : paquet.fichiersExtraits)
        QVERIFY(!QFile::exists(f));
    // The database is open again, shared, with its relations enforced.
    QVERIFY(db.isOpen());
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
    QCOMPARE(db.scalar("PRAGMA locking_mode").toString(), QString("normal"));
}

void TestUpgradeStructure::everyVersionReachesTheCatalogue_data()
{
    QTest::addColumn<QString>("depuis");
    QTest::addColumn<QStringList>("attendues");
    // A database marked "2.2" still receives step 2.2 (the comparison is equal).
    QTest::newRow("2.2") << "2.2" << (QStringList{"2.2"} + etapesApres("2.2"));
    // Versions such as 3.9 and 3.11 would be ordered wrongly as texts. 3.33 is the case where no
    // step is left to run.
    for (const char *v : {"3.2", "3.7", "3.9", "3.11", "3.16", "3.19", "3.25", "3.32", "3.33"})
        QTest::newRow(v) << QString(v) << etapesApres(QString(v));
}

void TestUpgradeStructure::everyVersionReachesTheCatalogue()
{
    QFETCH(QString, depuis);
    QFETCH(QStringList, attendues);
    QTemporaryDir dir;
    const QString chemin = dir.filePath("Vindar.db");
    creerBaseInitiale(chemin);
    Database db;
    db.open(chemin);
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    // For 2.2 only the mark is written and the tables stay in their initial state, which is why
    // step 2.2 is still expected.
    if (depuis == "2.2")
        schema::setStructureVersion(db, depuis);
    else
        qp::upgrade::mettreAJourJusqua(db, ui, services, depuis);
    QCOMPARE(schema::structureVersion(db).value_or(QString()), depuis);

    QStringList etapes;
    // Set only now, so that the steps run to prepare the starting version are not recorded.
    services.etapeLancee = [&](const QString &v) { etapes << v; };
    if (depuis == "3.33") {
        // Nothing to do: the check finds the versions equal.
        QCOMPARE(upgrade::VerifierVersionBdd(db, ui), upgrade::IssueVersion::Egale);
    } else {
        QVERIFY(!upgrade::MiseAJourStructureBdd(db, ui, services, false));
    }
    // Compares order as well as content: a step skipped, repeated or out of place fails here.
    QCOMPARE(etapes, attendues);
    QVERIFY(ecarts(db, structureDesEtapes()).isEmpty());
    schema::ensureOwnAdditions(db);
    QVERIFY(ecarts(db).isEmpty());
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.33"));
}

void TestUpgradeStructure::exchangeFileGetsOnlyWhatItsTablesAllow()
{
    QTemporaryDir dir;
    const QString cheminTravail = dir.filePath("Vindar.db");
    // The working database is new and already has the final structure; only the exchange file is
    // patched.
    createDatabase(cheminTravail);
    Database travail;
    travail.open(cheminTravail);
    const QString cheminEchange = dir.filePath("echange.kzbt");
    creerEchangeInitial(cheminEchange);
    Database copie;
    copie.open(cheminEchange);

    FakePackage paquet(travail);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    services.working = &travail;
    QVERIFY(!upgrade::PatcherBdd(copie, ui, services));
    QVERIFY(ui.messages.isEmpty()); // no team-ranking criteria, no licensees: nothing asked
    QVERIFY(ui.statusTexts.isEmpty());
    QCOMPARE(schema::structureVersion(copie).value_or(QString()), QString("3.33"));

    // The file's own tables have the final structure; the tables that a step
    // creates only with a reference table are absent.
    const SchemaDef lu = schema::readSchema(copie);
    // The tables the file has from the start, then nine that the steps add to it.
    QStringList attendues = kTablesEchange;
    attendues << "tRecord"
              << "tRecordAthlete"
              << "tDEO"
              << "tJuryQualif"
              << "tFiltreIndiv"
              << "tFiltreEquipe"
              << "tGestionReseau"
              << "tNiveau2010"
              << "tVersion";
    // The count rules out additional tables; the loop below then finds each expected one.
    QCOMPARE(lu.tables.size(), attendues.size());
    // The licence numbers stay numbers: their change runs only beside tLicencie.
    const QStringList numerosLicence = {"tAthlete.nolicence: is nolicence Long, expected nolicence Text(10) no-z",
                                        "tJury.nolicence: is nolicence Long, expected nolicence Text(10) no-z",
                                        "tDEO.nolicence: is NOLICENCE Long, expected nolicence Text(10) no-z"};
    // ensureOwnAdditions is not called on this file, so the structure of the steps is the
    // reference, not the whole catalogue.
    const SchemaDef desEtapes = structureDesEtapes();
    QStringList diffs;
    for (const QString &t : attendues) {
        QVERIFY2(lu.table(t), qPrintable(t));
        // The differences come in the order of attendues, so numerosLicence has to list them in
        // that order too.
        diffs << schema::compareTable(*desEtapes.table(t), *lu.table(t));
    }
    // QCOMPARE shows only the first element that differs, so the whole list is logged before it.
    if (diffs != numerosLicence)
        qWarning().noquote() << diffs.join(QLatin1Char(10));
    QCOMPARE(diffs, numerosLicence);
    for (const char *absente : {"tPodium", "tTypeLicence", "tNationalite", "tPrenomF", "tAutorisationLicence"})
        QVERIFY(!lu.table(QString(absente)));
    // 43 is the 31 functions and 12 sub-domains that step 3.4 writes.
    QCOMPARE(copie.scalar("SELECT count(*) FROM tJuryQualif").toInt(), 43);
    QCOMPARE(copie.scalar("SELECT count(*) FROM tCategorie WHERE categorie = 'CC'").toInt(), 0);
    QCOMPARE(copie.scalar("SELECT codeappel FROM tEpreuveCompetitionEk").toString(), QString("296"));
    QCOMPARE(copie.scalar("SELECT count(*) FROM tNiveau2010").toInt(), 0);
    // The levels go to the working database.
    QCOMPARE(paquet.imports, (QList<int>{4, 4, 4}));
    QCOMPARE(travail.scalar("SELECT count(*) FROM tNiveau2010 WHERE codeappel = '990'").toInt(), 1);
    // The patch writes to the working database as well, and must leave no transaction open on it.
    QCOMPARE(travail.transactionDepth(), 0);
}

QTEST_GUILESS_MAIN(TestUpgradeStructure)
#include "tst_upgradestructure.moc"
