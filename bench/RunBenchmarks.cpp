/*
 * Prepares the process, creates the chosen Qt application, then runs Google Benchmark under it.
 */
#include "RunBenchmarks.h"

#include "platform/Memory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace qp::bench
{

int runBenchmarks(int argc, char **argv, const RunOptions &options)
{
    // The program's own setting (see main.cpp): its functions and the
    // references beside them run under it.
    keepFreedMemory();
    // Set before the application is built, since its constructor picks the platform plugin.
    if (options.application != Application::Core && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    switch (options.application) {
    case Application::Core:
        app = std::make_unique<QCoreApplication>(argc, argv);
        break;
    case Application::Gui:
        app = std::make_unique<QGuiApplication>(argc, argv);
        break;
    case Application::Widgets:
        app = std::make_unique<QApplication>(argc, argv);
        break;
    }
    // Qt has already taken its own arguments out of argc and argv, so only the others are checked
    // here.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // `app` is destroyed on return, hence after this call.
    if (options.afterRun)
        options.afterRun();
    return 0;
}

} // namespace qp::bench
