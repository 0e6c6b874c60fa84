/*
 * Runs the female first-name import and the overwrite confirmation against a throwaway SQLite
 * file, checking both the data left behind and what the user was shown. Before each test, init()
 * builds two tables and five licensees in a new temporary directory, and cleanup() drops them. A
 * test queues its answers in a ScriptedInteraction before the call, because the questions are
 * answered during it, then reads the messages, status texts and progress recorded there. Failing
 * fills and an import nested in a caller's transaction are covered along with the plain runs.
 */
#include "database/upgrade/ConfirmerEcrasement.h"
#include "database/upgrade/PrenomF.h"
#include "platform/QuestionReplay.h"
#include "testsupport/ScriptedInteraction.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::upgrade;
using qp::test::ScriptedInteraction;

namespace
{
const QString kQuestion = QStringLiteral("Ce traitement opère l'importation de la table des prénoms féminins.\r\n"
                                         "Voulez-vous continuer ?");
const QString kFin = QStringLiteral("Importation des données de la table des licenciés terminée.\r\n"
                                    "La table des prénoms féminins a été importée avec succès.");

// SQLite's NOCASE folds ASCII letters only: 'MARIE' and 'marie' clash on the tPrenomF key,
// 'HÉLÈNE' and 'hélène' do not. Nor does SQLite enforce the 15 of VARCHAR(15). The accent and
// length tests therefore depend on checks made outside the engine.
void creerTables(Database &db)
{
    db.exec("CREATE TABLE tLicencie (nolicence TEXT PRIMARY KEY, nom TEXT COLLATE NOCASE, prenom TEXT COLLATE NOCASE, "
            "sexe TEXT COLLATE NOCASE)");
    db.exec("CREATE TABLE tPrenomF (prenom VARCHAR(15) COLLATE NOCASE PRIMARY KEY)");
}

// The first name is a QVariant so that a test can store NULL by passing an empty one.
void licencie(Database &db, const QString &no, const QVariant &prenom, const QString &sexe)
{
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe) VALUES (?, 'X', ?, ?)", {no, prenom, sexe});
}

// The order is that of the column's NOCASE collation, so 'Ancienne' comes before 'Anne Sophie'
// whatever the case of the letters.
QStringList prenoms(Database &db)
{
    QStringList out;
    for (const QVariantMap &r : db.rows("SELECT prenom FROM tPrenomF ORDER BY prenom"))
        out << r.value("prenom").toString();
    return out;
}
} // namespace

class TestPrenomF : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void replacesWithFemaleNamesInProperCase();
    void updateKeepsExistingRows();
    void updateComparesAccentedLettersWithoutCase();
    void noAnswerChangesNothing();
    void nothingToImportEmptiesTheTable();
    void nameTheFieldRefusesFailsTheFill_data();
    void nameTheFieldRefusesFailsTheFill();
    void nestsInCallersTransaction();
    void overwriteConfirmation_data();
    void overwriteConfirmation();

private:
    // Declared before m_db so that, by reverse destruction, the database goes before the directory
    // holding its file.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

// The four women listed here give three distinct names, the count that the later tests build on.
void TestPrenomF::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>();
    m_db->open(m_dir->filePath("w.db"), true);
    creerTables(*m_db);
    licencie(*m_db, "1", "MARIE", "F");
    licencie(*m_db, "2", "marie", "F");       // same name, other case: one row
    licencie(*m_db, "3", "ANNE SOPHIE", "f"); // sex in lower case still counts
    licencie(*m_db, "4", "PIERRE", "M");
    licencie(*m_db, "6", "jeanne-marie", "F");
}

void TestPrenomF::cleanup()
{
    // The database goes first: on Windows a file still open cannot be deleted with its directory.
    m_db.reset();
    m_dir.reset();
}

void TestPrenomF::replacesWithFemaleNamesInProperCase()
{
    m_db->exec("INSERT INTO tPrenomF VALUES ('Ancienne')");
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    // With false the table is replaced, so 'Ancienne' must go. The expected names also show that a
    // capital follows a space as well as a hyphen: 'ANNE SOPHIE' gives 'Anne Sophie',
    // 'jeanne-marie' gives 'Jeanne-Marie'.
    QVERIFY(ImporterPrenomF(*m_db, ui, false));
    QCOMPARE(prenoms(*m_db), (QStringList{"Anne Sophie", "Jeanne-Marie", "Marie"}));
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages[0].text, kQuestion);
    QCOMPARE(ui.messages[0].icon, Icon::Question);
    QCOMPARE(ui.messages[0].buttons, Buttons::YesNo);
    QCOMPARE(ui.messages[1].text, kFin);
    QCOMPARE(ui.messages[1].icon, Icon::Information);
    QCOMPARE(ui.statusTexts.first().second,
             QString("Importation de la table des prénoms féminins en cours.  Veuillez patienter ..."));
    // The interface must be back at rest once the import returns: status, pointer and progress
    // bar.
    QCOMPARE(ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(ui.pointer, Pointer::Default);
    QVERIFY(!ui.progressVisible);
    QCOMPARE(ui.progressValues.last(), ui.progressMaximum);
}

