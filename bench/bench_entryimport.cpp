// The entry import of 20,000 and of 50,000 entries into a new competition
// (four events, athletes and 200 teams created, each athlete brought in line
// with its licensee) with the 300,000 licensees of race day in the database
// (stored by the program's own licensee import), beside its floor: plain SQL
// that does the same rows' work with prepared statements in one transaction,
// without any check, one licensee row read by its licence, one athlete and
// one entry inserted a line (a team when its name is new), each row as the
// import leaves it (the athlete's name keys, the defaults of a new athlete and
// entry). The ratio of each pair is the import's cost over the floor. The
// floor without the licensee's read is measured beside it. The import's
// counters give the process's peak memory while it ran (pic_Mo) and what the
// import added to the memory in use when it began (hausse_Mo); the process
// then holds no generated data, only the files on disk.
//
// Race day as the user runs it: a file of one event (20,000 lines, and
// 50,000 for the peak) read from disk through the import's driver, with its
// log, the competition's rules as the workspace gives them
// (BM_ImportUneEpreuve), beside a plain C program on the same file and base
// (BM_PlancherC): the file read line by line, Windows-1252 to UTF-8, cut at
// TAB, then per line one licensee row read by its licence (each column read),
// one athlete inserted as the import leaves it (the file's licence, names and
// sex, the licensee's other fields, the names' search keys), one team
// inserted when its name is new, one entry inserted; prepared statements of
// the SQLite C API in one transaction, the connection set as the program
// sets its own. The program's statements go to the same engine the same way
// (prepared once, values bound straight), so the ratio is what the import's
// rules, checks and log cost over the rows' own writing. BM_ImportSurPlancher
// runs both one after the other in each iteration (the same load on a shared
// machine for both sides) and gives their ratios.

#include "CopieTravail.h"
#include "DonneesLicencies.h"
#include "MemoireProcessus.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Names.h"
#include "database/NewDatabase.h"
#include "model/events/EntryImport.h"
#include "platform/Database.h"
#include "platform/NameCollation.h"
#include "platform/TextFile.h"
#include "reference_import/LicenceFile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{

constexpr int kLicencies = 300'000;
constexpr int kTailles[] = {2'000, 20'000, 50'000};
// The files of one event: race day's, and the one of the peak.
constexpr int kUneEpreuve[] = {20'000, 50'000};

// The entry file of `n` entrants drawn from the licensees, in `epreuves`
// events of as many lines each, written to `file`.
void ecrireEngages(const std::vector<qp::bench::Licencie> &personnes, int n, int epreuves, const QString &file)
{
    std::mt19937 rng(2207);
    auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    QByteArray bytes = "Nom liste\tDossard\tLicence\tNom\tPrénom\tSexe\tAnnée\téquipe\tN° équipe\r\n"
                       "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\r\n";
    for (int i = 0; i < n; ++i) {
        const qp::bench::Licencie &l = personnes[static_cast<std::size_t>(i) * 13 % personnes.size()];
        const QStringList r = {QStringLiteral("Course %1").arg(i * epreuves / n + 1),
                               QString::number(i + 1),
                               l.licence,
                               l.nom,
                               l.prenom,
                               l.sexe,
                               QString::number(l.annee),
                               QStringLiteral("Club %1").arg(de(1, 200)),
                               QString()};
        bytes += qp::toWindows1252(r.join('\t')) + "\r\n";
    }
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The licensees of race day, in a model database written once for the run,
// and the entry file of each size. The generated licensees are dropped once
// the files are written, so that the import's peak is the program's.
struct Licencies {
    QTemporaryDir dir;
    QString model;
    std::map<int, QString> engages;
    std::map<int, QString> uneEpreuve;

    Licencies()
    {
        model = dir.filePath("model.db");
        qp::schema::createDatabase(model);
        const QString licences = dir.filePath("LICENCE.txt");
        const std::vector<qp::bench::Licencie> personnes = qp::bench::ecrireFichierLicencies(licences, kLicencies);
        for (const int n : kTailles) {
            engages[n] = dir.filePath(QStringLiteral("engages%1.txt").arg(n));
            ecrireEngages(personnes, n, 4, engages[n]);
        }
        for (const int n : kUneEpreuve) {
            uneEpreuve[n] = dir.filePath(QStringLiteral("uneepreuve%1.txt").arg(n));
            ecrireEngages(personnes, n, 1, uneEpreuve[n]);
        }
        // Through the program's own import, so that each row is stored as on
        // race day: the import brings each new athlete in line with it.
        qp::Database db;
        db.open(model);
        qp::bench::NullInteraction ui;
        qp::reference_import::ImporterLicencies(db, ui, licences, false, {}, dir.filePath("ErrLicences.log"));
    }
};

Licencies &licencies()
{
    static Licencies l;
    return l;
}

// The rows of the entry file of `n` entrants, for the floor (read while its
// time is paused, as the import's own reading is in the import's time).
QList<QStringList> lignesEngages(int n)
{
    QFile f(licencies().engages.at(n));
    f.open(QIODevice::ReadOnly);
    QList<QStringList> rows;
    const QStringList lignes = qp::fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lignes.size(); ++i)
        rows << lignes[i].split(QLatin1Char('\t'));
    return rows;
}

QString copie()
{
    return qp::bench::copieDeTravail(licencies().model, licencies().dir.filePath("work.db"));
}

qint32 newCompetition(qp::Database &db)
{
    return db
        .query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) "
               "VALUES ('Bench', 1, '2025-03-15')")
        .lastInsertId()
        .toInt();
}

