/*
 * Refuses a database whose schema holds a trigger or view not on the caller's list, by reading
 * sqlite_master and throwing at the first one.
 */
#include "platform/HandedInDatabase.h"

#include <QSqlQuery>

namespace qp
{

void refuserSchemaEtranger(Database &db, const QString &shownName, const QString &source, const QStringList &ours)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                                          "WHERE type IN ('trigger', 'view') ORDER BY rowid"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        // SQLite names ignore case, so the list is matched the same way.
        if (ours.contains(name, Qt::CaseInsensitive))
            continue;
        // A view's tbl_name repeats its own name, so only a trigger's message gives the table.
        const QString what = q.value(0).toString() == QLatin1String("view")
                                 ? QStringLiteral("la vue « %1 »").arg(name)
                                 : QStringLiteral("le déclencheur « %1 » (table %2)").arg(name, q.value(2).toString());
        throw Error(kDatabaseErrorNumber,
                    QStringLiteral("Le fichier %1 est refusé : il contient %2, que ce programme ne crée pas.")
                        .arg(shownName, what),
                    source);
    }
}

} // namespace qp
