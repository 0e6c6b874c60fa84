// Record detection over the results of a race or a competition, and the
// deletion of candidates with their marks and flags.

#include "RulesFixture.h"

#include "records/SaisieRecords.h"
#include "rules/DetectionRecords.h"

#include <QTest>

using namespace qp;
using namespace qp::rules;

namespace
{

// Checks record detection from end to end: a test stores reference records and results in a fresh
// database, runs DetecterRecords, then reads back the candidates in tRecordAthlete, the 'R' mark
// on the result and the flag on the race. SupprimerRecordsCourse is checked to take the same three
// away. The last tests cover the checking, saving, listing and deletion of the reference records.
// For races, course() comes first, as it inserts the events that the others refer to by code, and
// its Course is then passed to resultat() and detecter().
struct Course {
    qint32 competition = 0;
    qint32 course = 0;
    qint32 epreuve = 0;
};

// One row of tRecord as the data tables write it. The order of the fields matters, since the rows
// fill them by position.
struct RecordRef {
    QString niveau;
    QString categorie;
    QString sexe;
    // Goes with the level: a department for D, a league for R, empty for N.
    QString rattachement;
    // In the sign the table uses: negative for events where larger is better, so 18000 is written
    // -18000.
    qint32 perf = 0;
    QString chrono = "E";
};

} // namespace

// Lets addColumn and QFETCH carry the list inside a QVariant. The macro must stand outside any
// namespace, hence its place after the anonymous one.
Q_DECLARE_METATYPE(QList<RecordRef>)

class TestDetectionRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and before each row of a data table, so the keys, records and
    // candidates of one row never reach the next.
    void init() { m_base.fresh(); }
    void detection_data();
    void detection();
    void rerunAddsNothingAndKeepsValidated();
    void emptyPerformancesSkippedRaceFlagged();
    void wholeCompetitionFlagsEveryRace();
    void deletingOneResultsCandidates();
    void failingWriteChangesNothing();
    void unreadableBirthDateIsAFinding();
    void ekidenTeamEntries();
    void referenceRecordChecked_data();
    void referenceRecordChecked();
    void referenceRecordSaved();
    void referenceRecordNumericPerformance_data();
    void referenceRecordNumericPerformance();

private:
    // With competition 0 a new competition is made; a nonzero key adds one more race to that
    // competition.
    Course course(const QString &codeAppel = "261", const QString &ordreTri = "C", qint32 competition = 0);
    // The performance is a QVariant so that a test can store NULL as well as a number. The default
    // department and league are those of the D and R records used in most rows. Returns the key of
    // the tResultat row.
    qint32 resultat(const Course &c, const QString &categorie, const QString &sexe, const QVariant &perf,
                    const QVariant &naissance = {}, const QString &dept = "075", const QString &ligue = "IDF");
    void record(const RecordRef &r, const QString &codeAppel = "261");
    QStringList candidats();
    BilanDetection detecter(const Course &c, bool toute = false);

    rulestest::Base m_base;
};

Course TestDetectionRecords::course(const QString &codeAppel, const QString &ordreTri, qint32 competition)
{
    Course c;
    c.competition = competition;
    if (c.competition == 0) {
        c.competition = static_cast<qint32>(m_base.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, "
                                                          "debutcompetition) VALUES (3, 'Route', '2026-03-01')"));
        // A test may make two competitions, and the events are shared between them, so the second
        // insert must pass over the rows already there. The sort order 'C' is for events where
        // smaller is better, 'D' for those where larger is.
        m_base.db.exec("INSERT OR IGNORE INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord) VALUES "
                       "('261', '10 km route', 'C', 'Rd'), ('300', '60 m', 'C', 'Mp'), ('850', 'Heure', 'D', 'Rd')");
    }
    c.epreuve = static_cast<qint32>(m_base.insert(
        "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Epreuve')", {c.competition}));
    // The flag starts at 0, so a later -1 can come only from the detection.
    c.course = static_cast<qint32>(m_base.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, codeappel, "
                                                 "detectionrecord) VALUES (?, 'Course', ?, 0)",
                                                 {c.epreuve, codeAppel}));
    Q_UNUSED(ordreTri);
    return c;
}