// The import of the file of `n` lines through the program's driver, with
// its log, timed from the driver's call to its end; `aujourdhui` the date
// the workspace gives the rules (none in the first cases).
void importer(benchmark::State &state, const QString &fichier, int n, QDate aujourdhui)
{
    double pic = 0;
    double hausse = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copie());
        const qint32 competition = newCompetition(db);
        qp::bench::NullInteraction ui;
        qp::athletes::CompetitionRules rules;
        rules.noCompetition = competition;
        rules.debutCompetition = QDate(2025, 3, 15);
        rules.categories.aujourdhui = aujourdhui;
        qp::bench::repartirPic();
        const double debut = qp::bench::memoireMo("VmRSS:");
        state.ResumeTiming();
        qp::events::ImportEngagements importer({db, ui, rules}, std::nullopt);
        qp::exchange::ContexteFichier c;
        c.Fichier = fichier;
        qp::exchange::ImporterFichierTexte(db, ui, c, importer,
                                           {.fichierLog = licencies().dir.filePath("ErrImport.log")});
        if (c.NbValides != n)
            state.SkipWithError("entries missing");
        // The process's peak while the import ran, and that peak less the
        // memory in use when it began (what the import itself held).
        pic = std::max(pic, qp::bench::memoireMo("VmHWM:"));
        hausse = std::max(hausse, qp::bench::memoireMo("VmHWM:") - debut);
    }
    state.counters["pic_Mo"] = pic;
    state.counters["hausse_Mo"] = hausse;
}

void BM_EntryImport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    importer(state, licencies().engages.at(n), n, QDate());
}

void BM_ImportUneEpreuve(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    importer(state, licencies().uneEpreuve.at(n), n, QDate(2025, 3, 15));
}

