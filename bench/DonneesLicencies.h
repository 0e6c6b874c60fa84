/*
 * Writes a tab-separated Windows-1252 file, and loads such a file into tLicencie through SQLite's
 * C interface. The two sides agree only through the layout: the 25 fields joined by the writer
 * stand in the order of the reader's INSERT, so a column moved in one must move in the other. The
 * reader converts a line into one buffer, binds pointers into that buffer and steps the statement
 * before the next line overwrites it, all in one transaction. The line and field helpers offer the
 * same trimming and cutting with the fields as views.
 */
#pragma once

// The federation's licensee file as the benchmarks use it: invented names in
// the file's 25 columns (seeded, so every run reads the same file), and the
// plain C reader that the licensee import is measured against.

#include "platform/NameCollation.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <random>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace qp::bench
{

// What the other files of a race day take from a licensee.
struct Licencie {
    QString licence;
    QString nom;
    QString prenom;
    QString sexe;
    // Year of birth, the last four characters of the birth date written to the file.
    int annee = 0;
    // Six digits kept as text, since the leading zeros count: 1000 is held as "001000".
    QString club;
};

namespace detail
{

// The accented syllables give names that take two bytes a letter in UTF-8, so the conversion does
// more than copy ASCII.
inline const char *const kSyllabes[] = {"ma",   "ri",   "lé",  "ber",  "nard", "du",   "pont", "ro",  "bert",
                                        "gi",   "rard", "lau", "rent", "mo",   "reau", "è",    "che", "va",
                                        "lier", "fa",   "bre", "ga",   "bri",  "el",   "ou",   "bou", "chê",
                                        "ne",   "ça",   "co",  "té",   "sa",   "vi",   "gné",  "tte", "ain"};
inline const char *const kPrenoms[] = {"Élodie", "Émile", "Eric",  "Ève",    "Zoé",    "Léa",    "Chloé", "Jérôme",
                                       "Hélène", "Noël",  "Anaïs", "Maëlle", "Gaëtan", "Loïc",   "Inès",  "Clément",
                                       "Céline", "Paul",  "Marie", "Jean",   "Pierre", "Sophie", "Lucas", "Nathan"};
inline const char *const kCategories[] = {"EA", "PO", "BE", "MI", "CA", "JU", "ES", "SE", "V1", "V2", "V3", "V4"};
inline const char *const kVilles[] = {"Paris",   "Lyon",  "Saint-Étienne", "Besançon",
                                      "Orléans", "Nîmes", "Béziers",       "Rennes"};

// Code points of the Windows-1252 bytes 0x80 to 0x9F.
inline constexpr unsigned kHaut[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Converts `n` bytes and answers the size written; no terminating NUL is added. `out` needs room
// for 3 * n bytes, the worst case: 0x80 becomes 0x20AC, written E2 82 AC. 0xE9 gives two bytes, C3
// A9.
inline size_t versUtf8(const unsigned char *in, size_t n, char *out)
{
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned c = in[i];
        if (c < 0x80) {
            out[m++] = char(c);
            continue;
        }
        // From 0xA0 up, a Windows-1252 byte is its own code point; only 0x80 to 0x9F need the
        // table.
        if (c < 0xA0)
            c = kHaut[c - 0x80];
        if (c < 0x800) {
            out[m++] = char(0xC0 | (c >> 6));
            out[m++] = char(0x80 | (c & 0x3F));
        } else {
            out[m++] = char(0xE0 | (c >> 12));
            out[m++] = char(0x80 | ((c >> 6) & 0x3F));
            out[m++] = char(0x80 | (c & 0x3F));
        }
    }
    return m;
}

// A line of text as the plain C programs read it: its end taken off, then
// Windows-1252 to UTF-8 into `utf8`; answers the UTF-8 size.
inline size_t ligneEnUtf8(char *ligne, char *utf8)
{
    size_t n = std::strlen(ligne);
    while (n > 0 && (ligne[n - 1] == '\n' || ligne[n - 1] == '\r'))
        --n;
    return versUtf8(reinterpret_cast<const unsigned char *>(ligne), n, utf8);
}

// The first `max` fields of a UTF-8 line of `m` bytes, cut at TAB, into
// `c`; answers how many.
inline size_t couperTab(const char *utf8, size_t m, std::string_view *c, size_t max)
{
    size_t colonne = 0;
    size_t debut = 0;
    // Running to i == m lets the end of the line close the last field. "a", TAB, TAB, "b" gives
    // "a", "" and "b", and an empty line gives one empty field. The views point into `utf8` and
    // hold only while that buffer is unchanged.
    for (size_t i = 0; i <= m && colonne < max; ++i) {
        if (i < m && utf8[i] != '\t')
            continue;
        c[colonne++] = std::string_view(utf8 + debut, i - debut);
        debut = i + 1;
    }
    return colonne;
}

} // namespace detail

// Writes `lignes` licensees (about one club in a thousand licensees) into
// `fichier`; answers them in file order.
inline std::vector<Licencie> ecrireFichierLicencies(const QString &fichier, int lignes)
{
    using namespace detail;
    std::vector<Licencie> licencies;
    licencies.reserve(static_cast<size_t>(lignes));
    // One generator feeds every draw below, in the order the calls run, so adding, removing or
    // moving a draw changes all that follows it in the file.
    std::mt19937 rng(20240601);
    auto de = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto nom = [&] {
        QString n;
        for (int k = de(2, 4); k > 0; --k)
            n += QString::fromUtf8(kSyllabes[de(0, std::size(kSyllabes) - 1)]);
        return n.toUpper();
    };
    auto date = [&](int an1, int an2) {
        return QStringLiteral("%1/%2/%3")
            .arg(de(1, 28), 2, 10, QChar('0'))
            .arg(de(1, 12), 2, 10, QChar('0'))
            .arg(de(an1, an2));
    };
    QFile f(fichier);
    f.open(QIODevice::WriteOnly);
    QByteArray bloc;
    for (int i = 0; i < lignes; ++i) {
        // Drawn once a row because several columns must agree: a foreigner has the nationality,
        // the code and the card date together, just as a transfer has its date and its code.
        const bool etranger = de(0, 99) < 5;
        const bool mute = de(0, 99) < 5;
        // The step 7919 shares no factor with 9000000, so numbers repeat only after nine million
        // rows, and they keep seven digits: row 1 gives 1007919, and row 1137 wraps round to
        // 1003903.
        Licencie l{.licence = QString::number(1000000 + qint64(i) * 7919 % 9000000),
                   .nom = nom(),
                   .prenom = QString::fromUtf8(kPrenoms[de(0, std::size(kPrenoms) - 1)])};
        const QString naissance = date(1940, 2018);
        l.annee = naissance.right(4).toInt();
        const QString categorie = QString::fromLatin1(kCategories[de(0, std::size(kCategories) - 1)]);
        l.sexe = de(0, 1) ? QStringLiteral("M") : QStringLiteral("F");
        l.club = QStringLiteral("%1").arg(de(1000, 976999), 6, 10, QChar('0'));
        const QStringList c = {l.licence,
                               l.nom,
                               l.prenom,
                               naissance,
                               categorie,
                               l.sexe,
                               l.club,
                               QString::number(de(1980, 2024)),
                               date(2023, 2024),
                               mute ? date(2023, 2024) : QString(),
                               mute ? "1" : "",
                               de(0, 3) ? QString() : QStringLiteral("IR%1").arg(de(1, 4)),
                               etranger ? "ESP" : "FRA",
                               etranger ? "2" : "",
                               etranger ? date(2024, 2026) : QString(),
                               QStringLiteral("%1%2%3")
                                   .arg(de(1990, 2024))
                                   .arg(de(1, 12), 2, 10, QChar('0'))
                                   .arg(de(1, 28), 2, 10, QChar('0')),
                               date(2024, 2024),
                               de(0, 9) ? QString() : "O",
                               QString(),
                               QStringLiteral("%1 rue des Lilas").arg(de(1, 120)),
                               QString(),
                               QString::number(de(1000, 97699)),
                               QString::fromUtf8(kVilles[de(0, std::size(kVilles) - 1)]),
                               de(0, 9) ? "O" : "N",
                               de(0, 4) ? "COMP" : "LOIS"};
        bloc += toWindows1252(c.join('\t')) + "\r\n";
        // Written out each time it passes 1 MiB, so the text held in memory stays small whatever
        // `lignes` is; the write after the loop takes the remainder.
        if (bloc.size() > (1 << 20)) {
            f.write(bloc);
            bloc.clear();
        }
        licencies.push_back(std::move(l));
    }
    f.write(bloc);
    return licencies;
}

// With the defaults, SQLite updates every index at each insert and the two search key columns stay
// NULL.
struct OptionsLecteurC {
    long cacheKio = 0; // the engine's page cache for the run, 0 for its default
    // The fair reference: the table filled with its primary key only, its
    // other indexes built afterwards, and the names' search keys written
    // with the rows, as the import leaves the table.
    bool commeImport = false;
};

// The plain C reader: the file read, Windows-1252 to UTF-8, cut at TAB, one
// prepared insert a line in one transaction. Answers the lines read.
inline int importerEnC(const char *base, const char *fichier, OptionsLecteurC options)
{
    using namespace detail;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(base, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_busy_timeout(db, 10000);
    if (options.cacheKio > 0) {
        // A negative cache_size counts KiB; a positive one would count pages.
        const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(qint64(options.cacheKio));
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    // Both settings come before BEGIN because SQLite does not change them inside a transaction.
    // IMMEDIATE takes the write lock at once, waiting up to the 10 s set above, and the old rows
    // go in the same transaction that brings the new ones.
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = DELETE; BEGIN IMMEDIATE; DELETE FROM tLicencie",
                 nullptr, nullptr, nullptr);
    std::vector<std::string> index;
    if (options.commeImport) {
        // The definitions are saved so that the indexes can be built again after the inserts.
        // Indexes without SQL text belong to constraints and cannot be dropped; the unique ones
        // stay to check each row. The names are collected first and the query finalized, as SQLite
        // refuses to drop an index while a SELECT is still running.
        sqlite3_stmt *lecture = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tLicencie' "
                           "COLLATE NOCASE AND sql IS NOT NULL AND sql NOT LIKE 'CREATE UNIQUE%'",
                           -1, &lecture, nullptr);
        std::vector<std::string> noms;
        while (sqlite3_step(lecture) == SQLITE_ROW) {
            noms.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(lecture, 0)));
            index.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(lecture, 1)));
        }
        sqlite3_finalize(lecture);
        for (const std::string &nom : noms)
            sqlite3_exec(db, ("DROP INDEX \"" + nom + "\"").c_str(), nullptr, nullptr, nullptr);
    }
    const char *sql = "INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, categorie, sexe, noclub, "
                      "anpremlicence, datevalidlicence, datemutation, codemute, niveauclassean_1, nationalite, "
                      "codeetranger, datecartesejour, datepremlicenceclub, datemaj, officiel, entraineur, adresse1, "
                      "adresse2, codepostal, ville, pratiquant, typelicence, nomrecherche, prenomrecherche) VALUES "
                      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    FILE *f = std::fopen(fichier, "rb");
    static char ligne[1 << 16];
    // Three times the line buffer, the worst case of versUtf8. Being static, both buffers are
    // shared by all calls, so two imports must not run at once in one process.
    static char utf8[3 << 16];
    std::string cles[2];
    int lignes = 0;
    while (std::fgets(ligne, sizeof ligne, f)) {
        size_t n = std::strlen(ligne);
        while (n > 0 && (ligne[n - 1] == '\n' || ligne[n - 1] == '\r'))
            --n;
        const size_t m = versUtf8(reinterpret_cast<const unsigned char *>(ligne), n, utf8);
        int colonne = 0;
        size_t debut = 0;
        for (size_t i = 0; i <= m && colonne < 25; ++i) {
            if (i < m && utf8[i] != '\t')
                continue;
            // An empty field is stored as NULL. SQLITE_STATIC makes no copy, so `utf8` must stay
            // untouched until the row is stepped.
            if (i == debut)
                sqlite3_bind_null(st, colonne + 1);
            else
                sqlite3_bind_text(st, colonne + 1, utf8 + debut, int(i - debut), SQLITE_STATIC);
            // Column 1 fills parameter 26 and column 2 parameter 27. Each key has its own string
            // because both are bound by pointer until the step.
            if (options.commeImport && (colonne == 1 || colonne == 2)) {
                std::string &cle = cles[colonne - 1];
                cle.clear();
                collation::fold(std::string_view(utf8 + debut, i - debut), cle);
                sqlite3_bind_text(st, 25 + colonne, cle.data(), int(cle.size()), SQLITE_STATIC);
            }
            ++colonne;
            debut = i + 1;
        }
        // A line with fewer than 25 fields has its missing columns stored as NULL.
        for (; colonne < 25; ++colonne)
            sqlite3_bind_null(st, colonne + 1);
        sqlite3_step(st);
        // A statement must be reset before it can be bound again, and a reset alone keeps the old
        // bindings, here pointers into buffers about to be reused.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        ++lignes;
    }
    std::fclose(f);
    sqlite3_finalize(st);
    // Built once over the full table, which costs less than updating them row by row, and before
    // COMMIT, so other connections never see the table without them.
    for (const std::string &creation : index)
        sqlite3_exec(db, creation.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return lignes;
}

} // namespace qp::bench
