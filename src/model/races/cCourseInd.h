#pragma once

#include "model/races/cCourse.h"

namespace qp::races
{

// A race of a cross-country or road-race event: its results and its team
// results each under their own node.
class cCourseInd : public cCourse
{
public:
    explicit cCourseInd(cCourses &container) : cCourse(container) {}

    TypeGestion typeGestion() const override { return TypeGestion::Individuel; }

    std::optional<SqlStatement> GetRequeteRecord(const rules::OptionsRequeteRecord &options) const override;
    std::optional<SqlStatement> GetRequeteResForRecord(qint32 noCompetition = 0) const override;
    std::optional<SqlStatement> GetReqEpreuveRecord(qint32 noCompetition = 0) const override;
};

} // namespace qp::races
