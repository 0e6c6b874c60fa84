#include "Fixtures.h"

#include "database/maintenance/UpdaterFile.h"

#include <QTest>

using namespace qp;
using namespace qp::test;

class TestUpdaterFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionId_data();
    void versionId();
    void writesANewFile();
    void keepsTheRestOfAnExistingFile();
    void serverComesFromTheSettings();
    void unwritableFolderReturnsTheError();
};

void TestUpdaterFile::versionId_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("3.33.2") << 3 << 33 << 2 << "3033002"
                            << "3.33.2";
    QTest::newRow("4.5.12") << 4 << 5 << 12 << "4005012"
                            << "4.5.12";
    QTest::newRow("3.33.0") << 3 << 33 << 0 << "3033000"
                            << "3.33.0";
}

void TestUpdaterFile::versionId()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, id);
    QFETCH(QString, text);
    const ProgramVersion v{major, minor, revision};
    QCOMPARE(v.versionId(), id);
    QCOMPARE(v.texte(), text);
}

void TestUpdaterFile::writesANewFile()
{
    MaintenanceSession s;
    QCOMPARE(mSpecifique::InitFichierMiseAJour(s.ctx), -1);
    QCOMPARE(fileBytes(s.install.programFolder() + "/Update.ini"),
             QByteArray("[Update]\r\nAppName=Quorel Pedral\r\nVersionId=" + kProgramVersion.versionId().toLatin1() +
                        "\r\nUrl=https://www.athle.fr/Quorel/PD_ini/Current_Ver.txt\r\n"));
    // Rewritten at every start: the same content, not a second copy of the keys.
    QCOMPARE(mSpecifique::InitFichierMiseAJour(s.ctx), -1);
    QCOMPARE(fileBytes(s.install.programFolder() + "/Update.ini").count("AppName"), 1);
}

void TestUpdaterFile::keepsTheRestOfAnExistingFile()
{
    MaintenanceSession s;
    const QString path = s.install.programFolder() + "/Update.ini";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Proxy]\r\nServeur=proxy.club\r\n\r\n[update]\r\nappname=Ancien\r\nCanal=stable\r\nVersionID=1\r\n"
            "\r\n[Journal]\r\nNiveau=2 \xe9t\xe9\r\n");
    f.close();

    QCOMPARE(mCommun::EcrireFichierMiseAJour({path, "Quorel Pedral", "http://x/Current_Ver.txt", {3, 33, 2}}), -1);

    QCOMPARE(fileBytes(path), QByteArray("[Proxy]\r\nServeur=proxy.club\r\n\r\n[update]\r\nAppName=Quorel Pedral\r\n"
                                         "Canal=stable\r\nVersionId=3033002\r\nUrl=http://x/Current_Ver.txt\r\n\r\n"
                                         "[Journal]\r\nNiveau=2 \xe9t\xe9\r\n"));
}

void TestUpdaterFile::serverComesFromTheSettings()
{
    MaintenanceSession s;
    s.ctx.settings->writeRaw("ServeurMiseAJour", "http://maj.ligue.fr/");
    QCOMPARE(mSpecifique::InitFichierMiseAJour(s.ctx), -1);
    QVERIFY(fileBytes(s.install.programFolder() + "/Update.ini")
                .contains("Url=http://maj.ligue.fr/Quorel/PD_ini/Current_Ver.txt\r\n"));
}

void TestUpdaterFile::unwritableFolderReturnsTheError()
{
    MaintenanceSession s;
    const qint32 r = mCommun::EcrireFichierMiseAJour({s.install.path("absent/Update.ini"), "Quorel Pedral", "u", {}});
    QVERIFY(r != -1);
    QVERIFY(s.ui.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdaterFile)
#include "tst_updaterfile.moc"
