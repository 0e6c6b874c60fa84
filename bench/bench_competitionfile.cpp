// The import of a big road race's exchange file (four events, 20,000
// athletes, entries and results, teams and their results, lap details of
// the finishers of one race) as a new competition into a database that
// already holds that race, beside plain SQL that copies the same tables'
// rows from the attached file in one transaction with INSERT ... SELECT
// (new keys, links left as they are: no look-up, no check, no remapping).
//
// The merge of another workstation's file into the open competition of a
// big road race (one event, one race, 20,000 finishers on each side, half of
// the file's the same athletes under the same bibs), beside plain SQL doing
// the same re-keying from the attached file.

#include "CopieTravail.h"
#include "DonneesLicencies.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/SchemaSql.h"
#include "exchange/FichierCompetition.h"
#include "platform/Database.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// The per-event loop runs kResults / kEvents times, 5,000 here, so kResults must stay a multiple
// of kEvents. A remainder would be dropped by the integer division and the check for 2 * kResults
// rows would fail.
constexpr int kResults = 20'000;
constexpr int kEvents = 4;
constexpr int kClubs = 200;

// The number is padded to three digits, so 7 gives 069007. Clubs, teams and athletes all take
// their club number from here, which is what makes an athlete's noclub match a row of tClub.
QString numeroClub(int i)
{
    return QStringLiteral("069%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The clubs every athlete of the benchmarks belongs to.
void ajouterClubs(qp::Database &db)
{
    // No transaction is opened here. Both callers already hold one, so the 200 inserts are
    // committed with the rest of their data.
    qp::Statement club(db, "INSERT INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES (?, ?, ?, 'ARA')");
    for (int i = 0; i < kClubs; ++i)
        club.exec({numeroClub(i), QStringLiteral("C%1").arg(i), QStringLiteral("Club %1").arg(i)});
}

// A finish time as typed: minutes, then seconds.
QString tempsTexte(int secondes)
{
    // There is no hour part: 1,805 seconds give 30'05'' and 7,200 give 120'00''. Seconds are
    // padded to two digits, minutes are not.
    return QStringLiteral("%1'%2''").arg(secondes / 60).arg(secondes % 60, 2, 10, QLatin1Char('0'));
}

// The race is filled into the model database and then exported from that same database. The file
// therefore holds the very competition that the model already has, and bringing it in doubles the
// results from 20,000 to 40,000, the total both benchmarks look for.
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
        // fill commits before it returns, so the export that follows works on finished data. The
        // key it returns tells the exporter which competition to write.
        const qint64 competition = fill(db);
        qp::bench::NullInteraction ui;
        qp::exchange::ExporterFichierCompetition(db, ui, file, static_cast<qint32>(competition));
    }

    static qint64 fill(qp::Database &db)
    {
        qp::Transaction t(db);
        // The seed is fixed, so with one standard library each run builds the same clubs,
        // categories, sexes and years, and timings can be compared between runs.
        std::mt19937 rng(3611);
        // Both bounds are included: de(0, 4) reaches the fifth category and de(0, kClubs - 1) the
        // last club. Wider bounds would index past the end of the lists.
        auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, "
                                   "debutcompetition, nbjour) VALUES (3, '001', 'Marathon de la ville', "
                                   "'2026-04-12', 1)");
        db.exec("INSERT INTO tJury (nocompetition, nom, prenom, fonction) VALUES (?, 'JUGE', 'Anne', 'Juge "
                "arrivée'), (?, 'STARTER', 'Paul', 'Starter')",
                {c, c});
        ajouterClubs(db);
        qp::Statement team(db, "INSERT INTO tEquipe (nocompetition, noclub, nomequipe, indiceequipe) VALUES (?, ?, ?, "
                               "1)");
        QList<qint64> teams;
        for (int i = 0; i < kClubs; ++i)
            teams << team.insert({c, numeroClub(i), QStringLiteral("Club %1").arg(i)});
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
        // The bib runs on from one event to the next, from 1 to 20,000. Names and licences are
        // built from it, so no two athletes of the file share either one; licences go from 100001
        // to 120000.
        int bib = 0;
        for (int e = 0; e < kEvents; ++e) {
            const qint64 ev = event.insert({c, QStringLiteral("Épreuve %1").arg(e + 1)});
            const qint64 r = race.insert({ev, QStringLiteral("Course %1").arg(e + 1), 10000 * (e + 1), e + 1});
            for (int i = 0; i < kResults / kEvents; ++i) {
                ++bib;
                const int clubNo = de(0, kClubs - 1);
                const QString nom = QStringLiteral("NOM%1").arg(bib);
                // The random draws inside the braces are made from left to right, as C++ requires
                // of a braced list: category, sex, then year. Moving a column that draws a number
                // changes the data of all the athletes after it.
                const qint64 a = athlete.insert({c, QString::number(100000 + bib), numeroClub(clubNo),
                                                 categories[de(0, 4)], de(0, 1) ? "M" : "F", nom,
                                                 QStringLiteral("Prénom%1").arg(bib), QString::number(de(1950, 2005)),
                                                 nom.toLower(), QStringLiteral("prenom%1").arg(bib)});
                const qint64 g = entry.insert({ev, a, teams[clubNo], bib});
                // Each finisher comes two seconds after the one before, so there are no ties and
                // place i + 1 agrees with the times. The first has 1,800 seconds, stored as the
                // text 30'00'' and the number 180000, in hundredths.
                const int perf = 1800 + i * 2;
                const qint64 s = result.insert({g, r, tempsTexte(perf), perf * 100, i + 1});
                // Only the first event gets laps, two for each of its 5,000 finishers, so 10,000
                // rows. Lap times are cumulative: with perf 1802, lap 1 is 901 (90100 in
                // hundredths) and lap 2 is 1802 (180200). As perf is even, the halving loses
                // nothing.
                if (e == 0)
                    for (int tour = 1; tour <= 2; ++tour)
                        lap.exec({s, QString::number(perf * tour / 2), perf * tour * 50, tour});
            }
            // Team places simply follow the club index and have no relation to the athletes'
            // times. They give 200 rows per race.
            for (int i = 0; i < kClubs; ++i)
                teamResult.exec({r, teams[i], QStringLiteral("Club %1").arg(i), i + 1});
        }
        t.commit();
        return c;
    }

    // Each call asks for a copy of the model under the same name, so an iteration starts without
    // the rows that the one before it added. The database of the previous iteration is local to
    // the loop body and is gone by then.
    QString copy() { return qp::bench::copieDeTravail(model, dir.filePath("work.db")); }
};

