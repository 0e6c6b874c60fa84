#include "core/AttenteBase.h"

#include "core/StatusMessage.h"
#include "platform/Database.h"

namespace qp
{

namespace
{

// Whether another workstation holds the file now: a write transaction is
// tried without waiting, and given up at once.
bool fichierTenu(Database &db)
{
    if (!db.isOpen() || db.transactionDepth() > 0)
        return false;
    const SansAttente sansAttente(db);
    try {
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        db.exec(QStringLiteral("ROLLBACK"));
    } catch (const Error &e) {
        return e.number() == kDatabaseBusyNumber;
    }
    return false;
}

} // namespace

SansAttente::SansAttente(Database &db)
    : m_db(db), m_attente(db.scalar(QStringLiteral("PRAGMA busy_timeout")).toLongLong())
{
    m_db.scalar(QStringLiteral("PRAGMA busy_timeout = 0"));
}

SansAttente::~SansAttente()
{
    try {
        m_db.scalar(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_attente));
    } catch (...) {
    }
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

AvisBaseOccupee::AvisBaseOccupee(Database &db, Interaction &ui) : m_ui(ui)
{
    try {
        m_occupee = fichierTenu(db);
    } catch (const Error &) {
        // The probe tells only; the write itself says what fails.
    }
    if (m_occupee) {
        m_ui.setPointer(Pointer::Busy);
        AfficheMessageStatut(m_ui, texteBaseOccupee(), true);
    }
}

AvisBaseOccupee::~AvisBaseOccupee()
{
    if (m_occupee)
        AfficheMessageStatut(m_ui, {}, false);
}

} // namespace qp
