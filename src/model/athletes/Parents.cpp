#include "model/athletes/cInfoAthlete.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"

// What the objects above need of the objects of this folder: they stand
// below it in the model's order and see only their declarations.

namespace qp::competition
{

athletes::cInfoAthlete &cCompetition::infoAthlete()
{
    if (!m_infoAthlete) {
        m_infoAthlete = posseder(std::make_unique<athletes::cInfoAthlete>(*this));
        m_infoAthlete->key = nodeKey(m_key, NodeType::Athletes);
    }
    return *m_infoAthlete;
}

} // namespace qp::competition
