#include "database/maintenance/PresenceMarker.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::maintenance;

class TestPresenceMarker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createdAtOpenAndRemovedAtCleanClose();
    void lastSessionRemovesIt();
    void exclusiveHoldNeedsEveryOtherSessionGone();
    void leftoverOfACrashIsReportedOnceThenCleared();
    void cannotJoinWhileHeldExclusively();
};

void TestPresenceMarker::createdAtOpenAndRemovedAtCleanClose()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Vindar.db");
    const QString marker = PresenceMarker::markerPath(db);
    QCOMPARE(marker, db + ".lck");
    PresenceMarker m;
    QVERIFY(!m.acquire(db));
    QVERIFY(QFileInfo::exists(marker));
    m.release();
    QVERIFY(!QFileInfo::exists(marker));
}

void TestPresenceMarker::lastSessionRemovesIt()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Vindar.db");
    PresenceMarker a;
    PresenceMarker b;
    QVERIFY(!a.acquire(db));
    QVERIFY(b.acquire(db));
    a.release();
    QVERIFY(QFileInfo::exists(PresenceMarker::markerPath(db)));
    b.release();
    QVERIFY(!QFileInfo::exists(PresenceMarker::markerPath(db)));
}

void TestPresenceMarker::exclusiveHoldNeedsEveryOtherSessionGone()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Vindar.db");
    PresenceMarker a;
    a.acquire(db);
    {
        PresenceMarker b;
        b.acquire(db);
        QVERIFY(!a.tryExclusive());
    }
    QVERIFY(a.tryExclusive());
    a.releaseExclusive();
    PresenceMarker c;
    c.acquire(db); // shared again: others can join
    QVERIFY(!a.tryExclusive());
}

void TestPresenceMarker::leftoverOfACrashIsReportedOnceThenCleared()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Vindar.db");
    QFile leftover(PresenceMarker::markerPath(db));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    PresenceMarker m;
    QVERIFY(m.acquire(db));
    QVERIFY(m.tryExclusive()); // nobody holds it: only a leftover
    m.releaseExclusive();
    m.release();
    QVERIFY(!leftover.exists());
    QVERIFY(!m.acquire(db));
}

void TestPresenceMarker::cannotJoinWhileHeldExclusively()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("Vindar.db");
    PresenceMarker a;
    a.acquire(db);
    QVERIFY(a.tryExclusive());
    PresenceMarker b;
    try {
        b.acquire(db);
        QFAIL("joined a marker held exclusively");
    } catch (const Error &e) {
        QCOMPARE(e.number(), kFileInUseNumber);
    }
    QVERIFY(!b.isHeld());
    a.releaseExclusive();
    b.acquire(db);
    QVERIFY(b.isHeld());
}

QTEST_GUILESS_MAIN(TestPresenceMarker)
#include "tst_presencemarker.moc"
