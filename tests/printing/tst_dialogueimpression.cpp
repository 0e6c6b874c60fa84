// The print windows driven as a user drives them, headless: the options
// dialog on every frame, typed limits and margins, the break boxes, a stored
// filter, the label check, the placing-table points, the three ways out,
// and the viewer opened by "Aperçu ..." and "Imprimer ...".

#include "PrintDoubles.h"

#include "database/NewDatabase.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "printing/Impression.h"
#include "printing/ui/DialogueImpression.h"
#include "printing/ui/FenetreEtat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "printing/ui/FenetresQt.h"
#include "testsupport/ListesACocher.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "testsupport/WidgetTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <tuple>

using namespace qp;
using namespace qp::printing;
using namespace printtest;

Q_DECLARE_METATYPE(CadreImpression)
Q_DECLARE_METATYPE(TypeImpression)

namespace
{

// The program's windows around the print: a main window, the workspace as
// its active child, the engine and its windows.
struct Banc {
    QTemporaryDir dir;
    Database db;
    test::ScriptedInteraction ui;
    QMainWindow principale;
    QMdiArea *mdi = nullptr;
    QMdiSubWindow *espace = nullptr;
    std::unique_ptr<cImpression> moteur;
    std::unique_ptr<FenetresQt> fenetres;
    ImprimableTest objet;
    OrderedMap<qint32> points;
    QList<bool> visualiseur;

    Banc()
    {
        schema::createDatabase(dir.filePath(QStringLiteral("Vindar.db")));
        db.open(dir.filePath(QStringLiteral("Vindar.db")));
        db.exec("PRAGMA foreign_keys = OFF");
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition, formatperf) VALUES (1, 'Cross', "
                "'xxhxx''xx''''')");
        mdi = new QMdiArea(&principale);
        principale.setCentralWidget(mdi);
        espace = mdi->addSubWindow(new QWidget);
        espace->setObjectName(QStringLiteral("fCompet"));
        principale.show();
        espace->show();
        mdi->setActiveSubWindow(espace);
        moteur = std::make_unique<cImpression>(ui, dir.filePath(QStringLiteral("base/POSTEImpr.db")));
        fenetres = std::make_unique<FenetresQt>(db, ui, *moteur, mdi, &principale);
        moteur->setFenetres(fenetres.get());
        fenetres->visualiseurOuvert = [this](bool ouvert) { visualiseur << ouvert; };
        ConfigImpression &m = fenetres->modele();
        m.chargerPoints = [this] { return points; };
        m.enregistrerPoints = [this](const OrderedMap<qint32> &p) {
            points = p;
            return true;
        };
    }
    ~Banc() { fenetres.reset(); }

    // A request on competition 1, in the frame given.
    void ouvrir(CadreImpression cadre, TypeImpression code = TypeImpression::ResultatIndCourse)
    {
        PrintRequest d = PrintRequest::of(code);
        d.cadre = cadre;
        d.classe = ClasseImprimable::cResultatInd;
        d.portee = Portee::Competition;
        d.noCompetition = 1;
        moteur->Imprime(objet, d);
    }
    // An event and its race, with `n` teams each entered in the event with
    // a place in the race.
    void courseAvecEquipes(int n, const std::function<QString(int)> &nomEquipe)
    {
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES (1, 1, "
                "'Cross')");
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse) VALUES (1, 1, 'Cross long')");
        for (int i = 1; i <= n; ++i) {
            db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe) VALUES (?, 1, ?, 1)",
                    {i, nomEquipe(i)});
            db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noequipe, dossard) VALUES "
                    "(?, 1, ?, ?)",
                    {i, i, i});
            db.exec("INSERT INTO tResultat (noengagement, nocourse, place) VALUES (?, 1, ?)", {i, i});
        }
    }
    // A request of that race (or of its event, or of its entries) in the frame given.
    void ouvrirCourse(CadreImpression cadre, TypeImpression code)
    {
        PrintRequest d = PrintRequest::of(code);
        d.cadre = cadre;
        d.classe =
            cadre == CadreImpression::Engagements ? ClasseImprimable::cEpreuveInd : ClasseImprimable::cResultatInd;
        d.portee = code == TypeImpression::ResultatIndCourse ? Portee::Course : Portee::Epreuve;
        d.noCompetition = 1;
        d.noEpreuve = 1;
        d.noCourse = 1;
        moteur->Imprime(objet, d);
    }
    DialogueImpression &dialogue() { return *fenetres->dialogue(); }
    template <typename T> T *w(const QString &nom)
    {
        T *widget = dialogue().findChild<T *>(nom);
        if (!widget)
            qWarning("pas de contrôle %s", qPrintable(nom));
        return widget;
    }
    void cliquer(const QString &nom)
    {
        // Panels just shown get their place first, as they do on screen.
        QCoreApplication::processEvents();
        QAbstractButton *bouton = w<QAbstractButton>(nom);
        QVERIFY2(bouton->isVisibleTo(&dialogue()), qPrintable(nom));
        // A check box answers on its box and its text, not on the whole row.
        const bool caseACocher = qobject_cast<QCheckBox *>(bouton) || qobject_cast<QRadioButton *>(bouton);
        QTest::mouseClick(bouton, Qt::LeftButton, {},
                          caseACocher ? QPoint(6, bouton->height() / 2) : bouton->rect().center());
    }
    void taper(const QString &nom, const QString &texte)
    {
        QLineEdit *edit = w<QLineEdit>(nom);
        edit->clear();
        QTest::keyClicks(edit, texte);
    }
    void focus(const QString &nom, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(w<QWidget>(nom), &e);
    }
    bool visible(const QString &nom) { return w<QWidget>(nom)->isVisibleTo(&dialogue()); }
    QStringList messages() const
    {
        QStringList out;
        for (const QString &t : ui.messageTexts())
            out << t.trimmed();
        return out;
    }
    // A preparation of sixty entries, as an entries print fills it.
    void preparerListe()
    {
        objet.etat = reports::ReportDesign::load(test::dataPath(QStringLiteral("reports/liste_categories.xml")));
        objet.preparation = [](cImpression &m) {
            m.CreerBaseImpression();
            m.base().CreerTableTitre(TableImpression::tTitre, EnteteCompetition{},
                                     {QStringLiteral("Engagements : Cross long")});
            m.base().CreerTableImpression(TableImpression::tImprime1,
                                          {schema::FieldDef::of("DOSSARD", schema::FieldType::Long),
                                           schema::FieldDef::text("NomPrenom", 60),
                                           schema::FieldDef::text("CATEGORIE", 5)});
            auto ecriture = m.base().ecrire(TableImpression::tImprime1);
            for (int i = 1; i <= 60; ++i)
                ecriture->ajouterLigne(
                    {i, QStringLiteral("ATHLETE %1").arg(i, 2, 10, QLatin1Char('0')), i <= 30 ? "SE" : "JU"});
            return true;
        };
    }
};

} // namespace

class TestDialogueImpression : public QObject
{
    Q_OBJECT

private slots:
    void everyFrameOpensAlone_data();
    void everyFrameOpensAlone();
    void typedLimits();
    void participantTypeAheadAsTyped();
    void launchChecksTheBoxBeingTyped_data();
    void launchChecksTheBoxBeingTyped();
    void boxTypedWhenTheDialogClosed_data();
    void boxTypedWhenTheDialogClosed();
    void limitLeftTypedWaitsForItsFrame_data();
    void limitLeftTypedWaitsForItsFrame();
    void breakBoxesUntickEachOther();
    void storedFilterApplied();
    void categoryUntickedAfterEveryCategory_data();
    void categoryUntickedAfterEveryCategory();
    void waysOutEndTheCycle_data();
    void waysOutEndTheCycle();
    void previewOpensTheViewer();
    void printAlsoPrints();
    void printWithoutAPrinter();
    void printerThatCannotPrintIsNamed();
    void failedPreparationLeavesTheDialog();
    void pageTakesNoKeyWhileTheDialogIsShown_data();
    void pageTakesNoKeyWhileTheDialogIsShown();
    void everyChildDisabledComesBack();
    void escapeWhileLayingOut();
    void marginWithAComma();
    void labelsWithoutFormat();
    void placingTablePoints();
    void everyListTicksInPlace_data();
    void everyListTicksInPlace();
    void pointsEditedInPlace();
    void pointsEditorLeftEveryWay_data();
    void pointsEditorLeftEveryWay();
    void labelFormatEditorFromTheDots();
    void filterEditorOpensOnARace();
    void editorsOpenCentredOnTheMainWindow();
    void fitsTheScreenWithItsFiltersOpen_data();
    void fitsTheScreenWithItsFiltersOpen();
    void setUpAgainAtEachActivation();
    void teamFilterListIsNamed();
};

void TestDialogueImpression::everyFrameOpensAlone_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QStringList>("cases"); // "control=caption" of some of its boxes
    using C = CadreImpression;
    QTest::newRow("none") << C::Aucune << QString() << QStringList();
    QTest::newRow("0") << C::ResultatsCourse << "Impression des résultats individuels sur une course" << QStringList();
    QTest::newRow("1") << C::Resultats << "Impression des résultats individuels"
                       << QStringList{"chkImprimeTempsReel(2)=imprimer les temps réels",
                                      "chkImpFiltre=imprimer les filtres enregistrés",
                                      "chkAffichClEq(1)=ajouter le classement par équipe sous les résultats"};
    QTest::newRow("3") << C::Engagements << "Impression des engagements" << QStringList();
    QTest::newRow("4") << C::Presse << "Impression des résultats pour la presse" << QStringList();
    QTest::newRow("5") << C::Ekiden << "Impression des résultats de l'Ekiden" << QStringList();
    QTest::newRow("6") << C::CourseDuree << "Impression des résultats de course en durée détaillés" << QStringList();
    QTest::newRow("7") << C::PlacingTable << "Impression placing table" << QStringList();
    QTest::newRow("8") << C::EngagementsEkiden << "Impression des engagements" << QStringList();
    QTest::newRow("9") << C::Statistiques << "Impression des statistiques" << QStringList();
}

