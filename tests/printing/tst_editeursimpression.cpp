// The two print editors driven as a user drives them, headless: the label
// formats (layouts and sizes from the lists, a layout typed by hand, the
// format handed back, deletion) and the stored result filters of a race
// (sex, limitation and unit, the category ticks saved with their row); in
// both, a write the database refuses is shown and the edit stays.

#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Database.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "testsupport/ListesACocher.h"
#include "testsupport/ScriptedInteraction.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace qp;
using namespace qp::printing;
using grid::ui::GridView;

namespace
{

const QChar kSep(5);

struct Base {
    QTemporaryDir dir;
    Database db;
    test::ScriptedInteraction ui;

    Base()
    {
        schema::createDatabase(dir.filePath(QStringLiteral("Vindar.db")));
        db.open(dir.filePath(QStringLiteral("Vindar.db")));
    }
    // A competition with one event and two races, and teams of two challenges.
    void courses()
    {
        db.exec("INSERT INTO tCompetition (nocompetition, nomcompetition) VALUES (1, 'Cross')");
        db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
                "VALUES (1, 1, 'Cross long')");
        db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) "
                "VALUES (1, 1, 'Course A', 1), (2, 1, 'Course B', 2)");
        db.exec("INSERT INTO tEquipe (nocompetition, nomequipe, typeparticipant) VALUES (1, 'Pau', 'ENT'), "
                "(1, 'Tarbes', 'CLUB')");
    }
    // Every update of the table refused, as a row another workstation locks.
    void verrouiller(const QString &table)
    {
        db.exec(QStringLiteral("CREATE TRIGGER verrou BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'verrouillé'); END")
                    .arg(table));
    }
    void deverrouiller() { db.exec("DROP TRIGGER verrou"); }
    QVariant valeur(const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params); }
};

// Types into the current cell: the first key opens the editor, the others
// go to it.
void taper(GridView *vue, const QString &texte)
{
    QTest::keyClick(vue, texte.at(0).toLatin1());
    QLineEdit *editeur = vue->cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
}

// Types a value and ends the cell with Enter.
void saisir(GridView *vue, int colonne, const QString &texte)
{
    vue->setCurrentCell(vue->currentRow(), colonne);
    taper(vue, texte);
    QTest::keyClick(vue->cellEditor(), Qt::Key_Return);
}

// Opens the cell's list with its button, goes down into it and takes the
// line.
void choisir(GridView *vue, int colonne, const QString &ligne)
{
    vue->setCurrentCell(vue->currentRow(), colonne);
    vue->editCurrent();
    QVERIFY(vue->cellEditor());
    auto *bouton = vue->cellEditor()->findChild<QAction *>(QStringLiteral("boutonListe"));
    QVERIFY(bouton);
    bouton->trigger();
    auto *liste = vue->window()->findChild<grid::ui::TypingHelpList *>(QStringLiteral("lstAideSaisie"));
    QVERIFY(liste && liste->isVisible());
    QTest::keyClick(vue, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), liste);
    for (int i = 0; i < liste->count() && liste->itemText(liste->currentRow()) != ligne; ++i)
        QTest::keyClick(liste, Qt::Key_Down);
    QCOMPARE(liste->itemText(liste->currentRow()), ligne);
    QTest::keyClick(liste, Qt::Key_Return);
    QVERIFY(!liste->isVisible());
}

// The cell's list opened with the mouse, as a user new to the program does:
// a click on the cell, a double click opens it, a click on its button.
grid::ui::TypingHelpList *ouvrirALaSouris(GridView *vue, int colonne)
{
    const QRect cellule = vue->visualRect(vue->model()->index(vue->currentRow(), colonne));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, cellule.center());
    QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, cellule.center());
    QLineEdit *editeur = vue->cellEditor();
    if (!editeur)
        return nullptr;
    auto *action = editeur->findChild<QAction *>(QStringLiteral("boutonListe"));
    QToolButton *bouton = nullptr;
    for (QToolButton *b : editeur->findChildren<QToolButton *>())
        if (b->defaultAction() == action)
            bouton = b;
    if (!bouton || !bouton->isVisible())
        return nullptr;
    QTest::mouseClick(bouton, Qt::LeftButton);
    auto *liste = vue->window()->findChild<grid::ui::TypingHelpList *>(QStringLiteral("lstAideSaisie"));
    return liste && liste->isVisible() ? liste : nullptr;
}

// The same, then a click on the line.
void choisirALaSouris(GridView *vue, int colonne, const QString &ligne)
{
    grid::ui::TypingHelpList *liste = ouvrirALaSouris(vue, colonne);
    QVERIFY(liste);
    const QList<int> lignes = liste->rowsMatching(ligne);
    QCOMPARE(lignes.size(), 1);
    const QModelIndex index = liste->model()->index(lignes.first(), 0);
    liste->scrollTo(index);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(index).center());
    QVERIFY(!liste->isVisible());
}

// A press, double click or release of the left button, `ms` after the
// last mouse event of the test.
void evenementSouris(QWidget *w, QEvent::Type type, QPoint at, int ms)
{
    const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, boutons, {}, QPointingDevice::primaryPointingDevice());
    QTest::lastMouseTimestamp += ms;
    e.setTimestamp(QTest::lastMouseTimestamp);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

void cliquer(QWidget *fenetre, int index)
{
    auto *bouton = fenetre->findChild<QPushButton *>(QStringLiteral("cmdAction(%1)").arg(index));
    QVERIFY(bouton);
    QTest::mouseClick(bouton, Qt::LeftButton);
}

