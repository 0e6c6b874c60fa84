// The competition exchange file driven through the whole program as a user
// would: the competition popup's export and merge, the main menu's import,
// the file choosers and the boxes answered in advance, the database and the
// import log read after.

#include "CompetitionFileFixture.h"

#include "core/StatusMessage.h"
#include "grid/GridModel.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/races/cCourse.h"
#include "model/results/cResultat.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStringDecoder>
#include <QTest>
#include <QTreeWidget>

#include <optional>

using namespace qp;
using namespace qp::test;
using namespace qp::shell;

namespace
{

// The program on a new installation with one filled road race open in the
// workspace.
struct Programme {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<Application> app;
    qint64 course = 0;

    Programme()
    {
        app = demarrerProgramme(install, ui, [] { return QDateTime(QDate(2026, 3, 1), QTime(9, 0)); });
        course = kzbttest::remplirIndividuelle(db(), QStringLiteral("Course de la ville"));
        app->ouvrirEspace({static_cast<qint32>(course)}, 0);
    }
    ~Programme() { app.reset(); }

    Database &db() { return app->context().session.database; }
    workspace::CompetitionWindow *compet() { return app->competitionWindow(); }
    QTreeWidget *tree() { return compet()->tree(); }
    int count(const QString &sql, const QVariantList &params = {}) { return db().scalar(sql, params).toInt(); }

    // A right click on the competition's node (selected or not), then the
    // popup's item.
    void popup(qint64 no, const QString &item)
    {
        QTreeWidgetItem *i = compet()->item(QStringLiteral("%1_1").arg(no));
        QVERIFY(i);
        tree()->scrollToItem(i);
        const QPoint at = tree()->visualItemRect(i).center();
        QTest::mousePress(tree()->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree()->viewport(), Qt::RightButton, {}, at);
        QMenu *shown = nullptr;
        for (QMenu *m : app->mainWindow().findChildren<QMenu *>())
            if (m->isVisible())
                shown = m;
        QVERIFY(shown);
        QAction *a = app->popups().action(item);
        QVERIFY2(a && a->isEnabled() && a->isVisible(), qPrintable(item));
        shown->hide();
        a->trigger();
    }
    void menu(const QString &name)
    {
        QAction *a = app->mainWindow().action(name);
        QVERIFY2(a && a->isEnabled(), qPrintable(name));
        a->trigger();
    }
    // "Exporter > Compétition..." of competition `no` to `fichier`.
    void exporter(qint64 no, const QString &fichier)
    {
        ui.answerFile(fichier);
        popup(no, QStringLiteral("mnuTvwCompetition_sm16(0)"));
    }
    QString log()
    {
        QFile f(app->context().session.fichierErrImport());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder d("windows-1252");
        return d(f.readAll());
    }
};

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

class TestCompetitionFileMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportedThenImportedAsANewCompetition();
    void mergedIntoTheOpenCompetitionWithItsLog();
    void fileThatIsNotACompetitionIsRefused();
    void refusalSaidInFrench_data();
    void refusalSaidInFrench();
    void failedUpgradeReportedTwice();
    void refusedUpgradeToldForANewCompetitionOnly_data();
    void refusedUpgradeToldForANewCompetitionOnly();
};

