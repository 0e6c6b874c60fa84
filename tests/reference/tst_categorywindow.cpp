/*
 * Drives the category window with simulated keys, clicks and menu actions, then checks three
 * places against each other: the list, the editing frame and the tCategorie table. Each test
 * builds its own Window, which pairs a fixture (database, recorded messages, scripted answers)
 * with the widget under test. The usual path is to insert rows, call open() so that the list is
 * loaded, act, then read back. Rows inserted after open() stand for changes made elsewhere that
 * the window has not yet read. Answers to a question have to be given before the action that asks
 * it, and rows are found by a key made of code, sex and "_C", which changes when a save changes
 * the code or the sex.
 */
#include "RefFixture.h"

#include "core/CelluleFichier.h"
#include "platform/Database.h"
#include "reference/ui/CategoryWindow.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/WidgetTexts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::reference;
using namespace qp::schema;
using reftest::Fixture;

namespace
{

// Holds one fixture and one window for the length of a test. The fixture is declared first because
// the window is built from its db and ui; members are destroyed in reverse order, so the window
// also goes before what it refers to.
struct Window {
    Fixture f;
    CategoryWindow w{f.db, f.ui};
    // With false the table starts without categories, for tests that need to know the whole
    // content of the list; the default gives the 34 categories that the counts below start from.
    explicit Window(bool categories = true) : f(categories) {}
    // Rows the test wants listed from the start go into the database before this call. A failed
    // QVERIFY in here marks the test as failed but returns from open() only, so the caller's next
    // lines still run.
    void open()
    {
        w.InitForm();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QTreeWidget *list() { return w.liste(); }
    // Both the object name and the type T must match, otherwise findChild gives null. The names
    // used by the tests are therefore part of what the form has to keep.
    template <typename T> T *get(const char *name) { return w.findChild<T *>(name); }
    QLineEdit *edit(const char *name) { return get<QLineEdit>(name); }
    QPushButton *save() { return get<QPushButton>("cmdActionCateg_0"); }
    QString count() { return get<QLabel>("lblNbCategorie")->text(); }
    // Looks a row up by the key stored in its first column, such as "SEM_C" for code SE and sex M,
    // and gives null when there is none; tests use that null to prove a row is gone. Ask again
    // after a save: ZZF_C becomes ZZT_C once its sex is emptied.
    QTreeWidgetItem *item(const QString &key)
    {
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->data(0, Qt::UserRole).toString() == key)
                return list()->topLevelItem(i);
        return nullptr;
    }
    void click(QTreeWidgetItem *it)
    {
        // The click is aimed at the item's rectangle in viewport coordinates, so the row must
        // first be scrolled into view or the click would land outside the visible list.
        list()->scrollToItem(it);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(it).center());
    }
    void trigger(const char *action) { get<QAction>(action)->trigger(); }
    // Replaces the content of a box as a user would: select all, erase with a key, then type. An
    // empty text leaves the box erased.
    void type(const char *name, const QString &text)
    {
        QLineEdit *e = edit(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        bool ascii = true;
        // One character outside ASCII sends the whole text through insert(): "ZZ" is typed key by
        // key, while "Zèbres" is inserted in one go because è is 232.
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, text);
        else
            e->insert(text); // keyClicks types ASCII only
    }
    // Types into the editable part of the combo box, then makes it believe it lost the focus,
    // which keyClicks alone would not do. Leaving the box is the moment when "m" becomes "M" and
    // an unknown text is emptied.
    void typeSex(const QString &text)
    {
        QComboBox *c = get<QComboBox>("cboSexe");
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(c->lineEdit(), text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(c, &out);
    }
    // Reads the codes in the order the rows stand in the list, so that a test can check a sort.
    QStringList codesInOrder()
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(0);
        return out;
    }
    // Adds a category through the window as a user would.
    void addCategory(const QString &code, const QString &sex, const QString &order, const QString &from = "30",
                     const QString &to = "34")
    {
        // The add action comes first: it creates the pending row and shows it in the frame, and
        // the boxes filled next belong to that row. The save button is clicked last, and whether
        // it was accepted is left for the caller to check.
        trigger("mnuLvwSaisieCateg_sm1_0");
        type("txtCategorie", code);
        typeSex(sex);
        type("txtNomCategorie", "Libellé " + code);
        type("txtOrdre", order);
        type("txtAgeDebut", from);
        type("txtAgeFin", to);
        QTest::mouseClick(save(), Qt::LeftButton);
    }
};

} // namespace

// Qt Test runs each private slot as a test. No state passes from one to the next, since each test
// builds its own Window and fixture.
class TestCategoryWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsCategoriesProtectedOrNot();
    // A slot ending in _data is not a test: Qt Test calls it first to fill a table, then runs the
    // slot of the same name once for each row.
    void countLabel_data();
    void countLabel();
    void addChangeAndDeleteACategory();
    void savingRefusals_data();
    void savingRefusals();
    void addingTwiceShowsThePendingCategory();
    void deletesOnlyNonOfficialCategories();
    void deleteAnsweredNoKeepsEverything();
    void deletionMeetingAnotherWorkstation_data();
    void deletionMeetingAnotherWorkstation();
    void addingWhileAnotherWorkstationHasAPendingCategory();
    void popupOffersDeleteForEditableOnly();
    void sortsNumbersByValueAndShiftDescends();
    void sexBoxCompletesOrEmpties();
    void sexBoxLeftEveryWay_data();
    void sexBoxLeftEveryWay();
    void textColumnsSortInFrenchOrder();
    void formFollowsTheCurrentRow_data();
    void formFollowsTheCurrentRow();
    void numberBoxesTakeEveryKey_data();
    void numberBoxesTakeEveryKey();
};

