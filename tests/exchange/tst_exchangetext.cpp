// The exchange text: field reader, name cleaner, the form of written values
// and the writer that leaves no half file.

#include "exchange/ExchangeText.h"
#include "exchange/ExchangeWriter.h"
#include "exchange/Gmcap.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::exchange;

// Checks the exchange text by fixed samples, from single values up to whole files on disk. The
// value tests call one function per sample and compare its result; the writer tests compare the
// bytes and the directory an ExchangeWriter leaves behind. The Gmcap tests go the other way:
// gmcapLine builds a line, loadGmcap puts the lines in a file and loads it as an ImportTable, and
// the test compares the kept rows and the refused lines. The class has no fields and each test
// that needs files makes its own temporary directory, so the tests run in any order or alone.
class TestExchangeText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labels();
    // Qt Test pairs the two by name: fields_data fills a table, then fields runs once for each of
    // its rows. Renaming one without the other breaks the pair, as for the other _data slots.
    void fields_data();
    void fields();
    void importValue_data();
    void importValue();
    void cleaner_data();
    void cleaner();
    void exportText_data();
    void exportText();
    void yesNo();
    void writerBytes();
    void writerLeavesOldFileUntilDone();
    void writerReplacesInOneStepAndTouchesNothingElse();
    void gmcapRows_data();
    void gmcapRows();
    void gmcapSecondsThatAreNoNumber_data();
    void gmcapSecondsThatAreNoNumber();
    void gmcapRepeatedLicences();
};

namespace
{

// A Gmcap line: the given values at their positions, 30 fields.
QByteArray gmcapLine(const QMap<int, QString> &values)
{
    // Starts from 30 empty strings, so a position not given still takes its place between tabs and
    // the line has 29 tabs in all. Keys must lie in 0 to 29, since they index this list directly.
    QStringList fields(30);
    for (auto it = values.begin(); it != values.end(); ++it)
        fields[it.key()] = it.value();
    // One byte per character, "ü" giving 0xFC. A sample character outside Latin-1 would turn into
    // "?" here, before the loader sees it.
    return fields.join('\t').toLatin1();
}

// Writes the lines to gmcap.txt in dir and loads that file. With duree false the performance is
// read as seconds, with true it is kept as a plain number. When nonValides is given, it gathers
// the line numbers handed to the performanceNonValide callback.
std::unique_ptr<ImportTable> loadGmcap(const QTemporaryDir &dir, const QList<QByteArray> &lines, bool duree,
                                       QList<qint64> *nonValides = nullptr)
{
    QFile f(dir.filePath("gmcap.txt"));
    f.open(QIODevice::WriteOnly);
    f.write("ligne ignoree\r\n");
    for (const QByteArray &l : lines)
        f.write(l + "\r\n");
    // Closing flushes the buffered text; the load then opens the file by name and must find all of
    // it.
    f.close();
    return ImportTable::load(f.fileName(), optionsGmcap({"noengagement", "duree"},
                                                        {.epreuveDuree = duree,
                                                         .categorie =
                                                             [](const QString &annee, const QString &sexe) {
                                                                 // A stand-alone rule whose result is easy to
                                                                 // foresee: "1990" and "F" give "90F".
                                                                 return std::optional<QString>(annee.right(2) + sexe);
                                                             },
                                                         .performanceNonValide =
                                                             [nonValides](qint64 ligne, const QString &) {
                                                                 // The callback holds the caller's pointer, so the
                                                                 // list has to live through the load; null means that
                                                                 // the test does not ask for these lines.
                                                                 if (nonValides)
                                                                     *nonValides << ligne;
                                                             }}));
}

} // namespace

void TestExchangeText::labels()
{
    const OrderedMap<QString> l = GetLibelleChampExport();
    // Comes first because a failed QCOMPARE leaves the test, so at(52) below is reached only when
    // the list has its 53 entries. Adding a field changes this count and, if it goes last, the
    // final check too.
    QCOMPARE(l.size(), 53);
    QCOMPARE(l.at(0).first, QStringLiteral("dossard"));
    QCOMPARE(l.at(0).second, QStringLiteral("Dossard"));
    QCOMPARE(l.value("nomepreuve"), QStringLiteral("Nom liste d'engagé(e)s"));
    QCOMPARE(l.at(52).first, QStringLiteral("tpsreel"));
}

