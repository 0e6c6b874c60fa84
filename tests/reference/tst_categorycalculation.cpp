/*
 * Checks how a birth date becomes a category, from the two age rules up to the rewriting of whole
 * athlete tables. The age tests call AgeSaison and AgeExact directly, the next ones run
 * CalculCategorie on a database, and the last go through GetCategorieCalcul and
 * MajCategorieAthletes, which add birth texts, settings and dialogs. A function ending in _data
 * fills rows that Qt Test feeds one by one to the function of the same name. Tests that need a
 * database build their own Fixture, so a dropped table, a trigger or a changed setting does not
 * reach the next test.
 */
#include "RefFixture.h"

#include "core/ErrorHandler.h"
#include "reference/CategoryCalculation.h"
#include "reference/ReferenceAdapter.h"
#include "testsupport/Failures.h"

#include <QTest>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{
// A text that does not fit the format gives an invalid QDate rather than an error, so a typing
// mistake in a test row shows up only in its result.
QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), "dd/MM/yyyy");
}
// The category of a man through the program's entry point, with the
// settings' calendar.
std::optional<QString> categorieCalculee(Fixture &f, const QString &naissance, const QDate &reference, bool vx, bool mx)
{
    OptionsCategorieCalcul options;
    options.reference = reference;
    // Read from the settings again at each call, so a test can change the calendar between two
    // calls and see the effect.
    options.calendrier = calendrierSaison(f.ctx.settings.startup);
    // A fixed current date keeps the expected results independent of the day on which the tests
    // run.
    options.aujourdhui = QDate(2025, 3, 10);
    options.vx = vx;
    options.mx = mx;
    return reference::GetCategorieCalcul(f.db, f.ui, naissance, "M", options);
}
// The message of an unreadable birth text, as its dialog shows it.
const QString kNaissanceNonValide =
    QStringLiteral("Date ou année de naissance non valide.\r\n"
                   "Les formats acceptés sont : jj/mm/aaaa - jj/mm/aa - jjmmaaaa - jjmmaa - aa - aaaa\r\n");
// Both pairs are given day first: cal(1, 11, 1, 9) is a season starting on 1 November with a
// category change on 1 September.
SeasonCalendar cal(int startDay, int startMonth, int changeDay, int changeMonth)
{
    SeasonCalendar c;
    c.seasonStartDay = startDay;
    c.seasonStartMonth = startMonth;
    c.categoryChangeDay = changeDay;
    c.categoryChangeMonth = changeMonth;
    return c;
}
} // namespace

// Lets a SeasonCalendar travel in a test data column, which needs a type known to Qt's meta-type
// system. The macro specialises a Qt template, so it must stand at global scope, after the
// namespace is closed.
Q_DECLARE_METATYPE(qp::reference::SeasonCalendar)

class TestCategoryCalculation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seasonAge_data();
    void seasonAge();
    void exactAge_data();
    void exactAge();
    void category_data();
    void category();
    void precedenceBetweenOfficialAndNonOfficial();
    void rowsWithoutAgesAreNeverAssigned();
    void failureIsThrown();
    void veteranOrMasterCode();
    void adapterModesAndFallback_data();
    void adapterModesAndFallback();
    void adapterReadsTheSettingsCalendar();
    void adapterRefusesUnreadableBirthText_data();
    void adapterRefusesUnreadableBirthText();
    void recomputesAthletesOfACompetition();
    void recomputesSelectedQualifiablesWithTheirOwnDates();
    void recomputationRollsBackOnFailure();
};

