/*
 * Checks the import of licensee files, from the parsing of a single TAB-separated line to the
 * whole run behind the user's confirmation. Line checks go straight to the parser. The tests that
 * import build their own Fixture with a database, a recording user interface and files written on
 * the spot, so they share no state. Such a test stores rows, queues the answer to the coming
 * question, runs the import, then compares the outcome, the table, the log and the messages. The
 * last tests take the file from a zip, where the date of the data, the reasons of a failure and
 * the size limits matter too.
 */
#include "reference_import/ImportFixture.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/SchemaReader.h"
#include "platform/Zip.h"
#include "reference_import/LicenceFile.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QTest>

using namespace qp;
using namespace qp::test;
using namespace qp::test::refimport;
using namespace qp::reference_import;

namespace
{

// A valid licensee line; `change` replaces columns (by number from 0).
QString licencie(const QMap<int, QString> &change = {}, int colonnes = kChampsLicencie)
{
    // The values are raw on purpose: blanks around the names, small letters, and dates written
    // both day first and year first. A test of the accepted line therefore also proves that they
    // are cleaned, as "jean-pierre  " becomes "Jean-Pierre" and "m" becomes "M". Columns count
    // from 0, so the sex is 5 and the licence type 24.
    QStringList c = {"1234567",
                     " DUPONT ",
                     "jean-pierre  ",
                     "15/03/1990",
                     "SE",
                     "m",
                     "075012",
                     "2005",
                     "01/09/2023",
                     "",
                     "",
                     "IR2",
                     "FRA",
                     "",
                     "",
                     "20050901",
                     "02/09/2023",
                     "O",
                     "",
                     "1 rue Haute",
                     "",
                     "75012",
                     "Paris",
                     "o",
                     "COMP"};
    // Keys must lie between 0 and 24, because the list is indexed without a check and does not
    // grow.
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key()] = it.value();
    // The cut comes after the replacements, so a change to a column at or past `colonnes` is lost
    // without a word.
    return c.mid(0, colonnes).join('\t');
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table of rows for the slot of the same name, which then runs once per row, so the two
// names must change together.
class TestLicenceFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columnRules_data();
    void columnRules();
    void replaceKeepsOnlyTheFileAndLogsRejectedLines();
    void rejectedLinesAndNoLeaveTheTableAsItWas();
    void allLinesRejectedEndsWithOk();
    void licenceAndSurnameLinesAreImported();
    void valueTheDatabaseRefusesLeavesTheLineInvalid();
    void updateRefusedLineLeavesTheStoredRow();
    void extractionCountsItsSeconds_data();
    void extractionCountsItsSeconds();
    void licenceGivenTwiceIsKeptOnce_data();
    void licenceGivenTwiceIsKeptOnce();
    void progressAfterEachLine_data();
    void progressAfterEachLine();
    void updateChangesOnlyTheGivenFields();
    void hexadecimalAndPlainLinesMix();
    void emptyFile();
    void frontEndAsksWithTheDateOfTheLastData_data();
    void frontEndAsksWithTheDateOfTheLastData();
    void zipGivesItsMembersDate();
    void zipWithoutLicenceFile();
    void zipMemberNotExtractedSaysWhy_data();
    void zipMemberNotExtractedSaysWhy();
    void zipMemberTooLargeOrBeyondTheFreeSpace_data();
    void zipMemberTooLargeOrBeyondTheFreeSpace();
};

