/*
 * Runs the Google Benchmark suite inside a QApplication whose message boxes, file dialogs and
 * editor are all answered by hooks, then prints the registered figures. The Collector reporter
 * keeps each benchmark's last measured real time and counters by function name. PrintFigures
 * compares those figures with their limits, and main turns g_benchFailed and exceeded limits into
 * the exit code.
 */
#include "BenchMain.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "mainwindow/StartupWindows.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

bool g_benchFailed = false;

namespace {

// Counts every box the hook answers; benchmarks read it through AnsweredBoxes to notice a box that
// appeared.
int g_answered = 0;

// A function-local static, so registration from other files' static initialisers finds the list
// built whatever order those files start in.
std::vector<BenchFigure>& Figures() {
    static std::vector<BenchFigure> figures;
    return figures;
}

// What a figure reads from a benchmark's last run.
struct Result {
    double realMs;
    std::map<std::string, double> counters;
};

// The console output as usual, and the results kept for the figures.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, Result> results;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows and errored runs are skipped, so only measured iterations feed the
            // figures.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Result r;
            // The adjusted time is in the run's own unit; dividing by that unit's multiplier gives
            // seconds, times 1e3 gives milliseconds. For example, 12 in kMillisecond gives 12 /
            // 1e3 * 1e3 = 12.
            r.realMs = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            for (const auto& [name, counter] : run.counters)
                r.counters[name] = counter.value;
            results[run.run_name.function_name] = r;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Prints one line per figure; false when a figure that ran is over its limit.
bool PrintFigures(const std::map<std::string, Result>& results) {
    bool within = true;
    std::printf("\n-- figures --\n");
    for (const BenchFigure& f : Figures()) {
        const auto it = results.find(f.benchmark);
        // NaN marks a benchmark that did not run or lacks the counter; such a figure prints as not
        // run and never fails a limit.
        double value = NAN;
        if (it != results.end()) {
            if (f.counter == nullptr)
                value = it->second.realMs;
            else if (const auto c = it->second.counters.find(f.counter); c != it->second.counters.end())
                value = c->second;
        }
        char limit[64] = "";
        if (f.limit != Limit::None)
            std::snprintf(limit, sizeof limit, " (limit %s %g%s%s)",
                          f.limit == Limit::Below ? "<" : "<=", f.bound, *f.unit ? " " : "", f.unit);
        if (std::isnan(value)) {
            std::printf("%-58s not run%s\n", f.text, limit);
            continue;
        }
        const bool ok =
            f.limit == Limit::None || (f.limit == Limit::Below ? value < f.bound : value <= f.bound);
        within = within && ok;
        std::printf("%-58s %8.3f%s%s%s%s\n", f.text, value, *f.unit ? " " : "", f.unit, limit,
                    f.limit == Limit::None ? ""
                    : ok                   ? "  ok"
                                           : "  OVER");
    }
    return within;
}

} // namespace

int AnsweredBoxes() {
    return g_answered;
}

int BenchIterations(int n) {
    return qEnvironmentVariableIsSet("ZEL_BENCH_SMOKE") ? 1 : n;
}

int RegisterFigure(const BenchFigure& figure) {
    Figures().push_back(figure);
    return static_cast<int>(Figures().size());
}

namespace {
void StopFirstTick(TfrmMain& w) {
    if (auto* timer = w.findChild<QTimer*>(QStringLiteral("Timer1")))
        timer->stop();
}
} // namespace

std::unique_ptr<TfrmMain> MakeQuietMainWindow() {
    auto w = std::make_unique<TfrmMain>();
    StopFirstTick(*w);
    return w;
}

std::unique_ptr<TStartupWindows> MakeQuietStartupWindows() {
    auto w = std::make_unique<TStartupWindows>();
    StopFirstTick(w->window);
    return w;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool checkLimits = false;
    int kept = 1;
    // --check-limits is taken out of argv before Qt and the benchmark library see it, since
    // unrecognized arguments end the run with 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-limits") == 0)
            checkLimits = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;

    QApplication app(argc, argv);
    // The program's debug output ("Debug Test" at every start) would only break up the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // Test mode moves the standard paths, the per-user data folder among them, away from the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir programDir;
    platform::SetProgramDirectoryOverride(programDir.path());
    platform::SetMessageBoxHook([](const platform::BoxRequest& r) {
        ++g_answered;
        // Each box gets the answer that declines: OK when it is the only button, No for yes/no,
        // and Cancel otherwise.
        switch (r.buttons) {
        case platform::Buttons::OK:
            return int(platform::IDOK);
        case platform::Buttons::YesNo:
            return int(platform::IDNO);
        default:
            return int(platform::IDCANCEL);
        }
    });
    // Dialogs come back cancelled, and the editor reports success so no failure callback runs.
    platform::SetFileDialogHook([](const platform::FileDialogRequest&) { return std::optional<QString>(); });
    platform::SetEditorHook([](const QString&) { return true; });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const bool within = PrintFigures(collector.results);
    if (g_benchFailed)
        return 1;
    // A wrong result (exit 1) takes precedence over a figure over its limit (exit 3), which only
    // fails under --check-limits.
    return checkLimits && !within ? 3 : 0;
}
