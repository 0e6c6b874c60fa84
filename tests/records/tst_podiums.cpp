#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/races/EtatPodium.h"
#include "printing/Impression.h"
#include "printing/reports/PageModel.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "records/ControleDetection.h"
#include "records/ControlePodium.h"
#include "records/ControlesExport.h"
#include "records/Podiums.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "testsupport/WidgetTexts.h"
#include "workspace/ui/FenetrePodium.h"

#include "PodiumFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qp;
using races::PodiumCol;
using records::TypePodium;

namespace
{

QString texte(QWidget *w, const QString &nom)
{
    auto *l = w->findChild<QLabel *>(nom);
    return l ? l->text() : QString("<absent>");
}

void cliquer(QWidget *w, const QString &nom)
{
    auto *b = w->findChild<QPushButton *>(nom);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

bool actif(QWidget *w, const QString &nom)
{
    auto *b = w->findChild<QPushButton *>(nom);
    return b && b->isEnabled();
}

void saisir(grid::ui::GridView &vue, int ligne, PodiumCol colonne, const QString &valeur)
{
    vue.setCurrentCell(ligne, static_cast<int>(colonne));
    QTest::keyClick(&vue, valeur.at(0).toLatin1());
    QLineEdit *editeur = vue.cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, valeur.mid(1));
    QTest::keyClick(editeur, Qt::Key_Return);
}

// `tape` typed over the whole text of the current cell in its editor (empty:
// the text erased with Backspace), then Enter.
void taperSurLaCellule(grid::ui::GridView &vue, const QString &tape)
{
    vue.editCurrent();
    QLineEdit *editeur = vue.cellEditor();
    QVERIFY(editeur);
    editeur->selectAll();
    if (tape.isEmpty())
        QTest::keyClick(editeur, Qt::Key_Backspace);
    else
        QTest::keyClicks(editeur, tape);
    QTest::keyClick(editeur, Qt::Key_Return);
}

// The print engine on a print database of its own, the podium design and a
// podium request of the competition.
struct ImpressionPodiums {
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    printing::cImpression moteur{ui, dir.filePath("posteImpr.db")};
    std::shared_ptr<reports::ReportDesign> etat = reports::ReportDesign::loadNamed("crptPodium");
    printing::PrintRequest demande = printing::PrintRequest::of(printing::TypeImpression::Podiums);
    explicit ImpressionPodiums(qint32 noCompetition)
    {
        moteur.base().setAttenteEssai(0);
        demande.noCompetition = noCompetition;
    }
};

// The scripted port that also notes each pointer change with the operation
// pane's text at that moment.
struct PortPointeur : test::ScriptedInteraction {
    QStringList pointeurs;
    void setPointer(Pointer p) override
    {
        test::ScriptedInteraction::setPointer(p);
        pointeurs << QString(p == Pointer::Busy ? "sablier" : "flèche") + " / " + lastStatus("Operation");
    }
};

} // namespace

class TestPodiums : public QObject
{
    Q_OBJECT

    test::DatabaseCopies m_copies;
    Database m_db;

    podiumtest::Competition nouvelle(const QString &niveau = "3")
    {
        if (m_db.isOpen())
            m_db.close();
        m_db.open(m_copies.copy());
        podiumtest::Competition c(m_db);
        c.create(niveau);
        return c;
    }

    QList<int> detecter(podiumtest::Competition &c, qint32 course, const QList<qint32> &res)
    {
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course));
        return c.places(res);
    }

    // The podium window on a national race of `resultats` (their results in
    // `res`), its podiums detected.
    std::unique_ptr<workspace::FenetrePodium> fenetreDetectee(test::ScriptedInteraction &ui, const QString &resultats,
                                                              QList<qint32> &res)
    {
        podiumtest::Competition c = nouvelle("3");
        const qint32 course = c.race("Seniors");
        res = c.results(course, resultats);
        auto f = std::make_unique<workspace::FenetrePodium>(m_db, ui, workspace::FenetrePodium::Impression{});
        f->InitForm({"Seniors", TypePodium::Individuel, c.compet, course});
        cliquer(f.get(), "cmdAction(0)");
        return f;
    }

