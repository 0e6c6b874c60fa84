#include "grid/ui/KeyHold.h"
#include "platform/Error.h"
#include "shell/ErrorDialog.h"
#include "shell/QtInteraction.h"
#include "testsupport/GridTyping.h"
#include "testsupport/WidgetTexts.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstring>

using namespace qp;
using namespace qp::shell;

class TestErrorDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsStoredValues();
    void numberZeroKeepsTitle();
    void okCloses();
    void portOpensTheDialog();
    void boxOpensOverTheActiveWindow();
    void keysTypedBeforeABoxCanBeReadNeverAnswerIt_data();
    void keysTypedBeforeABoxCanBeReadNeverAnswerIt();
    void keysTypedAheadAndDroppedAreSaid_data();
    void keysTypedAheadAndDroppedAreSaid();
    void keysSentToTheWindowUnderTheBoxAreSaid_data();
    void keysSentToTheWindowUnderTheBoxAreSaid();
};

void TestErrorDialog::showsStoredValues()
{
    ErrorDialog d;
    d.setPassNomFonction("CalculerPlace");
    d.setPassNumErreur(customError(637));
    d.setPassLibErreur("L'athlète participe déjà à cette course\r\n");
    d.setPassCommentaires("Course 3");
    QCOMPARE(d.PassNumErreur(), qint32(-2147220867));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QString("Erreur N°-2147220867"));
    QCOMPARE(d.findChild<QLabel *>("lblFonction")->text(), QString("CalculerPlace"));
    QCOMPARE(d.findChild<QLabel *>("lblErreur")->text(), QString("L'athlète participe déjà à cette course\r\n"));
    QCOMPARE(d.findChild<QLabel *>("lblCommentaires")->text(), QString("Course 3"));
    QVERIFY(d.findChild<QLabel *>("lbl4")->isVisible());
    QCOMPARE(d.findChild<QLabel *>("lbl4")->text(), QString("Commentaires"));
    QVERIFY(d.isModal());
    const QStringList defauts = test::unusableOnScreen(d, QSize(800, 600));
    QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
}

void TestErrorDialog::numberZeroKeepsTitle()
{
    ErrorDialog d;
    d.setPassLibErreur("x");
    d.show();
    QCOMPARE(d.windowTitle(), QString("Une erreur est survenue"));
    QVERIFY(!d.findChild<QLabel *>("lbl4")->isVisible());
}

void TestErrorDialog::okCloses()
{
    ErrorDialog d;
    d.show();
    auto *ok = d.findChild<QPushButton *>("cmdOK");
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestErrorDialog::portOpensTheDialog()
{
    QtInteraction port;
    QString title;
    test::quandLaBoiteEstOuverte([&](bool) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<ErrorDialog *>(w); d && d->isVisible()) {
                title = d->windowTitle();
                d->findChild<QPushButton *>("cmdOK")->click();
            }
    });
    port.errorDialog("ImporterJury", 11, "Division par zéro", "");
    QCOMPARE(title, QString("Erreur N°11"));
}

// A box raised from a window of its own (the podium window) belongs to that
// window, so the window stays in front of the main window once it closes.
void TestErrorDialog::boxOpensOverTheActiveWindow()
{
    QMainWindow main;
    main.show();
    QWidget podiums;
    podiums.show();
    QApplication::setActiveWindow(&podiums);
    QVERIFY(QTest::qWaitForWindowActive(&podiums));
    QtInteraction port;
    port.setMainWindow(&main);
    QWidget *parent = nullptr;
    test::quandLaBoiteEstOuverte([&](bool) {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            box->accept();
        }
    });
    port.message({.text = QStringLiteral("Aucun podium.")});
    QCOMPARE(parent, &podiums);
}

