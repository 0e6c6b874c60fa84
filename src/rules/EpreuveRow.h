#pragma once

#include <QString>
#include <QVariantMap>

namespace qp::rules
{

// One row of tEpreuveCompetitionInd or tEpreuveCompetitionEk (the Ekiden
// table adds its call code and its official flag). Nulls read as 0 and "".
struct EpreuveRow {
    qint32 noEpreuveCompetition = 0;
    qint32 noCompetition = 0;
    QString nomEpreuve;
    QString commentaire;
    QString codeAppel;           // Ekiden only
    bool ekidenOfficiel = false; // Ekiden only

    // From a row whose keys are the lower-case field names.
    static EpreuveRow fromFields(const QVariantMap &fields);
    bool operator==(const EpreuveRow &) const = default;
};

} // namespace qp::rules
