/*
 * Checks that names sort, fold, match and take capitals as French usage expects, and that C++ and
 * SQLite give the same answers. The order, fold and same-name slots put each case through a
 * names:: function and then through SQL built from the fragments that names:: supplies, run on a
 * throwaway NamesTable, so a rule changed on one side alone fails. The prefix search is checked
 * through SQL only, typedOver and cased through C++ only. The order is also tied to the folded
 * text, and a last database test shows that opening a Database is enough to have both the
 * collation and the folding function.
 */
#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "platform/NameCollation.h"
#include "testsupport/DatabaseRows.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace qp;

namespace
{

// Keeps only the sign of a comparison, so a result of -7 counts as -1 and no test depends on how
// large the number is.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Names that meet every level of the order: accents, ligatures, case,
// apostrophes, decomposed accents, prefixes, punctuation.
const QStringList kTricky = {
    "Zoé",      "Émile",       "eric",   "Eve",    "Élodie",  "élodie", "Ève",      "EVE",     "eve",
    "Ëve",      "Êve",         "Oeuvre", "Œuvre",  "œuvre",   "Ode",    "Ophélie",  "Lætitia", "Laetitia",
    "Ladislas", "Laurent",     "D'Arc",  "D’Arc",  "d'arc",   "Darc",   "Ça",       "Ca",      "CA",
    "cote",     "côte",        "coté",   "côté",   "Martin",  "MARTIN", "Martine",  "Le Gall", "Le-Gall",
    "Legall",   "E\u0301mile", "",       "Straße", "Strasse", "Łukasz", "Lukasz",   "Nguyễn",  "Nguyen",
    "100%",     "Ørsted",      "Orsted", " Émile", "Émile  ", "\tZoé",  "\u00A0Eve"};

// A fresh connection with one table of names.
struct NamesTable {
    // Must stay declared before db: members are destroyed in reverse order, so the Database goes
    // before the directory that holds its file is removed.
    QTemporaryDir dir;
    Database db;
    explicit NamesTable(const QStringList &names)
    {
        // The second argument goes with a file that does not exist yet; everyConnectionHasIt
        // leaves it out when it opens the same file again.
        db.open(dir.filePath("noms.db"), true);
        // NOCASE folds ASCII letters only, so a query on this column gets the French order only
        // when it names the collation itself.
        db.exec("CREATE TABLE t (nom TEXT COLLATE NOCASE)");
        // Names are bound as parameters, not pasted into the SQL, so the apostrophe of "D'Arc"
        // needs no escaping.
        for (const QString &n : names)
            db.exec("INSERT INTO t (nom) VALUES (?)", {n});
    }
    // Returns the first column of each row in the order the query gives, so a test that expects a
    // fixed list needs an ORDER BY.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        return test::firstColumn(db, sql, params);
    }
};

} // namespace

// Names ordered, compared and searched as a French reader expects, in SQL on
// every connection and in C++ alike.
class TestNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frenchOrder();
    // Qt Test pairs a slot with the one of the same name plus _data, and runs it once for each row
    // added there. Renaming one without the other leaves the test without its rows.
    void pairs_data();
    void pairs();
    void orderIsTotalAndConsistent();
    void fold_data();
    void fold();
    void sameName_data();
    void sameName();
    void typedOver_data();
    void typedOver();
    void prefix_data();
    void prefix();
    void everyConnectionHasIt();
    void cased_data();
    void cased();
};

