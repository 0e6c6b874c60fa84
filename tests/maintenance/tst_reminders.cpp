/*
 * Checks when the user is asked to update the licensee or club file or to archive at a new season,
 * and what a Yes sets off. Some tests pass dates and interval straight to the asking functions and
 * check the returned bool; the others go through raw settings and a session clock. Messages land
 * in a scripted interaction that hands back queued answers in order, so an answer has to be queued
 * before the call that consumes it.
 */
#include "Fixtures.h"

#include "database/maintenance/Reminders.h"

#include <QTest>

using namespace qp;
using namespace qp::maintenance;
using namespace qp::test;

namespace
{
const QString kSaison = "La saison d'athlétisme a changé. Un archivage de la base de données actuelle est nécessaire "
                        "afin de mémoriser toutes vos compétitions et de repartir sur une base vierge intégrant les "
                        "nouvelles catégories de cette nouvelle saison.\r\nVoulez-vous archiver la base de données ?";
} // namespace

class TestReminders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void licensee_data();
    void licensee();
    void clubTexts();
    void invalidStoredDateIsAnError();
    void season_data();
    void season();
    void remindersThatHaveNoImportAreNotAsked();
    void licenseeReminderStartsTheUpdateImport();
    void seasonReminderStartsTheArchive();
};

// The rows count back from 10/03/2025, and the question is due only when more days than the
// interval have passed: 23/02 is 15 days back and stays silent at interval 15, 22/02 is 16 days
// back and asks.
void TestReminders::licensee_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("question"); // empty: none
    const QString second = "\r\nVoulez-vous mettre à jour le fichier ?";
    const QString derniere = "La dernière mise à jour de votre fichier licenciés a été effectuée avec des données du ";
    QTest::newRow("never imported") << "15" << QString()
                                    << "Votre fichier licenciés n'a jamais été mis à jour." + second;
    QTest::newRow("15 days, interval 15") << "15"
                                          << "23/02/2025" << QString();
    QTest::newRow("16 days, interval 15") << "15"
                                          << "22/02/2025" << derniere + "22/02/2025" + second;
    QTest::newRow("date written without zeros") << "15"
                                                << "2/1/2025" << derniere + "02/01/2025" + second;
    QTest::newRow("interval 14.5 rounds to 14") << "14.5"
                                                << "24/02/2025" << QString();
    // A half goes to the even neighbour, so 14.5 gives 14 and 15.5 gives 16. Sixteen days have
    // passed here, not more than 16, whereas an interval of 15 would ask.
    QTest::newRow("interval 15.5 rounds to 16") << "15.5"
                                                << "22/02/2025" << QString();
    // At interval 0 a single elapsed day is enough to ask; the next row has none and stays silent.
    QTest::newRow("interval without digits is 0") << "abc"
                                                  << "09/03/2025" << derniere + "09/03/2025" + second;
    QTest::newRow("interval without digits, today") << "abc"
                                                    << "10/03/2025" << QString();
}

void TestReminders::licensee()
{
    QFETCH(QString, interval);
    QFETCH(QString, stored);
    QFETCH(QString, question);
    MaintenanceSession s;
    s.ctx.settings.store().writeRaw("IntervalMaj", interval);
    if (!stored.isEmpty())
        s.ctx.settings.store().writeRaw("MajLicence", stored);
    QList<bool> calls;
    // No is queued for every row, so the callback must stay uncalled whether or not the question
    // appears.
    s.ui.answer(Answer::No);
    maintenance::ControlerMajLicencie(s.ctx.settings, s.ctx.clock, s.ui, [&](bool maj) { calls << maj; });
    if (question.isEmpty()) {
        QVERIFY(s.ui.messages.isEmpty());
    } else {
        QCOMPARE(s.ui.messageTexts(), QStringList{question});
        QCOMPARE(s.ui.messages.first().buttons, Buttons::YesNo);
        QCOMPARE(s.ui.messages.first().icon, Icon::Question);
        QCOMPARE(s.ui.messages.first().defaultButton, DefaultButton::First);
    }
    QVERIFY(calls.isEmpty());
}

void TestReminders::clubTexts()
{
    ScriptedInteraction ui;
    const QDate today(2025, 3, 10);
    QVERIFY(maintenance::DemanderMajFichierClub(ui, 15, QString(), today));
    // Only nine days have passed, so this false comes without a question and adds no text to the
    // list compared below.
    QVERIFY(!maintenance::DemanderMajFichierClub(ui, 15, "01/03/2025", today));
    ui.answer(Answer::No);
    QVERIFY(!maintenance::DemanderMajFichierClub(ui, 15, "01/01/2025", today));
    QCOMPARE(ui.messageTexts(),
             (QStringList{"Votre fichier clubs n'a jamais été mis à jour.\r\nVoulez-vous mettre à jour le fichier ?",
                          "La dernière mise à jour de votre fichier clubs a été effectuée avec des données du "
                          "01/01/2025\r\nVoulez-vous mettre à jour le fichier ?"}));
}

