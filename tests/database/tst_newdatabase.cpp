/*
 * Creates a database with createDatabase, then reads it back and compares its structure and its
 * reference rows with lists written out here by hand. initTestCase makes the file once and m_db
 * stays open on it for all the tests, so a test that writes has to leave the tables as it found
 * them. Structure tests go through readSchema and readTable, which read the file, and through the
 * catalogue functions, which answer for the program; data tests use plain SQL. The last tests call
 * createDatabase again, on a path already taken and then with every chmod refused by a replacement
 * defined in this program.
 */
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/SchemaReader.h"
#include "platform/Database.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace qp;
using namespace qp::schema;

namespace
{
// While set, every change of rights is refused, as on a file system that
// keeps none of its own (a share, a FAT key).
std::atomic<bool> g_refusDroits{false};
} // namespace

// Stands in for the system's call in this test program.
extern "C" int chmod(const char *path, mode_t mode)
{
    // Answers as the system call does on refusal, with -1 and errno set, so the code under test
    // cannot tell the difference. Only calls made through chmod are caught; fchmod or fchmodat
    // would still reach the system.
    if (g_refusDroits.load()) {
        errno = EPERM;
        return -1;
    }
    // Goes straight to the kernel. Calling chmod here would enter this same function again without
    // end. syscall also returns -1 and sets errno on failure, so real errors are passed on
    // unchanged.
    return static_cast<int>(::syscall(SYS_chmod, path, mode));
}

// The structure and reference rows of a new database, read back from SQLite.
class TestNewDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void structureMatchesCatalogue();
    // A slot whose name ends in _data is not a test: Qt Test calls it before the slot of the same
    // name, which then runs once for each row it added.
    void fieldOrder_data();
    void fieldOrder();
    void fieldDefinitions_data();
    void fieldDefinitions();
    void namesFitWhereTheyAreCopied_data();
    void namesFitWhereTheyAreCopied();
    void athleteTakesEveryLicenseeField();
    void namedIndexes_data();
    void namedIndexes();
    void relations();
    // Slots run in the order declared here, so this one counts the rows before referenceRows
    // inserts and removes its trial competition.
    void versionAndEmptyTables();
    void referenceRows();
    void departmentsAndLeagues();
    void nationalities();
    void juryLists();
    void categoryRowsOfTheUpgradeSteps_data();
    void categoryRowsOfTheUpgradeSteps();
    void everyAgeHasOneCategory();
    void existingFileIsLeftAlone();
    void madeWhereRightsCannotBeSet_data();
    void madeWhereRightsCannotBeSet();

private:
    // Members are destroyed in reverse order, so m_db goes before the folder that holds its file
    // is removed. Keep m_dir declared first.
    QTemporaryDir m_dir;
    Database m_db;
};

void TestNewDatabase::initTestCase()
{
    // The folder "base" does not exist yet, so createDatabase has to make it as well as the file.
    // Two later tests count on this folder being there.
    const QString path = m_dir.filePath("base/Vindar.db");
    createDatabase(path);
    QVERIFY(QFileInfo::exists(path));
    // The new file must be alone in its folder, with no working file left beside it. The check
    // comes before the open because SQLite may place journal files next to a database in use.
    QCOMPARE(QDir(m_dir.filePath("base")).entryList(QDir::Files), QStringList({"Vindar.db"}));
    m_db.open(path);
}

// Compares the file with the catalogue the program works from. compareSchema returns one text for
// each difference, and the joined list becomes the failure message, so all the differences show in
// one run.
void TestNewDatabase::structureMatchesCatalogue()
{
    const QStringList diffs = compareSchema(catalogue(), readSchema(m_db));
    QVERIFY2(diffs.isEmpty(), qPrintable(diffs.join('\n')));
    // A table dropped from both the catalogue and the file would leave no difference to report.
    // The fixed number catches that, and has to be changed whenever a table is added or removed.
    QCOMPARE(readSchema(m_db).tables.size(), 43);
}

