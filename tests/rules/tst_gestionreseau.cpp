#include "RulesFixture.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "reference/ReferenceAdapter.h"
#include "rules/EditionResultats.h"
#include "rules/GestionReseau.h"
#include "rules/PlagesCourse.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"

#include <QProcess>
#include <QTest>

using namespace qp;
using namespace qp::rules;

namespace
{

// Two workstations on one file, each through its own connection.
struct Poste {
    Database db;
    rules::GestionReseau reseau;
    Poste(const QString &path, const QString &nom) : reseau(db, nom) { db.open(path); }
};

// One result (its time) typed in this workstation's range of the race: the place within
// the range is taken in the write transaction that stores the result. False
// when the range is no longer held here (nothing is stored).
bool saisirResultat(Database &db, const QString &poste, qint32 noCourse, qint16 noPlage)
{
    Transaction t(db);
    qint32 place = 0;
    try {
        place = rules::PlacePlageSuivante(db, poste, noCourse, noPlage);
    } catch (const Error &e) {
        if (e.number() == customError(rules::message::kPlagePerdue))
            return false;
        throw;
    }
    db.exec("INSERT INTO tResultat (NoCourse, NoPlageResultat, PlacePlage, Place, PerformanceN) VALUES (?, ?, ?, ?, ?)",
            {noCourse, noPlage, place, place, 3000 + place});
    t.commit();
    return true;
}

const char *const kWorkerPoste = "QP_STRESS_POSTE";
const char *const kWorkerFile = "QP_STRESS_FILE";
const char *const kWorkerRace = "QP_STRESS_RACE";
constexpr int kRounds = 60;

// The worker process of the stress test: for a bounded number of rounds,
// claims one of the race's ranges, types results in it, then frees or
// closes and reopens it. Prints the number of results it stored.
int worker()
{
    const QString poste = qEnvironmentVariable(kWorkerPoste);
    Poste p(qEnvironmentVariable(kWorkerFile), poste);
    const qint32 course = qEnvironmentVariableIntValue(kWorkerRace);
    int stored = 0;
    for (int round = 0; round < kRounds; ++round) {
        try {
            const QList<QVariantMap> rows =
                p.db.rows("SELECT NoGestionReseau, NoPlageResultat FROM tGestionReseau WHERE NoCourse = ? ORDER BY "
                          "NoPlageResultat",
                          {course});
            const QVariantMap &row = rows.at((round + poste.size()) % rows.size());
            const qint32 no = row.value("nogestionreseau").toInt();
            const qint16 plage = static_cast<qint16>(row.value("noplageresultat").toInt());
            if (p.reseau.UseReseauPlageResultat(no))
                continue; // held elsewhere or closed: try another next round
            for (int i = 0; i < 3; ++i)
                stored += saisirResultat(p.db, poste, course, plage) ? 1 : 0;
            if (round % 5 == 0) {
                if (!p.reseau.ClotureReseauPlageResultat(no))
                    p.reseau.OpenReseauPlageResultat(no);
            }
            p.reseau.FreeReseauPlageResultat(no);
        } catch (const Error &e) {
            // A busy file: nothing half written, go on with the next round.
            if (e.number() != kDatabaseBusyNumber) {
                qWarning("%s", qPrintable(e.description()));
                return 2;
            }
        }
    }
    std::printf("%d\n", stored);
    return 0;
}

const char *const kResultPoste = "QP_RESULT_POSTE";

// The second workstation of the blocked-box test: claims the race's free
// range and stores one result in it, waiting at most a second for the file.
// Exit code 0 when the result is committed, 3 when the file stayed busy.
int resultWorker()
{
    Poste p(qEnvironmentVariable(kWorkerFile), qEnvironmentVariable(kResultPoste));
    p.db.exec("PRAGMA busy_timeout = 1000");
    const qint32 course = qEnvironmentVariableIntValue(kWorkerRace);
    try {
        const qint32 no =
            p.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoCourse = ?", {course}).toInt();
        if (p.reseau.UseReseauPlageResultat(no))
            return 2;
        const qint16 plage = static_cast<qint16>(
            p.db.scalar("SELECT NoPlageResultat FROM tGestionReseau WHERE NoGestionReseau = ?", {no}).toInt());
        return saisirResultat(p.db, qEnvironmentVariable(kResultPoste), course, plage) ? 0 : 2;
    } catch (const Error &e) {
        return e.number() == kDatabaseBusyNumber ? 3 : 4;
    }
}

// A user who leaves the box open: while it shows, the other workstation
// types its result.
class OtherStationWhileBoxShows : public test::ScriptedInteraction
{
public:
    OtherStationWhileBoxShows(QString path, qint64 course) : m_path(std::move(path)), m_course(course) {}

