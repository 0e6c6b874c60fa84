#include "reference_import/ImportFixture.h"

#include "core/Performance.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LevelFile.h"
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
    if (!reason.isEmpty()) {
        QVERIFY(std::holds_alternative<LineCheck>(resultat));
        QCOMPARE(std::get<LineCheck>(resultat).reasons.first(), reason);
        return;
    }
    if (const auto *refus = std::get_if<LineCheck>(&resultat))
        QFAIL(qPrintable(refus->reasons.join('|')));
    const Ligne &l = std::get<Ligne>(resultat);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant actual = l.valeurs[it.key()];
        QVERIFY2(actual.isNull() == it.value().isNull(), qPrintable(QString::number(it.key())));
        if (!it.value().isNull())
            QCOMPARE(actual.toString(), it.value().toString());
    }
}

using Valeurs = QMap<int, QVariant>;

QString club(const QMap<int, QString> &change = {})
{
    QStringList c = {
        "075012", "as paris",    "ATHLETIC SPORT", "IDF1", "IDF",   "c",     "",           "o", "20200131",
        "N",      "jean dupont", "1 rue haute",    "",     "75012", "PARIS", "0102030405", "",  "contact@club.fr"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

QString niveau(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "M", "sese", "E"};
    for (int i = 0; i < 24; ++i)
        c << QString::number(1000 + i * 10);
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

QString points(int champs = 28, const QMap<int, QString> &change = {})
{
    QStringList c = {"", "", "", ""};
    for (int i = 0; i < 24; ++i)
        c << QString::number(100 - i);
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.mid(0, champs).join('\t');
}

QString record(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "SE", "m", "N", "", "E", "754", "Martin", "Paul", "ac paris", "12/06/2019"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

QString epreuve(const QMap<int, QString> &change = {})
{
    QStringList c = {"296", "10 KM ROUTE", "10 KM ROUTE", "Re", "SMSF",  "c", "XXhXX'XX''", "E", "0", "N", "1",
                     "",    "10",          "N",           "",   "10000", "R"};
    for (auto it = change.cbegin(); it != change.cend(); ++it)
        c[it.key() - 1] = it.value();
    return c.join('\t');
}

} // namespace

class TestReferenceFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clubRules_data();
    void clubRules();
    void clubsKeepLocalOnesAndLabelTheOthers();
    void clubsWithLongContactsAreImportedAndNoted();
    void clubsNoBringsTheOfficialClubsBack();
    void deoRules_data();
    void deoRules();
    void deoKeepsTheQualificationsMadeInTheProgram();
    void nationalities();
    void blankLinesPassedOver_data();
    void blankLinesPassedOver();
    void levelRules_data();
    void levelRules();
    void levelImport();
    void levelsNeedAGridLine_data();
    void levelsNeedAGridLine();
    void levelsRejectedPointsKeepTheOldPoints();
    void recordRules_data();
    void recordRules();
    void recordsAddAndReplace();
    void eventRules_data();
    void eventRules();
    void eventsKeepTheProgramsOwn();
    void eventsHeaderOnlyIsEmpty();
};

void TestReferenceFiles::clubRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values"); // by field position, from 0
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
    QTest::newRow("master ABCDEF") << club({{7, "ABCDEF"}}) << raison("Le No Club maitre doit être numérique!")
                                   << Valeurs();
    QTest::newRow("master of 7") << club({{7, "1234567"}})
                                 << raison("Le No Club maitre doit être numérique sur 6 chiffres!") << Valeurs();
    QTest::newRow("active oui, foreign Non")
        << club({{8, "oui"}, {10, "Non"}}) << QString() << Valeurs{{7, -1}, {9, 0}};
    QTest::newRow("active X") << club({{8, "X"}})
                              << raison("Le club actif ou le club étranger est incorrect. 'O' ou 'N' attendu!")
                              << Valeurs();
    QTest::newRow("struck off 31 February")
        << club({{9, "31/02/2020"}}) << raison("La date de radiation est incorrecte!") << Valeurs();
    QTest::newRow("struck off with slashes") << club({{9, "15/06/2021"}}) << QString() << Valeurs{{8, "2021-06-15"}};
    QTest::newRow("postal code with a letter")
        << club({{14, "75O12"}}) << raison("Le code postal doit être numérique!") << Valeurs();
    QTest::newRow("two fields") << "075012\tAs" << QString() << Valeurs{{1, "As"}, {2, QVariant()}, {4, QVariant()}};
    // Phones as people write them: the separators go, the digits stay.
    QTest::newRow("phone with spaces") << club({{16, "05 54 16 95 96"}, {17, "05.54.16.95.97"}}) << QString()
                                       << Valeurs{{15, "0554169596"}, {16, "0554169597"}};
    QTest::newRow("phone with hyphens") << club({{16, "05-54-16-95-96"}}) << QString() << Valeurs{{15, "0554169596"}};
    QTest::newRow("phone of separators only") << club({{16, " - . "}}) << QString() << Valeurs{{15, QVariant()}};
    // What names or reaches the club is cut to its field, never refused.
    QTest::newRow("phone still too long")
        << club({{16, "+33 5 54 16 95 96"}}) << QString() << Valeurs{{15, "+335541695"}};
    QTest::newRow("acronym too long") << club({{2, "ASSOCIATION"}}) << QString() << Valeurs{{1, "Associatio"}};
    QTest::newRow("e-mail too long") << club({{18, QString(35, 'x') + "@club.fr"}}) << QString()
                                     << Valeurs{{17, QString(35, 'x') + "@club"}};
    // A code is refused: cut, it would name another league.
    QTest::newRow("league too long") << club({{5, "IDFX"}})
                                     << raison("Le champ noligue ne doit pas dépasser 3 caractères!") << Valeurs();
}

