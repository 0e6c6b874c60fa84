/*
 * Checks how the stored version of a database is compared with the program's, and what the user is
 * shown as a result. The tests go up from the comparison of two version texts to the reading of
 * the stored version, the check of the working database, the start-up check that also sets the
 * menu level, and the check of an import file. Those of the three checks stamp a new database with
 * a chosen version, queue one answer, then compare both the outcome and the box. init and cleanup
 * run around each data row, so no row sees the database of another.
 */
#include "UpgradeFixture.h"

#include "core/AppContext.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/upgrade/VersionCheck.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::schema;
using namespace qp::upgrade;
using namespace qp::test::upgrade;
using qp::test::ScriptedInteraction;

// Qt Test finds a column's type through its metatype, so addColumn<Answer> needs this declaration,
// as addColumn<Issue> needs the one below.
Q_DECLARE_METATYPE(qp::Answer)

// The outcome of a check; nothing when it failed.
using Issue = std::optional<upgrade::IssueVersion>;
Q_DECLARE_METATYPE(Issue)

namespace
{
// The lines are separated by \r alone, unlike the \r\n of the import messages. The texts are
// compared whole, so the difference counts.
const QString kPlusRecente =
    QStringLiteral("La version de votre base de données est plus récente que celle de QUOREL.\r"
                   "Certains problèmes peuvent survenir lors de l'utilisation.");

QString questionMiseAJour(const QString &stockee)
{
    // Only the stored version varies: "3.32" gives "(V3.32)" in the first line. The target V3.33
    // is written out and has to follow the program's version.
    return QStringLiteral("Votre base de données (V") + stockee + QStringLiteral(") n'est pas au format attendu .\r") +
           QStringLiteral("QUOREL doit mettre votre base de données à jour pour continuer (V3.33).\r") +
           QStringLiteral("Cliquer sur Ok pour effectuer la mise à jour.\r") +
           QStringLiteral("Cliquer sur Annuler pour ne pas effectuer la mise à jour.");
}
} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void comparesPartByPart_data();
    void comparesPartByPart();
    void missingVersionReadsAsFirstStructure();
    void checkOfWorkingDatabase_data();
    void checkOfWorkingDatabase();
    void startUpCheckSetsTheMenuLevel_data();
    void startUpCheckSetsTheMenuLevel();
    void checkOfImportFile_data();
    void checkOfImportFile();

private:
    Database &nouvelleBase(const QString &version);
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

void TestVersionCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>();
}

void TestVersionCheck::cleanup()
{
    // The database goes first, so that its file is closed when the directory is deleted; Windows
    // refuses to delete an open file.
    m_db.reset();
    m_dir.reset();
}

// The tables have the final structure whatever the version given: only the mark changes, which is
// all that the checks are tested on. The reference is to m_db and ends with the current data row.
Database &TestVersionCheck::nouvelleBase(const QString &version)
{
    const QString chemin = m_dir->filePath("Vindar.db");
    createDatabase(chemin);
    m_db->open(chemin);
    schema::setStructureVersion(*m_db, version);
    return *m_db;
}

void TestVersionCheck::comparesPartByPart_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<QString>("autre");
    QTest::addColumn<int>("attendu"); // 2 older, 1 newer, 0 equal, else the error number
    // As texts "3.9" would come after "3.10"; as numbers 9 is below 10.
    QTest::newRow("3.9 older than 3.10") << "3.9"
                                         << "3.10" << 2;
    QTest::newRow("3.10 newer than 3.9") << "3.10"
                                         << "3.9" << 1;
    QTest::newRow("equal") << "3.33"
                           << "3.33" << 0;
    // The second parts, 0 and 33, would say the opposite, but they count only when the first parts
    // are equal.
    QTest::newRow("major decides") << "4.0"
                                   << "3.33" << 1;
    QTest::newRow("first structure") << "1.1"
                                     << "2.2" << 2;
    QTest::newRow("3.34") << "3.34"
                          << "3.33" << 1;
    // 333 and the empty text have no point to split at, and both give error 5.
    QTest::newRow("no point") << "333"
                              << "3.33" << 5;
    QTest::newRow("empty") << ""
                           << "3.33" << 5;
    // The point is there but "x" is not a number, which gives another error, 13.
    QTest::newRow("not a number") << "3.x"
                                  << "3.33" << 13;
    // 70000 is above 32767, the highest signed 16-bit value, and must be refused, not wrapped
    // round to a smaller number.
    QTest::newRow("out of 16 bits") << "3.70000"
                                    << "3.33" << 6;
}