void TestCategoryWindow::showsCategoriesProtectedOrNot()
{
    Window t;
    t.open();
    QCOMPARE(t.w.windowTitle(), QString("Gestion des catégories"));
    QCOMPARE(t.count(), QString("34 catégories"));
    QTreeWidgetItem *se = t.item("SEM_C");
    QVERIFY(se);
    QCOMPARE(se->data(0, Qt::UserRole + 3).toString(), QString("Secure"));
    QCOMPARE(se->text(6), QString("000008"));
    // The save button is hidden as long as nothing has been changed, so its visibility serves
    // throughout these tests as the sign of an unsaved edit.
    QVERIFY(!t.save()->isVisible());
    t.click(se);
    QCOMPARE(t.list()->selectedItems(), QList<QTreeWidgetItem *>{se});
    QCOMPARE(t.edit("txtCategorie")->text(), QString("SE"));
    QCOMPARE(t.edit("txtAgeFin")->text(), QString("39"));
    QVERIFY(!t.get<QGroupBox>("fraPropriete")->isEnabled());
    QCOMPARE(t.list()->headerItem()->text(0), QString("Catégorie"));
    QVERIFY(t.edit("txtOrdre")->toolTip().contains("pour les catégories non officielles"));
    {
        // Asks for whatever would be unusable on an 800 by 600 screen; the list must be empty, and
        // its entries are joined into the failure text otherwise.
        const QStringList defauts = qp::test::unusableOnScreen(t.w, QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    }
}

void TestCategoryWindow::countLabel_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    // French keeps the singular for zero as well as for one, so the plural starts at two.
    QTest::newRow("none") << 0 << "0 catégorie";
    QTest::newRow("one") << 1 << "1 catégorie";
    QTest::newRow("twelve") << 12 << "12 catégories";
}

void TestCategoryWindow::countLabel()
{
    QFETCH(int, rows);
    QFETCH(QString, text);
    // Starting without categories makes the number of rows inserted the exact number expected in
    // the label. The rows go in before open(), and each gets its own code and order: C0 with 101,
    // C1 with 102 and so on.
    Window t(false);
    for (int i = 0; i < rows; ++i)
        reftest::addCategory(t.f.db, QString("C%1").arg(i), 1, 2, 101 + i, false, false, false, {"T"});
    t.open();
    QCOMPARE(t.count(), text);
}

void TestCategoryWindow::addChangeAndDeleteACategory()
{
    Window t;
    t.open();
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    // The add action has already written a row, with the placeholder code XXXXX, sex T and order
    // 99999. The frame shows its code as empty instead of the placeholder, and the count goes from
    // 34 to 35 before anything is saved.
    QTreeWidgetItem *pending = t.item("XXXXXT_C");
    QVERIFY(pending);
    QCOMPARE(t.list()->currentItem(), pending);
    QCOMPARE(t.edit("txtCategorie")->text(), QString());
    QCOMPARE(t.edit("txtOrdre")->text(), QString("99999"));
    QVERIFY(t.save()->isVisible());
    QCOMPARE(t.count(), QString("35 catégories"));

    t.type("txtCategorie", "ZZ");
    t.typeSex("f");
    t.type("txtNomCategorie", "Zèbres");
    t.type("txtOrdre", "150");
    t.type("txtAgeDebut", "30");
    t.type("txtAgeFin", "34");
    // The save turns the pending row into the real one instead of adding another: its key goes
    // from XXXXXT_C to ZZF_C, which is why the old key must no longer be found.
    QTest::mouseClick(t.save(), Qt::LeftButton);
    QVERIFY(t.f.ui.messages.isEmpty());
    QVERIFY(!t.save()->isVisible());
    QVERIFY(!t.item("XXXXXT_C"));
    QTreeWidgetItem *zz = t.item("ZZF_C");
    QVERIFY(zz);
    QCOMPARE(zz->data(0, Qt::UserRole + 3).toString(), QString("NoSecure"));
    QCOMPARE(zz->text(1), QString("F"));
    QCOMPARE(t.codesInOrder().last(), QString("ZZ")); // sorted on Ordre after the save
    // Checking for exactly one row comes before first() on the next line, which must not be called
    // on an empty result.
    QCOMPARE(t.f.db.rows("SELECT * FROM tCategorie WHERE Categorie = 'ZZ'").size(), 1);
    const auto row = t.f.db.rows("SELECT * FROM tCategorie WHERE Categorie = 'ZZ'").first();
    QCOMPARE(row.value("sexe").toString(), QString("F"));
    QCOMPARE(row.value("nomcategorie").toString(), QString("Zèbres"));
    QCOMPARE(row.value("ordre").toInt(), 150);
    QCOMPARE(row.value("agefin").toInt(), 34);
    QCOMPARE(row.value("categofficiel").toInt(), 0);

    // Change it: open to both sexes, no label.
    t.click(t.item("SEM_C"));
    // Going to another row and back makes the frame load again from the saved category, so the
    // hidden save button is checked on freshly loaded values and not on what was left from typing.
    t.click(t.item("ZZF_C"));
    QVERIFY(t.get<QGroupBox>("fraPropriete")->isEnabled());
    QVERIFY(!t.save()->isVisible());
    // An empty sex box means both sexes. It is stored as T and shown as an empty text in the list,
    // so the key becomes ZZT_C while column 1 is blank.
    t.typeSex("");
    QVERIFY(t.save()->isVisible());
    t.type("txtNomCategorie", "");
    QTest::mouseClick(t.save(), Qt::LeftButton);
    QVERIFY(t.item("ZZT_C"));
    QCOMPARE(t.item("ZZT_C")->text(1), QString());
    // An emptied label is stored as NULL, not as an empty string.
    QVERIFY(t.f.db.scalar("SELECT NomCategorie FROM tCategorie WHERE Categorie = 'ZZ' AND Sexe = 'T'").isNull());

    // Delete it.
    t.click(t.item("ZZT_C"));
    // The answer is set before the action, because the question is asked and answered while
    // trigger() runs.
    t.f.ui.answer(Answer::Yes);
    t.trigger("mnuLvwSaisieCateg_sm1_1");
    QCOMPARE(t.f.ui.lastMessage(),
             QString("Vous allez supprimer les catégories sélectionnées.\r\nVoulez-vous continuer ?"));
    QCOMPARE(t.f.ui.messages.last().buttons, Buttons::YesNo);
    QCOMPARE(t.f.ui.messages.last().icon, Icon::Question);
    QVERIFY(!t.item("ZZT_C"));
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'ZZ'").toInt(), 0);
    QCOMPARE(t.count(), QString("34 catégories"));
    QCOMPARE(t.list()->currentItem(), t.list()->topLevelItem(0)); // the first item is shown
}

