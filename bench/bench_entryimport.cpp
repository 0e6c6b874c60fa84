// The entry import of 20,000 entries into a new competition (four events,
// athletes and 200 teams created, each athlete brought in line with its
// licensee) with the 300,000 licensees of race day in the database, beside plain SQL that inserts the same athletes,
// teams and entries with prepared statements in one transaction, without any look-up or check, each row as the import
// leaves it (the athlete's name keys, the defaults of a new athlete and entry).

#include "CopieTravail.h"
#include "DonneesLicencies.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Names.h"
#include "database/NewDatabase.h"
#include "model/events/EntryImport.h"
#include "platform/Database.h"
#include "platform/TextFile.h"
#include "reference_import/LicenceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

constexpr int kEntries = 20'000;
constexpr int kLicencies = 300'000;

struct Data {
    QTemporaryDir dir;
    QString file;
    QString model;
    QList<QStringList> rows;

    Data()
    {
        file = dir.filePath("engages.txt");
        model = dir.filePath("model.db");
        qp::schema::createDatabase(model);
        // The licensees of race day in the database; the entrants among them.
        const QString licences = dir.filePath("LICENCE.txt");
        const std::vector<qp::bench::Licencie> licencies = qp::bench::ecrireFichierLicencies(licences, kLicencies);
        // Through the program's own import, so that each row is stored as on
        // race day: the import brings each new athlete in line with it.
        {
            qp::Database db;
            db.open(model);
            qp::bench::NullInteraction ui;
            qp::reference_import::ImporterLicencies(db, ui, licences, false, {}, dir.filePath("ErrLicences.log"));
        }
        std::mt19937 rng(2207);
        auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        QByteArray bytes = "Nom liste\tDossard\tLicence\tNom\tPrénom\tSexe\tAnnée\téquipe\r\n"
                           "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\r\n";
        for (int i = 0; i < kEntries; ++i) {
            const qp::bench::Licencie &l = licencies[static_cast<std::size_t>(i) * 13 % licencies.size()];
            const QStringList r = {QStringLiteral("Course %1").arg(i * 4 / kEntries + 1),
                                   QString::number(i + 1),
                                   l.licence,
                                   l.nom,
                                   l.prenom,
                                   l.sexe,
                                   QString::number(l.annee),
                                   QStringLiteral("Club %1").arg(de(1, 200))};
            rows << r;
            bytes += qp::toWindows1252(r.join('\t')) + "\r\n";
        }
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    QString copy() { return qp::bench::copieDeTravail(model, dir.filePath("work.db")); }
};

Data &data()
{
    static Data d;
    return d;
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
    Data &d = data();
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(d.copy());
        const qint32 competition = newCompetition(db);
        qp::bench::NullInteraction ui;
        qp::athletes::CompetitionRules rules;
        rules.noCompetition = competition;
        rules.debutCompetition = QDate(2025, 3, 15);
        state.ResumeTiming();
        qp::events::ImportEngagements importer({db, ui, rules}, std::nullopt);
        qp::exchange::ContexteFichier c;
        c.Fichier = d.file;
        qp::exchange::ImporterFichierTexte(db, ui, c, importer, {.fichierLog = d.dir.filePath("ErrImport.log")});
        if (c.NbValides != kEntries)
            state.SkipWithError("entries missing");
    }
}

void BM_PlainSql(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(d.copy());
        const qint32 competition = newCompetition(db);
        state.ResumeTiming();
        qp::Transaction t(db);
        QHash<QString, qint32> events;
        QHash<QString, qint32> teams;
        qp::Statement athlete(db, "INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, "
                                  "anneenaissance, codemute, pratiquant, nationalite, categorie, nomrecherche, "
                                  "prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, 0, -1, '?', '?', ?, ?)");
        qp::Statement entry(db, "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                "dossard, typeengagement, cotisationpaye, certifmedicalfourni, invite, hc) "
                                "VALUES (?, ?, ?, ?, 'E', 0, 0, 0, 0)");
        qp::Statement event(db, "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)");
        qp::Statement team(db, "INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)");
        for (const QStringList &r : std::as_const(d.rows)) {
            if (!events.contains(r[0]))
                events.insert(r[0], static_cast<qint32>(event.insert({competition, r[0]})));
            if (!teams.contains(r[7]))
                teams.insert(r[7], static_cast<qint32>(team.insert({competition, r[7]})));
            const qint64 noAthlete = athlete.insert(
                {competition, r[2], r[3], r[4], r[5], r[6], qp::names::fold(r[3]), qp::names::fold(r[4])});
            entry.exec({events.value(r[0]), noAthlete, teams.value(r[7]), r[1].toInt()});
        }
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_EntryImport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainSql)->Unit(benchmark::kMillisecond)->Iterations(5);
int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
