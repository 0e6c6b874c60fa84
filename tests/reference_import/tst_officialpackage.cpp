/*
 * Runs the imports of the official references (licence types, authorisations, leagues,
 * departments, events, levels and the parameter file) and checks the rows, the message boxes and
 * the logs they leave. The cases that need a database build a Fixture of their own, write
 * tab-separated files or pack members into a package, then queue the answers the scripted user
 * interface will give before calling the import. A question with no queued answer takes its
 * default button. Most cases enter by one importer or by the whole package update; the upgrade
 * cases go through mettreAJour, which rebuilds an old database first.
 */
#include "reference_import/ImportFixture.h"

#include "database/OwnAdditions.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "database/upgrade/UpgradeDriver.h"
#include "model/competition/cCompetitions.h"
#include "platform/Zip.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/LicenceTypeUpkeep.h"
#include "upgrade/UpgradeFixture.h"

#include "core/Runtime.h"

#include <QFile>
#include <QTest>

using namespace qp;
using namespace qp::test;
using namespace qp::test::refimport;
using namespace qp::reference_import;

namespace
{

// The few leagues and departments a new base held before it knew France's:
// these cases count what a league file leaves out of that small set.
void peuDeLigues(Fixture &f)
{
    // Five leagues stay. leaguesAskBeforeLosingCompetitions relies on this: its file drops MAY and
    // adds IDF, so the count is five again afterwards.
    f.db().exec("DELETE FROM tLigue WHERE noligue NOT IN ('_HF', 'ARA', 'MAY', 'P-F', 'W-F')");
    // 075 is among the departments removed, so a case that starts here and finds it after an
    // import knows that the import wrote it.
    f.db().exec("DELETE FROM tDept WHERE nodept NOT IN ('000', '001', '976', '987')");
}

// The mask holds one bit per licence type number: 0b0010 is type 1 alone, 0b0011 types 0 and 1.
// Left out, it is stored as NULL, which competitionsAdmitTheReplacement tells apart from a mask.
void ajouterCompetition(Fixture &f, int numero, const QString &dept, const QVariant &masque = QVariant())
{
    // The values are bound rather than written into the text, so a null QVariant reaches the
    // column as NULL.
    f.db().exec("INSERT INTO tCompetition (nocompetition, nomcompetition, nodept, typelicenceaut) VALUES (?, ?, ?, ?)",
                {numero, QString("Compétition %1").arg(numero), dept, masque});
}

} // namespace

// Qt Test calls each slot, feeding it the rows of the slot of the same name ending in _data where
// there is one. The class has no field, so nothing passes from one case to the next, and a new
// case must build its own state.
class TestOfficialPackage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyOfLicenceFiles_data();
    void keyOfLicenceFiles();
    void licenceTypeRules_data();
    void licenceTypeRules();
    void licenceTypesGoByNumber();
    void licenceTypesNoKeepsBothTables();
    void authorisations();
    void leaguesNotNewerChangeNothing();
    void leaguesAskBeforeLosingCompetitions();
    void deletionQuestionAnsweredByEnter_data();
    void deletionQuestionAnsweredByEnter();
    void leaguesWithoutVersionAsk_data();
    void leaguesWithoutVersionAsk();
    void leaguesLogEveryError();
    void departmentsOfAnEmptyTable();
    void refusedLineLeavesItsKeyFree_data();
    void refusedLineLeavesItsKeyFree();
    void packageUpdateOfACleanPackage();
    void packageUpdateSummarisesTheFailures();
    void packageEventsFileOfItsHeaderAlone();
    void packagePointsLineRefusedKeepsThePoints_data();
    void packagePointsLineRefusedKeepsThePoints();
    void packageUpdateCleanButItsParameterFile_data();
    void packageUpdateCleanButItsParameterFile();
    void packageWithAMissingMemberStopsThere();
    void memberThePackageDoesNotGive_data();
    void memberThePackageDoesNotGive();
    void packageLeagueBlockHoldsItsTitleOnly();
    void hiddenFrontEnds();
    void competitionsMasksThatFailSayNothing();
    void busyDatabaseIsExplained();
    void parameterFile_data();
    void parameterFile();
    void obsoleteLicenceTypes();
    void competitionsAdmitTheReplacement();
    void oldestStructureUpgradesWithThePackage();
    void upgradeWithoutThePackage_data();
    void upgradeWithoutThePackage();
    void upgradeAnsweredNo();
    void upgradeStoppedByAMemberThatGivesNoRow_data();
    void upgradeStoppedByAMemberThatGivesNoRow();
    void refusedAuthorisationsChangeNothing_data();
    void refusedAuthorisationsChangeNothing();
};

// The value -1 can stand for a refusal because no accepted key is negative: the text "-1" is
// itself one of the refused rows.
void TestOfficialPackage::keyOfLicenceFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key"); // -1: refused
    QTest::newRow("12") << "12" << 12;
    // The last number a one-byte key can hold; the next row, 256, is the first one refused.
    QTest::newRow("255") << "255" << 255;
    QTest::newRow("256") << "256" << -1;
    // Only plain digits make a key: an exponent, a letter, a sign before or after and a decimal
    // comma are refused rather than read in part.
    QTest::newRow("1e3") << "1e3" << -1;
    QTest::newRow("12a") << "12a" << -1;
    QTest::newRow("negative") << "-1" << -1;
    // Spaces around the digits are dropped, but a text of spaces alone is a refusal and not the
    // key 0.
    QTest::newRow("spaces") << " 7 " << 7;
    QTest::newRow("1,5") << "1,5" << -1;
    QTest::newRow("5-") << "5-" << -1;
    QTest::newRow("blank") << "   " << -1;
}

void TestOfficialPackage::keyOfLicenceFiles()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    // The empty optional of a refused text becomes -1, so that one comparison serves both
    // outcomes.
    QCOMPARE(lireCleOctet(text).value_or(-1), key);
}

// The fields come in the order type, label, number, obsolete mark, replacement. An empty reason
// means that the line must be accepted; otherwise the reason is the one fault that the format must
// report.
void TestOfficialPackage::licenceTypeRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    // Both the obsolete mark and the replacement are in lower case here: the mark must be accepted
    // and the replacement must come out as "COMP".
    QTest::newRow("valid") << "COMP\tCompétition\t0\tn\tcomp" << QString();
    // The obsolete mark and the replacement may be left out altogether.
    QTest::newRow("short line") << "COMP\tCompétition\t0" << QString();
    QTest::newRow("type blank") << " \tx\t1" << raison("Type licence absent!");
    // Eleven characters, one past the limit. The label of 101 and the number 256 below test their
    // own limits in the same way.
    QTest::newRow("type of 11") << "ABCDEFGHIJK\tx\t1"
                                << raison("Le Type de licence ne doit pas dépassé 10 caractères!");
    QTest::newRow("label of 101") << "A\t" + QString(101, 'l') + "\t1"
                                  << raison("Le libellé de Type de licence ne doit pas dépassé 100 caractères!");
    QTest::newRow("number blank") << "A\tx\t" << raison("Clé du type de licence absente!");
    QTest::newRow("number 256") << "A\tx\t256" << raison("La clé  valtypelicence doit être numérique est <= 255!");
    // Spaces around a value are no part of it: " O" is obsolete.
    QTest::newRow("obsolete with a space") << "COMP\tCompétition\t0\t O" << QString();
    QTest::newRow("obsolete OUI") << "A\tx\t1\tOUI" << raison("Type de licence obsolete - O, N ou rien attendu!");
    QTest::newRow("replacement of 11") << "A\tx\t1\tO\tABCDEFGHIJK"
                                       << raison(
                                              "Le Type de licence de remplacement ne doit pas dépassé 10 caractères!");
    // The type is blank, the number too high and the mark unknown. The checks stop at the first
    // fault in the order of the fields, so only the type is reported.
    QTest::newRow("first fault only") << "\tx\t999\tZ" << raison("Type licence absent!");
}

