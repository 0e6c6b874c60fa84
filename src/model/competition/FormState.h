#pragma once

#include "reference/PickList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp::competition
{

enum class FieldKind { Text, Combo, Check, List };

// One input control of a page panel, without its widget.
struct FieldState {
    FieldKind kind = FieldKind::Text;
    QString text{};              // a text box's or a combo's text
    reference::PickList items{}; // a combo's list
    qsizetype selected = -1;     // a combo's selected item
    bool checked = false;        // a check box
    QStringList headers{};       // a list's column headers
    QList<QStringList> rows{};   // a list's lines
    int maxLength = 0;           // 0: no limit
    bool visible = true;
    bool enabled = true;
    QString toolTip{};
};

// The input controls of a page panel as plain state, each under the name of
// the field it edits (its tag), in the order of the panel: the domain object
// fills and reads it, the page renders it and hands the user's edits back.
// A combo behaves as an editable combo box: choosing an item puts its text
// in the box; setting the text selects the item of exactly that text
// (letter case aside), or none.
class FormState : public QObject
{
    Q_OBJECT
public:
    explicit FormState(QObject *parent = nullptr) : QObject(parent) {}

    void addText(const QString &tag, int maxLength = 0);
    void addCombo(const QString &tag, const QStringList &items = {});
    void addCheck(const QString &tag);
    // A list in columns (read only).
    void addList(const QString &tag, const QStringList &headers);

    bool has(const QString &tag) const { return m_fields.contains(tag); }
    // The tags in the order the controls were added.
    const QStringList &tags() const { return m_order; }
    const FieldState &field(const QString &tag) const;
    FieldKind kind(const QString &tag) const { return field(tag).kind; }

    QString text(const QString &tag) const { return field(tag).text; }
    void setText(const QString &tag, const QString &text);
    bool checked(const QString &tag) const { return field(tag).checked; }
    void setChecked(const QString &tag, bool checked);

    // Combos.
    const reference::PickList &items(const QString &tag) const { return field(tag).items; }
    // Replaces the list; the text stays, and selects its item when it has one.
    void setItems(const QString &tag, const reference::PickList &items);
    qsizetype selected(const QString &tag) const { return field(tag).selected; }
    // Selects an item (its text goes into the box); -1 selects none and
    // empties the text.
    void select(const QString &tag, qsizetype index);
    // Selects the item found, or none.
    void select(const QString &tag, std::optional<qsizetype> index) { select(tag, index.value_or(-1)); }
    // The item data of the selected item.
    std::optional<int> selectedData(const QString &tag) const;

    // Lists.
    const QList<QStringList> &rows(const QString &tag) const { return field(tag).rows; }
    void setRows(const QString &tag, const QList<QStringList> &rows);

    void setMaxLength(const QString &tag, int length);
    void setVisible(const QString &tag, bool visible);
    void setEnabled(const QString &tag, bool enabled);
    void setToolTip(const QString &tag, const QString &tip);

    // Empties every text box and combo text and unticks every check box (the
    // lists keep their items).
    void clear();
    // Asks the page to put the cursor in a control.
    void focus(const QString &tag) { Q_EMIT focusRequested(tag); }

Q_SIGNALS:
    // The text, selection or tick of a control changed (by the program or
    // by the user): the page shows it, the owner marks the page changed.
    void changed(const QString &tag);
    // The list, length, visibility or enabled state changed.
    void layoutChanged(const QString &tag);
    void focusRequested(const QString &tag);

private:
    FieldState &edit(const QString &tag);
    void add(const QString &tag, FieldState state);

    QHash<QString, FieldState> m_fields;
    QStringList m_order;
};

} // namespace qp::competition
