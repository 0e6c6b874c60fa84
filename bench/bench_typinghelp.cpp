// The typing-help list of an entry grid over 300,000 licensees (invented
// names, seeded): one lookup as the user pauses on a typed name, the list's
// first part read (what a keystroke costs: the list shows its first screen at
// once and reads further lines as the user scrolls). Goal: under 10 ms a
// keystroke, whatever the number of matches. Beside it, the same rows read
// with QtSql alone into a list of texts, its floor. Then the athletes' list
// (names beginning with three typed letters) over as many athletes of past
// competitions, with its own floor beside it, and the whole lists read to
// their ends.

#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "database/SearchKeys.h"
#include "grid/HelpKind.h"
#include "model/athletes/TypingHelpLists.h"
#include "platform/Database.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

constexpr int kLicencies = 300'000;

const char *const kSyllabes[] = {"ma",   "ri", "lé",   "ber", "nard", "du", "pont", "ro", "bert", "gi", "rard", "lau",
                                 "rent", "mo", "reau", "è",   "che",  "va", "lier", "fa", "bre",  "ga", "bri",  "el"};
const char *const kPrenoms[] = {"Élodie", "Émile", "Eric",  "Ève",    "Zoé",    "Léa",  "Chloé", "Jérôme",
                                "Hélène", "Noël",  "Anaïs", "Maëlle", "Gaëtan", "Loïc", "Inès",  "Clément"};

struct Shared {
    QTemporaryDir dir;
    qp::Database db;
    qp::bench::NullInteraction ui;
    QString nom; // a name the list holds several times

    Shared()
    {
        const QString path = dir.filePath("bench.db");
        qp::schema::createDatabase(path);
        db.open(path);
        std::mt19937 rng(20250310);
        auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        const qint64 competition =
            db.query("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross 2024', 1)")
                .lastInsertId()
                .toLongLong();
        qp::Transaction t(db);
        QSqlQuery licencie(db.connection());
        licencie.prepare("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie) "
                         "VALUES (?, ?, ?, ?, ?, 'SE')");
        QSqlQuery athlete(db.connection());
        athlete.prepare("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, anneenaissance, sexe, categorie) "
                        "VALUES (?, ?, ?, ?, ?, ?, 'SE')");
        for (int i = 0; i < kLicencies; ++i) {
            QString n;
            for (int k = de(2, 3); k > 0; --k)
                n += QString::fromUtf8(kSyllabes[de(0, std::size(kSyllabes) - 1)]);
            n = n.toUpper();
            if (i == 1000)
                nom = n;
            const QString prenom = QString::fromUtf8(kPrenoms[de(0, std::size(kPrenoms) - 1)]);
            const QString sexe = de(0, 1) ? QStringLiteral("M") : QStringLiteral("F");
            const int annee = de(1950, 2015);
            licencie.addBindValue(QString::number(100000 + i));
            licencie.addBindValue(n);
            licencie.addBindValue(prenom);
            licencie.addBindValue(QStringLiteral("%1-06-15").arg(annee));
            licencie.addBindValue(sexe);
            licencie.exec();
            athlete.addBindValue(competition);
            athlete.addBindValue(QString::number(100000 + i));
            athlete.addBindValue(n);
            athlete.addBindValue(prenom);
            athlete.addBindValue(QString::number(annee));
            athlete.addBindValue(sexe);
            athlete.exec();
        }
        t.commit();
        // Written here without the program's writers: their keys as the
        // program brings them in step when it opens the file.
        qp::schema::refreshLicenseeSearchKeys(db);
        qp::schema::refreshAthleteSearchKeys(db);
    }
};

Shared &shared()
{
    static Shared s;
    return s;
}

// The first part of a list, as a keystroke reads it (arg 1), or the whole
// list (arg 0).
qp::athletes::TypingHelpScope partie(const benchmark::State &state)
{
    return {.lignes = state.range(0) ? qp::grid::kTypingHelpPage : 0};
}

// The licensees of the typed name, as the entry grid's list shows them.
void BM_AideSaisieLicencies(benchmark::State &state)
{
    Shared &s = shared();
    qsizetype lines = 0;
    for (auto _ : state) {
        const qp::reference::PickList list =
            qp::athletes::RemplirAideSaisie(s.db, s.ui, qp::grid::HelpKind::Licensees, s.nom, partie(state));
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AideSaisieLicencies)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: the same name looked up by its stored key and read into texts.
void BM_PlainLicenseeLookup(benchmark::State &state)
{
    Shared &s = shared();
    const QString key = s.db.scalar("SELECT nomrecherche FROM tLicencie WHERE nolicence = '101000'").toString();
    qsizetype lines = 0;
    for (auto _ : state) {
        QSqlQuery q(s.db.connection());
        q.setForwardOnly(true);
        q.prepare("SELECT NoLicence, Nom, Prenom, DateNaissance, Categorie, Sexe FROM tLicencie "
                  "WHERE nomrecherche = ? ORDER BY Nom, Prenom");
        q.addBindValue(key);
        q.exec();
        QStringList list;
        while (q.next())
            list << q.value(0).toString() + ' ' + q.value(1).toString() + ' ' + q.value(2).toString() + ' ' +
                        q.value(3).toString() + ' ' + q.value(4).toString() + q.value(5).toString();
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PlainLicenseeLookup)->Unit(benchmark::kMillisecond);

// The athletes whose name begins with the first three letters typed.
void BM_AideSaisieAthletes3Lettres(benchmark::State &state)
{
    Shared &s = shared();
    const QString typed = s.nom.left(3);
    qsizetype lines = 0;
    for (auto _ : state) {
        const qp::reference::PickList list =
            qp::athletes::RemplirAideSaisie(s.db, s.ui, qp::grid::HelpKind::Athletes, typed, partie(state));
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AideSaisieAthletes3Lettres)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The floor: the same athletes looked up by their stored key and read into
// texts, ordered by the plain column order.
void BM_PlainAthleteLookup(benchmark::State &state)
{
    Shared &s = shared();
    const QString key = s.db.scalar("SELECT nomrecherche FROM tAthlete WHERE nolicence = '101000'").toString().left(3);
    qsizetype lines = 0;
    for (auto _ : state) {
        QSqlQuery q(s.db.connection());
        q.setForwardOnly(true);
        q.prepare("SELECT NoAthlete, Nom, Prenom, Categorie, Sexe, AnneeNaissance FROM tAthlete "
                  "WHERE nomrecherche >= ? AND nomrecherche < ? ORDER BY Nom, Prenom, NoAthlete");
        q.addBindValue(key);
        q.addBindValue(key + QString::fromUcs4(U"\U0010FFFF", 1));
        q.exec();
        QStringList list;
        while (q.next())
            list << q.value(1).toString() + ' ' + q.value(2).toString() + ' ' + q.value(3).toString() +
                        q.value(4).toString() + ' ' + q.value(5).toString();
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PlainAthleteLookup)->Unit(benchmark::kMillisecond);

// The same with the whole name typed.
void BM_AideSaisieAthletesNom(benchmark::State &state)
{
    Shared &s = shared();
    qsizetype lines = 0;
    for (auto _ : state) {
        const qp::reference::PickList list =
            qp::athletes::RemplirAideSaisie(s.db, s.ui, qp::grid::HelpKind::Athletes, s.nom, partie(state));
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AideSaisieAthletesNom)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