void TestOfficialPackage::licenceTypeRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    // The parse result holds either the line's values or the check that refused it; the two
    // branches below each ask for the alternative their row expects.
    const auto r = TypeLicenceFormat().parse(tabLine(line));
    if (reason.isEmpty()) {
        // This check must come before the std::get below, which throws when the variant holds the
        // refusal instead.
        QVERIFY(std::holds_alternative<LigneTypeLicence>(r));
        const LigneTypeLicence &l = std::get<LigneTypeLicence>(r);
        // Only the row "valid" begins this way, the mark being a small "n"; it is the row that
        // gives a replacement to look at.
        if (line.startsWith("COMP\tCompétition\t0\tn"))
            QCOMPARE(l.remplacement.toString(), QString("COMP"));
        return;
    }
    // The whole list is compared, so a second reason added by a later check would fail the case as
    // surely as a wrong one.
    QCOMPARE(std::get<LineCheck>(r).reasons, QStringList{reason});
}

// A type is identified by its number and not by its code: the file can rename type 0 from COMP to
// COMPET, and a number that it leaves out is deleted.
void TestOfficialPackage::licenceTypesGoByNumber()
{
    Fixture f;
    // Types 3 and 2 each get an authorisation, to tell apart a type the file does not mention from
    // one whose line was only rejected: the first must lose its authorisation, the second keep it.
    f.db().exec("INSERT INTO tAutorisationLicence VALUES (3, 1, -1, 0), (2, 1, -1, 0)");
    // Four lines follow the header: numbers 0, 1, 2 and 0 again. The label of number 2 has 101
    // characters and is refused, which leaves the three valid lines and the one invalid line that
    // the log counts below.
    const QString chemin = f.fichier("types.txt", {"entête", "COMP\tCompétition\t0\tN", "LOIS\tLoisirs\t1\tO\tcomp",
                                                   "TP\t" + QString(101, 'x') + "\t2", "COMPET\tCompétition FFA\t0"});
    // Answers the question raised by the rejected line: go on with the valid ones.
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterTypesLicence(f.db(), f.ui, chemin, QString(), f.errImportRefOff()).result,
             ImportResult::PartlyImported);
    // Number 3 is absent from the file: gone with its authorisation; the
    // rejected line of number 2 keeps its row.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tTypeLicence"), 3);
    // Deleting a type must take its authorisations with it, or they would point to a number that
    // no longer exists.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence WHERE valtypelicence = 3"), 0);
    QCOMPARE(f.ligne("SELECT libtypelicence FROM tTypeLicence WHERE valtypelicence = 2").value("libtypelicence"),
             QVariant("Titre participation 365"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence WHERE valtypelicence = 2"), 1);
    // Two lines of one number: one row, the later line's values; both lines
    // valid, the label's line alone refused.
    QCOMPARE(f.ligne("SELECT typelicence, libtypelicence FROM tTypeLicence WHERE valtypelicence = 0"),
             (QVariantMap{{"typelicence", "COMPET"}, {"libtypelicence", "Compétition FFA"}}));
    // The log counts four lines read and three valid, so the repeated number 0 is no error here,
    // whereas the authorisations importer refuses a repeated key as "Doublon".
    const QString log = Fixture::lire(f.errImportRefOff());
    QVERIFY(!log.contains("Doublon"));
    QVERIFY(log.endsWith("Nombre d'enreg. lus         : 4\r\nNombre d'enreg. valides     : 3\r\n"
                         "Nombre d'enreg. invalides   : 1\r\n"));
    // The mark "O" is stored as -1, and the replacement written "comp" in the file is stored in
    // capitals.
    const QVariantMap lois = f.ligne("SELECT * FROM tTypeLicence WHERE valtypelicence = 1");
    QCOMPARE(lois.value("typelicenceobsolete").toInt(), -1);
    QCOMPARE(lois.value("typelicenceremplace"), QVariant("COMP"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des types de licence"));
}

// Two ways of importing nothing: the user refuses to go on after a rejected line, or the file has
// only its header. Neither may empty the tables, although an import deletes the types that its
// file leaves out.
void TestOfficialPackage::licenceTypesNoKeepsBothTables()
{
    Fixture f;
    const qint64 types = f.compter("SELECT COUNT(*) FROM tTypeLicence");
    const qint64 autorisations = f.compter("SELECT COUNT(*) FROM tAutorisationLicence");
    // Number 300 is out of range, which raises the question; the valid LOIS line beside it must
    // not be written either once the answer is No.
    const QString chemin = f.fichier("types.txt", {"entête", "LOIS\tLoisirs\t1", "X\tx\t300"});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterTypesLicence(f.db(), f.ui, chemin, QString(), f.errImportRefOff()).result,
             ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tTypeLicence"), types);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence"), autorisations);

    // No question comes here, so no answer is queued: the import stops at the message about the
    // empty file.
    const QString entete = f.fichier("entete.txt", {"entête"});
    QCOMPARE(ImporterTypesLicence(f.db(), f.ui, entete, QString(), f.errImportRefOff()).result,
             ImportResult::NothingImported);
    QCOMPARE(f.ui.lastMessage(), QString("Fichier d'importation vide !"));
    QCOMPARE(f.ui.beeps, 1); // the rejected lines only
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tTypeLicence"), types);
}

// The key is the pair of licence type and competition type. Of the four lines only the first is
// good: the second repeats the pair 0 and 1, the third has an unknown mark, and the fourth a
// competition type over 255.
void TestOfficialPackage::authorisations()
{
    Fixture f;
    const QString chemin = f.fichier("autorisations.txt", {"entête", "0\t1\to\tN", "0\t1\tN\tN", "1\t2\tX", "2\t300"});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterAutorisationsTypeLicence(f.db(), f.ui, chemin, QString(), f.errImportRefOff()).result,
             ImportResult::PartlyImported);
    // One row in the whole table: the valid line replaces what was stored.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence"), 1);
    // A small "o" counts as yes, stored as -1. The value also shows that the first line of the
    // pair won, since the duplicate says "N".
    QCOMPARE(f.compter("SELECT autoriser FROM tAutorisationLicence"), -1);
    const QString log = Fixture::lire(f.errImportRefOff());
    QVERIFY(
        log.contains("ligne 3\r\n     Doublon dans la clé valtypelicence + typecompetition !\r\n0\t1\tN\tN\r\n\r\n"));
    QVERIFY(log.contains("ligne 4\r\n     Type de licence autorisé - O, N ou rien attendu!"));
    QVERIFY(log.contains("ligne 5\r\n     La clé  typecompetition doit être numérique est <= 255!"));
}

// The fourth field of the first line is the file's version. An equal version is not newer, so the
// file is passed over in silence, reported as a success, and the departments may still follow.
void TestOfficialPackage::leaguesNotNewerChangeNothing()
{
    Fixture f;
    // The same number as in the file below: the edge between a newer file and one to be passed
    // over.
    f.db().exec("UPDATE tVersion SET valeur = 5 WHERE idversion = 1");
    const QString chemin = f.fichier("ligue.txt", {"ARA\tAutre nom\t\t5"});
    const ReferentielLigneResult r = ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff());
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    QVERIFY(r.departementsAImporter);
    QVERIFY(f.ui.messages.isEmpty());
    // The file gives another name for ARA; the old one shows that no line of it was applied.
    QCOMPARE(f.ligne("SELECT nomligue FROM tLigue WHERE noligue = 'ARA'").value("nomligue"),
             QVariant("Auvergne-Rhône-Alpes"));
}

