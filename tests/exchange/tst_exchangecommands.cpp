// The workspace's import and export commands, started as the popup menus
// start them: the file chooser answered, the boxes answered, the database
// read after.

#include "QualifiablesOwner.h"
#include "model/ModelFixture.h"

#include "core/HelpersZip.h"
#include "core/ProgramSettings.h"
#include "core/StatusMessage.h"
#include "database/maintenance/ProgramVersion.h"
#include "exchange/PerformanceExport.h"
#include "jury/FichierJury.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuves.h"
#include "model/races/cCourses.h"
#include "platform/TextFile.h"
#include "platform/Zip.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestFiles.h"
#include "workspace/ExchangeCommands.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::workspace;

class TestExchangeCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_ws.reset(); }
    void entryImportFromTheCompetitionNode();
    void entryImportWithoutCategoriesEndsOnItsEndText();
    void dialogsOpenInTheLastFolderOfTheirKind();
    void exportOfTheRace();
    void competitionFileDialogs();
    void customExportFromTheCompetitionNode();
    void resultsFileThatFailsKeepsResults();
    void partialImportEndsOnAnOkBox_data();
    void partialImportEndsOnAnOkBox();
    void chronometerWindowFiles_data();
    void chronometerWindowFiles();
    void chronometerImportRefusedOrFailing_data();
    void chronometerImportRefusedOrFailing();
    void qualifiablesWindowFiles();
    void ekidenResultsHandedToTheEvent();
    void ekidenCompetitionExportsRelayMembers();
    void ekidenTeamResultsExportTheEvent();
    void ekidenEntriesImportMakesTheEventsItLacks();
    void ekidenResultsImportFromTheTeamResultsNode();
    void performanceExportOfTheCompetition_data();
    void performanceExportOfTheCompetition();
    void performanceExportOfOneResult();
    void performanceExportOfOneEkidenLegResult();
    void performanceArchiveImportsAsQualifiables();
    void unvalidatedPodiumsAskFirst();
    void performanceExportOfARaceOrAnEkidenAsksAboutRecords_data();
    void performanceExportOfARaceOrAnEkidenAsksAboutRecords();
    void refusedPerformanceArchive_data();
    void refusedPerformanceArchive();
    void exportOverAnExistingFile_data();
    void exportOverAnExistingFile();
    void competitionExportKeepsAReadOnlyFile();
    void exportsSayTheyAreWriting_data();
    void exportsSayTheyAreWriting();
    void textExportFailureLeavesTheLog_data();
    void textExportFailureLeavesTheLog();
    void dialogFiltersNameTheirPattern_data();
    void dialogFiltersNameTheirPattern();

private:
    QString write(const QString &name, const QByteArray &bytes);
    void lancerExport(int kind, const QString &path);
    // One placed result of the race, its results page shown.
    void resultatDurandAffiche();
    DossiersEchange dossiers()
    {
        return DossiersEchange{.importExport = m_install->path("ImportExport"),
                               .fichierLog = m_install->path("prog/ErrImport.log"),
                               .settings = &m_settings};
    }
    modeltest::Base m_base;
    // An Ekiden competition, and its event "Relais".
    qint32 competitionEkiden()
    {
        return m_base.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, nodept, debutcompetition) "
                             "VALUES (2, 'Ekiden', '001', '2025-03-02')");
    }
    qint32 epreuveRelais(qint32 compet)
    {
        return m_base.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')",
                             {compet});
    }
    std::unique_ptr<qp::test::TempInstall> m_install;
    ProgramSettings m_settings;
    std::unique_ptr<Workspace> m_ws;
    qint32 m_compet = 0;
    qint32 m_course = 0;
};

void TestExchangeCommands::init()
{
    m_base.fresh();
    m_base.ui = {};
    m_install = std::make_unique<qp::test::TempInstall>();
    m_compet = m_base.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, nodept, debutcompetition) "
                             "VALUES (1, 'Cross A', '001', '2025-03-02')");
    const qint32 event = m_base.insert(
        "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross court')", {m_compet});
    m_course = m_base.insert(
        "INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit) VALUES (?, 'Minimes', 1)", {event});
    m_settings.open(m_install->settingsFile());
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] { return dossiers(); });
    ajouterCommandesPerformance(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({m_compet}, 0);
}

