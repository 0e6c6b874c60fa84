// The pages of an Ekiden event, driven as a user does: the team results
// page ranked with "Calcul place", filtered, qualified.

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageResultatsEkiden.h"
#include "model/events/cEpreuve.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/PageResultatsEkiden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace qp;
using namespace qp::test;

class TestEkidenPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void teamResultsRankedFilteredQualified();
};

// Three teams over the six default legs: two complete, the third stops after
// leg 5. "Calcul place" ranks the complete ones; "classer toutes les
// équipes" shows the third after them; the sex filter keeps the women's;
// "Calcul qualif." marks the team within the event's time limit.
void TestEkidenPages::teamResultsRankedFilteredQualified()
{
    TempInstall install;
    ScriptedInteraction ui;
    std::unique_ptr<shell::Application> app =
        demarrerProgramme(install, ui, [] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
    app->mainWindow().action(shell::menu::nouvelleCompetition(1))->trigger();
    workspace::Workspace &ws = app->workspace();
    QVERIFY(ws.commandes().run("AddEpreuve"));
    events::cEpreuve *epreuve = ws.epreuve();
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

QTEST_MAIN(TestEkidenPages)
#include "tst_ekidenpages.moc"
