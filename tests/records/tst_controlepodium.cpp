/*
 * Checks the sentences, the verdict and the log produced when the podiums of a competition are
 * tested for validation. Podium rows come from an in-memory source that also notes which kinds
 * were requested, so no database is involved. A management type of 1 covers individual then team
 * podiums, 2 covers Ekidens, and 0 checks nothing. Most tests go through a small wrapper around
 * ControlerValidationPodium; one calls the listing step directly to see its counts and groups.
 */
#include "records/ControlePodium.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::records;
using namespace qp::records;

namespace
{

// The check as a test reads it: whether every podium is validated, with the
// summary into `texte` (left alone for another management type).
bool controler(const SourcePodiums &source, const QString &log, int typeGestion, QString &texte, qint32 noCompetition,
               qint32 noCourse)
{
    // An empty result means that nothing was checked. It is read as "all validated", and `texte`
    // keeps its previous content.
    const auto r = records::ControlerValidationPodium(source, log, typeGestion, noCompetition, noCourse);
    if (!r)
        return true;
    texte = r->texte;
    return r->tousValides;
}

// Podium rows by kind, as the print query would give them.
struct FakePodiums {
    // A kind with no entry yields an empty list, which the check sees as zero podiums.
    QMap<TypePodium, QList<LignePodium>> rows;
    QList<TypePodium> asked;
    SourcePodiums source()
    {
        // The lambda captures `this`, so the fake must outlive the source it returns. The
        // competition and race numbers are ignored: rows depend on the kind alone.
        return [this](TypePodium type, qint32, qint32) {
            asked << type;
            return rows.value(type);
        };
    }
};

LignePodium podium(const QString &group, const QString &name, bool validated)
{
    // The leading 1 is the result link that makes the row count as a podium; -1 marks it validated
    // and 0 not.
    return {1, validated ? -1 : 0, group, name};
}

QList<LignePodium> podiums(int detected, int validated, const QString &group = "12", const QString &name = "Course A")
{
    QList<LignePodium> rows;
    // The validated rows come first: podiums(3, 1) gives one validated row, then two that are not,
    // all in the same group.
    for (int i = 0; i < detected; ++i)
        rows << podium(group, name, i < validated);
    return rows;
}

QByteArray readFile(const QString &path)
{
    // A missing file and an empty one both give an empty array, so tests that care about existence
    // use QFile::exists.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Straight after the count sentence, with no separator.
const QString kListe = "La liste des courses concernées se trouve dans le fichier ";

} // namespace

// Each test uses its own fake source, and those that expect a log give it a fresh temporary
// folder, so no log carries over between tests.
class TestControlePodium : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void individualSentences_data();
    void individualSentences();
    void noPodiumAtAll();
    void bothKindsListedInOneLog();
    void onlyTeamsListed();
    void ekiden();
    void otherManagementTypeLeavesTheText();
    void listerCountsAndGroups();
    void logThatCannotBeCreatedIsAnError();
};

void TestControlePodium::individualSentences_data()
{
    QTest::addColumn<int>("detected");
    QTest::addColumn<int>("validated");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("result");
    // The expected sentence stops just before the log path, which is known only at run time and is
    // added by the test. Rows with everything validated have no such ending.
    QTest::newRow("one not validated") << 1 << 0
                                       << "1 podium individuel a été détecté sur les courses et aucun validé." + kListe
                                       << false;
    QTest::newRow("5 detected, 3 validated")
        << 5 << 3 << "5 podiums individuels ont été détectés sur les courses et 3 validés." + kListe << false;
    QTest::newRow("4 detected, none validated")
        << 4 << 0 << "4 podiums individuels ont été détectés sur les courses et aucun validé." + kListe << false;
    // The validated count has its own agreement: "1 validé" here, against "3 validés" above,
    // whatever the number detected.
    QTest::newRow("2 detected, 1 validated")
        << 2 << 1 << "2 podiums individuels ont été détectés sur les courses et 1 validé." + kListe << false;
    QTest::newRow("all validated, one")
        << 1 << 1 << "Tous les podiums individuels détectés sur les courses ont été validés (1 podium)." << true;
    QTest::newRow("all validated, three")
        << 3 << 3 << "Tous les podiums individuels détectés sur les courses ont été validés (3 podiums)." << true;
}

