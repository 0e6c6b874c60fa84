/*
 * Entry point for resizing: it picks the layout rules by the window's name and applies them to the
 * window's controls. The record windows' rules are tried first and do nothing for other names.
 * When arguments are given, only the results page is then arranged and the choice by name is
 * skipped. Positions are written into the Window and its controls, and later steps read them back.
 */
#include "core/Layout.h"
#include "core/LayoutTerms.h"
#include "core/Runtime.h"

namespace qp::layout
{
// The workspace's rules (LayoutCompet.cpp).
void layoutCompet(Window &window, const Metrics &m, int typeGestion);

using namespace qp::layout;
using namespace qp::layout::terms;

namespace
{

// Works from left to right starting at the first list, whose own position is kept: buttons, second
// list, then the frame and buttons around them. The window is sized last, from its contents.
void layoutOuvrir(Window &window, const Metrics &m)
{
    Control &liste0 = window.at("lvwCompet", 0);
    liste0.width = 4800 * m.fx;
    liste0.height = 4395 * m.fy;

    Control &nb0 = window.at("lblNbCompet", 0);
    below(nb0, liste0);
    nb0.left = liste0.left;

    Control &boutons0 = window.at("fraBouton", 0);
    after(boutons0, liste0, 0);
    // Centres the buttons on the list's height: a list of 4395 and buttons of 1395 put them 1500
    // below the list's top.
    boutons0.top = liste0.top + (liste0.height - boutons0.height) / 2;

    Control &liste1 = window.at("lvwCompet", 1);
    liste1.width = liste0.width;
    liste1.height = liste0.height;
    liste1.top = liste0.top;
    after(liste1, boutons0, 0);

    Control &nb1 = window.at("lblNbCompet", 1);
    below(nb1, liste1);
    nb1.left = liste1.left;

    Control &criteres = window.at("fraP", 0);
    // The lists and buttons touch each other, so the sum of the three widths spans them exactly.
    criteres.width = liste0.width + boutons0.width + liste1.width;

    // The list's Left, applied inside the criteria frame.
    window.at("fraCrit", 1).left = liste1.left;

    Control &boutons1 = window.at("fraBouton", 1);
    below(boutons1, liste1);
    boutons1.left = liste1.left + liste1.width - boutons1.width;

    // The frame's left and top are counted twice, as equal margins on both sides, with 60 and 460
    // twips added.
    window.width = criteres.width + 2 * criteres.left + 60;
    window.height = boutons1.top + boutons1.height + 2 * criteres.top + 460;
}

void layoutEtat(Window &window, const Metrics &m)
{
    fullScreen(window, m);
    Control &fermer = window.at("cmdFermer");
    fermer.left = window.width - fermer.width;
    fermer.top = window.height - fermer.height;
    Control &viewer = window.at("CRViewer1");
    // The viewer gets the height above the close button, which sits in the bottom right corner.
    viewer.height = window.height - fermer.height;
    viewer.width = window.width;
}

void layoutQualifiable(Window &window, const Metrics &m)
{
    // Only a window in the normal state is given a size; in another state the controls are fitted
    // to the size it already has.
    if (window.state == WindowState::Normal)
        fullScreen(window, m);
    Control &boutons = window.at("fraBouton");
    boutons.top = window.height - boutons.height - 400;
    Control &grille = window.at("dbgDonnee", 31);
    grille.left = 90;
    // With a left of 90, the grid is 280 twips narrower than the window: 2 x 90 plus 100.
    grille.width = window.width - 2 * grille.left - 100;
    grille.height = boutons.top - grille.top - 60;
    Control &nb = window.at("lblNbQualif");
    nb.left = grille.width - nb.width; // the grid's width, not its right edge
    onLineOf(nb, boutons);
}

// Individual results page of a race: laps panel shown for a race run over a
// fixed duration, hidden otherwise.
void layoutResultsPage(Window &window, const QVariantList &arguments)
{
    // The first argument selects this layout; with a value other than 1 nothing moves.
    if (arguments.value(0).toInt() != 1)
        return;
    // The flag is required once the first argument is 1, so its absence is raised as an error
    // before a control is changed.
    if (arguments.size() < 2)
        throw rt::error(rt::kSubscript, window.name);
    const QVariant flag = arguments.at(1);
    // A null flag counts as a race without a fixed duration.
    const bool epreuveDuree = !flag.isNull() && flag.toBool();

    Control &page = window.at("fraPropriete", 6);
    Control &resultats = window.at("dbgDonnee", 6);
    Control &boutons = window.at("fraContainer", 3);
    Control &tours = window.at("fraSousPropriete", 17);
    if (epreuveDuree) {
        // Same value as kHauteurResultatsDuree, so the two have to change together.
        resultats.height = 2500;
        boutons.left = resultats.left;
        below(boutons, resultats);
        tours.top = boutons.top + boutons.height + 150;
        // The laps' panel takes the rest of the page. With a grid top of 300, buttons of 400 and a
        // page of 9000, the buttons are at 2800 and the panel at 3350, 5550 high.
        tours.height = page.height - tours.top - 100;
        Control &boutonsTours = window.at("fraContainer", 14);
        // Measured from the panel's height and not the page's, so this top is relative to the
        // panel.
        boutonsTours.top = tours.height - boutonsTours.height - 30;
        Control &grilleTours = window.at("dbgDonnee", 17);
        grilleTours.height = boutonsTours.top - grilleTours.top - 30;
        tours.visible = true;
    } else {
        bottomAnchored(boutons, page.height, 60);
        // With a page of 9000 and buttons of 400, the buttons go to 8540, and a grid starting at
        // 300 is 8210 high, ending 30 above them.
        resultats.height = boutons.top - resultats.top - 30;
        boutons.left = resultats.left;
        tours.visible = false;
    }
}

} // namespace

// typeGestion matters only to the fCompet window. A name that matches no rule leaves the window as
// it was.
void RedimensionnerForm(Window &window, const Metrics &screen, int typeGestion, const QVariantList &arguments)
{
    layout::RedimensionnerFormRecord(window, screen.W, screen.H, screen.fx, screen.fy);
    if (!arguments.isEmpty()) {
        // The window is taken to be the workspace whatever its name.
        layoutResultsPage(window, arguments);
        return;
    }
    if (window.name == QLatin1String("fOuvrir"))
        layoutOuvrir(window, screen);
    else if (window.name == QLatin1String("fEtat"))
        layoutEtat(window, screen);
    else if (window.name == QLatin1String("fCompet"))
        layoutCompet(window, screen, typeGestion);
    else if (window.name == QLatin1String("fQualifiable"))
        layoutQualifiable(window, screen);
}

} // namespace qp::layout
