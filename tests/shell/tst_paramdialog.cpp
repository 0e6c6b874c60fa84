#include "core/ParametresPoste.h"
#include "core/ProgramSettings.h"
#include "core/RegistryStore.h"
#include "shell/ParamDialog.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "testsupport/WidgetTexts.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace qp;
using namespace qp::test;

// The "Paramètres" dialog over a settings file of its own, driven as a user
// would.
class TestParamDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void datesChecked_data();
    void datesChecked();
    void defaultLegsAndTheirSave();
    void legNameWithUnderscoreRefused();
    void legDistanceIsItsDigitsAlone_data();
    void legDistanceIsItsDigitsAlone();
    void stepsBeforeARefusalAreSaved();
    void pictureChosenAmongImages();
    void lastLegRemoved();
    void legDroppedOntoAnother_data();
    void legDroppedOntoAnother();
    void strayDropLeavesTheChosenLeg_data();
    void strayDropLeavesTheChosenLeg();
    void usableOnAnSvgaScreen();

private:
    QLineEdit *boite(const QString &name) { return m_dialog->findChild<QLineEdit *>(name); }
    void clic(int index)
    {
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QString("cmdAction(%1)").arg(index)), Qt::LeftButton);
    }
    void taper(const QString &name, const QString &text)
    {
        QLineEdit *e = boite(name);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // A leg clicked, dragged over the row `survol` and dropped on the row
    // `depot` (-1: below the rows).
    void glisser(int source, int survol, int depot)
    {
        QTreeWidget *l = m_dialog->listeEkiden();
        const QPoint de = l->visualItemRect(l->topLevelItem(source)).center();
        const auto point = [&](int ligne) {
            return ligne >= 0 ? l->visualItemRect(l->topLevelItem(ligne)).center()
                              : QPoint(de.x(), l->viewport()->height() - 2);
        };
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, de);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, de);
        QMimeData mime;
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entree(de, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &entree);
        for (const int ligne : {survol, depot}) {
            QDragMoveEvent survolee(point(ligne), actions, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &survolee);
        }
        QDropEvent drop(point(depot), actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(l->viewport(), &drop);
    }
    QStringList legs() const
    {
        QStringList n;
        for (int i = 0; i < m_dialog->listeEkiden()->topLevelItemCount(); ++i)
            n << m_dialog->listeEkiden()->topLevelItem(i)->text(0);
        return n;
    }

    std::unique_ptr<TempInstall> m_install;
    std::unique_ptr<ProgramSettings> m_settings;
    ScriptedInteraction m_ui;
    std::unique_ptr<shell::ParamDialog> m_dialog;
};

void TestParamDialog::init()
{
    m_install = std::make_unique<TempInstall>();
    m_settings = std::make_unique<ProgramSettings>(m_install->settingsFile());
    m_settings->SetDebutSaisonJour(m_ui, 1);
    m_settings->SetDebutSaisonMois(m_ui, 11);
    m_settings->SetChgtCategJour(m_ui, 1);
    m_settings->SetChgtCategMois(m_ui, 1);
    m_settings->SetDicoEkiden(m_ui, LibellesEkidenDefaut(), DistancesEkidenDefaut());
    m_ui = {};
    m_dialog = std::make_unique<shell::ParamDialog>(*m_settings, m_ui, QDate(2024, 3, 10));
    m_dialog->charger();
}

void TestParamDialog::cleanup()
{
    m_dialog.reset();
    m_settings.reset();
    m_install.reset();
}

void TestParamDialog::usableOnAnSvgaScreen()
{
    const QStringList defauts = unusableOnScreen(*m_dialog, QSize(800, 600));
    QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
    // A fixed border: the window system is told to keep the dialog's size
    // (a window whose smallest and largest sizes are one offers neither
    // resizing nor maximising), and no resizing changes it.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    const QSize taille = m_dialog->size();
    QCOMPARE(m_dialog->windowHandle()->minimumSize(), taille);
    QCOMPARE(m_dialog->windowHandle()->maximumSize(), taille);
    for (const QSize autre : {taille + QSize(100, 100), taille - QSize(100, 100)}) {
        m_dialog->resize(autre);
        QCOMPARE(m_dialog->size(), taille);
    }
}

