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
};

} // namespace qp::races
