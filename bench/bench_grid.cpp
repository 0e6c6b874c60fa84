// Filling a grid of 20,000 entries (the entry list of a large road race, with
// the athlete and the team shown beside each entry): the grid's model beside
// the same query read row by row into memory with plain QtSql, its floor.

#include "../tests/grid/GridFixture.h"
#include "RunBenchmarks.h"

#include "grid/GridModel.h"
#include "model/events/EntriesGrid.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kEntries = 20'000;

struct Shared {
    QTemporaryDir dir;
    qp::Database db;
    gridtest::Data data;
    Shared()
    {
        const QString path = dir.filePath("bench.db");
        qp::schema::createDatabase(path);
        db.open(path);
        data = gridtest::fill(db, kEntries);
    }
};

Shared &shared()
{
    static Shared s;
    return s;
}

// The rows of a query read with QtSql alone into memory: the floor of a grid.
qsizetype readAll(qp::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &p : params)
        query.addBindValue(p);
    query.exec();
    const int columns = query.record().count();
    QList<QList<QVariant>> data;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(query.value(c));
        data.append(std::move(row));
    }
    benchmark::DoNotOptimize(data);
    return data.size();
}

void BM_GridModelReload(benchmark::State &state)
{
    Shared &s = shared();
    qp::grid::GridModel model(s.db, gridtest::entryGrid());
    model.setQuery(gridtest::entryQuery(s.data.event));
    for (auto _ : state) {
        model.reload();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_GridModelReload)->Unit(benchmark::kMillisecond);

// The workspace's own entry list over the same event: its 29 columns, the
// athlete, the team and the club joined to each entry.
void BM_EntryListReload(benchmark::State &state)
{
    Shared &s = shared();
    qp::grid::GridModel model(s.db, qp::events::entryListGrid());
    model.setQuery(qp::events::entriesQuery({.noEpreuve = static_cast<qint32>(s.data.event)}));
    for (auto _ : state) {
        model.reload();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_EntryListReload)->Unit(benchmark::kMillisecond);

// Its floor: the entry list's query read with QtSql alone.
void BM_EntryListPlainRead(benchmark::State &state)
{
    Shared &s = shared();
    const qp::grid::Query q = qp::events::entriesQuery({.noEpreuve = static_cast<qint32>(s.data.event)});
    const QString sql = q.select + QStringLiteral(" ORDER BY dossard, noengagement");
    qsizetype rows = 0;
    for (auto _ : state)
        rows = readAll(s.db, sql, q.params);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_EntryListPlainRead)->Unit(benchmark::kMillisecond);

// The floor: the same rows in the same order, read with QtSql alone.
void BM_PlainQueryRead(benchmark::State &state)
{
    Shared &s = shared();
    const qp::grid::Query q = gridtest::entryQuery(s.data.event);
    const QString sql = q.select + QStringLiteral(" ORDER BY E.dossard, E.noengagement");
    qsizetype rows = 0;
    for (auto _ : state)
        rows = readAll(s.db, sql, q.params);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainQueryRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
