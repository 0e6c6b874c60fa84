#pragma once

#include "model/competition/FormState.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace qp::workspace
{

// Keeps a page's controls and the plain state of its domain object in step:
// what the object writes is shown, what the user types, ticks or chooses
// goes back into the state and is announced by edited(). A control is bound
// to the tag of its field: a text box, a combo box (editable: its text; a
// drop-down list: its selected item), a check box, a widget holding the two
// option buttons of a pair, a list of check boxes (QListWidget, or a
// QTreeWidget keyed by the items' keys), a read-only list in columns
// (QTreeWidget), a label, a frame, a button, or a grid (shown, and locked
// while disabled). A control in a form layout takes its label along when it
// is shown or hidden.
class FormBinding : public QObject
{
    Q_OBJECT
public:
    explicit FormBinding(QObject *parent = nullptr) : QObject(parent) {}

    // The state may be another one at each display (one per competition).
    void setState(competition::FormState *state);
    competition::FormState *state() const { return m_state; }

    // Binds a control to a tag of the state and shows it.
    void bind(const QString &tag, QWidget *control);
    QWidget *control(const QString &tag) const { return m_controls.value(tag); }
    // Forgets every control (a panel that makes its controls again).
    void clear() { m_controls.clear(); }

Q_SIGNALS:
    // The user changed a field (not the program).
    void edited(const QString &tag);

private:
    // The caption the page shows for a control: a button's own text, the
    // label of its row in a form; empty when none.
    static QString captionOf(QWidget *control);
    void fromControl(const QString &tag, const std::function<void()> &write);
    void show(const QString &tag);
    void layoutOf(const QString &tag);

    QPointer<competition::FormState> m_state;
    QHash<QString, QWidget *> m_controls;
    bool m_syncing = false;
};

} // namespace qp::workspace
