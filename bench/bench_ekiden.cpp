// The ranking of an Ekiden event of 500 teams of six legs (one team in fifty
// without its last leg), from the database and the event number: every team
// time, its text and leg detail written, the teams numbered, in one
// transaction. Beside it, one SQL statement that gives the same times and
// places (no text, no detail), which sets the reference.
// The times of leg 3 shifted toward the end from its first row: the
// cumulative times move down one row, the leg times of legs 3 and 4 follow,
// in one transaction. Beside it, three statements writing the same numbers
// (no text).

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/ClassementEkiden.h"
#include "rules/ContexteCourse.h"
#include "rules/EditionResultats.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// One team in fifty lacks its last leg, which makes 10 teams out of 500 and leaves 490 to be
// placed.
constexpr int kEquipesEk = 500;
constexpr int kRelais = 6;

// The model is filled once and then only copied; the benchmarks write to the copies. The courses
// are kept in leg order, so courses.at(0) is leg 1.
struct DonneesEkiden {
    QTemporaryDir dossier;
    QString modele;
    qint32 epreuve = 0;
    QList<qint32> courses;

    DonneesEkiden()
    {
        modele = dossier.filePath("modele.db");
        qp::schema::createDatabase(modele);
        qp::Database db;
        db.open(modele);
        qp::Transaction t(db);
        const qint64 compet = db.insert("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, FormatPerf) "
                                        "VALUES (2, 'Bench', 'xxhxx''xx''''')");
        epreuve = qint32(
            db.insert("INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve) VALUES (?, 'Ekiden')", {compet}));
        for (int k = 1; k <= kRelais; ++k)
            courses << qint32(
                db.insert("INSERT INTO tCourse (NoEpreuveCompetitionEk, OrdreEdit, NomCourse) VALUES (?, ?, ?)",
                          {epreuve, k, QStringLiteral("Relais %1").arg(k)}));
        // A fixed seed, so runs with the same standard library rank the same times.
        std::mt19937 rng(20251214);
        std::uniform_int_distribution<int> minutes(15, 25);
        qp::Statement equipe(db, "INSERT INTO tEquipe (NoCompetition, NomEquipe, Categorie, Sexe) "
                                 "VALUES (?, ?, 'SE', 'M')");
        qp::Statement engagement(db, "INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)");
        qp::Statement athlete(db, "INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, Categorie) "
                                  "VALUES (?, ?, 'P', 'M', 'SE')");
        qp::Statement relais(db, "INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                                 "VALUES (?, ?, ?, ?)");
        qp::Statement resultat(db, "INSERT INTO tResultat (NoCourse, NoCompositionRelais, PerformanceN, Performance, "
                                   "PerformanceIndN, PerformanceInd) VALUES (?, ?, ?, ?, ?, ?)");
        for (int e = 1; e <= kEquipesEk; ++e) {
            const qint64 eq = equipe.insert({compet, QStringLiteral("Club %1").arg(e)});
            const qint64 en = engagement.insert({epreuve, eq});
            qint64 cumulSecondes = 0;
            for (int k = 1; k <= kRelais; ++k) {
                const qint64 a = athlete.insert({compet, QStringLiteral("NOM%1_%2").arg(e).arg(k)});
                // The bib joins team and leg: team 12, leg 3 wears 123. It stays unique as long as
                // there are fewer than ten legs.
                const qint64 r = relais.insert({en, a, k, e * 10 + k});
                // The runner's row is already written at this point: the incomplete team has its
                // six runners but only five results.
                if (k == kRelais && e % 50 == 0)
                    continue;
                const int secondes = minutes(rng) * 60 + int(rng() % 60);
                cumulSecondes += secondes;
                // The number reads as hours, minutes and seconds, two digits each: 5,025 seconds
                // give 1 * 10000 + 23 * 100 + 45 = 12345. It sorts like the time itself but cannot
                // be subtracted directly.
                const qint64 cumul =
                    cumulSecondes / 3600 * 10000 + cumulSecondes % 3600 / 60 * 100 + cumulSecondes % 60;
                // The same form without hours, which is enough since a leg lasts at most 25
                // minutes and 59 seconds: 1,385 seconds give 2305.
                const qint64 parcours = secondes / 60 * 100 + secondes % 60;
                resultat.exec(
                    {courses.at(k - 1), r, cumul, QString::number(cumul), parcours, QString::number(parcours)});
            }
        }
        // Each leg's places in the order of its cumulative times.
        db.exec(QStringLiteral("UPDATE tResultat SET Place = (SELECT count(*) FROM tResultat o WHERE o.NoCourse = "
                               "tResultat.NoCourse AND (o.PerformanceN < tResultat.PerformanceN OR (o.PerformanceN = "
                               "tResultat.PerformanceN AND o.NoResultat <= tResultat.NoResultat)))"));
        t.commit();
    }
};

DonneesEkiden &donneesEk()
{
    static DonneesEkiden d;
    return d;
}

QString copieEk(const QString &nom)
{
    // The old copy is removed first because QFile::copy does not overwrite an existing file;
    // without this, an iteration would find the database the previous one had changed. Two
    // databases open at the same time need two names.
    const QString chemin = donneesEk().dossier.filePath(nom);
    QFile::remove(chemin);
    QFile::copy(donneesEk().modele, chemin);
    return chemin;
}

// The reference: team time and place of every team entry in one statement.
void classementEkidenSql(qp::Database &db, qint32 epreuve)
{
    // A team's time is its cumulative time at the last leg, provided it has a result in each leg.
    // Otherwise it gets 99999999 and no place: team 50 has five legs out of six. Those values sort
    // last, so the complete teams still get 1 to 490 without a gap. Equal times are separated by
    // the entry key, and the left joins keep teams that have no result at all.
    db.exec(
        QStringLiteral(
            "WITH legs AS (SELECT NoCourse, row_number() OVER (ORDER BY OrdreEdit, NoCourse) AS k FROM tCourse "
            "WHERE NoEpreuveCompetitionEk = ?1), "
            "nb AS (SELECT count(*) AS n FROM legs), "
            "t AS (SELECT e.NoEngagement AS no, count(DISTINCT r.NoCourse) AS legs, "
            "max(CASE WHEN l.k = (SELECT n FROM nb) THEN r.PerformanceN END) AS last "
            "FROM tEngagementEkiden e LEFT JOIN tCompositionRelais c ON c.NoEngagement = e.NoEngagement "
            "LEFT JOIN tResultat r ON r.NoCompositionRelais = c.NoCompositionRelais "
            "LEFT JOIN legs l ON l.NoCourse = r.NoCourse WHERE e.NoEpreuveCompetition = ?1 GROUP BY e.NoEngagement), "
            "s AS (SELECT no, CASE WHEN legs = (SELECT n FROM nb) AND last IS NOT NULL AND last < 99999999 "
            "THEN last ELSE 99999999 END AS temps FROM t), "
            "p AS (SELECT no, temps, CASE WHEN temps < 99999999 THEN row_number() OVER (ORDER BY temps, no) END "
            "AS place FROM s) "
            "UPDATE tEngagementEkiden SET PerformanceCumulN = (SELECT temps FROM p WHERE p.no = NoEngagement), "
            "Place = (SELECT place FROM p WHERE p.no = NoEngagement) WHERE NoEpreuveCompetition = ?1"),
        {epreuve});
}

QList<QVariantList> tempsEtPlaces(qp::Database &db)
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoEngagement, PerformanceCumulN, Place FROM tEngagementEkiden "
                                          "ORDER BY NoEngagement"));
    // A missing place becomes -1, since toInt would turn NULL into 0. The order by entry key lets
    // two lists be compared row by row.
    while (q.next())
        out << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).isNull() ? -1 : q.value(2).toInt()};
    return out;
}

