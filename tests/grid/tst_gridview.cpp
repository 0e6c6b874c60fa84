#include "GridFixture.h"

#include "grid/GridModel.h"
#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "grid/ui/KeyHold.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

using namespace qp;
using namespace qp::grid;
using gridtest::EntryCol;

// A grid driven as a user drives it, headless: typing into cells, leaving
// rows, refusals, header clicks, keys, the context menu and the typing-help
// list; the database is read back after each step.
class TestGridView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void typedValueIsWrittenWhenTheRowIsLeft();
    void wholeNumberCellTakesDigitsAlone_data();
    void wholeNumberCellTakesDigitsAlone();
    void refusedCellGetsItsOldValueBack();
    void refusedCellKeepsTheRowsOtherCells();
    void refusedCellKeepsWhatWasTyped();
    void cellKeptWhileAnotherWindowHasTheFocus();
    void refusedRowKeepsTheFocus();
    void clickAwayFromARefusedCell_data();
    void clickAwayFromARefusedCell();
    void escapeDropsThePendingRow();
    void warningShownAfterTheWrite();
    void headerClickSorts();
    void deleteAndYesNoKeys();
    void performanceEditedAsItsDigits();
    void digitsBeyondANumberEditedAsTheyStand();
    void rightClickKeepsTheRowsAsTheyAre_data();
    void rightClickKeepsTheRowsAsTheyAre();
    void rightClickLeavesTheRowBeingTyped();
    void typingHelpOpensAfterThePause();
    void leavingTheTypingHelpDropsTheRowsChanges_data();
    void leavingTheTypingHelpDropsTheRowsChanges();
    void upOnTheFirstLineGoesBackIntoTheCell_data();
    void upOnTheFirstLineGoesBackIntoTheCell();
    void cellButtonOpensTheListAtOnce();
    void listIsReadUnderTheHourglass();
    void pickedItemGoesIntoTheCell();
    void longListIsReadWhole();
    void modelWorksInAPlainTableView();
    void heldKeysGoOnInTheirOrder_data();
    void heldKeysGoOnInTheirOrder();
    void keysABoxGivesBackWaitWithTheHeldOnes();

private:
    void build(Declaration d = gridtest::entryGrid());
    // Types into the current cell as a user does: the first key opens the
    // editor (replacing the cell's text), the others go to the editor.
    void type(const QString &text);
    QModelIndex cell(int row, EntryCol c) { return m_model->index(row, static_cast<int>(c)); }
    void go(int row, EntryCol c) { m_view->setCurrentCell(row, static_cast<int>(c)); }
    QVariant dbValue(const QString &sql, const QVariantList &params = {}) { return m_db.scalar(sql, params); }

    test::DatabaseCopies m_copies;
    Database m_db;
    gridtest::Data m_data;
    test::ScriptedInteraction m_ui;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<GridModel> m_model;
    ui::GridView *m_view = nullptr;
    std::unique_ptr<TypingHelp> m_help;
    ui::TypingHelpList *m_list = nullptr;
    QList<QPair<HelpKind, QString>> m_asked; // what the typing help asked its source for
    std::function<void()> m_duringRead;      // what happens while the source reads
};

void TestGridView::initTestCase()
{
    m_copies.create();
}

void TestGridView::init()
{
    m_db.open(m_copies.copy());
    m_data = gridtest::fill(m_db, 5);
    m_ui.messages.clear();
    m_asked.clear();
    m_duringRead = {};
}

void TestGridView::cleanup()
{
    m_window.reset();
    m_model.reset();
    m_help.reset();
    m_db.close();
}

void TestGridView::build(Declaration d)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 500);
    m_model = std::make_unique<GridModel>(m_db, std::move(d));
    m_model->setQuery(gridtest::entryQuery(m_data.event));
    m_model->reload();
    m_view = new ui::GridView(m_ui, m_window.get());
    m_view->setGridModel(m_model.get());
    m_view->setGeometry(0, 0, 900, 400);
    m_help = std::make_unique<TypingHelp>();
    m_help->setAutoSearch(true);
    m_list = new ui::TypingHelpList(
        *m_help,
        [this](HelpKind kind, const QString &typed) {
            m_asked.append({kind, typed});
            if (m_duringRead)
                m_duringRead();
            reference::PickList items;
            if (kind == HelpKind::Athletes && typed == QLatin1String("LONG")) {
                for (qsizetype i = 0; i < 250; ++i)
                    items.addText(QStringLiteral("LONG %1").arg(i + 1, 3, 10, QLatin1Char('0')));
            } else if (kind == HelpKind::Athletes) {
                for (const char *n : {"DUPONT Jean", "DUPUIS Anne"})
                    items.addText(n);
            } else if (kind == HelpKind::Categories) {
                for (const char *c : {"SE", "VE", "JU"})
                    items.addText(c);
            }
            return items;
        },
        m_window.get());
    m_list->addGrid(m_view);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_view->setFocus();
    go(0, EntryCol::dossard);
}

void TestGridView::type(const QString &text)
{
    QTest::keyClick(m_view, text.at(0).toLatin1());
    QLineEdit *editor = m_view->cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
}

