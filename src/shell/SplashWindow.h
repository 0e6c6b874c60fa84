#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace qp::shell
{

class MainWindow;

// fSplash: a picture and the program's version, shown while competitions
// are being opened in the workspace.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    QString versionText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_version = nullptr;
};

// Opens the workspace on the given competitions (numbers) behind the splash
// window: `initForm` is the workspace's opening, given the competitions and
// 0 (no new competition). A failure rises to the caller; the splash window
// goes in every case.
void OuvrirCompetitions(QWidget *mainWindow, const QList<qint32> &tabCompet,
                        const std::function<void(const QList<qint32> &, int)> &initForm);

} // namespace qp::shell
