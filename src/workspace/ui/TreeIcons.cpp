/*
 * Turns a tree image key into a small painted icon: dessin() chooses the colour and letter, and
 * icon() paints them on a 16-pixel tile and keeps the result in m_cache for later calls with the
 * same key.
 */
#include "workspace/ui/TreeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace qp::workspace
{

namespace
{
struct Dessin {
    QColor couleur;
    QChar lettre;
};

Dessin dessin(const QString &key)
{
    // Built on the first call and shared by later ones. A new image key needs an entry here to get
    // its own tile.
    static const QHash<QString, Dessin> dessins = {
        {QStringLiteral("Compet"), {QColor(90, 90, 90), QLatin1Char('C')}},
        {QStringLiteral("Compet_cross"), {QColor(46, 125, 50), QLatin1Char('C')}},
        {QStringLiteral("Compet_horsstade"), {QColor(21, 101, 192), QLatin1Char('R')}},
        {QStringLiteral("Compet_route"), {QColor(21, 101, 192), QLatin1Char('R')}},
        {QStringLiteral("Compet_ekiden"), {QColor(198, 40, 40), QLatin1Char('K')}},
        {QStringLiteral("Epreuve"), {QColor(145, 61, 111), QLatin1Char('L')}},
        {QStringLiteral("Engagement"), {QColor(239, 108, 0), QLatin1Char('E')}},
        {QStringLiteral("Equipe"), {QColor(0, 131, 143), QLatin1Char('Q')}},
        {QStringLiteral("Athlete"), {QColor(94, 53, 177), QLatin1Char('A')}},
        {QStringLiteral("Course"), {QColor(85, 139, 47), QLatin1Char('>')}},
        {QStringLiteral("CourseScinder"), {QColor(158, 157, 36), QLatin1Char('%')}},
        {QStringLiteral("ResultatInd"), {QColor(69, 90, 100), QLatin1Char('1')}},
        {QStringLiteral("ResultatEq"), {QColor(109, 76, 65), QLatin1Char('3')}},
    };
    // A key without an entry gets a grey tile with a question mark, so that it stays visible in
    // the tree.
    return dessins.value(key, {QColor(160, 160, 160), QLatin1Char('?')});
}
} // namespace

QIcon TreeIcons::icon(const QString &imageKey)
{
    // An empty key means no picture: a null icon is returned and nothing is cached.
    if (imageKey.isEmpty())
        return {};
    const auto it = m_cache.constFind(imageKey);
    if (it != m_cache.cend())
        return *it;
    const Dessin d = dessin(imageKey);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(d.couleur);
    p.setPen(Qt::NoPen);
    // The square runs from 0.5 to 15.5, leaving half a pixel on each side for the smoothed edge.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(d.lettre));
    // Painting must be over before the pixmap is shared with the icon.
    p.end();
    const QIcon icon(pixmap);
    m_cache.insert(imageKey, icon);
    return icon;
}

} // namespace qp::workspace
