#include "database/NewDatabase.h"
#include "database/maintenance/PresenceMarker.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "testsupport/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace qp;
using namespace qp::maintenance;

namespace
{
// While set, every change of rights is refused, as on a file system that
// keeps none of its own (a FAT key mounted with a mask, a share).
std::atomic<bool> g_refusDroits{false};
} // namespace

// Stand in for the system's calls in this test program.
extern "C" int fchmod(int fd, mode_t mode)
{
    if (g_refusDroits.load()) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int chmod(const char *path, mode_t mode)
{
    if (g_refusDroits.load()) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_chmod, path, mode));
}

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
    void newMarkerIsWrittenByEveryUserFromItsFirstInstant_data();
    void newMarkerIsWrittenByEveryUserFromItsFirstInstant();
    void earlierVersionsMarkerIsReplacedWhenNobodyHoldsIt();
    void earlierVersionsMarkerHeldByAnotherWorkstationIsKept();
    void sessionComingInDuringTheReplacementKeepsItsMarker();
    void madeWhereRightsCannotBeSet();
};

namespace
{

ino_t inodeDe(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool ecritParTous(const QString &path)
{
    const QFileDevice::Permissions droits = QFileInfo(path).permissions();
    return droits.testFlag(QFileDevice::WriteGroup) && droits.testFlag(QFileDevice::WriteOther);
}

// The base folder of an installation that a second user reaches.
struct BasePartagee {
    test::DossierTemporairePartage installation;
    QString db = installation.filePath("Vindar.db");
    QString marker = PresenceMarker::markerPath(db);

    // What the folder holds: the marker, and nothing left behind by its
    // making or replacement.
    QStringList fichiers() const
    {
        return QDir(installation.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // A marker that an earlier version left, written by its maker alone.
    bool laisserMarqueurAncien() const
    {
        QFile laisse(marker);
        if (!laisse.open(QIODevice::WriteOnly))
            return false;
        laisse.close();
        return test::rendreEtranger(marker);
    }
};

// A step of the second user's sessions; an error fails it.
bool autreSession(const std::function<bool()> &etape)
{
    return test::commeAutreUtilisateur([&etape] {
        try {
            return etape();
        } catch (const Error &) {
            return false;
        }
    });
}

} // namespace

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

void TestPresenceMarker::newMarkerIsWrittenByEveryUserFromItsFirstInstant_data()
{
    QTest::addColumn<int>("umask"); // the first user's
    QTest::newRow("usual umask") << 022;
    QTest::newRow("private umask") << 077;
}

// A second user arriving at the very instant the first one's session makes
// the marker finds it written by every user: the second one can hold it
// exclusively (as a compaction does) and remove it.
void TestPresenceMarker::newMarkerIsWrittenByEveryUserFromItsFirstInstant()
{
    QFETCH(int, umask);
    const BasePartagee b;
    if (!b.installation.isValid())
        QSKIP(qPrintable(b.installation.raison()));
    int arrivees = 0;
    bool partageDesLorigine = false;
    bool secondLeTientSeul = false;
    const auto secondArrive = [&] {
        // Once: the second one's exclusive hold removes the marker as it
        // leaves, and the first one makes it again.
        if (arrivees++ > 0)
            return;
        partageDesLorigine = ecritParTous(b.marker);
        secondLeTientSeul = autreSession([&b] {
            PresenceMarker second;
            return second.acquire(b.db) && second.tryExclusive();
        });
    };
    PresenceMarker premier;
    const mode_t avant = ::umask(static_cast<mode_t>(umask));
    try {
        premier.acquire(b.db, {.afterCreation = secondArrive});
    } catch (const Error &e) {
        ::umask(avant);
        QFAIL(qPrintable(e.description()));
    }
    ::umask(avant);
    QVERIFY(arrivees >= 1);
    QVERIFY(partageDesLorigine);
    QVERIFY(secondLeTientSeul);
    QVERIFY(premier.isHeld());
    QVERIFY(ecritParTous(b.marker));
    QCOMPARE(b.fichiers(), QStringList{"Vindar.db.lck"});
}

// An earlier version made the marker for its maker alone and left it behind.
// The other user's session, alone on the base, replaces it with one that
// every user writes: it can compact and it removes the marker at close.
void TestPresenceMarker::earlierVersionsMarkerIsReplacedWhenNobodyHoldsIt()
{
    const BasePartagee b;
    if (!b.installation.isValid())
        QSKIP(qPrintable(b.installation.raison()));
    QVERIFY(b.laisserMarqueurAncien());
    QVERIFY(autreSession([&b] {
        PresenceMarker second;
        if (!second.acquire(b.db)) // still told: a start after it skips the data patch
            return false;
        if (!ecritParTous(b.marker) || b.fichiers() != QStringList{"Vindar.db.lck"} || !second.tryExclusive())
            return false;
        second.releaseExclusive();
        second.release();
        return !QFileInfo::exists(b.marker);
    }));
    QVERIFY(b.fichiers().isEmpty());
}

// The same marker while the user who made it still works on the base: the
// other user joins it as it is and neither replaces nor removes it.
void TestPresenceMarker::earlierVersionsMarkerHeldByAnotherWorkstationIsKept()
{
    const BasePartagee b;
    if (!b.installation.isValid())
        QSKIP(qPrintable(b.installation.raison()));
    PresenceMarker premier;
    QVERIFY(!premier.acquire(b.db));
    QVERIFY(test::rendreEtranger(b.marker)); // as an earlier version made it
    const ino_t fait = inodeDe(b.marker);
    QVERIFY(autreSession([&b, fait] {
        PresenceMarker second;
        if (!second.acquire(b.db) || second.tryExclusive())
            return false;
        second.release();
        return inodeDe(b.marker) == fait;
    }));
    QCOMPARE(inodeDe(b.marker), fait);
    QVERIFY(premier.tryExclusive());
    premier.releaseExclusive();
    premier.release();
    QVERIFY(b.fichiers().isEmpty());
}

// Another session of the same user opens the earlier version's marker just
// as the first one replaces it: the marker it holds stays the one under the
// name, each sees the other, and the last one out replaces and removes it.
void TestPresenceMarker::sessionComingInDuringTheReplacementKeepsItsMarker()
{
    const BasePartagee b;
    if (!b.installation.isValid())
        QSKIP(qPrintable(b.installation.raison()));
    QVERIFY(b.laisserMarqueurAncien());
    const ino_t fait = inodeDe(b.marker);
    QVERIFY(autreSession([&b, fait] {
        PresenceMarker arrivee;
        PresenceMarker premier;
        premier.acquire(b.db, {.beforeReplacement = [&] {
                            if (!arrivee.isHeld())
                                arrivee.acquire(b.db);
                        }});
        if (!arrivee.isHeld() || inodeDe(b.marker) != fait || b.fichiers() != QStringList{"Vindar.db.lck"})
            return false;
        if (premier.tryExclusive() || arrivee.tryExclusive())
            return false;
        premier.release();
        if (inodeDe(b.marker) != fait)
            return false;
        if (!arrivee.tryExclusive() || inodeDe(b.marker) == fait || !ecritParTous(b.marker))
            return false;
        arrivee.releaseExclusive();
        arrivee.release();
        return b.fichiers().isEmpty();
    }));
}

// A base on a file system that refuses every change of rights (a FAT key
// mounted with a 077 mask): the base is made, its marker too, and the base
// is opened, by the first session and by the next; rights that cannot be set
// are no failure.
void TestPresenceMarker::madeWhereRightsCannotBeSet()
{
    QTemporaryDir dir;
    const QString db = dir.filePath("base/Vindar.db");
    const QString marker = PresenceMarker::markerPath(db);
    g_refusDroits = true;
    const auto finRefus = qScopeGuard([] { g_refusDroits = false; });
    // Refused indeed, as on such a key.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), -1);
    schema::createDatabase(db);
    PresenceMarker premiere;
    PresenceMarker seconde;
    try {
        QVERIFY(!premiere.acquire(db));
        QVERIFY(QFileInfo::exists(marker));
        Database base;
        base.open(db);
        QCOMPARE(base.scalar("SELECT count(*) FROM tCompetition").toInt(), 0);
        QVERIFY(seconde.acquire(db));
    } catch (const Error &e) {
        QFAIL(qPrintable(e.description()));
    }
    // Nothing left beside the base but its marker.
    QCOMPARE(QDir(dir.filePath("base")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"Vindar.db", "Vindar.db.lck"}));
    premiere.release();
    QVERIFY(QFileInfo::exists(marker));
    seconde.release();
    QVERIFY(!QFileInfo::exists(marker));
}

QTEST_GUILESS_MAIN(TestPresenceMarker)
#include "tst_presencemarker.moc"