void TestGridView::typedValueIsWrittenWhenTheRowIsLeft()
{
    build();
    QList<int> steps; // 1 about to start, 2 started, 3 ended
    connect(m_view, &ui::GridView::editAboutToStart, this, [&] { steps << 1; });
    connect(m_view, &ui::GridView::editStarted, this, [&] { steps << 2; });
    connect(m_view, &ui::GridView::editEnded, this, [&] { steps << 3; });
    go(1, EntryCol::dossard);
    type("42");
    QCOMPARE(m_view->cellEditor()->text(), QString("42"));
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    // Enter ends the edit and moves one cell to the right; the row waits.
    QVERIFY(!m_view->isEditing());
    QCOMPARE(m_view->currentColumn(), static_cast<int>(EntryCol::nolicence));
    QCOMPARE(steps, (QList<int>{1, 2, 3}));
    QCOMPARE(m_model->pendingRow(), 1);
    QCOMPARE(cell(1, EntryCol::dossard).data().toString(), QString("42"));
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(1)}).toInt(),
             2);

    QTest::keyClick(m_view, Qt::Key_Down);
    QCOMPARE(m_view->currentRow(), 2);
    QVERIFY(!m_model->hasPending());
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(1)}).toInt(),
             42);
    QVERIFY(m_ui.messages.isEmpty());
}

namespace
{
Declaration checkedGrid()
{
    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &, CellEdit &cell) {
        if (cell.field == "dossard" && !cell.typed.isNull() && !cell.typed.toString().toInt())
            return CellVerdict::restore(Finding{.message = 629, .field = cell.field});
        if (cell.field == "prenom" && cell.typed.toString().size() < 2)
            return CellVerdict::refuse();
        return CellVerdict::accept();
    };
    d.rowCheck = [](RowEdit &row) {
        if (row.value(EntryCol::dossard).toInt() > 100)
            return RowVerdict::refuse(Finding{.message = 656, .field = "dossard"}, "dossard");
        return RowVerdict::accept();
    };
    return d;
}
} // namespace

void TestGridView::wholeNumberCellTakesDigitsAlone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // the row's bib afterwards
    QTest::addColumn<QString>("message"); // the box shown, empty for none
    const QString refus("Valeur incorrecte.");
    QTest::newRow("exponent") << "1e3"
                              << "2" << refus;
    QTest::newRow("decimal point") << "12.0"
                                   << "2" << refus;
    QTest::newRow("decimal comma") << "12,5"
                                   << "2" << refus;
    QTest::newRow("hexadecimal") << "0x1A"
                                 << "2" << refus;
    QTest::newRow("inner blank") << "1 2"
                                 << "2" << refus;
    QTest::newRow("infinity") << "inf"
                              << "2" << refus;
    QTest::newRow("trailing minus") << "5-"
                                    << "2" << refus;
    QTest::newRow("plus sign") << "+5"
                               << "2" << refus;
    QTest::newRow("beyond a Long") << "99999999999"
                                   << "2" << refus;
    QTest::newRow("blanks around") << " 12 "
                                   << "12" << QString();
    // A sign is no digit: "-5" was a place ahead of the winner's, a team
    // index or a bib nobody can wear.
    QTest::newRow("minus") << "-5"
                           << "2" << refus;
}

// A whole-number cell with no check of its own takes digits alone: the
// numeric test stored "1e3" as 1000 and "12.5" as 12.
void TestGridView::wholeNumberCellTakesDigitsAlone()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    build();
    go(1, EntryCol::dossard);
    type(typed);
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QTest::keyClick(m_view, Qt::Key_Down);
    if (message.isEmpty()) {
        QVERIFY2(m_ui.messages.isEmpty(), qPrintable(m_ui.lastMessage()));
    } else {
        QCOMPARE(m_ui.messages.size(), 1);
        QVERIFY2(m_ui.lastMessage().startsWith(message), qPrintable(m_ui.lastMessage()));
        QTest::keyClick(m_view->cellEditor() ? static_cast<QWidget *>(m_view->cellEditor()) : m_view, Qt::Key_Escape);
    }
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(1)}).toString(),
             stored);
}

void TestGridView::refusedCellGetsItsOldValueBack()
{
    build(checkedGrid());
    type("1a");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(m_ui.lastMessage().startsWith("Format de dossard non valide (format numérique)"));
    // The cell stays in edit with its value before the edit, selected.
    QVERIFY(m_view->isEditing());
    QCOMPARE(m_view->cellEditor()->text(), QString("1"));
    QCOMPARE(m_view->cellEditor()->selectedText(), QString("1"));
    QCOMPARE(QApplication::focusWidget(), m_view->cellEditor());
    QCOMPARE(m_view->currentIndex(), cell(0, EntryCol::dossard));
    QCOMPARE(cell(0, EntryCol::dossard).data().toString(), QString("1"));
    QVERIFY(!m_model->hasPending());
    // Left as restored, the cell is no edit: nothing told again.
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(!m_view->isEditing());
    QCOMPARE(m_view->currentColumn(), static_cast<int>(EntryCol::nolicence));
    QVERIFY(!m_model->hasPending());

    // A key typed after the refusal replaces the restored value.
    go(0, EntryCol::dossard);
    type("2b");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_ui.messages.size(), 2);
    QTest::keyClicks(m_view->cellEditor(), "7");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Down);
    QCOMPARE(m_ui.messages.size(), 2);
    QCOMPARE(m_view->currentRow(), 1);
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(0)}).toInt(),
             7);
}

