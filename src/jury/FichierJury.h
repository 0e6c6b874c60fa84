#pragma once

// The jury file: the officials of a competition as exchange text (a title
// line, a line of field names, one line per official), written and read
// back by the names of its second line, in any order.

#include "core/Runtime.h"
#include "exchange/ImportDriver.h"

#include <QString>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::jury
{

// The file's columns: lower-case field name -> column title, in file order.
OrderedMap<QString> GetDicoColonnesJury();

// Error number of an export of a competition without officials (a custom
// number the message table does not hold).
inline constexpr qint32 kAucunJuryAExporter = customError(10812);

// Writes the competition's officials to `chemin` (the file takes its name
// only once complete). Throws Error: kAucunJuryAExporter without officials,
// a file failure otherwise.
void EcrireFichierJury(Database &db, qint32 noCompetition, const QString &chemin);

// Reads a jury file into a competition, inside the import driver's
// transaction: each column's value is checked against its field, a quality
// tDEO lacks is left out, an official whose licence is in the licensee table
// (under the same name, or none) takes the licensee's names, club and the
// league of the club (of its master club when master clubs are in use). A
// line with a failing value is logged (once per failing value) and its
// official stored without that value, the line counted invalid; a line that
// cannot be stored, or whose values lie past the names line's columns, is
// logged and counted invalid too; a line without a name stores an official
// without a name. A blank line adds no official, and a file that gives none
// is refused before anything is asked or changed.
class LecteurJury : public exchange::TextImporter
{
public:
    LecteurJury(QString chemin, qint32 noCompetition, bool clubMaitre)
        : m_chemin(std::move(chemin)), m_noCompetition(noCompetition), m_clubMaitre(clubMaitre)
    {
    }

    // Whether the officials the competition has are deleted first, asked
    // when it has some; Cancel stops the import.
    bool preparer(Database &db, Interaction &ui) override;
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;

private:
    QString m_chemin;
    qint32 m_noCompetition;
    bool m_clubMaitre;
    bool m_supprimer = false;
};

struct DossiersJury {
    QString dossier;    // where the file dialogs open
    QString fichierLog; // ErrImport.log
};

// "Exporter...": the save dialog, then the file; a failure (a competition
// without officials among them) is shown in the error dialog. True when the
// file was written.
bool ExporterJury(Database &db, Interaction &ui, qint32 noCompetition, const DossiersJury &dossiers);
// "Importer...": the open dialog, the confirmation, the import. True when
// something was imported.
bool ImporterJury(Database &db, Interaction &ui, qint32 noCompetition, bool clubMaitre, const DossiersJury &dossiers);

} // namespace qp::jury