void TestDialogueImpression::everyFrameOpensAlone()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(QString, legende);
    QFETCH(QStringList, cases);
    Banc b;
    b.ouvrir(cadre, cadre == CadreImpression::Engagements ? TypeImpression::EngagementEpreuve
                                                          : TypeImpression::ResultatIndCourse);
    QVERIFY(b.dialogue().isVisible());
    QCOMPARE(b.dialogue().windowTitle(), QStringLiteral("Impression"));
    QStringList visibles;
    for (QGroupBox *g : b.dialogue().findChildren<QGroupBox *>())
        if (g->objectName().startsWith(QLatin1String("fraImpOption(")) && g->isVisibleTo(&b.dialogue()))
            visibles << g->title();
    QCOMPARE(visibles, legende.isEmpty() ? QStringList() : QStringList{legende});
    for (const QString &c : cases) {
        const QStringList nomEtTexte = c.split(QLatin1Char('='));
        QCOMPARE(b.w<QCheckBox>(nomEtTexte[0])->text(), nomEtTexte[1]);
    }
    // Usable on an 800x600 screen with that frame.
    {
        const QStringList defauts = qp::test::unusableOnScreen(b.dialogue(), QSize(800, 600));
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    }
    // The workspace is disabled while the dialog is open.
    QVERIFY(!b.espace->isEnabled());
    QVERIFY(b.w<QPushButton>("cmdPrinter(0)")->isDefault());
    QVERIFY(b.ui.messages.isEmpty());
}

void TestDialogueImpression::typedLimits()
{
    Banc b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    QVERIFY(!b.visible("txtLimitePerf"));
    b.cliquer("chkLimitePerf(0)");
    QVERIFY(b.visible("txtLimitePerf"));
    b.taper("txtLimitePerf", "4500");
    b.focus("txtLimitePerf", QEvent::FocusOut);
    QCOMPARE(b.w<QLineEdit>("txtLimitePerf")->text(), QStringLiteral("45'00''"));
    b.focus("txtLimitePerf", QEvent::FocusIn);
    QCOMPARE(b.w<QLineEdit>("txtLimitePerf")->text(), QStringLiteral("4500"));
    b.focus("txtLimitePerf", QEvent::FocusOut);
    b.cliquer("chkLimitePerf(1)");
    QVERIFY(!b.w<QCheckBox>("chkLimitePerf(0)")->isChecked());
    QCOMPARE(b.w<QLineEdit>("txtLimitePerf")->text(), QString());
    b.taper("txtLimitePerf", "110");
    b.focus("txtLimitePerf", QEvent::FocusOut);
    QCOMPARE(b.w<QLineEdit>("txtLimitePerf")->text(), QStringLiteral("110%"));
    b.focus("txtLimitePerf", QEvent::FocusIn);
    QCOMPARE(b.w<QLineEdit>("txtLimitePerf")->text(), QStringLiteral("110"));
    // The type-ahead of the participant types, and a type not in the list.
    b.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'A', 'CLUB')");
    b.cliquer("cmdPrinter(2)");
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.cliquer("cmdActionResInd(2)");
    QComboBox *type = b.w<QComboBox>("cboTypeParticipant(0)");
    QTest::keyClicks(type->lineEdit(), "cl");
    QCOMPARE(type->currentText(), QStringLiteral("CLUB"));
    QCOMPARE(type->lineEdit()->selectedText(), QStringLiteral("UB"));
    type->lineEdit()->clear();
    QTest::keyClicks(type->lineEdit(), "xyz");
    b.focus("cboTypeParticipant(0)", QEvent::FocusIn);
    b.focus("cboTypeParticipant(0)", QEvent::FocusOut);
    QCOMPARE(type->currentText(), QString());
}

// The participant types' box typed into as a user does (its keys reach the
// box, which hands them on to its line): the type-ahead completes, and a
// letter typed inside a text that matches nothing goes where the caret is.
void TestDialogueImpression::participantTypeAheadAsTyped()
{
    Banc b;
    b.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'A', 'CLUB'), "
              "(1, 'B', 'CORPO')");
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.cliquer("cmdActionResInd(2)");
    QComboBox *type = b.w<QComboBox>("cboTypeParticipant(0)");
    QTest::keyClicks(type, "cl");
    QCOMPARE(type->currentText(), QStringLiteral("CLUB"));
    QCOMPARE(type->lineEdit()->selectedText(), QStringLiteral("UB"));
    type->lineEdit()->clear();
    // "c" completes to CLUB, "p" replaces the suggested rest: "Cp" is no type.
    QTest::keyClicks(type, "cp");
    QCOMPARE(type->currentText(), QStringLiteral("Cp"));
    QTest::keyClick(type, Qt::Key_Left);
    QTest::keyClicks(type, "o");
    QCOMPARE(type->currentText(), QStringLiteral("Cop"));
    QCOMPARE(type->lineEdit()->cursorPosition(), 2);
    QCOMPARE(type->currentIndex(), -1);
    // Ctrl+A over a type chosen selects it whole, whichever key is let go
    // first, and what is typed replaces it. (The release of A completed the
    // type again and lost the selection: "co" made "CLUBco".)
    for (const bool ctrlPremier : {false, true}) {
        type->lineEdit()->clear();
        QTest::keyClicks(type, "cl");
        QCOMPARE(type->currentText(), QStringLiteral("CLUB"));
        QTest::keyPress(type, Qt::Key_Control);
        QTest::keyPress(type, Qt::Key_A, Qt::ControlModifier);
        if (ctrlPremier) {
            QTest::keyRelease(type, Qt::Key_Control);
            QTest::keyRelease(type, Qt::Key_A);
        } else {
            QTest::keyRelease(type, Qt::Key_A, Qt::ControlModifier);
            QTest::keyRelease(type, Qt::Key_Control);
        }
        QCOMPARE(type->lineEdit()->selectedText(), QStringLiteral("CLUB"));
        QTest::keyClicks(type, "co");
        QCOMPARE(type->currentText(), QStringLiteral("CORPO"));
    }
}

void TestDialogueImpression::launchChecksTheBoxBeingTyped_data()
{
    QTest::addColumn<int>("cadre");
    QTest::addColumn<QStringList>("ouvrir"); // what is clicked to show the box
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("message"); // what is told, "" for nothing
    QTest::addColumn<QString>("montre");  // the box's text after the launch (the dialog gone: its display form)
    // What the print was asked with: "" when nothing was printed, else the
    // limit's kind and value, "-" for no limit, or what the box gives.
    QTest::addColumn<QString>("imprime");
    const int course = int(CadreImpression::ResultatsCourse);
    const QString format = QStringLiteral("Format de performance non valide");
    const QString incorrecte = QStringLiteral("Valeur incorrecte.");
    const QStringList temps{QStringLiteral("chkLimitePerf(0)")};
    const QStringList pourcent{QStringLiteral("chkLimitePerf(1)")};
    // A time limit is its digits alone: anything else is told and emptied,
    // and nothing is printed; zero is no limit.
    for (const char *t : {"1e3", "+5", "45.5", "abc", "12,7"})
        QTest::newRow(qPrintable(QStringLiteral("time limit %1").arg(t)))
            << course << temps << "txtLimitePerf" << t << format << ""
            << "";
    for (const char *t : {"0", "000000"})
        QTest::newRow(qPrintable(QStringLiteral("time limit %1").arg(t)))
            << course << temps << "txtLimitePerf" << t << ""
            << ""
            << "-";
    QTest::newRow("time limit 4500") << course << temps << "txtLimitePerf"
                                     << "4500"
                                     << ""
                                     << "45'00''"
                                     << "temps maxi|45'00''";
    QTest::newRow("percentage 1e3") << course << pourcent << "txtLimitePerf"
                                    << "1e3" << incorrecte << ""
                                    << "";
    QTest::newRow("percentage 0") << course << pourcent << "txtLimitePerf"
                                  << "0"
                                  << ""
                                  << ""
                                  << "-";
    QTest::newRow("percentage 110") << course << pourcent << "txtLimitePerf"
                                    << "110"
                                    << ""
                                    << "110%"
                                    << "%|110%";
    // A margin refused gets the one it replaced back.
    QTest::newRow("margin 4b") << course << QStringList() << "txtMarge(0)"
                               << "4b" << incorrecte << "1"
                               << "";
    QTest::newRow("margin 2") << course << QStringList() << "txtMarge(0)"
                              << "2"
                              << ""
                              << "2"
                              << "gauche 2";
    // Only a listed participant type stays; one that is none is emptied,
    // as leaving the box does, and the print takes every type.
    const QStringList filtres{QStringLiteral("cmdActionResInd(2)")};
    QTest::newRow("participant type xyz") << course << filtres << "cboTypeParticipant(0)"
                                          << "xyz"
                                          << ""
                                          << ""
                                          << "-";
    QTest::newRow("participant type CLUB") << course << filtres << "cboTypeParticipant(0)"
                                           << "CLUB"
                                           << ""
                                           << "CLUB"
                                           << "type CLUB";
    // A type typed with a blank around it, or in other letters, is that
    // type, in each box of the dialog (it was emptied and every type printed).
    const QList<std::pair<int, QString>> challenges{
        {course, QStringLiteral("cboTypeParticipant(0)")},
        {int(CadreImpression::Engagements), QStringLiteral("cboTypeParticipant(3)")},
        {int(CadreImpression::Statistiques), QStringLiteral("cboTypeParticipant(9)")}};
    for (const auto &[cadreType, boiteType] : challenges)
        for (const char *t : {"club ", " CLUB", "Club"})
            QTest::newRow(qPrintable(QStringLiteral("%1 '%2'").arg(boiteType, t)))
                << cadreType
                << (cadreType == course                              ? filtres
                    : cadreType == int(CadreImpression::Engagements) ? QStringList{"cmdActionEngagement(2)"}
                                                                     : QStringList())
                << boiteType << t << ""
                << "CLUB"
                << "type CLUB";
    // The boxes without a rule of their own are read by the launch.
    QTest::newRow("last place 4b") << course << QStringList() << "txtPlageFin(0)"
                                   << "4b" << incorrecte << "4b"
                                   << "";
    QTest::newRow("athletes for the press 1e3") << int(CadreImpression::Presse) << QStringList() << "txtNbResPresse(0)"
                                                << "1e3" << incorrecte << "1e3"
                                                << "";
    QTest::newRow("first bib of the laps 4b")
        << int(CadreImpression::CourseDuree) << QStringList() << "txtDossardMin(6)"
        << "4b" << incorrecte << "4b"
        << "";
}