void TestControlePodium::individualSentences()
{
    QFETCH(int, detected);
    QFETCH(int, validated);
    QFETCH(QString, sentence);
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    FakePodiums fake;
    fake.rows[TypePodium::Individuel] = podiums(detected, validated);
    QString text;
    // `text` must be filled before the comparisons below, and this call does it. QTEST compares
    // the verdict with the "result" column.
    QTEST(controler(fake.source(), log, 1, text, 7, 0), "result");
    const bool listed = detected > validated;
    // No team rows were given, so the second line is always the "all validated" sentence with 0
    // podium, and the individual rows alone decide the verdict and the log.
    QCOMPARE(text, sentence + (listed ? log : QString()) + "\r\n" +
                       "Tous les podiums équipes détectés sur les courses ont été validés (0 podium).");
    QCOMPARE(QFile::exists(log), listed);
    // Teams are queried even when the individual podiums already failed, and always after them.
    QCOMPARE(fake.asked, (QList<TypePodium>{TypePodium::Individuel, TypePodium::Equipe}));
}

void TestControlePodium::noPodiumAtAll()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    QFile old(log);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Content from an earlier run, to show that the log is opened only when there is something to
    // list.
    old.write("ancien");
    old.close();
    FakePodiums fake;
    QString text = "avant";
    QVERIFY(controler(fake.source(), log, 1, text, 7, 0));
    QCOMPARE(text, QString("Tous les podiums individuels détectés sur les courses ont été validés (0 podium).\r\n"
                           "Tous les podiums équipes détectés sur les courses ont été validés (0 podium)."));
    QCOMPARE(readFile(log), QByteArray("ancien")); // not touched
}

void TestControlePodium::bothKindsListedInOneLog()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    FakePodiums fake;
    // Two groups add up to 3 detected and 1 validated. Group 12 is half validated but is still
    // listed, since one unvalidated podium is enough.
    fake.rows[TypePodium::Individuel] = podiums(2, 1, "12", "Course A") + podiums(1, 0, "13", "Course Bé");
    // Three unvalidated rows share group 12_1, so the count is 3 while the log names the race
    // once.
    fake.rows[TypePodium::Equipe] = podiums(3, 0, "12_1", "Course A (équipes)");
    QString text;
    QVERIFY(!controler(fake.source(), log, 1, text, 7, 0));
    QCOMPARE(text, "3 podiums individuels ont été détectés sur les courses et 1 validé." + kListe + log + "\r\n" +
                       "3 podiums équipes ont été détectés sur les courses et aucun validé." + kListe + log);
    // The team heading follows the individual list, so the second list must continue the open log:
    // reopening it with truncation would lose "Course A" and "Course Bé".
    const QByteArray expected =
        QString("Podiums Individuels : Liste des courses sur lesquelles tous les podiums n'ont pas été validés :\r\n"
                "\r\nCourse A\r\nCourse Bé\r\n"
                "Podiums Equipes : Liste des courses sur lesquelles tous les podiums n'ont pas été validés :\r\n"
                "\r\nCourse A (équipes)\r\n")
            .toLatin1(); // the Windows-1252 bytes of these texts
    QCOMPARE(readFile(log), expected);
}

void TestControlePodium::onlyTeamsListed()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    QFile old(log);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("ancien contenu\r\n");
    old.close();
    FakePodiums fake;
    // The individual podiums are all validated, so they write nothing and the team list is the
    // first to open the log. The old content has to go at that point.
    fake.rows[TypePodium::Individuel] = podiums(2, 2);
    fake.rows[TypePodium::Equipe] = podiums(1, 0, "5_0", "Cross court");
    QString text;
    QVERIFY(!controler(fake.source(), log, 1, text, 7, 0));
    QVERIFY(text.startsWith("Tous les podiums individuels détectés sur les courses ont été validés (2 podiums).\r\n"
                            "1 podium équipe a été détecté sur les courses et aucun validé."));
    // The team list starts a new log.
    QVERIFY(readFile(log).startsWith("Podiums Equipes : "));
}

