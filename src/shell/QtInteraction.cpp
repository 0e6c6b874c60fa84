#include "shell/QtInteraction.h"

#include "platform/Database.h"
#include "shell/ErrorDialog.h"
#include "shell/ProgressPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace qp::shell
{

QtInteraction::QtInteraction(QObject *parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

void QtInteraction::checkNoWriteOpen([[maybe_unused]] const char *what) const
{
    Q_ASSERT_X(!m_working || m_working->transactionDepth() == 0, what,
               "a dialog would open while the working database holds a write transaction");
}

QWidget *QtInteraction::dialogParent() const
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup)
        return active;
    return m_window;
}

Answer QtInteraction::message(const MessageBox &box)
{
    checkNoWriteOpen("QtInteraction::message");
    QMessageBox mb(dialogParent());
    mb.setWindowTitle(box.title.isEmpty() ? QStringLiteral("Quorel Pedral") : box.title);
    // Texts carry the old line breaks (CR LF, or a lone CR); a box breaks on LF.
    QString text = box.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mb.setText(text);
    switch (box.icon) {
    case Icon::None:
        mb.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Critical:
        mb.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        mb.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        mb.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        mb.setIcon(QMessageBox::Information);
        break;
    }
    QList<QPair<QMessageBox::StandardButton, Answer>> buttons;
    switch (box.buttons) {
    case Buttons::Ok:
        buttons = {{QMessageBox::Ok, Answer::Ok}};
        break;
    case Buttons::OkCancel:
        buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
        break;
    case Buttons::YesNoCancel:
        buttons = {
            {QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::RetryCancel:
        buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case Buttons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, Answer::Abort},
                   {QMessageBox::Retry, Answer::Retry},
                   {QMessageBox::Ignore, Answer::Ignore}};
        break;
    }
    static const QHash<QMessageBox::StandardButton, QString> captions = {
        {QMessageBox::Ok, QStringLiteral("OK")},           {QMessageBox::Cancel, QStringLiteral("Annuler")},
        {QMessageBox::Yes, QStringLiteral("Oui")},         {QMessageBox::No, QStringLiteral("Non")},
        {QMessageBox::Retry, QStringLiteral("Réessayer")}, {QMessageBox::Abort, QStringLiteral("Abandonner")},
        {QMessageBox::Ignore, QStringLiteral("Ignorer")}};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QMessageBox::StandardButton button = buttons.at(i).first;
        mb.addButton(button);
        mb.button(button)->setText(i < box.captions.size() ? box.captions.at(i) : captions.value(button));
    }
    const int def = static_cast<int>(box.defaultButton);
    if (def < buttons.size())
        mb.setDefaultButton(buttons[def].first);
    if (buttons.size() > 1)
        mb.setEscapeButton(buttons.last().first);
    // Its note, once it takes a key typed before it could be read.
    const SaisieAvance::Boite garde(
        m_saisieAvance, mb, false,
        [&mb, &text](const QString &note) {
            if (note.isEmpty() || text.contains(note))
                return;
            // On the line under the text, whatever line break ends it.
            QString avec = text;
            while (avec.endsWith(QLatin1Char('\n')))
                avec.chop(1);
            mb.setText(avec + QLatin1Char('\n') + note);
        },
        box.noteSaisieAvance);
    const int result = mb.exec();
    for (const auto &[button, answer] : buttons)
        if (result == button)
            return answer;
    return buttons.size() > 1 ? buttons.last().second : Answer::Ok;
}

