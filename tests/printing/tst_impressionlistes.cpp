// Entry lists, bib labels and individual result prints, from the working
// tables to the print database, the pages and the PDF text.

#include "platform/Database.h"
#include "printing/ConfigImpression.h"
#include "printing/Impression.h"
#include "printing/ImpressionEngagements.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/PageText.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace qp;
using namespace qp::printing;
using qp::test::firstColumn;
using qp::test::mettreEnPage;
using qp::test::pageText;
using qp::test::textePdf;

namespace
{

// One competition, one event "10 km" with its race of 10,000 m (race 1),
// two teams, twelve finishers: SEM and VEM, an HC athlete, a DNF, an
// Italian; two entries without result.
void remplir(Database &db)
{
    db.exec("PRAGMA foreign_keys = OFF");
    db.exec(
        "INSERT INTO tCompetition (nocompetition, nomcompetition, lieucompetition, debutcompetition, uniteallure, "
        "formatperf, implibclubmsl) VALUES (1, 'Cross de Vindar', 'Vindar', '2026-12-13', '0', 'xxhxx''xx''''', 0)");
    db.exec(
        "INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES (1, 1, '10 km')");
    db.exec(
        "INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, distancecourse, heurecourse, ordreedit, "
        "epreuveduree, classementpt) VALUES (1, 1, 'Course A', 10000, '2026-12-13T10:30:00', 1, 0, 'P')");
    db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe, typeparticipant) VALUES "
            "(1, 1, 'AC Paris', 1, 'CLUB'), (2, 1, 'US Ivry', 1, 'CLUB')");
    struct A {
        const char *nom;
        const char *categorie;
        const char *nationalite;
        int equipe;
        int dossard;
        QVariant place;
        const char *perf;
        QVariant perfn;
        bool hc;
    };
    const QList<A> athletes = {{"ALPHA", "SE", "FRA", 1, 101, 1, "30'00''", 3000, false},
                               {"BRAVO", "VE", "ITA", 2, 102, 2, "31'00''", 3100, false},
                               {"CHARLIE", "SE", "FRA", 1, 103, 3, "32'00''", 3200, false},
                               {"DELTA", "SE", "FRA", 2, 104, 4, "33'00''", 3300, true},
                               {"ECHO", "VE", "FRA", 1, 105, 4, "33'30''", 3330, false},
                               {"FOXTROT", "SE", "FRA", 2, 106, 5, "34'00''", 3400, false},
                               {"GOLF", "VE", "FRA", 1, 107, 6, "35'00''", 3500, false},
                               {"HOTEL", "SE", "FRA", 2, 108, 7, "36'00''", 3600, false},
                               {"INDIA", "VE", "FRA", 1, 109, 8, "37'00''", 3700, false},
                               {"JULIETT", "SE", "FRA", 2, 110, 9, "41'00''", 4100, false},
                               {"KILO", "VE", "FRA", 1, 111, 10, "42'00''", 4200, false},
                               {"LIMA", "SE", "FRA", 2, 112, 9999991, "DNF", QVariant(), false},
                               {"MIKE", "SE", "FRA", 1, 113, QVariant(), nullptr, QVariant(), false},
                               {"NOVEMBER", "VE", "FRA", 2, 123, QVariant(), nullptr, QVariant(), false}};
    int n = 0;
    for (const A &a : athletes) {
        ++n;
        db.exec("INSERT INTO tAthlete (noathlete, nocompetition, nom, prenom, categorie, sexe, nationalite, nolicence, "
                "anneenaissance, adresse1, codepostal, ville) VALUES (?, 1, ?, 'Jean', ?, 'M', ?, ?, '1980', "
                "'1 rue du Stade', '75001', 'Paris')",
                {n, a.nom, a.categorie, a.nationalite, QString::number(100000 + n)});
        db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, noequipe, dossard, "
                "hc, cotisationpaye, certifmedicalfourni, invite) VALUES (?, 1, ?, ?, ?, ?, -1, -1, 0)",
                {n, n, a.equipe, a.dossard, Database::toStored(a.hc)});
        if (a.perf)
            db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
                    "(?, 1, ?, ?, ?)",
                    {n, a.perf, a.perfn, a.place});
    }
    db.exec("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, indiceequipe, place, placecumul, detailc) "
            "VALUES (1, 1, 'AC Paris', 1, 1, '10', 'ALPHA (1) - CHARLIE (3)'), "
            "(1, 2, 'US Ivry', 1, 2, '11', 'BRAVO (2) - FOXTROT (5)')");
}

// The requests the commands make over race 1 of event 1 of competition 1.
PrintRequest demandeResultats(TypeImpression code, qint32 noCourse = 1)
{
    PrintRequest d = PrintRequest::of(code);
    d.classe = ClasseImprimable::cResultatInd;
    d.portee = code == TypeImpression::ResultatIndCourse    ? Portee::Course
               : code == TypeImpression::ResultatIndEpreuve ? Portee::Epreuve
                                                            : Portee::Competition;
    d.noCompetition = 1;
    d.noEpreuve = 1;
    d.noCourse = noCourse;
    return d;
}

// The competition's results printed through the stored filters of its races.
PrintRequest demandeFiltresEnregistres()
{
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCompetition, 1);
    d.filtre = {QStringLiteral("True"), {}};
    d.tri = TriImpression::Epreuves;
    OptionsResultats o;
    o.impFiltreEnreg = true;
    d.resultats = o;
    return d;
}

PrintRequest demandeEngagements(TypeImpression code)
{
    PrintRequest d = PrintRequest::of(code);
    d.classe = ClasseImprimable::cEpreuveInd;
    d.portee = code == TypeImpression::EngagementCompetition ? Portee::Competition : Portee::Epreuve;
    d.noCompetition = 1;
    d.noEpreuve = 1;
    return d;
}

// The PDF of the pages read back: the line that names `nom`, its blanks
// folded (an empty text when none does).
std::function<QString(const QString &)> lignesDuPdf(const QString &dossier, const reports::PageModel &pages)
{
    const QStringList lignes = textePdf(dossier, pages).split(QLatin1Char('\n'));
    return [lignes](const QString &nom) {
        for (const QString &l : lignes)
            if (l.contains(nom))
                return l.simplified();
        return QString();
    };
}

// An Ekiden event (5) whose leg 2 (race 3) holds four runners: ALPHA (team
// 1) in 24'00'', BRAVO (team 2) in 25'00'', CHARLIE (team 1) who did not
// finish (his leg time none, the team's "DNF"), DELTA (team 2) without a
// time yet; and a row nobody typed. Places and cumulative times are the
// teams'.
void remplirRelais(Database &db)
{
    db.exec("INSERT INTO tEpreuveCompetitionEk (noepreuvecompetition, nocompetition, nomepreuve) "
            "VALUES (5, 1, 'Ekiden')");
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionek, nomcourse, distancecourse, ordreedit, "
            "epreuveduree) VALUES (3, 5, 'Relais 2', 5000, 2, 0)");
    db.exec("INSERT INTO tEngagementEkiden (noengagement, noepreuvecompetition, noequipe) VALUES "
            "(51, 5, 1), (52, 5, 2), (53, 5, 1), (54, 5, 2)");
    db.exec("INSERT INTO tCompositionRelais (nocompositionrelais, noengagement, noathlete, ordreathlete, dossard) "
            "VALUES (61, 51, 1, 2, 512), (62, 52, 2, 2, 522), (63, 53, 3, 2, 532), (64, 54, 4, 2, 542)");
    db.exec("INSERT INTO tResultat (nocompositionrelais, nocourse, performance, performancen, performanceind, "
            "performanceindn, place) VALUES "
            "(63, 3, 'DNF', NULL, NULL, NULL, 9999991), "
            "(62, 3, '50''00''''', 5000, '25''00''''', 2500, 2), "
            "(61, 3, '48''24''''', 4824, '24''00''''', 2400, 1), "
            "(64, 3, NULL, NULL, NULL, NULL, NULL), "
            "(NULL, 3, NULL, NULL, NULL, NULL, 3)");
}

PrintRequest demandeRelais()
{
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 3);
    d.typeGestion = reference::TypeGestion::Ekiden;
    d.classe = ClasseImprimable::cResultatEk;
    d.noEpreuve = 5;
    return d;
}

} // namespace

class TestImpressionListes : public QObject
{
    Q_OBJECT

    qp::test::DatabaseCopies m_copies;
    QTemporaryDir m_dir;
    Database m_db;
    qp::test::ScriptedInteraction m_ui;
    std::unique_ptr<cImpression> m_moteur;

    QStringList colonne(const QString &champ)
    {
        return firstColumn(m_moteur->base().bdd(),
                           QStringLiteral("SELECT %1 FROM tImprime1 ORDER BY rowid").arg(champ));
    }
    // A second event, "5 km", whose entries wear bibs 1 to 3, below the
    // first event's.
    void secondeEpreuve()
    {
        m_db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES "
                  "(2, 1, '5 km')");
        for (int i = 1; i <= 3; ++i)
            m_db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (2, ?, ?)",
                      {i, i});
    }
    // The printed family names, in print order.
    QStringList noms()
    {
        QStringList out;
        for (const QString &nom : colonne(QStringLiteral("NomPrenom")))
            out << nom.section(QLatin1Char(' '), 0, 0);
        return out;
    }

private slots:
    void initTestCase() { m_copies.create(); }
    void init()
    {
        m_db.close();
        m_db.open(m_copies.copy());
        remplir(m_db);
        m_ui.messages.clear();
        m_moteur = std::make_unique<cImpression>(m_ui, m_dir.filePath(QStringLiteral("base/posteImpr.db")));
        m_moteur->base().setAttenteEssai(0);
    }
    void cleanup() { m_moteur.reset(); }

    void designsLoad_data();
    void designsLoad();
    void resultatsCourseAPlat();
    void resultatsParCategorie();
    void placesFiltreesParEquipeDUnClub_data();
    void placesFiltreesParEquipeDUnClub();
    void relaisParEquipeDUnClub();
    void statutsSansPlace_data();
    void statutsSansPlace();
    void relaisLeTempsDuParcours_data();
    void relaisLeTempsDuParcours();
    void relaisDeLaCompetitionParPlaces_data();
    void relaisDeLaCompetitionParPlaces();
    void courseAdapteeSansPlace_data();
    void courseAdapteeSansPlace();
    void libellesSansUneDeLeursParties_data();
    void libellesSansUneDeLeursParties();
    void resultatsCourseParLeDialogue_data();
    void resultatsCourseParLeDialogue();
    void resultatsFiltres();
    void equipesEntrantDansLeClassement_data();
    void equipesEntrantDansLeClassement();
    void sansPlaceApresLesPlaces_data();
    void sansPlaceApresLesPlaces();
    void ligneNonSaisieNullePart_data();
    void ligneNonSaisieNullePart();
    void chaqueTriImprimeSesLignes_data();
    void chaqueTriImprimeSesLignes();
    void resultatsFiltresEnregistres();
    void filtreEnregistreDUnSexe();
    void limiteDUneCourseEnDuree();
    void limiteSurLaMeilleurePerformance_data();
    void limiteSurLaMeilleurePerformance();
    void conditionsFiltre_data();
    void conditionsFiltre();
    void presse();
    void titresParPortee_data();
    void titresParPortee();
    void resultatsClubReel_data();
    void resultatsClubReel();
    void deuxCoursesMelees();
    void nomsEnOrdreFrancais();
    void equipesSousLesResultats();
    void equipesSeulesSurLaDernierePage();
    void parCategorieSansPageDEntetesSeules();
    void plageDuPoste_data();
    void plageDuPoste();
    void quaranteMilleArrivants();
    void titresEngagements_data();
    void titresEngagements();
    void litigesEtNonPresents();
    void engagementsDansLOrdreDeLaGrille_data();
    void engagementsDansLOrdreDeLaGrille();
    void engagementsParClubReel_data();
    void engagementsParClubReel();
    void engagementsClubReel_data();
    void engagementsClubReel();
    void totalSuitSonLibelleDUneImpressionALAutre();
    void entreesDeLaCompetitionParLeDialogue();
    void toutesCategoriesDesEngages_data();
    void toutesCategoriesDesEngages();
    void etiquettes();
    void etiquettesDeLaCompetitionDansLOrdreDeLaGrille();
    void etiquettesSansFormat_data();
    void etiquettesSansFormat();
};

// Every design of the program loads: its file reads, its expressions parse.
void TestImpressionListes::designsLoad_data()
{
    QTest::addColumn<QString>("nom");
    const QStringList fichiers = QDir(QStringLiteral(":/reports")).entryList({QStringLiteral("*.xml")}, QDir::Files);
    QVERIFY(fichiers.contains(QStringLiteral("crptResultat_Ind.xml")));
    for (const QString &fichier : fichiers)
        QTest::newRow(qPrintable(fichier)) << QFileInfo(fichier).completeBaseName();
}

