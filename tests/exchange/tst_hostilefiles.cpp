// The race-day files (bib and time lists, the chronometer's correction
// file, a race's results, an Ekiden event's results) met with hostile
// cells and shapes. For each: nothing stored that the file did not give,
// nothing deleted for a file that gives nothing, the refused line told with
// its number, and no success said for a file refused in part.

#include "ImportFixture.h"

#include "exchange/ChronoFile.h"
#include "exchange/EkidenExchange.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/results/ListesChrono.h"
#include "model/results/ResultImport.h"
#include "rules/ContexteCourse.h"
#include "testsupport/DatabaseRows.h"

#include <QFile>
#include <QStringEncoder>
#include <QTest>

using namespace qp;
using namespace qp::exchange;

namespace
{

// The cells a number column refuses: each is no number of digits alone.
const QList<std::pair<const char *, QByteArray>> &cellulesHostiles()
{
    static const QList<std::pair<const char *, QByteArray>> cellules{
        {"letters", "abc"},
        {"NULL", "NULL"},
        {"exponent", "1e3"},
        {"trailing minus", "5-"},
        {"decimal comma", "1,5"},
        {"clock time", "12:30:45"},
        {"impossible clock time", "99:99:99"},
        {"negative", "-500"},
        {"two million digits", QByteArray(2'000'000, '7')},
    };
    return cellules;
}

// The digits a time column refuses: a time is hours, minutes and seconds,
// minutes and seconds below 60, and a time of zero is none (it ranked ahead
// of the winner). A zero is read as an empty cell by the files whose values
// the loader's rules take (results), and a bib list places its bib without
// it: `zeros` adds them.
QList<std::pair<const char *, QByteArray>> cellulesTemps(bool zeros)
{
    QList<std::pair<const char *, QByteArray>> cellules{
        {"sixty minutes", "006000"},
        {"sixty seconds", "0060"},
        {"99 minutes 99 seconds", "9999999"},
        {"59 minutes 60 seconds", "5960"},
    };
    if (zeros)
        cellules += {{"zero", "0"}, {"zero time", "000000"}};
    return cellules;
}

bool estZero(const QByteArray &cellule)
{
    return cellule == "0" || cellule == "000000";
}

// One row per hostile cell in each of `colonnes`, alone in its file or
// between good lines; the time cells too in `temps`.
void tableCellules(const QStringList &colonnes, const QStringList &temps = {}, bool zeros = false)
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QByteArray>("cellule");
    QTest::addColumn<bool>("seule"); // the hostile line is the file's only line
    for (const QString &colonne : colonnes) {
        QList<std::pair<const char *, QByteArray>> cellules = cellulesHostiles();
        if (temps.contains(colonne))
            cellules += cellulesTemps(zeros);
        for (const auto &[nom, cellule] : std::as_const(cellules))
            for (const bool seule : {false, true})
                QTest::addRow("%s, %s%s", qPrintable(colonne), nom, seule ? ", alone" : "")
                    << colonne << cellule << seule;
    }
}

enum class Forme { EnTeteSeul, LignesBlanches, Utf8AvecMarque, Utf16 };

// The shapes of a whole file: the first two give nothing, the others give
// their lines in another encoding than Windows-1252.
void tableFormes()
{
    QTest::addColumn<Forme>("forme");
    QTest::newRow("header alone") << Forme::EnTeteSeul;
    QTest::newRow("blank lines") << Forme::LignesBlanches;
    QTest::newRow("UTF-8 with its mark") << Forme::Utf8AvecMarque;
    QTest::newRow("UTF-16") << Forme::Utf16;
}

bool donneRien(Forme forme)
{
    return forme == Forme::EnTeteSeul || forme == Forme::LignesBlanches;
}

// The file of a header and its data lines (Windows-1252 but for the
// encoded shapes; the data lines replaced by blanks or dropped for the
// shapes that give nothing).
QByteArray fichier(const QString &colonnes, const QStringList &lignes, Forme forme = Forme::Utf8AvecMarque,
                   bool encode = false)
{
    QString texte = QStringLiteral("libellés\r\n") + colonnes + QStringLiteral("\r\n");
    if (forme == Forme::LignesBlanches)
        texte += QStringLiteral("\r\n   \r\n\t\t\r\n");
    else if (forme != Forme::EnTeteSeul)
        texte += lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (!encode || forme == Forme::EnTeteSeul || forme == Forme::LignesBlanches) {
        QStringEncoder cp1252("windows-1252");
        return cp1252(texte);
    }
    if (forme == Forme::Utf8AvecMarque)
        return "\xEF\xBB\xBF" + texte.toUtf8();
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16(texte);
}

// A line whose `colonne` holds the hostile cell, the others `valeurs`.
QByteArray ligneHostile(const QStringList &colonnes, QStringList valeurs, const QString &colonne,
                        const QByteArray &cellule)
{
    QByteArray ligne;
    for (qsizetype i = 0; i < colonnes.size(); ++i) {
        if (i)
            ligne += '\t';
        ligne += colonnes.at(i) == colonne ? cellule : valeurs.at(i).toLatin1();
    }
    return ligne;
}

