// The text import driver and the line-by-line imports: the header checks,
// rejected lines and their log, keep or undo, line ends, the criteria and
// chronometer files, and random files that must never harm the database.

#include "ImportFixture.h"
#include "QualifiablesOwner.h"

#include "exchange/ChronoFile.h"
#include "exchange/CriteriaImport.h"
#include "exchange/ExchangeText.h"
#include "exchange/ImportTable.h"
#include "exchange/PerformanceFile.h"
#include "exchange/Qualifiables.h"
#include "testsupport/DatabaseRows.h"

#include <QDomDocument>
#include <QRandomGenerator>
#include <QTest>

using namespace qp;
using namespace qp::exchange;
using importtest::QualifiablesTable;

class TestTextImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.createTemplate(); }
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void headerRefused_data();
    void headerRefused();
    void criteriaColumnsOfLine2_data();
    void criteriaColumnsOfLine2();
    void emptyFiles_data();
    void emptyFiles();
    void criteriaBlankLineIsNoLine();
    void criteriaRulesAndLog();
    void criteriaUndoRestoresTable();
    void criteriaNumberCellRefusesItsLine_data();
    void criteriaNumberCellRefusesItsLine();
    void criteriaMinimumComputedWhateverTheFile_data();
    void criteriaMinimumComputedWhateverTheFile();
    void escapeStopsNoImport_data();
    void escapeStopsNoImport();
    void endBoxBeforeReady_data();
    void endBoxBeforeReady();
    void keptPartialImportTellsItsRowsFirst();
    void countBoxLeavesDatabaseFree_data();
    void countBoxLeavesDatabaseFree();
    void fileChangedBeforeKeep();
    void malformedLines_data();
    void malformedLines();
    void chronoTimeTheMaskCannotTake();
    void lineEnds_data();
    void lineEnds();
    void chronoRoundTrip_data();
    void chronoRoundTrip();
    void bibAndTimeLists();
    void performanceFileRows();
    void performanceFileRefused_data();
    void performanceFileRefused();
    void qualifiablesExportColumns();
    void qualifiablesRoundTrip();
    void fuzz_data();
    void fuzz();

private:
    void addCriteria(const QString &categorie);
    importtest::Fixture f;
};

void TestTextImport::addCriteria(const QString &categorie)
{
    f.db.exec("INSERT INTO tClassementEquipe (categorie, sexe, notypecompet, niveaucompet, typecross) "
              "VALUES (?, 'M', '1', 'Dep', 'CC')",
              {categorie});
}

void TestTextImport::headerRefused_data()
{
    QTest::addColumn<int>("kind"); // 0 criteria, 1 chronometer
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("column");
    QTest::newRow("twice") << 0 << QByteArray("categorie\tsexe\tCATEGORIE") << 3191 << "« categorie »";
    QTest::newRow("chrono twice") << 1 << QByteArray("dossard\tDOSSARD") << 3191 << "« dossard »";
}

void TestTextImport::headerRefused()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, header);
    QFETCH(int, number);
    QFETCH(QString, column);
    addCriteria("SE");
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (1, 3000)");
    const QByteArray before = f.snapshot({"tClassementEquipe", "tChrono"});
    const QString path = f.write("f.txt", "labels\r\n" + header + "\r\nSE\t1\r\n");
    ImportCriteres criteres(TableCriteres::ClassementEquipe);
    ImportFichierChrono chrono;
    TextImporter &importer = kind == 0 ? static_cast<TextImporter &>(criteres) : chrono;
    const IssueImport issue = f.run(importer, path);
    QCOMPARE(issue.fin, FinImport::Echec);
    QCOMPARE(issue.erreur, number);
    QVERIFY2(f.ui.lastMessage().contains(column), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.snapshot({"tClassementEquipe", "tChrono"}), before);
}

void TestTextImport::criteriaColumnsOfLine2_data()
{
    QTest::addColumn<bool>("qualif");
    QTest::addColumn<QByteArray>("lines"); // line 2 and on
    QTest::addColumn<int>("erreur");       // the error that stops the import, 0 for none
    QTest::addColumn<int>("rows");         // the table's rows once imported
    // Nothing refuses the file up front: a key field the file leaves without
    // value is refused by the team table alone.
    QTest::newRow("team criteria without categorie")
        << false << QByteArray("sexe\tnotypecompet\tniveaucompet\ttypecross\r\nM\t1\tDep\tCC\r\n") << 3058 << 0;
    QTest::newRow("team criteria without typecross")
        << false << QByteArray("categorie\tsexe\tnotypecompet\tniveaucompet\r\nSE\tM\t1\tDep\r\n") << 3058 << 0;
    QTest::newRow("qualification criteria without the three")
        << true << QByteArray("codeappel\tperfmin\r\n242\t30'00''\r\n") << 0 << 1;
    QTest::newRow("a column of no field, never valued")
        << false
        << QByteArray("categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcouleur\r\n"
                      "SE\tM\t1\tDep\tCC\t\r\nCA\tM\t1\tDep\tCC\r\n")
        << 0 << 2;
    QTest::newRow("a column of no field, valued")
        << false
        << QByteArray("categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcouleur\r\n"
                      "SE\tM\t1\tDep\tCC\t\r\nCA\tM\t1\tDep\tCC\tbleu\r\n")
        << 3265 << 0;
    // A line is read for as many columns as the table has fields (16): the
    // seventeenth column is never read, whatever it names.
    QTest::newRow("a column beyond the table's fields")
        << false
        << QByteArray("categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcodeappel\tclassementpt\t"
                      "nbathleteind\tnbhind\tnbfind\tnbathleteeq\tnbetrangeraut\tnbmuteaut\tcodeetranger\t"
                      "codemute\tcategorieaut\tcouleur\r\n"
                      "SE\tM\t1\tDep\tCC\t\t\t\t\t\t\t\t\t\t\t\tbleu\r\n")
        << 0 << 1;
}

// The requirements of a criteria file apply to the columns its line 2
// names; the table refuses what it cannot hold.
void TestTextImport::criteriaColumnsOfLine2()
{
    QFETCH(bool, qualif);
    QFETCH(QByteArray, lines);
    QFETCH(int, erreur);
    QFETCH(int, rows);
    addCriteria("OLD");
    const QString table = qualif ? "tClassementQualif" : "tClassementEquipe";
    const QByteArray before = f.snapshot({table});
    ImportCriteres importer(qualif ? TableCriteres::ClassementQualif : TableCriteres::ClassementEquipe);
    const IssueImport issue = f.run(importer, f.write("crit.txt", "l\r\n" + lines));
    if (erreur != 0) {
        QCOMPARE(issue.fin, FinImport::Echec);
        QCOMPARE(issue.erreur, erreur);
        QCOMPARE(f.snapshot({table}), before);
        return;
    }
    QVERIFY2(issue.fin == FinImport::Termine, qPrintable(f.ui.messageTexts().join('|')));
    QCOMPARE(f.ui.lastMessage(), QString("Importation terminée."));
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM " + table).toInt(), rows);
}

