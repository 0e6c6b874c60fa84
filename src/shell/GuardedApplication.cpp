#include "shell/GuardedApplication.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "shell/QtInteraction.h"

#include <QtGlobal>
#include <new>

namespace qp::shell
{

namespace
{

constexpr qint32 kErreurInterne = 51;

// The same error already waiting to be told (a paint that fails at each
// repaint) is told once.
bool dejaEnAttente(const QList<Error> &attente, const Error &e)
{
    for (const Error &a : attente)
        if (a.number() == e.number() && a.description() == e.description())
            return true;
    return false;
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() = default;

GuardedApplication *GuardedApplication::instance()
{
    return dynamic_cast<GuardedApplication *>(QCoreApplication::instance());
}

void GuardedApplication::setReporting(Interaction *ui, Database *db)
{
    m_ui = ui;
    m_db = db;
}

void GuardedApplication::clearReporting(const Interaction *ui)
{
    if (m_ui != ui)
        return;
    m_ui = nullptr;
    m_db = nullptr;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    const int niveaux = writeLevels();
    // A failed event has been dealt with: its failure is told.
    bool traite = true;
    try {
        traite = QApplication::notify(receiver, event);
    } catch (const Error &e) {
        escaped(e, niveaux);
    } catch (const std::bad_alloc &) {
        escaped(rt::error(7), niveaux);
    } catch (const std::exception &e) {
        escaped(Error(kErreurInterne, rt::standardDescription(kErreurInterne) + QStringLiteral(" : ") +
                                          QString::fromLocal8Bit(e.what())),
                niveaux);
    } catch (...) {
        escaped(rt::error(kErreurInterne), niveaux);
    }
    // What waited for a write is told once the write has ended.
    if (!m_deferred.isEmpty())
        reportDeferred();
    return traite;
}

int GuardedApplication::writeLevels() const
{
    return m_db && m_db->isOpen() ? m_db->transactionDepth() : 0;
}

void GuardedApplication::escaped(const Error &error, int niveaux)
{
    qWarning("Erreur non traitée : %d %s", error.number(), qPrintable(error.description()));
    if (m_escapeObserver)
        m_escapeObserver(error);
    // The levels the failed event opened and left: their handler is gone.
    try {
        while (writeLevels() > niveaux)
            m_db->rollback();
    } catch (const Error &) {
        // The box tells the first error.
    }
    // A write that was open before the event (a long work under way lets
    // events through), or a box of this guard already open: told after.
    if (writeLevels() > 0 || m_showing) {
        if (!dejaEnAttente(m_deferred, error))
            m_deferred << error;
        return;
    }
    report(error);
}

void GuardedApplication::report(const Error &error)
{
    m_showing = true;
    try {
        TraiteErreur(port(), error);
    } catch (...) {
        // Telling the error failed too: nothing more can be shown.
    }
    m_showing = false;
}

void GuardedApplication::reportDeferred()
{
    while (!m_deferred.isEmpty() && writeLevels() == 0 && !m_showing)
        report(m_deferred.takeFirst());
}

Interaction &GuardedApplication::port()
{
    if (m_ui)
        return *m_ui;
    if (!m_ownBoxes)
        m_ownBoxes = std::make_unique<QtInteraction>();
    return *m_ownBoxes;
}

} // namespace qp::shell
