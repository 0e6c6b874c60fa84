#pragma once

// What a results import recomputes in a race: the results' own computations,
// then, in a race with a call code, its team ranking and its qualification.

#include "model/results/ResultImport.h"

namespace qp::teams
{

class RecalculCourseImportee : public results::RecalculResultatsInd
{
public:
    using results::RecalculResultatsInd::RecalculResultatsInd;
    void recalculer(Database &db, qint32 noCourse) override;
};

} // namespace qp::teams
