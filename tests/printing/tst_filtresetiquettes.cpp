// What the two print editors do to their rows: label formats (layout, size,
// libformat, the design of a size code) and the stored result filters of a
// race (categories ticked, the cell checks, the two forms of the limit, the
// unit list), and a save the database refuses.

#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "printing/FiltresResultat.h"
#include "printing/FormatsEtiquette.h"
#include "testsupport/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::printing;

namespace
{

// Closes each code in a stored category list, the last one included: JU and SE ticked give "JU",
// this character, "SE", this character.
const QChar kSep(5);

// Each test that needs a database builds its own Base, so no row or trigger passes from one test
// to another. Members are destroyed in reverse order: db goes before dir, which then removes the
// folder, so keep dir declared first.
struct Base {
    QTemporaryDir dir;
    Database db;
    Base()
    {
        schema::createDatabase(dir.filePath(QStringLiteral("Vindar.db")));
        db.open(dir.filePath(QStringLiteral("Vindar.db")));
    }
    // A competition with one event and one race (number 1).
    void course()
    {
        // Inserted from parent to child, competition then event then race, so each row refers to
        // one that already exists. The filter tests count on competition 1 and race 1.
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (1, 'Cross')");
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
                "VALUES (1, 1, 'Cross long')");
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) VALUES (1, 1, 'A', 1)");
    }
    // Every update of the table refused, as a row another workstation locks.
    void refuserModifications(const QString &table)
    {
        // RAISE(ABORT) makes the update statement fail and undoes what it had changed. Inserts,
        // deletes and reads still work, so a test can add its rows and read them back. The trigger
        // name is fixed, so a second call on the same database would fail.
        db.exec(QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'verrouillé'); END")
                    .arg(table));
    }
};

// Texts of the ticked rows in list order. Greyed rows count too when they are ticked.
QStringList coches(const PickList &liste)
{
    QStringList out;
    for (const PickItem &item : liste.items())
        if (item.checked)
            out << item.text;
    return out;
}

