// Entries and results through the exchange text: exported, imported into a
// fresh database and compared field by field; the rows the events refuse,
// undo, a results file that fails to load, and random files.

#include "ImportFixture.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "database/SearchKeys.h"
#include "exchange/ExchangeText.h"
#include "exchange/TextExport.h"
#include "model/athletes/LicenseeUpdate.h"
#include "model/athletes/MajLicencie.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/events/EntryImport.h"
#include "model/results/ListesChrono.h"
#include "model/results/ResultImport.h"
#include "model/teams/RecalculImport.h"
#include "platform/TextFile.h"
#include "rules/ContexteCourse.h"
#include "testsupport/DatabaseRows.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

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

// An Ekiden competition starting on `debut` and its event "Relais"
// (noCourse left 0).
Competition addEkiden(Database &db, const QString &debut = QStringLiteral("2025-03-15"))
{
    Competition c;
    c.noCompetition = db.query("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) VALUES "
                               "('Ekiden', 2, ?)",
                               {debut})
                          .lastInsertId()
                          .toInt();
    c.noEpreuve = db.query("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')",
                           {c.noCompetition})
                      .lastInsertId()
                      .toInt();
    return c;
}

using importtest::context;

// An entries or results file given the columns the import reads that its
// header leaves out (dossard, nolicence, nom, prenom, nomequipe,
// indiceequipe, noclub),
// each data line an empty field for each: for the tests whose subject is
// not the file's columns.
QByteArray avecColonnesLues(const QByteArray &file)
{
    QList<QByteArray> lignes = file.split('\n');
    if (lignes.size() < 2)
        return file;
    QByteArray &entete = lignes[1];
    const bool cr = entete.endsWith('\r');
    if (cr)
        entete.chop(1);
    const QList<QByteArray> colonnes = entete.split('\t');
    QByteArray ajout;
    for (const char *c : {"dossard", "nolicence", "nom", "prenom", "nomequipe", "indiceequipe", "noclub"})
        if (!colonnes.contains(c)) {
            entete += QByteArray("\t") + c;
            ajout += '\t';
        }
    if (cr)
        entete += '\r';
    for (qsizetype i = 2; i < lignes.size(); ++i) {
        QByteArray &l = lignes[i];
        if (l.isEmpty() || l == "\r")
            continue;
        const bool fin = l.endsWith('\r');
        if (fin)
            l.chop(1);
        l += ajout;
        if (fin)
            l += '\r';
    }
    return lignes.join('\n');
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
    void individualHeaderInItsOrder_data();
    void individualHeaderInItsOrder();
    void entryAndQualifiedColumns_data();
    void entryAndQualifiedColumns();
    void commentOnOneLine_data();
    void commentOnOneLine();
    void competitionExportEventByEventInFrenchOrder_data();
    void competitionExportEventByEventInFrenchOrder();
    void progressMovesWithinEachEventsSpan_data();
    void progressMovesWithinEachEventsSpan();
    void resultsRoundTrip();
    void failedResultsFileKeepsResults();
    void resultsFileValues_data();
    void resultsFileValues();
    void refusedRowsAndUndo();
    void refusedLineTextOfEachEvent();
    void questionsLeaveDatabaseFree();
    void resultsTypedElsewhereWhileAsked_data();
    void resultsTypedElsewhereWhileAsked();
    void teamPlacesAfterImport_data();
    void teamPlacesAfterImport();
    void timingProgramFile();
    void ekidenExport_data();
    void ekidenExport();
    void athleteReuse_data();
    void athleteReuse();
    void licenceMetAgainInTheFile_data();
    void licenceMetAgainInTheFile();
    void reimportAfterLicenseeUpdate();
    void oneWriteAsTheWriters_data();
    void oneWriteAsTheWriters();
    void newAthletesInLineWithTheLicensees_data();
    void newAthletesInLineWithTheLicensees();
    void ekidenTeamFromItsOwnClub();
    void clubOrMasterClubOfANewAthlete_data();
    void clubOrMasterClubOfANewAthlete();
    void licenceEnteredTwice_data();
    void licenceEnteredTwice();
    void oneFinishPerRunnerInAResultsFile_data();
    void oneFinishPerRunnerInAResultsFile();
    void bibZeroFindsItsRunner_data();
    void bibZeroFindsItsRunner();
    void categoryOfANewAthlete_data();
    void categoryOfANewAthlete();
    void categoryUnderEachRuleOfTheLicensee_data();
    void categoryUnderEachRuleOfTheLicensee();
    void unreadableBirthOnSeveralLines_data();
    void unreadableBirthOnSeveralLines();
    void teamsFoundAsTheFileGoes();
    void teamOfAClubWithAccents_data();
    void teamOfAClubWithAccents();
    void placeAndTeamOfANewAthlete_data();
    void placeAndTeamOfANewAthlete();
    void licenceTypeNotAllowedIsEntered_data();
    void licenceTypeNotAllowedIsEntered();
    void entryLinesWithoutAthleteAreEntered_data();
    void entryLinesWithoutAthleteAreEntered();
    void anErrorStopsTheEventsRows_data();
    void anErrorStopsTheEventsRows();
    void hostileCellRefusesItsLine_data();
    void hostileCellRefusesItsLine();
    void fileThatGivesNoRow_data();
    void fileThatGivesNoRow();
    void refusedCellOfANewAthlete_data();
    void refusedCellOfANewAthlete();
    void entryCellsReadForANewEntryAlone_data();
    void entryCellsReadForANewEntryAlone();
    void aLineStoppedByAnErrorStoresNothing_data();
    void aLineStoppedByAnErrorStoresNothing();
    void unicodeFile_data();
    void unicodeFile();
    void eventsInTheCompetitionsOrder();
    void eventNameLongerThanItsField();
    void eventNamedWithBlanksAroundFindsItsOwnFile();
    void fileOfItsHeaderLinesAlone();
    void emptyEntriesExportReadBack_data();
    void emptyEntriesExportReadBack();
    void namesKeptToTheBasesWidths_data();
    void namesKeptToTheBasesWidths();
    void sexStoredInCapitals_data();
    void sexStoredInCapitals();
    void zerosAloneReadBackAsValues();
    void obsoleteLicenceTypes_data();
    void obsoleteLicenceTypes();
    void unknownLicenceTypesOfEachEvent_data();
    void unknownLicenceTypesOfEachEvent();
    void nationalityOfANewAthlete_data();
    void nationalityOfANewAthlete();
    void practisingOfANewAthlete_data();
    void practisingOfANewAthlete();
    void cellBeyondItsFieldRefusesItsLine_data();
    void cellBeyondItsFieldRefusesItsLine();
    void entryFieldsOfARow_data();
    void entryFieldsOfARow();
    void categoryCheckOfTheRace_data();
    void categoryCheckOfTheRace();
    void lineTheRaceRefusesTakesNoKey_data();
    void lineTheRaceRefusesTakesNoKey();
    void fuzz_data();
    void fuzz();
    void endTextOfEachKind_data();
    void endTextOfEachKind();
    void exportMovesTheBarRowByRow_data();
    void exportMovesTheBarRowByRow();

private:
    void fill();
    // A file whose lines are all accepted: nothing in the log, and the
    // errors shown (each containing its expected text, in order) before the
    // end text.
    void verifierErreursMontrees(const QStringList &attendues);
    // A one-line file (bib 79, a new athlete, `columns` and `values` after
    // dossard, nolicence, nom, prenom, nomequipe, noclub) entered: the SQL
    // value `champ` of its athlete `a`.
    QString champDuNouvelAthlete(const QByteArray &columns, const QByteArray &values, const QString &champ);
    QString exportTo(const QString &name, TypeExportation type, PorteeExport portee, Answer bibs = Answer::Yes,
                     std::optional<ColonnesPersonnalisees> custom = std::nullopt);
    importtest::Fixture f;
    Competition source;
};

void TestEntryExchange::verifierErreursMontrees(const QStringList &attendues)
{
    QCOMPARE(f.log(), QByteArray());
    QStringList montrees;
    for (const auto &e : std::as_const(f.ui.errorDialogs))
        montrees << e.message;
    const QStringList messages = f.ui.messageTexts();
    montrees << messages.mid(0, messages.size() - 1);
    QCOMPARE(messages.value(messages.size() - 1), QString("Importation terminée."));
    QCOMPARE(montrees.size(), attendues.size());
    for (qsizetype i = 0; i < attendues.size(); ++i)
        QVERIFY2(montrees[i].contains(attendues[i]), qPrintable(montrees[i]));
}

QString TestEntryExchange::champDuNouvelAthlete(const QByteArray &columns, const QByteArray &values,
                                                const QString &champ)
{
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const IssueImport issue =
        f.run(importer, f.write("e.txt", "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub" + columns +
                                             "\r\n79\t\tNOUVEAU\tLuc\t\t" + values + "\r\n"));
    if (issue.fin != FinImport::Termine)
        return QStringLiteral("(import not ended)");
    return f.db
        .scalar("SELECT " + champ +
                " FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete WHERE e.dossard = 79")
        .toString();
}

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
    const IssueExport issue =
        ExporterTexte(f.ui, {.fichier = path, .type = type, .personnalise = [custom] { return custom; }}, exporter);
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
        e["prenom"] = names::cased(NettoyerTexteImport(e["prenom"].toString()));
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

// The 44 columns of an individual event, in the format's order: a reader
// that goes by position (a peer's tool) finds each column in its place.
void TestEntryExchange::individualHeaderInItsOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("entries") << int(TypeExportation::Engages);
    QTest::newRow("qualified") << int(TypeExportation::Qualifies);
    QTest::newRow("results") << int(TypeExportation::Resultats);
}

void TestEntryExchange::individualHeaderInItsOrder()
{
    QFETCH(int, type);
    f.db.exec("UPDATE tResultat SET qualif = 'q'");
    const QString path = exportTo("entete.txt", TypeExportation(type),
                                  {.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve});
    QVERIFY(!path.isEmpty());
    LineReader reader(path);
    QString labels, names, line;
    QVERIFY(reader.readLine(labels) && reader.readLine(names) && reader.readLine(line));
    QCOMPARE(names.split('\t'), (QStringList{"dossard",
                                             "nolicence",
                                             "nom",
                                             "prenom",
                                             "nationalite",
                                             "noclub",
                                             "noclubequipe",
                                             "nomequipe",
                                             "indiceequipe",
                                             "typeengagement",
                                             "commentaireengagement",
                                             "nodeptequipe",
                                             "ligueequipe",
                                             "typeparticipant",
                                             "commentaire",
                                             "anneenaissance",
                                             "categorie",
                                             "sexe",
                                             "nodept",
                                             "noligue",
                                             "nomepreuve",
                                             "nomcourse",
                                             "codeappel",
                                             "distancecourse",
                                             "duree",
                                             "place",
                                             "performancen",
                                             "qualif",
                                             "lieucompetition",
                                             "nomcompetition",
                                             "debutcompetition",
                                             "adresse1",
                                             "adresse2",
                                             "codepostal",
                                             "ville",
                                             "pratiquant",
                                             "typelicence",
                                             "cotisationpaye",
                                             "certifmedicalfourni",
                                             "hc",
                                             "invite",
                                             "perfengagementn",
                                             "tpsofficiel",
                                             "tpsreel"}));
    QCOMPARE(labels.split('\t'), (QStringList{"Dossard",
                                              "Licence",
                                              "Nom",
                                              "Prénom",
                                              "Nationalité",
                                              "N° club athlète",
                                              "N° club équipe",
                                              "équipe",
                                              "N° équipe",
                                              "E/I",
                                              "info libre",
                                              "Département équipe",
                                              "Ligue équipe",
                                              "Challenge",
                                              "Info utilisateur",
                                              "Année naissance",
                                              "Catégorie",
                                              "Sexe",
                                              "Département",
                                              "Ligue",
                                              "Nom liste d'engagé(e)s",
                                              "Nom course",
                                              "Code d'appel",
                                              "Distance",
                                              "Durée",
                                              "Place",
                                              "Perf",
                                              "Qualif",
                                              "Lieu",
                                              "Titre compétition",
                                              "Date compétition",
                                              "Adresse 1 athlète",
                                              "Adresse 2 athlète",
                                              "Code postal athlète",
                                              "Ville athlète",
                                              "Pratiquant",
                                              "type de licence",
                                              "Cotisation",
                                              "Certif. médical",
                                              "HC",
                                              "Invite",
                                              "Perf Engagement",
                                              "Temps officiel",
                                              "Temps réel"}));
    // Each line has one value under each column.
    QCOMPARE(line.split('\t').size(), 44);
}

void TestEntryExchange::entryAndQualifiedColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("qualif");
    // typeengagement, place, duree, tpsofficiel, tpsreel of NÚÑEZ's line.
    QTest::addColumn<QString>("expected");
    QTest::newRow("entries") << int(TypeExportation::Engages) << "q"
                             << "E||600|3025|3020";
    QTest::newRow("results") << int(TypeExportation::Resultats) << "q"
                             << "E|1|600|3025|3020";
    QTest::newRow("qualified q") << int(TypeExportation::Qualifies) << "q"
                                 << "E||600|3025|3020";
    QTest::newRow("qualified qe") << int(TypeExportation::Qualifies) << "qe"
                                  << "E||600|3025|3020";
    QTest::newRow("qualified qi") << int(TypeExportation::Qualifies) << "qi"
                                  << "I||600|3025|3020";
    QTest::newRow("qualified QI in capitals") << int(TypeExportation::Qualifies) << "QI"
                                              << "||600|3025|3020";
}

// The race's duration and the result's official and real times are written
// by every export, results asked or not; the E/I column of the qualified
// comes from the mark as the qualification writes it.
void TestEntryExchange::entryAndQualifiedColumns()
{
    QFETCH(int, type);
    QFETCH(QString, qualif);
    QFETCH(QString, expected);
    // A race that is not run over a duration still carries its stored one.
    f.db.exec("UPDATE tCourse SET duree = 600, epreuveduree = 0 WHERE nocourse = ?", {source.noCourse});
    f.db.exec("UPDATE tResultat SET tpsofficiel = 3025, qualif = ? WHERE performancen = 3025", {qualif});
    const QString path = exportTo("colonnes.txt", TypeExportation(type),
                                  {.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve});
    QVERIFY(!path.isEmpty());
    LineReader reader(path);
    QString labels, names, line;
    QVERIFY(reader.readLine(labels) && reader.readLine(names));
    const QStringList n = names.split('\t');
    QStringList got;
    while (reader.readLine(line)) {
        const QStringList v = line.split('\t');
        if (v.at(n.indexOf("nom")) != QStringLiteral("NÚÑEZ"))
            continue;
        QStringList picked;
        for (const char *c : {"typeengagement", "place", "duree", "tpsofficiel", "tpsreel"})
            picked << v.at(n.indexOf(QLatin1String(c)));
        got << picked.join('|');
    }
    QCOMPARE(got, QStringList{expected});
}

void TestEntryExchange::commentOnOneLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("carriage return and line feed") << "départ\r\nà 10 h"
                                                   << "départ à 10 h";
    QTest::newRow("line feed alone") << "dé\npart"
                                     << "départ";
    QTest::newRow("carriage return alone") << "départ\rà 10 h"
                                           << "départ à 10 h";
    QTest::newRow("two lines and a blank") << "a\r\n\r\nb"
                                           << "a  b";
}

// The entry's comment is written on its line: each carriage return becomes a
// blank, each line feed is dropped.
void TestEntryExchange::commentOnOneLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    f.db.exec("UPDATE tEngagement_Individuel SET commentaire = ? WHERE dossard = 12", {stored});
    const QString path = exportTo("commentaire.txt", TypeExportation::Engages,
                                  {.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve});
    QVERIFY(!path.isEmpty());
    LineReader reader(path);
    QString labels, names, line;
    QVERIFY(reader.readLine(labels) && reader.readLine(names));
    const QStringList n = names.split('\t');
    QStringList got;
    while (reader.readLine(line)) {
        const QStringList v = line.split('\t');
        QCOMPARE(v.size(), n.size());
        if (v.at(n.indexOf("nom")) == QStringLiteral("NÚÑEZ"))
            got << v.at(n.indexOf("commentaire"));
    }
    QCOMPARE(got, QStringList{written});
}

void TestEntryExchange::competitionExportEventByEventInFrenchOrder_data()
{
    QTest::addColumn<int>("tri");
    QTest::addColumn<QStringList>("lignes"); // event / name
    QTest::newRow("by name") << int(TriExport::Nom)
                             << QStringList{"Cross amateurs/ADAM", "Cross amateurs/ÉMILE", "Cross amateurs/ZOLA",
                                            "Cross court/DUPONT",  "Cross court/MARTIN",   "Cross court/NÚÑEZ"};
    QTest::newRow("by bib") << int(TriExport::Dossard)
                            << QStringList{"Cross amateurs/ÉMILE", "Cross amateurs/ZOLA", "Cross amateurs/ADAM",
                                           "Cross court/DUPONT",   "Cross court/MARTIN",  "Cross court/NÚÑEZ"};
}

// A competition is written event by event in the order of its events (by
// name), each event's rows sorted as chosen; names in French order.
void TestEntryExchange::competitionExportEventByEventInFrenchOrder()
{
    QFETCH(int, tri);
    QFETCH(QStringList, lignes);
    // Created after "Cross court", named before it.
    const qint32 amateurs = f.db.query("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES "
                                       "(?, 'Cross amateurs')",
                                       {source.noCompetition})
                                .lastInsertId()
                                .toInt();
    const QList<std::pair<QString, int>> inscrits{{"ZOLA", 2}, {"ÉMILE", 1}, {"ADAM", 3}};
    for (const auto &[nom, dossard] : inscrits) {
        const qint32 athlete = f.db.query("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, ?, 'Zoé')",
                                          {source.noCompetition, nom})
                                   .lastInsertId()
                                   .toInt();
        f.db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                  {amateurs, athlete, dossard});
    }
    ColonnesPersonnalisees custom;
    custom.colonnes.insert("nomepreuve", "Epreuve");
    custom.colonnes.insert("nom", "Nom");
    custom.tri = TriExport(tri);
    const QString path = exportTo("perso.txt", TypeExportation::Personnalise, {.noCompetition = source.noCompetition},
                                  Answer::Yes, custom);
    QVERIFY(!path.isEmpty());
    LineReader reader(path);
    QString line;
    QStringList lues;
    while (reader.readLine(line))
        if (reader.lineNumber() > 2)
            lues << line.replace('\t', '/');
    QCOMPARE(lues, lignes);
}

// The progress bar moves at each row written: a competition gives each of
// its events, in their order, an equal span of the bar (100 divided by their
// number, halves to even), an event or a race the whole bar; within its span
// an event moves it by its span divided by its rows, from the start of the
// span at its first row.
void TestEntryExchange::progressMovesWithinEachEventsSpan_data()
{
    QTest::addColumn<int>("portee"); // 0 the competition, 1 "Cross court", 2 its race
    QTest::addColumn<int>("events"); // empty events added after "Cross amateurs"
    QTest::addColumn<QList<int>>("values");
    // "Cross amateurs" (2 entries) then "Cross court" (3 entries and results).
    QTest::newRow("competition of two events") << 0 << 0 << QList<int>{0, 25, 50, 67, 83};
    // Four events, "Cross amateurs", two without entries, "Cross court": a
    // span of 25 each; 12.5 rounds to 12.
    QTest::newRow("competition of four events") << 0 << 2 << QList<int>{0, 12, 75, 83, 92};
    QTest::newRow("event") << 1 << 0 << QList<int>{0, 33, 67};
    QTest::newRow("race") << 2 << 0 << QList<int>{0, 33, 67};
}

void TestEntryExchange::progressMovesWithinEachEventsSpan()
{
    QFETCH(int, portee);
    QFETCH(int, events);
    QFETCH(QList<int>, values);
    const qint32 amateurs = f.db.query("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES "
                                       "(?, 'Cross amateurs')",
                                       {source.noCompetition})
                                .lastInsertId()
                                .toInt();
    for (const char *nom : {"ADAM", "BLANC"}) {
        const qint32 athlete = f.db.query("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, ?, 'Zoé')",
                                          {source.noCompetition, QString::fromLatin1(nom)})
                                   .lastInsertId()
                                   .toInt();
        f.db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) VALUES (?, ?)",
                  {amateurs, athlete});
    }
    for (int i = 0; i < events; ++i)
        f.db.exec("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, ?)",
                  {source.noCompetition, QString("Cross b%1").arg(i)});
    PorteeExport p{.noCompetition = source.noCompetition};
    if (portee == 1)
        p.noEpreuve = source.noEpreuve;
    if (portee == 2)
        p.noCourse = source.noCourse;
    f.ui.progressValues.clear();
    QVERIFY(!exportTo("engages.txt", TypeExportation::Engages, p).isEmpty());
    QCOMPARE(f.ui.progressValues, values);
    QCOMPARE(f.ui.progressMaximum, 100);
    QVERIFY(!f.ui.progressVisible);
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
    // The recomputations run inside the import (no level grid here: no level).
    results::RecalculResultatsInd recalcul(false);
    results::ImportResultatsInd importer(context(f.db, f.ui, target.noCompetition),
                                         {.noCourse = target.noCourse, .recalcul = &recalcul});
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

