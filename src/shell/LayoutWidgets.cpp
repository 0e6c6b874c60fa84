#include "shell/LayoutWidgets.h"

#include "core/HelpersGrille.h"

#include <QGuiApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <QtMath>

namespace qp::shell
{

using layout::Control;
using layout::kTwipsPerPixel;

namespace
{

double toTwips(int pixels)
{
    return double(pixels) * kTwipsPerPixel;
}
int toPixels(double twips)
{
    return std::max(0, qRound(twips / kTwipsPerPixel));
}
int toPixelsSigned(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

// The widget that carries the window's outer size: the MDI frame of a child
// window, otherwise the window itself.
QWidget *outerWidget(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

QSize frameExtra(QWidget *outer)
{
    const QSize extra = outer->frameGeometry().size() - outer->size();
    return outer->isWindow() ? extra.expandedTo(QSize(0, 0)) : QSize(0, 0);
}

QWidget *namedAncestor(QWidget *w, QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (parseControlName(p->objectName()))
            return p;
    }
    return window;
}

QScreen *screenOf(QWidget *window)
{
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

// Depth-first: the tree in widget order.
void collect(QWidget *parent, QWidget *window, std::list<Control> &into)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        const std::optional<ControlName> nom = parseControlName(w->objectName());
        if (!nom) {
            collect(w, window, into); // an unnamed holder: its named children belong higher up
            continue;
        }
        Control c;
        c.name = nom->name;
        c.index = nom->index;
        const QPoint pos = w->mapTo(namedAncestor(w, window), QPoint(0, 0));
        c.left = toTwips(pos.x());
        c.top = toTwips(pos.y());
        c.width = toTwips(w->width());
        c.height = toTwips(w->height());
        c.visible = !w->isHidden();
        collect(w, window, c.children);
        into.push_back(std::move(c));
    }
}

void apply(QWidget *window, const std::list<Control> &controls, QWidget *container,
           const QHash<QString, QWidget *> &widgets)
{
    for (const Control &c : controls) {
        QWidget *w = widgets.value(c.key());
        if (!w)
            continue;
        if (namedAncestor(w, window) != container) {
            const bool shown = !w->isHidden();
            w->setParent(container);
            w->setVisible(shown);
        }
        // Positions are relative to the control's container; an unnamed
        // holder in between shifts them.
        const QPoint offset =
            w->parentWidget() == container ? QPoint(0, 0) : w->parentWidget()->mapTo(container, QPoint(0, 0));
        w->setGeometry(toPixelsSigned(c.left) - offset.x(), toPixelsSigned(c.top) - offset.y(), toPixels(c.width),
                       toPixels(c.height));
        if (w->isHidden() == c.visible)
            w->setVisible(c.visible);
        apply(window, c.children, w, widgets);
    }
}

void index(QWidget *window, QHash<QString, QWidget *> &widgets)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        if (const std::optional<ControlName> nom = parseControlName(w->objectName())) {
            Control c;
            c.name = nom->name;
            c.index = nom->index;
            widgets.insert(c.key(), w);
        }
    }
}

} // namespace

std::optional<ControlName> parseControlName(const QString &objectName)
{
    if (objectName.isEmpty() || objectName.startsWith(QLatin1String("qt_")))
        return std::nullopt;
    static const QRegularExpression member(QStringLiteral(R"(^(.+?)(?:\((\d+)\)|_(\d+))$)"));
    const auto m = member.match(objectName);
    if (m.hasMatch())
        return ControlName{m.captured(1), (m.capturedLength(2) > 0 ? m.captured(2) : m.captured(3)).toInt()};
    return ControlName{objectName, -1};
}

layout::Window readLayout(QWidget *window)
{
    layout::Window tree;
    tree.name = window->objectName();
    QWidget *outer = outerWidget(window);
    const QSize size = outer->size() + frameExtra(outer);
    tree.width = toTwips(size.width());
    tree.height = toTwips(size.height());
    const Qt::WindowStates state = outer->windowState();
    tree.state = state & Qt::WindowMinimized   ? layout::WindowState::Minimized
                 : state & Qt::WindowMaximized ? layout::WindowState::Maximized
                                               : layout::WindowState::Normal;
    collect(window, window, tree.controls);
    return tree;
}

void writeLayout(QWidget *window, const layout::Window &tree)
{
    QWidget *outer = outerWidget(window);
    const QSize wanted(toPixels(tree.width), toPixels(tree.height));
    const QSize current = outer->size() + frameExtra(outer);
    if (wanted != current)
        outer->resize((wanted - frameExtra(outer)).expandedTo(QSize(0, 0)));
    QHash<QString, QWidget *> widgets;
    index(window, widgets);
    apply(window, tree.controls, window, widgets);
}

void redimensionnerForm(QWidget *window, int typeGestion, const QVariantList &arguments)
{
    layout::Window tree = readLayout(window);
    const QSize screen = screenOf(window)->size();
    layout::RedimensionnerForm(tree, layout::Metrics::forScreen(screen.width(), screen.height()), typeGestion,
                               arguments);
    writeLayout(window, tree);
}

void centrerForm(QWidget *window)
{
    QWidget *outer = outerWidget(window);
    const QRect area = outer->isWindow() ? screenOf(window)->geometry() : outer->parentWidget()->rect();
    const QSize size = outer->frameGeometry().size();
    // Positions relative to the area: an axis left alone keeps its value.
    const Position current{double(outer->x() - area.x()), double(outer->y() - area.y())};
    const auto p = CentrerForm(current, size.width(), size.height(), area.width(), area.height());
    outer->move(area.x() + qRound(p.left), area.y() + qRound(p.top));
}

} // namespace qp::shell