QByteArray avecLigne(const QByteArray &debut, const QByteArray &ligne, const QByteArray &fin)
{
    return debut + ligne + "\r\n" + fin;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.createTemplate(); }
    void init();
    void cleanup() { f.close(); }

    void bibList_data() { tableCellules({"dossard", "performancen"}, {"performancen"}); }
    void bibList();
    void timeList_data() { tableCellules({"dossard", "performancen"}, {"performancen"}, true); }
    void timeList();
    void timeListLineWithoutTime_data();
    void timeListLineWithoutTime();
    void timeListOfTheChronometersExport();
    void timeListBibGivenTwice_data();
    void timeListBibGivenTwice();
    void bibListRepeatsItsBibsUntold();
    void listShapes_data() { tableFormes(); }
    void listShapes();
    void correctionFile_data()
    {
        tableCellules({"dossard", "performancen", "notour", "typetour"}, {"performancen"}, true);
    }
    void correctionFile();
    void correctionShapes_data() { tableFormes(); }
    void correctionShapes();
    void results_data() { tableCellules({"dossard", "place", "performancen", "tpsreel"}, {"performancen", "tpsreel"}); }
    void results();
    void resultsShapes_data() { tableFormes(); }
    void resultsShapes();
    void resultsRefusedAtTheEntryStep_data();
    void resultsRefusedAtTheEntryStep();
    void gmcapLinesWithoutPlace_data();
    void gmcapLinesWithoutPlace();
    void gmcapZeroSecondsAndRepeatedLicence();
    void ekidenResults_data()
    {
        tableCellules({"ordreathlete", "dossard", "place", "performancen", "performanceindn", "distancecourse"},
                      {"performancen", "performanceindn"});
    }
    void ekidenResults();
    void ekidenShapes_data() { tableFormes(); }
    void ekidenShapes();
    void ekidenLegWithLeadingZeros();

private:
    importtest::Fixture f;
    qint32 m_noCompetition = 0;
    qint32 m_noCourse = 0;
    qint32 m_noEpreuve = 0;

    // Entries 1 to `bibs` in the race's event, each with a result without
    // time at its place when `placed`.
    void entrer(int bibs, bool placed);
    QStringList resultats();
    qint64 compter(const QString &sql) { return f.db.scalar(sql).toLongLong(); }
    // Whether a box or the log tells line `ligne`, and whether a success was said.
    bool ligneDite(qint64 ligne);
    bool succesDit() const { return f.ui.messageTexts().contains(QStringLiteral("Importation terminée.")); }
};

void TestHostileFiles::init()
{
    f.open();
    m_noCompetition = f.db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition, "
                                  "formatperf) VALUES ('Cross', 1, '2025-03-15', 'xxhxx''xx''''')");
    m_noEpreuve = f.db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross')",
                              {m_noCompetition});
    m_noCourse = f.db.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, ordreedit, "
                             "epreuveduree, controlecateg) VALUES (?, 'Seniors', 8000, 1, 0, 0)",
                             {m_noEpreuve});
}

void TestHostileFiles::entrer(int bibs, bool placed)
{
    for (int bib = 1; bib <= bibs; ++bib) {
        const qint64 athlete = f.db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) "
                                           "VALUES (?, ?, 'Jean', 'SE', 'M')",
                                           {m_noCompetition, QStringLiteral("ANCIEN%1").arg(bib)});
        const qint64 entree = f.db.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, "
                                          "dossard, hc, typeengagement) VALUES (?, ?, ?, 0, 'E')",
                                          {m_noEpreuve, athlete, bib});
        if (placed)
            f.db.exec("INSERT INTO tResultat (nocourse, noengagement, place) VALUES (?, ?, ?)",
                      {m_noCourse, entree, bib});
    }
}

// bib:place:time of the race's results, by place.
QStringList TestHostileFiles::resultats()
{
    return test::firstColumn(f.db, QStringLiteral("SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || "
                                                  "COALESCE(CAST(r.place AS TEXT), '-') || ':' || "
                                                  "COALESCE(CAST(r.performancen AS TEXT), '-') FROM tResultat r "
                                                  "LEFT JOIN tEngagement_Individuel e ON e.noengagement = "
                                                  "r.noengagement WHERE r.nocourse = %1 ORDER BY r.place, "
                                                  "r.noresultat")
                                       .arg(m_noCourse));
}

bool TestHostileFiles::ligneDite(qint64 ligne)
{
    const QString dans = f.logText() + f.ui.messageTexts().join(QStringLiteral("\n"));
    return dans.contains(QStringLiteral("ligne %1\r\n").arg(ligne)) ||
           dans.contains(QStringLiteral("Ligne %1 : ").arg(ligne));
}