// A value refused and restored leaves the row's other typed cells pending:
// Escape leaves the cell, a second Escape the row. The cell closed on its
// refusal, and one Escape then dropped every cell typed before it.
void TestGridView::refusedCellKeepsTheRowsOtherCells()
{
    build(checkedGrid());
    // A comment typed on row 1, then a bib its check refuses.
    const auto commentaireEtDossard = [this](const QString &dossard) {
        go(1, EntryCol::commentaire);
        type("PO");
        QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
        go(1, EntryCol::dossard);
        type(dossard);
        QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    };
    commentaireEtDossard("1e3");
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(m_view->isEditing());
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Escape);
    QVERIFY(!m_view->isEditing());
    QCOMPARE(m_model->pendingRow(), 1);
    QCOMPARE(cell(1, EntryCol::commentaire).data().toString(), QString("PO"));
    QCOMPARE(cell(1, EntryCol::dossard).data().toString(), QString("2"));
    QTest::keyClick(m_view, Qt::Key_Escape);
    QVERIFY(!m_model->hasPending());
    QVERIFY(cell(1, EntryCol::commentaire).data().toString().isEmpty());

    // The same with Down after the refusal: the row is written with what was typed before.
    commentaireEtDossard("x");
    QCOMPARE(m_ui.messages.size(), 2);
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Down);
    QCOMPARE(m_ui.messages.size(), 2);
    QCOMPARE(m_view->currentRow(), 2);
    QCOMPARE(
        dbValue("SELECT commentaire FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(1)}).toString(),
        QString("PO"));
}

void TestGridView::refusedCellKeepsWhatWasTyped()
{
    build(checkedGrid());
    go(0, EntryCol::prenom);
    type("X");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Tab);
    // Silent refusal: the cell stays in edit with the typed text.
    QVERIFY(m_ui.messages.isEmpty());
    QVERIFY(m_view->isEditing());
    QCOMPARE(m_view->cellEditor()->text(), QString("X"));
    QCOMPARE(m_view->currentIndex(), cell(0, EntryCol::prenom));
    // Leaving the row by the mouse is refused too.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(cell(3, EntryCol::nom)).center());
    QCOMPARE(m_view->currentRow(), 0);
    QTest::keyClicks(m_view->cellEditor(), "avier");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(cell(0, EntryCol::prenom).data().toString(), QString("Xavier"));
}

// Another window taking the focus (another program, or a window of this
// one) and giving it back leaves the cell being typed as it is: it is
// checked when the user leaves it. (It was checked as the user went away: a
// refused bib told then and the cell given its old value back, the text
// typed lost.)
void TestGridView::cellKeptWhileAnotherWindowHasTheFocus()
{
    build(checkedGrid());
    go(1, EntryCol::dossard);
    type("1e3");
    {
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
        QVERIFY(m_ui.messages.isEmpty());
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_ui.messages.isEmpty());
    QVERIFY(m_view->isEditing());
    QTRY_VERIFY(m_view->cellEditor()->hasFocus());
    QCOMPARE(m_view->cellEditor()->text(), QString("1e3"));
    QVERIFY(!m_model->hasPending());
    // Left, it is checked once, as ever.
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(cell(1, EntryCol::dossard).data().toString(), QString("2"));
    // A value it takes goes into the row once the cell is left.
    m_ui.messages.clear();
    QTest::keyClick(m_view->cellEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(m_view->cellEditor(), "42");
    {
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre));
    }
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTRY_VERIFY(m_view->cellEditor() && m_view->cellEditor()->hasFocus());
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Tab);
    QVERIFY(m_ui.messages.isEmpty());
    QCOMPARE(cell(1, EntryCol::dossard).data().toString(), QString("42"));
}

void TestGridView::refusedRowKeepsTheFocus()
{
    build(checkedGrid());
    type("400");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    go(0, EntryCol::commentaire);
    type("refus");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QTest::keyClick(m_view, Qt::Key_Down);
    // The row check refused: its message, the focus on the bib, nothing written.
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(m_ui.lastMessage().startsWith("Le dossard est en dehors de la plage de saisie définie"));
    QCOMPARE(m_view->currentIndex(), cell(0, EntryCol::dossard));
    QCOMPARE(QApplication::focusWidget(), m_view);
    QCOMPARE(m_model->pendingRow(), 0);
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel WHERE commentaire IS NOT NULL").toInt(), 0);
    // A click on another row is refused the same way.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(cell(3, EntryCol::nom)).center());
    QCOMPARE(m_view->currentRow(), 0);
    QCOMPARE(m_ui.messages.size(), 2);
    // Mended, the row is left and written.
    type("40");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QTest::keyClick(m_view, Qt::Key_Down);
    QCOMPARE(m_view->currentRow(), 1);
    QCOMPARE(dbValue("SELECT dossard FROM tEngagement_Individuel WHERE commentaire = 'refus'").toInt(), 40);
}

