// The text import driver and the line-by-line imports: the header checks,
// rejected lines and their log, keep or undo, line ends, the criteria and
// chronometer files, and random files that must never harm the database.

#include "ImportFixture.h"

#include "exchange/ChronoFile.h"
#include "exchange/CriteriaImport.h"
#include "exchange/ExchangeText.h"
#include "exchange/ImportTable.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qp;
using namespace qp::exchange;

class TestTextImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.createTemplate(); }
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void headerRefused_data();
    void headerRefused();
    void emptyFiles_data();
    void emptyFiles();
    void criteriaRulesAndLog();
    void criteriaUndoRestoresTable();
    void countBoxLeavesDatabaseFree_data();
    void countBoxLeavesDatabaseFree();
    void fileChangedBeforeKeep();
    void malformedLines_data();
    void malformedLines();
    void lineEnds_data();
    void lineEnds();
    void chronoRoundTrip_data();
    void chronoRoundTrip();
    void bibAndTimeLists();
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
    QTest::newRow("not a field") << 0 << QByteArray("categorie\tcouleur") << 3125 << "« couleur »";
    QTest::newRow("missing required") << 0 << QByteArray("sexe\tnotypecompet") << 3265 << "« categorie »";
    QTest::newRow("chrono not a field") << 1 << QByteArray("dossard\ttemps") << 3125 << "« temps »";
    QTest::newRow("chrono key") << 1 << QByteArray("dossard\tnochrono") << 3125 << "« nochrono »";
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

void TestTextImport::emptyFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("labels only") << QByteArray("labels\r\n");
}

void TestTextImport::emptyFiles()
{
    QFETCH(QByteArray, bytes);
    addCriteria("SE");
    const QByteArray before = f.snapshot({"tClassementEquipe"});
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const IssueImport issue = f.run(importer, f.write("f.txt", bytes));
    QCOMPARE(issue.fin, FinImport::Echec);
    QCOMPARE(issue.erreur, customError(863));
    QVERIFY(f.ui.lastMessage().startsWith(QStringLiteral("Fichier d'importation vide !")));
    QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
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
    const QString path = f.write("crit.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\r\n"
                                             "SE\tM\t1\tDep\r\n"
                                             "\tM\t1\tDep\r\n");
    f.ui.answer(Answer::No);
    ImportCriteres importer(TableCriteres::ClassementEquipe);
    const auto issue = f.run(importer, path);
    QVERIFY2(issue.fin == FinImport::Annule, qPrintable(f.ui.messageTexts().join('|')));
    QCOMPARE(f.snapshot({"tClassementEquipe"}), before);
    // The log keeps the report of the undone import.
    QVERIFY(f.log().contains("ligne 4"));
}

void TestTextImport::countBoxLeavesDatabaseFree_data()
{
    QTest::addColumn<bool>("chrono");
    QTest::addColumn<bool>("keep");
    QTest::newRow("criteria kept") << false << true;
    QTest::newRow("criteria undone") << false << false;
    QTest::newRow("chronometer kept") << true << true;
    QTest::newRow("chronometer undone") << true << false;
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
                                : f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\r\n"
                                                   "SE\tM\t1\tDep\r\n\tM\t1\tDep\r\nCA\tF\t1\tDep\r\n");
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
    const QString path = f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\r\n"
                                          "SE\tM\t1\tDep\r\n\tM\t1\tDep\r\n");
    f.ui.pendantMessage = [&](const MessageBox &box) {
        if (box.text.endsWith(QStringLiteral("Voulez-vous continuer ?")))
            f.write("c.txt", "l\r\ncategorie\tsexe\tnotypecompet\tniveaucompet\r\n"
                             "SE\tM\t1\tDep\r\nCA\tM\t1\tDep\r\n");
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
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("field beyond the columns") << QByteArray("5\t3000\tx\tmore") << "champ 4 au-delà";
    QTest::newRow("value too long") << "5\t3000\t" + QByteArray(256, 'a') << "commentaire valeur trop longue!";
    QTest::newRow("bib not a number") << QByteArray("5b\t3000\t") << "dossard valeur incorrecte!";
    QTest::newRow("time not a number") << QByteArray("5\t3'00\t") << "performancen valeur incorrecte!";
}

void TestTextImport::malformedLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const QString path =
        f.write("c.txt", "l\r\ndossard\tperformancen\tcommentaire\r\n1\t1000\tok\r\n" + line + "\r\n2\t2000\t\t\r\n");
    f.ui.answer(Answer::Yes);
    ContexteFichier c;
    ImportFichierChrono importer;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    const QString log = QString::fromLatin1(f.log());
    QVERIFY2(log.startsWith("\r\nErreur d'importation, ligne 4\r\n     "), qPrintable(log));
    QVERIFY2(log.contains(reason), qPrintable(log));
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tChrono").toInt(), 2);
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
    ImportDossardsTemps bibs(true);
    ContexteFichier c;
    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(bibs, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(bibs.lignes().size(), 3);
    QVERIFY(f.log().contains("ligne 4\r\n     dossard absent!\r\n"));
    QVERIFY(bibs.lignes().at(2).performancen.isNull());

    ImportDossardsTemps times(false);
    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(times, path, &c).fin, FinImport::Termine);
    // "6" has no time column reached: accepted; "7" has a blank time: rejected.
    QCOMPARE(times.lignes().size(), 3);
    QVERIFY(times.lignes().at(1).dossard.isNull());
    QVERIFY(f.log().contains("ligne 6\r\n     performancen absent!\r\n"));
    // Each line starts empty: no comment carried over.
    QVERIFY(times.lignes().at(1).commentaire.isNull());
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

qint64 dataLines(const QString &path)
{
    LineReader reader(path);
    QString line;
    qint64 n = 0;
    while (reader.readLine(line))
        if (reader.lineNumber() > 2 && !line.isEmpty())
            ++n;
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
}

void TestTextImport::fuzz()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, header);
    QRandomGenerator rng(2207u + uint(kind));
    const QStringList tables{"tClassementEquipe", "tClassementQualif", "tChrono"};
    addCriteria("OLD");
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (1, 3000)");
    for (int round = 0; round < 24; ++round) {
        const QString path = f.write("fuzz.txt", randomFile(rng, header, round < 5 ? round : 5));
        const bool keep = round % 2 == 0;
        const QByteArray before = f.snapshot(tables);
        std::unique_ptr<TextImporter> importer;
        if (kind == 0)
            importer = std::make_unique<ImportCriteres>(TableCriteres::ClassementEquipe);
        else if (kind == 1)
            importer = std::make_unique<ImportCriteres>(TableCriteres::ClassementQualif);
        else if (kind == 2)
            importer = std::make_unique<ImportFichierChrono>();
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
        QCOMPARE(c.NbValides + c.NbInvalides, dataLines(path));
        QCOMPARE(f.log().count("Erreur d'importation, ligne "), c.NbInvalides);
    }
}

QTEST_GUILESS_MAIN(TestTextImport)
#include "tst_textimport.moc"