// Each row gives what is typed and one of two outcomes. An empty message means the save is
// accepted and "stored" is the code followed by the sex; otherwise "stored" is empty and the
// message is the refusal, without the line ending the window adds.
void TestCategoryWindow::savingRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    QTest::newRow("order 100") << "ZZ"
                               << "M"
                               << "100"
                               << "Le numéro d'ordre des catégories non officielles doit être > 100."
                               << "";
    // With the row above, this pins the limit: 100 is refused and 101 is the first order accepted.
    QTest::newRow("order 101") << "ZZ"
                               << "M"
                               << "101"
                               << ""
                               << "ZZM";
    // An order is its digits alone: any other text is no order, refused as
    // one ("1e3" was stored as 1000, "150a" as 150, "1 20" as 120).
    for (const char *ordre : {"150a", "1 20", "1e3", "+150", "150.5", "150,5", "-150"})
        QTest::newRow(qPrintable(QStringLiteral("order %1").arg(ordre)))
            << "ZZ"
            << "M" << ordre << "Le numéro d'ordre des catégories non officielles doit être > 100."
            << "";
    // Blanks around the digits are dropped, unlike the blank inside "1 20" above, which makes the
    // text no order at all.
    QTest::newRow("order with blanks around") << "ZZ"
                                              << "M"
                                              << " 150 "
                                              << ""
                                              << "ZZM";
    QTest::newRow("order not numeric") << "ZZ"
                                       << "M"
                                       << "abc"
                                       << "Le numéro d'ordre des catégories non officielles doit être > 100."
                                       << "";
    // XXXXX is kept for the pending row, so a user may not take it as a code; the next row shows
    // that lower case does not get round this.
    QTest::newRow("pending code") << "XXXXX"
                                  << "M"
                                  << "150"
                                  << "Code catégorie non autorisé."
                                  << "";
    QTest::newRow("pending code in lower case") << "xxxxx"
                                                << "M"
                                                << "150"
                                                << "Code catégorie non autorisé."
                                                << "";
    QTest::newRow("code and sex used") << "SE"
                                       << "M"
                                       << "150"
                                       << "L'association Catégorie - Sexe est déjà existante"
                                       << "";
    // The code is compared without its surrounding blanks, so " SE " with M meets the existing SE
    // and M.
    QTest::newRow("code and sex used, blanks around the code") << " SE "
                                                               << "M"
                                                               << "150"
                                                               << "L'association Catégorie - Sexe est déjà existante"
                                                               << "";
    QTest::newRow("code with blanks around") << " ZZ "
                                             << "M"
                                             << "150"
                                             << ""
                                             << "ZZM";
    // Only the pair of code and sex has to be unique. SE exists for M and for F, so an empty sex
    // box, stored as T, makes a new pair and gives "SET".
    QTest::newRow("code used, other sex") << "SE"
                                          << ""
                                          << "150"
                                          << ""
                                          << "SET";
    QTest::newRow("empty code") << ""
                                << "M"
                                << "150"
                                << "Le code catégorie est requis."
                                << "";
    // Both values are wrong here. The order is checked before the code, and only its message is
    // shown.
    QTest::newRow("empty code, order 50: the order first")
        << ""
        << "M"
        << "50"
        << "Le numéro d'ordre des catégories non officielles doit être > 100."
        << "";
    QTest::newRow("code too long") << "ABCDEF"
                                   << "M"
                                   << "150"
                                   << "La valeur saisie est trop longue"
                                   << "";
}