Data &data()
{
    // The static is built on the first call and shared by both import benchmarks. They call this
    // before their loops, so filling and exporting stay out of the measured time.
    static Data d;
    return d;
}

void BM_ImportCompetition(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        // Copying and opening the work database are left out of the measure; the import alone is
        // timed, with the count that checks it.
        state.PauseTiming();
        qp::Database db;
        db.open(d.copy());
        qp::bench::NullInteraction ui;
        state.ResumeTiming();
        const auto issue =
            qp::exchange::ImporterFichierCompetition(db, ui, d.file, {.dossierTemporaire = d.dir.filePath("tmp")});
        // The model's 20,000 results plus the file's 20,000 must make 40,000. This count is inside
        // the timed part, as it is in BM_PlainSql, so both sides carry the same extra cost.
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
    // The statements are built once, before the loop, so that only their execution is measured.
    // They follow the order in which the exchange lists its tables.
    for (const QString &t : qp::exchange::tablesFichierCompetition()) {
        const qp::schema::TableDef &def = qp::schema::table(t);
        if (t.compare(QStringLiteral("tCategorie"), Qt::CaseInsensitive) == 0)
            continue;
        // The tables whose name begins with tClub are handled apart: their first column is copied
        // too, because rows refer to clubs by that number. The model already holds the same 200
        // clubs, so a plain INSERT would stop on the first duplicate; OR IGNORE skips it.
        const bool club = t.startsWith(QStringLiteral("tClub"), Qt::CaseInsensitive);
        QStringList columns;
        // Starting at 1 leaves out the first field, the key, and SQLite then gives each copied row
        // a new one. Copying the old keys would collide with the same race already in the model.
        for (qsizetype i = club ? 0 : 1; i < def.fields.size(); ++i)
            columns << qp::schema::sql::quoteId(def.fields[i].name);
        const QString list = columns.join(QLatin1Char(','));
        // The one column list serves for both the INSERT and the SELECT, so the values cannot
        // drift out of step with the columns.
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
            // The braces end the transaction before DETACH below. SQLite refuses to detach a
            // database that an open transaction is still using.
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

// The merge: workstation 1 holds athletes 0 to 19,999 and workstation 2
// athletes 10,000 to 29,999 of one numbering, each entered in the event
// "10 km" under bib number + 1 and finished in its race; one athlete in
// eight has no licence and is found by name, category, sex, club and year.
constexpr int kParPoste = 20'000;
// The athletes present on both sides, numbers 10,000 to 19,999. The merged competition must hold
// 20,000 + 20,000 - 10,000 = 30,000 athletes, entries and results.
constexpr int kCommuns = 10'000;
constexpr int kFusionnes = 2 * kParPoste - kCommuns;

// Two databases are filled by the same function with overlapping ranges of athletes. The first
// stays a database to copy for each iteration; the second serves only to export the file that is
// merged into it.
struct DonneesFusion {
    QTemporaryDir dir;
    QString modele;  // workstation 1, whose competition is open
    QString fichier; // the exchange file of workstation 2
    qint64 competition = 0;

    DonneesFusion()
    {
        modele = dir.filePath("poste1.db");
        fichier = dir.filePath("poste2.kzbt");
        qp::schema::createDatabase(modele);
        {
            // The inner block ends the first connection before the second workstation is built,
            // and long before copies of its file are taken. The competition's key is kept, as it
            // stays valid in each copy and names the target of the merge.
            qp::Database db;
            db.open(modele);
            competition = remplir(db, 0);
        }
        const QString poste2 = dir.filePath("poste2.db");
        qp::schema::createDatabase(poste2);
        qp::Database db;
        db.open(poste2);
        // With 10,000 as first number, this side holds athletes 10,000 to 29,999. The lower half
        // of them is already in the other database.
        const qint64 c = remplir(db, kParPoste - kCommuns);
        qp::bench::NullInteraction ui;
        qp::exchange::ExporterFichierCompetition(db, ui, fichier, static_cast<qint32>(c));
    }

    // One workstation's competition: athletes premier to premier + kParPoste - 1.
    static qint64 remplir(qp::Database &db, int premier)
    {
        using qp::bench::detail::kPrenoms;
        using qp::bench::detail::kSyllabes;
        qp::Transaction t(db);
        const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, "
                                   "debutcompetition, nbjour) VALUES (3, '001', 'Foulées de la ville', "
                                   "'2026-04-12', 1)");
        ajouterClubs(db);
        const qint64 ev =
            db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, '10 km')", {c});
        const qint64 r = db.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, "
                                   "ordreedit) VALUES (?, 'Course', 10000, 1)",
                                   {ev});
        qp::Statement athlete(db, "INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, "
                                  "prenom, anneenaissance, nomrecherche, prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?)");
        qp::Statement entry(db, "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, "
                                "typeengagement) VALUES (?, ?, ?, 'E')");
        qp::Statement result(db, "INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) "
                                 "VALUES (?, ?, ?, ?, ?)");
        const QStringList categories = {"SE", "M0", "M1", "M2", "ES"};
        for (int k = 0; k < kParPoste; ++k) {
            const int i = premier + k;
            QString nom;
            // The number is written in base 36, lowest digit first, each digit picking a syllable:
            // 40 picks syllables 4, 1 and 0. Three digits cover 46,656 numbers, more than the
            // 30,000 in use, so each athlete has its own combination.
            for (int n = i, s = 0; s < 3; ++s, n /= 36)
                nom += QString::fromUtf8(kSyllabes[n % 36]);
            nom = nom.toUpper();
            const QString prenom = QString::fromUtf8(kPrenoms[i % 24]);
            // Everything about the athlete comes from i and nothing from k, so both workstations
            // write the same person for the same number. Athlete 10,007 has remainder 7 by 8 and
            // so no licence; on both sides he is in club 069059 (370,259 modulo 200 is 59),
            // category M1, sex M, born in 1987. The search names stored here must fold as qp_pli
            // does in fusionSql, or such athletes would not be found and would be added twice.
            const qint64 a =
                athlete.insert({c, i % 8 == 7 ? QVariant() : QVariant(QString::number(300000 + i)),
                                numeroClub(i * 37 % kClubs), categories[i % 5], i % 2 ? "M" : "F", nom, prenom,
                                QString::number(1950 + i * 11 % 56), qp::names::fold(nom), qp::names::fold(prenom)});
            // The bib too depends on i alone, so a common athlete wears the same one on both sides
            // and no bib is claimed by two people.
            const qint64 g = entry.insert({ev, a, i + 1});
            // Time and place come from k, the rank within this workstation, with four finishers to
            // each second. A common athlete thus has two different finishes: number 10,000 has
            // 4,300 seconds in the first database and 1,800 in the second.
            const int perf = 1800 + k / 4;
            result.exec({g, r, tempsTexte(perf), perf * 100, k + 1});
        }
        t.commit();
        return c;
    }

    // A new copy for each iteration is needed here, since a second merge into the same database
    // would find everybody already present and have nothing to add.
    QString copie() { return qp::bench::copieDeTravail(modele, dir.filePath("travail.db")); }
};