// The floor: `lireLicencie` false leaves out the licensee's read (the floor as
// it stood before the import read each licensee once, kept for comparison).
void plainSql(benchmark::State &state, bool lireLicencie)
{
    const int n = static_cast<int>(state.range(0));
    QList<QStringList> rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows = lignesEngages(n);
        qp::Database db;
        db.open(copie());
        const qint32 competition = newCompetition(db);
        state.ResumeTiming();
        qp::Transaction t(db);
        QHash<QString, qint32> events;
        QHash<QString, qint32> teams;
        qp::Statement licencie(db, "SELECT nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, "
                                   "anpremlicence, datevalidlicence, datemutation, codemute, niveauclassean_1, "
                                   "nationalite, codeetranger, datecartesejour, datepremlicenceclub, datemaj, "
                                   "officiel, entraineur, adresse1, adresse2, codepostal, ville, pratiquant, "
                                   "typelicence FROM tLicencie WHERE nolicence = ?");
        qp::Statement athlete(db, "INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, "
                                  "anneenaissance, codemute, pratiquant, nationalite, categorie, nomrecherche, "
                                  "prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, 0, -1, '?', '?', ?, ?)");
        qp::Statement entry(db, "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                "dossard, typeengagement, cotisationpaye, certifmedicalfourni, invite, hc) "
                                "VALUES (?, ?, ?, ?, 'E', 0, 0, 0, 0)");
        qp::Statement event(db, "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)");
        qp::Statement team(db, "INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)");
        qsizetype lu = 0;
        for (const QStringList &r : std::as_const(rows)) {
            if (!events.contains(r[0]))
                events.insert(r[0], static_cast<qint32>(event.insert({competition, r[0]})));
            if (!teams.contains(r[7]))
                teams.insert(r[7], static_cast<qint32>(team.insert({competition, r[7]})));
            // The licensee's row, each of its values read.
            if (lireLicencie)
                licencie.select({r[2]});
            if (lireLicencie && licencie.next())
                for (int c = 0; c < licencie.columnCount(); ++c)
                    lu += licencie.value(c).toString().size();
            const qint64 noAthlete = athlete.insert(
                {competition, r[2], r[3], r[4], r[5], r[6], qp::names::fold(r[3]), qp::names::fold(r[4])});
            entry.exec({events.value(r[0]), noAthlete, teams.value(r[7]), r[1].toInt()});
        }
        t.commit();
        benchmark::DoNotOptimize(lu);
    }
}

// A statement of the C floor, prepared once for the run.
class Requete
{
public:
    Requete(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr); }
    ~Requete() { sqlite3_finalize(m_st); }
    Requete(const Requete &) = delete;
    Requete &operator=(const Requete &) = delete;
    operator sqlite3_stmt *() const { return m_st; }

private:
    sqlite3_stmt *m_st = nullptr;
};

