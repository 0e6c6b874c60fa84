// The competition's lists: the foreign and transferred athletes, the
// qualified list and the placing table, from the working tables to the print
// database, the pages and the PDF text, and through the options dialog.

#include "PrintBench.h"

#include "printing/ImpressionQualifies.h"
#include "printing/ImpressionsPreparees.h"
#include "printing/ListeMutes.h"
#include "printing/PlacingTable.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "rules/CriteresQualif.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/PageText.h"
#include "testsupport/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::printing;
using qp::test::firstColumn;
using qp::test::mettreEnPage;
using qp::test::textePdf;

namespace
{

// The port of the tests, which can make a write of the print database fail
// while one of its transactions is open: at the first progress step of the
// pass chosen, a trigger refuses the next write of `table` there.
class PortEchec : public qp::test::ScriptedInteraction
{
public:
    // Not owned: it points at the print database of an engine the test keeps. While it is null the
    // port behaves as a plain scripted one.
    Database *impression = nullptr;
    // Also serves as the arming switch: -1 means disarmed, and setProgress() puts -1 back once the
    // trigger is planted, which lets a test check that the failure really was set up.
    int debutPasse = -1; // 0 scoring, 80 ranking
    QString table;
    // Goes as it stands into the trigger's SQL, so it has to be a verb SQLite accepts there: the
    // scoring case uses INSERT, the ranking case UPDATE.
    QString evenement = QStringLiteral("INSERT");

    // The preparation reports its progress through this port from within its transactions, which
    // makes the call a hook at a known point of the work without any change to the printing code.
    void setProgress(int value) override
    {
        ScriptedInteraction::setProgress(value);
        // The depth test matters: SQLite undoes schema changes with the transaction, so a trigger
        // created inside one vanishes at the rollback. Created outside, it would stay and make the
        // next print fail too.
        if (!impression || debutPasse < 0 || impression->transactionDepth() == 0)
            return;
        // The value 80 itself belongs to neither pass: 79 still counts as scoring, 81 as ranking,
        // and at 80 the port waits for the next step.
        const bool passe = debutPasse == 0 ? value < 80 : value > 80;
        if (!passe)
            return;
        // RAISE(ABORT) undoes only the refused statement and leaves the transaction open, so the
        // rollback has to come from the code under test. The trigger is a TEMP one on a table of
        // main, hence the qualified name.
        impression->exec(QStringLiteral("CREATE TEMP TRIGGER echec BEFORE %1 ON main.%2 BEGIN "
                                        "SELECT RAISE(ABORT, 'disque plein'); END")
                             .arg(evenement, table));
        // One failure per arming. Without this the next step of the same pass would try to create
        // the trigger a second time and fail on its name.
        debutPasse = -1;
    }
};

// The common ground of the tests: one competition, two events with one race each, two clubs. Race
// n belongs to event n, and the helpers below count on that when they use one number for both.
void competition(Database &db, const QVariant &lieu = QStringLiteral("Vindar"))
{
    db.exec("PRAGMA foreign_keys = OFF");
    // The doubled quotes are SQL escapes: the stored format is xxhxx'xx''. The club labels start
    // switched off with 0; tests that want them set implibclubmsl to -1.
    db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, lieucompetition, debutcompetition, niveaucompet, "
            "formatperf, implibclubmsl) VALUES (1, 'Cross de Vindar', ?, '2026-12-13', '2', 'xxhxx''xx''''', 0)",
            {lieu});
    db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES "
            "(1, 1, 'Cross long'), (2, 1, 'Cross court')");
    // The two races differ on purpose. Race 1 ranks by 'P' and qualifies 2 teams, race 2 ranks by
    // 'T' and qualifies 1, so a qualified list over both shows points for one and times for the
    // other.
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, commentaire, ordreedit, classementpt, "
            "nbqeq) VALUES (1, 1, 'Seniors', 'Départ 10h', 1, 'P', 2), (2, 2, 'Juniors', NULL, 1, 'T', 1)");
    // Each club has a name and a different print label, so an expected value tells which of the
    // two was printed.
    db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'AC Paris', 'ACP 75'), "
            "('094002', 'US Ivry', 'USI 94')");
}

// An athlete of competition 1 entered in event `epreuve`; its number.
int athlete(Database &db, const QVariantMap &champs, int epreuve = 1, const QVariant &equipe = QVariant())
{
    // The three lists grow together, one entry per column, so the nth name, mark and value always
    // belong to each other. The competition number comes first and is not for the caller to give.
    QStringList noms{QStringLiteral("nocompetition")};
    QVariantList valeurs{1};
    QStringList marques{QStringLiteral("?")};
    // A QVariantMap runs in key order: {nom: A, codeetranger: 3} becomes
    // "nocompetition,codeetranger,nom" with the values 1, 3 and A. The keys go into the SQL text,
    // the values are bound.
    for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
        noms << it.key();
        valeurs << it.value();
        marques << QStringLiteral("?");
    }
    // The key returned by the insert serves as noathlete in the entry below and in the callers'
    // queries.
    const int no = int(db.insert(QStringLiteral("INSERT INTO tAthlete (%1) VALUES (%2)")
                                     .arg(noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))),
                                 valeurs));
    // Passing 0 leaves the athlete without any entry, as the list of transferred athletes needs
    // for one of its cases. A default-constructed `equipe` is bound as NULL, an entry without
    // team.
    if (epreuve > 0)
        db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe) VALUES (?, ?, ?)",
                {epreuve, no, equipe});
    return no;
}

// Builds a request as the calling window would, with the competition, event and race all filled in
// whatever the scope; the scope alone tells the preparation how much to take.
PrintRequest demande(TypeImpression code, Portee portee, qint32 noCourse = 1)
{
    PrintRequest d = PrintRequest::of(code);
    // The list of transferred athletes is a print of the competition, the two others start from an
    // individual race.
    d.classe = code == TypeImpression::ListeMutes ? ClasseImprimable::cCompetition : ClasseImprimable::cCourseInd;
    d.portee = portee;
    d.noCompetition = 1;
    // Follows the numbering of competition(): race 2 is in event 2, and any other number falls
    // back to event 1.
    d.noEpreuve = noCourse == 2 ? 2 : 1;
    d.noCourse = noCourse;
    return d;
}

// Builds the points table in the form the request carries it: the place followed by P as key, so
// {10, 8} gives 1P -> 10 and 2P -> 8. An empty list gives an empty table.
OrderedMap<qint32> points(const QList<qint32> &valeurs)
{
    OrderedMap<qint32> out;
    for (qsizetype i = 0; i < valeurs.size(); ++i)
        out.insert(QString::number(i + 1) + QLatin1Char('P'), valeurs[i]);
    return out;
}

// Members of teams placed in race `course`: (team name, index, place).
struct Place {
    // May be an empty string, which makes a team row without a name rather than an athlete without
    // team.
    QString equipe;
    // Together with the name it identifies the team: Alpha 1 and Alpha 2 are two rows of tEquipe.
    int indice;
    // A QVariant so that a result can be stored with a NULL place. The values from 9999991 to
    // 9999994 stand for runners who took no place.
    QVariant place;
};

