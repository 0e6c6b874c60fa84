// The individual results print of a race of 20,000 finishers: the
// preparation of the print database from the working tables (query, row
// writer, team subreport), then the layout and the PDF file. Beside it, the
// same rows copied by one INSERT ... SELECT between the two databases: the
// floor that any preparation pays for reading and writing them.

#include "NullInteraction.h"
#include "ReferencesSql.h"
#include "RunBenchmarks.h"

#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace qp;
using namespace qp::printing;

// Used both to seed the rows and to count the processed items, so the reported rates stay per
// finisher if the size changes.
constexpr int kArrivants = 20'000;

// The fixture that the three benchmarks share. Members are destroyed in reverse order of
// declaration, so `dir` must stay first: its folder is removed only after the objects working on
// files inside it are gone.
struct Banc {
    QTemporaryDir dir;
    Database db;
    bench::NullInteraction ui;
    std::unique_ptr<cImpression> moteur;
    std::unique_ptr<ImpressionResultatsInd> resultats;
    PrintRequest demande;

    Banc()
    {
        const QString chemin = dir.filePath(QStringLiteral("Vindar.db"));
        schema::createDatabase(chemin);
        db.open(chemin);
        db.exec("PRAGMA foreign_keys = OFF");
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, uniteallure) VALUES (1, 'Marathon', '1')");
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
                "VALUES (1, 1, 'Marathon')");
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, distancecourse, ordreedit) "
                "VALUES (1, 1, 'Marathon', 42195, 1)");
        db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe) VALUES (1, 1, 'AC Paris', 1)");
        // One transaction around the 60,000 inserts of the loop; otherwise SQLite would commit
        // each row on its own and the setup would be far slower.
        Transaction t(db);
        Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (noathlete, nocompetition, nom, prenom, categorie, "
                                             "sexe, nationalite, anneenaissance, nolicence) "
                                             "VALUES (?, 1, ?, 'Prénom', ?, ?, 'FRA', '1985', ?)"));
        Statement engagement(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noengagement, "
                                                "noepreuvecompetition, noathlete, noequipe, dossard) "
                                                "VALUES (?, 1, ?, 1, ?)"));
        Statement resultat(db, QStringLiteral("INSERT INTO tResultat (noengagement, nocourse, performance, "
                                              "performancen, place) VALUES (?, 1, ?, ?, ?)"));
        const QStringList categories = {QStringLiteral("SE"), QStringLiteral("VE"), QStringLiteral("V1"),
                                        QStringLiteral("ES")};
        // `i` serves as athlete key, entry key, bib and place at once, so each result joins to
        // exactly one entry and one athlete.
        for (int i = 1; i <= kArrivants; ++i) {
            athlete.exec({i, QStringLiteral("ATHLETE%1").arg(i), categories.at(i % 4), i % 3 ? "M" : "F",
                          QString::number(100000 + i)});
            engagement.exec({i, i, i});
            // Times rise with the place, and neighbours share a second: places 4 to 7 all get 7201
            // s. The last finisher gets 7200 + 5000 = 12200 s.
            const int secondes = 2 * 3600 + i / 4;
            // Packs the time as decimal digits HHMMSS, not as seconds: 12200 s is 3 h 23 min 20 s,
            // giving 30000 + 2300 + 20 = 32320.
            const int hhmmss = secondes / 3600 * 10000 + secondes % 3600 / 60 * 100 + secondes % 60;
            resultat.exec({i, QString::number(hhmmss), hhmmss, i});
        }
        t.commit();
        moteur = std::make_unique<cImpression>(ui, dir.filePath(QStringLiteral("base/benchImpr.db")));
        moteur->base().setAttenteEssai(0);
        resultats = std::make_unique<ImpressionResultatsInd>(db, ui);
        demande = PrintRequest::of(TypeImpression::ResultatIndCourse);
        // These three keys must match the competition, event and race inserted above with key 1.
        demande.noCompetition = 1;
        demande.noEpreuve = 1;
        demande.noCourse = 1;
        demande.tri = TriImpression::CoursePlace;
    }
};

// Built on the first call and then reused, so the 20,000 finishers are inserted once, whichever
// benchmarks are selected.
Banc &banc()
{
    static Banc b;
    return b;
}

void BM_PreparationResultats(benchmark::State &state)
{
    // Fetched before the loop, which keeps the seeding out of the measured time.
    Banc &b = banc();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.resultats->Imprime(*b.moteur, b.demande));
    state.SetItemsProcessed(state.iterations() * kArrivants);
}

// The floor: the same rows copied by one statement, without the printed values.
void BM_CopieSqlBrute(benchmark::State &state)
{
    Banc &b = banc();
    // Same race and sort order as `demande`, taken from the same query builder; if the two
    // diverge, this figure stops being a floor for the preparation.
    const SqlStatement req = b.resultats->GetReqRes(0, 0, 1, {}, TriImpression::CoursePlace);
    const QString cible = b.dir.filePath(QStringLiteral("copie.db"));
    for (auto _ : state)
        bench::copieSql(b.db, req, cible);
    state.SetItemsProcessed(state.iterations() * kArrivants);
}

// Each iteration repeats the preparation, so this time includes what BM_PreparationResultats
// measures; the difference between them approximates loading, layout and PDF writing.
void BM_ResultatsJusquAuPdf(benchmark::State &state)
{
    Banc &b = banc();
    const QString pdf = b.dir.filePath(QStringLiteral("resultats.pdf"));
    int pages = 0;
    for (auto _ : state) {
        reports::ReportDesign &etat = *b.resultats->Imprime(*b.moteur, b.demande);
        // Must follow `Imprime`, which fills the print database; only the tables that the design
        // names are loaded.
        const reports::ReportData donnees = reports::ReportData::load(b.moteur->base().bdd(), etat.tablesRead());
        const std::optional<reports::PageModel> mise = reports::layoutReport(etat, donnees);
        pages = mise->pageCount();
        reports::ReportPainter(*mise).writePdf(pdf);
    }
    // The page count of the last iteration.
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * kArrivants);
}

} // namespace

BENCHMARK(BM_PreparationResultats)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopieSqlBrute)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ResultatsJusquAuPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.application = qp::bench::Application::Gui});
}