// The same file is imported twice, first answered No, then Yes. The second run is only possible
// because the first leaves the stored version as it was, so the file is still newer.
void TestOfficialPackage::leaguesAskBeforeLosingCompetitions()
{
    Fixture f;
    // With the small set, MAY is the only stored league that the file below leaves out.
    peuDeLigues(f);
    // The competition of 976 goes with the league MAY, while that of 001, in ARA, must survive.
    ajouterCompetition(f, 1, "976");
    ajouterCompetition(f, 2, "001");
    // One club for each outcome: an official number in the deleted league, an official number in a
    // league that stays, and a number made in the program within the deleted league. The second
    // begins with 976 too, so it is the league that decides and not the number.
    f.db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('976001', 'Club', 'MAY'), "
                "('976002', 'Autre', 'ARA'), ('97 01A', 'Local', 'MAY')");
    // Version 7 stands on the first line alone; the lines after it have three fields. IDF is new,
    // and ARA has a new name.
    const QString chemin = f.fichier("ligue.txt", {"_HF\tHors France\t_HF\t7", "ARA\tAURA\t", "P-F\tPolynésie\tO-M",
                                                   "W-F\tWalis et Futuna\tO-M", "IDF\tIle-de-France\t"});
    // "Non": nothing deleted.
    f.ui.answer(Answer::No);
    ReferentielLigneResult r = ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff());
    QCOMPARE(f.ui.messages.size(), 1);
    const MessageBox &q = f.ui.messages.first();
    QCOMPARE(q.title, QString("Mise à jour des ligues"));
    QCOMPARE(q.defaultButton, DefaultButton::First);
    QCOMPARE(q.icon, Icon::Critical);
    QCOMPARE(q.text, QString("ATTENTION ! La suppression des ligues va entrainer la suppression des compétitions !\r\n"
                             "Vous devez archiver votre base avant de continuer.\r\nVoulez-vous continuer le "
                             "traitement ? (les compétitions seront définitivement supprimées)"));
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    // The result says that all went well, yet this flag tells the caller not to go on to the
    // departments, which would rest on leagues that were not updated.
    QVERIFY(!r.departementsAImporter);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLigue WHERE noligue = 'MAY'"), 1);
    // The version is untouched by a No, so the next import asks the same question again.
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 1"), -1);

    f.ui.answer(Answer::Yes);
    r = ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff());
    QVERIFY(r.departementsAImporter);
    // _HF, ARA, P-F, W-F and IDF.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLigue"), 5);
    QCOMPARE(f.ligne("SELECT nomligue FROM tLigue WHERE noligue = 'ARA'").value("nomligue"), QVariant("AURA"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tCompetition"), 1);
    // The department of the deleted league goes too, and its competition with it.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept WHERE nodept = '976'"), 0);
    // The official clubs of the deleted league go, with the notice; the
    // others and the clubs made in the program stay; the version is kept.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub = '976001'"), 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub IN ('976002', '97 01A')"), 2);
    QCOMPARE(f.ui.lastMessage(), QString("L’import de la table des ligues a généré la suppression des Clubs.\r\n"
                                         "Vous devez mettre à jour votre fichier des clubs dès que possible"));
    QCOMPARE(f.ui.messages.last().icon, Icon::Information);
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 1"), 7);
}

// Enter on the deletion question answers its default, "Oui": the leagues
// or the departments the file no longer names are deleted, with the
// competitions that hang on them, and the file's version is stored.
void TestOfficialPackage::deletionQuestionAnsweredByEnter_data()
{
    // One body serves both importers; this column chooses between the leagues and the departments.
    QTest::addColumn<bool>("ligues");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("supprimee"); // the count of it must fall to 0
    // MAY is stored but not named here, which makes it the league to delete.
    QTest::newRow("leagues") << true
                             << QStringList{"_HF\tHors France\t_HF\t7", "ARA\tAURA\t", "P-F\tPolynésie\tO-M",
                                            "W-F\tWalis et Futuna\tO-M"}
                             << "Mise à jour des ligues"
                             << "SELECT COUNT(*) FROM tLigue WHERE noligue = 'MAY'";
    // 976 is the stored department that this file leaves out; the other three are named and stay.
    QTest::newRow("departments") << false
                                 << QStringList{"000\tHors France\t_HF\t7", "001\tAin\tARA", "987\tPolynésie\tP-F"}
                                 << "Mise à jour des départements"
                                 << "SELECT COUNT(*) FROM tDept WHERE nodept = '976'";
}

void TestOfficialPackage::deletionQuestionAnsweredByEnter()
{
    QFETCH(bool, ligues);
    QFETCH(QStringList, lignes);
    QFETCH(QString, titre);
    QFETCH(QString, supprimee);
    Fixture f;
    peuDeLigues(f);
    // The competition in 976 is lost in both rows, by its league in the first and by its
    // department in the second; the one in 001 is there to be kept.
    ajouterCompetition(f, 1, "976");
    ajouterCompetition(f, 2, "001");
    // No answer is queued before the import: the scripted interface then presses the default
    // button, as Enter would.
    const QString chemin = f.fichier(ligues ? "ligue.txt" : "Departement.txt", lignes);
    // The row must exist beforehand, or finding zero after the import would prove nothing.
    QCOMPARE(f.compter(supprimee), 1);
    const ImportResult r = ligues ? ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff()).outcome.result
                                  : ImporterDepartements(f.db(), f.ui, chemin, f.errImportRefOff()).result;
    QCOMPARE(r, ImportResult::AllImported);
    QVERIFY(!f.ui.messages.isEmpty());
    const MessageBox &q = f.ui.messages.first();
    QCOMPARE(q.title, titre);
    QCOMPARE(q.buttons, Buttons::YesNo);
    QCOMPARE(q.defaultButton, DefaultButton::First);
    QCOMPARE(f.compter(supprimee), 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tCompetition"), 1);
    // Row 1 of tVersion holds the version of the leagues and row 2 that of the departments; 7 is
    // the fourth field of the first line in both files.
    QCOMPARE(f.compter(QString("SELECT valeur FROM tVersion WHERE idversion = %1").arg(ligues ? 1 : 2)), 7);
}

// A first line without version, or whose version is no number, is an
// error: nothing is deleted or added, and the user is asked whether to go
// on; Yes keeps the result (-2) and writes the file's version, -1 when it
// had none.
void TestOfficialPackage::leaguesWithoutVersionAsk_data()
{
    // Each row gives the first line of the file, the error it must log, and the version found once
    // the user has agreed to go on.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("stored"); // tVersion after Yes
    QTest::newRow("three fields") << "ARA\tAURA\t"
                                  << "-2 Le format du fichier des ligues est incorrect. Manque t'il le N° de version ? "
                                     "(les ligues n'ont pas été importées)"
                                  << -1;
    // The 4 expected here is the version that the case stores before the import: text that is no
    // number leaves it in place, whereas a missing field writes -1.
    QTest::newRow("version not a number") << "ARA\tAURA\t\tdix"
                                          << "13 Incompatibilité de type" << 4;
}

void TestOfficialPackage::leaguesWithoutVersionAsk()
{
    QFETCH(QString, first);
    QFETCH(QString, logged);
    QFETCH(int, stored);
    Fixture f;
    peuDeLigues(f);
    // A known version other than -1, so that the two outcomes after Yes can be told apart.
    f.db().exec("UPDATE tVersion SET valeur = 4 WHERE idversion = 1");
    // The second line is well formed; it must still not be added, because the fault in the first
    // line stops the file.
    const QString chemin = f.fichier("ligue.txt", {first, "IDF\tIle-de-France\t"});
    f.ui.answer(Answer::No);
    ReferentielLigneResult r = ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff());
    // After No the result is still a full success and the departments may follow; only the log and
    // the unchanged version tell of the error.
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    QVERIFY(r.departementsAImporter);
    // The whole log is compared: a rule of 51 dashes, the heading, the error with its number, then
    // the faulty line as it stands in the file. The IDF line must not appear.
    QCOMPARE(Fixture::lire(f.errImportRefOff()), QString(51, '-') +
                                                     "\r\nErreur lors de la mise à jour de la table Ligue\r\n" +
                                                     logged + "\r\nLigne 1 : " + first + "\r\n");
    QCOMPARE(f.ui.messages.size(), 1);
    const MessageBox &q = f.ui.messages.first();
    QCOMPARE(q.title, QString("Importation des ligues"));
    QCOMPARE(q.text, QString("Erreur lors de l'importation du référentiel ligue\r\nVeuillez consulter les logs pour "
                             "plus de détails\r\n\r\nVoulez-vous continuer ?"));
    // The default is the second button, "Non", unlike the deletion question whose default is the
    // first: Enter does not carry on past an error.
    QCOMPARE(q.defaultButton, DefaultButton::Second);
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 1"), 4);

    // The same file again: the No above left version 4 in place, so the import meets the same
    // error and asks once more.
    f.ui.answer(Answer::Yes);
    r = ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff());
    QCOMPARE(r.outcome.result, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLigue WHERE noligue = 'IDF'"), 0);
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 1"), stored);
}