// A results file's values are read as its fields take them: a
// qualification as it stands, numbers as numbers. A value its field cannot
// take (a qualification longer than its field) stops the import once the
// file is read: the error is shown after the write is undone, nothing kept.
// A number cell that is not digits alone (a text, a number too big for its
// field) refuses its line: a file of that line alone gives nothing and is
// refused before the race's results are asked to go.
void TestEntryExchange::resultsFileValues_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("refus"); // the start of the error shown; empty: imported
    QTest::newRow("qualification") << "qualif"
                                   << "qi"
                                   << "";
    QTest::newRow("qualification too long") << "qualif"
                                            << "qualif"
                                            << "La valeur saisie est trop longue";
    QTest::newRow("place") << "place"
                           << "2"
                           << "";
    QTest::newRow("place not a number") << "place"
                                        << "abc"
                                        << "Ligne 3 : « abc » n'est pas un nombre (colonne « place »)";
    QTest::newRow("performance not a number") << "performancen"
                                              << "31mn"
                                              << "Ligne 3 : « 31mn » n'est pas un nombre (colonne « performancen »)";
    QTest::newRow("real time too big") << "tpsreel"
                                       << "99999999999"
                                       << "Ligne 3 : « 99999999999 » est trop grand (colonne « tpsreel »)";
}

void TestEntryExchange::resultsFileValues()
{
    QFETCH(QString, colonne);
    QFETCH(QString, valeur);
    QFETCH(QString, refus);
    const QByteArray before = f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete"});
    QMap<QString, QString> valeurs{{"place", "1"}, {"performancen", "3100"}, {"qualif", ""}, {"tpsreel", ""}};
    valeurs[colonne] = valeur;
    const QString path =
        f.write("r.txt", ("l\r\ndossard\tnolicence\tnom\tprenom\tplace\tperformancen\tqualif\ttpsreel\r\n"
                          "12\t\tNUNEZ\tJose\t" +
                          valeurs["place"] + "\t" + valeurs["performancen"] + "\t" + valeurs["qualif"] + "\t" +
                          valeurs["tpsreel"] + "\r\n")
                             .toUtf8());
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    const bool ligneRefusee = refus.startsWith("Ligne");
    QCOMPARE(f.run(importer, path).fin, refus.isEmpty() ? FinImport::Termine
                                        : ligneRefusee  ? FinImport::Annule
                                                        : FinImport::Echec);
    if (ligneRefusee) {
        // Told before any question: nothing asked, nothing deleted.
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(f.ui.lastMessage().contains("Aucun résultat n'a été supprimé."), qPrintable(f.ui.lastMessage()));
    }
    if (!refus.isEmpty()) {
        QVERIFY2(f.ui.lastMessage().contains(refus), qPrintable(f.ui.lastMessage()));
        if (refus.startsWith("Erreur de conversion"))
            QVERIFY2(f.ui.lastMessage().contains("colonne " + colonne), qPrintable(f.ui.lastMessage()));
        QCOMPARE(f.snapshot({"tResultat", "tEngagement_Individuel", "tAthlete"}), before);
        QFile log(f.logPath());
        QVERIFY(!log.open(QIODevice::ReadOnly) || !log.readAll().contains("valeur incorrecte!"));
        return;
    }
    const QList<QVariantMap> rows = f.db.rows(kResults, {source.noCourse});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["performancen"].toInt(), 3100);
    QCOMPARE(rows[0]["performance"].toString(), QString("31'00''"));
    QCOMPARE(rows[0]["qualif"].toString(), valeurs["qualif"]);
    QCOMPARE(rows[0]["place"].toString(), valeurs["place"]);
}

void TestEntryExchange::refusedRowsAndUndo()
{
    // 123456 is already entered: refused (no bib); the repeated licence of the
    // file too; the new event and athletes go with an undo.
    const QString path = f.write("e.txt", avecColonnesLues("l\r\nnomepreuve\tnolicence\tnom\tprenom\tdossard\r\n"
                                                           "Cross court\t123456\tNunez\tJose\t\r\n"
                                                           "Cross long\t999\tNEUF\tAnne\t40\r\n"
                                                           "Cross long\t999\tNEUF\tAnne\t\r\n"
                                                           "Cross long\t\tSANS\tLicence\tabc\r\n"));
    const QByteArray before = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    ContexteFichier c;
    f.ui.answer(Answer::No);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Annule);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 3);
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"}), before);
    const QString log = fromWindows1252(f.log());
    QVERIFY2(log.contains("Ligne: 1 ->Liste d'engagé(e)s : Cross court / "
                          "L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"),
             qPrintable(log));
    QVERIFY(log.contains("Ligne: 2 ->Liste d'engagé(e)s : Cross long / "));
    // A bib that is no number refuses its line, told with its line.
    QVERIFY2(log.contains("Ligne: 3 ->Liste d'engagé(e)s : Cross long / « abc » n'est pas un nombre (colonne "
                          "« dossard », ligne 6 du fichier)\r\n"),
             qPrintable(log));

    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEpreuveCompetitionInd WHERE nomepreuve = 'Cross long'").toInt(), 1);
    QCOMPARE(f.db.scalar("SELECT dossard FROM tEngagement_Individuel e INNER JOIN tAthlete a ON a.noathlete = "
                         "e.noathlete WHERE a.nolicence = '999'")
                 .toInt(),
             40);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'SANS'").toInt(), 0);
}

// A line an event refuses is logged as the event's row: its number among
// the event's rows, the event's name and the reason, then the row's values
// (the file's columns, then the event's number and the two empty entry
// columns), each followed by a TAB; the log takes the text as it is.
void TestEntryExchange::refusedLineTextOfEachEvent()
{
    const QString path =
        f.write("e.txt", "l\r\nnomepreuve\tnolicence\tnom\tprenom\tdossard\tsexe\tanneenaissance\tnomequipe\tnoclub\r\n"
                         "Cross court\t700001\tALPHA\tAnne\t\tF\t1990\t\t\r\n"
                         "Cross long\t700002\tBETA\tBob\t21\tM\t1990\t\t\r\n"
                         "Cross court\t700003\tGAMMA\tCleo\t\tF\t1990\t\t\r\n"
                         "Cross court\t123456\t Nunez \tJose\t\tM\t1990\t\t\r\n"
                         "Cross long\t700002\tBETA\tBob\t22\tM\t0\t\t\r\n");
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    ContexteFichier c;
    f.ui.answer(Answer::No);
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Annule);
    QCOMPARE(c.NbValides, 3);
    QCOMPARE(c.NbInvalides, 2);
    // The import was undone: the event it made is numbered as it was then.
    const qint32 crossLong =
        f.db.scalar("SELECT seq + 1 FROM sqlite_sequence WHERE name = 'tEpreuveCompetitionInd'").toInt();
    const QString deja = "L'athlète est déjà présent dans la liste d'engagé(e)s";
    const QString attendu =
        "Ligne: 3 ->Liste d'engagé(e)s : Cross court / " + deja +
        "\r\nCross court\t123456\tNunez\tJose\t\tM\t1990\t\t\t" + QString::number(source.noEpreuve) + "\t\t\t\r\n" +
        "Ligne: 2 ->Liste d'engagé(e)s : Cross long / " + deja + "\r\nCross long\t700002\tBETA\tBob\t22\tM\t\t\t\t" +
        QString::number(crossLong) + "\t\t\t\r\n" + QString(70, '-') +
        "\r\nNombre d'enreg. lus         : 5\r\nNombre d'enreg. valides     : 3\r\n"
        "Nombre d'enreg. invalides   : 2\r\n";
    QCOMPARE(fromWindows1252(f.log()), attendu);
}

// The deletion question and the count box wait with no transaction open:
// another workstation writes meanwhile, and what the user kept is written.
void TestEntryExchange::questionsLeaveDatabaseFree()
{
    // The race takes men only: the woman's line is refused.
    f.db.exec("UPDATE tCourse SET controlecateg = -1, sexe = 'M', categorieaut = ? WHERE nocourse = ?",
              {QStringLiteral("TC") + QChar(5), source.noCourse});
    const QString path =
        f.write("r.txt", avecColonnesLues("l\r\ndossard\tnom\tprenom\tsexe\tcategorie\tplace\tperformancen\r\n"
                                          "12\tNUNEZ\tJose\tM\tSE\t1\t3100\r\n"
                                          "78\tSANS\tAnne\tF\tSE\t2\t3200\r\n"
                                          "77\tNOUVEAU\tPaul\tM\tSE\t3\t3300\r\n"));
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.sonderEcritures();
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep the partial import
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QVERIFY(f.ui.messages.first().text.startsWith("ATTENTION, VOUS ALLEZ SUPPRIMER"));
    QCOMPARE(f.ecrituresPossibles, QList<bool>(3, true));
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    const QList<QVariantMap> rows = f.db.rows(kResults, {source.noCourse});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0]["dossard"].toInt(), 12);
    QCOMPARE(rows[1]["dossard"].toInt(), 77);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAutrePoste").toInt(), 3);
}

void TestEntryExchange::resultsTypedElsewhereWhileAsked_data()
{
    QTest::addColumn<QString>("ailleurs"); // the other workstation's SQL while the question is shown, ? the race
    QTest::addColumn<bool>("importe");
    QTest::addColumn<QStringList>("resultats"); // the race's results then: bib and performance, by key
    const QStringList gardes{"12:3025", "7:3110", "-:99999999"};
    QTest::newRow("nothing elsewhere") << "" << true << QStringList{"77:3300"};
    QTest::newRow("result typed elsewhere")
        << "INSERT INTO tResultat (nocourse, performancen, performance) VALUES (?, 4000, '40''00''''')" << false
        << gardes + QStringList{"-:4000"};
    QTest::newRow("result changed elsewhere")
        << "UPDATE tResultat SET performancen = 3111 WHERE nocourse = ? AND performancen = 3110" << false
        << QStringList{"12:3025", "7:3111", "-:99999999"};
    QTest::newRow("bib given elsewhere to a row nobody typed")
        << "INSERT INTO tResultat (nocourse, noengagement) SELECT ?, noengagement FROM tEngagement_Individuel "
           "WHERE dossard = 12"
        << false << gardes + QStringList{"12:-"};
    // Gone as the user agreed; a row nobody typed is no result.
    QTest::newRow("result deleted elsewhere")
        << "DELETE FROM tResultat WHERE nocourse = ? AND performancen = 3110" << true << QStringList{"77:3300"};
    QTest::newRow("row nobody typed made elsewhere")
        << "INSERT INTO tResultat (nocourse, performancen) VALUES (?, 99999999)" << true << QStringList{"77:3300"};
}

// The results the deletion question counted are the only ones the import
// deletes: a result typed or changed on another workstation while the
// question is shown stops the import, told, nothing deleted or imported.
void TestEntryExchange::resultsTypedElsewhereWhileAsked()
{
    QFETCH(QString, ailleurs);
    QFETCH(bool, importe);
    QFETCH(QStringList, resultats);
    const QString path = f.write("r.txt", avecColonnesLues("l\r\ndossard\tnom\tprenom\tplace\tperformancen\r\n"
                                                           "77\tNOUVEAU\tPaul\t1\t3300\r\n"));
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    bool fait = false;
    f.ui.pendantMessage = [&](const MessageBox &) {
        if (std::exchange(fait, true) || ailleurs.isEmpty())
            return;
        Database poste;
        poste.open(f.db.path());
        poste.exec(ailleurs, {source.noCourse});
    };
    f.ui.answer(Answer::Yes); // delete the race's results
    const IssueImport issue = f.run(importer, path);
    f.ui.pendantMessage = {};
    const QStringList dits = f.ui.messageTexts();
    QCOMPARE(dits.value(0), QString("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (3 résultats).\r\n"
                                    "Voulez-vous continuer ?"));
    QCOMPARE(dits.size(), 2);
    if (importe) {
        QCOMPARE(issue.fin, FinImport::Termine);
        QCOMPARE(dits.value(1), QString("Importation terminée."));
    } else {
        QCOMPARE(issue.fin, FinImport::Echec);
        QVERIFY2(dits.value(1).contains("rien n'a été importé ni supprimé"), qPrintable(dits.value(1)));
    }
    QStringList stockes;
    for (const QVariantMap &r : f.db.rows("SELECT e.dossard, r.performancen FROM tResultat r LEFT JOIN "
                                          "tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                          "WHERE r.nocourse = ? ORDER BY r.noresultat",
                                          {source.noCourse}))
        stockes << (r["dossard"].isNull() ? QString("-") : r["dossard"].toString()) + ":" +
                       (r["performancen"].isNull() ? QString("-") : r["performancen"].toString());
    QCOMPARE(stockes, resultats);
}

void TestEntryExchange::teamPlacesAfterImport_data()
{
    QTest::addColumn<QString>("codeAppel");
    QTest::newRow("race with a call code") << "SEM";
    QTest::newRow("race without call code") << "";
}

// A race with a call code gets its team ranking and its qualification from
// the import, inside the import's transaction.
void TestEntryExchange::teamPlacesAfterImport()
{
    QFETCH(QString, codeAppel);
    f.db.exec("UPDATE tCourse SET codeappel = ?, classementpt = 'P', nbathleteind = 2, nbathleteeq = 2, "
              "nbhind = -1, nbfind = -1, nbetrangeraut = -1, nbqeq = 1 WHERE nocourse = ?",
              {codeAppel.isEmpty() ? QVariant() : QVariant(codeAppel), source.noCourse});
    const QString path =
        f.write("r.txt", avecColonnesLues("l\r\ndossard\tnom\tprenom\tnomequipe\tplace\tperformancen\r\n"
                                          "81\tAUBERT\tLuc\tClub Est\t1\t3000\r\n"
                                          "82\tBRUN\tLeo\tClub Ouest\t2\t3010\r\n"
                                          "83\tCAMUS\tJean\tClub Est\t3\t3020\r\n"
                                          "84\tDUPRE\tMarc\tClub Ouest\t4\t3030\r\n"));
    teams::RecalculCourseImportee recalcul(false);
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition),
                                         {.noCourse = source.noCourse, .recalcul = &recalcul});
    f.ui.answer(Answer::Yes); // delete the race's results
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    const QList<QVariantMap> equipes =
        f.db.rows("SELECT nomequipe, place, qualif FROM tResultatEquipe WHERE nocourse = ? AND nofiltre IS NULL "
                  "ORDER BY place",
                  {source.noCourse});
    if (codeAppel.isEmpty()) {
        QVERIFY(equipes.isEmpty());
        return;
    }
    QCOMPARE(equipes.size(), 2);
    QCOMPARE(equipes[0]["nomequipe"].toString(), QStringLiteral("Club Est"));
    QCOMPARE(equipes[0]["place"].toInt(), 1);
    QCOMPARE(equipes[0]["qualif"].toString(), QStringLiteral("q"));
    QCOMPARE(equipes[1]["nomequipe"].toString(), QStringLiteral("Club Ouest"));
    QCOMPARE(equipes[1]["place"].toInt(), 2);
    QVERIFY(equipes[1]["qualif"].toString().isEmpty());
}

// The outside timing program's file: rows matched to entries by licence,
// seconds turned into times; a line without place (a non-finisher) is
// dropped unsaved; seconds that are not digits alone refuse their line,
// told in the log, nothing of it stored (its athlete included).
void TestEntryExchange::timingProgramFile()
{
    const auto line = [](const QMap<int, QByteArray> &values) {
        QList<QByteArray> fields(29);
        for (auto it = values.begin(); it != values.end(); ++it)
            fields[it.key()] = it.value();
        return fields.join('\t') + "\r\n";
    };
    const QString path =
        f.write("gmcap.txt", "entete\r\n" +
                                 line({{0, "NUNEZ"}, {1, "JOSE"}, {7, "M"}, {9, "123456"}, {26, "1805"}, {28, "1"}}) +
                                 line({{0, "MARTIN"},
                                       {1, "ANNE"},
                                       {7, "F"},
                                       {9, "L77"},
                                       {10, "1995"},
                                       {15, "CLUB SUD"},
                                       {26, "1900"},
                                       {28, "2"}}) +
                                 line({{0, "ABANDON"}, {1, "Paul"}, {9, "L78"}, {26, "2000"}}) +
                                 line({{0, "LENT"}, {1, "Marc"}, {7, "M"}, {9, "L79"}, {26, "2100.5"}, {28, "3"}}));
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition),
                                         {.noCourse = source.noCourse, .format = results::FormatResultats::Gmcap});
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep the lines taken
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(f.logText().contains("ligne 5\r\n     « 2100.5 » n'est pas un nombre (colonne « performancen »)"),
             qPrintable(f.logText()));
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    const QList<QVariantMap> rows = f.db.rows(kResults, {source.noCourse});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'LENT'").toInt(), 0);
    QCOMPARE(rows[0]["dossard"].toInt(), 12); // found by licence
    QCOMPARE(rows[0]["performancen"].toInt(), 3005);
    QCOMPARE(rows[0]["performance"].toString(), QStringLiteral("30'05''"));
    QCOMPARE(rows[1]["nom"].toString(), QStringLiteral("MARTIN"));
    QCOMPARE(rows[1]["performancen"].toInt(), 3140);
    QCOMPARE(f.db.scalar("SELECT q.nomequipe FROM tAthlete a INNER JOIN tEngagement_Individuel e ON e.noathlete = "
                         "a.noathlete INNER JOIN tEquipe q ON q.noequipe = e.noequipe WHERE a.nolicence = 'L77'")
                 .toString(),
             QStringLiteral("Club Sud"));
}

void TestEntryExchange::ekidenExport_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("qualif");       // the mark of the first team (the second has none)
    QTest::addColumn<QStringList>("expected"); // dossard, ordreathlete, nom, placeekiden, performanceindn, ...
    QTest::newRow("entries") << int(TypeExportation::Engages) << "qi"
                             << QStringList{"11|1|PREMIER|||E|SE|M", "12|2|SECOND|||E|SE|M", "21|1|AUTRE|||E|SE|F"};
    // The qualified teams: the E/I column tells the qualification's kind.
    QTest::newRow("qualified q") << int(TypeExportation::Qualifies) << "q"
                                 << QStringList{"11|1|PREMIER|||E|SE|M", "12|2|SECOND|||E|SE|M"};
    QTest::newRow("qualified qe") << int(TypeExportation::Qualifies) << "qe"
                                  << QStringList{"11|1|PREMIER|||E|SE|M", "12|2|SECOND|||E|SE|M"};
    QTest::newRow("qualified qi") << int(TypeExportation::Qualifies) << "qi"
                                  << QStringList{"11|1|PREMIER|||I|SE|M", "12|2|SECOND|||I|SE|M"};
    QTest::newRow("qualified X") << int(TypeExportation::Qualifies) << "X"
                                 << QStringList{"11|1|PREMIER||||SE|M", "12|2|SECOND||||SE|M"};
    QTest::newRow("qualified Q in capitals")
        << int(TypeExportation::Qualifies) << "Q" << QStringList{"11|1|PREMIER||||SE|M", "12|2|SECOND||||SE|M"};
    QTest::newRow("results") << int(TypeExportation::Resultats) << "qi"
                             << QStringList{"11|1|PREMIER|1|1500|E|SE|M", "12|2|SECOND|1|1700|E|SE|M",
                                            "21|1|AUTRE|2||E|SE|F"};
}

// An Ekiden competition exports one row per relay member, in team then leg
// order, with the team's category, sex and place and the leg's own time.
void TestEntryExchange::ekidenExport()
{
    QFETCH(int, type);
    QFETCH(QString, qualif);
    QFETCH(QStringList, expected);
    Database &db = f.db;
    const Competition relais = addEkiden(db, QStringLiteral("2025-04-01"));
    const qint32 compet = relais.noCompetition;
    const qint32 event = relais.noEpreuve;
    QList<qint32> legs;
    for (int i = 1; i <= 2; ++i)
        legs << db.query("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, ?, ?)",
                         {event, QString("Relais %1").arg(i), i})
                    .lastInsertId()
                    .toInt();
    const auto team = [&](const char *nom, const char *sexe, int place, const QVariant &qualif) {
        const qint32 equipe = db.query("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) VALUES (?, ?, "
                                       "'SE', ?)",
                                       {compet, nom, sexe})
                                  .lastInsertId()
                                  .toInt();
        return db
            .query("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place, performancecumuln, "
                   "qualif) VALUES (?, ?, ?, 3200, ?)",
                   {event, equipe, place, qualif})
            .lastInsertId()
            .toInt();
    };
    const auto member = [&](qint32 entry, const char *nom, int ordre, int dossard, const QVariant &perf) {
        const qint32 athlete =
            db.query("INSERT INTO tAthlete (nocompetition, nom, prenom) VALUES (?, ?, 'X')", {compet, nom})
                .lastInsertId()
                .toInt();
        const qint32 relais = db.query("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                       "dossard) VALUES (?, ?, ?, ?)",
                                       {entry, athlete, ordre, dossard})
                                  .lastInsertId()
                                  .toInt();
        if (perf.isValid())
            db.exec(
                "INSERT INTO tResultat (noengagement, nocourse, nocompositionrelais, performanceindn) VALUES (?, ?, "
                "?, ?)",
                {entry, legs.at(ordre - 1), relais, perf});
    };
    const qint32 a = team("Club A", "M", 1, qualif);
    member(a, "SECOND", 2, 12, 1700); // entered before the first leg: the order is the leg's
    member(a, "PREMIER", 1, 11, 1500);
    const qint32 b = team("Club B", "F", 2, QVariant());
    member(b, "AUTRE", 1, 21, QVariant());

    const QString path = f.file("ek.txt");
    ExportEkiden ekiden(db, {.noCompetition = compet});
    if (type != int(TypeExportation::Resultats))
        f.ui.answer(Answer::Yes);
    QCOMPARE(ExporterTexte(f.ui, {.fichier = path, .type = TypeExportation(type)}, ekiden), IssueExport::Ecrit);
    LineReader reader(path);
    QString labels, names, line;
    QVERIFY(reader.readLine(labels) && reader.readLine(names));
    const QStringList n = names.split('\t');
    QCOMPARE(n.mid(n.size() - 6), (QStringList{"ordreathlete", "categorieekiden", "sexeekiden", "placeekiden",
                                               "performancecumuln", "performanceindn"}));
    QStringList got;
    while (reader.readLine(line)) {
        const QStringList v = line.split('\t');
        QCOMPARE(v.size(), n.size());
        QStringList picked;
        for (const char *c : {"dossard", "ordreathlete", "nom", "placeekiden", "performanceindn", "typeengagement",
                              "categorieekiden", "sexeekiden"})
            picked << v.at(n.indexOf(QLatin1String(c)));
        got << picked.join('|');
    }
    QCOMPARE(got, expected);
    // An individual competition has no relay member to export.
    ExportEkiden none(db, {.noCompetition = source.noCompetition});
    QVERIFY(!none.colonnes());
}