qint32 TestDetectionRecords::resultat(const Course &c, const QString &categorie, const QString &sexe,
                                      const QVariant &perf, const QVariant &naissance, const QString &dept,
                                      const QString &ligue)
{
    // Three rows in a fixed order, each holding the key of the one before: athlete, entry, result.
    // Category, sex, birth date, department and league belong to the athlete, and the result
    // reaches them through its entry.
    const qlonglong athlete =
        m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe, "
                      "anneenaissance, nodept, noligue) VALUES (?, 'Durand', 'Luc', ?, ?, ?, ?, ?)",
                      {c.competition, categorie, sexe, naissance, dept, ligue});
    const qlonglong engagement = m_base.insert(
        "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)", {c.epreuve, athlete});
    return static_cast<qint32>(m_base.insert(
        "INSERT INTO tResultat (noengagement, nocourse, performancen) VALUES (?, ?, ?)", {engagement, c.course, perf}));
}

void TestDetectionRecords::record(const RecordRef &r, const QString &codeAppel)
{
    // The performance text is just the digits of the number. The holder's name is the same for
    // every record; detection() looks for it in the candidate's nomref.
    m_base.db.exec(
        "INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, chrono, performance, "
        "performancen, nom, prenom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Holder', 'Jean')",
        {codeAppel, r.categorie, r.sexe, r.niveau, r.rattachement, r.chrono, QString::number(r.perf), r.perf});
}

// "level:category:reference" of every candidate, by key.
QStringList TestDetectionRecords::candidats()
{
    QStringList out;
    // Key order is the order of creation, so an expected list also fixes the order in which
    // candidates are written.
    for (const QVariantMap &r : m_base.db.rows("SELECT * FROM tRecordAthlete ORDER BY norecordathlete"))
        out << QString("%1:%2:%3")
                   .arg(r["record"].toString(), r["categorierecord"].toString(), r["performancerefn"].toString());
    return out;
}

BilanDetection TestDetectionRecords::detecter(const Course &c, bool toute)
{
    // Race 0 asks for the whole competition. The date is fixed to the day of the competition, so
    // the outcome does not hang on the day the tests run.
    return DetecterRecords(
        m_base.db, {.noCompetition = c.competition, .noCourse = toute ? 0 : c.course, .aujourdhui = QDate(2026, 3, 1)});
}

