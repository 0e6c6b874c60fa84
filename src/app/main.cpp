/*
 * Starts the desktop program and runs its event loop; the Qt application object comes first, since
 * applicationDirPath and the program object need it.
 */
#include "platform/Memory.h"
#include "shell/Application.h"
#include "shell/GuardedApplication.h"

int main(int argc, char *argv[])
{
    qp::keepFreedMemory();
    qp::shell::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorel Pedral"));
    qp::shell::ApplicationOptions options;
    options.programFolder = QCoreApplication::applicationDirPath();
    qp::shell::Application program(std::move(options));
    program.start();
    return QApplication::exec();
}
