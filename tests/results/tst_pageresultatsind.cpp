// The results page driven as on race day: bibs typed and scanned, rows
// inserted and deleted, a time list with a missing bib.

#include "ResultsFixture.h"

#include "core/Performance.h"
#include "grid/ui/GridView.h"
#include "model/results/PageResultatsInd.h"
#include "platform/QuestionReplay.h"
#include "rules/GestionReseau.h"
#include "workspace/ui/PageResultatsIndBase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace qp;
using namespace qp::results;
using qp::workspace::PageResultatsIndBase;

class TestPageResultatsInd : public QObject
{
    Q_OBJECT

private:
    resultstest::Fixture f;
    qint32 co = 0;
    std::unique_ptr<PageResultatsInd> saisie;
    std::unique_ptr<PageResultatsIndBase> page;

    // Bibs 1..n entered and placed 1..n.
    void course(int placed, int entered)
    {
        co = f.course();
        for (int bib = 1; bib <= entered; ++bib) {
            const qint64 e = f.entree(bib);
            if (bib <= placed)
                f.resultat(co, {.noEngagement = e, .performancen = 3000 + bib, .place = bib});
        }
        saisie = std::make_unique<PageResultatsInd>(f.db, f.ui, co);
        page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    grid::ui::GridView &grille() { return page->grille(); }

    void taper(int row, const QString &text)
    {
        grille().setFocus();
        grille().setCurrentCell(row, static_cast<int>(ColRes::dossard));
        QTest::keyClick(&grille(), text.at(0).toLatin1());
        QLineEdit *editor = grille().cellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void cliquer(BoutonRes b) { QTest::mouseClick(&page->bouton(b), Qt::LeftButton); }

    void ouvrir()
    {
        saisie = std::make_unique<PageResultatsInd>(f.db, f.ui, co);
        page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    // The grid's row of the bib; -1 when no row shows it.
    int ligneDu(int bib)
    {
        for (int r = 0; r < saisie->grille().rowCount(); ++r)
            if (!saisie->grille().value(r, ColRes::dossard).isNull() &&
                saisie->grille().value(r, ColRes::dossard).toInt() == bib)
                return r;
        return -1;
    }

    // The grid as the user sees it, top to bottom: "bib:Place" ("-" for no bib).
    QStringList ecran()
    {
        QStringList lignes;
        for (int r = 0; r < saisie->grille().rowCount(); ++r) {
            const QVariant bib = saisie->grille().value(r, ColRes::dossard);
            lignes << (bib.isNull() ? QString("-") : bib.toString()) + ":" +
                          saisie->grille().index(r, static_cast<int>(ColRes::place)).data(Qt::DisplayRole).toString();
        }
        return lignes;
    }

    // A race run over a fixed duration: bibs 1 to 3 placed (their distances
    // 8999, 8998, 8997), an empty row left by "Nouveau", then "Calcul place",
    // which leaves that row without a place, shown after the finishers.
    void ligneVideApresCalculPlace(bool deuxHorsConcours = false)
    {
        co = f.course({.duree = true});
        for (int bib = 1; bib <= 3; ++bib)
            f.resultat(co, {.noEngagement = f.entree(bib, {.hc = bib == 2 && deuxHorsConcours}),
                            .performancen = 9000 - bib,
                            .place = bib});
        ouvrir();
        cliquer(BoutonRes::Nouveau);
        // "Nouveau" in a race run over a fixed duration gives no place.
        QCOMPARE(f.classement(co).first(), QString("-:"));
        cliquer(BoutonRes::CalculPlace);
        QCOMPARE(f.classement(co).first(), QString("-:"));
        QCOMPARE(ecran().last(), QString("-:"));
    }

    // The grid top to bottom with each row's performance: "bib:performancen"
    // ("-" for no bib, nothing after the colon for no performance).
    QStringList ecranPerformances()
    {
        QStringList lignes;
        for (int r = 0; r < saisie->grille().rowCount(); ++r) {
            const QVariant bib = saisie->grille().value(r, ColRes::dossard);
            const QVariant perf = saisie->grille().value(r, ColRes::performancen);
            lignes << (bib.isNull() ? QString("-") : bib.toString()) + ":" +
                          (perf.isNull() ? QString() : perf.toString());
        }
        return lignes;
    }

    // Types `text` into the cell and presses `touche`.
    void saisirCellule(int row, ColRes colonne, const QString &text, Qt::Key touche = Qt::Key_Return)
    {
        grille().setFocus();
        grille().setCurrentCell(row, static_cast<int>(colonne));
        QTest::keyClick(&grille(), text.at(0).toLatin1());
        QLineEdit *editor = grille().cellEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, touche);
    }

private slots:
    void init()
    {
        page.reset();
        saisie.reset();
        f.fresh();
        f.ui.messages.clear();
        f.competition();
    }
    void cleanup()
    {
        page.reset();
        saisie.reset();
    }

    void boutons();
    void dossardNonEngage_data();
    void dossardNonEngage();
    void dossardDejaClasse();
    void dossardHorsConcours();
    void lectureCodeBarre();
    void insertionSuppression();
    void saisieEcriteAvantLaCommande_data();
    void saisieEcriteAvantLaCommande();
    void listeTemps();
    void statutSansNumero();
    void lectureRefuseeSansLigne_data();
    void lectureRefuseeSansLigne();
    void statutSurDerniereLigne();
    void numerotationParPlagesCloturees_data();
    void numerotationParPlagesCloturees();
    void tempsSansLigne_data();
    void tempsSansLigne();
    void ligneNonSaisieSansPlace_data();
    void ligneNonSaisieSansPlace();
    void ligneNonSaisieApresListeDeDossards();
    void decalageAutourDeLaLigneNonSaisie_data();
    void decalageAutourDeLaLigneNonSaisie();
    void listesApresLaLigneNonSaisie_data();
    void listesApresLaLigneNonSaisie();
    void tempsSurUnStatut_data();
    void tempsSurUnStatut();
    void nouveauSelonLaPlage_data();
    void nouveauSelonLaPlage();
    void saisieDansUnePlagePerdue_data();
    void saisieDansUnePlagePerdue();
    void arriveeHorsDesPlages_data();
    void arriveeHorsDesPlages();
};

void TestPageResultatsInd::boutons()
{
    course(1, 1);
    QCOMPARE(page->bouton(BoutonRes::Nouveau).text(), QString("Nouveau"));
    QVERIFY(page->bouton(BoutonRes::CalculPlace).isHidden());
    QVERIFY(page->bouton(BoutonRes::ImprimerDetail).isHidden());
    QCOMPARE(saisie->titre(), QString("Résultats individuels sur la course : Course"));
}

void TestPageResultatsInd::dossardNonEngage_data()
{
    QTest::addColumn<bool>("creer");
    QTest::newRow("Non") << false;
    QTest::newRow("Oui") << true;
}

void TestPageResultatsInd::dossardNonEngage()
{
    QFETCH(bool, creer);
    course(2, 2);
    cliquer(BoutonRes::Nouveau);
    QCOMPARE(saisie->grille().rowCount(), 3);
    QCOMPARE(grille().currentRow(), 2);
    f.ui.answer(creer ? Answer::Yes : Answer::No);
    taper(2, "55");
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.lastMessage(),
             QString("Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?"));
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", creer ? "55:3" : "-:3"}));
    QCOMPARE(saisie->grille().value(2, ColRes::dossard).isNull(), !creer);
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 55"), creer ? 1 : 0);
}

void TestPageResultatsInd::dossardDejaClasse()
{
    course(2, 3);
    cliquer(BoutonRes::Nouveau);
    taper(2, "1");
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.lastMessage().startsWith("L'athlète participe déjà à cette course"));
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "-:3"}));
    // The entered bib links the row.
    taper(2, "3");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3"}));
    QCOMPARE(f.ui.messages.size(), 1);
}