    void errorDialog(const QString &procedure, qint32 number, const QString &message, const QString &comment) override
    {
        test::ScriptedInteraction::errorDialog(procedure, number, message, comment);
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kResultPoste, "POSTE-B");
        env.insert(kWorkerFile, m_path);
        env.insert(kWorkerRace, QString::number(m_course));
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationFilePath(), {});
        otherExitCodes << (other.waitForFinished(60000) ? other.exitCode() : -1);
    }

    QList<int> otherExitCodes;

private:
    QString m_path;
    qint64 m_course;
};

} // namespace

// The multi-station ranges: definition checks, the result-range lifecycle
// seen by two workstations on one file, and two real processes racing.
class TestGestionReseau : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void bibRangeChecks_data();
    void bibRangeChecks();
    void bibRangeChangedAfterItsDeletion();
    void resultRangeNumbers_data();
    void resultRangeNumbers();
    void resultRangeLifecycle();
    void claimRaceHasOneWinner();
    void takeoverLeavesANewRangeForTypingBeside();
    void claimOfARange_data();
    void claimOfARange();
    void reopenErasesPlacesOnlyWhenDone();
    void deleteKeepsRangesWithResults();
    void rangeWithoutTypedRow_data();
    void rangeWithoutTypedRow();
    void twoProcesses();
    void rowsRefusedInAFreedRange();
    void otherStationWritesWhileCategoryFindingsShow();
    void ekidenTeamsInTheRange_data();
    void ekidenTeamsInTheRange();

private:
    rulestest::Base m_base;
    qint64 m_epreuve = 0, m_course = 0;
};

void TestGestionReseau::init()
{
    m_base.fresh();
    const qint64 compet = m_base.insert("INSERT INTO tCompetition (NomCompetition) VALUES ('Cross')");
    m_epreuve =
        m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Seniors')", {compet});
    m_course =
        m_base.insert("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, 'Course 1')", {m_epreuve});
}

void TestGestionReseau::bibRangeChecks_data()
{
    QTest::addColumn<qint32>("inf");
    QTest::addColumn<qint32>("sup");
    QTest::addColumn<bool>("dizaines");
    QTest::addColumn<int>("message"); // 0: accepted
    QTest::addColumn<QString>("contexte");

    // The event holds 21 -> 50 and 101 -> 200.
    QTest::newRow("free") << 51 << 100 << false << 0 << "";
    QTest::newRow("lower bound inside") << 40 << 60 << false << rules::message::kInfConcurrence << "21 -> 50";
    QTest::newRow("upper bound inside") << 1 << 21 << false << rules::message::kSupConcurrence << "21 -> 50";
    QTest::newRow("covers a range") << 60 << 300 << false << rules::message::kInclutPlage << "101 -> 200";
    QTest::newRow("equal bounds") << 60 << 60 << false << rules::message::kInfSupSup << "";
    QTest::newRow("crossed bounds") << 90 << 60 << false << rules::message::kInfSupSup << "";
    QTest::newRow("tens rule kept") << 51 << 100 << true << 0 << "";
    QTest::newRow("tens rule: lower bound") << 52 << 100 << true << rules::message::kDizaines << "";
    QTest::newRow("tens rule: upper bound") << 51 << 99 << true << rules::message::kDizaines << "";
}

void TestGestionReseau::bibRangeChecks()
{
    QFETCH(qint32, inf);
    QFETCH(qint32, sup);
    QFETCH(bool, dizaines);
    QFETCH(int, message);
    QFETCH(QString, contexte);
    rules::GestionReseau a(m_base.db, "POSTE-A");
    rules::GestionReseau b(m_base.db, "POSTE-B");
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, 0, 21, 50, false), std::nullopt);
    QCOMPARE(b.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, 0, 101, 200, false), std::nullopt);
    const std::optional<Finding> refus =
        b.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, 0, inf, sup, dizaines);
    QCOMPARE(refus ? refus->message : 0, message);
    if (refus)
        QCOMPARE(refus->context, contexte);
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau"), message == 0 ? 3 : 2);
    // Changing a range's own bounds does not overlap itself.
    const qint32 premier = m_base.db.scalar("SELECT min(NoGestionReseau) FROM tGestionReseau").toInt();
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, premier, 11, 50, false), std::nullopt);
    QCOMPARE(a.plageDossardsPoste(rules::LienReseau::Individuel, m_epreuve), (rules::PlageDossards{11, 50}));
}

