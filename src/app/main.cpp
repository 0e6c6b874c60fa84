#include "platform/Memory.h"
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    qp::keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel Pedral"));
    qp::shell::ApplicationOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    qp::shell::Application program(std::move(options));
    program.start();
    return QApplication::exec();
}