void TestExchangeText::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    // The number of fields is the number of tabs plus one, so a line without text still gives one
    // empty field rather than none.
    QTest::newRow("empty line") << "" << QStringList{""};
    QTest::newRow("trailing tab") << "a\t" << QStringList{"a", ""};
    QTest::newRow("two fields") << "a\tb" << QStringList{"a", "b"};
    QTest::newRow("empty middle") << "a\t\tc" << QStringList{"a", "", "c"};
    // Splitting does not trim or turn "0" into empty; that is left to valeurImport, tested below.
    QTest::newRow("spaces kept") << " 0 \t0" << QStringList{" 0 ", "0"};
}

void TestExchangeText::fields()
{
    // QFETCH finds a column by the variable's name and type, so both must match the addColumn call
    // of the data slot.
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const QStringView f : LireChampsImport(line))
        got << f.toString();
    QCOMPARE(got, expected);
}

void TestExchangeText::importValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("temps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 is empty") << "0" << false << "";
    // The same zero with spaces around it.
    QTest::newRow("0 between spaces is empty") << " 0 " << false << "";
    QTest::newRow("trimmed") << "  Dupont " << false << "Dupont";
    QTest::newRow("empty") << "" << false << "";
    // Zeros alone are a value outside the time columns: a postal code, a
    // comment, a telephone.
    QTest::newRow("00 stays") << "00" << false << "00";
    QTest::newRow("a postal code of zeros stays") << " 00000 " << false << "00000";
    // Only a value that is zero as a whole is emptied; zeros are not stripped from the end of a
    // number.
    QTest::newRow("a number ending with 0 stays") << " 100 " << false << "100";
    // A time of zeros alone is no time, whatever its length.
    QTest::newRow("time 0") << "0" << true << "";
    QTest::newRow("time 00") << "00" << true << "";
    QTest::newRow("time 000000 between spaces") << " 000000 " << true << "";
    // A time with a digit other than zero is returned whole, its trailing zeros included.
    QTest::newRow("time 3000") << "3000" << true << "3000";
}

void TestExchangeText::importValue()
{
    QFETCH(QString, field);
    QFETCH(bool, temps);
    QFETCH(QString, expected);
    const QString got = valeurImport(field, temps);
    QCOMPARE(got, expected);
    // QCOMPARE holds a null QString equal to an empty one, so the comparison above cannot tell
    // them apart. An emptied field has to come back empty but not null.
    QVERIFY(!got.isNull());
}

void TestExchangeText::cleaner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accents and comma") << "Müller-Lüdenscheid, Jr"
                                       << "Muller-Ludenscheid Jr";
    // An accented capital gives its plain capital: each letter keeps its case.
    QTest::newRow("accented capital") << "ÉLODIE"
                                      << "ELODIE";
    QTest::newRow("accented capital inside a name") << "JÉGOU"
                                                    << "JEGOU";
    QTest::newRow("capital with diaeresis") << "SALAÜN"
                                            << "SALAUN";
    QTest::newRow("accented capital first") << "Élodie"
                                            << "Elodie";
    QTest::newRow("capital cedilla") << "ÇA VA"
                                     << "CA VA";
    QTest::newRow("kept characters") << "O'Brien (Fr)"
                                     << "O'Brien (Fr)";
    QTest::newRow("double quote dropped") << "a\"b"
                                          << "ab";
    QTest::newRow("n tilde folded") << "Núñez"
                                    << "Nunez";
    // One letter may become two, here and for the ligatures, so the cleaned text can be longer
    // than the text given.
    QTest::newRow("sharp s") << "Strauß"
                             << "Strauss";
    QTest::newRow("ligatures") << "Æsa Œuvre œil ŒUVRE"
                               << "Aesa Oeuvre oeil OEUVRE";
    QTest::newRow("slashed o, caron") << "Øster Šimon"
                                      << "Oster Simon";
    QTest::newRow("y and z") << "ŸÝýÿŽž"
                             << "YYyyZz";
    QTest::newRow("signs dropped") << "a!#$%&:;<=>?[\\]^{}`@b"
                                   << "ab";
    QTest::newRow("digits and marks") << "A-1.2/3_4*+"
                                      << "A-1.2/3_4*+";
    // The cleaner drops a letter it cannot fold, where texteExport writes "?" for the same "Ł".
    QTest::newRow("outside code page") << "Łukasz"
                                       << "ukasz";
}

