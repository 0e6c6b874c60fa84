#pragma once

#include "core/Runtime.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qp
{

// Process-wide state, created once at start-up and passed down to whoever
// needs it: the working database, the settings, the user-interaction port,
// the folders, the status tables and the menu level. Nothing else is global.
struct AppContext {
    // Folder of the program (where Update.ini, the error logs and the
    // official reference package live) and its parent (the base folder),
    // both without a trailing separator.
    QString programFolder;
    QString baseFolder;

    std::unique_ptr<Settings> settings;
    Interaction *interaction = nullptr; // owned by the window layer or the test

    // The working database; it stays the same object when another file is
    // loaded (only its connection changes).
    Database database;
    QString databasePath;

    // Start-up tables: status texts ("DNF", "DQ", "DNS", "NM") and levels.
    QStringList statutPerf;
    QStringList niveauCompet;

    // Menu level: 2 usable database, 0 none.
    int niveauMenu = 0;

    // Start-up copies of settings. The start-up sequence reads the opening
    // dialog's filters and the real-time mode; the first-run defaults load
    // the season and category dates, the report pictures and the Ekiden legs
    // (leg value name -> label, leg value name -> distance text, in leg order).
    QString ouvrirTypeCompet;
    QString ouvrirAnnee;
    QString ouvrirLigue;
    QString ouvrirInterReg;
    bool modeTempsReel = false;
    qint16 debutSaisonJour = 0;
    qint16 debutSaisonMois = 0;
    qint16 chgtCategJour = 0;
    qint16 chgtCategMois = 0;
    QString imgEtatG;
    QString imgEtatD;
    QString imgEtatP;
    OrderedMap<QString> libelleEkiden;
    OrderedMap<QString> distanceEkiden;

    // Clock, replaceable by tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    Interaction &ui() const { return *interaction; }
};

} // namespace qp
