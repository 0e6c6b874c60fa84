/*
 * Exports competitions to files and imports them again, as new competitions or merged into one
 * already there, and checks what arrives. Each test works on fresh copies of a template database
 * made once at the start, so tests share no rows, only the folder and the counter that names the
 * files. The usual path is to fill a source, export it, prepare a target, import, then compare
 * rows, the text about duplicates, the boxes shown or the progress values. Tests of refused or
 * damaged files also compare the target and the file with their state before the import.
 */
#include "CompetitionFileFixture.h"

#include "database/Properties.h"
#include "database/maintenance/PresenceMarker.h"
#include "database/upgrade/UpgradeDriver.h"
#include "exchange/FichierCompetition.h"
#include "exchange/Leftovers.h"
#include "platform/Database.h"
#include "rules/Numerotation.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "upgrade/UpgradeFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace qp;
using namespace kzbttest;
using exchange::ModeImportCompetition;

namespace
{

// A file that cannot be opened gives an empty array instead of a hash, so two unreadable files
// would compare equal; the callers use it on files they have just written.
QByteArray empreinte(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Both views, the first differing rows shown whole.
bool memesVues(const QStringList &obtenu, const QStringList &attendu)
{
    // Only the common length is compared here, so a list that is the beginning of the other passes
    // the loop. With 5 rows against 7, the first 5 equal, it is the size check below that reports
    // the difference and returns false.
    for (qsizetype i = 0; i < std::min(obtenu.size(), attendu.size()); ++i)
        if (obtenu[i] != attendu[i]) {
            qWarning().noquote() << "obtenu :" << obtenu[i] << "\nattendu :" << attendu[i];
            return false;
        }
    if (obtenu.size() != attendu.size())
        qWarning().noquote() << "obtenu" << obtenu.size() << "lignes, attendu" << attendu.size();
    return obtenu.size() == attendu.size();
}

// A port whose progress ends the process at once once it reaches a value,
// as a kill at that moment would.
class TueALaProgression : public test::ScriptedInteraction
{
public:
    // The threshold need not be a value the export reports: the first report at or above it ends
    // the process. With 45 and a bar that moves by 4, that is 48.
    explicit TueALaProgression(int seuil) : m_seuil(seuil) {}
    void setProgress(int value) override
    {
        // _exit runs neither destructors nor exit handlers, so open files and temporary copies
        // stay as a killed process would leave them. Status 0 is how the parent recognises that
        // the process ended here and not after a complete export.
        if (value >= m_seuil)
            _exit(0);
        test::ScriptedInteraction::setProgress(value);
    }

private:
    int m_seuil;
};

// Hidden entries are listed too, so a leftover whose name starts with a dot makes the comparisons
// fail like another file.
QStringList entrees(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A runner of one installation's women's race: no licence when empty, not
// arrived yet when her place is 0 (her time follows her place).
struct Coureuse {
    // Filled by position in the tables below: {"MARTIN", "Elodie", "3000002", 102, 2} is the name,
    // first name, licence, bib and place.
    QString nom;
    QString prenom;
    QString licence;
    int dossard = 0;
    int place = 0;
};

// One installation's cross: the club 04201A, which the installation
// numbered, under the name it typed; the women's event and race; the
// runners of that club, born in 1996. Returns the competition.
qint64 crossDeLaLoire(Database &db, const QString &nomClub, const QList<Coureuse> &coureuses)
{
    // A plain INSERT, so this function can fill a database once; a second call would meet the club
    // number again. The name is a parameter because two installations may have typed it
    // differently.
    db.exec("INSERT INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES ('04201A', 'SEA', ?, 'ARA')", {nomClub});
    const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition, nbjour, "
                               "multiposte) VALUES (1, 'Cross de la Loire', '2026-01-11', 1, 'Multiposte')");
    const qint64 e =
        db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Femmes')", {c});
    const qint64 r = db.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, categorie, sexe, ordreedit) "
                               "VALUES (?, 'Seniors F', 'SE', 'F', 1)",
                               {e});
    for (const Coureuse &x : coureuses) {
        // An empty licence is bound as NULL and not as an empty text. The queries that show
        // athletes rely on it: COALESCE turns the missing licence into a dash.
        const qint64 a = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, "
                                   "prenom, anneenaissance) VALUES (?, ?, '04201A', 'SE', 'F', ?, ?, '1996')",
                                   {c, x.licence.isEmpty() ? QVariant() : QVariant(x.licence), x.nom, x.prenom});
        // Bib 0: entered without bib.
        const qint64 g =
            db.insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                      {e, a, x.dossard == 0 ? QVariant() : QVariant(x.dossard)});
        // The time grows with the place, 180100 for the first and 180200 for the second, so a
        // ranking computed again from the times gives the same order. A place of 0 leaves the
        // runner entered without result.
        if (x.place > 0)
            db.exec("INSERT INTO tResultat (noengagement, nocourse, place, performancen) VALUES (?, ?, ?, ?)",
                    {g, r, x.place, 180000 + 100 * x.place});
    }
    return c;
}

// The same workstation's Ekiden: two teams of two legs, bibs 101 and 102
// for the first, 103 and 104 for the second, each runner on the leg her bib
// gives. Returns the competition.
qint64 ekidenDeLaLoire(Database &db, const QList<Coureuse> &coureuses)
{
    // Notypecompet is 2 here against 1 in the cross, and event, legs and entries go to the Ekiden
    // tables. No club is inserted, so these runners have none.
    const qint64 c = db.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, debutcompetition, nbjour, "
                               "multiposte) VALUES (2, 'Ekiden de la Loire', '2026-01-11', 1, 'Multiposte')");
    const qint64 e =
        db.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Ekiden')", {c});
    QList<qint64> relais, engagements;
    for (int i = 1; i <= 2; ++i) {
        // Each turn makes one leg and, independently, one team with its entry. Both teams bear the
        // same name and differ only by indiceequipe, 1 and 2.
        relais << db.insert("INSERT INTO tCourse (noepreuvecompetitionek, nomcourse, ordreedit) VALUES (?, ?, ?)",
                            {e, QStringLiteral("Relais %1").arg(i), i});
        const qint64 equipe = db.insert(
            "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Saint-Étienne', ?)", {c, i});
        engagements << db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)",
                                 {e, equipe});
    }
    for (const Coureuse &x : coureuses) {
        const qint64 a = db.insert("INSERT INTO tAthlete (nocompetition, nolicence, categorie, sexe, nom, prenom, "
                                   "anneenaissance) VALUES (?, ?, 'SE', 'F', ?, ?, '1996')",
                                   {c, x.licence.isEmpty() ? QVariant() : QVariant(x.licence), x.nom, x.prenom});
        // Bib 103 gives (103 - 101) % 2 = 0, the first leg, and (103 - 101) / 2 = 1, the second
        // team; 104 gives the second leg of that team. A bib outside 101 to 104 would index beyond
        // the two lists, so an Ekiden runner must have one of these four.
        const int relai = (x.dossard - 101) % 2;
        const qint64 leg = db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                                     "VALUES (?, ?, ?, ?)",
                                     {engagements[(x.dossard - 101) / 2], a, relai + 1, x.dossard});
        if (x.place > 0)
            db.exec("INSERT INTO tResultat (nocompositionrelais, nocourse, place, performancen) VALUES (?, ?, ?, ?)",
                    {leg, relais[relai], x.place, 1000 + x.place});
    }
    return c;
}

// Each athlete of the competition, in key order, with the bibs of her
// entries and legs, a star on each that finished.
QStringList dossardsParAthlete(Database &db, qint64 competition)
{
    QStringList athletes;
    // The names are joined in SQL, where a NULL name or first name would make the whole text NULL;
    // only the licence may be missing. Key order lists the athletes of the receiving database
    // first and those a merge adds after them.
    QSqlQuery a = db.query("SELECT noathlete, nom || ' ' || prenom || ' ' || COALESCE(nolicence, '-') FROM tAthlete "
                           "WHERE nocompetition = ? ORDER BY noathlete",
                           {competition});
    while (a.next()) {
        QStringList dossards;
        // The athlete's key is bound twice, once for the individual entries and once for the
        // Ekiden legs. The result looks like "MARTIN Elodie 3000002 : 902*". An entry without bib
        // still counts as one element, but an empty one, so the line ends after the colon and a
        // space.
        QSqlQuery d = db.query(
            "SELECT dossard, EXISTS (SELECT 1 FROM tResultat r WHERE r.noengagement = e.noengagement) FROM "
            "tEngagement_Individuel e WHERE noathlete = ? UNION ALL SELECT dossard, EXISTS (SELECT 1 FROM tResultat r "
            "WHERE r.nocompositionrelais = c.nocompositionrelais) FROM tCompositionRelais c WHERE noathlete = ? "
            "ORDER BY 1",
            {a.value(0), a.value(0)});
        while (d.next())
            dossards << d.value(0).toString() + (d.value(1).toInt() != 0 ? "*" : "");
        athletes << a.value(1).toString() + " : " + dossards.join(' ');
    }
    return athletes;
}

} // namespace

// Lets QVariant and the test tables carry this type. The macro specialises a template of the
// global namespace, so it stands outside the unnamed namespace although the struct is inside it.
Q_DECLARE_METATYPE(Coureuse)

class TestCompetitionFile : public QObject
{
    Q_OBJECT

private:
    test::DatabaseCopies m_copies;
    QTemporaryDir m_dir;
    // Shared by the whole class and never set back, so file names stay distinct across tests and
    // data rows.
    int m_n = 0;

    QString fichier(const QString &nom = QStringLiteral("compet"))
    {
        // The counter is raised before use: the first file is compet1.kzbt, the next compet2.kzbt,
        // and one named with "ancien" takes the number after that. An export therefore does not
        // land on the file of an earlier one.
        return m_dir.filePath(nom + QString::number(++m_n) + ".kzbt");
    }

    // Without arguments this asks for a new competition with no target. The current day is fixed,
    // so results do not depend on when the tests run, and the temporary folder is one of the
    // test's own, which the round trip checks is empty afterwards.
    exchange::OptionsImportCompetition options(ModeImportCompetition mode = ModeImportCompetition::Nouvelle,
                                               qint32 cible = 0)
    {
        return {.mode = mode,
                .noCompetitionCible = cible,
                .services = {},
                .dossierTemporaire = m_dir.filePath("tmp"),
                .aujourdhui = QDate(2026, 3, 1)};
    }

