/*
 * Copies values both ways between widgets and a FormState, pairing them by tag. A user's change
 * passes through fromControl into the state and is then announced; a change in the state comes
 * back through show for the value, or layoutOf for visibility, enabling, limits and items. One
 * shared flag, m_syncing, marks a copy in progress, so that neither direction answers the other.
 * Controls may be bound before or after setState, since both fill a control whose tag the state
 * has.
 */
#include "workspace/ui/FormBinding.h"

#include "grid/ui/GridView.h"
#include "reference/ui/PickListWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace qp::workspace
{

using competition::FieldKind;

namespace
{

// The two option buttons of a pair, in their order; empty for another widget.
QList<QRadioButton *> optionPair(QWidget *w)
{
    // A box counts as a pair only with exactly two radio buttons at any depth. Any other number
    // gives an empty list, and bind then connects nothing for it.
    if (qobject_cast<QRadioButton *>(w))
        return {};
    const QList<QRadioButton *> radios = w->findChildren<QRadioButton *>();
    return radios.size() == 2 ? radios : QList<QRadioButton *>{};
}

// The label a form layout shows beside the control, if any.
QWidget *formLabel(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return nullptr;
    // The search also reaches forms nested in other layouts; labelForField gives null for a form
    // that does not hold the control.
    for (QFormLayout *form : parent->findChildren<QFormLayout *>())
        if (QWidget *label = form->labelForField(w))
            return label;
    if (auto *form = qobject_cast<QFormLayout *>(parent->layout()))
        return form->labelForField(w);
    return nullptr;
}

} // namespace

void FormBinding::setState(competition::FormState *state)
{
    if (state == m_state)
        return;
    // Without this, a former state still alive would go on writing into the controls. m_state is a
    // QPointer, so a state already destroyed reads as null here.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (!state)
        return;
    connect(state, &competition::FormState::changed, this, &FormBinding::show);
    connect(state, &competition::FormState::layoutChanged, this, &FormBinding::layoutOf);
    connect(state, &competition::FormState::focusRequested, this, [this](const QString &tag) {
        if (QWidget *w = control(tag))
            w->setFocus();
    });
    // layoutOf comes first because it fills the items among which show then selects. A caption
    // found on the page is handed to the state.
    for (const QString &tag : m_controls.keys()) {
        layoutOf(tag);
        show(tag);
        if (const QString c = captionOf(m_controls.value(tag)); !c.isEmpty())
            state->setCaption(tag, c);
    }
}

// A button's own text wins. Otherwise the climb through the parents stops at the first form label
// with text, or at the window. The mnemonic mark is dropped: "&Nom" gives "Nom".
QString FormBinding::captionOf(QWidget *control)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(control); b && !b->text().isEmpty())
        return QString(b->text()).remove(QLatin1Char('&'));
    // The label of its row in a form, the control's or a box's holding it.
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        if (const auto *l = qobject_cast<const QLabel *>(formLabel(w)); l && !l->text().isEmpty())
            return l->text().remove(QLatin1Char('&'));
    return {};
}

// A user's change of a control goes into the state (not while the binding
// itself is filling the control from the state), then is announced.
void FormBinding::fromControl(const QString &tag, const std::function<void()> &write)
{
    if (m_syncing || !m_state)
        return;
    // The write may make the state emit changed; show returns while the flag is set, so the
    // control the user is typing in is not refilled under the cursor.
    m_syncing = true;
    write();
    // Cleared before edited() goes out, so that what its listeners write into the state is shown.
    m_syncing = false;
    Q_EMIT edited(tag);
}

// The handlers capture the tag and read m_state when they run, so they need no new connection when
// the state is replaced. The kind of widget decides which signal counts as an edit.
void FormBinding::bind(const QString &tag, QWidget *w)
{
    m_controls.insert(tag, w);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        connect(e, &QLineEdit::textEdited, this,
                [this, tag](const QString &text) { fromControl(tag, [&] { m_state->setText(tag, text); }); });
        // A text the program puts in the box is the state's too, but no edit.
        connect(e, &QLineEdit::textChanged, this, [this, tag](const QString &text) {
            if (m_syncing || !m_state)
                return;
            const bool syncing = std::exchange(m_syncing, true);
            m_state->setText(tag, text);
            m_syncing = syncing;
        });
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // An editable combo reports its text, typed or chosen; a drop-down list reports its index,
        // which is -1 when nothing is selected.
        if (c->isEditable())
            connect(c, &QComboBox::currentTextChanged, this,
                    [this, tag](const QString &text) { fromControl(tag, [&] { m_state->setText(tag, text); }); });
        else
            connect(c, &QComboBox::currentIndexChanged, this,
                    [this, tag](int index) { fromControl(tag, [&] { m_state->select(tag, index); }); });
    } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
        connect(b, &QCheckBox::toggled, this,
                [this, tag](bool on) { fromControl(tag, [&] { m_state->setChecked(tag, on); }); });
    } else if (auto *l = qobject_cast<QListWidget *>(w)) {
        // The row number identifies the item in the state, so the list must keep the order in
        // which layoutOf filled it.
        connect(l, &QListWidget::itemChanged, this, [this, tag, l](QListWidgetItem *item) {
            fromControl(tag, [&] { m_state->setItemChecked(tag, l->row(item), item->checkState() == Qt::Checked); });
        });
    } else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
        connect(t, &QTreeWidget::itemChanged, this, [this, tag, t](QTreeWidgetItem *item, int) {
            fromControl(tag, [&] {
                m_state->setItemChecked(tag, t->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
            });
        });
    } else if (const QList<QRadioButton *> pair = optionPair(w); !pair.isEmpty()) {
        // Listening to the first button is enough: choosing the second unchecks the first, whose
        // toggled(false) writes false into the field.
        connect(pair[0], &QRadioButton::toggled, this,
                [this, tag](bool on) { fromControl(tag, [&] { m_state->setChecked(tag, on); }); });
    }
    if (m_state && m_state->has(tag)) {
        layoutOf(tag);
        show(tag);
    }
}

