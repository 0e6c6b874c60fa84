#pragma once

// The screen-resolution rules of the windows' sizes. The reference screen
// is 800 x 600 pixels: a larger screen widens the sizes in proportion (a
// smaller one keeps them). Sizes are in twips, 15 to a pixel; the window
// layer turns them into pixels. Inside a window the controls are laid out
// by the window's own layouts, which stretch its grids and button rows.

#include <QSize>
#include <QtGlobal>

namespace qp::layout
{

// Screen values the rules work with. Extents are held in 32 bits: a screen
// wider than 2184 pixels does not fit 16-bit twips.
struct Metrics {
    qint32 w = 0;  // screen width, pixels
    qint32 h = 0;  // screen height, pixels
    double fx = 1; // w / 800 above 800, else 1
    double fy = 1; // h / 600 above 600, else 1
    qint32 W = 0;  // w x 15 twips
    qint32 H = 0;  // h x 15 twips

    static Metrics forScreen(qint32 widthPixels, qint32 heightPixels);
};

inline constexpr int kTwipsPerPixel = 15;

struct Twips {
    double width = 0;
    double height = 0;
    bool operator==(const Twips &) const = default;
};

// "Full screen", the size of the large working windows (the competition
// workspace, the qualifiables, the report preview): W - 150 fx by H - 900 fy.
Twips pleinEcran(const Metrics &screen);
// Each of the two competition lists of the opening dialog: 4800 fx by
// 4395 fy; the dialog is fitted to them.
Twips listesOuvrir(const Metrics &screen);
// The record candidates and podium windows: the full-screen width by two
// thirds of the full-screen height.
Twips fenetreGestion(const Metrics &screen);
// The height of the reference records window: the screen's height less
// 1000 twips (its width stays the design's).
double hauteurFenetreRecord(const Metrics &screen);

// The results grid of a race run over a fixed duration: 2500 twips high on
// every screen, the laps' panel under the results buttons taking the rest
// of the page (the laps are typed there). Any other race's results grid
// takes the whole page.
inline constexpr double kHauteurResultatsDuree = 2500;

// A size in whole pixels (never negative).
QSize enPixels(const Twips &t);

} // namespace qp::layout
