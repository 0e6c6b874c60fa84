// The pages of an Ekiden event, driven as a user does: the team results
// page ranked with "Calcul place", filtered, qualified; the entries page
// composing a team.

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageResultatsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageEngagementsEkiden.h"
#include "workspace/ui/PageResultatsEkiden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::test;

namespace
{
// The program started headless, an Ekiden competition created from the menu.
struct Programme {
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app =
        demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });

    // A new event of the competition, with its default legs.
    events::cEpreuve *nouvelEkiden()
    {
        app->mainWindow().action(shell::menu::nouvelleCompetition(1))->trigger();
        return app->workspace().commandes().run("AddEpreuve") ? app->workspace().epreuve() : nullptr;
    }
};
} // namespace

class TestEkidenPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void teamResultsRankedFilteredQualified();
    void entriesPageComposesTheChosenTeam();
};

// Three teams over the six default legs: two complete, the third stops after
// leg 5. "Calcul place" ranks the complete ones; "classer toutes les
// équipes" shows the third after them; the sex filter keeps the women's;
// "Calcul qualif." marks the team within the event's time limit.
void TestEkidenPages::teamResultsRankedFilteredQualified()
{
    Programme p;
    std::unique_ptr<shell::Application> &app = p.app;
    ScriptedInteraction &ui = p.ui;
    workspace::Workspace &ws = app->workspace();
    events::cEpreuve *epreuve = p.nouvelEkiden();
    QVERIFY(epreuve);
    Database &db = app->context().session.database;
    const qint32 compet = ws.competition()->NoCompetition();
    const qint32 ep = epreuve->NoEpreuveCompetition();
    QList<qint32> legs;
    {
        QSqlQuery q =
            db.query("SELECT nocourse FROM tCourse WHERE noepreuvecompetitionek = ? ORDER BY ordreedit", {ep});
        while (q.next())
            legs << q.value(0).toInt();
    }
    QCOMPARE(legs.size(), 6);
    const QList<std::tuple<QString, QString, int, int>> equipes{
        {"Rapides", "M", 1500, 6}, {"Tenaces", "F", 1530, 6}, {"Presses", "M", 1440, 5}};
    int bib = 0;
    for (const auto &[nom, sexe, secondes, courues] : equipes) {
        const qint64 equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) "
                                        "VALUES (?, ?, 'SE', ?)",
                                        {compet, nom, sexe});
        const qint64 entree =
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {ep, equipe});
        bib += 10;
        for (int k = 1; k <= 6; ++k) {
            const qint64 athlete = db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe, noclub) "
                                             "VALUES (?, ?, ?, '075001')",
                                             {compet, QString("R%1").arg(bib + k), sexe});
            const qint64 relais = db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                            "dossard) VALUES (?, ?, ?, ?)",
                                            {entree, athlete, k, bib + k});
            if (k <= courues) {
                const int s = secondes * k;
                db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen, performanceindn, "
                        "performanceind) VALUES (?, ?, ?, ?, ?)",
                        {legs.at(k - 1), relais, s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60,
                         secondes / 60 * 100 + secondes % 60,
                         QString("%1'%2''").arg(secondes / 60).arg(secondes % 60)});
            }
        }
    }
    db.exec("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, sexe, perfminn) VALUES (?, 'TC', 'M', 23000)",
            {ep});

    workspace::CompetitionWindow *fenetre = app->competitionWindow();
    QTreeWidget *arbre = fenetre->tree();
    QTreeWidgetItem *noeud = fenetre->item(epreuve->KeyResultatEkiden());
    QVERIFY(noeud);
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    QCOMPARE(page->findChild<QLabel *>("lblTitrePage(10)")->text(),
             QStringLiteral("Résultats de l'Ekiden : ") + epreuve->NomEpreuve());
    const auto lignes = [page] {
        QStringList out;
        grid::GridModel *m = page->modele();
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->value(row, ekiden::ResEkCol::nomequipe).toString() + ":" +
                       m->value(row, ekiden::ResEkCol::place).toString() + ":" +
                       m->value(row, ekiden::ResEkCol::performancecumul).toString() + ":" +
                       m->value(row, ekiden::ResEkCol::qualif).toString();
        return out;
    };
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"Rapides:1:2h30'00'':", "Tenaces:2:2h33'00'':"}));
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(true);
    QCOMPARE(lignes().size(), 3);
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText("F");
    QCOMPARE(lignes(), (QStringList{"Tenaces:2:2h33'00'':"}));
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText(QString());
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(false);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"Rapides:1:2h30'00'':q", "Tenaces:2:2h33'00'':"}));
    QVERIFY(ui.messages.isEmpty());

    // Another event's results node: the page follows it.
    const QString premier = epreuve->KeyResultatEkiden();
    QVERIFY(ws.commandes().run("AddEpreuve"));
    events::cEpreuve *autre = ws.epreuve();
    QVERIFY(autre && autre->KeyResultatEkiden() != premier);
    noeud = fenetre->item(autre->KeyResultatEkiden());
    QVERIFY(noeud);
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    QCOMPARE(fenetre->currentPage(), page);
    QCOMPARE(page->findChild<QLabel *>("lblTitrePage(10)")->text(),
             QStringLiteral("Résultats de l'Ekiden : ") + autre->NomEpreuve());
    QCOMPARE(lignes(), QStringList());
    app.reset();
}