// New bounds for a range another workstation deleted meanwhile: the range is
// made again with them, held by this workstation.
void TestGestionReseau::bibRangeChangedAfterItsDeletion()
{
    rules::GestionReseau a(m_base.db, "POSTE-A");
    rules::GestionReseau b(m_base.db, "POSTE-B");
    QCOMPARE(b.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, 0, 21, 50, false), std::nullopt);
    const qint32 no = m_base.db.scalar("SELECT NoGestionReseau FROM tGestionReseau").toInt();
    m_base.db.exec("DELETE FROM tGestionReseau");
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, no, 31, 60, false), std::nullopt);
    QCOMPARE(m_base.db.scalar("SELECT Poste || ' ' || PlageInf || '->' || PlageSup FROM tGestionReseau").toString(),
             QString("POSTE-A 31->60"));
    QCOMPARE(a.plageDossardsPoste(rules::LienReseau::Individuel, m_epreuve), (rules::PlageDossards{31, 60}));
}

void TestGestionReseau::resultRangeNumbers_data()
{
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<int>("erreur"); // 0 accepted, -1 refused (0 is no range), else the runtime's error
    QTest::newRow("1") << qint64(1) << 0;
    QTest::newRow("negative") << qint64(-3) << 0;
    QTest::newRow("largest") << qint64(32767) << 0;
    QTest::newRow("smallest") << qint64(-32768) << 0;
    QTest::newRow("zero") << qint64(0) << -1;
    QTest::newRow("too large") << qint64(32768) << int(rt::kOverflow);
    QTest::newRow("too small") << qint64(-32769) << int(rt::kOverflow);
}

// A range number is a short whole number, sign aside; 0 is refused.
void TestGestionReseau::resultRangeNumbers()
{
    QFETCH(qint64, numero);
    QFETCH(int, erreur);
    rules::GestionReseau a(m_base.db, "POSTE-A");
    const qint32 course = static_cast<qint32>(m_course);
    if (erreur > 0) {
        try {
            a.AddPlageResultat(course, 0, numero);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.number(), erreur);
        }
    } else {
        const std::optional<Finding> refus = a.AddPlageResultat(course, 0, numero);
        QCOMPARE(refus ? refus->message : 0, erreur < 0 ? rules::message::kNoPlageHorsLimites : 0);
    }
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau WHERE NoPlageResultat = ?", {numero}),
             erreur == 0 ? 1 : 0);
    QCOMPARE(m_base.db.transactionDepth(), 0);
}

