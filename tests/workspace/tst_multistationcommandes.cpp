// Two workstations on one base, for what is not typed in a box (the boxes
// of every window are swept in tst_typedboxes): the rows a command deletes,
// the row a command starts from, the form of an entry given another runner,
// and the writes that read the race in their own transaction (the numbering,
// the bib assignment, a list of bibs imported). The other workstation is a
// second connection on the base file.
//
// A row is deleted only while it holds what this workstation read of it: one
// another workstation changed since stays, shown as it stands, and that is
// told once; one it deleted is gone as asked, without a word. A command is
// run from a row only while it still holds what was read (its time, its
// place, its runner). A write that reads its rows in its own transaction is
// refused, rolled back and told while another workstation writes.

#include "core/Performance.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "grid/Grille.h"
#include "model/competition/DataControls.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "rules/AffectationDossards.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/HeldFile.h"
#include "testsupport/ProgramRun.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryFormPage.h"
#include "workspace/ui/EntryListPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace qp;
using namespace qp::test;
using competition::NodeType;
using grid::Grille;

namespace
{

// The other workstation: its own connection on the base, its write made at
// once (the links to the reference rows left unchecked, as another program
// may leave them).
void autrePoste(Database &db, const QString &sql, const QVariantList &params)
{
    Database poste;
    poste.open(db.path());
    poste.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    poste.exec(sql, params);
}

qsizetype ditsParUnAutrePoste(const ScriptedInteraction &ui)
{
    qsizetype n = 0;
    for (const auto &m : ui.messages)
        n += m.text.contains(QStringLiteral("autre poste"));
    for (const auto &e : ui.errorDialogs)
        n += e.message.contains(QStringLiteral("autre poste"));
    return n;
}

struct Banc : BancCompetitions {
    Banc()
    {
        croisement();
        // An entry without result, which can be deleted.
        const QVariant epreuve = scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse});
        const qint64 athlete = insert("INSERT INTO tAthlete (nocompetition, nom, prenom, anneenaissance, categorie, "
                                      "sexe, nationalite) VALUES (?, 'ROBERT', 'Eve', '1991', 'SE', 'F', 'FRA')",
                                      {cross});
        insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, typeengagement) "
               "VALUES (?, ?, 5, 0, 'E')",
               {epreuve, athlete});
        ouvrirCompetition(cross);
    }

    QString cleDe(NodeType type)
    {
        for (const QString &cle : noeuds())
            if (competition::isNodeType(cle, type))
                return cle;
        return {};
    }

    // The node shown, the row of `key` current in its grid.
    grid::GridModel *montrer(NodeType type, Grille grille, const QVariant &key)
    {
        cliquer(cleDe(type));
        competition::DataControls &d = ws().state().donnees();
        grid::GridModel *m = d.model(grille);
        if (!m)
            return nullptr;
        const int row = m->rowOfKey(key);
        if (row < 0)
            return nullptr;
        d.moveTo(grille, row);
        d.setSelectedRows(grille, {row});
        return m;
    }

    QList<QVariantList> lignes(const QString &table)
    {
        QList<QVariantList> out;
        QSqlQuery q = db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i);
            out << l;
        }
        return out;
    }
};

} // namespace

class TestMultiStationCommandes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsDeletedOnlyAsRead_data();
    void rowsDeletedOnlyAsRead();
    void commandsRunOnlyFromTheRowAsRead_data();
    void commandsRunOnlyFromTheRowAsRead();
    void entryGivenAnotherRunnerElsewhere();
    void runnerTakenOffTheEntryOnlyAsRead_data();
    void runnerTakenOffTheEntryOnlyAsRead();
    void writesOfTheWholeRaceRefusedWhileAnotherWrites_data();
    void writesOfTheWholeRaceRefusedWhileAnotherWrites();
};

