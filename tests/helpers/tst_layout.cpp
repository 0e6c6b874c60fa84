#include "core/Layout.h"
#include "helpers/LayoutFixtures.h"
#include "platform/Error.h"

#include <QTest>

using namespace qp;
using namespace qp::layout;
using qp::test::ctl;

namespace
{

// Name of the container of a control (the window's own name at the top).
QString containerName(Window &w, const QString &name, int index)
{
    const Control *c = w.containerOf(w.at(name, index));
    return c ? c->key() : w.name;
}

bool sameTree(const std::list<Control> &a, const std::list<Control> &b)
{
    if (a.size() != b.size())
        return false;
    auto ib = b.begin();
    for (const Control &ca : a) {
        const Control &cb = *ib++;
        if (ca.key() != cb.key() || ca.left != cb.left || ca.top != cb.top || ca.width != cb.width ||
            ca.height != cb.height || ca.visible != cb.visible || !sameTree(ca.children, cb.children))
            return false;
    }
    return true;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screenValues_data();
    void screenValues();
    void openingDialogOnTheReferenceScreen();
    void openingDialogLists_data();
    void openingDialogLists();
    void reportPreview();
    void otherWindowsKeepTheirDesign_data();
    void otherWindowsKeepTheirDesign();
    void qualifiablesNormalAndMaximised();
    void recordWindows();
    void recordWindowsOnAWideScreen();
    void workspaceIndividual();
    void workspaceEkiden();
    void workspaceWithoutManagementType();
    void workspaceTwiceMovesTheSearchButtonBack();
    void workspaceOnAWideScreen();
    void resultsPageOfAFixedDurationRace();
    void resultsPageOfAnyOtherRace_data();
    void resultsPageOfAnyOtherRace();
    void resultsPageOtherOptionChangesNothing();
    void missingControlOrArgumentIsAnError();
};

void TestLayout::screenValues_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("fx");
    QTest::addColumn<double>("fy");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<double>("fullWidth");
    QTest::addColumn<double>("fullHeight");
    QTest::newRow("640x480") << 640 << 480 << 1.0 << 1.0 << 9600 << 7200 << 9450.0 << 6300.0;
    QTest::newRow("800x600") << 800 << 600 << 1.0 << 1.0 << 12000 << 9000 << 11850.0 << 8100.0;
    QTest::newRow("1024x768") << 1024 << 768 << 1.28 << 1.28 << 15360 << 11520 << 15168.0 << 10368.0;
    QTest::newRow("1280x1024") << 1280 << 1024 << 1.6 << 1024 / 600.0 << 19200 << 15360 << 18960.0 << 13824.0;
    QTest::newRow("1920x1080") << 1920 << 1080 << 2.4 << 1.8 << 28800 << 16200 << 28440.0 << 14580.0;
    // Beyond 2184 pixels the twips no longer fit 16 bits.
    QTest::newRow("2560x1440") << 2560 << 1440 << 3.2 << 2.4 << 38400 << 21600 << 37920.0 << 19440.0;
    QTest::newRow("3840x2160") << 3840 << 2160 << 4.8 << 3.6 << 57600 << 32400 << 56880.0 << 29160.0;
}

void TestLayout::screenValues()
{
    QFETCH(int, w);
    QFETCH(int, h);
    const Metrics m = Metrics::forScreen(w, h);
    QTEST(m.fx, "fx");
    QTEST(m.fy, "fy");
    QTEST(int(m.W), "W");
    QTEST(int(m.H), "H");
    Window etat = test::designEtat();
    layout::RedimensionnerForm(etat, m, 0);
    QTEST(etat.width, "fullWidth");
    QTEST(etat.height, "fullHeight");
}

void TestLayout::openingDialogOnTheReferenceScreen()
{
    Window w = test::designOuvrir();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 0);
    QCOMPARE(w.at("lvwCompet", 0).width, 4800.0);
    QCOMPARE(w.at("lvwCompet", 0).height, 4395.0);
    QCOMPARE(w.at("fraBouton", 0).left, 4890.0);
    QCOMPARE(w.at("fraBouton", 0).top, 2422.5);
    QCOMPARE(w.at("lvwCompet", 1).left, 5610.0);
    QCOMPARE(w.at("lvwCompet", 1).top, 1080.0);
    QCOMPARE(w.at("lblNbCompet", 0).top, 5475.0);
    QCOMPARE(w.at("lblNbCompet", 0).left, 90.0);
    QCOMPARE(w.at("lblNbCompet", 1).top, 5475.0);
    QCOMPARE(w.at("lblNbCompet", 1).left, 5610.0);
    QCOMPARE(w.at("fraBouton", 1).left, 8025.0);
    QCOMPARE(w.at("fraBouton", 1).top, 5475.0);
    QCOMPARE(w.at("fraP", 0).width, 10320.0);
    QCOMPARE(w.at("fraCrit", 1).left, 5610.0);
    QCOMPARE(w.width, 10530.0);
    QCOMPARE(w.height, 6355.0);
}

