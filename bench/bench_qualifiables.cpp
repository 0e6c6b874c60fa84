// The check of 20,000 qualifiable rows with the duplicate test (a tenth of
// the athletes with a second performance in the same race), beside the
// plain SQLite work for the same rows: the rows read in the same order, one
// prepared lookup each of the minimum, the licensee, the category and the
// duplicates, one prepared update, all in one transaction.

#include "RunBenchmarks.h"
#include "database/NewDatabase.h"
#include "platform/Database.h"
#include "qualification/CritereValid.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>

namespace
{

// Runs the qualification check and a hand-written SQLite equivalent on one database file.
// donnees() builds that file on first use and keeps just its path; each benchmark then opens its
// own connection to it. Both update tQualifiable in place and their loops put nothing back, so a
// round starts from the marks left by the one before. The reference is registered first and thus
// comes first when both are run.
constexpr int kLignes = 20'000;

struct Donnees {
    QTemporaryDir dossier;
    QString modele;

    Donnees()
    {
        modele = dossier.filePath("modele.db");
        qp::schema::createDatabase(modele);
        qp::Database db;
        db.open(modele);
        qp::Transaction t(db);
        const char *const codes[] = {"CRO", "CRC", "10K", "SEM", "MAR"};
        const char *const categories[] = {"SE", "V1", "V2", "JU", "ES"};
        // 5 events, 5 categories, 2 sexes and 6 levels make 300 minimums. The doubled quotes are
        // SQL escapes: the text stored is 45'00''. Written as digits that is 4500, inside the
        // range of 2500 to 5500 drawn below, so performances fall on both sides of it.
        for (const char *c : codes)
            for (const char *cat : categories)
                for (const char *sexe : {"M", "F"})
                    for (int niveau = 0; niveau < 6; ++niveau)
                        db.exec("INSERT INTO tClassementQualif (codeappel, categorie, sexe, niveaucompet, perfmin) "
                                "VALUES (?, ?, ?, ?, '45''00''''')",
                                {c, cat, sexe, QString::number(niveau)});
        std::mt19937 rng(2026);
        std::uniform_int_distribution<int> perf(2500, 5500);
        qp::Statement lic(db, "INSERT INTO tLicencie (nolicence, nom, prenom, sexe, categorie, typelicence) "
                              "VALUES (?, ?, ?, ?, ?, 'COMP')");
        qp::Statement q(db, "INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, codeappel, "
                            "nomcourse, performancen, epreuveduree, niveaucompet) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, "
                            "'0')");
        int lignes = 0;
        // The event and the category both follow a % 5 and the sex follows a % 2, so the rows hold
        // just ten combinations of the three. Ten athletes give eleven rows, and the 20,000 are
        // reached with 18,181 athletes.
        for (int a = 0; lignes < kLignes; ++a) {
            const QString licence = QString::number(100000 + a);
            const QString nom = QStringLiteral("NOM%1").arg(a);
            const QString sexe = a % 2 ? QStringLiteral("F") : QStringLiteral("M");
            const QString cat = QLatin1String(categories[a % 5]);
            lic.exec({licence, nom, QStringLiteral("Prenom"), sexe, cat});
            const QString code = QLatin1String(codes[a % 5]);
            // Athlete 10 gets two rows with the same licence, event and race name, which is what
            // makes a duplicate. As a is then a multiple of 10, the doubled athletes are all men
            // in CRO and SE.
            const int fois = a % 10 == 0 ? 2 : 1;
            for (int i = 0; i < fois && lignes < kLignes; ++i, ++lignes)
                q.exec({licence, nom, QStringLiteral("Prenom"), sexe, cat, code, QStringLiteral("Course ") + code,
                        perf(rng)});
        }
        t.commit();
    }
};

Donnees &donnees()
{
    static Donnees d;
    return d;
}

void BM_CalculCritereValid(benchmark::State &state)
{
    qp::Database db;
    db.open(donnees().modele);
    for (auto _ : state)
        qp::qualification::CalculCritereValid(db, {.niveau = 0, .testDoublon = true});
    // Looks at the result once the timing is over: if no row is marked D, the duplicate test had
    // nothing to find, and the run is reported as an error instead of a time.
    if (db.scalar("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid = 'D'").toLongLong() == 0)
        state.SkipWithError("no duplicate found");
    state.SetItemsProcessed(state.iterations() * kLignes);
}

// The same reads and writes through the C interface.
void BM_ReferenceSqlite(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(donnees().modele).constData(), &db);
    // The caller owns the statement returned and has to finalize it; the loop at the end of the
    // function does so for all six.
    const auto prep = [db](const char *sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    // The later code reads these columns by position, from 0 for noqualifiable to 5 for nomcourse.
    // Sorting by event, category and sex brings equal keys together, so remembering the last key
    // is enough: ten lookups of the minimum in a round, not 20,000.
    sqlite3_stmt *lignes = prep("SELECT noqualifiable, nolicence, codeappel, categorie, sexe, nomcourse, "
                                "performancen FROM tQualifiable ORDER BY codeappel, categorie, sexe, criterevalid, "
                                "noqualifiable");
    sqlite3_stmt *minimum = prep("SELECT perfmin FROM tClassementQualif WHERE codeappel = ? AND categorie = ? AND "
                                 "sexe = ? AND niveaucompet = '0' LIMIT 1");
    sqlite3_stmt *licencie = prep("SELECT nom, prenom, sexe, typelicence FROM tLicencie WHERE nolicence = ?");
    sqlite3_stmt *categorie =
        prep("SELECT categorie FROM tCategorie WHERE categorie = ? AND categofficiel <> 0 LIMIT 1");
    sqlite3_stmt *doublons = prep("SELECT noqualifiable, performancen FROM tQualifiable WHERE nolicence = ? AND "
                                  "codeappel = ? AND nomcourse = ? AND criterevalid = 'Q' AND noqualifiable <> ?");
    sqlite3_stmt *ecrire = prep("UPDATE tQualifiable SET criterevalid = ?, niveaucompet = '0' WHERE noqualifiable = ?");
    // Steps through all the rows without reading them; an update gives none and ends at once. The
    // reset is needed before new values can be bound, and it keeps the old bindings.
    const auto executer = [](sqlite3_stmt *s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    };
    // Copies the text, because SQLite's pointer lasts only until the statement moves on. A null
    // column gives an empty string.
    const auto colonne = [](sqlite3_stmt *s, int i) {
        const unsigned char *t = sqlite3_column_text(s, i);
        return std::string(t ? reinterpret_cast<const char *>(t) : "");
    };
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // The same caches as the check: the minimum of the last event,
        // category and sex, and each category's answer.
        std::string derniereCle;
        std::map<std::string, bool> categories;
        while (sqlite3_step(lignes) == SQLITE_ROW) {
            const std::string cle = colonne(lignes, 2) + '|' + colonne(lignes, 3) + '|' + colonne(lignes, 4);
            if (cle != derniereCle) {
                // Columns 2, 3 and 4 go to parameters 1, 2 and 3. SQLITE_TRANSIENT makes SQLite
                // take its own copy, which it must, since the string from colonne() is gone at the
                // end of the statement.
                for (int i : {2, 3, 4})
                    sqlite3_bind_text(minimum, i - 1, colonne(lignes, i).c_str(), -1, SQLITE_TRANSIENT);
                executer(minimum);
                derniereCle = cle;
            }
            sqlite3_bind_text(licencie, 1, colonne(lignes, 1).c_str(), -1, SQLITE_TRANSIENT);
            executer(licencie);
            // Five categories in the data mean five lookups in a round. The map only records that
            // the question was asked; the answer is not read.
            if (!categories.contains(colonne(lignes, 3))) {
                sqlite3_bind_text(categorie, 1, colonne(lignes, 3).c_str(), -1, SQLITE_TRANSIENT);
                executer(categorie);
                categories[colonne(lignes, 3)] = true;
            }
            // Columns 1, 2 and 5 go to parameters 1, 2 and 3. The fourth is the row's own number,
            // so that a row is not found as its own duplicate.
            for (int i : {1, 2, 5})
                sqlite3_bind_text(doublons,
                                  i == 1   ? 1
                                  : i == 2 ? 2
                                           : 3,
                                  colonne(lignes, i).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(doublons, 4, sqlite3_column_int64(lignes, 0));
            executer(doublons);
            // Q is written whatever the lookups found: the reference copies the amount of work,
            // not the decision. A literal outlives the statement, so SQLITE_STATIC is enough here.
            sqlite3_bind_text(ecrire, 1, "Q", -1, SQLITE_STATIC);
            sqlite3_bind_int64(ecrire, 2, sqlite3_column_int64(lignes, 0));
            executer(ecrire);
        }
        // Puts the reading statement back to its start for the next round.
        sqlite3_reset(lignes);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // All statements go before the connection, since sqlite3_close refuses to close while one is
    // still open.
    for (sqlite3_stmt *s : {lignes, minimum, licencie, categorie, doublons, ecrire})
        sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kLignes);
}

} // namespace

// The count is fixed at three rounds, so the library does not search for a number of iterations
// itself.
BENCHMARK(BM_ReferenceSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalculCritereValid)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv);
}