void TestExchangeCommands::entryImportFromTheCompetitionNode()
{
    const QString path = m_install->path("engages.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "l\r\nnomepreuve\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tdossard\tnomequipe\tindiceequipe\tnoclub\r\n"
        "Cross court\t111\tDurand\tLuc\tM\t1990\t1\tAC Test\t1\t\r\n"
        "Cross long\t222\tPetit\tAnne\tF\t1992\t2\tAC Test\t1\t\r\n");
    f.close();
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    QVERIFY(m_ws->commandes().run("ImporterEngageCompet"));
    QCOMPARE(m_base.ui.messages.first().text,
             QStringLiteral("Ce traitement opère l'importation des engagements.\r\nVoulez-vous continuer ?"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des engagements terminée avec succès."));
    QCOMPARE(m_base.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt(), 2);
    // The new event is in the tree after the import.
    QCOMPARE(m_ws->competition()->epreuves().Count(), 2);
    QCOMPARE(m_base.ui.fileRequests.first().folder, m_install->path("ImportExport"));
    // The athletes and teams nodes count what the import made.
    const competition::NodeTree &arbre = m_ws->state().tree();
    QCOMPARE(arbre.text(QString("%1_0").arg(m_compet)), QString("Athlète (2)"));
    QCOMPARE(arbre.text(QString("%1_8").arg(m_compet)), QString("Equipe (1)"));
}

// Athletes whose category cannot be computed are entered with "?": the
// import ends on its end text alone, the log empty.
void TestExchangeCommands::entryImportWithoutCategoriesEndsOnItsEndText()
{
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    m_base.ui.answerFile(write(
        "engages.txt", "l\r\nnomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tnoclub\r\n"
                       "Cross court\t\t\tDurand\tLuc\tM\t1990\t\t\r\n"
                       "Cross court\t\t\tPetit\tAnne\tF\t\t\t\r\n"
                       "Cross court\t\t\tGrand\tJo\t\t1991\t\t\r\n"));
    m_base.ui.answer(Answer::Yes); // the confirmation
    QVERIFY(m_ws->commandes().run("ImporterEngageCompet"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des engagements terminée avec succès."));
    QCOMPARE(m_base.ui.messages.size(), 2);
    QFile log(dossiers().fichierLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray());
    QCOMPARE(m_base.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE categorie = '?'").toInt(), 2);
}

// Each import dialog opens in the folder of the last file imported, each
// export dialog in that of the last file exported; the exchange folder
// before the first.
void TestExchangeCommands::dialogsOpenInTheLastFolderOfTheirKind()
{
    QDir().mkpath(m_install->path("arrivee"));
    QDir().mkpath(m_install->path("sorties"));
    const QString engages = write("arrivee/engages.txt", "l\r\nnomepreuve\tnolicence\tnom\tprenom\r\n"
                                                         "Cross court\t111\tDurand\tLuc\r\n");
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    const auto importer = [&] {
        m_base.ui.answerFile(engages);
        m_base.ui.answer(Answer::Yes); // the confirmation
        QVERIFY(m_ws->commandes().run("ImporterEngageCompet"));
    };
    const auto exporter = [&](const QString &nom) {
        m_base.ui.answerFile(m_install->path("sorties/" + nom));
        m_base.ui.answer(Answer::Yes); // the bibs
        QVERIFY(m_ws->commandes().run("ExporterEngageCompet"));
    };
    importer();
    exporter("a.txt");
    importer();
    exporter("b.txt");
    QCOMPARE(m_base.ui.fileRequests.size(), 4);
    const auto dossier = [&](int i) { return QDir(m_base.ui.fileRequests[i].folder).absolutePath(); };
    QCOMPARE(dossier(0), m_install->path("ImportExport"));
    QCOMPARE(m_base.ui.fileRequests[0].title, QString("Importation"));
    QCOMPARE(dossier(1), m_install->path("ImportExport"));
    QCOMPARE(m_base.ui.fileRequests[1].title, QString("Exportation"));
    QCOMPARE(dossier(2), m_install->path("arrivee"));
    QCOMPARE(dossier(3), m_install->path("sorties"));
    QVERIFY(QFile::exists(m_install->path("sorties/b.txt")));
}

// The competition file's dialogs, export and merge alike, offer "*.kzbt"
// files under the exchange titles; cancelled, nothing follows.
void TestExchangeCommands::competitionFileDialogs()
{
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    QVERIFY(m_ws->commandes().run("ExporterCompetition"));
    QVERIFY(m_ws->commandes().run("FusionCompetition"));
    QCOMPARE(m_base.ui.fileRequests.size(), 2);
    QCOMPARE(m_base.ui.fileRequests[0].title, QString("Exportation"));
    QCOMPARE(m_base.ui.fileRequests[0].filter, QString("*.kzbt (*.kzbt)"));
    QCOMPARE(m_base.ui.fileRequests[1].title, QString("Importation"));
    QCOMPARE(m_base.ui.fileRequests[1].filter, QString("*.kzbt (*.kzbt)"));
    QVERIFY(m_base.ui.messages.isEmpty());
}

void TestExchangeCommands::exportOfTheRace()
{
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    m_base.ui.answerFile(m_install->path("res.txt"));
    QVERIFY(m_ws->commandes().has("ExporterResultatInd"));
    QVERIFY(m_ws->commandes().has("ExporterEngageCompet"));
    QVERIFY(m_ws->commandes().run("ExporterEngageCompet"));
    // No entries: the two header lines only, and the message.
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Aucune donnée à exporter !"));
    QVERIFY(QFile::exists(m_install->path("res.txt")));
}

// The custom export: the window's choice (here scripted) gives the columns
// and their order; cancelling it writes nothing.
void TestExchangeCommands::customExportFromTheCompetitionNode()
{
    const qint32 event = m_base.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd").toInt();
    const qint32 athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, 'DURAND', 'Luc')", {m_compet});
    m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 7)",
                  {event, athlete});
    std::optional<exchange::ColonnesPersonnalisees> reponse;
    QList<bool> individuels;
    qsizetype champsProposes = 0;
    QStringList ditsAvantLeChoix;
    ajouterCommandesExportPersonnalise(
        *m_ws,
        [this] {
            return DossiersEchange{m_install->path("ImportExport"), m_install->path("prog/ErrImport.log")};
        },
        [&](const OrderedMap<QString> &champs, bool individuel) {
            champsProposes = champs.size();
            individuels << individuel;
            ditsAvantLeChoix = m_base.ui.messageTexts();
            return reponse;
        });
    m_ws->NodeClick(QString("%1_1").arg(m_compet));

    // Cancelled: no file.
    m_base.ui.answerFile(m_install->path("perso.txt"));
    QVERIFY(m_ws->commandes().run("ExporterPersoCompet"));
    QVERIFY(!QFile::exists(m_install->path("perso.txt")));

    // Over an existing file: the replacement is asked before the columns
    // are chosen; cancelled then, the file stays as it was.
    write("perso.txt", "earlier");
    m_base.ui.answerFile(m_install->path("perso.txt"));
    m_base.ui.answer(Answer::Yes); // replace it
    QVERIFY(m_ws->commandes().run("ExporterPersoCompet"));
    QVERIFY(!m_base.ui.hasPendingAnswers());
    QCOMPARE(ditsAvantLeChoix.value(ditsAvantLeChoix.size() - 1),
             QStringLiteral("Un fichier portant ce nom existe déjà dans le répertoire.\r\nSi vous continuez, il sera "
                            "écrasé.\r\nVoulez-vous continuer ?"));
    {
        QFile earlier(m_install->path("perso.txt"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }
    QVERIFY(QFile::remove(m_install->path("perso.txt")));

    exchange::ColonnesPersonnalisees choix;
    choix.colonnes.insert("nom", "Nom");
    choix.colonnes.insert("dossard", "Dossard");
    reponse = choix;
    m_base.ui.answerFile(m_install->path("perso.txt"));
    QVERIFY(m_ws->commandes().run("ExporterPersoCompet"));
    QCOMPARE(champsProposes, 53);
    QCOMPARE(individuels, (QList<bool>{true, true, true}));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation personnalisée terminée avec succès"));
    QFile f(m_install->path("perso.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Nom\tDossard\r\nnom\tdossard\r\nDURAND\t7\r\n"));
}

QString TestExchangeCommands::write(const QString &name, const QByteArray &bytes)
{
    QFile f(m_install->path(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

namespace
{

// The XML document of a performance archive under the default password;
// empty when it cannot be taken out.
QByteArray documentArchive(const QString &archive)
{
    QTemporaryDir dir;
    const QString membre = exchange::NomMembreExportPerf(archive);
    QFile xml(dir.filePath(membre));
    if (!zip::extractFile(archive, membre, dir.path(), "kq73-ruv48") || !xml.open(QIODevice::ReadOnly))
        return {};
    return xml.readAll();
}

} // namespace

void TestExchangeCommands::resultatDurandAffiche()
{
    const qint32 event = m_base.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd").toInt();
    const qint32 athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, 'DURAND', 'Luc')", {m_compet});
    const qint32 entry =
        m_base.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 7)",
                      {event, athlete});
    m_base.insert("INSERT INTO tResultat (noengagement, nocourse, place, performancen) VALUES (?, ?, 1, 3100)",
                  {entry, m_course});
    const QString raceKey = QString("%1_%2_%3_6").arg(m_course).arg(event).arg(m_compet);
    m_ws->NodeClick(m_ws->state().tree().children(raceKey).first());
}

// From the race's results node: a file whose header cannot be read fails
// after the user agreed to replace the results, and they stay.
void TestExchangeCommands::resultsFileThatFailsKeepsResults()
{
    resultatDurandAffiche();
    QVERIFY(m_ws->course());

    const QString path = write("res.txt", "l\r\ndossard\tplace\tDossard\r\n8\t1\r\n");
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    m_base.ui.answer(Answer::Yes); // replace the race's results
    QVERIFY(m_ws->commandes().run("ImporterResultatInd", {0}));
    QVERIFY2(m_base.ui.lastMessage().contains("« dossard »"), qPrintable(m_base.ui.lastMessage()));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE nocourse = ? AND performancen = 3100", {m_course}), 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tEngagement_Individuel"), 1);
}

// An entries or results file with a rejected line: the count box has an OK
// button only and the valid lines stay; Enter on it undoes nothing.
void TestExchangeCommands::partialImportEndsOnAnOkBox_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("stored"); // counts the valid line once it is in
    QTest::newRow("entries") << "ImporterEngageCompet"
                             // The athlete the first line entered, named again: refused.
                             << QByteArray("l\r\nnomepreuve\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tdossard\t"
                                           "nomequipe\tnoclub\r\n"
                                           "Cross court\t123\tDurand\tLuc\tM\t1990\t1\t\t\r\n"
                                           "Cross court\t123\tDurand\tLuc\tM\t1990\t2\t\t\r\n")
                             << "SELECT COUNT(*) FROM tEngagement_Individuel WHERE dossard = 1";
    // The race takes men only: the woman's line is refused.
    QTest::newRow("results") << "ImporterResultatInd"
                             << QByteArray("l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tcategorie\tplace\t"
                                           "performancen\r\n7\t\tDurand\tLuc\tM\tSE\t1\t3000\r\n"
                                           "8\t\tPetit\tAnne\tF\tSE\t2\t3100\r\n")
                             << "SELECT COUNT(*) FROM tResultat WHERE performancen = 3000";
}

void TestExchangeCommands::partialImportEndsOnAnOkBox()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, file);
    QFETCH(QString, stored);
    if (command == u"ImporterResultatInd") {
        m_base.db.exec("UPDATE tCourse SET controlecateg = -1, sexe = 'M', categorieaut = ? WHERE nocourse = ?",
                       {QStringLiteral("TC") + QChar(5), m_course});
        resultatDurandAffiche();
    } else {
        m_ws->NodeClick(QString("%1_1").arg(m_compet));
    }
    m_base.ui.answerFile(write("partiel.txt", file));
    m_base.ui.answer(Answer::Yes); // the confirmation
    if (command == u"ImporterResultatInd")
        m_base.ui.answer(Answer::Yes); // replace the race's results
    // The count box gets no answer of its own: its default button.
    QVERIFY(m_ws->commandes().run(command, {0}));
    const QList<MessageBox> &boxes = m_base.ui.messages;
    const auto compte = std::find_if(boxes.cbegin(), boxes.cend(),
                                     [](const MessageBox &b) { return b.text.contains("Nombre d'enreg. lus"); });
    QVERIFY2(compte != boxes.cend(), qPrintable(m_base.ui.messageTexts().join(" | ")));
    QCOMPARE(compte->buttons, Buttons::Ok);
    QCOMPARE(compte->icon, Icon::Information);
    QVERIFY2(compte->text.endsWith("Nombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 1\r\n"
                                   "Nombre d'enreg. invalides   : 1\r\n\r\n"),
             qPrintable(compte->text));
    QCOMPARE((compte + 1)->text, QStringLiteral("Importation du fichier terminée."));
    QCOMPARE(m_base.count(stored), 1);
}

