#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QKeyEvent;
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
class TypingHelpList;
} // namespace qp::grid::ui

namespace qp::workspace
{

class InterrupteurPlage;
class Workspace;

// "Engagement par liste": the entries of the selected individual event, one
// row per entry typed in place. A licence number or a name typed into a row
// fills it from this competition, the licensees or the other competitions; a
// team name typed links the entry to that team (made when missing).
class EntryListPage : public QWidget
{
    Q_OBJECT
public:
    EntryListPage(Workspace &workspace, QWidget *parent = nullptr);

    grid::ui::GridView *grid() const { return m_grid; }
    QPushButton *button(int index) const;
    QLabel *caption() const { return m_caption; }
    InterrupteurPlage &plageSaisie() const { return *m_plage; }

private:
    void modelBound();
    void editEnded(const QModelIndex &index);
    // The keys of the entry list: Delete on the team cells, Down on the last
    // entry, Enter after a barcode read.
    bool touche(grid::ui::GridView &view, QKeyEvent &event);
    // A read of the hidden box: its text after the start character.
    void lectureBoite();
    // A licence read handed to the reader's handling.
    void lire(const QString &lecture);
    // n: the entry of the current row, 0 when there is none.
    qint32 currentEntry() const;
    void action(int index);
    // The entry controls follow the event's range switch.
    void saisieActivee(bool enabled);
    void plageDemandee(bool active);

    Workspace &m_ws;
    QLabel *m_caption = nullptr;
    grid::ui::GridView *m_grid = nullptr;
    grid::ui::TypingHelpList *m_help = nullptr;
    QCheckBox *m_saisieAuto = nullptr;
    QLineEdit *m_lecteur = nullptr; // txtGetLectureLCB: a read while the list is empty
    InterrupteurPlage *m_plage = nullptr;
    QList<QPushButton *> m_buttons;
    QPointer<grid::GridModel> m_model;
    bool m_valueWritten = false;
    bool m_choixEquipe = false; // a team or a challenge picked in the typing help goes in
};

} // namespace qp::workspace