void TestTextImport::emptyFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("vide"); // refused as an empty import file
    QTest::newRow("empty") << QByteArray() << true;
    // The import replaces the whole table: a file that gives no criterion is
    // refused before anything is deleted.
    QTest::newRow("labels only") << QByteArray("labels\r\n") << false;
    QTest::newRow("header lines only") << QByteArray("l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n")
                                       << false;
    QTest::newRow("header lines and blank lines")
        << QByteArray("l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n\r\n  \r\n\t\t\r\n") << false;
}

void TestTextImport::emptyFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, vide);
    addCriteria("SE");
    const QByteArray before = f.snapshot({"tClassementEquipe"});
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const IssueImport issue = f.run(importer, f.write("f.txt", bytes));
    if (!vide) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
        QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("ne donne aucune ligne à importer")),
                 qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().endsWith(QStringLiteral("Aucun critère n'a été supprimé.")));
        QVERIFY(!f.ui.lastMessage().contains(QStringLiteral("succès")));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Echec);
    QCOMPARE(issue.erreur, customError(863));
    QVERIFY(f.ui.lastMessage().startsWith(QStringLiteral("Fichier d'importation vide !")));
    QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
}

// A blank line of a criteria file is one empty field: its first column's
// requirement rejects it, logged and counted.
// A blank line is no record: between two criteria, it neither refuses a
// line nor asks whether to keep the others.
void TestTextImport::criteriaBlankLineIsNoLine()
{
    const QString path = f.write("crit.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                                             "SEM\tM\t1\tDep\tCC\r\n"
                                             "\r\n"
                                             "SEF\tF\t1\tDep\tCC\r\n");
    ContexteFichier c;
    c.MsgFin = QStringLiteral("Importation terminée.");
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(f.log(), QByteArray());
    QCOMPARE(f.ui.messageTexts(), QStringList{"Importation terminée."});
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tClassementEquipe").toInt(), 2);
}

void TestTextImport::criteriaRulesAndLog()
{
    addCriteria("OLD");
    const QString path = f.write("crit.txt", "Cat\tSx\tType\tNiv\tCross\tMute\r\n"
                                             "categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcodemute\r\n"
                                             "sem\tm\t1\tdep\tcl\t5\r\n" // 3 kept, cased
                                             "SEF\tF\t1\tDep\tXC\t\r\n"  // 4 bad cross
                                             "\tF\t1\tDep\tCC\t\r\n"     // 5 no category
                                             "SEM\tM\t1\tDep\tCL\t\r\n"  // 6 duplicate of 3
                                             "CAF\t\t1\tDep\tCC\t\r\n"   // 7 no sex
                                             "CAM\tM\t2\tReg\t\t\r\n");  // 8 kept, empty cross
    f.ui.answer(Answer::Yes);
    ContexteFichier c;
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 4);
    const QByteArray expected = "\r\nErreur d'importation, ligne 4\r\n     typecross valeur incorrecte!\r\n\r\n"
                                "SEF\tF\t1\tDep\tXC\t\r\n\r\n"
                                "\r\nErreur d'importation, ligne 5\r\n     categorie absent!\r\n\r\n"
                                "\tF\t1\tDep\tCC\t\r\n\r\n"
                                "\r\nErreur d'importation, ligne 6\r\n"
                                "     Doublon dans la clé (Categ+Sx+TypeCompet+NiveauCompet) !\r\n"
                                "SEM\tM\t1\tDep\tCL\t\r\n\r\n"
                                "\r\nErreur d'importation, ligne 7\r\n     sexe absent!\r\n\r\n"
                                "CAF\t\t1\tDep\tCC\t\r\n\r\n" +
                                QByteArray(70, '-') +
                                "\r\nNombre d'enreg. lus         : 6\r\n"
                                "Nombre d'enreg. valides     : 2\r\n"
                                "Nombre d'enreg. invalides   : 4\r\n";
    QCOMPARE(f.log(), QString::fromUtf8(expected).toLatin1());
    const QList<QVariantMap> rows =
        f.db.rows("SELECT categorie, sexe, niveaucompet, typecross, codemute FROM tClassementEquipe ORDER BY rowid");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value("categorie").toString(), QStringLiteral("Sem"));
    QCOMPARE(rows[0].value("sexe").toString(), QStringLiteral("M"));
    QCOMPARE(rows[0].value("typecross").toString(), QStringLiteral("CL"));
    QVERIFY(rows[0].value("codemute").isNull());
    QCOMPARE(rows[1].value("typecross").toString(), QString());
    // The count box offered keep or undo.
    QVERIFY(f.ui.messages.at(f.ui.messages.size() - 2).text.endsWith("Voulez-vous continuer ?"));
    QCOMPARE(f.ui.messages.at(f.ui.messages.size() - 2).buttons, Buttons::YesNo);

    // The qualification criteria: unit, minimum, sex not required.
    f.ui.answer(Answer::Yes);
    const QString qualif =
        f.write("q.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\tuniteconditionq\tperfmin\r\n"
                         "SE\t\t1\tDep\t1\t35'30''\r\n"
                         "CA\tF\t1\tDep\tPremier\t\r\n");
    ImportCriteres q(TableCriteres::ClassementQualif);
    QCOMPARE(f.run(q, qualif).fin, FinImport::Termine);
    const QList<QVariantMap> qr = f.db.rows("SELECT uniteconditionq, perfminn FROM tClassementQualif ORDER BY rowid");
    QCOMPARE(qr.size(), 2);
    QCOMPARE(qr[0].value("uniteconditionq").toString(), QStringLiteral("%"));
    QCOMPARE(qr[0].value("perfminn").toInt(), 3530);
    QCOMPARE(qr[1].value("uniteconditionq").toString(), QStringLiteral("Premier(s)"));
    QCOMPARE(qr[1].value("perfminn").toInt(), 99999999);
}

void TestTextImport::criteriaUndoRestoresTable()
{
    addCriteria("OLD");
    const QByteArray before = f.snapshot({"tClassementEquipe"});
    const QString path = f.write("crit.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                                             "SE\tM\t1\tDep\tCC\r\n"
                                             "\tM\t1\tDep\tCC\r\n");
    f.ui.answer(Answer::No);
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const auto issue = f.run(importer, path);
    QVERIFY2(issue.fin == FinImport::Annule, qPrintable(f.ui.messageTexts().join('|')));
    QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
    // The log keeps the report of the undone import.
    QVERIFY(f.log().contains("ligne 4"));
}

// A count or a condition is its digits alone: any other cell refuses its
// line, told with its number, column and value, and the lines beside it are
// kept on Yes. A file of refused lines alone keeps the table as it was.
void TestTextImport::criteriaNumberCellRefusesItsLine_data()
{
    QTest::addColumn<bool>("qualif");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("valeur");
    for (const char *valeur : {"2.5", "inf", "nan", "1e3", "+5", "-3", "x", "4 coureurs", "99999999999"}) {
        QTest::addRow("nbathleteind \"%s\"", valeur) << false << "nbathleteind" << valeur;
        QTest::addRow("nbathleteqind \"%s\"", valeur) << true << "nbathleteqind" << valeur;
        QTest::addRow("conditionq \"%s\"", valeur) << true << "conditionq" << valeur;
    }
}

