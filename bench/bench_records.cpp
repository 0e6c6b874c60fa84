// Record detection over a 20,000-finisher road race against 5,000 reference
// records, beside one INSERT ... SELECT joining the same results to tRecord.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/DetectionRecords.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// Times three ways of finding record candidates in one race held in a temporary SQLite file. The
// Course object fills that file once, and the benchmarks share it. Before a round, effacer empties
// the candidate table and the marks with the clock stopped, then the round runs either
// DetecterRecords or the single joining statement. Both report how many candidates they found. The
// statement applies fewer rules, so the two counts need not agree.
constexpr int kFinishers = 20'000;
constexpr int kRecords = 5'000;

// The categorie distribution takes its upper bound from this list, so a code added here is drawn
// without further change, but the data generated from the same seed then differ.
const QStringList kCategories{QStringLiteral("CA"), QStringLiteral("JU"), QStringLiteral("ES"), QStringLiteral("SE"),
                              QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3"), QStringLiteral("VE")};

// dir is declared before db so that it is destroyed after it: the database object goes first, then
// the directory holding its file is removed.
struct Course {
    QTemporaryDir dir;
    qp::Database db;

    Course()
    {
        db.open(dir.filePath(QStringLiteral("bench.db")), true);
        qp::schema::createSchema(db);
        qp::schema::seedDatabase(db);
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // The statements that follow refer to this competition, its event and its race by the
        // literal number 1, which counts on these tables being empty after seeding.
        db.exec(QStringLiteral("INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition) "
                               "VALUES (3, 'Route', '2026-03-01')"));
        db.exec(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (1, 'E')"));
        db.exec(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, codeappel) "
                               "VALUES (1, 'Course', '261')"));
        // The fixed seed gives the same data at each run with a given standard library. Athletes
        // and records draw from this one generator, so an extra draw anywhere shifts the values
        // that come after it.
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> seconds(1800, 3 * 3600);
        std::uniform_int_distribution<int> categorie(0, static_cast<int>(kCategories.size()) - 1);
        std::uniform_int_distribution<int> dept(1, 95);
        std::uniform_int_distribution<int> event(0, 49);
        std::uniform_int_distribution<int> niveau(0, 4);
        // Packs a time into hhmmss digits: 5025 s is 1 h 23 min 45 s and gives 12345. A longer
        // time gives a larger number, so the statement can compare these values directly.
        const auto hhmmss = [](int s) { return (s / 3600) * 10000 + ((s % 3600) / 60) * 100 + s % 60; };
        // One transaction around the whole filling, as SQLite would otherwise commit each of the
        // many inserts on its own.
        qp::Transaction tr(db);
        qp::Statement epreuve(db, QStringLiteral("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, typerecord) "
                                                 "VALUES (?, ?, 'C', 'Rd')"));
        for (int e = 0; e < 50; ++e)
            epreuve.exec({QString::number(261 + e), QStringLiteral("Epreuve %1").arg(e)});
        qp::Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (noathlete, nocompetition, nom, prenom, "
                                                 "categorie, sexe, nodept, noligue) VALUES (?, 1, 'N', 'P', ?, ?, ?, "
                                                 "?)"));
        qp::Statement entry(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                               "noepreuvecompetition, noathlete, dossard) VALUES (?, 1, ?, ?)"));
        qp::Statement result(db, QStringLiteral("INSERT INTO tResultat (nocourse, noengagement, performancen) "
                                                "VALUES (1, ?, ?)"));
        // i starts at 1 because it serves as athlete, entry and bib number at once; the result
        // then refers to entry i.
        for (int i = 1; i <= kFinishers; ++i) {
            // Drawn once per athlete so that department and league belong together: 27 gives 027
            // and, as 27 % 13 = 1, L1.
            const int d = dept(rng);
            athlete.exec({i, kCategories.at(categorie(rng)), i % 3 ? QStringLiteral("M") : QStringLiteral("F"),
                          QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0')), QStringLiteral("L%1").arg(d % 13)});
            entry.exec({i, i, i});
            result.exec({i, hhmmss(seconds(rng))});
        }
        // Records of 50 events, a fifth of them the race's; fast enough that
        // a few hundred finishers beat one.
        std::uniform_int_distribution<int> record(1700, 2400);
        qp::Statement ref(db, QStringLiteral("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, "
                                             "chrono, performance, performancen, nom, prenom) "
                                             "VALUES (?, ?, ?, ?, ?, 'E', ?, ?, 'Holder', 'Jean')"));
        const QStringList niveaux{QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("N"), QStringLiteral("E"),
                                  QStringLiteral("M")};
        for (int i = 0; i < kRecords; ++i) {
            const QString n = niveaux.at(niveau(rng));
            const int d = dept(rng);
            // Written in the same form as the athletes' nodept and noligue, since the join
            // compares them as text: department 7 gives 007 at level D and L7 at level R.
            const QString ratt = n == QLatin1String("D")   ? QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'))
                                 : n == QLatin1String("R") ? QStringLiteral("L%1").arg(d % 13)
                                                           : QString("");
            const int perf = hhmmss(record(rng));
            // Rows with i % 5 == 0 go to event 261, the race's, and the others can draw it too:
            // about 1000 + 4000 / 50 = 1080 records for it.
            ref.exec({QString::number(i % 5 == 0 ? 261 : 261 + event(rng)), kCategories.at(categorie(rng)),
                      i % 3 ? QStringLiteral("M") : QStringLiteral("F"), n, ratt, QString::number(perf), perf});
        }
        // Ended here because insertSelect later opens a transaction of its own on the same
        // connection, and SQLite does not nest them.
        tr.commit();
    }
};