// A row states either the one reason for refusing the line or the fields to look up in the parsed
// result. For a refused line the map stays empty, since columnRules returns before reading it.
void TestLicenceFile::columnRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");    // empty: accepted
    QTest::addColumn<QVariantMap>("given"); // fields and their values (Null: not given)

    // Shows the cleaning of an ordinary line: names trimmed and capitalised, both date forms
    // turned into year-month-day, "o" stored as -1. A blank transfer code without a date gives 0,
    // whereas the blank foreigner code of a French licensee is left out altogether.
    QTest::newRow("valid") << licencie() << QString()
                           << QVariantMap{{"nom", "DUPONT"},
                                          {"prenom", "Jean-Pierre"},
                                          {"datenaissance", "1990-03-15"},
                                          {"categorie", "SE"},
                                          {"sexe", "M"},
                                          {"noclub", "075012"},
                                          {"datepremlicenceclub", "2005-09-01"},
                                          {"codemute", 0},
                                          {"datemutation", QVariant()},
                                          {"codeetranger", QVariant()},
                                          {"pratiquant", -1},
                                          {"adresse2", QVariant()},
                                          {"typelicence", "COMP"}};
    // Eleven characters, one past the limit of ten named in the reason.
    QTest::newRow("licence of 11") << licencie({{0, "12345678901"}})
                                   << raison("Format de licence non valide (10 car., ' et \" interdit)")
                                   << QVariantMap();
    QTest::newRow("licence with quote") << licencie({{0, "12'4"}})
                                        << raison("Format de licence non valide (10 car., ' et \" interdit)")
                                        << QVariantMap();
    // Any number of at most ten characters passes, blanks around it aside;
    // blanks alone are no number.
    QTest::newRow("licence blank") << licencie({{0, "   "}}) << raison("Numéro de licence absent!") << QVariantMap();
    // The limit applies after trimming: twelve characters are read here, but the eight that remain
    // pass.
    QTest::newRow("licence with blanks around")
        << licencie({{0, "  12345678  "}}) << QString() << QVariantMap{{"nolicence", "12345678"}};
    QTest::newRow("surname blank") << licencie({{1, "  "}}) << raison("Nom absent!") << QVariantMap();
    QTest::newRow("first name blank") << licencie({{2, ""}}) << raison("Prénom absent!") << QVariantMap();
    // A value too long for its field is not given (the line is invalid,
    // its row written without it).
    QTest::newRow("surname too long") << licencie({{1, QString(51, 'A')}}) << QString()
                                      << QVariantMap{{"nom", QVariant()}, {"prenom", "Jean-Pierre"}};
    // The town has 56 characters, "Saint-" and fifty letters. Only that field is dropped by the
    // parser, and the fields after it are still read.
    QTest::newRow("town too long") << licencie({{22, "Saint-" + QString(50, 'x')}}) << QString()
                                   << QVariantMap{{"ville", QVariant()}, {"pratiquant", -1}};
    // "FRAN" is not "FRA", so the line follows the foreigner's rules and needs the code given in
    // column 13. The code is kept although the nationality itself does not fit its field.
    QTest::newRow("nationality of four") << licencie({{12, "FRAN"}, {13, "1"}}) << QString()
                                         << QVariantMap{{"nationalite", QVariant()}, {"codeetranger", 1}};
    // The form is right but the day does not exist, so the check goes by the calendar and not just
    // by the digits.
    QTest::newRow("birth 31 February") << licencie({{3, "31/02/1990"}})
                                       << raison("La date de naissance est incorrecte!") << QVariantMap();
    QTest::newRow("birth year first") << licencie({{3, "19900315"}}) << QString()
                                      << QVariantMap{{"datenaissance", "1990-03-15"}};
    QTest::newRow("birth without year") << licencie({{3, "15/03"}}) << raison("La date de naissance est incorrecte!")
                                        << QVariantMap();
    // Unlike the category, the sex or the club, the date of birth may be blank: the line passes
    // and the field is not given.
    QTest::newRow("birth blank") << licencie({{3, " "}}) << QString() << QVariantMap{{"datenaissance", QVariant()}};
    // A wrong length and a blank have reasons of their own, so a blank must be caught before the
    // length is judged.
    QTest::newRow("category of three") << licencie({{4, "SEN"}})
                                       << raison("La catégorie du Licencie doit être sur 2 caractères!")
                                       << QVariantMap();
    QTest::newRow("category blank") << licencie({{4, ""}}) << raison("Catégorie absente!") << QVariantMap();
    QTest::newRow("sex X") << licencie({{5, "X"}}) << raison("Le sexe du licencié doit être M ou F!") << QVariantMap();
    QTest::newRow("sex blank") << licencie({{5, ""}}) << raison("Code sexe absent!") << QVariantMap();
    // The leading zero is not restored: "75012" has five digits and is refused, where "075012"
    // passes.
    QTest::newRow("club of 5") << licencie({{6, "75012"}})
                               << raison("Le numéro de club du licencié doit être numérique sur 6 chiffres!")
                               << QVariantMap();
    QTest::newRow("club with letter") << licencie({{6, "07501A"}})
                                      << raison("Le numéro de club du licencié doit être numérique sur 6 chiffres!")
                                      << QVariantMap();
    QTest::newRow("club blank") << licencie({{6, ""}}) << raison("Code club absent!") << QVariantMap();
    // A year of two digits is refused, and no century is guessed for it.
    QTest::newRow("first licence year of 2")
        << licencie({{7, "05"}}) << raison("L'année de 1ère licence est incorrecte!") << QVariantMap();
    // Columns 9 and 10 are judged together. A transfer date demands a valid code, while a code
    // without a date is kept if valid and quietly left out if not, as the rows down to "code 3"
    // show.
    QTest::newRow("transfer without code")
        << licencie({{9, "01/07/2023"}}) << raison("Code muté absent avec la date muté renseignée!") << QVariantMap();
    QTest::newRow("transfer with code 7")
        << licencie({{9, "01/07/2023"}, {10, "7"}})
        << raison("Le code muté est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!") << QVariantMap();
    // The same 7 that refuses the line above is harmless without a date. The field is then not
    // given, which differs from a blank code, stored as 0.
    QTest::newRow("code 7 without transfer")
        << licencie({{10, "7"}}) << QString() << QVariantMap{{"codemute", QVariant()}};
    QTest::newRow("code O") << licencie({{9, "01/07/2023"}, {10, "O"}}) << QString()
                            << QVariantMap{{"codemute", 1}, {"datemutation", "2023-07-01"}};
    QTest::newRow("code N") << licencie({{10, "N"}}) << QString() << QVariantMap{{"codemute", 0}};
    // The transfer code is "O" or "N" in capitals, as the file writes them.
    QTest::newRow("code o") << licencie({{9, "01/07/2023"}, {10, "o"}})
                            << raison("Le code muté est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!")
                            << QVariantMap();
    QTest::newRow("code n without transfer")
        << licencie({{10, "n"}}) << QString() << QVariantMap{{"codemute", QVariant()}};
    QTest::newRow("code 3") << licencie({{10, "3"}}) << QString() << QVariantMap{{"codemute", 3}};
    QTest::newRow("nationality blank") << licencie({{12, ""}}) << raison("Nationalité absente!") << QVariantMap();
    // The comparison with "FRA" heeds the case, so "fra" counts as a foreign nationality and the
    // blank column 13 becomes an error.
    QTest::newRow("fra is a foreigner") << licencie({{12, "fra"}}) << raison("Code étranger absent!") << QVariantMap();
    QTest::newRow("foreigner code 9") << licencie({{12, "ESP"}, {13, "9"}})
                                      << raison(
                                             "Le code étranger est incorrect. '0', '1', '2', '3', '4' ou '5' attendu!")
                                      << QVariantMap();
    // For a French licensee the foreigner code is not judged: 9 is dropped here, though it refuses
    // the Spanish line above.
    QTest::newRow("code 9 of a French") << licencie({{13, "9"}}) << QString()
                                        << QVariantMap{{"codeetranger", QVariant()}};
    QTest::newRow("foreigner permit") << licencie({{12, "ESP"}, {13, "2"}, {14, "20240131"}}) << QString()
                                      << QVariantMap{{"nationalite", "ESP"},
                                                     {"codeetranger", 2},
                                                     {"datecartesejour", "2024-01-31"}};
    QTest::newRow("foreigner bad permit") << licencie({{12, "ESP"}, {13, "2"}, {14, "31/31/2024"}})
                                          << raison("La date de carte de séjour est incorrecte!") << QVariantMap();
    // The permit column is read for foreigners alone, so text that is no date does not refuse a
    // French licensee.
    QTest::newRow("permit of a French ignored")
        << licencie({{14, "n'importe"}}) << QString() << QVariantMap{{"datecartesejour", QVariant()}};
    QTest::newRow("update date") << licencie({{16, "2023"}}) << raison("La date de mise à jour est incorrecte!")
                                 << QVariantMap();
    QTest::newRow("not practising") << licencie({{23, "N"}}) << QString() << QVariantMap{{"pratiquant", 0}};
    // Columns missing at the end of a short line are "not given", not blank. Otherwise this line
    // would be refused for its absent first name.
    QTest::newRow("number and surname") << "1234567\tDUPONT" << QString()
                                        << QVariantMap{{"nom", "DUPONT"}, {"prenom", QVariant()}, {"sexe", QVariant()}};
    // The empty third column after the last TAB counts as missing, whereas the same blank in a
    // full line gives "Prénom absent!".
    QTest::newRow("ends with a TAB") << "1234567\tDUPONT\t" << QString()
                                     << QVariantMap{{"nom", "DUPONT"}, {"prenom", QVariant()}};
    QTest::newRow("no TAB") << "1234567" << raison("Ligne sans tabulation : ses champs ne peuvent pas être lus!")
                            << QVariantMap();
    // This line has 26 columns. The extra one must neither refuse the line nor shift the licence
    // type out of its place.
    QTest::newRow("more columns ignored")
        << licencie() + "\textra" << QString() << QVariantMap{{"typelicence", "COMP"}};
}

