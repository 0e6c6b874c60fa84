#pragma once

#include "platform/Error.h"

#include <QApplication>
#include <QList>
#include <functional>
#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::shell
{

class QtInteraction;

// The program's application object. An error that no handler of ours caught
// never crosses the event loop (it ended the program): it is told through
// the central error handler's box and the program goes on. No box opens
// while the working database holds a write transaction: the levels opened
// while the failed event was delivered (their handler is gone, nobody can
// end them) are rolled back first; a write that was open before it (a long
// work under way lets events through) keeps the box back until it has ended.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The running application object when it is one of these.
    static GuardedApplication *instance();

    // The port that shows the box and the working database it must not show
    // over; without them, a box of the program's own, over no write.
    void setReporting(Interaction *ui, Database *db);
    // Forgets them if they are still these (the program that gave them ends).
    void clearReporting(const Interaction *ui);
    // Called with each error the guard catches, before it is told: the tests
    // fail the running test with it, where an error told in a box the script
    // answers would pass unseen.
    void setEscapeObserver(std::function<void(const Error &)> observer) { m_escapeObserver = std::move(observer); }

private:
    // `levels`: the write levels open on the working database when the
    // failed event came.
    void escaped(const Error &error, int levels);
    void report(const Error &error);
    void reportDeferred();
    int writeLevels() const;
    Interaction &port();

    Interaction *m_ui = nullptr;
    Database *m_db = nullptr;
    std::unique_ptr<QtInteraction> m_ownBoxes;
    std::function<void(const Error &)> m_escapeObserver;
    bool m_showing = false;  // a box of this guard is open
    QList<Error> m_deferred; // errors waiting for a write to end
};

} // namespace qp::shell