// Each deletion command on a row another workstation changed (a value of
// its own) or deleted since the grid read it.
void TestMultiStationCommandes::rowsDeletedOnlyAsRead_data()
{
    QTest::addColumn<int>("noeud");
    QTest::addColumn<int>("grille");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("ligne");      // the row's key, selected from the table
    QTest::addColumn<QString>("changement"); // what the other workstation writes on it
    struct Cas {
        const char *nom;
        NodeType noeud;
        Grille grille;
        const char *commande, *table, *ligne, *changement;
    };
    const Cas cas[] = {
        {"athletes", NodeType::Athletes, Grille::Athletes, "DeleteAthlete", "tAthlete",
         "SELECT noathlete FROM tAthlete WHERE nom = 'ROBERT'",
         "UPDATE tAthlete SET ville = 'Nantes' WHERE noathlete = ?"},
        {"entries", NodeType::Entries, Grille::EngagementListe, "DeleteEngagement", "tEngagement_Individuel",
         "SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 5",
         "UPDATE tEngagement_Individuel SET dossard = 55 WHERE noengagement = ?"},
        {"results", NodeType::IndividualResults, Grille::Resultats, "DeleteResultat", "tResultat",
         "SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
         "WHERE e.dossard = 2 AND r.nocourse = (SELECT MIN(nocourse) FROM tCourse)",
         "UPDATE tResultat SET performance = '31''05''''', performancen = 3105 WHERE noresultat = ?"},
        {"teams", NodeType::Teams, Grille::Equipes, "DeleteEquipe", "tEquipe",
         "SELECT noequipe FROM tEquipe WHERE nomequipe = 'US NANTES'",
         "UPDATE tEquipe SET nodept = '085' WHERE noequipe = ?"},
    };
    for (const Cas &c : cas) {
        QTest::newRow(qPrintable(QStringLiteral("%1, changed elsewhere").arg(c.nom)))
            << int(c.noeud) << int(c.grille) << c.commande << c.table << c.ligne << c.changement;
        QTest::newRow(qPrintable(QStringLiteral("%1, deleted elsewhere").arg(c.nom)))
            << int(c.noeud) << int(c.grille) << c.commande << c.table << c.ligne
            << QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(c.table);
    }
}

void TestMultiStationCommandes::rowsDeletedOnlyAsRead()
{
    QFETCH(int, noeud);
    QFETCH(int, grille);
    QFETCH(QString, commande);
    QFETCH(QString, table);
    QFETCH(QString, ligne);
    QFETCH(QString, changement);
    Banc b;
    const QVariant cle = b.scalar(ligne);
    QVERIFY(!cle.isNull());
    QVERIFY(b.montrer(NodeType(noeud), Grille(grille), cle));
    autrePoste(b.db(), changement, {cle});
    const QList<QVariantList> avant = b.lignes(table);
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    for (int i = 0; i < 3; ++i)
        b.ui.answer(Answer::Yes); // the deletion confirmed
    QVERIFY(b.ws().commandes().run(commande));
    b.ui.forgetAnswers();
    const bool supprimee = changement.startsWith(QLatin1String("DELETE"));
    // Changed elsewhere: nothing deleted, and told once; deleted there: gone,
    // nothing told of it, no other row deleted (the results numbered again
    // as a deletion numbers them).
    if (supprimee)
        QCOMPARE(b.lignes(table).size(), avant.size());
    else
        QCOMPARE(b.lignes(table), avant);
    QCOMPARE(ditsParUnAutrePoste(b.ui), supprimee ? 0 : 1);
    if (!supprimee) {
        const QString dit = b.ui.messages.isEmpty() ? b.ui.errorDialogs.last().message : b.ui.messages.last().text;
        QVERIFY2(dit.contains(QStringLiteral("rien n'a été supprimé")), qPrintable(dit));
        // The grid shows the row as it now stands.
        grid::GridModel *m = b.ws().state().donnees().model(Grille(grille));
        QVERIFY(m && m->rowOfKey(cle) >= 0);
    }
}