// Gives each place its own new athlete, entry and result. Nothing checks for duplicates, so two
// runners may hold the same place, which the hors-concours test relies on.
void places(Database &db, const QList<Place> &liste, int course = 1)
{
    for (const Place &p : liste) {
        // The team is looked up before it is created, so several places of one team, even from
        // separate calls and races, end up on a single row of tEquipe.
        QVariant equipe =
            db.scalar("SELECT noequipe FROM tEquipe WHERE nomequipe = ? AND indiceequipe = ?", {p.equipe, p.indice});
        if (equipe.isNull())
            equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (1, ?, ?)",
                               {p.equipe, p.indice});
        // `course` is passed as the event number, which holds only because race n is in event n.
        // The athletes may share a name, as the placing table shows teams alone.
        const int no = athlete(db, {{"nom", QStringLiteral("COUREUR")}}, course, equipe);
        // The athlete has just been created with one entry, so MAX merely picks that one.
        const QVariant engagement =
            db.scalar("SELECT MAX(noengagement) FROM tEngagement_Individuel WHERE noathlete = ?", {no});
        db.exec("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, ?, ?)",
                {engagement, course, p.place});
    }
}

} // namespace

// Every test, and every row of a data-driven test, starts from a fresh copy of the working
// database and a new print engine, both made in init(). A test prepares a report through the
// engine, then reads the print tables back with lignes() or titres(), or lays out the pages and
// reads their texts and the PDF's.
class TestImpressionsCompetition : public QObject
{
    Q_OBJECT

    qp::test::DatabaseCopies m_copies;
    // Holds the print databases and the PDF files; Qt deletes it with its content when the test
    // object goes.
    QTemporaryDir m_dir;
    Database m_db;
    // Declared before m_moteur, so it is destroyed after the engine that was built on it.
    PortEchec m_ui;
    std::unique_ptr<cImpression> m_moteur;

    // Reads in rowid order, so a comparison checks the order in which the preparation wrote the
    // rows as well as their content. Callers join columns with ||, where a single NULL makes the
    // whole text NULL; COALESCE is needed wherever NULL is expected.
    QStringList lignes(const QString &table, const QString &champs)
    {
        return firstColumn(m_moteur->base().bdd(),
                           QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(champs, table));
    }
    // titre6 may be NULL when there is no subtitle; without the COALESCE that would wipe out
    // titre5 from the result too.
    QStringList titres()
    {
        return firstColumn(m_moteur->base().bdd(), "SELECT titre5 || '|' || COALESCE(titre6, '') FROM tTitre");
    }

private slots:
    // Runs once before the first test, whereas init() runs before each test and each data row.
    void initTestCase() { m_copies.create(); }
    void init()
    {
        // The same Database object serves all the tests, so the previous copy is closed before the
        // next one is opened.
        m_db.close();
        m_db.open(m_copies.copy());
        competition(m_db);
        // A new port forgets the dialogs and messages of the previous test. It can be replaced
        // here because cleanup() has already destroyed the engine that used it.
        m_ui = PortEchec();
        m_moteur = std::make_unique<cImpression>(m_ui, m_dir.filePath(QStringLiteral("base/posteImpr.db")));
        m_moteur->base().setAttenteEssai(0);
    }
    // The engine has to go before init() closes the working database and replaces the port.
    void cleanup() { m_moteur.reset(); }

    void blocsEtLibelles_data();
    void blocsEtLibelles();
    void listeMutes();
    void listeMutesLibellesClub();
    void listeMutesVideEtLieuVide();
    void listeMutesPage();
    void pointsDesPlaces_data();
    void pointsDesPlaces();
    void placingTable();
    void placingTableEgalitesEnOrdreFrancais();
    void placingTableSansHorsConcours();
    void placingTableCourseEtTitres();
    void placingTableDetailCoupe();
    void placingTablePage();
    void placingTableEchecEcriture_data();
    void placingTableEchecEcriture();
    void conditions_data();
    void conditions();
    void qualifies();
    void qualifiesConditionsInTheGridOrder_data();
    void qualifiesConditionsInTheGridOrder();
    void qualifiesTitres_data();
    void qualifiesTitres();
    void qualifiesRien_data();
    void qualifiesRien();
    void qualifiesPage();
};

// --- foreign and transferred athletes ----------------------------------------

void TestImpressionsCompetition::blocsEtLibelles_data()
{
    // The codes and blocks are QVariant columns so that a row can carry a null one, which an int
    // could not express.
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("rupture");
    QTest::addColumn<QString>("libRupture");
    QTest::addColumn<QString>("libCode");
    QTest::newRow("3 French transferred") << QVariant(3) << QVariant(1) << "Français mutés"
                                          << "";
    QTest::newRow("4 foreign transferred") << QVariant(4) << QVariant(2) << "Etrangers mutés"
                                           << "";
    QTest::newRow("5 foreign transferred") << QVariant(5) << QVariant(2) << "Etrangers mutés"
                                           << "";
    QTest::newRow("1 foreign") << QVariant(1) << QVariant(3) << "Etrangers non mutés"
                               << "";
    // Code 2 prints inside block 3 but under a heading of its own: the block's usual label moves
    // to the second column. This is the one row where that column is filled.
    QTest::newRow("2 in block 3, own labels") << QVariant(2) << QVariant(3) << "Etrangers ou français mutés"
                                              << "Etrangers non mutés";
    QTest::newRow("6 no block") << QVariant(6) << QVariant() << ""
                                << "";
    QTest::newRow("Null no block") << QVariant() << QVariant() << ""
                                   << "";
}

// Checks blocMute() alone, without a database; listeMutes() checks the same mapping again through
// the print table.
void TestImpressionsCompetition::blocsEtLibelles()
{
    QFETCH(QVariant, code);
    QFETCH(QVariant, rupture);
    QFETCH(QString, libRupture);
    QFETCH(QString, libCode);
    const BlocMute b = blocMute(code);
    QCOMPARE(b.rupture, rupture);
    QCOMPARE(b.libRupture, libRupture);
    QCOMPARE(b.libCodeEtranger, libCode);
    // QCOMPARE takes a null QString for equal to an empty one, so the rows without a block would
    // pass with either. This line demands the empty, non-null one.
    QVERIFY(!b.libRupture.isNull());
}