void TestLicenceFile::columnRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(QVariantMap, given);
    const LicencieFormat format(false);
    const auto result = format.parse(tabLine(line));
    // The whole list of reasons is compared, so a line that also gathered a second reason would
    // fail here.
    if (!reason.isEmpty()) {
        QVERIFY(std::holds_alternative<LineCheck>(result));
        QCOMPARE(std::get<LineCheck>(result).reasons, QStringList{reason});
        return;
    }
    // Without this stop, std::get would throw on a line refused by mistake, and the report would
    // not tell the reason.
    if (const auto *refus = std::get_if<LineCheck>(&result))
        QFAIL(qPrintable(refus->reasons.join('|')));
    const LigneLicencie &l = std::get<LigneLicencie>(result);
    // Fields absent from the map are not checked, so a row need name only those that its rule
    // touches.
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        // A misspelt field name in a row gives -1 and fails at once, instead of indexing the
        // values out of range.
        const int pos = schema::table("tLicencie").fieldIndex(it.key()).value_or(-1);
        QVERIFY(pos >= 0);
        // `donnes` tells whether the line gave the field at all. A Null in the map therefore asks
        // for a cleared bit and does not look at the value.
        if (it.value().isNull()) {
            QVERIFY2(!l.donnes.test(pos), qPrintable(it.key()));
        } else {
            // The bit is checked before the value, and both sides are compared as text, so the
            // number -1 expected by a row matches whatever type the parser stored.
            QVERIFY2(l.donnes.test(pos), qPrintable(it.key()));
            QCOMPARE(l.valeurs[pos].toString(), it.value().toString());
        }
    }
}

void TestLicenceFile::replaceKeepsOnlyTheFileAndLogsRejectedLines()
{
    Fixture f;
    f.db().exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('999', 'ANCIEN')");
    const QString chemin = f.fichier(
        "licences.txt", {licencie(), licencie({{0, "2"}, {5, "X"}}), licencie({{0, "1234567"}}), licencie({{0, "3"}})});
    // The answer must be queued before the call, because the question is asked from within the
    // import once the lines have been read.
    f.ui.answer(Answer::Yes);
    const LicencieImport r =
        ImporterLicencies(f.db(), f.ui, chemin, false, partialImportText(chemin, f.errImport()), f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 2);
    // With the total of 2 above, this proves that the file's two licences are there and that
    // '999', stored before, is gone.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE nolicence IN ('1234567', '3')"), 2);
    // The indexes set aside during the replacement are back.
    QVERIFY(schema::compareSchema(schema::catalogue(), schema::readSchema(f.db())).isEmpty());

    // The two kinds of entry differ by one line end: a refused line is set off from its reason by
    // an empty line, a duplicate follows its reason directly. The file and the text returned must
    // both match this to the last blank.
    const QString attendu = "\r\nErreur d'importation, ligne 2\r\n     Le sexe du licencié doit être M ou F!\r\n\r\n" +
                            licencie({{0, "2"}, {5, "X"}}) +
                            "\r\n\r\n"
                            "\r\nErreur d'importation, ligne 3\r\n     Doublon dans la clé (NoLicence) !\r\n" +
                            licencie() + "\r\n\r\n" + QString(70, '-') +
                            "\r\nNombre d'enreg. lus         : 4\r\n"
                            "Nombre d'enreg. valides     : 2\r\n"
                            "Nombre d'enreg. invalides   : 2\r\n";
    QCOMPARE(Fixture::lire(f.errImport()), attendu);
    QCOMPARE(r.outcome.logText, attendu);
    // The question, with the partial-import text and the counts.
    QCOMPARE(f.ui.messages.size(), 1);
    const MessageBox &q = f.ui.messages.first();
    QCOMPARE(q.title, QString("Importation des Licenciés"));
    QCOMPARE(q.icon, Icon::Information);
    // The second button is the default of this question. The text that follows pads its counts
    // differently from the log, so the two cannot be built from one string.
    QCOMPARE(q.defaultButton, DefaultButton::Second);
    // Character for character, its double blanks included.
    QCOMPARE(q.text, "Importation du fichier '" + chemin +
                         "' terminée.\r\n\r\nToutes  les  données n'ont pas été  importées  avec succès!\r\n\r\n"
                         "Les descriptions des erreurs ainsi que les numéros de ligne\r\n"
                         "des enregistrements invalides sont stockés  dans le fichier \r\n'" +
                         f.errImport() +
                         "'.\r\n\r\nNombre d'enreg. lus            : 4\r\nNombre d'enreg. valides      : 2\r\n"
                         "Nombre d'enreg. invalides   : 2\r\n\r\nVoulez-vous continuer ?");
    QCOMPARE(f.ui.beeps, 1);
}

