// Hostile cells and files for every reference import that reads lines one
// by one: the same table for each, asserting the same thing. A number cell
// that is no number of its column refuses its line, which is told in the
// log with its number and leaves nothing of itself stored; the import that
// kept the other lines does not say it succeeded. A file that gives nothing
// (a header alone, a levels file's header and points line, blank lines, only
// refused lines) deletes nothing and asks nothing. A key given twice refuses
// its later line, told, and overwrites nothing; records and qualifications
// have no key of the file's: a line given twice is stored twice; a
// licensees update and the licence types go by key: the later line edits the
// row the earlier one wrote; a nationality code given twice fails the whole
// import, the table kept. A blank last line is no line.
// A UTF-8 file with its mark and a UTF-16 file store what the same file in
// Windows-1252 stores.

#include "reference_import/ImportFixture.h"

#include "database/upgrade/ClubLabels.h"
#include "exchange/CriteriaImport.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"

#include <QStringEncoder>
#include <QTest>

#include <functional>

using namespace qp;
using namespace qp::test;
using namespace qp::test::refimport;
using namespace qp::reference_import;

namespace
{

// Accents that a misread encoding turns into something else.
const QString kTexte = QStringLiteral("Rivières Côte");

struct Sorte {
    QStringList entete{}; // lines before the data
    // The data line of row n (0 or 1), its number cell and its text.
    std::function<QString(int n, const QString &cellule)> ligne;
    std::function<QString(int n)> celluleValide;
    // A line that gives row 0's key again, with other values where the
    // format has any.
    std::function<QString()> doublon;
    // Every valid line is a row of its own (its key numbered by the
    // database): a line given twice is stored twice.
    bool sansCle = false;
    // The file edits rows by key: the later line edits the row the earlier
    // one wrote, both valid; this counts 1 when the row holds its values.
    QString sqlReecrit{};
    // A key given twice fails the whole import: the tables keep what they
    // held.
    bool doublonEchoue = false;
    bool videPasse = false;             // a blank number cell leaves its column empty
    bool chiffresLongsEchouent = false; // a number past 32 bits fails the import whole
    QString sqlCle;                     // how many rows hold row n's key (bound to cle(n))
    std::function<QVariant(int n)> cle;
    QString sqlNombre;  // row n's number column
    QStringList tables; // what the import may change
    std::function<void(Fixture &)> preparer{};
    // The nationalities have no number column; a blank line of theirs is a
    // code the table refuses, which fails the import whole.
    bool nombres = true;
    std::function<ImportOutcome(Fixture &, const QString &)> importer;
};

QString licencie(int n, const QString &club)
{
    QStringList c = {QString::number(4000000 + n),
                     kTexte,
                     "Jean",
                     "15/03/1990",
                     "SE",
                     "M",
                     club,
                     "2005",
                     "01/09/2023",
                     "",
                     "",
                     "IR2",
                     "FRA",
                     "",
                     "",
                     "20050901",
                     "02/09/2023",
                     "O",
                     "",
                     "1 rue",
                     "",
                     "75012",
                     "Paris",
                     "O",
                     "COMP"};
    return c.join('\t');
}

QString epreuve(int n, const QString &distance)
{
    return QString::number(150 + n) + "\t" + kTexte + "\tRoute\tRe\tSMSF\tC\txx\tE\t0\tN\t1\t\t10\tN\t\t" + distance +
           "\tR";
}

QString pointsNiveaux()
{
    QStringList c = {"", "", "", ""};
    for (int i = 0; i < 24; ++i)
        c << QString::number(100 - i);
    return c.join('\t');
}

QString niveau(int n, const QString &seuil)
{
    QStringList c = {QString::number(150 + n), "M", "SE", "E", seuil};
    for (int i = 1; i < 24; ++i)
        c << QString::number(1000 + i);
    return c.join('\t');
}

QMap<QString, Sorte> sortes()
{
    QMap<QString, Sorte> s;
    s["licensees"] = {
        .ligne = licencie,
        .celluleValide = [](int) { return QStringLiteral("075012"); },
        .doublon = [] { return licencie(0, "075099"); },
        .sqlCle = "SELECT COUNT(*) FROM tLicencie WHERE nolicence = ?",
        .cle = [](int n) { return QVariant(QString::number(4000000 + n)); },
        .sqlNombre = "SELECT noclub FROM tLicencie WHERE nolicence = ?",
        .tables = {"tLicencie"},
        .preparer =
            [](Fixture &f) { f.db().exec("INSERT INTO tLicencie (nolicence, nom) VALUES ('9999999', 'ANCIEN')"); },
        .importer =
            [](Fixture &f, const QString &p) {
                return ImporterLicencies(f.db(), f.ui, p, false, {}, f.errImport()).outcome;
            }};
    // An update writes a known licence over its row: a licence given twice
    // is written twice, the last line's values kept.
    s["licensees, update"] = s["licensees"];
    s["licensees, update"].sqlReecrit =
        "SELECT COUNT(*) FROM tLicencie WHERE nolicence = '4000000' AND noclub = '075099'";
    s["licensees, update"].importer = [](Fixture &f, const QString &p) {
        return ImporterLicencies(f.db(), f.ui, p, true, {}, f.errImport()).outcome;
    };
    s["clubs"] = {
        .ligne =
            [](int n, const QString &maitre) {
                return QString::number(75010 + n).rightJustified(6, '0') + "\tAS\t" + kTexte + "\t\tIDF\tC\t" + maitre;
            },
        .celluleValide = [](int) { return QStringLiteral("075010"); },
        .doublon = [] { return "075010\tAS\tAutre Nom\t\tIDF\tC\t075011"; },
        .videPasse = true,
        .sqlCle = "SELECT COUNT(*) FROM tClub WHERE noclub = ?",
        .cle = [](int n) { return QVariant(QString::number(75010 + n).rightJustified(6, '0')); },
        .sqlNombre = "SELECT noclubmaitre FROM tClub WHERE noclub = ?",
        .tables = {"tClub", "tClubInfo"},
        .preparer = [](Fixture &f) { f.db().exec("INSERT INTO tClub (noclub, nomclub) VALUES ('075099', 'Ancien')"); },
        .importer = [](Fixture &f, const QString &p) { return ImporterClubs(f.db(), f.ui, p, {}, f.errImport()); }};
    s["events"] = {
        .entete = {"entête"},
        .ligne = epreuve,
        .celluleValide = [](int) { return QStringLiteral("10000"); },
        .doublon = [] { return epreuve(0, "5000"); },
        .videPasse = true,
        .sqlCle = "SELECT COUNT(*) FROM tEpreuve WHERE codeappel = ?",
        .cle = [](int n) { return QVariant(QString::number(150 + n)); },
        .sqlNombre = "SELECT distance FROM tEpreuve WHERE codeappel = ?",
        .tables = {"tEpreuve"},
        .preparer = [](Fixture &f) { f.db().exec("INSERT INTO tEpreuve (codeappel) VALUES ('299')"); },
        .importer = [](Fixture &f, const QString &p) { return ImporterEpreuves(f.db(), f.ui, p, f.errImport()); }};
    // A record of a race: its performance is a time, never below zero.
    s["records"] = {
        .entete = {"entête"},
        .ligne =
            [](int n, const QString &perf) {
                return "296\tSE\tM\tN\t\tE\t" + perf + "\tTenant" + QString::number(n) + "\tPaul\t" + kTexte +
                       "\t12/06/2019";
            },
        .celluleValide = [](int) { return QStringLiteral("3154"); },
        .doublon = [] { return "296\tSE\tM\tN\t\tE\t3000\tTenant0\tPaul\tAutre Club\t01/01/2020"; },
        .sansCle = true,
        .videPasse = true,
        .chiffresLongsEchouent = true,
        .sqlCle = "SELECT COUNT(*) FROM tRecord WHERE nom = ?",
        .cle = [](int n) { return QVariant("Tenant" + QString::number(n)); },
        .sqlNombre = "SELECT performancen FROM tRecord WHERE nom = ?",
        .tables = {"tRecord"},
        .preparer =
            [](Fixture &f) {
                f.db().exec("INSERT INTO tEpreuve (codeappel, formatperf, ordretri) VALUES "
                            "('296', 'xxhxx''xx''''', 'C')");
                f.db().exec("INSERT INTO tRecord (codeappel, categorie, sexe, record, rattachement, nom) "
                            "VALUES ('100', 'SE', 'M', 'N', '', 'Ancien')");
            },
        .importer = [](Fixture &f,
                       const QString &p) { return ImporterRecords(f.db(), f.ui, p, {}, f.errImport(), false); }};
    s["levels"] = {
        .entete = {"entête", pointsNiveaux()},
        .ligne = niveau,
        .celluleValide = [](int) { return QStringLiteral("1000"); },
        .doublon = [] { return niveau(0, "900"); },
        .videPasse = true,
        .chiffresLongsEchouent = true,
        .sqlCle = "SELECT COUNT(*) FROM tNiveau2010 WHERE codeappel = ?",
        .cle = [](int n) { return QVariant(QString::number(150 + n)); },
        .sqlNombre = "SELECT ia FROM tNiveau2010 WHERE codeappel = ?",
        .tables = {"tNiveau2010", "tNiveauPoint"},
        .preparer =
            [](Fixture &f) {
                f.db().exec("INSERT INTO tNiveau2010 (codeappel, sexe, categaut) VALUES ('299', 'M', 'SE')");
                f.db().exec("INSERT INTO tNiveauPoint (niveau, point) VALUES ('IA', 1200)");
            },
        .importer = [](Fixture &f, const QString &p) { return ImporterNiveaux(f.db(), f.ui, p, {}, f.errImport()); }};
    s["licence types"] = {
        .entete = {"entête"},
        .ligne =
            [](int n, const QString &numero) {
                return "T" + QString::number(n) + "\t" + kTexte + "\t" + numero + "\tN\t";
            },
        .celluleValide = [](int n) { return QString::number(20 + n); },
        .doublon = [] { return QStringLiteral("T9\tAutre\t20\tO\tT1"); },
        .sqlReecrit = "SELECT COUNT(*) FROM tTypeLicence WHERE valtypelicence = 20 AND typelicence = 'T9' AND "
                      "typelicenceremplace = 'T1'",
        .sqlCle = "SELECT COUNT(*) FROM tTypeLicence WHERE typelicence = ?",
        .cle = [](int n) { return QVariant("T" + QString::number(n)); },
        .sqlNombre = "SELECT valtypelicence FROM tTypeLicence WHERE typelicence = ?",
        .tables = {"tTypeLicence", "tAutorisationLicence"},
        .importer = [](Fixture &f,
                       const QString &p) { return ImporterTypesLicence(f.db(), f.ui, p, {}, f.errImportRefOff()); }};
    s["authorisations"] = {
        .entete = {"entête"},
        .ligne = [](int n, const QString &type) { return type + "\t" + QString::number(41 + n) + "\tO\tN"; },
        .celluleValide = [](int) { return QStringLiteral("0"); },
        .doublon = [] { return QStringLiteral("0\t41\tN\tO"); },
        .sqlCle = "SELECT COUNT(*) FROM tAutorisationLicence WHERE typecompetition = ?",
        .cle = [](int n) { return QVariant(41 + n); },
        .sqlNombre = "SELECT valtypelicence FROM tAutorisationLicence WHERE typecompetition = ?",
        .tables = {"tAutorisationLicence"},
        .preparer =
            [](Fixture &f) {
                f.db().exec("INSERT OR IGNORE INTO tTypeLicence (typelicence, valtypelicence, typelicenceobsolete) "
                            "VALUES ('COMP', 0, 0)");
                f.db().exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser, bloquant) "
                            "VALUES (0, 99, -1, 0)");
            },
        .importer =
            [](Fixture &f, const QString &p) {
                return ImporterAutorisationsTypeLicence(f.db(), f.ui, p, {}, f.errImportRefOff());
            }};
    s["nationalities"] = {
        .ligne = [](int n, const QString &) { return QString("X%1Z\t").arg(QChar(u'A' + n)) + kTexte; },
        .celluleValide = [](int) { return QString(); },
        .doublon = [] { return QStringLiteral("xaz\tAutre Libellé"); },
        .doublonEchoue = true,
        .sqlCle = "SELECT COUNT(*) FROM tNationalite WHERE nationalite = ?",
        .cle = [](int n) { return QVariant(QString("X%1Z").arg(QChar(u'A' + n))); },
        .tables = {"tNationalite"},
        .nombres = false,
        .importer = [](Fixture &f, const QString &p) { return ImporterNationalites(f.db(), f.ui, p, f.errImport()); }};
    // A qualification is the official's licence and its two labels.
    s["qualifications"] = {
        .ligne = [](int n, const QString &) { return QString::number(5000 + n) + "\t\t\t\t\t\t\t\t\tJA\t" + kTexte; },
        .celluleValide = [](int) { return QString(); },
        .doublon = [] { return "5000\t\t\t\t\t\t\t\t\tja\t" + kTexte.toUpper(); },
        .sansCle = true,
        .sqlCle = "SELECT COUNT(*) FROM tDEO WHERE nolicence = ?",
        .cle = [](int n) { return QVariant(QString::number(5000 + n)); },
        .tables = {"tDEO"},
        .preparer =
            [](Fixture &f) {
                f.db().exec("INSERT INTO tDEO (nolicence, libqualif, modifiable) VALUES ('1', 'Manuelle', -1), "
                            "('2', 'Ancienne', 0)");
            },
        .nombres = false,
        .importer = [](Fixture &f, const QString &p) { return ImporterDEO(f.db(), f.ui, p, f.errImport()); }};
    return s;
}

