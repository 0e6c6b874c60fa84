/*
 * Upgrades an old database file step by step and checks what is kept, undone and shown when the
 * run succeeds, is refused, fails or finds the file in use. Steps 2.2 and 3.2 are committed in a
 * first transaction and 3.3 to 3.11 belong to a second, so a failure in the second must leave
 * version 3.2. ControlerVersionBdd is driven through a session, MiseAJourStructureBdd with its
 * messages on or off, and PatcherBdd as the silent run that still reports its error. Each test
 * supplies a package and scripted answers, and may follow the steps through the etapeLancee
 * callback.
 */
#include "UpgradeFixture.h"

#include "core/AppContext.h"
#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/upgrade/PrenomF.h"
#include "database/upgrade/UpgradeDriver.h"
#include "database/upgrade/VersionCheck.h"
#include "testsupport/ScriptedInteraction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::upgrade;
using namespace qp::test::upgrade;
using qp::test::ScriptedInteraction;

namespace
{
const QString kEnCours = QStringLiteral("Mise à jour de la structure de la base de données.  Veuillez patienter ...");
const QString kSucces = QStringLiteral("La mise à jour de la base de données a été effectuée avec succès !");
// Closing line of the driver's error box, put after the reason; its absence is how a test
// recognises a silent run.
const QString kImpossible = QStringLiteral("Mise à jour de la base de données impossible.");

bool existe(Database &db, const char *table)
{
    return schema::tableExists(db, QString(table));
}
bool aLeChamp(Database &db, const char *table, const char *champ)
{
    return schema::readTable(db, QString(table)).hasField(QString(champ));
}

// A second workstation on the same file, which never waits.
class AutrePoste
{
public:
    // A connection name of its own gives a separate SQLite connection, which meets the locks of
    // the first one as another machine would. With a timeout of 0, a locked file makes the query
    // fail at once. The name is fixed, so only one instance may live at a time.
    explicit AutrePoste(const QString &chemin)
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", "autre_poste");
        m_db.setDatabaseName(chemin);
        m_db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        m_db.open();
    }
    ~AutrePoste()
    {
        m_db.close();
        // The member must let go of the connection before removeDatabase, which otherwise warns
        // that it is still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("autre_poste");
    }
    bool lit()
    {
        QSqlQuery q(m_db);
        const bool ok = q.exec("SELECT count(*) FROM tCategorie") && q.next();
        // Ends the statement so that this read does not itself keep the file in use.
        q.finish();
        return ok;
    }
    // Keeps a read open: the file is in use.
    bool garderLecture()
    {
        // A plain BEGIN takes no lock; the first row read does. The transaction belongs to the
        // connection, so it outlives this query object and lasts until lacher().
        QSqlQuery q(m_db);
        return q.exec("BEGIN") && q.exec("SELECT count(*) FROM tCategorie") && q.next();
    }
    void lacher() { QSqlQuery(m_db).exec("ROLLBACK"); }

private:
    QSqlDatabase m_db;
};
} // namespace

class TestUpgradeDriver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void interactiveUpgradeShowsItsTextsAndMenus();
    void refusalAtStep311KeepsTransactionOne();
    void failureInTransactionTwoUndoesEveryStep_data();
    void failureInTransactionTwoUndoesEveryStep();
    void silentFailureShowsNothing();
    void silentPatchReportsItsError();
    void failingImportToldBeforeTheUpgrade_data();
    void failingImportToldBeforeTheUpgrade();
    void holdsTheFileAloneWhileUpgrading();
    void fileInUseElsewhereIsNotUpgraded();

private:
    // Only the path is kept: each test opens its own connection, and AutrePoste needs the path to
    // open a second one.
    QString m_chemin;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUpgradeDriver::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_chemin = m_dir->filePath("Vindar.db");
    creerBaseInitiale(m_chemin);
}

// The connections are local to the tests, so they are gone by the time the directory is deleted.
void TestUpgradeDriver::cleanup()
{
    m_dir.reset();
}