void TestCompetitionFileMenus::exportedThenImportedAsANewCompetition()
{
    Programme p;
    QVERIFY(p.compet());
    const QString fichier = p.install.path("course.kzbt");
    p.exporter(p.course, fichier);
    QCOMPARE(p.ui.fileRequests.size(), 1);
    QCOMPARE(p.ui.fileRequests.first().title, QString("Exportation"));
    QVERIFY(p.ui.fileRequests.first().filter.contains("*.kzbt"));
    // A new installation keeps competition files in "base" (the exchange
    // folder is made all the same, as for every export).
    QCOMPARE(QDir(p.ui.fileRequests.first().folder).absolutePath(), p.install.path("base"));
    QVERIFY(QDir(p.install.path("ImportExport")).exists());
    QCOMPARE(p.ui.lastMessage(), QString("Exportation de la compétition terminée avec succès."));
    QVERIFY(QFile::exists(fichier));
    QCOMPARE(p.ui.lastStatus(QString::fromLatin1(kPaneOperation)), QString("Prêt"));

    // Exported again to the same name: the question, No keeps the file.
    const QFile::Permissions droits = QFile(fichier).permissions();
    const qint64 taille = QFile(fichier).size();
    p.ui.answer(Answer::No);
    p.exporter(p.course, fichier);
    QCOMPARE(p.ui.lastMessage(), QString("Un fichier portant ce nom existe déjà dans le répertoire.\r\nSi vous "
                                         "continuez, il sera écrasé.\r\nVoulez-vous continuer ?"));
    QCOMPARE(QFile(fichier).size(), taille);
    QCOMPARE(QFile(fichier).permissions(), droits);
    // A name typed without its extension gets it: the import's chooser
    // shows only .kzbt files.
    p.exporter(p.course, p.install.path("sans-extension"));
    QVERIFY(QFile::exists(p.install.path("sans-extension.kzbt")));
    QVERIFY(!QFile::exists(p.install.path("sans-extension")));

    // "Importer..." of the main menu into the same database: a new
    // competition with new keys, opened on request.
    const int messages = static_cast<int>(p.ui.messages.size());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    p.ui.answer(Answer::Yes); // open it
    p.menu(menu::competition(5));
    const QStringList vus = p.ui.messageTexts().mid(messages);
    QCOMPARE(vus, QStringList({"Ce traitement opère l'importation d'une nouvelle compétition.\r\nVoulez-vous "
                               "continuer ?",
                               "Importation de la compétition terminée avec succès.\r\nVoulez-vous ouvrir la "
                               "compétition ?"}));
    QCOMPARE(p.ui.fileRequests.last().title, QString("Importation"));
    // No import yet: "base" too (the export's folder is the exports' own).
    QCOMPARE(QDir(p.ui.fileRequests.last().folder).absolutePath(), p.install.path("base"));
    QCOMPARE(p.count("SELECT count(*) FROM tCompetition WHERE nomcompetition = 'Course de la ville'"), 2);
    const qint64 nouvelle = p.db().scalar("SELECT max(nocompetition) FROM tCompetition").toLongLong();
    QVERIFY(nouvelle != p.course);
    const auto compte = [&p](const char *sql, qint64 no) { return p.count(QString::fromLatin1(sql), {no}); };
    for (const qint64 no : {p.course, nouvelle}) {
        QCOMPARE(compte("SELECT count(*) FROM tAthlete WHERE nocompetition = ?", no), 3);
        QCOMPARE(compte("SELECT count(*) FROM tJury WHERE nocompetition = ?", no), 2);
        QCOMPARE(compte("SELECT count(*) FROM tResultat r JOIN tCourse c ON c.nocourse = r.nocourse JOIN "
                        "tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                        "WHERE e.nocompetition = ?",
                        no),
                 3);
    }
    QVERIFY(firstColumn(p.db(), "PRAGMA foreign_key_check").isEmpty());
    // The workspace opened on the new competition.
    QVERIFY(p.compet() && p.compet()->item(QStringLiteral("%1_1").arg(nouvelle)));
    // The user's file is only read; nothing of the private copy stays.
    QCOMPARE(QFile(fichier).size(), taille);
    const QDir base(p.app->context().session.baseFolder + "/base");
    QVERIFY(base.exists("Vindar.db"));
    QCOMPARE(base.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter("CompetTemp"),
             QStringList());
    // The next import opens in the folder of the file chosen last.
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::No); // the confirmation
    p.menu(menu::competition(5));
    QCOMPARE(QDir(p.ui.fileRequests.last().folder).absolutePath(), QFileInfo(fichier).absolutePath());
}