void TestExchangeText::cleaner()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NettoyerTexteImport(text), expected);
}

void TestExchangeText::exportText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab") << "a\tb"
                         << "a b";
    // CR directly followed by LF counts as one line break. In the reverse order, a few rows below,
    // they are two separate characters and give two spaces.
    QTest::newRow("crlf pair is one space") << "a\r\nb"
                                            << "a b";
    QTest::newRow("cr") << "a\rb"
                        << "a b";
    QTest::newRow("lf") << "a\nb"
                        << "a b";
    QTest::newRow("lf cr is two") << "a\n\rb"
                                  << "a  b";
    QTest::newRow("code page kept") << "é€Œ"
                                    << "é€Œ";
    // Folding touches only letters that the Windows-1252 code page lacks: "ř" and "Ő" lose their
    // marks, while "á" is in it and stays.
    QTest::newRow("folded to base letter") << "Dvořák Őrs"
                                           << "Dvorák Ors";
    // The stroke of "Ł" is not a separable accent in Unicode, so no plain letter is found and "?"
    // stands in. In the same word "ó" is kept and "ź" becomes "z".
    QTest::newRow("no base letter") << "Łódź"
                                    << "?ódz";
    // The emoji takes two UTF-16 units in a QString but must give a single "?", so the pair has to
    // be handled as one character.
    QTest::newRow("outside the plane") << "a😀b"
                                       << "a?b";
    QTest::newRow("cjk") << "東"
                         << "?";
}

void TestExchangeText::exportText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(texteExport(text), expected);
}

void TestExchangeText::yesNo()
{
    // The second argument asks for the yes/no form. Without it the same 0 is written as "0", as
    // checked below, and an invalid QVariant gives empty text rather than "Non".
    QCOMPARE(valeurExport(QVariant(0), true), QStringLiteral("Non"));
    QCOMPARE(valeurExport(QVariant(-1), true), QStringLiteral("Oui"));
    QCOMPARE(valeurExport(QVariant(), true), QString());
    QCOMPARE(valeurExport(QVariant(0)), QStringLiteral("0"));
    QCOMPARE(valeurExport(QVariant(12345)), QStringLiteral("12345"));
    QCOMPARE(valeurExport(QVariant(QDate(2025, 3, 15))), QStringLiteral("15/03/2025"));
    // What the export writes comes back; "0" of an older file too.
    QCOMPARE(lireOuiNon(valeurExport(QVariant(0), true)), std::optional<bool>(false));
    QCOMPARE(lireOuiNon(valeurExport(QVariant(-1), true)), std::optional<bool>(true));
    QCOMPARE(lireOuiNon(QStringLiteral("-1")), std::optional<bool>(true));
    QCOMPARE(lireOuiNon(QStringLiteral("0")), std::optional<bool>(false));
    // Empty or unknown text gives no value at all, which a caller can tell apart from a plain
    // "Non".
    QCOMPARE(lireOuiNon(QString()), std::nullopt);
    QCOMPARE(lireOuiNon(QStringLiteral("peut-être")), std::nullopt);
}