void TestParamDialog::datesChecked_data()
{
    QTest::addColumn<QString>("jour");
    QTest::addColumn<QString>("mois");
    QTest::addColumn<bool>("saison"); // typed in the season start, else in the category change
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("moisStocke");
    QTest::newRow("1/11") << "1"
                          << "11" << true << 0 << 11;
    QTest::newRow("day with a zero") << "01"
                                     << "11" << true << 644 << 0;
    QTest::newRow("month with a zero") << "1"
                                       << "01" << true << 0 << 1;
    QTest::newRow("31/2") << "31"
                          << "2" << true << 644 << 0;
    QTest::newRow("29/2 of a leap year") << "29"
                                         << "2" << true << 0 << 2;
    QTest::newRow("13/12") << "13"
                           << "12" << false << 0 << 12;
    QTest::newRow("12/13") << "12"
                           << "13" << false << 658 << 0;
    QTest::newRow("empty day") << ""
                               << "3" << false << 658 << 0;
    // A month is its digits alone: "+5" was May.
    for (const char *mois : {"+5", "5."})
        QTest::newRow(qPrintable(QStringLiteral("month %1").arg(mois))) << "1" << mois << true << 644 << 0;
    QTest::newRow("month with blanks around") << "1"
                                              << " 5" << false << 0 << 5;
}

void TestParamDialog::datesChecked()
{
    QFETCH(QString, jour);
    QFETCH(QString, mois);
    QFETCH(bool, saison);
    QFETCH(int, message);
    QFETCH(int, moisStocke);
    const QString nom = saison ? "txtSaison" : "txtChgtCateg";
    taper(nom + "(0)", jour);
    taper(nom + "(1)", mois);
    clic(2);
    if (message == 0) {
        QVERIFY(m_ui.messageTexts().isEmpty());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
        QCOMPARE(saison ? m_settings->GetDebutSaisonMois() : m_settings->GetChgtCategMois(), moisStocke);
        QCOMPARE(saison ? m_settings->startup.debutSaisonMois : m_settings->startup.chgtCategMois, moisStocke);
    } else {
        QVERIFY(!m_ui.messageTexts().isEmpty());
        QVERIFY(m_ui.messageTexts().last().startsWith(message == 644 ? "Format de saison incorrect."
                                                                     : "Format de Changement de catégorie incorrect."));
        // Nothing saved.
        QCOMPARE(m_settings->GetDebutSaisonMois(), 11);
        QCOMPARE(m_settings->GetChgtCategMois(), 1);
    }
}

void TestParamDialog::defaultLegsAndTheirSave()
{
    QTreeWidget *l = m_dialog->listeEkiden();
    QCOMPARE(l->topLevelItemCount(), 6);
    QCOMPARE(l->topLevelItem(0)->text(0), QString("5km"));
    QCOMPARE(l->topLevelItem(5)->text(1), QString("7195"));
    QCOMPARE(l->topLevelItem(5)->text(2), QString("06"));
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("5km"));
    // The third row goes, a row is added and named.
    l->setCurrentItem(l->topLevelItem(2));
    clic(7);
    clic(6);
    QCOMPARE(l->topLevelItemCount(), 6);
    QCOMPARE(l->topLevelItem(5)->text(2), QString("07"));
    QCOMPARE(l->topLevelItem(5)->text(1), QString("0"));
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("nom course"));
    taper("txtEkiden(0)", "Relais final");
    taper("txtEkiden(1)", "2195");
    clic(2);
    QVERIFY(m_ui.messageTexts().isEmpty());
    const OrderedMap<QString> noms = m_settings->GetListeParcoursEkiden();
    QCOMPARE(noms.keys(), (QStringList{"1_Ekiden", "2_Ekiden", "3_Ekiden", "4_Ekiden", "5_Ekiden", "6_Ekiden"}));
    QCOMPARE(noms.value("6_Ekiden"), QString("Relais final"));
    QCOMPARE(m_settings->GetListeDistanceEkiden().value("6_Ekiden"), QString("2195"));
    QCOMPARE(m_settings->startup.libelleEkiden.value("6_Ekiden"), QString("Relais final"));
}

void TestParamDialog::legNameWithUnderscoreRefused()
{
    taper("txtEkiden(0)", "A_B");
    taper("txtSaison(0)", "2");
    clic(2);
    QCOMPARE(m_ui.messageTexts().last(), kNomEkidenSouligne);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_settings->GetListeParcoursEkiden().value("1_Ekiden"), QString("5km"));
    QCOMPARE(m_settings->GetListeDistanceEkiden().value("1_Ekiden"), QString("5000"));
    // The season start, checked before the legs, is saved.
    QCOMPARE(m_settings->GetDebutSaisonJour(), 2);
}

