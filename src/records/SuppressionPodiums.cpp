/*
 * Deletes the podiums resting on one race or one Ekiden event. Each group reaches tPodium through
 * its own column and result table, so the bound number is a race or an event accordingly.
 */
#include "records/SuppressionPodiums.h"

#include "platform/Database.h"

#include <QString>

namespace qp::records
{

int SupprimerPodiumsCourse(Database &db, GroupePodium groupe, qint32 numero)
{
    QString sql;
    switch (groupe) {
    case GroupePodium::ResultatsCourse:
        sql = QStringLiteral("DELETE FROM tPodium WHERE noresultat1 IN "
                             "(SELECT noresultat FROM tResultat WHERE nocourse = ?)");
        break;
    case GroupePodium::EquipesCourse:
        sql = QStringLiteral("DELETE FROM tPodium WHERE noresultat3 IN "
                             "(SELECT noresultatequipe FROM tResultatEquipe WHERE nocourse = ?)");
        break;
    case GroupePodium::EquipesEkiden:
        sql = QStringLiteral("DELETE FROM tPodium WHERE noresultat2 IN "
                             "(SELECT noengagement FROM tEngagementEkiden WHERE noepreuvecompetition = ?)");
        break;
    }
    // The subquery reads the result rows: once those are deleted, their podiums no longer match.
    return db.exec(sql, {numero});
}

} // namespace qp::records