// A command run from the current result row, which another workstation
// changed since the grid read it (its time for a shift, its place for an
// insertion, its runner for both): refused, nothing written, told once. A
// change of another row leaves the command to run.
void TestMultiStationCommandes::commandsRunOnlyFromTheRowAsRead_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<int>("dossard"); // the row changed elsewhere
    QTest::addColumn<QString>("changement");
    QTest::addColumn<bool>("refusee");
    const char *temps = "UPDATE tResultat SET performance = '31''05''''', performancen = 3105 WHERE noresultat = ?";
    const char *place = "UPDATE tResultat SET place = 7 WHERE noresultat = ?";
    const char *coureur = "UPDATE tResultat SET noengagement = (SELECT noengagement FROM tEngagement_Individuel "
                          "WHERE dossard = 5) WHERE noresultat = ?";
    QTest::newRow("times shifted, its time changed") << "DecaleTempsResBas" << 2 << temps << true;
    QTest::newRow("times shifted, its runner changed") << "DecaleTempsResBas" << 2 << coureur << true;
    QTest::newRow("times shifted, another row changed") << "DecaleTempsResBas" << 3 << temps << false;
    QTest::newRow("row inserted, its place changed") << "InsereResultat" << 2 << place << true;
    QTest::newRow("row inserted, its runner changed") << "InsereResultat" << 2 << coureur << true;
    QTest::newRow("row inserted, another row changed") << "InsereResultat" << 3 << place << false;
}

void TestMultiStationCommandes::commandsRunOnlyFromTheRowAsRead()
{
    QFETCH(QString, commande);
    QFETCH(int, dossard);
    QFETCH(QString, changement);
    QFETCH(bool, refusee);
    Banc b;
    const QString resultat = QStringLiteral(
        "SELECT r.noresultat FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
        "WHERE e.dossard = ? AND r.nocourse = ?");
    const QVariant courante = b.scalar(resultat, {2, b.noCourse});
    const QVariant changee = b.scalar(resultat, {dossard, b.noCourse});
    QVERIFY(b.montrer(NodeType::IndividualResults, Grille::Resultats, courante));
    autrePoste(b.db(), changement, {changee});
    const QList<QVariantList> avant = b.lignes(QStringLiteral("tResultat"));
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    QVERIFY(b.ws().commandes().run(commande));
    if (refusee) {
        QCOMPARE(b.lignes(QStringLiteral("tResultat")), avant);
        QCOMPARE(ditsParUnAutrePoste(b.ui), 1);
    } else {
        QVERIFY(b.lignes(QStringLiteral("tResultat")) != avant);
        QCOMPARE(ditsParUnAutrePoste(b.ui), 0);
    }
}

// The entry form shows bib 2's entry (MARTIN); another workstation puts
// another runner on that entry, then this one types a town and saves: the
// town goes onto neither runner, the entry keeps the other's runner, and
// that is told once.
void TestMultiStationCommandes::entryGivenAnotherRunnerElsewhere()
{
    Banc b;
    const QVariant entree = b.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 2");
    QVERIFY(b.montrer(NodeType::Entries, Grille::EngagementListe, entree));
    auto *liste = qobject_cast<workspace::EntryListPage *>(b.compet()->currentPage());
    QVERIFY(liste);
    QTest::mouseClick(liste->button(1), Qt::LeftButton);
    auto *fiche = qobject_cast<workspace::EntryFormPage *>(b.compet()->currentPage());
    QVERIFY(fiche);
    auto *ville = fiche->findChild<QLineEdit *>(QStringLiteral("txt_ville"));
    QVERIFY(ville && ville->isVisible());
    const QVariant robert = b.scalar("SELECT noathlete FROM tAthlete WHERE nom = 'ROBERT'");
    autrePoste(b.db(), QStringLiteral("UPDATE tEngagement_Individuel SET noathlete = ? WHERE noengagement = ?"),
               {robert, entree});
    const QList<QVariantList> athletes = b.lignes(QStringLiteral("tAthlete"));
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    ville->setFocus();
    ville->selectAll();
    QTest::keyClicks(ville, QStringLiteral("Rennes"));
    QPushButton *enregistrer = fiche->findChild<QPushButton *>(QStringLiteral("cmdActionInfoAthleteEngagement(1)"));
    QVERIFY(enregistrer && enregistrer->isVisible());
    QTest::mouseClick(enregistrer, Qt::LeftButton);
    QCOMPARE(b.lignes(QStringLiteral("tAthlete")), athletes);
    QCOMPARE(b.scalar("SELECT noathlete FROM tEngagement_Individuel WHERE noengagement = ?", {entree}), robert);
    QCOMPARE(ditsParUnAutrePoste(b.ui), 1);
}

