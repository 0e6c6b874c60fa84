// The import of a big road race's exchange file (four events, 20,000
// athletes, entries and results, teams and their results, lap details of
// the finishers of one race) as a new competition into a database that
// already holds that race, beside plain SQL that copies the same tables'
// rows from the attached file in one transaction with INSERT ... SELECT
// (new keys, links left as they are: no look-up, no check, no remapping).

#include "CopieTravail.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/SchemaSql.h"
#include "exchange/FichierCompetition.h"
#include "platform/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

constexpr int kResults = 20'000;
constexpr int kEvents = 4;
constexpr int kClubs = 200;

struct Data {
    QTemporaryDir dir;
    QString model;
    QString file;

    Data()
    {
        model = dir.filePath("model.db");
        file = dir.filePath("course.kzbt");
        qp::schema::createDatabase(model);
        qp::Database db;
        db.open(model);
        const qint64 competition = fill(db);
        qp::bench::NullInteraction ui;
        qp::exchange::ExporterFichierCompetition(db, ui, file, static_cast<qint32>(competition));
    }

    static qint64 fill(qp::Database &db)
    {
        qp::Transaction t(db);
        std::mt19937 rng(3611);
        auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, "
                                   "debutcompetition, nbjour) VALUES (3, '001', 'Marathon de la ville', "
                                   "'2026-04-12', 1)");
        db.exec("INSERT INTO tJury (nocompetition, nom, prenom, fonction) VALUES (?, 'JUGE', 'Anne', 'Juge "
                "arrivée'), (?, 'STARTER', 'Paul', 'Starter')",
                {c, c});
        qp::Statement club(db, "INSERT INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES (?, ?, ?, 'ARA')");
        for (int i = 0; i < kClubs; ++i)
            club.exec({QStringLiteral("069%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i),
                       QStringLiteral("Club %1").arg(i)});
        qp::Statement team(db, "INSERT INTO tEquipe (nocompetition, noclub, nomequipe, indiceequipe) VALUES (?, ?, ?, "
                               "1)");
        QList<qint64> teams;
        for (int i = 0; i < kClubs; ++i)
            teams << team.insert(
                {c, QStringLiteral("069%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Club %1").arg(i)});
        qp::Statement event(db, "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)");
        qp::Statement race(db, "INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, ordreedit) "
                               "VALUES (?, ?, ?, ?)");
        qp::Statement athlete(db, "INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, "
                                  "prenom, anneenaissance, nomrecherche, prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)");
        qp::Statement entry(db, "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, "
                                "dossard, typeengagement) VALUES (?, ?, ?, ?, 'E')");
        qp::Statement result(db, "INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                                 "VALUES (?, ?, ?, ?, ?)");
        qp::Statement lap(db, "INSERT INTO tResultatDetailIndCrDuree (noresultat, performance, performancen, notour, "
                              "typetour) VALUES (?, ?, ?, ?, 1)");
        qp::Statement teamResult(db, "INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, place) VALUES (?, "
                                     "?, ?, ?)");
        const QStringList categories = {"SE", "M0", "M1", "M2", "ES"};
        int bib = 0;
        for (int e = 0; e < kEvents; ++e) {
            const qint64 ev = event.insert({c, QStringLiteral("Épreuve %1").arg(e + 1)});
            const qint64 r = race.insert({ev, QStringLiteral("Course %1").arg(e + 1), 10000 * (e + 1), e + 1});
            for (int i = 0; i < kResults / kEvents; ++i) {
                ++bib;
                const int clubNo = de(0, kClubs - 1);
                const QString nom = QStringLiteral("NOM%1").arg(bib);
                const qint64 a = athlete.insert(
                    {c, QString::number(100000 + bib), QStringLiteral("069%1").arg(clubNo, 3, 10, QLatin1Char('0')),
                     categories[de(0, 4)], de(0, 1) ? "M" : "F", nom, QStringLiteral("Prénom%1").arg(bib),
                     QString::number(de(1950, 2005)), nom.toLower(), QStringLiteral("prenom%1").arg(bib)});
                const qint64 g = entry.insert({ev, a, teams[clubNo], bib});
                const int perf = 1800 + i * 2;
                const qint64 s = result.insert(
                    {g, r, QStringLiteral("%1'%2''").arg(perf / 60).arg(perf % 60, 2, 10, QLatin1Char('0')), perf * 100,
                     i + 1});
                if (e == 0)
                    for (int tour = 1; tour <= 2; ++tour)
                        lap.exec({s, QString::number(perf * tour / 2), perf * tour * 50, tour});
            }
            for (int i = 0; i < kClubs; ++i)
                teamResult.exec({r, teams[i], QStringLiteral("Club %1").arg(i), i + 1});
        }
        t.commit();
        return c;
    }

    QString copy() { return qp::bench::copieDeTravail(model, dir.filePath("work.db")); }
};

Data &data()
{
    static Data d;
    return d;
}

void BM_ImportCompetition(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(d.copy());
        qp::bench::NullInteraction ui;
        state.ResumeTiming();
        const auto issue =
            qp::exchange::ImporterFichierCompetition(db, ui, d.file, {.dossierTemporaire = d.dir.filePath("tmp")});
        if (!issue.importe || db.scalar("SELECT count(*) FROM tResultat").toInt() != 2 * kResults)
            state.SkipWithError("results missing");
    }
}

void BM_PlainSql(benchmark::State &state)
{
    Data &d = data();
    // The tables the import writes rows to (the categories stay), each
    // column but the key copied, clubs already there left alone.
    QStringList statements;
    for (const QString &t : qp::exchange::tablesFichierCompetition()) {
        const qp::schema::TableDef &def = qp::schema::table(t);
        if (t.compare(QStringLiteral("tCategorie"), Qt::CaseInsensitive) == 0)
            continue;
        const bool club = t.startsWith(QStringLiteral("tClub"), Qt::CaseInsensitive);
        QStringList columns;
        for (qsizetype i = club ? 0 : 1; i < def.fields.size(); ++i)
            columns << qp::schema::sql::quoteId(def.fields[i].name);
        const QString list = columns.join(QLatin1Char(','));
        statements << QStringLiteral("INSERT %1INTO main.%2 (%3) SELECT %3 FROM f.%2")
                          .arg(club ? QStringLiteral("OR IGNORE ") : QString(), qp::schema::nomSql(def), list);
    }
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(d.copy());
        state.ResumeTiming();
        db.exec(QStringLiteral("ATTACH DATABASE ? AS f"), {d.file});
        {
            qp::Transaction t(db);
            for (const QString &sql : std::as_const(statements))
                db.exec(sql);
            t.commit();
        }
        db.exec(QStringLiteral("DETACH DATABASE f"));
        if (db.scalar("SELECT count(*) FROM tResultat").toInt() != 2 * kResults)
            state.SkipWithError("results missing");
    }
}

} // namespace

BENCHMARK(BM_ImportCompetition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSql)->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
