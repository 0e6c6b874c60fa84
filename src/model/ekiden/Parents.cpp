/*
 * Picks the class that fits the management type of the competition, individual or Ekiden, and
 * hands it out as its base type, so callers need not know the variant. The event and race
 * factories give a new object whose ownership passes to the caller, while the team object is built
 * on demand and kept. Under the Aucune type the factories return null, whereas the table lookup
 * throws.
 */
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/cCourseEk.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/ekiden/cEquipeEk.h"
#include "model/events/cEpreuveInd.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourseInd.h"
#include "model/races/cCourses.h"
#include "model/teams/cEquipe.h"

// The objects above that take the variant of the management type: the
// individual one or the Ekiden one of this folder.

namespace qp::competition
{

teams::cEquipe &cCompetition::equipe()
{
    if (!m_equipe) {
        // Whatever is not Ekiden gets the individual variant, so unlike the factories below this
        // method has no null result.
        if (state().isEkiden())
            m_equipe = posseder<teams::cEquipe>(std::make_unique<ekiden::cEquipeEk>(*this));
        else
            m_equipe = posseder<teams::cEquipe>(std::make_unique<teams::cEquipeInd>(*this));
        m_equipe->key = nodeKey(m_key, NodeType::Teams);
    }
    return *m_equipe;
}

} // namespace qp::competition

namespace qp::events
{

std::unique_ptr<cEpreuve> cEpreuves::SetTypeEpreuve()
{
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        return std::make_unique<cEpreuveInd>(*this);
    case TypeGestion::Ekiden:
        return std::make_unique<ekiden::cEpreuveEk>(*this);
    case TypeGestion::Aucune:
        break;
    }
    return nullptr;
}

const TablesEpreuve &cEpreuves::tables() const
{
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        return cEpreuveInd::tablesInd();
    case TypeGestion::Ekiden:
        return ekiden::cEpreuveEk::tablesEk();
    case TypeGestion::Aucune:
        break;
    }
    throw rt::error(91);
}

} // namespace qp::events

namespace qp::races
{

std::unique_ptr<cCourse> cCourses::SetTypeCourse(QString *lien)
{
    std::unique_ptr<cCourse> c;
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        c = std::make_unique<cCourseInd>(*this);
        break;
    case TypeGestion::Ekiden:
        c = std::make_unique<ekiden::cCourseEk>(*this);
        break;
    case TypeGestion::Aucune:
        return nullptr;
    }
    // The caller may pass no lien; under Aucune the method has already returned, so lien is left
    // untouched.
    if (lien)
        *lien = m_parent.tables().lienCourse;
    return c;
}

} // namespace qp::races
