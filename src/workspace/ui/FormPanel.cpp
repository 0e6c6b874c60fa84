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
    connect(&m_binding, &FormBinding::edited, this, &FormPanel::edited);
}

void FormPanel::setState(competition::FormState *state)
{
    if (state == m_binding.state())
        return;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    m_binding.clear();
    m_binding.setState(state);
    rebuild();
}

void FormPanel::rebuild()
{
    competition::FormState *state = m_binding.state();
    if (!state)
        return;
    int i = 0;
    for (const QString &tag : state->tags()) {
        QWidget *w = nullptr;
        switch (state->kind(tag)) {
        case FieldKind::Text:
            w = new QLineEdit(this);
            w->setObjectName(QStringLiteral("txt_") + tag);
            break;
        case FieldKind::Combo: {
            auto *c = new QComboBox(this);
            c->setObjectName(QStringLiteral("cbo_") + tag);
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            w = c;
            break;
        }
        case FieldKind::Check:
            w = new QCheckBox(m_labels.value(tag, tag), this);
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
            connect(b, &QPushButton::clicked, this, [this, tag] { Q_EMIT clicked(tag); });
            w = b;
            break;
        }
        }
        const int row = i / m_columns;
        const int column = (i % m_columns) * 2;
        if (hasLabel(state->kind(tag)))
            m_grid->addWidget(new QLabel(m_labels.value(tag, tag), this), row, column);
        m_grid->addWidget(w, row, column + 1);
        m_binding.bind(tag, w);
        ++i;
    }
}

} // namespace qp::workspace
