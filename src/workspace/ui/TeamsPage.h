#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qp::grid
{
class GridModel;
}
namespace qp::grid::ui
{
class GridView;
}

namespace qp::workspace
{

class Workspace;

// "Equipe": the teams of the competition, edited in place, with their count,
// "Nouvelle équipe", the club-number box that fills the current team from a
// club, "Supprimer" and "Imprimer ...".
class TeamsPage : public QWidget
{
    Q_OBJECT
public:
    TeamsPage(Workspace &workspace, QWidget *parent = nullptr);

    grid::ui::GridView *grid() const { return m_grid; }
    QPushButton *button(int index) const;
    QLabel *countLabel() const { return m_count; }
    QLineEdit *clubBox() const { return m_noClub; }

private:
    void modelBound();
    void showCount();
    void action(int index);
    void clubEntered();

    Workspace &m_ws;
    QLabel *m_caption = nullptr;
    QLabel *m_count = nullptr;
    QLineEdit *m_noClub = nullptr;
    grid::ui::GridView *m_grid = nullptr;
    QList<QPushButton *> m_buttons;
    QPointer<grid::GridModel> m_model;
};

} // namespace qp::workspace