// The launch by Enter (the default button, the box keeping the focus) or by
// "Aperçu ..." pressed while the box keeps the focus reads no value the box
// refuses when it is left: the box is checked as its leaving checks it,
// refused values are told and nothing is printed. ("1e3" then Enter printed
// the times up to 13'', "0" a limit of zero, "abc" no limit.)
void TestDialogueImpression::launchChecksTheBoxBeingTyped()
{
    QFETCH(int, cadre);
    QFETCH(QStringList, ouvrir);
    QFETCH(QString, boite);
    QFETCH(QString, tape);
    QFETCH(QString, message);
    QFETCH(QString, montre);
    QFETCH(QString, imprime);
    for (const bool entree : {true, false}) {
        Banc b;
        b.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'A', 'CLUB')");
        b.preparerListe();
        b.ouvrir(CadreImpression(cadre));
        for (const QString &c : ouvrir)
            b.cliquer(c);
        QLineEdit *edit = b.w<QLineEdit>(boite);
        if (!edit)
            edit = b.w<QComboBox>(boite)->lineEdit();
        b.dialogue().activateWindow();
        QApplication::setActiveWindow(&b.dialogue());
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, tape);
        b.ui.messages.clear();
        if (entree)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            b.w<QPushButton>("cmdPrinter(0)")->click();
        const QString cas = entree ? QStringLiteral("Enter") : QStringLiteral("Aperçu");
        QCOMPARE(b.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY2(edit->text() == montre, qPrintable(cas + ": " + edit->text()));
        QCOMPARE(b.objet.demandesRecues.isEmpty(), imprime.isEmpty());
        QCOMPARE(b.dialogue().isVisible(), imprime.isEmpty());
        if (imprime.isEmpty())
            continue;
        const PrintRequest &d = b.objet.demandesRecues.last();
        if (boite == QLatin1String("txtLimitePerf"))
            QCOMPARE(b.objet.limitesDemandees.value(0, QStringLiteral("-")), imprime);
        else if (boite.startsWith(QLatin1String("txtMarge")))
            QCOMPARE(b.objet.etat->LeftMargin, 2 * 567.0);
        else
            QCOMPARE(d.filtre.params.contains(QVariant(QStringLiteral("CLUB"))), imprime == QLatin1String("type CLUB"));
    }
}

void TestDialogueImpression::boxTypedWhenTheDialogClosed_data()
{
    QTest::addColumn<QString>("ouvrir"); // what is clicked to show the box, "" for nothing
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("message"); // what the next launch tells, "" for nothing
    QTest::addColumn<QString>("montre");  // the box's text after that launch
    QTest::addColumn<QString>("imprime"); // what was printed, "" when nothing
    const QString format = QStringLiteral("Format de performance non valide");
    const QString incorrecte = QStringLiteral("Valeur incorrecte.");
    const QString temps = QStringLiteral("chkLimitePerf(0)");
    const QString pourcent = QStringLiteral("chkLimitePerf(1)");
    // The time limit typed and never left keeps what was typed: "1e3" was
    // shown 13 when the dialog came back and printed the times up to 13''.
    for (const char *t : {"1e3", "+5", ".5", "abc"})
        QTest::newRow(qPrintable(QStringLiteral("time limit %1").arg(t)))
            << temps << "txtLimitePerf" << t << format << ""
            << "";
    QTest::newRow("time limit 4500") << temps << "txtLimitePerf"
                                     << "4500"
                                     << ""
                                     << "45'00''"
                                     << "temps maxi|45'00''";
    QTest::newRow("time limit 0") << temps << "txtLimitePerf"
                                  << "0"
                                  << ""
                                  << ""
                                  << "-";
    QTest::newRow("percentage 1e3") << pourcent << "txtLimitePerf"
                                    << "1e3" << incorrecte << ""
                                    << "";
    QTest::newRow("percentage 110") << pourcent << "txtLimitePerf"
                                    << "110"
                                    << ""
                                    << "110%"
                                    << "%|110%";
    // A margin refused gets the one before back, never the refused text.
    QTest::newRow("margin 4b") << QString() << "txtMarge(0)"
                               << "4b" << incorrecte << "1"
                               << "";
}

// A box typed into, then the dialog closed without the box being left
// (Escape, the close box, "Annuler" reached without the focus), then the
// dialog opened again: the box shows what was typed and the next launch
// checks it as its leaving does, whether the box has the focus back or not.
void TestDialogueImpression::boxTypedWhenTheDialogClosed()
{
    QFETCH(QString, ouvrir);
    QFETCH(QString, boite);
    QFETCH(QString, tape);
    QFETCH(QString, message);
    QFETCH(QString, montre);
    QFETCH(QString, imprime);
    for (const int sortie : {0, 1, 2}) {
        for (const bool focusRendu : {true, false}) {
            const QString cas = QStringLiteral("way out %1, focus %2").arg(sortie).arg(focusRendu);
            Banc b;
            b.preparerListe();
            b.ouvrir(CadreImpression::ResultatsCourse);
            if (!ouvrir.isEmpty())
                b.cliquer(ouvrir);
            QLineEdit *edit = b.w<QLineEdit>(boite);
            b.dialogue().activateWindow();
            QApplication::setActiveWindow(&b.dialogue());
            edit->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, tape);
            if (sortie == 0)
                QTest::keyClick(edit, Qt::Key_Escape);
            else if (sortie == 1)
                b.dialogue().close();
            else
                b.w<QPushButton>("cmdPrinter(2)")->click();
            QVERIFY2(!b.dialogue().isVisible(), qPrintable(cas));
            b.ui.messages.clear();
            // Opened again, the box has the focus back, or another control has it.
            if (!focusRendu)
                b.w<QPushButton>("cmdPrinter(3)")->setFocus(Qt::TabFocusReason);
            b.ouvrir(CadreImpression::ResultatsCourse);
            QApplication::setActiveWindow(&b.dialogue());
            QVERIFY2(edit->text() == tape, qPrintable(cas + ": " + edit->text()));
            QVERIFY2(edit->hasFocus() == focusRendu, qPrintable(cas));
            b.w<QPushButton>("cmdPrinter(0)")->click();
            QVERIFY2(b.messages() == (message.isEmpty() ? QStringList() : QStringList{message}),
                     qPrintable(cas + ": " + b.messages().join(u'|')));
            QVERIFY2(b.objet.demandesRecues.isEmpty() == imprime.isEmpty(), qPrintable(cas));
            if (imprime.isEmpty()) {
                QVERIFY2(b.dialogue().isVisible(), qPrintable(cas));
                // Left with the focus, the box shows its display form. A
                // margin the launch refuses without it being typed is told
                // and stays as it is, to be typed again.
                b.w<QPushButton>("cmdPrinter(3)")->setFocus(Qt::TabFocusReason);
                const bool margeTelleQuelle = !focusRendu && boite.startsWith(QLatin1String("txtMarge"));
                QVERIFY2(edit->text() == (margeTelleQuelle ? tape : montre), qPrintable(cas + ": " + edit->text()));
                continue;
            }
            QVERIFY2(edit->text() == montre, qPrintable(cas + ": " + edit->text()));
            if (boite == QLatin1String("txtLimitePerf"))
                QCOMPARE(b.objet.limitesDemandees.value(0, QStringLiteral("-")), imprime);
        }
    }
}

void TestDialogueImpression::limitLeftTypedWaitsForItsFrame_data()
{
    QTest::addColumn<int>("sortie"); // 0 Escape, 1 the close box, 2 "Annuler"
    QTest::addColumn<CadreImpression>("autre");
    QTest::addColumn<TypeImpression>("code");
    const std::pair<const char *, int> sorties[] = {{"Escape", 0}, {"close box", 1}, {"Annuler", 2}};
    const std::tuple<const char *, CadreImpression, TypeImpression> autres[] = {
        {"entries", CadreImpression::Engagements, TypeImpression::EngagementEpreuve},
        {"competition results", CadreImpression::Resultats, TypeImpression::ResultatIndCompetition},
        {"press", CadreImpression::Presse, TypeImpression::ResultatPresse}};
    for (const auto &[nomSortie, sortie] : sorties)
        for (const auto &[nomAutre, cadre, code] : autres)
            QTest::newRow(
                qPrintable(QStringLiteral("%1, then the %2").arg(QLatin1String(nomSortie), QLatin1String(nomAutre))))
                << sortie << cadre << code;
}