void TestTextImport::criteriaNumberCellRefusesItsLine()
{
    QFETCH(bool, qualif);
    QFETCH(QString, colonne);
    QFETCH(QString, valeur);
    addCriteria("OLD");
    f.db.exec("INSERT INTO tClassementQualif (categorie, notypecompet, niveaucompet) VALUES ('OLD', '1', 'Dep')");
    const QStringList tables{"tClassementEquipe", "tClassementQualif"};
    const QByteArray before = f.snapshot(tables);
    const QString table = qualif ? "tClassementQualif" : "tClassementEquipe";
    const QString entete = QStringLiteral("categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\t") + colonne;
    const QString refusee = QStringLiteral("CA\tM\t1\tDep\tCC\t") + valeur;
    const auto importer = [&](const QString &lignes) {
        ImportCriteres importer(qualif ? TableCriteres::ClassementQualif : TableCriteres::ClassementEquipe);
        ContexteFichier c;
        const IssueImport issue =
            f.run(importer, f.write("crit.txt", ("l\r\n" + entete + "\r\n" + lignes).toUtf8()), &c);
        return std::pair{issue, c};
    };

    // Alone: nothing is imported, the table stays as it was.
    f.ui.messages.clear();
    const auto [seule, cs] = importer(refusee + "\r\n");
    QCOMPARE(seule.fin, FinImport::Annule);
    QCOMPARE(cs.NbValides, 0);
    QCOMPARE(cs.NbInvalides, 1);
    QVERIFY2(f.ui.lastMessage().contains("L'importation n'a pas été effectuée !"), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.snapshot(tables), before);
    const QString raison = QStringLiteral("\r\nErreur d'importation, ligne 3\r\n     « %1 » ").arg(valeur);
    const QString log = QString::fromLatin1(f.log());
    QVERIFY2(log.contains(raison) && log.contains(QStringLiteral("(colonne « %1 »)").arg(colonne)), qPrintable(log));

    // Beside a good line: the good line is kept on Yes, with its count.
    f.ui.answer(Answer::Yes);
    const auto [deux, c2] = importer("SE\tM\t1\tDep\tCC\t4\r\n" + refusee + "\r\n");
    QCOMPARE(deux.fin, FinImport::Termine);
    QCOMPARE(c2.NbValides, 1);
    QCOMPARE(c2.NbInvalides, 1);
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    QCOMPARE(f.db.rows(QStringLiteral("SELECT categorie, %1 FROM %2").arg(colonne, table)).size(), 1);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT %1 FROM %2").arg(colonne, table)).toString(), QStringLiteral("4"));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT typeof(%1) FROM %2").arg(colonne, table)).toString(),
             QStringLiteral("integer"));
}

// The qualification minimum as a number is the digits of the minimum's
// text, whatever the file's own cell holds: a wrong cell there refuses no
// line and is not stored.
void TestTextImport::criteriaMinimumComputedWhateverTheFile_data()
{
    QTest::addColumn<QString>("perfmin");
    QTest::addColumn<QString>("perfminn"); // the file's cell
    QTest::addColumn<int>("stocke");
    for (const char *cellule : {"2.5", "-3", "x", "1e3", "99999999999", "4000", ""})
        QTest::addRow("minimum 35'30'', cell \"%s\"", cellule) << "35'30''" << cellule << 3530;
    QTest::newRow("no minimum, cell 4000") << ""
                                           << "4000" << 99999999;
}

void TestTextImport::criteriaMinimumComputedWhateverTheFile()
{
    QFETCH(QString, perfmin);
    QFETCH(QString, perfminn);
    QFETCH(int, stocke);
    const QString path = f.write("q.txt", ("l\r\ncategorie\tnotypecompet\tniveaucompet\tperfmin\tperfminn\r\n"
                                           "SE\t1\tDep\t" +
                                           perfmin + "\t" + perfminn + "\r\n")
                                              .toUtf8());
    ImportCriteres importer(TableCriteres::ClassementQualif);
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(f.log(), QByteArray());
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tClassementQualif").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT perfminn FROM tClassementQualif").toInt(), stocke);
}

// Escape has no role while a file is imported: the import runs to its end,
// letting the window's events through as its bar moves, and says nothing of
// its own.
void TestTextImport::escapeStopsNoImport_data()
{
    QTest::addColumn<int>("apres"); // the polls before Escape reads pressed
    QTest::newRow("at once") << 0;
    QTest::newRow("while reading") << 40;
}

void TestTextImport::escapeStopsNoImport()
{
    QFETCH(int, apres);
    addCriteria("OLD");
    QByteArray texte = "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n";
    for (int i = 0; i < 600; ++i)
        texte += "C" + QByteArray::number(i) + "\tM\t1\tDep\tCC\r\n";
    const QString path = f.write("crit.txt", texte);
    int evenements = 0;
    f.ui.onProcessEvents = [&evenements] { ++evenements; };
    f.ui.pressEscapeAfter(apres);
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const auto issue = f.run(importer, path);
    QCOMPARE(issue.fin, FinImport::Termine);
    QVERIFY(!f.ui.messageTexts().contains("Importation annulée : aucune donnée n'a été modifiée."));
    QCOMPARE(f.db.scalar("SELECT count(*) FROM tClassementEquipe").toInt(), 600);
    QCOMPARE(f.db.transactionDepth(), 0);
    // Once before the import, then as the loader and the importer move on.
    QVERIFY2(evenements > 600, qPrintable(QString::number(evenements)));
    QVERIFY(!f.ui.progressVisible);
}

// The box that ends an import, its failure's included, is shown while the
// status bar still says the import is at work; "Prêt" comes after it.
void TestTextImport::endBoxBeforeReady_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("echec");
    QTest::newRow("whole import") << QByteArray("l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                                                "SE\tM\t1\tDep\tCC\r\n")
                                  << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("a column that names no field")
        << QByteArray("l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcouleur\r\n"
                      "SE\tM\t1\tDep\tCC\tbleu\r\n")
        << true;
}

void TestTextImport::endBoxBeforeReady()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, echec);
    ContexteFichier c;
    c.Fichier = f.write("crit.txt", bytes);
    c.MsgFin = QStringLiteral("Importation terminée.");
    c.MsgEnCours = QStringLiteral("Importation des critères en cours.");
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const IssueImport issue = ImporterFichierTexte(f.db, f.ui, c, importer, {.fichierLog = f.logPath()});
    QCOMPARE(issue.fin, echec ? FinImport::Echec : FinImport::Termine);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.operationStatusAtBox, QStringList{"Importation des critères en cours.  Veuillez patienter ..."});
    QCOMPARE(f.ui.lastStatus("Operation"), QString("Prêt"));
    QVERIFY(!f.ui.progressVisible);
}