enum class Codage { Windows1252, Utf8Bom, Utf16 };

QString ecrire(Fixture &f, const QString &nom, const QStringList &lignes, Codage codage)
{
    const QString texte = lignes.isEmpty() ? QString() : lignes.join("\r\n") + "\r\n";
    QByteArray octets;
    switch (codage) {
    case Codage::Windows1252:
        octets = toWindows1252(texte);
        break;
    case Codage::Utf8Bom:
        octets = "\xEF\xBB\xBF" + texte.toUtf8();
        break;
    case Codage::Utf16:
        octets = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(texte);
        break;
    }
    const QString chemin = f.install.path(nom);
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size())
        qFatal("file not written");
    return chemin;
}

int questions(const ScriptedInteraction &ui)
{
    int n = 0;
    for (const MessageBox &m : ui.messages)
        n += m.buttons == Buttons::YesNo ? 1 : 0;
    return n;
}

// Imports these lines of a Windows-1252 file; a failure of the whole import
// is told in `echec`.
ImportOutcome importerSansEchec(const Sorte &s, Fixture &f, const QStringList &lignes, QString &echec)
{
    try {
        return s.importer(f, ecrire(f, "fichier.txt", lignes, Codage::Windows1252));
    } catch (const Error &e) {
        echec = e.description();
        return {};
    }
}