void TestGridView::clickAwayFromARefusedCell_data()
{
    QTest::addColumn<int>("row"); // -1: the header of the column
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("right"); // a right click
    QTest::newRow("another row") << 3 << int(EntryCol::nom) << false;
    QTest::newRow("the same row") << 0 << int(EntryCol::commentaire) << false;
    QTest::newRow("another row, right click") << 3 << int(EntryCol::nom) << true;
    QTest::newRow("a header") << -1 << int(EntryCol::nom) << false;
}

// A click away from a cell whose text was refused (its text kept) tells the
// refusal once and goes nowhere: the cell keeps its editor, its text and
// the focus, no other cell is current or selected, a header click sorts
// nothing. Each click tells it again; Escape gives the cell its stored
// value back, and the click moves.
void TestGridView::clickAwayFromARefusedCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, right);
    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &, CellEdit &cell) {
        if (cell.field == "perfengagement" && cell.typed.toString().contains('h'))
            return CellVerdict::refuse(Finding{.message = 1013, .field = cell.field});
        return CellVerdict::accept();
    };
    build(d);
    go(0, EntryCol::perfengagement);
    const QString stored = cell(0, EntryCol::perfengagement).data().toString();
    QVERIFY(!stored.isEmpty());
    const QVariant key = m_model->key(0);
    type("9h");
    QHeaderView *header = m_view->horizontalHeader();
    const auto click = [&] {
        if (row < 0)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        else
            QTest::mouseClick(m_view->viewport(), right ? Qt::RightButton : Qt::LeftButton, {},
                              m_view->visualRect(m_model->index(row, column)).center());
    };
    for (qsizetype told = 1; told <= 2; ++told) {
        click();
        QCOMPARE(m_ui.messageTexts(), QStringList(told, "Format de performance non valide\r\n"));
        QVERIFY(m_view->isEditing());
        QCOMPARE(m_view->cellEditor()->text(), QString("9h"));
        QCOMPARE(QApplication::focusWidget(), m_view->cellEditor());
        QCOMPARE(m_view->currentIndex(), cell(0, EntryCol::perfengagement));
        QCOMPARE(m_view->selectedRowNumbers(), QList<int>{0});
    }
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Escape);
    QVERIFY(!m_view->isEditing());
    QCOMPARE(cell(0, EntryCol::perfengagement).data().toString(), stored);
    click();
    QCOMPARE(m_ui.messages.size(), 2);
    if (!right && row >= 0)
        QCOMPARE(m_view->currentIndex(), m_model->index(row, column));
    QCOMPARE(dbValue("SELECT perfengagement FROM tEngagement_Individuel WHERE noengagement = ?", {key}).toString(),
             stored);
}

void TestGridView::escapeDropsThePendingRow()
{
    build();
    type("77");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_model->pendingRow(), 0);
    QTest::keyClick(m_view, Qt::Key_Escape);
    QVERIFY(!m_model->hasPending());
    QCOMPARE(cell(0, EntryCol::dossard).data().toString(), QString("1"));
    // Escape in an editor drops only the cell's edit.
    go(0, EntryCol::commentaire);
    type("abc");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Escape);
    QVERIFY(!m_view->isEditing());
    QVERIFY(!m_model->hasPending());
}