namespace
{

// An import kept as it is that refuses one line of two and has something to
// tell of its rows (an athlete's unreadable birth year, an event stopped).
class ImportQuiSignale : public TextImporter
{
public:
    ResultatImporteur importer(ImportRun &run) override
    {
        ++run.contexte.NbValides;
        run.rejeter(2, {QStringLiteral("     refusée")}, QStringLiteral("b"));
        return ResultatImporteur::RejetsConsignes;
    }
    void signaler(Interaction &ui) override
    {
        ui.message(QStringLiteral("Constat de l'importation"), Buttons::Ok, Icon::Exclamation);
    }
};

} // namespace

// What an import kept as it is has to tell of its rows comes before its
// counts and its end, as it would while the rows were read.
void TestTextImport::keptPartialImportTellsItsRowsFirst()
{
    ImportQuiSignale importer;
    const IssueImport issue = f.run(importer, f.write("f.txt", "a\r\nb\r\n"), nullptr, {.partielGarde = true});
    QCOMPARE(issue.fin, FinImport::Termine);
    const QStringList textes = f.ui.messageTexts();
    QCOMPARE(textes.size(), 3);
    QCOMPARE(textes.at(0), QString("Constat de l'importation"));
    QVERIFY2(textes.at(1).endsWith("Nombre d'enreg. invalides   : 1\r\n\r\n"), qPrintable(textes.at(1)));
    QCOMPARE(textes.at(2), QString("Importation du fichier terminée."));
}

void TestTextImport::countBoxLeavesDatabaseFree_data()
{
    QTest::addColumn<bool>("chrono");
    QTest::addColumn<bool>("keep");
    // (The chronometer file rejects no line: it never shows this box.)
    QTest::newRow("criteria kept") << false << true;
    QTest::newRow("criteria undone") << false << false;
}

// While the user reads the count box, another workstation can write: the
// import is rolled back before the box and written again when kept.
void TestTextImport::countBoxLeavesDatabaseFree()
{
    QFETCH(bool, chrono);
    QFETCH(bool, keep);
    {
        // The probe sees an open write transaction.
        Transaction t(f.db);
        QVERIFY(!importtest::autrePosteEcrit(f.db.path()));
    }
    addCriteria("OLD");
    const QStringList tables{"tClassementEquipe", "tChrono"};
    const QByteArray before = f.snapshot(tables);
    const QString path = chrono ? f.write("c.txt", "l\r\ndossard\tperformancen\r\n1\t1000\r\nx\t2000\r\n3\t3000\r\n")
                                : f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                                                   "SE\tM\t1\tDep\tCC\r\n\tM\t1\tDep\tCC\r\nCA\tF\t1\tDep\tCC\r\n");
    std::unique_ptr<TextImporter> importer;
    if (chrono)
        importer = std::make_unique<ImportFichierChrono>();
    else
        importer = std::make_unique<ImportCriteres>(TableCriteres::ClassementEquipe);
    f.sonderEcritures();
    f.ui.answer(keep ? Answer::Yes : Answer::No);
    ContexteFichier c;
    QCOMPARE(f.run(*importer, path, &c).fin, keep ? FinImport::Termine : FinImport::Annule);
    QCOMPARE(f.ecrituresPossibles, QList<bool>(keep ? 2 : 1, true));
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAutrePoste").toInt(), keep ? 2 : 1);
    if (!keep) {
        QCOMPARE(f.snapshot(tables), before);
        return;
    }
    QCOMPARE(f.db.scalar(chrono ? "SELECT COUNT(*) FROM tChrono" : "SELECT COUNT(*) FROM tClassementEquipe").toInt(),
             2);
    // The log holds the rejected line once, then the counts.
    QCOMPARE(f.log().count("Erreur d'importation, ligne 4"), 1);
    QVERIFY(f.log().endsWith("Nombre d'enreg. invalides   : 1\r\n"));
}

// A file changed (or a database written by another workstation) between the
// count box and the keep: the counts differ, nothing is kept.
void TestTextImport::fileChangedBeforeKeep()
{
    addCriteria("OLD");
    const QByteArray before = f.snapshot({"tClassementEquipe"});
    const QString path = f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                                          "SE\tM\t1\tDep\tCC\r\n\tM\t1\tDep\tCC\r\n");
    f.ui.pendantMessage = [&](const MessageBox &box) {
        if (box.text.endsWith(QStringLiteral("Voulez-vous continuer ?")))
            f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\r\n"
                             "SE\tM\t1\tDep\tCC\r\nCA\tM\t1\tDep\tCC\r\n");
    };
    f.ui.answer(Answer::Yes);
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const IssueImport issue = f.run(importer, path);
    QCOMPARE(issue.fin, FinImport::Echec);
    QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("a changé pendant l'importation")),
             qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
}

void TestTextImport::malformedLines_data()
{
    QTest::addColumn<QByteArray>("header"); // line 2
    QTest::addColumn<QByteArray>("line");
    // The error that stops the import, 0 for none, -1 for the line refused.
    QTest::addColumn<int>("erreur");
    QTest::addColumn<QString>("reason");
    const QByteArray noms("dossard\tperformancen\tcommentaire");
    // A value past the named columns refuses its line (its values would be
    // shifted off their columns), a value the table cannot take stops the
    // import; a number cell that is not digits alone refuses its line.
    QTest::newRow("field beyond the columns")
        << noms << QByteArray("5\t3000\tx\tmore") << -1
        << "La ligne compte 4 champs alors que le fichier en a 3 : ses valeurs seraient décalées";
    QTest::newRow("empty fields past the columns") << noms << QByteArray("5\t3000\tx\t\t \t") << 0 << QString();
    QTest::newRow("value too long") << noms << "5\t3000\t" + QByteArray(256, 'a') << 3163 << "« commentaire »";
    QTest::newRow("bib not a number") << noms << QByteArray("5b\t3000\t") << -1 << "« dossard »";
    QTest::newRow("time not a number") << noms << QByteArray("5\t3'00\t") << -1 << "« performancen »";
    QTest::newRow("a column of no field, valued")
        << QByteArray("dossard\tperformancen\ttemps") << QByteArray("5\t3000\t12") << 3265 << "« temps »";
    QTest::newRow("a column of no field, blank")
        << QByteArray("dossard\tperformancen\ttemps") << QByteArray("5\t3000\t") << 0 << QString();
}

// The import for correction: every line goes in, or a value the table
// cannot take stops it and the table stays as it was.
void TestTextImport::malformedLines()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, line);
    QFETCH(int, erreur);
    QFETCH(QString, reason);
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (9, 900)");
    const QByteArray before = f.snapshot({"tChrono"});
    const QString path = f.write("c.txt", "l\r\n" + header + "\r\n1\t1000\t\r\n" + line + "\r\n2\t2000\t\t\r\n");
    ContexteFichier c;
    ImportFichierChrono importer;
    const IssueImport issue = f.run(importer, path, &c);
    if (erreur < 0) {
        // Counted, logged with its line, and the import undone at the count
        // box's default answer.
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(c.NbInvalides, 1);
        QVERIFY2(f.logText().contains("ligne 4\r\n") &&
                     f.logText().contains(reason.startsWith(u'«') ? "(colonne " + reason + ")" : reason),
                 qPrintable(f.logText()));
        QCOMPARE(f.snapshot({"tChrono"}), before);
        return;
    }
    if (erreur != 0) {
        QCOMPARE(issue.fin, FinImport::Echec);
        QCOMPARE(issue.erreur, erreur);
        QVERIFY2(f.ui.lastMessage().contains(reason), qPrintable(f.ui.lastMessage()));
        QVERIFY2(f.ui.lastMessage().contains("ligne 4"), qPrintable(f.ui.lastMessage()));
        QCOMPARE(f.snapshot({"tChrono"}), before);
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 3);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(f.log(), QByteArray());
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tChrono").toInt(), 4);
}