void TestCategoryWindow::savingRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, sex);
    QFETCH(QString, order);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Window t;
    t.open();
    t.addCategory(code, sex, order);
    if (message.isEmpty()) {
        QVERIFY2(t.f.ui.messages.isEmpty(), qPrintable(t.f.ui.lastMessage()));
        // In this fixture the orders above 100 belong to non-official categories, and none exists
        // at the start, so the query sees just the category being added.
        QCOMPARE(t.f.db.scalar("SELECT Categorie || Sexe FROM tCategorie WHERE Ordre > 100").toString(), stored);
        QVERIFY(!t.save()->isVisible());
        return;
    }
    // One refusal gives one message, even when several values are wrong.
    QCOMPARE(t.f.ui.messages.size(), 1);
    QCOMPARE(t.f.ui.lastMessage(), message + "\r\n");
    QCOMPARE(t.f.ui.messages.last().icon, Icon::Exclamation);
    // Nothing written, the typed values stay and "Enregistrer" stays visible.
    QCOMPARE(t.f.db.scalar("SELECT Categorie || Sexe || Ordre FROM tCategorie WHERE Ordre > 100").toString(),
             QString("XXXXXT99999"));
    // The box must still hold the raw text, blanks included: " SE " stays " SE " even though it
    // was compared as SE.
    QCOMPARE(t.edit("txtCategorie")->text(), code);
    QCOMPARE(t.edit("txtOrdre")->text(), order);
    QVERIFY(t.save()->isVisible());
}

void TestCategoryWindow::addingTwiceShowsThePendingCategory()
{
    Window t;
    t.open();
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    // Moves away from the pending row, so that the second add has to come back to it by itself.
    t.click(t.item("SEM_C"));
    // The pending category is shown first, then the box says why.
    QString shownAtBox;
    // Runs while the message box is being raised, and so records the current row and the frame as
    // the user would see them behind the box. Checking after trigger() would not prove that the
    // row was shown before the message. It holds references to local variables, so it must not
    // outlive this test's use of them.
    t.f.ui.onMessage = [&t, &shownAtBox](const MessageBox &) {
        shownAtBox = t.list()->currentItem()->data(0, Qt::UserRole).toString() + " " + t.edit("txtOrdre")->text();
    };
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    // Removed before the second window raises its own message, which would otherwise run it again.
    t.f.ui.onMessage = {};
    QCOMPARE(t.f.ui.lastMessage(), QString("Modifier la dernière catégorie créée avant d'en créer une nouvelle.\r\n"));
    QCOMPARE(shownAtBox, QString("XXXXXT_C 99999"));
    QCOMPARE(t.list()->currentItem(), t.item("XXXXXT_C"));
    QCOMPARE(t.count(), QString("35 catégories"));
    // The second add must reuse the existing pending row, not write another one.
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'XXXXX'").toInt(), 1);

    // Closing keeps the pending row; the next window finds it again.
    t.w.close();
    // Built on the same database and the same ui, so the pending row is read back from the table
    // and the messages go on adding up: one from the first window and one from this one make two.
    CategoryWindow again(t.f.db, t.f.ui);
    again.InitForm();
    again.findChild<QAction *>("mnuLvwSaisieCateg_sm1_0")->trigger();
    QCOMPARE(t.f.ui.messages.size(), 2);
    QCOMPARE(again.liste()->currentItem()->data(0, Qt::UserRole).toString(), QString("XXXXXT_C"));
}

void TestCategoryWindow::deletesOnlyNonOfficialCategories()
{
    Window t;
    reftest::addCategory(t.f.db, "AA", 1, 2, 101, false, false, false, {"T"});
    reftest::addCategory(t.f.db, "BB", 1, 2, 102, false, false, false, {"T"});
    t.open();
    // The selection is then made item by item, without the mouse, to mix one official category
    // with two others.
    t.list()->clearSelection();
    t.item("SEM_C")->setSelected(true);
    t.item("AAT_C")->setSelected(true);
    t.item("BBT_C")->setSelected(true);
    t.f.ui.answer(Answer::Yes);
    t.trigger("mnuLvwSaisieCateg_sm1_1");
    // The official category stays although it was selected and the question was answered with yes;
    // the two others go, which brings the count from 36 back to 34.
    QVERIFY(t.item("SEM_C"));
    QVERIFY(!t.item("AAT_C") && !t.item("BBT_C"));
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Ordre > 100").toInt(), 0);
    // SE has two rows, one for M and one for F, and both must remain.
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'SE'").toInt(), 2);
    QCOMPARE(t.count(), QString("34 catégories"));
}

void TestCategoryWindow::deleteAnsweredNoKeepsEverything()
{
    Window t;
    reftest::addCategory(t.f.db, "AA", 1, 2, 101, false, false, false, {"T"});
    t.open();
    t.click(t.item("AAT_C"));
    t.f.ui.answer(Answer::No);
    t.trigger("mnuLvwSaisieCateg_sm1_1");
    // After a no, both the list and the table still have the category.
    QVERIFY(t.item("AAT_C"));
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'AA'").toInt(), 1);
}

