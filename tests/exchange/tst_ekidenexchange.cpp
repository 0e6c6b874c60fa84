// Ekiden team entries and results through the exchange text: an event with
// results exported, imported into a fresh database and compared leg by leg;
// a second import of the entries refused line by line; random files.

#include "ImportFixture.h"

#include "core/Performance.h"
#include "exchange/EkidenExchange.h"
#include "exchange/ExchangeText.h"
#include "exchange/PerformanceExport.h"
#include "exchange/TextExport.h"
#include "model/ekiden/ImportEkiden.h"
#include "platform/TextFile.h"
#include "rules/ClassementEkiden.h"
#include "testsupport/DatabaseRows.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

#include <tuple>
#include <utility>

using namespace qp;
using namespace qp::exchange;

namespace
{

struct EkidenTest {
    qint32 noCompetition = 0;
    qint32 noEpreuve = 0;
};

EkidenTest addEkiden(Database &db)
{
    EkidenTest e;
    e.noCompetition = db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition, formatperf) "
                               "VALUES ('Ekiden test', 2, '2025-04-01', 'xxhxx''xx''''')")
                          .lastInsertId()
                          .toInt();
    e.noEpreuve = db.query("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')",
                           {e.noCompetition})
                      .lastInsertId()
                      .toInt();
    return e;
}

athletes::AthleteContext contexteEk(Database &db, Interaction &ui, qint32 noCompetition)
{
    return importtest::context(db, ui, noCompetition, QDate(2025, 4, 1));
}

const QString kLegs = QStringLiteral(
    "SELECT q.nomequipe, c.ordreathlete, c.dossard, a.nom, a.prenom, a.nolicence, co.ordreedit, co.nomcourse, "
    "r.performancen, r.performanceindn, r.performanceind, r.place "
    "FROM tCompositionRelais c JOIN tEngagementEkiden e ON e.noengagement = c.noengagement "
    "JOIN tEquipe q ON q.noequipe = e.noequipe LEFT JOIN tAthlete a ON a.noathlete = c.noathlete "
    "LEFT JOIN tResultat r ON r.nocompositionrelais = c.nocompositionrelais "
    "LEFT JOIN tCourse co ON co.nocourse = r.nocourse WHERE e.noepreuvecompetition = ? "
    "ORDER BY q.nomequipe, c.ordreathlete, c.nocompositionrelais");

const QString kTeams = QStringLiteral(
    "SELECT q.nomequipe, q.categorie, q.sexe, e.commentaire, e.place, e.performancecumuln, e.performancecumul, "
    "e.qualif, e.detailc "
    "FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = e.noequipe WHERE e.noepreuvecompetition = ? "
    "ORDER BY q.nomequipe");

} // namespace

class TestEkidenExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.createTemplate(); }
    void init();
    void cleanup() { f.close(); }

    void roundTripLegByLeg();
    void teamEntryWithoutLegs();
    void teamNamesAsTyped();
    void entriesFileIntoEvents();
    void rowsWithoutRunnerOrTeam();
    void runnerAddedToATeamAlreadyEntered_data();
    void runnerAddedToATeamAlreadyEntered();
    void ownExportReadBackWhole_data();
    void ownExportReadBackWhole();
    void bibGivenAgainInAResultsFile_data();
    void bibGivenAgainInAResultsFile();
    void entriesFileWithoutDataLine_data();
    void entriesFileWithoutDataLine();
    void refusedLineText();
    void timeListOnALeg();
    void timeListBibGivenTwiceOnALeg();
    void tenthLegRefused();
    void legRacesOfAResultsFile_data();
    void legRacesOfAResultsFile();
    void resultsReadBackWithALineRefused_data();
    void resultsReadBackWithALineRefused();
    void entriesHostileCells_data();
    void entriesHostileCells();
    void fuzz_data();
    void fuzz();

private:
    void fill();
    QString exportResults(const QString &name);
    // The results file imported into a new Ekiden event of a fresh database;
    // no event when the import did not end.
    EkidenTest importIntoFreshDatabase(const QString &path);
    // The results file into the event `target`, its races replaced and the
    // lines taken kept when lines are refused: how the import ended, and
    // its counts.
    std::pair<FinImport, ContexteFichier> importerResultatsGardes(const EkidenTest &target, const QString &path)
    {
        ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
        ImportResultatsEkiden importer(epreuve);
        f.ui.answer(Answer::Yes); // the races are replaced
        f.ui.answer(Answer::Yes); // keep the lines taken
        ContexteFichier c;
        const FinImport fin = f.run(importer, path, &c).fin;
        return {fin, c};
    }
    // A new Ekiden event in a fresh database.
    EkidenTest ekidenNeuf()
    {
        f.close();
        f.db.open(f.copies.copy());
        return addEkiden(f.db);
    }
    importtest::Fixture f;
    EkidenTest source;
};

void TestEkidenExchange::init()
{
    f.open();
    source = addEkiden(f.db);
    fill();
}

