#include "platform/Error.h"
#include "shell/ErrorDialog.h"
#include "shell/QtInteraction.h"
#include "testsupport/WidgetTexts.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
    QTimer::singleShot(0, this, [&] {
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
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            parent = box->parentWidget();
            box->accept();
        }
    });
    port.message({.text = QStringLiteral("Aucun podium.")});
    QCOMPARE(parent, &podiums);
}

QTEST_MAIN(TestErrorDialog)
#include "tst_errordialog.moc"
