// The custom export window: fields checked and put in order by dragging one
// onto another with the mouse, the sort options, cancelling; and the order
// rules of the choice it shows.

#include "exchange/ChoixExport.h"
#include "exchange/ExchangeText.h"
#include "shell/FenetreExport.h"
#include "testsupport/WidgetTexts.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::exchange;
using qp::shell::FenetreExport;

namespace
{

OrderedMap<QString> sixChamps()
{
    OrderedMap<QString> m;
    for (const char *c : {"dossard", "nom", "prenom", "sexe", "categorie", "nomequipe"})
        m.insert(QString::fromLatin1(c), QString::fromLatin1(c).toUpper());
    return m;
}

// The list as shown: "label:order" per row.
QStringList lignes(QTreeWidget *liste)
{
    QStringList l;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        l << liste->topLevelItem(i)->text(0) + ':' + liste->topLevelItem(i)->text(1);
    return l;
}

QPoint centre(QTreeWidget *liste, int row)
{
    return liste->visualItemRect(liste->topLevelItem(row)).center();
}

// A drag with the left button from one row to another (or to a point).
void glisser(QTreeWidget *liste, QPoint de, QPoint vers)
{
    QWidget *v = liste->viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, de);
    QTest::mouseMove(v, vers);
    QTest::mouseRelease(v, Qt::LeftButton, {}, vers);
}

void cocher(QTreeWidget *liste, int row)
{
    liste->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

} // namespace

class TestFenetreExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void orderRules_data();
    void orderRules();
    void dragFiveOntoTwo();
    void noDragFromEmptySpace();
    void dropTargetOnlyWhileDragging();
    void fixedSize();
    void sortAndSelectAll();
    void cancelGivesNothing();
    void ekidenHidesSort();
};

void TestFenetreExport::orderRules_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("cible");
    QTest::addColumn<QString>("ordre"); // fields by their first letter, in the new order
    QTest::addColumn<bool>("change");
    QTest::newRow("05 onto 02") << 4 << 1 << "DCNPSN" << true;
    QTest::newRow("02 onto 05") << 1 << 4 << "DPSCNN" << true;
    QTest::newRow("onto itself") << 2 << 2 << "DNPSCN" << false;
    QTest::newRow("outside the list") << 2 << 9 << "DNPSCN" << false;
    QTest::newRow("from nowhere") << -1 << 3 << "DNPSCN" << false;
    QTest::newRow("last onto first") << 5 << 0 << "NDNPSC" << true;
}

void TestFenetreExport::orderRules()
{
    QFETCH(int, source);
    QFETCH(int, cible);
    QFETCH(QString, ordre);
    QFETCH(bool, change);
    ChoixExport choix(sixChamps());
    QCOMPARE(choix.deplacer(source, cible), change);
    QString lettres;
    for (int i = 0; i < choix.champs().size(); ++i) {
        lettres += choix.champs().at(i).libelle.at(0);
        QCOMPARE(choix.champs().at(i).ordre, i + 1); // orders run from 1 without gaps
    }
    QCOMPARE(lettres, ordre);
}

void TestFenetreExport::dragFiveOntoTwo()
{
    FenetreExport f(GetLibelleChampExport(), true);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Exportation personnalisée"));
    QTreeWidget *liste = f.lvwExport();
    QCOMPARE(liste->topLevelItemCount(), 53);
    QCOMPARE(liste->topLevelItem(52)->text(1), QStringLiteral("53"));
    const QStringList avant = lignes(liste);
    cocher(liste, 0);
    cocher(liste, 1);
    cocher(liste, 4);

    glisser(liste, centre(liste, 4), centre(liste, 1));
    const QStringList apres = lignes(liste);
    QCOMPARE(apres.at(0), avant.at(0));
    QCOMPARE(apres.at(1), avant.at(4).section(':', 0, 0) + ":02");
    QCOMPARE(apres.at(2), avant.at(1).section(':', 0, 0) + ":03");
    QCOMPARE(apres.at(3), avant.at(2).section(':', 0, 0) + ":04");
    QCOMPARE(apres.at(4), avant.at(3).section(':', 0, 0) + ":05");
    QCOMPARE(liste->currentItem(), liste->topLevelItem(1));
    QCOMPARE(liste->topLevelItem(1)->checkState(0), Qt::Checked);

    QTest::mouseClick(f.cmdAction(2), Qt::LeftButton);
    QVERIFY(f.choix());
    const OrderedMap<QString> colonnes = f.choix()->colonnes;
    const OrderedMap<QString> libelles = GetLibelleChampExport();
    QCOMPARE(colonnes.keys(), (QStringList{libelles.at(0).first, libelles.at(4).first, libelles.at(1).first}));
    QCOMPARE(colonnes.at(1).second, libelles.at(4).second);
    QCOMPARE(f.choix()->tri, TriExport::Aucun);
}

