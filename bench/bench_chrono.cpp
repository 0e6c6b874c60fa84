// The chronometer on a long duration race: 10,000 lap times (200 bibs × 50
// laps) recorded one key press at a time through the recording entry point
// (each record its own transaction, its lap number and lap time looked up),
// beside two references: the same rows inserted by one prepared statement in
// one transaction, and the same inserts committed one by one, as each key
// press must be (a recorded time survives a power cut).
// And the time a press records while another workstation holds the file for
// 5 s: the key's own time, however late its event is handled and its row
// written, beside the reference of a press whose time is read when its event
// is handled after the previous press's write waited on the file.

#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Clock.h"
#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "timing/ChronoStore.h"
#include "timing/HorlogeChrono.h"
#include "timing/SessionChrono.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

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

// Another workstation's write held for 5 s by a thread with its own
// connection; `tenu` is set once it holds the file.
class EcritureTenue
{
public:
    explicit EcritureTenue(const QString &fichier)
        : m_fil([this, fichier] {
              Database autre;
              autre.open(fichier);
              autre.begin();
              autre.exec(QStringLiteral("UPDATE tChronoEtat SET repertoireexport = repertoireexport"));
              m_tenu = true;
              std::this_thread::sleep_for(std::chrono::seconds(5));
              autre.commit();
              m_fini = true;
          })
    {
        while (!m_tenu)
            std::this_thread::yield();
    }
    ~EcritureTenue() { m_fil.join(); }
    bool fini() const { return m_fini; }

private:
    std::atomic<bool> m_tenu = false;
    std::atomic<bool> m_fini = false;
    std::thread m_fil;
};

// The window system's timestamp of a key: the monotonic clock in ms, as the
// X server and Wayland give it.
quint64 horodatage()
{
    return static_cast<quint64>(QDeadlineTimer::current().deadline());
}

constexpr int kAppuis = 9;

// Nine presses while the file is held, one every 500 ms; their events are
// handled a second at a time (the window busy in between) and the waiting
// rows written at the window's retries, every 100 ms. The gap is between the
// instant the record's time is taken at and the key's real time; the wait,
// from the key to its row in the file.
void BM_AppuiSousEcritureTenue(benchmark::State &state)
{
    Base &b = base();
    double ecartMax = 0;
    double attenteMax = 0;
    for (auto _ : state) {
        b.db.exec(QStringLiteral("DELETE FROM tChrono"));
        b.db.exec(QStringLiteral("DELETE FROM tChronoEtat"));
        Clock clock;
        bench::NullInteraction ui;
        SessionChrono s(b.db, clock, ui, QStringLiteral("POSTE"));
        s.InitForm(ModeChrono::Course);
        InputTimeMapper instants(clock);
        const qint64 depart = instants.instant(horodatage()); // F8, handled at once
        s.DemarrerChrono(depart);
        EcritureTenue tenue(b.db.path());
        QElapsedTimer ecoule;
        ecoule.start();
        struct Touche {
            qint64 cle; // the key down, on the context clock
            quint64 ts; // its event's timestamp
        };
        QList<Touche> faites;
        QList<qint64> cles;
        QList<qint64> pris; // the instants the records took their time at
        QList<qint64> ecrites;
        qint64 prochainTraitement = 1000;
        while (ecrites.size() < kAppuis) {
            while (faites.size() + cles.size() < kAppuis &&
                   ecoule.elapsed() >= 250 + 500 * (faites.size() + cles.size()))
                faites.append({clock.monotonicMs(), horodatage()});
            if (ecoule.elapsed() >= prochainTraitement || tenue.fini()) {
                for (const Touche &t : faites) {
                    cles << t.cle;
                    pris << instants.instant(t.ts);
                    s.dossard = QString::number(cles.size());
                    s.EnregistrerTemps(pris.last());
                }
                faites.clear();
                prochainTraitement += 1000;
            }
            s.ecrireEnAttente();
            const qint64 lignes = b.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tChrono")).toLongLong();
            while (ecrites.size() < lignes)
                ecrites << clock.monotonicMs();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (qsizetype i = 0; i < kAppuis; ++i) {
            // The row holds the time of that instant.
            const qint32 attendu = tempsDeSecondes((pris.at(i) - depart) / 1000);
            if (b.db.scalar(QStringLiteral("SELECT performancen FROM tChrono WHERE dossard = ?"), {i + 1}).toInt() !=
                attendu)
                state.SkipWithError("a row does not hold its key's time");
            ecartMax = std::max(ecartMax, double(std::abs(pris.at(i) - cles.at(i))));
            attenteMax = std::max(attenteMax, double(ecrites.at(i) - cles.at(i)));
        }
    }
    state.counters["ecart_max_ms"] = ecartMax;
    state.counters["attente_max_ms"] = attenteMax;
}

// The reference: each press written at once, waiting for the file, and the
// time of a press read when its event is handled, after the previous write.
void BM_AppuiSousEcritureTenueReference(benchmark::State &state)
{
    Base &b = base();
    double ecartMax = 0;
    for (auto _ : state) {
        b.db.exec(QStringLiteral("DELETE FROM tChrono"));
        QElapsedTimer ecoule;
        EcritureTenue tenue(b.db.path());
        ecoule.start();
        for (int i = 0; i < kAppuis; ++i) {
            const qint64 cle = 250 + 500 * i;
            while (ecoule.elapsed() < cle)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const qint64 lu = ecoule.elapsed();
            ecartMax = std::max(ecartMax, double(lu - cle));
            Transaction tr(b.db);
            b.db.exec(QStringLiteral("INSERT INTO tChrono (poste, dossard, notour, performancen) VALUES (?, ?, ?, ?)"),
                      {QStringLiteral("POSTE"), i + 1, i + 1, lu});
            tr.commit();
        }
    }
    state.counters["ecart_max_ms"] = ecartMax;
}

} // namespace

BENCHMARK(BM_EnregistrerTours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerToursReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnregistrerToursReferenceParLigne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppuiSousEcritureTenue)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppuiSousEcritureTenueReference)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.afterRun = [] { base().db.close(); }});
}