void BM_EkidenSql(benchmark::State &state)
{
    for (auto _ : state) {
        // If the model has not been built yet, the call to copieEk builds it, so that call must
        // stay within the pause.
        state.PauseTiming();
        qp::Database db;
        db.open(copieEk("sql.db"));
        state.ResumeTiming();
        classementEkidenSql(db, donneesEk().epreuve);
    }
}

void BM_CalculerPlaceEkiden(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copieEk("classement.db"));
        state.ResumeTiming();
        const auto bilan = qp::rules::CalculerPlaceEkiden(db, donneesEk().epreuve);
        benchmark::DoNotOptimize(bilan.equipesClassees);
        // From here to the end of the iteration nothing is measured. The reference is computed on
        // a fresh copy under another name, as the ranked database is still open for the
        // comparison.
        state.PauseTiming();
        if (bilan.equipesClassees != kEquipesEk - kEquipesEk / 50)
            state.SkipWithError("every complete team should be placed");
        // The same times and places as the statement.
        qp::Database reference;
        reference.open(copieEk("reference.db"));
        classementEkidenSql(reference, donneesEk().epreuve);
        if (tempsEtPlaces(reference) != tempsEtPlaces(db))
            state.SkipWithError("times or places differ from the statement's");
        state.ResumeTiming();
    }
}

