/*
 * Draws a check box with a wrapping caption and asks for the height that caption needs. textRect()
 * lays the text out beside the indicator, and both heightForWidth() and paintEvent() use it, so
 * the lines measured are the lines drawn. resizeEvent() turns the measured height into a minimum
 * height.
 */
#include "reference/ui/CaseRetour.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace qp::reference::ui
{

namespace
{
// Shared by measuring and painting: with different flags the text could wrap elsewhere than where
// it was measured.
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

CaseRetour::CaseRetour(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CaseRetour::indicatorWidth() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this) + 2;
}

QRect CaseRetour::textRect(int width) const
{
    const int left = indicatorWidth();
    // The height of 100000 leaves the wrapping unlimited downwards; the width is kept at 1 or more
    // for a box narrower than its indicator. With width 200 and left 22, the text wraps within
    // 176.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, std::max(width - left - 2, 1), 100000), kFlags, text());
    return {left, 1, bounds.width(), bounds.height()};
}

QSize CaseRetour::sizeHint() const
{
    // On one line when there is room, as a plain check box.
    return QCheckBox::sizeHint();
}

QSize CaseRetour::minimumSizeHint() const
{
    // As narrow as its longest word.
    int mot = 0;
    const QFontMetrics fm = fontMetrics();
    for (const QString &w : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        mot = std::max(mot, fm.horizontalAdvance(w));
    return {indicatorWidth() + mot + 4, QCheckBox::minimumSizeHint().height()};
}

int CaseRetour::heightForWidth(int width) const
{
    return std::max(QCheckBox::sizeHint().height(), textRect(width).height() + 2);
}

void CaseRetour::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The indicator as the style draws it, on the first line.
    option.text.clear();
    // Cut to the height of one line, otherwise the style would place the indicator against the
    // whole wrapped height.
    option.rect.setHeight(QCheckBox::sizeHint().height());
    p.drawControl(QStyle::CE_CheckBox, option);
    const QRect texte = textRect(width());
    p.drawItemText(texte, kFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = texte.adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CaseRetour::resizeEvent(QResizeEvent *event)
{
    QCheckBox::resizeEvent(event);
    // A new minimum can cause another resize; at an unchanged width the height is then equal and
    // the exchange stops.
    if (const int hauteur = heightForWidth(width()); hauteur != minimumHeight())
        setMinimumHeight(hauteur);
}

bool CaseRetour::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace qp::reference::ui
