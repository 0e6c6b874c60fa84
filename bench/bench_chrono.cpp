// The chronometer on a long duration race: 10,000 lap times (200 bibs × 50
// laps) recorded one key press at a time through the recording entry point
// (each record its own transaction, its lap number and lap time looked up),
// beside two references: the same rows inserted by one prepared statement in
// one transaction, and the same inserts committed one by one, as each key
// press must be (a recorded time survives a power cut).

#include "RunBenchmarks.h"
#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "timing/ChronoStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace
{

using namespace qp;
using namespace qp::timing;

constexpr int kDossards = 200;
constexpr int kTours = 50;

struct Base {
    QTemporaryDir dir;
    Database db;
    Base()
    {
        const QString path = dir.filePath(QStringLiteral("chrono.db"));
        schema::createDatabase(path);
        db.open(path);
    }
};

Base &base()
{
    static auto b = std::make_unique<Base>();
    return *b;
}

// The passage of lap `t` of the bib `d`: the bibs pass in turn, a second apart.
qint32 temps(int t, int d)
{
    return tempsDeSecondes(300 + qint64(t) * 240 + d);
}

void BM_EnregistrerTours(benchmark::State &state)
{
    Base &b = base();
    ChronoStore store(b.db, QStringLiteral("POSTE"));
    for (auto _ : state) {
        state.PauseTiming();
        b.db.exec(QStringLiteral("DELETE FROM tChrono"));
        state.ResumeTiming();
        for (int t = 0; t < kTours; ++t)
            for (int d = 1; d <= kDossards; ++d)
                store.EnregistrerTemps(
                    ModeChrono::Duree,
                    {.dossard = QString::number(d), .temps = temps(t, d), .distances = {2000, 1000}});
    }
    state.SetItemsProcessed(state.iterations() * kDossards * kTours);
}

// The references: the same rows, lap numbers and lap times known beforehand,
// in one transaction or committed row by row.
void insererReference(benchmark::State &state, bool parLigne)
{
    Base &b = base();
    QStringList textes;
    for (int t = 0; t < kTours; ++t)
        textes << FormaterPerformance(kMasqueTemps, QString::number(temps(t, 0))).texte;
    for (auto _ : state) {
        state.PauseTiming();
        b.db.exec(QStringLiteral("DELETE FROM tChrono"));
        state.ResumeTiming();
        std::optional<Transaction> tr;
        if (!parLigne)
            tr.emplace(b.db);
        Statement insert(b.db, QStringLiteral("INSERT INTO tChrono (poste, dossard, notour, typetour, performancen, "
                                              "performance, alluretemps, alluretempsn) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                              "?)"));
        for (int t = 0; t < kTours; ++t)
            for (int d = 1; d <= kDossards; ++d)
                insert.exec({QStringLiteral("POSTE"), d, t, t == 0 ? 0 : 1, temps(t, d), textes[t], textes[0], 400});
        if (tr)
            tr->commit();
    }
    state.SetItemsProcessed(state.iterations() * kDossards * kTours);
}

void BM_EnregistrerToursReference(benchmark::State &state)
{
    insererReference(state, false);
}

void BM_EnregistrerToursReferenceParLigne(benchmark::State &state)
{
    insererReference(state, true);
}

} // namespace

BENCHMARK(BM_EnregistrerTours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerToursReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerToursReferenceParLigne)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.afterRun = [] { base().db.close(); }});
}
