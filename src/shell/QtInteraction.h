#pragma once

#include "platform/Interaction.h"
#include "shell/ProgressPane.h"
#include "shell/SaisieAvance.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <functional>

namespace qp
{
class Database;
}

namespace qp::shell
{

// The interaction port with real dialogs, parented to the main window.
class QtInteraction : public QObject, public Interaction
{
    Q_OBJECT
public:
    explicit QtInteraction(QObject *parent = nullptr);

    // The main window hosts the status bar panes and the progress display.
    void setMainWindow(QMainWindow *window) { m_window = window; }
    // Its "Annuler" stops the operation under way, as Escape does.
    void setProgressPane(ProgressPane *pane);
    // The working database: while it holds a write transaction, every other
    // workstation's writes wait on the file, so no dialog may open then (Debug
    // builds stop on one).
    void setWorkingDatabase(const Database *db) { m_working = db; }
    // Routes status texts to the window's panes.
    std::function<void(const QString &, const QString &)> statusSink;

    Answer message(const MessageBox &box) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultValue) override;
    QString chooseOpenFile(const FileRequest &request) override;
    QString askSaveFile(const FileRequest &request) override;
    QString chooseFolder(const FileRequest &request) override;
    void setStatusText(const QString &paneKey, const QString &text) override;
    void showProgress(int maximum) override;
    void setProgress(int value) override;
    void hideProgress() override;
    void setPointer(Pointer pointer) override;
    QString statusText(const QString &paneKey) const override { return m_statusTexts.value(paneKey); }
    Pointer pointerShown() const override { return m_busy ? Pointer::Busy : Pointer::Default; }
    void processEvents() override;
    void pause(int ms) override;
    void beep() override;
    bool escapePressed() override;
    void resetEscape() override;
    bool openDocument(const QString &path) override;
    void showText(const QString &title, const QString &text) override;
    void errorDialog(const QString &procedure, qint32 number, const QString &text, const QString &comment) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkNoWriteOpen(const char *what) const;
    // The window the user works in (a podium or records window, say), so
    // that a box opens over it and it stays in front once the box closes.
    QWidget *dialogParent() const;
    // Keys typed before a box could be read never answer it.
    SaisieAvance m_saisieAvance;
    QPointer<QMainWindow> m_window;
    const Database *m_working = nullptr;
    QPointer<ProgressPane> m_progress;
    int m_progressMaximum = 100;
    int m_percent = -1;
    bool m_escape = false;
    bool m_busy = false;
    QHash<QString, QString> m_statusTexts;
    // Since the window's events last went through (processEvents).
    QElapsedTimer m_sinceEvents;
    static constexpr qint64 kEventsEveryMs = 10;
};

} // namespace qp::shell