void TestFenetreExport::noDragFromEmptySpace()
{
    FenetreExport f(sixChamps(), true);
    f.resize(400, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTreeWidget *liste = f.lvwExport();
    const QStringList avant = lignes(liste);
    const QPoint vide(centre(liste, 0).x(), liste->viewport()->height() - 5);
    QVERIFY(!liste->itemAt(vide));
    glisser(liste, vide, centre(liste, 2));
    QCOMPARE(lignes(liste), avant);
    glisser(liste, centre(liste, 2), vide);
    QCOMPARE(lignes(liste), avant);
}

// While the button is held the row under the pointer is the drop target,
// none over empty space; the drop clears it. The drag moves neither the
// current row nor the selection: a drop that moves nothing leaves the row
// pressed as the selected one, not the last row the pointer crossed.
void TestFenetreExport::dropTargetOnlyWhileDragging()
{
    FenetreExport f(sixChamps(), true);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTreeWidget *liste = f.lvwExport();
    QWidget *v = liste->viewport();
    const QStringList avant = lignes(liste);
    const QPoint vide(centre(liste, 0).x(), liste->viewport()->height() - 5);
    QVERIFY(!liste->itemAt(vide));
    const auto selection = [liste] {
        QList<int> rangs;
        for (QTreeWidgetItem *i : liste->selectedItems())
            rangs << liste->indexOfTopLevelItem(i);
        return rangs;
    };
    QVERIFY(!f.cibleDepot());

    QTest::mousePress(v, Qt::LeftButton, {}, centre(liste, 2));
    QCOMPARE(liste->currentItem(), liste->topLevelItem(2));
    QVERIFY(!f.cibleDepot());
    QTest::mouseMove(v, centre(liste, 4));
    QCOMPARE(f.cibleDepot(), liste->topLevelItem(4));
    QTest::mouseMove(v, centre(liste, 1));
    QCOMPARE(f.cibleDepot(), liste->topLevelItem(1));
    QCOMPARE(liste->currentItem(), liste->topLevelItem(2));
    QCOMPARE(selection(), QList<int>{2});
    QTest::mouseMove(v, vide);
    QVERIFY(!f.cibleDepot());
    QTest::mouseRelease(v, Qt::LeftButton, {}, vide);
    QVERIFY(!f.cibleDepot());
    QCOMPARE(lignes(liste), avant);
    QCOMPARE(liste->currentItem(), liste->topLevelItem(2));
    QCOMPARE(selection(), QList<int>{2});

    // Dropped on itself: nothing moves, the target goes.
    QTest::mousePress(v, Qt::LeftButton, {}, centre(liste, 3));
    QTest::mouseMove(v, centre(liste, 0));
    QTest::mouseMove(v, centre(liste, 3));
    QCOMPARE(f.cibleDepot(), liste->topLevelItem(3));
    QTest::mouseRelease(v, Qt::LeftButton, {}, centre(liste, 3));
    QVERIFY(!f.cibleDepot());
    QCOMPARE(lignes(liste), avant);
    QCOMPARE(selection(), QList<int>{3});

    // From empty space: a target under the pointer, nothing moved nor
    // selected on the way.
    QTest::mousePress(v, Qt::LeftButton, {}, vide);
    const QList<int> avantGlisse = selection();
    QTest::mouseMove(v, centre(liste, 1));
    QCOMPARE(f.cibleDepot(), liste->topLevelItem(1));
    QCOMPARE(selection(), avantGlisse);
    QTest::mouseRelease(v, Qt::LeftButton, {}, centre(liste, 1));
    QVERIFY(!f.cibleDepot());
    QCOMPARE(lignes(liste), avant);

    // A drop that moves the field: the target goes, the field is the current row.
    QTest::mousePress(v, Qt::LeftButton, {}, centre(liste, 4));
    QTest::mouseMove(v, centre(liste, 1));
    QTest::mouseRelease(v, Qt::LeftButton, {}, centre(liste, 1));
    QVERIFY(!f.cibleDepot());
    QCOMPARE(liste->topLevelItem(1)->text(0), QStringLiteral("CATEGORIE"));
    QCOMPARE(liste->currentItem(), liste->topLevelItem(1));

    // Past the rows in sight, over the buttons below the list, is no row:
    // no target, and a drop there moves nothing (it moved the field to the
    // row scrolled out of sight there).
    FenetreExport g(GetLibelleChampExport(), true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTreeWidget *longue = g.lvwExport();
    const QStringList toutes = lignes(longue);
    const QPoint dessous(centre(longue, 0).x(), longue->viewport()->height() + 20);
    QVERIFY(longue->itemAt(dessous));
    QTest::mousePress(longue->viewport(), Qt::LeftButton, {}, centre(longue, 2));
    QTest::mouseMove(longue->viewport(), dessous);
    QVERIFY(!g.cibleDepot());
    QTest::mouseRelease(longue->viewport(), Qt::LeftButton, {}, dessous);
    QCOMPARE(lignes(longue), toutes);
}

// A fixed single border with its close box, no minimise nor maximise box.
void TestFenetreExport::fixedSize()
{
    FenetreExport f(sixChamps(), true);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    const QSize taille = f.size();
    f.resize(taille + QSize(200, 200));
    QCOMPARE(f.size(), taille);
    QVERIFY(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

void TestFenetreExport::sortAndSelectAll()
{
    FenetreExport f(sixChamps(), true);
    f.show();
    const QStringList defauts = test::unusableOnScreen(f, QSize(800, 600));
    QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    QVERIFY(f.optTri(0)->isChecked());
    QTest::mouseClick(f.cmdAction(0), Qt::LeftButton); // "Sélectionner tout"
    QTest::mouseClick(f.optTri(3), Qt::LeftButton);    // "Nom - Prénom"
    QTest::mouseClick(f.cmdAction(2), Qt::LeftButton);
    QVERIFY(f.choix());
    QCOMPARE(f.choix()->colonnes.size(), 6);
    QCOMPARE(f.choix()->tri, TriExport::Nom);

    // "Désélectionner tout" then "Exporter": an empty choice, not none.
    FenetreExport g(sixChamps(), true);
    g.show();
    QVERIFY(g.optTri(0)->isChecked());
    QTest::mouseClick(g.cmdAction(0), Qt::LeftButton);
    QTest::mouseClick(g.cmdAction(1), Qt::LeftButton);
    QTest::mouseClick(g.cmdAction(2), Qt::LeftButton);
    QVERIFY(g.choix());
    QCOMPARE(g.choix()->colonnes.size(), 0);
}

void TestFenetreExport::cancelGivesNothing()
{
    FenetreExport f(sixChamps(), true);
    f.show();
    cocher(f.lvwExport(), 0);
    QTest::mouseClick(f.cmdAction(3), Qt::LeftButton);
    QVERIFY(!f.choix());
    QCOMPARE(f.cmdAction(3)->text(), QStringLiteral("Annuler"));
    QCOMPARE(f.cmdAction(2)->text(), QStringLiteral("Exporter"));
}

void TestFenetreExport::ekidenHidesSort()
{
    FenetreExport f(sixChamps(), false);
    f.show();
    QVERIFY(f.fraOption()->isHidden());
    QTest::mouseClick(f.cmdAction(0), Qt::LeftButton);
    QTest::mouseClick(f.cmdAction(2), Qt::LeftButton);
    QCOMPARE(f.choix()->tri, TriExport::Aucun);
}

QTEST_MAIN(TestFenetreExport)
#include "tst_fenetreexport.moc"