// Position of the first row with this text, or -1. Callers that use the result directly as a
// subscript need the text to be in the list.
qsizetype index(const PickList &liste, const QString &texte)
{
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (liste[i].text == texte)
            return i;
    return -1;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name and make it run once per row.
class TestFiltresEtiquettes : public QObject
{
    Q_OBJECT

private slots:
    void layoutAndSizeGiveTheFormat();
    void designOfASizeCode_data();
    void designOfASizeCode();
    void formatsAddedSavedListed();
    void formatSaveRefusedKeepsTheEdit();
    void newFilterAndItsCategories();
    void categoriesSavedOnlyWhenChanged();
    void allCategoriesGreysTheOthers();
    void cellChecks_data();
    void cellChecks();
    void limitForms_data();
    void limitForms();
    void unitChangeDropsTheLimit();
    void filterSaveRefusedKeepsTheEdit();
    void filtersOfARace();
    void aRaceFilterReadWhole();
};

// The label is the layout name followed by " - font " and the size. The cut at the end of the test
// starts from 48 letters plus the 10 characters of " - font 10", so 58, and keeps 50.
void TestFiltresEtiquettes::layoutAndSizeGiveTheFormat()
{
    QCOMPARE(dispositionsEtiquette().size(), 7);
    FormatEtiquette f;
    // The size is chosen while no layout is set, so the label has an empty name in front of its
    // separator.
    FormatsEtiquette::choisirTaillePolice(f, QStringLiteral("12"));
    QCOMPARE(f.libformat.toString(), QStringLiteral(" - font 12"));
    FormatsEtiquette::choisirDisposition(f, dispositionsEtiquette().last());
    QCOMPARE(f.nomformat.toString(), QStringLiteral("3 col x 8 lignes - mg haut 8.5mm"));
    // Choosing a layout sets the name and the size code together. Code 4 is the one
    // designOfASizeCode expects to give crptEtiquette_3_8_M1.
    QCOMPARE(f.tailleetiq.toInt(), 4);
    FormatsEtiquette::choisirTaillePolice(f, QStringLiteral("10"));
    QCOMPARE(f.libformat.toString(), QStringLiteral("3 col x 8 lignes - mg haut 8.5mm - font 10"));
    // A layout typed by hand keeps the code and the label until a choice.
    f.nomformat = QStringLiteral("mon format");
    QCOMPARE(f.tailleetiq.toInt(), 4);
    QCOMPARE(f.libformat.toString(), QStringLiteral("3 col x 8 lignes - mg haut 8.5mm - font 10"));
    // The label is cut to its field.
    QCOMPARE(FormatsEtiquette::libelleFormat(QString(48, QLatin1Char('x')), 10).size(), 50);
    QCOMPARE(taillesPolice().first(), QStringLiteral("8"));
    QCOMPARE(taillesPolice().last(), QStringLiteral("18"));
}

void TestFiltresEtiquettes::designOfASizeCode_data()
{
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("etat");
    QTest::newRow("0") << QVariant(0) << "crptEtiquette_2_7";
    QTest::newRow("1") << QVariant(1) << "crptEtiquette_2_8";
    QTest::newRow("2") << QVariant(2) << "crptEtiquette_3_7";
    QTest::newRow("3") << QVariant(3) << "crptEtiquette_3_8";
    QTest::newRow("4") << QVariant(4) << "crptEtiquette_3_8_M1";
    QTest::newRow("8") << QVariant(8) << "crptEtiquette_3_7_M1";
    QTest::newRow("9") << QVariant(9) << "crptEtiquette_2_7_M1";
    // Codes without a design give no name, rather than falling back on a neighbouring one.
    QTest::newRow("5") << QVariant(5) << "";
    QTest::newRow("7") << QVariant(7) << "";
    // A null or a text read as an integer gives 0, which is a real code with its own design. These
    // two rows check that neither is taken for code 0.
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("text") << QVariant("x") << "";
}

void TestFiltresEtiquettes::designOfASizeCode()
{
    QFETCH(QVariant, code);
    QFETCH(QString, etat);
    // A missing design is turned into the empty string so that it can be compared with the table.
    QCOMPARE(etatEtiquette(code).value_or(QString()), etat);
}

void TestFiltresEtiquettes::formatsAddedSavedListed()
{
    Base b;
    // A newly created database already holds label formats; they are removed so that the counts
    // below are exact.
    b.db.exec("DELETE FROM tFormatEtiquette");
    FormatsEtiquette formats(b.db);
    // ajouter writes the row at once and returns it with its key. The name stays null in the table
    // until enregistrer is called.
    FormatEtiquette nouveau = formats.ajouter();
    QVERIFY(nouveau.noetiquette > 0);
    QCOMPARE(formats.formats().size(), 1);
    QVERIFY(formats.formats().first().nomformat.isNull());
    FormatsEtiquette::choisirDisposition(nouveau, dispositionsEtiquette().at(0));
    FormatsEtiquette::choisirTaillePolice(nouveau, QStringLiteral("14"));
    formats.enregistrer(nouveau);
    FormatEtiquette autre = formats.ajouter();
    autre.nomformat = QStringLiteral("2 col x 8 lignes");
    formats.enregistrer(autre);
    // The dialog's list is by name; the label print reads one format.
    const QList<FormatEtiquette> liste = formats.GetFormatEtiquette();
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).nomformat.toString(), QStringLiteral("2 col x 7 lignes"));
    QCOMPARE(liste.at(0).taillepolice.toInt(), 14);
    QCOMPARE(liste.at(0).libformat.toString(), QStringLiteral("2 col x 7 lignes - font 14"));
    QCOMPARE(formats.GetFormatEtiquette(autre.noetiquette).size(), 1);
    formats.supprimer(nouveau.noetiquette);
    QCOMPARE(formats.formats().size(), 1);
    QCOMPARE(formats.formats().first().noetiquette, autre.noetiquette);
}