void TestEntryExchange::athleteReuse_data()
{
    QTest::addColumn<QByteArray>("row");  // nolicence, nom, prenom, sexe, anneenaissance
    QTest::addColumn<QString>("reused");  // the athlete found: PETIT, LEGER, DUPRE or none
    QTest::addColumn<QString>("licence"); // of the athlete entered
    QTest::newRow("licence, name and first name, other case") << QByteArray("777\tpetit\tANNE\t\t") << "PETIT"
                                                              << "777";
    QTest::newRow("licence, names accents aside") << QByteArray("778\tLEGER\tZoe\t\t") << "LEGER"
                                                  << "778";
    // A licence typed wrong enters the line's person, not the athlete of
    // that licence: a new athlete, without the licence.
    QTest::newRow("licence with another name") << QByteArray("777\tGRAND\tLea\t\t") << ""
                                               << "";
    QTest::newRow("licence with another first name") << QByteArray("777\tPETIT\tLea\t\t") << ""
                                                     << "";
    // The licensee table holds the line's three values: the athlete of the
    // licence is that licensee, whatever it was entered as.
    QTest::newRow("licence and names of its licensee") << QByteArray("777\tGRAND\tAnne\t\t") << "PETIT"
                                                       << "777";
    // A line that gives the licence alone names nobody else.
    QTest::newRow("licence only") << QByteArray("777\t\t\t\t") << "PETIT"
                                  << "777";
    QTest::newRow("same names, athlete with a licence") << QByteArray("\tPETIT\tAnne\t\t") << ""
                                                        << "";
    // (Without sex its check refuses the licence: refusedCellOfANewAthlete.)
    QTest::newRow("licence of another competition's athlete, with sex") << QByteArray("888\tLOIN\tPaul\tM\t") << ""
                                                                        << "888";
    // A line without licence makes a new athlete, whoever bears its names.
    QTest::newRow("names of an athlete without licence, accents aside") << QByteArray("\tDupre\tZOE\tF\t1992") << ""
                                                                        << "";
    QTest::newRow("same names, no sex nor birth given") << QByteArray("\tDUPRE\tZoe\t\t") << ""
                                                        << "";
    QTest::newRow("same names, a licence the athlete lacks") << QByteArray("999\tDUPRE\tZoe\tF\t1992") << ""
                                                             << "999";
    QTest::newRow("same names, another sex") << QByteArray("\tDUPRE\tZoe\tM\t1992") << ""
                                             << "";
    QTest::newRow("same names, another birth year") << QByteArray("\tDUPRE\tZoe\tF\t1993") << ""
                                                    << "";
}

// An athlete already in the competition is entered again as the same
// athlete by its licence when the line's names are its own (or those of the
// licence's licensee); any other row, a row without licence among them,
// makes a new one.
void TestEntryExchange::athleteReuse()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, reused);
    QFETCH(QString, licence);
    const qint32 petit = f.db.query("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe) VALUES "
                                    "(?, '777', 'PETIT', 'Anne', 'F')",
                                    {source.noCompetition})
                             .lastInsertId()
                             .toInt();
    const qint32 leger = f.db.query("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe) VALUES "
                                    "(?, '778', 'LÉGER', 'Zoé', 'F')",
                                    {source.noCompetition})
                             .lastInsertId()
                             .toInt();
    const qint32 dupre = f.db.query("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, anneenaissance) VALUES "
                                    "(?, 'DUPRÉ', 'Zoé', 'F', '14/02/1992')",
                                    {source.noCompetition})
                             .lastInsertId()
                             .toInt();
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe, datenaissance, categorie, nationalite) VALUES "
              "('777', 'GRAND', 'Anne', 'F', '1990-05-04', 'SE', 'FRA')");
    schema::refreshAthleteSearchKeys(f.db);
    const Competition other = addCompetition(f.db, "Ailleurs");
    const qint32 loin = f.db.query("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe) VALUES "
                                   "(?, '888', 'LOIN', 'Paul', 'M')",
                                   {other.noCompetition})
                            .lastInsertId()
                            .toInt();
    const int athletes = f.db.scalar("SELECT COUNT(*) FROM tAthlete").toInt();
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    QCOMPARE(f.run(importer, f.write("a.txt", avecColonnesLues(
                                                  "l\r\nnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomepreuve\r\n" +
                                                  row + "\tCross long\r\n")))
                 .fin,
             FinImport::Termine);
    const QVariant noAthlete = f.db.scalar(
        "SELECT e.noathlete FROM tEngagement_Individuel e INNER JOIN tEpreuveCompetitionInd p ON "
        "p.noepreuvecompetition = e.noepreuvecompetition WHERE p.nomepreuve = 'Cross long' AND p.nocompetition = ?",
        {source.noCompetition});
    QVERIFY(noAthlete.isValid() && !noAthlete.isNull());
    const QString found = noAthlete.toInt() == petit   ? "PETIT"
                          : noAthlete.toInt() == leger ? "LEGER"
                          : noAthlete.toInt() == dupre ? "DUPRE"
                                                       : "";
    QCOMPARE(found, reused);
    QVERIFY(noAthlete.toInt() != loin);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete").toInt(), athletes + (reused.isEmpty() ? 1 : 0));
    QCOMPARE(f.db.scalar("SELECT nocompetition FROM tAthlete WHERE noathlete = ?", {noAthlete}).toInt(),
             source.noCompetition);
    QCOMPARE(f.db.scalar("SELECT COALESCE(nolicence, '') FROM tAthlete WHERE noathlete = ?", {noAthlete}).toString(),
             licence);
    // One athlete of the competition per licence.
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ? AND nolicence = '777'",
                         {source.noCompetition})
                 .toInt(),
             1);
}

void TestEntryExchange::oneFinishPerRunnerInAResultsFile_data()
{
    QTest::addColumn<QByteArray>("lignes");    // dossard, nolicence, nom, prenom, place, performancen
    QTest::addColumn<QStringList>("arrivees"); // bib, name and place of each finish, by place
    QTest::addColumn<QString>("refusee");      // the refused line's number among the rows; none when empty
    QTest::addColumn<int>("nouveaux");         // entries made
    const QByteArray nunez = "12\t123456\tNUNEZ\tJose\t2\t3100\r\n";
    QTest::newRow("a licence given twice")
        << QByteArray("\t654321\tMARTIN\tElodie\t1\t3000\r\n\t654321\tMARTIN\tElodie\t3\t3200\r\n") + nunez
        << QStringList{"7 MARTIN 1", "12 NÚÑEZ 2"} << "2" << 0;
    QTest::newRow("by bib, then by licence")
        << QByteArray("7\t\tMARTIN\tElodie\t1\t3000\r\n\t654321\tMARTIN\tElodie\t3\t3200\r\n") + nunez
        << QStringList{"7 MARTIN 1", "12 NÚÑEZ 2"} << "2" << 0;
    QTest::newRow("by licence, then by bib")
        << QByteArray("\t654321\tMARTIN\tElodie\t1\t3000\r\n7\t\t\t\t3\t3200\r\n") + nunez
        << QStringList{"7 MARTIN 1", "12 NÚÑEZ 2"} << "2" << 0;
    QTest::newRow("a bib of its own, the licence of an entered runner")
        << QByteArray("130\t654321\tMARTIN\tElodie\t1\t3000\r\n") + nunez << QStringList{"12 NÚÑEZ 2"} << "1" << 0;
    // Another person under a licence met earlier: a runner of his own.
    QTest::newRow("a licence given again by another person")
        << QByteArray("\t654321\tMARTIN\tElodie\t1\t3000\r\n\t654321\tGRAND\tLea\t3\t3200\r\n") + nunez
        << QStringList{"7 MARTIN 1", "12 NÚÑEZ 2", " GRAND 3"} << "" << 1;
}

// A results file gives one runner one finish at most: a line that designates
// an entry an earlier line of the file took (by its bib or its licence), or
// the entry of its own licence's runner under a bib of its own, is refused
// and logged as the entries import refuses it, the count box asked; it gave
// that runner a second finish (on his entry, or on a copy of him), with
// "Importation terminée." and an empty log.
void TestEntryExchange::oneFinishPerRunnerInAResultsFile()
{
    QFETCH(QByteArray, lignes);
    QFETCH(QStringList, arrivees);
    QFETCH(QString, refusee);
    QFETCH(int, nouveaux);
    const int engagements = f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt();
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    if (!refusee.isEmpty())
        f.ui.answer(Answer::Yes); // keep what was imported
    ContexteFichier c;
    const FinImport fin =
        f.run(importer,
              f.write("r.txt",
                      avecColonnesLues("l\r\ndossard\tnolicence\tnom\tprenom\tplace\tperformancen\r\n" + lignes)),
              &c)
            .fin;
    QVERIFY2(fin == FinImport::Termine, qPrintable(f.ui.messageTexts().join('|') + f.logText()));
    QCOMPARE(test::firstColumn(f.db,
                               "SELECT COALESCE(CAST(e.dossard AS TEXT), '') || ' ' || a.nom || ' ' || r.place FROM "
                               "tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN "
                               "tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? ORDER BY r.place",
                               {source.noCourse}),
             arrivees);
    // No copy of a runner entered.
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt(), engagements + nouveaux);
    // The count box was asked for each refusal.
    QVERIFY(!f.ui.hasPendingAnswers());
    const QString log = fromWindows1252(f.log());
    if (refusee.isEmpty()) {
        QCOMPARE(log, QString());
        QCOMPARE(c.NbInvalides, 0);
        QCOMPARE(f.ui.lastMessage(), QStringLiteral("Importation terminée."));
        return;
    }
    QCOMPARE(c.NbInvalides, 1);
    QCOMPARE(c.NbValides, arrivees.size());
    QVERIFY2(log.startsWith("Ligne: " + refusee +
                            " ->Liste d'engagé(e)s : Cross court / L'athlète est déjà présent dans la liste "
                            "d'engagé(e)s\r\n"),
             qPrintable(log));
    QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
}

void TestEntryExchange::bibZeroFindsItsRunner_data()
{
    QTest::addColumn<QByteArray>("dossard"); // DUPONT's bib as his line gives it; empty: the race's own export
    QTest::newRow("0") << QByteArray("0");
    QTest::newRow("00") << QByteArray("00");
    QTest::newRow("0 between spaces") << QByteArray(" 0 ");
    QTest::newRow("the race's own export read back") << QByteArray();
}

// A results line of bib 0 is the finish of the runner entered with bib 0,
// as any bib finds its runner: it made a second entry of bib 0 (or one
// without bib), a new athlete placed, his own entry left without result, and
// said "Importation terminée.".
void TestEntryExchange::bibZeroFindsItsRunner()
{
    QFETCH(QByteArray, dossard);
    QCOMPARE(f.db.exec("UPDATE tEngagement_Individuel SET dossard = 0 WHERE dossard IS NULL AND "
                       "noepreuvecompetition = ?",
                       {source.noEpreuve}),
             1);
    const QString path =
        dossard.isEmpty()
            ? exportTo("res.txt", TypeExportation::Resultats,
                       {.noCompetition = source.noCompetition, .noCourse = source.noCourse})
            : f.write("r.txt",
                      avecColonnesLues("l\r\ndossard\tnolicence\tnom\tprenom\tplace\tperformancen\r\n" + dossard +
                                       "\t\tDUPONT\tJean-pierre\t1\t3000\r\n"
                                       "12\t123456\tNUNEZ\tJose\t2\t3100\r\n"));
    QVERIFY(!path.isEmpty());
    const QStringList engagements =
        test::firstColumn(f.db, "SELECT noengagement FROM tEngagement_Individuel ORDER BY noengagement");
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    ContexteFichier c;
    QCOMPARE(f.run(importer, path, &c).fin, FinImport::Termine);
    QCOMPARE(test::firstColumn(f.db, "SELECT noengagement FROM tEngagement_Individuel ORDER BY noengagement"),
             engagements);
    QCOMPARE(test::firstColumn(f.db,
                               "SELECT a.nom FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                               "r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? "
                               "AND e.dossard = 0",
                               {source.noCourse}),
             QStringList{"DUPONT"});
    QCOMPARE(c.NbInvalides, 0);
    QCOMPARE(fromWindows1252(f.log()), QString());
    QCOMPARE(f.ui.lastMessage(), QStringLiteral("Importation terminée."));
}

void TestEntryExchange::licenceMetAgainInTheFile_data()
{
    QTest::addColumn<QByteArray>("second"); // nolicence, nom, prenom, sexe of the line of the other event
    QTest::addColumn<bool>("same");         // the athlete the first line made
    QTest::newRow("same names, case and accents aside") << QByteArray("400777\tpetit\tANNÉ\tF") << true;
    QTest::newRow("licence only") << QByteArray("400777\t\t\t") << true;
    QTest::newRow("another person") << QByteArray("400777\tGRAND\tLea\tF") << false;
}

// A licence a line of the file gave a new athlete, met again on a line of an
// event taken after it: the same athlete when the line's names are its own,
// else a new athlete without the licence.
void TestEntryExchange::licenceMetAgainInTheFile()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, same);
    const qint64 avant = f.db.scalar("SELECT COALESCE(MAX(noengagement), 0) FROM tEngagement_Individuel").toLongLong();
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    // The competition's event first, then the one the file makes.
    const QByteArray file =
        toWindows1252(QString::fromUtf8("l\r\nnolicence\tnom\tprenom\tsexe\tnomepreuve\r\n" + second +
                                        "\tCross long\r\n"
                                        "400777\tPETIT\tAnné\tF\tCross court\r\n"));
    QCOMPARE(f.run(importer, f.write("a.txt", avecColonnesLues(file))).fin, FinImport::Termine);
    const QList<QVariantMap> rows = f.db.rows(
        "SELECT e.noathlete, COALESCE(a.nolicence, '') AS licence FROM tEngagement_Individuel e JOIN "
        "tEpreuveCompetitionInd p ON p.noepreuvecompetition = e.noepreuvecompetition JOIN tAthlete a ON a.noathlete "
        "= e.noathlete WHERE p.nocompetition = ? AND e.noengagement > ? ORDER BY p.nomepreuve",
        {source.noCompetition, avant});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value("licence").toString(), QStringLiteral("400777"));
    QCOMPARE(rows[1].value("noathlete") == rows[0].value("noathlete"), same);
    QCOMPARE(rows[1].value("licence").toString(), same ? QStringLiteral("400777") : QString());
    // The licence left out says nothing: every line was accepted.
    verifierErreursMontrees({});
}

// An entries file imported, its athletes brought in line with the licensee
// table, the entries deleted and the same file imported again: the import
// finds the athletes it made by their licences, whose names the licensee
// table gave their accents; each line without licence makes a new athlete.
void TestEntryExchange::reimportAfterLicenseeUpdate()
{
    const Competition c = addCompetition(f.db, "Relance");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, sexe, categorie, nationalite) VALUES "
              "('100001', 'PÉRON', 'Hélène', '1990-05-04', 'F', 'SE', 'FRA'), "
              "('100002', 'MARTIN', 'Jean-Luc', '1985-01-20', 'M', 'SE', 'FRA')");
    const QByteArray file =
        "l\r\nnolicence\tnom\tprenom\tsexe\tanneenaissance\r\n" + toWindows1252(u"100001\tPÉRON\tHélène\tF\t1990\r\n"
                                                                                u"100002\tmartin\tjean-luc\tM\t1985\r\n"
                                                                                u"\tDUPRÉ\tZoé\tF\t1992\r\n"
                                                                                u"\tDUPRÉ\tZoé\tF\t1992\r\n");
    const athletes::AthleteContext ctx = context(f.db, f.ui, c.noCompetition);
    const auto entered = [&] {
        return f.db.rows("SELECT e.noathlete, a.nolicence FROM tEngagement_Individuel e JOIN tAthlete a ON "
                         "a.noathlete = e.noathlete WHERE e.noepreuvecompetition = ? ORDER BY e.noathlete",
                         {c.noEpreuve});
    };
    const auto athletes = [&] {
        return f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?", {c.noCompetition}).toInt();
    };
    {
        events::ImportEngagements importer(ctx, c.noEpreuve);
        QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues(file))).fin, FinImport::Termine);
    }
    const QList<QVariantMap> first = entered();
    QCOMPARE(first.size(), 4);
    QCOMPARE(athletes(), 4);

    // The import brought PÉRON in line with her licensee (the file's text
    // lost the accent); MARTIN differs only by the case of his names.
    QCOMPARE(f.db.scalar("SELECT nom || ' ' || prenom FROM tAthlete WHERE nolicence = '100001'").toString(),
             QString("PÉRON Hélène"));
    // Her licensee row changes afterwards: the update lists her alone.
    f.db.exec("UPDATE tLicencie SET datenaissance = '1991-05-04' WHERE nolicence = '100001'");
    const QList<athletes::AthleteAMettreAJour> listed = athletes::ChargerListeAthletes(ctx, "anneenaissance");
    QStringList licences;
    for (const athletes::AthleteAMettreAJour &a : listed) {
        licences << a.licence;
        athletes::MettreAJourAthlete(ctx, a);
    }
    QCOMPARE(licences, (QStringList{"100001"}));
    QCOMPARE(f.db.scalar("SELECT anneenaissance FROM tAthlete WHERE nolicence = '100001'").toString(),
             QString("04/05/1991"));

    f.db.exec("DELETE FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {c.noEpreuve});
    {
        events::ImportEngagements importer(ctx, c.noEpreuve);
        ContexteFichier counts;
        QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues(file)), &counts).fin, FinImport::Termine);
        QCOMPARE(counts.NbValides, 4);
    }
    QCOMPARE(athletes(), 6);
    const QList<QVariantMap> again = entered();
    QCOMPARE(again.size(), 4);
    QCOMPARE(again.mid(0, 2), first.mid(0, 2));
    for (const QVariantMap &e : again.mid(2)) {
        QVERIFY(e.value("noathlete").toInt() > first.last().value("noathlete").toInt());
        QVERIFY(e.value("nolicence").isNull());
    }
}

void TestEntryExchange::oneWriteAsTheWriters_data()
{
    // The licensee row (the columns of kLicencie), the file's names and line,
    // and the fields the line gives the athlete writer (the line's values,
    // what the licensee completes, "?" for a category the file has no
    // column of).
    QTest::addColumn<QString>("licencie");
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QVariantMap>("champs");
    const QByteArray identite = "nolicence\tnom\tprenom\tsexe\tanneenaissance";
    QTest::newRow("licensee fields left empty")
        << "'500001', 'MOREL', 'Lucie', NULL, NULL, 'SE', 'F', NULL, NULL, NULL, NULL, -1, NULL, NULL" << identite
        << QByteArray("500001\tMOREL\tLucie\tF\t1992")
        << QVariantMap{{"categorie", "?"},  {"nolicence", "500001"}, {"nom", "MOREL"},
                       {"prenom", "Lucie"}, {"sexe", "F"},           {"anneenaissance", "1992"}};
    // Nothing differs: the athlete keeps what it was written with, and does
    // not take the licensee's update date.
    QTest::newRow("licensee as the line")
        << "'500002', 'MOREL', 'Paul', NULL, '1990-05-04', 'SE', 'M', 'FRA', NULL, 0, '2025-01-10', -1, 'COMP', NULL"
        << identite << QByteArray("500002\tMorel\tpaul\tM\t04/05/1990")
        << QVariantMap{{"categorie", "?"},      {"nolicence", "500002"}, {"nom", "Morel"},
                       {"prenom", "paul"},      {"sexe", "M"},           {"anneenaissance", "04/05/1990"},
                       {"typelicence", "COMP"}, {"nationalite", "FRA"}};
    QTest::newRow("licensee differs, its update date taken")
        << "'500003', 'MOREL', 'Paul', NULL, '1990-05-04', 'SE', 'M', 'FRA', '2010', 0, '2025-01-10', -1, 'COMP', NULL"
        << identite << QByteArray("500003\tMorel\tpaul\tM\t04/05/1990")
        << QVariantMap{{"categorie", "?"},      {"nolicence", "500003"}, {"nom", "Morel"},
                       {"prenom", "paul"},      {"sexe", "M"},           {"anneenaissance", "04/05/1990"},
                       {"typelicence", "COMP"}, {"nationalite", "FRA"}};
    QTest::newRow("licensee the athlete cannot take")
        << "'500004', 'MOREL', 'Paul', NULL, '1990-05-04', 'SE', 'M', 'FRA', '2010', 0, NULL, 'O', 'COMP', NULL"
        << identite << QByteArray("500004\tMOREL\tPaul\tM\t1991")
        << QVariantMap{{"categorie", "?"}, {"nolicence", "500004"},    {"nom", "MOREL"},        {"prenom", "Paul"},
                       {"sexe", "M"},      {"anneenaissance", "1991"}, {"typelicence", "COMP"}, {"nationalite", "FRA"}};
    QTest::newRow("licence only")
        << "'500005', 'MOREL', 'Anaïs', NULL, '2008-02-03', 'CA', 'F', 'FRA', NULL, 0, NULL, -1, 'LOIS', 'Lyon'"
        << identite << QByteArray("500005\t\t\t\t")
        << QVariantMap{{"categorie", "?"},      {"nolicence", "500005"}, {"nom", "MOREL"},
                       {"prenom", "Anaïs"},     {"sexe", "F"},           {"anneenaissance", "03/02/2008"},
                       {"typelicence", "LOIS"}, {"nationalite", "FRA"}};
    // The line's category column, the licensee without birth date: the
    // licensee's category.
    QTest::newRow("category column, licensee without birth date")
        << "'500006', 'MOREL', 'Paul', NULL, NULL, 'JU', 'M', NULL, NULL, 0, NULL, -1, NULL, NULL"
        << identite + "\tcategorie\tville" << QByteArray("500006\tMOREL\tPaul\tM\t1980\tES\tNancy")
        << QVariantMap{{"nolicence", "500006"},    {"nom", "MOREL"},    {"prenom", "Paul"}, {"sexe", "M"},
                       {"anneenaissance", "1980"}, {"categorie", "ES"}, {"ville", "Nancy"}};
    QTest::newRow("category column left empty, licensee of another sex")
        << "'500007', 'MOREL', 'Paul', NULL, '2001-06-07', NULL, 'F', 'BEL', NULL, 0, NULL, 0, NULL, NULL"
        << identite + "\tcategorie" << QByteArray("500007\tMOREL\tPaul\tM\t\t")
        << QVariantMap{{"nolicence", "500007"},          {"nom", "MOREL"},   {"prenom", "Paul"},    {"sexe", "M"},
                       {"anneenaissance", "07/06/2001"}, {"categorie", "?"}, {"nationalite", "BEL"}};
}

