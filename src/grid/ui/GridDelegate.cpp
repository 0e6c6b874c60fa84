#include "grid/ui/GridDelegate.h"

#include "core/Performance.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace qp::grid::ui
{

namespace
{
// The small arrow of the cell button.
QIcon arrowIcon()
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 9)}));
    return QIcon(pm);
}
} // namespace

GridDelegate::GridDelegate(GridView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const GridModel *model = m_view->gridModel();
    if (!model)
        return nullptr;
    const Column &c = model->columnDef(index.column());
    if (c.format == Format::YesNo)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setObjectName(QStringLiteral("editeurCellule"));
    if (c.help != HelpKind::None) {
        QAction *button = edit->addAction(arrowIcon(), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("boutonListe"));
        connect(button, &QAction::triggered, this, &GridDelegate::buttonClicked);
    }
    m_editor = edit;
    emit const_cast<GridDelegate *>(this)->editorOpened(edit, index);
    return edit;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    const GridModel *model = m_view->gridModel();
    const QString text = index.data(Qt::EditRole).toString();
    edit->setText(model ? editorText(model->columnDef(index.column()), text) : text);
}

QString GridDelegate::editorText(const Column &column, const QString &text)
{
    if (!column.editDigits)
        return text;
    // A text without digits (empty, a status such as "DNF") is edited as it
    // is, unless the column edits it as its number too.
    try {
        const qint32 digits = ExtraireNombre(text);
        if (digits != kPerformanceVide || column.editEmptyDigits)
            return QString::number(digits);
    } catch (const Error &) {
        // Digits beyond a number (a text the cell's check let through):
        // edited as they stand.
    }
    return text;
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A cell left without typing keeps its value (and a performance its mask).
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (edit && edit->isModified())
        model->setData(index, edit->text(), Qt::EditRole);
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && object == m_editor) {
        // The key's whole handling: the grid's, or the editor's own (Tab).
        const GridView::ToucheEnCours enCours(*m_view);
        if (m_view->editorKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    } else if (event->type() == QEvent::FocusOut && object == m_editor) {
        // Focus going to the typing-help list, to a message box or to a menu
        // does not end the edit: the typed text stays in the cell.
        const QWidget *to = QApplication::focusWidget();
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || m_view->isHelpList(to))
            return false;
        const auto raison = static_cast<QFocusEvent *>(event)->reason();
        // Nor does another window (another program) taking the focus: the
        // cell is checked when the user leaves it, not as he goes away (a
        // refusal was told then and the typed text given its old value).
        if (raison == Qt::ActiveWindowFocusReason)
            return false;
        if (raison == Qt::MouseFocusReason && to && to->property(kLaisseLaCellule).toBool()) {
            QMetaObject::invokeMethod(
                m_editor,
                [editeur = QPointer<QLineEdit>(m_editor)] {
                    if (editeur)
                        editeur->setFocus();
                },
                Qt::QueuedConnection);
            return false;
        }
        // A click elsewhere in the grid sends the cell itself, once: sent
        // here too, a refusal was told twice and the click then went on.
        if (raison == Qt::MouseFocusReason && m_view->clickTakesFocus(to))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace qp::grid::ui