void TestImpressionListes::designsLoad()
{
    QFETCH(QString, nom);
    const auto etat = reports::ReportDesign::loadNamed(nom);
    QVERIFY(etat);
    QCOMPARE(etat->name(), nom);
    // A total line: the label before a count holds its whole text, with room
    // for a screen's wider hinted glyphs (an eighth).
    for (const reports::Section &section : etat->sections())
        for (const reports::ReportObject &compte : section.objects) {
            if (compte.kind != reports::ObjectKind::Count)
                continue;
            for (const reports::ReportObject &libelle : section.objects)
                if (libelle.kind == reports::ObjectKind::Text && libelle.top == compte.top &&
                    libelle.left < compte.left)
                    QVERIFY2(reports::textWidth(libelle.font, libelle.text) * 9 / 8 <= libelle.width &&
                                 libelle.left + libelle.width <= compte.left,
                             qPrintable(libelle.name + QStringLiteral(" : ") + libelle.text));
        }
}

void TestImpressionListes::resultatsCourseAPlat()
{
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    QCOMPARE(d.cadre, CadreImpression::ResultatsCourse);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(imprime->name(), QStringLiteral("crptResultat_Ind"));

    // Race places, HC shown, the DNF with no place, in the race nor in its category.
    QCOMPARE(colonne("place"), QStringList({"1", "2", "3", "HC", "4", "5", "6", "7", "8", "9", "10", ""}));
    QCOMPARE(colonne("placen").last(), QStringLiteral("9999991"));
    QCOMPARE(colonne("placecateg"),
             QStringList({"1", "1", "2", "<null>", "2", "3", "3", "4", "4", "5", "5", "<null>"}));
    QCOMPARE(colonne("Nationalite").at(1), QStringLiteral("(Ita)"));
    QCOMPARE(colonne("distance").first(), QStringLiteral("10km000m"));
    QCOMPARE(colonne("NomEpreuve").first(), QStringLiteral("10 km1"));
    QCOMPARE(colonne("nomfiltre").first(), QStringLiteral(" "));
    const QString allure = colonne("allure").first();
    QVERIFY(allure.startsWith(QLatin1String("20")));

    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), 1);
    const QString texte = textePdf(m_dir.path(), *pages);
    for (const QString &attendu : {QStringLiteral("Pl/cat"), QStringLiteral("Licence"), QStringLiteral("km/h"),
                                   QStringLiteral("HC"), QStringLiteral("(Ita)"), QStringLiteral("10km000m"), allure,
                                   QStringLiteral("Résultats individuels : Course A")})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu));
}

void TestImpressionListes::resultatsParCategorie()
{
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = TriImpression::CourseCategorie;
    OptionsResultats o;
    o.triImpressionCateg = true;
    d.resultats = o;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    reports::ReportDesign &etat = *imprime;
    QCOMPARE(etat.name(), QStringLiteral("crptResultat_Ind_Categ"));
    QCOMPARE(etat.formulas().text(QStringLiteral("Rupture")), QStringLiteral("{tImprime1.CategorieSexe} "));
    QCOMPARE(etat.object(QStringLiteral("Champ6"))->width, 1000);
    QCOMPARE(etat.object(QStringLiteral("Champ28"))->left, 2 * 100 + 1000 + 60);
    // Seniors (order 18) before veterans (20), each by place.
    QCOMPARE(colonne("CategorieSexe"),
             QStringList({"SEM", "SEM", "SEM", "SEM", "SEM", "SEM", "SEM", "VEM", "VEM", "VEM", "VEM", "VEM"}));
    QCOMPARE(colonne("place").mid(0, 7), QStringList({"1", "3", "HC", "5", "7", "9", ""}));
    QCOMPARE(colonne("Ordre").first(), QStringLiteral("18"));
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre7 FROM tTitre"), QStringList{"10km000m"});
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre6 FROM tTitre"), QStringList{"10:30"});

    // By team: the other formula and width; the same design object.
    reports::ReportDesign *avant = imprime;
    o.triImpressionCateg = false;
    o.triImpressionEquipe = true;
    d.resultats = o;
    d.tri = TriImpression::CourseEquipe;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(imprime, avant);
    QCOMPARE(etat.formulas().text(QStringLiteral("Rupture")), QStringLiteral("{tImprime1.NomEquipe}"));
    QCOMPARE(etat.object(QStringLiteral("Champ6"))->width, 4000);
    QCOMPARE(colonne("NomEquipe").first(), QStringLiteral("AC Paris 1"));
    const auto pages = mettreEnPage(*m_moteur, etat);
    QVERIFY(pages);
    QVERIFY(pages->texts(0).contains(QStringLiteral("US Ivry 1")));
}

// Printed by team with a filter, each team's runners are counted 1, 2, 3
// in its own group, whatever club labels the sort met: two teams of one
// label (indexes 1 and 2) when the competition prints labels, two names of
// one label when it prints names, a team whose winner alone has a labelled
// club. Sorted on the label, the runners of one printed team came apart
// and every change started the count again (1, 1, 1..., or the winner
// counted 6th).
void TestImpressionListes::placesFiltreesParEquipeDUnClub_data()
{
    QTest::addColumn<bool>("libelles");
    QTest::addColumn<QString>("athletes"); // whose own club has the label
    QTest::addColumn<QStringList>("equipes");
    QTest::newRow("label printed, indexes 1 and 2") << true << "" << QStringList{"PARIS ATHLE 1", "PARIS ATHLE 2"};
    QTest::newRow("names printed, one label") << false << "" << QStringList{"AC Paris 1", "US Ivry 1"};
    // The winner's own club has a label, his team mates' none.
    QTest::newRow("names printed, the winner's club labelled")
        << false << "ALPHA" << QStringList{"AC Paris 1", "US Ivry 1"};
}

void TestImpressionListes::placesFiltreesParEquipeDUnClub()
{
    QFETCH(bool, libelles);
    QFETCH(QString, athletes);
    QFETCH(QStringList, equipes);
    m_db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'Paris Athlé', 'PARIS ATHLE')");
    if (athletes.isEmpty())
        m_db.exec("UPDATE tAthlete SET noclubreel = '075001'");
    else
        m_db.exec("UPDATE tAthlete SET noclubreel = '075001' WHERE nom = ?", {athletes});
    m_db.exec("UPDATE tCompetition SET implibclubmsl = ?", {libelles ? -1 : 0});
    if (libelles)
        m_db.exec("UPDATE tEquipe SET nomequipe = 'AC Paris', indiceequipe = 2 WHERE noequipe = 2");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {QStringLiteral("tResultat.Place <= ?"), {10}};
    d.tri = TriImpression::CourseEquipe;
    OptionsResultats o;
    o.triImpressionEquipe = true;
    o.filtreImp = true;
    d.resultats = o;
    QVERIFY(res.Imprime(*m_moteur, d));
    QStringList lignes;
    const QStringList equipe = colonne("NomEquipe");
    const QStringList place = colonne("place");
    const QStringList reelle = colonne("placecateg");
    for (qsizetype i = 0; i < equipe.size(); ++i)
        lignes << equipe[i] + "|" + place[i] + "|" + reelle[i];
    // The counts in each team; the race's places beside them.
    QCOMPARE(lignes, (QStringList{equipes[0] + "|1|1", equipes[0] + "|2|3", equipes[0] + "|3|4", equipes[0] + "|4|6",
                                  equipes[0] + "|5|8", equipes[0] + "|6|10", equipes[1] + "|1|2", equipes[1] + "|HC|HC",
                                  equipes[1] + "|2|5", equipes[1] + "|3|7", equipes[1] + "|4|9"}));
}

// An Ekiden leg printed by team with a filter, the competition printing
// club labels: the runners of one printed group (the label of their own
// club) are counted 1, 2 together, whatever relay team they run for. Sorted
// on the relay teams' names, AC Paris's runner without a label came between
// ALPHA and BRAVO, and BRAVO was counted 1st of his group again.
void TestImpressionListes::relaisParEquipeDUnClub()
{
    remplirRelais(m_db);
    m_db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'Paris Athlé', 'PARIS ATHLE')");
    m_db.exec("UPDATE tAthlete SET noclubreel = '075001' WHERE nom IN ('ALPHA', 'BRAVO')");
    m_db.exec("UPDATE tCompetition SET implibclubmsl = -1");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeRelais();
    d.tri = TriImpression::CourseEquipeEkiden;
    d.filtre = {QStringLiteral("TRUE AND tResultat.nocourse >= ?"), {1}};
    OptionsResultats o;
    o.triImpressionEquipe = true;
    o.filtreImp = true;
    d.resultats = o;
    QVERIFY(res.Imprime(*m_moteur, d));
    QStringList lignes;
    const QStringList equipe = colonne("NomEquipe");
    const QStringList place = colonne("place");
    const QStringList nom = noms();
    for (qsizetype i = 0; i < equipe.size(); ++i)
        lignes << equipe[i] + "|" + nom[i] + "|" + place[i];
    QCOMPARE(lignes, (QStringList{"AC Paris 1|CHARLIE|", "PARIS ATHLE 1|ALPHA|1", "PARIS ATHLE 1|BRAVO|2",
                                  "US Ivry 1|DELTA|<null>"}));
}

// The results of an Ekiden competition, of its event and for the press
// order each leg's rows as the individual ones do, by the leg's places (the
// teams' at the changeover), and number its runners in that order: the
// runner of the team first at the changeover prints first, though he ran
// the leg slower; the DNF and the runner without a time after them.
void TestImpressionListes::relaisDeLaCompetitionParPlaces_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("competition") << int(TypeImpression::ResultatIndCompetition);
    QTest::newRow("event") << int(TypeImpression::ResultatIndEpreuve);
    QTest::newRow("press") << int(TypeImpression::ResultatPresse);
}

void TestImpressionListes::relaisDeLaCompetitionParPlaces()
{
    QFETCH(int, code);
    remplirRelais(m_db);
    // ALPHA's team is first at the changeover (48'24''), his leg 26'00'',
    // slower than BRAVO's 25'00''.
    m_db.exec("UPDATE tResultat SET performanceind = '26''00''''', performanceindn = 2600 WHERE "
              "nocompositionrelais = 61");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeRelais();
    d.code = TypeImpression(code);
    const bool presse = d.code == TypeImpression::ResultatPresse;
    d.portee = d.code == TypeImpression::ResultatIndEpreuve ? Portee::Epreuve : Portee::Competition;
    d.cadre = presse ? CadreImpression::Presse : CadreImpression::Resultats;
    d.tri = presse ? TriImpression::Presse : TriImpression::Epreuves;
    d.filtre = {};
    OptionsResultats o;
    if (presse) {
        o.impNbAthlete = 1;
        o.impNbEquipe = 0;
    }
    d.resultats = o;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    const QStringList tous{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    QCOMPARE(noms(), presse ? tous.mid(0, 1) : tous);
    QCOMPARE(colonne("place").mid(0, 2), (QStringList{"1", "2"}).mid(0, presse ? 1 : 2));
    // On paper: ALPHA 1st, BRAVO 2nd.
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const auto ligneDe = lignesDuPdf(m_dir.path(), *pages);
    QVERIFY2(ligneDe("ALPHA").startsWith("1 "), qPrintable(ligneDe("ALPHA")));
    if (presse)
        QVERIFY(ligneDe("BRAVO").isEmpty());
    else
        QVERIFY2(ligneDe("BRAVO").startsWith("2 "), qPrintable(ligneDe("BRAVO")));
}

// A status result (DNF, DQ, DNS, NM) prints its status and no place: none
// in the race, none in its category, and the ranked runners of its category
// keep their count; flat or by category.
void TestImpressionListes::statutsSansPlace_data()
{
    QTest::addColumn<QString>("statut");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("parCategorie");
    QTest::newRow("DNF") << "DNF" << 9999991 << false;
    QTest::newRow("DQ") << "DQ" << 9999992 << false;
    QTest::newRow("DNS") << "DNS" << 9999993 << false;
    QTest::newRow("NM") << "NM" << 9999994 << false;
    QTest::newRow("DQ, by category") << "DQ" << 9999992 << true;
}

void TestImpressionListes::statutsSansPlace()
{
    QFETCH(QString, statut);
    QFETCH(int, place);
    QFETCH(bool, parCategorie);
    // MIKE (SE) and NOVEMBER (VE) end on the status too.
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, place) VALUES (13, 1, ?, ?), (14, 1, ?, ?)",
              {statut, place, statut, place});
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = parCategorie ? TriImpression::CourseCategorie : TriImpression::CoursePlace;
    OptionsResultats o;
    o.triImpressionCateg = parCategorie;
    d.resultats = o;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    QStringList statuts;
    const QStringList noms = colonne("NomPrenom");
    const QStringList places = colonne("place");
    const QStringList categories = colonne("placecateg");
    const QStringList performances = colonne("Performance");
    for (qsizetype i = 0; i < noms.size(); ++i)
        if (noms[i] == "LIMA Jean" || noms[i] == "MIKE Jean" || noms[i] == "NOVEMBER Jean")
            statuts << noms[i] + "|" + performances[i] + "|" + places[i] + "|" + categories[i];
    QCOMPARE(statuts, (QStringList{"LIMA Jean|DNF||<null>", "MIKE Jean|" + statut + "||<null>",
                                   "NOVEMBER Jean|" + statut + "||<null>"}));
    // The last ranked senior and veteran keep their count.
    QCOMPARE(categories[noms.indexOf("JULIETT Jean")], QStringLiteral("5"));
    QCOMPARE(categories[noms.indexOf("KILO Jean")], QStringLiteral("5"));
    // On the sheet: the status, and the ranked counts only.
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    QVERIFY(textes.contains(statut));
    QVERIFY(!textes.join(QLatin1Char('|')).contains(QLatin1String("999999")));
}