void TestUpgradeDriver::interactiveUpgradeShowsItsTextsAndMenus()
{
    // Answers are used up in the order the messages appear, so this list follows the course of the
    // upgrade; the final success message has no answer of its own.
    ScriptedInteraction ui;
    ui.answer(Answer::Ok);  // upgrade the database
    ui.answer(Answer::Yes); // female first names
    ui.answer(Answer::Yes); // team-ranking criteria of 3.11
    ui.answer(Answer::Ok);  // the first names' closing message, once the file is free
    AppContext ctx;
    ctx.interaction = &ui;
    ctx.session.database.open(m_chemin);
    // The package works on the very database being upgraded, so what it loads falls under the same
    // transactions as the steps.
    FakePackage paquet(ctx.session.database);
    UpgradeServices services;
    // A plain pointer to a local: the package must outlive the calls that use these services.
    services.package = &paquet;
    QVERIFY(upgrade::ControlerVersionBdd(ctx.session, ctx.ui(), services));
    QCOMPARE(ctx.session.niveauMenu, 2);
    QCOMPARE(ui.messages.size(), 5);
    QCOMPARE(ui.messages[0].title, QString("Version de la base de données"));
    QVERIFY(ui.messages[0].text.startsWith("Votre base de données (V1.1) n'est pas au format attendu ."));
    // The steps' questions come before the file is taken, what they tell
    // once it is free again.
    QCOMPARE(ui.messages[1].text, questionPrenomF().text);
    QVERIFY(ui.messages[2].text.startsWith("Le passage à la version 3.11"));
    QCOMPARE(ui.messages[2].icon, Icon::Information);
    QVERIFY(ui.messages[3].text.startsWith("Importation des données de la table des licenciés terminée."));
    QCOMPARE(ui.messages[4].text, kSucces);
    QCOMPARE(ui.messages[4].icon, Icon::Information);

    QStringList operation;
    // Status texts are pairs of area and text, all in one list; only those of the 'Operation' area
    // are wanted here.
    for (const auto &s : ui.statusTexts)
        if (s.first == "Operation")
            operation << s.second;
    QCOMPARE(operation.first(), kEnCours);
    QCOMPARE(operation.count(kEnCours), 2); // shown again after the first-name fill
    QCOMPARE(operation.last(), QString("Prêt"));
    QCOMPARE(ui.pointer, Pointer::Default);
    // compareSchema returns the differences, so an empty result means that the steps led exactly
    // to the expected structure.
    QVERIFY(schema::compareSchema(structureDesEtapes(), schema::readSchema(ctx.session.database)).isEmpty());
    QCOMPARE(ctx.session.database.scalar("SELECT count(*) FROM tPrenomF").toInt(), 2);
}

void TestUpgradeDriver::refusalAtStep311KeepsTransactionOne()
{
    ScriptedInteraction ui;
    ui.answer(Answer::Ok);
    ui.answer(Answer::Yes);
    // Refusing 3.11 ends the second transaction, although the first names were accepted just
    // before.
    ui.answer(Answer::No); // no to 3.11
    AppContext ctx;
    ctx.interaction = &ui;
    ctx.session.database.open(m_chemin);
    FakePackage paquet(ctx.session.database);
    UpgradeServices services;
    services.package = &paquet;
    QVERIFY(!upgrade::ControlerVersionBdd(ctx.session, ctx.ui(), services));
    QCOMPARE(ctx.session.niveauMenu, 0);
    QCOMPARE(ui.lastMessage(), QString("Abandon procédure\r\n") + kImpossible);
    QCOMPARE(ui.messages.last().icon, Icon::Exclamation);
    QCOMPARE(ui.lastStatus("Operation"), QString("Prêt"));

    Database &db = ctx.session.database;
    QVERIFY(db.isOpen());
    // The connection must come back usable, with its foreign keys enforced.
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
    // An absent version becomes an empty string, so the comparison fails cleanly where reading an
    // empty optional would not.
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.2"));
    // Steps 2.2 and 3.2 stay, those of transaction 2 (3.3 to 3.11) are undone,
    // the first names with them.
    QVERIFY(aLeChamp(db, "tCompetition", "multiposte"));
    QVERIFY(existe(db, "tRecord") && existe(db, "tRecordAthlete"));
    QVERIFY(!aLeChamp(db, "tCompetition", "typelicenceaut"));
    QVERIFY(!existe(db, "tPodium") && !existe(db, "tDEO") && !existe(db, "tPrenomF") && !existe(db, "tFiltreIndiv"));
    QCOMPARE(db.scalar("SELECT count(*) FROM tClassementEquipe").toInt(), 1);

    // The next check offers the upgrade again; steps 3.3 on run again.
    ScriptedInteraction ui2;
    ctx.interaction = &ui2;
    // The callback receives the version of each step as it starts. A first value of 3.3 proves
    // that 2.2 and 3.2, already committed, are not run twice.
    QStringList etapes;
    services.etapeLancee = [&](const QString &v) { etapes << v; };
    QVERIFY(upgrade::ControlerVersionBdd(ctx.session, ctx.ui(), services));
    QCOMPARE(etapes.first(), QString("3.3"));
    QCOMPARE(ctx.session.niveauMenu, 2);
    QVERIFY(schema::compareSchema(structureDesEtapes(), schema::readSchema(db)).isEmpty());
}

