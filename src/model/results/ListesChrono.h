#pragma once

#include "core/Finding.h"
#include "exchange/ChronoFile.h"
#include "rules/ContexteCourse.h"

#include <QList>
#include <QVariant>
#include <functional>

namespace qp
{
class Database;
}

namespace qp::events
{
class cEpreuve;
}

namespace qp::results
{

// One accepted line of a bib or time list, as the import hands it over.
using exchange::LigneDossardTemps;

// The answer to "the bib has no entry fit for the race": enter it anyway?
using EngagerMalgreCategorie = std::function<bool(qint32 dossard)>;

struct BilanDossards {
    int ajoutes = 0;
    int tours = 0;
    int engagementsCrees = 0; // entries the event made for bibs it did not have
    // In the order of the lines: 637 for a bib already placed, with
    // " (Dossard n)"; 1013 for a time the mask refuses (the bib's row is
    // written without time, a lap not at all).
    QList<Finding> findings;
};

// A bib list in arrival order. In a timed race each bib gets a row at the
// place after the last one, with its entry (created when the bib has none)
// and the line's time; a bib already placed is reported and skipped. In a
// duration race each bib gets one result (found or created) and one lap per
// line, its earlier laps replaced, and the race is numbered at the end. The
// rows nobody typed left open after the last finisher take the first bibs.
// While this workstation's range is in force the bibs go into the range,
// next in it and without a place (error 1197 and nothing kept when the
// workstation no longer holds it). One transaction: a failure leaves
// neither result nor entry. With `epreuve`
// (the race's event, in the program) the entries are found and made by the
// event itself, inside that transaction; without it, by plain SQL.
BilanDossards ImportDossard(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                            const EngagerMalgreCategorie &engager, events::cEpreuve *epreuve = nullptr);

enum class ChoixDossardAbsent { Inserer, Ignorer, Arreter };
using DossardAbsent = std::function<ChoixDossardAbsent(qint32 dossard)>;

struct BilanTemps {
    int ecrits = 0;
    bool arrete = false;
    int engagementsCrees = 0; // entries the event made for bibs it did not have
    // In the order of the lines: 1013 for a time the mask refuses (the line
    // writes nothing); a warning is message 0, its text the context: "Temps
    // importé à la 16ème place - Dossard 3 trouvé à la 2ème place".
    QList<Finding> findings;
    QStringList avertissements() const;
    void avertir(qint64 ligne, const QString &texte);
};

// A time list laid onto the race's rows in place order, one row after the
// other. A line's bib, when given, sends the time to that bib's row (unless
// the row lies more than ten rows back: a warning, and the time goes to the
// row in sequence); a bib missing from the race is inserted, ignored or stops
// the import as `absent` answers. Extra times become new rows (in the
// workstation's range while it is in force, where its grid shows them; error
// 1197 and nothing kept when the workstation no longer holds it). A row a
// time reaches keeps its place, or none; an extra time, and a row nobody
// typed left without a place, take the place after the last one of the
// race, none after a finisher without a place (the next numbering places
// them after the placed rows, by time), nor in a result range in network
// use (its range's numbering gives it one): no place written is one another
// row holds. A DNF, DQ, DNS or NM row keeps its status
// in the sequence; a line naming its bib gives it the time and makes it a
// finisher without a place. A time the
// mask refuses (a negative one) writes nothing and asks nothing: its row in
// sequence keeps its time, and the next line goes to the row after it; so
// does a line the file refused (`refusee`). The rows written before a stop
// stay; a failure leaves nothing. With `epreuve` an inserted bib's entry is
// found or made by the event, as for bib lists.
BilanTemps ImportTemps(Database &db, const rules::ContexteCourse &c, const QList<LigneDossardTemps> &lignes,
                       const DossardAbsent &absent, events::cEpreuve *epreuve = nullptr);

} // namespace qp::results