// A success said, not the partial text's "n'ont pas été importées avec succès!".
bool ditSucces(const ScriptedInteraction &ui)
{
    for (const QString &t : ui.messageTexts())
        if (t.contains("avec succès."))
            return true;
    return false;
}

} // namespace

class TestHostileCells : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hostileNumberCell_data();
    void hostileNumberCell();
    void fileThatGivesNothing_data();
    void fileThatGivesNothing();
    void encodings_data();
    void encodings();
    void keyGivenTwice_data();
    void keyGivenTwice();
    void blankLastLine_data();
    void blankLastLine();
    void labelTooLong_data();
    void labelTooLong();
    void refusedClubLineKeepsTheStoredClub();
    void lineTheReadingRefusesKeepsItsRow_data();
    void lineTheReadingRefusesKeepsItsRow();
    void criteriaFileOfRefusedLines_data();
    void criteriaFileOfRefusedLines();
    void criteriaBlankLastLine_data();
    void criteriaBlankLastLine();
    void leaguesAndDepartments_data();
    void leaguesAndDepartments();
};

void TestHostileCells::hostileNumberCell_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QString>("cellule");
    const QStringList cellules = {
        "abc", "1e3", "5-", "1,5", "12:30:45", "-500", "", "   ", QString(70000, u'é'), QString(3000, u'9')};
    const QMap<QString, Sorte> toutes = sortes();
    for (auto s = toutes.cbegin(); s != toutes.cend(); ++s)
        for (const QString &c : cellules)
            if (s->nombres)
                QTest::newRow(qPrintable(QString("%1, « %2 »").arg(s.key(), c.left(12)))) << s.key() << c;
}

// Row 0 is valid, row 1 carries the hostile cell in its number column; every
// question is answered Yes.
void TestHostileCells::hostileNumberCell()
{
    QFETCH(QString, sorte);
    QFETCH(QString, cellule);
    const Sorte s = sortes().value(sorte);
    Fixture f;
    if (s.preparer)
        s.preparer(f);
    const QString avant = instantane(f.db(), s.tables);
    const QString chemin =
        ecrire(f, "fichier.txt", s.entete + QStringList{s.ligne(0, s.celluleValide(0)), s.ligne(1, cellule)},
               Codage::Windows1252);
    for (int i = 0; i < 4; ++i)
        f.ui.answer(Answer::Yes);
    ImportOutcome r;
    try {
        r = s.importer(f, chemin);
    } catch (const Error &e) {
        // A number past the 32 bits of its column fails the import whole:
        // nothing of the file stays.
        QVERIFY2(s.chiffresLongsEchouent && cellule.startsWith("999"), qPrintable(e.description()));
        QCOMPARE(f.db().transactionDepth(), 0);
        QCOMPARE(instantane(f.db(), s.tables), avant);
        return;
    }
    QCOMPARE(f.db().transactionDepth(), 0);
    QCOMPARE(f.compter(s.sqlCle, {s.cle(0)}), 1);
    if (cellule.trimmed().isEmpty() && s.videPasse) {
        // The column gives nothing on this line, and nothing is stored.
        QCOMPARE(r.result, ImportResult::AllImported);
        QCOMPARE(f.compter(s.sqlCle, {s.cle(1)}), 1);
        QVERIFY(f.db().scalar(s.sqlNombre, {s.cle(1)}).isNull());
        return;
    }
    // Refused, told with its number, nothing of it stored, no success said.
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QCOMPARE(f.compter(s.sqlCle, {s.cle(1)}), 0);
    const int numero = int(s.entete.size()) + 2;
    QVERIFY2(r.logText.contains(QString("Erreur d'importation, ligne %1\r\n").arg(numero)), qPrintable(r.logText));
    QVERIFY(!ditSucces(f.ui));

    // The refused line alone gives nothing: nothing is deleted, nothing asked
    // (a levels file's points line, valid, is no row of the grid).
    Fixture seul;
    if (s.preparer)
        s.preparer(seul);
    const QString temoins = instantane(seul.db(), s.tables);
    const QString fichierSeul = ecrire(seul, "seul.txt", s.entete, Codage::Windows1252);
    {
        QFile ajout(fichierSeul);
        QVERIFY(ajout.open(QIODevice::Append));
        ajout.write(toWindows1252(s.ligne(1, cellule) + "\r\n"));
    }
    seul.ui.answer(Answer::Yes);
    QCOMPARE(s.importer(seul, fichierSeul).result, ImportResult::NothingImported);
    QCOMPARE(questions(seul.ui), 0);
    QCOMPARE(seul.ui.messages.size(), 1);
    // The counts are the file's lines.
    const int lues = sorte == "levels" ? 2 : 1;
    QVERIFY2(seul.ui.messages.first().text.endsWith(QString("Nombre d'enreg. lus            : %1\r\n"
                                                            "Nombre d'enreg. valides      : %2\r\n"
                                                            "Nombre d'enreg. invalides   : 1\r\n\r\n"
                                                            "L'importation n'a pas été effectuée !")
                                                        .arg(lues)
                                                        .arg(lues - 1)),
             qPrintable(seul.ui.messages.first().text));
    QCOMPARE(instantane(seul.db(), s.tables), temoins);
}

