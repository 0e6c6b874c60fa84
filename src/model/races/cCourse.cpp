/*
 * Answers questions about a race by reaching its event, competition and workspace through the
 * collection that holds it, then passing the race's number and the workspace's database to the
 * rules functions. The range held by this workstation is shared state: relirePlageSaisie refreshes
 * it, and plageEnVigueur, etatPlageSaisie and plageDesResultats derive from it what input and
 * counts are limited to. Delete removes the rows before the objects.
 */
#include "model/races/cCourse.h"

#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/GestionReseau.h"
#include "rules/LignesClassees.h"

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

bool cCourse::IsCategIsInListeCategAut(const QString &categorie) const
{
    // An empty list is passed as a null QVariant, not as an empty string, so the lookup can tell
    // that no list was given.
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
        // A split race takes its sub-races with it: they are read only
        // through it, so left behind they would be rows nobody sees whose
        // results still count in the competition's statistics and records.
        Transaction t(db);
        // The second condition spares the race itself, which may carry its own number as split
        // mark. With races 12, 13 and 14 all marked 12, this statement deletes 13 and 14, and the
        // next one deletes 12.
        db.exec(QStringLiteral("DELETE FROM tCourse WHERE CourseScinder = ? AND NoCourse <> ?"), {no, no});
        db.exec(QStringLiteral("DELETE FROM tCourse WHERE NoCourse = ?"), {no});
        t.commit();
    }
    // Reached only after the commit, so a failed deletion leaves objects and nodes as they were.
    // items() returns a vector by value, which lets Remove shrink the collection during the loop.
    for (cCourse *c : m_container.items())
        if (c != this && c->CourseScinder() == no)
            m_container.Remove(*c);
    // Must stay last: it destroys this object, so no member may be used afterwards.
    m_container.Remove(*this);
}

std::optional<qint16> cCourse::IsPlageSaisieDefined() const
{
    // Asks the database and leaves the stored range alone, so PlageSaisieDefined can differ from
    // this answer until relirePlageSaisie runs.
    return rules::GestionReseau(state().db(), state().nomPoste()).plageResultatPoste(NoCourse());
}

void cCourse::relirePlageSaisie()
{
    m_plageSaisieRes = IsPlageSaisieDefined();
    if (!m_plageSaisieRes)
        UsePlageSaisie(false);
}

bool cCourse::IsCourseHaveResultatIndivForPlage(qint16 noPlage) const
{
    return rules::IsCourseHaveResultatIndivForPlage(state().db(), NoCourse(), noPlage);
}

rules::PlagesCloturees cCourse::GetListePlageCloture() const
{
    return rules::GetListePlageCloture(state().db(), NoCourse());
}

bool cCourse::IsCourseWithTempsReel() const
{
    // Counted as the race's results are (GetNbResultat): a row nobody typed
    // is no result.
    return rules::IsCourseWithTempsReel(state().db(), NoCourse(), plageDesResultats());
}

std::optional<qint16> cCourse::plageDesResultats() const
{
    // A leg's results are those of every range.
    return typeGestion() == reference::TypeGestion::Individuel ? plageEnVigueur() : std::nullopt;
}

bool cCourse::IsCourseHavePlageCloture() const
{
    return rules::IsCourseHavePlageCloture(state().db(), NoCourse());
}

bool cCourse::IsPlageDefined(bool comptePlageCloture) const
{
    return rules::IsPlageDefined(state().db(), NoCourse(), comptePlageCloture);
}

events::EtatPlageSaisie cCourse::etatPlageSaisie() const
{
    events::EtatPlageSaisie etat;
    etat.visible = competition().UtilisationReseau() && PlageSaisieDefined();
    if (!etat.visible)
        return etat;
    etat.active = PlageSaisieActive();
    etat.libelle = PlageSaisieActive() ? QStringLiteral("saisie sur plage n°  ") + QString::number(NoPlageSaisieRes())
                                       : QStringLiteral("saisie interdite");
    etat.saisiePermise = PlageSaisieActive();
    return etat;
}

std::optional<qint16> cCourse::plageEnVigueur() const
{
    // A range held but switched off also gives no number, although etatPlageSaisie then reports
    // input as forbidden. An empty answer therefore does not mean that typing is allowed.
    if (competition().UtilisationReseau() && PlageSaisieDefined() && PlageSaisieActive())
        return NoPlageSaisieRes();
    return std::nullopt;
}

std::optional<SqlStatement> cCourse::GetRequeteRecord(const rules::OptionsRequeteRecord &) const
{
    return std::nullopt;
}

std::optional<SqlStatement> cCourse::GetRequeteResForRecord(qint32) const
{
    return std::nullopt;
}

std::optional<SqlStatement> cCourse::GetReqEpreuveRecord(qint32) const
{
    return std::nullopt;
}

} // namespace qp::races