void TestReferenceFiles::clubRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    verifier<LigneClub>(ClubFormat().parse(line), reason, values);
}

void TestReferenceFiles::clubsKeepLocalOnesAndLabelTheOthers()
{
    Fixture f;
    f.db().exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075099', 'Ancien'), ('75 01A', 'Local')");
    f.db().exec("INSERT INTO tClubInfo (noclub, ville) VALUES ('075099', 'Paris'), ('75 01A', 'Lyon')");
    const QString chemin =
        f.fichier("clubs.txt", {club(), hexa(club({{1, "075013"}, {2, "ASM"}, {7, "075012"}})), club({{2, "x"}})});
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = ImporterClubs(f.db(), f.ui, chemin, QString(), f.errImport());
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClubInfo WHERE noclub IN ('75 01A', '075012', '075013')"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub = '075099'"), 0);
    // The third line repeats the first number: logged once, with the key.
    QCOMPARE(Fixture::lire(f.errImport()),
             "\r\nErreur d'importation, ligne 3\r\n     Doublon dans la clé (NoClub) !\r\n" + club({{2, "x"}}) +
                 "\r\n\r\n" + QString(70, '-') +
                 "\r\nNombre d'enreg. lus         : 3\r\nNombre d'enreg. valides     : 2\r\n"
                 "Nombre d'enreg. invalides   : 1\r\n");
    // The print labels follow the master clubs.
    QCOMPARE(f.ligne("SELECT libimpclubmsl FROM tClub WHERE noclub = '075013'").value("libimpclubmsl").toString(),
             QString("As Paris - Athletic Sport"));
    QCOMPARE(f.ligne("SELECT libimpclubmsl FROM tClub WHERE noclub = '075012'").value("libimpclubmsl").toString(),
             QString("Athletic Sport"));
}

