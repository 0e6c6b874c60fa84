#pragma once

#include "core/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

namespace qp::shell
{

class ProgressPane;

// The panes of the main window's status bar stbMessage, addressed by key:
// "Operation" (message of the running operation), "Progression" (where the
// progress display lies), "Chrono" and "Lcb" (indicators, hidden at first),
// "Time" and "Date" (the clock), "lt" (spare, hidden).
class StatusPanes : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar *bar);

    QWidget *pane(const QString &key) const { return m_panes.value(key); }
    QStringList keys() const;
    // Text of a pane, shown at once (the status bar is repainted before the
    // work that follows starts). Unknown keys are ignored.
    void setText(const QString &key, const QString &text);
    QString text(const QString &key) const;
    void setPaneVisible(const QString &key, bool visible);
    bool isPaneVisible(const QString &key) const;
    ProgressPane *progress() const { return m_progress; }
    // The widths of the main window's activation: "Progression" 20 twips
    // wider than the progress display, "Operation" the bar's width less the
    // indicator, progress and clock panes (the hidden indicators too) and
    // 100 twips.
    void ajusterLargeurs();

    // The clock of the "Time" and "Date" panes: the context's.
    void setClock(const Clock &clock);
    void refreshClock();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addLabel(const QString &key, int widthTwips, bool permanent);

    QStatusBar *m_bar;
    QHash<QString, QWidget *> m_panes;
    ProgressPane *m_progress = nullptr;
    QTimer *m_clockTimer = nullptr;
    Clock m_clock;
};

} // namespace qp::shell