void TestGridView::warningShownAfterTheWrite()
{
    Declaration d = gridtest::entryGrid();
    d.cellCheck = [](RowEdit &, CellEdit &cell) {
        CellVerdict v;
        if (cell.field == "perfengagement")
            v.warning = Finding{.message = 1015, .field = cell.field};
        return v;
    };
    build(d);
    go(2, EntryCol::perfengagement);
    type("900");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    // Kept, not shown: the value is in its cell.
    QVERIFY(m_ui.messages.isEmpty());
    QCOMPARE(m_model->keptWarning()->message, 1015);
    QTest::keyClick(m_view, Qt::Key_Up);
    QCOMPARE(m_view->currentRow(), 1);
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(m_ui.lastMessage().startsWith("Attention le temps saisi est inférieur au temps précédent."));
    QCOMPARE(dbValue("SELECT perfengagement FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(2)})
                 .toString(),
             QString("900"));
    QVERIFY(!m_model->keptWarning());
}

void TestGridView::headerClickSorts()
{
    build();
    go(2, EntryCol::prenom); // DUBOIS
    const QVariant dubois = m_model->key(2);
    QHeaderView *header = m_view->horizontalHeader();
    const int nom = static_cast<int>(EntryCol::nom);
    const QPoint at(header->sectionViewportPosition(nom) + 10, header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_model->sort(), (Sort{"nom", false}));
    QCOMPARE(cell(0, EntryCol::nom).data().toString(), QString("BERNARD"));
    QCOMPARE(m_model->key(m_view->currentRow()), dubois);
    QCOMPARE(m_view->currentColumn(), static_cast<int>(EntryCol::prenom));
    // The click selects no column.
    QCOMPARE(m_view->selectedRowNumbers(), QList<int>{m_view->currentRow()});

    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    QCOMPARE(m_model->sort(), (Sort{"nom", true}));
    QCOMPARE(cell(0, EntryCol::nom).data().toString(), QString("THOMAS"));
    QCOMPARE(m_model->key(m_view->currentRow()), dubois);

    // Clicking again without Shift sorts ascending again: no toggle.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_model->sort(), (Sort{"nom", false}));
}

void TestGridView::deleteAndYesNoKeys()
{
    build();
    go(0, EntryCol::perfengagement);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(m_model->value(0, EntryCol::perfengagement), QVariant(QString("")));
    QCOMPARE(m_model->value(0, EntryCol::perfengagementn).toInt(), 99999999);

    // While editing, Delete with part of the text selected deletes only that.
    go(0, EntryCol::commentaire);
    type("abcd");
    QLineEdit *ed = m_view->cellEditor();
    ed->setSelection(1, 2);
    QTest::keyClick(ed, Qt::Key_Delete);
    QCOMPARE(ed->text(), QString("ad"));
    // With nothing selected, the whole cell.
    ed->deselect();
    QTest::keyClick(ed, Qt::Key_Delete);
    QVERIFY(!m_view->isEditing());
    QCOMPARE(m_model->value(0, EntryCol::commentaire), QVariant(QString("")));

    // O on a Yes/No cell writes at once.
    go(0, EntryCol::hc);
    QTest::keyClick(m_view, Qt::Key_O);
    QVERIFY(!m_model->hasPending());
    QCOMPARE(cell(0, EntryCol::hc).data().toString(), QString("Oui"));
    QCOMPARE(dbValue("SELECT hc FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(0)}).toInt(), -1);
    QCOMPARE(
        dbValue("SELECT perfengagementn FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(0)}).toInt(),
        99999999);
    QTest::keyClick(m_view, Qt::Key_N);
    QCOMPARE(dbValue("SELECT hc FROM tEngagement_Individuel WHERE noengagement = ?", {m_model->key(0)}).toInt(), 0);
}

// A cell whose digits make no 32-bit number (its check let them through) is
// edited as it stands: the editor's text was read as a number, and the
// overflow left the key's handler.
void TestGridView::digitsBeyondANumberEditedAsTheyStand()
{
    build();
    go(0, EntryCol::perfengagement);
    QTest::keyClick(m_view, Qt::Key_F2);
    m_view->cellEditor()->selectAll();
    QTest::keyClicks(m_view->cellEditor(), "99999999999");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(cell(0, EntryCol::perfengagement).data().toString(), QString("99999999999"));
    go(0, EntryCol::perfengagement);
    QTest::keyClick(m_view, Qt::Key_F2);
    QCOMPARE(m_view->cellEditor()->text(), QString("99999999999"));
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Escape);
}

void TestGridView::performanceEditedAsItsDigits()
{
    build();
    m_db.exec("UPDATE tEngagement_Individuel SET perfengagement = ? WHERE dossard = 1", {"01h02'03''"});
    m_db.exec("UPDATE tEngagement_Individuel SET perfengagement = 'DNF' WHERE dossard = 2");
    m_model->reload();
    go(0, EntryCol::perfengagement);
    QTest::keyClick(m_view, Qt::Key_F2);
    QCOMPARE(m_view->cellEditor()->text(), QString("10203"));
    // Left without typing: the cell keeps its text.
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(cell(0, EntryCol::perfengagement).data().toString(), QString("01h02'03''"));
    QVERIFY(!m_model->hasPending());
    go(1, EntryCol::perfengagement);
    QTest::keyClick(m_view, Qt::Key_F2);
    QCOMPARE(m_view->cellEditor()->text(), QString("DNF"));
    QTest::keyClicks(m_view->cellEditor(), "x");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(cell(1, EntryCol::perfengagement).data().toString(), QString("DNFx"));
}

void TestGridView::rightClickKeepsTheRowsAsTheyAre_data()
{
    QTest::addColumn<bool>("currentRowMenu"); // the menu asked for with a current row, else with selected rows
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("clicked"); // -1: below the last row
    QTest::addColumn<bool>("shown");
    QTest::newRow("another row selected") << false << QList<int>{1} << 1 << 3 << true;
    QTest::newRow("outside a selection of several") << false << QList<int>{1, 2} << 2 << 4 << true;
    QTest::newRow("inside a selection of several") << false << QList<int>{1, 2, 3} << 3 << 2 << true;
    QTest::newRow("nothing selected") << false << QList<int>{} << 0 << 3 << false;
    QTest::newRow("current row, nothing selected") << true << QList<int>{} << 0 << 3 << true;
    QTest::newRow("current row, below the rows") << true << QList<int>{} << 0 << -1 << true;
    QTest::newRow("current row, outside the selection") << true << QList<int>{1, 2} << 2 << 0 << true;
}

// A right click moves neither the current row nor the selection: the menu's
// commands act on the rows the user selected, whichever row lies under the
// pointer. The grid asks for its menu with selected rows, or with a current
// row.
void TestGridView::rightClickKeepsTheRowsAsTheyAre()
{
    QFETCH(bool, currentRowMenu);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(int, clicked);
    QFETCH(bool, shown);
    build();
    QVERIFY(m_model->rowCount() >= 5);
    QMenu menu;
    menu.addAction("Supprimer...");
    int asked = 0;
    m_view->setMenuProvider(
        [&](ui::GridView &) {
            ++asked;
            return &menu;
        },
        currentRowMenu ? ui::GridView::MenuWhen::CurrentRow : ui::GridView::MenuWhen::RowsSelected);
    go(current, EntryCol::nom);
    m_view->clearSelection();
    for (int r : selected)
        m_view->selectionModel()->select(cell(r, EntryCol::nom),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QPoint at = clicked >= 0 ? m_view->visualRect(cell(clicked, EntryCol::prenom)).center()
                                   : QPoint(5, m_view->viewport()->height() - 3);
    QVERIFY(clicked >= 0 || !m_view->indexAt(at).isValid());
    QTest::mousePress(m_view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_view->viewport(), &event);
    QTest::mouseRelease(m_view->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(asked, shown ? 1 : 0);
    QCOMPARE(m_view->selectedRowNumbers(), selected);
    QCOMPARE(m_view->currentIndex(), cell(current, EntryCol::nom));
    if (shown)
        QTRY_VERIFY(menu.isVisible());
    menu.hide();
}

// A right click writes nothing: the row being typed stays as typed, its
// menu opens on it; from the keyboard the menu needs a selection too.
void TestGridView::rightClickLeavesTheRowBeingTyped()
{
    build(checkedGrid());
    QMenu menu;
    menu.addAction("Supprimer...");
    int asked = 0;
    m_view->setMenuProvider([&](ui::GridView &) {
        ++asked;
        return &menu;
    });
    type("40");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(m_model->pendingRow(), 0);
    const QPoint at = m_view->visualRect(cell(3, EntryCol::nom)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_view->viewport(), &event);
    QCOMPARE(asked, 1);
    QCOMPARE(m_view->currentRow(), 0);
    QCOMPARE(m_model->pendingRow(), 0);
    QCOMPARE(dbValue("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 40").toInt(), 0);
    QTRY_VERIFY(menu.isVisible());
    menu.hide();
    m_view->clearSelection();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1));
    QApplication::sendEvent(m_view->viewport(), &key);
    QCOMPARE(asked, 1);
}

void TestGridView::typingHelpOpensAfterThePause()
{
    build();
    m_help->setPageShown(true);
    QCOMPARE(m_help->interval(), TypingHelp::kPauseMs);
    QVERIFY(m_help->isTimerRunning());
    go(0, EntryCol::nom);
    type("DU");
    QVERIFY(m_help->isArmed(Grille::Editeur));
    QVERIFY(!m_help->openNow());
    m_help->tick(); // two letters: nothing at the next tick
    QVERIFY(!m_list->isVisible());
    QTest::keyClicks(m_view->cellEditor(), "P");
    QVERIFY(m_help->openNow());
    m_help->tick();
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->count(), 2);
    QCOMPARE(m_asked.last(), (QPair<HelpKind, QString>{HelpKind::Athletes, "DUP"}));
    // Opened once per arming.
    m_help->tick();
    QCOMPARE(m_asked.size(), 1);
    // Moving to another cell hides it.
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Escape);
    QVERIFY(!m_list->isVisible());
}

void TestGridView::leavingTheTypingHelpDropsTheRowsChanges_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Left") << int(Qt::Key_Left);
    QTest::newRow("Right") << int(Qt::Key_Right);
}