void TestCategoryCalculation::seasonAge_data()
{
    QTest::addColumn<SeasonCalendar>("calendar");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<int>("age");

    const SeasonCalendar standard = cal(1, 11, 1, 1);
    // The season age is a difference of years, 2024 - 1990 = 34, even though the birthday in July
    // has not yet come.
    QTest::newRow("ordinary date after 1 January") << standard << d("20/07/1990") << d("15/03/2024") << 34;
    // The season that began on 1 November 2023 has not reached its change day, so the age is still
    // 2023 - 1990 = 33. It moves to 34 on 1 January 2024, the next row.
    QTest::newRow("after season start, before change") << standard << d("01/01/1990") << d("10/12/2023") << 33;
    QTest::newRow("the change day belongs to the new age") << standard << d("01/01/1990") << d("01/01/2024") << 34;
    QTest::newRow("eve of the change") << standard << d("01/01/1990") << d("31/12/2023") << 33;
    QTest::newRow("only the birth year counts") << standard << d("31/12/1990") << d("01/01/2024") << 34;

    // When the change falls on the season start, the age counts with the year in which the season
    // ends: on 1 November 2023 it is already 2024 - 1990 = 34.
    const SeasonCalendar sameDay = cal(1, 11, 1, 11);
    QTest::newRow("change on season start: first day") << sameDay << d("01/01/1990") << d("01/11/2023") << 34;
    QTest::newRow("change on season start: eve") << sameDay << d("01/01/1990") << d("31/10/2023") << 33;

    // Here the change on 1 September comes before the season start. The age stays 33 from October
    // 2023 through August 2024, and the season start in November does not move it; it becomes 2024
    // - 1990 = 34 on 1 September 2024.
    const SeasonCalendar early = cal(1, 11, 1, 9);
    QTest::newRow("change before start: October") << early << d("01/01/1990") << d("15/10/2023") << 33;
    QTest::newRow("change before start: November") << early << d("01/01/1990") << d("15/11/2023") << 33;
    QTest::newRow("change before start: August") << early << d("01/01/1990") << d("15/08/2024") << 33;
    QTest::newRow("change before start: change day") << early << d("01/01/1990") << d("01/09/2024") << 34;

    // A change on 29 February falls on 1 March in a common year.
    const SeasonCalendar leap = cal(1, 11, 29, 2);
    QTest::newRow("29 Feb change, leap year eve") << leap << d("01/01/1990") << d("28/02/2024") << 33;
    QTest::newRow("29 Feb change, leap day") << leap << d("01/01/1990") << d("29/02/2024") << 34;
    // On 28 February 2023 the change is still one day away, so the age is one less than 2023 -
    // 1990 = 33.
    QTest::newRow("29 Feb change, common year 28 Feb") << leap << d("01/01/1990") << d("28/02/2023") << 32;
    QTest::newRow("29 Feb change, common year 1 March") << leap << d("01/01/1990") << d("01/03/2023") << 33;
    // The birth day plays no part in the season age, so a birth on 29 February needs no special
    // case: 2024 - 1988 = 36.
    QTest::newRow("born on 29 February") << standard << d("29/02/1988") << d("15/03/2024") << 36;
}

void TestCategoryCalculation::seasonAge()
{
    QFETCH(SeasonCalendar, calendar);
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(int, age);
    QCOMPARE(reference::AgeSaison(birth, reference, calendar), age);
}

void TestCategoryCalculation::exactAge_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<int>("age");
    // Unlike the season age, this one waits for the birthday: 2024 - 1989 = 35, less one on the
    // eve.
    QTest::newRow("day before birthday") << d("15/03/1989") << d("14/03/2024") << 34;
    QTest::newRow("birthday counts") << d("15/03/1989") << d("15/03/2024") << 35;
    // Someone born on 29 February gains a year on 1 March in a common year, and on the day itself
    // in a leap year. So 28 February gives one year less in both cases.
    QTest::newRow("29 Feb, common year 28 Feb") << d("29/02/1988") << d("28/02/2023") << 34;
    QTest::newRow("29 Feb, common year 1 March") << d("29/02/1988") << d("01/03/2023") << 35;
    QTest::newRow("29 Feb, leap year 28 Feb") << d("29/02/1988") << d("28/02/2024") << 35;
    QTest::newRow("29 Feb, leap day") << d("29/02/1988") << d("29/02/2024") << 36;
    // A birth year without a day is treated as 1 January of that year, so the exact age then
    // changes with the calendar year.
    QTest::newRow("year alone, 31 December") << d("01/01/1990") << d("31/12/2023") << 33;
    QTest::newRow("year alone, 1 January") << d("01/01/1990") << d("01/01/2024") << 34;
}

