// The finishers statistics of a big road race (20,000 finishers over 20
// races, 500 teams, 27 category and sex pairs: 30 columns with the totals),
// per race and per team, and the qualifiables by structure (13 leagues, 104
// departments, 16 races and the total), as the prints build them. Beside
// each, the reference: one GROUP BY query giving the same counts, from which
// the table is filled.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "rules/TableauxStatistiques.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

// Builds the statistics tables from one generated competition, by the rules functions and by a
// single grouped query completed in memory. The data are filled once, at the first benchmark that
// asks for them, and then only read. They follow from remainders of the finisher's index, not from
// random draws, so the table sizes and the total are known beforehand and are checked in each
// round. Those checks hold some plain numbers, such as 30 and 17, that do not follow the
// constants.
constexpr int kArrivants = 20'000;
constexpr int kEquipes = 500;
constexpr int kCourses = 20;
// 14 women's categories, 13 men's: 27 pairs, two sex totals, the grand total.
constexpr int kCategoriesF = 14;
constexpr int kCategoriesM = 13;

// dossier comes first so that it is destroyed last, after the database whose file it holds. compet
// keeps the number of the generated competition, which the queries filter on.
struct DonneesStat {
    QTemporaryDir dossier;
    qp::Database db;
    qint32 compet = 0;

    DonneesStat()
    {
        const QString chemin = dossier.filePath("stat.db");
        qp::schema::createDatabase(chemin);
        db.open(chemin);
        // Covers the 60,000 inserts for athletes, entries and results, which SQLite would
        // otherwise commit one by one.
        qp::Transaction t(db);
        db.exec("INSERT INTO tCompetition (NoTypeCompet, NomCompetition) VALUES (3, 'Bench')");
        // Has to be read straight after its insert: the next insert on this connection replaces
        // the value.
        compet = db.scalar("SELECT last_insert_rowid()").toInt();
        db.exec("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Route')", {compet});
        const qint32 epreuve = db.scalar("SELECT last_insert_rowid()").toInt();
        QList<qint32> courses;
        for (int c = 1; c <= kCourses; ++c) {
            db.exec("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, OrdreEdit) VALUES (?, ?, ?)",
                    {epreuve, QStringLiteral("Course %1").arg(c), c});
            courses << db.scalar("SELECT last_insert_rowid()").toInt();
        }
        // As 104 is 13 times 8, teams of the same department also share their league: 14 and 118
        // both get department 014 and league L01. The names are padded to three digits so that
        // their text order is their number order.
        qp::Statement equipe(db, "INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, NoLigue, NoDept) "
                                 "VALUES (?, ?, 1, ?, ?)");
        // 13 leagues of 8 departments.
        for (int e = 1; e <= kEquipes; ++e)
            equipe.exec({compet, QStringLiteral("Club %1").arg(e, 3, 10, QChar(u'0')),
                         QStringLiteral("L%1").arg(e % 13, 2, 10, QChar(u'0')),
                         QStringLiteral("%1").arg(e % 104, 3, 10, QChar(u'0'))});
        // Finishers get premiere + i % kEquipes, which relies on the teams having been numbered
        // without gaps by the inserts above.
        const qint32 premiere = db.scalar("SELECT min(NoEquipe) FROM tEquipe").toInt();
        qp::Statement athlete(db, "INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Sexe, Categorie) "
                                  "VALUES (?, ?, 'P', ?, ?)");
        qp::Statement engagement(db, "INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe, "
                                     "Dossard) VALUES (?, ?, ?, ?)");
        qp::Statement resultat(db, "INSERT INTO tResultat (NoEngagement, NoCourse, Place, Qualif) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < kArrivants; ++i) {
            const bool femme = i % 2 == 0;
            // i / 2 counts within one sex. Taking i itself would give the women, who have the even
            // indexes, only half of their categories. For example, 30 is a woman with 15 % 14 = 1,
            // K01, and 31 a man with 15 % 13 = 2, K02.
            const int categorie = (i / 2) % (femme ? kCategoriesF : kCategoriesM);
            athlete.exec({compet, QStringLiteral("NOM%1").arg(i), femme ? "F" : "M",
                          QStringLiteral("K%1").arg(categorie, 2, 10, QChar(u'0'))});
            const qint32 a = db.scalar("SELECT last_insert_rowid()").toInt();
            // Both kEquipes and kCourses are even, so a team or a race receives finishers of one
            // sex only, and its cells for the other sex are zero.
            engagement.exec({epreuve, a, premiere + i % kEquipes, i + 1});
            const qint32 en = db.scalar("SELECT last_insert_rowid()").toInt();
            // The first test wins when both fit: 77 is divisible by 7 and by 11 and gets qi, while
            // 22 gets qe.
            const char *qualif = i % 7 == 0 ? "qi" : i % 11 == 0 ? "qe" : "";
            // Finishers are dealt out to the races in turn, so places run without gaps in each: 5,
            // 25 and 45 go to the same race with places 1, 2 and 3.
            resultat.exec({en, courses[i % kCourses], i / kCourses + 1, qualif});
        }
        t.commit();
    }
};

