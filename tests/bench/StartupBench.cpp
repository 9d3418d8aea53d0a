// Start-up: the main window and the dialogs the program makes at its start, built, and the main window
// painted for the first time, against a bare reference window in the same process run. The reference is the
// main window's own widget tree rebuilt from plain Qt widgets (same classes, geometry, texts, list items,
// fonts, hidden pages and dialogs) with none of the program's work: no document, no library, no icons, no
// page logic. So the ratio is what the program adds to what Qt needs for the same widgets, and it follows the
// window as pages grow. Limit: 1.5.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
#include <vector>

#include "BenchMain.h"
#include "mainwindow/StartupWindows.h"
#include "mainwindow/TfrmMain.h"

namespace {

void CopyCommon(const QWidget* src, QWidget* dst) {
    dst->setGeometry(src->geometry());
    if (src->testAttribute(Qt::WA_SetFont))
        dst->setFont(src->font());
    if (!src->styleSheet().isEmpty())
        dst->setStyleSheet(src->styleSheet());
    dst->setEnabled(src->isEnabled());
    dst->setHidden(src->isHidden());
}

QWidget* MirrorWidget(const QWidget* src, QWidget* parent);

void MirrorChildren(const QWidget* src, QWidget* dst) {
    for (const QObject* o : src->children())
        if (const auto* w = qobject_cast<const QWidget*>(o))
            MirrorWidget(w, dst);
}

// A plain Qt widget of the class the program's widget is built on, configured as it is configured.
QWidget* MirrorWidget(const QWidget* src, QWidget* parent) {
    QWidget* dst = nullptr;
    bool children = false;
    if (const auto* t = qobject_cast<const QTreeWidget*>(src)) {
        auto* d = new QTreeWidget(parent);
        d->setColumnCount(t->columnCount());
        d->setHeaderItem(t->headerItem()->clone());
        d->setHeaderHidden(t->isHeaderHidden());
        for (int c = 0; c < t->columnCount(); ++c)
            d->setColumnWidth(c, t->columnWidth(c));
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            items.append(t->topLevelItem(i)->clone());
        d->addTopLevelItems(items);
        dst = d;
    } else if (const auto* t = qobject_cast<const QTableWidget*>(src)) {
        auto* d = new QTableWidget(t->rowCount(), t->columnCount(), parent);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (const QTableWidgetItem* item = t->item(r, c))
                    d->setItem(r, c, item->clone());
        dst = d;
    } else if (const auto* l = qobject_cast<const QListWidget*>(src)) {
        auto* d = new QListWidget(parent);
        for (int i = 0; i < l->count(); ++i)
            d->addItem(l->item(i)->clone());
        dst = d;
    } else if (const auto* c = qobject_cast<const QComboBox*>(src)) {
        auto* d = new QComboBox(parent);
        d->setEditable(c->isEditable());
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        d->addItems(texts);
        d->setCurrentIndex(c->currentIndex());
        dst = d;
    } else if (const auto* e = qobject_cast<const QLineEdit*>(src)) {
        auto* d = new QLineEdit(e->text(), parent);
        d->setAlignment(e->alignment());
        d->setReadOnly(e->isReadOnly());
        dst = d;
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(src)) {
        QAbstractButton* d = nullptr;
        if (qobject_cast<const QCheckBox*>(b))
            d = new QCheckBox(parent);
        else if (qobject_cast<const QRadioButton*>(b))
            d = new QRadioButton(parent);
        else if (qobject_cast<const QToolButton*>(b))
            d = new QToolButton(parent);
        else
            d = new QPushButton(parent);
        d->setText(b->text());
        d->setCheckable(b->isCheckable());
        d->setChecked(b->isChecked());
        dst = d;
    } else if (const auto* g = qobject_cast<const QGroupBox*>(src)) {
        dst = new QGroupBox(g->title(), parent);
        children = true;
    } else if (const auto* s = qobject_cast<const QScrollBar*>(src)) {
        auto* d = new QScrollBar(s->orientation(), parent);
        d->setRange(s->minimum(), s->maximum());
        dst = d;
    } else if (const auto* l = qobject_cast<const QLabel*>(src)) {
        auto* d = new QLabel(l->text(), parent);
        d->setAlignment(l->alignment());
        d->setWordWrap(l->wordWrap());
        d->setFrameShape(l->frameShape());
        d->setFrameShadow(l->frameShadow());
        dst = d;
    } else if (src->isWindow()) {
        dst = new QDialog(parent);
        children = true;
    } else if (const auto* f = qobject_cast<const QFrame*>(src)) {
        auto* d = new QFrame(parent);
        d->setFrameShape(f->frameShape());
        d->setFrameShadow(f->frameShadow());
        dst = d;
        children = true;
    } else {
        dst = new QWidget(parent);
        children = true;
    }
    CopyCommon(src, dst);
    if (src->isWindow() && parent != nullptr)
        dst->setWindowFlags(src->windowFlags());
    if (children)
        MirrorChildren(src, dst);
    return dst;
}

// What a start-up made: the owner of everything, and the window to show.
struct Built {
    std::shared_ptr<void> owner;
    QWidget* window;
};

// The main window whose widget tree (its dialogs included) the bare windows copy (never shown).
const QWidget* g_shape = nullptr;

Built MakeBareWindow() {
    const QWidget& shape = *g_shape;
    auto w = std::make_shared<QWidget>();
    w->setFixedSize(shape.size());
    w->setWindowTitle(shape.windowTitle());
    MirrorChildren(&shape, w.get());
    return {w, w.get()};
}

// Counts the window's own paint events.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Builds the windows, shows the main one and waits for its first paint; returns the nanoseconds that
// took. Everything is destroyed afterwards, untimed.
qint64 TimeFirstPaint(const std::function<Built()>& make) {
    QElapsedTimer clock;
    clock.start();
    const Built built = make();
    QWidget* w = built.window;
    PaintWatch watch;
    w->installEventFilter(&watch);
    w->show();
    while (!watch.painted && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 ns = clock.nsecsElapsed();
    if (!watch.painted)
        g_benchFailed = true;
    w->removeEventFilter(&watch);
    return ns;
}

Built MakeMain() {
    std::shared_ptr<TStartupWindows> windows = MakeQuietStartupWindows();
    return {windows, &windows->window};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pairs of first paints, bare and main in turn (the order swapped every pair), after one warm-up pair.
void BM_FirstPaint(benchmark::State& state) {
    const std::unique_ptr<TStartupWindows> shape = MakeQuietStartupWindows();
    g_shape = &shape->window;
    TimeFirstPaint(MakeBareWindow);
    TimeFirstPaint(MakeMain);
    std::vector<double> bare, main, ratio;
    for (auto _ : state) {
        const bool bareFirst = bare.size() % 2 == 0;
        const double b1 = bareFirst ? TimeFirstPaint(MakeBareWindow) / 1e6 : 0;
        const double m = TimeFirstPaint(MakeMain) / 1e6;
        const double b = bareFirst ? b1 : TimeFirstPaint(MakeBareWindow) / 1e6;
        bare.push_back(b);
        main.push_back(m);
        ratio.push_back(m / b);
    }
    state.counters["bare_ms"] = Median(bare);
    state.counters["main_ms"] = Median(main);
    state.counters["ratio"] = Median(ratio);
    // The two windows hold the same widgets (a check that the copy misses none).
    const Built bareOnce = MakeBareWindow();
    state.counters["widgets"] = static_cast<double>(g_shape->findChildren<QWidget*>().size());
    if (bareOnce.window->findChildren<QWidget*>().size() != g_shape->findChildren<QWidget*>().size()) {
        g_benchFailed = true;
        state.SkipWithError("the bare window does not hold the main window's widgets");
    }
    g_shape = nullptr;
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(21))->UseRealTime();
ZEL_BENCH_FIGURE("BM_FirstPaint", "bare_ms", "start-up, bare reference window built and painted (median)",
                 "ms", Limit::None, 0);
ZEL_BENCH_FIGURE("BM_FirstPaint", "main_ms", "start-up, main window built and painted (median)", "ms",
                 Limit::None, 0);
ZEL_BENCH_FIGURE("BM_FirstPaint", "ratio", "start-up ratio, main window / bare window (median of pairs)", "",
                 Limit::AtMost, 1.5);

} // namespace
