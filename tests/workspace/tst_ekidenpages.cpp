// The pages of an Ekiden event, driven as a user does: the team results
// page ranked with "Calcul place", filtered, qualified; the entries page
// composing a team.

#include "core/Performance.h"
#include "core/Settings.h"
#include "core/TimeArithmetic.h"
#include "exchange/PerformanceExport.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/competition/Pages.h"
#include "model/competition/TreeKey.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/PageEngagementsEkiden.h"
#include "model/ekiden/PageResultatsEkiden.h"
#include "model/ekiden/cEpreuveEk.h"
#include "model/events/cEpreuve.h"
#include "model/races/GrilleQualif.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/cResultat.h"
#include "printing/FenetresImpression.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetresQt.h"
#include "reference/ui/PickListWidgets.h"
#include "rules/ClassementEkiden.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/FenetresEnregistrees.h"
#include "testsupport/GridTyping.h"
#include "testsupport/HeldFile.h"
#include "testsupport/PageText.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/InterrupteurPlage.h"
#include "workspace/ui/PageCourse.h"
#include "workspace/ui/PageEngagementsEkiden.h"
#include "workspace/ui/PageResultatsEkiden.h"
#include "workspace/ui/PageResultatsInd.h"
#include "workspace/ui/PopupMenuWidgets.h"
#include "workspace/ui/RechercheAthleteDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <tuple>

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
    Database &base() { return app->context().session.database; }

    // The entries page of the event, from a click on its node.
    workspace::PageEngagementsEkiden *engagements(const events::cEpreuve &epreuve)
    {
        workspace::CompetitionWindow *fenetre = app->competitionWindow();
        QTreeWidget *arbre = fenetre->tree();
        QTreeWidgetItem *noeud = fenetre->item(competition::nodeKey(epreuve.key, competition::NodeType::Entries));
        if (!noeud)
            return nullptr;
        arbre->scrollToItem(noeud);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
        return qobject_cast<workspace::PageEngagementsEkiden *>(fenetre->currentPage());
    }
};

// The program with a new Ekiden competition and its first event (six legs).
struct EkidenOuvert : Programme {
    workspace::Workspace &ws = app->workspace();
    events::cEpreuve *epreuve = nouvelEkiden();
    Database &db = app->context().session.database;
    qint32 compet = ws.competition() ? ws.competition()->NoCompetition() : 0;
    qint32 ep = epreuve ? epreuve->NoEpreuveCompetition() : 0;
};

// A team that runs the legs of an Ekiden: its sex and category, its time on
// each leg, and the number of legs it ran.
struct EquipeCourue {
    QString nom, sexe, categorie;
    int secondes = 0;
    int courues = 6;
};

// The teams over the event's six legs, with their leg results, their bibs
// their order times ten plus the leg. Answers the number of legs.
int equipesCourues(Database &db, qint32 compet, qint32 ep, const QList<EquipeCourue> &equipes)
{
    QList<qint32> legs;
    {
        QSqlQuery q =
            db.query("SELECT nocourse FROM tCourse WHERE noepreuvecompetitionek = ? ORDER BY ordreedit", {ep});
        while (q.next())
            legs << q.value(0).toInt();
    }
    int bib = 0;
    for (const EquipeCourue &e : equipes) {
        const qint64 equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) "
                                        "VALUES (?, ?, ?, ?)",
                                        {compet, e.nom, e.categorie, e.sexe});
        const qint64 entree =
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {ep, equipe});
        bib += 10;
        for (int k = 1; k <= 6; ++k) {
            const qint64 athlete = db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe, noclub) "
                                             "VALUES (?, ?, ?, '075001')",
                                             {compet, QString("R%1").arg(bib + k), e.sexe});
            const qint64 relais = db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                            "dossard) VALUES (?, ?, ?, ?)",
                                            {entree, athlete, k, bib + k});
            if (k <= e.courues) {
                // The leg time's text as the program writes it.
                const int s = e.secondes * k;
                const int parcours = e.secondes / 60 * 100 + e.secondes % 60;
                db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen, performanceindn, "
                        "performanceind) VALUES (?, ?, ?, ?, ?)",
                        {legs.at(k - 1), relais, s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60, parcours,
                         FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(parcours)).texte});
            }
        }
    }
    return static_cast<int>(legs.size());
}

// Three teams over the event's six legs, with their leg results: Rapides
// (men) and Tenaces (women), 25'00'' and 25'30'' a leg, run them all;
// Presses (men, 24'00'') stop after leg 5. Answers the number of legs.
int troisEquipesCourues(Database &db, qint32 compet, qint32 ep)
{
    return equipesCourues(
        db, compet, ep, {{"Rapides", "M", "SE", 1500}, {"Tenaces", "F", "SE", 1530}, {"Presses", "M", "SE", 1440, 5}});
}

// Team entries of the event, each over six legs run by athletes "<team> <k>"
// wearing the team's number times ten plus k. Answers the team entries.
QList<qint64> composer(Database &db, qint32 compet, qint32 ep, const QStringList &noms)
{
    QList<qint64> entrees;
    for (const QString &nom : noms) {
        const qint64 equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {compet, nom});
        const qint64 entree =
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {ep, equipe});
        const int dizaine = static_cast<int>(equipe) * 10;
        for (int k = 1; k <= 6; ++k) {
            const qint64 athlete = db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, ?, 'M')",
                                             {compet, QString("%1 %2").arg(nom).arg(k)});
            db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                    "VALUES (?, ?, ?, ?)",
                    {entree, athlete, k, dizaine + k});
        }
        entrees << entree;
    }
    return entrees;
}

// A new Ekiden event of a new competition, its six legs and its teams
// composed.
struct RelaisCompose {
    events::cEpreuve *epreuve = nullptr;
    std::vector<races::cCourse *> legs;
    QList<qint64> entrees;
};
RelaisCompose nouveauRelais(Programme &p, const QStringList &equipes)
{
    RelaisCompose r;
    r.epreuve = p.nouvelEkiden();
    if (!r.epreuve)
        return r;
    r.legs = r.epreuve->courses().items();
    r.entrees = composer(p.base(), p.app->workspace().competition()->NoCompetition(), r.epreuve->NoEpreuveCompetition(),
                         equipes);
    return r;
}

// The tree node of `key` clicked.
void cliquerNoeud(workspace::CompetitionWindow &fenetre, const QString &key)
{
    QTreeWidget *arbre = fenetre.tree();
    QTreeWidgetItem *noeud = fenetre.item(key);
    QVERIFY2(noeud, qPrintable(key));
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
}

// The print `commande` asked and prepared as the print dialog would (after
// the leg `apres` for the intermediate ranking): the lines `requete` reads
// from the print database; a line saying so when no dialog opened.
QStringList lignesImprimees(Programme &p, const QString &commande, const QString &requete, qint16 apres = -1)
{
    printing::cImpression &moteur = *p.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QStringList lignes;
    if (!p.app->workspace().commandes().run(commande) || fenetres.ouvertures.size() != 1) {
        lignes << "no print dialog for " + commande;
    } else {
        auto [objet, demande] = fenetres.ouvertures.last();
        demande.indiceCourseResInterImp = apres;
        if (objet->Imprime(moteur, demande))
            lignes = firstColumn(moteur.base().bdd(), requete);
        moteur.CloseImpression();
    }
    moteur.setFenetres(avant);
    return lignes;
}

// A popup item of the tree chosen on the node of `key`, right clicked: false
// when the item (or its submenu) is not offered.
bool choisirDansPopup(workspace::CompetitionWindow &fenetre, shell::Application &app, const QString &key,
                      const QStringList &chemin)
{
    QTreeWidget *arbre = fenetre.tree();
    QTreeWidgetItem *noeud = fenetre.item(key);
    if (!noeud)
        return false;
    arbre->scrollToItem(noeud);
    const QPoint at = arbre->visualItemRect(noeud).center();
    QTest::mousePress(arbre->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(arbre->viewport(), Qt::RightButton, {}, at);
    for (QMenu *m : fenetre.window()->findChildren<QMenu *>())
        m->hide();
    for (const QString &item : chemin) {
        const QAction *a = app.popups().action(item);
        if (!a || !a->isVisible() || !a->isEnabled())
            return false;
    }
    app.popups().action(chemin.last())->trigger();
    return true;
}

// A runner of category `categorie` wearing bib 11 on the first leg of the
// event; answers that leg (its relay composition row).
qint64 coureurDuPremierRelais(EkidenOuvert &p, const QString &categorie)
{
    const qint64 athlete =
        p.db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe, categorie) VALUES (?, 'COUREUR', 'M', ?)",
                    {p.compet, categorie});
    const qint64 entree = p.db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)",
                                      {p.epreuve->NoEpreuveCompetition()});
    return p.db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                       "VALUES (?, ?, 1, 11)",
                       {entree, athlete});
}

// The page of the event's first leg opened from its node: its criteria grid.
grid::ui::GridView *criteresPremierRelais(EkidenOuvert &p)
{
    races::cCourse *leg = p.epreuve->courses().items().front();
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->key);
    auto *page = qobject_cast<workspace::PageCourse *>(fenetre->currentPage());
    return page ? page->findChild<grid::ui::GridView *>("dbgDonnee(18)") : nullptr;
}

// A click on the criteria grid's header of the number of qualified, Shift
// held for a descending sort.
void trierCriteresSurNombre(grid::ui::GridView &grille, Qt::KeyboardModifiers touches)
{
    const int colonne = grille.gridModel()->column(QStringLiteral("nbathleteqind"));
    QHeaderView *entete = grille.horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, touches,
                      QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
}

} // namespace

class TestEkidenPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void teamResultsRankedFilteredQualified();
    void printsFollowTheTeamResultsPage_data();
    void printsFollowTheTeamResultsPage();
    void labelsFromThePrintDialog();
    void entriesPageComposesTheChosenTeam();
    void runnerPickedAndRefusedLeavesNothingTyped();
    void legResultsTypedAndRanked_data();
    void legResultsTypedAndRanked();
    void teamEntriesTypedByTheirTeam();
    void teamNameThenItsIndexMakeOneTeam();
    void challengePickedOnATeamEntry();
    void runnerPutOnALeg_data();
    void runnerPutOnALeg();
    void runnerFieldsTypedOnTheLeg();
    void nameTypedOverALegsRunner_data();
    void nameTypedOverALegsRunner();
    void namesakeOfAnotherCompetitionPickedOnALeg_data();
    void namesakeOfAnotherCompetitionPickedOnALeg();
    void runnerTypedOnALegAnotherWorkstationChanged_data();
    void runnerTypedOnALegAnotherWorkstationChanged();
    void teamTypedOnATeamEntryAnotherWorkstationChanged_data();
    void teamTypedOnATeamEntryAnotherWorkstationChanged();
    void legBibBeyondABibsRange_data();
    void legBibBeyondABibsRange();
    void keysTypedAfterARelayBibRefused_data();
    void keysTypedAfterARelayBibRefused();
    void legResultsPageColumnsAndSort_data();
    void legResultsPageColumnsAndSort();
    void legResultsRunnerTyped_data();
    void legResultsRunnerTyped();
    void legResultTypedWhileAnotherWorkstationWrites();
    void legCountsEveryRange();
    void qualifiedSheetFollowsTheCriteriaSort();
    void teamQualificationMeetsTheCriteriaInTheFirstLegsSort_data();
    void teamQualificationMeetsTheCriteriaInTheFirstLegsSort();
    void legBibOutsideTheLegCategories_data();
    void legBibOutsideTheLegCategories();
    void legBibOfNoRunnerLeavesNoEmptyRow_data();
    void legBibOfNoRunnerLeavesNoEmptyRow();
    void legBibTypedOnARowAnotherWorkstationFilled();
    void keysTypedAfterALegBibNotTaken_data();
    void keysTypedAfterALegBibNotTaken();
    void runnerTypedOnALegResult_data();
    void runnerTypedOnALegResult();
    void criteriaDefinedFromTheEventPage();
    void commentOnTwoLinesExportedOnOne();
    void qualifiedSheetOfTheCompetitionInFrenchOrder();
    void intermediatePrintAfterTheChosenLeg_data();
    void intermediatePrintAfterTheChosenLeg();
    void entriesWithinTheWorkstationRange();
    void deleteAllKeepsTeamsWithResults();
    void legRowsInsertedDeletedShiftedCleared();
    void ctrlRNumbersALegAsShown_data();
    void ctrlRNumbersALegAsShown();
    void teamResultsOfOneCategory();
    void legRacePageOfTheRelay_data();
    void legRacePageOfTheRelay();
    void duplicateBibsOfTheLegs_data();
    void duplicateBibsOfTheLegs();
    void entriesPrintInTheGridOrder_data();
    void entriesPrintInTheGridOrder();
    void teamEnteredTwiceRunsTwice();
    void entriesImportCountsLegsAndRefusals_data();
    void entriesImportCountsLegsAndRefusals();
    void bibListsImportedLegByLeg();
    void resultsImportRankedUnderThePageFilters_data();
    void resultsImportRankedUnderThePageFilters();
    void importedRunnersCompletedAsEntries_data();
    void importedRunnersCompletedAsEntries();
    void deleteOnALegBibUnlinksTheRunner();
    void teamPlacesAndPodiumsGoTogether_data();
    void teamPlacesAndPodiumsGoTogether();
    void deleteLeavesTheNextRowCurrent_data();
    void deleteLeavesTheNextRowCurrent();
    void teamResultsSortedThenNumbered();
    void ctrlEOnTheEkidenEntries_data();
    void ctrlEOnTheEkidenEntries();
    void legBibTypedAgainOnItsRow();
    void legTimeStatusTyped();
    void teamEntriesDeletedAsEntriesAre_data();
    void teamEntriesDeletedAsEntriesAre();
    void legTypedThenAnotherTeamChosen_data();
    void legTypedThenAnotherTeamChosen();
    void legTypedThenDeleted();
    void legAddedEveryWayWearsTheNextBib_data();
    void legAddedEveryWayWearsTheNextBib();
    void teamPlaceTypedThenTheTeamResultsLeft_data();
    void teamPlaceTypedThenTheTeamResultsLeft();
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
    QCOMPARE(troisEquipesCourues(db, compet, ep), 6);
    db.exec("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, sexe, perfminn) VALUES (?, 'TC', 'M', 23000)",
            {ep});
    // Tenaces is its club's second team; the others have no index.
    db.exec("UPDATE tEquipe SET indiceequipe = 2 WHERE nomequipe = 'Tenaces'");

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
    QStringList colonnes;
    for (int c = 0; c < page->modele()->columnCount(); ++c)
        if (!page->grille()->isColumnHidden(c))
            colonnes << page->modele()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(colonnes, (QStringList{"Place", "Temps cumul", "Qualif", "Equipe", "N°", "Détail", "Rec."}));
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
    // "N°" shows the team's index, nothing for a team without one.
    const auto indice = [page](int row) {
        return page->modele()->data(page->modele()->index(row, static_cast<int>(ekiden::ResEkCol::indiceequipe)));
    };
    QCOMPARE(indice(0).toString(), QString());
    QCOMPARE(indice(1).toString(), QString("2"));
    // The detail lists the leg times, seconds on two digits.
    QCOMPARE(page->modele()->value(0, ekiden::ResEkCol::detailc).toString(),
             QString("(25'00'',25'00'',25'00'',25'00'',25'00'',25'00'')"));
    QCOMPARE(page->modele()->value(1, ekiden::ResEkCol::detailc).toString(),
             QString("(25'30'',25'30'',25'30'',25'30'',25'30'',25'30'')"));
    // A field edited changes nothing until "Appliquer filtre".
    auto *appliquer = page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)");
    QVERIFY(appliquer && appliquer->isHidden());
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(true);
    QVERIFY(!appliquer->isHidden());
    QCOMPARE(lignes().size(), 2);
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QVERIFY(appliquer->isHidden());
    QCOMPARE(lignes().size(), 3);
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText("F");
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"Tenaces:2:2h33'00'':"}));
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText(QString());
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(false);
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"Rapides:1:2h30'00'':q", "Tenaces:2:2h33'00'':"}));
    QVERIFY(ui.messages.isEmpty());

    // A header click sorts the grid on its column, descending with Shift;
    // the order holds when the page is read again.
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(true);
    QTest::mouseClick(appliquer, Qt::LeftButton);
    const auto trier = [page](ekiden::ResEkCol colonne, Qt::KeyboardModifiers touches = {}) {
        QHeaderView *entete = page->grille()->horizontalHeader();
        const int section = static_cast<int>(colonne);
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, touches,
                          QPoint(entete->sectionViewportPosition(section) + 5, entete->height() / 2));
    };
    const auto equipesLues = [page] {
        QStringList out;
        for (int row = 0; row < page->modele()->rowCount(); ++row)
            out << page->modele()->value(row, ekiden::ResEkCol::nomequipe).toString();
        return out;
    };
    // The incomplete team has no place: after the ranked ones by place.
    QCOMPARE(equipesLues(), (QStringList{"Rapides", "Tenaces", "Presses"}));
    trier(ekiden::ResEkCol::performancecumul);
    QCOMPARE(equipesLues(), (QStringList{"Rapides", "Tenaces", "Presses"}));
    trier(ekiden::ResEkCol::nomequipe, Qt::ShiftModifier);
    QCOMPARE(equipesLues(), (QStringList{"Tenaces", "Rapides", "Presses"}));
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText("M");
    QTest::mouseClick(appliquer, Qt::LeftButton);
    QCOMPARE(equipesLues(), (QStringList{"Rapides", "Presses"}));
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText(QString());
    QTest::mouseClick(appliquer, Qt::LeftButton);
    trier(ekiden::ResEkCol::place);
    QCOMPARE(equipesLues(), (QStringList{"Rapides", "Tenaces", "Presses"}));
    // "Calcul place" shows the ranking by place again.
    trier(ekiden::ResEkCol::nomequipe, Qt::ShiftModifier);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(equipesLues(), (QStringList{"Rapides", "Tenaces", "Presses"}));
    QCOMPARE(page->grille()->currentRow(), 0);
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(false);
    QTest::mouseClick(appliquer, Qt::LeftButton);

    // The qualified-teams sheet of the event and of the competition, and the
    // competition's entries per event and per team: the qualified team alone
    // on the sheet, every team in the statistics.
    {
        printing::cImpression &moteur = *app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresEnregistrees fenetres;
        moteur.setFenetres(&fenetres);
        const QList<std::tuple<QString, QString, QString>> impressions{
            {"ImprimeQualifEpreuve", "crptQualif", "Rapides"},
            {"ImprimeQualifCompet", "crptQualif", "Rapides"},
            {"ImprimerStatNbEngageEpreuve", "CrptStat_Categ", "Total ttes épreuves"},
            {"ImprimerStatNbChallengeEquipe", "CrptStat_Categ", "Tenaces"}};
        for (const auto &[commande, nom, attendu] : impressions) {
            const qsizetype avantCommande = fenetres.ouvertures.size();
            QVERIFY2(ws.commandes().run(commande), qPrintable(commande));
            QCOMPARE(fenetres.ouvertures.size(), avantCommande + 1);
            auto [objet, demande] = fenetres.ouvertures.last();
            reports::ReportDesign *etat = objet->Imprime(moteur, demande);
            QVERIFY2(etat, qPrintable(commande));
            QCOMPARE(etat->name(), nom);
            const auto pages =
                reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
            QVERIFY(pages);
            const QStringList textes = pages->texts(0);
            QVERIFY2(!textes.filter(attendu).isEmpty(), qPrintable(textes.join('|')));
            if (nom == QLatin1String("crptQualif"))
                QVERIFY2(textes.filter("Tenaces").isEmpty(), qPrintable(textes.join('|')));
            moteur.CloseImpression();
        }
        moteur.setFenetres(avant);
    }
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

void TestEkidenPages::printsFollowTheTeamResultsPage_data()
{
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<bool>("toutes");
    QTest::addColumn<QStringList>("simple");
    QTest::addColumn<QStringList>("apres5");
    QTest::addColumn<QStringList>("qualifiees");
    // After leg 5 every team of the filters has its time there, Presses too.
    QTest::newRow("no filter") << QString() << false << QStringList{"1|Rapides", "2|Tenaces"}
                               << QStringList{"1|Presses", "2|Rapides", "3|Tenaces"}
                               << QStringList{"Rapides", "Tenaces"};
    QTest::newRow("women") << "F" << false << QStringList{"2|Tenaces"} << QStringList{"1|Tenaces"}
                           << QStringList{"Tenaces"};
    QTest::newRow("men, every team ranked") << "M" << true << QStringList{"1|Rapides", "|Presses"}
                                            << QStringList{"1|Presses", "2|Rapides"} << QStringList{"Rapides"};
}

// What the team results page shows is what its prints show: the simple,
// detailed and after-a-leg team results and the event's qualified-teams
// sheet follow the page's filters. The competition's entries print asks
// nothing of an Ekiden competition (its events print their own entries).
void TestEkidenPages::printsFollowTheTeamResultsPage()
{
    QFETCH(QString, sexe);
    QFETCH(bool, toutes);
    QFETCH(QStringList, simple);
    QFETCH(QStringList, apres5);
    QFETCH(QStringList, qualifiees);
    Programme p;
    workspace::Workspace &ws = p.app->workspace();
    events::cEpreuve *epreuve = p.nouvelEkiden();
    QVERIFY(epreuve);
    Database &db = p.app->context().session.database;
    const qint32 ep = epreuve->NoEpreuveCompetition();
    QCOMPARE(troisEquipesCourues(db, ws.competition()->NoCompetition(), ep), 6);
    db.exec("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, sexe, perfminn) VALUES (?, 'TC', 'M', "
            "24000), (?, 'TC', 'F', 24000)",
            {ep, ep});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    page->findChild<QComboBox *>("cboSexe(14)")->setCurrentText(sexe);
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(toutes);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)"), Qt::LeftButton);
    QStringList montrees;
    for (int row = 0; row < page->modele()->rowCount(); ++row)
        montrees << page->modele()->value(row, ekiden::ResEkCol::place).toString() + "|" +
                        page->modele()->value(row, ekiden::ResEkCol::nomequipe).toString();
    // The same teams (the grid puts a team without place first).
    QStringList attendues = simple;
    montrees.sort();
    attendues.sort();
    QCOMPARE(montrees, attendues);

    printing::cImpression &moteur = *p.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    const auto imprimer = [&](const QString &commande, qint16 apres = -1) {
        const qsizetype n = fenetres.ouvertures.size();
        [&] { QVERIFY2(ws.commandes().run(commande), qPrintable(commande)); }();
        if (fenetres.ouvertures.size() != n + 1)
            return QStringList{"no print dialog for " + commande};
        auto [objet, demande] = fenetres.ouvertures.last();
        demande.indiceCourseResInterImp = apres;
        reports::ReportDesign *etat = objet->Imprime(moteur, demande);
        QStringList lignes;
        if (etat)
            lignes =
                firstColumn(moteur.base().bdd(), demande.code == printing::TypeImpression::Qualifies
                                                     ? "SELECT nomequipe FROM tImprime2 ORDER BY rowid"
                                                     : "SELECT COALESCE(place, '') || '|' || nomequipe FROM tImprime1 "
                                                       "WHERE ordreedit = 0 ORDER BY rowid");
        moteur.CloseImpression();
        return lignes;
    };
    QCOMPARE(imprimer("ImprimeResultatEqSimple"), simple);
    QCOMPARE(imprimer("ImprimeResultatEqDetail"), simple);
    QCOMPARE(imprimer("ImprimeResultatEqInter", 5), apres5);
    // The sheet is asked from the event's node.
    cliquerNoeud(*fenetre, epreuve->key);
    QCOMPARE(imprimer("ImprimeQualifEpreuve"), qualifiees);
    QVERIFY(p.ui.messages.isEmpty());

    // The entries of the whole competition: nothing asked, nothing said.
    const qsizetype ouvertes = fenetres.ouvertures.size();
    QVERIFY(ws.commandes().run("ImprimeEngagementCompet"));
    QCOMPARE(fenetres.ouvertures.size(), ouvertes);
    QVERIFY(p.ui.messages.isEmpty());
    moteur.setFenetres(avant);
    p.app.reset();
}