// Null read from the database is compared as Null, whatever its type.
bool memeValeur(const QVariant &lu, const QVariant &attendu)
{
    if (lu.isNull() || attendu.isNull())
        return lu.isNull() == attendu.isNull();
    return lu == attendu;
}
#define COMPARER(lu, attendu)                                                                                          \
    QVERIFY2(memeValeur(lu, attendu),                                                                                  \
             qPrintable(QStringLiteral("%1 : %2 / %3").arg(#lu, (lu).toString(), (attendu).toString())))

template <typename Col> int col(Col c)
{
    return static_cast<int>(c);
}

QStringList coches(const QTreeWidget *liste)
{
    QStringList out;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        if (liste->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << liste->topLevelItem(i)->text(0);
    return out;
}

// Ticks or unticks an item as a user does: the item made current, then Space.
void basculer(QTreeWidget *liste, const QString &categorie)
{
    const QList<QTreeWidgetItem *> items = liste->findItems(categorie, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    liste->setFocus();
    liste->setCurrentItem(items.first());
    QTest::keyClick(liste, Qt::Key_Space);
}

bool grise(const QTreeWidget *liste, const QString &categorie)
{
    return liste->findItems(categorie, Qt::MatchExactly).first()->data(0, Qt::ForegroundRole).isValid();
}

// The other workstation: its own connection on the base, its write made at once.
void autrePoste(Database &db, const QString &sql, const QVariantList &params)
{
    Database poste;
    poste.open(db.path());
    poste.exec(sql, params);
}

// The boxes that tell of another workstation's change (changed or deleted).
qsizetype ditsParUnAutrePoste(const test::ScriptedInteraction &ui)
{
    qsizetype n = 0;
    for (const auto &m : ui.messages)
        n += m.text.contains(QStringLiteral("autre poste"));
    for (const auto &e : ui.errorDialogs)
        n += e.message.contains(QStringLiteral("autre poste"));
    return n;
}

qsizetype ditsSupprimes(const test::ScriptedInteraction &ui)
{
    qsizetype n = 0;
    for (const auto &m : ui.messages)
        n += m.text.contains(QStringLiteral("supprimée sur un autre poste"));
    for (const auto &e : ui.errorDialogs)
        n += e.message.contains(QStringLiteral("supprimée sur un autre poste"));
    return n;
}

// The label format editor, shown without its modal loop.
struct Formats : Base {
    FenetreFormatEtiquette fenetre{db, ui};
    GridView *vue = fenetre.grille().vue();
    grid::GridModel &modele = fenetre.grille().modele();

    void ouvrir(qint32 dernierChoix = 0)
    {
        fenetre.setChoisi(dernierChoix);
        fenetre.ChargerFormats();
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        vue->setFocus();
    }
    QVariant stocke(const char *champ, const QVariant &cle)
    {
        return valeur(QStringLiteral("SELECT %1 FROM tFormatEtiquette WHERE noetiquette = ?").arg(champ), {cle});
    }
};

// The filter editor, opened on race 1.
struct Filtres : Base {
    cFiltreRes objet{db};
    std::unique_ptr<FenetreFiltreResultat> fenetre;
    GridView *vue = nullptr;
    QTreeWidget *categories = nullptr;

    Filtres()
    {
        courses();
        fenetre = std::make_unique<FenetreFiltreResultat>(db, ui, objet);
        vue = fenetre->grille().vue();
        categories = fenetre->categories();
    }
    grid::GridModel &modele() { return fenetre->grille().modele(); }
    void ouvrir(qint32 course = 1)
    {
        fenetre->Affiche({course, course == 1 ? QStringLiteral("Course A") : QStringLiteral("Course B"), 1});
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        vue->setFocus();
    }
    void ajouter()
    {
        cliquer(fenetre.get(), 0);
        QVERIFY(modele().rowCount() > 0);
    }
    QVariant stocke(const char *champ, const QVariant &cle)
    {
        return valeur(QStringLiteral("SELECT %1 FROM tFiltreIndiv WHERE nofiltre = ?").arg(champ), {cle});
    }
};

} // namespace

class TestEditeursImpression : public QObject
{
    Q_OBJECT

private slots:
    void formatFromTheLists_data();
    void formatFromTheLists();
    void layoutTypedByHand();
    void lineDoubleClickedIsTakenOnce_data();
    void lineDoubleClickedIsTakenOnce();
    void layoutsShowWhole_data();
    void layoutsShowWhole();
    void formatHandedBack();
    void formatDeletedAtOnce();
    void formatSaveRefusedKeepsTheEdit();
    void formatGridHasNoDeleteNorF3();
    void formatLabelWrittenAsRead_data();
    void formatLabelWrittenAsRead();
    void formatDeletedElsewhere_data();
    void formatDeletedElsewhere();
    void formatButtonsBesideARefusedCell_data();
    void formatButtonsBesideARefusedCell();

    void raceWithoutFilters();
    void filtersInFrenchOrder();
    void newFilterIsEmptyAndCurrent();
    void sexTyped_data();
    void sexTyped();
    void limitTyped_data();
    void limitTyped();
    void everyCellTyped();
    void limitTakenIntoEditing_data();
    void limitTakenIntoEditing();
    void unitFromTheListDropsTheLimit();
    void ticksSavedWhenTheRowIsLeft();
    void allCategoriesGreysTheOthers();
    void categoryTicksInPlace();
    void deletingTheLastFilterHidesTheList();
    void filterSaveRefusedKeepsTheEdit();
    void reopenedForAnotherRace();
    void limitWrittenUnderTheUnitRead_data();
    void limitWrittenUnderTheUnitRead();
    void filterDeletedElsewhere();
    void filterButtonsBesideARefusedSex_data();
    void filterButtonsBesideARefusedSex();
};

void TestEditeursImpression::formatFromTheLists_data()
{
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QString>("taille");
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<bool>("souris");
    for (const bool souris : {false, true}) {
        const QString par = souris ? QStringLiteral(", mouse") : QStringLiteral(", keys");
        QTest::newRow(qPrintable("layout then size" + par))
            << "3 col x 8 lignes - mg haut 8.5mm"
            << "10" << QVariant(4) << "3 col x 8 lignes - mg haut 8.5mm - font 10" << souris;
        QTest::newRow(qPrintable("size alone" + par)) << ""
                                                      << "12" << QVariant() << " - font 12" << souris;
        QTest::newRow(qPrintable("layout alone" + par))
            << "2 col x 7 lignes - mg haut 2mm"
            << "" << QVariant(9) << "2 col x 7 lignes - mg haut 2mm - font " << souris;
    }
}

void TestEditeursImpression::formatFromTheLists()
{
    QFETCH(QString, disposition);
    QFETCH(QString, taille);
    QFETCH(QVariant, code);
    QFETCH(QString, libelle);
    QFETCH(bool, souris);
    Formats f;
    f.ouvrir();
    QCOMPARE(f.modele.rowCount(), 7);
    cliquer(&f.fenetre, 0);
    // The new format, empty, is the current row.
    QCOMPARE(f.modele.rowCount(), 8);
    QCOMPARE(f.vue->currentRow(), 7);
    const QVariant cle = f.modele.key(7);
    QVERIFY(f.stocke("nomformat", cle).isNull());
    // A line clicked is chosen, as in a drop-down list (the click once only
    // moved the highlight, the list staying open).
    const auto prendre = souris ? choisirALaSouris : choisir;
    if (!disposition.isEmpty())
        prendre(f.vue, col(ColFormat::nomformat), disposition);
    if (!taille.isEmpty())
        prendre(f.vue, col(ColFormat::taillepolice), taille);
    QCOMPARE(f.vue->currentRow(), 7);
    QCOMPARE(f.vue->model()->index(7, col(ColFormat::libformat)).data().toString(), libelle);
    cliquer(&f.fenetre, 2);
    QVERIFY(!f.fenetre.isVisible());
    QCOMPARE(f.fenetre.choisi(), cle.toInt());
    COMPARER(f.stocke("nomformat", cle), disposition.isEmpty() ? QVariant() : QVariant(disposition));
    COMPARER(f.stocke("tailleetiq", cle), code);
    COMPARER(f.stocke("taillepolice", cle), taille.isEmpty() ? QVariant() : QVariant(taille.toInt()));
    QCOMPARE(f.stocke("libformat", cle).toString(), libelle);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::layoutTypedByHand()
{
    Formats f;
    f.ouvrir();
    f.vue->setCurrentCell(6, 0);
    const QVariant cle = f.modele.key(6);
    saisir(f.vue, col(ColFormat::nomformat), QStringLiteral("Mon format"));
    // Only the cell typed into changes, in the grid and in the database.
    QCOMPARE(f.modele.value(6, ColFormat::tailleetiq).toInt(), 4);
    QCOMPARE(f.stocke("nomformat", cle).toString(), QStringLiteral("3 col x 8 lignes - mg haut 8.5mm"));
    QTest::keyClick(f.vue, Qt::Key_Up);
    QCOMPARE(f.stocke("nomformat", cle).toString(), QStringLiteral("Mon format"));
    QCOMPARE(f.stocke("tailleetiq", cle).toInt(), 4);
    QCOMPARE(f.stocke("libformat", cle).toString(), QStringLiteral("3 col x 8 lignes - mg haut 8.5mm - font 10"));
    // A size taken from the list then rebuilds the label from the typed name.
    f.vue->setCurrentCell(6, 0);
    choisir(f.vue, col(ColFormat::taillepolice), QStringLiteral("14"));
    cliquer(&f.fenetre, 2);
    QCOMPARE(f.stocke("libformat", cle).toString(), QStringLiteral("Mon format - font 14"));
    QCOMPARE(f.fenetre.choisi(), cle.toInt());
}

void TestEditeursImpression::lineDoubleClickedIsTakenOnce_data()
{
    QTest::addColumn<bool>("aussitot");
    QTest::newRow("second click at once") << true;
    QTest::newRow("second click later") << false;
}

// A double click on a line of the list, out of habit: its first click takes
// the line and closes the list; its second click, which would land on the
// row the list covered (moving the cursor there and opening that cell), is
// dropped. A click that comes later than a double click reaches the grid.
void TestEditeursImpression::lineDoubleClickedIsTakenOnce()
{
    QFETCH(bool, aussitot);
    Formats f;
    f.ouvrir();
    QCOMPARE(f.vue->currentRow(), 0);
    const QVariant cle = f.modele.key(0);
    grid::ui::TypingHelpList *liste = ouvrirALaSouris(f.vue, col(ColFormat::nomformat));
    QVERIFY(liste);
    const QString ligne = QStringLiteral("2 col x 7 lignes - mg haut 2mm");
    const QList<int> lignes = liste->rowsMatching(ligne);
    QCOMPARE(lignes.size(), 1);
    const QPoint at = liste->visualRect(liste->model()->index(lignes.first(), 0)).center();
    const QPoint global = liste->viewport()->mapToGlobal(at);
    evenementSouris(liste->viewport(), QEvent::MouseButtonPress, at, 1);
    evenementSouris(liste->viewport(), QEvent::MouseButtonRelease, at, 10);
    QVERIFY(!liste->isVisible());
    QCOMPARE(f.modele.value(0, ColFormat::nomformat).toString(), ligne);
    // Under the line, another row of the grid.
    QWidget *dessous = f.fenetre.childAt(f.fenetre.mapFromGlobal(global));
    QCOMPARE(dessous, f.vue->viewport());
    const QPoint ici = dessous->mapFromGlobal(global);
    const int autre = f.vue->indexAt(ici).row();
    QVERIFY(autre > 0);
    const int delai = aussitot ? 100 : QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    evenementSouris(dessous, QEvent::MouseButtonPress, ici, delai);
    if (aussitot)
        evenementSouris(dessous, QEvent::MouseButtonDblClick, ici, 0);
    evenementSouris(dessous, QEvent::MouseButtonRelease, ici, 10);
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QCOMPARE(f.vue->currentRow(), aussitot ? 0 : autre);
    QVERIFY(!f.vue->isEditing());
    QVERIFY(f.vue->leaveRow());
    QCOMPARE(f.stocke("nomformat", cle).toString(), ligne);
    QCOMPARE(f.stocke("tailleetiq", cle).toInt(), 9);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::layoutsShowWhole_data()
{
    QTest::addColumn<bool>("nouveau"); // the format "Ajouter" just made, at the grid's foot
    QTest::addColumn<int>("ligne");
    QTest::newRow("first format") << false << 0;
    QTest::newRow("format just added") << true << 7;
}

// The cell button of "Format" opens the seven layouts, every one whole in
// view inside the window, under the first row as under a format just added
// at the grid's foot (the list there kept a scroll bar and no line).
void TestEditeursImpression::layoutsShowWhole()
{
    QFETCH(bool, nouveau);
    QFETCH(int, ligne);
    Formats f;
    f.ouvrir();
    if (nouveau)
        cliquer(&f.fenetre, 0);
    QCOMPARE(f.vue->currentRow(), ligne);
    f.vue->setCurrentCell(ligne, col(ColFormat::nomformat));
    f.vue->editCurrent();
    QVERIFY(f.vue->cellEditor());
    auto *bouton = f.vue->cellEditor()->findChild<QAction *>(QStringLiteral("boutonListe"));
    QVERIFY(bouton);
    bouton->trigger();
    auto *liste = f.fenetre.findChild<grid::ui::TypingHelpList *>(QStringLiteral("lstAideSaisie"));
    QVERIFY(liste && liste->isVisible());
    QCOMPARE(liste->count(), 7);
    QVERIFY2(f.fenetre.rect().contains(liste->geometry()), "la liste sort de la fenêtre");
    const QRect vue = liste->viewport()->rect();
    for (int i = 0; i < liste->count(); ++i) {
        const QRect ligneListe = liste->visualRect(liste->model()->index(i, 0));
        QVERIFY2(vue.contains(ligneListe) &&
                     ligneListe.width() >= liste->fontMetrics().horizontalAdvance(liste->itemText(i)),
                 qPrintable(liste->itemText(i)));
    }
    // The list is left by Escape: the grid has the focus back.
    QTest::keyClick(f.vue, Qt::Key_Down);
    QTest::keyClick(liste, Qt::Key_Escape);
    QVERIFY(!liste->isVisible());
}

void TestEditeursImpression::formatHandedBack()
{
    // The close box at the first opening: 0.
    {
        Formats f;
        f.ouvrir(0);
        f.fenetre.close();
        QVERIFY(!f.fenetre.isVisible());
        QCOMPARE(f.fenetre.choisi(), 0);
    }
    // "Fermer" on an empty table: the number kept from the last choice.
    {
        Formats f;
        f.db.exec("DELETE FROM tFormatEtiquette");
        f.ouvrir(5);
        QCOMPARE(f.modele.rowCount(), 0);
        cliquer(&f.fenetre, 2);
        QVERIFY(!f.fenetre.isVisible());
        QCOMPARE(f.fenetre.choisi(), 5);
    }
    // "Ajouter" then "Fermer": the new, empty format.
    {
        Formats f;
        f.ouvrir(5);
        cliquer(&f.fenetre, 0);
        const qint32 nouveau = f.modele.key(f.vue->currentRow()).toInt();
        QVERIFY(nouveau > 7);
        cliquer(&f.fenetre, 2);
        QCOMPARE(f.fenetre.choisi(), nouveau);
        QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette").toInt(), 8);
    }
}

void TestEditeursImpression::formatDeletedAtOnce()
{
    Formats f;
    f.ouvrir();
    f.vue->setCurrentCell(2, 0);
    const QVariant cle = f.modele.key(2);
    cliquer(&f.fenetre, 1);
    QVERIFY(f.ui.messages.isEmpty());
    QCOMPARE(f.modele.rowCount(), 6);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette WHERE noetiquette = ?", {cle}).toInt(), 0);
    // An empty table: nothing to delete.
    f.db.exec("DELETE FROM tFormatEtiquette");
    f.fenetre.ChargerFormats();
    cliquer(&f.fenetre, 1);
    QVERIFY(f.ui.messages.isEmpty());
}

// The label and the size code are built from the row's layout and size: a
// row is written only while those still hold what was read, as the values
// written do. A collision writes nothing, is told once, and the row shows
// as it now stands; what is picked again is built from it.
void TestEditeursImpression::formatLabelWrittenAsRead_data()
{
    QTest::addColumn<int>("colonne"); // the list picked from
    QTest::addColumn<QString>("choix");
    QTest::addColumn<QString>("autre"); // the other workstation's write (one parameter: the format)
    QTest::addColumn<bool>("collision");
    // What the base holds after the first "Fermer", then after the same pick
    // made again and "Fermer": layout, size code, size, label.
    QTest::addColumn<QStringList>("apres");
    QTest::addColumn<QStringList>("final");
    const int disposition = col(ColFormat::nomformat);
    const int taille = col(ColFormat::taillepolice);
    const QString mg = QStringLiteral("2 col x 7 lignes - mg haut 2mm");
    QTest::newRow("size changed, layout picked")
        << disposition << mg << "UPDATE tFormatEtiquette SET taillepolice = 14 WHERE noetiquette = ?" << true
        << QStringList{"2 col x 7 lignes", "0", "14", "2 col x 7 lignes - font 10"}
        << QStringList{mg, "9", "14", mg + " - font 14"};
    QTest::newRow("layout changed, size picked")
        << taille << "12"
        << "UPDATE tFormatEtiquette SET nomformat = '3 col x 8 lignes', tailleetiq = 3 WHERE noetiquette = ?" << true
        << QStringList{"3 col x 8 lignes", "3", "10", "2 col x 7 lignes - font 10"}
        << QStringList{"3 col x 8 lignes", "3", "12", "3 col x 8 lignes - font 12"};
    QTest::newRow("label changed, layout picked")
        << disposition << mg << "UPDATE tFormatEtiquette SET libformat = 'Club' WHERE noetiquette = ?" << true
        << QStringList{"2 col x 7 lignes", "0", "10", "Club"} << QStringList{mg, "9", "10", mg + " - font 10"};
    QTest::newRow("size changed, size picked")
        << taille << "12"
        << "UPDATE tFormatEtiquette SET taillepolice = 14 WHERE noetiquette = ?" << true
        << QStringList{"2 col x 7 lignes", "0", "14", "2 col x 7 lignes - font 10"}
        << QStringList{"2 col x 7 lignes", "0", "12", "2 col x 7 lignes - font 12"};
    QTest::newRow("another format changed")
        << disposition << mg << "UPDATE tFormatEtiquette SET taillepolice = 14 WHERE noetiquette <> ?" << false
        << QStringList{mg, "9", "10", mg + " - font 10"} << QStringList{mg, "9", "10", mg + " - font 10"};
    QTest::newRow("nothing changed") << taille << "12" << QString() << false
                                     << QStringList{"2 col x 7 lignes", "0", "12", "2 col x 7 lignes - font 12"}
                                     << QStringList{"2 col x 7 lignes", "0", "12", "2 col x 7 lignes - font 12"};
}

void TestEditeursImpression::formatLabelWrittenAsRead()
{
    QFETCH(int, colonne);
    QFETCH(QString, choix);
    QFETCH(QString, autre);
    QFETCH(bool, collision);
    QFETCH(QStringList, apres);
    QFETCH(QStringList, final);
    Formats f;
    f.db.exec("UPDATE tFormatEtiquette SET taillepolice = 10, libformat = nomformat || ' - font 10'");
    f.ouvrir(0);
    const QVariant cle = f.modele.key(0);
    QCOMPARE(f.modele.value(0, ColFormat::nomformat).toString(), QStringLiteral("2 col x 7 lignes"));
    const auto base = [&] {
        return QStringList{f.stocke("nomformat", cle).toString(), f.stocke("tailleetiq", cle).toString(),
                           f.stocke("taillepolice", cle).toString(), f.stocke("libformat", cle).toString()};
    };
    if (!autre.isEmpty())
        autrePoste(f.db, autre, {cle});
    choisir(f.vue, colonne, choix);
    cliquer(&f.fenetre, 2);
    QCOMPARE(base(), apres);
    QCOMPARE(ditsParUnAutrePoste(f.ui), collision ? 1 : 0);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), collision ? 1 : 0);
    QCOMPARE(f.fenetre.isVisible(), collision);
    if (!collision) {
        QCOMPARE(f.fenetre.choisi(), cle.toInt());
        return;
    }
    // The row shows as it now stands; nothing of the pick waits to be
    // written over it.
    QCOMPARE(f.fenetre.choisi(), 0);
    QCOMPARE(f.vue->currentRow(), 0);
    QCOMPARE(f.modele.value(0, ColFormat::taillepolice).toString(), apres[2]);
    QCOMPARE(f.modele.value(0, ColFormat::libformat).toString(), apres[3]);
    // The same pick made again is built from the row as it stands.
    choisir(f.vue, colonne, choix);
    cliquer(&f.fenetre, 2);
    QVERIFY(!f.fenetre.isVisible());
    QCOMPARE(base(), final);
    QCOMPARE(f.fenetre.choisi(), cle.toInt());
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
}

// A format another workstation deleted: told once as deleted, the formats
// shown as they now stand; "Fermer" hands no deleted format back (the label
// print refused it), "Supprimer" deletes nothing else.
void TestEditeursImpression::formatDeletedElsewhere_data()
{
    QTest::addColumn<int>("bouton"); // 1 "Supprimer", 2 "Fermer"
    QTest::addColumn<bool>("tape");  // a label typed on the row first, not left
    QTest::newRow("Supprimer") << 1 << false;
    QTest::newRow("Fermer") << 2 << false;
    QTest::newRow("Supprimer, a label typed") << 1 << true;
    QTest::newRow("Fermer, a label typed") << 2 << true;
}

void TestEditeursImpression::formatDeletedElsewhere()
{
    QFETCH(int, bouton);
    QFETCH(bool, tape);
    Formats f;
    f.ouvrir(0);
    f.vue->setCurrentCell(2, col(ColFormat::nomformat));
    const QVariant supprime = f.modele.key(2);
    if (tape) {
        f.vue->setCurrentCell(2, col(ColFormat::libformat));
        taper(f.vue, QStringLiteral("Club"));
    }
    autrePoste(f.db, QStringLiteral("DELETE FROM tFormatEtiquette WHERE noetiquette = ?"), {supprime});
    cliquer(&f.fenetre, bouton);
    QCOMPARE(ditsSupprimes(f.ui), 1);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
    QVERIFY(f.fenetre.isVisible());
    QCOMPARE(f.fenetre.choisi(), 0);
    QCOMPARE(f.modele.rowCount(), 6);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette").toInt(), 6);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette WHERE libformat = 'Club'").toInt(), 0);
    // "Fermer" again hands back the format now current, one that exists.
    cliquer(&f.fenetre, 2);
    QVERIFY(!f.fenetre.isVisible());
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette WHERE noetiquette = ?", {f.fenetre.choisi()}).toInt(), 1);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
}

// A value refused in a cell and not left, then a button: the refusal is told
// once and the button does nothing beside it, the user staying in the cell.
void TestEditeursImpression::formatButtonsBesideARefusedCell_data()
{
    QTest::addColumn<int>("bouton");
    QTest::newRow("Ajouter") << 0;
    QTest::newRow("Supprimer") << 1;
    QTest::newRow("Fermer") << 2;
}

void TestEditeursImpression::formatButtonsBesideARefusedCell()
{
    QFETCH(int, bouton);
    Formats f;
    f.ouvrir(4);
    const QVariant cle = f.modele.key(1);
    f.vue->setCurrentCell(1, col(ColFormat::libformat));
    taper(f.vue, QString(51, QLatin1Char('x')));
    cliquer(&f.fenetre, bouton);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
    QCOMPARE(f.ui.lastMessage().trimmed(), QStringLiteral("La valeur saisie est trop longue"));
    QVERIFY(f.fenetre.isVisible());
    QCOMPARE(f.fenetre.choisi(), 4);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFormatEtiquette").toInt(), 7);
    QCOMPARE(f.modele.rowCount(), 7);
    QCOMPARE(f.vue->currentRow(), 1);
    QCOMPARE(f.vue->currentColumn(), col(ColFormat::libformat));
    QVERIFY(f.vue->isEditing());
    COMPARER(f.stocke("libformat", cle), f.modele.value(1, ColFormat::libformat));
}

// The format grid handles Escape and Down for its list, nothing else:
// Delete leaves a cell as it is (a cell being edited loses a character) and
// F3 opens no list.
void TestEditeursImpression::formatGridHasNoDeleteNorF3()
{
    Formats f;
    f.ouvrir();
    const QVariant cle = f.modele.key(2);
    f.vue->setCurrentCell(2, col(ColFormat::nomformat));
    const QString avant = f.modele.value(2, ColFormat::nomformat).toString();
    QVERIFY(!avant.isEmpty());
    QTest::keyClick(f.vue, Qt::Key_Delete);
    QVERIFY(!f.vue->isEditing());
    QCOMPARE(f.modele.value(2, ColFormat::nomformat).toString(), avant);
    QVERIFY(!f.modele.hasPending());
    QTest::keyClick(f.vue, Qt::Key_F3);
    auto *liste = f.fenetre.findChild<grid::ui::TypingHelpList *>(QStringLiteral("lstAideSaisie"));
    QVERIFY(liste && !liste->isVisible());
    // In the cell's editor Delete is the editor's own.
    f.vue->editCurrent();
    QLineEdit *editeur = f.vue->cellEditor();
    QVERIFY(editeur);
    editeur->setCursorPosition(0);
    QTest::keyClick(editeur, Qt::Key_Delete);
    QCOMPARE(editeur->text(), avant.mid(1));
    QTest::keyClick(editeur, Qt::Key_Return);
    QVERIFY(f.vue->leaveRow());
    QCOMPARE(f.stocke("nomformat", cle).toString(), avant.mid(1));
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::formatSaveRefusedKeepsTheEdit()
{
    Formats f;
    f.ouvrir(3);
    // A label longer than its field: said, and the text stays in its cell to be shortened.
    f.vue->setCurrentCell(0, col(ColFormat::libformat));
    taper(f.vue, QString(51, QLatin1Char('x')));
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Return);
    QCOMPARE(f.ui.lastMessage().trimmed(), QStringLiteral("La valeur saisie est trop longue"));
    QVERIFY(f.vue->isEditing());
    QCOMPARE(f.vue->cellEditor()->text().size(), 51);
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Backspace);
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Return);
    QVERIFY(!f.vue->isEditing());

    // Another workstation holds the row: the write is refused and said, the
    // edit and the window stay.
    const QVariant cle = f.modele.key(0);
    f.verrouiller(QStringLiteral("tFormatEtiquette"));
    f.ui.messages.clear();
    saisir(f.vue, col(ColFormat::nomformat), QStringLiteral("Format du club"));
    cliquer(&f.fenetre, 2);
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("verrouillé")), qPrintable(f.ui.lastMessage()));
    QVERIFY(f.fenetre.isVisible());
    QCOMPARE(f.modele.pendingRow(), 0);
    QCOMPARE(f.modele.value(0, ColFormat::nomformat).toString(), QStringLiteral("Format du club"));
    QCOMPARE(f.stocke("nomformat", cle).toString(), QStringLiteral("2 col x 7 lignes"));
    f.fenetre.close();
    QVERIFY(f.fenetre.isVisible());
    QCOMPARE(f.fenetre.choisi(), 3);
    // Freed, the same edit goes in.
    f.deverrouiller();
    cliquer(&f.fenetre, 2);
    QVERIFY(!f.fenetre.isVisible());
    QCOMPARE(f.stocke("nomformat", cle).toString(), QStringLiteral("Format du club"));
    QCOMPARE(f.stocke("libformat", cle).toString().size(), 50);
    QCOMPARE(f.fenetre.choisi(), cle.toInt());
}

