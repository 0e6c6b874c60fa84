#pragma once

// Questions met in the middle of a write (a bib the race does not have, a
// category it refuses) are never asked while the transaction is open: the
// run that meets one is stopped and rolled back, the question is asked with
// the file free, and the run starts again, the answers replayed in the order
// the questions come. The run must leave nothing behind when it throws.

#include "platform/Interaction.h"

#include <QList>
#include <functional>
#include <optional>

namespace qp
{

// Thrown through a run that needs an answer it does not have; not a failure.
struct PendingQuestion {
    MessageBox box;
};

class QuestionReplay
{
public:
    // The answer to the run's next question: the one given at the same place
    // of an earlier run (a question with the same buttons, icon and title),
    // or PendingQuestion thrown when this question was never answered.
    Answer ask(const MessageBox &box);
    // A new run: the questions come again from the first.
    void restart() { m_next = 0; }
    // The answer to the question that stopped the run.
    void answer(const MessageBox &box, Answer answer) { m_answers.append({box, answer}); }

private:
    struct Given {
        MessageBox box;
        Answer answer;
    };
    QList<Given> m_answers;
    qsizetype m_next = 0;
};

// The port handed to work that runs inside a write: its questions (boxes
// with a choice) go through the replay, what it only tells (boxes with OK
// alone, the error dialog and their beeps) waits to be shown once the write
// has ended, and its status texts and progress pass straight through.
class DeferredInteraction : public Interaction
{
public:
    DeferredInteraction(Interaction &ui, QuestionReplay &replay) : m_ui(ui), m_replay(replay) {}

    // Shows what was told, in order, on the real port, and forgets it.
    void showTold();
    // Forgets what was told (a run undone, or started again).
    void forgetTold() { m_told.clear(); }

    Answer message(const MessageBox &box) override;
    void errorDialog(const QString &procedure, qint32 number, const QString &text, const QString &comment) override;
    void beep() override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) override
    {
        return m_ui.input(prompt, title, defaultValue);
    }
    QString chooseOpenFile(const FileRequest &request) override { return m_ui.chooseOpenFile(request); }
    QString askSaveFile(const FileRequest &request) override { return m_ui.chooseSaveFile(request); }
    QString chooseFolder(const FileRequest &request) override { return m_ui.chooseFolder(request); }
    void setStatusText(const QString &paneKey, const QString &text) override { m_ui.setStatusText(paneKey, text); }
    void showProgress(int maximum) override { m_ui.showProgress(maximum); }
    void setProgress(int value) override { m_ui.setProgress(value); }
    void hideProgress() override { m_ui.hideProgress(); }
    void setPointer(Pointer pointer) override { m_ui.setPointer(pointer); }
    QString statusText(const QString &paneKey) const override { return m_ui.statusText(paneKey); }
    Pointer pointerShown() const override { return m_ui.pointerShown(); }
    void processEvents() override { m_ui.processEvents(); }
    void pause(int ms) override { m_ui.pause(ms); }
    void waitBlocked(int ms) override { m_ui.waitBlocked(ms); }
    bool escapePressed() override { return m_ui.escapePressed(); }
    void resetEscape() override { m_ui.resetEscape(); }
    bool openDocument(const QString &path) override { return m_ui.openDocument(path); }

private:
    Interaction &m_ui;
    QuestionReplay &m_replay;
    QList<std::function<void(Interaction &)>> m_told;
};

// Runs `run(replay)` until it ends without a pending question, asking each
// pending one through `ui` between two runs; answers what the last run
// answers. Failures (qp::Error) rise as they are. The answers stay in
// `replay` for a later run of the same work.
template <typename Run> auto withReplayedQuestions(Interaction &ui, QuestionReplay &replay, Run run)
{
    for (;;) {
        replay.restart();
        std::optional<MessageBox> pending;
        try {
            return run(replay);
        } catch (const PendingQuestion &q) {
            pending = q.box;
        }
        replay.answer(*pending, ui.message(*pending));
    }
}

template <typename Run> auto withReplayedQuestions(Interaction &ui, Run run)
{
    QuestionReplay replay;
    return withReplayedQuestions(ui, replay, std::move(run));
}

} // namespace qp
