/*
 * Runs the importers of reference data (clubs, qualifications, nationalities, levels, records,
 * events, licence types and their authorisations) against a test database and checks what they
 * accept, log, ask and store. The rule tests give one tab-separated line straight to a format's
 * parser and compare either the refusal or the values read. The import tests write a whole file
 * through a Fixture, set the user's answer before the importer runs, then look at the result, the
 * messages, the log and the table rows. Small builders make one valid line per kind, and a test
 * changes just the fields it is about, so that a refusal can come only from those.
 */
#include "reference_import/ImportFixture.h"

#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"

#include <QTest>

using namespace qp;
using namespace qp::test;
using namespace qp::test::refimport;
using namespace qp::reference_import;

namespace
{

// Checks a parse: the reason of a refused line, or the values (by position)
// of an accepted one.
template <typename Ligne, typename Resultat>
void verifier(const Resultat &resultat, const QString &reason, const QMap<int, QVariant> &values)
{
    // The check macros return from this helper alone, not from the test that called it, so
    // whatever the caller does after verifier still runs when a check here has failed.
    if (!reason.isEmpty()) {
        // The alternative is tested before std::get, which throws on the wrong one: an accepted
        // line then shows as a failed check and not as an exception.
        QVERIFY(std::holds_alternative<LineCheck>(resultat));
        // Just the first reason is compared. A refusal with several, such as the wrong discipline
        // of an event, needs its own check of the others.
        QCOMPARE(std::get<LineCheck>(resultat).reasons.first(), reason);
        return;
    }
    // An expected success that was refused fails with all its reasons joined, so the test output
    // tells which rule was hit.
    if (const auto *refus = std::get_if<LineCheck>(&resultat))
        QFAIL(qPrintable(refus->reasons.join('|')));
    // A reference into the variant is enough: a parse result passed as a temporary lives until the
    // caller's whole statement ends.
    const Ligne &l = std::get<Ligne>(resultat);
    // Positions left out of the map are not compared, so a row lists only the values its case is
    // about.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant actual = l.valeurs[it.key()];
        // Null is compared apart from the text, because toString gives an empty string for both a
        // null and an empty value. The records tell them apart: an empty attachment is expected as
        // "", a blank performance as null.
        QVERIFY2(actual.isNull() == it.value().isNull(), qPrintable(QString::number(it.key())));
        // Values are compared as text, so an expected 0 matches a number as well as the string
        // "0". The type a parser gives is therefore not checked here.
        if (!it.value().isNull())
            QCOMPARE(actual.toString(), it.value().toString());
    }
}

using Valeurs = QMap<int, QVariant>;

// Builds a valid club line of 18 fields. The keys of change count fields from 1, while the
// expected values of the rule tables count from 0: club({{14, "01000"}}) is checked at position
// 13. A key must be between 1 and 18, as it indexes the list directly.
QString club(const QMap<int, QString> &change = {})
{
    QStringList c = {
        "075012", "as paris",    "ATHLETIC SPORT", "IDF1", "IDF",   "c",     "",           "o", "20200131",
        "N",      "jean dupont", "1 rue haute",    "",     "75012", "PARIS", "0102030405", "",  "contact@club.fr"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    // A TAB stands between fields and none follows the last, so an emptied field in the middle
    // still holds its place and the fields after it do not shift.
    return c.join('\t');
}

// Builds a valid grid line of 28 fields: a four-field key part, then 24 thresholds. The loop gives
// field 5 the value 1000 and field 28 the value 1000 + 23 * 10 = 1230, all different, so a
// threshold read one column off is noticed.
QString niveau(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "M", "sese", "E"};
    for (int i = 0; i < 24; ++i)
        c << QString::number(1000 + i * 10);
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

// Builds a points line: four ignored fields, then 24 points going down from 100 to 77. Field 5
// (IA) holds 100, field 6 (IB) 99 and field 10 (N4) 95, numbers the import tests rely on.
QString points(int champs = 28, const QMap<int, QString> &change = {})
{
    QStringList c = {"", "", "", ""};
    for (int i = 0; i < 24; ++i)
        c << QString::number(100 - i);
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    // The cut comes after the changes, so a change to a field past champs is lost. points(10)
    // keeps the four ignored fields and six points; points(6) keeps two.
    return c.mid(0, champs).join('\t');
}

// Builds a valid record line of 11 fields. Its performance is negative because the rule tests
// treat event 296 as one that ranks distances; a test that stores 296 as an event of times must
// change field 7 to "754".
QString record(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "SE", "m", "N", "", "E", "-754", "Martin", "Paul", "ac paris", "12/06/2019"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

// Builds a valid event line of 17 fields, with mixed case on purpose: the rule test expects names,
// sort order and performance mask to come back in their stored form.
QString epreuve(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "10 KM ROUTE", "10 KM ROUTE", "Re", "SMSF",  "c", "XXhXX'XX''", "E", "0", "N", "1",
                     "",    "10",          "N",           "",   "10000", "R"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name, then calls the latter once
// per row, with QFETCH reading the row's columns. A Fixture is made inside the test body, so rows
// share no database, messages or answers.
class TestReferenceFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clubRules_data();
    void clubRules();
    void clubsKeepLocalOnesAndLabelTheOthers();
    void clubsTooLongValueRefusesItsLine();
    void clubsNoBringsTheOfficialClubsBack();
    void deoRules_data();
    void deoRules();
    void deoKeepsTheQualificationsMadeInTheProgram();
    void nationalities();
    void emptyValueFailsTheWholeImport_data();
    void emptyValueFailsTheWholeImport();
    void levelRules_data();
    void levelRules();
    void levelImport();
    void levelsWithoutGridLine_data();
    void levelsWithoutGridLine();
    void levelsRejectedPointsKeepThoseBefore_data();
    void levelsRejectedPointsKeepThoseBefore();
    void levelsBlankPointsLine_data();
    void levelsBlankPointsLine();
    void recordRules_data();
    void recordRules();
    void recordsAddAndReplace();
    void eventRules_data();
    void eventRules();
    void eventsKeepTheProgramsOwn();
    void eventsHeaderOnlyEmptiesTheOfficialEvents();
    void eventsWithoutOfficialEventChangeNothing_data();
    void eventsWithoutOfficialEventChangeNothing();
    void valueTheColumnCannotHoldFailsTheImport_data();
    void valueTheColumnCannotHoldFailsTheImport();
    void noValidLineAsksAsUsual_data();
    void noValidLineAsksAsUsual();
    void noValidLineAddedAsks_data();
    void noValidLineAddedAsks();
    void progressAfterTheHeader_data();
    void progressAfterTheHeader();
};

void TestReferenceFiles::clubRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    // Valeurs has to be an alias without a comma in its name, since the column macros and QFETCH
    // take the type as a macro argument, which a bare QMap<int, QVariant> would split in two.
    QTest::addColumn<Valeurs>("values"); // by field position, from 0
    // The row fixes the conversions as well as the acceptance: "as paris" becomes "As Paris", "o"
    // becomes -1 and "N" 0, 20200131 becomes 2020-01-31, and an empty master number becomes null.
    QTest::newRow("valid") << club() << QString()
                           << Valeurs{{0, "075012"},     {1, "As Paris"}, {2, "Athletic Sport"},
                                      {5, "c"},          {6, QVariant()}, {7, -1},
                                      {8, "2020-01-31"}, {9, 0},          {10, "Jean Dupont"},
                                      {12, QVariant()},  {14, "Paris"},   {17, "contact@club.fr"}};
    QTest::newRow("empty line") << "" << raison("No club absent!") << Valeurs();
    QTest::newRow("number of 5") << club({{1, "12345"}}) << raison("Le No Club doit être numérique sur 6 chiffres!")
                                 << Valeurs();
    QTest::newRow("number with a letter")
        << club({{1, "12345A"}}) << raison("Le No Club doit être numérique sur 6 chiffres!") << Valeurs();
    QTest::newRow("name blank") << club({{3, " "}}) << raison("Nom club absent!") << Valeurs();
    QTest::newRow("league blank") << club({{5, ""}}) << raison("Code Ligue absent!") << Valeurs();
    QTest::newRow("nature blank") << club({{6, " "}}) << QString() << Valeurs{{5, QVariant()}};
    QTest::newRow("nature X") << club({{6, "X"}})
                              << raison("La nature du club doit être 'C', 'E' ou caractère blanc (Espace)!")
                              << Valeurs();
    // Six characters, so the length is right and the refusal can come only from the letters.
    QTest::newRow("master ABCDEF") << club({{7, "ABCDEF"}}) << raison("Le No Club maitre doit être numérique!")
                                   << Valeurs();
    // These too are six characters long each, and number readers may take them for numbers. They
    // show that the master number is judged by its digits.
    for (const char *maitre : {"12.345", "1e3456", "-12345"})
        QTest::newRow(qPrintable(QString("master %1").arg(maitre)))
            << club({{7, maitre}}) << raison("Le No Club maitre doit être numérique!") << Valeurs();
    // All digits but seven of them: the refusal is now the one about length, a different text from
    // the one for letters.
    QTest::newRow("master of 7") << club({{7, "1234567"}})
                                 << raison("Le No Club maitre doit être numérique sur 6 chiffres!") << Valeurs();
    // Whole words in any case are taken for the two flags, not just the letters O and N.
    QTest::newRow("active oui, foreign Non")
        << club({{8, "oui"}, {10, "Non"}}) << QString() << Valeurs{{7, -1}, {9, 0}};
    // The active and the foreign flag share one message, which is why it names both although only
    // field 8 is wrong here.
    QTest::newRow("active X") << club({{8, "X"}})
                              << raison("Le club actif ou le club étranger est incorrect. 'O' ou 'N' attendu!")
                              << Valeurs();
    // The form is right but the day does not exist, so matching the pattern is not enough for a
    // date.
    QTest::newRow("struck off 31 February")
        << club({{9, "31/02/2020"}}) << raison("La date de radiation est incorrecte!") << Valeurs();
    // The second accepted form of date, day first with slashes. Both forms are stored as
    // year-month-day.
    QTest::newRow("struck off with slashes") << club({{9, "15/06/2021"}}) << QString() << Valeurs{{8, "2021-06-15"}};
    // The third character is the letter O, not a zero.
    QTest::newRow("postal code with a letter")
        << club({{14, "75O12"}}) << raison("Le code postal doit être numérique!") << Valeurs();
    // A postal code is its digits alone: the runtime's number reading took
    // these for numbers and stored them as the club's code.
    for (const char *code : {"1e3", ".5", "+75", "-75", "75,1"})
        QTest::newRow(qPrintable(QString("postal code %1").arg(code)))
            << club({{14, code}}) << raison("Le code postal doit être numérique!") << Valeurs();
    // The code stays text: read as a number, 01000 would come back as 1000.
    QTest::newRow("postal code with a leading zero") << club({{14, "01000"}}) << QString() << Valeurs{{13, "01000"}};
    // A field that is there but blank is refused when it is required, as the rows above show for
    // the name and the league. A field past the end of the line is not checked and comes back
    // null.
    QTest::newRow("two fields") << "075012\tAs" << QString() << Valeurs{{1, "As"}, {2, QVariant()}, {4, QVariant()}};
    // Phones and faxes are kept as written.
    QTest::newRow("phone and fax as written") << club({{16, "05.54.1695"}, {17, "05 54 1697"}}) << QString()
                                              << Valeurs{{15, "05.54.1695"}, {16, "05 54 1697"}};
    // A value too long for its column refuses the line: written without it,
    // the club's stored value would be lost.
    QTest::newRow("acronym too long")
        << club({{2, "ASSOCIATION"}})
        << raison("La valeur saisie est trop longue : le champ sigleclub prend 10 caractères au plus!") << Valeurs{};
    // Four characters for a column of three. The message names the column and its size, so both
    // are part of what this row fixes.
    QTest::newRow("league too long") << club({{5, "IDFX"}})
                                     << raison("La valeur saisie est trop longue : le champ noligue prend 3 caractères "
                                               "au plus!")
                                     << Valeurs{};
}

void TestReferenceFiles::clubRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    verifier<LigneClub>(ClubFormat().parse(tabLine(line)), reason, values);
}

