#include "shell/LayoutWidgets.h"
#include "shell/WidgetHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::shell;

namespace
{

QWidget *child(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *c = new QWidget(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

// The opening dialog as designed, in pixels (twips / 15).
std::unique_ptr<QWidget> ouvrir()
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName("fOuvrir");
    w->resize(600, 400);
    QWidget *p = child(w.get(), "fraP(0)", 5, 0, 600, 66);
    child(p, "fraCrit(1)", 260, 12, 200, 40);
    child(w.get(), "lvwCompet(0)", 6, 72, 260, 260);
    child(w.get(), "lvwCompet(1)", 320, 72, 260, 260);
    child(w.get(), "lblNbCompet(0)", 6, 340, 130, 17);
    child(w.get(), "lblNbCompet(1)", 320, 340, 130, 17);
    child(w.get(), "fraBouton_0", 270, 130, 48, 114);
    child(w.get(), "fraBouton_1", 420, 360, 159, 28);
    return w;
}

} // namespace

class TestLayoutWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void controlNames_data();
    void controlNames();
    void readsTheTreeInTwips();
    void layoutReachesTheWidgets();
    void layoutOnTheWidgetsScreen();
    void movedControlIsReparented();
    void unnamedHolderKeepsPositions();
    void comboTypeAheadAsTyped();
    void pageControls();
    void centring();
    void fitColumns();
    void leagueAndDepartmentOfATeam();
};

void TestLayoutWidgets::controlNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::newRow("plain") << "tvwCompet" << true << "tvwCompet" << -1;
    QTest::newRow("parentheses") << "dbgDonnee(16)" << true << "dbgDonnee" << 16;
    QTest::newRow("underscore") << "fraPropriete_4" << true << "fraPropriete" << 4;
    QTest::newRow("underscore word") << "mnuCompetition_sm" << true << "mnuCompetition_sm" << -1;
    QTest::newRow("empty") << "" << false << "" << -1;
    QTest::newRow("qt internal") << "qt_scrollarea_viewport" << false << "" << -1;
}

void TestLayoutWidgets::controlNames()
{
    QFETCH(QString, objectName);
    const std::optional<shell::ControlName> nom = shell::parseControlName(objectName);
    QTEST(nom.has_value(), "ok");
    QTEST(nom ? nom->name : QString(""), "name");
    QTEST(nom ? nom->index : -1, "index");
}

void TestLayoutWidgets::readsTheTreeInTwips()
{
    auto w = ouvrir();
    layout::Window tree = shell::readLayout(w.get());
    QCOMPARE(tree.name, QString("fOuvrir"));
    QCOMPARE(tree.width, 9000.0);
    QCOMPARE(tree.at("lvwCompet", 0).left, 90.0);
    QCOMPARE(tree.at("lvwCompet", 0).top, 1080.0);
    QCOMPARE(tree.at("fraBouton", 0).height, 1710.0);
    QCOMPARE(tree.at("fraCrit", 1).left, 3900.0);
    QVERIFY(tree.containerOf(tree.at("fraCrit", 1)) == &tree.at("fraP", 0));
}

void TestLayoutWidgets::layoutReachesTheWidgets()
{
    auto w = ouvrir();
    layout::Window tree = shell::readLayout(w.get());
    layout::RedimensionnerForm(tree, layout::Metrics::forScreen(800, 600), 0);
    shell::writeLayout(w.get(), tree);
    auto *liste0 = w->findChild<QWidget *>("lvwCompet(0)");
    QCOMPARE(liste0->geometry(), QRect(6, 72, 320, 293));
    QCOMPARE(w->findChild<QWidget *>("fraBouton_0")->geometry(), QRect(326, 162, 48, 114)); // 2422.5 twips
    QCOMPARE(w->findChild<QWidget *>("lvwCompet(1)")->geometry(), QRect(374, 72, 320, 293));
    QCOMPARE(w->findChild<QWidget *>("fraBouton_1")->pos(), QPoint(535, 365));
    QCOMPARE(w->findChild<QWidget *>("fraP(0)")->width(), 688);
    QCOMPARE(w->findChild<QWidget *>("fraCrit(1)")->x(), 374);
    QCOMPARE(w->size(), QSize(702, 424)); // 10530 x 6355 twips
}