void TestPageResultatsInd::dossardHorsConcours()
{
    course(2, 2);
    f.entree(9, {.hc = true});
    f.entree(10);
    cliquer(BoutonRes::Nouveau);
    taper(2, "9");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "9:3"}));
    cliquer(BoutonRes::Nouveau);
    // After a hors-concours row the next one shares its place.
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "-:3", "9:3"}));
    taper(grille().currentRow(), "10");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "9:3", "10:3"}));
}

void TestPageResultatsInd::lectureCodeBarre()
{
    course(0, 0);
    f.entree(123);
    f.entree(7);
    // Empty grid: the read goes through the hidden box.
    QTest::keyClicks(&page->lecteur(), "123*");
    QTest::keyClick(&page->lecteur(), Qt::Key_Return);
    QCOMPARE(page->lecteur().text(), QString());
    QCOMPARE(f.classement(co), (QStringList{"123:1"}));
    // The grid has a row: the read is typed into the current cell.
    taper(0, "*7*");
    QTRY_COMPARE(f.classement(co), (QStringList{"123:1", "7:2"}));
    // Not a read: one star only.
    QVERIFY(!saisie->TraiterLectureCodeBarre("*7"));
    QCOMPARE(f.ui.messages.size(), 0);
}

void TestPageResultatsInd::insertionSuppression()
{
    course(3, 3);
    grille().setFocus();
    grille().setCurrentCell(1, static_cast<int>(ColRes::place));
    QTest::keyClick(&grille(), Qt::Key_Insert);
    QCOMPARE(f.classement(co), (QStringList{"1:1", "-:2", "2:3", "3:4"}));
    QCOMPARE(grille().currentRow(), 1);
    QCOMPARE(grille().currentColumn(), static_cast<int>(ColRes::dossard));
    f.ui.answer(Answer::Yes);
    grille().setCurrentCell(0, static_cast<int>(ColRes::place));
    cliquer(BoutonRes::Supprimer);
    QCOMPARE(f.ui.lastMessage(),
             QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    // The places close up from the first remaining row's place; the row
    // inserted and not typed yet waits after the finishers, never holding a
    // place between them that the results would leave out.
    QCOMPARE(f.classement(co), (QStringList{"2:2", "3:3", "-:4"}));
    QCOMPARE(saisie->grille().rowCount(), 3);
}

void TestPageResultatsInd::saisieEcriteAvantLaCommande_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QStringList>("classement");
    QTest::newRow("Insert") << "insert" << QStringList{"1:1", "-:2", "2:3", "3:4"};
    QTest::newRow("Ctrl+R") << "ctrl+r" << QStringList{"1:1", "2:2", "3:3"};
    QTest::newRow("O on Hc") << "hc" << QStringList{"1:1", "2:2", "3:2"};
    QTest::newRow("Calcul niveau") << "niveau" << QStringList{"1:1", "2:2", "3:3"};
}

// A time typed on a row and not yet written (the cursor still on the row)
// is written before a command of the page reads the rows again, never lost
// with them.
void TestPageResultatsInd::saisieEcriteAvantLaCommande()
{
    QFETCH(QString, commande);
    QFETCH(QStringList, classement);
    course(3, 3);
    grille().setFocus();
    grille().setCurrentCell(1, static_cast<int>(ColRes::performance));
    QTest::keyClick(&grille(), '3');
    QLineEdit *editor = grille().cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, "500");
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(grille().currentRow(), 1);
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen = 3500"), 0);
    if (commande == QLatin1String("insert")) {
        QTest::keyClick(&grille(), Qt::Key_Insert);
    } else if (commande == QLatin1String("ctrl+r")) {
        QTest::keyClick(&grille(), Qt::Key_R, Qt::ControlModifier);
    } else if (commande == QLatin1String("hc")) {
        grille().setCurrentCell(1, static_cast<int>(ColRes::hc));
        QTest::keyClick(&grille(), Qt::Key_O);
    } else {
        cliquer(BoutonRes::CalculNiveau);
    }
    QCOMPARE(f.count("SELECT count(*) FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                     "r.noengagement WHERE e.dossard = 2 AND r.performancen = 3500"),
             1);
    QCOMPARE(f.classement(co), classement);
}