void TestReferenceFiles::clubsWithLongContactsAreImportedAndNoted()
{
    // Two clubs whose phones are written with spaces, one whose fax keeps
    // too many characters: every line goes in, the cut one noted in the log
    // and told at the end, no question asked.
    Fixture f;
    const QString trop = club({{1, "075014"}, {17, "+33 (0)5 54 16 95 96"}});
    const QString chemin = f.fichier("clubs.txt", {club({{16, "05 54 16 95 96"}}), trop});
    f.ui.answer(Answer::Yes); // the confirmation
    DemandeImportClubs(f.context(), chemin);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub"), 2);
    QCOMPARE(f.ligne("SELECT tel FROM tClubInfo WHERE noclub = '075012'").value("tel").toString(),
             QString("0554169596"));
    QCOMPARE(f.ligne("SELECT fax FROM tClubInfo WHERE noclub = '075014'").value("fax").toString(),
             QString("+33(0)5541"));
    QCOMPARE(Fixture::lire(f.errImport()),
             "\r\nAvertissement, ligne 2\r\n     Le champ fax dépasse 10 caractères : seuls les 10 premiers ont "
             "été importés.\r\n\r\n" +
                 trop + "\r\n\r\n");
    QVERIFY(f.ui.lastMessage().startsWith("Importation du fichier terminée.\r\nTous les clubs ont été importés "
                                          "avec succès.\r\n\r\nDes valeurs trop longues pour leur champ ont été "
                                          "tronquées sur 1 ligne(s)"));
    QVERIFY(f.ui.lastMessage().contains("ErrImport.log"));
}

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
    const QString neuf = "\t\t\t\t\t\t\t\t";
    QTest::newRow("valid") << " 123 " + neuf + "\t  ABCD  \t Juge arbitre " << QString() << "ABCD"
                           << "Juge arbitre";
    QTest::newRow("licence of 11") << "12345678901" << raison("Le No de licence est sur 10 caractères maximum!")
                                   << QString() << QString();
    QTest::newRow("licence with quote") << "12'3" << raison("Le No de licence est sur 10 caractères maximum!")
                                        << QString() << QString();
    QTest::newRow("short label of 5") << "123" + neuf + "\tABCDE"
                                      << raison("Le libellé de qualification est sur 4 caractères maximum!")
                                      << QString() << QString();
    QTest::newRow("first field only") << "123" << QString() << QString() << QString();
    QTest::newRow("long label cut") << "123" + neuf + "\tJA\t" + QString(120, 'x') << QString() << "JA"
                                    << QString(100, 'x');
}

void TestReferenceFiles::deoRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(QString, reduit);
    QFETCH(QString, libelle);
    const auto r = DeoFormat().parse(line);
    if (!reason.isEmpty()) {
        QCOMPARE(std::get<LineCheck>(r).reasons, QStringList{reason});
        return;
    }
    const LigneDeo &l = std::get<LigneDeo>(r);
    QCOMPARE(l.noLicence, QString("123"));
    QCOMPARE(l.libQualifReduit.toString(), reduit);
    QCOMPARE(l.libQualif.toString(), libelle);
}

void TestReferenceFiles::deoKeepsTheQualificationsMadeInTheProgram()
{
    Fixture f;
    f.db().exec(
        "INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('1', 'Manuelle', -1), ('2', 'Ancienne', 0)");
    const QString chemin = f.fichier("deo.txt", {"123", "12345678901"});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterDEO(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO"), 2);
    // The question names the file and the log itself.
    QVERIFY(f.ui.lastMessage().startsWith("Importation du fichier '" + chemin + "' terminée."));
    QVERIFY(f.ui.lastMessage().contains("'" + f.errImport() + "'."));
    QCOMPARE(f.ui.messages.first().title, QString("Importation DEO"));

    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterDEO(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO WHERE nolicence = '1' AND modifiable <> 0"), 1);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tDEO WHERE nolicence = '123' AND modifiable = 0"), 1);
}

