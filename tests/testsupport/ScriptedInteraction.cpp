#include "testsupport/ScriptedInteraction.h"

namespace qp::test
{

namespace
{
Answer defaultAnswer(const MessageBox &box)
{
    QList<Answer> order;
    switch (box.buttons) {
    case Buttons::Ok:
        order = {Answer::Ok};
        break;
    case Buttons::OkCancel:
        order = {Answer::Ok, Answer::Cancel};
        break;
    case Buttons::YesNo:
        order = {Answer::Yes, Answer::No};
        break;
    case Buttons::YesNoCancel:
        order = {Answer::Yes, Answer::No, Answer::Cancel};
        break;
    case Buttons::RetryCancel:
        order = {Answer::Retry, Answer::Cancel};
        break;
    case Buttons::AbortRetryIgnore:
        order = {Answer::Abort, Answer::Retry, Answer::Ignore};
        break;
    }
    const int i = static_cast<int>(box.defaultButton);
    return i < order.size() ? order[i] : order.first();
}
} // namespace

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    for (const MessageBox &m : messages)
        out << m.text;
    return out;
}

QString ScriptedInteraction::lastStatus(const QString &pane) const
{
    for (auto it = statusTexts.crbegin(); it != statusTexts.crend(); ++it)
        if (it->first == pane)
            return it->second;
    return {};
}

Answer ScriptedInteraction::message(const MessageBox &box)
{
    messages << box;
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    return defaultAnswer(box);
}

std::optional<QString> ScriptedInteraction::input(const QString &prompt, const QString &, const QString &defaultValue)
{
    inputPrompts << prompt;
    if (!m_inputs.isEmpty())
        return m_inputs.dequeue();
    return defaultValue;
}

QString ScriptedInteraction::nextFile(const FileRequest &request)
{
    fileRequests << request;
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedInteraction::chooseOpenFile(const FileRequest &request)
{
    return nextFile(request);
}
QString ScriptedInteraction::chooseSaveFile(const FileRequest &request)
{
    return nextFile(request);
}
QString ScriptedInteraction::chooseFolder(const FileRequest &request)
{
    return nextFile(request);
}

void ScriptedInteraction::setStatusText(const QString &paneKey, const QString &text)
{
    statusTexts.append({paneKey, text});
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

bool ScriptedInteraction::escapePressed()
{
    ++m_polls;
    return m_escapeAfter >= 0 && m_polls > m_escapeAfter;
}

} // namespace qp::test
