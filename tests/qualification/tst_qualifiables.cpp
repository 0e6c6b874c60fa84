// The qualifiable athletes without their window: the validity codes and the
// duplicate test, the typed performance and date, the row completion, the
// import, export and print rows.

#include "QualifFixture.h"

#include "exchange/ExchangeWriter.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "exchange/PerformanceFile.h"
#include "printing/BaseImpression.h"
#include "printing/Impression.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "qualification/CompletionQualifiable.h"
#include "qualification/CritereValid.h"
#include "qualification/EchangeQualifiables.h"
#include "qualification/ImpressionQualifiables.h"
#include "qualification/MajQualifiables.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace qp;
using namespace qp::qualification;

class TestQualifiables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { b.copies.create(); }
    void init()
    {
        b.ouvrir();
        etat = {};
        clubMaitre = false;
    }
    void cleanup() { b.fermer(); }

    void codes_data();
    void codes();
    void levelMinimum();
    void duplicates_data();
    void duplicates();
    void duplicateOutsideFilterAndQuotes();
    void failedCheckKeepsNothing();
    void performanceTyped_data();
    void performanceTyped();
    void dateTyped_data();
    void dateTyped();
    void licenceCompletion();
    void eventCompletion();
    void clubUpdate();
    void importRules();
    void importReplaces_data();
    void importReplaces();
    void importMatchesWhateverTheCase_data();
    void importMatchesWhateverTheCase();
    void importRefusesMissingColumn();
    void importColumnARuleLacks();
    void importFailingColumnRefusesItsRow_data();
    void importFailingColumnRefusesItsRow();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void performanceFileImports();
    void importFuzz();
    void importHostileCells_data();
    void importHostileCells();
    void importHostileShapes_data();
    void importHostileShapes();
    void importLicenceTakenAsItStands();
    void printRows();