// A full club import where the user keeps the valid lines. '075099' has a six-digit number and is
// replaced by the file; '75 01A' does not, counts as a local club and stays. Of the four lines,
// two are stored, one repeats a key and one has a wrong date.
void TestReferenceFiles::clubsKeepLocalOnesAndLabelTheOthers()
{
    Fixture f;
    f.db().exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075099', 'Ancien'), ('75 01A', 'Local')");
    f.db().exec("INSERT INTO tClubInfo (noclub, ville) VALUES ('075099', 'Paris'), ('75 01A', 'Lyon')");
    const QString dateFausse = club({{1, "075014"}, {9, "31/02/2020"}});
    const QString chemin = f.fichier(
        "clubs.txt", {club(), hexa(club({{1, "075013"}, {2, "ASM"}, {7, "075012"}})), club({{2, "x"}}), dateFausse});
    // The reply is set before the call, because the importer asks its question while it runs.
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = ImporterClubs(f.db(), f.ui, chemin, QString(), f.errImport());
    QCOMPARE(r.result, ImportResult::PartlyImported);
    // The local club, 075012 and 075013. The count alone would not tell which clubs are left,
    // hence the checks by number that follow.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub"), 3);
    // A club is spread over two tables, so the local one must keep its row in tClubInfo too, and
    // each club taken from the file must have one there.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClubInfo WHERE noclub IN ('75 01A', '075012', '075013')"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub IN ('075099', '075014')"), 0);
    // A refused line must leave no half-written club in the second table either.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClubInfo WHERE noclub = '075014'"), 0);
    // The third line repeats the first number: logged for each of the two
    // tables, counted once. The fourth gives a date that is none: one block.
    const QString doublon =
        "\r\nErreur d'importation, ligne 3\r\n     Doublon dans la clé (NoClub) !\r\n" + club({{2, "x"}}) + "\r\n\r\n";
    // The whole log is compared, not parts of it, so order, indentation, line ends and totals are
    // all fixed: 4 read = 2 valid + 2 invalid. A date error has an empty line before the raw line,
    // a duplicate has none.
    QCOMPARE(Fixture::lire(f.errImport()),
             doublon + doublon +
                 "\r\nErreur d'importation, ligne 4\r\n     La date de radiation est incorrecte!\r\n\r\n" + dateFausse +
                 "\r\n\r\n" + QString(70, '-') +
                 "\r\nNombre d'enreg. lus         : 4\r\nNombre d'enreg. valides     : 2\r\n"
                 "Nombre d'enreg. invalides   : 2\r\n");
    // The print labels follow the master clubs.
    QCOMPARE(f.ligne("SELECT libimpclubmsl FROM tClub WHERE noclub = '075013'").value("libimpclubmsl").toString(),
             QString("As Paris - Athletic Sport"));
    // 075012 has no master, so its label is its own name. 075013 names 075012 as master, and its
    // label starts with that club's acronym, "As Paris".
    QCOMPARE(f.ligne("SELECT libimpclubmsl FROM tClub WHERE noclub = '075012'").value("libimpclubmsl").toString(),
             QString("Athletic Sport"));
}

void TestReferenceFiles::clubsTooLongValueRefusesItsLine()
{
    // A fax too long for its column: the line is refused, told with the
    // field, and nothing of it is written when the user keeps the valid
    // lines (written without the fax, the club's stored fax would be lost).
    Fixture f;
    // The fax is 20 characters long for a column of 10. The faxes and phones accepted in the rule
    // table are exactly 10.
    const QString trop = club({{1, "075014"}, {17, "+33 (0)5 54 16 95 96"}});
    const QString chemin = f.fichier("clubs.txt", {club(), trop});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterClubs(f.db(), f.ui, chemin, QString(), f.errImport()).result, ImportResult::PartlyImported);
    // Only the valid club is there: the refused one is absent from tClub, and the next check shows
    // the same for tClubInfo.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClubInfo WHERE noclub = '075014'"), 0);
    QCOMPARE(Fixture::lire(f.errImport()),
             "\r\nErreur d'importation, ligne 2\r\n     La valeur saisie est trop longue : le champ fax prend 10 "
             "caractères au plus!\r\n\r\n" +
                 trop + "\r\n\r\n" + QString(70, '-') +
                 "\r\nNombre d'enreg. lus         : 2\r\nNombre d'enreg. valides     : 1\r\n"
                 "Nombre d'enreg. invalides   : 1\r\n");
}