// The rows of an Ekiden leg, in the order the print dialog gives them: the
// leg's own time (the team's cumulative one is not the runner's), no number
// to sort on, the pace of the leg, the runners numbered on their leg times.
// A runner without one (DNF, no time yet) comes after them without a
// number, a DNF with its status; a place limit counts the leg's rows in
// the order printed (1 prints the winner), and the range the dialog
// proposes prints every one; a row nobody typed prints nowhere. The runner
// without a time holds the place "Nouveau" gave his row (4th typed): he has
// no place in his category, nor a real place, as he has no place.
void TestImpressionListes::relaisLeTempsDuParcours_data()
{
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<int>("limite");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QStringList>("placesN");
    QTest::addColumn<QStringList>("placesCateg");
    QTest::addColumn<bool>("francais"); // the system's locale
    QTest::addColumn<QString>("allure");
    const QStringList placesN{"1", "2", "9999991", "<null>"};
    // ALPHA SEM, BRAVO VEM: each first of his category.
    const QStringList parCategorie{"1", "1", "<null>", "<null>"};
    // 5 km in 24'00'': 12.5 km/h (the cumulative time would give 6.2), with
    // the system's decimal separator.
    QTest::newRow("no filter") << false << 0 << QStringList{"1", "2", "", ""} << placesN << parCategorie << true
                               << "12,5";
    QTest::newRow("a filter") << true << 0 << QStringList{"1", "2", "", "<null>"} << placesN
                              << QStringList{"1", "2", "9999991", "<null>"} << false << "12.5";
    QTest::newRow("first place only") << false << 1 << QStringList{"1"} << QStringList{"1"} << parCategorie.mid(0, 1)
                                      << false << "12.5";
    QTest::newRow("three rows") << false << 3 << QStringList{"1", "2", ""} << QStringList{"1", "2", "9999991"}
                                << parCategorie.mid(0, 3) << false << "12.5";
    // The leg's four rows: the DNF and the runner without a time too.
    QTest::newRow("the range the dialog proposes")
        << false << -1 << QStringList{"1", "2", "", ""} << placesN << parCategorie << false << "12.5";
}

void TestImpressionListes::relaisLeTempsDuParcours()
{
    QFETCH(bool, filtre);
    QFETCH(int, limite);
    QFETCH(QStringList, places);
    QFETCH(QStringList, placesN);
    QFETCH(QStringList, placesCateg);
    QFETCH(bool, francais);
    QFETCH(QString, allure);
    remplirRelais(m_db);
    m_db.exec("UPDATE tResultat SET place = 4 WHERE nocompositionrelais = 64");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeRelais();
    // The sort the dialog gives a leg without a break.
    d.tri = TriImpression::CourseEkiden;
    OptionsResultats o;
    if (filtre) {
        d.filtre = {QStringLiteral("TRUE AND tResultat.nocourse >= ?"), {1}};
        o.filtreImp = true;
    }
    if (limite < 0) {
        QCOMPARE(res.GetMaxPlace(d), 4);
        limite = res.GetMaxPlace(d);
    }
    o.impPlaceMax = limite;
    d.resultats = o;
    QLocale::setDefault(francais ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QLocale::setDefault(QLocale::c());
    QVERIFY(imprime);
    QCOMPARE(noms(), (QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA"}).mid(0, places.size()));
    QCOMPARE(colonne("Performance"), (QStringList{"24'00''", "25'00''", "DNF", "<null>"}).mid(0, places.size()));
    QCOMPARE(colonne("PerformanceN"), QStringList(places.size(), QStringLiteral("<null>")));
    QCOMPARE(colonne("place"), places);
    QCOMPARE(colonne("placen"), placesN);
    QCOMPARE(colonne("placecateg"), placesCateg);
    QCOMPARE(colonne("allure").first(), allure);
    // On paper: the winner 1st, the DNF with its status and no number.
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const auto ligneDe = lignesDuPdf(m_dir.path(), *pages);
    QVERIFY2(ligneDe("ALPHA").startsWith("1 "), qPrintable(ligneDe("ALPHA")));
    if (limite != 1)
        QVERIFY2(ligneDe("CHARLIE").startsWith("DNF "), qPrintable(ligneDe("CHARLIE")));
}

// A race adapted to young athletes places every finisher 1: the sheet
// prints no race place, while the numeric place and the place in category
// are filled as in any race (a hors-concours or status row has none counted).
void TestImpressionListes::courseAdapteeSansPlace_data()
{
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QStringList>("placesCateg"); // by name
    // Counted by category and sex, SE and VE.
    QTest::newRow("no filter") << false
                               << QStringList{"ALPHA:1", "BRAVO:1", "CHARLIE:2", "DELTA:-",   "ECHO:2", "FOXTROT:3",
                                              "GOLF:3",  "HOTEL:4", "INDIA:4",   "JULIETT:5", "KILO:5", "LIMA:-"};
    // The race place as stored.
    QTest::newRow("a filter") << true
                              << QStringList{"ALPHA:1", "BRAVO:1", "CHARLIE:1", "DELTA:HC",  "ECHO:1", "FOXTROT:1",
                                             "GOLF:1",  "HOTEL:1", "INDIA:1",   "JULIETT:1", "KILO:1", "LIMA:9999991"};
}

void TestImpressionListes::courseAdapteeSansPlace()
{
    QFETCH(bool, filtre);
    QFETCH(QStringList, placesCateg);
    m_db.exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = 1");
    m_db.exec("UPDATE tResultat SET place = 1 WHERE place < 9999991");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.tri = TriImpression::CoursePlace;
    OptionsResultats o;
    if (filtre) {
        d.filtre = {QStringLiteral("TRUE AND tResultat.place >= ?"), {1}};
        o.filtreImp = true;
    }
    d.resultats = o;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    QCOMPARE(colonne("place"), QStringList(12, QString()));
    QCOMPARE(colonne("placen"), QStringList(11, QStringLiteral("1")) << QStringLiteral("9999991"));
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT substr(NomPrenom, 1, instr(NomPrenom, ' ') - 1) || ':' || "
                                                 "COALESCE(placecateg, '-') FROM tImprime1 ORDER BY NomPrenom"),
             placesCateg);
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QVERIFY(pages->texts(0).contains(QStringLiteral("DNF")));
}

// The printed labels of a row missing one of their parts: the part is
// empty; a row without category nor sex has no category label.
void TestImpressionListes::libellesSansUneDeLeursParties_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QStringList>("libelles"); // CategorieSexe, NomPrenom, NomEquipe of bib 101
    QTest::newRow("complete") << "" << QStringList{"SEM", "ALPHA Jean", "AC Paris 1"};
    QTest::newRow("no athlete") << "UPDATE tEngagement_Individuel SET noathlete = NULL WHERE dossard = 101"
                                << QStringList{"<null>", " ", "AC Paris 1"};
    QTest::newRow("no category nor sex") << "UPDATE tAthlete SET categorie = NULL, sexe = NULL WHERE noathlete = 1"
                                         << QStringList{"<null>", "ALPHA Jean", "AC Paris 1"};
    QTest::newRow("sex only") << "UPDATE tAthlete SET categorie = NULL WHERE noathlete = 1"
                              << QStringList{"M", "ALPHA Jean", "AC Paris 1"};
    QTest::newRow("empty category") << "UPDATE tAthlete SET categorie = '', sexe = NULL WHERE noathlete = 1"
                                    << QStringList{"", "ALPHA Jean", "AC Paris 1"};
    QTest::newRow("no first name") << "UPDATE tAthlete SET prenom = NULL WHERE noathlete = 1"
                                   << QStringList{"SEM", "ALPHA ", "AC Paris 1"};
    QTest::newRow("no team") << "UPDATE tEngagement_Individuel SET noequipe = NULL WHERE dossard = 101"
                             << QStringList{"SEM", "ALPHA Jean", " "};
    QTest::newRow("team without index") << "UPDATE tEquipe SET indiceequipe = NULL WHERE noequipe = 1"
                                        << QStringList{"SEM", "ALPHA Jean", "AC Paris "};
}

void TestImpressionListes::libellesSansUneDeLeursParties()
{
    QFETCH(QString, changement);
    QFETCH(QStringList, libelles);
    if (!changement.isEmpty())
        m_db.exec(changement);
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QVERIFY(res.Imprime(*m_moteur, d));
    QCOMPARE(
        (QStringList{colonne("CategorieSexe").first(), colonne("NomPrenom").first(), colonne("NomEquipe").first()}),
        libelles);
}

// A race printed as the dialog opens: its place range ends on the last
// place, status places included, so no finisher is left off the sheet; a
// range typed over it keeps the rows placed up to it.
void TestImpressionListes::resultatsCourseParLeDialogue_data()
{
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("propose"); // the range's end the dialog proposes
    QTest::addColumn<QString>("saisie");  // the range's end typed over the one proposed
    QTest::addColumn<int>("lignes");      // printed, of the race's finishers (0: all)
    QTest::addColumn<QStringList>("derniers");
    // The range proposed ends at the last place, the DNF's (9999991) or the
    // NM's (9999994): every row prints, the DNF and the NM after the ranked ones.
    QTest::newRow("DNF") << QString() << "9999991" << QString() << 0 << QStringList{"KILO Jean", "LIMA Jean"};
    QTest::newRow("NM after the DNF") << QStringLiteral("NM") << "9999994" << QString() << 0
                                      << QStringList{"LIMA Jean", "NOVEMBER Jean"};
    // A range that stops before the status codes: neither the DNF nor the NM.
    QTest::newRow("beyond the last ranked place")
        << QStringLiteral("NM") << "9999994" << QStringLiteral("12") << 11 << QStringList{"JULIETT Jean", "KILO Jean"};
    QTest::newRow("first five") << QStringLiteral("NM") << "9999994" << QStringLiteral("5") << 6
                                << QStringList{"ECHO Jean", "FOXTROT Jean"};
}

void TestImpressionListes::resultatsCourseParLeDialogue()
{
    QFETCH(QString, statut);
    QFETCH(QString, propose);
    QFETCH(QString, saisie);
    QFETCH(int, lignes);
    QFETCH(QStringList, derniers);
    if (!statut.isEmpty())
        m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, place) VALUES (14, 1, ?, 9999994)",
                  {statut});
    const int arrivees = m_db.scalar("SELECT count(*) FROM tResultat WHERE nocourse = 1").toInt();
    ImpressionResultatsInd res(m_db, m_ui);
    ConfigImpression dialogue(m_db, m_ui, *m_moteur);
    dialogue.Init(res, demandeResultats(TypeImpression::ResultatIndCourse, 1));
    QCOMPARE(dialogue.controle(nom("txtPlageFin", 0)).texte, propose);
    if (!saisie.isEmpty())
        dialogue.saisir(nom("txtPlageFin", 0), saisie);
    QVERIFY(res.Imprime(*m_moteur, dialogue.demandeComplete()));
    const QStringList noms = colonne("NomPrenom");
    QCOMPARE(noms.size(), lignes == 0 ? arrivees : lignes);
    QCOMPARE(noms.mid(noms.size() - 2), derniers);
    dialogue.CloseConfigImpression();

    // A race without results: nothing to end on.
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) VALUES (2, 1, 'B', 2)");
    dialogue.Init(res, demandeResultats(TypeImpression::ResultatIndCourse, 2));
    QCOMPARE(dialogue.controle(nom("txtPlageFin", 0)).texte, QStringLiteral("0"));
    dialogue.CloseConfigImpression();
}

