#include "database/upgrade/ClubLabels.h"

#include "core/ErrorHandler.h"

namespace qp
{

namespace
{
// Longest print label of a club.
constexpr int kLongueurLibelle = 43;
} // namespace

qint32 MajLibelleClubMaitre(Database &working, Interaction *ui)
{
    try {
        working.exec(
            QStringLiteral(
                "UPDATE tClub SET LibImpClubMSL = substr(CASE WHEN NoClubMaitre IS NULL "
                "THEN trim(COALESCE(NomClub, '')) "
                "ELSE COALESCE((SELECT trim(COALESCE(m.SigleClub, '')) FROM tClub AS m "
                "WHERE m.NoClub = tClub.NoClubMaitre), '') || ' - ' || trim(COALESCE(NomClub, '')) END, 1, ?)"),
            {kLongueurLibelle});
        return -1;
    } catch (const Error &e) {
        if (ui)
            mError::TraiteErreur(*ui, e);
        return e.number();
    }
}

} // namespace qp
