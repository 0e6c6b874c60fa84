/*
 * Checks the layout and input helpers on real Qt widgets, in pixels, where the other layout rules
 * are plain arithmetic. The tests build small windows, send key events or call the helper
 * directly, and then read back the state of the widgets. Object names matter here, because the
 * helpers find controls and their indexes through them. Some tests show windows, and one writes to
 * the system clipboard, so they need a working GUI platform.
 */
#include "reference/ui/PickListWidgets.h"
#include "shell/LayoutWidgets.h"
#include "shell/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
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

// The parent owns the new widget and deletes it, so callers keep the pointer only for comparison.
QWidget *child(QWidget *parent, const QString &name, int x, int y, int w, int h)
{
    auto *c = new QWidget(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

} // namespace

class TestLayoutWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void controlNames_data();
    void controlNames();
    void windowSizes_data();
    void windowSizes();
    void comboTypeAheadAsTyped();
    void pastedOrSelectedWithCtrl_data();
    void pastedOrSelectedWithCtrl();
    void pageControls();
    void centring();
    void fitColumns();
    void leagueAndDepartmentOfATeam();
};

// An index may be written in parentheses or after an underscore, but the underscore counts only
// when a number follows: fraPropriete_4 is split, mnuCompetition_sm stays whole. Empty names and
// Qt's internal ones give no result.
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

// The results are rounded to whole pixels: for 1024x768 the lists are 320 x 1.28 = 409.6, so 410,
// and the full height is 768 - 76.8 = 691.2, so 691.
void TestLayoutWidgets::windowSizes_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<QSize>("zone"); // that holds the window; empty: none
    QTest::addColumn<QSize>("plein");
    QTest::addColumn<QSize>("liste");
    // The screen less 10 fx by 60 fy pixels; the lists 320 fx by 293 fy.
    QTest::newRow("800x600") << QSize(800, 600) << QSize() << QSize(790, 540) << QSize(320, 293);
    QTest::newRow("1024x768") << QSize(1024, 768) << QSize() << QSize(1011, 691) << QSize(410, 375);
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QSize() << QSize(1264, 922) << QSize(512, 500);
    QTest::newRow("640x480, smaller than the reference")
        << QSize(640, 480) << QSize() << QSize(630, 420) << QSize(320, 293);
    // The window stays whole in the area that holds it.
    QTest::newRow("800x600, in a smaller area")
        << QSize(800, 600) << QSize(800, 500) << QSize(790, 500) << QSize(320, 293);
}

void TestLayoutWidgets::windowSizes()
{
    QFETCH(QSize, ecran);
    QFETCH(QSize, zone);
    QTEST(shell::taillePleinEcran(ecran, zone), "plein");
    QTEST(shell::tailleListesOuvrir(ecran), "liste");
}

void TestLayoutWidgets::comboTypeAheadAsTyped()
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Cross", "Marathon", "Marche"});
    combo.setCompleter(nullptr); // the type-ahead below replaces Qt's own
    // Without a chosen entry the box starts empty, so the typed letters are its whole text.
    combo.setCurrentIndex(-1);
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "mA");
    // The helper is called by hand after the keys, in the place of a key handler. It replaces the
    // typed mA by the spelling of the entry and leaves the added part selected.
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
    // On a box that is not editable, setCurrentText selects only an entry with exactly that text,
    // so Cr changes nothing and the search works on Cross.
    list.setCurrentText("Cr");
    shell::rechercheAutoCombo(&list);
    QCOMPARE(list.currentIndex(), 0);
}

void TestLayoutWidgets::pastedOrSelectedWithCtrl_data()
{
    QTest::addColumn<bool>("ctrlPremier"); // Ctrl let go before the letter
    QTest::newRow("letter let go first") << false;
    QTest::newRow("Ctrl let go first") << true;
}