namespace
{

struct Chrono : FenetreChrono {
    bool duree = false;
    QString dossier;
    int rechargements = 0;
    int arrets = 0;
    bool enDuree() const override { return duree; }
    QString poste() const override { return {}; }
    QString dossierExport() const override { return dossier; }
    void setDossierExport(const QString &d) override { dossier = d; }
    void arreter() override { ++arrets; }
    void recharger() override { ++rechargements; }
};

} // namespace

void TestExchangeCommands::chronometerWindowFiles_data()
{
    QTest::addColumn<bool>("duree");
    QTest::newRow("distance") << false;
    QTest::newRow("duration, with laps") << true;
}

// The window's export proposes "Chrono" in its own folder, else the
// exchange folder, and remembers the folder chosen; the file carries the
// laps in duration mode. Imported back, the captures held are replaced.
void TestExchangeCommands::chronometerWindowFiles()
{
    QFETCH(bool, duree);
    m_base.db.exec("INSERT INTO tChrono (dossard, notour, typetour, performancen) VALUES (4, 2, 1, 1500), "
                   "(3, 1, 0, 1000)");
    Chrono fenetre;
    fenetre.duree = duree;
    QDir().mkpath(m_install->path("chrono"));
    const QString path = m_install->path("chrono/Temps.txt");
    m_base.ui.answerFile(path);
    ExporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    QCOMPARE(m_base.ui.fileRequests.last().fileName, QStringLiteral("Chrono"));
    QCOMPARE(m_base.ui.fileRequests.last().folder, m_install->path("ImportExport"));
    QCOMPARE(fenetre.dossier, m_install->path("chrono"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = duree
                                    ? QByteArray("dossard\ttemps\tcommentaire\tn\xb0 tour\ttype de tour\r\n"
                                                 "dossard\tperformancen\tcommentaire\tnotour\ttypetour\r\n"
                                                 "3\t1000\t\t1\t0\r\n4\t1500\t\t2\t1\r\n")
                                    : QByteArray("dossard\ttemps\tcommentaire\r\ndossard\tperformancen\tcommentaire\r\n"
                                                 "3\t1000\t\r\n4\t1500\t\r\n");
    QCOMPARE(file.readAll(), expected);
    file.close();

    m_base.ui.answerFile(m_install->path("chrono/Autre.txt"));
    ExporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    QCOMPARE(QDir(m_base.ui.fileRequests.last().folder).absolutePath(), m_install->path("chrono"));
    // A name given without its extension takes the filter's: the import's
    // dialog, filtering the same way, lists the file.
    m_base.ui.answerFile(m_install->path("chrono/Chrono"));
    ExporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    QVERIFY(!QFileInfo::exists(m_install->path("chrono/Chrono")));
    QVERIFY(QDir(m_install->path("chrono")).entryList({"*.txt"}).contains("Chrono.txt"));

    m_base.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (99, 5000)");
    m_base.ui.answer(Answer::Yes); // erase the captures
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    ImporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    QCOMPARE(m_base.ui.messages.at(m_base.ui.messages.size() - 3).text,
             QStringLiteral("Les données du chronomètre vont être effacées.\r\nVoulez-vous continuer ?"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des données du chronomètre terminée avec succès."));
    QCOMPARE(fenetre.rechargements, 1);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tChrono"), 2);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tChrono WHERE dossard = 4 AND notour = ?", {duree ? 2 : 0}),
             duree ? 1 : 0);
}

void TestExchangeCommands::chronometerImportRefusedOrFailing_data()
{
    QTest::addColumn<int>("refusedAt"); // 0 the erase question, 1 the file dialog, 2 a file that fails
    QTest::newRow("erase refused") << 0;
    QTest::newRow("no file chosen") << 1;
    QTest::newRow("file refused") << 2;
}

// Whatever stops the import, the captures stay; the window is reloaded
// once the import ran or was cancelled, not after the first question.
void TestExchangeCommands::chronometerImportRefusedOrFailing()
{
    QFETCH(int, refusedAt);
    m_base.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (99, 5000)");
    Chrono fenetre;
    m_base.ui.answer(refusedAt == 0 ? Answer::No : Answer::Yes);
    if (refusedAt == 2) {
        m_base.ui.answerFile(write("c.txt", "l\r\ndossard\tinconnu\r\n1\t2\r\n"));
        m_base.ui.answer(Answer::Yes);
    }
    ImporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tChrono WHERE dossard = 99"), 1);
    QCOMPARE(fenetre.rechargements, refusedAt == 0 ? 0 : 1);
    // The clearing agreed to stops the clock, whatever follows.
    QCOMPARE(fenetre.arrets, refusedAt == 0 ? 0 : 1);
    if (refusedAt == 2)
        QVERIFY(m_base.ui.lastMessage().contains("« inconnu »"));
}

// The qualifiables window: its export read back in the exchange text, and
// the zipped performance file whose member is taken out into a folder of
// its own; the rows stored are named to the window.
void TestExchangeCommands::qualifiablesWindowFiles()
{
    importtest::QualifiablesTable fenetre(m_base.db);
    m_base.db.exec("INSERT INTO tQualifiable (nolicence, nom, prenom, performancen, place) VALUES "
                   "('123', 'NUNEZ', 'Jose', 3025, 1)");
    m_base.ui.answerFile(m_install->path("q.txt"));
    ExporterQualifiables(m_base.ui, dossiers(), fenetre);
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation des qualifiables terminée avec succès"));
    // Again to the same file: the export asks once whether to replace it, the
    // dialog does not.
    const qsizetype avant = m_base.ui.messages.size();
    m_base.ui.answerFile(m_install->path("q.txt"));
    m_base.ui.answer(Answer::Yes);
    ExporterQualifiables(m_base.ui, dossiers(), fenetre);
    QVERIFY(!m_base.ui.fileRequests.last().confirmOverwrite);
    QCOMPARE(m_base.ui.messages.size(), avant + 2);
    QCOMPARE(m_base.ui.messages.at(avant).text,
             QStringLiteral("Un fichier portant ce nom existe déjà dans le répertoire.\r\nSi vous continuez, il sera "
                            "écrasé.\r\nVoulez-vous continuer ?"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation des qualifiables terminée avec succès"));
    m_base.db.exec("DELETE FROM tQualifiable");
    m_base.ui.answerFile(m_install->path("q.txt"));
    m_base.ui.answer(Answer::Yes);
    const auto texte =
        ImporterQualifiables(m_base.db, m_base.ui, dossiers(), fenetre, exchange::FormatQualifiables::TexteEchange);
    QVERIFY2(texte, qPrintable(m_base.ui.messageTexts().join(" | ")));
    QCOMPARE(texte->size(), 1);
    QCOMPARE(m_base.ui.messages.at(m_base.ui.messages.size() - 2).text,
             QStringLiteral("Ce traitement opère l'importation d'athlètes qualifiables.\r\nVoulez-vous continuer ?"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des athlètes qualifiables terminée avec succès."));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE nom = 'NUNEZ' AND performancen = 3025"), 1);

    const QString xml =
        write("Qualif.xml", "<EXPORT_QUOREL><SECTION_CC><CC CCTITRE=\"C\" CCVILLE=\"V\" CCDATE=\"20250101\"/>"
                            "</SECTION_CC><SECTION_EE><EE EEREF=\"1\" EECAPP=\"CRO\" EELLOG=\"Seniors\"/>"
                            "</SECTION_EE><SECTION_PA><PA PAREF=\"1\" PANOM=\"DURAND\" PAPRENOM=\"Luc\" "
                            "PAANNNAI=\"1990\" PASEXE=\"M\" PACAT=\"SE\" PANAT=\"FRA\" PALIC=\"9\" PACLUB=\"\" "
                            "PACLUBNOM=\"\" PALIGUE=\"\" PADEPT=\"\"/></SECTION_PA><SECTION_RST><RST STREF=\"1\" "
                            "PAREF=\"1\" RSTPERF=\"-12000\" RSTPERFC=\"12km\" RSTQUALIF=\"\" RSTPLACE=\"3\"/>"
                            "</SECTION_RST></EXPORT_QUOREL>");
    QDir().mkpath(m_install->path("zip"));
    const QString zip = m_install->path("zip/Qualif.zip");
    QVERIFY(CompresserFichier(m_base.ui, xml, zip, QStringLiteral("kq73-ruv48")));
    // A file of the member's name beside the zip is the user's: left alone.
    write("zip/Qualif.xml", "mine");
    m_base.ui.answerFile(zip);
    m_base.ui.answer(Answer::Yes);
    const auto perf = ImporterQualifiables(m_base.db, m_base.ui, dossiers(), fenetre,
                                           exchange::FormatQualifiables::FichierExportPerf);
    QVERIFY(perf);
    QCOMPARE(perf->size(), 1);
    QCOMPARE(m_base.ui.fileRequests.last().filter, QStringLiteral("*.Zip (*.zip)"));
    QCOMPARE(QDir(m_install->path("zip")).entryList(QDir::Files), (QStringList{"Qualif.xml", "Qualif.zip"}));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE nom = 'DURAND' AND performancen = 12000 AND "
                          "duree = 1 AND codeappel = 'CRO'"),
             1);

    // Refused at the confirmation: nothing named, the member still deleted.
    m_base.ui.answerFile(zip);
    m_base.ui.answer(Answer::No);
    QVERIFY(!ImporterQualifiables(m_base.db, m_base.ui, dossiers(), fenetre,
                                  exchange::FormatQualifiables::FichierExportPerf));
    QFile mine(m_install->path("zip/Qualif.xml"));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
}

namespace
{

// An Ekiden event that notes what the import asks of it: its races made by
// name, rows without bib refused at entry, a bib another team's row kept
// refused by the import's keys.
struct EpreuveEk : exchange::EpreuveEkidenImportee {
    QStringList appels;
    QMap<QString, qint32> courses;
    QStringList lignes; // line: nocourse, for the rows whose results were stored
    qint32 NoEpreuveCompetition() const override { return 42; }
    void SupprimerCourses(Database &) override
    {
        appels << "supprimer";
        courses.clear();
        lignes.clear();
    }
    qint32 CourseRelais(Database &, const QVariant &nom, const QVariant &, int ordre) override
    {
        appels << QString("course %1 %2").arg(nom.toString()).arg(ordre);
        if (!courses.contains(nom.toString()))
            courses.insert(nom.toString(), 100 + ordre);
        return courses.value(nom.toString());
    }
    void ImporterEngagement(exchange::ImportRun &run, QList<exchange::ImportRow> &rows, const QStringList &,
                            exchange::ClesLignes &cles) override
    {
        appels << "engager";
        for (exchange::ImportRow &row : rows) {
            QCOMPARE(row.value("noepreuvecompetition").toInt(), 42);
            if (const QStringList doublon = cles.refus(row); !doublon.isEmpty()) {
                run.rejeter(row.ligne, doublon, row.texte);
                continue;
            }
            cles.prendre(row);
            if (exchange::ordreRelais(row) > 0 && row.text("dossard").isEmpty()) {
                run.rejeter(row.ligne, {QStringLiteral("     dossard absent!")}, row.texte);
                continue;
            }
            row.valeurs.insert("noengagement", 1);
        }
        run.contexte.TypesLicenceInconnus = QStringLiteral("XX");
    }
    void ImporterResultats(exchange::ImportRun &run, const QList<exchange::ImportRow> &rows) override
    {
        appels << "resultats";
        for (const exchange::ImportRow &row : rows)
            if (!row.text("noengagement").isEmpty()) {
                lignes << QString("%1:%2").arg(row.ligne).arg(row.text("nocourse"));
                ++run.contexte.NbValides;
            }
    }
    void CalculerPlace(Database &) override { appels << "places"; }
};

} // namespace

// Kind 11: the races deleted, each row given its event, the event enters
// the rows, the rows it kept are given the races of their leg orders (a leg
// order met again finds its race again), then it stores and numbers; no
// licence-type warning.
void TestExchangeCommands::ekidenResultsHandedToTheEvent()
{
    const QString path = write("ek.txt", "l\r\nnomequipe\tordreathlete\tnomcourse\tdossard\r\n"
                                         "A\t0\r\nA\t1\tLeg1\t11\r\nA\t2\tLeg2\t\r\n"
                                         "B\t\r\nB\t1\tLeg1\t21\r\nB\t2\tLeg2\t22\t9\r\nB\t2\tLeg2\t22\r\n"
                                         "B\t2x\tLeg2\t23\r\nC\t3\tLeg3\t21\r\n");
    EpreuveEk epreuve;
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    m_base.ui.answer(Answer::Yes); // delete the races
    ImporterResultatsEkiden(*m_ws, dossiers(), epreuve);
    QCOMPARE(m_base.ui.messages.at(1).text, QStringLiteral("Vous allez supprimer toutes les courses de l'Ekiden.\r\n"
                                                           "Les résultats de ces courses seront effacés !"));
    // The rejected lines do not undo the import: it runs once, and the
    // counts come on an OK box.
    // Line 11, another team's runner wearing B's bib 21, is refused: it
    // makes no race of its leg 3.
    const QStringList once{"supprimer",     "engager",       "course Leg1 1", "course Leg2 2",
                           "course Leg1 1", "course Leg2 2", "resultats",     "places"};
    QCOMPARE(epreuve.appels, once);
    // Line 8's value past the named columns refuses it (told): its values
    // would be shifted; line 9 then gives bib 22 first.
    QCOMPARE(epreuve.lignes, (QStringList{"3:", "4:101", "6:", "7:101", "9:102"}));
    QVERIFY(m_base.ui.messages.at(2).text.contains("Nombre d'enreg. invalides   : 4"));
    QCOMPARE(m_base.ui.messages.at(2).buttons, Buttons::Ok);
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation du fichier terminée."));
    QFile log(m_install->path("prog/ErrImport.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.contains("ligne 5\r\n     dossard absent!"));
    QVERIFY(text.contains("ligne 8\r\n     La ligne compte 5 champs alors que le fichier en a 4"));
    // A leg order that is not digits alone refuses its line: no race, no runner.
    QStringDecoder cp1252("windows-1252");
    const QString lu = cp1252(text);
    QVERIFY2(lu.contains("ligne 10\r\n     « 2x » n'est pas un nombre (colonne « ordreathlete »)"), qPrintable(lu));
    QVERIFY2(lu.contains("ligne 11\r\n     Doublon dans la clé (dossard) : « 21 » est déjà donné ligne 7 !"),
             qPrintable(lu));

    // No at the question, or a file that cannot be read: nothing asked of the event.
    EpreuveEk refus;
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answer(Answer::No);
    ImporterResultatsEkiden(*m_ws, dossiers(), refus);
    m_base.ui.answerFile(write("bad.txt", "l\r\ndossard\tDossard\r\n1\t1\r\n"));
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answer(Answer::Yes);
    ImporterResultatsEkiden(*m_ws, dossiers(), refus);
    QCOMPARE(refus.appels, QStringList());
    QVERIFY(m_base.ui.lastMessage().contains("« dossard »"));
}

// An Ekiden competition's entry export writes its relay members, with the
// leg and team columns.
void TestExchangeCommands::ekidenCompetitionExportsRelayMembers()
{
    const qint32 compet = competitionEkiden();
    const qint32 event = epreuveRelais(compet);
    const qint32 team = m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club A')", {compet});
    const qint32 entry =
        m_base.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {event, team});
    const qint32 athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, 'DURAND', 'Luc')", {compet});
    m_base.insert(
        "INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 31)",
        {entry, athlete});
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({compet}, 0);
    m_ws->NodeClick(QString("%1_1").arg(compet));
    m_base.ui.answerFile(m_install->path("ek.txt"));
    m_base.ui.answer(Answer::Yes); // the bibs
    QVERIFY(m_ws->commandes().run("ExporterEngageCompet"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation des engagé(e)s terminée avec succès"));
    QFile f(m_install->path("ek.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.at(1).contains("\tordreathlete\tcategorieekiden\t"));
    QVERIFY(lines.at(2).startsWith("31\t\tDURAND\tLuc\t"));
}

// "Exporter les résultats..." on an Ekiden event's team results exports
// that event's results, not another event's of the competition.
void TestExchangeCommands::ekidenTeamResultsExportTheEvent()
{
    const qint32 compet = competitionEkiden();
    const qint32 event = epreuveRelais(compet);
    const qint32 leg = m_base.insert(
        "INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, '5km', 1)", {event});
    const qint32 team = m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club A')", {compet});
    const qint32 entry = m_base.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place, "
                                       "performancecumuln) VALUES (?, ?, 1, 1500)",
                                       {event, team});
    const qint32 athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, 'MARTIN', 'Eva')", {compet});
    const qint32 runner = m_base.insert(
        "INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
        {entry, athlete});
    m_base.insert("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen) VALUES (?, ?, 1, 1500)",
                  {leg, runner});
    // Another Ekiden event of the competition, its runner finished too.
    const qint32 autre =
        m_base.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Autre')", {compet});
    const qint32 legAutre = m_base.insert(
        "INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, '3km', 1)", {autre});
    const qint32 entryAutre = m_base.insert(
        "INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place) VALUES (?, ?, 1)", {autre, team});
    const qint32 runnerAutre = m_base.insert(
        "INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 21)",
        {entryAutre, athlete});
    m_base.insert("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen) VALUES (?, ?, 1, 900)",
                  {legAutre, runnerAutre});
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({compet}, 0);
    const QString eventKey = competition::objectKey(event, competition::NodeType::Event, QString("%1_1").arg(compet));
    m_ws->NodeClick(competition::nodeKey(eventKey, competition::NodeType::EkidenTeamResults));
    m_base.ui.answerFile(m_install->path("ekres.txt"));
    m_base.ui.answer(Answer::Yes);
    QVERIFY(m_ws->commandes().run("ExporterResultatEq"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation des résultats terminée avec succès"));
    QFile f(m_install->path("ekres.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The two heading lines, then the event's one runner: its bib, its leg.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(2).startsWith("11\t\tMARTIN\tEva\t"), lines.at(2).constData());
    QVERIFY2(lines.at(2).contains("\tRelais\t5km\t"), lines.at(2).constData());
}

// An Ekiden competition's entries import from its node: a list the
// competition lacks is made with the Ekiden call code and the legs of the
// settings, and shows in the tree.
void TestExchangeCommands::ekidenEntriesImportMakesTheEventsItLacks()
{
    const qint32 compet = competitionEkiden();
    epreuveRelais(compet);
    m_base.legs = {{"Départ", 4000}, {"Arrivée", 6000}};
    const QString path = write("ekeng.txt", "l\r\nnomepreuve\tnomequipe\tordreathlete\tdossard\tnom\tprenom\r\n"
                                            "Relais\tLes Bleus\t1\t11\tMARTIN\tJean\r\n"
                                            "Nouveau\tLes Verts\t1\t21\tPETIT\tAnne\r\n");
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({compet}, 0);
    m_ws->NodeClick(QString("%1_1").arg(compet));
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    QVERIFY(m_ws->commandes().run("ImporterEngageCompet"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des engagements terminée avec succès."));
    QCOMPARE(m_ws->competition()->epreuves().Count(), 2);
    QCOMPARE(qp::test::firstColumn(m_base.db,
                                   "SELECT e.codeappel || ':' || c.ordreedit || ':' || c.nomcourse || ':' || "
                                   "c.distancecourse FROM tEpreuveCompetitionEk e JOIN tCourse c "
                                   "ON c.noepreuvecompetitionek = e.noepreuvecompetition "
                                   "WHERE e.nomepreuve = 'Nouveau' ORDER BY c.ordreedit"),
             (QStringList{"296:1:Départ:4000", "296:2:Arrivée:6000"}));
    QCOMPARE(m_base.db.scalar("SELECT COUNT(*) FROM tCompositionRelais").toInt(), 2);
}

// The Ekiden results import from the event's team results node: the races
// replaced by the file's legs, in the tree too, the teams ranked.
void TestExchangeCommands::ekidenResultsImportFromTheTeamResultsNode()
{
    const qint32 compet = competitionEkiden();
    const qint32 event = epreuveRelais(compet);
    for (int k = 1; k <= 2; ++k)
        m_base.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, '5km', ?)",
                      {event, k});
    const QString path = write("ekres.txt", "l\r\nnomequipe\tordreathlete\tdossard\tnom\tnomcourse\tperformancen\t"
                                            "performanceindn\tplaceekiden\r\n"
                                            "Club A\t1\t11\tUN\tA\t2500\t2500\t1\r\n"
                                            "Club A\t2\t12\tDEUX\tB\t5000\t2500\t1\r\n"
                                            "Club A\t3\t13\tTROIS\tC\t12500\t2500\t1\r\n");
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({compet}, 0);
    const QString eventKey = competition::objectKey(event, competition::NodeType::Event, QString("%1_1").arg(compet));
    m_ws->NodeClick(competition::nodeKey(eventKey, competition::NodeType::EkidenTeamResults));
    m_base.ui.answerFile(path);
    m_base.ui.answer(Answer::Yes); // the confirmation
    m_base.ui.answer(Answer::Yes); // the races replaced
    QVERIFY(m_ws->commandes().run("ImporterResultatEq"));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des résultats terminée avec succès."));
    QVERIFY(m_ws->competition());
    QCOMPARE(m_ws->competition()->epreuves().Item(1).courses().Count(), 3);
    QCOMPARE(m_base.db.scalar("SELECT count(*) FROM tCourse WHERE noepreuvecompetitionek = ?", {event}).toInt(), 3);
    QCOMPARE(m_base.db.scalar("SELECT place || ':' || performancecumul FROM tEngagementEkiden").toString(),
             QStringLiteral("1:1h25'00''"));
}

// The competition's performance file: the checks, the archive proposed
// under the competition's name, the export's question and closing message,
// which names the archive written, whether the name proposed (without
// extension) was taken or one was typed.
void TestExchangeCommands::performanceExportOfTheCompetition_data()
{
    QTest::addColumn<QString>("chosen"); // in the installation's exchange folder
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("member");
    QTest::newRow("the name proposed") << "00120250302__"
                                       << "00120250302__.zip"
                                       << "00120250302__.xml";
    QTest::newRow("a name of the user's") << "perf.zip"
                                          << "perf.zip"
                                          << "perf.xml";
}

void TestExchangeCommands::performanceExportOfTheCompetition()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, member);
    m_base.insert("INSERT INTO tJury (nocompetition, nom) VALUES (?, 'Juge')", {m_compet});
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    QVERIFY(m_ws->commandes().has("ExporterPerformanceCourse"));
    QVERIFY(m_ws->commandes().has("ExporterPerformanceEpreuve"));
    const QString archive = m_install->path("ImportExport/" + written);
    m_base.ui.answer(Answer::Yes); // the checks before the export
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answerFile(m_install->path("ImportExport/" + chosen));
    m_base.ui.answer(Answer::Yes); // the export's question
    QVERIFY(m_ws->commandes().run("ExporterPerformanceCompet"));
    QCOMPARE(m_base.ui.fileRequests.last().fileName, QString("00120250302__"));
    // The closing text names the archive written, there on the disk.
    QCOMPARE(m_base.ui.lastMessage(), "Exportation du fichier '" + archive +
                                          "' terminée.\r\nTous les enregistrements ont été effectués avec succès.");
    QVERIFY(QFileInfo(archive).isFile());
    QCOMPARE(zip::memberNames(archive), QStringList{member});
    QVERIFY(IsFichierDansZip(archive, member, "kq73-ruv48"));
    // The file names the program's version as the about box shows it.
    const QByteArray version = "VERVER=\"V" + maintenance::kProgramVersion.texte().toUtf8() + "\"";
    QVERIFY2(documentArchive(archive).contains(version), documentArchive(archive).left(300).constData());
}

// The results grid's popup exports the current result alone, named after
// its athlete.
void TestExchangeCommands::performanceExportOfOneResult()
{
    resultatDurandAffiche();
    m_ws->state().donnees().moveTo(grid::Grille::Resultats, 0);
    const QString archive = m_install->path("ImportExport/un.zip");
    m_base.ui.answerFile(archive);
    m_base.ui.answer(Answer::Yes);
    QVERIFY(m_ws->commandes().run("ExporterPerformanceResultat"));
    QCOMPARE(m_base.ui.fileRequests.last().fileName, QString("00120250302___DURAND"));
    QVERIFY2(m_base.ui.lastMessage().endsWith("Tous les enregistrements ont été effectués avec succès."),
             qPrintable(m_base.ui.lastMessage()));
    QCOMPARE(documentArchive(archive).count("<RST "), 1);
}

// A leg result of an Ekiden is named after its runner too.
void TestExchangeCommands::performanceExportOfOneEkidenLegResult()
{
    const qint32 compet = competitionEkiden();
    const qint32 event = epreuveRelais(compet);
    const qint32 leg = m_base.insert(
        "INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, '5km', 1)", {event});
    const qint32 team = m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club A')", {compet});
    const qint32 entry =
        m_base.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {event, team});
    const qint32 athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, 'MARTIN', 'Eva')", {compet});
    const qint32 runner = m_base.insert(
        "INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
        {entry, athlete});
    m_base.insert("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen) VALUES (?, ?, 1, 1500)",
                  {leg, runner});
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesPerformance(*m_ws, [this] { return dossiers(); });
    m_ws->InitForm({compet}, 0);
    const QString eventKey = competition::objectKey(event, competition::NodeType::Event, QString("%1_1").arg(compet));
    const QString raceKey = competition::objectKey(leg, competition::NodeType::Race, eventKey);
    m_ws->NodeClick(competition::nodeKey(raceKey, competition::NodeType::IndividualResults));
    QVERIFY(m_ws->resultat());
    m_ws->state().donnees().moveTo(grid::Grille::Resultats, 0);
    m_base.ui.answerFile(m_install->path("ImportExport/leg.zip"));
    m_base.ui.answer(Answer::Yes);
    QVERIFY(m_ws->commandes().run("ExporterPerformanceResultat"));
    QVERIFY(!m_base.ui.fileRequests.isEmpty());
    QCOMPARE(m_base.ui.fileRequests.last().fileName, QString("00120250302___MARTIN"));
}

// An archive the performance export made, under the password of the
// setting, imports its placed results as qualifiables.
void TestExchangeCommands::performanceArchiveImportsAsQualifiables()
{
    QVERIFY(m_settings.SetValeurRegistre(m_base.ui, "autre-mdp", settingName::MotDePasseExportPerf));
    resultatDurandAffiche();
    const QString archive = m_install->path("ImportExport/compet.zip");
    m_base.ui.answer(Answer::Yes); // the checks before the export
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answerFile(archive);
    m_base.ui.answer(Answer::Yes);
    QVERIFY(m_ws->commandes().run("ExporterPerformanceCompet"));
    QVERIFY(!IsFichierDansZip(archive, "compet.xml", "kq73-ruv48"));

    importtest::QualifiablesTable fenetre(m_base.db);
    m_base.ui.answerFile(archive);
    m_base.ui.answer(Answer::Yes);
    const auto lignes = ImporterQualifiables(m_base.db, m_base.ui, dossiers(), fenetre,
                                             exchange::FormatQualifiables::FichierExportPerf);
    QVERIFY2(lignes, qPrintable(m_base.ui.messageTexts().join(" | ")));
    QCOMPARE(lignes->size(), 1);
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Importation des athlètes qualifiables terminée avec succès."));
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable WHERE nom = 'DURAND' AND prenom = 'Luc' AND "
                          "performancen = 3100 AND place = 1 AND nomcourse = 'Minimes'"),
             1);
    QCOMPARE(QDir(m_install->path("ImportExport")).entryList(QDir::Files), QStringList{"compet.zip"});
}

// Podiums left unvalidated are named before the export: "Non" stops before
// the record question and writes nothing; "Oui" goes on, and the podium
// stays out of the file.
void TestExchangeCommands::unvalidatedPodiumsAskFirst()
{
    resultatDurandAffiche();
    m_base.db.exec("INSERT INTO tPodium (noresultat1, niveaupodium, categoriepodium, placepodium, statutvalid) "
                   "SELECT noresultat, 'D', 'SE', 1, 0 FROM tResultat");
    const QString archive = m_install->path("ImportExport/podium.zip");
    m_base.ui.answer(Answer::No);
    QVERIFY(m_ws->commandes().run("ExporterPerformanceCompet"));
    QCOMPARE(m_base.ui.messages.size(), 1);
    QVERIFY2(m_base.ui.lastMessage().endsWith("Voulez-vous continuer ?"), qPrintable(m_base.ui.lastMessage()));
    QVERIFY(m_base.ui.fileRequests.isEmpty());

    m_base.ui.answer(Answer::Yes);
    m_base.ui.answer(Answer::Yes); // the record question
    m_base.ui.answerFile(archive);
    m_base.ui.answer(Answer::Yes);
    QVERIFY(m_ws->commandes().run("ExporterPerformanceCompet"));
    QVERIFY2(m_base.ui.lastMessage().endsWith("Tous les enregistrements ont été effectués avec succès."),
             qPrintable(m_base.ui.lastMessage()));
    const QByteArray contenu = documentArchive(archive);
    QCOMPARE(contenu.count("<RST "), 1);
    QCOMPARE(contenu.count("<POD "), 0);
}

void TestExchangeCommands::performanceExportOfARaceOrAnEkidenAsksAboutRecords_data()
{
    QTest::addColumn<bool>("ekiden");
    QTest::newRow("race") << false;
    QTest::newRow("Ekiden event") << true;
}

// The export of one race or one Ekiden event asks the record question for
// that object alone (another race detected, unvalidated podiums elsewhere:
// no podium box, no list in the log); "Non" stops before the archive.
void TestExchangeCommands::performanceExportOfARaceOrAnEkidenAsksAboutRecords()
{
    QFETCH(bool, ekiden);
    QString commande = QStringLiteral("ExporterPerformanceCourse");
    // Official events, on which records can be detected.
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve) VALUES ('242', '10 km route'), ('296', 'Ekiden')");
    if (ekiden) {
        const qint32 compet = competitionEkiden();
        const qint32 event = m_base.insert(
            "INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve, codeappel) VALUES (?, 'Relais', '296')",
            {compet});
        m_base.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve, detectionrecord) "
                      "VALUES (?, 'Autre', -1)",
                      {compet});
        const qint32 team =
            m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Club A')", {compet});
        const qint32 entry = m_base.insert(
            "INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place) VALUES (?, ?, 1)", {event, team});
        m_base.db.exec("INSERT INTO tPodium (noresultat2, placepodium, statutvalid) VALUES (?, 1, 0)", {entry});
        m_ws = std::make_unique<Workspace>(m_base.services());
        ajouterCommandesPerformance(*m_ws, [this] { return dossiers(); });
        m_ws->InitForm({compet}, 0);
        m_ws->NodeClick(competition::objectKey(event, competition::NodeType::Event, QString("%1_1").arg(compet)));
        commande = QStringLiteral("ExporterPerformanceEpreuve");
    } else {
        const qint32 event = m_base.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd").toInt();
        m_base.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit, detectionrecord) "
                      "VALUES (?, 'Cadets', 2, -1)",
                      {event});
        m_base.db.exec("UPDATE tCourse SET codeappel = '242' WHERE nocourse = ?", {m_course});
        resultatDurandAffiche();
        m_base.db.exec("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT noresultat, 1, 0 "
                       "FROM tResultat");
        m_ws->NodeClick(QString("%1_%2_%3_6").arg(m_course).arg(event).arg(m_compet));
    }
    m_base.ui.answer(Answer::No);
    QVERIFY(m_ws->commandes().run(commande));
    QCOMPARE(m_base.ui.messageTexts(),
             QStringList{"La détection des records a été effectuée sur 0 épreuve / 1 épreuve à exporter.\r\n"
                         "(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?"});
    QCOMPARE(m_base.ui.messages.last().buttons, Buttons::YesNo);
    QVERIFY(m_base.ui.fileRequests.isEmpty());
    QVERIFY(!QFile::exists(dossiers().fichierLog));

    // "Oui" goes on to the archive's dialog.
    m_base.ui.answer(Answer::Yes);
    m_base.ui.answerFile(QString());
    QVERIFY(m_ws->commandes().run(commande));
    QCOMPARE(m_base.ui.messages.size(), 2);
    QCOMPARE(m_base.ui.fileRequests.size(), 1);
}