void TestLicenceFile::rejectedLinesAndNoLeaveTheTableAsItWas()
{
    Fixture f;
    f.db().exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('999', 'ANCIEN')");
    const QString chemin = f.fichier("licences.txt", {licencie(), licencie({{1, ""}})});
    // Answering No must undo the good first line as well as the removal of the old row, so '999'
    // is again the only licensee.
    f.ui.answer(Answer::No);
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE nolicence = '999'"), 1);
    QVERIFY(schema::compareSchema(schema::catalogue(), schema::readSchema(f.db())).isEmpty());
    // No transaction stays open behind the answer.
    QCOMPARE(f.db().transactionDepth(), 0);
}

// With no valid line there is nothing to accept, so no question is asked: the message has an OK
// button alone and no answer is queued. The final count of 2 also shows that the blank lines were
// not counted as invalid.
void TestLicenceFile::allLinesRejectedEndsWithOk()
{
    Fixture f;
    f.db().exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('999', 'ANCIEN')");
    // Blank lines are no lines, between two lines or at the end.
    const QString chemin = f.fichier("licences.txt", {licencie({{4, "S"}}), "", licencie({{0, "2"}, {5, "X"}}), ""});
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::NothingImported);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().buttons, Buttons::Ok);
    QCOMPARE(f.ui.messages.first().icon, Icon::Exclamation);
    QVERIFY(
        f.ui.lastMessage().endsWith("Nombre d'enreg. invalides   : 2\r\n\r\nL'importation n'a pas été effectuée !"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 1);
}

// A licence the file gives again (letters in either case) is a duplicate
// line, whether the rows are still stored (the table's key tells) or no
// longer (after a rejected line); kept, the first line's row stays alone.
// A file whose lines give a licence and a surname only is a licensee file:
// its lines pass the checks and only those two fields are given to a row.
void TestLicenceFile::licenceAndSurnameLinesAreImported()
{
    Fixture f;
    const QString chemin = f.fichier("licences.txt", {"L1\tDUPONT", "L2\tMARTIN"});
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    // A full success is silent at this level. The message that announces it belongs to
    // DemandeImportLicencies, as frontEndAsksWithTheDateOfTheLastData shows.
    QCOMPARE(f.ui.messages.size(), 0);
    // COALESCE turns a Null into a word, so a first name stored as an empty string would be told
    // apart from one that was not given.
    QCOMPARE(f.db().rows("SELECT nolicence, nom, COALESCE(prenom, 'Null') AS prenom FROM tLicencie ORDER BY nolicence"),
             (QList<QVariantMap>{{{"nolicence", "L1"}, {"nom", "DUPONT"}, {"prenom", "Null"}},
                                 {{"nolicence", "L2"}, {"nom", "MARTIN"}, {"prenom", "Null"}}}));
}

// A value the database refuses (too long) refuses the line: the log names
// the field and the database's message, then the line; nothing of the line
// is written (written without that value, an update would lose the stored
// one, a replacement would store a licensee without name). A line without
// number is refused, told with its number, and not written.
void TestLicenceFile::valueTheDatabaseRefusesLeavesTheLineInvalid()
{
    Fixture f;
    // Fifty-one letters pass the line checks, as the row "surname too long" of columnRules shows,
    // so the refusal must come later, on the way to the table.
    const QString longue = licencie({{0, "2"}, {1, QString(51, 'A')}});
    const QString sansNumero = licencie({{0, ""}});
    const QString chemin = f.fichier("licences.txt", {licencie(), longue, sansNumero});
    f.ui.answer(Answer::Yes);
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::PartlyImported);
    QCOMPARE(f.db().rows("SELECT nolicence, COALESCE(nom, 'Null') AS nom, prenom FROM tLicencie ORDER BY nolicence"),
             (QList<QVariantMap>{{{"nolicence", "1234567"}, {"nom", "DUPONT"}, {"prenom", "Jean-Pierre"}}}));
    // Both refusals take the same form although they come from different stages, and both count as
    // invalid: 3 read, 1 valid, 2 invalid.
    QCOMPARE(Fixture::lire(f.errImport()),
             "\r\nErreur d'importation, ligne 2\r\n     nom : La valeur saisie est trop longue\r\n\r\n" + longue +
                 "\r\n\r\n\r\nErreur d'importation, ligne 3\r\n     Numéro de licence absent!\r\n\r\n" + sansNumero +
                 "\r\n\r\n" + QString(70, '-') +
                 "\r\nNombre d'enreg. lus         : 3\r\nNombre d'enreg. valides     : 1\r\n"
                 "Nombre d'enreg. invalides   : 2\r\n");
}

