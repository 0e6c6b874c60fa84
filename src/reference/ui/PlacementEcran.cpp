/*
 * Finds window positions that stay within a screen's available area. placerSousAncre() and
 * placerCentre() only calculate on rectangles; centrerSur() and garderDansEcran() take the screen
 * from ecranDe(), add the frame from cadre() to the window's size, then move the window.
 */
#include "reference/ui/PlacementEcran.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace qp::reference::ui
{

namespace
{

// A coordinate that keeps `longueur` between `debut` and `fin` (the start
// when it does not fit at all).
int dansIntervalle(int voulu, int longueur, int debut, int fin)
{
    // The start is applied last so that it wins: a length of 500 between 0 and 400 gives at most
    // -100, then 0.
    return std::max(debut, std::min(voulu, fin - longueur));
}

QRect ecranDe(const QWidget &w, const QWidget *surFenetre = nullptr)
{
    // Without surFenetre, the parent's window decides the screen, then w itself. With no screen
    // the result is empty, and the callers leave the position alone.
    const QWidget *repere = surFenetre ? surFenetre : w.parentWidget() ? w.parentWidget()->window() : &w;
    const QScreen *ecran = repere->screen() ? repere->screen() : QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}

// The room a window's frame takes around its contents before the window
// system has drawn it: the title bar above, a border around.
QSize cadre(const QWidget &w)
{
    // Equal sizes mean the frame is not known yet, so it is estimated below.
    if (w.isVisible() && w.frameGeometry().size() != w.size())
        return w.frameGeometry().size() - w.size();
    const int titre = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
    return {8, titre + 8};
}

} // namespace

QPoint placerSousAncre(const QRect &ecran, const QRect &ancre, const QSize &taille)
{
    const int fin = ecran.x() + ecran.width();
    const int bas = ecran.y() + ecran.height();
    const int x = dansIntervalle(ancre.left(), taille.width(), ecran.x(), fin);
    int y = ancre.y() + ancre.height();
    // Goes above only if it overflows below and fits above. On a screen from 0 to 600, a height of
    // 200 under an anchor from 500 to 520 would end at 720, so y becomes 300. Failing both, the
    // clamp slides it over the anchor.
    if (y + taille.height() > bas && ancre.top() - taille.height() >= ecran.y())
        y = ancre.top() - taille.height();
    return {x, dansIntervalle(y, taille.height(), ecran.y(), bas)};
}

QPoint placerCentre(const QRect &ecran, const QRect &centre, const QSize &taille)
{
    const QPoint voulu = centre.center() - QPoint(taille.width() / 2, taille.height() / 2);
    return {dansIntervalle(voulu.x(), taille.width(), ecran.x(), ecran.x() + ecran.width()),
            dansIntervalle(voulu.y(), taille.height(), ecran.y(), ecran.y() + ecran.height())};
}

void centrerSur(QWidget &fenetre, const QWidget *repere)
{
    fenetre.adjustSize();
    const QWidget *surFenetre = repere ? repere->window() : nullptr;
    const QRect ecran = ecranDe(fenetre, surFenetre);
    if (ecran.isEmpty())
        return;
    const QRect centre = surFenetre ? surFenetre->frameGeometry() : ecran;
    const QSize bord = cadre(fenetre);
    const QPoint coin = placerCentre(ecran, centre, fenetre.size() + bord);
    fenetre.move(coin);
}

void garderDansEcran(QWidget &fenetre)
{
    const QRect ecran = ecranDe(fenetre);
    if (ecran.isEmpty())
        return;
    const QSize bord = cadre(fenetre);
    const QSize taille = fenetre.size() + bord;
    // move() places the frame's corner, so the frame's corner is what gets compared.
    const QPoint coin = fenetre.isVisible() ? fenetre.frameGeometry().topLeft() : fenetre.pos();
    const QPoint place(dansIntervalle(coin.x(), taille.width(), ecran.x(), ecran.x() + ecran.width()),
                       dansIntervalle(coin.y(), taille.height(), ecran.y(), ecran.y() + ecran.height()));
    if (place != coin)
        fenetre.move(place);
}

} // namespace qp::reference::ui
