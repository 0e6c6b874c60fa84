// Which result rows count, and that every query counting or ordering them
// asks the one rule.

#include "RulesFixture.h"

#include "rules/LignesClassees.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace qp;

namespace
{

// ---------------------------------------------------------------------------
// Reading a source as its statements.

// One statement of a source (up to its semicolon): its code outside the
// string literals and comments, and the text of its string literals joined
// (the SQL it builds, as far as it is written there); literals given apart
// (two arguments, two items of a list) are kept apart by a semicolon.
struct Instruction {
    QString code;
    QString sql;
};

QList<Instruction> instructions(const QString &s)
{
    QList<Instruction> out;
    Instruction courante;
    bool apart = false;
    bool entre = false; // code between two literals: the text it adds
    const auto litteral = [&](const QString &texte) {
        if (apart && !courante.sql.isEmpty())
            courante.sql += QStringLiteral("; ");
        else if (entre)
            courante.sql += QLatin1Char(' ');
        apart = entre = false;
        courante.sql += texte;
        courante.code += QStringLiteral("\"\"");
    };
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'R' && i + 1 < n && s[i + 1] == u'"' && (i == 0 || !s[i - 1].isLetterOrNumber())) {
            // A raw literal R"delim( ... )delim".
            const qsizetype ouverture = s.indexOf(u'(', i + 2);
            const QString fin = QLatin1Char(')') + s.mid(i + 2, ouverture - i - 2) + QLatin1Char('"');
            const qsizetype fermeture = s.indexOf(fin, ouverture + 1);
            litteral(s.mid(ouverture + 1, fermeture - ouverture - 1));
            i = fermeture < 0 ? n : fermeture + fin.size();
        } else if (c == u'"') {
            ++i;
            QString texte;
            while (i < n && s[i] != u'"') {
                if (s[i] == u'\\' && i + 1 < n)
                    ++i;
                texte += s[i++];
            }
            ++i;
            litteral(texte);
        } else if (c == u'\'' && (i == 0 || !s[i - 1].isDigit())) {
            // A character literal (u'x' too), not a digit separator.
            ++i;
            while (i < n && s[i] != u'\'') {
                if (s[i] == u'\\' && i + 1 < n)
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == u';') {
            out << courante;
            courante = {};
            ++i;
        } else {
            apart = apart || c == u',' || c == u'{' || c == u'}';
            entre = entre || !c.isSpace();
            courante.code += c;
            ++i;
        }
    }
    out << courante;
    return out;
}

// ---------------------------------------------------------------------------
// What counts or orders result rows.

const QRegularExpression::PatternOption kCasse = QRegularExpression::CaseInsensitiveOption;

// The columns a row of tResultat ranks on.
bool colonneDeRang(const QString &colonne)
{
    static const QRegularExpression rang(
        QStringLiteral("^(place|placeplage|performance|performancen|performanceind|performanceindn|tpsreel|"
                       "tpsofficiel)$"),
        kCasse);
    return rang.match(colonne).hasMatch();
}

// The names a source gives the rows of tResultat ("tResultat r", "FROM
// tResultat AS s"), the table's own name with them.
QSet<QString> aliasResultats(const QList<Instruction> &source)
{
    static const QRegularExpression alias(QStringLiteral("\\btResultat\\b(?:\\s+AS)?\\s+(\\w+)"), kCasse);
    static const QSet<QString> motsCles{"where", "on",     "join", "set",   "inner", "left", "right", "order",
                                        "group", "values", "as",   "limit", "and",   "or",   "union", "cross"};
    QSet<QString> noms{QStringLiteral("tresultat")};
    for (const Instruction &i : source)
        for (auto m = alias.globalMatch(i.sql); m.hasNext();) {
            const QString nom = m.next().captured(1).toLower();
            if (!motsCles.contains(nom))
                noms << nom;
        }
    return noms;
}

// The functions of the one rule, as its header declares them.
QStringList fonctionsDeLaRegle(const QString &entete)
{
    static const QRegularExpression declaration(QStringLiteral("^[\\w:<>, ]+?\\b(\\w+)\\s*\\("),
                                                QRegularExpression::MultilineOption);
    QStringList noms;
    for (const Instruction &i : instructions(entete))
        for (auto m = declaration.globalMatch(i.code); m.hasNext();) {
            const QString nom = m.next().captured(1);
            if (nom != QLatin1String("QStringLiteral") && !noms.contains(nom))
                noms << nom;
        }
    return noms;
}

