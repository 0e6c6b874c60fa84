// Filling a grid of 20,000 entries (the entry list of a large road race, with
// the athlete and the team shown beside each entry): the grid's model beside
// the same query read row by row into memory with plain QtSql, its floor.
// And rows typed on it with another workstation on the base: each written
// only while it holds what was read, beside the same rows written by key.

#include "../tests/grid/GridFixture.h"
#include "RunBenchmarks.h"

#include "database/RowWriter.h"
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
    // Each round of typing types other times than the last (a repetition included).
    int round = 0;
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

// Times typed on 1,000 result rows of the grid while another workstation has
// the base open: each row written in its own transaction, as leaving a row
// writes it, only while the row still holds what was read (its time and the
// links that say whose it is).
constexpr int kTyped = 1'000;

struct OtherWorkstation {
    qp::Database db;
    explicit OtherWorkstation(const QString &path) { db.open(path); }
};

void BM_GridTimesTypedAsRead(benchmark::State &state)
{
    Shared &s = shared();
    OtherWorkstation other(s.db.path());
    qp::grid::GridModel model(s.db, gridtest::entryGrid());
    model.setQuery(gridtest::entryQuery(s.data.event));
    model.reload();
    const int perf = model.column(gridtest::EntryCol::perfengagement);
    int &round = s.round;
    for (auto _ : state) {
        ++round;
        for (int r = 0; r < kTyped; ++r) {
            model.setCell(r, perf, QString::number(1000 + round * 10 + r % 7));
            if (model.commitRow().status != qp::grid::RowCommit::Status::Written) {
                state.SkipWithError("a row was not written");
                return;
            }
        }
    }
    state.counters["rows"] = kTyped;
}
BENCHMARK(BM_GridTimesTypedAsRead)->Unit(benchmark::kMillisecond);

// The write with its check beside the same rows written by key alone, the
// values of the grid's write (a time and its number), one transaction a row.
// Both run after the typing above: the first benchmark of a run also pays
// for the file the fixture has just written.
void writeRows(benchmark::State &state, bool asRead)
{
    Shared &s = shared();
    OtherWorkstation other(s.db.path());
    QList<qint64> keys;
    QList<QVariantList> read;
    QSqlQuery q(s.db.connection());
    q.exec(QStringLiteral("SELECT noengagement, perfengagement, perfengagementn, noathlete, noequipe, dossard FROM "
                          "tEngagement_Individuel ORDER BY noengagement LIMIT %1")
               .arg(kTyped));
    while (q.next()) {
        keys << q.value(0).toLongLong();
        read << QVariantList{q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
    }
    q.finish();
    const QString table = QStringLiteral("tEngagement_Individuel");
    int &round = s.round;
    for (auto _ : state) {
        ++round;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const int n = 1000 + round * 10 + static_cast<int>(i % 7);
            const qp::schema::FieldValues values{{QStringLiteral("perfengagement"), QStringLiteral("%1''").arg(n)},
                                                 {QStringLiteral("perfengagementn"), n}};
            qp::Transaction t(s.db);
            if (asRead) {
                const qp::schema::RowAsRead held{{{QStringLiteral("perfengagement"), read[i][0]},
                                                  {QStringLiteral("perfengagementn"), read[i][1]},
                                                  {QStringLiteral("noathlete"), read[i][2]},
                                                  {QStringLiteral("noequipe"), read[i][3]},
                                                  {QStringLiteral("dossard"), read[i][4]}}};
                qp::schema::writeRow(s.db, table, values, keys[i], held);
            } else {
                qp::schema::writeRow(s.db, table, values, keys[i]);
            }
            t.commit();
            read[i][0] = values[0].second;
            read[i][1] = n;
        }
    }
    state.counters["rows"] = static_cast<double>(keys.size());
}

void BM_RowsWrittenByKey(benchmark::State &state)
{
    writeRows(state, false);
}
BENCHMARK(BM_RowsWrittenByKey)->Unit(benchmark::kMillisecond);

void BM_RowsWrittenAsRead(benchmark::State &state)
{
    writeRows(state, true);
}
BENCHMARK(BM_RowsWrittenAsRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