// A new athlete made from a line is written once, with what the athlete
// writer and the update from its licensee together would leave: the same
// row as the two writes, whatever the licensee row holds or leaves empty,
// when nothing differs from it (its update date is then not taken), when
// the athlete cannot take it, for a line giving its licence alone.
void TestEntryExchange::oneWriteAsTheWriters()
{
    QFETCH(QString, licencie);
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, row);
    QFETCH(QVariantMap, champs);
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, nationalite, "
              "anpremlicence, codemute, datemaj, pratiquant, typelicence, ville) VALUES (" +
              licencie + ")");
    schema::refreshLicenseeSearchKeys(f.db);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues("l\r\n" + columns + "\r\n" + row + "\r\n"))).fin,
             FinImport::Termine);
    const QString licence = champs.value("nolicence").toString();
    const QVariant importe = f.db.scalar("SELECT noathlete FROM tAthlete WHERE nolicence = ? AND nocompetition = ?",
                                         {licence, source.noCompetition});
    QVERIFY(!importe.isNull());

    // The athlete writer, then the update from the licensee, in a
    // competition of the same rules.
    const Competition oracle = addCompetition(f.db, "Oracle");
    const athletes::AthleteContext ctx = context(f.db, f.ui, oracle.noCompetition);
    OrderedDict dict(KeyMode::LowerCase);
    for (auto it = champs.cbegin(); it != champs.cend(); ++it)
        dict.insert(it.key(), it.value());
    const athletes::SavedAthlete saved = athletes::AddAthlete(ctx, dict);
    try {
        athletes::UpdateAthleteFromLicencie(ctx, {.licence = licence,
                                                  .noAthlete = saved.noAthlete,
                                                  .nom = fromWindows1252(row).split('\t').value(1),
                                                  .write = true,
                                                  .keepWhereLicenseeEmpty = true});
    } catch (const Error &) {
        // The licensee row the athlete cannot take leaves it as written.
    }
    const QList<QVariantMap> deux =
        f.db.rows("SELECT * FROM tAthlete WHERE noathlete IN (?, ?) ORDER BY noathlete", {importe, saved.noAthlete});
    QCOMPARE(deux.size(), 2);
    QVariantMap un = deux[0], autre = deux[1];
    for (const char *cle : {"noathlete", "nocompetition"}) {
        un.remove(cle);
        autre.remove(cle);
    }
    for (auto it = autre.cbegin(); it != autre.cend(); ++it)
        QVERIFY2(
            un.value(it.key()).toString() == it.value().toString() &&
                un.value(it.key()).isNull() == it.value().isNull(),
            qPrintable(
                QStringLiteral("%1: %2 / %3").arg(it.key(), un.value(it.key()).toString(), it.value().toString())));
}

void TestEntryExchange::newAthletesInLineWithTheLicensees_data()
{
    QTest::addColumn<bool>("ekiden");
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("row");
    // nolicence|nom|sexe|noclub|noclubreel|nodept|noligue|categorie|anneenaissance|ville of the athlete, and its team
    QTest::addColumn<QString>("athlete");
    QTest::addColumn<QString>("team");
    QTest::addColumn<QStringList>("erreurs"); // shown once the import is over
    const QByteArray tout = "nolicence\tnom\tprenom\tsexe\tanneenaissance\tnoclub\tville";
    const QString licencie = "062002|062002|062|HDF|SE|04/05/1990|";
    const QString fichier = "059001||059|HDF|JU|2007|Lens";
    QTest::newRow("the file's club and birth year differ")
        << false << tout << QByteArray("300001\tLEGRAND\tPaul\tM\t2007\t059001\tLens")
        << "300001|LEGRAND|M|" + licencie + "Lens"
        << "Us Arras" << QStringList();
    QTest::newRow("surname in other case, without accent")
        << false << tout << QByteArray("300001\tlegrand\tPaul\tM\t2007\t059001\tLens")
        << "300001|LEGRAND|M|" + licencie + "Lens"
        << "Us Arras" << QStringList();
    QTest::newRow("no club in the file") << false << tout << QByteArray("300001\tLEGRAND\tPaul\tM\t2007\t\tLens")
                                         << "300001|LEGRAND|M|" + licencie + "Lens"
                                         << "Us Arras" << QStringList();
    QTest::newRow("licence of another surname")
        << false << tout << QByteArray("300001\tDURAND\tPaul\tM\t2007\t059001\tLens") << "300001|DURAND|M|" + fichier
        << "Ac Lille" << QStringList();
    QTest::newRow("licence not in the licensee table")
        << false << tout << QByteArray("300009\tLEGRAND\tPaul\tM\t2007\t059001\tLens") << "300009|LEGRAND|M|" + fichier
        << "Ac Lille" << QStringList();
    QTest::newRow("Ekiden relay runner") << true << tout << QByteArray("300001\tLEGRAND\tPaul\tM\t2007\t059001\tLens")
                                         << "300001|LEGRAND|M|" + licencie + "Lens"
                                         << "Les Bleus" << QStringList();
    // Its "pratiquant" as the federation's file spells it, not a yes/no.
    QTest::newRow("licensee row the athlete cannot take")
        << false << tout << QByteArray("300003\tLEGRAND\tPaul\tM\t2007\t059001\tLens") << "300003|LEGRAND|M|" + fichier
        << "Ac Lille" << QStringList();
    // Its town longer than the athlete's field.
    QTest::newRow("licensee row beyond the athlete's fields")
        << false << tout << QByteArray("300007\tLEGRAND\tPaul\tM\t2007\t059001\tLens") << "300007|LEGRAND|M|" + fichier
        << "Ac Lille" << QStringList();
    // A line that gives only the licence (the other columns empty, or
    // missing): the licensee row is the athlete.
    QTest::newRow("licence only") << false << tout << QByteArray("300001\t\t\t\t\t\t") << "300001|LEGRAND|M|" + licencie
                                  << "Us Arras" << QStringList();
    QTest::newRow("licence only, no other column") << false << QByteArray("nolicence") << QByteArray("300001")
                                                   << "300001|LEGRAND|M|" + licencie << "Us Arras" << QStringList();
    QTest::newRow("licence and surname only") << false << tout << QByteArray("300001\tLegrand\t\t\t\t\t")
                                              << "300001|LEGRAND|M|" + licencie << "Us Arras" << QStringList();
    QTest::newRow("licence only, Ekiden relay runner")
        << true << tout << QByteArray("300001\t\t\t\t\t\t") << "300001|LEGRAND|M|" + licencie << "Les Bleus"
        << QStringList();
    QTest::newRow("licence only, licensee of no category")
        << false << tout << QByteArray("300005\t\t\t\t\t\t") << "300005|VIEUX|M|062002|062002|062|HDF|?|04/05/1890|"
        << "Us Arras" << QStringList();
    // Another surname: the licensee is not the line's person, its sex, birth
    // date and club are not taken, and the licence is refused without a sex:
    // the line is refused (no athlete), logged with the reason.
    const QStringList sansSexe{"Le code sexe est incorrect: M ou F (colonne « sexe », ligne 3 du fichier)"};
    QTest::newRow("licence and another surname, no sex")
        << false << tout << QByteArray("300001\tDURAND\t\t\t\t\t") << ""
        << "" << sansSexe;
    QTest::newRow("licence not in the licensee table, no sex")
        << false << tout << QByteArray("300009\t\t\t\t\t\t") << ""
        << "" << sansSexe;
    QTest::newRow("Ekiden relay runner, licence refused") << true << tout << QByteArray("300009\t\t\t\t\t\t") << ""
                                                          << "" << sansSexe;
}

// A new athlete that a line makes with a licence of the licensee table, of
// the same surname, is brought in line with it at once: club and real club,
// department and league of the club, birth date, category computed again;
// a team named after the club is the licensee's club. What the licensee row
// leaves empty keeps the file's value. A line that gives only the licence
// (or the licence and the surname) takes the licensee's names, sex and birth
// date, so that its licence is kept. Another surname, or a licence the table
// lacks, keep the file's data. A line whose licence is refused (no athlete
// expected) makes nothing: a one-line file keeps nothing.
void TestEntryExchange::newAthletesInLineWithTheLicensees()
{
    QFETCH(bool, ekiden);
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, row);
    QFETCH(QString, athlete);
    QFETCH(QString, team);
    QFETCH(QStringList, erreurs);
    f.db.exec("INSERT OR REPLACE INTO tLigue (noligue, nomligue) VALUES ('HDF', 'Hauts-de-France')");
    f.db.exec("INSERT OR REPLACE INTO tDept (nodept, nomdept, noligue) VALUES ('059', 'Nord', 'HDF'), "
              "('062', 'Pas-de-Calais', 'HDF')");
    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('059001', 'AC LILLE', 'HDF'), "
              "('062002', 'US ARRAS', 'HDF')");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, nationalite) "
              "VALUES ('300001', 'LEGRAND', 'Paul', '062002', '1990-05-04', 'SE', 'M', 'FRA'), "
              "('300003', 'LEGRAND', 'Paul', '062002', '1990-05-04', 'SE', 'M', 'FRA'), "
              "('300005', 'VIEUX', 'Paul', '062002', '1890-05-04', NULL, 'M', 'FRA')");
    f.db.exec("UPDATE tLicencie SET pratiquant = 'O' WHERE nolicence = '300003'");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, ville) VALUES "
              "('300007', 'LEGRAND', 'Paul', '062002', '1990-05-04', 'SE', 'M', ?)",
              {QString(60, 'v')});
    const qint32 avant = f.db.scalar("SELECT COALESCE(MAX(noathlete), 0) FROM tAthlete").toInt();
    qint32 noCompetition = source.noCompetition;
    const FinImport fin = athlete.isEmpty() ? FinImport::Annule : FinImport::Termine;
    if (ekiden) {
        const Competition e = addEkiden(f.db);
        noCompetition = e.noCompetition;
        ekiden::ImportEngagementsEkiden importer(context(f.db, f.ui, noCompetition), e.noEpreuve);
        QCOMPARE(f.run(importer, f.write("e.txt", "l\r\nnomequipe\tordreathlete\t" + columns + "\r\nLes Bleus\t1\t" +
                                                      row + "\r\n"))
                     .fin,
                 fin);
    } else {
        events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
        QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues("l\r\n" + columns + "\r\n" + row + "\r\n"))).fin,
                 fin);
    }
    const QList<QVariantMap> rows = f.db.rows(
        "SELECT COALESCE(nolicence, '') || '|' || COALESCE(nom, '') || '|' || COALESCE(sexe, '') || '|' || "
        "COALESCE(noclub, '') || '|' || COALESCE(noclubreel, '') || '|' || COALESCE(nodept, '') || '|' || "
        "COALESCE(noligue, '') || '|' || COALESCE(categorie, '') || '|' || COALESCE(anneenaissance, '') || '|' || "
        "COALESCE(ville, '') AS athlete, noathlete FROM tAthlete WHERE nocompetition = ? AND noathlete > ?",
        {noCompetition, avant});
    if (athlete.isEmpty()) {
        QCOMPARE(rows.size(), 0);
        const QString log = fromWindows1252(f.log());
        for (const QString &e : std::as_const(erreurs))
            QVERIFY2(log.contains(e), qPrintable(log));
        return;
    }
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("athlete").toString(), athlete);
    const QString equipe =
        ekiden ? f.db.scalar("SELECT q.nomequipe FROM tCompositionRelais c JOIN tEngagementEkiden e ON "
                             "e.noengagement = c.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe "
                             "WHERE c.noathlete = ?",
                             {rows[0].value("noathlete")})
                     .toString()
               : f.db.scalar("SELECT q.nomequipe FROM tEngagement_Individuel e JOIN tEquipe q ON q.noequipe = "
                             "e.noequipe WHERE e.noathlete = ?",
                             {rows[0].value("noathlete")})
                     .toString();
    QCOMPARE(equipe, team);
    verifierErreursMontrees(erreurs);
}

// An Ekiden team made from a file takes its club from the team club column,
// and its department (the club number's first three characters) and league
// (the club's) from that club; the relay runners of its block make their
// athletes only, leaving the team as its own line made it.
void TestEntryExchange::ekidenTeamFromItsOwnClub()
{
    f.db.exec("INSERT OR REPLACE INTO tLigue (noligue, nomligue) VALUES ('HDF', 'Hauts-de-France')");
    f.db.exec("INSERT OR REPLACE INTO tDept (nodept, nomdept, noligue) VALUES ('059', 'Nord', 'HDF'), "
              "('062', 'Pas-de-Calais', 'HDF')");
    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('059001', 'AC LILLE', 'HDF'), "
              "('062002', 'US ARRAS', 'HDF')");
    const Competition ekidenRelais = addEkiden(f.db);
    const qint32 noCompetition = ekidenRelais.noCompetition;
    const qint32 noEpreuve = ekidenRelais.noEpreuve;
    ekiden::ImportEngagementsEkiden importer(context(f.db, f.ui, noCompetition), noEpreuve);
    const QByteArray file = "l\r\nnomequipe\tordreathlete\tnoclubequipe\tnodeptequipe\tligueequipe\t"
                            "typeparticipant\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnoclub\tnodept\tnoligue\r\n"
                            "Les Bleus\t1\t059001\t\t\tA\t300010\tMARTIN\tLeo\tM\t1990\t062002\t062\tHDF\r\n"
                            "Les Bleus\t2\t059001\t\t\tB\t300011\tDUPONT\tMax\tM\t1991\t062002\t062\tHDF\r\n";
    QCOMPARE(f.run(importer, f.write("e.txt", file)).fin, FinImport::Termine);
    const QList<QVariantMap> equipes =
        f.db.rows("SELECT COALESCE(noclub, '') || '|' || COALESCE(nodept, '') || '|' || COALESCE(noligue, '') || '|' "
                  "|| COALESCE(typeparticipant, '') AS v FROM tEquipe WHERE nocompetition = ?",
                  {noCompetition});
    QCOMPARE(equipes.size(), 1);
    QCOMPARE(equipes[0].value("v").toString(), QString("059001|059|HDF|A"));
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tCompositionRelais c JOIN tEngagementEkiden e ON e.noengagement = "
                         "c.noengagement WHERE e.noepreuvecompetition = ?",
                         {noEpreuve})
                 .toInt(),
             2);
    verifierErreursMontrees({});
}

void TestEntryExchange::clubOrMasterClubOfANewAthlete_data()
{
    QTest::addColumn<bool>("maitre");
    QTest::addColumn<QByteArray>("row");  // nolicence, nom, noclub
    QTest::addColumn<QString>("athlete"); // noclub|noclubreel|nodept|noligue
    QTest::addColumn<QString>("team");
    QTest::newRow("section, own clubs") << false << QByteArray("400001\tNOEL\t") << "059002|059002|059|HDF"
                                        << "Ac Lille Section";
    QTest::newRow("section, master clubs") << true << QByteArray("400001\tNOEL\t") << "059001|059002|059|HDF"
                                           << "Ac Lille";
    QTest::newRow("master missing from the club table")
        << true << QByteArray("400002\tNOEL\t") << "059003|059003|059|HDF"
        << "Us Orpheline";
    // AB1 names no department of the base: neither department nor league.
    QTest::newRow("line's club in lower case, own clubs") << false << QByteArray("\tNOEL\tab1234") << "AB1234|||"
                                                          << "Club Ab";
    QTest::newRow("line's section, master clubs") << true << QByteArray("\tNOEL\t059002") << "059001||059|HDF"
                                                  << "Ac Lille";
}

// The club of a new athlete, from the line or from its licensee, is the
// club table's, or its master club when the competition attaches athletes
// to master clubs (the club itself when its master is missing); its number
// is compared as the table compares it, case aside.
void TestEntryExchange::clubOrMasterClubOfANewAthlete()
{
    QFETCH(bool, maitre);
    QFETCH(QByteArray, row);
    QFETCH(QString, athlete);
    QFETCH(QString, team);
    f.db.exec("INSERT OR REPLACE INTO tLigue (noligue, nomligue) VALUES ('HDF', 'Hauts-de-France')");
    f.db.exec("INSERT OR REPLACE INTO tDept (nodept, nomdept, noligue) VALUES ('059', 'Nord', 'HDF')");
    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue, noclubmaitre) VALUES ('059001', 'AC LILLE', 'HDF', "
              "NULL), ('059002', 'AC LILLE SECTION', 'HDF', '059001'), ('059003', 'US ORPHELINE', 'HDF', '099999'), "
              "('AB1234', 'CLUB AB', 'IDF', NULL)");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) VALUES "
              "('400001', 'NOEL', 'Paul', '059002', '1990-05-04', 'SE', 'M'), "
              "('400002', 'NOEL', 'Paul', '059003', '1990-05-04', 'SE', 'M')");
    schema::refreshLicenseeSearchKeys(f.db);
    athletes::AthleteContext ctx = context(f.db, f.ui, source.noCompetition);
    ctx.rules.clubMaitre = maitre;
    events::ImportEngagements importer(ctx, source.noEpreuve);
    QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues("l\r\nnolicence\tnom\tnoclub\r\n" + row + "\r\n"))).fin,
             FinImport::Termine);
    const QList<QVariantMap> rows =
        f.db.rows("SELECT COALESCE(a.noclub, '') || '|' || COALESCE(a.noclubreel, '') || '|' || "
                  "COALESCE(a.nodept, '') || '|' || COALESCE(a.noligue, '') AS athlete, q.nomequipe FROM tAthlete a "
                  "JOIN tEngagement_Individuel e ON e.noathlete = a.noathlete LEFT JOIN tEquipe q ON q.noequipe = "
                  "e.noequipe WHERE a.nom = 'NOEL' AND a.nocompetition = ?",
                  {source.noCompetition});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("athlete").toString(), athlete);
    QCOMPARE(rows[0].value("nomequipe").toString(), team);
}

void TestEntryExchange::licenceEnteredTwice_data()
{
    QTest::addColumn<QByteArray>("lines"); // dossard, nolicence, nom, prenom
    QTest::addColumn<int>("valid");
    QTest::addColumn<QStringList>("bibs"); // of the licence's entries in the event
    QTest::newRow("twice, a bib each") << QByteArray("31\t400001\tMOREAU\tLuc\r\n32\t400001\tMOREAU\tLuc\r\n") << 1
                                       << QStringList{"31"};
    QTest::newRow("twice, without bib") << QByteArray("\t400001\tMOREAU\tLuc\r\n\t400001\tMOREAU\tLuc\r\n") << 1
                                        << QStringList{""};
    QTest::newRow("twice, bib on the second line")
        << QByteArray("\t400001\tMOREAU\tLuc\r\n33\t400001\tMOREAU\tLuc\r\n") << 1 << QStringList{""};
    QTest::newRow("another case of the same licence")
        << QByteArray("31\t4000AB\tMOREAU\tLuc\r\n32\t4000ab\tMOREAU\tLuc\r\n") << 1 << QStringList{"31"};
    QTest::newRow("entered before the import, a new bib")
        << QByteArray("34\t123456\tNUNEZ\tJose\r\n") << 0 << QStringList{"12"};
}