void TestCategoryCalculation::exactAge()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(int, age);
    QCOMPARE(reference::AgeExact(birth, reference), age);
}

void TestCategoryCalculation::category_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("reference");
    // The number is cast to CategoryMode in the test: 0 takes the plain categories, 1 the veteran
    // ones, 2 the master ones.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sex");
    // An invalid QVariant means that no category is expected.
    QTest::addColumn<QVariant>("expected");

    const QDate ref = d("15/03/2024");
    QTest::newRow("senior") << d("20/07/1990") << ref << 0 << "M" << QVariant("SE");
    // These two rows hold both sides of a boundary. Born in 2001 the age is 23, where SE begins;
    // born in 2002 it is 22, where ES ends.
    QTest::newRow("first age of a range") << d("01/01/2001") << ref << 0 << "F" << QVariant("SE");
    QTest::newRow("last age of a range") << d("01/01/2002") << ref << 0 << "F" << QVariant("ES");
    // At 40 the ranges of TC, VE and V1 all fit. Plain mode must leave out TC, which covers ages 0
    // to 200, and the veteran row V1.
    QTest::newRow("plain veteran") << d("01/01/1984") << ref << 0 << "M" << QVariant("VE");
    QTest::newRow("veteran mode: V1, not VE") << d("01/01/1984") << ref << 1 << "M" << QVariant("V1");
    QTest::newRow("veteran mode: V4 open-ended") << d("01/01/1940") << ref << 1 << "F" << QVariant("V4");
    QTest::newRow("veteran mode keeps plain categories") << d("01/01/1990") << ref << 1 << "M" << QVariant("SE");
    QTest::newRow("master mode: exact age 37") << d("16/03/1986") << ref << 2 << "M" << QVariant("M35");
    // The reference day is the 45th birthday, so the exact age is 45 and M45 applies. One day
    // earlier it would be 44, which is M40.
    QTest::newRow("master mode: birthday moves up") << d("15/03/1979") << ref << 2 << "M" << QVariant("M45");
    // The exact age is 30 and the master rows begin at 35. CalculCategorie itself does not fall
    // back to a plain category; GetCategorieCalcul does, as the adapter rows show.
    QTest::newRow("master mode: too young") << d("01/01/1994") << ref << 2 << "M" << QVariant();
    QTest::newRow("birth after the season: negative age") << d("01/01/2030") << ref << 0 << "M" << QVariant();
    // The fixture's rows are all for M or F, so none fits a missing sex. The precedence test adds
    // rows that do.
    QTest::newRow("no sex: only rows open to both") << d("20/07/1990") << ref << 0 << "" << QVariant();
}

