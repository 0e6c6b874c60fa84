// A race day from start to finish through the program's own entry points, as
// a secretariat runs it: a cross competition created, its race set, the entry
// file imported, bibs assigned, the finish typed as a bib list with times,
// places numbered, teams ranked and the results printed. Each step works on
// what the one before wrote, so a change that breaks the hand-over between
// two steps fails here even when each step's own tests pass.

#include "model/ModelFixture.h"

#include "core/TimeArithmetic.h"
#include "database/NewDatabase.h"
#include "exchange/EkidenExchange.h"
#include "exchange/ExchangeText.h"
#include "exchange/FichierCompetition.h"
#include "exchange/ImportDriver.h"
#include "exchange/PerformanceExport.h"
#include "exchange/PerformanceFile.h"
#include "exchange/TextExport.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "jury/ui/FenetreJury.h"
#include "model/athletes/Contextes.h"
#include "model/competition/EtatRecords.h"
#include "model/competition/ImpressionStatistiques.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/ekiden/EtatsEkiden.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/events/EntryImport.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/EtatPodium.h"
#include "model/races/ParamCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/ListesChrono.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/ResultImport.h"
#include "model/results/cResultat.h"
#include "model/teams/PageResultatsEquipe.h"
#include "platform/Zip.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/PlacingTable.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "qualification/CritereValid.h"
#include "qualification/EchangeQualifiables.h"
#include "qualification/ImpressionQualifiables.h"
#include "records/Podiums.h"
#include "reference/CategoryList.h"
#include "rules/AffectationDossards.h"
#include "rules/ClassementEkiden.h"
#include "rules/ClassementEquipe.h"
#include "rules/ContexteCourse.h"
#include "rules/DetectionRecords.h"
#include "rules/EditionResultats.h"
#include "rules/ImpressionEkiden.h"
#include "rules/Numerotation.h"
#include "rules/TempsEkiden.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/GridTyping.h"
#include "testsupport/PageText.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "timing/SessionChrono.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PageResultatsIndBase.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::competition;

namespace
{

const QStringList kClubs{"AC Lille", "US Ivry", "EA Tours", "SA Metz"};
constexpr int kParClub = 5;

// The federation's entry file: five runners per club, the last club's
// fifth runner entered twice (the second line must be refused and logged),
// and one line with a bib that is not a number.
QByteArray fichierEngagements()
{
    QByteArray t = "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\tnoclub\ttypeen"
                   "gagement\r\n";
    int licence = 100000;
    for (int c = 0; c < kClubs.size(); ++c)
        for (int i = 0; i < kParClub; ++i) {
            ++licence;
            t += QStringLiteral("\t%1\tCOUREUR%2\tPrénom%2\tM\t%3\t%4\t\t\tE\r\n")
                     .arg(licence)
                     .arg(c * kParClub + i + 1)
                     .arg(1990 + i)
                     .arg(kClubs[c])
                     .toUtf8();
        }
    t += QStringLiteral("\t%1\tCOUREUR20\tPrénom20\tM\t1994\tSA Metz\t\t\tE\r\n").arg(licence).toUtf8();
    return t;
}

} // namespace

class TestRaceDay : public QObject
{
    Q_OBJECT

    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    std::unique_ptr<cCompetitions> m_competitions;
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        m_base.fresh();
        m_base.ui = {};
        m_state = std::make_unique<WorkspaceState>(m_base.services());
        m_state->typeGestion = TypeGestion::Individuel;
        m_competitions = std::make_unique<cCompetitions>(*m_state);
    }
    void cleanup()
    {
        m_competitions.reset();
        m_state.reset();
    }

    void crossFromEntriesToPrintedResults();
    void finishTypedThenTheTreeClicked();
    void officialAddedAndJuryPrinted();
    void ekidenFromEntriesToRankedResults();
};