void TestVersionCheck::comparesPartByPart()
{
    QFETCH(QString, stockee);
    QFETCH(QString, autre);
    QFETCH(int, attendu);
    // -1 is neither a comparison result nor an error number of the table, so it cannot match by
    // accident.
    int obtenu = -1;
    try {
        // The results 0 to 2 and the error numbers 5, 6 and 13 do not overlap, so one integer
        // column can hold both.
        obtenu = static_cast<int>(version::comparer(stockee, autre));
    } catch (const Error &e) {
        obtenu = e.number();
    }
    QCOMPARE(obtenu, attendu);
    // The program's version is the structure a new database carries.
    QCOMPARE(kVersionProgramme, QString::fromLatin1(schema::kStructureVersion));
}

void TestVersionCheck::missingVersionReadsAsFirstStructure()
{
    const QString chemin = m_dir->filePath("ancienne.db");
    creerBaseInitiale(chemin, false);
    m_db->open(chemin);
    QVERIFY(!schema::structureVersion(*m_db));
    // This call also writes: it returns 1.1 for a database without a version and stores it, as the
    // next line shows by reading it back.
    QCOMPARE(upgrade::GetVersionStructure(*m_db), QString("1.1"));
    QCOMPARE(schema::structureVersion(*m_db).value_or(QString()), QString("1.1"));
    // Without a second argument the database is compared with the program's version; with one, as
    // below, with the version given.
    QCOMPARE(upgrade::ComparerVersionStructure(*m_db), version::Comparaison::PlusAncienne);
    QCOMPARE(upgrade::ComparerVersionStructure(*m_db, "1.1"), version::Comparaison::Egale);
    // A version is already stored here. 3.10 has to replace 1.1, or the database would read as
    // older than 3.9.
    upgrade::CreerVersionStructure(*m_db, "3.10");
    QCOMPARE(upgrade::ComparerVersionStructure(*m_db, "3.9"), version::Comparaison::PlusRecente);
}

void TestVersionCheck::checkOfWorkingDatabase_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<Answer>("reponse");
    QTest::addColumn<Issue>("attendu"); // nothing: an error shown
    QTest::addColumn<QString>("texte"); // empty: no box
    QTest::addColumn<Icon>("icone");
    // The queued answer is not used in this row, since equal versions show no box.
    QTest::newRow("equal") << "3.33" << Answer::Ok << Issue(IssueVersion::Egale) << QString() << Icon::None;
    // 3.33 is this program's version: a base stamped 3.34 is a newer one.
    QTest::newRow("3.34") << "3.34" << Answer::Ok << Issue(IssueVersion::PlusRecente) << kPlusRecente
                          << Icon::Exclamation;
    QTest::newRow("3.35") << "3.35" << Answer::Ok << Issue(IssueVersion::PlusRecente) << kPlusRecente
                          << Icon::Exclamation;
    QTest::newRow("4.0") << "4.0" << Answer::Ok << Issue(IssueVersion::PlusRecente) << kPlusRecente
                         << Icon::Exclamation;
    QTest::newRow("3.32 OK") << "3.32" << Answer::Ok << Issue(IssueVersion::MiseAJour) << questionMiseAJour("3.32")
                             << Icon::Question;
    // Cancel gives Refus, where OK in the row above gives MiseAJour for the same question.
    QTest::newRow("3.9 Cancel") << "3.9" << Answer::Cancel << Issue(IssueVersion::Refus) << questionMiseAJour("3.9")
                                << Icon::Question;
    // The check throws nothing for a version it cannot read: it shows the error's text in a box
    // and returns no outcome.
    QTest::newRow("malformed") << "333" << Answer::Ok << Issue() << QString("Argument ou appel de procédure incorrect")
                               << Icon::Exclamation;
}

void TestVersionCheck::checkOfWorkingDatabase()
{
    QFETCH(QString, stockee);
    QFETCH(Answer, reponse);
    QFETCH(Issue, attendu);
    QFETCH(QString, texte);
    QFETCH(Icon, icone);
    Database &db = nouvelleBase(stockee);
    ScriptedInteraction ui;
    ui.answer(reponse);
    QCOMPARE(upgrade::VerifierVersionBdd(db, ui), attendu);
    // The checks below read messages[0], so a row without a box has to stop here.
    if (texte.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
        return;
    }
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, texte);
    QCOMPARE(ui.messages[0].icon, icone);
    // Only the update question leaves a choice, with OK as the default; the warning and the error
    // have a single button.
    if (icone == Icon::Question) {
        QCOMPARE(ui.messages[0].title, QString("Version de la base de données"));
        QCOMPARE(ui.messages[0].buttons, Buttons::OkCancel);
        QCOMPARE(ui.messages[0].defaultButton, DefaultButton::First);
    } else {
        QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
    }
}

