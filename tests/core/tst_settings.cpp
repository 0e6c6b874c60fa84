/*
 * Checks the program's settings, from the text stored in the file up to the typed getters, on real
 * files in temporary folders. A test typically builds a Fixture, fills the settings file or calls
 * a setter, then reads back through ProgramSettings, the raw store, or a second object over the
 * same file, which shows what reached the disk. Later tests disturb the writing itself with
 * unwritable paths, a file size limit, leftovers of killed writers, a lock held elsewhere and a
 * damaged file. Where a setter cannot write, it must return false, report kWriteFailure through
 * the scripted interaction and leave the earlier values readable.
 */
#include "core/AppContext.h"
#include "core/ProgramSettings.h"
#include "core/RegistryStore.h"
#include "platform/ExclusiveFileLock.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/LockHeldElsewhere.h"
#include "testsupport/OtherUser.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qp;
using qp::test::ScriptedInteraction;

namespace
{
// Compared whole with the messages shown, so the line ending at its end is part of what is
// expected.
const QString kWriteFailure = QStringLiteral("Impossible de créer la clé dans la base de registre\r\n");

// A context over a settings file of its own.
struct Fixture {
    // The order of the members matters: the context points to ui and uses paths inside install, so
    // it is declared last and destroyed first.
    qp::test::TempInstall install;
    ScriptedInteraction ui;
    AppContext ctx;
    // With no path the settings live in the fixture's own temporary installation. A test that
    // prepares its file beforehand passes that path instead, since opening happens here. The
    // database path is set in both cases, but no database file exists until createDatabaseFile is
    // called.
    explicit Fixture(const QString &settingsPath = {})
    {
        ctx.settings.open(settingsPath.isEmpty() ? install.settingsFile() : settingsPath);
        ctx.interaction = &ui;
        ctx.session.databasePath = install.baseFolder() + "/Vindar.db";
    }
    // Gives the stored text without the conversions of the getters: a missing value is a null
    // string here, where GetBase would give a single blank.
    Settings &store() { return ctx.settings.store(); }
    // Replaces the whole file behind the back of the settings already opened, and later reads must
    // see the new content. The QFile closes at the end of the call, so the bytes are on file
    // before the next read.
    void writeFile(const QByteArray &content)
    {
        QFile f(install.settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The content does not matter, but the size does: it is what the defaults store as TailleBdd.
    void createDatabaseFile(int bytes)
    {
        QFile f(ctx.session.databasePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }
};
} // namespace

// Slots run in the order listed. A failed QVERIFY or QCOMPARE returns from the function it stands
// in, so a helper that fails marks the test as failed without ending it.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyAndMarkerReadAsMissing();
    void valueNamesIgnoreCase();
    void rawReadingRules();
    void numericGetters_data();
    void numericGetters();
    void truthSettings_data();
    void truthSettings();
    void importFolderKeepsFolderPart();
    void firstRunDefaults();
    void defaultsKeepExistingValues();
    void missingDatabaseFailsTailleBdd();
    void ekidenLegsInNumericOrder();
    void ekidenLegWithoutNumber();
    void ekidenLegTextRules();
    void overlongValueNameIsPassedOver();
    void ekidenLegWithoutSeparatorFailsInLabelMode();
    void replacingLegsDropsTheWholeFamily();
    void placingTablePoints();
    void sortByLeadingNumber_data();
    void sortByLeadingNumber();
    void unwritableStore_data();
    void unwritableStore();
    void fullDiskKeepsTheOldFile();
    void fileAsWritableAsItsFolder_data();
    void fileAsWritableAsItsFolder();
    void malformedFileIsSetAsideAndWritesWork();
    void killedWritersLeftoversStopNobody();
    void writeWaitsForTheOtherWriter();
    void readingNeverWaitsForAWriter();
    void decompressionLimit_data();
    void decompressionLimit();
};

// A value never written, one set to an empty text and one set to a single blank all read back as
// that single blank, so callers have one form of missing to test for.
void TestSettings::emptyAndMarkerReadAsMissing()
{
    Fixture f;
    QCOMPARE(f.ctx.settings.GetValeurRegistre("jamais"), QString(" "));
    QVERIFY(f.ctx.settings.SetImgEtatG(f.ui, ""));
    QCOMPARE(f.ctx.settings.GetImgEtatG(), QString(" "));
    QVERIFY(f.ctx.settings.SetImgEtatD(f.ui, " "));
    QCOMPARE(f.ctx.settings.GetImgEtatD(), QString(" "));
    QVERIFY(f.ctx.settings.SetBase(f.ui, "/srv/base/Vindar.db"));
    QCOMPARE(f.ctx.settings.GetBase(), QString("/srv/base/Vindar.db"));
    // Another Settings object over the same file sees the value: it was flushed.
    Settings other(f.install.settingsFile());
    QCOMPARE(other.raw("base"), QString("/srv/base/Vindar.db"));
    QVERIFY(f.ui.messages.isEmpty());
}

// The file spells the name in capitals, yet the getter finds it, and the setter must update that
// entry instead of adding a second one.
void TestSettings::valueNamesIgnoreCase()
{
    Fixture f;
    f.writeFile("[General]\nIMGETATG=/img/gauche.png\n");
    QCOMPARE(f.ctx.settings.GetImgEtatG(), QString("/img/gauche.png"));
    QVERIFY(f.ctx.settings.SetImgEtatG(f.ui, "/img/autre.png"));
    QCOMPARE(f.store().names(), QStringList({"IMGETATG"})); // one value, first spelling kept
    QCOMPARE(f.ctx.settings.GetImgEtatG(), QString("/img/autre.png"));
}

void TestSettings::rawReadingRules()
{
    Fixture f;
    // A text with a NUL inside reads as the text before it.
    QVERIFY(f.store().writeRaw("x", QString("ab") + QChar(u'\0') + QString("cd")));
    QCOMPARE(LireValeurCle(f.store(), "x"), QString("ab"));
    QCOMPARE(CouperNul(QString("ab") + QChar(u'\0') + "cd"), QString("ab"));
    QCOMPARE(CouperNul("abc"), QString("abc"));
    // A binary value reads as the signed 16-bit number of its first two bytes.
    f.writeFile("[General]\nb=@ByteArray(\\x1\\x1)\nn=@ByteArray(\\xff\\xff\\0\\0)\nlist=a,b\n");
    // Both bytes are 1, so the number is 256 + 1 = 257.
    QCOMPARE(LireValeurCle(f.store(), "b"), QString("257"));
    // Two bytes of 0xff make -1 as a signed 16-bit number; the two zero bytes after them do not
    // count.
    QCOMPARE(LireValeurCle(f.store(), "n"), QString("-1"));
    // In an ini file a comma separates the items of a list, so the text has to be put together
    // again to read as it was written.
    QCOMPARE(LireValeurCle(f.store(), "list"), QString("a,b"));
    // At this level a missing value is an empty text; the single blank comes from the getters of
    // ProgramSettings.
    QCOMPARE(LireValeurCle(f.store(), "absent"), QString(""));
}

// Reading a number does not fail: text without a leading number gives 0, and so does 70000, which
// a qint16 cannot hold. 2.5 goes to the even 2.
void TestSettings::numericGetters_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << "11" << 11;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("leading number") << "12abc" << 12;
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("half to even") << "2.5" << 2;
    QTest::newRow("beyond 16 bits") << "70000" << 0;
    QTest::newRow("negative") << "-3" << -3;
}

void TestSettings::numericGetters()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    Fixture f;
    QVERIFY(f.ctx.settings.SetValeurRegistre(f.ui, stored, "DebutSaison_Mois"));
    QCOMPARE(int(f.ctx.settings.GetDebutSaisonMois()), expected);
    // The other direction: a number given to a setter is stored as plain decimal digits.
    QVERIFY(f.ctx.settings.SetChgtCategJour(f.ui, 15));
    QCOMPARE(f.store().raw("ChgtCateg_Jour"), QString("15"));
}

