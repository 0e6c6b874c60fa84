#include "workspace/ui/FormPanel.h"

#include "model/competition/FormState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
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
// The kinds that show their field's label beside them (a check box, a label
// and a button carry their own text).
bool hasLabel(FieldKind kind)
{
    return kind != FieldKind::Check && kind != FieldKind::Label && kind != FieldKind::Frame &&
           kind != FieldKind::Button;
}
} // namespace

FormPanel::FormPanel(QHash<QString, QString> labels, int columns, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels)), m_columns(std::max(columns, 1))
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void FormPanel::setState(competition::FormState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    rebuild();
    if (!state)
        return;
    connect(state, &competition::FormState::changed, this, &FormPanel::show);
    connect(state, &competition::FormState::layoutChanged, this, &FormPanel::layoutOf);
    connect(state, &competition::FormState::focusRequested, this, [this](const QString &tag) {
        if (QWidget *w = control(tag))
            w->setFocus();
    });
}

// A user's change of a control goes into the state (not while the panel itself
// is filling its controls from the state), then is announced.
void FormPanel::fromControl(const QString &tag, const std::function<void()> &write)
{
    if (m_syncing || !m_state)
        return;
    m_syncing = true;
    write();
    m_syncing = false;
    Q_EMIT edited(tag);
}

void FormPanel::rebuild()
{
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    m_controls.clear();
    if (!m_state)
        return;
    int i = 0;
    for (const QString &tag : m_state->tags()) {
        QWidget *w = nullptr;
        switch (m_state->kind(tag)) {
        case FieldKind::Text: {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("txt_") + tag);
            connect(e, &QLineEdit::textEdited, this,
                    [this, tag](const QString &text) { fromControl(tag, [&] { m_state->setText(tag, text); }); });
            w = e;
            break;
        }
        case FieldKind::Combo: {
            auto *c = new QComboBox(this);
            c->setObjectName(QStringLiteral("cbo_") + tag);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            connect(c, &QComboBox::currentTextChanged, this,
                    [this, tag](const QString &text) { fromControl(tag, [&] { m_state->setText(tag, text); }); });
            w = c;
            break;
        }
        case FieldKind::Check: {
            auto *b = new QCheckBox(m_labels.value(tag, tag), this);
            b->setObjectName(QStringLiteral("chk_") + tag);
            connect(b, &QCheckBox::toggled, this,
                    [this, tag](bool on) { fromControl(tag, [&] { m_state->setChecked(tag, on); }); });
            w = b;
            break;
        }
        case FieldKind::List: {
            auto *l = new QTreeWidget(this);
            l->setObjectName(QStringLiteral("lvw_") + tag);
            l->setRootIsDecorated(false);
            w = l;
            break;
        }
        case FieldKind::Option: {
            // Two option buttons in a box; the first one's state is the field's.
            auto *box = new QWidget(this);
            box->setObjectName(QStringLiteral("opt_") + tag);
            auto *layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *group = new QButtonGroup(box);
            const reference::PickList &captions = m_state->items(tag);
            for (int k = 0; k < 2; ++k) {
                auto *r = new QRadioButton(k < captions.size() ? captions[k].text : QString(), box);
                r->setObjectName(QStringLiteral("opt_%1_%2").arg(tag).arg(k));
                group->addButton(r, k);
                layout->addWidget(r);
            }
            connect(group->button(0), &QRadioButton::toggled, this,
                    [this, tag](bool on) { fromControl(tag, [&] { m_state->setChecked(tag, on); }); });
            w = box;
            break;
        }
        case FieldKind::CheckList: {
            auto *l = new QListWidget(this);
            l->setObjectName(QStringLiteral("lvw_") + tag);
            connect(l, &QListWidget::itemChanged, this, [this, tag, l](QListWidgetItem *item) {
                fromControl(tag,
                            [&] { m_state->setItemChecked(tag, l->row(item), item->checkState() == Qt::Checked); });
            });
            w = l;
            break;
        }
        case FieldKind::Label:
        case FieldKind::Frame: {
            auto *l = new QLabel(this);
            l->setObjectName(QStringLiteral("lbl_") + tag);
            if (m_state->kind(tag) == FieldKind::Frame) {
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
            connect(b, &QPushButton::clicked, this, [this, tag] { Q_EMIT clicked(tag); });
            w = b;
            break;
        }
        }
        const int row = i / m_columns;
        const int column = (i % m_columns) * 2;
        if (hasLabel(m_state->kind(tag)))
            m_grid->addWidget(new QLabel(m_labels.value(tag, tag), this), row, column);
        m_grid->addWidget(w, row, column + 1);
        m_controls.insert(tag, w);
        layoutOf(tag);
        show(tag);
        ++i;
    }
}

void FormPanel::layoutOf(const QString &tag)
{
    QWidget *w = control(tag);
    if (!w || !m_state)
        return;
    const competition::FieldState &f = m_state->field(tag);
    const bool syncing = std::exchange(m_syncing, true);
    w->setVisible(f.visible);
    w->setEnabled(f.enabled);
    w->setToolTip(f.toolTip);
    if (auto *e = qobject_cast<QLineEdit *>(w); e && f.maxLength > 0)
        e->setMaxLength(f.maxLength);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->clear();
        c->addItems(f.items.texts());
        c->setCurrentIndex(static_cast<int>(f.selected));
        c->setEditText(f.text);
    }
    if (auto *l = qobject_cast<QTreeWidget *>(w)) {
        l->setHeaderLabels(f.headers);
        l->clear();
        for (const QStringList &line : f.rows)
            l->addTopLevelItem(new QTreeWidgetItem(line));
    }
    if (auto *l = qobject_cast<QListWidget *>(w)) {
        l->clear();
        for (const reference::PickItem &it : f.items.items()) {
            auto *item = new QListWidgetItem(it.text, l);
            item->setFlags(it.ghosted ? Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_syncing = syncing;
}

void FormPanel::show(const QString &tag)
{
    QWidget *w = control(tag);
    if (!w || !m_state || m_syncing)
        return;
    const competition::FieldState &f = m_state->field(tag);
    m_syncing = true;
    if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text() != f.text)
        e->setText(f.text);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->setCurrentIndex(static_cast<int>(f.selected));
        if (c->currentText() != f.text)
            c->setEditText(f.text);
    }
    if (auto *b = qobject_cast<QCheckBox *>(w))
        b->setChecked(f.checked);
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(f.text);
    if (auto *b = qobject_cast<QPushButton *>(w))
        b->setText(f.text);
    if (f.kind == FieldKind::Option) {
        const auto radios = w->findChildren<QRadioButton *>();
        if (radios.size() == 2)
            (f.checked ? radios[0] : radios[1])->setChecked(true);
    }
    if (qobject_cast<QTreeWidget *>(w) || qobject_cast<QListWidget *>(w))
        layoutOf(tag);
    m_syncing = false;
}

} // namespace qp::workspace