// "Supprimer" on categories another workstation changed or deleted since
// they were shown: each selected one is deleted but the one shown that was
// changed there, which stays shown as it now stands; one deleted or
// re-keyed there is told once; the list and its count as they now stand.
void TestCategoryWindow::deletionMeetingAnotherWorkstation_data()
{
    QTest::addColumn<QStringList>("selected"); // the first is the one shown
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QStringList>("left"); // the non-official codes left, in the base and the list
    QTest::addColumn<QString>("shown");    // the code of the category shown after
    QTest::addColumn<QString>("told");     // the beginning of what is told, empty: nothing
    // TC is the code shown once the current category is gone and the window falls back to the
    // first row of the list. AA and BB are deleted here, so CC is left and TC is shown.
    QTest::newRow("nothing there") << QStringList{"AA", "BB"} << QString() << QStringList{"CC"} << "TC" << QString();
    // AA is changed elsewhere while it is shown, so it is kept and stays current, while BB and CC
    // are still deleted. The message speaks of this one line; in the next case, where nothing else
    // was selected, it says that nothing was deleted.
    QTest::newRow("the one shown changed there, others selected")
        << QStringList{"AA", "BB", "CC"} << "UPDATE tCategorie SET NomCategorie = 'Autre' WHERE Categorie = 'AA'"
        << QStringList{"AA"} << "AA"
        << "Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : elle n'a pas été "
           "supprimée.\r\nCatégorie « AA »";
    QTest::newRow("the one shown changed there, alone")
        << QStringList{"AA"} << "UPDATE tCategorie SET Ordre = 150 WHERE Categorie = 'AA'"
        << QStringList{"AA", "BB", "CC"} << "AA"
        << "Cette ligne a été modifiée sur un autre poste depuis que vous l'avez lue : rien n'a été "
           "supprimé.\r\nCatégorie « AA »";
    QTest::newRow("the one shown deleted there")
        << QStringList{"AA"} << "DELETE FROM tCategorie WHERE Categorie = 'AA'" << QStringList{"BB", "CC"} << "TC"
        << "Cette ligne avait déjà été supprimée sur un autre poste : "
           "Catégorie « AA »";
    QTest::newRow("another selected deleted there")
        << QStringList{"AA", "BB"} << "DELETE FROM tCategorie WHERE Categorie = 'BB'" << QStringList{"CC"} << "TC"
        << "Cette ligne avait déjà été supprimée sur un autre poste : Catégorie « BB »";
    // AA no longer exists under its old code, so it counts as already deleted. The same category
    // under YA is left alone and has to appear in the list, which shows that the list was read
    // again.
    QTest::newRow("the one shown re-keyed there")
        << QStringList{"AA"} << "UPDATE tCategorie SET Categorie = 'YA' WHERE Categorie = 'AA'"
        << QStringList{"BB", "CC", "YA"} << "TC"
        << "Cette ligne avait déjà été supprimée sur un autre poste : Catégorie « AA »";
}

void TestCategoryWindow::deletionMeetingAnotherWorkstation()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, left);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    Window t;
    reftest::addCategory(t.f.db, "AA", 1, 2, 101, false, false, false, {"T"});
    reftest::addCategory(t.f.db, "BB", 1, 2, 102, false, false, false, {"T"});
    reftest::addCategory(t.f.db, "CC", 1, 2, 103, false, false, false, {"T"});
    // Counts the official categories from the table, so that the expected total below does not
    // depend on a fixed number.
    const int officielles = t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Ordre <= 100").toInt();
    t.open();
    // The click makes the first category the current one and loads it into the frame. The loop
    // after it extends the selection with setSelected, which leaves the current item as it is.
    t.click(t.item(selected.first() + "T_C"));
    for (const QString &code : selected)
        t.item(code + "T_C")->setSelected(true);
    // A second connection to the same database file plays the other workstation. It acts after the
    // list was loaded, so the window still holds the old values when the delete starts, and it is
    // destroyed at the end of its block, before that delete.
    if (!elsewhere.isEmpty()) {
        Database autre;
        autre.open(t.f.ctx.session.databasePath);
        autre.exec(elsewhere);
    }
    t.f.ui.answer(Answer::Yes);
    t.trigger("mnuLvwSaisieCateg_sm1_1");
    const QStringList dit = t.f.ui.messageTexts();
    // The confirmation question is the first message in each case. A second one is expected only
    // when something changed elsewhere, and that is the one compared with "told".
    QCOMPARE(dit.size(), told.isEmpty() ? 1 : 2);
    if (!told.isEmpty())
        QVERIFY2(dit[1].startsWith(told), qPrintable(dit[1]));
    QCOMPARE(qp::test::firstColumn(t.f.db, "SELECT Categorie FROM tCategorie WHERE Ordre > 100 ORDER BY Categorie"),
             left);
    QStringList listed;
    for (int i = 0; i < t.list()->topLevelItemCount(); ++i)
        if (t.list()->topLevelItem(i)->data(0, Qt::UserRole + 3).toString() == "NoSecure")
            listed << t.list()->topLevelItem(i)->text(0);
    // Both the query above and this sort order by code, so the codes in "left" have to be written
    // in ascending order in the data table.
    listed.sort();
    QCOMPARE(listed, left);
    // The expected label is built from the number of rows that should remain, official ones
    // included, so a count not refreshed after the delete would show up here.
    QCOMPARE(t.count(), CategoryEditor::libelleNombre(officielles + left.size()));
    QCOMPARE(t.list()->currentItem()->text(0), shown);
    QVERIFY(t.list()->currentItem()->isSelected());
    // The frame shows that category as it now stands.
    QCOMPARE(t.edit("txtCategorie")->text(), shown);
    // In the cases where AA survives, its label is compared with the table and not with a
    // constant: one case renamed it to "Autre", the other changed only its order.
    if (shown == "AA")
        QCOMPARE(t.edit("txtNomCategorie")->text(),
                 t.f.db.scalar("SELECT NomCategorie FROM tCategorie WHERE Categorie = 'AA'").toString());
}

