// The results page driven as on race day: bibs typed and scanned, rows
// inserted and deleted, a time list with a missing bib.

#include "ResultsFixture.h"

#include "grid/ui/GridView.h"
#include "model/results/SaisieResultats.h"
#include "platform/QuestionReplay.h"
#include "workspace/ui/ResultsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace qp;
using namespace qp::results;
using qp::workspace::ResultsPage;

// Plays the operator at a real ResultsPage window with clicks and key presses, then checks the
// places in the database, the grid and the messages shown. Each test calls course() first: it
// stores entries and results and builds the saisie and the page on them. Answers to questions are
// queued in f.ui before the action that asks. Between tests everything is dropped and a new
// database opened, so no test depends on another.
class TestResultsPage : public QObject
{
    Q_OBJECT

private:
    resultstest::Fixture f;
    qint32 co = 0;
    std::unique_ptr<SaisieResultats> saisie;
    // Declared after the saisie it is built on, and so destroyed before it, since members go in
    // reverse order.
    std::unique_ptr<ResultsPage> page;

    // Bibs 1..n entered and placed 1..n.
    void course(int placed, int entered)
    {
        co = f.course();
        for (int bib = 1; bib <= entered; ++bib) {
            const qint64 e = f.entree(bib);
            // course(2, 3) enters bibs 1 to 3 but gives results to 1 and 2, leaving bib 3 free for
            // a test to type.
            if (bib <= placed)
                f.resultat(co, {.noEngagement = e, .performancen = 3000 + bib, .place = bib});
        }
        // The results are stored before the saisie is built, so the grid starts with them: after
        // course(2, 2), one click on Nouveau makes three rows.
        saisie = std::make_unique<SaisieResultats>(f.db, f.ui, co);
        page = std::make_unique<ResultsPage>(*saisie, f.ui);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    grid::ui::GridView &grille() { return page->grille(); }

    // Types a bib as at the keyboard. The first character goes to the grid and opens the cell
    // editor, the rest goes to that editor, and Return commits. For "55" each gets one 5; for "1"
    // the editor gets just Return. The text must not be empty.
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

private slots:
    void init()
    {
        // The page goes before the saisie, and both go before fresh() replaces the database they
        // work on.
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
    void listeTemps();
};

void TestResultsPage::boutons()
{
    course(1, 1);
    QCOMPARE(page->bouton(BoutonRes::Nouveau).text(), QString("Nouveau"));
    QVERIFY(page->bouton(BoutonRes::CalculPlace).isHidden());
    QVERIFY(page->bouton(BoutonRes::ImprimerDetail).isHidden());
    QCOMPARE(saisie->titre(), QString("Résultats individuels sur la course : Course"));
}

void TestResultsPage::dossardNonEngage_data()
{
    QTest::addColumn<bool>("creer");
    QTest::newRow("Non") << false;
    QTest::newRow("Oui") << true;
}

void TestResultsPage::dossardNonEngage()
{
    QFETCH(bool, creer);
    course(2, 2);
    cliquer(BoutonRes::Nouveau);
    QCOMPARE(saisie->grille().rowCount(), 3);
    QCOMPARE(grille().currentRow(), 2);
    // The answer is queued before the bib is typed, because the question comes up as a result of
    // that typing.
    f.ui.answer(creer ? Answer::Yes : Answer::No);
    taper(2, "55");
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.lastMessage(),
             QString("Il n'existe pas d'engagement avec ce numéro de dossard.\r\nVoulez-vous créer l'engagement ?"));
    // Refusing keeps the new row at place 3 without a bib; accepting creates the entry and links
    // it to that same row.
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", creer ? "55:3" : "-:3"}));
    QCOMPARE(saisie->grille().value(2, ColRes::dossard).isNull(), !creer);
    QCOMPARE(f.count("SELECT count(*) FROM tEngagement_Individuel WHERE dossard = 55"), creer ? 1 : 0);
}

void TestResultsPage::dossardDejaClasse()
{
    course(2, 3);
    cliquer(BoutonRes::Nouveau);
    taper(2, "1");
    QTRY_COMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.lastMessage().startsWith("L'athlète participe déjà à cette course"));
    // The refused bib leaves the row in place and empty, so another can be typed into it.
    QCOMPARE(f.classement(co), (QStringList{"1:1", "2:2", "-:3"}));
    // The entered bib links the row.
    taper(2, "3");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "3:3"}));
    QCOMPARE(f.ui.messages.size(), 1);
}