void TestLayout::openingDialogLists_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("listHeight");
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<double>("windowHeight");
    QTest::newRow("640x480") << 640 << 480 << 4800.0 << 4395.0 << 10530.0 << 6355.0;
    QTest::newRow("1024x768") << 1024 << 768 << 6144.0 << 5625.6 << 13218.0 << 7585.6;
    QTest::newRow("1280x1024") << 1280 << 1024 << 7680.0 << 7500.8 << 16290.0 << 9460.8;
    QTest::newRow("2560x1440") << 2560 << 1440 << 15360.0 << 10548.0 << 31650.0 << 12508.0;
}

void TestLayout::openingDialogLists()
{
    QFETCH(int, w);
    QFETCH(int, h);
    Window win = test::designOuvrir();
    layout::RedimensionnerForm(win, Metrics::forScreen(w, h), 0);
    QTEST(win.at("lvwCompet", 0).width, "listWidth");
    QTEST(win.at("lvwCompet", 0).height, "listHeight");
    QTEST(win.at("lvwCompet", 1).width, "listWidth");
    QTEST(win.width, "windowWidth");
    QTEST(win.height, "windowHeight");
}

void TestLayout::reportPreview()
{
    Window w = test::designEtat();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 0);
    QCOMPARE(w.at("cmdFermer").left, 10650.0);
    QCOMPARE(w.at("cmdFermer").top, 7725.0);
    QCOMPARE(w.at("CRViewer1").width, 11850.0);
    QCOMPARE(w.at("CRViewer1").height, 7725.0);
}

void TestLayout::otherWindowsKeepTheirDesign_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("fParam") << "fParam";
    QTest::newRow("fExport") << "fExport";
    // Names compare exactly.
    QTest::newRow("fetat") << "fetat";
}

void TestLayout::otherWindowsKeepTheirDesign()
{
    QFETCH(QString, name);
    Window w = test::designEtat();
    w.name = name;
    const Window before = w;
    layout::RedimensionnerForm(w, Metrics::forScreen(1920, 1080), 1);
    QCOMPARE(w.width, before.width);
    QCOMPARE(w.height, before.height);
    QVERIFY(sameTree(w.controls, before.controls));
}

void TestLayout::qualifiablesNormalAndMaximised()
{
    Window w = test::designQualifiable();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 0);
    QCOMPARE(w.width, 11850.0);
    QCOMPARE(w.height, 8100.0);
    QCOMPARE(w.at("fraBouton").top, 7200.0);
    QCOMPARE(w.at("dbgDonnee", 31).left, 90.0);
    QCOMPARE(w.at("dbgDonnee", 31).width, 11570.0);
    QCOMPARE(w.at("dbgDonnee", 31).height, 6540.0);
    QCOMPARE(w.at("lblNbQualif").left, 9770.0);
    QCOMPARE(w.at("lblNbQualif").top, 7200.0);

    // Maximised: the size stays, the controls follow it.
    Window m = test::designQualifiable();
    m.state = WindowState::Maximized;
    layout::RedimensionnerForm(m, Metrics::forScreen(1920, 1080), 0);
    QCOMPARE(m.width, 10000.0);
    QCOMPARE(m.height, 7000.0);
    QCOMPARE(m.at("fraBouton").top, 6100.0);
    QCOMPARE(m.at("dbgDonnee", 31).width, 9720.0);
    QCOMPARE(m.at("dbgDonnee", 31).height, 5440.0);
    QCOMPARE(m.at("lblNbQualif").left, 7920.0);
}

