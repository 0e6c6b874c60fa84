#include "testsupport/WidgetTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTreeWidget>

namespace qp::test
{

namespace
{

// The form layout label of `w` or of one of its containers, up to `top`.
QString formLabel(const QWidget *w)
{
    for (const QWidget *field = w; field && field->parentWidget(); field = field->parentWidget()) {
        for (const QFormLayout *form : field->parentWidget()->findChildren<QFormLayout *>()) {
            if (const QWidget *label = form->labelForField(const_cast<QWidget *>(field)))
                if (const auto *l = qobject_cast<const QLabel *>(label))
                    return l->text();
        }
        if (field->isWindow())
            break;
    }
    return {};
}

// The text a label shows, without the marks of a rich text.
QString shownText(const QLabel *l)
{
    const QString t = l->text();
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    return rich ? QTextDocumentFragment::fromHtml(t).toPlainText() : t;
}

QString describe(const QWidget *w, const QRect &r)
{
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1 (%2,%3 %4x%5)").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QString caption(const QWidget *control)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(control); b && !b->text().isEmpty())
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(control))
        return g->title();
    if (const auto *l = qobject_cast<const QLabel *>(control))
        return l->text();
    if (const auto *t = qobject_cast<const QTreeWidget *>(control); t && !t->isHeaderHidden())
        return t->headerItem()->text(0);
    const QString label = formLabel(control);
    if (!label.isEmpty())
        return label;
    // A label whose buddy is the control.
    if (const QWidget *window = control->window())
        for (const QLabel *l : window->findChildren<QLabel *>())
            if (l->buddy() == control)
                return shownText(l);
    return {};
}

QStringList controlsOutside(const QWidget &window)
{
    QStringList out;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        // Another window (a dialog parented to this one) is checked on its own.
        if (!w->isVisible() || w->window() != &window || w->width() <= 0 || w->height() <= 0)
            continue;
        // Only what a user handles or reads: the inner parts of composite
        // controls (a scroll area's viewport and bars, a list's header) follow
        // their control.
        if (qobject_cast<const QScrollBar *>(w) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The area that shows the control: the viewport of the innermost
        // scroll area that holds it, or the window.
        const QWidget *area = &window;
        bool scrollsAcross = false;
        for (const QWidget *p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
            if (const auto *s = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); s && s->viewport() == p) {
                area = p;
                scrollsAcross = s->horizontalScrollBar()->isVisible();
                break;
            }
        }
        const QRect rect(w->mapTo(area->window(), QPoint(0, 0)), w->size());
        const QRect bounds(area->mapTo(area->window(), QPoint(0, 0)), area->size());
        // Inside a scroll area that scrolls up and down only, a control may
        // lie below or above the visible part, never across its sides; a
        // scroll area that also scrolls across is itself a fault.
        const bool fits = area == &window
                              ? bounds.contains(rect)
                              : (!scrollsAcross && rect.left() >= bounds.left() && rect.right() <= bounds.right());
        if (!fits)
            out << describe(w, rect);
    }
    return out;
}

QStringList unusableOnScreen(QWidget &window, const QSize &screen)
{
    QStringList out;
    window.show();
    QApplication::processEvents();
    if (window.layout())
        window.layout()->activate();
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (minimum.width() > screen.width() || minimum.height() > screen.height())
        out << QStringLiteral("taille minimale %1x%2").arg(minimum.width()).arg(minimum.height());
    window.resize(window.sizeHint().boundedTo(screen).expandedTo(minimum.boundedTo(screen)));
    QApplication::processEvents();
    out << controlsOutside(window);
    return out;
}

} // namespace qp::test