void TestImpressionListes::resultatsFiltres()
{
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    // What the dialog hands over for "veterans only".
    d.filtre = {QStringLiteral("TRUE AND tAthlete.Categorie IN (?)"), {QStringLiteral("VE")}};
    d.tri = TriImpression::CoursePlace;
    OptionsResultats o;
    o.filtreImp = true;
    d.resultats = o;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(imprime->Text(QStringLiteral("TextePr1")), QStringLiteral("Pl. réelle"));
    QCOMPARE(colonne("place"), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(colonne("placecateg"), QStringList({"2", "4", "6", "8", "10"}));

    // An HC row at the head shows HC and the next one gets 1.
    d.filtre = {QStringLiteral("TRUE AND tResultat.place >= ?"), {4}};
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(colonne("place").mid(0, 3), QStringList({"HC", "1", "2"}));
    QCOMPARE(colonne("placecateg").mid(0, 3), QStringList({"HC", "4", "5"}));
    // The DNF keeps its stored race place; the sheet shows no status code.
    QCOMPARE(colonne("place").last(), QString(""));
    QCOMPARE(colonne("placecateg").last(), QStringLiteral("9999991"));
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QVERIFY(pages->texts(0).contains(QStringLiteral("LIMA Jean ")));
    QVERIFY(!pages->texts(0).join(QLatin1Char('|')).contains(QLatin1String("999999")));

    // The place limit keeps places 1 to 5, the HC row sharing its number.
    d.filtre = {};
    o.filtreImp = false;
    o.impPlaceMax = 5;
    d.resultats = o;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(colonne("place"), QStringList({"1", "2", "3", "HC", "4", "5"}));
}

// "filtrer sur les équipes entrant dans le classement" keeps the athletes
// whose team enters the team ranking: a team flagged "Exclure du classement"
// is left out, and so is a result without a team.
void TestImpressionListes::equipesEntrantDansLeClassement_data()
{
    QTest::addColumn<QString>("exclues"); // the teams flagged, by name
    QTest::addColumn<QStringList>("noms");
    const QStringList ivry{"BRAVO", "DELTA", "FOXTROT", "HOTEL", "JULIETT", "LIMA"};
    const QStringList paris{"ALPHA", "CHARLIE", "ECHO", "GOLF", "INDIA", "KILO"};
    QTest::newRow("AC Paris excluded") << "AC Paris" << ivry;
    QTest::newRow("US Ivry excluded") << "US Ivry" << paris;
    QTest::newRow("none excluded") << QString()
                                   << QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA",   "ECHO", "FOXTROT",
                                                  "GOLF",  "HOTEL", "INDIA",   "JULIETT", "KILO", "LIMA"};
}

void TestImpressionListes::equipesEntrantDansLeClassement()
{
    QFETCH(QString, exclues);
    QFETCH(QStringList, noms);
    m_db.exec("UPDATE tEquipe SET classementeq = CASE WHEN nomequipe = ? THEN -1 ELSE NULL END", {exclues});
    // A bib typed that no entry holds: a result without a team.
    m_db.exec("INSERT INTO tResultat (nocourse, performance, performancen, place) VALUES (1, '43''00''''', 4300, 11)");
    ImpressionResultatsInd res(m_db, m_ui);
    ConfigImpression dialogue(m_db, m_ui, *m_moteur);
    dialogue.Init(res, demandeResultats(TypeImpression::ResultatIndCourse, 1));
    dialogue.cocher(nom("chkFiltreClassement", 0), true);
    const PrintRequest d = dialogue.demandeComplete();
    dialogue.CloseConfigImpression();
    QVERIFY(d.resultats.filtreImp);
    QVERIFY(res.Imprime(*m_moteur, d));
    QCOMPARE(this->noms(), noms);
}

void TestImpressionListes::sansPlaceApresLesPlaces_data()
{
    QTest::addColumn<QString>("impression");
    QTest::addColumn<QStringList>("places"); // the place printed, row after row
    const QStringList course{"1", "2", "3", "HC", "4", "5", "6", "7", "8", "9", "10", "", "<null>"};
    QTest::newRow("race, by place") << "course" << course;
    QTest::newRow("competition, stored filter on every category") << "filtre enregistre" << course;
    QTest::newRow("race, dialog filter") << "filtre" << course;
    // Seniors then veterans, each counted from 1.
    QTest::newRow("race, dialog filter, by category")
        << "categorie" << QStringList{"1", "2", "HC", "3", "4", "5", "", "<null>", "1", "2", "3", "4", "5"};
}

// A result without a place (a runner whose place was erased) prints after
// the placed ones, with no place, and takes no number when places are
// counted within the printed rows: the winner prints 1st. A row nobody typed
// (left without a place by "Calcul place") prints nowhere.
void TestImpressionListes::sansPlaceApresLesPlaces()
{
    QFETCH(QString, impression);
    QFETCH(QStringList, places);
    m_db.exec("INSERT INTO tResultat (nocourse, performancen) VALUES (1, 99999999)");
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen) VALUES "
              "(13, 1, '45''00''''', 4500)");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d =
        demandeResultats(impression == QLatin1String("filtre enregistre") ? TypeImpression::ResultatIndCompetition
                                                                          : TypeImpression::ResultatIndCourse,
                         1);
    OptionsResultats o;
    d.tri = TriImpression::CoursePlace;
    if (impression == QLatin1String("filtre enregistre")) {
        m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories) VALUES (1, 'Tous', ?)",
                  {QStringLiteral("TC") + QChar(5)});
        d.filtre = {QStringLiteral("True"), {}};
        d.tri = TriImpression::Epreuves;
        o.impFiltreEnreg = true;
    } else if (impression != QLatin1String("course")) {
        d.filtre = {QStringLiteral("TRUE AND tResultat.nocourse = ?"), {1}};
        o.filtreImp = true;
    }
    if (impression == QLatin1String("categorie")) {
        d.tri = TriImpression::CourseCategorie;
        o.triImpressionCateg = true;
    }
    d.resultats = o;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    QCOMPARE(colonne("place"), places);
    const QStringList noms = colonne("NomPrenom");
    QCOMPARE(noms.at(places.indexOf("1")), QStringLiteral("ALPHA Jean"));
    QVERIFY(noms.indexOf("MIKE Jean") > noms.indexOf("LIMA Jean"));
    // On paper: the winner 1st, KILO 10th, MIKE without a place.
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const auto ligneDe = lignesDuPdf(m_dir.path(), *pages);
    QVERIFY2(ligneDe("ALPHA").startsWith("1 "), qPrintable(ligneDe("ALPHA")));
    if (impression != QLatin1String("categorie"))
        QVERIFY2(ligneDe("KILO").startsWith("10 "), qPrintable(ligneDe("KILO")));
    QVERIFY2(ligneDe("MIKE").startsWith("45'00'' "), qPrintable(ligneDe("MIKE")));
}

// A row nobody typed (the row the results grid leaves open after the last
// finisher, at the next place; a row of an adapted race, at place 1) prints
// in no print: no line without a name, the sheet's count of lines that of
// the finishers.
void TestImpressionListes::ligneNonSaisieNullePart_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("adaptee");
    QTest::newRow("race") << int(TypeImpression::ResultatIndCourse) << false;
    QTest::newRow("competition") << int(TypeImpression::ResultatIndCompetition) << false;
    QTest::newRow("event") << int(TypeImpression::ResultatIndEpreuve) << false;
    QTest::newRow("adapted race") << int(TypeImpression::ResultatIndCourse) << true;
}

void TestImpressionListes::ligneNonSaisieNullePart()
{
    QFETCH(int, code);
    QFETCH(bool, adaptee);
    if (adaptee) {
        m_db.exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = 1");
        m_db.exec("UPDATE tResultat SET place = 1 WHERE place < 9999991");
    }
    m_db.exec("INSERT INTO tResultat (nocourse, performancen, place) VALUES (1, 99999999, ?)", {adaptee ? 1 : 11});
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression(code), 1);
    d.tri = code == int(TypeImpression::ResultatIndCourse) ? TriImpression::CoursePlace : TriImpression::Epreuves;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    const QStringList imprimes = noms();
    QCOMPARE(imprimes.size(), 12);
    QVERIFY(!imprimes.contains(QString()));
    if (!adaptee)
        QCOMPARE(imprimes.first(), QStringLiteral("ALPHA"));
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const QString texte = textePdf(m_dir.path(), *pages);
    if (code != int(TypeImpression::ResultatIndCourse))
        QVERIFY2(QRegularExpression(QStringLiteral("Nombre de lignes :\\s*12\\b")).match(texte).hasMatch(),
                 qPrintable(texte));
}

// Each sort of the results print puts the rows in its order: the placed
// results first by place (a result without a place after them), by
// category, by team, the longest distance first in a race run over a fixed
// duration, a leg's runners on their leg times (a DNF and a runner without
// time after them), race after race for an event or the competition, the
// first places of each race for the press.
void TestImpressionListes::chaqueTriImprimeSesLignes_data()
{
    QTest::addColumn<int>("tri");
    QTest::addColumn<int>("code");
    QTest::addColumn<qint32>("course");   // 1 the race, 2 a race of one hour, 3 a leg
    QTest::addColumn<QString>("rupture"); // "categorie", "equipe" or none
    QTest::addColumn<QStringList>("noms");
    using T = TriImpression;
    const auto row = [](T tri, const char *nom) -> QTestData & { return QTest::newRow(nom) << int(tri); };
    const QStringList parPlace{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF",
                               "HOTEL", "INDIA", "JULIETT", "KILO",  "LIMA", "MIKE"};
    row(T::CoursePlace, "race, by place") << int(TypeImpression::ResultatIndCourse) << 1 << QString() << parPlace;
    row(T::CourseCategorie, "race, by category")
        << int(TypeImpression::ResultatIndCourse) << 1 << "categorie"
        << QStringList{"ALPHA", "CHARLIE", "DELTA", "FOXTROT", "HOTEL", "JULIETT", "LIMA",
                       "MIKE",  "BRAVO",   "ECHO",  "GOLF",    "INDIA", "KILO"};
    row(T::CourseEquipe, "race, by team")
        << int(TypeImpression::ResultatIndCourse) << 1 << "equipe"
        << QStringList{"ALPHA", "CHARLIE", "ECHO",    "GOLF",  "INDIA",   "KILO", "MIKE",
                       "BRAVO", "DELTA",   "FOXTROT", "HOTEL", "JULIETT", "LIMA"};
    row(T::CoursePlaceDuree, "race of one hour, by place") << int(TypeImpression::ResultatIndCourse) << 2 << QString()
                                                           << QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
    row(T::CourseEkiden, "leg, by leg time") << int(TypeImpression::ResultatIndCourse) << 3 << QString()
                                             << QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    row(T::CourseCategorieEkiden, "leg, by category") << int(TypeImpression::ResultatIndCourse) << 3 << "categorie"
                                                      << QStringList{"ALPHA", "CHARLIE", "DELTA", "BRAVO"};
    row(T::CourseEquipeEkiden, "leg, by team")
        << int(TypeImpression::ResultatIndCourse) << 3 << "equipe" << QStringList{"ALPHA", "CHARLIE", "BRAVO", "DELTA"};
    row(T::Epreuves, "event, race after race") << int(TypeImpression::ResultatIndEpreuve) << 1 << QString()
                                               << parPlace + QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
    row(T::Presse, "press, the first three of each race")
        << int(TypeImpression::ResultatPresse) << 1 << QString()
        << QStringList{"ALPHA", "BRAVO", "CHARLIE", "ALPHA", "BRAVO", "CHARLIE"};
}

void TestImpressionListes::chaqueTriImprimeSesLignes()
{
    QFETCH(int, tri);
    QFETCH(int, code);
    QFETCH(qint32, course);
    QFETCH(QString, rupture);
    QFETCH(QStringList, noms);
    // MIKE finished without a place (his place cleared), a time better than
    // the winner's; a row nobody typed.
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen) VALUES "
              "(13, 1, '29''00''''', 2900), (NULL, 1, NULL, 99999999)");
    // A race of one hour of the same event: ECHO, without a place, ran the
    // farthest.
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, epreuveduree, duree, ordreedit) "
              "VALUES (2, 1, 'Une heure', -1, 10000, 2)");
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
              "(1, 2, '12km500m', 12500, 1), (2, 2, '12km000m', 12000, 2), (4, 2, '11km000m', 11000, 4), "
              "(3, 2, '11km500m', 11500, 3), (5, 2, '13km000m', 13000, NULL), (NULL, 2, NULL, 0, NULL)");
    remplirRelais(m_db);
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = course == 3 ? demandeRelais() : demandeResultats(TypeImpression(code), course);
    d.tri = TriImpression(tri);
    OptionsResultats o;
    o.triImpressionCateg = rupture == QLatin1String("categorie");
    o.triImpressionEquipe = rupture == QLatin1String("equipe");
    if (code == int(TypeImpression::ResultatPresse))
        o.impNbAthlete = 3;
    d.resultats = o;
    QVERIFY(res.Imprime(*m_moteur, d));
    QCOMPARE(this->noms(), noms);
}

void TestImpressionListes::resultatsFiltresEnregistres()
{
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, sexe) VALUES (1, 'Vétérans', ?, NULL)",
              {QStringLiteral("VE") + QChar(5)});
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, unitelimitation, performance, performancen) "
              "VALUES (1, 'Moins de 40 minutes', ?, 'temps maxi', '00h40''00''''', 4000)",
              {QStringLiteral("TC") + QChar(5)});
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    const PrintRequest d = demandeFiltresEnregistres();
    QCOMPARE(d.cadre, CadreImpression::Resultats);
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    // Filter after filter in name order, places counted within each.
    const QStringList filtres = colonne("nomfiltre");
    QCOMPARE(filtres.count(QStringLiteral("Moins de 40 minutes")), 9); // up to 37'00''; the DNF has no time
    QCOMPARE(filtres.count(QStringLiteral("Vétérans")), 5);
    QCOMPARE(filtres.first(), QStringLiteral("Moins de 40 minutes"));
    QCOMPARE(colonne("place").mid(9), QStringList({"1", "2", "3", "4", "5"}));
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre5 FROM tTitre"),
             QStringList{"Résultats individuels : sur la compétition"});
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QVERIFY(pages->texts(0).contains(QStringLiteral("Vétérans")));
}