void TestGestionReseau::resultRangeLifecycle()
{
    Poste a(m_base.db.path(), "POSTE-A");
    Poste b(m_base.db.path(), "poste-b");
    const qint32 course = static_cast<qint32>(m_course);
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 1), std::nullopt);
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 1)->message, rules::message::kNoPlageUtilise);
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 0)->message, rules::message::kNoPlageHorsLimites);
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 2), std::nullopt);
    const qint32 r1 = a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = 1").toInt();
    const qint32 r2 = a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = 2").toInt();
    // A new range is held at once; the workstation's former one is freed.
    QCOMPARE(a.reseau.plageResultatPoste(course), qint16(2));
    QCOMPARE(b.reseau.UseReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(b.reseau.plageResultatPoste(course), qint16(1));
    // The claim freed the other range of the race, though another
    // workstation held it.
    QCOMPARE(a.reseau.plageResultatPoste(course), std::nullopt);

    // Another workstation's range is neither claimed, freed nor closed.
    QCOMPARE(a.reseau.UseReseauPlageResultat(r1)->message, rules::message::kNoPlageUtilise);
    QCOMPARE(a.reseau.FreeReseauPlageResultat(r1)->message, rules::message::kTenueAilleurs);
    QCOMPARE(a.reseau.ClotureReseauPlageResultat(r1)->message, rules::message::kTenueAilleurs);
    QCOMPARE(b.reseau.plageResultatPoste(course), qint16(1));

    QCOMPARE(a.reseau.FreeReseauPlageResultat(r2)->message, rules::message::kPasTenue);
    QCOMPARE(b.reseau.UseReseauPlageResultat(r2), std::nullopt);
    QCOMPARE(b.reseau.plageResultatPoste(course), qint16(2));
    QCOMPARE(a.reseau.UseReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(b.reseau.plageResultatPoste(course), std::nullopt);

    // Typing needs the range held here, read in the write transaction.
    QVERIFY(saisirResultat(a.db, "POSTE-A", course, 1));
    QVERIFY(!saisirResultat(b.db, "poste-b", course, 1));
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), 1);

    // Closing, then reopening.
    QCOMPARE(a.reseau.ClotureReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(a.reseau.ClotureReseauPlageResultat(r1)->message, rules::message::kCloturee);
    QVERIFY(!saisirResultat(a.db, "POSTE-A", course, 1));
    QCOMPARE(rules::GetListePlageCloture(a.db, course).liste(), QString("1"));
    QVERIFY(!rules::GetListePlageCloture(a.db, course).toutesCloturees);
    QCOMPARE(b.reseau.OpenReseauPlageResultat(r2)->message, rules::message::kPasCloturee);
    QCOMPARE(b.reseau.OpenReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(b.reseau.plageResultatPoste(course), qint16(1));
    QCOMPARE(m_base.count("SELECT Poste FROM tGestionReseau WHERE NoGestionReseau = ?", {r2}), 0);

    // A range that is gone.
    a.db.exec("DELETE FROM tGestionReseau WHERE NoGestionReseau = ?", {r2});
    QCOMPARE(b.reseau.UseReseauPlageResultat(r2)->message, rules::message::kPlageIntrouvable);
    QCOMPARE(b.reseau.FreeReseauPlageResultat(r2)->message, rules::message::kPlageIntrouvable);
    QCOMPARE(b.reseau.ClotureReseauPlageResultat(r2)->message, rules::message::kPlageIntrouvable);

    // Without a workstation name no range can be held.
    rules::GestionReseau anonyme(a.db, QString());
    QCOMPARE(anonyme.AddPlageResultat(course, 0, 9)->message, rules::message::kPosteInconnu);
}

// A range taken over ("Libérer", then "Utiliser" on this workstation's own
// range, then "Utiliser" on the other's): every other range of the race is
// free, the third workstation's too. That workstation taking its range back
// frees the one typed in now; a new range ("Ajouter une plage de résultats")
// frees only its own, and both type side by side again.
void TestGestionReseau::takeoverLeavesANewRangeForTypingBeside()
{
    Poste a(m_base.db.path(), "A");
    Poste b(m_base.db.path(), "B");
    Poste c(m_base.db.path(), "C");
    const qint32 course = static_cast<qint32>(m_course);
    const auto numero = [&](int n) {
        return a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = ?", {n}).toInt();
    };
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 1), std::nullopt);
    QCOMPARE(b.reseau.AddPlageResultat(course, 0, 2), std::nullopt);
    QCOMPARE(c.reseau.AddPlageResultat(course, 0, 3), std::nullopt);
    QCOMPARE(c.reseau.plageResultatPoste(course), qint16(3));
    // A takes B's range 2 over.
    QCOMPARE(a.reseau.FreeReseauPlageResultat(numero(1)), std::nullopt);
    QCOMPARE(a.reseau.UseReseauPlageResultat(numero(1)), std::nullopt);
    QCOMPARE(b.reseau.plageResultatPoste(course), std::nullopt);
    QCOMPARE(c.reseau.plageResultatPoste(course), std::nullopt);
    QCOMPARE(a.reseau.UseReseauPlageResultat(numero(2)), std::nullopt);
    QCOMPARE(a.reseau.plageResultatPoste(course), qint16(2));
    QVERIFY(!saisirResultat(c.db, "C", course, 3));
    // C takes its range 3 back: A's goes.
    QCOMPARE(c.reseau.UseReseauPlageResultat(numero(3)), std::nullopt);
    QCOMPARE(a.reseau.plageResultatPoste(course), std::nullopt);
    QVERIFY(!saisirResultat(a.db, "A", course, 2));
    // A takes range 2 again (C's goes); C adds range 4: both type.
    QCOMPARE(a.reseau.UseReseauPlageResultat(numero(2)), std::nullopt);
    QCOMPARE(c.reseau.plageResultatPoste(course), std::nullopt);
    QCOMPARE(c.reseau.AddPlageResultat(course, 0, 4), std::nullopt);
    QCOMPARE(a.reseau.plageResultatPoste(course), qint16(2));
    QCOMPARE(c.reseau.plageResultatPoste(course), qint16(4));
    QVERIFY(saisirResultat(a.db, "A", course, 2));
    QVERIFY(saisirResultat(c.db, "C", course, 4));
    // Range 3, free, is closed by whoever ends it.
    QCOMPARE(c.reseau.ClotureReseauPlageResultat(numero(3)), std::nullopt);
}

// Both workstations saw the range free; the one that writes second loses:
// the range is in use.
void TestGestionReseau::claimRaceHasOneWinner()
{
    Poste a(m_base.db.path(), "A");
    Poste b(m_base.db.path(), "B");
    QCOMPARE(a.reseau.AddPlageResultat(m_course, 0, 1), std::nullopt);
    const qint32 r1 = a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau").toInt();
    QCOMPARE(a.reseau.FreeReseauPlageResultat(r1), std::nullopt);
    QVERIFY(a.reseau.plagesEpreuve(rules::LienReseau::Individuel, m_epreuve).first().poste.isEmpty());
    QVERIFY(b.reseau.plagesEpreuve(rules::LienReseau::Individuel, m_epreuve).first().poste.isEmpty());
    QCOMPARE(b.reseau.UseReseauPlageResultat(r1), std::nullopt);
    const std::optional<Finding> perdu = a.reseau.UseReseauPlageResultat(r1);
    QCOMPARE(perdu, (Finding{.message = rules::message::kNoPlageUtilise}));
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau WHERE Poste = 'B'"), 1);
}

