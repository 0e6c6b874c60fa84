#pragma once

namespace qp::workspace
{

class CompetitionWindow;

// fCompet.GestionRaccourcis: a shortcut of the workspace (Ctrl with a letter,
// or a function key) acts on the page of the selected node, whatever control
// has the focus: on the entry form its letters press the form's buttons, F6
// switches the entries between list and form, elsewhere the key goes to the
// grid of the page as if pressed there with Ctrl (Ctrl+N a new row, Ctrl+S
// the deletion, Ctrl+E the entry's athlete erased, Ctrl+L the default team,
// Ctrl+R the places in the grid's order, F3 the typing help). Under this
// workstation's input lock the entry and result keys do nothing. True when
// the key was a shortcut of that page (it goes no further).
bool GestionRaccourcis(CompetitionWindow &window, int keyCode);

} // namespace qp::workspace
