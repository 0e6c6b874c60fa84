/*
 * Computes window sizes in twips from the screen's pixels; forScreen comes first, as the size
 * rules read its Metrics.
 */
#include "core/Layout.h"

#include <QtMath>

#include <algorithm>

namespace qp::layout
{

// A screen of 1920 x 1080 gives fx 2.4, fy 1.8, W 28800 and H 16200.
Metrics Metrics::forScreen(qint32 widthPixels, qint32 heightPixels)
{
    Metrics m;
    m.w = widthPixels;
    m.h = heightPixels;
    m.fx = widthPixels > 800 ? widthPixels / 800.0 : 1.0;
    m.fy = heightPixels > 600 ? heightPixels / 600.0 : 1.0;
    m.W = widthPixels * kTwipsPerPixel;
    m.H = heightPixels * kTwipsPerPixel;
    return m;
}

// At 1920 x 1080 this is 28440 x 14580 twips, which enPixels turns into 1896 x 972.
Twips pleinEcran(const Metrics &screen)
{
    return {screen.W - 150 * screen.fx, screen.H - 900 * screen.fy};
}

Twips listesOuvrir(const Metrics &screen)
{
    return {4800 * screen.fx, 4395 * screen.fy};
}

Twips fenetreGestion(const Metrics &screen)
{
    const Twips plein = pleinEcran(screen);
    return {plein.width, plein.height * 2 / 3};
}

double hauteurFenetreRecord(const Metrics &screen)
{
    return screen.H - 1000.0;
}

QSize enPixels(const Twips &t)
{
    // Rounds to the nearest pixel: 7911 twips are 527.4, so 527. A negative extent becomes 0.
    return {std::max(0, qRound(t.width / kTwipsPerPixel)), std::max(0, qRound(t.height / kTwipsPerPixel))};
}

} // namespace qp::layout