// Three refusals in turn: a label that is too long, a size that is not a number, and an update the
// database rejects.
void TestFiltresEtiquettes::formatSaveRefusedKeepsTheEdit()
{
    Base b;
    FormatsEtiquette formats(b.db);
    // Relies on the formats that come with a new database, since first() needs a list that is not
    // empty.
    FormatEtiquette f = formats.formats().first();
    const FormatEtiquette avant = f;
    // One character over the 50 that libelleFormat keeps.
    f.libformat = QString(51, QLatin1Char('x'));
    try {
        formats.enregistrer(f);
        // QFAIL records the failure and returns from the test; it does not throw, so the catch
        // below cannot swallow it.
        QFAIL("saved");
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(714));
    }
    // The label is put back so that the size is the only wrong value in the next attempt.
    f.libformat = avant.libformat;
    f.taillepolice = QStringLiteral("grand");
    QVERIFY_THROWS_EXCEPTION(Error, formats.enregistrer(f));
    f.taillepolice = 11;
    // Installed only now, with every field valid again, so this last refusal can come only from
    // the database.
    b.refuserModifications(QStringLiteral("tFormatEtiquette"));
    QVERIFY_THROWS_EXCEPTION(Error, formats.enregistrer(f));
    // Nothing stored changed; the edit is still the caller's.
    QCOMPARE(formats.formats().first().taillepolice, avant.taillepolice);
    QCOMPARE(f.taillepolice.toInt(), 11);
}

void TestFiltresEtiquettes::newFilterAndItsCategories()
{
    Base b;
    b.course();
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("Course A"), 1, false, false});
    QCOMPARE(filtres.titreEditeur(), QStringLiteral("Filtre(s) d'impression des résultats individuels : Course A"));
    QVERIFY(filtres.Refresh().isEmpty());
    // Add inserts the row straight away with the race number; the columns checked below stay null
    // until they are edited.
    FiltreIndiv f = filtres.Add();
    QCOMPARE(f.nocourse, 1);
    const QVariantMap ligne = b.db.rows("SELECT * FROM tFiltreIndiv").first();
    for (const char *champ :
         {"nomfiltre", "categories", "sexe", "typeparticipant", "performance", "performancen", "unitelimitation"})
        QVERIFY2(ligne.value(QString::fromLatin1(champ)).isNull(), champ);
    PickList liste = filtres.GetCategorieMultiple(f);
    QVERIFY(coches(liste).isEmpty());
    QCOMPARE(liste[0].key, QStringLiteral("TC_C"));
    QCOMPARE(liste[0].icon, QStringLiteral("Fleche"));
    // Veteran categories only when the competition uses them; "VE" ticks them all.
    QVERIFY(index(liste, QStringLiteral("V1")) < 0);
    // The fourth value of the parent is the one that brings the veteran categories into the list.
    // The list is built again afterwards, because the earlier one was made without them.
    filtres.setParent({1, QStringLiteral("Course A"), 1, true, false});
    f.categories = QStringLiteral("VE") + kSep;
    liste = filtres.GetCategorieMultiple(f);
    QVERIFY(coches(liste).contains(QStringLiteral("V1")));
    QVERIFY(!coches(liste).contains(QStringLiteral("SE")));
}

