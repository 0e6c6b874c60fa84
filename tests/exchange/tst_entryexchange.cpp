// Entries and results through the exchange text: exported, imported into a
// fresh database and compared field by field; the rows the events refuse,
// undo, a results file that fails to load, and random files.

#include "ImportFixture.h"

#include "core/Performance.h"
#include "exchange/ExchangeText.h"
#include "exchange/TextExport.h"
#include "model/events/EntryImport.h"
#include "model/results/ResultImport.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qp;
using namespace qp::exchange;

namespace
{

struct Competition {
    qint32 noCompetition = 0;
    qint32 noEpreuve = 0;
    qint32 noCourse = 0;
};

Competition addCompetition(Database &db, const QString &nomEpreuve = QStringLiteral("Cross court"))
{
    Competition c;
    c.noCompetition = db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition, formatperf) "
                               "VALUES ('Cross test', 1, '2025-03-15', 'xxhxx''xx''''')")
                          .lastInsertId()
                          .toInt();
    c.noEpreuve = db.query("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)",
                           {c.noCompetition, nomEpreuve})
                      .lastInsertId()
                      .toInt();
    c.noCourse = db.query("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, ordreedit, "
                          "epreuveduree, controlecateg) VALUES (?, 'Seniors', 8000, 1, 0, 0)",
                          {c.noEpreuve})
                     .lastInsertId()
                     .toInt();
    return c;
}

athletes::AthleteContext context(Database &db, Interaction &ui, qint32 noCompetition)
{
    athletes::CompetitionRules r;
    r.noCompetition = noCompetition;
    r.debutCompetition = QDate(2025, 3, 15);
    r.categories.aujourdhui = QDate(2025, 3, 1);
    return {db, ui, r};
}

const QString kEntries = QStringLiteral(
    "SELECT e.dossard, e.typeengagement, e.commentaire, e.cotisationpaye, e.certifmedicalfourni, e.hc, e.invite, "
    "e.perfengagementn, e.perfengagement, a.nolicence, a.nom, a.prenom, a.sexe, a.anneenaissance, a.pratiquant, "
    "a.nationalite, a.typelicence, a.ville, q.nomequipe, q.indiceequipe, p.nomepreuve "
    "FROM tEngagement_Individuel e INNER JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition = "
    "e.noepreuvecompetition LEFT JOIN tAthlete a ON a.noathlete = e.noathlete LEFT JOIN tEquipe q ON "
    "q.noequipe = e.noequipe WHERE p.nocompetition = ? ORDER BY a.nolicence, a.nom");

const QString kResults = QStringLiteral(
    "SELECT e.dossard, a.nom, r.place, r.performancen, r.performance, r.qualif, r.tpsofficiel, r.tpsreel, "
    "r.tpsreelformate FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
    "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? ORDER BY r.place, a.nom");

} // namespace

class TestEntryExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.createTemplate(); }
    void init();
    void cleanup() { f.close(); }

    void entriesRoundTrip_data();
    void entriesRoundTrip();
    void customExportOfEveryField();
    void resultsRoundTrip();
    void failedResultsFileKeepsResults();
    void refusedRowsAndUndo();
    void fuzz_data();
    void fuzz();

private:
    void fill();
    QString exportTo(const QString &name, TypeExportation type, PorteeExport portee, Answer bibs = Answer::Yes,
                     std::optional<ColonnesPersonnalisees> custom = std::nullopt);
    importtest::Fixture f;
    Competition source;
};

void TestEntryExchange::init()
{
    f.open();
    source = addCompetition(f.db);
    fill();
}

