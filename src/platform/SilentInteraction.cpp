/*
 * Maps each button set to its answers in button order and takes the one at the default button's
 * position, counted from 0.
 */
#include "platform/SilentInteraction.h"

#include <QList>

namespace qp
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
    // A position beyond the set falls back on the first answer: position 2 in a Yes/No box gives
    // Yes.
    return i < order.size() ? order[i] : order.first();
}

} // namespace qp