void TestImpressionsCompetition::listeMutes()
{
    // Every case of the list on one competition, each athlete's licence
    // telling its case.
    const QString longNom = QStringLiteral("VANDENBERGHE-DE-LA-FONTAINE");
    athlete(m_db, {{"nolicence", "L3"},
                   {"nom", "DUPONT"},
                   {"prenom", "jean"},
                   {"codeetranger", 3},
                   {"nationalite", "FRA"},
                   {"noclub", "075001"},
                   {"categorie", "SE"},
                   {"sexe", "M"},
                   {"datemutation", "2026-09-01"}});
    // Entered in event 1 here and in event 2 just below, yet expected once in the list: the rows
    // are per athlete, not per entry.
    const int deuxEpreuves = athlete(m_db, {{"nolicence", "L4"},
                                            {"nom", longNom},
                                            {"prenom", "marie"},
                                            {"codeetranger", 4},
                                            {"nationalite", "BEL"},
                                            {"noclub", "094002"},
                                            {"categorie", "VE"},
                                            {"sexe", "F"}});
    m_db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (2, ?)", {deuxEpreuves});
    athlete(m_db,
            {{"nolicence", "L1"}, {"nom", "ROSSI"}, {"prenom", "paolo"}, {"codeetranger", 1}, {"nationalite", "ITA"}});
    // No club 999999 exists. The athlete must still be listed, with the club number and name both
    // empty.
    athlete(m_db, {{"nolicence", "L2"},
                   {"nom", "SILVA"},
                   {"prenom", "ana"},
                   {"codeetranger", 2},
                   {"nationalite", "POR"},
                   {"noclub", "999999"}});
    // Two cases in one: code 6 has no block, so Rupture stays NULL, and "Fra" in mixed case still
    // counts as French, so no nationality follows the name.
    athlete(m_db,
            {{"nolicence", "L6"}, {"nom", longNom}, {"prenom", "luc"}, {"codeetranger", 6}, {"nationalite", "Fra"}});
    // This athlete and the next two must not appear in the expected rows: code 0, no licence
    // number, and no entry in any event.
    athlete(m_db, {{"nolicence", "L0"}, {"nom", "ZERO"}, {"codeetranger", 0}});
    athlete(m_db, {{"nom", "SANSLICENCE"}, {"codeetranger", 3}});
    athlete(m_db, {{"nolicence", "LX"}, {"nom", "NONENGAGE"}, {"codeetranger", 3}}, 0);
    // One licence under two clubs: two rows, the print goes on.
    athlete(m_db, {{"nolicence", "L5"},
                   {"nom", "MARTIN"},
                   {"prenom", "paul"},
                   {"codeetranger", 5},
                   {"nationalite", "SUI"},
                   {"noclub", "075001"}});
    athlete(m_db, {{"nolicence", "L5"},
                   {"nom", "MARTIN"},
                   {"prenom", "paul"},
                   {"codeetranger", 5},
                   {"nationalite", "SUI"},
                   {"noclub", "094002"}});

    QVERIFY(PrepareListeMutes(m_db, *m_moteur, demande(TypeImpression::ListeMutes, Portee::Competition),
                              *reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"))));
    // Names are cut to 30 characters, with room kept for the nationality: the 27 letters of the
    // long name leave "Lu" of the first name, and with " (BEL)" taking 6, only 24 letters remain.
    // The NULL block comes first, then 1, 2 and 3. Inside block 2, code 4 precedes code 5 although
    // its name starts with V and the other with M.
    QCOMPARE(lignes("tStat", "NoLicence || '|' || Athlete || '|' || NoClub || '|' || NomClub || '|' || NoCategorie || "
                             "'|' || COALESCE(Rupture, 'Null') || '|' || LibRupture || '|' || LibCodeEtanger"),
             (QStringList{"L6|VANDENBERGHE-DE-LA-FONTAINE Lu||||Null||",
                          "L3|DUPONT Jean|075001|AC Paris|SEM|1|Français mutés|",
                          "L4|VANDENBERGHE-DE-LA-FONTA (BEL)|094002|US Ivry|VEF|2|Etrangers mutés|",
                          "L5|MARTIN Paul (SUI)|075001|AC Paris||2|Etrangers mutés|",
                          "L5|MARTIN Paul (SUI)|094002|US Ivry||2|Etrangers mutés|",
                          "L1|ROSSI Paolo (ITA)||||3|Etrangers non mutés|",
                          "L2|SILVA Ana (POR)||||3|Etrangers ou français mutés|Etrangers non mutés"}));
    // The heading's values are repeated on every row of tStat; DISTINCT reduces them to one line
    // and so proves them identical. The ISO date of the competition comes out as day/month/year.
    QCOMPARE(lignes("tStat", "DISTINCT NomCompetition || '|' || Ville || '|' || Jour"),
             QStringList{"Cross de Vindar|Vindar|13/12/2026"});
    // Index 1 is L3, the only athlete given a transfer date. These columns keep the raw values,
    // the date still in ISO form.
    QCOMPARE(lignes("tStat", "DateMutation || '|' || CodeEtranger || '|' || nationalite").at(1),
             QStringLiteral("2026-09-01|3|FRA"));
}

void TestImpressionsCompetition::listeMutesLibellesClub()
{
    // With the competition's print labels: the club of the licence, by its label.
    m_db.exec("UPDATE tCompetition SET implibclubmsl = -1");
    // Both club columns are filled, with different clubs: noclubreel wins and its label is
    // printed, not its name.
    athlete(m_db,
            {{"nolicence", "L1"}, {"nom", "A"}, {"codeetranger", 3}, {"noclub", "075001"}, {"noclubreel", "094002"}});
    // Without noclubreel the club stays empty; there is no fallback to noclub, 075001 here.
    athlete(m_db, {{"nolicence", "L2"}, {"nom", "B"}, {"codeetranger", 3}, {"noclub", "075001"}});
    QVERIFY(PrepareListeMutes(m_db, *m_moteur, demande(TypeImpression::ListeMutes, Portee::Competition),
                              *reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"))));
    QCOMPARE(lignes("tStat", "NoLicence || '|' || NoClub || '|' || NomClub"),
             (QStringList{"L1|094002|USI 94", "L2||"}));
}

void TestImpressionsCompetition::listeMutesVideEtLieuVide()
{
    // A competition whose place was never filled and nobody to list: the
    // list is still prepared, its heading empty where the place goes.
    m_db.exec("UPDATE tCompetition SET lieucompetition = NULL");
    // Nobody to list is still a success for this preparation, unlike PrepareEtatQualif, which
    // returns false when it has no result to print.
    QVERIFY(PrepareListeMutes(m_db, *m_moteur, demande(TypeImpression::ListeMutes, Portee::Competition),
                              *reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"))));
    QCOMPARE(m_moteur->base().bdd().scalar("SELECT COUNT(*) FROM tStat").toInt(), 0);
    athlete(m_db, {{"nolicence", "L1"}, {"nom", "A"}, {"codeetranger", 3}});
    QVERIFY(PrepareListeMutes(m_db, *m_moteur, demande(TypeImpression::ListeMutes, Portee::Competition),
                              *reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"))));
    // The brackets tell an empty string from NULL: a NULL Ville would make the whole concatenation
    // NULL instead of "[]".
    QCOMPARE(lignes("tStat", "'[' || Ville || ']'"), QStringList{"[]"});
}

void TestImpressionsCompetition::listeMutesPage()
{
    athlete(
        m_db,
        {{"nolicence", "123456"}, {"nom", "DUPONT"}, {"prenom", "jean"}, {"codeetranger", 3}, {"noclub", "075001"}});
    athlete(
        m_db,
        {{"nolicence", "654321"}, {"nom", "ROSSI"}, {"prenom", "paolo"}, {"codeetranger", 1}, {"nationalite", "ITA"}});
    athlete(
        m_db,
        {{"nolicence", "777777"}, {"nom", "SILVA"}, {"prenom", "ana"}, {"codeetranger", 2}, {"nationalite", "POR"}});
    // The design is kept in a variable because the same object is first adjusted by the
    // preparation and then laid out.
    auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptStatListeMute"));
    QVERIFY(PrepareListeMutes(m_db, *m_moteur, demande(TypeImpression::ListeMutes, Portee::Competition), *etat));
    const auto pages = mettreEnPage(*m_moteur, *etat);
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), 1);
    // contains() and count() on this list compare whole text items, not parts of them, so each
    // expected string has to be printed as one item.
    const QStringList textes = pages->texts(0);
    for (const char *t :
         {"Cross de Vindar", "Français mutés", "Etrangers non mutés", "DUPONT Jean", "ROSSI Paolo (ITA)"})
        QVERIFY2(textes.contains(QString::fromUtf8(t)), t);
    // Code 2 within the block of the foreigners not transferred, under its own heading.
    QCOMPARE(textes.count(QStringLiteral("Etrangers non mutés")), 1);
    // indexOf() gives -1 for a missing text. ROSSI was found above, so this comparison also proves
    // that the second heading is there, and the next one proves the same for SILVA.
    QVERIFY(textes.indexOf(QStringLiteral("ROSSI Paolo (ITA)")) <
            textes.indexOf(QStringLiteral("Etrangers ou français mutés")));
    QVERIFY(textes.indexOf(QStringLiteral("Etrangers ou français mutés")) <
            textes.indexOf(QStringLiteral("SILVA Ana (POR)")));
    // The blocks in their order: the French transferred first, the
    // foreigners not transferred last, whatever the codes' order.
    QVERIFY(textes.indexOf(QStringLiteral("DUPONT Jean")) < textes.indexOf(QStringLiteral("ROSSI Paolo (ITA)")));
    QVERIFY(textes.indexOf(QStringLiteral("Français mutés")) < textes.indexOf(QStringLiteral("Etrangers non mutés")));
    // The second half goes through a real PDF file and its extracted text, which shows that
    // accents and the report's own title survive the export as well.
    const QString texte = textePdf(m_dir.path(), *pages);
    QVERIFY(texte.contains(QStringLiteral("Liste des étrangers et mutés")));
    QVERIFY(texte.contains(QStringLiteral("123456")));
}

// --- placing table -------------------------------------------------------------

void TestImpressionsCompetition::pointsDesPlaces_data()
{
    QTest::addColumn<QList<qint32>>("table");
    QTest::addColumn<qint32>("place");
    QTest::addColumn<QVariant>("points");
    // The last two entries are equal, which makes the last value a plateau: any place beyond the
    // table goes on earning 6.
    const QList<qint32> plateau{10, 8, 6, 6};
    // The last two differ, so the table simply ends: place 5 earns nothing.
    const QList<qint32> sansPlateau{10, 8, 6, 5};
    QTest::newRow("plateau, place 1") << plateau << 1 << QVariant(10);
    QTest::newRow("plateau, place 4") << plateau << 4 << QVariant(6);
    QTest::newRow("plateau, place 5") << plateau << 5 << QVariant(6);
    QTest::newRow("plateau, place 25") << plateau << 25 << QVariant(6);
    // A DNF, DQ, DNS or NM runner took no place, plateau or not.
    QTest::newRow("plateau, DNF") << plateau << 9999991 << QVariant();
    QTest::newRow("plateau, NM") << plateau << 9999994 << QVariant();
    QTest::newRow("no plateau, place 4") << sansPlateau << 4 << QVariant(5);
    QTest::newRow("no plateau, place 5") << sansPlateau << 5 << QVariant();
    // With a single entry there is no pair to compare, hence no plateau.
    QTest::newRow("one entry, place 2") << QList<qint32>{4} << 2 << QVariant();
    QTest::newRow("empty table") << QList<qint32>{} << 1 << QVariant();
}

void TestImpressionsCompetition::pointsDesPlaces()
{
    QFETCH(QList<qint32>, table);
    QFETCH(qint32, place);
    QFETCH(QVariant, points);
    // The leading :: is required: the QFETCH variable `points` hides the helper of the same name
    // in this function.
    const std::optional<qint32> p = pointsPlace(::points(table), place);
    // An empty optional becomes an invalid QVariant, which is how the data rows write "no points",
    // as distinct from a score of 0.
    QCOMPARE(p ? QVariant(*p) : QVariant(), points);
}

void TestImpressionsCompetition::placingTable()
{
    // With the table 10, 8, 6, 6 Bravo gets 10 + 6 = 16 and Alpha 2 gets 8 + 6 = 14. Alpha 1,
    // Charlie and Delta get 6 each from the plateau, Delta for place 20. Charlie's NULL place adds
    // nothing, the nameless team is left out, and Echo, with no real place, scores 0 and is not
    // printed.
    places(m_db, {{"Bravo", 1, 1},
                  {"Bravo", 1, 4},
                  {"Alpha", 2, 2},
                  {"Alpha", 2, 3},
                  {"Alpha", 1, 5},
                  {"Charlie", 1, 6},
                  {"Charlie", 1, QVariant()},
                  {"", 1, 7},
                  {"Delta", 1, 20},
                  {"Delta", 1, 9999991},
                  {"Echo", 1, 9999992},
                  {"Echo", 1, 9999993},
                  {"Echo", 1, 9999994}});
    // An athlete without team: not counted.
    const int seul = athlete(m_db, {{"nom", "SEUL"}});
    // Place 8 would be worth 6 points by the plateau; with no team in the entry it must reach no
    // row.
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, place) SELECT noengagement, 1, 8 FROM "
              "tEngagement_Individuel WHERE noathlete = ?",
              {seul});

    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    d.pointsPlacingTable = points({10, 8, 6, 6});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *reports::ReportDesign::loadNamed("crptStatPT")));
    // Two indexes of one name are two teams; places beyond the table earn
    // the plateau's points, a DNF, DQ, DNS or NM none; equal points share a
    // place, by name and index.
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE || '|' || INDICEEQUIPE || '|' || point || '|' || detailc"),
             (QStringList{"1|Bravo|1|16|10(1), 6(4)", "2|Alpha|2|14|8(2), 6(3)", "3|Alpha|1|6|6(5)",
                          "3|Charlie|1|6|6(6)", "3|Delta|1|6|6(20)"}));
}

// Equal points: the teams in French order of names, accents and case aside.
void TestImpressionsCompetition::placingTableEgalitesEnOrdreFrancais()
{
    // All three places earn 5, so only the names order the rows. A comparison by character code
    // would give Zèbre, alpha, Éclair instead.
    places(m_db, {{"Zèbre", 1, 1}, {"Éclair", 1, 2}, {"alpha", 1, 3}});
    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    d.pointsPlacingTable = points({5, 5, 5});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *reports::ReportDesign::loadNamed("crptStatPT")));
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE"), (QStringList{"1|alpha", "1|Éclair", "1|Zèbre"}));
}