// A time that is not digits alone (negative, tenths) refuses its line:
// kept, the import holds the other lines alone and no success is said.
void TestTextImport::chronoTimeTheMaskCannotTake()
{
    const QString path = f.write("c.txt", "l\r\ndossard\tperformancen\r\n1\t-1000\r\n2\t2000\r\n3\t12.5\r\n");
    ImportFichierChrono importer;
    f.ui.answer(Answer::Yes); // keep the lines taken
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    QVERIFY2(f.logText().contains("ligne 3\r\n     « -1000 » n'est pas un nombre (colonne « performancen »)"),
             qPrintable(f.logText()));
    QVERIFY(f.logText().contains("ligne 5\r\n     « 12.5 » n'est pas un nombre (colonne « performancen »)"));
    QCOMPARE(test::firstColumn(f.db, "SELECT dossard || ':' || COALESCE(performance, '-') FROM tChrono ORDER BY "
                                     "nochrono"),
             (QStringList{"2:20'00''"}));
}

void TestTextImport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("crlf") << QByteArray("\r\n");
    QTest::newRow("lf") << QByteArray("\n");
    QTest::newRow("cr") << QByteArray("\r");
}

void TestTextImport::lineEnds()
{
    QFETCH(QByteArray, end);
    const QByteArray bytes = "l" + end + "dossard\tperformancen\tcommentaire" + end +
                             "1\t1000\tPr\xE9"
                             "fet" +
                             end + end + "2\t2000\t\x80" + end;
    ImportFichierChrono importer;
    QCOMPARE(f.run(importer, f.write("c.txt", bytes)).fin, FinImport::Termine);
    const QList<QVariantMap> rows =
        f.db.rows("SELECT dossard, performance, commentaire FROM tChrono ORDER BY nochrono");
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value("commentaire").toString(), QStringLiteral("Préfet"));
    QCOMPARE(rows[0].value("performance").toString(), QStringLiteral("10'00''"));
    QCOMPARE(rows[1].value("commentaire").toString(), QStringLiteral("€"));
}

void TestTextImport::chronoRoundTrip_data()
{
    QTest::addColumn<bool>("laps");
    QTest::newRow("without laps") << false;
    QTest::newRow("with laps") << true;
}

void TestTextImport::chronoRoundTrip()
{
    QFETCH(bool, laps);
    f.db.exec("INSERT INTO tChrono (dossard, notour, typetour, performance, performancen, commentaire) VALUES "
              "(12, 1, 0, '5''00''''', 500, 'départ\tlent'), (7, 2, 1, '10''00''''', 1000, NULL), "
              "(NULL, 1, 2, '1h00''00''''', 10000, 'Dvořák')");
    const QString path = f.file("Chrono.txt");
    QVERIFY(exchange::ExporterChrono(f.db, f.ui, path, laps));
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Exportation des données du chronomètre terminée avec succès."));
    const QString columns =
        laps ? "dossard, performancen, commentaire, notour, typetour" : "dossard, performancen, commentaire";
    const QList<QVariantMap> before = f.db.rows("SELECT " + columns + " FROM tChrono ORDER BY performancen");
    f.db.exec("DELETE FROM tChrono");
    ImportFichierChrono importer;
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    const QList<QVariantMap> after = f.db.rows("SELECT " + columns + " FROM tChrono ORDER BY performancen");
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        for (const QString &k : before[i].keys()) {
            QString expected = before[i].value(k).toString();
            if (k == "commentaire")
                expected = texteExport(expected); // the tab became a space, ř its base letter
            QCOMPARE(after[i].value(k).toString(), expected);
        }
}

void TestTextImport::bibAndTimeLists()
{
    const QString path = f.write("l.txt", "l\r\ndossard\tperformancen\tcommentaire\r\n"
                                          "5\t1200\tx\r\n"
                                          "\t1300\r\n"
                                          "6\r\n"
                                          "7\t\t\r\n");
    // Rejected lines are an ordinary end of a list: no count box, the log
    // holds their blocks alone.
    const OptionsImport liste{.rejetsNormaux = true};
    ImportDossardsTemps bibs(true);
    ContexteFichier c;
    QCOMPARE(f.run(bibs, path, &c, liste).fin, FinImport::Termine);
    QCOMPARE(f.ui.messages.size(), 0);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(bibs.lignes().size(), 3);
    QCOMPARE(f.log(), QByteArray("\r\nErreur d'importation, ligne 4\r\n     dossard absent!\r\n\r\n\t1300\r\n\r\n"));
    QVERIFY(bibs.lignes().at(2).performancen.isNull());

    ImportDossardsTemps times(false);
    QCOMPARE(f.run(times, path, &c, liste).fin, FinImport::Termine);
    QCOMPARE(f.ui.messages.size(), 0);
    // "6" ends before its time, "7" has a blank time: both have no time,
    // refused (a line of a time list without time takes no row).
    QCOMPARE(times.lignes().size(), 2);
    QCOMPARE(c.NbInvalides, 2);
    QVERIFY(times.lignes().at(1).dossard.isNull());
    QVERIFY(f.log().contains("ligne 5\r\n     performancen absent!\r\n"));
    QVERIFY(f.log().contains("ligne 6\r\n     performancen absent!\r\n"));
    // Each line starts empty: no comment carried over.
    QVERIFY(times.lignes().at(1).commentaire.isNull());
}