// A time limit typed "1e3" in the race-results frame and never left, the
// dialog closed by Escape, its close box or "Annuler": a print of another
// kind neither tells about the limit, which it does not show, nor stops on
// it (it said "Format de performance non valide" as the press dialog opened,
// and the entries and competition results printed nothing at the first
// press). The next print of the race's results still checks it.
void TestDialogueImpression::limitLeftTypedWaitsForItsFrame()
{
    QFETCH(int, sortie);
    QFETCH(CadreImpression, autre);
    QFETCH(TypeImpression, code);
    const QString format = QStringLiteral("Format de performance non valide");
    Banc b;
    b.preparerListe();
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.cliquer(QStringLiteral("chkLimitePerf(0)"));
    QLineEdit *limite = b.w<QLineEdit>(QStringLiteral("txtLimitePerf"));
    b.dialogue().activateWindow();
    QApplication::setActiveWindow(&b.dialogue());
    limite->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(limite, QStringLiteral("1e3"));
    if (sortie == 0)
        QTest::keyClick(limite, Qt::Key_Escape);
    else if (sortie == 1)
        b.dialogue().close();
    else
        b.w<QPushButton>("cmdPrinter(2)")->click();
    QVERIFY(!b.dialogue().isVisible());
    QCOMPARE(b.messages(), QStringList());

    // Another kind of print: opened, then launched at the first press.
    b.ouvrir(autre, code);
    QApplication::setActiveWindow(&b.dialogue());
    QCoreApplication::processEvents();
    QCOMPARE(b.messages(), QStringList());
    b.w<QPushButton>("cmdPrinter(0)")->click();
    QCOMPARE(b.messages(), QStringList());
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    QCOMPARE(b.objet.demandesRecues.first().cadre, autre);
    QVERIFY(!b.dialogue().isVisible());

    // The race's results again: the limit shows as typed, and their launch
    // tells it once and prints nothing.
    b.ouvrir(CadreImpression::ResultatsCourse);
    QApplication::setActiveWindow(&b.dialogue());
    QCoreApplication::processEvents();
    QCOMPARE(b.messages(), QStringList());
    QCOMPARE(limite->text(), QStringLiteral("1e3"));
    b.w<QPushButton>("cmdPrinter(0)")->click();
    QCOMPARE(b.messages(), QStringList{format});
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    QVERIFY(b.dialogue().isVisible());
    QCOMPARE(limite->text(), QString());
}

void TestDialogueImpression::breakBoxesUntickEachOther()
{
    Banc b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.cliquer("cmdActionResInd(2)");
    QVERIFY(b.visible("frasOption0(0)") && !b.visible("cmdActionResInd(2)"));
    b.cliquer("chkFiltreCateg(0)");
    b.cliquer("chkFiltreEq(0)");
    b.cliquer("ChkRutptureCateg(0)");
    b.cliquer("ChkRutptureEquipe(0)");
    QVERIFY(!b.w<QCheckBox>("ChkRutptureCateg(0)")->isChecked());
    b.cliquer("ChkRutptureCateg(0)");
    QVERIFY(!b.w<QCheckBox>("ChkRutptureEquipe(0)")->isChecked());
    b.cliquer("chkFiltreCateg(0)");
    QVERIFY(!b.w<QCheckBox>("ChkRutptureCateg(0)")->isChecked());
    QVERIFY(!b.visible("frassOption0(0)"));
    // The entries frame: the page break per team only with the team break.
    b.cliquer("cmdPrinter(2)");
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    b.cliquer("cmdActionEngagement(2)");
    b.cliquer("chkFiltreEq(3)");
    b.cliquer("ChkRutptureEquipe(3)");
    QVERIFY(b.visible("chkSautPageEquipe(3)"));
    b.cliquer("chkFiltreCateg(3)");
    b.cliquer("ChkRutptureCateg(3)");
    QVERIFY(!b.w<QCheckBox>("ChkRutptureEquipe(3)")->isChecked());
    QVERIFY(!b.visible("chkSautPageEquipe(3)"));
}

void TestDialogueImpression::storedFilterApplied()
{
    Banc b;
    b.objet.filtres = {{.nofiltre = 4,
                        .nocourse = 1,
                        .nomfiltre = QStringLiteral("Filles SE JU"),
                        .categories = QStringLiteral("SE\x05JU\x05"),
                        .sexe = QStringLiteral("F")}};
    b.ouvrir(CadreImpression::ResultatsCourse);
    QComboBox *filtres = b.w<QComboBox>("cboFiltreIndiv");
    QCOMPARE(filtres->count(), 2);
    emit filtres->activated(1);
    QVERIFY(b.visible("frasOption0(0)"));
    QVERIFY(b.w<QCheckBox>("chkFiltreCateg(0)")->isChecked());
    QVERIFY(b.w<QRadioButton>("optSexe(2)")->isChecked());
    QTreeWidget *categories = b.w<QTreeWidget>("lvwCategorie(0)");
    QStringList cochees;
    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        if (categories->topLevelItem(i)->checkState(0) == Qt::Checked)
            cochees << categories->topLevelItem(i)->text(0);
    QCOMPARE(cochees, (QStringList{"JU", "SE"}));
    // A tick by the user on a category of its own reaches the clause.
    int autre = 0;
    while (autre < categories->topLevelItemCount() &&
           (categories->topLevelItem(autre)->text(0) == QLatin1String("TC") ||
            categories->topLevelItem(autre)->checkState(0) == Qt::Checked))
        ++autre;
    QVERIFY(autre < categories->topLevelItemCount());
    categories->topLevelItem(autre)->setCheckState(0, Qt::Checked);
    PrintRequest demande;
    QCOMPARE(b.fenetres->modele().GetCodeFiltreImpression(demande).params.size(), 4);
}

// "Toutes les catégories" pressed, then the seniors' box clicked: the print
// leaves the seniors out, in the race, competition and entries frames
// (the all-categories row still ticked kept them).
void TestDialogueImpression::categoryUntickedAfterEveryCategory_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<TypeImpression>("code");
    QTest::addColumn<QStringList>("clics");
    using C = CadreImpression;
    using T = TypeImpression;
    QTest::newRow("a race's results") << C::ResultatsCourse << T::ResultatIndCourse
                                      << QStringList{"cmdActionResInd(2)", "chkFiltreCateg(0)", "cmdActionResInd(0)"};
    QTest::newRow("an event's results") << C::Resultats << T::ResultatIndEpreuve
                                        << QStringList{"chkFiltreCateg(1)", "cmdActionResIndCompet(0)"};
    QTest::newRow("the entries") << C::Engagements << T::EngagementEpreuve
                                 << QStringList{"cmdActionEngagement(2)", "chkFiltreCateg(3)",
                                                "cmdActionEngagement(0)"};
}

void TestDialogueImpression::categoryUntickedAfterEveryCategory()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(TypeImpression, code);
    QFETCH(QStringList, clics);
    Banc b;
    b.preparerListe();
    b.courseAvecEquipes(2, [](int i) { return QStringLiteral("Club %1").arg(i); });
    b.ouvrirCourse(cadre, code);
    for (const QString &nom : clics)
        b.cliquer(nom);
    QCoreApplication::processEvents();
    auto *liste = b.w<QTreeWidget>(QStringLiteral("lvwCategorie(%1)").arg(indexCadre(cadre)));
    const QList<QTreeWidgetItem *> seniors = liste->findItems(QStringLiteral("SE"), Qt::MatchExactly);
    QCOMPARE(seniors.size(), 1);
    auto *zone = b.dialogue().findChild<QScrollArea *>(QStringLiteral("zoneCadres"));
    zone->ensureWidgetVisible(liste, 0, 0);
    liste->scrollToItem(seniors.first());
    QCoreApplication::processEvents();
    test::cliquerCase(*liste, liste->indexFromItem(seniors.first()));
    QCOMPARE(seniors.first()->checkState(0), Qt::Unchecked);
    QStringList cochees;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        if (liste->topLevelItem(i)->checkState(0) == Qt::Checked)
            cochees << liste->topLevelItem(i)->text(0);
    QVERIFY(cochees.contains(QStringLiteral("TC")) && cochees.contains(QStringLiteral("JU")));
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    const PrintRequest &recue = b.objet.demandesRecues.last();
    QVERIFY2(recue.filtre.sql.endsWith(QStringLiteral(" AND tAthlete.Categorie IN (") +
                                       QStringList(cochees.size(), QStringLiteral("?")).join(',') + ')'),
             qPrintable(recue.filtre.sql));
    QStringList valeurs;
    for (const QVariant &v : recue.filtre.params)
        valeurs << v.toString();
    QCOMPARE(valeurs, cochees);
    if (cadre == CadreImpression::Engagements)
        QCOMPARE(recue.engagements.impFiltreCategorie, cochees.join(','));
    QVERIFY(b.ui.messages.isEmpty());
}

