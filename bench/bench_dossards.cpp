// Assigning bibs to 10,000 entries of one competition (unique over the
// competition, an exclusion text), beside a plain SQL numbering of the same
// entries in one statement, which has no exclusions and no uniqueness.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/AffectationDossards.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// Each athlete is entered in one event only, so this is the number of athletes as well as of
// entries, spread over the five events.
constexpr int kEntries = 10'000;
constexpr int kEvents = 5;

// The directory is declared before the database so that it is destroyed after it: the connection
// is closed before its file is removed.
struct Fixture {
    QTemporaryDir dir;
    qp::Database db;
    qint32 competition = 0;

    Fixture()
    {
        const QString path = dir.filePath("Dossards.db");
        qp::schema::createDatabase(path);
        db.open(path);
        qp::Transaction t(db);
        db.exec("INSERT INTO tCompetition (nomcompetition) VALUES ('Cross')");
        competition = db.scalar("SELECT last_insert_rowid()").toInt();
        // 7919 and 10,000 have no common factor, so the names are all different and out of key
        // order: athlete 1 is NOM7919, athlete 2 NOM5838. Sorting by name is then real work.
        db.exec("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < ?) "
                "INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) "
                "SELECT ?, 'NOM' || (x * 7919 % ?), 'P', CASE x % 2 WHEN 0 THEN 'M' ELSE 'F' END, 'SE' FROM s",
                {kEntries, competition, kEntries});
        for (int e = 0; e < kEvents; ++e) {
            db.exec("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'E')", {competition});
            const qint32 ev = db.scalar("SELECT last_insert_rowid()").toInt();
            // The remainder of the key by 5 picks the event, so each athlete falls into exactly
            // one.
            db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, typeengagement) "
                    "SELECT ?, NoAthlete, 'I' FROM tAthlete WHERE NoAthlete % ? = ?",
                    {ev, kEvents, e});
        }
        t.commit();
    }
};

void BM_AffecterDossards(benchmark::State &state)
{
    // One database serves all the iterations, so those after the first find entries that already
    // carry a bib.
    Fixture f;
    qp::rules::OptionsAffectation options;
    options.affectation = true;
    options.dossPlage = QStringLiteral("5;10-20;45;1000-1099");
    int n = 0;
    for (auto _ : state)
        n = qp::rules::AffecterDossards(f.db, {0, f.competition, true}, options).nbDossards;
    if (n != kEntries)
        state.SkipWithError("not every entry got a bib");
    state.counters["engagements"] = n;
}

void BM_NumerotationSql(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        qp::Transaction t(f.db);
        // The numbering runs on across events, as there is no PARTITION. The entry key ends the
        // sort, so namesakes keep a fixed order.
        f.db.exec("UPDATE tEngagement_Individuel SET Dossard = n.rang FROM (SELECT e.NoEngagement AS no, "
                  "ROW_NUMBER() OVER (ORDER BY e.NoEpreuveCompetition, a.Nom, a.Prenom, e.NoEngagement) AS rang "
                  "FROM tEngagement_Individuel e JOIN tAthlete a ON a.NoAthlete = e.NoAthlete) n "
                  "WHERE tEngagement_Individuel.NoEngagement = n.no");
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_AffecterDossards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumerotationSql)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
