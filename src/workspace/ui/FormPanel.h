#pragma once

#include "model/competition/FormState.h"
#include "workspace/ui/FormBinding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

class QGridLayout;

namespace qp::workspace
{

// Selects the whole text of a box, or of an editable combo box, that the
// program filled as the user came into it, once the click that gave the
// focus has placed its cursor: what the user types replaces the proposal.
void selectionnerProposition(QWidget *control);

// Runs what leaving a box of a panel does; true when that wrote another text
// in one of the fields named (the category the birth or the sex gives): a
// change of the panel as if typed, which its "Enregistrer" then offers.
bool champsModifies(const competition::FormState *state, const QStringList &tags, const std::function<void()> &quitter);

// Draws the controls of a panel's plain state (a text box, an editable combo
// box, a check box, a read-only list, an option pair, a check list, a label or
// a button per name, in the panel's order, a data control beside its label)
// and keeps both in step: what the domain object writes is shown, what the
// user types goes back into the state. The state may be another one at each
// display (one per competition). The label and control pairs stand in up to
// the given number of columns, fewer when the panel is too narrow for them.
class FormPanel : public QWidget
{
    Q_OBJECT
public:
    // `labels`: the label of each field by its tag (the tag when none).
    FormPanel(QHash<QString, QString> labels, int columns, QWidget *parent = nullptr);

    // Only these fields of the state get a control (every field when empty):
    // one state may be drawn over several panels (the tabs of a frame). Set
    // before the state.
    void showOnly(QStringList tags) { m_only = std::move(tags); }
    // These combos are drop-down lists, where nothing can be typed (the
    // others are editable). Set before the state.
    void setDropDownLists(QStringList tags) { m_dropDownLists = std::move(tags); }
    // The labels of these fields, which the record requires, have a red star
    // beside them. Set before the state.
    void setRequired(QStringList tags) { m_required = std::move(tags); }
    void setState(competition::FormState *state);
    competition::FormState *state() const { return m_binding.state(); }
    // The control of a field, null when the panel has none.
    QWidget *control(const QString &tag) const { return m_binding.control(tag); }

    QSize minimumSizeHint() const override;

    // Each list at least as wide as its longest item, so that a value shows
    // whole; the pairs placed again in the columns that then fit.
    void listesAuLargeDeLeursValeurs();

Q_SIGNALS:
    // The user changed a field (not the program).
    void edited(const QString &tag);
    // The user clicked a button of the panel.
    void clicked(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Makes a control for each field of the state, bound to it.
    void rebuild();
    // The pairs placed in that many columns.
    void place(int columns);
    // How many columns of pairs fit in that width (at least one).
    int columnsFor(int width) const;
    int pairWidth() const;

    QHash<QString, QString> m_labels;
    QStringList m_only;
    QStringList m_dropDownLists;
    QStringList m_required;
    int m_columns;
    int m_placed = 0;                               // columns in use
    QList<std::pair<QWidget *, QWidget *>> m_pairs; // label (or null), control
    QGridLayout *m_grid = nullptr;
    FormBinding m_binding;
};

} // namespace qp::workspace