// The three settings read their text by different rules. ClubMaitre is true when missing and for 1
// or 2, false for 0 and Faux. Mode_Temps_Reel is true for the single letter o in either case, so
// Oui is false. TypeGestionCateg selects Vx with 1.
void TestSettings::truthSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored"); // empty: never written
    QTest::addColumn<bool>("expected");
    QTest::newRow("club maitre 2") << "ClubMaitre"
                                   << "2" << true;
    QTest::newRow("club maitre 1") << "ClubMaitre"
                                   << "1" << true;
    QTest::newRow("club maitre 0") << "ClubMaitre"
                                   << "0" << false;
    QTest::newRow("club maitre Faux") << "ClubMaitre"
                                      << "Faux" << false;
    QTest::newRow("club maitre missing") << "ClubMaitre"
                                         << "" << true;
    QTest::newRow("temps reel o") << "Mode_Temps_Reel"
                                  << "o" << true;
    QTest::newRow("temps reel O") << "Mode_Temps_Reel"
                                  << "O" << true;
    QTest::newRow("temps reel Oui") << "Mode_Temps_Reel"
                                    << "Oui" << false;
    QTest::newRow("temps reel missing") << "Mode_Temps_Reel"
                                        << "" << false;
    QTest::newRow("categ 1 is Vx") << "TypeGestionCateg"
                                   << "1" << true;
    QTest::newRow("categ 2 is not Vx") << "TypeGestionCateg"
                                       << "2" << false;
    QTest::newRow("categ 0 is not Vx") << "TypeGestionCateg"
                                       << "0" << false;
}

void TestSettings::truthSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    Fixture f;
    // An empty column leaves the value out of the file altogether, which is how the missing rows
    // differ from a stored empty text.
    if (!stored.isEmpty())
        QVERIFY(f.ctx.settings.SetValeurRegistre(f.ui, stored, name));
    if (name == "ClubMaitre")
        QCOMPARE(f.ctx.settings.IsClubMaitre(), expected);
    else if (name == "Mode_Temps_Reel")
        QCOMPARE(f.ctx.settings.IsModeTempsReel(), expected);
    else {
        QCOMPARE(f.ctx.settings.IsGestionCategVx(), expected);
        // The two category getters read the same value, so Mx is checked on the same rows: true
        // for 2, false for 0 and 1.
        QCOMPARE(f.ctx.settings.IsGestionCategMx(), stored == "2");
    }
}

// The setters receive the path of a file and store what goes up to its last separator, that
// separator included. Both the slash and the backslash count, whatever the platform.
void TestSettings::importFolderKeepsFolderPart()
{
    Fixture f;
    QVERIFY(f.ctx.settings.SetRepertoireDefaultImport(f.ui, "/data/imports/licencies.txt"));
    QCOMPARE(f.ctx.settings.GetRepertoireDefaultImport(), QString("/data/imports/"));
    QVERIFY(f.ctx.settings.SetRepertoireDefaultExport(f.ui, "C:\\exports\\resultats.txt"));
    QCOMPARE(f.ctx.settings.GetRepertoireDefaultExport(), QString("C:\\exports\\"));
}

