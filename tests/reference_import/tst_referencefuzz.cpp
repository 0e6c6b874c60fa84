// Random files for every reference import: random bytes, truncated lines,
// wrong column counts, huge fields, mixed with valid lines. An import fails
// as a whole only where its format says a value its column cannot hold does
// so, and then leaves the tables as they were; after No the tables are as
// before; every rejected line is logged. The kinds that may fail whole also
// get files of lines that pass or are refused one by one: those never fail
// whole, and their log counts exactly the lines written.

#include "reference_import/ImportFixture.h"

#include "platform/TextFile.h"
#include "platform/Zip.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"
#include "testsupport/DatabaseRows.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace qp;
using namespace qp::test;
using namespace qp::test::refimport;
using namespace qp::reference_import;

namespace
{

struct Genre {
    QStringList tables;  // what the import may change
    QStringList valides; // lines that pass
    QString invalide;    // a line that is always refused
    int entete = 0;      // header lines
    bool hexa = false;   // lines may come in the hexadecimal form
    bool zip = false;    // the file comes zipped as LICENCE.txt
    bool lignes = false; // leagues and departments: their own log
    std::function<ImportOutcome(Fixture &, const QString &)> importer;
    // A value its column cannot hold fails the whole import.
    bool echecPossible = false;
    // For those kinds, files that never fail whole: the n-th line that
    // passes (each its own key), and lines refused by their last field,
    // which ends their reading whatever follows.
    std::function<QString(int)> passe{};
    QStringList refusees{};
    // Where the n-th line that passes is found once stored: a query of one
    // column and the value it gives for that line.
    QString cles{};
    std::function<QString(int)> cle{};
};

QString licencie(const QString &numero)
{
    return numero + "\tDUPONT\tJean\t15/03/1990\tSE\tM\t075012\t2005\t01/09/2023\t\t\tIR2\tFRA\t\t\t20050901\t"
                    "02/09/2023\tO\t\t1 rue\t\t75012\tParis\tO\tCOMP";
}

QMap<QString, Genre> genres()
{
    QMap<QString, Genre> g;
    const auto licences = [](bool zip) {
        Genre l{{"tLicencie"}, {licencie("1"), licencie("22"), licencie("333")}, "1\t\tJean", 0, true, zip, false, {}};
        l.importer = [](Fixture &f, const QString &p) {
            return ImporterLicencies(f.db(), f.ui, p, false, {}, f.errImport()).outcome;
        };
        return l;
    };
    g["licensees"] = licences(false);
    g["licensees zipped"] = licences(true);
    g["licensees update"] = licences(false);
    g["licensees update"].importer = [](Fixture &f, const QString &p) {
        return ImporterLicencies(f.db(), f.ui, p, true, {}, f.errImport()).outcome;
    };
    g["clubs"] = {
        {"tClub", "tClubInfo"},
        {"075012\tAS\tClub\t\tARA\tC", "075013\tAS\tAutre\t\tARA\tE\t075012\tO\t20200101\tN", "001000\tX\tY\tZ\tARA"},
        "12345\tX",
        0,
        true,
        false,
        false,
        [](Fixture &f, const QString &p) { return ImporterClubs(f.db(), f.ui, p, {}, f.errImport()); }};
    g["deo"] = {
        {"tDEO"},      {"123\t\t\t\t\t\t\t\t\tJA\tJuge", "456"},
        "12345678901", 0,
        false,         false,
        false,         [](Fixture &f, const QString &p) { return ImporterDEO(f.db(), f.ui, p, f.errImport()); }};
    g["nationalities"] = {
        {"tNationalite"},
        {"FRA\tFrance", "ESP\tEspagne"},
        "FRAN",
        0,
        false,
        false,
        false,
        [](Fixture &f, const QString &p) { return ImporterNationalites(f.db(), f.ui, p, f.errImport()); }};
    for (const char *echoue : {"deo", "nationalities"})
        g[echoue].echecPossible = true;
    g["deo"].passe = [](int n) {
        return QString::number(100000 + n) + (n % 2 ? QString() : QString("\t\t\t\t\t\t\t\t\tJA\tJuge"));
    };
    g["deo"].refusees = {"12345678901", "12'4", "123\t\t\t\t\t\t\t\t\tABCDE"};
    g["deo"].cles = "SELECT nolicence FROM tDEO";
    g["deo"].cle = [](int n) { return QString::number(100000 + n); };
    g["nationalities"].passe = [](int n) {
        return QString(QChar(u'A' + n / 26 % 26)) + QChar(u'A' + n % 26) + "X\tPays " + QString::number(n);
    };
    g["nationalities"].refusees = {"FRAN", " ABCD "};
    g["nationalities"].cles = "SELECT upper(nationalite) FROM tNationalite";
    g["nationalities"].cle = [passe = g["nationalities"].passe](int n) { return passe(n).section('\t', 0, 0); };
    QStringList grille = {"296", "M", "SE", "E"};
    QStringList points = {"", "", "", ""};
    for (int i = 0; i < 24; ++i) {
        grille << QString::number(1000 + i);
        points << QString::number(i);
    }
    g["levels"] = {{"tNiveau2010", "tNiveauPoint"},
                   {grille.join('\t'), "297\tF\tSE"},
                   "12M\tM\tSE",
                   2,
                   false,
                   false,
                   false,
                   [](Fixture &f, const QString &p) { return ImporterNiveaux(f.db(), f.ui, p, {}, f.errImport()); }};
    g["levels"].valides.prepend(points.join('\t')); // used for line 2 below
    g["levels"].passe = [seuils = grille.mid(4).join('\t')](int n) {
        return QString::number(100 + n) + "\tM\tSE\tE\t" + seuils;
    };
    g["levels"].refusees = {
        "12M", "29", "296\tX", "296\tM\t  ", "296\tM\tSE\tZ", "296\tM\tSE\tE\tabc", "296\tM\tSE\tE\t1000\tx1"};
    g["levels"].cles = "SELECT codeappel FROM tNiveau2010";
    g["levels"].cle = [](int n) { return QString::number(100 + n); };
    g["records"] = {{"tRecord"},
                    {"296\tSE\tM\tN\t\tE\t754\tMartin\tPaul\tAC\t12/06/2019", "110\tJU\tF\tR\t13"},
                    "296\tSE\tM",
                    1,
                    false,
                    false,
                    false,
                    [](Fixture &f, const QString &p) { return ImporterRecords(f.db(), f.ui, p, {}, f.errImport(), false); }};
    // Each line its own performance, by which its row is found.
    g["records"].passe = [](int n) {
        return "296\tSE\tM\tN\t\tE\t" + QString::number(700 + n) + "\tMartin" + QString::number(n) +
               "\tPaul\tAC\t12/06/2019";
    };
    g["records"].refusees = {"12M",
                             "2960",
                             "296\tS",
                             "296\tSE\tX",
                             "296\tSE\tM\tn",
                             "296\tSE\tM\tN\t\tZ",
                             "296\tSE\tM\tN\t\tE\tabc",
                             "296\tSE\tM\tN\t\tE\t0",
                             "296\tSE\tM\tN\t\tE\t754\tMartin\tPaul\tAC\t31/13/2019"};
    g["records"].cles = "SELECT performancen FROM tRecord";
    g["records"].cle = [](int n) { return QString::number(700 + n); };
    g["events"] = {{"tEpreuve"},
                   {"296\tRoute\tRoute\tRe\tSMSF\tC\txx\tE\t0\tN\t1\t\t10\tN\t\t10000\tR", "12M\tX\tX\tFo\tSM\tD\txx"},
                   "M",
                   1,
                   false,
                   false,
                   false,
                   [](Fixture &f, const QString &p) { return ImporterEpreuves(f.db(), f.ui, p, f.errImport()); }};
    g["events"].passe = [](int n) {
        return QString::number(100 + n) + "\tRoute\tRoute\tRe\tSMSF\tC\txx\tE\t0\tN\t1\t\t10\tN\t\t10000\tR";
    };
    const QString route = "296\tRoute\tRoute\t";
    g["events"].refusees = {"M",
                            "12",
                            "0123",
                            "12m",
                            route + "FO",
                            route + "Re\tSMS",
                            route + "Re\tSMSF\tX",
                            route + "Re\tSMSF\tC\txx\tZ",
                            route + "Re\tSMSF\tC\txx\tE\t3",
                            route + "Re\tSMSF\tC\txx\tE\t0\tX"};
    g["events"].cles = "SELECT codeappel FROM tEpreuve";
    g["events"].cle = [](int n) { return QString::number(100 + n); };
    g["licence types"] = {
        {"tTypeLicence", "tAutorisationLicence"},
        {"COMP\tCompétition\t0\tN", "LOIS\tLoisirs\t1\tO\tCOMP", "TP\tTitre\t2", "ENCA\tEnc\t3"},
        "\tx\t1",
        1,
        false,
        false,
        false,
        [](Fixture &f, const QString &p) { return ImporterTypesLicence(f.db(), f.ui, p, {}, f.errImportRefOff()); }};
    g["authorisations"] = {{"tAutorisationLicence"},
                           {"0\t1\tO\tN", "1\t2\tN\tO", "2\t3"},
                           "0\t300",
                           1,
                           false,
                           false,
                           false,
                           [](Fixture &f, const QString &p) {
                               return ImporterAutorisationsTypeLicence(f.db(), f.ui, p, {}, f.errImportRefOff());
                           }};
    g["leagues"] = {
        {"tLigue", "tDept", "tCompetition", "tClub", "tVersion"},
        {"ARA\tAuvergne\t", "MAY\tMayotte\tO-M", "P-F\tPolynésie\tO-M", "W-F\tWalis\tO-M", "_HF\tHF\t_HF"},
        "X",
        0,
        false,
        false,
        true,
        [](Fixture &f, const QString &p) { return ImporterLigues(f.db(), f.ui, p, f.errImportRefOff()).outcome; }};
    for (const char *echoue : {"levels", "records", "events", "licence types", "authorisations"})
        g[echoue].echecPossible = true;
    g["departments"] = {
        {"tDept", "tCompetition", "tVersion"},
        {"000\tHF\t_HF", "001\tAin\tARA", "976\tMayotte\tMAY", "987\tP\tP-F"},
        "X",
        0,
        false,
        false,
        true,
        [](Fixture &f, const QString &p) { return ImporterDepartements(f.db(), f.ui, p, f.errImportRefOff()); }};
    return g;
}

QString aleatoire(QRandomGenerator &r, int longueur)
{
    QByteArray b;
    for (int i = 0; i < longueur; ++i)
        b.append(char(r.bounded(256)));
    return fromWindows1252(b);
}

// Random characters without a TAB or a line end: one field, whatever it holds.
QString bruit(QRandomGenerator &r, int longueur)
{
    QByteArray b;
    while (b.size() < longueur)
        if (const char c = char(r.bounded(256)); c != '\t' && c != '\r' && c != '\n')
            b.append(c);
    return fromWindows1252(b);
}

// A line refused by its last field, sometimes followed by fields of noise.
QString refusee(QRandomGenerator &r, const Genre &g)
{
    QString ligne = g.refusees[r.bounded(g.refusees.size())];
    for (int champs = r.bounded(4); champs > 0; --champs)
        ligne += '\t' + bruit(r, r.bounded(r.bounded(2) ? 12 : 400));
    return ligne;
}

// One damaged or valid line.
QString ligne(QRandomGenerator &r, const Genre &g)
{
    const QString valide = g.valides[r.bounded(g.valides.size())];
    switch (r.bounded(8)) {
    case 0:
        return aleatoire(r, r.bounded(120));
    case 1:
        return valide.left(r.bounded(valide.size() + 1));
    case 2: {
        QStringList champs = valide.split('\t');
        champs.insert(r.bounded(champs.size() + 1), aleatoire(r, r.bounded(10)));
        return champs.join('\t');
    }
    case 3: {
        QStringList champs = valide.split('\t');
        champs.removeAt(r.bounded(champs.size()));
        return champs.join('\t');
    }
    case 4: {
        QStringList champs = valide.split('\t');
        champs[r.bounded(champs.size())] = QString(r.bounded(20000, 70000), QChar(u'é'));
        return champs.join('\t');
    }
    case 5:
        return g.hexa ? hexa(valide) : valide + "\t";
    case 6:
        return QString(r.bounded(300), u'\t');
    default:
        return valide;
    }
}

qint64 compte(const QString &log, const QString &libelle)
{
    const QRegularExpression re(QRegularExpression::escape(libelle) + R"(\s*: (\d+))");
    const auto m = re.match(log);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

class TestReferenceFuzz : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void randomFiles_data();
    void randomFiles();
};

void TestReferenceFuzz::randomFiles_data()
{
    QTest::addColumn<QString>("genre");
    QTest::addColumn<quint32>("seed");
    // Only lines that pass or are refused one by one: the import never
    // fails whole, and its log is checked line by line.
    QTest::addColumn<bool>("passables");
    const QMap<QString, Genre> tous = genres();
    for (auto it = tous.cbegin(); it != tous.cend(); ++it)
        for (quint32 seed : {11u, 2024u, 777u}) {
            QTest::newRow(qPrintable(QString("%1 %2").arg(it.key()).arg(seed))) << it.key() << seed << false;
            if (it->passe)
                QTest::newRow(qPrintable(QString("%1 lines that pass %2").arg(it.key()).arg(seed)))
                    << it.key() << seed << true;
        }
}

void TestReferenceFuzz::randomFiles()
{
    QFETCH(QString, genre);
    QFETCH(quint32, seed);
    QFETCH(bool, passables);
    const Genre g = genres().value(genre);
    QRandomGenerator r(seed);
    QStringList lignes;
    for (int i = 0; i < g.entete; ++i)
        lignes << (genre == "levels" && i == 1 ? g.valides.first() : QString("entête"));
    if (g.lignes)
        lignes << g.valides.first() + "\t9";
    // The lines that pass, the points line of the levels among them.
    const qint64 points = genre == "levels" ? 1 : 0;
    qint64 valides = points;
    // Of the files of lines that pass: whether each line is refused.
    QList<bool> refus(lignes.size(), false);
    for (int i = 0; i < 80; ++i) {
        const bool estRefusee = passables && r.bounded(3) == 0;
        if (!passables)
            lignes << ligne(r, g);
        else if (estRefusee)
            lignes << refusee(r, g);
        else
            lignes << g.passe(int(valides++));
        refus << estRefusee;
    }
    lignes.insert(lignes.size() / 2, passables ? refusee(r, g) : g.invalide);
    refus.insert(refus.size() / 2, true);
    // Their numbers in the file, from 1.
    QSet<QString> numerosRefuses;
    for (qsizetype i = 0; i < refus.size(); ++i)
        if (refus.at(i))
            numerosRefuses.insert(QString::number(i + 1));

    for (Answer reponse : {Answer::No, Answer::Yes}) {
        Fixture f;
        f.db().exec("INSERT INTO tCompetition (nocompetition, nomcompetition, nodept) VALUES (1, 'C', '976')");
        QString chemin = f.fichier("fichier.txt", lignes, r.bounded(2) ? "\r\n" : "\n");
        if (g.zip) {
            QFile::rename(chemin, f.install.path("LICENCE.txt"));
            chemin = f.install.path("licences.zip");
            QVERIFY(zip::compressFile(f.install.path("LICENCE.txt"), chemin, QString()));
        }
        // Lines of blanks alone are no lines.
        qint64 total = 0;
        {
            LineReader lecteur(g.zip ? f.install.path("LICENCE.txt") : chemin);
            QString texte;
            while (lecteur.readLine(texte))
                if (!std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.isSpace(); }) ||
                    lecteur.lineNumber() <= g.entete)
                    ++total;
        }
        const QString avant = instantane(f.db(), g.tables);
        for (int i = 0; i < 4; ++i)
            f.ui.answer(reponse);
        ImportOutcome outcome;
        try {
            outcome = g.importer(f, chemin);
        } catch (const Error &e) {
            if (!g.echecPossible || passables)
                QFAIL(qPrintable(e.description()));
            QCOMPARE(f.db().transactionDepth(), 0);
            QCOMPARE(instantane(f.db(), g.tables), avant);
            continue;
        }
        QCOMPARE(f.db().transactionDepth(), 0);
        if (reponse == Answer::No) {
            QCOMPARE(instantane(f.db(), g.tables), avant);
            QVERIFY(outcome.result != ImportResult::PartlyImported);
        }
        if (g.lignes)
            continue;
        // Every rejected line has its record in the log (a line of the
        // licensees whose values only the database refused has the field's
        // line instead), and the counts add up.
        const QString log = outcome.logText;
        QVERIFY(!log.isEmpty());
        const qint64 invalides = compte(log, "Nombre d'enreg. invalides");
        QSet<QString> numeros;
        for (const auto &m : QRegularExpression(R"(Erreur d'importation, ligne (\d+))").globalMatch(log))
            numeros.insert(m.captured(1));
        if (genre.startsWith("licensees"))
            QVERIFY(numeros.size() <= invalides);
        else
            QCOMPARE(numeros.size(), invalides);
        // The header is not counted; the points line of the levels is.
        const qint64 sautees = genre == "levels" ? 1 : g.entete;
        QCOMPARE(compte(log, "Nombre d'enreg. lus"), total - sautees);
        if (passables) {
            QCOMPARE(compte(log, "Nombre d'enreg. valides"), valides);
            QCOMPARE(invalides, total - sautees - valides);
            // The log names the lines refused, and those alone; kept, every
            // line that passed is stored.
            QCOMPARE(numeros, numerosRefuses);
            if (reponse == Answer::Yes) {
                QSet<QString> stockees;
                for (const QString &c : firstColumn(f.db(), g.cles))
                    stockees.insert(c);
                for (int n = int(points); n < valides; ++n)
                    QVERIFY2(stockees.contains(g.cle(n)), qPrintable(g.passe(n)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestReferenceFuzz)
#include "tst_referencefuzz.moc"