void TestEditeursImpression::raceWithoutFilters()
{
    Filtres f;
    f.ouvrir();
    QCOMPARE(f.fenetre->windowTitle(), QStringLiteral("Filtre(s) d'impression des résultats individuels : Course A"));
    QCOMPARE(f.modele().rowCount(), 0);
    QVERIFY(!f.categories->isVisible());
    cliquer(f.fenetre.get(), 2);
    QVERIFY(f.ui.messages.isEmpty());
    QVERIFY(f.fenetre->isVisible());
}

// The grid lists the race's filters by name in French order, as the print
// dialog offers them.
void TestEditeursImpression::filtersInFrenchOrder()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'Zèbre'), (1, 'Élan'), (1, 'Elite'), "
              "(1, 'Eau'), (2, 'Autre')");
    f.ouvrir(1);
    QStringList grille;
    for (int ligne = 0; ligne < f.modele().rowCount(); ++ligne)
        grille << f.modele().value(ligne, ColFiltre::nomfiltre).toString();
    QCOMPARE(grille, (QStringList{"Eau", "Élan", "Elite", "Zèbre"}));
    QStringList dialogue;
    for (const FiltreIndiv &filtre : cFiltreRes::filtresCourse(f.db, 1))
        dialogue << filtre.nomfiltre.toString();
    QCOMPARE(dialogue, grille);
}