// A bib list: the refused line places no bib and makes no entry; alone,
// the file is refused and told.
void TestHostileFiles::bibList()
{
    QFETCH(QString, colonne);
    QFETCH(QByteArray, cellule);
    QFETCH(bool, seule);
    const QStringList colonnes{"dossard", "performancen"};
    const QByteArray hostile = ligneHostile(colonnes, {"7", "1200"}, colonne, cellule);
    const QByteArray donnees = seule ? hostile + "\r\n" : avecLigne("5\t1000\r\n", hostile, "6\t1100\r\n");
    ImportDossardsTemps lecture(true);
    const IssueImport issue =
        f.run(lecture, f.write("l.txt", "l\r\ndossard\tperformancen\r\n" + donnees), nullptr, {.rejetsNormaux = true});
    if (seule) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QVERIFY2(ligneDite(3), qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().contains("Aucun dossard n'a été importé."));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QVERIFY(ligneDite(4));
    QVERIFY(f.ui.messages.isEmpty()); // no success said
    results::ImportDossard(f.db, rules::chargerContexte(f.db, m_noCourse), lecture.lignes(), {});
    QCOMPARE(resultats(), (QStringList{"5:1:1000", "6:2:1100"}));
    QCOMPARE(compter("SELECT COUNT(*) FROM tEngagement_Individuel"), 2);
}

// A time list: the refused line writes nothing, its row in sequence keeps
// its time, and the later times stay on their rows (a line of a time of
// zero, no time, takes no row).
void TestHostileFiles::timeList()
{
    QFETCH(QString, colonne);
    QFETCH(QByteArray, cellule);
    QFETCH(bool, seule);
    entrer(3, true);
    const QStringList colonnes{"dossard", "performancen"};
    const QByteArray hostile = ligneHostile(colonnes, {"", "2000"}, colonne, cellule);
    const QByteArray donnees = seule ? hostile + "\r\n" : avecLigne("\t1000\r\n", hostile, "\t3000\r\n");
    ImportDossardsTemps lecture(false);
    const IssueImport issue =
        f.run(lecture, f.write("l.txt", "l\r\ndossard\tperformancen\r\n" + donnees), nullptr, {.rejetsNormaux = true});
    if (seule) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QVERIFY2(ligneDite(3), qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().contains("Aucun temps n'a été importé."));
        QCOMPARE(resultats(), (QStringList{"1:1:-", "2:2:-", "3:3:-"}));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QVERIFY(ligneDite(4));
    QVERIFY(f.ui.messages.isEmpty());
    results::ImportTemps(f.db, rules::chargerContexte(f.db, m_noCourse), lecture.sequence(),
                         [](qint32) { return results::ChoixDossardAbsent::Ignorer; });
    // A time of zero is no time: its line takes no row, as a line without time.
    if (colonne == u"performancen" && estZero(cellule))
        QCOMPARE(resultats(), (QStringList{"1:1:1000", "2:2:3000", "3:3:-"}));
    else
        QCOMPARE(resultats(), (QStringList{"1:1:1000", "2:2:-", "3:3:3000"}));
}

void TestHostileFiles::timeListLineWithoutTime_data()
{
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<int>("position"); // among the three times
    const std::pair<const char *, QByteArray> lignes[] = {
        {"bib, blank time", "7\t\t"},
        {"bib, spaces for time", "7\t  \t"},
        {"comment alone", "\t\tnote"},
        {"bib, line ended before the time", "7"},
    };
    for (const auto &[nom, ligne] : lignes)
        for (const int position : {0, 1, 3})
            QTest::addRow("%s, at %d", nom, position) << ligne << position;
}

// A line of a time list without time is refused, logged with its line, and
// takes no row: each time lands on its own row (it took one, so that every
// later time went one row late and the last made a row without bib).
void TestHostileFiles::timeListLineWithoutTime()
{
    QFETCH(QByteArray, ligne);
    QFETCH(int, position);
    entrer(3, true);
    QList<QByteArray> lignes{"\t1000", "\t1100", "\t1200"};
    lignes.insert(position, ligne);
    ImportDossardsTemps lecture(false);
    ContexteFichier c;
    const IssueImport issue =
        f.run(lecture, f.write("l.txt", "l\r\ndossard\tperformancen\tcommentaire\r\n" + lignes.join("\r\n") + "\r\n"),
              &c, {.rejetsNormaux = true});
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 3);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(f.logText().contains(QStringLiteral("ligne %1\r\n     performancen absent!\r\n").arg(position + 3)),
             qPrintable(f.logText()));
    results::ImportTemps(f.db, rules::chargerContexte(f.db, m_noCourse), lecture.sequence(),
                         [](qint32) { return results::ChoixDossardAbsent::Ignorer; });
    QCOMPARE(resultats(), (QStringList{"1:1:1000", "2:2:1100", "3:3:1200"}));
}