void TestExchangeCommands::refusedPerformanceArchive_data()
{
    QTest::addColumn<QByteArray>("zip");      // the archive's bytes, or none: a member of these bytes
    QTest::addColumn<QByteArray>("document"); // the member
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("extraction"); // the member could not be taken out
    QTest::newRow("not an archive") << QByteArray("PK\x03\x04 and then nothing") << QByteArray()
                                    << "Archive illisible : " << true;
    QTest::newRow("truncated document")
        << QByteArray() << QByteArray("<EXPORT_QUOREL><SECTION_CC><CC CCTITRE=\"C\" CCVILLE")
        << "Le fichier de performances ne peut pas être lu : il s'arrête avant la fin de son document XML (fichier "
           "tronqué) (ligne 1)."
        << false;
}

// A refused archive is told in French; a document that cannot be read has
// the library's own text written to the import log. After an archive that
// cannot be taken out the import goes on, asks its question and reports the
// missing member.
void TestExchangeCommands::refusedPerformanceArchive()
{
    QFETCH(QByteArray, zip);
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QFETCH(bool, extraction);
    QDir().mkpath(m_install->path("zip"));
    const QString archive = m_install->path("zip/Qualif.zip");
    if (document.isEmpty()) {
        write("zip/Qualif.zip", zip);
    } else {
        QVERIFY(CompresserFichier(m_base.ui, write("Qualif.xml", document), archive, QStringLiteral("kq73-ruv48")));
    }
    importtest::QualifiablesTable fenetre(m_base.db);
    m_base.ui.answerFile(archive);
    m_base.ui.answer(Answer::Yes);
    QVERIFY(!ImporterQualifiables(m_base.db, m_base.ui, dossiers(), fenetre,
                                  exchange::FormatQualifiables::FichierExportPerf));
    const QStringList textes = m_base.ui.messageTexts();
    QCOMPARE(textes.size(), extraction ? 3 : 2);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tQualifiable"), 0);
    QVERIFY(textes.at(extraction ? 1 : 0).startsWith("Ce traitement opère l'importation d'athlètes qualifiables."));
    if (extraction)
        QVERIFY2(textes.last().contains("Qualif.xml"), qPrintable(textes.last()));
    const QString shown = textes.at(extraction ? 0 : 1);
    QVERIFY2(shown.contains("\r\n\r\n" + reason), qPrintable(shown));
    if (extraction) {
        // The zip's box: the error's message, a line break and what failed.
        QVERIFY2(shown.endsWith(" Source : Quorel Pedral\r\nLe fichier n'a pas pu être décompressé"),
                 qPrintable(shown));
        return;
    }
    QVERIFY2(shown.contains("Le détail de l'erreur est noté dans le fichier " + dossiers().fichierLog),
             qPrintable(shown));
    QFile log(dossiers().fichierLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString texte = QString::fromLatin1(log.readAll());
    const qsizetype at = texte.indexOf("Détail : ");
    QVERIFY2(at >= 0, qPrintable(texte));
    const QString detail = texte.mid(at + 9).section("\r\n", 0, 0);
    QVERIFY(!detail.isEmpty());
    QVERIFY2(!shown.contains(detail), qPrintable(shown));
}

namespace
{

enum class Export { Engages, Chrono, Qualifiables, Jury, Competition, Performance, Resultats };

} // namespace

// Runs an export of `kind` into `path`, its questions answered to go on.
void TestExchangeCommands::lancerExport(int kind, const QString &path)
{
    Chrono fenetre;
    importtest::QualifiablesTable qualifiables(m_base.db);
    switch (Export(kind)) {
    case Export::Engages:
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::No);  // the bibs
        m_base.ui.answer(Answer::Yes); // overwrite
        m_ws->commandes().run("ExporterEngageCompet");
        break;
    case Export::Chrono:
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::Yes);
        ExporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
        break;
    case Export::Qualifiables:
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::Yes);
        ExporterQualifiables(m_base.ui, dossiers(), qualifiables);
        break;
    case Export::Jury:
        m_base.ui.answerFile(path);
        jury::ExporterJury(m_base.db, m_base.ui, m_compet, {QFileInfo(path).absolutePath(), dossiers().fichierLog});
        break;
    case Export::Competition:
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::Yes);
        m_ws->commandes().run("ExporterCompetition");
        break;
    case Export::Resultats: {
        // From the race's results node (no question on bibs).
        const qint32 event = m_base.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd").toInt();
        const QString raceKey = QString("%1_%2_%3_6").arg(m_course).arg(event).arg(m_compet);
        m_ws->NodeClick(m_ws->state().tree().children(raceKey).first());
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::Yes); // overwrite
        m_ws->commandes().run("ExporterResultatInd");
        break;
    }
    case Export::Performance:
        m_base.ui.answer(Answer::Yes); // the checks before the export
        m_base.ui.answer(Answer::Yes);
        m_base.ui.answerFile(path);
        m_base.ui.answer(Answer::Yes);
        m_ws->commandes().run("ExporterPerformanceCompet");
        break;
    }
}

