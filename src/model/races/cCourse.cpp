#include "model/races/cCourse.h"

#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"

namespace qp::races
{

cCourse::cCourse(cCourses &container) : m_container(container) {}

cCourse::~cCourse() = default;

events::cEpreuve &cCourse::epreuve() const
{
    return m_container.Parent();
}

competition::cCompetition &cCourse::competition() const
{
    return epreuve().competition();
}

competition::WorkspaceState &cCourse::state() const
{
    return epreuve().state();
}

results::cResultat &cCourse::resultat()
{
    if (!m_resultat)
        m_resultat = std::make_unique<results::cResultat>(*this);
    return *m_resultat;
}

teams::cResultatEq &cCourse::resultatEq()
{
    if (!m_resultatEq)
        m_resultatEq = std::make_unique<teams::cResultatEq>(*this);
    return *m_resultatEq;
}

bool cCourse::IsCategIsInListeCategAut(const QString &categorie) const
{
    const QVariant liste = m_row.categorieAut.isEmpty() ? QVariant() : QVariant(m_row.categorieAut);
    return reference::IsCategorieInListe(state().db(), categorie, liste);
}

void cCourse::AfficheParam()
{
    state().pages().show(competition::Page::Race);
}

void cCourse::Delete()
{
    Database &db = state().db();
    const qint32 no = competition::keyNumber(key);
    {
        // A split race takes its sub-races with it.
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM tCourse WHERE CourseScinder = ? AND NoCourse <> ?"), {no, no});
        db.exec(QStringLiteral("DELETE FROM tCourse WHERE NoCourse = ?"), {no});
        t.commit();
    }
    for (cCourse *c : m_container.items())
        if (c != this && c->CourseScinder() == no)
            m_container.Remove(*c);
    m_container.Remove(*this);
}

} // namespace qp::races