void TestGestionReseau::claimOfARange_data()
{
    // Range 1 as it stands when A claims it; range 2 of the same race is
    // held by C. Afterwards: "range 1 holder, range 2 holder".
    QTest::addColumn<QString>("poste");
    QTest::addColumn<bool>("cloturee");
    QTest::addColumn<QString>("demandeur"); // the workstation that claims
    QTest::addColumn<int>("message");       // 0: claimed
    QTest::addColumn<QString>("apres");
    QTest::newRow("free") << "" << false << "A" << 0 << "A,";
    QTest::newRow("held by another workstation") << "B" << false << "A" << rules::message::kNoPlageUtilise << "B,C";
    QTest::newRow("held by this workstation") << "A" << false << "A" << rules::message::kNoPlageUtilise << "A,C";
    QTest::newRow("held by this workstation, other case")
        << "a" << false << "A" << rules::message::kNoPlageUtilise << "a,C";
    // The claim does not look at the closing (the list does not offer it).
    QTest::newRow("closed") << "" << true << "A" << 0 << "A,";
    QTest::newRow("gone") << "-" << false << "A" << rules::message::kPlageIntrouvable << ",C";
    // A workstation without a name holds nothing and frees nobody's range.
    QTest::newRow("no workstation name") << "" << false << "" << rules::message::kPosteInconnu << ",C";
}

// "Utiliser la plage de résultats": a range that a workstation holds, this
// one too, is refused with 1188 and nothing changes; a claimed range frees
// every other range of the race, whoever held it.
void TestGestionReseau::claimOfARange()
{
    QFETCH(QString, poste);
    QFETCH(bool, cloturee);
    QFETCH(QString, demandeur);
    QFETCH(int, message);
    QFETCH(QString, apres);
    const auto plage = [this](int numero, const QString &tenue, bool close) {
        return static_cast<qint32>(m_base.insert("INSERT INTO tGestionReseau (NoCourse, NoPlageResultat, Poste, "
                                                 "PlageResultatCloture) VALUES (?, ?, ?, ?)",
                                                 {m_course, numero, tenue, close ? -1 : 0}));
    };
    const qint32 r1 = plage(1, poste, cloturee);
    plage(2, "C", false);
    if (poste == "-")
        m_base.db.exec("DELETE FROM tGestionReseau WHERE NoGestionReseau = ?", {r1});
    rules::GestionReseau a(m_base.db, demandeur);
    const std::optional<Finding> refus = a.UseReseauPlageResultat(r1);
    QCOMPARE(refus ? refus->message : 0, message);
    if (refus)
        QCOMPARE(refus->context, QString());
    QStringList postes;
    for (int numero : {1, 2})
        postes << m_base.db.scalar("SELECT COALESCE(Poste, '') FROM tGestionReseau WHERE NoPlageResultat = ?", {numero})
                      .toString();
    QCOMPARE(postes.join(','), apres);
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau WHERE PlageResultatCloture <> 0"), cloturee ? 1 : 0);
}

void TestGestionReseau::reopenErasesPlacesOnlyWhenDone()
{
    rules::GestionReseau a(m_base.db, "A");
    QCOMPARE(a.AddPlageResultat(m_course, 0, 1), std::nullopt);
    const qint32 r1 = m_base.db.scalar("SELECT NoGestionReseau FROM tGestionReseau").toInt();
    QVERIFY(saisirResultat(m_base.db, "A", m_course, 1));
    QVERIFY(saisirResultat(m_base.db, "A", m_course, 1));
    QCOMPARE(m_base.count("SELECT max(PlacePlage) FROM tResultat"), 2);
    // Not closed: the reopening is refused and the places stay.
    QCOMPARE(a.OpenReseauPlageResultat(r1)->message, rules::message::kPasCloturee);
    QCOMPARE(m_base.count("SELECT count(Place) FROM tResultat"), 2);
    QCOMPARE(a.ClotureReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(a.OpenReseauPlageResultat(r1), std::nullopt);
    QCOMPARE(m_base.count("SELECT count(Place) FROM tResultat"), 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), 2);
    // A range with results cannot be renumbered.
    QCOMPARE(a.AddPlageResultat(m_course, r1, 5)->message, rules::message::kPlageAvecResultats);
}

