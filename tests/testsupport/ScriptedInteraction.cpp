/*
 * Answers the program's questions from queues filled by the test and records what it was shown in
 * public lists. Boxes, inputs, file choosers, documents and error dialogs first go through
 * checkNoWriteOpen(), which fails the test while a write transaction is open. One watch per
 * process, fed by the database's notifications, knows those transactions. A queued reply comes
 * first, then the declining mode, then the default.
 */
#include "testsupport/ScriptedInteraction.h"

#include "platform/Database.h"
#include "platform/SilentInteraction.h"

#include <QHash>
#include <QTest>

namespace qp::test
{

namespace
{

// The write transactions open in the process, as the connections report them.
class WriteWatch : public WriteObserver
{
public:
    WriteWatch() { Database::setWriteObserver(this); }
    ~WriteWatch() override { Database::setWriteObserver(nullptr); }
    // A copy would unregister the shared observer when destroyed, so copying is ruled out.
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;

    void writeStarted(const Database &db) override { m_open.insert(&db, db.path()); }
    void writeEnded(const Database &db) override { m_open.remove(&db); }
    QStringList open() const { return m_open.values(); }

private:
    // Keyed by connection, so ending one connection's write leaves another's on the same file
    // listed.
    QHash<const Database *, QString> m_open;
};

WriteWatch &writeWatch()
{
    static WriteWatch watch;
    return watch;
}

} // namespace

ScriptedInteraction::ScriptedInteraction()
{
    // The first call installs the watch; a transaction begun before that is not listed.
    writeWatch();
}

QStringList ScriptedInteraction::openWrites()
{
    return writeWatch().open();
}

void ScriptedInteraction::checkNoWriteOpen(const QString &what) const
{
    const QStringList files = openWrites();
    if (files.isEmpty())
        return;
    const QString text = QStringLiteral("Shown while a write transaction is open on %1: %2")
                             .arg(files.join(QStringLiteral(", ")), what.left(200));
    QTest::qFail(qPrintable(text), __FILE__, __LINE__);
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    for (const MessageBox &m : messages)
        out << m.text;
    return out;
}

QString ScriptedInteraction::lastStatus(const QString &pane) const
{
    // Read backwards, so the latest text of the pane wins.
    for (auto it = statusTexts.crbegin(); it != statusTexts.crend(); ++it)
        if (it->first == pane)
            return it->second;
    return {};
}

Answer ScriptedInteraction::message(const MessageBox &box)
{
    checkNoWriteOpen(QStringLiteral("box \"%1\"").arg(box.text));
    // The box is recorded before onMessage runs, and the queue is read after it, so the callback
    // can still queue the answer to this very box.
    messages << box;
    operationStatusAtBox << lastStatus(QStringLiteral("Operation"));
    if (onMessage)
        onMessage(box);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (m_declineAll) {
        switch (box.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::AbortRetryIgnore:
            return Answer::Abort;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel:
            return Answer::Cancel;
        }
    }
    return defaultAnswer(box);
}

std::optional<QString> ScriptedInteraction::input(const QString &prompt, const QString &, const QString &defaultValue)
{
    checkNoWriteOpen(QStringLiteral("input \"%1\"").arg(prompt));
    inputPrompts << prompt;
    // A queued nullopt is a scripted cancel, distinct from an empty queue.
    if (!m_inputs.isEmpty())
        return m_inputs.dequeue();
    if (m_declineAll)
        return std::nullopt;
    return defaultValue;
}

QString ScriptedInteraction::nextFile(const FileRequest &request)
{
    checkNoWriteOpen(QStringLiteral("file chooser \"%1\"").arg(request.title));
    fileRequests << request;
    // The three choosers share this queue, so paths are used in the order asked, whatever the kind
    // of chooser.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedInteraction::chooseOpenFile(const FileRequest &request)
{
    return nextFile(request);
}
QString ScriptedInteraction::askSaveFile(const FileRequest &request)
{
    return nextFile(request);
}
QString ScriptedInteraction::chooseFolder(const FileRequest &request)
{
    return nextFile(request);
}

void ScriptedInteraction::setStatusText(const QString &paneKey, const QString &text)
{
    // Both lists grow together: the same index gives a text and its pointer.
    statusTexts.append({paneKey, text});
    pointerAtStatus.append(pointer);
}

void ScriptedInteraction::showProgress(int maximum)
{
    progressMaximum = maximum;
    progressVisible = true;
}

void ScriptedInteraction::setProgress(int value)
{
    progressValues << value;
}

void ScriptedInteraction::hideProgress()
{
    progressVisible = false;
}

bool ScriptedInteraction::openDocument(const QString &path)
{
    checkNoWriteOpen(QStringLiteral("document %1").arg(path));
    openedDocuments << path;
    return !m_refuseDocuments;
}

void ScriptedInteraction::errorDialog(const QString &procedure, qint32 number, const QString &message,
                                      const QString &comment)
{
    checkNoWriteOpen(QStringLiteral("error dialog \"%1\"").arg(message));
    errorDialogs.append({procedure, number, message, comment});
}

bool ScriptedInteraction::escapePressed()
{
    // Counted before comparing: with pressEscapeAfter(2), polls 1 and 2 read false and poll 3
    // true. A negative limit means never.
    ++m_polls;
    return m_escapeAfter >= 0 && m_polls > m_escapeAfter;
}

void ScriptedInteraction::resetEscape()
{
    // A key pressed once is released for good when the operation clears it.
    if (m_escapeOnce && m_escapeAfter >= 0 && m_polls > m_escapeAfter)
        m_escapeAfter = -1;
    // Unless the limit was just withdrawn, the count starts over and Escape reads pressed again
    // after as many polls.
    m_polls = 0;
}

} // namespace qp::test
