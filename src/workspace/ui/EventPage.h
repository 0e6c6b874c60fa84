#pragma once

#include "database/RowWriter.h"
#include "model/events/cEpreuve.h"
#include "platform/Error.h"
#include "rules/EpreuveRow.h"
#include "workspace/ui/TreeIcons.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <optional>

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
    // The boxes filled from the event's row as stored, kept as read.
    void remplir(events::cEpreuve &e);
    // A save that found the row changed or deleted elsewhere: told once, the
    // page on the row as it stands with what was typed kept over it.
    void collision(const Error &err, const schema::RowCollision &c, const rules::EpreuveRow &saisie);
    // The ranges list of the current event, drawn again after each refill.
    void afficherReseau();
    void suivreListe(events::ListeReseau *liste);

    Workspace &m_ws;
    bool m_lecture = false;
    // The row the page was filled from: a save writes what the user changed
    // since, while the row still holds what was read of it.
    std::optional<events::cEpreuve::Lue> m_lue;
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