void TestGestionReseau::deleteKeepsRangesWithResults()
{
    rules::GestionReseau a(m_base.db, "A");
    QCOMPARE(a.AddPlageResultat(m_course, 0, 1), std::nullopt);
    QCOMPARE(a.AddPlageResultat(m_course, 0, 2), std::nullopt);
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Individuel, m_epreuve, 0, 1, 99, false), std::nullopt);
    QVERIFY(saisirResultat(m_base.db, "A", m_course, 2));
    const QList<QVariantMap> rows = m_base.db.rows("SELECT NoGestionReseau, NoPlageResultat FROM tGestionReseau "
                                                   "ORDER BY NoGestionReseau");
    QCOMPARE(a.DeleteReseauPlageSaisie(rows.at(1).value("nogestionreseau").toInt())->message,
             rules::message::kPlageAvecResultats);
    QList<qint32> tous;
    for (const QVariantMap &r : rows)
        tous << r.value("nogestionreseau").toInt();
    QCOMPARE(a.DeleteReseauAllPlageSaisie(tous), 2);
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau"), 1);
    QCOMPARE(a.DeleteReseauPlageSaisie(tous.first()), std::nullopt); // gone already: fine
}

void TestGestionReseau::rangeWithoutTypedRow_data()
{
    QTest::addColumn<QString>("colonnes"); // of the range's one row besides its race, range and position
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<bool>("resultat");
    // The row "Nouveau" left open in the range, empty times as the grid
    // writes them.
    QTest::newRow("row nobody typed") << "performancen, performanceindn, tpsreel"
                                      << QVariantList{99999999, 99999999, 99999999} << false;
    QTest::newRow("a real time alone") << "performancen, tpsreel, tpsreelformate"
                                       << QVariantList{99999999, 3010, "30'10''"} << true;
    QTest::newRow("a time alone") << "performance, performancen" << QVariantList{"30'10''", 3010} << true;
    QTest::newRow("a status alone") << "performance, performancen" << QVariantList{"DNF", 99999999} << true;
}

// Whether a range has results decides whether it may be deleted or
// renumbered: a row nobody typed there is none, a row with only a real time
// typed is one.
void TestGestionReseau::rangeWithoutTypedRow()
{
    QFETCH(QString, colonnes);
    QFETCH(QVariantList, valeurs);
    QFETCH(bool, resultat);
    rules::GestionReseau a(m_base.db, "A");
    const qint32 course = static_cast<qint32>(m_course);
    QCOMPARE(a.AddPlageResultat(course, 0, 1), std::nullopt);
    QCOMPARE(a.AddPlageResultat(course, 0, 2), std::nullopt);
    QList<qint32> plages;
    for (const QString &no :
         test::firstColumn(m_base.db, "SELECT NoGestionReseau FROM tGestionReseau ORDER BY NoPlageResultat"))
        plages << no.toInt();
    // The same row in both ranges.
    const QString marques = QStringList(valeurs.size(), QStringLiteral("?")).join(QLatin1Char(','));
    for (int plage : {1, 2})
        m_base.db.exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoPlageResultat, PlacePlage, %1) "
                                      "VALUES (?, ?, 1, %2)")
                           .arg(colonnes, marques),
                       QVariantList{course, plage} + valeurs);
    QCOMPARE(rules::IsCourseHaveResultatIndivForPlage(m_base.db, course, 1), resultat);
    QVERIFY(!rules::IsCourseHaveResultatIndivForPlage(m_base.db, course, 3));
    // Renumbered, range 1 keeps its row.
    const std::optional<Finding> renumerotee = a.AddPlageResultat(course, plages[0], 5);
    QCOMPARE(renumerotee ? renumerotee->message : 0, resultat ? rules::message::kPlageAvecResultats : 0);
    QCOMPARE(test::firstColumn(m_base.db, "SELECT NoPlageResultat FROM tResultat ORDER BY NoResultat"),
             (QStringList{resultat ? "1" : "5", "2"}));
    // Deleted alone, or with every range without results.
    const std::optional<Finding> supprimee = a.DeleteReseauPlageSaisie(plages[0]);
    QCOMPARE(supprimee ? supprimee->message : 0, resultat ? rules::message::kPlageAvecResultats : 0);
    QCOMPARE(a.DeleteReseauAllPlageSaisie(plages), resultat ? 0 : 1);
    QCOMPARE(m_base.count("SELECT count(*) FROM tGestionReseau"), resultat ? 2 : 0);
}

// Two real processes on one file claim, free, close and reopen the race's
// ranges and type results in their own ones.
void TestGestionReseau::twoProcesses()
{
    rules::GestionReseau init(m_base.db, "INIT");
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(init.AddPlageResultat(m_course, 0, n), std::nullopt);
    m_base.db.exec("UPDATE tGestionReseau SET Poste = ''");
    const QString path = m_base.db.path();
    m_base.db.close();

    QList<std::shared_ptr<QProcess>> processes;
    for (const QString &poste : {QStringLiteral("POSTE-A"), QStringLiteral("POSTE-BB")}) {
        auto p = std::make_shared<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kWorkerPoste, poste);
        env.insert(kWorkerFile, path);
        env.insert(kWorkerRace, QString::number(m_course));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p->waitForStarted());
        processes << p;
    }
    int stored = 0;
    for (const auto &p : processes) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        stored += QString::fromLatin1(p->readAllStandardOutput()).trimmed().toInt();
    }
    m_base.db.open(path);
    QVERIFY(stored > 0);
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), stored);
    QCOMPARE(m_base.count("SELECT count(*) FROM (SELECT NoPlageResultat, PlacePlage FROM tResultat "
                          "GROUP BY NoPlageResultat, PlacePlage HAVING count(*) > 1)"),
             0);
    // Places within a range run 1, 2, 3 ... without a gap.
    QCOMPARE(m_base.count("SELECT count(*) FROM (SELECT NoPlageResultat FROM tResultat GROUP BY NoPlageResultat "
                          "HAVING max(PlacePlage) <> count(*))"),
             0);
    QCOMPARE(m_base.db.scalar("PRAGMA integrity_check").toString(), QString("ok"));
}