void TestDialogueImpression::waysOutEndTheCycle_data()
{
    QTest::addColumn<int>("sortie");
    QTest::newRow("Annuler") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

void TestDialogueImpression::waysOutEndTheCycle()
{
    QFETCH(int, sortie);
    Banc b;
    b.preparerListe();
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    if (sortie == 0)
        b.cliquer("cmdPrinter(2)");
    else if (sortie == 1)
        QTest::keyClick(&b.dialogue(), Qt::Key_Escape);
    else
        b.dialogue().close();
    QVERIFY(!b.dialogue().isVisible());
    QVERIFY(b.espace->isEnabled());
    QCOMPARE(b.fenetres->modele().demande().code, TypeImpression::Aucun);
    QCOMPARE(b.objet.demandesRecues.size(), 0);
    QVERIFY(!b.fenetres->visualiseur());
}

void TestDialogueImpression::previewOpensTheViewer()
{
    Banc b;
    b.preparerListe();
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(0)");
    QVERIFY(!b.dialogue().isVisible());
    QVERIFY(b.espace->isEnabled());
    QVERIFY(!b.moteur->base().isOpen());
    FenetreEtat *etat = b.fenetres->visualiseur();
    QVERIFY(etat);
    QCOMPARE(b.visualiseur, QList<bool>{true});
    QCOMPARE(etat->findChild<QLabel *>("lblPage")->text(), QStringLiteral("Page 1 / 3"));
    QTest::mouseClick(etat->findChild<QPushButton *>("cmdDernierePage"), Qt::LeftButton);
    QCOMPARE(etat->findChild<QLabel *>("lblPage")->text(), QStringLiteral("Page 3 / 3"));
    QTest::mouseClick(etat->findChild<QPushButton *>("cmdPagePrecedente"), Qt::LeftButton);
    QCOMPARE(etat->page(), 1);
    etat->setZoom(200);
    QCOMPARE(etat->findChild<QComboBox *>("cboZoom")->currentText(), QStringLiteral("200 %"));
    // Saved as PDF from the viewer.
    const QString pdf = b.dir.filePath(QStringLiteral("liste.pdf"));
    b.ui.answerFile(pdf);
    QTest::mouseClick(etat->findChild<QPushButton *>("cmdPdf"), Qt::LeftButton);
    QVERIFY(qp::test::pdfText(pdf).contains(QLatin1String("Total JU :")));
    // The file is named after the print's title; nothing but the dialog
    // asks before a PDF of that name is replaced.
    QCOMPARE(b.ui.fileRequests.last().fileName, QStringLiteral("Engagements - Cross long.pdf"));
    QVERIFY(b.ui.fileRequests.last().confirmOverwrite);
    // A second print replaces the report in the same window.
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.fenetres->visualiseur(), etat);
    QCOMPARE(etat->page(), 0);
    QCOMPARE(b.visualiseur, QList<bool>{true});
    QTest::mouseClick(etat->findChild<QPushButton *>("cmdFermer"), Qt::LeftButton);
    QTRY_VERIFY(!b.fenetres->visualiseur());
    QCOMPARE(b.visualiseur, (QList<bool>{true, false}));
    QCOMPARE(b.mdi->subWindowList().size(), 1);
}

void TestDialogueImpression::printAlsoPrints()
{
    Banc b;
    b.preparerListe();
    const QString pdf = b.dir.filePath(QStringLiteral("imprime.pdf"));
    b.fenetres->imprimante().setOutputFileName(pdf);
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(1)");
    QVERIFY(b.fenetres->visualiseur());
    const QString texte = qp::test::pdfText(pdf);
    QVERIFY(texte.contains(QLatin1String("ATHLETE 60")));
    QVERIFY(texte.contains(QLatin1String("Page 3 / 3")));
    // "Imprimante ..." goes through the printer dialog; cancelling says nothing.
    int choix = 0;
    b.fenetres->dialogueImprimante = [&choix](QPrinter &) {
        ++choix;
        return false;
    };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(3)");
    QCOMPARE(choix, 1);
    QVERIFY(b.dialogue().isVisible());
    QVERIFY(b.ui.messages.isEmpty());
}

// No printer on the workstation (no print system): "Imprimer ..." says so
// and offers the PDF file; the viewer's own "Imprimer ..." too, without a
// printer dialog that would offer nothing.
void TestDialogueImpression::printWithoutAPrinter()
{
    Banc b;
    b.preparerListe();
    b.fenetres->imprimanteInstallee = [] { return false; };
    int dialogues = 0;
    b.fenetres->dialogueImprimante = [&dialogues](QPrinter &) {
        ++dialogues;
        return true;
    };
    const QString pdf = b.dir.filePath(QStringLiteral("sans imprimante.pdf"));
    b.ui.answer(Answer::Ok);
    b.ui.answerFile(pdf);
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(1)");
    FenetreEtat *etat = b.fenetres->visualiseur();
    QVERIFY(etat);
    QCOMPARE(b.ui.messages.size(), 1);
    QVERIFY2(b.ui.messages.first().text.startsWith(QStringLiteral(
                 "Aucune imprimante n'est installée sur ce poste : l'état « Engagements : Cross long »")),
             qPrintable(b.ui.messages.first().text));
    QCOMPARE(b.ui.messages.first().captions, (QStringList{"Enregistrer en PDF", "Annuler"}));
    QCOMPARE(b.ui.fileRequests.last().fileName, QStringLiteral("Engagements - Cross long.pdf"));
    QVERIFY(qp::test::pdfText(pdf).contains(QLatin1String("ATHLETE 60")));
    QVERIFY(b.ui.errorDialogs.isEmpty());

    // Declined: nothing more is said; the preview stays.
    b.ui.answer(Answer::Cancel);
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(1)");
    QCOMPARE(b.ui.messages.size(), 2);
    QCOMPARE(b.fenetres->visualiseur(), etat);

    // The viewer's button: the same offer, no printer dialog.
    const QString autre = b.dir.filePath(QStringLiteral("depuis l'aperçu"));
    b.ui.answer(Answer::Ok);
    b.ui.answerFile(autre);
    QTest::mouseClick(etat->findChild<QPushButton *>("cmdImprimer"), Qt::LeftButton);
    QCOMPARE(dialogues, 0);
    QCOMPARE(b.ui.messages.size(), 3);
    QVERIFY(qp::test::pdfText(autre + QStringLiteral(".pdf")).contains(QLatin1String("ATHLETE 60")));
    QVERIFY(b.ui.errorDialogs.isEmpty());
}

// A printer that the print system lists but that cannot be drawn on (here
// none answers): the failure names the report, the printer and the way out.
void TestDialogueImpression::printerThatCannotPrintIsNamed()
{
    Banc b;
    b.preparerListe();
    b.fenetres->imprimanteInstallee = [] { return true; };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer("cmdPrinter(1)");
    QCOMPARE(b.ui.messages.size(), 1);
    const QString message = b.ui.lastMessage();
    QVERIFY2(
        message.contains(QStringLiteral("Impossible d'imprimer l'état « Engagements : Cross long » : l'imprimante par "
                                        "défaut ne répond pas")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("enregistrez l'état en PDF")), qPrintable(message));
    // The dialog stays for another try.
    QVERIFY(b.dialogue().isVisible());
}

// A print that fails once it was asked of the printed object: the error is
// shown and the dialog stays for another try, the workspace behind it still
// disabled.
void TestDialogueImpression::failedPreparationLeavesTheDialog()
{
    Banc b;
    b.objet.preparation = [](cImpression &moteur) -> bool {
        moteur.CreerBaseImpression();
        throw Error(rt::kFileNotFound, QStringLiteral("Fichier introuvable"), QStringLiteral("test"));
    };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    QVERIFY(!b.espace->isEnabled());
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.objet.demandesRecues.size(), 1);
    QCOMPARE(b.ui.messages.size() + b.ui.errorDialogs.size(), 1);
    QVERIFY(b.dialogue().isVisible());
    QVERIFY(!b.espace->isEnabled());
    QVERIFY(!b.moteur->base().isOpen());
    QVERIFY(!b.fenetres->visualiseur());
    // "Annuler" gives the workspace back.
    b.cliquer("cmdPrinter(2)");
    QVERIFY(!b.dialogue().isVisible());
    QVERIFY(b.espace->isEnabled());
}

void TestDialogueImpression::pageTakesNoKeyWhileTheDialogIsShown_data()
{
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<bool>("echec"); // the object's preparation fails
    QTest::newRow("Aperçu") << "cmdPrinter(0)" << false;
    QTest::newRow("Imprimer") << "cmdPrinter(1)" << false;
    QTest::newRow("Aperçu that fails") << "cmdPrinter(0)" << true;
}

// Keys typed while the dialog is shown never reach the page behind it: not
// while the object prepares its print, nor while the print is laid out (the
// layout lets the windows work), nor after a launch that failed. (The page
// was enabled as soon as the print was asked of its object: a file name
// typed then went into a grid cell.)
void TestDialogueImpression::pageTakesNoKeyWhileTheDialogIsShown()
{
    QFETCH(QString, bouton);
    QFETCH(bool, echec);
    Banc b;
    b.preparerListe();
    b.fenetres->imprimante().setOutputFileName(b.dir.filePath(QStringLiteral("imprime.pdf")));
    auto *saisie = new QLineEdit(b.espace->widget());
    saisie->setObjectName(QStringLiteral("cellule"));
    int frappes = 0;
    const auto taper = [&b, saisie, &frappes] {
        if (!b.dialogue().isVisible())
            return;
        ++frappes;
        QTest::keyClicks(saisie, QStringLiteral("7"));
    };
    b.ui.onProcessEvents = taper;
    const auto preparation = b.objet.preparation;
    b.objet.preparation = [&, echec](cImpression &moteur) -> bool {
        taper();
        if (echec) {
            moteur.CreerBaseImpression();
            throw Error(rt::kFileNotFound, QStringLiteral("Fichier introuvable"), QStringLiteral("test"));
        }
        return preparation(moteur);
    };
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.cliquer(bouton);
    b.ui.onProcessEvents = {};
    QVERIFY(frappes > (echec ? 0 : 1));
    QCOMPARE(saisie->text(), QString());
    QCOMPARE(b.dialogue().isVisible(), echec);
    QCOMPARE(b.espace->isEnabled(), !echec);
    QCOMPARE(b.fenetres->visualiseur() != nullptr, !echec);
    if (echec) {
        QTest::keyClicks(saisie, QStringLiteral("77"));
        QCOMPARE(saisie->text(), QString());
        b.cliquer("cmdPrinter(2)");
    }
    QTest::keyClicks(saisie, QStringLiteral("77"));
    QCOMPARE(saisie->text(), QStringLiteral("77"));
}

