#include "platform/ExclusiveFileLock.h"
#include "testsupport/OtherUser.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace qp;

namespace
{
// The system's refusal that every lock of this program meets while set (0:
// none), as on a shared folder whose server keeps no locks.
std::atomic<int> g_refusVerrou{0};
} // namespace

// Stands in for the system's call in this test program.
extern "C" int flock(int fd, int operation)
{
    if (const int refus = g_refusVerrou.load(); refus != 0) {
        errno = refus;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

class TestFileLock : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::DossierTemporairePartage> m_dir;
    QString m_dossier;

    QString verrou() const { return QDir(m_dossier).filePath(QStringLiteral("VindarVindor.ini.lock")); }

private Q_SLOTS:
    void init()
    {
        // The second user must reach the folder, or every step it takes fails.
        m_dir = std::make_unique<test::DossierTemporairePartage>();
        if (!m_dir->isValid())
            QSKIP(qPrintable(m_dir->raison()));
        m_dossier = m_dir->filePath(QStringLiteral("base"));
        QVERIFY(QDir().mkpath(m_dossier));
        QVERIFY(test::partagerDossier(m_dossier));
    }

    // One holder at a time, two opens of one process included; the file
    // goes with the lock.
    void oneHolderAtATime()
    {
        ExclusiveFileLock a(verrou());
        ExclusiveFileLock b(verrou());
        QVERIFY(a.tryLock());
        QVERIFY(QFileInfo::exists(verrou()));
        QVERIFY(!b.tryLock());
        QVERIFY(!test::commeAutreUtilisateur([this] { return ExclusiveFileLock(verrou()).tryLock(); }));
        a.unlock();
        QVERIFY(!QFileInfo::exists(verrou()));
        QVERIFY(b.tryLock());
        QVERIFY(!a.tryLock());
    }

    // A holder killed while holding the lock keeps it no longer: another
    // user takes it and, letting it go, removes the file.
    void killedHolderLeavesNothingHeld()
    {
        const pid_t tenant = ::fork();
        if (tenant == 0) {
            ExclusiveFileLock v(verrou());
            if (v.tryLock())
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(tenant, &status, 0), tenant);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(QFileInfo::exists(verrou()));
        QVERIFY(test::commeAutreUtilisateur([this] {
            ExclusiveFileLock v(verrou());
            return v.tryLock();
        }));
        QVERIFY(!QFileInfo::exists(verrou()));
    }

    // The lock file of an earlier version, left by a writer that no longer
    // exists and that the next user cannot write: taken all the same, and
    // cleared.
    void leftoverOfAnotherUser()
    {
        QFile f(verrou());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(test::processusTermine()) + "\nquorel-pedral\nposte\n");
        f.close();
        QVERIFY(test::rendreEtranger(verrou()));
        QVERIFY(test::commeAutreUtilisateur([this] {
            ExclusiveFileLock v(verrou());
            return v.tryLock();
        }));
        QVERIFY(!QFileInfo::exists(verrou()));
    }

    // A system that refuses locks on the folder makes the lock impossible,
    // told at once to a caller that waits for its turn: never a wait without
    // end.
    void refusedBySystemIsImpossible()
    {
        g_refusVerrou = ENOLCK;
        ExclusiveFileLock v(verrou());
        std::atomic<bool> fini{false};
        bool pris = true;
        std::thread attente([&] {
            pris = v.lock();
            fini = true;
        });
        const auto attendre = [&] { QTRY_VERIFY_WITH_TIMEOUT(fini.load(), 10000); };
        attendre();
        g_refusVerrou = 0;
        attente.join();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!pris);
        QVERIFY(!v.isLocked());
    }

    void madeWithTheFolderRights_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("others");
        QTest::newRow("every user of the machine") << true << true;
        QTest::newRow("the users of one group") << true << false;
        QTest::newRow("its owner alone") << false << false;
    }

    // Whatever the maker's umask, the lock file is read by everyone and
    // written as its folder is.
    void madeWithTheFolderRights()
    {
        QFETCH(bool, group);
        QFETCH(bool, others);
        QFileDevice::Permissions droits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
        if (group)
            droits |= QFileDevice::WriteGroup;
        if (others)
            droits |= QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(m_dossier, droits));
        const mode_t avant = ::umask(077);
        ExclusiveFileLock v(verrou());
        const bool pris = v.tryLock();
        ::umask(avant);
        QVERIFY(pris);
        const QFileDevice::Permissions lus = QFileInfo(verrou()).permissions();
        QVERIFY(lus.testFlag(QFileDevice::ReadGroup));
        QVERIFY(lus.testFlag(QFileDevice::ReadOther));
        QVERIFY(lus.testFlag(QFileDevice::WriteOwner));
        QCOMPARE(lus.testFlag(QFileDevice::WriteGroup), group);
        QCOMPARE(lus.testFlag(QFileDevice::WriteOther), others);
    }
};

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