// Three legs, the first and the last of one name; a team with quotes in its comment and runner names, a complete team,
// and a team that did not run its last leg.
void TestEkidenExchange::fill()
{
    Database &db = f.db;
    QList<qint32> legs;
    for (int i = 1; i <= 3; ++i)
        legs << qint32(db.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit, distancecourse) "
                                 "VALUES (?, ?, ?, 5000)",
                                 {source.noEpreuve, i == 2 ? "10km" : "5km", i}));
    const auto team = [&](const QString &nom, const QString &sexe, const QString &commentaire) {
        const qint64 equipe =
            db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) VALUES (?, ?, 'SE', ?)",
                      {source.noCompetition, nom, sexe});
        return db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, commentaire) VALUES (?, ?, ?)",
                         {source.noEpreuve, equipe, commentaire});
    };
    const auto leg = [&](qint64 entry, const QString &nom, const QVariant &licence, int ordre, const QVariant &dossard,
                         const QVariant &cumul, const QVariant &parcours) {
        const qint64 athlete =
            db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, nolicence, sexe, categorie) "
                      "VALUES (?, ?, 'Jean', ?, 'M', 'SE')",
                      {source.noCompetition, nom, licence});
        const qint64 relais =
            db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                      "VALUES (?, ?, ?, ?)",
                      {entry, athlete, ordre, dossard});
        if (cumul.isValid())
            db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen, performanceindn, "
                    "performanceind, place) VALUES (?, ?, ?, ?, ?, 1)",
                    {legs.at(ordre - 1), relais, cumul, parcours,
                     FormaterPerformance(QStringLiteral("xxhxx'xx''"), parcours.toString()).texte});
    };
    const qint64 a = team("Club A", "M", "d'abord \"ici\"");
    leg(a, "O'NEIL", "111", 1, 11, 3000, 3000);
    leg(a, "DURAND", QVariant(), 2, 12, 10100, 3100);
    leg(a, "MARTIN", "113", 3, 13, 13000, 2900);
    const qint64 b = team("Club B", "M", QString());
    leg(b, "PETIT", "211", 1, 21, 3100, 3100);
    leg(b, "GRAND", "212", 2, 22, 10000, 2900);
    leg(b, "MOYEN", "213", 3, 23, 12900, 2900);
    const qint64 c = team("Club C", "F", QString());
    leg(c, "LENTE", "311", 1, 31, 4000, 4000);
    leg(c, "AUTRE", "312", 2, QVariant(), QVariant(), QVariant());
    rules::CalculerPlaceEkiden(db, source.noEpreuve, {.equipeTouteClasse = true});
    db.exec("UPDATE tEngagementEkiden SET qualif = 'q' WHERE place = 1");
}

QString TestEkidenExchange::exportResults(const QString &name)
{
    const QString path = f.file(name);
    ExportEkiden ekiden(f.db, {.noCompetition = source.noCompetition});
    if (ExporterTexte(f.ui, {.fichier = path, .type = TypeExportation::Resultats}, ekiden) != IssueExport::Ecrit)
        return {};
    return path;
}

EkidenTest TestEkidenExchange::importIntoFreshDatabase(const QString &path)
{
    const EkidenTest target = ekidenNeuf();
    ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    ImportResultatsEkiden importer(epreuve);
    f.ui.answer(Answer::Yes); // the races are replaced
    if (f.run(importer, path).fin != FinImport::Termine)
        return {};
    return target;
}

// The results file rebuilds the legs, the runners, the leg results and the
// team results, equal leg by leg; the entries file imported over them
// again is refused line by line and adds nothing: a run that stores no row
// keeps nothing.
void TestEkidenExchange::roundTripLegByLeg()
{
    const QString path = exportResults("ek.txt");
    QVERIFY(!path.isEmpty());
    const QList<QVariantMap> legsBefore = f.db.rows(kLegs, {source.noEpreuve});
    const QList<QVariantMap> teamsBefore = f.db.rows(kTeams, {source.noEpreuve});
    QCOMPARE(legsBefore.size(), 8);

    const EkidenTest target = importIntoFreshDatabase(path);
    QVERIFY(target.noEpreuve != 0);
    const QList<QVariantMap> legsAfter = f.db.rows(kLegs, {target.noEpreuve});
    QCOMPARE(legsAfter.size(), legsBefore.size());
    for (qsizetype i = 0; i < legsAfter.size(); ++i)
        for (const QString &k : legsBefore.at(i).keys())
            QCOMPARE(legsAfter.at(i).value(k).toString(), legsBefore.at(i).value(k).toString());
    // Ranked again after the import: the same times and places.
    rules::CalculerPlaceEkiden(f.db, target.noEpreuve, {.equipeTouteClasse = true});
    const QList<QVariantMap> teamsAfter = f.db.rows(kTeams, {target.noEpreuve});
    QCOMPARE(teamsAfter.size(), teamsBefore.size());
    for (qsizetype i = 0; i < teamsAfter.size(); ++i)
        for (const QString &k : teamsBefore.at(i).keys())
            QCOMPARE(teamsAfter.at(i).value(k).toString(), teamsBefore.at(i).value(k).toString());
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tCourse WHERE noepreuvecompetitionek = ?", {target.noEpreuve}).toInt(),
             3);
    // The qualified team's mark reaches its leg results too.
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT q.nomequipe || ':' || count(*) FROM tResultat r "
                                         "JOIN tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais "
                                         "JOIN tEngagementEkiden e ON e.noengagement = c.noengagement "
                                         "JOIN tEquipe q ON q.noequipe = e.noequipe WHERE r.qualif = 'q' "
                                         "GROUP BY q.nomequipe"),
             QStringList{"Club B:3"});

    // The same file as entries: every team and leg is already there.
    const QStringList tables{"tEngagementEkiden", "tCompositionRelais", "tAthlete", "tEquipe", "tResultat"};
    const QByteArray before = f.snapshot(tables);
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    ContexteFichier c;
    QCOMPARE(f.run(entries, path, &c).fin, FinImport::Annule);
    QCOMPARE(f.snapshot(tables), before);
    const QString log = QStringDecoder("windows-1252")(f.log());
    QCOMPARE(log.count("L'équipe est déjà présente dans la liste"), 3);
    QCOMPARE(log.count("Le dossard est déjà attribué"), 7);
    QCOMPARE(log.count("L'athlète est déjà présent dans la liste d'engagé(e)s"), 1);
    // No leg written; each refusal counts, a team's first row refused twice
    // (its team, its bib) counting twice.
    QCOMPARE(c.NbValides, 0);
    QCOMPARE(c.NbInvalides, 11);
    QVERIFY2(f.ui.lastMessage().endsWith("Nombre d'enreg. lus            : 11\r\nNombre d'enreg. valides      : 0\r\n"
                                         "Nombre d'enreg. invalides   : 11\r\n\r\nL'importation n'a pas été "
                                         "effectuée !"),
             qPrintable(f.ui.lastMessage()));
}