void TestPrenomF::updateKeepsExistingRows()
{
    m_db->exec("INSERT INTO tPrenomF VALUES ('Ancienne')");
    m_db->exec("INSERT INTO tPrenomF VALUES ('MARIE')");
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    QVERIFY(ImporterPrenomF(*m_db, ui, true));
    // 'MARIE' keeps the spelling it had in the table: the licensees' 'MARIE' and 'marie' match it
    // and neither add a row nor rewrite it as 'Marie'.
    QCOMPARE(prenoms(*m_db), (QStringList{"Ancienne", "Anne Sophie", "Jeanne-Marie", "MARIE"}));
}

// A name already in the table in another case or without its accents is not
// added again, and two spellings of one name in the licensees give one row.
void TestPrenomF::updateComparesAccentedLettersWithoutCase()
{
    m_db->exec("INSERT INTO tPrenomF VALUES ('HÉLÈNE')");
    m_db->exec("INSERT INTO tPrenomF VALUES ('élise')");
    m_db->exec("INSERT INTO tPrenomF VALUES ('Chloe')");
    licencie(*m_db, "7", "hélène", "F");
    licencie(*m_db, "8", "ÉLISE", "F");
    licencie(*m_db, "9", "ÉMILIE", "F");
    licencie(*m_db, "10", "CHLOÉ", "F");
    // Neither spelling is in the table yet, so this pair tests duplicates among the licensees
    // themselves; 'Elodie' is the one expected to stay.
    licencie(*m_db, "11", "ELODIE", "F");
    licencie(*m_db, "12", "ÉLODIE", "F");
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    QVERIFY(ImporterPrenomF(*m_db, ui, true));
    const QStringList lus = prenoms(*m_db);
    // Compared as a set because NOCASE sorts accented letters by their bytes, after 'z', which is
    // not the order a reader would expect.
    QCOMPARE(QSet<QString>(lus.begin(), lus.end()),
             (QSet<QString>{"Anne Sophie", "Chloe", "Elodie", "HÉLÈNE", "Jeanne-Marie", "Marie", "élise", "Émilie"}));
    // A set would hide a duplicate, so the rows are counted too: three already there, three from
    // init(), plus 'Émilie' and 'Elodie'.
    QCOMPARE(lus.size(), 8);
}

void TestPrenomF::noAnswerChangesNothing()
{
    m_db->exec("INSERT INTO tPrenomF VALUES ('Ancienne')");
    ScriptedInteraction ui;
    ui.answer(Answer::No);
    // A refusal returns false before the table is emptied and before any status text is set.
    QVERIFY(!ImporterPrenomF(*m_db, ui, false));
    QCOMPARE(prenoms(*m_db), QStringList{"Ancienne"});
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.statusTexts.isEmpty());
}

