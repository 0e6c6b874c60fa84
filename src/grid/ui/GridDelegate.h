#pragma once

#include "grid/Declaration.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

namespace qp::grid::ui
{

class GridView;

// The cell editor of the grids: a line edit, with a button at its right end
// for a column that has a typing-help list. Yes/No columns have no editor
// (they take O and N). Keys typed in the editor go to the grid's key
// handling first, as the grid's own keys do.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(GridView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // The editor of the cell being edited, nullptr when none.
    QLineEdit *editor() const { return m_editor; }
    // What the editor of a cell of `column` shows for its text (a
    // performance as its digits).
    static QString editorText(const Column &column, const QString &text);

signals:
    void buttonClicked();
    // An editor was made for the cell (before a typed key reaches it).
    void editorOpened(QLineEdit *editor, const QModelIndex &index);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    GridView *m_view;
    mutable QPointer<QLineEdit> m_editor;
};

} // namespace qp::grid::ui
