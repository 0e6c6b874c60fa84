#pragma once

#include "model/competition/Possede.h"
#include "model/competition/TypeGestion.h"
#include "model/events/ListeReseau.h"
#include "model/races/GrilleQualif.h"
#include "rules/CourseRow.h"
#include "rules/CriteresQualif.h"
#include "rules/PlagesCourse.h"

#include <QString>
#include <memory>
#include <optional>

namespace qp
{
struct SqlStatement;
}
namespace qp::competition
{
class cCompetition;
class WorkspaceState;
} // namespace qp::competition
namespace qp::events
{
class cEpreuve;
}
namespace qp::results
{
class cResultat;
}
namespace qp::teams
{
class cResultatEq;
}

namespace qp::rules
{
struct OptionsRequeteRecord;
}

namespace qp::races
{

class cCourses;

// A race of an event: the interface of the individual and Ekiden variants and
// the part they share. The races collection builds it from its row, gives it
// its keys and adds its nodes; the race owns its results and team results,
// created on first access (results/ and teams/ Parents.cpp).
class cCourse
{
public:
    explicit cCourse(cCourses &container);
    virtual ~cCourse();
    cCourse(const cCourse &) = delete;
    cCourse &operator=(const cCourse &) = delete;

    virtual TypeGestion typeGestion() const = 0;
    // True when the event may take no further race.
    virtual bool IsLimiteNbCourseAtteint() const { return false; }
    // This workstation's open result range on the race, by number, when it
    // holds one.
    std::optional<qint16> IsPlageSaisieDefined() const;

    // The race's settings as loaded ("C" put in OrdreTri).
    const rules::CourseRow &param() const { return m_row; }
    rules::CourseRow &param() { return m_row; }
    qint32 NoCourse() const { return m_row.noCourse; }
    QString NomCourse() const { return m_row.nomCourse; }
    qint32 OrdreEdit() const { return m_row.ordreEdit; }
    bool EpreuveDuree() const { return m_row.epreuveDuree; }
    bool EpAdapteJeune() const { return m_row.epAdapteJeune; }
    std::optional<qint32> CourseScinder() const { return m_row.courseScinder; }

    QString key;
    // This workstation's result range on the race as last read, and whether
    // typing is limited to it.
    bool PlageSaisieActive() const { return m_plageSaisieActive; }
    bool PlageSaisieDefined() const { return m_plageSaisieRes.has_value(); }
    qint16 NoPlageSaisieRes() const { return m_plageSaisieRes.value_or(0); }
    void setPlageSaisieRes(std::optional<qint16> numero) { m_plageSaisieRes = numero; }
    // The range read again, as the ranges list reads it: a range another
    // workstation took over, deleted or closed is no longer this one's, and
    // input limited to it is switched off.
    void relirePlageSaisie();
    // The race page's qualification criteria: the race's own, or hidden
    // while a parameter that selects them was changed and not saved; and
    // the order of the criteria grid, which an import follows.
    ModeQualif ModeAffichQualif() const { return m_modeAffichQualif; }
    void setModeAffichQualif(ModeQualif mode) { m_modeAffichQualif = mode; }
    rules::TriQualif triQualif;

    cCourses &container() const { return m_container; }
    events::cEpreuve &epreuve() const;
    competition::cCompetition &competition() const;
    competition::WorkspaceState &state() const;

    // The individual results and the team results of the race.
    results::cResultat &resultat();
    teams::cResultatEq &resultatEq();

    // Whether an athlete of the category may run the race (the authorised
    // categories: "TC" all, "VE" every veteran category; none when empty).
    bool IsCategIsInListeCategAut(const QString &categorie) const;

    // --- Result ranges (multi-station use).

    // IsCourseHaveResultatIndivForPlage, GetListePlageCloture,
    // IsCourseHavePlageCloture, IsPlageDefined of the race (PlagesCourse.h).
    bool IsCourseHaveResultatIndivForPlage(qint16 noPlage) const;
    rules::PlagesCloturees GetListePlageCloture() const;
    bool IsCourseHavePlageCloture() const;
    bool IsPlageDefined(bool comptePlageCloture) const;
    // The race is ranked on real times: some of its results have one, and it
    // has at least 1000 results.
    bool IsCourseWithTempsReel() const;
    // The range the race's results are counted in: this workstation's while
    // it is in force in an individual race, none for a leg.
    std::optional<qint16> plageDesResultats() const;
    // UsePlageSaisie: result input limited to this workstation's range (true)
    // or forbidden (false) on the results page.
    void UsePlageSaisie(bool active) { m_plageSaisieActive = active; }
    // What the results page shows of the range: the switch, "saisie sur plage
    // n°  3" or "saisie interdite", and whether results may be typed here.
    events::EtatPlageSaisie etatPlageSaisie() const;
    // The range the results grid and new results are limited to: network
    // use, a range held here and input limited to it.
    std::optional<qint16> plageEnVigueur() const;

    // --- Record detection: the record candidates, the results to test and
    // the races with their detection flag, of this race or of competition
    // `noCompetition`; nothing when the race cannot answer.
    virtual std::optional<SqlStatement> GetRequeteRecord(const rules::OptionsRequeteRecord &options) const;
    virtual std::optional<SqlStatement> GetRequeteResForRecord(qint32 noCompetition = 0) const;
    virtual std::optional<SqlStatement> GetReqEpreuveRecord(qint32 noCompetition = 0) const;

    // Shows the race page.
    virtual void AfficheParam();
    // Deletes the race's row and those of its sub-races, in one transaction
    // (their results go with them by the database's cascades), and takes them
    // out of the collection and the tree; the object is destroyed. Throws,
    // with nothing deleted, when the rows cannot be deleted.
    virtual void Delete();

private:
    friend class cCourses;
    cCourses &m_container;
    rules::CourseRow m_row;
    std::optional<qint16> m_plageSaisieRes;
    bool m_plageSaisieActive = false;
    ModeQualif m_modeAffichQualif = ModeQualif::Propres;
    competition::Possede<results::cResultat> m_resultat = competition::aucun<results::cResultat>();
    competition::Possede<teams::cResultatEq> m_resultatEq = competition::aucun<teams::cResultatEq>();
};

} // namespace qp::races