// The chronometer's own export read back as a time list: a bib captured
// without time is written first ("7", TAB, TAB); each later time lands on
// its own row, the winner's first.
void TestHostileFiles::timeListOfTheChronometersExport()
{
    entrer(3, true);
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (7, NULL), (NULL, 1000), (NULL, 1100), "
              "(NULL, 1200)");
    const QString chemin = f.file("Chrono.txt");
    QVERIFY(ExporterChrono(f.db, f.ui, chemin, false));
    QFile exporte(chemin);
    QVERIFY(exporte.open(QIODevice::ReadOnly));
    QCOMPARE(exporte.readAll(), QByteArray("dossard\ttemps\tcommentaire\r\ndossard\tperformancen\tcommentaire\r\n"
                                           "7\t\t\r\n\t1000\t\r\n\t1100\t\r\n\t1200\t\r\n"));
    f.ui.messages.clear();
    ImportDossardsTemps lecture(false);
    ContexteFichier c;
    QCOMPARE(f.run(lecture, chemin, &c, {.rejetsNormaux = true}).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 3);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(f.logText().contains("ligne 3\r\n     performancen absent!\r\n\r\n7\t\t\r\n"), qPrintable(f.logText()));
    results::ImportTemps(f.db, rules::chargerContexte(f.db, m_noCourse), lecture.sequence(),
                         [](qint32) { return results::ChoixDossardAbsent::Ignorer; });
    QCOMPARE(resultats(), (QStringList{"1:1:1000", "2:2:1100", "3:3:1200"}));
}

void TestHostileFiles::timeListBibGivenTwice_data()
{
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QStringList>("attendus"); // bib:place:time by place
    QTest::addColumn<int>("questions");        // "Le dossard ... n'a pas été trouvé"
    QTest::addColumn<QString>("dit");          // the log's block of the second line
    // The later line goes to the bib's row (its first time replaced) and the
    // next time to the row after it, as for any bib met behind the sequence.
    QTest::newRow("bib of the race") << QByteArray("1\t1000\r\n2\t1100\r\n3\t1200\r\n2\t1150\r\n\t1300\r\n")
                                     << QStringList{"1:1:1000", "2:2:1150", "3:3:1300", "4:4:-", "5:5:-"} << 0
                                     << "Avertissement, ligne 6\r\n     Doublon dans la clé (dossard) : « 2 » est "
                                        "déjà donné ligne 4 !\r\n     les deux lignes sont importées, dans l'ordre "
                                        "de la liste\r\n\r\n2\t1150\r\n";
    // Inserted at its first line, found at its second: one row.
    QTest::newRow("bib missing from the race, inserted")
        << QByteArray("9\t1000\r\n09\t1100\r\n") << QStringList{"9:1:1100", "1:2:-", "2:3:-", "3:4:-", "4:5:-", "5:6:-"}
        << 1 << "Avertissement, ligne 4\r\n     Doublon dans la clé (dossard) : « 09 » est déjà donné ligne 3 !\r\n";
}

// A bib a time list gives twice is told in the log with both lines; the
// list keeps its rule (the later line laid after the earlier one) and makes
// no finish twice. Its first time was replaced unsaid.
void TestHostileFiles::timeListBibGivenTwice()
{
    QFETCH(QByteArray, lignes);
    QFETCH(QStringList, attendus);
    QFETCH(int, questions);
    QFETCH(QString, dit);
    entrer(5, true);
    ImportDossardsTemps lecture(false);
    ContexteFichier c;
    const IssueImport issue =
        f.run(lecture, f.write("l.txt", "l\r\ndossard\tperformancen\r\n" + lignes), &c, {.rejetsNormaux = true});
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(c.NbInvalides, 0);
    QVERIFY2(f.logText().contains(dit), qPrintable(f.logText()));
    int demandes = 0;
    results::ImportTemps(f.db, rules::chargerContexte(f.db, m_noCourse), lecture.sequence(), [&demandes](qint32) {
        ++demandes;
        return results::ChoixDossardAbsent::Inserer;
    });
    QCOMPARE(demandes, questions);
    QCOMPARE(resultats(), attendus);
}

// A bib list gives a bib once per lap: its repeated bibs are no fault and
// the log stays empty.
void TestHostileFiles::bibListRepeatsItsBibsUntold()
{
    ImportDossardsTemps lecture(true);
    ContexteFichier c;
    const IssueImport issue =
        f.run(lecture, f.write("l.txt", "l\r\ndossard\tperformancen\tnotour\r\n7\t1000\t1\r\n7\t2000\t2\r\n"), &c,
              {.rejetsNormaux = true});
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(lecture.lignes().size(), 2);
    QCOMPARE(f.logText(), QString());
}

// A list file that gives nothing is refused and told; one in UTF-8 or
// UTF-16 is read as such.
void TestHostileFiles::listShapes()
{
    QFETCH(Forme, forme);
    ImportDossardsTemps lecture(false);
    const IssueImport issue = f.run(
        lecture,
        f.write("l.txt", fichier("dossard\tperformancen\tcommentaire", {"7\t3100\tPréfet", "8\t3200\t"}, forme, true)),
        nullptr, {.rejetsNormaux = true});
    if (donneRien(forme)) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QVERIFY(f.ui.lastMessage().contains("ne donne aucune ligne à importer"));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(lecture.lignes().size(), 2);
    QCOMPARE(lecture.lignes().at(0).dossard.toInt(), 7);
    QCOMPARE(lecture.lignes().at(0).performancen.toInt(), 3100);
    QCOMPARE(lecture.lignes().at(0).commentaire.toString(), QStringLiteral("Préfet"));
}

