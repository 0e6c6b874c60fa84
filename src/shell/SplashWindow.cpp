/*
 * Shows a borderless picture bearing the program's version while a callback opens competitions.
 * The constructor fixes the size and lays the version label over the picture; showEvent centres
 * the window on its screen. OuvrirCompetitions keeps the splash on its stack, so it goes when the
 * callback returns or throws.
 */
#include "shell/SplashWindow.h"

#include "database/maintenance/ProgramVersion.h"
#include "shell/Artwork.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace qp::shell
{

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fSplash"));
    // OuvrirCompetitions holds this window on the stack: closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // 8535 by 4065 twips.
    const QSize size(8535 * logicalDpiX() / 1440, 4065 * logicalDpiY() / 1440);
    // At 96 dpi this gives 569 by 271 pixels.
    setFixedSize(size);
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(artwork::image(size));
    image->setGeometry(rect());
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = m_version->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    m_version->setPalette(pal);
    m_version->setText(QStringLiteral("Version ") + maintenance::kProgramVersion.texte());
    m_version->adjustSize();
    // Needs the adjustSize before it: the offset uses the label's height.
    m_version->move(12, height() - m_version->height() - 8);
}

QString SplashWindow::versionText() const
{
    return m_version->text();
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
}

void OuvrirCompetitions(QWidget *mainWindow, const QList<qint32> &tabCompet,
                        const std::function<void(const QList<qint32> &, int)> &initForm)
{
    QCoreApplication::processEvents();
    SplashWindow splash(mainWindow);
    splash.show();
    // Lets the splash paint before initForm occupies the thread.
    QCoreApplication::processEvents();
    initForm(tabCompet, 0);
}

} // namespace qp::shell
