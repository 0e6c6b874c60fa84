// The qualifiables window in the whole program, headless, driven as a user
// would: the menu opens it, combos, buttons, header clicks, typing in the
// grid, the typing-help list and the popup menu.

#include "core/HelpersZip.h"
#include "database/SearchKeys.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Database.h"
#include "printing/BaseImpression.h"
#include "printing/FenetresImpression.h"
#include "printing/Impression.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/PageText.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>

using namespace qp;
using namespace qp::qualification;
using qp::test::ScriptedInteraction;
using qp::test::TempInstall;

// The scripted port, running something of the test when the progress moves
// (as a user's click arrives between two rows of a long run).
struct PortProgression : ScriptedInteraction {
    std::function<void()> pendant;
    void setProgress(int value) override
    {
        ScriptedInteraction::setProgress(value);
        if (pendant)
            std::exchange(pendant, {})();
    }
};

class TestFenetreQualifiable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void emptyTableOpens();
    void deletesFilterInForce();
    void reopeningKeepsFilterInForce();
    void filterValues_data();
    void filterValues();
    void nameFilterListInFrenchOrder();
    void nameFilterItemWithoutFirstNameOrName_data();
    void nameFilterItemWithoutFirstNameOrName();
    void filterTypeAhead_data();
    void filterTypeAhead();
    void shiftClickSortsDescending();
    void levelChangeRechecksAll();
    void gridEntry();
    void helpListKeepsTheFocus();
    void addShowsTheNewRowLast();
    void performanceTakenIntoEditing_data();
    void performanceTakenIntoEditing();
    void emptiedLicenceOrCodeCompletesNothing_data();
    void emptiedLicenceOrCodeCompletesNothing();
    void dateTypedThatIsNoDateIsRefused_data();
    void dateTypedThatIsNoDateIsRefused();
    void popupDeletesSelection();
    void importChecksImportedRows();
    void exportMovesProgressEachRow();
    void secondActionWaits();
    void optionsWriteSettingsAndUpdateRows();
    void optionBesideATypedCell_data();
    void optionBesideATypedCell();
    void rowGivenAnotherLicenceElsewhere_data();
    void rowGivenAnotherLicenceElsewhere();
    void printButtonPrintsShownRows();
    void racesAndPlacesInFrenchOrder();

private:
    std::unique_ptr<TempInstall> install;
    std::unique_ptr<PortProgression> ui;
    std::unique_ptr<shell::Application> app;
    FenetreQualifiable *f = nullptr;

    Database &db() { return app->context().session.database; }
    void ouvrir()
    {
        QAction *menu = app->mainWindow().action(shell::menu::competition(6));
        QVERIFY(menu && menu->isEnabled());
        menu->trigger();
        f = app->mainWindow().findChild<FenetreQualifiable *>();
        QVERIFY(f);
        QVERIFY(f->isVisible());
    }
    qint64 ajouter(const QString &nom, qint64 perf, const QString &lieu = QStringLiteral("Lille"))
    {
        return db().insert("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, codeappel, nomcourse, "
                           "performancen, performance, epreuveduree, lieucompetition, niveaucompet) VALUES "
                           "('L1', ?, 'Jean', 'M', 'SE', 'CRO', 'Cross long', ?, '', 0, ?, '0')",
                           {nom, perf, lieu});
    }
    qint64 compte(const QString &sql) { return db().scalar(sql).toLongLong(); }
    grid::ui::GridView *vue() { return f->vue(); }
    grid::GridModel &modele() { return f->modele(); }
    // A value typed into a cell of the current row, ended by Enter.
    void taper(QualifCol colonne, const QString &texte)
    {
        vue()->setFocus();
        vue()->setCurrentCell(vue()->currentRow(), static_cast<int>(colonne));
        QTest::keyClick(vue(), texte.at(0).toLatin1());
        QLineEdit *editeur = vue()->cellEditor();
        QVERIFY(editeur);
        QTest::keyClicks(editeur, texte.mid(1));
        QTest::keyClick(editeur, Qt::Key_Return);
    }
    QVariant cellule(QualifCol colonne) { return modele().value(vue()->currentRow(), colonne); }
};

void TestFenetreQualifiable::init()
{
    install = std::make_unique<TempInstall>();
    ui = std::make_unique<PortProgression>();
    app = qp::test::demarrerProgramme(*install, *ui, [] { return QDateTime(QDate(2026, 1, 10), QTime(9, 0)); });
    db().exec("INSERT INTO tEpreuve (noepreuve, codeappel, nomepreuve) VALUES (1, 'CRO', 'Cross long'), "
              "(2, '960', 'Heure')");
    db().exec("INSERT INTO tClassementQualif (codeappel, categorie, sexe, niveaucompet, perfmin) VALUES "
              "('CRO', 'SE', 'M', '0', '35''00'''''), ('CRO', 'SE', 'M', '3', '30''00''''')");
    db().exec("INSERT INTO tLicencie (nolicence, nom, prenom, sexe, categorie, typelicence, datenaissance) VALUES "
              "('L1', 'DUPONT', 'Jean', 'M', 'SE', 'COMP', '1990-05-12')");
}

void TestFenetreQualifiable::cleanup()
{
    f = nullptr;
    app.reset();
    ui.reset();
    install.reset();
}

// An empty table opens on "Départemental" with "0 qualifiable" and filter
// lists holding only their empty item.
void TestFenetreQualifiable::emptyTableOpens()
{
    ouvrir();
    QCOMPARE(f->windowTitle(), QStringLiteral("Gestion des qualifiables"));
    QCOMPARE(f->niveau()->currentText(), QStringLiteral("Départemental"));
    QCOMPARE(f->niveau()->count(), 6);
    QCOMPARE(f->compteur()->text(), QStringLiteral("0 qualifiable"));
    for (int i : {0, 1, 3, 8})
        QCOMPARE(f->filtre(i)->count(), 1);
    QCOMPARE(f->filtre(9)->count(), 11);
    QCOMPARE(f->filtre(7)->count(), 3);
    QCOMPARE(f->action(2)->text(), QStringLiteral("Supprimer qualifiables filtrés"));
}

// "Supprimer qualifiables filtrés" deletes the rows of the filter in force,
// which are those shown, not those of a combo changed since.
void TestFenetreQualifiable::deletesFilterInForce()
{
    ajouter("A", 3000, "Lille");
    ajouter("B", 3100, "Lille");
    const qint64 arras = ajouter("C", 3200, "Arras");
    ouvrir();
    QCOMPARE(f->compteur()->text(), QStringLiteral("3 qualifiables"));
    QCOMPARE(f->filtre(1)->count(), 3);
    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 2);
    QCOMPARE(f->compteur()->text(), QStringLiteral("2 qualifiables"));
    f->filtre(1)->setCurrentText("Arras"); // not applied
    ui->answer(Answer::Yes);
    QTest::mouseClick(f->action(2), Qt::LeftButton);
    QCOMPARE(ui->lastMessage(), QStringLiteral("Vous allez supprimer les qualifiables filtrés (affichés à "
                                               "l'écran).\r\nVoulez-vous continuer ?"));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 1);
    QCOMPARE(db().scalar("SELECT noqualifiable FROM tQualifiable").toLongLong(), arras);
    QCOMPARE(f->compteur()->text(), QStringLiteral("0 qualifiable"));

    // "Supprimer tout", refused then accepted.
    ui->answer(Answer::No);
    QTest::mouseClick(f->action(3), Qt::LeftButton);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 1);
    ui->answer(Answer::Yes);
    QTest::mouseClick(f->action(3), Qt::LeftButton);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 0);
}

