#include "platform/QuestionReplay.h"

#include <utility>

namespace qp
{

Answer QuestionReplay::ask(const MessageBox &box)
{
    if (m_next < m_answers.size()) {
        const Given &given = m_answers.at(m_next);
        // The same question at the same place of the run; its text may name
        // a file made afresh for each run.
        if (given.box.buttons == box.buttons && given.box.icon == box.icon && given.box.title == box.title) {
            ++m_next;
            return given.answer;
        }
        // This run took another way: the answers from here on no longer apply.
        m_answers.resize(m_next);
    }
    throw PendingQuestion{box};
}

Answer DeferredInteraction::message(const MessageBox &box)
{
    if (box.buttons != Buttons::Ok)
        return m_replay.ask(box);
    m_told.append([box](Interaction &ui) { ui.message(box); });
    return Answer::Ok;
}

void DeferredInteraction::errorDialog(const QString &procedure, qint32 number, const QString &text,
                                      const QString &comment)
{
    m_told.append([=](Interaction &ui) { ui.errorDialog(procedure, number, text, comment); });
}

void DeferredInteraction::beep()
{
    m_told.append([](Interaction &ui) { ui.beep(); });
}

void DeferredInteraction::showTold()
{
    const QList<std::function<void(Interaction &)>> told = std::exchange(m_told, {});
    for (const auto &show : told)
        show(m_ui);
}

} // namespace qp