void TestPageResultatsInd::listeTemps()
{
    course(3, 3);
    f.ui.answer(Answer::Yes);
    f.ui.answer(Answer::No);
    f.ui.answer(Answer::Cancel);
    const QList<LigneDossardTemps> lignes{
        {.ligne = 1, .dossard = 1, .performancen = 3100},  {.ligne = 2, .dossard = 40, .performancen = 3105},
        {.ligne = 3, .dossard = 41, .performancen = 3110}, {.ligne = 4, .performancen = 3115},
        {.ligne = 5, .dossard = 42, .performancen = 3120}, {.ligne = 6, .performancen = 3125}};
    // Each question stops the list's write; it is asked, and the list runs again.
    int runs = 0;
    const PageResultatsInd::BilanListe bilan = withReplayedQuestions(f.ui, [&](QuestionReplay &questions) {
        ++runs;
        return saisie->ImportTemps(lignes, [&](const MessageBox &box) { return questions.ask(box); });
    });
    saisie->AfficherBilanListe(bilan);
    QCOMPARE(runs, 4);
    QCOMPARE(f.ui.messages.size(), 3);
    QCOMPARE(f.ui.messages[0].text,
             QString("Le dossard 40 n'a pas été trouvé dans la course.\r\n"
                     "Cliquer sur Oui pour insérer ce dossard dans les résultats\r\n"
                     "Cliquer sur Non pour ignorer le dossard et continuer l'affectation des temps\r\n"
                     "Cliquer sur Annuler pour stopper l'importation des temps"));
    QCOMPARE(f.ui.messages[0].buttons, Buttons::YesNoCancel);
    // 40 inserted at place 2; 41 ignored (its time to the row in sequence);
    // the line without bib to the next row; 42 stops the import.
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || r.place || ':' || "
                                         "COALESCE(r.performance, '') FROM tResultat r LEFT JOIN "
                                         "tEngagement_Individuel e ON e.noengagement = r.noengagement "
                                         "ORDER BY r.place"),
             (QStringList{"1:1:31'00''", "40:2:31'05''", "2:3:31'10''", "3:4:31'15''"}));
    QCOMPARE(saisie->grille().rowCount(), 4);
}

// A DNF at the end of the race: its Place cell shows no number, the next
// finisher typed after it takes the place after the last ranked one, and
// the times shifted toward the end and back leave the DNF as it was.
void TestPageResultatsInd::statutSansNumero()
{
    co = f.course();
    for (int bib = 1; bib <= 5; ++bib) {
        const qint64 e = f.entree(bib);
        if (bib <= 3)
            f.resultat(co, {.noEngagement = e, .performancen = 3000 + bib, .place = bib});
        else if (bib == 4)
            f.resultat(co, {.noEngagement = e,
                            .performancen = kPerformanceVide,
                            .performance = QStringLiteral("DNF"),
                            .place = 9999991});
    }
    saisie = std::make_unique<PageResultatsInd>(f.db, f.ui, co);
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    const auto place = [&](int row) {
        return saisie->grille().index(row, static_cast<int>(ColRes::place)).data(Qt::DisplayRole).toString();
    };
    QCOMPARE(place(2), QString("3"));
    QCOMPARE(place(3), QString());
    cliquer(BoutonRes::Nouveau);
    taper(grille().currentRow(), "5");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3", "5:4", "4:9999991"}));
    QCOMPARE(saisie->DecaleTemps(1, true), 1);
    QCOMPARE(saisie->DecaleTemps(1, false), 1);
    QCOMPARE(qp::test::firstColumn(f.db, "SELECT COALESCE(performance, performancen) FROM tResultat ORDER BY place"),
             (QStringList{"3001", "3002", "3003", "<null>", "DNF"}));
}

void TestPageResultatsInd::lectureRefuseeSansLigne_data()
{
    QTest::addColumn<QString>("lecture");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("grille"); // read into the grid's cell, else the reader's box
    for (const bool grille : {false, true}) {
        const char *ou = grille ? ", in the grid" : "";
        QTest::addRow("runner already placed%s", ou) << "*1*"
                                                     << "L'athlète participe déjà à cette course" << grille;
        QTest::addRow("no entry, not made%s", ou)
            << "*55*"
            << "Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?" << grille;
    }
    QTest::newRow("empty read") << "**"
                                << "" << false;
}

// A barcode read that is refused leaves no row behind: the race, its count
// and a time list read next stay as they were.
void TestPageResultatsInd::lectureRefuseeSansLigne()
{
    QFETCH(QString, lecture);
    QFETCH(QString, message);
    QFETCH(bool, grille);
    course(2, 2);
    f.ui.answer(Answer::No);
    if (grille) {
        // Read into the grid's current cell.
        taper(0, lecture);
    } else {
        QTest::keyClicks(&page->lecteur(), lecture.mid(1));
        QTest::keyClick(&page->lecteur(), Qt::Key_Return);
    }
    if (!message.isEmpty())
        QTRY_VERIFY(f.ui.lastMessage().startsWith(message));
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2"}));
    QCOMPARE(saisie->grille().rowCount(), 2);
    // The next finisher read takes the next place.
    f.entree(3);
    QTest::keyClicks(&page->lecteur(), "3*");
    QTest::keyClick(&page->lecteur(), Qt::Key_Return);
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3"}));
}

