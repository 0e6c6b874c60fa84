/*
 * Gives record detection the SQL statements for which the base class answers nothing, built by the
 * rules functions from this race's number; the GetRequeteRecord statement also depends on the
 * competition's impLibClubMSL setting.
 */
#include "model/races/cCourseInd.h"

#include "model/competition/cCompetition.h"
#include "rules/RequetesRecord.h"

namespace qp::races
{

std::optional<SqlStatement> cCourseInd::GetRequeteRecord(const rules::OptionsRequeteRecord &options) const
{
    return rules::RequeteRecordInd(options, NoCourse(), competition().param().impLibClubMSL);
}

std::optional<SqlStatement> cCourseInd::GetRequeteResForRecord(qint32 noCompetition) const
{
    return rules::RequeteResForRecordInd(noCompetition, NoCourse());
}

std::optional<SqlStatement> cCourseInd::GetReqEpreuveRecord(qint32 noCompetition) const
{
    return rules::RequeteEpreuveRecordInd(noCompetition, NoCourse());
}

} // namespace qp::races
