// Save: the main window's Save command against the same steps done raw on the same document image:
// write the 88,652 bytes to a new file beside the document, fsync it, rename it over the document,
// fsync the folder. Pairs of both, in turn, in a scratch folder on the disk the user's documents are on
// (the user's home, else the temporary folder). Limit: Save within 1.3x of the raw steps.
//
// Save of a document with a second hard link, which is written in place, against its own raw steps:
// copy the old bytes to a new file beside it and fsync that and the folder, write the new bytes over the
// old ones and fsync, remove the copy. Reported beside the first, without a limit.
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchMain.h"
#include "document/Text8.h"
#include "document/ZelFile.h"
#include "mainwindow/TfrmMain.h"

namespace {

bool FsyncFolder(const std::string& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = dfd >= 0 && ::fsync(dfd) == 0;
    if (dfd >= 0)
        ::close(dfd);
    return ok;
}

bool WriteImage(int fd, const TZelData_V2& image) {
    const TZelFileHeader header = CurrentFileHeader();
    return ::write(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header) &&
           ::write(fd, &image, sizeof image) == static_cast<ssize_t>(sizeof image) && ::fsync(fd) == 0;
}

bool RawSave(const std::string& dir, const std::string& path, const TZelData_V2& image) {
    const std::string tmp = path + ".raw";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = WriteImage(fd, image);
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(tmp.c_str(), path.c_str()) == 0 && FsyncFolder(dir);
}

// The raw steps of a write in place: a flushed copy of the old bytes beside the file, the new bytes over
// the old ones, flushed, the copy removed.
bool RawSaveInPlace(const std::string& dir, const std::string& path, const TZelData_V2& image) {
    const std::string copy = path + "~";
    std::vector<char> old(sizeof(TZelFileHeader) + sizeof image);
    const int in = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = in >= 0 && out >= 0 &&
              ::pread(in, old.data(), old.size(), 0) == static_cast<ssize_t>(old.size()) &&
              ::write(out, old.data(), old.size()) == static_cast<ssize_t>(old.size()) && ::fsync(out) == 0 &&
              FsyncFolder(dir) && WriteImage(in, image);
    for (const int fd : {in, out})
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
    return ::unlink(copy.c_str()) == 0 && ok;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pairs of the Save command and the raw steps, in turn, on a document that has a second hard link or not.
void SaveAgainstRawSteps(benchmark::State& state, bool inPlace) {
    QString base = QDir::homePath();
    if (!QFileInfo(base).isWritable())
        base = QDir::tempPath();
    QTemporaryDir scratch(base + QStringLiteral("/.zel-bench-XXXXXX"));
    const std::string dir = QDir::toNativeSeparators(scratch.path()).toStdString();
    const std::string doc = dir + "/Machine.zel2";
    const std::string raw = dir + "/Raw.zel2";

    const auto w = MakeQuietMainWindow();
    if (!WriteZelFile(doc, g_ZelBuffer)) {
        g_benchFailed = true;
        state.SkipWithError("the document could not be written");
        return;
    }
    StoreText8(g_szZelFilePath, doc);
    auto* save = w->findChild<QPushButton*>(QStringLiteral("btnFileSave"));
    if (inPlace &&
        (::link(doc.c_str(), (dir + "/Twin.zel2").c_str()) != 0 || !WriteZelFile(raw, g_ZelBuffer) ||
         ::link(raw.c_str(), (dir + "/RawTwin.zel2").c_str()) != 0)) {
        g_benchFailed = true;
        state.SkipWithError("the second links could not be made");
        return;
    }

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> cmd, steps, ratio;
    for (auto _ : state) {
        const bool rawFirst = cmd.size() % 2 == 0;
        double r = 0;
        auto timeRaw = [&] {
            const auto t0 = Clock::now();
            if (!(inPlace ? RawSaveInPlace(dir, raw, g_ZelBuffer) : RawSave(dir, raw, g_ZelBuffer)))
                g_benchFailed = true;
            r = ms(Clock::now() - t0);
        };
        if (rawFirst)
            timeRaw();
        save->setEnabled(true);
        const auto t0 = Clock::now();
        w->btnFileSaveClick(save);
        const double c = ms(Clock::now() - t0);
        if (!rawFirst)
            timeRaw();
        if (save->isEnabled() || AnsweredBoxes() > 0) {
            g_benchFailed = true;
            state.SkipWithError("Save did not save");
            break;
        }
        cmd.push_back(c);
        steps.push_back(r);
        ratio.push_back(c / r);
    }
    if (!cmd.empty()) {
        state.counters["save_ms"] = Median(cmd);
        state.counters["raw_ms"] = Median(steps);
        state.counters["ratio"] = Median(ratio);
    }
    g_szZelFilePath[0] = '\0';
}

void BM_Save(benchmark::State& state) {
    SaveAgainstRawSteps(state, false);
}
void BM_SaveInPlace(benchmark::State& state) {
    SaveAgainstRawSteps(state, true);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(41))->UseRealTime();
ZEL_BENCH_FIGURE("BM_Save", "save_ms", "Save, the main window's command (median)", "ms", Limit::None, 0);
ZEL_BENCH_FIGURE("BM_Save", "raw_ms", "Save, the same steps raw: write, fsync, rename, fsync folder", "ms",
                 Limit::None, 0);
ZEL_BENCH_FIGURE("BM_Save", "ratio", "Save / raw steps (median of pairs)", "", Limit::AtMost, 1.3);
BENCHMARK(BM_SaveInPlace)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(41))->UseRealTime();
ZEL_BENCH_FIGURE("BM_SaveInPlace", "save_ms", "Save in place, a hard-linked document (median)", "ms",
                 Limit::None, 0);
ZEL_BENCH_FIGURE(
    "BM_SaveInPlace", "raw_ms",
    "Save in place, the same steps raw: copy, fsync, fsync folder, write over, fsync, remove copy", "ms",
    Limit::None, 0);
ZEL_BENCH_FIGURE("BM_SaveInPlace", "ratio", "Save in place / its raw steps (median of pairs)", "",
                 Limit::None, 0);

} // namespace