// The second line, numbered "1", is refused, which makes the importer ask. The answer No must end
// as NothingImported even though the first line was valid.
void TestReferenceFiles::clubsNoBringsTheOfficialClubsBack()
{
    Fixture f;
    f.db().exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075099', 'Ancien')");
    const QString chemin = f.fichier("clubs.txt", {club(), club({{1, "1"}})});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterClubs(f.db(), f.ui, chemin, QString(), f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub"), 1);
    QCOMPARE(f.ui.messages.first().title, QString("Importation des clubs"));
}

void TestReferenceFiles::deoRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("reduit");
    QTest::addColumn<QString>("libelle");
    // Eight TABs. With the TAB a row puts before the label, the short label lands in the tenth
    // field and the long one in the eleventh.
    const QString neuf = "\t\t\t\t\t\t\t\t";
    // Blanks around the licence and both labels are dropped. "  ABCD  " thus has the four
    // characters allowed, not eight.
    QTest::newRow("valid") << " 123 " + neuf + "\t  ABCD  \t Juge arbitre " << QString() << "ABCD"
                           << "Juge arbitre";
    QTest::newRow("licence of 11") << "12345678901" << raison("Le No de licence est sur 10 caractères maximum!")
                                   << QString() << QString();
    // Four characters, well within the limit of ten: the quote is what refuses it, under the same
    // message as a number that is too long.
    QTest::newRow("licence with quote") << "12'3" << raison("Le No de licence est sur 10 caractères maximum!")
                                        << QString() << QString();
    QTest::newRow("short label of 5") << "123" + neuf + "\tABCDE"
                                      << raison("Le libellé de qualification est sur 4 caractères maximum!")
                                      << QString() << QString();
    // The label fields may be missing altogether; the labels are then empty and the line is still
    // taken.
    QTest::newRow("first field only") << "123" << QString() << QString() << QString();
    // Exactly the column's size, the longest label accepted. The next row has one character more
    // and is refused.
    QTest::newRow("long label of 100") << "123" + neuf + "\tJA\t" + QString(100, 'x') << QString() << "JA"
                                       << QString(100, 'x');
    // Refused, not cut: cut, it would be stored as nobody wrote it.
    QTest::newRow("long label of 101")
        << "123" + neuf + "\tJA\t" + QString(101, 'x')
        << raison("La valeur saisie est trop longue : le champ libqualif prend 100 caractères au plus!") << QString()
        << QString();
}

void TestReferenceFiles::deoRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(QString, reduit);
    QFETCH(QString, libelle);
    const auto r = DeoFormat().parse(tabLine(line));
    if (!reason.isEmpty()) {
        // The whole list is compared, so a second reason would fail the test, which is stricter
        // than what verifier does.
        QCOMPARE(std::get<LineCheck>(r).reasons, QStringList{reason});
        return;
    }
    const LigneDeo &l = std::get<LigneDeo>(r);
    // All the accepted rows use licence 123, one of them with blanks around it, so the expected
    // number needs no column of its own.
    QCOMPARE(l.noLicence, QString("123"));
    // An absent label converts to an empty string, which QCOMPARE takes as equal to the row's
    // QString().
    QCOMPARE(l.libQualifReduit.toString(), reduit);
    QCOMPARE(l.libQualif.toString(), libelle);
}