void TestExchangeCommands::exportOverAnExistingFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link");    // the name is a link to a file elsewhere
    QTest::addColumn<QString>("said"); // after a failure, part of the message
    const struct {
        Export kind;
        const char *label;
        const char *name;
        const char *said;
    } exports[] = {
        {Export::Engages, "entries", "engages.txt", "ne peut pas être écrit : le fichier dépasse la taille permise."},
        {Export::Chrono, "time file", "Temps.txt", "ne peut pas être écrit : le fichier dépasse la taille permise."},
        {Export::Qualifiables, "qualifiables", "q.txt",
         "ne peut pas être écrit : le fichier dépasse la taille permise."},
        {Export::Jury, "jury", "jury.txt", "ne peut pas être écrit : le fichier dépasse la taille permise."},
        {Export::Competition, "competition file", "c.kzbt", "ne peut pas être écrit : "},
        {Export::Performance, "performance archive", "perf.zip",
         " No : -2147210782\r\n Source : Quorel Pedral\r\nLe fichier n'a pas pu être compressé"},
    };
    for (const auto &e : exports) {
        QTest::addRow("%s, failing", e.label) << int(e.kind) << e.name << false << e.said;
        QTest::addRow("%s, over a link", e.label) << int(e.kind) << e.name << true << QString();
    }
}

