/*
 * Tells when an Ekiden event already holds its nine races.
 */
#include "model/ekiden/cCourseEk.h"

#include "model/races/cCourses.h"

namespace qp::ekiden
{

bool cCourseEk::IsLimiteNbCourseAtteint() const
{
    return container().Count() >= kMaxCoursesEkiden;
}

} // namespace qp::ekiden