void TestLayout::recordWindows()
{
    const Metrics m = Metrics::forScreen(800, 600);
    Window r = test::designRecord("fRecord");
    layout::RedimensionnerForm(r, m, 0);
    QCOMPARE(r.width, 11000.0);
    QCOMPARE(r.height, 8000.0);
    QCOMPARE(r.at("cmdFermer").top, 7175.0);
    QCOMPARE(r.at("fraMaj").top, 6200.0);
    QCOMPARE(r.at("lblNbRecord").top, 5870.0);
    QCOMPARE(r.at("lvwRecord").height, 5270.0);

    Window g = test::designRecord("fGestionRecord");
    layout::RedimensionnerForm(g, m, 0);
    QCOMPARE(g.width, 11850.0);
    QCOMPARE(g.height, 5400.0);
    QCOMPARE(g.at("dbgDonnee", 0).width, 11460.0);
    QCOMPARE(g.at("cmdAction", 0).top, 4525.0);
    QCOMPARE(g.at("cmdAction", 0).left, 10530.0);
    QCOMPARE(g.at("lblNbRecord").top, 4120.0);
    QCOMPARE(g.at("lblNbRecord").left, 9610.0);
    QCOMPARE(g.at("dbgDonnee", 0).height, 3220.0);

    Window p = test::designRecord("fGestionPodium");
    layout::RedimensionnerForm(p, m, 0);
    QCOMPARE(p.width, 11850.0);
    QCOMPARE(p.height, 5400.0);
    QCOMPARE(p.at("fraOption", 2).top, 4300.0);
    QCOMPARE(p.at("lblNbPodium").top, 4300.0);
    QCOMPARE(p.at("lblNbPodium").left, 9610.0);
    QCOMPARE(p.at("dbgDonnee", 0).height, 3400.0);

    // The record windows are laid out with the results-page option too.
    Window again = test::designRecord("fRecord");
    layout::RedimensionnerForm(again, m, 0, {2, QVariant()});
    QCOMPARE(again.height, 8000.0);
}

void TestLayout::recordWindowsOnAWideScreen()
{
    // 2560 pixels are 38400 twips: beyond a 16-bit integer, carried in 32 bits.
    const Metrics m = Metrics::forScreen(2560, 1440);
    Window r = test::designRecord("fRecord");
    layout::RedimensionnerForm(r, m, 0);
    QCOMPARE(r.height, 20600.0);
    QCOMPARE(r.at("lvwRecord").height, 20600.0 - 375 - 450 - 900 - 75 - 255 - 75 - 600);
    Window g = test::designRecord("fGestionRecord");
    layout::RedimensionnerForm(g, m, 0);
    QCOMPARE(g.width, 37920.0);
    QCOMPARE(g.height, 12960.0);
    QCOMPARE(g.at("cmdAction", 0).left, 37920.0 - 1200 - 120);
}

void TestLayout::workspaceIndividual()
{
    Window w = test::designCompet();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 1);
    QCOMPARE(w.width, 11850.0);
    QCOMPARE(w.height, 8100.0);
    for (int i = 0; i <= 9; ++i) {
        const Control &page = w.at("fraPropriete", i);
        QCOMPARE(page.top, 480.0);
        QCOMPARE(page.left, 4645.0);
        QCOMPARE(page.height, 7420.0);
        QCOMPARE(page.width, 7105.0);
    }
    QCOMPARE(w.at("tvwCompet").width, 4485.0);
    QCOMPARE(w.at("tvwCompet").height, 7420.0);
    QCOMPARE(w.at("lblTitreCompet").width, 4485.0);

    // Entry form in page 4, its address block shown.
    QCOMPARE(containerName(w, "fraSousPropriete", 12), QString("fraPropriete(4)"));
    QCOMPARE(containerName(w, "fraContainer", 12), QString("fraPropriete(4)"));
    QCOMPARE(w.at("fraSousPropriete", 12).left, 30.0);
    QCOMPARE(w.at("fraSousPropriete", 12).top, 195.0);
    QCOMPARE(w.at("fraSousPropriete", 12).height, 1900.0);
    QCOMPARE(w.at("fraContainer", 9).left, 30.0);
    QCOMPARE(w.at("fraContainer", 9).top, 2095.0);
    QCOMPARE(w.at("fraContainer", 12).left, 5030.0);
    QCOMPARE(w.at("fraContainer", 12).top, 2095.0);
    QCOMPARE(w.at("fraContainer", 13).width, 5000.0);
    QVERIFY(w.at("fraContainer", 10).visible);

    // Page 0, entry by list.
    QCOMPARE(w.at("fraContainer", 6).top, 6920.0);
    QCOMPARE(w.at("chkSaisieAuto", 0).top, 6665.0);
    QCOMPARE(w.at("cmdActionEngagement", 4).left, 3300.0);
    QCOMPARE(w.at("cmdActionEngagement", 4).top, 6665.0);
    QCOMPARE(w.at("ChkPlageSaisie", 0).left, 3630.0);
    QCOMPARE(w.at("lblPlageSaisie", 0).left, 3860.0);
    QCOMPARE(w.at("dbgDonnee", 0).width, 6865.0);
    QCOMPARE(w.at("dbgDonnee", 0).height, 6425.0);
    QCOMPARE(w.at("lblNbEnreg", 0).left, 5485.0);
    QCOMPARE(w.at("lblNbEnreg", 0).top, 6665.0);

    // Page 4, entry card.
    QCOMPARE(w.at("dbgDonnee", 4).top, 2595.0);
    QCOMPARE(w.at("dbgDonnee", 4).width, 6865.0);
    QCOMPARE(w.at("dbgDonnee", 4).height, 4350.0);
    QCOMPARE(w.at("fraContainer", 5).top, 6915.0);
    QCOMPARE(w.at("lblNbEnreg", 4).top, 6915.0);
    QCOMPARE(w.at("lblNbEnreg", 4).left, 5485.0);
    QCOMPARE(w.at("ChkPlageSaisie", 4).left, 1350.0);
    QCOMPARE(w.at("lblPlageSaisie", 4).left, 1580.0);

    // Pages 3, 6, 8, 5.
    QCOMPARE(w.at("dbgDonnee", 3).height, 6420.0);
    QCOMPARE(w.at("lblNbEnreg", 3).top, 6660.0);
    QCOMPARE(w.at("fraContainer", 7).top, 6660.0);
    QCOMPARE(w.at("dbgDonnee", 6).height, 4340.0);
    QCOMPARE(w.at("fraContainer", 3).top, 4580.0);
    QCOMPARE(w.at("fraSousPropriete", 14).top, 5820.0);
    QCOMPARE(w.at("fraContainer", 2).top, 5220.0);
    QCOMPARE(w.at("dbgDonnee", 8).height, 4980.0);
    QCOMPARE(w.at("fraSousPropriete", 11).top, 5320.0);
    QCOMPARE(w.at("fraSousPropriete", 11).left, 30.0);
    QCOMPARE(w.at("dbgDonnee", 5).height, 4880.0);
    QCOMPARE(w.at("lblNbEnreg", 5).top, 5120.0);

    // Page 9 is an Ekiden page: untouched.
    QCOMPARE(w.at("dbgDonnee", 9).top, 240.0);
    QCOMPARE(w.at("dbgDonnee", 9).width, 6700.0);
}