// "Effacer l'engagement" on bib 2's entry (MARTIN), from the list's command
// or the form's button, after another workstation put another runner on
// that entry, deleted it, or changed a value the command does not write: the
// runner is taken off only while the entry holds the runner and bib read;
// else nothing written, told once (changed, or deleted), the entry shown as
// it now stands.
void TestMultiStationCommandes::runnerTakenOffTheEntryOnlyAsRead_data()
{
    QTest::addColumn<bool>("fiche"); // from the entry form's "Effacer"
    QTest::addColumn<QString>("changement");
    QTest::addColumn<QString>("dit"); // what is told of it (nothing when empty)
    const char *coureur = "UPDATE tEngagement_Individuel SET noathlete = (SELECT noathlete FROM tAthlete WHERE "
                          "nom = 'ROBERT') WHERE noengagement = ?";
    const char *dossard = "UPDATE tEngagement_Individuel SET dossard = 22 WHERE noengagement = ?";
    const char *supprime = "DELETE FROM tEngagement_Individuel WHERE noengagement = ?";
    const char *autre = "UPDATE tEngagement_Individuel SET hc = -1 WHERE noengagement = ?";
    const char *modifiee = "Cette ligne a été modifiée sur un autre poste";
    const char *supprimee = "Cette ligne a été supprimée sur un autre poste";
    for (const bool fiche : {false, true}) {
        const QString voie = fiche ? QStringLiteral("form") : QStringLiteral("list");
        QTest::newRow(qPrintable(voie + QStringLiteral(", its runner changed"))) << fiche << coureur << modifiee;
        QTest::newRow(qPrintable(voie + QStringLiteral(", its bib changed"))) << fiche << dossard << modifiee;
        QTest::newRow(qPrintable(voie + QStringLiteral(", deleted"))) << fiche << supprime << supprimee;
        QTest::newRow(qPrintable(voie + QStringLiteral(", another value changed"))) << fiche << autre << "";
    }
}

void TestMultiStationCommandes::runnerTakenOffTheEntryOnlyAsRead()
{
    QFETCH(bool, fiche);
    QFETCH(QString, changement);
    QFETCH(QString, dit);
    Banc b;
    const QVariant entree = b.scalar("SELECT noengagement FROM tEngagement_Individuel WHERE dossard = 2");
    QVERIFY(b.montrer(NodeType::Entries, Grille::EngagementListe, entree));
    QPushButton *effacer = nullptr;
    if (fiche) {
        auto *liste = qobject_cast<workspace::EntryListPage *>(b.compet()->currentPage());
        QVERIFY(liste);
        QTest::mouseClick(liste->button(1), Qt::LeftButton);
        auto *page = qobject_cast<workspace::EntryFormPage *>(b.compet()->currentPage());
        QVERIFY(page);
        effacer = page->findChild<QPushButton *>(QStringLiteral("cmdActionInfoAthleteEngagement(4)"));
        QVERIFY(effacer && effacer->isVisible());
    }
    autrePoste(b.db(), changement, {entree});
    const QList<QVariantList> avant = b.lignes(QStringLiteral("tEngagement_Individuel"));
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    b.ui.answer(Answer::Yes); // "Vous allez supprimer l'athlète de l'engagement."
    if (fiche)
        QTest::mouseClick(effacer, Qt::LeftButton);
    else
        QVERIFY(b.ws().commandes().run(QStringLiteral("DeleteEngagement_Athlete")));
    b.ui.forgetAnswers();
    const QList<QVariantMap> apres =
        b.db().rows(QStringLiteral("SELECT noathlete FROM tEngagement_Individuel WHERE noengagement = ?"), {entree});
    if (dit.isEmpty()) {
        QCOMPARE(apres.size(), 1);
        QVERIFY(apres.first().value(QStringLiteral("noathlete")).isNull());
        QCOMPARE(ditsParUnAutrePoste(b.ui), 0);
        return;
    }
    QCOMPARE(b.lignes(QStringLiteral("tEngagement_Individuel")), avant);
    QCOMPARE(ditsParUnAutrePoste(b.ui), 1);
    const QString message = b.ui.messages.isEmpty() ? b.ui.errorDialogs.last().message : b.ui.messages.last().text;
    QVERIFY2(message.contains(dit), qPrintable(message));
    // Shown as it now stands: the other's runner and bib, or no row.
    grid::GridModel *m = b.ws().epreuve()->engagements();
    QVERIFY(m);
    const int row = m->rowOfKey(entree);
    if (apres.isEmpty()) {
        QCOMPARE(row, -1);
    } else {
        QVERIFY(row >= 0);
        QCOMPARE(m->value(row, QStringLiteral("noathlete")),
                 b.scalar("SELECT noathlete FROM tEngagement_Individuel WHERE noengagement = ?", {entree}));
        QCOMPARE(m->value(row, QStringLiteral("dossard")),
                 b.scalar("SELECT dossard FROM tEngagement_Individuel WHERE noengagement = ?", {entree}));
    }
}