// An update whose line for a known licence is refused (a surname too long)
// leaves that licensee as stored: not its name become Null, not its other
// fields (its club) taken from the refused line.
void TestLicenceFile::updateRefusedLineLeavesTheStoredRow()
{
    Fixture f;
    f.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, ville, noclub) VALUES "
                "('2', 'ANCIEN', 'Paul', 'Lyon', '069001')");
    // Every column is read, so the comparison at the end also covers fields that this test does
    // not name.
    const QList<QVariantMap> avant = f.db().rows("SELECT * FROM tLicencie WHERE nolicence = '2'");
    const QString chemin =
        f.fichier("licences.txt", {licencie(), licencie({{0, "2"}, {1, QString(51, 'A')}, {6, "075099"}})});
    f.ui.answer(Answer::Yes);
    // The fourth argument asks for an update: stored rows stay and are edited, where false
    // replaces the content of the table.
    QCOMPARE(ImporterLicencies(f.db(), f.ui, chemin, true, {}, f.errImport()).outcome.result,
             ImportResult::PartlyImported);
    QCOMPARE(f.db().rows("SELECT * FROM tLicencie WHERE nolicence = '2'"), avant);
    // The refused line does not hold back the good one, which is still written after the answer
    // Yes.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie WHERE nolicence = '1234567'"), 1);
    QVERIFY(Fixture::lire(f.errImport())
                .startsWith("\r\nErreur d'importation, ligne 2\r\n     nom : La valeur saisie est trop longue\r\n"));
}

// While a zip is extracted the status bar shows one more dot each second,
// from one to ten, then one again.
void TestLicenceFile::extractionCountsItsSeconds_data()
{
    // The number of dots is ((tick - 1) mod 10) + 1. Tick 10 thus gives ten dots, 11 starts again
    // with one and 23 gives three; a plain tick mod 10 would show none at 10.
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("text");
    QTest::newRow("first second") << 1 << "Extraction du zip en cours .";
    QTest::newRow("second") << 2 << "Extraction du zip en cours ..";
    QTest::newRow("tenth") << 10 << "Extraction du zip en cours ..........";
    QTest::newRow("eleventh") << 11 << "Extraction du zip en cours .";
    QTest::newRow("twenty-third") << 23 << "Extraction du zip en cours ...";
}

// The text depends on the tick alone, so no zip and no waiting are needed to check it.
void TestLicenceFile::extractionCountsItsSeconds()
{
    QFETCH(int, tick);
    QFETCH(QString, text);
    QCOMPARE(texteExtraction(tick), text);
}

void TestLicenceFile::licenceGivenTwiceIsKeptOnce_data()
{
    // `doublons` holds the line numbers of the file, counted from 1 with refused lines included.
    // `gardees` must be sorted, because the test reads the table in licence order.
    QTest::addColumn<QStringList>("licences");
    QTest::addColumn<QList<int>>("doublons");
    QTest::addColumn<QStringList>("gardees");
    const QString refusee = "!"; // a line refused for its sex
    // "a12" repeats "A12" in spite of the case, and the spelling of the first line is the one that
    // stays.
    QTest::newRow("while storing") << QStringList{"A12", "B7", "a12"} << QList<int>{3} << QStringList{"A12", "B7"};
    QTest::newRow("after a refused line, of a line stored before")
        << QStringList{"A12", refusee, "a12"} << QList<int>{3} << QStringList{"A12"};
    QTest::newRow("after a refused line, of a line read since")
        << QStringList{"A12", refusee, "B7", "b7", "C1"} << QList<int>{4} << QStringList{"A12", "B7", "C1"};
    QTest::newRow("three times") << QStringList{"A12", "A12", refusee, "A12"} << QList<int>{2, 4} << QStringList{"A12"};
}

void TestLicenceFile::licenceGivenTwiceIsKeptOnce()
{
    QFETCH(QStringList, licences);
    QFETCH(QList<int>, doublons);
    QFETCH(QStringList, gardees);
    Fixture f;
    QStringList lignes;
    // The refused line gets a licence of its own, R1, so its sex is the only thing wrong with it
    // and it cannot pass for a duplicate.
    for (const QString &l : std::as_const(licences))
        lignes << (l == "!" ? licencie({{0, "R1"}, {5, "X"}}) : licencie({{0, l}}));
    const QString chemin = f.fichier("licences.txt", lignes);
    // Every row of the table holds at least one invalid line, so the question always comes, and
    // Yes is needed for the rows to be kept.
    f.ui.answer(Answer::Yes);
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::PartlyImported);
    const QString log = Fixture::lire(f.errImport());
    // All lines are looked up, not just the expected ones, so a line wrongly logged as a duplicate
    // fails too. The line end right after the number keeps "ligne 1" from matching a longer
    // number.
    for (int i = 1; i <= licences.size(); ++i) {
        const bool doublon = log.contains(QString("ligne %1\r\n     Doublon dans la clé (NoLicence) !").arg(i));
        QVERIFY2(doublon == doublons.contains(i), qPrintable(QString::number(i)));
    }
    QStringList lues;
    QSqlQuery q = f.db().query("SELECT nolicence FROM tLicencie ORDER BY nolicence");
    while (q.next())
        lues << q.value(0).toString();
    QCOMPARE(lues, gardees);
}