// The correction file replaces the captures: a refused line stores
// nothing; a file of that line alone deletes no capture.
void TestHostileFiles::correctionFile()
{
    QFETCH(QString, colonne);
    QFETCH(QByteArray, cellule);
    QFETCH(bool, seule);
    f.db.exec("INSERT INTO tChrono (dossard, performancen, performance) VALUES (9, 900, '9''00''''')");
    const QStringList colonnes{"dossard", "performancen", "commentaire", "notour", "typetour"};
    const QByteArray hostile = ligneHostile(colonnes, {"2", "2000", "HOSTILE", "1", "1"}, colonne, cellule);
    const QByteArray donnees = seule ? hostile + "\r\n" : avecLigne("1\t1000\tbon\t1\t1\r\n", hostile, "");
    ImportFichierChrono importeur(true);
    f.ui.answer(Answer::Yes); // keep the lines taken
    ContexteFichier c;
    const IssueImport issue =
        f.run(importeur, f.write("c.txt", "l\r\n" + colonnes.join('\t').toLatin1() + "\r\n" + donnees), &c);
    if (seule) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QVERIFY2(ligneDite(3), qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().contains("Les données du chronomètre n'ont pas été effacées."));
        QCOMPARE(test::firstColumn(f.db, "SELECT dossard || ':' || performancen FROM tChrono"), QStringList{"9:900"});
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY(ligneDite(4));
    QVERIFY(!succesDit());
    QCOMPARE(test::firstColumn(f.db, "SELECT dossard || ':' || performancen || ':' || commentaire FROM tChrono"),
             QStringList{"1:1000:bon"});
}

void TestHostileFiles::correctionShapes()
{
    QFETCH(Forme, forme);
    f.db.exec("INSERT INTO tChrono (dossard, performancen) VALUES (9, 900)");
    ImportFichierChrono importeur(true);
    const IssueImport issue = f.run(
        importeur,
        f.write("c.txt", fichier("dossard\tperformancen\tcommentaire", {"7\t3100\tPréfet", "8\t3200\t"}, forme, true)));
    if (donneRien(forme)) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QVERIFY(f.ui.lastMessage().contains("Les données du chronomètre n'ont pas été effacées."));
        QCOMPARE(test::firstColumn(f.db, "SELECT dossard FROM tChrono"), QStringList{"9"});
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(test::firstColumn(f.db, "SELECT dossard || ':' || performancen || ':' || COALESCE(commentaire, '') "
                                     "FROM tChrono ORDER BY nochrono"),
             (QStringList{"7:3100:Préfet", "8:3200:"}));
}

// A race's results file: a refused line makes neither athlete nor result;
// a file of that line alone asks nothing and deletes no result.
void TestHostileFiles::results()
{
    QFETCH(QString, colonne);
    QFETCH(QByteArray, cellule);
    QFETCH(bool, seule);
    entrer(2, true);
    const QStringList colonnes{"dossard", "nolicence", "nom", "prenom", "place", "performancen", "tpsreel"};
    const QByteArray hostile =
        ligneHostile(colonnes, {"3", "", "HOSTILE", "Paul", "2", "3200", "3200"}, colonne, cellule);
    const QByteArray donnees =
        seule ? hostile + "\r\n" : avecLigne("1\t\tANCIEN1\tJean\t1\t3100\t3100\r\n", hostile, "");
    results::ImportResultatsInd importeur(importtest::context(f.db, f.ui, m_noCompetition), {.noCourse = m_noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep the lines taken
    const IssueImport issue =
        f.run(importeur, f.write("r.txt", "l\r\n" + colonnes.join('\t').toLatin1() + "\r\n" + donnees));
    QCOMPARE(compter("SELECT COUNT(*) FROM tAthlete WHERE nom = 'HOSTILE'"), 0);
    QCOMPARE(compter("SELECT COUNT(*) FROM tEngagement_Individuel"), 2);
    if (cellule.size() > kTailleChampImport) {
        // Longer than any value of the file's table: the file is refused
        // whole, its line named, before anything is asked or deleted.
        QCOMPARE(issue.fin, FinImport::Echec);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("ligne %1").arg(seule ? 3 : 4)),
                 qPrintable(f.ui.lastMessage()));
        QCOMPARE(resultats(), (QStringList{"1:1:-", "2:2:-"}));
        return;
    }
    if (seule) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(f.ui.messages.size(), 1); // no question before it
        QVERIFY2(ligneDite(3), qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().contains("Aucun résultat n'a été supprimé."));
        QCOMPARE(resultats(), (QStringList{"1:1:-", "2:2:-"}));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QVERIFY(ligneDite(4));
    QVERIFY(!succesDit());
    QCOMPARE(resultats(), QStringList{"1:1:3100"});
}

