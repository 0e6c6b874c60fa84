// The French order of names beside SQLite's COLLATE NOCASE over 300,000
// licensee names (goal: within 2 times), and the accent-blind prefix lookup
// of the typing help over 300,000 licensees (goal: 10 ms a keystroke).

#include "RunBenchmarks.h"
#include "core/Names.h"
#include "database/NewDatabase.h"
#include "database/SearchKeys.h"
#include "platform/Database.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace
{

constexpr int kLicensees = 300'000;

const char *const kStems[] = {
    "Martin",     "Bernard",  "Dubois",    "Thomas",  "Robert", "Richard",  "Petit",   "Durand",   "Leroy",
    "Moreau",     "Simon",    "Laurent",   "Lefèvre", "Michel", "Garcia",   "David",   "Bertrand", "Roux",
    "Vincent",    "Fournier", "Morel",     "Girard",  "André",  "Lefebvre", "Mercier", "Dupont",   "Lambert",
    "Bonnet",     "François", "Martinez",  "Légaré",  "Bézier", "Hérault",  "Écuyer",  "Émery",    "Ébrard",
    "Œhmichen",   "Lætitia",  "Çelik",     "Nguyễn",  "Müller", "Gaël",     "Noël",    "Boël",     "Frère",
    "Père",       "Mézière",  "Chênevert", "Crépin",  "Désiré", "Le Gall",  "Le Goff", "D'Arc",    "D’Almeida",
    "Saint-Just", "Zoé",      "Zola",      "Yvon",    "Xavier", "Wagner"};
const char *const kFirstNames[] = {"Élodie", "Émile",  "Eric",     "Ève",    "Zoé",      "Léa",     "Chloé",
                                   "Jérôme", "Hélène", "François", "Noël",   "Anaïs",    "Maëlle",  "Gaëtan",
                                   "Loïc",   "Inès",   "Clément",  "Céline", "Stéphane", "Thérèse", "Paul",
                                   "Marie",  "Jean",   "Pierre",   "Sophie", "Camille",  "Lucas",   "Nathan"};
const char *const kSyllables[] = {"ma",   "ri",  "lé",   "ber",  "nard", "du", "pont", "ro",  "bert", "gi",
                                  "rard", "lau", "rent", "mo",   "reau", "è",  "che",  "va",  "lier", "fa",
                                  "bre",  "ga",  "bri",  "el",   "ro",   "ux", "bou",  "chê", "ne",   "ça",
                                  "co",   "té",  "mü",   "ller", "œ",    "ï",  "sa",   "nt",  "vi",   "gné",
                                  "tte",  "al",  "ain",  "ho",   "ug",   "ou", "ê",    "pé",  "ti",   "to"};

// Surnames: well-known ones with their spellings, and many more made of
// syllables, so that a typed prefix matches as few rows as in real files.
QStringList makeNames(std::mt19937 &rng, int count, bool surnames)
{
    std::uniform_int_distribution<int> stem(0, surnames ? std::size(kStems) - 1 : std::size(kFirstNames) - 1);
    std::uniform_int_distribution<int> syllable(0, std::size(kSyllables) - 1);
    std::uniform_int_distribution<int> syllables(2, 4);
    std::uniform_int_distribution<int> percent(0, 99);
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString n;
        if (!surnames || percent(rng) < 30) {
            n = QString::fromUtf8(surnames ? kStems[stem(rng)] : kFirstNames[stem(rng)]);
        } else {
            for (int k = syllables(rng); k > 0; --k)
                n += QString::fromUtf8(kSyllables[syllable(rng)]);
            n[0] = n[0].toUpper();
        }
        // Licensee files write most surnames in capitals.
        if (surnames && percent(rng) < 70)
            n = n.toUpper();
        out << n;
    }
    return out;
}

// One database made by the program: 300,000 licensees with their keys, and
// a table of the same names without index for the two sorts.
struct Fixture {
    QTemporaryDir dir;
    qp::Database db;

