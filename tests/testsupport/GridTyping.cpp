/*
 * Drives widgets with synthetic keys and clicks. Keys that are clicked or sent are handled before
 * the call returns, while posted ones wait for the event loop to turn. The box helpers build on
 * one another: a polling timer waits until a modal box has the focus, montrerBoite arms it before
 * opening the real box, and taperSousLaPremiereBoite hangs that on the scripted messages. Apart
 * from the grid helpers and taperTexte, typing follows the current focus, so a widget must have it
 * beforehand.
 */
#include "testsupport/GridTyping.h"

#include "grid/ui/GridView.h"
#include "shell/QtInteraction.h"
#include "testsupport/ScriptedInteraction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace qp::test
{

// `texte` must hold at least one character, since the first is what opens the editor: "12" sends
// "1" to the grid and "2" to the editor.
void taperCellule(grid::ui::GridView &grille, int column, const QString &texte, std::optional<Qt::Key> fin)
{
    grille.setFocus();
    grille.setCurrentCell(grille.currentRow(), column);
    QTest::keyClick(&grille, texte.at(0).toLatin1());
    QLineEdit *editeur = grille.cellEditor();
    QVERIFY(editeur);
    QTest::keyClicks(editeur, texte.mid(1));
    if (fin)
        QTest::keyClick(editeur, *fin);
}

void taperTexte(QWidget *w, const QString &texte)
{
    for (const QChar c : texte) {
        if (c.unicode() < 128)
            QTest::keyClick(w, static_cast<char>(c.unicode()));
        else
            for (const QTest::KeyAction a : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(a, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

namespace
{
// The key of a character typed: "\n" Enter, "\t" Tab, else itself.
Qt::Key toucheTapee(QChar k)
{
    if (k == QLatin1Char('\n'))
        return Qt::Key_Return;
    if (k == QLatin1Char('\t'))
        return Qt::Key_Tab;
    // Qt's letter keys carry the codes of the capitals: "a" (97) becomes 65, Key_A.
    return static_cast<Qt::Key>(k.toUpper().unicode());
}
} // namespace

void taperSansPause(const QString &touches)
{
    for (const QChar k : touches) {
        // Read again for each key, because the key before may have moved the focus, as Tab does.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (k == QLatin1Char('\n') || k == QLatin1Char('\t'))
            QTest::keyClick(focus, toucheTapee(k));
        else
            QTest::keyClick(focus, k.toLatin1());
    }
}

namespace
{
// The event queue owns the posted events and deletes them, hence the `new`. "1\n" posts four:
// press and release of 1, then of Return, whose text is "\r".
void posterTouches(QObject *cible, const QString &touches)
{
    for (const QChar k : touches) {
        const QString texte = k == QLatin1Char('\n') ? QStringLiteral("\r") : QString(k);
        QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyPress, toucheTapee(k), Qt::NoModifier, texte));
        QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyRelease, toucheTapee(k), Qt::NoModifier, texte));
    }
}
} // namespace

void taperPendantAttente(const QString &touches)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    posterTouches(focus, touches);
}

void taperAuClavier(const QString &touches)
{
    QWidget *focus = QApplication::focusWidget();
    // The native window is needed as the target here, and a widget never shown may have none.
    QVERIFY(focus && focus->window()->windowHandle());
    posterTouches(focus->window()->windowHandle(), touches);
}

void toucheA(QChar c, quint64 temps)
{
    const bool entree = c == QLatin1Char('\n');
    const bool echap = c == QChar(27);
    // Escape needs its own case: character 27 is not the value of Key_Escape.
    const int touche = entree ? int(Qt::Key_Return) : echap ? int(Qt::Key_Escape) : int(c.toUpper().unicode());
    const QString texte = entree ? QStringLiteral("\r") : QString(c);
    QWidget *cible = QApplication::focusWidget();
    QVERIFY(cible);
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    appui.setTimestamp(temps);
    QApplication::sendEvent(cible, &appui);
    // The key may have closed a box: its release goes where the focus is.
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
    // The release comes 2 ms after the press on the keys' clock; without a focused widget it is
    // not sent.
    relache.setTimestamp(temps + 2);
    if (QWidget *ici = QApplication::focusWidget())
        QApplication::sendEvent(ici, &relache);
}

