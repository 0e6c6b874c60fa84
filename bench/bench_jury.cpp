// The jury on the database of a big installation: 300,000 licensees, 20,000
// of them qualified officials. What the jury window reads when it opens (the
// names of the qualified licensees, every quality, the clubs), and the import
// of a jury file of 2,000 officials completed from the licensee table; each
// beside the plain SQLite work for the same rows (the same queries stepped
// through the C interface; the file read, each official looked up by his
// licence and inserted with prepared statements in one transaction).

#include "CopieTravail.h"
#include "NullInteraction.h"
#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "exchange/ImportDriver.h"
#include "jury/FichierJury.h"
#include "jury/Jury.h"
#include "platform/Database.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace
{

// Each operation is timed twice on generated data, once through the program's own classes and once
// through bare SQLite calls. A single Donnees, built on first use, supplies the model database and
// the jury file. The two opening benchmarks only read the model, and their "lignes" counters let
// the rows read be compared. The import benchmarks write, so each iteration starts from a new copy
// and officiels() then checks the result. That copy has the same path each time, so connections to
// it must be closed before the next iteration.
constexpr int kLicencies = 300'000;
constexpr int kQualifies = 20'000;
constexpr int kOfficiels = 2'000;

// Licensees, qualifications and file lines all take their numbers from here, which is what makes
// them match. Below kLicencies the result has six digits, from 100000 for 0 to 399999 for 299,999.
QString licence(int i)
{
    return QStringLiteral("%1").arg(100000 + i);
}

// Owns the temporary directory; the model, the jury file and the working copy live in it and go
// when it is destroyed.
struct Donnees {
    QTemporaryDir dossier;
    QString modele;
    QString fichier;

    Donnees()
    {
        modele = dossier.filePath("modele.db");
        fichier = dossier.filePath("jury.txt");
        qp::schema::createDatabase(modele);
        qp::Database db;
        db.open(modele);
        qp::Transaction t(db);
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, debutcompetition, nbjour) "
                "VALUES (1, 'Marathon', '2026-12-13', 2)");
        {
            // Club numbers are padded to six characters, so c = 97 gives "010097". The licensee
            // insert below must format them the same way, or the club lookup finds nothing.
            qp::Statement club(db, "INSERT INTO tClub (noclub, nomclub, noligue) VALUES (?, ?, 'ARA')");
            for (int c = 0; c < 3000; ++c)
                club.exec(
                    {QStringLiteral("%1").arg(10000 + c, 6, 10, QLatin1Char('0')), QStringLiteral("Club %1").arg(c)});
        }
        {
            qp::Statement lic(db, "INSERT INTO tLicencie (nolicence, nom, prenom, noclub) VALUES (?, ?, ?, ?)");
            for (int i = 0; i < kLicencies; ++i)
                lic.exec({licence(i), QStringLiteral("NOM%1").arg(i % 50000), QStringLiteral("PRENOM%1").arg(i % 300),
                          QStringLiteral("%1").arg(10000 + i % 3000, 6, 10, QLatin1Char('0'))});
        }
        {
            qp::Statement deo(
                db, "INSERT INTO tDEO (nolicence, libqualif, libqualifreduit, modifiable) VALUES (?, ?, ?, 0)");
            // One licensee in 15 is qualified; the last is 19,999 * 15 = 299,985, still below
            // kLicencies. Names repeat every 50,000 licensees, so these 20,000 rows hold 10,000
            // different names, each twice, and 40 different qualities.
            for (int i = 0; i < kQualifies; ++i)
                deo.exec({licence(i * 15), QStringLiteral("qualification %1").arg(i % 40),
                          QStringLiteral("Q%1").arg(i % 40)});
        }
        t.commit();
        // The connection ends here, before copie() uses the file as its source.
        db.close();

        qp::TextWriter f(fichier, qp::TextWriter::Mode::Replace);
        f.writeLine(QStringLiteral("Licence\tNom\tFonction\tQualite\tDate jury"));
        f.writeLine(QStringLiteral("nolicence\tnom\tfonction\tqualite\tdatejury"));
        // A step of 97 spreads the officials over the table without repeating one: the last is
        // 1,999 * 97 = 193,903, an existing licensee. The name is left empty, so it has to come
        // from tLicencie.
        for (int i = 0; i < kOfficiels; ++i)
            f.writeFields({licence(i * 97), QString(), QStringLiteral("Juge"), QStringLiteral("Q%1").arg(i % 40),
                           QStringLiteral("13/12/2026")});
        f.close();
    }

    QString copie() { return qp::bench::copieDeTravail(modele, dossier.filePath("travail.db")); }
};