void TestDetectionRecords::detection_data()
{
    QTest::addColumn<QList<RecordRef>>("records");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QVariant>("naissance");
    QTest::addColumn<qint32>("perf");
    QTest::addColumn<QStringList>("attendu");

    // Each level is harder than the one before: 3000, 2900, 2800. One time can thus reach the
    // first, the first two or all three.
    const QList<RecordRef> dRn{
        {"D", "SE", "M", "075", 3000}, {"R", "SE", "M", "IDF", 2900}, {"N", "SE", "M", "", 2800}};
    // Equalling a record is enough: 3000 against 3000 makes a candidate.
    QTest::newRow("D equalled") << dRn << "261"
                                << "SE"
                                << "M" << QVariant() << 3000 << QStringList{"D:SE:3000"};
    // 2900 beats 3000 and equals 2900 but stays above 2800, so the N level gives nothing.
    QTest::newRow("D beaten, R equalled") << dRn << "261"
                                          << "SE"
                                          << "M" << QVariant() << 2900 << QStringList{"D:SE:3000", "R:SE:2900"};
    QTest::newRow("every level beaten") << dRn << "261"
                                        << "SE"
                                        << "M" << QVariant() << 2799
                                        << QStringList{"D:SE:3000", "R:SE:2900", "N:SE:2800"};
    // One unit over the easiest record, the other side of the limit from the first row.
    QTest::newRow("worse than every record") << dRn << "261"
                                             << "SE"
                                             << "M" << QVariant() << 3001 << QStringList{};
    // The time is far better than the record, so an empty list can come only from the department:
    // the athlete is in 075, the record in 092.
    QTest::newRow("D of another department") << QList<RecordRef>{{"D", "SE", "M", "092", 5000}} << "261"
                                             << "SE"
                                             << "M" << QVariant() << 1000 << QStringList{};
    QTest::newRow("R of another league") << QList<RecordRef>{{"R", "SE", "M", "BRE", 5000}} << "261"
                                         << "SE"
                                         << "M" << QVariant() << 1000 << QStringList{};
    QTest::newRow("other sex") << QList<RecordRef>{{"N", "SE", "F", "", 5000}} << "261"
                               << "SE"
                               << "M" << QVariant() << 1000 << QStringList{};
    // A manual record is compared as stored, whatever its mask.
    QTest::newRow("manual record, seconds mask: equal") << QList<RecordRef>{{"N", "SE", "M", "", 30, "M"}} << "300"
                                                        << "SE"
                                                        << "M" << QVariant() << 30 << QStringList{"N:SE:30"};
    QTest::newRow("manual record, tenths mask: worse") << QList<RecordRef>{{"N", "SE", "M", "", 295, "M"}} << "300"
                                                       << "SE"
                                                       << "M" << QVariant() << 296 << QStringList{};
    QTest::newRow("manual record, tenths mask: better") << QList<RecordRef>{{"N", "SE", "M", "", 295, "M"}} << "300"
                                                        << "SE"
                                                        << "M" << QVariant() << 294 << QStringList{"N:SE:295"};
    // Larger is better: the record is stored negative.
    QTest::newRow("distance beaten") << QList<RecordRef>{{"N", "SE", "M", "", -18000}} << "850"
                                     << "SE"
                                     << "M" << QVariant() << 18001 << QStringList{"N:SE:-18000"};
    // Results are stored positive and these records negative. 17999 stands for -17999, which is
    // above -18000 and so no record; 18001 in the row before stands for -18001 and beats it.
    QTest::newRow("distance short of the record") << QList<RecordRef>{{"N", "SE", "M", "", -18000}} << "850"
                                                  << "SE"
                                                  << "M" << QVariant() << 17999 << QStringList{};
    // A time of 1000 beats all four, so the candidates show exactly which categories were
    // searched.
    const QList<RecordRef> veterans{{"N", "SE", "M", "", 2000},
                                    {"N", "VE", "M", "", 2100},
                                    {"N", "V2", "M", "", 2200},
                                    {"N", "M45", "M", "", 2300}};
    // Without a birth date the age group is unknown, so V2 and M45 are left out although their
    // records are beaten.
    QTest::newRow("VE without birth date: VE and SE")
        << veterans << "261"
        << "VE"
        << "M" << QVariant() << 1000 << QStringList{"N:SE:2000", "N:VE:2100"};
    // Born in 1974, the athlete turns 52 in 2026. That gives V2 and M50; no M50 record exists
    // here, and the M45 one is not his.
    QTest::newRow("VE born 1974: its V2 and M50 categories")
        << veterans << "261"
        << "VE"
        << "M" << QVariant("1974") << 1000 << QStringList{"N:SE:2000", "N:VE:2100", "N:V2:2200"};
    // A Vx category brings in VE and SE but no Mx one; the next row shows the same from the Mx
    // side, where V2 is left out.
    QTest::newRow("a Vx category") << veterans << "261"
                                   << "V2"
                                   << "M" << QVariant() << 1000 << QStringList{"N:SE:2000", "N:VE:2100", "N:V2:2200"};
    QTest::newRow("an Mx category") << veterans << "261"
                                    << "M45"
                                    << "M" << QVariant() << 1000 << QStringList{"N:SE:2000", "N:VE:2100", "N:M45:2300"};
    // A junior is compared with the senior record as well, and one result can make a candidate in
    // each category.
    QTest::newRow("two record categories, two candidates")
        << QList<RecordRef>{{"D", "JU", "M", "075", 3100}, {"D", "SE", "M", "075", 3000}} << "261"
        << "JU"
        << "M" << QVariant() << 2999 << QStringList{"D:JU:3100", "D:SE:3000"};
}

void TestDetectionRecords::detection()
{
    QFETCH(QList<RecordRef>, records);
    QFETCH(QString, code);
    QFETCH(QString, categorie);
    QFETCH(QString, sexe);
    QFETCH(QVariant, naissance);
    QFETCH(qint32, perf);
    QFETCH(QStringList, attendu);

    const Course c = course(code);
    for (const RecordRef &r : records)
        record(r, code);
    const qint32 res = resultat(c, categorie, sexe, perf, naissance);
    const BilanDetection bilan = detecter(c);

    QCOMPARE(candidats(), attendu);
    QCOMPARE(bilan.candidats, attendu.size());
    // One mark per result, however many candidates it gave; without a candidate the column stays
    // empty.
    QCOMPARE(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {res}).toString(),
             attendu.isEmpty() ? QString() : QString("R"));
    // The flag says that the detection has run, not that it found something: rows that expect no
    // candidate get -1 too.
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {c.course}), -1);
    if (!attendu.isEmpty()) {
        const QVariantMap r = m_base.db.rows("SELECT * FROM tRecordAthlete ORDER BY norecordathlete").front();
        // A race result is held in noresultat1 and leaves noresultat2 null; team entries do the
        // reverse, as ekidenTeamEntries shows.
        QCOMPARE(r["noresultat1"].toInt(), res);
        QVERIFY(r["noresultat2"].isNull());
        QCOMPARE(r["statutih"].toInt(), 0);
        QCOMPARE(r["nomref"].toString(), QString("Holder"));
        // The label ends with the event's name from tEpreuve, so the expected ending follows the
        // code of the row.
        QVERIFY(r["librecord"].toString().endsWith(code == "261"   ? " - 10 km route"
                                                   : code == "300" ? " - 60 m"
                                                                   : " - Heure"));
    }
}