// A workstation whose range another one freed (by claiming a range of the
// race) is refused any new row in it, through the results' own writers: a
// new row, an inserted row. Once a third workstation holds the range, it
// goes on numbering after the rows already there.
void TestGestionReseau::rowsRefusedInAFreedRange()
{
    m_base.db.exec("UPDATE tCompetition SET UtilisationReseau = -1");
    Poste a(m_base.db.path(), "POSTE-A");
    Poste b(m_base.db.path(), "POSTE-B");
    Poste c(m_base.db.path(), "POSTE-C");
    const qint32 course = static_cast<qint32>(m_course);
    QCOMPARE(a.reseau.AddPlageResultat(course, 0, 1), std::nullopt);
    QCOMPARE(b.reseau.AddPlageResultat(course, 0, 2), std::nullopt);
    const qint32 r1 = a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = 1").toInt();
    const qint32 r2 = a.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = 2").toInt();
    // What each workstation's results page knows of its range when shown.
    const auto contexte = [course](Poste &p, const QString &poste, qint16 plage) {
        return rules::chargerContexte(p.db, course, {.defined = true, .active = true, .numero = plage, .poste = poste});
    };
    const rules::ContexteCourse enA = contexte(a, "POSTE-A", 1);
    rules::AjouterEnFin(a.db, enA);
    const qint64 deuxieme = rules::AjouterEnFin(a.db, enA);
    const QString lignes = "SELECT group_concat(NoPlageResultat || ':' || PlacePlage, ' ') FROM "
                           "(SELECT * FROM tResultat ORDER BY NoResultat)";
    QCOMPARE(m_base.db.scalar(lignes).toString(), QString("1:1 1:2"));

    // B claims its range again: every other range of the race is freed.
    QCOMPARE(b.reseau.FreeReseauPlageResultat(r2), std::nullopt);
    QCOMPARE(b.reseau.UseReseauPlageResultat(r2), std::nullopt);
    const auto refuse = [](const std::function<void()> &ecrire) {
        try {
            ecrire();
        } catch (const Error &e) {
            return e.number() == customError(rules::message::kPlagePerdue);
        }
        return false;
    };
    QVERIFY(refuse([&] { rules::AjouterEnFin(a.db, enA); }));
    QVERIFY(refuse([&] { rules::Inserer(a.db, enA, deuxieme); }));
    QCOMPARE(m_base.db.scalar(lignes).toString(), QString("1:1 1:2"));

    // A third workstation takes the range over; the first one is still
    // refused, the new holder numbers on.
    QCOMPARE(c.reseau.UseReseauPlageResultat(r1), std::nullopt);
    QVERIFY(refuse([&] { rules::AjouterEnFin(a.db, enA); }));
    rules::AjouterEnFin(c.db, contexte(c, "POSTE-C", 1));
    QCOMPARE(m_base.db.scalar(lignes).toString(), QString("1:1 1:2 1:3"));
    // A closed range takes no row either, even from its last holder.
    QCOMPARE(c.reseau.ClotureReseauPlageResultat(r1), std::nullopt);
    QVERIFY(refuse([&] { rules::AjouterEnFin(c.db, contexte(c, "POSTE-C", 1)); }));
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat"), 3);
}