void TestEntryExchange::fill()
{
    Database &db = f.db;
    const qint32 team =
        db.query("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Ac Nord', 2)",
                 {source.noCompetition})
            .lastInsertId()
            .toInt();
    struct A {
        const char *licence, *nom, *prenom, *sexe, *annee;
        int pratiquant;
        QVariant dossard;
        int hc;
        const char *commentaire;
        QVariant place, perf, reel, qualif;
    };
    const A athletes[] = {
        {"123456", "NÚÑEZ", "José", "M", "1990", -1, 12, -1, "rapide\tet\r\nfort", 1, 3025, 3020, "q"},
        {"654321", "MARTIN", "Élodie", "F", "1995", 0, 7, 0, "", 2, 3110, QVariant(), QVariant()},
        {"", "DUPONT", "Jean-pierre", "M", "1980", -1, QVariant(), 0, "sans dossard", kCodeDNF, 99999999, QVariant(),
         QVariant()},
    };
    for (const A &a : athletes) {
        const qint32 noAthlete =
            db.query("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, anneenaissance, categorie, "
                     "pratiquant, nationalite, typelicence, ville) VALUES (?, NULLIF(?, ''), ?, ?, ?, ?, 'SE', ?, "
                     "'Fra', 'COMP', 'Lille')",
                     {source.noCompetition, a.licence, a.nom, a.prenom, a.sexe, a.annee, a.pratiquant})
                .lastInsertId()
                .toInt();
        const qint32 noEngagement =
            db.query("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, "
                     "typeengagement, hc, commentaire, cotisationpaye, certifmedicalfourni, invite, perfengagementn, "
                     "perfengagement) VALUES (?, ?, ?, ?, 'E', ?, NULLIF(?, ''), -1, 0, 0, 4500, '45''00''''')",
                     {source.noEpreuve, noAthlete, team, a.dossard, a.hc, a.commentaire})
                .lastInsertId()
                .toInt();
        db.exec("INSERT INTO tResultat (noengagement, nocourse, place, performancen, performance, qualif, tpsreel) "
                "VALUES (?, ?, ?, ?, NULL, ?, ?)",
                {noEngagement, source.noCourse, a.place, a.perf, a.qualif, a.reel});
    }
}

QString TestEntryExchange::exportTo(const QString &name, TypeExportation type, PorteeExport portee, Answer bibs,
                                    std::optional<ColonnesPersonnalisees> custom)
{
    const QString path = f.file(name);
    ExportIndividuel exporter(f.db, portee);
    if (type == TypeExportation::Engages || type == TypeExportation::Qualifies)
        f.ui.answer(bibs);
    const IssueExport issue = ExporterTexte(f.ui, {.fichier = path, .type = type, .personnalise = custom}, exporter);
    if (issue != IssueExport::Ecrit)
        return {};
    return path;
}

void TestEntryExchange::entriesRoundTrip_data()
{
    QTest::addColumn<bool>("bibs");
    QTest::newRow("with bibs") << true;
    QTest::newRow("without bibs") << false;
}

void TestEntryExchange::entriesRoundTrip()
{
    QFETCH(bool, bibs);
    const QString path = exportTo("engages.txt", TypeExportation::Engages,
                                  {.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve},
                                  bibs ? Answer::Yes : Answer::No);
    QVERIFY(!path.isEmpty());
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Exportation des engagé(e)s terminée avec succès"));
    QList<QVariantMap> expected = f.db.rows(kEntries, {source.noCompetition});

    // A fresh database, the events made by name.
    f.close();
    f.db.open(f.copies.copy());
    const qint32 target = f.db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) "
                                     "VALUES ('Autre', 1, '2025-03-15')")
                              .lastInsertId()
                              .toInt();
    events::ImportEngagements importer(context(f.db, f.ui, target), std::nullopt);
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 3);
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(f.log(), QByteArray());
    const QList<QVariantMap> got = f.db.rows(kEntries, {target});
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QVariantMap e = expected[i];
        // What the exchange changes on its way: names cleaned (then cased by
        // the athlete writer), comments on one line, no bibs when not asked.
        e["nom"] = NettoyerTexteImport(e["nom"].toString()).toUpper();
        e["prenom"] = properCase(NettoyerTexteImport(e["prenom"].toString()));
        e["commentaire"] = e["commentaire"].isNull() ? QVariant() : QVariant(texteExport(e["commentaire"].toString()));
        if (!bibs)
            e["dossard"] = QVariant();
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            QVERIFY2(got[i].value(it.key()).toString() == it.value().toString(),
                     qPrintable(QStringLiteral("%1: %2 / %3")
                                    .arg(it.key(), got[i].value(it.key()).toString(), it.value().toString())));
    }
}