// With an empty store, InitParametresDefaut must fill both the startup values in memory and the
// stored text. The database file has to exist first, because its size is read on the way.
void TestSettings::firstRunDefaults()
{
    Fixture f;
    f.createDatabaseFile(1234);
    InitParametresDefaut(f.ctx.settings, f.ctx.session, f.ui);
    QCOMPARE(f.ctx.settings.startup.debutSaisonJour, qint16(1));
    QCOMPARE(f.ctx.settings.startup.debutSaisonMois, qint16(11));
    QCOMPARE(f.ctx.settings.startup.chgtCategJour, qint16(1));
    QCOMPARE(f.ctx.settings.startup.chgtCategMois, qint16(1));
    QCOMPARE(f.ctx.settings.startup.imgEtatG, QString(" "));
    QCOMPARE(f.ctx.settings.startup.imgEtatP, QString(" "));
    QCOMPARE(f.ctx.session.niveauMenu, 2);
    QCOMPARE(f.ctx.settings.startup.libelleEkiden.keys(),
             QStringList({"1_Ekiden", "2_Ekiden", "3_Ekiden", "4_Ekiden", "5_Ekiden", "6_Ekiden"}));
    QCOMPARE(f.ctx.settings.startup.libelleEkiden.values(),
             QList<QString>({"5km", "10km", "5km", "10km", "5km", "7km"}));
    // The default distances, 5000, 10000, 5000, 10000, 5000 and 7195, must add up to a marathon,
    // which is why the last leg is not a round number.
    int total = 0;
    for (const QString &d : f.ctx.settings.startup.distanceEkiden.values())
        total += d.toInt();
    QCOMPARE(total, 42195);
    // One stored text holds both parts of a leg, the label and then the distance, with an
    // underscore between them.
    QCOMPARE(f.store().raw("6_Ekiden"), QString("7km_7195"));
    QCOMPARE(f.store().raw("DebutSaison_Mois"), QString("11"));
    QCOMPARE(f.store().raw("ClubMaitre"), QString("1"));
    QCOMPARE(f.store().raw("TypeGestionCateg"), QString("0"));
    QCOMPARE(f.store().raw("TailleBdd"), QString("1234"));
    QCOMPARE(f.store().raw("IntervalMaj"), QString("15"));
    QVERIFY(f.ui.messages.isEmpty());
}

// Values that can be used are kept, and the defaults fill the gaps. DebutSaison_Jour holds abc,
// which gives no usable day, so 1 replaces it in memory and in the store.
void TestSettings::defaultsKeepExistingValues()
{
    Fixture f;
    f.writeFile("[General]\nDebutSaison_Jour=abc\nDebutSaison_Mois=9\n3_Ekiden=Relais_2500\nClubMaitre=0\n"
                "TypeGestionCateg=2\nTailleBdd=99\nIntervalMaj=30\n");
    InitParametresDefaut(f.ctx.settings, f.ctx.session,
                         f.ui); // no database file: TailleBdd is there, so no size is read
    QCOMPARE(f.ctx.settings.startup.debutSaisonJour, qint16(1));
    QCOMPARE(f.store().raw("DebutSaison_Jour"), QString("1"));
    QCOMPARE(f.ctx.settings.startup.debutSaisonMois, qint16(9));
    // A single stored leg is enough for the family to count as present: the six default legs are
    // not mixed in with it.
    QCOMPARE(f.ctx.settings.startup.libelleEkiden.keys(), QStringList({"3_Ekiden"}));
    QCOMPARE(f.ctx.settings.startup.libelleEkiden.value("3_Ekiden"), QString("Relais"));
    QCOMPARE(f.ctx.settings.startup.distanceEkiden.value("3_Ekiden"), QString("2500"));
    QCOMPARE(f.store().raw("ClubMaitre"), QString("0"));
    QCOMPARE(f.store().raw("TypeGestionCateg"), QString("2"));
    QCOMPARE(f.store().raw("TailleBdd"), QString("99"));
    QCOMPARE(f.store().raw("IntervalMaj"), QString("30"));
}

// Without a database file and without a stored TailleBdd, the size cannot be read, and the error
// must reach the caller.
void TestSettings::missingDatabaseFailsTailleBdd()
{
    Fixture f;
    try {
        InitParametresDefaut(f.ctx.settings, f.ctx.session, f.ui);
        // Reached when nothing was thrown. QFAIL returns from the test, so the handler below does
        // not hide it.
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.number(), 53);
        QCOMPARE(e.description(), QString("Fichier introuvable"));
    }
    // Steps before the size were done.
    QCOMPARE(f.store().raw("ClubMaitre"), QString("1"));
    // This step comes after the size, so the error leaves it undone and the value missing.
    QCOMPARE(f.store().raw("IntervalMaj"), QString());
}

// The file lists the legs from 10 down to 1, so file order would be wrong. Text order would be
// wrong too, as it puts 10_Ekiden before 1_Ekiden. The base entry shows that names outside the
// family are passed over.
void TestSettings::ekidenLegsInNumericOrder()
{
    Fixture f;
    QByteArray ini = "[General]\n";
    for (int i = 10; i >= 1; --i)
        ini += QByteArray::number(i) + "_Ekiden=L" + QByteArray::number(i) + "_" + QByteArray::number(i * 1000) + "\n";
    ini += "base=/x.db\n";
    f.writeFile(ini);
    const auto labels = f.ctx.settings.GetListeParcoursEkiden();
    QCOMPARE(labels.size(), 10);
    QCOMPARE(labels.keys().first(), QString("1_Ekiden"));
    QCOMPARE(labels.keys().last(), QString("10_Ekiden"));
    QCOMPARE(labels.value("10_Ekiden"), QString("L10"));
    const auto distances = f.ctx.settings.GetListeDistanceEkiden();
    // Labels and distances come from separate calls, so their keys must agree in content and order
    // for the two to be matched.
    QCOMPARE(distances.keys(), labels.keys());
    QCOMPARE(distances.value("9_Ekiden"), QString("9000"));
}