void TestVersionCheck::startUpCheckSetsTheMenuLevel_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<Answer>("reponse");
    QTest::addColumn<bool>("resultat");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("boites");
    // In this table the level is 2 whenever the check returns true and 0 otherwise. A newer
    // version counts as usable although it shows a box.
    QTest::newRow("equal: usable, silent") << "3.33" << Answer::Ok << true << 2 << 0;
    QTest::newRow("newer: usable after the warning") << "3.35" << Answer::Ok << true << 2 << 1;
    QTest::newRow("older, Cancel: no database") << "3.32" << Answer::Cancel << false << 0 << 1;
    // "3" has no point, so it cannot be read as a version; the error takes one box and the
    // database is refused.
    QTest::newRow("malformed: no database") << "3" << Answer::Ok << false << 0 << 1;
}

void TestVersionCheck::startUpCheckSetsTheMenuLevel()
{
    QFETCH(QString, stockee);
    QFETCH(Answer, reponse);
    QFETCH(bool, resultat);
    QFETCH(int, niveau);
    QFETCH(int, boites);
    const QString chemin = m_dir->filePath("Vindar.db");
    createDatabase(chemin);
    ScriptedInteraction ui;
    ui.answer(reponse);
    AppContext ctx;
    ctx.interaction = &ui;
    ctx.session.database.open(chemin);
    schema::setStructureVersion(ctx.session.database, stockee);
    // 1 is not an expected level in any row, so the check has to write the field both when it
    // accepts and when it refuses.
    ctx.session.niveauMenu = 1;
    QList<int> menus;
    UpgradeServices services;
    services.gestionMenuPrincipal = [&](int n) { menus << n; };
    QCOMPARE(upgrade::ControlerVersionBdd(ctx.session, ctx.ui(), services), resultat);
    QCOMPARE(ctx.session.niveauMenu, niveau);
    // The menu must be told exactly once, with the same level as the session now holds.
    QCOMPARE(menus, QList<int>{niveau});
    QCOMPARE(ui.messages.size(), boites);
    // None of these rows changes the stored version; after Cancel the database is still marked
    // 3.32.
    QCOMPARE(schema::structureVersion(ctx.session.database).value_or(QString()), stockee);
}

void TestVersionCheck::checkOfImportFile_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<Answer>("reponse");
    QTest::addColumn<Issue>("attendu"); // nothing: the version cannot be read
    QTest::addColumn<QString>("texte");
    const QString fin = QStringLiteral("\r\nVoulez-vous continuer ?");
    const QString anterieure =
        QStringLiteral("Le fichier d'importation a une version antérieure (V3.2) à celle de la base "
                       "de travail (V3.33)\r\nLa structure de votre fichier d'importation va être "
                       "modifiée.") +
        fin;
    const QString posterieure =
        QStringLiteral("Le fichier d'importation a une version postérieure (V3.40) à celle de la "
                       "base de travail (V3.33)\r\nL'importation peut échouer.") +
        fin;
    QTest::newRow("equal") << "3.33" << Answer::Yes << Issue(IssueVersion::Egale) << QString();
    // replace works on a copy, so posterieure still says V3.40 for the rows below.
    QTest::newRow("one version newer") << "3.34" << Answer::Yes << Issue(IssueVersion::PlusRecente)
                                       << QString(posterieure).replace("V3.40", "V3.34");
    QTest::newRow("older, Yes") << "3.2" << Answer::Yes << Issue(IssueVersion::MiseAJour) << anterieure;
    QTest::newRow("older, No") << "3.2" << Answer::No << Issue(IssueVersion::Refus) << anterieure;
    QTest::newRow("newer, Yes") << "3.40" << Answer::Yes << Issue(IssueVersion::PlusRecente) << posterieure;
    // A newer import file can be refused, whereas a newer working database only brings a warning
    // with an OK button.
    QTest::newRow("newer, No") << "3.40" << Answer::No << Issue(IssueVersion::Refus) << posterieure;
    QTest::newRow("malformed: no message") << "x" << Answer::Yes << Issue() << QString();
}

void TestVersionCheck::checkOfImportFile()
{
    QFETCH(QString, stockee);
    QFETCH(Answer, reponse);
    QFETCH(Issue, attendu);
    QFETCH(QString, texte);
    Database &db = nouvelleBase(stockee);
    ScriptedInteraction ui;
    ui.answer(reponse);
    // Stays empty when the check throws, which is the outcome the malformed row expects. In
    // another row an exception would fail the comparison below.
    Issue obtenue;
    try {
        obtenue = upgrade::ControlerVersionFichierImport(db, ui);
    } catch (const Error &e) {
        // Here the error reaches the caller and no box is shown, unlike in VerifierVersionBdd.
        QCOMPARE(e.number(), rt::kInvalidCall);
    }
    QCOMPARE(obtenue, attendu);
    if (texte.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
        return;
    }
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.lastMessage(), texte);
    QCOMPARE(ui.messages[0].icon, Icon::Question);
    // Both questions, for an older and for a newer file, are put as Yes or No.
    QCOMPARE(ui.messages[0].buttons, Buttons::YesNo);
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
