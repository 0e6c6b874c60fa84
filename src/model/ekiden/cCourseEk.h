#pragma once

#include "model/races/cCourse.h"

namespace qp::ekiden
{

// Most legs an Ekiden event has: one race per leg.
inline constexpr int kMaxCoursesEkiden = 9;

// A leg of an Ekiden event, as a race.
class cCourseEk : public races::cCourse
{
public:
    explicit cCourseEk(races::cCourses &container) : cCourse(container) {}

    TypeGestion typeGestion() const override { return TypeGestion::Ekiden; }
    // True when the event holds nine races already.
    bool IsLimiteNbCourseAtteint() const override;
};

} // namespace qp::ekiden