void TestLayoutWidgets::layoutOnTheWidgetsScreen()
{
    QWidget etat;
    etat.setObjectName("fEtat");
    etat.resize(600, 400);
    child(&etat, "CRViewer1", 0, 0, 600, 360);
    child(&etat, "cmdFermer", 520, 370, 80, 25);
    shell::redimensionnerForm(&etat, 0);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const layout::Metrics m = layout::Metrics::forScreen(screen.width(), screen.height());
    const QSize full(qRound((m.W - 150 * m.fx) / 15), qRound((m.H - 900 * m.fy) / 15));
    QCOMPARE(etat.size(), full);
    QCOMPARE(etat.findChild<QWidget *>("cmdFermer")->geometry().bottomRight(),
             QPoint(full.width() - 1, full.height() - 1));
    QCOMPARE(etat.findChild<QWidget *>("CRViewer1")->size(), QSize(full.width(), full.height() - 25));
}

void TestLayoutWidgets::movedControlIsReparented()
{
    QWidget w;
    w.setObjectName("fCompet");
    QWidget *page4 = child(&w, "fraPropriete(4)", 0, 0, 300, 300);
    QWidget *page9 = child(&w, "fraPropriete(9)", 0, 0, 300, 300);
    QWidget *recherche = child(page4, "fraContainer(12)", 10, 10, 50, 20);
    QWidget *hidden = child(page4, "fraContainer(10)", 10, 40, 50, 20);
    hidden->hide();

    layout::Window tree = shell::readLayout(&w);
    QVERIFY(!tree.at("fraContainer", 10).visible);
    tree.moveInto(tree.at("fraContainer", 12), tree.at("fraPropriete", 9));
    tree.at("fraContainer", 12).top = 1500;
    tree.at("fraContainer", 10).visible = true;
    shell::writeLayout(&w, tree);
    QCOMPARE(recherche->parentWidget(), page9);
    QCOMPARE(recherche->pos(), QPoint(10, 100));
    QVERIFY(!recherche->isHidden());
    QVERIFY(!hidden->isHidden());
}

void TestLayoutWidgets::unnamedHolderKeepsPositions()
{
    QWidget w;
    w.setObjectName("fQualifiable");
    QWidget *frame = child(&w, "fraBouton", 20, 300, 400, 40);
    auto *holder = new QWidget(frame); // a plain holder without a name
    holder->setGeometry(5, 5, 300, 30);
    QWidget *button = child(holder, "cmdImprimer", 10, 2, 80, 25);

    layout::Window tree = shell::readLayout(&w);
    QCOMPARE(tree.at("cmdImprimer").left, 225.0); // (5 + 10) x 15, relative to fraBouton
    tree.at("cmdImprimer").left = 300;
    shell::writeLayout(&w, tree);
    QCOMPARE(button->parentWidget(), holder);
    QCOMPARE(button->mapTo(frame, QPoint(0, 0)), QPoint(20, 7));
}

void TestLayoutWidgets::comboTypeAheadAsTyped()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Cross", "Marathon", "Marche"});
    combo.setCompleter(nullptr); // the type-ahead below replaces Qt's own
    combo.setCurrentIndex(-1);
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "mA");
    shell::autoCompleterCombo(&combo, Qt::Key_A, "A");
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.lineEdit()->text(), QString("Marathon"));
    QCOMPARE(combo.lineEdit()->selectedText(), QString("rathon"));

    // Backspace does not run the type-ahead.
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    shell::autoCompleterCombo(&combo, Qt::Key_Backspace, "\b");
    QCOMPARE(combo.lineEdit()->text(), QString("Ma"));

    combo.lineEdit()->setText("z");
    shell::autoCompleterCombo(&combo, Qt::Key_Z, "z");
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.lineEdit()->text(), QString("z"));

    QComboBox list; // drop-down list: the index only
    list.addItems({"Cross", "Marathon"});
    list.setCurrentIndex(0);
    list.setCurrentText("Cr");
    shell::rechercheAutoCombo(&list);
    QCOMPARE(list.currentIndex(), 0);
}