// The expected names are written out here instead of being taken from the catalogue. A field moved
// in the catalogue would move in the created file too, and structureMatchesCatalogue would see
// nothing. Tables not listed here have no such check on their order.
void TestNewDatabase::fieldOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("tCompetition") << "tCompetition"
                                  << QStringList{"nocompetition",
                                                 "notypecompet",
                                                 "nodept",
                                                 "nomcompetition",
                                                 "titrecompetition",
                                                 "organisateur",
                                                 "debutcompetition",
                                                 "nbjour",
                                                 "lieucompetition",
                                                 "niveaucompet",
                                                 "categorievx",
                                                 "categoriemx",
                                                 "affectdossardauto",
                                                 "uniteallure",
                                                 "gestioneiresequipe",
                                                 "methodecompositionequipe",
                                                 "compositionautoequipe",
                                                 "multicourse",
                                                 "calculcategnoff",
                                                 "controlelicenceaut",
                                                 "blocageaffectdossauto",
                                                 "formatperf",
                                                 "dossardunique",
                                                 "clubmaitre",
                                                 "multiposte",
                                                 "typelicenceaut",
                                                 "cpteinchallengenat",
                                                 "saisietempsparcours",
                                                 "memoriserinfoengage",
                                                 "utilisationreseau",
                                                 "codefederation",
                                                 "implibclubmsl",
                                                 "prenomfeminin"};
    // Two parent columns stand side by side, noepreuvecompetitionind and noepreuvecompetitionek,
    // because races of individual events and legs of Ekiden events share this table.
    QTest::newRow("tCourse") << "tCourse"
                             << QStringList{"nocourse",
                                            "noepreuvecompetitionind",
                                            "noepreuvecompetitionek",
                                            "coursescinder",
                                            "codeappel",
                                            "categorie",
                                            "sexe",
                                            "categorieaut",
                                            "nomcourse",
                                            "distancecourse",
                                            "controlecateg",
                                            "commentaire",
                                            "heurecourse",
                                            "jourcourse",
                                            "modifiable",
                                            "duree",
                                            "distancedepart",
                                            "distancetour",
                                            "epreuveduree",
                                            "ordretri",
                                            "ordreedit",
                                            "classementpt",
                                            "nbathleteind",
                                            "nbhind",
                                            "nbfind",
                                            "nbathleteeq",
                                            "nbetrangeraut",
                                            "nbmuteaut",
                                            "codeetranger",
                                            "codemute",
                                            "nbqeq",
                                            "detectionrecord",
                                            "typecross",
                                            "epadaptejeune",
                                            "uniteresequipe"};
    // All the fields of tLicencie except datenaissance are found here under the same name, though
    // in another order. athleteTakesEveryLicenseeField pairs them by name, so renaming one here
    // would silently take it out of that test.
    QTest::newRow("tAthlete") << "tAthlete"
                              << QStringList{"noathlete",
                                             "nocompetition",
                                             "nolicence",
                                             "noclub",
                                             "nodept",
                                             "noligue",
                                             "categorie",
                                             "sexe",
                                             "nom",
                                             "prenom",
                                             "anneenaissance",
                                             "anpremlicence",
                                             "datevalidlicence",
                                             "datemutation",
                                             "codemute",
                                             "niveauclassean_1",
                                             "nationalite",
                                             "codeetranger",
                                             "datecartesejour",
                                             "datepremlicenceclub",
                                             "datemaj",
                                             "officiel",
                                             "entraineur",
                                             "adresse1",
                                             "adresse2",
                                             "codepostal",
                                             "ville",
                                             "tel",
                                             "email",
                                             "pratiquant",
                                             "typelicence",
                                             "noclubreel",
                                             "nomrecherche",
                                             "prenomrecherche"};
    // A result is tied to its race by nocourse, and to its competitor either by noengagement for
    // an individual entry or by nocompositionrelais for a relay leg.
    QTest::newRow("tResultat") << "tResultat"
                               << QStringList{"noresultat",
                                              "noengagement",
                                              "nocourse",
                                              "nocompositionrelais",
                                              "noresultatequipe",
                                              "performance",
                                              "performancen",
                                              "performanceind",
                                              "performanceindn",
                                              "niveaures",
                                              "place",
                                              "qualif",
                                              "record",
                                              "noplageresultat",
                                              "placeplage",
                                              "tpsofficiel",
                                              "tpsofficielformate",
                                              "tpsreel",
                                              "tpsreelformate"};
    // placecumul and placecumuln go in pairs: the first is text and can hold a mark such as 'Nc',
    // the second is a Double that holds a number for the same row.
    QTest::newRow("tResultatEquipe") << "tResultatEquipe"
                                     << QStringList{"noresultatequipe",
                                                    "nocourse",
                                                    "noequipe",
                                                    "nofiltre",
                                                    "nomequipe",
                                                    "indiceequipe",
                                                    "liguedept",
                                                    "place",
                                                    "detailc",
                                                    "detailnc",
                                                    "performancecumul",
                                                    "performancecumuln",
                                                    "placecumul",
                                                    "placecumuln",
                                                    "lastplace",
                                                    "lastperfn",
                                                    "qualif"};
    QTest::newRow("tEpreuveCompetitionEk")
        << "tEpreuveCompetitionEk"
        << QStringList{"noepreuvecompetition", "nocompetition", "nomepreuve", "commentaire", "codeappel",
                       "detectionrecord",      "ekidenofficiel"};
    QTest::newRow("tEngagementEkiden") << "tEngagementEkiden"
                                       << QStringList{"noengagement",
                                                      "noepreuvecompetition",
                                                      "noequipe",
                                                      "performancecumul",
                                                      "performancecumuln",
                                                      "commentaire",
                                                      "place",
                                                      "detailc",
                                                      "qualif",
                                                      "record"};
    // Three possible parents, one column for each: individual event, Ekiden event and race. The
    // relations test expects a cascading relation on each of the three.
    QTest::newRow("tGestionReseau")
        << "tGestionReseau"
        << QStringList{
               "nogestionreseau", "noepreuvecompetitionind", "noepreuvecompetitionek", "nocourse", "poste", "plageinf",
               "plagesup",        "noplageresultat",         "plageresultatcloture"};
    QTest::newRow("tFiltreIndiv") << "tFiltreIndiv" << QStringList{"nofiltre",    "nocourse",     "nomfiltre",
                                                                   "categories",  "sexe",         "typeparticipant",
                                                                   "performance", "performancen", "unitelimitation"};
    QTest::newRow("tFiltreEquipe") << "tFiltreEquipe"
                                   << QStringList{"nofiltre",    "nocourse",    "nomfiltre",       "categories",
                                                  "sexe",        "commentaire", "typeparticipant", "equipetouteclasse",
                                                  "typelicences"};
    // noresultat1 refers to tResultat and noresultat2 to tEngagementEkiden, in spite of their like
    // names; the relations test fixes both targets.
    QTest::newRow("tRecordAthlete") << "tRecordAthlete"
                                    << QStringList{"norecordathlete", "noresultat1",     "noresultat2",
                                                   "performanceref",  "performancerefn", "record",
                                                   "categorierecord", "nomref",          "prenomref",
                                                   "typerecord",      "statutih",        "librecord"};
    // As in tRecordAthlete for the first two references, with a third one, noresultat3, that
    // refers to tResultatEquipe.
    QTest::newRow("tPodium") << "tPodium"
                             << QStringList{"nopodium",     "noresultat1",     "noresultat2", "noresultat3",
                                            "niveaupodium", "categoriepodium", "sexepodium",  "placepodium",
                                            "rattachement", "statutvalid",     "libpodium"};
    QTest::newRow("tJury") << "tJury" << QStringList{"nojury",  "nocompetition",     "nolicence",
                                                     "noclub",  "noligue",           "nom",
                                                     "prenom",  "fonction",          "sousdomaine",
                                                     "qualite", "ordreeditfonction", "ordreeditsousdomaine",
                                                     "datejury"};
    QTest::newRow("tClub") << "tClub" << QStringList{"noclub",    "sigleclub",    "nomclub",      "interregion",
                                                     "noligue",   "nature",       "noclubmaitre", "clubactif",
                                                     "dateradie", "clubetranger", "libimpclubmsl"};
    // datenaissance has no field of the same name in tAthlete, which has anneenaissance instead.
    QTest::newRow("tLicencie") << "tLicencie"
                               << QStringList{"nolicence",
                                              "nom",
                                              "prenom",
                                              "noclub",
                                              "datenaissance",
                                              "categorie",
                                              "sexe",
                                              "anpremlicence",
                                              "datevalidlicence",
                                              "datemutation",
                                              "codemute",
                                              "niveauclassean_1",
                                              "nationalite",
                                              "codeetranger",
                                              "datecartesejour",
                                              "datepremlicenceclub",
                                              "datemaj",
                                              "officiel",
                                              "entraineur",
                                              "adresse1",
                                              "adresse2",
                                              "codepostal",
                                              "ville",
                                              "pratiquant",
                                              "typelicence",
                                              "nomrecherche",
                                              "prenomrecherche"};
    QTest::newRow("tTypeLicence") << "tTypeLicence"
                                  << QStringList{"typelicence", "libtypelicence", "valtypelicence",
                                                 "typelicenceobsolete", "typelicenceremplace"};
    QTest::newRow("tAutorisationLicence")
        << "tAutorisationLicence" << QStringList{"valtypelicence", "typecompetition", "autoriser", "bloquant"};
    // The first three fields form the primary key, so a row stands for one event code, sex and
    // category text. The fields after chrono are the levels.
    QTest::newRow("tNiveau2010") << "tNiveau2010"
                                 << QStringList{"codeappel", "sexe", "categaut", "chrono", "IA",  "IB",  "N1",
                                                "N2",        "N3",   "N4",       "IR1",    "IR2", "IR3", "IR4",
                                                "R1",        "R2",   "R3",       "R4",     "R5",  "R6",  "D1",
                                                "D2",        "D3",   "D4",       "D5",     "D6",  "D7",  "D8"};
    QTest::newRow("tRecord") << "tRecord"
                             << QStringList{"norecord",     "codeappel", "categorie",   "sexe",         "record",
                                            "rattachement", "chrono",    "performance", "performancen", "nom",
                                            "prenom",       "nomclub",   "daterecord"};
    QTest::newRow("tDEO") << "tDEO" << QStringList{"nodeo", "nolicence", "libqualif", "libqualifreduit", "modifiable"};
    // The only table here written wholly in capitals. fieldOrder puts both sides in lower case, so
    // the spelling does not matter to the test.
    QTest::newRow("tVersion") << "tVersion" << QStringList{"IDVERSION", "DESCRIPTION", "VALEUR"};
    QTest::newRow("tClassementQualif") << "tClassementQualif"
                                       << QStringList{"notypecompet",   "codeappel", "categorie",  "sexe",
                                                      "niveaucompet",   "typecross", "codecommun", "nbathleteqind",
                                                      "perfmin",        "perfminn",  "nbqeq",      "conditionq",
                                                      "uniteconditionq"};
    // The first five fields are the primary key, in another order than the key itself, which
    // namedIndexes checks separately.
    QTest::newRow("tClassementEquipe") << "tClassementEquipe"
                                       << QStringList{"categorie", "sexe",         "notypecompet", "niveaucompet",
                                                      "typecross", "codeappel",    "classementpt", "nbathleteind",
                                                      "nbhind",    "nbfind",       "nbathleteeq",  "nbetrangeraut",
                                                      "nbmuteaut", "codeetranger", "codemute",     "categorieaut"};
    QTest::newRow("tJuryQualif") << "tJuryQualif" << QStringList{"typedonnee", "libdonnee", "ordreedit", "modifiable"};
}