void TestEditeursImpression::newFilterIsEmptyAndCurrent()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'Seniors')");
    f.ouvrir();
    f.ajouter();
    QCOMPARE(f.modele().rowCount(), 2);
    // A filter without a name comes first, by name.
    QCOMPARE(f.vue->currentRow(), 0);
    const QVariant cle = f.modele().key(0);
    for (int c = 0; c < col(ColFiltre::nofiltre); ++c)
        QVERIFY(f.vue->model()->index(0, c).data().toString().isEmpty());
    QVERIFY(f.categories->isVisible());
    QVERIFY(f.categories->topLevelItemCount() > 10);
    QCOMPARE(f.categories->topLevelItem(0)->text(0), QStringLiteral("TC"));
    QVERIFY(coches(f.categories).isEmpty());
    QCOMPARE(f.stocke("nocourse", cle).toInt(), 1);
    for (const char *champ :
         {"nomfiltre", "categories", "sexe", "typeparticipant", "performance", "performancen", "unitelimitation"})
        QVERIFY2(f.stocke(champ, cle).isNull(), champ);
    QCOMPARE(QApplication::focusWidget(), f.vue);
}

void TestEditeursImpression::sexTyped_data()
{
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QVariant>("stocke");
    QTest::addColumn<QString>("message");
    QTest::newRow("m") << "m" << QVariant("M") << "";
    QTest::newRow("F") << "F" << QVariant("F") << "";
    QTest::newRow("x") << "x" << QVariant("F") << "Le code sexe est incorrect: M ou F";
    QTest::newRow("too long") << "MF" << QVariant("F") << "La valeur saisie est trop longue";
}