void TestRaceDay::crossFromEntriesToPrintedResults()
{
    Database &db = m_base.db;

    // The competition, its event and its race, set as the race page saves it.
    cCompetition &compet = m_competitions->Item(m_competitions->AddNew(TypeCompetition::Cross));
    const events::NouvelleEpreuve n = compet.epreuves().AddNew(QStringLiteral("Cross long"));
    QVERIFY(n.refus.isEmpty());
    events::cEpreuve &epreuve = compet.epreuves().Item(n.key);
    const qint32 noEpreuve = epreuve.NoEpreuveCompetition();
    races::cCourse &course = epreuve.courses().Item(epreuve.courses().AddNew());
    const qint32 noCourse = course.NoCourse();
    races::SaisieCourse saisie{.nomCourse = QStringLiteral("Seniors hommes"), .distance = QStringLiteral("8000")};
    saisie.sexe = QStringLiteral("M");
    saisie.nbAthleteInd = QStringLiteral("4");
    saisie.nbAthleteEq = QStringLiteral("3");
    QCOMPARE(races::ControleParamCourse(db, saisie), std::nullopt);
    QCOMPARE(races::EnregistrerCourse(db, noCourse, saisie, false).etat, races::EnregistrementCourse::Enregistree);

    // The entry file: twenty runners, one line refused and logged, kept.
    const QString fichier = m_dir.filePath(QStringLiteral("engages.txt"));
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fichierEngagements());
    }
    events::ImportEngagements importer({db, m_base.ui, athletes::reglesCompetition(compet)}, noEpreuve);
    exchange::ContexteFichier contexte;
    contexte.Fichier = fichier;
    m_base.ui.answer(Answer::Yes); // keep what was imported
    const exchange::IssueImport issue = exchange::ImporterFichierTexte(
        db, m_base.ui, contexte, importer, {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))});
    QCOMPARE(issue.fin, exchange::FinImport::Termine);
    QCOMPARE(contexte.NbValides, 20);
    QCOMPARE(contexte.NbInvalides, 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {noEpreuve}),
             20);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEquipe WHERE nocompetition = ? AND nomequipe IN "
                          "('AC Lille', 'US Ivry', 'EA Tours', 'SA Metz')",
                          {compet.NoCompetition()}),
             4);

    // Bibs from 101, by team then name: every runner numbered, no bib twice.
    rules::OptionsAffectation options;
    options.affectation = true;
    options.dossFirst = 101;
    options.tri = rules::TriAffectation::EquipeNomPrenom;
    const rules::ResultatAffectation bibs =
        rules::AffecterDossards(db, rules::DemandeAffectation{noEpreuve, 0, false}, options);
    QCOMPARE(bibs.nbDossards, 20);
    QCOMPARE(bibs.dernier, std::optional<qint32>(120));
    QCOMPARE(m_base.count("SELECT COUNT(DISTINCT dossard) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?",
                          {noEpreuve}),
             20);

    // The finish: nineteen bibs in arrival order with their times (bibs go
    // by team name: 101 AC Lille, 106 EA Tours, 111 SA Metz, 116 US Ivry),
    // one runner of US Ivry does not finish; a bib typed twice is reported.
    QList<results::LigneDossardTemps> arrivee;
    const QList<qint32> ordre{101, 106, 111, 102, 107, 116, 112, 103, 108, 117,
                              113, 104, 109, 118, 114, 105, 110, 115, 119, 106};
    for (int i = 0; i < ordre.size(); ++i)
        arrivee << results::LigneDossardTemps{.ligne = i + 1, .dossard = ordre[i], .performancen = 2500 + i};
    const rules::ContexteCourse contexteCourse = rules::chargerContexte(db, noCourse);
    const results::BilanDossards arrives =
        results::ImportDossard(db, contexteCourse, arrivee, [](qint32) { return false; });
    QCOMPARE(arrives.ajoutes, 19);
    QCOMPARE(arrives.findings.size(), 1);
    QVERIFY(arrives.findings.first().context.contains(QLatin1String("106")));

    rules::CalculerPlace(db, noCourse);
    const QStringList parPlace = qp::test::firstColumn(
        db, QStringLiteral("SELECT e.dossard FROM tResultat r INNER JOIN tEngagement_Individuel e ON "
                           "e.noengagement = r.noengagement WHERE r.nocourse = %1 ORDER BY r.place")
                .arg(noCourse));
    QStringList attendu;
    for (int i = 0; i < 19; ++i)
        attendu << QString::number(ordre[i]);
    QCOMPARE(parPlace, attendu);

    // Teams of four, three scoring, on places: AC Lille 1+4+8 = 13,
    // EA Tours 2+5+9 = 16, SA Metz 3+7+11 = 21, US Ivry 6+10+14 = 30.
    rules::ClasserEquipes(db, noCourse);
    const QList<QVariantMap> equipes = db.rows(
        QStringLiteral("SELECT q.nomequipe, r.place, r.placecumuln AS points FROM tResultatEquipe r INNER JOIN tEquipe "
                       "q ON q.noequipe = r.noequipe WHERE r.nocourse = ? AND r.nofiltre IS NULL AND r.place IS NOT "
                       "NULL ORDER BY r.place"),
        {noCourse});
    QCOMPARE(equipes.size(), 4);
    const QStringList nomsAttendus{"AC Lille", "EA Tours", "SA Metz", "US Ivry"};
    const QList<int> points{13, 16, 21, 30};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(equipes[i]["nomequipe"].toString().toUpper(), nomsAttendus[i].toUpper()); // stored capitalised
        QCOMPARE(equipes[i]["place"].toInt(), i + 1);
        QCOMPARE(equipes[i]["points"].toInt(), points[i]);
    }

    // The results sheet: the winner's line and the race's title on the PDF.
    printing::cImpression moteur(m_base.ui, m_dir.filePath(QStringLiteral("base/posteImpr.db")));
    moteur.base().setAttenteEssai(0);
    printing::ImpressionResultatsInd resultats(db, m_base.ui);
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::ResultatIndCourse);
    demande.noCompetition = db.scalar(QStringLiteral("SELECT p.nocompetition FROM tCourse c INNER JOIN "
                                                     "tEpreuveCompetitionInd p ON p.noepreuvecompetition = "
                                                     "c.noepreuvecompetitionind WHERE c.nocourse = ?"),
                                      {noCourse})
                                .toInt();
    demande.noCourse = noCourse;
    demande.tri = printing::TriImpression::CoursePlace;
    reports::ReportDesign *etat = resultats.Imprime(moteur, demande);
    QVERIFY(etat);
    const reports::ReportData donnees = reports::ReportData::load(moteur.base().bdd(), etat->tablesRead());
    const auto pages = reports::layoutReport(*etat, donnees);
    QVERIFY(pages);
    const QString pdf = m_dir.filePath(QStringLiteral("resultats.pdf"));
    reports::ReportPainter(*pages).writePdf(pdf);
    const QString texte = qp::test::pdfText(pdf);
    for (const QString &attendu : {QStringLiteral("Seniors hommes"), QStringLiteral("COUREUR1 "),
                                   QStringLiteral("Ac Lille"), QStringLiteral("COUREUR19")})
        QVERIFY2(texte.contains(attendu), qPrintable(attendu + QLatin1String(" not in: ") + texte.left(600)));

    // The placing table of the race, 10, 8, 6 and 5 points: AC Lille 10 + 5,
    // EA Tours 8, SA Metz 6; US Ivry, beyond the table, is not printed.
    printing::PrintRequest placingTable = printing::PrintRequest::of(printing::TypeImpression::PlacingTable);
    placingTable.classe = printing::ClasseImprimable::cCourseInd;
    placingTable.noCompetition = demande.noCompetition;
    placingTable.noCourse = noCourse;
    for (int place = 1; const int points : {10, 8, 6, 5})
        placingTable.pointsPlacingTable.insert(QString::number(place++) + QLatin1Char('P'), points);
    const auto etatPT = reports::ReportDesign::loadNamed(QStringLiteral("crptStatPT"));
    QVERIFY(printing::PrepareEtatPlacingTable(db, moteur, placingTable, *etatPT));
    QCOMPARE(qp::test::firstColumn(moteur.base().bdd(),
                                   QStringLiteral("SELECT PLACE || ' ' || UPPER(NOMEQUIPE) || ' ' || point || ' ' || "
                                                  "detailc FROM tImprime1 ORDER BY rowid")),
             (QStringList{"1 AC LILLE 15 10(1), 5(4)", "2 EA TOURS 8 8(2)", "3 SA METZ 6 6(3)"}));
    const auto pagesPT =
        reports::layoutReport(*etatPT, reports::ReportData::load(moteur.base().bdd(), etatPT->tablesRead()));
    QVERIFY(pagesPT);
    const QString pdfPT = m_dir.filePath(QStringLiteral("placingtable.pdf"));
    reports::ReportPainter(*pagesPT).writePdf(pdfPT);
    QVERIFY(qp::test::pdfText(pdfPT).contains(QStringLiteral("par équipes - Seniors hommes")));

    // The finishers per team and category: each club's finishers, the
    // nineteen in all, on the statistics sheet.
    printing::PrintRequest stat = printing::PrintRequest::of(printing::TypeImpression::StatArrivantEquipe);
    stat.noCompetition = demande.noCompetition;
    const auto etatStat = reports::ReportDesign::loadNamed(QStringLiteral("CrptStat_Categ"));
    QVERIFY(competition::PreparerStatistiques(db, moteur, stat, *etatStat));
    const auto pagesStat =
        reports::layoutReport(*etatStat, reports::ReportData::load(moteur.base().bdd(), etatStat->tablesRead()));
    QVERIFY(pagesStat);
    const QString pdfStat = m_dir.filePath(QStringLiteral("statistiques.pdf"));
    reports::ReportPainter(*pagesStat).writePdf(pdfStat);
    const QString texteStat = qp::test::pdfText(pdfStat);
    for (const QString &attendu :
         {QStringLiteral("Nombre d'arrivants par équipe et par catégories"), QStringLiteral("Tot. M"),
          QStringLiteral("Total ttes équipes"), QStringLiteral("19")})
        QVERIFY2(texteStat.contains(attendu), qPrintable(attendu + QLatin1String(" not in: ") + texteStat.left(600)));
    QCOMPARE(moteur.base().bdd().scalar(QStringLiteral("SELECT chp2 FROM tImprime1 WHERE rupture = ?"),
                                        {QStringLiteral("Total ttes équipes")}),
             QVariant(QStringLiteral("19")));

    // The records: the national 8 km record is 2502; the first three equal
    // or beat it, each marked and kept as a candidate, and the records sheet
    // prints them.
    db.exec(QStringLiteral("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord) "
                           "VALUES ('8KC', '8 km cross', 'C', 'Mp')"));
    db.exec(QStringLiteral("UPDATE tCourse SET codeappel = '8KC' WHERE nocourse = ?"), {noCourse});
    // The competition was made without a date: its runners' category, born
    // 1990 to 1994, as the date set on the competition page gives it.
    db.exec(QStringLiteral("UPDATE tAthlete SET categorie = 'SE' WHERE nocompetition = ?"), {demande.noCompetition});
    db.exec(QStringLiteral("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, "
                           "performance, performancen, nom, prenom) VALUES ('8KC', 'SE', 'M', 'N', '', 'E', "
                           "'25''02', 2502, 'ANCIEN', 'Record')"));
    const rules::BilanDetection records =
        rules::DetecterRecords(db, {.noCompetition = demande.noCompetition, .noCourse = noCourse});
    QCOMPARE(records.candidats, 3);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE record = 'R' AND nocourse = ?", {noCourse}), 3);
    const auto etatRecords = reports::ReportDesign::loadNamed(QStringLiteral("crptRecord"));
    printing::PrintRequest demandeRecords = printing::PrintRequest::of(printing::TypeImpression::Records);
    demandeRecords.noCompetition = demande.noCompetition;
    QVERIFY(competition::PreparerRecords(db, moteur, demandeRecords, *etatRecords));
    const auto pagesRecords =
        reports::layoutReport(*etatRecords, reports::ReportData::load(moteur.base().bdd(), etatRecords->tablesRead()));
    QVERIFY(pagesRecords);
    const QString pdfRecords = m_dir.filePath(QStringLiteral("records.pdf"));
    QVERIFY(reports::ReportPainter(*pagesRecords).writePdf(pdfRecords));
    const QString texteRecords = qp::test::pdfText(pdfRecords);
    for (const QString &attendu : {QStringLiteral("Meilleure performance - 8 km cross (proposé)"),
                                   QStringLiteral("National SEM"), QStringLiteral("COUREUR1 ")})
        QVERIFY2(texteRecords.contains(attendu), qPrintable(attendu + QLatin1String(" not in: ") + texteRecords));

    // The podiums of the race, individual then team, detected and printed:
    // the first three runners, then (their group key after the race's) the
    // first three teams, champions first.
    QCOMPARE(records::DetecterPodiums(db, records::TypePodium::Individuel, QString::number(noCourse)).podiums, 3);
    QCOMPARE(records::DetecterPodiums(db, records::TypePodium::Equipe, QStringLiteral("%1_0").arg(noCourse)).podiums,
             3);
    const auto etatPodium = reports::ReportDesign::loadNamed(QStringLiteral("crptPodium"));
    printing::PrintRequest demandePodium = printing::PrintRequest::of(printing::TypeImpression::Podiums);
    demandePodium.noCompetition = demande.noCompetition;
    demandePodium.noCourse = noCourse;
    QVERIFY(races::PreparerPodiums(db, moteur, demandePodium, *etatPodium));
    QCOMPARE(
        qp::test::firstColumn(moteur.base().bdd(),
                              QStringLiteral("SELECT typegestionpodium || ' ' || placepodium || ' ' || trim(nom) FROM "
                                             "tImprime12 ORDER BY rowid")),
        (QStringList{"0 1 COUREUR1", "0 2 COUREUR11", "0 3 COUREUR16", "2 1 Ac Lille", "2 2 Ea Tours", "2 3 Sa Metz"}));
    const auto pagesPodium =
        reports::layoutReport(*etatPodium, reports::ReportData::load(moteur.base().bdd(), etatPodium->tablesRead()));
    QVERIFY(pagesPodium);
    const QString pdfPodium = m_dir.filePath(QStringLiteral("podiums.pdf"));
    reports::ReportPainter(*pagesPodium).writePdf(pdfPodium);
    const QString textePodium = qp::test::pdfText(pdfPodium);
    for (const QString &attendu : {QStringLiteral("Détection des podiums"), QStringLiteral("Champion(ne)"),
                                   QStringLiteral("Vice champion(ne)"), QStringLiteral("COUREUR16")})
        QVERIFY2(textePodium.contains(attendu),
                 qPrintable(attendu + QLatin1String(" not in: ") + textePodium.left(600)));

    // A second race, seniors and veterans only, whose results come as a file
    // from another timing desk: the junior's line is refused and logged, the
    // others placed.
    races::cCourse &masters = epreuve.courses().Item(epreuve.courses().AddNew());
    races::SaisieCourse saisieMasters{.nomCourse = QStringLiteral("Masters"), .distance = QStringLiteral("6000")};
    saisieMasters.sexe = QStringLiteral("M");
    saisieMasters.controleCategorie = true;
    reference::CategoryDict autorisees;
    autorisees.add(QStringLiteral("SE"), QStringLiteral("SE"));
    autorisees.add(QStringLiteral("VE"), QStringLiteral("VE"));
    saisieMasters.categorieAut = reference::GetListeCategorieTexte(nullptr, &autorisees);
    QCOMPARE(races::ControleParamCourse(db, saisieMasters), std::nullopt);
    QCOMPARE(races::EnregistrerCourse(db, masters.NoCourse(), saisieMasters, false).etat,
             races::EnregistrementCourse::Enregistree);
    const QString fichierResultats = m_dir.filePath(QStringLiteral("masters.txt"));
    {
        QFile f(fichierResultats);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\tsexe\tcategorie\tplace\tperformancen\r\n"
                "501\t\tANCIEN\tPaul\t\t\tM\tV2\t1\t2100\r\n"
                "502\t\tJEUNE\tLeo\t\t\tM\tJU\t2\t2110\r\n"
                "503\t\tAINE\tMarc\t\t\tM\tSE\t3\t2120\r\n");
    }
    results::ImportResultatsInd importResultats({db, m_base.ui, athletes::reglesCompetition(compet)},
                                                {.noCourse = masters.NoCourse()});
    exchange::ContexteFichier contexteResultats;
    contexteResultats.Fichier = fichierResultats;
    m_base.ui.answer(Answer::Yes); // keep the lines that were accepted
    QCOMPARE(exchange::ImporterFichierTexte(db, m_base.ui, contexteResultats, importResultats,
                                            {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))})
                 .fin,
             exchange::FinImport::Termine);
    QCOMPARE(contexteResultats.NbValides, 2);
    QCOMPARE(contexteResultats.NbInvalides, 1);
    QCOMPARE(qp::test::firstColumn(
                 db, QStringLiteral("SELECT e.dossard FROM tResultat r INNER JOIN tEngagement_Individuel e ON "
                                    "e.noengagement = r.noengagement WHERE r.nocourse = %1 ORDER BY r.place")
                         .arg(masters.NoCourse())),
             (QStringList{"501", "503"}));
    QFile log(m_dir.filePath(QStringLiteral("ErrImport.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("Code cat\xE9gorie non autoris\xE9."));

    // A race over one hour timed through the chronometer: the first passage
    // after 400 m, then laps of 1000 m; three runners' passages recorded as
    // they come by (Enter), the last lap's metres typed, the laps handed over
    // to the race's results and the runners placed on their distance.
    races::cCourse &heure = epreuve.courses().Item(epreuve.courses().AddNew());
    races::SaisieCourse saisieHeure{.nomCourse = QStringLiteral("Une heure")};
    saisieHeure.epreuveDuree = true;
    saisieHeure.distanceDepart = QStringLiteral("400");
    saisieHeure.distanceTour = QStringLiteral("1000");
    saisieHeure.duree = QStringLiteral("10000");
    saisieHeure.sexe = QStringLiteral("M");
    QCOMPARE(races::ControleParamCourse(db, saisieHeure), std::nullopt);
    QCOMPARE(races::EnregistrerCourse(db, heure.NoCourse(), saisieHeure, false).etat,
             races::EnregistrementCourse::Enregistree);
    qint64 monotone = 0;
    Clock horloge([] { return QDateTime(QDate(2025, 3, 10), QTime(11, 0)); });
    horloge.setMonotonic([&monotone] { return monotone; });
    timing::SessionChrono chrono(db, horloge, m_base.ui, QStringLiteral("ARRIVEE"));
    chrono.InitForm(timing::ModeChrono::Duree);
    chrono.distanceDepart = QStringLiteral("400");
    chrono.distanceTour = QStringLiteral("1000");
    chrono.DemarrerChrono();
    // Passages (seconds after the start, bib): 102 laps faster than 107 and 112.
    const QList<std::pair<int, int>> passages{{80, 102},  {85, 107},  {90, 112},  {290, 102}, {310, 107}, {330, 112},
                                              {500, 102}, {535, 107}, {570, 112}, {710, 102}, {760, 107}};
    for (const auto &[secondes, dossard] : passages) {
        monotone = secondes * 1000;
        chrono.dossard = QString::number(dossard);
        QVERIFY(chrono.EnregistrerTemps());
    }
    chrono.dernierTour = true;
    chrono.dossard = QStringLiteral("112");
    const std::optional<qint64> dernier = chrono.Ajouter();
    QVERIFY(dernier);
    QVERIFY(chrono.modifier(*dernier, timing::ColonneChrono::Perf, QStringLiteral("600")));
    const QList<results::LigneDossardTemps> tours = chrono.store().lignesResultats(timing::ModeChrono::Duree);
    QCOMPARE(tours.size(), 12);
    results::ImportDossard(db, rules::chargerContexte(db, heure.NoCourse()), tours, [](qint32) { return false; });
    QCOMPARE(qp::test::firstColumn(
                 db, QStringLiteral("SELECT e.dossard || ' ' || r.performance FROM tResultat r INNER JOIN "
                                    "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE r.nocourse = "
                                    "%1 ORDER BY r.place")
                         .arg(heure.NoCourse())),
             (QStringList{"102 3km400m", "107 3km400m", "112 3km000m"}));

    // The placed runners of the first race kept as qualifiables for a
    // championship: their results written in the exchange text (the winner
    // twice, the second line slower: not stored), imported, checked at the
    // departmental level with the duplicate test (a slower row of the winner
    // stored by hand gets "D") and listed for print.
    const QString fichierQualif = m_dir.filePath(QStringLiteral("qualifiables.txt"));
    const QList<QVariantMap> places = db.rows(
        QStringLiteral("SELECT a.nolicence, a.nom, a.prenom, a.sexe, r.performancen, r.place FROM tResultat r "
                       "INNER JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement INNER JOIN tAthlete "
                       "a ON a.noathlete = e.noathlete WHERE r.nocourse = ? AND r.place > 0 ORDER BY r.place"),
        {noCourse});
    {
        QFile f(fichierQualif);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The duration column is there, empty, as in the program's export:
        // the performance's mask is read from it.
        QByteArray t = "l\r\nnolicence\tnom\tprenom\tsexe\tcodeappel\tnomcourse\tperformancen\tplace\tduree\r\n";
        for (const QVariantMap &p : places)
            for (int fois = 0; fois < (p.value("place").toInt() == 1 ? 2 : 1); ++fois)
                t += QStringLiteral("%1\t%2\t%3\t%4\t\tSeniors hommes\t%5\t%6\t\r\n")
                         .arg(p.value("nolicence").toString(), p.value("nom").toString(), p.value("prenom").toString(),
                              p.value("sexe").toString())
                         .arg(p.value("performancen").toLongLong() + fois)
                         .arg(p.value("place").toInt())
                         .toLatin1();
        f.write(t);
    }
    qualification::EchangeQualifiables qualifiables(
        db, [] { return qualification::EtatQualifiables{}; }, [] { return qualification::OptionsCompletion{}; });
    exchange::ImportQualifiables importQualif(qualifiables, exchange::FormatQualifiables::TexteEchange);
    exchange::ContexteFichier contexteQualif;
    contexteQualif.Fichier = fichierQualif;
    QCOMPARE(exchange::ImporterFichierTexte(db, m_base.ui, contexteQualif, importQualif,
                                            {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))})
                 .fin,
             exchange::FinImport::Termine);
    // The winner's slower line matched the first: skipped, one row each.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable"), places.size());
    db.exec(QStringLiteral("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, nomcourse, qualif, performancen) "
                           "SELECT nolicence, nom, prenom, sexe, nomcourse, qualif, performancen + 5 FROM "
                           "tQualifiable WHERE place = 1"));
    db.exec(QStringLiteral("UPDATE tQualifiable SET qualif = 'q' WHERE place <= 3 OR place IS NULL"));
    qualification::CalculCritereValid(db, {.niveau = 0, .testDoublon = true});
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid IS NULL"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid = 'D'"), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE place = 1 AND criterevalid = 'N'"), 0);
    const QList<QVariantMap> liste = qualification::lignesImpressionQualifiables(db, {});
    QCOMPARE(liste.size(), places.size() + 1);

    // The federation's performance file: the competition exported into its
    // password-protected archive, read back as the qualifiables import does.
    {
        const QString perf = m_dir.filePath(QStringLiteral("performances.zip"));
        qp::test::ScriptedInteraction perfUi;
        perfUi.answer(Answer::Yes);
        QCOMPARE(exchange::ExporterPerformance(
                     perfUi, db,
                     {.portee = {compet.NoCompetition(), 0, 0},
                      .options = {.versionProgramme = QStringLiteral("3.33.0"), .aujourdhui = QDate(2026, 12, 14)},
                      .cheminArchive = perf,
                      .motDePasse = QStringLiteral("kq73-ruv48"),
                      .fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))})
                     .issue,
                 exchange::IssueExportPerf::Exporte);
        QVERIFY(zip::extractFile(perf, QStringLiteral("performances.xml"), m_dir.filePath(QStringLiteral("perf")),
                                 QStringLiteral("kq73-ruv48")));
        const auto relu = exchange::ChargerFichierExportPerf(m_dir.filePath(QStringLiteral("perf/performances.xml")));
        QCOMPARE(int(relu->rows().size()),
                 m_base.count(QStringLiteral("SELECT COUNT(*) FROM tResultat r JOIN tCourse c ON c.nocourse = "
                                             "r.nocourse JOIN tEpreuveCompetitionInd e ON e.noepreuvecompetition = "
                                             "c.noepreuvecompetitionind WHERE r.place IS NOT NULL AND "
                                             "(c.coursescinder IS NULL OR c.nocourse = c.coursescinder) AND "
                                             "e.nocompetition = ?"),
                              {compet.NoCompetition()}));
        QVERIFY(relu->rows().size() > 0);
    }

    // The evening: the competition sent to another installation as an
    // exchange file and imported there into a new database; its races hold
    // the same entries, finishers and team places.
    const QString echange = m_dir.filePath(QStringLiteral("cross.kzbt"));
    exchange::ExporterFichierCompetition(db, m_base.ui, echange, compet.NoCompetition());
    const QString ailleurs = m_dir.filePath(QStringLiteral("ailleurs.db"));
    schema::createDatabase(ailleurs);
    Database autre;
    autre.open(ailleurs);
    const exchange::IssueImportCompetition recu = exchange::ImporterFichierCompetition(
        autre, m_base.ui, echange, {.dossierTemporaire = m_dir.filePath(QStringLiteral("tmp"))});
    QVERIFY(recu.importe);
    const QString parCourse = QStringLiteral(
        "SELECT c.nomcourse || ': ' || (SELECT COUNT(*) FROM tResultat r WHERE r.nocourse = c.nocourse) || ' ' || "
        "(SELECT COUNT(*) FROM tResultatEquipe q WHERE q.nocourse = c.nocourse) || ' ' || (SELECT COUNT(*) FROM "
        "tEngagement_Individuel g WHERE g.noepreuvecompetition = c.noepreuvecompetitionind) FROM tCourse c JOIN "
        "tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind WHERE e.nocompetition = %1 "
        "ORDER BY c.nomcourse");
    const QStringList ici = qp::test::firstColumn(db, parCourse.arg(compet.NoCompetition()));
    QCOMPARE(ici.size(), 3);
    QCOMPARE(qp::test::firstColumn(autre, parCourse.arg(recu.noCompetition)), ici);
    QCOMPARE(autre.scalar("SELECT COUNT(*) FROM tAthlete").toInt(),
             db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?", {compet.NoCompetition()}).toInt());

    // The second workstation typed the last runner of US Ivry, who came in
    // after all; its file merged into the first one's competition brings
    // him, and nothing of the rest twice (finishers, podiums, candidates).
    const auto compter = [](Database &base, const char *table) {
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    };
    QCOMPARE(autre
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM tResultat r JOIN tEngagement_Individuel e ON "
                                        "e.noengagement = r.noengagement WHERE e.dossard = 120"))
                 .toInt(),
             0);
    autre.exec(QStringLiteral("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                              "SELECT e.noengagement, c.nocourse, '45''00''''', 4500, 20 FROM tEngagement_Individuel "
                              "e JOIN tCourse c ON c.noepreuvecompetitionind = e.noepreuvecompetition WHERE "
                              "e.dossard = 120 AND c.nomcourse = 'Seniors hommes'"));
    const QString retour = m_dir.filePath(QStringLiteral("poste2.kzbt"));
    exchange::ExporterFichierCompetition(autre, m_base.ui, retour, recu.noCompetition);
    const int resultatsAvant = compter(db, "tResultat");
    const int podiumsAvant = compter(db, "tPodium");
    const int candidatsAvant = compter(db, "tRecordAthlete");
    const exchange::IssueImportCompetition fusion =
        exchange::ImporterFichierCompetition(db, m_base.ui, retour,
                                             {.mode = exchange::ModeImportCompetition::Fusion,
                                              .noCompetitionCible = compet.NoCompetition(),
                                              .dossierTemporaire = m_dir.filePath(QStringLiteral("tmp"))});
    QVERIFY(fusion.importe);
    QCOMPARE(compter(db, "tResultat"), resultatsAvant + 1);
    QCOMPARE(compter(db, "tPodium"), podiumsAvant);
    QCOMPARE(compter(db, "tRecordAthlete"), candidatsAvant);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM (SELECT noengagement FROM tResultat GROUP BY nocourse, noengagement "
                          "HAVING COUNT(*) > 1)"),
             0);
    QCOMPARE(m_base.count("SELECT place FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                          "r.noengagement WHERE e.dossard = 120 AND r.nocourse = ?",
                          {noCourse}),
             20);
    QCOMPARE(db.scalar(QStringLiteral("SELECT multiposte FROM tCompetition WHERE nocompetition = ?"),
                       {compet.NoCompetition()})
                 .toString(),
             QStringLiteral("Monoposte"));

    // The race made an adapted youth event, as the race page saves it: every
    // runner placed first, and stays so when a runner comes in late or the
    // places are asked for again. The teams all sum three places; the laps
    // typed on the team results grid rank them, most first, as each row is
    // written, and the team podiums of the old places go with it.
    db.exec(QStringLiteral("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = ?"), {noCourse});
    rules::UpdatePlaceForEpAdapteJeune(db, noCourse);
    rules::UpdatePlaceForEpAdapteJeune(db, noCourse, false);
    db.exec(QStringLiteral("DELETE FROM tResultat WHERE nocourse = ? AND noengagement IN (SELECT noengagement FROM "
                           "tEngagement_Individuel WHERE dossard = 120)"),
            {noCourse});
    const rules::ContexteCourse jeunesCourse = rules::chargerContexte(db, noCourse);
    QCOMPARE(results::ImportDossard(db, jeunesCourse, {{.ligne = 1, .dossard = 120, .performancen = 4500}},
                                    [](qint32) { return false; })
                 .ajoutes,
             1);
    rules::CalculerPlace(db, noCourse);
    QCOMPARE(qp::test::firstColumn(db, QStringLiteral("SELECT DISTINCT place FROM tResultat WHERE nocourse = ?"),
                                   {noCourse}),
             QStringList{"1"});
    teams::PageResultatsEquipe jeunes(db, m_base.ui, noCourse);
    QVERIFY(jeunes.CalculPlace());
    const auto classementJeunes = [&] {
        return qp::test::firstColumn(db,
                                     QStringLiteral("SELECT upper(nomequipe) || ' ' || placecumul FROM "
                                                    "tResultatEquipe WHERE nocourse = ? AND nofiltre IS NULL AND "
                                                    "place IS NOT NULL ORDER BY place"),
                                     {noCourse});
    };
    QStringList sommesJeunes = classementJeunes();
    sommesJeunes.sort();
    QCOMPARE(sommesJeunes, (QStringList{"AC LILLE 3", "EA TOURS 3", "SA METZ 3", "US IVRY 3"}));
    db.exec(QStringLiteral("INSERT INTO tPodium (noresultat3, placepodium, statutvalid) SELECT noresultatequipe, "
                           "place, 0 FROM tResultatEquipe WHERE nocourse = ? AND nofiltre IS NULL AND place <= 3"),
            {noCourse});
    grid::GridModel grillePoints(db, jeunes.grille());
    const SqlStatement requetePoints = jeunes.requeteGrille();
    grillePoints.setQuery({requetePoints.sql, requetePoints.params});
    // Typed in this order, every run.
    const QList<std::pair<QString, QString>> toursJeunes{
        {"AC LILLE", "40.5"}, {"EA TOURS", "36"}, {"SA METZ", "41"}, {"US IVRY", "38"}};
    for (const auto &[nom, tours] : toursJeunes) {
        grillePoints.reload();
        int row = -1;
        for (int r = 0; r < grillePoints.rowCount(); ++r)
            if (grillePoints.value(r, QStringLiteral("nomequipe")).toString().toUpper() == nom)
                row = r;
        QVERIFY(row >= 0);
        QVERIFY(grillePoints.setCell(row, grillePoints.column(QStringLiteral("placecumul")), tours));
        QCOMPARE(grillePoints.commitRow().status, grid::RowCommit::Status::Written);
    }
    QCOMPARE(classementJeunes(), (QStringList{"SA METZ 41", "AC LILLE 40,5", "US IVRY 38", "EA TOURS 36"}));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tPodium WHERE noresultat3 IS NOT NULL"), 0);
}

// At the finish, in the program as the secretary uses it: the bib typed on
// a new row, then its time (Enter shows it), then a click on the race in the
// tree. The time is in the database, and the next runner's row starts from it.
void TestRaceDay::finishTypedThenTheTreeClicked()
{
    qp::test::TempInstall install;
    qp::test::ScriptedInteraction ui;
    auto app = qp::test::demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(11, 0)); });
    app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    workspace::Workspace &ws = app->workspace();
    QVERIFY(ws.commandes().run("AddEpreuve"));
    QVERIFY(ws.commandes().run("AddCourse"));
    races::cCourse *course = ws.course();
    QVERIFY(course);
    Database &db = app->context().session.database;
    const QVariant epreuve =
        db.scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course->NoCourse()});
    for (int bib : {7, 8}) {
        db.exec("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, 'SE', 'M')",
                {ws.competition()->NoCompetition(), QStringLiteral("COUREUR%1").arg(bib)});
        db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, typeengagement) "
                "VALUES (?, last_insert_rowid(), ?, 0, 'E')",
                {epreuve, bib});
    }
    workspace::CompetitionWindow *window = app->competitionWindow();
    QTreeWidget *tree = window->tree();
    const auto click = [&](const QString &key) {
        QTreeWidgetItem *item = window->item(key);
        QVERIFY2(item, qPrintable(key));
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };
    const QString resultats = course->resultat().key;
    const QString noeudCourse = ws.state().tree().parentKey(resultats);
    click(resultats);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(window->currentPage());
    QVERIFY(page);
    grid::ui::GridView &grille = page->grille();
    const auto taper = [&](results::ColRes colonne, const QString &texte) {
        grille.setFocus();
        grille.setCurrentCell(grille.currentRow(), static_cast<int>(colonne));
        QTest::keyClick(&grille, texte.at(0).toLatin1());
        QTest::keyClicks(grille.cellEditor(), texte.mid(1));
        QTest::keyClick(grille.cellEditor(), Qt::Key_Return);
    };
    QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    taper(results::ColRes::dossard, QStringLiteral("7"));
    QTRY_COMPARE(db.scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NOT NULL").toInt(), 1);
    taper(results::ColRes::performance, QStringLiteral("3059"));
    // Enter on the time of the last row gave the next finisher's row.
    QCOMPARE(grille.currentRow(), 1);
    QCOMPARE(grille.gridModel()->value(0, results::ColRes::performance).toString(), QStringLiteral("30'59''"));
    click(noeudCourse);
    QCOMPARE(window->currentPage()->objectName(), QStringLiteral("fraPropriete(7)"));
    QCOMPARE(db.scalar("SELECT performance || ':' || performancen FROM tResultat").toString(),
             QStringLiteral("30'59'':3059"));
    // The race popup's "Podiums sur la course" > "Individuels...": the podium
    // window of that race.
    QVERIFY(ws.commandes().run("GestionPodiumCourse", {0}));
    auto *podiums = app->mainWindow().findChild<QWidget *>(QStringLiteral("fGestionPodium"));
    QVERIFY(podiums && podiums->isVisible());
    QCOMPARE(podiums->windowTitle(), QStringLiteral("Gestion des podiums sur ") + course->NomCourse());
    QCOMPARE(podiums->findChild<QLabel *>(QStringLiteral("lblCompteur"))->text(), QStringLiteral("1/1"));
    // The second finisher in, on the row Enter gave after the first one's
    // time, the podiums of the race made; then the first one's place typed
    // by hand: the podiums go with it.
    click(resultats);
    QCOMPARE(grille.gridModel()->rowCount(), 2);
    grille.setCurrentCell(1, static_cast<int>(results::ColRes::dossard));
    taper(results::ColRes::dossard, QStringLiteral("8"));
    QTRY_COMPARE(db.scalar("SELECT count(*) FROM tResultat WHERE noengagement IS NOT NULL").toInt(), 2);
    db.exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, place, 0 FROM tResultat");
    grille.setCurrentCell(0, static_cast<int>(results::ColRes::place));
    taper(results::ColRes::place, QStringLiteral("3"));
    click(noeudCourse);
    QCOMPARE(db.scalar("SELECT group_concat(p) FROM (SELECT e.dossard || ':' || r.place AS p FROM tResultat r JOIN "
                       "tEngagement_Individuel e ON e.noengagement = r.noengagement ORDER BY e.dossard)")
                 .toString(),
             QStringLiteral("7:3,8:2"));
    QCOMPARE(db.scalar("SELECT count(*) FROM tPodium").toInt(), 0);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
    app.reset();
}

// The jury of the day, in the program: the competition's "Jury...", an
// official found by his licence and given a function of his own, saved, and
// the jury list printed through the print dialog. The workspace takes no
// input while the jury window is open.
void TestRaceDay::officialAddedAndJuryPrinted()
{
    qp::test::TempInstall install;
    qp::test::ScriptedInteraction ui;
    auto app = qp::test::demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(11, 0)); });
    app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
    Database &db = app->context().session.database;
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES ('4242', 'ARBITRE', 'LUC')");
    QAction *jury = app->popups().action(QStringLiteral("mnuTvwCompetition_sm1(2)"));
    QVERIFY(jury && jury->isEnabled());
    jury->trigger();
    jury::FenetreJury *fenetre = app->fenetreJury();
    QVERIFY(fenetre);
    QVERIFY(!app->competitionWindow()->isEnabled());

    fenetre->actionMenu(0)->trigger();
    auto *licence = fenetre->findChild<QLineEdit *>("txtLicence");
    QTest::keyClicks(licence, "4242");
    QTest::keyClick(licence, Qt::Key_Return);
    QCOMPARE(fenetre->findChild<QComboBox *>("cboNom")->currentText(), QStringLiteral("ARBITRE"));
    QTest::keyClicks(fenetre->findChild<QComboBox *>("cboFonction"), "antidopage");
    QTest::mouseClick(fenetre->findChild<QPushButton *>("cmdEnregistrer"), Qt::LeftButton);
    QCOMPARE(db.scalar("SELECT nom || ' ' || fonction FROM tJury").toString(), QStringLiteral("ARBITRE Antidopage"));

    QTest::mouseClick(fenetre->findChild<QPushButton *>("cmdImprimer"), Qt::LeftButton);
    printing::DialogueImpression *dialogue = app->fenetresImpression()->dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    dialogue->findChild<QPushButton *>("cmdPrinter(0)")->click();
    printing::FenetreEtat *apercu = app->fenetresImpression()->visualiseur();
    QVERIFY(apercu && apercu->pages());
    const QString page = qp::test::pageText(*apercu->pages());
    for (const QString &attendu :
         {QStringLiteral("Liste des jurys de la compétition"), QStringLiteral("ARBITRE"), QStringLiteral("Antidopage")})
        QVERIFY2(page.contains(attendu), qPrintable(attendu + QLatin1String(" not in: ") + page));

    QTest::mouseClick(fenetre->findChild<QPushButton *>("cmdFermer"), Qt::LeftButton);
    QTRY_VERIFY(!app->fenetreJury());
    QVERIFY(app->competitionWindow()->isEnabled());
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
    // The program closes with the jury window open.
    jury->trigger();
    QVERIFY(app->fenetreJury());
    app.reset();
}

// The Ekiden twin: an Ekiden competition of six legs, its three teams
// composed from an entry file with their bibs and their runners' labels
// printed, each leg's finish typed as a
// bib list with the cumulative times (the third team does not finish the
// last leg), the last leg typed on its results page, the legs placed, the
// teams ranked, the detailed and after-leg print rows built, and the results exported and read back by another
// installation.
void TestRaceDay::ekidenFromEntriesToRankedResults()
{
    Database &db = m_base.db;
    m_competitions.reset();
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    m_state->typeGestion = TypeGestion::Ekiden;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
    cCompetition &compet = m_competitions->Item(m_competitions->AddNew(TypeCompetition::Ekiden));
    const events::NouvelleEpreuve n = compet.epreuves().AddNew(QStringLiteral("Ekiden de la ville"));
    QVERIFY(n.refus.isEmpty());
    const qint32 noEpreuve = compet.epreuves().Item(n.key).NoEpreuveCompetition();
    const QList<rules::CourseEkiden> legs = rules::GetCoursesEkiden(db, noEpreuve);
    QCOMPARE(legs.size(), 6);

    // Three teams of six runners, bibs tens + position.
    const QStringList equipes{"Les Rapides", "Les Tenaces", "Les Presses"};
    QString t = "l\r\nnomequipe\tordreathlete\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnationalite\r\n";
    for (int e = 0; e < equipes.size(); ++e)
        for (int k = 1; k <= 6; ++k)
            t += QStringLiteral("%1\t%2\t%3\t%4\tRELAIS%3\tPrénom\tM\t1990\tFra\r\n")
                     .arg(equipes[e])
                     .arg(k)
                     .arg(10 * (e + 1) + k)
                     .arg(200000 + 10 * (e + 1) + k);
    const QString fichier = m_dir.filePath(QStringLiteral("ekiden.txt"));
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1252")(t)); // the exchange files' code page
    }
    const athletes::AthleteContext contexte{db, m_base.ui, athletes::reglesCompetition(compet)};
    ekiden::ImportEngagementsEkiden entries(contexte, noEpreuve);
    exchange::ContexteFichier c;
    c.Fichier = fichier;
    QCOMPARE(exchange::ImporterFichierTexte(db, m_base.ui, c, entries,
                                            {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))})
                 .fin,
             exchange::FinImport::Termine);
    QCOMPARE(c.NbValides, 18);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagementEkiden WHERE noepreuvecompetition = ?", {noEpreuve}), 3);

    // The runners' bar-code labels, as the bib reader will read them back.
    {
        printing::cImpression moteur(m_base.ui, m_dir.filePath(QStringLiteral("base/posteImprEk.db")));
        moteur.base().setAttenteEssai(0);
        printing::PrintRequest demande =
            printing::PrintRequest::of(printing::TypeImpression::EngagementEpreuve, TypeGestion::Ekiden);
        demande.noCompetition = compet.NoCompetition();
        demande.noEpreuve = noEpreuve;
        demande.engagements.impSpecif = 3;
        demande.engagements.impTypeEtiq = 3;
        ekiden::ImpressionsEkiden impressions(db, m_base.ui);
        reports::ReportDesign *etiquettes = impressions.Imprime(moteur, demande);
        QVERIFY(etiquettes);
        const auto pages = qp::test::mettreEnPage(moteur, *etiquettes);
        QVERIFY(pages);
        const QString texte = qp::test::pageText(*pages);
        for (const QString &attendu : {QStringLiteral("*11*"), QStringLiteral("*36*"), QStringLiteral("RELAIS23")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + QLatin1String(" not in: ") + texte));
    }

    // The finish of the first five legs in arrival order: the third team runs
    // 24 minutes a leg, the first 25, the second 25'30''; the third stops
    // after leg 5.
    const QList<qint64> secondes{1500, 1530, 1440};
    for (int k = 0; k < 5; ++k) {
        QList<rules::TempsDossard> arrivee;
        for (int e : {2, 0, 1}) {
            arrivee << rules::TempsDossard{10 * (e + 1) + k + 1, qint32(TempsDeSecondes(secondes[e] * (k + 1))),
                                           arrivee.size() + 1};
        }
        const rules::BilanDossardsRelais b = rules::ImportDossardsRelais(db, legs[k].noCourse, arrivee);
        QCOMPARE(b.ajoutes, int(arrivee.size()));
        rules::CalculerPlaceRelais(db, legs[k].noCourse);
    }
    QCOMPARE(qp::test::firstColumn(db, QStringLiteral("SELECT c.dossard || ':' || r.place || ':' || r.performanceind "
                                                      "FROM tResultat r JOIN tCompositionRelais c ON "
                                                      "c.nocompositionrelais = r.nocompositionrelais "
                                                      "WHERE r.nocourse = %1 ORDER BY r.place")
                                           .arg(legs[1].noCourse)),
             (QStringList{"32:1:24'00''", "12:2:25'00''", "22:3:25'30''"}));
    // The last leg typed on its results page: the bib, the cumulative time,
    // "Calcul place"; the leg time follows from the leg before.
    {
        results::PageResultatsInd saisie(db, m_base.ui, legs[5].noCourse);
        workspace::PageResultatsIndBase page(saisie, m_base.ui);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY2(saisie.saisieActive(), qPrintable(m_base.ui.lastMessage()));
        grid::ui::GridView &grille = page.grille();
        // Tab ends each cell: Enter on the time of the last row would ask
        // for the next row, which "Nouveau" does here.
        const auto taper = [&grille](results::ColRes colonne, const QString &texte) {
            qp::test::taperCellule(grille, static_cast<int>(colonne), texte, Qt::Key_Tab);
        };
        for (const auto &[dossard, cumul] : QList<std::pair<QString, QString>>{{"16", "23000"}, {"26", "23300"}}) {
            QTest::mouseClick(&page.bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
            taper(results::ColRes::dossard, dossard);
            // The bib is looked up once the cell is written.
            QTRY_VERIFY(!saisie.grille().value(grille.currentRow(), results::ColRes::nocompositionrelais).isNull());
            taper(results::ColRes::performance, cumul);
            QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));
        }
        QTest::mouseClick(&page.bouton(results::BoutonRes::CalculPlace), Qt::LeftButton);
        // The last time shifted toward the end by mistake: that row is left
        // without its cumulative time, its leg time as it was; typed again,
        // the leg time follows.
        QCOMPARE(saisie.DecaleTemps(1, true), 1);
        QCOMPARE(saisie.grille().value(1, results::ColRes::performance).toString(), QString());
        QCOMPARE(saisie.grille().value(1, results::ColRes::performanceind).toString(), QString("25'30''"));
        grille.setCurrentCell(1, 0);
        taper(results::ColRes::performance, "23300");
        QTest::keyClick(&grille, Qt::Key_Up);
    }

    QCOMPARE(qp::test::firstColumn(db, QStringLiteral("SELECT c.dossard || ':' || r.place || ':' || r.performanceind "
                                                      "FROM tResultat r JOIN tCompositionRelais c ON "
                                                      "c.nocompositionrelais = r.nocompositionrelais "
                                                      "WHERE r.nocourse = %1 ORDER BY r.place")
                                           .arg(legs[5].noCourse)),
             (QStringList{"16:1:25'00''", "26:2:25'30''"}));
    QVERIFY2(m_base.ui.messages.isEmpty(), qPrintable(m_base.ui.lastMessage()));

    // The teams: the complete ones by time; the third one, incomplete, unplaced.
    rules::CalculerPlaceEkiden(db, noEpreuve);
    QCOMPARE(qp::test::firstColumn(db, QStringLiteral("SELECT q.nomequipe || ':' || ifnull(e.place, '-') || ':' || "
                                                      "e.performancecumul FROM tEngagementEkiden e JOIN tEquipe q "
                                                      "ON q.noequipe = e.noequipe ORDER BY e.noengagement")),
             (QStringList{"Les Rapides:1:2h30'00''", "Les Tenaces:2:2h33'00''", "Les Presses:-:"}));

    // Printed: two complete teams, three lines each in detail; after leg 2
    // every team, the third first.
    const QList<QVariantMap> detail = rules::LignesResultatsEkiden(db, noEpreuve, {.detail = true});
    QCOMPARE(detail.size(), 6);
    QCOMPARE(detail.first().value(QStringLiteral("nomprenom1")).toString(), QStringLiteral("RELAIS12 Prenom"));
    const QList<QVariantMap> apres2 = rules::LignesResultatsEkiden(db, noEpreuve, {.jusquA = 2});
    QCOMPARE(apres2.size(), 3);
    QCOMPARE(apres2.first().value(QStringLiteral("nomequipe")).toString(), QStringLiteral("Les Presses"));
    QCOMPARE(apres2.first().value(QStringLiteral("performancecumul")).toString(), QStringLiteral("48'00''"));

    // Read back: the results file imported by another installation's
    // Ekiden event gives the same team times and places.
    const QString export_ = m_dir.filePath(QStringLiteral("ekiden_res.txt"));
    exchange::ExportEkiden source(db, {.noCompetition = compet.NoCompetition()});
    QCOMPARE(
        exchange::ExporterTexte(m_base.ui, {.fichier = export_, .type = exchange::TypeExportation::Resultats}, source),
        exchange::IssueExport::Ecrit);
    const qint32 autre = qint32(m_base.insert("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, FormatPerf) "
                                              "VALUES (2, 'Relecture', ?)",
                                              {QStringLiteral("xxhxx'xx''")}));
    const qint32 autreEpreuve = qint32(m_base.insert(
        "INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve) VALUES (?, 'Ekiden de la ville')", {autre}));
    athletes::CompetitionRules regles = athletes::reglesCompetition(compet);
    regles.noCompetition = autre;
    ekiden::EpreuveEkidenImport relue({db, m_base.ui, regles}, autreEpreuve);
    exchange::ImportResultatsEkiden resultats(relue);
    exchange::ContexteFichier c2;
    c2.Fichier = export_;
    m_base.ui.answer(Answer::Yes); // the event's races are replaced
    QCOMPARE(exchange::ImporterFichierTexte(db, m_base.ui, c2, resultats,
                                            {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))})
                 .fin,
             exchange::FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(db, QStringLiteral("SELECT q.nomequipe || ':' || ifnull(e.place, '-') || ':' || "
                                                      "ifnull(e.performancecumul, '') FROM tEngagementEkiden e "
                                                      "JOIN tEquipe q ON q.noequipe = e.noequipe "
                                                      "WHERE e.noepreuvecompetition = %1 ORDER BY e.place IS NULL, "
                                                      "e.place")
                                           .arg(autreEpreuve)),
             (QStringList{"Les Rapides:1:2h30'00''", "Les Tenaces:2:2h33'00''", "Les Presses:-:"}));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse WHERE noepreuvecompetitionek = ?", {autreEpreuve}), 6);
}

QP_PROGRAM_TEST_MAIN(TestRaceDay)
#include "tst_raceday.moc"