// Activated again while another child window is the current one (the
// preview of an earlier print), the dialog disables that one too; closed, it
// gives every child it disabled back. (The first was left disabled: a
// preview whose buttons no longer answered.)
void TestDialogueImpression::everyChildDisabledComesBack()
{
    Banc b;
    b.preparerListe();
    QMdiSubWindow *autre = b.mdi->addSubWindow(new QWidget);
    autre->show();
    b.mdi->setActiveSubWindow(b.espace);
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    QVERIFY(!b.espace->isEnabled());
    b.mdi->setActiveSubWindow(autre);
    b.fenetres->modele().Activation();
    QVERIFY(!autre->isEnabled());
    QVERIFY(!b.espace->isEnabled());
    b.cliquer("cmdPrinter(0)");
    QVERIFY(b.fenetres->visualiseur());
    QVERIFY(b.espace->isEnabled());
    QVERIFY(autre->isEnabled());
}

void TestDialogueImpression::escapeWhileLayingOut()
{
    Banc b;
    b.preparerListe();
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.ui.pressEscapeAfter(0);
    b.cliquer("cmdPrinter(0)");
    QVERIFY(!b.fenetres->visualiseur());
    QCOMPARE(b.messages(), QStringList{"Impression interrompue."});
    QVERIFY(!b.dialogue().isVisible());
    QVERIFY(!b.moteur->base().isOpen());
}

void TestDialogueImpression::marginWithAComma()
{
    Banc b;
    b.preparerListe();
    b.ouvrir(CadreImpression::Aucune, TypeImpression::Equipes);
    b.taper("txtMarge(0)", "2,5");
    b.focus("txtMarge(0)", QEvent::FocusIn);
    b.focus("txtMarge(0)", QEvent::FocusOut);
    QCOMPARE(b.w<QLineEdit>("txtMarge(0)")->text(), QLocale().toString(2.5));
    b.taper("txtMarge(2)", "2.5");
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.objet.etat->LeftMargin, 1417.5);
    QCOMPARE(b.objet.etat->TopMargin, 1417.5);
    QCOMPARE(b.objet.etat->BottomMargin, 567.0);
}

void TestDialogueImpression::labelsWithoutFormat()
{
    Banc b;
    b.db.exec("DELETE FROM tFormatEtiquette");
    b.objet.preparation = [](cImpression &) { return true; };
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    QVERIFY(!b.visible("frasOptionEtiquette"));
    b.cliquer("chkEngagSpecif(3)");
    QVERIFY(b.visible("frasOptionEtiquette"));
    QCOMPARE(b.w<QComboBox>("cboFormatEtiq")->count(), 0);
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.messages(), QStringList{"Aucun format d'étiquette défini."});
    QVERIFY(b.dialogue().isVisible());
    QCOMPARE(b.objet.demandesRecues.size(), 0);
    QVERIFY(!b.espace->isEnabled());
    // Frame 8 gets the same check; the label options follow it there.
    b.cliquer("cmdPrinter(2)");
    b.ouvrir(CadreImpression::EngagementsEkiden, TypeImpression::EngagementEpreuve);
    b.cliquer("chkEngagEkSpecif");
    QCOMPARE(b.w<QWidget>("frasOptionEtiquette")->parentWidget(), b.w<QWidget>("fraImpOption(8)"));
    QVERIFY(b.visible("frasOptionEtiquette"));
    b.cliquer("cmdPrinter(1)");
    QCOMPARE(b.messages().size(), 2);
    QCOMPARE(b.objet.demandesRecues.size(), 0);
}

void TestDialogueImpression::placingTablePoints()
{
    Banc b;
    b.objet.preparation = [](cImpression &) { return false; };
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    QTreeWidget *pt = b.w<QTreeWidget>("lvwPT");
    QCOMPARE(pt->topLevelItemCount(), 0);
    b.cliquer("cmdActionPT(0)");
    b.cliquer("cmdActionPT(0)");
    QCOMPARE(pt->topLevelItemCount(), 2);
    QCOMPARE(pt->topLevelItem(0)->text(1), QStringLiteral("1er"));
    QCOMPARE(pt->topLevelItem(1)->text(1), QStringLiteral("2ème"));
    // The points typed in place: 0 refused, 12.5 kept as 12.
    pt->topLevelItem(0)->setText(0, QStringLiteral("0"));
    QCOMPARE(b.messages(), QStringList{"Valeur incorrecte."});
    QCOMPARE(pt->topLevelItem(0)->text(0), QStringLiteral("1"));
    pt->topLevelItem(0)->setText(0, QStringLiteral("12.5"));
    QCOMPARE(pt->topLevelItem(0)->text(0), QStringLiteral("12"));
    b.cliquer("cmdActionPT(0)");
    QCOMPARE(pt->topLevelItem(2)->text(0), QStringLiteral("1"));
    b.cliquer("cmdActionPT(1)");
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.points.keys(), (QStringList{"1P", "2P"}));
    QCOMPARE(b.points.values(), (QList<qint32>{12, 1}));
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    QCOMPARE(pt->topLevelItemCount(), 2);
    QCOMPARE(pt->topLevelItem(0)->text(0), QStringLiteral("12"));
    QCOMPARE(pt->toolTip(), QStringLiteral("Cliquer pour modifier la valeur"));
}

void TestDialogueImpression::labelFormatEditorFromTheDots()
{
    Banc b;
    b.objet.preparation = [](cImpression &) { return false; };
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    b.cliquer("chkEngagSpecif(3)");
    // The stored formats are listed from the first opening, none chosen.
    QComboBox *formats = b.w<QComboBox>("cboFormatEtiq");
    QCOMPARE(formats->count(), b.db.scalar("SELECT count(*) FROM tFormatEtiquette").toInt());
    QVERIFY(formats->count() > 0);
    QCOMPARE(formats->currentIndex(), -1);
    const qint32 choisi = b.db.scalar("SELECT noetiquette FROM tFormatEtiquette WHERE tailleetiq = 4").toInt();
    // The editor is modal: it is driven from its own loop, once it is shown.
    int ouvertures = 0;
    std::function<void(bool)> piloter = [&](bool fermerSurLigne) {
        QTimer::singleShot(0, [&, fermerSurLigne] {
            auto *editeur = qobject_cast<FenetreFormatEtiquette *>(QApplication::activeModalWidget());
            if (!editeur) {
                piloter(fermerSurLigne);
                return;
            }
            ++ouvertures;
            QCOMPARE(editeur->parentWidget(), &b.dialogue());
            QCOMPARE(editeur->windowTitle(), QStringLiteral("Format étiquette"));
            if (!fermerSurLigne) {
                editeur->close();
                return;
            }
            grid::GridModel &modele = editeur->grille().modele();
            editeur->grille().vue()->setCurrentCell(modele.rowOfKey(choisi), 0);
            QTest::mouseClick(editeur->findChild<QPushButton *>(QStringLiteral("cmdAction(2)")), Qt::LeftButton);
        });
    };
    auto ouvrirEditeur = [&](bool fermerSurLigne) {
        QCoreApplication::processEvents();
        piloter(fermerSurLigne);
        QTest::mouseClick(b.w<QPushButton>("cmdActionOptionEtiquette(0)"), Qt::LeftButton);
    };
    ouvrirEditeur(true);
    QCOMPARE(ouvertures, 1);
    QCOMPARE(formats->currentData().toInt(), choisi);
    QCOMPARE(b.fenetres->formatChoisi(), choisi);
    // Closed by its close box: the format chosen before stays.
    ouvrirEditeur(false);
    QCOMPARE(ouvertures, 2);
    QCOMPARE(formats->currentData().toInt(), choisi);
    QVERIFY(b.dialogue().isVisible());
}

void TestDialogueImpression::everyListTicksInPlace_data()
{
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<TypeImpression>("code");
    QTest::addColumn<QStringList>("clics");
    using C = CadreImpression;
    using T = TypeImpression;
    QTest::newRow("a race's results") << C::ResultatsCourse << T::ResultatIndCourse
                                      << QStringList{
                                             "cmdActionResInd(2)", "chkFiltreCateg(0)",       "optSexe(2)",
                                             "chkFiltreEq(0)",     "chkfiltreTypeLicence(0)", "chkFiltreStructure(0)"};
    QTest::newRow("an event's results") << C::Resultats << T::ResultatIndEpreuve
                                        << QStringList{"chkFiltreCateg(1)",     "optSexeResIndCompet(2)",
                                                       "chkFiltreEq(1)",        "chkfiltreTypeLicence(1)",
                                                       "chkFiltreStructure(1)", "optStructureResIndCompet(1)"};
    QTest::newRow("the entries") << C::Engagements << T::EngagementEpreuve
                                 << QStringList{"cmdActionEngagement(2)", "chkFiltreCateg(3)", "optSexeEng(2)",
                                                "chkFiltreEq(3)"};
}