// Qualifications made in the program have modifiable different from 0 and outlive an import; those
// with 0 came from a file and are replaced. The same file is imported twice on one database, first
// refused by the user, then kept.
void TestReferenceFiles::deoKeepsTheQualificationsMadeInTheProgram()
{
    Fixture f;
    f.db().exec(
        "INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('1', 'Manuelle', -1), ('2', 'Ancienne', 0)");
    // The second licence has 11 characters and is refused, so both runs have something to ask
    // about.
    const QString chemin = f.fichier("deo.txt", {"123", "12345678901"});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterDEO(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::NothingImported);
    // After No, both the manual row and the imported one are back.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO"), 2);
    // The question names the file and the log itself.
    QVERIFY(f.ui.lastMessage().startsWith("Importation du fichier '" + chemin + "' terminée."));
    QVERIFY(f.ui.lastMessage().contains("'" + f.errImport() + "'."));
    QCOMPARE(f.ui.messages.first().title, QString("Importation DEO"));

    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterDEO(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    // Still two rows, but not the same two: '2' is gone and '123' has come. The next two checks
    // tell this state from the one before.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO WHERE nolicence = '1' AND modifiable <> 0"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO WHERE nolicence = '123' AND modifiable = 0"), 1);
}

void TestReferenceFiles::nationalities()
{
    // Gives one string for either outcome, the first reason of a refusal or the code read, so each
    // case below is a single comparison.
    const auto code = [](const QString &line) {
        const auto r = NationaliteFormat().parse(tabLine(line));
        return std::holds_alternative<LineCheck>(r) ? std::get<LineCheck>(r).reasons.first()
                                                    : std::get<LigneNationalite>(r).code;
    };
    QCOMPARE(code("FRA\tFRANCE"), QString("Fra"));
    QCOMPARE(code(" esp "), QString("Esp"));
    QCOMPARE(code("FRAN\tFrance"), raison("Le code Nationalite est sur 3 caractères!"));
    // An empty code passes the parser. It is the column that refuses it later, when the row is
    // stored, as the next test shows.
    QCOMPARE(code(""), QString(""));

    Fixture f;
    f.db().exec("DELETE FROM tNationalite"); // one row before the import, not a new base's
    f.db().exec("INSERT INTO tNationalite VALUES ('Ita', 'Italie')");
    // Two good lines and one with a four-letter code, which is refused and so raises the question.
    const QString chemin = f.fichier("nat.txt", {"FRA\tFRANCE", "ESP\tespagne", "FRAN\tX"});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterNationalites(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    // Fra and Esp. The row 'Ita' put in before is replaced: nationalities have no mark for rows
    // made in the program.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNationalite"), 2);
    QCOMPARE(f.ligne("SELECT libnationalite FROM tNationalite WHERE nationalite = 'Esp'").value("libnationalite"),
             QVariant("Espagne"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation Nationalité"));
}

// In a qualification or nationality file, a value its column refuses (an
// empty key) fails the whole import: nothing changes. Blank lines are no
// lines, and a nationality code given twice fails the whole import too
// (tst_hostilecells).
void TestReferenceFiles::emptyValueFailsTheWholeImport_data()
{
    // Chooses the importer: true for the qualifications, false for the nationalities.
    QTest::addColumn<bool>("deo");
    QTest::addColumn<QStringList>("lines");
    // The first line is valid on purpose: it must disappear with the rest when the second one
    // fails on its empty licence.
    QTest::newRow("deo label without licence") << true << QStringList{"123", "\t\t\t\t\t\t\t\t\tJA\tJuge"};
    QTest::newRow("nationality label without code") << false << QStringList{"FRA\tFrance", "\tItalie bis"};
}

void TestReferenceFiles::emptyValueFailsTheWholeImport()
{
    QFETCH(bool, deo);
    QFETCH(QStringList, lines);
    Fixture f;
    f.db().exec("INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('2', 'Ancienne', 0)");
    f.db().exec("DELETE FROM tNationalite"); // one row before the import, not a new base's
    f.db().exec("INSERT INTO tNationalite VALUES ('Ita', 'Italie')");
    const QString chemin = f.fichier("ref.txt", lines);
    // Set only in the catch, so an import that ends normally fails the test at the check after it.
    bool echec = false;
    try {
        deo ? ImporterDEO(f.db(), f.ui, chemin, f.errImport())
            : ImporterNationalites(f.db(), f.ui, chemin, f.errImport());
    } catch (const Error &) {
        echec = true;
    }
    QVERIFY(echec);
    // The error goes to the caller instead of to the user: no question and no message.
    QCOMPARE(f.ui.messages.size(), 0);
    // Depth 0 means that the importer closed its transaction before the error left it. One still
    // open would take in the work of the next caller.
    QCOMPARE(f.db().transactionDepth(), 0);
    // The old row is still there and the valid first line, '123', is not stored. The nationality
    // table is checked in both rows, since one import must not touch the other's table.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO WHERE nolicence = '2'"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNationalite"), 1);
}

void TestReferenceFiles::levelRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values");
    // Sex and categories are put in capitals. Positions 4 and 27 are the first and last
    // thresholds, 1000 and 1230, which shows that all 28 fields are read in place.
    QTest::newRow("valid") << niveau({{2, "f"}}) << QString()
                           << Valeurs{{0, "296"}, {1, "F"}, {2, "SESE"}, {3, "E"}, {4, 1000}, {27, 1230}};
    // A code ending in M marks a row made in the program. The table may hold such rows, but an
    // official grid file may not bring one.
    QTest::newRow("code 12M") << niveau({{1, "12M"}}) << raison("Le Code Appel doit être numérique sur 3 chiffres!")
                              << Valeurs();
    QTest::newRow("code blank") << niveau({{1, ""}}) << raison("code appel absent!") << Valeurs();
    QTest::newRow("sex X") << niveau({{2, "X"}}) << raison("Le code sexe est incorrect!") << Valeurs();
    QTest::newRow("categories blank") << niveau({{3, " "}}) << raison("catégories autorisées absentes!") << Valeurs();
    // Timing and thresholds are optional and become null. The last field holds a blank rather than
    // nothing, because a TAB at the very end opens no field and the line would then have 27.
    QTest::newRow("timing blank, thresholds blank") << niveau({{4, ""}, {5, ""}, {28, " "}}) << QString()
                                                    << Valeurs{{3, QVariant()}, {4, QVariant()}, {27, QVariant()}};
    QTest::newRow("timing X") << niveau({{4, "X"}}) << raison("Le type de chrono. est invalide!") << Valeurs();
    // Field 11 is the seventh threshold. The message carries that level's code, so this row also
    // checks that fields and codes are matched in the right order.
    QTest::newRow("threshold IR1 not a number")
        << niveau({{11, "abc"}}) << raison("Le niveau IR1 doit être numérique!") << Valeurs();
    // A threshold is a whole performance, its digits alone.
    for (const char *seuil : {"10.5", "1,5", "1e3", "-500", "5-", "12:30:45"})
        QTest::newRow(qPrintable(QString("threshold %1").arg(seuil)))
            << niveau({{5, seuil}}) << raison("Le niveau IA doit être numérique!") << Valeurs();
    // The fields a line lacks are not checked (the key's then fail the import).
    QTest::newRow("code alone") << "296" << QString() << Valeurs{{0, "296"}, {1, QVariant()}, {2, QVariant()}};
    // The line stops before the timing, so everything after the categories is null and nothing is
    // refused.
    QTest::newRow("key only") << "296\tM\tSE" << QString() << Valeurs{{3, QVariant()}, {4, QVariant()}};
}

void TestReferenceFiles::levelRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    // The grid lines have their own entry point, parseGrille: the points line of the same file
    // follows other rules and is covered by the import tests.
    verifier<LigneNiveau>(NiveauFormat().parseGrille(tabLine(line)), reason, values);
}

void TestReferenceFiles::levelImport()
{
    Fixture f;
    // '12M' was made in the program and must stay; '100' is official and is replaced by the file.
    f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('12M', 'M', 'SE'), ('100', 'M', 'SE')");
    // A level that the file does not know, to show that an accepted points line replaces the whole
    // table and not just its own levels.
    f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES ('XX', 1)");
    // "SESE" is a duplicate of the builder's "sese" because categories are put in capitals before
    // the keys are compared.
    const QString chemin = f.fichier(
        "niveaux.txt", {"entête", points(10), niveau(), niveau({{2, "F"}}), niveau({{3, "SESE"}}), niveau({{1, "1"}})});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImportRefOff()).result,
             ImportResult::PartlyImported);
    // The program's 12M and the two rows for 296, one per sex.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '12M'"), 1);
    // A points line of ten fields gives the points of IA to N4.
    QCOMPARE(f.db().rows("SELECT niveau FROM tNiveauPoint ORDER BY point DESC").size(), 6);
    // N4 is the sixth point, field 10 of the line: 100 - 5 = 95.
    QCOMPARE(f.compter("SELECT point FROM tNiveauPoint WHERE niveau = 'N4'"), 95);
    const QString log = Fixture::lire(f.errImportRefOff());
    QVERIFY(log.contains("ligne 5\r\n     Doublon dans la clé (Code appel + sexe + categ. autorisées) !\r\n" +
                         niveau({{3, "SESE"}})));
    QVERIFY(log.contains("ligne 6\r\n     Le Code Appel doit être numérique sur 3 chiffres!"));
    // The package's empty partial-import text: the question starts with the counts.
    QVERIFY(f.ui.messages.first().text.startsWith("\r\n\r\nNombre d'enreg. lus            : 5"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des niveaux"));
}

// A file without any line fails reading past its end; a header alone is an
// empty file; a header and a points line replace the points and empty the
// official grid.
void TestReferenceFiles::levelsWithoutGridLine_data()
{
    QTest::addColumn<QStringList>("lines");
    // One column carries both kinds of ending, so that a returned result and a thrown error can be
    // compared by the same check.
    QTest::addColumn<int>("outcome"); // -1 done, 0 empty, else the error number
    QTest::addColumn<int>("grid");    // official grid rows left
    // A levels file without a line raises an error with a number, whereas an events file without a
    // line is just told to be empty.
    QTest::newRow("nothing") << QStringList{} << 62 << 1;
    QTest::newRow("header") << QStringList{"entête"} << 0 << 1;
    // Points and no grid line: the official grid is kept, and the points;
    // taken, the file would empty the grid and say it succeeded.
    QTest::newRow("header and points") << QStringList{"entête", points()} << 0 << 1;
}

void TestReferenceFiles::levelsWithoutGridLine()
{
    QFETCH(QStringList, lines);
    QFETCH(int, outcome);
    QFETCH(int, grid);
    Fixture f;
    // An official row and one made in the program: both must be left, whichever way the import
    // ends.
    f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('100', 'M', 'SE'), ('12M', 'M', 'SE')");
    const QString chemin = f.fichier("niveaux.txt", lines);
    int fin = 0;
    try {
        const ImportResult r = ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport()).result;
        // Any result other than AllImported counts as 0. An error skips this line and leaves its
        // own number in the catch.
        fin = r == ImportResult::AllImported ? -1 : 0;
    } catch (const Error &e) {
        fin = e.number();
    }
    QCOMPARE(fin, outcome);
    // A file that has more than its header gets a longer text, which says that neither the grid
    // nor the points were changed.
    const QStringList vide = lines.size() > 1
                                 ? QStringList{"Fichier d'importation vide !\r\nLe fichier ne donne aucune ligne de la "
                                               "grille des niveaux après sa ligne de points : ni la grille ni les "
                                               "points n'ont été modifiés."}
                                 : QStringList{"Fichier d'importation vide !"};
    // When the import ends in an error the list must be empty: the error is the caller's to tell.
    QCOMPARE(f.ui.messageTexts(), outcome == 0 ? vide : QStringList());
    QCOMPARE(f.ui.beeps, 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '100'"), grid);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '12M'"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveauPoint"), outcome == -1 ? 24 : 0);
}

// A points line refused, by the format (its field 7, N1, no number) or by
// the reading itself (a 29th field, a byte no encoding reads): told, and,
// when the user keeps the valid lines, the points of the fields the format
// read before its refusal (IA and IB) stored, every other level keeping the
// points it had; No leaves the table as it was. Points are decimal.
void TestReferenceFiles::levelsRejectedPointsKeepThoseBefore_data()
{
    QTest::addColumn<QString>("ligne");   // the points line
    QTest::addColumn<QString>("raison");  // as the log tells it
    QTest::addColumn<bool>("avantRefus"); // IA and IB read before the refusal
    QTest::addColumn<bool>("garder");     // the answer to "Voulez-vous continuer ?"
    const QString champs = "La ligne compte 29 champs alors que le fichier en a 28 : ses valeurs seraient "
                           "décalées, elle n'est pas lue!";
    const QString octet = "L'octet 0x81 ne correspond à aucun caractère : la ligne n'est pas lue!";
    // Each refusal is run with both answers, because what the file's points may change depends on
    // the refusal and on the answer together.
    for (const bool garder : {true, false}) {
        const char *reponse = garder ? "Oui" : "Non";
        // Field 5 is IA, field 6 IB and field 7 N1, so two points have been read when the format
        // meets the "x".
        QTest::addRow("N1 no number, %s", reponse)
            << points(28, {{7, "x"}}) << "Le niveau N1 doit être numérique!" << true << garder;
        // points() already has 28 fields, and the extra TAB and 5 make the 29th. The line is
        // refused before the format sees it, so no point of it is kept.
        QTest::addRow("a 29th field, %s", reponse) << points() + "\t5" << champs << false << garder;
        // The fault is in field 7 here too, but the byte stops the reading of the whole line, so
        // IA and IB are not kept as they are in the first case.
        QTest::addRow("a byte no encoding reads, %s", reponse)
            << points(28, {{7, QString("9") + QChar(0x81)}}) << octet << false << garder;
    }
}

void TestReferenceFiles::levelsRejectedPointsKeepThoseBefore()
{
    QFETCH(QString, ligne);
    // Inside this test the name raison means the fetched text and hides the helper function that
    // the rule tables call.
    QFETCH(QString, raison);
    QFETCH(bool, avantRefus);
    QFETCH(bool, garder);
    Fixture f;
    QList<QVariantMap> avant;
    // Each level gets a number of its own from 5000 up, far from the 100 to 77 of the file, so a
    // point that was overwritten or moved to another level is seen.
    for (qsizetype i = 0; i < codesNiveau().size(); ++i)
        avant << QVariantMap{{"niveau", codesNiveau().at(i)}, {"point", 5000 + i}};
    // A level outside the known codes: a refused points line must leave it alone as well.
    avant << QVariantMap{{"niveau", "XX"}, {"point", 7}};
    for (const QVariantMap &p : std::as_const(avant))
        f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, ?)", {p["niveau"], p["point"]});
    const QString table = "SELECT niveau, point FROM tNiveauPoint ORDER BY niveau";
    // Read back from the database, so that the comparison below has the order and the value types
    // the query gives and not those of the rows as built here.
    avant = f.db().rows(table);
    const qint64 grille = f.compter("SELECT COUNT(*) FROM tNiveau2010");
    // The valid grid line matters: with no valid line at all the importer would not ask, and the
    // answer would have nothing to act on.
    const QString chemin = f.fichier("niveaux.txt", {"entête", ligne, niveau()});
    f.ui.answer(garder ? Answer::Yes : Answer::No);
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport()).result,
             garder ? ImportResult::PartlyImported : ImportResult::NothingImported);
    QVERIFY2(Fixture::lire(f.errImport()).contains("ligne 2\r\n     " + raison),
             qPrintable(Fixture::lire(f.errImport())));
    // Starts from the old points and changes just what the file may change: on Yes, after a
    // refusal by the format, IA takes 100 and IB 99, the first two points of the line.
    QList<QVariantMap> attendu = avant;
    if (garder && avantRefus)
        for (QVariantMap &p : attendu) {
            if (p["niveau"] == "IA")
                p["point"] = 100;
            else if (p["niveau"] == "IB")
                p["point"] = 99;
        }
    QCOMPARE(f.db().rows(table), attendu);
    // The grid follows the answer even when the points line is refused: one row from the file on
    // Yes, the same count as before on No.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), garder ? 1 : grille);

    // An accepted points line, for contrast. It gives only two points, one with a comma and one
    // with a dot, and after it the table holds just these two: the levels it does not give, XX
    // included, are gone.
    const QString decimaux = f.fichier("decimaux.txt", {"entête", points(6, {{5, "1,5"}, {6, "2.25"}}), niveau()});
    // No answer is set for this second import: all its lines are valid, so it has nothing to ask.
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, decimaux, QString(), f.errImport()).result, ImportResult::AllImported);
    QCOMPARE(f.db().rows("SELECT niveau, point FROM tNiveauPoint ORDER BY niveau"),
             (QList<QVariantMap>{{{"niveau", "IA"}, {"point", 1.5}}, {{"niveau", "IB"}, {"point", 2.25}}}));
}

