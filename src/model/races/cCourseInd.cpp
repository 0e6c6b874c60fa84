#include "model/races/cCourseInd.h"

#include "model/competition/cCompetition.h"
#include "model/races/RequetesRecord.h"

namespace qp::races
{

std::optional<SqlStatement> cCourseInd::GetRequeteRecord(const OptionsRequeteRecord &options) const
{
    return RequeteRecordInd(options, NoCourse(), competition().param().impLibClubMSL);
}

std::optional<SqlStatement> cCourseInd::GetRequeteResForRecord(qint32 noCompetition) const
{
    return RequeteResForRecordInd(noCompetition, NoCourse());
}

std::optional<SqlStatement> cCourseInd::GetReqEpreuveRecord(qint32 noCompetition) const
{
    return RequeteEpreuveRecordInd(noCompetition, NoCourse());
}

} // namespace qp::races