void TestExchangeText::writerBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    {
        // The inner block destroys the writer before the file is read and the directory listed, so
        // the checks see what remains once it is gone.
        ExchangeWriter w(path);
        w.writeRecord({"Prénom", "a\tb", "Œ€", "Dvořák"});
        w.writeRecord({"", ""});
        w.finish();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The bytes are Windows-1252: "é" is E9, "Œ" 8C, "€" 80, "á" E1. The tab inside the second
    // value has become a space, so it cannot split the field, and the record of two empty values
    // is a lone tab. A hex escape in C++ swallows every hex digit after it, so a letter from a to
    // f must not follow one directly in this literal.
    QCOMPARE(bytes, QByteArray("Pr\xE9nom\ta b\t\x8C\x80\tDvor\xE1k\r\n\t\r\n"));
    // Hidden files are listed too, so a working file left behind under any name fails the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestExchangeText::writerLeavesOldFileUntilDone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    {
        // The block closes this file, which writes out its text before the writer is made for the
        // same path.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    {
        // Without finish() the writer's destructor must discard the record and its working file,
        // leaving the older content as it was.
        ExchangeWriter w(path);
        w.writeRecord({"half"});
        // Dropped without finishing, as after a failure.
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestExchangeText::writerReplacesInOneStepAndTouchesNothingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    const auto ecrire = [](const QString &p, const QByteArray &bytes) {
        QFile f(p);
        // QVERIFY returns from the function it stands in, here the lambda alone. For that reason
        // the lambda must return nothing.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto lire = [](const QString &p) {
        QFile f(p);
        // The marker tells a missing file from one that is there but empty; both would otherwise
        // compare as no bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    };
    ecrire(path, "old\r\n");
    ecrire(path + ".tmp", "mine\r\n"); // a file of the user's
    {
        ExchangeWriter w(path);
        w.writeRecord({"new"});
        // Until the end the older file is whole.
        QCOMPARE(lire(path), QByteArray("old\r\n"));
        w.finish();
    }
    QCOMPARE(lire(path), QByteArray("new\r\n"));
    // The writer may not use the target's name plus ".tmp" for its own working file, since that
    // name can already be taken.
    QCOMPARE(lire(path + ".tmp"), QByteArray("mine\r\n"));
    // QDir sorts by name unless told otherwise, which puts "out.txt" first.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"out.txt", "out.txt.tmp"}));
}

void TestExchangeText::gmcapRows_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("perf");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("annee");
    QTest::addColumn<QString>("sexe");
    // The value kept; empty: the row is dropped unsaved; "refusée": the line
    // is refused, told with its reason.
    QTest::addColumn<QString>("perfn");
    // Compared for kept rows alone: gmcapRows returns earlier when perfn is empty or "refusée", so
    // what such rows hold here has no effect.
    QTest::addColumn<QString>("categorie"); // the value kept
    QTest::addColumn<bool>("nonValide");    // the seconds were told not valid (1013)
    // 3725 seconds are 1 h 02 min 05 s, written as the digits "10205": minutes and seconds take
    // two digits once a larger unit stands before them.
    QTest::newRow("3725 s") << false << "3725"
                            << "1"
                            << "1990"
                            << "M"
                            << "10205"
                            << "90M" << false;
    // Without a year the category is "SE". The callback in loadGmcap would have given "M" here, so
    // this also shows that its result is not used when the year or, in the next row, the sex is
    // empty.
    QTest::newRow("725 s") << false << "725"
                           << "2"
                           << ""
                           << "M"
                           << "1205"
                           << "SE" << false;
    // "10" is not below "1" in text order, so a place of two digits is kept.
    QTest::newRow("59 s") << false << "59"
                          << "10"
                          << "1990"
                          << ""
                          << "59"
                          << "SE" << false;
    // A distance passes through unchanged. Read as seconds, 12345 would have become "32545".
    QTest::newRow("metres") << true << "12345"
                            << "1"
                            << "1990"
                            << "F"
                            << "12345"
                            << "90F" << false;
    // Below "1" in text order: dropped, neither kept nor rejected.
    QTest::newRow("place 01") << false << "100"
                              << "01"
                              << ""
                              << ""
                              << ""
                              << "" << false;
    QTest::newRow("place empty") << false << "100"
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "" << false;
    QTest::newRow("place 0") << false << "100"
                             << "0"
                             << ""
                             << ""
                             << ""
                             << "" << false;
    // "-1" also sorts below "1", yet it is refused rather than dropped: the test for digits alone
    // has to come before the one on order.
    QTest::newRow("place -1") << false << "100"
                              << "-1"
                              << ""
                              << ""
                              << "refusée"
                              << "" << false;
    // A place that is not digits alone refuses its line.
    QTest::newRow("place text") << false << "100"
                                << "2e"
                                << ""
                                << ""
                                << "refusée"
                                << "SE" << false;
    QTest::newRow("place A, not converted") << false << "100"
                                            << "A"
                                            << ""
                                            << ""
                                            << "refusée"
                                            << "SE" << false;
    // Seconds that are not digits alone refuse their line, where they were
    // once kept as the empty performance.
    QTest::newRow("tenths") << false << "12.5"
                            << "3"
                            << ""
                            << ""
                            << "refusée"
                            << "SE" << false;
    QTest::newRow("negative") << false << "-5"
                              << "3"
                              << ""
                              << ""
                              << "refusée"
                              << "SE" << false;
    // The rule of digits alone holds for metres as for seconds.
    QTest::newRow("negative metres") << true << "-5"
                                     << "3"
                                     << ""
                                     << ""
                                     << "refusée"
                                     << "SE" << false;
}