// An export over an existing file: a failure while writing (the file
// system refusing more bytes) keeps the old file whole and leaves nothing
// beside it, and says why in French; a link of the chosen name is replaced
// by the new file, the file it pointed to left as it was.
void TestExchangeCommands::exportOverAnExistingFile()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, link);
    QFETCH(QString, said);
    m_base.insert("INSERT INTO tJury (nocompetition, nom) VALUES (?, 'Juge')", {m_compet});
    m_base.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (3, 1000)");
    QDir().mkpath(m_install->path("out"));
    QDir().mkpath(m_install->path("elsewhere"));
    const QString path = m_install->path("out/" + name);
    const QString target = m_install->path("elsewhere/system");
    write("elsewhere/system", "system file");
    if (link)
        QVERIFY(QFile::link(target, path));
    else
        write("out/" + name, "earlier");

    m_base.db.exec("INSERT INTO tQualifiable (nolicence, nom, performancen) VALUES ('123', 'NUNEZ', 3025)");
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    {
        std::optional<qp::test::FileSizeLimit> full;
        // The performance export writes its checks' log first, and its
        // document in a folder of its own: the limit stops the document.
        if (!link)
            full.emplace(Export(kind) == Export::Performance ? 1000 : 40);
        lancerExport(kind, path);
    }
    QStringList shown = m_base.ui.messageTexts();
    for (const auto &d : std::as_const(m_base.ui.errorDialogs))
        shown << d.message;
    const auto content = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    QCOMPARE(content(target), QByteArray("system file"));
    QCOMPARE(QDir(m_install->path("out")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
    if (link) {
        QVERIFY2(!QFileInfo(path).isSymLink(), qPrintable(shown.join(" | ")));
        QVERIFY(content(path).size() > 40);
        return;
    }
    QCOMPARE(content(path), QByteArray("earlier"));
    // The text and qualifiables exporters' reason is not shown: the user is
    // told the one message of a failed export.
    if (Export(kind) == Export::Engages || Export(kind) == Export::Qualifiables) {
        QVERIFY2(!shown.join(" | ").contains(said), qPrintable(shown.join(" | ")));
        QCOMPARE(shown.constLast(), QStringLiteral("L'exportation n'a pas été effectuée !"));
    } else {
        QVERIFY2(shown.join(" | ").contains(said), qPrintable(shown.join(" | ")));
    }
    QVERIFY2(!shown.join(" | ").contains("error"), qPrintable(shown.join(" | ")));
}

// The competition export asks once before an existing file is replaced;
// answered Yes over a file the user made read-only, it leaves the file as
// it was and says why, with no word of success.
void TestExchangeCommands::competitionExportKeepsAReadOnlyFile()
{
    QDir().mkpath(m_install->path("out"));
    const QString path = m_install->path("out/c.kzbt");
    write("out/c.kzbt", "earlier");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    const qsizetype avant = m_base.ui.messages.size();
    lancerExport(int(Export::Competition), path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("earlier"));
    QStringList shown = m_base.ui.messageTexts().mid(avant);
    for (const auto &d : std::as_const(m_base.ui.errorDialogs))
        shown << d.message;
    QCOMPARE(shown.count(QStringLiteral("Un fichier portant ce nom existe déjà dans le répertoire.\r\nSi vous "
                                        "continuez, il sera écrasé.\r\nVoulez-vous continuer ?")),
             1);
    QVERIFY2(!shown.join(" | ").contains("terminée avec succès"), qPrintable(shown.join(" | ")));
    QVERIFY2(shown.size() > 1, qPrintable(shown.join(" | ")));
}

void TestExchangeCommands::exportsSayTheyAreWriting_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("failing");
    const struct {
        Export kind;
        const char *label;
    } exports[] = {{Export::Engages, "entries"},
                   {Export::Chrono, "time file"},
                   {Export::Qualifiables, "qualifiables"},
                   {Export::Competition, "competition file"},
                   {Export::Resultats, "results"}};
    for (const auto &e : exports) {
        QTest::addRow("%s", e.label) << int(e.kind) << false;
        QTest::addRow("%s, failing", e.label) << int(e.kind) << true;
    }
}