void TestHostileCells::fileThatGivesNothing_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QStringList>("donnees"); // after the header
    const QMap<QString, Sorte> toutes = sortes();
    for (auto s = toutes.cbegin(); s != toutes.cend(); ++s) {
        QTest::newRow(qPrintable(s.key() + ", header alone")) << s.key() << QStringList();
        if (s->nombres)
            QTest::newRow(qPrintable(s.key() + ", blank lines")) << s.key() << QStringList{"", "   ", "\t\t", " \t "};
    }
    // Points and no grid line: the official grid would be emptied for nothing.
    QTest::newRow("levels, header and points line") << "levels" << QStringList{pointsNiveaux()};
    QTest::newRow("levels, header, points line and blank lines") << "levels" << QStringList{pointsNiveaux(), "", "  "};
}

void TestHostileCells::fileThatGivesNothing()
{
    QFETCH(QString, sorte);
    QFETCH(QStringList, donnees);
    const Sorte s = sortes().value(sorte);
    Fixture f;
    if (s.preparer)
        s.preparer(f);
    const QString avant = instantane(f.db(), s.tables);
    // The header alone: a levels file's points line is a row only when a
    // grid line follows.
    const QString chemin = ecrire(f, "fichier.txt", s.entete.mid(0, 1) + donnees, Codage::Windows1252);
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = s.importer(f, chemin);
    QCOMPARE(r.result, ImportResult::NothingImported);
    QCOMPARE(instantane(f.db(), s.tables), avant);
    QCOMPARE(questions(f.ui), 0);
    // What the box said is kept for whoever ran the import inside its own work.
    QCOMPARE(r.refus, f.ui.lastMessage());
    // Blank lines are no lines, with a header or without: a file of them is
    // empty.
    if (sorte == "levels" && !donnees.isEmpty()) {
        QCOMPARE(f.ui.messageTexts(),
                 QStringList{"Fichier d'importation vide !\r\nLe fichier ne donne aucune ligne de la grille des "
                             "niveaux après sa ligne de points : ni la grille ni les points n'ont été modifiés."});
    } else if (sorte == "events" && !donnees.isEmpty()) {
        QCOMPARE(f.ui.messageTexts(),
                 QStringList{"Fichier d'importation vide !\r\nLe fichier ne donne aucune épreuve officielle (code "
                             "appel de 3 chiffres) : aucune épreuve n'a été modifiée."});
    } else {
        QCOMPARE(f.ui.messageTexts(), QStringList{"Fichier d'importation vide !"});
    }
}

void TestHostileCells::encodings_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<int>("codage");
    for (const QString &s : sortes().keys()) {
        QTest::newRow(qPrintable(s + ", UTF-8 with its mark")) << s << int(Codage::Utf8Bom);
        QTest::newRow(qPrintable(s + ", UTF-16")) << s << int(Codage::Utf16);
    }
}

// The same lines stored from Windows-1252 and from the other encoding: the
// same rows, search keys included.
void TestHostileCells::encodings()
{
    QFETCH(QString, sorte);
    QFETCH(int, codage);
    const Sorte s = sortes().value(sorte);
    const QStringList lignes = s.entete + QStringList{s.ligne(0, s.celluleValide(0)), s.ligne(1, s.celluleValide(1))};
    QString attendu;
    for (Codage c : {Codage::Windows1252, Codage(codage)}) {
        Fixture f;
        if (s.preparer)
            s.preparer(f);
        QCOMPARE(s.importer(f, ecrire(f, "fichier.txt", lignes, c)).result, ImportResult::AllImported);
        QCOMPARE(f.compter(s.sqlCle, {s.cle(0)}), 1);
        QCOMPARE(f.compter(s.sqlCle, {s.cle(1)}), 1);
        const QString lu = instantane(f.db(), s.tables);
        if (c == Codage::Windows1252)
            attendu = lu;
        else
            QCOMPARE(lu, attendu);
    }
    QVERIFY(attendu.contains(kTexte, Qt::CaseInsensitive) || sorte == "levels" || sorte == "authorisations");
}

void TestHostileCells::keyGivenTwice_data()
{
    QTest::addColumn<QString>("sorte");
    for (const QString &s : sortes().keys())
        QTest::newRow(qPrintable(s)) << s;
}