void TestParamDialog::legDistanceIsItsDigitsAlone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // "!": refused, the legs kept
    // A leg distance is a number of metres: "5km", "-1" or "1e3" were written
    // and read back as the number they begin with.
    for (const char *t : {"5km", "-1", "+5", "1e3", "12,5"})
        QTest::newRow(t) << t << "!";
    QTest::newRow("digits") << "4195"
                            << "4195";
    QTest::newRow("blanks around") << " 4195 "
                                   << "4195";
    // An empty distance is none, read back as 0.
    QTest::newRow("empty") << ""
                           << "0";
}

void TestParamDialog::legDistanceIsItsDigitsAlone()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QTreeWidget *l = m_dialog->listeEkiden();
    l->setCurrentItem(l->topLevelItem(2));
    QLineEdit *distance = boite("txtEkiden(1)");
    distance->selectAll();
    QTest::keyClick(distance, Qt::Key_Backspace);
    QTest::keyClicks(distance, typed);
    taper("txtSaison(0)", "2");
    clic(2);
    if (stored == QLatin1String("!")) {
        QCOMPARE(m_ui.messageTexts(), QStringList{"Valeur incorrecte.\r\n"});
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QCOMPARE(m_settings->GetListeDistanceEkiden().value("3_Ekiden"), QString("5000"));
        // The cursor goes to the distance of the leg at fault.
        QCOMPARE(l->currentItem(), l->topLevelItem(2));
        QCOMPARE(boite("txtEkiden(1)")->text(), typed);
        // The season start, checked before the legs, is saved.
        QCOMPARE(m_settings->GetDebutSaisonJour(), 2);
        return;
    }
    QVERIFY2(m_ui.messageTexts().isEmpty(), qPrintable(m_ui.messageTexts().join(u'|')));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(m_settings->GetListeDistanceEkiden().value("3_Ekiden"), stored);
}

// Each value is written as its step passes: a refused category change keeps
// the pictures and the season start just written, and the focus goes to
// the category change day.
void TestParamDialog::stepsBeforeARefusalAreSaved()
{
    const QString image = m_install->path("gauche.png");
    QImage carre(8, 8, QImage::Format_RGB32);
    carre.fill(Qt::red);
    QVERIFY(carre.save(image));
    m_settings->SetImgEtatG(m_ui, image);
    m_dialog->charger();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    clic(4); // "Aucune" for the left picture
    taper("txtSaison(0)", "2");
    taper("txtChgtCateg(0)", "12");
    taper("txtChgtCateg(1)", "13");
    clic(2);
    QVERIFY(m_ui.messageTexts().last().startsWith("Format de Changement de catégorie incorrect."));
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(m_settings->GetImgEtatG(), QString(" "));
    QCOMPARE(m_settings->startup.imgEtatG, QString(" "));
    QCOMPARE(m_settings->GetDebutSaisonJour(), 2);
    QCOMPARE(m_settings->startup.debutSaisonJour, 2);
    QCOMPARE(m_settings->GetChgtCategJour(), 1);
    QCOMPARE(m_settings->GetChgtCategMois(), 1);
    QVERIFY(boite("txtChgtCateg(0)")->hasFocus());
}

// "..." offers the report pictures the reports take, from the program's folder.
void TestParamDialog::pictureChosenAmongImages()
{
    m_ui.answerFile(QString());
    clic(0);
    QCOMPARE(m_ui.fileRequests.size(), 1);
    QCOMPARE(m_ui.fileRequests.last().title, QString("Entete des états"));
    QCOMPARE(m_ui.fileRequests.last().filter, QString("Images (*.bmp *.gif *.jpg)"));
}