void TestHostileFiles::resultsRefusedAtTheEntryStep_data()
{
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<bool>("partielGarde"); // the workspace's way: the count box has OK alone
    QTest::addColumn<QString>("erreur");    // the box of the error that stopped the rows, before the counts
    QTest::addColumn<int>("lues");          // the lines counted read, all refused
    const QByteArray colonnes = "dossard\tnolicence\tnom\tprenom\tsexe\tnomequipe\tnoclub\tplace\tperformancen\thc\r\n";
    const std::pair<const char *, QByteArray> fichiers[] = {
        {"sex neither M nor F", "l\r\n" + colonnes +
                                    "\t\tNOUVEAU\tPaul\tZ\t\t\t1\t3100\t\r\n"
                                    "\t\tAUTRE\tLuc\tX\t\t\t2\t3200\t\r\n"},
        {"new entry's yes/no cell", "l\r\n" + colonnes +
                                        "\t\tNOUVEAU\tPaul\tM\t\t\t1\t3100\tPeut-être\r\n"
                                        "\t\tAUTRE\tLuc\tM\t\t\t2\t3200\tX\r\n"},
    };
    for (const auto &[nom, fichier] : fichiers)
        for (const bool garde : {false, true})
            QTest::addRow("%s%s", nom, garde ? ", kept as it is" : "") << fichier << garde << QString() << 2;
    // A column the rows read that the file lacks stops them at the first.
    for (const bool garde : {false, true})
        QTest::addRow("no licence column%s", garde ? ", kept as it is" : "")
            << QByteArray("l\r\ndossard\tnom\tprenom\tplace\tperformancen\r\n1\tANCIEN1\tJean\t1\t3100\r\n"
                          "2\tANCIEN2\tJean\t2\t3200\r\n")
            << garde << QStringLiteral("Élément non trouvé dans cette collection.") << 1;
}