// The entries page's "Imprimer..." asked for bar-code labels in the print
// dialog: "Aperçu ..." shows one label per runner with the bib as a bar code.
void TestEkidenPages::labelsFromThePrintDialog()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    QCOMPARE(troisEquipesCourues(p.db, p.compet, p.ep), 6);
    workspace::PageEngagementsEkiden *engagements = p.engagements(*p.epreuve);
    QVERIFY(engagements);
    QTest::mouseClick(engagements->findChild<QPushButton *>("cmdActionEngagementEk(2)"), Qt::LeftButton);
    printing::DialogueImpression *dialogue = p.app->fenetresImpression()->dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    QVERIFY(dialogue->findChild<QWidget *>("fraImpOption(8)")->isVisible());
    dialogue->findChild<QCheckBox *>("chkEngagEkSpecif")->click();
    dialogue->findChild<QRadioButton *>("optFormatEtiq(3)")->click();
    auto *formats = dialogue->findChild<QComboBox *>("cboFormatEtiq");
    const int format = formats->findText("3 col x 8 lignes", Qt::MatchStartsWith);
    QVERIFY(format >= 0);
    formats->setCurrentIndex(format);
    emit formats->activated(format);
    QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *apercu = p.app->fenetresImpression()->visualiseur();
    QVERIFY2(apercu && apercu->pages(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(apercu->pages()->pageCount(), 1);
    const QString page = pageText(*apercu->pages());
    for (const QString &attendu : {QString("R11"), QString("*11*"), QString("*36*"), QString("Presses")})
        QVERIFY2(page.contains(attendu), qPrintable(attendu + " not in:\n" + page));
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    p.app.reset();
}

// The entries page of an Ekiden event: its team entries, the composition of
// the one chosen; "Nouveau" adds a leg at the next position, "Supprimer"
// refuses a leg with a result (763) and deletes one without; the chosen team
// entry is the one the athlete search fills; among several team entries
// deleted, those with a leg result are kept without a word.
// On a relay leg, a runner picked in the typing-help list of the name who
// runs another leg of the event is refused (627): the name typed to find
// him goes with the leg's edits. Enter and leaving the leg then rename
// nobody. (The name stayed open in its cell: the leg's runner MARTIN became
// "DUP".)
void TestEkidenPages::runnerPickedAndRefusedLeavesNothingTyped()
{
    BancCompetitions b;
    b.ekiden();
    b.db().exec("UPDATE tAthlete SET nomrecherche = lower(nom)");
    QString cle;
    for (const QString &k : b.noeuds())
        if (cle.isEmpty() && competition::isNodeType(k, competition::NodeType::Entries))
            cle = k;
    b.cliquer(cle);
    auto *page = qobject_cast<workspace::PageEngagementsEkiden *>(b.compet()->currentPage());
    QVERIFY(page);
    page->grilleEquipes()->setCurrentCell(0, 0);
    grid::ui::GridView &g = *page->grilleRelais();
    QCOMPARE(g.gridModel()->rowCount(), 2);
    const QStringList athletes = firstColumn(b.db(), "SELECT nom FROM tAthlete ORDER BY noathlete");
    g.setFocus();
    g.setCurrentCell(1, g.gridModel()->column("nom"));
    taperCellule(g, g.currentColumn(), "DUP", std::nullopt);
    QTest::keyClick(g.cellEditor(), Qt::Key_F3);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching("DUPONT", Qt::MatchStartsWith);
    QVERIFY(!lignes.isEmpty());
    liste->setCurrentRow(lignes.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QCOMPARE(b.ui.messageTexts(), QStringList{"L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"});
    QVERIFY(!g.cellEditor());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(g.leaveRow());
    QCOMPARE(firstColumn(b.db(), "SELECT nom FROM tAthlete ORDER BY noathlete"), athletes);
    QCOMPARE(firstColumn(b.db(), "SELECT a.nom FROM tCompositionRelais r JOIN tAthlete a ON a.noathlete = r.noathlete "
                                 "ORDER BY r.ordreathlete"),
             (QStringList{"DUPONT", "MARTIN"}));
}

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
    // It opens on one chosen runner, not on two.
    {
        grid::ui::GridView &g = *page->grilleRelais();
        const auto menuOuvert = [&] {
            const QPoint at = g.visualRect(g.gridModel()->index(g.currentRow(), 0)).center();
            QContextMenuEvent clic(QContextMenuEvent::Mouse, at, g.viewport()->mapToGlobal(at));
            QApplication::sendEvent(g.viewport(), &clic);
            QMenu *menu = app->popups().menu("mnuSaisieAthleteRelais");
            const bool ouvert = menu && menu->isVisible();
            if (menu)
                menu->hide();
            return ouvert;
        };
        g.selectAll();
        QVERIFY(!menuOuvert());
        g.selectRow(g.currentRow());
        QVERIFY(menuOuvert());
    }
    const QVariant courant = page->modeleRelais()->key(page->grilleRelais()->currentRow());
    QVERIFY(ws.commandes().run("ChangeOrdreAthleteRelais", {1}));
    QCOMPARE(db.scalar("SELECT ordreathlete FROM tCompositionRelais WHERE nocompositionrelais = ?", {courant}).toInt(),
             1);
    QCOMPARE(page->modeleRelais()->key(page->grilleRelais()->currentRow()), courant);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QCOMPARE(page->modeleRelais()->rowCount(), 1);
    QCOMPARE(ui.messages.size(), 1);

    // Both team entries chosen and deleted: the one with a leg result stays,
    // without a word.
    page->grilleEquipes()->selectAll();
    ui.answer(Answer::Yes);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(1)"), Qt::LeftButton);
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.lastMessage(),
             QStringLiteral("Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?"));
    QCOMPARE(db.scalar("SELECT group_concat(noengagement) FROM tEngagementEkiden").toInt(), alpha);
    QCOMPARE(page->grilleEquipes()->gridModel()->rowCount(), 1);
    QCOMPARE(noeud->text(0), QStringLiteral("Engagement (1)"));

    // A bib typed on a leg: another team's is refused (632) and the cell
    // gets its bib back; a free one is written.
    ui.messages.clear();
    const qint32 gamma = equipe("Gamma");
    const qint64 leg = db.insert("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) "
                                 "VALUES (?, 1, 31)",
                                 {gamma});
    page->charger();
    page->grilleEquipes()->setCurrentCell(page->grilleEquipes()->gridModel()->rowOfKey(gamma), 0);
    QCOMPARE(page->modeleRelais()->rowCount(), 1);
    grid::ui::GridView *relais = page->grilleRelais();
    const auto taper = [relais](const QString &texte) {
        relais->setFocus();
        relais->setCurrentCell(0, static_cast<int>(ekiden::RelaisCol::dossard));
        QTest::keyClick(relais, texte.at(0).toLatin1());
        QLineEdit *editeur = relais->cellEditor();
        QVERIFY(editeur);
        QTest::keyClicks(editeur, texte.mid(1));
        QTest::keyClick(editeur, Qt::Key_Return);
    };
    taper("11");
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY2(ui.lastMessage().startsWith("Le dossard est déjà attribué"), qPrintable(ui.lastMessage()));
    QCOMPARE(page->modeleRelais()->value(0, ekiden::RelaisCol::dossard).toInt(), 31);
    if (relais->isEditing())
        QTest::keyClick(relais->cellEditor(), Qt::Key_Escape);
    taper("35");
    QVERIFY(relais->leaveRow());
    QCOMPARE(db.scalar("SELECT dossard FROM tCompositionRelais WHERE nocompositionrelais = ?", {leg}).toInt(), 35);
    QCOMPARE(ui.messages.size(), 1);
    app.reset();
}

void TestEkidenPages::legResultsTypedAndRanked_data()
{
    QTest::addColumn<bool>("parcours");
    QTest::newRow("cumulative times typed") << false;
    QTest::newRow("leg times typed") << true;
}

// Three teams composed over six legs; on each leg's results page the bibs
// are typed in arrival order with the team's cumulative time (or the leg
// time, "saisie des temps au parcours"), the other time follows; a
// cumulative time under the previous leg's is kept and told (1016); the
// places are those of the arrivals as typed. An erased leg time leaves
// the team without cumulative time from that leg on.
void TestEkidenPages::legResultsTypedAndRanked()
{
    QFETCH(bool, parcours);
    Programme p;
    ScriptedInteraction &ui = p.ui;
    workspace::Workspace &ws = p.app->workspace();
    events::cEpreuve *epreuve = p.nouvelEkiden();
    QVERIFY(epreuve);
    Database &db = p.app->context().session.database;
    const qint32 compet = ws.competition()->NoCompetition();
    const qint32 ep = epreuve->NoEpreuveCompetition();
    db.exec("UPDATE tCompetition SET saisietempsparcours = ? WHERE nocompetition = ?",
            {Database::toStored(parcours), compet});
    ws.competition()->param().saisieTempsParcours = parcours;
    const std::vector<races::cCourse *> legs = epreuve->courses().items();
    QCOMPARE(legs.size(), std::size_t(6));
    composer(db, compet, ep, {"Rapides", "Tenaces", "L'Equipe"});
    const auto dizaine = [&db, compet](const QString &nom) {
        return db.scalar("SELECT noequipe FROM tEquipe WHERE nocompetition = ? AND nomequipe = ?", {compet, nom})
                   .toInt() *
               10;
    };
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    QTreeWidget *arbre = fenetre->tree();
    const auto ouvrir = [&](races::cCourse *leg) -> workspace::PageResultatsInd * {
        QTreeWidgetItem *noeud = fenetre->item(leg->resultat().key);
        if (!noeud)
            return nullptr;
        arbre->scrollToItem(noeud);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
        return qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    };
    // Tab ends each cell: Enter on the time of the last row asks for the
    // next row, which "Nouveau" does here.
    const auto taper = [](workspace::PageResultatsInd *page, results::ColRes col, const QString &texte) {
        taperCellule(page->grille(), static_cast<int>(col), texte, Qt::Key_Tab);
    };
    // "team:cumulative:leg:place" of a leg, by place then row.
    const auto lignes = [&db](qint32 noCourse) {
        QStringList out;
        QSqlQuery q = db.query("SELECT q.nomequipe, r.performance, r.performanceind, r.place FROM tResultat r "
                               "JOIN tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais "
                               "JOIN tEngagementEkiden e ON e.noengagement = c.noengagement "
                               "JOIN tEquipe q ON q.noequipe = e.noequipe WHERE r.nocourse = ? "
                               "ORDER BY r.place, r.noresultat",
                               {noCourse});
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(':');
        return out;
    };
    // Leg times of 10, 11 and 12 minutes: the teams arrive in that order on
    // every leg; on leg 3 "L'Equipe" is typed first.
    const QList<std::pair<QString, int>> ordre{{"Rapides", 10}, {"Tenaces", 11}, {"L'Equipe", 12}};
    for (std::size_t k = 0; k < legs.size(); ++k) {
        workspace::PageResultatsInd *page = ouvrir(legs[k]);
        QVERIFY2(page, qPrintable(legs[k]->resultat().key));
        QVERIFY(page->saisie());
        QVERIFY(ui.messages.isEmpty());
        // Neither a race over a duration nor ranges: the places are those
        // of the arrivals; no print filters are kept from a leg's page.
        QVERIFY(!page->bouton(results::BoutonRes::CalculPlace).isVisible());
        QVERIFY(!page->bouton(results::BoutonRes::Filtre).isVisible());
        QVERIFY(page->bouton(results::BoutonRes::CalculQualif).isVisible());
        QVERIFY(page->bouton(results::BoutonRes::CalculNiveau).isVisible());
        QList<std::pair<QString, int>> arrivees = ordre;
        if (k == 2)
            std::rotate(arrivees.begin(), arrivees.begin() + 2, arrivees.end());
        for (const auto &[nom, minutes] : arrivees) {
            QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
            taper(page, results::ColRes::dossard, QString::number(dizaine(nom) + static_cast<int>(k) + 1));
            QTRY_VERIFY(!page->saisie()
                             ->grille()
                             .value(page->grille().currentRow(), results::ColRes::nocompositionrelais)
                             .isNull());
            const int total = minutes * static_cast<int>(k + 1);
            if (parcours)
                taper(page, results::ColRes::performanceind, QString("%1").arg(minutes * 100));
            else
                taper(page, results::ColRes::performance,
                      QString("%1%2").arg(total / 60).arg(total % 60 * 100, 4, 10, QChar('0')));
        }
        QVERIFY(page->grille().leaveRow());
        // Typed after a team that came later, the first team's time is below
        // the row above's: told as it was typed.
        QCOMPARE(ui.messageTexts(), k == 2
                                        ? QStringList{"Attention le temps saisi est inférieur au temps précédent.\r\n"}
                                        : QStringList{});
        ui.messages.clear();
        const int m = static_cast<int>(k + 1);
        const auto temps = [](int minutes) {
            return minutes >= 60 ? QString("%1h%2'00''").arg(minutes / 60).arg(minutes % 60, 2, 10, QChar('0'))
                                 : QString("%1'00''").arg(minutes);
        };
        QStringList attendues;
        for (const auto &[nom, minutes] : arrivees)
            attendues
                << QString("%1:%2:%3'00'':%4").arg(nom, temps(minutes * m)).arg(minutes).arg(attendues.size() + 1);
        QCOMPARE(lignes(legs[k]->NoCourse()), attendues);
    }
    QVERIFY(ui.messages.isEmpty());

    // The results of leg 2 printed from its page: an Ekiden leg's results
    // (no real times offered), each runner's own leg time, the rows numbered
    // in their order.
    {
        QVERIFY(ouvrir(legs[1]));
        printing::cImpression &moteur = *p.app->impression();
        printing::FenetresImpression *avant = moteur.fenetres();
        FenetresEnregistrees fenetres;
        moteur.setFenetres(&fenetres);
        QVERIFY(ws.commandes().run("ImprimeResultatInd"));
        QCOMPARE(fenetres.ouvertures.size(), 1);
        auto [objet, demande] = fenetres.ouvertures.first();
        QCOMPARE(demande.classe, printing::ClasseImprimable::cResultatEk);
        QVERIFY(objet->Imprime(moteur, demande));
        QCOMPARE(firstColumn(moteur.base().bdd(),
                             "SELECT Performance || '|' || COALESCE(PerformanceN, '-') || '|' || place || '|' || "
                             "placen FROM tImprime1 ORDER BY rowid"),
                 (QStringList{"10'00''|-|1|1", "11'00''|-|2|2", "12'00''|-|3|3"}));
        moteur.CloseImpression();
        moteur.setFenetres(avant);
    }

    workspace::PageResultatsInd *page = ouvrir(legs[3]);
    QVERIFY(page);
    grid::GridModel &g = page->saisie()->grille();
    int ligne = -1;
    for (int row = 0; row < g.rowCount(); ++row)
        if (g.value(row, results::ColRes::nomequipe).toString() == QLatin1String("Tenaces"))
            ligne = row;
    QVERIFY(ligne >= 0);
    page->grille().setCurrentCell(ligne, 0);
    if (parcours) {
        // The leg time of Tenaces on leg 4 erased: from there its legs have no
        // cumulative time (a relay time missing a leg is none); leg 3 keeps its.
        page->grille().setFocus();
        page->grille().setCurrentCell(ligne, static_cast<int>(results::ColRes::performanceind));
        QTest::keyClick(&page->grille(), '1');
        QLineEdit *editor = page->grille().cellEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(page->grille().leaveRow());
        QTRY_COMPARE(db.scalar("SELECT performance FROM tResultat r JOIN tCompositionRelais c ON "
                               "c.nocompositionrelais = r.nocompositionrelais WHERE r.nocourse = ? AND c.dossard = ?",
                               {legs[5]->NoCourse(), dizaine("Tenaces") + 6})
                         .toString(),
                     QString());
        QCOMPARE(db.scalar("SELECT performance FROM tResultat r JOIN tCompositionRelais c ON "
                           "c.nocompositionrelais = r.nocompositionrelais WHERE r.nocourse = ? AND c.dossard = ?",
                           {legs[2]->NoCourse(), dizaine("Tenaces") + 3})
                     .toString(),
                 QString("33'00''"));
        QVERIFY(ui.messages.isEmpty());
    } else {
        // A cumulative time under the team's at leg 3: kept, its leg time
        // empty, and told.
        // told as it is typed, before the row is left.
        taper(page, results::ColRes::performance, "3000");
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(g.hasPending());
        QVERIFY2(ui.messages.first().text.contains("inférieur au temps de la course précédente"),
                 qPrintable(ui.messages.first().text));
        QTest::keyClick(&page->grille(), Qt::Key_Down);
        QTRY_VERIFY(!g.hasPending());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(db.scalar("SELECT COALESCE(performanceindn, -1) FROM tResultat r JOIN tCompositionRelais c ON "
                           "c.nocompositionrelais = r.nocompositionrelais WHERE r.nocourse = ? AND c.dossard = ?",
                           {legs[3]->NoCourse(), dizaine("Tenaces") + 4})
                     .toInt(),
                 -1);
    }

    // The team results page prints the ranking, simple, detailed and after
    // leg 2, from its buttons.
    QTreeWidgetItem *noeud = fenetre->item(epreuve->KeyResultatEkiden());
    QVERIFY(noeud);
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    auto *equipes = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(equipes);
    QTest::mouseClick(equipes->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    // The leg times typed or derived on the legs' pages, as the team's detail.
    QCOMPARE(equipes->modele()->value(0, ekiden::ResEkCol::nomequipe).toString(), QString("Rapides"));
    QCOMPARE(equipes->modele()->value(0, ekiden::ResEkCol::detailc).toString(),
             QString("(10'00'',10'00'',10'00'',10'00'',10'00'',10'00'')"));
    printing::cImpression &moteur = *p.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    const QString premier = QStringLiteral("Rapides");
    for (int i = 1; i <= 3; ++i) {
        QPushButton *b = equipes->findChild<QPushButton *>(QString("cmdActionResEq(%1)").arg(i));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(fenetres.ouvertures.size(), i);
        auto [objet, demande] = fenetres.ouvertures.last();
        QCOMPARE(demande.noEpreuve, ep);
        if (i == 3) {
            // The dialog offers the legs to rank after.
            reference::PickList parcours;
            objet->MyGetListeCourse(demande, parcours);
            QCOMPARE(parcours.size(), qsizetype(6));
            QCOMPARE(parcours[1].itemData, std::optional<int>(2));
        }
        demande.indiceCourseResInterImp = 2;
        reports::ReportDesign *etat = objet->Imprime(moteur, demande);
        QVERIFY(etat);
        const auto pages =
            reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
        QVERIFY(pages);
        const QStringList textes = pages->texts(0);
        QVERIFY2(textes.contains(premier), qPrintable(textes.join('|')));
        if (i == 3)
            QVERIFY2(textes.filter(u"après le 2ème parcours").size() == 1, qPrintable(textes.join('|')));
    }

    // A leg's page prints the leg's results: its runners, places 1 to 3,
    // its bibs.
    workspace::PageResultatsInd *leg = ouvrir(legs[1]);
    QVERIFY(leg);
    QTest::mouseClick(&leg->bouton(results::BoutonRes::Imprimer), Qt::LeftButton);
    QCOMPARE(fenetres.ouvertures.size(), 4);
    auto [objet, demande] = fenetres.ouvertures.last();
    QCOMPARE(demande.noCourse, legs[1]->NoCourse());
    QCOMPARE(objet->GetMaxPlace(demande), 3);
    QCOMPARE(objet->GetMinDossard(demande).toInt(), dizaine("Rapides") + 2);
    QCOMPARE(objet->GetMaxDossard(demande).toInt(), dizaine("L'Equipe") + 2);
    reports::ReportDesign *etat = objet->Imprime(moteur, demande);
    QVERIFY2(etat, qPrintable(ui.messages.isEmpty() ? QString() : ui.messages.last().text));
    QCOMPARE(moteur.base().bdd().scalar("SELECT COUNT(*) FROM tImprime1").toInt(), 3);
    const auto pages = reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
    QVERIFY(pages);
    const QStringList textes = pages->texts(0);
    for (const QString &nom : {QStringLiteral("Rapides 2"), QStringLiteral("Tenaces 2"), QStringLiteral("L'Equipe 2")})
        QVERIFY2(textes.filter(nom.toUpper()).size() + textes.filter(nom).size() >= 1, qPrintable(textes.join('|')));
    moteur.setFenetres(avant);
    p.app.reset();
}

// A leg's page as the secretary mends it from the grid's popup: a row
// inserted above the second team and deleted again; the cumulative times
// shifted toward the end and back from the second team, the leg times of
// that leg and of the next one following, as after a time typed; then the
// leg's times and places cleared from its node's popup, and its results
// deleted, the other legs left as they are.
void TestEkidenPages::ctrlRNumbersALegAsShown_data()
{
    QTest::addColumn<bool>("decroissant"); // the place header clicked with Shift held
    // The four rows in the order they are made, at places 1, 2, 2, 3.
    QTest::addColumn<QList<int>>("cumuls");
    QTest::addColumn<QStringList>("montre"); // their cumulative times as shown
    // "cumulative time:place" of the four rows, in the order they were made.
    QTest::addColumn<QStringList>("places");
    QTest::newRow("by place") << false << QList<int>{2500, 3100, 3000, 3200}
                              << QStringList{"2500", "3100", "3000", "3200"}
                              << QStringList{"2500:1", "3100:2", "3000:3", "3200:4"};
    QTest::newRow("by place, descending")
        << true << QList<int>{2500, 3000, 3100, 3200} << QStringList{"3200", "3100", "3000", "2500"}
        << QStringList{"2500:4", "3000:3", "3100:2", "3200:1"};
}

// Ctrl+R on a leg numbers its rows 1, 2, 3 ... in the order the page shows
// them: tied places keep the order they are listed in (their order of
// creation), whatever their cumulative times.
void TestEkidenPages::ctrlRNumbersALegAsShown()
{
    QFETCH(bool, decroissant);
    QFETCH(QList<int>, cumuls);
    QFETCH(QStringList, montre);
    QFETCH(QStringList, places);
    Programme p;
    Database &db = p.base();
    const RelaisCompose relais = nouveauRelais(p, {"Rapides", "Tenaces", "Vaillants", "Lents"});
    QVERIFY(relais.epreuve);
    races::cCourse *leg = relais.legs.front();
    const QList<int> placesAvant{1, 2, 2, 3};
    for (int t = 0; t < 4; ++t)
        db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen, performance) SELECT ?, "
                "nocompositionrelais, ?, ?, ? FROM tCompositionRelais WHERE noengagement = ? AND ordreathlete = 1",
                {leg->NoCourse(), placesAvant[t], cumuls[t],
                 FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(cumuls[t])).texte,
                 relais.entrees[t]});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::ui::GridView &grille = page->grille();
    const int colonnePlace = static_cast<int>(results::ColRes::place);
    if (decroissant) {
        QHeaderView *entete = grille.horizontalHeader();
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(entete->sectionViewportPosition(colonnePlace) + 5, entete->height() / 2));
        QCOMPARE(grille.gridModel()->sort(), (grid::Sort{"place", true}));
    }
    // The order shown: the rows of place 2 as they were made, the other way
    // round when the places are.
    QStringList lignes;
    for (int r = 0; r < grille.gridModel()->rowCount(); ++r)
        lignes << grille.gridModel()->value(r, QStringLiteral("performancen")).toString();
    QCOMPARE(lignes, montre);
    grille.setFocus();
    QTest::keyClick(&grille, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(firstColumn(db,
                         "SELECT performancen || ':' || place FROM tResultat WHERE nocourse = ? ORDER BY noresultat",
                         {leg->NoCourse()}),
             places);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

void TestEkidenPages::legRowsInsertedDeletedShiftedCleared()
{
    Programme p;
    ScriptedInteraction &ui = p.ui;
    Database &db = p.base();
    const RelaisCompose relais = nouveauRelais(p, {"Rapides", "Tenaces", "L'Equipe"});
    QVERIFY(relais.epreuve);
    const std::vector<races::cCourse *> &legs = relais.legs;
    QCOMPARE(legs.size(), std::size_t(6));
    const QList<qint64> &entrees = relais.entrees;
    // Legs of 10, 11 and 12 minutes on the first three legs.
    const auto texte = [](int hhmmss) {
        return FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(hhmmss)).texte;
    };
    for (int t = 0; t < entrees.size(); ++t)
        for (int k = 1; k <= 3; ++k) {
            const int parcours = (10 + t) * 100;
            const int cumul = parcours * k;
            db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen, performance, "
                    "performanceindn, performanceind) SELECT ?, nocompositionrelais, ?, ?, ?, ?, ? "
                    "FROM tCompositionRelais WHERE noengagement = ? AND ordreathlete = ?",
                    {legs[k - 1]->NoCourse(), t + 1, cumul, texte(cumul), parcours, texte(parcours), entrees[t], k});
        }
    // "team:cumulative:leg time:place" of a leg, by place then row.
    const auto lignes = [&db](races::cCourse *leg) {
        return firstColumn(db,
                           "SELECT COALESCE(q.nomequipe, '-') || ':' || COALESCE(r.performance, '') || ':' || "
                           "COALESCE(r.performanceind, '') || ':' || COALESCE(CAST(r.place AS TEXT), '') "
                           "FROM tResultat r LEFT JOIN tCompositionRelais c ON c.nocompositionrelais = "
                           "r.nocompositionrelais LEFT JOIN tEngagementEkiden e ON e.noengagement = c.noengagement "
                           "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe WHERE r.nocourse = ? "
                           "ORDER BY r.place IS NULL, r.place, r.noresultat",
                           {leg->NoCourse()});
    };
    const auto choisir = [&p](const QString &item) {
        QAction *a = p.app->popups().action(item);
        QVERIFY2(a && a->isEnabled(), qPrintable(item));
        a->trigger();
    };
    const QStringList leg1 = lignes(legs[0]);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, legs[1]->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::ui::GridView &grille = page->grille();
    const QStringList avant{"Rapides:20'00'':10'00'':1", "Tenaces:22'00'':11'00'':2", "L'Equipe:24'00'':12'00'':3"};
    QCOMPARE(lignes(legs[1]), avant);
    QCOMPARE(page->saisie()->grille().rowCount(), 3);

    // Inserted above Tenaces: the new row takes its place, the bib next.
    grille.setCurrentCell(1, static_cast<int>(results::ColRes::place));
    choisir("mnuSaisieResultat_sm1(0)");
    QCOMPARE(lignes(legs[1]), (QStringList{"Rapides:20'00'':10'00'':1", "-:::2", "Tenaces:22'00'':11'00'':3",
                                           "L'Equipe:24'00'':12'00'':4"}));
    QCOMPARE(grille.currentRow(), 1);
    QCOMPARE(grille.currentField(), QString("dossard"));
    // Deleted again: the places close up.
    ui.answer(Answer::Yes);
    choisir("mnuSaisieResultat_sm1(1)");
    QCOMPARE(lignes(legs[1]), avant);

    // Shifted toward the end from Tenaces: its row is left without its
    // cumulative time, L'Equipe takes its 22'00''; the leg times stay as they
    // were, on this leg and on the next.
    const int tenaces = 1;
    const QStringList leg3 = lignes(legs[2]);
    grille.setCurrentCell(tenaces, static_cast<int>(results::ColRes::performance));
    choisir("mnuSaisieResultat_sm1(2)");
    QCOMPARE(lignes(legs[1]),
             (QStringList{"Rapides:20'00'':10'00'':1", "Tenaces::11'00'':2", "L'Equipe:22'00'':12'00'':3"}));
    QCOMPARE(lignes(legs[2]), leg3);
    QCOMPARE(page->saisie()->grille().value(2, results::ColRes::performanceind).toString(), QString("12'00''"));
    QCOMPARE(grille.currentRow(), tenaces);
    // And back toward the start: Tenaces as before, L'Equipe without time.
    choisir("mnuSaisieResultat_sm1(3)");
    QCOMPARE(lignes(legs[1]),
             (QStringList{"Rapides:20'00'':10'00'':1", "Tenaces:22'00'':11'00'':2", "L'Equipe::12'00'':3"}));
    QCOMPARE(lignes(legs[2]), leg3);
    QVERIFY(ui.messages.size() == 1);
    // L'Equipe's time typed again: its leg time, and its leg 3 time counted
    // from it.
    grille.setCurrentCell(2, 0);
    taperCellule(grille, static_cast<int>(results::ColRes::performance), "2400", Qt::Key_Tab);
    QTest::keyClick(&grille, Qt::Key_Up);
    QCOMPARE(lignes(legs[1]).at(2), QString("L'Equipe:24'00'':12'00'':3"));
    QCOMPARE(lignes(legs[2]).at(2), QString("L'Equipe:36'00'':12'00'':3"));
    // A status instead: no leg time there, nor on leg 3; its code is the
    // row's place.
    grille.setCurrentCell(2, 0);
    taperCellule(grille, static_cast<int>(results::ColRes::performance), "dnf", Qt::Key_Tab);
    QTest::keyClick(&grille, Qt::Key_Up);
    QCOMPARE(lignes(legs[1]).at(2), QString("L'Equipe:DNF::9999991"));
    QCOMPARE(lignes(legs[2]).at(2), QString("L'Equipe:36'00''::3"));
    QVERIFY(ui.messages.size() == 1);

    // The leg's times, then its places, cleared after the question: only
    // this leg is touched.
    const QStringList leg3Avant = lignes(legs[2]);
    ui.answer(Answer::Yes);
    choisir("mnuTvwResultatInd_sm1(3)");
    QCOMPARE(ui.lastMessage(), QString("Vous allez effacer tous les temps de la course.\r\nVoulez-vous continuer ?"));
    // The times only: the DNF's row keeps its status code as place.
    QCOMPARE(lignes(legs[1]), (QStringList{"Rapides:::1", "Tenaces:::2", "L'Equipe:::9999991"}));
    ui.answer(Answer::Yes);
    choisir("mnuTvwResultatInd_sm1(4)");
    QCOMPARE(lignes(legs[1]), (QStringList{"Rapides:::", "Tenaces:::", "L'Equipe:::"}));
    QCOMPARE(page->saisie()->grille().value(0, results::ColRes::place).toString(), QString());
    QCOMPARE(lignes(legs[0]), leg1);
    QCOMPARE(lignes(legs[2]), leg3Avant);
    // And its results deleted, the other legs' kept.
    ui.answer(Answer::Yes);
    choisir("mnuTvwResultatInd_sm1(5)");
    QVERIFY(
        ui.lastMessage().startsWith("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES RESULTATS DE LA COURSE (3 résultats)."));
    QCOMPARE(lignes(legs[1]), QStringList());
    QCOMPARE(page->saisie()->grille().rowCount(), 0);
    QCOMPARE(lignes(legs[0]), leg1);
    QCOMPARE(lignes(legs[2]), leg3Avant);
    p.app.reset();
}

