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

#include "CopieTravail.h"
#include "DonneesLicencies.h"
#include "MemoireProcessus.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Names.h"
#include "database/NewDatabase.h"
#include "model/events/EntryImport.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "reference_import/LicenceFile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

namespace
{

constexpr int kLicencies = 300'000;
constexpr int kTailles[] = {2'000, 20'000, 50'000};

// The entry file of `n` entrants drawn from the licensees, written to `file`.
void ecrireEngages(const std::vector<qp::bench::Licencie> &personnes, int n, const QString &file)
{
    std::mt19937 rng(2207);
    auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    QByteArray bytes = "Nom liste\tDossard\tLicence\tNom\tPrénom\tSexe\tAnnée\téquipe\tN° équipe\r\n"
                       "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\r\n";
    for (int i = 0; i < n; ++i) {
        const qp::bench::Licencie &l = personnes[static_cast<std::size_t>(i) * 13 % personnes.size()];
        const QStringList r = {QStringLiteral("Course %1").arg(i * 4 / n + 1),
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

    Licencies()
    {
        model = dir.filePath("model.db");
        qp::schema::createDatabase(model);
        const QString licences = dir.filePath("LICENCE.txt");
        const std::vector<qp::bench::Licencie> personnes = qp::bench::ecrireFichierLicencies(licences, kLicencies);
        for (const int n : kTailles) {
            engages[n] = dir.filePath(QStringLiteral("engages%1.txt").arg(n));
            ecrireEngages(personnes, n, engages[n]);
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

void BM_EntryImport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QString &fichier = licencies().engages.at(n);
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
BENCHMARK(BM_PlainSql)->Arg(kTailles[1])->Arg(kTailles[2])->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSqlWithoutLicensee)->Arg(kTailles[1])->Arg(kTailles[2])->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