void TestExchangeText::gmcapRows()
{
    QFETCH(bool, duree);
    QFETCH(QString, perf);
    QFETCH(QString, place);
    QFETCH(QString, annee);
    QFETCH(QString, sexe);
    QFETCH(QString, perfn);
    QFETCH(QString, categorie);
    QFETCH(bool, nonValide);
    QTemporaryDir dir;
    QList<qint64> nonValides;
    const auto table = loadGmcap(dir,
                                 {gmcapLine({{0, "Müller, Jr"},
                                             {1, "JEAN-PIERRE"},
                                             {7, sexe},
                                             {9, " 1234567890123 "},
                                             {10, annee},
                                             {11, "XX"},
                                             {15, "AC NORD"},
                                             {26, perf},
                                             {28, place},
                                             {29, "ignored"}})},
                                 duree, &nonValides);
    // Refused rows are settled first, because their perfn is not empty and would otherwise be
    // taken for a value to compare.
    if (perfn == u"refusée") {
        QCOMPARE(table->rejected().size(), 1);
        QCOMPARE(table->rejected().first().ligne, 2);
        QVERIFY2(table->rejected().first().raisons.join("").contains("n'est pas un nombre"),
                 qPrintable(table->rejected().first().raisons.join("")));
        QCOMPARE(table->rows().size(), 0);
        return;
    }
    QCOMPARE(table->rejected().size(), 0);
    // Each row of the table gives false, so the loader must not call performanceNonValide for a
    // kept or dropped line.
    QCOMPARE(nonValides, nonValide ? QList<qint64>{2} : QList<qint64>{});
    if (perfn.isEmpty()) {
        QCOMPARE(table->rows().size(), 0);
        return;
    }
    QCOMPARE(table->rows().size(), 1);
    const ImportRow &row = table->rows().first();
    QCOMPARE(row.ligne, 2);
    QCOMPARE(row.text("performancen"), perfn);
    QCOMPARE(row.text("categorie"), categorie);
    QCOMPARE(row.text("place"), place);
    // The name goes through the cleaner, which folds "ü" and drops the comma. The first name and
    // the team also change case, with a capital after a hyphen as after a space.
    QCOMPARE(row.text("nom"), QStringLiteral("Muller Jr"));
    QCOMPARE(row.text("prenom"), QStringLiteral("Jean-Pierre"));
    QCOMPARE(row.text("nomequipe"), QStringLiteral("Ac Nord"));
    // The 13 digits lose their spaces and are cut to the first 10.
    QCOMPARE(row.text("nolicence"), QStringLiteral("1234567890"));
    // The column is there but has no value, unlike noengagement, which the row must not have at
    // all.
    QVERIFY(row.has("duree") && row.text("duree").isEmpty());
    QVERIFY(!row.has("noengagement"));
    QCOMPARE(table->columns().last(), QStringLiteral("duree"));
}