void TestDetectionRecords::rerunAddsNothingAndKeepsValidated()
{
    const Course c = course();
    record({"D", "SE", "M", "075", 3000});
    record({"N", "SE", "M", "", 2900});
    // 2800 beats both 3000 and 2900, which gives the two candidates the second run must find
    // again.
    resultat(c, "SE", "M", 2800);
    QCOMPARE(detecter(c).candidats, 2);
    // Stands for a candidate validated and relabelled by hand, which a second run must not
    // overwrite.
    m_base.db.exec("UPDATE tRecordAthlete SET statutih = -1, librecord = 'Validé à la main' WHERE record = 'N'");
    // The reference record changed since: the candidates keep their first values.
    m_base.db.exec("UPDATE tRecord SET performancen = 2950 WHERE record = 'N'");

    const BilanDetection again = detecter(c);
    // Nothing is added, yet the result is counted as marked again: the two counters are
    // independent.
    QCOMPARE(again.candidats, 0);
    QCOMPARE(again.marques, 1);
    // 2800 would beat the changed record of 2950 as well, so a candidate made anew would read 2950
    // here, not 2900.
    QCOMPARE(candidats(), (QStringList{"D:SE:3000", "N:SE:2900"}));
    QCOMPARE(m_base.db.scalar("SELECT librecord FROM tRecordAthlete WHERE record = 'N'").toString(),
             QString("Validé à la main"));
    QCOMPARE(m_base.count("SELECT statutih FROM tRecordAthlete WHERE record = 'N'"), -1);
}

void TestDetectionRecords::emptyPerformancesSkippedRaceFlagged()
{
    const Course c = course();
    const Course vide = course("261", "C", c.competition);
    // NULL instead of the 0 set by course(), so that a flag left alone can be told from one
    // written back as 0.
    m_base.db.exec("UPDATE tCourse SET detectionrecord = NULL WHERE nocourse = ?", {vide.course});
    // The hardest case for the skipping: a 0 would beat this record and a 99999999 would equal it,
    // so either would become a candidate if it were compared.
    record({"N", "SE", "M", "", 99999999});
    const qint32 nul = resultat(c, "SE", "M", QVariant());
    const qint32 zero = resultat(c, "SE", "M", 0);
    const qint32 absent = resultat(c, "SE", "M", 99999999);
    // A mark already present shows that a skipped result is not written to at all, not even to
    // clear it.
    m_base.db.exec("UPDATE tResultat SET record = 'X' WHERE noresultat = ?", {zero});

    const BilanDetection bilan = detecter(c, true);
    // Skipped results are still counted as read.
    QCOMPARE(bilan.resultats, 3);
    QCOMPARE(bilan.marques, 0);
    QCOMPARE(candidats(), QStringList{});
    QVERIFY(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {nul}).isNull());
    QCOMPARE(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {zero}).toString(), QString("X"));
    QVERIFY(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {absent}).isNull());
    // One race has results, and that is enough to flag it, even when all of them are skipped.
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {c.course}), -1);
    // A race without any result keeps its flag as it was.
    QVERIFY(m_base.db.scalar("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {vide.course}).isNull());
}

void TestDetectionRecords::wholeCompetitionFlagsEveryRace()
{
    const Course a = course();
    const Course b = course("261", "C", a.competition);
    // A second competition, whose result beats the record by more than the others; it must stay
    // out of the detection.
    const Course autre = course(); // another competition
    record({"N", "SE", "M", "", 3000});
    resultat(a, "SE", "M", 2900);
    resultat(b, "SE", "M", 3100);
    const qint32 ailleurs = resultat(autre, "SE", "M", 2000);

    const BilanDetection bilan = detecter(a, true);
    QCOMPARE(bilan.resultats, 2);
    // Race a gives the one candidate with 2900; 3100 in race b is slower than 3000.
    QCOMPARE(candidats(), QStringList{"N:SE:3000"});
    // Races a and b are both flagged, though b gave no candidate, and the race of the other
    // competition keeps its 0.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tCourse WHERE detectionrecord <> 0"), 2);
    QVERIFY(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {ailleurs}).isNull());
}

