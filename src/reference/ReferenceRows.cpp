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
    c.noClubMaitre = l.value(QStringLiteral("noclubmaitre"));
    c.clubActif = Database::fromStored(l.value(QStringLiteral("clubactif")));
    c.dateRadie = l.value(QStringLiteral("dateradie"));
    c.clubEtranger = Database::fromStored(l.value(QStringLiteral("clubetranger")));
    c.libImpClubMSL = nzText(l.value(QStringLiteral("libimpclubmsl")));
    return c;
}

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

} // namespace qp::reference