// Sorts seven names through SQL in both directions, then with std::sort, and expects one order.
// The bare column collation is the contrast: beyond ASCII it goes by UTF-8 bytes, so È (C3 88)
// comes before É (C3 89) and é (C3 A9), all of them after Z.
void TestNames::frenchOrder()
{
    const QStringList names = {"Zoé", "Émile", "eric", "Eve", "Élodie", "élodie", "Ève"};
    const QStringList expected = {"Élodie", "élodie", "Émile", "eric", "Eve", "Ève", "Zoé"};

    NamesTable t(names);
    // kCollate brings its own leading space, so it is joined straight to the column name; what
    // follows it, such as DESC, must bring its own too.
    QCOMPARE(t.column(QStringLiteral("SELECT nom FROM t ORDER BY nom") + names::kCollate), expected);
    // An exact reversal can be expected because the seven names all differ: with no ties, no two
    // rows may come out in either order.
    QCOMPARE(t.column(QStringLiteral("SELECT nom FROM t ORDER BY nom") + names::kCollate + " DESC"),
             QStringList(expected.rbegin(), expected.rend()));
    // What the stored collation alone gives: accented capitals after Z.
    QCOMPARE(t.column("SELECT nom FROM t ORDER BY nom"),
             (QStringList{"eric", "Eve", "Zoé", "Ève", "Élodie", "Émile", "élodie"}));

    // std::sort works in place, so it gets a copy. The comparator returns true only for a strictly
    // smaller name, as std::sort requires.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return names::compare(a, b) < 0; });
    QCOMPARE(sorted, expected);
    // Pins the exact text of the fragment, spaces included, since queries are built by plain
    // concatenation with it.
    QCOMPARE(names::kCollate, QLatin1StringView(" COLLATE ") + QLatin1StringView(collation::kCollationName));
}

// The order column is the expected sign of compare(a, b). pairs() also checks the swapped pair, so
// a rule needs one row, not two.
void TestNames::pairs_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("no accent before accent") << "Eve"
                                             << "Ève" << -1;
    QTest::newRow("capital before small") << "Élodie"
                                          << "élodie" << -1;
    // The plain letters decide before the accent is looked at: "emile" against "eric" is settled
    // by m before r.
    QTest::newRow("accent before a later letter") << "Émile"
                                                  << "eric" << -1;
    QTest::newRow("accented after Z no more") << "Zoé"
                                              << "Émile" << 1;
    QTest::newRow("acute, grave, circumflex, diaeresis") << "Éve"
                                                         << "Ève" << -1;
    QTest::newRow("grave before circumflex") << "Ève"
                                             << "Êve" << -1;
    QTest::newRow("circumflex before diaeresis") << "Êve"
                                                 << "Ëve" << -1;
    // At the second letter plain o meets ô, and that settles it before the last letter counts.
    // Reading accents from the end would put "côte" first.
    QTest::newRow("accents read from the start") << "coté"
                                                 << "côte" << -1;
    // Œ is compared as o then e: "ode" against "oeuvre" is settled by d before e, and in the next
    // row "oeuvre" comes before "ophelie" by e before p.
    QTest::newRow("ligature as two letters") << "Ode"
                                             << "Œuvre" << -1;
    QTest::newRow("ligature before the next letter") << "Œuvre"
                                                     << "Ophélie" << -1;
    // Both fold to "oeuvre", so a later level must separate them, or the order would call two
    // different texts equal.
    QTest::newRow("ligature after the plain letters") << "Oeuvre"
                                                      << "Œuvre" << -1;
    QTest::newRow("ae between ad and au") << "Ladislas"
                                          << "Lætitia" << -1;
    QTest::newRow("ae before au") << "Lætitia"
                                  << "Laurent" << -1;
    QTest::newRow("cedilla as c") << "Ça"
                                  << "Cb" << -1;
    QTest::newRow("typographic apostrophe") << "D'Arc"
                                            << "D’Arc" << -1;
    // The first letters are equal; at the second, A comes before a.
    QTest::newRow("capitals first, letter by letter") << "MARTIN"
                                                      << "Martin" << -1;
    QTest::newRow("prefix first") << "Martin"
                                  << "Martine" << -1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    // The separators keep their character order, space (0x20) before hyphen (0x2D), instead of
    // being skipped.
    QTest::newRow("space before hyphen before letter") << "Le Gall"
                                                       << "Le-Gall" << -1;
    QTest::newRow("identical") << "Émile"
                               << "Émile" << 0;
    // The blanks around a name are no part of it: "  Section" among the S.
    QTest::newRow("blanks before left out") << "  Section Vannes"
                                            << "Athlé Club" << 1;
    QTest::newRow("blanks after left out") << "Athlé Club  "
                                           << "Athlé Club du Nord" << -1;
    // The blanks left out are not just spaces: a tab and a no-break space go too, leaving "zoe"
    // against "emile".
    QTest::newRow("a tab and a no-break space") << "\tZoé\u00A0"
                                                << "Émile" << 1;
    // Without their blanks the two are the same name, so the raw text breaks the tie: a space
    // (0x20) is less than the first byte of É (0xC3).
    QTest::newRow("the same name but its blanks, by bytes") << " Émile"
                                                            << "Émile" << -1;
    // The E and the combining accent after it must count as one É. Taken as separate characters,
    // the accent would stand against the r of "Eric" and come after it.
    QTest::newRow("decomposed accent next to the composed one") << "E\u0301mile"
                                                                << "Eric" << -1;
}