void TestLayoutWidgets::pageControls()
{
    QWidget w;
    w.setObjectName("fCompet");
    QWidget *page = child(&w, "fraPropriete(2)", 0, 0, 300, 300);
    QWidget *other = child(&w, "fraPropriete(3)", 0, 0, 300, 300);
    QWidget *nom = child(page, "txtNomCourse", 0, 0, 10, 10);
    auto *holder = new QWidget(page);
    QWidget *duree = child(holder, "chkEpreuveDuree", 0, 0, 10, 10);
    child(holder, "lblNomCourse", 0, 0, 10, 10); // same key: the first stays
    child(other, "txtLieu", 0, 0, 10, 10);
    const auto controls = shell::getColControlPage(&w, page);
    QCOMPARE(controls.keys(), (QStringList{"epreuveduree", "nomcourse"}));
    QCOMPARE(controls.value("nomcourse"), nom);
    QCOMPARE(controls.value("epreuveduree"), duree);
    QVERIFY(shell::getColControlPage(&w, child(&w, "fraVide", 0, 0, 1, 1)).isEmpty());
}

void TestLayoutWidgets::centring()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    small.setGeometry(screen.x() + 3, screen.y() + 4, 200, 100);
    shell::centrerForm(&small);
    QCOMPARE(small.pos(), QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));

    QWidget large;
    large.setGeometry(screen.x() + 3, screen.y() + 4, screen.width() + 50, 100);
    shell::centrerForm(&large);
    QCOMPARE(large.x(), screen.x() + 3); // wider than the screen: left alone
    QCOMPARE(large.y(), screen.y() + (screen.height() - 100) / 2);
}

void TestLayoutWidgets::fitColumns()
{
    QTreeWidget list;
    list.setColumnCount(3);
    list.setHeaderLabels({"N°", "Nom de la compétition avec un long titre", "Cachée"});
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"1", "Cross", "x"}));
    list.addTopLevelItem(
        new QTreeWidgetItem(QStringList{"2", "Cross départemental de Haute-Provence et des Alpes", "y"}));
    list.setColumnWidth(0, 5);
    list.setColumnWidth(1, 5);
    list.setColumnHidden(2, true);
    list.show();
    shell::ajusterColonnesListView(&list, false);
    const int contents = list.columnWidth(1);
    QVERIFY(contents >= list.fontMetrics().horizontalAdvance("Cross départemental de Haute-Provence et des Alpes"));
    QVERIFY(list.isColumnHidden(2));
    shell::ajusterColonnesListView(&list, true);
    QVERIFY(list.columnWidth(0) >= list.header()->sectionSizeHint(0));
    QVERIFY(list.isColumnHidden(2));
}

void TestLayoutWidgets::leagueAndDepartmentOfATeam()
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("e.db"), true);
    db.exec("CREATE TABLE tEquipe (NoEquipe INTEGER PRIMARY KEY, NoCompetition INTEGER, NomEquipe TEXT COLLATE NOCASE,"
            " IndiceEquipe INTEGER, NoLigue TEXT, NoDept TEXT)");
    db.exec("INSERT INTO tEquipe VALUES (1, 7, 'S''Team \"1\"', NULL, 'PCA', '013')");
    QComboBox ligue;
    ligue.addItems({"ARA - Auvergne", "PCA - Provence"});
    QComboBox dept;
    dept.setEditable(true);
    shell::afficherLigueDept(db, {"s'team \"1\"", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), 1);
    QCOMPARE(dept.currentText(), QString("013"));

    ligue.setCurrentIndex(0);
    shell::afficherLigueDept(db, {"Absente", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), 0);

    // A team without league shows no league, not the first one.
    db.exec("INSERT INTO tEquipe VALUES (2, 7, 'Sans ligue', NULL, NULL, '084')");
    shell::afficherLigueDept(db, {"Sans ligue", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), -1);
    QCOMPARE(dept.currentText(), QString("084"));
}

QTEST_MAIN(TestLayoutWidgets)
#include "tst_layoutwidgets.moc"
