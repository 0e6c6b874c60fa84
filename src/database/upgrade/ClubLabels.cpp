#include "database/upgrade/ClubLabels.h"

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"

namespace qp::upgrade
{

qint32 MajLibelleClubMaitre(Database &working, Interaction *ui)
{
    try {
        working.exec(
            QStringLiteral(
                "UPDATE tClub SET LibImpClubMSL = substr(CASE WHEN NoClubMaitre IS NULL "
                "THEN trim(COALESCE(NomClub, '')) "
                "ELSE COALESCE((SELECT trim(COALESCE(m.SigleClub, '')) FROM tClub AS m "
                "WHERE m.NoClub = tClub.NoClubMaitre), '') || ' - ' || trim(COALESCE(NomClub, '')) END, 1, ?)"),
            {schema::fieldSize(QStringLiteral("tClub"), QStringLiteral("libimpclubmsl"))});
        return -1;
    } catch (const Error &e) {
        if (ui)
            TraiteErreur(*ui, e);
        return e.number();
    }
}

} // namespace qp::upgrade