void TestEditeursImpression::sexTyped()
{
    QFETCH(QString, tape);
    QFETCH(QVariant, stocke);
    QFETCH(QString, message);
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, sexe) VALUES (1, 'Filles', 'F')");
    f.ouvrir();
    saisir(f.vue, col(ColFiltre::sexe), tape);
    QCOMPARE(f.ui.lastMessage().trimmed(), message);
    QCOMPARE(f.modele().value(0, ColFiltre::sexe), stocke);
    cliquer(f.fenetre.get(), 1);
    QVERIFY(!f.fenetre->isVisible());
    QCOMPARE(f.stocke("sexe", f.modele().key(0)), stocke);
}

void TestEditeursImpression::limitTyped_data()
{
    QTest::addColumn<QString>("unite");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QVariant>("performance");
    QTest::addColumn<QVariant>("performancen");
    QTest::addColumn<QString>("message");
    QTest::newRow("time") << "temps maxi"
                          << "4500" << QVariant("45'00''") << QVariant(4500) << "";
    QTest::newRow("time carried") << "temps maxi"
                                  << "4575" << QVariant("46'15''") << QVariant(4575) << "";
    QTest::newRow("hours") << "temps maxi"
                           << "13000" << QVariant("1h30'00''") << QVariant(13000) << "";
    QTest::newRow("percent") << "%"
                             << "80" << QVariant("80%") << QVariant(80) << "";
    QTest::newRow("no unit") << ""
                             << "4500" << QVariant() << QVariant() << "";
    QTest::newRow("not a number") << "temps maxi"
                                  << "45x" << QVariant() << QVariant() << "Format de performance non valide";
    QTest::newRow("status") << "%"
                            << "DNF" << QVariant() << QVariant() << "Format de performance non valide";
    QTest::newRow("beyond 32 bits") << "temps maxi"
                                    << "3000000000" << QVariant() << QVariant() << "Format de performance non valide";
    QTest::newRow("beyond 32 bits in %") << "%"
                                         << "99999999999" << QVariant() << QVariant()
                                         << "Format de performance non valide";
    // What was typed is weighed against the field, not what it makes: leading
    // zeros made any length a short limit.
    QTest::newRow("thirteen characters") << "temps maxi"
                                         << "0000000000045" << QVariant() << QVariant()
                                         << "La valeur saisie est trop longue";
    QTest::newRow("zeros then 45") << "temps maxi" << QString(300, u'0') + "45" << QVariant() << QVariant()
                                   << "La valeur saisie est trop longue";
    QTest::newRow("too long, no unit") << "" << QString(300, u'x') << QVariant() << QVariant()
                                       << "La valeur saisie est trop longue";
}

void TestEditeursImpression::limitTyped()
{
    QFETCH(QString, unite);
    QFETCH(QString, tape);
    QFETCH(QVariant, performance);
    QFETCH(QVariant, performancen);
    QFETCH(QString, message);
    Filtres f;
    f.ouvrir();
    f.ajouter();
    if (!unite.isEmpty())
        choisir(f.vue, col(ColFiltre::unitelimitation), unite);
    saisir(f.vue, col(ColFiltre::performance), tape);
    QCOMPARE(f.ui.lastMessage().trimmed(), message);
    COMPARER(f.modele().value(0, ColFiltre::performance), performance);
    cliquer(f.fenetre.get(), 1);
    const QVariant cle = f.modele().key(0);
    COMPARER(f.stocke("performance", cle), performance);
    COMPARER(f.stocke("performancen", cle), performancen);
    COMPARER(f.stocke("unitelimitation", cle), unite.isEmpty() ? QVariant() : QVariant(unite));
}

