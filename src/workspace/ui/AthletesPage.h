#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace qp::grid::ui
{
class GridView;
}
namespace qp::athletes
{
class cInfoAthlete;
}

namespace qp::workspace
{

class FormPanel;
class Workspace;

// "Liste des athlètes de la compétition": the competition's athletes, their
// filters above the list and the panel "Information athlète" of the current
// athlete under it, saved by its "Enregistrer" button.
class AthletesPage : public QWidget
{
    Q_OBJECT
public:
    AthletesPage(Workspace &workspace, QWidget *parent = nullptr);

    grid::ui::GridView *grid() const { return m_grid; }
    FormPanel *panel() const { return m_panel; }
    FormPanel *filters() const { return m_filters; }
    QPushButton *button(const QString &name) const;

protected:
    // The leaving of the panel's birth, nationality, club and league boxes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shown();
    void save();
    // A club or a league chosen: the panel follows, then asks to be saved.
    void choisi(void (athletes::cInfoAthlete::*choix)());
    // The birth or the sex left: the category it gives, written in its box,
    // asks for the athlete to be saved.
    void categorieSuivie(const std::function<void()> &quitter);

    Workspace &m_ws;
    QLabel *m_caption = nullptr;
    FormPanel *m_filters = nullptr;
    grid::ui::GridView *m_grid = nullptr;
    FormPanel *m_panel = nullptr;
};

} // namespace qp::workspace