// The team entries typed on the entries page: Down on the empty grid adds
// nothing, "Nouveau" gives its first row, a team picked from the teams'
// typing help (F3) links it with its index; Ctrl+Down on that last row
// gives the next (as Down), whose new team name makes the team; a team
// typed over another only relinks the entry. The count follows.
void TestEkidenPages::teamEntriesTypedByTheirTeam()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Les Rapides')", {p.compet});
    const qint32 rapides2 = qint32(db.insert(
        "INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Les Rapides', 2)", {p.compet}));
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleEquipes();
    QCOMPARE(g.gridModel()->rowCount(), 0);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.gridModel()->rowCount(), 0);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(0)"), Qt::LeftButton);
    QCOMPARE(g.gridModel()->rowCount(), 1);
    QCOMPARE(g.currentField(), QStringLiteral("nomequipe"));

    taperCellule(g, g.currentColumn(), "les", std::nullopt);
    QTest::keyClick(g.cellEditor(), Qt::Key_F3);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    QCOMPARE(liste->count(), 2);
    QCOMPARE(liste->itemText(1), QStringLiteral("Les Rapides 2"));
    liste->setCurrentRow(1);
    QTest::keyClick(liste, Qt::Key_Return);
    QVERIFY(!liste->isVisible());
    const auto equipes = [&db, ep = p.ep] {
        return db
            .scalar("SELECT group_concat(COALESCE(q.nomequipe, '-') || '/' || COALESCE(q.indiceequipe, ''), ';') "
                    "FROM (SELECT noequipe FROM tEngagementEkiden WHERE noepreuvecompetition = ? "
                    "ORDER BY noengagement) e LEFT JOIN tEquipe q ON q.noequipe = e.noequipe",
                    {ep})
            .toString();
    };
    QCOMPARE(equipes(), QStringLiteral("Les Rapides/2"));
    QCOMPARE(g.gridModel()->value(0, ekiden::EngEkCol::nomequipe).toString(), QStringLiteral("Les Rapides"));
    QCOMPARE(g.gridModel()->value(0, ekiden::EngEkCol::indiceequipe).toInt(), 2);
    QCOMPARE(page->findChild<QGroupBox *>("fraSousPropriete(16)")->title(),
             QStringLiteral("Composition de l'équipe : Les Rapides"));

    // A name never seen: the team is made and the entry linked to it.
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(g.gridModel()->rowCount(), 2);
    QCOMPARE(g.currentRow(), 1);
    taperCellule(g, g.currentColumn(), "Les Lents");
    QCOMPARE(equipes(), QStringLiteral("Les Rapides/2;Les Lents/"));
    QCOMPARE(page->findChild<QLabel *>("lblNbEnreg(9)")->text(), QStringLiteral("2 engagements"));
    QTreeWidgetItem *noeud =
        p.app->competitionWindow()->item(competition::nodeKey(p.epreuve->key, competition::NodeType::Entries));
    QCOMPARE(noeud->text(0), QStringLiteral("Engagement (2)"));

    // Typed over the first entry's team: relinked, the team not renamed.
    g.setCurrentCell(0, g.gridModel()->column(ekiden::EngEkCol::nomequipe));
    taperCellule(g, g.currentColumn(), "Les Lents");
    QCOMPARE(equipes(), QStringLiteral("Les Lents/;Les Lents/"));
    QCOMPARE(db.scalar("SELECT nomequipe FROM tEquipe WHERE noequipe = ?", {rapides2}).toString(),
             QStringLiteral("Les Rapides"));
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));

    // The team's category and sex typed on its entry are the team's; an
    // unknown category ("?") is refused; an entry without team takes none.
    const auto equipeDe = [&db](const QVariant &entree) {
        return db
            .scalar("SELECT COALESCE(q.categorie, '') || '/' || COALESCE(q.sexe, '') FROM tEngagementEkiden e "
                    "JOIN tEquipe q ON q.noequipe = e.noequipe WHERE e.noengagement = ?",
                    {entree})
            .toString();
    };
    const int categorie = g.gridModel()->column(ekiden::EngEkCol::categorie);
    g.setCurrentCell(1, categorie);
    taperCellule(g, categorie, "SE");
    taperCellule(g, g.gridModel()->column(ekiden::EngEkCol::sexe), "F");
    QVERIFY(g.leaveRow());
    const QVariant lents = g.gridModel()->key(1);
    QCOMPARE(equipeDe(lents), QStringLiteral("SE/F"));
    taperCellule(g, categorie, "?");
    QVERIFY(!ui.messages.isEmpty());
    if (g.isEditing())
        QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    QVERIFY(g.leaveRow());
    QCOMPARE(equipeDe(lents), QStringLiteral("SE/F"));
    // On an entry without team the team's category, and its index, are
    // refused and stay typed in their cell.
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(0)"), Qt::LeftButton);
    ui.messages.clear();
    for (const auto &[colonne, texte] :
         {std::pair{categorie, QStringLiteral("SE")},
          std::pair{g.gridModel()->column(ekiden::EngEkCol::indiceequipe), QStringLiteral("3")}}) {
        taperCellule(g, colonne, texte);
        QVERIFY(g.isEditing());
        QCOMPARE(g.cellEditor()->text(), texte);
        QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    }
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
    QVERIFY(g.leaveRow());
    QCOMPARE(g.gridModel()->value(2, ekiden::EngEkCol::categorie).toString(), QString());
    QCOMPARE(g.gridModel()->value(2, ekiden::EngEkCol::indiceequipe).toString(), QString());
    // Delete on the first entry's team name: the entry has no team, the team stays.
    g.setCurrentCell(0, g.gridModel()->column(ekiden::EngEkCol::nomequipe));
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Delete);
    QCOMPARE(equipes(), QStringLiteral("-/;Les Lents/;-/"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tEquipe WHERE nomequipe = 'Les Lents'").toInt(), 1);
    // Ctrl+N, wherever the focus is on the page's window, gives another.
    QTest::keyClick(p.app->competitionWindow()->tree(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(g.gridModel()->rowCount(), 4);

    // Sorted on the team name, descending: so again when the page is shown
    // again.
    QHeaderView *entete = g.horizontalHeader();
    QTest::mouseClick(
        entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
        QPoint(entete->sectionViewportPosition(g.gridModel()->column(ekiden::EngEkCol::nomequipe)) + 5, 5));
    QCOMPARE(g.gridModel()->sort(), (grid::Sort{"nomequipe", true}));
    p.ws.NodeClick(p.ws.competition()->key());
    page = p.engagements(*p.epreuve);
    QVERIFY(page);
    QCOMPARE(page->grilleEquipes()->gridModel()->sort(), (grid::Sort{"nomequipe", true}));
}

// A team name never seen typed, Tab, then its index: the entry's team is the
// one of that name and index, and no team is left without index and without
// entry. A team of that name the competition had already is kept.
void TestEkidenPages::teamNameThenItsIndexMakeOneTeam()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Les Rapides')", {p.compet});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleEquipes();
    const auto equipes = [&db, &p] {
        return firstColumn(db,
                           "SELECT q.nomequipe || '/' || COALESCE(q.indiceequipe, '') || '/' || "
                           "(SELECT count(*) FROM tEngagementEkiden e WHERE e.noequipe = q.noequipe) "
                           "FROM tEquipe q WHERE q.nocompetition = ? AND q.nomequipe LIKE 'Les %' ORDER BY q.noequipe",
                           {p.compet});
    };
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(0)"), Qt::LeftButton);
    taperCellule(g, g.currentColumn(), "Les Lents", Qt::Key_Tab);
    QCOMPARE(g.currentField(), QStringLiteral("indiceequipe"));
    taperCellule(g, g.currentColumn(), "1", Qt::Key_Tab);
    QCOMPARE(equipes(), (QStringList{"Les Rapides//0", "Les Lents/1/1"}));
    QCOMPARE(g.gridModel()->value(0, ekiden::EngEkCol::indiceequipe).toInt(), 1);

    // A known name, then an index never seen: the known team stays.
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(0)"), Qt::LeftButton);
    taperCellule(g, g.currentColumn(), "Les Rapides", Qt::Key_Tab);
    taperCellule(g, g.currentColumn(), "2", Qt::Key_Tab);
    QCOMPARE(equipes(), (QStringList{"Les Rapides//0", "Les Lents/1/1", "Les Rapides/2/1"}));
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

// A challenge picked in the typing-help list on a team entry goes into its
// cell and the row is written at once: the team holds it before the row is
// left. A row without team takes none.
void TestEkidenPages::challengePickedOnATeamEntry()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 rapides =
        db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Rapides')", {p.compet});
    // The list offers the challenges of the competition's teams.
    db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (?, 'Autres', 'ENT')", {p.compet});
    db.exec("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, rapides});
    db.exec("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleEquipes();
    QCOMPARE(g.gridModel()->rowCount(), 2);
    const int challenge = g.gridModel()->column(ekiden::EngEkCol::typeparticipant);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    const auto choisir = [&](int row) {
        g.setFocus();
        g.setCurrentCell(row, challenge);
        QTest::keyClick(&g, Qt::Key_F3);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> items = liste->rowsMatching("ENT", Qt::MatchStartsWith);
        QVERIFY(!items.isEmpty());
        liste->setCurrentRow(items.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    };
    const int avecEquipe = g.gridModel()->value(0, ekiden::EngEkCol::nomequipe).isNull() ? 1 : 0;
    choisir(avecEquipe);
    QCOMPARE(db.scalar("SELECT typeparticipant FROM tEquipe WHERE noequipe = ?", {rapides}).toString(),
             QStringLiteral("ENT"));
    QVERIFY(!g.gridModel()->hasPending());
    QCOMPARE(g.gridModel()->value(avecEquipe, ekiden::EngEkCol::typeparticipant).toString(), QStringLiteral("ENT"));
    choisir(1 - avecEquipe);
    QVERIFY(g.gridModel()->value(1 - avecEquipe, ekiden::EngEkCol::typeparticipant).toString().isEmpty());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tEquipe WHERE typeparticipant = 'ENT'").toInt(), 2);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

void TestEkidenPages::runnerPutOnALeg_data()
{
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("aide"); // the typing help's first line picked
    QTest::addColumn<QString>("coureur");
    QTest::addColumn<QString>("message"); // the first one shown, answered No
    QTest::newRow("name, picked from the help") << "nom"
                                                << "dup" << true << "DUPONT Jean"
                                                << "";
    QTest::newRow("licence of an athlete") << "nolicence"
                                           << "123456" << false << "MARTIN Paul"
                                           << "";
    QTest::newRow("licence of another team's runner") << "nolicence"
                                                      << "777777" << false << ""
                                                      << "L'athlète est déjà présent dans la liste d'engagé(e)s";
    QTest::newRow("licence refused") << "nolicence"
                                     << "555555" << false << ""
                                     << "Ce licencié possède une licence de type 'Non pratiquant'";
    QTest::newRow("licensee refused") << "nolicence"
                                      << "888001" << false << ""
                                      << "Ce licencié possède une licence de type 'Non pratiquant'";
    QTest::newRow("unknown name: a new athlete of the team's league") << "nom"
                                                                      << "Zidane" << false << "ZIDANE /IDF"
                                                                      << "";
}

// A leg added with "Nouveau" (its position and automatic bib), then its
// runner typed by name or licence: the leg row is written with the runner
// and keeps its bib; a runner of another leg (627) or a refused licence
// leaves the leg without one, and no athlete made for it.
void TestEkidenPages::runnerPutOnALeg()
{
    QFETCH(QString, colonne);
    QFETCH(QString, saisie);
    QFETCH(bool, aide);
    QFETCH(QString, coureur);
    QFETCH(QString, message);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    db.exec("UPDATE tCompetition SET affectdossardauto = -1, controlelicenceaut = -1 WHERE nocompetition = ?",
            {p.compet});
    p.ws.competition()->param().affectDossardAuto = true;
    p.ws.competition()->param().controleLicenceAut = true;
    const auto athlete = [&](const QString &nom, const QString &prenom, const QString &licence, bool pratiquant) {
        return db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                         "nolicence, pratiquant, typelicence) VALUES (?, ?, ?, ?, ?, 'M', ?, ?, ?)",
                         {p.compet, nom, prenom, nom.toLower(), prenom.toLower(), licence,
                          Database::toStored(pratiquant), pratiquant ? QVariant() : QVariant("A")});
    };
    athlete("DUPONT", "Jean", "111111", true);
    athlete("MARTIN", "Paul", "123456", true);
    athlete("BLANC", "Luc", "555555", false);
    const qint64 autre = athlete("NOIR", "Eric", "777777", true);
    const qint64 equipe =
        db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, 'Rapides', 'IDF', '075')",
                  {p.compet});
    const qint64 entree =
        db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, equipe});
    const qint64 autreEquipe = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 21)",
            {autreEquipe, autre});
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069012', 'AC Villeurbanne', 'ARA')");
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, pratiquant, typelicence) "
            "VALUES ('888001', 'BLANC', 'Léo', '069012', 'M', 0, 'COMP')");
    p.ws.state().typingHelp().setAutoSearch(true);

    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    page->grilleEquipes()->setCurrentCell(page->grilleEquipes()->gridModel()->rowOfKey(entree), 0);
    // Down on the empty composition adds no leg; "Nouveau" does.
    QVERIFY(page->modeleRelais() && page->modeleRelais()->rowCount() == 0);
    page->grilleRelais()->setFocus();
    QTest::keyClick(page->grilleRelais(), Qt::Key_Down);
    QCOMPARE(page->modeleRelais()->rowCount(), 0);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionInfoAthleteEk(0)"), Qt::LeftButton);
    const int athletes = db.scalar("SELECT count(*) FROM tAthlete").toInt();
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(g.currentField(), QStringLiteral("nolicence"));
    const QVariant relais = m.key(0);
    QCOMPARE(m.value(0, ekiden::RelaisCol::dossard).toInt(), 31);
    if (!message.isEmpty())
        ui.answer(Answer::No);
    taperCellule(g, m.column(colonne), saisie, aide ? std::nullopt : std::optional(Qt::Key_Return));
    if (aide) {
        p.ws.state().typingHelp().tick();
        auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        QVERIFY(liste->count() >= 1);
        liste->setCurrentRow(0);
        QTest::keyClick(liste, Qt::Key_Return);
    }
    QCOMPARE(db.scalar("SELECT COALESCE(a.nom || ' ' || a.prenom, a.nom || ' /' || a.noligue, '') FROM "
                       "tCompositionRelais c LEFT JOIN tAthlete a ON a.noathlete = c.noathlete "
                       "WHERE c.nocompositionrelais = ?",
                       {relais})
                 .toString(),
             coureur);
    // The leg keeps its position and its bib, and shows its runner.
    QCOMPARE(db.scalar("SELECT ordreathlete || ':' || dossard FROM tCompositionRelais WHERE nocompositionrelais = ?",
                       {relais})
                 .toString(),
             QStringLiteral("1:31"));
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.value(0, ekiden::RelaisCol::nom).toString(), coureur.section(' ', 0, 0).section('/', 0, 0).trimmed());
    if (message.isEmpty())
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
    else
        QVERIFY2(!ui.messages.isEmpty() && ui.messages.first().text.startsWith(message), qPrintable(ui.lastMessage()));
    if (coureur.isEmpty())
        QCOMPARE(db.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
}

// The runner's own fields typed on its leg are the runner's: the name, the
// first name and the birth year written into the athlete, the category following the
// year, a female first name on a man asked about; on a leg without runner
// they are refused, nothing written.
void TestEkidenPages::runnerFieldsTypedOnTheLeg()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    // A runner without licence: a name typed over it is its own, corrected
    // (over a licensed runner it would name another runner).
    const qint64 athlete =
        db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, 'DUPONT', 'M')", {p.compet});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)",
                                    {p.epreuve->NoEpreuveCompetition()});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11), "
            "(?, NULL, 2, 12)",
            {entree, athlete, entree});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 2);
    g.setCurrentCell(0, 0);
    taperCellule(g, m.column(ekiden::RelaisCol::nom), "DURAND");
    taperCellule(g, m.column(ekiden::RelaisCol::prenom), "Jean");
    taperCellule(g, m.column(ekiden::RelaisCol::anneenaissance), "1990");
    QVERIFY(g.leaveRow());
    const QVariantMap coureur =
        db.rows("SELECT nom, prenom, anneenaissance, categorie FROM tAthlete WHERE noathlete = ?", {athlete}).first();
    // The name typed over the runner is the runner's: no other athlete made.
    QCOMPARE(coureur.value("nom").toString(), QStringLiteral("DURAND"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tAthlete").toInt(), 1);
    QCOMPARE(coureur.value("prenom").toString(), QStringLiteral("Jean"));
    QCOMPARE(coureur.value("anneenaissance").toString(), QStringLiteral("1990"));
    QVERIFY2(!coureur.value("categorie").toString().isEmpty(), "the category follows the birth year");
    QCOMPARE(m.value(0, ekiden::RelaisCol::categorie), coureur.value("categorie"));

    // With the female first-name table in use, such a name on a man is
    // asked about; "Non" keeps the row from being written.
    p.ws.competition()->param().prenomFeminin = true;
    db.exec("INSERT INTO tPrenomF (prenom) VALUES ('Marie')");
    ui.answer(Answer::No);
    taperCellule(g, m.column(ekiden::RelaisCol::prenom), "Marie");
    QVERIFY(!g.leaveRow());
    QVERIFY2(ui.lastMessage().startsWith("Ce prénom est présent dans la table des prénoms féminins"),
             qPrintable(ui.lastMessage()));
    m.revertRow();
    QCOMPARE(db.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {athlete}).toString(),
             QStringLiteral("Jean"));
    ui.messages.clear();

    // On a leg without runner the first name is refused and stays typed.
    g.setCurrentCell(1, 0);
    taperCellule(g, m.column(ekiden::RelaisCol::prenom), "Paul");
    QVERIFY(g.isEditing());
    QCOMPARE(g.cellEditor()->text(), QStringLiteral("Paul"));
    QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    QVERIFY(g.leaveRow());
    QCOMPARE(m.value(1, ekiden::RelaisCol::prenom).toString(), QString());
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM tAthlete WHERE prenom = 'Paul'").toInt(), 0);
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
}

void TestEkidenPages::legBibOutsideTheLegCategories_data()
{
    QTest::addColumn<QString>("categorie"); // of the leg's runner
    QTest::addColumn<QList<Answer>>("reponses");
    QTest::addColumn<bool>("lie"); // the result row wears the leg
    QTest::newRow("allowed: no question") << "SE" << QList<Answer>{} << true;
    QTest::newRow("not allowed, entered anyway") << "JU" << QList<Answer>{Answer::Yes} << true;
    QTest::newRow("not allowed, refused") << "JU" << QList<Answer>{Answer::No} << false;
}

// A bib typed on the results of a leg whose race checks its categories: a
// runner outside them is asked about ("La catégorie de l'athlète n'est pas
// autorisée"); "Non" writes nothing, the row keeps no leg.
void TestEkidenPages::legBibOutsideTheLegCategories()
{
    QFETCH(QString, categorie);
    QFETCH(QList<Answer>, reponses);
    QFETCH(bool, lie);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    db.exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
            {QString("SE") + QChar(5), leg->NoCourse()});
    const qint64 relais = coureurDuPremierRelais(p, categorie);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    for (const Answer a : reponses)
        ui.answer(a);
    taperCellule(page->grille(), static_cast<int>(results::ColRes::dossard), "11");
    QTRY_VERIFY(!ui.hasPendingAnswers());
    QCOMPARE(ui.messages.size(), reponses.size());
    if (!reponses.isEmpty())
        QCOMPARE(ui.messages.first().text,
                 QStringLiteral("La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?"));
    QTRY_COMPARE(db.scalar("SELECT COUNT(*) FROM tResultat WHERE nocourse = ? AND nocompositionrelais = ?",
                           {leg->NoCourse(), relais})
                     .toInt(),
                 lie ? 1 : 0);
}

