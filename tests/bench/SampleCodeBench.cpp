// Code All with "To All" over 64 axes writes 320 sections; it must take well under 20 ms (the editor's
// start excluded).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BenchMain.h"
#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"
#include "platform/Platform.h"

namespace {

// Clears the motion device map and fills it with 8 devices of 8 axes each; device d starts at axis
// 8*d, so device 3 covers axes 24..31.
void Define64Axes(TZelData_V2& image) {
    auto& map = image.MotDevMap;
    map = {};
    for (int d = 0; d < 8; ++d) {
        auto& it = map.Items[map.nNumDevs++];
        it.wDevId = 0xC804;
        it.nNumAxes = 8;
        it.nFirstAxis = static_cast<uint16_t>(8 * d);
    }
}

// Switches the current directory to a fresh temporary folder for one benchmark.
class InTemporaryDirectory {
public:
    // The old directory is kept and restored by the destructor; m_dir is declared first, so the
    // folder is removed only after the switch back.
    InTemporaryDirectory() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~InTemporaryDirectory() { QDir::setCurrent(m_old); }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

void BM_WriteSections64Axes(benchmark::State& state) {
    InTemporaryDirectory cwd;
    TZelData_V2 image{};
    ResetZelStructure(image);
    for (auto _ : state) {
        // Each iteration truncates and rewrites the same file in the temporary folder, so the file
        // never grows across iterations.
        std::FILE* f = std::fopen("SampleCode.cpp", "w");
        for (int axis = 0; axis < kNumAxisRecords; ++axis)
            for (CodeSection s : kCodeAllOrder)
                WriteCodeSection(f, image, s, axis);
        std::fclose(f);
    }
    // Counts five sections per axis record in each iteration as the items processed.
    state.SetItemsProcessed(state.iterations() * kNumAxisRecords * 5);
}
BENCHMARK(BM_WriteSections64Axes)->Unit(benchmark::kMillisecond);

void BM_CodeAllToAll64Axes(benchmark::State& state) {
    InTemporaryDirectory cwd;
    const auto w = MakeQuietMainWindow();
    Define64Axes(g_ZelBuffer);
    w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(1));
    w->chkApplyToAll()->setChecked(true);
    // Calls the main window's Code All handler directly, with no sender.
    for (auto _ : state)
        w->btnCodeAllClick(nullptr);
    state.SetItemsProcessed(state.iterations() * kNumAxisRecords * 5);
    // A file under 320 × 200 = 64,000 bytes counts as one where not all sections were written; the
    // check runs once, after the loop.
    if (QFileInfo(QStringLiteral("SampleCode.cpp")).size() < 320 * 200) {
        g_benchFailed = true;
        state.SkipWithError("Code All did not write the 320 sections");
    }
}
BENCHMARK(BM_CodeAllToAll64Axes)->Unit(benchmark::kMillisecond);
ZEL_BENCH_FIGURE("BM_CodeAllToAll64Axes", nullptr, "Code All with \"To All\" over 64 axes", "ms",
                 Limit::Below, 20);

} // namespace