DonneesFusion &donneesFusion()
{
    // Built once, on the first call, and shared by the two merge benchmarks, so both start from
    // the same database and merge the same file.
    static DonneesFusion d;
    return d;
}

// Whether the open competition holds every athlete, entry and finish once.
bool fusionComplete(qp::Database &db, qint64 competition)
{
    // The text is used both as the rows to count and as the filter on results, and each use has
    // its own placeholder for the competition. The totals must be exactly 30,000: adding the
    // common athletes a second time would give 40,000, and leaving out the new ones 20,000.
    const QString parCompetition =
        QStringLiteral("SELECT noengagement FROM tEngagement_Individuel WHERE noepreuvecompetition IN (SELECT "
                       "noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?)");
    return db.scalar("SELECT count(*) FROM tAthlete WHERE nocompetition = ?", {competition}).toInt() == kFusionnes &&
           db.scalar("SELECT count(*) FROM (" + parCompetition + ")", {competition}).toInt() == kFusionnes &&
           db.scalar("SELECT count(*) FROM tResultat WHERE noengagement IN (" + parCompetition + ")", {competition})
                   .toInt() == kFusionnes;
}

void BM_MergeCompetition(benchmark::State &state)
{
    DonneesFusion &d = donneesFusion();
    for (auto _ : state) {
        state.PauseTiming();
        qp::Database db;
        db.open(d.copie());
        qp::bench::NullInteraction ui;
        state.ResumeTiming();
        // The target key was read from the model and holds in the copy. The date passed is the
        // competition's own, so the call does not depend on the day the benchmark is run.
        const auto issue =
            qp::exchange::ImporterFichierCompetition(db, ui, d.fichier,
                                                     {.mode = qp::exchange::ModeImportCompetition::Fusion,
                                                      .noCompetitionCible = static_cast<qint32>(d.competition),
                                                      .dossierTemporaire = d.dir.filePath("tmp"),
                                                      .aujourdhui = QDate(2026, 4, 12)});
        // The check is kept out of the measure here. The timer must be started again before the
        // iteration ends, because the next one begins by pausing it and the library expects it to
        // be running.
        state.PauseTiming();
        if (!issue.importe || !fusionComplete(db, d.competition))
            state.SkipWithError("merge incomplete");
        state.ResumeTiming();
    }
}