namespace
{

// A performance file: the competition, two races, three athletes (the
// second without result) and three results, the first of a race run over
// a fixed duration.
QByteArray performanceFile(const QByteArray &athletes = {}, const QByteArray &results = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EXPORT_QUOREL>"
           "<SECTION_VER><VER NUM=\"1\"/></SECTION_VER>"
           "<SECTION_CC><CC CCTITRE=\"Cross de Lille\" CCVILLE=\"Lille\" CCDATE=\"20250315\"/></SECTION_CC>"
           "<SECTION_EE><EE EEREF=\"5\" EECAPP=\"CRO\" EELLOG=\"Seniors\"/>"
           "<EE EEREF=\"6\" EECAPP=\"HEU\" EELLOG=\"Heure\"/></SECTION_EE>"
           "<SECTION_PA>" +
           (athletes.isNull()
                ? QByteArray("<PA PAREF=\"1\" PANOM=\"NÚÑEZ\" PAPRENOM=\"José\" PAANNNAI=\"1990\" PASEXE=\"M\" "
                             "PACAT=\"SE\" PANAT=\"ESP\" PALIC=\"123456\" PACLUB=\"059001\" PACLUBNOM=\"Ac Nord\" "
                             "PALIGUE=\"HDF\" PADEPT=\"059\"/>"
                             "<PA PAREF=\"2\" PANOM=\"SANS\" PAPRENOM=\"Resultat\" PAANNNAI=\"1980\" PASEXE=\"F\" "
                             "PACAT=\"V1\" PANAT=\"FRA\" PALIC=\"2\" PACLUB=\"\" PACLUBNOM=\"\" PALIGUE=\"\" "
                             "PADEPT=\"\"/>"
                             "<PA PAREF=\"3\" PANOM=\"MARTIN\" PAPRENOM=\"Anne\" PAANNNAI=\"1995\" PASEXE=\"F\" "
                             "PACAT=\"SE\" PANAT=\"FRA\" PALIC=\"654321\" PACLUB=\"062002\" PACLUBNOM=\"Sud\" "
                             "PALIGUE=\"HDF\" PADEPT=\"062\"/>")
                : athletes) +
           "</SECTION_PA><SECTION_RST>" +
           (results.isNull() ? QByteArray("<RST RSTREF=\"1\" STREF=\"6\" PAREF=\"3\" RSTPERF=\"-15230\" "
                                          "RSTPERFC=\"15km230m\" RSTQUALIF=\"\" RSTPLACE=\"2\"/>"
                                          "<RST RSTREF=\"2\" STREF=\"5\" PAREF=\"1\" RSTPERF=\"3025\" "
                                          "RSTPERFC=\"30'25''\" RSTQUALIF=\"Q\" RSTPLACE=\"1\"/>"
                                          "<RST RSTREF=\"3\" STREF=\"6\" PAREF=\"1\" RSTPERF=\"-16000\" "
                                          "RSTPERFC=\"16km000m\" RSTQUALIF=\"\" RSTPLACE=\"1\"/>")
                             : results) +
           "</SECTION_RST></EXPORT_QUOREL>\n";
}

} // namespace

// Each result of each athlete becomes a row, athletes in file order; the
// values as the file holds them, the sign of a duration race in `duree`.
void TestTextImport::performanceFileRows()
{
    const auto table = ChargerFichierExportPerf(f.write("perf.xml", performanceFile()));
    QCOMPARE(table->columns(), GetChampsQualifiable());
    QCOMPARE(table->columns().count("duree"), 1);
    QCOMPARE(table->rows().size(), 3);
    QCOMPARE(table->storedRows(), 3);
    struct Expected {
        const char *nom, *nolicence, *codeappel, *nomcourse, *performancen, *duree, *place, *qualif, *performance;
    };
    const Expected expected[] = {
        {"NÚÑEZ", "123456", "CRO", "Seniors", "3025", "", "1", "Q", "30'25''"},
        {"NÚÑEZ", "123456", "HEU", "Heure", "16000", "1", "1", "", "16km000m"},
        {"MARTIN", "654321", "HEU", "Heure", "15230", "1", "2", "", "15km230m"},
    };
    for (int i = 0; i < 3; ++i) {
        const ImportRow &row = table->rows().at(i);
        const Expected &e = expected[i];
        QCOMPARE(row.ligne, i + 1);
        QCOMPARE(row.text("nom"), QString::fromUtf8(e.nom));
        QCOMPARE(row.text("nolicence"), QString::fromUtf8(e.nolicence));
        QCOMPARE(row.text("codeappel"), QString::fromUtf8(e.codeappel));
        QCOMPARE(row.text("nomcourse"), QString::fromUtf8(e.nomcourse));
        QCOMPARE(row.text("performancen"), QString::fromUtf8(e.performancen));
        QCOMPARE(row.text("duree"), QString::fromUtf8(e.duree));
        QCOMPARE(row.text("place"), QString::fromUtf8(e.place));
        QCOMPARE(row.text("qualif"), QString::fromUtf8(e.qualif));
        QCOMPARE(row.text("performance"), QString::fromUtf8(e.performance));
        QCOMPARE(row.text("nomcompetition"), QStringLiteral("Cross de Lille"));
        QCOMPARE(row.text("lieucompetition"), QStringLiteral("Lille"));
        QCOMPARE(row.text("debutcompetition"), QStringLiteral("15/03/2025"));
    }
    QCOMPARE(table->rows().at(2).text("noclub"), QStringLiteral("062002"));
    QCOMPARE(table->rows().at(2).text("nodept"), QStringLiteral("062"));

    // Through the import: a row without name is refused by the owner and
    // logged, the rest stored.
    const QString path =
        f.write("perf2.xml",
                performanceFile(
                    {}, "<RST STREF=\"5\" PAREF=\"1\" RSTPERF=\"3000\" RSTPERFC=\"\" RSTQUALIF=\"\" RSTPLACE=\"1\"/>"
                        "<RST STREF=\"5\" PAREF=\"3\" RSTPERF=\"3100\" RSTPERFC=\"\" RSTQUALIF=\"\" "
                        "RSTPLACE=\"2\"/>")
                    .replace("PANOM=\"MARTIN\"", "PANOM=\"\"")
                    .replace("CCDATE=\"20250315\"", "CCDATE=\"20251399\""));
    QualifiablesTable owner(f.db);
    ImportQualifiables importer(owner, FormatQualifiables::FichierExportPerf);
    ContexteFichier c;
    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 1);
    const QString log = QString::fromUtf8(f.log());
    QVERIFY2(log.contains("Ligne: 2 -> nom : Valeur absente\r\n"), qPrintable(log));
    QVERIFY(log.contains("Nombre d'enreg. invalides   : 1"));

    // A date that is no date gives an empty start date.
    const auto second = ChargerFichierExportPerf(path);
    QCOMPARE(second->rows().size(), 2);
    QCOMPARE(second->rows().first().text("debutcompetition"), QString());
}

void TestTextImport::performanceFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    const QByteArray good = performanceFile();
    QTest::newRow("no xml") << QByteArray("PAREF\tPANOM\r\n1\tX\r\n") << "ne peut pas être lu";
    QTest::newRow("other root") << QByteArray(good).replace("EXPORT_QUOREL", "AUTRE") << "EXPORT_QUOREL";
    QTest::newRow("no results section") << QByteArray(good).replace("SECTION_RST", "SECTION_XYZ") << "SECTION_RST";
    QTest::newRow("no competition") << QByteArray(good).replace(
                                           "<CC CCTITRE=\"Cross de Lille\" CCVILLE=\"Lille\" CCDATE=\"20250315\"/>", "")
                                    << "la compétition";
    QTest::newRow("attribute missing") << QByteArray(good).replace("PANOM=\"MARTIN\"", "") << "PANOM";
    QTest::newRow("race unknown") << QByteArray(good).replace("STREF=\"6\" PAREF=\"3\"", "STREF=\"9\" PAREF=\"3\"")
                                  << "la course 9";
    // A performance that is no number stops the load (type mismatch).
    QTest::newRow("performance no number")
        << QByteArray(good).replace("RSTPERF=\"3025\"", "RSTPERF=\"abc\"") << "« abc »";
    QTest::newRow("truncated") << good.left(good.size() / 2) << "ne peut pas être lu";
}

