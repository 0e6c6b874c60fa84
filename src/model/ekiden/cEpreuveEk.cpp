#include "model/ekiden/cEpreuveEk.h"

#include "database/Catalogue.h"
#include "model/competition/WorkspaceState.h"

namespace qp::ekiden
{

const events::TablesEpreuve &cEpreuveEk::tablesEk()
{
    static const events::TablesEpreuve t{
        schema::table(QStringLiteral("tEpreuveCompetitionEk")).name,
        schema::table(QStringLiteral("tEngagementEkiden")).name,
        schema::field(QStringLiteral("tCourse"), QStringLiteral("noepreuvecompetitionek")).name};
    return t;
}

void cEpreuveEk::SetNomResultat()
{
    competition::NodeTree &tree = state().tree();
    if (tree.contains(KeyResultatEkiden()))
        tree.setText(KeyResultatEkiden(), QStringLiteral("Résultats : ") + NomEpreuve());
}

} // namespace qp::ekiden
