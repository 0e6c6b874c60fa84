// The typing-help list of an entry grid over 300,000 licensees (invented
// names, seeded): the licensees of one typed name, as the user pauses on it,
// read to the last row with the window's events let through after each line.
// Beside it, the same rows read with QtSql alone into a list of texts, its
// floor. Then the athletes' list (names beginning with three typed letters,
// then a whole name) over as many athletes of past competitions, with its
// own floor, and the athletes' list read through the program's own port
// (the window's events really let through, Escape really looked at): three
// letters typed, and nothing typed (every athlete, the list's memory told).

#include "MemoireProcessus.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "database/SearchKeys.h"
#include "grid/HelpKind.h"
#include "model/athletes/TypingHelpLists.h"
#include "platform/Database.h"
#include "shell/QtInteraction.h"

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

// Fills the typing-help list of `kind` for `typed` at each iteration; the
// lines it holds as a counter.
void mesurerAide(benchmark::State &state, qp::Database &db, qp::Interaction &ui, qp::grid::HelpKind kind,
                 const QString &typed)
{
    qsizetype lines = 0;
    for (auto _ : state) {
        const qp::reference::PickList list = qp::athletes::RemplirAideSaisie(db, ui, kind, typed, {});
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// The licensees of the typed name, as the entry grid's list shows them.
void BM_AideSaisieLicencies(benchmark::State &state)
{
    Shared &s = shared();
    mesurerAide(state, s.db, s.ui, qp::grid::HelpKind::Licensees, s.nom);
}
BENCHMARK(BM_AideSaisieLicencies)->Unit(benchmark::kMillisecond);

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
    mesurerAide(state, s.db, s.ui, qp::grid::HelpKind::Athletes, typed);
}
BENCHMARK(BM_AideSaisieAthletes3Lettres)->Unit(benchmark::kMillisecond);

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
    mesurerAide(state, s.db, s.ui, qp::grid::HelpKind::Athletes, s.nom);
}
BENCHMARK(BM_AideSaisieAthletesNom)->Unit(benchmark::kMillisecond);

// The athletes of three letters through the program's port: what the
// window's events and the look at Escape after each line cost.
void BM_AideSaisieAthletes3LettresPort(benchmark::State &state)
{
    Shared &s = shared();
    qp::shell::QtInteraction port;
    const QString typed = s.nom.left(3);
    mesurerAide(state, s.db, port, qp::grid::HelpKind::Athletes, typed);
}
BENCHMARK(BM_AideSaisieAthletes3LettresPort)->Unit(benchmark::kMillisecond);

// Nothing typed: every athlete of every competition, through the port; the
// rise of the process's memory while the list is read and held.
void BM_AideSaisieTousLesAthletesPort(benchmark::State &state)
{
    Shared &s = shared();
    qp::shell::QtInteraction port;
    qsizetype lines = 0;
    double hausse = 0;
    for (auto _ : state) {
        qp::bench::repartirPic();
        const double debut = qp::bench::memoireMo("VmRSS:");
        const qp::reference::PickList list =
            qp::athletes::RemplirAideSaisie(s.db, port, qp::grid::HelpKind::Athletes, QString(), {});
        hausse = std::max(hausse, qp::bench::memoireMo("VmHWM:") - debut);
        lines = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["hausse_Mo"] = hausse;
}
BENCHMARK(BM_AideSaisieTousLesAthletesPort)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
