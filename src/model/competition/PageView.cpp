/*
 * Holds a page's controls as plain states in a list, with one hash from a control's name to its
 * position and another from the lower-cased field to the name. Writers reach a state through edit,
 * readers through control, and both throw for a name that was not declared, so declarations come
 * first. A setter stores the new value before it emits changed, so a slot reads the new state.
 * Except for setItems, a setter given what is already there emits nothing, which ends the echo
 * when a slot writes the same value back.
 */
#include "model/competition/PageView.h"

#include "core/Runtime.h"

namespace qp::competition
{

void PageView::declare(const QString &name, ControlKind kind, const QString &field)
{
    // Names are matched with their letter case, unlike fields.
    if (m_index.contains(name))
        return;
    ControlState c;
    c.kind = kind;
    c.field = field;
    if (kind == ControlKind::List)
        c.items = reference::PickList(reference::PickListKind::ListView);
    // The position is taken before the append. It stays valid because controls are only ever
    // appended, and m_names grows in step, so one index serves both lists.
    m_index.insert(name, static_cast<int>(m_controls.size()));
    m_controls.append(c);
    m_names.append(name);
    // When two controls declare the same field, the later one replaces the earlier in this lookup,
    // though both remain reachable by name.
    if (!field.isEmpty())
        m_byField.insert(field.toLower(), name);
}

// The reference points into the list of controls, so it must not be kept across a declare, whose
// append may move the states.
const ControlState &PageView::control(const QString &name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        throw rt::error(rt::kInvalidCall);
    return m_controls[*it];
}

ControlState &PageView::edit(const QString &name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        throw rt::error(rt::kInvalidCall);
    return m_controls[*it];
}

QString PageView::nameOfField(const QString &field) const
{
    return m_byField.value(field.toLower());
}

std::optional<int> PageView::currentData(const QString &name) const
{
    const ControlState &c = control(name);
    // setItems stores the selection as it is given, so it is checked against the size here: with 3
    // entries, a selection of 3 counts as none.
    if (c.items.selected < 0 || c.items.selected >= c.items.size())
        return std::nullopt;
    return c.items[c.items.selected].itemData;
}

QString PageView::currentKey(const QString &name) const
{
    const ControlState &c = control(name);
    if (c.items.selected < 0 || c.items.selected >= c.items.size())
        return {};
    return c.items[c.items.selected].key;
}

void PageView::setText(const QString &name, const QString &text)
{
    ControlState &c = edit(name);
    if (c.text == text)
        return;
    c.text = text;
    Q_EMIT changed(name);
}

void PageView::setChecked(const QString &name, bool checked)
{
    ControlState &c = edit(name);
    if (c.checked == checked)
        return;
    c.checked = checked;
    Q_EMIT changed(name);
}

void PageView::setVisible(const QString &name, bool visible)
{
    ControlState &c = edit(name);
    if (c.visible == visible)
        return;
    c.visible = visible;
    Q_EMIT changed(name);
}

void PageView::setEnabled(const QString &name, bool enabled)
{
    ControlState &c = edit(name);
    if (c.enabled == enabled)
        return;
    c.enabled = enabled;
    Q_EMIT changed(name);
}

void PageView::setMaxLength(const QString &name, int maxLength)
{
    ControlState &c = edit(name);
    if (c.maxLength == maxLength)
        return;
    c.maxLength = maxLength;
    Q_EMIT changed(name);
}

// The lists are not compared, so changed is emitted even for identical items. Only a combo's text
// follows the selection, and it becomes empty when the selection is out of range.
void PageView::setItems(const QString &name, const reference::PickList &items)
{
    ControlState &c = edit(name);
    c.items = items;
    if (c.kind == ControlKind::Combo)
        c.text =
            c.items.selected >= 0 && c.items.selected < c.items.size() ? c.items[c.items.selected].text : QString();
    Q_EMIT changed(name);
}

void PageView::setCurrent(const QString &name, qsizetype index)
{
    ControlState &c = edit(name);
    // Any index outside the entries means no selection: with 3 entries, both 3 and -2 become -1.
    if (index < -1 || index >= c.items.size())
        index = -1;
    const QString text = index >= 0 ? c.items[index].text : QString();
    // The text is compared as well as the index, because a combo may hold free text with no
    // selection: setCurrent(name, -1) must then still clear that text.
    if (c.items.selected == index && c.text == text)
        return;
    c.items.selected = index;
    c.text = text;
    Q_EMIT changed(name);
}

// The first matching entry wins and its own spelling replaces the given text: "cadet" selects an
// entry "Cadet" and the text becomes "Cadet".
void PageView::setCurrentText(const QString &name, const QString &text)
{
    const ControlState &c = control(name);
    for (qsizetype i = 0; i < c.items.size(); ++i) {
        if (c.items[i].text.compare(text, Qt::CaseInsensitive) == 0) {
            setCurrent(name, i);
            return;
        }
    }
    ControlState &e = edit(name);
    if (e.items.selected == -1 && e.text == text)
        return;
    e.items.selected = -1;
    e.text = text;
    Q_EMIT changed(name);
}

void PageView::setItemChecked(const QString &name, qsizetype item, bool checked)
{
    ControlState &c = edit(name);
    // An item index out of range is ignored without a signal, whereas an undeclared control name
    // throws in edit.
    if (item < 0 || item >= c.items.size() || c.items[item].checked == checked)
        return;
    c.items[item].checked = checked;
    Q_EMIT changed(name);
}

void PageView::setItemGhosted(const QString &name, qsizetype item, bool ghosted)
{
    ControlState &c = edit(name);
    if (item < 0 || item >= c.items.size() || c.items[item].ghosted == ghosted)
        return;
    c.items[item].ghosted = ghosted;
    Q_EMIT changed(name);
}

// Signals go out control by control during the loop, so a slot called for one control still sees
// the old values of those declared after it. Combos keep their entries and lose only selection and
// text.
void PageView::clearValues()
{
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        ControlState &c = m_controls[i];
        bool touched = false;
        // Each case reads touched before it clears, otherwise the comparison would always find an
        // empty control.
        switch (c.kind) {
        case ControlKind::Text:
            touched = !c.text.isEmpty();
            c.text.clear();
            break;
        case ControlKind::Check:
        case ControlKind::Option:
            touched = c.checked;
            c.checked = false;
            break;
        case ControlKind::Combo:
            touched = c.items.selected != -1 || !c.text.isEmpty();
            c.items.selected = -1;
            c.text.clear();
            break;
        case ControlKind::List:
            touched = !c.items.isEmpty();
            c.items.clear();
            break;
        default:
            break;
        }
        if (touched)
            Q_EMIT changed(m_names[i]);
    }
}

void PageView::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged();
}

// Nothing is stored and the name is not checked: the request is lost if no slot is connected.
void PageView::setFocus(const QString &name)
{
    Q_EMIT focusRequested(name);
}

} // namespace qp::competition