// Escape, Left or Right in the list hide it and drop the pending changes of
// the grid's row (the text typed in the cell and the row's other typed
// values); the grid has the focus.
void TestGridView::leavingTheTypingHelpDropsTheRowsChanges()
{
    QFETCH(int, key);
    build();
    const QString nom = cell(2, EntryCol::nom).data().toString();
    const QString prenom = cell(2, EntryCol::prenom).data().toString();
    go(2, EntryCol::prenom);
    type("Zoe");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    go(2, EntryCol::nom);
    type("DUP");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_F3);
    QVERIFY(m_list->isVisible());
    // Down goes into the list, the cell keeps its editor and its text.
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_list);
    QCOMPARE(m_list->currentRow(), 0);
    QVERIFY(m_view->isEditing());
    QTest::keyClick(m_list, Qt::Key(key));
    QVERIFY(!m_list->isVisible());
    QVERIFY(!m_view->isEditing());
    QVERIFY(!m_model->hasPending());
    QCOMPARE(QApplication::focusWidget(), m_view);
    QCOMPARE(cell(2, EntryCol::nom).data().toString(), nom);
    QCOMPARE(cell(2, EntryCol::prenom).data().toString(), prenom);
    QVERIFY(m_ui.messages.isEmpty());
}

void TestGridView::upOnTheFirstLineGoesBackIntoTheCell_data()
{
    QTest::addColumn<bool>("wholeText"); // the record and podium windows' list
    QTest::newRow("caret after the text") << false;
    QTest::newRow("whole text selected") << true;
}