// Every error of a newer file is logged, its number, a space and the
// description, then the line with its number, the first starting the log
// afresh. A line of two fields counts its missing field as an error and is
// written with its third column empty; its key is taken, so a later line of
// that key is a duplicate.
void TestOfficialPackage::leaguesLogEveryError()
{
    Fixture f;
    peuDeLigues(f);
    const QString fautes = f.fichier("ligue.txt", {"_HF\tHors France\t_HF\t8", "ARA\tAURA", "ARA\tBis\t",
                                                   "MAY\tMayotte\tO-M", "P-F\tP\t", "W-F\tW\t", "IDF\tIdf\t"});
    {
        // The old log is written in a block of its own so that the file is closed, and its text on
        // the disk, before the import opens it.
        QFile ancien(f.errImportRefOff());
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("Reste d'une importation plus ancienne\r\n");
    }
    f.ui.answer(Answer::Yes);
    const ReferentielLigneResult r = ImporterLigues(f.db(), f.ui, fautes, f.errImportRefOff());
    QCOMPARE(r.outcome.result, ImportResult::PartlyImported);
    const QString entete = QString(51, '-') + "\r\nErreur lors de la mise à jour de la table Ligue\r\n";
    // Comparing the whole text shows both that the two errors come in the order of their lines and
    // that the older content is gone.
    QCOMPARE(Fixture::lire(f.errImportRefOff()),
             entete + "9 L'indice n'appartient pas à la sélection\r\nLigne 2 : ARA\tAURA\r\n" + entete +
                 "3022 Les modifications apportées à la table n'ont pas été effectuées car elles créeraient des "
                 "doublons dans l'index ou la clé primaire.\r\nLigne 3 : ARA\tBis\t\r\n");
    // The waiting pointer must be put back even when the import met errors.
    QCOMPARE(f.ui.pointer, Pointer::Default);
    // One question: the errors', answered Yes.
    QCOMPARE(f.ui.messageTexts(),
             QStringList{"Erreur lors de l'importation du référentiel ligue\r\nVeuillez consulter les logs pour plus "
                         "de détails\r\n\r\nVoulez-vous continuer ?"});
    QCOMPARE(f.ligne("SELECT nomligue, COALESCE(nointerregion, 'Null') AS inter FROM tLigue WHERE noligue = 'ARA'"),
             (QVariantMap{{"nomligue", "AURA"}, {"inter", "Null"}}));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLigue WHERE noligue = 'IDF'"), 1);
}

// An empty table is filled whatever the stored version says: 9 is stored, the file has only 3, and
// the import still runs.
void TestOfficialPackage::departmentsOfAnEmptyTable()
{
    Fixture f;
    // With foreign keys on, the rows that refer to a department would block this deletion or be
    // touched by it; they are put back on at once, because the import relies on them to refuse an
    // unknown league.
    f.db().exec("PRAGMA foreign_keys = OFF");
    f.db().exec("DELETE FROM tDept");
    f.db().exec("PRAGMA foreign_keys = ON");
    f.db().exec("UPDATE tVersion SET valeur = 9 WHERE idversion = 2");
    // One line of each kind: a good one that carries the version, one whose league does not exist,
    // and one without its league field.
    const QString chemin = f.fichier("Departement.txt", {"001\tAin\tARA\t3", "075\tParis\tXXX", "976\tMayotte"});
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = ImporterDepartements(f.db(), f.ui, chemin, f.errImportRefOff());
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QVERIFY(Fixture::lire(f.errImportRefOff())
                .endsWith("\r\n3201 Impossible d'ajouter ou de modifier un "
                          "enregistrement car un enregistrement connexe est requis "
                          "dans la table 'tLigue'.\r\nLigne 2 : 075\tParis\tXXX\r\n" +
                          QString(51, '-') +
                          "\r\nErreur lors de la mise à jour de la table departement\r\n9 L'indice n'appartient "
                          "pas à la sélection\r\nLigne 3 : 976\tMayotte\r\n"));
    // The department without its league's field: written, its league empty.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept WHERE nodept = '976' AND noligue IS NULL"), 1);
    // The version of the file replaces the higher one that was stored.
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 2"), 3);
}

// A line refused (a league unknown to its department, a name blank, too
// long or missing) takes no key: a later line of that number is stored, and
// the log tells the refused line alone, with no duplicate.
void TestOfficialPackage::refusedLineLeavesItsKeyFree_data()
{
    QTest::addColumn<bool>("ligues");
    QTest::addColumn<QString>("refusee");
    // The same faults are tried on both importers; the row names begin with the table, so a
    // failure tells which importer it came from.
    for (const bool ligues : {true, false}) {
        // Neither key is in the small set, so a row found under it afterwards can only come from
        // the file.
        const QString cle = ligues ? "IDF" : "075";
        // The remaining fields are made valid, so that the name is the only fault in the rows that
        // use them.
        const QString fin = ligues ? "\t" : "\tARA";
        // Adds a row, fills its first column and hands back a reference, so the caller streams the
        // refused line into the second column of that same row.
        const auto row = [&](const char *cas) -> QTestData & {
            return QTest::addRow("%s, %s", ligues ? "leagues" : "departments", cas) << ligues;
        };
        // The last field of a department names its league; this fault is tried on the departments
        // alone.
        if (!ligues)
            row("league unknown") << cle + "\tParis\tXXX";
        row("name blank") << cle + "\t   " + fin;
        row("name too long") << cle + "\t" + QString(300, 'n') + fin;
        // No tab at all: the name is missing rather than blank.
        row("key alone") << cle;
    }
}

void TestOfficialPackage::refusedLineLeavesItsKeyFree()
{
    QFETCH(bool, ligues);
    QFETCH(QString, refusee);
    Fixture f;
    peuDeLigues(f);
    // The stored leagues or departments are all named first, so that no deletion question is asked
    // and the single queued answer goes to the errors' question. The refused line comes right
    // before a good line of the same key.
    const QStringList lignes = ligues ? QStringList{"_HF\tHors France\t_HF\t9",
                                                    "ARA\tAURA\t",
                                                    "MAY\tMayotte\tO-M",
                                                    "P-F\tP\tO-M",
                                                    "W-F\tW\tO-M",
                                                    refusee,
                                                    "IDF\tIle-de-France\t"}
                                      : QStringList{"000\tHors France\t_HF\t9", "001\tAin\tARA", "976\tMayotte\tMAY",
                                                    "987\tPolynésie\tP-F",      refusee,         "075\tParis\tARA"};
    const QString chemin = f.fichier(ligues ? "ligue.txt" : "Departement.txt", lignes);
    f.ui.answer(Answer::Yes); // the errors' question: go on
    const ImportResult r = ligues ? ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff()).outcome.result
                                  : ImporterDepartements(f.db(), f.ui, chemin, f.errImportRefOff()).result;
    QCOMPARE(r, ImportResult::PartlyImported);
    const QString log = Fixture::lire(f.errImportRefOff());
    // One error, the refused line's.
    QCOMPARE(log.count(QString(51, '-')), 1);
    QVERIFY2(log.endsWith(QString("\r\nLigne %1 : ").arg(lignes.indexOf(refusee) + 1) + refusee + "\r\n"),
             qPrintable(log));
    // The department's name and league are joined into one text, so that one comparison covers
    // both columns for either table.
    QCOMPARE(ligues ? f.ligne("SELECT nomligue AS nom FROM tLigue WHERE noligue = 'IDF'")
                    : f.ligne("SELECT nomdept || '/' || noligue AS nom FROM tDept WHERE nodept = '075'"),
             (QVariantMap{{"nom", ligues ? "Ile-de-France" : "Paris/ARA"}}));
}

