// The performance export of a 20,000-result cross beside one plain query
// reading the same results with their athletes, on the same database.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "exchange/PerformanceExport.h"
#include "platform/Database.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// Times the export over a database that is filled once and shared. The first call of cross()
// builds a new SQLite file with one competition, four races and 20,000 athletes, each with one
// entry and one placed result; later calls return the same object. Both benchmarks call it ahead
// of their timed loop, so filling the tables is not measured. Both rates count the same 20,000
// results per iteration and can be compared directly.
constexpr int kFinishers = 20'000;

// dir stands before db because members are destroyed in reverse order: the database object goes
// before the directory that holds its file is removed.
struct CrossExport {
    QTemporaryDir dir;
    qp::Database db;

    CrossExport()
    {
        db.open(dir.filePath(QStringLiteral("bench.db")), true);
        qp::schema::createSchema(db);
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.exec(QStringLiteral("INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition) "
                               "VALUES (1, 'C', '2026-12-13')"));
        db.exec(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (1, 'E')"));
        // The keys generated in the new table count from 1, and the results below rely on that
        // when they write nocourse 1 to 4.
        for (int c = 1; c <= 4; ++c)
            db.exec(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit, categorie, "
                                   "sexe) VALUES (1, ?, ?, 'SE', ?)"),
                    {QStringLiteral("Course %1").arg(c), c, c % 2 ? QStringLiteral("M") : QStringLiteral("F")});
        qp::Transaction tr(db);
        qp::Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (noathlete, nocompetition, nom, prenom, "
                                                 "categorie, sexe, anneenaissance, noclub) VALUES "
                                                 "(?, 1, ?, 'P', 'SE', ?, '1990', '075001')"));
        qp::Statement entry(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                               "noepreuvecompetition, noathlete, dossard) VALUES (?, 1, ?, ?)"));
        qp::Statement result(db, QStringLiteral("INSERT INTO tResultat (nocourse, noengagement, place, performance, "
                                                "performancen) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 1; i <= kFinishers; ++i) {
            // i = 5 gives race 2, sex F like that race, place 5 / 4 + 1 = 2 and performance 3005.
            // Two runners of one race cannot share a place, since their i differ by at least 4.
            const int course = 1 + i % 4;
            athlete.exec({i, QStringLiteral("NOM%1").arg(i), course % 2 ? QStringLiteral("M") : QStringLiteral("F")});
            entry.exec({i, i, i});
            result.exec({course, i, i / 4 + 1, QString::number(3000 + i), 3000 + i});
        }
        tr.commit();
    }
};

CrossExport &cross()
{
    static CrossExport c;
    return c;
}

void exportPerformances(benchmark::State &state)
{
    CrossExport &c = cross();
    // The version and the date are fixed so that the export gets the same input on whatever day it
    // is measured.
    const qp::exchange::OptionsExportPerf options{.versionProgramme = QStringLiteral("3.33.0"),
                                                  .aujourdhui = QDate(2026, 12, 14)};
    for (auto _ : state)
        benchmark::DoNotOptimize(qp::exchange::ConstruireExportPerf(c.db, {1, 0, 0}, options).xml.size());
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(exportPerformances)->Unit(benchmark::kMillisecond);

// The reference: the placed results with their athletes and races, read in
// one query, each value touched once.
void sqlResultatsAthletes(benchmark::State &state)
{
    CrossExport &c = cross();
    const QString sql = QStringLiteral(
        "SELECT s.*, a.*, c.nomcourse FROM tResultat s JOIN tEngagement_Individuel g ON g.noengagement = "
        "s.noengagement JOIN tAthlete a ON a.noathlete = g.noathlete JOIN tCourse c ON c.nocourse = s.nocourse "
        "WHERE s.place IS NOT NULL ORDER BY s.nocourse, s.place");
    for (auto _ : state) {
        QSqlQuery q = c.db.query(sql);
        // Taken once before the rows, as the columns are the same for the whole result.
        const int colonnes = q.record().count();
        qint64 taille = 0;
        while (q.next())
            for (int i = 0; i < colonnes; ++i)
                taille += q.value(i).toString().size();
        benchmark::DoNotOptimize(taille);
    }
    state.SetItemsProcessed(state.iterations() * kFinishers);
}
BENCHMARK(sqlResultatsAthletes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