private slots:
    void initTestCase() { m_copies.create(); }

    void detection_data()
    {
        QTest::addColumn<QString>("resultats");
        QTest::addColumn<QList<int>>("podiums");
        QTest::newRow("distinct places") << "1 2 3 4" << QList<int>{1, 2, 3, 0};
        QTest::newRow("two first") << "1 1 3" << QList<int>{1, 1, 3};
        QTest::newRow("three first") << "1 1 1 4" << QList<int>{1, 1, 1, 0};
        QTest::newRow("two third") << "1 2 3 3" << QList<int>{1, 2, 3, 3};
        QTest::newRow("two second") << "1 2 2 4" << QList<int>{1, 2, 2, 0};
        QTest::newRow("foreign winner") << "1:Esp 2 3 4" << QList<int>{0, 1, 2, 3};
        QTest::newRow("no nationality") << "1: 2 3" << QList<int>{1, 2, 3};
        QTest::newRow("nationality not given") << "1:? 2:FRA 3" << QList<int>{1, 0, 2};
        QTest::newRow("foreign then French tied") << "1:Esp 1 3 4" << QList<int>{0, 1, 2, 3};
        QTest::newRow("French then foreign tied") << "1 1:Esp 3 4" << QList<int>{1, 0, 2, 3};
        QTest::newRow("DNF in a race of two") << "1 9999991" << QList<int>{1, 0};
        QTest::newRow("every status place") << "9999992 9999993 9999994 2" << QList<int>{0, 0, 0, 1};
    }

    void detection()
    {
        QFETCH(QString, resultats);
        QFETCH(QList<int>, podiums);
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, resultats);
        QCOMPARE(detecter(c, course, res), podiums);
        // Detecting again changes nothing.
        const int avant = m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt();
        QCOMPARE(detecter(c, course, res), podiums);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), avant);
    }

    void podiumFields()
    {
        podiumtest::Competition c = nouvelle("1");
        const qint32 course = c.race("Juniors");
        const QList<qint32> res = c.results(course, "1:Fra:JUF 2:Fra:V1M 3:Fra:VETM");
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course));
        const QList<QVariantMap> rows = m_db.rows(
            "SELECT noresultat1, placepodium, niveaupodium, categoriepodium, sexepodium, statutvalid, libpodium "
            "FROM tPodium ORDER BY placepodium");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]["noresultat1"].toInt(), res[0]);
        QCOMPARE(rows[0]["niveaupodium"].toString(), QString("R"));
        QCOMPARE(rows[0]["categoriepodium"].toString(), QString("JU"));
        QCOMPARE(rows[0]["sexepodium"].toString(), QString("F"));
        QCOMPARE(rows[0]["statutvalid"].toInt(), 0);
        QCOMPARE(rows[0]["libpodium"].toString(), QString("Champion(ne) Régional JUF"));
        QCOMPARE(rows[1]["libpodium"].toString(), QString("Vice champion(ne) Régional V1M"));
        QCOMPARE(rows[2]["libpodium"].toString(), QString("3ème (place) Régional VET"));
    }

    void levelOutsideTheList()
    {
        podiumtest::Competition c = nouvelle("9");
        const qint32 course = c.race("Seniors");
        c.results(course, "1");
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course));
        QCOMPARE(m_db.scalar("SELECT libpodium FROM tPodium").toString(), QString("Champion(ne)  SEM"));
    }

    void handSetPodiums_data()
    {
        QTest::addColumn<QString>("resultats");
        QTest::addColumn<QString>("avant");     // "result:place" of the podiums there ("-": without place)
        QTest::addColumn<QStringList>("apres"); // each result's podium places, by nopodium
        QTest::newRow("second set on the fifth") << "1 2 3 4 5"
                                                 << "4:2" << QStringList{"1", "2", "3", "", "2"};
        // The third finisher's place emptied, and a second podium of his
        // made champion of his category: the fourth finisher is no third.
        QTest::newRow("third's place emptied, a second title of his")
            << "1 2 3:Fra:VEM 4 5"
            << "0:1 1:2 2:- 2:1" << QStringList{"1", "2", "3,1", "", ""};
        QTest::newRow("champion set on a foreigner") << "1:Esp 2 3 4"
                                                     << "0:1" << QStringList{"1", "1", "2", "3"};
        QTest::newRow("held champion, two seconds") << "1 2 2 4"
                                                    << "0:1" << QStringList{"1", "2", "2", ""};
    }

    // Podiums set by hand keep their places, and the detection gives each
    // finisher it places the place the race gives him among the finishers
    // who may take one: a place held by another podium (a title of another
    // category among them) never moves him down a step. (It gave the fourth
    // French finisher a third place.)
    void handSetPodiums()
    {
        QFETCH(QString, resultats);
        QFETCH(QString, avant);
        QFETCH(QStringList, apres);
        podiumtest::Competition c = nouvelle("0");
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, resultats);
        for (const QString &p : avant.split(' ')) {
            QVariantMap podium{{"noresultat1", res[p.section(':', 0, 0).toInt()]}, {"statutvalid", -1}};
            if (p.section(':', 1) != "-")
                podium.insert("placepodium", p.section(':', 1).toInt());
            c.insertRow("tPodium", podium);
        }
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course));
        QStringList lu;
        for (qint32 r : res)
            lu << m_db.scalar("SELECT group_concat(COALESCE(placepodium, '-'), ',') FROM (SELECT placepodium FROM "
                              "tPodium WHERE noresultat1 = ? ORDER BY nopodium)",
                              {r})
                      .toString();
        QCOMPARE(lu, apres);
        // The podiums set by hand stay as they were, validated.
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE statutvalid = -1 AND placepodium IS NOT NULL").toInt(),
                 int(avant.count(':') - avant.count(":-")));
    }

    void highestPlaceThirdOrMore_data()
    {
        QTest::addColumn<int>("placeTenue");
        QTest::addColumn<QList<int>>("podiums");
        QTest::newRow("third held") << 3 << QList<int>{0, 0, 0, 0, 3};
        QTest::newRow("fifth held") << 5 << QList<int>{0, 0, 0, 0, 5};
    }

    void highestPlaceThirdOrMore()
    {
        // A group whose podiums reach the third place already: nothing changes.
        QFETCH(int, placeTenue);
        QFETCH(QList<int>, podiums);
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, "1 2 3 4 5");
        c.insertRow("tPodium", {{"noresultat1", res[4]}, {"placepodium", placeTenue}, {"statutvalid", -1}});
        QCOMPARE(detecter(c, course, res), podiums);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 1);
    }

    void podiumWithoutPlace_data()
    {
        QTest::addColumn<QString>("geste");      // what the user does in the podium window
        QTest::addColumn<int>("ligne");          // on the row of that finisher (0 the winner)
        QTest::addColumn<bool>("detecteAvant");  // "Détecter les podiums" before it
        QTest::addColumn<QList<int>>("podiums"); // after the next detection
        QTest::addColumn<QString>("libelle");    // that finisher's label then
        const QString troisieme = QStringLiteral("3ème (place) National SEM");
        const QList<int> podium{1, 2, 3, 0};
        QTest::newRow("0 in Podium") << "0" << 2 << true << podium << troisieme;
        QTest::newRow("zeros in Podium") << "000" << 2 << true << podium << troisieme;
        QTest::newRow("nothing in Podium") << " " << 2 << true << podium << troisieme;
        QTest::newRow("Delete in Podium") << "suppr" << 2 << true << podium << troisieme;
        // The second and third places are still held: the group reaches the
        // third place and the detection leaves it as it is.
        QTest::newRow("the winner's emptied")
            << "0" << 0 << true << QList<int>{0, 2, 3, 0} << QStringLiteral(" National SEM");
        QTest::newRow("N in Validé, fresh race") << "N" << 2 << false << podium << troisieme;
        QTest::newRow("O in Validé, fresh race") << "O" << 2 << false << podium << troisieme;
        QTest::newRow("N in Validé of the winner")
            << "N" << 0 << false << podium << QStringLiteral("Champion(ne) National SEM");
    }

    void podiumWithoutPlace()
    {
        // A podium row left without a place holds no place: its result takes
        // part in the detection like one without podium and the row is
        // written over; its place never goes to the next finisher.
        QFETCH(QString, geste);
        QFETCH(int, ligne);
        QFETCH(bool, detecteAvant);
        QFETCH(QList<int>, podiums);
        QFETCH(QString, libelle);
        podiumtest::Competition c = nouvelle("3");
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, "1 2 3 4");
        test::ScriptedInteraction ui;
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, course});
        grid::ui::GridView &vue = f.grille();
        grid::GridModel &g = f.modele().grille();
        if (detecteAvant) {
            cliquer(&f, "cmdAction(0)");
            QCOMPARE(c.places(res), (QList<int>{1, 2, 3, 0}));
        }
        QCOMPARE(g.value(ligne, PodiumCol::noresultat).toInt(), res[ligne]);
        if (geste == QLatin1String("suppr")) {
            vue.setFocus();
            vue.setCurrentCell(ligne, static_cast<int>(PodiumCol::placepodium));
            QTest::keyClick(&vue, Qt::Key_Delete);
        } else if (geste == QLatin1String("N") || geste == QLatin1String("O")) {
            vue.setFocus();
            vue.setCurrentCell(ligne, static_cast<int>(PodiumCol::statutvalid));
            QTest::keyClick(&vue, geste == QLatin1String("N") ? Qt::Key_N : Qt::Key_O);
        } else {
            saisir(vue, ligne, PodiumCol::placepodium, geste);
        }
        // The row has its podium, without a place.
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ? AND placepodium IS NULL", {res[ligne]})
                     .toInt(),
                 1);
        cliquer(&f, "cmdAction(0)");
        QCOMPARE(c.places(res), podiums);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 3);
        QCOMPARE(m_db.scalar("SELECT libpodium FROM tPodium WHERE noresultat1 = ?", {res[ligne]}).toString(), libelle);
        // The fourth has no podium, in the window either.
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ?", {res[3]}).toInt(), 0);
        QVERIFY(g.value(3, PodiumCol::placepodium).isNull());
        QCOMPARE(g.value(ligne, PodiumCol::libpodium).toString(), libelle);
        // Detecting again changes nothing.
        cliquer(&f, "cmdAction(0)");
        QCOMPARE(c.places(res), podiums);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 3);
        f.close();
    }

    void typedPodiumPlace_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QVariant>("place"); // stored after it; Null: emptied
        QTest::addColumn<bool>("refuse");
        const QVariant vide;
        QTest::newRow("2") << "2" << QVariant(2) << false;
        QTest::newRow("0") << "0" << vide << false;
        QTest::newRow("000") << "000" << vide << false;
        QTest::newRow(" 3 ") << " 3 " << QVariant(3) << false;
        QTest::newRow("blancs") << "   " << vide << false;
        // No number: refused, the stored place kept.
        for (const char *tape : {"3x", "1b", "12,7", "2.5", "x", "1e3", "+5", "-1", ".5", "99999999999", "3000000000"})
            QTest::newRow(tape) << tape << QVariant(2) << true;
    }

    // A place typed in "Podium" is its digits alone; 0 empties it; anything
    // else is refused and told, the stored place kept.
    void typedPodiumPlace()
    {
        QFETCH(QString, tape);
        QFETCH(QVariant, place);
        QFETCH(bool, refuse);
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4", res);
        workspace::FenetrePodium &f = *fenetre;
        grid::ui::GridView &vue = f.grille();
        vue.setFocus();
        saisir(vue, 1, PodiumCol::placepodium, tape);
        if (refuse) {
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY2(ui.lastMessage().startsWith("Valeur incorrecte"), qPrintable(ui.lastMessage()));
            vue.cancelEdit();
            vue.dropRowChanges();
        } else {
            QVERIFY(ui.messages.isEmpty());
        }
        const QVariant stocke = m_db.scalar("SELECT placepodium FROM tPodium WHERE noresultat1 = ?", {res[1]});
        QCOMPARE(stocke.isNull(), place.isNull());
        if (!place.isNull())
            QCOMPARE(stocke.toInt(), place.toInt());
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ?", {res[1]}).toInt(), 1);
        f.close();
    }

    // "Validé" takes O and N only: Delete there clears nothing. Delete in a
    // podium cell of a row without podium stores nothing (there is nothing
    // to clear): no podium nobody typed. On a podium it clears the cell and
    // the label follows.
    void deleteInThePodiumGrid()
    {
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4 5 6", res);
        workspace::FenetrePodium &f = *fenetre;
        cliquer(&f, "cmdAction(3)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));
        grid::ui::GridView &vue = f.grille();
        grid::GridModel &g = f.modele().grille();
        vue.setFocus();
        vue.setCurrentCell(0, static_cast<int>(PodiumCol::statutvalid));
        QTest::keyClick(&vue, Qt::Key_Delete);
        QCOMPARE(m_db.scalar("SELECT statutvalid FROM tPodium WHERE noresultat1 = ?", {res[0]}).toInt(), -1);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));
        QVERIFY(g.columnDef(static_cast<int>(PodiumCol::statutvalid)).locked);
        // O and N still write it.
        QTest::keyClick(&vue, Qt::Key_N);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,seulement 2 validés"));
        QTest::keyClick(&vue, Qt::Key_O);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));

        for (const auto &[ligne, colonne] :
             {std::pair{3, PodiumCol::placepodium}, std::pair{3, PodiumCol::niveaupodium},
              std::pair{4, PodiumCol::categoriepodium}, std::pair{4, PodiumCol::placepodium}}) {
            vue.setCurrentCell(ligne, static_cast<int>(colonne));
            QTest::keyClick(&vue, Qt::Key_Delete);
            QVERIFY2(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ?", {res[ligne]}).toInt() == 0,
                     qPrintable(g.columnDef(static_cast<int>(colonne)).caption));
            QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));
            QVERIFY(g.value(ligne, PodiumCol::statutvalid).isNull());
            QVERIFY(!g.hasPending());
        }
        // Nor a place that empties the cell, nor one refused.
        for (const char *tape : {"0", "x"}) {
            saisir(vue, 4, PodiumCol::placepodium, tape);
            vue.cancelEdit();
            vue.dropRowChanges();
        }
        ui.messages.clear();
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 3);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));

        // The champion's category cleared: the label without it.
        vue.setCurrentCell(0, static_cast<int>(PodiumCol::categoriepodium));
        QTest::keyClick(&vue, Qt::Key_Delete);
        QCOMPARE(m_db.scalar("SELECT categoriepodium || '|' || libpodium FROM tPodium WHERE noresultat1 = ?", {res[0]})
                     .toString(),
                 QString("|Champion(ne) National M"));
        QVERIFY(ui.messages.isEmpty());
        f.close();
    }

    // Blanks alone typed in a podium cell of a row without podium are no
    // value, as Delete: left by Enter or with the row, they make no podium
    // (its label of the athlete's sex alone, counted by the check before
    // the export). A value typed in a column without label ("Ratt.") makes
    // the podium when the row is left, and the counter says it at once.
    void blanksOnARowWithoutPodium_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("ligneQuittee"); // the row left by a click on another row, else Enter alone
        QTest::addColumn<int>("podiums");       // in the base and in the counter afterwards
        for (const PodiumCol col :
             {PodiumCol::niveaupodium, PodiumCol::rattachement, PodiumCol::placepodium, PodiumCol::categoriepodium})
            for (const bool quittee : {false, true}) {
                const QString nom = QStringLiteral("%1, %2").arg(grid::field(col), quittee ? "row left" : "Enter");
                QTest::newRow(qPrintable(nom + ", a blank")) << int(col) << " " << quittee << 3;
                QTest::newRow(qPrintable(nom + ", blanks")) << int(col) << "   " << quittee << 3;
                QTest::newRow(qPrintable(nom + ", erased")) << int(col) << "" << quittee << 3;
            }
        QTest::newRow("rattachement, a value, row left") << int(PodiumCol::rattachement) << "ABC" << true << 4;
    }

    void blanksOnARowWithoutPodium()
    {
        QFETCH(int, colonne);
        QFETCH(QString, tape);
        QFETCH(bool, ligneQuittee);
        QFETCH(int, podiums);
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4 5", res);
        workspace::FenetrePodium &f = *fenetre;
        grid::ui::GridView &vue = f.grille();
        const grid::GridModel &g = f.modele().grille();
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,aucun validé"));
        QVERIFY(g.value(3, PodiumCol::nopodium).isNull());
        // The hidden "Ratt." shown, as a user may type into it.
        vue.setColumnHidden(colonne, false);
        vue.setFocus();
        vue.setCurrentCell(3, colonne);
        taperSurLaCellule(vue, tape);
        if (ligneQuittee) {
            const QModelIndex autre = g.index(1, static_cast<int>(PodiumCol::nom));
            QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, vue.visualRect(autre).center());
        }
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), podiums);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ?", {res[3]}).toInt(), podiums - 3);
        QCOMPARE(texte(&f, "lblNbPodium"), QStringLiteral("%1 podiums ,aucun validé").arg(podiums));
        QTemporaryDir dir;
        records::JournalPodiums journal;
        journal.chemin = dir.filePath("ErrImport.log");
        journal.fermer = true;
        QCOMPARE(records::ListerPodiumsNonValides(records::sourcePodiums(m_db), TypePodium::Individuel,
                                                  m_db.scalar("SELECT nocompetition FROM tCompetition").toInt(), 0,
                                                  journal)
                     .detectes,
                 podiums);
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messageTexts().join(" | ")));
        f.close();
    }

    // A validated podium whose place is emptied (Delete, blanks, the text
    // erased) is counted alike by the window and by the check before the
    // export: not validated, since it is not exported; so is one without
    // place that "Valider les podiums" validated. Every podium stays: the
    // emptied one keeps its result, level, category and validation, its
    // label without title; the two others are untouched. So the base reads
    // and so the window reads it again when opened anew.
    void emptiedPlaceOfAValidatedPodium_data()
    {
        QTest::addColumn<QString>("geste");
        QTest::newRow("Delete") << "suppr";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("erased") << "";
        QTest::newRow("validated afterwards") << "suppr, valider";
    }

    void emptiedPlaceOfAValidatedPodium()
    {
        QFETCH(QString, geste);
        test::ScriptedInteraction ui;
        podiumtest::Competition c = nouvelle("3");
        // Another race's podiums, validated: a place emptied in the seniors'
        // group leaves them as they are.
        const qint32 juniors = c.race("Juniors", 0, "JU", "F");
        const QList<qint32> resJu = c.results(juniors, "1:Fra:JUF 2:Fra:JUF");
        QCOMPARE(detecter(c, juniors, resJu), (QList<int>{1, 2}));
        m_db.exec("UPDATE tPodium SET statutvalid = -1");
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, "1 2 3 4");
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, course});
        cliquer(&f, "cmdAction(0)");
        cliquer(&f, "cmdAction(3)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums validés"));
        // Every podium by finisher (J the juniors, S the seniors, from 0 the
        // winner): place, level, category, validated, label.
        const auto podiums = [&] {
            QStringList out;
            for (const QVariantMap &r :
                 m_db.rows("SELECT noresultat1, placepodium, niveaupodium, categoriepodium, "
                           "CASE WHEN statutvalid <> 0 THEN 'validé' ELSE 'non validé' END AS v, libpodium "
                           "FROM tPodium ORDER BY noresultat1, nopodium")) {
                const qint32 no = r["noresultat1"].toInt();
                out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(resJu.contains(no) ? QStringLiteral("J%1").arg(resJu.indexOf(no))
                                                   : QStringLiteral("S%1").arg(res.indexOf(no)),
                                r["placepodium"].isNull() ? QStringLiteral("-") : r["placepodium"].toString(),
                                r["niveaupodium"].toString(), r["categoriepodium"].toString(), r["v"].toString(),
                                r["libpodium"].toString());
            }
            return out;
        };
        const auto numeros = [this] {
            QList<qint64> out;
            for (const QVariantMap &r : m_db.rows("SELECT nopodium FROM tPodium ORDER BY nopodium"))
                out << r["nopodium"].toLongLong();
            return out;
        };
        const QStringList juniorsValides{"J0|1|N|JU|validé|Champion(ne) National JUF",
                                         "J1|2|N|JU|validé|Vice champion(ne) National JUF"};
        QCOMPARE(podiums(), (juniorsValides + QStringList{"S0|1|N|SE|validé|Champion(ne) National SEM",
                                                          "S1|2|N|SE|validé|Vice champion(ne) National SEM",
                                                          "S2|3|N|SE|validé|3ème (place) National SEM"}));
        const QList<qint64> avant = numeros();
        grid::ui::GridView &vue = f.grille();
        vue.setFocus();
        vue.setCurrentCell(2, static_cast<int>(PodiumCol::placepodium));
        if (geste.startsWith(QLatin1String("suppr")))
            QTest::keyClick(&vue, Qt::Key_Delete);
        else
            taperSurLaCellule(vue, geste);
        if (geste.endsWith(QLatin1String("valider")))
            cliquer(&f, "cmdAction(3)");
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.lastMessage()));
        // Every podium kept, the emptied one with its result, level,
        // category and validation, its label without title.
        QCOMPARE(numeros(), avant);
        QCOMPARE(podiums(), (juniorsValides + QStringList{"S0|1|N|SE|validé|Champion(ne) National SEM",
                                                          "S1|2|N|SE|validé|Vice champion(ne) National SEM",
                                                          "S2|-|N|SE|validé| National SEM"}));
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,seulement 2 validés"));
        QTemporaryDir dir;
        records::JournalTexte journal(dir.filePath("ErrImport.log"));
        const auto controle = records::ControlerValidationPodium(records::sourcePodiums(m_db), journal, 1, c.compet, 0);
        QVERIFY(controle && !controle->tousValides);
        QVERIFY2(controle->texte.startsWith("5 podiums individuels ont été détectés sur les courses et 4 validés."),
                 qPrintable(controle->texte));
        // The window opened anew reads the same from the base.
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, course});
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,seulement 2 validés"));
        const grid::GridModel &g = f.modele().grille();
        QStringList lignes;
        for (int i = 0; i < g.rowCount(); ++i)
            lignes << QStringLiteral("S%1|%2|%3")
                          .arg(res.indexOf(g.value(i, PodiumCol::noresultat).toInt()))
                          .arg(g.value(i, PodiumCol::placepodium).isNull()
                                   ? QStringLiteral("-")
                                   : g.value(i, PodiumCol::placepodium).toString(),
                               g.value(i, PodiumCol::libpodium).toString());
        QCOMPARE(lignes, (QStringList{"S0|1|Champion(ne) National SEM", "S1|2|Vice champion(ne) National SEM",
                                      "S2|-| National SEM", "S3|-|"}));
        f.close();
    }

    // A right click leaves the current row and the selection as they are:
    // the popup's commands act on the current row, not on the row under
    // the pointer.
    void popupActsOnTheCurrentRow()
    {
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4 5", res);
        workspace::FenetrePodium &f = *fenetre;
        grid::ui::GridView &vue = f.grille();
        grid::GridModel &g = f.modele().grille();
        const auto clicDroit = [&vue](const QPoint &at) {
            QTest::mousePress(vue.viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, vue.viewport()->mapToGlobal(at));
            QApplication::sendEvent(vue.viewport(), &menu);
            QTest::mouseRelease(vue.viewport(), Qt::RightButton, {}, at);
        };
        vue.setCurrentCell(1, 0);
        clicDroit(vue.visualRect(g.index(4, static_cast<int>(PodiumCol::nom))).center());
        QMenu *menu = f.findChild<QMenu *>("mnuPodium");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(vue.currentRow(), 1);
        QCOMPARE(vue.selectedRowNumbers(), QList<int>{1});
        // The current row has a podium: its own entries are offered.
        QVERIFY(menu->findChild<QAction *>("mnuPodium1(4)")->isVisible());
        menu->hide();
        menu->findChild<QAction *>("mnuPodium1(0)")->trigger();
        QCOMPARE(m_db.scalar("SELECT placepodium FROM tPodium WHERE noresultat1 = ?", {res[1]}).toInt(), 1);
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat1 = ?", {res[4]}).toInt(), 0);

        // Nothing selected, below the rows: the menu of the current row,
        // which it selects.
        vue.setCurrentCell(2, 0);
        vue.clearSelection();
        const QPoint dessous(5, vue.viewport()->height() - 3);
        QVERIFY(!vue.indexAt(dessous).isValid());
        clicDroit(dessous);
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(vue.currentRow(), 2);
        QCOMPARE(vue.selectedRowNumbers(), QList<int>{2});
        f.close();
    }

    // A button pressed while the first finisher's podium place is being
    // typed (its editor open, not left): a refused text is told once, the
    // cell stays in edit with it and the button is not pressed (nothing
    // detected, validated, deleted or printed, no other group, the window
    // open); a valid one is written first, then the button acts.
    void buttonsBesideTheCellBeingTyped_data()
    {
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("tape");
        // The first finisher's podium in the base, the group shown, the
        // window, the places the print saw.
        QTest::addColumn<QString>("apres");
        const QString intact = "1 non validé | 1/2 | ouverte | -";
        for (const char *bouton :
             {"cmdAction(0)", "cmdAction(1)", "cmdAction(2)", "cmdAction(3)", "cmdAction(4)", "cmdActionNav(2)"})
            QTest::newRow(qPrintable(QString("%1 x").arg(bouton))) << bouton << "x" << intact;
        QTest::newRow("Valider 2") << "cmdAction(3)"
                                   << "2"
                                   << "2 validé | 1/2 | ouverte | -";
        QTest::newRow("Effacer 2") << "cmdAction(1)"
                                   << "2"
                                   << "- | 1/2 | ouverte | -";
        QTest::newRow("Imprimer 2") << "cmdAction(4)"
                                    << "2"
                                    << "2 non validé | 1/2 | ouverte | 2";
        QTest::newRow("> 2") << "cmdActionNav(2)"
                             << "2"
                             << "2 non validé | 2/2 | ouverte | -";
        QTest::newRow("Fermer 2") << "cmdAction(2)"
                                  << "2"
                                  << "2 non validé | 1/2 | fermée | -";
    }

    void buttonsBesideTheCellBeingTyped()
    {
        QFETCH(QString, bouton);
        QFETCH(QString, tape);
        QFETCH(QString, apres);
        podiumtest::Competition c = nouvelle("3");
        const qint32 course = c.race("Seniors");
        c.race("Cadets");
        const QList<qint32> res = c.results(course, "1 2 3 4");
        test::ScriptedInteraction ui;
        const auto podium = [&] {
            const QList<QVariantMap> r = m_db.rows(
                "SELECT placepodium, statutvalid FROM tPodium WHERE noresultat1 = ? ORDER BY nopodium", {res[0]});
            if (r.isEmpty())
                return QString("-");
            return QString("%1 %2").arg(r[0]["placepodium"].toString(),
                                        r[0]["statutvalid"].toInt() != 0 ? "validé" : "non validé");
        };
        QStringList imprimes;
        workspace::FenetrePodium f(m_db, ui,
                                   [&](TypePodium, qint32, qint32) { imprimes << podium().section(' ', 0, 0); });
        f.InitForm({"Cross", TypePodium::Individuel, c.compet, 0});
        QVERIFY(QTest::qWaitForWindowActive(&f));
        cliquer(&f, "cmdAction(0)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,aucun validé"));
        const auto podiumsStockes = [this] { return m_db.rows("SELECT * FROM tPodium ORDER BY nopodium"); };
        const QList<QVariantMap> avant = podiumsStockes();
        grid::ui::GridView &vue = f.grille();
        vue.setFocus();
        vue.setCurrentCell(0, static_cast<int>(PodiumCol::placepodium));
        QTest::keyClick(&vue, tape.at(0).toLatin1());
        QVERIFY(vue.isEditing());
        cliquer(&f, bouton);
        const QString etat = QString("%1 | %2 | %3 | %4")
                                 .arg(podium(), texte(&f, "lblCompteur"), f.isVisible() ? "ouverte" : "fermée",
                                      imprimes.isEmpty() ? "-" : imprimes.join(','));
        QCOMPARE(etat, apres);
        if (tape == "x") {
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY2(ui.lastMessage().startsWith("Valeur incorrecte"), qPrintable(ui.lastMessage()));
            // In the cell, its value before the edit given back.
            QVERIFY(vue.isEditing());
            QCOMPARE(vue.cellEditor()->text(), QString("1"));
            QCOMPARE(vue.currentRow(), 0);
            QCOMPARE(podiumsStockes(), avant);
        } else {
            QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messageTexts().join(" | ")));
        }
        f.close();
    }

    // "Valider les podiums" validates the podiums the grid shows, each only
    // while it holds what was read: one changed or deleted on another
    // workstation meanwhile validates none, told once, and the group is
    // shown as it stands; one made there is shown, not validated.
    void validationOfThePodiumsRead_data()
    {
        QTest::addColumn<QString>("ailleurs"); // SQL of the other workstation, ? the finisher's result
        QTest::addColumn<int>("finisseur");    // from 0 the winner
        QTest::addColumn<QString>("message");  // what the box tells, empty: none
        QTest::addColumn<QStringList>("podiums");
        QTest::addColumn<QString>("compteur");
        const QString modifiee = "Cette ligne a été modifiée sur un autre poste";
        QTest::newRow("nothing elsewhere")
            << "" << 0 << "" << QStringList{"0:1 validé", "1:2 validé", "2:3 validé"} << "3 podiums validés";
        QTest::newRow("podium made elsewhere")
            << "INSERT INTO tPodium (noresultat1, placepodium, statutvalid) VALUES (?, 3, 0)" << 3 << ""
            << QStringList{"0:1 validé", "1:2 validé", "2:3 validé", "3:3 non validé"}
            << "4 podiums ,seulement 3 validés";
        QTest::newRow("podium changed elsewhere")
            << "UPDATE tPodium SET placepodium = 2 WHERE noresultat1 = ?" << 2 << modifiee
            << QStringList{"0:1 non validé", "1:2 non validé", "2:2 non validé"} << "3 podiums ,aucun validé";
        QTest::newRow("podium validated elsewhere")
            << "UPDATE tPodium SET statutvalid = -1 WHERE noresultat1 = ?" << 1 << modifiee
            << QStringList{"0:1 non validé", "1:2 validé", "2:3 non validé"} << "3 podiums ,seulement 1 validé";
        QTest::newRow("podium deleted elsewhere")
            << "DELETE FROM tPodium WHERE noresultat1 = ?" << 1 << "Cette ligne a été supprimée sur un autre poste"
            << QStringList{"0:1 non validé", "2:3 non validé"} << "2 podiums ,aucun validé";
    }

    void validationOfThePodiumsRead()
    {
        QFETCH(QString, ailleurs);
        QFETCH(int, finisseur);
        QFETCH(QString, message);
        QFETCH(QStringList, podiums);
        QFETCH(QString, compteur);
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4", res);
        workspace::FenetrePodium &f = *fenetre;
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,aucun validé"));
        if (!ailleurs.isEmpty()) {
            Database poste;
            poste.open(m_db.path());
            poste.exec(ailleurs, {res[finisseur]});
        }
        f.grille().setCurrentCell(1, static_cast<int>(PodiumCol::nom));
        cliquer(&f, "cmdAction(3)");
        if (message.isEmpty()) {
            QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messageTexts().join(" | ")));
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY2(ui.lastMessage().contains(message), qPrintable(ui.lastMessage()));
        }
        QStringList stockes;
        for (const QVariantMap &r : m_db.rows("SELECT noresultat1, placepodium, statutvalid FROM tPodium "
                                              "ORDER BY noresultat1, nopodium"))
            stockes << QString("%1:%2 %3")
                           .arg(res.indexOf(r["noresultat1"].toInt()))
                           .arg(r["placepodium"].toInt())
                           .arg(r["statutvalid"].toInt() != 0 ? "validé" : "non validé");
        QCOMPARE(stockes, podiums);
        // The grid shows the group as it stands.
        QCOMPARE(texte(&f, "lblNbPodium"), compteur);
        const grid::GridModel &g = f.modele().grille();
        QStringList montres;
        for (int i = 0; i < g.rowCount(); ++i)
            if (!g.value(i, PodiumCol::nopodium).isNull())
                montres << QString("%1:%2 %3")
                               .arg(res.indexOf(g.value(i, PodiumCol::noresultat).toInt()))
                               .arg(g.value(i, PodiumCol::placepodium).toInt())
                               .arg(Database::fromStored(g.value(i, PodiumCol::statutvalid)) ? "validé" : "non validé");
        montres.sort();
        QCOMPARE(montres, podiums);
        f.close();
    }

    // "Dupliquer podium" copies the podium as the grid shows it: one deleted
    // or changed on another workstation meanwhile makes no copy, told once,
    // and the group is shown as it stands (the current row no other podium).
    void duplicateOfAPodiumChangedElsewhere_data()
    {
        QTest::addColumn<QString>("ailleurs"); // SQL of the other workstation on the second finisher's podium
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("podiums");
        QTest::newRow("nothing elsewhere") << ""
                                           << "" << QStringList{"0:1", "1:2", "1:-", "2:3"};
        QTest::newRow("deleted elsewhere")
            << "DELETE FROM tPodium WHERE noresultat1 = ?"
            << "Cette ligne a été supprimée sur un autre poste" << QStringList{"0:1", "2:3"};
        QTest::newRow("changed elsewhere")
            << "UPDATE tPodium SET niveaupodium = 'R' WHERE noresultat1 = ?"
            << "Cette ligne a été modifiée sur un autre poste" << QStringList{"0:1", "1:2", "2:3"};
    }

    void duplicateOfAPodiumChangedElsewhere()
    {
        QFETCH(QString, ailleurs);
        QFETCH(QString, message);
        QFETCH(QStringList, podiums);
        test::ScriptedInteraction ui;
        QList<qint32> res;
        const std::unique_ptr<workspace::FenetrePodium> fenetre = fenetreDetectee(ui, "1 2 3 4", res);
        workspace::FenetrePodium &f = *fenetre;
        grid::ui::GridView &vue = f.grille();
        const grid::GridModel &g = f.modele().grille();
        // A podium made last on this connection: a copy that inserts nothing
        // would answer its key.
        m_db.insert("INSERT INTO tPodium (noresultat1, placepodium, statutvalid) VALUES (?, NULL, 0)", {res[3]});
        m_db.exec("DELETE FROM tPodium WHERE noresultat1 = ?", {res[3]});
        if (!ailleurs.isEmpty()) {
            Database poste;
            poste.open(m_db.path());
            poste.exec(ailleurs, {res[1]});
        }
        vue.setCurrentCell(1, static_cast<int>(PodiumCol::nom));
        f.menuPodium()->findChild<QAction *>("mnuPodium1(5)")->trigger();
        if (message.isEmpty()) {
            QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messageTexts().join(" | ")));
            QCOMPARE(g.value(vue.currentRow(), PodiumCol::noresultat).toInt(), res[1]);
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QVERIFY2(ui.lastMessage().contains(message), qPrintable(ui.lastMessage()));
        }
        QStringList stockes;
        for (const QVariantMap &r :
             m_db.rows("SELECT noresultat1, placepodium FROM tPodium ORDER BY noresultat1, nopodium"))
            stockes << QString("%1:%2")
                           .arg(res.indexOf(r["noresultat1"].toInt()))
                           .arg(r["placepodium"].isNull() ? "-" : r["placepodium"].toString());
        QCOMPARE(stockes, podiums);
        // The grid shows what the base holds.
        QCOMPARE(texte(&f, "lblNbPodium"), records::TexteNbPodium(podiums.size(), 0));
        f.close();
    }

    void teamGroups()
    {
        // Filtered and unfiltered team rankings are separate groups; a team
        // kept out of the ranking gets nothing, a Null flag keeps it.
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        const qint32 filtre = c.filter(course, "Vétérans");
        const qint32 a1 = c.teamResult(course, 1, 0, -1);
        const qint32 a2 = c.teamResult(course, 2, 0, QVariant());
        const qint32 a3 = c.teamResult(course, 3, 0);
        const qint32 a4 = c.teamResult(course, 4, 0);
        const qint32 f1 = c.teamResult(course, 1, filtre);
        const QList<records::GroupePodiums> groupes =
            records::GetGroupesPodium(m_db, TypePodium::Equipe, c.compet, 0, true);
        QCOMPARE(groupes.size(), 2);
        QCOMPARE(groupes[0].cle, QString("%1_0").arg(course));
        QCOMPARE(groupes[0].nom, QString("Seniors - Equipe"));
        QCOMPARE(groupes[1].cle, QString("%1_%2").arg(course).arg(filtre));
        QCOMPARE(groupes[1].nom, QString("Seniors(Filtre Vétérans) - Equipe"));

        QCOMPARE(records::DetecterPodiums(m_db, TypePodium::Equipe, groupes[0].cle).podiums, 3);
        const auto place = [&](qint32 r) {
            return m_db.scalar("SELECT COALESCE(MIN(placepodium), 0) FROM tPodium WHERE noresultat3 = ?", {r}).toInt();
        };
        QCOMPARE((QList<int>{place(a1), place(a2), place(a3), place(a4), place(f1)}), (QList<int>{0, 1, 2, 3, 0}));
        QCOMPARE(m_db.scalar("SELECT libpodium FROM tPodium WHERE noresultat3 = ?", {a2}).toString(),
                 QString("Champion(ne) National SEM"));
        records::DetecterPodiums(m_db, TypePodium::Equipe, groupes[1].cle);
        QCOMPARE(place(f1), 1);

        // Deleting one group leaves the other; the plain race deletes both.
        QCOMPARE(records::SupprimerPodiumsGroupe(m_db, TypePodium::Equipe, groupes[1].cle), 1);
        QCOMPARE(place(a2), 1);
        records::DetecterPodiums(m_db, TypePodium::Equipe, groupes[1].cle);
        QCOMPARE(records::SupprimerPodiumsGroupe(m_db, TypePodium::Equipe, QString::number(course)), 4);
    }

    void adaptedYouthRaceHasNoIndividualPodium()
    {
        // Every finisher of a race adapted to young athletes is placed 1:
        // none of them is a champion. Its team ranking ranks the teams and
        // keeps its podiums.
        podiumtest::Competition c = nouvelle("0");
        const qint32 course = c.race("Poussins");
        m_db.exec("UPDATE tCourse SET epadaptejeune = -1 WHERE nocourse = ?", {course});
        const QList<qint32> res = c.results(course, "1 1 1 1 9999991");
        QCOMPARE(records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course)).podiums, 0);
        QCOMPARE(c.places(res), (QList<int>{0, 0, 0, 0, 0}));
        c.teamResult(course, 1, 0);
        c.teamResult(course, 2, 0);
        QCOMPARE(records::DetecterPodiums(m_db, TypePodium::Equipe, QString("%1_0").arg(course)).podiums, 2);
        // The same race not adapted: its tied winners are champions.
        m_db.exec("UPDATE tCourse SET epadaptejeune = 0 WHERE nocourse = ?", {course});
        QCOMPARE(detecter(c, course, res), (QList<int>{1, 1, 1, 1, 0}));
    }

    void badKeysRefused_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::newRow("empty") << "";
        QTest::newRow("text") << "1 OR 1=1";
        QTest::newRow("filter text") << "12_x";
    }

    void badKeysRefused()
    {
        QFETCH(QString, cle);
        nouvelle();
        QVERIFY_THROWS_EXCEPTION(Error, records::DetecterPodiums(m_db, TypePodium::Individuel, cle));
        QVERIFY_THROWS_EXCEPTION(Error, records::SupprimerPodiumsGroupe(m_db, TypePodium::Equipe, cle));
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 0);
    }

    // The window's counter: no blank after its comma.
    void podiumCounterText_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("texte");
        QTest::newRow("none") << 0 << 0 << "0 podium";
        QTest::newRow("one, none validated") << 1 << 0 << "1 podium ,aucun validé";
        QTest::newRow("one, validated") << 1 << 1 << "1 podium validé";
        QTest::newRow("three, none validated") << 3 << 0 << "3 podiums ,aucun validé";
        QTest::newRow("three, one validated") << 3 << 1 << "3 podiums ,seulement 1 validé";
        QTest::newRow("three, two validated") << 3 << 2 << "3 podiums ,seulement 2 validés";
        QTest::newRow("three, all validated") << 3 << 3 << "3 podiums validés";
    }
    void podiumCounterText()
    {
        QFETCH(int, n);
        QFETCH(int, i);
        QFETCH(QString, texte);
        QCOMPARE(records::TexteNbPodium(n, i), texte);
    }

    void keySplit()
    {
        QCOMPARE(records::DecouperCleGroupe("12"), (records::CleGroupe{12, std::nullopt}));
        QCOMPARE(records::DecouperCleGroupe("12_0"), (records::CleGroupe{12, 0}));
        QCOMPARE(records::DecouperCleGroupe("12_7"), (records::CleGroupe{12, 7}));
        QCOMPARE(records::GetCodeNiveauPodium("0"), QString("D"));
        QCOMPARE(records::GetCodeNiveauPodium(5), QString("M"));
        QCOMPARE(records::GetCodeNiveauPodium("6"), QString());
        QCOMPARE(records::GetCodeNiveauPodium(QVariant()), QString());
    }

    void failedWriteLeavesNothing()
    {
        // A write refused mid-detection leaves the group as it was.
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, "1 2 3");
        m_db.exec(QString("CREATE TRIGGER refus BEFORE INSERT ON tPodium WHEN NEW.noresultat1 = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'refus'); END")
                      .arg(res[2]));
        QVERIFY_THROWS_EXCEPTION(Error,
                                 records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course)));
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 0);
    }

    void groupsOfTheCompetition()
    {
        podiumtest::Competition c = nouvelle();
        const qint32 r1 = c.race("A");
        const qint32 r2 = c.race("B");
        const qint32 e2 = c.event("Route");
        const qint32 r3 = c.race("C", e2);
        const auto groupes = records::GetGroupesPodium(m_db, TypePodium::Individuel, c.compet, 0, true);
        QCOMPARE(groupes.size(), 3);
        QCOMPARE(groupes[0].cle, QString::number(r1));
        QCOMPARE(groupes[0].nom, QString("A - Individuel"));
        QCOMPARE(groupes[1].cle, QString::number(r2));
        QCOMPARE(groupes[2].cle, QString::number(r3));
        QCOMPARE(groupes[2].noEpreuve, e2);
        QCOMPARE(records::GetGroupesPodium(m_db, TypePodium::Individuel, c.compet, r2, false).value(0).nom,
                 QString("B"));
        // A race without team results: one group, filter 0.
        QCOMPARE(records::GetGroupesPodium(m_db, TypePodium::Equipe, c.compet, r3, true).value(0).cle,
                 QString("%1_0").arg(r3));
    }

    void recordCheckCreatesTheLogAnew()
    {
        // The podium check writes its lists into the log; the record check,
        // finding races without detection, creates the log anew: the race
        // list replaces the podium lists.
        podiumtest::Competition c = nouvelle();
        const qint32 r1 = c.race("Seniors");
        const qint32 r2 = c.race("Cadets");
        c.results(r1, "1 2 3");
        m_db.exec("UPDATE tCourse SET detectionrecord = -1 WHERE nocourse = ?", {r2});
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(r1));
        const qint32 t1 = c.teamResult(r2, 1, 0);
        records::DetecterPodiums(m_db, TypePodium::Equipe, QString("%1_0").arg(r2));
        m_db.exec("UPDATE tPodium SET statutvalid = -1 WHERE noresultat3 = ?", {t1});

        QTemporaryDir dir;
        const QString log = dir.filePath("ErrImport.log");
        QFile ancien(log);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien contenu\r\n");
        ancien.close();

        records::SourceDetection detection;
        detection.epreuves = [this](qint32 noCompetition, qint32) {
            QList<records::EpreuveDetection> e;
            for (const QVariantMap &r :
                 m_db.rows("SELECT CO.nocourse, CO.nomcourse, CO.detectionrecord FROM tCourse CO JOIN "
                           "tEpreuveCompetitionInd E ON E.noepreuvecompetition = CO.noepreuvecompetitionind "
                           "WHERE E.nocompetition = ? ORDER BY CO.ordreedit",
                           {noCompetition}))
                e.append({r["nocourse"], r["nomcourse"], r["detectionrecord"]});
            return std::optional(e);
        };
        detection.statutsCandidats = [](qint32, qint32) { return QList<QVariant>{}; };
        test::ScriptedInteraction ui;
        ui.answer(Answer::Yes); // the podiums not validated
        ui.answer(Answer::Yes); // the records
        QVERIFY(records::ControlerAvantExport(ui, records::sourcePodiums(m_db), detection,
                                              {.cheminJournal = log, .typeGestion = 1, .noCompetition = c.compet}));
        QCOMPARE(ui.messageTexts().value(0),
                 QString("3 podiums individuels ont été détectés sur les courses et aucun validé.La liste des courses "
                         "concernées se trouve dans le fichier %1\r\nTous les podiums équipes détectés sur les courses "
                         "ont été validés (1 podium).\r\nVoulez-vous continuer ?")
                     .arg(log));
        QCOMPARE(ui.messageTexts().value(1),
                 QString("La détection des records a été effectuée sur 1 épreuve / 2 épreuves à exporter."
                         "\r\nLa liste des épreuves pour lesquelles Les records n'ont pas été détectés se "
                         "trouve dans le fichier : %1\r\n(0 record identifié dont 0 en instance "
                         "d'homologation)\r\nVoulez-vous continuer ?")
                     .arg(log));
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()),
                 QString::fromLatin1("Liste des \xe9preuves pour lesquelles Les records n'ont pas \xe9t\xe9 "
                                     "d\xe9tect\xe9s :\r\n\r\nSeniors\r\n"));
    }

    void podiumPrint()
    {
        // Team podiums before the individual ones of a race; a master
        // category without its sex, a regional heading with its league (a
        // team without one: no dash left hanging), a foreign athlete's
        // nationality.
        podiumtest::Competition c = nouvelle("1");
        const qint32 r1 = c.race("Seniors");
        const qint32 r2 = c.race("Masters");
        c.results(r1, "1:Esp 1 3");
        c.results(r2, "1:Fra:M0F");
        m_db.exec("INSERT OR REPLACE INTO tCategorie (categorie, sexe, nomcategorie, mx, ordre) VALUES "
                  "('M0', 'F', 'Master 0', -1, 50)");
        m_db.exec("UPDATE tCompetition SET notypecompet = (SELECT MIN(notypecompet) FROM tTypeCompetition WHERE "
                  "typegestion = 1)");
        c.teamResult(r1, 1, 0);
        for (qint32 r : {r1, r2})
            records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(r));
        records::DetecterPodiums(m_db, TypePodium::Equipe, QString("%1_0").arg(r1));
        // The Spanish winner has no podium detected: give him one by hand.
        m_db.exec("INSERT INTO tPodium (noresultat1, placepodium, niveaupodium, categoriepodium, statutvalid) "
                  "SELECT R.noresultat, 1, 'R', 'SE', 0 FROM tResultat R JOIN tEngagement_Individuel EN ON "
                  "EN.noengagement = R.noengagement JOIN tAthlete A ON A.noathlete = EN.noathlete WHERE "
                  "A.nationalite = 'Esp'");

        ImpressionPodiums impression(c.compet);
        QTemporaryDir &dir = impression.dir;
        printing::cImpression &moteur = impression.moteur;
        const auto &etat = impression.etat;
        printing::PrintRequest &d = impression.demande;
        d.noCourse = r1;
        d.portee = printing::Portee::Competition;
        QVERIFY(races::PreparerPodiums(m_db, moteur, d, *etat));
        QCOMPARE(test::firstColumn(
                     moteur.base().bdd(),
                     "SELECT typegestionpodium || '|' || niveaupodium || '|' || libpodium || '|' || "
                     "nom || '|' || COALESCE(nationalite, '') || '|' || ordrepodium FROM tImprime12 ORDER BY rowid"),
                 (QStringList{"0|Régional SEM - IF|Champion(ne)|NOM102||5",
                              "0|Régional SEM - IF|Champion(ne)|NOM101|(Esp)|5",
                              "0|Régional SEM - IF|Vice champion(ne)|NOM103||5",
                              "2|Régional SEM|Champion(ne)|EQ105 1||5", "0|Régional M0 - IF|Champion(ne)|NOM104||5"}));
        QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT titre5 FROM tTitre"),
                 QStringList{"Détection des podiums"});
        // `ordre`: the category's rank in tCategorie.
        const int rangM0 = m_db.scalar("SELECT COUNT(DISTINCT categorie) FROM tCategorie WHERE ordre < 50 OR "
                                       "(ordre = 50 AND categorie < 'M0')")
                               .toInt() +
                           1;
        QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT ordre FROM tImprime12 WHERE categoriepodium = 'M0'"),
                 QStringList{QString::number(rangM0)});

        const auto pages =
            reports::layoutReport(*etat, reports::ReportData::load(moteur.base().bdd(), etat->tablesRead()));
        QVERIFY(pages);
        const QStringList textes = pages->texts(0);
        QVERIFY(textes.contains("Détection des podiums"));
        QVERIFY(textes.contains("Seniors - Equipe") || textes.contains("Seniors"));
        QVERIFY(textes.indexOf("Masters") > textes.indexOf("NOM103 P103"));
        const QString pdf = dir.filePath("podiums.pdf");
        QVERIFY(reports::ReportPainter(*pages).writePdf(pdf));
        const QString texte = test::pdfText(pdf);
        QVERIFY(texte.contains("Régional M0 - IF"));
        QVERIFY(texte.contains("Vice champion(ne)"));
        QVERIFY(texte.contains("(Esp)"));

        // The race's individual podiums alone; none in another competition.
        d.portee = printing::Portee::Course;
        d.typePodium = 0;
        QVERIFY(races::PreparerPodiums(m_db, moteur, d, *etat));
        QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT COUNT(*) FROM tImprime12"), QStringList{"3"});
        d.noCompetition = c.compet + 1;
        d.portee = printing::Portee::Competition;
        QVERIFY(!races::PreparerPodiums(m_db, moteur, d, *etat));
    }

    // The rows of a competition's podium print follow their group key as
    // text (the race's number, the race's number and its filter for its
    // teams), whatever the events and the races' print order: race 10, its
    // teams, race 20, then race 9 of the other event.
    void podiumPrintOrder()
    {
        podiumtest::Competition c = nouvelle("1");
        const qint32 autre = c.event("Autre");
        const auto course = [&c](qint32 no, qint32 epreuve, int ordre) {
            return c.insertRow("tCourse", {{"nocourse", no},
                                           {"noepreuvecompetitionind", epreuve},
                                           {"nomcourse", QStringLiteral("Course %1").arg(no)},
                                           {"categorie", "SE"},
                                           {"sexe", "M"},
                                           {"ordreedit", ordre},
                                           {"classementpt", "P"}});
        };
        QCOMPARE(course(9, autre, 1), 9);
        QCOMPARE(course(10, c.epreuve, 2), 10);
        QCOMPARE(course(20, c.epreuve, 1), 20);
        for (qint32 r : {9, 10, 20}) {
            c.results(r, "1");
            records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(r));
        }
        c.teamResult(10, 1, 0);
        records::DetecterPodiums(m_db, TypePodium::Equipe, "10_0");

        ImpressionPodiums impression(c.compet);
        printing::PrintRequest &d = impression.demande;
        d.noCourse = 10;
        d.portee = printing::Portee::Competition;
        QVERIFY(races::PreparerPodiums(m_db, impression.moteur, d, *impression.etat));
        QCOMPARE(test::firstColumn(impression.moteur.base().bdd(),
                                   "SELECT listerupt || '|' || typegestionpodium FROM tImprime12 ORDER BY rowid"),
                 (QStringList{"10|0", "10_0|2", "20|0", "9|0"}));
    }

    // The window's typing-help list: Escape, Left or Right drop what was
    // typed in the row; Up on its first line goes back into the cell with
    // the whole text selected.
    void podiumListKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Left") << int(Qt::Key_Left);
        QTest::newRow("Right") << int(Qt::Key_Right);
        QTest::newRow("Up") << int(Qt::Key_Up);
    }
    void podiumListKeys()
    {
        QFETCH(int, key);
        podiumtest::Competition c = nouvelle("0");
        const qint32 r1 = c.race("Seniors");
        c.results(r1, "1 2 3");
        test::ScriptedInteraction ui;
        workspace::FenetrePodium f(m_db, ui, [](TypePodium, qint32, qint32) {});
        f.InitForm({"Cross test", TypePodium::Individuel, c.compet, 0});
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        cliquer(&f, "cmdAction(0)");
        grid::ui::GridView &vue = f.grille();
        grid::GridModel &g = f.modele().grille();
        const QString avant = g.value(0, PodiumCol::categoriepodium).toString();
        vue.setFocus();
        vue.setCurrentCell(0, static_cast<int>(PodiumCol::categoriepodium));
        QTest::keyClick(&vue, 'c');
        QVERIFY(vue.cellEditor());
        QTest::keyClicks(vue.cellEditor(), "a");
        QTest::keyClick(vue.cellEditor(), Qt::Key_F3);
        auto *liste = f.findChild<grid::ui::TypingHelpList *>("lstAideSaisie");
        QVERIFY(liste && liste->isVisible());
        QTest::keyClick(vue.cellEditor(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), liste);
        QTest::keyClick(liste, Qt::Key(key));
        QVERIFY(!liste->isVisible());
        if (key == Qt::Key_Up) {
            QVERIFY(vue.cellEditor());
            QCOMPARE(vue.cellEditor()->text(), QString("ca"));
            QCOMPARE(vue.cellEditor()->selectedText(), QString("ca"));
        } else {
            QVERIFY(!vue.isEditing());
            QVERIFY(!g.hasPending());
            QCOMPARE(g.value(0, PodiumCol::categoriepodium).toString(), avant);
            QCOMPARE(QApplication::focusWidget(), &vue);
        }
    }

    // A status row's place is its code: the window shows no place there, and
    // its performance says the status, as the results grid shows it.
    void statusRowsShowNoCode()
    {
        podiumtest::Competition c = nouvelle("0");
        const qint32 r1 = c.race("Seniors");
        const QList<qint32> resultats = c.results(r1, "1 2 9999991 9999992");
        m_db.exec("UPDATE tResultat SET performance = 'DNF' WHERE noresultat = ?", {resultats[2]});
        m_db.exec("UPDATE tResultat SET performance = 'DQ' WHERE noresultat = ?", {resultats[3]});
        test::ScriptedInteraction ui;
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Cross test", TypePodium::Individuel, c.compet, 0});
        const grid::GridModel &g = f.modele().grille();
        QStringList vus;
        for (int row = 0; row < g.rowCount(); ++row)
            vus << g.data(g.index(row, static_cast<int>(PodiumCol::place))).toString() + ":" +
                       g.data(g.index(row, static_cast<int>(PodiumCol::performance))).toString();
        QCOMPARE(vus, (QStringList{"1:100", "2:200", ":DNF", ":DQ"}));
    }

    void podiumWindow()
    {
        podiumtest::Competition c = nouvelle("0");
        const qint32 r1 = c.race("Seniors");
        c.race("Cadets");
        const qint32 e2 = c.event("Route");
        c.race("10 km", e2);
        c.results(r1, "1 2 3 4");
        test::ScriptedInteraction ui;
        QList<int> impressions;
        workspace::FenetrePodium f(m_db, ui, [&](TypePodium type, qint32, qint32) { impressions << int(type); });
        f.InitForm({"Cross test", TypePodium::Individuel, c.compet, 0});
        QCOMPARE(f.windowTitle(), QString("Gestion des podiums sur Cross test"));
        QCOMPARE(texte(&f, "lblCompteur"), QString("1/3"));
        QCOMPARE(texte(&f, "lblTitreRupt"), QString("Seniors - Individuel"));
        QCOMPARE(texte(&f, "lblNbPodium"), QString("0 podium"));
        // The buttons stay where they are whatever the counter says: the
        // counter keeps room for its longest text.
        const auto placeFermer = [&f] {
            f.resize(800, f.height());
            QApplication::processEvents();
            f.layout()->activate();
            return f.findChild<QPushButton *>("cmdAction(2)")->geometry();
        };
        const QRect fermer = placeFermer();
        QVERIFY(!actif(&f, "cmdActionNav(0)") && !actif(&f, "cmdActionNav(1)"));
        QVERIFY(actif(&f, "cmdActionNav(2)") && actif(&f, "cmdActionNav(3)"));

        // >> to the first race of the next event, << back to the last race
        // of the first, < and > by one.
        cliquer(&f, "cmdActionNav(3)");
        QCOMPARE(texte(&f, "lblCompteur"), QString("3/3"));
        QCOMPARE(texte(&f, "lblTitreRupt"), QString("10 km - Individuel"));
        QVERIFY(!actif(&f, "cmdActionNav(2)") && !actif(&f, "cmdActionNav(3)"));
        cliquer(&f, "cmdActionNav(0)");
        QCOMPARE(texte(&f, "lblCompteur"), QString("2/3"));
        cliquer(&f, "cmdActionNav(1)");
        QCOMPARE(texte(&f, "lblCompteur"), QString("1/3"));
        cliquer(&f, "cmdActionNav(0)");
        QCOMPARE(texte(&f, "lblCompteur"), QString("1/3"));
        cliquer(&f, "cmdActionNav(2)");
        cliquer(&f, "cmdActionNav(1)");
        QCOMPARE(texte(&f, "lblTitreRupt"), QString("Seniors - Individuel"));

        grid::ui::GridView &vue = f.grille();
        grid::GridModel &g = f.modele().grille();
        QCOMPARE(g.rowCount(), 4);
        cliquer(&f, "cmdAction(0)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,aucun validé"));
        QCOMPARE(placeFermer(), fermer);
        QCOMPARE(g.value(0, PodiumCol::libpodium).toString(), QString("Champion(ne) Départemental SEM"));

        // "Champion" on the fourth, which has no podium: only the places offered.
        vue.setCurrentCell(3, 0);
        vue.selectRow(3);
        QMenu *menu = f.menuPodium();
        QVERIFY(menu);
        QVERIFY(menu->findChild<QAction *>("mnuPodium1(0)")->isVisible());
        QVERIFY(!menu->findChild<QAction *>("mnuPodium1(4)")->isVisible());
        QVERIFY(!menu->findChild<QAction *>("mnuPodium1(6)")->isVisible());
        // Three items: "Champion", "Vice champion", "3ème".
        QStringList offerts;
        for (const QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                offerts << a->text();
        QCOMPARE(offerts, (QStringList{"Champion", "Vice champion", "3ème"}));
        menu->findChild<QAction *>("mnuPodium1(0)")->trigger();
        QCOMPARE(texte(&f, "lblNbPodium"), QString("4 podiums ,aucun validé"));
        QCOMPARE(g.value(3, PodiumCol::placepodium).toInt(), 1);
        QCOMPARE(g.value(3, PodiumCol::niveaupodium).toString(), QString("D"));
        QCOMPARE(g.value(3, PodiumCol::categoriepodium).toString(), QString("SE"));
        QCOMPARE(g.value(3, PodiumCol::libpodium).toString(), QString("Champion(ne) Départemental SEM"));
        vue.setCurrentCell(3, 0);
        QVERIFY(f.menuPodium()->findChild<QAction *>("mnuPodium1(4)")->isVisible());

        // d in "Niv." is stored D; 0 in "Podium" empties it; the label follows.
        saisir(vue, 1, PodiumCol::niveaupodium, "r");
        QCOMPARE(
            m_db.scalar("SELECT niveaupodium FROM tPodium WHERE noresultat1 = ?", {g.value(1, PodiumCol::noresultat)})
                .toString(),
            QString("R"));
        QCOMPARE(g.value(1, PodiumCol::libpodium).toString(), QString("Vice champion(ne) Régional SEM"));
        saisir(vue, 1, PodiumCol::niveaupodium, "d");
        QCOMPARE(g.value(1, PodiumCol::niveaupodium).toString(), QString("D"));
        saisir(vue, 2, PodiumCol::placepodium, "0");
        QVERIFY(
            m_db.scalar("SELECT placepodium FROM tPodium WHERE noresultat1 = ?", {g.value(2, PodiumCol::noresultat)})
                .isNull());
        QCOMPARE(g.value(2, PodiumCol::libpodium).toString(), QString(" Départemental SEM"));
        saisir(vue, 2, PodiumCol::placepodium, "2");
        QCOMPARE(g.value(2, PodiumCol::libpodium).toString(), QString("Vice champion(ne) Départemental SEM"));

        // F3 on "Niv.": the six levels; the chosen one writes its letter.
        vue.setCurrentCell(0, static_cast<int>(PodiumCol::niveaupodium));
        QTest::keyClick(&vue, Qt::Key_F3);
        grid::ui::TypingHelpList &liste = f.aide();
        QVERIFY(liste.isVisible());
        QCOMPARE(liste.count(), 6);
        QCOMPARE(liste.itemText(3), QString("N - national"));
        QTest::keyClick(&vue, Qt::Key_Down);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&liste, Qt::Key_Down);
        QTest::keyClick(&liste, Qt::Key_Return);
        QVERIFY(!liste.isVisible());
        QCOMPARE(g.value(0, PodiumCol::niveaupodium).toString(), QString("N"));
        QCOMPARE(g.value(0, PodiumCol::libpodium).toString(), QString("Champion(ne) National SEM"));

        // F3 on "Podium": the three places; on "Cat. pod.": the categories.
        vue.setCurrentCell(3, static_cast<int>(PodiumCol::placepodium));
        QTest::keyClick(&vue, Qt::Key_F3);
        QVERIFY(liste.isVisible());
        QCOMPARE(liste.count(), 3);
        QCOMPARE(liste.itemText(0), QString("1 - Champion(ne)"));
        QTest::keyClick(&vue, Qt::Key_Down);
        QTest::keyClick(&liste, Qt::Key_Down);
        QTest::keyClick(&liste, Qt::Key_Return);
        QCOMPARE(g.value(3, PodiumCol::placepodium).toInt(), 2);
        QCOMPARE(g.value(3, PodiumCol::libpodium).toString(), QString("Vice champion(ne) Départemental SEM"));
        vue.setCurrentCell(3, static_cast<int>(PodiumCol::categoriepodium));
        QTest::keyClick(&vue, Qt::Key_F3);
        QVERIFY(liste.isVisible());
        QVERIFY(liste.count() > 3);
        QTest::keyClick(&liste, Qt::Key_Escape);
        QVERIFY(!liste.isVisible());
        // F3 on a column without a list does nothing.
        vue.setCurrentCell(3, static_cast<int>(PodiumCol::nom));
        QTest::keyClick(&vue, Qt::Key_F3);
        QVERIFY(!liste.isVisible());

        // "Valider les podiums": every podium, the current row kept; N on one.
        vue.setCurrentCell(2, 0);
        cliquer(&f, "cmdAction(3)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("4 podiums validés"));
        QCOMPARE(vue.currentRow(), 2);
        vue.setCurrentCell(1, static_cast<int>(PodiumCol::statutvalid));
        QTest::keyClick(&vue, Qt::Key_N);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("4 podiums ,seulement 3 validés"));

        // "Dupliquer podium": a copy of the same result, the current row.
        vue.setCurrentCell(0, 0);
        f.menuPodium()->findChild<QAction *>("mnuPodium1(5)")->trigger();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("5 podiums ,seulement 3 validés"));
        QVERIFY(g.value(vue.currentRow(), PodiumCol::placepodium).isNull());
        QCOMPARE(g.value(vue.currentRow(), PodiumCol::niveaupodium).toString(), QString("N"));

        // Delete in "Podium" clears it; "Effacer les podiums" clears the group.
        vue.setCurrentCell(vue.currentRow(), static_cast<int>(PodiumCol::niveaupodium));
        QTest::keyClick(&vue, Qt::Key_Delete);
        QVERIFY(g.value(vue.currentRow(), PodiumCol::niveaupodium).toString().isEmpty());
        cliquer(&f, "cmdAction(4)");
        QCOMPARE(impressions, QList<int>{0});
        cliquer(&f, "cmdAction(1)");
        QCOMPARE(texte(&f, "lblNbPodium"), QString("0 podium"));
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), 0);
        QVERIFY(ui.messages.isEmpty());

        // Opened for one race: no jumps; a header with Shift sorts descending,
        // and the next opening keeps that direction.
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, r1});
        QVERIFY(f.findChild<QPushButton *>("cmdActionNav(0)")->isHidden());
        QCOMPARE(texte(&f, "lblCompteur"), QString("1/1"));
        QVERIFY(!actif(&f, "cmdActionNav(1)") && !actif(&f, "cmdActionNav(2)"));
        QVERIFY(f.modele().trier(static_cast<int>(PodiumCol::place), true, 0));
        QCOMPARE(g.value(0, PodiumCol::place).toInt(), 4);
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, r1});
        QCOMPARE(g.sort(), (grid::Sort{"placen", true}));
        QCOMPARE(g.value(0, PodiumCol::place).toInt(), 4);
        f.close();
    }

    void detectionWaitMessage_data()
    {
        QTest::addColumn<bool>("refus");
        QTest::newRow("detected") << false;
        QTest::newRow("write refused") << true;
    }

    void detectionWaitMessage()
    {
        // "Détecter les podiums": the hourglass and the wait message while
        // it runs, the arrow and "Prêt" after, also when it fails (before
        // the failure is told).
        QFETCH(bool, refus);
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        c.results(course, "1 2 3");
        if (refus)
            m_db.exec("CREATE TRIGGER refus BEFORE INSERT ON tPodium BEGIN SELECT RAISE(ABORT, 'refus'); END");
        PortPointeur ui;
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Seniors", TypePodium::Individuel, c.compet, course});
        ui.statusTexts.clear();
        ui.pointeurs.clear();
        cliquer(&f, "cmdAction(0)");
        const QList<QPair<QString, QString>> attendus = {
            {"Operation", "Détection des podiums en cours.  Veuillez patienter ..."}, {"Operation", "Prêt"}};
        QCOMPARE(ui.statusTexts, attendus);
        // (The report of a failure puts the arrow back once more.)
        QCOMPARE(ui.pointeurs.mid(0, 2),
                 (QStringList{"sablier / Détection des podiums en cours.  Veuillez patienter ...",
                              "flèche / Détection des podiums en cours.  Veuillez patienter ..."}));
        QCOMPARE(ui.pointer, Pointer::Default);
        QCOMPARE(ui.messages.size(), refus ? 1 : 0);
        QCOMPARE(ui.operationStatusAtBox, refus ? QStringList{"Prêt"} : QStringList());
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium").toInt(), refus ? 0 : 3);
    }

    void teamPodiumWindow()
    {
        // Team rows: the race's category and sex; no sort on "Cat.".
        podiumtest::Competition c = nouvelle("3");
        const qint32 r1 = c.race("Seniors", 0, "SE", "F");
        c.teamResult(r1, 1, 0);
        c.teamResult(r1, 2, 0);
        test::ScriptedInteraction ui;
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Seniors", TypePodium::Equipe, c.compet, r1});
        QCOMPARE(texte(&f, "lblTitreRupt"), QString("Seniors - Equipe"));
        // On an 800x600 screen every control is in view, the counter too,
        // even in a desktop's font, larger than the one of these tests.
        QFont police = f.font();
        police.setPointSizeF(police.pointSizeF() * 1.25);
        f.setFont(police);
        const QStringList defauts = test::unusableOnScreen(f, QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
        grid::GridModel &g = f.modele().grille();
        QCOMPARE(g.rowCount(), 2);
        QVERIFY(g.columnDef(static_cast<int>(PodiumCol::sexepodium)).visible);
        f.grille().setCurrentCell(1, 0);
        f.menuPodium()->findChild<QAction *>("mnuPodium1(1)")->trigger();
        QCOMPARE(g.value(1, PodiumCol::categoriepodium).toString(), QString("SE"));
        QCOMPARE(g.value(1, PodiumCol::sexepodium).toString(), QString("F"));
        QCOMPARE(g.value(1, PodiumCol::libpodium).toString(), QString("Vice champion(ne) National SEF"));
        QCOMPARE(m_db.scalar("SELECT COUNT(*) FROM tPodium WHERE noresultat3 IS NOT NULL").toInt(), 1);
        QVERIFY(!f.modele().trier(static_cast<int>(PodiumCol::categorie), false, 0));
        QVERIFY(f.modele().trier(static_cast<int>(PodiumCol::nom), true, 0));
    }

    void ekidenPodiums()
    {
        // Ekiden: the team entries of the event, their team's category and
        // sex; the print takes the whole competition and hides the club
        // lines.
        podiumtest::Competition c = nouvelle("2");
        m_db.exec("UPDATE tCompetition SET notypecompet = 2");
        const qint32 ek =
            c.insertRow("tEpreuveCompetitionEk", {{"nocompetition", c.compet}, {"nomepreuve", "Ekiden de Paris"}});
        QList<qint32> entrees;
        for (int place : {2, 1, 3, 4}) {
            const qint32 equipe = c.insertRow("tEquipe", {{"nocompetition", c.compet},
                                                          {"nomequipe", QString("Relais %1").arg(place)},
                                                          {"indiceequipe", 1},
                                                          {"categorie", "SE"},
                                                          {"sexe", "X"}});
            entrees << c.insertRow("tEngagementEkiden", {{"noepreuvecompetition", ek},
                                                         {"noequipe", equipe},
                                                         {"place", place},
                                                         {"performancecumul", QString("2h0%1'00''").arg(place)}});
        }
        const auto groupes = records::GetGroupesPodium(m_db, TypePodium::Ekiden, c.compet, 0, true);
        QCOMPARE(groupes.size(), 1);
        QCOMPARE(groupes[0].nom, QString("Ekiden de Paris"));
        QCOMPARE(records::DetecterPodiums(m_db, TypePodium::Ekiden, groupes[0].cle).podiums, 3);
        QCOMPARE(test::firstColumn(m_db, "SELECT noresultat2 || ' ' || placepodium || ' ' || libpodium FROM tPodium "
                                         "ORDER BY placepodium"),
                 (QStringList{QString("%1 1 Champion(ne) Inter-régional SEX").arg(entrees[1]),
                              QString("%1 2 Vice champion(ne) Inter-régional SEX").arg(entrees[0]),
                              QString("%1 3 3ème (place) Inter-régional SEX").arg(entrees[2])}));

        ImpressionPodiums impression(c.compet);
        test::ScriptedInteraction &ui = impression.ui;
        printing::cImpression &moteur = impression.moteur;
        const auto &etat = impression.etat;
        printing::PrintRequest &d = impression.demande;
        d.typePodium = 0; // a race's request: the Ekiden podiums all the same
        QVERIFY(races::PreparerPodiums(m_db, moteur, d, *etat));
        QCOMPARE(test::firstColumn(moteur.base().bdd(), "SELECT typegestionpodium || ' ' || trim(nom) FROM tImprime12 "
                                                        "ORDER BY rowid"),
                 (QStringList{"3 Relais 1 1", "3 Relais 2 1", "3 Relais 3 1"}));
        QVERIFY(etat->section("Section4")->suppress);
        QVERIFY(etat->section("Section5")->suppress);

        // The window: one group, no jumps, the rows of the event.
        workspace::FenetrePodium f(m_db, ui, {});
        f.InitForm({"Cross test", TypePodium::Ekiden, c.compet, 0});
        QCOMPARE(texte(&f, "lblCompteur"), QString("1/1"));
        QVERIFY(f.findChild<QPushButton *>("cmdActionNav(3)")->isHidden());
        QCOMPARE(f.modele().grille().rowCount(), 4);
        QCOMPARE(texte(&f, "lblNbPodium"), QString("3 podiums ,aucun validé"));
    }

    // An Ekiden competition's podiums follow their events by number: event 9
    // before event 10, whichever was made first.
    void ekidenPodiumsByEventNumber()
    {
        podiumtest::Competition c = nouvelle("2");
        m_db.exec("UPDATE tCompetition SET notypecompet = 2");
        for (const qint32 ek : {10, 9}) {
            QCOMPARE(c.insertRow("tEpreuveCompetitionEk", {{"noepreuvecompetition", ek},
                                                           {"nocompetition", c.compet},
                                                           {"nomepreuve", QString("Ekiden %1").arg(ek)}}),
                     ek);
            for (int place : {1, 2, 3}) {
                const qint32 equipe = c.insertRow("tEquipe", {{"nocompetition", c.compet},
                                                              {"nomequipe", QString("Relais %1-%2").arg(ek).arg(place)},
                                                              {"indiceequipe", 1},
                                                              {"categorie", "SE"},
                                                              {"sexe", "X"}});
                c.insertRow("tEngagementEkiden", {{"noepreuvecompetition", ek},
                                                  {"noequipe", equipe},
                                                  {"place", place},
                                                  {"performancecumul", QString("2h0%1'00''").arg(place)}});
            }
        }
        for (const auto &groupe : records::GetGroupesPodium(m_db, TypePodium::Ekiden, c.compet, 0, true))
            QCOMPARE(records::DetecterPodiums(m_db, TypePodium::Ekiden, groupe.cle).podiums, 3);

        ImpressionPodiums impression(c.compet);
        QVERIFY(races::PreparerPodiums(m_db, impression.moteur, impression.demande, *impression.etat));
        QCOMPARE(test::firstColumn(impression.moteur.base().bdd(),
                                   "SELECT listerupt || ' ' || trim(nom) FROM tImprime12 ORDER BY rowid"),
                 (QStringList{"9 Relais 9-1 1", "9 Relais 9-2 1", "9 Relais 9-3 1", "10 Relais 10-1 1",
                              "10 Relais 10-2 1", "10 Relais 10-3 1"}));
    }

    void questionsBeforeExport()
    {
        // A whole competition: the podium summary, then the record question,
        // one log for both lists; No to the first stops before the second.
        // One race: the record question alone.
        podiumtest::Competition c = nouvelle();
        const qint32 r1 = c.race("Seniors");
        c.race("Cadets");
        c.results(r1, "1 2 3");
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(r1));
        records::SourceDetection detection;
        detection.epreuves = [r1](qint32, qint32 objet) {
            QList<records::EpreuveDetection> e{{r1, QString("Seniors"), 0}};
            if (objet == 0)
                e.append({r1 + 1, QString("Cadets"), -1});
            return std::optional(e);
        };
        detection.statutsCandidats = [](qint32, qint32) { return QList<QVariant>{-1, 0}; };
        QTemporaryDir dir;
        const records::ExportControle controle{dir.filePath("ErrImport.log"), 1, c.compet, 0};

        test::ScriptedInteraction ui;
        ui.answer(Answer::Yes);
        ui.answer(Answer::Yes);
        QVERIFY(records::ControlerAvantExport(ui, records::sourcePodiums(m_db), detection, controle));
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[0].buttons, Buttons::YesNo);
        QCOMPARE(ui.messages[0].icon, Icon::Information);
        QVERIFY(ui.messages[0].text.startsWith("3 podiums individuels ont été détectés sur les courses et aucun"));
        QVERIFY(ui.messages[0].text.endsWith("\r\nVoulez-vous continuer ?"));
        QCOMPARE(ui.messages[1].icon, Icon::Question);
        QVERIFY(ui.messages[1].text.endsWith("(2 records identifiés dont 1 en instance d'homologation)\r\n"
                                             "Voulez-vous continuer ?"));
        QFile f(controle.cheminJournal);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The record check created the log anew: the race list alone.
        const QString log = QString::fromLatin1(f.readAll());
        QVERIFY(log.startsWith(QString::fromLatin1(
            "Liste des \xe9preuves pour lesquelles Les records n'ont pas \xe9t\xe9 d\xe9tect\xe9s :")));
        QVERIFY(!log.contains("Podiums Individuels"));

        test::ScriptedInteraction non;
        non.answer(Answer::No);
        QVERIFY(!records::ControlerAvantExport(non, records::sourcePodiums(m_db), detection, controle));
        QCOMPARE(non.messages.size(), 1);

        // Every podium validated: an information box with OK alone.
        m_db.exec("UPDATE tPodium SET statutvalid = -1");
        test::ScriptedInteraction valides;
        valides.answer(Answer::Ok);
        valides.answer(Answer::No);
        QVERIFY(!records::ControlerAvantExport(valides, records::sourcePodiums(m_db), detection, controle));
        QCOMPARE(valides.messages[0].buttons, Buttons::Ok);
        QCOMPARE(valides.messages[0].text, QString("Tous les podiums individuels détectés sur les courses ont été "
                                                   "validés (3 podiums).\r\nTous les podiums équipes détectés sur "
                                                   "les courses ont été validés (0 podium)."));

        test::ScriptedInteraction course;
        course.answer(Answer::Yes);
        QVERIFY(records::ControlerAvantExport(course, records::sourcePodiums(m_db), detection,
                                              {controle.cheminJournal, 1, c.compet, r1}));
        QCOMPARE(course.messages.size(), 1);
        QCOMPARE(course.messages[0].text, QString("La détection des records a été effectuée sur 0 épreuve / 1 "
                                                  "épreuve à exporter.\r\n(2 records identifiés dont 1 en instance "
                                                  "d'homologation)\r\nVoulez-vous continuer ?"));
    }

    // A validated podium whose place was emptied is not exported: the check
    // before the export counts it as not validated and lists its race.
    void podiumWithoutPlaceIsNotValidated()
    {
        podiumtest::Competition c = nouvelle();
        const qint32 course = c.race("Seniors");
        const QList<qint32> res = c.results(course, "1 2 3");
        records::DetecterPodiums(m_db, TypePodium::Individuel, QString::number(course));
        m_db.exec("UPDATE tPodium SET statutvalid = -1");
        m_db.exec("UPDATE tPodium SET placepodium = NULL WHERE noresultat1 = ?", {res[2]});
        QTemporaryDir dir;
        const QString log = dir.filePath("ErrImport.log");
        records::JournalTexte journal(log);
        const auto podiums = records::ControlerValidationPodium(records::sourcePodiums(m_db), journal, 1, c.compet, 0);
        QVERIFY(podiums && !podiums->tousValides);
        QVERIFY2(podiums->texte.startsWith("3 podiums individuels ont été détectés sur les courses et 2 validés."),
                 qPrintable(podiums->texte));
        journal.fermer();
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromLatin1(f.readAll()).contains("\r\nSeniors\r\n"));
    }

    void checksWithoutPodiumListKeepTheOldRule()
    {
        // Nothing to list for the podiums: the record check creates the log.
        nouvelle();
        QTemporaryDir dir;
        const QString log = dir.filePath("ErrImport.log");
        records::JournalTexte journal(log);
        const auto podiums = records::ControlerValidationPodium(records::sourcePodiums(m_db), journal, 1, 1, 0);
        QVERIFY(podiums && podiums->tousValides);
        QVERIFY(!QFile::exists(log));
        QVERIFY(!journal.ecrit());
    }
};

QTEST_MAIN(TestPodiums)
#include "tst_podiums.moc"