// The reference run in which nothing goes wrong. It fixes what the failing cases below depart
// from: no import log, a closing box that speaks of success, and the parameter file's setting in
// force.
void TestOfficialPackage::packageUpdateOfACleanPackage()
{
    Fixture f;
    peuDeLigues(f);
    f.paquet(paquetPropre());
    // The mode is off at the start, so finding it on at the end shows that the package's parameter
    // file was applied.
    QVERIFY(!f.settings.IsModeTempsReel());
    {
        // A temporary folder of this test alone, to see every copy go.
        const test::OwnTempFolder temporaire;
        // The folder must be in place before the update starts and outlive the check below, hence
        // the block around the three steps.
        QVERIFY(temporaire.isValid());
        QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::AllImported);
        // The members unpacked for the import must be deleted when it ends, along with whatever
        // else it put there.
        QCOMPARE(QDir(temporaire.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    QCOMPARE(f.ui.messages.first().text,
             QString("Vous allez mettre à jour vos référentiels officiels.\r\nVoulez-vous continuer ?"));
    QCOMPARE(f.ui.lastMessage(), QString("Mise à jour des référentiels officiels terminée avec succès."));
    // The import log exists only when something failed.
    QVERIFY(!QFileInfo::exists(f.errImport()));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 1);
    // One row per level code; packagePointsLineRefusedKeepsThePoints builds its points line from
    // the same 24.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveauPoint"), 24);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept WHERE nodept = '075'"), 1);
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 2"), 3);
    QVERIFY(f.settings.IsModeTempsReel());
    // The setting is also copied into the values read at startup, so the mode changes without the
    // program being started again.
    QVERIFY(f.settings.startup.modeTempsReel);
    QCOMPARE(f.ui.lastStatus("Operation"), QString("Prêt"));
}

// Two separate faults in one package: a licence type out of range and a parameter line that cannot
// be read. The update goes on past the first, then adds the second to the same log.
void TestOfficialPackage::packageUpdateSummarisesTheFailures()
{
    Fixture f;
    Membres m = paquetPropre();
    // The added line is the sixth of the member, header included, which is the number the log must
    // give.
    m["Ref_TypeLicence.txt"] << "X\tx\t999";
    m["ParamAppQuorel.txt"] = QStringList{"un\tdeux\ttrois"};
    f.paquet(m);
    // The order of the answers matters: they are taken in the order in which the questions are
    // asked.
    f.ui.answer(Answer::Yes); // the update
    f.ui.answer(Answer::Yes); // keep the valid licence types
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::PartlyImported);
    const QString log = Fixture::lire(f.errImport());
    // A block of the summary is a rule of 43 asterisks, the name of the reference, then the text
    // of that reference's own log.
    QVERIFY(log.startsWith(QString(43, '*') + "\r\nRéférentiel Type licence\r\n\r\nErreur d'importation, ligne 6\r\n"
                                              "     La clé  valtypelicence doit être numérique est <= 255!"));
    // The parameter file's block follows the summary.
    QVERIFY(log.endsWith(QString(43, '*') + "\r\nImport paramètrage quorel\r\n"));
    QVERIFY(f.ui.lastMessage().startsWith("Mise à jour des référentiels officiels terminée.\r\nDes erreurs se sont "
                                          "produites. Veuillez consulter le fichier "));
    // The other references were imported all the same.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept WHERE nodept = '075'"), 1);
    // The parameter line was refused, so the mode that the clean package switches on stays off.
    QVERIFY(!f.settings.IsModeTempsReel());
}

// Every reference imports cleanly but the parameter file does not: the
// import log is started afresh with the parameter file's block alone,
// whatever an earlier import left in it.
// The events member of its header alone gives no event: the official events
// stay, and the update says it met an error, not that it succeeded.
void TestOfficialPackage::packageEventsFileOfItsHeaderAlone()
{
    Fixture f;
    peuDeLigues(f);
    // The usual import would replace the stored events; these two show whether anything was
    // deleted.
    f.db().exec("INSERT INTO tEpreuve (codeappel, nomepreuve) VALUES ('100', 'Cross court'), ('12M', 'Maison')");
    Membres m = paquetPropre();
    // Only the header remains, which the importer treats as an empty file and not as a list with
    // no events.
    m["Ref_EpreuveOff.txt"] = QStringList{"entête"};
    f.paquet(m);
    // One answer, for the update itself: an empty member is told by a message and asks nothing.
    f.ui.answer(Answer::Yes);
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel IN ('100', '12M')"), 2);
    QVERIFY(f.ui.messageTexts().contains("Fichier d'importation vide !"));
    QVERIFY(f.ui.lastMessage().startsWith("Mise à jour des référentiels officiels terminée.\r\nDes erreurs se sont "
                                          "produites."));
    QVERIFY(!f.ui.lastMessage().contains("succès"));
    QVERIFY(Fixture::lire(f.errImport()).startsWith(QString(43, '*') + "\r\nRéférentiel Epreuve\r\n"));
    // The other references were imported all the same.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveauPoint"), 24);
}

void TestOfficialPackage::packagePointsLineRefusedKeepsThePoints_data()
{
    QTest::addColumn<QString>("ligne"); // the levels member's points line
    QTest::addColumn<int>("lus");       // the points the format read before refusing the line
    // The points line opens with four blank fields, followed by 24 points going down from 100 to
    // 77: 28 fields in all.
    QStringList points = {"", "", "", ""};
    for (int i = 0; i < 24; ++i)
        points << QString::number(100 - i);
    // Index 6 is the third point, after the four blank fields, so the two points before it, 100
    // and 99, have been read when the letter stops the line.
    QStringList lettre = points;
    lettre[6] = "x";
    // The bad character sits in the same place as the letter above, but the line fails while it is
    // being read, before the levels format takes any point from it.
    QStringList octet = points;
    octet[6] = QString("9") + QChar(0x81);
    QTest::newRow("N1 no number") << lettre.join('\t') << 2;
    // One field too many is noticed before the points are taken, so none of them is stored.
    QTest::newRow("a 29th field") << points.join('\t') + "\t5" << 0;
    QTest::newRow("a byte no encoding reads") << octet.join('\t') << 0;
}

// The levels member's points line refused, by the levels format or by the
// reading itself, the valid grid kept: every level keeps its points but
// those the line gave before its refusal.
void TestOfficialPackage::packagePointsLineRefusedKeepsThePoints()
{
    QFETCH(QString, ligne);
    QFETCH(int, lus);
    Fixture f;
    peuDeLigues(f);
    // The points are refilled with values from 5000 up, which the line never gives: each level
    // then shows whether its points are old or new.
    f.db().exec("DELETE FROM tNiveauPoint");
    for (int i = 0; i < 24; ++i)
        f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, ?)", {codesNiveau().at(i), 5000 + i});
    Membres m = paquetPropre();
    m["Ref_Niveau_2010.txt"][1] = ligne;
    f.paquet(m);
    f.ui.answer(Answer::Yes); // the update
    f.ui.answer(Answer::Yes); // keep the valid levels
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::PartlyImported);
    QVERIFY(Fixture::lire(f.errImport()).contains("Erreur d'importation, ligne 2\r\n"));
    // With two points read the expected values begin 100, 99, 5002; with none they begin 5000,
    // 5001, 5002.
    QStringList attendus;
    for (int i = 0; i < 24; ++i)
        attendus << codesNiveau().at(i) + ":" + QString::number(i < lus ? 100 - i : 5000 + i);
    QStringList stockes;
    for (const QVariantMap &r : f.db().rows("SELECT niveau, point FROM tNiveauPoint ORDER BY rowid"))
        stockes << r.value("niveau").toString() + ":" + QString::number(r.value("point").toInt());
    // Both lists are sorted, so the order in which the import rewrites the rows does not matter.
    stockes.sort();
    attendus.sort();
    QCOMPARE(stockes, attendus);
    // The grid line after the refused points is still imported.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '296'"), 1);
}

void TestOfficialPackage::packageUpdateCleanButItsParameterFile_data()
{
    QTest::addColumn<QStringList>("parametres");
    QTest::addColumn<QStringList>("boxes"); // after the first question
    // Running into a line that is no parameter gives an error box, while an empty member gives a
    // plain message. Neither is followed by the closing box of the update.
    QTest::newRow("a line that cannot be read")
        << QStringList{"un\tdeux\ttrois"}
        << QStringList{"L'erreur suivante s'est déclenchée:\r\n\r\nIncompatibilité de type\r\n No : 13\r\n "
                       "Source : ImporterParamApp\r\n"};
    QTest::newRow("empty") << QStringList{} << QStringList{"Fichier de paramètrage vide !"};
}

void TestOfficialPackage::packageUpdateCleanButItsParameterFile()
{
    QFETCH(QStringList, parametres);
    QFETCH(QStringList, boxes);
    Fixture f;
    peuDeLigues(f);
    Membres m = paquetPropre();
    m["ParamAppQuorel.txt"] = parametres;
    f.paquet(m);
    // Text left by an earlier import. Without a fresh start of the log the parameter file's block
    // would be added after it.
    ecrireFichier(f.errImport(), {"Erreur d'importation, ligne 4", "d'une importation précédente"});
    const FinMajReferentiels fin = DemandeMajReferentielsOfficiels(f.context());
    // Only a full success is ruled out, because the two rows need not end in the same result.
    QVERIFY(fin.resultat != ImportResult::AllImported);
    QCOMPARE(Fixture::lire(f.errImport()), QString(43, '*') + "\r\nImport paramètrage quorel\r\n");
    // No closing box after the parameter file's own.
    QCOMPARE(f.ui.messageTexts().mid(1), boxes);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDept WHERE nodept = '075'"), 1);
}

