#include "Fixtures.h"

#include "database/maintenance/LoadDatabase.h"
#include "database/maintenance/PresenceMarker.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

class TestLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsAnotherFile();
    void refusesAFileThatIsNotADatabase_data();
    void refusesAFileThatIsNotADatabase();
    void cancelledDialogDoesNothing();
    void loadsWithoutWorkingDatabase();
    void refusedUpgradeLeavesTheFileLoadedAtLevelZero();
};

void TestLoad::loadsAnotherFile()
{
    MaintenanceSession s;
    s.openFixture();
    const QString other = s.install.path("ailleurs/autre.db");
    QDir().mkpath(s.install.path("ailleurs"));
    createFixtureDatabase(other);
    {
        Database db;
        db.open(other);
        db.exec("UPDATE tAthlete SET nationalite = 'FRA'");
    }
    int menuCalls = 0;
    s.base->menuLevelChanged = [&] { ++menuCalls; };
    s.ui.answerFile(other);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.ui.fileRequests.first().title, QString("Chargement de la base"));
    QCOMPARE(s.ui.fileRequests.first().folder, s.install.root() + "/base/Archive");
    QCOMPARE(s.ui.messageTexts(), QStringList{QString("Chargement de la base : %1 effectué avec succès!").arg(other)});
    QCOMPARE(s.base->path(), other);
    QCOMPARE(s.ctx.session.databasePath, other);
    QCOMPARE(s.setting("base"), other);
    QCOMPARE(s.setting("TailleBdd"), QString::number(QFileInfo(other).size()));
    QCOMPARE(s.structure.checks, 1);
    QCOMPARE(menuCalls, 1);
    // The data patch ran on the loaded file.
    QCOMPARE(s.ctx.session.database.scalar("SELECT group_concat(DISTINCT nationalite) FROM tAthlete").toString(),
             QString("Fra"));
    // The presence marker moved with the working file.
    QVERIFY(!QFileInfo::exists(PresenceMarker::markerPath(s.dbPath())));
    QVERIFY(QFileInfo::exists(PresenceMarker::markerPath(other)));
}

void TestLoad::refusesAFileThatIsNotADatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("NoLicence;Nom;Prenom\r\n123456;MARTIN;Paul\r\n");
    QTest::newRow("zip archive") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10).append(QByteArray(4096, 'x'));
}

void TestLoad::refusesAFileThatIsNotADatabase()
{
    QFETCH(QByteArray, content);
    MaintenanceSession s;
    s.openFixture();
    s.ctx.settings.store().writeRaw("base", s.dbPath());
    const QString bad = s.install.path("licencies.db");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    s.ui.answerFile(bad);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY2(s.ui.lastMessage().contains(QString("Le fichier %1 n'est pas une base de données.").arg(bad)),
             qPrintable(s.ui.lastMessage()));
    QCOMPARE(s.ui.messages.first().icon, Icon::Exclamation);
    QCOMPARE(s.base->path(), s.dbPath());
    QCOMPARE(s.setting("base"), s.dbPath());
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 2);
    QCOMPARE(s.structure.checks, 0);
    QCOMPARE(fileBytes(bad), content);
}

void TestLoad::cancelledDialogDoesNothing()
{
    MaintenanceSession s;
    s.openFixture();
    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);
    QVERIFY(s.ui.messages.isEmpty());
    QCOMPARE(s.base->path(), s.dbPath());
    QCOMPARE(s.structure.checks, 0);
}

void TestLoad::loadsWithoutWorkingDatabase()
{
    MaintenanceSession s;
    const QString other = s.install.path("autre.db");
    createFixtureDatabase(other);
    s.ui.answerFile(other);
    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);
    QVERIFY(s.base->isOpen());
    QCOMPARE(s.base->path(), other);
    QCOMPARE(s.ctx.session.niveauMenu, 2);
}

void TestLoad::refusedUpgradeLeavesTheFileLoadedAtLevelZero()
{
    MaintenanceSession s;
    s.openFixture();
    const QString old = s.install.path("ancienne.db");
    createFixtureDatabase(old);
    {
        Database db;
        db.open(old);
        db.exec("UPDATE tAthlete SET nationalite = NULL WHERE nocompetition = 1");
    }
    s.structure.usable = false;
    s.ui.answerFile(old);
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::No);

    maintenance::ChargerBdd(*s.base, s.ctx.settings, s.ui);

    QCOMPARE(s.base->path(), old);
    QCOMPARE(s.ctx.session.niveauMenu, 0);
    // The data patch is still attempted: its question comes after the load's message.
    QCOMPARE(s.ui.messages.size(), 2);
    QVERIFY(s.ui.lastMessage().startsWith("Le patch de la version 3.5.0"));
}

QTEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