void TestReferenceFiles::nationalities()
{
    const auto code = [](const QString &line) {
        const auto r = NationaliteFormat().parse(line);
        return std::holds_alternative<LineCheck>(r) ? std::get<LineCheck>(r).reasons.first()
                                                    : std::get<LigneNationalite>(r).code;
    };
    QCOMPARE(code("FRA\tFRANCE"), QString("Fra"));
    QCOMPARE(code(" esp "), QString("Esp"));
    QCOMPARE(code("FRAN\tFrance"), raison("Le code Nationalite est sur 3 caractères!"));
    QCOMPARE(code(""), raison("Code Nationalite absent!"));

    Fixture f;
    f.db().exec("DELETE FROM tNationalite"); // one row before the import, not a new base's
    f.db().exec("INSERT INTO tNationalite VALUES ('Ita', 'Italie')");
    const QString chemin = f.fichier("nat.txt", {"FRA\tFRANCE", "ESP\tespagne", "fra\tFrance bis"});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterNationalites(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNationalite"), 2);
    QCOMPARE(f.ligne("SELECT libnationalite FROM tNationalite WHERE nationalite = 'Esp'").value("libnationalite"),
             QVariant("Espagne"));
    QVERIFY(Fixture::lire(f.errImport()).contains("     Doublon dans la clé (nationalite) !\r\nfra\tFrance bis"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation Nationalité"));
}

// A blank line of a qualification or nationality file is passed over: a
// file ending with one imports without the partial-import question; a file
// of blank lines only is empty and changes nothing. A line with data but a
// blank key is still refused (its column takes no empty text).
void TestReferenceFiles::blankLinesPassedOver_data()
{
    QTest::addColumn<bool>("deo");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ImportResult>("result");
    QTest::addColumn<int>("rows"); // official rows after the import
    QTest::addColumn<QString>("message");
    const QString vide = "Fichier d'importation vide !";
    QTest::newRow("deo blank last line") << true << QStringList{"123", ""} << ImportResult::AllImported << 1 << "";
    QTest::newRow("deo blanks and tabs between")
        << true << QStringList{"123", " \t \t", "124"} << ImportResult::AllImported << 2 << "";
    QTest::newRow("deo blank lines only")
        << true << QStringList{"", "  "} << ImportResult::NothingImported << 1 << vide;
    QTest::newRow("deo label without licence")
        << true << QStringList{"123", "\t\t\t\t\t\t\t\t\tJA\tJuge"} << ImportResult::PartlyImported << 1 << QString();
    QTest::newRow("nationalities two blank last lines")
        << false << QStringList{"FRA\tFrance", "", ""} << ImportResult::AllImported << 1 << "";
    QTest::newRow("nationalities blank lines only")
        << false << QStringList{"\t"} << ImportResult::NothingImported << 1 << vide;
}

void TestReferenceFiles::blankLinesPassedOver()
{
    QFETCH(bool, deo);
    QFETCH(QStringList, lines);
    QFETCH(ImportResult, result);
    QFETCH(int, rows);
    QFETCH(QString, message);
    Fixture f;
    f.db().exec("INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('2', 'Ancienne', 0)");
    f.db().exec("DELETE FROM tNationalite"); // one row before the import, not a new base's
    f.db().exec("INSERT INTO tNationalite VALUES ('Ita', 'Italie')");
    f.ui.answer(Answer::Yes); // keep the valid lines, when asked
    const QString chemin = f.fichier("ref.txt", lines);
    const ImportOutcome o = deo ? ImporterDEO(f.db(), f.ui, chemin, f.errImport())
                                : ImporterNationalites(f.db(), f.ui, chemin, f.errImport());
    QCOMPARE(o.result, result);
    QCOMPARE(f.compter(deo ? "SELECT COUNT(*) FROM tDEO WHERE modifiable = 0" : "SELECT COUNT(*) FROM tNationalite"),
             rows);
    if (message.isNull())
        QVERIFY(f.ui.lastMessage().contains("Nombre d'enreg. invalides   : 1"));
    else
        QCOMPARE(f.ui.lastMessage(), message);
}

void TestReferenceFiles::levelRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values");
    QTest::newRow("valid") << niveau({{2, "f"}}) << QString()
                           << Valeurs{{0, "296"}, {1, "F"}, {2, "SESE"}, {3, "E"}, {4, 1000}, {27, 1230}};
    QTest::newRow("code 12M") << niveau({{1, "12M"}}) << raison("Le Code Appel doit être numérique sur 3 chiffres!")
                              << Valeurs();
    QTest::newRow("code blank") << niveau({{1, ""}}) << raison("code appel absent!") << Valeurs();
    QTest::newRow("sex X") << niveau({{2, "X"}}) << raison("Le code sexe est incorrect!") << Valeurs();
    QTest::newRow("categories blank") << niveau({{3, " "}}) << raison("catégories autorisées absentes!") << Valeurs();
    QTest::newRow("timing blank, thresholds blank") << niveau({{4, ""}, {5, ""}, {28, " "}}) << QString()
                                                    << Valeurs{{3, QVariant()}, {4, QVariant()}, {27, QVariant()}};
    QTest::newRow("timing X") << niveau({{4, "X"}}) << raison("Le type de chrono. est invalide!") << Valeurs();
    QTest::newRow("threshold IR1 not a number")
        << niveau({{11, "abc"}}) << raison("Le niveau IR1 doit être numérique!") << Valeurs();
    QTest::newRow("threshold beyond 32 bits")
        << niveau({{5, "3000000000"}}) << raison("Le niveau IA est hors limites!") << Valeurs();
    QTest::newRow("decimal threshold rounded") << niveau({{5, "10.5"}}) << QString() << Valeurs{{4, 10}};
    QTest::newRow("code alone") << "296" << raison("code sexe absent!") << Valeurs();
    QTest::newRow("key only") << "296\tM\tSE" << QString() << Valeurs{{3, QVariant()}, {4, QVariant()}};
}

void TestReferenceFiles::levelRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    verifier<LigneNiveau>(NiveauFormat().parseGrille(line), reason, values);
}

void TestReferenceFiles::levelImport()
{
    Fixture f;
    f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('12M', 'M', 'SE'), ('100', 'M', 'SE')");
    f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES ('XX', 1)");
    const QString chemin = f.fichier(
        "niveaux.txt", {"entête", points(10), niveau(), niveau({{2, "F"}}), niveau({{3, "SESE"}}), niveau({{1, "1"}})});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImportRefOff()).result,
             ImportResult::PartlyImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 3);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = '12M'"), 1);
    // A points line of ten fields gives the points of IA to N4.
    QCOMPARE(f.db().rows("SELECT niveau FROM tNiveauPoint ORDER BY point DESC").size(), 6);
    QCOMPARE(f.compter("SELECT point FROM tNiveauPoint WHERE niveau = 'N4'"), 95);
    const QString log = Fixture::lire(f.errImportRefOff());
    QVERIFY(log.contains("ligne 5\r\n     Doublon dans la clé (Code appel + sexe + categ. autorisées) !\r\n" +
                         niveau({{3, "SESE"}})));
    QVERIFY(log.contains("ligne 6\r\n     Le Code Appel doit être numérique sur 3 chiffres!"));
    // The package's empty partial-import text: the question starts with the counts.
    QVERIFY(f.ui.messages.first().text.startsWith("\r\n\r\nNombre d'enreg. lus            : 5"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des niveaux"));
}

void TestReferenceFiles::levelsNeedAGridLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("header") << QStringList{"entête"};
    QTest::newRow("header and points") << QStringList{"entête", points()};
}

