#include "grid/ui/KeyHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>

namespace qp::grid::ui
{

ToucheAvance::ToucheAvance(const QKeyEvent &touche)
    : QEvent(typeEvenement()), m_touche(static_cast<QKeyEvent *>(touche.clone()))
{
    // Nobody has taken it yet.
    ignore();
}

ToucheAvance::~ToucheAvance() = default;

QEvent::Type ToucheAvance::typeEvenement()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool modifierAlone(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

bool pointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

KeyHold::KeyHold(QWidget &owner) : m_owner(owner) {}

KeyHold::~KeyHold()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyHold::hold()
{
    // Installed again at each first hold, so that it comes before every
    // other filter of the application (the window's shortcut preview among
    // them): a held shortcut waits as any key does.
    if (m_holds++ == 0 && qApp)
        qApp->installEventFilter(this);
}

void KeyHold::release()
{
    if (m_holds == 0)
        return;
    if (--m_holds > 0)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    if (!m_replaying)
        replay();
}

void KeyHold::releaseDropping()
{
    if (m_holds == 0)
        return;
    m_waiting.clear();
    if (--m_holds == 0 && qApp)
        qApp->removeEventFilter(this);
}

qsizetype KeyHold::typedAhead() const
{
    return std::count_if(m_waiting.cbegin(), m_waiting.cend(), [](const std::unique_ptr<QKeyEvent> &k) {
        return k->type() == QEvent::KeyPress && !modifierAlone(*k);
    });
}

void KeyHold::drop()
{
    m_holds = 0;
    if (qApp)
        qApp->removeEventFilter(this);
    m_waiting.clear();
}

void KeyHold::gather()
{
    if (m_holds == 0)
        return;
    const QScopedValueRollback enCours(m_gathering, true);
    QCoreApplication::processEvents();
}

bool KeyHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_holds == 0 || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_owner.window())
        return QObject::eventFilter(watched, event);
    if (m_gathering && pointerInput(type))
        return true;
    // A key a box opened meanwhile did not take (typed before it could be
    // read) waits with the others, in the order typed.
    if (type == ToucheAvance::typeEvenement()) {
        m_waiting.push_back(
            std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(static_cast<ToucheAvance *>(event)->touche().clone())));
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // Accepted, the override makes the key come as a press, which waits.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    m_waiting.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event)->clone()));
    return true;
}

void KeyHold::replay()
{
    m_replaying = true;
    // A key may close the window the keys were held for.
    const QPointer<KeyHold> self(this);
    while (m_holds == 0 && !m_waiting.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Where the key would have gone had it come now.
        QWidget *target = m_owner.window()->focusWidget();
        if (!target)
            target = &m_owner;
        QCoreApplication::sendEvent(target, key.get());
        if (!self)
            return;
    }
    m_replaying = false;
}

} // namespace qp::grid::ui