// Up on the first line of the list hides it and goes back into the cell with
// what was typed: the caret after the text, or the whole text selected.
void TestGridView::upOnTheFirstLineGoesBackIntoTheCell()
{
    QFETCH(bool, wholeText);
    build();
    m_list->setUpSelectsWholeText(wholeText);
    go(2, EntryCol::nom);
    type("DUP");
    QTest::keyClick(m_view->cellEditor(), Qt::Key_F3);
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Down);
    // Up on another line only moves in the list.
    QTest::keyClick(m_list, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Up);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->currentRow(), 0);
    QTest::keyClick(m_list, Qt::Key_Up);
    QVERIFY(!m_list->isVisible());
    QVERIFY(m_view->isEditing());
    QCOMPARE(m_view->cellEditor()->text(), QString("DUP"));
    QCOMPARE(m_view->cellEditor()->selectedText(), wholeText ? QString("DUP") : QString());
    QCOMPARE(m_view->cellEditor()->cursorPosition(), 3);
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Return);
    QCOMPARE(cell(2, EntryCol::nom).data().toString(), QString("DUP"));
    QVERIFY(m_ui.messages.isEmpty());
}

void TestGridView::cellButtonOpensTheListAtOnce()
{
    build();
    m_help->setAutoSearch(false);
    go(0, EntryCol::categorie);
    QTest::keyClick(m_view, Qt::Key_F2);
    QAction *button = m_view->cellEditor()->findChild<QAction *>("boutonListe");
    QVERIFY(button);
    button->trigger();
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_asked.last(), (QPair<HelpKind, QString>{HelpKind::Categories, QString()}));
    QCOMPARE(m_list->count(), 3);

    // A locked grid's button does nothing.
    m_list->hideList();
    m_view->setLocked(true);
    button->trigger();
    QVERIFY(!m_list->isVisible());
    // A column without a list has no button.
    m_view->setLocked(false);
    go(0, EntryCol::commentaire);
    QTest::keyClick(m_view, Qt::Key_F2);
    QVERIFY(!m_view->cellEditor()->findChild<QAction *>("boutonListe"));
}

// The hourglass shows while the lines are read, and goes when the list is
// shown or the read has failed; a failed read leaves no line.
void TestGridView::listIsReadUnderTheHourglass()
{
    build();
    QList<Pointer> duringRead;
    m_duringRead = [&] { duringRead << m_ui.pointer; };
    go(1, EntryCol::categorie);
    QTest::keyClick(m_view, Qt::Key_F3);
    QVERIFY(m_list->isVisible());
    QCOMPARE(duringRead, QList<Pointer>{Pointer::Busy});
    QCOMPARE(m_ui.pointer, Pointer::Default);

    // A read that fails is told; the list shown stays, emptied, and a hidden
    // one stays hidden.
    m_duringRead = [] { throw Error(kDatabaseErrorNumber, QStringLiteral("database is locked"), QString()); };
    QTest::keyClick(m_view, Qt::Key_F3);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_ui.messages.size(), 1);
    QCOMPARE(m_ui.pointer, Pointer::Default);
    m_list->hideList();
    QTest::keyClick(m_view, Qt::Key_F3);
    QVERIFY(!m_list->isVisible());
    QCOMPARE(m_ui.messages.size(), 2);
    QCOMPARE(m_ui.pointer, Pointer::Default);
}

void TestGridView::pickedItemGoesIntoTheCell()
{
    build();
    go(1, EntryCol::categorie);
    QTest::keyClick(m_view, Qt::Key_F3);
    QVERIFY(m_list->isVisible());
    QTest::keyClick(m_view, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Return);
    QVERIFY(!m_list->isVisible());
    QCOMPARE(cell(1, EntryCol::categorie).data().toString(), QString("VE"));
    QCOMPARE(QApplication::focusWidget(), m_view);

    // A page's own handler takes the pick instead.
    QString handled;
    m_view->setPickHandler([&](ui::GridView &, const reference::PickItem &item) {
        handled = item.text;
        return true;
    });
    QTest::keyClick(m_view, Qt::Key_F3);
    QTest::keyClick(m_view, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Return);
    QCOMPARE(handled, QString("SE"));
    QCOMPARE(cell(1, EntryCol::categorie).data().toString(), QString("VE"));
}

