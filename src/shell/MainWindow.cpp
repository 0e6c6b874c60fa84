#include "shell/MainWindow.h"

#include <QMdiArea>

namespace qp {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Quorel Pedral"));
    setCentralWidget(m_mdi);
}

} // namespace qp
