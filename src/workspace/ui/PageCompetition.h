#pragma once

#include "model/competition/PageCompetition.h"

#include <QList>
#include <QWidget>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace qp::workspace
{

class FormPanel;
class Workspace;

// The competition's parameter page ("fraPropriete(2)"): the selected
// competition's settings, its further parameters behind "Paramètres
// complémentaires ...", saved by "Enregistrer", which shows as soon as a
// value changes.
class PageCompetition : public QWidget
{
    Q_OBJECT
public:
    PageCompetition(Workspace &workspace, QWidget *parent = nullptr);

    competition::PageCompetition &page() { return m_page; }
    FormPanel *principal() const { return m_principal; }
    // The tabs of the further parameters ("SSTab1").
    QTabWidget *onglets() const { return m_onglets; }
    QPushButton *button(int index) const;

    // Saves the page; false when a check refused it or the save failed (the
    // message was shown).
    bool enregistrer();

private:
    void afficher();
    void modifie(const QString &tag);
    // The date picker of the start date: the calendar button in its box
    // opens a calendar on today; the date chosen is written in the box.
    void ajouterCalendrier();

    Workspace &m_ws;
    competition::PageCompetition m_page;
    QLabel *m_caption = nullptr;
    FormPanel *m_principal = nullptr;
    QTabWidget *m_onglets = nullptr;
    QList<FormPanel *> m_complements; // one per tab, over the same state
    QGroupBox *m_cadre = nullptr;
    QCalendarWidget *m_calendrier = nullptr;
};

} // namespace qp::workspace