private:
    qualiftest::Base b;
    EtatQualifiables etat;

    // An import of `texte` (exchange text) through the window's owner, with
    // the answer to a count box; the context back.
    exchange::ContexteFichier
    importer(const QByteArray &texte, QStringList *cles = nullptr,
             exchange::FormatQualifiables format = exchange::FormatQualifiables::TexteEchange);
    // The same with the window's end text, answered at every box by
    // `reponse`; how the import ended.
    exchange::FinImport importerFichier(const QByteArray &octets, Answer reponse);
    QTemporaryDir dossier;
    QString ecrire(const QString &nom, const QByteArray &octets)
    {
        QFile f(dossier.filePath(nom));
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        return f.fileName();
    }
    QString log() const
    {
        QFile f(dossier.filePath(QStringLiteral("ErrImport.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    OptionsCompletion options() const
    {
        OptionsCompletion o;
        o.clubMaitre = clubMaitre;
        o.categories.aujourdhui = QDate(2026, 1, 10);
        return o;
    }
    bool clubMaitre = false;
};

namespace
{
QVariantMap avec(QVariantMap m, const QVariantMap &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}
} // namespace

// Each code in its precedence: the first test that fails decides.
void TestQualifiables::codes_data()
{
    QTest::addColumn<QVariantMap>("ligne");
    QTest::addColumn<QString>("code");
    const QVariantMap ok = qualiftest::croisL1(3500);
    QTest::newRow("valid") << ok << "Q";
    QTest::newRow("x forces Q") << avec(ok, {{"qualif", "x"}, {"performancen", 9999}, {"nolicence", QVariant()}})
                                << "Q";
    QTest::newRow("X forces Q") << avec(ok, {{"qualif", "X"}, {"nolicence", "ZZ"}}) << "Q";
    QTest::newRow("qi without event code") << avec(ok, {{"codeappel", QVariant()}, {"qualif", "qi"}}) << "Q";
    QTest::newRow("QI without event code") << avec(ok, {{"codeappel", QVariant()}, {"qualif", "QI"}}) << "_";
    QTest::newRow("no criterion") << avec(ok, {{"categorie", "CA"}}) << "_";
    QTest::newRow("empty minimum") << avec(ok, {{"sexe", "F"}}) << "_";
    QTest::newRow("35'00'' passes 3500") << ok << "Q";
    QTest::newRow("35'00'' fails 3501") << avec(ok, {{"performancen", 3501}}) << "_";
    QTest::newRow("no performance") << avec(ok, {{"performancen", QVariant()}}) << "_";
    const QVariantMap heure = avec(ok, {{"codeappel", "960"}, {"nomcourse", "Heure"}, {"epreuveduree", -1}});
    QTest::newRow("duration 3500 m passes") << heure << "Q";
    QTest::newRow("duration 3499 m fails") << avec(heure, {{"performancen", 3499}}) << "_";
    QTest::newRow("duration no performance") << avec(heure, {{"performancen", QVariant()}}) << "_";
    QTest::newRow("no licence") << avec(ok, {{"nolicence", QVariant()}}) << "N";
    QTest::newRow("unknown licence") << avec(ok, {{"nolicence", "L9"}}) << "L";
    QTest::newRow("name case differs") << avec(ok, {{"nom", "Dupont"}}) << "I";
    QTest::newRow("first name differs") << avec(ok, {{"prenom", "Marc"}}) << "I";
    QTest::newRow("sex case alike") << avec(ok, {{"sexe", "m"}}) << "Q";
    QTest::newRow("category not official") << avec(ok, {{"categorie", "XX"}}) << "C";
    QTest::newRow("no category") << avec(ok, {{"categorie", QVariant()}}) << "C";
    QTest::newRow("licence type Comp") << avec(ok, {{"nolicence", "L2"}, {"nom", "MARTIN"}, {"prenom", "Paul"}}) << "T";
    QTest::newRow("no licence type") << avec(ok, {{"nolicence", "L3"}, {"nom", "PETIT"}, {"prenom", "Luc"}}) << "T";
}

void TestQualifiables::codes()
{
    QFETCH(QVariantMap, ligne);
    QFETCH(QString, code);
    const qint64 no = b.ajouter(ligne);
    CalculCritereValid(b.db, {.niveau = 0});
    QCOMPARE(b.code(no), code);
    QCOMPARE(b.valeur(no, "niveaucompet").toString(), QStringLiteral("0"));
    QCOMPARE(CodeValidite(b.db, 0,
                          LigneCritere::depuisLigne(
                              b.db.rows("SELECT * FROM tQualifiable WHERE noqualifiable = ?", {no}).first())),
             code);
}

// The minimum is the level's: 3200 passes at level 0 (35'00'') and fails at
// level 3 (30'00''); the print shows the window's level.
void TestQualifiables::levelMinimum()
{
    const qint64 no = b.ajouter(qualiftest::croisL1(3200));
    CalculCritereValid(b.db, {.niveau = 3});
    QCOMPARE(b.code(no), QStringLiteral("_"));
    QCOMPARE(b.valeur(no, "niveaucompet").toString(), QStringLiteral("3"));
    CalculCritereValid(b.db, {.niveau = 0});
    QCOMPARE(b.code(no), QStringLiteral("Q"));
    QCOMPARE(GetPerfMinQualif(b.db, "CRO", "SE", "M", 3), QStringLiteral("30'00''"));
    QCOMPARE(GetPerfMinQualif(b.db, QVariant(), "SE", "M", 3), QString());
    QCOMPARE(GetListeCritereValid().size(), 10);
    QCOMPARE(GetListeCritereValid().at(4).size(), kLongueurCritereValid);
    QVERIFY(GetListeCritereValid().last().isEmpty());
}

// Rows of one athlete, event and race with the same code: the best
// performance keeps the code, the others get "D"; with equal performances
// each row keeps the code against those before it, so the row processed
// last (in the window's sort) keeps it.
void TestQualifiables::duplicates_data()
{
    QTest::addColumn<QVariantMap>("premiere");
    QTest::addColumn<QVariantMap>("seconde");
    QTest::addColumn<QString>("tri");
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QStringList>("codes");
    const QVariantMap q3000 = qualiftest::croisL1(3000);
    QTest::newRow("2900 beats 3000") << q3000 << qualiftest::croisL1(2900) << "criterevalid" << false
                                     << QStringList{"D", "Q"};
    QTest::newRow("2900 beats 3000, other order")
        << qualiftest::croisL1(2900) << q3000 << "performancen" << true << QStringList{"Q", "D"};
    QTest::newRow("equal: processed last") << q3000 << q3000 << "noqualifiable" << false << QStringList{"D", "Q"};
    QTest::newRow("equal: processed last, reversed")
        << q3000 << q3000 << "noqualifiable" << true << QStringList{"Q", "D"};
    QTest::newRow("other code is no duplicate")
        << q3000 << qualiftest::croisL1(3600) << "criterevalid" << false << QStringList{"Q", "_"};
    QTest::newRow("other race is no duplicate")
        << q3000 << avec(q3000, {{"nomcourse", "Autre"}}) << "nom" << false << QStringList{"Q", "Q"};
    const QVariantMap inconnu = avec(q3000, {{"nolicence", "L9"}});
    QTest::newRow("L rows deduplicated") << inconnu << avec(inconnu, {{"performancen", 2950}}) << "nom" << false
                                         << QStringList{"D", "L"};
    const QVariantMap sansLicence = avec(q3000, {{"nolicence", QVariant()}});
    QTest::newRow("by name without licence") << sansLicence << avec(sansLicence, {{"performancen", 2950}})
                                             << "criterevalid" << false << QStringList{"D", "N"};
    // The race whatever its case, accented capitals included; the names
    // whatever their accents and case.
    const QVariantMap elite = avec(q3000, {{"nomcourse", "Cross élite"}});
    QTest::newRow("race in capitals") << elite << avec(elite, {{"nomcourse", "CROSS ÉLITE"}, {"performancen", 2900}})
                                      << "criterevalid" << false << QStringList{"D", "Q"};
    QTest::newRow("race of another spelling")
        << elite << avec(elite, {{"nomcourse", "Cross elite"}, {"performancen", 2900}}) << "criterevalid" << false
        << QStringList{"Q", "Q"};
    const QVariantMap helene = avec(sansLicence, {{"nom", "Hélène"}, {"prenom", "Zoé"}});
    QTest::newRow("names in capitals without licence")
        << helene << avec(helene, {{"nom", "HELENE"}, {"prenom", "ZOÉ"}, {"performancen", 2950}}) << "criterevalid"
        << false << QStringList{"D", "N"};
    const QVariantMap heure =
        avec(q3000, {{"codeappel", "960"}, {"nomcourse", "Heure"}, {"epreuveduree", -1}, {"performancen", 3600}});
    QTest::newRow("duration: farther wins")
        << heure << avec(heure, {{"performancen", 4000}}) << "criterevalid" << false << QStringList{"D", "Q"};
}

void TestQualifiables::duplicates()
{
    QFETCH(QVariantMap, premiere);
    QFETCH(QVariantMap, seconde);
    QFETCH(QString, tri);
    QFETCH(bool, decroissant);
    QFETCH(QStringList, codes);
    const qint64 a = b.ajouter(premiere);
    const qint64 c = b.ajouter(seconde);
    for (int passe = 0; passe < 2; ++passe) { // a rerun agrees
        CalculCritereValid(b.db, {.niveau = 0, .tri = {tri, decroissant}, .testDoublon = true});
        QCOMPARE((QStringList{b.code(a), b.code(c)}), codes);
    }
    // Without the test the codes come back.
    CalculCritereValid(b.db, {.niveau = 0});
    QVERIFY(b.code(a) != u"D" && b.code(c) != u"D");
}

// The test searches the whole table: a better row outside the filter marks
// the filtered row "D". Names and races with quotes are values, not SQL.
void TestQualifiables::duplicateOutsideFilterAndQuotes()
{
    const qint64 dedans = b.ajouter(avec(qualiftest::croisL1(3000), {{"lieucompetition", "Lille"}}));
    const qint64 dehors = b.ajouter(avec(qualiftest::croisL1(2900), {{"lieucompetition", "Arras"}}));
    CalculCritereValid(b.db, {.niveau = 0});
    FiltreQualifiables f;
    f.lieu = QStringLiteral("Lille");
    CalculCritereValid(b.db, {.niveau = 0, .filtre = &f, .testDoublon = true});
    QCOMPARE(b.code(dedans), QStringLiteral("D"));
    QCOMPARE(b.code(dehors), QStringLiteral("Q"));

    const QVariantMap guillemets = avec(
        qualiftest::croisL1(3000), {{"nolicence", QVariant()}, {"nom", "O\"Neil'"}, {"nomcourse", "Cross \"long\""}});
    const qint64 g1 = b.ajouter(guillemets);
    const qint64 g2 = b.ajouter(avec(guillemets, {{"performancen", 3100}}));
    CalculCritereValid(b.db, {.niveau = 0, .testDoublon = true});
    QCOMPARE(b.code(g1), QStringLiteral("N"));
    QCOMPARE(b.code(g2), QStringLiteral("D"));
    f = {};
    f.nom = QStringLiteral("O\"Neil' Jean");
    QCOMPARE(b.db.rows(selectQualifiables(&f).sql, selectQualifiables(&f).params).size(), 2);
}

// A write refused in the middle of the run: no row keeps a new code.
void TestQualifiables::failedCheckKeepsNothing()
{
    const qint64 a = b.ajouter(avec(qualiftest::croisL1(3000), {{"criterevalid", "?"}}));
    const qint64 c = b.ajouter(avec(qualiftest::croisL1(3000), {{"criterevalid", "?"}, {"nolicence", "L9"}}));
    b.db.exec(QStringLiteral("CREATE TRIGGER refus BEFORE UPDATE ON tQualifiable WHEN NEW.noqualifiable = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refus'); END")
                  .arg(c));
    QVERIFY_THROWS_EXCEPTION(Error, CalculCritereValid(b.db, {.niveau = 0}));
    QCOMPARE(b.code(a), QStringLiteral("?"));
    QCOMPARE(b.code(c), QStringLiteral("?"));
    QCOMPARE(b.db.transactionDepth(), 0);
}

void TestQualifiables::performanceTyped_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("duree");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QVariant>("nombre");
    QTest::newRow("time") << "3512" << false << "35'12''" << QVariant(3512);
    QTest::newRow("time text again") << "35'12''" << false << "35'12''" << QVariant(3512);
    QTest::newRow("distance") << "12345" << true << "12km345m" << QVariant(12345);
    QTest::newRow("no digits") << "" << false << "" << QVariant(99999999);
    QTest::newRow("no digits, duration") << "abc" << true << "" << QVariant(0);
}

void TestQualifiables::performanceTyped()
{
    QFETCH(QString, saisie);
    QFETCH(bool, duree);
    QFETCH(QString, texte);
    QFETCH(QVariant, nombre);
    const PerfGrille p = AffecterPerformance(saisie, duree);
    QCOMPARE(p.texte, texte);
    QCOMPARE(p.numerique.toLongLong(), nombre.toLongLong());
}

void TestQualifiables::dateTyped_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QVariant>("date");
    QTest::newRow("empty") << "" << QVariant(QString(""));
    QTest::newRow("a date") << "12/05/2025" << QVariant("12/05/2025");
    QTest::newRow("eight digits") << "12052025" << QVariant("12/05/2025");
    QTest::newRow("letters") << "abcdefgh" << QVariant();
    QTest::newRow("no such day") << "31022025" << QVariant();
}

void TestQualifiables::dateTyped()
{
    QFETCH(QString, saisie);
    QFETCH(QVariant, date);
    const QVariant r = ConvertirDateSaisie(saisie, QDate(2026, 1, 10));
    QCOMPARE(r.isNull(), date.isNull());
    if (!date.isNull())
        QCOMPARE(r.toString(), date.toString());
}

// A licence fills the athlete; the club follows the master-club setting;
// a club whose department is unknown leaves department and league Null.
void TestQualifiables::licenceCompletion()
{
    QVariantMap r = AffecterLicencie(b.db, b.ui, "L1", QVariant(), options());
    QCOMPARE(r.value("nom").toString(), QStringLiteral("DUPONT"));
    QCOMPARE(r.value("prenom").toString(), QStringLiteral("Jean"));
    QCOMPARE(r.value("anneenaissance").toString(), QStringLiteral("12/05/1990"));
    QCOMPARE(r.value("noclub").toString(), QStringLiteral("059002"));
    QCOMPARE(r.value("nodept").toString(), QStringLiteral("059"));
    QCOMPARE(r.value("noligue").toString(), QStringLiteral("HDF"));
    QCOMPARE(r.value("nationalite").toString(), QStringLiteral("Fra"));
    QCOMPARE(r.value("categorie").toString(), QStringLiteral("SE")); // no date: the licensee's own

    clubMaitre = true;
    r = AffecterLicencie(b.db, b.ui, "L1", "2025-03-15", options());
    QCOMPARE(r.value("noclub").toString(), QStringLiteral("059001"));
    QVERIFY(!r.value("categorie").isNull());

    r = AffecterLicencie(b.db, b.ui, "L2", QVariant(), options());
    QCOMPARE(r.value("noclub").toString(), QStringLiteral("999001"));
    QVERIFY(r.value("nodept").isNull());
    QVERIFY(r.value("noligue").isNull());
    QCOMPARE(r.value("nationalite").toString(), QStringLiteral("Bel"));

    r = AffecterLicencie(b.db, b.ui, "L3", QVariant(), options()); // club not in tClub: kept
    QCOMPARE(r.value("noclub").toString(), QStringLiteral("123456"));
    QVERIFY(r.value("nationalite").isNull());

    r = AffecterLicencie(b.db, b.ui, "NONE", QVariant(), options());
    for (const char *c :
         {"nom", "prenom", "sexe", "anneenaissance", "noclub", "nodept", "noligue", "nationalite", "categorie"})
        QVERIFY2(r.contains(c) && r.value(c).isNull(), c);
}

void TestQualifiables::eventCompletion()
{
    EpreuveQualifiable e = AffecterEpreuve(b.db, "CRO");
    QCOMPARE(e.nomCourse.toString(), QStringLiteral("Cross long"));
    QVERIFY(!e.epreuveDuree);
    e = AffecterEpreuve(b.db, "960");
    QVERIFY(e.epreuveDuree);
    e = AffecterEpreuve(b.db, "929"); // unknown, still a duration code
    QVERIFY(e.nomCourse.isNull());
    QVERIFY(e.epreuveDuree);
}

// Master clubs on: a club with a master club takes it; off: the licensee's
// club comes back for every row of that licence.
void TestQualifiables::clubUpdate()
{
    const qint64 a = b.ajouter(avec(qualiftest::croisL1(3000), {{"noclub", "059002"}}));
    const qint64 c = b.ajouter(avec(qualiftest::croisL1(3100), {{"noclub", "999001"}}));
    const qint64 d = b.ajouter(avec(qualiftest::croisL1(3100), {{"noclub", "059002"}}));
    const QSet<qint64> seule{a};
    QCOMPARE(MajClubQualifiables(b.db, true, &seule), 1);
    QCOMPARE(b.valeur(a, "noclub").toString(), QStringLiteral("059001"));
    QCOMPARE(b.valeur(d, "noclub").toString(), QStringLiteral("059002"));
    MajClubQualifiables(b.db, false, nullptr);
    for (qint64 no : {a, c, d})
        QCOMPARE(b.valeur(no, "noclub").toString(), QStringLiteral("059002"));
}

exchange::ContexteFichier TestQualifiables::importer(const QByteArray &texte, QStringList *cles,
                                                     exchange::FormatQualifiables format)
{
    EchangeQualifiables owner(
        b.db, [this] { return etat; }, [this] { return options(); });
    exchange::ImportQualifiables imp(owner, format);
    exchange::ContexteFichier c;
    c.Fichier = format == exchange::FormatQualifiables::TexteEchange ? ecrire("import.txt", texte)
                                                                     : ecrire("import.xml", texte);
    b.ui.answer(Answer::Yes); // the confirmation
    b.ui.answer(Answer::Yes); // keep an import with rejected lines
    exchange::ImporterFichierTexte(b.db, b.ui, c, imp, {.fichierLog = dossier.filePath("ErrImport.log")});
    if (cles)
        *cles = imp.enregistrements();
    return c;
}

exchange::FinImport TestQualifiables::importerFichier(const QByteArray &octets, Answer reponse)
{
    EchangeQualifiables owner(
        b.db, [this] { return etat; }, [this] { return options(); });
    exchange::ImportQualifiables imp(owner, exchange::FormatQualifiables::TexteEchange);
    exchange::ContexteFichier c;
    c.Fichier = ecrire("import.txt", octets);
    c.MsgFin = QStringLiteral("Importation des athlètes qualifiables terminée avec succès.");
    b.ui.answer(reponse);
    return exchange::ImporterFichierTexte(b.db, b.ui, c, imp, {.fichierLog = dossier.filePath("ErrImport.log")}).fin;
}

namespace
{
QByteArray texteImport(const QList<QStringList> &lignes, const QStringList &colonnes)
{
    QByteArray t = colonnes.join('\t').toLatin1() + "\r\n" + colonnes.join('\t').toLatin1() + "\r\n";
    for (const QStringList &l : lignes)
        t += l.join('\t').toLatin1() + "\r\n";
    return t;
}
const QStringList kColonnes = {"nolicence", "nom",       "prenom",       "sexe",    "anneenaissance",
                               "categorie", "noclub",    "nodept",       "noligue", "nationalite",
                               "codeappel", "nomcourse", "performancen", "duree",   "debutcompetition",
                               "qualif",    "place"};
} // namespace

// The rules of one imported row: the event from its code, the club from the
// licensee (or the file when none), nationality in proper case, the
// duration flag and mask from `duree`, the category computed at the
// competition's date for an athlete the licensees lack.
void TestQualifiables::importRules()
{
    etat.niveau = 2;
    QStringList cles;
    const exchange::ContexteFichier c = importer(
        texteImport(
            {{"L1", "DUPONT", "Jean", "M", "1990", "V1", "999001", "999", "ZZ", "FRA", "CRO", "x", "3025", "",
              "15/03/2025", "q", "1"},
             {"", "SANS", "Licence", "F", "1995", "CA", "062002", "059", "HDF", "ita", "", "Route", "3600", "1",
              "15/03/2025", "", ""},
             {"L9", "INCONNU", "Paul", "", "1990", "", "059009", "099", "", "", "SEM", "", "123", "", "", "", ""},
             {"L3", "PETIT", "Luc", "M", "1992", "SE", "", "", "", "", "ZZZ", "Autre", "1", "", "", "", ""},
             {"L3", "PETIT", "Luc", "M", "1992", "SE", "059001", "059", "HDF", "", "CRO", "", "3100", "", "", "", ""},
             {"L2", "MARTIN", "Paul", "M", "1991", "SE", "059001", "059", "HDF", "", "CRO", "", "3200", "", "", "",
              ""}},
            kColonnes),
        &cles);
    QCOMPARE(c.NbValides, 6);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(cles.size(), 6);
    const QList<QVariantMap> rows = b.db.rows("SELECT * FROM tQualifiable ORDER BY noqualifiable");
    QCOMPARE(rows.size(), 6);
    // A licensee whose club is unknown: no club, whatever the file holds; a
    // club whose department is unknown: its number alone.
    QVERIFY(rows.at(4).value("noclub").isNull() && rows.at(4).value("nodept").isNull() &&
            rows.at(4).value("noligue").isNull());
    QCOMPARE(rows.at(5).value("noclub").toString(), QStringLiteral("999001"));
    QVERIFY(rows.at(5).value("nodept").isNull() && rows.at(5).value("noligue").isNull());
    // An event code the event table lacks gives neither code nor race.
    const QVariantMap &faux = rows.at(3);
    QCOMPARE(faux.value("nom").toString(), QStringLiteral("PETIT"));
    QCOMPARE(faux.value("categorie").toString(), QStringLiteral("SE"));
    QVERIFY(faux.value("debutcompetition").isNull() && faux.value("place").isNull());
    QVERIFY(faux.value("codeappel").isNull() && faux.value("nomcourse").isNull());
    QCOMPARE(faux.value("performancen").toInt(), 1);
    const QVariantMap &l1 = rows.at(0);
    QCOMPARE(l1.value("nomcourse").toString(), QStringLiteral("Cross long"));
    QCOMPARE(l1.value("codeappel").toString(), QStringLiteral("CRO"));
    QCOMPARE(l1.value("noclub").toString(), QStringLiteral("059002")); // the licensee's, not the file's
    QCOMPARE(l1.value("nodept").toString(), QStringLiteral("059"));
    QCOMPARE(l1.value("noligue").toString(), QStringLiteral("HDF"));
    QCOMPARE(l1.value("categorie").toString(), QStringLiteral("SE")); // the licensee's
    QCOMPARE(l1.value("nationalite").toString(), QStringLiteral("Fra"));
    QCOMPARE(l1.value("performance").toString(), QStringLiteral("30'25''"));
    QCOMPARE(l1.value("epreuveduree").toInt(), 0);
    QCOMPARE(l1.value("niveaucompet").toString(), QStringLiteral("2"));
    QCOMPARE(l1.value("debutcompetition").toString(), QStringLiteral("2025-03-15"));
    const QVariantMap &sans = rows.at(1);
    QVERIFY(sans.value("codeappel").isNull());
    QCOMPARE(sans.value("nomcourse").toString(), QStringLiteral("Route"));
    QCOMPARE(sans.value("noclub").toString(), QStringLiteral("062002"));
    QCOMPARE(sans.value("nodept").toString(), QStringLiteral("059"));
    QCOMPARE(sans.value("nationalite").toString(), QStringLiteral("Ita"));
    QCOMPARE(sans.value("epreuveduree").toInt(), -1);
    QCOMPARE(sans.value("performance").toString(), QStringLiteral("3km600m"));
    // Birth year and sex without a licensee: the category is computed at the
    // date cell, whatever the file says.
    QCOMPARE(sans.value("categorie").toString(), QStringLiteral("SE"));
    const QVariantMap &inconnu = rows.at(2);
    QCOMPARE(inconnu.value("codeappel").toString(), QStringLiteral("SEM"));
    QCOMPARE(inconnu.value("nomcourse").toString(), QString()); // the event has no name
    QVERIFY(inconnu.value("nodept").isNull());                  // 099 is no department
    QVERIFY(inconnu.value("categorie").toString().isEmpty());
    QCOMPARE(log(), QString());
}

// The same athlete, event and race again: a strictly better performance
// replaces the stored row (keeping its number), an equal or worse one is
// skipped. Without a performance on either side nothing can be compared:
// the row is added beside the stored one, which keeps its own. A
// performance the row cannot store refuses it, its column named in the log.
void TestQualifiables::importReplaces_data()
{
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<QString>("duree");
    QTest::addColumn<QString>("nouvelle");
    QTest::addColumn<QString>("resultat"); // the stored row's performance after
    QTest::addColumn<QString>("ecrite");   // "replaced", "added", "skipped" or "refused"
    QTest::newRow("better time") << "3000"
                                 << ""
                                 << "2900"
                                 << "2900"
                                 << "replaced";
    QTest::newRow("equal time") << "3000"
                                << ""
                                << "3000"
                                << "3000"
                                << "skipped";
    QTest::newRow("worse time") << "3000"
                                << ""
                                << "3100"
                                << "3000"
                                << "skipped";
    QTest::newRow("farther") << "3000"
                             << "1"
                             << "3100"
                             << "3100"
                             << "replaced";
    QTest::newRow("shorter") << "3000"
                             << "1"
                             << "2900"
                             << "3000"
                             << "skipped";
    QTest::newRow("none stored") << ""
                                 << ""
                                 << "3100"
                                 << ""
                                 << "added";
    QTest::newRow("none imported") << "3000"
                                   << ""
                                   << ""
                                   << "3000"
                                   << "added";
    QTest::newRow("none on both sides") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "added";
    QTest::newRow("unreadable performance") << "3000"
                                            << ""
                                            << "12x"
                                            << "3000"
                                            << "refused";
}

void TestQualifiables::importReplaces()
{
    QFETCH(QString, stockee);
    QFETCH(QString, duree);
    QFETCH(QString, nouvelle);
    QFETCH(QString, resultat);
    QFETCH(QString, ecrite);
    const QStringList cols = {"nolicence", "nom", "codeappel", "nomcourse", "performancen", "duree"};
    importer(texteImport({{"L1", "DUPONTEL", "CRO", "", stockee, duree}}, cols));
    const qint64 no = b.db.scalar("SELECT noqualifiable FROM tQualifiable").toLongLong();
    QStringList cles;
    const auto c = importer(texteImport({{"L1", "dupont", "CRO", "", nouvelle, duree}}, cols), &cles);
    const bool refusee = ecrite == u"refused";
    QCOMPARE(c.NbValides, refusee ? 0 : 1);
    QCOMPARE(c.NbInvalides, refusee ? 1 : 0);
    QCOMPARE(b.compte(), ecrite == u"added" ? 2 : 1);
    QCOMPARE(b.valeur(no, "performancen").toString(), resultat);
    if (ecrite == u"replaced") {
        QCOMPARE(cles, QStringList{QString::number(no) + "C"});
    } else if (ecrite == u"added") {
        const qint64 ajoute = b.db.scalar("SELECT max(noqualifiable) FROM tQualifiable").toLongLong();
        QVERIFY(ajoute != no);
        QCOMPARE(cles, QStringList{QString::number(ajoute) + "C"});
        QCOMPARE(b.valeur(ajoute, "performancen").toString(), nouvelle);
    } else {
        QCOMPARE(cles, QStringList());
    }
    QCOMPARE(log().contains("Ligne: 1 -> performancen : "), refusee);
}

// The stored row of the same athlete and race is found whatever the case
// of the race's letters, accented capitals included (the names reach the
// match without their accents: the load cleans them).
void TestQualifiables::importMatchesWhateverTheCase_data()
{
    QTest::addColumn<QString>("nomStocke");
    QTest::addColumn<QString>("courseStockee");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("course");
    QTest::addColumn<bool>("remplace");
    QTest::newRow("mêmes textes") << "Léger"
                                  << "Course élite"
                                  << "Léger"
                                  << "Course élite" << true;
    QTest::newRow("nom en capitales") << "LÉGER"
                                      << "Course élite"
                                      << "Léger"
                                      << "Course élite" << true;
    QTest::newRow("course en capitales") << "Léger"
                                         << "COURSE ÉLITE"
                                         << "Léger"
                                         << "course élite" << true;
    QTest::newRow("autre course") << "Léger"
                                  << "Course élite"
                                  << "Léger"
                                  << "Course open" << false;
    QTest::newRow("autre nom") << "Léger"
                               << "Course élite"
                               << "Lefort"
                               << "Course élite" << false;
}

void TestQualifiables::importMatchesWhateverTheCase()
{
    QFETCH(QString, nomStocke);
    QFETCH(QString, courseStockee);
    QFETCH(QString, nom);
    QFETCH(QString, course);
    QFETCH(bool, remplace);
    const QStringList cols = {"nolicence", "nom", "codeappel", "nomcourse", "performancen", "duree"};
    importer(texteImport({{"L1", nomStocke, "", courseStockee, "3000", ""}}, cols));
    const qint64 no = b.db.scalar("SELECT noqualifiable FROM tQualifiable").toLongLong();
    importer(texteImport({{"L1", nom, "", course, "2900", ""}}, cols));
    QCOMPARE(b.compte(), remplace ? 1 : 2);
    QCOMPARE(b.valeur(no, "performancen").toInt(), remplace ? 2900 : 3000);
}

// A source lacking a column the match needs is refused as a whole.
void TestQualifiables::importRefusesMissingColumn()
{
    b.ajouter(qualiftest::croisL1(3000));
    const auto c = importer(texteImport({{"L1", "DUPONT", "CRO", "2900"}}, {"nolicence", "nom", "codeappel", "x"}));
    QVERIFY2(b.ui.messageTexts().join(" ").contains("nomcourse"), qPrintable(b.ui.messageTexts().join(" | ")));
    QCOMPARE(b.compte(), 1);
    QCOMPARE(b.compte("SELECT performancen FROM tQualifiable"), 3000);
    Q_UNUSED(c);
}

// A column that a rule reads and the source lacks: that column fails on
// every row, each failing column logged, and the row is refused.
void TestQualifiables::importColumnARuleLacks()
{
    QStringList cles;
    const auto c = importer(texteImport({{"L9", "INCONNU", "", "", "3025", "062002", "M", "1990"}},
                                        {"nolicence", "nom", "codeappel", "nomcourse", "performancen", "noclub", "sexe",
                                         "anneenaissance", "categorie"}),
                            &cles);
    QCOMPARE(c.NbValides, 0);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(cles, QStringList());
    QCOMPARE(b.compte(), 0);
    QCOMPARE(log().count("Ligne: 1 -> "), 3);
    for (const char *l : {"Ligne: 1 -> performancen : La colonne duree est absente",
                          "Ligne: 1 -> noclub : La colonne nodept est absente",
                          "Ligne: 1 -> categorie : La colonne debutcompetition est absente"})
        QVERIFY2(log().contains(QString::fromUtf8(l)), qPrintable(log()));
}

// A column that fails refuses its row: nothing of it is written (the stored
// row it would replace stays whole), it counts invalid and the log names
// the column. A performance is digits alone: a text the runtime would still
// read as a number is none.
void TestQualifiables::importFailingColumnRefusesItsRow_data()
{
    QTest::addColumn<QVariantMap>("valeurs"); // over a row that would replace the stored one
    QTest::addColumn<QString>("colonne");     // the column logged
    QTest::addColumn<bool>("stockee");        // a stored row of the same athlete and race
    const auto perf = [](const char *texte) { return QVariantMap{{"performancen", texte}}; };
    QTest::newRow("negative with a comma") << perf("-3105,25") << "performancen" << true;
    QTest::newRow("spaces and a comma") << perf("3 105,25") << "performancen" << true;
    QTest::newRow("spaces and a comma, nothing stored") << perf("3 105,25") << "performancen" << false;
    QTest::newRow("exponent") << perf("1e3") << "performancen" << true;
    QTest::newRow("comma alone") << perf(",25") << "performancen" << false;
    QTest::newRow("beyond 32 bits") << perf("12345678901") << "performancen" << true;
    QTest::newRow("status text") << perf("DNF") << "performancen" << false;
    QTest::newRow("place too long") << QVariantMap{{"place", "123456789012"}} << "place" << true;
    QTest::newRow("date that is none") << QVariantMap{{"debutcompetition", "32/13/2025"}} << "debutcompetition" << true;
    QTest::newRow("category of a birth year that is none")
        << QVariantMap{{"anneenaissance", "19x0"}, {"sexe", "M"}} << "categorie" << false;
}

void TestQualifiables::importFailingColumnRefusesItsRow()
{
    QFETCH(QVariantMap, valeurs);
    QFETCH(QString, colonne);
    QFETCH(bool, stockee);
    if (stockee)
        b.ajouter({{"nolicence", "L9"},
                   {"nom", "LEGRAND"},
                   {"codeappel", "CRO"},
                   {"nomcourse", "Cross long"},
                   {"performancen", 2919},
                   {"performance", "29'19''"},
                   {"epreuveduree", 0},
                   {"place", 4},
                   {"niveaucompet", "0"}});
    const QList<QVariantMap> avant = b.db.rows("SELECT * FROM tQualifiable ORDER BY noqualifiable");
    const QStringList cols = {"nolicence",      "nom",   "codeappel", "nomcourse",
                              "performancen",   "duree", "place",     "debutcompetition",
                              "anneenaissance", "sexe",  "categorie"};
    QVariantMap ligne = {{"nolicence", "L9"},      {"nom", "LEGRAND"}, {"codeappel", "CRO"},
                         {"performancen", "2800"}, {"place", "2"},     {"debutcompetition", "15/03/2025"},
                         {"categorie", "SE"}};
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        ligne.insert(it.key(), it.value());
    QStringList champs;
    for (const QString &c : cols)
        champs << ligne.value(c).toString();
    QStringList cles;
    const auto c = importer(texteImport({champs}, cols), &cles);
    QCOMPARE(c.NbValides, 0);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(cles, QStringList());
    QCOMPARE(b.db.rows("SELECT * FROM tQualifiable ORDER BY noqualifiable"), avant);
    QVERIFY2(log().contains("Ligne: 1 -> " + colonne + " : "), qPrintable(log()));
    QCOMPARE(log().count("Ligne: "), 1);
}

// Export, then import into an empty table: the same rows, field by field,
// fixed-duration rows keeping their metres, a row without date its category.
void TestQualifiables::exportImportRoundTrip_data()
{
    QTest::addColumn<QString>("forme");
    for (const char *forme : {"as written", "UTF-16 with its mark", "LF line ends", "a blank last line"})
        QTest::newRow(forme) << QString::fromLatin1(forme);
}

// The window's own export, read back as written or in the shapes a sound
// file takes once opened and saved elsewhere: the same rows. The team
// columns carry the athlete's club; a column the rows lack is empty, so
// every line has the heading lines' 53 fields.
void TestQualifiables::exportImportRoundTrip()
{
    QFETCH(QString, forme);
    b.ajouter({{"nolicence", "L1"},
               {"nom", "DUPONT"},
               {"prenom", "Jean"},
               {"sexe", "M"},
               {"anneenaissance", "1990"},
               {"categorie", "SE"},
               {"nationalite", "Fra"},
               {"noclub", "059002"},
               {"nodept", "059"},
               {"noligue", "HDF"},
               {"codeappel", "CRO"},
               {"nomcourse", "Cross long"},
               {"performancen", 3025},
               {"performance", "30'25''"},
               {"epreuveduree", 0},
               {"qualif", "q"},
               {"place", 3},
               {"lieucompetition", "Lille"},
               {"nomcompetition", "Cross"},
               {"debutcompetition", "2025-03-15"},
               {"niveaucompet", "0"}});
    b.ajouter({{"nolicence", "X7"},
               {"nom", "DURAND"},
               {"prenom", "Lea"},
               {"sexe", "F"},
               {"anneenaissance", "1995"},
               {"categorie", "SE"},
               {"noclub", "059001"},
               {"nodept", "059"},
               {"noligue", "HDF"},
               {"codeappel", "960"},
               {"nomcourse", "Heure"},
               {"performancen", 15230},
               {"performance", "15km230m"},
               {"epreuveduree", -1},
               {"place", 12},
               {"lieucompetition", "Arras"},
               {"nomcompetition", "Heure d'Arras"},
               {"debutcompetition", "2025-04-01"},
               {"niveaucompet", "0"}});
    // A row typed without its date, of a licence the licensees lack: its
    // category is the one it was exported with.
    b.ajouter({{"nolicence", "Z9"},
               {"nom", "ZOLA"},
               {"prenom", "Marc"},
               {"sexe", "M"},
               {"anneenaissance", "1960"},
               {"categorie", "V2"},
               {"codeappel", "CRO"},
               {"nomcourse", "Cross long"},
               {"performancen", 3310},
               {"performance", "33'10''"},
               {"epreuveduree", 0},
               {"lieucompetition", "Lille"},
               {"niveaucompet", "0"}});
    const QString champs = "nolicence, nom, prenom, sexe, anneenaissance, categorie, nationalite, noclub, nodept, "
                           "noligue, codeappel, nomcourse, performancen, performance, epreuveduree, qualif, place, "
                           "lieucompetition, nomcompetition, debutcompetition, niveaucompet";
    const QList<QVariantMap> avant = b.db.rows("SELECT " + champs + " FROM tQualifiable ORDER BY nom");

    EchangeQualifiables owner(
        b.db, [this] { return etat; }, [this] { return options(); });
    const QString fichier = dossier.filePath("export.txt");
    QCOMPARE(exchange::ExporterQualifiables(b.ui, fichier, owner), exchange::IssueExportQualifiables::Ecrit);
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray contenu = f.readAll();
    f.close();
    const QList<QByteArray> lignes = contenu.split('\n');
    QCOMPARE(lignes.size(), 6); // two heading lines, three rows, nothing after the last line end
    for (qsizetype i = 0; i < 5; ++i)
        QCOMPARE(lignes.at(i).count('\t'), 52);
    // DUPONT's line, field by field under the names of line 2.
    const auto decoupee = [&lignes](qsizetype i) { return lignes.at(i).chopped(1).split('\t'); }; // less its CR
    const QList<QByteArray> noms = decoupee(1);
    const QList<QByteArray> valeurs = decoupee(2);
    QMap<QString, QString> dupont;
    for (qsizetype i = 0; i < noms.size(); ++i)
        dupont.insert(QString::fromLatin1(noms.at(i)), QString::fromLatin1(valeurs.value(i)));
    QCOMPARE(dupont.value("nom"), QString("DUPONT"));
    QCOMPARE(dupont.value("nomequipe"), QString("Ac Nord section"));
    QCOMPARE(dupont.value("noclubequipe"), QString("059002"));
    QCOMPARE(dupont.value("nodeptequipe"), QString("059"));
    QCOMPARE(dupont.value("ligueequipe"), QString("HDF"));
    QCOMPARE(dupont.value("perfengagementn"), QString("3025"));
    QCOMPARE(dupont.value("debutcompetition"), QString("15/03/2025"));
    QCOMPARE(dupont.value("dossard"), QString());

    const QString texte = QString::fromLatin1(contenu);
    if (forme == u"UTF-16 with its mark")
        contenu = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(texte);
    else if (forme == u"LF line ends")
        contenu.replace("\r\n", "\n");
    else if (forme == u"a blank last line")
        contenu += "\r\n";
    SupprimerQualifiables(b.db, nullptr);
    importer(contenu);
    QCOMPARE(b.db.rows("SELECT " + champs + " FROM tQualifiable ORDER BY nom"), avant);
}

// A performance file imports each placed result as a row.
void TestQualifiables::performanceFileImports()
{
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EXPORT_QUOREL><SECTION_VER><VER NUM=\"1\"/></SECTION_VER>"
        "<SECTION_CC><CC CCTITRE=\"Cross de Lille\" CCVILLE=\"Lille\" CCDATE=\"20250315\"/></SECTION_CC>"
        "<SECTION_EE><EE EEREF=\"5\" EECAPP=\"CRO\" EELLOG=\"Seniors\"/><EE EEREF=\"6\" EECAPP=\"960\" "
        "EELLOG=\"Heure\"/></SECTION_EE><SECTION_PA>"
        "<PA PAREF=\"1\" PANOM=\"DUPONT\" PAPRENOM=\"Jean\" PAANNNAI=\"1990\" PASEXE=\"M\" PACAT=\"SE\" "
        "PANAT=\"FRA\" PALIC=\"L1\" PACLUB=\"059002\" PACLUBNOM=\"Ac\" PALIGUE=\"HDF\" PADEPT=\"059\"/>"
        "<PA PAREF=\"2\" PANOM=\"MARTIN\" PAPRENOM=\"Anne\" PAANNNAI=\"1995\" PASEXE=\"F\" PACAT=\"SE\" "
        "PANAT=\"FRA\" PALIC=\"654321\" PACLUB=\"059001\" PACLUBNOM=\"Sud\" PALIGUE=\"HDF\" PADEPT=\"059\"/>"
        "</SECTION_PA><SECTION_RST>"
        "<RST RSTREF=\"1\" STREF=\"5\" PAREF=\"1\" RSTPERF=\"3025\" RSTPERFC=\"30'25''\" RSTQUALIF=\"q\" "
        "RSTPLACE=\"1\"/>"
        "<RST RSTREF=\"2\" STREF=\"6\" PAREF=\"2\" RSTPERF=\"-15230\" RSTPERFC=\"15km230m\" RSTQUALIF=\"\" "
        "RSTPLACE=\"2\"/></SECTION_RST></EXPORT_QUOREL>\n";
    QStringList cles;
    const auto c = importer(xml, &cles, exchange::FormatQualifiables::FichierExportPerf);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(cles.size(), 2);
    QCOMPARE(b.compte("SELECT COUNT(*) FROM tQualifiable WHERE nolicence = 'L1' AND codeappel = 'CRO' AND "
                      "performancen = 3025 AND epreuveduree = 0 AND place = 1 AND lieucompetition = 'Lille'"),
             1);
    QCOMPARE(b.compte("SELECT COUNT(*) FROM tQualifiable WHERE nom = 'MARTIN' AND codeappel = '960' AND "
                      "performancen = 15230 AND epreuveduree = -1 AND performance = '15km230m'"),
             1);
    const QSet<qint64> importees = lignesImportees(cles);
    CalculCritereValid(b.db, {.niveau = 0, .lignes = &importees});
    QCOMPARE(b.compte("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid = 'Q'"), 1);
}

// Random import tables, fixed seeds: no crash, every data row stored or
// logged, and a refused source stores nothing.
void TestQualifiables::importFuzz()
{
    const QStringList valeurs = {"",
                                 "0",
                                 "L1",
                                 "L9",
                                 "DUPONT",
                                 "x",
                                 "3025",
                                 "-12",
                                 "abc",
                                 "99999999",
                                 "1",
                                 "CRO",
                                 "960",
                                 "ZZZ",
                                 "15/03/2025",
                                 "31/02/2025",
                                 "2025",
                                 "FRA",
                                 "059002",
                                 "\"",
                                 "'",
                                 "M",
                                 "F",
                                 "SE",
                                 "1990",
                                 "12345678901234567890",
                                 QString(300, u'x')};
    const QStringList nomsCoupes = {"nolicence", "nom", "prenom"};
    for (quint32 graine : {1u, 7u, 42u, 2026u}) {
        QRandomGenerator gen(graine);
        SupprimerQualifiables(b.db, nullptr);
        QStringList colonnes = kColonnes;
        const bool amputee = gen.bounded(4) == 0;
        if (amputee)
            colonnes.removeAll(colonnesRequises().at(static_cast<int>(gen.bounded(4))));
        QByteArray texte = colonnes.join('\t').toLatin1() + "\r\n" + colonnes.join('\t').toLatin1() + "\r\n";
        int lignes = 0;
        while (texte.size() < 1024 * 1024) {
            QStringList l;
            const int n = static_cast<int>(gen.bounded(colonnes.size() + 2));
            for (int i = 0; i < n; ++i) {
                QString v = valeurs.at(static_cast<int>(gen.bounded(valeurs.size())));
                // Over 255 characters only where the loader cuts it (a name)
                // or drops it (no column): elsewhere the whole file is refused,
                // checked below.
                if (v.size() > 255 && i < colonnes.size() && !nomsCoupes.contains(colonnes.at(i)))
                    v = QStringLiteral("x");
                l << v;
            }
            texte += l.join('\t').toLatin1() + "\r\n";
            ++lignes;
        }
        exchange::ContexteFichier c = importer(texte);
        if (amputee) {
            QCOMPARE(b.compte(), 0);
            continue;
        }
        // Every row the file gives is counted once: stored, skipped as no
        // better, or logged. A line of blanks alone gives no row.
        const auto table = exchange::ImportTable::load(dossier.filePath("import.txt"), {});
        const qsizetype donnees = table->rows().size();
        QCOMPARE(c.NbValides + c.NbInvalides, donnees + table->rejected().size());
        QVERIFY(donnees + table->rejected().size() > lignes / 2);
        // A value that cannot be written refuses its row; the rows whose
        // values all fit are kept.
        QVERIFY(c.NbValides > 0);
        QVERIFY(b.compte() <= c.NbValides);
        QCOMPARE(b.db.transactionDepth(), 0);
    }
    // A value over 255 characters in a column that is no name refuses the
    // whole file: nothing stored, the error told.
    SupprimerQualifiables(b.db, nullptr);
    const QByteArray entete = kColonnes.join('\t').toLatin1() + "\r\n";
    QStringList ligne(kColonnes.size(), QStringLiteral("1"));
    ligne[kColonnes.indexOf("anneenaissance")] = QString(300, u'9');
    b.ui.messages.clear();
    importer(entete + entete + ligne.join('\t').toLatin1() + "\r\n");
    QCOMPARE(b.compte(), 0);
    QCOMPARE(b.db.transactionDepth(), 0);
    QVERIFY2(b.ui.lastMessage().contains("anneenaissance"), qPrintable(b.ui.lastMessage()));
}

// The print's rows: ordered by race then code descending, the code followed
// by "?" unless it is Q, the nationality as its label, the minimum of the
// window's level; the page model carries the legend and the level.
void TestQualifiables::printRows()
{
    b.ajouter(avec(qualiftest::croisL1(3000), {{"criterevalid", "Q"}, {"nationalite", "BEL"}}));
    b.ajouter(avec(qualiftest::croisL1(3100), {{"criterevalid", "L"}, {"nationalite", "fra"}}));
    b.ajouter(avec(qualiftest::croisL1(3200), {{"nomcourse", "Autre"}, {"criterevalid", QVariant()}}));
    etat.niveau = 3;
    const QList<QVariantMap> lignes = lignesImpressionQualifiables(b.db, etat);
    QCOMPARE(lignes.size(), 3);
    QCOMPARE(lignes.at(0).value("nomcourse").toString(), QStringLiteral("Autre"));
    QCOMPARE(lignes.at(0).value("criterevalid").toString(), QStringLiteral("?"));
    QCOMPARE(lignes.at(1).value("criterevalid").toString(), QStringLiteral("Q"));
    QCOMPARE(lignes.at(1).value("nationalite").toString(), QStringLiteral("(Bel)"));
    QCOMPARE(lignes.at(2).value("criterevalid").toString(), QStringLiteral("L?"));
    QCOMPARE(lignes.at(2).value("nationalite").toString(), QString());
    QCOMPARE(lignes.at(1).value("minima").toString(), QStringLiteral("30'00''"));
    QVERIFY(legendeCritereValid().endsWith("_ non qualifié\r\n"));

    QTemporaryDir dir;
    printing::cImpression moteur(b.ui, dir.filePath("posteImpr.db"));
    moteur.base().setAttenteEssai(0);
    ImpressionQualifiables objet(b.db, b.ui, [this] { return etat; });
    reports::ReportDesign *design = objet.Imprime(moteur, ImpressionQualifiables::demande());
    QVERIFY(design);
    const auto pages =
        reports::layoutReport(*design, reports::ReportData::load(moteur.base().bdd(), design->tablesRead()));
    QVERIFY(pages);
    QCOMPARE(pages->orientation, QPageLayout::Landscape);
    QStringList textes;
    for (int p = 0; p < pages->pageCount(); ++p)
        textes += pages->texts(p);
    const QString tout = textes.join('\n');
    QVERIFY2(tout.contains("Gestion des qualifiables") && tout.contains("Niveau National"), qPrintable(tout));
    QVERIFY2(tout.contains("L?") && tout.contains("30'00''") && tout.contains("T licence <> COMP"), qPrintable(tout));
    // The pictures of the parameters: both heading ones and the foot one on
    // every page.
    const QString logo = dir.filePath("logo.png");
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(logo));
    const auto illustrees =
        reports::layoutReport(*design, reports::ReportData::load(moteur.base().bdd(), design->tablesRead()),
                              {.pictures = {logo, logo, logo}});
    QVERIFY(illustrees);
    for (const reports::Page &page : illustrees->pages)
        QCOMPARE(std::count_if(page.items.cbegin(), page.items.cend(),
                               [](const reports::PageItem &i) { return i.kind == reports::PageItem::Kind::Picture; }),
                 3);

    FiltreQualifiables vide;
    vide.lieu = QStringLiteral("Nulle part");
    etat.filtre = vide;
    QVERIFY(!objet.Imprime(moteur, ImpressionQualifiables::demande()));
    QCOMPARE(b.ui.lastMessage(), QStringLiteral("Aucune donnée à imprimer !"));
}

