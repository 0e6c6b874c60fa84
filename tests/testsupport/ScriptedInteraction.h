#pragma once

#include "platform/Interaction.h"

#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qp::test
{

// The interaction port for tests: answers come from a script queued in
// advance, and every box, status text and progress step is recorded so that
// a test can assert the exact French texts.
// Asked or told anything (a box, an input, a file chooser, the error dialog,
// a document) while a connection of the process holds a write transaction,
// it fails the running test: another workstation would wait on the file for
// as long as the user takes to answer. Status texts and progress are free.
class ScriptedInteraction : public Interaction
{
public:
    ScriptedInteraction();
    // Queue the answer to the next message box (default when the queue is
    // empty: the box's default button).
    void answer(Answer a) { m_answers.enqueue(a); }
    // The answers queued and not asked for are dropped.
    void forgetAnswers() { m_answers.clear(); }
    void answerInput(std::optional<QString> text) { m_inputs.enqueue(std::move(text)); }
    void answerFile(const QString &path) { m_files.enqueue(path); }
    // The desktop has nothing to open documents with: openDocument() fails.
    void refuseDocuments() { m_refuseDocuments = true; }
    // While on, every box without an answer queued is answered its No (or
    // Cancel, Abort, Ok when it has no other) and every input cancelled, as a
    // user who declines whatever is asked.
    void declineAll(bool on) { m_declineAll = on; }
    // Escape is reported as pressed after `afterPolls` calls to escapePressed().
    void pressEscapeAfter(int afterPolls) { m_escapeAfter = afterPolls; }
    // Escape pressed once, after `afterPolls` calls to escapePressed(): it
    // reads pressed until the operation clears it, then never again.
    void pressEscapeOnceAfter(int afterPolls)
    {
        m_escapeAfter = afterPolls;
        m_escapeOnce = true;
    }
    // Called each time the operation lets window events through.
    std::function<void()> onProcessEvents;
    // Called at each wait of the program, to see what it shows meanwhile.
    std::function<void(int)> onPause;
    QList<int> pauses; // every wait, in milliseconds, in order
    // Called at each step of a wait that lets nothing run (a statement
    // waiting for the file another workstation holds): the test's clock of
    // that wait, which never sleeps.
    std::function<void(int)> onWaitBlocked;
    QList<int> blockedWaits; // every step, in milliseconds, in order
    // Called as each box opens, to see what the windows show behind it.
    std::function<void(const MessageBox &)> onMessage;

    QList<MessageBox> messages;                 // every box shown, in order
    QStringList operationStatusAtBox;           // the operation pane as each box opened
    QStringList inputPrompts;                   // every input box's prompt
    QList<FileRequest> fileRequests;            // every file chooser
    QList<QPair<QString, QString>> statusTexts; // (pane, text), in order
    QList<Pointer> pointerAtStatus;             // the pointer as each status text was shown
    QList<int> progressValues;
    int progressMaximum = -1;
    bool progressVisible = false;
    Pointer pointer = Pointer::Default;
    QList<Pointer> pointers; // every pointer set, in order
    QStringList openedDocuments;
    int beeps = 0;
    struct ErrorDialogShown {
        QString procedure;
        qint32 number = 0;
        QString message;
        QString comment;
    };
    QList<ErrorDialogShown> errorDialogs; // every error dialog shown, in order
    struct TextShown {
        QString title;
        QString text;
    };
    QList<TextShown> textsShown; // every text shown in the program's read-only window

    QStringList messageTexts() const;
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastStatus(const QString &pane) const;
    bool hasPendingAnswers() const { return !m_answers.isEmpty(); }

    Answer message(const MessageBox &box) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) override;
    QString chooseOpenFile(const FileRequest &request) override;
    QString askSaveFile(const FileRequest &request) override;
    QString chooseFolder(const FileRequest &request) override;
    void setStatusText(const QString &paneKey, const QString &text) override;
    void showProgress(int maximum) override;
    void setProgress(int value) override;
    void hideProgress() override;
    void setPointer(Pointer p) override
    {
        pointer = p;
        pointers.append(p);
    }
    QString statusText(const QString &paneKey) const override { return lastStatus(paneKey); }
    Pointer pointerShown() const override { return pointer; }
    void beep() override { ++beeps; }
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    // Records the wait and returns at once: a test never sleeps.
    void pause(int ms) override
    {
        pauses.append(ms);
        if (onPause)
            onPause(ms);
    }
    // Records the step and returns at once.
    void waitBlocked(int ms) override
    {
        blockedWaits.append(ms);
        if (onWaitBlocked)
            onWaitBlocked(ms);
    }
    bool escapePressed() override;
    void resetEscape() override;
    bool openDocument(const QString &path) override;
    void errorDialog(const QString &procedure, qint32 number, const QString &message, const QString &comment) override;

    // The write transactions the process holds now, one line per file (empty
    // when none): what the port checks before it talks to the user.
    static QStringList openWrites();

    void showText(const QString &title, const QString &text) override { textsShown.append({title, text}); }

private:
    // Fails the running test when a write transaction is open.
    void checkNoWriteOpen(const QString &what) const;
    QString nextFile(const FileRequest &request);
    QQueue<Answer> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_files;
    int m_escapeAfter = -1;
    bool m_escapeOnce = false;
    bool m_refuseDocuments = false;
    bool m_declineAll = false;
    int m_polls = 0;
};

} // namespace qp::test
