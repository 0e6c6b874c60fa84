/*
 * Gathers from the selected competition, its workspace state and an optional event the plain
 * structures that the athlete checks and writers take. The rules are copied, while the database
 * and the dialogs are passed on by reference and must outlive the context.
 */
#include "model/athletes/Contextes.h"

#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"

namespace qp::athletes
{

CompetitionRules reglesCompetition(const competition::cCompetition &c)
{
    const rules::CompetitionRow &p = c.param();
    CompetitionRules r;
    r.noCompetition = p.noCompetition;
    r.debutCompetition = p.debutCompetition;
    r.categories.calendrier = c.state().calendrierSaison();
    r.categories.aujourdhui = c.state().today();
    r.categories.nonOfficielPrioritaire = p.calculCategNOff;
    r.categories.vx = p.categorieVx;
    r.categories.mx = p.categorieMx;
    r.clubMaitre = p.clubMaitre;
    return r;
}

AthleteContext contexteAthlete(const competition::cCompetition &c)
{
    return AthleteContext{c.state().db(), c.state().ui(), reglesCompetition(c)};
}

rules::ValidationContext contexteValidation(const competition::cCompetition &c, events::cEpreuve *e)
{
    rules::ValidationContext v;
    // Without an event, the bib rules keep their default values.
    v.today = c.state().today();
    v.noCompetition = c.NoCompetition();
    // This workstation's range as it stands now, and the event's uniqueness.
    if (e)
        v.bibs = e->reglesDossards();
    return v;
}

CellContext contexteCellule(const competition::cCompetition &c, events::cEpreuve *e)
{
    // The two references must be given at construction; the rest is filled in afterwards, and the
    // qualifiables options stay at their defaults.
    CellContext cell{c.state().db(), c.state().ui()};
    cell.validation = contexteValidation(c, e);
    cell.competition = reglesCompetition(c);
    return cell;
}

} // namespace qp::athletes
