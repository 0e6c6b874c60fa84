#include "printing/reports/ReportPainter.h"

#include "platform/Error.h"
#include "printing/reports/Code39.h"
#include "printing/reports/Expression.h"
#include "printing/reports/ReportLayout.h"

#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QVector>

namespace qp::reports
{

namespace
{

// Runtime error "Erreur d'accès au chemin/fichier".
constexpr qint32 kErreurAccesFichier = 75;

void drawBarcode(QPainter &p, const QRectF &r, const QString &value, const ItemStyle &style, const QFont &font)
{
    const QList<int> widths = code39::elements(value);
    int modules = 0;
    for (int w : widths)
        modules += w;
    if (modules == 0)
        return;
    QRectF bars = r;
    if (style.barcodeText) {
        const QFontMetricsF fm(font);
        bars.setHeight(qMax(0.0, r.height() - fm.height()));
        p.setFont(font);
        p.setPen(style.color);
        p.drawText(QRectF(r.left(), bars.bottom(), r.width(), r.height() - bars.height()), Qt::AlignCenter,
                   QLatin1Char('*') + value + QLatin1Char('*'));
    }
    const double module = bars.width() / modules;
    double x = bars.left();
    bool bar = true;
    p.setPen(Qt::NoPen);
    p.setBrush(style.color);
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // Elements alternate bar and space; the gap after a character is a space.
        const double w = widths.at(i) * module;
        if (bar)
            p.drawRect(QRectF(x, bars.top(), w, bars.height()));
        x += w;
        bar = !bar;
    }
    p.setBrush(Qt::NoBrush);
}

} // namespace

QFont fontOf(const FontSpec &spec)
{
    // Sized in twips (20 to the point), which the pages are drawn in: the
    // same font, measured the same, whatever the device, so that a text
    // takes on the screen and on paper the room the layout measured.
    QFont f(spec.family);
    f.setPixelSize(qMax(1, qRound((spec.size > 0 ? spec.size : 9) * 20)));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

void ReportPainter::paintPage(QPainter &p, int page, double dpiX, double dpiY) const
{
    // Drawn in twips: a low resolution (the preview) only scales the page
    // down; its texts keep the widths and line breaks of the layout, as in
    // the PDF, and none is cut where the PDF shows it whole.
    p.save();
    p.scale(dpiX / 1440.0, dpiY / 1440.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A rule stays at least one dot thick.
    const double dot = 1440.0 / qMax(1.0, qMin(dpiX, dpiY));

    QVector<QFont> fonts(m_model.styles.size());
    QVector<bool> made(m_model.styles.size(), false);
    int current = -1;
    for (const PageItem &item : m_model.pages.at(page).items) {
        const ItemStyle &style = m_model.styles.at(item.style);
        if (!made[item.style]) {
            fonts[item.style] = fontOf(style.font);
            made[item.style] = true;
        }
        const QRectF r(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text:
        case PageItem::Kind::PageNumber: {
            if (current != item.style) {
                p.setFont(fonts[item.style]);
                p.setPen(style.color);
                current = item.style;
            }
            // A wrapped text breaks where the layout measured it, whatever
            // the device's own measures.
            const QString text = m_model.itemText(page, item);
            p.drawText(r, style.alignment,
                       style.wrap ? textLines(style.font, text, item.rect.width(), true).join(QLatin1Char('\n'))
                                  : text);
            break;
        }
        case PageItem::Kind::Picture: {
            const QImage &image = m_model.pictures.at(item.picture);
            QSizeF size = image.size();
            size.scale(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                                size.width(), size.height());
            p.drawImage(target, image);
            break;
        }
        case PageItem::Kind::Barcode:
            drawBarcode(p, r, item.text, style, fonts[item.style]);
            current = -1;
            break;
        case PageItem::Kind::Line:
            p.setPen(QPen(style.color, qMax(dot, double(style.lineWidth))));
            p.drawLine(r.topLeft(), r.bottomRight());
            current = -1;
            break;
        case PageItem::Kind::Box:
            p.setPen(style.lineWidth > 0 ? QPen(style.color, qMax(dot, double(style.lineWidth))) : QPen(Qt::NoPen));
            p.setBrush(style.fill.isValid() ? QBrush(style.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            current = -1;
            break;
        }
    }
    p.restore();
}

bool ReportPainter::paintAll(QPagedPaintDevice &device, const PageProgress &progress) const
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_model.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(kErreurAccesFichier, QStringLiteral("Impossible d'imprimer l'état %1.").arg(m_model.name),
                    QStringLiteral("Etat"));
    const int count = m_model.pageCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw Error(kErreurAccesFichier,
                        QStringLiteral("Impossible d'imprimer la page %1 de l'état %2.").arg(i + 1).arg(m_model.name),
                        QStringLiteral("Etat"));
        }
        paintPage(painter, i, device.logicalDpiX(), device.logicalDpiY());
        if (progress && !progress(i + 1, count)) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool ReportPainter::writePdf(const QString &path, const PageProgress &progress) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(kErreurAccesFichier,
                    QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()),
                    QStringLiteral("Etat"));
    bool done = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Quorel Pedral"));
        writer.setTitle(m_model.name);
        done = paintAll(writer, progress);
    }
    if (!done) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw Error(kErreurAccesFichier,
                    QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()),
                    QStringLiteral("Etat"));
    return true;
}

} // namespace qp::reports