// A hors-concours athlete shows the place of the next ranked one and
// scores for no team: the 2nd place earns its points once, for the team of
// the ranked runner who holds it (Alpha's HC runner took them as well).
void TestImpressionsCompetition::placingTableSansHorsConcours()
{
    // Two results hold place 2, one for each team. The update below marks Alpha's as hors
    // concours.
    places(m_db, {{"Alpha", 1, 1}, {"Alpha", 1, 2}, {"Bravo", 1, 2}, {"Bravo", 1, 3}});
    // Alpha's runner placed 2nd is hors concours; Bravo's 2nd is ranked.
    m_db.exec("UPDATE tEngagement_Individuel SET hc = -1 WHERE noengagement = (SELECT r.noengagement FROM tResultat r "
              "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN tEquipe q ON q.noequipe = "
              "e.noequipe WHERE q.nomequipe = 'Alpha' AND r.place = 2)");
    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    d.pointsPlacingTable = points({10, 8, 6});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *reports::ReportDesign::loadNamed("crptStatPT")));
    // Bravo has 8 + 6 = 14 and Alpha only 10. If the hors-concours runner scored, Alpha would
    // reach 18 and the order would turn round.
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE || '|' || point || '|' || detailc"),
             (QStringList{"1|Bravo|14|8(2), 6(3)", "2|Alpha|10|10(1)"}));
}