// The numbering, the bib assignment and a list of bibs imported read the
// race in their own write: while another workstation writes, each is refused
// at once (the wait for the file made nothing), nothing of it kept.
void TestMultiStationCommandes::writesOfTheWholeRaceRefusedWhileAnotherWrites_data()
{
    QTest::addColumn<QString>("ecriture");
    QTest::newRow("numbering") << "numérotation";
    QTest::newRow("bib assignment") << "affectation des dossards";
    QTest::newRow("list of bibs imported") << "liste de dossards";
}

void TestMultiStationCommandes::writesOfTheWholeRaceRefusedWhileAnotherWrites()
{
    QFETCH(QString, ecriture);
    Banc b;
    QVERIFY(b.montrer(NodeType::IndividualResults, Grille::Resultats,
                      b.scalar("SELECT MIN(noresultat) FROM tResultat WHERE nocourse = ?", {b.noCourse})));
    results::PageResultatsInd *s = b.ws().resultat()->saisie();
    QVERIFY(s);
    // Shuffled places the numbering would put back in order.
    b.db().exec("UPDATE tResultat SET place = 10 - place WHERE nocourse = ?", {b.noCourse});
    const QList<QVariantList> resultats = b.lignes(QStringLiteral("tResultat"));
    const QList<QVariantList> engagements = b.lignes(QStringLiteral("tEngagement_Individuel"));
    b.db().exec("PRAGMA busy_timeout = 0");
    HeldFile autre(b.db().path(), HeldFile::Hold::Write);
    QVERIFY(autre.held());
    b.ui.messages.clear();
    b.ui.errorDialogs.clear();
    std::optional<Error> refus;
    try {
        if (ecriture == QLatin1String("numérotation")) {
            s->CalculPlace(0);
        } else if (ecriture == QLatin1String("affectation des dossards")) {
            rules::AffecterDossards(b.db(),
                                    {.noEpreuve = b.scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE "
                                                           "nocourse = ?",
                                                           {b.noCourse})
                                                      .toInt(),
                                     .noCompetition = b.cross},
                                    {.affectation = true, .dossFirst = 100});
        } else {
            s->AfficherBilanListe(s->ImportDossard({exchange::LigneDossardTemps{.ligne = 1, .dossard = 5}},
                                                   [](const MessageBox &) { return Answer::Yes; }));
        }
    } catch (const Error &e) {
        refus = e;
    }
    QVERIFY(autre.release());
    // Nothing of it kept; refused as the base was held (thrown to the
    // command that tells it, or told by the page).
    QCOMPARE(b.lignes(QStringLiteral("tResultat")), resultats);
    QCOMPARE(b.lignes(QStringLiteral("tEngagement_Individuel")), engagements);
    QVERIFY(refus || !b.ui.messages.isEmpty() || !b.ui.errorDialogs.isEmpty());
    if (refus)
        QCOMPARE(refus->number(), kDatabaseBusyNumber);
}

QP_PROGRAM_TEST_MAIN(TestMultiStationCommandes)
#include "tst_multistationcommandes.moc"