void TestFiltresEtiquettes::categoriesSavedOnlyWhenChanged()
{
    Base b;
    b.course();
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("A"), 1, false, false});
    // Two filters of the same race share one cFiltreRes, which shows that a save is compared with
    // the filter passed in and not with the last list saved.
    FiltreIndiv a = filtres.Add();
    FiltreIndiv autre = filtres.Add();
    PickList liste = filtres.GetCategorieMultiple(a);
    // SE is ticked before JU, yet JU is stored first: the stored text follows the order of the
    // list, not that of the ticks.
    liste[index(liste, "SE")].checked = true;
    liste[index(liste, "JU")].checked = true;
    QVERIFY(filtres.SavCategorieMultiple(liste, a));
    QCOMPARE(a.categories.toString(), QStringLiteral("JU") + kSep + QStringLiteral("SE") + kSep);
    QCOMPARE(filtres.GetLibelleCategorieMultiple(), QStringLiteral("JU-SE"));
    // The first save also updated a.categories, so the same ticks now match it and the call
    // returns false.
    QVERIFY(!filtres.SavCategorieMultiple(liste, a));
    // The same ticks for another filter: written, its own value counts.
    liste = filtres.GetCategorieMultiple(autre);
    liste[index(liste, "SE")].checked = true;
    liste[index(liste, "JU")].checked = true;
    QVERIFY(filtres.SavCategorieMultiple(liste, autre));
    QCOMPARE(b.db.scalar("SELECT categories FROM tFiltreIndiv WHERE nofiltre = ?", {autre.nofiltre}), a.categories);
    // No tick: Null.
    for (PickItem &item : liste.items())
        item.checked = false;
    // With nothing ticked the column becomes null, not an empty string, and the label is emptied
    // as well.
    QVERIFY(filtres.SavCategorieMultiple(liste, autre));
    QVERIFY(b.db.scalar("SELECT categories FROM tFiltreIndiv WHERE nofiltre = ?", {autre.nofiltre}).isNull());
    QCOMPARE(filtres.GetLibelleCategorieMultiple(), QString());
}

void TestFiltresEtiquettes::allCategoriesGreysTheOthers()
{
    Base b;
    b.course();
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("A"), 1, false, false});
    FiltreIndiv f = filtres.Add();
    PickList liste = filtres.GetCategorieMultiple(f);
    liste[index(liste, "SE")].checked = true;
    liste[0].checked = true;
    // Called after the tick has changed, with the row concerned. Row 0 stands for all categories,
    // so ticking it ticks and greys every other row.
    cFiltreRes::GestionCategMult(liste, 0);
    for (qsizetype i = 1; i < liste.size(); ++i)
        QVERIFY(liste[i].ghosted && liste[i].checked);
    // Every row is ticked here, but only "TC" is stored: row 0 replaces the separate codes,
    // including the SE ticked earlier.
    QVERIFY(filtres.SavCategorieMultiple(liste, f));
    QCOMPARE(f.categories.toString(), QStringLiteral("TC") + kSep);
    QCOMPARE(filtres.GetLibelleCategorieMultiple(), QStringLiteral("TC"));
    // Shown again, the stored "TC" greys the others.
    liste = filtres.GetCategorieMultiple(f);
    QVERIFY(liste[1].ghosted && liste[1].checked);
    // Unticking everything also lifts the greying. Ticking everything greys the other rows again
    // but leaves row 0 active.
    cFiltreRes::SelectionAllCategMult(liste, false);
    QVERIFY(coches(liste).isEmpty());
    QVERIFY(!liste[1].ghosted);
    cFiltreRes::SelectionAllCategMult(liste, true);
    QCOMPARE(coches(liste).size(), liste.size());
    QVERIFY(!liste[0].ghosted && liste[1].ghosted);
}

// A message of 0 means the value is accepted and compared with attendu. Otherwise the call must
// throw that error number, and attendu is not used.
void TestFiltresEtiquettes::cellChecks_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QVariant>("attendu");
    QTest::addColumn<int>("message");
    QTest::newRow("sex m") << "sexe" << QVariant("m") << QVariant("M") << 0;
    QTest::newRow("sex F") << "sexe" << QVariant("F") << QVariant("F") << 0;
    QTest::newRow("sex x") << "sexe" << QVariant("x") << QVariant() << 623;
    // Two letters give 714, the length error, and not 623, the wrong sex: the length is checked
    // first.
    QTest::newRow("sex too long") << "sexe" << QVariant("MF") << QVariant() << 714;
    QTest::newRow("name of 255") << "nomfiltre" << QVariant(QString(255, 'a')) << QVariant(QString(255, 'a')) << 0;
    QTest::newRow("name of 256") << "nomfiltre" << QVariant(QString(256, 'a')) << QVariant() << 714;
    QTest::newRow("participant type of 6") << "typeparticipant" << QVariant("ABCDEF") << QVariant() << 714;
    QTest::newRow("unit of 21") << "unitelimitation" << QVariant(QString(21, 'u')) << QVariant() << 714;
    QTest::newRow("limit of 13") << "performance" << QVariant(QString(13, '1')) << QVariant() << 714;
}