void TestReferenceFiles::levelsBlankPointsLine_data()
{
    QTest::addColumn<QString>("pointsLine");
    QTest::addColumn<bool>("refused"); // at IA, its first point
    // An empty row of the spreadsheet the file was saved from: its points
    // are empty, not missing.
    QTest::newRow("27 TABs") << QString(27, QChar('\t')) << true;
    // Four TABs lead to the fifth field, which holds a single blank: IA is there but gives no
    // number.
    QTest::newRow("blanks up to IA") << QString("\t\t\t\t \t") << true;
    // No field past the four ignored ones: a points line that gives no
    // points, as one of 10 fields gives the points of IA to N4 only.
    QTest::newRow("empty line") << QString() << false;
    QTest::newRow("its four ignored fields") << QString("\t\t\t") << false;
}

// Line 2 is the points line whatever it holds: a blank one is read, not
// passed over as blank lines are. Refused at its first empty point, the
// levels keep their points when the user keeps the grid; a line without
// points gives none.
void TestReferenceFiles::levelsBlankPointsLine()
{
    QFETCH(QString, pointsLine);
    QFETCH(bool, refused);
    Fixture f;
    // No point in these files is 5, so counting the rows that still have 5 tells whether the old
    // points were left or replaced.
    for (const QString &code : codesNiveau())
        f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, 5)", {code});
    const QString chemin = f.fichier("niveaux.txt", {"entête", pointsLine, niveau()});
    f.ui.answer(Answer::Yes);
    // The blank points line decides the result, since the grid line is good in every row: refused,
    // it makes the import partial; without any point field, the import is complete.
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport()).result,
             refused ? ImportResult::PartlyImported : ImportResult::AllImported);
    QCOMPARE(f.ui.messages.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY(Fixture::lire(f.errImport()).contains("ligne 2\r\n     Le niveau IA doit être numérique!"));
    // Refused, all 24 levels keep their 5. Accepted without a point, the line still replaces the
    // table, which leaves none of them.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveauPoint WHERE point = 5"), refused ? 24 : 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '296'"), 1);
}

void TestReferenceFiles::recordRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values"); // positions of LigneRecord
    // The expected text comes from the program's own formatter and from the digits without their
    // sign: the sign serves the ranking and is not shown.
    const QString texte = FormaterPerformance("xxxkmxxxm", "754").texte;
    // Field 7 gives two values, the text at position 6 and the number at position 7. From there on
    // the position equals the field's number counted from 1: the club, field 10, is at position
    // 10.
    QTest::newRow("valid") << record({{7, "-754"}}) << QString()
                           << Valeurs{{0, "296"}, {2, "M"},         {4, ""},           {6, texte},
                                      {7, -754},  {10, "AC PARIS"}, {11, "2019-06-12"}};
    // An attachment of two digits is filled up to three with a zero; the next row shows that one
    // with a letter is left as it is.
    QTest::newRow("attachment 13") << record({{5, "13"}}) << QString() << Valeurs{{4, "013"}};
    QTest::newRow("attachment 2A") << record({{5, "2A"}}) << QString() << Valeurs{{4, "2A"}};
    // The kind must be a capital, unlike the sex, where the "m" of the valid line is taken as M.
    QTest::newRow("kind n") << record({{4, "n"}}) << raison("Le record doit être M,E,N,R ou D") << Valeurs();
    QTest::newRow("kind blank") << record({{4, ""}}) << raison("type de record absent. M,E,F,R,D attendu!")
                                << Valeurs();
    QTest::newRow("category of 4") << record({{2, "SENF"}})
                                   << raison("La catégorie doit être composée de 2 ou 3 lettres!") << Valeurs();
    QTest::newRow("timing X") << record({{6, "X"}}) << raison("Le chrono doit être E ou M") << Valeurs();
    QTest::newRow("performance 0") << record({{7, "0"}}) << raison("performance numérique incorrecte") << Valeurs();
    QTest::newRow("performance abc") << record({{7, "abc"}}) << raison("performance numérique incorrecte") << Valeurs();
    // A blank performance is allowed and leaves both its values null, whereas a zero or anything
    // that is no number refuses the line.
    QTest::newRow("performance blank") << record({{7, ""}}) << QString() << Valeurs{{6, QVariant()}, {7, QVariant()}};
    // A performance is its digits alone, signed only where the event ranks
    // distances: a time "-500" would be a record of 5'00''.
    for (const char *p : {"1e3", "5-", "1,5", "75.4", "12:30:45", "+754", "--754", "- 754", "-"})
        QTest::newRow(qPrintable(QString("performance %1").arg(p)))
            << record({{7, p}}) << raison("performance numérique incorrecte") << Valeurs();
    // Event 110 is one of times in the masks given to the parser, so the sign accepted for 296 is
    // refused here.
    QTest::newRow("time below zero") << record({{1, "110"}, {7, "-500"}}) << raison("performance numérique incorrecte")
                                     << Valeurs();
    QTest::newRow("time") << record({{1, "110"}, {7, "500"}}) << QString() << Valeurs{{7, 500}};
    // A distance is given below zero, so that the smaller value is the better
    // one: "754" would be a record every result of the event beats.
    QTest::newRow("distance without its sign")
        << record({{7, "754"}}) << raison("performance numérique incorrecte") << Valeurs();
    // The fields a line lacks are not checked (an empty attachment then
    // fails the import).
    QTest::newRow("four fields") << "296\tSE\tM\tN" << QString() << Valeurs{{3, "N"}, {4, QVariant()}};
    QTest::newRow("date") << record({{11, "2019"}}) << raison("Date incorrecte!") << Valeurs();
    // Without a mask the digits are kept as they are, still without the sign of "-754", and the
    // line is not refused: the event need not exist.
    QTest::newRow("event not in the table") << record({{1, "999"}}) << QString() << Valeurs{{6, "754"}};
    // Names, first names and clubs are stored as read, spaces around them
    // aside; blank ones are empty texts.
    QTest::newRow("blank holder") << record({{8, "  "}, {9, ""}, {10, " "}}) << QString()
                                  << Valeurs{{8, ""}, {9, ""}, {10, ""}};
}

void TestReferenceFiles::recordRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    // The mask and sort order of the two events, which the importer otherwise takes from the
    // database: 296 ranks distances ("D"), 110 times ("C"). They decide both the shape of the text
    // and whether a sign is wanted.
    const QHash<QString, EpreuveDuRecord> masques{{"296", {"xxxkmxxxm", "D"}}, {"110", {"xx.xx", "C"}}};
    verifier<LigneRecord>(RecordFormat(false).parse(tabLine(line), masques), reason, values);
    // A manual record has one digit fewer than its event's mask.
    const auto manuel = RecordFormat(false).parse(tabLine(record({{1, "110"}, {6, "M"}, {7, "1234"}})), masques);
    // The same event with timing M is formatted with "xx.x" in place of "xx.xx". This does not
    // depend on the row and runs for each one.
    QCOMPARE(std::get<LigneRecord>(manuel).valeurs[6].toString(), FormaterPerformance("xx.x", "1234").texte);
}

