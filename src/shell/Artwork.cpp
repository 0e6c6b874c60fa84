/*
 * Draws the program's icon and its larger picture with painter calls, so no image file is loaded.
 * Both share one runner figure, whose points are fractions of a square's side, so it scales to the
 * size asked. The icon sets it in white on a rounded tile, the picture in the program's colour
 * over a sky and a road.
 */
#include "shell/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qp::shell::artwork
{

namespace
{

// A runner's stride: three strokes and a head, drawn in a square of side s.
void coureur(QPainter &p, const QRectF &r, const QColor &color)
{
    const double s = r.width();
    const auto pt = [&](double x, double y) { return QPointF(r.left() + x * s, r.top() + y * s); };
    QPen pen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // drawPath also fills open strokes with the current brush, and iconPixmap arrives here with
    // one set; without this the limbs would be filled in.
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(pt(0.52, 0.30));
    body.lineTo(pt(0.44, 0.56));
    body.lineTo(pt(0.60, 0.72));
    body.lineTo(pt(0.58, 0.92));
    body.moveTo(pt(0.44, 0.56));
    body.lineTo(pt(0.30, 0.72));
    body.lineTo(pt(0.14, 0.70));
    body.moveTo(pt(0.30, 0.42));
    body.lineTo(pt(0.50, 0.36));
    body.lineTo(pt(0.66, 0.50));
    body.lineTo(pt(0.80, 0.44));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(pt(0.52, 0.08), QSizeF(s * 0.16, s * 0.16)));
}

QPixmap iconPixmap(int side)
{
    QPixmap pix(side, side);
    // A new pixmap's content is undefined, so the corners outside the rounded tile must be
    // cleared.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleurProgramme());
    p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
    coureur(p, QRectF(side * 0.1, side * 0.08, side * 0.8, side * 0.8), Qt::white);
    return pix;
}

} // namespace

QIcon iconeProgramme()
{
    QIcon icon;
    // Each size is drawn afresh rather than scaled: at 16 the runner's box is 12.8 wide and its
    // stroke about 1.15 pixels.
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(iconPixmap(side));
    return icon;
}

QPixmap image(const QSize &size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(250, 244, 232));
    sky.setColorAt(1, QColor(214, 226, 196));
    p.fillRect(pix.rect(), sky);
    // A road bending towards the horizon.
    QPainterPath road;
    road.moveTo(size.width() * 0.30, size.height());
    road.cubicTo(size.width() * 0.45, size.height() * 0.75, size.width() * 0.75, size.height() * 0.70,
                 size.width() * 0.95, size.height() * 0.55);
    p.setPen(QPen(QColor(170, 160, 145), size.height() * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(road);
    const double side = size.height() * 0.55;
    coureur(p, QRectF(size.width() * 0.06, size.height() * 0.12, side, side), couleurProgramme());
    if (size.width() >= 200) {
        QFont f;
        f.setBold(true);
        // A seventh of the height, but at least 12 pixels: 210 gives 30, 70 gives 12 instead of
        // 10.
        f.setPixelSize(qMax(12, size.height() / 7));
        p.setFont(f);
        p.setPen(couleurProgramme());
        p.drawText(QRectF(size.width() * 0.38, size.height() * 0.12, size.width() * 0.6, size.height() * 0.3),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorel Pedral"));
    }
    return pix;
}

} // namespace qp::shell::artwork