// Reads the fields from the file and compares the two lists whole. A missing, added or misplaced
// field fails alike, and QCOMPARE reports the first position that differs.
void TestNewDatabase::fieldOrder()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QStringList got = readTable(m_db, table).fieldNames();
    // Case is dropped on both sides because SQLite finds columns whatever their case; only names
    // and positions are under test.
    for (QString &f : got)
        f = f.toLower();
    for (QString &f : fields)
        f = f.toLower();
    QCOMPARE(got, fields);
}

// A choice of fields with the definition each must have, again written by hand so that a change in
// the catalogue shows up here.
void TestNewDatabase::fieldDefinitions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("zeroLength");
    QTest::addColumn<bool>("required");
    // Shortens the rows: when left out, size is 0, empty text is not accepted and the field is not
    // required. addRow builds the row name, for instance "tCourse.typecross". The type travels as
    // an int, so the enum needs no registration with the meta-type system.
    auto row = [](const char *t, const char *f, FieldType type, int size = 0, bool z = false, bool req = false) {
        QTest::addRow("%s.%s", t, f) << QString(t) << QString(f) << int(type) << size << z << req;
    };
    using FT = FieldType;
    // For a field that is not text the zero-length flag is not compared, so the default false says
    // nothing about it here.
    row("tCompetition", "nocompetition", FT::Long);
    row("tCompetition", "multiposte", FT::Text, 20, true);
    row("tCompetition", "typelicenceaut", FT::Long);
    row("tCompetition", "codefederation", FT::Text, 10, false);
    row("tCompetition", "prenomfeminin", FT::Boolean);
    row("tEpreuveCompetitionInd", "commentaire", FT::Text, 150, true);
    row("tEpreuveCompetitionEk", "commentaire", FT::Text, 150, true);
    // A memo has size 0, meaning no limit. The cascade tests store '0123' in this field and pass
    // 1000 characters through its length check.
    row("tCourse", "categorieaut", FT::Memo, 0, false);
    row("tCourse", "typecross", FT::Text, 2, true);
    row("tCourse", "uniteresequipe", FT::Text, 5, true);
    // With false in last place the empty text is refused, so an athlete without a licence must
    // have a null here. For typelicence, a few rows below, the empty text is accepted.
    row("tAthlete", "nolicence", FT::Text, 10, false);
    row("tAthlete", "nom", FT::Text, 50, true);
    row("tAthlete", "prenom", FT::Text, 50, true);
    row("tAthlete", "anneenaissance", FT::Text, 10, false);
    row("tAthlete", "typelicence", FT::Text, 10, true);
    row("tAthlete", "noclubreel", FT::Text, 6, false);
    row("tResultat", "niveaures", FT::Text, 4, false);
    row("tResultat", "place", FT::Long);
    row("tResultat", "record", FT::Text, 3, true);
    // An Integer here and in tGestionReseau: the two fields of this name must keep the same type,
    // as must the keys.
    row("tResultat", "noplageresultat", FT::Integer);
    row("tResultat", "tpsofficielformate", FT::Text, 12, true);
    row("tResultatEquipe", "placecumuln", FT::Double);
    row("tEngagementEkiden", "record", FT::Text, 3, true);
    row("tGestionReseau", "poste", FT::Text, 255, true);
    row("tGestionReseau", "noplageresultat", FT::Integer);
    row("tFiltreIndiv", "categories", FT::Memo, 0, false);
    row("tFiltreIndiv", "sexe", FT::Text, 1, false);
    row("tFiltreIndiv", "unitelimitation", FT::Text, 20, true);
    row("tFiltreEquipe", "typelicences", FT::Memo, 0, false);
    row("tFiltreEquipe", "equipetouteclasse", FT::Boolean);
    row("tRecordAthlete", "librecord", FT::Text, 60, true);
    row("tPodium", "rattachement", FT::Text, 3, true);
    row("tJury", "noligue", FT::Text, 3, false);
    row("tJury", "nom", FT::Text, 50, true);
    row("tJury", "prenom", FT::Text, 50, true);
    row("tJury", "qualite", FT::Text, 4, true);
    row("tJury", "datejury", FT::Date);
    // Ten characters, as in tAthlete, tDEO and tQualifiable, so a licence number that fits one of
    // these tables fits the others.
    row("tLicencie", "nolicence", FT::Text, 10, false);
    row("tLicencie", "typelicence", FT::Text, 10, true);
    row("tLicencie", "nomrecherche", FT::Text, 100, true);
    // Team names and club names share the size 100. namesFitWhereTheyAreCopied depends on it,
    // since it copies a full-length club name into both team tables.
    row("tEquipe", "nomequipe", FT::Text, 100, true);
    row("tResultatEquipe", "nomequipe", FT::Text, 100, true);
    row("tClub", "nomclub", FT::Text, 100, true);
    row("tClub", "libimpclubmsl", FT::Text, 43, true);
    row("tEpreuve", "typerecord", FT::Text, 5, true);
    row("tEpreuve", "distance", FT::Long);
    row("tTypeLicence", "typelicence", FT::Text, 10, false);
    row("tTypeLicence", "valtypelicence", FT::Byte);
    row("tTypeLicence", "typelicenceremplace", FT::Text, 10, false);
    row("tAutorisationLicence", "typecompetition", FT::Byte);
    row("tNiveau2010", "categaut", FT::Text, 255, true);
    row("tNiveau2010", "chrono", FT::Text, 1, false);
    row("tNiveau2010", "D8", FT::Long);
    row("tNiveauPoint", "niveau", FT::Text, 4, false);
    // The only row of this list with a required field: a record must state its rattachement,
    // though the empty text is accepted as a statement.
    row("tRecord", "rattachement", FT::Text, 5, true, true);
    row("tRecord", "codeappel", FT::Text, 3, false);
    row("tRecord", "daterecord", FT::Date);
    row("tDEO", "nolicence", FT::Text, 10, false);
    row("tDEO", "libqualifreduit", FT::Text, 4, true);
    row("tNationalite", "nationalite", FT::Text, 3, false);
    row("tPrenomF", "prenom", FT::Text, 15, false);
    row("tVersion", "DESCRIPTION", FT::Text, 100, true);
    row("tVersion", "VALEUR", FT::Double);
    row("tQualifiable", "nolicence", FT::Text, 10, false);
    row("tQualifiable", "anneenaissance", FT::Text, 10, false);
    row("tClassementEquipe", "categorieaut", FT::Text, 255, false);
    row("tClassementQualif", "typecross", FT::Text, 2, true);
    row("tJuryQualif", "typedonnee", FT::Byte);
    row("tJuryQualif", "libdonnee", FT::Text, 100, true);
}