// The keys of each ORDER BY of a query: up to the parenthesis that closes
// its sub-query, a LIMIT or the query's end.
QStringList ordres(const QString &sql)
{
    static const QRegularExpression debut(QStringLiteral("\\border\\s+by\\s+"), kCasse);
    static const QRegularExpression fin(QStringLiteral("(limit|select|update|delete|insert)\\b"), kCasse);
    QStringList out;
    for (auto m = debut.globalMatch(sql); m.hasNext();) {
        qsizetype i = m.next().capturedEnd();
        const qsizetype depart = i;
        int profondeur = 0;
        for (; i < sql.size(); ++i) {
            if (sql[i] == u'(')
                ++profondeur;
            else if ((sql[i] == u')' && --profondeur < 0) || sql[i] == u';')
                break;
            else if (profondeur == 0 && (i == 0 || !sql[i - 1].isLetterOrNumber()) &&
                     fin.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                         .hasMatch())
                break;
        }
        out << sql.mid(depart, i - depart).simplified();
    }
    return out;
}

// What each statement of a source does to result rows outside the one
// rule: "count(*", "ORDER BY r.place, ..." (the start of each).
QStringList horsDeLaRegle(const QString &texte, const QStringList &regle)
{
    const QList<Instruction> source = instructions(texte);
    const QSet<QString> alias = aliasResultats(source);
    static const QRegularExpression nommeResultats(QStringLiteral("\\btResultat\\b"), kCasse);
    static const QRegularExpression lit(QStringLiteral("\\b(from|join)\\s+tResultat\\b"), kCasse);
    static const QRegularExpression agregat(
        QStringLiteral("\\b(count|max|min)\\s*\\(\\s*(?:distinct\\s+)?(\\*|(?:(\\w+)\\.)?(\\w+))"), kCasse);
    static const QRegularExpression existe(QStringLiteral("\\bexists\\s*\\(\\s*select\\b[^()]*\\btResultat\\b"),
                                           kCasse);
    static const QRegularExpression cle(QStringLiteral("(?:(\\w+)\\.)?(\\w+)"));
    // A row with its runner (an entry or a relay leg, joined or given) is
    // a row somebody typed.
    static const QRegularExpression coureur(
        QStringLiteral("(?<!left )(?<!right )(?<!outer )\\bjoin\\s+(tEngagement_Individuel|tCompositionRelais)\\b|"
                       "\\bfrom\\s+(tEngagement_Individuel|tCompositionRelais)\\b|"
                       "\\b(nocompositionrelais|noengagement)\\s*=\\s*\\?"),
        kCasse);
    const QRegularExpression appelRegle(QStringLiteral("\\b(%1)\\s*\\(").arg(regle.join(QLatin1Char('|'))));
    QStringList trouves;
    for (const Instruction &i : source) {
        const bool nomme = nommeResultats.match(i.sql).hasMatch();
        const auto deResultat = [&](const QString &prefixe) {
            return prefixe.isEmpty() ? nomme : alias.contains(prefixe.toLower());
        };
        QStringList comptes;
        for (auto m = agregat.globalMatch(i.sql); m.hasNext();) {
            const QRegularExpressionMatch a = m.next();
            const QString colonne = a.captured(4);
            if (a.captured(2) == QLatin1String("*")
                    ? lit.match(i.sql).hasMatch()
                    : deResultat(a.captured(3)) &&
                          (colonneDeRang(colonne) ||
                           colonne.compare(QLatin1String("noresultat"), Qt::CaseInsensitive) == 0))
                comptes << a.captured(0);
        }
        if (existe.match(i.sql).hasMatch())
            comptes << QStringLiteral("EXISTS");
        QStringList ordonnes;
        for (const QString &cles : ordres(i.sql)) {
            for (auto k = cle.globalMatch(cles); k.hasNext();) {
                const QRegularExpressionMatch c = k.next();
                if (colonneDeRang(c.captured(2)) && deResultat(c.captured(1))) {
                    ordonnes << (QStringLiteral("ORDER BY ") + cles).left(60);
                    break;
                }
            }
        }
        if ((comptes.isEmpty() && ordonnes.isEmpty()) || appelRegle.match(i.code).hasMatch())
            continue;
        if (!coureur.match(i.sql).hasMatch())
            trouves += comptes;
        trouves += ordonnes;
    }
    return trouves;
}