void TestResultsPage::dossardHorsConcours()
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
    // The new row was put above bib 9, so its index is read from the grid, not assumed to be the
    // last.
    taper(grille().currentRow(), "10");
    QTRY_COMPARE(f.classement(co), (QStringList{"1:1", "2:2", "9:3", "10:3"}));
}

void TestResultsPage::lectureCodeBarre()
{
    course(0, 0);
    f.entree(123);
    f.entree(7);
    // Empty grid: the read goes through the hidden box.
    QTest::keyClicks(&page->lecteur(), "123*");
    QTest::keyClick(&page->lecteur(), Qt::Key_Return);
    // The box empties itself after a read, ready for the next one.
    QCOMPARE(page->lecteur().text(), QString());
    QCOMPARE(f.classement(co), (QStringList{"123:1"}));
    // The grid has a row: the read is typed into the current cell.
    taper(0, "*7*");
    // The read does not overwrite bib 123 in the cell it was typed into: bib 7 gets a row of its
    // own at place 2.
    QTRY_COMPARE(f.classement(co), (QStringList{"123:1", "7:2"}));
    // Not a read: one star only.
    QVERIFY(!saisie->TraiterLectureCodeBarre("*7"));
    QCOMPARE(f.ui.messages.size(), 0);
}

void TestResultsPage::insertionSuppression()
{
    course(3, 3);
    grille().setFocus();
    grille().setCurrentCell(1, static_cast<int>(ColRes::place));
    QTest::keyClick(&grille(), Qt::Key_Insert);
    // Insert adds the row above the current one. It takes place 2 from bib 2, and bibs 2 and 3
    // move down to 3 and 4.
    QCOMPARE(f.classement(co), (QStringList{"1:1", "-:2", "2:3", "3:4"}));
    QCOMPARE(grille().currentRow(), 1);
    QCOMPARE(grille().currentColumn(), static_cast<int>(ColRes::dossard));
    f.ui.answer(Answer::Yes);
    grille().setCurrentCell(0, static_cast<int>(ColRes::place));
    cliquer(BoutonRes::Supprimer);
    QCOMPARE(f.ui.lastMessage(),
             QString("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"));
    // The places close up from the first remaining row's place.
    QCOMPARE(f.classement(co), (QStringList{"-:2", "2:3", "3:4"}));
    QCOMPARE(saisie->grille().rowCount(), 3);
}

void TestResultsPage::listeTemps()
{
    course(3, 3);
    // Used in order of asking: Yes for bib 40, No for 41, Cancel for 42.
    f.ui.answer(Answer::Yes);
    f.ui.answer(Answer::No);
    f.ui.answer(Answer::Cancel);
    const QList<LigneDossardTemps> lignes{
        {.ligne = 1, .dossard = 1, .performancen = 3100},  {.ligne = 2, .dossard = 40, .performancen = 3105},
        {.ligne = 3, .dossard = 41, .performancen = 3110}, {.ligne = 4, .performancen = 3115},
        {.ligne = 5, .dossard = 42, .performancen = 3120}, {.ligne = 6, .performancen = 3125}};
    // Each question stops the list's write; it is asked, and the list runs again.
    int runs = 0;
    const SaisieResultats::BilanListe bilan = withReplayedQuestions(f.ui, [&](QuestionReplay &questions) {
        ++runs;
        return saisie->ImportTemps(lignes, [&](const MessageBox &box) { return questions.ask(box); });
    });
    saisie->AfficherBilanListe(bilan);
    // Three questions make four runs: each new question stops one run, and the fourth has all
    // three answers and reaches its end.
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

QTEST_MAIN(TestResultsPage)
#include "tst_resultspage.moc"
