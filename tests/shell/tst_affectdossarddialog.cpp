/*
 * Drives the bib assignment dialog through its own widgets and checks what its caller reads back
 * from options(). Each test builds its own dialog over a ScriptedInteraction, whose recorded
 * messages show whether an entry was refused. Two tests take their rows from tables, one pairing
 * widget states with the expected options, the other pairing wrong texts with the message and the
 * box that gets the focus. Accepting must yield the options as typed, while a refusal, a cancel or
 * a close must leave affectation false.
 */
#include "core/ErrorHandler.h"
#include "rules/PlagesExclusion.h"
#include "shell/AffectDossardDialog.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/WidgetTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace qp;
using qp::shell::AffectDossardDialog;

namespace
{
// Ticks (or unticks) a box, or selects an option, from the keyboard.
void cocher(QAbstractButton *bouton)
{
    // Space toggles a check box, so a second call on a ticked one unticks it; on a radio button it
    // selects.
    QTest::keyClick(bouton, Qt::Key_Space);
}
} // namespace

// The dialog "Affectation des dossards" driven as a user would: the sort
// boxes and their priority, the exclusions and the sex filter, the checks of
// the two text boxes, cancelling.
class TestAffectDossardDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    // QTest pairs a slot with its _data slot by name: renaming one alone leaves the test without
    // its rows.
    void optionsAsTyped_data();
    void optionsAsTyped();
    void refusals_data();
    void refusals();
    void cancel();
    void opensCentred();
};

void TestAffectDossardDialog::defaults()
{
    test::ScriptedInteraction ui;
    AffectDossardDialog d(ui);
    d.show();
    QCOMPARE(d.windowTitle(), QString("Affectation des dossards"));
    QCOMPARE(d.txtDossard(0)->text(), QString("1"));
    QVERIFY(d.txtDossard(1)->text().isEmpty());
    // isHidden() reads the group's own state, whatever its parents show.
    QVERIFY(d.fraOption()->isHidden());
    QVERIFY(d.optPriorite(0)->isChecked());
    QCOMPARE(d.cboSexe()->currentIndex(), -1);
    // The example of the exclusions reads as a sentence.
    QStringList labels;
    // The search goes through all descendants, so the example is found by its text wherever the
    // layout puts it.
    for (const QLabel *l : d.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY2(labels.contains("(ex : 5;10-20;45 -> exclut les dossards 5, 10 à 20, 45)"), qPrintable(labels.join('\n')));
    // The priority is offered exactly while both sort boxes are ticked.
    cocher(d.chkTri(0));
    QVERIFY(d.fraOption()->isHidden());
    cocher(d.chkTri(1));
    QVERIFY(!d.fraOption()->isHidden());
    cocher(d.chkTri(0));
    QVERIFY(d.fraOption()->isHidden());
    // Usable on an 800x600 screen, with every option shown.
    cocher(d.chkTri(0));
    cocher(d.chkTri(1));
    const QStringList defauts = test::unusableOnScreen(d, QSize(800, 600));
    QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(", ")));
}

void TestAffectDossardDialog::optionsAsTyped_data()
{
    QTest::addColumn<bool>("categorie");
    QTest::addColumn<bool>("equipe");
    QTest::addColumn<bool>("prioriteEquipe");
    QTest::addColumn<int>("sexe");
    QTest::addColumn<rules::OptionsAffectation>("attendu");

    // One object serves the whole table: << copies it into the row, so later changes leave earlier
    // rows alone, but a field not reset carries over to the next row.
    rules::OptionsAffectation o;
    o.affectation = true;
    o.dossFirst = 101;
    o.dossPlage = QStringLiteral("5;10-20;45");
    QTest::newRow("name order") << false << false << false << -1 << o;
    o.tri = rules::TriAffectation::CategorieNomPrenom;
    o.filtre = QStringLiteral("F");
    // Index 2 of the list must give the filter "F"; index 1, in the next row, "M".
    QTest::newRow("category, women") << true << false << false << 2 << o;
    o.tri = rules::TriAffectation::EquipeNomPrenom;
    o.filtre = QStringLiteral("M");
    QTest::newRow("team, men") << false << true << false << 1 << o;
    o.tri = rules::TriAffectation::CategorieEquipeNomPrenom;
    // Index 0 stands for no filter; the cleared value also serves the last row.
    o.filtre.clear();
    QTest::newRow("both, category first") << true << true << false << 0 << o;
    // Same boxes ticked as in the row above: the priority option alone makes the order differ.
    o.tri = rules::TriAffectation::EquipeCategorieNomPrenom;
    QTest::newRow("both, team first") << true << true << true << 0 << o;
}

