#pragma once

#include <QCheckBox>

namespace qp::reference::ui
{

// A check box whose caption wraps onto further lines when its column is too
// narrow for it (a plain check box keeps its caption on one line and pushes
// the window wider than the screen). The caption stays the box's own text;
// a click on it ticks the box, as on a plain one.
class CaseRetour : public QCheckBox
{
public:
    explicit CaseRetour(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A layout that does not ask for the height at a width (a grid of pairs)
    // still gives the wrapped caption its lines.
    void resizeEvent(QResizeEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    // The indicator's width with the space after it.
    int indicatorWidth() const;
    // The caption's rectangle for a box of that width.
    QRect textRect(int width) const;
};

} // namespace qp::reference::ui