// Rows 0 and 1, then row 0's key again with other values: the later line is
// refused, told with its number, and the tables hold what rows 0 and 1 alone
// give; every question is answered Yes. A format without key of its own
// stores the line again, asking nothing; a format that edits rows by key
// edits the row again with the later line's values, asking nothing; a
// format whose key given twice fails the import keeps the tables as they
// were, asking nothing.
void TestHostileCells::keyGivenTwice()
{
    QFETCH(QString, sorte);
    const Sorte s = sortes().value(sorte);
    const QStringList lignes = s.entete + QStringList{s.ligne(0, s.celluleValide(0)), s.ligne(1, s.celluleValide(1))};
    if (s.doublonEchoue) {
        Fixture f;
        if (s.preparer)
            s.preparer(f);
        const QString avant = instantane(f.db(), s.tables);
        QString echec;
        importerSansEchec(s, f, lignes + QStringList{s.doublon()}, echec);
        QVERIFY2(echec.contains("doublons"), qPrintable(echec));
        QCOMPARE(instantane(f.db(), s.tables), avant);
        QCOMPARE(questions(f.ui), 0);
        return;
    }
    if (s.sansCle || !s.sqlReecrit.isEmpty()) {
        Fixture f;
        if (s.preparer)
            s.preparer(f);
        QCOMPARE(s.importer(f, ecrire(f, "fichier.txt", lignes + QStringList{s.doublon()}, Codage::Windows1252)).result,
                 ImportResult::AllImported);
        QCOMPARE(questions(f.ui), 0);
        if (s.sansCle)
            QCOMPARE(f.db().scalar(s.sqlCle, {s.cle(0)}).toInt(), 2);
        else
            QCOMPARE(f.compter(s.sqlReecrit), 1);
        return;
    }
    Fixture seules;
    if (s.preparer)
        s.preparer(seules);
    QCOMPARE(s.importer(seules, ecrire(seules, "fichier.txt", lignes, Codage::Windows1252)).result,
             ImportResult::AllImported);
    const QString attendu = instantane(seules.db(), s.tables);

    Fixture f;
    if (s.preparer)
        s.preparer(f);
    for (int i = 0; i < 3; ++i)
        f.ui.answer(Answer::Yes);
    // Not the whole file failed for one line's fault.
    QString echec;
    const ImportOutcome r = importerSansEchec(s, f, lignes + QStringList{s.doublon()}, echec);
    QVERIFY2(echec.isEmpty(), qPrintable(echec));
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QCOMPARE(instantane(f.db(), s.tables), attendu);
    const QString entete =
        QString("Erreur d'importation, ligne %1\r\n     Doublon dans la clé ").arg(s.entete.size() + 3);
    QVERIFY2(r.logText.contains(entete) || Fixture::lire(f.errImport()).contains(entete), qPrintable(r.logText));
    QCOMPARE(questions(f.ui), 1);
    QVERIFY(f.ui.messages.first().text.contains("Nombre d'enreg. invalides   : 1\r\n"));
    QVERIFY(!ditSucces(f.ui));
}

void TestHostileCells::blankLastLine_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QString>("fin");
    for (const QString &s : sortes().keys()) {
        QTest::newRow(qPrintable(s + ", an empty last line")) << s << QString();
        QTest::newRow(qPrintable(s + ", a last line of blanks")) << s << QString("  \t ");
    }
}

// A sound file whose last line is blank, as an editor or a spreadsheet
// saves it: imported whole, nothing asked, nothing refused.
void TestHostileCells::blankLastLine()
{
    QFETCH(QString, sorte);
    QFETCH(QString, fin);
    const Sorte s = sortes().value(sorte);
    Fixture f;
    if (s.preparer)
        s.preparer(f);
    const QStringList lignes =
        s.entete + QStringList{s.ligne(0, s.celluleValide(0)), s.ligne(1, s.celluleValide(1)), fin};
    QString echec;
    const ImportOutcome r = importerSansEchec(s, f, lignes, echec);
    QVERIFY2(echec.isEmpty(), qPrintable(echec));
    QCOMPARE(r.result, ImportResult::AllImported);
    QCOMPARE(f.ui.messageTexts(), QStringList());
    QCOMPARE(f.compter(s.sqlCle, {s.cle(0)}), 1);
    QCOMPARE(f.compter(s.sqlCle, {s.cle(1)}), 1);
}

void TestHostileCells::labelTooLong_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::addColumn<QString>("ligne"); // row 1's line, its label too long
    QTest::addColumn<QString>("raison");
    const QString immense(2000000, u'é');
    QTest::newRow("qualification label")
        << "qualifications"
        << "5001\t\t\t\t\t\t\t\t\tJA\t" + immense
        << "     La valeur saisie est trop longue : le champ libqualif prend 100 caractères au plus!";
    QTest::newRow("qualification label of 101")
        << "qualifications"
        << "5001\t\t\t\t\t\t\t\t\tJA\t" + QString(101, u'x')
        << "     La valeur saisie est trop longue : le champ libqualif prend 100 caractères au plus!";
    QTest::newRow("nationality label")
        << "nationalities"
        << "XBZ\t" + immense
        << "     La valeur saisie est trop longue : le champ libnationalite prend 100 caractères au plus!";
    QTest::newRow("club name")
        << "clubs"
        << "075011\tAS\t" + QString(101, u'n') + "\t\tIDF\tC\t075010"
        << "     La valeur saisie est trop longue : le champ nomclub prend 100 caractères au plus!";
    QTest::newRow("licensee's surname, update")
        << "licensees, update" << licencie(1, "075012").replace(kTexte, QString(51, u'N'))
        << "     nom : La valeur saisie est trop longue";
    QTest::newRow("club's league")
        << "clubs"
        << "075011\tAS\tNom\t\tARAB\tC\t075010"
        << "     La valeur saisie est trop longue : le champ noligue prend 3 caractères au plus!";
}

// A value longer than its field refuses its line, told in the log with the
// line and its reason; cut, it would be stored as nobody wrote it.
void TestHostileCells::labelTooLong()
{
    QFETCH(QString, sorte);
    QFETCH(QString, ligne);
    QFETCH(QString, raison);
    const Sorte s = sortes().value(sorte);
    Fixture f;
    if (s.preparer)
        s.preparer(f);
    f.ui.answer(Answer::Yes);
    QString echec;
    const ImportOutcome r =
        importerSansEchec(s, f, s.entete + QStringList{s.ligne(0, s.celluleValide(0)), ligne}, echec);
    QVERIFY2(echec.isEmpty(), qPrintable(echec));
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QCOMPARE(f.compter(s.sqlCle, {s.cle(0)}), 1);
    QCOMPARE(f.compter(s.sqlCle, {s.cle(1)}), 0);
    QVERIFY2(r.logText.startsWith("\r\nErreur d'importation, ligne 2\r\n" + raison + "\r\n\r\n" + ligne + "\r\n"),
             qPrintable(r.logText.left(300)));
    QCOMPARE(questions(f.ui), 1);
}