// A team entry without legs is exported on a line of its own, its runner's
// columns empty, and the file's reader enters the team again.
void TestEkidenExchange::teamEntryWithoutLegs()
{
    const qint64 equipe = f.db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) "
                                      "VALUES (?, 'Club D', 'SE', 'M')",
                                      {source.noCompetition});
    f.db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)",
                {source.noEpreuve, equipe});
    const QString path = exportResults("sansrelais.txt");
    QVERIFY(!path.isEmpty());
    QFile fichier(path);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QString texte = QStringDecoder("windows-1252")(fichier.readAll());
    const QStringList lignes = texte.split("\r\n");
    const QStringList clubD = lignes.filter("\tClub D\t");
    QCOMPARE(clubD.size(), 1);
    // No bib, licence, name nor first name.
    QVERIFY2(clubD.first().startsWith("\t\t\t\t"), qPrintable(clubD.first()));

    const EkidenTest target = importIntoFreshDatabase(path);
    QVERIFY(target.noEpreuve != 0);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT q.nomequipe || ':' || (SELECT count(*) FROM tCompositionRelais c "
                                   "WHERE c.noengagement = e.noengagement) FROM tEngagementEkiden e "
                                   "JOIN tEquipe q ON q.noequipe = e.noequipe WHERE e.noepreuvecompetition = ? "
                                   "ORDER BY q.nomequipe",
                                   {target.noEpreuve}),
             (QStringList{"Club A:3", "Club B:3", "Club C:2", "Club D:0"}));
}

// A team's name with accents, an apostrophe and double quotes is written
// as typed. Read back, it goes through the import's rules for names: the
// accents and double quotes taken off when the file is loaded, the new team
// named in proper case; the same file again finds that team.
void TestEkidenExchange::teamNamesAsTyped()
{
    const QString nom = QStringLiteral("Saint-Étienne l'Athlé \"A\"");
    f.db.exec("UPDATE tEquipe SET nomequipe = ? WHERE nomequipe = 'Club A'", {nom});
    const QString path = exportResults("noms.txt");
    QVERIFY(!path.isEmpty());
    QFile fichier(path);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QString texte = QStringDecoder("windows-1252")(fichier.readAll());
    QCOMPARE(texte.count(QStringLiteral("\t") + nom + QStringLiteral("\t")), 3);

    const EkidenTest target = importIntoFreshDatabase(path);
    QVERIFY(target.noEpreuve != 0);
    const QString equipes = "SELECT q.nomequipe FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = e.noequipe "
                            "WHERE e.noepreuvecompetition = ? ORDER BY e.noengagement";
    const QStringList attendu{"Saint-Etienne L'Athle A", "Club B", "Club C"};
    QCOMPARE(qp::test::firstColumn(f.db, equipes, {target.noEpreuve}), attendu);
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    // Every line refused: nothing kept.
    QCOMPARE(f.run(entries, path).fin, FinImport::Annule);
    QCOMPARE(qp::test::firstColumn(f.db, equipes, {target.noEpreuve}), attendu);
    const QString log = QStringDecoder("windows-1252")(f.log());
    QCOMPARE(log.count("L'équipe est déjà présente dans la liste"), 3);
}

// An entries file into the competition: rows go to the Ekiden event of
// their name (met again later, found again); a name the competition lacks,
// also by its letter case, makes a new event with the Ekiden call code and
// the default legs; a team line and its runners without bib or licence make
// one team entry and its legs, each at the file's position, one held twice
// or out of 1 to 9 as well (the rules of a leg typed on the page do not
// apply).
void TestEkidenExchange::entriesFileIntoEvents()
{
    const EkidenTest target = ekidenNeuf();
    const QString path =
        f.write("entries.txt", "l\r\nnomepreuve\tnomequipe\tordreathlete\tdossard\tnom\tprenom\ttypelicence\r\n"
                               "Relais\tLes Bleus\t\t\t\t\r\n"
                               "Relais\tLes Bleus\t1\t\tPREMIER\tJean\r\n"
                               "Relais\tLes Bleus\t2\t\tSECOND\tPaul\r\n"
                               "Relais\tLes Bleus\t2\t\tDOUBLON\tLuc\r\n"
                               "Relais\tLes Bleus\t10\t\tDIXIEME\tLuc\r\n"
                               "Relais\tLes Rouges\t1\t31\tROUGE\tAnne\r\n"
                               "Nouveau\tLes Verts\t1\t41\tVERT\tMarc\tZZ\r\n"
                               "Relais\tLes Rouges\t2\t32\tROSE\tLise\r\n"
                               "relais\tLes Jaunes\t1\t51\tJAUNE\tYves\r\n");
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), 0,
                                            {{"Premier relais", 5000}, {"Second relais", 10000}});
    f.ui.answer(Answer::Yes); // keep what is valid
    ContexteFichier c;
    QCOMPARE(f.run(entries, path, &c).fin, FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT nomepreuve || ':' || COALESCE(codeappel, '') FROM tEpreuveCompetitionEk "
                                   "WHERE nocompetition = ? ORDER BY noepreuvecompetition",
                                   {target.noCompetition}),
             (QStringList{"Relais:", "Nouveau:296", "relais:296"}));
    const auto legsOf = [&](const QString &event) {
        QStringList legs;
        const qint32 no =
            f.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionEk WHERE nomepreuve = ? COLLATE BINARY "
                        "AND nocompetition = ?",
                        {event, target.noCompetition})
                .toInt();
        for (const QVariantMap &r : f.db.rows(kLegs, {no}))
            legs << r.value("nomequipe").toString() + ":" + r.value("ordreathlete").toString() + ":" +
                        r.value("nom").toString();
        return legs;
    };
    QCOMPARE(legsOf("Relais"), (QStringList{"Les Bleus:1:PREMIER", "Les Bleus:2:SECOND", "Les Bleus:2:DOUBLON",
                                            "Les Bleus:10:DIXIEME", "Les Rouges:1:ROUGE", "Les Rouges:2:ROSE"}));
    QCOMPARE(legsOf("Nouveau"), QStringList{"Les Verts:1:VERT"});
    QCOMPARE(legsOf("relais"), QStringList{"Les Jaunes:1:JAUNE"});
    // The new event's races are the default legs, in their order.
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT co.ordreedit || ':' || co.nomcourse || ':' || co.distancecourse "
                                         "FROM tCourse co JOIN tEpreuveCompetitionEk e "
                                         "ON e.noepreuvecompetition = co.noepreuvecompetitionek "
                                         "WHERE e.nomepreuve = 'Nouveau' ORDER BY co.ordreedit"),
             (QStringList{"1:Premier relais:5000", "2:Second relais:10000"}));
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY(!log.contains("inconnue"));
    // Each leg written; the team line writes none.
    QCOMPARE(c.NbValides, 8);
    QCOMPARE(c.NbInvalides, 0);
    // A licence type the reference lacks is told once the import ends.
    QCOMPARE(c.TypesLicenceInconnus, QString("ZZ"));
}