// A leg numbered 0, or whose name has no number, comes first: the other
// legs stay.
void TestSettings::ekidenLegWithoutNumber()
{
    // Number 0 is a number like the others and sorts before 2, although the file has it second.
    Fixture zero;
    zero.writeFile("[General]\n2_Ekiden=B_2000\n0_Ekiden=A_1000\n");
    QCOMPARE(zero.ctx.settings.GetListeParcoursEkiden().keys(), QStringList({"0_Ekiden", "2_Ekiden"}));
    // Premier_Ekiden has no leading number and counts as 0, which again puts it before 2_Ekiden.
    Fixture sansNumero;
    sansNumero.writeFile("[General]\n2_Ekiden=B_2000\nPremier_Ekiden=A_1000\n");
    QCOMPARE(sansNumero.ctx.settings.GetListeParcoursEkiden().keys(), QStringList({"Premier_Ekiden", "2_Ekiden"}));
}

void TestSettings::ekidenLegTextRules()
{
    Fixture f;
    f.writeFile("[General]\n1_Ekiden=Aller_retour_5000\n2_Ekiden=Boucle_abc\n3_ekiden=ignored\n");
    const auto labels = f.ctx.settings.GetDicoEkiden(ProgramSettings::PartieEkiden::Libelle);
    QCOMPARE(labels.keys(), QStringList({"1_Ekiden", "2_Ekiden"})); // family test is case-sensitive
    // The text is cut at its first underscore: Aller_retour_5000 gives the label Aller and leaves
    // retour_5000 as the distance part.
    QCOMPARE(labels.value("1_Ekiden"), QString("Aller"));
    const auto distances = f.ctx.settings.GetDicoEkiden(ProgramSettings::PartieEkiden::Distance);
    QCOMPARE(distances.value("1_Ekiden"), QString("0")); // "retour_5000" has no leading number
    QCOMPARE(distances.value("2_Ekiden"), QString("0"));
}

// A value name beyond 254 characters is no member of its family, and the
// members after it are still read and replaced.
void TestSettings::overlongValueNameIsPassedOver()
{
    Fixture f;
    // The name has 1 + 260 + 7 = 268 characters, well beyond the limit of 254. It stands first in
    // the file, so a reading that stopped on it would miss both real legs.
    const QByteArray longue = "1" + QByteArray(260, 'x') + "_Ekiden";
    f.writeFile("[General]\n" + longue + "=Long_9\n1_Ekiden=A_1000\n2_Ekiden=B_2000\n");
    QCOMPARE(f.ctx.settings.GetListeParcoursEkiden().keys(), QStringList({"1_Ekiden", "2_Ekiden"}));
    // The replacement has to find and drop 2_Ekiden, although the overlong name comes before it in
    // the file.
    QVERIFY(f.ctx.settings.SetDicoEkiden(f.ui, {{"1E", "C"}}, {{"1E", "3000"}}));
    QCOMPARE(f.ctx.settings.GetListeParcoursEkiden().keys(), QStringList({"1_Ekiden"}));
    QCOMPARE(f.store().raw("2_Ekiden"), QString());
}

// A text with no underscore can still serve as a distance, and 5000 is read whole. There is no
// label to cut out of it, so the label mode throws.
void TestSettings::ekidenLegWithoutSeparatorFailsInLabelMode()
{
    Fixture f;
    f.writeFile("[General]\n1_Ekiden=5000\n");
    QCOMPARE(f.ctx.settings.GetDicoEkiden(ProgramSettings::PartieEkiden::Distance).value("1_Ekiden"), QString("5000"));
    QVERIFY_THROWS_EXCEPTION(Error, f.ctx.settings.GetDicoEkiden(ProgramSettings::PartieEkiden::Libelle));
}

// Six default legs are replaced by four. Legs 5 and 6 have no successor, so writing the new ones
// over the old is not enough: the whole family must go first.
void TestSettings::replacingLegsDropsTheWholeFamily()
{
    Fixture f;
    f.createDatabaseFile(10);
    InitParametresDefaut(f.ctx.settings, f.ctx.session, f.ui);
    // The dictionary given uses keys such as 1E while the store uses 1_Ekiden. Both maps must hold
    // the same keys, as a label and its distance are joined into one text: 2E gives B_200.
    OrderedMap<QString> labels{{"1E", "A"}, {"2E", "B"}, {"3E", "C"}, {"4E", "D"}};
    OrderedMap<QString> distances{{"1E", "100"}, {"2E", "200"}, {"3E", "300"}, {"4E", "400"}};
    QVERIFY(f.ctx.settings.SetDicoEkiden(f.ui, labels, distances));
    const auto read = f.ctx.settings.GetListeParcoursEkiden();
    QCOMPARE(read.keys(), QStringList({"1_Ekiden", "2_Ekiden", "3_Ekiden", "4_Ekiden"}));
    QCOMPARE(read.values(), QList<QString>({"A", "B", "C", "D"}));
    QCOMPARE(f.store().raw("5_Ekiden"), QString());
    QCOMPARE(f.store().raw("2_Ekiden"), QString("B_200"));
    QCOMPARE(f.store().raw("IntervalMaj"), QString("15")); // other values untouched
}

