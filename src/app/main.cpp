#include "shell/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel Pedral"));
    qp::ApplicationOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    qp::Application program(std::move(options));
    program.start();
    return QApplication::exec();
}