void TestReferenceFiles::levelsNeedAGridLine()
{
    QFETCH(QStringList, lines);
    Fixture f;
    f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('100', 'M', 'SE')");
    const QString chemin = f.fichier("niveaux.txt", lines);
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.ui.lastMessage(), QString("Fichier d'importation vide !"));
    QCOMPARE(f.ui.beeps, 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 1);
}

void TestReferenceFiles::levelsRejectedPointsKeepTheOldPoints()
{
    Fixture f;
    f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES ('IA', 1200)");
    const QString chemin = f.fichier("niveaux.txt", {"entête", points(28, {{7, "x"}}), niveau()});
    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterNiveaux(f.db(), f.ui, chemin, QString(), f.errImport()).result, ImportResult::PartlyImported);
    QVERIFY(Fixture::lire(f.errImport()).contains("ligne 2\r\n     Le niveau N1 doit être numérique!"));
    QCOMPARE(f.compter("SELECT point FROM tNiveauPoint WHERE niveau = 'IA'"), 1200);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tNiveau2010"), 1);
}

void TestReferenceFiles::recordRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values"); // positions of LigneRecord
    const QString texte = FormaterPerformance("xxxkmxxxm", "754").texte;
    QTest::newRow("valid") << record({{7, "-754"}}) << QString()
                           << Valeurs{{0, "296"}, {2, "M"},         {4, ""},           {6, texte},
                                      {7, -754},  {10, "AC PARIS"}, {11, "2019-06-12"}};
    QTest::newRow("attachment 13") << record({{5, "13"}}) << QString() << Valeurs{{4, "013"}};
    QTest::newRow("attachment 2A") << record({{5, "2A"}}) << QString() << Valeurs{{4, "2A"}};
    QTest::newRow("kind n") << record({{4, "n"}}) << raison("Le record doit être M,E,N,R ou D") << Valeurs();
    QTest::newRow("kind blank") << record({{4, ""}}) << raison("type de record absent. M,E,F,R,D attendu!")
                                << Valeurs();
    QTest::newRow("category of 4") << record({{2, "SENF"}})
                                   << raison("La catégorie doit être composée de 2 ou 3 lettres!") << Valeurs();
    QTest::newRow("timing X") << record({{6, "X"}}) << raison("Le chrono doit être E ou M") << Valeurs();
    QTest::newRow("performance 0") << record({{7, "0"}}) << raison("performance numérique incorrecte") << Valeurs();
    QTest::newRow("performance abc") << record({{7, "abc"}}) << raison("performance numérique incorrecte") << Valeurs();
    QTest::newRow("performance blank") << record({{7, ""}}) << QString() << Valeurs{{6, QVariant()}, {7, QVariant()}};
    QTest::newRow("four fields") << "296\tSE\tM\tN" << raison("Rattachement absent!") << Valeurs();
    // The holder's name is cut to its field; a code too long is refused.
    QTest::newRow("name of 21, cut") << record({{8, QString(21, 'N')}}) << QString() << Valeurs{{8, QString(20, 'N')}};
    QTest::newRow("attachment of 6") << record({{5, "ABCDEF"}})
                                     << raison("Le champ rattachement ne doit pas dépasser 5 caractères!") << Valeurs();
    QTest::newRow("date") << record({{11, "2019"}}) << raison("Date incorrecte!") << Valeurs();
    QTest::newRow("event not in the table") << record({{1, "999"}}) << QString() << Valeurs{{6, "754"}};
}