// In network use, on a workstation that holds no range of a race typed in
// ranges: a DNS typed on the last row, then Enter, opens the next row
// without a place (counted on from the ranges' rows, which have none, it
// would be 1), and "Calcul place" over the closed range leaves it without.
void TestPageResultatsInd::statutSurDerniereLigne()
{
    f.fresh();
    f.competition({.reseau = true});
    co = f.course();
    f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
              "VALUES (?, '', 1, -1)",
              {co});
    for (int bib = 1; bib <= 2; ++bib)
        f.resultat(co, {.noEngagement = f.entree(bib), .performancen = 3000 + bib, .noPlage = 1, .placePlage = bib});
    f.entree(3);
    saisie = std::make_unique<PageResultatsInd>(f.db, f.ui, co);
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    cliquer(BoutonRes::Nouveau);
    taper(grille().currentRow(), "3");
    QTRY_VERIFY(f.classement(co).contains("3:"));
    const int row = grille().currentRow();
    grille().setFocus();
    grille().setCurrentCell(row, static_cast<int>(ColRes::performance));
    QTest::keyClick(&grille(), 'D');
    QLineEdit *editor = grille().cellEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, "NS");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.count("SELECT count(*) FROM tResultat"), 4);
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:", "2:", "3:9999993"}));
    cliquer(BoutonRes::CalculPlace);
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "3:9999993"}));
}

void TestPageResultatsInd::numerotationParPlagesCloturees_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    // Rows of ranges 1 and 3 (closed) and 2 (open); the workstation holds none.
    QTest::newRow("Calcul place") << "calcul" << QStringList{"21:", "11:1", "12:2", "31:3", "32:4"};
    QTest::newRow("hors-concours set") << "hc" << QStringList{"21:", "11:1", "12:1", "31:2", "32:3"};
    QTest::newRow("row deleted") << "supprimer" << QStringList{"21:", "12:1", "31:2", "32:3"};
}

// However the race comes to be numbered by its closed ranges while one is
// still open, the user is told that only those ranges were numbered.
void TestPageResultatsInd::numerotationParPlagesCloturees()
{
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    f.competition({.reseau = true});
    co = f.course();
    for (auto [plage, closed] : {std::pair{1, true}, {2, false}, {3, true}})
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, 'P', ?, ?)",
                  {co, plage, closed ? -1 : 0});
    for (auto [plage, pos, bib] : {std::tuple{1, 1, 11}, {1, 2, 12}, {2, 1, 21}, {3, 1, 31}, {3, 2, 32}})
        f.resultat(co,
                   {.noEngagement = f.entree(bib), .performancen = 3000 + bib, .noPlage = plage, .placePlage = pos});
    saisie = std::make_unique<PageResultatsInd>(f.db, f.ui, co);
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    // The rows in creation order: bib 11 first.
    grille().setFocus();
    if (action == QLatin1String("calcul")) {
        cliquer(BoutonRes::CalculPlace);
    } else if (action == QLatin1String("hc")) {
        grille().setCurrentCell(0, static_cast<int>(ColRes::hc));
        QCOMPARE(saisie->grille().value(0, ColRes::dossard).toInt(), 11);
        QTest::keyClick(&grille(), Qt::Key_O);
    } else {
        QCOMPARE(saisie->grille().value(0, ColRes::dossard).toInt(), 11);
        f.ui.answer(Answer::Yes);
        QVERIFY(saisie->Supprimer({0}));
    }
    QCOMPARE(f.ui.lastMessage(), QString("Classement partiel pour les plages clôturées - n° 1,3 seulement"));
    QCOMPARE(f.classement(co), expected);
}

void TestPageResultatsInd::tempsSansLigne_data()
{
    QTest::addColumn<bool>("plage"); // this workstation's range 1 in force
    QTest::addColumn<int>("temps");
    QTest::newRow("one left over") << false << 3;
    QTest::newRow("two left over") << false << 4;
    QTest::newRow("two left over, in the range") << true << 4;
    QTest::newRow("none left over") << false << 2;
}

// A time list longer than the race: the times left over are on new rows,
// which the grid shows (in the workstation's range while it is in force);
// the list ends without a word, as every list that stores its lines.
void TestPageResultatsInd::tempsSansLigne()
{
    QFETCH(bool, plage);
    QFETCH(int, temps);
    if (plage) {
        f.fresh();
        f.competition({.reseau = true});
    }
    co = f.course();
    if (plage)
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat) VALUES (?, 'POSTE-A', 1)", {co});
    for (int bib = 1; bib <= 2; ++bib)
        f.resultat(co, {.noEngagement = f.entree(bib),
                        .performancen = kPerformanceVide,
                        .place = plage ? QVariant() : QVariant(bib),
                        .noPlage = plage ? QVariant(1) : QVariant(),
                        .placePlage = plage ? QVariant(bib) : QVariant()});
    saisie = std::make_unique<PageResultatsInd>(
        f.db, f.ui, co,
        plage ? rules::PlagePoste{.defined = true, .active = true, .numero = 1, .poste = "POSTE-A"}
              : rules::PlagePoste{});
    QList<LigneDossardTemps> lignes;
    for (int i = 1; i <= temps; ++i)
        lignes << LigneDossardTemps{.ligne = i, .performancen = 3000 + i};
    saisie->AfficherBilanListe(saisie->ImportTemps(lignes, [](const MessageBox &) { return Answer::No; }));
    QCOMPARE(f.ui.messages.size(), 0);
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE performancen > 3000"), temps);
    QCOMPARE(saisie->grille().rowCount(), std::max(temps, 2));
    if (plage)
        QCOMPARE(qp::test::firstColumn(f.db, "SELECT noplageresultat || ':' || placeplage FROM tResultat "
                                             "ORDER BY noresultat"),
                 (QStringList{"1:1", "1:2", "1:3", "1:4"}));
}