// A member missing from the package ends the update there: the references
// before it are imported, the later ones are not, no summary is written;
// the parameter file is still read, and no closing box follows the warning.
void TestOfficialPackage::packageWithAMissingMemberStopsThere()
{
    Fixture f;
    Membres m = paquetPropre();
    m.remove("Ref_Niveau_2010.txt");
    f.paquet(m);
    // The leagues come after the levels, so their version must be the same before and after the
    // update.
    const qint64 versionLigues = f.compter("SELECT valeur FROM tVersion WHERE idversion = 1");
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).erreur, std::optional<qint32>(customError(10723)));
    QCOMPARE(f.ui.lastMessage(),
             QString("Le référentiel officiel est introuvable. La mise à jour est impossible.\r\n"));
    // The events come before the missing levels and have already been imported; the update does
    // not take them back.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '296'"), 1);
    QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = 1"), versionLigues);
    QVERIFY(!QFileInfo::exists(f.errImport()));
    QVERIFY(f.settings.IsModeTempsReel());

    // A wrong password reads as a missing package.
    Fixture g;
    g.paquet(paquetPropre(), "autre!mp");
    QCOMPARE(DemandeMajReferentielsOfficiels(g.context()).erreur, std::optional<qint32>(customError(10723)));
    QCOMPARE(g.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '296'"), 0);
    // Once the setting holds the password of the package, the same file is read in full: the
    // password was the only obstacle.
    g.settings.SetValeurRegistre(g.ui, "autre!mp", "MotDePasseReferentiel");
    QCOMPARE(DemandeMajReferentielsOfficiels(g.context()).resultat, ImportResult::AllImported);
}

// A member the package holds but will not give (here larger than the
// setting allows): the zip helper's report, then the missing reference.
void TestOfficialPackage::memberThePackageDoesNotGive_data()
{
    // The command chooses the way in: the update of the whole package, or the import of the
    // licence types alone.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("command");
    QTest::newRow("package update, events") << "Ref_EpreuveOff.txt"
                                            << "update";
    QTest::newRow("licence types") << "Ref_TypeLicence.txt"
                                   << "types";
}

void TestOfficialPackage::memberThePackageDoesNotGive()
{
    QFETCH(QString, member);
    QFETCH(QString, command);
    Fixture f;
    Membres m = paquetPropre();
    // The long line makes the member larger than the limit set below, while the package itself
    // stays well formed.
    m[member].prepend(QString(1200000, 'x'));
    f.paquet(m);
    f.settings.SetValeurRegistre(f.ui, "1", "TailleMaxDecompression");
    // Emptied so that the first box in the list is the question of the command under test.
    f.ui.messages.clear();
    // The update reports the failure in its result, the import of the licence types only by its
    // boxes, so the error number is checked for the update alone.
    if (command == "update")
        QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).erreur, std::optional<qint32>(customError(10723)));
    else
        DemandeImportTypesLicence(f.context());
    const QStringList boxes = f.ui.messageTexts();
    // The boxes are read by index below. The first is the question, the second the zip helper's
    // report, the third the warning about the missing reference.
    QVERIFY2(boxes.size() >= 3, qPrintable(boxes.join(" | ")));
    QVERIFY2(boxes[1].endsWith("\r\nLe fichier n'a pas pu être décompressé"), qPrintable(boxes[1]));
    QCOMPARE(boxes[2], QString("Le référentiel officiel est introuvable. La mise à jour est impossible.\r\n"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '296'"), 0);
}

// The leagues give no log text: their block in the summary is the asterisks
// and the title, whatever their own log holds. The line lacking its third
// field is an error, and its league is kept when the user goes on.
void TestOfficialPackage::packageLeagueBlockHoldsItsTitleOnly()
{
    Fixture f;
    peuDeLigues(f);
    Membres m = paquetPropre();
    // Two fields only. The line is the last of the member, so the version on the first line is
    // read as usual.
    m["ligue.txt"] << "XX\tSans inter-région";
    f.paquet(m);
    f.ui.answer(Answer::Yes); // the update
    f.ui.answer(Answer::Yes); // keep the leagues in spite of the error
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::PartlyImported);
    // Compared in full: the detail of the error must be in the leagues' own log, checked next, and
    // not here.
    QCOMPARE(Fixture::lire(f.errImport()), QString(43, '*') + "\r\nRéférentiel Table Ligue\r\n\r\n");
    QVERIFY(Fixture::lire(f.errImportRefOff()).contains("9 L'indice n'appartient pas à la sélection"));
    // The empty column shows that the league was stored as it stood, without a value made up for
    // the missing field.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLigue WHERE noligue = 'XX' AND nointerregion IS NULL"), 1);
}

