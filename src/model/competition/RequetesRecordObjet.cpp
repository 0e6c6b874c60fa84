/*
 * Chooses which object of the competition tree supplies a record query and passes on the statement
 * it builds. A non-zero object number is looked up through the competitions, and the race found is
 * asked before the event; without one, the competition itself is asked. No statement is returned
 * when nothing matches.
 */
#include "model/competition/RequetesRecordObjet.h"

#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"

namespace qp::competition
{

std::optional<SqlStatement> GetRequeteRecordObjet(const cCompetitions &competitions, qint32 noCompetition,
                                                  qint32 noObjet, races::OptionsRequeteRecord options)
{
    // A result number alone also takes this branch, and a failed lookup ends with nullopt instead
    // of falling back to the competition.
    if (options.noResultat != 0 || noObjet != 0) {
        const ObjetRecord objet = competitions.GetObjEpreuveForRecord(noObjet);
        // The options are a copy, so clearing the competition number here does not reach the
        // caller.
        options.noCompetition = 0;
        if (objet.course)
            return objet.course->GetRequeteRecord(options);
        if (objet.epreuve)
            return objet.epreuve->GetRequeteRecord(options);
        return std::nullopt;
    }
    if (noCompetition != 0)
        if (cCompetition *c = competitions.GetObjCompet(noCompetition))
            return c->GetRequeteRecord(options);
    return std::nullopt;
}

std::optional<SqlStatement> GetReqEpreuveRecordObjet(const cCompetitions &competitions, qint32 noCompetition,
                                                     qint32 noObjet)
{
    if (noObjet != 0) {
        const ObjetRecord objet = competitions.GetObjEpreuveForRecord(noObjet);
        if (objet.course)
            return objet.course->GetReqEpreuveRecord();
        if (objet.epreuve)
            return objet.epreuve->GetReqEpreuveRecord();
        return std::nullopt;
    }
    if (noCompetition != 0)
        if (cCompetition *c = competitions.GetObjCompet(noCompetition))
            return c->GetReqEpreuveRecord();
    return std::nullopt;
}

} // namespace qp::competition