// Without any female first name, a replacement empties the table and says
// it is done.
void TestPrenomF::nothingToImportEmptiesTheTable()
{
    m_db->exec("INSERT INTO tPrenomF VALUES ('Ancienne')");
    // The column is NOCASE, so this also deletes the licensee whose sex is 'f' and leaves only
    // PIERRE.
    m_db->exec("DELETE FROM tLicencie WHERE sexe = 'F'");
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    QVERIFY(ImporterPrenomF(*m_db, ui, false));
    QCOMPARE(prenoms(*m_db), QStringList());
    QCOMPARE(ui.messageTexts(), (QStringList{kQuestion, kFin}));
    QCOMPARE(ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(ui.pointer, Pointer::Default);
}

// A name the field cannot hold (longer than 15 characters, or none) fails
// the fill: rolled back, and thrown for the caller to show with its number.
void TestPrenomF::nameTheFieldRefusesFailsTheFill_data()
{
    QTest::addColumn<QVariant>("prenom");
    QTest::addColumn<qint32>("error");
    // 5 letters, a hyphen and 10 letters make 16, one more than the field holds.
    QTest::newRow("16 characters") << QVariant("Marie-Christiane") << customError(714);
    QTest::newRow("no first name") << QVariant() << 3315;
    // Refused by the table itself.
    QTest::newRow("refused by the table") << QVariant("Refusee") << kDatabaseErrorNumber;
}

void TestPrenomF::nameTheFieldRefusesFailsTheFill()
{
    QFETCH(QVariant, prenom);
    QFETCH(qint32, error);
    m_db->exec("INSERT INTO tPrenomF VALUES ('Ancienne')");
    // The trigger is created for each data row but only aborts the insert of 'Refusee', so the
    // other two rows must fail for their own reason.
    m_db->exec("CREATE TRIGGER refus BEFORE INSERT ON tPrenomF WHEN NEW.prenom = 'Refusee' "
               "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    licencie(*m_db, "7", prenom, "F");
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    // Stays empty if nothing is thrown, and the comparison below then fails.
    std::optional<qint32> numero;
    try {
        ImporterPrenomF(*m_db, ui, false);
    } catch (const Error &e) {
        numero = e.number();
    }
    QCOMPARE(numero, std::optional<qint32>(error));
    // The old row is back: emptying the table and filling it are undone together.
    QCOMPARE(prenoms(*m_db), QStringList{"Ancienne"});
    QCOMPARE(ui.messages.size(), 1); // the question: the caller shows the failure
    QCOMPARE(ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(ui.pointer, Pointer::Default);
    QVERIFY(!ui.progressVisible);
    QCOMPARE(m_db->transactionDepth(), 0);
}

void TestPrenomF::nestsInCallersTransaction()
{
    ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    // As the structure upgrade runs it: its question undoes the caller's
    // write, is asked, and the caller runs again; its end message waits for
    // the caller's write to end.
    QuestionReplay questions;
    DeferredInteraction differe(ui, questions);
    int runs = 0;
    withReplayedQuestions(ui, questions, [&](QuestionReplay &) {
        ++runs;
        // Never committed, so leaving the lambda rolls it back, whether by its end or by an
        // exception.
        Transaction outer(*m_db);
        // Inside a lambda, a failing QVERIFY returns from the lambda only; the checks after
        // withReplayedQuestions still run.
        QVERIFY(ImporterPrenomF(*m_db, differe, false));
        // The import has closed its own level and left the caller's open.
        QCOMPARE(m_db->transactionDepth(), 1);
        QCOMPARE(prenoms(*m_db).size(), 3);
        // outer rolled back: the names go with it
    });
    // The first run is cut short by the question, the second goes through with the answer already
    // known.
    QCOMPARE(runs, 2);
    QVERIFY(prenoms(*m_db).isEmpty());
    // One question for two runs, and no end message yet.
    QCOMPARE(ui.messageTexts(), QStringList{"Ce traitement opère l'importation de la table des prénoms féminins.\r\n"
                                            "Voulez-vous continuer ?"});
    differe.showTold();
    QCOMPARE(ui.lastMessage(), QString("Importation des données de la table des licenciés terminée.\r\n"
                                       "La table des prénoms féminins a été importée avec succès."));
}

// An error of 0 means that the call must return 'result'; with another value it must throw, and
// 'result' is not looked at. Answers travel as int and are cast back in the test.
void TestPrenomF::overwriteConfirmation_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("stillThere");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("error");
    QTest::newRow("missing file") << false << int(Answer::No) << true << false << 0 << false << 0;
    // The export replaces the file once its new one is complete: a failed
    // export must still find the old one.
    QTest::newRow("yes keeps it for the export") << true << int(Answer::Yes) << true << true << 1 << false << 0;
    QTest::newRow("no keeps") << true << int(Answer::No) << false << true << 1 << false << 0;
    // Even for a super-user: the file's read-only flag is not forced.
    QTest::newRow("read-only file stays") << true << int(Answer::Yes) << false << true << 1 << true << 70;
}

void TestPrenomF::overwriteConfirmation()
{
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, stillThere);
    QFETCH(int, questions);
    QFETCH(bool, readOnly);
    QFETCH(int, error);
    const QString path = m_dir->filePath("export.txt");
    if (exists) {
        // The inner scope closes the file, so its byte is written and no handle is left open when
        // the confirmation runs.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    ScriptedInteraction ui;
    ui.answer(Answer(answer));
    if (error) {
        try {
            upgrade::ConfirmerEcrasementFichier(ui, path);
            QFAIL("the read-only file was deleted");
        } catch (const Error &e) {
            QCOMPARE(e.number(), error);
            QCOMPARE(e.description(), QString("Permission refusée"));
        }
    } else {
        QCOMPARE(upgrade::ConfirmerEcrasementFichier(ui, path), result);
    }
    // Holds after a Yes too: the confirmation asks but leaves the file in place.
    QCOMPARE(QFile::exists(path), stillThere);
    QCOMPARE(ui.messages.size(), questions);
    if (questions)
        QCOMPARE(ui.lastMessage(), QString("Un fichier portant ce nom existe déjà dans le répertoire.\r\n"
                                           "Si vous continuez, il sera écrasé.\r\n"
                                           "Voulez-vous continuer ?"));
}

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPrenomF)
#include "tst_prenomf.moc"
