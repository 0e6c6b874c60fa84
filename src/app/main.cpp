#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel Pedral"));
    qp::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
