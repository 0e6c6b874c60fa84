#pragma once

#include "workspace/ui/TreeIcons.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace qp::events
{
class ListeReseau;
}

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
    // "Définir les critères de qualification" of an Ekiden event: the page of
    // its first leg, where the event's criteria are typed (unsaved edits of
    // this page asked about first).
    void definirCriteres();

signals:
    // The right mouse button released over the ranges list while a line is
    // selected: the window shows the list's popup there (global point).
    void popupReseau(const QPoint &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afficher();
    void modifie();
    // The ranges list of the current event, drawn again after each refill.
    void afficherReseau();
    void suivreListe(events::ListeReseau *liste);

    Workspace &m_ws;
    bool m_lecture = false;
    QLabel *m_caption = nullptr;
    QLineEdit *m_nom = nullptr;
    QPlainTextEdit *m_commentaire = nullptr;
    QCheckBox *m_ekidenOfficiel = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QPushButton *m_criteres = nullptr;
    QGroupBox *m_reseau = nullptr;
    QTreeWidget *m_plages = nullptr;
    QPushButton *m_supprimerPlages = nullptr;
    QPointer<events::ListeReseau> m_liste;
    QMetaObject::Connection m_listeChangee;
    TreeIcons m_icones;
};

} // namespace qp::workspace