// A licence met twice in an entries file, or already entered in the event,
// enters its athlete once: the other line is refused and logged ("L'athlète
// est déjà présent dans la liste d'engagé(e)s"), with or without a bib of
// its own, rather than entering the same athlete a second time.
void TestEntryExchange::licenceEnteredTwice()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, valid);
    QFETCH(QStringList, bibs);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier c;
    if (valid > 0)
        f.ui.answer(Answer::Yes); // keep the valid line
    f.run(importer, f.write("e.txt", avecColonnesLues("l\r\ndossard\tnolicence\tnom\tprenom\r\n" + lines)), &c);
    QCOMPARE(c.NbValides, valid);
    QCOMPARE(c.NbInvalides, 1);
    QVERIFY2(fromWindows1252(f.log()).contains(
                 " ->Liste d'engagé(e)s : Cross court / L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"),
             qPrintable(fromWindows1252(f.log())));
    const QString licence = QString::fromLatin1(lines.split('\t').at(1));
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT COALESCE(e.dossard, '') FROM tEngagement_Individuel e JOIN tAthlete a ON "
                                   "a.noathlete = e.noathlete WHERE e.noepreuvecompetition = ? AND a.nolicence = ? "
                                   "COLLATE NOCASE ORDER BY e.noengagement",
                                   {source.noEpreuve, licence}),
             bibs);
}

void TestEntryExchange::categoryOfANewAthlete_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QStringList>("erreurs"); // shown once the import is over
    const QByteArray sans = "nolicence\tnom\tprenom\tsexe\tanneenaissance";
    const QByteArray avec = sans + "\tcategorie";
    QTest::newRow("no category column") << sans << QByteArray("\tBLANC\tLuc\tM\t1995") << "SE" << QStringList();
    QTest::newRow("no category column, junior") << sans << QByteArray("\tBLANC\tLuc\tM\t2007") << "JU" << QStringList();
    QTest::newRow("no category column, birth date")
        << sans << QByteArray("\tBLANC\tLuc\tF\t04/05/1995") << "SE" << QStringList();
    QTest::newRow("empty category") << avec << QByteArray("\tBLANC\tLuc\tM\t1995\t") << "SE" << QStringList();
    QTest::newRow("category given, no birth year")
        << avec << QByteArray("\tBLANC\tLuc\tM\t\tES") << "ES" << QStringList();
    QTest::newRow("no category column, no birth year")
        << sans << QByteArray("\tBLANC\tLuc\tM\t") << "?" << QStringList();
    // An empty category column stays empty when none can be computed.
    QTest::newRow("empty category, no birth year")
        << avec << QByteArray("\tBLANC\tLuc\tM\t\t") << "NULL" << QStringList();
    QTest::newRow("no category column, no sex") << sans << QByteArray("\tBLANC\tLuc\t\t1995") << "?" << QStringList();
    QTest::newRow("no category column, birth year of no category")
        << sans << QByteArray("\tBLANC\tLuc\tM\t1890") << "?" << QStringList();
    // (An unreadable birth value refuses its line: refusedCellOfANewAthlete.)
}

// A new athlete whose line gives no category gets the one its birth year
// and sex give, with or without a category column; when none can be
// computed it keeps "?" (no column) or no category (an empty one). The log
// stays empty.
void TestEntryExchange::categoryOfANewAthlete()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, row);
    QFETCH(QString, categorie);
    QFETCH(QStringList, erreurs);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier c;
    QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues("l\r\n" + columns + "\r\n" + row + "\r\n")), &c).fin,
             FinImport::Termine);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(f.db.scalar("SELECT COALESCE(categorie, 'NULL') FROM tAthlete WHERE nom = 'BLANC'").toString(), categorie);
    verifierErreursMontrees(erreurs);
}

void TestEntryExchange::categoryUnderEachRuleOfTheLicensee_data()
{
    QTest::addColumn<bool>("nonOfficiel");
    QTest::addColumn<bool>("vx");
    QTest::addColumn<QStringList>("categories"); // nom prenom categorie, by name
    // LEGRAND's licensee row gives another birth date (29/02/1984) than its
    // line (1985); MOREL's the line's (04/05/1990); ROUX has no licence and
    // the birth date and sex MOREL's licensee row was just read with.
    QTest::newRow("non-official first") << true << false
                                        << QStringList{"LEGRAND Paul NX", "MOREL Luc NX", "ROUX Marc NX"};
    QTest::newRow("non-official first, veterans")
        << true << true << QStringList{"LEGRAND Paul NX", "MOREL Luc NX", "ROUX Marc NX"};
    QTest::newRow("official") << false << false << QStringList{"LEGRAND Paul VE", "MOREL Luc SE", "ROUX Marc SE"};
    QTest::newRow("official, veterans") << false << true
                                        << QStringList{"LEGRAND Paul V1", "MOREL Luc SE", "ROUX Marc SE"};
}

// A new athlete brought in line with its licensee row takes the category
// the competition's rules give its licensee's birth date and sex, the
// non-official ones first when the competition says so, though its
// licensee's category is compared under the official rules: each birth
// date and sex asked under two rules in a row gets each rule's answer, for
// that line and for the next line of the same birth date and sex.
void TestEntryExchange::categoryUnderEachRuleOfTheLicensee()
{
    QFETCH(bool, nonOfficiel);
    QFETCH(bool, vx);
    QFETCH(QStringList, categories);
    f.db.exec("INSERT INTO tCategorie (categorie, sexe, nomcategorie, categofficiel, vx, mx, ordre, agedebut, agefin) "
              "VALUES ('NX', 'M', 'Non officielle', 0, 0, 0, 40, 30, 45)");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe) VALUES "
              "('300001', 'LEGRAND', 'Paul', NULL, '1984-02-29', 'V1', 'M'), "
              "('300002', 'MOREL', 'Luc', NULL, '1990-05-04', 'SE', 'M')");
    schema::refreshLicenseeSearchKeys(f.db);
    athletes::AthleteContext ctx = context(f.db, f.ui, source.noCompetition);
    ctx.rules.categories.nonOfficielPrioritaire = nonOfficiel;
    ctx.rules.categories.vx = vx;
    events::ImportEngagements importer(ctx, source.noEpreuve);
    const QByteArray file = "l\r\nnolicence\tnom\tprenom\tsexe\tanneenaissance\r\n"
                            "300001\tLEGRAND\tPaul\tM\t1985\r\n"
                            "300002\tMOREL\tLuc\tM\t04/05/1990\r\n"
                            "\tROUX\tMarc\tM\t04/05/1990\r\n";
    QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues(file))).fin, FinImport::Termine);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT nom || ' ' || prenom || ' ' || COALESCE(categorie, 'NULL') FROM tAthlete "
                                   "WHERE nom IN ('LEGRAND', 'MOREL', 'ROUX') ORDER BY nom"),
             categories);
    verifierErreursMontrees({});
}

void TestEntryExchange::unreadableBirthOnSeveralLines_data()
{
    QTest::addColumn<QByteArray>("lines");    // nom, prenom, sexe, anneenaissance
    QTest::addColumn<QStringList>("refused"); // the value and line of each refusal the log tells
    QTest::addColumn<QStringList>("entered");
    QTest::newRow("the same sex on each line")
        << QByteArray("UN\tLuc\tM\t31/02/1995\r\nDEUX\tLuc\tM\t31/02/1995\r\nTROIS\tLuc\tM\t31/02/1995\r\n"
                      "BON\tLuc\tM\t1995\r\n")
        << QStringList{"« 31/02/1995 », ligne 3", "« 31/02/1995 », ligne 4", "« 31/02/1995 », ligne 5"}
        << QStringList{"BON"};
    QTest::newRow("sexes in turn")
        << QByteArray("UN\tLuc\tM\t19x5\r\nDEUX\tLea\tF\t19x5\r\nTROIS\tLuc\tM\t19x5\r\nQUATRE\tLea\tF\t19x5\r\n")
        << QStringList{"« 19x5 », ligne 3", "« 19x5 », ligne 4", "« 19x5 », ligne 5", "« 19x5 », ligne 6"}
        << QStringList{};
    QTest::newRow("a readable line between")
        << QByteArray("UN\tLuc\tM\t31/02/1995\r\nBON\tLuc\tM\t1995\r\nDEUX\tLuc\tM\t31/02/1995\r\n")
        << QStringList{"« 31/02/1995 », ligne 3", "« 31/02/1995 », ligne 5"} << QStringList{"BON"};
}

// A birth value no category can be computed from refuses each line that
// gives it, whether the line before gave the same value and sex or not:
// none of those athletes is stored (with category "?"), and the log names
// each line.
void TestEntryExchange::unreadableBirthOnSeveralLines()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, refused);
    QFETCH(QStringList, entered);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const qint32 avant = f.db.scalar("SELECT COUNT(*) FROM tAthlete").toInt();
    if (!entered.isEmpty())
        f.ui.answer(Answer::Yes); // keep the lines entered
    ContexteFichier counts;
    f.run(importer, f.write("e.txt", avecColonnesLues("l\r\nnom\tprenom\tsexe\tanneenaissance\r\n" + lines)), &counts);
    QCOMPARE(counts.NbInvalides, refused.size());
    QCOMPARE(counts.NbValides, entered.size());
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete").toInt(), avant + entered.size());
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = "
                                         "e.noathlete WHERE a.nom IN ('UN', 'DEUX', 'TROIS', 'QUATRE', 'BON')"),
             entered);
    const QString log = fromWindows1252(f.log());
    for (const QString &refus : std::as_const(refused))
        QVERIFY2(log.contains("Date ou année de naissance non valide. (colonne « anneenaissance » : " + refus +
                              " du fichier)"),
                 qPrintable(log));
}

// Each line finds its team among the competition's teams and those made by
// the lines before it: by name, accents and case aside, and by index when
// the line gives one.
void TestEntryExchange::teamsFoundAsTheFileGoes()
{
    const qint32 acNord = f.db.scalar("SELECT noequipe FROM tEquipe WHERE nomequipe = 'Ac Nord'").toInt();
    const Competition other = addCompetition(f.db, "Ailleurs");
    f.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Loin')", {other.noCompetition});
    const int teams = f.db.scalar("SELECT COUNT(*) FROM tEquipe").toInt();
    struct Line {
        const char *licence, *nomEquipe, *indice, *team; // team: "name|index" stored
    };
    const Line lines[] = {
        {"9001", "ac nord", "", "Ac Nord|2"},  // any index when the line gives none
        {"9002", "AC NORD", "3", "Ac Nord|3"}, // another index: a new team, its name in proper case
        {"9003", "Ac nord", "3", "Ac Nord|3"}, // the team the line before made
        {"9004", "Élan", "", "Elan|"},         // the import writes names without accents:
        {"9005", "élan", "", "Elan|"},         // the three lines find one team
        {"9006", "ÉLAN", "", "Elan|"},         {"9007", "Loin", "", "Loin|"}, // another competition's team is not found
        {"9008", "LOIN", "", "Loin|"},
    };
    QByteArray file = "l\r\nnolicence\tnom\tprenom\tnomequipe\tindiceequipe\r\n";
    for (const Line &l : lines)
        file += QByteArray(l.licence) + "\tCOUREUR\tLuc\t" + toWindows1252(QString::fromUtf8(l.nomEquipe)) + "\t" +
                l.indice + "\r\n";
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    QCOMPARE(f.run(importer, f.write("e.txt", avecColonnesLues(file))).fin, FinImport::Termine);
    for (const Line &l : lines) {
        const QList<QVariantMap> rows =
            f.db.rows("SELECT q.noequipe, q.nomequipe || '|' || COALESCE(q.indiceequipe, '') AS team, q.nocompetition "
                      "FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete JOIN tEquipe q ON "
                      "q.noequipe = e.noequipe WHERE a.nolicence = ?",
                      {l.licence});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("team").toString(), QString::fromUtf8(l.team));
        QCOMPARE(rows[0].value("nocompetition").toInt(), source.noCompetition);
        if (QByteArray(l.team) == "Ac Nord|2")
            QCOMPARE(rows[0].value("noequipe").toInt(), acNord);
    }
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEquipe").toInt(), teams + 3);
}

void TestEntryExchange::teamOfAClubWithAccents_data()
{
    QTest::addColumn<QByteArray>("lines"); // nolicence, nom, prenom, nomequipe
    const QByteArray nomme = toWindows1252(u"900001\tPREMIER\tLuc\tAthlé Boulogne-billancourt\r\n");
    const QByteArray club = "900002\tSECOND\tMax\t\r\n";
    QTest::newRow("named, then by the club") << nomme + club;
    QTest::newRow("by the club, then named") << club + nomme;
    QTest::newRow("named in capitals, then by the club")
        << toWindows1252(u"900001\tPREMIER\tLuc\tATHLÉ BOULOGNE-BILLANCOURT\r\n") + club;
}

// A club whose name has accents is one team: the line that names it (the
// import writes names without accents) and the line whose athlete's club
// names it find each other, names compared accents and case aside.
void TestEntryExchange::teamOfAClubWithAccents()
{
    QFETCH(QByteArray, lines);
    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('092001', 'ATHLÉ BOULOGNE-BILLANCOURT', 'IDF')");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, nationalite) "
              "VALUES ('900001', 'PREMIER', 'Luc', '092001', '1990-05-04', 'SE', 'M', 'FRA'), "
              "('900002', 'SECOND', 'Max', '092001', '1991-05-04', 'SE', 'M', 'FRA')");
    const int teams = f.db.scalar("SELECT COUNT(*) FROM tEquipe").toInt();
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    QCOMPARE(
        f.run(importer, f.write("e.txt", avecColonnesLues("l\r\nnolicence\tnom\tprenom\tnomequipe\r\n" + lines))).fin,
        FinImport::Termine);
    const QStringList equipes = qp::test::firstColumn(
        f.db, "SELECT DISTINCT COALESCE(e.noequipe, 0) FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = "
              "e.noathlete WHERE a.nolicence IN ('900001', '900002')");
    QCOMPARE(equipes.size(), 1);
    QVERIFY(equipes.first() != "0");
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEquipe").toInt(), teams + 1);
}

void TestEntryExchange::placeAndTeamOfANewAthlete_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("expected"); // nodept|noligue of the athlete, its entry's team
    const QByteArray colonnes = "nolicence\tnom\tprenom\tsexe\tanneenaissance\tnationalite\tnoclub\tnomequipe";
    // The licensee's club, of a department of the base.
    QTest::newRow("licence only") << colonnes << QByteArray("300001\t\t\t\t\t\t\t") << "075|IDF|Paris Ac";
    QTest::newRow("licence and the file's club")
        << colonnes << QByteArray("300001\tLEGRAND\tPaul\tM\t1990\t\t059001\t") << "075|IDF|Paris Ac";
    // The club is in the club file, its department is not in the base's
    // list: the athlete takes neither department nor league.
    QTest::newRow("no licence, the file's club")
        << colonnes << QByteArray("\tNOUVEAU\tLeo\tM\t1990\t\t059001\t") << "||Ac Lille";
    // The department is the base's: it and the club's league (none here).
    QTest::newRow("club without league") << colonnes << QByteArray("\tNOUVEAU\tLeo\tM\t1990\t\t001002\t")
                                         << "001||Us Bourg";
    QTest::newRow("club of a department and a league")
        << colonnes << QByteArray("\tNOUVEAU\tLeo\tM\t1990\t\t001003\t") << "001|HDF|Ac Ain";
    // An athlete without club, foreign or not licensed, gets no team.
    QTest::newRow("foreigner without club") << colonnes << QByteArray("\tSMITH\tJohn\tM\t1990\tGbr\t\t") << "||";
    QTest::newRow("unknown club") << colonnes << QByteArray("\tNOUVEAU\tLeo\tM\t1990\t\t099999\t") << "||";
    // A club the base does not know: the line's own department and league.
    QTest::newRow("unknown club, the line's department")
        << colonnes + "\tnodept\tnoligue" << QByteArray("\tNOUVEAU\tLeo\tM\t1990\t\t099999\t\t092\tIDF") << "092|IDF|";
}

// A new athlete's department and league come from its club: the first
// three characters of the club number and the club's league, when the base
// lists that department; else neither. An athlete without club, whose line
// names no team, gets no team.
void TestEntryExchange::placeAndTeamOfANewAthlete()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, row);
    QFETCH(QString, expected);
    f.db.exec("INSERT OR REPLACE INTO tLigue (noligue, nomligue) VALUES ('HDF', 'Hauts-de-France')");
    f.db.exec("DELETE FROM tDept WHERE nodept = '059'");
    f.db.exec("INSERT OR REPLACE INTO tLigue (noligue, nomligue) VALUES ('IDF', 'Ile-de-France')");
    f.db.exec("INSERT OR REPLACE INTO tDept (nodept, nomdept, noligue) VALUES ('075', 'Paris', 'IDF')");
    f.db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('059001', 'AC LILLE', 'HDF'), "
              "('001002', 'US BOURG', NULL), ('001003', 'AC AIN', 'HDF'), ('075001', 'PARIS AC', 'IDF')");
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, datenaissance, categorie, sexe, nationalite) "
              "VALUES ('300001', 'LEGRAND', 'Paul', '075001', '1990-05-04', 'SE', 'M', 'FRA')");
    QVERIFY(!f.db.scalar("SELECT nodept FROM tDept WHERE nodept = '001'").isNull());
    const qint32 avant = f.db.scalar("SELECT COALESCE(MAX(noathlete), 0) FROM tAthlete").toInt();
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const QByteArray file = "l\r\ndossard\t" + columns + "\r\n\t" + row + "\r\n";
    QCOMPARE(f.run(importer, f.write("e.txt", file)).fin, FinImport::Termine);
    const QList<QVariantMap> rows = f.db.rows(
        "SELECT COALESCE(a.nodept, '') || '|' || COALESCE(a.noligue, '') || '|' || COALESCE(q.nomequipe, '') AS v "
        "FROM tAthlete a JOIN tEngagement_Individuel e ON e.noathlete = a.noathlete LEFT JOIN tEquipe q ON "
        "q.noequipe = e.noequipe WHERE a.noathlete > ?",
        {avant});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("v").toString(), expected);
}

void TestEntryExchange::licenceTypeNotAllowedIsEntered_data()
{
    QTest::addColumn<bool>("controle");  // the competition checks licence types
    QTest::addColumn<QByteArray>("row"); // nolicence, nom, prenom, sexe, anneenaissance, typelicence
    QTest::newRow("type not allowed") << true << QByteArray("\tLOISIR\tLeo\tM\t1990\tLOIS");
    QTest::newRow("its licensee's type") << true << QByteArray("300007\t\t\t\t\t");
    QTest::newRow("type allowed") << true << QByteArray("\tCOMPET\tLea\tF\t1990\tCOMP");
    QTest::newRow("no type") << true << QByteArray("\tSANS\tLuc\tM\t1990\t");
    QTest::newRow("types not checked") << false << QByteArray("\tLOISIR\tLeo\tM\t1990\tLOIS");
}

// A licensee whose licence type the competition does not allow is entered
// all the same: the import asks nothing, and a file whose lines are all
// accepted leaves the log empty.
void TestEntryExchange::licenceTypeNotAllowedIsEntered()
{
    QFETCH(bool, controle);
    QFETCH(QByteArray, row);
    // Competition licences only.
    f.db.exec("UPDATE tCompetition SET controlelicenceaut = ?, typelicenceaut = 1 WHERE nocompetition = ?",
              {controle ? -1 : 0, source.noCompetition});
    f.db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, datenaissance, categorie, sexe, nationalite, "
              "typelicence) VALUES ('300007', 'LOISIR', 'Leo', '1990-05-04', 'SE', 'M', 'FRA', 'LOIS')");
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier c;
    const QByteArray fichier =
        avecColonnesLues("l\r\nnolicence\tnom\tprenom\tsexe\tanneenaissance\ttypelicence\r\n" + row + "\r\n");
    QCOMPARE(f.run(importer, f.write("e.txt", fichier), &c).fin, FinImport::Termine);
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 0);
    verifierErreursMontrees({});
}

void TestEntryExchange::entryLinesWithoutAthleteAreEntered_data()
{
    QTest::addColumn<QByteArray>("row");      // nolicence, nom, prenom (nomequipe "Les Bleus")
    QTest::addColumn<QString>("athlete");     // nolicence|nom of the entry's athlete, "" for none
    QTest::addColumn<QStringList>("erreurs"); // shown once the import is over
    QTest::newRow("no licence, blank surname") << QByteArray("\t \tLuc") << "" << QStringList();
    QTest::newRow("surname the cleaner drops") << QByteArray("\t%;[]\tLuc") << "" << QStringList();
    QTest::newRow("surname of quotes") << QByteArray("\t\"\"\tLuc") << "" << QStringList();
    // (A licence of the wrong form refuses its line: refusedCellOfANewAthlete.)
}

// A line with neither licence nor name is an entry without athlete, in the
// team the line names. The line beside it goes in.
void TestEntryExchange::entryLinesWithoutAthleteAreEntered()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, athlete);
    QFETCH(QStringList, erreurs);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier c;
    const qint64 avant = f.db.scalar("SELECT MAX(noengagement) FROM tEngagement_Individuel").toLongLong();
    QCOMPARE(f.run(importer,
                   f.write("e.txt", "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tindiceequipe\tnoclub\r\n70\t" +
                                        row + "\tLes Bleus\t\t\r\n71\t4242\tVALIDE\tAnne\t\t\t\r\n"),
                   &c)
                 .fin,
             FinImport::Termine);
    QCOMPARE(c.NbValides, 2);
    QCOMPARE(c.NbInvalides, 0);
    const QVariantMap e = f.db.rows("SELECT e.noathlete, COALESCE(a.nolicence, '') || '|' || a.nom AS athlete, "
                                    "q.nomequipe FROM tEngagement_Individuel e LEFT JOIN tAthlete a ON a.noathlete = "
                                    "e.noathlete LEFT JOIN tEquipe q ON q.noequipe = e.noequipe WHERE e.noengagement > "
                                    "? AND e.dossard = 70",
                                    {avant})
                              .value(0);
    QCOMPARE(e.value("noathlete").isNull(), athlete.isEmpty());
    QCOMPARE(e.value("athlete").toString(), athlete);
    QCOMPARE(e.value("nomequipe").toString(), QString("Les Bleus"));
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nolicence = '4242'").toInt(), 1);
    verifierErreursMontrees(erreurs);
}

