#pragma once

// Typing into a grid, and choosing its rows, as a user does.

#include "platform/Interaction.h"

#include <QString>
#include <functional>
#include <optional>

class QMainWindow;
class QWidget;

namespace qp::grid::ui
{
class GridView;
}

namespace qp::test
{

// A value typed into the cell of `column` on the grid's current row: the
// first key opens the cell's editor, the rest is typed there, then `fin`
// ends the edit (none: the editor stays open).
void taperCellule(grid::ui::GridView &grille, int column, const QString &texte,
                  std::optional<Qt::Key> fin = Qt::Key_Return);

// A text typed key by key into a widget; a letter outside ASCII comes as its
// text alone, as a keyboard layout gives it.
void taperTexte(QWidget *w, const QString &texte);

// Keys sent as a fast typist's or a barcode reader's come: each to the
// widget that has the focus as it comes, with no event processing in between
// ("\n" is Enter, "\t" Tab).
void taperSansPause(const QString &touches);
// Keys typed while the program was busy (a long wait on the base): the
// window reads them only when it next turns its event loop. Posted to the
// widget that has the focus now, as typed there.
void taperPendantAttente(const QString &touches);

// Keys typed while the program was busy, as the window system hands them
// in: posted to the window that has the focus now, each reaching the widget
// that has the focus there when the window reads it.
void taperAuClavier(const QString &touches);

// A key pressed and released at `temps` (ms, the window system's clock of
// keys), sent to the widget that has the focus as it comes ("\n" is Enter,
// the character 27 Escape).
void toucheA(QChar c, quint64 temps);

// Once a modal box of the program has the focus (looked for at each turn of
// the events), `faire` runs, once; `prete` false when none came within 5 s.
void quandLaBoiteEstOuverte(const std::function<void(bool prete)> &faire);

// The program's own box for `m`, shown over `fenetre` as the user sees it:
// once the box has the focus, `pendant` runs (the keys typed as it opens, its
// text read), then the box is closed.
void montrerBoite(QMainWindow &fenetre, const MessageBox &m, const std::function<void()> &pendant);

// The text of the box shown now, empty when none.
QString texteBoiteModale();

class ScriptedInteraction;

// Keys typed on while the program's first box opens (the next read after a
// refused one): the boxes `ui` is asked for are shown over `fenetre` as the
// user sees them; at the first, `touches` are typed key by key with the
// clock of `temps` (none when empty: typed before it), then its text is kept.
struct SaisieSousBoite {
    quint64 temps = 100000; // ms, the clock of the keys typed
    bool tapee = false;     // the first box came and was typed under
    QString texte;          // its text
};
void taperSousLaPremiereBoite(ScriptedInteraction &ui, QMainWindow &fenetre, SaisieSousBoite &saisie,
                              const QString &touches);

// `touches` typed as taperSansPause types them, those after a "|" as
// taperPendantAttente does; then the events turn until `ui` has shown a box
// and what the keys let through is handled. Answers the texts of the boxes
// shown from then on, joined by " | ".
QString boitesApresSaisie(ScriptedInteraction &ui, const QString &touches);

// How the user extends a selection from the row clicked first.
enum class Extension { ShiftDown, ShiftClick };

// Clicks the cell of `column` (the first shown from there) on row `first`,
// then extends the selection to row `last` (below it) with Shift+Down
// pressed once per row, or with a Shift+click on that row.
void choisirLignes(grid::ui::GridView &grille, int first, int last, Extension comment, int column = 0);

} // namespace qp::test