// While an export writes, the status bar says so (its closing box shows
// with it); "Prêt" comes back, the progress gone, before a failure is told
// and once it is over.
void TestExchangeCommands::exportsSayTheyAreWriting()
{
    QFETCH(int, kind);
    QFETCH(bool, failing);
    resultatDurandAffiche();
    m_base.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (3, 1000)");
    m_base.db.exec("INSERT INTO tQualifiable (nolicence, nom, performancen) VALUES ('123', 'NUNEZ', 3025)");
    QDir().mkpath(m_install->path("out"));
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    const qsizetype avant = m_base.ui.messages.size();
    {
        std::optional<qp::test::FileSizeLimit> full;
        if (failing)
            full.emplace(40);
        lancerExport(kind, m_install->path(Export(kind) == Export::Competition ? "out/c.kzbt" : "out/e.txt"));
    }
    const QString operation = QString::fromLatin1(kPaneOperation);
    QVERIFY(!m_base.ui.messages.isEmpty());
    const QString enCours = QStringLiteral("Exportation de données en cours.  Veuillez patienter ...");
    QVERIFY(m_base.ui.statusTexts.contains({operation, enCours}));
    QCOMPARE(m_base.ui.lastStatus(operation), pret());
    QVERIFY(!m_base.ui.progressVisible);
    if (failing) {
        QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("L'exportation n'a pas été effectuée !"));
        QCOMPARE(m_base.ui.operationStatusAtBox.last(), pret());
        // The text and qualifiables exporters' own error is not shown; the
        // competition and time files show theirs first.
        // (On that full disk the file's folder cannot be remembered either:
        // its box is not the export's.)
        QStringList dits;
        for (qsizetype i = avant; i < m_base.ui.messages.size(); ++i) {
            const MessageBox &m = m_base.ui.messages.at(i);
            if (m.buttons == Buttons::Ok && !m.text.startsWith(QStringLiteral("Impossible de créer la clé")))
                dits << m.text;
        }
        const bool erreurPropre = Export(kind) == Export::Chrono || Export(kind) == Export::Competition;
        QVERIFY2(dits.size() == (erreurPropre ? 2 : 1), qPrintable(dits.join(" | ")));
    } else {
        QVERIFY2(m_base.ui.lastMessage().contains("terminée avec succès"), qPrintable(m_base.ui.lastMessage()));
    }
}