// "Ajouter" while another workstation left a pending category: the list read
// again shows it, selected, and the user is told to finish it.
void TestCategoryWindow::addingWhileAnotherWorkstationHasAPendingCategory()
{
    Window t;
    t.open();
    // Kept from before the other workstation's insert, as the base for the count expected at the
    // end.
    const QString avant = t.count();
    {
        // Writes what this window's own add would leave: the same placeholder code, sex T and
        // order 99999. The list was loaded before, so the window does not know this row yet.
        Database autre;
        autre.open(t.f.ctx.session.databasePath);
        autre.exec("INSERT INTO tCategorie (Categorie, Sexe, CategOfficiel, Vx, Mx, Ordre) "
                   "VALUES ('XXXXX', 'T', 0, 0, 0, 99999)");
    }
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    QCOMPARE(t.f.ui.messageTexts(),
             QStringList{"Modifier la dernière catégorie créée avant d'en créer une nouvelle.\r\n"});
    QVERIFY(t.item("XXXXXT_C"));
    QCOMPARE(t.list()->currentItem(), t.item("XXXXXT_C"));
    QVERIFY(t.item("XXXXXT_C")->isSelected());
    QCOMPARE(t.edit("txtOrdre")->text(), QString("99999"));
    // Takes the number in front of the first blank and adds one for the row found: "34 catégories"
    // gives 34, and the label expected is the one for 35.
    QCOMPARE(t.count(), CategoryEditor::libelleNombre(avant.section(' ', 0, 0).toInt() + 1));
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'XXXXX'").toInt(), 1);
}

void TestCategoryWindow::popupOffersDeleteForEditableOnly()
{
    Window t;
    reftest::addCategory(t.f.db, "AA", 1, 2, 101, false, false, false, {"T"});
    t.open();
    QMenu *menu = t.w.menuContextuel();
    auto *remove = t.get<QAction>("mnuLvwSaisieCateg_sm1_1");
    auto *add = t.get<QAction>("mnuLvwSaisieCateg_sm1_0");
    // Two official categories are selected, and nothing that may be deleted.
    t.click(t.item("SEM_C"));
    t.item("SEF_C")->setSelected(true);
    const QPoint p = t.list()->visualItemRect(t.item("SEM_C")).center();
    // The signal is emitted by hand to stand for the right click that asks for the menu. The menu
    // is waited for rather than checked at once.
    emit t.list()->customContextMenuRequested(p);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(add->isVisible());
    QVERIFY(!remove->isVisible());
    menu->close();
    // The two official categories stay selected: one editable category among them is enough for
    // the delete action to be offered.
    t.item("AAT_C")->setSelected(true);
    emit t.list()->customContextMenuRequested(p);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(remove->isVisible());
    menu->close();
}

void TestCategoryWindow::sortsNumbersByValueAndShiftDescends()
{
    // The three orders 100, 25 and 1000 are chosen because sorting them as text gives 100, 1000,
    // 25, which differs from their order by value.
    Window t(false);
    reftest::addCategory(t.f.db, "CENT", 1, 2, 100, true, false, false, {"T"});
    reftest::addCategory(t.f.db, "VINGT", 1, 2, 25, true, false, false, {"T"});
    reftest::addCategory(t.f.db, "MILLE", 1, 2, 1000, true, false, false, {"T"});
    t.open();
    QHeaderView *header = t.list()->header();
    // Section 3 is the order column. Five pixels past its left edge is inside the section, clear
    // of the border where a drag would resize it.
    const QPoint ordre(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, ordre);
    QCOMPARE(t.codesInOrder(), (QStringList{"MILLE", "CENT", "VINGT"}));
    // A plain click on the column just sorted downwards gives the ascending order, so the
    // direction follows from Shift.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, ordre);
    QCOMPARE(t.codesInOrder(), (QStringList{"VINGT", "CENT", "MILLE"}));
    const QPoint code(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, code);
    QCOMPARE(t.codesInOrder(), (QStringList{"CENT", "MILLE", "VINGT"}));
}

void TestCategoryWindow::sexBoxCompletesOrEmpties()
{
    Window t;
    t.open();
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    auto *sex = t.get<QComboBox>("cboSexe");
    // Case is put right from the list: "m" becomes "M". The "x" below matches no entry, so leaving
    // the box empties it.
    t.typeSex("m");
    QCOMPARE(sex->currentText(), QString("M"));
    t.typeSex("x");
    QCOMPARE(sex->currentText(), QString());
}

// Whatever key ends the sex box, the save stores one of the list's sexes:
// Enter once put the typed text into the list, where the completion found
// it and stored it as a sex of its own.
void TestCategoryWindow::sexBoxLeftEveryWay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QList<std::pair<const char *, const char *>> cas = {{"x", "T"}, {"m", "M"}};
    // Crosses two texts with four ways of leaving, eight rows in all. The tag is more than a label
    // here: its last word, as in "x then Tab", tells the test what to do.
    for (const auto &[typed, stored] : cas)
        for (const char *leave : {"Enter", "Tab", "Escape", "click"})
            QTest::newRow(qPrintable(QStringLiteral("%1 then %2").arg(typed, leave))) << typed << stored;
}

