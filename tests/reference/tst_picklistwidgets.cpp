/*
 * Checks how pick lists appear on screen: filling a combo box or tree from a PickList, reading
 * ticks back, placing a list under a grid cell and closing the cell's editor. The grid tests share
 * GridPage and wait until its window is exposed, because cell positions are only meaningful then.
 * The placement of popups and dialogs is tested on plain rectangles, without a window.
 */
#include "reference/ui/PickListWidgets.h"
#include "reference/ui/PlacementEcran.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::reference;

class TestPickListWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rendersComboAndListView();
    void listGoesUnderTheCurrentCell();
    void listStaysInsideItsParent();
    void resetLeavesTheEditWithoutKeepingIt();
    void popupsAndDialogsShowWhole_data();
    void popupsAndDialogsShowWhole();
};

void TestPickListWidgets::rendersComboAndListView()
{
    PickList combo;
    combo.addText("", 0);
    combo.addText("Club X 1", 6);
    combo.selected = 1;
    QComboBox c;
    afficherListe(&c, combo);
    QCOMPARE(c.count(), 2);
    QCOMPARE(c.currentText(), QString("Club X 1"));
    QCOMPARE(c.currentData().toInt(), 6);

    PickList lv(PickListKind::ListView);
    // The sixth value is the initial tick: set for SE, clear for EA.
    lv.add({"SE_C", "SE", "SE", {}, std::nullopt, true, false});
    lv.add({"EA_C", "EA", "EA", {}, std::nullopt, false, true});
    QTreeWidget t;
    afficherListe(&t, lv, true);
    QCOMPARE(t.topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(t.topLevelItem(1)->data(0, kRoleCle).toString(), QString("EA_C"));
    // Both ticks are swapped so that reading back is tested in both directions.
    t.topLevelItem(1)->setCheckState(0, Qt::Checked);
    t.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    lireCoches(&t, lv);
    QVERIFY(!lv[0].checked && lv[1].checked);
}

namespace
{
// The grid and the list are both children of the page, so the list's position is in page
// coordinates. The page is declared first and therefore destroyed last; otherwise it would delete
// children that are members here.
struct GridPage {
    QWidget page;
    QTableView grid{&page};
    QStandardItemModel model{20, 5};
    QListWidget list{&page};
    GridPage()
    {
        page.resize(600, 400);
        grid.setGeometry(10, 10, 580, 380);
        grid.setModel(&model);
        page.show();
    }
};
} // namespace

void TestPickListWidgets::listGoesUnderTheCurrentCell()
{
    GridPage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.grid.setCurrentIndex(p.model.index(1, 1));
    reference::PositionnerListeSurGrille(&p.grid, &p.list, 20);
    const QRect cell = p.grid.visualRect(p.model.index(1, 1));
    // The cell's rectangle is relative to the viewport and has to be mapped to the page before
    // comparing.
    const QPoint under = p.grid.viewport()->mapTo(&p.page, cell.bottomLeft());
    QCOMPARE(p.list.x(), under.x());
    // QRect's bottom is the last pixel row inside the cell, so the list starts one below.
    QCOMPARE(p.list.y(), under.y() + 1);
    // At 15 twips per pixel the integer division gives 146.
    QCOMPARE(p.list.width(), 2200 / 15); // 20 characters: 2200 twips
    QCOMPARE(p.list.height(), 200);
}

void TestPickListWidgets::listStaysInsideItsParent()
{
    GridPage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    // The last column leaves too little room on the right for a list of 40 characters.
    p.grid.setCurrentIndex(p.model.index(2, 4));
    reference::PositionnerListeSurGrille(&p.grid, &p.list, 40);
    QCOMPARE(p.list.geometry().right() + 1, p.page.width()); // moved left to end on the edge
    p.grid.scrollTo(p.model.index(19, 0));
    p.grid.setCurrentIndex(p.model.index(19, 0));
    reference::PositionnerListeSurGrille(&p.grid, &p.list, 10);
    // Under the last row there is little room left, yet the list must keep some height and end
    // inside the page.
    QVERIFY(p.list.height() > 0);
    QVERIFY(p.list.geometry().bottom() < p.page.height());
}

void TestPickListWidgets::resetLeavesTheEditWithoutKeepingIt()
{
    GridPage p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.model.setData(p.model.index(0, 0), "avant");
    p.list.addItems({"a", "b"});
    p.list.setCurrentRow(1);
    p.grid.setCurrentIndex(p.model.index(0, 0));
    p.grid.edit(p.model.index(0, 0));
    // The view deletes the editor once it closes; QPointer then turns null instead of dangling.
    QPointer<QLineEdit> editor = p.grid.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    editor->setText("après");
    reference::ReinitialiserCombo(&p.list, &p.grid);
    // The deletion waits for the event loop, so the check is retried.
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(p.model.data(p.model.index(0, 0)).toString(), QString("avant"));
    QCOMPARE(p.list.currentRow(), 0);
}

// A popup hangs under its field, moved left or above it where it would pass
// the screen's edge; a dialog is centred on its window, within the screen.
void TestPickListWidgets::popupsAndDialogsShowWhole_data()
{
    QTest::addColumn<QRect>("ancre");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QPoint>("popup");
    QTest::addColumn<QPoint>("centre");
    const QSize calendrier(290, 180);
    // The popup starts at 100 + 24 = 124. For the dialog, the field's centre is (199, 111); less
    // half of 290 by 180 this gives (54, 21).
    QTest::newRow("room enough") << QRect(100, 100, 200, 24) << calendrier << QPoint(100, 124) << QPoint(54, 21);
    // 650 + 290 passes 800, so x becomes 800 - 290 = 510.
    QTest::newRow("right edge") << QRect(650, 100, 140, 24) << calendrier << QPoint(510, 124) << QPoint(510, 21);
    // 524 + 180 passes 600, so the popup goes above, at 500 - 180 = 320. The dialog would start at
    // 421 and is held at 420.
    QTest::newRow("bottom edge") << QRect(100, 500, 200, 24) << calendrier << QPoint(100, 320) << QPoint(54, 420);
    QTest::newRow("corner") << QRect(700, 560, 90, 24) << calendrier << QPoint(510, 380) << QPoint(510, 420);
    // Nothing fits in height, so the top edge wins and y is 0 in both cases.
    QTest::newRow("taller than the screen")
        << QRect(0, 0, 800, 600) << QSize(300, 700) << QPoint(0, 0) << QPoint(249, 0);
}

// QTEST compares each result with the column named in its second argument.
void TestPickListWidgets::popupsAndDialogsShowWhole()
{
    QFETCH(QRect, ancre);
    QFETCH(QSize, taille);
    const QRect ecran(0, 0, 800, 600);
    QTEST(reference::ui::placerSousAncre(ecran, ancre, taille), "popup");
    QTEST(reference::ui::placerCentre(ecran, ancre, taille), "centre");
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPickListWidgets)
#include "tst_picklistwidgets.moc"
