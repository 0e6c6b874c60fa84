// Opening a competition of 20,000 entries and 20,000 results into the
// workspace: the window built, the competition, its events and races loaded
// with their counts, the tree and the first page drawn. Goal: under 0.5 s.

#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Clock.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace
{

// Athletes of one competition. Each gets one entry and one result, so this is also the number of
// entries and results that the counters should show for the competition opened.
constexpr int kAthletes = 20'000;
constexpr int kEvents = 10;
// Must be at least 2, because the results are shared between courses[0] and courses[1]. A third
// race would be created but stay without results.
constexpr int kRacesPerEvent = 2;

using qp::bench::NullInteraction;

// A parenthesised subquery giving the numbers 1 to %1, to be put after FROM, so that one INSERT
// ... SELECT writes thousands of rows without a loop here.
const QString kSerie = QStringLiteral("(WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1) "
                                      "SELECT x FROM s)");

// The competition with its events, races, athletes, entries, results and
// teams, beside a second competition of the same size that stays closed.
qint32 remplir(qp::Database &db)
{
    // One transaction around all the inserts: otherwise SQLite would commit after each statement.
    qp::Transaction t(db);
    qint32 ouverte = 0;
    for (int c = 0; c < 2; ++c) {
        db.exec("INSERT INTO tCompetition (notypecompet, nomcompetition, nodept, debutcompetition, multicourse) "
                "VALUES (1, 'Championnat de cross', '001', '2025-01-12', -1)");
        const qint32 no = db.scalar("SELECT last_insert_rowid()").toInt();
        if (c == 0)
            ouverte = no;
        // The highest athlete number before this competition's own go in, 0 on an empty table. It
        // shifts the licence numbers, so that the second competition does not repeat the first's,
        // and is subtracted again to make the bibs. With 20,000 already there, x = 1 gives licence
        // 0020001, and athlete 20001 wears bib 1.
        const qint32 athlete0 = db.scalar("SELECT COALESCE(max(NoAthlete), 0) FROM tAthlete").toInt();
        // The inner arg puts the count into kSerie, the outer one puts kSerie into the statement.
        // The outer arg replaces only the lowest marker, %1, and so leaves the %07d meant for
        // SQLite's printf.
        db.exec(QStringLiteral("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, noclub, "
                               "noclubreel) SELECT ?, printf('%07d', x + ?), 'NOM' || x, 'Prénom', '1990', '001001', "
                               "'001001' FROM %1")
                    .arg(kSerie.arg(kAthletes)),
                {no, athlete0});
        db.exec(QStringLiteral("INSERT INTO tEquipe (nocompetition, nomequipe) SELECT ?, 'Club ' || x FROM %1")
                    .arg(kSerie.arg(200)),
                {no});
        // An athlete number has one remainder modulo kEvents, so each athlete enters exactly one
        // event: number 20013 goes into the event where e is 3. This holds only while e runs from
        // 0 to kEvents - 1.
        for (int e = 0; e < kEvents; ++e) {
            db.exec("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)",
                    {no, QStringLiteral("Epreuve %1").arg(e + 1)});
            // Read before any other insert on this connection, which would change
            // last_insert_rowid().
            const qint32 ev = db.scalar("SELECT last_insert_rowid()").toInt();
            QList<qint32> courses;
            for (int r = 0; r < kRacesPerEvent; ++r) {
                db.exec("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit) VALUES (?, ?, ?)",
                        {ev, QStringLiteral("Course %1").arg(r + 1), r + 1});
                courses << db.scalar("SELECT last_insert_rowid()").toInt();
            }
            // Every tenth athlete in this event, half of them in each race.
            db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, noequipe) "
                    "SELECT ?, NoAthlete, NoAthlete - ?, (SELECT min(NoEquipe) FROM tEquipe WHERE NoCompetition = ?) "
                    "FROM tAthlete WHERE NoCompetition = ? AND NoAthlete % ? = ?",
                    {ev, athlete0, no, no, kEvents, e});
            // Even entry numbers go to the first race, odd ones to the second. Entry 2345 gets
            // performancen 3345 in the second race. The place is the entry number itself, so no
            // two results share one.
            db.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                    "SELECT NoEngagement, CASE NoEngagement % 2 WHEN 0 THEN ? ELSE ? END, '00h30''00''''', "
                    "3000 + NoEngagement % 1000, NoEngagement FROM tEngagement_Individuel "
                    "WHERE NoEpreuveCompetition = ?",
                    {courses[0], courses[1], ev});
        }
    }
    t.commit();
    return ouverte;
}

// The database is filled once, before the timed loop. Each iteration then builds and destroys its
// own workspace and window, so their destruction is timed as well.
void BM_OuvrirCompetition(benchmark::State &state)
{
    // Declared before db, so that the folder is removed only after db has been destroyed.
    QTemporaryDir dir;
    const QString path = dir.filePath("Vindar.db");
    qp::schema::createDatabase(path);
    qp::Database db;
    db.open(path);
    const qint32 no = remplir(db);
    NullInteraction ui;
    const qp::Clock clock;
    QWidget owner;

    qint64 nodes = 0;
    for (auto _ : state) {
        qp::competition::ModelServices services;
        services.db = &db;
        services.ui = &ui;
        services.clock = &clock;
        // The callback keeps references to db and ui, which are declared outside the loop and so
        // outlive each workspace.
        qp::workspace::Workspace ws(std::move(services), [&db, &ui](qint32 competition) {
            qp::reference::MajClubReelAthlete(db, ui, competition);
        });
        // The menus and the window refer to ws and are declared after it, so they are destroyed
        // before it.
        qp::workspace::PopupMenuWidgets popups(&owner, ws.commandes(), [&ws] { return ws.typeGestion(); });
        qp::workspace::CompetitionWindow window(ws, popups, qp::workspace::standardPages());
        window.resize(1280, 900);
        window.show();
        ws.InitForm({no}, 0);
        // Handles the paint events still pending, so that the drawing falls inside the measured
        // time.
        QApplication::processEvents();
        nodes = ws.state().tree().count();
        // An opened competition shows a current page and a single root in the tree; anything else
        // is reported as an error instead of a time.
        if (!window.currentPage() || window.tree()->topLevelItemCount() != 1)
            state.SkipWithError("the competition did not open");
    }
    state.counters["noeuds"] = static_cast<double>(nodes);
    // Counted after the loop, outside the timing, and for the opened competition alone.
    state.counters["engagements"] =
        db.scalar("SELECT count(*) FROM tEngagement_Individuel e JOIN tEpreuveCompetitionInd p "
                  "ON p.NoEpreuveCompetition = e.NoEpreuveCompetition WHERE p.NoCompetition = ?",
                  {no})
            .toDouble();
    state.counters["resultats"] =
        db.scalar("SELECT count(*) FROM tResultat r JOIN tCourse c ON c.NoCourse = r.NoCourse "
                  "JOIN tEpreuveCompetitionInd p ON p.NoEpreuveCompetition = "
                  "c.NoEpreuveCompetitionInd WHERE p.NoCompetition = ?",
                  {no})
            .toDouble();
}

} // namespace

BENCHMARK(BM_OuvrirCompetition)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.application = qp::bench::Application::Widgets});
}