void TestImpressionsCompetition::placingTableCourseEtTitres()
{
    places(m_db,
           {{"Alpha", 1, 1}, {"Alpha", 1, 4}, {"Bravo", 1, 2}, {"Bravo", 1, 3}, {"Charlie", 1, 5}, {"Echo", 1, 9}});
    // A win in race 2, worth 10 more points. It must not show while the scope is race 1 and must
    // count once the scope is the competition.
    places(m_db, {{"Alpha", 1, 1}}, 2);
    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    // 6 and 5 differ, so no plateau: Alpha has 10 + 5 = 15, Bravo 8 + 6 = 14, and places 5 and 9
    // earn nothing.
    d.pointsPlacingTable = points({10, 8, 6, 5});
    auto etat = reports::ReportDesign::loadNamed("crptStatPT");
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *etat));
    // 15, 14 and 0: Charlie and Echo beyond the table, not printed.
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE || '|' || point"),
             (QStringList{"1|Alpha|15", "2|Bravo|14"}));
    // For one race the title ends with the race's name, and its comment becomes the subtitle.
    QCOMPARE(titres(), QStringList{"Classement par points et par équipes - Seniors|Départ 10h"});
    QCOMPARE(lignes("tImptemp", "NOMEQUIPE || '|' || point || '|' || detailc").size(), 4);

    // The competition: both races; equal points share the place, the next
    // team takes its row number.
    d.portee = Portee::Competition;
    // Alpha now adds both races, 10 + 4 + 10 = 24, while Bravo stays at 8 + 6 = 14. The request
    // and the design are reused, so the second preparation has to replace the first one's rows and
    // title.
    d.pointsPlacingTable = points({10, 8, 6, 4});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *etat));
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE || '|' || point"),
             (QStringList{"1|Alpha|24", "2|Bravo|14"}));
    // Over the competition no single race can be named: neither name nor comment remains.
    QCOMPARE(titres(), QStringList{"Classement par points et par équipes|"});

    // 20, 20 and 15: places 1, 1 and 3.
    m_db.exec("DELETE FROM tResultat");
    // The teams of the earlier part stay in tEquipe but have no results any more, so they must not
    // come back in the table.
    places(m_db, {{"Xray", 1, 1}, {"Xray", 1, 4}, {"Yankee", 1, 2}, {"Yankee", 1, 3}, {"Zulu", 1, 5}, {"Zulu", 1, 6}});
    // The scope is still the competition. Xray has 12 + 8 = 20, Yankee 11 + 9 = 20, and Zulu 8 for
    // place 5 plus 8 from the plateau for place 6, 16 in all.
    d.pointsPlacingTable = points({12, 11, 9, 8, 8});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *etat));
    // The team after a tie takes the number of its row, 3, not the next free place, 2.
    QCOMPARE(lignes("tImprime1", "PLACE || '|' || NOMEQUIPE || '|' || point"),
             (QStringList{"1|Xray|20", "1|Yankee|20", "3|Zulu|16"}));
}

void TestImpressionsCompetition::placingTableDetailCoupe()
{
    QList<Place> geants;
    // Sixty runners in one team make a detail text of 410 characters with its separators, well
    // over the 255 kept.
    for (int p = 1; p <= 60; ++p)
        geants.append({QStringLiteral("Géants"), 1, p});
    places(m_db, geants);
    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    d.pointsPlacingTable = points({10, 8, 6, 6});
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *reports::ReportDesign::loadNamed("crptStatPT")));
    // value(0) gives an empty string when there is no row, so the size check below fails cleanly
    // where at(0) would abort the run.
    const QString detail = lignes("tImprime1", "detailc").value(0);
    QCOMPARE(detail.size(), 255);
    QVERIFY(detail.startsWith(QStringLiteral("10(1), 8(2), 6(3), 6(4), 6(5), ")));
    // The cut touches the text alone: the total still counts all sixty places, 10 + 8 + 58 * 6 =
    // 366.
    QCOMPARE(lignes("tImprime1", "point"), QStringList{QString::number(10 + 8 + 58 * 6)});
}

void TestImpressionsCompetition::placingTablePage()
{
    places(m_db, {{"Alpha", 1, 1}, {"Bravo", 1, 2}});
    PrintRequest d = demande(TypeImpression::PlacingTable, Portee::Course);
    d.pointsPlacingTable = points({10, 8});
    auto etat = reports::ReportDesign::loadNamed("crptStatPT");
    QVERIFY(PrepareEtatPlacingTable(m_db, *m_moteur, d, *etat));
    const auto pages = mettreEnPage(*m_moteur, *etat);
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    // The texts come from different sources: the title and subtitle from the preparation, the team
    // and its detail from the print table, and the column heading from the design.
    for (const char *t : {"Classement par points et par équipes - Seniors", "Départ 10h", "Alpha", "10(1)", "Points"})
        QVERIFY2(textes.contains(QString::fromUtf8(t)), t);
    const QString texte = textePdf(m_dir.path(), *pages);
    QVERIFY(texte.contains(QStringLiteral("Classement par points et par équipes")));
    QVERIFY(texte.contains(QStringLiteral("Bravo")));
}