// Goes through the commands that import one reference: the licence types, first without and then
// with a package, and the levels.
void TestOfficialPackage::hiddenFrontEnds()
{
    Fixture f;
    // Without the package: the warning, nothing imported, no further question.
    DemandeImportTypesLicence(f.context());
    QCOMPARE(f.ui.messages.size(), 2);
    QCOMPARE(f.ui.messages[0].text, QString("Ce traitement opère l'importation du référentiel Type de licence.\r\n"
                                            "Voulez-vous continuer ?"));
    QCOMPARE(f.ui.messages[1].text,
             QString("Le référentiel officiel est introuvable. La mise à jour est impossible.\r\n"));
    QCOMPARE(f.ui.messages[1].icon, Icon::Exclamation);

    f.paquet(paquetPropre());
    // A licensee and a competition that both hold LOIS, the type that the package's file replaces
    // by COMP.
    f.db().exec("INSERT INTO tLicencie (nolicence, nom, typelicence) VALUES ('1', 'A', 'LOIS')");
    ajouterCompetition(f, 1, "001", 0b0010);
    // The boxes of the first part are dropped, so the indexes below start again at the question.
    f.ui.messages.clear();
    importerReference(f.context(), TypeImportation::TypesLicence);
    QCOMPARE(f.ui.messages[1].text, QString("Importation du fichier terminée.\r\nTous les types de licence ont été "
                                            "importés avec succès."));
    QVERIFY(f.ui.messages[2].text.startsWith("Vous allez mettre à jour les types de licence obsolètes"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE typelicence = 'COMP'"), 1);
    // The competitions admit the replacement of the obsolete type.
    QCOMPARE(f.compter("SELECT typelicenceaut FROM tCompetition"), 0b0001);

    // Levels: the chosen file, then the package's own.
    const QString chemin = f.fichier("niveaux.txt", {"entête", paquetPropre()["Ref_Niveau_2010.txt"][1], "297\tF\tSE"});
    UpdateNiveau(f.context(), chemin);
    QCOMPARE(f.ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les niveaux ont été importés avec succès."));
    QCOMPARE(f.db().scalar("SELECT group_concat(codeappel) FROM tNiveau2010").toString(), QString("296"));
}

// After the licence types of the menu, the competitions' admitted types
// follow the obsolete ones; when that fails nothing is said and the
// competitions keep what they admitted.
void TestOfficialPackage::competitionsMasksThatFailSayNothing()
{
    Fixture f;
    f.paquet(paquetPropre());
    ajouterCompetition(f, 1, "001", 0b0010);
    // The trigger makes any update of tCompetition fail, which reaches the last step of the
    // command without disturbing the ones before it.
    f.db().exec("CREATE TRIGGER refus BEFORE UPDATE ON tCompetition BEGIN SELECT RAISE(ABORT, 'refusé'); END");
    importerReference(f.context(), TypeImportation::TypesLicence);
    // The question, the end of the import, the question about obsolete types and its closing
    // message; a box for the failed masks would be a fifth.
    QCOMPARE(f.ui.messageTexts().size(), 4);
    QCOMPARE(f.ui.lastMessage(), QString("Mise à jour des types de licence obsolètes terminée."));
    QVERIFY(f.ui.errorDialogs.isEmpty());
    // The competition still admits LOIS, its bit unchanged, although LOIS is now obsolete.
    QCOMPARE(f.compter("SELECT typelicenceaut FROM tCompetition"), 0b0010);
}

// Only the description changes for a busy database: the number stays, so code that tests it still
// recognises the error. Any other error passes through as it came.
void TestOfficialPackage::busyDatabaseIsExplained()
{
    const Error busy = withBusyText(Error(kDatabaseBusyNumber, "database is locked", "BEGIN", "database is locked"));
    QCOMPARE(busy.number(), kDatabaseBusyNumber);
    QVERIFY(busy.description().startsWith("La base de données est occupée par un autre poste"));
    QCOMPARE(withBusyText(Error(13, "x")).description(), QString("x"));
}

// A line holds a number, a text and a value, and only number 1 sets the real-time mode. A single
// space is what the setting reads as when no line has written it.
void TestOfficialPackage::parameterFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("result"); // ImportResult, -1 for a failure
    QTest::addColumn<QString>("setting");
    QTest::newRow("real time on") << QStringList{"1\tx\tO"} << int(ImportResult::AllImported) << "O";
    // Spaces around a value are no part of it.
    QTest::newRow("last line wins") << QStringList{"1\tx\tO", "1\tx\tN "} << int(ImportResult::AllImported) << "N";
    // A line with another number is passed over and still counts as a success.
    QTest::newRow("other numbers only") << QStringList{"2\tx\tO"} << int(ImportResult::AllImported) << " ";
    QTest::newRow("empty") << QStringList{} << int(ImportResult::NothingImported) << " ";
    // Without its third field, parameter 1 is a failure and not an empty value.
    QTest::newRow("number 1 short") << QStringList{"1\tx"} << -1 << " ";
    // A blank line is no line.
    QTest::newRow("blank line") << QStringList{"1\tx\tO", " \t"} << int(ImportResult::AllImported) << "O";
    // Each line takes effect as it is read: the line that fails leaves the
    // setting the earlier ones wrote.
    QTest::newRow("line not numbered") << QStringList{"1\tx\tN", "un\tx\tO"} << -1 << "N";
    // A parameter's number is its digits alone: "+1" or "1e0" is no
    // parameter 1, and does not switch the real-time mode.
    for (const char *numero : {"+1", "1e0", "1.0", ".5"})
        QTest::newRow(qPrintable(QString("number %1").arg(numero)))
            << QStringList{QString(numero) + "\tx\tO"} << -1 << " ";
}

void TestOfficialPackage::parameterFile()
{
    QFETCH(QStringList, lines);
    QFETCH(int, result);
    QFETCH(QString, setting);
    Fixture f;
    // The package holds the parameter file alone, the one member this importer reads.
    f.paquet({{"ParamAppQuorel.txt", lines}});
    const auto paquet = paquetOfficiel(f.session, f.settings, f.ui);
    // A failure leaves the importer as an exception. Both ways out go on to the checks below,
    // because the setting has to be right after a failure as well.
    try {
        QCOMPARE(int(ImporterParamApp(f.context(), *paquet)), result);
    } catch (const Error &) {
        // Reached by a row that expects a success, this comparison fails the case.
        QCOMPARE(result, -1);
    }
    QCOMPARE(f.settings.GetValeurRegistre("Mode_Temps_Reel"), setting);
    if (lines.isEmpty())
        QCOMPARE(f.ui.lastMessage(), QString("Fichier de paramètrage vide !"));
}

// Covers the table of replacements first, then its use on the licensees, refused once and then
// accepted.
void TestOfficialPackage::obsoleteLicenceTypes()
{
    Fixture f;
    f.db().exec(
        "UPDATE tTypeLicence SET typelicenceobsolete = -1, typelicenceremplace = 'COMP' WHERE valtypelicence = 1");
    // The second licensee has the code in small letters: both must be updated, so the match does
    // not depend on case. ENCA is not obsolete and must stay.
    f.db().exec("INSERT INTO tLicencie (nolicence, nom, typelicence) VALUES ('1', 'A', 'LOIS'), ('2', 'B', 'lois'), "
                "('3', 'C', 'ENCA')");
    const OrderedMap<QString> dico = GetDicoTypesLicenceObsoletes(f.db());
    QCOMPARE(dico.keys(), QStringList{"LOIS"});
    QCOMPARE(dico.value("LOIS"), QString("COMP"));

    f.ui.answer(Answer::No);
    // A refusal returns false and changes nothing, so the call after it finds the same licensees
    // to update. That one has no queued answer and goes ahead by the default.
    QVERIFY(!UpdateBDDWithNewTypeLicence(f.db(), f.ui));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE typelicence = 'COMP'"), 0);
    QVERIFY(UpdateBDDWithNewTypeLicence(f.db(), f.ui));
    QCOMPARE(f.ui.messages.first().text, QString("Vous allez mettre à jour les types de licence obsolètes des athlètes "
                                                 "dans votre base de données.\r\nVoulez-vous continuer ?"));
    QCOMPARE(f.ui.lastMessage(), QString("Mise à jour des types de licence obsolètes terminée."));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE typelicence = 'COMP'"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE typelicence = 'ENCA'"), 1);

    // The replacement stays in the column, but a type that is not marked obsolete does not count,
    // so the table of replacements is empty.
    f.db().exec("UPDATE tTypeLicence SET typelicenceobsolete = 0");
    QVERIFY(GetDicoTypesLicenceObsoletes(f.db()).isEmpty());
}

// In the mask of each competition the bit of an obsolete type is exchanged for the bit of its
// replacement.
void TestOfficialPackage::competitionsAdmitTheReplacement()
{
    Fixture f;
    // The replacement is written in small letters and must still be found as COMP, number 0.
    f.db().exec(
        "UPDATE tTypeLicence SET typelicenceobsolete = -1, typelicenceremplace = 'comp' WHERE valtypelicence = 1");
    // No type has this code, so ENCA has nothing to be exchanged for.
    f.db().exec(
        "UPDATE tTypeLicence SET typelicenceobsolete = -1, typelicenceremplace = 'XXX' WHERE valtypelicence = 3");
    // Four masks: the obsolete type alone, the obsolete type beside its replacement, types that
    // must not change, and no mask.
    ajouterCompetition(f, 1, "001", 0b0010); // LOIS
    ajouterCompetition(f, 2, "001", 0b0011); // COMP and LOIS
    ajouterCompetition(f, 3, "001", 0b1100); // TP365 and ENCA (no known replacement)
    ajouterCompetition(f, 4, "001", QVariant());
    MajTypeLicenceAutCompetitions(f.db());
    QCOMPARE(f.compter("SELECT typelicenceaut FROM tCompetition WHERE nocompetition = 1"), 0b0001);
    // COMP was already admitted: the bit of LOIS goes and that of COMP is set only once, 0b0011
    // becoming 0b0001.
    QCOMPARE(f.compter("SELECT typelicenceaut FROM tCompetition WHERE nocompetition = 2"), 0b0001);
    // Without a known replacement the bit of ENCA stays, so the competition does not lose a type
    // that it admitted.
    QCOMPARE(f.compter("SELECT typelicenceaut FROM tCompetition WHERE nocompetition = 3"), 0b1100);
    // NULL must not turn into 0, which would be a mask that admits no type.
    QVERIFY(
        f.ligne("SELECT typelicenceaut FROM tCompetition WHERE nocompetition = 4").value("typelicenceaut").isNull());
}

namespace
{

// Upgrades a working database of the oldest structure with a package of
// these members; the first names are not asked again, 3.11 is agreed to,
// then `reponses` answer the imports' questions.
std::optional<Error> mettreAJour(Fixture &f, const Membres &membres, const QList<Answer> &reponses = {},
                                 const QString &motDePasse = kMotDePasseReferentielDefaut, bool interactif = false)
{
    // The connection must be closed before its file is removed and rebuilt, and opened again
    // before anything uses f.db().
    f.session.database.close();
    QFile::remove(f.session.databasePath);
    test::upgrade::creerBaseInitiale(f.session.databasePath);
    f.session.database.open(f.session.databasePath);
    f.paquet(membres, motDePasse);
    // The answers are taken in the order asked: these two belong to steps before the imports, so
    // the caller's own answers must be queued after them.
    f.ui.answer(Answer::No);  // female first names
    f.ui.answer(Answer::Yes); // team-ranking criteria of 3.11
    for (Answer r : reponses)
        f.ui.answer(r);
    // The services below keep only a bare pointer to the package, so this owner has to live until
    // the upgrade returns.
    const auto paquet = paquetOfficiel(f.session, f.settings, f.ui);
    qp::upgrade::UpgradeServices services;
    services.package = paquet.get();
    // An empty result means that the upgrade went through; otherwise it holds the error that
    // stopped it.
    return qp::upgrade::MiseAJourStructureBdd(f.db(), f.ui, services, interactif);
}

} // namespace