// Compares one field of the file with its expected type, size and flags, then asks the catalogue
// for the size as well, so that the stored definition and the one used for length checks cannot
// part.
void TestNewDatabase::fieldDefinitions()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(bool, zeroLength);
    QFETCH(bool, required);
    // The table is kept in a variable because f points into it. Calling field() on a temporary
    // would leave the pointer dangling.
    const TableDef t = readTable(m_db, table);
    const FieldDef *f = t.field(field);
    // A field that is missing gives a null pointer. QVERIFY leaves the slot at that point, before
    // the lines below read through it.
    QVERIFY(f);
    QCOMPARE(int(f->type), type);
    QCOMPARE(f->size, size);
    // Acceptance of empty text has a meaning for text fields only, so other types skip the
    // comparison.
    if (f->isText())
        QCOMPARE(f->allowZeroLength, zeroLength);
    QCOMPARE(f->required, required);
    // The catalogue answers the same size to the rest of the program.
    QCOMPARE(fieldSize(table, field), size);
}

// A team made from a club keeps the club's name; an athlete or a jury member
// made from a licensee keeps the licensee's names.
void TestNewDatabase::namesFitWhereTheyAreCopied_data()
{
    // Source and target are given as "table.field" and split by the test. The length is the number
    // of characters to carry across.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("length");
    QTest::newRow("club name to team name") << "tClub.nomclub"
                                            << "tEquipe.nomequipe" << 100;
    QTest::newRow("club name to team result") << "tClub.nomclub"
                                              << "tResultatEquipe.nomequipe" << 100;
    // The rows with 40 characters try a long but not extreme name, the row with 50 the exact
    // limit. Were tAthlete.nom cut to 49, only the second kind would fail.
    QTest::newRow("licensee name to athlete") << "tLicencie.nom"
                                              << "tAthlete.nom" << 40;
    QTest::newRow("licensee first name to athlete") << "tLicencie.prenom"
                                                    << "tAthlete.prenom" << 40;
    QTest::newRow("longest licensee name to athlete") << "tLicencie.nom"
                                                      << "tAthlete.nom" << 50;
    QTest::newRow("licensee name to jury") << "tLicencie.nom"
                                           << "tJury.nom" << 50;
    QTest::newRow("licensee first name to jury") << "tLicencie.prenom"
                                                 << "tJury.prenom" << 50;
}

// Sends a value of the given length from the source field's limit to the target's, first through
// the length checks and then through a real insert.
void TestNewDatabase::namesFitWhereTheyAreCopied()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, length);
    // "tClub.nomclub" gives the table in place 0 and the field in place 1.
    const QStringList f = from.split('.');
    const QStringList t = to.split('.');
    // In UTF-8 this letter takes two bytes, so 50 of them make 100. A limit counted in bytes would
    // refuse a name that the field can hold.
    const QString value(length, QChar(0xC9)); // É: counted as one character
    // The source must be able to hold the value in the first place, otherwise the row would
    // describe a copy that cannot happen.
    QVERIFY(valueFits(f[0], f[1], value));
    checkValueLength(t[0], t[1], value); // throws 714 when it does not fit
    // And the row takes it.
    Transaction tr(m_db);
    // Table and field are written into the statement because names cannot be bound; the value
    // itself is bound. The transaction is not committed in this test, and versionAndEmptyTables
    // later expects these tables to be empty.
    m_db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t[0], t[1]), {value});
    // Reads the row back by its own value. The search may ignore case, but QCOMPARE does not, so
    // the text must come back exactly as it went in.
    QCOMPARE(m_db.scalar(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(t[0], t[1]), {value}).toString(), value);
}

// The athlete is filled from its licensee row field by field, by name: no
// field may be narrower than the licensee's.
void TestNewDatabase::athleteTakesEveryLicenseeField()
{
    // Both definitions come from the catalogue, not from the file, and are held by reference as
    // the catalogue owns them.
    const TableDef &licencie = table("tLicencie");
    const TableDef &athlete = table("tAthlete");
    for (const FieldDef &f : licencie.fields) {
        // Null when the athlete has no field of that name, as for datenaissance. Such a field is
        // not copied by name and is skipped, like those that are not text.
        const FieldDef *a = athlete.field(f.name);
        if (!a || !f.isText())
            continue;
        // A maxLength of 0 means unlimited and has to be handled before the numbers are compared.
        // An unlimited athlete field takes anything; a limited one fails against an unlimited
        // licensee field; otherwise the sizes decide. With nom it is 50 against 50, which passes,
        // where 40 against 50 would fail.
        QVERIFY2(a->maxLength() == 0 || (f.maxLength() != 0 && a->maxLength() >= f.maxLength()),
                 qPrintable(QString("tAthlete.%1 is narrower than tLicencie.%1").arg(f.name)));
    }
}

