#include "model/events/cEpreuve.h"

#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"

namespace qp::events
{

cEpreuve::cEpreuve(cEpreuves &container) : NodeCounter(QStringLiteral("Engagement"), true), m_container(container) {}

cEpreuve::~cEpreuve() = default;

competition::cCompetition &cEpreuve::competition() const
{
    return m_container.Parent();
}

competition::WorkspaceState &cEpreuve::state() const
{
    return competition().state();
}

races::cCourses &cEpreuve::courses()
{
    if (!m_courses)
        m_courses = std::make_unique<races::cCourses>(*this);
    return *m_courses;
}

qint32 cEpreuve::GetNbEntiteEngage() const
{
    const TablesEpreuve &t = tables();
    return state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NoEpreuveCompetition = ?").arg(t.engagement),
                {NoEpreuveCompetition})
        .toInt();
}

void cEpreuve::AfficheParam()
{
    state().pages().show(competition::Page::Event);
}

void cEpreuve::AfficheEngagement(qint32)
{
    competition::Pages &pages = state().pages();
    pages.InitFramePropriete();
    if (const auto page = competition().container().PageEngagement())
        pages.show(*page);
}

void cEpreuve::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM %1 WHERE NoEpreuveCompetition = ?").arg(tables().epreuve),
                      {NoEpreuveCompetition});
    m_container.Remove(key);
}

races::cCourse *cEpreuve::IsCourseExists(const QString &nom, int ordre) const
{
    if (!m_courses)
        return nullptr;
    for (races::cCourse *c : m_courses->items()) {
        if (ordre <= 0 ? c->NomCourse() == nom : c->OrdreEdit() == ordre)
            return c;
    }
    return nullptr;
}

} // namespace qp::events