void TestLayout::workspaceEkiden()
{
    Window w = test::designCompet();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 2);
    QCOMPARE(containerName(w, "fraContainer", 12), QString("fraPropriete(9)"));
    QCOMPARE(containerName(w, "fraSousPropriete", 12), QString("fraPropriete(4)"));
    QCOMPARE(w.at("fraContainer", 13).top, 6920.0);
    QCOMPARE(w.at("fraContainer", 12).top, 6920.0);
    QCOMPARE(w.at("fraContainer", 12).left, 5030.0);
    QVERIFY(!w.at("fraContainer", 10).visible);
    QCOMPARE(w.at("fraSousPropriete", 12).top, 195.0);

    QCOMPARE(w.at("dbgDonnee", 9).top, 230.0);
    QCOMPARE(w.at("dbgDonnee", 9).width, 6865.0);
    QCOMPARE(w.at("fraSousPropriete", 16).width, 6865.0);
    QCOMPARE(w.at("fraSousPropriete", 16).top, 5120.0);
    QCOMPARE(w.at("dbgDonnee", 16).left, 15.0);
    QCOMPARE(w.at("dbgDonnee", 16).width, 6835.0);
    QCOMPARE(w.at("fraContainer", 11).top, 4720.0);
    QCOMPARE(w.at("dbgDonnee", 9).height, 4490.0);
    QCOMPARE(w.at("lblNbEnreg", 9).top, 4720.0);
    QCOMPARE(w.at("lblNbEnreg", 9).left, 5485.0);
    QCOMPARE(w.at("ChkPlageSaisie", 9).left, 5300.0);
    QCOMPARE(w.at("lblPlageSaisie", 9).left, 5530.0);
    QCOMPARE(w.at("lblPlageSaisie", 9).top, 4720.0);

    // Page 4's grid is not re-arranged.
    QCOMPARE(w.at("dbgDonnee", 4).top, 2900.0);
    QCOMPARE(w.at("dbgDonnee", 4).width, 6700.0);
}

void TestLayout::workspaceWithoutManagementType()
{
    Window w = test::designCompet();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 0);
    QCOMPARE(containerName(w, "fraContainer", 12), QString("fraPropriete(4)"));
    QCOMPARE(w.at("fraContainer", 12).top, 2300.0);
    QVERIFY(!w.at("fraContainer", 10).visible);
    QCOMPARE(w.at("dbgDonnee", 4).top, 2900.0);
    QCOMPARE(w.at("dbgDonnee", 9).top, 240.0);
    // The common pages are still laid out.
    QCOMPARE(w.at("dbgDonnee", 0).height, 6425.0);
}

