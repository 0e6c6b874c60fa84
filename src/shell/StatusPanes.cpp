#include "shell/StatusPanes.h"

#include "shell/ProgressPane.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace qp::shell
{

namespace
{

// Pane widths are given in twips (1440 to the inch).
int pixels(const QWidget *w, int twips)
{
    return twips * w->logicalDpiX() / 1440;
}

// The 16 x 16 indicators: a stopwatch for the chronometer, bars for the
// barcode reader.
QPixmap indicator(bool chrono)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (chrono) {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRectF(2, 3, 12, 12));
        p.drawLine(QPointF(8, 9), QPointF(8, 5.5));
        p.drawLine(QPointF(8, 9), QPointF(10.5, 10.5));
        p.fillRect(QRectF(6.5, 0.5, 3, 2), QColor(40, 40, 40));
    } else {
        const int widths[] = {1, 2, 1, 1, 3, 1, 2, 1};
        int x = 1;
        for (int i = 0; i < 8; ++i) {
            p.fillRect(x, 2, widths[i], 12, QColor(20, 20, 20));
            x += widths[i] + 1;
        }
    }
    return pix;
}

// The message pane: a text longer than the pane is shown cut with "…", whole
// in its tooltip; its length never widens the window past the screen.
class LibelleMessageEtat : public QLabel
{
public:
    using QLabel::QLabel;
    void setTexteComplet(const QString &texte)
    {
        m_texte = texte;
        ajuster();
    }
    const QString &texteComplet() const { return m_texte; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        ajuster();
    }

private:
    void ajuster()
    {
        const QString vu = fontMetrics().elidedText(m_texte, Qt::ElideRight, contentsRect().width());
        QLabel::setText(vu);
        setToolTip(vu == m_texte ? QString() : m_texte);
    }
    QString m_texte;
};

} // namespace

StatusPanes::StatusPanes(QStatusBar *bar) : QObject(bar), m_bar(bar)
{
    bar->setObjectName(QStringLiteral("stbMessage"));
    bar->setSizeGripEnabled(false);

    auto *operation = new LibelleMessageEtat(bar);
    operation->setObjectName(QStringLiteral("Operation"));
    bar->addWidget(operation, 1);
    m_panes.insert(QStringLiteral("Operation"), operation);
    operation->setTexteComplet(QStringLiteral("Prêt"));

    auto *progression = new QWidget(bar);
    progression->setObjectName(QStringLiteral("Progression"));
    m_progress = new ProgressPane(progression);
    // The progress display is 4575 twips wide; its pane 20 twips more.
    progression->setFixedWidth(pixels(bar, 4575 + 20));
    m_progress->setGeometry(0, 0, pixels(bar, 4575), bar->fontMetrics().height() + 4);
    progression->setMinimumHeight(m_progress->height());
    bar->addPermanentWidget(progression);
    m_panes.insert(QStringLiteral("Progression"), progression);
    // Shown from the start, empty until a long operation lays the progress
    // display over it; a message longer than its pane is whole in its tooltip.

    addLabel(QStringLiteral("Chrono"), 529, true)->setPixmap(indicator(true));
    addLabel(QStringLiteral("Lcb"), 529, true)->setPixmap(indicator(false));
    addLabel(QStringLiteral("Time"), 1058, true);
    addLabel(QStringLiteral("Date"), 1764, true);
    addLabel(QStringLiteral("lt"), 529, true);
    setPaneVisible(QStringLiteral("Chrono"), false);
    setPaneVisible(QStringLiteral("Lcb"), false);
    setPaneVisible(QStringLiteral("lt"), false);

    // The widths follow the bar's own (at the activation of its window, and
    // as it is resized).
    bar->installEventFilter(this);

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &StatusPanes::refreshClock);
    m_clockTimer->start();
    refreshClock();
}

QLabel *StatusPanes::addLabel(const QString &key, int widthTwips, bool permanent)
{
    auto *label = new QLabel(m_bar);
    label->setObjectName(key);
    if (widthTwips > 0) {
        label->setFixedWidth(pixels(m_bar, widthTwips));
        label->setAlignment(Qt::AlignCenter);
    }
    if (permanent)
        m_bar->addPermanentWidget(label);
    else
        m_bar->addWidget(label, 1);
    m_panes.insert(key, label);
    return label;
}

void StatusPanes::ajusterLargeurs()
{
    QWidget *progression = m_panes.value(QStringLiteral("Progression"));
    progression->setFixedWidth(m_progress->width() + pixels(m_bar, 20));
    // The indicators count with their widths, hidden or shown: the message
    // pane keeps one width whatever the chronometer and the reader do.
    int autres = 0;
    for (const char *cle : {"Chrono", "Lcb", "Progression", "Time", "Date"})
        autres += m_panes.value(QLatin1String(cle))->minimumWidth();
    // At most that width: on a bar too narrow for it, the clock still shows.
    m_panes.value(QStringLiteral("Operation"))
        ->setMaximumWidth(std::max(0, m_bar->width() - autres - pixels(m_bar, 100)));
}

bool StatusPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::Resize)
        ajusterLargeurs();
    return QObject::eventFilter(watched, event);
}

QStringList StatusPanes::keys() const
{
    return {QStringLiteral("Operation"), QStringLiteral("Progression"), QStringLiteral("Chrono"), QStringLiteral("Lcb"),
            QStringLiteral("Time"),      QStringLiteral("Date"),        QStringLiteral("lt")};
}

void StatusPanes::setText(const QString &key, const QString &text)
{
    auto *label = qobject_cast<QLabel *>(m_panes.value(key));
    if (!label)
        return;
    if (auto *message = dynamic_cast<LibelleMessageEtat *>(label))
        message->setTexteComplet(text);
    else
        label->setText(text);
    label->repaint();
}

QString StatusPanes::text(const QString &key) const
{
    auto *label = qobject_cast<QLabel *>(m_panes.value(key));
    if (const auto *message = dynamic_cast<const LibelleMessageEtat *>(label))
        return message->texteComplet();
    return label ? label->text() : QString();
}

void StatusPanes::setPaneVisible(const QString &key, bool visible)
{
    if (QWidget *w = m_panes.value(key)) {
        w->setVisible(visible);
        ajusterLargeurs();
    }
}

bool StatusPanes::isPaneVisible(const QString &key) const
{
    QWidget *w = m_panes.value(key);
    return w && !w->isHidden();
}

void StatusPanes::setClock(const Clock &clock)
{
    m_clock = clock;
    refreshClock();
}

void StatusPanes::refreshClock()
{
    const QDateTime now = m_clock.now();
    setText(QStringLiteral("Time"), now.toString(QStringLiteral("HH:mm")));
    setText(QStringLiteral("Date"), now.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace qp::shell