void TestFiltresEtiquettes::cellChecks()
{
    QFETCH(QString, champ);
    QFETCH(QVariant, valeur);
    QFETCH(QVariant, attendu);
    QFETCH(int, message);
    // Both outcomes are compared with message, so a row that should be refused cannot pass because
    // the call simply returned.
    try {
        QCOMPARE(cFiltreRes::ControleSaisieCellule(champ, valeur), attendu);
        QCOMPARE(message, 0);
    } catch (const Error &e) {
        QCOMPARE(e.number(), customError(message));
    }
}

// For a time, the digits are read from the right: two for seconds, two for minutes, the rest for
// hours. So 13000 is 1 h 30 min 00 s. performancen keeps the number as typed, not a count of
// seconds.
void TestFiltresEtiquettes::limitForms_data()
{
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QVariant>("performance");
    QTest::addColumn<QVariant>("performancen");
    QTest::addColumn<bool>("refusee");
    const auto ok = [](const char *nom, const char *unite, const QString &saisie, QVariant perf, QVariant n) {
        QTest::newRow(nom) << unite << saisie << perf << n << false;
    };
    const auto refus = [](const char *nom, const char *unite, const QString &saisie) {
        QTest::newRow(nom) << unite << saisie << QVariant() << QVariant() << true;
    };
    ok("4500 max", "temps maxi", "4500", "45'00''", 4500);
    // 75 seconds carry into the minutes, so 45 min 75 s is shown as 46'15'', while performancen
    // stays at 4575.
    ok("4575 max", "temps maxi", "4575", "46'15''", 4575);
    ok("13000 max", "temps maxi", "13000", "1h30'00''", 13000);
    ok("blanks around", "temps maxi", " 4500 ", "45'00''", 4500);
    ok("80 %", "%", "80", "80%", 80);
    // With no unit, or one outside the list, the text becomes null and performancen is 1, the
    // value it also has before the edit. What was typed is not examined, so "4b" passes here
    // although it is refused under %.
    ok("no unit", "", "4500", QVariant(), 1);
    ok("typed unit", "heures", "4500", QVariant(), 1);
    ok("typed unit, letters", "heures", "4b", QVariant(), 1);
    // "", "0" and the empty marker are the empty limit; so is zero in any digits.
    ok("emptied", "temps maxi", "", "", QVariant());
    // An empty limit stores an empty text, not null, together with a null number.
    ok("0", "temps maxi", "0", "", QVariant());
    ok("000000", "temps maxi", "000000", "", QVariant());
    ok("0 %", "%", "000", "", QVariant());
    // This is the value performanceEnEdition shows when there is no limit, so leaving such a cell
    // untouched must give an empty limit again.
    ok("empty edit kept empty", "temps maxi", "99999999", "", QVariant());
    // Refused: the filter keeps its limit.
    refus("letters", "temps maxi", "45a");
    refus("a status", "temps maxi", "DNF");
    refus("a status in %", "%", "DNF");
    // Blanks around digits are dropped, but a blank alone is not taken as the empty limit.
    refus("a blank", "temps maxi", " ");
    refus("negative", "temps maxi", "-1");
    // An integer conversion alone would accept a sign; the limit takes digits only.
    refus("signed", "%", "+5");
    refus("exponent", "temps maxi", "1e3");
    refus("decimal comma", "temps maxi", "12,7");
    refus("decimal point", "%", "12.5");
    refus("letter after", "%", "4b");
    // Above 2147483647, the largest signed 32-bit value.
    refus("beyond 32 bits", "temps maxi", "3000000000");
    refus("beyond 32 bits in %", "%", "99999999999");
    // As typed, this number still fits in 32 bits. Its 99 min 99 s carry to 1 h 40 min 39 s, which
    // makes 214748 h 40 min 39 s, so 2147484039, past 2147483647.
    refus("carried beyond 32 bits", "temps maxi", "2147479999");
    refus("300 digits", "temps maxi", QString(300, QLatin1Char('9')));
}