Course &course()
{
    // Built at the first call, which the benchmarks make before their timed loop, and kept until
    // the program ends. The library may call a benchmark function several times to settle the
    // iteration count, and the data are not built again.
    static Course c;
    return c;
}

// Every round starts from a race without candidates or marks.
void effacer(benchmark::State &state, Course &c)
{
    // Clearing stays out of the measure, as it depends on what the previous round wrote and the
    // update passes over the whole result table.
    state.PauseTiming();
    c.db.exec(QStringLiteral("DELETE FROM tRecordAthlete"));
    c.db.exec(QStringLiteral("UPDATE tResultat SET record = NULL"));
    state.ResumeTiming();
}

void detection(benchmark::State &state)
{
    Course &c = course();
    int candidats = 0;
    for (auto _ : state) {
        effacer(state, c);
        candidats = qp::rules::DetecterRecords(c.db, {.noCompetition = 1, .noCourse = 1}).candidats;
        benchmark::DoNotOptimize(candidats);
    }
    state.counters["candidats"] = candidats;
    // Turns the time into finishers per second: each iteration handles the full race.
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(detection)->Unit(benchmark::kMillisecond);

// The reference: one statement joining every result to the records of its
// event, sex, category and attachment that it equals or beats (without the
// later categories, the veterans' rules or one record per category).
void insertSelect(benchmark::State &state, bool indexe)
{
    Course &c = course();
    // With an index fit for the join, which the file does not carry.
    if (indexe)
        c.db.exec(QStringLiteral("CREATE INDEX bench_rec ON tRecord (codeappel, sexe, categorie, performancen)"));
    // A result gives one row for each record it equals or beats, so a finisher can appear several
    // times. The CASE picks what the attachment is compared with: the athlete's department for D,
    // the league for R. A performance of 0 must be shut out, since it would pass the comparison
    // with any record here.
    const QString sql = QStringLiteral(
        "INSERT INTO tRecordAthlete (noresultat1, performanceref, performancerefn, categorierecord, record, nomref, "
        "prenomref, typerecord, statutih) "
        "SELECT r.noresultat, rec.performance, rec.performancen, rec.categorie, rec.record, rec.nom, rec.prenom, "
        "ep.typerecord, 0 FROM tResultat r "
        "JOIN tCourse co ON co.nocourse = r.nocourse "
        "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
        "JOIN tAthlete a ON a.noathlete = e.noathlete "
        "LEFT JOIN tEpreuve ep ON ep.codeappel = co.codeappel "
        "JOIN tRecord rec ON rec.codeappel = co.codeappel AND rec.sexe = a.sexe AND rec.categorie = a.categorie "
        "AND rec.performancen >= r.performancen AND rec.rattachement = CASE rec.record WHEN 'D' THEN a.nodept "
        "WHEN 'R' THEN a.noligue ELSE '' END "
        "WHERE r.nocourse = ? AND r.performancen NOT IN (0, 99999999)");
    int candidats = 0;
    for (auto _ : state) {
        effacer(state, c);
        qp::Transaction tr(c.db);
        candidats = c.db.exec(sql, {1});
        // Runs after the insert because it reads the candidates just written; IN marks a result
        // once however many candidates it has.
        c.db.exec(QStringLiteral("UPDATE tResultat SET record = 'R' WHERE noresultat IN "
                                 "(SELECT noresultat1 FROM tRecordAthlete)"));
        // The commit lies inside the timed part, so writing to disk counts in the result.
        tr.commit();
        benchmark::DoNotOptimize(candidats);
    }
    state.counters["candidats"] = candidats;
    state.SetItemsProcessed(state.iterations() * kFinishers);
    // Dropped so that the other benchmarks run without it, and so that CREATE INDEX does not meet
    // an existing name when the library calls this function again.
    if (indexe)
        c.db.exec(QStringLiteral("DROP INDEX bench_rec"));
}

void sqlInsertSelect(benchmark::State &state)
{
    insertSelect(state, false);
}
BENCHMARK(sqlInsertSelect)->Unit(benchmark::kMillisecond);

void sqlInsertSelectIndexe(benchmark::State &state)
{
    insertSelect(state, true);
}
BENCHMARK(sqlInsertSelectIndexe)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