// A results file whose every line is refused at the entry step stores no
// result: the race's results it deleted come back, whatever the user
// answers, and the count box says so, the file's counts in it; the error
// that stopped the rows is told before it.
void TestHostileFiles::resultsRefusedAtTheEntryStep()
{
    QFETCH(QByteArray, fichier);
    QFETCH(bool, partielGarde);
    QFETCH(QString, erreur);
    QFETCH(int, lues);
    entrer(2, true);
    const QByteArray avant = f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    results::ImportResultatsInd importeur(importtest::context(f.db, f.ui, m_noCompetition), {.noCourse = m_noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep, were it asked
    const IssueImport issue = f.run(importeur, f.write("r.txt", fichier), nullptr, {.partielGarde = partielGarde});
    QCOMPARE(issue.fin, FinImport::Annule);
    QCOMPARE(f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete", "tEquipe"}), avant);
    const QStringList textes = f.ui.messageTexts();
    QVERIFY2(textes.first().startsWith("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (2 résultats)"),
             qPrintable(textes.join("\n--\n")));
    QVERIFY2(textes.last().endsWith(QStringLiteral("Nombre d'enreg. lus            : %1\r\n"
                                                   "Nombre d'enreg. valides      : 0\r\n"
                                                   "Nombre d'enreg. invalides   : %1\r\n\r\n"
                                                   "L'importation n'a pas été effectuée !\r\n"
                                                   "Aucun résultat n'a été supprimé.")
                                        .arg(lues)),
             qPrintable(textes.join("\n--\n")));
    QCOMPARE(textes.size(), erreur.isEmpty() ? 2 : 3);
    if (!erreur.isEmpty())
        QVERIFY2(textes.at(1).contains(erreur), qPrintable(textes.join("\n--\n")));
    QVERIFY(!textes.last().contains("Voulez-vous continuer ?"));
}

void TestHostileFiles::gmcapLinesWithoutPlace_data()
{
    QTest::addColumn<QStringList>("places");   // of each line, its licence 111 on every line
    QTest::addColumn<QStringList>("licences"); // of each line
    QTest::addColumn<QString>("raison");       // in the box
    QTest::newRow("no place") << QStringList{"", "", ""} << QStringList{"", "", ""}
                              << "ses 3 lignes d'athlète n'ont pas de place";
    QTest::newRow("place 0 and 01") << QStringList{"0", "01"} << QStringList{"", ""}
                                    << "ses 2 lignes d'athlète n'ont pas de place";
    // The placed line is refused and told: its licence is the line before's.
    QTest::newRow("placed line repeating a licence")
        << QStringList{"", "1"} << QStringList{"111", "111"}
        << "sa ligne d'athlète n'a pas de place (une ligne sans place, ou de place 0 ou 01, n'est pas un résultat), "
           "et les autres sont refusées.\r\nLigne 3 : Doublon dans la clé (nolicence) : « 111 » est déjà donné "
           "ligne 2 !";
}

// A file of the outside timing program whose athlete lines are all left out
// is refused before anything is asked or deleted, saying why they were
// (it said the file held only its header or blank lines).
void TestHostileFiles::gmcapLinesWithoutPlace()
{
    QFETCH(QStringList, places);
    QFETCH(QStringList, licences);
    QFETCH(QString, raison);
    entrer(2, true);
    QByteArray fichier = "en-tête\r\n";
    for (qsizetype i = 0; i < places.size(); ++i) {
        QStringList champs(29);
        champs[0] = QStringLiteral("COUREUR%1").arg(i);
        champs[1] = QStringLiteral("Paul");
        champs[9] = licences.at(i);
        champs[26] = QStringLiteral("3725");
        champs[28] = places.at(i);
        fichier += champs.join('\t').toLatin1() + "\r\n";
    }
    results::ImportResultatsInd importeur(importtest::context(f.db, f.ui, m_noCompetition),
                                          {.noCourse = m_noCourse, .format = results::FormatResultats::Gmcap});
    const IssueImport issue = f.run(importeur, f.write("g.txt", fichier));
    QCOMPARE(issue.fin, FinImport::Annule);
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY2(f.ui.lastMessage().contains("ne donne aucune ligne à importer : " + raison),
             qPrintable(f.ui.lastMessage()));
    QVERIFY(f.ui.lastMessage().endsWith("Aucun résultat n'a été supprimé."));
    QCOMPARE(resultats(), (QStringList{"1:1:-", "2:2:-"}));
}

// A results file of the outside timing program: a placed line of zero
// seconds (no time; the loader reads the zero empty) is stored without time,
// where it stopped the whole import on a type mismatch; a placed line
// repeating an earlier line's licence is refused and told with both lines,
// where it was dropped unsaid and the import ended on its success message.
void TestHostileFiles::gmcapZeroSecondsAndRepeatedLicence()
{
    QByteArray fichier = "en-tête\r\n";
    const QList<QStringList> lignes{
        {"PREMIER", "L1", "3725", "1"}, {"SECOND", "L2", "0", "2"}, {"TROISIEME", "L1", "3800", "3"}};
    for (const QStringList &l : lignes) {
        QStringList champs(29);
        champs[0] = l.at(0);
        champs[1] = QStringLiteral("Paul");
        champs[7] = QStringLiteral("M");
        champs[9] = l.at(1);
        champs[26] = l.at(2);
        champs[28] = l.at(3);
        fichier += champs.join('\t').toLatin1() + "\r\n";
    }
    results::ImportResultatsInd importeur(importtest::context(f.db, f.ui, m_noCompetition),
                                          {.noCourse = m_noCourse, .format = results::FormatResultats::Gmcap});
    ContexteFichier c;
    const IssueImport issue = f.run(importeur, f.write("g.txt", fichier), &c, {.partielGarde = true});
    QVERIFY2(issue.fin == FinImport::Termine, qPrintable(f.ui.messageTexts().join("\n--\n")));
    QVERIFY(!succesDit());
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(f.logText().contains("\r\nErreur d'importation, ligne 4\r\n     Doublon dans la clé (nolicence) : « L1 » "
                                  "est déjà donné ligne 2 !\r\n"),
             qPrintable(f.logText()));
    QCOMPARE(test::firstColumn(f.db, QStringLiteral("SELECT a.nom || ':' || r.place || ':' || "
                                                    "COALESCE(CAST(r.performancen AS TEXT), '-') FROM tResultat r "
                                                    "JOIN tEngagement_Individuel e ON e.noengagement = "
                                                    "r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete "
                                                    "WHERE r.nocourse = %1 ORDER BY r.place")
                                         .arg(m_noCourse)),
             (QStringList{"PREMIER:1:10205", "SECOND:2:-"}));
}

void TestHostileFiles::resultsShapes()
{
    QFETCH(Forme, forme);
    entrer(2, true);
    results::ImportResultatsInd importeur(importtest::context(f.db, f.ui, m_noCompetition), {.noCourse = m_noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    const IssueImport issue =
        f.run(importeur,
              f.write("r.txt", fichier("dossard\tnolicence\tnom\tprenom\tplace\tperformancen",
                                       {"1\t\tANCIEN1\tJean\t1\t3100", "2\t\tANCIEN2\tJean\t2\t3200"}, forme, true)));
    if (donneRien(forme)) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.lastMessage().contains("Aucun résultat n'a été supprimé."));
        QCOMPARE(resultats(), (QStringList{"1:1:-", "2:2:-"}));
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(resultats(), (QStringList{"1:1:3100", "2:2:3200"}));
    QCOMPARE(compter("SELECT COUNT(*) FROM tAthlete"), 2);
}

namespace
{

// An Ekiden competition, its event and one leg race with a result.
struct Ekiden {
    qint32 noCompetition = 0;
    qint32 noEpreuve = 0;
};

Ekiden ajouterEkiden(Database &db)
{
    Ekiden e;
    e.noCompetition = static_cast<qint32>(db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, "
                                                    "debutcompetition, formatperf) VALUES ('Ekiden', 2, "
                                                    "'2025-04-01', 'xxhxx''xx''''')"));
    e.noEpreuve = static_cast<qint32>(db.insert(
        "INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')", {e.noCompetition}));
    const qint64 course = db.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit, ordretri) "
                                    "VALUES (?, 'Ancienne', 1, 'C')",
                                    {e.noEpreuve});
    db.exec("INSERT INTO tResultat (nocourse, place, performancen) VALUES (?, 1, 1500)", {course});
    return e;
}

const QString kCoursesEkiden = QStringLiteral("SELECT COALESCE(nomcourse, '-') || ':' || ordreedit FROM tCourse "
                                              "WHERE noepreuvecompetitionek = %1 ORDER BY ordreedit");

} // namespace

// An Ekiden results file: a refused line makes no race, team or runner; a
// file of that line alone asks nothing and deletes no race.
void TestHostileFiles::ekidenResults()
{
    QFETCH(QString, colonne);
    QFETCH(QByteArray, cellule);
    QFETCH(bool, seule);
    const Ekiden ek = ajouterEkiden(f.db);
    const QStringList colonnes{"nomequipe", "ordreathlete", "nomcourse", "distancecourse", "dossard",
                               "nom",       "prenom",       "place",     "performancen",   "performanceindn"};
    const QByteArray hostile = ligneHostile(
        colonnes, {"Club A", "2", "Leg2", "5000", "12", "HOSTILE", "Paul", "1", "10200", "3100"}, colonne, cellule);
    const QByteArray donnees =
        seule ? hostile + "\r\n" : avecLigne("Club A\t1\tLeg1\t5000\t11\tBON\tJean\t1\t3100\t3100\r\n", hostile, "");
    ekiden::EpreuveEkidenImport epreuve(importtest::context(f.db, f.ui, ek.noCompetition, QDate(2025, 4, 1)),
                                        ek.noEpreuve);
    ImportResultatsEkiden importeur(epreuve);
    f.ui.answer(Answer::Yes); // replace the races
    f.ui.answer(Answer::Yes); // keep the lines taken
    const IssueImport issue =
        f.run(importeur, f.write("ek.txt", "l\r\n" + colonnes.join('\t').toLatin1() + "\r\n" + donnees));
    QCOMPARE(compter("SELECT COUNT(*) FROM tAthlete WHERE nom = 'HOSTILE'"), 0);
    if (cellule.size() > kTailleChampImport) {
        QCOMPARE(issue.fin, FinImport::Echec);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("ligne %1").arg(seule ? 3 : 4)),
                 qPrintable(f.ui.lastMessage()));
        QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), QStringList{"Ancienne:1"});
        return;
    }
    if (seule) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(ligneDite(3), qPrintable(f.ui.lastMessage()));
        QVERIFY(f.ui.lastMessage().contains("Aucune course de l'Ekiden n'a été supprimée."));
        QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), QStringList{"Ancienne:1"});
        QCOMPARE(compter("SELECT COUNT(*) FROM tResultat"), 1);
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QVERIFY(ligneDite(4));
    QVERIFY(!succesDit());
    // The good line's leg alone: no race for the refused leg.
    QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), QStringList{"Leg1:1"});
    QCOMPARE(compter("SELECT COUNT(*) FROM tCompositionRelais"), 1);
}

