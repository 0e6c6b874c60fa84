#pragma once

#include "core/Runtime.h"
#include "rules/Validation.h"

#include <QVariant>

namespace qp::athletes
{

// What the athlete-and-entry panel asks of the event it enters athletes in;
// the event implements it.
class EpreuveEngagements
{
public:
    virtual ~EpreuveEngagements() = default;

    // Writes the entry fields the dictionary names, the athlete and the team
    // into the entry (a new one when it has none); answers its number.
    virtual qint32 UpdateEngagementAth(const OrderedDict &fields, const QVariant &noEngagement,
                                       const QVariant &noAthlete, const QVariant &noEquipe) = 0;
    // The team of one of the athlete's entries that has one; Null when none.
    virtual QVariant GetFirstEquipeAthlete(qint32 noAthlete) const = 0;
    // Binds the entries page's grid to the entries, on entry `selected`.
    virtual void RefreshEngagement(qint32 selected, bool usePlageSaisie = true) = 0;
    // What the central field validation checks of a typed bib: this
    // workstation's range, read afresh (a database failure throws, and the
    // bib is refused), and the uniqueness.
    virtual rules::BibRules reglesDossards() = 0;
};

} // namespace qp::athletes