// A stored filter of one sex prints that sex alone, whether its print is
// asked of the competition ("imprimer les filtres enregistrés") or of the
// race through the dialog, which puts the filter's sex into its boxes (the
// sex was read as none: the women's filter printed the men too).
void TestImpressionListes::filtreEnregistreDUnSexe()
{
    m_db.exec("UPDATE tAthlete SET sexe = 'F' WHERE nom IN ('GOLF', 'INDIA')");
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, sexe) VALUES (1, 'Femmes', ?, 'F')",
              {QStringLiteral("TC") + QChar(5)});
    ImpressionResultatsInd res(m_db, m_ui);
    QVERIFY(res.Imprime(*m_moteur, demandeFiltresEnregistres()));
    QCOMPARE(colonne("NomPrenom"), (QStringList{"GOLF Jean", "INDIA Jean"}));
    QCOMPARE(colonne("place"), (QStringList{"1", "2"}));
    QCOMPARE(res.GetFiltre(demandeResultats(TypeImpression::ResultatIndCourse)).value(0).sexe.toString(),
             QStringLiteral("F"));
}

// A competition printed from a timed race whose event also holds a race run
// over a fixed duration: that race's stored "90 %" filter keeps the runners
// who covered at least 90 % of the best distance, its own kind deciding.
void TestImpressionListes::limiteDUneCourseEnDuree()
{
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, epreuveduree, duree, ordreedit) "
              "VALUES (2, 1, 'Une heure', -1, 10000, 2)");
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
              "(1, 2, '12km500m', 12500, 1), (2, 2, '11km500m', 11500, 2), (3, 2, '11km000m', 11000, 3)");
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, unitelimitation, performance, performancen) "
              "VALUES (2, '90 %', ?, '%', '090%', 90)",
              {QStringLiteral("TC") + QChar(5)});
    ImpressionResultatsInd res(m_db, m_ui);
    QVERIFY(res.Imprime(*m_moteur, demandeFiltresEnregistres()));
    QCOMPARE(
        firstColumn(m_moteur->base().bdd(), "SELECT -PerformanceN FROM tImprime1 WHERE NOCOURSE = 2 ORDER BY rowid"),
        (QStringList{"12500", "11500"}));
}

// The "%" limit is taken of the race's best performance: a row without one
// (the open row nobody typed, a bib typed without its time, both stored with
// the empty mark) is not the best, neither the longest distance of a race
// run over a fixed duration nor the shortest time.
void TestImpressionListes::limiteSurLaMeilleurePerformance_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("ligne");   // a row without performance: "" none, "ouverte", "dossard"
    QTest::addColumn<QVariant>("marque"); // its performancen
    QTest::addColumn<qint64>("borne");
    QTest::addColumn<QStringList>("imprimes"); // the printed names of that race
    const QStringList heure{"ALPHA", "BRAVO"};
    const QStringList dixKm{"ALPHA", "BRAVO", "CHARLIE", "DELTA"};
    for (const bool duree : {true, false}) {
        const char *course = duree ? "one hour" : "10 km";
        const qint64 borne = duree ? 11250 : 3300;
        const QStringList noms = duree ? heure : dixKm;
        QTest::addRow("%s, rows typed", course) << duree << QString() << QVariant() << borne << noms;
        for (const QVariant &marque : {QVariant(kPerformanceVide), QVariant(0)}) {
            QTest::addRow("%s, open row %s", course, qPrintable(marque.toString()))
                << duree << "ouverte" << marque << borne << noms;
            QTest::addRow("%s, bib without time %s", course, qPrintable(marque.toString()))
                << duree << "dossard" << marque << borne << noms;
        }
    }
}

void TestImpressionListes::limiteSurLaMeilleurePerformance()
{
    QFETCH(bool, duree);
    QFETCH(QString, ligne);
    QFETCH(QVariant, marque);
    QFETCH(qint64, borne);
    QFETCH(QStringList, imprimes);
    qint32 course = 1;
    QString pourcent = QStringLiteral("110%");
    if (duree) {
        course = 2;
        pourcent = QStringLiteral("090%");
        m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, epreuveduree, duree, "
                  "ordreedit) VALUES (2, 1, 'Une heure', -1, 10000, 2)");
        m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
                  "(1, 2, '12km500m', 12500, 1), (2, 2, '11km500m', 11500, 2), (3, 2, '11km000m', 11000, 3)");
    }
    if (ligne == QLatin1String("ouverte"))
        m_db.exec("INSERT INTO tResultat (nocourse, performancen) VALUES (?, ?)", {course, marque});
    else if (ligne == QLatin1String("dossard"))
        m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performancen) VALUES (13, ?, ?)", {course, marque});
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories, unitelimitation, performance, performancen) "
              "VALUES (?, 'Les premiers', ?, '%', ?, 1)",
              {course, QStringLiteral("TC") + QChar(5), pourcent});
    ImpressionResultatsInd res(m_db, m_ui);
    const SqlStatement limite = res.GetCodeFiltreLimitation(QStringLiteral("%"), pourcent, course, std::nullopt);
    QCOMPARE(limite.params.value(0).toLongLong(), borne);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, course);
    d.tri = duree ? TriImpression::CoursePlaceDuree : TriImpression::CoursePlace;
    OptionsResultats o;
    o.impFiltreEnreg = true;
    d.resultats = o;
    QVERIFY(res.Imprime(*m_moteur, d));
    QCOMPARE(noms(), imprimes);
}

void TestImpressionListes::conditionsFiltre_data()
{
    QTest::addColumn<QVariant>("categories");
    QTest::addColumn<QVariant>("sexe");
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QVariant>("limite");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");

    const QString c5(QChar(5));
    QTest::newRow("toutes") << QVariant(QStringLiteral("TC") + c5) << QVariant() << QString() << QVariant() << false
                            << "TRUE" << QVariantList{};
    QTest::newRow("seniors femmes") << QVariant(QStringLiteral("SE") + c5) << QVariant(QStringLiteral("F")) << QString()
                                    << QVariant() << false
                                    << "TRUE  AND tAthlete.Categorie IN(?,?) AND tAthlete.Sexe = ?"
                                    << QVariantList{QString(""), QStringLiteral("SE"), QStringLiteral("F")};
    QTest::newRow("temps maxi") << QVariant() << QVariant() << "temps maxi" << QVariant(QStringLiteral("00h40'00''"))
                                << false << "TRUE AND PerformanceN<=? AND PerformanceN NOT IN (0, 99999999)"
                                << QVariantList{4000};
    QTest::newRow("pourcentage duree") << QVariant() << QVariant() << "%" << QVariant(QStringLiteral("090%")) << true
                                       << "TRUE AND PerformanceN>=? AND PerformanceN NOT IN (0, 99999999)"
                                       << QVariantList{11250};
    QTest::newRow("pourcentage temps") << QVariant() << QVariant() << "%" << QVariant(QStringLiteral("110%")) << false
                                       << "TRUE AND PerformanceN<=? AND PerformanceN NOT IN (0, 99999999)"
                                       << QVariantList{3300};
    QTest::newRow("limite sans texte") << QVariant() << QVariant() << "temps maxi" << QVariant(QString("")) << false
                                       << "TRUE" << QVariantList{};
}

void TestImpressionListes::conditionsFiltre()
{
    QFETCH(QVariant, categories);
    QFETCH(QVariant, sexe);
    QFETCH(QString, unite);
    QFETCH(QVariant, limite);
    QFETCH(bool, duree);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    if (duree) {
        m_db.exec("UPDATE tCourse SET epreuveduree = -1, duree = 10000 WHERE nocourse = 1");
        m_db.exec("UPDATE tResultat SET performancen = 12500 WHERE place = 1");
    }
    ImpressionResultatsInd res(m_db, m_ui);
    FiltreIndiv f;
    f.nocourse = 1;
    f.categories = categories;
    f.sexe = sexe;
    f.unitelimitation = unite;
    f.performance = limite;
    f.performancen = limite.isNull() ? QVariant() : QVariant(1);
    const SqlStatement s = res.conditionFiltre(f, 1);
    QCOMPARE(s.sql, sql);
    QCOMPARE(s.params.size(), valeurs.size());
    for (qsizetype i = 0; i < valeurs.size(); ++i)
        QCOMPARE(s.params.at(i).toString(), valeurs.at(i).toString());
    // The condition runs as it stands in the results query.
    const SqlStatement req = res.GetReqRes(0, 0, 1, s, TriImpression::CoursePlace);
    m_db.rows(req.sql, req.params);
}

// The results' team column: the print label of the athlete's own club when
// the competition prints club labels (a transferred athlete under his own
// club, an athlete without team under his), else the team; each followed by
// a blank and the entry team's number.
// The heading of the results print by its scope and the management type:
// a race, its event or the competition, flat or grouped (the grouped ones
// under the race's start time and distance), and the sections of the flat
// design that a one-race print leaves out.
void TestImpressionListes::titresParPortee_data()
{
    QTest::addColumn<bool>("relais");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("groupe");
    QTest::addColumn<QStringList>("titres"); // titre5 onwards
    using T = TypeImpression;
    QTest::newRow("race") << false << int(T::ResultatIndCourse) << false
                          << QStringList{"Résultats individuels : Course A"};
    QTest::newRow("race by category") << false << int(T::ResultatIndCourse) << true
                                      << QStringList{"Résultats individuels : Course A", "10:30", "10km000m"};
    QTest::newRow("event") << false << int(T::ResultatIndEpreuve) << false
                           << QStringList{"Résultats individuels : 10 km"};
    QTest::newRow("competition") << false << int(T::ResultatIndCompetition) << false
                                 << QStringList{"Résultats individuels : sur la compétition"};
    QTest::newRow("leg") << true << int(T::ResultatIndCourse) << false
                         << QStringList{"Résultats : Ekiden - Parcours 2 (Relais 2)"};
    QTest::newRow("leg by category") << true << int(T::ResultatIndCourse) << true
                                     << QStringList{"Résultats : Ekiden - Parcours 2 (Relais 2)", "11:00", "5km000m"};
    QTest::newRow("Ekiden event") << true << int(T::ResultatIndEpreuve) << false
                                  << QStringList{"Résultats individuels : Ekiden"};
    QTest::newRow("Ekiden competition") << true << int(T::ResultatIndCompetition) << false
                                        << QStringList{"Résultats individuels : sur la compétition"};
}

void TestImpressionListes::titresParPortee()
{
    QFETCH(bool, relais);
    QFETCH(int, code);
    QFETCH(bool, groupe);
    QFETCH(QStringList, titres);
    remplirRelais(m_db);
    m_db.exec("UPDATE tCourse SET heurecourse = '2026-12-13T11:00:00' WHERE nocourse = 3");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = relais ? demandeRelais() : demandeResultats(TypeImpression(code), 1);
    d.code = TypeImpression(code);
    d.portee = code == int(TypeImpression::ResultatIndCourse)    ? Portee::Course
               : code == int(TypeImpression::ResultatIndEpreuve) ? Portee::Epreuve
                                                                 : Portee::Competition;
    d.tri = groupe ? (relais ? TriImpression::CourseCategorieEkiden : TriImpression::CourseCategorie)
                   : (relais ? TriImpression::CourseEkiden : TriImpression::Epreuves);
    d.resultats.triImpressionCateg = groupe;
    d.resultats.tempsReel = true;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    QStringList lus;
    for (int i = 5; i < 5 + titres.size(); ++i)
        lus << firstColumn(m_moteur->base().bdd(), QStringLiteral("SELECT titre%1 FROM tTitre").arg(i)).value(0);
    QCOMPARE(lus, titres);
    QCOMPARE(imprime->Text(QStringLiteral("Texte29")), QStringLiteral("Tps réel"));
    if (groupe)
        return;
    const bool uneCourse = code == int(TypeImpression::ResultatIndCourse);
    for (const char *s : {"Section3", "Section12", "Section15"})
        QCOMPARE(imprime->section(QLatin1String(s))->suppress, uneCourse);
    QCOMPARE(imprime->section(QStringLiteral("Section11"))->suppress, !uneCourse);
    if (!uneCourse)
        QCOMPARE(imprime->Text(QStringLiteral("Texte8")), QStringLiteral("Tps réel"));
}

void TestImpressionListes::resultatsClubReel_data()
{
    QTest::addColumn<bool>("libelles");
    QTest::addColumn<QStringList>("equipes"); // ALPHA (transferred), KILO (no team), BRAVO
    QTest::newRow("club labels") << true << QStringList{"USI 1", "ACP ", "USI 1"};
    QTest::newRow("team names") << false << QStringList{"AC Paris 1", " ", "US Ivry 1"};
}

