// Numbering the places of a 20,000-finisher race beside one SQL
// window-function update of the same rows, on the same database.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/Numerotation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace
{

constexpr int kFinishers = 20'000;

struct Course {
    QTemporaryDir dir;
    qp::Database db;
    qint32 noCourse = 0;

    Course()
    {
        db.open(dir.filePath(QStringLiteral("bench.db")), true);
        qp::schema::createSchema(db);
        // Only the race's own tables are filled: no reference rows to point to.
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.exec(QStringLiteral("INSERT INTO tCompetition (nomcompetition) VALUES ('C')"));
        db.exec(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (1, 'E')"));
        db.exec(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse) VALUES (1, 'Course')"));
        noCourse = 1;
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> seconds(1800, 3 * 3600);
        std::uniform_int_distribution<int> kind(0, 99);
        qp::Transaction tr(db);
        qp::Statement entry(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                               "noepreuvecompetition, dossard, hc) VALUES (?, 1, ?, ?)"));
        qp::Statement result(db, QStringLiteral("INSERT INTO tResultat (nocourse, noengagement, performance, "
                                                "performancen) VALUES (1, ?, ?, ?)"));
        for (int i = 1; i <= kFinishers; ++i) {
            const int k = kind(rng);
            entry.exec({i, i, k < 2 ? -1 : 0});
            const int s = seconds(rng);
            const int hhmmss = (s / 3600) * 10000 + ((s % 3600) / 60) * 100 + s % 60;
            // Every finisher has his time as text too, as the results grid writes it.
            result.exec({i,
                         k == 99 ? QStringLiteral("DNF")
                                 : QStringLiteral("%1h%2'%3''")
                                       .arg(s / 3600)
                                       .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
                                       .arg(s % 60, 2, 10, QLatin1Char('0')),
                         hhmmss});
        }
        tr.commit();
    }
};

Course &course()
{
    static Course c;
    return c;
}

// Both sides start every round from the same unnumbered race, so that each
// writes every place (a numbering writes only the places that change).
void effacerPlaces(benchmark::State &state, Course &c)
{
    state.PauseTiming();
    c.db.exec(QStringLiteral("UPDATE tResultat SET place = NULL"));
    state.ResumeTiming();
}

void numerotation(benchmark::State &state)
{
    Course &c = course();
    for (auto _ : state) {
        effacerPlaces(state, c);
        benchmark::DoNotOptimize(qp::rules::CalculerPlace(c.db, c.noCourse).lignes);
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(numerotation)->Unit(benchmark::kMillisecond);

// The reference: one UPDATE numbering the same rows in the same order with a
// window function (no status places, no hors-concours sharing).
QString sqlReference(bool changeesSeulement)
{
    return QStringLiteral("UPDATE tResultat SET place = o.rn FROM (SELECT r.noresultat, ROW_NUMBER() OVER "
                          "(ORDER BY r.performancen, r.noresultat) AS rn FROM tResultat r JOIN tCourse c ON "
                          "c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                          "c.noepreuvecompetitionind LEFT JOIN tEngagement_Individuel e ON e.noengagement = "
                          "r.noengagement WHERE r.nocourse = ?) o WHERE tResultat.noresultat = o.noresultat") +
           (changeesSeulement ? QStringLiteral(" AND tResultat.place IS NOT o.rn") : QString());
}

void sqlWindowUpdate(benchmark::State &state)
{
    Course &c = course();
    const QString sql = sqlReference(false);
    for (auto _ : state) {
        effacerPlaces(state, c);
        qp::Transaction tr(c.db);
        benchmark::DoNotOptimize(c.db.exec(sql, {c.noCourse}));
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(sqlWindowUpdate)->Unit(benchmark::kMillisecond);

// A race numbered again unchanged: nothing to write.
void numerotationInchangee(benchmark::State &state)
{
    Course &c = course();
    qp::rules::CalculerPlace(c.db, c.noCourse);
    for (auto _ : state)
        benchmark::DoNotOptimize(qp::rules::CalculerPlace(c.db, c.noCourse).lignes);
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(numerotationInchangee)->Unit(benchmark::kMillisecond);

// The reference again, writing only the places that differ.
void sqlWindowUpdateInchangee(benchmark::State &state)
{
    Course &c = course();
    const QString sql = sqlReference(true);
    c.db.exec(sql, {c.noCourse});
    for (auto _ : state) {
        qp::Transaction tr(c.db);
        benchmark::DoNotOptimize(c.db.exec(sql, {c.noCourse}));
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(sqlWindowUpdateInchangee)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