// The whole way up from the oldest structure, with the references taken from the package along the
// way. The result must match the catalogue as well as hold the imported rows.
void TestOfficialPackage::oldestStructureUpgradesWithThePackage()
{
    Fixture f;
    QVERIFY(!mettreAJour(f, paquetPropre()));
    QCOMPARE(schema::structureVersion(f.db()).value_or(QString()), QString("3.33"));
    // With the program's own additions, which come in when it is opened.
    schema::ensureOwnAdditions(f.db());
    // An empty list of differences: the upgraded database has the same structure as the catalogue
    // describes.
    QVERIFY(schema::compareSchema(schema::catalogue(), schema::readSchema(f.db())).isEmpty());
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '296'"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tTypeLicence"), 4);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tAutorisationLicence"), 3);
}

// Two reasons for the same failure: one member is absent, or the package cannot be opened with the
// password in the settings.
void TestOfficialPackage::upgradeWithoutThePackage_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("password");
    QTest::newRow("levels missing") << "Ref_Niveau_2010.txt" << QString(kMotDePasseReferentielDefaut);
    QTest::newRow("wrong password") << QString() << "pas-lui!";
}

void TestOfficialPackage::upgradeWithoutThePackage()
{
    QFETCH(QString, missing);
    QFETCH(QString, password);
    Fixture f;
    Membres m = paquetPropre();
    m.remove(missing);
    // value_or gives error number 0 if the upgrade succeeds, so an unexpected success fails the
    // comparison instead of throwing.
    QCOMPARE(mettreAJour(f, m, {}, password).value_or(Error(0, QString())).number(), customError(10723));
    // Rolled back: the steps that the imports belong to left nothing.
    QVERIFY(schema::structureVersion(f.db()).value_or(QString()) < QString("3.20"));
    // The table is made by the steps that were rolled back, so it must be gone and not just empty.
    QVERIFY(!f.db().tableExists("tNiveau2010"));
}

// A refused line makes the import ask whether to go on. Where the package update would only report
// it, a No here stops the upgrade, and the good events of the same file are not kept.
void TestOfficialPackage::upgradeAnsweredNo()
{
    Fixture f;
    Membres m = paquetPropre();
    // One field is too few for an event, while the lines before it remain valid, which is why
    // there is a question to answer.
    m["Ref_EpreuveOff.txt"] << "ABC";
    // The No is queued after the two answers that mettreAJour gives, and so goes to the events'
    // question.
    QCOMPARE(mettreAJour(f, m, {Answer::No}).value_or(Error(0, QString())).number(), customError(894));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '296'"), 0);
    QVERIFY(schema::structureVersion(f.db()).value_or(QString()) < QString("3.20"));
}

void TestOfficialPackage::upgradeStoppedByAMemberThatGivesNoRow_data()
{
    // Each row replaces one member by lines that give nothing to store: a header alone, or a
    // header followed by faulty lines.
    QTest::addColumn<QString>("membre");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("avis"); // after "Le fichier <membre> du référentiel officiel n'a pas été importé :"
    QTest::newRow("events of their header alone")
        << "Ref_EpreuveOff.txt" << QStringList{"entête"} << "Fichier d'importation vide !";
    QTest::newRow("levels of their header alone")
        << "Ref_Niveau_2010.txt" << QStringList{"entête"} << "Fichier d'importation vide !";
    // Both lines are faulty, one without a code and one with a number over 255, hence two read,
    // none valid and two invalid. The %1 is filled in by the case with the path of the log.
    QTest::newRow("licence types, every line refused")
        << "Ref_TypeLicence.txt" << QStringList{"entête", "\tSans code\t4", "X\tx\t999"}
        << "Nombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 0\r\n"
           "Nombre d'enreg. invalides   : 2\r\n\r\nL'importation n'a pas été effectuée !\r\n"
           "Les lignes refusées sont décrites dans le fichier %1.";
    QTest::newRow("authorisations, every line refused")
        << "Ref_TypeLicence_Autorisation.txt" << QStringList{"entête", "x\t1\tO\tN"}
        << "Nombre d'enreg. lus            : 1\r\nNombre d'enreg. valides      : 0\r\n"
           "Nombre d'enreg. invalides   : 1\r\n\r\nL'importation n'a pas été effectuée !\r\n"
           "Les lignes refusées sont décrites dans le fichier %1.";
}

// A package member that gives no row stops the upgrade, rolled back; the
// user is told which file and why, then the upgrade's own report. The
// import's box, shown while the steps ran, went with them.
void TestOfficialPackage::upgradeStoppedByAMemberThatGivesNoRow()
{
    QFETCH(QString, membre);
    QFETCH(QStringList, lignes);
    QFETCH(QString, avis);
    Fixture f;
    Membres m = paquetPropre();
    m[membre] = lignes;
    // The last argument makes the upgrade interactive, so it shows its closing report to the user;
    // the other cases leave it off.
    QCOMPARE(mettreAJour(f, m, {}, kMotDePasseReferentielDefaut, true).value_or(Error(0, QString())).number(),
             customError(894));
    QVERIFY(schema::structureVersion(f.db()).value_or(QString()) < QString("3.20"));
    const QStringList textes = f.ui.messageTexts();
    // Guards the reading from the end of the list just below, which needs two boxes.
    QVERIFY(textes.size() >= 2);
    // The last two boxes are looked at from the end, because the number of boxes shown before them
    // depends on the steps.
    QCOMPARE(textes.at(textes.size() - 2), "Le fichier " + membre +
                                               " du référentiel officiel n'a pas été importé :\r\n" +
                                               avis.arg(QDir::toNativeSeparators(f.errImportRefOff())));
    QCOMPARE(textes.last(), QString("Abandon procédure\r\nMise à jour de la base de données impossible."));
}

void TestOfficialPackage::refusedAuthorisationsChangeNothing_data()
{
    QTest::addColumn<QStringList>("lignes");
    QTest::newRow("header alone") << QStringList{"entête"};
    QTest::newRow("every line refused") << QStringList{"entête", "x\t1\tO\tN", "0\t1\tpeut-être\tN"};
    // Blank lines are not counted as lines, so this member is as empty as the header alone.
    QTest::newRow("blank lines") << QStringList{"entête", "", "  "};
}

// The package update whose authorisations file gives no row: the stored
// authorisations stay, and a new competition still admits its licence
// types (every licensed entry was refused as a licence type not admitted).
void TestOfficialPackage::refusedAuthorisationsChangeNothing()
{
    // Two updates in a row: the first puts the package's authorisations in place, the second
    // brings the same package with only that member spoiled.
    QFETCH(QStringList, lignes);
    Fixture f;
    peuDeLigues(f);
    f.paquet(paquetPropre());
    f.ui.answer(Answer::Yes);
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::AllImported);
    // The licence types are in the picture too: the second update imports them again and must end
    // with the same rows, without taking the authorisations along.
    const QString avant = instantane(f.db(), {"tTypeLicence", "tAutorisationLicence"});
    // Competition type 1 admits COMP (0) by the package's authorisations.
    QCOMPARE(competition::cCompetitions::GetTypeLicenceAutorisedefault(f.db(), 1).masque, 0b0001);

    Membres m = paquetPropre();
    m["Ref_TypeLicence_Autorisation.txt"] = lignes;
    f.paquet(m);
    f.ui.answer(Answer::Yes);
    QCOMPARE(DemandeMajReferentielsOfficiels(f.context()).resultat, ImportResult::PartlyImported);
    // Both tables are compared in full, so a row lost, added or altered would show.
    QCOMPARE(instantane(f.db(), {"tTypeLicence", "tAutorisationLicence"}), avant);
    // The default mask of a new competition is worked out from the authorisations. Had they been
    // emptied, the bit of COMP would be missing here and for type 2.
    QCOMPARE(competition::cCompetitions::GetTypeLicenceAutorisedefault(f.db(), 1).masque, 0b0001);
    QCOMPARE(competition::cCompetitions::GetTypeLicenceAutorisedefault(f.db(), 2).masque, 0b0001);
    QVERIFY(
        Fixture::lire(f.errImport()).startsWith(QString(43, '*') + "\r\nRéférentiel Autorisation type licence\r\n"));
}

// Runs the slots without a graphical application, which is enough since the boxes are answered by
// the fixture. The moc file is included below because the Q_OBJECT class is declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestOfficialPackage)
#include "tst_officialpackage.moc"