void TestEntryExchange::anErrorStopsTheEventsRows_data()
{
    // The file's columns, the column each event's first row lacks.
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QString>("manquante");
    const QByteArray tout = "nomepreuve\tdossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\tperfengagementn\thc";
    // A column the rows read that the file lacks: each event's first row.
    for (const char *colonne : {"dossard", "nolicence", "nom", "prenom", "nomequipe", "noclub"}) {
        QByteArray colonnes = tout;
        colonnes.replace(QByteArray("\t") + colonne + "\t", "\tx" + QByteArray(colonne) + "\t");
        QTest::newRow(qPrintable(QString("no column ") + colonne)) << colonnes << QString::fromLatin1(colonne);
    }
}

// An error met on a row (a column the rows read that the file lacks) stops
// the import of that event's rows: the row stores nothing, it is refused
// (logged with the error, counted), the next rows of the event are not read,
// the other events are imported. The error is shown once the write has
// ended, before the counts. Here each event's first row fails: nothing is
// stored, so nothing is kept (not even the event the file named).
void TestEntryExchange::anErrorStopsTheEventsRows()
{
    QFETCH(QByteArray, columns);
    QFETCH(QString, manquante);
    const Competition c = addCompetition(f.db, "Cross court");
    const QByteArray avant = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    events::ImportEngagements importer(context(f.db, f.ui, c.noCompetition), std::nullopt);
    const QByteArray file = "l\r\n" + columns +
                            "\r\nCross court\t81\t\tUN\tLuc\t\t\t\t\r\nCross court\t82\t\tDEUX\tLuc\t\t\t\t\r\n"
                            "Cross long\t91\t\tAUTRE\tLea\t\t\t\t\r\n";
    ContexteFichier counts;
    f.sonderEcritures();
    QCOMPARE(f.run(importer, f.write("e.txt", toWindows1252(QString::fromUtf8(file))), &counts).fin, FinImport::Annule);
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"}), avant);
    QCOMPARE(counts.NbValides, 0);
    QCOMPARE(counts.NbInvalides, 2);
    const QStringList textes = f.ui.messageTexts();
    QCOMPARE(textes.size(), 3);
    for (qsizetype i = 0; i < 2; ++i)
        QVERIFY2(textes.at(i).startsWith("L'erreur suivante s'est déclenchée:\r\n\r\nÉlément non trouvé dans cette "
                                         "collection."),
                 qPrintable(textes.join("\n--\n")));
    QVERIFY2(textes.last().endsWith("Nombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 0\r\n"
                                    "Nombre d'enreg. invalides   : 2\r\n\r\nL'importation n'a pas été effectuée !"),
             qPrintable(textes.last()));
    // Every box came with the file free.
    QVERIFY(!f.ecrituresPossibles.contains(false));
    const QString log = fromWindows1252(f.log());
    for (const char *epreuve : {"Cross court", "Cross long"})
        QVERIFY2(log.contains(QStringLiteral("Ligne: 1 ->Liste d'engagé(e)s : %1 / Élément non trouvé dans cette "
                                             "collection. (colonne « %2 »)\r\n")
                                  .arg(QLatin1String(epreuve), manquante)),
                 qPrintable(log));
}

void TestEntryExchange::hostileCellRefusesItsLine_data()
{
    // The cell of the second line of "Cross court" (line 4 of the file) in
    // its column; what its entry stores when the cell reads, else nothing.
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<bool>("refusee");
    QTest::addColumn<QString>("stockee");
    for (const char *c : {"dossard", "perfengagementn"}) {
        const QString colonne = QLatin1String(c);
        for (const char *cellule : {"abc", "8b", "1e3", "5-", "1,5", "12:30:45", "-500", "99999999999"})
            QTest::addRow("%s %s", c, cellule) << colonne << QString::fromUtf8(cellule) << true << QString();
        QTest::addRow("%s empty", c) << colonne << QString() << false << QString();
        QTest::addRow("%s spaces", c) << colonne << QStringLiteral("   ") << false << QString();
        QTest::addRow("%s leading zeros", c) << colonne << QStringLiteral("0082") << false << QStringLiteral("82");
    }
    QTest::newRow("perfengagementn no number") << "perfengagementn"
                                               << "vite" << true << QString();
    for (const char *cellule : {"Peut-être", "peut-être", "1e3", "5-", "1,5", "x"})
        QTest::addRow("hc %s", cellule) << "hc" << QString::fromUtf8(cellule) << true << QString();
    QTest::newRow("hc oui") << "hc"
                            << "Oui" << false << "-1";
    QTest::newRow("hc empty") << "hc" << QString() << false << "0";
    QTest::newRow("hc spaces") << "hc"
                               << "  " << false << "0";
    QTest::newRow("hc 0") << "hc"
                          << "0" << false << "0";
    QTest::newRow("hc 1") << "hc"
                          << "1" << false << "-1";
}

// A cell its column cannot take (a bib, an entry performance or a yes/no
// that is none) refuses its whole line: no entry, no athlete (licence
// included), no team; the line is logged with the cell, its column and its
// line in the file, counted as refused, and the import does not end on its
// success text. The other lines, before and after it, are entered.
void TestEntryExchange::hostileCellRefusesItsLine()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    QFETCH(bool, refusee);
    QFETCH(QString, stockee);
    const Competition c = addCompetition(f.db, "Cross court");
    const QStringList colonnes{"nomepreuve", "dossard", "nolicence",       "nom", "prenom", "nomequipe", "indiceequipe",
                               "noclub",     "sexe",    "perfengagementn", "hc"};
    const auto ligne = [&](const QString &bib, const QString &licence, const QString &nom, const QString &equipe,
                           const QString &epreuve = QStringLiteral("Cross court")) {
        QStringList v{epreuve, bib, licence, nom, "Luc", equipe, "", "", "M", "", ""};
        if (nom == u"DEUX")
            v[colonnes.indexOf(colonne)] = cellule;
        return v.join('\t') + "\r\n";
    };
    const QString texte = "l\r\n" + colonnes.join('\t') + "\r\n" + ligne("81", "", "UN", "") +
                          ligne("82", "4243", "DEUX", "Equipe Deux") + ligne("83", "", "TROIS", "") +
                          ligne("91", "", "AUTRE", "", "Cross long");
    const qint64 engagesAvant = f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toLongLong();
    events::ImportEngagements importer(context(f.db, f.ui, c.noCompetition), std::nullopt);
    if (refusee)
        f.ui.answer(Answer::Yes); // keep the lines entered
    ContexteFichier counts;
    const FinImport fin = f.run(importer, f.write("e.txt", toWindows1252(texte)), &counts).fin;
    const QString log = fromWindows1252(f.log());
    const QStringList textes = f.ui.messageTexts();
    QVERIFY2(fin == FinImport::Termine, qPrintable(log + textes.join("\n--\n")));
    const qint64 deux = f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'DEUX'").toLongLong();
    if (refusee) {
        QCOMPARE(counts.NbValides, 3);
        QCOMPARE(counts.NbInvalides, 1);
        QCOMPARE(deux, 0);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nolicence = '4243'").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEquipe WHERE nomequipe LIKE 'Equipe Deux'").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toLongLong(), engagesAvant + 3);
        QVERIFY2(log.contains("Ligne: 2 ->Liste d'engagé(e)s : Cross court / "), qPrintable(log));
        QVERIFY2(log.contains("colonne « " + colonne + " », ligne 4 du fichier)\r\n"), qPrintable(log));
        QVERIFY2(!textes.contains("Importation terminée."), qPrintable(textes.join("\n--\n")));
        QCOMPARE(textes.last(), QStringLiteral("Importation du fichier terminée."));
    } else {
        QCOMPARE(counts.NbValides, 4);
        QCOMPARE(counts.NbInvalides, 0);
        QCOMPARE(deux, 1);
        QCOMPARE(log, QString());
        QCOMPARE(textes.last(), QStringLiteral("Importation terminée."));
        QCOMPARE(f.db.scalar("SELECT e." + colonne +
                             " FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete "
                             "WHERE a.nom = 'DEUX'")
                     .toString(),
                 stockee);
    }
    // What was stored before the import is still there.
    QCOMPARE(
        f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {source.noEpreuve})
            .toInt(),
        3);
}

void TestEntryExchange::fileThatGivesNoRow_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<FinImport>("fin");
    QTest::addColumn<QString>("message"); // in the box that ends it
    const QByteArray entete = "Libellés\r\nnomepreuve\tdossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\r\n";
    // Told as every import tells it, where the missing table stopped the
    // import on "Variable objet ou variable de bloc With non définie".
    const QString rien = " ne donne aucune ligne à importer : il ne contient que ses lignes d'en-tête ou des lignes "
                         "vides.\r\nAucun engagement n'a été importé.";
    QTest::newRow("header alone") << entete << FinImport::Annule << rien;
    QTest::newRow("blank lines") << entete + "\r\n\r\n\r\n" << FinImport::Annule << rien;
    QTest::newRow("blank lines alone") << QByteArray(" \r\n\t\r\n\r\n") << FinImport::Annule << rien;
    QTest::newRow("lines of spaces and tabs") << entete + "   \r\n\t\t\t\t\t\t\r\n \t \t \r\n"
                                              << FinImport::Annule << rien;
    QTest::newRow("byte-order mark, header alone") << "\xEF\xBB\xBF" + entete << FinImport::Annule << rien;
    QTest::newRow("very long cell") << entete + "Cross court\t" + QByteArray(300, '7') + "\t\tLONG\tLuc\t\t\r\n"
                                    << FinImport::Echec
                                    << "La valeur de la colonne « dossard » de la ligne 3 dépasse 255 caractères";
}

// A file that gives no entry stores nothing (no event named "", no entry of
// nobody) and does not end on the success text.
void TestEntryExchange::fileThatGivesNoRow()
{
    QFETCH(QByteArray, octets);
    QFETCH(FinImport, fin);
    QFETCH(QString, message);
    const QByteArray avant = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    QCOMPARE(f.run(importer, f.write("e.txt", octets)).fin, fin);
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"}), avant);
    const QStringList textes = f.ui.messageTexts();
    QVERIFY2(!textes.contains("Importation terminée."), qPrintable(textes.join("\n--\n")));
    QVERIFY2(f.ui.lastMessage().contains(message), qPrintable(f.ui.lastMessage()));
}

void TestEntryExchange::refusedCellOfANewAthlete_data()
{
    // The cells of the second line (line 4 of the file): licence, sex, birth
    // year; what its log line says.
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("annee");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("birth year 19x5")
        << ""
        << "M"
        << "19x5"
        << "Date ou année de naissance non valide. (colonne « anneenaissance » : « 19x5 », ligne 4 du fichier)";
    QTest::newRow("sex Z") << ""
                           << "Z"
                           << "1990"
                           << "Le code sexe est incorrect: M ou F (colonne « sexe » : « Z », ligne 4 du fichier)";
    QTest::newRow("sex Z with a licence")
        << "4242"
        << "z"
        << "1990"
        << "Le code sexe est incorrect: M ou F (colonne « sexe » : « z », ligne 4 du fichier)";
    QTest::newRow("empty sex with a licence")
        << "4242"
        << ""
        << "1990"
        << "Le code sexe est incorrect: M ou F (colonne « sexe », ligne 4 du fichier)";
    QTest::newRow("licence of 11 characters") << "12345678901"
                                              << "M"
                                              << "1990"
                                              << "Format de licence non valide (10 car., ' et \" interdit) "
                                                 "(colonne « nolicence » : « 12345678901 », ligne 4 du fichier)";
    QTest::newRow("licence with a quote") << "12'34567"
                                          << "M"
                                          << "1990"
                                          << "Format de licence non valide (10 car., ' et \" interdit) "
                                             "(colonne « nolicence » : « 12'34567 », ligne 4 du fichier)";
    QTest::newRow("birth date 31/02/1995")
        << ""
        << "M"
        << "31/02/1995"
        << "Date ou année de naissance non valide. (colonne « anneenaissance » : « 31/02/1995 », ligne 4 du fichier)";
    QTest::newRow("NUL inside the licence")
        << QStringLiteral("4") + QChar(0) + QStringLiteral("2") << "M"
        << "1990"
        << "Erreur d'importation, ligne 4\r\n     « 4?2 » n'est pas un numéro de licence (colonne « nolicence »)";
}

// A cell of a new athlete that its field refuses (a licence the licence
// check refuses, a sex neither M nor F, a birth year no category can be
// computed from, a licence the cleaning would change) refuses its line:
// neither athlete nor entry nor team (stored, the athlete lost its licence,
// took "19x5" and category "?", or the sex "Z"); the log names its line and
// column, it is counted refused, and no success is said.
void TestEntryExchange::refusedCellOfANewAthlete()
{
    QFETCH(QString, licence);
    QFETCH(QString, sexe);
    QFETCH(QString, annee);
    QFETCH(QString, attendu);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const QString texte = "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\t"
                          "noclub\r\n"
                          "70\t\tAVANT\tLuc\tM\t1990\tLes Verts\t\t\r\n71\t" +
                          licence + "\tDIT\tLuc\t" + sexe + "\t" + annee +
                          "\tLes Rouges\t\t\r\n72\t\tAPRES\tLuc\tF\t1991\t\t\t\r\n";
    const QByteArray avant = f.snapshot({"tEquipe"});
    f.ui.answer(Answer::Yes); // keep the lines entered
    ContexteFichier counts;
    QCOMPARE(f.run(importer, f.write("e.txt", toWindows1252(texte)), &counts).fin, FinImport::Termine);
    QCOMPARE(counts.NbValides, 2);
    QCOMPARE(counts.NbInvalides, 1);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'DIT'").toInt(), 0);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel WHERE dossard = 71").toInt(), 0);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEquipe WHERE nomequipe LIKE 'Les Rouges'").toInt(), 0);
    QVERIFY(f.snapshot({"tEquipe"}) != avant); // the first line's team
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON "
                                         "a.noathlete = e.noathlete WHERE e.dossard IN (70, 72) ORDER BY e.dossard"),
             (QStringList{"AVANT", "APRES"}));
    const QString log = fromWindows1252(f.log());
    QVERIFY2(log.contains(attendu), qPrintable(log));
    const QStringList textes = f.ui.messageTexts();
    QVERIFY2(!textes.contains("Importation terminée."), qPrintable(textes.join("\n--\n")));
    QVERIFY(f.ui.errorDialogs.isEmpty());
}

void TestEntryExchange::entryCellsReadForANewEntryAlone_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    QTest::newRow("hc X") << "hc"
                          << "X";
    QTest::newRow("entry performance as printed") << "perfengagementn"
                                                  << "45'00''";
    QTest::newRow("fee paid maybe") << "cotisationpaye"
                                    << "Peut-être";
    QTest::newRow("new runner practising maybe") << "pratiquant"
                                                 << "Peut-être";
}

// A results row whose bib names an entry already there takes it and reads
// none of the cells of a new entry or of its new runner: a cell those refuse
// does not refuse the row. A row that makes a new entry reads them: the cell
// refuses it.
void TestEntryExchange::entryCellsReadForANewEntryAlone()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    const QStringList colonnes{"dossard",         "nolicence", "nom",   "prenom",       "sexe", "nomequipe",
                               "indiceequipe",    "noclub",    "place", "performancen", "hc",   "cotisationpaye",
                               "perfengagementn", "pratiquant"};
    const auto ligne = [&](const QString &dossard, const QString &nom, const QString &place, const QString &perf) {
        QStringList v{dossard, "", nom, "Jose", "M", "", "", "", place, perf, "", "", "", ""};
        v[colonnes.indexOf(colonne)] = cellule;
        return v.join('\t') + "\r\n";
    };
    const QString texte = "l\r\n" + colonnes.join('\t') + "\r\n" + ligne("12", "NUNEZ", "1", "3100") +
                          ligne("99", "NOUVEAU", "2", "3200");
    const QString entree12 = "SELECT hc || ':' || cotisationpaye || ':' || perfengagementn FROM "
                             "tEngagement_Individuel WHERE dossard = 12";
    const QStringList entreeAvant = qp::test::firstColumn(f.db, entree12);
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep the lines taken
    ContexteFichier counts;
    QCOMPARE(f.run(importer, f.write("r.txt", toWindows1252(texte)), &counts).fin, FinImport::Termine);
    QCOMPARE(counts.NbValides, 1);
    QCOMPARE(counts.NbInvalides, 1);
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT e.dossard || ':' || r.place || ':' || r.performancen FROM tResultat r "
                                   "JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                                   "r.nocourse = ?",
                                   {source.noCourse}),
             QStringList{"12:1:3100"});
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'NOUVEAU'").toInt(), 0);
    // The entry taken keeps its own cells.
    QCOMPARE(qp::test::firstColumn(f.db, entree12), entreeAvant);
    const QString log = fromWindows1252(f.log());
    QVERIFY2(log.contains("Ligne: 2 ->Liste d'engagé(e)s : Cross court / « " + cellule + " » "), qPrintable(log));
    QVERIFY2(log.contains("colonne « " + colonne + " », ligne 4 du fichier)"), qPrintable(log));
}

void TestEntryExchange::aLineStoppedByAnErrorStoresNothing_data()
{
    QTest::addColumn<bool>("resultats");    // a results file (its existing bibs take their entries)
    QTest::addColumn<bool>("partielGarde"); // the workspace's way: the count box has OK alone
    for (const bool resultats : {false, true})
        for (const bool garde : {false, true})
            QTest::addRow("%s%s", resultats ? "results" : "entries", garde ? ", kept as it is" : "")
                << resultats << garde;
}

// A line that stops the import (a column its team needs that the file
// lacks: no "noclub" for a line without team name) stores nothing: no
// athlete is made for it. The error is told before the counts, which are
// the lines read (the failing one refused) and those stored.
void TestEntryExchange::aLineStoppedByAnErrorStoresNothing()
{
    QFETCH(bool, resultats);
    QFETCH(bool, partielGarde);
    // Bib 12 is entered already: a results file takes its entry, an entries
    // file enters the line anew without the bib.
    const QString texte = "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tnomequipe\tindiceequipe\tplace\tperformancen\r\n"
                          "12\t\tNUNEZ\tJose\tM\tLes Verts\t\t1\t3100\r\n"
                          "99\t\tNOUVEAU\tPaul\tM\t\t\t2\t3200\r\n"
                          "98\t\tAPRES\tLuc\tM\tLes Verts\t\t3\t3300\r\n";
    std::unique_ptr<TextImporter> importer;
    if (resultats) {
        importer = std::make_unique<results::ImportResultatsInd>(
            context(f.db, f.ui, source.noCompetition), results::OptionsImportResultats{.noCourse = source.noCourse});
        f.ui.answer(Answer::Yes); // delete the race's results
    } else {
        importer =
            std::make_unique<events::ImportEngagements>(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    }
    f.ui.answer(Answer::Ok);  // the error's box
    f.ui.answer(Answer::Yes); // keep the line taken, were it asked
    ContexteFichier counts;
    QCOMPARE(f.run(*importer, f.write("e.txt", toWindows1252(texte)), &counts, {.partielGarde = partielGarde}).fin,
             FinImport::Termine);
    QCOMPARE(counts.NbValides, 1);
    QCOMPARE(counts.NbInvalides, 1);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom IN ('NOUVEAU', 'APRES')").toInt(), 0);
    if (resultats)
        QCOMPARE(qp::test::firstColumn(f.db,
                                       "SELECT e.dossard || ':' || r.place FROM tResultat r JOIN "
                                       "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE "
                                       "r.nocourse = ?",
                                       {source.noCourse}),
                 QStringList{"12:1"});
    QStringList textes = f.ui.messageTexts();
    if (resultats)
        textes.removeFirst(); // the question that deletes the race's results
    QCOMPARE(textes.size(), 3);
    QVERIFY2(textes.at(0).contains("Élément non trouvé dans cette collection."), qPrintable(textes.join("\n--\n")));
    QVERIFY2(textes.at(1).contains("Nombre d'enreg. lus            : 2\r\nNombre d'enreg. valides      : 1\r\n"
                                   "Nombre d'enreg. invalides   : 1\r\n"),
             qPrintable(textes.join("\n--\n")));
    QCOMPARE(textes.at(2), QStringLiteral("Importation du fichier terminée."));
    const QString log = fromWindows1252(f.log());
    QVERIFY2(log.contains("Ligne: 2 ->Liste d'engagé(e)s : Cross court / Élément non trouvé dans cette collection. "
                          "(colonne « noclub »)\r\n"),
             qPrintable(log));
}

void TestEntryExchange::unicodeFile_data()
{
    QTest::addColumn<QByteArray>("octets");
    const QString texte = QStringLiteral("Libellés\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\r\n"
                                         "\r\n65\t\tLÉGER\tHélène\t\t\r\n");
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char *>(texte.utf16()), texte.size() * 2);
    QTest::newRow("UTF-16") << utf16;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + texte.toUtf8();
    QTest::newRow("UTF-8") << texte.toUtf8();
    QTest::newRow("Windows-1252") << toWindows1252(texte);
}

