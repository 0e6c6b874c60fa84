#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qp::workspace
{

class Workspace;

// The event page ("fraPropriete(1)"): the selected event's name, comment and,
// for Ekiden, its official flag, shown when its node is selected and saved
// with "Enregistrer", which appears as soon as a value changes.
class EventPage : public QWidget
{
    Q_OBJECT
public:
    EventPage(Workspace &workspace, QWidget *parent = nullptr);

    // Saves the page; false when nothing was written (the message was shown).
    bool enregistrer();

private:
    void afficher();
    void modifie();

    Workspace &m_ws;
    bool m_lecture = false;
    QLabel *m_caption = nullptr;
    QLineEdit *m_nom = nullptr;
    QPlainTextEdit *m_commentaire = nullptr;
    QCheckBox *m_ekidenOfficiel = nullptr;
    QPushButton *m_enregistrer = nullptr;
};

} // namespace qp::workspace