void TestEkidenPages::legBibOfNoRunnerLeavesNoEmptyRow_data()
{
    QTest::addColumn<bool>("nouvelle"); // typed on a row just added, else on the runner's row
    QTest::addColumn<QString>("dossard");
    QTest::addColumn<QString>("message");
    const QString aucun = QStringLiteral("Aucun engagement ne correspond à ce dossard.");
    // The runner of the team's second leg wears 12: a runner runs one leg.
    const QString autreRelais = QStringLiteral("Ce dossard est celui du relayeur d'un autre parcours : un athlète ne "
                                               "court qu'un relais.\r\n(Dossard 12 : relais n° 2)");
    QTest::newRow("no runner, row just added: kept as it was") << true << "99" << aucun;
    QTest::newRow("no runner, row wearing a leg: kept as it was") << false << "99" << aucun;
    QTest::newRow("another leg's runner, row just added") << true << "12" << autreRelais;
    QTest::newRow("another leg's runner, row wearing a leg") << false << "12" << autreRelais;
}

void TestEkidenPages::nameTypedOverALegsRunner_data()
{
    QTest::addColumn<QString>("licence"); // of the leg's runner, DUPONT
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("athletes");
    QTest::addColumn<bool>("sameRunner");
    QTest::addColumn<QString>("coureur"); // name:licence of the leg's runner
    // Without licence the name is the runner's own, corrected.
    QTest::newRow("runner without licence") << ""
                                            << "DURAND" << QStringList{"DURAND"} << true << "DURAND:";
    // Over a licensed runner it names another: a new runner runs the leg,
    // and the licence keeps its holder's name.
    QTest::newRow("licensed runner") << "445566"
                                     << "DURAND" << QStringList{"DUPONT", "DURAND"} << false << "DURAND:";
    // The runner's own name in other letters or with blanks around it is
    // no change; another name is stored without its blanks.
    QTest::newRow("licensed, small letters and blank after")
        << "445566"
        << "dupont " << QStringList{"DUPONT"} << true << "DUPONT:445566";
    QTest::newRow("licensed, blanks before") << "445566"
                                             << "  Dupont" << QStringList{"DUPONT"} << true << "DUPONT:445566";
    QTest::newRow("without licence, blank after") << ""
                                                  << "DUPONT " << QStringList{"DUPONT"} << true << "DUPONT:";
    QTest::newRow("licensed, another name with a blank")
        << "445566"
        << "durand " << QStringList{"DUPONT", "DURAND"} << false << "DURAND:";
    QTest::newRow("without licence, another name with blanks")
        << ""
        << " durand " << QStringList{"DURAND"} << true << "DURAND:";
    // A licence without a name (an unknown one typed) has no holder's name
    // to keep: the name is its runner's own.
    QTest::newRow("licence without a name") << "445566<sans nom>"
                                            << "durand" << QStringList{"DURAND"} << true << "DURAND:445566";
}

void TestEkidenPages::nameTypedOverALegsRunner()
{
    QFETCH(QString, licence);
    QFETCH(QString, typed);
    QFETCH(QStringList, athletes);
    QFETCH(bool, sameRunner);
    QFETCH(QString, coureur);
    const bool sansNom = licence.endsWith("<sans nom>");
    licence.remove("<sans nom>");
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 athlete = db.insert(
        "INSERT INTO tAthlete (nocompetition, nom, sexe, nolicence) VALUES (?, ?, 'M', ?)",
        {p.compet, sansNom ? QVariant() : QVariant("DUPONT"), licence.isEmpty() ? QVariant() : QVariant(licence)});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)",
                                    {p.epreuve->NoEpreuveCompetition()});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
            {entree, athlete});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    g.setCurrentCell(0, 0);
    taperCellule(g, m.column(ekiden::RelaisCol::nom), typed);
    QVERIFY(g.leaveRow());
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(firstColumn(db, "SELECT nom FROM tAthlete ORDER BY noathlete"), athletes);
    QCOMPARE(db.scalar("SELECT noathlete FROM tCompositionRelais").toLongLong() == athlete, sameRunner);
    QCOMPARE(db.scalar("SELECT a.nom || ':' || COALESCE(a.nolicence, '') FROM tCompositionRelais c "
                       "JOIN tAthlete a ON a.noathlete = c.noathlete")
                 .toString(),
             coureur);
    QCOMPARE(m.value(0, m.column(ekiden::RelaisCol::nom)).toString(), coureur.section(':', 0, 0));
    QCOMPARE(db.scalar("SELECT dossard FROM tCompositionRelais").toInt(), 11);
}

void TestEkidenPages::namesakeOfAnotherCompetitionPickedOnALeg_data()
{
    QTest::addColumn<QVariant>("club");       // of the namesake
    QTest::addColumn<QVariant>("pratiquant"); // of the namesake
    QTest::addColumn<QString>("coureur");     // the leg's runner afterwards: club, league, dept, practising
    QTest::newRow("known club, practising") << QVariant("069012") << QVariant(-1) << "069012:ARA:069:-1";
    QTest::newRow("not practising") << QVariant("069012") << QVariant(0) << "069012:ARA:069:0";
    // A club missing from the clubs is none, and the namesake's league and
    // department (none) are copied. A namesake whose practising is not
    // known does not make the runner a non-practising one.
    QTest::newRow("unknown club, practising not known") << QVariant("099999") << QVariant() << ":::-1";
    QTest::newRow("no club, practising not known") << QVariant() << QVariant() << ":::-1";
}

// A namesake of another competition picked in the name's typing help on a
// leg that has its runner rewrites that runner with the namesake's data: he
// keeps his number, his leg and his entry in another event, which now show
// the namesake; no athlete is made.
void TestEkidenPages::namesakeOfAnotherCompetitionPickedOnALeg()
{
    QFETCH(QVariant, club);
    QFETCH(QVariant, pratiquant);
    QFETCH(QString, coureur);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    // Licences not checked: the namesake's practising is written, not asked about.
    db.exec("UPDATE tCompetition SET controlelicenceaut = 0 WHERE nocompetition = ?", {p.compet});
    p.ws.competition()->param().controleLicenceAut = false;
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('075001', 'Paris AC', 'IDF'), "
            "('069012', 'AC Villeurbanne', 'ARA')");
    const qint64 jean =
        db.insert("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                  "anneenaissance, noclub, noligue, nodept, pratiquant, typelicence, nationalite) VALUES (?, '111111', "
                  "'DUPONT', 'Jean', 'dupont', 'jean', 'M', '1980', '075001', 'IDF', '075', -1, 'COMP', 'Fra')",
                  {p.compet});
    const qint64 autre = db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    db.exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
            "anneenaissance, noclub, pratiquant, typelicence, nationalite) VALUES (?, '222222', 'DUPONT', 'Pierre', "
            "'dupont', 'pierre', 'M', '1990', ?, ?, 'COMP', 'Ita')",
            {autre, club, pratiquant});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
            {entree, jean});
    // Jean is entered in an individual event of the competition too.
    const qint64 individuelle =
        db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, '10 km')", {p.compet});
    db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard) VALUES (?, ?, 501)",
            {individuelle, jean});
    const int athletes = db.scalar("SELECT count(*) FROM tAthlete").toInt();

    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    g.setFocus();
    g.setCurrentCell(0, m.column(ekiden::RelaisCol::nom));
    taperCellule(g, g.currentColumn(), "dup", std::nullopt);
    QTest::keyClick(g.cellEditor(), Qt::Key_F3);
    auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    const QList<int> lignes = liste->rowsMatching("DUPONT Pierre", Qt::MatchStartsWith);
    QCOMPARE(lignes.size(), 1);
    liste->setCurrentRow(lignes.first());
    QTest::keyClick(liste, Qt::Key_Return);
    QTRY_VERIFY(!liste->isVisible());
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));

    QCOMPARE(db.scalar("SELECT count(*) FROM tAthlete").toInt(), athletes);
    QCOMPARE(db.scalar("SELECT noathlete FROM tCompositionRelais").toLongLong(), jean);
    QCOMPARE(db.scalar("SELECT noathlete FROM tEngagement_Individuel").toLongLong(), jean);
    QCOMPARE(db.scalar("SELECT nocompetition || ':' || nom || ':' || prenom || ':' || nolicence || ':' || "
                       "anneenaissance || ':' || nationalite FROM tAthlete WHERE noathlete = ?",
                       {jean})
                 .toString(),
             QString("%1:DUPONT:Pierre:222222:1990:Ita").arg(p.compet));
    QCOMPARE(db.scalar("SELECT COALESCE(noclub, '') || ':' || COALESCE(noligue, '') || ':' || COALESCE(nodept, '') "
                       "|| ':' || COALESCE(pratiquant, 'null') FROM tAthlete WHERE noathlete = ?",
                       {jean})
                 .toString(),
             coureur);
    // The namesake himself is untouched.
    QCOMPARE(db.scalar("SELECT count(*) FROM tAthlete WHERE nocompetition = ? AND prenom = 'Pierre' AND "
                       "pratiquant IS ?",
                       {autre, pratiquant})
                 .toInt(),
             1);
    QCOMPARE(m.value(0, m.column(ekiden::RelaisCol::prenom)).toString(), QString("Pierre"));
    QCOMPARE(db.scalar("SELECT dossard FROM tCompositionRelais").toInt(), 11);
}

// A leg shows DUPONT Jean; another workstation (its own connection on the
// base) puts NOIR on it, or deletes it; here a runner is typed on the leg
// as read. Nothing is written: the leg keeps the other's runner (or stays
// gone), no athlete is made or rewritten, and the collision is told once.
void TestEkidenPages::runnerTypedOnALegAnotherWorkstationChanged_data()
{
    QTest::addColumn<QString>("saisie"); // "licence <n>", or "aide <line>" picked in the name's typing help
    QTest::addColumn<bool>("supprime");  // the leg deleted there, else given NOIR
    const QStringList saisies{"licence 888002", "licence 123456", "aide DUPONT Pierre"};
    const QStringList noms{"a licensee's licence", "a competition athlete's licence",
                           "another competition's namesake picked"};
    for (qsizetype i = 0; i < saisies.size(); ++i) {
        QTest::newRow(qPrintable(noms[i] + ", leg given another runner")) << saisies[i] << false;
        QTest::newRow(qPrintable(noms[i] + ", leg deleted")) << saisies[i] << true;
    }
}

void TestEkidenPages::runnerTypedOnALegAnotherWorkstationChanged()
{
    QFETCH(QString, saisie);
    QFETCH(bool, supprime);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('069012', 'AC Villeurbanne', 'ARA')");
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, pratiquant, typelicence) "
            "VALUES ('888002', 'VERT', 'Luc', '069012', 'M', -1, 'COMP')");
    const auto athlete = [&](const QString &nom, const QString &prenom, const QString &licence) {
        return db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, nomrecherche, prenomrecherche, sexe, "
                         "nolicence, pratiquant, typelicence) VALUES (?, ?, ?, ?, ?, 'M', ?, -1, 'COMP')",
                         {p.compet, nom, prenom, nom.toLower(), prenom.toLower(), licence});
    };
    const qint64 jean = athlete("DUPONT", "Jean", "111111");
    athlete("MARTIN", "Paul", "123456");
    const qint64 noir = athlete("NOIR", "Eric", "777777");
    const qint64 autre = db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('Cross', 1)");
    db.exec("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, nomrecherche, prenomrecherche, sexe, "
            "pratiquant, typelicence) VALUES (?, '222222', 'DUPONT', 'Pierre', 'dupont', 'pierre', 'M', -1, 'COMP')",
            {autre});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    const qint64 relais = db.insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                                    "VALUES (?, ?, 1, 11)",
                                    {entree, jean});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    {
        Database poste;
        poste.open(db.path());
        if (supprime)
            poste.exec("DELETE FROM tCompositionRelais WHERE nocompositionrelais = ?", {relais});
        else
            poste.exec("UPDATE tCompositionRelais SET noathlete = ? WHERE nocompositionrelais = ?", {noir, relais});
    }
    const auto athletes = [&db] {
        return firstColumn(db, "SELECT noathlete || ':' || nocompetition || ':' || nom || ':' || COALESCE(prenom, '') "
                               "|| ':' || COALESCE(nolicence, '') FROM tAthlete ORDER BY noathlete");
    };
    const QStringList avant = athletes();
    p.ui.messages.clear();
    g.setFocus();
    const QString valeur = saisie.section(' ', 1);
    if (saisie.startsWith("licence")) {
        g.setCurrentCell(0, m.column(ekiden::RelaisCol::nolicence));
        taperCellule(g, g.currentColumn(), valeur);
    } else {
        g.setCurrentCell(0, m.column(ekiden::RelaisCol::nom));
        taperCellule(g, g.currentColumn(), "dup", std::nullopt);
        QTest::keyClick(g.cellEditor(), Qt::Key_F3);
        auto *liste = page->findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste);
        QTRY_VERIFY(liste->isVisible());
        const QList<int> lignes = liste->rowsMatching(valeur, Qt::MatchStartsWith);
        QCOMPARE(lignes.size(), 1);
        liste->setCurrentRow(lignes.first());
        QTest::keyClick(liste, Qt::Key_Return);
        QTRY_VERIFY(!liste->isVisible());
    }
    // The row left afterwards says nothing more.
    g.leaveRow();
    QVERIFY2(p.ui.messages.size() == 1, qPrintable(p.ui.messageTexts().join("\n----\n")));
    QVERIFY2(p.ui.lastMessage().startsWith(supprime ? "Cette ligne a été supprimée sur un autre poste"
                                                    : "Cette ligne a été modifiée sur un autre poste"),
             qPrintable(p.ui.lastMessage()));
    QCOMPARE(athletes(), avant);
    QCOMPARE(firstColumn(db, "SELECT noathlete FROM tCompositionRelais"),
             supprime ? QStringList{} : QStringList{QString::number(noir)});
    // The grid shows the leg as it now stands.
    QCOMPARE(m.rowCount(), supprime ? 0 : 1);
    if (!supprime)
        QCOMPARE(m.value(0, m.column(ekiden::RelaisCol::nom)).toString(), QString("NOIR"));
}

// A team entry made by "Nouveau"; another workstation gives it team Omega,
// or deletes it; here a team never seen is typed on it as read: the
// collision is told once, and no team is made for it.
void TestEkidenPages::teamTypedOnATeamEntryAnotherWorkstationChanged_data()
{
    QTest::addColumn<bool>("supprime"); // the entry deleted there, else given Omega
    QTest::newRow("entry given another team") << false;
    QTest::newRow("entry deleted") << true;
}

void TestEkidenPages::teamTypedOnATeamEntryAnotherWorkstationChanged()
{
    QFETCH(bool, supprime);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 alpha = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Alpha')", {p.compet});
    const qint64 omega = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Omega')", {p.compet});
    db.exec("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, alpha});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleEquipes();
    g.setFocus();
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(0)"), Qt::LeftButton);
    QCOMPARE(g.gridModel()->rowCount(), 2);
    QCOMPARE(g.currentField(), QStringLiteral("nomequipe"));
    const QVariant entree = g.gridModel()->key(g.currentRow());
    QVERIFY(!entree.isNull());
    {
        Database poste;
        poste.open(db.path());
        if (supprime)
            poste.exec("DELETE FROM tEngagementEkiden WHERE noengagement = ?", {entree});
        else
            poste.exec("UPDATE tEngagementEkiden SET noequipe = ? WHERE noengagement = ?", {omega, entree});
    }
    const QStringList equipes = firstColumn(db, "SELECT nomequipe FROM tEquipe ORDER BY noequipe");
    p.ui.messages.clear();
    taperCellule(g, g.currentColumn(), "Zeta");
    g.leaveRow();
    QVERIFY2(p.ui.messages.size() == 1, qPrintable(p.ui.messageTexts().join("\n----\n")));
    QVERIFY2(p.ui.lastMessage().startsWith(supprime ? "Cette ligne a été supprimée sur un autre poste"
                                                    : "Cette ligne a été modifiée sur un autre poste"),
             qPrintable(p.ui.lastMessage()));
    QCOMPARE(firstColumn(db, "SELECT nomequipe FROM tEquipe ORDER BY noequipe"), equipes);
    const QStringList entrees =
        supprime ? QStringList{QString::number(alpha)} : QStringList{QString::number(alpha), QString::number(omega)};
    QCOMPARE(firstColumn(db, "SELECT noequipe FROM tEngagementEkiden ORDER BY noengagement"), entrees);
}

void TestEkidenPages::legBibBeyondABibsRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bib"); // the leg's afterwards
    QTest::addColumn<QString>("message");
    const QString depassement("L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de "
                              "capacité\r\n No : 6\r\n Source : Quorel Pedral\r\n");
    for (const char *grand : {"99999999999", "2147483648"})
        QTest::newRow(grand) << grand << 11 << depassement;
    // A bib is its digits alone.
    const QString format("Format de dossard non valide (format numérique)\r\n");
    for (const char *texte : {"1e12", "-99999999999", "1e3", "-5", "12.0", "12abc"})
        QTest::newRow(texte) << texte << 11 << format;
    QTest::newRow("the largest") << "2147483647" << 2147483647 << QString();
    QTest::newRow("blanks around") << " 12 " << 12 << QString();
}

// A bib typed on a leg beyond a bib's range is refused as range bounds are
// ("Dépassement de capacité"), one that is no number as a bib of an
// entry is: the leg keeps its bib.
void TestEkidenPages::legBibBeyondABibsRange()
{
    QFETCH(QString, typed);
    QFETCH(int, bib);
    QFETCH(QString, message);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)",
                                    {p.epreuve->NoEpreuveCompetition()});
    db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, 1, 11)", {entree});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    g.setCurrentCell(0, 0);
    p.ui.messages.clear();
    taperCellule(g, m.column(ekiden::RelaisCol::dossard), typed);
    if (g.isEditing())
        QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    g.leaveRow();
    QCOMPARE(p.ui.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(db.scalar("SELECT dossard FROM tCompositionRelais").toLongLong(), qint64(bib));
}

void TestEkidenPages::keysTypedAfterARelayBibRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box"); // the one box shown, whole
    const QString apres("Ce qui a été saisi après ce dossard n'a pas été pris en compte.");
    QTest::newRow("no number") << "4b"
                               << "Format de dossard non valide (format numérique)\r\n" + apres;
    QTest::newRow("another team's runner") << "21"
                                           << "Le dossard est déjà attribué\r\n" + apres;
    QTest::newRow("beyond range") << "99999999999"
                                  << "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : "
                                     "6\r\n Source : Quorel Pedral\r\n" +
                                         apres;
}

// On a team's legs, the keys typed at a stretch after a bib refused (the
// runner's licence) never go into the bib's cell the cursor stays on, where
// they made another bib: the refusal says they are not taken, and keys go on
// as ever once it is told.
void TestEkidenPages::keysTypedAfterARelayBibRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    for (int bib : {11, 21}) {
        const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
        db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, 1, ?)", {entree, bib});
    }
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.value(0, m.column(ekiden::RelaisCol::dossard)).toInt(), 11);
    g.setCurrentCell(0, 0);
    taperCellule(g, m.column(ekiden::RelaisCol::dossard), typed, std::nullopt);
    p.ui.messages.clear();
    taperAuClavier("\n445566\n");
    QVERIFY(QTest::qWaitFor([&p] { return !p.ui.messages.isEmpty(); }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(p.ui.messageTexts(), QStringList{box});
    QVERIFY(g.leaveRow());
    QCOMPARE(firstColumn(db, "SELECT dossard FROM tCompositionRelais ORDER BY dossard"), (QStringList{"11", "21"}));
    // The bib corrected is taken.
    p.ui.messages.clear();
    g.setFocus();
    g.setCurrentCell(0, m.column(ekiden::RelaisCol::dossard));
    taperCellule(g, m.column(ekiden::RelaisCol::dossard), "13");
    QVERIFY(g.leaveRow());
    QCOMPARE(p.ui.messageTexts(), QStringList{});
    QCOMPARE(firstColumn(db, "SELECT dossard FROM tCompositionRelais ORDER BY dossard"), (QStringList{"13", "21"}));
}

void TestEkidenPages::legResultsPageColumnsAndSort_data()
{
    QTest::addColumn<bool>("reseau");
    QTest::newRow("one workstation") << false;
    QTest::newRow("network use, a result range") << true;
}

// A leg's results page shows the leg's columns only; "Calcul place" only in
// network use with result ranges; its rows sorted on the place come, within
// one place, in the order they were made, the other way round when the
// places are descending.
void TestEkidenPages::legResultsPageColumnsAndSort()
{
    QFETCH(bool, reseau);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    if (reseau) {
        db.exec("UPDATE tCompetition SET utilisationreseau = -1");
        p.ws.competition()->param().utilisationReseau = true;
        db.exec("INSERT INTO tGestionReseau (nocourse, noplageresultat, poste, plageresultatcloture) "
                "VALUES (?, 1, '', -1)",
                {leg->NoCourse()});
    }
    QList<qint64> lignes;
    for (int place : {1, 2, 2, 3})
        lignes << db.insert("INSERT INTO tResultat (nocourse, place, performancen) VALUES (?, ?, 99999999)",
                            {leg->NoCourse(), place});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::ui::GridView &g = page->grille();
    QStringList colonnes;
    for (int c = 0; c < g.model()->columnCount(); ++c)
        if (!g.isColumnHidden(c))
            colonnes << g.model()->headerData(c, Qt::Horizontal).toString();
    QStringList attendues{"Place", "Dossard", "Perf.", "Perf. ind", "Licence", "Nom",       "Prénom", "Naiss.",
                          "Sx.",   "Categ.",  "Nat.",  "Equipe",    "N°",      "Challenge", "Rec."};
    if (reseau)
        attendues << "Plage"
                  << "Place plage";
    QCOMPARE(colonnes, attendues);
    QCOMPARE(page->bouton(results::BoutonRes::CalculPlace).isVisibleTo(page), reseau);
    QVERIFY(page->bouton(results::BoutonRes::CalculQualif).isVisibleTo(page));
    QVERIFY(page->bouton(results::BoutonRes::CalculNiveau).isVisibleTo(page));
    QVERIFY(!page->bouton(results::BoutonRes::Filtre).isVisibleTo(page));

    grid::GridModel &m = page->saisie()->grille();
    const auto ordre = [&m, &lignes] {
        QList<int> out;
        for (int row = 0; row < m.rowCount(); ++row)
            out << static_cast<int>(lignes.indexOf(m.key(row).toLongLong()));
        return out;
    };
    QCOMPARE(ordre(), (QList<int>{0, 1, 2, 3}));
    QHeaderView *entete = g.horizontalHeader();
    const QPoint place(entete->sectionViewportPosition(static_cast<int>(results::ColRes::place)) + 5,
                       entete->height() / 2);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier, place);
    QCOMPARE(ordre(), (QList<int>{3, 2, 1, 0}));
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, place);
    QCOMPARE(ordre(), (QList<int>{0, 1, 2, 3}));
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

// A leg's results grid leaves its rows as any results grid: while another
// workstation holds a long write the wait is said, the failure told in
// French, and what was typed stays in its row to be written once free.
void TestEkidenPages::legResultTypedWhileAnotherWorkstationWrites()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    troisEquipesCourues(p.db, p.compet, p.ep);
    races::cCourse *leg = p.epreuve->courses().items().front();
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::GridModel &m = page->saisie()->grille();
    grid::ui::GridView &grille = page->grille();
    QVERIFY(m.rowCount() >= 2);
    const int prenom = m.column("prenom");
    const QVariant cle = m.key(0);
    const auto ecrit = [&p, &cle] {
        return p.db
            .scalar("SELECT COALESCE(a.prenom, '') FROM tAthlete a JOIN tCompositionRelais c ON c.noathlete = "
                    "a.noathlete JOIN tResultat r ON r.nocompositionrelais = c.nocompositionrelais WHERE "
                    "r.noresultat = ?",
                    {cle})
            .toString();
    };
    const auto autreLigne = [&grille, &m, prenom] {
        const QRect cellule = grille.visualRect(m.index(1, prenom));
        QTest::mouseClick(grille.viewport(), Qt::LeftButton, {}, cellule.center());
    };
    grille.setFocus();
    grille.setCurrentCell(0, prenom);
    taperCellule(grille, prenom, "Lucie", Qt::Key_Tab);
    QVERIFY(m.hasPending());
    p.ui.messages.clear();
    p.ui.statusTexts.clear();
    // The program's own wait for the file runs out at once: its steps go
    // through the scripted port, which never sleeps.
    auto autre = std::make_unique<HeldFile>(p.db.path(), HeldFile::Hold::Write);
    QVERIFY(autre->held());
    autreLigne();
    QCOMPARE(p.ui.messageTexts(),
             QStringList{QString(
                 "La base de données est occupée par un autre poste : la ligne n'a pas pu être enregistrée.\r\nCe "
                 "qui a été tapé reste dans la ligne : quittez-la de nouveau dans quelques instants pour "
                 "l'enregistrer.")});
    QVERIFY(p.ui.statusTexts.contains(qMakePair(
        QString("Operation"), QString("Base de données occupée par un autre poste  Veuillez patienter ..."))));
    QCOMPARE(p.ui.lastStatus("Operation"), QString("Prêt"));
    autre.reset();
    QVERIFY(ecrit() != QString("Lucie"));
    QCOMPARE(grille.currentRow(), 0);
    QCOMPARE(m.pendingRow(), 0);
    QCOMPARE(m.value(0, prenom).toString(), QString("Lucie"));
    autreLigne();
    QCOMPARE(ecrit(), QString("Lucie"));
    QCOMPARE(grille.currentRow(), 1);
    QCOMPARE(p.ui.messages.size(), 1);
}