void TestEntryExchange::customExportOfEveryField()
{
    ColonnesPersonnalisees custom{GetLibelleChampExport(), TriExport::Nom};
    const QString path = exportTo("perso.txt", TypeExportation::Personnalise, {.noCompetition = source.noCompetition},
                                  Answer::Yes, custom);
    QVERIFY(!path.isEmpty());
    LineReader reader(path);
    QString labels, names, first;
    QVERIFY(reader.readLine(labels) && reader.readLine(names) && reader.readLine(first));
    QCOMPARE(labels.split('\t'), GetLibelleChampExport().values());
    QCOMPARE(names.split('\t'), GetLibelleChampExport().keys());
    // Sorted by name: DUPONT first; his DNF place written as its code.
    const QStringList v = first.split('\t');
    QCOMPARE(v.size(), 53);
    QCOMPARE(v.at(2), QStringLiteral("DUPONT"));
    QCOMPARE(v.at(25), QString::number(kCodeDNF));
    QCOMPARE(v.at(48), QStringLiteral("Oui")); // pratiquant
    QCOMPARE(v.at(30), QStringLiteral("15/03/2025"));

    // Every field comes back.
    f.close();
    f.db.open(f.copies.copy());
    const qint32 target = f.db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) "
                                     "VALUES ('Autre', 1, '2025-03-15')")
                              .lastInsertId()
                              .toInt();
    events::ImportEngagements importer(context(f.db, f.ui, target), std::nullopt);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt(), 3);
    QCOMPARE(f.db.scalar("SELECT pratiquant FROM tAthlete WHERE nolicence = '654321'").toInt(), 0);
    QCOMPARE(f.db.scalar("SELECT ville FROM tAthlete WHERE nolicence = '654321'").toString(), QStringLiteral("Lille"));
}

void TestEntryExchange::resultsRoundTrip()
{
    const QString path = exportTo("res.txt", TypeExportation::Resultats,
                                  {.noCompetition = source.noCompetition, .noCourse = source.noCourse});
    QVERIFY(!path.isEmpty());
    const QList<QVariantMap> before = f.db.rows(kResults, {source.noCourse});

    f.close();
    f.db.open(f.copies.copy());
    const Competition target = addCompetition(f.db);
    results::ImportResultatsInd importer(context(f.db, f.ui, target.noCompetition), {.noCourse = target.noCourse});
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    const QList<QVariantMap> after = f.db.rows(kResults, {target.noCourse});
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i]["dossard"], before[i]["dossard"]);
        QCOMPARE(after[i]["place"], before[i]["place"]);
        QCOMPARE(after[i]["performancen"], before[i]["performancen"]);
        QCOMPARE(after[i]["qualif"].toString(), before[i]["qualif"].toString());
        QCOMPARE(after[i]["tpsreel"], before[i]["tpsreel"]);
    }
    QCOMPARE(after[0]["performance"].toString(), QStringLiteral("30'25''"));
    QCOMPARE(after[0]["tpsreelformate"].toString(), QStringLiteral("30'20''"));
    // The status place gets its status text back.
    QCOMPARE(after[2]["performance"].toString(), QStringLiteral("DNF"));

    // Imported again: the entries are found by bib or licence, the results
    // replaced after the question.
    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.ui.messages.at(f.ui.messages.size() - 2).text,
             QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (3 résultats).\r\n"
                            "Voulez-vous continuer ?"));
    // The row with neither bib nor licence cannot be matched: it is entered again.
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt(), 4);
    QCOMPARE(f.db.rows(kResults, {target.noCourse}).size(), 3);
}

