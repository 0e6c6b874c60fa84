#pragma once

// The rows of the Ekiden prints, as the print tables take them (lower-case
// column names): the team results, simple, detailed (two legs per printed
// line) or after a chosen leg (ranked for the print alone), and the sheet of
// the qualified teams. Building them writes nothing to the working database.

#include "rules/ClassementEkiden.h"

#include <QList>
#include <QVariantMap>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct OptionsImpressionEkiden {
    bool detail = false; // the legs of each team, two per line
    // The leg (its edition order) after which the teams are ranked for the
    // print; below 1: the final results as stored.
    qint32 jusquA = 0;
    CriteresFiltreEquipe criteres{};
    OrdreEquipesEkiden ordre = OrdreEquipesEkiden::Place;
    bool decroissant = false;
};

// The team results to print: one line per team (per pair of legs in
// detail: "ordreedit" 0, 2, 4 ... with the legs' "nomcourse0/1",
// "performance0/1", "nomprenom0/1", "categoriesexe0/1", "licence0/1"), each
// with the team's columns and "dossarddiz", the bib of its first leg. In
// the final results the teams the page shows, by place; after a leg, every
// team with a time at that leg, numbered by it.
QList<QVariantMap> LignesResultatsEkiden(Database &db, qint32 noEpreuveEk, const OptionsImpressionEkiden &options);

// The names of the legs edited up to `jusquA`, in order: the title of a
// print after a leg.
QStringList CoursesJusqua(Database &db, qint32 noEpreuveEk, qint32 jusquA);

// The qualified-teams sheet: one line per event (its first leg's race row,
// "nomepreuve" and "condqualif"), and one per team marked "q" (by event,
// then place) linked to its event's line by "nocourse".
struct FeuilleQualifEkiden {
    QList<QVariantMap> epreuves;
    QList<QVariantMap> equipes;
};
FeuilleQualifEkiden LignesQualifiesEkiden(Database &db, const PorteeEquipesEkiden &portee,
                                          const TriQualif &triCriteres = {});

} // namespace qp::rules