void TestImpressionListes::resultatsClubReel()
{
    QFETCH(bool, libelles);
    QFETCH(QStringList, equipes);
    m_db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'Athletic Club Paris', 'ACP'), "
              "('094001', 'Union Sportive Ivry', 'USI')");
    m_db.exec("UPDATE tEquipe SET noclub = CASE noequipe WHEN 1 THEN '075001' ELSE '094001' END");
    m_db.exec("UPDATE tAthlete SET noclubreel = CASE WHEN noathlete % 2 = 1 THEN '075001' ELSE '094001' END");
    m_db.exec("UPDATE tAthlete SET noclubreel = '094001' WHERE nom = 'ALPHA'");
    m_db.exec("UPDATE tEngagement_Individuel SET noequipe = NULL WHERE dossard = 111");
    m_db.exec("UPDATE tCompetition SET implibclubmsl = ?", {libelles ? -1 : 0});
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QVERIFY(res.Imprime(*m_moteur, d));
    const QStringList noms = colonne("NomPrenom");
    const QStringList colonneEquipe = colonne("NomEquipe");
    QStringList vues;
    for (const char *n : {"ALPHA Jean", "KILO Jean", "BRAVO Jean"})
        vues << colonneEquipe.value(noms.indexOf(QLatin1String(n)));
    QCOMPARE(vues, equipes);
}

void TestImpressionListes::presse()
{
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatPresse, 1);
    QCOMPARE(d.cadre, CadreImpression::Presse);
    d.filtre = {};
    d.tri = TriImpression::Presse;
    OptionsResultats o;
    o.impNbAthlete = 3;
    o.impNbEquipe = 0; // the empty box
    o.affichClEqImp = true;
    d.resultats = o;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(colonne("place"), QStringList({"1", "2", "3"}));
    QCOMPARE(m_moteur->base().bdd().scalar("SELECT count(*) FROM tImprime2").toInt(), 0);
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{"Résultats presse"});
}

// The competition's results: each race's rows keep their own race's name,
// event, distance and kind, the race's columns being given once per race.
void TestImpressionListes::deuxCoursesMelees()
{
    m_db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
              "VALUES (2, 1, 'Heure')");
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, distancecourse, duree, heurecourse, "
              "ordreedit, epreuveduree, classementpt) VALUES (2, 2, 'Course B', NULL, 10000, '2026-12-13T14:00:00', 2, "
              "-1, 'P')");
    for (int i = 1; i <= 4; ++i) {
        m_db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, noequipe, "
                  "dossard, hc, cotisationpaye, certifmedicalfourni, invite) VALUES (?, 2, ?, 1, ?, 0, -1, -1, 0)",
                  {200 + i, i, 200 + i});
        m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                  "VALUES (?, 2, ?, ?, ?)",
                  {200 + i, QString::number(16000 - 100 * i), 16000 - 100 * i, i});
    }
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCompetition);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QVERIFY(res.Imprime(*m_moteur, d));
    const QStringList courses = colonne("NOCOURSE");
    const QStringList noms = colonne("NomCourse");
    const QStringList epreuves = colonne("NomEpreuve");
    const QStringList distances = colonne("distance");
    const QStringList durees = colonne("EpreuveDuree");
    int ligneB = 0;
    for (qsizetype i = 0; i < courses.size(); ++i) {
        const bool b = courses[i] == QLatin1String("2");
        ligneB += b;
        QCOMPARE(noms[i], b ? QStringLiteral("Course B") : QStringLiteral("Course A"));
        QCOMPARE(epreuves[i], b ? QStringLiteral("Heure2") : QStringLiteral("10 km1"));
        QCOMPARE(durees[i], b ? QStringLiteral("Oui") : QString());
        QCOMPARE(distances[i] == QLatin1String("10km000m"), !b);
    }
    QCOMPARE(ligneB, 4);
}

// Teams and events come in French order of names, accents and case aside:
// the results and the entries grouped by team, the press print over two
// events, a race's stored filters.
void TestImpressionListes::nomsEnOrdreFrancais()
{
    m_db.exec("UPDATE tEquipe SET nomequipe = CASE noequipe WHEN 1 THEN 'union Vindar' ELSE 'Étoile d''Ivry' END");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = TriImpression::CourseEquipe;
    OptionsResultats o;
    o.triImpressionEquipe = true;
    d.resultats = o;
    QVERIFY(res.Imprime(*m_moteur, d));
    QStringList equipes = colonne("NomEquipe");
    equipes.removeDuplicates();
    QCOMPARE(equipes, QStringList({"Étoile d'Ivry 1", "union Vindar 1"}));
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest e = demandeEngagements(TypeImpression::EngagementEpreuve);
    e.engagements.triImpressionEquipe = true;
    QVERIFY(ep.Imprime(*m_moteur, e));
    equipes = colonne("Equipe");
    equipes.removeDuplicates();
    QCOMPARE(equipes, QStringList({"Étoile d'Ivry 1", "union Vindar 1"}));

    m_db.exec("UPDATE tEpreuveCompetitionInd SET nomepreuve = 'Open'");
    m_db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
              "VALUES (2, 1, 'élite')");
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, distancecourse, heurecourse, "
              "ordreedit, epreuveduree, classementpt) VALUES (2, 2, 'Course B', 5000, '2026-12-13T14:00:00', 2, 0, "
              "'P')");
    m_db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, noequipe, dossard, "
              "hc, cotisationpaye, certifmedicalfourni, invite) VALUES (201, 2, 13, 1, 201, 0, -1, -1, 0)");
    m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
              "VALUES (201, 2, '15''00''''', 1500, 1)");
    PrintRequest p = demandeResultats(TypeImpression::ResultatPresse, 1);
    p.filtre = {};
    p.tri = TriImpression::Presse;
    OptionsResultats presse;
    presse.impNbAthlete = 1;
    p.resultats = presse;
    QVERIFY(res.Imprime(*m_moteur, p));
    QCOMPARE(colonne("NomEpreuve"), QStringList({"élite2", "Open1"}));

    // The stored filters of a race, one after the other.
    m_db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories) VALUES (1, 'Moins de 40 ans', ?), "
              "(1, 'élite', ?)",
              {QStringLiteral("SE") + QChar(5), QStringLiteral("TC") + QChar(5)});
    PrintRequest f = demandeResultats(TypeImpression::ResultatIndCompetition, 1);
    f.filtre = {};
    f.tri = TriImpression::Epreuves;
    OptionsResultats enregistres;
    enregistres.impFiltreEnreg = true;
    f.resultats = enregistres;
    QVERIFY(res.Imprime(*m_moteur, f));
    QStringList filtres = colonne("nomfiltre");
    filtres.removeDuplicates();
    QCOMPARE(filtres, QStringList({"élite", "Moins de 40 ans", " "}));
}

void TestImpressionListes::equipesSousLesResultats()
{
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    OptionsResultats o;
    o.affichClEqImp = true;
    d.resultats = o;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT nomequipe || '|' || cumul FROM tImprime2 ORDER BY rowid"),
             QStringList({"AC Paris 1|10 pt", "US Ivry 1|11 pt"}));
    QCOMPARE(colonne("imprimeeq").first(), QStringLiteral("-1"));
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    const QStringList textes = pages->texts(pages->pageCount() - 1);
    const qsizetype dernierAthlete = textes.indexOf(QStringLiteral("LIMA Jean "));
    const qsizetype paris = textes.lastIndexOf(QStringLiteral("AC Paris 1"));
    QVERIFY2(dernierAthlete >= 0, qPrintable(textes.join(QLatin1Char('|'))));
    QVERIFY(paris > dernierAthlete);
    QVERIFY(textes.lastIndexOf(QStringLiteral("US Ivry 1")) > paris);
    QVERIFY(textes.contains(QStringLiteral("Classement par équipe")));
}

// A sheet whose last page holds the team ranking alone: the columns'
// captions of the results would head nothing there and are left out, the
// ranking taking their room; the pages of results keep them.
void TestImpressionListes::equipesSeulesSurLaDernierePage()
{
    {
        Transaction t(m_db);
        for (int i = 0; i < 40; ++i) {
            m_db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, noequipe, "
                      "dossard, hc) VALUES (?, 1, 1, 1, ?, 0)",
                      {300 + i, 300 + i});
            m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
                      "(?, 1, '45''00''''', 4500, ?)",
                      {300 + i, 11 + i});
        }
        t.commit();
    }
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 1);
    d.tri = TriImpression::CoursePlace;
    OptionsResultats o;
    o.affichClEqImp = true;
    d.resultats = o;
    reports::ReportDesign *imprime = res.Imprime(*m_moteur, d);
    QVERIFY(imprime);
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), 2);
    const auto haut = [&](int page, const QString &texte) {
        for (const reports::PageItem &item : pages->pages.at(page).items)
            if (item.text == texte)
                return item.rect.top();
        return -1;
    };
    const QStringList derniere = pages->texts(1);
    // The results end on the first page.
    QVERIFY2(!derniere.contains(QStringLiteral("45'00''")), qPrintable(derniere.join(QLatin1Char('|'))));
    QVERIFY(pages->texts(0).contains(QStringLiteral("45'00''")));
    QVERIFY(haut(0, QStringLiteral("Nom Prénom")) > 0);
    QVERIFY(haut(0, QStringLiteral("10km000m  10:30")) > 0);
    QCOMPARE(haut(1, QStringLiteral("Nom Prénom")), -1);
    QCOMPARE(haut(1, QStringLiteral("10km000m  10:30")), -1);
    QVERIFY(derniere.contains(QStringLiteral("Résultats individuels : Course A")));
    const int classement = haut(1, QStringLiteral("Classement par équipe"));
    QVERIFY(classement > 0);
    QVERIFY(classement < haut(0, QStringLiteral("Nom Prénom")));
}

// Filtered on every category, grouped by category, the team ranking under
// the results: however far down the page the ranking ends, the sheet ends
// with it, and no page holds only its headings.
void TestImpressionListes::parCategorieSansPageDEntetesSeules()
{
    // A printed row: a performance, or a team's points.
    const QRegularExpression rangee(QStringLiteral("^(\\d+'\\d\\d''|\\d+ pt)$"));
    // Finishers added one by one, from one page to two: the end of the
    // ranking passes every height of the first page's foot.
    for (int ajoutes = 0; ajoutes <= 45; ++ajoutes) {
        if (ajoutes > 0) {
            const int no = 300 + ajoutes;
            m_db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, noequipe, "
                      "dossard, hc) VALUES (?, 1, ?, 1, ?, 0)",
                      {no, 1 + ajoutes % 11, no});
            m_db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) VALUES "
                      "(?, 1, '45''00''''', 4500, ?)",
                      {no, 10 + ajoutes});
        }
        ImpressionResultatsInd res(m_db, m_ui);
        ConfigImpression dialogue(m_db, m_ui, *m_moteur);
        dialogue.Init(res, demandeResultats(TypeImpression::ResultatIndCourse, 1));
        dialogue.cocher(nom("chkFiltreCateg", 0), true);
        dialogue.cliquer(nom("cmdActionResInd", 0));
        dialogue.cocher(nom("ChkRutptureCateg", 0), true);
        dialogue.cocher(nom("chkAffichClEq", 0), true);
        reports::ReportDesign *imprime = res.Imprime(*m_moteur, dialogue.demandeComplete());
        dialogue.CloseConfigImpression();
        QVERIFY(imprime);
        QCOMPARE(imprime->name(), QStringLiteral("crptResultat_Ind_Categ"));
        const auto pages = mettreEnPage(*m_moteur, *imprime);
        QVERIFY(pages);
        for (int p = 0; p < pages->pageCount(); ++p) {
            const QStringList textes = pages->texts(p);
            QVERIFY2(!textes.filter(rangee).isEmpty(), qPrintable(QStringLiteral("%1 ajoutés, page %2 / %3 : %4")
                                                                      .arg(ajoutes)
                                                                      .arg(p + 1)
                                                                      .arg(pages->pageCount())
                                                                      .arg(textes.join(QLatin1Char('|')))));
        }
        const QStringList derniere = pages->texts(pages->pageCount() - 1);
        QCOMPARE(derniere.at(derniere.size() - 2), QStringLiteral("BRAVO (2) - FOXTROT (5)"));
    }
}

void TestImpressionListes::plageDuPoste_data()
{
    QTest::addColumn<int>("plage");
    QTest::addColumn<QStringList>("places");
    // The dialog's place range end and its bib range.
    QTest::addColumn<int>("derniere");
    QTest::addColumn<QVariantList>("dossards");
    // The dialog's limit of 110 % of the best time.
    QTest::addColumn<int>("limite");
    // ALPHA, CHARLIE and DELTA were typed on range 2, the others on range 1.
    QTest::newRow("no range in force") << -1
                                       << QStringList({"1", "2", "3", "HC", "4", "5", "6", "7", "8", "9", "10", ""})
                                       << 9999991 << QVariantList{101, 112} << 3300;
    QTest::newRow("range 2") << 2 << QStringList({"1", "3", "HC"}) << 4 << QVariantList{101, 104} << 3300;
    QTest::newRow("range 3, empty") << 3 << QStringList() << 0 << QVariantList{QVariant(), QVariant()} << 0;
}