void TestGridView::longListIsReadWhole()
{
    // Every line at once, however long the list: End reaches the last one.
    // The window's events go through while the list is read: asked again
    // meanwhile (F3 once more), the list is not read a second time.
    build();
    go(0, EntryCol::nom);
    type("LONG");
    int pendant = 0;
    m_duringRead = [&] {
        if (pendant++ == 0)
            QTest::keyClick(m_view->cellEditor(), Qt::Key_F3);
    };
    QTest::keyClick(m_view->cellEditor(), Qt::Key_F3);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_list->count(), 250);
    QTest::keyClick(m_view->cellEditor(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_list);
    QTest::keyClick(m_list, Qt::Key_End);
    QCOMPARE(m_list->currentPick().text, QString("LONG 250"));
    QCOMPARE(m_list->itemText(149), QString("LONG 150"));
    QTest::keyClick(m_list, Qt::Key_Home);
    QCOMPARE(m_list->currentPick().text, QString("LONG 001"));
}

void TestGridView::modelWorksInAPlainTableView()
{
    // The model needs nothing of our view: a plain table view edits it.
    GridModel model(m_db, gridtest::entryGrid());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(gridtest::entryQuery(m_data.event));
    model.reload();
    QTableView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setCurrentIndex(model.index(3, static_cast<int>(EntryCol::commentaire)));
    QTest::keyClick(&view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != &view);
    QTest::keyClicks(editor, "Bien");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(model.value(3, EntryCol::commentaire).toString(), QString("Bien"));
    QCOMPARE(model.commitRow().status, RowCommit::Status::Written);
    QCOMPARE(
        dbValue("SELECT commentaire FROM tEngagement_Individuel WHERE noengagement = ?", {model.key(3)}).toString(),
        QString("Bien"));
}

void TestGridView::heldKeysGoOnInTheirOrder_data()
{
    QTest::addColumn<int>("holds");    // holdKeys calls
    QTest::addColumn<int>("releases"); // releaseKeys calls
    QTest::addColumn<bool>("dropped"); // dropHeldKeys at the end
    QTest::addColumn<QString>("cell"); // what the cell's editor holds then ("-": no edit)
    QTest::newRow("held, then released") << 1 << 1 << false << "DUPONT";
    QTest::newRow("still held") << 1 << 0 << false << "-";
    QTest::newRow("holds nest") << 2 << 1 << false << "-";
    QTest::newRow("both released") << 2 << 2 << false << "DUPONT";
    QTest::newRow("dropped") << 1 << 0 << true << "-";
}

// Keys typed while the grid is held wait, then reach the focused widget in
// the order they were typed; keys for another window are never held.
void TestGridView::heldKeysGoOnInTheirOrder()
{
    QFETCH(int, holds);
    QFETCH(int, releases);
    QFETCH(bool, dropped);
    QFETCH(QString, cell);
    build();
    go(1, EntryCol::nom);
    m_view->setFocus();
    QWidget autre;
    auto *boite = new QLineEdit(&autre);
    autre.show();
    for (int i = 0; i < holds; ++i)
        m_view->holdKeys();
    // Each key to the widget that has the focus as it comes, with no event
    // processing in between, as a fast typist's keys come.
    for (const QChar c : QStringLiteral("DUPONT"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClicks(boite, "libre");
    QCOMPARE(boite->text(), QString("libre"));
    QVERIFY(!m_view->isEditing());
    for (int i = 0; i < releases; ++i)
        m_view->releaseKeys();
    if (dropped) {
        m_view->dropHeldKeys();
        m_view->releaseKeys();
    }
    QCOMPARE(m_view->holdingKeys(), holds > releases && !dropped);
    QCOMPARE(m_view->isEditing() ? m_view->cellEditor()->text() : QString("-"), cell);
    // Once nothing holds them, keys go straight on.
    if (!m_view->holdingKeys()) {
        m_view->cancelEdit();
        QTest::keyClick(m_view, 'X');
        QVERIFY(m_view->isEditing());
    }
}

// The keys a box took as typed before it could be read are offered to the
// widget under it: a held grid takes them in the order typed, with the keys
// it held before and after them; a grid that holds nothing takes none.
void TestGridView::keysABoxGivesBackWaitWithTheHeldOnes()
{
    build();
    go(1, EntryCol::nom);
    m_view->setFocus();
    const auto offrir = [](QChar c) {
        QKeyEvent appui(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        grid::ui::ToucheAvance offre(appui);
        QApplication::sendEvent(QApplication::focusWidget(), &offre);
        return offre.isAccepted();
    };
    QVERIFY(!offrir('X'));
    QVERIFY(!m_view->isEditing());
    m_view->holdKeys();
    QTest::keyClick(QApplication::focusWidget(), 'D');
    QVERIFY(offrir('U'));
    QVERIFY(offrir('P'));
    QTest::keyClick(QApplication::focusWidget(), 'O');
    QCOMPARE(m_view->keysTypedAhead(), 4);
    QVERIFY(!m_view->isEditing());
    m_view->releaseKeys();
    QVERIFY(m_view->isEditing());
    QCOMPARE(m_view->cellEditor()->text(), QString("DUPO"));
    // Dropped with the others when what they followed was refused.
    m_view->cancelEdit();
    m_view->holdKeys();
    QVERIFY(offrir('Z'));
    m_view->releaseKeys(grid::ui::GridView::HeldKeys::Dropped);
    QVERIFY(!m_view->isEditing());
}

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
