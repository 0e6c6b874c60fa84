/*
 * Builds small trees of layout::Window and layout::Control by hand, so that the layout rules can
 * be run without real windows. ctl makes one control with its children, window collects the outer
 * controls, and the design functions nest calls to both. The results are returned by value and
 * nothing is kept between calls, so a caller may change its tree freely. A control's left and top
 * count from the container that holds it, not from the window.
 */
#pragma once

// Designed geometry (twips) of the windows that the screen layout touches,
// as the windows are drawn for an 800 x 600 screen.

#include "core/Layout.h"

namespace qp::test
{

// An index of -1 marks a control that has no index, as opposed to 0, which is the first of an
// indexed group. Children are listed in their parent's coordinates: the grid at 120, 240 on a page
// placed at 4645, 480 lies inside that page.
inline layout::Control ctl(const QString &name, int index, double l, double t, double w, double h,
                           std::list<layout::Control> children = {}, bool visible = true)
{
    layout::Control c;
    c.name = name;
    c.index = index;
    c.left = l;
    c.top = t;
    c.width = w;
    c.height = h;
    c.visible = visible;
    // The list arrives by value, so moving it spares a further copy of the whole subtree.
    c.children = std::move(children);
    return c;
}

// Only the outermost controls go into the list; nested ones are reached through the children of
// their container.
inline layout::Window window(const QString &name, double w, double h, std::list<layout::Control> controls)
{
    layout::Window win;
    win.name = name;
    win.width = w;
    win.height = h;
    win.controls = std::move(controls);
    return win;
}

// The first button frame stands in the gap between the two lists: the left one ends at 90 + 4000 =
// 4090, the frame covers 4100 to 4820, and the right list starts at 4900. Changing one width here
// breaks that fit.
inline layout::Window designOuvrir()
{
    return window("fOuvrir", 10000, 6000,
                  {ctl("fraP", 0, 75, 0, 9000, 1000, {ctl("fraCrit", 1, 4000, 200, 3000, 600)}),
                   ctl("lvwCompet", 0, 90, 1080, 4000, 4000), ctl("lvwCompet", 1, 4900, 1080, 4000, 4000),
                   ctl("lblNbCompet", 0, 90, 5100, 2000, 255), ctl("lblNbCompet", 1, 4900, 5100, 2000, 255),
                   ctl("fraBouton", 0, 4100, 2000, 720, 1710), ctl("fraBouton", 1, 6500, 5400, 2385, 420)});
}

// The button is flush with the right edge, 7800 + 1200 = 9000, and starts where the viewer ends,
// at 6500.
inline layout::Window designEtat()
{
    return window("fEtat", 9000, 7000,
                  {ctl("CRViewer1", -1, 0, 0, 9000, 6500), ctl("cmdFermer", -1, 7800, 6500, 1200, 375)});
}

inline layout::Window designQualifiable()
{
    return window("fQualifiable", 10000, 7000,
                  {ctl("dbgDonnee", 31, 120, 600, 9000, 5000), ctl("fraBouton", -1, 120, 6000, 8000, 500),
                   ctl("lblNbQualif", -1, 7000, 5700, 1800, 255)});
}

// Gives one of three sets of controls by name. Only fRecord and fGestionRecord are tested; another
// name gets the podium label and the option frame, without an error.
inline layout::Window designRecord(const QString &name)
{
    if (name == QLatin1String("fRecord"))
        return window(name, 11000, 7000,
                      {ctl("lvwRecord", -1, 120, 600, 10500, 4000), ctl("lblNbRecord", -1, 120, 4700, 3000, 255),
                       ctl("fraMaj", -1, 120, 5000, 10500, 900), ctl("cmdFermer", -1, 9000, 6000, 1200, 375)});
    std::list<layout::Control> controls = {
        ctl("dbgDonnee", 0, 150, 900, 10000, 4000),
        ctl(name == QLatin1String("fGestionRecord") ? "lblNbRecord" : "lblNbPodium", -1, 7000, 5000, 2000, 255)};
    if (name == QLatin1String("fGestionRecord"))
        controls.push_back(ctl("cmdAction", 0, 9000, 5500, 1200, 375));
    else
        controls.push_back(ctl("fraOption", 2, 150, 5400, 6000, 600));
    return window(name, 11000, 7000, std::move(controls));
}

// The competition workspace: tree, title and the ten pages.
inline layout::Window designCompet()
{
    using layout::Control;
    // The pages share one rectangle and lie on top of each other, so only the index tells them
    // apart.
    auto page = [](int i, std::list<Control> children = {}) {
        return ctl("fraPropriete", i, 4645, 480, 7000, 6000, std::move(children));
    };
    // An index is not the page's number: fraContainer 12 and fraSousPropriete 12 both stand on
    // page 4. Name and index together identify a control, and no such pair occurs twice in this
    // tree. Visibility is set on the control itself: fraSousPropriete 17 is hidden while its two
    // children keep visible as true.
    return window(
        "fCompet", 12000, 9000,
        {ctl("lblTitreCompet", -1, 60, 60, 4485, 300), ctl("tvwCompet", -1, 60, 480, 4485, 6000),
         page(0, {ctl("dbgDonnee", 0, 120, 240, 6700, 4000), ctl("fraContainer", 6, 120, 5200, 5000, 400),
                  ctl("chkSaisieAuto", 0, 120, 4800, 3000, 255), ctl("cmdActionEngagement", 4, 3200, 4800, 300, 300),
                  ctl("ChkPlageSaisie", 0, 3600, 4800, 200, 255), ctl("lblPlageSaisie", 0, 3900, 4800, 1200, 255),
                  ctl("lblNbEnreg", 0, 5300, 4800, 1500, 255)}),
         page(1), page(2),
         page(3, {ctl("dbgDonnee", 3, 120, 240, 6700, 4000), ctl("lblNbEnreg", 3, 5300, 4300, 1500, 255),
                  ctl("fraContainer", 7, 120, 4300, 4000, 600)}),
         page(4, {ctl("fraSousPropriete", 12, 100, 195, 6800, 2000,
                      {ctl("fraContainer", 10, 0, 1100, 6500, 800, {}, false)}),
                  ctl("fraContainer", 9, 100, 2300, 5000, 400), ctl("fraContainer", 12, 5100, 2300, 1500, 400),
                  ctl("dbgDonnee", 4, 120, 2900, 6700, 2000), ctl("fraContainer", 5, 120, 5000, 1200, 400),
                  ctl("lblNbEnreg", 4, 5300, 5000, 1500, 255), ctl("ChkPlageSaisie", 4, 1400, 5000, 200, 255),
                  ctl("lblPlageSaisie", 4, 1700, 5000, 1200, 255),
                  ctl("cmdActionEgagementFiche", 1, 120, 5500, 1200, 375)}),
         page(5, {ctl("dbgDonnee", 5, 120, 240, 6700, 3000), ctl("lblNbEnreg", 5, 5300, 3300, 1500, 255),
                  ctl("fraSousPropriete", 11, 120, 3700, 6700, 2000)}),
         page(6, {ctl("dbgDonnee", 6, 120, 240, 6700, 4000), ctl("fraContainer", 3, 120, 4400, 6000, 400),
                  ctl("fraSousPropriete", 17, 120, 5000, 6700, 900,
                      {ctl("dbgDonnee", 17, 60, 240, 6500, 400), ctl("fraContainer", 14, 60, 500, 3000, 300)}, false)}),
         page(7),
         page(8, {ctl("dbgDonnee", 8, 120, 240, 6700, 3000), ctl("fraContainer", 2, 120, 3400, 5000, 400),
                  ctl("fraSousPropriete", 14, 120, 4000, 6700, 1500)}),
         page(9, {ctl("dbgDonnee", 9, 120, 240, 6700, 2000), ctl("fraContainer", 11, 120, 2300, 5000, 400),
                  ctl("lblNbEnreg", 9, 5300, 2300, 1500, 255), ctl("ChkPlageSaisie", 9, 5200, 2300, 200, 255),
                  ctl("lblPlageSaisie", 9, 5500, 2300, 1200, 255),
                  ctl("fraSousPropriete", 16, 120, 2800, 6700, 1800, {ctl("dbgDonnee", 16, 100, 240, 6400, 1400)}),
                  ctl("fraContainer", 13, 120, 5000, 5000, 400)})});
}

} // namespace qp::test
