/*
 * Shows the user that the base is held by another workstation, and lets a scope refuse to wait for
 * it. waitNoticed saves the status text and pointer before replacing them, and waitEnded relies on
 * that copy, so they must run in that order.
 */
#include "core/AttenteBase.h"

#include "core/StatusMessage.h"

namespace qp
{

SansAttente::SansAttente(Database &db) : m_db(db), m_attente(db.busyTimeout())
{
    // Scopes may nest: an inner one saves 0 and puts 0 back, the outer one restores the real
    // timeout.
    m_db.setBusyTimeout(0);
}

SansAttente::~SansAttente()
{
    m_db.setBusyTimeout(m_attente);
}

QString texteBaseOccupee()
{
    return QStringLiteral("Base de données occupée par un autre poste");
}

QString texteLigneNonEnregistree()
{
    return QStringLiteral("La base de données est occupée par un autre poste : la ligne n'a pas pu être "
                          "enregistrée.\r\nCe qui a été tapé reste dans la ligne : quittez-la de nouveau dans "
                          "quelques instants pour l'enregistrer.");
}

void AttenteBase::waitNoticed()
{
    m_avant = m_ui.statusText(QString::fromLatin1(kPaneOperation));
    m_pointeurAvant = m_ui.pointerShown();
    m_ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(m_ui, texteBaseOccupee(), true);
}

void AttenteBase::waitEnded()
{
    if (m_avant.isEmpty() || m_avant == pret()) {
        AfficheMessageStatut(m_ui, {}, false);
        return;
    }
    // A long operation that waited goes on under its own message.
    m_ui.setStatusText(QString::fromLatin1(kPaneOperation), m_avant);
    m_ui.setPointer(m_pointeurAvant);
}

} // namespace qp