namespace
{
// The widget under a box: records the keys the box offers back (taken from
// it as typed before it could be read), and takes them when asked to, as a
// grid holding its keys does.
class Dessous : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    bool prend = true;
    QString offertes;  // the text of the presses offered
    int relachees = 0; // the releases offered

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != grid::ui::ToucheAvance::typeEvenement())
            return QLineEdit::event(e);
        const QKeyEvent &k = static_cast<grid::ui::ToucheAvance *>(e)->touche();
        if (k.type() == QEvent::KeyPress)
            offertes += k.key() == Qt::Key_Return ? QStringLiteral("\n") : k.text();
        else
            ++relachees;
        if (prend)
            e->accept();
        return true;
    }
};

} // namespace

void TestErrorDialog::keysTypedBeforeABoxCanBeReadNeverAnswerIt_data()
{
    QTest::addColumn<QString>("boite");  // question, erreur (the error dialog) or saisie (an input box)
    QTest::addColumn<QString>("avance"); // typed at a stretch after the key that opened the box
    QTest::addColumn<QString>("lue");    // typed once the box is read, after a pause
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<QString>("offertes"); // the keys the box gave back to the window under it
    // The bib's Return opened a refusal; its time and Return followed.
    QTest::newRow("question, the time typed after the bib") << "question"
                                                            << "3745\n"
                                                            << "\x1b"
                                                            << "Non"
                                                            << "3745\n";
    QTest::newRow("question read, Return") << "question"
                                           << "3745\n"
                                           << "\n"
                                           << "Oui"
                                           << "3745\n";
    QTest::newRow("question, letters typed ahead") << "question"
                                                   << "ab"
                                                   << "\n"
                                                   << "Oui"
                                                   << "ab";
    QTest::newRow("nothing typed before") << "question"
                                          << ""
                                          << "\n"
                                          << "Oui"
                                          << "";
    QTest::newRow("error dialog") << "erreur"
                                  << "5400\n"
                                  << "\n"
                                  << "fermée"
                                  << "5400\n";
    // An input box takes text, but not the text typed before it was read.
    QTest::newRow("input box") << "saisie"
                               << "3745\n"
                               << "12\n"
                               << "12"
                               << "3745\n";
}

// Keys typed with no pause after the key that opens a box (a time after a
// bib refused) come while it opens: they never answer it (its Return closed
// it before anyone read it, the time gone with no word). They go back to the
// window under it, and the box says so with its note; a key typed after a
// pause answers it.
void TestErrorDialog::keysTypedBeforeABoxCanBeReadNeverAnswerIt()
{
    QFETCH(QString, boite);
    QFETCH(QString, avance);
    QFETCH(QString, lue);
    QFETCH(QString, reponse);
    QFETCH(QString, offertes);
    QMainWindow principale;
    auto *dessous = new Dessous(&principale);
    principale.setCentralWidget(dessous);
    principale.show();
    QVERIFY(QTest::qWaitForWindowActive(&principale));
    dessous->setFocus();
    QtInteraction port;
    port.setMainWindow(&principale);
    quint64 temps = 100000;
    // The key that opens the box.
    if (!avance.isEmpty())
        test::toucheA(QLatin1Char('\n'), temps);
    const QString note("Ce qui a été saisi après ce dossard n'a pas été pris en compte.");
    bool prete = false, ouverte = false, restee = false;
    QString texteAvant, texteApres;
    test::quandLaBoiteEstOuverte([&](bool estPrete) {
        prete = estPrete;
        auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        texteAvant = mb ? mb->text() : QString();
        if (prete) {
            for (const QChar c : avance)
                test::toucheA(c, temps += 30);
            QApplication::processEvents();
            ouverte = QApplication::activeModalWidget() != nullptr;
            texteApres = mb ? mb->text() : QString();
            // Read, then answered.
            temps += 1500;
            for (const QChar c : lue)
                test::toucheA(c, temps += 30);
            QApplication::processEvents();
        }
        // A box the keys did not answer is closed here, so that the test ends.
        if (QWidget *m = QApplication::activeModalWidget()) {
            restee = true;
            m->close();
        }
    });
    QString obtenue;
    if (boite == "question") {
        // As the central error handler composes it, a line break at its end.
        const Answer a = port.message({.text = "L'athlète participe déjà à cette course\r\n",
                                       .buttons = Buttons::YesNo,
                                       .icon = Icon::Question,
                                       .noteSaisieAvance = note});
        obtenue = a == Answer::Yes ? "Oui" : a == Answer::No ? "Non" : "autre";
    } else if (boite == "erreur") {
        port.errorDialog("SaisieDossardResultat", 637, "L'athlète participe déjà à cette course", "");
        obtenue = "fermée";
    } else {
        obtenue = port.input("Dossard :", "", "").value_or("(annulée)");
    }
    QVERIFY(prete);
    QVERIFY2(ouverte, "a key typed before the box could be read answered it");
    QVERIFY2(!restee, "the key typed once the box was read did not answer it");
    QCOMPARE(obtenue, reponse);
    QCOMPARE(dessous->offertes, offertes);
    QCOMPARE(dessous->relachees, static_cast<int>(offertes.size()));
    // Nothing reached the window under the box as typed there.
    QCOMPARE(dessous->text(), QString());
    if (boite == "question") {
        QCOMPARE(texteAvant, QString("L'athlète participe déjà à cette course\n"));
        QCOMPARE(texteApres, avance.isEmpty() ? texteAvant : texteAvant + note);
    }
}