// A line the event refuses is logged as the event's row: the event's name
// and the reason, then every value of the row (the file's columns, then the
// event's number and the two keys, still empty), each followed by a TAB.
void TestEkidenExchange::refusedLineText()
{
    const EkidenTest target = ekidenNeuf();
    const QString path = f.write("gris.txt", "l\r\nnomequipe\tdossard\tnom\tprenom\r\nLes Gris\t71\tGRIS\tJean\r\n");
    {
        ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
        QCOMPARE(f.run(entries, path).fin, FinImport::Termine);
    }
    ekiden::ImportEngagementsEkiden again(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    ContexteFichier c;
    QCOMPARE(f.run(again, path, &c).fin, FinImport::Annule);
    // One line, refused for two reasons: each counts.
    QCOMPARE(c.NbInvalides, 2);
    const QString valeurs = "Les Gris\t71\tGRIS\tJean\t" + QString::number(target.noEpreuve) + "\t\t\t\r\n";
    const QString attendu = "Liste d'engagé(e)s : Relais / L'équipe est déjà présente dans la liste\r\n" + valeurs +
                            "Liste d'engagé(e)s : Relais / Le dossard est déjà attribué\r\n" + valeurs;
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY2(log.startsWith(attendu), qPrintable(log));
    QVERIFY2(log.contains("Nombre d'enreg. invalides   : 2"), qPrintable(log));
}

// A row going on with a team block makes a leg even without bib, licence,
// name or position; a row naming no team makes a team entry without team.
void TestEkidenExchange::rowsWithoutRunnerOrTeam()
{
    const EkidenTest target = ekidenNeuf();
    const QString path = f.write("sansnom.txt", "l\r\nnomequipe\tordreathlete\tdossard\tnom\tprenom\r\n"
                                                "Les Gris\t\t\t\t\r\n"
                                                "Les Gris\t\t\t\t\r\n"
                                                "\t1\t71\tSEUL\tJean\r\n");
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    f.ui.answer(Answer::Yes); // keep what is valid
    ContexteFichier c;
    QCOMPARE(f.run(entries, path, &c).fin, FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT COALESCE(q.nomequipe, '-') || ':' || COALESCE(a.nom, '-') || ':' || "
                                   "COALESCE(CAST(c.dossard AS TEXT), '-') FROM tEngagementEkiden e "
                                   "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                                   "JOIN tCompositionRelais c ON c.noengagement = e.noengagement "
                                   "LEFT JOIN tAthlete a ON a.noathlete = c.noathlete "
                                   "WHERE e.noepreuvecompetition = ? ORDER BY e.noengagement",
                                   {target.noEpreuve}),
             (QStringList{"Les Gris:-:-", "-:SEUL:71"}));
    // The two legs written; the team line writes none.
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 0);
}

void TestEkidenExchange::runnerAddedToATeamAlreadyEntered_data()
{
    QTest::addColumn<QByteArray>("ligne"); // nomequipe, ordreathlete, dossard, nolicence, nom, prenom, sexe
    QTest::addColumn<int>("valides");
    QTest::addColumn<int>("relais"); // Club A's legs afterwards
    QTest::newRow("with a bib") << QByteArray("Club A\t4\t14\t\tNOUVEAU\tPaul\tM") << 1 << 4;
    QTest::newRow("with a licence") << QByteArray("Club A\t4\t\t114\tNOUVEAU\tPaul\tM") << 1 << 4;
    QTest::newRow("without bib nor licence") << QByteArray("Club A\t4\t\t\tNOUVEAU\tPaul\tM") << 1 << 4;
    // A team line of a team entered adds nothing: nothing to keep.
    QTest::newRow("the team alone") << QByteArray("Club A\t\t\t\t\t\t") << 0 << 3;
}

// A line adding a runner to a team already entered is logged with "L'équipe
// est déjà présente dans la liste" and counted refused, and valid too when
// it adds a leg: the count box asks whether to keep the import. Counted
// valid alone, it ended on the success message with the refusal in the log.
void TestEkidenExchange::runnerAddedToATeamAlreadyEntered()
{
    QFETCH(QByteArray, ligne);
    QFETCH(int, valides);
    QFETCH(int, relais);
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, source.noCompetition), source.noEpreuve);
    if (valides > 0)
        f.ui.answer(Answer::Yes); // keep what is valid
    ContexteFichier c;
    const QString path = f.write(
        "ajout.txt", "l\r\nnomequipe\tordreathlete\tdossard\tnolicence\tnom\tprenom\tsexe\r\n" + ligne + "\r\n");
    QCOMPARE(f.run(entries, path, &c).fin, valides > 0 ? FinImport::Termine : FinImport::Annule);
    QVERIFY(!f.ui.hasPendingAnswers());
    QCOMPARE(c.NbValides, valides);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY2(log.startsWith("Liste d'engagé(e)s : Relais / L'équipe est déjà présente dans la liste\r\n"),
             qPrintable(log));
    QVERIFY2(log.contains("Nombre d'enreg. invalides   : 1"), qPrintable(log));
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tCompositionRelais c JOIN tEngagementEkiden e ON e.noengagement = "
                         "c.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe WHERE q.nomequipe = 'Club A'")
                 .toInt(),
             relais);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tEngagementEkiden").toInt(), 3);
}