// An entries file saved by a spreadsheet in UTF-8 or UTF-16 reads as the
// Windows-1252 one does, accents included.
void TestEntryExchange::unicodeFile()
{
    QFETCH(QByteArray, octets);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier counts;
    QCOMPARE(f.run(importer, f.write("e.txt", octets), &counts).fin, FinImport::Termine);
    QCOMPARE(counts.NbValides, 1);
    QCOMPARE(f.db.scalar("SELECT a.nom || ' ' || a.prenom FROM tEngagement_Individuel e JOIN tAthlete a ON "
                         "a.noathlete = e.noathlete WHERE e.dossard = 65")
                 .toString(),
             QStringLiteral("LEGER Helene"));
}

// The events of a file imported into a competition are taken in the order
// of the competition's events (by name), the events it makes after them:
// each one's refused lines come in that order in the log.
void TestEntryExchange::eventsInTheCompetitionsOrder()
{
    const Competition c = addCompetition(f.db, "Cross B");
    f.db.exec("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross A')",
              {c.noCompetition});
    // Each event's second line names the athlete its first one entered.
    QByteArray file = "l\r\nnomepreuve\tdossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\r\n";
    for (const char *epreuve : {"Cross Z", "Cross B", "Cross A"})
        file += (QByteArray(epreuve) + "\t\t500001\tMEME\tLuc\t\t\r\n").repeated(2);
    events::ImportEngagements importer(context(f.db, f.ui, c.noCompetition), std::nullopt);
    f.ui.answer(Answer::Yes);
    f.run(importer, f.write("e.txt", file));
    const QString log = fromWindows1252(f.log());
    QStringList ordre;
    for (const QString &ligne : log.split("\r\n"))
        if (ligne.startsWith("Ligne: "))
            ordre << ligne.section(" : ", 1, 1).section(" / ", 0, 0);
    QCOMPARE(ordre, (QStringList{"Cross A", "Cross B", "Cross Z"}));
}

// An event named by the file with a name longer than the event's field
// fails the import, which leaves nothing behind.
void TestEntryExchange::eventNameLongerThanItsField()
{
    const QByteArray before = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete"});
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    const QByteArray file = "l\r\nnomepreuve\tdossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\r\n"
                            "Cross court\t1\t\tUN\tLuc\t\t\r\n" +
                            QByteArray(101, 'X') + "\t2\t\tDEUX\tLea\t\t\r\n";
    QCOMPARE(f.run(importer, f.write("e.txt", file)).fin, FinImport::Echec);
    QVERIFY2(f.ui.lastMessage().startsWith("La valeur saisie est trop longue"), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete"}), before);
}

// An event named with blanks around its name keeps them, and the entries the
// program exports of it go back into it: the file's cells are read without
// their blanks, which made a second event "Élite" of them.
void TestEntryExchange::eventNamedWithBlanksAroundFindsItsOwnFile()
{
    f.db.exec("UPDATE tEpreuveCompetitionInd SET nomepreuve = '   Élite   ' WHERE noepreuvecompetition = ?",
              {source.noEpreuve});
    const QString path = exportTo("engages.txt", TypeExportation::Engages,
                                  {.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve});
    QVERIFY(!path.isEmpty());
    const int entries =
        f.db.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {source.noEpreuve})
            .toInt();
    QVERIFY(entries > 0);
    f.db.exec("DELETE FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {source.noEpreuve});

    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), std::nullopt);
    f.ui.answer(Answer::Yes);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.db.rows("SELECT nomepreuve FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {source.noCompetition}),
             (QList<QVariantMap>{{{"nomepreuve", "   Élite   "}}}));
    QCOMPARE(
        f.db.scalar("SELECT count(*) FROM tEngagement_Individuel WHERE noepreuvecompetition = ?", {source.noEpreuve})
            .toInt(),
        entries);
}

// A file of its two header lines alone has nothing to import, into an event
// as into the competition: told as every import tells it, in one box (it
// failed on "Variable objet ou variable de bloc With non définie").
void TestEntryExchange::fileOfItsHeaderLinesAlone()
{
    const QByteArray avant = f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"});
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const QString fichier = f.write("e.txt", "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\r\n");
    QCOMPARE(f.run(importer, fichier).fin, FinImport::Annule);
    QCOMPARE(f.ui.messageTexts(),
             QStringList{"Le fichier " + QDir::toNativeSeparators(fichier) +
                         " ne donne aucune ligne à importer : il ne contient que ses lignes d'en-tête ou des lignes "
                         "vides.\r\nAucun engagement n'a été importé."});
    QCOMPARE(f.snapshot({"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe"}), avant);
}

void TestEntryExchange::emptyEntriesExportReadBack_data()
{
    QTest::addColumn<bool>("ekiden");
    QTest::newRow("cross") << false;
    QTest::newRow("Ekiden") << true;
}

// The program's export of a competition without entries is its two header
// lines: read back, it is told as a file that gives no line, and nothing is
// stored.
void TestEntryExchange::emptyEntriesExportReadBack()
{
    QFETCH(bool, ekiden);
    const Competition vide = ekiden ? addEkiden(f.db) : addCompetition(f.db, QStringLiteral("Vide"));
    const QString fichier = f.file("vide.txt");
    std::unique_ptr<ExportSource> source;
    if (ekiden)
        source = std::make_unique<ExportEkiden>(f.db, PorteeExport{.noCompetition = vide.noCompetition});
    else
        source = std::make_unique<ExportIndividuel>(f.db, PorteeExport{.noCompetition = vide.noCompetition});
    f.ui.answer(Answer::Yes); // with the bibs
    QCOMPARE(ExporterTexte(f.ui, {.fichier = fichier, .type = TypeExportation::Engages}, *source),
             IssueExport::RienAExporter);
    f.ui.messages.clear();
    const QStringList tables{"tEpreuveCompetitionInd",
                             "tEpreuveCompetitionEk",
                             "tEngagement_Individuel",
                             "tEngagementEkiden",
                             "tCompositionRelais",
                             "tAthlete",
                             "tEquipe"};
    const QByteArray avant = f.snapshot(tables);
    std::unique_ptr<TextImporter> importer;
    if (ekiden)
        importer = std::make_unique<ekiden::ImportEngagementsEkiden>(context(f.db, f.ui, vide.noCompetition));
    else
        importer = std::make_unique<events::ImportEngagements>(context(f.db, f.ui, vide.noCompetition), std::nullopt);
    QCOMPARE(f.run(*importer, fichier).fin, FinImport::Annule);
    QCOMPARE(f.ui.messageTexts(),
             QStringList{"Le fichier " + QDir::toNativeSeparators(fichier) +
                         " ne donne aucune ligne à importer : il ne contient que ses lignes d'en-tête ou des lignes "
                         "vides.\r\nAucun engagement n'a été importé."});
    QCOMPARE(f.snapshot(tables), avant);
}

void TestEntryExchange::namesKeptToTheBasesWidths_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("equipe");
    QTest::addColumn<QString>("stored");                                          // nom|prenom|team as stored
    const QString club = "ASSOCIATION SPORTIVE DES COUREURS DE LA VALLEE DU LOT"; // 53 characters
    QTest::newRow("long names") << "SAINT-JEAN-DE-LA-RUELLE-MONTMORENCY"
                                << "Marie-Thérèse-Élisabeth" << club
                                << "SAINT-JEAN-DE-LA-RUELLE-MONTMORENCY|Marie-Therese-Elisabeth|"
                                   "Association Sportive Des Coureurs De La Vallee Du Lot";
    QTest::newRow("beyond the fields") << QString(55, 'N') << QString(52, 'p') << QString(104, 'e')
                                       << QString(50, 'N') + "|P" + QString(49, 'p') + "|E" + QString(99, 'e');
}

// Names, first names and team names are stored as long as the base holds
// them, cut only at their fields' widths.
void TestEntryExchange::namesKeptToTheBasesWidths()
{
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(QString, equipe);
    QFETCH(QString, stored);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const QString file = "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tindiceequipe\tsexe\tanneenaissance\r\n"
                         "77\t\t" +
                         nom + "\t" + prenom + "\t" + equipe + "\t\tM\t1990\r\n";
    QCOMPARE(f.run(importer, f.write("e.txt", toWindows1252(file))).fin, FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT a.nom || '|' || a.prenom || '|' || q.nomequipe FROM tEngagement_Individuel e JOIN "
                         "tAthlete a ON a.noathlete = e.noathlete JOIN tEquipe q ON q.noequipe = e.noequipe WHERE "
                         "e.dossard = 77")
                 .toString(),
             stored);
}

void TestEntryExchange::sexStoredInCapitals_data()
{
    QTest::addColumn<int>("voie"); // 0 entries, 1 results making entries, 2 Ekiden entries
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("stocke");
    const char *voies[] = {"entries", "results", "Ekiden entries"};
    for (int voie = 0; voie < 3; ++voie)
        for (const auto &[sexe, stocke] : {std::pair{"f", "F"}, {"m", "M"}, {" f ", "F"}, {"F", "F"}})
            QTest::addRow("%s, \"%s\"", voies[voie], sexe) << voie << QString(sexe) << QString(stocke);
}

// A sex written in small letters is stored in capitals by every import that
// makes an athlete (and an Ekiden team's sex with it), with the category of
// the same line in capitals: kept "f", the athlete was neither a man nor a
// woman to the team rules.
void TestEntryExchange::sexStoredInCapitals()
{
    QFETCH(int, voie);
    QFETCH(QString, sexe);
    QFETCH(QString, stocke);
    // PETIT with the sex of the case, GRAND with it in capitals.
    QByteArray colonnes = "dossard\tnolicence\tnom\tprenom\tnomequipe\tindiceequipe\tnoclub\tsexe\tanneenaissance";
    const auto ligne = [&](const char *dossard, const char *nom, const char *equipe, const QString &sx,
                           const QByteArray &suite) {
        return QByteArray(dossard) + "\t\t" + nom + "\tLea\t" + equipe + "\t\t\t" + sx.toLatin1() + "\t1990" + suite +
               "\r\n";
    };
    f.ui.answer(Answer::Yes);
    f.ui.answer(Answer::Yes);
    qint32 noCompetition = source.noCompetition;
    IssueImport issue;
    if (voie == 0) {
        events::ImportEngagements importer(context(f.db, f.ui, noCompetition), source.noEpreuve);
        issue =
            f.run(importer, f.write("e.txt", "l\r\n" + colonnes + "\r\n" + ligne("79", "PETIT", "Ac Nord", sexe, {}) +
                                                 ligne("80", "GRAND", "Ac Nord", stocke, {})));
    } else if (voie == 1) {
        results::ImportResultatsInd importer(context(f.db, f.ui, noCompetition), {.noCourse = source.noCourse});
        issue = f.run(importer, f.write("r.txt", "l\r\n" + colonnes + "\tplace\tperformancen\r\n" +
                                                     ligne("79", "PETIT", "Ac Nord", sexe, "\t1\t3000") +
                                                     ligne("80", "GRAND", "Ac Nord", stocke, "\t2\t3100")));
    } else {
        const Competition relais = addEkiden(f.db);
        noCompetition = relais.noCompetition;
        ekiden::ImportEngagementsEkiden importer(context(f.db, f.ui, noCompetition), relais.noEpreuve);
        issue = f.run(importer,
                      f.write("k.txt", "l\r\n" + colonnes + "\tordreathlete\tsexeekiden\r\n" +
                                           ligne("79", "PETIT", "Les Verts", sexe, "\t1\t" + sexe.toLatin1()) +
                                           ligne("80", "GRAND", "Les Bleus", stocke, "\t1\t" + stocke.toLatin1())));
        QCOMPARE(f.db.scalar("SELECT sexe FROM tEquipe WHERE nomequipe = 'Les Verts'").toString(), stocke);
    }
    QVERIFY2(issue.fin == FinImport::Termine,
             qPrintable(f.ui.messageTexts().join(u'|') + QString::fromLatin1(f.log())));
    QCOMPARE(f.log(), QByteArray());
    const auto athlete = [&](const char *nom) {
        return f.db
            .rows("SELECT sexe, categorie FROM tAthlete WHERE nom = ? AND nocompetition = ?", {nom, noCompetition})
            .value(0);
    };
    QCOMPARE(athlete("PETIT").value("sexe").toString(), stocke);
    QCOMPARE(athlete("PETIT").value("categorie").toString(), athlete("GRAND").value("categorie").toString());
    QVERIFY(!athlete("PETIT").value("categorie").toString().isEmpty());
}

// Cells of zeros alone are values outside the time columns: an address, a
// postal code, a telephone, a comment of zeros come back from the program's
// own export as they were (they were stored empty, and nothing said so); an
// entry performance of zeros is no time.
void TestEntryExchange::zerosAloneReadBackAsValues()
{
    f.db.exec("UPDATE tAthlete SET adresse1 = '00', adresse2 = '0', codepostal = '00000', tel = '0000000000', "
              "email = '000' WHERE nom = 'MARTIN'");
    f.db.exec("UPDATE tEngagement_Individuel SET commentaire = '000' WHERE dossard = 7");
    ColonnesPersonnalisees custom{GetLibelleChampExport(), TriExport::Nom};
    const QString path = exportTo("perso.txt", TypeExportation::Personnalise, {.noCompetition = source.noCompetition},
                                  Answer::Yes, custom);
    QVERIFY(!path.isEmpty());
    const QString sql = "SELECT a.adresse1, a.adresse2, a.codepostal, a.tel, a.email, e.commentaire FROM "
                        "tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete JOIN "
                        "tEpreuveCompetitionInd p ON p.noepreuvecompetition = e.noepreuvecompetition WHERE "
                        "p.nocompetition = ? AND a.nom = 'MARTIN'";
    QVariantMap attendu = f.db.rows(sql, {source.noCompetition}).value(0);
    // A cell of exactly "0" is read empty, as the format has it.
    attendu["adresse2"] = QVariant();

    f.close();
    f.db.open(f.copies.copy());
    const auto target = static_cast<qint32>(f.db.insert(
        "INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition) VALUES ('Autre', 1, '2025-03-15')"));
    events::ImportEngagements importer(context(f.db, f.ui, target), std::nullopt);
    QCOMPARE(f.run(importer, path).fin, FinImport::Termine);
    QCOMPARE(f.log(), QByteArray());
    const QVariantMap lu = f.db.rows(sql, {target}).value(0);
    QCOMPARE(lu.size(), attendu.size());
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
        QVERIFY2(
            lu.value(it.key()).isNull() == it.value().isNull() &&
                lu.value(it.key()).toString() == it.value().toString(),
            qPrintable(
                QStringLiteral("%1: %2 / %3").arg(it.key(), lu.value(it.key()).toString(), it.value().toString())));

    // An entry performance of zeros is no time; a comment of zeros is kept.
    events::ImportEngagements ligne(context(f.db, f.ui, target), std::nullopt);
    QCOMPARE(f.run(ligne, f.write("z.txt", "l\r\nnomepreuve\tdossard\tnolicence\tnom\tprenom\tnomequipe\t"
                                           "indiceequipe\tnoclub\tperfengagementn\tcommentaire\r\n"
                                           "Cross court\t90\t\tZERO\tLuc\t\t\t\t0000\t00\r\n"))
                 .fin,
             FinImport::Termine);
    const QVariantMap zero =
        f.db.rows("SELECT perfengagementn, perfengagement, commentaire FROM tEngagement_Individuel WHERE dossard = 90")
            .value(0);
    QVERIFY(zero.value("perfengagementn").isNull());
    QVERIFY(zero.value("perfengagement").isNull());
    QCOMPARE(zero.value("commentaire").toString(), QStringLiteral("00"));
}

void TestEntryExchange::obsoleteLicenceTypes_data()
{
    QTest::addColumn<QString>("type"); // of the line
    QTest::addColumn<QString>("stored");
    QTest::newRow("obsolete, replaced") << "VIEUX"
                                        << "NEUF";
    QTest::newRow("obsolete, replaced, other case") << "vieux"
                                                    << "NEUF";
    QTest::newRow("obsolete without replacement") << "ANCIEN"
                                                  << "ANCIEN";
    QTest::newRow("current") << "NEUF"
                             << "NEUF";
}

// An obsolete licence type is replaced by the type that replaces it; one
// that names no replacement keeps its code, as the competition file's
// import keeps it.
void TestEntryExchange::obsoleteLicenceTypes()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    f.db.exec("INSERT INTO tTypeLicence (typelicence, valtypelicence, typelicenceobsolete, typelicenceremplace) "
              "VALUES ('NEUF', 40, 0, NULL), ('VIEUX', 41, -1, 'NEUF'), ('ANCIEN', 42, -1, NULL)");
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    ContexteFichier c;
    QCOMPARE(f.run(importer,
                   f.write("e.txt", "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\ttypelicence\r\n"
                                    "78\t\tTYPE\tLuc\t\t\t" +
                                        type.toLatin1() + "\r\n"),
                   &c)
                 .fin,
             FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT a.typelicence FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = "
                         "e.noathlete WHERE e.dossard = 78")
                 .toString(),
             stored);
    QCOMPARE(c.TypesLicenceInconnus, QString());
}

void TestEntryExchange::unknownLicenceTypesOfEachEvent_data()
{
    QTest::addColumn<bool>("resultats"); // a results file of the race, else an entries file
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QString>("types"); // the unknown types told
    // Entries: nomepreuve, dossard, nolicence, nom, sexe, typelicence, hc.
    QTest::newRow("as the file gives them") << false << QByteArray("Cross court\t1\t\tUN\t\tzz\t\r\n") << "zz";
    // Each event names the types its own rows met, in the events' order.
    QTest::newRow("each event its own") << false
                                        << QByteArray("Cross long\t1\t\tUN\t\tyY\t\r\n"
                                                      "Cross court\t2\t\tDEUX\t\tzz\t\r\n"
                                                      "Cross court\t3\t\tTROIS\t\tZZ\t\r\n"
                                                      "Cross long\t4\t\tQUATRE\t\tzz\t\r\n")
                                        << "zz - yY - zz";
    // A line refused for a cell makes no athlete: its type is not met.
    QTest::newRow("a line refused for its hc") << false
                                               << QByteArray("Cross court\t1\t4242\tUN\tM\tzz\t\r\n"
                                                             "Cross court\t2\t\tDEUX\t\tww\tpeut-être\r\n"
                                                             "Cross long\t3\t\tTROIS\t\tyY\t\r\n")
                                               << "zz - yY";
    // Results: dossard, nolicence, nom, sexe, typelicence, place.
    QTest::newRow("results") << true << QByteArray("1\t\tUN\t\tzz\t1\r\n") << "zz";
    QTest::newRow("results with a line refused for its bib")
        << true << QByteArray("1\t4242\tUN\tM\tzz\t1\r\n2b\t\tDEUX\t\tww\t2\r\n") << "zz";
    // A line refused for a cell of its new athlete tells none.
    QTest::newRow("a line refused for its sex")
        << false << QByteArray("Cross court\t1\t\tUN\t\tzz\t\r\nCross court\t2\t\tDEUX\tZ\tww\t\r\n") << "zz";
}

// The licence types a file gives that the reference does not know are told
// as the file spells them, event after event; a refused line tells none,
// and is logged.
void TestEntryExchange::unknownLicenceTypesOfEachEvent()
{
    QFETCH(bool, resultats);
    QFETCH(QByteArray, lignes);
    QFETCH(QString, types);
    const Competition c = addCompetition(f.db);
    std::unique_ptr<TextImporter> importer;
    QByteArray entete = "dossard\tnolicence\tnom\tsexe\ttypelicence";
    if (resultats) {
        importer = std::make_unique<results::ImportResultatsInd>(
            context(f.db, f.ui, c.noCompetition), results::OptionsImportResultats{.noCourse = c.noCourse});
        entete += "\tplace";
    } else {
        importer = std::make_unique<events::ImportEngagements>(context(f.db, f.ui, c.noCompetition), std::nullopt);
        entete = "nomepreuve\t" + entete + "\thc";
    }
    const bool refus = lignes.contains("\tww\t");
    if (refus)
        f.ui.answer(Answer::Yes); // keep what was imported
    ContexteFichier contexte;
    QCOMPARE(f.run(*importer, f.write("e.txt", avecColonnesLues("l\r\n" + entete + "\r\n" + lignes)), &contexte).fin,
             FinImport::Termine);
    QCOMPARE(contexte.TypesLicenceInconnus, types);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'UN'").toInt(), 1);
    if (refus && !resultats) {
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'DEUX'").toInt(), 0);
        QVERIFY2(fromWindows1252(f.log()).contains("Ligne: 2 "), qPrintable(fromWindows1252(f.log())));
    }
    if (refus && resultats) {
        QVERIFY2(f.logText().contains("ligne 4\r\n     « 2b » n'est pas un nombre (colonne « dossard »)"),
                 qPrintable(f.logText()));
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'DEUX'").toInt(), 0);
    }
}

void TestEntryExchange::nationalityOfANewAthlete_data()
{
    QTest::addColumn<QByteArray>("columns"); // after dossard, nolicence, nom, prenom, nomequipe, noclub
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("stored");
    QTest::newRow("no column") << QByteArray() << QByteArray() << "?";
    QTest::newRow("empty") << QByteArray("\tnationalite") << QByteArray("\t") << "Fra";
    QTest::newRow("given") << QByteArray("\tnationalite") << QByteArray("\tesp") << "Esp";
}