void TestErrorDialog::keysTypedAheadAndDroppedAreSaid_data()
{
    QTest::addColumn<QString>("boite");   // refus (a box of the program), saisie (an input box), erreur (the dialog)
    QTest::addColumn<bool>("prend");      // a hold under the box takes the keys it offers
    QTest::addColumn<QString>("avant");   // typed before the box opened, not read yet by then
    QTest::addColumn<QString>("pendant"); // typed at a stretch once it shows
    QTest::addColumn<bool>("dite");       // the box says that what was typed was not taken
    // "1e3" refused, then the next time and Return typed with no pause.
    QTest::newRow("typed while it opens, dropped") << "refus" << false << ""
                                                   << "1108\n"
                                                   << true;
    QTest::newRow("typed while it opens, held under it") << "refus" << true << ""
                                                         << "1108\n"
                                                         << false;
    QTest::newRow("typed before it opened, dropped") << "refus" << false << "1108\n"
                                                     << "" << true;
    QTest::newRow("typed before it opened, held under it") << "refus" << true << "1108\n"
                                                           << "" << false;
    QTest::newRow("nothing typed ahead") << "refus" << false << ""
                                         << "" << false;
    QTest::newRow("input box, typed before it opened") << "saisie" << false << "1108\n"
                                                       << "" << true;
    QTest::newRow("error dialog, typed while it opens") << "erreur" << false << ""
                                                        << "1108\n"
                                                        << true;
}