void TestImpressionListes::plageDuPoste()
{
    QFETCH(int, plage);
    QFETCH(QStringList, places);
    QFETCH(int, derniere);
    QFETCH(QVariantList, dossards);
    m_db.exec("UPDATE tResultat SET noplageresultat = 1");
    m_db.exec("UPDATE tResultat SET noplageresultat = 2 WHERE noengagement IN (1, 3, 4)");
    ImpressionResultatsInd res(m_db, m_ui);
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse);
    if (plage > 0)
        d.plageResultat = qint16(plage);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QCOMPARE(res.GetMaxPlace(d), derniere);
    QCOMPARE(res.GetMinDossard(d).toInt(), dossards[0].toInt());
    QCOMPARE(res.GetMinDossard(d).isNull(), dossards[0].isNull());
    QCOMPARE(res.GetMaxDossard(d).toInt(), dossards[1].toInt());
    QFETCH(int, limite);
    QCOMPARE(res.GetCodeFiltreLimitation(d, "%", "110%").params, QVariantList{limite});
    QCOMPARE(res.Imprime(*m_moteur, d) != nullptr, !places.isEmpty());
    if (places.isEmpty())
        QCOMPARE(m_ui.lastMessage(), QStringLiteral("Aucune donnée à imprimer !"));
    else
        QCOMPARE(colonne("place"), places);
}