// A tick changes its row where it stands, on every list of the dialog: a
// click on the last row's box (the list refilled under the click ended the
// program), Space then Down (the refilled list went back to its top).
void TestDialogueImpression::everyListTicksInPlace()
{
    QFETCH(CadreImpression, cadre);
    QFETCH(TypeImpression, code);
    QFETCH(QStringList, clics);
    Banc b;
    b.courseAvecEquipes(12, [](int i) { return QStringLiteral("Club %1").arg(i, 2, 10, QLatin1Char('0')); });
    b.ouvrirCourse(cadre, code);
    for (const QString &nom : clics)
        b.cliquer(nom);
    QCoreApplication::processEvents();
    ConfigImpression &modele = b.fenetres->modele();
    auto *zone = b.dialogue().findChild<QScrollArea *>(QStringLiteral("zoneCadres"));
    int vues = 0;
    // Every list of the dialog's declarations that the frame shows.
    for (const QString &nom : modele.noms()) {
        if (modele.controle(nom).type != TypeControle::Liste || !b.visible(nom))
            continue;
        auto *liste = b.w<QTreeWidget>(nom);
        zone->ensureWidgetVisible(liste, 0, 0);
        QCoreApplication::processEvents();
        const QString faute = test::cocherSurPlace(*liste);
        QVERIFY2(faute.isEmpty(), qPrintable(faute));
        // The dialog holds what the list shows.
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            QCOMPARE(modele.controle(nom).liste[i].checked, liste->topLevelItem(i)->checkState(0) == Qt::Checked);
        ++vues;
    }
    QCOMPARE(vues, cadre == CadreImpression::Engagements ? 2 : 4);
    QVERIFY(b.ui.messages.isEmpty());
}

// The points typed over a place change that place where it stands: the
// list is not refilled under the editor.
void TestDialogueImpression::pointsEditedInPlace()
{
    Banc b;
    b.points.insert(QStringLiteral("1P"), 10);
    b.points.insert(QStringLiteral("2P"), 8);
    b.points.insert(QStringLiteral("3P"), 6);
    b.objet.preparation = [](cImpression &) { return false; };
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    QVERIFY(QTest::qWaitForWindowActive(&b.dialogue()));
    QTreeWidget *pt = b.w<QTreeWidget>("lvwPT");
    QCOMPARE(pt->topLevelItemCount(), 3);
    const QPersistentModelIndex troisieme = pt->model()->index(2, 0);
    for (const auto &[tape, attendu] : {std::pair{"7", "7"}, std::pair{"0", "7"}, std::pair{"5.5", "6"}}) {
        QTest::mouseClick(pt->viewport(), Qt::LeftButton, {}, pt->visualRect(troisieme).center());
        auto *editeur = pt->viewport()->findChild<QLineEdit *>();
        QVERIFY(editeur);
        editeur->selectAll();
        QTest::keyClicks(editeur, QString::fromLatin1(tape));
        QTest::keyClick(editeur, Qt::Key_Return);
        // The editor hands its text over once the key is through.
        QTRY_VERIFY(!pt->viewport()->findChild<QLineEdit *>());
        QVERIFY2(troisieme.isValid(), tape);
        QCOMPARE(troisieme.data().toString(), QString::fromLatin1(attendu));
        QCOMPARE(pt->currentIndex().row(), 2);
    }
    QCOMPARE(b.messages(), QStringList{"Valeur incorrecte."});
    b.cliquer("cmdPrinter(0)");
    QCOMPARE(b.points.values(), (QList<qint32>{10, 8, 6}));
}

// The points being typed over a place, the editor left every way: a launch
// by either button takes them (checked as the edit's end checks them),
// Escape gives the old points back, "Annuler" and the close box save
// nothing, "Ajouter une place" counts down from them.
void TestDialogueImpression::pointsEditorLeftEveryWay_data()
{
    QTest::addColumn<QString>("tape"); // "" for Delete on the whole text
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("liste");         // the points shown afterwards
    QTest::addColumn<QList<qint32>>("enregistres"); // in the settings afterwards
    QTest::addColumn<bool>("ouvert");
    const QList<qint32> avant{10, 8, 6};
    const QStringList refuse{"10", "8", "6"};
    const QStringList pris{"10", "8", "9"};
    const QString incorrecte = QStringLiteral("Valeur incorrecte.");
    QTest::newRow("9, Aperçu") << "9"
                               << "cmdPrinter(0)"
                               << "" << pris << QList<qint32>{10, 8, 9} << false;
    QTest::newRow("9, Imprimer") << "9"
                                 << "cmdPrinter(1)"
                                 << "" << pris << QList<qint32>{10, 8, 9} << false;
    QTest::newRow("0, Aperçu") << "0"
                               << "cmdPrinter(0)" << incorrecte << refuse << avant << false;
    QTest::newRow("blank, Aperçu") << " "
                                   << "cmdPrinter(0)" << incorrecte << refuse << avant << false;
    QTest::newRow("nothing, Aperçu") << ""
                                     << "cmdPrinter(0)" << incorrecte << refuse << avant << false;
    QTest::newRow("9, Annuler") << "9"
                                << "cmdPrinter(2)"
                                << "" << pris << avant << false;
    QTest::newRow("9, close box") << "9"
                                  << "close"
                                  << "" << pris << avant << false;
    QTest::newRow("9, Escape") << "9"
                               << "escape"
                               << "" << refuse << avant << true;
    QTest::newRow("9, Tab") << "9"
                            << "tab"
                            << "" << pris << avant << true;
    QTest::newRow("9, Ajouter une place") << "9"
                                          << "cmdActionPT(0)"
                                          << "" << QStringList{"10", "8", "9", "8"} << avant << true;
}

void TestDialogueImpression::pointsEditorLeftEveryWay()
{
    QFETCH(QString, tape);
    QFETCH(QString, sortie);
    QFETCH(QString, message);
    QFETCH(QStringList, liste);
    QFETCH(QList<qint32>, enregistres);
    QFETCH(bool, ouvert);
    Banc b;
    b.points.insert(QStringLiteral("1P"), 10);
    b.points.insert(QStringLiteral("2P"), 8);
    b.points.insert(QStringLiteral("3P"), 6);
    b.objet.preparation = [](cImpression &) { return false; };
    b.ouvrir(CadreImpression::PlacingTable, TypeImpression::PlacingTable);
    QVERIFY(QTest::qWaitForWindowActive(&b.dialogue()));
    QTreeWidget *pt = b.w<QTreeWidget>("lvwPT");
    QTest::mouseClick(pt->viewport(), Qt::LeftButton, {}, pt->visualRect(pt->model()->index(2, 0)).center());
    auto *editeur = pt->viewport()->findChild<QLineEdit *>();
    QVERIFY(editeur);
    editeur->selectAll();
    if (tape.isEmpty())
        QTest::keyClick(editeur, Qt::Key_Delete);
    else
        QTest::keyClicks(editeur, tape);
    if (sortie == QLatin1String("escape"))
        QTest::keyClick(editeur, Qt::Key_Escape);
    else if (sortie == QLatin1String("tab"))
        QTest::keyClick(editeur, Qt::Key_Tab);
    else if (sortie == QLatin1String("close"))
        b.dialogue().close();
    else
        b.cliquer(sortie);
    // Tab takes the points and goes on to the next place's (the editor stays).
    if (sortie != QLatin1String("tab"))
        QTRY_VERIFY(!pt->viewport()->findChild<QLineEdit *>());
    QCOMPARE(b.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QStringList vus;
    for (int i = 0; i < pt->topLevelItemCount(); ++i)
        vus << pt->topLevelItem(i)->text(0);
    QCOMPARE(vus, liste);
    QCOMPARE(b.points.values(), enregistres);
    QCOMPARE(b.dialogue().isVisible(), ouvert);
}

void TestDialogueImpression::filterEditorOpensOnARace()
{
    Banc b;
    b.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'A1'), (2, 'B1'), (2, 'B2')");
    int fermetures = 0;
    b.fenetres->afficherFiltresResultat({1, QStringLiteral("Course A"), 1}, [&] { ++fermetures; });
    FenetreFiltreResultat *fenetre = b.fenetres->filtresResultat();
    QVERIFY(fenetre && fenetre->isVisible());
    QCOMPARE(fenetre->grille().modele().rowCount(), 1);
    // One window: asked for another race, it shows that race.
    b.fenetres->afficherFiltresResultat({2, QStringLiteral("Course B"), 1}, [&] { fermetures += 10; });
    QCOMPARE(b.fenetres->filtresResultat(), fenetre);
    QCOMPARE(fenetre->windowTitle(), QStringLiteral("Filtre(s) d'impression des résultats individuels : Course B"));
    QCOMPARE(fenetre->grille().modele().rowCount(), 2);
    QTest::mouseClick(fenetre->findChild<QPushButton *>(QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(fermetures, 10);

    // The program ending, or another database loaded: an edited row is
    // written first; refused, the editor stays open and the caller waits.
    b.fenetres->afficherFiltresResultat({2, QStringLiteral("Course B"), 1});
    fenetre->grille().modele().setCell(0, 0, QStringLiteral("B1 modifié"));
    b.db.exec("CREATE TRIGGER verrou BEFORE UPDATE ON tFiltreIndiv BEGIN SELECT RAISE(ABORT, 'verrouillé'); END");
    QVERIFY(!b.fenetres->fermerEditeurs());
    QVERIFY(fenetre->isVisible());
    QCOMPARE(b.ui.messages.size(), 1);
    b.db.exec("DROP TRIGGER verrou");
    QVERIFY(b.fenetres->fermerEditeurs());
    QVERIFY(!fenetre->isVisible());
    QCOMPARE(b.db.scalar("SELECT COUNT(*) FROM tFiltreIndiv WHERE nomfiltre = 'B1 modifié'").toInt(), 1);
    QVERIFY(b.fenetres->fermerEditeurs());
}

// The label format and result filter editors open centred on the main
// window, whole on an 800x600 screen, wherever the print dialog stands.
void TestDialogueImpression::editorsOpenCentredOnTheMainWindow()
{
    Banc b;
    // The 800x600 corner of the test's screen.
    const QRect ecran(b.principale.screen()->availableGeometry().topLeft(), QSize(800, 600));
    b.principale.setGeometry(ecran.x() + 60, ecran.y() + 40, 640, 480);
    const QPoint centre = b.principale.frameGeometry().center();
    const auto placee = [&](const QWidget &fenetre) {
        const QRect cadre = fenetre.frameGeometry();
        QVERIFY2(
            ecran.contains(cadre),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(cadre.x()).arg(cadre.y()).arg(cadre.width()).arg(cadre.height())));
        // Placed before the window system draws its frame: the room of a
        // frame (a border, a title bar) is kept around it.
        const int titre = fenetre.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &fenetre);
        QVERIFY2(std::abs(cadre.center().x() - centre.x()) <= 8 &&
                     std::abs(cadre.center().y() - centre.y()) <= titre + 8,
                 qPrintable(QStringLiteral("%1,%2").arg(cadre.center().x()).arg(cadre.center().y())));
    };

    b.objet.preparation = [](cImpression &) { return false; };
    b.ouvrir(CadreImpression::Engagements, TypeImpression::EngagementEpreuve);
    b.dialogue().move(ecran.topLeft());
    b.cliquer("chkEngagSpecif(3)");
    bool vu = false;
    std::function<void()> piloter = [&] {
        QTimer::singleShot(0, [&] {
            auto *editeur = qobject_cast<FenetreFormatEtiquette *>(QApplication::activeModalWidget());
            if (!editeur) {
                piloter();
                return;
            }
            vu = true;
            placee(*editeur);
            editeur->close();
        });
    };
    QCoreApplication::processEvents();
    piloter();
    QTest::mouseClick(b.w<QPushButton>("cmdActionOptionEtiquette(0)"), Qt::LeftButton);
    QVERIFY(vu);

    b.fenetres->afficherFiltresResultat({1, QStringLiteral("Course A"), 1});
    FenetreFiltreResultat *filtres = b.fenetres->filtresResultat();
    QVERIFY(filtres && filtres->isVisible());
    placee(*filtres);
}