// A box that completes while typing: Ctrl+A selects its text whole and
// keeps it so, and a name pasted with Ctrl+V chooses that entry of the list,
// whichever of the two keys is let go first. (With V let go first the
// pasted text was shown while the entry before it stayed chosen: the box
// then emptied it when left.)
void TestLayoutWidgets::pastedOrSelectedWithCtrl()
{
    QFETCH(bool, ctrlPremier);
    QComboBox combo;
    combo.setEditable(true);
    combo.setInsertPolicy(QComboBox::NoInsert);
    combo.addItems({"", "Ac Lyon 1", "Us Nantes 1", "Us Nantes 2"});
    reference::completerEnTapant(combo);
    combo.setCurrentIndex(1);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // When Ctrl is let go first, the release of the letter arrives without a modifier and looks
    // like that of an ordinary typed letter. The two branches keep this difference, which is the
    // point of the test.
    const auto avecCtrl = [&](Qt::Key touche) {
        QTest::keyPress(&combo, Qt::Key_Control);
        QTest::keyPress(&combo, touche, Qt::ControlModifier);
        if (ctrlPremier) {
            QTest::keyRelease(&combo, Qt::Key_Control);
            QTest::keyRelease(&combo, touche);
        } else {
            QTest::keyRelease(&combo, touche, Qt::ControlModifier);
            QTest::keyRelease(&combo, Qt::Key_Control);
        }
    };
    avecCtrl(Qt::Key_A);
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("Ac Lyon 1"));
    QApplication::clipboard()->setText(QStringLiteral("us nantes 2"));
    // The text is still selected whole from the Ctrl+A before, so the paste replaces it. The match
    // ignores case, and the box takes the spelling of the entry.
    avecCtrl(Qt::Key_V);
    QCOMPARE(combo.currentIndex(), 3);
    QCOMPARE(combo.currentText(), QStringLiteral("Us Nantes 2"));
    // A part of a name pasted chooses the first entry it begins.
    avecCtrl(Qt::Key_A);
    QApplication::clipboard()->setText(QStringLiteral("us"));
    avecCtrl(Qt::Key_V);
    // Both Nantes entries begin with the pasted text; the first is chosen, and the completed rest
    // is selected as after typing.
    QCOMPARE(combo.currentIndex(), 2);
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral(" Nantes 1"));
}

void TestLayoutWidgets::pageControls()
{
    QWidget w;
    w.setObjectName("fCompet");
    QWidget *page = child(&w, "fraPropriete(2)", 0, 0, 300, 300);
    QWidget *other = child(&w, "fraPropriete(3)", 0, 0, 300, 300);
    QWidget *nom = child(page, "txtNomCourse", 0, 0, 10, 10);
    // This container has no object name. Controls inside it must be found all the same, so the
    // search has to go deeper than the page's direct children.
    auto *holder = new QWidget(page);
    QWidget *duree = child(holder, "chkEpreuveDuree", 0, 0, 10, 10);
    child(holder, "lblNomCourse", 0, 0, 10, 10); // same key: the first stays
    child(other, "txtLieu", 0, 0, 10, 10);
    const auto controls = shell::getColControlPage(&w, page);
    // Keys drop the three-letter prefix and the case. The control on the other page must be
    // absent, and the keys are expected in alphabetical order, not in order of creation.
    QCOMPARE(controls.keys(), (QStringList{"epreuveduree", "nomcourse"}));
    QCOMPARE(controls.value("nomcourse"), nom);
    QCOMPARE(controls.value("epreuveduree"), duree);
    QVERIFY(shell::getColControlPage(&w, child(&w, "fraVide", 0, 0, 1, 1)).isEmpty());
}

void TestLayoutWidgets::centring()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    // The small offset from the screen's corner makes an unmoved window recognisable. The expected
    // position adds the screen's origin, which need not be 0 with several screens.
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
    // Both columns start far too narrow, so a width that suffices afterwards can only come from
    // the helper.
    list.setColumnWidth(0, 5);
    list.setColumnWidth(1, 5);
    list.setColumnHidden(2, true);
    list.show();
    // With false the test asks for room for the longest content, with true for room for the header
    // as well. The hidden column must stay hidden after both calls.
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
    // The league is found by its code PCA at the beginning of an entry. The department box has no
    // entries, so it simply shows the text. Both the stored index and the one asked for are null
    // here.
    shell::afficherLigueDept(db, {"s'team \"1\"", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), 1);
    QCOMPARE(dept.currentText(), QString("013"));

    // Moving away from the entry found before shows that an unknown team leaves the choice as it
    // is, unlike the team without a league below.
    ligue.setCurrentIndex(0);
    shell::afficherLigueDept(db, {"Absente", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), 0);

    // A team without league shows no league, not the first one.
    db.exec("INSERT INTO tEquipe VALUES (2, 7, 'Sans ligue', NULL, NULL, '084')");
    shell::afficherLigueDept(db, {"Sans ligue", QVariant(), 7}, &ligue, &dept);
    QCOMPARE(ligue.currentIndex(), -1);
    QCOMPARE(dept.currentText(), QString("084"));
}

// Widgets, the clipboard and the primary screen need a full QApplication, which this macro
// creates.
QTEST_MAIN(TestLayoutWidgets)
#include "tst_layoutwidgets.moc"