// The print measures its texts in their fonts, which needs a GUI application.
void TestQualifiables::importHostileCells_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    const QStringList cellules{"abc", "NULL", "1e3", "5-", "1,5", "12:30:45", "99:99:99", "-500", QString(200, u'7')};
    for (const char *colonne : {"performancen", "place", "duree"})
        for (const QString &cellule : cellules)
            QTest::addRow("%s, %s", colonne, qPrintable(cellule.left(12))) << QString::fromLatin1(colonne) << cellule;
}

// A number cell that is not digits alone refuses its row, told with its
// column; the other rows are stored and no success is said.
void TestQualifiables::importHostileCells()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    const QStringList cols = {"nolicence", "nom", "codeappel", "nomcourse", "performancen", "duree", "place"};
    QStringList hostile = {"L2", "HOSTILE", "", "Cross", "3100", "", "2"};
    hostile[cols.indexOf(colonne)] = cellule;
    QCOMPARE(importerFichier(texteImport({{"L1", "DUPONT", "", "Cross", "3025", "", "1"}, hostile}, cols), Answer::Yes),
             exchange::FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(b.db, "SELECT nom FROM tQualifiable"), QStringList{"DUPONT"});
    QVERIFY2(log().contains("Ligne: 2 -> " + colonne + " : "), qPrintable(log()));
    QVERIFY(!b.ui.messageTexts().contains("Importation des athlètes qualifiables terminée avec succès."));
}

