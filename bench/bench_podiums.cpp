// Podium detection of a 20,000-finisher race beside one plain INSERT ...
// SELECT of the first three places of the same rows, on the same database.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "records/Podiums.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// Times the podium detection and the reference insert on one shared database. course() fills it on
// first use with a race of 20,000 results and 3,000 podiums that belong to other results. Both
// benchmarks write to tPodium, so each round first calls effacer(), which removes this race's
// podiums with the clock stopped. What one round or one benchmark leaves behind therefore does not
// reach the next.
constexpr int kFinishers = 20'000;

struct CoursePodiums {
    QTemporaryDir dir;
    qp::Database db;

    CoursePodiums()
    {
        db.open(dir.filePath(QStringLiteral("bench.db")), true);
        qp::schema::createSchema(db);
        // Has to come before the transaction, where SQLite would ignore it. The podiums inserted
        // at the end point to results that do not exist.
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.exec(QStringLiteral("INSERT INTO tCompetition (nomcompetition, niveaucompet) VALUES ('C', '3')"));
        db.exec(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (1, 'E')"));
        db.exec(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse) VALUES (1, 'Course')"));
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pays(0, 19);
        qp::Transaction tr(db);
        qp::Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (noathlete, nocompetition, nom, categorie, "
                                                 "sexe, nationalite) VALUES (?, 1, ?, 'SE', 'M', ?)"));
        qp::Statement entry(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                               "noepreuvecompetition, noathlete, dossard) VALUES (?, 1, ?, ?)"));
        qp::Statement result(db, QStringLiteral("INSERT INTO tResultat (nocourse, noengagement, place, performancen) "
                                                "VALUES (1, ?, ?, ?)"));
        for (int i = 1; i <= kFinishers; ++i) {
            // One runner in twenty is foreign; the last ones did not finish.
            athlete.exec(
                {i, QStringLiteral("NOM%1").arg(i), pays(rng) == 0 ? QStringLiteral("Esp") : QStringLiteral("Fra")});
            entry.exec({i, i, i});
            // noresultat is left to SQLite, which counts from 1 in the new table, so it equals i.
            // Runner 19950 is the last with a real place; 19951 to 20000 get 9999991, the value
            // that the reference query shuts out.
            result.exec({i, i > kFinishers - 50 ? 9999991 : i, 3000 + i});
        }
        // Podiums of other races, as a season's database holds them.
        qp::Statement podium(db, QStringLiteral("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) "
                                                "VALUES (?, 1, -1)"));
        // The numbers run from 1,000,001 to 1,003,000, far above the race's own 1 to 20,000, so
        // that effacer() leaves these rows in place.
        for (int i = 1; i <= 3000; ++i)
            podium.exec({1'000'000 + i});
        tr.commit();
    }

    // Without this the second round would find the podiums written by the first and no longer do
    // the same work. The bound works because this race's results are numbered 1 to kFinishers.
    void effacer(benchmark::State &state)
    {
        state.PauseTiming();
        db.exec(QStringLiteral("DELETE FROM tPodium WHERE noresultat1 <= ?"), {kFinishers});
        state.ResumeTiming();
    }
};

CoursePodiums &course()
{
    static CoursePodiums c;
    return c;
}

void detectionPodiums(benchmark::State &state)
{
    CoursePodiums &c = course();
    for (auto _ : state) {
        c.effacer(state);
        benchmark::DoNotOptimize(
            qp::records::DetecterPodiums(c.db, qp::records::TypePodium::Individuel, QStringLiteral("1")).podiums);
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(detectionPodiums)->Unit(benchmark::kMillisecond);

// The reference: the first three places of the French finishers written in
// one statement (no ties nor earlier podiums, no labels).
void sqlInsertSelect(benchmark::State &state)
{
    CoursePodiums &c = course();
    // placepodium receives the place in the race, not a rank among the French: if runner 2 were
    // foreign, places 1, 3 and 4 would be written. A null nationality counts as French, and
    // noresultat settles equal places.
    const QString sql =
        QStringLiteral("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) SELECT R.noresultat, R.place, 0 "
                       "FROM tResultat R JOIN tEngagement_Individuel EN ON EN.noengagement = R.noengagement "
                       "JOIN tAthlete A ON A.noathlete = EN.noathlete WHERE R.nocourse = ? AND R.place < 9999991 "
                       "AND COALESCE(A.nationalite, 'Fra') = 'Fra' ORDER BY R.place, R.noresultat LIMIT 3");
    for (auto _ : state) {
        c.effacer(state);
        // Opened after effacer(), so the deletion stays out of it, while the commit falls within
        // the measured time.
        qp::Transaction tr(c.db);
        benchmark::DoNotOptimize(c.db.exec(sql, {1}));
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(sqlInsertSelect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
