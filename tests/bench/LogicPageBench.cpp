// "To All" on the input logic page with 512 channels: the whole sweep, the page refreshed after every
// channel, then the repaint that follows. It must stay interactive (well under 50 ms).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "devices/TfrmDiLogic.h"
#include "mainwindow/TfrmMain.h"

namespace {

void BM_InputLogicToAll512(benchmark::State& state) {
    const auto w = MakeQuietMainWindow();
    g_ZelBuffer.DioDevMap.nTotalDi = 512;
    w->show();
    w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(3)->child(0));
    TfrmDiLogic* page = w->m_frmDiLogic;
    page->findChild<QCheckBox*>(QStringLiteral("chkApplyAll"))->setChecked(true);
    QComboBox* list = page->findChild<QComboBox*>(QStringLiteral("cmbLogic7"));
    QApplication::processEvents();

    int item = 1;
    for (auto _ : state) {
        list->setCurrentIndex(item);
        emit list->activated(item);
        QApplication::processEvents();
        if (g_ZelBuffer.dwDiLogic[15] != (item ? 0xFFFFFFFFu : 0u)) {
            g_benchFailed = true;
            state.SkipWithError("the sweep did not reach every channel");
            break;
        }
        item ^= 1;
    }
}
BENCHMARK(BM_InputLogicToAll512)->Unit(benchmark::kMillisecond);
ZEL_BENCH_FIGURE("BM_InputLogicToAll512", nullptr,
                 "\"To All\" over 512 channels, page refreshed each channel", "ms", Limit::Below, 50);
} // namespace
