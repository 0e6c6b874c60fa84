/*
 * Turns the layout rules of the core into pixel sizes and positions for real widgets, and splits
 * object names into a control name and an array index. The sizes depend only on the screen and
 * zone passed in, while centring reads the window's current frame and moves it.
 */
#include "shell/LayoutWidgets.h"

#include "core/HelpersGrille.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtMath>

#include <algorithm>

namespace qp::shell
{

namespace
{

// The widget that carries the window's outer size: the MDI frame of a child
// window, otherwise the window itself.
QWidget *outerWidget(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

QScreen *screenOf(QWidget *window)
{
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

} // namespace

std::optional<ControlName> parseControlName(const QString &objectName)
{
    if (objectName.isEmpty() || objectName.startsWith(QLatin1String("qt_")))
        return std::nullopt;
    // The first group is lazy but the pattern is anchored at both ends, so only the last number is
    // taken as the index: "a_1_2" gives "a_1" and 2.
    static const QRegularExpression member(QStringLiteral(R"(^(.+?)(?:\((\d+)\)|_(\d+))$)"));
    const auto m = member.match(objectName);
    if (m.hasMatch())
        return ControlName{m.captured(1), (m.capturedLength(2) > 0 ? m.captured(2) : m.captured(3)).toInt()};
    return ControlName{objectName, -1};
}

QSize taillePleinEcran(const QSize &ecran, const QSize &zone)
{
    const QSize taille =
        layout::enPixels(layout::pleinEcran(layout::Metrics::forScreen(ecran.width(), ecran.height())));
    // Each axis is limited on its own. A zone with a zero or negative side counts as not given.
    return zone.isEmpty() ? taille : taille.boundedTo(zone);
}

QSize tailleListesOuvrir(const QSize &ecran)
{
    return layout::enPixels(layout::listesOuvrir(layout::Metrics::forScreen(ecran.width(), ecran.height())));
}

void centrerForm(QWidget *window)
{
    QWidget *outer = outerWidget(window);
    // An MDI child is centred in the widget that holds its frame, whose rect starts at 0,0; a
    // top-level window uses its screen, whose origin may be elsewhere. With a screen starting at x
    // = 1920 and a window at 2020, the rule receives 100, and 1920 is added back before the move.
    const QRect area = outer->isWindow() ? screenOf(window)->geometry() : outer->parentWidget()->rect();
    const QSize size = outer->frameGeometry().size();
    // Positions relative to the area: an axis left alone keeps its value.
    const Position current{double(outer->x() - area.x()), double(outer->y() - area.y())};
    const auto p = CentrerForm(current, size.width(), size.height(), area.width(), area.height());
    outer->move(area.x() + qRound(p.left), area.y() + qRound(p.top));
}

} // namespace qp::shell