void TestEkidenExchange::ownExportReadBackWhole_data()
{
    QTest::addColumn<QString>("avant"); // what the event holds before its export
    QTest::newRow("a first runner without bib nor licence")
        << "UPDATE tCompositionRelais SET dossard = NULL WHERE dossard = 21; "
           "UPDATE tAthlete SET nolicence = NULL WHERE nom = 'PETIT'";
    QTest::newRow("a second runner without bib nor licence")
        << "UPDATE tCompositionRelais SET dossard = NULL WHERE dossard = 12";
    QTest::newRow("legs sharing a bib") << "UPDATE tCompositionRelais SET dossard = 11 WHERE dossard IN (12, 13)";
    QTest::newRow("both in one team") << "UPDATE tCompositionRelais SET dossard = NULL WHERE dossard = 11; "
                                         "UPDATE tCompositionRelais SET dossard = 12 WHERE dossard = 13; "
                                         "UPDATE tAthlete SET nolicence = NULL WHERE nom = 'O''NEIL'";
}

// The program's own results export of a team whose first runner has neither
// bib nor licence, or whose legs share one bib (a bib may repeat inside one
// team entry), is read back whole into another installation: every leg,
// runner and leg time, every team ranked again to the same places; the
// same file as entries into a new event gives the same legs; read again
// over what it made, every leg is taken again. The first runner was lost
// (his leg time with him, his team unranked); the legs after the first of a
// bib were refused "Doublon dans la clé (dossard)".
void TestEkidenExchange::ownExportReadBackWhole()
{
    QFETCH(QString, avant);
    for (const QString &sql : avant.split("; "))
        f.db.exec(sql);
    rules::CalculerPlaceEkiden(f.db, source.noEpreuve, {.equipeTouteClasse = true});
    const QString path = exportResults("ek.txt");
    QVERIFY(!path.isEmpty());
    const QList<QVariantMap> legsBefore = f.db.rows(kLegs, {source.noEpreuve});
    const QList<QVariantMap> teamsBefore = f.db.rows(kTeams, {source.noEpreuve});
    const auto comparer = [](const QList<QVariantMap> &apres, const QList<QVariantMap> &avant,
                             const QStringList &colonnes) {
        QCOMPARE(apres.size(), avant.size());
        for (qsizetype i = 0; i < apres.size(); ++i)
            for (const QString &k : colonnes)
                QVERIFY2(apres.at(i).value(k).toString() == avant.at(i).value(k).toString(),
                         qPrintable(QStringLiteral("row %1 %2: %3 / %4")
                                        .arg(i)
                                        .arg(k, apres.at(i).value(k).toString(), avant.at(i).value(k).toString())));
    };

    const EkidenTest target = importIntoFreshDatabase(path);
    QVERIFY(target.noEpreuve != 0);
    QCOMPARE(f.log(), QByteArray());
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Importation terminée."));
    comparer(f.db.rows(kLegs, {target.noEpreuve}), legsBefore, legsBefore.first().keys());
    if (QTest::currentTestFailed())
        return;
    // Ranked again: the same times and places.
    rules::CalculerPlaceEkiden(f.db, target.noEpreuve, {.equipeTouteClasse = true});
    comparer(f.db.rows(kTeams, {target.noEpreuve}), teamsBefore, teamsBefore.first().keys());
    if (QTest::currentTestFailed())
        return;

    // Read again over what it made: every team and leg taken again.
    ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    ImportResultatsEkiden encore(epreuve);
    f.ui.answer(Answer::Yes); // the races are replaced
    QCOMPARE(f.run(encore, path).fin, FinImport::Termine);
    QCOMPARE(f.log(), QByteArray());
    comparer(f.db.rows(kLegs, {target.noEpreuve}), legsBefore, legsBefore.first().keys());
    if (QTest::currentTestFailed())
        return;

    // The same file as entries into a new event: the same legs and runners.
    const EkidenTest entrees = ekidenNeuf();
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, entrees.noCompetition), entrees.noEpreuve);
    ContexteFichier c;
    QCOMPARE(f.run(entries, path, &c).fin, FinImport::Termine);
    QCOMPARE(f.log(), QByteArray());
    QCOMPARE(c.NbValides, legsBefore.size());
    comparer(f.db.rows(kLegs, {entrees.noEpreuve}), legsBefore,
             {"nomequipe", "ordreathlete", "dossard", "nom", "prenom", "nolicence"});
}

void TestEkidenExchange::bibGivenAgainInAResultsFile_data()
{
    QTest::addColumn<QByteArray>("derniere"); // the file's last line, after Les Bleus' legs 1 and 2 with bib 41
    QTest::addColumn<QString>("raison");      // why it is refused, in the log
    QTest::newRow("by another team") << QByteArray("Les Rouges\t1\t41\tROUGE\tJean\t3100")
                                     << "Doublon dans la clé (dossard) : « 41 » est déjà donné ligne 3 !";
    QTest::newRow("for the same leg again") << QByteArray("Les Bleus\t1\t41\tBLEU\tJean\t3100")
                                            << "Liste d'engagé(e)s : Relais / Le dossard est déjà attribué";
}

// A bib the legs of one team share is given again by another team's line,
// or for a leg the file already gave: that line is refused and told, the
// leg keeps its one time (taken for the other team's runner, or the leg
// taken again, it gave one runner two leg times).
void TestEkidenExchange::bibGivenAgainInAResultsFile()
{
    QFETCH(QByteArray, derniere);
    QFETCH(QString, raison);
    const EkidenTest target = ekidenNeuf();
    const QString path = f.write("deux.txt", "l\r\nnomequipe\tordreathlete\tdossard\tnom\tprenom\tperformancen\r\n"
                                             "Les Bleus\t1\t41\tBLEU\tJean\t3000\r\n"
                                             "Les Bleus\t2\t41\tAZUR\tJean\t5000\r\n" +
                                                 derniere + "\r\n");
    const auto [fin, c] = importerResultatsGardes(target, path);
    QCOMPARE(fin, FinImport::Termine);
    QVERIFY(!f.ui.hasPendingAnswers());
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(f.logText().contains(raison), qPrintable(f.logText()));
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT q.nomequipe || ':' || c.ordreathlete || ':' || a.nom || ':' || "
                                         "r.performancen FROM tCompositionRelais c JOIN tEngagementEkiden e ON "
                                         "e.noengagement = c.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe "
                                         "JOIN tAthlete a ON a.noathlete = c.noathlete JOIN tResultat r ON "
                                         "r.nocompositionrelais = c.nocompositionrelais ORDER BY q.nomequipe, "
                                         "c.ordreathlete"),
             (QStringList{"Les Bleus:1:BLEU:3000", "Les Bleus:2:AZUR:5000"}));
}