void TestQualifiables::importHostileShapes_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<bool>("donne"); // the file gives its athlete
    const QString entete = QStringLiteral("nolicence\tnom\tcodeappel\tnomcourse\tperformancen\tduree\r\n");
    const QString texte = entete + entete + QStringLiteral("L1\tDUPONT\t\tDéfi\t3025\t\r\n");
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("header alone") << (entete + entete).toLatin1() << false;
    QTest::newRow("blank lines") << (entete + entete + "\r\n  \r\n\t\t\r\n").toLatin1() << false;
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + texte.toUtf8() << true;
    QByteArray seize = utf16(texte);
    QTest::newRow("UTF-16") << seize << true;
}

// A file that gives no athlete is refused and told, no success said; one
// in UTF-8 or UTF-16 is read as such.
void TestQualifiables::importHostileShapes()
{
    QFETCH(QByteArray, octets);
    QFETCH(bool, donne);
    const exchange::FinImport fin = importerFichier(octets, Answer::Yes);
    if (!donne) {
        QCOMPARE(fin, exchange::FinImport::Annule);
        QVERIFY2(b.ui.lastMessage().contains("Aucun athlète qualifiable n'a été importé."),
                 qPrintable(b.ui.lastMessage()));
        QCOMPARE(b.compte(), 0);
        return;
    }
    QCOMPARE(fin, exchange::FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(b.db, "SELECT nom || ':' || nomcourse || ':' || performancen FROM tQualifiable"),
             QStringList{"DUPONT:Défi:3025"});
}

// A licence number is taken as it stands: a NUL inside it refuses its row
// (cleaned away, "4", NUL, "2" was stored as another person's number, 42).
void TestQualifiables::importLicenceTakenAsItStands()
{
    const QStringList cols = {"nolicence", "nom", "codeappel", "nomcourse", "performancen", "duree", "place"};
    const QString nul = QStringLiteral("4") + QChar(0) + QStringLiteral("2");
    QCOMPARE(importerFichier(texteImport({{"L1", "DUPONT", "", "Cross", "3025", "", "1"},
                                          {nul, "NUL", "", "Cross", "3100", "", "2"}},
                                         cols),
                             Answer::Yes),
             exchange::FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(b.db, "SELECT nom || ':' || nolicence FROM tQualifiable"), QStringList{"DUPONT:L1"});
    QVERIFY2(log().contains("ligne 4\r\n     « 4?2 » n'est pas un numéro de licence (colonne « nolicence »)"),
             qPrintable(log()));
    QVERIFY(!b.ui.messageTexts().contains("Importation des athlètes qualifiables terminée avec succès."));
}

QTEST_MAIN(TestQualifiables)
#include "tst_qualifiables.moc"