// The columns of `table` and what a merge's INSERT ... SELECT writes in
// each: the file's own value (alias `f`) unless `autres` says otherwise;
// the key left to the engine when `autres` does not name it.
std::pair<QString, QString> colonnesFusion(const QString &table, const QHash<QString, QString> &autres)
{
    // The two lists grow together, one entry each per field, so the nth value always belongs to
    // the nth column.
    QStringList colonnes, valeurs;
    const qp::schema::TableDef &def = qp::schema::table(table);
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        const QString &nom = def.fields[i].name;
        if (i == 0 && !autres.contains(nom))
            continue;
        colonnes << qp::schema::sql::quoteId(nom);
        // The replacement goes into the SQL as it stands, so it may be a column of a joined table,
        // a function call, NULL or a placeholder that the caller must bind. Names are matched with
        // their case, so they must be spelled as in the table definition; a name that does not
        // match leaves the file's own value in place.
        valeurs << autres.value(nom, QStringLiteral("f.") + qp::schema::sql::quoteId(nom));
    }
    return {colonnes.join(QLatin1Char(',')), valeurs.join(QLatin1Char(','))};
}

// The least work SQLite does for the same merge: the file attached; the
// event and race found by name; each athlete of the file found by licence,
// or without one by search keys, category, sex, club and year, the others
// added under the keys that follow; each entry found by its event and bib
// (another athlete's bib leaves it out), the others added; the results of
// the entries without a finish in the race added. One transaction, the
// program's indexes, one temporary index on the bibs already entered (and
// the athletes' competition kept out of the look-ups: the engine, without
// statistics, would walk that index rather than the licence's or names').
void fusionSql(qp::Database &db, const QString &fichier, qint64 c)
{
    db.exec(QStringLiteral("ATTACH DATABASE ? AS f"), {fichier});
    {
        qp::Transaction t(db);
        // Old and new event keys, matched by name within the target competition. The inner join
        // drops an event that has no namesake there, and its entries with it, since the later
        // steps go through this table.
        db.exec("CREATE TEMP TABLE mep AS SELECT fe.noepreuvecompetition AS ancien, e.noepreuvecompetition AS "
                "nouveau FROM f.tEpreuveCompetitionInd fe JOIN main.tEpreuveCompetitionInd e ON e.nocompetition = ? "
                "AND e.nomepreuve = fe.nomepreuve",
                {c});
        // Races are matched by name inside an event already matched, so this needs the table
        // above. Two events may each have a race of the same name without being confused.
        db.exec("CREATE TEMP TABLE mco AS SELECT fc.nocourse AS ancien, k.nocourse AS nouveau FROM f.tCourse fc JOIN "
                "temp.mep ON mep.ancien = fc.noepreuvecompetitionind JOIN main.tCourse k ON "
                "k.noepreuvecompetitionind = mep.nouveau AND k.nomcourse = fc.nomcourse");
        // Old key -> new key, `ajoute` for the rows added: numbered after
        // the greatest key there.
        const auto numeroter = [&db](const QString &carte, const QString &table, const QString &cle) {
            // Only rows still without a new key are numbered, in the order of their old keys. If
            // the greatest key in the main table is 20,000, unmatched old keys 10,001 and 10,002
            // become 20,001 and 20,002. This must run before the rows are inserted, as the base is
            // read from the table they go to. Knowing the keys in advance lets the entries and
            // results point to new rows through the map alone.
            db.exec(QStringLiteral("UPDATE temp.%1 SET ajoute = 1, nouveau = x.base + x.rang FROM (SELECT ancien AS "
                                   "a, (SELECT COALESCE(MAX(%3), 0) FROM main.%2) AS base, ROW_NUMBER() OVER (ORDER "
                                   "BY ancien) AS rang FROM temp.%1 WHERE nouveau IS NULL) x WHERE temp.%1.ancien = "
                                   "x.a")
                        .arg(carte, table, cle));
        };
        db.exec("CREATE TEMP TABLE mat (ancien INTEGER PRIMARY KEY, nouveau INTEGER, ajoute INTEGER NOT NULL "
                "DEFAULT 0)");
        // An athlete with a licence is looked up by licence only, with no second try by name. MIN
        // takes the lowest key when several match and gives NULL when none does, which marks the
        // athlete for numbering. In the search without licence, a NULL category, sex, club or year
        // equals nothing, so such an athlete is added.
        db.exec("INSERT INTO temp.mat (ancien, nouveau) SELECT fa.noathlete, CASE WHEN fa.nolicence IS NOT NULL THEN "
                "(SELECT MIN(a.noathlete) FROM main.tAthlete a WHERE a.nolicence = fa.nolicence AND +a.nocompetition "
                "= ?) ELSE (SELECT MIN(a.noathlete) FROM main.tAthlete a WHERE a.nomrecherche = qp_pli(fa.nom) AND "
                "a.prenomrecherche = qp_pli(fa.prenom) AND +a.nocompetition = ? AND a.categorie = fa.categorie AND "
                "a.sexe = fa.sexe AND a.noclub = fa.noclub AND a.anneenaissance = fa.anneenaissance) END FROM "
                "f.tAthlete fa",
                {c, c});
        numeroter("mat", "tAthlete", "noathlete");
        // The placeholder lands in the SELECT list, which is why the INSERT below binds the
        // competition although its WHERE has no parameter. The search names are computed again
        // from the file's names.
        const auto athletes = colonnesFusion("tAthlete", {{"noathlete", "m.nouveau"},
                                                          {"nocompetition", "?"},
                                                          {"nomrecherche", "qp_pli(f.nom)"},
                                                          {"prenomrecherche", "qp_pli(f.prenom)"}});
        // Inserting in the order of the new keys appends each row at the end of the table.
        db.exec(QStringLiteral("INSERT INTO main.tAthlete (%1) SELECT %2 FROM temp.mat m JOIN f.tAthlete f ON "
                               "f.noathlete = m.ancien WHERE m.ajoute ORDER BY m.nouveau")
                    .arg(athletes.first, athletes.second),
                {c});
        db.exec("CREATE TEMP TABLE inscrits (ep INTEGER, dossard INTEGER, no INTEGER, athlete INTEGER, PRIMARY KEY "
                "(ep, dossard))");
        // If a bib occurs twice in an event, the lowest entry key is kept: the rows arrive in that
        // order and the primary key makes OR IGNORE drop the later ones.
        db.exec("INSERT OR IGNORE INTO temp.inscrits SELECT e.noepreuvecompetition, e.dossard, e.noengagement, "
                "e.noathlete FROM main.tEngagement_Individuel e WHERE e.dossard IS NOT NULL AND "
                "e.noepreuvecompetition IN (SELECT nouveau FROM temp.mep) ORDER BY e.noengagement");
        db.exec("CREATE TEMP TABLE men (ancien INTEGER PRIMARY KEY, nouveau INTEGER, ajoute INTEGER NOT NULL "
                "DEFAULT 0)");
        // Three outcomes per entry. Bib not in use: NULL, so it will be numbered and added, as is
        // an entry without a bib. Bib held by the same athlete: the existing entry's key. Bib held
        // by another: 0. Bib 10,001 belongs to athlete 10,000 on both sides and keeps its entry;
        // bib 20,001 is unknown to the first workstation and is added.
        db.exec("INSERT INTO temp.men (ancien, nouveau) SELECT fe.noengagement, CASE WHEN i.no IS NULL THEN NULL "
                "WHEN i.athlete = m.nouveau THEN i.no ELSE 0 END FROM f.tEngagement_Individuel fe JOIN temp.mep ON "
                "mep.ancien = fe.noepreuvecompetition LEFT JOIN temp.mat m ON m.ancien = fe.noathlete LEFT JOIN "
                "temp.inscrits i ON i.ep = mep.nouveau AND i.dossard = fe.dossard");
        // The entries marked 0 are not NULL, so they get no number and ajoute stays 0, which keeps
        // them out of the next INSERT.
        numeroter("men", "tEngagement_Individuel", "noengagement");
        // Teams are not mapped by this merge, so the file's team key would point to an unrelated
        // row of the main database; the link is cleared instead.
        const auto engagements = colonnesFusion("tEngagement_Individuel", {{"noengagement", "n.nouveau"},
                                                                           {"noepreuvecompetition", "mep.nouveau"},
                                                                           {"noathlete", "m.nouveau"},
                                                                           {"noequipe", "NULL"}});
        db.exec(QStringLiteral("INSERT INTO main.tEngagement_Individuel (%1) SELECT %2 FROM temp.men n JOIN "
                               "f.tEngagement_Individuel f ON f.noengagement = n.ancien JOIN temp.mep ON mep.ancien "
                               "= f.noepreuvecompetition LEFT JOIN temp.mat m ON m.ancien = f.noathlete WHERE "
                               "n.ajoute ORDER BY n.nouveau")
                    .arg(engagements.first, engagements.second));
        // The result's own key is not named, so it is left to SQLite; nothing here needs to know
        // it in advance. The links to relay legs and team results are cleared, as neither is
        // mapped.
        const auto resultats = colonnesFusion("tResultat", {{"noengagement", "n.nouveau"},
                                                            {"nocourse", "k.nouveau"},
                                                            {"nocompositionrelais", "NULL"},
                                                            {"noresultatequipe", "NULL"}});
        // The test on n.nouveau leaves out the results of the entries marked 0. A finish already
        // recorded in the race wins over the file's: athlete 10,000 keeps 4,300 seconds and the
        // 1,800 are ignored.
        db.exec(QStringLiteral("INSERT INTO main.tResultat (%1) SELECT %2 FROM f.tResultat f JOIN temp.mco k ON "
                               "k.ancien = f.nocourse JOIN temp.men n ON n.ancien = f.noengagement WHERE n.nouveau > "
                               "0 AND NOT EXISTS (SELECT 1 FROM main.tResultat r WHERE r.noengagement = n.nouveau "
                               "AND r.nocourse = k.nouveau) ORDER BY f.noresultat")
                    .arg(resultats.first, resultats.second));
        // Temporary tables last as long as the connection, so without this a second call on the
        // same one would fail at the first CREATE.
        for (const char *temp : {"mep", "mco", "mat", "inscrits", "men"})
            db.exec(QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(temp)));
        t.commit();
    }
    db.exec(QStringLiteral("DETACH DATABASE f"));
}

void BM_MergePlainSql(benchmark::State &state)
{
    DonneesFusion &d = donneesFusion();
    for (auto _ : state) {
        // Pauses and checks are placed as in BM_MergeCompetition, so the two figures cover the
        // same span: from the opened copy to the end of the merge.
        state.PauseTiming();
        qp::Database db;
        db.open(d.copie());
        state.ResumeTiming();
        fusionSql(db, d.fichier, d.competition);
        state.PauseTiming();
        if (!fusionComplete(db, d.competition))
            state.SkipWithError("merge incomplete");
        state.ResumeTiming();
    }
}

} // namespace

// The number of iterations is fixed because each one copies a whole database. The library does not
// count that paused work, and would otherwise repeat it until enough measured time had built up.
BENCHMARK(BM_ImportCompetition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSql)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergeCompetition)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MergePlainSql)->Unit(benchmark::kMillisecond)->Iterations(3);
int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