void TestFiltresEtiquettes::limitForms()
{
    QFETCH(QString, unite);
    QFETCH(QString, saisie);
    QFETCH(QVariant, performance);
    QFETCH(QVariant, performancen);
    QFETCH(bool, refusee);
    FiltreIndiv f;
    f.unitelimitation = unite;
    f.performance = QStringLiteral("45'00''"); // what an edit replaces
    f.performancen = 1;
    try {
        cFiltreRes::affecterPerformance(f, saisie);
        QVERIFY(!refusee);
        // Null is compared apart from the text, because a null and an empty value both read as "",
        // and a null number reads as 0.
        QCOMPARE(f.performance.isNull(), performance.isNull());
        QCOMPARE(f.performance.toString(), performance.toString());
        QCOMPARE(f.performancen.isNull(), performancen.isNull());
        QCOMPARE(f.performancen.toInt(), performancen.toInt());
    } catch (const Error &e) {
        QVERIFY2(refusee, qPrintable(e.description()));
        QCOMPARE(e.description(), QStringLiteral("Format de performance non valide"));
        // A refusal must leave both fields as they were before the call, so text and number still
        // agree.
        QCOMPARE(f.performance.toString(), QStringLiteral("45'00''"));
        QCOMPARE(f.performancen.toInt(), 1);
    }
    // The editing form: the digits, 99999999 for none.
    QCOMPARE(cFiltreRes::performanceEnEdition(QStringLiteral("1h05'00''")), QStringLiteral("10500"));
    QCOMPARE(cFiltreRes::performanceEnEdition(QVariant()), QStringLiteral("99999999"));
}

void TestFiltresEtiquettes::unitChangeDropsTheLimit()
{
    FiltreIndiv f;
    f.unitelimitation = QStringLiteral("temps maxi");
    f.performance = QStringLiteral("45'00''");
    f.performancen = 4500;
    // Choosing the same unit again is not a change and keeps the limit.
    cFiltreRes::changerUnite(f, QStringLiteral("temps maxi"));
    QCOMPARE(f.performancen.toInt(), 4500);
    // A limit typed as a time means nothing as a percentage, so text and number are both cleared.
    cFiltreRes::changerUnite(f, QStringLiteral("%"));
    QVERIFY(f.performance.isNull() && f.performancen.isNull());
    QCOMPARE(f.unitelimitation.toString(), QStringLiteral("%"));
    QCOMPARE(cFiltreRes::unitesLimitation(), (QStringList{"", "temps maxi", "%"}));
}

void TestFiltresEtiquettes::filterSaveRefusedKeepsTheEdit()
{
    Base b;
    b.course();
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("A"), 1, false, false});
    FiltreIndiv f = filtres.Add();
    f.nomfiltre = QStringLiteral("Filles");
    f.sexe = QStringLiteral("f");
    // This save must go through before the trigger exists, as it leaves the stored name that the
    // refused save is compared with. The sex is put in upper case on the way.
    filtres.enregistrer(f);
    QCOMPARE(b.db.scalar("SELECT sexe FROM tFiltreIndiv").toString(), QStringLiteral("F"));
    f.nomfiltre = QStringLiteral("Garçons");
    b.refuserModifications(QStringLiteral("tFiltreIndiv"));
    QVERIFY_THROWS_EXCEPTION(Error, filtres.enregistrer(f));
    QCOMPARE(b.db.scalar("SELECT nomfiltre FROM tFiltreIndiv").toString(), QStringLiteral("Filles"));
    QCOMPARE(f.nomfiltre.toString(), QStringLiteral("Garçons"));
}

