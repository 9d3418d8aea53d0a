// The benchmarks run inside a QApplication (offscreen unless a platform is chosen). They never block and
// never touch the user's files: every message box is answered (OK, No or Cancel, whichever ends the
// question without doing anything), every file dialog is cancelled, no editor is started, the per-user
// data folder is the test one, and "ZelBuilder.cfg" goes to a scratch folder. A benchmark that builds the
// main window takes it from MakeQuietMainWindow, whose one-second timer is stopped.
//
// A benchmark that finds a wrong result sets g_benchFailed, which makes the run fail. Figures with a
// limit are registered with ZEL_BENCH_FIGURE; after the run one line per figure gives the value and its
// limit, and with --check-limits the run fails when a figure is over its limit.
#pragma once

#include <memory>

class TfrmMain;
struct TStartupWindows;

extern bool g_benchFailed;

// The number of message boxes answered so far.
int AnsweredBoxes();

// A main window whose first-tick timer is stopped, so that a run of any length shows no box and creates
// no document.
std::unique_ptr<TfrmMain> MakeQuietMainWindow();
// The same for the main window with the dialogs the program makes at its start.
std::unique_ptr<TStartupWindows> MakeQuietStartupWindows();

// `n`, or 1 when ZEL_BENCH_SMOKE is set (the test suite's run that only proves a benchmark still works).
int BenchIterations(int n);

enum class Limit { None, Below, AtMost };

// One figure of a benchmark: its real time per iteration in milliseconds (counter nullptr) or one of its
// counters, with a limit.
struct BenchFigure {
    const char* benchmark;
    const char* counter;
    const char* text;
    const char* unit;
    Limit limit;
    double bound;
};
int RegisterFigure(const BenchFigure& figure);

#define ZEL_BENCH_CAT2(a, b) a##b
#define ZEL_BENCH_CAT(a, b) ZEL_BENCH_CAT2(a, b)
#define ZEL_BENCH_FIGURE(...)                                                                                \
    [[maybe_unused]] static const int ZEL_BENCH_CAT(zelBenchFigure, __LINE__) = RegisterFigure({__VA_ARGS__})
