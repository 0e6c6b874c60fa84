/*
 * Checks the arithmetic that turns a screen size in pixels into factors and window sizes in twips.
 * Metrics::forScreen comes first in each test, and its result feeds the function under test. The
 * expected values are written out as numbers, so a changed constant shows up in several rows at
 * once.
 */
#include "core/Layout.h"

#include <QTest>

using namespace qp;
using namespace qp::layout;

// The screen rules of the windows' sizes, in twips.
class TestLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void screenValues_data();
    void screenValues();
    void openingDialogLists_data();
    void openingDialogLists();
    void recordWindowHeight_data();
    void recordWindowHeight();
};

// The twips are pixels times 15. The factors are the size divided by 800 and by 600, but not less
// than 1, as the 640x480 row shows. The full size takes off 150 fx and 900 fy: for 1024x768 that
// is 15360 - 192 = 15168 and 11520 - 1152 = 10368.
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
    const Twips plein = pleinEcran(m);
    QTEST(plein.width, "fullWidth");
    QTEST(plein.height, "fullHeight");
}

// The lists measure 4800 fx by 4395 fy, so 1024x768 gives 4800 x 1.28 = 6144 and 4395 x 1.28 =
// 5625.6. Fractions of a twip are kept.
void TestLayout::openingDialogLists_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("listWidth");
    QTest::addColumn<double>("listHeight");
    QTest::newRow("640x480") << 640 << 480 << 4800.0 << 4395.0;
    QTest::newRow("800x600") << 800 << 600 << 4800.0 << 4395.0;
    QTest::newRow("1024x768") << 1024 << 768 << 6144.0 << 5625.6;
    QTest::newRow("1280x1024") << 1280 << 1024 << 7680.0 << 7500.8;
    QTest::newRow("2560x1440") << 2560 << 1440 << 15360.0 << 10548.0;
}

void TestLayout::openingDialogLists()
{
    QFETCH(int, w);
    QFETCH(int, h);
    const Twips listes = listesOuvrir(Metrics::forScreen(w, h));
    QTEST(listes.width, "listWidth");
    QTEST(listes.height, "listHeight");
}

void TestLayout::recordWindowHeight_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("height");
    QTest::newRow("480") << 480 << 6200.0;
    QTest::newRow("600") << 600 << 8000.0;
    QTest::newRow("1080") << 1080 << 15200.0;
    QTest::newRow("2160") << 2160 << 31400.0;
}

// The reference records window: the screen's height less 1000 twips,
// whatever the factors.
void TestLayout::recordWindowHeight()
{
    QFETCH(int, h);
    // The width is the same for each row, since only the height varies: 1080 x 15 - 1000 = 15200.
    QTEST(hauteurFenetreRecord(Metrics::forScreen(1920, h)), "height");
}

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