void TestReminders::invalidStoredDateIsAnError()
{
    ScriptedInteraction ui;
    // 31/02/2025 has the right shape but is no calendar day. It must throw, before anything is
    // shown, rather than pass for a file never updated.
    QVERIFY_THROWS_EXCEPTION(Error, maintenance::DemanderMajFichierLicencie(ui, 15, "31/02/2025", QDate(2025, 3, 10)));
    QVERIFY_THROWS_EXCEPTION(Error, maintenance::DemanderMajFichierClub(ui, 15, "hier", QDate(2025, 3, 10)));
    QVERIFY(ui.messages.isEmpty());
}

// With a season starting on 1 November, the archive is compared with the latest start on or before
// today, and the question is due when the archive is strictly older.
void TestReminders::season_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("archive");
    QTest::addColumn<bool>("asked");
    const QDate archive(2024, 11, 15);
    // The latest start is still 01/11/2024 here, before the archive of 15/11/2024; one day later
    // it becomes 01/11/2025 and the same archive is too old.
    QTest::newRow("day before the season start") << QDate(2025, 10, 31) << archive << false;
    QTest::newRow("season start day") << QDate(2025, 11, 1) << archive << true;
    QTest::newRow("archive on the start day itself") << QDate(2025, 3, 1) << QDate(2024, 11, 1) << false;
    QTest::newRow("archive the day before the start") << QDate(2025, 3, 1) << QDate(2024, 10, 31) << true;
    QTest::newRow("archive today") << QDate(2025, 11, 20) << QDate(2025, 11, 20) << false;
    QTest::newRow("early in the year, archive before the last start") << QDate(2025, 1, 5) << QDate(2024, 6, 1) << true;
}

void TestReminders::season()
{
    QFETCH(QDate, today);
    QFETCH(QDate, archive);
    QFETCH(bool, asked);
    ScriptedInteraction ui;
    ui.answer(Answer::No);
    // False covers both no question and a question answered No; the message count tells them
    // apart.
    QVERIFY(!maintenance::IsChangementSaison(ui, 1, 11, archive, today));
    QCOMPARE(ui.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(ui.lastMessage(), kSaison);
        QCOMPARE(ui.messages.first().defaultButton, DefaultButton::First);
    }
}

void TestReminders::remindersThatHaveNoImportAreNotAsked()
{
    MaintenanceSession s;
    s.ctx.settings.store().writeRaw("IntervalMaj", "15");
    // The empty callback alone keeps this silent: an interval is set and no licensee date is
    // written, which otherwise asks.
    maintenance::ControlerMajLicencie(s.ctx.settings, s.ctx.clock, s.ui, {});
    maintenance::ControlerMajClub(s.ctx.settings, s.ctx.clock, s.ui, {});
    QVERIFY(s.ui.messages.isEmpty());
}

void TestReminders::licenseeReminderStartsTheUpdateImport()
{
    MaintenanceSession s;
    s.ctx.settings.store().writeRaw("IntervalMaj", "15");
    s.ctx.settings.store().writeRaw("MajClub", "01/01/2025");
    QList<bool> licencie;
    int club = 0;
    // Nothing is scripted, and the questions then count as accepted. The missing licensee date and
    // the club date 68 days back make both due.
    maintenance::ControlerMajLicencie(s.ctx.settings, s.ctx.clock, s.ui, [&](bool maj) { licencie << maj; });
    maintenance::ControlerMajClub(s.ctx.settings, s.ctx.clock, s.ui, [&] { ++club; });
    QCOMPARE(licencie, QList<bool>{true});
    QCOMPARE(club, 1);
    QCOMPARE(s.ui.messages.size(), 2);
}

void TestReminders::seasonReminderStartsTheArchive()
{
    MaintenanceSession s;
    s.openFixture();
    s.now = QDateTime(QDate(2025, 11, 2), QTime(9, 0));
    s.ctx.settings.store().writeRaw("DebutSaison_Jour", "1");
    s.ctx.settings.store().writeRaw("DebutSaison_Mois", "11");
    s.ctx.settings.store().writeRaw("DateArchivage", "15/11/2024");
    // The first Yes accepts the season question, the file answer names the archive, and the rest
    // go to the dialogs that follow.
    s.ui.answer(Answer::Yes);
    s.ui.answerFile(s.install.path("base/Archive/2024.db"));
    s.ui.answer(Answer::Ok);
    s.ui.answer(Answer::Yes);
    s.ui.answer(Answer::Ok);

    maintenance::ControlerChangementSaison(*s.base, s.ctx.settings, s.ctx.clock, s.ui);

    QCOMPARE(s.ui.messages.first().text, kSaison);
    QCOMPARE(s.ui.fileRequests.size(), 1);
    QCOMPARE(count(s.ctx.session.database, "tCompetition"), 0);
    // The archive date becomes the clock's day. As 02/11/2025 is not before the start of
    // 01/11/2025, the second call below has nothing to ask.
    QCOMPARE(s.setting("DateArchivage"), QString("02/11/2025"));

    // The next start of the same season asks nothing.
    s.ui.messages.clear();
    maintenance::ControlerChangementSaison(*s.base, s.ctx.settings, s.ctx.clock, s.ui);
    QVERIFY(s.ui.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
