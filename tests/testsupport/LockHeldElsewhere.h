#pragma once

// Another process holding a lock file of the program (the settings writers'
// lock): another user's writer at work, stopped or hung.

#include "platform/ExclusiveFileLock.h"

#include <QString>

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qp::test
{

// The lock held by a child process until release() or the object goes; at
// the latest after `auPlusTardMs` when given (a safety net, so that a
// program that blocks on the lock ends the test rather than hanging it).
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere(const QString &lockPath, int auPlusTardMs = -1)
    {
        int held[2] = {-1, -1};
        if (::pipe(held) != 0 || ::pipe(m_release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ExclusiveFileLock lock(lockPath);
            const char ok = lock.tryLock() ? 1 : 0;
            if (::write(held[1], &ok, 1) == 1 && ok) {
                pollfd attente{m_release[0], POLLIN, 0};
                while (::poll(&attente, 1, auPlusTardMs) < 0 && errno == EINTR) {
                }
            }
            ::_exit(0);
        }
        char ok = 0;
        m_held = m_pid > 0 && ::read(held[0], &ok, 1) == 1 && ok == 1;
        ::close(held[0]);
        ::close(held[1]);
    }
    ~LockHeldElsewhere() { release(); }
    LockHeldElsewhere(const LockHeldElsewhere &) = delete;
    LockHeldElsewhere &operator=(const LockHeldElsewhere &) = delete;
    bool held() const { return m_held; }
    void release()
    {
        if (m_pid <= 0)
            return;
        const char go = 1;
        (void)::write(m_release[1], &go, 1);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_release[0]);
        ::close(m_release[1]);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release[2] = {-1, -1};
    bool m_held = false;
};

} // namespace qp::test
