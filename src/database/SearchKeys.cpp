#include "database/SearchKeys.h"

#include "core/Names.h"
#include "platform/Database.h"

namespace qp::schema
{

namespace
{

// The rows whose keys are not the folded names (compared byte for byte: the
// key columns are NOCASE like every text).
QString outOfStep()
{
    return QStringLiteral("(nomrecherche IS NOT %1 COLLATE BINARY OR prenomrecherche IS NOT %2 COLLATE BINARY)")
        .arg(names::folded(u"nom"), names::folded(u"prenom"));
}

} // namespace

int refreshLicenseeSearchKeys(Database &db, const QVariant &noLicence)
{
    QString where = outOfStep();
    QVariantList params;
    if (!noLicence.isNull()) {
        where += QStringLiteral(" AND nolicence = ?");
        params << noLicence.toString();
    } else if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM tLicencie WHERE %1)").arg(where)).toBool()) {
        // Looked at first, so that opening a database in step writes nothing.
        return 0;
    }
    return db.exec(QStringLiteral("UPDATE tLicencie SET nomrecherche = %1, prenomrecherche = %2 WHERE %3")
                       .arg(names::folded(u"nom"), names::folded(u"prenom"), where),
                   params);
}

} // namespace qp::schema
