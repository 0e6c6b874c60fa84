/*
 * Builds one control for each chosen field of a FormState and lays them out as label and control
 * pairs, in as many columns as the width allows. setState throws away the former controls, hands
 * the state to the binding, then rebuild creates and binds the new ones and place puts them in the
 * grid. Resizing only places the same pairs again, when the number of columns changes. m_placed
 * holds the current number, and 0 forces a new placing. Two free functions help pages select a
 * proposed text and detect changed texts.
 */
#include "workspace/ui/FormPanel.h"

#include "model/competition/FormState.h"
#include "reference/ui/CaseRetour.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace qp::workspace
{

using competition::FieldKind;

void selectionnerProposition(QWidget *control)
{
    // A combo box that is not editable has no line edit, so nothing is done for it.
    auto *combo = qobject_cast<QComboBox *>(control);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    // Deferred until the current event is over, since the click that gives the focus would
    // otherwise place the cursor and undo the selection. The line edit is the timer's context: if
    // it is destroyed first, nothing runs.
    QTimer::singleShot(0, edit, [edit] {
        if (edit->hasFocus())
            edit->selectAll();
    });
}

// The texts are read before quitter runs, then compared with those it leaves in the state: "12"
// becoming "13" gives true, a text put back as it was gives false. Without a state quitter still
// runs and the answer is false. The state must outlive that call.
bool champsModifies(const competition::FormState *state, const QStringList &tags, const std::function<void()> &quitter)
{
    QStringList avant;
    for (const QString &tag : tags)
        avant << (state ? state->text(tag) : QString());
    quitter();
    for (qsizetype i = 0; state && i < tags.size(); ++i)
        if (state->text(tags[i]) != avant[i])
            return true;
    return false;
}

namespace
{
// The kinds that show their field's label beside them (a check box, a label
// and a button carry their own text).
bool hasLabel(FieldKind kind)
{
    return kind != FieldKind::Check && kind != FieldKind::Label && kind != FieldKind::Frame &&
           kind != FieldKind::Button;
}
} // namespace

// At least one column is kept, because place divides by the number of columns and columnsFor
// clamps between 1 and m_columns.
FormPanel::FormPanel(QHash<QString, QString> labels, int columns, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels)), m_columns(std::max(columns, 1))
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The panel chooses its columns from the width it is given: its layout
    // does not impose the width of every column side by side.
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
    connect(&m_binding, &FormBinding::edited, this, &FormPanel::edited);
}

void FormPanel::setState(competition::FormState *state)
{
    // The same state again keeps the controls as they are; the fields are read only when the state
    // changes.
    if (state == m_binding.state())
        return;
    // Direct children only: deleting a box deletes what it holds, and a recursive list would keep
    // pointers to widgets already gone.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    // Emptied before the new state is set, because the binding would otherwise fill controls that
    // have just been deleted.
    m_binding.clear();
    m_pairs.clear();
    m_placed = 0;
    m_binding.setState(state);
    rebuild();
    place(columnsFor(width()));
}

void FormPanel::rebuild()
{
    competition::FormState *state = m_binding.state();
    if (!state)
        return;
    for (const QString &tag : state->tags()) {
        // An empty m_only means no restriction: every field of the state gets a control.
        if (!m_only.isEmpty() && !m_only.contains(tag))
            continue;
        // What the domain tells of the field names it as the panel does.
        if (m_labels.contains(tag))
            state->setCaption(tag, m_labels.value(tag));
        QWidget *w = nullptr;
        switch (state->kind(tag)) {
        case FieldKind::Text:
            w = new QLineEdit(this);
            w->setObjectName(QStringLiteral("txt_") + tag);
            break;
        case FieldKind::Combo: {
            auto *c = new QComboBox(this);
            c->setObjectName(QStringLiteral("cbo_") + tag);
            // Typing is allowed unless the field is listed as a drop-down list. NoInsert keeps
            // Enter from adding the typed text to the items, whose positions must match those of
            // the state.
            if (!m_dropDownLists.contains(tag)) {
                c->setEditable(true);
                c->setInsertPolicy(QComboBox::NoInsert);
            }
            w = c;
            break;
        }
        case FieldKind::Check:
            // Its caption wraps in a narrow window.
            w = new reference::ui::CaseRetour(m_labels.value(tag, tag), this);
            w->setObjectName(QStringLiteral("chk_") + tag);
            break;
        case FieldKind::List: {
            auto *l = new QTreeWidget(this);
            l->setObjectName(QStringLiteral("lvw_") + tag);
            l->setRootIsDecorated(false);
            w = l;
            break;
        }
        case FieldKind::Option: {
            // Two option buttons in a box; the first one's state is the field's.
            w = new QWidget(this);
            w->setObjectName(QStringLiteral("opt_") + tag);
            auto *layout = new QHBoxLayout(w);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *group = new QButtonGroup(w);
            const reference::PickList &captions = state->items(tag);
            // The binding recognises a pair by its exactly two radio buttons, so both are made
            // even when the state gives fewer captions; a missing one is left blank.
            for (int k = 0; k < 2; ++k) {
                auto *r = new QRadioButton(k < captions.size() ? captions[k].text : QString(), w);
                r->setObjectName(QStringLiteral("opt_%1_%2").arg(tag).arg(k));
                group->addButton(r, k);
                layout->addWidget(r);
            }
            break;
        }
        case FieldKind::CheckList:
            w = new QListWidget(this);
            w->setObjectName(QStringLiteral("lvw_") + tag);
            break;
        case FieldKind::Label:
        case FieldKind::Frame: {
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("lbl_") + tag);
            if (state->kind(tag) == FieldKind::Frame) {
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
            }
            w = l;
            break;
        }
        case FieldKind::Button: {
            auto *b = new QPushButton(this);
            b->setObjectName(QStringLiteral("cmd_") + tag);
            // A button has no value to write back, so its click bypasses the binding and is
            // announced with the field's tag.
            connect(b, &QPushButton::clicked, this, [this, tag] { Q_EMIT clicked(tag); });
            w = b;
            break;
        }
        }
        QWidget *label = nullptr;
        if (hasLabel(state->kind(tag))) {
            auto *texte = new QLabel(m_labels.value(tag, tag), this);
            texte->setBuddy(w);
            label = texte;
            // For a required field the pair's label becomes a small box holding the text and the
            // star, so the grid still places a single widget.
            if (m_required.contains(tag)) {
                // The star beside the label, not in its text.
                label = new QWidget(this);
                auto *paire = new QHBoxLayout(label);
                paire->setContentsMargins(0, 0, 0, 0);
                paire->setSpacing(2);
                texte->setParent(label);
                paire->addWidget(texte);
                auto *etoile = new QLabel(QStringLiteral("*"), label);
                etoile->setObjectName(QStringLiteral("lbl_requis_") + tag);
                QPalette rouge = etoile->palette();
                rouge.setColor(QPalette::WindowText, Qt::red);
                etoile->setPalette(rouge);
                paire->addWidget(etoile);
                paire->addStretch(1);
            }
        }
        // A null label is kept in the pair and tells place to let the control span both cells.
        m_pairs.append(std::pair<QWidget *, QWidget *>{label, w});
        // Bound once complete, because the binding looks for the option buttons at this moment and
        // fills the control at once from the state.
        m_binding.bind(tag, w);
    }
}