void TestEkidenExchange::entriesFileWithoutDataLine_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("competition"); // into the competition, else into the event
    const QByteArray entete = "l\r\nnomepreuve\tnomequipe\tordreathlete\tdossard\tnom\tprenom\r\n";
    QTest::newRow("header alone, into the event") << entete << false;
    QTest::newRow("header alone, into the competition") << entete << true;
    QTest::newRow("blank lines, into the event") << entete + "\r\n \t \r\n\r\n" << false;
}

// An entries file of its header lines alone (or blank lines) is told as
// every import tells it, in one box, and nothing is stored: it ended on
// "Importation des engagements terminée avec succès." with nothing imported.
void TestEkidenExchange::entriesFileWithoutDataLine()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, competition);
    const EkidenTest target = ekidenNeuf();
    const QStringList tables{"tEpreuveCompetitionEk", "tCourse", "tEquipe", "tEngagementEkiden",
                             "tCompositionRelais",    "tAthlete"};
    const QByteArray avant = f.snapshot(tables);
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition),
                                            competition ? 0 : target.noEpreuve, {{"Premier relais", 5000}});
    const QString fichier = f.write("vide.txt", octets);
    QCOMPARE(f.run(entries, fichier).fin, FinImport::Annule);
    QCOMPARE(f.ui.messageTexts(),
             QStringList{"Le fichier " + QDir::toNativeSeparators(fichier) +
                         " ne donne aucune ligne à importer : il ne contient que ses lignes d'en-tête ou des lignes "
                         "vides.\r\nAucun engagement n'a été importé."});
    QCOMPARE(f.snapshot(tables), avant);
}

// A time list on a leg: each bib's cumulative time and its leg time
// written; a bib on no result of the leg is logged, nothing created.
void TestEkidenExchange::timeListOnALeg()
{
    const qint32 leg2 = f.db.scalar("SELECT nocourse FROM tCourse WHERE ordreedit = 2").toInt();
    const QString path = f.write("temps.txt", "l\r\ndossard\tperformancen\r\n12\t10200\r\n99\t10300\r\n");
    const int before = f.db.scalar("SELECT count(*) FROM tResultat").toInt();
    ekiden::ImportListeRelais importer(leg2, false);
    f.ui.answer(Answer::Yes); // keep what is valid
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 1);
    const QVariantMap r = f.db.rows("SELECT r.performancen, r.performanceindn, r.performanceind FROM tResultat r "
                                    "JOIN tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais "
                                    "WHERE c.dossard = 12")
                              .first();
    QCOMPARE(r.value("performancen").toInt(), 10200);
    QCOMPARE(r.value("performanceindn").toInt(), 3200);
    QCOMPARE(r.value("performanceind").toString(), "32'00''");
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tResultat").toInt(), before);
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY(log.contains("Dossard absent de la course : 99"));
}

// A bib given twice in a leg's time list: its last line wins, as the leg
// results write the times by bib, and both lines are told in the log (the
// first time was replaced unsaid). No result is made.
void TestEkidenExchange::timeListBibGivenTwiceOnALeg()
{
    const qint32 leg2 = f.db.scalar("SELECT nocourse FROM tCourse WHERE ordreedit = 2").toInt();
    const QString path = f.write("temps.txt", "l\r\ndossard\tperformancen\r\n12\t10200\r\n22\t10300\r\n12\t10400\r\n");
    const int before = f.db.scalar("SELECT count(*) FROM tResultat").toInt();
    ekiden::ImportListeRelais importer(leg2, false);
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c, {.rejetsNormaux = true}).fin, FinImport::Termine);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(f.db.scalar("SELECT r.performancen FROM tResultat r JOIN tCompositionRelais c ON "
                         "c.nocompositionrelais = r.nocompositionrelais WHERE c.dossard = 12")
                 .toInt(),
             10400);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tResultat").toInt(), before);
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY2(log.contains("\r\nAvertissement, ligne 5\r\n     Doublon dans la clé (dossard) : « 12 » est déjà donné "
                          "ligne 3 !\r\n     les deux lignes sont importées, dans l'ordre de la liste\r\n\r\n"
                          "12\t10400\r\n"),
             qPrintable(log));
}

// A results file with a tenth leg is refused whole: nothing changes.
// The legs a results file makes are the event's races as a new event makes
// them: run on the competition's first day (the series date the performance
// export writes), their team ranking by time in laps, their categories
// checked in a competition that counts for the national challenge.
void TestEkidenExchange::legRacesOfAResultsFile_data()
{
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<QString>("controle");
    QTest::newRow("competition") << false << "";
    QTest::newRow("national challenge") << true << "-1";
}

