// The finish of a road race typed as lists: a bib list (each bib in arrival
// order gets its result row with its time) and a time list (each line's time
// laid onto the bib's row), at 1,000 to 20,000 lines, each beside its
// reference: the bibs' entries (or the race's rows) read into a hash and one
// prepared statement a line in one transaction. The cost must grow linearly:
// ten times the lines, about ten times the time.

#include "RunBenchmarks.h"
#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "model/results/ListesChrono.h"
#include "platform/Database.h"
#include "rules/ContexteCourse.h"

#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace
{

using namespace qp;

// A race of `n` entries (bibs 1 to n), and the finish of all of them in a
// shuffled order with rising times.
struct Course {
    QTemporaryDir dir;
    Database db;
    qint32 noEpreuve = 0;
    qint32 noCourse = 0;
    QList<results::LigneDossardTemps> lignes;

    explicit Course(int n)
    {
        const QString path = dir.filePath(QStringLiteral("listes.db"));
        schema::createDatabase(path);
        db.open(path);
        Transaction t(db);
        const qint32 compet = static_cast<qint32>(
            db.query(QStringLiteral("INSERT INTO tCompetition (nomcompetition, notypecompet, formatperf) "
                                    "VALUES ('10 km', 2, ?)"),
                     {kMasqueTemps})
                .lastInsertId()
                .toLongLong());
        noEpreuve = static_cast<qint32>(
            db.query(
                  QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, '10 km')"),
                  {compet})
                .lastInsertId()
                .toLongLong());
        noCourse =
            static_cast<qint32>(db.query(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, "
                                                        "nomcourse, distancecourse) VALUES (?, 'Toutes', 10000)"),
                                         {noEpreuve})
                                    .lastInsertId()
                                    .toLongLong());
        Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) "
                                             "VALUES (?, ?, 'Prénom', 'M', 'SE')"));
        Statement engagement(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, "
                                                "dossard) VALUES (?, ?, ?)"));
        for (int i = 1; i <= n; ++i)
            engagement.exec({noEpreuve, athlete.insert({compet, QStringLiteral("COUREUR%1").arg(i)}), i});
        t.commit();
        std::vector<int> ordre(static_cast<std::size_t>(n));
        std::iota(ordre.begin(), ordre.end(), 1);
        std::shuffle(ordre.begin(), ordre.end(), std::mt19937(20250412));
        for (int i = 0; i < n; ++i) {
            const int s = 1800 + i / 4;
            lignes << results::LigneDossardTemps{
                .ligne = i + 1, .dossard = ordre[static_cast<std::size_t>(i)], .performancen = s / 60 * 100 + s % 60};
        }
    }
};

// The races of the run, closed before the program ends (their databases
// cannot outlive the engine's driver).
std::map<int, std::unique_ptr<Course>> &courses()
{
    static std::map<int, std::unique_ptr<Course>> courses;
    return courses;
}

Course &course(int n)
{
    auto &c = courses()[n];
    if (!c)
        c = std::make_unique<Course>(n);
    return *c;
}

void BM_ListeDossards(benchmark::State &state)
{
    Course &c = course(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        c.db.exec(QStringLiteral("DELETE FROM tResultat"));
        const rules::ContexteCourse contexte = rules::chargerContexte(c.db, c.noCourse);
        state.ResumeTiming();
        const results::BilanDossards b = results::ImportDossard(c.db, contexte, c.lignes, {});
        if (b.ajoutes != c.lignes.size())
            state.SkipWithError("bibs missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the event's entries by bib read into a hash, then one
// prepared INSERT a line (the times' texts made beforehand).
void BM_ListeDossardsReference(benchmark::State &state)
{
    Course &c = course(static_cast<int>(state.range(0)));
    QStringList textes;
    for (const results::LigneDossardTemps &l : std::as_const(c.lignes))
        textes << FormaterPerformance(kMasqueTemps, l.performancen.toString()).texte;
    for (auto _ : state) {
        state.PauseTiming();
        c.db.exec(QStringLiteral("DELETE FROM tResultat"));
        state.ResumeTiming();
        Transaction t(c.db);
        QHash<qint32, qint64> engagements;
        Statement lecture(c.db, QStringLiteral("SELECT dossard, noengagement FROM tEngagement_Individuel "
                                               "WHERE noepreuvecompetition = ?"));
        lecture.select({c.noEpreuve});
        while (lecture.next())
            engagements.insert(static_cast<qint32>(lecture.integer(0)), lecture.integer(1));
        Statement insert(c.db, QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement, performancen, "
                                              "performance, tpsofficiel, tpsofficielformate) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (qsizetype i = 0; i < c.lignes.size(); ++i) {
            const results::LigneDossardTemps &l = c.lignes[i];
            insert.exec({c.noCourse, i + 1, engagements.value(l.dossard.toInt()), l.performancen, textes[i],
                         l.performancen, textes[i]});
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The results in place, without times, for the time lists.
void placerSansTemps(Course &c)
{
    if (c.db.scalar(QStringLiteral("SELECT COUNT(*) FROM tResultat WHERE performancen IS NULL")).toLongLong() ==
        c.lignes.size())
        return;
    c.db.exec(QStringLiteral("DELETE FROM tResultat"));
    results::ImportDossard(c.db, rules::chargerContexte(c.db, c.noCourse), c.lignes, {});
    c.db.exec(QStringLiteral("UPDATE tResultat SET performancen = NULL, performance = NULL, tpsofficiel = NULL, "
                             "tpsofficielformate = NULL"));
}

void BM_ListeTemps(benchmark::State &state)
{
    Course &c = course(static_cast<int>(state.range(0)));
    placerSansTemps(c);
    const rules::ContexteCourse contexte = rules::chargerContexte(c.db, c.noCourse);
    for (auto _ : state) {
        const results::BilanTemps b = results::ImportTemps(c.db, contexte, c.lignes, {});
        if (b.ecrits != c.lignes.size() || !b.avertissements().isEmpty())
            state.SkipWithError("times missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reference: the race's rows by bib read into a hash, then one prepared
// UPDATE a line.
void BM_ListeTempsReference(benchmark::State &state)
{
    Course &c = course(static_cast<int>(state.range(0)));
    placerSansTemps(c);
    QStringList textes;
    for (const results::LigneDossardTemps &l : std::as_const(c.lignes))
        textes << FormaterPerformance(kMasqueTemps, l.performancen.toString()).texte;
    for (auto _ : state) {
        Transaction t(c.db);
        QHash<qint32, qint64> rangs;
        Statement lecture(c.db, QStringLiteral("SELECT e.dossard, r.noresultat FROM tResultat r JOIN "
                                               "tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                               "WHERE r.nocourse = ?"));
        lecture.select({c.noCourse});
        while (lecture.next())
            rangs.insert(static_cast<qint32>(lecture.integer(0)), lecture.integer(1));
        Statement update(c.db, QStringLiteral("UPDATE tResultat SET performancen = ?, performance = ?, "
                                              "tpsofficiel = ?, tpsofficielformate = ? WHERE noresultat = ?"));
        for (qsizetype i = 0; i < c.lignes.size(); ++i) {
            const results::LigneDossardTemps &l = c.lignes[i];
            update.exec({l.performancen, textes[i], l.performancen, textes[i], rangs.value(l.dossard.toInt())});
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ListeDossards)->Arg(1'000)->Arg(2'000)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeDossardsReference)->Arg(1'000)->Arg(2'000)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeTemps)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeTempsReference)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.afterRun = [] { courses().clear(); }});
}