// The same family scheme for the points: the store uses names such as 1_PT, the dictionary keys
// such as 1P, and reading sorts by number whatever the order in the file.
void TestSettings::placingTablePoints()
{
    Fixture f;
    QVERIFY(f.ctx.settings.GetDicoPointsPlacingTable().isEmpty());
    f.writeFile("[General]\n3_PT=8\n1_PT=20\n2_PT=12\n1_Ekiden=a_1\n");
    const auto points = f.ctx.settings.GetDicoPointsPlacingTable();
    QCOMPARE(points.keys(), QStringList({"1P", "2P", "3P"}));
    QCOMPARE(points.values(), QList<qint32>({20, 12, 8}));

    OrderedMap<qint32> replaced{{"1P", 10}, {"2P", 5}};
    QVERIFY(f.ctx.settings.SetPointsPlacingTable(f.ui, replaced));
    QCOMPARE(f.ctx.settings.GetPointsPlacingTable(), replaced);
    // Two entries replace three, so 3_PT disappears, while the Ekiden leg in the same file is left
    // alone.
    QCOMPARE(f.store().raw("3_PT"), QString());
    QCOMPARE(f.store().raw("1_PT"), QString("10"));
    QCOMPARE(f.store().raw("1_Ekiden"), QString("a_1"));
}

// Keys are ordered by their leading number rounded to a whole number, halves to even, and a key
// without a number counts as 0. When two keys end up with the same number, when a number exceeds
// 32 bits, or when there are no keys, no dictionary comes back.
void TestSettings::sortByLeadingNumber_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("sorted"); // the keys in order; "-" for no dictionary
    QTest::newRow("three legs") << QStringList{"3_Ekiden", "1_Ekiden", "2_Ekiden"}
                                << QStringList{"1_Ekiden", "2_Ekiden", "3_Ekiden"};
    QTest::newRow("numbers, not texts") << QStringList{"10_Ekiden", "2_Ekiden", "1_Ekiden"}
                                        << QStringList{"1_Ekiden", "2_Ekiden", "10_Ekiden"};
    QTest::newRow("a leg 0") << QStringList{"1_Ekiden", "0_Ekiden"} << QStringList{"0_Ekiden", "1_Ekiden"};
    QTest::newRow("a key without number counts 0")
        << QStringList{"2_Ekiden", "x_Ekiden"} << QStringList{"x_Ekiden", "2_Ekiden"};
    QTest::newRow("one key without number") << QStringList{"x_Ekiden"} << QStringList{"x_Ekiden"};
    QTest::newRow("rounded to a whole number")
        << QStringList{"1.6_Ekiden", "1_Ekiden"} << QStringList{"1_Ekiden", "1.6_Ekiden"};
    // 2.5 becomes 2 and so stays before 3. Rounded upwards it would be 3, and the two keys would
    // clash.
    QTest::newRow("a half to the even number")
        << QStringList{"2.5_Ekiden", "3_Ekiden"} << QStringList{"2.5_Ekiden", "3_Ekiden"};
    QTest::newRow("two keys of one number") << QStringList{"1_Ekiden", "01_Ekiden"} << QStringList{"-"};
    // Here the same rounding makes 2.5 meet 2, so the result is no dictionary.
    QTest::newRow("two halves of one number") << QStringList{"2.5_Ekiden", "2_Ekiden"} << QStringList{"-"};
    QTest::newRow("two keys without number") << QStringList{"x_Ekiden", "y_Ekiden"} << QStringList{"-"};
    QTest::newRow("beyond a long") << QStringList{"1_Ekiden", "99999999999_Ekiden"} << QStringList{"-"};
    QTest::newRow("empty") << QStringList{} << QStringList{"-"};
}

void TestSettings::sortByLeadingNumber()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, sorted);
    OrderedMap<QString> d;
    // Unnumbered loop variable aside, the item is the key in capitals, so the last loop can tell
    // whether an item followed its key.
    for (const QString &k : keys)
        d.insert(k, k.toUpper());
    const auto got = TrierDictionnaire(d);
    // A lone dash in the table means that no dictionary is expected. It is a marker, not a key.
    if (sorted == QStringList{"-"}) {
        QVERIFY(!got.has_value());
        return;
    }
    QVERIFY(got.has_value());
    QCOMPARE(got->keys(), sorted);
    for (const QString &k : sorted)
        QCOMPARE(got->value(k), k.toUpper()); // each key keeps its item
}

// Both layouts block the writing by the shape of the path and not by permissions, which would not
// stop a test run as root.
void TestSettings::unwritableStore_data()
{
    QTest::addColumn<QString>("layout"); // how the settings path is made unwritable
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("path under a regular file") << "underFile";
}