// A new athlete takes the line's nationality, "Fra" for an empty one, and
// the athlete writer's own "?" when the file has no nationality column.
void TestEntryExchange::nationalityOfANewAthlete()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, values);
    QFETCH(QString, stored);
    QCOMPARE(champDuNouvelAthlete(columns, values, "a.nationalite"), stored);
}

void TestEntryExchange::cellBeyondItsFieldRefusesItsLine_data()
{
    // The column given on each line, its cell on the second line (line 4 of
    // the file), what the log says of that line (empty: the line is
    // entered) and, when entered, the value stored for it.
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("cellule");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<QString>("stocke"); // SQL over e (entry), a (athlete), q (team)
    const QString trop = "La valeur saisie est trop longue (colonne « %1 » : « %2 », ligne 4 du fichier)";
    QTest::newRow("category of 8, none computed") << "categorie"
                                                  << "VETERAN1" << trop.arg("categorie", "VETERAN1") << "";
    QTest::newRow("category of 5") << "categorie"
                                   << "VETE1"
                                   << ""
                                   << "a.categorie";
    QTest::newRow("town of 51") << "ville" << QString(51, 'v') << trop.arg("ville", QString(40, 'v')) << "";
    QTest::newRow("town of 50") << "ville" << QString(50, 'v') << ""
                                << "a.ville";
    QTest::newRow("licence type of 11") << "typelicence"
                                        << "ABCDEFGHIJK" << trop.arg("typelicence", "ABCDEFGHIJK") << "";
    QTest::newRow("nationality spelt out") << "nationalite"
                                           << "France" << trop.arg("nationalite", "France") << "";
    QTest::newRow("department of 4, club unknown") << "nodept"
                                                   << "1234" << trop.arg("nodept", "1234") << "";
    QTest::newRow("league of 4, club unknown") << "noligue"
                                               << "ABCD" << trop.arg("noligue", "ABCD") << "";
    QTest::newRow("entry type of 2") << "typeengagement"
                                     << "EI" << trop.arg("typeengagement", "EI") << "";
    QTest::newRow("comment of 81") << "commentaire" << QString(81, 'c') << trop.arg("commentaire", QString(40, 'c'))
                                   << "";
    QTest::newRow("comment of 80") << "commentaire" << QString(80, 'c') << ""
                                   << "e.commentaire";
    QTest::newRow("participant type of 8") << "typeparticipant"
                                           << "VETERANS" << trop.arg("typeparticipant", "VETERANS") << "";
    QTest::newRow("participant type of 5") << "typeparticipant"
                                           << "VETER"
                                           << ""
                                           << "q.typeparticipant";
    QTest::newRow("team club of 7") << "noclubequipe"
                                    << "1234567" << trop.arg("noclubequipe", "1234567") << "";
    QTest::newRow("team department of 4") << "nodeptequipe"
                                          << "1234" << trop.arg("nodeptequipe", "1234") << "";
    QTest::newRow("practising maybe")
        << "pratiquant"
        << "Peut-être"
        << "« Peut-être » n'est ni oui ni non (colonne « pratiquant », ligne 4 du fichier)"
        << "";
    QTest::newRow("practising 1e3") << "pratiquant"
                                    << "1e3"
                                    << "« 1e3 » n'est ni oui ni non (colonne « pratiquant », ligne 4 du fichier)"
                                    << "";
}

// A cell longer than its field (an athlete's, an entry's or a team's) or a
// yes/no that does not read refuses its line: neither athlete nor entry nor
// team (stored whole, the value would overflow its field in every screen,
// print and exchange file), logged with its column and file line, counted
// refused. A value as long as its field is entered.
void TestEntryExchange::cellBeyondItsFieldRefusesItsLine()
{
    QFETCH(QString, colonne);
    QFETCH(QString, cellule);
    QFETCH(QString, raison);
    QFETCH(QString, stocke);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    const QString texte = "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tnomequipe\tindiceequipe\tnoclub\t" + colonne +
                          "\r\n70\t\tAVANT\tLuc\tM\tLes Verts\t\t\t\r\n"
                          "71\t\tDIT\tLuc\tM\tLes Rouges\t\t\t" +
                          cellule + "\r\n72\t\tAPRES\tLuc\tF\t\t\t\t\r\n";
    f.ui.answer(Answer::Yes); // keep the lines entered
    ContexteFichier counts;
    QCOMPARE(f.run(importer, f.write("e.txt", toWindows1252(texte)), &counts).fin, FinImport::Termine);
    const bool refusee = !raison.isEmpty();
    QCOMPARE(counts.NbValides, refusee ? 2 : 3);
    QCOMPARE(counts.NbInvalides, refusee ? 1 : 0);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT a.nom FROM tEngagement_Individuel e JOIN tAthlete a ON "
                                         "a.noathlete = e.noathlete WHERE e.dossard BETWEEN 70 AND 72 ORDER BY "
                                         "e.dossard"),
             refusee ? QStringList({"AVANT", "APRES"}) : QStringList({"AVANT", "DIT", "APRES"}));
    if (refusee) {
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tAthlete WHERE nom = 'DIT'").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEquipe WHERE nomequipe LIKE 'Les Rouges'").toInt(), 0);
        const QString log = fromWindows1252(f.log());
        QVERIFY2(log.contains("Ligne: 2 ->Liste d'engagé(e)s : Cross court / " + raison + "\r\n"), qPrintable(log));
        QVERIFY(!f.ui.messageTexts().contains("Importation terminée."));
    } else {
        QCOMPARE(f.log(), QByteArray());
        QCOMPARE(f.db.scalar("SELECT " + stocke +
                             " FROM tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete JOIN "
                             "tEquipe q ON q.noequipe = e.noequipe WHERE e.dossard = 71")
                     .toString(),
                 cellule);
    }
    QVERIFY(f.ui.errorDialogs.isEmpty());
}

void TestEntryExchange::practisingOfANewAthlete_data()
{
    QTest::addColumn<QByteArray>("columns"); // after dossard, nolicence, nom, prenom, nomequipe, noclub
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("stored"); // pratiquant, NULL for none
    QTest::newRow("no column") << QByteArray() << QByteArray() << "-1";
    QTest::newRow("empty") << QByteArray("\tpratiquant") << QByteArray("\t") << "0";
    QTest::newRow("a lone 0, read as empty") << QByteArray("\tpratiquant") << QByteArray("\t0") << "0";
    QTest::newRow("Non") << QByteArray("\tpratiquant") << QByteArray("\tNon") << "0";
    QTest::newRow("faux") << QByteArray("\tpratiquant") << QByteArray("\tfaux") << "0";
    QTest::newRow("oui") << QByteArray("\tpratiquant") << QByteArray("\toui") << "-1";
    QTest::newRow("2") << QByteArray("\tpratiquant") << QByteArray("\t2") << "-1";
}

// A new athlete's practising flag is the line's yes/no, read as an entry's
// yes/no columns are read; an empty one (a lone 0 is read as empty) is
// "no", not practising; a file without the column leaves the writer's own
// default (practising).
void TestEntryExchange::practisingOfANewAthlete()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, values);
    QFETCH(QString, stored);
    QCOMPARE(champDuNouvelAthlete(columns, values, "COALESCE(a.pratiquant, 'NULL')"), stored);
}

void TestEntryExchange::entryFieldsOfARow_data()
{
    QTest::addColumn<QByteArray>("columns"); // after dossard, nolicence, nom, prenom, nomequipe, noclub
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QString>("stored"); // typeengagement|commentaire|hc|invite|perfengagementn|perfengagement
    QTest::newRow("no entry column") << QByteArray() << QByteArray() << "E|NULL|0|0||";
    QTest::newRow("empty columns") << QByteArray("\ttypeengagement\tcommentaire\thc\tinvite\tperfengagementn")
                                   << QByteArray("\t\t\t\t\t") << "NULL|NULL|0|0||";
    QTest::newRow("given") << QByteArray("\ttypeengagement\tcommentaire\thc\tinvite\tperfengagementn")
                           << QByteArray("\tI\tvite\tOui\t2\t3215") << "I|vite|-1|-1|3215|32'15''";
}

// A new entry takes the row's entry columns: an empty one gives no value
// (False for a yes/no), a number a yes/no is true unless 0; a column the
// file lacks leaves the field's own default.
void TestEntryExchange::entryFieldsOfARow()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, values);
    QFETCH(QString, stored);
    events::ImportEngagements importer(context(f.db, f.ui, source.noCompetition), source.noEpreuve);
    QCOMPARE(f.run(importer, f.write("e.txt", "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub" + columns +
                                                  "\r\n80\t\tCHAMPS\tLuc\t\t" + values + "\r\n"))
                 .fin,
             FinImport::Termine);
    QCOMPARE(f.db.scalar("SELECT COALESCE(typeengagement, 'NULL') || '|' || COALESCE(commentaire, 'NULL') || '|' || "
                         "hc || '|' || invite || '|' || COALESCE(perfengagementn, '') || '|' || "
                         "COALESCE(perfengagement, '') FROM tEngagement_Individuel WHERE dossard = 80")
                 .toString(),
             stored);
}

void TestEntryExchange::lineTheRaceRefusesTakesNoKey_data()
{
    QTest::addColumn<QByteArray>("refusee"); // dossard, nolicence, nom, prenom: the line of sex F
    QTest::addColumn<QString>("arrivee");    // bib, name, licence and place of the finish stored
    QTest::addColumn<int>("nouveaux");       // entries made
    QTest::newRow("a new runner's bib") << QByteArray("55\t\tNEUF\tPaul") << "55 NEUF  2" << 1;
    QTest::newRow("an entry's bib") << QByteArray("12\t\tNUNEZ\tJose") << "12 NÚÑEZ 123456 2" << 0;
    QTest::newRow("a new runner's licence") << QByteArray("\t777\tNEUF\tPaul") << " NEUF 777 2" << 1;
}

// A results line the race's category check refuses (its sex), then the same
// runner's line set right: the refused line gives no result and takes no
// key, the second gives the runner's finish under his bib or licence. It was
// refused as a bib given twice, or entered without its licence.
void TestEntryExchange::lineTheRaceRefusesTakesNoKey()
{
    QFETCH(QByteArray, refusee);
    QFETCH(QString, arrivee);
    QFETCH(int, nouveaux);
    f.db.exec("UPDATE tCourse SET controlecateg = -1, sexe = 'M', categorieaut = ? WHERE nocourse = ?",
              {QString("TC") + QChar(5), source.noCourse});
    const int engagements = f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt();
    results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
    f.ui.answer(Answer::Yes); // delete the race's results
    f.ui.answer(Answer::Yes); // keep what was imported
    ContexteFichier c;
    const QByteArray fichier = "l\r\ndossard\tnolicence\tnom\tprenom\tsexe\tcategorie\tplace\tperformancen\r\n" +
                               refusee + "\tF\tSE\t1\t3000\r\n" + refusee + "\tM\tSE\t2\t3100\r\n";
    QCOMPARE(f.run(importer, f.write("r.txt", avecColonnesLues(fichier)), &c).fin, FinImport::Termine);
    QVERIFY(!f.ui.hasPendingAnswers());
    QCOMPARE(c.NbValides, 1);
    QCOMPARE(c.NbInvalides, 1);
    const QString log = fromWindows1252(f.log());
    QVERIFY2(log.startsWith("Ligne: 1 ->Liste d'engagé(e)s : Cross court / Code catégorie non autorisé.\r\n"),
             qPrintable(log));
    QCOMPARE(test::firstColumn(f.db,
                               "SELECT COALESCE(CAST(e.dossard AS TEXT), '') || ' ' || a.nom || ' ' || "
                               "COALESCE(a.nolicence, '') || ' ' || r.place FROM tResultat r JOIN "
                               "tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN tAthlete a ON "
                               "a.noathlete = e.noathlete WHERE r.nocourse = ?",
                               {source.noCourse}),
             QStringList{arrivee});
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM tEngagement_Individuel").toInt(), engagements + nouveaux);
}

void TestEntryExchange::categoryCheckOfTheRace_data()
{
    // The race's list as its page stores it: each code followed by char 5.
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("categorie"); // of the result row and of the bib's athlete
    QTest::addColumn<QString>("annee");     // the timing program's file gives the birth year
    QTest::addColumn<bool>("autorise");
    const QString c5(QChar(5));
    QTest::newRow("SE in SE") << "SE" + c5 << "SE"
                              << "1995" << true;
    QTest::newRow("se in SE") << "SE" + c5 << "se"
                              << "1995" << true;
    QTest::newRow("veteran in SE VE") << "SE" + c5 + "VE" + c5 << "V2"
                                      << "1970" << true;
    QTest::newRow("JU in TC") << "TC" + c5 << "JU"
                              << "2007" << true;
    QTest::newRow("JU not in SE") << "SE" + c5 << "JU"
                                  << "2007" << false;
    QTest::newRow("JU not in SE VE") << "SE" + c5 + "VE" + c5 << "JU"
                                     << "2007" << false;
}

// A race that checks categories takes its authorised list as stored, with
// "TC" and the veterans, in both results formats and the bib list; a row it
// refuses gets no result ("Code catégorie non autorisé.").
void TestEntryExchange::categoryCheckOfTheRace()
{
    QFETCH(QString, liste);
    QFETCH(QString, categorie);
    QFETCH(QString, annee);
    QFETCH(bool, autorise);
    f.db.exec("UPDATE tCourse SET controlecateg = -1, sexe = 'M', categorieaut = ? WHERE nocourse = ?",
              {liste, source.noCourse});
    const auto resultats = [&](const QString &condition) {
        return f.db
            .scalar("SELECT COUNT(*) FROM tResultat r INNER JOIN tEngagement_Individuel e ON e.noengagement = "
                    "r.noengagement INNER JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? AND " +
                        condition,
                    {source.noCourse})
            .toInt();
    };

    // The program's own results file: the row gives its category.
    {
        results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition), {.noCourse = source.noCourse});
        f.ui.answer(Answer::Yes); // delete the race's results
        f.ui.answer(Answer::Yes); // keep what was imported
        ContexteFichier c;
        const QByteArray fichier =
            "l\r\ndossard\tnolicence\tnom\tprenom\tnomequipe\tnoclub\tsexe\tcategorie\tplace\tperformancen\r\n"
            "55\t\tNEUF\tPaul\t\t\tM\t" +
            categorie.toUtf8() + "\t1\t3000\r\n";
        f.run(importer, f.write("r.txt", fichier), &c);
        while (f.ui.hasPendingAnswers())
            f.ui.message(MessageBox{});
        QCOMPARE(c.NbInvalides, autorise ? 0 : 1);
        QCOMPARE(resultats("a.nom = 'NEUF'"), autorise ? 1 : 0);
        if (!autorise)
            QVERIFY(fromWindows1252(f.log()).contains("Code catégorie non autorisé."));
    }
    // The timing program's file: the category follows from the birth year.
    {
        results::ImportResultatsInd importer(context(f.db, f.ui, source.noCompetition),
                                             {.noCourse = source.noCourse, .format = results::FormatResultats::Gmcap});
        f.ui.answer(Answer::Yes);
        f.ui.answer(Answer::Yes);
        QList<QByteArray> champs(29);
        champs[0] = "CHRONO";
        champs[1] = "Paul";
        champs[7] = "M";
        champs[9] = "L55";
        champs[10] = annee.toUtf8();
        champs[26] = "1805";
        champs[28] = "1";
        ContexteFichier c;
        f.run(importer, f.write("g.txt", "entete\r\n" + champs.join('\t') + "\r\n"), &c);
        while (f.ui.hasPendingAnswers())
            f.ui.message(MessageBox{});
        QCOMPARE(c.NbInvalides, autorise ? 0 : 1);
        QCOMPARE(resultats("a.nolicence = 'L55'"), autorise ? 1 : 0);
    }
    // The bib list: the bib's athlete has the category; a refused bib is
    // placed only when the user enters it anyway (here: not).
    {
        const qint32 athlete = f.db.query("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, categorie) "
                                          "VALUES (?, 'LISTE', 'Paul', 'M', ?)",
                                          {source.noCompetition, categorie})
                                   .lastInsertId()
                                   .toInt();
        f.db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 66)",
                  {source.noEpreuve, athlete});
        const results::BilanDossards bilan =
            results::ImportDossard(f.db, rules::chargerContexte(f.db, source.noCourse),
                                   {results::LigneDossardTemps{.ligne = 1, .dossard = 66, .performancen = 3000}},
                                   [](qint32) { return false; });
        QCOMPARE(bilan.ajoutes, autorise ? 1 : 0);
        QCOMPARE(resultats("a.nom = 'LISTE'"), autorise ? 1 : 0);
    }
}

void TestEntryExchange::fuzz_data()
{
    QTest::addColumn<bool>("results");
    QTest::addColumn<bool>("gmcap");
    QTest::newRow("entries") << false << false;
    QTest::newRow("results") << true << false;
    QTest::newRow("results, timing program") << true << true;
}

void TestEntryExchange::fuzz()
{
    QFETCH(bool, results);
    QFETCH(bool, gmcap);
    QRandomGenerator rng(gmcap ? 104u : results ? 108u : 107u);
    const QByteArray header = "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tplace\tperformancen\tpratiquant\t"
                              "nomequipe\tindiceequipe\tnoclub";
    const QStringList tables{"tEpreuveCompetitionInd", "tEngagement_Individuel", "tAthlete", "tEquipe", "tResultat"};
    for (int round = 0; round < 18; ++round) {
        QByteArray bytes;
        if (round == 16) {
            // empty file: refused, nothing changes
        } else if (round == 17) {
            bytes = "l\r\n" + header + "\r\nCross court";
            for (int i = 0; i < 40000; ++i)
                bytes += "\t7";
            bytes += "\r\nCross court\t88\r\n";
        } else if (round == 0) {
            for (int i = 0; i < 3000; ++i)
                bytes += char(rng.bounded(256));
        } else if (round == 1) {
            bytes = "l\r\n" + header + "\r\n";
        } else if (round == 2) {
            bytes = "l\r\n" + header + "\r\nE\t" + QByteArray(1 << 20, '9') + "\r\nE\t1\r\n";
        } else {
            bytes = "l\r\n" + header + "\r\n";
            for (int i = 0; i < 30; ++i)
                bytes += importtest::ligneAleatoire(rng, {.nom = "Cross "});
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
                results::OptionsImportResultats{.noCourse = source.noCourse,
                                                .format = gmcap ? results::FormatResultats::Gmcap
                                                                : results::FormatResultats::TexteEchange});
        else
            importer =
                std::make_unique<events::ImportEngagements>(context(f.db, f.ui, source.noCompetition), std::nullopt);
        ContexteFichier c;
        const qsizetype boites = f.ui.messages.size();
        const IssueImport issue = f.run(*importer, path, &c);
        const bool avertissement = std::any_of(f.ui.messages.cbegin() + boites, f.ui.messages.cend(),
                                               [](const MessageBox &m) { return m.icon == Icon::Exclamation; });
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
            if (reader.lineNumber() > (gmcap ? 1 : 2) && !line.isEmpty())
                ++lines;
        // Every line counts, but for the timing program's lines dropped
        // unsaved (no place from "1" on) and an event
        // stopped by an error (told in a warning box), whose next lines are
        // left uncounted.
        if (gmcap || avertissement)
            QVERIFY(c.NbValides + c.NbInvalides <= lines);
        else
            QCOMPARE(c.NbValides + c.NbInvalides, lines);
    }
}

// The end text of each export kind: the competition and chronometer files
// end with a full stop, the text exports without; the performance export
// has none (it reports its own outcome).
void TestEntryExchange::exportMovesTheBarRowByRow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("bar"); // the bar as each row is written
    // Three results in the race: a step of 100 / 3 from 0. One qualified.
    QTest::newRow("results of the race") << int(TypeExportation::Resultats) << QList<int>{0, 33, 67};
    QTest::newRow("qualified of the event") << int(TypeExportation::Qualifies) << QList<int>{0};
}

// The bar moves with the rows written, not left at 0 while the end box shows.
void TestEntryExchange::exportMovesTheBarRowByRow()
{
    QFETCH(int, type);
    QFETCH(QList<int>, bar);
    f.ui.progressValues.clear();
    PorteeExport portee{.noCompetition = source.noCompetition, .noEpreuve = source.noEpreuve};
    if (TypeExportation(type) == TypeExportation::Resultats)
        portee.noCourse = source.noCourse;
    const QString path = exportTo("bar.txt", TypeExportation(type), portee, Answer::Yes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(f.ui.progressValues, bar);
    QVERIFY(!f.ui.progressVisible);
}

void TestEntryExchange::endTextOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "Exportation de la compétition terminée avec succès.";
    QTest::newRow("2") << 2 << "Exportation des données du chronomètre terminée avec succès.";
    QTest::newRow("3") << 3 << "Exportation des engagé(e)s terminée avec succès";
    QTest::newRow("4") << 4 << "Exportation des qualifié(e)s terminée avec succès";
    QTest::newRow("5") << 5 << "Exportation des résultats terminée avec succès";
    QTest::newRow("6") << 6 << "Exportation personnalisée terminée avec succès";
    QTest::newRow("7") << 7 << "Exportation des qualifiables terminée avec succès";
    QTest::newRow("8") << 8 << QString();
}

void TestEntryExchange::endTextOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(texteFinExport(TypeExportation(kind)), text);
}

QTEST_GUILESS_MAIN(TestEntryExchange)
#include "tst_entryexchange.moc"
