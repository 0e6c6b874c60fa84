// Numbering the places of a 20,000-finisher race beside one SQL
// window-function update of the same rows, on the same database.

#include "database/NewDatabase.h"
#include "model/results/Numerotation.h"
#include "model/results/RequeteResultats.h"
#include "platform/Database.h"

#include <QCoreApplication>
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
            result.exec({i, k == 99 ? QVariant(QStringLiteral("DNF")) : QVariant(), hhmmss});
        }
        tr.commit();
    }
};

Course &course()
{
    static Course c;
    return c;
}

void numerotation(benchmark::State &state)
{
    Course &c = course();
    for (auto _ : state)
        benchmark::DoNotOptimize(qp::results::CalculerPlace(c.db, c.noCourse).lignes);
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(numerotation)->Unit(benchmark::kMillisecond);

// The reference: one UPDATE numbering the same rows in the same order with a
// window function (no status places, no hors-concours sharing).
void sqlWindowUpdate(benchmark::State &state)
{
    Course &c = course();
    for (auto _ : state) {
        qp::Transaction tr(c.db);
        benchmark::DoNotOptimize(c.db.exec(
            QStringLiteral("UPDATE tResultat SET place = o.rn FROM (SELECT r.noresultat, ROW_NUMBER() OVER "
                           "(ORDER BY r.performancen, r.noresultat) AS rn FROM tResultat r JOIN tCourse c ON "
                           "c.nocourse = r.nocourse JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = "
                           "c.noepreuvecompetitionind LEFT JOIN tEngagement_Individuel e ON e.noengagement = "
                           "r.noengagement WHERE r.nocourse = ?) o WHERE tResultat.noresultat = o.noresultat"),
            {c.noCourse}));
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(sqlWindowUpdate)->Unit(benchmark::kMillisecond);

} // namespace

namespace
{
void lectureSeule(benchmark::State &state)
{
    Course &c = course();
    const auto ctx = qp::results::chargerContexte(c.db, c.noCourse);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            qp::results::lirePourNumerotation(c.db, ctx, {.ordre = qp::results::OrdreResultats::Performance}).size());
}
BENCHMARK(lectureSeule)->Unit(benchmark::kMillisecond);
} // namespace
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