// A box with no note of its own that drops keys typed ahead of it (no hold
// under it took them) says so under its text: typed before it opened and
// not read yet (their window takes no key under the box: they were gone
// unseen), or while it opened. Keys a hold took are not lost: nothing said.
// Either way none answers the box, nor reaches the window as typed there.
void TestErrorDialog::keysTypedAheadAndDroppedAreSaid()
{
    QFETCH(QString, boite);
    QFETCH(bool, prend);
    QFETCH(QString, avant);
    QFETCH(QString, pendant);
    QFETCH(bool, dite);
    QMainWindow principale;
    auto *dessous = new Dessous(&principale);
    dessous->prend = prend;
    principale.setCentralWidget(dessous);
    principale.show();
    QVERIFY(QTest::qWaitForWindowActive(&principale));
    dessous->setFocus();
    QtInteraction port;
    port.setMainWindow(&principale);
    quint64 temps = 100000;
    test::toucheA(QLatin1Char('\n'), temps);
    // Typed on: the window system hands them to the window, which reads
    // them at its next turn of the events.
    for (const QChar c : avant) {
        const int touche = c == QLatin1Char('\n') ? int(Qt::Key_Return) : int(c.unicode());
        const QString t = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto *k = new QKeyEvent(type, touche, Qt::NoModifier, t);
            k->setTimestamp(temps += 15);
            QCoreApplication::postEvent(principale.windowHandle(), k);
        }
    }
    const QString note("Ce qui a été saisi ensuite n'a pas été pris en compte.");
    bool prete = false, ouverte = false;
    QString texte;
    const auto lire = [&boite] {
        QWidget *m = QApplication::activeModalWidget();
        if (auto *mb = qobject_cast<QMessageBox *>(m))
            return mb->text();
        if (auto *d = qobject_cast<QInputDialog *>(m))
            return d->labelText();
        QStringList labels;
        if (m)
            for (const QLabel *l : m->findChildren<QLabel *>())
                labels << l->text();
        return labels.join(QLatin1Char('\n'));
    };
    test::quandLaBoiteEstOuverte([&](bool estPrete) {
        prete = estPrete;
        for (const QChar c : pendant)
            test::toucheA(c, temps += 30);
        QApplication::processEvents();
        ouverte = QApplication::activeModalWidget() != nullptr;
        texte = lire();
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    if (boite == "refus")
        port.message({.text = "Format de performance non valide\r\n", .icon = Icon::Exclamation});
    else if (boite == "saisie")
        port.input("Dossard :", "", "");
    else
        port.errorDialog("SaisieResultat", 1013, "Format de performance non valide", "");
    QVERIFY(prete);
    QVERIFY2(ouverte, "a key typed ahead answered the box");
    QCOMPARE(dessous->offertes, avant + pendant);
    QCOMPARE(dessous->text(), QString());
    QVERIFY2(texte.contains(note) == dite, qPrintable(texte));
}

void TestErrorDialog::keysSentToTheWindowUnderTheBoxAreSaid_data()
{
    QTest::addColumn<QString>("fenetre"); // the window the key was sent to
    QTest::addColumn<bool>("dite");
    QTest::newRow("the window under the box") << "dessous" << true;
    QTest::newRow("the box") << "boite" << false;
    QTest::newRow("a window not the program's") << "autre" << false;
}

// A key the window system sends to the window under the box once the box
// shows (the keyboard's focus not on the box yet: typed on with no pause)
// is dropped by Qt before any filter sees it, and was gone without a word:
// the box says that what was typed was not taken. A key sent to the box is
// its own.
void TestErrorDialog::keysSentToTheWindowUnderTheBoxAreSaid()
{
    QFETCH(QString, fenetre);
    QFETCH(bool, dite);
    QMainWindow principale;
    principale.setCentralWidget(new QLineEdit(&principale));
    principale.show();
    QVERIFY(QTest::qWaitForWindowActive(&principale));
    QtInteraction port;
    port.setMainWindow(&principale);
    bool prete = false;
    QString texte;
    test::quandLaBoiteEstOuverte([&](bool estPrete) {
        prete = estPrete;
        QWidget *boite = QApplication::activeModalWidget();
        const WId id = fenetre == "dessous" ? principale.windowHandle()->winId()
                       : fenetre == "boite" ? boite->windowHandle()->winId()
                                            : WId(0x7fffff01);
        // A key press as the X11 window system hands it in: its kind in the
        // first byte, its window from the twelfth.
        std::array<unsigned char, 32> appui{};
        appui[0] = 2;
        const auto id32 = static_cast<quint32>(id);
        std::memcpy(appui.data() + 12, &id32, sizeof id32);
        qintptr resultat = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", appui.data(), &resultat);
        QApplication::processEvents();
        texte = test::texteBoiteModale();
        boite->close();
    });
    port.message({.text = "Format de performance non valide\r\n", .icon = Icon::Exclamation});
    QVERIFY(prete);
    QCOMPARE(texte, dite ? QString("Format de performance non valide\nCe qui a été saisi ensuite n'a pas été pris en "
                                   "compte.")
                         : QString("Format de performance non valide\n"));
}

QTEST_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