void lierTexte(sqlite3_stmt *st, int i, std::string_view v)
{
    if (v.empty())
        sqlite3_bind_null(st, i);
    else
        sqlite3_bind_text(st, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

// Runs an insert and answers its row's key.
sqlite3_int64 inserer(sqlite3 *db, sqlite3_stmt *st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
    return sqlite3_last_insert_rowid(db);
}

// The plain C program on an open connection: the entries of the file into
// the competition, in one transaction. Answers the entries made.
int engagerEnC(sqlite3 *db, const char *fichier, sqlite3_int64 competition)
{
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const Requete licencie(db, "SELECT nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, "
                               "anpremlicence, datevalidlicence, datemutation, codemute, niveauclassean_1, "
                               "nationalite, codeetranger, datecartesejour, datepremlicenceclub, datemaj, officiel, "
                               "entraineur, adresse1, adresse2, codepostal, ville, pratiquant, typelicence FROM "
                               "tLicencie WHERE nolicence = ?");
    // The athlete as the import leaves it: the file's licence, names and
    // sex, the licensee's other fields the athlete has (its club as the real
    // club, its birth date, category, licence dates and codes, address,
    // type), the names' search keys.
    const Requete athlete(db, "INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, noclubreel, "
                              "anneenaissance, categorie, anpremlicence, datevalidlicence, datemutation, codemute, "
                              "niveauclassean_1, nationalite, codeetranger, datecartesejour, datepremlicenceclub, "
                              "datemaj, officiel, entraineur, adresse1, adresse2, codepostal, ville, pratiquant, "
                              "typelicence, nomrecherche, prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const Requete engagement(db, "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                 "dossard, typeengagement, cotisationpaye, certifmedicalfourni, invite, hc) VALUES "
                                 "(?, ?, ?, ?, 'E', 0, 0, 0, 0)");
    const Requete epreuve(db, "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)");
    const Requete equipe(db, "INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)");
    std::unordered_map<std::string, sqlite3_int64> epreuves;
    std::unordered_map<std::string, sqlite3_int64> equipes;
    FILE *f = std::fopen(fichier, "rb");
    static char ligne[1 << 16];
    static char utf8[3 << 16];
    std::string cles[2];
    size_t lu = 0;
    int lignes = 0;
    int engages = 0;
    while (std::fgets(ligne, sizeof ligne, f)) {
        if (++lignes <= 2)
            continue; // the labels and the columns' names
        std::string_view c[9];
        qp::bench::detail::couperTab(utf8, qp::bench::detail::ligneEnUtf8(ligne, utf8), c, std::size(c));
        // nomepreuve, dossard, nolicence, nom, prenom, sexe, anneenaissance, nomequipe, indiceequipe
        auto ep = epreuves.find(std::string(c[0]));
        if (ep == epreuves.end()) {
            sqlite3_bind_int64(epreuve, 1, competition);
            lierTexte(epreuve, 2, c[0]);
            ep = epreuves.emplace(std::string(c[0]), inserer(db, epreuve)).first;
        }
        auto eq = equipes.find(std::string(c[7]));
        if (eq == equipes.end()) {
            sqlite3_bind_int64(equipe, 1, competition);
            lierTexte(equipe, 2, c[7]);
            eq = equipes.emplace(std::string(c[7]), inserer(db, equipe)).first;
        }
        for (int k = 0; k < 2; ++k) {
            cles[k].clear();
            qp::collation::fold(c[3 + k], cles[k]);
        }
        sqlite3_bind_int64(athlete, 1, competition);
        for (int k = 0; k < 4; ++k)
            lierTexte(athlete, 2 + k, c[2 + k]);
        lierTexte(athlete, 27, cles[0]);
        lierTexte(athlete, 28, cles[1]);
        // The licensee's row, each of its values read, those the athlete
        // takes bound as the engine holds them (the row stays current until
        // the athlete is written).
        lierTexte(licencie, 1, c[2]);
        if (sqlite3_step(licencie) == SQLITE_ROW) {
            for (int k = 0; k < sqlite3_column_count(licencie); ++k) {
                sqlite3_column_text(licencie, k);
                lu += static_cast<size_t>(sqlite3_column_bytes(licencie, k));
                if (k >= 3 && k != 6)
                    sqlite3_bind_value(athlete, k < 6 ? k + 3 : k + 2, sqlite3_column_value(licencie, k));
            }
        }
        const sqlite3_int64 noAthlete = inserer(db, athlete);
        sqlite3_clear_bindings(athlete);
        sqlite3_reset(licencie);
        sqlite3_bind_int64(engagement, 1, ep->second);
        sqlite3_bind_int64(engagement, 2, noAthlete);
        sqlite3_bind_int64(engagement, 3, eq->second);
        sqlite3_bind_int(engagement, 4, std::atoi(std::string(c[1]).c_str()));
        sqlite3_step(engagement);
        sqlite3_reset(engagement);
        ++engages;
    }
    std::fclose(f);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(lu);
    return engages;
}

void BM_PlancherC(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QByteArray fichier = QFile::encodeName(licencies().uneEpreuve.at(n));
    for (auto _ : state) {
        state.PauseTiming();
        const QString chemin = copie();
        sqlite3_int64 competition = 0;
        {
            qp::Database db;
            db.open(chemin);
            competition = newCompetition(db);
        }
        const QByteArray base = QFile::encodeName(chemin);
        // The connection as the program sets its own.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(base.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 10000);
        qp::collation::install(db);
        sqlite3_exec(db, "PRAGMA trusted_schema = OFF; PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE", nullptr,
                     nullptr, nullptr);
        state.ResumeTiming();
        if (engagerEnC(db, fichier.constData(), competition) != n)
            state.SkipWithError("entries missing");
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// The wall and CPU seconds of one call.
struct Durees {
    double mur = 0;
    double cpu = 0;
};

template <typename F> Durees chronometrer(F &&f)
{
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double c0 = cpu();
    const auto m0 = std::chrono::steady_clock::now();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - m0).count(), cpu() - c0};
}

// The two sides of the ratio one after the other in each iteration, so that
// both meet the same load on a shared machine: the C floor, then the import
// as the user runs it, on the file of `n` lines of one event. The counters
// give the best of each side's times, in wall and in CPU time, and their
// ratios; the iteration's time is the import's.
void BM_ImportSurPlancher(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QString &fichier = licencies().uneEpreuve.at(n);
    const QByteArray nomFichier = QFile::encodeName(fichier);
    Durees import{1e9, 1e9};
    Durees plancher{1e9, 1e9};
    for (auto _ : state) {
        {
            const QString chemin = copie();
            sqlite3_int64 competition = 0;
            {
                qp::Database db;
                db.open(chemin);
                competition = newCompetition(db);
            }
            sqlite3 *db = nullptr;
            sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(db, 10000);
            qp::collation::install(db);
            sqlite3_exec(db, "PRAGMA trusted_schema = OFF; PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE",
                         nullptr, nullptr, nullptr);
            int engages = 0;
            const Durees d = chronometrer([&] { engages = engagerEnC(db, nomFichier.constData(), competition); });
            sqlite3_close(db);
            if (engages != n)
                state.SkipWithError("entries missing");
            plancher = {std::min(plancher.mur, d.mur), std::min(plancher.cpu, d.cpu)};
        }
        qp::Database db;
        db.open(copie());
        qp::bench::NullInteraction ui;
        qp::athletes::CompetitionRules rules;
        rules.noCompetition = newCompetition(db);
        rules.debutCompetition = QDate(2025, 3, 15);
        rules.categories.aujourdhui = QDate(2025, 3, 15);
        qp::exchange::ContexteFichier c;
        const Durees d = chronometrer([&] {
            qp::events::ImportEngagements importer({db, ui, rules}, std::nullopt);
            c.Fichier = fichier;
            qp::exchange::ImporterFichierTexte(db, ui, c, importer,
                                               {.fichierLog = licencies().dir.filePath("ErrImport.log")});
        });
        if (c.NbValides != n)
            state.SkipWithError("entries missing");
        import = {std::min(import.mur, d.mur), std::min(import.cpu, d.cpu)};
        state.SetIterationTime(d.mur);
    }
    state.counters["import_ms"] = import.mur * 1e3;
    state.counters["plancher_ms"] = plancher.mur * 1e3;
    state.counters["rapport_mur"] = import.mur / plancher.mur;
    state.counters["rapport_cpu"] = import.cpu / plancher.cpu;
}

void BM_PlainSql(benchmark::State &state)
{
    plainSql(state, true);
}

void BM_PlainSqlWithoutLicensee(benchmark::State &state)
{
    plainSql(state, false);
}

} // namespace

BENCHMARK(BM_EntryImport)
    ->Arg(kTailles[0])
    ->Arg(kTailles[1])
    ->Arg(kTailles[2])
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ImportUneEpreuve)->Arg(kUneEpreuve[0])->Arg(kUneEpreuve[1])->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlancherC)->Arg(kUneEpreuve[0])->Arg(kUneEpreuve[1])->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportSurPlancher)
    ->Arg(kUneEpreuve[0])
    ->Arg(kUneEpreuve[1])
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_PlainSql)->Arg(kTailles[1])->Arg(kTailles[2])->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSqlWithoutLicensee)->Arg(kTailles[1])->Arg(kTailles[2])->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