void TestPageResultatsInd::ligneNonSaisieSansPlace_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QStringList>("classement"); // bib:place, in place order (no place first)
    QTest::addColumn<QStringList>("vue");        // the grid top to bottom, bib:Place shown
    QTest::newRow("Supprimer") << "supprimer" << QStringList{"-:", "1:1", "2:2"} << QStringList{"1:1", "2:2", "-:"};
    QTest::newRow("O on Hc") << "hc oui" << QStringList{"-:", "1:1", "2:1", "3:2"}
                             << QStringList{"1:1", "2:1", "3:2", "-:"};
    QTest::newRow("N on Hc") << "hc non" << QStringList{"-:", "1:1", "2:2", "3:3"}
                             << QStringList{"1:1", "2:2", "3:3", "-:"};
    QTest::newRow("Ctrl+R") << "ctrl+r" << QStringList{"-:", "1:1", "2:2", "3:3"}
                            << QStringList{"1:1", "2:2", "3:3", "-:"};
    // "Nouveau" types the next finisher into the empty row, which takes no
    // place in a race run over a fixed duration ("Calcul place" ranks it on
    // its distance).
    QTest::newRow("Nouveau") << "nouveau" << QStringList{"-:", "1:1", "2:2", "3:3"}
                             << QStringList{"1:1", "2:2", "3:3", "-:"};
    // Entrée on the last finisher's time: the same, the empty row is no
    // finisher to go down to.
    QTest::newRow("Entrée on the last time")
        << "entree" << QStringList{"-:", "1:1", "2:2", "3:3"} << QStringList{"1:1", "2:2", "3:3", "-:"};
    // Insert on the empty row, shown after the finishers: the new row comes
    // after them too, and none of them moves down.
    QTest::newRow("Insert") << "insert" << QStringList{"-:", "1:1", "2:2", "3:3", "-:4"}
                            << QStringList{"1:1", "2:2", "3:3", "-:4", "-:"};
}

// A race run over a fixed duration: bibs 1 to 3 placed, an empty row left by
// "Nouveau", then "Calcul place", which leaves that row without a place.
// No renumbering gives it one (first in place order, it became 1st and every
// finisher moved down one), and the grid shows it after the finishers.
void TestPageResultatsInd::ligneNonSaisieSansPlace()
{
    QFETCH(QString, commande);
    QFETCH(QStringList, classement);
    QFETCH(QStringList, vue);
    ligneVideApresCalculPlace(commande == QLatin1String("hc non"));
    if (commande == QLatin1String("supprimer")) {
        f.ui.answer(Answer::Yes);
        grille().setCurrentCell(ligneDu(3), static_cast<int>(ColRes::place));
        cliquer(BoutonRes::Supprimer);
    } else if (commande.startsWith(QLatin1String("hc"))) {
        const int bib = commande == QLatin1String("hc oui") ? 1 : 2;
        grille().setFocus();
        grille().setCurrentCell(ligneDu(bib), static_cast<int>(ColRes::hc));
        QTest::keyClick(&grille(), commande == QLatin1String("hc oui") ? Qt::Key_O : Qt::Key_N);
    } else if (commande == QLatin1String("ctrl+r")) {
        grille().setFocus();
        QTest::keyClick(&grille(), Qt::Key_R, Qt::ControlModifier);
    } else if (commande == QLatin1String("insert")) {
        grille().setFocus();
        grille().setCurrentCell(3, static_cast<int>(ColRes::place));
        QTest::keyClick(&grille(), Qt::Key_Insert);
        QCOMPARE(grille().currentRow(), 3);
        QCOMPARE(grille().currentColumn(), static_cast<int>(ColRes::dossard));
    } else {
        if (commande == QLatin1String("nouveau"))
            cliquer(BoutonRes::Nouveau);
        else
            saisirCellule(ligneDu(3), ColRes::performance, "8800");
        QCOMPARE(saisie->grille().rowCount(), 4);
        QCOMPARE(grille().currentRow(), 3);
        QCOMPARE(grille().currentColumn(), static_cast<int>(ColRes::dossard));
    }
    QCOMPARE(f.classement(co), classement);
    QCOMPARE(ecran(), vue);
}

void TestPageResultatsInd::decalageAutourDeLaLigneNonSaisie_data()
{
    QTest::addColumn<int>("depuis"); // the bib of the row shifted from, 0 for the empty row
    QTest::addColumn<bool>("versLaFin");
    QTest::addColumn<QStringList>("vue"); // the grid top to bottom, bib:performancen
    // From the empty row, shown last, toward either end: no finisher's time
    // moves (first in place order, every finisher's time moved down or up
    // one row, and the winner lost his).
    QTest::newRow("from the empty row, toward the end") << 0 << true << QStringList{"1:8999", "2:8998", "3:8997", "-:"};
    QTest::newRow("from the empty row, toward the start")
        << 0 << false << QStringList{"1:8999", "2:8998", "3:8997", "-:"};
    // From the last finisher toward the end: the row after it is the empty
    // row, as the grid shows it.
    QTest::newRow("from the last finisher, toward the end")
        << 3 << true << QStringList{"1:8999", "2:8998", "3:", "-:8997"};
    QTest::newRow("from the second finisher, toward the start")
        << 2 << false << QStringList{"1:8999", "2:8997", "3:0", "-:"};
}

// The times shifted from a row of the grid move between the rows that follow
// it as the grid shows them, the empty row left without a place after the
// finishers.
void TestPageResultatsInd::decalageAutourDeLaLigneNonSaisie()
{
    QFETCH(int, depuis);
    QFETCH(bool, versLaFin);
    QFETCH(QStringList, vue);
    ligneVideApresCalculPlace();
    QCOMPARE(ecranPerformances(), (QStringList{"1:8999", "2:8998", "3:8997", "-:0"}));
    const int ligne = depuis == 0 ? 3 : ligneDu(depuis);
    QCOMPARE(saisie->DecaleTemps(ligne, versLaFin), ligne);
    QCOMPARE(ecranPerformances(), vue);
    // The places stay with their rows.
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "3:3"}));
}

void TestPageResultatsInd::listesApresLaLigneNonSaisie_data()
{
    QTest::addColumn<bool>("duree");
    QTest::newRow("timed race") << false;
    QTest::newRow("duration race") << true;
}