// The last argument of ImporterRecords chooses between adding to the table (true) and replacing it
// (false). Added twice, the same two lines make four records; a replacing import answered with No
// leaves all four.
void TestReferenceFiles::recordsAddAndReplace()
{
    Fixture f;
    // Quotes are doubled inside the SQL text, so the mask stored is xxhxx'xx''.
    f.db().exec("INSERT INTO tEpreuve (codeappel, formatperf, ordretri) VALUES ('296', 'xxhxx''xx''''', 'C')");
    // 296 is an event of times here: its performances have no sign.
    const QString chemin = f.fichier("records.txt", {"entête", record({{7, "754"}}), record({{3, "F"}, {7, "754"}})});
    QCOMPARE(ImporterRecords(f.db(), f.ui, chemin, QString(), f.errImport(), true).result, ImportResult::AllImported);
    QCOMPARE(ImporterRecords(f.db(), f.ui, chemin, QString(), f.errImport(), true).result, ImportResult::AllImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);

    const QString mauvais = f.fichier("mauvais.txt", {"entête", record({{7, "754"}}), record({{4, "X"}, {7, "754"}})});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterRecords(f.db(), f.ui, mauvais, QString(), f.errImport(), false).result,
             ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);
    // The first record line is line 2.
    QVERIFY(Fixture::lire(f.errImport()).startsWith("\r\nErreur d'importation, ligne 3\r\n"));
    // 23 characters are exactly the length of the question, so this checks that the message ends
    // with it.
    QCOMPARE(f.ui.lastMessage().right(23), QString("Voulez-vous continuer ?"));
    QCOMPARE(f.ui.messages.last().title, QString("Importation des records"));

    // A header alone is an empty file, and it changes nothing even when the import is to replace
    // the records.
    const QString entete = f.fichier("entete.txt", {"entête"});
    QCOMPARE(ImporterRecords(f.db(), f.ui, entete, QString(), f.errImport(), false).result,
             ImportResult::NothingImported);
    // The title for an empty file has a capital R, unlike the one of the question checked above.
    QCOMPARE(f.ui.messages.last().title, QString("Importation des Records"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);
}

void TestReferenceFiles::eventRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values");
    // One text for both accepted forms of a code, three digits or a code ending in M, so it is
    // shared by all the refused codes below.
    const QString code = raison("Le No Epreuve et le Code Appel doivent être numériques sur 3 chiffres  ou doivent "
                                "se terminer par M pour les épreuves non officielle!");
    // The second name is cut to six characters, so "10 KM ROUTE" becomes "10 Km " with its last
    // blank kept. The sort order goes to capitals and the mask to lower case.
    QTest::newRow("valid") << epreuve() << QString()
                           << Valeurs{{0, "296"},       {1, "10 Km Route"}, {2, "10 Km "}, {4, 49152},
                                      {5, "C"},         {6, "xxhxx'xx''"},  {8, 0},        {9, 0},
                                      {11, QVariant()}, {12, 10},           {16, "R"}};
    QTest::newRow("code 12M") << epreuve({{1, "12M"}}) << QString() << Valeurs{{0, "12M"}};
    // Nothing before the M, too few digits, too many digits, and a small m: the ending counts only
    // as a capital.
    for (const char *c : {"M", "12", "0123", "12m"})
        QTest::newRow(qPrintable(QString("code %1").arg(c))) << epreuve({{1, c}}) << code << Valeurs();
    // Case matters for the discipline: "FO" is refused and "Fo", in the next row, is taken.
    QTest::newRow("family FO") << epreuve({{4, "FO"}}) << raison("La discipline est incorrecte!") << Valeurs();
    QTest::newRow("family Fo") << epreuve({{4, "Fo"}}) << QString() << Valeurs{{3, "Fo"}};
    // Field 4 is told before field 6, so the first reason of a line with both wrong is the
    // discipline.
    QTest::newRow("family and order wrong")
        << epreuve({{4, "XX"}, {6, "Z"}}) << raison("La discipline est incorrecte!") << Valeurs();
    // Three letters: SM is a category, but the S left over makes no pair.
    QTest::newRow("categories SMS") << epreuve({{5, "SMS"}}) << raison("Les catégories autorisées sont incorrectes!")
                                    << Valeurs();
    QTest::newRow("categories TM") << epreuve({{5, "TM"}}) << raison("Les catégories autorisées sont incorrectes!")
                                   << Valeurs();
    // SM, SF and SM again give the same 49152 as the SMSF of the valid line, so a repeated
    // category is not added a second time.
    QTest::newRow("a category twice counts once") << epreuve({{5, "smsfsm"}}) << QString() << Valeurs{{4, 49152}};
    QTest::newRow("wind 2") << epreuve({{9, "2"}}) << QString() << Valeurs{{8, 2}};
    QTest::newRow("wind 3") << epreuve({{9, "3"}}) << raison("Le code vent est incorrect. 0, 1 ou 2 attendu!")
                            << Valeurs();
    QTest::newRow("wind X") << epreuve({{9, "X"}}) << raison("Le code vent est incorrect. 0, 1 ou 2 attendu!")
                            << Valeurs();
    QTest::newRow("order blank") << epreuve({{6, ""}}) << raison("Ordre de tri absent!") << Valeurs();
    QTest::newRow("timing X") << epreuve({{8, "X"}})
                              << raison("Le code Chrono est incorrect. 'E', 'M' ou champ vide attendu!") << Valeurs();
    QTest::newRow("edit order blank") << epreuve({{13, ""}}) << raison("Ordre d'édition absent!") << Valeurs();
    // A blank keeps the seventeenth field open, so it is checked and refused.
    QTest::newRow("record type blank") << epreuve({{17, " "}}) << raison("type de record absent!") << Valeurs();
    // A TAB at the very end opens no field: the missing one is not checked.
    QTest::newRow("record type missing") << epreuve({{17, ""}}) << QString() << Valeurs{{16, QVariant()}};
    // A distance is its digits alone: anything else refuses the line.
    QTest::newRow("distance blank") << epreuve({{16, " "}}) << QString() << Valeurs{{15, QVariant()}};
    // The number of 11 digits gets its own message, "est trop grand"; the others have at most 8
    // characters and are told as no number. The size test picks the text on that difference.
    for (const char *d : {"loin", "1e3", "-500", "5-", "1,5", "12:30:45", "99999999999"})
        QTest::newRow(qPrintable(QString("distance %1").arg(d)))
            << epreuve({{16, d}})
            << raison(QString("« %1 » %2 (colonne « distance »)")
                          .arg(d, QString(d).size() > 10 ? "est trop grand" : "n'est pas un nombre"))
            << Valeurs();
    // An adjustment is a decimal: digits, one separator.
    QTest::newRow("adjustment 0,24") << epreuve({{12, "0,24"}}) << QString() << Valeurs{{11, 0.24}};
    // The comma of "0,24" is accepted, but an adjustment needs a digit before its separator and
    // takes no sign or exponent.
    for (const char *a : {"1e3", ".5", "+5", "5-", "abc"})
        QTest::newRow(qPrintable(QString("adjustment %1").arg(a)))
            << epreuve({{12, a}}) << raison(QString("« %1 » n'est pas un nombre (colonne « ajustement »)").arg(a))
            << Valeurs();
    // Wind and edit order are whole numbers, so each of these is tried in both fields and must
    // give that field's own message.
    for (const char *n : {"1e1", "-1", "1,0"}) {
        QTest::newRow(qPrintable(QString("wind %1").arg(n)))
            << epreuve({{9, n}}) << raison("Le code vent est incorrect. 0, 1 ou 2 attendu!") << Valeurs();
        QTest::newRow(qPrintable(QString("edit order %1").arg(n)))
            << epreuve({{13, n}}) << raison("L'ordre d'édition doit être numérique!") << Valeurs();
    }
}

void TestReferenceFiles::eventRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    // Kept in a variable because the result is looked at twice, by verifier and by the check of
    // the second reason.
    const auto r = EpreuveFormat().parse(tabLine(line));
    verifier<LigneEpreuve>(r, reason, values);
    // Only the discipline has a second reason, the list of codes. With emptyLineBeforeRaw false,
    // the log puts the raw line right under that list, as the event import test expects.
    if (reason.endsWith("La discipline est incorrecte!")) {
        const LineCheck &c = std::get<LineCheck>(r);
        QCOMPARE(c.reasons.size(), 2);
        QCOMPARE(c.reasons.last(), QString("'DF', 'EC', 'EM', 'FO', 'HA', 'LR', 'LT','MA', 'RE', 'SA', 'SB', 'SP' "
                                           "attendus!"));
        QVERIFY(!c.emptyLineBeforeRaw);
    }
}

