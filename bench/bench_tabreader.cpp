// The one reader of the imported tab-separated files, layer by layer, on an
// entries file of 20,000 and of 50,000 lines (Windows-1252, CR LF, names
// with accents), beside a plain C reading of the same file: fgets, each line
// Windows-1252 to UTF-8, cut at TAB (the entries import's floor reads its
// file so, bench_entryimport). BM_LignesC is that floor's reading alone;
// BM_Lignes the decoded lines (platform/LineReader); BM_Cellules the lines
// cut into trimmed cells, blank lines skipped, the field count checked
// (core/TabFile); BM_LignesImport the rows the entries import reads
// (exchange/LecteurImport: the exchange text's rules, names cleaned; then
// exchange/ClesLignes: the bibs given twice found, each kept line's taken). What each layer adds over the one below is
// what the reading costs the import.

#include "DonneesLicencies.h"
#include "RunBenchmarks.h"
#include "core/TabFile.h"
#include "exchange/ImportTable.h"
#include "model/events/EntryImport.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string_view>

namespace
{

constexpr int kLignes[] = {20'000, 50'000};

// The entries file of `n` entrants in four events, as bench_entryimport
// writes its files.
QString ecrireEngages(const QTemporaryDir &dir, int n)
{
    static const char *const noms[] = {"DUPONT", "LEFÈVRE", "N'DIAYE", "MÜLLER", "GARÇON", "MARTIN"};
    static const char *const prenoms[] = {"Élodie", "Jean-Noël", "Anaïs", "Léa", "François", "Paul"};
    std::mt19937 rng(2207);
    auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    QByteArray bytes = "Nom liste\tDossard\tLicence\tNom\tPrénom\tSexe\tAnnée\téquipe\tN° équipe\r\n"
                       "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\r\n";
    for (int i = 0; i < n; ++i) {
        const QStringList r = {QStringLiteral("Course %1").arg(i * 4 / n + 1),
                               QString::number(i + 1),
                               QString::number(1'000'000 + i * 13),
                               QString::fromUtf8(noms[de(0, 5)]) + QString::number(i % 97),
                               QString::fromUtf8(prenoms[de(0, 5)]),
                               de(0, 1) ? QStringLiteral("F") : QStringLiteral("M"),
                               QString::number(de(1950, 2012)),
                               QStringLiteral("Club %1").arg(de(1, 200)),
                               QString()};
        bytes += qp::toWindows1252(r.join('\t')) + "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("engages%1.txt").arg(n));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

struct Fichiers {
    QTemporaryDir dir;
    std::map<int, QString> engages;
    Fichiers()
    {
        for (const int n : kLignes)
            engages[n] = ecrireEngages(dir, n);
    }
};

const QString &fichier(int n)
{
    static Fichiers f;
    return f.engages.at(n);
}

void BM_LignesC(benchmark::State &state)
{
    const QByteArray chemin = QFile::encodeName(fichier(static_cast<int>(state.range(0))));
    static char ligne[1 << 16];
    static char utf8[3 << 16];
    for (auto _ : state) {
        FILE *f = std::fopen(chemin.constData(), "rb");
        size_t cellules = 0;
        while (std::fgets(ligne, sizeof ligne, f)) {
            std::string_view c[9];
            cellules +=
                qp::bench::detail::couperTab(utf8, qp::bench::detail::ligneEnUtf8(ligne, utf8), c, std::size(c));
        }
        std::fclose(f);
        benchmark::DoNotOptimize(cellules);
    }
}

void BM_Lignes(benchmark::State &state)
{
    const QString &chemin = fichier(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qp::LineReader lecteur(chemin);
        QString ligne;
        qsizetype taille = 0;
        while (lecteur.readLine(ligne))
            taille += ligne.size();
        benchmark::DoNotOptimize(taille);
    }
}

void BM_Cellules(benchmark::State &state)
{
    const QString &chemin = fichier(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        qp::TabFileReader lecteur(chemin, {.headerLines = 2, .fields = 9});
        qsizetype cellules = 0;
        while (lecteur.next())
            cellules += lecteur.line().cells.size();
        benchmark::DoNotOptimize(cellules);
    }
}

void BM_LignesImport(benchmark::State &state)
{
    const QString &chemin = fichier(static_cast<int>(state.range(0)));
    const qp::exchange::ImportTableOptions options = qp::events::optionsTableEngagements();
    for (auto _ : state) {
        qp::exchange::LecteurImport lecteur(chemin, options);
        qp::exchange::ClesLignes cles(
            {{.colonne = QStringLiteral("dossard"), .portee = {QStringLiteral("nomepreuve")}}});
        qp::exchange::ImportRow row;
        qp::exchange::RejectedLine rejet;
        qsizetype lues = 0;
        while (lecteur.ligneSuivante()) {
            if (!lecteur.lire(row, rejet) || !cles.refus(row).isEmpty())
                continue;
            cles.prendre(row);
            ++lues;
        }
        if (lues != state.range(0))
            state.SkipWithError("rows missing");
    }
}

} // namespace

BENCHMARK(BM_LignesC)->Arg(kLignes[0])->Arg(kLignes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lignes)->Arg(kLignes[0])->Arg(kLignes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cellules)->Arg(kLignes[0])->Arg(kLignes[1])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LignesImport)->Arg(kLignes[0])->Arg(kLignes[1])->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