// The last leg removed leaves the boxes as they were; "Ajouter" then makes
// leg 01, its distance box empty while the row shows 0.
void TestParamDialog::lastLegRemoved()
{
    QTreeWidget *l = m_dialog->listeEkiden();
    while (l->topLevelItemCount() > 1)
        clic(7);
    QCOMPARE(l->topLevelItem(0)->text(0), QString("7km"));
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("7km"));
    clic(7);
    QCOMPARE(l->topLevelItemCount(), 0);
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("7km"));
    QCOMPARE(boite("txtEkiden(1)")->text(), QString("7195"));
    // No row chosen: typing changes nothing.
    taper("txtEkiden(0)", "Seul");
    QCOMPARE(l->topLevelItemCount(), 0);
    clic(6);
    QCOMPARE(l->topLevelItemCount(), 1);
    QCOMPARE(l->topLevelItem(0)->text(0), QString("nom course"));
    QCOMPARE(l->topLevelItem(0)->text(1), QString("0"));
    QCOMPARE(l->topLevelItem(0)->text(2), QString("01"));
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("nom course"));
    QVERIFY(boite("txtEkiden(1)")->text().isEmpty());
}

void TestParamDialog::legDroppedOntoAnother_data()
{
    QTest::addColumn<bool>("noms"); // the legs renamed L1 to L6 first
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("cible"); // -1: dropped below the rows
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QStringList>("ordres");
    const QStringList ordres = {"01", "02", "03", "04", "05", "06"};
    QTest::newRow("upwards") << true << 4 << 1 << QStringList{"L1", "L5", "L2", "L3", "L4", "L6"} << ordres;
    QTest::newRow("downwards") << true << 1 << 4 << QStringList{"L1", "L3", "L4", "L5", "L2", "L6"} << ordres;
    QTest::newRow("onto itself") << true << 2 << 2 << QStringList{"L1", "L2", "L3", "L4", "L5", "L6"} << ordres;
    QTest::newRow("below the rows") << true << 2 << -1 << QStringList{"L1", "L2", "L3", "L4", "L5", "L6"} << ordres;
    // Two legs of the same name are not told apart.
    QTest::newRow("same name") << false << 0 << 4 << QStringList{"5km", "10km", "5km", "10km", "5km", "7km"} << ordres;
}

void TestParamDialog::legDroppedOntoAnother()
{
    QFETCH(bool, noms);
    QFETCH(int, source);
    QFETCH(int, cible);
    QFETCH(QStringList, liste);
    QFETCH(QStringList, ordres);
    QTreeWidget *l = m_dialog->listeEkiden();
    if (noms)
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            l->topLevelItem(i)->setText(0, QString("L%1").arg(i + 1));
    m_dialog->show();
    // Pressed, then dropped where the pointer is.
    glisser(source, cible, cible);
    QStringList numeros;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        numeros << l->topLevelItem(i)->text(2);
    QCOMPARE(legs(), liste);
    QCOMPARE(numeros, ordres);
    // The moved leg is the clicked one; the save numbers the legs as listed.
    QCOMPARE(l->selectedItems().size(), 1);
    QCOMPARE(boite("txtEkiden(0)")->text(), l->selectedItems().first()->text(0));
    clic(2);
    QVERIFY(m_ui.messageTexts().isEmpty());
    const OrderedMap<QString> stockes = m_settings->GetListeParcoursEkiden();
    QStringList lus;
    for (const QString &cle : stockes.keys())
        lus << stockes.value(cle);
    QCOMPARE(lus, liste);
}

void TestParamDialog::strayDropLeavesTheChosenLeg_data()
{
    QTest::addColumn<bool>("supprimer"); // "Supprimer", or a name typed
    QTest::addColumn<QStringList>("liste");
    QTest::newRow("renamed") << false << QStringList{"L1", "Relais", "L3", "L4", "L5", "L6"};
    QTest::newRow("removed") << true << QStringList{"L1", "L3", "L4", "L5", "L6"};
}

// Leg 2 dragged over leg 5 and dropped where no leg is: nothing moves, and
// leg 2, still shown in the boxes, is the one they rename and "Supprimer"
// removes.
void TestParamDialog::strayDropLeavesTheChosenLeg()
{
    QFETCH(bool, supprimer);
    QFETCH(QStringList, liste);
    QTreeWidget *l = m_dialog->listeEkiden();
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        l->topLevelItem(i)->setText(0, QString("L%1").arg(i + 1));
    m_dialog->show();
    glisser(1, 4, -1);
    QCOMPARE(legs(), (QStringList{"L1", "L2", "L3", "L4", "L5", "L6"}));
    QCOMPARE(boite("txtEkiden(0)")->text(), QString("L2"));
    if (supprimer)
        clic(7);
    else
        taper("txtEkiden(0)", "Relais");
    QCOMPARE(legs(), liste);
}

QTEST_MAIN(TestParamDialog)
#include "tst_paramdialog.moc"