QString lire(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestLignesClassees : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_base.fresh(); }
    void ligneSaisie_data();
    void ligneSaisie();
    void requetesPlantees_data();
    void requetesPlantees();
    void requetesDesSources();

private:
    rulestest::Base m_base;
};

void TestLignesClassees::ligneSaisie_data()
{
    QTest::addColumn<QString>("colonnes"); // of the row besides its race
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<bool>("saisie");
    // The row "Nouveau" writes: no runner, the empty times.
    QTest::newRow("row nobody typed") << "performancen, performanceindn, tpsreel"
                                      << QVariantList{99999999, 99999999, 99999999} << false;
    QTest::newRow("nothing at all") << "place" << QVariantList{4} << false;
    QTest::newRow("empty distance") << "performancen, tpsreel" << QVariantList{0, 0} << false;
    QTest::newRow("an entry") << "noengagement" << QVariantList{1} << true;
    QTest::newRow("a time") << "performance, performancen" << QVariantList{"30'10''", 3010} << true;
    QTest::newRow("a status") << "performance, performancen" << QVariantList{"DNF", 99999999} << true;
    // Real-time mode, "3010" in "Tps réel", no bib yet.
    QTest::newRow("a real time alone") << "performancen, tpsreel, tpsreelformate"
                                       << QVariantList{99999999, 3010, "30'10''"} << true;
    QTest::newRow("a real time's number alone") << "tpsreel" << QVariantList{3010} << true;
    QTest::newRow("a status as real time")
        << "performancen, tpsreel, tpsreelformate" << QVariantList{99999999, 99999999, "DNF"} << true;
}

// A row somebody typed counts, whatever was typed on it; the condition the
// queries use, the test on a row read and the count agree.
void TestLignesClassees::ligneSaisie()
{
    QFETCH(QString, colonnes);
    QFETCH(QVariantList, valeurs);
    QFETCH(bool, saisie);
    Database &db = m_base.db;
    const qint64 compet = m_base.insert("INSERT INTO tCompetition (NomCompetition) VALUES ('Cross')");
    const qint64 epreuve =
        m_base.insert("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) VALUES (?, 'Seniors')", {compet});
    const qint32 course = static_cast<qint32>(
        m_base.insert("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse) VALUES (?, 'Course')", {epreuve}));
    if (colonnes.contains(QLatin1String("noengagement")))
        m_base.insert("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, dossard) "
                      "VALUES (1, ?, 7)",
                      {epreuve});
    const QString marques = QStringList(valeurs.size(), QStringLiteral("?")).join(QLatin1Char(','));
    db.exec(QStringLiteral("INSERT INTO tResultat (nocourse, %1) VALUES (?, %2)").arg(colonnes, marques),
            QVariantList{course} + valeurs);
    QCOMPARE(m_base.count(QStringLiteral("SELECT count(*) FROM tResultat r WHERE ") + rules::conditionLigneSaisie()),
             saisie ? 1 : 0);
    const QVariantMap r = db.rows("SELECT * FROM tResultat").first();
    QCOMPARE(rules::ligneSaisie({.noEngagement = r.value("noengagement"),
                                 .noCompositionRelais = r.value("nocompositionrelais"),
                                 .performance = r.value("performance").toString(),
                                 .performancen = r.value("performancen"),
                                 .tpsReelFormate = r.value("tpsreelformate").toString(),
                                 .tpsReel = r.value("tpsreel")}),
             saisie);
    QCOMPARE(rules::NbResultatsSaisis(db, course), saisie ? 1 : 0);
}