void TestReferenceFiles::recordRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    const QHash<QString, QString> masques{{"296", "xxxkmxxxm"}, {"110", "xx.xx"}};
    verifier<LigneRecord>(RecordFormat(false).parse(line, masques), reason, values);
    // A manual record has one digit fewer than its event's mask.
    const auto manuel = RecordFormat(false).parse(record({{1, "110"}, {6, "M"}, {7, "1234"}}), masques);
    QCOMPARE(std::get<LigneRecord>(manuel).valeurs[6].toString(), FormaterPerformance("xx.x", "1234").texte);
}

void TestReferenceFiles::recordsAddAndReplace()
{
    Fixture f;
    f.db().exec("INSERT INTO tEpreuve (codeappel, formatperf, ordretri) VALUES ('296', 'xxhxx''xx''''', 'C')");
    const QString chemin = f.fichier("records.txt", {"entête", record(), record({{3, "F"}})});
    QCOMPARE(ImporterRecords(f.db(), f.ui, chemin, QString(), f.errImport(), true).result, ImportResult::AllImported);
    QCOMPARE(ImporterRecords(f.db(), f.ui, chemin, QString(), f.errImport(), true).result, ImportResult::AllImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);

    const QString mauvais = f.fichier("mauvais.txt", {"entête", record(), record({{4, "X"}})});
    f.ui.answer(Answer::No);
    QCOMPARE(ImporterRecords(f.db(), f.ui, mauvais, QString(), f.errImport(), false).result,
             ImportResult::NothingImported);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);
    // The first record line is line 2.
    QVERIFY(Fixture::lire(f.errImport()).startsWith("\r\nErreur d'importation, ligne 3\r\n"));
    QCOMPARE(f.ui.lastMessage().right(23), QString("Voulez-vous continuer ?"));
    QCOMPARE(f.ui.messages.last().title, QString("Importation des records"));

    const QString entete = f.fichier("entete.txt", {"entête"});
    QCOMPARE(ImporterRecords(f.db(), f.ui, entete, QString(), f.errImport(), false).result,
             ImportResult::NothingImported);
    QCOMPARE(f.ui.messages.last().title, QString("Importation des Records"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tRecord"), 4);
}

void TestReferenceFiles::eventRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Valeurs>("values");
    const QString code = raison("Le No Epreuve et le Code Appel doivent être numériques sur 3 chiffres  ou doivent "
                                "se terminer par M pour les épreuves non officielle!");
    QTest::newRow("valid") << epreuve() << QString()
                           << Valeurs{{0, "296"},       {1, "10 Km Route"}, {2, "10 Km "}, {4, 49152},
                                      {5, "C"},         {6, "xxhxx'xx''"},  {8, 0},        {9, 0},
                                      {11, QVariant()}, {12, 10},           {16, "R"}};
    QTest::newRow("code 12M") << epreuve({{1, "12M"}}) << QString() << Valeurs{{0, "12M"}};
    QTest::newRow("name of 101, cut") << epreuve({{2, QString(101, 'n')}}) << QString()
                                      << Valeurs{{1, "N" + QString(99, 'n')}};
    QTest::newRow("code 145M too long") << epreuve({{1, "145M"}})
                                        << raison("Le champ codeappel ne doit pas dépasser 3 caractères!") << Valeurs();
    for (const char *c : {"M", "12", "0123", "12m"})
        QTest::newRow(qPrintable(QString("code %1").arg(c))) << epreuve({{1, c}}) << code << Valeurs();
    QTest::newRow("family FO") << epreuve({{4, "FO"}}) << raison("La discipline est incorrecte!") << Valeurs();
    QTest::newRow("family Fo") << epreuve({{4, "Fo"}}) << QString() << Valeurs{{3, "Fo"}};
    QTest::newRow("family and order wrong")
        << epreuve({{4, "XX"}, {6, "Z"}}) << raison("La discipline est incorrecte!") << Valeurs();
    QTest::newRow("categories SMS") << epreuve({{5, "SMS"}}) << raison("Les catégories autorisées sont incorrectes!")
                                    << Valeurs();
    QTest::newRow("categories TM") << epreuve({{5, "TM"}}) << raison("Les catégories autorisées sont incorrectes!")
                                   << Valeurs();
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
    QTest::newRow("record type blank") << epreuve({{17, " "}}) << raison("type de record absent!") << Valeurs();
    // A TAB at the very end opens no field: the missing one is not checked.
    QTest::newRow("record type missing") << epreuve({{17, ""}}) << QString() << Valeurs{{16, QVariant()}};
    QTest::newRow("adjustment text") << epreuve({{12, "un peu"}}) << raison("L'ajustement doit être numérique!")
                                     << Valeurs();
}