// A time list and a bib list read after a row nobody typed was left without a
// place: the times go to the finishers in place order, the empty row (listed
// last) waits for the time left over, and a new bib follows the last
// finisher.
void TestPageResultatsInd::listesApresLaLigneNonSaisie()
{
    QFETCH(bool, duree);
    if (duree) {
        ligneVideApresCalculPlace();
    } else {
        co = f.course();
        for (int bib = 1; bib <= 3; ++bib)
            f.resultat(co, {.noEngagement = f.entree(bib), .place = bib});
        f.resultat(co, {});
        ouvrir();
    }
    f.entree(4);
    QList<LigneDossardTemps> temps;
    for (int i = 1; i <= 3; ++i)
        temps << LigneDossardTemps{.ligne = i, .performancen = 3000 + i};
    saisie->AfficherBilanListe(saisie->ImportTemps(temps, [](const MessageBox &) { return Answer::No; }));
    QCOMPARE(qp::test::firstColumn(f.db,
                                   "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || "
                                   "COALESCE(CAST(r.performancen AS TEXT), '') FROM tResultat r LEFT JOIN "
                                   "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE r.nocourse = ? "
                                   "AND r.performancen BETWEEN 3001 AND 3003 ORDER BY r.performancen",
                                   {co}),
             (QStringList{"1:3001", "2:3002", "3:3003"}));
    if (duree)
        return;
    saisie->AfficherBilanListe(saisie->ImportDossard({LigneDossardTemps{.ligne = 1, .dossard = 4}},
                                                     [](const MessageBox &) { return Answer::Yes; }));
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "3:3", "4:4"}));
}

// The same empty row left without a place by a bib list of a race run over
// a fixed duration (its numbering is by distance), then a row deleted.
void TestPageResultatsInd::ligneNonSaisieApresListeDeDossards()
{
    co = f.course({.duree = true});
    f.db.exec("UPDATE tCourse SET distancedepart = 1000, distancetour = 1000, duree = 10000 WHERE nocourse = ?", {co});
    for (int bib = 1; bib <= 4; ++bib)
        f.entree(bib);
    ouvrir();
    // Bib 1 three laps, bib 2 two, bib 3 one.
    QList<LigneDossardTemps> laps;
    int n = 0;
    for (auto [bib, tours] : {std::pair{1, 3}, {2, 2}, {3, 1}})
        for (int tour = 1; tour <= tours; ++tour)
            laps << LigneDossardTemps{
                .ligne = ++n, .dossard = bib, .performancen = 1000 * tour + bib, .notour = tour, .typetour = 1};
    const auto importer = [&](const QList<LigneDossardTemps> &lignes) {
        saisie->AfficherBilanListe(saisie->ImportDossard(lignes, [](const MessageBox &) { return Answer::Yes; }));
    };
    importer(laps);
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3"}));
    cliquer(BoutonRes::Nouveau);
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "3:3"}));
    // Bib 4: one lap, after bib 3's.
    importer({LigneDossardTemps{.ligne = 1, .dossard = 4, .performancen = 1500, .notour = 1, .typetour = 1}});
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "3:3", "4:4"}));
    QCOMPARE(ecran(), (QStringList{"1:1", "2:2", "3:3", "4:4", "-:"}));
    f.ui.answer(Answer::Yes);
    grille().setCurrentCell(ligneDu(3), static_cast<int>(ColRes::place));
    cliquer(BoutonRes::Supprimer);
    QCOMPARE(f.classement(co), (QStringList{"-:", "1:1", "2:2", "4:3"}));
    QCOMPARE(ecran(), (QStringList{"1:1", "2:2", "4:3", "-:"}));
}

void TestPageResultatsInd::tempsSurUnStatut_data()
{
    QTest::addColumn<QString>("statut");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("colonne"); // where the status and the time are typed
    QTest::addColumn<bool>("renumerote"); // Ctrl+R between the status and the time
    QTest::newRow("DQ") << "DQ" << qint64(9999992) << "performance" << false;
    QTest::newRow("DNF") << "DNF" << qint64(9999991) << "performance" << false;
    QTest::newRow("DNS") << "dns" << qint64(9999993) << "performance" << false;
    QTest::newRow("NM") << "NM" << qint64(9999994) << "performance" << false;
    // The gap closed first: the row is at the bottom, placed back by its time.
    QTest::newRow("DQ, race renumbered") << "DQ" << qint64(9999992) << "performance" << true;
    QTest::newRow("DQ in Tps réel") << "DQ" << qint64(9999992) << "tpsreelformate" << false;
}