// The exported competition merged back into itself through the popup of a
// node that is not selected: every entry is already there, every finisher
// finishes twice; nothing is added and the log says so.
void TestCompetitionFileMenus::mergedIntoTheOpenCompetitionWithItsLog()
{
    Programme p;
    const QString fichier = p.install.path("course.kzbt");
    p.exporter(p.course, fichier);
    // Since the export, the finisher of bib 7 was deleted here: the file
    // holds one finisher more than the open competition.
    const int resultats = p.count("SELECT count(*) FROM tResultat");
    p.db().exec("DELETE FROM tResultat WHERE noengagement IN (SELECT noengagement FROM tEngagement_Individuel WHERE "
                "dossard = 7)");
    const qint32 courseH = p.db().scalar("SELECT nocourse FROM tCourse WHERE nomcourse = 'Course H'").toInt();
    // Another node selected before the right click.
    QTreeWidgetItem *noeud = p.compet()->item(QStringLiteral("%1_1").arg(p.course));
    p.tree()->expandItem(noeud);
    QTreeWidgetItem *autre = noeud->child(0);
    QVERIFY(autre);
    QTest::mouseClick(p.tree()->viewport(), Qt::LeftButton, {}, p.tree()->visualItemRect(autre).center());
    QCOMPARE(p.tree()->currentItem(), autre);
    const int avant = p.count("SELECT count(*) FROM tEngagement_Individuel");
    const int messages = static_cast<int>(p.ui.messages.size());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    p.popup(p.course, QStringLiteral("mnuTvwCompetition_sm1(11)"));
    const QStringList vus = p.ui.messageTexts().mid(messages);
    // No import yet: the merge's dialog opens in "base".
    QCOMPARE(p.ui.fileRequests.last().title, QString("Importation"));
    QCOMPARE(QDir(p.ui.fileRequests.last().folder).absolutePath(), p.install.path("base"));
    QCOMPARE(vus.value(0), QString("Ce traitement opère la fusion de 2 compétitions.\r\nVoulez-vous continuer ?"));
    const QString journal = p.app->context().session.fichierErrImport();
    QCOMPARE(vus.value(1), QString("Certains engagements n'ont pas été importés car déjà présents dans la compétition "
                                   "ou des résultats apparaissent en doublon.\r\nVous pouvez consulter le journal des "
                                   "erreurs : ") +
                               journal);
    // Nothing more is said: the workspace opened again shows the merge.
    QCOMPARE(vus.size(), 2);
    QCOMPARE(p.count("SELECT count(*) FROM tCompetition"), 1);
    QCOMPARE(p.db().scalar("SELECT multiposte FROM tCompetition").toString(), QString("Monoposte"));
    QCOMPARE(p.count("SELECT count(*) FROM tEngagement_Individuel"), avant);
    const QString texte = p.log();
    QVERIFY2(texte.startsWith("Doublons d'engagement" + kCrLf), qPrintable(texte));
    QVERIFY2(texte.contains("Le dossard 12 est déjà présent dans la liste d'engagé(e)s : Seniors" + kCrLf),
             qPrintable(texte));
    QVERIFY2(texte.contains("Le dossard 301 est déjà présent dans la liste d'engagé(e)s : Jeunes" + kCrLf),
             qPrintable(texte));
    QVERIFY2(texte.contains(kCrLf + "Doublons d'arrivant" + kCrLf +
                            "Le dossard 12 est présent plusieurs fois dans "
                            "la course : "),
             qPrintable(texte));
    // The finisher of bib 7 back, every other one once.
    QCOMPARE(p.count("SELECT count(*) FROM tResultat"), resultats);
    QVERIFY(firstColumn(p.db(), "PRAGMA foreign_key_check").isEmpty());
    QVERIFY(p.compet()->item(QStringLiteral("%1_1").arg(p.course)));
    // The race's results page, opened from the tree: both finishers, once each.
    workspace::Workspace &ws = p.app->workspace();
    races::cCourse *course = ws.competitions()->GetObjCourse(courseH);
    QVERIFY(course);
    const QString cle = course->resultat().key;
    QTreeWidgetItem *resultatsH = p.compet()->item(cle);
    QVERIFY2(resultatsH, qPrintable(cle));
    p.tree()->scrollToItem(resultatsH);
    QTest::mouseClick(p.tree()->viewport(), Qt::LeftButton, {}, p.tree()->visualItemRect(resultatsH).center());
    grid::GridModel *grille = ws.state().donnees().model(grid::Grille::Resultats);
    QVERIFY(grille);
    QStringList dossards;
    for (int row = 0; row < grille->rowCount(); ++row)
        dossards << grille->value(row, QStringLiteral("dossard")).toString();
    QCOMPARE(dossards, (QStringList{"12", "7"}));
}