void TestLayout::workspaceTwiceMovesTheSearchButtonBack()
{
    Window w = test::designCompet();
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 2);
    layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 1);
    QCOMPARE(containerName(w, "fraContainer", 12), QString("fraPropriete(4)"));
    QCOMPARE(w.at("fraContainer", 12).top, 2095.0);
    QCOMPARE(w.find("fraPropriete", 9)->children.size(), size_t(7));
}

void TestLayout::workspaceOnAWideScreen()
{
    Window w = test::designCompet();
    layout::RedimensionnerForm(w, Metrics::forScreen(2560, 1440), 1);
    QCOMPARE(w.width, 37920.0);
    QCOMPARE(w.height, 19440.0);
    const Control &page = w.at("fraPropriete", 0);
    QCOMPARE(page.width, 37920.0 - 4645 - 100);
    QCOMPARE(page.height, 19440.0 - 480 - 200);
    QCOMPARE(w.at("dbgDonnee", 0).width, page.width - 240);
    QCOMPARE(w.at("dbgDonnee", 0).height, page.height - 100 - 400 - 255 - 240);

    Window w1280 = test::designCompet();
    layout::RedimensionnerForm(w1280, Metrics::forScreen(1280, 1024), 1);
    QCOMPARE(w1280.width, 18960.0);
    QCOMPARE(w1280.height, 13824.0);
    QCOMPARE(w1280.at("fraPropriete", 6).width, 14215.0);
    QCOMPARE(w1280.at("dbgDonnee", 6).width, 13975.0);
}

void TestLayout::resultsPageOfAFixedDurationRace()
{
    Window w = test::designCompet();
    const Metrics m = Metrics::forScreen(800, 600);
    layout::RedimensionnerForm(w, m, 1);
    layout::RedimensionnerForm(w, m, 1, {1, true});
    QCOMPARE(w.at("dbgDonnee", 6).height, 2500.0);
    QCOMPARE(w.at("fraContainer", 3).left, 120.0);
    QCOMPARE(w.at("fraContainer", 3).top, 2740.0);
    const Control &tours = w.at("fraSousPropriete", 17);
    QCOMPARE(tours.top, 3290.0);
    QCOMPARE(tours.height, 4030.0);
    QVERIFY(tours.visible);
    QCOMPARE(w.at("fraContainer", 14).top, 3700.0);
    QCOMPARE(w.at("dbgDonnee", 17).height, 3430.0);
    // The window's own layout is not run again.
    QCOMPARE(w.width, 11850.0);
}

void TestLayout::resultsPageOfAnyOtherRace_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("null counts as false") << QVariant();
}

void TestLayout::resultsPageOfAnyOtherRace()
{
    QFETCH(QVariant, flag);
    Window w = test::designCompet();
    const Metrics m = Metrics::forScreen(800, 600);
    layout::RedimensionnerForm(w, m, 1);
    layout::RedimensionnerForm(w, m, 1, {1, true});
    layout::RedimensionnerForm(w, m, 1, {1, flag});
    QCOMPARE(w.at("fraContainer", 3).top, 6960.0);
    QCOMPARE(w.at("dbgDonnee", 6).height, 6690.0);
    QCOMPARE(w.at("fraContainer", 3).left, 120.0);
    QVERIFY(!w.at("fraSousPropriete", 17).visible);
}

void TestLayout::resultsPageOtherOptionChangesNothing()
{
    Window w = test::designCompet();
    const Window before = w;
    layout::RedimensionnerForm(w, Metrics::forScreen(1024, 768), 1, {2, true});
    QCOMPARE(w.width, before.width);
    QVERIFY(sameTree(w.controls, before.controls));
}

void TestLayout::missingControlOrArgumentIsAnError()
{
    Window w = test::designOuvrir();
    w.controls.pop_back(); // fraBouton(1)
    QVERIFY_THROWS_EXCEPTION(qp::Error, layout::RedimensionnerForm(w, Metrics::forScreen(800, 600), 0));
    try {
        Window e = test::designEtat();
        e.at("fraBouton", 3);
        QFAIL("no error");
    } catch (const qp::Error &e) {
        QCOMPARE(e.number(), 340);
    }
    Window c = test::designCompet();
    QVERIFY_THROWS_EXCEPTION(qp::Error, layout::RedimensionnerForm(c, Metrics::forScreen(800, 600), 1, {1}));
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