// Asks names::compare in both directions, then SQLite. The table stays empty, as only its
// connection is needed.
void TestNames::pairs()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(sign(names::compare(a, b)), order);
    QCOMPARE(sign(names::compare(b, a)), -order);
    // SQLite asks the same question through the collation.
    NamesTable t({});
    // A comparison in SQLite yields 1 or 0, so the difference is 1, 0 or -1, like sign(). The four
    // placeholders are filled in order, hence a and b given twice. arg() replaces both %1 with the
    // collation.
    QCOMPARE(t.db.scalar(QStringLiteral("SELECT (? > ?%1) - (? < ?%1)").arg(names::kCollate), {a, b, a, b}).toInt(),
             order);
}

// A sort must be the same on every run: the order is total (only identical
// texts are equal), antisymmetric and transitive, and its first level is the
// byte order of the folded names, which the stored search keys rely on.
void TestNames::orderIsTotalAndConsistent()
{
    // The list is walked three levels deep, so the cost grows with the cube of its length: 52
    // names make 140,608 triples.
    const QStringList &n = kTricky;
    for (const QString &a : n) {
        for (const QString &b : n) {
            const int ab = sign(names::compare(a, b));
            QCOMPARE(ab, -sign(names::compare(b, a)));
            // Checks both directions: a name equals itself, and two texts that differ, even by an
            // outer blank or by how an accent is encoded, never compare equal.
            QCOMPARE(ab == 0, a == b);
            // Compared as UTF-8 because QString orders by UTF-16 units, which can differ from byte
            // order for characters beyond the basic plane.
            const QByteArray fa = names::fold(a.trimmed()).toUtf8();
            const QByteArray fb = names::fold(b.trimmed()).toUtf8();
            // Names with the same fold, such as "Oeuvre" and "Œuvre", are passed over: the finer
            // levels decide them. When the folds differ nothing else may, so "Le Gall" comes
            // before "Legall" because a space is less than g.
            if (fa != fb)
                QCOMPARE(ab, fa < fb ? -1 : 1);
            for (const QString &c : n) {
                // Transitivity matters for std::sort, whose behaviour is undefined with a
                // comparator that breaks it. The message spells out the triple, since these loops
                // have no data rows to name the failing case.
                if (ab < 0 && names::compare(b, c) < 0)
                    QVERIFY2(names::compare(a, c) < 0, qPrintable(a + " < " + b + " < " + c));
            }
        }
    }
}