void TestDetectionRecords::deletingOneResultsCandidates()
{
    const Course c = course();
    record({"D", "SE", "M", "075", 3000});
    record({"N", "SE", "M", "", 2900});
    const qint32 a = resultat(c, "SE", "M", 2800);
    const qint32 b = resultat(c, "SE", "M", 2950);
    detecter(c);
    // 2800 beats both records and 2950 only the D one, so result a has two candidates and b has
    // one.
    QCOMPARE(candidats().size(), 3);

    // For a race, noEpreuve takes the key of the race, not c.epreuve. The list narrows the
    // deletion to the results named.
    SupprimerRecordsCourse(m_base.db, {.noEpreuve = c.course, .noResultats = {a}});
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {a}), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tRecordAthlete WHERE noresultat1 = ?", {b}), 1);
    QVERIFY(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {a}).isNull());
    QCOMPARE(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {b}).toString(), QString("R"));
    // The flag of the whole race goes.
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {c.course}), 0);

    // Without a list: every candidate of the race.
    SupprimerRecordsCourse(m_base.db, {.noEpreuve = c.course});
    QCOMPARE(candidats(), QStringList{});
    QVERIFY(m_base.db.scalar("SELECT record FROM tResultat WHERE noresultat = ?", {b}).isNull());
}

void TestDetectionRecords::failingWriteChangesNothing()
{
    const Course c = course();
    record({"N", "SE", "M", "", 3000});
    resultat(c, "SE", "M", 2900);
    const qint32 second = resultat(c, "SE", "M", 2800);
    // The trigger makes the write of the mark fail on one result out of two, so the detection
    // breaks off part-way and whatever it has already written must be undone.
    m_base.db.exec(QString("CREATE TRIGGER panne BEFORE UPDATE OF record ON tResultat WHEN NEW.noresultat = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                       .arg(second));

    QVERIFY_THROWS_EXCEPTION(Error, detecter(c));
    // Candidates, marks and flag are all as before the call: the detection is kept whole or not at
    // all. The flag reads the 0 that course() gave it.
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tRecordAthlete"), 0);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tResultat WHERE record IS NOT NULL"), 0);
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tCourse WHERE nocourse = ?", {c.course}), 0);
    // The failed call must also close its transaction; one left open would take in the writes that
    // follow.
    QCOMPARE(m_base.db.transactionDepth(), 0);
}

void TestDetectionRecords::unreadableBirthDateIsAFinding()
{
    const Course c = course();
    record({"N", "SE", "M", "", 3000});
    // A date that cannot be read does not stop the detection. It is reported with the key of the
    // result, so that the user can be led to the row at fault.
    const qint32 res = resultat(c, "VE", "M", 2000, "31/02/19xx");
    const BilanDetection bilan = detecter(c);
    QCOMPARE(bilan.constats.size(), 1);
    QCOMPARE(bilan.constats.front().message, 628);
    QCOMPARE(bilan.constats.front().row, res);
    // Searched still, without veteran or master category.
    QCOMPARE(candidats(), QStringList{"N:SE:3000"});
}