DonneesStat &donneesStat()
{
    static DonneesStat d;
    return d;
}

// The reference: the counts of every (row, category, sex) in one query, the
// sex totals and the grand total added up from them.
qp::rules::TableauStat tableauGroupBy(qp::Database &db, qint32 compet, bool parEquipe)
{
    // A column cannot be bound as a parameter, so it is put into the text from one of these two
    // literals; the competition number is bound.
    const QString cle = parEquipe ? QStringLiteral("q.nomequipe") : QStringLiteral("c.nocourse");
    const QList<QVariantMap> comptes =
        db.rows(QStringLiteral("SELECT %1 AS cle, a.categorie, a.sexe, COUNT(*) AS nb FROM tResultat r "
                               "JOIN tCourse c ON c.nocourse = r.nocourse "
                               "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
                               "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
                               "JOIN tAthlete a ON a.noathlete = e.noathlete "
                               "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                               "WHERE ep.nocompetition = ? GROUP BY 1, 2, 3 ORDER BY 1, 3, 2")
                    .arg(cle),
                {compet});
    QStringList paires;
    QHash<QString, QHash<QString, qint64>> parLigne; // row -> column -> count
    for (const QVariantMap &r : comptes) {
        const QString ligne = r.value("cle").toString();
        const QString sexe = r.value("sexe").toString();
        // Both sexes use the same category codes, so the sex is added to keep the columns apart:
        // K01F and K01M. The sort and the subtotals below read it back as the last letter.
        const QString colonne = r.value("categorie").toString() + sexe;
        const qint64 nb = r.value("nb").toLongLong();
        if (!paires.contains(colonne))
            paires << colonne;
        // Each count goes into two rows, its own and the total row under the empty key, and in
        // both into three columns: the pair, its sex and the overall total. A real row therefore
        // needs a name that is not empty, which the generated teams and races have.
        for (const QString &l : {ligne, QString()}) {
            parLigne[l][colonne] += nb;
            parLigne[l][QStringLiteral("Tot. ") + sexe] += nb;
            parLigne[l][QStringLiteral("Tot.")] += nb;
        }
    }
    // Sorts by sex, then by category, so that K13F comes before K00M. The order in which the query
    // gave the pairs will not do, because it runs row by row and a row here holds one sex.
    std::sort(paires.begin(), paires.end(),
              [](const QString &x, const QString &y) { return std::pair(x.right(1), x) < std::pair(y.right(1), y); });
    qp::rules::TableauStat t;
    for (qsizetype i = 0; i < paires.size(); ++i) {
        t.entetes << paires[i];
        // Adds the sex total after the last pair of a sex, seen from the next pair ending in
        // another letter or from the end of the list. The end is tested first so that paires[i +
        // 1] is never read past it.
        if (i + 1 == paires.size() || paires[i + 1].right(1) != paires[i].right(1))
            t.entetes << QStringLiteral("Tot. ") + paires[i].right(1);
    }
    t.entetes << QStringLiteral("Tot.");
    QStringList lignes = parLigne.keys();
    // Taken out before sorting, as the empty key would come first. The sort is by text, so race 10
    // stands before race 2.
    lignes.removeAll(QString());
    lignes.sort();
    lignes << QString(); // the total row last
    for (const QString &l : lignes) {
        qp::rules::TableauStat::Ligne ligne{l, {}};
        // Walks the headers, not the counts, so that each row has as many values as there are
        // columns; value gives 0 for a pair the row does not have.
        for (const QString &c : t.entetes)
            ligne.valeurs << QString::number(parLigne[l].value(c));
        t.lignes << ligne;
    }
    return t;
}

void verifier(benchmark::State &state, const std::optional<qp::rules::TableauStat> &t, qsizetype lignes)
{
    // lignes includes the total row. This test also guards the next one, which reads the last row
    // and its last value and needs both to exist. A failure makes the library report the benchmark
    // as an error instead of a time.
    if (!t || t->entetes.size() != 30 || t->lignes.size() != lignes)
        state.SkipWithError("30 columns and every row expected");
    else if (t->lignes.last().valeurs.last() != QString::number(kArrivants))
        state.SkipWithError("every finisher counted");
}

// Codes 17 (per race) and 18 (per team).
void BM_StatParRequete(benchmark::State &state, qp::rules::StatCategorie sorte, qsizetype lignes)
{
    DonneesStat &d = donneesStat();
    // The check is timed with the table, but only compares two sizes and one cell.
    for (auto _ : state)
        verifier(state, qp::rules::TableauStatCategorie(d.db, d.compet, sorte), lignes);
}

void BM_StatGroupBy(benchmark::State &state, bool parEquipe, qsizetype lignes)
{
    DonneesStat &d = donneesStat();
    for (auto _ : state)
        verifier(state, tableauGroupBy(d.db, d.compet, parEquipe), lignes);
}

// Code 23, three counts per structure and race.
void BM_Stat23ParRequete(benchmark::State &state)
{
    DonneesStat &d = donneesStat();
    for (auto _ : state) {
        const auto t = qp::rules::TableauStatQualifiable(d.db, d.compet, {});
        // The width is 16 races and the total although the data hold 20 races, so this number does
        // not follow kCourses.
        if (!t || t->entetes.size() != 17)
            state.SkipWithError("16 races and the total expected");
    }
}

// The reference: every (team, race, mark) counted by one query, the
// leagues, departments, the "Total" column and the total row added up.
void BM_Stat23GroupBy(benchmark::State &state)
{
    DonneesStat &d = donneesStat();
    for (auto _ : state) {
        const QList<QVariantMap> comptes = d.db.rows(
            "SELECT q.noligue, q.nodept, q.noequipe, r.nocourse, CASE WHEN r.qualif = 'qi' THEN 0 WHEN r.qualif = "
            "'qe' THEN 1 WHEN COALESCE(r.qualif, '') = '' THEN 2 END AS marque, COUNT(*) AS nb FROM tResultat r "
            "JOIN tCourse c ON c.nocourse = r.nocourse "
            "JOIN tEpreuveCompetitionInd ep ON ep.noepreuvecompetition = c.noepreuvecompetitionind "
            "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
            "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe WHERE ep.nocompetition = ? "
            "GROUP BY 1, 2, 3, 4, 5",
            {d.compet});
        // A key reads structure|race|mark, with marks 0 for qi, 1 for qe and 2 for none. The
        // letter in front keeps leagues, departments and teams apart, and 0 is free to mean all
        // races because SQLite numbers these rows from 1.
        QHash<QString, qint64> cellules; // structure, race (0: all), mark
        for (const QVariantMap &r : comptes) {
            // A mark outside the three cases comes back as NULL and is counted nowhere. The
            // generated data have none, so the check below can expect the full number of
            // finishers.
            if (r.value("marque").isNull())
                continue;
            const QString suite = u'|' + r.value("marque").toString();
            const qint64 nb = r.value("nb").toLongLong();
            // One grouped count feeds eight cells, four structures times two race keys. A count of
            // department 020 in race 20 goes to D020|20 and D020|0, and likewise to its league,
            // its team and T.
            for (const QString &structure : {u'L' + r.value("noligue").toString(), u'D' + r.value("nodept").toString(),
                                             u'E' + r.value("noequipe").toString(), QStringLiteral("T")})
                for (const QString &course : {r.value("nocourse").toString(), QStringLiteral("0")})
                    cellules[structure + u'|' + course + suite] += nb;
        }
        // The three marks of the overall row, over all races, must add up to the finishers.
        if (cellules.value(QStringLiteral("T|0|0")) + cellules.value(QStringLiteral("T|0|1")) +
                cellules.value(QStringLiteral("T|0|2")) !=
            kArrivants)
            state.SkipWithError("every finisher counted");
    }
}

} // namespace

// Iterations fixes the number of rounds instead of letting the library search for one, so a figure
// is the average of at most three rounds.
BENCHMARK(BM_Stat23GroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Stat23ParRequete)->Unit(benchmark::kMillisecond)->Iterations(1);
// The 17 is only a label in the benchmark's name; the values after it are the arguments. The row
// count is the 20 races plus the total row.
BENCHMARK_CAPTURE(BM_StatGroupBy, 17, false, kCourses + 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_StatParRequete, 17, qp::rules::StatCategorie::ArrivantCourse, kCourses + 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_StatGroupBy, 18, true, kEquipes + 1)->Unit(benchmark::kMillisecond)->Iterations(3);
// Same form for the teams: 500 rows plus the total.
BENCHMARK_CAPTURE(BM_StatParRequete, 18, qp::rules::StatCategorie::ArrivantEquipe, kEquipes + 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