// "Gestion des qualifiables..." chosen while the window is open runs the
// opening again: the sort goes back to the validity code and the lists read
// from the table are refilled empty, but the filter in force stays, and the
// list shows its rows.
void TestFenetreQualifiable::reopeningKeepsFilterInForce()
{
    ajouter("B", 3100, "Lille");
    ajouter("A", 3000, "Lille");
    ajouter("C", 3200, "Arras");
    ouvrir();
    f->filtre(1)->setCurrentText("Lille");
    f->filtre(7)->setCurrentText("M");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 2);
    QHeaderView *entete = vue()->horizontalHeader();
    const QPoint point(entete->sectionViewportPosition(static_cast<int>(QualifCol::nom)) + 5, 5);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier, point);
    QCOMPARE(f->etat().tri.champ, QStringLiteral("nom"));

    FenetreQualifiable *premiere = f;
    ouvrir();
    QCOMPARE(f, premiere);
    QCOMPARE(f->etat().filtre.lieu, QStringLiteral("Lille"));
    QCOMPARE(f->etat().filtre.sexe, QStringLiteral("M"));
    QCOMPARE(modele().rowCount(), 2);
    QCOMPARE(f->compteur()->text(), QStringLiteral("2 qualifiables"));
    QCOMPARE(f->etat().tri.champ, QStringLiteral("criterevalid"));
    QVERIFY(!f->etat().tri.decroissant);
    QCOMPARE(f->filtre(1)->currentText(), QString());
    // The sex list is the window's own: its text stays as it was.
    QCOMPARE(f->filtre(7)->currentText(), QStringLiteral("M"));
    QCOMPARE(f->filtre(7)->count(), 3);
    // What the list shows is what a deletion of the filtered rows takes.
    ui->answer(Answer::Yes);
    QTest::mouseClick(f->action(2), Qt::LeftButton);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 1);
    QCOMPARE(db().scalar("SELECT lieucompetition FROM tQualifiable").toString(), QStringLiteral("Arras"));
}

// What "Filtrer" takes of each combo, the blanks around it aside: the club's
// first six characters, the code's letter, the other texts whole (a name
// found as a name); a date that reads as no date makes the list unreadable
// (an error each time it is read) until it is changed.
void TestFenetreQualifiable::filterValues_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("lignes"); // -1: the error, the list as it was
    QTest::newRow("club item") << 2 << "07501A - Club Alpha" << 1;
    QTest::newRow("code item") << 9 << "Q qualifié valide" << 2;
    QTest::newRow("date") << 8 << "01/03/2026" << 1;
    QTest::newRow("no date") << 8 << "demain" << -1;
    // Blanks alone filter nothing, in every combo (the date's read as no
    // date); the blanks around a value are no part of it.
    QTest::newRow("club blanks") << 2 << "   " << 3;
    QTest::newRow("code blank") << 9 << " " << 3;
    QTest::newRow("date blanks") << 8 << "  " << 3;
    QTest::newRow("place blanks") << 1 << "   " << 3;
    QTest::newRow("club item after a blank") << 2 << " 07501A - Club Alpha" << 1;
    QTest::newRow("date between blanks") << 8 << " 01/03/2026 " << 1;
    QTest::newRow("place between blanks") << 1 << " Lille " << 3;
    QTest::newRow("other place") << 1 << " Arras" << 0;
    // A name typed is found as a name: its accents, case and surrounding
    // blanks aside.
    QTest::newRow("name as listed") << 3 << "DUPONT Jean" << 2;
    QTest::newRow("name typed") << 3 << " dupônt JEAN " << 2;
    QTest::newRow("other name") << 3 << "dupont jeanne" << 0;
}

void TestFenetreQualifiable::filterValues()
{
    QFETCH(int, combo);
    QFETCH(QString, texte);
    QFETCH(int, lignes);
    db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('07501A', 'Club Alpha', 'IDF')");
    const qint64 a = ajouter("DUPONT", 3000);
    ajouter("DUPONT", 3100);
    ajouter("B", 4000);
    db().exec("UPDATE tQualifiable SET noclub = '07501A', debutcompetition = '2026-03-01' WHERE noqualifiable = ?",
              {a});
    ouvrir();
    QTest::mouseClick(f->action(5), Qt::LeftButton); // the codes: Q, Q, _
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid = 'Q'"), 2);
    const int messages = ui->messages.size();
    f->filtre(combo)->setCurrentText(texte);
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    if (lignes >= 0) {
        QCOMPARE(ui->messages.size(), messages);
        QCOMPARE(modele().rowCount(), lignes);
        return;
    }
    QCOMPARE(ui->messages.size(), messages + 1);
    QVERIFY2(ui->lastMessage().contains(QStringLiteral("Incompatibilité de type")), qPrintable(ui->lastMessage()));
    // Deleting the filtered rows fails the same way: nothing is deleted.
    ui->answer(Answer::Yes);
    QTest::mouseClick(f->action(2), Qt::LeftButton);
    QVERIFY(ui->lastMessage().contains(QStringLiteral("Incompatibilité de type")));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 3);
    f->filtre(combo)->setCurrentText(QString());
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 3);
}

// The names of the "nom" filter are listed in French order, accented
// capitals among the others.
void TestFenetreQualifiable::nameFilterListInFrenchOrder()
{
    for (const char *nom : {"ZOLA", "ÉTIENNE", "DUPONT", "EVRARD"})
        ajouter(QString::fromUtf8(nom), 3000);
    ouvrir();
    QStringList noms;
    for (int i = 0; i < f->filtre(3)->count(); ++i)
        noms << f->filtre(3)->itemText(i);
    QCOMPARE(noms, (QStringList{"", "DUPONT Jean", "ÉTIENNE Jean", "EVRARD Jean", "ZOLA Jean"}));
}

void TestFenetreQualifiable::nameFilterItemWithoutFirstNameOrName_data()
{
    QTest::addColumn<QVariant>("nom");
    QTest::addColumn<QVariant>("prenom");
    QTest::addColumn<QString>("item"); // as the list shows it
    QTest::newRow("no first name") << QVariant("DUPONT") << QVariant() << "DUPONT ";
    QTest::newRow("empty first name") << QVariant("DUPONT") << QVariant("") << "DUPONT ";
    QTest::newRow("no name") << QVariant() << QVariant("Jean") << " Jean";
    QTest::newRow("name stored with a blank after it") << QVariant("DUPONT ") << QVariant() << "DUPONT  ";
}