// After each line the bar shows the share of the file up to the next line
// to read, rounded halves to even, and the window's events run; Escape has
// no role: the import runs to its end and says nothing of its own.
void TestLicenceFile::progressAfterEachLine_data()
{
    QTest::addColumn<int>("lignes");
    QTest::addColumn<bool>("miseAJour");
    QTest::addColumn<QList<int>>("barre"); // the bar's values, the 0 of its start first
    QTest::newRow("one line") << 1 << false << QList<int>{0, 100};
    QTest::newRow("eight lines, halves to even") << 8 << false << QList<int>{0, 25, 38, 50, 62, 75, 88, 100, 100};
    QTest::newRow("eight lines, update") << 8 << true << QList<int>{0, 25, 38, 50, 62, 75, 88, 100, 100};
}

void TestLicenceFile::progressAfterEachLine()
{
    QFETCH(int, lignes);
    QFETCH(bool, miseAJour);
    QFETCH(QList<int>, barre);
    Fixture f;
    QStringList contenu;
    // Numbers from 100 on all have three digits, so the lines have the same length. A shorter
    // number would shift the shares that the rows expect.
    for (int i = 0; i < lignes; ++i)
        contenu << licencie({{0, QString::number(100 + i)}});
    const QString chemin = f.fichier("licences.txt", contenu);
    int evenements = 0;
    f.ui.onProcessEvents = [&evenements] { ++evenements; };
    // Escape is requested from the start, so an import that heeded it could not end with
    // AllImported and every row stored.
    f.ui.pressEscapeAfter(0);
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, miseAJour, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    QCOMPARE(f.ui.messageTexts(), QStringList());
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), lignes);
    QCOMPARE(f.ui.progressValues, barre);
    // Once as the bar shows, then after each line.
    QCOMPARE(evenements, lignes + 1);
    // The bar must be taken down at the end, not left standing at 100.
    QVERIFY(!f.ui.progressVisible);
}

void TestLicenceFile::updateChangesOnlyTheGivenFields()
{
    Fixture f;
    f.db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, ville, codemute) VALUES "
                "('1234567', 'ANCIEN', 'Paul', 'Lyon', 4), ('888', 'AUTRE', 'Luc', 'Nice', 2)");
    // The first and third lines are cut short on purpose: they do not reach the town or the
    // transfer code, which must then keep their stored values. A full line with a blank code would
    // set codemute to 0, as the row "valid" of columnRules shows.
    const QString chemin =
        f.fichier("licences.txt", {"1234567\tDUPONT\tJean", licencie({{0, "5"}}), "1234567\tDUPONT\tJEAN\t\tSE"});
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, true, {}, f.errImport());
    // In an update a licence given again is no duplicate: all three lines count as valid and no
    // question is asked.
    QCOMPARE(r.outcome.result, ImportResult::AllImported);
    QCOMPARE(f.ui.messageTexts(), QStringList());
    // The licence given again edits the row the earlier line wrote, as it
    // edits a stored one; the fields no line gives stay.
    const QVariantMap l = f.ligne("SELECT * FROM tLicencie WHERE nolicence = '1234567'");
    QCOMPARE(l.value("nom").toString(), QString("DUPONT"));
    QCOMPARE(l.value("prenom").toString(), QString("Jean"));
    // The category comes from the third line alone, which proves that its edit was added to that
    // of the first.
    QCOMPARE(l.value("categorie").toString(), QString("SE"));
    QCOMPARE(l.value("ville").toString(), QString("Lyon"));
    QCOMPARE(l.value("nomrecherche").toString(), names::fold(u"DUPONT"));
    QCOMPARE(l.value("codemute").toInt(), 4);
    // A licensee absent from the file stays in an update, and one not yet stored, '5', is added.
    QCOMPARE(f.ligne("SELECT ville FROM tLicencie WHERE nolicence = '888'").value("ville").toString(), QString("Nice"));
    QCOMPARE(f.ligne("SELECT ville FROM tLicencie WHERE nolicence = '5'").value("ville").toString(), QString("Paris"));
}

void TestLicenceFile::hexadecimalAndPlainLinesMix()
{
    Fixture f;
    // The accents matter twice: they must survive the decoding, and the capital of "Élodie" must
    // be made from a small accented letter.
    const QString accents = licencie({{1, "LÉGER"}, {2, "élodie"}, {5, "F"}});
    // The form is recognised line by line: hexadecimal, plain, then hexadecimal again. The last
    // line has a category of three letters, so it is refused and shows what the log writes for an
    // encoded line.
    const QString chemin =
        f.fichier("licences.txt", {hexa(accents), licencie({{0, "77"}}), hexa(licencie({{0, "78"}, {4, "XYZ"}}))});
    f.ui.answer(Answer::Yes);
    ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    const QVariantMap l = f.ligne("SELECT nom, prenom FROM tLicencie WHERE nolicence = '1234567'");
    QCOMPARE(l.value("nom").toString(), QString("LÉGER"));
    QCOMPARE(l.value("prenom").toString(), QString("Élodie"));
    // The names' search keys are written with them.
    QCOMPARE(f.ligne("SELECT nomrecherche, prenomrecherche FROM tLicencie WHERE nolicence = '1234567'"),
             (QVariantMap{{"nomrecherche", names::fold(u"LÉGER")}, {"prenomrecherche", names::fold(u"Élodie")}}));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 2);
    // The log shows the decoded line.
    QVERIFY(Fixture::lire(f.errImport()).contains(licencie({{0, "78"}, {4, "XYZ"}})));
}