void TestSettings::unwritableStore()
{
    QFETCH(QString, layout);
    qp::test::TempInstall install;
    QString path;
    // A folder stands where the file should be in the first layout; in the second, the parent of
    // the file is itself a regular file, so nothing can be created under it.
    if (layout == "folder") {
        path = install.path("settings.ini");
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile plain(install.path("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("x");
        path = install.path("plain/settings.ini");
    }
    Fixture f(path);

    QVERIFY(!f.ctx.settings.SetBase(f.ui, "/srv/Vindar.db"));
    QCOMPARE(f.ui.messageTexts(), QStringList({kWriteFailure}));
    QCOMPARE(f.ui.messages[0].icon, Icon::Exclamation);
    // The failed write is not visible afterwards.
    QCOMPARE(f.ctx.settings.GetBase(), QString(" "));
    // The value must not linger in memory either, or the program would work with a setting that is
    // gone at the next start.
    QVERIFY(f.store().raw("base").isNull());
    QCOMPARE(f.store().isReadable(), layout != "folder"); // a missing file reads as empty
    QVERIFY(!EcrireRegistre(f.store(), "x", "y"));

    f.ui.messages.clear();
    // Several legs are to be written, but the user must see one message and not one for each leg.
    QVERIFY(!f.ctx.settings.SetDicoEkiden(f.ui, LibellesEkidenDefaut(), DistancesEkidenDefaut()));
    QCOMPARE(f.ui.messageTexts(), QStringList({kWriteFailure}));
    QVERIFY(f.ctx.settings.GetListeParcoursEkiden().isEmpty());

    // Start-up goes on with the defaults in memory after reporting.
    f.ui.messages.clear();
    // The database file keeps the size step from raising error 53, so this part looks at failed
    // writes alone.
    f.createDatabaseFile(10);
    InitParametresDefaut(f.ctx.settings, f.ctx.session, f.ui);
    QCOMPARE(f.ctx.settings.startup.debutSaisonMois, qint16(11));
    QCOMPARE(f.ctx.settings.startup.libelleEkiden.size(), 6);
    QCOMPARE(f.ctx.settings.startup.distanceEkiden.value("6_Ekiden"), QString("7195"));
    // The number of messages is left open, but there must be one at least, and the loop checks
    // that they all carry the write failure text.
    QVERIFY(!f.ui.messages.isEmpty());
    for (const QString &m : f.ui.messageTexts())
        QCOMPARE(m, kWriteFailure);
}

namespace
{
using qp::test::FileSizeLimit;

// A file that cannot be opened reads as empty, so the callers compare the result with content
// known not to be empty.
QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// A write that runs out of room must leave the previous file whole, byte for byte, and the
// settings must go on answering from it.
void TestSettings::fullDiskKeepsTheOldFile()
{
    Fixture f;
    for (int i = 0; i < 20; ++i)
        QVERIFY(f.ctx.settings.SetValeurRegistre(f.ui, QString(40, QChar(u'a' + i)), QString("Valeur%1").arg(i)));
    QVERIFY(f.ctx.settings.SetBase(f.ui, "/srv/Vindar.db"));
    const QByteArray before = fileContent(f.install.settingsFile());
    // Twenty values of forty letters already make 800 characters, and the names come on top. A
    // file of some size makes a partly written one easy to tell apart.
    QVERIFY(before.size() > 800);
    {
        // The limit leaves 100 bytes beyond the present size, while the new value has more than
        // 2000, so the new content cannot fit. It applies until the end of this block, and the
        // checks below run without it.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size() + 100));
        QVERIFY(!f.ctx.settings.SetBase(f.ui, "/srv/" + QString(2000, 'z') + "/Vindar.db"));
    }
    QCOMPARE(f.ui.messageTexts(), QStringList({kWriteFailure}));
    QCOMPARE(fileContent(f.install.settingsFile()), before);
    QCOMPARE(f.ctx.settings.GetBase(), QString("/srv/Vindar.db"));
    // Valeur19 was the last of the twenty written, so its forty letters show that the end of the
    // file is still there.
    QCOMPARE(f.ctx.settings.GetValeurRegistre("Valeur19"), QString(40, QChar(u'a' + 19)));
    // Once there is room again, writes work.
    QVERIFY(f.ctx.settings.SetBase(f.ui, "/srv/autre.db"));
    QCOMPARE(f.ctx.settings.GetBase(), QString("/srv/autre.db"));
    QCOMPARE(f.ctx.settings.GetValeurRegistre("Valeur0"), QString(40, 'a'));
}

// The folder's mode decides who may write the settings file. In 0775 the group digit 7 contains
// the write bit and the digit 5 for others does not, hence true and false.
void TestSettings::fileAsWritableAsItsFolder_data()
{
    QTest::addColumn<int>("folder"); // the folder's permissions, octal
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("others");
    QTest::newRow("every user of the machine") << 0777 << true << true;
    QTest::newRow("the users of one group") << 0775 << true << false;
    QTest::newRow("its owner alone") << 0755 << false << false;
}

void TestSettings::fileAsWritableAsItsFolder()
{
    QFETCH(int, folder);
    QFETCH(bool, group);
    QFETCH(bool, others);
    qp::test::TempInstall install;
    const QString dossier = install.path("partage");
    QVERIFY(QDir().mkpath(dossier));
    // These flags amount to mode 0755, which the three rows have in common. The write bits for the
    // group and for others are added from the row.
    QFileDevice::Permissions droits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther;
    // Octal 020 is the group's write bit, and 002 below is the one for others.
    if (folder & 020)
        droits |= QFileDevice::WriteGroup;
    if (folder & 002)
        droits |= QFileDevice::WriteOther;
    // Set explicitly after the folder is made, because the mode given to a new folder is reduced
    // by the umask of the process.
    QVERIFY(QFile::setPermissions(dossier, droits));
    const QString fichier = Settings::installationFile(dossier);
    QCOMPARE(fichier, dossier + "/VindarVindor.ini");
    for (const QString &valeur : {QStringLiteral("1"), QStringLiteral("2")}) {
        // Written anew by each write: the file keeps the folder's rights.
        Settings store(fichier);
        // The second pass matters as much as the first: the file then exists already and is
        // replaced, and the rights must survive that.
        QVERIFY(store.writeRaw("DebutSaison_Jour", valeur));
        const QFileDevice::Permissions lus = QFileInfo(fichier).permissions();
        QVERIFY(lus.testFlag(QFileDevice::ReadOther));
        QVERIFY(lus.testFlag(QFileDevice::WriteOwner));
        QCOMPARE(lus.testFlag(QFileDevice::WriteGroup), group);
        QCOMPARE(lus.testFlag(QFileDevice::WriteOther), others);
    }
}

// Writers killed on the way left, beside the shared settings file, the lock
// they held (an earlier version's, which only its maker could remove) and
// the files they were making. The next user of the installation writes all
// the same, and they are cleared; the copy of an unreadable file stays.
void TestSettings::killedWritersLeftoversStopNobody()
{
    // The second user must reach the folder, or every step it takes fails.
    const qp::test::DossierTemporairePartage install;
    if (!install.isValid())
        QSKIP(qPrintable(install.raison()));
    // A folder inside the shared temporary one, opened to the other user before the settings file
    // is first written in it.
    const QString dossier = install.filePath("partage");
    QVERIFY(QDir().mkpath(dossier));
    QVERIFY(qp::test::partagerDossier(dossier));
    const QString fichier = Settings::installationFile(dossier);
    QVERIFY(Settings(fichier).writeRaw("NomPoste", "PC1"));
    // This one process number goes into the lock contents and into the names of the unfinished
    // files, so they all point to the same writer.
    const QByteArray mort = QByteArray::number(qp::test::processusTermine());
    // Leaves a file as the killed writer would have. It is closed first, so the content is
    // complete before rendreEtranger is applied to it.
    const auto laisser = [&](const QString &nom, const QByteArray &contenu) {
        QFile f(QDir(dossier).filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        f.close();
        QVERIFY(qp::test::rendreEtranger(f.fileName()));
    };
    // Three lines: the process number, a program name and the name of this very machine.
    laisser("VindarVindor.ini.lock", mort + "\nquorel-pedral\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    laisser("VindarVindor.ini.lock.rmlock", mort + "\nquorel-pedral\n");
    laisser("VindarVindor.ini." + mort + ".1.essai", "[General]\nNomPoste=PC1\n");
    laisser("VindarVindor.ini." + mort + ".1.essai.lock", mort + "\n");
    // Broken off in the middle of NomPoste=PC1. If this content were ever taken for the settings,
    // the check of NomPoste at the end would show it.
    laisser("VindarVindor.ini." + mort + ".2.tmp", "[General]\nNomPoste=P");
    laisser("VindarVindor.ini." + mort + ".3.verif", "[General]\n");
    laisser("VindarVindor.ini.illisible", "[General]\n\"cassee\n");
    // The objects are built inside the function, so opening, cleaning up and writing all happen
    // under the other user. The outcome is returned as a bool, since the plain return inside
    // QVERIFY does not suit a function with a result.
    QVERIFY(qp::test::commeAutreUtilisateur([&] {
        ScriptedInteraction ui;
        AppContext ctx;
        ctx.settings.open(fichier);
        ctx.interaction = &ui;
        return ctx.settings.SetBase(ui, "/srv/Vindar.db") && ui.messages.isEmpty();
    }));
    // Hidden files are listed too, so no leftover can escape. The writer's own lock must be gone
    // as well, and sorting by name fixes the order for the comparison.
    QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"VindarVindor.ini", "VindarVindor.ini.illisible"}));
    Settings lu(fichier);
    // The value from before the cleanup is still there next to the new one, so the write added to
    // the file and did not start it afresh.
    QCOMPARE(lu.raw("NomPoste"), QString("PC1"));
    QCOMPARE(lu.raw("base"), QString("/srv/Vindar.db"));
}

// Another user's writer holds the lock, however long the machine takes over
// its write (stopped, hung): a value this user changed waits its turn and is
// written. Meanwhile the windows stay painted (the program waits through the
// port's pauses, short ones, not blocked in the system), and after a moment
// the status bar says why, until the write is done.
void TestSettings::writeWaitsForTheOtherWriter()
{
    // Control goes round in a loop here: SetBase finds the lock held and pauses through ui,
    // onPause watches the status bar and releases the lock once the notice is shown, and SetBase
    // can then finish.
    Fixture f;
    QVERIFY(f.store().writeRaw("NomPoste", "PC1"));
    const QString lockPath = f.install.settingsFile() + ".lock";
    // The other writer lets go once the wait has been told; a wait that
    // never goes through the port's pauses is let go after five seconds,
    // so that the test fails rather than hangs.
    qp::test::LockHeldElsewhere other(lockPath, 5000);
    QVERIFY(other.held());
    const QString attente("Paramètres en cours d'enregistrement par un autre utilisateur  Veuillez patienter ...");
    int avantAvis = 0;
    // Counts the calls of the hook that goes with the notice; one is expected for the whole wait,
    // however many pauses it takes.
    f.ctx.settings.avantAvisAttente = [&avantAvis] { ++avantAvis; };
    int attenduAvantAvis = 0; // ms of the pauses before the status bar said it
    bool dit = false;
    // Adds up the lengths asked for, not time on a clock, so a slow machine does not change the
    // sum. Pauses that come after the notice are not counted.
    f.ui.onPause = [&](int ms) {
        if (f.ui.lastStatus("Operation") == attente) {
            dit = true;
            other.release();
        } else {
            attenduAvantAvis += ms;
        }
    };
    QVERIFY(f.ctx.settings.SetBase(f.ui, "/srv/Vindar.db"));
    QVERIFY(f.ui.messages.isEmpty());
    // Without this check a lock freed by its own time limit would let the write succeed and the
    // test pass with no notice shown.
    QVERIFY(dit);
    QCOMPARE(avantAvis, 1);
    // Told once it has waited a moment, not at once nor after long.
    QVERIFY2(attenduAvantAvis >= 200 && attenduAvantAvis <= 1000, qPrintable(QString::number(attenduAvantAvis)));
    // Each pause short enough for the windows to follow.
    for (const int pause : std::as_const(f.ui.pauses))
        QVERIFY2(pause > 0 && pause <= 100, qPrintable(QString::number(pause)));
    // Two texts in all, the notice and then the return to Prêt, so the notice is not repeated at
    // each pause.
    QCOMPARE(f.ui.statusTexts.size(), 2);
    QCOMPARE(f.ui.statusTexts.first().second, attente);
    QCOMPARE(f.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(f.ui.pointer == Pointer::Default);
    // Read through a new object to see the file itself: the new value is in it and the one written
    // before the wait is not lost.
    Settings lu(f.install.settingsFile());
    QCOMPARE(lu.raw("base"), QString("/srv/Vindar.db"));
    QCOMPARE(lu.raw("NomPoste"), QString("PC1"));
}

// Another user's writer holds the lock and never lets go while this program
// starts: its settings are opened and read without waiting for it (in less
// time than a write waits before it says so; the cleanup of killed writers'
// leftovers used to wait five seconds for the lock).
void TestSettings::readingNeverWaitsForAWriter()
{
    // Both values are written before the lock is taken, as a write would have to wait for it
    // afterwards.
    Fixture f;
    QVERIFY(f.store().writeRaw("base", "/srv/Vindar.db"));
    QVERIFY(f.store().writeRaw("DebutSaison_Jour", "15"));
    const QString lockPath = f.install.settingsFile() + ".lock";
    // No time limit is given here, unlike in the test of the waiting write, so the lock stays held
    // throughout the reading.
    qp::test::LockHeldElsewhere other(lockPath);
    QVERIFY(other.held());
    QElapsedTimer lecture;
    lecture.start();
    // A new object, so that opening the file is timed along with the two reads; the fixture's own
    // settings were opened before the lock.
    ProgramSettings settings(f.install.settingsFile());
    const QString base = settings.GetBase();
    const qint16 jour = settings.GetDebutSaisonJour();
    const qint64 ecoule = lecture.elapsed();
    // The other writer never lets go while it lives, so a reading that waited
    // for it would not end: the bound only keeps such a run from hanging and
    // is far above what a loaded machine takes to open the file.
    QVERIFY2(ecoule < 20 * kMomentAvantAvisParametresMs,
             qPrintable(QStringLiteral("read in %1 ms, a held lock waited for").arg(ecoule)));
    QCOMPARE(base, QString("/srv/Vindar.db"));
    QCOMPARE(jour, qint16(15));
}

void TestSettings::malformedFileIsSetAsideAndWritesWork()
{
    qp::test::TempInstall install;
    const QString path = install.settingsFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The third line opens a quote and has no equals sign. Good values stand before and after it.
    const QByteArray damaged("[General]\nbase=/srv/Vindar.db\n\"ligne cassee\nTailleBdd=1234\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // The damaged file must exist before this point, because the fixture opens it at once and the
    // damage is noticed on opening.
    Fixture f(path);
    // The damage is known from the start, and a copy of the file is kept.
    const QString copy = f.store().copieIllisible();
    QVERIFY(!copy.isEmpty());
    QCOMPARE(fileContent(copy), damaged);
    // The value standing before the broken line can still be read.
    QCOMPARE(f.ctx.settings.GetBase(), QString("/srv/Vindar.db"));
    // Writes then behave normally: no failure reported, the value is there.
    QVERIFY(f.ctx.settings.SetTailleBdd(f.ui, "5678"));
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(f.ctx.settings.GetTailleBdd(), QString("5678"));
    QVERIFY(f.ctx.settings.SetDateArchivage(f.ui, "10/03/2025"));
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(f.ctx.settings.GetBase(), QString("/srv/Vindar.db"));
    // The next run finds a sound file.
    Fixture next(path);
    // No copy is reported this time, so the earlier writes left a file that reads without trouble.
    QVERIFY(next.store().copieIllisible().isEmpty());
    QCOMPARE(next.ctx.settings.GetTailleBdd(), QString("5678"));
}

// The stored number counts megabytes and the getter answers in bytes: 64 shifted by 20 bits is
// 67108864. A missing value, a text without a number and 0 give the default of 512 megabytes.
void TestSettings::decompressionLimit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("missing: the default") << QString() << (qint64(512) << 20);
    QTest::newRow("in megabytes") << "64" << (qint64(64) << 20);
    QTest::newRow("not a number") << "beaucoup" << (qint64(512) << 20);
    QTest::newRow("zero") << "0" << (qint64(512) << 20);
}

void TestSettings::decompressionLimit()
{
    QFETCH(QString, stored);
    QFETCH(qint64, bytes);
    Fixture f;
    // A null text means that nothing is stored, so the getter meets a file without the value.
    if (!stored.isNull())
        QVERIFY(f.store().writeRaw("TailleMaxDecompression", stored));
    QCOMPARE(f.ctx.settings.GetTailleMaxDecompression(), bytes);
}

// The settings need an application object but no GUI, so these tests can run without a display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
