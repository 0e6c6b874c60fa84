/*
 * Converts rows of the club, club contact and league tables into typed values, and a club back
 * into a row. Rows are maps keyed by lower-case field name; texts go through nzText and the two
 * club flags through Database::fromStored and Database::toStored. The mapping works on the values
 * alone and touches no database connection.
 */
#include "reference/ReferenceRows.h"

#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::reference
{

Club Club::depuisLigne(const QVariantMap &l)
{
    Club c;
    c.noClub = nzText(l.value(QStringLiteral("noclub")));
    c.sigleClub = nzText(l.value(QStringLiteral("sigleclub")));
    c.nomClub = nzText(l.value(QStringLiteral("nomclub")));
    c.interRegion = nzText(l.value(QStringLiteral("interregion")));
    c.noLigue = nzText(l.value(QStringLiteral("noligue")));
    c.nature = nzText(l.value(QStringLiteral("nature")));
    // Kept as a QVariant, without nzText, so that the Null of a master club is still Null when
    // versLigne() hands it back.
    c.noClubMaitre = l.value(QStringLiteral("noclubmaitre"));
    c.clubActif = Database::fromStored(l.value(QStringLiteral("clubactif")));
    c.dateRadie = l.value(QStringLiteral("dateradie"));
    c.clubEtranger = Database::fromStored(l.value(QStringLiteral("clubetranger")));
    c.libImpClubMSL = nzText(l.value(QStringLiteral("libimpclubmsl")));
    return c;
}

// Writes the same eleven keys that depuisLigne() reads. A field added to one must be added to the
// other, or its value is lost between reading and writing.
QVariantMap Club::versLigne() const
{
    return {{QStringLiteral("noclub"), noClub},
            {QStringLiteral("sigleclub"), sigleClub},
            {QStringLiteral("nomclub"), nomClub},
            {QStringLiteral("interregion"), interRegion},
            {QStringLiteral("noligue"), noLigue},
            {QStringLiteral("nature"), nature},
            {QStringLiteral("noclubmaitre"), noClubMaitre},
            {QStringLiteral("clubactif"), Database::toStored(clubActif)},
            {QStringLiteral("dateradie"), dateRadie},
            {QStringLiteral("clubetranger"), Database::toStored(clubEtranger)},
            {QStringLiteral("libimpclubmsl"), libImpClubMSL}};
}

ClubInfo ClubInfo::depuisLigne(const QVariantMap &l)
{
    ClubInfo c;
    c.noClub = nzText(l.value(QStringLiteral("noclub")));
    c.correspondant = nzText(l.value(QStringLiteral("correspondant")));
    c.adresse1 = nzText(l.value(QStringLiteral("adresse1")));
    c.adresse2 = nzText(l.value(QStringLiteral("adresse2")));
    c.codePostal = nzText(l.value(QStringLiteral("codepostal")));
    c.ville = nzText(l.value(QStringLiteral("ville")));
    c.tel = nzText(l.value(QStringLiteral("tel")));
    c.fax = nzText(l.value(QStringLiteral("fax")));
    c.email = nzText(l.value(QStringLiteral("email")));
    c.noDept = nzText(l.value(QStringLiteral("nodept")));
    return c;
}

Ligue Ligue::depuisLigne(const QVariantMap &l)
{
    // The values are positional and follow the declaration order in Ligue; all three are texts, so
    // a swap would still compile.
    return {nzText(l.value(QStringLiteral("noligue"))), nzText(l.value(QStringLiteral("nomligue"))),
            nzText(l.value(QStringLiteral("nointerregion")))};
}

} // namespace qp::reference