// The reference of the shift: the cumulative times moved down one row in
// place order, then the leg times of the leg and of the next one from the
// cumulative times (none without a time, or not above the previous leg's).
void decalageSql(qp::Database &db, qint32 leg, qint32 precedente, qint32 suivante)
{
    qp::Transaction t(db);
    // Each row takes the time of the row before it in place order: times a, b, c become none, a,
    // b. The first has no predecessor and gets NULL through the left join, and the last time drops
    // out. The places do not change.
    db.exec(QStringLiteral("WITH o AS (SELECT NoResultat, Performance, PerformanceN, row_number() OVER (ORDER BY "
                           "Place, NoResultat) AS i FROM tResultat WHERE NoCourse = ?1), "
                           "s AS (SELECT a.NoResultat, b.Performance AS p, b.PerformanceN AS n FROM o a "
                           "LEFT JOIN o b ON b.i = a.i - 1) "
                           "UPDATE tResultat SET Performance = s.p, PerformanceN = s.n FROM s "
                           "WHERE s.NoResultat = tResultat.NoResultat"),
            {leg});
    // The leg times are worked out from the shifted cumulative times, so the statement above must
    // come first. The next leg is included because its start is the time just changed. The
    // subtraction is done in seconds: 10005 less 5950 is 3,605 - 3,590 = 15 seconds, where the
    // plain numbers would give 4055. After the shift a team may hold a time no greater than that
    // of its previous leg, and then gets NULL.
    for (const auto &[course, avant] : {std::pair{leg, precedente}, std::pair{suivante, leg}})
        db.exec(QStringLiteral(
                    "WITH t AS (SELECT r.NoResultat, r.NoCourse, c.NoEngagement, r.PerformanceN AS n FROM tResultat r "
                    "JOIN tCompositionRelais c ON c.NoCompositionRelais = r.NoCompositionRelais), "
                    "d AS (SELECT a.NoResultat, CASE WHEN a.n IS NULL OR a.n >= 99999999 OR b.n IS NULL OR "
                    "b.n >= 99999999 OR b.n >= a.n THEN NULL ELSE (a.n / 10000 * 3600 + a.n / 100 % 100 * 60 + "
                    "a.n % 100) - (b.n / 10000 * 3600 + b.n / 100 % 100 * 60 + b.n % 100) END AS s "
                    "FROM t a LEFT JOIN t b ON b.NoEngagement = a.NoEngagement AND b.NoCourse = ?2 "
                    "WHERE a.NoCourse = ?1) "
                    "UPDATE tResultat SET PerformanceIndN = CASE WHEN d.s IS NULL THEN NULL ELSE d.s / 3600 * 10000 + "
                    "d.s % 3600 / 60 * 100 + d.s % 60 END FROM d WHERE d.NoResultat = tResultat.NoResultat"),
                {course, avant});
    t.commit();
}

QList<QVariantList> tempsDesRelais(qp::Database &db, qint32 leg, qint32 suivante)
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT NoResultat, PerformanceN, PerformanceIndN FROM tResultat "
                                          "WHERE NoCourse IN (?, ?) ORDER BY NoResultat"),
                           {leg, suivante});
    // NULL is read as -1 so that a missing time differs from a zero. Only the shifted leg and the
    // next one are read, the two whose times the shift touches.
    while (q.next())
        out << QVariantList{q.value(0).toInt(), q.value(1).isNull() ? -1 : q.value(1).toInt(),
                            q.value(2).isNull() ? -1 : q.value(2).toInt()};
    return out;
}

void BM_DecalageSql(benchmark::State &state)
{
    const QList<qint32> &c = donneesEk().courses;
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copieEk("decalage-sql.db"));
        state.ResumeTiming();
        // The list starts at 0, so these are leg 3, then leg 2 before it and leg 4 after it.
        decalageSql(db, c.at(2), c.at(1), c.at(3));
    }
}

void BM_DecaleTempsRelais(benchmark::State &state)
{
    const QList<qint32> &c = donneesEk().courses;
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(copieEk("decalage.db"));
        // The context and the first row are loaded before the timer starts, so the figure covers
        // the shift alone.
        const qp::rules::ContexteCourse contexte = qp::rules::chargerContexte(db, c.at(2));
        // The row with the lowest place is the one from which the reference statement starts
        // shifting, so both move the whole leg.
        const qint64 premier =
            db.scalar(QStringLiteral("SELECT NoResultat FROM tResultat WHERE NoCourse = ? ORDER BY Place LIMIT 1"),
                      {c.at(2)})
                .toLongLong();
        state.ResumeTiming();
        qp::rules::DecaleTemps(db, contexte, premier, true);
        state.PauseTiming();
        // The same numbers as the statements'.
        qp::Database reference;
        // The reference starts from its own unshifted copy. Running it on the database just
        // shifted would move the times a second time.
        reference.open(copieEk("decalage-reference.db"));
        decalageSql(reference, c.at(2), c.at(1), c.at(3));
        if (tempsDesRelais(reference, c.at(2), c.at(3)) != tempsDesRelais(db, c.at(2), c.at(3)))
            state.SkipWithError("times differ from the statements'");
        state.ResumeTiming();
    }
}

} // namespace

// Five iterations are fixed because each one copies the model, and two of the four benchmarks also
// compute a reference, all outside the measured time.
BENCHMARK(BM_DecalageSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecaleTempsRelais)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EkidenSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CalculerPlaceEkiden)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
