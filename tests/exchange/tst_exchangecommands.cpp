// The workspace's import and export commands, started as the popup menus
// start them: the file chooser answered, the boxes answered, the database
// read after.

#include "model/ModelFixture.h"

#include "model/competition/cCompetition.h"
#include "model/events/cEpreuves.h"
#include "testsupport/TestFiles.h"
#include "workspace/ExchangeCommands.h"
#include "workspace/Workspace.h"

#include <QFile>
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
    void exportOfTheRace();
    void customExportFromTheCompetitionNode();

private:
    modeltest::Base m_base;
    std::unique_ptr<qp::test::TempInstall> m_install;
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
    m_ws = std::make_unique<Workspace>(m_base.services());
    ajouterCommandesEchange(*m_ws, [this] {
        return DossiersEchange{m_install->path("ImportExport"), m_install->path("prog/ErrImport.log")};
    });
    m_ws->InitForm({m_compet}, 0);
}

void TestExchangeCommands::entryImportFromTheCompetitionNode()
{
    const QString path = m_install->path("engages.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("l\r\nnomepreuve\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tdossard\r\n"
            "Cross court\t111\tDurand\tLuc\tM\t1990\t1\r\n"
            "Cross long\t222\tPetit\tAnne\tF\t1992\t2\r\n");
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
    ajouterCommandesExportPersonnalise(
        *m_ws,
        [this] {
            return DossiersEchange{m_install->path("ImportExport"), m_install->path("prog/ErrImport.log")};
        },
        [&](const OrderedMap<QString> &champs, bool individuel) {
            champsProposes = champs.size();
            individuels << individuel;
            return reponse;
        });
    m_ws->NodeClick(QString("%1_1").arg(m_compet));

    // Cancelled: no file.
    m_base.ui.answerFile(m_install->path("perso.txt"));
    QVERIFY(m_ws->commandes().run("ExporterPersoCompet"));
    QVERIFY(!QFile::exists(m_install->path("perso.txt")));

    exchange::ColonnesPersonnalisees choix;
    choix.colonnes.insert("nom", "Nom");
    choix.colonnes.insert("dossard", "Dossard");
    reponse = choix;
    m_base.ui.answerFile(m_install->path("perso.txt"));
    QVERIFY(m_ws->commandes().run("ExporterPersoCompet"));
    QCOMPARE(champsProposes, 53);
    QCOMPARE(individuels, (QList<bool>{true, true}));
    QCOMPARE(m_base.ui.lastMessage(), QStringLiteral("Exportation personnalisée terminée avec succès"));
    QFile f(m_install->path("perso.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Nom\tDossard\r\nnom\tdossard\r\nDURAND\t7\r\n"));
}

QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