void TestHostileFiles::ekidenShapes()
{
    QFETCH(Forme, forme);
    const Ekiden ek = ajouterEkiden(f.db);
    ekiden::EpreuveEkidenImport epreuve(importtest::context(f.db, f.ui, ek.noCompetition, QDate(2025, 4, 1)),
                                        ek.noEpreuve);
    ImportResultatsEkiden importeur(epreuve);
    f.ui.answer(Answer::Yes); // replace the races
    const IssueImport issue =
        f.run(importeur, f.write("ek.txt", fichier("nomequipe\tordreathlete\tnomcourse\tdossard\tnom\tprenom\tplace\t"
                                                   "performancen\tperformanceindn",
                                                   {"Club A\t1\tLeg1\t11\tBON\tJean\t1\t3100\t3100",
                                                    "Club A\t2\tLeg2\t12\tVITE\tPaul\t1\t10200\t3100"},
                                                   forme, true)));
    if (donneRien(forme)) {
        QCOMPARE(issue.fin, FinImport::Annule);
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.lastMessage().contains("Aucune course de l'Ekiden n'a été supprimée."));
        QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), QStringList{"Ancienne:1"});
        return;
    }
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), (QStringList{"Leg1:1", "Leg2:2"}));
    QCOMPARE(test::firstColumn(f.db, "SELECT performanceindn FROM tResultat ORDER BY performancen"),
             (QStringList{"3100", "3100"}));
}

// A leg is its digits alone, leading zeros included: "0000000002" is leg 2
// (cut at nine characters it read as leg 0, no race).
void TestHostileFiles::ekidenLegWithLeadingZeros()
{
    const Ekiden ek = ajouterEkiden(f.db);
    ekiden::EpreuveEkidenImport epreuve(importtest::context(f.db, f.ui, ek.noCompetition, QDate(2025, 4, 1)),
                                        ek.noEpreuve);
    ImportResultatsEkiden importeur(epreuve);
    f.ui.answer(Answer::Yes); // replace the races
    const IssueImport issue =
        f.run(importeur, f.write("ek.txt", "l\r\nnomequipe\tordreathlete\tnomcourse\tdossard\tnom\tprenom\tplace\t"
                                           "performancen\tperformanceindn\r\n"
                                           "Club A\t01\tLeg1\t11\tBON\tJean\t1\t3100\t3100\r\n"
                                           "Club A\t0000000002\tLeg2\t12\tVITE\tPaul\t1\t10200\t3100\r\n"));
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(test::firstColumn(f.db, kCoursesEkiden.arg(ek.noEpreuve)), (QStringList{"Leg1:1", "Leg2:2"}));
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