// A file that is not a database: the refusal shown once the work is over,
// nothing of the database changed, the user's file as it was.
void TestCompetitionFileMenus::fileThatIsNotACompetitionIsRefused()
{
    Programme p;
    const QString fichier = p.install.path("faux.kzbt");
    {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nomcompetition\tdossard\r\nCourse\t12\r\n");
    }
    const QStringList avant = kzbttest::dump(p.db());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    p.menu(menu::competition(5));
    QCOMPARE(p.ui.errorDialogs.size() + p.ui.messages.size(), qsizetype(2));
    const QString refus = p.ui.errorDialogs.isEmpty() ? p.ui.lastMessage() : p.ui.errorDialogs.last().message;
    QVERIFY2(refus.contains("ce n'est pas un fichier de compétition"), qPrintable(refus));
    QCOMPARE(kzbttest::dump(p.db()), avant);
    QCOMPARE(p.db().scalar("PRAGMA integrity_check").toString(), QString("ok"));
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nomcompetition\tdossard\r\nCourse\t12\r\n"));
    QCOMPARE(p.ui.lastStatus(QString::fromLatin1(kPaneOperation)), QString("Prêt"));
}

void TestCompetitionFileMenus::refusalSaidInFrench_data()
{
    QTest::addColumn<bool>("tronque"); // else the working copy finds no room
    QTest::addColumn<QString>("raison");
    QTest::addColumn<bool>("detail"); // the engine's text in the log
    QTest::newRow("fichier tronqué") << true << "il est endommagé." << true;
    QTest::newRow("copie sans place") << false
                                      << "sa copie ne peut pas être écrite (le fichier dépasse la taille permise)."
                                      << false;
}