// '12M' belongs to the program and '100' is official. The file has one good event, one that reuses
// 12M, and one with a wrong discipline, and it is imported with No and then with Yes.
void TestReferenceFiles::eventsKeepTheProgramsOwn()
{
    Fixture f;
    f.db().exec("INSERT INTO tEpreuve (codeappel, nomepreuve) VALUES ('12M', 'Maison'), ('100', 'Ancienne')");
    const QString chemin =
        f.fichier("epreuves.txt", {"entête", epreuve(), epreuve({{1, "12M"}, {2, "autre"}}), epreuve({{4, "FO"}})});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel IN ('12M', '100')"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve"), 2);
    const QString log = Fixture::lire(f.errImport());
    // The duplicate is not with another line of the file but with the program's own event, which
    // stays in the table while the official ones are replaced.
    QVERIFY(
        log.contains("ligne 3\r\n     Doublon dans la clé (Code appel) !\r\n" + epreuve({{1, "12M"}, {2, "autre"}})));
    QVERIFY(
        log.contains("ligne 4\r\n     La discipline est incorrecte!\r\n'DF', 'EC', 'EM', 'FO', 'HA', 'LR', 'LT','MA', "
                     "'RE', 'SA', 'SB', 'SP' attendus!\r\n" +
                     epreuve({{4, "FO"}}) + "\r\n\r\n"));
    QVERIFY(f.ui.lastMessage().startsWith("Importation du fichier '" + chemin + "' terminée."));

    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    // The name is still 'Maison' and not the file's: on a clash of codes the program's event wins.
    QCOMPARE(f.ligne("SELECT nomepreuve FROM tEpreuve WHERE codeappel = '12M'").value("nomepreuve"),
             QVariant("Maison"));
    // The official event that the file does not give is gone once the user has said Yes.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '100'"), 0);
    QCOMPARE(f.compter("SELECT codecategorie FROM tEpreuve WHERE codeappel = '296'"), 49152);
}

// A file of its header alone (or of blank lines after it) gives no event:
// it is an empty file, and the official events stay.
void TestReferenceFiles::eventsHeaderOnlyEmptiesTheOfficialEvents()
{
    Fixture f;
    f.db().exec("INSERT INTO tEpreuve (codeappel) VALUES ('100'), ('12M')");
    const QString chemin = f.fichier("epreuves.txt", {"entête"});
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.ui.messageTexts(), QStringList{"Fichier d'importation vide !"});
    // Empty, blank and TAB-only lines are no lines here, so this file counts as empty in the same
    // way as a header alone.
    const QString blanches = f.fichier("blanches.txt", {"entête", "", "   ", "\t\t"});
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, blanches, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.ui.messageTexts().size(), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '100'"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '12M'"), 1);

    // Not even a header: the events importer gives the same message and raises no error.
    const QString rien = f.fichier("rien.txt", {});
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, rien, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.ui.lastMessage(), QString("Fichier d'importation vide !"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des épreuves"));
}

void TestReferenceFiles::eventsWithoutOfficialEventChangeNothing_data()
{
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("message");
    const QString vide = "Fichier d'importation vide !\r\nLe fichier ne donne aucune épreuve officielle (code appel "
                         "de 3 chiffres) : aucune épreuve n'a été modifiée.";
    // The line itself is valid; what the file lacks is a code of three digits.
    QTest::newRow("events made in the program alone") << QStringList{epreuve({{1, "14M"}})} << vide;
    QTest::newRow("and a blank line") << QStringList{epreuve({{1, "14M"}}), " \t "} << vide;
    // An official event refused, one made in the program taken: nothing of
    // what the file replaces is valid.
    QTest::newRow("an official event refused")
        << QStringList{epreuve({{6, "X"}}), epreuve({{1, "14M"}})}
        << "Nombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 1\r\n"
           "Nombre d'enreg. invalides   : 1\r\n\r\nL'importation n'a pas été effectuée !";
}

// A file whose lines give no official event would delete every official
// event and put none back: it changes nothing, told without a question.
void TestReferenceFiles::eventsWithoutOfficialEventChangeNothing()
{
    QFETCH(QStringList, lignes);
    QFETCH(QString, message);
    Fixture f;
    f.db().exec("INSERT INTO tEpreuve (codeappel, nomepreuve) VALUES ('100', 'Officielle'), ('12M', 'Maison')");
    // The whole table is compared before and after, so a changed name would show as well as a lost
    // row.
    const QString avant = instantane(f.db(), {"tEpreuve"});
    const QString chemin = f.fichier("epreuves.txt", QStringList{"entête"} + lignes);
    // Yes is set on purpose: if the importer did ask, it would go on and the comparison of the
    // table would fail.
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = ImporterEpreuves(f.db(), f.ui, chemin, f.errImport());
    QCOMPARE(r.result, ImportResult::NothingImported);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().buttons, Buttons::Ok);
    QVERIFY2(f.ui.lastMessage().endsWith(message), qPrintable(f.ui.lastMessage()));
    // The caller gets the same text that the user saw, through the refus of the outcome.
    QCOMPARE(r.refus, f.ui.lastMessage());
    QCOMPARE(instantane(f.db(), {"tEpreuve"}), avant);
}

namespace
{

// The reference rows a test looks for after an import, one of each table.
void poserTemoins(Fixture &f)
{
    f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('100', 'M', 'SE')");
    f.db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement) "
                "VALUES ('100', 'SE', 'M', 'N', '')");
    f.db().exec("INSERT INTO tEpreuve (codeappel) VALUES ('100')");
    // Emptied first, so that the rows put in next are the only ones and the counts do not depend
    // on what a new base holds.
    f.db().exec("DELETE FROM tTypeLicence");
    f.db().exec("INSERT INTO tTypeLicence (typelicence, valtypelicence, typelicenceobsolete) VALUES "
                "('COMP', 0, 0), ('ANC', 5, 0)");
    // Refers to licence type 0, the COMP just put in, so the types have to be inserted first.
    f.db().exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser, bloquant) "
                "VALUES (0, 1, -1, 0)");
    f.db().exec("INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('2', 'Ancienne', 0)");
    f.db().exec("DELETE FROM tNationalite");
    f.db().exec("INSERT INTO tNationalite VALUES ('Ita', 'Italie')");
    f.db().exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075099', 'Ancien')");
}

// The count of a kind's witness row: 1 while the import left it alone.
qint64 temoin(Fixture &f, const QString &kind)
{
    // The names of the kinds are those importerFichier takes. Where a file could bring rows of its
    // own, the query looks for the old code; elsewhere it counts the whole table, which holds one
    // witness.
    const QMap<QString, QString> sql = {
        {"levels", "SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '100'"},
        {"records", "SELECT COUNT(*) FROM tRecord"},
        {"events", "SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '100'"},
        {"types", "SELECT COUNT(*) FROM tTypeLicence WHERE typelicence = 'ANC'"},
        {"authorisations", "SELECT COUNT(*) FROM tAutorisationLicence"},
        {"deo", "SELECT COUNT(*) FROM tDEO"},
        {"nationalities", "SELECT COUNT(*) FROM tNationalite"},
        {"clubs", "SELECT COUNT(*) FROM tClub"},
    };
    return f.compter(sql.value(kind));
}

// Calls the importer named by kind, so that one test body can serve all of them. Records are
// imported in replacing mode (false). A name that is not listed falls through to the clubs.
ImportOutcome importerFichier(Fixture &f, const QString &kind, const QString &chemin)
{
    if (kind == "levels")
        return ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport());
    if (kind == "records")
        return ImporterRecords(f.db(), f.ui, chemin, QString(), f.errImport(), false);
    if (kind == "events")
        return ImporterEpreuves(f.db(), f.ui, chemin, f.errImport());
    if (kind == "types")
        return ImporterTypesLicence(f.db(), f.ui, chemin, QString(), f.errImport());
    if (kind == "authorisations")
        return ImporterAutorisationsTypeLicence(f.db(), f.ui, chemin, QString(), f.errImport());
    if (kind == "deo")
        return ImporterDEO(f.db(), f.ui, chemin, f.errImport());
    if (kind == "nationalities")
        return ImporterNationalites(f.db(), f.ui, chemin, f.errImport());
    return ImporterClubs(f.db(), f.ui, chemin, QString(), f.errImport());
}

} // namespace