void TestCategoryWindow::sexBoxLeftEveryWay()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // Takes the way of leaving from the last word of the tag, so renaming a row in the data
    // function changes what is tested.
    const QString leave = QString::fromLatin1(QTest::currentDataTag()).section(' ', -1);
    Window t;
    t.open();
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    t.type("txtCategorie", "ZZ");
    t.type("txtOrdre", "150");
    auto *sex = t.get<QComboBox>("cboSexe");
    // typeSex() is not used here because it sends the loss of focus itself, which would hide the
    // difference between the ways of leaving.
    sex->setFocus();
    sex->lineEdit()->selectAll();
    QTest::keyClick(sex->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(sex->lineEdit(), typed);
    // "click" has no branch: in that case the click on the save button further down is what ends
    // the typing.
    if (leave == "Enter")
        QTest::keyClick(sex->lineEdit(), Qt::Key_Return);
    else if (leave == "Tab")
        QTest::keyClick(sex->lineEdit(), Qt::Key_Tab);
    else if (leave == "Escape")
        QTest::keyClick(sex->lineEdit(), Qt::Key_Escape);
    QCOMPARE(sex->count(), 3); // nothing typed joins the list
    QTest::mouseClick(t.save(), Qt::LeftButton);
    QVERIFY2(t.f.ui.messages.isEmpty(), qPrintable(t.f.ui.lastMessage()));
    // group_concat puts the sexes of all ZZ rows into one text, so a second row would show as
    // well, for instance as "M,T". An unknown "x" is emptied and therefore stored as T.
    QCOMPARE(t.f.db.scalar("SELECT group_concat(Sexe) FROM tCategorie WHERE Categorie = 'ZZ'").toString(), stored);
    QCOMPARE(sex->currentText(), stored == "T" ? QString() : stored);
}

// A click on a column of texts sorts its names in French order, accents and
// case aside ("élite" between "Ecole" and "Elodie", "abc" before "Zèbre").
void TestCategoryWindow::textColumnsSortInFrenchOrder()
{
    Window t(false);
    int ordre = 101;
    // The elements of a braced list are evaluated from left to right, so the code uses the order
    // before it is increased: "Zèbre" gets C101 with 101, and "Elodie" gets C105 with 105.
    for (const QString &libelle :
         {QString("Zèbre"), QString("abc"), QString("élite"), QString("Ecole"), QString("Elodie")})
        t.f.db.exec("INSERT INTO tCategorie VALUES (?,?,?,?,?,?,?,?,?)",
                    {QString("C%1").arg(ordre), "T", libelle, 0, 0, 0, ordre++, 1, 2});
    // These rows test the code column, with orders going on from 106. They share the label "x" so
    // that they form one block in the label column, where ties cannot disturb the expected result.
    for (const QString &code : {QString("zz"), QString("AB"), QString("éa"), QString("Eb")})
        t.f.db.exec("INSERT INTO tCategorie VALUES (?,?,?,?,?,?,?,?,?)", {code, "T", "x", 0, 0, 0, ordre++, 1, 2});
    t.open();
    QHeaderView *header = t.list()->header();
    // Clicks the header of column c and returns its texts in the order then displayed. Each column
    // is clicked once, without Shift, so ascending order is expected.
    const auto column = [&](int c) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
        QStringList out;
        for (int i = 0; i < t.list()->topLevelItemCount(); ++i)
            out << t.list()->topLevelItem(i)->text(c);
        return out;
    };
    QCOMPARE(column(2), (QStringList{"abc", "Ecole", "élite", "Elodie", "x", "x", "x", "x", "Zèbre"}));
    // By character value "éa" would come after "zz". With accents and case put aside it is
    // compared as "ea", and falls between the C codes and "Eb".
    QCOMPARE(column(0), (QStringList{"AB", "C101", "C102", "C103", "C104", "C105", "éa", "Eb", "zz"}));
}

void TestCategoryWindow::formFollowsTheCurrentRow_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("arrow key") << "down";
    QTest::newRow("right click") << "right click";
}

void TestCategoryWindow::formFollowsTheCurrentRow()
{
    QFETCH(QString, move);
    Window t;
    reftest::addCategory(t.f.db, "AA", 1, 2, 101, false, false, false, {"T"});
    reftest::addCategory(t.f.db, "BB", 1, 2, 102, false, false, false, {"T"});
    t.open();
    // Starts from AA loaded in the frame, so that a frame not following the move would still show
    // AA's values and could write them to the wrong row.
    t.click(t.item("AAT_C"));
    QCOMPARE(t.edit("txtCategorie")->text(), QString("AA"));
    if (move == "down") {
        QTest::keyClick(t.list(), Qt::Key_Down);
    } else {
        // Sends the right click itself and then the menu request, since only the signal opens the
        // menu here; the menu is closed at once so that it does not stay in the way of the typing
        // that follows.
        const QPoint p = t.list()->visualItemRect(t.item("BBT_C")).center();
        QTest::mouseClick(t.list()->viewport(), Qt::RightButton, {}, p);
        emit t.list()->customContextMenuRequested(p);
        t.w.menuContextuel()->close();
    }
    QCOMPARE(t.list()->currentItem(), t.item("BBT_C"));
    QCOMPARE(t.edit("txtCategorie")->text(), QString("BB"));
    QCOMPARE(t.edit("txtOrdre")->text(), QString("102"));

    // The save must reach the row moved to, not the one clicked at first. That is why the label of
    // BB is checked to have changed and the label of AA to have not.
    t.type("txtNomCategorie", "Benjamins bis");
    QTest::mouseClick(t.save(), Qt::LeftButton);
    QVERIFY(t.f.ui.messages.isEmpty());
    QVERIFY(!t.save()->isVisible());
    QCOMPARE(t.f.db.scalar("SELECT NomCategorie FROM tCategorie WHERE Categorie = 'BB'").toString(),
             QString("Benjamins bis"));
    QVERIFY(t.f.db.scalar("SELECT NomCategorie FROM tCategorie WHERE Categorie = 'AA'").toString() !=
            QString("Benjamins bis"));
    // Each row of the list is still there once, with its own values.
    QVERIFY(t.item("AAT_C"));
    QVERIFY(t.item("BBT_C"));
    QCOMPARE(t.item("AAT_C")->text(0), QString("AA"));
    QCOMPARE(t.item("BBT_C")->text(2), QString("Benjamins bis"));
    // A save that wrote the frame into the wrong row of the list would show one code twice and the
    // other not at all. The total stays 36, the 34 of the fixture plus AA and BB.
    QCOMPARE(t.codesInOrder().count("AA"), 1);
    QCOMPARE(t.codesInOrder().count("BB"), 1);
    QCOMPARE(t.count(), QString("36 catégories"));

    // A pending row left by the arrow keys is saved where it is.
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    // Leaves the pending row and comes back without the mouse. The save that follows must still
    // treat it as the pending row and turn it into CC, leaving no XXXXX in the table.
    QTest::keyClick(t.list(), Qt::Key_Up);
    QTest::keyClick(t.list(), Qt::Key_Down);
    QCOMPARE(t.list()->currentItem(), t.item("XXXXXT_C"));
    t.type("txtCategorie", "CC");
    t.type("txtOrdre", "103");
    QTest::mouseClick(t.save(), Qt::LeftButton);
    QVERIFY(t.f.ui.messages.isEmpty());
    QVERIFY(!t.item("XXXXXT_C"));
    QVERIFY(t.item("CCT_C"));
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'XXXXX'").toInt(), 0);
}