void TestExchangeText::gmcapSecondsThatAreNoNumber_data()
{
    QTest::addColumn<QString>("perf");
    QTest::addColumn<bool>("refusee"); // the line is refused; else kept without time
    QTest::newRow("empty") << "" << false;
    QTest::newRow("0, read empty") << "0" << false;
    // The seconds are read as a time column, where zeros alone count as empty whatever their
    // number.
    QTest::newRow("000, read empty") << "000" << false;
    QTest::newRow("spaces") << "   " << false;
    // The expected message in the test quotes this text, so another refused row would need its own
    // message.
    QTest::newRow("text") << "30:25" << true;
}

// A placed line without seconds, or of zero seconds (no time: it would rank
// ahead of the winner), is kept without time, as a line of the exchange
// format without one; it stopped the whole load on a type mismatch. Seconds
// that are not digits alone refuse their line. The other lines read.
void TestExchangeText::gmcapSecondsThatAreNoNumber()
{
    QFETCH(QString, perf);
    QFETCH(bool, refusee);
    QTemporaryDir dir;
    // The doubtful seconds sit between two good lines, 100 s giving "140" and 120 s giving "200",
    // so the test shows that reading goes on after them.
    const auto table = loadGmcap(
        dir,
        {gmcapLine({{26, "100"}, {28, "1"}}), gmcapLine({{26, perf}, {28, "2"}}), gmcapLine({{26, "120"}, {28, "3"}})},
        false);
    QStringList lignes;
    for (const ImportRow &r : table->rows())
        lignes << QStringLiteral("%1:%2").arg(r.ligne).arg(r.text("performancen"));
    if (refusee) {
        QCOMPARE(lignes, (QStringList{"2:140", "4:200"}));
        QCOMPARE(table->rejected().size(), 1);
        QCOMPARE(table->rejected().first().ligne, 3);
        QCOMPARE(table->rejected().first().raisons,
                 QStringList{"     « 30:25 » n'est pas un nombre (colonne « performancen »)"});
        return;
    }
    QCOMPARE(lignes, (QStringList{"2:140", "3:", "4:200"}));
    QCOMPARE(table->rejected().size(), 0);
}

// A licence met once makes every later placed line of it refused, told with
// the line that gave it first, even when that line had no place; a later
// line without place is dropped as such; an empty licence is never a
// repeat. The first line stays the athlete's.
void TestExchangeText::gmcapRepeatedLicences()
{
    QTemporaryDir dir;
    const auto table = loadGmcap(dir,
                                 {gmcapLine({{9, "A1"}, {26, "100"}, {28, "1"}}),
                                  gmcapLine({{9, "A1"}, {26, "110"}, {28, "2"}}), gmcapLine({{9, "B2"}, {26, "120"}}),
                                  gmcapLine({{9, "B2"}, {26, "130"}, {28, "3"}}), gmcapLine({{26, "140"}, {28, "4"}}),
                                  gmcapLine({{26, "150"}, {28, "5"}}), gmcapLine({{9, "A1"}, {26, "160"}})},
                                 false);
    QList<qint64> kept;
    for (const ImportRow &r : table->rows())
        kept << r.ligne;
    QCOMPARE(kept, (QList<qint64>{2, 6, 7}));
    QStringList refusees;
    for (const RejectedLine &l : table->rejected())
        refusees << QString::number(l.ligne) + l.raisons.join(QString());
    // Each entry is the line number joined to its reason, and the reason itself begins with five
    // spaces.
    QCOMPARE(refusees, (QStringList{"3     Doublon dans la clé (nolicence) : « A1 » est déjà donné ligne 2 !",
                                    "5     Doublon dans la clé (nolicence) : « B2 » est déjà donné ligne 4 !"}));
}

// Makes a main with a QCoreApplication, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestExchangeText)
#include "tst_exchangetext.moc"
