#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>
#include <memory>

namespace qp::reference::ui
{

// Controls side by side that wrap onto the next line when the window is too
// narrow for them, so that a row of buttons or criteria never pushes the
// window wider than the screen (800 pixels wide included).
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = -1);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout &) = delete;
    FlowLayout &operator=(const FlowLayout &) = delete;

    // A control, or a label and its control kept together on one line.
    void addItem(QLayoutItem *item) override;
    void addPair(QWidget *label, QWidget *field);

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    int gap(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
};

} // namespace qp::reference::ui