void TestFiltresEtiquettes::filtersOfARace()
{
    Base b;
    b.course();
    b.db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (2, 'Autre')");
    // The team of competition 2 has a type of its own, which would appear in typesParticipant if
    // the list were not limited to the competition of the race.
    b.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'A', 'ENT'), "
              "(1, 'B', 'CLUB'), (2, 'C', 'AUTRE')");
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("A"), 1, false, false});
    // Added out of order, with an accented name: by character code "Élites" would come after
    // "Seniors", whereas French order puts it between "Cadets" and "Minimes".
    for (const char *nom : {"Seniors", "Élites", "Cadets", "Minimes"}) {
        FiltreIndiv f = filtres.Add();
        f.nomfiltre = QString::fromUtf8(nom);
        filtres.enregistrer(f);
    }
    auto noms = [](const QList<FiltreIndiv> &l) {
        QStringList out;
        for (const FiltreIndiv &f : l)
            out << f.nomfiltre.toString();
        return out;
    };
    // Names in French order, whichever way.
    QCOMPARE(noms(filtres.Refresh()), (QStringList{"Cadets", "Élites", "Minimes", "Seniors"}));
    // Refresh reads this flag at each call. filtresCourse takes only the database and the race, so
    // it still lists in ascending order below.
    filtres.TriDecroissant = true;
    QCOMPARE(noms(filtres.Refresh()), (QStringList{"Seniors", "Minimes", "Élites", "Cadets"}));
    QCOMPARE(noms(cFiltreRes::filtresCourse(b.db, 1)), (QStringList{"Cadets", "Élites", "Minimes", "Seniors"}));
    QCOMPARE(filtres.typesParticipant().texts(), (QStringList{"CLUB", "ENT"}));
    // The order is still descending, so the filter deleted is "Seniors".
    filtres.Delete(filtres.Refresh().first().nofiltre);
    QCOMPARE(filtres.Refresh().size(), 3);
    // Deleting the race deletes its filters.
    b.db.exec("DELETE FROM tCourse WHERE nocourse = 1");
    QVERIFY(filtres.Refresh().isEmpty());
}

// The filters of a race as the print dialog applies them and as the print of
// every stored filter reads them: each field as saved (the sex came back
// empty, so a women's filter chosen in the dialog showed "M et F" and its
// print listed the men too).
void TestFiltresEtiquettes::aRaceFilterReadWhole()
{
    Base b;
    b.course();
    // The race is for men and the filter for women, so a sex taken from the race instead of the
    // filter would show up as a difference.
    b.db.exec("UPDATE tCourse SET sexe = 'M' WHERE nocourse = 1");
    cFiltreRes filtres(b.db);
    filtres.setParent({1, QStringLiteral("A"), 1, false, false});
    FiltreIndiv femmes = filtres.Add();
    femmes.nomfiltre = QStringLiteral("Femmes seniors");
    femmes.categories = QStringLiteral("SE") + QChar(5);
    femmes.sexe = QStringLiteral("F");
    femmes.typeparticipant = QStringLiteral("ENT");
    femmes.unitelimitation = QStringLiteral("temps maxi");
    femmes.performance = QStringLiteral("45'00''");
    femmes.performancen = 4500;
    filtres.enregistrer(femmes);
    const QList<FiltreIndiv> lus = cFiltreRes::filtresCourse(b.db, 1);
    // Checked before first() is used, which needs at least one filter.
    QCOMPARE(lus.size(), 1);
    // Both filters are turned into rows and compared column by column, so a column added to
    // ligneDepuisFiltreIndiv is covered without changing this test. Values are compared as text,
    // so a number that comes back as another type still matches.
    const QVariantMap attendu = ligneDepuisFiltreIndiv(femmes);
    const QVariantMap lu = ligneDepuisFiltreIndiv(lus.first());
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
        QVERIFY2(lu.value(it.key()).toString() == it.value().toString(),
                 qPrintable(it.key() + QStringLiteral(": ") + lu.value(it.key()).toString()));
}

// Supplies main(). The .moc include after it is needed because a class with Q_OBJECT is declared
// in this .cpp and not in a header.
QTEST_MAIN(TestFiltresEtiquettes)
#include "tst_filtresetiquettes.moc"
