#pragma once

#include "core/Runtime.h"
#include "printing/Preparation.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qp::printing
{

// The points a place earns by the placing-table points ("1P" -> 10...,
// ascending by place): its own entry; beyond the table, the last entry's
// points when the last two entries are equal; else none. A status place
// (DNF, DQ, DNS, NM) earns none.
class BaremePlacingTable
{
public:
    explicit BaremePlacingTable(const OrderedMap<qint32> &points);
    std::optional<qint32> points(qint32 place) const;

private:
    QHash<qint32, qint32> m_points;
    qint32 m_dernierePlace = 0;
    std::optional<qint32> m_plateau;
};

std::optional<qint32> pointsPlace(const OrderedMap<qint32> &points, qint32 place);

// "10(1), 7(4), 2(9)": the detail of a team's scoring places.
QString detailPlacingTable(const QList<std::pair<qint32, qint32>> &pointsEtPlaces);

// The placing table (print code 21, design crptStatPT) of the request's race,
// or of every race of its competition: each team (name and index) with the
// points its members' places earn, its detail cut to 255 characters and its
// rank by points, equal points sharing a place and then ordered by team name
// and index. tTitre, the staging table tImptemp and tImprime1 (teams with
// points only). The two writes each run in one transaction of the print
// database, rolled back when they fail (the error is thrown). False when no
// team member of the scope has a place.
bool PrepareEtatPlacingTable(Database &db, cImpression &moteur, const PrintRequest &demande,
                             reports::ReportDesign &etat);

} // namespace qp::printing