// 'cas' selects the fault that the test sets up, 'erreur' is the number the upgrade must return
// for it. A missing package and an incomplete one give the same number.
void TestUpgradeDriver::failureInTransactionTwoUndoesEveryStep_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<qint32>("erreur");
    QTest::newRow("no package") << "sans paquet" << customError(10723);
    QTest::newRow("levels missing from the package") << "niveaux absents" << customError(10723);
    QTest::newRow("user keeps nothing of a file") << "refus import" << customError(894);
    QTest::newRow("import fails") << "import en erreur" << qint32(3022);
    QTest::newRow("field already there") << "champ existant" << schema::kErrFieldExists;
}

void TestUpgradeDriver::failureInTransactionTwoUndoesEveryStep()
{
    QFETCH(QString, cas);
    QFETCH(qint32, erreur);
    Database db;
    db.open(m_chemin);
    FakePackage paquet(db);
    UpgradeServices services;
    services.package = &paquet;
    // One fault per case, each striking after 3.2 is committed. For 'champ existant' the field is
    // added beforehand, so that the step creating it finds it already there.
    if (cas == "sans paquet")
        services.package = nullptr;
    else if (cas == "niveaux absents")
        paquet.absents = {4};
    else if (cas == "refus import")
        paquet.issues = {{3, IssueImportReferentiel::Refuse}};
    else if (cas == "import en erreur")
        paquet.echecs = {{2, 3022}};
    else if (cas == "champ existant")
        db.exec("ALTER TABLE tCompetition ADD COLUMN typelicenceaut INTEGER");

    ScriptedInteraction ui;
    // The last argument turns the driver's own messages off. The error is returned, not thrown,
    // and an empty optional means success.
    const std::optional<Error> echec = upgrade::MiseAJourStructureBdd(db, ui, services, false);
    QVERIFY(echec);
    QCOMPARE(echec->number(), erreur);
    QVERIFY(db.isOpen());
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(schema::structureVersion(db).value_or(QString()), QString("3.2"));
    // Nothing of transaction 2 is left, not even the part of the failing step
    // done before its failure, nor the rows its imports loaded.
    QVERIFY(!existe(db, "tDEO") && !existe(db, "tJuryQualif") && !existe(db, "tTypeLicence"));
    QVERIFY(!existe(db, "tNiveau2010") && !existe(db, "tPrenomF"));
    // The next checks look at data, not structure: a row that must not have stayed, one that must
    // not have gone, and a licence number still stored as a Long with its value.
    QCOMPARE(db.scalar("SELECT count(*) FROM tEpreuve WHERE codeappel = '990'").toInt(), 0);
    QCOMPARE(db.scalar("SELECT count(*) FROM tCategorie WHERE categorie = 'CC'").toInt(), 1);
    QCOMPARE(db.scalar("SELECT nolicence FROM tAthlete").toInt(), 123456);
    QCOMPARE(schema::readTable(db, "tAthlete").field("nolicence")->type, schema::FieldType::Long);
    // Silent: no pointer, status or error box of the driver.
    QVERIFY(!ui.messageTexts().join(' ').contains(kImpossible));
    // Only the driver's text is excluded, since the first-name import may set status texts of its
    // own.
    for (const auto &s : ui.statusTexts)
        QVERIFY(s.second != kEnCours);
}

void TestUpgradeDriver::silentFailureShowsNothing()
{
    Database db;
    db.open(m_chemin);
    ScriptedInteraction ui;
    // Refusing the first names also keeps their import from setting a status text, which lets the
    // test require that there are none at all.
    ui.answer(Answer::No); // no first names
    UpgradeServices services;
    // No package is supplied, hence the same number as in the 'no package' case above.
    QCOMPARE(upgrade::MiseAJourStructureBdd(db, ui, services, false)->number(), customError(10723));
    // Only the questions of the steps: the first names and 3.11.
    QCOMPARE(ui.messages.size(), 2);
    QVERIFY(ui.messages[1].text.startsWith("Le passage à la version 3.11"));
    QVERIFY(ui.statusTexts.isEmpty());
}