std::optional<QString> QtInteraction::input(const QString &prompt, const QString &title, const QString &defaultValue)
{
    checkNoWriteOpen("QtInteraction::input");
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Quorel Pedral") : title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(defaultValue);
    const SaisieAvance::Boite garde(m_saisieAvance, dialog, true, [&dialog, &prompt](const QString &note) {
        dialog.setLabelText(prompt + QLatin1Char('\n') + note);
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace
{
// Where a file chooser opens: the proposed file in its folder.
QString startPath(const FileRequest &r)
{
    if (r.fileName.isEmpty())
        return r.folder;
    return r.folder.isEmpty() ? r.fileName : r.folder + QLatin1Char('/') + r.fileName;
}
} // namespace

QString QtInteraction::chooseOpenFile(const FileRequest &r)
{
    checkNoWriteOpen("QtInteraction::chooseOpenFile");
    return QFileDialog::getOpenFileName(dialogParent(), r.title, startPath(r), r.filter);
}

QString QtInteraction::askSaveFile(const FileRequest &r)
{
    checkNoWriteOpen("QtInteraction::chooseSaveFile");
    QFileDialog dialog(dialogParent(), r.title, startPath(r), r.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog asks before a file is replaced only when the request says
    // so: the commands that write ask themselves where they must, and one
    // question is enough.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    // The dialog adds the extension itself, so that a question it asks is
    // about the file of that full name.
    dialog.setDefaultSuffix(defaultSuffix(r.filter));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtInteraction::chooseFolder(const FileRequest &r)
{
    checkNoWriteOpen("QtInteraction::chooseFolder");
    return QFileDialog::getExistingDirectory(dialogParent(), r.title, r.folder);
}

void QtInteraction::setStatusText(const QString &paneKey, const QString &text)
{
    m_statusTexts.insert(paneKey, text);
    if (statusSink)
        statusSink(paneKey, text);
}

void QtInteraction::showProgress(int maximum)
{
    m_progressMaximum = qMax(1, maximum);
    m_percent = 0;
    if (m_progress) {
        m_progress->Init();
        // "Annuler" only for an operation that listens for it: it appears
        // when the operation first asks whether it was pressed.
        m_progress->annuler()->setVisible(false);
    }
}

void QtInteraction::setProgress(int value)
{
    // The display shows a percentage and lets window events run at each
    // change; a fill of many rows changes it at most a hundred times.
    const int percent = static_cast<int>(qint64(value) * 100 / m_progressMaximum);
    if (!m_progress || percent == m_percent)
        return;
    m_percent = percent;
    m_progress->ChangeValeurProgress(percent);
}

void QtInteraction::hideProgress()
{
    if (m_progress)
        m_progress->hide();
}

void QtInteraction::setPointer(Pointer pointer)
{
    const bool busy = pointer == Pointer::Busy;
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtInteraction::beep()
{
    QApplication::beep();
}

void QtInteraction::processEvents()
{
    // A long fill calls this after each of its rows: the window's events go
    // through at most every few milliseconds, often enough for the window to
    // repaint and take its keys, seldom enough that a list of 300,000 rows
    // does not spend more time on them than on its rows.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

void QtInteraction::pause(int ms)
{
    // The windows repaint meanwhile; what the user types or clicks waits for
    // the end of the pause rather than starting a command inside it.
    QEventLoop attente;
    QTimer::singleShot(ms, &attente, &QEventLoop::quit);
    attente.exec(QEventLoop::ExcludeUserInputEvents);
}

bool QtInteraction::escapePressed()
{
    // The operation showing the progress listens: it can be stopped. A
    // typing-help list or a search listens without the pane, and leaves
    // nothing behind for the next operation that shows it.
    if (m_progress && m_progress->isVisible())
        m_progress->annuler()->setVisible(true);
    processEvents();
    return m_escape;
}

void QtInteraction::resetEscape()
{
    m_escape = false;
}

bool QtInteraction::openDocument(const QString &path)
{
    checkNoWriteOpen("QtInteraction::openDocument");
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtInteraction::showText(const QString &title, const QString &text)
{
    QDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("fTexte"));
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *zone = new QPlainTextEdit(text, &dialog);
    zone->setObjectName(QStringLiteral("txtTexte"));
    zone->setReadOnly(true);
    zone->setLineWrapMode(QPlainTextEdit::NoWrap);
    zone->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(zone);
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    QObject::connect(boutons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(boutons);
    // Room for a log's lines; the window can be resized.
    dialog.resize(760, 520);
    dialog.exec();
}

void QtInteraction::errorDialog(const QString &procedure, qint32 number, const QString &text, const QString &comment)
{
    checkNoWriteOpen("QtInteraction::errorDialog");
    ErrorDialog dialog(dialogParent());
    dialog.setPassNomFonction(procedure);
    dialog.setPassNumErreur(number);
    dialog.setPassLibErreur(text);
    dialog.setPassCommentaires(comment);
    const SaisieAvance::Boite garde(m_saisieAvance, dialog, false, [&dialog, &text](const QString &note) {
        dialog.setPassLibErreur(text + QLatin1Char('\n') + note);
        dialog.load();
    });
    dialog.exec();
}

void QtInteraction::setProgressPane(ProgressPane *pane)
{
    m_progress = pane;
    if (pane)
        connect(pane, &ProgressPane::annulation, this, [this] { m_escape = true; });
}

bool QtInteraction::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_escape = true;
    return QObject::eventFilter(watched, event);
}

} // namespace qp::shell