void TestDetectionRecords::ekidenTeamEntries()
{
    const qint32 competition =
        static_cast<qint32>(m_base.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition) "
                                          "VALUES (2, 'Ekiden', '2026-03-01')"));
    m_base.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord) VALUES ('EKI', 'Ekiden', 'C', "
                   "'Rcl')");
    // There is no tCourse row here: the event of the ekiden carries the code and the detection
    // flag itself.
    const qint32 epreuve = static_cast<qint32>(
        m_base.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve, codeappel, detectionrecord) "
                      "VALUES (?, 'Ekiden', 'EKI', 0)",
                      {competition}));
    // Category, sex, department and league come from the team, where a race takes them from the
    // athlete.
    const qlonglong equipe = m_base.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe, nodept, "
                                           "noligue) VALUES (?, 'Club A', 'SE', 'M', '075', 'IDF')",
                                           {competition});
    // The time compared is the total of the team, held on its entry: 21000 against the record of
    // 21500.
    const qint32 engagement = static_cast<qint32>(
        m_base.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, performancecumuln) "
                      "VALUES (?, ?, 21000)",
                      {epreuve, equipe}));
    record({"N", "SE", "M", "", 21500}, "EKI");

    const BilanDetection bilan = DetecterRecords(m_base.db, {.noCompetition = competition});
    // The caller does not say that this is an ekiden; the detection finds it out from the
    // competition and reports it.
    QVERIFY(bilan.ekiden);
    QCOMPARE(candidats(), QStringList{"N:SE:21500"});
    // The candidate points to the entry through noresultat2, and noresultat1 stays null.
    QCOMPARE(m_base.db.scalar("SELECT noresultat2 FROM tRecordAthlete").toInt(), engagement);
    QVERIFY(m_base.db.scalar("SELECT noresultat1 FROM tRecordAthlete").isNull());
    QCOMPARE(m_base.db.scalar("SELECT record FROM tEngagementEkiden").toString(), QString("R"));
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tEpreuveCompetitionEk"), -1);

    // With ekiden set, noEpreuve is the key of the ekiden event, and the results to clear are
    // named by their entries.
    SupprimerRecordsCourse(m_base.db, {.noEpreuve = epreuve, .ekiden = true, .noEngagements = {engagement}});
    QCOMPARE(candidats(), QStringList{});
    QVERIFY(m_base.db.scalar("SELECT record FROM tEngagementEkiden").isNull());
    QCOMPARE(m_base.count("SELECT detectionrecord FROM tEpreuveCompetitionEk"), 0);
}

void TestDetectionRecords::referenceRecordChecked_data()
{
    // Each row changes one field of a record that is otherwise accepted, so a refusal can come
    // only from that field.
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("refus"); // the field refused, "" for none
    // An empty field name changes nothing, and the record is checked as it stands.
    QTest::newRow("complete") << ""
                              << ""
                              << "";
    QTest::newRow("no event") << "codeappel"
                              << ""
                              << "codeappel";
    QTest::newRow("no category") << "categorie"
                                 << ""
                                 << "categorie";
    QTest::newRow("no sex") << "sexe"
                            << ""
                            << "sexe";
    // The save checks no performance: the box's own check guards it.
    QTest::newRow("no performance") << "performance"
                                    << ""
                                    << "";
    QTest::newRow("a status") << "performance"
                              << "DNF"
                              << "";
    // 21 letters, one more than accepted; the next row has 20 and passes.
    QTest::newRow("name too long") << "nom"
                                   << "ABCDEFGHIJKLMNOPQRSTU"
                                   << "nom";
    QTest::newRow("name of the field's size") << "nom"
                                              << "ABCDEFGHIJKLMNOPQRST"
                                              << "";
    QTest::newRow("attachment too long") << "rattachement"
                                         << "123456"
                                         << "rattachement";
}

void TestDetectionRecords::referenceRecordChecked()
{
    QFETCH(QString, champ);
    QFETCH(QString, valeur);
    QFETCH(QString, refus);
    records::RecordSaisi r{.codeAppel = "261",
                           .categorie = "SE",
                           .sexe = "M",
                           .niveau = "N",
                           .rattachement = "",
                           .chrono = "E",
                           .performance = "29'00''",
                           .nom = "Nom",
                           .prenom = "Prenom"};
    // A new field name in the table needs a branch here: without one the record is checked
    // unchanged and accepted.
    if (champ == "codeappel")
        r.codeAppel = valeur;
    else if (champ == "categorie")
        r.categorie = valeur;
    else if (champ == "sexe")
        r.sexe = valeur;
    else if (champ == "performance")
        r.performance = valeur;
    else if (champ == "nom")
        r.nom = valeur;
    else if (champ == "rattachement")
        r.rattachement = valeur;
    // No value means that the record is accepted; otherwise it names the field refused, with a
    // message for the user.
    const std::optional<records::RefusRecord> verdict = records::ControleRecord(r);
    QCOMPARE(verdict ? verdict->champ : QString(), refus);
    if (verdict) {
        QVERIFY(!verdict->message.isEmpty());
        // Refused before anything is written.
        QVERIFY_THROWS_EXCEPTION(Error, records::EnregistrerRecord(m_base.db, r));
        QCOMPARE(m_base.count("SELECT COUNT(*) FROM tRecord"), 0);
    }
}

