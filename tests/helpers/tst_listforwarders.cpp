#include "reference/RefFixture.h"

#include "core/ListeSurGrille.h"
#include "reference/ListForwarders.h"
#include "shell/GridListHelpers.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace qp;
using reftest::Fixture;

namespace
{
void clubs(Database &db)
{
    db.exec("INSERT INTO tLigue VALUES (?,?,?)", {"L'A", "Ligue d'Azur", "I1"});
    db.exec("INSERT INTO tLigue VALUES (?,?,?)", {"L%B", "Ligue B", "I2"});
    db.exec("INSERT INTO tDept VALUES (?,?,?)", {"0'1", "Apostrophe", "L'A"});
    db.exec("INSERT INTO tDept VALUES (?,?,?)", {"002", "Deux", "L%B"});
    const QString sql = "INSERT INTO tClub (NoClub, NomClub, NoClubMaitre, NoLigue) VALUES (?,?,?,?)";
    db.exec(sql, {"0'1001", "Club d'en haut", QVariant(), "L'A"});
    db.exec(sql, {"0'1002", "Section \"bas\"", "0'1001", "L'A"});
    db.exec(sql, {"002%01", "Cent pour cent", QVariant(), "L%B"});
    db.exec(sql, {"002001", "Autre", QVariant(), "L%B"});
}
} // namespace

class TestListForwarders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsOnTheWorkingDatabase();
    void clubList_data();
    void clubList();
    void indexInList_data();
    void indexInList();
    void eventMask();
    void listUnderCell_data();
    void listUnderCell();
    void listUnderRealGrid();
    void resetEndsTheEdit();
};

void TestListForwarders::listsOnTheWorkingDatabase()
{
    Fixture f(false);
    clubs(f.db);
    PickList combo;
    int max = 0;
    mSpecifique::RemplirListeLigue(f.ctx, combo, true, true, max);
    QCOMPARE(combo.texts(), (QStringList{"", "L'A - Ligue d'Azur", "L%B - Ligue B"}));
    QCOMPARE(max, 18);
    max = 0;
    mSpecifique::RemplirListeDepartement(f.ctx, combo, "L'A", false, max);
    QCOMPARE(combo.texts(), QStringList{"0'1"});
    QCOMPARE(max, 3);
    // A quote or a wildcard in a value is matched as typed, not as SQL.
    mSpecifique::RemplirListeDepartement(f.ctx, combo, "L' OR ''='", false, max);
    QVERIFY(combo.isEmpty());
}

void TestListForwarders::clubList_data()
{
    QTest::addColumn<QString>("league");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("masters");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("league with a quote") << "L'A" << "" << "" << false
                                         << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    QTest::newRow("department with a quote, masters") << "" << "0'1" << "" << true
                                                      << QStringList{"0'1001 - Club d'en haut"};
    QTest::newRow("department wins over league") << "L%B" << "0'1" << "" << false
                                                 << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    QTest::newRow("prefix with a wildcard") << "" << "" << "002%" << false << QStringList{"002%01 - Cent pour cent"};
    QTest::newRow("prefix with a quote") << "" << "" << "0'10" << false
                                         << QStringList{"0'1001 - Club d'en haut", "0'1002 - Section \"bas\""};
    QTest::newRow("injection attempt") << "' OR 1=1 --" << "" << "" << false << QStringList{};
}

void TestListForwarders::clubList()
{
    QFETCH(QString, league);
    QFETCH(QString, dept);
    QFETCH(QString, prefix);
    QFETCH(bool, masters);
    QFETCH(QStringList, texts);
    Fixture f(false);
    clubs(f.db);
    PickList combo;
    int max = 0;
    mSpecifique::RemplirListeClub(f.ctx, combo, masters, true, league, dept, true, false, prefix, max);
    QCOMPARE(combo.texts(), texts);
}

void TestListForwarders::indexInList_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("byData");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("index");
    QTest::newRow("first three characters") << QVariant("750") << false << 3 << 1;
    QTest::newRow("whole text, case ignored") << QVariant("abcde") << false << 0 << 3;
    QTest::newRow("whole text needs all of it") << QVariant("750") << false << 0 << -1;
    // The forwarder never compares the text less its last n characters.
    QTest::newRow("not all but the last n") << QVariant("AB") << false << 3 << -1;
    QTest::newRow("by data, n ignored") << QVariant(30) << true << 3 << 2;
    QTest::newRow("by data, none") << QVariant(99) << true << 0 << -1;
}

void TestListForwarders::indexInList()
{
    QFETCH(QVariant, value);
    QFETCH(bool, byData);
    QFETCH(int, n);
    QFETCH(int, index);
    PickList combo;
    combo.addText("7490 Nord", 10);
    combo.addText("75012 Paris", 20);
    combo.addText("7501 Paris", 30);
    combo.addText("ABCDE", 40);
    QCOMPARE(mSpecifique::RechercherIndexListe(combo, value, byData, n), index);
}

