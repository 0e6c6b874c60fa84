#pragma once

#include "model/competition/PageCompetition.h"

#include <QWidget>

class QCalendarWidget;
class QGroupBox;
class QLabel;
class QPushButton;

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
    FormPanel *complements() const { return m_complements; }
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
    FormPanel *m_complements = nullptr;
    QGroupBox *m_cadre = nullptr;
    QCalendarWidget *m_calendrier = nullptr;
};

} // namespace qp::workspace
