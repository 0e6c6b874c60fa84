#include "shell/RouletteChamps.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace qp::shell
{

namespace
{

bool champAValeur(QObject *o)
{
    return qobject_cast<QComboBox *>(o) || qobject_cast<QAbstractSpinBox *>(o);
}

} // namespace

RouletteChamps::RouletteChamps()
{
    if (qApp)
        qApp->installEventFilter(this);
}

RouletteChamps::~RouletteChamps()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool RouletteChamps::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && champAValeur(watched)) {
        // A wheel turned over the box passes it by: it takes the focus from
        // a click or the keyboard only.
        auto *w = static_cast<QWidget *>(watched);
        if (w->focusPolicy() == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && champAValeur(watched) &&
               !static_cast<QWidget *>(watched)->hasFocus()) {
        // Left unaccepted, the wheel goes on to the box's parent.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace qp::shell