// A club whose line is refused keeps its stored row, league included; an
// official club the file no longer names goes; a club made in the program
// stays. Before, the row was written without the refused value (its league
// became Null), or deleted with the official clubs.
void TestHostileCells::refusedClubLineKeepsTheStoredClub()
{
    Fixture f;
    f.db().exec("INSERT INTO tClub (noclub, sigleclub, nomclub, noligue, nature) VALUES "
                "('075011', 'ASA', 'Ancien Nom', 'ARA', 'C'), ('075012', 'B', 'Nature Refusée', 'IDF', 'C'), "
                "('075099', 'P', 'Parti', 'IDF', 'C'), ('07501A', 'L', 'Local', 'IDF', 'C')");
    f.db().exec("INSERT INTO tClubInfo (noclub, ville) VALUES ('075011', 'Lyon'), ('075099', 'Paris')");
    const auto club = [&f](const char *numero) {
        return f.db().rows("SELECT * FROM tClub LEFT JOIN tClubInfo USING (noclub) WHERE noclub = ?",
                           {QString(numero)});
    };
    // The print labels as the import computes them afterwards for every club.
    upgrade::MajLibelleClubMaitre(f.db());
    const QList<QVariantMap> avant011 = club("075011");
    const QList<QVariantMap> avant012 = club("075012");
    QCOMPARE(avant011.value(0).value("noligue"), QVariant("ARA"));
    f.ui.answer(Answer::Yes);
    const QString chemin =
        ecrire(f, "clubs.txt",
               {"075010\tAS\tPremier\t\tIDF\tC", "075011\tAS\tNouveau Nom\t\tARAB\tC", "075012\tB\tNature\t\tIDF\tX"},
               Codage::Windows1252);
    QCOMPARE(ImporterClubs(f.db(), f.ui, chemin, {}, f.errImport()).result, ImportResult::PartlyImported);
    QCOMPARE(club("075011"), avant011);
    QCOMPARE(club("075012"), avant012);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub IN ('075010', '07501A')"), 2);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClub WHERE noclub = '075099'"), 0);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tClubInfo WHERE noclub = '075099'"), 0);
    QVERIFY(f.ui.messages.first().text.endsWith("Nombre d'enreg. lus            : 3\r\n"
                                                "Nombre d'enreg. valides      : 1\r\n"
                                                "Nombre d'enreg. invalides   : 2\r\n\r\nVoulez-vous continuer ?"));
}

void TestHostileCells::lineTheReadingRefusesKeepsItsRow_data()
{
    QTest::addColumn<bool>("clubs");
    QTest::addColumn<QByteArray>("ligne"); // the line of the stored row, as written
    QTest::addColumn<QString>("raison");
    const QString champs = "     La ligne compte %1 champs alors que le fichier en a %2 : ses valeurs seraient "
                           "décalées, elle n'est pas lue!";
    const QString octet = "     L'octet 0x81 ne correspond à aucun caractère : la ligne n'est pas lue!";
    QTest::newRow("club, a field past the format's")
        << true << QByteArray("075011\tASA\tAutre Nom\t\tIDF\tC" + QByteArray(13, '\t') + "x")
        << champs.arg(19).arg(18);
    QTest::newRow("club, a byte that does not decode")
        << true << QByteArray("075011\tASA\tAutre \x81Nom\t\tIDF\tC") << octet;
    QTest::newRow("licence type, a field past the format's")
        << false << QByteArray("LOIS\tLoisirs bis\t1\tN\t\tx") << champs.arg(6).arg(5);
    QTest::newRow("licence type, a byte that does not decode") << false
                                                               << QByteArray("LOIS\tLoisirs \x81"
                                                                             "Bis\t1\tN")
                                                               << octet;
}

// A line the reading itself refuses (a field past the format's, a byte that
// does not decode) names its row as a line its own check refuses does: the
// club or licence type of that number stays as stored, with its
// authorisations, and the line is told with its reason.
void TestHostileCells::lineTheReadingRefusesKeepsItsRow()
{
    QFETCH(bool, clubs);
    QFETCH(QByteArray, ligne);
    QFETCH(QString, raison);
    Fixture f;
    const QString requete = clubs ? "SELECT * FROM tClub LEFT JOIN tClubInfo USING (noclub) WHERE noclub = '075011'"
                                  : "SELECT * FROM tTypeLicence LEFT JOIN tAutorisationLicence USING "
                                    "(valtypelicence) WHERE valtypelicence = 1";
    if (clubs) {
        f.db().exec("INSERT INTO tClub (noclub, sigleclub, nomclub, noligue, nature) VALUES "
                    "('075011', 'ASA', 'Ancien Nom', 'ARA', 'C')");
        f.db().exec("INSERT INTO tClubInfo (noclub, ville) VALUES ('075011', 'Lyon')");
        upgrade::MajLibelleClubMaitre(f.db());
    } else {
        f.db().exec("INSERT OR REPLACE INTO tTypeLicence (typelicence, libtypelicence, valtypelicence, "
                    "typelicenceobsolete) VALUES ('LOIS', 'Loisirs', 1, 0)");
        f.db().exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser, bloquant) "
                    "VALUES (1, 99, -1, 0)");
    }
    const QList<QVariantMap> avant = f.db().rows(requete);
    QCOMPARE(avant.size(), 1);
    const QByteArray premiere = clubs ? "075010\tAS\tPremier\t\tIDF\tC" : "entete\r\nCOMP\tCompetition\t0\tN";
    const QString chemin = f.install.path("fichier.txt");
    {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(premiere + "\r\n" + ligne + "\r\n");
    }
    f.ui.answer(Answer::Yes);
    const ImportOutcome r = clubs ? ImporterClubs(f.db(), f.ui, chemin, {}, f.errImport())
                                  : ImporterTypesLicence(f.db(), f.ui, chemin, {}, f.errImportRefOff());
    QCOMPARE(r.result, ImportResult::PartlyImported);
    QCOMPARE(f.db().rows(requete), avant);
    QVERIFY2(r.logText.contains(QString("Erreur d'importation, ligne %1\r\n").arg(clubs ? 2 : 3) + raison + "\r\n"),
             qPrintable(r.logText));
}