void TestImpressionsCompetition::placingTableEchecEcriture_data()
{
    // The value goes straight into PortEchec::debutPasse, so 0 and 80 are the only ones with a
    // meaning.
    QTest::addColumn<int>("passe");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("evenement");
    // Each row names a table and the kind of write done on it in that pass. The pair has to match
    // what the preparation really does, or the trigger never fires and the test fails further
    // down.
    QTest::newRow("scoring") << 0 << "tImptemp"
                             << "INSERT";
    QTest::newRow("ranking") << 80 << "tImprime1"
                             << "UPDATE";
}

// A write refused inside either transaction of the placing table: the
// transaction is rolled back before the one error is shown, nothing is
// shown, and the next print works.
void TestImpressionsCompetition::placingTableEchecEcriture()
{
    QFETCH(int, passe);
    QFETCH(QString, table);
    QFETCH(QString, evenement);
    places(m_db, {{"Alpha", 1, 1}, {"Bravo", 1, 2}, {"Charlie", 1, 3}});
    // This test has its own port and engine, as it needs windows, a model and an armed failure;
    // the separate file name keeps it off the print database of m_moteur.
    PortEchec ui;
    printtest::FenetresModele fenetres;
    cImpression moteur(ui, m_dir.filePath(QStringLiteral("base/echecImpr.db")));
    moteur.base().setAttenteEssai(0);
    moteur.setFenetres(&fenetres);
    ConfigImpression modele(m_db, ui, moteur);
    // The two refer to each other: the model is built on the engine, which already has the
    // windows, so the windows can only learn of the model afterwards.
    fenetres.modele = &modele;
    // The points come through this callback instead of the request, as they do for a print started
    // from the dialog. Saving them just reports success.
    modele.chargerPoints = [] { return points({10, 8, 6}); };
    modele.enregistrerPoints = [](const OrderedMap<qint32> &) { return true; };
    ImpressionsPreparees preparees(m_db, ui);
    // Ties the print type to its design, its progress message and the preparation function, which
    // the engine then calls by type.
    preparees.ajouter(TypeImpression::PlacingTable, QStringLiteral("crptStatPT"),
                      QStringLiteral("Préparation de l'impression des statistiques."), PrepareEtatPlacingTable);

    moteur.Imprime(preparees, demande(TypeImpression::PlacingTable, Portee::Course));
    // Armed only after Imprime(), so that nothing done there can use the failure up; the click on
    // the printer button is what must meet it.
    ui.impression = &moteur.base().bdd();
    ui.debutPasse = passe;
    ui.table = table;
    ui.evenement = evenement;
    modele.cliquer(QStringLiteral("cmdPrinter(0)"));
    QVERIFY(ui.debutPasse < 0); // the write was made to fail
    QCOMPARE(fenetres.affichages.size(), 0);
    // The sum accepts an error shown as a dialog or as a message, but only one of the two and only
    // once.
    QCOMPARE(ui.errorDialogs.size() + ui.messages.size(), 1);
    QCOMPARE(moteur.base().bdd().transactionDepth(), 0);

    // Same dialog, same button: the trigger went with the rollback and the port is disarmed, so
    // this time the print succeeds. The error count stays at 1, which shows that nothing new was
    // reported.
    modele.cliquer(QStringLiteral("cmdPrinter(0)"));
    QCOMPARE(fenetres.affichages.size(), 1);
    QCOMPARE(ui.errorDialogs.size() + ui.messages.size(), 1);
    QVERIFY(fenetres.affichages.first()->texts(0).contains(QStringLiteral("Alpha")));
}

// --- qualified list ---------------------------------------------------------

void TestImpressionsCompetition::conditions_data()
{
    QTest::addColumn<QVariantList>("criteres"); // categorie, sexe, nbathleteqind, perfmin; repeated
    QTest::addColumn<QString>("texte");
    // With both a count and a minimum the text joins them by "ou"; with one of them it stands
    // alone, and with neither the arrow is left with nothing after it.
    QTest::newRow("count or minimum, then count")
        << QVariantList{"JU", "F", 3, "00h35'00''", "ES", "F", 2, QVariant()} << "JUF->3 ou 00h35'00''; ESF->2";
    QTest::newRow("minimum only") << QVariantList{"SE", "M", QVariant(), "35'00''"} << "SEM->35'00''";
    QTest::newRow("neither") << QVariantList{"CA", "F", QVariant(), QVariant()} << "CAF->";
    QTest::newRow("none") << QVariantList{} << "";
}

void TestImpressionsCompetition::conditions()
{
    QFETCH(QVariantList, criteres);
    QFETCH(QString, texte);
    // Takes the flat list four values at a time. The i + 3 bound ignores an incomplete group and
    // makes the empty list insert nothing.
    for (qsizetype i = 0; i + 3 < criteres.size(); i += 4)
        m_db.exec(
            "INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind, perfmin) VALUES (1, ?, ?, ?, ?)",
            {criteres[i], criteres[i + 1], criteres[i + 2], criteres[i + 3]});
    // Sorted by the criteria's own number, which is the order of entry: that is why JUF comes
    // before ESF here, and not by category.
    QCOMPARE(conditionsQualifInd(rules::LireCriteresCourse(m_db, 1, {.champ = QStringLiteral("noqualifcourse")})),
             texte);
}

