#pragma once

#include <QLabel>
#include <QString>

namespace qp::reference::ui
{

// A one-line text of any length (a competition's name) that never widens
// what holds it: cut with "…" to the width it is given, whole in its
// tooltip and in fullText().
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    QString m_full;
};

} // namespace qp::reference::ui
