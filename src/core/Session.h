#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace qp
{

// The run's working database and folders, with the state that follows them:
// the menu level and the start-up tables.
struct Session {
    // Folder of the program (where Update.ini, the error logs and the
    // official reference package live) and its parent (the base folder),
    // both without a trailing separator.
    QString programFolder;
    QString baseFolder;

    // The working database; it stays the same object when another file is
    // loaded (only its connection changes).
    Database database;
    QString databasePath;

    // Menu level: 2 usable database, 0 none.
    int niveauMenu = 0;

    // Start-up tables: status texts ("DNF", "DQ", "DNS", "NM") and levels.
    QStringList statutPerf;
    QStringList niveauCompet;

    // The import error log of the program's folder ("ErrImport.log").
    QString fichierErrImport() const { return programFolder + QStringLiteral("/ErrImport.log"); }
    // The log of the imports of the official package's members ("ErrImportRefOff.log").
    QString fichierErrImportRefOff() const { return programFolder + QStringLiteral("/ErrImportRefOff.log"); }
};

} // namespace qp
