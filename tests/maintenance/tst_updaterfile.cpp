/*
 * Checks the Update.ini file written to the program folder: its exact bytes, its version number
 * and its server address. InitFichierMiseAJour takes the values from the settings and the session,
 * while EcrireFichierMiseAJour receives path, name, address and version directly, which lets a
 * test fix them. Results are compared as raw bytes, so line endings, key order and the encoding of
 * foreign text all count.
 */
#include "Fixtures.h"

#include "database/maintenance/UpdaterFile.h"

#include <QTest>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

class TestUpdaterFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionId_data();
    void versionId();
    void writesANewFile();
    void keepsTheRestOfAnExistingFile();
    void serverComesFromTheSettings_data();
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
    // Minor and revision are each padded to three digits after the major number: 4, 005 and 012
    // give 4005012.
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
    QVERIFY(maintenance::InitFichierMiseAJour(s.ctx.settings, s.ctx.session));
    QCOMPARE(fileBytes(s.install.programFolder() + "/Update.ini"),
             QByteArray("[Update]\r\nAppName=Quorel Pedral\r\nVersionId=" + kProgramVersion.versionId().toLatin1() +
                        "\r\nUrl=https://quorel-pedral.invalid/Quorel/PD_ini/Current_Ver.txt\r\n"));
    // Rewritten at every start: the same content, not a second copy of the keys.
    QVERIFY(maintenance::InitFichierMiseAJour(s.ctx.settings, s.ctx.session));
    QCOMPARE(fileBytes(s.install.programFolder() + "/Update.ini").count("AppName"), 1);
}

void TestUpdaterFile::keepsTheRestOfAnExistingFile()
{
    MaintenanceSession s;
    const QString path = s.install.programFolder() + "/Update.ini";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The old file differs in letter case, lacks Url and holds single-byte accented letters that
    // are not valid UTF-8, so decoding and re-encoding it as UTF-8 would damage the Journal
    // section.
    f.write("[Proxy]\r\nServeur=proxy.club\r\n\r\n[update]\r\nappname=Ancien\r\nCanal=stable\r\nVersionID=1\r\n"
            "\r\n[Journal]\r\nNiveau=2 \xe9t\xe9\r\n");
    f.close();

    QVERIFY(maintenance::EcrireFichierMiseAJour({path, "Quorel Pedral", "http://x/Current_Ver.txt", {3, 33, 2}}));

    // The section keeps its own spelling, while matching keys are replaced in place under the new
    // spelling. Url, absent before, goes at the end of its section, ahead of the blank line, and
    // Canal and the other sections come through unchanged.
    QCOMPARE(fileBytes(path), QByteArray("[Proxy]\r\nServeur=proxy.club\r\n\r\n[update]\r\nAppName=Quorel Pedral\r\n"
                                         "Canal=stable\r\nVersionId=3033002\r\nUrl=http://x/Current_Ver.txt\r\n\r\n"
                                         "[Journal]\r\nNiveau=2 \xe9t\xe9\r\n"));
}

void TestUpdaterFile::serverComesFromTheSettings_data()
{
    QTest::addColumn<QVariant>("setting"); // invalid: never written
    QTest::addColumn<QString>("url");
    const QString path = "/Quorel/PD_ini/Current_Ver.txt";
    QTest::newRow("unset") << QVariant() << "https://quorel-pedral.invalid" + path;
    // A lone blank counts as no server, so the default address is used as if the key were absent.
    QTest::newRow("missing marker") << QVariant(" ") << "https://quorel-pedral.invalid" + path;
    QTest::newRow("own server") << QVariant("http://maj.ligue.fr/") << "http://maj.ligue.fr" + path;
    // All the trailing slashes go, since the appended path brings its own.
    QTest::newRow("trailing slashes") << QVariant("https://srv.club//") << "https://srv.club" + path;
}

void TestUpdaterFile::serverComesFromTheSettings()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, url);
    MaintenanceSession s;
    if (setting.isValid())
        s.ctx.settings.store().writeRaw("ServeurMiseAJour", setting.toString());
    QVERIFY(maintenance::InitFichierMiseAJour(s.ctx.settings, s.ctx.session));
    const QByteArray bytes = fileBytes(s.install.programFolder() + "/Update.ini");
    // Including the key and the line ending in the search makes the whole value match, not just
    // its beginning.
    QVERIFY2(bytes.contains("Url=" + url.toLatin1() + "\r\n"), bytes.constData());
}

void TestUpdaterFile::unwritableFolderReturnsTheError()
{
    MaintenanceSession s;
    // The test never creates the absent folder, so the write fails. The failure comes back in the
    // result alone, with no message to the user.
    QVERIFY(!maintenance::EcrireFichierMiseAJour({s.install.path("absent/Update.ini"), "Quorel Pedral", "u", {}}));
    QVERIFY(s.ui.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdaterFile)
#include "tst_updaterfile.moc"