void TestCategoryCalculation::category()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, reference);
    QFETCH(int, mode);
    QFETCH(QString, sex);
    QFETCH(QVariant, expected);
    Fixture f;
    const std::optional<QString> categorie =
        reference::CalculCategorie(f.db, birth, reference, sex, {.mode = CategoryMode(mode)});
    // Compares presence first. QCOMPARE leaves the function on a mismatch, so the dereference
    // below is reached only when there is a value.
    QCOMPARE(categorie.has_value(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(*categorie, expected.toString());
}

void TestCategoryCalculation::precedenceBetweenOfficialAndNonOfficial()
{
    Fixture f;
    // Both added rows fit age 34, as SE does. ZZ goes in first with the higher order, so YY cannot
    // win by insertion order.
    reftest::addCategory(f.db, "ZZ", 30, 34, 150, false, false, false, {"T"});
    reftest::addCategory(f.db, "YY", 30, 34, 120, false, false, false, {"T"});
    const QDate birth = d("01/01/1990"), ref = d("15/03/2024"); // age 34
    QCOMPARE(reference::CalculCategorie(f.db, birth, ref, "M", {}), QString("SE"));
    // Non-official first, then the lower Ordre.
    QCOMPARE(reference::CalculCategorie(f.db, birth, ref, "M", {.nonOfficielPrioritaire = true}), QString("YY"));
    QCOMPARE(reference::CalculCategorie(f.db, birth, ref, "", {}), QString("YY")); // a "T" row matches an empty sex
}

void TestCategoryCalculation::rowsWithoutAgesAreNeverAssigned()
{
    Fixture f;
    // Both rows are non-official and open to either sex, and the call gives non-official rows
    // priority. They would beat SE if a missing age bound were taken as no limit; the second even
    // has a lower bound of 20 that age 34 meets.
    f.db.exec("INSERT INTO tCategorie VALUES ('NN','T','sans âge',0,0,0,101,NULL,NULL)");
    f.db.exec("INSERT INTO tCategorie VALUES ('NA','T','sans fin',0,0,0,102,20,NULL)");
    QCOMPARE(reference::CalculCategorie(f.db, d("01/01/1990"), d("15/03/2024"), "M", {.nonOfficielPrioritaire = true}),
             QString("SE"));
}

void TestCategoryCalculation::failureIsThrown()
{
    Fixture f;
    f.db.exec("DROP TABLE tCategorie");
    QCOMPARE(test::numeroErreur([&] { reference::CalculCategorie(f.db, d("01/01/1990"), d("15/03/2024"), "M", {}); }),
             kDatabaseErrorNumber);
    // The table is still missing here, yet the error is a type mismatch: an invalid birth date is
    // refused before the table is read.
    QCOMPARE(test::numeroErreur([&] { reference::CalculCategorie(f.db, QDate(), d("15/03/2024"), "M", {}); }),
             rt::kTypeMismatch);
}

void TestCategoryCalculation::veteranOrMasterCode()
{
    Fixture f;
    // The third argument chooses the question: true asks for a veteran code, false for a master
    // code. V4 therefore passes with true and fails with false.
    QVERIFY(reference::IsCategorieVxMx(f.db, "V4", true));
    QVERIFY(reference::IsCategorieVxMx(f.db, "v4", true, "F"));
    QVERIFY(!reference::IsCategorieVxMx(f.db, "V4", false));
    QVERIFY(reference::IsCategorieVxMx(f.db, "M40", false, "M"));
    QVERIFY(!reference::IsCategorieVxMx(f.db, "M40", false, "T"));
    // VE covers the same ages as the veteran codes but its row has no veteran flag, and the flag
    // decides.
    QVERIFY(!reference::IsCategorieVxMx(f.db, "VE", true));
    QVERIFY(!reference::IsCategorieVxMx(f.db, "O'Neil", true)); // bound, not spliced
}

void TestCategoryCalculation::adapterModesAndFallback_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<bool>("vx");
    QTest::addColumn<bool>("mx");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("typed date") << "20/07/1990" << false << false << QVariant("SE");
    QTest::newRow("ddmmyyyy") << "20071990" << false << false << QVariant("SE");
    // "84" is read as 1984, age 40, hence VE; "10" is read as 2010, age 14, hence MI.
    QTest::newRow("two-digit year above 15") << "84" << false << false << QVariant("VE");
    QTest::newRow("two-digit year 15 or less") << "10" << false << false << QVariant("MI");
    QTest::newRow("veteran option") << "1984" << true << false << QVariant("V1");
    QTest::newRow("master option") << "1984" << false << true << QVariant("M40");
    // The exact age of 30 is below the first master range, so a second search without the master
    // option finds SE.
    QTest::newRow("master option, too young: plain category") << "1994" << false << true << QVariant("SE");
    QTest::newRow("both options: veteran mode") << "1984" << true << true << QVariant("V1");
    // The age is negative in the veteran search and in the plain retry, so neither finds a
    // category.
    QTest::newRow("both options, none found: plain retry") << "2030" << true << true << QVariant();
    QTest::newRow("empty text") << "" << false << false << QVariant();
}