// An item of the "nom" filter chosen from its list finds its rows, those
// without first name or without name too, and "Supprimer qualifiables
// filtrés" deletes them (the list's item kept its blank, the filter trimmed
// it: nothing shown, nothing deleted).
void TestFenetreQualifiable::nameFilterItemWithoutFirstNameOrName()
{
    QFETCH(QVariant, nom);
    QFETCH(QVariant, prenom);
    QFETCH(QString, item);
    for (int i = 0; i < 2; ++i)
        db().exec("UPDATE tQualifiable SET nom = ?, prenom = ? WHERE noqualifiable = ?",
                  {nom, prenom, ajouter("X", 3000 + i)});
    ajouter("B", 4000);
    ouvrir();
    QComboBox *combo = f->filtre(3);
    const int index = combo->findText(item);
    QVERIFY2(index > 0, qPrintable(item));
    combo->setCurrentIndex(index);
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 2);
    QCOMPARE(f->compteur()->text(), QStringLiteral("2 qualifiables"));
    ui->answer(Answer::Yes);
    QTest::mouseClick(f->action(2), Qt::LeftButton);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 1);
    QCOMPARE(db().scalar("SELECT nom FROM tQualifiable").toString(), QStringLiteral("B"));
}

void TestFenetreQualifiable::filterTypeAhead_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<QString>("touches");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("lignes"); // shown once "Filtrer" is pressed
    QTest::newRow("name") << 3 << "dup"
                          << "DUPONT Jean" << 2;
    QTest::newRow("place") << 1 << "lil"
                           << "Lille" << 2;
    QTest::newRow("code") << 9 << "q"
                          << "Q qualifié valide" << 2;
    QTest::newRow("no item") << 3 << "dux"
                             << "DUx" << 0;
}

// A letter typed in a filter box completes its text from the list as the
// list writes it, so that the filter finds the rows of that entry.
void TestFenetreQualifiable::filterTypeAhead()
{
    QFETCH(int, combo);
    QFETCH(QString, touches);
    QFETCH(QString, texte);
    QFETCH(int, lignes);
    ajouter("DUPONT", 3000);
    ajouter("DUPONT", 3100);
    ajouter("MARTIN", 3200, QStringLiteral("Arras"));
    ouvrir();
    QTest::mouseClick(f->action(5), Qt::LeftButton); // the codes: Q, Q, I
    QComboBox *c = f->filtre(combo);
    c->setFocus();
    QTest::keyClicks(c, touches);
    QCOMPARE(c->currentText(), texte);
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), lignes);
}

// A click on "Performance" sorts by the number; with Shift, descending; the
// current row stays current.
void TestFenetreQualifiable::shiftClickSortsDescending()
{
    ajouter("A", 3100);
    const qint64 b = ajouter("B", 2900);
    ajouter("C", 3000);
    ouvrir();
    vue()->setCurrentCell(modele().rowOfKey(b), 0);
    QHeaderView *entete = vue()->horizontalHeader();
    const QPoint point(entete->sectionViewportPosition(static_cast<int>(QualifCol::performance)) + 5, 5);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier, point);
    QCOMPARE(f->etat().tri.champ, QStringLiteral("performancen"));
    QVERIFY(f->etat().tri.decroissant);
    QStringList noms;
    for (int i = 0; i < modele().rowCount(); ++i)
        noms << modele().value(i, QualifCol::nom).toString();
    QCOMPARE(noms, (QStringList{"A", "C", "B"}));
    QCOMPARE(modele().key(vue()->currentRow()).toLongLong(), b);
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, point);
    QVERIFY(!f->etat().tri.decroissant);
    QCOMPARE(modele().value(0, QualifCol::nom).toString(), QStringLiteral("B"));
}

// Another level re-checks every row, filtered or not, at that level.
void TestFenetreQualifiable::levelChangeRechecksAll()
{
    const qint64 a = ajouter("DUPONT", 3200, "Lille");
    const qint64 b = ajouter("DUPONT", 2900, "Arras");
    ouvrir();
    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QTest::mouseClick(f->action(5), Qt::LeftButton); // the filtered rows only
    QCOMPARE(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {a}).toString(), "Q");
    QVERIFY(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {b}).isNull());
    f->niveau()->setCurrentIndex(3);
    emit f->niveau()->activated(3);
    QCOMPARE(f->etat().niveau, 3);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE niveaucompet = '3'"), 2);
    QCOMPARE(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {a}).toString(), "_");
    QCOMPARE(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {b}).toString(), "Q");
    QVERIFY(ui->statusTexts.contains({QStringLiteral("Operation"), QStringLiteral("Prêt")}));
}