    Fixture()
    {
        const QString path = dir.filePath("Vindar.db");
        qp::schema::createDatabase(path);
        db.open(path);
        std::mt19937 rng(7);
        const QStringList noms = makeNames(rng, kLicensees, true);
        const QStringList prenoms = makeNames(rng, kLicensees, false);
        qp::Transaction t(db);
        db.exec("CREATE TABLE noms (nom TEXT COLLATE NOCASE)");
        for (int i = 0; i < kLicensees; ++i) {
            db.exec("INSERT INTO tLicencie (nolicence, nom, prenom) VALUES (?, ?, ?)",
                    {QString::number(1000000 + i), noms[i], prenoms[i]});
            db.exec("INSERT INTO noms (nom) VALUES (?)", {noms[i]});
        }
        qp::schema::refreshLicenseeSearchKeys(db);
        t.commit();
        db.exec("ANALYZE");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void readAll(benchmark::State &state, const QString &sql, const QVariantList &params = {})
{
    qp::Database &db = fixture().db;
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q = db.query(sql, params);
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

// The grids' case: every name read in order.
void BM_ReadOrderedNoCase(benchmark::State &state)
{
    readAll(state, "SELECT nom FROM noms ORDER BY nom COLLATE NOCASE");
}
void BM_ReadOrderedFrancais(benchmark::State &state)
{
    readAll(state, QStringLiteral("SELECT nom FROM noms ORDER BY nom") + qp::names::kCollate);
}

// The sort alone, without Qt's reading of the rows: SQLite's own steps.
void sortOnly(benchmark::State &state, const QString &sql)
{
    sqlite3 *handle = *static_cast<sqlite3 *const *>(fixture().db.connection().driver()->handle().constData());
    const QByteArray utf8 = sql.toUtf8();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(handle, utf8.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(stmt);
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
void BM_SortNoCase(benchmark::State &state)
{
    sortOnly(state, "SELECT nom FROM noms ORDER BY nom COLLATE NOCASE");
}
void BM_SortFrancais(benchmark::State &state)
{
    sortOnly(state, QStringLiteral("SELECT nom FROM noms ORDER BY nom") + qp::names::kCollate);
}

// The typing help: the licensees whose name begins with what was typed, in
// order, every matching row read. Prefixes typed without accents and in any
// case, from one letter to five.
void prefixLookup(benchmark::State &state, const QStringList &prefixes, const QString &limit = {})
{
    qp::Database &db = fixture().db;
    qint64 rows = 0;
    int i = 0;
    for (auto _ : state) {
        const qp::SqlStatement c = qp::names::startsWith(u"nomrecherche", prefixes[i++ % prefixes.size()]);
        QSqlQuery q = db.query(QStringLiteral("SELECT nolicence, nom, prenom FROM tLicencie WHERE %1 "
                                              "ORDER BY nomrecherche, prenomrecherche%2")
                                   .arg(c.sql, limit),
                               c.params);
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(1));
            ++rows;
        }
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
void BM_PrefixLookup3Letters(benchmark::State &state)
{
    prefixLookup(state, {"eme", "LEG", "ecu", "mar", "mul", "ber", "dar", "oeh", "cel", "ngu"});
}
void BM_PrefixLookup5Letters(benchmark::State &state)
{
    prefixLookup(state, {"emery", "legar", "ecuye", "marie", "MULLE", "berna", "d'arc", "oehmi", "celik", "nguye"});
}
void BM_PrefixLookup1Letter(benchmark::State &state)
{
    prefixLookup(state, {"e", "l", "z", "o", "c"});
}
// The first screen of the list: the lookup itself, whatever the number of matches.
void BM_PrefixLookupFirst50(benchmark::State &state)
{
    prefixLookup(state, {"e", "eme", "LEG", "mar", "d'arc", "oe", "cel", "z"}, QStringLiteral(" LIMIT 50"));
}

// What opening the working database costs when every key is in step.
void BM_KeysCheckedAtOpen(benchmark::State &state)
{
    qp::Database &db = fixture().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(qp::schema::refreshLicenseeSearchKeys(db));
}

// The least time of the repetitions: the machine is shared, the least is
// the one least disturbed.
double minimum(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

} // namespace

BENCHMARK(BM_ReadOrderedNoCase)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_ReadOrderedFrancais)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_SortNoCase)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_SortFrancais)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_PrefixLookup5Letters)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_PrefixLookup3Letters)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_PrefixLookup1Letter)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_PrefixLookupFirst50)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);
BENCHMARK(BM_KeysCheckedAtOpen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