// The values a user may type, into every cell of the grid that takes typing
// (from the grid's declaration), over a stored filter: each one stored as the
// cell's rule reads it, or refused and told with the stored value kept. No
// error leaves the window (a limit beyond 32 bits ended the program) and a
// refused limit never empties the filter's limit.
void TestEditeursImpression::everyCellTyped()
{
    const QString trop(QStringLiteral("La valeur saisie est trop longue"));
    const QString sexe(QStringLiteral("Le code sexe est incorrect: M ou F"));
    const QString perf(QStringLiteral("Format de performance non valide"));
    const QStringList valeurs = {"",
                                 " ",
                                 "0",
                                 "000000",
                                 "-1",
                                 "+5",
                                 "1e3",
                                 "4b",
                                 "12,7",
                                 "99999999999",
                                 "45x",
                                 "DNF",
                                 "3000000000",
                                 QString(300, QLatin1Char('x')),
                                 "0000000000045"};
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nofiltre, nocourse) VALUES (1, 1)");
    const grid::Declaration d = f.objet.grille();
    int colonnes = 0;
    for (int c = 0; c < d.columns.size(); ++c) {
        const grid::Column &col = d.columns[c];
        if (!col.visible || !col.writable || col.locked)
            continue;
        ++colonnes;
        for (const QString &v : valeurs) {
            // What the cell's rule makes of it: the value stored (Null: the
            // stored one stays) and the message.
            QVariant stocke;
            QString message;
            // A text within its size is stored as typed; blanks alone are
            // no text (the cell is emptied).
            const auto taille = [&](int n) {
                stocke = v.size() > n ? QVariant() : QVariant(v.trimmed().isEmpty() ? QString("") : v);
                message = v.size() > n ? trop : QString();
            };
            // Under "temps maxi", "", blanks alone and zero empty the limit;
            // nothing else of these is a limit's digits.
            const bool vide = v.trimmed().isEmpty() || v == QLatin1String("0") || v == QLatin1String("000000");
            if (col.field == QLatin1String("nomfiltre"))
                taille(255);
            else if (col.field == QLatin1String("typeparticipant"))
                taille(5);
            else if (col.field == QLatin1String("unitelimitation"))
                taille(20);
            else if (col.field == QLatin1String("sexe"))
                message = v.size() > 1 ? trop : sexe;
            else if (col.field == QLatin1String("performance") && v.size() > 12)
                message = trop;
            else if (col.field == QLatin1String("performance"))
                std::tie(stocke, message) =
                    vide ? std::pair{QVariant(QString("")), QString()} : std::pair{QVariant(), perf};
            else
                QFAIL(qPrintable(QStringLiteral("no rule for the cell %1").arg(col.field)));

            const QString cas = col.field + QStringLiteral(" « ") + v.left(12) + QStringLiteral(" »");
            f.db.exec("UPDATE tFiltreIndiv SET nomfiltre = 'Rapides', sexe = 'F', typeparticipant = 'ENT', "
                      "unitelimitation = 'temps maxi', performance = ?, performancen = 4500 WHERE nofiltre = 1",
                      {QStringLiteral("45'00''")});
            f.ui.messages.clear();
            f.ouvrir();
            const QVariant avant = f.stocke(qPrintable(col.field), 1);
            f.vue->setCurrentCell(0, c);
            // Typed over the cell's text, as a user selects it and types;
            // erased with Backspace (Delete clears the cell, as its key does).
            f.vue->editCurrent();
            QVERIFY2(f.vue->cellEditor(), qPrintable(cas));
            f.vue->cellEditor()->selectAll();
            if (v.isEmpty())
                QTest::keyClick(f.vue->cellEditor(), Qt::Key_Backspace);
            else
                QTest::keyClicks(f.vue->cellEditor(), v);
            QTest::keyClick(f.vue->cellEditor(), Qt::Key_Return);
            QVERIFY2(f.ui.lastMessage().trimmed() == message, qPrintable(cas + " : " + f.ui.lastMessage()));
            cliquer(f.fenetre.get(), 1);
            QVERIFY2(!f.fenetre->isVisible(), qPrintable(cas));
            const QVariant lu = f.stocke(qPrintable(col.field), 1);
            QVERIFY2(stocke.isNull() ? memeValeur(lu, avant) : lu.toString() == stocke.toString(),
                     qPrintable(cas + " : " + lu.toString()));
            // The limit's number goes with its text.
            const QVariant texte = f.stocke("performance", 1);
            const QVariant nombre = f.stocke("performancen", 1);
            if (texte.toString().isEmpty())
                QVERIFY2(nombre.isNull() || nombre.toInt() == 99999999, qPrintable(cas + " : " + nombre.toString()));
            else
                QVERIFY2(nombre.toInt() == ExtraireNombre(texte.toString()),
                         qPrintable(cas + " : " + texte.toString()));
        }
    }
    QCOMPARE(colonnes, 5);
}

// A limitation is edited as the number its digits make; an empty one as
// 99999999, and left without typing it stays as it was.
void TestEditeursImpression::limitTakenIntoEditing_data()
{
    QTest::addColumn<QVariant>("performance");
    QTest::addColumn<QVariant>("performancen");
    QTest::addColumn<QString>("edite");
    QTest::newRow("empty") << QVariant() << QVariant() << "99999999";
    QTest::newRow("empty text") << QVariant("") << QVariant(99999999) << "99999999";
    QTest::newRow("time") << QVariant("45'00''") << QVariant(4500) << "4500";
}