    // Merges the file `f` into the competition `no` of `cible`.
    exchange::IssueImportCompetition fusionner(Database &cible, qint64 no, const QString &f)
    {
        // For merges that are expected to ask nothing: the port is local and no answer is
        // prepared. A merge that meets an Ekiden list already there asks a question, so those
        // tests call the import themselves with a scripted answer.
        test::ScriptedInteraction ui;
        return exchange::ImporterFichierCompetition(cible, ui, f,
                                                    options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
    }

    // Exports the competition `no` of `db` and returns the file.
    QString exporter(Database &db, qint64 no)
    {
        // A new file for each call, so a competition exported twice gives two files that can be
        // compared. The port is dropped, and with it the progress and messages; tests that look at
        // them call the export directly.
        test::ScriptedInteraction ui;
        const QString f = fichier();
        exchange::ExporterFichierCompetition(db, ui, f, static_cast<qint32>(no));
        return f;
    }

private slots:
    // Qt Test runs this once before the other slots, which all take their databases from this
    // template.
    void initTestCase() { m_copies.create(); }

    void roundTripKeepsEveryRowAndLink_data()
    {
        QTest::addColumn<bool>("ekiden");
        QTest::newRow("individuelle") << false;
        QTest::newRow("ekiden") << true;
    }
    void roundTripKeepsEveryRowAndLink()
    {
        QFETCH(bool, ekiden);
        Database source;
        source.open(m_copies.copy());
        // A second competition in the source makes the counts below meaningful: rows of it that
        // slipped into the file would raise them.
        remplirIndividuelle(source, "Autre"); // not exported
        const qint64 no = ekiden ? remplirEkiden(source, "Ekiden") : remplirIndividuelle(source, "Course de la ville");
        const QString f = exporter(source, no);

        // The file holds the competition's rows only, with the structure version.
        Database lu;
        lu.openReadOnly(f);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tCompetition").toInt(), 1);
        QCOMPARE(lu.scalar("SELECT nocompetition FROM tCompetition").toLongLong(), no);
        QCOMPARE(schema::structureVersion(lu).value_or(QString()), QString(schema::kStructureVersion));
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tCategorie").toInt(),
                 source.scalar("SELECT COUNT(*) FROM tCategorie").toInt());
        // What the file should hold depends on the kind: two clubs and three results for the
        // individual competition, no club and four results for the Ekiden.
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tClub").toInt(), ekiden ? 0 : 2);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tResultat").toInt(), ekiden ? 4 : 3);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' OR type = 'view'").toInt(), 0);
        lu.close();

        // Into a database that already holds competitions: new keys.
        Database cible;
        cible.open(m_copies.copy());
        remplirEkiden(cible, "Déjà là");
        remplirIndividuelle(cible, "Déjà là aussi");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(issue.importe);
        // The target was filled beforehand so that the key of the source cannot simply be kept.
        QVERIFY(issue.noCompetition != no);
        QVERIFY(issue.doublons.isEmpty());
        QVERIFY(issue.remarques.isEmpty());
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(cible.scalar("SELECT nomcompetition FROM tCompetition WHERE nocompetition = ?", {issue.noCompetition})
                     .toString(),
                 ekiden ? QString("Ekiden") : QString("Course de la ville"));
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
        // Exported again, the competition gives the same rows and links.
        const QString retour = exporter(cible, issue.noCompetition);
        // The keys differ between the two files, the competition's at least, so a plain comparison
        // of the bytes would not do; the views compare the rows and their links.
        QVERIFY(memesVues(vueFichier(retour), vueFichier(f)));
        // The private copy is gone; the user's file is as it was.
        QVERIFY(QDir(m_dir.filePath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // A result row nobody typed (the row the results grid leaves open after
    // the last finisher, at the next place) is no result: the file leaves it
    // out, so the other installation neither counts nor prints it. A row
    // with anything typed on it goes.
    void rowNobodyTypedStaysOut()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Course de la ville");
        const qint64 course = source
                                  .scalar("SELECT c.nocourse FROM tCourse c JOIN tEpreuveCompetitionInd e ON "
                                          "e.noepreuvecompetition = c.noepreuvecompetitionind WHERE "
                                          "e.nocompetition = ? AND c.nomcourse = 'Poussins'",
                                          {no})
                                  .toLongLong();
        // Only the race, the place and performancen are set: no entry, no time text and no real
        // time. The third row below has the same performancen but a real time, and that alone
        // makes it count as typed.
        source.exec("INSERT INTO tResultat (nocourse, performancen, place) VALUES (?, 99999999, 14)", {course});
        // A time without a bib is somebody's: it goes; so does a real time
        // typed alone (real-time mode, no bib yet).
        source.exec("INSERT INTO tResultat (nocourse, performance, performancen, place) VALUES (?, '10''00''''', "
                    "1000, 15)",
                    {course});
        source.exec("INSERT INTO tResultat (nocourse, performancen, tpsreel, tpsreelformate) VALUES (?, 99999999, "
                    "1010, '10''10''''')",
                    {course});
        Database lu;
        lu.openReadOnly(exporter(source, no));
        // Three results of the competition itself and the two typed rows make five. The next two
        // checks tell which rows they are, since the count alone would not show that the wrong one
        // was left out.
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tResultat").toInt(), 5);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tResultat WHERE place = 14").toInt(), 0);
        QCOMPARE(lu.scalar("SELECT COUNT(*) FROM tResultat WHERE tpsreel = 1010").toInt(), 1);
    }

    // The file is made in the program's private folder and put in the
    // user's place whole: a file the user restricted keeps its mode, and a
    // kill at any moment leaves the user's file as it was and nothing beside
    // it; what it leaves in the private folder goes at the next start.
    void exportReplacesTheFileWhole_data()
    {
        // The export reports 4, 8 and so on to 88, then 90 and 100. The value 45 is therefore met
        // at 48, in the middle of the copy, while 90 is the last report before the file goes to
        // its place.
        QTest::addColumn<int>("tueA"); // the progress at which the process dies; -1: never
        QTest::newRow("not killed") << -1;
        QTest::newRow("killed at the first table") << 4;
        QTest::newRow("killed half way") << 45;
        QTest::newRow("killed after the last table") << 88;
        QTest::newRow("killed before it is put in place") << 90;
    }
    void exportReplacesTheFileWhole()
    {
        QFETCH(int, tueA);
        // The path is kept because the child process opens the same database by itself.
        const QString base = m_copies.copy();
        Database source;
        source.open(base);
        const qint64 no = remplirIndividuelle(source, "Course de la ville");
        // A folder of its own, so that the listing at the end shows the user's file and whatever
        // was left beside it, and nothing from other tests.
        QTemporaryDir dossier;
        const QString cible = dossier.filePath("compet.kzbt");
        QFile ancien(cible);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
        ancien.close();
        // A mode that differs from what a newly created file usually gets, so a replacement that
        // lost the mode would show.
        const QFile::Permissions restreint = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(cible, restreint));
        // The export's working copy goes to a temporary folder of this test
        // alone: a shared one holds other programs' files, which come and go.
        const test::OwnTempFolder temporaire;
        QVERIFY(temporaire.isValid());
        // Checks that the temporary folder is really redirected; otherwise the listing at the end
        // would look at a folder the export never used.
        QCOMPARE(QDir::tempPath(), temporaire.path());

        if (tueA < 0) {
            test::ScriptedInteraction ui;
            exchange::ExporterFichierCompetition(source, ui, cible, static_cast<qint32>(no));
            // The mask keeps the owner, group and other bits and drops the ones Qt adds for the
            // current user (0x0700). Without it the value read back would contain ReadUser and
            // WriteUser, which were not in the mode that was set.
            QCOMPARE(QFile::permissions(cible) & QFile::Permissions(0x7077), restreint);
            Database lu;
            lu.openReadOnly(cible);
            QCOMPARE(lu.scalar("SELECT nomcompetition FROM tCompetition").toString(), QString("Course de la ville"));
            lu.close();
        } else {
            // The child opens its own connection instead of using `source`, since an SQLite
            // connection must not be carried across a fork.
            const pid_t enfant = fork();
            if (enfant == 0) {
                Database db;
                db.open(base);
                TueALaProgression ui(tueA);
                exchange::ExporterFichierCompetition(db, ui, cible, static_cast<qint32>(no));
                // Reached only if the export finished without meeting the threshold. The status
                // differs from 0, so the parent fails the test instead of taking a complete export
                // for a kill.
                _exit(3);
            }
            int etat = -1;
            waitpid(enfant, &etat, 0);
            // A child ended by a signal, such as a crash, has no exit status; this is checked
            // before the status is read.
            QVERIFY(WIFEXITED(etat));
            QCOMPARE(WEXITSTATUS(etat), 0);
            QFile lu(cible);
            QVERIFY(lu.open(QIODevice::ReadOnly));
            // The old content must be there byte for byte: even the kill at 90, when the new file
            // is complete, comes before the replacement.
            QCOMPARE(lu.readAll(), QByteArray("ancien"));
            QCOMPARE(QFile::permissions(cible) & QFile::Permissions(0x7077), restreint);
            // Plays the part of the next start of the program, which clears what the killed export
            // left in the temporary folder. In the case without a kill it is not called, so there
            // the export itself must leave the folder empty.
            exchange::SupprimerRestesEchanges(dossier.filePath("base"), QDir::tempPath());
        }
        // Holds for both branches: the same name, one file, nothing beside it.
        QCOMPARE(entrees(dossier.path()), QStringList{"compet.kzbt"});
        QCOMPARE(entrees(temporaire.path()), QStringList());
    }

    // A file named like a database another workstation works in is not
    // replaced under it: refused as in use, the file as it was.
    void exportOverAFileInUseElsewhere_data()
    {
        // The two columns separate a marker held by a running program from a marker file that
        // merely exists. Only the first may stop the export.
        QTest::addColumn<bool>("openElsewhere");
        QTest::addColumn<bool>("markerLeft"); // by a run that ended without closing the file
        QTest::newRow("open on another workstation") << true << false;
        QTest::newRow("closed, marker left behind") << false << true;
    }
    void exportOverAFileInUseElsewhere()
    {
        QFETCH(bool, openElsewhere);
        QFETCH(bool, markerLeft);
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Course de la ville");
        QTemporaryDir dossier;
        const QString cible = dossier.filePath("saison.db");
        {
            Database autre;
            // The second argument has the file created. The block ends before the markers are set
            // up, so the connection is closed by then and does not count as a user of the file.
            autre.open(cible, true);
            autre.exec("CREATE TABLE tCompetition (nomcompetition TEXT)");
            autre.exec("INSERT INTO tCompetition VALUES ('B avant')");
        }
        maintenance::PresenceMarker autrePoste;
        // The marker is held by this same process but stands for the other workstation, and it
        // stays held until the end of the test, during the export and the checks.
        if (openElsewhere)
            autrePoste.acquire(cible);
        if (markerLeft) {
            // An empty file under the marker's name that nobody holds, which is what a run that
            // ended abruptly leaves.
            QFile marqueur(maintenance::PresenceMarker::markerPath(cible));
            QVERIFY(marqueur.open(QIODevice::WriteOnly));
        }
        test::ScriptedInteraction ui;
        // The error is kept instead of checked in the handler, so that the missing error and the
        // unexpected one are both caught by the checks below.
        std::optional<Error> echec;
        try {
            exchange::ExporterFichierCompetition(source, ui, cible, static_cast<qint32>(no));
        } catch (const Error &e) {
            echec = e;
        }
        Database lu;
        lu.openReadOnly(cible);
        // The content is checked along with the error: the row 'B avant' shows that the refusal
        // came before the file was touched, and the marker must still exist because its holder
        // goes on working.
        if (openElsewhere) {
            QVERIFY(echec);
            QCOMPARE(echec->number(), maintenance::kFileInUseNumber);
            QCOMPARE(echec->description(), QString("La base de données %1 est en cours d'utilisation...").arg(cible));
            QCOMPARE(lu.scalar("SELECT nomcompetition FROM tCompetition").toString(), QString("B avant"));
            QVERIFY(QFileInfo::exists(maintenance::PresenceMarker::markerPath(cible)));
        } else {
            QVERIFY(!echec);
            QCOMPARE(lu.scalar("SELECT nomcompetition FROM tCompetition").toString(), QString("Course de la ville"));
            // The marker nobody held is gone too, so the folder contains only the replaced file.
            QCOMPARE(entrees(dossier.path()), QStringList{"saison.db"});
        }
    }

    void crossRacesAreNumberedOnInTheirEvent()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Cross", 1);
        const QString f = exporter(source, no);
        Database cible;
        cible.open(m_copies.copy());
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        // The order starts again in each event: the two races of one event get 1 and 2, and
        // Poussins, in the other event, gets 1. The second "Course H" is told apart by the suffix
        // " - 2".
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT c.nomcourse || ':' || c.ordreedit FROM tCourse c JOIN "
                                   "tEpreuveCompetitionInd e ON e.noepreuvecompetition = c.noepreuvecompetitionind "
                                   "WHERE e.nocompetition = ? ORDER BY c.nocourse",
                                   {issue.noCompetition}),
                 (QStringList{"Course H:1", "Course H - 2:2", "Poussins:1"}));
    }

    // A club renumbered because its number is another club's here takes its
    // officials with it, as its athletes and teams.
    void renumberedClubKeepsItsOfficials()
    {
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Source"));
        Database cible;
        cible.open(m_copies.copy());
        // This club takes in the target the number that Club Alpha has in the file, so the import
        // has to move Club Alpha to the next number, 07502A.
        cible.exec("INSERT INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES ('07501A', 'AU', 'Autre Club', "
                   "'ZZ9')");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(issue.importe);
        // The starter has no club in the source and must not receive one: only references to the
        // renumbered club change.
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT nom || ':' || COALESCE(noclub, '-') FROM tJury WHERE nocompetition = ? "
                                   "ORDER BY nom",
                                   {issue.noCompetition}),
                 (QStringList{"JUGE:07502A", "STARTER:-"}));
        // DISTINCT makes one row of the athlete's club, so a leftover under the old number would
        // appear as a second one.
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT DISTINCT noclub FROM tAthlete WHERE nocompetition = ? AND nom = 'Martin'",
                                   {issue.noCompetition}),
                 QStringList{"07502A"});
        QCOMPARE(cible.scalar("SELECT nomclub FROM tClub WHERE noclub = '07502A'").toString(), QString("Club Alpha"));
    }

    // A workstation's club numbered as another club of this base is
    // renumbered once: its file merged again, or into another competition,
    // finds it under that number, with its runners, and adds no copy.
    void renumberedClubIsFoundAgainAtTheNextMerge()
    {
        Database poste;
        poste.open(m_copies.copy());
        const qint64 no = poste.insert("INSERT INTO tCompetition (notypecompet, nomcompetition, multiposte, "
                                       "debutcompetition) VALUES (3, 'Cross', 'Multiposte', '2026-03-01')");
        const qint64 e =
            poste.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Seniors')", {no});
        const qint64 r = poste.insert(
            "INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, ordreedit) VALUES (?, 'Course', 1)", {e});
        // The file's Club Bêta bears the number that belongs to Club Alpha in the target prepared
        // below.
        poste.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('07501A', 'Club Bêta', 'ARA')");
        const qint64 a = poste.insert("INSERT INTO tAthlete (nocompetition, noclub, nom, prenom, categorie, sexe) "
                                      "VALUES (?, '07501A', 'Durand', 'Luc', 'SE', 'M')",
                                      {no});
        const qint64 g = poste.insert(
            "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 21)", {e, a});
        poste.exec("INSERT INTO tResultat (noengagement, nocourse, place, performancen) VALUES (?, ?, 1, 3000)",
                   {g, r});
        const QString f = exporter(poste, no);

        Database cible;
        cible.open(m_copies.copy());
        // With both 07501A and 07502A taken by other clubs, the first number left for Club Bêta is
        // 07503A.
        cible.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('07501A', 'Club Alpha', 'ARA'), "
                   "('07502A', 'Autre', 'ARA')");
        test::ScriptedInteraction ui;
        const auto premiere = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(premiere.importe);
        // The same file is imported four times in all, twice as a new competition and twice as a
        // merge into the first. Only the first import may create the club; the others have to
        // recognise it by its name under the new number.
        const auto autre = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(autre.importe);
        for (int i = 0; i < 2; ++i)
            QVERIFY(fusionner(cible, premiere.noCompetition, f).importe);
        QCOMPARE(test::firstColumn(cible, "SELECT noclub || ':' || nomclub FROM tClub WHERE noclub LIKE '075%' "
                                          "ORDER BY noclub"),
                 (QStringList{"07501A:Club Alpha", "07502A:Autre", "07503A:Club Bêta"}));
        for (const qint64 c : {premiere.noCompetition, autre.noCompetition})
            QCOMPARE(test::firstColumn(cible, "SELECT nom || ':' || noclub FROM tAthlete WHERE nocompetition = ?", {c}),
                     QStringList{"Durand:07503A"});

        // The number of this base's club of that name is the file's own for
        // another club: not taken, each club keeps its runners apart.
        poste.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('07503A', 'Gamma', 'ARA')");
        poste.exec("INSERT INTO tAthlete (nocompetition, noclub, nom, prenom, categorie, sexe) VALUES (?, '07503A', "
                   "'Martin', 'Léa', 'SE', 'F')",
                   {no});
        const auto gamma = exchange::ImporterFichierCompetition(cible, ui, exporter(poste, no), options());
        QVERIFY(gamma.importe);
        // The club is read by name through the join because its number is not what matters here:
        // each runner must still belong to the club he had in the file.
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT a.nom || ':' || c.nomclub FROM tAthlete a JOIN tClub c ON c.noclub = "
                                   "a.noclub WHERE a.nocompetition = ? ORDER BY a.nom",
                                   {gamma.noCompetition}),
                 (QStringList{"Durand:Club Bêta", "Martin:Gamma"}));
    }

    // In a merge, a matched race without criteria takes every criteria row
    // the file gives it, one per category and sex; the other races' criteria
    // stay as they are.
    void mergeGivesARaceWithoutCriteriaEveryRow()
    {
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Source"));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(cible, "Cible");
        // The target starts without criteria except one row on Poussins. Course H then has none
        // and may take those of the file, while Poussins must keep its own.
        cible.exec("DELETE FROM tQualifCourse");
        cible.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) SELECT nocourse, 'CA', 'F', 2 "
                   "FROM tCourse WHERE nomcourse = 'Poussins'");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(
            cible, ui, f, options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        QVERIFY(issue.importe);
        // The text joins category, sex and number, so "SEM:10" is category SE, sex M, 10 athletes.
        // Both rows for Course H must come, not only the first, and the file adds nothing to
        // Poussins.
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT c.nomcourse || ':' || q.categorie || q.sexe || ':' || q.nbathleteqind FROM "
                                   "tQualifCourse q JOIN tCourse c ON c.nocourse = q.nocourse ORDER BY c.nomcourse, "
                                   "q.categorie"),
                 (QStringList{"Course H:SEM:10", "Course H:VEM:5", "Poussins:CAF:2"}));
    }

    // Rows written many at a time: more athletes, entries and results than
    // fill a whole number of batches keep their links, and the keys freed by
    // rows deleted before are not given again.
    void manyRowsKeepTheirLinksAndFreedKeysStayFree()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Grande course");
        const qint64 epreuve =
            source.scalar("SELECT MIN(noepreuvecompetition) FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {no})
                .toLongLong();
        const qint64 course =
            source.scalar("SELECT MIN(nocourse) FROM tCourse WHERE noepreuvecompetitionind = ?", {epreuve})
                .toLongLong();
        // Each turn makes a chain of four rows: athlete, entry, result and lap. Together with the
        // 3 athletes already in the competition this gives the 153 counted after the import.
        for (int i = 0; i < 150; ++i) {
            const qint64 a = source.insert(
                "INSERT INTO tAthlete (nocompetition, nom, prenom, categorie, sexe) VALUES (?, ?, 'Coureur', 'SE', "
                "'F')",
                {no, QStringLiteral("Athlète %1").arg(i)});
            const qint64 g = source.insert(
                "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, ?)",
                {epreuve, a, 1000 + i});
            // Places start at 10 and bibs at 1000, apart from the small numbers used by the
            // runners already there.
            const qint64 r = source.insert("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, ?, ?)",
                                           {g, course, 10 + i});
            source.exec("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour) VALUES (?, 1)", {r});
        }
        const QString f = exporter(source, no);

        Database cible;
        cible.open(m_copies.copy());
        // Only its athletes are deleted below. The competition itself stays and receives the last
        // insert of the test.
        const qint64 effacee = cible.insert("INSERT INTO tCompetition (notypecompet, nomcompetition) VALUES (3, 'x')");
        for (int i = 0; i < 300; ++i)
            cible.exec("INSERT INTO tAthlete (nocompetition, nom) VALUES (?, 'Effacé')", {effacee});
        // Read before the deletion, as the highest key ever given. Once the table is empty, a
        // database that looked only at the rows present would start again from 1.
        const qint64 libre = cible.scalar("SELECT MAX(noathlete) FROM tAthlete").toLongLong();
        cible.exec("DELETE FROM tAthlete");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?", {issue.noCompetition}).toInt(),
                 153);
        // The smallest new key is above the highest deleted one, so not one of the freed keys has
        // been used again.
        QVERIFY(cible.scalar("SELECT MIN(noathlete) FROM tAthlete").toLongLong() > libre);
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
        QVERIFY(memesVues(vueFichier(exporter(cible, issue.noCompetition)), vueFichier(f)));
        // The database goes on after the keys the import gave.
        const qint64 derniere = cible.scalar("SELECT MAX(noathlete) FROM tAthlete").toLongLong();
        // The counter for this table must have followed the keys the import wrote. If it had
        // stayed behind, this insert would get a key other than the one right after the last.
        QCOMPARE(cible.insert("INSERT INTO tAthlete (nocompetition, nom) VALUES (?, 'Suivant')", {effacee}),
                 derniere + 1);
    }

    void olderFileIsUpgradedOnItsCopy()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Ancienne");
        const QString f = exporter(source, no);

        // The same rows in a file of an older structure.
        Database travail;
        // Serves twice: as the target of the import, and as the database handed to the package and
        // the upgrade services.
        travail.open(m_copies.copy());
        test::upgrade::FakePackage paquet(travail);
        upgrade::UpgradeServices services;
        services.package = &paquet;
        services.working = &travail;
        const QString ancien = fichier("ancien");
        // The third version from the end of the list, so the upgrade has real steps to run. With
        // ten versions it is the one at index 7; the list needs at least three.
        const QString versionAncienne = upgrade::versionsEtapes().at(upgrade::versionsEtapes().size() - 3);
        {
            Database a;
            a.open(ancien, true);
            // The old file is built the way a real one comes about: the first exchange structure,
            // then the upgrade steps up to the chosen version, then the rows copied from the new
            // file.
            schema::createTables(a, test::upgrade::structureEchangeInitiale());
            test::ScriptedInteraction ui;
            upgrade::mettreAJourJusqua(a, ui, services, versionAncienne);
            a.query("ATTACH DATABASE ? AS neuf", {f});
            Transaction t(a);
            for (const QString &table : exchange::tablesFichierCompetition()) {
                // The older structure may lack a table altogether. It is skipped here and
                // collected further down, where its rows are taken out of the expected view.
                if (!a.tableExists(table))
                    continue;
                QStringList communes;
                // LIMIT 0 reads no row but still gives the column names of the table as the old
                // structure has them.
                QSqlQuery q = a.query(QStringLiteral("SELECT * FROM main.\"%1\" LIMIT 0").arg(table));
                for (int i = 0; i < q.record().count(); ++i)
                    if (schema::table(table).hasField(q.record().fieldName(i)))
                        communes << QStringLiteral("\"%1\"").arg(q.record().fieldName(i));
                // Only columns the old table has and the current schema knows are copied, named on
                // both sides so their order does not matter. OR REPLACE lets a copied row take the
                // place of one with the same key that the creation or the upgrade already put
                // there.
                a.exec(QStringLiteral("INSERT OR REPLACE INTO main.\"%1\" (%2) SELECT %2 FROM neuf.\"%1\"")
                           .arg(table, communes.join(',')));
            }
            t.commit();
            // This follows the commit because SQLite does not detach a database that an open
            // transaction is still using.
            a.query("DETACH DATABASE neuf");
        }
        // Taken when the old file is complete, just before the import, to show that the upgrade
        // worked on a copy and left this file alone.
        const QByteArray avant = empreinte(ancien);
        test::ScriptedInteraction ui;
        ui.answer(Answer::Yes); // the structure question
        auto o = options();
        o.services.package = &paquet;
        const auto issue = exchange::ImporterFichierCompetition(travail, ui, ancien, o);
        QVERIFY(issue.importe);
        // One question for the whole upgrade, however many steps it runs.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(empreinte(ancien), avant);
        const QString retour = exporter(travail, issue.noCompetition);
        // The fields the older structure lacked come empty.
        QStringList absents;
        QStringList tablesAbsentes;
        {
            Database a;
            a.openReadOnly(ancien);
            for (const QString &table : exchange::tablesFichierCompetition()) {
                if (!a.tableExists(table)) {
                    tablesAbsentes << table + ':';
                    continue;
                }
                // The old file is read again to see what it really lacks, instead of keeping a
                // fixed list that would have to follow the schema. Whole tables and single fields
                // are collected apart.
                QSqlQuery q = a.query(QStringLiteral("SELECT * FROM \"%1\" LIMIT 0").arg(table));
                for (const QString &champ : schema::table(table).fieldNames())
                    if (q.record().indexOf(champ) < 0)
                        absents << table.toLower() + '.' + champ;
            }
        }
        // Both views leave out the same fields, so the comparison is about the rows the old file
        // could carry.
        QStringList attendu = vueFichier(f, absents);
        QStringList obtenu = vueFichier(retour, absents);
        // Tables the older file did not hold bring nothing.
        attendu.removeIf([&](const QString &l) {
            // The colon added to the table name keeps one name from matching a longer one:
            // "tResultat:" does not match a line that starts with "tResultatEquipe:".
            return std::any_of(tablesAbsentes.cbegin(), tablesAbsentes.cend(),
                               [&](const QString &t) { return l.startsWith(t); });
        });
        // If the old version lacked no table, the test would no longer cover that case; this makes
        // it fail instead of passing unnoticed after a change in the list of versions.
        QVERIFY(!tablesAbsentes.isEmpty());
        QVERIFY(memesVues(obtenu, attendu));
    }

    void refusedFileChangesNothing_data()
    {
        // A change that begins with # is a treatment of the file's bytes; the others are SQL
        // statements separated by "; ". An empty message means that the error is recognised by its
        // number.
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QString>("message");
        QTest::newRow("tronqué") << "#tronquer"
                                 << "ne peut pas être importé";
        QTest::newRow("pas une base") << "#octets"
                                      << "ce n'est pas un fichier de compétition";
        QTest::newRow("table manquante") << "DROP TABLE tCourse"
                                         << "la table tCourse manque";
        QTest::newRow("table renommée") << "ALTER TABLE tAthlete RENAME TO tAthletes"
                                        << "la table tAthlete manque";
        QTest::newRow("champ renommé") << "ALTER TABLE tResultat RENAME COLUMN performance TO perf"
                                       << "le champ performance de la table tResultat manque";
        QTest::newRow("mauvais type") << "UPDATE tResultat SET nocourse = 'abc'"
                                      << "la valeur « abc » ne convient pas au champ nocourse de la table tResultat";
        // A place, bib or lap is a whole number: the file's "0.5" is no
        // place 0, nor "2.5" bib 2.
        QTest::newRow("place non entière") << "UPDATE tResultat SET place = 0.5"
                                           << "la valeur « 0.5 » ne convient pas au champ place de la table tResultat";
        QTest::newRow("dossard non entier")
            << "UPDATE tEngagement_Individuel SET dossard = 2.5 WHERE dossard = 7"
            << "la valeur « 2.5 » ne convient pas au champ dossard de la table tEngagement_Individuel";
        QTest::newRow("trop long") << "UPDATE tCourse SET sexe = 'MMMM'"
                                   << "est trop longue pour le champ sexe";
        // The table is built again with CREATE TABLE AS because that copy has no primary key,
        // which lets the empty keys be stored at all.
        QTest::newRow("clé vide") << "CREATE TABLE x AS SELECT * FROM tAthlete; DROP TABLE tAthlete; ALTER TABLE x "
                                     "RENAME TO tAthlete; UPDATE tAthlete SET noathlete = NULL"
                                  << "la table tAthlete contient une clé vide ou en double";
        // Here too the copied table has lost its primary key, so inserting its rows a second time
        // gives duplicates instead of an error in the preparation.
        QTest::newRow("clé en double") << "CREATE TABLE x AS SELECT * FROM tEquipe; DROP TABLE tEquipe; ALTER TABLE x "
                                          "RENAME TO tEquipe; INSERT INTO tEquipe SELECT * FROM tEquipe"
                                       << "la table tEquipe contient une clé vide ou en double";
        QTest::newRow("deux compétitions")
            << "INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (999, 'Autre')"
            << "Le fichier d'importation comporte plusieurs compétitions.";
        QTest::newRow("aucune compétition") << "DELETE FROM tCompetition"
                                            << "Fichier d'importation vide !";
        QTest::newRow("sans version") << "DELETE FROM qp_property"
                                      << "il ne porte pas de version de structure";
        // There is no blank after the semicolon inside the trigger on purpose: the statements are
        // cut at "; ", and a blank would split the trigger's body in two.
        QTest::newRow("déclencheur") << "CREATE TRIGGER piege AFTER INSERT ON tJury BEGIN DELETE FROM tJury;END"
                                     << "le déclencheur « piege »";
        QTest::newRow("vue") << "CREATE VIEW v AS SELECT 1"
                             << "la vue « v »";
        // The version is raised beyond the program's own, which leads to a question. The answer No
        // given below ends the import with an error known by number.
        QTest::newRow("version refusée") << "UPDATE qp_property SET value = '9.99'"
                                         << "";
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QString, changement);
        QFETCH(QString, message);
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Refusée"));
        if (changement == "#tronquer") {
            QFile file(f);
            // Half of the file keeps its SQLite header but lacks pages, unlike the next case,
            // whose bytes are no database at all.
            QVERIFY(file.resize(file.size() / 2));
        } else if (changement == "#octets") {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else {
            Database d;
            d.open(f);
            // With the foreign keys enforced, SQLite would refuse some of these changes, such as a
            // result that refers to the race 'abc', and the import would never see them.
            d.query("PRAGMA foreign_keys = OFF");
            for (const QString &sql : changement.split("; "))
                d.exec(sql);
        }
        // Taken after the change, since the question is whether the import alters the file it
        // refuses.
        const QByteArray avant = empreinte(f);
        Database cible;
        cible.open(m_copies.copy());
        // The target is not empty, so the comparison of the dumps would also show rows that a
        // refused import removed or changed.
        remplirEkiden(cible, "Déjà là");
        const QStringList dumpAvant = dump(cible);
        test::ScriptedInteraction ui;
        ui.answer(Answer::No); // the newer file's question
        try {
            exchange::ImporterFichierCompetition(cible, ui, f, options());
            QFAIL("importé");
        } catch (const Error &e) {
            if (message.isEmpty())
                QCOMPARE(e.number(), customError(894));
            else
                QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        QCOMPARE(dump(cible), dumpAvant);
        QCOMPARE(cible.scalar("PRAGMA integrity_check").toString(), QString("ok"));
        // No transaction may stay open after the error; otherwise the dump could look right while
        // later writes still hung on it.
        QCOMPARE(cible.transactionDepth(), 0);
        QCOMPARE(empreinte(f), avant);
    }

    void newerFileLeavesUnknownColumnsOut()
    {
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Plus récente"));
        {
            Database d;
            d.open(f);
            // The file pretends to a later structure and has a column to match. Answering Yes to
            // the question lets the import go on with what it knows.
            d.exec("UPDATE qp_property SET value = '9.1' WHERE name = 'VersionStructure'");
            d.exec("ALTER TABLE tCourse ADD COLUMN meteo TEXT");
        }
        Database cible;
        cible.open(m_copies.copy());
        test::ScriptedInteraction ui;
        ui.answer(Answer::Yes);
        const auto issue = exchange::ImporterFichierCompetition(cible, ui, f, options());
        QVERIFY(issue.importe);
        // The unknown column is left out with a remark, and the rows of its table still arrive:
        // the three results below depend on the races.
        QCOMPARE(issue.remarques,
                 QStringList{"Table tCourse : le champ meteo est inconnu de cette version, il n'est pas importé."});
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tResultat").toInt(), 3);
    }

    void fuzzedFilesNeverHarm_data()
    {
        // Fixed seeds make a failure repeatable, and each row bears its seed as name, so the
        // report says which one to run again.
        QTest::addColumn<quint32>("graine");
        for (quint32 g : {1u, 7u, 42u, 1234u, 99991u})
            QTest::newRow(qPrintable(QString::number(g))) << g;
    }
    void fuzzedFilesNeverHarm()
    {
        QFETCH(quint32, graine);
        QRandomGenerator hasard(graine);
        Database source;
        source.open(m_copies.copy());
        // Each trial works on a copy of this file, so damage does not add up from one trial to the
        // next.
        const QString modele = exporter(source, remplirIndividuelle(source, "Fuzz"));
        Database cible;
        cible.open(m_copies.copy());
        remplirIndividuelle(cible, "Déjà là");
        const QStringList tables = exchange::tablesFichierCompetition();
        // Written as SQL literals, to be put into the statement as they are: among them a null, a
        // text, a blob, a fraction, and numbers that may point at no row.
        const QStringList valeurs = {"NULL", "'abc'", "x'00ff'", "3.5", "-1", "999999", "''", "1"};
        for (int essai = 0; essai < 12; ++essai) {
            const QString f = fichier("fuzz");
            QVERIFY(QFile::copy(modele, f));
            // Of the four values, 0 overwrites bytes, 1 cuts the file and the other two change it
            // through SQL, so about half of the trials are still readable databases with odd
            // content.
            const int sorte = hasard.bounded(4);
            if (sorte == 0) {
                QFile file(f);
                QVERIFY(file.open(QIODevice::ReadWrite));
                const qint64 taille = file.size();
                // The upper bound is excluded, so 1 to 19 bytes are written. They replace bytes at
                // positions inside the file, and its length stays the same.
                for (int i = 0, n = hasard.bounded(1, 20); i < n; ++i) {
                    file.seek(hasard.bounded(taille));
                    file.write(QByteArray(1, char(hasard.bounded(256))));
                }
            } else if (sorte == 1) {
                QFile file(f);
                // The new size runs from 0 to one byte less than the old one, so the file may
                // become empty but never stays whole.
                QVERIFY(file.resize(hasard.bounded(file.size())));
            } else {
                Database d;
                d.open(f);
                d.query("PRAGMA foreign_keys = OFF");
                for (int i = 0, n = hasard.bounded(1, 4); i < n; ++i) {
                    const QString t = tables[hasard.bounded(tables.size())];
                    const QStringList champs = schema::table(t).fieldNames();
                    const QString c = champs[hasard.bounded(champs.size())];
                    // Two of the six values lead to the UPDATE, which is therefore drawn twice as
                    // often as each of the other changes.
                    switch (hasard.bounded(6)) {
                    case 0:
                        d.exec(QString("DROP TABLE IF EXISTS %1").arg(t));
                        break;
                    case 1:
                        // SQLite refuses to drop some columns, such as one of the primary key, and
                        // the table may be gone through an earlier turn. Such a refusal just means
                        // that this turn changes nothing.
                        try {
                            d.exec(QString("ALTER TABLE %1 DROP COLUMN %2").arg(t, c));
                        } catch (const Error &) {
                        }
                        break;
                    case 2:
                    case 3:
                        try {
                            d.exec(QString("UPDATE %1 SET %2 = %3 WHERE rowid IN (SELECT rowid FROM %1 LIMIT 1)")
                                       .arg(t, c, valeurs[hasard.bounded(valeurs.size())]));
                        } catch (const Error &) {
                        }
                        break;
                    case 4:
                        d.exec(QString("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 LIMIT 1)").arg(t));
                        break;
                    default:
                        d.exec("UPDATE qp_property SET value = '3.1'");
                        break;
                    }
                }
            }
            // Hash and dump are taken anew for each trial. The target is shared by the twelve, and
            // a trial that is imported leaves its competition there for the next.
            const QByteArray avant = empreinte(f);
            const QStringList dumpAvant = dump(cible);
            test::ScriptedInteraction ui;
            bool importe = false;
            try {
                importe = exchange::ImporterFichierCompetition(cible, ui, f, options()).importe;
            } catch (const Error &) {
            }
            // Both outcomes are accepted, an import or a refusal. Only a refusal must leave the
            // target exactly as it was; the checks below hold for both.
            if (!importe)
                QCOMPARE(dump(cible), dumpAvant);
            QCOMPARE(cible.scalar("PRAGMA integrity_check").toString(), QString("ok"));
            // This matters most after a successful import: damaged links in the file must not
            // become broken links in the target.
            QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
            QCOMPARE(cible.transactionDepth(), 0);
            QCOMPARE(empreinte(f), avant);
        }
    }

    void mergeRules_data()
    {
        // The SQL in this column changes the target before the merge. The source is the same for
        // each row, so the differences between the expected values come from the target alone.
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("doublons");
        QTest::addColumn<int>("resultatsEquipe");
        QTest::addColumn<int>("resultats");
        // Podiums, record candidates and laps: a finisher already there keeps
        // his own, the file's go with the result left out.
        QTest::addColumn<QList<int>>("dependants");
        // Kept apart because the case with exchanged bibs ends with this line too, while its other
        // finisher lines differ.
        const QString arrivant301 = "Le dossard 301 est présent plusieurs fois dans la course : Jeunes - Poussins\r\n";
        const QString memeAthlete =
            "Doublons d'engagement\r\nLe dossard 12 est déjà présent dans la liste d'engagé(e)s : Seniors\r\n"
            "Le dossard 7 est déjà présent dans la liste d'engagé(e)s : Seniors\r\nLe dossard 301 est déjà "
            "présent dans la liste d'engagé(e)s : Jeunes\r\n\r\nDoublons d'arrivant\r\nLe dossard 12 est "
            "présent plusieurs fois dans la course : Seniors - Course H\r\nLe dossard 7 est présent plusieurs "
            "fois dans la course : Seniors - Course H\r\n" +
            arrivant301;
        // Target and source are filled alike, so each entry and each finish of the file is a
        // repeat. The text lists the entries first, then the finishers, and the counts stay those
        // of one competition.
        QTest::newRow("même athlète") << "" << memeAthlete << 2 << 3 << QList<int>{2, 1, 2};
        // Typed with or without accents, in capitals or not, on either
        // workstation: the same athlete (found by names, having no licence)
        // and the same team.
        QTest::newRow("accents et casse")
            << "UPDATE tAthlete SET nom = 'DURAND', prenom = 'Leo' WHERE nom = 'Durand'; UPDATE tEquipe SET "
               "nomequipe = 'CLUB ÀLPHA' WHERE nomequipe = 'Club Alpha'"
            << memeAthlete << 2 << 3 << QList<int>{2, 1, 2};
        // Martin, found by his licence, finished wearing 7 here and 12 in the
        // file: one person, whose second finish is a repeat (his podium,
        // record candidate and laps go with it). Durand's bib 7 of the file
        // is Martin's here: his entry and finish stay out, and he is the
        // Durand here.
        QTest::newRow("autre athlète")
            << "UPDATE tEngagement_Individuel SET dossard = 99 WHERE dossard = 7; UPDATE tEngagement_Individuel SET "
               "dossard = 7 WHERE dossard = 12"
            << "Doublons d'engagement\r\nLe dossard 7 est déjà attribué à un autre athlète dans la liste "
               "d'engagé(e)s : Seniors (engagement et résultats non importés)\r\nLe dossard 301 est déjà présent "
               "dans la liste d'engagé(e)s : Jeunes\r\n\r\nDoublons d'arrivant\r\nLe dossard 12 est présent "
               "plusieurs fois dans la course : Seniors - Course H\r\n" +
                   arrivant301
            << 2 << 3 << QList<int>{2, 1, 2};
        // With no results in the target there is nothing to repeat among the finishers: the
        // entries are still reported, the second part of the text is absent, and the three results
        // come from the file.
        QTest::newRow("courses sans résultat")
            << "DELETE FROM tResultat"
            << "Doublons d'engagement\r\nLe dossard 12 est déjà présent dans la liste d'engagé(e)s : Seniors\r\n"
               "Le dossard 7 est déjà présent dans la liste d'engagé(e)s : Seniors\r\nLe dossard 301 est déjà "
               "présent dans la liste d'engagé(e)s : Jeunes\r\n"
            << 2 << 3 << QList<int>{2, 1, 2};
    }
    void mergeRules()
    {
        QFETCH(QString, avant);
        QFETCH(QString, doublons);
        QFETCH(int, resultatsEquipe);
        QFETCH(int, resultats);
        QFETCH(QList<int>, dependants);
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Source"));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(cible, "Cible");
        // The statements run in the order written, and the exchange of bibs needs it: 7 first
        // becomes 99, then 12 becomes 7. The other way round both entries would wear 7 and both
        // would become 99.
        for (const QString &sql : avant.split("; ", Qt::SkipEmptyParts))
            cible.exec(sql);
        const auto compter = [&](const char *table) {
            return cible.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        };
        // Counted after the changes and before the merge, so the check below is about what the
        // merge adds.
        const int engagements = compter("tEngagement_Individuel");
        test::ScriptedInteraction ui;
        const auto issue = exchange::ImporterFichierCompetition(
            cible, ui, f, options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        QVERIFY(issue.importe);
        QCOMPARE(issue.doublons, doublons);
        QVERIFY(ui.messages.isEmpty());
        // Events, races, athletes and teams are matched: nothing new.
        QCOMPARE(compter("tCompetition"), 1);
        QCOMPARE(compter("tEpreuveCompetitionInd"), 2);
        QCOMPARE(compter("tCourse"), 3);
        QCOMPARE(compter("tAthlete"), 3);
        QCOMPARE(compter("tEquipe"), 2);
        // Only the case with exchanged bibs gains an entry. Martin wears 7 here and 12 in the
        // file, so his entry under 12 is added, while the file's bib 7 is another athlete's here
        // and stays out.
        QCOMPARE(compter("tEngagement_Individuel"), engagements + (avant.contains("SET dossard") ? 1 : 0));
        // Filters, ranges, officials and criteria of the open competition stay its own.
        QCOMPARE(compter("tFiltreEquipe"), 1);
        QCOMPARE(compter("tFiltreIndiv"), 1);
        QCOMPARE(compter("tGestionReseau"), 2);
        QCOMPARE(compter("tJury"), 2);
        QCOMPARE(compter("tQualifCourse"), 2);
        QCOMPARE(compter("tResultatEquipe"), resultatsEquipe);
        QCOMPARE(compter("tResultat"), resultats);
        QCOMPARE((QList<int>{compter("tPodium"), compter("tRecordAthlete"), compter("tResultatDetailIndCrDuree")}),
                 dependants);
        // The setting of the open competition is not replaced by the one in the file.
        QCOMPARE(cible.scalar("SELECT multiposte FROM tCompetition").toString(), QString("Monoposte"));
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
    }

    // A finisher the merge finds already in the race is named by his bib,
    // or by his athlete when he has none.
    void mergeNamesAFinisherWithoutBib()
    {
        Database db;
        db.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(db, "Cross", 1);
        // The same database is the source and the target. The bib is removed before the export, so
        // the finisher has none on either side and the message has to name her by her athlete.
        db.exec("UPDATE tEngagement_Individuel SET dossard = NULL WHERE dossard = 301");
        test::ScriptedInteraction ui;
        const exchange::IssueImportCompetition issue = exchange::ImporterFichierCompetition(
            db, ui, exporter(db, no), options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        QVERIFY(issue.importe);
        // The section after the first heading is what follows "Doublons d'arrivant", so the part
        // about the entries is not compared here.
        QCOMPARE(issue.doublons.section("Doublons d'arrivant\r\n", 1),
                 QString("Le dossard 12 est présent plusieurs fois dans la course : Seniors - Course H\r\n"
                         "Le dossard 7 est présent plusieurs fois dans la course : Seniors - Course H\r\n"
                         "L'athlète Petit Zoé (sans dossard) est présent plusieurs fois dans la course : "
                         "Jeunes - Poussins\r\n"));
    }

    // Two workstations of one cross. The second received the first's
    // competition as a new competition, and typed two late finishers: one
    // entered on the first, one entered late on the second. The first's own
    // file merged into it adds nothing; the second's adds those two, their
    // entry and athlete, and nothing else twice.
    void mergeOfAWorkstationsFileAddsOnlyWhatIsNew()
    {
        Database poste1;
        poste1.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(poste1, "Cross", 1);
        // Entered before the bibs were given, and never given one.
        poste1.exec(
            "INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete) SELECT e.noepreuvecompetition, "
            "a.noathlete FROM tEpreuveCompetitionInd e, tAthlete a WHERE e.nomepreuve = 'Jeunes' AND a.nom = "
            "'Durand'");
        // Entered on the first, his finish typed on the second.
        poste1.exec("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, prenom) VALUES (?, "
                    "'222222', '001001', 'SE', 'M', 'Blanc', 'Yves')",
                    {no});
        // last_insert_rowid() is the key of the athlete inserted just above, so no other insert on
        // this connection may come between the two statements.
        poste1.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) SELECT "
                    "noepreuvecompetition, last_insert_rowid(), 14 FROM tEpreuveCompetitionInd WHERE nomepreuve = "
                    "'Seniors'");
        // Gives one text per table, such as "tAthlete=4", so a difference in the comparison names
        // its table.
        const auto comptes = [](Database &db) {
            QStringList c;
            for (const QString &table : exchange::tablesFichierCompetition())
                c << table + '=' + db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toString();
            return c;
        };
        const QStringList avant = comptes(poste1);
        const QString propre = exporter(poste1, no);
        test::ScriptedInteraction ui;
        const auto fusion = [&](const QString &f) {
            return exchange::ImporterFichierCompetition(
                poste1, ui, f, options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        };
        // Each row of the file is already there, the entry without bib included. It has no bib to
        // be recognised by and must still not be added again.
        exchange::IssueImportCompetition issue = fusion(propre);
        QVERIFY(issue.importe);
        QCOMPARE(comptes(poste1), avant);
        QVERIFY2(issue.doublons.contains("\r\nDoublons d'arrivant\r\nLe dossard 12 est présent plusieurs fois dans la "
                                         "course : Seniors - Course H\r\n"),
                 qPrintable(issue.doublons));

        Database poste2;
        poste2.open(m_copies.copy());
        // The second workstation starts from the first's own file, so the two share their
        // athletes, entries and results but have their own keys. That is why the race and entries
        // are looked up there by name and bib.
        const exchange::IssueImportCompetition recu =
            exchange::ImporterFichierCompetition(poste2, ui, propre, options());
        QVERIFY(recu.importe);
        const QVariant courseH = poste2.scalar("SELECT nocourse FROM tCourse WHERE nomcourse = 'Course H'");
        // The athlete and his entry with bib 14 came with the file; only this finish is new. Bib
        // 15 below is new as a whole: athlete, entry and finish.
        poste2.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) SELECT "
                    "noengagement, ?, '33''00''''', 193000, 3 FROM tEngagement_Individuel WHERE dossard = 14",
                    {courseH});
        poste2.exec("INSERT INTO tAthlete (nocompetition, nolicence, noclub, categorie, sexe, nom, prenom) VALUES (?, "
                    "'333333', '001001', 'SE', 'M', 'Roux', 'Paul')",
                    {recu.noCompetition});
        poste2.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) SELECT "
                    "noepreuvecompetition, last_insert_rowid(), 15 FROM tEpreuveCompetitionInd WHERE nomepreuve = "
                    "'Seniors'");
        poste2.exec("INSERT INTO tResultat (noengagement, nocourse, performance, performancen, place) SELECT "
                    "noengagement, ?, '34''00''''', 194000, 4 FROM tEngagement_Individuel WHERE dossard = 15",
                    {courseH});
        issue = fusion(exporter(poste2, recu.noCompetition));
        QVERIFY(issue.importe);
        // Starts from the counts before the first merge and changes three: one athlete more, 4 to
        // 5, one entry more, 5 to 6, and two results more, 3 to 5. Each replaced text must be
        // found, so the numbers follow the rows typed above.
        QStringList attendu = avant;
        attendu.replace(attendu.indexOf("tAthlete=4"), "tAthlete=5");
        attendu.replace(attendu.indexOf("tEngagement_Individuel=5"), "tEngagement_Individuel=6");
        attendu.replace(attendu.indexOf("tResultat=3"), "tResultat=5");
        QCOMPARE(comptes(poste1), attendu);
        // The places show that the two late finishers come behind the two already there, each
        // under his own bib.
        QCOMPARE(test::firstColumn(poste1, "SELECT e.dossard || ':' || r.place FROM tResultat r JOIN "
                                           "tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN tCourse "
                                           "c ON c.nocourse = r.nocourse WHERE c.nomcourse = 'Course H' ORDER BY "
                                           "r.place"),
                 (QStringList{"12:1", "7:2", "14:3", "15:4"}));
        // For bib 14 only the wording about a repeated finish is excluded, since his entry exists
        // on both sides and may be told as such ("est déjà présent"). Bib 15 is unknown to the
        // first workstation and must not be mentioned at all.
        QVERIFY(!issue.doublons.contains("dossard 14 est présent") && !issue.doublons.contains("dossard 15"));
        QVERIFY(firstColumnEmpty(poste1, "PRAGMA foreign_key_check"));
    }

    // Two installations of one cross. The receiving one has Élodie Martin,
    // licence 3000001, arrived first, and Chloé Bernard, without licence,
    // not arrived yet; the other has another Élodie Martin of the same club
    // and year, licence 3000002, and Chloé Bernard, arrived third. Each
    // typed the club's name its own way. The merge keeps two Élodie Martin
    // with their finishes, one club, one Chloé Bernard with her finish.
    void mergeOfTwoInstallationsKeepsNamesakesAndOneClub_data()
    {
        QTest::addColumn<QString>("clubRecu");
        QTest::newRow("le même nom de club") << "Saint-Étienne Athlé";
        QTest::newRow("le club sans accents, en capitales") << "SAINT-ETIENNE ATHLE";
    }
    void mergeOfTwoInstallationsKeepsNamesakesAndOneClub()
    {
        QFETCH(QString, clubRecu);
        Database autre;
        autre.open(m_copies.copy());
        // In the file the club's name is the one under test, and the other Élodie is typed without
        // accent. Her licence ends in 2 where the one here ends in 1, which is what keeps the two
        // apart.
        const QString f = exporter(
            autre, crossDeLaLoire(autre, clubRecu,
                                  {{"MARTIN", "Elodie", "3000002", 102, 2}, {"BERNARD", "Chloé", "", 103, 3}}));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = crossDeLaLoire(cible, "Saint-Étienne Athlé",
                                         {{"MARTIN", "Élodie", "3000001", 101, 1}, {"BERNARD", "Chloé", "", 103, 0}});
        const auto issue = fusionner(cible, no, f);
        QVERIFY(issue.importe);
        // Chloé's entry is on both sides, so it is told as a repeat. Her finish is not, since she
        // had none here, and bib 102 is new, so there is no part about finishers.
        QCOMPARE(issue.doublons,
                 QString("Doublons d'engagement\r\nLe dossard 103 est déjà présent dans la liste d'engagé(e)s : "
                         "Femmes\r\n"));
        // The two spellings end as one club, and the name typed in the receiving installation is
        // kept.
        QCOMPARE(test::firstColumn(cible, "SELECT noclub || ' ' || nomclub FROM tClub WHERE noclub LIKE '042%'"),
                 QStringList{"04201A Saint-Étienne Athlé"});
        // In key order the two runners of the target keep their places in the list, and the Élodie
        // of the file comes after them as an added athlete.
        QCOMPARE(
            test::firstColumn(cible,
                              "SELECT nom || ' ' || prenom || ' ' || COALESCE(nolicence, '-') || ' ' || noclub "
                              "FROM tAthlete WHERE nocompetition = ? ORDER BY noathlete",
                              {no}),
            (QStringList{"MARTIN Élodie 3000001 04201A", "BERNARD Chloé - 04201A", "MARTIN Elodie 3000002 04201A"}));
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT r.place || ' ' || e.dossard || ' ' || a.prenom FROM tResultat r JOIN "
                                   "tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN tAthlete a ON "
                                   "a.noathlete = e.noathlete ORDER BY r.place"),
                 (QStringList{"1 101 Élodie", "2 102 Elodie", "3 103 Chloé"}));
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
    }

    // Two workstations of one cross, each with an Élodie Martin of one club
    // and year, merged. Found by their names (a licence missing), they are
    // one athlete, unless each finished in the event under her own bib: two
    // bibs that both finished are two runners, each keeping her entry and
    // finish, and "Calcul place" numbers both. Found by their licence, they
    // are one person: her second finish is a repeat, told and left out.
    void mergeKeepsTwoBibsThatFinished_data()
    {
        // The first two columns are the runners in the target and in the file; the others are the
        // athletes expected after the merge, the finishes once the places are computed again, and
        // the exact text about duplicates.
        QTest::addColumn<QList<Coureuse>>("ici");
        QTest::addColumn<QList<Coureuse>>("recues");
        QTest::addColumn<QStringList>("athletes");
        QTest::addColumn<QStringList>("arrivees");
        QTest::addColumn<QString>("doublons");
        const Coureuse sansLicence901{"MARTIN", "Élodie", "", 901, 1};
        // The %1 is filled in by the cases that expect this text, with the bib that the file's
        // finisher wears.
        const QString arrivant = "\r\nDoublons d'arrivant\r\nLe dossard %1 est présent plusieurs fois dans la "
                                 "course : Femmes - Seniors F\r\n";
        // The names agree and a licence is missing on one side, which would normally make one
        // athlete. Both bibs finished, so they stay two, and nothing is told as a repeat.
        QTest::newRow("deux dossards arrivés")
            << QList<Coureuse>{sansLicence901} << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 902, 2}}
            << QStringList{"MARTIN Élodie -", "MARTIN Elodie 3000002"}
            << QStringList{"1 901 Élodie -", "2 902 Elodie 3000002"} << QString();
        QTest::newRow("le même dossard")
            << QList<Coureuse>{sansLicence901} << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 901, 2}}
            << QStringList{"MARTIN Élodie -"} << QStringList{"1 901 Élodie -"}
            << "Doublons d'engagement\r\nLe dossard 901 est déjà présent dans la liste d'engagé(e)s : Femmes\r\n" +
                   arrivant.arg(901);
        // Only one of the two bibs finished, so the names decide and there is one athlete, who
        // keeps the finish she has here under 901.
        QTest::newRow("arrivée ici, seulement engagée là-bas")
            << QList<Coureuse>{sansLicence901} << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 902, 0}}
            << QStringList{"MARTIN Élodie -"} << QStringList{"1 901 Élodie -"} << QString();
        // The finish under 902 comes from the file but belongs to the athlete already here, who
        // therefore still shows no licence. It was second in the file; alone in the race it is
        // first.
        QTest::newRow("seulement engagée ici, arrivée là-bas")
            << QList<Coureuse>{{"MARTIN", "Élodie", "", 901, 0}}
            << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 902, 2}} << QStringList{"MARTIN Élodie -"}
            << QStringList{"1 902 Élodie -"} << QString();
        // The same licence outweighs the two finished bibs: the finish under 902 is left out, and
        // the text names that bib.
        QTest::newRow("la même licence, deux dossards arrivés")
            << QList<Coureuse>{{"MARTIN", "Élodie", "3000002", 901, 1}}
            << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 902, 2}} << QStringList{"MARTIN Élodie 3000002"}
            << QStringList{"1 901 Élodie 3000002"} << arrivant.arg(902);
        // Both namesakes typed on the other workstation: the first added is
        // not taken for the second either.
        QTest::newRow("deux homonymes reçus")
            << QList<Coureuse>{} << QList<Coureuse>{sansLicence901, {"MARTIN", "Élodie", "", 902, 2}}
            << QStringList{"MARTIN Élodie -", "MARTIN Élodie -"} << QStringList{"1 901 Élodie -", "2 902 Élodie -"}
            << QString();
    }
    void mergeKeepsTwoBibsThatFinished()
    {
        QFETCH(QList<Coureuse>, ici);
        QFETCH(QList<Coureuse>, recues);
        QFETCH(QStringList, athletes);
        QFETCH(QStringList, arrivees);
        QFETCH(QString, doublons);
        Database autre;
        autre.open(m_copies.copy());
        const QString f = exporter(autre, crossDeLaLoire(autre, "Saint-Étienne Athlé", recues));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = crossDeLaLoire(cible, "Saint-Étienne Athlé", ici);
        const auto issue = fusionner(cible, no, f);
        QVERIFY(issue.importe);
        QCOMPARE(issue.doublons, doublons);
        QCOMPARE(test::firstColumn(cible,
                                   "SELECT nom || ' ' || prenom || ' ' || COALESCE(nolicence, '-') FROM tAthlete "
                                   "WHERE nocompetition = ? ORDER BY noathlete",
                                   {no}),
                 athletes);
        // Each finish under its own bib and athlete, every runner placed.
        cible.exec("UPDATE tResultat SET place = NULL");
        // The places were cleared just above, so they are computed from the times and not taken
        // from the file. A finish that was lost, or one stored twice, would then show in the
        // numbering.
        rules::CalculerPlace(cible, cible.scalar("SELECT nocourse FROM tCourse WHERE nomcourse = 'Seniors F'").toInt());
        QCOMPARE(test::firstColumn(cible, "SELECT r.place || ' ' || e.dossard || ' ' || a.prenom || ' ' || "
                                          "COALESCE(a.nolicence, '-') FROM tResultat r JOIN tEngagement_Individuel e "
                                          "ON e.noengagement = r.noengagement JOIN tAthlete a ON a.noathlete = "
                                          "e.noathlete ORDER BY r.place"),
                 arrivees);
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
    }

    // Namesakes on both workstations' lists, their finishes typed on the
    // other: every bib that finished keeps its finish, each athlete her own
    // entries, found by the bib she wears here whatever the order of the
    // file; no finish told as a repeat.
    void mergeKeepsEachNamesakeUnderHerBib_data()
    {
        QTest::addColumn<bool>("ekiden");
        QTest::addColumn<QList<Coureuse>>("ici");
        QTest::addColumn<QList<Coureuse>>("recues");
        QTest::addColumn<QStringList>("athletes");
        QTest::addColumn<QString>("doublons");
        // The lines follow the order of the list given, which is the order of the runners in the
        // file; the case with 903 first expects its text the same way.
        const auto dejaPresents = [](const QList<int> &dossards) {
            QString texte = "Doublons d'engagement\r\n";
            for (int d : dossards)
                texte += QString("Le dossard %1 est déjà présent dans la liste d'engagé(e)s : Femmes\r\n").arg(d);
            return texte;
        };
        const Coureuse licenciee902{"MARTIN", "Elodie", "3000002", 902, 0};
        const Coureuse sansLicence901{"MARTIN", "Élodie", "", 901, 0};
        // Both runners are in both databases and neither has finished here. The licensed one must
        // get the finish of 902 and the other that of 901, although their names differ only by an
        // accent.
        QTest::newRow("licenciée 902, sans licence 901")
            << false << QList<Coureuse>{licenciee902, sansLicence901}
            << QList<Coureuse>{{"MARTIN", "Elodie", "3000002", 902, 2}, {"MARTIN", "Élodie", "", 901, 1}}
            << QStringList{"MARTIN Elodie 3000002 : 902*", "MARTIN Élodie - : 901*"} << dejaPresents({902, 901});
        const QList<Coureuse> sansLicence902et903{{"MARTIN", "Élodie", "", 902, 0}, {"MARTIN", "Élodie", "", 903, 0}};
        const QStringList arrivees902et903{"MARTIN Élodie - : 902*", "MARTIN Élodie - : 903*"};
        QTest::newRow("deux sans licence, 902 et 903")
            << false << sansLicence902et903
            << QList<Coureuse>{{"MARTIN", "Élodie", "", 902, 1}, {"MARTIN", "Élodie", "", 903, 2}} << arrivees902et903
            << dejaPresents({902, 903});
        // The same runners as in the case before, with the file turned round. The athletes and
        // their stars must not change; only the order of the messages does.
        QTest::newRow("deux sans licence, 903 la première du fichier")
            << false << sansLicence902et903
            << QList<Coureuse>{{"MARTIN", "Élodie", "", 903, 2}, {"MARTIN", "Élodie", "", 902, 1}} << arrivees902et903
            << dejaPresents({903, 902});
        // One runner here, three of that name in the file. The one who wears 901 is matched, and
        // the other two bibs, which finished, become two athletes of their own.
        QTest::newRow("901 non arrivée, 902 et 903 arrivées")
            << false << QList<Coureuse>{sansLicence901}
            << QList<Coureuse>{sansLicence901, {"MARTIN", "Élodie", "", 902, 1}, {"MARTIN", "Élodie", "", 903, 2}}
            << QStringList{"MARTIN Élodie - : 901", "MARTIN Élodie - : 902*", "MARTIN Élodie - : 903*"}
            << dejaPresents({901});
        // The bib gives the team and the leg, so both Martin run the first leg, 101 for one team
        // and 103 for the other. Nobody has finished in this list.
        const QList<Coureuse> relais{{"MARTIN", "Élodie", "", 101, 0},
                                     {"DUPONT", "Anne", "", 102, 0},
                                     {"MARTIN", "Élodie", "", 103, 0},
                                     {"DURAND", "Lucie", "", 104, 0}};
        const QStringList relaisArrivees{"MARTIN Élodie - : 101*", "DUPONT Anne - : 102", "MARTIN Élodie - : 103*",
                                         "DURAND Lucie - : 104"};
        QTest::newRow("Ekiden, deux homonymes au relais 1") << true << relais
                                                            << QList<Coureuse>{{"MARTIN", "Élodie", "", 101, 1},
                                                                               {"DUPONT", "Anne", "", 102, 0},
                                                                               {"MARTIN", "Élodie", "", 103, 2},
                                                                               {"DURAND", "Lucie", "", 104, 0}}
                                                            << relaisArrivees << QString();
        // The file starts with the second team, yet the expected athletes stay in the order of the
        // target. The list of entries is replaced, but its runners are found again and keep their
        // keys.
        QTest::newRow("Ekiden, 103 la première du fichier") << true << relais
                                                            << QList<Coureuse>{{"MARTIN", "Élodie", "", 103, 2},
                                                                               {"DURAND", "Lucie", "", 104, 0},
                                                                               {"MARTIN", "Élodie", "", 101, 1},
                                                                               {"DUPONT", "Anne", "", 102, 0}}
                                                            << relaisArrivees << QString();
        // A namesake entered without bib there, whichever comes first in the
        // file, never takes the athlete who wears here a bib of the file:
        // every bib is matched before any name, so that bib's entry and
        // finish stay hers and the one without bib is another athlete.
        const Coureuse sansDossard{"MARTIN", "Élodie", "", 0, 0};
        const Coureuse arrivee901{"MARTIN", "Élodie", "", 901, 1};
        const QList<Coureuse> ici901{{"MARTIN", "Élodie", "", 901, 0}};
        // The second athlete has an entry without bib, which shows as nothing after the colon.
        // That line must come from the file's runner, not from the one who wears 901 here.
        const QStringList sansDossardAjoutee{"MARTIN Élodie - : 901*", "MARTIN Élodie - : "};
        QTest::newRow("sans dossard la première du fichier")
            << false << ici901 << QList<Coureuse>{sansDossard, arrivee901} << sansDossardAjoutee << dejaPresents({901});
        QTest::newRow("901 la première du fichier, une sans dossard")
            << false << ici901 << QList<Coureuse>{arrivee901, sansDossard} << sansDossardAjoutee << dejaPresents({901});
        // The licence is known only here, so bib 901 is what links the two. The runner without bib
        // comes first in the file and must not be taken for the licensed one because of her name.
        QTest::newRow("licenciée ici, sans licence dans le fichier")
            << false << QList<Coureuse>{{"MARTIN", "Élodie", "3000001", 901, 0}}
            << QList<Coureuse>{sansDossard, arrivee901}
            << QStringList{"MARTIN Élodie 3000001 : 901*", "MARTIN Élodie - : "} << dejaPresents({901});
        // Here the licence is on the file's runner without bib. She becomes a new athlete with
        // that licence, and the one who wears 901 stays without.
        QTest::newRow("licenciée dans le fichier, sans dossard")
            << false << ici901 << QList<Coureuse>{{"MARTIN", "Élodie", "3000009", 0, 0}, arrivee901}
            << QStringList{"MARTIN Élodie - : 901*", "MARTIN Élodie 3000009 : "} << dejaPresents({901});
        // A name stored with a blank around it (before names were trimmed,
        // or by an older program) is the same name: she is the athlete of
        // her bib, her finish hers (an athlete without entry was added and
        // her finish left out as another's).
        QTest::newRow("un prénom stocké avec un blanc ici")
            << false << QList<Coureuse>{{"MARTIN", "Élodie ", "", 901, 0}} << QList<Coureuse>{arrivee901}
            << QStringList{"MARTIN Élodie  - : 901*"} << dejaPresents({901});
        QTest::newRow("un nom reçu avec un blanc")
            << false << ici901 << QList<Coureuse>{{" MARTIN", "Élodie", "", 901, 1}}
            << QStringList{"MARTIN Élodie - : 901*"} << dejaPresents({901});
        // Entered here without bib, given bib 130 and a finish there: one
        // entry, which takes the bib (a second entry listed him twice).
        QTest::newRow("engagé sans dossard ici, dossard et arrivée là-bas")
            << false << QList<Coureuse>{{"DUPONT", "Luc", "", 0, 0}, {"MARTIN", "Élodie", "", 901, 0}}
            << QList<Coureuse>{{"DUPONT", "Luc", "", 130, 1}, {"MARTIN", "Élodie", "", 901, 2}}
            << QStringList{"DUPONT Luc - : 130*", "MARTIN Élodie - : 901*"} << dejaPresents({901});
        QTest::newRow("la même licence des deux côtés, une sans dossard")
            << false << QList<Coureuse>{{"MARTIN", "Élodie", "3000001", 901, 0}}
            << QList<Coureuse>{sansDossard, {"MARTIN", "Élodie", "3000001", 901, 1}}
            << QStringList{"MARTIN Élodie 3000001 : 901*", "MARTIN Élodie - : "} << dejaPresents({901});
    }
    void mergeKeepsEachNamesakeUnderHerBib()
    {
        QFETCH(bool, ekiden);
        QFETCH(QList<Coureuse>, ici);
        QFETCH(QList<Coureuse>, recues);
        QFETCH(QStringList, athletes);
        QFETCH(QString, doublons);
        // Source and target are filled by the same function, so they differ only in the runners
        // given.
        const auto remplir = [ekiden](Database &db, const QList<Coureuse> &coureuses) {
            return ekiden ? ekidenDeLaLoire(db, coureuses) : crossDeLaLoire(db, "Saint-Étienne Athlé", coureuses);
        };
        Database autre;
        autre.open(m_copies.copy());
        const QString f = exporter(autre, remplir(autre, recues));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = remplir(cible, ici);
        test::ScriptedInteraction ui;
        // The Ekiden list here is replaced by the file's.
        if (ekiden)
            ui.answer(Answer::Yes);
        const auto issue = exchange::ImporterFichierCompetition(
            cible, ui, f, options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        QVERIFY(issue.importe);
        // The question about the list already there is asked for the Ekiden only; the cross must
        // merge without a box.
        QCOMPARE(ui.messageTexts().size(), ekiden ? 1 : 0);
        QCOMPARE(issue.doublons, doublons);
        // The strongest check of the test: it shows in one list who exists, which bibs she has and
        // which of them finished, so a finish given to the wrong namesake cannot go unseen.
        QCOMPARE(dossardsParAthlete(cible, no), athletes);
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
    }

    // A bib entered without athlete on both workstations is one entry: the
    // file's finish of it joins the entry there, told as a bib already
    // entered, not as another athlete's.
    void mergeOfAnEntryWithoutAthlete()
    {
        // Adds an entry with bib 1 and no athlete and returns its key. With a place above 0 it
        // also adds a finish in the event's race, found through the event, so the competition
        // should have a single one.
        const auto sansAthlete = [](Database &db, qint64 no, int place) {
            const QVariant epreuve =
                db.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionInd WHERE nocompetition = ?", {no});
            const qint64 g = db.insert(
                "INSERT INTO tEngagement_Individuel (noepreuvecompetition, dossard) VALUES (?, 1)", {epreuve});
            if (place > 0)
                db.exec("INSERT INTO tResultat (noengagement, nocourse, place) SELECT ?, nocourse, ? FROM tCourse "
                        "WHERE noepreuvecompetitionind = ?",
                        {g, place, epreuve});
            return g;
        };
        Database autre;
        autre.open(m_copies.copy());
        const qint64 noAutre = crossDeLaLoire(autre, "Saint-Étienne Athlé", {});
        // The finish exists only in the file; the target's entry below is made with place 0 and
        // has none.
        sansAthlete(autre, noAutre, 1);
        const QString f = exporter(autre, noAutre);
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = crossDeLaLoire(cible, "Saint-Étienne Athlé", {});
        const qint64 engagement = sansAthlete(cible, no, 0);
        const auto issue = fusionner(cible, no, f);
        QVERIFY(issue.importe);
        QCOMPARE(issue.doublons,
                 QString("Doublons d'engagement\r\nLe dossard 1 est déjà présent dans la liste d'engagé(e)s : "
                         "Femmes\r\n"));
        // The key is compared, not only the count: the entry already here must remain, and not be
        // replaced by the file's.
        QCOMPARE(test::firstColumn(cible, "SELECT noengagement FROM tEngagement_Individuel"),
                 QStringList{QString::number(engagement)});
        // The file's finish now hangs from the key of the entry that was here, with its place.
        QCOMPARE(test::firstColumn(cible, "SELECT noengagement || ' ' || place FROM tResultat"),
                 QStringList{QString::number(engagement) + " 1"});
    }

    // The export's bar: 4, 8 ... 88 over the 22 tables copied, 90 once the
    // file is complete, 100 once it is in its place.
    void exportMovesTheBarTableByTable()
    {
        Database source;
        source.open(m_copies.copy());
        const qint64 no = remplirIndividuelle(source, "Source");
        test::ScriptedInteraction ui;
        exchange::ExporterFichierCompetition(source, ui, fichier(), static_cast<qint32>(no));
        // The list opens with the 0 that comes before the first table. The loop adds 22 steps of
        // 4, and the two last values follow, so the order and number of the reports are fixed as
        // well as their range.
        QList<int> attendu{0};
        for (int pas = 4; pas <= 88; pas += 4)
            attendu << pas;
        attendu << 90 << 100;
        QCOMPARE(ui.progressValues, attendu);
        QVERIFY(!ui.progressVisible);
    }

    // The bar follows each table: back to 0 as the table starts, then each
    // row's position in it; the record candidates and the podiums move it
    // on from where it stands.
    void importMovesTheBarTableByTable()
    {
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirIndividuelle(source, "Source"));
        Database cible;
        cible.open(m_copies.copy());
        test::ScriptedInteraction ui;
        // The target has no competition of its own here, so each row the bar passes comes from the
        // file.
        QVERIFY(exchange::ImporterFichierCompetition(cible, ui, f, options()).importe);
        // Clubs 2, officials 2, events 2 and 0, races 3, criteria 2,
        // athletes 3, teams 2, entries 3, Ekiden entries and legs 0,
        // filters 1 and 1, team results 2, results 3, laps 2, then record
        // candidates 1 and podiums 2 without going back to 0, network
        // ranges 2.
        const QList<int> attendu{0, 0, 50, 0,  0, 50, 0,  0, 50, 0,  0,  0, 33, 67, 0, 0, 50,
                                 0, 0, 33, 67, 0, 0,  50, 0, 0,  33, 67, 0, 0,  0,  0, 0, 0,
                                 0, 0, 50, 0,  0, 33, 67, 0, 0,  50, 0,  0, 50, 0,  0, 50};
        // A table first gives 0, then 100 * i / n for its row i, counted from 0 and rounded: two
        // rows give 0, 0, 50 and three give 0, 0, 33, 67. An empty table gives a single 0. The
        // list therefore changes when a row is added to the fixture.
        QCOMPARE(ui.progressValues, attendu);
        QVERIFY(!ui.progressVisible);
    }

    void mergeKeepsOrReplacesAnEkidenList_data()
    {
        QTest::addColumn<bool>("remplacer");
        QTest::newRow("gardée") << false;
        QTest::newRow("remplacée") << true;
    }
    void mergeKeepsOrReplacesAnEkidenList()
    {
        QFETCH(bool, remplacer);
        Database source;
        source.open(m_copies.copy());
        const QString f = exporter(source, remplirEkiden(source, "Source"));
        Database cible;
        cible.open(m_copies.copy());
        const qint64 no = remplirEkiden(cible, "Cible");
        // The target loses one leg, so the number of legs tells the two answers apart: 3 when its
        // list is kept, 4 when the file's replaces it.
        cible.exec("DELETE FROM tCompositionRelais WHERE dossard = 4");
        const qint64 ancienne = cible.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionEk").toLongLong();
        test::ScriptedInteraction ui;
        ui.answer(remplacer ? Answer::Yes : Answer::No);
        const auto issue = exchange::ImporterFichierCompetition(
            cible, ui, f, options(ModeImportCompetition::Fusion, static_cast<qint32>(no)));
        QVERIFY(issue.importe);
        QCOMPARE(ui.messageTexts(),
                 QStringList{"La liste d'engagé(e)s suivante est déjà présente dans la compétition : Ekiden de la "
                             "ville\r\nSi vous choisissez Oui, toutes les données de cette liste d'engagé(e)s "
                             "seront remplacées.\r\nSi vous choisissez Non, aucune mise à jour ne sera faite sur "
                             "cette liste d'engagé(e)s."});
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tEpreuveCompetitionEk").toInt(), 1);
        // Replacing makes a new event with a new key; keeping leaves the old key. The count above
        // shows that there is one event either way.
        QCOMPARE(cible.scalar("SELECT noepreuvecompetition FROM tEpreuveCompetitionEk").toLongLong() == ancienne,
                 !remplacer);
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tCompositionRelais").toInt(), remplacer ? 4 : 3);
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tEngagementEkiden").toInt(), 2);
        // The criteria and the podium are counted in both cases: they must neither double when the
        // list is kept nor disappear when it is replaced.
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tQualifCourse").toInt(), 1);
        QCOMPARE(cible.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 1);
        QVERIFY(firstColumnEmpty(cible, "PRAGMA foreign_key_check"));
    }

private:
    static bool firstColumnEmpty(Database &db, const QString &sql) { return test::firstColumn(db, sql).isEmpty(); }
};

// Runs the tests with a core application and no graphical one, so they need no display.
QTEST_GUILESS_MAIN(TestCompetitionFile)
#include "tst_competitionfile.moc"