// A file the reader cannot follow is refused as a whole, saying what is
// missing, and nothing is stored.
void TestTextImport::performanceFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    const QByteArray before = f.snapshot({"tQualifiable"});
    QualifiablesTable owner(f.db);
    ImportQualifiables importer(owner, FormatQualifiables::FichierExportPerf);
    QCOMPARE(f.run(importer, f.write("bad.xml", bytes)).fin, FinImport::Echec);
    QVERIFY2(f.ui.lastMessage().contains(named), qPrintable(f.ui.lastMessage()));
    QCOMPARE(owner.calls, 0);
    QCOMPARE(f.snapshot({"tQualifiable"}), before);
}

// The team columns carry the athlete's club, perfengagementn the
// performance; a column the row lacks is empty, so every line has as many
// fields as the header. With no row: the two header lines and the message.
void TestTextImport::qualifiablesExportColumns()
{
    QualifiablesTable owner(f.db);
    const QString path = f.file("q.txt");
    QCOMPARE(ExporterQualifiables(f.ui, path, owner), IssueExportQualifiables::RienAExporter);
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Aucune donnée à exporter !"));
    LineReader empty(path);
    QString line;
    QVERIFY(empty.readLine(line) && empty.readLine(line) && !empty.readLine(line));

    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('059001', 'Ac Nord', 'HDF')");
    f.db.exec("INSERT INTO tQualifiable (nolicence, nom, prenom, noclub, noligue, nodept, performancen, "
              "debutcompetition) VALUES ('123', 'NUNEZ', 'Jose', '059001', 'HDF', '059', 3025, '2025-03-15')");
    f.ui.answer(Answer::Yes); // replace the file
    QCOMPARE(ExporterQualifiables(f.ui, path, owner), IssueExportQualifiables::Ecrit);
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Exportation des qualifiables terminée avec succès"));
    LineReader reader(path);
    QString labels, names, first;
    QVERIFY(reader.readLine(labels) && reader.readLine(names) && reader.readLine(first));
    const QStringList n = names.split('\t');
    const QStringList v = first.split('\t');
    QCOMPARE(v.size(), n.size());
    const struct {
        const char *column, *value;
    } cases[] = {
        {"nomequipe", "Ac Nord"},          {"noclubequipe", "059001"}, {"nodeptequipe", "059"}, {"ligueequipe", "HDF"},
        {"perfengagementn", "3025"},       {"noclub", "059001"},       {"dossard", ""},         {"nom", "NUNEZ"},
        {"debutcompetition", "15/03/2025"}};
    for (const auto &c : cases)
        QCOMPARE(v.at(n.indexOf(QLatin1String(c.column))), QString::fromUtf8(c.value));

    // Declining to replace the file leaves it as it was.
    const QString kept = f.write("q2.txt", "old");
    f.ui.answer(Answer::No);
    QCOMPARE(ExporterQualifiables(f.ui, kept, owner), IssueExportQualifiables::Abandonne);
    QFile old(kept);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

// Exported, then read back in the exchange text by the owner: the fields
// both ends share come back equal.
void TestTextImport::qualifiablesRoundTrip()
{
    f.db.exec("INSERT INTO tQualifiable (codeappel, nomcourse, nolicence, nom, prenom, sexe, categorie, "
              "anneenaissance, nationalite, noclub, noligue, nodept, nomcompetition, lieucompetition, "
              "debutcompetition, performancen, place, qualif, duree) VALUES "
              "('CRO', 'Seniors', '123', 'NUNEZ', 'Jose', 'M', 'SE', '1990', 'ESP', '059001', 'HDF', '059', "
              "'Cross', 'Lille', '2025-03-15', 3025, 1, 'Q', NULL), "
              "('HEU', 'Heure', '456', 'MARTIN', 'Anne', 'F', 'V1', '1975', 'FRA', NULL, NULL, NULL, 'Cross', "
              "'Lille', '2025-03-15', 15230, 2, NULL, 1)");
    const QString shared = "codeappel, nomcourse, nolicence, nom, prenom, sexe, categorie, anneenaissance, "
                           "nationalite, noclub, noligue, nodept, nomcompetition, lieucompetition, "
                           "debutcompetition, performancen, place, qualif, duree";
    const QList<QVariantMap> before = f.db.rows("SELECT " + shared + " FROM tQualifiable ORDER BY noqualifiable");
    QualifiablesTable owner(f.db);
    const QString path = f.file("qualifiables.txt");
    QCOMPARE(ExporterQualifiables(f.ui, path, owner), IssueExportQualifiables::Ecrit);
    f.db.exec("DELETE FROM tQualifiable");
    ImportQualifiables importer(owner, FormatQualifiables::TexteEchange);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(importer.enregistrements().size(), 2);
    QVERIFY(importer.enregistrements().first().startsWith('C'));
    const QList<QVariantMap> after = f.db.rows("SELECT " + shared + " FROM tQualifiable ORDER BY noqualifiable");
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        for (auto it = before[i].cbegin(); it != before[i].cend(); ++it)
            QVERIFY2(after[i].value(it.key()).toString() == it.value().toString(),
                     qPrintable(it.key() + ": " + after[i].value(it.key()).toString()));
}

namespace
{

// Random files of one layout: header, then lines of random kinds.
QByteArray randomFile(QRandomGenerator &rng, const QByteArray &header, int shape)
{
    switch (shape) {
    case 0: { // random bytes
        QByteArray b(int(rng.bounded(4000)), '\0');
        for (char &c : b)
            c = char(rng.bounded(256));
        return b;
    }
    case 1:
        return {};
    case 2:
        return "l\r\n" + header + "\r\n";
    case 3: { // a 1 MB value
        return "l\r\n" + header + "\r\n" + QByteArray(1 << 20, 'x') + "\t1\r\n1\t2\r\n";
    }
    case 4: { // 40,000 fields
        QByteArray line;
        for (int i = 0; i < 40000; ++i)
            line += "7\t";
        return "l\r\n" + header + "\r\n" + line + "\r\n3\t4\r\n";
    }
    default: { // truncated lines, wrong column counts, random characters
        QByteArray b = "l\r\n" + header + "\r\n";
        const int lines = int(rng.bounded(40));
        for (int i = 0; i < lines; ++i) {
            const int fields = int(rng.bounded(9));
            for (int j = 0; j < fields; ++j) {
                if (j)
                    b += '\t';
                const int kind = int(rng.bounded(5));
                if (kind == 0)
                    b += QByteArray::number(rng.bounded(100000));
                else if (kind == 1)
                    b += QByteArray(int(rng.bounded(300)), char('A' + rng.bounded(26)));
                else if (kind == 2)
                    b += char(rng.bounded(256));
                else if (kind == 3)
                    b += "0";
            }
            b += (rng.bounded(3) == 0) ? "\n" : "\r\n";
        }
        if (rng.bounded(2))
            b.chop(int(rng.bounded(qMin<qsizetype>(b.size(), 10))));
        return b;
    }
    }
}

// The data lines of a file; a blank line counts only where it reads as one
// empty field (the criteria files).
qint64 dataLines(const QString &path)
{
    LineReader reader(path);
    QString line;
    qint64 n = 0;
    // A line of blanks alone (spaces, tabs) is no record of these files.
    while (reader.readLine(line))
        if (reader.lineNumber() > 2 && !line.trimmed().isEmpty())
            ++n;
    return n;
}

// Random performance files: random bytes, empty, sections without rows, a
// 1 MB value, an athlete of 40,000 attributes, then valid documents with
// random values, missing attributes, unknown references and cut ends.
QByteArray randomPerformanceFile(QRandomGenerator &rng, int shape)
{
    switch (shape) {
    case 0:
        return randomFile(rng, {}, 0);
    case 1:
        return {};
    case 2:
        return performanceFile(QByteArray(""), QByteArray(""));
    case 3:
        return performanceFile().replace("PANOM=\"MARTIN\"", "PANOM=\"" + QByteArray(1 << 20, 'M') + "\"");
    case 4: {
        QByteArray a = "<PA PAREF=\"1\" PANOM=\"X\" PAPRENOM=\"\" PAANNNAI=\"\" PASEXE=\"\" PACAT=\"\" "
                       "PANAT=\"\" PALIC=\"\" PACLUB=\"\" PACLUBNOM=\"\" PALIGUE=\"\" PADEPT=\"\"";
        for (int i = 0; i < 40000; ++i)
            a += " A" + QByteArray::number(i) + "=\"7\"";
        return performanceFile(a + "/>", {});
    }
    default: {
        QByteArray athletes, results;
        const int n = 1 + int(rng.bounded(8));
        for (int i = 0; i < n; ++i) {
            athletes += "<PA PAREF=\"" + QByteArray::number(rng.bounded(5)) + "\" PANOM=\"" +
                        (rng.bounded(4) ? QByteArray("NOM") + char('A' + rng.bounded(26)) : QByteArray()) +
                        "\" PAPRENOM=\"P\" PAANNNAI=\"" + QByteArray::number(rng.bounded(3000)) +
                        "\" PASEXE=\"M\" PACAT=\"SE\" PANAT=\"FRA\" PALIC=\"" +
                        QByteArray::number(rng.bounded(1000000)) + "\" PACLUB=\"\" PACLUBNOM=\"\" PALIGUE=\"\"" +
                        (rng.bounded(40) ? QByteArray(" PADEPT=\"\"") : QByteArray()) + "/>";
        }
        const int m = 1 + int(rng.bounded(16));
        const QByteArray perfs[] = {"3025", "-15230", "abc", "", "1e400", "00012", "-0", "99999999999"};
        for (int i = 0; i < m; ++i)
            results += "<RST STREF=\"" + QByteArray(rng.bounded(40) ? "5" : "8") + "\" PAREF=\"" +
                       QByteArray::number(rng.bounded(6)) + "\" RSTPERF=\"" + perfs[rng.bounded(8)] +
                       "\" RSTPERFC=\"x\" RSTQUALIF=\"\" RSTPLACE=\"" + QByteArray::number(rng.bounded(30)) + "\"/>";
        QByteArray doc = performanceFile(athletes, results);
        if (rng.bounded(4) == 0)
            doc.chop(int(rng.bounded(doc.size())));
        return doc;
    }
    }
}

// The rows a performance file gives: each result of each athlete element.
qint64 performanceRows(const QString &path)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return -1;
    const QDomElement root = doc.documentElement();
    QHash<QString, qint64> results;
    for (QDomElement r = root.firstChildElement("SECTION_RST").firstChildElement(); !r.isNull();
         r = r.nextSiblingElement())
        ++results[r.attribute("PAREF")];
    qint64 n = 0;
    for (QDomElement a = root.firstChildElement("SECTION_PA").firstChildElement(); !a.isNull();
         a = a.nextSiblingElement())
        n += results.value(a.attribute("PAREF"));
    return n;
}

} // namespace