void TestEkidenPages::legResultsRunnerTyped_data()
{
    QTest::addColumn<bool>("parcours"); // the competition types the leg times
    QTest::newRow("cumulative times typed") << false;
    QTest::newRow("leg times typed") << true;
}

// On a leg's results page only the time the competition does not type is
// locked; the runner's fields are typed as on any results page, into the
// runner; a team typed on a leg is its team entry's, for all its legs.
void TestEkidenPages::legResultsRunnerTyped()
{
    QFETCH(bool, parcours);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    p.ws.competition()->param().saisieTempsParcours = parcours;
    db.exec("UPDATE tCompetition SET saisietempsparcours = ?", {Database::toStored(parcours)});
    troisEquipesCourues(db, p.compet, p.ep);
    races::cCourse *leg = p.epreuve->courses().items().front();
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::GridModel &m = page->saisie()->grille();
    QStringList verrouillees;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!page->grille().isColumnHidden(c) && m.columnDef(c).locked)
            verrouillees << m.columnDef(c).caption;
    QCOMPARE(verrouillees, QStringList{parcours ? "Perf." : "Perf. ind"});

    grid::ui::GridView &grille = page->grille();
    grille.setFocus();
    grille.setCurrentCell(0, m.column("prenom"));
    taperCellule(grille, m.column("prenom"), "Lucie", Qt::Key_Tab);
    QVERIFY(grille.leaveRow());
    QCOMPARE(db.scalar("SELECT a.prenom FROM tAthlete a JOIN tCompositionRelais c ON c.noathlete = a.noathlete "
                       "JOIN tResultat r ON r.nocompositionrelais = c.nocompositionrelais WHERE r.noresultat = ?",
                       {m.key(0)})
                 .toString(),
             QString("Lucie"));

    const QString equipeDuRelais = "SELECT q.nomequipe FROM tResultat r JOIN tCompositionRelais c "
                                   "ON c.nocompositionrelais = r.nocompositionrelais JOIN tEngagementEkiden e "
                                   "ON e.noengagement = c.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe "
                                   "WHERE r.noresultat = ?";
    const QString avant = db.scalar(equipeDuRelais, {m.key(0)}).toString();
    const int equipes = db.scalar("SELECT count(*) FROM tEquipe").toInt();
    const int entrees = db.scalar("SELECT count(*) FROM tEngagementEkiden").toInt();
    grille.setCurrentCell(0, m.column("nomequipe"));
    taperCellule(grille, m.column("nomequipe"), "Nouveaux", Qt::Key_Tab);
    QVERIFY(grille.leaveRow());
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    // The team made, the team entry relinked: no new entry, the leg result
    // still of its runner's leg and of no individual entry.
    QCOMPARE(db.scalar(equipeDuRelais, {m.key(0)}).toString(), QString("Nouveaux"));
    QCOMPARE(db.scalar("SELECT count(*) FROM tEquipe").toInt(), equipes + 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM tEngagementEkiden").toInt(), entrees);
    QVERIFY(db.scalar("SELECT noengagement FROM tResultat WHERE noresultat = ?", {m.key(0)}).isNull());
    QCOMPARE(m.value(0, "nomequipe").toString(), QString("Nouveaux"));
    // The team it left keeps its name; typed again, the first team comes back.
    QCOMPARE(db.scalar("SELECT count(*) FROM tEquipe WHERE nomequipe = ?", {avant}).toInt(), 1);
    taperCellule(grille, m.column("nomequipe"), avant, Qt::Key_Tab);
    QVERIFY(grille.leaveRow());
    QCOMPARE(db.scalar(equipeDuRelais, {m.key(0)}).toString(), avant);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

// In network use a leg's results node and the print's last place count
// every row of the leg, of every workstation's range, while the page shows
// only this workstation's range in force; the last place is a count of rows.
void TestEkidenPages::legCountsEveryRange()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    db.exec("UPDATE tCompetition SET utilisationreseau = -1");
    p.ws.competition()->param().utilisationReseau = true;
    db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) VALUES (?, ?, 1, 0)",
            {leg->NoCourse(), p.ws.state().nomPoste()});
    // Two rows of range 1 (this workstation's), one of range 2; places 5, 7,
    // 9; each with its time and leg time (a row with neither runner nor time
    // is none; the print ranks a leg's rows on their leg times).
    for (const auto &[plage, place] : {std::pair{1, 5}, std::pair{1, 7}, std::pair{2, 9}})
        db.insert("INSERT INTO tResultat (nocourse, noplageresultat, placeplage, place, performancen, "
                  "performanceindn) VALUES (?, ?, ?, ?, ?, ?)",
                  {leg->NoCourse(), plage, place, place, 3000 + place, 1000 + place});
    p.epreuve->RefreshParamReseau();
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    if (!page->plageSaisie().isChecked())
        QTest::mouseClick(&page->plageSaisie(), Qt::LeftButton);
    QVERIFY(page->plageSaisie().isChecked());
    cliquerNoeud(*fenetre, p.ws.competition()->key());
    cliquerNoeud(*fenetre, leg->resultat().key);
    page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    QCOMPARE(page->saisie()->grille().rowCount(), 2);
    QCOMPARE(fenetre->item(leg->resultat().key)->text(0), QString("Résultats individuels(3)"));
    QCOMPARE(leg->resultat().GetNbResultat(), 3);
    printing::ImpressionResultatsInd impression(db, p.ui);
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::ResultatIndCourse);
    demande.noCompetition = p.compet;
    demande.noEpreuve = p.ep;
    demande.noCourse = leg->NoCourse();
    demande.plageResultat = 1;
    QCOMPARE(impression.GetMaxPlace(demande), 3);
}

// The conditions of the qualified-teams sheet come in the order the leg's
// criteria grid shows them.
void TestEkidenPages::qualifiedSheetFollowsTheCriteriaSort()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    troisEquipesCourues(p.db, p.compet, p.ep);
    rules::CalculerPlaceEkiden(p.db, p.ep);
    p.db.exec("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd) "
              "VALUES (?, 'VE', 'M', 2), (?, 'SE', 'M', 3)",
              {p.ep, p.ep});
    grid::ui::GridView *grille = criteresPremierRelais(p);
    QVERIFY(grille);
    const QString conditions = "SELECT condqualif FROM tImprime1 ORDER BY rowid";
    QCOMPARE(lignesImprimees(p, "ImprimeQualifCourse", conditions), QStringList{"Qualif: SEM->3; VEM->2"});
    // Sorted on the number of qualified, descending then ascending.
    trierCriteresSurNombre(*grille, Qt::ShiftModifier);
    QCOMPARE(lignesImprimees(p, "ImprimeQualifCourse", conditions), QStringList{"Qualif: SEM->3; VEM->2"});
    trierCriteresSurNombre(*grille, {});
    QCOMPARE(lignesImprimees(p, "ImprimeQualifCourse", conditions), QStringList{"Qualif: VEM->2; SEM->3"});
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

void TestEkidenPages::teamQualificationMeetsTheCriteriaInTheFirstLegsSort_data()
{
    QTest::addColumn<bool>("button");     // "Calcul qualif." of the team results, else the event's command
    QTest::addColumn<bool>("descending"); // the first leg's criteria sorted on the number of qualified
    QTest::addColumn<QString>("qualif");  // of the men's team, 2h30'00''
    QTest::newRow("button, descending") << true << true << "q";
    QTest::newRow("button, ascending") << true << false << "";
    QTest::newRow("event's command, descending") << false << true << "q";
    QTest::newRow("event's command, ascending") << false << false << "";
}

// Two criteria of one category and sex: the team qualification meets the
// first in the order of the first leg's criteria grid, not the first
// entered.
void TestEkidenPages::teamQualificationMeetsTheCriteriaInTheFirstLegsSort()
{
    QFETCH(bool, button);
    QFETCH(bool, descending);
    QFETCH(QString, qualif);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    troisEquipesCourues(p.db, p.compet, p.ep);
    rules::CalculerPlaceEkiden(p.db, p.ep);
    // Entered first: 2h20'00'' at most; then 2h35'00''.
    p.db.exec("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd, PerfMinN) "
              "VALUES (?, 'SE', 'M', 2, 22000), (?, 'SE', 'M', 3, 23500)",
              {p.ep, p.ep});
    grid::ui::GridView *grille = criteresPremierRelais(p);
    QVERIFY(grille);
    trierCriteresSurNombre(*grille, descending ? Qt::ShiftModifier : Qt::NoModifier);
    if (button) {
        workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
        cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
        auto *resultats = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
        QVERIFY(resultats);
        QTest::mouseClick(resultats->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    } else {
        QVERIFY(p.ws.commandes().run("CalculQualifEpreuve"));
    }
    QCOMPARE(p.db.scalar("SELECT COALESCE(e.qualif, '') FROM tEngagementEkiden e JOIN tEquipe q "
                         "ON q.noequipe = e.noequipe WHERE q.nomequipe = 'Rapides'")
                 .toString(),
             qualif);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

// A bib no runner of the event wears, or the runner of another leg of the
// team, typed on a leg's results: told, no entry made on a relay, and the
// row stays as it was.
void TestEkidenPages::legBibOfNoRunnerLeavesNoEmptyRow()
{
    QFETCH(bool, nouvelle);
    QFETCH(QString, dossard);
    QFETCH(QString, message);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    const qint64 relais = coureurDuPremierRelais(p, "SE");
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) SELECT noengagement, "
            "noathlete, 2, 12 FROM tCompositionRelais WHERE nocompositionrelais = ?",
            {relais});
    db.exec("UPDATE tCompositionRelais SET noathlete = ? WHERE dossard = 12",
            {db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe, categorie) VALUES (?, 'SECOND', 'M', 'SE')",
                       {p.compet})});
    if (!nouvelle)
        db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place) VALUES (?, ?, 1)",
                {leg->NoCourse(), relais});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    QTreeWidgetItem *noeud = fenetre->item(leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    const QString avant = noeud->text(0);
    if (nouvelle)
        QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    else
        page->grille().setCurrentCell(0, 0);
    taperCellule(page->grille(), static_cast<int>(results::ColRes::dossard), dossard);
    QTRY_COMPARE(ui.messages.size(), qsizetype(1));
    QVERIFY2(ui.lastMessage().startsWith(message), qPrintable(ui.lastMessage()));
    QCOMPARE(db.scalar("SELECT group_concat(COALESCE(nocompositionrelais, 0)) FROM tResultat WHERE nocourse = ?",
                       {leg->NoCourse()})
                 .toString(),
             nouvelle ? QString("0") : QString::number(relais));
    QCOMPARE(page->saisie()->grille().rowCount(), 1);
    if (!nouvelle)
        QCOMPARE(noeud->text(0), avant);
}

// Two workstations on one leg both see its open row; the other one types
// its runner's bib there first. The bib typed here afterwards is refused and
// told: the other's runner keeps the row.
void TestEkidenPages::legBibTypedOnARowAnotherWorkstationFilled()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    coureurDuPremierRelais(p, "SE"); // bib 11
    const qint64 autre = coureurDuPremierRelais(p, "SE");
    db.exec("UPDATE tCompositionRelais SET dossard = 21 WHERE nocompositionrelais = ?", {autre});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    const qint64 ouverte =
        page->saisie()->grille().value(page->grille().currentRow(), results::ColRes::noresultat).toLongLong();
    db.exec("UPDATE tResultat SET nocompositionrelais = ? WHERE noresultat = ?", {autre, ouverte});
    p.ui.messages.clear();
    taperCellule(page->grille(), static_cast<int>(results::ColRes::dossard), "11");
    QTRY_COMPARE(p.ui.messages.size(), qsizetype(1));
    QVERIFY2(p.ui.lastMessage().startsWith(
                 "Cette ligne vient d'être saisie sur un autre poste : le dossard 11 n'y a pas été enregistré."),
             qPrintable(p.ui.lastMessage()));
    QCOMPARE(db.scalar("SELECT group_concat(COALESCE(nocompositionrelais, 0)) FROM tResultat WHERE nocourse = ?",
                       {leg->NoCourse()})
                 .toString(),
             QString::number(autre));
    QCOMPARE(page->saisie()->grille().value(page->grille().currentRow(), results::ColRes::dossard).toInt(), 21);
}

void TestEkidenPages::keysTypedAfterALegBibNotTaken_data()
{
    QTest::addColumn<QString>("refus"); // what refuses the bib: placed, runner, leg, range, category or busy
    // Typed at a stretch on the leg's first row; those after a "|" while the
    // program waited on the base, read once it turns again.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");      // the one box shown, whole
    QTest::addColumn<QStringList>("bibs"); // of the leg's rows, in their order ("-": none)
    QTest::addColumn<QString>("cell");     // the bib cell of the last row, the cursor on it
    const QString apres("Ce qui a été saisi après ce dossard n'a pas été pris en compte.");
    QTest::newRow("already placed, then the next bib")
        << "placed"
        << "11\n3000\n11\n21\n"
        << "L'athlète participe déjà à cette course\r\n" + apres << QStringList{"11", "-"} << "";
    QTest::newRow("no runner") << "runner"
                               << "99\n3000\t"
                               << "Aucun engagement ne correspond à ce dossard.\r\n" + apres << QStringList{"-"} << "";
    QTest::newRow("another leg's runner")
        << "leg"
        << "12\n3000\t"
        << "Ce dossard est celui du relayeur d'un autre parcours : un athlète ne court qu'un relais.\r\n(Dossard 12 : "
           "relais n° 2)\r\n" +
               apres
        << QStringList{"-"} << "";
    // Beyond a bib's range, and a text that holds no number: refused as a
    // bib of no runner is.
    QTest::newRow("bib beyond range")
        << "range"
        << "99999999999\n3000\t"
        << "L'erreur suivante s'est déclenchée:\r\n\r\nDépassement de capacité\r\n No : 6\r\n Source : Quorel "
           "Pedral\r\n" +
               apres
        << QStringList{"-"} << "";
    QTest::newRow("no number") << "runner"
                               << "4b\n3000\t"
                               << "Aucun engagement ne correspond à ce dossard.\r\n" + apres << QStringList{"-"} << "";
    QTest::newRow("category refused")
        << "category"
        << "11\n3000\t"
        << "La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?\r\nSi vous répondez "
           "Non, ce qui a été saisi après ce dossard ne sera pas pris en compte."
        << QStringList{"-"} << "";
    QTest::newRow("busy base") << "busy"
                               << "11\n3000\t"
                               << "La base de données est occupée par un autre poste : le dossard 11 n'a pas pu être "
                                  "enregistré.\r\nIl reste dans sa case : tapez-le de nouveau dans quelques "
                                  "instants.\r\n" +
                                      apres
                               << QStringList{"-"} << "11";
    QTest::newRow("busy base, the time typed during the wait")
        << "busy"
        << "11\n|3000\t"
        << "La base de données est occupée par un autre poste : le dossard 11 n'a pas pu être enregistré.\r\nIl reste "
           "dans sa case : tapez-le de nouveau dans quelques instants.\r\n" +
               apres
        << QStringList{"-"} << "11";
}

// On a leg's results as on a race's: keys typed at a stretch after a bib
// that is then not taken never go into the bib's cell the cursor comes back
// to (the next runner's bib was placed there, a time became a bib); the
// refusal says they are not taken, and keys go on as ever once it is told.
void TestEkidenPages::keysTypedAfterALegBibNotTaken()
{
    QFETCH(QString, refus);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QStringList, bibs);
    QFETCH(QString, cell);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    // Two teams over the six legs, their runners wearing 11 to 16 and 21 to 26.
    for (int dizaine : {10, 20}) {
        const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
        for (int k = 1; k <= 6; ++k)
            db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, ?, "
                    "?)",
                    {entree,
                     db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, ?, 'M')",
                               {p.compet, QString("R%1").arg(dizaine + k)}),
                     k, dizaine + k});
    }
    races::cCourse *leg = p.epreuve->courses().items().front();
    if (refus == "category") {
        // A leg for cadets: the seniors typed on it are asked about.
        db.exec("UPDATE tAthlete SET categorie = 'SE'");
        db.exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("CA") + QChar(5), leg->NoCourse()});
        p.ui.answer(Answer::No);
    }
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::ui::GridView &g = page->grille();
    const auto lignes = [&db, leg] {
        return firstColumn(db,
                           "SELECT COALESCE(CAST(c.dossard AS TEXT), '-') FROM tResultat r LEFT JOIN "
                           "tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais WHERE r.nocourse = "
                           "? ORDER BY r.noresultat",
                           {leg->NoCourse()});
    };
    QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    std::unique_ptr<HeldFile> autre;
    if (refus == "busy") {
        autre = std::make_unique<HeldFile>(db.path(), HeldFile::Hold::Write);
        QVERIFY(autre->held());
    }
    g.setFocus();
    QCOMPARE(g.currentField(), QString("dossard"));
    QCOMPARE(boitesApresSaisie(p.ui, keys), box);
    autre.reset();
    QCOMPARE(lignes(), bibs);
    const int last = static_cast<int>(bibs.size()) - 1;
    QCOMPARE(g.currentRow(), last);
    QCOMPARE(g.currentField(), QString("dossard"));
    QVERIFY(!g.isEditing());
    QCOMPARE(page->saisie()->grille().value(last, results::ColRes::dossard).toString(), cell);
    // The bib corrected is taken, its time typed after it.
    p.ui.messages.clear();
    if (refus == "category")
        p.ui.answer(Answer::Yes);
    taperSansPause("21\n3100\t");
    QTRY_COMPARE(lignes().constLast(), QString("21"));
    QVERIFY(g.leaveRow());
    QCOMPARE(db.scalar("SELECT r.performance FROM tResultat r JOIN tCompositionRelais c ON "
                       "c.nocompositionrelais = r.nocompositionrelais WHERE c.dossard = 21")
                 .toString(),
             QString("31'00''"));
    QCOMPARE(p.ui.messages.size(), refus == "category" ? 1 : 0);
}

void TestEkidenPages::runnerTypedOnALegResult_data()
{
    QTest::addColumn<QString>("column"); // typed into: nom or nolicence
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("legRow");    // on the result of bib 11's leg, else on a row without leg
    QTest::addColumn<bool>("cadets");    // the leg's race allows cadets only
    QTest::addColumn<Answer>("answer");  // to the category question
    QTest::addColumn<QString>("box");    // the one box shown, empty for none
    QTest::addColumn<QString>("runner"); // "name:licence" of bib 11's runner then
    QTest::addColumn<QStringList>("athletes");
    // DUPONT (licence 445566) runs leg 1 with bib 11 and is placed;
    // MARTIN (licence 778899) runs leg 2.
    const QStringList avant{"DUPONT", "MARTIN"};
    QTest::newRow("name over the licensed runner: a new runner runs the leg")
        << "nom"
        << "DURAND" << true << false << Answer::Yes << QString()
        << "DURAND:" << QStringList{"DUPONT", "MARTIN", "DURAND"};
    QTest::newRow("name, category accepted")
        << "nom"
        << "DURAND" << true << true << Answer::Yes
        << "La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?"
        << "DURAND:" << QStringList{"DUPONT", "MARTIN", "DURAND"};
    QTest::newRow("name, category refused: nothing stored")
        << "nom"
        << "DURAND" << true << true << Answer::No
        << "La catégorie de l'athlète n'est pas autorisée\r\nVoulez-vous engager l'athlète ?"
        << "DUPONT:445566" << avant;
    QTest::newRow("name on a row without leg: nothing stored")
        << "nom"
        << "DURAND" << false << false << Answer::Yes << "Aucun engagement ne correspond à ce dossard.\r\n"
        << "DUPONT:445566" << avant;
    QTest::newRow("licence of another leg's runner")
        << "nolicence"
        << "778899" << true << false << Answer::Yes << "L'athlète est déjà présent dans la liste d'engagé(e)s\r\n"
        << "DUPONT:445566" << avant;
}