void TestImpressionsCompetition::qualifies()
{
    m_db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind, perfmin) VALUES "
              "(1, 'JU', 'F', 3, '00h35''00'''''), (1, 'ES', 'F', 2, NULL)");
    // The team numbers are given explicitly because the athletes and team results below refer to
    // them.
    m_db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe, noclub) VALUES "
              "(1, 1, 'AC Paris', 1, '075001'), (2, 1, 'US Ivry', 1, '094002')");
    // Name, nationality, race, place and qualification mark. Only the exact mark "qi" makes an
    // athlete printed: "qe", the upper-case "QI" and the empty mark are all left out.
    const QList<std::tuple<const char *, const char *, int, int, const char *>> res{{"ALPHA", "ITA", 1, 1, "qi"},
                                                                                    {"BRAVO", "FRA", 1, 2, "qe"},
                                                                                    {"CHARLIE", "Fra", 1, 3, "QI"},
                                                                                    {"DELTA", "ESP", 2, 1, "qi"},
                                                                                    {"ECHO", "FRA", 2, 2, ""}};
    for (const auto &[nom, nat, course, place, qualif] : res) {
        const int no = athlete(m_db, {{"nom", nom}, {"nationalite", nat}}, course, 1);
        m_db.exec("INSERT INTO tResultat (noengagement, nocourse, place, performance, qualif) SELECT noengagement, ?, "
                  "?, '30''00''''', ? FROM tEngagement_Individuel WHERE noathlete = ?",
                  {course, place, qualif, no});
    }
    // Team results: a plain ranking in each race, a stored filter's row left out.
    m_db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, indiceequipe, place, placecumul, "
              "performancecumul, qualif, nofiltre) VALUES (1, 1, 'AC Paris', 1, 1, '6', '1h30''00''''', 'q', NULL), "
              "(1, 2, 'US Ivry', 1, 2, '9', '1h35''00''''', '', NULL), "
              "(1, 2, 'US Ivry', 1, 1, '9', '1h35''00''''', 'q', 4), "
              "(2, 2, 'US Ivry', 1, 1, '3', '2h00''00''''', 'q', NULL)");

    // Kept for both preparations of this test, which write section visibility and a column heading
    // into the design.
    auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"));
    QVERIFY(PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee::Competition), *etat));
    // Race 2 comes before race 1, as Cross court does before Cross long, so the race number does
    // not decide. Race 1's criteria were entered JU then ES but are listed ES first, and race 2,
    // without criteria, has nothing after "Qualif ind: ".
    QCOMPARE(lignes("tImprime1", "NOCOURSE || '|' || NomEpreuve || '|' || condqualifEq || '|' || condqualif"),
             (QStringList{"2|Cross court|1|Qualif équipe: 1 - Qualif ind: ",
                          "1|Cross long|2|Qualif équipe: 2 - Qualif ind: ESF->2; JUF->3 ou 00h35'00''"}));
    // ALPHA is alone for race 1 and DELTA for race 2, although all five athletes have a place. The
    // nationality is put in brackets with one capital.
    QCOMPARE(lignes("tImprime12", "NOCOURSE || '|' || NOM || '|' || NATIONALITE || '|' || PLACE"),
             (QStringList{"1|ALPHA|(Ita)|1", "2|DELTA|(Esp)|1"}));
    // Each team's total by its own race's ranking: points in race 1, time in race 2.
    QCOMPARE(
        lignes("tImprime2", "NOCOURSE || '|' || NOMEQUIPE || '|' || NoClub || '|' || cumul || '|' || libPerfcumul"),
        (QStringList{"1|AC Paris|075001|6|Nb points", "2|US Ivry|094002|2h00'00''|Temps"}));
    QVERIFY(!etat->suppress(QStringLiteral("Section3")));
    QVERIFY(etat->suppress(QStringLiteral("Section1")));
    QCOMPARE(etat->Text(QStringLiteral("Texte8")), QStringLiteral("Nom de l'équipe + n°"));

    // One race: its line is left out; the competition's labels head the column.
    m_db.exec("UPDATE tCompetition SET implibclubmsl = -1");
    // Prepared again with the same design, so the section shown for the competition has to be
    // hidden explicitly and the heading replaced.
    QVERIFY(PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee::Course), *etat));
    QCOMPARE(lignes("tImprime1", "NOCOURSE"), QStringList{"1"});
    QVERIFY(etat->suppress(QStringLiteral("Section3")));
    QCOMPARE(etat->Text(QStringLiteral("Texte8")), QStringLiteral("Club / Equipe"));
    // ALPHA has no club of his own: the label is that of club 075001, which his team carries.
    QCOMPARE(lignes("tImprime12", "NOMEQUIPE"), QStringList{"ACP 75"});
}

void TestImpressionsCompetition::qualifiesConditionsInTheGridOrder_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QString>("conditions");
    // Entered JU, ES, then SE: the sheet lists them as the criteria grid of
    // the printing race shows them, by category until a header is clicked.
    QTest::newRow("by category") << "categorie" << false << "ESF->2; JUF->3 ou 00h35'00''; SEM->4";
    QTest::newRow("by category, descending") << "categorie" << true << "SEM->4; JUF->3 ou 00h35'00''; ESF->2";
    // M comes before F in descending order, so SEM leads; the two F criteria follow as JUF then
    // ESF.
    QTest::newRow("by sex, descending") << "sexe" << true << "SEM->4; JUF->3 ou 00h35'00''; ESF->2";
    // The counts are 2 for ES, 3 for JU and 4 for SE, hence this order.
    QTest::newRow("by number of athletes") << "nbathleteqind" << false << "ESF->2; JUF->3 ou 00h35'00''; SEM->4";
}

void TestImpressionsCompetition::qualifiesConditionsInTheGridOrder()
{
    QFETCH(QString, champ);
    QFETCH(bool, decroissant);
    QFETCH(QString, conditions);
    m_db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind, perfmin) VALUES "
              "(1, 'JU', 'F', 3, '00h35''00'''''), (1, 'ES', 'F', 2, NULL), (1, 'SE', 'M', 4, NULL)");
    // A result is needed for anything to be prepared: without one PrepareEtatQualif returns false,
    // as qualifiesRien() shows.
    const int no = athlete(m_db, {{"nom", "ALPHA"}}, 1, 1);
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, place, qualif) SELECT noengagement, 1, 1, 'qi' "
              "FROM tEngagement_Individuel WHERE noathlete = ?",
              {no});
    PrintRequest d = demande(TypeImpression::Qualifies, Portee::Course);
    // The sort travels in the request as the column and its direction, the state of the grid at
    // the time of printing.
    d.triCriteres = {champ, decroissant};
    auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"));
    QVERIFY(PrepareEtatQualif(m_db, *m_moteur, d, *etat));
    // condqualifInd holds the individual conditions by themselves, whereas condqualif puts the
    // number of qualified teams in front of them.
    QCOMPARE(lignes("tImprime1", "condqualifInd"), QStringList{conditions});
}

void TestImpressionsCompetition::qualifiesTitres_data()
{
    // The scope is carried as an int and cast back in the test, which avoids a metatype for the
    // enum. The same is done in qualifiesRien_data().
    QTest::addColumn<int>("portee");
    QTest::addColumn<QString>("niveau");
    QTest::addColumn<QString>("titre");
    // The level is a code: 2 reads InterRégional, 0 Départemental and 3 National. The scope picks
    // the first part: the competition is not named, the event and the race are.
    QTest::newRow("competition") << int(Portee::Competition) << "2"
                                 << "Qualification sur la compétition - Niveau InterRégional";
    QTest::newRow("event") << int(Portee::Epreuve) << "0"
                           << "Qualification sur la liste d'engagé(e)s : Cross long - Niveau Départemental";
    QTest::newRow("race") << int(Portee::Course) << "3"
                          << "Qualification sur la course : Seniors - Niveau National";
    // Without a level the heading says nothing of it.
    QTest::newRow("no level") << int(Portee::Course) << ""
                              << "Qualification sur la course : Seniors";
    // A blank is treated like an empty level, and so is a code outside the list: the separator
    // goes together with the level's name.
    QTest::newRow("blank level") << int(Portee::Epreuve) << " "
                                 << "Qualification sur la liste d'engagé(e)s : Cross long";
    QTest::newRow("level outside the list") << int(Portee::Competition) << "9"
                                            << "Qualification sur la compétition";
}

