// The licensee import over 300,000 lines of 25 fields in the federation's
// layout (invented names, seeded), beside a plain C reader that does the
// same work with the least machinery: read the file, Windows-1252 to UTF-8,
// cut at TAB, one prepared insert in one transaction. Goal: within 1.5
// times of the fair reference (the reader that leaves the table as the
// import does: secondary indexes built at the end, search keys written).

#include "CopieTravail.h"
#include "DonneesLicencies.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "reference_import/LicenceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kLignes = 300'000;

// The licensee file, written once for the run.
struct Donnees {
    QTemporaryDir dossier;
    QString fichier;
    QString modele;

    Donnees()
    {
        fichier = dossier.filePath("LICENCE.txt");
        modele = dossier.filePath("modele.db");
        qp::schema::createDatabase(modele);
        qp::bench::ecrireFichierLicencies(fichier, kLignes);
    }

    // A fresh copy of the empty database.
    QString copie() { return qp::bench::copieDeTravail(modele, dossier.filePath("travail.db")); }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

qint64 compter(const QString &base)
{
    qp::Database db;
    db.open(base);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tLicencie")).toLongLong();
}

void BM_ImporterLicencies(benchmark::State &state)
{
    Donnees &d = donnees();
    qp::bench::NullInteraction ui;
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = d.copie();
        {
            qp::Database db;
            db.open(base);
            state.ResumeTiming();
            const auto r = qp::reference_import::ImporterLicencies(db, ui, d.fichier, false, {},
                                                                   d.dossier.filePath("ErrImport.log"));
            state.PauseTiming();
            if (r.outcome.result != qp::reference_import::ImportResult::AllImported)
                state.SkipWithError("lines rejected");
        }
        if (compter(base) != kLignes)
            state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLignes);
}

void BM_LecteurC(benchmark::State &state)
{
    Donnees &d = donnees();
    const QByteArray fichier = QFile::encodeName(d.fichier);
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray base = QFile::encodeName(d.copie());
        state.ResumeTiming();
        const int lignes =
            qp::bench::importerEnC(base.constData(), fichier.constData(),
                                   {.cacheKio = long(state.range(0)), .commeImport = state.range(1) != 0});
        state.PauseTiming();
        if (lignes != kLignes || compter(QFile::decodeName(base)) != kLignes)
            state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLignes);
}

} // namespace

// The plain reader with SQLite's default page cache, and with the 64 MiB
// cache that the program's import takes; then the fair reference: the same
// cache, the table filled with its primary key only and its other indexes
// built afterwards, the names' search keys written, as the import does.
BENCHMARK(BM_LecteurC)
    ->Args({0, 0})
    ->Args({65536, 0})
    ->Args({65536, 1})
    ->ArgNames({"cache", "commeImport"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ImporterLicencies)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