void quandLaBoiteEstOuverte(const std::function<void(bool prete)> &faire)
{
    // Looked for at each turn of the events: the box reads the events not
    // read yet before it shows, and a check run then must let it open.
    auto *attente = new QTimer;
    attente->setInterval(5);
    auto depuis = std::make_shared<QElapsedTimer>();
    depuis->start();
    QObject::connect(attente, &QTimer::timeout, [attente, depuis, faire] {
        QWidget *b = QApplication::activeModalWidget();
        // An active modal box is not enough: until the focus is inside it, keys would still go to
        // the window beneath.
        const bool prete = b && QApplication::focusWidget() && QApplication::focusWidget()->window() == b;
        if (!prete && depuis->elapsed() < 5000)
            return;
        // Stopped before `faire` runs, since `faire` may turn the event loop and a new tick would
        // call it again.
        attente->stop();
        attente->deleteLater();
        faire(prete);
    });
    attente->start();
}

void montrerBoite(QMainWindow &fenetre, const MessageBox &m, const std::function<void()> &pendant)
{
    shell::QtInteraction port;
    port.setMainWindow(&fenetre);
    // Armed before the box opens, as the timer needs the box's own event loop to fire. A modal
    // widget is closed even when `prete` is false, so that the call can end.
    quandLaBoiteEstOuverte([pendant](bool prete) {
        if (prete)
            pendant();
        if (QWidget *b = QApplication::activeModalWidget())
            b->close();
    });
    port.message(m);
}

QString texteBoiteModale()
{
    const auto *mb = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return mb ? mb->text() : QString();
}

void taperSousLaPremiereBoite(ScriptedInteraction &ui, QMainWindow &fenetre, SaisieSousBoite &saisie,
                              const QString &touches)
{
    // `fenetre` and `saisie` are held by reference and must outlive the handler; `touches` is
    // copied.
    ui.onMessage = [&fenetre, &saisie, touches](const MessageBox &m) {
        montrerBoite(fenetre, m, [&saisie, &touches] {
            // Later boxes are shown and closed with nothing typed, so the text kept stays that of
            // the first.
            if (saisie.tapee)
                return;
            saisie.tapee = true;
            // With the default clock the first key is pressed at 100030 and the second at 100060.
            for (const QChar c : touches)
                toucheA(c, saisie.temps += 30);
            QApplication::processEvents();
            saisie.texte = texteBoiteModale();
        });
    };
}

// For "12\n|34", "12" and Enter are sent at once and "34" is posted. Without a "|" nothing is
// posted.
QString boitesApresSaisie(ScriptedInteraction &ui, const QString &touches)
{
    ui.messages.clear();
    taperSansPause(touches.section(QLatin1Char('|'), 0, 0));
    taperPendantAttente(touches.section(QLatin1Char('|'), 1));
    if (!QTest::qWaitFor([&ui] { return !ui.messages.isEmpty(); }))
        return QStringLiteral("(no box)");
    // Whatever a key let through would have been handled by now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return ui.messageTexts().join(QStringLiteral(" | "));
}

namespace
{
void cliquerCellule(grid::ui::GridView &grille, int row, int column, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cell = grille.model()->index(row, column);
    // Scrolled first, because the click is placed by the cell's position in the viewport.
    grille.scrollTo(cell);
    QTest::mouseClick(grille.viewport(), Qt::LeftButton, modifiers, grille.visualRect(cell).center());
}
} // namespace

void choisirLignes(grid::ui::GridView &grille, int first, int last, Extension comment, int column)
{
    // Some column must be shown at or after `column`.
    while (column < 0 || grille.isColumnHidden(column))
        ++column;
    grille.setFocus();
    cliquerCellule(grille, first, column, Qt::NoModifier);
    if (comment == Extension::ShiftClick) {
        cliquerCellule(grille, last, column, Qt::ShiftModifier);
        return;
    }
    // From row 2 to row 5 this presses Shift+Down three times; with `last` equal to `first`, not
    // once.
    for (int row = first; row < last; ++row)
        QTest::keyClick(&grille, Qt::Key_Down, Qt::ShiftModifier);
}

} // namespace qp::test