void TestImpressionsCompetition::qualifiesTitres()
{
    QFETCH(int, portee);
    QFETCH(QString, niveau);
    QFETCH(QString, titre);
    // The level is the race's own competition's, whatever else is open.
    m_db.exec("UPDATE tCompetition SET niveaucompet = ?", {niveau});
    // Added after the update, which has no WHERE clause and would otherwise change this
    // competition's level as well.
    m_db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, niveaucompet) VALUES (2, 'Autre', '5')");
    QCOMPARE(titreQualif(m_db, demande(TypeImpression::Qualifies, Portee(portee))), titre);
}

void TestImpressionsCompetition::qualifiesRien_data()
{
    QTest::addColumn<int>("portee");
    QTest::newRow("race") << int(Portee::Course);
    QTest::newRow("event") << int(Portee::Epreuve);
    QTest::newRow("competition") << int(Portee::Competition);
}

void TestImpressionsCompetition::qualifiesRien()
{
    QFETCH(int, portee);
    // Neither result nor team result: nothing to print.
    QVERIFY(!PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee(portee)),
                               *reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"))));
    // Nor the open row that nobody typed, with its place, left in the race.
    m_db.exec("INSERT INTO tResultat (nocourse, performancen, place) VALUES (1, 99999999, 1)");
    // The open row has a place but no entry behind it, so it does not count as a result and the
    // answer stays false for every scope.
    QVERIFY(!PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee(portee)),
                               *reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"))));
    // The rest is checked for the race scope only; the event and competition rows of the data end
    // here.
    if (Portee(portee) != Portee::Course)
        return;
    // Results without anyone qualified: the races with their conditions.
    const int no = athlete(m_db, {{"nom", "ALPHA"}});
    // qualif is left NULL: a typed result of an entered athlete, but nobody qualified.
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, place) SELECT noengagement, 1, 1 FROM "
              "tEngagement_Individuel WHERE noathlete = ?",
              {no});
    QVERIFY(PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee::Course),
                              *reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"))));
    // The race's line is still written with its 2 team places; the individual conditions are empty
    // because no criterion was entered.
    QCOMPARE(lignes("tImprime1", "condqualif"), QStringList{"Qualif équipe: 2 - Qualif ind: "});
    QCOMPARE(lignes("tImprime12", "NOM"), QStringList{});
}

void TestImpressionsCompetition::qualifiesPage()
{
    m_db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (1, 'SE', 'M', 10)");
    m_db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe) VALUES (1, 1, 'AC Paris', 1)");
    const int a = athlete(m_db, {{"nom", "ALPHA"}, {"prenom", "Jean"}}, 1, 1);
    // The second athlete is entered in event 2, so that his result belongs to race 2.
    const int b = athlete(m_db, {{"nom", "DELTA"}, {"prenom", "Luc"}}, 2, 1);
    // The CASE sends the first athlete's result to race 1 and the other's to race 2. The first
    // number is therefore bound twice, once for the CASE and once for the IN list.
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, place, performance, qualif) SELECT noengagement, "
              "CASE WHEN noathlete = ? THEN 1 ELSE 2 END, 1, '30''00''''', 'qi' FROM tEngagement_Individuel WHERE "
              "noathlete IN (?, ?)",
              {a, a, b});
    // The team qualified: its scorers and its members who do not score are
    // all qualified with it ("qe"), and all listed.
    m_db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, indiceequipe, place, placecumul, qualif, "
              "detailc, detailnc) VALUES (1, 1, 'AC Paris', 1, 1, '17', 'q', 'BRAVO Paul (2), CHARLIE Max (15)', "
              "'ECHO Guy (21), FOX Léa (30)')");
    // A second team whose detailnc is NULL: it must be printed without the line of members who do
    // not score, which is why that line is counted once below.
    m_db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe) VALUES (2, 1, 'US Ivry', 1)");
    m_db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, indiceequipe, place, placecumul, qualif, "
              "detailc, detailnc) VALUES (1, 2, 'US Ivry', 1, 2, '20', 'q', 'GOLF Ian (4), HOTEL Eva (16)', NULL)");
    auto etat = reports::ReportDesign::loadNamed(QStringLiteral("crptQualif"));
    QVERIFY(PrepareEtatQualif(m_db, *m_moteur, demande(TypeImpression::Qualifies, Portee::Competition), *etat));
    const auto pages = mettreEnPage(*m_moteur, *etat);
    QVERIFY(pages);
    // Joined into one text so that the searches below can match part of an item and compare
    // positions over the page.
    const QString tout = pages->texts(0).join(QLatin1Char('\n'));
    // Each athlete under his own race only.
    QVERIFY(tout.indexOf(QStringLiteral("Cross court - Juniors")) < tout.indexOf(QStringLiteral("DELTA")));
    // Together with the checks around it this fixes the sequence: heading of race 2, DELTA,
    // heading of race 1, ALPHA.
    QVERIFY(tout.indexOf(QStringLiteral("DELTA")) < tout.indexOf(QStringLiteral("Cross long - Seniors")));
    QVERIFY(tout.indexOf(QStringLiteral("Cross long - Seniors")) < tout.indexOf(QStringLiteral("ALPHA")));
    // Race 1 ranks by points, so the total comes from placecumul, 17, with the matching label.
    QVERIFY(tout.contains(QStringLiteral("Nb points : 17")));
    for (const char *membre :
         {"BRAVO Paul (2)", "CHARLIE Max (15)", "ECHO Guy (21)", "FOX Léa (30)", "GOLF Ian (4)", "HOTEL Eva (16)"})
        QVERIFY2(tout.contains(QString::fromUtf8(membre)), membre);
    // The members who do not score on a line of their own, under their team's.
    QCOMPARE(tout.count(QStringLiteral("Ne comptent pas : ")), 1);
    // The line must fall between the first team's scorers and the second team's, who start with
    // GOLF; a missing line would give -1 and fail here.
    QVERIFY(tout.indexOf(QStringLiteral("Ne comptent pas : ECHO Guy (21)")) > tout.indexOf(QStringLiteral("BRAVO")));
    QVERIFY(tout.indexOf(QStringLiteral("Ne comptent pas : ECHO Guy (21)")) < tout.indexOf(QStringLiteral("GOLF")));
    // The teams' heading over the race that has some only.
    QCOMPARE(tout.count(QStringLiteral("Equipes qualifiées")), 1);
    // Race 2 prints first and has no team, so the single heading has to come after race 1's
    // athlete.
    QVERIFY(tout.indexOf(QStringLiteral("Equipes qualifiées")) > tout.indexOf(QStringLiteral("ALPHA")));
    const QString texte = textePdf(m_dir.path(), *pages);
    // (pdftotext reads "fi" as one ligature)
    QVERIFY2(texte.contains(QStringLiteral("sur la compétition - Niveau InterRégional")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral("SEM->10")));
    QVERIFY(texte.contains(QStringLiteral("Ne comptent pas : ECHO Guy (21)")));
}

// Supplies main() and runs the private slots. The .moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestImpressionsCompetition)
#include "tst_impressionscompetition.moc"