// The first caller pays for building the data. Each benchmark calls this before its timed loop, so
// that cost stays out of the measures. The static object keeps paths and no open connection.
Donnees &donnees()
{
    static Donnees d;
    return d;
}

// Counts only completed officials: the file gives neither name nor league, so a name in NOM and
// the league ARA prove that the licensee and his club were found. It opens its own connection and
// therefore sees committed rows only.
qint64 officiels(const QString &base)
{
    qp::Database db;
    db.open(base);
    return db.scalar("SELECT COUNT(*) FROM tJury WHERE nom LIKE 'NOM%' AND noligue = 'ARA'").toLongLong();
}

void BM_OuvertureJury(benchmark::State &state)
{
    qp::Database db;
    db.open(donnees().modele);
    qsizetype lignes = 0;
    for (auto _ : state) {
        // Assigned, not added up, so the counter gives the rows of one pass whatever the number of
        // iterations.
        lignes = qp::jury::ListeNoms(db).size() + qp::jury::ListeQualites(db, QString()).size() +
                 qp::jury::ListeClubs(db).size();
        benchmark::DoNotOptimize(lignes);
    }
    state.counters["lignes"] = double(lignes);
}

// The same three queries stepped through the C interface, texts copied out.
void BM_OuvertureSql(benchmark::State &state)
{
    const QByteArray base = QFile::encodeName(donnees().modele);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(base.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char *requetes[] = {
        "SELECT DISTINCT tLicencie.Nom FROM tDEO INNER JOIN tLicencie ON tDEO.NoLicence = tLicencie.NoLicence "
        "ORDER BY tLicencie.Nom",
        "SELECT DISTINCT libqualif, libqualifreduit FROM tDEO ORDER BY libqualifreduit, libqualif",
        "SELECT NoClub, NomClub, NoLigue FROM tClub ORDER BY NomClub, NoClub"};
    std::int64_t lignes = 0;
    for (auto _ : state) {
        lignes = 0;
        for (const char *sql : requetes) {
            // Prepared anew in each pass, so compiling the query is part of the measured time.
            sqlite3_stmt *s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    // SQLite returns a null pointer for an SQL NULL, and a std::string cannot be
                    // built from one, hence the empty text. The copy is needed because SQLite's
                    // buffer lasts only until the next step.
                    std::string texte(reinterpret_cast<const char *>(
                        sqlite3_column_text(s, c) ? sqlite3_column_text(s, c) : (const unsigned char *)""));
                    benchmark::DoNotOptimize(texte);
                }
                ++lignes;
            }
            sqlite3_finalize(s);
        }
    }
    sqlite3_close(db);
    state.counters["lignes"] = double(lignes);
}