void TestEntryExchange::failedResultsFileKeepsResults()
{
    const QByteArray before = f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete"});
    const QString path = f.write("bad.txt", "l\r\ndossard\tplace\tDOSSARD\r\n1\t1\t1\r\n");
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the results
    const IssueImport issue = f.run(importer, path);
    QCOMPARE(issue.fin, FinImport::Echec);
    QVERIFY(f.ui.lastMessage().contains("« dossard »"));
    QCOMPARE(f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete"}), before);

    // Refusing the deletion imports nothing.
    f.ui.answer(Answer::No);
    QCOMPARE(f.run(importer, f.write("ok.txt", "l\r\ndossard\tplace\r\n1\t1\r\n")).fin, FinImport::Annule);
    QCOMPARE(f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete"}), before);
}

void TestEntryExchange::refusedRowsAndUndo()
{
    // 123456 is already entered: refused (no bib); the repeated licence of the
    // file too; the new event and athletes go with an undo.
    const QString path = f.write("e.txt", "l\r\nnomepreuve\tnolicence\tnom\tprenom\tdossard\r\n"
                                          "Cross court\t123456\tNunez\tJose\t\r\n"
                                          "Cross long\t999\tNEUF\tAnne\t40\r\n"
                                          "Cross long\t999\tNEUF\tAnne\t\r\n"
                                          "Cross long\t\tSANS\tLicence\tabc\r\n");
    const QByteArray before = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    ContexteFichier c;
    f.ui.answer(Answer::No);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Annule);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 3);
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"}), before);
    const QString log = QString::fromLatin1(f.log());
    QVERIFY2(log.contains("\r\nErreur d'importation, ligne 3\r\n     ->Liste d'engagé(e)s : Cross court / "
                          "L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"),
             qPrintable(log));
    QVERIFY(log.contains("ligne 5\r\n"));
    QVERIFY(log.contains("ligne 6\r\n     dossard valeur incorrecte!"));

    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEpreuveCompetitionInd WHERE nomepreuve = 'Cross long'").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT dossard FROM tEngagement_Individuel e INNER JOIN tAthlete a ON a.noathlete = "
                         "e.noathlete WHERE a.nolicence = '999'")
                 .toInt(),
             40);
}

void TestEntryExchange::fuzz_data()
{
    QTest::addColumn<bool>("results");
    QTest::newRow("entries") << false;
    QTest::newRow("results") << true;
}

void TestEntryExchange::fuzz()
{
    QFETCH(bool, results);
    QRandomGenerator rng(results ? 108u : 107u);
    const QByteArray header = "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tplace\tperformancen\tpratiquant";
    const QStringList tables{"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe", "tResultat"};
    for (int round = 0; round < 16; ++round) {
        QByteArray bytes;
        if (round == 0) {
            for (int i = 0; i < 3000; ++i)
                bytes += char(rng.bounded(256));
        } else if (round == 1) {
            bytes = "l\r\n" + header + "\r\n";
        } else if (round == 2) {
            bytes = "l\r\n" + header + "\r\nE\t" + QByteArray(1 << 20, '9') + "\r\nE\t1\r\n";
        } else {
            bytes = "l\r\n" + header + "\r\n";
            for (int i = 0; i < 30; ++i) {
                const int fields = int(rng.bounded(12));
                for (int j = 0; j < fields; ++j) {
                    if (j)
                        bytes += '\t';
                    const int k = int(rng.bounded(6));
                    if (k == 0)
                        bytes += QByteArray::number(rng.bounded(50));
                    else if (k == 1)
                        bytes += "Cross " + QByteArray::number(rng.bounded(3));
                    else if (k == 2)
                        bytes += char(rng.bounded(256));
                    else if (k == 3)
                        bytes += QByteArray(int(rng.bounded(300)), 'Z');
                    else if (k == 4)
                        bytes += "-5";
                }
                bytes += "\r\n";
            }
        }
        const QString path = f.write("fz.txt", bytes);
        const bool keep = round % 2 == 1;
        f.ui.answer(Answer::Yes); // results: the deletion question, when asked
        f.ui.answer(keep ? Answer::Yes : Answer::No);
        const QByteArray before = f.snapshot(tables);
        std::unique_ptr<TextImporter> importer;
        if (results)
            importer = std::make_unique<results::ImportResultatsInd>(
                context(f.db, f.ui, source.noCompetition),
                results::OptionsImportResultats{.noCourse = source.noCourse});
        else
            importer =
                std::make_unique<events::ImportEngagements>(context(f.db, f.ui, source.noCompetition), std::nullopt);
        ContexteFichier c;
        const IssueImport issue = f.run(*importer, path, &c);
        while (f.ui.hasPendingAnswers())
            f.ui.message(MessageBox{});
        if (issue.fin == FinImport::Echec || issue.fin == FinImport::Annule) {
            QCOMPARE(f.snapshot(tables), before);
            continue;
        }
        LineReader reader(path);
        QString line;
        qint64 lines = 0;
        while (reader.readLine(line))
            if (reader.lineNumber() > 2 && !line.isEmpty())
                ++lines;
        QCOMPARE(c.NbValides + c.NbInvalides, lines);
    }
}

QTEST_GUILESS_MAIN(TestEntryExchange)
#include "tst_entryexchange.moc"