void TestControlePodium::ekiden()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    FakePodiums fake;
    // Management type 2 asks for the Ekiden kind alone, and gives a single sentence with its own
    // wording and no team line.
    fake.rows[TypePodium::Ekiden] = podiums(6, 2, "3", "Ekiden de Paris");
    QString text;
    QVERIFY(!controler(fake.source(), log, 2, text, 7, 3));
    QCOMPARE(text, "6 podiums ont été détectés sur les Ekidens et 2 validés."
                   "La liste des Ekidens concernées se trouve dans le fichier " +
                       log);
    QCOMPARE(fake.asked, QList<TypePodium>{TypePodium::Ekiden});
    QVERIFY(readFile(log).startsWith(
        QString("Liste des Ekiden sur lesquelles tous les podiums n'ont pas été validés :\r\n\r\nEkiden de Paris\r\n")
            .toLatin1()));

    // The same source is run again with everything validated. The text is replaced, not extended,
    // and names no file.
    fake.rows[TypePodium::Ekiden] = podiums(3, 3);
    QVERIFY(controler(fake.source(), log, 2, text, 7, 0));
    QCOMPARE(text, QString("Tous les podiums détectés sur les Ekidens ont été validés (3 podiums)."));
}

void TestControlePodium::otherManagementTypeLeavesTheText()
{
    FakePodiums fake;
    // An unvalidated podium is present, yet the verdict is true: type 0 never queries the source.
    // The impossible log path causes no error either, as no log is opened.
    fake.rows[TypePodium::Individuel] = podiums(1, 0);
    QString text = "inchangé";
    QVERIFY(controler(fake.source(), "/nonexistent/x.log", 0, text, 7, 0));
    QCOMPARE(text, QString("inchangé"));
    QVERIFY(fake.asked.isEmpty());
}

void TestControlePodium::listerCountsAndGroups()
{
    QTemporaryDir dir;
    FakePodiums fake;
    // Rows without a result link are not podiums; a group is listed once.
    fake.rows[TypePodium::Individuel] = {podium("12", "Course A", true),
                                         podium("12", "Course A", false),
                                         podium("12", "Course A", false),
                                         {QVariant(), 0, "14", "Vide"},
                                         {1, QVariant(), "15", "Course C"}};
    // The journal carries the path, the heading, the request to close (false here) and the log,
    // which is not open yet.
    JournalPodiums journal{dir.filePath("l.log"), "Entête", false, {}};
    const auto p = ListerPodiumsNonValides(fake.source(), TypePodium::Individuel, 7, 0, journal);
    // Of five rows, the one with a null link is dropped, leaving 4. The row with a null validation
    // counts as detected but not validated, so its race is listed.
    QCOMPARE(p.detectes, 4);
    QCOMPARE(p.valides, 1);
    // Keys are the group with a "_C" prefix. Group 12 appears once for its two unvalidated rows,
    // and group 14 is absent because its only row was dropped.
    QCOMPARE(p.groupes.keys(), (QStringList{"_C12", "_C15"}));
    QCOMPARE(p.groupes.values(), (QList<QString>{"Course A", "Course C"}));
    QVERIFY(journal.ouvert); // left open: not asked to close
    // readFile opens the path separately, so the log is released first; text still held in a write
    // buffer would not be seen.
    journal.ouvert.reset();
    // The byte EA is "ê" in Windows-1252. The escape ends there because "t" is not a hexadecimal
    // digit.
    QCOMPARE(readFile(dir.filePath("l.log")), QByteArray("Ent\xeate\r\n\r\nCourse A\r\nCourse C\r\n"));
}

void TestControlePodium::logThatCannotBeCreatedIsAnError()
{
    FakePodiums fake;
    fake.rows[TypePodium::Individuel] = podiums(1, 0);
    QString text;
    // The error leaves the check as an exception, so the caller has to handle it. One unvalidated
    // podium is needed, as otherwise no log would be opened.
    QVERIFY_THROWS_EXCEPTION(qp::Error, controler(fake.source(), "/nonexistent/dir/x.log", 1, text, 7, 0));
}

// The guiless main creates only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestControlePodium)
#include "tst_controlepodium.moc"