void TestHostileCells::criteriaFileOfRefusedLines_data()
{
    QTest::addColumn<bool>("qualif");
    QTest::addColumn<QString>("table");
    QTest::newRow("team-ranking criteria") << false << "tClassementEquipe";
    QTest::newRow("qualification criteria") << true << "tClassementQualif";
}

// Every line of a criteria file refused for a missing category: the table
// keeps its two criteria, whatever the user answers, and the box that says
// so, with the file's counts, asks nothing.
void TestHostileCells::criteriaFileOfRefusedLines()
{
    QFETCH(bool, qualif);
    QFETCH(QString, table);
    Fixture f;
    f.db().exec("DELETE FROM " + table);
    for (const char *categorie : {"SEM", "CAF"})
        f.db().exec("INSERT INTO " + table +
                        " (categorie, sexe, notypecompet, niveaucompet, typecross) VALUES (?, 'M', '1', 'Dep', 'CC')",
                    {QString(categorie)});
    const QString avant = instantane(f.db(), {table});
    const QString chemin =
        ecrire(f, "criteres.txt",
               {"Cat\tSx\tType\tNiv\tCross", "categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross",
                "\tM\t1\tDep\tCC", "  \tF\t2\tReg\tCL"},
               Codage::Windows1252);
    f.ui.answerFile(chemin);
    for (int i = 0; i < 3; ++i)
        f.ui.answer(Answer::Yes);
    exchange::importerCriteres(f.context(), qualif ? exchange::TableCriteres::ClassementQualif
                                                   : exchange::TableCriteres::ClassementEquipe);
    QCOMPARE(instantane(f.db(), {table}), avant);
    // The confirmation, then the box that tells, with an OK button only.
    QCOMPARE(questions(f.ui), 1);
    QCOMPARE(f.ui.messages.size(), 2);
    QCOMPARE(f.ui.messages.last().buttons, Buttons::Ok);
    QCOMPARE(f.ui.lastMessage(),
             "Importation du fichier '" + chemin +
                 "' terminée.\r\n\r\n"
                 "Toutes  les  données n'ont pas été  importées  avec succès!\r\n\r\n"
                 "Les descriptions des erreurs ainsi que les numéros de ligne\r\n"
                 "des enregistrements invalides sont stockés  dans le fichier \r\n'" +
                 f.errImport() +
                 "'.\r\n\r\nNombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 0\r\n"
                 "Nombre d'enreg. invalides   : 2\r\n\r\nL'importation n'a pas été effectuée !");
    QVERIFY(Fixture::lire(f.errImport()).contains("ligne 4\r\n     categorie absent!"));
}

void TestHostileCells::criteriaBlankLastLine_data()
{
    criteriaFileOfRefusedLines_data();
}

// A sound criteria file saved with a blank last line: imported whole, told
// as such, nothing asked but the confirmation.
void TestHostileCells::criteriaBlankLastLine()
{
    QFETCH(bool, qualif);
    QFETCH(QString, table);
    Fixture f;
    const QString chemin =
        ecrire(f, "criteres.txt",
               {"Cat\tSx\tType\tNiv\tCross", "categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross",
                "SEM\tM\t1\tDep\tCC", "CAF\tF\t2\tReg\tCL", " \t"},
               Codage::Windows1252);
    f.ui.answerFile(chemin);
    f.ui.answer(Answer::Yes);
    exchange::importerCriteres(f.context(), qualif ? exchange::TableCriteres::ClassementQualif
                                                   : exchange::TableCriteres::ClassementEquipe);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM " + table), 2);
    QCOMPARE(questions(f.ui), 1);
    QCOMPARE(f.ui.lastMessage(),
             QString("Importation du fichier terminée.\r\nTous les %1 ont été importés avec succès.")
                 .arg(qualif ? "critères de qualification" : "critères de classement par équipe"));
}

namespace
{

// The league or department table, one line a row, as a file writes it.
QStringList tableEnLignes(Fixture &f, bool ligues)
{
    // Named in the order of the line: a row's columns come back by name.
    const QString sql = ligues
                            ? "SELECT noligue AS a, nomligue AS b, COALESCE(nointerregion, '') AS c FROM tLigue "
                              "ORDER BY noligue"
                            : "SELECT nodept AS a, nomdept AS b, COALESCE(noligue, '') AS c FROM tDept ORDER BY nodept";
    QStringList lignes;
    for (const QVariantMap &r : f.db().rows(sql)) {
        QStringList champs;
        for (const QVariant &v : r)
            champs << v.toString();
        lignes << champs.join('\t');
    }
    return lignes;
}

QMap<QString, QString> tableEnCarte(Fixture &f, bool ligues)
{
    QMap<QString, QString> carte;
    for (const QString &l : tableEnLignes(f, ligues))
        carte.insert(l.section('\t', 0, 0), l.section('\t', 1));
    return carte;
}

ImportOutcome importerLignes(Fixture &f, bool ligues, const QString &chemin)
{
    if (ligues)
        return ImporterLigues(f.db(), f.ui, chemin, f.errImportRefOff()).outcome;
    return ImporterDepartements(f.db(), f.ui, chemin, f.errImportRefOff());
}

// How a case changes the file of the whole table (each line "key\tname\t..."),
// version 6 on its first line.
using Retouche = std::function<QStringList(QStringList)>;

} // namespace

