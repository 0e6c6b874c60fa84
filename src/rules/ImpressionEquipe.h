#pragma once

// The rows of the team prints: the team list of a competition and the
// simple and detailed team results of a race, as the print tables take them
// (lower-case column names). Building them writes nothing to the working
// database.

#include "core/Finding.h"
#include "rules/ReglesEquipe.h"
#include "rules/ResultatsEquipe.h"

#include <QList>
#include <QVariantMap>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsImpressionEquipe {
    bool detail = false;         // one line per member
    QString nomFiltre{};         // nomfiltre of every line
    QString nomFiltreSelected{}; // nomfiltreselected of every line
    QString champTri = QStringLiteral("place");
    bool triDecroissant = false;
};

// The placed teams of the ranking (every team the page lists when every
// team is ranked), in the page's order. In the detailed print each team's members are found again, in
// memory, as the ranking found them.
QList<QVariantMap> LignesResultatsEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                         const CriteresFiltreEquipe &criteres, const OptionsImpressionEquipe &options,
                                         QList<Finding> *findings = nullptr);

// The teams of a competition, every field of tEquipe, the exclusion flag
// written "Oui" or empty, by team number (the print puts them in the order
// of the teams grid).
QList<QVariantMap> LignesListeEquipes(Database &db, qint32 noCompetition);

} // namespace qp::rules
