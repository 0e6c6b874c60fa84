/*
 * Lays out the reference records window and the record candidates and podium windows, each
 * recognised by its name. A window with another name is left untouched, so RedimensionnerForm can
 * call this for whatever window it is given. In each case the window is sized first, then the
 * lowest controls are placed, and the list or grid takes the height left above them.
 */
#include "core/Layout.h"
#include "core/LayoutTerms.h"

namespace qp::layout
{

using layout::Control;

void RedimensionnerFormRecord(layout::Window &window, qint32 screenWidthTwips, qint32 screenHeightTwips, double fx,
                              double fy)
{
    // Extents are 32-bit: a wide screen's twips overflow 16 bits.
    const QString &name = window.name;
    if (name == QLatin1String("fRecord")) {
        window.height = screenHeightTwips - 1000;
        Control &fermer = window.at("cmdFermer");
        // Each top depends on the one before. On a screen 16200 twips high the window is 15200; a
        // button of 400 goes to 14350, a fraMaj of 1000 to 13275 and a count of 200 to 13000,
        // where the list ends.
        fermer.top = window.height - (fermer.height + 450);
        Control &maj = window.at("fraMaj");
        maj.top = fermer.top - (maj.height + 75);
        Control &nb = window.at("lblNbRecord");
        nb.top = maj.top - (nb.height + 75);
        Control &liste = window.at("lvwRecord");
        liste.height = nb.top - liste.top;
        return;
    }
    const bool gestionRecord = name == QLatin1String("fGestionRecord");
    const bool gestionPodium = name == QLatin1String("fGestionPodium");
    if (!gestionRecord && !gestionPodium)
        return;

    window.width = screenWidthTwips - 150 * fx;
    // fy is a double, so the division by 3 loses nothing: 16200 - 900 x 1.8 = 14580, which gives
    // 9720.
    window.height = (screenHeightTwips - 900 * fy) / 3 * 2;
    Control &grille = window.at("dbgDonnee", 0);
    grille.width = window.width - 2 * grille.left - 90;
    if (gestionRecord) {
        Control &action = window.at("cmdAction", 0);
        action.top = window.height - action.height - 500;
        action.left = window.width - action.width - 120;
        Control &nb = window.at("lblNbRecord");
        nb.top = action.top - nb.height - 150;
        // Reads the grid's width, so it must come after that width is set above.
        layout::terms::rightAlignedWith(nb, grille);
        grille.height = nb.top - grille.top;
    } else {
        Control &option = window.at("fraOption", 2);
        option.top = window.height - option.height - 500;
        Control &nb = window.at("lblNbPodium");
        // The count shares the line of the options, and the grid ends at that line.
        nb.top = option.top;
        layout::terms::rightAlignedWith(nb, grille);
        grille.height = nb.top - grille.top;
    }
}

} // namespace qp::layout
