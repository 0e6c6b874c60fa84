#include "model/competition/FormState.h"

#include "core/TexteSaisi.h"
#include "platform/Error.h"

namespace qp::competition
{

namespace
{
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
    f.selected = f.kind == FieldKind::Combo ? indexOfText(f.items, f.text) : -1;
    Q_EMIT layoutChanged(tag);
}

void FormState::select(const QString &tag, qsizetype index)
{
    FieldState &f = edit(tag);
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

void FormState::setItemGhosted(const QString &tag, qsizetype item, bool ghosted)
{
    FieldState &f = edit(tag);
    if (item < 0 || item >= f.items.size() || f.items[item].ghosted == ghosted)
        return;
    f.items[item].ghosted = ghosted;
    Q_EMIT layoutChanged(tag);
}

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