// Each row holds for names::fold and for the SQL expression alike. A fold can be longer than its
// name, so positions in one do not carry over to the other.
void TestNames::fold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");
    QTest::newRow("acute") << "Élodie"
                           << "elodie";
    QTest::newRow("capitals") << "ÉLODIE"
                              << "elodie";
    QTest::newRow("cedilla") << "François"
                             << "francois";
    QTest::newRow("oe") << "Œillet"
                        << "oeillet";
    QTest::newRow("ae") << "Lætitia"
                        << "laetitia";
    QTest::newRow("diaeresis") << "Jean-Noël"
                               << "jean-noel";
    // One letter becomes two: the six characters of "Straße" fold to seven.
    QTest::newRow("sharp s") << "Straße"
                             << "strasse";
    QTest::newRow("stroke") << "Łukasz"
                            << "lukasz";
    QTest::newRow("slashed o") << "Ørsted"
                               << "orsted";
    // The vowel carries a circumflex and a tilde; both marks must go, not just the outer one.
    QTest::newRow("two accents on one letter") << "Nguyễn"
                                               << "nguyen";
    QTest::newRow("y diaeresis") << "Ÿvonne"
                                 << "yvonne";
    // Both forms of the apostrophe fold to the straight one, so a name is found whichever was
    // typed.
    QTest::newRow("typographic apostrophe") << "D’Arc"
                                            << "d'arc";
    QTest::newRow("decomposed accent") << "E\u0301mile"
                                       << "emile";
    // Folding escapes nothing, so a search pattern has to deal with % and _ by itself; the prefix
    // rows check that it does.
    QTest::newRow("wildcards stay") << "100%_Cross"
                                    << "100%_cross";
    // The accent on the iota goes as well as the capitals, so folding is not limited to Latin
    // letters.
    QTest::newRow("other scripts case-folded") << "ΣΟΦΊΑ"
                                               << "σοφια";
    QTest::newRow("empty") << ""
                           << "";
    // The blanks around a name are no part of it (a stored " LEROY" is
    // "leroy"); those inside are.
    QTest::newRow("blanks around") << " \tÉlodie\u00A0 "
                                   << "elodie";
    QTest::newRow("blank inside") << "Le Gall "
                                  << "le gall";
    // A name made of blanks folds to the same text as an empty one, so the two cannot be told
    // apart afterwards.
    QTest::newRow("blanks only") << "  "
                                 << "";
}

void TestNames::fold()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QCOMPARE(names::fold(name), folded);
    // With a single row in the table, the scalar query returns the fold of just this name.
    NamesTable t({name});
    QCOMPARE(t.db.scalar("SELECT " + names::folded(u"nom") + " FROM t").toString(), folded);
}

// The duplicate-athlete and first-name checks: one name whatever its accents
// and case.
void TestNames::sameName_data()
{
    // In the SQL half of sameName(), a is the stored name and b the typed one, so the blanks of a
    // test the column side and those of b the parameter side.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("case") << "élodie"
                          << "Élodie" << true;
    QTest::newRow("capitals without accent") << "ELODIE"
                                             << "Élodie" << true;
    QTest::newRow("ligature") << "Lætitia"
                              << "LAETITIA" << true;
    QTest::newRow("apostrophes") << "d'Arc"
                                 << "D’ARC" << true;
    QTest::newRow("another name") << "Eloïse"
                                  << "Élodie" << false;
    QTest::newRow("a longer name") << "Martin"
                                   << "Martine" << false;
    // The blanks around a typed name are no part of it; those inside are.
    QTest::newRow("blank after") << "COUREUR1"
                                 << "coureur1 " << true;
    QTest::newRow("blanks around, accent left out") << "Élodie"
                                                    << "  ELODIE\t" << true;
    // Only outer blanks are dropped: "le bris" and "lebris" remain two names.
    QTest::newRow("blank inside") << "LE BRIS"
                                  << "LEBRIS" << false;
    // The stored name's blanks too: found by its own text and without them.
    QTest::newRow("stored with blanks, typed without") << " LEROY"
                                                       << "leroy" << true;
    QTest::newRow("stored with blanks, its own text") << "Theo "
                                                      << "Theo " << true;
    QTest::newRow("stored with blanks, other blanks typed") << "\tTheo "
                                                            << "  THÉO" << true;
}

void TestNames::typedOver_data()
{
    // The columns are QVariant, not QString, because a null value is a case of its own here, on
    // the way in and on the way out.
    QTest::addColumn<QVariant>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("kept");
    QTest::newRow("the same name, small letters") << QVariant("élodie") << QVariant("ÉLODIE") << QVariant("ÉLODIE");
    QTest::newRow("the same name, accent left out") << QVariant("ELODIE ") << QVariant("ÉLODIE") << QVariant("ÉLODIE");
    // The stored text wins even when the typed one has the better accents: "Élodie" over "ELODIE"
    // keeps "ELODIE". The result is the stored spelling, not a merge of the two.
    QTest::newRow("the same name, accent typed") << QVariant("Élodie") << QVariant("ELODIE") << QVariant("ELODIE");
    QTest::newRow("another name") << QVariant("ÉLOÏSE") << QVariant("ÉLODIE") << QVariant("ÉLOÏSE");
    QTest::newRow("nothing stored") << QVariant("MARTIN") << QVariant() << QVariant("MARTIN");
    // A stored value made only of blanks counts as no name, so the typed one replaces it.
    QTest::newRow("blanks stored") << QVariant("MARTIN") << QVariant("  ") << QVariant("MARTIN");
    // Null over a stored name stays null; otherwise a name could not be erased.
    QTest::newRow("emptied") << QVariant() << QVariant("MARTIN") << QVariant();
}

