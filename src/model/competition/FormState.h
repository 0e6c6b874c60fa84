#pragma once

#include "reference/PickList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp::competition
{

enum class FieldKind {
    Text,      // text box
    Combo,     // editable combo box
    Check,     // check box
    List,      // read-only list in columns
    Option,    // a pair of option buttons: checked is the first one chosen
    CheckList, // list view whose items have check boxes
    Label,     // caption only
    Frame,     // a group's caption
    Button,
};

// One control of a page panel, without its widget.
struct FieldState {
    FieldKind kind = FieldKind::Text;
    QString text{};              // a text box's or a combo's text; the caption of a label, frame or button
    reference::PickList items{}; // a combo's list; a check list's items; an option pair's two captions
    qsizetype selected = -1;     // a combo's selected item
    bool checked = false;        // a check box; an option pair's first button
    QStringList headers{};       // a list's column headers
    QList<QStringList> rows{};   // a list's lines
    int maxLength = 0;           // 0: no limit
    bool visible = true;
    bool enabled = true;
    QString toolTip{};
};

// The controls of a page panel as plain state, each under its name, in the
// order of the panel: a data control is named after the field it edits (its
// tag, "nomcourse"), the others after their window name ("lblCourse(2)").
// The domain object fills and reads it, the page renders it and hands the
// user's edits back before it runs the page's handlers.
// A combo behaves as an editable combo box: choosing an item puts its text
// in the box; setting the text selects the item of exactly that text
// (letter case aside), or none.
class FormState : public QObject
{
    Q_OBJECT
public:
    explicit FormState(QObject *parent = nullptr) : QObject(parent) {}

    // Adding a name a second time replaces its control in place.
    void addText(const QString &tag, int maxLength = 0);
    void addCombo(const QString &tag, const QStringList &items = {});
    void addCheck(const QString &tag);
    // A list in columns (read only).
    void addList(const QString &tag, const QStringList &headers);
    // Two option buttons with these captions.
    void addOption(const QString &tag, const QString &first, const QString &second);
    void addCheckList(const QString &tag);
    void addLabel(const QString &name, const QString &caption = {});
    void addFrame(const QString &name, const QString &caption = {});
    void addButton(const QString &name, const QString &caption);

    bool has(const QString &tag) const { return m_fields.contains(tag); }
    // The tags in the order the controls were added.
    const QStringList &tags() const { return m_order; }
    const FieldState &field(const QString &tag) const;
    FieldKind kind(const QString &tag) const { return field(tag).kind; }
    // The data control that edits a field, its name matched letter case
    // aside; empty when none does.
    QString tagOfField(const QString &fieldName) const;

    // The text as the page reads it: blanks alone are an empty box, whatever
    // the page does with an empty box (the control still shows what was
    // typed; field(tag).text holds it).
    QString text(const QString &tag) const;
    void setText(const QString &tag, const QString &text);
    bool checked(const QString &tag) const { return field(tag).checked; }
    void setChecked(const QString &tag, bool checked);
    bool visible(const QString &tag) const { return field(tag).visible; }
    bool enabled(const QString &tag) const { return field(tag).enabled; }

    // Combos and check lists.
    const reference::PickList &items(const QString &tag) const { return field(tag).items; }
    // Replaces the list; a combo's text stays, and selects its item when it
    // has one.
    void setItems(const QString &tag, const reference::PickList &items);
    qsizetype selected(const QString &tag) const { return field(tag).selected; }
    // Selects an item (its text goes into the box); -1 selects none and
    // empties the text.
    void select(const QString &tag, qsizetype index);
    // Selects the item found, or none.
    void select(const QString &tag, std::optional<qsizetype> index) { select(tag, index.value_or(-1)); }
    // The item data / key of the selected item.
    std::optional<int> selectedData(const QString &tag) const;
    QString selectedKey(const QString &tag) const;
    // A check list's item ticked / greyed out (no change for an index out of range).
    void setItemChecked(const QString &tag, qsizetype item, bool checked);
    void setItemGhosted(const QString &tag, qsizetype item, bool ghosted);

    // Lists.
    const QList<QStringList> &rows(const QString &tag) const { return field(tag).rows; }
    void setRows(const QString &tag, const QList<QStringList> &rows);

    void setMaxLength(const QString &tag, int length);
    void setVisible(const QString &tag, bool visible);
    void setEnabled(const QString &tag, bool enabled);
    void setToolTip(const QString &tag, const QString &tip);

    // Empties every text box and combo text, unticks every check box and
    // option pair and empties the check lists (the read-only lists, the
    // captions, visibility and enabling stay).
    void clear();
    // Asks the page to put the cursor in a control.
    void focus(const QString &tag) { Q_EMIT focusRequested(tag); }

    // The caption the page shows for a data control (its label, a check
    // box's own text), for what the domain tells of it; the tag when the
    // page gave none.
    void setCaption(const QString &tag, const QString &caption);
    QString caption(const QString &tag) const;
    // A data control's value as the user reads it: its text, "oui" or "non"
    // for a tick, the ticked items of a check list.
    QString shownValue(const QString &tag) const { return shownValue(field(tag)); }
    static QString shownValue(const FieldState &state);

    // What the data controls hold at one moment (a form's fill): their
    // texts, ticks, choices and ticked items.
    using Releve = QHash<QString, FieldState>;
    Releve releve() const;
    // The data controls that hold another value than in `avant`: what the
    // user typed, ticked or chose since (in the panel's order).
    QStringList changes(const Releve &avant) const;
    // These controls put back as `releve` holds them (text, tick, choice,
    // ticked items), their lists, lengths and visibility as they now are.
    void remettre(const Releve &releve, const QStringList &tags);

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
    QHash<QString, QString> m_captions;
};

} // namespace qp::competition