void TestUpgradeDriver::silentPatchReportsItsError()
{
    Database copie;
    copie.open(m_chemin);
    ScriptedInteraction ui;
    ui.answer(Answer::No); // first names
    ui.answer(Answer::No); // 3.11, asked in silent mode too
    // There is no package here either, yet the error expected is that of the refusal: the question
    // at 3.11 comes before the package is missed.
    UpgradeServices services;
    // Reported, and given back for the import to end with.
    const std::optional<Error> echec = upgrade::PatcherBdd(copie, ui, services);
    QVERIFY(echec);
    QCOMPARE(echec->number(), customError(894));
    // The reason stands alone, without the line kImpossible that the interactive driver adds.
    QCOMPARE(ui.lastMessage(), QString("Abandon procédure\r\n"));
    QCOMPARE(ui.messages.last().icon, Icon::Exclamation);
    // As in the interactive refusal, the first transaction is kept.
    QCOMPARE(schema::structureVersion(copie).value_or(QString()), QString("3.2"));
}

void TestUpgradeDriver::failingImportToldBeforeTheUpgrade_data()
{
    QTest::addColumn<bool>("interactif");
    // True goes through MiseAJourStructureBdd with its messages on, false through PatcherBdd.
    QTest::newRow("working database") << true;
    QTest::newRow("competition file") << false;
}

// A reference import that fails inside a step reports its error through the
// central handler first; the upgrade's report follows (the driver's at start,
// the silent patch's for a competition file).
void TestUpgradeDriver::failingImportToldBeforeTheUpgrade()
{
    QFETCH(bool, interactif);
    Database db;
    db.open(m_chemin);
    FakePackage paquet(db);
    paquet.echecs = {{2, 3022}};
    UpgradeServices services;
    services.package = &paquet;
    ScriptedInteraction ui;
    ui.answer(Answer::No);  // no first names
    ui.answer(Answer::Yes); // 3.11
    if (interactif)
        QCOMPARE(upgrade::MiseAJourStructureBdd(db, ui, services, true)->number(), qint32(3022));
    else
        QCOMPARE(upgrade::PatcherBdd(db, ui, services)->number(), qint32(3022));
    const QString importation = QStringLiteral("L'erreur suivante s'est déclenchée:\r\n\r\nImport en erreur\r\n No : "
                                               "3022\r\n Source : ImporterFichierReferentiel\r\n");
    const QStringList dits = ui.messageTexts();
    // Two questions, then the report of the failing import, then that of the upgrade.
    QCOMPARE(dits.size(), 4);
    QCOMPARE(dits[2], importation);
    // Both reports carry the same error text; only the driver's ends with kImpossible.
    QCOMPARE(dits[3], interactif ? importation + kImpossible : importation);
    QCOMPARE(ui.messages[2].icon, Icon::Exclamation);
    QVERIFY(db.isOpen());
    QCOMPARE(db.transactionDepth(), 0);
}

void TestUpgradeDriver::holdsTheFileAloneWhileUpgrading()
{
    Database db;
    db.open(m_chemin);
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    AutrePoste autre(m_chemin);
    // Shows that the second connection can read before the upgrade, so a failed read later can
    // only come from the upgrade holding the file.
    QVERIFY(autre.lit());
    QList<bool> lectures;
    // Called from within the upgrade, so the read is tried while a step is under way. 3.2 is in
    // the first transaction and 3.20 comes after the second ends at 3.11: the file must stay held
    // from one transaction to the next.
    services.etapeLancee = [&](const QString &v) {
        if (v == "3.2" || v == "3.20")
            lectures << autre.lit();
    };
    QVERIFY(!upgrade::MiseAJourStructureBdd(db, ui, services, false));
    // The exact list also proves that both steps were reached, once each.
    QCOMPARE(lectures, (QList<bool>{false, false}));
    QVERIFY(autre.lit()); // shared again afterwards
}

void TestUpgradeDriver::fileInUseElsewhereIsNotUpgraded()
{
    Database db;
    db.open(m_chemin);
    FakePackage paquet(db);
    ScriptedInteraction ui;
    UpgradeServices services;
    services.package = &paquet;
    AutrePoste autre(m_chemin);
    // The read must be open before the upgrade starts, as it is what prevents the file from being
    // taken.
    QVERIFY(autre.garderLecture());
    // The messages are on here, so the error is both returned and shown.
    QCOMPARE(upgrade::MiseAJourStructureBdd(db, ui, services, true)->number(), kDatabaseBusyNumber);
    // Told in French, the upgrade's own line after it, without the
    // statement nor the engine's words.
    QCOMPARE(ui.lastMessage(), "La base de données est occupée par un autre poste : rien n'a été enregistré. "
                               "Recommencez dans quelques instants.\r\n" +
                                   kImpossible);
    autre.lacher();
    QVERIFY(db.isOpen());
    // No version was written: had the first transaction gone through, this would give 3.2.
    QVERIFY(!schema::structureVersion(db));
    QVERIFY(!existe(db, "tRecord"));
}

QTEST_GUILESS_MAIN(TestUpgradeDriver)
#include "tst_upgradedriver.moc"
