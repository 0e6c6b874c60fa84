// The licensee import over 300,000 lines of 25 fields in the federation's
// layout (invented names, seeded), beside a plain C reader that does the
// same work with the least machinery: read the file, Windows-1252 to UTF-8,
// cut at TAB, one prepared insert in one transaction. Goal: within 1.5
// times of the plain reader.

#include "NullInteraction.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "reference_import/LicenceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <sqlite3.h>

namespace
{

constexpr int kLignes = 300'000;

const char *const kSyllabes[] = {"ma",   "ri",   "lé",  "ber",  "nard", "du",   "pont", "ro",  "bert",
                                 "gi",   "rard", "lau", "rent", "mo",   "reau", "è",    "che", "va",
                                 "lier", "fa",   "bre", "ga",   "bri",  "el",   "ou",   "bou", "chê",
                                 "ne",   "ça",   "co",  "té",   "sa",   "vi",   "gné",  "tte", "ain"};
const char *const kPrenoms[] = {"Élodie", "Émile", "Eric",  "Ève",    "Zoé",    "Léa",    "Chloé", "Jérôme",
                                "Hélène", "Noël",  "Anaïs", "Maëlle", "Gaëtan", "Loïc",   "Inès",  "Clément",
                                "Céline", "Paul",  "Marie", "Jean",   "Pierre", "Sophie", "Lucas", "Nathan"};
const char *const kCategories[] = {"EA", "PO", "BE", "MI", "CA", "JU", "ES", "SE", "V1", "V2", "V3", "V4"};
const char *const kVilles[] = {"Paris", "Lyon", "Saint-Étienne", "Besançon", "Orléans", "Nîmes", "Béziers", "Rennes"};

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
        std::mt19937 rng(20240601);
        auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        auto nom = [&] {
            QString n;
            for (int k = de(2, 4); k > 0; --k)
                n += QString::fromUtf8(kSyllabes[de(0, std::size(kSyllabes) - 1)]);
            return n.toUpper();
        };
        auto date = [&](int an1, int an2) {
            return QStringLiteral("%1/%2/%3")
                .arg(de(1, 28), 2, 10, QChar('0'))
                .arg(de(1, 12), 2, 10, QChar('0'))
                .arg(de(an1, an2));
        };
        QFile f(fichier);
        f.open(QIODevice::WriteOnly);
        QByteArray bloc;
        for (int i = 0; i < kLignes; ++i) {
            const bool etranger = de(0, 99) < 5;
            const bool mute = de(0, 99) < 5;
            const QStringList c = {QString::number(1000000 + qint64(i) * 7919 % 9000000),
                                   nom(),
                                   QString::fromUtf8(kPrenoms[de(0, std::size(kPrenoms) - 1)]),
                                   date(1940, 2018),
                                   QString::fromLatin1(kCategories[de(0, std::size(kCategories) - 1)]),
                                   de(0, 1) ? "M" : "F",
                                   QStringLiteral("%1").arg(de(1000, 976999), 6, 10, QChar('0')),
                                   QString::number(de(1980, 2024)),
                                   date(2023, 2024),
                                   mute ? date(2023, 2024) : QString(),
                                   mute ? "1" : "",
                                   de(0, 3) ? QString() : QStringLiteral("IR%1").arg(de(1, 4)),
                                   etranger ? "ESP" : "FRA",
                                   etranger ? "2" : "",
                                   etranger ? date(2024, 2026) : QString(),
                                   QStringLiteral("%1%2%3")
                                       .arg(de(1990, 2024))
                                       .arg(de(1, 12), 2, 10, QChar('0'))
                                       .arg(de(1, 28), 2, 10, QChar('0')),
                                   date(2024, 2024),
                                   de(0, 9) ? QString() : "O",
                                   QString(),
                                   QStringLiteral("%1 rue des Lilas").arg(de(1, 120)),
                                   QString(),
                                   QString::number(de(1000, 97699)),
                                   QString::fromUtf8(kVilles[de(0, std::size(kVilles) - 1)]),
                                   de(0, 9) ? "O" : "N",
                                   de(0, 4) ? "COMP" : "LOIS"};
            bloc += qp::toWindows1252(c.join('\t')) + "\r\n";
            if (bloc.size() > (1 << 20)) {
                f.write(bloc);
                bloc.clear();
            }
        }
        f.write(bloc);
    }

    // A fresh copy of the empty database.
    QString copie()
    {
        const QString chemin = dossier.filePath("travail.db");
        QFile::remove(chemin);
        QFile::copy(modele, chemin);
        QFile(chemin).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return chemin;
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

// ---------------------------------------------------------------------------
// The plain C reader.

// Code points of the Windows-1252 bytes 0x80 to 0x9F.
const unsigned kHaut[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

size_t versUtf8(const unsigned char *in, size_t n, char *out)
{
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned c = in[i];
        if (c < 0x80) {
            out[m++] = char(c);
            continue;
        }
        if (c < 0xA0)
            c = kHaut[c - 0x80];
        if (c < 0x800) {
            out[m++] = char(0xC0 | (c >> 6));
            out[m++] = char(0x80 | (c & 0x3F));
        } else {
            out[m++] = char(0xE0 | (c >> 12));
            out[m++] = char(0x80 | ((c >> 6) & 0x3F));
            out[m++] = char(0x80 | (c & 0x3F));
        }
    }
    return m;
}

// `cacheKio`: the engine's page cache for the run, 0 for its default.
int importerEnC(const char *base, const char *fichier, long cacheKio)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(base, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 10000);
    if (cacheKio > 0) {
        const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(qint64(cacheKio));
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; BEGIN IMMEDIATE; DELETE FROM tLicencie",
                 nullptr, nullptr, nullptr);
    const char *sql = "INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, categorie, sexe, noclub, "
                      "anpremlicence, datevalidlicence, datemutation, codemute, niveauclassean_1, nationalite, "
                      "codeetranger, datecartesejour, datepremlicenceclub, datemaj, officiel, entraineur, adresse1, "
                      "adresse2, codepostal, ville, pratiquant, typelicence) VALUES "
                      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    FILE *f = std::fopen(fichier, "rb");
    static char ligne[1 << 16];
    static char utf8[3 << 16];
    int lignes = 0;
    while (std::fgets(ligne, sizeof ligne, f)) {
        size_t n = std::strlen(ligne);
        while (n > 0 && (ligne[n - 1] == '\n' || ligne[n - 1] == '\r'))
            --n;
        const size_t m = versUtf8(reinterpret_cast<const unsigned char *>(ligne), n, utf8);
        int colonne = 0;
        size_t debut = 0;
        for (size_t i = 0; i <= m && colonne < 25; ++i) {
            if (i < m && utf8[i] != '\t')
                continue;
            if (i == debut)
                sqlite3_bind_null(st, colonne + 1);
            else
                sqlite3_bind_text(st, colonne + 1, utf8 + debut, int(i - debut), SQLITE_STATIC);
            ++colonne;
            debut = i + 1;
        }
        for (; colonne < 25; ++colonne)
            sqlite3_bind_null(st, colonne + 1);
        sqlite3_step(st);
        sqlite3_reset(st);
        ++lignes;
    }
    std::fclose(f);
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return lignes;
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
        const int lignes = importerEnC(base.constData(), fichier.constData(), long(state.range(0)));
        state.PauseTiming();
        if (lignes != kLignes || compter(QFile::decodeName(base)) != kLignes)
            state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLignes);
}

} // namespace

// The plain reader with SQLite's default page cache, and, for comparison,
// with the 64 MiB cache that the program's import takes.
BENCHMARK(BM_LecteurC)->Arg(0)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImporterLicencies)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