void TestListForwarders::eventMask()
{
    Fixture f(false);
    f.db.exec("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, FormatPerf) VALUES (?,?,?)",
              {"1'0", "Cote", "xxhxx'xx''"});
    QCOMPARE(mSpecifique::GetFormatPerfEpreuve(f.ctx, "1'0"), QString("xxhxx'xx''"));
    QCOMPARE(mSpecifique::GetFormatPerfEpreuve(f.ctx, "999"), QString(""));
    QCOMPARE(mSpecifique::GetFormatPerfEpreuve(f.ctx, "' OR ''='"), QString(""));
}

void TestListForwarders::listUnderCell_data()
{
    QTest::addColumn<double>("colLeft");
    QTest::addColumn<double>("rowTop");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QList<QPointF>>("containers");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // Grid at (300, 600), rows 240 high, container 12000 x 9000.
    QTest::newRow("under the cell, 3000 at most") << 1000.0 << 480.0 << 20 << QList<QPointF>{} << 1300.0 << 1320.0
                                                  << 2200.0 << 3000.0;
    QTest::newRow("whole twips, half to even") << 1000.5 << 480.5 << 20 << QList<QPointF>{} << 1300.0 << 1320.0
                                               << 2200.0 << 3000.0;
    QTest::newRow("frames add their offsets") << 1000.0 << 480.0 << 20 << QList<QPointF>{{100, 200}, {50, 25}}
                                              << 1450.0 << 1545.0 << 2200.0 << 3000.0;
    QTest::newRow("pulled left to the right edge") << 10000.0 << 480.0 << 20 << QList<QPointF>{} << 9800.0 << 1320.0
                                                   << 2200.0 << 3000.0;
    QTest::newRow("cut 350 above the bottom") << 1000.0 << 7000.0 << 10 << QList<QPointF>{} << 1300.0 << 7840.0
                                              << 1350.0 << 810.0;
    QTest::newRow("no room left: empty, not negative") << 1000.0 << 8500.0 << 10 << QList<QPointF>{} << 1300.0
                                                       << 9340.0 << 1350.0 << 0.0;
    QTest::newRow("long texts do not overflow") << 0.0 << 0.0 << 400 << QList<QPointF>{} << -22500.0 << 840.0
                                                << 34500.0 << 3000.0;
}

void TestListForwarders::listUnderCell()
{
    QFETCH(double, colLeft);
    QFETCH(double, rowTop);
    QFETCH(int, chars);
    QFETCH(QList<QPointF>, containers);
    mCommun::GrilleCourante g;
    g.grilleLeft = 300;
    g.grilleTop = 600;
    g.colonneLeft = colLeft;
    g.ligneTop = rowTop;
    g.hauteurLigne = 240;
    g.conteneurs = containers;
    g.conteneurWidth = 12000;
    g.conteneurHeight = 9000;
    const mCommun::PlacementListe p = mCommun::PositionnerListeSurGrille(g, chars);
    QTEST(p.left, "left");
    QTEST(p.top, "top");
    QTEST(p.width, "width");
    QTEST(p.height, "height");
}

void TestListForwarders::listUnderRealGrid()
{
    QWidget window;
    window.resize(800, 600);
    QFrame frame(&window);
    frame.setGeometry(20, 30, 700, 500);
    QTableView grid(&frame);
    grid.setGeometry(10, 10, 600, 400);
    QStandardItemModel model(5, 3);
    grid.setModel(&model);
    QListWidget list(&window);
    list.addItems({"a", "b"});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    list.setGeometry(0, 0, 10, 10);
    grid.setCurrentIndex(QModelIndex());
    shell::positionnerListeSurGrille(&grid, &list, 10); // no current cell: left alone
    QCOMPARE(list.geometry(), QRect(0, 0, 10, 10));

    grid.setCurrentIndex(model.index(1, 2));
    shell::positionnerListeSurGrille(&grid, &list, 10);
    const QRect cell = grid.visualRect(model.index(1, 2));
    const QPoint below = grid.viewport()->mapTo(&window, cell.bottomLeft() + QPoint(0, 1));
    QCOMPARE(list.pos(), below);
    QCOMPARE(list.width(), qRound((10 * 85 + 500) / 15.0));
    QCOMPARE(list.height(), qRound(3000 / 15.0));
}

void TestListForwarders::resetEndsTheEdit()
{
    QWidget window;
    QTableView grid(&window);
    QStandardItemModel model(2, 2);
    grid.setModel(&model);
    QListWidget list(&window);
    list.addItems({"premier", "second"});
    list.setCurrentRow(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    grid.setCurrentIndex(model.index(0, 1));
    grid.edit(model.index(0, 1));
    auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(model.index(0, 1)));
    QVERIFY(editor);
    editor->setText("tapé");

    shell::reinitialiserCombo(&list, &grid);
    QVERIFY(!grid.indexWidget(model.index(0, 1)));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("tapé"));
    QCOMPARE(list.currentRow(), 0);
    QTRY_VERIFY(list.hasFocus());

    // Not editing: only the list moves back to its first item.
    list.setCurrentRow(1);
    shell::reinitialiserCombo(&list, &grid);
    QCOMPARE(list.currentRow(), 0);
}

QTEST_MAIN(TestListForwarders)
#include "tst_listforwarders.moc"