void TestReferenceFiles::eventRules()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    QFETCH(Valeurs, values);
    const auto r = EpreuveFormat().parse(line);
    verifier<LigneEpreuve>(r, reason, values);
    if (reason.endsWith("La discipline est incorrecte!")) {
        const LineCheck &c = std::get<LineCheck>(r);
        QCOMPARE(c.reasons.size(), 2);
        QCOMPARE(c.reasons.last(), QString("'DF', 'EC', 'EM', 'FO', 'HA', 'LR', 'LT','MA', 'RE', 'SA', 'SB', 'SP' "
                                           "attendus!"));
        QVERIFY(!c.emptyLineBeforeRaw);
    }
}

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
    QVERIFY(
        log.contains("ligne 3\r\n     Doublon dans la clé (Code appel) !\r\n" + epreuve({{1, "12M"}, {2, "autre"}})));
    QVERIFY(
        log.contains("ligne 4\r\n     La discipline est incorrecte!\r\n'DF', 'EC', 'EM', 'FO', 'HA', 'LR', 'LT','MA', "
                     "'RE', 'SA', 'SB', 'SP' attendus!\r\n" +
                     epreuve({{4, "FO"}}) + "\r\n\r\n"));
    QVERIFY(f.ui.lastMessage().startsWith("Importation du fichier '" + chemin + "' terminée."));

    f.ui.answer(Answer::Yes);
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::PartlyImported);
    QCOMPARE(f.ligne("SELECT nomepreuve FROM tEpreuve WHERE codeappel = '12M'").value("nomepreuve"),
             QVariant("Maison"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve WHERE codeappel = '100'"), 0);
    QCOMPARE(f.compter("SELECT codecategorie FROM tEpreuve WHERE codeappel = '296'"), 49152);
}

void TestReferenceFiles::eventsHeaderOnlyIsEmpty()
{
    Fixture f;
    f.db().exec("INSERT INTO tEpreuve (codeappel) VALUES ('100')");
    const QString chemin = f.fichier("epreuves.txt", {"entête"});
    QCOMPARE(ImporterEpreuves(f.db(), f.ui, chemin, f.errImport()).result, ImportResult::NothingImported);
    QCOMPARE(f.ui.lastMessage(), QString("Fichier d'importation vide !"));
    QCOMPARE(f.ui.messages.first().title, QString("Importation des épreuves"));
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tEpreuve"), 1);
}

QTEST_GUILESS_MAIN(TestReferenceFiles)
#include "tst_referencefiles.moc"