void TestExchangeCommands::textExportFailureLeavesTheLog_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("entries") << int(Export::Engages);
    QTest::newRow("qualifiables") << int(Export::Qualifiables);
}

// A text or qualifiables export that fails shows "L'exportation n'a pas été
// effectuée !" alone, and the import log keeps what the last import wrote.
void TestExchangeCommands::textExportFailureLeavesTheLog()
{
    QFETCH(int, kind);
    resultatDurandAffiche();
    m_base.db.exec("INSERT INTO tQualifiable (nolicence, nom, performancen) VALUES ('123', 'NUNEZ', 3025)");
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    const QByteArray dernierImport("\r\nErreur d'importation, ligne 3\r\n     dossard absent!\r\n\r\n\t12\r\n\r\n");
    {
        QFile log(dossiers().fichierLog);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(dernierImport);
    }
    // A folder that does not exist: the file cannot be written.
    const QString path = m_install->path("absent/e.txt");
    importtest::QualifiablesTable qualifiables(m_base.db);
    m_base.ui.answerFile(path);
    if (Export(kind) == Export::Engages) {
        m_base.ui.answer(Answer::No); // the bibs
        m_ws->commandes().run("ExporterEngageCompet");
    } else {
        ExporterQualifiables(m_base.ui, dossiers(), qualifiables);
    }
    QStringList dits;
    for (const MessageBox &m : std::as_const(m_base.ui.messages))
        if (m.buttons == Buttons::Ok)
            dits << m.text;
    QCOMPARE(dits, QStringList{"L'exportation n'a pas été effectuée !"});
    QVERIFY(m_base.ui.errorDialogs.isEmpty());
    QFile log(dossiers().fichierLog);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), dernierImport);
}

void TestExchangeCommands::dialogFiltersNameTheirPattern_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("filtre");
    QTest::newRow("entries import") << "ImporterEngageCompet"
                                    << "*.txt (*.txt)";
    QTest::newRow("results import") << "ImporterResultatInd"
                                    << "*.txt (*.txt)";
    QTest::newRow("entries export") << "ExporterEngageCompet"
                                    << "*.txt (*.txt)";
    QTest::newRow("competition export") << "ExporterCompetition"
                                        << "*.kzbt (*.kzbt)";
    QTest::newRow("merge") << "FusionCompetition"
                           << "*.kzbt (*.kzbt)";
    QTest::newRow("time file export") << "#chrono"
                                      << "*.txt (*.txt)";
    QTest::newRow("qualifiables export") << "#qualifiables"
                                         << "*.txt (*.txt)";
    QTest::newRow("performance file as qualifiables") << "#perf"
                                                      << "*.Zip (*.zip)";
}

// Each file dialog's filter names its pattern as its description; the
// dialog cancelled, nothing follows.
void TestExchangeCommands::dialogFiltersNameTheirPattern()
{
    QFETCH(QString, commande);
    QFETCH(QString, filtre);
    m_ws->NodeClick(QString("%1_1").arg(m_compet));
    if (commande == u"ImporterResultatInd") {
        const qint32 event = m_base.db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd").toInt();
        m_ws->NodeClick(
            m_ws->state().tree().children(QString("%1_%2_%3_6").arg(m_course).arg(event).arg(m_compet)).first());
    }
    Chrono fenetre;
    importtest::QualifiablesTable qualifiables(m_base.db);
    if (commande == u"#chrono")
        ExporterFichierTemps(m_base.db, m_base.ui, dossiers(), fenetre);
    else if (commande == u"#qualifiables")
        ExporterQualifiables(m_base.ui, dossiers(), qualifiables);
    else if (commande == u"#perf")
        ImporterQualifiables(m_base.db, m_base.ui, dossiers(), qualifiables,
                             exchange::FormatQualifiables::FichierExportPerf);
    else
        m_ws->commandes().run(commande);
    QCOMPARE(m_base.ui.fileRequests.size(), 1);
    QCOMPARE(m_base.ui.fileRequests.last().filter, filtre);
    QVERIFY(m_base.ui.messages.isEmpty());
}

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