// A value that its column cannot hold fails the whole import: nothing of it
// stays, no question is asked, and the error goes to the caller.
void TestReferenceFiles::valueTheColumnCannotHoldFailsTheImport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint32>("error");
    // Three sources of failure have their own numbers: a text too long for its column, the
    // database engine's refusal, and an overflow while a number is converted.
    const qint32 tropLongue = customError(schema::kMessageValueTooLong);
    const qint32 moteur = kDatabaseErrorNumber;
    QTest::newRow("levels, categories of 256")
        << "levels" << QStringList{"entête", points(), niveau({{3, QString(256, 'S')}})} << tropLongue;
    // Digits alone, so the format accepts it, but 3000000000 is above 2147483647, the largest
    // signed 32-bit value.
    QTest::newRow("levels, threshold past 32 bits")
        << "levels" << QStringList{"entête", points(), niveau({{5, "3000000000"}})} << rt::kOverflow;
    // The parser does not check fields a line lacks, so the empty sex reaches the database, which
    // refuses it.
    QTest::newRow("levels, line without its sex") << "levels" << QStringList{"entête", points(), "296"} << moteur;
    QTest::newRow("records, line of four fields") << "records" << QStringList{"entête", "296\tSE\tM\tN"} << moteur;
    QTest::newRow("records, holder's name of 21")
        << "records" << QStringList{"entête", record({{8, QString(21, 'N')}})} << tropLongue;
    QTest::newRow("records, attachment of 6")
        << "records" << QStringList{"entête", record({{5, "ABCDEF"}})} << tropLongue;
    QTest::newRow("events, name of 101") << "events" << QStringList{"entête", epreuve({{2, QString(101, 'n')}})}
                                         << tropLongue;
    // The format takes the code, since it ends in M, but it has four characters. The valid event
    // before it must not stay either.
    QTest::newRow("events, code 145M") << "events" << QStringList{"entête", epreuve(), epreuve({{1, "145M"}})}
                                       << tropLongue;
    // The first line is for type 0, which exists. The second names type 9, which no licence type
    // has, and this fails the whole file.
    QTest::newRow("authorisation of an unknown licence type")
        << "authorisations" << QStringList{"entête", "0\t2\tO\tN", "9\t1\tO\tN"} << 3201;
}

void TestReferenceFiles::valueTheColumnCannotHoldFailsTheImport()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    QFETCH(qint32, error);
    Fixture f;
    poserTemoins(f);
    const QString chemin = f.fichier("ref.txt", lines);
    // Empty until an error is caught, so an import that ends without one fails the comparison
    // instead of matching some number by chance.
    std::optional<qint32> numero;
    try {
        importerFichier(f, kind, chemin);
    } catch (const Error &e) {
        numero = e.number();
    }
    QCOMPARE(numero, std::optional<qint32>(error));
    QCOMPARE(f.ui.messages.size(), 0);
    QCOMPARE(f.db().transactionDepth(), 0);
    // The witness is still there: what the importer deleted before the failure has come back.
    QCOMPARE(temoin(f, kind), 1);
}

// When no line at all is valid, no importer asks whether to go on: a Yes
// would keep the table emptied of what the file replaces, with nothing in
// its place. A warning with OK alone gives the counts, and nothing changes.
void TestReferenceFiles::noValidLineAsksAsUsual_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    // Both lines have to be wrong: a points line refused at IA gives no point at all, and the grid
    // line has a code that an official file may not use.
    QTest::newRow("levels") << "levels" << QStringList{"entête", points(28, {{5, "x"}}), niveau({{1, "12M"}})};
    QTest::newRow("records") << "records" << QStringList{"entête", record({{4, "X"}})};
    QTest::newRow("events") << "events" << QStringList{"entête", epreuve({{4, "FO"}})};
    QTest::newRow("licence types") << "types" << QStringList{"entête", "\tLibellé\t1\tN\t"};
    QTest::newRow("licence types, negative number") << "types" << QStringList{"entête", "COMP\tCompétition\t-1\tN\t"};
    QTest::newRow("authorisations") << "authorisations" << QStringList{"entête", "\t1\tO\tN"};
    QTest::newRow("deo") << "deo" << QStringList{"12345678901"};
    QTest::newRow("nationalities") << "nationalities" << QStringList{"FRAN\tX"};
    QTest::newRow("clubs") << "clubs" << QStringList{club({{1, "12"}})};
}

void TestReferenceFiles::noValidLineAsksAsUsual()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    Fixture f;
    poserTemoins(f);
    const QString chemin = f.fichier("ref.txt", lines);
    // Yes is ready but must not be used: the box has OK alone, and the witness row checked at the
    // end is still there.
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = importerFichier(f, kind, chemin);
    QCOMPARE(f.ui.messages.size(), 1);
    const MessageBox &m = f.ui.messages.first();
    // The count is matched with its line end, so that 0 is the whole number.
    QVERIFY(m.text.contains("Nombre d'enreg. valides      : 0\r\n"));
    QCOMPARE(m.buttons, Buttons::Ok);
    QCOMPARE(m.icon, Icon::Exclamation);
    QVERIFY(m.text.endsWith("L'importation n'a pas été effectuée !"));
    QCOMPARE(r.result, ImportResult::NothingImported);
    QCOMPARE(temoin(f, kind), 1);
}

// Records added to the table delete nothing: a file none of whose lines is
// valid is asked about as any file with rejected lines, "Non" by default.
// Either answer leaves the records as they were; Yes ends as a kept partial
// import.
void TestReferenceFiles::noValidLineAddedAsks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("answer"); // empty: Enter, the default button
    QTest::addColumn<int>("invalid");
    QTest::addColumn<ImportResult>("result");
    const QStringList un{"entête", record({{4, "X"}})};
    // Wrong in two ways, the kind in one line and the event code in the other, to show that the
    // counts follow the number of lines.
    const QStringList deux{"entête", record({{4, "X"}}), record({{1, "1"}})};
    QTest::newRow("enter") << un << "" << 1 << ImportResult::NothingImported;
    QTest::newRow("no") << un << "no" << 1 << ImportResult::NothingImported;
    QTest::newRow("yes") << un << "yes" << 1 << ImportResult::PartlyImported;
    QTest::newRow("two lines, yes") << deux << "yes" << 2 << ImportResult::PartlyImported;
}

void TestReferenceFiles::noValidLineAddedAsks()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, answer);
    QFETCH(int, invalid);
    QFETCH(ImportResult, result);
    Fixture f;
    poserTemoins(f);
    const QString avant = instantane(f.db(), {"tRecord"});
    const QString chemin = f.fichier("records.txt", lines);
    // With an empty answer nothing is set, and the outcome then rests on the default button.
    if (!answer.isEmpty())
        f.ui.answer(answer == "yes" ? Answer::Yes : Answer::No);
    // The text given as fourth argument opens the question, and true asks for adding instead of
    // replacing.
    const ImportOutcome r = ImporterRecords(f.db(), f.ui, chemin, "Partiel", f.errImport(), true);
    QCOMPARE(f.ui.messages.size(), 1);
    const MessageBox &m = f.ui.messages.first();
    // One arg call fills both places marked %1: as no line is valid, the lines read and the lines
    // refused are the same number.
    QCOMPARE(m.text, QString("Partiel\r\n\r\nNombre d'enreg. lus            : %1\r\nNombre d'enreg. valides      : "
                             "0\r\nNombre d'enreg. invalides   : %1\r\n\r\nVoulez-vous continuer ?")
                         .arg(invalid));
    QCOMPARE(m.title, QString("Importation des records"));
    QCOMPARE(m.buttons, Buttons::YesNo);
    QCOMPARE(m.icon, Icon::Information);
    // The second button is No, so pressing Enter changes nothing.
    QCOMPARE(m.defaultButton, DefaultButton::Second);
    QCOMPARE(r.result, result);
    QCOMPARE(instantane(f.db(), {"tRecord"}), avant);
    QCOMPARE(f.db().transactionDepth(), 0);
}

// Starts the tests with a core application and no window system. The .moc file must be included in
// this source because the Q_OBJECT class is declared in it and not in a header.
QTEST_GUILESS_MAIN(TestReferenceFiles)
#include "tst_referencefiles.moc"

// Files with a header: the bar counts the lines after it, and after each
// line shows the share up to the next line to read, numbered as the file
// numbers its lines (header included), halves to even.
void TestReferenceFiles::progressAfterTheHeader_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("bar"); // the 0 of its start first
    // Eight different official codes, 200 to 207, so that no line is a duplicate and the import
    // ends without a question.
    QStringList epreuves{"entête"};
    for (int i = 0; i < 8; ++i)
        epreuves << epreuve({{1, QString::number(200 + i)}});
    QTest::newRow("events, eight lines") << "events" << epreuves << QList<int>{0, 38, 50, 62, 75, 88, 100, 100, 100};
    // Four lines after the header: 3 / 4 gives 75 and 4 / 4 gives 100, then the bar stays there.
    // The points line moves it as a grid line does, and the three keys differ by sex or code.
    QTest::newRow("levels, points and three grid lines")
        << "levels" << QStringList{"entête", points(), niveau(), niveau({{2, "F"}}), niveau({{1, "297"}})}
        << QList<int>{0, 75, 100, 100, 100};
}

void TestReferenceFiles::progressAfterTheHeader()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, bar);
    Fixture f;
    const QString chemin = f.fichier("fichier.txt", lines);
    const ImportOutcome r = kind == "events" ? ImporterEpreuves(f.db(), f.ui, chemin, f.errImport())
                                             : ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport());
    QCOMPARE(r.result, ImportResult::AllImported);
    // The full list is compared, so the start at 0 and the number of steps, one per line after the
    // header, are checked along with the values.
    QCOMPARE(f.ui.progressValues, bar);
}
