#include "model/athletes/Contextes.h"

#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"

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

rules::ValidationContext contexteValidation(const competition::cCompetition &c, std::optional<rules::BibRules> dossards)
{
    rules::ValidationContext v;
    v.today = c.state().today();
    v.noCompetition = c.NoCompetition();
    v.bibs = std::move(dossards);
    return v;
}

CellContext contexteCellule(const competition::cCompetition &c, std::optional<rules::BibRules> dossards)
{
    CellContext cell{c.state().db(), c.state().ui()};
    cell.validation = contexteValidation(c, std::move(dossards));
    cell.competition = reglesCompetition(c);
    return cell;
}

} // namespace qp::athletes
