#include "model/races/cCourse.h"

#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/GestionReseau.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "platform/Database.h"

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

void cCourse::AfficheParam()
{
    state().pages().show(competition::Page::Race);
}

void cCourse::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM tCourse WHERE NoCourse = ?"), {competition::keyNumber(key)});
    m_container.Remove(*this);
}

std::optional<qint16> cCourse::IsPlageSaisieDefined() const
{
    return events::GestionReseau(state().db(), state().nomPoste()).plageResultatPoste(NoCourse());
}

bool cCourse::IsCourseHaveResultatIndivForPlage(qint16 noPlage) const
{
    return races::IsCourseHaveResultatIndivForPlage(state().db(), NoCourse(), noPlage);
}

PlagesCloturees cCourse::GetListePlageCloture() const
{
    return races::GetListePlageCloture(state().db(), NoCourse());
}

bool cCourse::IsCourseHavePlageCloture() const
{
    return races::IsCourseHavePlageCloture(state().db(), NoCourse());
}

bool cCourse::IsPlageDefined(bool comptePlageCloture) const
{
    return races::IsPlageDefined(state().db(), NoCourse(), comptePlageCloture);
}

events::EtatPlageSaisie cCourse::etatPlageSaisie() const
{
    events::EtatPlageSaisie etat;
    etat.visible = competition().UtilisationReseau() && PlageSaisieDefined;
    if (!etat.visible)
        return etat;
    etat.active = PlageSaisieActive;
    etat.libelle = PlageSaisieActive ? QStringLiteral("saisie sur plage n°  ") + QString::number(NoPlageSaisieRes)
                                     : QStringLiteral("saisie interdite");
    etat.saisiePermise = PlageSaisieActive;
    return etat;
}

std::optional<qint16> cCourse::plageEnVigueur() const
{
    if (competition().UtilisationReseau() && PlageSaisieDefined && PlageSaisieActive)
        return NoPlageSaisieRes;
    return std::nullopt;
}

qint32 cCourse::PlacePlageSuivante() const
{
    return races::PlacePlageSuivante(state().db(), state().nomPoste(), NoCourse(), NoPlageSaisieRes);
}

} // namespace qp::races
