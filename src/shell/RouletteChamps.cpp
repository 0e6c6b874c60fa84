#include "shell/RouletteChamps.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace qp::shell
{

namespace
{

bool champAValeur(QObject *o)
{
    return qobject_cast<QComboBox *>(o) || qobject_cast<QAbstractSpinBox *>(o);
}

// The box lies on a page that scrolls (its content longer or wider than
// what shows of it).
bool surUnePageDefilante(const QWidget *w)
{
    for (const QWidget *x = w->parentWidget(); x && !x->isWindow(); x = x->parentWidget())
        if (const auto *zone = qobject_cast<const QScrollArea *>(x);
            zone && (zone->verticalScrollBar()->maximum() > 0 || zone->horizontalScrollBar()->maximum() > 0))
            return true;
    return false;
}

// The wheel is the box's: it has the focus, and on a page that scrolls the
// user types in it (a spin box, an editable list). There a list chosen from
// is changed by the wheel only over its own list, opened: the wheel scrolls
// the page (over the closed "Sexe course", which had the focus, it turned M
// into F).
bool enSaisie(QObject *o)
{
    auto *w = static_cast<QWidget *>(o);
    if (!w->hasFocus())
        return false;
    auto *liste = qobject_cast<QComboBox *>(o);
    return !liste || liste->isEditable() || !surUnePageDefilante(w);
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
    } else if (event->type() == QEvent::Wheel && champAValeur(watched) && !enSaisie(watched)) {
        // Left unaccepted, the wheel goes on to the box's parent.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace qp::shell