// A runner typed on a leg's results, by name or licence, is the leg's: the
// leg takes the new runner as the team's composition does (no entry to make
// is asked about: a leg result has its entry, the leg), or nothing is stored
// and the refusal is told; no athlete is left linked to nothing.
void TestEkidenPages::runnerTypedOnALegResult()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, legRow);
    QFETCH(bool, cadets);
    QFETCH(Answer, answer);
    QFETCH(QString, box);
    QFETCH(QString, runner);
    QFETCH(QStringList, athletes);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    races::cCourse *leg = p.epreuve->courses().items().front();
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    for (const auto &[nom, licence, ordre] : {std::tuple{"DUPONT", "445566", 1}, std::tuple{"MARTIN", "778899", 2}}) {
        const qint64 athlete = db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe, categorie, nolicence) "
                                         "VALUES (?, ?, 'M', 'SE', ?)",
                                         {p.compet, QString(nom), QString(licence)});
        db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, ?, ?)",
                {entree, athlete, ordre, 10 + ordre});
    }
    db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place) SELECT ?, nocompositionrelais, 1 FROM "
            "tCompositionRelais WHERE dossard = 11",
            {leg->NoCourse()});
    if (cadets)
        db.exec("UPDATE tCourse SET controlecateg = -1, categorieaut = ? WHERE nocourse = ?",
                {QString("CA") + QChar(5), leg->NoCourse()});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::GridModel &m = page->saisie()->grille();
    grid::ui::GridView &g = page->grille();
    QCOMPARE(m.rowCount(), 1);
    if (legRow)
        g.setCurrentCell(0, 0);
    else
        QTest::mouseClick(&page->bouton(results::BoutonRes::Nouveau), Qt::LeftButton);
    const int row = g.currentRow();
    p.ui.messages.clear();
    p.ui.answer(answer);
    taperCellule(g, m.column(column), text, Qt::Key_Tab);
    QVERIFY(g.leaveRow());
    QCOMPARE(p.ui.messageTexts(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(db.scalar("SELECT a.nom || ':' || COALESCE(a.nolicence, '') FROM tCompositionRelais c JOIN tAthlete a "
                       "ON a.noathlete = c.noathlete WHERE c.dossard = 11")
                 .toString(),
             runner);
    QCOMPARE(firstColumn(db, "SELECT nom FROM tAthlete ORDER BY noathlete"), athletes);
    // The leg's result is still the leg's, of no individual entry; the row
    // shows the leg's runner.
    QCOMPARE(firstColumn(db,
                         "SELECT COALESCE(c.dossard, '-') || ':' || COALESCE(r.noengagement, '-') FROM tResultat r "
                         "LEFT JOIN tCompositionRelais c ON c.nocompositionrelais = r.nocompositionrelais WHERE "
                         "r.nocourse = ? ORDER BY r.noresultat",
                         {leg->NoCourse()}),
             legRow ? QStringList{"11:-"} : (QStringList{"11:-", "-:-"}));
    QCOMPARE(m.value(0, "nom").toString(), runner.section(':', 0, 0));
    QCOMPARE(m.value(row, "nom").toString(), legRow ? runner.section(':', 0, 0) : QString());
    QCOMPARE(db.scalar("SELECT count(*) FROM tEngagement_Individuel").toInt(), 0);
}

// "Définir les critères de qualification" on the page of an Ekiden event
// with legs: the unsaved name is asked about and saved, the first leg's page
// opens, and a criterion typed there (men, 2h30'00'') is the event's: "Calcul
// qualif." of the team results marks the team within it.
void TestEkidenPages::criteriaDefinedFromTheEventPage()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    QCOMPARE(troisEquipesCourues(db, p.ws.competition()->NoCompetition(), p.ep), 6);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->key);
    QWidget *page = fenetre->currentPage();
    QVERIFY(page);
    auto *criteres = page->findChild<QPushButton *>("cmdActionEpreuve(1)");
    QVERIFY(criteres && criteres->isVisibleTo(page) && criteres->isEnabled());
    QCOMPARE(criteres->text(), QStringLiteral("Définir les critères de qualification"));
    QTest::keyClicks(page->findChild<QLineEdit *>("txtNomEpreuve(1)"), "Relais 2025");
    ui.answer(Answer::Yes);
    QTest::mouseClick(criteres, Qt::LeftButton);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text, QStringLiteral("Voulez-vous enregistrer vos modifications ?"));
    QCOMPARE(p.epreuve->NomEpreuve(), QStringLiteral("Relais 2025"));
    const races::cCourse *premier = p.epreuve->courses().items().front();
    QCOMPARE(p.ws.course(), premier);
    auto *course = qobject_cast<workspace::PageCourse *>(fenetre->currentPage());
    QVERIFY(course);
    QCOMPARE(course->findChild<QLabel *>("lblTitreQualif")->text(),
             QStringLiteral("Critères de qualification par catégorie sur l'Ekiden"));

    QTest::mouseClick(course->findChild<QPushButton *>("cmdActionQualifCourse(0)"), Qt::LeftButton);
    grid::ui::GridView &g = course->grilleQualif();
    QVERIFY(g.isVisibleTo(course));
    QCOMPARE(g.gridModel()->rowCount(), 1);
    taperCellule(g, g.gridModel()->column(races::QualifCol::categorie), "TC");
    taperCellule(g, g.gridModel()->column(races::QualifCol::sexe), "M");
    taperCellule(g, g.gridModel()->column(races::QualifCol::perfmin), "23000");
    QVERIFY(g.leaveRow());
    QCOMPARE(db.scalar("SELECT categorie || sexe || ':' || perfminn || ':' || COALESCE(nocourse, '-') FROM "
                       "tQualifCourse WHERE noepreuvecompetition = ?",
                       {p.ep})
                 .toString(),
             QStringLiteral("TCM:23000:-"));

    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *equipes = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(equipes);
    QTest::mouseClick(equipes->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QTest::mouseClick(equipes->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    QCOMPARE(db.scalar("SELECT group_concat(q.nomequipe || ':' || COALESCE(e.qualif, ''), ';') FROM (SELECT * FROM "
                       "tEngagementEkiden ORDER BY noengagement) e JOIN tEquipe q ON q.noequipe = e.noequipe")
                 .toString(),
             QStringLiteral("Rapides:q;Tenaces:;Presses:"));
    QCOMPARE(ui.messages.size(), 1);
}

void TestEkidenPages::intermediatePrintAfterTheChosenLeg_data()
{
    QTest::addColumn<QString>("maniere"); // how the leg is chosen in the box
    QTest::addColumn<int>("leg");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<bool>("rueil"); // the team that ran the first leg alone is ranked
    const QString apres2 = QStringLiteral("après le 2ème parcours (5km - 10km)");
    QTest::newRow("mouse") << "souris" << 2 << apres2 << false;
    QTest::newRow("Down, Enter") << "clavier" << 2 << apres2 << false;
    QTest::newRow("wheel") << "molette" << 2 << apres2 << false;
    // The third leg bears the first one's name: told apart by its order.
    QTest::newRow("mouse, third leg") << "souris" << 3 << "après le 3ème parcours (5km - 10km - 5km)" << false;
    QTest::newRow("first leg, untouched") << "" << 1 << "après le 1er parcours (5km)" << true;
}

// "Impression inter ..." of the team results page: the leg chosen in the
// print dialog, with the mouse, the keys or the wheel, stays chosen and the
// preview ranks the teams after it; each leg is offered by its name, in
// leg order.
void TestEkidenPages::intermediatePrintAfterTheChosenLeg()
{
    QFETCH(QString, maniere);
    QFETCH(int, leg);
    QFETCH(QString, titre);
    QFETCH(bool, rueil);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    const QString boulogne = QStringLiteral("Athlétic Club De Boulogne-Billancourt");
    const QString rueilMalmaison = QStringLiteral("Union Athlétique De Rueil-Malmaison");
    QCOMPARE(equipesCourues(p.db, p.compet, p.ep,
                            {{boulogne, "M", "SE", 1500},
                             {rueilMalmaison, "M", "SE", 1400, 1},
                             {QStringLiteral("Entente Sévigné-Saint-Étienne"), "F", "SE", 1530}}),
             6);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    auto *inter = page->findChild<QPushButton *>("cmdActionResEq(3)");
    QVERIFY(inter && inter->isVisibleTo(page));
    QCOMPARE(inter->text(), QStringLiteral("Impression inter ..."));
    QTest::mouseClick(inter, Qt::LeftButton);
    printing::DialogueImpression *dialogue = p.app->fenetresImpression()->dialogue();
    QVERIFY(dialogue && dialogue->isVisible());
    // The dialog in front, as the user finds it.
    dialogue->activateWindow();
    QTRY_VERIFY(dialogue->isActiveWindow());
    auto *legs = dialogue->findChild<QComboBox *>("cboParcours");
    QVERIFY(legs && legs->isVisible());
    QStringList textes;
    for (int i = 0; i < legs->count(); ++i)
        textes << legs->itemText(i);
    QCOMPARE(textes, (QStringList{"5km", "10km", "5km", "10km", "5km", "7km"}));
    QCOMPARE(legs->currentIndex(), 0);
    if (maniere == QLatin1String("souris")) {
        // The list opened with a click, the leg clicked in it (a click that
        // comes quicker than a double click is taken too).
        const int doubleClic = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
        const auto remettre =
            qScopeGuard([doubleClic] { QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClic); });
        QTest::mouseClick(legs, Qt::LeftButton);
        QAbstractItemView *vue = legs->view();
        QTRY_VERIFY(vue->isVisible());
        const QModelIndex index = vue->model()->index(leg - 1, 0);
        vue->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
        QTRY_VERIFY(!vue->isVisible());
    } else if (maniere == QLatin1String("clavier")) {
        legs->setFocus();
        for (int i = 1; i < leg; ++i)
            QTest::keyClick(legs, Qt::Key_Down);
        QTest::keyClick(legs, Qt::Key_Return);
    } else if (maniere == QLatin1String("molette")) {
        // One notch down over the box, which has the focus (the wheel
        // passes a box without it by).
        legs->setFocus();
        const QPoint centre = legs->rect().center();
        for (int i = 1; i < leg; ++i) {
            QWheelEvent molette(centre, legs->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
            QApplication::sendEvent(legs, &molette);
        }
    }
    // The dialog made active again, as coming back from the list does.
    QApplication::processEvents();
    QCOMPARE(legs->currentIndex(), leg - 1);
    if (!dialogue->isVisible() || !p.app->fenetresImpression()->visualiseur() ||
        !p.app->fenetresImpression()->visualiseur()->isVisible())
        QTest::mouseClick(dialogue->findChild<QPushButton *>("cmdPrinter(0)"), Qt::LeftButton);
    printing::FenetreEtat *apercu = p.app->fenetresImpression()->visualiseur();
    QVERIFY2(apercu && apercu->pages(), qPrintable(p.ui.lastMessage()));
    QTemporaryDir dossier;
    const QString texte = textePdf(dossier.path(), *apercu->pages());
    QVERIFY2(texte.contains(titre), qPrintable(texte));
    QVERIFY2(texte.contains(boulogne, Qt::CaseInsensitive), qPrintable(texte));
    QCOMPARE(texte.contains(rueilMalmaison, Qt::CaseInsensitive), rueil);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    p.app.reset();
}

// The competition's qualified-teams sheet lists its Ekiden events by name
// in French order (accented initials among the others), each with its
// qualified team.
void TestEkidenPages::qualifiedSheetOfTheCompetitionInFrenchOrder()
{
    Programme p;
    workspace::Workspace &ws = p.app->workspace();
    QVERIFY(p.nouvelEkiden());
    QVERIFY(ws.commandes().run("AddEpreuve"));
    QVERIFY(ws.commandes().run("AddEpreuve"));
    Database &db = p.base();
    const qint32 compet = ws.competition()->NoCompetition();
    QList<qint32> epreuves;
    for (const QString &no : firstColumn(db,
                                         "SELECT noepreuvecompetition FROM tEpreuveCompetitionEk WHERE "
                                         "nocompetition = ? ORDER BY noepreuvecompetition",
                                         {compet}))
        epreuves << no.toInt();
    QCOMPARE(epreuves.size(), 3);
    const QStringList noms{QStringLiteral("Minimes Garçons Et Filles Du Département"),
                           QStringLiteral("Élite Régionale Des Hauts-De-Seine"),
                           QStringLiteral("Écoles D'Athlétisme De Boulogne-Billancourt")};
    const QStringList equipes{QStringLiteral("Union Athlétique De Rueil-Malmaison 1"),
                              QStringLiteral("Athlétic Club De Boulogne-Billancourt 1"),
                              QStringLiteral("Entente Sévigné-Saint-Étienne 2")};
    for (qsizetype i = 0; i < epreuves.size(); ++i) {
        db.exec("UPDATE tEpreuveCompetitionEk SET nomepreuve = ? WHERE noepreuvecompetition = ?",
                {noms[i], epreuves[i]});
        const qint64 equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, categorie, sexe) "
                                        "VALUES (?, ?, 'SE', 'M')",
                                        {compet, equipes[i]});
        db.exec("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, place, performancecumuln, "
                "performancecumul, qualif) VALUES (?, ?, 1, 20000, ?, 'q')",
                {epreuves[i], equipe, QStringLiteral("2h00'00''")});
    }
    cliquerNoeud(*p.app->competitionWindow(), ws.competition()->key());
    printing::cImpression &moteur = *p.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QVERIFY(ws.commandes().run("ImprimeQualifCompet"));
    QCOMPARE(fenetres.ouvertures.size(), 1);
    const auto [objet, demande] = fenetres.ouvertures.last();
    reports::ReportDesign *etat = objet->Imprime(moteur, demande);
    QVERIFY2(etat, qPrintable(p.ui.lastMessage()));
    const QStringList ordre{noms[2], noms[1], noms[0]};
    QCOMPARE(firstColumn(moteur.base().bdd(), "SELECT nomepreuve FROM tImprime1 ORDER BY rowid"), ordre);
    const std::optional<reports::PageModel> pages = mettreEnPage(moteur, *etat);
    QVERIFY(pages);
    QTemporaryDir dossier;
    const QString texte = textePdf(dossier.path(), *pages);
    qsizetype position = -1;
    for (const QString &nom : ordre) {
        const qsizetype ici = texte.indexOf(nom, 0, Qt::CaseInsensitive);
        QVERIFY2(ici > position, qPrintable(nom + " out of place in:\n" + texte));
        position = ici;
    }
    for (const QString &equipe : equipes)
        QVERIFY2(texte.contains(equipe, Qt::CaseInsensitive), qPrintable(equipe + " not in:\n" + texte));
    moteur.CloseImpression();
    moteur.setFenetres(avant);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    p.app.reset();
}

// A comment typed on two lines on the event page goes into the
// performance file on one line, the line break a blank.
void TestEkidenPages::commentOnTwoLinesExportedOnOne()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->key);
    QWidget *page = fenetre->currentPage();
    auto *commentaire = page->findChild<QPlainTextEdit *>("txtCommentaire(1)");
    QVERIFY(commentaire);
    // Typed key by key, the accented letters too.
    for (const QChar c : QStringLiteral("Départ groupé à l'Étang"))
        QTest::sendKeyEvent(QTest::Click, commentaire, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(commentaire, Qt::Key_Return);
    QTest::keyClicks(commentaire, "sous la pluie");
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEpreuve(0)"), Qt::LeftButton);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QVERIFY(p.db.scalar("SELECT commentaire FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ?", {p.ep})
                .toString()
                .contains('\n'));
    const exchange::DocumentExportPerf d =
        exchange::ConstruireExportPerf(p.db, {p.compet, p.ep, 0}, {.aujourdhui = QDate(2025, 3, 10)});
    const QString xml = QString::fromUtf8(d.xml);
    const qsizetype at = xml.indexOf("STCOMMENT=\"");
    QVERIFY2(at >= 0, qPrintable(xml));
    QCOMPARE(xml.mid(at, xml.indexOf('"', at + 11) + 1 - at),
             QStringLiteral("STCOMMENT=\"Départ groupé à l'Étang sous la pluie\""));
}

// In network use each workstation's bib range of the event is always in
// force on the entries page: its switch shows it ticked and cannot untick
// it; a new team takes its block inside the range (the range's first ten
// when another workstation's bibs are higher), and a team whose block lies
// outside the range is shown, not composed. A team's next leg wears its
// last leg's bib plus one.
void TestEkidenPages::entriesWithinTheWorkstationRange()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    db.exec("UPDATE tCompetition SET utilisationreseau = -1, affectdossardauto = -1 WHERE nocompetition = ?",
            {p.compet});
    p.ws.competition()->param().utilisationReseau = true;
    p.ws.competition()->param().affectDossardAuto = true;
    db.exec("INSERT INTO tGestionReseau (noepreuvecompetitionek, poste, plageinf, plagesup) "
            "VALUES (?, 'POSTE-A', 21, 50), (?, 'poste-b', 51, 80)",
            {p.ep, p.ep});
    const qint64 gamma = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, 1, 55)", {gamma});
    const qint64 alpha = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    Settings &settings = p.app->context().settings.store();
    struct Poste {
        QString nom;
        QString plage;
        qint64 composee;  // the team composed here
        qint64 ailleurs;  // a team of the other workstation's range
        QString dossards; // the team's bibs after "Nouveau"
    };
    for (const Poste &poste :
         {Poste{"POSTE-A", "21->50", alpha, gamma, "21"}, Poste{"POSTE-B", "51->80", gamma, alpha, "55,56"}}) {
        QVERIFY(settings.writeRaw("NomPoste", poste.nom));
        p.epreuve->RefreshParamReseau();
        p.app->competitionWindow()->tree()->setCurrentItem(nullptr);
        p.ws.NodeClick(p.ws.competition()->key());
        workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
        QVERIFY(page);
        QToolButton &interrupteur = page->plageSaisie().bouton();
        QVERIFY(!interrupteur.isHidden());
        QVERIFY(interrupteur.isChecked());
        QVERIFY(!interrupteur.isEnabled());
        QCOMPARE(page->plageSaisie().libelle().text(), "plage saisie limitée: dossard " + poste.plage);
        QTest::mouseClick(&interrupteur, Qt::LeftButton);
        QVERIFY(interrupteur.isChecked());
        QVERIFY(p.epreuve->PlageSaisieActive());

        grid::GridModel *equipes = page->grilleEquipes()->gridModel();
        auto *nouveau = page->findChild<QPushButton *>("cmdActionInfoAthleteEk(0)");
        page->grilleEquipes()->setCurrentCell(equipes->rowOfKey(poste.ailleurs), 0);
        QVERIFY(!nouveau->isEnabled());
        QVERIFY(page->grilleRelais()->isLocked());
        page->grilleEquipes()->setCurrentCell(equipes->rowOfKey(poste.composee), 0);
        QVERIFY(nouveau->isEnabled());
        QTest::mouseClick(nouveau, Qt::LeftButton);
        QCOMPARE(db.scalar("SELECT group_concat(dossard) FROM (SELECT dossard FROM tCompositionRelais "
                           "WHERE noengagement = ? ORDER BY ordreathlete)",
                           {poste.composee})
                     .toString(),
                 poste.dossards);
    }
    QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
}

// "Supprimer les engagements" of the entries node, asked first: the team
// entries without leg result go, the one with a result stays and is told
// (764); the page and the counts follow. A person ticked in "Recherche..."
// then joins the team shown.
void TestEkidenPages::deleteAllKeepsTeamsWithResults()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    ScriptedInteraction &ui = p.ui;
    Database &db = p.db;
    const qint64 couru = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    const qint64 relais =
        db.insert("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, 1, 11)", {couru});
    db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen) VALUES (?, ?, 1500)",
            {p.epreuve->courses().items().front()->NoCourse(), relais});
    for (int i = 0; i < 2; ++i)
        db.exec("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    QCOMPARE(page->grilleEquipes()->gridModel()->rowCount(), 3);
    ui.answer(Answer::Yes);
    p.ws.commandes().run("DeleteAllEngagement");
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages.first().text, QStringLiteral("ATTENTION, VOUS ALLEZ SUPPRIMER TOUS LES ENGAGEMENTS DE "
                                                      "L'EPREUVE (3 engagements).\r\nVoulez-vous continuer ?"));
    QVERIFY2(ui.lastMessage().startsWith("Les engagements liés à des résultats n'ont pas été supprimés."),
             qPrintable(ui.lastMessage()));
    QCOMPARE(db.scalar("SELECT group_concat(noengagement) FROM tEngagementEkiden").toLongLong(), couru);
    QCOMPARE(page->grilleEquipes()->gridModel()->rowCount(), 1);
    QCOMPARE(page->modeleRelais()->rowCount(), 1);
    QCOMPARE(page->findChild<QLabel *>("lblNbEnreg(9)")->text(), QStringLiteral("1 engagement"));
    // A person ticked in "Recherche..." joins the team shown, as its next
    // leg, and the composition shows it.
    db.exec("INSERT INTO tAthlete (nocompetition, nom, nomrecherche, sexe) VALUES (?, 'COUREUR', 'coureur', 'M')",
            {p.compet});
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionRechercheAthlete(0)"), Qt::LeftButton);
    auto *recherche = page->findChild<workspace::RechercheAthleteDialog *>();
    QVERIFY(recherche && recherche->isVisible());
    QTest::keyClicks(recherche->nom(), "coureur");
    QTest::mouseClick(recherche->rechercher(), Qt::LeftButton);
    QVERIFY(recherche->athletes()->topLevelItemCount() >= 1);
    recherche->athletes()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The workspace window takes no input while the legs are written.
    QSignalSpy fenetre(&p.ws.state().pages(), &competition::Pages::windowEnabledChanged);
    QTest::mouseClick(recherche->engager(), Qt::LeftButton);
    QCOMPARE(fenetre.size(), 2);
    QCOMPARE(fenetre.at(0).at(0).toBool(), false);
    QCOMPARE(fenetre.at(1).at(0).toBool(), true);
    QCOMPARE(page->modeleRelais()->rowCount(), 2);
    QCOMPARE(page->modeleRelais()->value(1, ekiden::RelaisCol::nom).toString(), QStringLiteral("COUREUR"));
    QCOMPARE(
        p.app->competitionWindow()->item(competition::nodeKey(p.epreuve->key, competition::NodeType::Entries))->text(0),
        QStringLiteral("Engagement (1)"));
}

// Teams of two categories: with one category ticked in the filter, the
// ranking numbers the places within it, the qualification and every print
// keep to its teams.
void TestEkidenPages::teamResultsOfOneCategory()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    QCOMPARE(equipesCourues(p.db, p.compet, p.ep,
                            {{"Seniors A", "M", "SE", 1440},
                             {"Vétérans A", "M", "VE", 1500},
                             {"Seniors B", "M", "SE", 1470},
                             {"Vétérans B", "M", "VE", 1560}}),
             6);
    // A team within the time qualifies, whatever its category.
    p.db.exec("INSERT INTO tQualifCourse (noepreuvecompetition, categorie, sexe, perfminn) "
              "VALUES (?, 'TC', 'M', 23000)",
              {p.ep});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    auto *categories = page->findChild<QTreeWidget *>("lvwCategorieAut(14)");
    QVERIFY(categories);
    QTreeWidgetItem *veterans = nullptr;
    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        if (categories->topLevelItem(i)->data(0, reference::kRoleCle).toString() == QLatin1String("VE_C"))
            veterans = categories->topLevelItem(i);
    QVERIFY(veterans);
    veterans->setCheckState(0, Qt::Checked);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)"), Qt::LeftButton);
    const auto lignes = [page] {
        QStringList out;
        grid::GridModel *m = page->modele();
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->value(row, ekiden::ResEkCol::place).toString() + "|" +
                       m->value(row, ekiden::ResEkCol::nomequipe).toString() + "|" +
                       m->value(row, ekiden::ResEkCol::qualif).toString();
        return out;
    };
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"1|Vétérans A|", "2|Vétérans B|"}));
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    QCOMPARE(lignes(), (QStringList{"1|Vétérans A|q", "2|Vétérans B|"}));

    const QString resultats = "SELECT COALESCE(place, '') || '|' || nomequipe FROM tImprime1 WHERE ordreedit = 0 "
                              "ORDER BY rowid";
    const QStringList attendues{"1|Vétérans A", "2|Vétérans B"};
    QCOMPARE(lignesImprimees(p, "ImprimeResultatEqSimple", resultats), attendues);
    QCOMPARE(lignesImprimees(p, "ImprimeResultatEqDetail", resultats), attendues);
    QCOMPARE(lignesImprimees(p, "ImprimeResultatEqInter", resultats, 3), attendues);
    cliquerNoeud(*fenetre, p.epreuve->key);
    QCOMPARE(lignesImprimees(p, "ImprimeQualifEpreuve", "SELECT nomequipe FROM tImprime2 ORDER BY rowid"),
             QStringList{"Vétérans A"});
    QVERIFY(p.ui.messages.isEmpty());

    // Shown again, the page keeps the event's category.
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    QCOMPARE(lignes(), (QStringList{"1|Vétérans A|q", "2|Vétérans B|"}));
}

void TestEkidenPages::legRacePageOfTheRelay_data()
{
    QTest::addColumn<bool>("duree"); // the leg's row says it is run over a duration
    QTest::newRow("new leg") << false;
    QTest::newRow("leg stored over a duration") << true;
}

// The race page of a leg: measured by its distance, without the frame of a
// race over a duration, the category check, the team ranking's criteria
// and the number of qualified teams; the category and sex are the relay's.
void TestEkidenPages::legRacePageOfTheRelay()
{
    QFETCH(bool, duree);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    races::cCourse *leg = p.epreuve->courses().items().front();
    if (duree)
        p.db.exec("UPDATE tCourse SET epreuveduree = -1, duree = 10000 WHERE nocourse = ?", {leg->NoCourse()});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->key);
    auto *page = qobject_cast<workspace::PageCourse *>(fenetre->currentPage());
    QVERIFY(page);
    for (const char *nom :
         {"fraContainer(8)", "chkEpreuveDuree", "txtDuree", "txtDistanceTour", "chkControleCateg",
          "fraSousPropriete(13)", "txtNbAthleteInd", "lblNbEquipeQualif", "txtNbQEq", "cboTypeCross"}) {
        const QWidget *w = page->findChild<QWidget *>(nom);
        QVERIFY2(w, nom);
        QVERIFY2(!w->isVisibleTo(page), nom);
    }
    QVERIFY(page->findChild<QWidget *>("txtDistanceCourse")->isVisibleTo(page));
    const auto libelle = [page](const char *nom) {
        const auto *l = page->findChild<QLabel *>(nom);
        return l ? l->text() : QStringLiteral("no label ") + QLatin1String(nom);
    };
    QCOMPARE(libelle("lblCourse(2)"), QStringLiteral("distance (m)"));
    QCOMPARE(libelle("lblCourse(8)"), QStringLiteral("Cat. Ekiden"));
    QCOMPARE(libelle("lblCourse(7)"), QStringLiteral("Sexe Ekiden"));
    QVERIFY(p.ui.messages.isEmpty());
}

void TestEkidenPages::duplicateBibsOfTheLegs_data()
{
    QTest::addColumn<QStringList>("dossards"); // the bibs of each team's legs
    QTest::addColumn<QString>("rapport");      // after the event's name; empty: no bib twice
    QTest::newRow("a bib twice in a team, another in two teams") << QStringList{"11 12 12", "12 13 13"} << " (12, 13)";
    QTest::newRow("every bib once") << QStringList{"11 12 13", "21 22 23"} << QString();
}

// The bib test of an Ekiden's entries (the command "Tester l'unicité des
// dossards" runs, which its popup does not offer): the bibs worn by more than
// one leg, each once.
void TestEkidenPages::duplicateBibsOfTheLegs()
{
    QFETCH(QStringList, dossards);
    QFETCH(QString, rapport);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    for (const QString &equipe : dossards) {
        const qint64 entree = p.db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
        int ordre = 0;
        for (const QString &dossard : equipe.split(' '))
            p.db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, ?, ?)",
                      {entree, ++ordre, dossard.toInt()});
    }
    // The entries node's popup of an Ekiden has no bib submenu: the test is
    // the workspace's command, run on the node.
    const QString noeud = competition::nodeKey(p.epreuve->key, competition::NodeType::Entries);
    QVERIFY(!choisirDansPopup(*p.app->competitionWindow(), *p.app, noeud,
                              {"mnuTvwEngagementInd_sm1(0)", "mnuTvwEngagementInd_sm10(1)"}));
    QVERIFY(p.ws.commandes().run("TestUniciteDossardEpreuve"));
    QCOMPARE(p.ui.messages.size(), 1);
    QCOMPARE(p.ui.lastMessage(), rapport.isEmpty()
                                     ? QStringLiteral("Pas de doublon sur les dossards de la liste d'engagé(e)s.")
                                     : QStringLiteral("dossard non unique sur ") + p.epreuve->NomEpreuve() + rapport);
    // The bibs of an Ekiden are given leg by leg, not from this menu.
    QVERIFY(!p.app->popups().action("mnuTvwEngagementInd_sm1(0)")->isVisible());
}

void TestEkidenPages::entriesPrintInTheGridOrder_data()
{
    QTest::addColumn<int>("colonne"); // the header clicked; -1 none
    QTest::addColumn<bool>("decroissant");
    QTest::addColumn<QStringList>("equipes");
    QTest::newRow("as entered") << -1 << false << QStringList{"Moyens", "Aigles", "Zebres"};
    QTest::newRow("by team") << static_cast<int>(ekiden::EngEkCol::nomequipe) << false
                             << QStringList{"Aigles", "Moyens", "Zebres"};
    QTest::newRow("by team, descending") << static_cast<int>(ekiden::EngEkCol::nomequipe) << true
                                         << QStringList{"Zebres", "Moyens", "Aigles"};
}

