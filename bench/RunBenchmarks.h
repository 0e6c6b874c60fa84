#pragma once

// The one main() of every benchmark: the Qt application the benchmark
// needs, then Google Benchmark's initialisation, run and shutdown.

#include <functional>

namespace qp::bench
{

enum class Application {
    Core,    // databases and files only
    Gui,     // painting, fonts and PDF (offscreen unless a platform is set)
    Widgets, // windows (offscreen unless a platform is set)
};

struct RunOptions {
    Application application = Application::Core;
    // Called after the last benchmark, while the application still lives:
    // what must close before the Qt drivers go.
    std::function<void()> afterRun{};
};

// Runs the benchmarks the command line names; 1 on an unknown argument.
int runBenchmarks(int argc, char **argv, const RunOptions &options = {});

} // namespace qp::bench
