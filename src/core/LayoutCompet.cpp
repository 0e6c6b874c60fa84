/*
 * Places the controls of the competition workspace for a given screen and kind of competition.
 * layoutCompet sizes the window, then the pages, then the contents of each page, and each step
 * reads positions that earlier steps left in the controls. Inside a page the work mostly goes from
 * the bottom up: the lowest row is anchored to the page's height and the grid takes what remains.
 * The order of calls is therefore part of the result.
 */
#include "core/Layout.h"
#include "core/LayoutTerms.h"

#include <functional>

namespace qp::layout
{

using namespace terms;

namespace
{

// These two values of typeGestion choose the entry form's arrangement and which extra entry page
// is laid out; other values skip both.
constexpr int kIndividuel = 1;
constexpr int kEkiden = 2;

// Every page of the workspace beside the tree, filling the window.
void placePages(Window &window)
{
    const Control &arbre = window.at("tvwCompet");
    // Members in tree order; the tree's width is its width before step 3.
    std::list<Control *> pages;
    // Walks nested children too, so a page is found at whatever depth it sits. The pointers stay
    // valid because the lists are not changed until the walk and the placement are over.
    std::function<void(std::list<Control> &)> collect = [&](std::list<Control> &list) {
        for (Control &c : list) {
            // Controls without an index (below 0) are left out even when the name matches.
            if (c.index >= 0 && c.name.compare(QLatin1String("fraPropriete"), Qt::CaseInsensitive) == 0)
                pages.push_back(&c);
            collect(c.children);
        }
    };
    collect(window.controls);
    for (Control *page : pages) {
        onLineOf(*page, arbre);
        after(*page, arbre, 100);
        // The top and left set just above are used here, so the page ends 200 twips above the
        // window's height and 100 before its width.
        page->height = window.height - page->top - 200;
        page->width = window.width - page->left - 100;
    }
}

// Arranges the entry fields, their buttons and the search block, which are shared between kinds of
// competition and moved into the page that needs them. It needs the page heights from placePages,
// and must run before placeEntryCardPage and placeEkidenEntryPage, which read the tops set here.
void placeEntryForm(Window &window, int typeGestion)
{
    Control &champs = window.at("fraSousPropriete", 12);
    Control &boutons = window.at("fraContainer", 9);
    Control &boutonsEk = window.at("fraContainer", 13);
    Control &recherche = window.at("fraContainer", 12);
    champs.left = 30;
    boutons.left = 30;
    boutonsEk.left = 30;
    boutonsEk.width = boutons.width;
    // Uses the left of 30 just given to boutons, so the search block starts at 30 plus the
    // buttons' width.
    after(recherche, boutons, 0);

    if (typeGestion == kIndividuel) {
        Control &fiche = window.at("fraPropriete", 4);
        // champs and recherche are used again through the same references after the moves, so
        // moveInto has to keep those references valid.
        window.moveInto(champs, fiche);
        window.moveInto(recherche, fiche);
        Control &adresse = window.at("fraContainer", 10);
        champs.top = 195;
        // The frame is made just tall enough to end with the address block: a block at 2000, 1000
        // high, gives 3000, and the buttons then start at 195 + 3000 = 3195.
        champs.height = adresse.top + adresse.height;
        below(boutons, champs);
        onLineOf(recherche, boutons);
        adresse.visible = true;
    } else if (typeGestion == kEkiden) {
        Control &pageEk = window.at("fraPropriete", 9);
        window.moveInto(recherche, pageEk);
        // This top is the starting point of placeEkidenEntryPage, which stacks its blocks upwards
        // from it.
        bottomAnchored(boutonsEk, pageEk.height, 100);
        onLineOf(recherche, boutonsEk);
    }
}

void placeEntryListPage(Window &window)
{
    Control &page = window.at("fraPropriete", 0);
    Control &grille = window.at("dbgDonnee", 0);
    Control &boutons = window.at("fraContainer", 6);
    Control &auto0 = window.at("chkSaisieAuto", 0);
    Control &rafraichir = window.at("cmdActionEngagement", 4);
    Control &plage = window.at("ChkPlageSaisie", 0);
    Control &lblPlage = window.at("lblPlageSaisie", 0);
    Control &nb = window.at("lblNbEnreg", 0);

    boutons.left = grille.left;
    bottomAnchored(boutons, page.height, 100);
    auto0.left = grille.left;
    // The row above the buttons is raised by the height of plage. With a page of 9000, buttons of
    // 400 and plage of 250, the buttons are at 8500, this row at 8250, and a grid starting at 300
    // is 7950 high.
    auto0.top = boutons.top - plage.height;
    onLineOf(rafraichir, auto0);
    after(rafraichir, auto0, 180);
    onLineOf(plage, auto0);
    // The row is chained from left to right, so each control needs the left of the one before it
    // to be final.
    after(plage, rafraichir, 30);
    onLineOf(lblPlage, auto0);
    after(lblPlage, plage, 30);
    fillsPageWidth(grille, page);
    grille.height = auto0.top - grille.top;
    // Needs the grid's new width, so it follows fillsPageWidth.
    rightAlignedWith(nb, grille);
    onLineOf(nb, auto0);
}

// Runs for individual competitions only, once placeEntryForm has put the search block in place:
// the grid starts 100 twips below that block.
void placeEntryCardPage(Window &window)
{
    Control &page = window.at("fraPropriete", 4);
    Control &grille = window.at("dbgDonnee", 4);
    const Control &recherche = window.at("fraContainer", 12);
    const Control &boutonFiche = window.at("cmdActionEgagementFiche", 1);
    Control &modeListe = window.at("fraContainer", 5);
    Control &nb = window.at("lblNbEnreg", 4);
    Control &plage = window.at("ChkPlageSaisie", 4);
    Control &lblPlage = window.at("lblPlageSaisie", 4);

    grille.top = recherche.top + recherche.height + 100;
    fillsPageWidth(grille, page);
    grille.height = page.height - grille.top - boutonFiche.height - 100;
    // The list-mode row overlaps the grid's bottom by 30 twips. With a page of 9000, a grid top of
    // 4000 and a button of 400, the grid is 4500 high and the row is at 8470.
    modeListe.top = grille.top + grille.height - 30;
    rightAlignedWith(nb, grille);
    onLineOf(nb, modeListe);
    onLineOf(plage, modeListe);
    after(plage, modeListe, 30);
    onLineOf(lblPlage, modeListe);
    after(lblPlage, plage, 30);
}

void placeTeamPage(Window &window)
{
    Control &page = window.at("fraPropriete", 3);
    Control &grille = window.at("dbgDonnee", 3);
    fillsPageWidth(grille, page);
    // The 1000 twips include the grid's own top: a grid starting at 300 leaves 700 below it for
    // the count and the buttons.
    grille.height = page.height - 1000;
    Control &nb = window.at("lblNbEnreg", 3);
    below(nb, grille);
    rightAlignedWith(nb, grille);
    below(window.at("fraContainer", 7), grille);
}

void placeResultsPage(Window &window)
{
    Control &page = window.at("fraPropriete", 6);
    Control &grille = window.at("dbgDonnee", 6);
    Control &boutons = window.at("fraContainer", 3);
    fillsPageWidth(grille, page);
    // The buttons' Top at this moment: designed, or left by the last layout.
    grille.height = boutons.top - 60;
    below(boutons, grille);
    boutons.left = grille.left;
}

void placeTeamResultsPage(Window &window)
{
    Control &page = window.at("fraPropriete", 8);
    Control &filtre = window.at("fraSousPropriete", 14);
    Control &boutons = window.at("fraContainer", 2);
    Control &grille = window.at("dbgDonnee", 8);
    bottomAnchored(filtre, page.height, 100);
    // For a page of 9000 and a filter of 1200, the filter is at 7700; buttons of 400 then go to
    // 7100, leaving a 200 gap.
    boutons.top = filtre.top - boutons.height - 200;
    fillsPageWidth(grille, page);
    grille.height = boutons.top - grille.top;
}

void placeAthletesPage(Window &window)
{
    Control &page = window.at("fraPropriete", 5);
    Control &info = window.at("fraSousPropriete", 11);
    Control &grille = window.at("dbgDonnee", 5);
    Control &nb = window.at("lblNbEnreg", 5);
    bottomAnchored(info, page.height, 100);
    fillsPageWidth(grille, page);
    // The 200 twips kept above the information block hold the count, which is placed directly
    // under the grid.
    grille.height = info.top - grille.top - 200;
    rightAlignedWith(nb, grille);
    below(nb, grille);
}

// Stacks upwards from the athletes' buttons: composition, then the page's buttons, then the grid
// in the remaining space. With those at 8000, a composition of 2500 and buttons of 400, the tops
// are 5500 and 5100, and the grid is 5100 - 230 = 4870 high.
void placeEkidenEntryPage(Window &window)
{
    Control &page = window.at("fraPropriete", 9);
    Control &grille = window.at("dbgDonnee", 9);
    Control &composition = window.at("fraSousPropriete", 16);
    const Control &boutonsAthletes = window.at("fraContainer", 13);
    Control &relais = window.at("dbgDonnee", 16);
    Control &boutons = window.at("fraContainer", 11);
    Control &nb = window.at("lblNbEnreg", 9);
    Control &plage = window.at("ChkPlageSaisie", 9);
    Control &lblPlage = window.at("lblPlageSaisie", 9);

    grille.top = 230;
    fillsPageWidth(grille, page);
    composition.width = grille.width;
    composition.top = boutonsAthletes.top - composition.height;
    relais.left = 15;
    // Follows the composition's new width, keeping 15 twips free on both sides.
    relais.width = composition.width - 2 * relais.left;
    boutons.top = composition.top - boutons.height;
    grille.height = boutons.top - grille.top;
    onLineOf(nb, boutons);
    rightAlignedWith(nb, grille);
    onLineOf(plage, nb);
    after(plage, boutons, 180);
    onLineOf(lblPlage, nb);
    after(lblPlage, plage, 30);
}

} // namespace

void layoutCompet(Window &window, const Metrics &m, int typeGestion)
{
    fullScreen(window, m);
    placePages(window);

    Control &arbre = window.at("tvwCompet");
    arbre.width = 4485;
    // Copies the height that placePages has just given page 0, so the tree and the pages end level
    // when their tops agree.
    arbre.height = window.at("fraPropriete", 0).height;
    window.at("lblTitreCompet").width = arbre.width;

    placeEntryForm(window, typeGestion);
    window.at("fraSousPropriete", 11).left = 30;
    placeEntryListPage(window);
    if (typeGestion == kIndividuel)
        placeEntryCardPage(window);
    placeTeamPage(window);
    placeResultsPage(window);
    placeTeamResultsPage(window);
    placeAthletesPage(window);
    if (typeGestion == kEkiden)
        placeEkidenEntryPage(window);
}

} // namespace qp::layout
