#pragma once

#include "printing/Preparation.h"

#include <QString>
#include <QVariant>

namespace qp::printing
{

// The block of the list a foreign code falls in: 3 French transferred
// (block 1), 4 and 5 foreigners transferred (block 2), 1 and 2 foreigners
// not transferred (block 3, code 2 with its own labels); any other code, no
// block (Null number, empty labels).
struct BlocMute {
    QVariant rupture;
    QString libRupture;
    QString libCodeEtranger;
};
BlocMute blocMute(const QVariant &codeEtranger);

// The athlete as the list prints it: name, a blank and the first name in
// proper case, cut to 30 characters; for a nationality other than "FRA"
// (any case) and not Null, cut to 24 characters and followed by " (", the
// nationality and ")".
QString libelleAthleteMute(const QVariant &nom, const QVariant &prenom, const QVariant &nationalite);

// The foreign and transferred athletes of the request's competition (print
// code 27, design crptStatListeMute) into tStat: every athlete entered in an
// individual event with a licence number and a foreign code above 0, each
// once, by code, licence and transfer date, with the competition's name,
// place and day in every row (empty when not filled). A licence met under
// two clubs or categories gives two rows. True also when no athlete is
// listed: the list then prints without rows.
bool PrepareListeMutes(Database &db, cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat);

} // namespace qp::printing