// With every filter panel of its frame open and long lists, the dialog
// stays whole on an 800x600 and on a 1024x768 screen: what it cannot show
// at once scrolls up and down, and every control can be brought into view.
void TestDialogueImpression::fitsTheScreenWithItsFiltersOpen_data()
{
    QTest::addColumn<QRect>("ecran");
    QTest::addColumn<CadreImpression>("cadre");
    QTest::addColumn<TypeImpression>("code");
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("aAtteindre");
    using C = CadreImpression;
    using T = TypeImpression;
    const QRect petit(0, 0, 800, 600);
    const QRect moyen(800, 0, 1024, 768);
    const QStringList course = {"cmdActionResInd(2)",    "chkAffichClEq(0)", "chkFiltreCommentaire(0)",
                                "chkFiltreCateg(0)",     "chkFiltreEq(0)",   "chkfiltreTypeLicence(0)",
                                "chkFiltreStructure(0)", "chkLimitePerf(0)"};
    const QStringList finCourse = {"cboFiltreEq",         "lvwCategorie(0)",    "cmdActionResInd(0)",
                                   "ChkRutptureCateg(0)", "cmdActionResInd(1)", "ChkRutptureEquipe(0)",
                                   "lvwStructure(0)",     "cmdActionResInd(4)"};
    QTest::newRow("800x600, a race's results")
        << petit << C::ResultatsCourse << T::ResultatIndCourse << course << finCourse;
    QTest::newRow("1024x768, a race's results")
        << moyen << C::ResultatsCourse << T::ResultatIndCourse << course << finCourse;
    const QStringList engagements = {"cmdActionEngagement(2)", "chkFiltreCommentaire(3)", "chkFiltreCateg(3)",
                                     "chkFiltreEq(3)", "ChkRutptureEquipe(3)"};
    const QStringList finEngagements = {"lvwCategorie(3)", "cmdActionEngagement(0)", "lvwEquipe(3)",
                                        "cmdActionEngagement(1)", "chkSautPageEquipe(3)"};
    QTest::newRow("800x600, the entries")
        << petit << C::Engagements << T::EngagementEpreuve << engagements << finEngagements;
    QTest::newRow("1024x768, the entries")
        << moyen << C::Engagements << T::EngagementEpreuve << engagements << finEngagements;
    QTest::newRow("800x600, an event's results")
        << petit << C::Resultats << T::ResultatIndEpreuve
        << QStringList{"chkFiltreCateg(1)", "chkFiltreEq(1)", "chkfiltreTypeLicence(1)", "chkFiltreStructure(1)"}
        << QStringList{"cmdActionResIndCompet(0)", "cmdActionResIndCompet(1)", "lvwTypeLicence(1)",
                       "cmdActionResIndCompet(4)"};
}

void TestDialogueImpression::fitsTheScreenWithItsFiltersOpen()
{
    QFETCH(QRect, ecran);
    QFETCH(CadreImpression, cadre);
    QFETCH(TypeImpression, code);
    QFETCH(QStringList, clics);
    QFETCH(QStringList, aAtteindre);
    Banc b;
    // Thirty teams with a result in the race, entered in its event.
    b.courseAvecEquipes(30, [](int i) { return QStringLiteral("ATHLÉTIC CLUB DE BOULOGNE-BILLANCOURT %1").arg(i); });
    b.principale.setGeometry(ecran.x() + 20, ecran.y() + 40, ecran.width() - 40, ecran.height() - 80);
    QCoreApplication::processEvents();
    QCOMPARE(b.principale.screen()->availableGeometry(), ecran);
    b.ouvrirCourse(cadre, code);
    for (const QString &nom : clics)
        b.cliquer(nom);
    QCoreApplication::processEvents();
    DialogueImpression &dialogue = b.dialogue();
    QVERIFY2(ecran.contains(dialogue.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(dialogue.frameGeometry().x())
                                                                      .arg(dialogue.frameGeometry().y())
                                                                      .arg(dialogue.frameGeometry().width())
                                                                      .arg(dialogue.frameGeometry().height())));
    const QStringList dehors = qp::test::controlsOutside(dialogue);
    QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(", ")));
    // Each control in view once the frames are scrolled to it.
    auto *zone = dialogue.findChild<QScrollArea *>(QStringLiteral("zoneCadres"));
    for (const QString &nom : aAtteindre) {
        QWidget *w = b.w<QWidget>(nom);
        QVERIFY2(w->isVisibleTo(&dialogue), qPrintable(nom));
        if (zone)
            zone->ensureWidgetVisible(w, 0, 0);
        QCoreApplication::processEvents();
        const QRect vu(w->mapTo(&dialogue, QPoint(0, 0)), w->size());
        const QRect visible =
            zone ? QRect(zone->viewport()->mapTo(&dialogue, QPoint(0, 0)), zone->viewport()->size()) : dialogue.rect();
        QVERIFY2(visible.contains(vu), qPrintable(nom));
    }
}

// The dialog sets its frame up again each time it becomes the active
// window, coming back from another window of the program: the filters are
// collapsed and unticked, the lists filled afresh; coming back from a box
// the program shows, nothing changes.
void TestDialogueImpression::setUpAgainAtEachActivation()
{
    Banc b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    b.cliquer("cmdActionResInd(2)");
    b.cliquer("chkFiltreCateg(0)");
    QVERIFY(b.visible("frasOption0(0)"));
    QComboBox *challenge = b.w<QComboBox>("cboTypeParticipant(0)");
    QCOMPARE(challenge->count(), 0);
    b.db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'A', 'CLUB')");
    const auto activer = [&](QWidget &fenetre) {
        fenetre.activateWindow();
        QTRY_VERIFY(fenetre.isActiveWindow());
    };
    // A box over the dialog: nothing is set up again.
    QMessageBox boite(QMessageBox::Information, QStringLiteral("Impression"), QStringLiteral("Une boîte"),
                      QMessageBox::Ok, &b.dialogue());
    boite.show();
    activer(boite);
    boite.hide();
    activer(b.dialogue());
    QVERIFY(b.w<QCheckBox>("chkFiltreCateg(0)")->isChecked());
    QVERIFY(b.visible("frasOption0(0)"));
    // The main window, then the dialog again: set up anew.
    activer(b.principale);
    activer(b.dialogue());
    QVERIFY(!b.w<QCheckBox>("chkFiltreCateg(0)")->isChecked());
    QVERIFY(!b.visible("frasOption0(0)"));
    QVERIFY(b.visible("cmdActionResInd(2)"));
    QCOMPARE(challenge->count(), 1);
    QVERIFY(!b.espace->isEnabled());
    // Without an active child window in the main window, the request ends.
    b.mdi->removeSubWindow(b.espace);
    activer(b.principale);
    b.dialogue().activateWindow();
    QTRY_VERIFY(!b.dialogue().isVisible());
    QCOMPARE(b.fenetres->modele().demande().code, TypeImpression::Aucun);
}

// "classement par équipe sous les résultats" shows the stored team filters
// under a caption of their own.
void TestDialogueImpression::teamFilterListIsNamed()
{
    Banc b;
    b.ouvrir(CadreImpression::ResultatsCourse);
    QVERIFY(!b.visible("cboFiltreEq"));
    b.cliquer("chkAffichClEq(0)");
    QVERIFY(b.visible("cboFiltreEq"));
    QCOMPARE(qp::test::caption(b.w<QWidget>("cboFiltreEq")), QStringLiteral("filtre(s) d'équipe enregistré(s)"));
}

int main(int argc, char **argv)
{
    // Headless, two screens side by side: 800x600, where the program runs
    // first, and 1024x768.
    QTemporaryDir ecrans;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = ecrans.filePath(QStringLiteral("ecrans.json"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(R"({"screens": [{"name": "800x600", "x": 0, "y": 0, "width": 800, "height": 600,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                {"name": "1024x768", "x": 800, "y": 0, "width": 1024, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return 2;
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TestDialogueImpression t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_dialogueimpression.moc"
