// Baseline for the performance formatting and the time arithmetic: one
// million values per iteration.

#include "RunBenchmarks.h"
#include "core/Performance.h"
#include "core/TimeArithmetic.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace
{

// Measures the formatting and time functions over two generated inputs: rawPerformances() gives
// texts, kept for the whole run, and times() gives numbers, built anew for each caller. Both hold
// times as the digits of hours, minutes and seconds. The benchmarks prepare their input before the
// timed loop, then add the results, or their lengths, into a total handed to DoNotOptimize,
// without which the compiler could drop the calls.
constexpr int kCount = 1'000'000;

// Times from 10 s to 3 h, with a few status texts and empty performances.
const QStringList &rawPerformances()
{
    // The lambda runs on the first call only, and later benchmarks share the list. The fixed seed
    // repeats the same values from run to run with a given standard library; another library may
    // map the generator's output differently.
    static const QStringList values = [] {
        QStringList out;
        out.reserve(kCount);
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> seconds(10, 3 * 3600);
        std::uniform_int_distribution<int> kind(0, 99);
        for (int i = 0; i < kCount; ++i) {
            const int k = kind(rng);
            if (k == 0)
                out << QStringLiteral("dnf");
            else if (k == 1)
                out << QStringLiteral("99999999");
            else {
                const int s = seconds(rng);
                // 3725 s is 1 h 2 min 5 s and gives 10000 + 200 + 5 = "10205". Leading zeros are
                // not written: 10 s gives "10".
                out << QString::number((s / 3600) * 10000 + ((s % 3600) / 60) * 100 + s % 60);
            }
        }
        return out;
    }();
    return values;
}

std::vector<qint32> times()
{
    std::vector<qint32> out;
    out.reserve(kCount);
    std::mt19937 rng(7);
    // The range includes both ends, so the numbers run from 0 to 50000 (5 h), and a time of zero
    // can reach the functions measured.
    std::uniform_int_distribution<int> seconds(0, 5 * 3600);
    for (int i = 0; i < kCount; ++i) {
        const int s = seconds(rng);
        out.push_back((s / 3600) * 10000 + ((s % 3600) / 60) * 100 + s % 60);
    }
    return out;
}

void formatPerformances(benchmark::State &state, const QString &mask)
{
    const QStringList &raws = rawPerformances();
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &r : raws)
            total += qp::FormaterPerformance(mask, r).texte.size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormaterPerformance_Temps(benchmark::State &state)
{
    formatPerformances(state, qp::kMasqueTemps);
}
void BM_FormaterPerformance_Heure(benchmark::State &state)
{
    formatPerformances(state, qp::kMasqueHeure);
}
void BM_FormaterPerformance_Distance(benchmark::State &state)
{
    formatPerformances(state, qp::kMasqueDistance);
}

void BM_AjouterSoustraireTemps(benchmark::State &state)
{
    const std::vector<qint32> t = times();
    for (auto _ : state) {
        qint64 total = 0;
        // Starts at 1 because each step pairs a time with the one before it. The times are in no
        // order, so the subtraction also meets a first time smaller than the second.
        for (int i = 1; i < kCount; ++i) {
            total += qp::AjouterTemps(t[i - 1], t[i]);
            total += qp::SoustraireTemps(t[i], t[i - 1]);
        }
        benchmark::DoNotOptimize(total);
    }
    // A million values make 999,999 pairs with two operations each, so an iteration counts
    // 1,999,998 items.
    state.SetItemsProcessed(state.iterations() * (kCount - 1) * 2);
}

void BM_MultiplierTemps(benchmark::State &state)
{
    const QStringList &raws = rawPerformances();
    for (auto _ : state) {
        qint64 total = 0;
        // "dnf" is replaced by "0" so that the function gets digits for each value. The comparison
        // is inside the timed loop and is part of the figure.
        for (const QString &r : raws)
            total += qp::MultiplierTemps(r == QLatin1String("dnf") ? QStringLiteral("0") : r, 1.2);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_AllureVitesse(benchmark::State &state)
{
    const std::vector<qint32> t = times();
    // The mode comes from the Arg() values at the registration, which run this function once with
    // 0 and once with 1.
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const qint32 v : t)
            total += qp::CalculAllureVitesse(v, mode, 10000, qp::kMasqueTemps).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ExtraireNombre(benchmark::State &state)
{
    // The texts are formatted ahead of the loop, so that the figure holds the extraction alone.
    QStringList formatted;
    formatted.reserve(kCount);
    for (const QString &r : rawPerformances())
        formatted << qp::FormaterPerformance(qp::kMasqueTemps, r).texte;
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString &f : formatted)
            total += qp::ExtraireNombre(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

} // namespace

BENCHMARK(BM_FormaterPerformance_Temps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaterPerformance_Heure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormaterPerformance_Distance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AjouterSoustraireTemps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplierTemps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllureVitesse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtraireNombre)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