void TestDetectionRecords::referenceRecordSaved()
{
    // Saving needs the event in tEpreuve, since its sort order gives the sign of the number
    // stored.
    course(); // the events
    records::RecordSaisi r{.codeAppel = "850",
                           .categorie = "SE",
                           .sexe = "F",
                           .niveau = "D",
                           .rattachement = "075",
                           .chrono = "",
                           .performance = "18km250m",
                           .nom = "Nom",
                           .prenom = "Prenom",
                           .nomClub = QString(120, QChar('C'))};
    // No key is set yet, so a row is inserted and its new key returned.
    const qint32 no = records::EnregistrerRecord(m_base.db, r);
    const QVariantMap l = m_base.db.rows("SELECT * FROM tRecord WHERE norecord = ?", {no}).value(0);
    // The digits of 18km250m are 18250, and event 850 sorts by larger first.
    QCOMPARE(l["performancen"].toInt(), -18250); // larger is better: stored negative
    // A club name of 120 characters is cut to 100 and saved, whereas a name that is too long is
    // refused.
    QCOMPARE(l["nomclub"].toString().size(), 100);
    QVERIFY(l["daterecord"].isNull());
    QCOMPARE(l["chrono"].toString(), QString(""));
    // Saved again with a date: the same row.
    r.noRecord = no;
    r.dateRecord = QDate(2025, 6, 1);
    // With noRecord set, the save updates that row and returns the same key.
    QCOMPARE(records::EnregistrerRecord(m_base.db, r), no);
    QCOMPARE(m_base.count("SELECT COUNT(*) FROM tRecord"), 1);
    QCOMPARE(records::LireRecord(m_base.db, no)->dateRecord, QDate(2025, 6, 1));
    // An empty family sets no limit, and the sex does: the one record is for F, so asking for M
    // finds none.
    QCOMPARE(records::ListeRecords(m_base.db, {.famille = "", .sexe = "F"}).size(), 1);
    QCOMPARE(records::ListeRecords(m_base.db, {.sexe = "M"}).size(), 0);
    records::SupprimerRecord(m_base.db, no);
    // Reading a key that is gone gives an empty value and does not throw.
    QVERIFY(!records::LireRecord(m_base.db, no));
}

void TestDetectionRecords::referenceRecordNumericPerformance_data()
{
    QTest::addColumn<QString>("codeAppel");
    QTest::addColumn<QString>("performance");
    QTest::addColumn<int>("performancen");
    // The digits are put side by side, not turned into seconds: 1h02'03'' gives 10203, where the
    // seconds would be 3723.
    QTest::newRow("smaller is better") << "261"
                                       << "1h02'03''" << 10203;
    QTest::newRow("larger is better") << "850"
                                      << "18km250m" << -18250;
    QTest::newRow("empty, smaller is better") << "261"
                                              << "" << 99999999;
    // The sign of the event applies to 99999999 as well.
    QTest::newRow("empty, larger is better") << "850"
                                             << "" << -99999999;
    // DNF holds no digit, so it is stored like an empty performance, though its text is kept.
    QTest::newRow("a status") << "261"
                              << "DNF" << 99999999;
}

// The numeric performance of a saved record: the digits of its text, or
// 99999999 when it holds none, signed by the event's sort order.
void TestDetectionRecords::referenceRecordNumericPerformance()
{
    QFETCH(QString, codeAppel);
    QFETCH(QString, performance);
    QFETCH(int, performancen);
    course(); // the events
    const qint32 no = records::EnregistrerRecord(m_base.db, {.codeAppel = codeAppel,
                                                             .categorie = "SE",
                                                             .sexe = "M",
                                                             .niveau = "N",
                                                             .rattachement = "",
                                                             .chrono = "",
                                                             .performance = performance,
                                                             .nom = "Nom",
                                                             .prenom = "Prenom"});
    const QVariantMap l = m_base.db.rows("SELECT * FROM tRecord WHERE norecord = ?", {no}).value(0);
    QCOMPARE(l["performancen"].toInt(), performancen);
    // The text is stored as typed, whatever number was drawn from it.
    QCOMPARE(l["performance"].toString(), performance);
}

// No window is opened, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestDetectionRecords)
#include "tst_detectionrecords.moc"