// The entries print lists the teams in the order of the entries grid, each
// team's runners by bib.
void TestEkidenPages::entriesPrintInTheGridOrder()
{
    QFETCH(int, colonne);
    QFETCH(bool, decroissant);
    QFETCH(QStringList, equipes);
    Programme p;
    const RelaisCompose r = nouveauRelais(p, {"Moyens", "Aigles", "Zebres"});
    QVERIFY(r.epreuve);
    workspace::PageEngagementsEkiden *page = p.engagements(*r.epreuve);
    QVERIFY(page);
    if (colonne >= 0) {
        QHeaderView *entete = page->grilleEquipes()->horizontalHeader();
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, decroissant ? Qt::ShiftModifier : Qt::NoModifier,
                          QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
    }
    const QStringList lignes =
        lignesImprimees(p, "ImprimeEngagementEp", "SELECT nomequipe || ':' || dossard FROM tImprime1 ORDER BY rowid");
    QStringList attendues;
    for (const QString &equipe : equipes) {
        const int dizaine = p.base()
                                .scalar("SELECT noequipe FROM tEquipe WHERE nomequipe = ? AND nocompetition = ?",
                                        {equipe, p.app->workspace().competition()->NoCompetition()})
                                .toInt() *
                            10;
        for (int k = 1; k <= 6; ++k)
            attendues << equipe + ":" + QString::number(dizaine + k);
    }
    QCOMPARE(lignes, attendues);
}

// A team typed on two entries of one event is entered twice: each entry
// keeps its own runners, time and place.
void TestEkidenPages::teamEnteredTwiceRunsTwice()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    QCOMPARE(equipesCourues(p.db, p.compet, p.ep, {{"Doubles", "M", "SE", 1500}, {"Autres", "M", "SE", 1470}}), 6);
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &g = *page->grilleEquipes();
    const int nom = g.gridModel()->column(ekiden::EngEkCol::nomequipe);
    g.setFocus();
    g.setCurrentCell(1, nom);
    taperCellule(g, nom, "Doubles");
    QVERIFY(g.leaveRow());
    QCOMPARE(
        p.db.scalar("SELECT count(DISTINCT noequipe) FROM tEngagementEkiden WHERE noepreuvecompetition = ?", {p.ep})
            .toInt(),
        1);

    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *resultats = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(resultats);
    QTest::mouseClick(resultats->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    QStringList lignes;
    for (int row = 0; row < resultats->modele()->rowCount(); ++row)
        lignes << resultats->modele()->value(row, ekiden::ResEkCol::place).toString() + "|" +
                      resultats->modele()->value(row, ekiden::ResEkCol::nomequipe).toString() + "|" +
                      resultats->modele()->value(row, ekiden::ResEkCol::performancecumul).toString();
    QCOMPARE(lignes, (QStringList{"1|Doubles|2h27'00''", "2|Doubles|2h30'00''"}));
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

void TestEkidenPages::entriesImportCountsLegsAndRefusals_data()
{
    QTest::addColumn<QList<int>>("entres");   // the positions of the team Deja entered already (bib 10 + position)
    QTest::addColumn<QByteArray>("lignes");   // nomequipe, ordreathlete, dossard, nom, prenom
    QTest::addColumn<QStringList>("comptes"); // read (valid and invalid), valid, invalid
    QTest::addColumn<int>("relais");          // the event's legs afterwards
    QByteArray troisEquipes;
    const QList<QByteArray> equipes{"Deja", "Neuve", "Autre"};
    for (qsizetype i = 0; i < equipes.size(); ++i)
        for (int k = 1; k <= 4; ++k) {
            const int dossard = int(i + 1) * 10 + k;
            troisEquipes += equipes.at(i) + "\t" + QByteArray::number(k) + "\t" + QByteArray::number(dossard) +
                            "\tNOM" + QByteArray::number(dossard) + "\tJean\r\n";
        }
    // The team's first line refused twice (the team, the bib): two refusals;
    // each other line with a bib entered already, one.
    QTest::newRow("team entered with its four runners")
        << QList<int>{1, 2, 3, 4} << troisEquipes << QStringList{"13", "8", "5"} << 12;
    // Its first line adds its runner to the team entered: a leg written, and
    // refused for the team entered already.
    QTest::newRow("team entered with its last two runners")
        << QList<int>{3, 4} << troisEquipes << QStringList{"13", "10", "3"} << 12;
    // A team line writes no leg: it counts neither valid nor refused.
    QTest::newRow("a team line, then its two runners")
        << QList<int>{1}
        << QByteArray("Deja\t1\t11\tNOM11\tJean\r\nNeuve\t\t\t\t\r\nNeuve\t\t\tNOMA\tJean\r\n"
                      "Neuve\t\t\tNOMB\tJean\r\n")
        << QStringList{"4", "2", "2"} << 3;
}

// An entries file, the team Deja already entered: the valid count is the
// legs written, the invalid count the refusals (the team entered already, a
// bib entered already), a line refused for both counting twice.
void TestEkidenPages::entriesImportCountsLegsAndRefusals()
{
    QFETCH(QList<int>, entres);
    QFETCH(QByteArray, lignes);
    QFETCH(QStringList, comptes);
    QFETCH(int, relais);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    const qint64 equipe = p.db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Deja')", {p.compet});
    const qint64 entree =
        p.db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, equipe});
    for (int k : entres)
        p.db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, ?, ?)",
                  {entree, k, 10 + k});
    const QString chemin = p.install.path("engages-ekiden.txt");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("l\r\nnomequipe\tordreathlete\tdossard\tnom\tprenom\r\n" + lignes);
    f.close();
    p.ui.answerFile(chemin);
    p.ui.answer(Answer::Yes); // the confirmation
    p.ui.answer(Answer::Yes); // the valid lines kept
    QVERIFY(choisirDansPopup(*p.app->competitionWindow(), *p.app, p.epreuve->key, {"mnuTvwEpreuve_sm1(3)"}));
    QStringList lus;
    for (const auto &m : p.ui.messages)
        if (m.text.contains("Nombre d'enreg. lus"))
            lus = m.text.split("\r\n").filter("Nombre d'enreg.");
    QCOMPARE(lus, (QStringList{"Nombre d'enreg. lus            : " + comptes.at(0),
                               "Nombre d'enreg. valides      : " + comptes.at(1),
                               "Nombre d'enreg. invalides   : " + comptes.at(2)}));
    QCOMPARE(p.db.scalar("SELECT count(*) FROM tCompositionRelais c JOIN tEngagementEkiden e "
                         "ON e.noengagement = c.noengagement WHERE e.noepreuvecompetition = ?",
                         {p.ep})
                 .toInt(),
             relais);
}

void TestEkidenPages::resultsImportRankedUnderThePageFilters_data()
{
    QTest::addColumn<bool>("toutes"); // "classer toutes les équipes" applied on the team results page
    QTest::addColumn<QStringList>("places");
    QTest::newRow("every team ranked") << true << QStringList{"Club A:1", "Club B:2"};
    QTest::newRow("complete teams only") << false << QStringList{"Club A:1", "Club B:"};
}

// The ranking that ends an import of Ekiden results numbers the teams under
// the filters of the event's team results page: with "classer toutes les
// équipes" the team without its third leg follows the complete one.
void TestEkidenPages::resultsImportRankedUnderThePageFilters()
{
    QFETCH(bool, toutes);
    QFETCH(QStringList, places);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page);
    page->findChild<QCheckBox *>("chkFiltreEqClassement")->setChecked(toutes);
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionCritereFiltreClassementEq(0)"), Qt::LeftButton);
    const QString chemin = p.install.path("resultats-ekiden.txt");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("l\r\nnomequipe\tordreathlete\tdossard\tnom\tnomcourse\tperformancen\tperformanceindn\tplaceekiden\r\n"
            "Club A\t1\t11\tUN\tA\t2500\t2500\t1\r\n"
            "Club A\t2\t12\tDEUX\tB\t5000\t2500\t1\r\n"
            "Club A\t3\t13\tTROIS\tC\t12500\t2500\t1\r\n"
            "Club B\t1\t21\tQUATRE\tA\t2400\t2400\t2\r\n"
            "Club B\t2\t22\tCINQ\tB\t4800\t2400\t2\r\n");
    f.close();
    p.ui.answerFile(chemin);
    p.ui.answer(Answer::Yes); // the confirmation
    p.ui.answer(Answer::Yes); // the races replaced
    QVERIFY(p.ws.commandes().run("ImporterResultatEq"));
    QCOMPARE(p.ui.lastMessage(), QStringLiteral("Importation des résultats terminée avec succès."));
    QCOMPARE(firstColumn(p.db,
                         "SELECT q.nomequipe || ':' || COALESCE(CAST(e.place AS TEXT), '') FROM tEngagementEkiden e "
                         "JOIN tEquipe q ON q.noequipe = e.noequipe WHERE e.noepreuvecompetition = ? "
                         "ORDER BY q.nomequipe",
                         {p.ep}),
             places);
}

// A bib list imported on each leg's results node (the command of "Importer
// des dossards et des temps...", which the leg's popup does not offer), one
// list per leg of the bibs of its runners (the team's ten and the leg) in
// arrival order with the team's time: each leg gets its results, the
// runner's time following from the team's.
void TestEkidenPages::bibListsImportedLegByLeg()
{
    Programme p;
    const RelaisCompose r = nouveauRelais(p, {"Aigles", "Zebres"});
    QVERIFY(r.epreuve);
    QList<int> dizaines;
    for (qint64 e : r.entrees)
        dizaines << p.base().scalar("SELECT noequipe FROM tEngagementEkiden WHERE noengagement = ?", {e}).toInt() * 10;
    const QString chemin = p.install.path("liste.txt");
    const auto texteTemps = [](qint64 secondes) {
        return FormaterPerformance(QStringLiteral("xxhxx'xx''"), QString::number(TempsDeSecondes(secondes))).texte;
    };
    for (int k = 1; k <= 3; ++k) {
        // Aigles run 10'00'' a leg and arrive first, Zebres 10'30''.
        QByteArray t = "l\r\ndossard\tperformancen\r\n";
        t += QByteArray::number(dizaines.at(0) + k) + "\t" + QByteArray::number(TempsDeSecondes(k * 600)) + "\r\n";
        t += QByteArray::number(dizaines.at(1) + k) + "\t" + QByteArray::number(TempsDeSecondes(k * 630)) + "\r\n";
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(t);
        f.close();
        p.ui.messages.clear();
        p.ui.answerFile(chemin);
        p.ui.answer(Answer::Yes); // the confirmation
        // The leg results' popup of an Ekiden offers no bib list: the
        // workspace's command, run on the node.
        QVERIFY2(!choisirDansPopup(*p.app->competitionWindow(), *p.app, r.legs.at(k - 1)->resultat().key,
                                   {"mnuTvwResultatInd_sm1(1)", "mnuTvwResultatInd_sm11(0)"}),
                 qPrintable(QString::number(k)));
        QVERIFY(p.app->workspace().commandes().run("ImporterDossardRes"));
        // No end text: the confirmation is the last box.
        QVERIFY(p.ui.lastMessage().startsWith("Ce traitement opère l'importation de dossards dans une course."));
        // The leg's page and node show them at once.
        auto *page = qobject_cast<workspace::PageResultatsInd *>(p.app->competitionWindow()->currentPage());
        QVERIFY(page);
        QCOMPARE(page->saisie()->grille().rowCount(), 2);
        QCOMPARE(p.app->competitionWindow()->item(r.legs.at(k - 1)->resultat().key)->text(0),
                 QStringLiteral("Résultats individuels(2)"));
        QCOMPARE(firstColumn(p.base(),
                             "SELECT c.dossard || ':' || r.place || ':' || r.performance || ':' || r.performanceind "
                             "FROM tResultat r JOIN tCompositionRelais c ON c.nocompositionrelais = "
                             "r.nocompositionrelais WHERE r.nocourse = ? ORDER BY r.place",
                             {r.legs.at(k - 1)->NoCourse()}),
                 (QStringList{QStringLiteral("%1:1:%2:10'00''").arg(dizaines.at(0) + k).arg(texteTemps(k * 600)),
                              QStringLiteral("%1:2:%2:10'30''").arg(dizaines.at(1) + k).arg(texteTemps(k * 630))}));
    }
}

void TestEkidenPages::importedRunnersCompletedAsEntries_data()
{
    QTest::addColumn<int>("type"); // of the new competition: 0 cross, 1 Ekiden
    QTest::addColumn<QByteArray>("fichier");
    QTest::newRow("cross") << 0
                           << QByteArray(
                                  "l\r\nnolicence\tnom\tprenom\tsexe\tanneenaissance\tdossard\tnomequipe\tnoclub\r\n"
                                  "123456\tMARTIN\tPaul\tM\t1990\t11\t\t\r\n"
                                  "\tDURAND\tLuc\tM\t1991\t12\t\t\r\n");
    QTest::newRow("ekiden") << 1
                            << QByteArray("l\r\nnomequipe\tordreathlete\tdossard\tnolicence\tnom\tprenom\tsexe\t"
                                          "anneenaissance\r\n"
                                          "Ain\t1\t11\t123456\tMARTIN\tPaul\tM\t1990\r\n"
                                          "Ain\t2\t12\t\tDURAND\tLuc\tM\t1991\r\n");
}

// Runners imported from a file that gives neither their nationality nor
// their club: the athlete writer's "?" (the licensee file gives none here),
// and for a licensee the club, its department and league and the licence
// type of the licensee file, for entries and relay runners alike.
void TestEkidenPages::importedRunnersCompletedAsEntries()
{
    QFETCH(int, type);
    QFETCH(QByteArray, fichier);
    Programme p;
    p.app->mainWindow().action(shell::menu::nouvelleCompetition(type))->trigger();
    QVERIFY(p.app->workspace().commandes().run("AddEpreuve"));
    Database &db = p.base();
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('001001', 'AC Bourg', 'ARA')");
    db.exec("INSERT INTO tLicencie (nolicence, nom, prenom, noclub, sexe, typelicence) "
            "VALUES ('123456', 'MARTIN', 'Paul', '001001', 'M', 'COMP')");
    const QString chemin = p.install.path("engages.txt");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fichier);
    f.close();
    p.ui.answerFile(chemin);
    p.ui.answer(Answer::Yes); // the confirmation
    QVERIFY(choisirDansPopup(*p.app->competitionWindow(), *p.app, p.app->workspace().epreuve()->key,
                             {"mnuTvwEpreuve_sm1(3)"}));
    QCOMPARE(p.ui.lastMessage(), QStringLiteral("Importation des engagements terminée avec succès."));
    QCOMPARE(firstColumn(db, "SELECT nom || ':' || COALESCE(nationalite, '-') || ':' || COALESCE(noclub, '-') || ':' "
                             "|| COALESCE(nodept, '-') || ':' || COALESCE(noligue, '-') || ':' || "
                             "COALESCE(typelicence, '-') FROM tAthlete ORDER BY noathlete"),
             (QStringList{"MARTIN:?:001001:001:ARA:COMP", "DURAND:?:-:-:-:-"}));
}

// Delete on the bib of a leg's result takes the result away from the
// runner's leg; the leg keeps its bib and the row its time.
void TestEkidenPages::deleteOnALegBibUnlinksTheRunner()
{
    Programme p;
    Database &db = p.base();
    const RelaisCompose relais = nouveauRelais(p, {"Rapides", "Tenaces"});
    QVERIFY(relais.epreuve);
    races::cCourse *leg = relais.legs.front();
    for (int t = 0; t < relais.entrees.size(); ++t)
        db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen, performance) SELECT ?, "
                "nocompositionrelais, ?, ?, ? FROM tCompositionRelais WHERE noengagement = ? AND ordreathlete = 1",
                {leg->NoCourse(), t + 1, 1000 + t * 100, QString("%1'00''").arg(10 + t), relais.entrees[t]});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    grid::ui::GridView &grille = page->grille();
    const QVariant porte = page->saisie()->grille().value(0, results::ColRes::dossard);
    QVERIFY(!porte.isNull());
    grille.setFocus();
    grille.setCurrentCell(0, static_cast<int>(results::ColRes::dossard));
    QTest::keyClick(&grille, Qt::Key_Delete);
    QVERIFY(!page->saisie()->grille().hasPending());
    QCOMPARE(firstColumn(db,
                         "SELECT COALESCE(CAST(nocompositionrelais AS TEXT), '-') || ':' || performance FROM "
                         "tResultat WHERE nocourse = ? ORDER BY place",
                         {leg->NoCourse()})
                 .constFirst(),
             QString("-:10'00''"));
    QCOMPARE(db.scalar("SELECT count(*) FROM tCompositionRelais WHERE dossard = ?", {porte}).toInt(), 1);
}

void TestEkidenPages::teamPlacesAndPodiumsGoTogether_data()
{
    QTest::addColumn<QString>("typed"); // a place typed on Rapides's row, else (empty) "Calcul place"
    QTest::addColumn<bool>("failing");  // the podiums cannot be deleted
    QTest::addColumn<QString>("places");
    QTest::addColumn<int>("podiums");
    QTest::newRow("ranked") << QString() << false << "Presses:-,Rapides:1,Tenaces:2" << 0;
    QTest::newRow("ranked, podiums refused") << QString() << true << "Presses:-,Rapides:-,Tenaces:-" << 3;
    QTest::newRow("typed") << "5" << false << "Presses:-,Rapides:5,Tenaces:2" << 0;
    QTest::newRow("typed, podiums refused") << "5" << true << "Presses:-,Rapides:1,Tenaces:2" << 3;
    // A place is its digits alone: anything else is refused, nothing written.
    for (const char *texte : {"1e3", "-5", "1.5"})
        QTest::newRow(texte) << texte << false << "Presses:-,Rapides:1,Tenaces:2" << 3;
    // Emptied (blanks alone, as Delete): no place typed, the podiums stay.
    QTest::newRow("emptied by blanks") << "   " << false << "Presses:-,Rapides:-,Tenaces:2" << 3;
}

// "Calcul place" of the team results ranks the teams, and a place typed on
// them is written, each in one write with the deletion of the event's team
// podiums: when the podiums cannot go, no place changes either. A place
// typed that is no place is refused with the grid's message.
void TestEkidenPages::teamPlacesAndPodiumsGoTogether()
{
    QFETCH(QString, typed);
    QFETCH(bool, failing);
    QFETCH(QString, places);
    QFETCH(int, podiums);
    const bool refused = !typed.trimmed().isEmpty() && typed != "5";
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    troisEquipesCourues(db, p.compet, p.ep);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page && page->modele());
    QPushButton *calculPlace = page->findChild<QPushButton *>("cmdActionResEq(0)");
    // A place is typed on a ranking whose podiums were detected.
    if (!typed.isEmpty())
        QTest::mouseClick(calculPlace, Qt::LeftButton);
    db.exec("INSERT INTO tPodium (noresultat2, placepodium, statutvalid) SELECT noengagement, 1, 0 FROM "
            "tEngagementEkiden WHERE noepreuvecompetition = ?",
            {p.ep});
    if (failing)
        db.exec("CREATE TRIGGER refus BEFORE DELETE ON tPodium BEGIN SELECT RAISE(ABORT, 'podium gardé'); END");
    p.ui.messages.clear();
    if (!typed.isEmpty()) {
        grid::GridModel &modele = *page->modele();
        int ligne = -1;
        for (int r = 0; r < modele.rowCount(); ++r)
            if (modele.value(r, "nomequipe").toString() == u"Rapides")
                ligne = r;
        QVERIFY(ligne >= 0);
        grid::ui::GridView &grille = *page->grille();
        grille.setFocus();
        grille.setCurrentCell(ligne, modele.column("place"));
        taperCellule(grille, modele.column("place"), typed);
        QCOMPARE(grille.leaveRow(), !failing && !refused);
    } else {
        QTest::mouseClick(calculPlace, Qt::LeftButton);
    }
    QCOMPARE(db.scalar("SELECT group_concat(x) FROM (SELECT q.nomequipe || ':' || COALESCE(CAST(e.place AS TEXT), "
                       "'-') AS x FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = e.noequipe ORDER BY "
                       "q.nomequipe)")
                 .toString(),
             places);
    QCOMPARE(db.scalar("SELECT count(*) FROM tPodium").toInt(), podiums);
    QCOMPARE(p.ui.messages.size(), failing || refused ? 1 : 0);
    if (refused)
        QCOMPARE(p.ui.lastMessage(), QString("Valeur incorrecte.\r\n"));
}

void TestEkidenPages::deleteLeavesTheNextRowCurrent_data()
{
    QTest::addColumn<bool>("relais"); // a leg of the team entry, else a team entry
    QTest::addColumn<int>("ligne");   // the row deleted
    QTest::addColumn<QString>("courante");
    QTest::newRow("team entry") << false << 1 << "Gamma";
    QTest::newRow("last team entry") << false << 2 << "Beta";
    QTest::newRow("leg") << true << 1 << "3";
    QTest::newRow("last leg") << true << 2 << "2";
}

// One team entry, or one leg, deleted: the next row becomes current, the
// one before when it was the last.
void TestEkidenPages::deleteLeavesTheNextRowCurrent()
{
    QFETCH(bool, relais);
    QFETCH(int, ligne);
    QFETCH(QString, courante);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    for (const QString nom : {"Alpha", "Beta", "Gamma"}) {
        const qint64 q = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {p.compet, nom});
        const qint64 e =
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, q});
        for (int k = 1; k <= 3; ++k)
            db.exec("INSERT INTO tCompositionRelais (noengagement, ordreathlete, dossard) VALUES (?, ?, ?)",
                    {e, k, 10 * int(e) + k});
    }
    cliquerNoeud(*p.app->competitionWindow(), competition::nodeKey(p.epreuve->key, competition::NodeType::Entries));
    auto *page = qobject_cast<workspace::PageEngagementsEkiden *>(p.app->competitionWindow()->currentPage());
    QVERIFY(page);
    grid::ui::GridView &grille = relais ? *page->grilleRelais() : *page->grilleEquipes();
    grille.setCurrentCell(ligne, 0);
    p.ui.answer(Answer::Yes);
    QTest::mouseClick(page->findChild<QPushButton *>(relais ? "cmdActionInfoAthleteEk(1)" : "cmdActionEngagementEk(1)"),
                      Qt::LeftButton);
    QCOMPARE(grille.gridModel()->rowCount(), 2);
    QVERIFY(grille.currentRow() >= 0);
    QCOMPARE(grille.gridModel()->value(grille.currentRow(), relais ? "ordreathlete" : "nomequipe").toString(),
             courante);
}

// A header click on the team results shows them from their first row;
// Ctrl+R, wherever the focus is in the workspace, numbers the teams in the
// order shown.
void TestEkidenPages::teamResultsSortedThenNumbered()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    troisEquipesCourues(db, p.compet, p.ep);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page && page->modele());
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    grid::ui::GridView &grille = *page->grille();
    grid::GridModel &modele = *page->modele();
    QVERIFY(modele.rowCount() >= 2);
    QCOMPARE(modele.value(0, "nomequipe").toString(), QString("Rapides"));
    grille.setFocus();
    grille.setCurrentCell(0, modele.column("place"));
    // Names descending (Shift held): the teams no longer in their time
    // order, Rapides second; the first row is the current one.
    QHeaderView *entete = grille.horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(entete->sectionViewportPosition(modele.column("nomequipe")) + 5, entete->height() / 2));
    QCOMPARE(modele.value(1, "nomequipe").toString(), QString("Rapides"));
    QCOMPARE(grille.currentRow(), 0);
    QStringList attendu;
    for (int r = 0; r < modele.rowCount(); ++r)
        attendu << modele.value(r, "nomequipe").toString() + ':' + QString::number(r + 1);
    QCOMPARE(attendu.first().section(':', 0, 0), QString("Tenaces"));
    grille.setCurrentCell(modele.rowCount() - 1, modele.column("place"));
    // Podiums detected on the places about to change.
    db.exec("INSERT INTO tPodium (noresultat2, placepodium, statutvalid) SELECT noengagement, place, 0 FROM "
            "tEngagementEkiden WHERE noepreuvecompetition = ? AND place IS NOT NULL",
            {p.ep});
    QVERIFY(db.scalar("SELECT count(*) FROM tPodium").toInt() > 0);
    fenetre->tree()->setFocus();
    QTest::keyClick(fenetre->tree(), Qt::Key_R, Qt::ControlModifier);
    // The podiums followed the places now renumbered: they go with them.
    QCOMPARE(db.scalar("SELECT count(*) FROM tPodium").toInt(), 0);
    // As after "Calcul place": the ranking shown by place from its first
    // team, the rows in the order just numbered.
    QCOMPARE(modele.sort(), (grid::Sort{QStringLiteral("place"), false}));
    QCOMPARE(grille.currentRow(), 0);
    for (int r = 0; r < modele.rowCount(); ++r)
        QCOMPARE(modele.value(r, "nomequipe").toString(), attendu.at(r).section(':', 0, 0));
    QCOMPARE(dynamic_cast<ekiden::cEpreuveEk &>(*p.epreuve).triResultatsEk,
             (grid::Sort{QStringLiteral("place"), false}));
    QStringList places;
    for (const QString &e : attendu)
        places << e.section(':', 0, 0) + ':' +
                      db.scalar("SELECT CAST(e.place AS TEXT) FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = "
                                "e.noequipe WHERE q.nomequipe = ?",
                                {e.section(':', 0, 0)})
                          .toString();
    QCOMPARE(places, attendu);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
}

