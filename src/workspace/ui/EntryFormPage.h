#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace qp::grid::ui
{
class GridView;
}

namespace qp::workspace
{

class FormPanel;
class InterrupteurPlage;
class Workspace;

// "Engagement par fiche": one entry of the selected individual event in a
// form (the athlete, the athlete's team for the entry and the entry itself),
// the event's entries listed under it; the form follows the list's current
// row and is saved by its "Enregistrer".
class EntryFormPage : public QWidget
{
    Q_OBJECT
public:
    EntryFormPage(Workspace &workspace, QWidget *parent = nullptr);

    grid::ui::GridView *grid() const { return m_grid; }
    FormPanel *panel() const { return m_panel; }
    InterrupteurPlage &plageSaisie() const { return *m_plage; }
    // A button by its control name ("cmdActionInfoAthleteEngagement(1)").
    QPushButton *button(const QString &name) const;

private:
    void shown();
    void action(int index);
    void modeListe();
    // "Recherche...": several athletes found by criteria entered at once.
    void rechercheAthlete();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The birth or the sex left: the category it gives, written in its box,
    // asks for the entry to be saved.
    void categorieSuivie(const std::function<void()> &quitter);
    // The entry controls follow the event's range switch.
    void saisieActivee(bool enabled);
    void plageDemandee(bool active);
    // The entry of the list's current row, 0 when there is none.
    qint32 entreeCourante() const;

    Workspace &m_ws;
    QLabel *m_caption = nullptr;
    grid::ui::GridView *m_grid = nullptr;
    FormPanel *m_panel = nullptr;
    InterrupteurPlage *m_plage = nullptr;
    // The search dialog's bib choice, kept from one opening to the next.
    bool m_affectDossardApresRecherche = false;
};

} // namespace qp::workspace
