/*
 * Copies a database row, keyed by lower-case field names, into a plain struct; keys absent from
 * the map, such as the Ekiden fields of an individual event, are converted from an invalid
 * QVariant.
 */
#include "rules/EpreuveRow.h"

#include "rules/StoredValues.h"

namespace qp::rules
{

using namespace stored;

EpreuveRow EpreuveRow::fromFields(const QVariantMap &f)
{
    EpreuveRow r;
    r.noEpreuveCompetition = whole(f.value(QStringLiteral("noepreuvecompetition")));
    r.noCompetition = whole(f.value(QStringLiteral("nocompetition")));
    r.nomEpreuve = text(f.value(QStringLiteral("nomepreuve")));
    r.commentaire = text(f.value(QStringLiteral("commentaire")));
    r.codeAppel = text(f.value(QStringLiteral("codeappel")));
    r.ekidenOfficiel = flag(f.value(QStringLiteral("ekidenofficiel")));
    return r;
}

} // namespace qp::rules
