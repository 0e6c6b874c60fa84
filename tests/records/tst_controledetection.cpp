// The question asked before a performance export: record detection done on
// the races to export, and the record candidates.

#include "core/Session.h"
#include "records/ControleDetection.h"
#include "testsupport/ScriptedInteraction.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using namespace qp::records;
using records::EpreuveDetection;

namespace
{
// Stands for the log path in the expected texts, because the temporary folder differs at each run.
const QString kLog = "<log>";

// Numbers and names the races from 1 ("Course 1", "Course 2") and passes each detection value on
// unchanged, so a null stays null.
QList<EpreuveDetection> courses(const QList<QVariant> &detections)
{
    QList<EpreuveDetection> list;
    int no = 1;
    for (const QVariant &d : detections) {
        list.append({no, QString("Course %1").arg(no), d});
        ++no;
    }
    return list;
}
} // namespace

// Drives ControlerDetectionRecord with lambdas in place of the database queries and a scripted
// interaction that keeps the messages. The normal outcome is the returned question; a message
// appears only on failure.
class TestControleDetection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void summary_data();
    void summary();
    void logOfTheWholeCompetition();
    void candidatesOfTheObject();
    void failureShownAndEmptyText();
};

void TestControleDetection::summary_data()
{
    QTest::addColumn<QList<QVariant>>("detections");
    QTest::addColumn<QList<QVariant>>("candidats");
    QTest::addColumn<int>("objet");
    QTest::addColumn<QString>("text");
    // Both -1 and 1 count as a race done, so two races out of two give the "toutes les épreuves"
    // sentence. The candidate with status 0 is counted as a record, but not as pending.
    QTest::newRow("every race, one candidate")
        << QList<QVariant>{-1, 1} << QList<QVariant>{0} << 4
        << "La détection des records a été effectuée sur toutes les épreuves à exporter\r\n"
           "(1 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
    // Zero and null both mean not done, which leaves 1 race of 3. Among the candidates only -1 is
    // pending, hence 3 records with 1 pending. The object is 0, so the log is named too.
    QTest::newRow("one race of three, competition")
        << QList<QVariant>{-1, 0, QVariant()} << QList<QVariant>{-1, 0, QVariant()} << 0
        << "La détection des records a été effectuée sur 1 épreuve / 3 épreuves à exporter.\r\n"
           "La liste des épreuves pour lesquelles Les records n'ont pas été détectés se trouve dans le fichier : "
           "<log>\r\n(3 records identifiés dont 1 en instance d'homologation)\r\nVoulez-vous continuer ?";
    // Same shortfall as above but with a non-zero object: the sentence about the file disappears.
    // Zero races done still takes the singular "0 épreuve".
    QTest::newRow("race export: no file named")
        << QList<QVariant>{0} << QList<QVariant>{-1, -1} << 7
        << "La détection des records a été effectuée sur 0 épreuve / 1 épreuve à exporter.\r\n"
           "(2 records identifiés dont 2 en instance d'homologation)\r\nVoulez-vous continuer ?";
    QTest::newRow("two of three, no candidate")
        << QList<QVariant>{-1, -1, 0} << QList<QVariant>{} << 5
        << "La détection des records a été effectuée sur 2 épreuves / 3 épreuves à exporter.\r\n"
           "(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
    QTest::newRow("no race at all: every race done")
        << QList<QVariant>{} << QList<QVariant>{} << 0
        << "La détection des records a été effectuée sur toutes les épreuves à exporter\r\n"
           "(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
    // A cross's races carry no official event: what a detection did is
    // said as for any race, and the races it never visited are listed.
    QTest::newRow("cross: no official event, every race visited")
        << QList<QVariant>{-1, -1} << QList<QVariant>{} << 0
        << "La détection des records a été effectuée sur toutes les épreuves à exporter\r\n"
           "(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
    QTest::newRow("cross: no official event, one race left, competition")
        << QList<QVariant>{-1, 0} << QList<QVariant>{} << 0
        << "La détection des records a été effectuée sur 1 épreuve / 2 épreuves à exporter.\r\n"
           "La liste des épreuves pour lesquelles Les records n'ont pas été détectés se trouve dans le fichier : "
           "<log>\r\n(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
    QTest::newRow("no official event, never detected, race")
        << QList<QVariant>{0} << QList<QVariant>{} << 3
        << "La détection des records a été effectuée sur 0 épreuve / 1 épreuve à exporter.\r\n"
           "(0 record identifié dont 0 en instance d'homologation)\r\nVoulez-vous continuer ?";
}

