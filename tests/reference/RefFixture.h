#pragma once

// A small working database for the reference tests: the reference tables
// with the columns these services read, and a few rows.

#include "core/AppContext.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "testsupport/ScriptedInteraction.h"

#include <QStringList>
#include <QTemporaryDir>

namespace reftest {

inline void createTables(qp::Database &db)
{
    const QStringList ddl = {
        "CREATE TABLE tCategorie (Categorie TEXT COLLATE NOCASE, Sexe TEXT COLLATE NOCASE, NomCategorie TEXT COLLATE NOCASE,"
        " CategOfficiel INTEGER, Vx INTEGER, Mx INTEGER, Ordre INTEGER, AgeDebut INTEGER, AgeFin INTEGER,"
        " PRIMARY KEY (Categorie, Sexe))",
        "CREATE TABLE tLigue (NoLigue TEXT COLLATE NOCASE PRIMARY KEY, NomLigue TEXT COLLATE NOCASE, NoInterRegion TEXT COLLATE NOCASE)",
        "CREATE TABLE tDept (NoDept TEXT COLLATE NOCASE PRIMARY KEY, NomDept TEXT COLLATE NOCASE, NoLigue TEXT COLLATE NOCASE)",
        "CREATE TABLE tClub (NoClub TEXT COLLATE NOCASE PRIMARY KEY, SigleClub TEXT COLLATE NOCASE, NomClub TEXT COLLATE NOCASE,"
        " InterRegion TEXT COLLATE NOCASE, NoLigue TEXT COLLATE NOCASE, Nature TEXT COLLATE NOCASE, NoClubMaitre TEXT COLLATE NOCASE,"
        " ClubActif INTEGER, DateRadie DATETIME, ClubEtranger INTEGER, LibImpClubMSL TEXT COLLATE NOCASE)",
        "CREATE TABLE tClubInfo (NoClub TEXT COLLATE NOCASE PRIMARY KEY, Correspondant TEXT COLLATE NOCASE, Adresse1 TEXT COLLATE NOCASE,"
        " Adresse2 TEXT COLLATE NOCASE, CodePostal TEXT COLLATE NOCASE, Ville TEXT COLLATE NOCASE, Tel TEXT COLLATE NOCASE,"
        " Fax TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, NoDept TEXT COLLATE NOCASE)",
        "CREATE TABLE tTypeLicence (TypeLicence TEXT COLLATE NOCASE, LibTypeLicence TEXT COLLATE NOCASE,"
        " ValTypeLicence INTEGER PRIMARY KEY, TypeLicenceObsolete INTEGER, TypeLicenceRemplace TEXT COLLATE NOCASE)",
        "CREATE TABLE tNationalite (Nationalite TEXT COLLATE NOCASE PRIMARY KEY, LibNationalite TEXT COLLATE NOCASE)",
        "CREATE TABLE tCompetition (NoCompetition INTEGER PRIMARY KEY AUTOINCREMENT, NomCompetition TEXT COLLATE NOCASE,"
        " DebutCompetition DATETIME, TypeLicenceAut INTEGER, ClubMaitre INTEGER)",
        "CREATE TABLE tAthlete (NoAthlete INTEGER PRIMARY KEY AUTOINCREMENT, NoCompetition INTEGER, NoLicence TEXT COLLATE NOCASE,"
        " NoClub TEXT COLLATE NOCASE, Categorie TEXT COLLATE NOCASE, Sexe TEXT COLLATE NOCASE, Nom TEXT COLLATE NOCASE,"
        " Prenom TEXT COLLATE NOCASE, AnneeNaissance TEXT COLLATE NOCASE, NoClubReel TEXT COLLATE NOCASE)",
        "CREATE TABLE tLicencie (NoLicence TEXT COLLATE NOCASE PRIMARY KEY, Nom TEXT COLLATE NOCASE, Prenom TEXT COLLATE NOCASE,"
        " DateNaissance DATETIME, Categorie TEXT COLLATE NOCASE, Sexe TEXT COLLATE NOCASE, NoClub TEXT COLLATE NOCASE)",
        "CREATE TABLE tQualifiable (NoQualifiable INTEGER PRIMARY KEY AUTOINCREMENT, Nom TEXT COLLATE NOCASE,"
        " Sexe TEXT COLLATE NOCASE, Categorie TEXT COLLATE NOCASE, AnneeNaissance TEXT COLLATE NOCASE, DebutCompetition DATETIME)",
        "CREATE TABLE tEquipe (NoEquipe INTEGER PRIMARY KEY AUTOINCREMENT, NoCompetition INTEGER, NomEquipe TEXT COLLATE NOCASE,"
        " IndiceEquipe INTEGER, TypeParticipant TEXT COLLATE NOCASE, NoClub TEXT COLLATE NOCASE)",
        "CREATE TABLE tEngagement_Individuel (NoEngagement INTEGER PRIMARY KEY AUTOINCREMENT, NoEquipe INTEGER,"
        " NoEpreuveCompetition INTEGER, Commentaire TEXT COLLATE NOCASE)",
        "CREATE TABLE tEngagementEkiden (NoEngagement INTEGER PRIMARY KEY AUTOINCREMENT, NoEquipe INTEGER, NoEpreuveCompetition INTEGER)",
        "CREATE TABLE tCompositionRelais (NoCompositionRelais INTEGER PRIMARY KEY AUTOINCREMENT, NoEngagement INTEGER)",
        "CREATE TABLE tResultat (NoResultat INTEGER PRIMARY KEY AUTOINCREMENT, NoEngagement INTEGER,"
        " NoCompositionRelais INTEGER, NoCourse INTEGER)",
        "CREATE TABLE tEpreuveCompetitionInd (NoEpreuveCompetition INTEGER PRIMARY KEY AUTOINCREMENT, NoCompetition INTEGER,"
        " NomEpreuve TEXT COLLATE NOCASE)",
        "CREATE TABLE tCourse (NoCourse INTEGER PRIMARY KEY AUTOINCREMENT, NoEpreuveCompetitionInd INTEGER,"
        " NomCourse TEXT COLLATE NOCASE, OrdreEdit INTEGER)",
        "CREATE TABLE tClassementEquipe (Categorie TEXT COLLATE NOCASE, TypeCross TEXT COLLATE NOCASE)",
        "CREATE TABLE tEpreuve (CodeAppel TEXT COLLATE NOCASE PRIMARY KEY, NomEpreuve TEXT COLLATE NOCASE, FormatPerf TEXT COLLATE NOCASE)",
    };
    for (const QString &s : ddl)
        db.exec(s);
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
    qp::Database &db = ctx.database;
    explicit Fixture(bool categories = true)
    {
        ctx.settings = std::make_unique<qp::Settings>(dir.filePath("settings.ini"));
        ctx.interaction = &ui;
        ctx.databasePath = dir.filePath("Vindar.db");
        db.open(ctx.databasePath, true);
        createTables(db);
        if (categories)
            addOfficialCategories(db);
    }
};

} // namespace reftest