// Four finishers; a status typed on the second one's time, then its time
// typed back: the row is a finisher again, placed 2nd at once (not ranked
// and printed at its status code until someone numbers the race again),
// the next finishers follow it, and Ctrl+R leaves every place as it is.
void TestPageResultatsInd::tempsSurUnStatut()
{
    QFETCH(QString, statut);
    QFETCH(qint64, code);
    QFETCH(QString, colonne);
    QFETCH(bool, renumerote);
    course(4, 6);
    const ColRes col = colonne == QLatin1String("performance") ? ColRes::performance : ColRes::tpsreelformate;
    if (col == ColRes::tpsreelformate)
        saisie->setModeTempsReel(true);
    // Typed, then the row left upwards: the row is written.
    saisirCellule(ligneDu(2), col, statut);
    QTest::keyClick(&grille(), Qt::Key_Up);
    QCOMPARE(f.db.scalar("SELECT r.place FROM tResultat r JOIN tEngagement_Individuel e ON "
                         "e.noengagement = r.noengagement WHERE e.dossard = 2")
                 .toLongLong(),
             code);
    // The gap the status leaves stays until the race is numbered again.
    QCOMPARE(f.classement(co), (QStringList{"1:1", "3:3", "4:4", "2:" + QString::number(code)}));
    if (renumerote) {
        grille().setFocus();
        QTest::keyClick(&grille(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.classement(co), (QStringList{"1:1", "3:2", "4:3", "2:" + QString::number(code)}));
        QCOMPARE(ligneDu(2), 3);
    }
    // (Tab: Return on the last finisher's time would open the next row.)
    saisirCellule(ligneDu(2), col, "3002", Qt::Key_Tab);
    QTest::keyClick(&grille(), Qt::Key_Up);
    const QStringList attendu =
        renumerote ? QStringList{"1:1", "2:2", "3:2", "4:3"} : QStringList{"1:1", "2:2", "3:3", "4:4"};
    QCOMPARE(f.classement(co), attendu);
    QCOMPARE(saisie->grille().index(ligneDu(2), static_cast<int>(ColRes::place)).data().toString(), QString("2"));
    if (renumerote) {
        grille().setFocus();
        QTest::keyClick(&grille(), Qt::Key_R, Qt::ControlModifier);
    }
    // The next finishers, typed as on race day (each time written by the
    // next command), then Ctrl+R.
    for (int bib : {5, 6}) {
        cliquer(BoutonRes::Nouveau);
        taper(grille().currentRow(), QString::number(bib));
        QTRY_VERIFY(ligneDu(bib) >= 0);
        saisirCellule(ligneDu(bib), ColRes::performance, QString::number(3000 + bib), Qt::Key_Tab);
    }
    QCOMPARE(f.classement(co).mid(0, 5), (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5"}));
    grille().setFocus();
    QTest::keyClick(&grille(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5", "6:6"}));
    QCOMPARE(ecran(), (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5", "6:6"}));
    QCOMPARE(f.count("SELECT count(*) FROM tResultat WHERE place >= 9999991"), 0);
}

QTEST_MAIN(TestPageResultatsInd)
#include "tst_pageresultatsind.moc"

void TestPageResultatsInd::nouveauSelonLaPlage_data()
{
    QTest::addColumn<bool>("duree");
    QTest::addColumn<bool>("plage");       // this workstation's range 1 in force
    QTest::addColumn<QString>("nouvelle"); // the new row: place:placeplage:noplageresultat
    QTest::newRow("timed race") << false << false << "3::";
    QTest::newRow("timed race, in the range") << false << true << ":3:1";
    // No place, nor a position in the range: the race is ranked on its
    // distances once they are typed.
    QTest::newRow("fixed duration") << true << false << "::";
    QTest::newRow("fixed duration, in the range") << true << true << "::1";
}

// "Nouveau" after two finishers: the place (or the position in this
// workstation's range) the next one takes, none in a race run over a fixed
// duration.
void TestPageResultatsInd::nouveauSelonLaPlage()
{
    QFETCH(bool, duree);
    QFETCH(bool, plage);
    QFETCH(QString, nouvelle);
    f.fresh();
    f.competition({.reseau = plage});
    co = f.course({.duree = duree});
    if (plage)
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, 'POSTE-A', 1, 0)",
                  {co});
    for (int bib = 1; bib <= 2; ++bib)
        f.resultat(co, {.noEngagement = f.entree(bib),
                        .performancen = duree ? 9000 - bib : 3000 + bib,
                        .place = plage ? QVariant() : QVariant(bib),
                        .noPlage = plage ? QVariant(1) : QVariant(),
                        .placePlage = plage ? QVariant(bib) : QVariant()});
    saisie = std::make_unique<PageResultatsInd>(
        f.db, f.ui, co,
        plage ? rules::PlagePoste{.defined = true, .active = true, .numero = 1, .poste = "POSTE-A"}
              : rules::PlagePoste{});
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    cliquer(BoutonRes::Nouveau);
    QVERIFY2(f.ui.messages.isEmpty(), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.db.scalar("SELECT COALESCE(CAST(place AS TEXT), '') || ':' || COALESCE(CAST(placeplage AS TEXT), '') "
                         "|| ':' || COALESCE(CAST(noplageresultat AS TEXT), '') FROM tResultat "
                         "ORDER BY noresultat DESC LIMIT 1")
                 .toString(),
             nouvelle);
}

void TestPageResultatsInd::saisieDansUnePlagePerdue_data()
{
    QTest::addColumn<QString>("saisi");
    QTest::newRow("a bib") << "bib";
    QTest::newRow("a bib with its time after it") << "bib and time";
    QTest::newRow("a time") << "time";
    QTest::newRow("Nouveau") << "nouveau";
    QTest::newRow("Insert") << "insert";
    QTest::newRow("Supprimer") << "supprimer";
}

// This workstation holds range 1 and stands on its open row; another one
// takes range 2 ("Utiliser la plage de résultats"), which frees range 1.
// Whatever is typed here next is refused and told, and nothing of it is
// stored: the rows stay as they were, in the base and in the grid.
void TestPageResultatsInd::saisieDansUnePlagePerdue()
{
    QFETCH(QString, saisi);
    f.fresh();
    f.competition({.reseau = true});
    co = f.course();
    f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
              "VALUES (?, 'POSTE-A', 1, 0), (?, '', 2, 0)",
              {co, co});
    for (int bib = 1; bib <= 2; ++bib)
        f.resultat(co, {.noEngagement = f.entree(bib), .performancen = 3000 + bib, .noPlage = 1, .placePlage = bib});
    f.entree(3);
    saisie = std::make_unique<PageResultatsInd>(
        f.db, f.ui, co, rules::PlagePoste{.defined = true, .active = true, .numero = 1, .poste = "POSTE-A"});
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    cliquer(BoutonRes::Nouveau);
    const int ouverte = grille().currentRow();
    QCOMPARE(ouverte, 2);
    rules::GestionReseau autre(f.db, QStringLiteral("POSTE-C"));
    const qint32 r2 = f.db.scalar("SELECT NoGestionReseau FROM tGestionReseau WHERE NoPlageResultat = 2").toInt();
    QCOMPARE(autre.UseReseauPlageResultat(r2), std::nullopt);
    const QString lignes = "SELECT group_concat(COALESCE(CAST(noengagement AS TEXT), '-') || ':' || "
                           "COALESCE(CAST(performancen AS TEXT), '') || ':' || placeplage, ' ') FROM "
                           "(SELECT * FROM tResultat ORDER BY noresultat)";
    const QString avant = f.db.scalar(lignes).toString();
    QCOMPARE(avant, QString("1:3001:1 2:3002:2 -:99999999:3"));
    f.ui.messages.clear();
    if (saisi == QLatin1String("bib")) {
        taper(ouverte, "3");
    } else if (saisi == QLatin1String("bib and time")) {
        // Typed on without a pause: the time waits for the bib.
        grille().setFocus();
        grille().setCurrentCell(ouverte, static_cast<int>(ColRes::dossard));
        QTest::keyClick(&grille(), '3');
        QVERIFY(grille().cellEditor());
        QTest::keyClick(grille().cellEditor(), Qt::Key_Return);
        QTest::keyClicks(&grille(), "3200");
        QTest::keyClick(&grille(), Qt::Key_Return);
    } else if (saisi == QLatin1String("time")) {
        saisirCellule(ouverte, ColRes::performance, "3200");
    } else if (saisi == QLatin1String("nouveau")) {
        cliquer(BoutonRes::Nouveau);
    } else if (saisi == QLatin1String("insert")) {
        grille().setFocus();
        grille().setCurrentCell(1, static_cast<int>(ColRes::place));
        QTest::keyClick(&grille(), Qt::Key_Insert);
    } else {
        f.ui.answer(Answer::Yes);
        grille().setCurrentCell(0, static_cast<int>(ColRes::place));
        cliquer(BoutonRes::Supprimer);
    }
    const auto refusee = [this] {
        return std::any_of(f.ui.messages.begin(), f.ui.messages.end(), [](const MessageBox &m) {
            return m.text.startsWith(
                QStringLiteral("Ce poste ne tient plus la plage de saisie : la saisie est refusée."));
        });
    };
    QTRY_VERIFY(refusee());
    grille().leaveRow();
    QCOMPARE(f.db.scalar(lignes).toString(), avant);
    QVERIFY(!saisie->grille().hasPending());
    QCOMPARE(saisie->grille().rowCount(), 3);
    QVERIFY(saisie->grille().value(ouverte, ColRes::noengagement).isNull());
    QVERIFY(saisie->grille().value(ouverte, ColRes::performance).isNull());
}

void TestPageResultatsInd::arriveeHorsDesPlages_data()
{
    QTest::addColumn<bool>("reseau");
    QTest::addColumn<QString>("plages"); // the race's ranges: none, "closed", "held" (this workstation's)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ligne"); // the finisher's row: place:position:range
    const QString horsPlages = "Ce poste ne tient aucune plage de résultats de la course : ce résultat ne sera pas "
                               "classé. Saisissez-le dans une plage.";
    // The open row range 2's holder left is not taken: he is no finisher
    // of that block.
    QTest::newRow("every range closed, none held here") << true << "closed" << horsPlages << "::";
    QTest::newRow("this workstation's range") << true << "held"
                                              << ""
                                              << ":3:2";
    QTest::newRow("network use, no range") << true << ""
                                           << ""
                                           << "3::";
    QTest::newRow("one workstation") << false << ""
                                     << ""
                                     << "3::";
}

// A race typed in ranges is placed over its closed ranges only: a finisher
// typed on a workstation that holds none of them is outside every range
// and keeps no place. Kept as typed, he is not lost without a word: the
// user is told as his bib is taken.
void TestPageResultatsInd::arriveeHorsDesPlages()
{
    QFETCH(bool, reseau);
    QFETCH(QString, plages);
    QFETCH(QString, message);
    QFETCH(QString, ligne);
    f.fresh();
    f.competition({.reseau = reseau});
    co = f.course();
    const bool tenue = plages == QLatin1String("held");
    if (!plages.isEmpty())
        f.db.exec("INSERT INTO tGestionReseau (nocourse, poste, noplageresultat, plageresultatcloture) "
                  "VALUES (?, '', 1, -1), (?, ?, 2, ?)",
                  {co, co, tenue ? "POSTE-A" : "", tenue ? 0 : -1});
    for (int bib = 1; bib <= 2; ++bib)
        f.resultat(co, {.noEngagement = f.entree(bib),
                        .performancen = 3000 + bib,
                        .place = bib,
                        .noPlage = plages.isEmpty() ? QVariant() : QVariant(bib),
                        .placePlage = plages.isEmpty() ? QVariant() : QVariant(1)});
    if (!plages.isEmpty())
        f.resultat(co, {.performancen = kPerformanceVide, .noPlage = 2, .placePlage = 2});
    f.entree(222);
    saisie = std::make_unique<PageResultatsInd>(
        f.db, f.ui, co,
        tenue ? rules::PlagePoste{.defined = true, .active = true, .numero = 2, .poste = "POSTE-A"}
              : rules::PlagePoste{});
    page = std::make_unique<PageResultatsIndBase>(*saisie, f.ui);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    cliquer(BoutonRes::Nouveau);
    taper(grille().currentRow(), "222");
    QTRY_COMPARE(f.count("SELECT count(*) FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                         "r.noengagement WHERE e.dossard = 222"),
                 1);
    QCOMPARE(f.ui.messages.isEmpty() ? QString() : f.ui.lastMessage(), message);
    QCOMPARE(f.db.scalar("SELECT COALESCE(CAST(r.place AS TEXT), '') || ':' || COALESCE(CAST(r.placeplage AS TEXT), "
                         "'') || ':' || COALESCE(CAST(r.noplageresultat AS TEXT), '') FROM tResultat r JOIN "
                         "tEngagement_Individuel e ON e.noengagement = r.noengagement WHERE e.dossard = 222")
                 .toString(),
             ligne);
}