void TestControleDetection::summary()
{
    QFETCH(QList<QVariant>, detections);
    QFETCH(QList<QVariant>, candidats);
    QFETCH(int, objet);
    QTemporaryDir dir;
    records::SourceDetection source;
    source.epreuves = [&](qint32, qint32) { return std::optional(courses(detections)); };
    source.statutsCandidats = [&](qint32, qint32) { return candidats; };
    test::ScriptedInteraction ui;
    const QString log = dir.filePath("ErrImport.log");
    // Not const, because replace() below changes the text in place. The check on the log file
    // further down relies on the path having already become the placeholder.
    QString text = records::ControlerDetectionRecord(ui, source, log, 12, objet);
    QTEST(text.replace(log, kLog), "text");
    // The question is handed back to the caller; nothing is shown through the interaction.
    QVERIFY(ui.messages.isEmpty());
    // Only the whole competition with races left out writes the log.
    QCOMPARE(QFile::exists(log), objet == 0 && text.contains(kLog));
}

void TestControleDetection::logOfTheWholeCompetition()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    Session session;
    // This overload receives the session instead of a path, and the log is expected as
    // ErrImport.log in the program folder.
    session.programFolder = dir.path();
    const QString log = dir.filePath("ErrImport.log");
    QFile earlier(log);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    // Longer than one line on purpose: if the log were appended to, or overwritten without being
    // truncated, some of this text would survive and the exact comparison below would fail.
    earlier.write("Podiums d'avant\r\nune ligne de plus qui doit disparaître\r\n");
    earlier.close();

    records::SourceDetection source;
    source.epreuves = [](qint32, qint32) {
        // One race done, one left out, and one with neither name nor detection value. The expected
        // log names only the second; the third adds no text of its own.
        return std::optional(
            QList<EpreuveDetection>{{1, "Cross court", -1}, {2, "Cross long élite", 0}, {3, QVariant(), QVariant()}});
    };
    source.statutsCandidats = [](qint32, qint32) { return QList<QVariant>{}; };
    const QString text = records::ControlerDetectionRecord(ui, session, source, 12, 0);
    QVERIFY(text.contains("se trouve dans le fichier : " + log + "\r\n"));

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The log is written in Windows-1252, where "é" is a single byte, so reading it as UTF-8 would
    // spoil the comparison.
    QStringDecoder decode("windows-1252");
    const QString content = decode(file.readAll());
    QCOMPARE(content, QString("Liste des épreuves pour lesquelles Les records n'ont pas été détectés :\r\n\r\n"
                              "Cross long élite\r\n\r\n"));
}

void TestControleDetection::candidatesOfTheObject()
{
    QList<QPair<qint32, qint32>> asked;
    records::SourceDetection source;
    source.epreuves = [](qint32, qint32) { return std::optional(QList<EpreuveDetection>{}); };
    // Records the pair of numbers passed to the candidate query, which is what this test compares.
    source.statutsCandidats = [&](qint32 competition, qint32 objet) {
        asked.append({competition, objet});
        return QList<QVariant>{};
    };
    test::ScriptedInteraction ui;
    // With an empty race list nothing is left out, so no log is needed and the relative path does
    // no harm.
    records::ControlerDetectionRecord(ui, source, "x.log", 12, 0);
    records::ControlerDetectionRecord(ui, source, "x.log", 12, 5);
    // The competition for the whole competition, the object alone otherwise.
    QCOMPARE(asked, (QList<QPair<qint32, qint32>>{{12, 0}, {0, 5}}));

    // No list at all differs from an empty list: it gives the "Aucune épreuve" question, while an
    // empty list counts as every race done.
    source.epreuves = [](qint32, qint32) { return std::optional<QList<EpreuveDetection>>(); };
    QCOMPARE(records::ControlerDetectionRecord(ui, source, "x.log", 12, 0),
             QString("Aucune épreuve sur la compétition\r\nVoulez-vous continuer ?"));
    QVERIFY(ui.messages.isEmpty());
}

void TestControleDetection::failureShownAndEmptyText()
{
    records::SourceDetection source;
    source.epreuves = [](qint32, qint32) { return std::optional(courses({0})); };
    // The return type is spelled out because a body that only throws would be deduced as void.
    source.statutsCandidats = [](qint32, qint32) -> QList<QVariant> { throw Error(17, "Requête impossible", "test"); };
    test::ScriptedInteraction ui;
    QTemporaryDir dir;
    // The exception does not reach the caller: it becomes one message, and the empty text tells
    // the caller that the check failed. Object 3 needs no log, so the failing query is what gets
    // reported.
    QCOMPARE(records::ControlerDetectionRecord(ui, source, dir.filePath("ErrImport.log"), 12, 3), QString(""));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, QString("Requête impossible"));
    QCOMPARE(ui.messages[0].icon, Icon::Exclamation);
    QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
    QVERIFY(ui.messages[0].title.isEmpty());

    // A log that cannot be created is reported the same way.
    ui.messages.clear();
    // The candidate query still throws here, yet the reported error is the missing folder. With
    // object 0 the log is therefore written before the candidates are asked for, and the first
    // failure ends the check.
    QCOMPARE(records::ControlerDetectionRecord(ui, source, dir.filePath("absent/ErrImport.log"), 12, 0), QString(""));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, QString("Chemin d'accès introuvable"));
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestControleDetection)
#include "tst_controledetection.moc"
