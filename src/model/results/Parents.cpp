#include "model/races/cCourse.h"
#include "model/results/cResultat.h"

// What the objects above need of the objects of this folder: they stand
// below it in the model's order and see only their declarations.

namespace qp::races
{

results::cResultat &cCourse::resultat()
{
    if (!m_resultat)
        m_resultat = competition::posseder(std::make_unique<results::cResultat>(*this));
    return *m_resultat;
}

} // namespace qp::races