void TestEditeursImpression::limitTakenIntoEditing()
{
    QFETCH(QVariant, performance);
    QFETCH(QVariant, performancen);
    QFETCH(QString, edite);
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, unitelimitation, performance, performancen) "
              "VALUES (1, 'Rapides', 'temps maxi', ?, ?)",
              {performance, performancen});
    f.ouvrir();
    f.vue->setCurrentCell(0, col(ColFiltre::performance));
    f.vue->editCurrent();
    QVERIFY(f.vue->cellEditor());
    QCOMPARE(f.vue->cellEditor()->text(), edite);
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Return);
    QVERIFY(f.vue->leaveRow());
    const QVariant cle = f.modele().key(0);
    COMPARER(f.stocke("performance", cle), performance);
    COMPARER(f.stocke("performancen", cle), performancen);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::unitFromTheListDropsTheLimit()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, unitelimitation, performance, performancen) "
              "VALUES (1, 'Rapides', 'temps maxi', '45''00''''', 4500)");
    f.ouvrir();
    // The same unit keeps the limitation.
    choisir(f.vue, col(ColFiltre::unitelimitation), QStringLiteral("temps maxi"));
    QCOMPARE(f.modele().value(0, ColFiltre::performance).toString(), QStringLiteral("45'00''"));
    QCOMPARE(f.modele().value(0, ColFiltre::performancen).toInt(), 4500);
    // Delete empties the limitation; its number becomes the empty performance.
    f.vue->setCurrentCell(0, col(ColFiltre::performance));
    QTest::keyClick(f.vue, Qt::Key_Delete);
    QCOMPARE(f.modele().value(0, ColFiltre::performance).toString(), QString());
    QCOMPARE(f.modele().value(0, ColFiltre::performancen).toInt(), 99999999);
    // Another unit drops it and its number.
    choisir(f.vue, col(ColFiltre::unitelimitation), QStringLiteral("%"));
    QVERIFY(f.modele().value(0, ColFiltre::performance).isNull());
    QVERIFY(f.modele().value(0, ColFiltre::performancen).isNull());
    // The challenges are those of the competition's teams.
    choisir(f.vue, col(ColFiltre::typeparticipant), QStringLiteral("ENT"));
    cliquer(f.fenetre.get(), 1);
    const QVariant cle = f.modele().key(0);
    QCOMPARE(f.stocke("unitelimitation", cle).toString(), QStringLiteral("%"));
    QVERIFY(f.stocke("performance", cle).isNull());
    QVERIFY(f.stocke("performancen", cle).isNull());
    QCOMPARE(f.stocke("typeparticipant", cle).toString(), QStringLiteral("ENT"));
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::ticksSavedWhenTheRowIsLeft()
{
    Filtres f;
    f.db.exec(QStringLiteral("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, categories) VALUES (1, 'A', ?), "
                             "(1, 'B', NULL)"),
              {QStringLiteral("SE") + kSep + QStringLiteral("JU") + kSep});
    f.ouvrir();
    const QVariant a = f.modele().key(0);
    const QVariant b = f.modele().key(1);
    QCOMPARE(coches(f.categories), (QStringList{"JU", "SE"}));
    basculer(f.categories, QStringLiteral("JU"));
    basculer(f.categories, QStringLiteral("CA"));
    QCOMPARE(coches(f.categories), (QStringList{"CA", "SE"}));
    // Not written until the row is left.
    QCOMPARE(f.stocke("categories", a).toString(), QStringLiteral("SE") + kSep + QStringLiteral("JU") + kSep);
    f.vue->setFocus();
    QTest::keyClick(f.vue, Qt::Key_Down);
    QCOMPARE(f.vue->currentRow(), 1);
    QCOMPARE(f.stocke("categories", a).toString(), QStringLiteral("CA") + kSep + QStringLiteral("SE") + kSep);
    // The list follows the current row.
    QVERIFY(coches(f.categories).isEmpty());
    basculer(f.categories, QStringLiteral("SE"));
    QTest::keyClick(f.vue, Qt::Key_Up);
    QCOMPARE(f.stocke("categories", b).toString(), QStringLiteral("SE") + kSep);
    QCOMPARE(coches(f.categories), (QStringList{"CA", "SE"}));
    // Every tick removed: no categories at all.
    basculer(f.categories, QStringLiteral("CA"));
    basculer(f.categories, QStringLiteral("SE"));
    cliquer(f.fenetre.get(), 1);
    QVERIFY(f.stocke("categories", a).isNull());
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::allCategoriesGreysTheOthers()
{
    Filtres f;
    f.ouvrir();
    f.ajouter();
    const QVariant cle = f.modele().key(0);
    const int toutes = f.categories->topLevelItemCount();
    basculer(f.categories, QStringLiteral("SE"));
    basculer(f.categories, QStringLiteral("TC"));
    QCOMPARE(coches(f.categories).size(), toutes);
    QVERIFY(grise(f.categories, QStringLiteral("SE")));
    QVERIFY(!grise(f.categories, QStringLiteral("TC")));
    // A greyed item cannot be unticked.
    basculer(f.categories, QStringLiteral("SE"));
    QCOMPARE(coches(f.categories).size(), toutes);
    cliquer(f.fenetre.get(), 0);
    QCOMPARE(f.stocke("categories", cle).toString(), QStringLiteral("TC") + kSep);

    // The list's menu: "Désélectionner tout" unticks and ungreys every item,
    // "Sélectionner tout" ticks them all and greys all but TC.
    QCOMPARE(f.modele().rowCount(), 2);
    auto action = [&f](int i) { return f.fenetre->findChild<QAction *>(QStringLiteral("mnuLvwCategAut(%1)").arg(i)); };
    QCOMPARE(action(0)->text(), QStringLiteral("Sélectionner tout"));
    QCOMPARE(action(1)->text(), QStringLiteral("Désélectionner tout"));
    f.vue->setFocus();
    QTest::keyClick(f.vue, Qt::Key_Up);
    QCOMPARE(f.modele().key(f.vue->currentRow()), cle);
    action(1)->trigger();
    QVERIFY(coches(f.categories).isEmpty());
    QVERIFY(!grise(f.categories, QStringLiteral("SE")));
    QTest::keyClick(f.vue, Qt::Key_Down);
    QVERIFY(f.stocke("categories", cle).isNull());
    QTest::keyClick(f.vue, Qt::Key_Up);
    action(0)->trigger();
    QCOMPARE(coches(f.categories).size(), toutes);
    QVERIFY(grise(f.categories, QStringLiteral("SE")));
    QVERIFY(!grise(f.categories, QStringLiteral("TC")));
    cliquer(f.fenetre.get(), 1);
    QCOMPARE(f.stocke("categories", cle).toString(), QStringLiteral("TC") + kSep);
}

// A tick changes its category where it stands: a click on the last one's
// box, Space then Down; the row takes the ticks.
void TestEditeursImpression::categoryTicksInPlace()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nofiltre, nocourse, nomfiltre) VALUES (1, 1, 'A')");
    f.ouvrir();
    const int n = f.categories->topLevelItemCount();
    const QString derniere = f.categories->topLevelItem(n - 1)->text(0);
    test::cliquerCase(*f.categories, f.categories->model()->index(n - 1, 0));
    QCOMPARE(coches(f.categories), QStringList{derniere});
    const QString faute = test::cocherSurPlace(*f.categories);
    QVERIFY2(faute.isEmpty(), qPrintable(faute));
    cliquer(f.fenetre.get(), 1);
    QCOMPARE(f.stocke("categories", 1).toString(), derniere + kSep);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::deletingTheLastFilterHidesTheList()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'A'), (1, 'B')");
    f.ouvrir();
    QVERIFY(f.categories->isVisible());
    cliquer(f.fenetre.get(), 2);
    QCOMPARE(f.modele().rowCount(), 1);
    QVERIFY(f.categories->isVisible());
    cliquer(f.fenetre.get(), 2);
    QCOMPARE(f.modele().rowCount(), 0);
    QVERIFY(!f.categories->isVisible());
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv").toInt(), 0);
    QVERIFY(f.ui.messages.isEmpty());
}

void TestEditeursImpression::filterSaveRefusedKeepsTheEdit()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'A'), (1, 'B')");
    f.ouvrir();
    const QVariant a = f.modele().key(0);
    f.verrouiller(QStringLiteral("tFiltreIndiv"));
    saisir(f.vue, col(ColFiltre::nomfiltre), QStringLiteral("Seniors hommes"));
    basculer(f.categories, QStringLiteral("SE"));
    f.vue->setFocus();
    QTest::keyClick(f.vue, Qt::Key_Down);
    // Refused: said once, the row stays current with its name and its ticks.
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY2(f.ui.lastMessage().contains(QStringLiteral("verrouillé")), qPrintable(f.ui.lastMessage()));
    QCOMPARE(f.vue->currentRow(), 0);
    QCOMPARE(f.modele().value(0, ColFiltre::nomfiltre).toString(), QStringLiteral("Seniors hommes"));
    QCOMPARE(coches(f.categories), QStringList{"SE"});
    QCOMPARE(f.stocke("nomfiltre", a).toString(), QStringLiteral("A"));
    // Nor does the window close, or add, over it.
    cliquer(f.fenetre.get(), 1);
    QVERIFY(f.fenetre->isVisible());
    cliquer(f.fenetre.get(), 0);
    QCOMPARE(f.modele().rowCount(), 2);
    QCOMPARE(f.ui.messages.size(), 3);
    QCOMPARE(coches(f.categories), QStringList{"SE"});
    f.deverrouiller();
    cliquer(f.fenetre.get(), 1);
    QVERIFY(!f.fenetre->isVisible());
    QCOMPARE(f.stocke("nomfiltre", a).toString(), QStringLiteral("Seniors hommes"));
    QCOMPARE(f.stocke("categories", a).toString(), QStringLiteral("SE") + kSep);
}

void TestEditeursImpression::reopenedForAnotherRace()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'A1'), (2, 'B1'), (2, 'B2')");
    int fermetures = 0;
    f.fenetre->fermee = [&fermetures] { ++fermetures; };
    f.ouvrir(1);
    QCOMPARE(f.modele().rowCount(), 1);
    saisir(f.vue, col(ColFiltre::nomfiltre), QStringLiteral("A2"));
    // Opened for race B while A's row is edited: A's row is written first.
    f.ouvrir(2);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv WHERE nomfiltre = 'A2' AND nocourse = 1").toInt(), 1);
    QCOMPARE(f.fenetre->windowTitle(), QStringLiteral("Filtre(s) d'impression des résultats individuels : Course B"));
    QCOMPARE(f.modele().rowCount(), 2);
    QCOMPARE(f.modele().value(1, ColFiltre::nomfiltre).toString(), QStringLiteral("B2"));
    f.ajouter();
    QCOMPARE(f.stocke("nocourse", f.modele().key(f.vue->currentRow())).toInt(), 2);
    QCOMPARE(fermetures, 0);
    cliquer(f.fenetre.get(), 1);
    QCOMPARE(fermetures, 1);
    QVERIFY(!f.fenetre->isVisible());
}