void TestCategoryCalculation::adapterModesAndFallback()
{
    QFETCH(QString, birth);
    QFETCH(bool, vx);
    QFETCH(bool, mx);
    QFETCH(QVariant, expected);
    Fixture f;
    const std::optional<QString> c = categorieCalculee(f, birth, d("15/03/2024"), vx, mx);
    QCOMPARE(c.has_value(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(*c, expected.toString());
    // Finding no category is an ordinary result: even the empty text and the birth year 2030 must
    // raise neither a message nor an error dialog.
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.ui.errorDialogs.isEmpty());
}

void TestCategoryCalculation::adapterReadsTheSettingsCalendar()
{
    Fixture f;
    // 10 December 2023: still 33 with a change on 1 January...
    QCOMPARE(categorieCalculee(f, "1984", d("10/12/2023"), false, true), QString("M35"));
    QCOMPARE(categorieCalculee(f, "1990", d("10/12/2023"), false, false), QString("SE"));
    // ...and the age counts from the season start when the categories change then.
    f.ctx.settings.startup.chgtCategJour = 1;
    // With the change now on 1 November, 10 December 2023 counts as 2024 - 1984 = 40, hence VE.
    // Under the former calendar the same call would give 39 and SE.
    f.ctx.settings.startup.chgtCategMois = 11;
    QCOMPARE(calendrierSaison(f.ctx.settings.startup).categoryChangeMonth, 11);
    QCOMPARE(categorieCalculee(f, "1984", d("10/12/2023"), false, false), QString("VE"));
}

void TestCategoryCalculation::adapterRefusesUnreadableBirthText_data()
{
    QTest::addColumn<QString>("birth");
    QTest::newRow("letters") << "abc";
    // Blanks are a text, not an empty one.
    QTest::newRow("one blank") << " ";
    QTest::newRow("six blanks") << "      ";
}

void TestCategoryCalculation::adapterRefusesUnreadableBirthText()
{
    QFETCH(QString, birth);
    Fixture f;
    // The error does not leave the function: the caller gets no category, and the dialog has
    // already been shown.
    QVERIFY(!categorieCalculee(f, birth, d("15/03/2024"), false, false));
    // Must come before first(), which requires a list that is not empty.
    QCOMPARE(f.ui.errorDialogs.size(), 1);
    const auto &dlg = f.ui.errorDialogs.first();
    QCOMPARE(dlg.procedure, QString("GetCategorieCalcul"));
    QCOMPARE(dlg.number, customError(628));
    QCOMPARE(dlg.message, kNaissanceNonValide);
    QCOMPARE(dlg.comment, QString("Calcul de la catégorie par l'année de naissance incorrect"));
}

void TestCategoryCalculation::recomputesAthletesOfACompetition()
{
    Fixture f;
    const QString sql = "INSERT INTO tAthlete (NoCompetition, Nom, Sexe, AnneeNaissance, Categorie) VALUES (?,?,?,?,?)";
    // One row for each outcome: A and B get a master category, C and the later F have an
    // unreadable birth text, D and E must keep XX. The starting value XX tells an untouched row
    // from one set to Null.
    f.db.exec(sql, {1, "A", "M", "1984", "XX"});
    f.db.exec(sql, {1, "B", "F", "15/03/1979", "XX"});
    f.db.exec(sql, {1, "C", "M", "abc", "XX"});
    f.db.exec(sql, {1, "D", QVariant(), "1990", "XX"}); // no sex: left alone
    f.db.exec(sql, {2, "E", "M", "1990", "XX"});        // other competition
    f.db.exec("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, AnneeNaissance, Categorie) VALUES (?,?,?,?,?,?)",
              {1, "F", "Léa", "F", "32/13/1990", "XX"});
    reference::OptionsCategorie opt;
    // With the master option the exact age on 15 March 2024 counts: A is 40, hence M40, and B
    // turns 45 that very day, hence M45.
    opt.mx = true;
    opt.reference = d("15/03/2024");
    reference::MajCategorieAthletes(f.ctx, reference::TableAthletes::Athlete, 1, opt);
    // Sorted by name, so indexes 0 to 5 are athletes A to F.
    const auto cats = f.db.rows("SELECT Nom, Categorie FROM tAthlete ORDER BY Nom");
    QCOMPARE(cats[0].value("categorie").toString(), QString("M40"));
    QCOMPARE(cats[1].value("categorie").toString(), QString("M45"));
    QVERIFY(cats[2].value("categorie").isNull()); // unreadable: Null
    QCOMPARE(cats[3].value("categorie").toString(), QString("XX"));
    QCOMPARE(cats[4].value("categorie").toString(), QString("XX"));
    QVERIFY(cats[5].value("categorie").isNull());
    // Each unreadable row in its dialog, as a typed birth text is, once the
    // write has ended.
    QCOMPARE(f.ui.errorDialogs.size(), 2);
    for (const auto &dlg : f.ui.errorDialogs) {
        QCOMPARE(dlg.procedure, QString("GetCategorieCalcul"));
        QCOMPARE(dlg.number, customError(628));
        QCOMPARE(dlg.message, kNaissanceNonValide);
        QCOMPARE(dlg.comment, QString("Calcul de la catégorie par l'année de naissance incorrect"));
    }
    QCOMPARE(f.ui.statusTexts.first().second,
             QString("Modification de la catégorie des athlètes.  Veuillez patienter ..."));
    // The status text and the pointer must be back to normal even though two rows could not be
    // read.
    QCOMPARE(f.ui.lastStatus("Operation"), QString("Prêt"));
    QCOMPARE(f.ui.pointer, Pointer::Default);
}

void TestCategoryCalculation::recomputesSelectedQualifiablesWithTheirOwnDates()
{
    Fixture f;
    // Must be written before the recomputation, which is given no options here and so takes its
    // category scheme from the settings.
    f.ctx.settings.store().writeRaw("TypeGestionCateg", "1");
    const QString sql = "INSERT INTO tQualifiable (Nom, Sexe, AnneeNaissance, DebutCompetition) VALUES (?,?,?,?)";
    f.db.exec(sql, {"A", "M", "1984", QDate(2024, 3, 15)});
    f.db.exec(sql, {"B", "M", "1984", QDate(2023, 12, 10)});
    f.db.exec(sql, {"C", "M", "1984", QVariant()}); // no date: skipped
    // Same data as A but left out of the selection, so only the selection can explain a different
    // result.
    f.db.exec(sql, {"D", "M", "1984", QDate(2024, 3, 15)});
    // A key is the row's NoQualifiable followed by C. The new table numbers its rows from 1 in
    // insertion order, so these are A, B and C.
    const QSet<QString> selection = {"1C", "2C", "3C"};
    // The two empty arguments stand for no competition number and no options; the dates then come
    // from each row's DebutCompetition.
    reference::MajCategorieAthletes(f.ctx, reference::TableAthletes::Qualifiable, std::nullopt, std::nullopt,
                                    &selection);
    const auto cats = f.db.rows("SELECT Categorie FROM tQualifiable ORDER BY NoQualifiable");
    QCOMPARE(cats[0].value("categorie").toString(), QString("V1")); // 40 in 2024, veteran scheme of the settings
    QCOMPARE(cats[1].value("categorie").toString(), QString("SE")); // 39 before 1 January 2024
    QVERIFY(cats[2].value("categorie").isNull());
    QVERIFY(cats[3].value("categorie").isNull()); // not selected
}

void TestCategoryCalculation::recomputationRollsBackOnFailure()
{
    Fixture f;
    f.db.exec(
        "INSERT INTO tAthlete (NoCompetition, Nom, Sexe, AnneeNaissance, Categorie) VALUES (1,'A','M','1984','XX')");
    f.db.exec(
        "INSERT INTO tAthlete (NoCompetition, Nom, Sexe, AnneeNaissance, Categorie) VALUES (1,'B','M','1990','XX')");
    // The second write fails: nothing of the first may stay.
    f.db.exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON tAthlete WHEN NEW.Nom = 'B' BEGIN SELECT RAISE(ABORT, 'non'); END");
    reference::OptionsCategorie opt;
    opt.reference = d("15/03/2024");
    reference::MajCategorieAthletes(f.ctx, reference::TableAthletes::Athlete, 1, opt);
    QCOMPARE(f.db.scalar("SELECT group_concat(Categorie) FROM tAthlete").toString(), QString("XX,XX"));
    // The failure is reported as one message and not thrown to the caller.
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.lastMessage().contains("Erreur base de données."));
    // A depth above 0 would mean that a transaction was left open, and later writes would silently
    // join it.
    QCOMPARE(f.db.transactionDepth(), 0);
}

QTEST_GUILESS_MAIN(TestCategoryCalculation)
#include "tst_categorycalculation.moc"