// Typing a row: "Ajouter" puts the cursor in "Licence", a licence completes
// the row, 3512 gives 35'12'', a duration code and O / N switch the
// performance between distance and time, F3 on "Critère val." opens the
// codes, and each save gives the row its code.
void TestFenetreQualifiable::gridEntry()
{
    ouvrir();
    QTest::mouseClick(f->action(1), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 1);
    QCOMPARE(f->compteur()->text(), QStringLiteral("1 qualifiable"));
    QCOMPARE(vue()->currentColumn(), static_cast<int>(QualifCol::nolicence));
    taper(QualifCol::nolicence, "L1");
    QCOMPARE(cellule(QualifCol::nom).toString(), QStringLiteral("DUPONT"));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE nom = 'DUPONT' AND categorie = 'SE'"), 1);
    taper(QualifCol::codeappel, "CRO");
    QCOMPARE(cellule(QualifCol::nomcourse).toString(), QStringLiteral("Cross long"));
    taper(QualifCol::performance, "3512");
    QCOMPARE(cellule(QualifCol::performance).toString(), QStringLiteral("35'12''"));
    QCOMPARE(cellule(QualifCol::performancen).toLongLong(), 3512);
    QVERIFY(vue()->leaveRow());
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE performancen = 3512 AND criterevalid = '_' "
                    "AND niveaucompet = '0'"),
             1);
    taper(QualifCol::performance, "3412");
    QVERIFY(vue()->leaveRow());
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE performancen = 3412 AND criterevalid = 'Q'"), 1);
    QCOMPARE(cellule(QualifCol::criterevalid).toString(), QStringLiteral("Q"));

    // O in "Ep. durée": a distance, written at once; the row keeps its code
    // until it is next saved from the grid (3412 m is short of 3500). N: a
    // time again.
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::epreuveduree));
    QTest::keyClick(vue(), Qt::Key_O);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE epreuveduree = -1 AND performance = '3km412m' "
                    "AND criterevalid = 'Q'"),
             1);
    QVERIFY(!modele().hasPending());
    taper(QualifCol::place, "4");
    QVERIFY(vue()->leaveRow());
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE epreuveduree = -1 AND criterevalid = '_'"), 1);
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::epreuveduree));
    QTest::keyClick(vue(), Qt::Key_N);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE epreuveduree = 0 AND performance = '34''12'''''"), 1);
    // Only O and N set it: Delete leaves it as it is.
    QTest::keyClick(vue(), Qt::Key_O);
    QTest::keyClick(vue(), Qt::Key_Delete);
    QVERIFY(!cellule(QualifCol::epreuveduree).isNull());
    QCOMPARE(cellule(QualifCol::epreuveduree).toInt(), -1);
    QVERIFY(vue()->leaveRow());
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE epreuveduree = -1 AND performance = '3km412m'"), 1);
    QTest::keyClick(vue(), Qt::Key_N);

    // F3 on "Critère val.": the nine codes; Enter takes the code letter.
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::criterevalid));
    QTest::keyClick(vue(), Qt::Key_F3);
    grid::ui::TypingHelpList *liste = f->listeAide();
    QTRY_VERIFY(liste->isVisible());
    QCOMPARE(liste->count(), 10);
    liste->setFocus();
    liste->setCurrentRow(3);
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(cellule(QualifCol::criterevalid).toString(), QStringLiteral("I"));
    // F3 in "Place" does nothing.
    QTest::keyClick(vue(), Qt::Key_Escape);
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::place));
    QTest::keyClick(vue(), Qt::Key_F3);
    QVERIFY(!liste->isVisible());

    // Delete on the performance empties it; in a duration race the number
    // becomes 0, else 99999999.
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::epreuveduree));
    QTest::keyClick(vue(), Qt::Key_O);
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::performance));
    QTest::keyClick(vue(), Qt::Key_Delete);
    QVERIFY(cellule(QualifCol::performance).toString().isEmpty());
    QCOMPARE(cellule(QualifCol::performancen).toLongLong(), 0);
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::epreuveduree));
    QTest::keyClick(vue(), Qt::Key_N);
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::performance));
    QTest::keyClick(vue(), Qt::Key_Delete);
    QCOMPARE(cellule(QualifCol::performancen).toLongLong(), 99999999);

    // F3 on "Nom": the licensees of that name; the one chosen fills the row.
    db().exec("UPDATE tLicencie SET prenom = 'Jeanne', sexe = 'F' WHERE nolicence = 'L1'");
    schema::refreshLicenseeSearchKeys(db());
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::nom));
    QTest::keyClick(vue(), Qt::Key_F3);
    QTRY_VERIFY(liste->isVisible());
    QCOMPARE(liste->count(), 1);
    QVERIFY(liste->itemText(0).startsWith("L1 DUPONT Jeanne"));
    liste->setFocus();
    liste->setCurrentRow(0);
    QTest::keyClick(liste, Qt::Key_Return);
    QCOMPARE(cellule(QualifCol::prenom).toString(), QStringLiteral("Jeanne"));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE prenom = 'Jeanne' AND sexe = 'F'"), 1);

    // A date typed as eight digits.
    taper(QualifCol::debutcompetition, "15032025");
    QVERIFY(vue()->leaveRow());
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE date(debutcompetition) = '2025-03-15'"), 1);
    QCOMPARE(f->filtre(8)->count(), 2);
}

// The typing-help list, once it has the focus, keeps it while it is shown:
// Tab gives it back to the list. Left by Escape, it lets the grid have it.
void TestFenetreQualifiable::helpListKeepsTheFocus()
{
    ajouter("DUPONT", 3000);
    ouvrir();
    QVERIFY(QTest::qWaitForWindowActive(&app->mainWindow()));
    vue()->setFocus();
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::categorie));
    QTest::keyClick(vue(), Qt::Key_F3);
    grid::ui::TypingHelpList *liste = f->listeAide();
    QTRY_VERIFY(liste->isVisible());
    QTest::keyClick(vue(), Qt::Key_Down);
    QTRY_VERIFY(liste->hasFocus());
    QTest::keyClick(liste, Qt::Key_Tab);
    QVERIFY(liste->isVisible());
    QTRY_VERIFY(liste->hasFocus());
    QTest::keyClick(liste, Qt::Key_Escape);
    QVERIFY(!liste->isVisible());
    QTRY_VERIFY(vue()->hasFocus());
    QCoreApplication::processEvents();
    QVERIFY(vue()->hasFocus());
}

// A performance is edited as its digits; an empty one shows 99999999 until
// it is typed over, and left without typing it stays empty.
// "Ajouter" with a filter in force: the new row, holding only the level, is
// shown last (whatever the filter and the sort), the cursor in "Licence";
// it has no code until it is saved from the grid.
void TestFenetreQualifiable::addShowsTheNewRowLast()
{
    ajouter("A", 3000, "Lille");
    ajouter("B", 3100, "Arras");
    ajouter("C", 3200, "Lille");
    ouvrir();
    f->niveau()->setCurrentIndex(3);
    emit f->niveau()->activated(3);
    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 2);
    QTest::mouseClick(f->action(1), Qt::LeftButton);
    QCOMPARE(modele().rowCount(), 3);
    QCOMPARE(f->compteur()->text(), QStringLiteral("3 qualifiables"));
    QCOMPARE(vue()->currentRow(), 2);
    QCOMPARE(vue()->currentColumn(), static_cast<int>(QualifCol::nolicence));
    const QVariant cle = modele().key(2);
    QVERIFY(!cle.isNull());
    QCOMPARE(compte(QString("SELECT COUNT(*) FROM tQualifiable WHERE noqualifiable = %1 AND niveaucompet = '3' AND "
                            "COALESCE(nom, '') = '' AND COALESCE(criterevalid, '') = ''")
                        .arg(cle.toLongLong())),
             1);
    taper(QualifCol::nom, "DUPONT");
    QVERIFY(vue()->leaveRow());
    QCOMPARE(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {cle}).toString(), "_");
}

void TestFenetreQualifiable::performanceTakenIntoEditing_data()
{
    QTest::addColumn<QString>("performance");
    QTest::addColumn<qint64>("performancen");
    QTest::addColumn<QString>("edite");
    QTest::newRow("empty") << "" << qint64(99999999) << "99999999";
    QTest::newRow("time") << "35'12''" << qint64(3512) << "3512";
}

void TestFenetreQualifiable::performanceTakenIntoEditing()
{
    QFETCH(QString, performance);
    QFETCH(qint64, performancen);
    QFETCH(QString, edite);
    const qint64 no = ajouter("DUPONT", performancen);
    db().exec("UPDATE tQualifiable SET performance = ? WHERE noqualifiable = ?", {performance, no});
    ouvrir();
    vue()->setFocus();
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::performance));
    vue()->editCurrent();
    QVERIFY(vue()->cellEditor());
    QCOMPARE(vue()->cellEditor()->text(), edite);
    QTest::keyClick(vue()->cellEditor(), Qt::Key_Return);
    QVERIFY(vue()->leaveRow());
    QCOMPARE(db().scalar("SELECT performance FROM tQualifiable WHERE noqualifiable = ?", {no}).toString(), performance);
    // Typed over: the new time.
    taper(QualifCol::performance, "3300");
    QVERIFY(vue()->leaveRow());
    QCOMPARE(db().scalar("SELECT performance FROM tQualifiable WHERE noqualifiable = ?", {no}).toString(),
             QStringLiteral("33'00''"));
}

// A licence or an event code emptied in the grid (blanks alone, its text
// erased, Delete) empties that cell alone: the row keeps the names, club and
// category the licence brought, or the race, duration flag and distance the
// code brought. A licence nobody holds still completes the row with nothing.
void TestFenetreQualifiable::emptiedLicenceOrCodeCompletesNothing_data()
{
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("comment"); // "suppr", "effacé", or the text typed
    QTest::addColumn<QString>("attendu"); // the row once left, field by field
    const int licence = static_cast<int>(QualifCol::nolicence);
    const int code = static_cast<int>(QualifCol::codeappel);
    const QString garde = "~|DUPONT|Jean|M|SE|059001|960|Heure|-1|3km500m|3500";
    for (const char *comment : {"   ", "effacé", "suppr"}) {
        QTest::addRow("licence, %s", comment) << licence << comment << garde;
        QTest::addRow("code, %s", comment) << code << comment << "L1|DUPONT|Jean|M|SE|059001|~|Heure|-1|3km500m|3500";
    }
    QTest::newRow("licence nobody holds") << licence << "L9"
                                          << "L9|~|~|~|~|~|960|Heure|-1|3km500m|3500";
}

void TestFenetreQualifiable::emptiedLicenceOrCodeCompletesNothing()
{
    QFETCH(int, colonne);
    QFETCH(QString, comment);
    QFETCH(QString, attendu);
    db().exec("INSERT INTO tClub (noclub, nomclub, noligue) VALUES ('059001', 'Ac Nord', 'HDF')");
    const qint64 no =
        db().insert("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, noclub, codeappel, nomcourse, "
                    "epreuveduree, performance, performancen, niveaucompet) VALUES ('L1', 'DUPONT', 'Jean', 'M', 'SE', "
                    "'059001', '960', 'Heure', -1, '3km500m', 3500, '0')");
    ouvrir();
    vue()->setFocus();
    vue()->setCurrentCell(0, colonne);
    if (comment == u"suppr") {
        QTest::keyClick(vue(), Qt::Key_Delete);
    } else if (comment == u"effacé") {
        vue()->editCurrent();
        QLineEdit *editeur = vue()->cellEditor();
        QVERIFY(editeur);
        editeur->selectAll();
        QTest::keyClick(editeur, Qt::Key_Backspace);
        QTest::keyClick(editeur, Qt::Key_Return);
    } else {
        taper(static_cast<QualifCol>(colonne), comment);
    }
    QVERIFY(vue()->leaveRow());
    QVERIFY2(ui->messages.isEmpty(), qPrintable(ui->messageTexts().join(" | ")));
    QCOMPARE(db().scalar("SELECT COALESCE(nolicence, '~') || '|' || COALESCE(nom, '~') || '|' || "
                         "COALESCE(prenom, '~') || '|' || COALESCE(sexe, '~') || '|' || COALESCE(categorie, '~') || "
                         "'|' || COALESCE(noclub, '~') || '|' || COALESCE(NULLIF(codeappel, ''), '~') || '|' || "
                         "COALESCE(nomcourse, '~') || '|' || epreuveduree || '|' || COALESCE(performance, '~') || "
                         "'|' || performancen FROM tQualifiable WHERE noqualifiable = ?",
                         {no})
                 .toString(),
             attendu);
}

// A date typed in "Date perf." that reads as no date is refused and told,
// the cell keeping its date, however it is left; eight digits are a date,
// and blanks alone empty the cell as Delete does.
void TestFenetreQualifiable::dateTypedThatIsNoDateIsRefused_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("sortie");  // Return, Tab, or a click on another row
    QTest::addColumn<QString>("stockee"); // the day stored, "~" for none
    for (const char *texte : {"1e3", ".5", "+5", "abc", "31022025"})
        for (const char *sortie : {"Return", "Tab", "clic"})
            QTest::addRow("%s, %s", texte, sortie) << texte << sortie << "2025-03-15";
    QTest::newRow("eight digits") << "01042025"
                                  << "Return"
                                  << "2025-04-01";
    QTest::newRow("a date") << "02/04/2025"
                            << "clic"
                            << "2025-04-02";
    QTest::newRow("blanks") << "   "
                            << "Tab"
                            << "~";
}

void TestFenetreQualifiable::dateTypedThatIsNoDateIsRefused()
{
    QFETCH(QString, texte);
    QFETCH(QString, sortie);
    QFETCH(QString, stockee);
    const qint64 no = ajouter("DUPONT", 3000);
    ajouter("DURAND", 3100);
    db().exec("UPDATE tQualifiable SET debutcompetition = '2025-03-15'");
    ouvrir();
    int ligne = 0;
    while (modele().key(ligne).toLongLong() != no)
        ++ligne;
    vue()->setFocus();
    vue()->setCurrentCell(ligne, static_cast<int>(QualifCol::debutcompetition));
    QTest::keyClick(vue(), texte.at(0).toLatin1());
    QLineEdit *editeur = vue()->cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
    if (sortie == u"clic") {
        const QRect autre = vue()->visualRect(modele().index(1 - ligne, static_cast<int>(QualifCol::nom)));
        QTest::mouseClick(vue()->viewport(), Qt::LeftButton, {}, autre.center());
    } else {
        QTest::keyClick(editeur, sortie == u"Tab" ? Qt::Key_Tab : Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    if (vue()->cellEditor())
        QTest::keyClick(vue()->cellEditor(), Qt::Key_Escape);
    vue()->leaveRow();
    const bool refuse = stockee == u"2025-03-15";
    QCOMPARE(ui->messageTexts(), refuse ? QStringList{"Valeur incorrecte.\r\n"} : QStringList());
    QCOMPARE(db().scalar("SELECT COALESCE(date(debutcompetition), '~') FROM tQualifiable WHERE noqualifiable = ?", {no})
                 .toString(),
             stockee);
}

// "Supprimer" of the popup deletes the selected rows without a question.
void TestFenetreQualifiable::popupDeletesSelection()
{
    for (int i = 0; i < 5; ++i)
        ajouter(QStringLiteral("N%1").arg(i), 3000 + i);
    ouvrir();
    vue()->setCurrentCell(1, 0);
    vue()->selectionModel()->clearSelection();
    for (int r : {1, 2, 3})
        vue()->selectionModel()->select(modele().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QContextMenuEvent clic(QContextMenuEvent::Mouse, vue()->visualRect(modele().index(1, 0)).center());
    QApplication::sendEvent(vue()->viewport(), &clic);
    QVERIFY(f->menuGrille()->isVisible());
    const int messages = static_cast<int>(ui->messages.size());
    f->menuGrille()->actions().first()->trigger();
    f->menuGrille()->hide();
    QCOMPARE(ui->messages.size(), messages);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 2);
    QCOMPARE(f->compteur()->text(), QStringLiteral("2 qualifiables"));
    // A right click on another row leaves the current row and the
    // selection as they are; with nothing selected the menu opens all the
    // same on the current row, which "Supprimer" deletes.
    vue()->setCurrentCell(0, 0);
    vue()->selectionModel()->clearSelection();
    const QVariant courante = modele().key(0);
    const QPoint centre = vue()->visualRect(modele().index(1, 3)).center();
    QContextMenuEvent autre(QContextMenuEvent::Mouse, centre);
    QApplication::sendEvent(vue()->viewport(), &autre);
    QVERIFY(f->menuGrille()->isVisible());
    QVERIFY(vue()->selectedRowNumbers().isEmpty());
    QCOMPARE(vue()->currentRow(), 0);
    f->menuGrille()->actions().first()->trigger();
    f->menuGrille()->hide();
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 1);
    QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM tQualifiable WHERE noqualifiable = %1").arg(courante.toInt())),
             0);
}

// An import through the menu: the imported rows get their codes, the other
// rows are left as they were; the export writes the rows shown.
void TestFenetreQualifiable::importChecksImportedRows()
{
    const qint64 ancien = ajouter("DUPONT", 3000, "Arras");
    db().exec("UPDATE tQualifiable SET nolicence = 'L2'"); // another athlete: not replaced
    ouvrir();
    const QString chemin = install->path("qualif.txt");
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // A line refused with the others kept: the kept ones are checked all the
    // same.
    fichier.write("Licence\tNom\tPrénom\tSx\tCat\tCode\tCourse\tPerf\tDurée\tLieu\r\n"
                  "nolicence\tnom\tprenom\tsexe\tcategorie\tcodeappel\tnomcourse\tperformancen\tduree\t"
                  "lieucompetition\r\n"
                  "L1\tDUPONT\tJean\tM\tSE\tCRO\t\t2950\t\tLille\r\n"
                  "L1\tDUPONT\tJean\tM\tSE\tCRO\t\t-2500,5\t\tLens\r\n");
    fichier.close();
    ui->answerFile(chemin);
    ui->answer(Answer::Yes);
    QAction *texte = f->findChild<QAction *>("mnuFichier_sm11(0)");
    QVERIFY(texte);
    texte->trigger();
    QVERIFY2(ui->messageTexts().join('|').contains("Nombre d'enreg. invalides   : 1"),
             qPrintable(ui->messageTexts().join('|')));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 2);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE lieucompetition = 'Lille' AND criterevalid = 'Q'"), 1);
    QVERIFY(db().scalar("SELECT criterevalid FROM tQualifiable WHERE noqualifiable = ?", {ancien}).isNull());
    QCOMPARE(f->compteur()->text(), QStringLiteral("2 qualifiables"));
    QCOMPARE(f->filtre(1)->count(), 3);

    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    const QString sortie = install->path("sortie.txt");
    ui->answerFile(sortie);
    f->findChild<QAction *>("mnuFichier_sm1(1)")->trigger();
    QFile lu(sortie);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = lu.readAll().split('\n');
    QCOMPARE(lignes.size(), 4); // two headers, one row, the end
    QVERIFY(lignes.at(2).contains("Lille"));

    // A zipped performance file: its placed result stored and checked.
    const QString xml = install->path("Perf.xml");
    QFile x(xml);
    QVERIFY(x.open(QIODevice::WriteOnly));
    x.write("<EXPORT_QUOREL><SECTION_CC><CC CCTITRE=\"C\" CCVILLE=\"Douai\" CCDATE=\"20250101\"/></SECTION_CC>"
            "<SECTION_EE><EE EEREF=\"1\" EECAPP=\"960\" EELLOG=\"Heure\"/></SECTION_EE><SECTION_PA><PA "
            "PAREF=\"1\" PANOM=\"DUPONT\" PAPRENOM=\"Jean\" PAANNNAI=\"1990\" PASEXE=\"M\" PACAT=\"SE\" "
            "PANAT=\"FRA\" PALIC=\"L1\" PACLUB=\"\" PACLUBNOM=\"\" PALIGUE=\"\" PADEPT=\"\"/></SECTION_PA>"
            "<SECTION_RST><RST STREF=\"1\" PAREF=\"1\" RSTPERF=\"-12000\" RSTPERFC=\"12km\" RSTQUALIF=\"\" "
            "RSTPLACE=\"3\"/></SECTION_RST></EXPORT_QUOREL>");
    x.close();
    QDir().mkpath(install->path("zip"));
    const QString zip = install->path("zip/Perf.zip");
    QVERIFY(CompresserFichier(*ui, xml, zip, QStringLiteral("kq73-ruv48")));
    ui->answerFile(zip);
    ui->answer(Answer::Yes);
    f->findChild<QAction *>("mnuFichier_sm11(1)")->trigger();
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE lieucompetition = 'Douai' AND epreuveduree = -1 AND "
                    "performance = '12km000m' AND place = 3 AND criterevalid IS NOT NULL"),
             1);
}

// The export moves the progress bar before each row it writes, by the
// row's position among the rows shown, and lets window events through
// meanwhile: the window takes no input until the file is written.
void TestFenetreQualifiable::exportMovesProgressEachRow()
{
    for (int i = 0; i < 4; ++i)
        ajouter(QStringLiteral("N%1").arg(i), 3000 + i, "Lille");
    ajouter("Autre", 3100, "Arras");
    ouvrir();
    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    const QString sortie = install->path("progression.txt");
    ui->answerFile(sortie);
    ui->progressValues.clear();
    bool desactivee = false;
    ui->pendant = [this, &desactivee] {
        desactivee = !f->isEnabled();
        f->supprimerTout();
    };
    const int messages = static_cast<int>(ui->messages.size());
    f->findChild<QAction *>("mnuFichier_sm1(1)")->trigger();
    QCOMPARE(ui->progressValues, (QList<int>{0, 25, 50, 75}));
    QVERIFY(desactivee);
    QVERIFY(f->isEnabled());
    QVERIFY(!ui->progressVisible);
    // Only the end of the export was said; nothing was deleted.
    QCOMPARE(ui->messages.size(), messages + 1);
    QCOMPARE(ui->lastMessage(), QStringLiteral("Exportation des qualifiables terminée avec succès"));
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 5);
    QFile lu(sortie);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    QCOMPARE(lu.readAll().count('\n'), 6);
}

// While a check runs (its transaction open, window events let through),
// the window takes no input and a second action does not start: no box is
// shown, nothing is deleted.
void TestFenetreQualifiable::secondActionWaits()
{
    for (int i = 0; i < 3; ++i)
        ajouter(QStringLiteral("N%1").arg(i), 3000 + i);
    ouvrir();
    bool desactivee = false;
    ui->pendant = [this, &desactivee] {
        desactivee = !f->isEnabled();
        QTest::mouseClick(f->action(3), Qt::LeftButton);
        f->supprimerTout();
        f->majCriteres(true);
    };
    const int messages = static_cast<int>(ui->messages.size());
    QTest::mouseClick(f->action(6), Qt::LeftButton);
    QVERIFY(desactivee);
    QVERIFY(f->isEnabled());
    QCOMPARE(ui->messages.size(), messages);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable WHERE criterevalid = 'D'"), 2);
    QCOMPARE(compte("SELECT COUNT(*) FROM tQualifiable"), 3);
}

// The options write their settings; unticking the master clubs gives the
// rows their licensee's club back, a category type recomputes categories.
void TestFenetreQualifiable::optionsWriteSettingsAndUpdateRows()
{
    db().exec("UPDATE tLicencie SET noclub = '059002'");
    const qint64 no = ajouter("DUPONT", 3000);
    db().exec("UPDATE tQualifiable SET noclub = '059001', anneenaissance = '1990', debutcompetition = '2025-03-15', "
              "categorie = 'XX'");
    ouvrir();
    QVERIFY(f->clubMaitre()->isChecked());
    QTest::mouseClick(f->clubMaitre(), Qt::LeftButton);
    QCOMPARE(app->context().settings.GetClubMaitre(), QStringLiteral("0"));
    QCOMPARE(db().scalar("SELECT noclub FROM tQualifiable WHERE noqualifiable = ?", {no}).toString(),
             QStringLiteral("059002"));
    QTest::mouseClick(f->typeCateg(1), Qt::LeftButton);
    QCOMPARE(app->context().settings.GetTypeGestionCateg(), QStringLiteral("1"));
    QCOMPARE(db().scalar("SELECT categorie FROM tQualifiable WHERE noqualifiable = ?", {no}).toString(),
             QStringLiteral("SE"));
}

// An option clicked while a cell is being typed: a refused value is told once
// and the option does nothing (setting, box and rows as they were, the user
// still in the cell); a valid one is written first, then the option runs
// whole.
void TestFenetreQualifiable::optionBesideATypedCell_data()
{
    QTest::addColumn<QString>("option"); // "club" or "categorie"
    QTest::addColumn<QString>("texte");  // typed in "Performance", not left
    QTest::addColumn<bool>("refuse");
    for (const char *option : {"club", "categorie"}) {
        for (const char *texte : {"1e3", "5-", ".5", "9h"})
            QTest::addRow("%s, %s", option, texte) << option << texte << true;
        QTest::addRow("%s, 2900", option) << option << "2900" << false;
    }
}

void TestFenetreQualifiable::optionBesideATypedCell()
{
    QFETCH(QString, option);
    QFETCH(QString, texte);
    QFETCH(bool, refuse);
    const bool club = option == u"club";
    db().exec("UPDATE tLicencie SET noclub = '059002'");
    const qint64 no = ajouter("DUPONT", 3000);
    db().exec("UPDATE tQualifiable SET noclub = '059001', anneenaissance = '1990', debutcompetition = '2025-03-15', "
              "categorie = 'XX'");
    app->context().settings.SetClubMaitre(*ui, QStringLiteral("1"));
    app->context().settings.SetTypeGestionCateg(*ui, QStringLiteral("0"));
    ouvrir();
    vue()->setFocus();
    vue()->setCurrentCell(0, static_cast<int>(QualifCol::performance));
    QTest::keyClick(vue(), texte.at(0).toLatin1());
    QLineEdit *editeur = vue()->cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
    QAbstractButton *bouton = club ? static_cast<QAbstractButton *>(f->clubMaitre()) : f->typeCateg(1);
    QTest::mouseClick(bouton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const auto champ = [this, no](const char *nom) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM tQualifiable WHERE noqualifiable = ?").arg(nom), {no})
            .toString();
    };
    if (refuse) {
        QCOMPARE(ui->messageTexts(), QStringList{"Format de performance non valide\r\n"});
        QVERIFY(vue()->cellEditor());
        QCOMPARE(vue()->currentIndex().column(), static_cast<int>(QualifCol::performance));
        QCOMPARE(app->context().settings.GetClubMaitre(), QStringLiteral("1"));
        QCOMPARE(app->context().settings.GetTypeGestionCateg(), QStringLiteral("0"));
        QVERIFY(f->clubMaitre()->isChecked());
        QVERIFY(f->typeCateg(0)->isChecked());
        QVERIFY(!f->typeCateg(1)->isChecked());
        QCOMPARE(champ("performancen"), QStringLiteral("3000"));
        QCOMPARE(champ("noclub"), QStringLiteral("059001"));
        QCOMPARE(champ("categorie"), QStringLiteral("XX"));
    } else {
        QCOMPARE(ui->messageTexts(), QStringList());
        QCOMPARE(champ("performancen"), QStringLiteral("2900"));
        QCOMPARE(app->context().settings.GetClubMaitre(), club ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(app->context().settings.GetTypeGestionCateg(), club ? QStringLiteral("0") : QStringLiteral("1"));
        // Unticked, the licensee's club; veteran categories, a senior.
        QCOMPARE(champ("noclub"), club ? QStringLiteral("059002") : QStringLiteral("059001"));
        QCOMPARE(champ("categorie"), club ? QStringLiteral("XX") : QStringLiteral("SE"));
    }
}

// The licence says whose a qualifiable is: a row another workstation gave
// another licence is another runner's, and nothing typed for the one shown
// is written there (told once); other cells changed there leave the row his.
void TestFenetreQualifiable::rowGivenAnotherLicenceElsewhere_data()
{
    QTest::addColumn<QString>("ailleurs"); // what the other workstation set on the row
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("sortie"); // "Down" or "clic" on the other row
    QTest::addColumn<bool>("ecrit");
    const QString autreCoureur = QStringLiteral("nolicence = 'L2', nom = 'MARTIN', prenom = 'Paul'");
    const QString licence = QStringLiteral("nolicence = 'L2'");
    const QString lieu = QStringLiteral("lieucompetition = 'Arras'");
    const int perf = static_cast<int>(QualifCol::performance);
    const int place = static_cast<int>(QualifCol::place);
    for (const char *sortie : {"Down", "clic"}) {
        QTest::addRow("another runner, time, %s", sortie) << autreCoureur << perf << "2900" << sortie << false;
        QTest::addRow("another runner, place, %s", sortie) << autreCoureur << place << "4" << sortie << false;
        QTest::addRow("another licence, time, %s", sortie) << licence << perf << "2900" << sortie << false;
        QTest::addRow("another licence, place, %s", sortie) << licence << place << "4" << sortie << false;
        QTest::addRow("another place of meeting, time, %s", sortie) << lieu << perf << "2900" << sortie << true;
        QTest::addRow("nothing, place, %s", sortie) << QString() << place << "4" << sortie << true;
    }
}

void TestFenetreQualifiable::rowGivenAnotherLicenceElsewhere()
{
    QFETCH(QString, ailleurs);
    QFETCH(int, colonne);
    QFETCH(QString, texte);
    QFETCH(QString, sortie);
    QFETCH(bool, ecrit);
    const qint64 no = ajouter("DUPONT", 3000);
    ajouter("DURAND", 3100);
    ouvrir();
    int ligne = 0;
    while (modele().key(ligne).toLongLong() != no)
        ++ligne;
    if (!ailleurs.isEmpty()) {
        Database poste;
        poste.open(db().path());
        QCOMPARE(poste.exec("UPDATE tQualifiable SET " + ailleurs + " WHERE noqualifiable = ?", {no}), 1);
    }
    const QString avant = db().rows("SELECT * FROM tQualifiable WHERE noqualifiable = ?", {no})
                              .value(0)
                              .value(colonne == static_cast<int>(QualifCol::place) ? "place" : "performancen")
                              .toString();
    vue()->setFocus();
    vue()->setCurrentCell(ligne, colonne);
    QTest::keyClick(vue(), texte.at(0).toLatin1());
    QLineEdit *editeur = vue()->cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
    QTest::keyClick(editeur, Qt::Key_Return);
    if (sortie == u"clic") {
        const QRect autre = vue()->visualRect(modele().index(1 - ligne, static_cast<int>(QualifCol::nom)));
        QTest::mouseClick(vue()->viewport(), Qt::LeftButton, {}, autre.center());
    } else {
        vue()->setCurrentCell(ligne, static_cast<int>(QualifCol::nom));
        QTest::keyClick(vue(), ligne == 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    QCoreApplication::processEvents();
    vue()->leaveRow();
    const QVariantMap r = db().rows("SELECT * FROM tQualifiable WHERE noqualifiable = ?", {no}).value(0);
    const QString stocke = r.value(colonne == static_cast<int>(QualifCol::place) ? "place" : "performancen").toString();
    QCOMPARE(stocke, ecrit ? texte : avant);
    // What the other workstation wrote is all still there.
    if (ailleurs.contains(u"L2"))
        QCOMPARE(r.value("nolicence").toString(), QStringLiteral("L2"));
    if (ailleurs.contains(u"MARTIN"))
        QCOMPARE(r.value("nom").toString(), QStringLiteral("MARTIN"));
    if (ailleurs.contains(u"Arras"))
        QCOMPARE(r.value("lieucompetition").toString(), QStringLiteral("Arras"));
    const QStringList dits = ui->messageTexts();
    if (ecrit) {
        QCOMPARE(dits, QStringList());
    } else {
        QCOMPARE(dits.size(), 1);
        QVERIFY2(dits.first().startsWith(u"Cette ligne a été modifiée sur un autre poste"), qPrintable(dits.first()));
    }
}

namespace
{
// The print windows, recording the requests instead of opening the dialog.
struct FenetresEnregistrees : printing::FenetresImpression {
    QList<std::pair<printing::Imprimable *, printing::PrintRequest>> ouvertures;
    int fermetures = 0;
    void ouvrirOptions(printing::Imprimable &objet, const printing::PrintRequest &demande) override
    {
        ouvertures.append({&objet, demande});
    }
    void fermerOptions() override { ++fermetures; }
    void afficherEtat(std::shared_ptr<const reports::PageModel>) override {}
    printing::IssueImpression imprimerEtat(const reports::PageModel &) override
    {
        return printing::IssueImpression::Abandonnee;
    }
};
} // namespace

// "Imprimer..." asks the engine for code 24 with the window as the printed
// object: the rows of the filter in force, the minima of the window's level;
// closing the window hides the options dialog left open on it.
void TestFenetreQualifiable::printButtonPrintsShownRows()
{
    ajouter("DUPONT", 2900, "Lille");
    ajouter("DUPONT", 3000, "Arras");
    ouvrir();
    f->niveau()->setCurrentIndex(3);
    emit f->niveau()->activated(3);
    f->filtre(1)->setCurrentText("Lille");
    QTest::mouseClick(f->action(0), Qt::LeftButton);
    printing::cImpression &moteur = *app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QTest::mouseClick(f->action(4), Qt::LeftButton);
    QCOMPARE(fenetres.ouvertures.size(), 1);
    auto [objet, demande] = fenetres.ouvertures.first();
    QCOMPARE(demande.code, printing::TypeImpression::Qualifiables);
    QVERIFY(objet->Imprime(moteur, demande));
    Database &impression = moteur.base().bdd();
    QCOMPARE(impression.scalar("SELECT titre2 FROM tTitre").toString(), QStringLiteral("Niveau National"));
    QCOMPARE(qp::test::firstColumn(impression, "SELECT lieucompetition || ' ' || minima || ' ' || criterevalid FROM "
                                               "tImprime1 ORDER BY rowid"),
             QStringList{"Lille 30'00'' Q"});
    app->mainWindow().findChild<QMdiSubWindow *>("fQualifiableSub")->close();
    QTRY_VERIFY(!app->mainWindow().findChild<FenetreQualifiable *>());
    QCOMPARE(fenetres.fermetures, 1);
    moteur.setFenetres(avant);
    // Printed again and left so when the program closes.
    ouvrir();
    QTest::mouseClick(f->action(4), Qt::LeftButton);
}

// Race names and places are names: the print's races, the lists of the
// filters and the sorts on their columns follow the French order, an
// accented or lower-case initial among the others.
void TestFenetreQualifiable::racesAndPlacesInFrenchOrder()
{
    const QStringList courses{"Seniors", "Élites", "cadets", "Zèbres", "Espoirs"};
    const QStringList lieux{"Zurich", "Évry", "arras", "Lille", "Caen"};
    for (qsizetype i = 0; i < courses.size(); ++i)
        db().exec("UPDATE tQualifiable SET nomcourse = ? WHERE noqualifiable = ?",
                  {courses[i], ajouter(QStringLiteral("N%1").arg(i), 3000 + i, lieux[i])});
    const QStringList coursesTriees{"cadets", "Élites", "Espoirs", "Seniors", "Zèbres"};
    const QStringList lieuxTries{"arras", "Caen", "Évry", "Lille", "Zurich"};
    ouvrir();
    const auto elements = [](QComboBox *c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemText(i).isEmpty())
                out << c->itemText(i);
        return out;
    };
    QCOMPARE(elements(f->filtre(0)), coursesTriees);
    QCOMPARE(elements(f->filtre(1)), lieuxTries);
    // The sort on a column, and with Shift the other way.
    QHeaderView *entete = vue()->horizontalHeader();
    const auto colonne = [this](QualifCol c) {
        QStringList out;
        for (int i = 0; i < modele().rowCount(); ++i)
            out << modele().value(i, c).toString();
        return out;
    };
    for (const auto &[c, tries] :
         {std::pair{QualifCol::nomcourse, coursesTriees}, std::pair{QualifCol::lieucompetition, lieuxTries}}) {
        const QPoint point(entete->sectionViewportPosition(static_cast<int>(c)) + 5, 5);
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(colonne(c), tries);
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, Qt::ShiftModifier, point);
        QStringList inverse = tries;
        std::reverse(inverse.begin(), inverse.end());
        QCOMPARE(colonne(c), inverse);
    }
    // The print: its races in French order, on paper too.
    printing::cImpression &moteur = *app->impression();
    printing::FenetresImpression *avant = moteur.fenetres();
    FenetresEnregistrees fenetres;
    moteur.setFenetres(&fenetres);
    QTest::mouseClick(f->action(4), Qt::LeftButton);
    QCOMPARE(fenetres.ouvertures.size(), 1);
    auto [objet, demande] = fenetres.ouvertures.first();
    reports::ReportDesign *etat = objet->Imprime(moteur, demande);
    QVERIFY(etat);
    QCOMPARE(qp::test::firstColumn(moteur.base().bdd(), "SELECT nomcourse FROM tImprime1 ORDER BY rowid"),
             coursesTriees);
    const auto pages = qp::test::mettreEnPage(moteur, *etat);
    QVERIFY(pages);
    QTemporaryDir dossier;
    const QString texte = qp::test::textePdf(dossier.path(), *pages);
    qsizetype avantCourse = -1;
    for (const QString &course : coursesTriees) {
        const qsizetype ici = texte.indexOf(course);
        QVERIFY2(ici > avantCourse, qPrintable(course + u'\n' + texte));
        avantCourse = ici;
    }
    moteur.setFenetres(avant);
}

QP_PROGRAM_TEST_MAIN(TestFenetreQualifiable)
#include "tst_fenetrequalifiable.moc"