// A name typed over a stored one is no change when it is the same name.
void TestNames::typedOver()
{
    QFETCH(QVariant, typed);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, kept);
    const QVariant result = names::typedOver(typed, stored);
    // Null is checked separately because a null variant and an empty string both give an empty
    // text, which the next comparison could not tell apart.
    QCOMPARE(result.isNull(), kept.isNull());
    QCOMPARE(result.toString(), kept.toString());
}

void TestNames::sameName()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(names::same(a, b), same);
    NamesTable t({a});
    // The condition comes with its parameters, and c.sql only works when c.params is bound with
    // it. The column is passed already folded, so only the typed name is left for sameAs to
    // prepare.
    const SqlStatement c = names::sameAs(names::folded(u"nom"), b);
    QCOMPARE(t.db.scalar("SELECT count(*) FROM t WHERE " + c.sql, c.params).toInt(), same ? 1 : 0);
}

void TestNames::prefix_data()
{
    // The found lists are in collation order, not in the order of insertion, because prefix()
    // sorts its query.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("em finds Émile") << "em" << QStringList{"Émile", "Emma", "EMMANUEL"};
    QTest::newRow("typed with an accent") << "Ém" << QStringList{"Émile", "Emma", "EMMANUEL"};
    // Œillet is absent although it ends its first letter with an e: it folds to "oeillet", which
    // starts with o.
    QTest::newRow("one letter") << "e" << QStringList{"Élodie", "Émile", "Emma", "EMMANUEL", "Eric"};
    QTest::newRow("ligature typed as two letters") << "oe" << QStringList{"Œillet", "Oeuvre"};
    QTest::newRow("apostrophes") << "d'a" << QStringList{"D'Arc", "D’Arc"};
    QTest::newRow("percent is a character") << "100%" << QStringList{"100% Cross"};
    // As a LIKE wildcard, an underscore would match any first character and so bring back names;
    // the empty list shows it is taken literally.
    QTest::newRow("underscore is a character") << "_" << QStringList{};
    // An empty prefix finds the 14 names but not the null QString that the table is also given.
    QTest::newRow("nothing typed") << "" << QStringList{"100% Cross", "D'Arc",    "D’Arc",  "Élodie",  "Émile",
                                                        "Emma",       "EMMANUEL", "Eric",   "Le Bris", " Léa",
                                                        "Leroy",      "Œillet",   "Oeuvre", "Zoé"};
    QTest::newRow("no match") << "zz" << QStringList{};
    // The blanks before a name are no part of it, typed or stored; one typed
    // after a word ends the word.
    QTest::newRow("stored with a blank before") << "léa" << QStringList{" Léa"};
    QTest::newRow("typed with blanks before") << "  le" << QStringList{"Le Bris", " Léa", "Leroy"};
    // The blank after the word is kept, unlike in names::fold, where "Le Gall " loses it. Dropped
    // here, it would let Léa and Leroy in as well.
    QTest::newRow("a blank ends the word") << "le " << QStringList{"Le Bris"};
}

void TestNames::prefix()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    NamesTable t({"Zoé", "Émile", "Eric", "Élodie", "Emma", "EMMANUEL", "Œillet", "Oeuvre", "D'Arc", "D’Arc",
                  "100% Cross", "Le Bris", "Leroy", " Léa", QString()});
    const SqlStatement c = names::startsWith(names::folded(u"nom"), typed);
    // Both texts go in through one arg() call, which does not scan what it inserts, so a percent
    // sign inside the condition cannot be taken for a placeholder.
    QCOMPARE(
        t.column(QStringLiteral("SELECT nom FROM t WHERE %1 ORDER BY nom%2").arg(c.sql, names::kCollate), c.params),
        found);
}

