#pragma once

// What a results import recomputes in a race: the results' own computations,
// then, in a race with a call code, its team ranking and its qualification.

#include "model/results/ResultImport.h"
#include "rules/CriteresQualif.h"

namespace qp::teams
{

class RecalculCourseImportee : public results::RecalculResultatsInd
{
public:
    // `triCriteres`: the order of the race's criteria grid.
    explicit RecalculCourseImportee(bool modeTempsReel, const rules::TriQualif &triCriteres = {})
        : results::RecalculResultatsInd(modeTempsReel), m_triCriteres(triCriteres)
    {
    }
    void recalculer(Database &db, qint32 noCourse) override;

private:
    rules::TriQualif m_triCriteres;
};

} // namespace qp::teams
