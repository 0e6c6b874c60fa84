#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{

// Everything a domain operation needs from the user goes through this port:
// the windows implement it with real dialogs, tests with scripted answers.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };
// Which button has the focus when the box opens (first, second, third).
enum class DefaultButton { First, Second, Third };

struct MessageBox {
    QString text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    DefaultButton defaultButton = DefaultButton::First;
    QString title; // empty: the program's name
    // Captions of the buttons in their order ("Enregistrer en PDF",
    // "Annuler"), in place of the standard ones; the answers stay those of
    // `buttons`.
    QStringList captions{};
    // Keys typed before the box could be read (at a stretch with those
    // before it) never answer it: a box with a window that takes them away
    // adds this line under its text when it does (what becomes of them).
    QString noteSaisieAvance{};
};

struct FileRequest {
    QString title;
    QString folder;   // initial folder
    QString fileName; // proposed file name
    QString filter;   // Qt filter text, e.g. "Base de données (*.db)"
    // A save dialog asks itself before an existing file is chosen only when
    // this is set; otherwise the command that writes asks, or not, as it
    // must.
    bool confirmOverwrite = false;
};

// The extension a save dialog gives a name without one: that of the first
// pattern of the first filter ("db" for "Base (*.db);;Tous (*)"), "" when
// the pattern has none or a wildcard.
QString defaultSuffix(const QString &filter);
// `path` with the filter's extension added when its file name has none (a
// dot in a folder's name does not count); "" stays "".
QString withDefaultSuffix(const QString &path, const QString &filter);

// Pointer shown over the windows while an operation runs.
enum class Pointer { Default, Busy };

class Interaction
{
public:
    virtual ~Interaction() = default;

    virtual Answer message(const MessageBox &box) = 0;
    Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   DefaultButton def = DefaultButton::First, const QString &title = {})
    {
        return message(MessageBox{text, buttons, icon, def, title});
    }

    // Input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &defaultValue = {}) = 0;

    // File choosers: the chosen path, or the empty text when cancelled.
    virtual QString chooseOpenFile(const FileRequest &request) = 0;
    // A name given without an extension takes the filter's, so that the
    // open dialog of the same filter lists the file.
    QString chooseSaveFile(const FileRequest &request)
    {
        return withDefaultSuffix(askSaveFile(request), request.filter);
    }
    virtual QString chooseFolder(const FileRequest &request) = 0;

    // Status bar pane text, by pane key ("Operation", "Progression", ...).
    virtual void setStatusText(const QString &paneKey, const QString &text) = 0;
    // Progress over the "Progression" pane: shown with a maximum, moved, hidden.
    virtual void showProgress(int maximum) = 0;
    virtual void setProgress(int value) = 0;
    virtual void hideProgress() = 0;
    virtual void setPointer(Pointer pointer) = 0;
    // What the pane shows and the pointer, as last set through this port
    // (so that a passing notice can put them back): "" and the default
    // pointer for a port that shows none.
    virtual QString statusText(const QString &paneKey) const
    {
        (void)paneKey;
        return {};
    }
    virtual Pointer pointerShown() const { return Pointer::Default; }

    // Lets pending window events through during a long fill, and tells whether
    // the user pressed Escape since the fill started (then the fill stops).
    virtual void processEvents() {}
    virtual bool escapePressed() { return false; }
    virtual void resetEscape() {}

    // Waits the given time before the program goes on, the windows kept
    // painted but the user's keys and clicks held until it ends. A port
    // without a window has nothing to wait for.
    virtual void pause(int ms) { (void)ms; }

    // Waits the given time with nothing of the program running meanwhile, not
    // even the windows' timers: a statement of the database is under way,
    // waiting for the file another workstation holds. What the status bar
    // was last given stays shown.
    virtual void waitBlocked(int ms);

    // The warning sound that goes with a box about rejected or missing data.
    virtual void beep() {}

    // Opens a document with the desktop's handler; false when it could not.
    virtual bool openDocument(const QString &path) = 0;

    // A text shown in a read-only window of the program (a log the desktop
    // has nothing to open with). Without a window of its own a port shows it
    // in a box.
    virtual void showText(const QString &title, const QString &text)
    {
        message(text, Buttons::Ok, Icon::Information, DefaultButton::First, title);
    }

    // The error dialog: the failing procedure, the error number (shown in the
    // title when not 0), the composed message and a comment; modal. Without a
    // dialog of its own a port shows the message in a warning box.
    virtual void errorDialog(const QString &procedure, qint32 number, const QString &text, const QString &comment)
    {
        (void)procedure;
        (void)number;
        (void)comment;
        message(text, Buttons::Ok, Icon::Exclamation);
    }

protected:
    // The port's save dialog itself, as chooseSaveFile asks it.
    virtual QString askSaveFile(const FileRequest &request) = 0;
};

// The busy pointer and the progress bar for the length of a scope, put back
// however the scope ends.
class BusyProgress
{
public:
    BusyProgress(Interaction &ui, int maximum) : m_ui(ui)
    {
        m_ui.setPointer(Pointer::Busy);
        m_ui.showProgress(maximum);
    }
    ~BusyProgress()
    {
        m_ui.hideProgress();
        m_ui.setPointer(Pointer::Default);
    }
    BusyProgress(const BusyProgress &) = delete;
    BusyProgress &operator=(const BusyProgress &) = delete;

private:
    Interaction &m_ui;
};

// The busy pointer alone for the length of a scope.
class BusyPointer
{
public:
    explicit BusyPointer(Interaction &ui) : m_ui(ui) { m_ui.setPointer(Pointer::Busy); }
    ~BusyPointer() { m_ui.setPointer(Pointer::Default); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    Interaction &m_ui;
};

} // namespace qp