// A refused exchange file is told in French; what the engine said goes to
// the import log, named in the message.
void TestCompetitionFileMenus::refusalSaidInFrench()
{
    QFETCH(bool, tronque);
    QFETCH(QString, raison);
    QFETCH(bool, detail);
    Programme p;
    const QString fichier = p.install.path("compet.kzbt");
    p.exporter(p.course, fichier);
    QVERIFY(QFileInfo(fichier).size() > 8192);
    if (tronque) {
        QFile f(fichier);
        QVERIFY(f.resize(f.size() / 2));
    }
    p.ui = ScriptedInteraction();
    const QStringList avant = kzbttest::dump(p.db());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    {
        std::optional<FileSizeLimit> plein;
        if (!tronque)
            plein.emplace(4096);
        p.menu(menu::competition(5));
    }
    const QString refus = p.ui.errorDialogs.isEmpty() ? p.ui.lastMessage() : p.ui.errorDialogs.last().message;
    QVERIFY2(refus.contains(QStringLiteral("\r\n\r\nLe fichier ") + QDir::toNativeSeparators(fichier) +
                            QStringLiteral(" ne peut pas être importé : ") + raison + kCrLf),
             qPrintable(refus));
    QVERIFY2(!refus.contains("database") && !refus.contains("malformed"), qPrintable(refus));
    if (detail) {
        QVERIFY2(refus.endsWith(QStringLiteral("Le détail de l'erreur est noté dans le fichier ") +
                                QDir::toNativeSeparators(p.app->context().session.fichierErrImport()) +
                                QStringLiteral(".")),
                 qPrintable(refus));
        QVERIFY2(p.log().contains(QStringLiteral("Détail : ")), qPrintable(p.log()));
    }
    QCOMPARE(kzbttest::dump(p.db()), avant);
    QCOMPARE(QDir(p.install.baseFolder()).entryList({"CompetTemp-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// An older file whose upgrade fails: the upgrade reports its failure, then
// the import's failure reports it again; nothing of the database changed.
void TestCompetitionFileMenus::failedUpgradeReportedTwice()
{
    Programme p;
    const QString fichier = p.install.path("ancienne.kzbt");
    p.exporter(p.course, fichier);
    {
        // A file of today's structure that says it is of the version before:
        // the last step adds a field the file already holds.
        Database f;
        f.open(fichier);
        f.exec("UPDATE qp_property SET value = '3.32' WHERE name = 'VersionStructure'");
    }
    p.ui = ScriptedInteraction();
    const QStringList avant = kzbttest::dump(p.db());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    p.ui.answer(Answer::Yes); // the structure question
    p.menu(menu::competition(5));
    QStringList erreurs;
    for (const auto &m : std::as_const(p.ui.messages))
        if (m.icon == Icon::Exclamation)
            erreurs << m.text;
    for (const auto &d : std::as_const(p.ui.errorDialogs))
        erreurs << d.message;
    QCOMPARE(erreurs.size(), 2);
    QVERIFY2(p.ui.messages.at(1).text.contains(QStringLiteral("version antérieure")),
             qPrintable(p.ui.messages.at(1).text));
    QCOMPARE(kzbttest::dump(p.db()), avant);
    QCOMPARE(p.ui.lastStatus(QString::fromLatin1(kPaneOperation)), QString("Prêt"));
}

void TestCompetitionFileMenus::refusedUpgradeToldForANewCompetitionOnly_data()
{
    QTest::addColumn<bool>("fusion");
    QTest::addColumn<int>("fois"); // "Abandon procédure" shown
    QTest::newRow("nouvelle compétition") << false << 1;
    QTest::newRow("fusion") << true << 0;
}

// A file of another structure version whose upgrade the user refuses: the
// import of a new competition says "Abandon procédure" once, the merge
// says nothing more.
void TestCompetitionFileMenus::refusedUpgradeToldForANewCompetitionOnly()
{
    QFETCH(bool, fusion);
    QFETCH(int, fois);
    Programme p;
    const QString fichier = p.install.path("autre.kzbt");
    p.exporter(p.course, fichier);
    {
        Database d;
        d.open(fichier);
        d.exec("UPDATE qp_property SET value = '9.99'");
    }
    p.ui = ScriptedInteraction();
    const QStringList avant = kzbttest::dump(p.db());
    p.ui.answerFile(fichier);
    p.ui.answer(Answer::Yes); // the confirmation
    p.ui.answer(Answer::No);  // the version question
    if (fusion)
        p.popup(p.course, QStringLiteral("mnuTvwCompetition_sm1(11)"));
    else
        p.menu(menu::competition(5));
    QStringList vus = p.ui.messageTexts();
    for (const auto &e : std::as_const(p.ui.errorDialogs))
        vus << e.message;
    QCOMPARE(vus.filter(QStringLiteral("Abandon procédure")).size(), fois);
    QVERIFY(!p.ui.hasPendingAnswers());
    QCOMPARE(kzbttest::dump(p.db()), avant);
}

QP_PROGRAM_TEST_MAIN(TestCompetitionFileMenus)
#include "tst_competitionfilemenus.moc"
