#pragma once

// The competition exchange file (.kzbt): one competition of the working
// database with its officials, events, races, athletes, teams, entries, relay
// legs, results and their dependent rows, the clubs of its athletes and the
// category table, in an SQLite file of the program's structure. Exported to a
// temporary file renamed when complete; imported, as a new competition or
// merged into an open one, from a private copy of the file, in one write
// transaction, every added row taking a new key.

#include "database/upgrade/UpgradeContext.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace qp::exchange
{

// The tables of the file, in the order they are written.
const QStringList &tablesFichierCompetition();

// Writes competition `noCompetition` of `db` to `fichier` (replaced when it
// exists, only once the new file is complete; a failure leaves it as it
// was). Progress through `ui`; nothing asked. Throws Error.
void ExporterFichierCompetition(Database &db, Interaction &ui, const QString &fichier, qint32 noCompetition);

enum class ModeImportCompetition {
    Nouvelle, // a new competition
    Fusion,   // merged into an existing competition
};

struct OptionsImportCompetition {
    ModeImportCompetition mode = ModeImportCompetition::Nouvelle;
    qint32 noCompetitionCible = 0; // the competition merged into
    // The upgrade of an older file (its reference loads write into `db`).
    upgrade::UpgradeServices services{};
    // Where the private copy of the file is made (the system's temporary
    // folder when empty).
    QString dossierTemporaire{};
    QDate aujourdhui{}; // for the birth years compared in a merge
};

struct IssueImportCompetition {
    bool importe = false;     // committed (false: the user stopped it)
    qint32 noCompetition = 0; // the competition that received the rows
    // The duplicates of a merge: bibs already entered, bibs finishing twice.
    QString doublons{};
    // Licence types of added athletes that the working database lacks, " - " between them.
    QString typesLicenceInconnus{};
    // Lines for the import log: what of the file was left out (columns this
    // structure lacks, a department this database lacks).
    QStringList remarques{};
};

// Imports the exchange file `fichier` into `db`. Asks the structure question
// of a file of another version and, in a merge, whether each Ekiden entry
// list already present is replaced; nothing while the transaction is open.
// The user's file is only read. A file that cannot be imported is refused
// with an Error whose description is the message to show (nothing changed);
// custom error 894 when the user refused the upgrade (nothing to show).
IssueImportCompetition ImporterFichierCompetition(Database &db, Interaction &ui, const QString &fichier,
                                                  const OptionsImportCompetition &options);

} // namespace qp::exchange