// Only the import call is timed; copying, opening and checking happen with the clock stopped. The
// inner block closes the database before officiels() reads the copy. The clock is started again at
// the end because the next pass begins by pausing it.
void BM_ImportJury(benchmark::State &state)
{
    Donnees &d = donnees();
    qp::bench::NullInteraction ui;
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = d.copie();
        {
            qp::Database db;
            db.open(base);
            qp::exchange::ContexteFichier contexte;
            contexte.Fichier = d.fichier;
            qp::jury::LecteurJury lecteur(d.fichier, 1, false);
            state.ResumeTiming();
            const auto issue = qp::exchange::ImporterFichierTexte(db, ui, contexte, lecteur,
                                                                  {.fichierLog = d.dossier.filePath("ErrImport.log")});
            state.PauseTiming();
            if (issue.fin != qp::exchange::FinImport::Termine)
                state.SkipWithError("not imported");
        }
        if (officiels(base) != kOfficiels)
            state.SkipWithError("officials missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kOfficiels);
}

// The file read, each official's licensee and club looked up by key and the
// row inserted, with prepared statements in one transaction.
void BM_ImportSql(benchmark::State &state)
{
    Donnees &d = donnees();
    for (auto _ : state) {
        state.PauseTiming();
        const QString base = d.copie();
        const QByteArray chemin = QFile::encodeName(base);
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        sqlite3_open(chemin.constData(), &db);
        // Without an explicit transaction, SQLite would commit after each INSERT. IMMEDIATE takes
        // the write lock now instead of at the first write.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *lic = nullptr;
        sqlite3_stmt *ligue = nullptr;
        sqlite3_stmt *ins = nullptr;
        sqlite3_prepare_v2(db, "SELECT nom, prenom, noclub FROM tLicencie WHERE nolicence = ?", -1, &lic, nullptr);
        sqlite3_prepare_v2(db, "SELECT noligue FROM tClub WHERE noclub = ?", -1, &ligue, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO tJury (nocompetition, nolicence, nom, prenom, noclub, noligue, fonction, "
                           "qualite, datejury) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &ins, nullptr);
        qp::LineReader f(d.fichier);
        QString ligne;
        while (f.readLine(ligne)) {
            // The first two lines are the headings written by Donnees, not officials.
            if (f.lineNumber() <= 2)
                continue;
            const QStringList champs = ligne.split(QLatin1Char('\t'));
            const QByteArray no = champs.value(0).toUtf8();
            sqlite3_bind_text(lic, 1, no.constData(), int(no.size()), SQLITE_TRANSIENT);
            // Declared inside the loop so that an unknown licence leaves empty texts, not the
            // previous official's. Such a row is still inserted, but officiels() does not count
            // it.
            std::string nom, prenom, club, noLigue;
            if (sqlite3_step(lic) == SQLITE_ROW) {
                nom = reinterpret_cast<const char *>(sqlite3_column_text(lic, 0));
                prenom = reinterpret_cast<const char *>(sqlite3_column_text(lic, 1));
                club = reinterpret_cast<const char *>(sqlite3_column_text(lic, 2));
                sqlite3_bind_text(ligue, 1, club.c_str(), int(club.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(ligue) == SQLITE_ROW)
                    noLigue = reinterpret_cast<const char *>(sqlite3_column_text(ligue, 0));
                // A statement that has been stepped must be reset before new values can be bound
                // to it for the next line.
                sqlite3_reset(ligue);
            }
            sqlite3_reset(lic);
            const QByteArray fonction = champs.value(2).toUtf8();
            const QByteArray qualite = champs.value(3).toUtf8();
            // The file's day-first date becomes ISO text: 13/12/2026 is stored as 2026-12-13.
            const QByteArray date =
                QDate::fromString(champs.value(4), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate).toUtf8();
            // The competition number is a literal 1 in the SQL, so the parameters start at the
            // licence. SQLITE_TRANSIENT makes SQLite take its own copy of each text.
            sqlite3_bind_text(ins, 1, no.constData(), int(no.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 2, nom.c_str(), int(nom.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, prenom.c_str(), int(prenom.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, club.c_str(), int(club.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 5, noLigue.c_str(), int(noLigue.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 6, fonction.constData(), int(fonction.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 7, qualite.constData(), int(qualite.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 8, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        // sqlite3_close refuses a connection that still has statements, so they are finalized
        // first. The commit and the close come before the pause and so count in the time.
        sqlite3_finalize(lic);
        sqlite3_finalize(ligue);
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        state.PauseTiming();
        if (officiels(base) != kOfficiels)
            state.SkipWithError("officials missing");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kOfficiels);
}

} // namespace

BENCHMARK(BM_OuvertureSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvertureJury)->Unit(benchmark::kMillisecond);
// The count is fixed because the library picks its own from measured time, which leaves out the
// paused database copies; it could then run far more passes than the clock suggests.
BENCHMARK(BM_ImportSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportJury)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