// The expected fields are written as fieldsDescription returns them, each with its sign and
// separated by semicolons. The order of the parts matters, since an index on several fields serves
// searches that begin with its first one.
void TestNewDatabase::namedIndexes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<bool>("primary");
    QTest::newRow("licensee key") << "tLicencie"
                                  << "PrimaryKey"
                                  << "+nolicence" << true;
    QTest::newRow("licensee search keys") << "tLicencie"
                                          << "nomrecherche"
                                          << "+nomrecherche;+prenomrecherche" << false;
    // The index on both names begins with the surname and does not directly help a search by first
    // name alone, hence this second one.
    QTest::newRow("licensee first-name key") << "tLicencie"
                                             << "prenomrecherche"
                                             << "+prenomrecherche" << false;
    QTest::newRow("athlete search keys") << "tAthlete"
                                         << "nomrecherche"
                                         << "+nomrecherche;+prenomrecherche" << false;
    // Not the primary key, because the same licence may be entered in several competitions. The
    // cascade tests insert '123456' once for each of two competitions.
    QTest::newRow("athlete licence") << "tAthlete"
                                     << "nolicence"
                                     << "+nolicence" << false;
    QTest::newRow("jury licence") << "tJury"
                                  << "nolicence"
                                  << "+nolicence" << false;
    QTest::newRow("qualifiable licence") << "tQualifiable"
                                         << "nolicence"
                                         << "+nolicence" << false;
    QTest::newRow("result level") << "tResultat"
                                  << "niveaures"
                                  << "+niveaures" << false;
    QTest::newRow("level points") << "tNiveauPoint"
                                  << "niveau"
                                  << "+niveau" << false;
    // From here on many indexes bear the name of their field even when they are the primary key,
    // so a lookup under "PrimaryKey" would not find them.
    QTest::newRow("ranges") << "tGestionReseau"
                            << "nogestionreseau"
                            << "+nogestionreseau" << true;
    QTest::newRow("individual filters") << "tFiltreIndiv"
                                        << "nofiltre"
                                        << "+nofiltre" << true;
    QTest::newRow("team filters") << "tFiltreEquipe"
                                  << "nofiltre"
                                  << "+nofiltre" << true;
    QTest::newRow("record candidates") << "tRecordAthlete"
                                       << "norecordathlete"
                                       << "+norecordathlete" << true;
    QTest::newRow("podiums") << "tPodium"
                             << "nopodium"
                             << "+nopodium" << true;
    QTest::newRow("records") << "tRecord"
                             << "norecord"
                             << "+norecord" << true;
    // The same event code has many records, so this index and the three that follow only speed up
    // searches; the key of the table is norecord.
    QTest::newRow("records by event") << "tRecord"
                                      << "codeappel"
                                      << "+codeappel" << false;
    QTest::newRow("records by category") << "tRecord"
                                         << "categorie"
                                         << "+categorie" << false;
    QTest::newRow("records by sex") << "tRecord"
                                    << "sexe"
                                    << "+sexe" << false;
    QTest::newRow("records by level") << "tRecord"
                                      << "record"
                                      << "+record" << false;
    QTest::newRow("officials") << "tDEO"
                               << "nodeo"
                               << "+nodeo" << true;
    QTest::newRow("nationalities") << "tNationalite"
                                   << "nationalite"
                                   << "+nationalite" << true;
    QTest::newRow("first names") << "tPrenomF"
                                 << "prenom"
                                 << "+prenom" << true;
    QTest::newRow("versions") << "tVersion"
                              << "IDVERSION"
                              << "+IDVERSION" << true;
    // The primary key is the number valtypelicence, not the code typelicence. tAutorisationLicence
    // refers to the number, and a column referred to by an enforced foreign key must be unique.
    QTest::newRow("licence types") << "tTypeLicence"
                                   << "valtypelicence"
                                   << "+valtypelicence" << true;
    // One authorisation for each pair of licence type and competition type. Type 0 has three such
    // rows, for competitions 1, 2 and 3.
    QTest::newRow("authorisations") << "tAutorisationLicence"
                                    << "PrimaryKey"
                                    << "+valtypelicence;+typecompetition" << true;
    // The index is called niveau although the table has no field of that name; its three fields
    // identify a row of the grid.
    QTest::newRow("level grid") << "tNiveau2010"
                                << "niveau"
                                << "+codeappel;+sexe;+categaut" << true;
    QTest::newRow("team criteria") << "tClassementEquipe"
                                   << "PrimaryKey"
                                   << "+categorie;+sexe;+notypecompet;+niveaucompet;+typecross" << true;
    // The type comes first in the key, so the same label may stand in both jury lists but not
    // twice in one.
    QTest::newRow("jury lists") << "tJuryQualif"
                                << "tldonnee"
                                << "+typedonnee;+libdonnee" << true;
    // The sex is part of the key, which lets V4 exist once for F and once for M with its own row.
    QTest::newRow("categories") << "tCategorie"
                                << "PrimaryKey"
                                << "+categorie;+sexe" << true;
    QTest::newRow("events") << "tEpreuve"
                            << "PrimaryKey"
                            << "+codeappel" << true;
}

// Looks the index up by name in the table read from the file, then compares its fields, in order,
// and whether it is the primary key.
void TestNewDatabase::namedIndexes()
{
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, fields);
    QFETCH(bool, primary);
    const TableDef t = readTable(m_db, table);
    // Points into t, which must therefore live as long as i is used. A null means no index of that
    // name, and the next line stops there with the name in the message.
    const IndexDef *i = t.index(index);
    QVERIFY2(i, qPrintable(index));
    QCOMPARE(i->fieldsDescription().toLower(), fields.toLower());
    QCOMPARE(i->primary, primary);
}

// Checks the relations in two ways: the first list by name, with both ends and the attributes, the
// second by its ends alone. Extra relations in the file do not fail either part.
void TestNewDatabase::relations()
{
    const SchemaDef s = readSchema(m_db);
    struct Expected {
        const char *name, *table, *field, *foreignTable, *foreignField;
        int attributes;
    };
    // The rows with 4352 put the parent table first and the dependent one after it. The four rows
    // with 2 put the referring table first, tLicencie or tAthlete, and the lookup table second.
    // The cascade tests show the effect: deleting licence type 0 removes its authorisations, yet
    // an athlete may carry a nationality such as 'Zzz' that has no row.
    const Expected expected[] = {
        {"FiltreindivNocourse", "tCourse", "nocourse", "tFiltreIndiv", "nocourse", 4352},
        {"FiltreEqNocourse", "tCourse", "nocourse", "tFiltreEquipe", "nocourse", 4352},
        {"FiltreResEq", "tFiltreEquipe", "nofiltre", "tResultatEquipe", "nofiltre", 4352},
        {"RltEpreuveCompetitionInd_tGestionReseau", "tEpreuveCompetitionInd", "noepreuvecompetition", "tGestionReseau",
         "noepreuvecompetitionind", 4352},
        {"RltEpreuveCompetitionEk_tGestionReseau", "tEpreuveCompetitionEk", "noepreuvecompetition", "tGestionReseau",
         "noepreuvecompetitionek", 4352},
        {"RltCourse_tGestionReseau", "tCourse", "nocourse", "tGestionReseau", "nocourse", 4352},
        {"RecRes1", "tResultat", "noresultat", "tRecordAthlete", "noresultat1", 4352},
        {"RecRes2", "tEngagementEkiden", "noengagement", "tRecordAthlete", "noresultat2", 4352},
        {"PodRes1", "tResultat", "noresultat", "tPodium", "noresultat1", 4352},
        {"PodRes2", "tEngagementEkiden", "noengagement", "tPodium", "noresultat2", 4352},
        {"PodRes3", "tResultatEquipe", "noresultatequipe", "tPodium", "noresultat3", 4352},
        {"ValTypeLic", "tTypeLicence", "valtypelicence", "tAutorisationLicence", "valtypelicence", 4352},
        {"TypeLicLicence", "tLicencie", "typelicence", "tTypeLicence", "typelicence", 2},
        {"TypeLicAthlete", "tAthlete", "typelicence", "tTypeLicence", "typelicence", 2},
        {"NatLicence", "tLicencie", "nationalite", "tNationalite", "nationalite", 2},
        {"NatAthlete", "tAthlete", "nationalite", "tNationalite", "nationalite", 2},
    };
    for (const Expected &e : expected) {
        const RelationDef *r = s.relation(e.name);
        QVERIFY2(r, e.name);
        // The name alone proves little, so all four ends must agree. A relation with the right
        // name on the wrong field fails here.
        QVERIFY2(sameName(r->table, e.table) && sameName(r->field, e.field) &&
                     sameName(r->foreignTable, e.foreignTable) && sameName(r->foreignField, e.foreignField),
                 e.name);
        QCOMPARE(r->attributes, e.attributes);
    }
    // The delivered tree, by its ends (the names are ours).
    const QStringList tree = {"tCompetition.nocompetition>tEpreuveCompetitionInd.nocompetition",
                              "tCompetition.nocompetition>tEpreuveCompetitionEk.nocompetition",
                              "tCompetition.nocompetition>tEquipe.nocompetition",
                              "tCompetition.nocompetition>tAthlete.nocompetition",
                              "tEpreuveCompetitionInd.noepreuvecompetition>tCourse.noepreuvecompetitionind",
                              "tEpreuveCompetitionInd.noepreuvecompetition>tEngagement_Individuel.noepreuvecompetition",
                              "tEpreuveCompetitionEk.noepreuvecompetition>tCourse.noepreuvecompetitionek",
                              "tEpreuveCompetitionEk.noepreuvecompetition>tEngagementEkiden.noepreuvecompetition",
                              "tCourse.nocourse>tResultat.nocourse",
                              "tCourse.nocourse>tResultatEquipe.nocourse",
                              "tEngagementEkiden.noengagement>tCompositionRelais.noengagement",
                              "tLigue.noligue>tDept.noligue",
                              "tDept.nodept>tCompetition.nodept"};
    // Collects the cascading relations in the same form as the list, for instance
    // "tDept.nodept>tCompetition.nodept". A relation that exists without the cascade is left out,
    // so it counts as missing in the loop below.
    QStringList got;
    for (const RelationDef &r : s.relations)
        if (r.attributes == kRelationCascade)
            got << QStringLiteral("%1.%2>%3.%4").arg(r.table, r.field, r.foreignTable, r.foreignField);
    for (const QString &t : tree)
        QVERIFY2(got.contains(t, Qt::CaseInsensitive), qPrintable(t));
}