// Every connection the program opens gets the order and the function: a new
// file, a file opened again, two connections at once.
void TestNames::everyConnectionHasIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    // The inner query sorts and the outer one joins the names into a single text, so one scalar
    // comparison covers both order and content.
    const QString sql =
        QStringLiteral("SELECT group_concat(nom, ',') FROM (SELECT nom FROM t ORDER BY nom%1)").arg(names::kCollate);
    {
        Database db;
        db.open(path, true);
        db.exec("CREATE TABLE t (nom TEXT COLLATE NOCASE)");
        // Two values that are not plain names: group_concat skips the NULL, and the TEXT column
        // stores 12 as the text "12", which sorts before the letters.
        db.exec("INSERT INTO t VALUES ('Zoé'), ('Émile'), (NULL), (12)");
        QCOMPARE(db.scalar(sql).toString(), QString("12,Émile,Zoé"));
        db.close();
        // SQLite keeps collations and functions per connection, so this second open must register
        // them again or the query would fail.
        db.open(path);
        QCOMPARE(db.scalar(sql).toString(), QString("12,Émile,Zoé"));
        // Folding a NULL gives NULL, not an empty text, so a missing name stays distinct from an
        // empty one.
        QVERIFY(db.scalar("SELECT " + names::folded(u"NULL")).isNull());
        // Opened while db is still open on the same file, so neither connection can rely on the
        // other's registration.
        Database other;
        other.open(path);
        QCOMPARE(other.scalar(sql).toString(), QString("12,Émile,Zoé"));
    }
    // Nothing of it is stored in the file.
    Database db;
    db.open(path);
    // sqlite_master keeps the CREATE text of tables and indexes, so a collation or function named
    // in the schema would show up here.
    QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%FRANCAIS%' OR sql LIKE '%qp_pli%'").toInt(),
             0);
}

// How a name is written wherever it is stored or printed: a space, a hyphen
// or an apostrophe starts a word; codes keep the runtime's proper case.
void TestNames::cased_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cased");
    QTest::newRow("compound") << "jean-noël"
                              << "Jean-Noël";
    QTest::newRow("capitals") << "MARIE-THÉRÈSE"
                              << "Marie-Thérèse";
    QTest::newRow("accent after a hyphen") << "jean-édouard"
                                           << "Jean-Édouard";
    QTest::newRow("three words") << "françoise-anne marie"
                                 << "Françoise-Anne Marie";
    QTest::newRow("apostrophe") << "o'neill"
                                << "O'Neill";
    QTest::newRow("typographic apostrophe") << "d’artagnan"
                                            << "D’Artagnan";
    // Letters after the first are lowered without exception, so an abbreviation such as "US"
    // becomes "Us".
    QTest::newRow("club") << "US SAINT-MALO"
                          << "Us Saint-Malo";
    // Repeated separators are kept as typed; only blanks at the two ends are removed, as the last
    // row shows.
    QTest::newRow("separators in a row") << "a--b  c"
                                         << "A--B  C";
    QTest::newRow("capital accent alone") << "ÉLODIE"
                                          << "Élodie";
    QTest::newRow("empty") << ""
                           << "";
    // The digit is the first character of its word, so the e after it stays small.
    QTest::newRow("digits") << "2e équipe"
                            << "2e Équipe";
    QTest::newRow("blanks around") << "  ac nord "
                                   << "Ac Nord";
}

void TestNames::cased()
{
    QFETCH(QString, typed);
    // QTEST reads the expected value from the named column itself, which is why cased has no
    // QFETCH.
    QTEST(names::cased(typed), "cased");
    // Already cased stays as it is; the runtime's proper case still starts
    // words at spaces only.
    QTEST(names::cased(names::cased(typed)), "cased");
    QCOMPARE(properCase(QStringLiteral("jean-noël o'neill")), QStringLiteral("Jean-noël O'neill"));
}

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp and not
// in a header.
QTEST_MAIN(TestNames)
#include "tst_names.moc"
