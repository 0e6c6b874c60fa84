#pragma once

#include "reference/PickList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp::competition
{

// What kind of control a page shows for a name.
enum class ControlKind {
    Text,   // text box
    Check,  // check box
    Option, // a pair of option buttons: checked is the first one chosen
    Combo,  // drop-down list or editable combo
    List,   // list view with check boxes
    Label,
    Frame,
    Button,
    Grid,
};

// The plain state of one control of a page: what the domain object fills and
// reads back, and what the window renders.
struct ControlState {
    ControlKind kind = ControlKind::Text;
    QString field{};      // the field the control edits (its tag); empty for none
    QString text{};       // text box, combo text, caption of a label, frame or button
    bool checked = false; // check box, option pair
    reference::PickList items{reference::PickListKind::Combo}; // combo entries or list view items
    bool visible = true;
    bool enabled = true;
    int maxLength = 0; // 0: no limit
};

// The controls of one property page without widgets, by name: a data control
// is named after the field it edits, in lower case ("nomcourse"), as the
// page's collection of controls keys it; the others by their window name
// ("lblCourse(2)", "fraContainer(0)"). Domain objects fill it and read it
// back; the page widget renders each change and writes the user's edits
// into it before it runs the page's handlers.
class PageView : public QObject
{
    Q_OBJECT
public:
    explicit PageView(QObject *parent = nullptr) : QObject(parent) {}

    // Adds a control (once; a second declaration keeps the first). The
    // field is the control's name for a data control when not given.
    void declare(const QString &name, ControlKind kind, const QString &field = {});
    bool has(const QString &name) const { return m_index.contains(name); }
    // Names in declaration order.
    const QStringList &names() const { return m_names; }
    // Throws for a name that was not declared.
    const ControlState &control(const QString &name) const;
    // The control that edits a field (any case); empty when none does.
    QString nameOfField(const QString &field) const;

    QString text(const QString &name) const { return control(name).text; }
    bool checked(const QString &name) const { return control(name).checked; }
    bool visible(const QString &name) const { return control(name).visible; }
    bool enabled(const QString &name) const { return control(name).enabled; }
    const reference::PickList &items(const QString &name) const { return control(name).items; }
    // The selected entry of a combo, -1 for none.
    qsizetype current(const QString &name) const { return control(name).items.selected; }
    std::optional<int> currentData(const QString &name) const;
    QString currentKey(const QString &name) const;

    void setText(const QString &name, const QString &text);
    void setChecked(const QString &name, bool checked);
    void setVisible(const QString &name, bool visible);
    void setEnabled(const QString &name, bool enabled);
    void setMaxLength(const QString &name, int maxLength);
    // Replaces a combo's entries or a list view's items (selection kept as given).
    void setItems(const QString &name, const reference::PickList &items);
    // Selects a combo entry (-1 for none); the text becomes the entry's.
    void setCurrent(const QString &name, qsizetype index);
    // Selects the entry whose text equals `text`, letter case ignored; none
    // when no entry does (the text then stays as given).
    void setCurrentText(const QString &name, const QString &text);
    void setItemChecked(const QString &name, qsizetype item, bool checked);
    void setItemGhosted(const QString &name, qsizetype item, bool ghosted);

    // Every control cleared: text boxes empty, combos without selection,
    // list views emptied, boxes unticked (visibility and enabling kept).
    void clearValues();

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Asks the window to put the focus on a control.
    void setFocus(const QString &name);

Q_SIGNALS:
    void changed(const QString &name);
    void captionChanged();
    void focusRequested(const QString &name);

private:
    ControlState &edit(const QString &name);

    QStringList m_names;
    QHash<QString, int> m_index;
    QList<ControlState> m_controls;
    QHash<QString, QString> m_byField;
    QString m_caption;
};

} // namespace qp::competition
