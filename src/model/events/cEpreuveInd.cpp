#include "model/events/cEpreuveInd.h"

#include "database/Catalogue.h"

namespace qp::events
{

const TablesEpreuve &cEpreuveInd::tablesInd()
{
    static const TablesEpreuve t{
        schema::table(QStringLiteral("tEpreuveCompetitionInd")).name,
        schema::table(QStringLiteral("tEngagement_Individuel")).name,
        schema::field(QStringLiteral("tCourse"), QStringLiteral("noepreuvecompetitionind")).name};
    return t;
}

} // namespace qp::events
