/*
 * Holds the controls of a panel in a hash by tag, with a separate list that keeps their order. The
 * setters store a value and send a signal only when something differs, which lets a page and its
 * owner write back to each other without looping. A change of value sends changed, a change of
 * list or appearance sends layoutChanged. A snapshot of the data controls can be taken, compared
 * with the present state and put back through the same setters.
 */
#include "model/competition/FormState.h"

#include "core/TexteSaisi.h"
#include "platform/Error.h"

namespace qp::competition
{

namespace
{
// The first match wins when several items differ only by letter case; -1 means that no item has
// this text.
qsizetype indexOfText(const reference::PickList &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].text.compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

void FormState::add(const QString &tag, FieldState state)
{
    // A tag added again keeps its first place in the order, but its state is replaced whole: text,
    // tick and list start afresh. No signal is sent.
    if (!m_fields.contains(tag))
        m_order << tag;
    m_fields.insert(tag, std::move(state));
}

void FormState::addText(const QString &tag, int maxLength)
{
    add(tag, FieldState{.kind = FieldKind::Text, .maxLength = maxLength});
}

void FormState::addCombo(const QString &tag, const QStringList &items)
{
    FieldState s{.kind = FieldKind::Combo};
    for (const QString &t : items)
        s.items.addText(t);
    add(tag, std::move(s));
}

void FormState::addCheck(const QString &tag)
{
    add(tag, FieldState{.kind = FieldKind::Check});
}

void FormState::addList(const QString &tag, const QStringList &headers)
{
    add(tag, FieldState{.kind = FieldKind::List, .headers = headers});
}

void FormState::addOption(const QString &tag, const QString &first, const QString &second)
{
    FieldState s{.kind = FieldKind::Option};
    s.items.addText(first);
    s.items.addText(second);
    add(tag, std::move(s));
}

void FormState::addCheckList(const QString &tag)
{
    add(tag, FieldState{.kind = FieldKind::CheckList, .items = reference::PickList(reference::PickListKind::ListView)});
}

void FormState::addLabel(const QString &name, const QString &caption)
{
    add(name, FieldState{.kind = FieldKind::Label, .text = caption});
}

void FormState::addFrame(const QString &name, const QString &caption)
{
    add(name, FieldState{.kind = FieldKind::Frame, .text = caption});
}

void FormState::addButton(const QString &name, const QString &caption)
{
    add(name, FieldState{.kind = FieldKind::Button, .text = caption});
}

// Returns the tag as it was added, not as the caller spelled it, so the result can be used for the
// exact lookups of field and edit. Lists, labels, frames and buttons are passed over.
QString FormState::tagOfField(const QString &fieldName) const
{
    for (const QString &tag : m_order) {
        switch (m_fields.value(tag).kind) {
        case FieldKind::Text:
        case FieldKind::Combo:
        case FieldKind::Check:
        case FieldKind::Option:
        case FieldKind::CheckList:
            if (tag.compare(fieldName, Qt::CaseInsensitive) == 0)
                return tag;
            break;
        default:
            break;
        }
    }
    return {};
}

// Unlike the other setters, this one does not compare: layoutChanged is sent even for identical
// rows.
void FormState::setRows(const QString &tag, const QList<QStringList> &rows)
{
    edit(tag).rows = rows;
    Q_EMIT layoutChanged(tag);
}

QString FormState::text(const QString &tag) const
{
    return texteSaisi(field(tag).text);
}

const FieldState &FormState::field(const QString &tag) const
{
    const auto it = m_fields.constFind(tag);
    if (it == m_fields.cend())
        throw Error(5, QStringLiteral("Contrôle inconnu : %1").arg(tag));
    return *it;
}

// The reference points into the hash, so it must not be kept across the adding of another control.
// An unknown tag throws instead of creating an entry, which would be missing from the order list.
FieldState &FormState::edit(const QString &tag)
{
    const auto it = m_fields.find(tag);
    if (it == m_fields.end())
        throw Error(5, QStringLiteral("Contrôle inconnu : %1").arg(tag));
    return *it;
}

void FormState::setText(const QString &tag, const QString &text)
{
    FieldState &f = edit(tag);
    QString t = text;
    if (f.maxLength > 0 && f.kind == FieldKind::Text)
        t.truncate(f.maxLength);
    // With the items "Finale" and "Demi", the text "finale" selects item 0 but stays in lower
    // case. Text and selection are both compared below, since either can change without the other,
    // as when an item has been added to the list.
    const qsizetype sel = f.kind == FieldKind::Combo ? indexOfText(f.items, t) : -1;
    if (f.text == t && f.selected == sel)
        return;
    f.text = t;
    f.selected = sel;
    Q_EMIT changed(tag);
}

void FormState::setChecked(const QString &tag, bool checked)
{
    FieldState &f = edit(tag);
    if (f.checked == checked)
        return;
    f.checked = checked;
    Q_EMIT changed(tag);
}

void FormState::setItems(const QString &tag, const reference::PickList &items)
{
    FieldState &f = edit(tag);
    f.items = items;
    // Indexes of the old list mean nothing in the new one, so the selection is found again from
    // the text. Only layoutChanged is sent, even if the selected item is now another.
    f.selected = f.kind == FieldKind::Combo ? indexOfText(f.items, f.text) : -1;
    Q_EMIT layoutChanged(tag);
}

void FormState::select(const QString &tag, qsizetype index)
{
    FieldState &f = edit(tag);
    // An index out of range counts as no selection, and so empties the text as -1 does. Where two
    // items share a text, the index given here is kept, whereas setText would take the first.
    if (index < -1 || index >= f.items.size())
        index = -1;
    const QString t = index >= 0 ? f.items[index].text : QString();
    if (f.selected == index && f.text == t)
        return;
    f.selected = index;
    f.text = t;
    Q_EMIT changed(tag);
}

std::optional<int> FormState::selectedData(const QString &tag) const
{
    const FieldState &f = field(tag);
    if (f.selected < 0 || f.selected >= f.items.size())
        return std::nullopt;
    return f.items[f.selected].itemData;
}

QString FormState::selectedKey(const QString &tag) const
{
    const FieldState &f = field(tag);
    if (f.selected < 0 || f.selected >= f.items.size())
        return {};
    return f.items[f.selected].key;
}

void FormState::setItemChecked(const QString &tag, qsizetype item, bool checked)
{
    FieldState &f = edit(tag);
    if (item < 0 || item >= f.items.size() || f.items[item].checked == checked)
        return;
    f.items[item].checked = checked;
    Q_EMIT changed(tag);
}

// Greying an item is appearance, not input: it sends layoutChanged, so it does not mark the page
// as changed the way a tick does.
void FormState::setItemGhosted(const QString &tag, qsizetype item, bool ghosted)
{
    FieldState &f = edit(tag);
    if (item < 0 || item >= f.items.size() || f.items[item].ghosted == ghosted)
        return;
    f.items[item].ghosted = ghosted;
    Q_EMIT layoutChanged(tag);
}

// A text already longer than the new limit is not cut here; the limit applies at the next setText.
void FormState::setMaxLength(const QString &tag, int length)
{
    FieldState &f = edit(tag);
    if (f.maxLength == length)
        return;
    f.maxLength = length;
    Q_EMIT layoutChanged(tag);
}

void FormState::setVisible(const QString &tag, bool visible)
{
    FieldState &f = edit(tag);
    if (f.visible == visible)
        return;
    f.visible = visible;
    Q_EMIT layoutChanged(tag);
}

void FormState::setEnabled(const QString &tag, bool enabled)
{
    FieldState &f = edit(tag);
    if (f.enabled == enabled)
        return;
    f.enabled = enabled;
    Q_EMIT layoutChanged(tag);
}

void FormState::setToolTip(const QString &tag, const QString &tip)
{
    FieldState &f = edit(tag);
    if (f.toolTip == tip)
        return;
    f.toolTip = tip;
    Q_EMIT layoutChanged(tag);
}

// Captions are kept apart from the controls, so one can be given before its control is added and
// survives its replacement.
void FormState::setCaption(const QString &tag, const QString &caption)
{
    m_captions.insert(tag, caption);
}

QString FormState::caption(const QString &tag) const
{
    const QString c = m_captions.value(tag).trimmed();
    return c.isEmpty() ? tag : c;
}

namespace
{

// These kinds make up snapshots and comparisons; they are the same five that tagOfField accepts,
// and a new data kind has to be added to both.
bool donnee(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::Combo || kind == FieldKind::Check ||
           kind == FieldKind::Option || kind == FieldKind::CheckList;
}

QStringList cochees(const reference::PickList &items)
{
    QStringList out;
    for (const reference::PickItem &i : items.items())
        if (i.checked)
            out << i.text;
    return out;
}

// The value a control holds, as compared and told.
QString valeur(const FieldState &f)
{
    switch (f.kind) {
    case FieldKind::Check:
        return f.checked ? QStringLiteral("oui") : QStringLiteral("non");
    // Ticked means the first caption: with "Oui" and "Non", a ticked pair reads "Oui" and an
    // unticked one "Non". Without exactly two captions it reads like a check box.
    case FieldKind::Option:
        return f.items.size() == 2 ? f.items[f.checked ? 0 : 1].text
                                   : (f.checked ? QStringLiteral("oui") : QStringLiteral("non"));
    case FieldKind::CheckList:
        // Joined in list order, so the order in which the user ticked the items makes no
        // difference to a comparison.
        return cochees(f.items).join(QStringLiteral(", "));
    default:
        return f.text;
    }
}

} // namespace

QString FormState::shownValue(const FieldState &state)
{
    return valeur(state);
}

// The states are copied, so later edits leave the snapshot as it was.
FormState::Releve FormState::releve() const
{
    Releve r;
    for (const QString &tag : m_order)
        if (donnee(m_fields.value(tag).kind))
            r.insert(tag, m_fields.value(tag));
    return r;
}

QStringList FormState::changes(const Releve &avant) const
{
    QStringList out;
    for (const QString &tag : m_order) {
        const FieldState &f = m_fields[tag];
        if (!donnee(f.kind))
            continue;
        const auto it = avant.constFind(tag);
        // A control added since the snapshot counts as changed. The stored text is compared rather
        // than what text() returns, so typed blanks are a change too.
        if (it == avant.cend() || valeur(*it) != valeur(f))
            out << tag;
    }
    return out;
}

void FormState::remettre(const Releve &releve, const QStringList &tags)
{
    for (const QString &tag : tags) {
        const auto it = releve.constFind(tag);
        // Tags missing from the snapshot or from the panel are skipped, which also keeps kind
        // below from throwing.
        if (it == releve.cend() || !has(tag))
            continue;
        switch (kind(tag)) {
        case FieldKind::Text:
        case FieldKind::Combo:
            // A combo gets its text back, not its index: the item is looked up in the present
            // list, and none is selected if it is no longer there.
            setText(tag, it->text);
            break;
        case FieldKind::Check:
        case FieldKind::Option:
            setChecked(tag, it->checked);
            break;
        case FieldKind::CheckList: {
            // Ticks are matched by item text, so they find their place again in a reordered list;
            // an item that was not ticked in the snapshot is unticked.
            const QStringList ticked = cochees(it->items);
            const reference::PickList &items = this->items(tag);
            for (qsizetype i = 0; i < items.size(); ++i)
                setItemChecked(tag, i, ticked.contains(items[i].text));
            break;
        }
        default:
            break;
        }
    }
}

void FormState::clear()
{
    for (const QString &tag : m_order) {
        switch (kind(tag)) {
        case FieldKind::Check:
        case FieldKind::Option:
            setChecked(tag, false);
            break;
        case FieldKind::Text:
        case FieldKind::Combo:
            setText(tag, QString());
            break;
        case FieldKind::CheckList:
            // An empty check list sends nothing, and a filled one sends layoutChanged rather than
            // changed, because its items go and not just their ticks.
            if (!items(tag).isEmpty()) {
                edit(tag).items.clear();
                Q_EMIT layoutChanged(tag);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace qp::competition