// The leagues and departments file of the whole table, changed as the case
// says; every question answered Yes. A line without key adds nothing; a
// line with an error is refused whole, told with its number, its row left as
// it was; a file that gives no row deletes nothing and is refused before any
// question; a UTF-8 or UTF-16 file reads as such.
void TestHostileCells::leaguesAndDepartments_data()
{
    QTest::addColumn<bool>("ligues");
    QTest::addColumn<Retouche>("retouche");
    QTest::addColumn<int>("resultat");  // ImportResult
    QTest::addColumn<int>("ligneDite"); // the line the log tells, 0: none
    QTest::addColumn<QString>("nom");   // the first row's name afterwards, empty: unchanged
    QTest::addColumn<int>("codage");
    const auto version = [](QStringList l, const QString &v) {
        l[0] += "\t" + v;
        return l;
    };
    const int partiel = int(ImportResult::PartlyImported);
    const int refuse = int(ImportResult::NothingImported);
    const int tout = int(ImportResult::AllImported);
    const int w1252 = int(Codage::Windows1252);
    for (bool ligues : {true, false}) {
        const QString t = ligues ? "leagues" : "departments";
        auto row = [&](const QString &cas) -> QTestData & {
            return QTest::newRow(qPrintable(t + ", " + cas)) << ligues;
        };
        row("blank lines") << Retouche([=](QStringList l) {
            l = version(l, "6");
            l.insert(1, "");
            l.insert(2, "   ");
            l.insert(3, "\t\t");
            return l;
        }) << tout << 0 << QString()
                           << w1252;
        row("a line without key") << Retouche([=](QStringList l) {
            l = version(l, "6");
            l.insert(1, "   \tSans clé\t");
            return l;
        }) << partiel << 2 << QString()
                                  << w1252;
        row("a name too long") << Retouche([=](QStringList l) {
            l = version(l, "6");
            l[1] = l[1].section('\t', 0, 0) + "\t" + QString(300, 'n') + "\t" + l[1].section('\t', 2);
            return l;
        }) << partiel << 2 << QString()
                               << w1252;
        // A name empty or of blanks is refused: stored, it would replace the
        // row's name, the import telling all imported.
        for (const char *nom : {"", "   "})
            row(QString("a name « %1 »").arg(nom)) << Retouche([=](QStringList l) {
                l = version(l, "6");
                l[1] = l[1].section('\t', 0, 0) + "\t" + nom + "\t" + l[1].section('\t', 2);
                return l;
            }) << partiel << 2 << QString() << w1252;
        row("a key given twice") << Retouche([=](QStringList l) {
            l = version(l, "6");
            l << l[1].section('\t', 0, 0) + "\tAutre nom\t" + l[1].section('\t', 2);
            return l;
        }) << partiel << 0 << QString()
                                 << w1252;
        row("a line of its key alone") << Retouche([=](QStringList l) {
            l = version(l, "6");
            l[1] = l[1].section('\t', 0, 0);
            return l;
        }) << partiel << 2 << QString() << w1252;
        row("a key with spaces around") << Retouche([=](QStringList l) {
            l[0] = " " + l[0].section('\t', 0, 0) + " \tNouveau\t" + l[0].section('\t', 2);
            return version(l, "6");
        }) << tout << 0 << "Nouveau" << w1252;
        for (const char *v : {"abc", "1e3", "5-", "-500", "12:30:45", ""})
            row(QString("version « %1 »").arg(v))
                << Retouche([=](QStringList l) { return version(l, v); }) << partiel << 1 << QString() << w1252;
        row("a version line alone") << Retouche([](QStringList) { return QStringList{"\t\t\t6"}; }) << refuse << 0
                                    << QString() << w1252;
        row("blank lines alone") << Retouche([](QStringList) {
            return QStringList{"", "  ", "\t"};
        }) << refuse << 0 << QString()
                                 << w1252;
        row("every line refused") << Retouche([=](QStringList l) {
            for (QString &x : l)
                x = x.section('\t', 0, 0);
            return version(QStringList{l.first() + "\t" + QString(300, 'n') + "\t"} + l.mid(1), "6");
        }) << refuse << 0 << QString()
                                  << w1252;
        for (Codage c : {Codage::Utf8Bom, Codage::Utf16})
            row(c == Codage::Utf8Bom ? "UTF-8 with its mark" : "UTF-16") << Retouche([=](QStringList l) {
                l[0] = l[0].section('\t', 0, 0) + "\t" + kTexte + "\t" + l[0].section('\t', 2);
                return version(l, "6");
            }) << tout << 0 << kTexte << int(c);
    }
}

void TestHostileCells::leaguesAndDepartments()
{
    QFETCH(bool, ligues);
    QFETCH(Retouche, retouche);
    QFETCH(int, resultat);
    QFETCH(int, ligneDite);
    QFETCH(QString, nom);
    QFETCH(int, codage);
    Fixture f;
    f.db().exec("INSERT INTO tCompetition (nocompetition, nomcompetition, nodept) VALUES (1, 'C', '976')");
    // The table as its own file first, so that the case's file names every row.
    QStringList propre = tableEnLignes(f, ligues);
    propre[0] += "\t5";
    QCOMPARE(importerLignes(f, ligues, ecrire(f, "propre.txt", propre, Codage::Windows1252)).result,
             ImportResult::AllImported);
    QCOMPARE(f.ui.messages.size(), 0);
    QMap<QString, QString> attendu = tableEnCarte(f, ligues);
    const QString premiere = tableEnLignes(f, ligues).first().section('\t', 0, 0);
    if (!nom.isEmpty())
        attendu[premiere] = nom + "\t" + attendu[premiere].section('\t', 1);

    for (int i = 0; i < 3; ++i)
        f.ui.answer(Answer::Yes);
    const ImportOutcome r =
        importerLignes(f, ligues, ecrire(f, "fichier.txt", retouche(tableEnLignes(f, ligues)), Codage(codage)));
    QCOMPARE(int(r.result), resultat);
    QCOMPARE(tableEnCarte(f, ligues), attendu);
    QCOMPARE(f.compter("SELECT COUNT(*) FROM tCompetition"), 1);
    const QString log = Fixture::lire(f.errImportRefOff());
    if (ligneDite > 0)
        QVERIFY2(log.contains(QString("\r\nLigne %1 : ").arg(ligneDite)), qPrintable(log));
    if (resultat == int(ImportResult::NothingImported)) {
        // Refused before any question, and said.
        QCOMPARE(questions(f.ui), 0);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.lastMessage().contains(ligues ? "ne donne aucune ligue" : "ne donne aucun département"));
        QCOMPARE(f.compter("SELECT valeur FROM tVersion WHERE idversion = ?", {ligues ? 1 : 2}), 5);
    }
}

QTEST_GUILESS_MAIN(TestHostileCells)
#include "tst_hostilecells.moc"