// Splits the tables of a new database into those delivered with rows and those delivered empty,
// and checks each table against its side.
void TestNewDatabase::versionAndEmptyTables()
{
    QCOMPARE(structureVersion(m_db), std::optional<QString>("3.33"));
    // A table that createDatabase begins to fill has to be added to this list, otherwise the test
    // expects it to be empty.
    const QStringList filled = {
        "tTypeCompetition", "tTypeLicence", "tAutorisationLicence", "tJuryQualif", "tVersion",
        "tLigue",           "tDept",        "tNationalite",         "tCategorie",  "tFormatEtiquette"};
    // Goes through the whole catalogue and not through the list above, so a table added later is
    // checked without any change here and is expected to be empty.
    for (const TableDef &t : catalogue().tables) {
        const int n = m_db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)).toInt();
        if (filled.contains(t.name))
            QVERIFY2(n > 0, qPrintable(t.name));
        else
            QVERIFY2(n == 0, qPrintable(t.name));
    }
    // One row comes back for each reference without its parent, so null means that the delivered
    // rows agree with one another.
    QVERIFY(m_db.scalar("PRAGMA foreign_key_check").isNull());
}

// Compares the delivered rows with fixed texts, one string a row, cells parted by a vertical bar.
void TestNewDatabase::referenceRows()
{
    // A QVariantMap is walked in the alphabetical order of its keys, not in the order of the
    // SELECT. That is why the queries name their columns a, b, c: without these names nomdept
    // would come before nodept. A null is written as <null> to set it apart from the empty text.
    auto rows = [&](const QString &sql) {
        QStringList out;
        for (const QVariantMap &r : m_db.rows(sql)) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join('|');
        }
        return out;
    };
    QCOMPARE(
        rows("SELECT a.notypecompet AS a, a.nomtypecompet AS b, a.typegestion AS c FROM tTypeCompetition a ORDER BY 1"),
        QStringList({"1|Cross|1", "2|Ekiden|2", "3|Hors Stade|1"}));
    QCOMPARE(
        rows("SELECT t.typelicence AS a, t.libtypelicence AS b, t.valtypelicence AS c FROM tTypeLicence t ORDER BY 3"),
        QStringList({"COMP|Compétition|0", "LOIS|Loisirs|1", "TP365|Titre participation 365|2", "ENCA|Encadrement|3"}));
    // Only type 0 has authorisations in a new database. In its three rows autoriser is -1, the
    // stored form of true, and bloquant is 0.
    QCOMPARE(
        rows(
            "SELECT valtypelicence AS a, typecompetition AS b, autoriser AS c, bloquant AS d FROM tAutorisationLicence "
            "ORDER BY 2"),
        QStringList({"0|1|-1|0", "0|2|-1|0", "0|3|-1|0"}));
    // The value -1 is what a new database holds before any league or department file has been
    // taken in. departmentsAndLeagues checks that no other value is present.
    QCOMPARE(rows("SELECT IDVERSION AS a, DESCRIPTION AS b, VALEUR AS c FROM tVersion ORDER BY 1"),
             QStringList({"1|N° version fichier ligue|-1", "2|N° version fichier departement|-1"}));
    // The expected order depends on text being compared without regard to case. By plain bytes 'W'
    // (0x57) would come before '_' (0x5F); folded to 'w' (0x77) it comes after, so '_HF' is first.
    QCOMPARE(rows("SELECT noligue AS a, nomligue AS b, nointerregion AS c FROM tLigue WHERE noligue IN ('_HF', 'W-F') "
                  "ORDER BY 1"),
             QStringList({"_HF|Hors France|_HF", "W-F|Walis et Futuna|O-M"}));
    QCOMPARE(rows("SELECT nodept AS a, nomdept AS b, noligue AS c FROM tDept WHERE nodept IN ('000', '976', '987') "
                  "ORDER BY 1"),
             QStringList({"000|Hors France|_HF", "976|Mayotte|MAY", "987|Polynésie|P-F"}));
    // A new competition takes the department "001", which must exist.
    m_db.exec("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (1, 'Essai')");
    // The insert gave only a type and a name, so these three values are the defaults of their
    // columns: department 001, one day, and the format of performances.
    QCOMPARE(rows("SELECT c.nodept AS a, c.nbjour AS b, c.formatperf AS d FROM tCompetition c"),
             QStringList({"001|1|xxhxx'xx''"}));
    // m_db is shared with the tests that follow, so the trial competition is removed again.
    m_db.exec("DELETE FROM tCompetition");
    // Sorted by noetiquette, the order of the list. The size codes beside the names do not follow
    // that order (0, 9, 1, 2, 8, 3, 4), and each must stay with its own label.
    QCOMPARE(rows("SELECT nomformat AS a, tailleetiq AS b FROM tFormatEtiquette ORDER BY noetiquette"),
             QStringList({"2 col x 7 lignes|0", "2 col x 7 lignes - mg haut 2mm|9", "2 col x 8 lignes|1",
                          "3 col x 7 lignes|2", "3 col x 7 lignes - mg haut 2mm|8", "3 col x 8 lignes|3",
                          "3 col x 8 lignes - mg haut 8.5mm|4"}));
}

