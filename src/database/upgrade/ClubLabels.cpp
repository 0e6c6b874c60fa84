/*
 * Rebuilds the clubs' print labels inside the database engine, without reading rows into the
 * program.
 */
#include "database/upgrade/ClubLabels.h"

#include "database/Catalogue.h"

namespace qp::upgrade
{

// A master number that matches no club leaves the acronym empty, so the label starts with " - ".
// The cut length comes from the catalogue's size for the field.
void MajLibelleClubMaitre(Database &working)
{
    // A blank master club names none, as Null does.
    working.exec(
        QStringLiteral("UPDATE tClub SET LibImpClubMSL = substr(CASE WHEN COALESCE(trim(NoClubMaitre), '') = '' "
                       "THEN trim(COALESCE(NomClub, '')) "
                       "ELSE COALESCE((SELECT trim(COALESCE(m.SigleClub, '')) FROM tClub AS m "
                       "WHERE m.NoClub = tClub.NoClubMaitre), '') || ' - ' || trim(COALESCE(NomClub, '')) END, 1, ?)"),
        {schema::fieldSize(QStringLiteral("tClub"), QStringLiteral("libimpclubmsl"))});
}

} // namespace qp::upgrade