void TestTextImport::fuzz_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("team criteria") << 0 << QByteArray("categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross");
    QTest::newRow("qualification criteria") << 1 << QByteArray("categorie\tnotypecompet\tniveaucompet\tperfmin");
    QTest::newRow("chronometer") << 2 << QByteArray("dossard\tperformancen\tcommentaire\tnotour\ttypetour");
    QTest::newRow("bib list") << 3 << QByteArray("dossard\tperformancen\tcommentaire");
    QTest::newRow("time list") << 4 << QByteArray("dossard\tperformancen");
    QTest::newRow("qualifiables") << 5 << QByteArray("nom\tprenom\tnolicence\tperformancen\tplace\tduree");
    QTest::newRow("performance file") << 6 << QByteArray();
}

void TestTextImport::fuzz()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, header);
    QRandomGenerator rng(2207u + uint(kind));
    const QStringList tables{"tClassementEquipe", "tClassementQualif", "tChrono", "tQualifiable"};
    addCriteria("OLD");
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (1, 3000)");
    importtest::QualifiablesTable owner(f.db);
    for (int round = 0; round < 24; ++round) {
        const QString path = f.write("fuzz.txt", kind == 6 ? randomPerformanceFile(rng, round < 5 ? round : 5)
                                                           : randomFile(rng, header, round < 5 ? round : 5));
        const bool keep = round % 2 == 0;
        const QByteArray before = f.snapshot(tables);
        const qint64 qualifiablesBefore = f.db.scalar("SELECT COUNT(*) FROM tQualifiable").toLongLong();
        std::unique_ptr<TextImporter> importer;
        if (kind == 0)
            importer = std::make_unique<ImportCriteres>(TableCriteres::ClassementEquipe);
        else if (kind == 1)
            importer = std::make_unique<ImportCriteres>(TableCriteres::ClassementQualif);
        else if (kind == 2)
            importer = std::make_unique<ImportFichierChrono>();
        else if (kind >= 5)
            importer = std::make_unique<ImportQualifiables>(owner, kind == 5 ? FormatQualifiables::TexteEchange
                                                                             : FormatQualifiables::FichierExportPerf);
        else
            importer = std::make_unique<ImportDossardsTemps>(kind == 3);
        f.ui.answer(keep ? Answer::Yes : Answer::No);
        ContexteFichier c;
        const IssueImport issue = f.run(*importer, path, &c);
        while (f.ui.hasPendingAnswers())
            f.ui.message(MessageBox{});
        if (issue.fin == FinImport::Echec || issue.fin == FinImport::Annule) {
            QCOMPARE(f.snapshot(tables), before);
            continue;
        }
        // Kept: every data line stored or logged with its number.
        QCOMPARE(c.NbValides + c.NbInvalides, kind == 6 ? performanceRows(path) : dataLines(path));
        QCOMPARE(f.log().count("Erreur d'importation, ligne ") + f.log().count("Ligne: "), c.NbInvalides);
        if (kind >= 5)
            QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tQualifiable").toLongLong(), qualifiablesBefore + c.NbValides);
    }
}

QTEST_GUILESS_MAIN(TestTextImport)
#include "tst_textimport.moc"