// France's departments, each with its regional league, so that a
// competition names its own department before any reference file.
void TestNewDatabase::departmentsAndLeagues()
{
    // Gives name, league code and league name in one text. The join drops a department whose
    // league is unknown, and a null part makes the whole expression null, so any such gap gives an
    // empty string and a clear mismatch.
    auto one = [&](const QString &dept) {
        return m_db
            .scalar("SELECT d.nomdept || '|' || d.noligue || '|' || l.nomligue FROM tDept d "
                    "JOIN tLigue l ON l.noligue = d.noligue WHERE d.nodept = ?",
                    {dept})
            .toString();
    };
    QCOMPARE(one("022"), QString("Côtes-d'Armor|BRE|Bretagne"));
    QCOMPARE(one("001"), QString("Ain|ARA|Auvergne-Rhône-Alpes"));
    // Codes have three characters, so the two Corsican departments are written 02A and 02B. As
    // text they sort between 029 and 030.
    QCOMPARE(one("02A"), QString("Corse-du-Sud|COR|Corse"));
    QCOMPARE(one("02B"), QString("Haute-Corse|COR|Corse"));
    QCOMPARE(one("075"), QString("Paris|I-F|Île-de-France"));
    QCOMPARE(one("974"), QString("La Réunion|REU|Réunion"));
    // The 96 metropolitan departments (01 to 95 without 20, with 2A and 2B)
    // and the five overseas ones, every one with a league of tLigue.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tDept WHERE nodept BETWEEN '001' AND '095' OR nodept IN ('02A', '02B')")
                 .toInt(),
             96);
    // The range spans six codes but only five rows are expected, so one number in it has no
    // department.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tDept WHERE nodept BETWEEN '971' AND '976'").toInt(), 5);
    // Together with the count of 96 this fixes the list: 95 numbers, less 020, plus 02A and 02B.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tDept WHERE nodept = '020'").toInt(), 0);
    // Also finds a department whose league is null, since a comparison with null is never true.
    // The foreign key check lets such a row pass, so this query is the stricter of the two.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tDept d WHERE NOT EXISTS (SELECT 1 FROM tLigue l WHERE l.noligue = "
                         "d.noligue)")
                 .toInt(),
             0);
    // Shorter codes such as '75' would not match '075', the form in which competitions name their
    // department.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tDept WHERE length(nodept) <> 3").toInt(), 0);
    // The league and department files of the official package still replace
    // them: no version is recorded.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tVersion WHERE valeur <> -1").toInt(), 0);
}

// The nationalities as the federation's nationality file gives them, stored
// as its import stores them (code and label in proper case).
void TestNewDatabase::nationalities()
{
    // The stored code is 'Fra', yet 'FRA' finds it because the column compares without regard to
    // case. The next check reads the code itself to show the form in which it is kept.
    QCOMPARE(m_db.scalar("SELECT libnationalite FROM tNationalite WHERE nationalite = 'FRA'").toString(),
             QString("France"));
    QCOMPARE(m_db.scalar("SELECT nationalite FROM tNationalite WHERE nationalite = 'FRA'").toString(), QString("Fra"));
    // A lower bound instead of an exact number, so the list may grow without changing the test.
    QVERIFY(m_db.scalar("SELECT count(*) FROM tNationalite").toInt() > 200);
    // A text already in proper case is left alone by properCase, so comparing each value with its
    // own conversion tells whether it was stored in that form. The offending text is the failure
    // message.
    for (const QVariantMap &r : m_db.rows("SELECT nationalite, libnationalite FROM tNationalite")) {
        const QString code = r.value("nationalite").toString();
        const QString libelle = r.value("libnationalite").toString();
        QVERIFY2(code.size() == 3 && code == properCase(code), qPrintable(code));
        QVERIFY2(!libelle.isEmpty() && libelle == properCase(libelle), qPrintable(libelle));
    }
    // A few codes that must be present. The query gives 1 when the row exists and null when it
    // does not.
    for (const char *code : {"Bel", "Esp", "Ita", "Ger", "Gbr", "Ken", "Eth", "Mar", "Por", "Sui"})
        QVERIFY2(!m_db.scalar("SELECT 1 FROM tNationalite WHERE nationalite = ?", {QString(code)}).isNull(), code);
}

// Type 0 and type 1 are two separate lists in the same table, told apart by typedonnee: 31 rows
// and 12 rows.
void TestNewDatabase::juryLists()
{
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tJuryQualif WHERE typedonnee = 0").toInt(), 31);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tJuryQualif WHERE typedonnee = 1").toInt(), 12);
    // No delivered row is marked as modifiable.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tJuryQualif WHERE modifiable <> 0").toInt(), 0);
    // The display order of the first list runs from 10 to 80 with gaps, so only its two ends are
    // checked.
    QCOMPARE(
        m_db.scalar("SELECT min(ordreedit) || '-' || max(ordreedit) FROM tJuryQualif WHERE typedonnee = 0").toString(),
        QString("10-80"));
    // The inner query sorts before the numbers are joined. The resulting text shows at once that
    // the second list runs from 1 to 12 with no gap and no duplicate.
    QCOMPARE(m_db.scalar("SELECT group_concat(ordreedit) FROM (SELECT ordreedit FROM tJuryQualif WHERE typedonnee = 1 "
                         "ORDER BY ordreedit)")
                 .toString(),
             QString("1,2,3,4,5,6,7,8,9,10,11,12"));
    QCOMPARE(m_db.scalar("SELECT libdonnee FROM tJuryQualif WHERE typedonnee = 0 AND ordreedit = 22").toString(),
             QString("Juge arbitre chambre d'appel"));
    // Labels are compared character by character as they are stored, here with the space before
    // the apostrophe.
    QCOMPARE(m_db.scalar("SELECT libdonnee FROM tJuryQualif WHERE typedonnee = 0 AND ordreedit = 43").toString(),
             QString("Jury d 'arrivée"));
    QCOMPARE(m_db.scalar("SELECT libdonnee FROM tJuryQualif WHERE typedonnee = 1 AND ordreedit = 12").toString(),
             QString("Cordes / Couloirs"));
}

void TestNewDatabase::categoryRowsOfTheUpgradeSteps_data()
{
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("row"); // categofficiel|vx|mx|ordre|agedebut|agefin
    // Read with the column list above: official (-1 is true), not a Vx band, an Mx band, order 40,
    // ages 85 to 89. The oldest bands end at 120, which leaves them open in practice.
    QTest::newRow("F85") << "F85"
                         << "F"
                         << "-1|0|-1|40|85|89";
    QTest::newRow("F90") << "F90"
                         << "F"
                         << "-1|0|-1|41|90|120";
    // The men's bands take consecutive order numbers every five years: M35 has 49, so M85, ten
    // bands later, has 59 and M90 has 60.
    QTest::newRow("M35") << "M35"
                         << "M"
                         << "-1|0|-1|49|35|39";
    QTest::newRow("M85") << "M85"
                         << "M"
                         << "-1|0|-1|59|85|89";
    QTest::newRow("M90") << "M90"
                         << "M"
                         << "-1|0|-1|60|90|120";
    // Must stop at 84 because F85 begins at 85. An overlap of a single year would give two
    // categories in everyAgeHasOneCategory.
    QTest::newRow("F80 ends at 84") << "F80"
                                    << "F"
                                    << "-1|0|-1|39|80|84";
    QTest::newRow("M80 ends at 84") << "M80"
                                    << "M"
                                    << "-1|0|-1|58|80|84";
    // The Vx bands follow one another without a gap: V3 ends at 69, V4 covers 70 to 79, V5 starts
    // at 80. V4 and V5 have the same ages and order for both sexes.
    QTest::newRow("V3 F ends at 69") << "V3"
                                     << "F"
                                     << "-1|-1|0|23|60|69";
    QTest::newRow("V4 F") << "V4"
                          << "F"
                          << "-1|-1|0|24|70|79";
    QTest::newRow("V4 M") << "V4"
                          << "M"
                          << "-1|-1|0|24|70|79";
    QTest::newRow("V5 F") << "V5"
                          << "F"
                          << "-1|-1|0|25|80|120";
    QTest::newRow("V5 M") << "V5"
                          << "M"
                          << "-1|-1|0|25|80|120";
    QTest::newRow("EA from 7") << "EA"
                               << "M"
                               << "-1|0|0|11|7|9";
}