void TestLicenceFile::emptyFile()
{
    Fixture f;
    // The log holds old text beforehand, so the empty log expected at the end proves that it is
    // cleared even when there is nothing to import.
    TextWriter(f.errImport(), TextWriter::Mode::Replace).writeLine(u"ancien");
    f.db().exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('999', 'ANCIEN')");
    const QString chemin = f.fichier("vide.txt", {});
    const LicencieImport r = ImporterLicencies(f.db(), f.ui, chemin, false, {}, f.errImport());
    QCOMPARE(r.outcome.result, ImportResult::NothingImported);
    QCOMPARE(f.ui.lastMessage(), QString("Fichier d'importation vide !"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des Licenciés"));
    QCOMPARE(f.ui.beeps, 1);
    // The call asks for a replacement, yet an empty file must not empty the table.
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 1);
    QCOMPARE(Fixture::lire(f.errImport()), QString());
}

void TestLicenceFile::frontEndAsksWithTheDateOfTheLastData_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("dateLine");
    QTest::newRow("never") << QString() << "Aucune importation n'a été effectuée précédemment.";
    QTest::newRow("a date") << "03/02/2025"
                            << "La dernière importation a été effectuée avec des données du 03/02/2025.";
}

void TestLicenceFile::frontEndAsksWithTheDateOfTheLastData()
{
    QFETCH(QString, stored);
    QFETCH(QString, dateLine);
    Fixture f;
    // Without this call the setting keeps its initial state, which the question must word as no
    // earlier import.
    if (!stored.isEmpty())
        f.settings.SetMajLicence(f.ui, stored);
    const QString chemin = f.fichier("licences.txt", {licencie()});
    {
        // The file must be open for setFileTime to work, and the block closes it before the import
        // reads it. Day 7 and month 4 differ, so an exchange of the two would show in the date
        // stored later.
        QFile fichier(chemin);
        fichier.open(QIODevice::ReadWrite);
        fichier.setFileTime(QDateTime(QDate(2025, 4, 7), QTime(10, 0)), QFileDevice::FileModificationTime);
    }
    f.ui.answer(Answer::No);
    // Answered No, the call must stop after its question: one message, no row.
    DemandeImportLicencies(f.context(), chemin, false);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.lastMessage(),
             "Ce traitement opère l'importation des Licenciés.\r\n" + dateLine + "\r\nVoulez-vous continuer ?");
    QCOMPARE(f.ui.messages.first().title, QString("Importation des Licenciés"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 0);

    // No answer is queued this time, and the import is expected to go on. The same file serves
    // again because the first call changed nothing.
    DemandeImportLicencies(f.context(), chemin, false);
    QCOMPARE(f.ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les licenciés ont été importés avec succès."));
    // The date kept is that of the file's last modification, 7 April 2025, not the day of the
    // import. The next question will quote it.
    QCOMPARE(f.settings.GetMajLicence(), QString("07/04/2025"));
    QCOMPARE(f.ui.lastStatus("Operation"), QString("Prêt"));
}

void TestLicenceFile::zipGivesItsMembersDate()
{
    Fixture f;
    const QString membre = f.fichier("LICENCE.txt", {licencie(), licencie({{0, "2"}})});
    {
        // The date is set before compressing, so that the archive records it for its member. The
        // archive itself is created now, and its own date would give a different result.
        QFile fichier(membre);
        fichier.open(QIODevice::ReadWrite);
        fichier.setFileTime(QDateTime(QDate(2024, 12, 24), QTime(18, 30)), QFileDevice::FileModificationTime);
    }
    // The capitals of the extension are deliberate: the archive must be recognised as a zip in
    // whatever case its name is written.
    const QString archive = f.install.path("Licences.ZIP");
    QVERIFY(zip::compressFile(membre, archive, QString()));
    // With the original gone, the rows can only come from the copy inside the archive.
    QFile::remove(membre);
    QString temporaire;
    {
        // A temporary folder of this test alone, to see the copy go.
        const test::OwnTempFolder propre;
        temporaire = propre.path();
        QCOMPARE(QDir::tempPath(), temporaire);
        DemandeImportLicencies(f.context(), archive, true);
        // Checked while the folder still exists, since `propre` ends with this block. An empty
        // list shows that the import removed its extracted copy by itself.
        QCOMPARE(QDir(temporaire).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 2);
    QCOMPARE(f.settings.GetMajLicence(), QString("24/12/2024"));
    // The extracted copy went with its private folder (above); the zip stays.
    QVERIFY(QFileInfo::exists(archive));
}

void TestLicenceFile::zipWithoutLicenceFile()
{
    Fixture f;
    // The content is a valid licensee line. Only the member's name is wrong, so the name alone
    // decides.
    const QString autre = f.fichier("AUTRE.txt", {licencie()});
    const QString archive = f.install.path("licences.zip");
    QVERIFY(zip::compressFile(autre, archive, QString()));
    DemandeImportLicencies(f.context(), archive, false);
    // The confirmation comes first and the error second, so the archive is opened only after the
    // user has agreed.
    QCOMPARE(f.ui.messages.size(), 2);
    QVERIFY(f.ui.lastMessage().contains("Le fichier LICENCE.txt est introuvable dans l'archive"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 0);
    // A single blank is what the setting gives while no date is stored, so the failed import has
    // not recorded one.
    QCOMPARE(f.settings.GetMajLicence(), QString(" "));
}

void TestLicenceFile::zipMemberNotExtractedSaysWhy_data()
{
    QTest::addColumn<QString>("password"); // of the member; empty: the archive is no zip at all
    QTest::addColumn<QString>("said");
    QTest::newRow("protected member") << "secret"
                                      << "n'a pas été extrait : Mot de passe requis.";
    QTest::newRow("not an archive") << QString() << "ne peut pas être lue : Archive illisible";
}

void TestLicenceFile::zipMemberNotExtractedSaysWhy()
{
    // The member is there but cannot be taken out: the user is told why,
    // not that it is missing, and nothing changes.
    QFETCH(QString, password);
    QFETCH(QString, said);
    Fixture f;
    const QString membre = f.fichier("LICENCE.txt", {licencie()});
    const QString archive = f.install.path("licences.zip");
    // An empty password stands for the other case: the text file is copied under a zip name, which
    // makes an archive that cannot be read.
    if (password.isEmpty())
        QVERIFY(QFile::copy(membre, archive));
    else
        QVERIFY(zip::compressFile(membre, archive, password));
    f.ui.answer(Answer::Yes); // the confirmation
    DemandeImportLicencies(f.context(), archive, false);
    QVERIFY2(f.ui.lastMessage().contains(said), qPrintable(f.ui.lastMessage()));
    QVERIFY(!f.ui.lastMessage().contains("introuvable dans l'archive"));
    // A member the archive holds but would not give: the zip helper's report
    // comes first; an archive that cannot be read has none.
    const QStringList shown = f.ui.messageTexts();
    // The report, when there is one, is the message just before the last. For the unreadable
    // archive that place holds the confirmation, which does not end with the text looked for. The
    // size is checked first so that the index cannot become negative.
    const QString zipReport = shown.size() >= 2 ? shown[shown.size() - 2] : QString();
    // Compares two booleans: the helper's report must be there for the protected member and absent
    // for the unreadable archive.
    QCOMPARE(zipReport.endsWith("\r\nLe fichier n'a pas pu être décompressé"), !password.isEmpty());
    if (!password.isEmpty())
        QVERIFY2(zipReport.startsWith("L'erreur suivante s'est déclenchée:\r\n\r\nMot de passe requis\r\n No : "
                                      "-2147210782\r\n"),
                 qPrintable(zipReport));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tLicencie"), 0);
    QCOMPARE(f.settings.GetMajLicence(), QString(" "));
}

void TestLicenceFile::zipMemberTooLargeOrBeyondTheFreeSpace_data()
{
    // Where the mount table cannot be read (a chroot, some containers), Qt
    // knows no disk for the folder.
    QTest::addColumn<bool>("tableLisible");
    QTest::newRow("mount table read") << true;
    QTest::newRow("mount table unreadable") << false;
}

void TestLicenceFile::zipMemberTooLargeOrBeyondTheFreeSpace()
{
    QFETCH(bool, tableLisible);
    Fixture f;
    const QString membre = f.fichier("LICENCE.txt", {licencie(), licencie({{0, "2"}})});
    const QString archive = f.install.path("licences.zip");
    QVERIFY(zip::compressFile(membre, archive, QString()));
    const QString dossier = f.install.path("extrait");

    // The third argument limits the size of the member. Two full lines are far longer than 16, so
    // the extraction is refused and the path comes back empty.
    const ExtractionLicences tropGros = ExtraireFichierLicencies(archive, dossier, 16);
    QVERIFY(tropGros.chemin.isEmpty());
    QVERIFY2(tropGros.erreur.contains("n'a pas été extrait : Fichier trop volumineux dans l'archive : LICENCE.txt"),
             qPrintable(tropGros.erreur));
    // The refusal must not leave a partial file behind, which could later be taken for a complete
    // one.
    QVERIFY(!QFileInfo::exists(dossier + "/LICENCE.txt"));

    // The same archive and folder without the tight limit: this shows that the refusal above came
    // from the size alone. It also makes sure that the folder exists before its disk is asked for
    // below.
    const ExtractionLicences extrait = ExtraireFichierLicencies(archive, dossier);
    QCOMPARE(extrait.chemin, QDir(dossier).filePath("LICENCE.txt"));
    QVERIFY(extrait.erreur.isEmpty());

    // A member larger than the disk's free space is refused before writing:
    // 1 Go past the free space where Qt reads it, else more than any disk.
    const QStorageInfo disque(dossier);
    // Only the row that needs the real mount table is skipped. The other can run anywhere, because
    // it makes up the unreadable case itself.
    if (tableLisible && !disque.isValid())
        QSKIP("The mount table cannot be read here");
    // A QStorageInfo built without a path is invalid, which imitates a system where Qt finds no
    // disk for the folder.
    const QStorageInfo vu = tableLisible ? disque : QStorageInfo();
    // The margin of 1073741824 bytes keeps the size out of reach even if a little space is freed
    // meanwhile. The number is widened before the shift, as 1 << 60 does not fit in an int.
    const qint64 auDela = disque.isValid() ? disque.bytesAvailable() + (qint64(1) << 30) : qint64(1) << 60;
    const zip::Result place = zip::roomFor(dossier, auDela, "LICENCE.txt", vu);
    QVERIFY(!place);
    QVERIFY2(place.error.startsWith("Espace disque insuffisant pour extraire LICENCE.txt : "), qPrintable(place.error));
    // A single byte must pass in both rows. An unknown disk is therefore no reason by itself to
    // refuse a member.
    QVERIFY(zip::roomFor(dossier, 1, "LICENCE.txt", vu));
    // Left without disk information, roomFor must reach the same refusal on its own.
    QCOMPARE(bool(zip::roomFor(dossier, auDela, "LICENCE.txt")), false);
}

// The guiless main creates no graphical application, so the tests run without a display. The moc
// file has to be included because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestLicenceFile)
#include "tst_licencefile.moc"