void TestEkidenPages::ctrlEOnTheEkidenEntries_data()
{
    QTest::addColumn<bool>("relais"); // the focus in the composition, else in the team entries
    QTest::newRow("team entries") << false;
    QTest::newRow("composition") << true;
}

// Ctrl+E on the Ekiden entries asks, as on every grid, to clear the current
// entry's athlete; a team entry keeps its runners.
void TestEkidenPages::ctrlEOnTheEkidenEntries()
{
    QFETCH(bool, relais);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 athlete =
        db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, 'DUPONT', 'M')", {p.compet});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
            {entree, athlete});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(&p.app->mainWindow()));
    grid::ui::GridView *g = relais ? page->grilleRelais() : page->grilleEquipes();
    g->setFocus();
    g->setCurrentCell(0, 0);
    p.ui.messages.clear();
    p.ui.answer(Answer::Yes);
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(p.ui.messageTexts(), QStringList{"Vous allez supprimer l'athlète de l'engagement.\r\nSeul le numéro de "
                                              "dossard sera conservé.\r\nVoulez-vous continuer ?"});
    QCOMPARE(db.scalar("SELECT noathlete FROM tCompositionRelais").toLongLong(), athlete);
}

// The bib a leg's row already shows, typed again on that row, is refused:
// the row itself is the runner's result in the leg.
void TestEkidenPages::legBibTypedAgainOnItsRow()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    races::cCourse *leg = p.epreuve->courses().items().front();
    const qint64 relais = coureurDuPremierRelais(p, "SE");
    p.db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place) VALUES (?, ?, 1)",
              {leg->NoCourse(), relais});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    page->grille().setCurrentCell(0, 0);
    taperCellule(page->grille(), static_cast<int>(results::ColRes::dossard), "11");
    QTRY_COMPARE(p.ui.messages.size(), qsizetype(1));
    QVERIFY2(p.ui.lastMessage().startsWith(QStringLiteral("L'athlète participe déjà à cette course")),
             qPrintable(p.ui.lastMessage()));
    QCOMPARE(
        p.db.scalar("SELECT nocompositionrelais FROM tResultat WHERE nocourse = ?", {leg->NoCourse()}).toLongLong(),
        relais);
}

// On a competition whose legs are timed leg by leg, a status typed as the
// leg time stays as its text, with the empty time and the status's code as
// the row's place; a time typed over it afterwards gives the runner a place
// again.
void TestEkidenPages::legTimeStatusTyped()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    p.db.exec("UPDATE tCompetition SET saisietempsparcours = -1 WHERE nocompetition = ?", {p.compet});
    p.ws.competition()->param().saisieTempsParcours = true;
    races::cCourse *leg = p.epreuve->courses().items().front();
    const qint64 relais = coureurDuPremierRelais(p, "SE");
    p.db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performancen, performanceindn) "
              "VALUES (?, ?, 1, 99999999, 99999999)",
              {leg->NoCourse(), relais});
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, leg->resultat().key);
    auto *page = qobject_cast<workspace::PageResultatsInd *>(fenetre->currentPage());
    QVERIFY(page);
    page->grille().setCurrentCell(0, static_cast<int>(results::ColRes::performanceind));
    // "leg time:its number:place:the relay's time" once `typed` is the leg time.
    const auto taper = [&](const QString &typed) {
        taperCellule(page->grille(), static_cast<int>(results::ColRes::performanceind), typed, Qt::Key_Tab);
        if (!page->grille().leaveRow())
            return QStringLiteral("row not written");
        if (!p.ui.messages.isEmpty())
            return p.ui.lastMessage();
        return p.db
            .scalar("SELECT COALESCE(performanceind, '') || ':' || COALESCE(CAST(performanceindn AS TEXT), '') || "
                    "':' || place || ':' || COALESCE(performance, '') FROM tResultat WHERE nocourse = ?",
                    {leg->NoCourse()})
            .toString();
    };
    QCOMPARE(taper("DNF"), QString("DNF:99999999:9999991:"));
    // A leg time typed over the status makes the runner a finisher again:
    // left at the status code, the row ranked and printed as not finished,
    // a time beside it.
    QCOMPARE(taper("2500"), QString("25'00'':2500:1:25'00''"));
}

void TestEkidenPages::teamEntriesDeletedAsEntriesAre_data()
{
    QTest::addColumn<bool>("ctrlS"); // Ctrl+S on the team entries, else "Supprimer"
    QTest::addColumn<int>("premiere");
    QTest::addColumn<int>("derniere"); // the rows chosen
    QTest::addColumn<QStringList>("restantes");
    QTest::addColumn<QString>("refus"); // the message after the question, if any
    // Beta has a leg result.
    QTest::newRow("button, one row") << false << 2 << 2 << QStringList{"Alpha", "Beta", "Delta"} << QString();
    QTest::newRow("Ctrl+S, one row") << true << 2 << 2 << QStringList{"Alpha", "Beta", "Delta"} << QString();
    QTest::newRow("button, one row with a leg result")
        << false << 1 << 1 << QStringList{"Alpha", "Beta", "Gamma", "Delta"}
        << "Suppression impossible: l'athlète possède des résultats";
    QTest::newRow("button, three rows") << false << 0 << 2 << QStringList{"Beta", "Delta"} << QString();
    QTest::newRow("Ctrl+S, three rows") << true << 0 << 2 << QStringList{"Beta", "Delta"} << QString();
}

// "Supprimer" and Ctrl+S on the team entries run the entries' deletion:
// asked once, done under the hourglass; several rows are followed by a
// second's wait and the entries page read again, one row is not.
void TestEkidenPages::teamEntriesDeletedAsEntriesAre()
{
    QFETCH(bool, ctrlS);
    QFETCH(int, premiere);
    QFETCH(int, derniere);
    QFETCH(QStringList, restantes);
    QFETCH(QString, refus);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const QList<qint64> entrees = composer(db, p.compet, p.ep, {"Alpha", "Beta", "Gamma", "Delta"});
    db.exec("INSERT INTO tResultat (nocourse, nocompositionrelais, performancen) SELECT ?, nocompositionrelais, 1500 "
            "FROM tCompositionRelais WHERE noengagement = ? AND ordreathlete = 1",
            {p.epreuve->courses().items().front()->NoCourse(), entrees.at(1)});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(&p.app->mainWindow()));
    grid::ui::GridView &grille = *page->grilleEquipes();
    const int colonne = grille.gridModel()->column("nomequipe");
    choisirLignes(grille, premiere, derniere, Extension::ShiftDown, colonne);
    const auto equipes = [&db] {
        return firstColumn(db, "SELECT q.nomequipe FROM tEngagementEkiden e JOIN tEquipe q ON q.noequipe = "
                               "e.noequipe ORDER BY e.noengagement");
    };
    QSignalSpy pages(&p.ws.state().pages(), &competition::Pages::visibleChanged);
    qsizetype pagesALaPause = -1;
    QStringList equipesALaPause;
    Pointer pointeurALaPause = Pointer::Busy;
    p.ui.onPause = [&](int) {
        pagesALaPause = pages.size();
        equipesALaPause = equipes();
        pointeurALaPause = p.ui.pointer;
    };
    p.ui.messages.clear();
    p.ui.pointers.clear();
    p.ui.answer(Answer::Yes);
    if (ctrlS)
        QTest::keyClick(&grille, Qt::Key_S, Qt::ControlModifier);
    else
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionEngagementEk(1)"), Qt::LeftButton);
    const QStringList textes = p.ui.messageTexts();
    QCOMPARE(textes.size(), refus.isEmpty() ? 1 : 2);
    QCOMPARE(textes.first(), "Vous allez supprimer les engagements sélectionnés.\r\nVoulez-vous continuer ?");
    QVERIFY2(refus.isEmpty() || textes.last().startsWith(refus), qPrintable(textes.last()));
    QCOMPARE(equipes(), restantes);
    // The deletion under the hourglass, the default pointer after it.
    QVERIFY(p.ui.pointers.contains(Pointer::Busy));
    QCOMPARE(p.ui.pointer, Pointer::Default);
    QCOMPARE(grille.gridModel()->rowCount(), restantes.size());
    QCOMPARE(page->findChild<QLabel *>("lblNbEnreg(9)")->text(),
             QStringLiteral("%1 engagements").arg(restantes.size()));
    if (premiere == derniere) {
        // One row: no wait, the page not read again.
        QVERIFY(p.ui.pauses.isEmpty());
        QVERIFY(pages.isEmpty());
        return;
    }
    // Several: the entries node selected again a second after the deletion,
    // its page read anew on its first team entry.
    QCOMPARE(p.ui.pauses, QList<int>{1000});
    QCOMPARE(pagesALaPause, 0);
    QCOMPARE(equipesALaPause, restantes);
    QCOMPARE(pointeurALaPause, Pointer::Default);
    QVERIFY(!pages.isEmpty());
    QCOMPARE(p.app->competitionWindow()->currentPage(), page);
    QCOMPARE(grille.currentRow(), 0);
}

void TestEkidenPages::legTypedThenAnotherTeamChosen_data()
{
    QTest::addColumn<int>("escapes"); // Escape keys pressed after the birth year and Tab
    QTest::addColumn<bool>("refuse"); // the first name asked about and "Non" answered
    QTest::addColumn<bool>("ecrit");  // the first name and year are written
    // One Escape leaves the cell Tab opened, the row still shows what was
    // typed: a click elsewhere writes it, as a click on another leg does. A
    // second Escape drops it, and the row shows what is stored.
    QTest::newRow("no Escape") << 0 << false << true;
    QTest::newRow("one Escape") << 1 << false << true;
    QTest::newRow("two Escapes") << 2 << false << false;
    QTest::newRow("first name refused") << 0 << true << false;
}

// A runner's first name and year typed on a leg, then another team entry
// clicked: the leg is written, or its refusal told and the team entry kept;
// grid and database agree whichever way the row was left.
void TestEkidenPages::legTypedThenAnotherTeamChosen()
{
    QFETCH(int, escapes);
    QFETCH(bool, refuse);
    QFETCH(bool, ecrit);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 athlete = db.insert(
        "INSERT INTO tAthlete (nocompetition, nom, sexe, categorie) VALUES (?, 'FAYOLLE', 'M', '?')", {p.compet});
    for (const QString nom : {"Alpha", "Beta"}) {
        const qint64 q = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)", {p.compet, nom});
        const qint64 e =
            db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, q});
        if (nom == QLatin1String("Alpha"))
            db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) "
                    "VALUES (?, ?, 1, 11)",
                    {e, athlete});
    }
    if (refuse) {
        p.ws.competition()->param().prenomFeminin = true;
        db.exec("INSERT INTO tPrenomF (prenom) VALUES ('Marie')");
        p.ui.answer(Answer::No);
    }
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowActive(&p.app->mainWindow()));
    grid::ui::GridView &equipes = *page->grilleEquipes();
    grid::ui::GridView &relais = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    QCOMPARE(m.rowCount(), 1);
    const auto cliquer = [](grid::ui::GridView &g, int row, int column) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(row, column)).center());
    };
    const auto taper = [](const QString &texte) {
        for (const QChar c : texte)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    cliquer(relais, 0, m.column(ekiden::RelaisCol::prenom));
    taper(refuse ? "Marie" : "Jean");
    taper("1990");
    for (int i = 0; i < escapes; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Without Escape the cell Tab opened is still being edited.
    QCOMPARE(relais.isEditing(), escapes == 0);
    const auto stocke = [&db, athlete] {
        return db
            .scalar("SELECT COALESCE(prenom, '') || '/' || COALESCE(anneenaissance, '') || '/' || "
                    "COALESCE(categorie, '') FROM tAthlete WHERE noathlete = ?",
                    {athlete})
            .toString();
    };
    const auto montre = [&m] {
        return m.value(0, ekiden::RelaisCol::prenom).toString() + '/' +
               m.value(0, ekiden::RelaisCol::anneenaissance).toString() + '/' +
               m.value(0, ekiden::RelaisCol::categorie).toString();
    };
    // After two Escapes the row shows what is stored.
    if (escapes == 2)
        QCOMPARE(montre(), stocke());
    cliquer(equipes, 1, equipes.gridModel()->column("nomequipe"));
    QCOMPARE(stocke(), ecrit ? QString("Jean/1990/SE") : QString("//?"));
    if (refuse) {
        // Told, and the team entry whose leg is refused stays chosen with
        // what was typed.
        QVERIFY2(p.ui.lastMessage().startsWith("Ce prénom est présent dans la table des prénoms féminins"),
                 qPrintable(p.ui.lastMessage()));
        QCOMPARE(equipes.currentRow(), 0);
        QVERIFY(m.hasPending());
        QCOMPARE(m.value(0, ekiden::RelaisCol::prenom).toString(), QString("Marie"));
        return;
    }
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(equipes.currentRow(), 1);
    QCOMPARE(m.rowCount(), 0);
    // Back on the first team entry, its leg as stored.
    cliquer(equipes, 0, equipes.gridModel()->column("nomequipe"));
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(montre(), stocke());
}

// A leg deleted while a first name typed on it waits for its row: the
// first name goes with the leg, nothing is written or told.
void TestEkidenPages::legTypedThenDeleted()
{
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    const qint64 athlete =
        db.insert("INSERT INTO tAthlete (nocompetition, nom, sexe) VALUES (?, 'FAYOLLE', 'M')", {p.compet});
    const qint64 entree = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition) VALUES (?)", {p.ep});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11), "
            "(?, NULL, 2, 12)",
            {entree, athlete, entree});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    grid::ui::GridView &relais = *page->grilleRelais();
    grid::GridModel &m = *page->modeleRelais();
    relais.setCurrentCell(0, 0);
    taperCellule(relais, m.column(ekiden::RelaisCol::prenom), "Jean");
    QVERIFY(m.hasPending());
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionInfoAthleteEk(1)"), Qt::LeftButton);
    QVERIFY2(p.ui.messages.isEmpty(), qPrintable(p.ui.lastMessage()));
    QCOMPARE(firstColumn(db, "SELECT ordreathlete FROM tCompositionRelais"), QStringList{"2"});
    QCOMPARE(m.rowCount(), 1);
    QVERIFY(db.scalar("SELECT prenom FROM tAthlete WHERE noathlete = ?", {athlete}).isNull());
}

// With automatic bibs, a leg added any way wears the last leg's bib plus one
// (its team's block and its position for the first leg): "Nouveau", Down on
// the last leg once its runner is in, the athlete search; also after a bib
// typed on the last leg (written first when still being typed), after two
// runners swapped by the position popup. No two legs of the team share a bib.
void TestEkidenPages::legAddedEveryWayWearsTheNextBib_data()
{
    // N "Nouveau", B Down on the last leg, C a runner typed by licence on the
    // current leg, R a runner entered from the athlete search, Dn bib n typed
    // on the current leg (dn: its editor left open), Pn the current leg moved
    // to position n, Vn the leg at position n made current, Sn the leg at
    // position n deleted.
    QTest::addColumn<QString>("etapes");
    QTest::addColumn<QString>("legs"); // position:bib of the team's legs
    QTest::newRow("Nouveau") << "N C N C N"
                             << "1:11,2:12,3:13";
    QTest::newRow("Down") << "N C B C B"
                          << "1:11,2:12,3:13";
    QTest::newRow("search") << "N C R R"
                            << "1:11,2:12,3:13";
    QTest::newRow("search into an empty team") << "R R"
                                               << "1:11,2:12";
    QTest::newRow("bib typed, then Down") << "N D21 C B"
                                          << "1:21,2:22";
    QTest::newRow("bib typed, then Nouveau") << "N C D14 N"
                                             << "1:14,2:15";
    QTest::newRow("first bib typed, then Down") << "N D12 C B C B"
                                                << "1:12,2:13,3:14";
    QTest::newRow("bib still being typed, then Down") << "N C B C d15 B"
                                                      << "1:11,2:15,3:16";
    QTest::newRow("bib still being typed, then Nouveau") << "N C d12 N"
                                                         << "1:12,2:13";
    QTest::newRow("runners swapped, then Down") << "N C B C P1 B"
                                                << "1:11,2:12,3:13";
    // The leg after a delete takes the position left free, and its bib
    // (tens and position) unless the team wears it: then the last leg's
    // bib plus one.
    QTest::newRow("leg deleted, then Down") << "N C B C B C S2 B"
                                            << "1:11,2:12,3:13";
    QTest::newRow("leg deleted, its bib worn by the last leg") << "N C B C B C V3 D22 S2 B"
                                                               << "1:11,2:23,3:22";
}

void TestEkidenPages::legAddedEveryWayWearsTheNextBib()
{
    QFETCH(QString, etapes);
    QFETCH(QString, legs);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    Database &db = p.db;
    db.exec("UPDATE tCompetition SET affectdossardauto = -1 WHERE nocompetition = ?", {p.compet});
    p.ws.competition()->param().affectDossardAuto = true;
    for (int i = 1; i <= 6; ++i)
        db.exec("INSERT INTO tAthlete (nocompetition, nom, prenom, nomrecherche, prenomrecherche, sexe, nolicence, "
                "pratiquant) VALUES (?, ?, 'Jean', ?, 'jean', 'M', ?, -1)",
                {p.compet, QString("COUREUR%1").arg(i), QString("coureur%1").arg(i), QString::number(100000 + i)});
    const qint64 equipe = db.insert("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, 'Rapides')", {p.compet});
    const qint64 entree =
        db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)", {p.ep, equipe});
    workspace::PageEngagementsEkiden *page = p.engagements(*p.epreuve);
    QVERIFY(page);
    page->grilleEquipes()->setCurrentCell(page->grilleEquipes()->gridModel()->rowOfKey(entree), 0);
    grid::ui::GridView &g = *page->grilleRelais();
    int coureur = 0;
    for (const QString &etape : etapes.split(' ')) {
        grid::GridModel &m = *page->modeleRelais();
        const QChar quoi = etape.at(0);
        if (quoi == u'N') {
            QTest::mouseClick(page->findChild<QPushButton *>("cmdActionInfoAthleteEk(0)"), Qt::LeftButton);
        } else if (quoi == u'B') {
            g.setFocus();
            g.setCurrentCell(m.rowCount() - 1, m.column(ekiden::RelaisCol::nom));
            QTest::keyClick(&g, Qt::Key_Down);
        } else if (quoi == u'C') {
            g.setFocus();
            taperCellule(g, m.column(ekiden::RelaisCol::nolicence), QString::number(100000 + ++coureur));
        } else if (quoi == u'V' || quoi == u'S') {
            const QModelIndex leg = m.index(etape.mid(1).toInt() - 1, m.column(ekiden::RelaisCol::nom));
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(leg).center());
            if (quoi == u'S')
                QTest::mouseClick(page->findChild<QPushButton *>("cmdActionInfoAthleteEk(1)"), Qt::LeftButton);
        } else if (quoi == u'D' || quoi == u'd') {
            g.setFocus();
            taperCellule(g, m.column(ekiden::RelaisCol::dossard), etape.mid(1),
                         quoi == u'D' ? std::optional(Qt::Key_Return) : std::nullopt);
        } else if (quoi == u'P') {
            QVERIFY(p.ws.commandes().run("ChangeOrdreAthleteRelais", {etape.mid(1).toInt()}));
        } else if (quoi == u'R') {
            QTest::mouseClick(page->findChild<QPushButton *>("cmdActionRechercheAthlete(0)"), Qt::LeftButton);
            auto *recherche = page->findChild<workspace::RechercheAthleteDialog *>();
            QVERIFY(recherche && recherche->isVisible());
            QTest::keyClicks(recherche->nom(), QString("coureur%1").arg(++coureur));
            QTest::mouseClick(recherche->rechercher(), Qt::LeftButton);
            QCOMPARE(recherche->athletes()->topLevelItemCount(), 1);
            recherche->athletes()->topLevelItem(0)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(recherche->engager(), Qt::LeftButton);
            QTRY_VERIFY(!page->findChild<workspace::RechercheAthleteDialog *>());
        }
        QVERIFY2(p.ui.messages.isEmpty(), qPrintable(etape + ": " + p.ui.lastMessage()));
    }
    QCOMPARE(db.scalar("SELECT group_concat(l, ',') FROM (SELECT ordreathlete || ':' || dossard AS l "
                       "FROM tCompositionRelais WHERE noengagement = ? ORDER BY ordreathlete)",
                       {entree})
                 .toString(),
             legs);
}

void TestEkidenPages::teamPlaceTypedThenTheTeamResultsLeft_data()
{
    QTest::addColumn<QString>("typed");  // on Rapides's row, placed 1st (Tenaces 2nd)
    QTest::addColumn<QString>("way");    // how the cell is left, the edit still open
    QTest::addColumn<QString>("places"); // Rapides, then Tenaces
    QTest::addColumn<bool>("told");      // "Valeur incorrecte." once, the cell kept
    const QStringList ways{"node", "Ctrl+R", "print", "Calcul qualif."};
    // Written before the page goes or the teams are read: numbered again by
    // Ctrl+R in the order shown, Rapides's row first.
    QTest::newRow("12, node") << "12"
                              << "node"
                              << "12,2" << false;
    QTest::newRow("12, Ctrl+R") << "12"
                                << "Ctrl+R"
                                << "1,2" << false;
    QTest::newRow("12, print") << "12"
                               << "print"
                               << "12,2" << false;
    QTest::newRow("12, Calcul qualif.") << "12"
                                        << "Calcul qualif."
                                        << "12,2" << false;
    QTest::newRow("blanks, node") << "   "
                                  << "node"
                                  << "-,2" << false;
    // Refused where it is typed: nothing runs, the page stays.
    for (const QString &way : ways)
        for (const char *texte : {".5", "1e3", "+5"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(texte, way))) << texte << way << "1,2" << true;
}

// A place typed on the Ekiden team results and not yet written, then the
// page left by the tree, Ctrl+R, a print or a button: the place is written
// first (a refusal told once, the cell kept and nothing done), as on a
// race's team results; it was dropped without a word.
void TestEkidenPages::teamPlaceTypedThenTheTeamResultsLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    QFETCH(QString, places);
    QFETCH(bool, told);
    EkidenOuvert p;
    QVERIFY(p.epreuve);
    troisEquipesCourues(p.db, p.compet, p.ep);
    workspace::CompetitionWindow *fenetre = p.app->competitionWindow();
    cliquerNoeud(*fenetre, p.epreuve->KeyResultatEkiden());
    auto *page = qobject_cast<workspace::PageResultatsEkiden *>(fenetre->currentPage());
    QVERIFY(page && page->modele());
    QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(0)"), Qt::LeftButton);
    grid::GridModel &modele = *page->modele();
    QCOMPARE(modele.value(0, "nomequipe").toString(), QString("Rapides"));
    printing::cImpression &moteur = *p.app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    p.ui.messages.clear();
    grid::ui::GridView &grille = *page->grille();
    grille.setFocus();
    grille.setCurrentCell(0, modele.column("place"));
    taperCellule(grille, modele.column("place"), typed, std::nullopt);
    QVERIFY(grille.isEditing());
    if (way == u"node")
        cliquerNoeud(*fenetre, p.epreuve->key);
    else if (way == u"Ctrl+R")
        QTest::keyClick(grille.cellEditor(), Qt::Key_R, Qt::ControlModifier);
    else if (way == u"print")
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(1)"), Qt::LeftButton);
    else
        QTest::mouseClick(page->findChild<QPushButton *>("cmdActionResEq(4)"), Qt::LeftButton);
    QCoreApplication::processEvents();
    moteur.setFenetres(avant);
    QCOMPARE(p.db.scalar("SELECT group_concat(x) FROM (SELECT COALESCE(CAST(e.place AS TEXT), '-') AS x FROM "
                         "tEngagementEkiden e JOIN tEquipe q ON q.noequipe = e.noequipe WHERE q.nomequipe IN "
                         "('Rapides', 'Tenaces') ORDER BY q.nomequipe)")
                 .toString(),
             places);
    QCOMPARE(p.ui.messageTexts(), told ? QStringList{"Valeur incorrecte.\r\n"} : QStringList{});
    QCOMPARE(grille.isEditing(), told);
    QCOMPARE(fenetre->currentPage() == page, told || way != u"node");
    QCOMPARE(fenetres.ouvertures.size(), way == u"print" && !told ? 1 : 0);
}

QP_PROGRAM_TEST_MAIN(TestEkidenPages)
#include "tst_ekidenpages.moc"