#pragma once

// A small working database for the reference tests: the reference tables
// with the columns these services read, and a few rows.

#include "core/AppContext.h"
#include "core/Settings.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "testsupport/ScriptedInteraction.h"

#include <QStringList>
#include <QTemporaryDir>

namespace reftest
{

// A new working database (the real structure), emptied of the reference rows
// that the tests write themselves. Relations are not enforced here, so that a
// test writes only the rows it is about.
inline void createTables(qp::Database &db, const QString &path)
{
    qp::schema::createDatabase(path);
    db.open(path);
    db.exec("PRAGMA foreign_keys = OFF");
    for (const char *table : {"tCategorie", "tDept", "tLigue", "tTypeLicence", "tAutorisationLicence"})
        db.exec(QString("DELETE FROM %1").arg(table));
}

// One category row for both sexes (or the given ones).
inline void addCategory(qp::Database &db, const QString &code, int ageDebut, int ageFin, int ordre, bool officiel,
                        bool vx = false, bool mx = false, const QStringList &sexes = {"M", "F"})
{
    for (const QString &s : sexes)
        db.exec("INSERT INTO tCategorie VALUES (?,?,?,?,?,?,?,?,?)",
                {code, s, code, officiel ? -1 : 0, vx ? -1 : 0, mx ? -1 : 0, ordre, ageDebut, ageFin});
}

// The federation's categories (simplified): plain, veteran (Vx) and master (Mx).
inline void addOfficialCategories(qp::Database &db)
{
    addCategory(db, "TC", 0, 200, 0, true);
    addCategory(db, "EA", 7, 9, 1, true);
    addCategory(db, "PO", 10, 11, 2, true);
    addCategory(db, "BE", 12, 13, 3, true);
    addCategory(db, "MI", 14, 15, 4, true);
    addCategory(db, "CA", 16, 17, 5, true);
    addCategory(db, "JU", 18, 19, 6, true);
    addCategory(db, "ES", 20, 22, 7, true);
    addCategory(db, "SE", 23, 39, 8, true);
    addCategory(db, "VE", 40, 200, 9, true);
    addCategory(db, "V1", 40, 49, 10, true, true);
    addCategory(db, "V2", 50, 59, 11, true, true);
    addCategory(db, "V3", 60, 69, 12, true, true);
    addCategory(db, "V4", 70, 200, 13, true, true);
    addCategory(db, "M35", 35, 39, 20, true, false, true);
    addCategory(db, "M40", 40, 44, 21, true, false, true);
    addCategory(db, "M45", 45, 200, 22, true, false, true);
}

// A program context on a temporary database with the tables (and, when
// asked, the categories), private settings and a scripted interaction.
struct Fixture {
    QTemporaryDir dir;
    qp::test::ScriptedInteraction ui;
    qp::AppContext ctx;
    qp::Database &db = ctx.session.database;
    explicit Fixture(bool categories = true)
    {
        ctx.settings.open(dir.filePath("settings.ini"));
        ctx.interaction = &ui;
        ctx.session.databasePath = dir.filePath("Vindar.db");
        createTables(db, ctx.session.databasePath);
        if (categories)
            addOfficialCategories(db);
    }
};

} // namespace reftest