void TestEkidenExchange::legRacesOfAResultsFile()
{
    QFETCH(bool, challenge);
    QFETCH(QString, controle);
    const QString path = exportResults("jour.txt");
    QVERIFY(!path.isEmpty());
    const EkidenTest target = ekidenNeuf();
    f.db.exec("UPDATE tCompetition SET cpteinchallengenat = ? WHERE nocompetition = ?",
              {challenge ? -1 : 0, target.noCompetition});
    ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    ImportResultatsEkiden importer(epreuve);
    f.ui.answer(Answer::Yes); // the races are replaced
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    const QString jusquau = "|1|-1|" + controle + "|T|tours";
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT ordreedit || '|' || nomcourse || '|' || COALESCE(jourcourse, '') || '|' || "
                                   "COALESCE(modifiable, '') || '|' || COALESCE(controlecateg, '') || '|' || "
                                   "COALESCE(classementpt, '') || '|' || COALESCE(uniteresequipe, '') FROM tCourse "
                                   "WHERE noepreuvecompetitionek = ? ORDER BY ordreedit",
                                   {target.noEpreuve}),
             (QStringList{"1|5km" + jusquau, "2|10km" + jusquau, "3|5km" + jusquau}));

    // The event's series is dated the competition's first day.
    f.db.exec("UPDATE tEpreuveCompetitionEk SET ekidenofficiel = -1 WHERE noepreuvecompetition = ?",
              {target.noEpreuve});
    const DocumentExportPerf document =
        ConstruireExportPerf(f.db, {.noCompetition = target.noCompetition, .noCourseOuEpreuve = target.noEpreuve},
                             {.aujourdhui = QDate(2025, 4, 2)});
    const QString xml = QString::fromUtf8(document.xml);
    QVERIFY2(xml.contains("STDATE_J=\"20250401\""), qPrintable(xml.left(3000)));
}

void TestEkidenExchange::tenthLegRefused()
{
    QByteArray t = "l\r\nnomequipe\tordreathlete\tdossard\tnom\tperformancen\r\n";
    for (int k = 1; k <= 10; ++k)
        t += "Club A\t" + QByteArray::number(k) + "\t" + QByteArray::number(10 + k) + "\tR\t" +
             QByteArray::number(1000 * k) + "\r\n";
    const QString path = f.write("dix.txt", t);
    const QStringList tables{"tCourse", "tEngagementEkiden", "tCompositionRelais", "tResultat"};
    const QByteArray before = f.snapshot(tables);
    ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ImportResultatsEkiden importer(epreuve);
    f.ui.answer(Answer::Yes); // the races are replaced
    QCOMPARE(f.run(importer, path).fin, FinImport::Echec);
    QCOMPARE(f.snapshot(tables), before);
    QVERIFY(f.ui.lastMessage().contains("Vous avez atteint le nombre maximum de courses pour un Ekiden"));
}

void TestEkidenExchange::resultsReadBackWithALineRefused_data()
{
    QTest::addColumn<QString>("ordre"); // MARTIN's leg in the file; null: as exported
    QTest::newRow("as exported") << QString();
    QTest::newRow("leg 0") << "0";
    QTest::newRow("leg 00") << "00";
    QTest::newRow("no leg") << "";
}

// The program's own results file read back whole: its counts are the
// file's lines (a leg, a team already there taken again counts as read and
// valid). A runner's line whose leg names no leg is refused and logged
// (stored, the runner had no leg, his place and time dropped).
void TestEkidenExchange::resultsReadBackWithALineRefused()
{
    QFETCH(QString, ordre);
    const QString path = exportResults("ek.txt");
    QVERIFY(!path.isEmpty());
    if (!ordre.isNull()) {
        QFile fichier(path);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QStringList lignes = fromWindows1252(fichier.readAll()).split("\r\n");
        fichier.close();
        const qsizetype colonne = lignes.at(1).split('\t').indexOf("ordreathlete");
        QVERIFY(colonne >= 0);
        for (QString &l : lignes)
            if (l.contains("\tMARTIN\t")) {
                QStringList champs = l.split('\t');
                champs[colonne] = ordre;
                l = champs.join('\t');
            }
        f.write("ek.txt", toWindows1252(lignes.join("\r\n")));
    }
    const bool refusee = !ordre.isNull();
    const EkidenTest target = ekidenNeuf();
    auto [fin, c] = importerResultatsGardes(target, path);
    QCOMPARE(fin, FinImport::Termine);
    QCOMPARE(c.NbValides, refusee ? 7 : 8);
    QCOMPARE(c.NbInvalides, refusee ? 1 : 0);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tAthlete WHERE nom = 'MARTIN'").toInt(), refusee ? 0 : 1);
    QCOMPARE(f.db.rows(kLegs, {target.noEpreuve}).size(), refusee ? 7 : 8);
    const QString log = QStringDecoder("windows-1252")(f.log());
    if (refusee) {
        QVERIFY2(log.contains("     aucun relais pour le relayeur de cette ligne (colonne « ordreathlete »)"),
                 qPrintable(log));
        QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    } else {
        QCOMPARE(log, QString());
        QCOMPARE(f.ui.lastMessage(), QStringLiteral("Importation terminée."));
    }

    // Read back again over what it made: every team and leg is taken again.
    std::tie(fin, c) = importerResultatsGardes(target, path);
    QCOMPARE(fin, FinImport::Termine);
    QCOMPARE(c.NbValides, refusee ? 7 : 8);
    QCOMPARE(c.NbInvalides, refusee ? 1 : 0);
    QCOMPARE(f.db.rows(kLegs, {target.noEpreuve}).size(), refusee ? 7 : 8);
}

void TestEkidenExchange::entriesHostileCells_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("raison");  // in its log line
    QTest::addColumn<QString>("refusee"); // the runner of the refused line
    for (const char *cellule : {"2.0", "5-", "-1", "1e3", "abc"})
        QTest::addRow("leg %s", cellule) << "ordreathlete" << cellule
                                         << QStringLiteral("« %1 » n'est pas un nombre (colonne « ordreathlete », "
                                                           "ligne 4 du fichier)")
                                                .arg(QLatin1String(cellule))
                                         << "DEUX";
    for (const char *cellule : {"1e3", "72,5", "-12", "12.0"})
        QTest::addRow("bib %s", cellule) << "dossard" << cellule
                                         << QStringLiteral("« %1 » n'est pas un nombre (colonne « dossard », "
                                                           "ligne 4 du fichier)")
                                                .arg(QLatin1String(cellule))
                                         << "DEUX";
    QTest::newRow("sex Z") << "sexe"
                           << "Z"
                           << "Le code sexe est incorrect: M ou F (colonne « sexe » : « Z », ligne 4 du fichier)"
                           << "DEUX";
    QTest::newRow("birth year 19x8")
        << "anneenaissance"
        << "19x8"
        << "Date ou année de naissance non valide. (colonne « anneenaissance » : « 19x8 », ligne 4 du fichier)"
        << "DEUX";
    // The line that opens the team's block: it makes no team entry, the
    // next line of the block opens it.
    QTest::newRow("sex Z on the block's first line")
        << "sexe"
        << "Z"
        << "Le code sexe est incorrect: M ou F (colonne « sexe » : « Z », ligne 3 du fichier)"
        << "UN";
}

