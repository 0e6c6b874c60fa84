#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace qp::grid
{
class GridModel;
}

namespace qp::competition
{

// Indexes of the workspace grids (and of the data controls that feed them).
namespace grille
{
inline constexpr int kEngagementListe = 0;
inline constexpr int kEquipes = 3;
inline constexpr int kEngagementFiche = 4;
inline constexpr int kAthletes = 5;
inline constexpr int kResultats = 6;
inline constexpr int kResultatsEquipe = 8;
inline constexpr int kEngagementEkiden = 9;
inline constexpr int kCompositionRelais = 16;
inline constexpr int kDetailTours = 17;
inline constexpr int kQualifCourse = 18;
} // namespace grille

// The data controls of the workspace (datDonnee): for each grid index, the
// model its owner bound to it and the current cell the user is on. The
// domain objects bind their models and ask for a row to become current; the
// grid views follow, and tell back where the user is.
class DataControls : public QObject
{
    Q_OBJECT
public:
    explicit DataControls(QObject *parent = nullptr) : QObject(parent) {}

    grid::GridModel *model(int index) const;
    // The owner binds its model (nullptr: the grid shows nothing).
    void bind(int index, grid::GridModel *model);

    // The current cell, as the view reports it; -1 when none.
    int currentRow(int index) const { return m_bindings.value(index).row; }
    int currentColumn(int index) const { return m_bindings.value(index).column; }
    QString currentField(int index) const;
    // The view reports the cell the user moved to.
    void setCurrent(int index, int row, int column);

    // The rows the user selected (ascending), as the view reports them.
    QList<int> selectedRows(int index) const { return m_bindings.value(index).selected; }
    void setSelectedRows(int index, QList<int> rows) { m_bindings[index].selected = std::move(rows); }

    // The owner makes a row current (the column of `field` when given, else
    // the column stays): the view moves there without the leaving checks.
    void moveTo(int index, int row, const QString &field = {});
    // Gives the grid the focus (when it is shown).
    void focus(int index) { Q_EMIT focusRequested(index); }

    // Leaves the edited row of the grid as the user does (cell check of the
    // open editor, row check, write); false when it is refused. Without a
    // view, the model's own commit.
    bool leaveRow(int index);
    using RowLeaver = std::function<bool()>;
    void setRowLeaver(int index, RowLeaver leaver) { m_leavers.insert(index, std::move(leaver)); }

Q_SIGNALS:
    void bound(int index);
    void moveRequested(int index, int row, int column);
    void focusRequested(int index);
    // The current row of the grid changed (by the user or by its owner).
    void currentRowChanged(int index, int row);
    // The user answered a Yes/No cell of the row with O or N (it is written).
    void yesNoWritten(int index, int row, const QString &field);

private:
    struct Binding {
        QPointer<grid::GridModel> model;
        int row = -1;
        int column = -1;
        QList<int> selected;
    };
    QHash<int, Binding> m_bindings;
    QHash<int, RowLeaver> m_leavers;
};

} // namespace qp::competition