void TestImpressionListes::quaranteMilleArrivants()
{
    m_db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, distancecourse, ordreedit) "
              "VALUES (2, 1, 'Course B', 5000, 2)");
    const QString suite =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) ");
    m_db.exec(suite + "INSERT INTO tAthlete (noathlete, nocompetition, nom, prenom, categorie, sexe) "
                      "SELECT 1000 + i, 1, 'COUREUR', 'Paul', 'SE', 'M' FROM n");
    m_db.exec(suite + "INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, dossard) "
                      "SELECT 1000 + i, 1, 1000 + i, 1000 + i FROM n");
    m_db.exec(suite + "INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                      "SELECT 1000 + i, 2, '20''00''''', 2000 + i % 3000, i FROM n");
    ImpressionResultatsInd res(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeResultats(TypeImpression::ResultatIndCourse, 2);
    d.filtre = {};
    d.tri = TriImpression::CoursePlace;
    QVERIFY((imprime = res.Imprime(*m_moteur, d)));
    QCOMPARE(m_moteur->base().bdd().scalar("SELECT count(*) FROM tImprime1").toInt(), 40000);
    QCOMPARE(m_moteur->base().bdd().scalar("SELECT placecateg FROM tImprime1 ORDER BY rowid DESC LIMIT 1").toInt(),
             40000);
}

void TestImpressionListes::titresEngagements_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<bool>("competition");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("etat");
    QTest::addColumn<QString>("total"); // its line in the page text
    QTest::newRow("liste") << 0 << false << "Engagements : 10 km"
                           << "CrptEngagement_Ind"
                           << "*Nombre d'engagés :* *14*";
    QTest::newRow("compétition") << 0 << true << "Engagements :  sur la compétition"
                                 << "CrptEngagement_Ind"
                                 << "*Nombre d'engagés :* *14*";
    QTest::newRow("affichage") << 1 << false << "Engagements : 10 km"
                               << "CrptEngagement_Ind_Affich"
                               << "";
    QTest::newRow("litiges") << 2 << false << "Litiges : 10 km"
                             << "crptEngagement_Ind_Litige"
                             << "*Nombre de litiges :* *14*";
    QTest::newRow("non présents") << 4 << false << "Engagés non présents dans les résultats :10 km"
                                  << "CrptEngagement_Ind"
                                  << "*Nombre d'engagés non présents dans les résultats :* *14*";
}

void TestImpressionListes::titresEngagements()
{
    QFETCH(int, variante);
    QFETCH(bool, competition);
    QFETCH(QString, titre);
    QFETCH(QString, etat);
    QFETCH(QString, total);
    ImpressionEngagements ep(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d =
        demandeEngagements(competition ? TypeImpression::EngagementCompetition : TypeImpression::EngagementEpreuve);
    QCOMPARE(d.competitionEntiere(), competition);
    OptionsEngagements o;
    o.impSpecif = quint8(variante);
    d.engagements = o;
    d.filtre = {QStringLiteral("TRUE"), {}};
    QVERIFY((imprime = ep.Imprime(*m_moteur, d)));
    QCOMPARE(imprime->name(), etat);
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{titre});
    QCOMPARE(colonne("DOSSARD").size(), 14);
    QCOMPARE(imprime->suppress(QStringLiteral("Section1")), !competition);
    QCOMPARE(imprime->formulas().text(QStringLiteral("Rupture")), QStringLiteral("{tImprime1.NOMEPREUVE}"));
    const auto pages = mettreEnPage(*m_moteur, *imprime);
    QVERIFY(pages);
    QVERIFY(textePdf(m_dir.path(), *pages).contains(titre.section(QLatin1Char(' '), 0, 0)));
    // The total line: its whole label, then the count clear of it.
    const QStringList lignes = pageText(*pages).split(QLatin1Char('\n'));
    const QStringList totaux = lignes.filter(QStringLiteral("*Nombre d"));
    QCOMPARE(totaux.size(), total.isEmpty() ? 0 : 1);
    if (!total.isEmpty())
        QCOMPARE(totaux.first().simplified(), total);
}

void TestImpressionListes::litigesEtNonPresents()
{
    // Unpaid, no certificate, invited (stored -1) and commented entries.
    m_db.exec("UPDATE tEngagement_Individuel SET cotisationpaye = 0 WHERE dossard = 101");
    m_db.exec("UPDATE tEngagement_Individuel SET certifmedicalfourni = 0 WHERE dossard = 102");
    m_db.exec("UPDATE tEngagement_Individuel SET invite = -1 WHERE dossard = 103");
    m_db.exec("UPDATE tEngagement_Individuel SET commentaire = 'à vérifier' WHERE dossard = 104");
    // A row typed in the entries grid ticks nothing: its fee and its
    // certificate are stored Null, and print "Non" as unpaid ones do.
    m_db.exec("UPDATE tEngagement_Individuel SET cotisationpaye = NULL WHERE dossard = 105");
    m_db.exec("UPDATE tEngagement_Individuel SET certifmedicalfourni = NULL WHERE dossard = 106");
    ImpressionEngagements ep(m_db, m_ui);
    ConfigImpression dialogue(m_db, m_ui, *m_moteur);
    dialogue.Init(ep, demandeEngagements(TypeImpression::EngagementEpreuve));
    dialogue.cocher(nom("chkEngagSpecif", 2), true);
    QVERIFY(ep.Imprime(*m_moteur, dialogue.demandeComplete()));
    QCOMPARE(colonne("DOSSARD"), QStringList({"101", "102", "103", "104", "105", "106"}));
    QCOMPARE(colonne("COTISATIONPAYE").first(), QStringLiteral("Non"));
    QCOMPARE(colonne("COTISATIONPAYE").at(4), QStringLiteral("Non"));
    QCOMPARE(colonne("CERTIFMEDICALFOURNI").at(5), QStringLiteral("Non"));
    QCOMPARE(colonne("INVITE").at(2), QStringLiteral("Oui"));
    QCOMPARE(colonne("HC").at(3), QStringLiteral("Oui"));

    dialogue.cocher(nom("chkEngagSpecif", 2), false);
    dialogue.cocher(nom("chkEngagSpecif", 4), true);
    QVERIFY(ep.Imprime(*m_moteur, dialogue.demandeComplete()));
    QCOMPARE(colonne("DOSSARD"), QStringList({"113", "123"}));
    dialogue.CloseConfigImpression();
}

// The entries print in the order of the entries grid (its column and
// direction, names in French order, the entry as tie-break), whatever the
// dialog's sort.
void TestImpressionListes::engagementsDansLOrdreDeLaGrille_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QStringList>("premiers");
    QTest::newRow("name") << "nom" << false << QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ÉCHO"};
    QTest::newRow("name, descending") << "nom" << true << QStringList{"NOVEMBER", "MIKE", "LIMA", "KILO", "JULIETT"};
    QTest::newRow("bib, descending") << "dossard" << true << QStringList{"NOVEMBER", "MIKE", "LIMA", "KILO", "JULIETT"};
    QTest::newRow("category") << "categorie" << false << QStringList{"ALPHA", "CHARLIE", "DELTA", "FOXTROT", "HOTEL"};
    QTest::newRow("team") << "nomequipe" << true << QStringList{"BRAVO", "DELTA", "FOXTROT", "HOTEL", "JULIETT"};
    QTest::newRow("a field the grid lacks")
        << "x; DROP" << false << QStringList{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ÉCHO"};
}

void TestImpressionListes::engagementsDansLOrdreDeLaGrille()
{
    QFETCH(QString, champ);
    QFETCH(bool, decroissant);
    QFETCH(QStringList, premiers);
    m_db.exec("UPDATE tAthlete SET nom = 'ÉCHO' WHERE nom = 'ECHO'");
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
    d.triGrille = {champ, decroissant};
    d.tri = TriImpression::CoursePlace;
    QVERIFY(ep.Imprime(*m_moteur, d));
    QStringList noms;
    for (const QString &n : colonne("NomPrenom").mid(0, 5))
        noms << n.section(u' ', 0, 0);
    QCOMPARE(noms, premiers);
}

// Sorted on the grid's club column, the entries print by the name of the
// athlete's real club, whatever the club column shows.
void TestImpressionListes::engagementsParClubReel_data()
{
    QTest::addColumn<bool>("libelles");
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QStringList>("premiers");
    QTest::newRow("club labels") << true << false << QStringList{"ALPHA", "CHARLIE", "ECHO"};
    QTest::newRow("club names") << false << false << QStringList{"ALPHA", "CHARLIE", "ECHO"};
    QTest::newRow("club labels, descending") << true << true << QStringList{"BRAVO", "DELTA", "FOXTROT"};
}

void TestImpressionListes::engagementsParClubReel()
{
    QFETCH(bool, libelles);
    QFETCH(bool, decroissant);
    QFETCH(QStringList, premiers);
    // The labels in the other order than the names; each athlete's club the
    // other of his real club.
    m_db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'Athletic Club Paris', 'ZZ'), "
              "('094001', 'Union Sportive Ivry', 'AA')");
    m_db.exec("UPDATE tAthlete SET noclubreel = CASE WHEN noathlete % 2 = 1 THEN '075001' ELSE '094001' END, "
              "noclub = CASE WHEN noathlete % 2 = 1 THEN '094001' ELSE '075001' END");
    m_db.exec("UPDATE tCompetition SET implibclubmsl = ?", {libelles ? -1 : 0});
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
    d.triGrille = {QStringLiteral("nomclub"), decroissant};
    QVERIFY(ep.Imprime(*m_moteur, d));
    QStringList noms;
    for (const QString &n : colonne("NomPrenom").mid(0, 3))
        noms << n.section(u' ', 0, 0);
    QCOMPARE(noms, premiers);
}

// The team column: the print label of the athlete's real club when the
// competition prints club labels (a transferred athlete under his own club,
// an athlete without team under his), else the team and its number.
void TestImpressionListes::engagementsClubReel_data()
{
    QTest::addColumn<bool>("libelles");
    QTest::addColumn<bool>("avecNumero");     // the team column asked with its number
    QTest::addColumn<QStringList>("equipes"); // ALPHA (transferred), MIKE (no team), BRAVO
    QTest::newRow("club labels") << true << false << QStringList{"USI", "ACP", "USI"};
    QTest::newRow("club labels, team asked with its number")
        << true << true << QStringList{"AC Paris 1", " ", "US Ivry 1"};
    QTest::newRow("team names") << false << false << QStringList{"AC Paris 1", " ", "US Ivry 1"};
}

void TestImpressionListes::engagementsClubReel()
{
    QFETCH(bool, libelles);
    QFETCH(bool, avecNumero);
    QFETCH(QStringList, equipes);
    m_db.exec("INSERT INTO tClub (noclub, nomclub, libimpclubmsl) VALUES ('075001', 'Athletic Club Paris', 'ACP'), "
              "('094001', 'Union Sportive Ivry', 'USI')");
    m_db.exec("UPDATE tEquipe SET noclub = CASE noequipe WHEN 1 THEN '075001' ELSE '094001' END");
    m_db.exec("UPDATE tAthlete SET noclubreel = CASE WHEN noathlete % 2 = 1 THEN '075001' ELSE '094001' END");
    // ALPHA runs for AC Paris but belongs to Ivry; MIKE has no team.
    m_db.exec("UPDATE tAthlete SET noclubreel = '094001' WHERE nom = 'ALPHA'");
    m_db.exec("UPDATE tEngagement_Individuel SET noequipe = NULL WHERE dossard = 113");
    m_db.exec("UPDATE tCompetition SET implibclubmsl = ?", {libelles ? -1 : 0});
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
    OptionsEngagements o;
    o.isFiltreImpressionEquipe = avecNumero;
    d.engagements = o;
    QVERIFY(ep.Imprime(*m_moteur, d));
    const QStringList noms = colonne("NomPrenom");
    const QStringList colonneEquipe = colonne("Equipe");
    QStringList vues;
    for (const char *n : {"ALPHA Jean", "MIKE Jean", "BRAVO Jean"})
        vues << colonneEquipe.value(noms.indexOf(QLatin1String(n)));
    QCOMPARE(vues, equipes);
}

// The design is kept between prints: the long label of one print must not
// leave its width to the next, the count far from a short label.
void TestImpressionListes::totalSuitSonLibelleDUneImpressionALAutre()
{
    ImpressionEngagements ep(m_db, m_ui);
    QList<int> comptes;
    for (quint8 variante : {0, 4, 0}) {
        PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
        OptionsEngagements o;
        o.impSpecif = variante;
        d.engagements = o;
        d.filtre = {QStringLiteral("TRUE"), {}};
        reports::ReportDesign *imprime = ep.Imprime(*m_moteur, d);
        QVERIFY(imprime);
        const reports::ReportObject *libelle = imprime->object(QStringLiteral("Texte27"));
        const int texte = reports::textWidth(libelle->font, libelle->text);
        QVERIFY(libelle->width >= texte && libelle->width <= texte + texte / 4 + 100);
        comptes << imprime->object(QStringLiteral("Champ8"))->left;
        QCOMPARE(comptes.last(), libelle->left + libelle->width);
    }
    QVERIFY(comptes[0] < comptes[1]);
    QCOMPARE(comptes[2], comptes[0]);
}

void TestImpressionListes::entreesDeLaCompetitionParLeDialogue()
{
    // A second event whose bibs lie below the first one's.
    secondeEpreuve();
    ImpressionEngagements ep(m_db, m_ui);
    ConfigImpression dialogue(m_db, m_ui, *m_moteur);
    // The whole competition: its bib range is the competition's, every
    // event's entries are printed.
    dialogue.Init(ep, demandeEngagements(TypeImpression::EngagementCompetition));
    QCOMPARE(dialogue.controle(nom("txtPlageDeb", 3)).texte, QStringLiteral("1"));
    QCOMPARE(dialogue.controle(nom("txtPlageFin", 3)).texte, QStringLiteral("123"));
    QVERIFY(ep.Imprime(*m_moteur, dialogue.demandeComplete()));
    QCOMPARE(colonne("DOSSARD").size(), 17);
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre1 FROM tTitre"), QStringList{"Cross de Vindar"});
    dialogue.CloseConfigImpression();
    // One event: its own range, its own entries.
    dialogue.Init(ep, demandeEngagements(TypeImpression::EngagementEpreuve));
    QCOMPARE(dialogue.controle(nom("txtPlageDeb", 3)).texte, QStringLiteral("101"));
    QVERIFY(ep.Imprime(*m_moteur, dialogue.demandeComplete()));
    QCOMPARE(colonne("DOSSARD").size(), 14);
    dialogue.CloseConfigImpression();
}

// The competition's entry list offers every category of the category table,
// the all-categories row "TC" among them: ticked alone, or with every other
// row ("Toutes les catégories"), it keeps every category, under the sex
// chosen. A category unticked after "Toutes les catégories", or "TC" ticked
// beside some categories only: the ticked rows are kept. The heading names
// the ticked rows in the list's order, "TC" among them.
void TestImpressionListes::toutesCategoriesDesEngages_data()
{
    QTest::addColumn<bool>("toutes"); // "Toutes les catégories" pressed first
    QTest::addColumn<QStringList>("coches");
    QTest::addColumn<QStringList>("decoches");
    QTest::addColumn<int>("sexe"); // optSexeEng: 0 "M et F", 1 "M", 2 "F"
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QString>("titre"); // %1: the ticked rows' texts
    const QString competition = QStringLiteral("Engagements :  sur la compétition");
    const QStringList nc;
    QTest::newRow("all categories") << false << QStringList{"TC"} << nc << 0 << 14 << competition + " (TC)";
    QTest::newRow("all categories, women") << false << QStringList{"TC"} << nc << 2 << 2 << competition + " (TC - F)";
    QTest::newRow("all categories and seniors")
        << false << QStringList{"SE", "TC"} << nc << 0 << 8 << competition + " (TC,SE)";
    QTest::newRow("seniors") << false << QStringList{"SE"} << nc << 0 << 8 << competition + " (SE)";
    QTest::newRow("seniors, men") << false << QStringList{"SE"} << nc << 1 << 8 << competition + " (SE - M)";
    QTest::newRow("none ticked") << false << nc << nc << 0 << 0 << QString();
    QTest::newRow("every row") << true << nc << nc << 0 << 14 << competition + " (%1)";
    QTest::newRow("every row, women") << true << nc << nc << 2 << 2 << competition + " (%1 - F)";
    QTest::newRow("every row, seniors unticked") << true << nc << QStringList{"SE"} << 0 << 6 << competition + " (%1)";
    QTest::newRow("every row, TC unticked") << true << nc << QStringList{"TC"} << 0 << 14 << competition + " (%1)";
}

void TestImpressionListes::toutesCategoriesDesEngages()
{
    QFETCH(bool, toutes);
    QFETCH(QStringList, coches);
    QFETCH(QStringList, decoches);
    QFETCH(int, sexe);
    QFETCH(int, lignes);
    QFETCH(QString, titre);
    m_db.exec("UPDATE tAthlete SET sexe = 'F' WHERE nom IN ('GOLF', 'INDIA')");
    ImpressionEngagements ep(m_db, m_ui);
    ConfigImpression dialogue(m_db, m_ui, *m_moteur);
    dialogue.Init(ep, demandeEngagements(TypeImpression::EngagementCompetition));
    dialogue.cocher(nom("chkFiltreCateg", 3), true);
    dialogue.choisir(nom("optSexeEng", sexe));
    if (toutes)
        dialogue.cliquer(nom("cmdActionEngagement", 0));
    const reference::PickList &liste = dialogue.controle(nom("lvwCategorie", 3)).liste;
    const auto cocher = [&](const QString &texte, bool coche) {
        qsizetype i = 0;
        while (i < liste.size() && liste[i].text != texte)
            ++i;
        QVERIFY2(i < liste.size(), qPrintable(texte));
        dialogue.cocherElement(nom("lvwCategorie", 3), i, coche);
    };
    for (const QString &coche : coches)
        cocher(coche, true);
    for (const QString &decoche : decoches)
        cocher(decoche, false);
    QStringList cochees;
    for (const reference::PickItem &item : liste.items())
        if (item.checked)
            cochees << item.text;
    reports::ReportDesign *etat = ep.Imprime(*m_moteur, dialogue.demandeComplete());
    dialogue.CloseConfigImpression();
    QCOMPARE(etat != nullptr, lignes > 0);
    if (!etat)
        return;
    QCOMPARE(colonne("DOSSARD").size(), lignes);
    if (titre.contains(QLatin1String("%1")))
        titre = titre.arg(cochees.join(','));
    QCOMPARE(firstColumn(m_moteur->base().bdd(), "SELECT titre5 FROM tTitre"), QStringList{titre});
    // On paper: a senior man (ALPHA) printed only where seniors are kept, a
    // veteran man (BRAVO) where veterans are (the prints of 8 rows keep the
    // seniors alone).
    const auto pages = mettreEnPage(*m_moteur, *etat);
    QVERIFY(pages);
    const auto ligneDe = lignesDuPdf(m_dir.path(), *pages);
    QCOMPARE(!ligneDe("ALPHA").isEmpty(), sexe != 2 && !decoches.contains("SE"));
    QCOMPARE(!ligneDe("BRAVO").isEmpty(), sexe != 2 && lignes != 8);
}

// Labels carry no groups: those of the whole competition come in the
// entries grid's order alone, whatever their events (a list groups its rows
// by event).
void TestImpressionListes::etiquettesDeLaCompetitionDansLOrdreDeLaGrille()
{
    // A second event whose bibs lie below the first one's ("10 km" comes
    // before "5 km" by name).
    secondeEpreuve();
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest d = demandeEngagements(TypeImpression::EngagementCompetition);
    d.triGrille = {QStringLiteral("dossard"), false};
    OptionsEngagements o;
    o.impSpecif = 3;
    o.impTypeEtiq = 1;
    o.impKeyEtiq = m_db.scalar("SELECT noetiquette FROM tFormatEtiquette WHERE nomformat = '3 col x 8 lignes'").toInt();
    d.engagements = o;
    QVERIFY(ep.Imprime(*m_moteur, d));
    const QStringList etiquettes = colonne("DOSSARD");
    QCOMPARE(etiquettes.size(), 17);
    QCOMPARE(etiquettes.mid(0, 5), (QStringList{"1", "2", "3", "101", "102"}));
    // Descending, the highest bib first.
    d.triGrille = {QStringLiteral("dossard"), true};
    QVERIFY(ep.Imprime(*m_moteur, d));
    QCOMPARE(colonne("DOSSARD").mid(14), (QStringList{"3", "2", "1"}));

    // The list of the same entries goes event by event.
    d.triGrille = {QStringLiteral("dossard"), false};
    d.engagements = OptionsEngagements{};
    QVERIFY(ep.Imprime(*m_moteur, d));
    QCOMPARE(colonne("DOSSARD").mid(0, 2), (QStringList{"101", "102"}));
    QCOMPARE(colonne("DOSSARD").mid(14), (QStringList{"1", "2", "3"}));
}

void TestImpressionListes::etiquettes()
{
    {
        Transaction t(m_db);
        for (int i = 0; i < 16; ++i)
            m_db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (1, ?)", {200 + i});
        t.commit();
    }
    const qint32 format =
        m_db.scalar("SELECT noetiquette FROM tFormatEtiquette WHERE nomformat = '3 col x 8 lignes'").toInt();
    ImpressionEngagements ep(m_db, m_ui);
    reports::ReportDesign *imprime = nullptr;
    PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
    OptionsEngagements o;
    o.impSpecif = 3;
    o.impTypeEtiq = 3;
    o.impKeyEtiq = format;
    d.engagements = o;
    d.filtre = {QStringLiteral("TRUE"), {}};
    QVERIFY((imprime = ep.Imprime(*m_moteur, d)));
    reports::ReportDesign &etat = *imprime;
    QCOMPARE(etat.name(), QStringLiteral("crptEtiquette_3_8"));
    QCOMPARE(colonne("dossardtxt").size(), 30);
    QCOMPARE(colonne("dossardtxt").at(1), QStringLiteral("102"));
    QVERIFY(!etat.suppress(QStringLiteral("Section2")));
    QCOMPARE(etat.object(QStringLiteral("CodeBar3"))->font.size, 24.0);
    auto pages = mettreEnPage(*m_moteur, etat);
    QVERIFY(pages);
    QCOMPARE(pages->pageCount(), 2);
    QVERIFY(pages->texts(0).contains(QStringLiteral("*123*")));

    // Content 1 at size 10: the bib at 14, the rest at 10, nine objects hidden.
    o.impTypeEtiq = 1;
    d.engagements = o;
    QVERIFY((imprime = ep.Imprime(*m_moteur, d)));
    QCOMPARE(etat.object(QStringLiteral("Dossard1"))->font.size, 14.0);
    for (const char *n : {"Nom0", "CategSexe1", "Equipe1"})
        QCOMPARE(etat.object(QLatin1String(n))->font.size, 10.0);
    int caches = 0;
    for (const char *n :
         {"Nom2", "Dossard2", "Dossard3", "CategSexe3", "Adresse10", "Adresse20", "CpVille0", "CodeBar3", "Section2"})
        caches += etat.suppress(QLatin1String(n)) ? 1 : 0;
    QCOMPARE(caches, 9);
    pages = mettreEnPage(*m_moteur, etat);
    QVERIFY(pages);
    QVERIFY(!pages->texts(0).contains(QStringLiteral("*123*")));

    // The format's font size is a byte: 10.5 prints at 10 points (halves to
    // the even one), the bib at 14.
    m_db.exec("UPDATE tFormatEtiquette SET taillepolice = 10.5 WHERE noetiquette = ?", {format});
    QVERIFY((imprime = ep.Imprime(*m_moteur, d)));
    QCOMPARE(etat.object(QStringLiteral("Nom0"))->font.size, 10.0);
    QCOMPARE(etat.object(QStringLiteral("Dossard1"))->font.size, 14.0);
}

void TestImpressionListes::etiquettesSansFormat_data()
{
    QTest::addColumn<QString>("miseEnPlace");
    QTest::addColumn<QString>("message");
    QTest::newRow("disposition inconnue") << "UPDATE tFormatEtiquette SET tailleetiq = 5"
                                          << "n'a pas de disposition connue";
    QTest::newRow("sans taille de police") << "UPDATE tFormatEtiquette SET taillepolice = NULL"
                                           << "n'a pas de taille de police";
    QTest::newRow("aucun format") << "DELETE FROM tFormatEtiquette"
                                  << "Aucun format";
}

void TestImpressionListes::etiquettesSansFormat()
{
    QFETCH(QString, miseEnPlace);
    QFETCH(QString, message);
    m_db.exec(miseEnPlace);
    ImpressionEngagements ep(m_db, m_ui);
    PrintRequest d = demandeEngagements(TypeImpression::EngagementEpreuve);
    OptionsEngagements o;
    o.impSpecif = 3;
    o.impTypeEtiq = 1;
    d.engagements = o;
    try {
        ep.Imprime(*m_moteur, d);
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    QVERIFY(!m_moteur->base().isOpen());
}

QTEST_MAIN(TestImpressionListes)
#include "tst_impressionlistes.moc"