// The category recomputation of one workstation meets unreadable birth
// texts; while its box about them is open, a second workstation (another
// process) commits a result within a second: the box waits outside the write.
void TestGestionReseau::otherStationWritesWhileCategoryFindingsShow()
{
    GestionReseau init(m_base.db, "INIT");
    QCOMPARE(init.AddPlageResultat(m_course, 0, 1), std::nullopt);
    m_base.db.exec("UPDATE tGestionReseau SET Poste = ''");
    const qint64 compet = m_base.db.scalar("SELECT min(NoCompetition) FROM tCompetition").toLongLong();
    const QString sql = "INSERT INTO tAthlete (NoCompetition, Nom, Sexe, AnneeNaissance, Categorie) VALUES (?,?,?,?,?)";
    m_base.db.exec(sql, {compet, "LISIBLE", "M", "1984", "XX"});
    m_base.db.exec(sql, {compet, "ILLISIBLE", "F", "abc", "XX"});

    OtherStationWhileBoxShows ui(m_base.db.path(), m_course);
    reference::MajCategorieAthletes(m_base.db, ui, {}, QDate(2025, 3, 10), static_cast<qint32>(compet),
                                    {.reference = QDate(2025, 3, 10)});
    QCOMPARE(ui.errorDialogs.size(), 1);
    QCOMPARE(ui.otherExitCodes, QList<int>{0});
    QCOMPARE(m_base.count("SELECT count(*) FROM tResultat WHERE NoCourse = ?", {m_course}), 1);
    QCOMPARE(m_base.db.scalar("SELECT Poste FROM tGestionReseau WHERE NoCourse = ?", {m_course}).toString(),
             QString("POSTE-B"));
    QVERIFY(m_base.db.scalar("SELECT Categorie FROM tAthlete WHERE Nom = 'ILLISIBLE'").isNull());
    QVERIFY(m_base.db.scalar("SELECT Categorie FROM tAthlete WHERE Nom = 'LISIBLE'").toString() != "XX");
}

void TestGestionReseau::ekidenTeamsInTheRange_data()
{
    // The workstation holds 21 -> 50 on the Ekiden event (whole tens).
    QTest::addColumn<QList<qint32>>("relais"); // the team's leg bibs (0 for none)
    QTest::addColumn<qint32>("dizaine");
    QTest::addColumn<bool>("hors");

    QTest::newRow("no leg") << QList<qint32>{} << 0 << false;
    QTest::newRow("legs without bib") << QList<qint32>{0, 0} << 0 << false;
    QTest::newRow("first block of the range") << QList<qint32>{21, 22, 23} << 20 << false;
    QTest::newRow("last block of the range") << QList<qint32>{41, 49} << 40 << false;
    QTest::newRow("tenth leg ends the block") << QList<qint32>{41, 50} << 50 << true;
    QTest::newRow("block above the range") << QList<qint32>{51, 55} << 50 << true;
    QTest::newRow("block below the range") << QList<qint32>{11, 12} << 10 << true;
}

void TestGestionReseau::ekidenTeamsInTheRange()
{
    QFETCH(QList<qint32>, relais);
    QFETCH(qint32, dizaine);
    QFETCH(bool, hors);
    const qint64 compet = m_base.db.scalar("SELECT min(NoCompetition) FROM tCompetition").toLongLong();
    const qint64 ekiden =
        m_base.insert("INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve) VALUES (?, 'Ekiden')", {compet});
    rules::GestionReseau a(m_base.db, "POSTE-A");
    // The tens rule holds for the first range of an Ekiden event too.
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Ekiden, ekiden, 0, 20, 50, true)->message, rules::message::kDizaines);
    QCOMPARE(a.AddPlageDossard(rules::LienReseau::Ekiden, ekiden, 0, 21, 50, true), std::nullopt);
    const std::optional<rules::PlageDossards> plage = a.plageDossardsPoste(rules::LienReseau::Ekiden, ekiden);
    QCOMPARE(plage, (rules::PlageDossards{21, 50}));
    // No bib range of the individual event with the same number.
    QCOMPARE(a.plageDossardsPoste(rules::LienReseau::Individuel, ekiden), std::nullopt);

    auto equipe = [&](const QList<qint32> &bibs) {
        const qint64 e = m_base.insert("INSERT INTO tEngagementEkiden (NoEpreuveCompetition) VALUES (?)", {ekiden});
        int ordre = 0;
        for (qint32 b : bibs)
            m_base.insert("INSERT INTO tCompositionRelais (NoEngagement, OrdreAthlete, Dossard) VALUES (?, ?, ?)",
                          {e, ++ordre, b});
        return static_cast<qint32>(e);
    };
    const qint32 team = equipe(relais);
    // Another team of the event with higher bibs: the team's own tens count.
    equipe({91, 92});
    QCOMPARE(rules::GetDizaineDossardMax(m_base.db, static_cast<qint32>(ekiden), team), dizaine);
    QCOMPARE(rules::IsEquipeHorsPlage(plage, dizaine), hors);
    QCOMPARE(rules::IsEquipeHorsPlage(std::nullopt, dizaine), false);
    QCOMPARE(rules::GetDizaineDossardMax(m_base.db, static_cast<qint32>(ekiden), 0), 90);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kWorkerPoste)) {
        QCoreApplication app(argc, argv);
        return worker();
    }
    if (qEnvironmentVariableIsSet(kResultPoste)) {
        QCoreApplication app(argc, argv);
        return resultWorker();
    }
    QCoreApplication app(argc, argv);
    TestGestionReseau test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gestionreseau.moc"