void TestLignesClassees::requetesPlantees_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("trouves");
    QTest::newRow("a count") << R"s(n = db.scalar("SELECT count(*) FROM tResultat WHERE NoCourse = ?", {c});)s"
                             << QStringList{"count(*"};
    QTest::newRow("a count through the rule") << R"s(n = db.scalar("SELECT count(*) FROM tResultat r WHERE )s"
                                                 R"s(r.nocourse = ? AND " + conditionLigneSaisie(), {c});)s"
                                              << QStringList{};
    QTest::newRow("a last place")
        << R"s(p = db.scalar(QStringLiteral("SELECT max(r.Place) FROM tResultat r WHERE r.nocourse = ?"));)s"
        << QStringList{"max(r.Place"};
    QTest::newRow("an existence test")
        << R"s(q = "DELETE FROM x WHERE NOT EXISTS (SELECT 1 FROM tResultat r WHERE r.nocourse = x.c)";)s"
        << QStringList{"EXISTS"};
    // The order appended apart from the query that names the table.
    QTest::newRow("an order by place")
        << R"s(s = "SELECT r.noresultat FROM tResultat r WHERE r.nocourse = ?"; s += " ORDER BY r.place, r.noresultat";)s"
        << QStringList{"ORDER BY r.place, r.noresultat"};
    QTest::newRow("an order through the rule")
        << R"s(s += QStringLiteral(" ORDER BY ") + ordrePlaces(QStringLiteral("r")) + ", r.noresultat";)s"
        << QStringList{};
    QTest::newRow("counted with their entries")
        << R"s(q = "SELECT COUNT(*) FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement";)s"
        << QStringList{};
    QTest::newRow("ordered with their entries")
        << R"s(q = "SELECT e.dossard FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = )s"
           R"s(r.noengagement ORDER BY r.performancen";)s"
        << QStringList{"ORDER BY r.performancen"};
    QTest::newRow("counted with a left join")
        << R"s(q = "SELECT COUNT(*) FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = )s"
           R"s(r.noengagement";)s"
        << QStringList{"COUNT(*"};
    QTest::newRow("in creation order") << R"s(q = "SELECT noresultat FROM tResultat ORDER BY noresultat";)s"
                                       << QStringList{};
    QTest::newRow("a bib range") << R"s(q = "SELECT MIN(e.dossard) FROM tResultat r JOIN x e";)s" << QStringList{};
    QTest::newRow("team results") << R"s(q = "SELECT count(*) FROM tResultatEquipe ORDER BY Place";)s" << QStringList{};
    QTest::newRow("the print table") << R"s(q = "SELECT * FROM tImprime1 ORDER BY Placen, place";)s" << QStringList{};
    QTest::newRow("in a comment") << "// SELECT count(*) FROM tResultat\nx = 1;" << QStringList{};
    // A read and a write given as two arguments: the write's column is no
    // key of the read's order.
    QTest::newRow("two queries of one call")
        << R"s(f(db, {"SELECT noresultat FROM tResultat ORDER BY noresultat", "UPDATE tResultat SET place = ?"});)s"
        << QStringList{};
}

// What the sweep of the sources below finds, on planted statements.
void TestLignesClassees::requetesPlantees()
{
    QFETCH(QString, source);
    QFETCH(QStringList, trouves);
    QCOMPARE(horsDeLaRegle(source, {QStringLiteral("conditionLigneSaisie"), QStringLiteral("ordrePlaces")}), trouves);
}

// Every count, order, last place and range test over the result rows of the
// program names its rule from rules/LignesClassees in the statement that
// counts or orders: a query of its own beside it would count a row nobody
// typed, or rank a row without a place first.
void TestLignesClassees::requetesDesSources()
{
    const QString src = qEnvironmentVariable("QP_SOURCE_DIR") + QStringLiteral("/src");
    QVERIFY(QDir(src).exists());
    const QStringList regle = fonctionsDeLaRegle(lire(src + QStringLiteral("/rules/LignesClassees.h")));
    for (const char *f : {"conditionLigneSaisie", "conditionLigneClassee", "ordrePlaces", "NbResultatsSaisis"})
        QVERIFY2(regle.contains(QLatin1String(f)), qPrintable(regle.join(", ")));
    // Below the rules' floor (they cannot include them): the podium
    // candidates, placed rows with their runner and no status, in place
    // order.
    const QSet<QString> sousLesRegles{QStringLiteral("records/Podiums.cpp: ORDER BY R.place, R.noresultat")};
    QStringList trouves;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    int lus = 0;
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = QDir(src).relativeFilePath(chemin);
        if (relatif.startsWith(QLatin1String("rules/LignesClassees.")))
            continue;
        ++lus;
        for (const QString &t : horsDeLaRegle(lire(chemin), regle))
            trouves << relatif + QStringLiteral(": ") + t;
    }
    QVERIFY(lus > 100);
    trouves.sort();
    QCOMPARE(QSet<QString>(trouves.begin(), trouves.end()), sousLesRegles);
}

QTEST_GUILESS_MAIN(TestLignesClassees)
#include "tst_lignesclassees.moc"