// The Ekiden entries read their cells as the individual entries do: a leg
// position or a bib that is no number, a runner's sex neither M nor F, a
// birth year that does not read, refuses the line, logged with its column
// and line; nothing of it is stored (it made a leg in no race order, bib
// 1000 or 72, a runner of sex "Z" and category "?").
void TestEkidenExchange::entriesHostileCells()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    QFETCH(QString, raison);
    QFETCH(QString, refusee);
    const EkidenTest target = ekidenNeuf();
    const QStringList colonnes{"nomequipe", "ordreathlete", "dossard", "nom", "prenom", "sexe", "anneenaissance"};
    QStringList entres;
    const auto ligne = [&](const QString &ordre, const QString &dossard, const QString &nom) {
        QStringList v{"Les Bleus", ordre, dossard, nom, "Jean", "M", "1990"};
        if (nom == refusee)
            v[colonnes.indexOf(colonne)] = cellule;
        else
            entres << ordre + ":" + dossard + ":" + nom;
        return v.join('\t') + "\r\n";
    };
    // The lines made one after the other: their runners in order.
    QString texte = "l\r\n" + colonnes.join('\t') + "\r\n";
    texte += ligne("1", "51", "UN");
    texte += ligne("2", "52", "DEUX");
    texte += ligne("3", "53", "TROIS");
    const QString path = f.write("e.txt", toWindows1252(texte));
    ekiden::ImportEngagementsEkiden entries(contexteEk(f.db, f.ui, target.noCompetition), target.noEpreuve);
    f.ui.answer(Answer::Yes); // keep the lines taken
    ContexteFichier c;
    QCOMPARE(f.run(entries, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(qp::test::firstColumn(
                 f.db, "SELECT c.ordreathlete || ':' || c.dossard || ':' || a.nom FROM tCompositionRelais c "
                       "JOIN tAthlete a ON a.noathlete = c.noathlete ORDER BY c.ordreathlete"),
             entres);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tAthlete WHERE nom = ?", {refusee}).toInt(), 0);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tEngagementEkiden").toInt(), 1);
    const QString log = QStringDecoder("windows-1252")(f.log());
    QVERIFY2(log.contains("Liste d'engagé(e)s : Relais / " + raison + "\r\n"), qPrintable(log));
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));

    // A team of that refused line alone: neither team nor team entry.
    f.ui.answer(Answer::Yes); // keep the lines taken
    QCOMPARE(f.run(entries,
                   f.write("r.txt", "l\r\nnomequipe\tordreathlete\tdossard\tnom\tprenom\tsexe\r\n"
                                    "Les Rouges\t1\t41\tROUGE\tJean\tZ\r\nLes Verts\t1\t61\tVERT\tJean\tM\r\n"),
                   &c)
                 .fin,
             FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe = 'Les Rouges'").toInt(), 0);
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tEngagementEkiden").toInt(), 2);
}

void TestEkidenExchange::fuzz_data()
{
    QTest::addColumn<bool>("results");
    QTest::newRow("entries") << false;
    QTest::newRow("results") << true;
}

// Random files: no crash; an import that fails or is undone changes nothing.
void TestEkidenExchange::fuzz()
{
    QFETCH(bool, results);
    QRandomGenerator rng(results ? 3411u : 3410u);
    const QByteArray header =
        "nomequipe\tindiceequipe\tordreathlete\tdossard\tnolicence\tnom\tprenom\tsexe\tnomcourse\tplace\tperformancen"
        "\tperformanceindn\tplaceekiden\tperformancecumuln\tqualif";
    const QStringList tables{"tCourse", "tEngagementEkiden", "tCompositionRelais", "tAthlete", "tEquipe", "tResultat"};
    for (int round = 0; round < 16; ++round) {
        QByteArray bytes;
        if (round == 0) {
            for (int i = 0; i < 3000; ++i)
                bytes += char(rng.bounded(256));
        } else if (round == 1) {
            bytes = "l\r\n" + header + "\r\n";
        } else {
            bytes = "l\r\n" + header + "\r\n";
            for (int i = 0; i < 30; ++i)
                bytes +=
                    importtest::ligneAleatoire(rng, {.maxCellules = 16, .sortes = 7, .maxNombre = 20, .nom = "Club "});
        }
        const QString path = f.write("fz.txt", bytes);
        const bool keep = round % 2 == 1;
        if (results)
            f.ui.answer(Answer::Yes); // the races are replaced
        f.ui.answer(keep ? Answer::Yes : Answer::No);
        const QByteArray before = f.snapshot(tables);
        ekiden::EpreuveEkidenImport epreuve(contexteEk(f.db, f.ui, source.noCompetition), source.noEpreuve);
        std::unique_ptr<TextImporter> importer;
        if (results)
            importer = std::make_unique<ImportResultatsEkiden>(epreuve);
        else
            importer = std::make_unique<ekiden::ImportEngagementsEkiden>(contexteEk(f.db, f.ui, source.noCompetition),
                                                                         source.noEpreuve);
        const IssueImport issue = f.run(*importer, path);
        while (f.ui.hasPendingAnswers())
            f.ui.message(MessageBox{});
        if (issue.fin == FinImport::Echec || issue.fin == FinImport::Annule)
            QCOMPARE(f.snapshot(tables), before);
        // Positions stay unique within each team entry, whatever the file.
        QCOMPARE(f.db.scalar("SELECT count(*) FROM (SELECT 1 FROM tCompositionRelais GROUP BY noengagement, "
                             "ordreathlete HAVING count(*) > 1)")
                     .toInt(),
                 0);
    }
}

QTEST_GUILESS_MAIN(TestEkidenExchange)
#include "tst_ekidenexchange.moc"
