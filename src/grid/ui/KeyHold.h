#pragma once

#include <QEvent>
#include <QObject>

#include <deque>
#include <memory>

class QKeyEvent;
class QWidget;

namespace qp::grid::ui
{

// A modifier pressed alone types nothing.
bool modifierAlone(const QKeyEvent &key);
// The user's input to a window other than keys: clicks, wheel, touch.
bool pointerInput(QEvent::Type type);

// A key typed before a box that opened over a window could be read (at a
// stretch with the keys before it), taken from the box: it answers none. It
// is offered to the widget that had the focus under the box; a hold there
// takes it, with the keys it waits with (the offer is then accepted), else
// it is dropped.
class ToucheAvance : public QEvent
{
public:
    explicit ToucheAvance(const QKeyEvent &touche);
    ~ToucheAvance() override;
    ToucheAvance(const ToucheAvance &) = delete;
    ToucheAvance &operator=(const ToucheAvance &) = delete;
    static QEvent::Type typeEvenement();
    const QKeyEvent &touche() const { return *m_touche; }

private:
    std::unique_ptr<QKeyEvent> m_touche;
};

// Keys typed while a window works out what the last ones brought (a bib
// finding its entry once its cell has closed) wait, in the order they came,
// and go on to the widget that has the focus once the work is done: a fast
// typist's keys never run ahead of what they follow. Keys for other windows
// (a question asked meanwhile) are not held, save those the question's box
// offers back as typed before it could be read (ToucheAvance).
class KeyHold : public QObject
{
public:
    // Holds the keys of `owner`'s window.
    explicit KeyHold(QWidget &owner);
    ~KeyHold() override;
    KeyHold(const KeyHold &) = delete;
    KeyHold &operator=(const KeyHold &) = delete;

    // Keys wait from now on; holds nest.
    void hold();
    // Ends one hold. Once none is left the waiting keys are sent on, until
    // one of them starts a new hold: the rest then wait for that one.
    void release();
    // Ends one hold and drops the waiting keys: what they were typed after
    // was refused, and they were typed for what should have followed it.
    void releaseDropping();
    // Ends every hold and drops the waiting keys (what they were typed for
    // is gone).
    void drop();
    bool holding() const { return m_holds > 0; }
    qsizetype waiting() const { return static_cast<qsizetype>(m_waiting.size()); }
    // The keys pressed while held (a modifier alone, or the release of a
    // key pressed before the hold, types nothing).
    qsizetype typedAhead() const;
    // Takes in the keys typed while the program could not read them (a long
    // wait on the base): a box opened now would drop them unseen, its
    // window blocking this one. They wait with the others; any other input
    // to the window meanwhile is dropped, as under that box.
    void gather();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replay();

    QWidget &m_owner;
    int m_holds = 0;
    bool m_replaying = false;
    bool m_gathering = false;
    std::deque<std::unique_ptr<QKeyEvent>> m_waiting;
};

} // namespace qp::grid::ui
