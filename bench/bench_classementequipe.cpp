// The team ranking of a race of 20,000 finishers in 1,000 teams (of 20
// finishers each, 4 scoring out of 6), from the database and the race number: the
// rows rebuilt, every team scored and the teams numbered, in one transaction.
// Beside it, the same ranking written as the least plain SQL can do it
// (members by a window function, teams placed by RANK() OVER on indexed
// joins, one statement per step), which sets the reference.

#include "ReferencesSql.h"
#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/ClassementEquipe.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>

namespace
{

constexpr int kEquipes = 1'000;
constexpr int kArrivants = 20'000;

struct Donnees {
    QTemporaryDir dossier;
    QString modele;
    qint32 course = 0;

    Donnees()
    {
        modele = dossier.filePath("modele.db");
        qp::schema::createDatabase(modele);
        qp::Database db;
        db.open(modele);
        qp::Transaction t(db);
        db.exec("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, MethodeCompositionEquipe, "
                "CompositionAutoEquipe, FormatPerf) VALUES (1, 'Bench', 0, 0, 'xxhxx''xx''''')");
        const qint32 compet = db.scalar("SELECT last_insert_rowid()").toInt();
        db.exec("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Cross')", {compet});
        const qint32 epreuve = db.scalar("SELECT last_insert_rowid()").toInt();
        db.exec("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, ClassementPt, NbAthleteInd, NbAthleteEq, "
                "NbHInd, NbFInd, NbEtrangerAut) VALUES (?, 'Seniors', 'P', 6, 4, -1, -1, -1)",
                {epreuve});
        course = db.scalar("SELECT last_insert_rowid()").toInt();
        qp::Statement equipe(db, "INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe) VALUES (?, ?, 1)");
        for (int e = 1; e <= kEquipes; ++e)
            equipe.exec({compet, QStringLiteral("Club %1").arg(e)});
        const qint32 premiere = db.scalar("SELECT min(NoEquipe) FROM tEquipe").toInt();
        std::mt19937 rng(20250310);
        std::vector<int> places(kArrivants);
        std::iota(places.begin(), places.end(), 1);
        std::shuffle(places.begin(), places.end(), rng);
        qp::Statement athlete(db, "INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, Categorie) "
                                  "VALUES (?, ?, 'P', 'M', 'SE')");
        qp::Statement engagement(db, "INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe, "
                                     "Dossard, TypeEngagement, Hc) VALUES (?, ?, ?, ?, 'E', 0)");
        qp::Statement resultat(db, "INSERT INTO tResultat (NoEngagement, NoCourse, Place, PerformanceN) "
                                   "VALUES (?, ?, ?, ?)");
        for (int i = 0; i < kArrivants; ++i) {
            athlete.exec({compet, QStringLiteral("NOM%1").arg(i)});
            const qint32 a = db.scalar("SELECT last_insert_rowid()").toInt();
            // Twenty finishers per team, at random places.
            const int eq = i % kEquipes;
            engagement.exec({epreuve, a, premiere + eq, i + 1});
            const qint32 en = db.scalar("SELECT last_insert_rowid()").toInt();
            resultat.exec({en, course, places[i], 3000 + places[i]});
        }
        t.commit();
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

QString copie(const QString &nom)
{
    const QString chemin = donnees().dossier.filePath(nom);
    QFile::remove(chemin);
    QFile::copy(donnees().modele, chemin);
    return chemin;
}

qp::rules::BilanClassementEquipe classer(qp::Database &db)
{
    return qp::rules::ClasserEquipes(db, donnees().course);
}

void reference(qp::Database &db)
{
    qp::bench::classementEquipesSql(db, donnees().course, 6, 4);
}

// One untimed run on a copy of its own before each side is timed: the first
// run pays the cold first reading of the base and of the program's code.
template <typename F> void chauffer(const QString &nom, F &&operation)
{
    qp::Database db;
    db.open(copie(nom));
    operation(db);
}

void BM_ClasserEquipes(benchmark::State &state)
{
    chauffer(QStringLiteral("classement.db"), classer);
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copie("classement.db"));
        state.ResumeTiming();
        const auto bilan = classer(db);
        benchmark::DoNotOptimize(bilan.equipesClassees);
        if (bilan.equipesClassees != kEquipes)
            state.SkipWithError("every team should be placed");
    }
}

// The reference: the same rows built by plain SQL, members chosen by a
// window function, teams placed by RANK() OVER, every join indexed.
void BM_SqlSimple(benchmark::State &state)
{
    chauffer(QStringLiteral("sql.db"), reference);
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copie("sql.db"));
        state.ResumeTiming();
        reference(db);
    }
}

} // namespace

BENCHMARK(BM_SqlSimple)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClasserEquipes)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