// Reads one category as a single text in the form used by the data rows. A null in any column
// would make the whole text null and fail the comparison.
void TestNewDatabase::categoryRowsOfTheUpgradeSteps()
{
    QFETCH(QString, categorie);
    QFETCH(QString, sexe);
    QFETCH(QString, row);
    const QList<QVariantMap> r = m_db.rows(
        "SELECT categofficiel || '|' || vx || '|' || mx || '|' || ordre || '|' || agedebut || '|' || agefin AS v "
        "FROM tCategorie WHERE categorie = ? AND sexe = ?",
        {categorie, sexe});
    // Checked before first() is called, which needs a list that is not empty.
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().value("v").toString(), row);
    // Does not depend on the data row: the categories CC and AT must be absent from every new
    // database.
    QCOMPARE(m_db.scalar("SELECT count(*) FROM tCategorie WHERE categorie IN ('CC', 'AT')").toInt(), 0);
}

// With the category query of the category computation, every age from 0 to
// 100 finds exactly one best category in each mode and sex, and it is the
// expected band (plain, veteran, master).
void TestNewDatabase::everyAgeHasOneCategory()
{
    // Three ways to choose a category: plain, leaving out the Vx and Mx bands; veteran, leaving
    // out Mx and the broad VE so that the V bands take its place; master, with the Mx bands alone.
    const char *modes[] = {" AND not Vx AND not Mx", " AND Categorie<>'VE' AND not Mx", " AND Mx"};
    for (const char *sex : {"M", "F"}) {
        for (int mode = 0; mode < 3; ++mode) {
            for (int age = 0; age <= 100; ++age) {
                // With whole ages, AgeFin+1>age is the same as AgeFin>=age: V4 ends at 79, so 79
                // is inside (80>79) and 80 is not. The first arg fills both places of %1 with the
                // age, the second fills the mode's condition and the sex. A category of sex 'T'
                // counts for both.
                const QString sql =
                    QStringLiteral("SELECT Categorie FROM tCategorie WHERE AgeDebut<=%1 AND AgeFin+1>%1%2"
                                   " AND Categorie<>'TC' AND (Sexe='T' OR Sexe='%3')"
                                   " ORDER BY CategOfficiel ASC,Ordre ASC")
                        .arg(age)
                        .arg(QLatin1String(modes[mode]), QLatin1String(sex));
                const QList<QVariantMap> found = m_db.rows(sql);
                // The master bands begin at 35 with F35 and M35, so younger ages must find nothing
                // at all in this mode.
                if (mode == 2 && age < 35) {
                    QVERIFY(found.isEmpty());
                    continue;
                }
                // No row means a gap between two bands, more than one an overlap. The message
                // gives the mode, age and sex, as the loops make 606 combinations.
                QVERIFY2(found.size() == 1, qPrintable(QStringLiteral("mode %1 age %2 sex %3: %4 rows")
                                                           .arg(mode)
                                                           .arg(age)
                                                           .arg(sex)
                                                           .arg(found.size())));
            }
        }
    }
    // The loop shows that there is one category, these checks that it is the right one. At 34, the
    // last age before the veterans, it is SE.
    QCOMPARE(m_db.scalar("SELECT Categorie FROM tCategorie WHERE AgeDebut<=34 AND AgeFin+1>34 AND not Vx AND not Mx "
                         "AND Categorie<>'TC' AND (Sexe='T' OR Sexe='M') ORDER BY CategOfficiel ASC,Ordre ASC")
                 .toString(),
             QString("SE"));
    // Age 72 falls in V4, which runs from 70 to 79. VE is left out by the condition, otherwise it
    // could be returned as well.
    QCOMPARE(
        m_db.scalar(
                "SELECT Categorie FROM tCategorie WHERE AgeDebut<=72 AND AgeFin+1>72 AND Categorie<>'VE' AND not Mx "
                "AND Categorie<>'TC' AND (Sexe='T' OR Sexe='F') ORDER BY CategOfficiel ASC,Ordre ASC")
            .toString(),
        QString("V4"));
    // Age 37 with the master bands gives F35, whose range is 35 to 39.
    QCOMPARE(m_db.scalar("SELECT Categorie FROM tCategorie WHERE AgeDebut<=37 AND AgeFin+1>37 AND Mx "
                         "AND Categorie<>'TC' AND (Sexe='T' OR Sexe='F') ORDER BY CategOfficiel ASC,Ordre ASC")
                 .toString(),
             QString("F35"));
}

// createDatabase must refuse a path that is already taken instead of replacing the base. It is
// tried on the very file m_db has open, and afterwards the size must be the same and the version
// still readable through that connection.
void TestNewDatabase::existingFileIsLeftAlone()
{
    const QString path = m_dir.filePath("base/Vindar.db");
    const qint64 size = QFileInfo(path).size();
    QVERIFY_THROWS_EXCEPTION(Error, createDatabase(path));
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(structureVersion(m_db), std::optional<QString>("3.33"));
}

// The base folder is made but its rights cannot be set: the folder is there
// and the base is made in it; rights refused are no failure.
void TestNewDatabase::madeWhereRightsCannotBeSet_data()
{
    // Each row needs a path of its own, since an existing file is refused. The first two start
    // from different top folders, so the second cannot find a folder made by the first. The third
    // reuses the folder made by initTestCase with another file name.
    QTest::addColumn<QString>("file");
    QTest::newRow("a new folder") << "refus/base/Vindar.db";
    QTest::newRow("two new folders") << "refus2/installation/base/Vindar.db";
    QTest::newRow("a folder that exists") << "base/Autre.db";
}

// Creates a base while every chmod fails, then opens it to see that it is complete.
void TestNewDatabase::madeWhereRightsCannotBeSet()
{
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    g_refusDroits = true;
    // Holds the error until the flag is lowered again. A failed QVERIFY leaves the slot at once,
    // so a check made while the flag was up could leave chmod refused for the tests that follow.
    std::optional<Error> echec;
    try {
        createDatabase(path);
    } catch (const Error &e) {
        echec = e;
    }
    // Lowered before the first check, and on both paths, with or without an Error.
    g_refusDroits = false;
    // The description is read only when there is an error; an empty optional has none to give.
    QVERIFY2(!echec, qPrintable(echec ? echec->description() : QString()));
    // A separate connection, as m_db stays open on the shared base. Finding the version in the new
    // file shows that the creation went through and did not stop at the refused rights.
    Database db;
    db.open(path);
    QCOMPARE(structureVersion(db), std::optional<QString>("3.33"));
}

// Supplies main with a core application and no display. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestNewDatabase)
#include "tst_newdatabase.moc"