int FormPanel::pairWidth() const
{
    // The widest label beside the widest control: what a column of pairs
    // needs, whichever pairs it holds; a control without a label (a check
    // box) spans both.
    int label = 0;
    int control = 0;
    int alone = 0;
    for (const auto &[l, c] : m_pairs) {
        // An explicit minimum counts too: listesAuLargeDeLeursValeurs sets one that can exceed the
        // hint.
        const int width = std::max(c->minimumSizeHint().width(), c->minimumWidth());
        if (l) {
            label = std::max(label, l->sizeHint().width() + m_grid->horizontalSpacing());
            control = std::max(control, width);
        } else {
            alone = std::max(alone, width);
        }
    }
    // With labels up to 80 (spacing included), controls up to 120 and a check box of 230, the
    // width is 230, not 200.
    return std::max(label + control, alone);
}

int FormPanel::columnsFor(int width) const
{
    const int pair = pairWidth() + std::max(m_grid->horizontalSpacing(), 0);
    // Without any pair or spacing there is nothing to divide by, so the maximum is taken.
    if (pair <= 0)
        return m_columns;
    // For pairs of 230, a width of 700 gives 3 columns, or 2 if that is the maximum; a width of
    // 200 gives 0, raised to 1.
    return std::clamp(width / pair, 1, m_columns);
}

void FormPanel::place(int columns)
{
    // Most resizes stop here. Code that changes the pairs or their widths must set m_placed to 0
    // first, or the new placing is skipped.
    if (columns == m_placed)
        return;
    m_placed = columns;
    // All the widgets leave the grid before any is put back, so none keeps a cell from the former
    // arrangement. removeWidget does not delete them.
    for (const auto &[label, control] : m_pairs) {
        if (label)
            m_grid->removeWidget(label);
        m_grid->removeWidget(control);
    }
    for (qsizetype i = 0; i < m_pairs.size(); ++i) {
        const auto &[label, control] = m_pairs[i];
        // Each pair takes two grid columns: with 2 columns, pair 3 goes to row 1, its label in
        // grid column 2 and its control in 3.
        const int row = static_cast<int>(i / columns);
        const int column = static_cast<int>(i % columns) * 2;
        if (label) {
            m_grid->addWidget(label, row, column);
            m_grid->addWidget(control, row, column + 1);
        } else {
            m_grid->addWidget(control, row, column, 1, 2);
        }
    }
    // The number of rows may have changed, so the parent layout is told to ask for the size again.
    updateGeometry();
}

// To be called once the lists are filled: each minimum width is taken from the items present now
// and does not follow later ones.
void FormPanel::listesAuLargeDeLeursValeurs()
{
    for (const auto &[label, control] : m_pairs) {
        auto *c = qobject_cast<QComboBox *>(control);
        if (!c)
            continue;
        // Its size hint follows its items (text, frame, arrow and the editor's margins).
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setMinimumWidth(0);
        c->setMinimumWidth(c->sizeHint().width());
    }
    // Wider lists may leave room for fewer columns. Even with the same number, the forced placing
    // announces the new size to the parent layout.
    m_placed = 0;
    place(columnsFor(width()));
}

// The layout's own minimum would count the columns now side by side and keep the window from
// narrowing. The height is that of the current arrangement.
QSize FormPanel::minimumSizeHint() const
{
    // One column of pairs: narrower windows are not asked of anyone.
    return {pairWidth(), m_grid->sizeHint().height()};
}

void FormPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(columnsFor(width()));
}

} // namespace qp::workspace