void FormBinding::layoutOf(const QString &tag)
{
    QWidget *w = control(tag);
    if (!w || !m_state || !m_state->has(tag))
        return;
    const competition::FieldState &f = m_state->field(tag);
    // Clearing and filling the widgets emits their change signals, which must not reach the state
    // as choices of the user. The former value is put back at the end, not plain false, because
    // show calls this with the flag already set.
    const bool syncing = std::exchange(m_syncing, true);
    w->setVisible(f.visible);
    if (QWidget *label = formLabel(w))
        label->setVisible(f.visible);
    // A disabled widget takes neither mouse nor keys, so a grid is locked instead and stays
    // enabled.
    if (auto *g = qobject_cast<grid::ui::GridView *>(w))
        g->setLocked(!f.enabled);
    else
        w->setEnabled(f.enabled);
    w->setToolTip(f.toolTip);
    // Zero means no limit given; passing it on would let nothing be typed.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && f.maxLength > 0)
        e->setMaxLength(f.maxLength);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->clear();
        for (const reference::PickItem &item : f.items.items())
            c->addItem(item.text, item.itemData ? QVariant(*item.itemData) : QVariant());
        // Qt may select the first item by itself while a drop-down list fills, so the index is set
        // afterwards. The edit text comes last because selecting replaces it: with items A and B,
        // index -1 and text "C", the box shows "C".
        c->setCurrentIndex(static_cast<int>(f.selected));
        if (c->isEditable())
            c->setEditText(f.text);
    }
    if (auto *t = qobject_cast<QTreeWidget *>(w)) {
        if (f.kind == FieldKind::CheckList) {
            // Ticks change in place: the list keeps its scroll and its item.
            if (t->topLevelItemCount() == f.items.size())
                reference::afficherCoches(t, f.items);
            else
                reference::afficherListe(t, f.items, true);
        } else {
            t->setHeaderLabels(f.headers);
            t->clear();
            for (const QStringList &line : f.rows)
                t->addTopLevelItem(new QTreeWidgetItem(line));
        }
    }
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        l->clear();
        for (const reference::PickItem &it : f.items.items()) {
            auto *item = new QListWidgetItem(it.text, l);
            // Without the enabled flag a ghosted item is greyed and its box cannot be ticked.
            item->setFlags(it.ghosted ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_syncing = syncing;
}

// Refreshes the value alone where it can. It does nothing while a copy is in progress, which
// includes a change coming from this very control.
void FormBinding::show(const QString &tag)
{
    QWidget *w = control(tag);
    if (!w || !m_state || !m_state->has(tag) || m_syncing)
        return;
    const competition::FieldState &f = m_state->field(tag);
    m_syncing = true;
    // Setting even the same text would move the cursor to the end and lose the selection, hence
    // the comparison.
    if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text() != f.text)
        e->setText(f.text);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->setCurrentIndex(static_cast<int>(f.selected));
        if (c->isEditable() && c->currentText() != f.text)
            c->setEditText(f.text);
    }
    if (auto *b = qobject_cast<QCheckBox *>(w))
        b->setChecked(f.checked);
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(f.text);
    if (auto *b = qobject_cast<QPushButton *>(w))
        b->setText(f.text);
    if (f.kind == FieldKind::Option) {
        // The checked button of an exclusive pair cannot be unchecked directly, so false is shown
        // by checking the second one.
        if (const QList<QRadioButton *> pair = optionPair(w); !pair.isEmpty())
            (f.checked ? pair[0] : pair[1])->setChecked(true);
    }
    // A tree of ticks is updated in place; the other lists have no separate value and are filled
    // again by layoutOf.
    if (auto *t = qobject_cast<QTreeWidget *>(w); t && f.kind == FieldKind::CheckList)
        reference::afficherCoches(t, f.items);
    else if (qobject_cast<QTreeWidget *>(w) || qobject_cast<QListWidget *>(w))
        layoutOf(tag);
    m_syncing = false;
}

} // namespace qp::workspace