// The number boxes take every key: the order that is not its digits
// alone is refused when saved, an age that is not its digits alone is refused as the
// row is written, the typed texts staying in the frame.
void TestCategoryWindow::numberBoxesTakeEveryKey_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("stored"); // Ordre:AgeDebut:AgeFin
    QTest::newRow("order with a letter after its number") << "150a"
                                                          << "30"
                                                          << "34" << false << "";
    QTest::newRow("order with a blank inside") << "1 20"
                                               << "30"
                                               << "34" << false << "";
    QTest::newRow("order with blanks around") << " 150 "
                                              << "30"
                                              << "34" << true << "150:30:34";
    // Ages may be left out: they are stored as NULL, which gives "150::" in the form used by
    // "stored".
    QTest::newRow("ages left empty") << "150"
                                     << ""
                                     << "" << true << "150::";
    // The second character is the letter O, not a zero.
    QTest::newRow("first age not a number") << "150"
                                            << "3O"
                                            << "34" << false << "";
    QTest::newRow("last age not a number") << "150"
                                           << "30"
                                           << "abc" << false << "";
    // An age is its digits alone ("1e3" was an age of 1000); blanks around
    // it are none of it.
    for (const char *age : {"1e3", "+30", "-5", "12,5"})
        QTest::newRow(qPrintable(QStringLiteral("age %1").arg(age))) << "150"
                                                                     << "30" << age << false << "";
    // Blanks around an age are dropped as they are for the order, so " 30 " and "34 " are stored
    // as 30 and 34.
    QTest::newRow("ages with blanks around") << "150"
                                             << " 30 "
                                             << "34 " << true << "150:30:34";
}

void TestCategoryWindow::numberBoxesTakeEveryKey()
{
    QFETCH(QString, order);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, saved);
    QFETCH(QString, stored);
    Window t;
    t.open();
    t.trigger("mnuLvwSaisieCateg_sm1_0");
    t.type("txtCategorie", "ZZ");
    t.typeSex("M");
    t.type("txtOrdre", order);
    t.type("txtAgeDebut", from);
    t.type("txtAgeFin", to);
    // Every key typed reaches the box.
    QCOMPARE(t.edit("txtOrdre")->text(), order);
    QCOMPARE(t.edit("txtAgeDebut")->text(), from);
    QCOMPARE(t.edit("txtAgeFin")->text(), to);
    QTest::mouseClick(t.save(), Qt::LeftButton);
    if (saved) {
        QVERIFY2(t.f.ui.messages.isEmpty(), qPrintable(t.f.ui.lastMessage()));
        // Joining with NULL gives NULL in SQL, so COALESCE turns a missing age into an empty text;
        // without it one empty age would wipe out the whole result.
        QCOMPARE(t.f.db
                     .scalar("SELECT Ordre || ':' || COALESCE(AgeDebut, '') || ':' || COALESCE(AgeFin, '') "
                             "FROM tCategorie WHERE Categorie = 'ZZ'")
                     .toString(),
                 stored);
        QVERIFY(!t.save()->isVisible());
        return;
    }
    QCOMPARE(t.f.ui.messages.size(), 1);
    // An age is refused as the row is written, an order with the order's
    // own message.
    const QString refus = lireEntierCellule(order).lue() ? QStringLiteral("Incompatibilité de type")
                                                         : QStringLiteral("Le numéro d'ordre des catégories");
    // The expected message depends on which value is at fault. When the order can be read as a
    // whole number, as "150" can, the refusal must come from an age such as "3O"; otherwise, as
    // with "150a", it must be the order's own message.
    QVERIFY2(t.f.ui.lastMessage().contains(refus), qPrintable(t.f.ui.lastMessage()));
    // The pending row still exists under its placeholder code, so finding no ZZ shows that nothing
    // of the refused save reached the table, the valid code included.
    QCOMPARE(t.f.db.scalar("SELECT count(*) FROM tCategorie WHERE Categorie = 'ZZ'").toInt(), 0);
    // The typed values stay in the frame.
    QCOMPARE(t.edit("txtAgeDebut")->text(), from);
    QCOMPARE(t.edit("txtAgeFin")->text(), to);
    QVERIFY(t.save()->isVisible());
}

// Provides main() with a QApplication, which the widgets need, and runs the slots. The moc output
// is included below because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestCategoryWindow)
#include "tst_categorywindow.moc"
