#include "database/NewDatabase.h"
#include "database/maintenance/PresenceMarker.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "testsupport/OtherUser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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
    void secondUserOfTheInstallationWritesTheBase_data();
    void secondUserOfTheInstallationWritesTheBase();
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

void TestPresenceMarker::secondUserOfTheInstallationWritesTheBase_data()
{
    QTest::addColumn<int>("umask"); // the first user's
    QTest::newRow("usual umask") << 022;
    QTest::newRow("private umask") << 077;
}

// Two users of one installation that every user writes: the first one's
// start makes the base folder and the working file and keeps the file open;
// the second joins the marker and writes into the file, whatever the first
// one's umask.
void TestPresenceMarker::secondUserOfTheInstallationWritesTheBase()
{
    QFETCH(int, umask);
    const test::DossierTemporairePartage installation;
    if (!installation.isValid())
        QSKIP(qPrintable(installation.raison()));
    const QString dossier = installation.filePath("base");
    const QString db = dossier + "/Vindar.db";
    PresenceMarker premier;
    const mode_t avant = ::umask(static_cast<mode_t>(umask));
    bool existait = true;
    try {
        schema::createDatabase(db);
        existait = premier.acquire(db);
    } catch (const Error &e) {
        ::umask(avant);
        QFAIL(qPrintable(e.description()));
    }
    ::umask(avant);
    QVERIFY(!existait);
    for (const QString &fait : {dossier, db, PresenceMarker::markerPath(db)}) {
        const QFileDevice::Permissions droits = QFileInfo(fait).permissions();
        QVERIFY2(droits.testFlag(QFileDevice::WriteGroup) && droits.testFlag(QFileDevice::WriteOther),
                 qPrintable(fait));
        QVERIFY2(droits.testFlag(QFileDevice::ReadOther), qPrintable(fait));
    }
    QVERIFY(QFileInfo(dossier).permissions().testFlag(QFileDevice::ExeOther));
    QVERIFY(test::commeAutreUtilisateur([&db] {
        try {
            PresenceMarker second;
            if (!second.acquire(db))
                return false;
            Database base;
            base.open(db);
            base.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075001', 'Paris')");
            return base.scalar("SELECT count(*) FROM tClub WHERE noclub = '075001'").toInt() == 1;
        } catch (const Error &) {
            return false;
        }
    }));
    Database base;
    base.open(db);
    QCOMPARE(base.scalar("SELECT count(*) FROM tClub WHERE noclub = '075001'").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestPresenceMarker)
#include "tst_presencemarker.moc"
