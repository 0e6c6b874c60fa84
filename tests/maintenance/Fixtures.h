#pragma once

// Small working databases for the maintenance tests: a few competition tables
// with their cascading relations, the tables tied to a competition by key
// only, and two reference tables that a reset must keep.

#include "core/AppContext.h"
#include "database/maintenance/DatabaseStructure.h"
#include "database/maintenance/WorkingDatabase.h"
#include "platform/Database.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDateTime>
#include <memory>

#include <QFile>
#include <QString>
#include <QStringList>

namespace qp::test
{

inline void createFixtureTables(Database &db)
{
    const QStringList ddl = {
        "CREATE TABLE tCompetition (nocompetition INTEGER PRIMARY KEY AUTOINCREMENT, nomcompetition TEXT COLLATE "
        "NOCASE)",
        "CREATE TABLE tEpreuveCompetitionInd (noepreuvecompetition INTEGER PRIMARY KEY AUTOINCREMENT, "
        "nocompetition INTEGER REFERENCES tCompetition(nocompetition) ON UPDATE CASCADE ON DELETE CASCADE)",
        "CREATE TABLE tCourse (nocourse INTEGER PRIMARY KEY AUTOINCREMENT, noepreuvecompetitionind INTEGER "
        "REFERENCES tEpreuveCompetitionInd(noepreuvecompetition) ON UPDATE CASCADE ON DELETE CASCADE)",
        "CREATE TABLE tResultat (noresultat INTEGER PRIMARY KEY AUTOINCREMENT, nocourse INTEGER "
        "REFERENCES tCourse(nocourse) ON UPDATE CASCADE ON DELETE CASCADE)",
        "CREATE TABLE tAthlete (noathlete INTEGER PRIMARY KEY AUTOINCREMENT, nocompetition INTEGER "
        "REFERENCES tCompetition(nocompetition) ON UPDATE CASCADE ON DELETE CASCADE, nom TEXT COLLATE NOCASE, "
        "nationalite TEXT COLLATE NOCASE)",
        "CREATE TABLE tResultatDetailIndCrDuree (noresultatdetail INTEGER PRIMARY KEY AUTOINCREMENT, noresultat "
        "INTEGER)",
        "CREATE TABLE tQualifCourse (noqualifcourse INTEGER PRIMARY KEY AUTOINCREMENT, nocourse INTEGER, "
        "noepreuvecompetition INTEGER)",
        "CREATE TABLE tJury (nojury INTEGER PRIMARY KEY AUTOINCREMENT, nocompetition INTEGER, nom TEXT)",
        "CREATE TABLE tQualifiable (noqualifiable INTEGER PRIMARY KEY AUTOINCREMENT, nom TEXT, nationalite TEXT "
        "COLLATE NOCASE)",
        "CREATE TABLE tLicencie (nolicence TEXT PRIMARY KEY COLLATE NOCASE, nom TEXT)",
        "CREATE TABLE tClub (noclub TEXT PRIMARY KEY COLLATE NOCASE, nomclub TEXT)",
        "CREATE TABLE tBlob (data BLOB)",
        "CREATE TABLE qp_property (name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, value TEXT)",
        "INSERT INTO qp_property (name, value) VALUES ('VersionStructure', '3.33')",
    };
    for (const QString &sql : ddl)
        db.exec(sql);
}

// Two competitions with an event, a race, a result, an athlete, a lap, a
// criterion and a jury member each; two licensees, one club, one qualifiable.
inline void fillFixture(Database &db)
{
    Transaction t(db);
    for (int c = 1; c <= 2; ++c) {
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (?, ?)",
                {c, QString("Cross %1").arg(c)});
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition) VALUES (?, ?)", {c, c});
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind) VALUES (?, ?)", {c, c});
        db.exec("INSERT INTO tResultat (noresultat, nocourse) VALUES (?, ?)", {c, c});
        db.exec("INSERT INTO tAthlete (nocompetition, nom, nationalite) VALUES (?, ?, ?)", {c, "Martin", "Fra"});
        db.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat) VALUES (?)", {c});
        db.exec("INSERT INTO tQualifCourse (nocourse, noepreuvecompetition) VALUES (?, ?)", {c, c});
        db.exec("INSERT INTO tJury (nocompetition, nom) VALUES (?, ?)", {c, "Durand"});
    }
    db.exec("INSERT INTO tQualifiable (nom, nationalite) VALUES ('Petit', 'Fra')");
    db.exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('123456', 'Martin'), ('654321', 'Petit')");
    db.exec("INSERT INTO tClub (noclub, nomclub) VALUES ('069001', 'AC Lyon')");
    t.commit();
}

inline void createFixtureDatabase(const QString &path, bool filled = true)
{
    Database db;
    db.open(path, true);
    createFixtureTables(db);
    if (filled)
        fillFixture(db);
    db.close();
}

// Adds then deletes about `kilobytes` of data: the file keeps the space
// until it is compacted.
inline void growAndFree(Database &db, int kilobytes)
{
    Transaction t(db);
    for (int i = 0; i < kilobytes; ++i)
        db.exec("INSERT INTO tBlob (data) VALUES (zeroblob(1024))");
    t.commit();
    db.exec("DELETE FROM tBlob");
}

inline int count(Database &db, const QString &table)
{
    return db.scalar("SELECT count(*) FROM " + table).toInt();
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Structure services for the tests: new files get the fixture tables, and
// the version check gives the outcome the test chose.
class FakeStructure : public maintenance::DatabaseStructure
{
public:
    bool usable = true;
    QString version = "3.33";
    int checks = 0;
    std::function<void(Session &, Interaction &)> onCheck; // e.g. a question of the check

    void createDatabase(const QString &path) override { createFixtureDatabase(path, false); }
    QString versionStructure(Database &) override { return version; }
    bool controlerVersionBdd(Session &session, Interaction &ui) override
    {
        ++checks;
        if (onCheck)
            onCheck(session, ui);
        session.niveauMenu = usable ? 2 : 0;
        return usable;
    }
};

// A run's context over a temporary installation, with scripted answers and a
// clock the test sets.
struct MaintenanceSession {
    TempInstall install;
    ScriptedInteraction ui;
    FakeStructure structure;
    QDateTime now{QDate(2025, 3, 10), QTime(10, 0)};
    AppContext ctx;
    std::unique_ptr<maintenance::WorkingDatabase> base;

    MaintenanceSession()
    {
        ctx.session.programFolder = install.programFolder();
        ctx.session.baseFolder = install.root();
        ctx.settings.open(install.settingsFile());
        ctx.interaction = &ui;
        ctx.clock.set([this] { return now; });
        base = std::make_unique<maintenance::WorkingDatabase>(ctx.session, structure);
    }
    QString dbPath() const { return install.baseFolder() + "/Vindar.db"; }
    void openFixture(bool filled = true)
    {
        createFixtureDatabase(dbPath(), filled);
        base->open(dbPath());
        ctx.session.databasePath = dbPath();
    }
    QString setting(const QString &name) const { return ctx.settings.store().raw(name); }
};

} // namespace qp::test