void TestAffectDossardDialog::optionsAsTyped()
{
    QFETCH(bool, categorie);
    QFETCH(bool, equipe);
    QFETCH(bool, prioriteEquipe);
    QFETCH(int, sexe);
    QFETCH(rules::OptionsAffectation, attendu);
    test::ScriptedInteraction ui;
    AffectDossardDialog d(ui);
    d.show();
    d.chkTri(0)->setChecked(categorie);
    d.chkTri(1)->setChecked(equipe);
    // The priority is offered only while both sort boxes are ticked, so this key comes after them.
    if (prioriteEquipe)
        cocher(d.optPriorite(1));
    d.cboSexe()->setCurrentIndex(sexe);
    // The box opens holding "1"; cleared so that this digit cannot mix with the "101" typed next.
    d.txtDossard(0)->clear();
    QTest::keyClicks(d.txtDossard(0), "101");
    QTest::keyClicks(d.txtDossard(1), "5;10-20;45");
    QTest::mouseClick(d.cmdAction(0), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Compares the whole structure, so an exclusion flag set by mistake fails the row too.
    QCOMPARE(d.options(), attendu);
    QVERIFY(ui.messages.isEmpty());

    // The exclusion boxes: "exclure les individuels" keeps the team entries.
    AffectDossardDialog d2(ui);
    d2.show();
    cocher(d2.chkExclu(0));
    QTest::mouseClick(d2.cmdAction(0), Qt::LeftButton);
    QVERIFY(d2.options().exclureInd);
    QVERIFY(!d2.options().exclureEq);
}

void TestAffectDossardDialog::refusals_data()
{
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QString>("exclusion");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("focus");
    QTest::newRow("first bib not a number") << "1a"
                                            << "" << rules::kMessageFormatDossard << 0;
    // The first bib is valid here, so the refusal can come from the exclusion text alone.
    QTest::newRow("exclusion ends with ;") << "1"
                                           << "5;" << rules::kMessagePlageExclusion << 1;
    QTest::newRow("exclusion with a comma") << "1"
                                            << "5,6" << rules::kMessagePlageExclusion << 1;
}

void TestAffectDossardDialog::refusals()
{
    QFETCH(QString, premier);
    QFETCH(QString, exclusion);
    QFETCH(int, message);
    QFETCH(int, focus);
    test::ScriptedInteraction ui;
    AffectDossardDialog d(ui);
    d.show();
    // setText is not held back by a validator, so the wrong text does reach the check made on the
    // click.
    d.txtDossard(0)->setText(premier);
    d.txtDossard(1)->setText(exclusion);
    QTest::mouseClick(d.cmdAction(0), Qt::LeftButton);
    QVERIFY(d.isVisible());
    QVERIFY(!d.options().affectation);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.lastMessage().startsWith(GetLibErreur(customError(message))));
    // focusWidget() gives the dialog's focus child even if its window is not the active one.
    QCOMPARE(d.focusWidget(), d.txtDossard(focus));
}

void TestAffectDossardDialog::cancel()
{
    test::ScriptedInteraction ui;
    AffectDossardDialog d(ui);
    d.show();
    cocher(d.chkTri(0));
    QTest::mouseClick(d.cmdAction(1), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The box ticked before cancelling must leave no trace in the options.
    QCOMPARE(d.options(), rules::OptionsAffectation{});
    // The close box gives the same.
    AffectDossardDialog d2(ui);
    d2.show();
    d2.close();
    QVERIFY(!d2.options().affectation);
}

// The dialog opens centred on the screen, sized to its contents first.
void TestAffectDossardDialog::opensCentred()
{
    test::ScriptedInteraction ui;
    AffectDossardDialog d(ui);
    QRect vu;
    // Armed before InitForm(), whose event loop has to run it: it notes the geometry while the
    // dialog is open, then closes it. Were it not run, vu would stay null and the contains() check
    // below would fail.
    QTimer::singleShot(0, &d, [&] {
        vu = d.frameGeometry();
        d.reject();
    });
    d.InitForm();
    const QRect ecran = d.screen()->availableGeometry();
    QVERIFY2(ecran.contains(vu),
             qPrintable(QString("%1,%2 %3x%4").arg(vu.x()).arg(vu.y()).arg(vu.width()).arg(vu.height())));
    // Offset between the two centres: (-7, -14) passes the limits of 10 across and 30 down, (12,
    // 0) does not.
    const QPoint ecart = vu.center() - ecran.center();
    QVERIFY2(std::abs(ecart.x()) <= 10 && std::abs(ecart.y()) <= 30,
             qPrintable(QString("%1,%2 %3x%4").arg(vu.x()).arg(vu.y()).arg(vu.width()).arg(vu.height())));
}

QTEST_MAIN(TestAffectDossardDialog)
#include "tst_affectdossarddialog.moc"
