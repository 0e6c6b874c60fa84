// The placing table of a road race of 20,000 finishers in 500 teams of 40:
// the preparation of the print database (points of each place, the detail of
// each team, the ranking by points). Beside it, the same sums and details
// computed by one GROUP BY over the results joined to a table of the points,
// copied into a new database: the floor that any preparation pays.

#include "NullInteraction.h"
#include "ReferencesSql.h"
#include "RunBenchmarks.h"

#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/PlacingTable.h"
#include "printing/reports/ReportDesign.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace qp;
using namespace qp::printing;

// Prepares the placing table again and again from one shared fixture, and runs a single grouped
// statement over the same rows as the reference. bancPT() builds the fixture on first use: the
// race database, the print engine with its own database file, the report design and the request.
// The points are given twice, as a map in the request and as a temporary table for the SQL, and
// the two must follow the same formula.
constexpr int kArrivantsPT = 20'000;
constexpr int kEquipesPT = 500;
constexpr int kPlacesAvecPoints = 100;

// The order of the members matters: moteur is given ui and a path inside dir, and being declared
// after them it is destroyed before them.
struct BancPT {
    QTemporaryDir dir;
    Database db;
    bench::NullInteraction ui;
    std::unique_ptr<cImpression> moteur;
    std::shared_ptr<reports::ReportDesign> etat = reports::ReportDesign::loadNamed(QStringLiteral("crptStatPT"));
    PrintRequest demande = PrintRequest::of(TypeImpression::PlacingTable);

    BancPT()
    {
        const QString chemin = dir.filePath(QStringLiteral("Vindar.db"));
        schema::createDatabase(chemin);
        db.open(chemin);
        db.exec("PRAGMA foreign_keys = OFF");
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (1, '10 km')");
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
                "VALUES (1, 1, '10 km')");
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) VALUES "
                "(1, 1, '10 km', 1)");
        Transaction t(db);
        Statement equipe(db, QStringLiteral("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe) "
                                            "VALUES (?, 1, ?, ?)"));
        // The name and the index together tell the teams apart: 2 gives "Club 1" index 1, and 3
        // gives "Club 1" index 2. The reference groups by these two columns, so a repeated pair
        // would merge two teams.
        for (int e = 1; e <= kEquipesPT; ++e)
            equipe.exec({e, QStringLiteral("Club %1").arg(e / 2), e % 2 + 1});
        Statement engagement(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                                "noepreuvecompetition, noequipe, dossard) VALUES (?, 1, ?, ?)"));
        Statement resultat(db,
                           QStringLiteral("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, 1, ?)"));
        for (int i = 1; i <= kArrivantsPT; ++i) {
            // 7 and 500 have no common factor, so 500 runners in a row fall into 500 different
            // teams, and 20,000 runners make 40 per team. Runner 1 goes to team 8, and so does
            // runner 501.
            engagement.exec({i, (i * 7) % kEquipesPT + 1, i});
            resultat.exec({i, i});
        }
        t.commit();
        moteur = std::make_unique<cImpression>(ui, dir.filePath(QStringLiteral("base/benchImpr.db")));
        moteur->base().setAttenteEssai(0);
        demande.portee = Portee::Course;
        demande.noCompetition = 1;
        demande.noCourse = 1;
        // 100 places with points, the last two equal: every finisher scores.
        for (int p = 1; p <= kPlacesAvecPoints; ++p)
            demande.pointsPlacingTable.insert(QString::number(p) + QLatin1Char('P'),
                                              std::max(kPlacesAvecPoints - p, 1));
        // A temporary table is seen only by the connection that made it, so the reference has to
        // run on this same db. It needs a row for all 20,000 places, because its inner join would
        // drop a result without points: place 1 has 99, place 99 and those after it have 1.
        db.exec("CREATE TEMP TABLE points (place INTEGER PRIMARY KEY, points INTEGER)");
        for (int p = 1; p <= kArrivantsPT; ++p)
            db.exec("INSERT INTO temp.points VALUES (?, ?)", {p, std::max(kPlacesAvecPoints - p, 1)});
    }
};

BancPT &bancPT()
{
    static BancPT b;
    return b;
}

void BM_PlacingTable(benchmark::State &state)
{
    BancPT &b = bancPT();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareEtatPlacingTable(b.db, *b.moteur, b.demande, *b.etat));
    state.SetItemsProcessed(state.iterations() * kArrivantsPT);
}

// The floor: the sums and details by one statement, copied out.
void BM_PlacingTableSqlBrut(benchmark::State &state)
{
    BancPT &b = bancPT();
    // Team 8 holds places 1, 501, 1001 and so on to 19501: its sum is 99 + 39 = 138, and its
    // detail has parts such as 99(1) and 1(501). The whole detail would take 375 characters, so
    // the cut at 255 does apply. SQLite does not promise the order of the parts.
    const SqlStatement req{
        QStringLiteral("SELECT q.nomequipe, q.indiceequipe, SUM(p.points) AS point, "
                       "substr(group_concat(p.points || '(' || r.place || ')', ', '), 1, 255) AS detailc "
                       "FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                       "INNER JOIN tEquipe q ON q.noequipe = e.noequipe INNER JOIN temp.points p ON p.place = r.place "
                       "WHERE r.nocourse = ? GROUP BY q.nomequipe, q.indiceequipe ORDER BY point DESC"),
        {1}};
    const QString cible = b.dir.filePath(QStringLiteral("copie.db"));
    for (auto _ : state)
        bench::copieSql(b.db, req, cible);
    state.SetItemsProcessed(state.iterations() * kArrivantsPT);
}

} // namespace

// At least two seconds of measuring, so that the mean rests on more rounds.
BENCHMARK(BM_PlacingTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlacingTableSqlBrut)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.application = qp::bench::Application::Gui});
}