// The entries page of an Ekiden event: its team entries, the composition of
// the one chosen; "Nouveau" adds a leg at the next position, "Supprimer"
// refuses a leg with a result (763) and deletes one without; the chosen team
// entry is the one the athlete search fills; team entries with a leg result
// are kept when deleted (764).
void TestEkidenPages::entriesPageComposesTheChosenTeam()
{
    Programme p;
    std::unique_ptr<shell::Application> &app = p.app;
    ScriptedInteraction &ui = p.ui;
    workspace::Workspace &ws = app->workspace();
    auto *epreuve = dynamic_cast<ekiden::cEpreuveEk *>(p.nouvelEkiden());
    QVERIFY(epreuve);
    Database &db = app->context().session.database;
    const qint32 compet = ws.competition()->NoCompetition();
    const qint32 ep = epreuve->NoEpreuveCompetition();
    const qint32 leg1 =
        db.scalar("SELECT nocourse FROM tCourse WHERE noepreuvecompetitionek = ? AND ordreedit = 1", {ep}).toInt();
    const auto equipe = [&](const QString &nom) {
        const qint64 q = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {compet, nom});
        return qint32(
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {ep, q}));
    };
    const qint32 alpha = equipe("Alpha");
    const qint32 beta = equipe("Beta");
    const qint64 couru = db.insert("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) "
                                   "VALUES (?, 1, 11)",
                                   {alpha});
    db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen) VALUES (?, ?, 1500)", {leg1, couru});

    workspace::CompetitionWindow *fenetre = app->competitionWindow();
    QTreeWidget *arbre = fenetre->tree();
    QTreeWidgetItem *noeud = fenetre->item(competition::nodeKey(epreuve->key, competition::NodeType::Entries));
    QVERIFY(noeud);
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    auto *page = qobject_cast<workspace::PageEngagementsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    QCOMPARE(page->grilleEquipes()->gridModel()->rowCount(), 2);
    QCOMPARE(epreuve->noEngagementRelais, std::optional<qint32>(alpha));
    QCOMPARE(page->modeleRelais()->rowCount(), 1);
    auto *supprimer = page->findChild<QPushButton *>("cmdActionInfoAthleteEk(1)");
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QVERIFY2(ui.lastMessage().startsWith("Suppression impossible: l'athlète possède des résultats"),
             qPrintable(ui.lastMessage()));
    QCOMPARE(page->modeleRelais()->rowCount(), 1);

    page->grilleEquipes()->setCurrentCell(1, 0);
    QCOMPARE(epreuve->noEngagementRelais, std::optional<qint32>(beta));
    auto *nouveau = page->findChild<QPushButton *>("cmdActionInfoAthleteEk(0)");
    QTest::mouseClick(nouveau, Qt::LeftButton);
    QTest::mouseClick(nouveau, Qt::LeftButton);
    QCOMPARE(page->modeleRelais()->rowCount(), 2);
    QCOMPARE(db.scalar("SELECT group_concat(ordreathlete) FROM (SELECT ordreathlete FROM tCompositionRelais "
                       "WHERE noengagement = ? ORDER BY ordreathlete)",
                       {beta})
                 .toString(),
             QStringLiteral("1,2"));
    // The popup offers the other leg's position; its item swaps the runners.
    QCOMPARE(page->positionsOffertes(), QList<int>{1});
    const QVariant courant = page->modeleRelais()->key(page->grilleRelais()->currentRow());
    QVERIFY(ws.commandes().run("ChangeOrdreAthleteRelais", {1}));
    QCOMPARE(db.scalar("SELECT ordreathlete FROM tCompositionRelais WHERE nocompositionrelais = ?", {courant}).toInt(),
             1);
    QCOMPARE(page->modeleRelais()->key(page->grilleRelais()->currentRow()), courant);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QCOMPARE(page->modeleRelais()->rowCount(), 1);
    QCOMPARE(ui.messages.size(), 1);

    // Both team entries chosen and deleted: the one with a leg result stays (764).
    page->grilleEquipes()->selectAll();
    ui.answer(Answer::Yes);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(1)"), Qt::LeftButton);
    QCOMPARE(ui.messages.at(1).text,
             QStringLiteral("Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?"));
    QVERIFY2(ui.lastMessage().startsWith("Les engagements liés à des résultats n'ont pas été supprimés."),
             qPrintable(ui.lastMessage()));
    QCOMPARE(db.scalar("SELECT group_concat(noengagement) FROM tEngagementEkiden").toInt(), alpha);
    QCOMPARE(page->grilleEquipes()->gridModel()->rowCount(), 1);
    QCOMPARE(noeud->text(0), QStringLiteral("Engagement (1)"));
    app.reset();
}

QTEST_MAIN(TestEkidenPages)
#include "tst_ekidenpages.moc"