// The limitation is masked by the row's unit: written only while the unit
// still holds what was read, as the limitation does. A collision writes
// nothing and is told once; what was typed waits in its cell and, typed
// again, goes in under the unit the row now holds.
void TestEditeursImpression::limitWrittenUnderTheUnitRead_data()
{
    QTest::addColumn<QString>("autre"); // the other workstation's write (one parameter: the filter)
    QTest::addColumn<bool>("collision");
    QTest::addColumn<QStringList>("apres");  // name, unit, limitation, its number, once Down is pressed
    QTest::addColumn<QStringList>("retape"); // the same once 4500 is typed again and the row left
    const QStringList sansRetape;
    QTest::newRow("unit changed") << "UPDATE tFiltreIndiv SET unitelimitation = '%' WHERE nofiltre = ?" << true
                                  << QStringList{"A", "%", "40'00''", "4000"} << QStringList{"A", "%", "4500%", "4500"};
    QTest::newRow("unit emptied") << "UPDATE tFiltreIndiv SET unitelimitation = '' WHERE nofiltre = ?" << true
                                  << QStringList{"A", "", "40'00''", "4000"} << QStringList{"A", "", "", "4000"};
    QTest::newRow("unit and limitation changed")
        << "UPDATE tFiltreIndiv SET unitelimitation = '%', performance = '80%', performancen = 80 WHERE nofiltre = ?"
        << true << QStringList{"A", "%", "80%", "80"} << QStringList{"A", "%", "4500%", "4500"};
    QTest::newRow("name changed") << "UPDATE tFiltreIndiv SET nomfiltre = 'Seniors' WHERE nofiltre = ?" << false
                                  << QStringList{"Seniors", "temps maxi", "45'00''", "4500"} << sansRetape;
    QTest::newRow("another filter's unit changed")
        << "UPDATE tFiltreIndiv SET unitelimitation = '%' WHERE nofiltre <> ?" << false
        << QStringList{"A", "temps maxi", "45'00''", "4500"} << sansRetape;
    QTest::newRow("nothing changed") << QString() << false << QStringList{"A", "temps maxi", "45'00''", "4500"}
                                     << sansRetape;
}

void TestEditeursImpression::limitWrittenUnderTheUnitRead()
{
    QFETCH(QString, autre);
    QFETCH(bool, collision);
    QFETCH(QStringList, apres);
    QFETCH(QStringList, retape);
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, unitelimitation, performance, performancen) "
              "VALUES (1, 'A', 'temps maxi', '40''00''''', 4000), (1, 'B', 'temps maxi', NULL, NULL)");
    f.ouvrir();
    const QVariant cle = f.modele().key(0);
    const auto base = [&] {
        return QStringList{f.stocke("nomfiltre", cle).toString(), f.stocke("unitelimitation", cle).toString(),
                           f.stocke("performance", cle).toString(), f.stocke("performancen", cle).toString()};
    };
    f.vue->setCurrentCell(0, col(ColFiltre::performance));
    taper(f.vue, QStringLiteral("4500"));
    if (!autre.isEmpty())
        autrePoste(f.db, autre, {cle});
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Down);
    QCOMPARE(base(), apres);
    QCOMPARE(ditsParUnAutrePoste(f.ui), collision ? 1 : 0);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), collision ? 1 : 0);
    // The other filter is untouched either way.
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv WHERE nomfiltre = 'B' AND performance IS NULL").toInt(), 1);
    if (!collision)
        return;
    // The row as it now stands, what was typed waiting in its cell.
    QCOMPARE(f.vue->currentRow(), 0);
    QCOMPARE(f.vue->currentColumn(), col(ColFiltre::performance));
    QCOMPARE(f.modele().value(0, ColFiltre::unitelimitation).toString(), apres[1]);
    QVERIFY(f.vue->isEditing());
    QCOMPARE(f.vue->cellEditor()->text(), QStringLiteral("4500"));
    // Left as it is, nothing more is written.
    QVERIFY(f.vue->leaveRow());
    QCOMPARE(base(), apres);
    f.vue->setCurrentCell(0, col(ColFiltre::performance));
    taper(f.vue, QStringLiteral("4500"));
    QTest::keyClick(f.vue->cellEditor(), Qt::Key_Down);
    QCOMPARE(base(), retape);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
}

// "Supprimer" on a filter another workstation deleted: told once as
// deleted, the filters shown as they now stand, nothing else deleted.
void TestEditeursImpression::filterDeletedElsewhere()
{
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre) VALUES (1, 'A'), (1, 'B'), (1, 'C')");
    f.ouvrir();
    f.vue->setCurrentCell(1, col(ColFiltre::nomfiltre));
    const QVariant b = f.modele().key(1);
    autrePoste(f.db, QStringLiteral("DELETE FROM tFiltreIndiv WHERE nofiltre = ?"), {b});
    cliquer(f.fenetre.get(), 2);
    QCOMPARE(ditsSupprimes(f.ui), 1);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv").toInt(), 2);
    QCOMPARE(f.modele().rowCount(), 2);
    QCOMPARE(f.modele().value(0, ColFiltre::nomfiltre).toString(), QStringLiteral("A"));
    QCOMPARE(f.modele().value(1, ColFiltre::nomfiltre).toString(), QStringLiteral("C"));
    QVERIFY(f.categories->isVisible());
    // Pressed again, the row now current goes, in silence.
    const QVariant courant = f.modele().key(f.vue->currentRow());
    cliquer(f.fenetre.get(), 2);
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), 1);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv WHERE nofiltre = ?", {courant}).toInt(), 0);
    QCOMPARE(f.modele().rowCount(), 1);
}

// A sex refused in "Sx." and not left, then "Ajouter", "Supprimer" or
// "Fermer": the refusal told once, the button does nothing beside it, the
// user stays in the cell; a valid sex typed instead is written first.
void TestEditeursImpression::filterButtonsBesideARefusedSex_data()
{
    QTest::addColumn<int>("bouton"); // 0 "Ajouter", 1 "Fermer", 2 "Supprimer"
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<int>("lignes");    // the filters of the race afterwards
    QTest::addColumn<QString>("stock"); // filter A's sex afterwards ("-": deleted)
    QTest::newRow("Ajouter, refused") << 0 << "x" << 2 << "F";
    QTest::newRow("Supprimer, refused") << 2 << "x" << 2 << "F";
    QTest::newRow("Fermer, refused") << 1 << "x" << 2 << "F";
    QTest::newRow("Ajouter, valid") << 0 << "m" << 3 << "M";
    QTest::newRow("Supprimer, valid") << 2 << "m" << 1 << "-";
    QTest::newRow("Fermer, valid") << 1 << "m" << 2 << "M";
}

void TestEditeursImpression::filterButtonsBesideARefusedSex()
{
    QFETCH(int, bouton);
    QFETCH(QString, sexe);
    QFETCH(int, lignes);
    QFETCH(QString, stock);
    Filtres f;
    f.db.exec("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, sexe) VALUES (1, 'A', 'F'), (1, 'B', 'M')");
    f.ouvrir();
    const QVariant a = f.modele().key(0);
    f.vue->setCurrentCell(0, col(ColFiltre::sexe));
    taper(f.vue, sexe);
    cliquer(f.fenetre.get(), bouton);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv").toInt(), lignes);
    QCOMPARE(f.valeur("SELECT COUNT(*) FROM tFiltreIndiv WHERE nofiltre = ?", {a}).toInt(), stock == "-" ? 0 : 1);
    if (stock != "-")
        QCOMPARE(f.stocke("sexe", a).toString(), stock);
    const bool refuse = sexe == "x";
    QCOMPARE(f.ui.messages.size() + f.ui.errorDialogs.size(), refuse ? 1 : 0);
    if (!refuse)
        return;
    QCOMPARE(f.ui.lastMessage().trimmed(), QStringLiteral("Le code sexe est incorrect: M ou F"));
    QVERIFY(f.fenetre->isVisible());
    QCOMPARE(f.modele().rowCount(), 2);
    QCOMPARE(f.vue->currentRow(), 0);
    QCOMPARE(f.vue->currentColumn(), col(ColFiltre::sexe));
    QVERIFY(f.vue->isEditing());
    QCOMPARE(f.vue->cellEditor()->text(), QStringLiteral("F"));
}

QTEST_MAIN(TestEditeursImpression)
#include "tst_editeursimpression.moc"
