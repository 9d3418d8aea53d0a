// Helpers for the tests of the device-map pages, the catalogues and the count dialogs: maps built from
// short board lists, the cells and state images of a list, and answering a modal dialog from a timer.
#pragma once

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QMap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "devices/BoardModels.h"
#include "devices/DevMap.h"
#include "devices/DeviceNames.h"
#include "document/ZelData.h"
#include "mainwindow/TfrmMain.h"

namespace devmaptest {

constexpr uint16_t QX802 = 0xC802, QX804 = 0xC804, QX808 = 0xC808, QX834 = 0xC834, QX804a = 0xC844;
constexpr uint16_t PM702 = 0xD702, PM703 = 0xD703, PM704 = 0xD704, PM714 = 0xD714;

struct Mot {
    uint16_t id, inst;
    int16_t slot;
    uint16_t axes, first;
};
struct Dio {
    uint16_t id, inst;
    int16_t slot;
    uint16_t di, firstDi, dout, firstDo;
};

inline TMotDevMap MotMap(std::initializer_list<Mot> boards) {
    TMotDevMap map{};
    for (const Mot& b : boards) {
        TMotDevItem& it = map.Items[map.nNumDevs];
        it.wDevId = b.id;
        it.wInstance = b.inst;
        it.nSlot = b.slot;
        it.nNumAxes = b.axes;
        it.nFirstAxis = b.first;
        it.pSdkInfo = 0x1000 + map.nNumDevs;
        ++map.nNumDevs;
    }
    return map;
}

inline TDioDevMap DioMap(std::initializer_list<Dio> boards) {
    TDioDevMap map{};
    for (const Dio& b : boards) {
        TDioDevItem& it = map.Items[map.nNumDevs];
        it.wDevId = b.id;
        it.wInstance = b.inst;
        it.nSlot = b.slot;
        it.nNumDi = b.di;
        it.nFirstDi = b.firstDi;
        it.nNumDo = b.dout;
        it.nFirstDo = b.firstDo;
        it.dwSdkInfo = 0x2000 + map.nNumDevs;
        it.pSdkInfo = 0x3000 + map.nNumDevs;
        map.nTotalDi = static_cast<uint16_t>(map.nTotalDi + b.di);
        map.nTotalDo = static_cast<uint16_t>(map.nTotalDo + b.dout);
        ++map.nNumDevs;
    }
    return map;
}

// The cells of one row, joined with '|'.
inline QString Row(QTreeWidget* list, int row) {
    QStringList cells;
    QTreeWidgetItem* item = list->topLevelItem(row);
    for (int c = 0; c < list->columnCount(); ++c)
        cells << item->text(c);
    return cells.join(QLatin1Char('|'));
}

inline QStringList Rows(QTreeWidget* list) {
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        rows << Row(list, r);
    return rows;
}

inline QStringList Headers(QTreeWidget* list) {
    QStringList headers;
    for (int c = 0; c < list->columnCount(); ++c)
        headers << list->headerItem()->text(c);
    return headers;
}

// The state image of a row, by the colour at its centre: "green", "red" or "none".
inline QString StateImage(QTreeWidget* list, int row) {
    const QIcon icon = list->topLevelItem(row)->icon(0);
    if (icon.isNull())
        return QStringLiteral("none");
    const QColor c = icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    if (c.green() > 2 * c.red())
        return QStringLiteral("green");
    if (c.red() > 2 * c.green())
        return QStringLiteral("red");
    return QStringLiteral("other");
}

// The cells of a row, from column 1 on, whose text the list would have to cut ("Inv…") to fit its column.
inline QStringList CutCells(QTreeWidget* list, int row) {
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics fm(list->font());
    QStringList cut;
    for (int c = 1; c < list->columnCount(); ++c) {
        const QString text = list->topLevelItem(row)->text(c);
        if (fm.horizontalAdvance(text) > list->columnWidth(c) - 2 * margin)
            cut << text;
    }
    return cut;
}

// How a selected row looks, cell by cell as drawn: "" when every cell that holds text shows the
// selection's colour behind text that stands out from it, else what is wrong with which cell.
inline QString UnreadableSelectedCells(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    const QImage image = list->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor highlight = list->palette().color(
        list->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    QStringList wrong;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (item->text(c).isEmpty())
            continue;
        const QModelIndex index = list->model()->index(row, c);
        const QRect cell = list->visualRect(index).adjusted(2, 2, -2, -2);
        // The background is the cell's most common colour; text is what differs from it clearly.
        QMap<QRgb, int> counts;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++counts[image.pixel(QPoint(x, y) * ratio)];
        QRgb background = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(background))
                background = it.key();
        const auto lightness = [](QRgb c) { return QColor(c).lightness(); };
        int text = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (std::abs(lightness(it.key()) - lightness(background)) > 80)
                text += it.value();
        if (QColor(background) != highlight)
            wrong << QStringLiteral("cell %1 background %2, not the selection's %3")
                         .arg(c)
                         .arg(QColor(background).name(), highlight.name());
        if (text < 10)
            wrong << QStringLiteral("cell %1 shows no readable text").arg(c);
    }
    return wrong.join(QStringLiteral("; "));
}

inline int SelectedRow(QTreeWidget* list) {
    const auto sel = list->selectedItems();
    return sel.isEmpty() ? -1 : list->indexOfTopLevelItem(sel.constFirst());
}

inline void ClickRow(QTreeWidget* list, int row) {
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A user's double click on a row: the first click selects it, the second is the double click.
inline void DoubleClickRow(QTreeWidget* list, int row) {
    ClickRow(list, row);
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Makes `row` the list's current row as a user does from the keyboard: Home, then Down. With Ctrl the
// current row moves and the selection stays on the first row.
inline void GoToRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int r = 0; r < row; ++r)
        QTest::keyClick(list, Qt::Key_Down, modifiers);
}

inline bool SaveEnabled(TfrmMain& w) {
    return w.findChild<QPushButton*>(QStringLiteral("btnFileSave"))->isEnabled();
}

inline void SetDocumentPath(const char* path) {
    std::strncpy(g_szZelFilePath, path, kMaxPathChars);
}

// Runs `action` with the dialog once it is shown modally. The action must close the dialog.
inline void WhenShown(QWidget* dialog, std::function<void()> action) {
    auto* poll = new QTimer(dialog);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, dialog, action] {
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            poll->stop();
            poll->deleteLater();
            action();
        }
    });
    poll->start();
}

// What the two catalogues share. `Program` holds the main window `w`, the catalogue with its `list` and
// the scripted desktop `desk`; `countDialog` is the catalogue's count dialog for a variable board.

// The row a click selects stays readable: the selection's colour behind its text, with and without the
// focus.
template <class Program> void CheckSelectedRowStaysReadable(Program& p) {
    ClickRow(p.list, 1);
    QCOMPARE(SelectedRow(p.list), 1);
    QCOMPARE(UnreadableSelectedCells(p.list, 1), QString());
    p.catalogue.template findChild<QPushButton*>(QStringLiteral("BitBtn1"))->setFocus();
    QCOMPARE(UnreadableSelectedCells(p.list, 1), QString());
}

// Every row, double-clicked in turn, adds a board of the model that the row shows: the model lookup names
// the added board as the row's "Model" cell (the variable board's row through its count dialog, answered
// with OK). A row that adds nothing shows a model that the board table does not know.
template <class Program, class Map>
void CheckEveryRowAddsTheModelItShows(Program& p, QDialog& countDialog, const Map& map) {
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (countDialog.isVisible() && QApplication::activeModalWidget() == &countDialog)
            QTest::keyClick(&countDialog, Qt::Key_Return);
    });
    answer.start();
    for (int row = 0; row < p.list->topLevelItemCount(); ++row) {
        const QString shown = p.list->topLevelItem(row)->text(0);
        const int before = map.nNumDevs;
        DoubleClickRow(p.list, row);
        if (map.nNumDevs == before) {
            for (const TBoardModel& known : kBoardModels)
                QVERIFY2(shown != QLatin1String(known.name), qPrintable(shown));
            continue;
        }
        QCOMPARE(map.nNumDevs, before + 1);
        QCOMPARE(QString::fromLatin1(GetDeviceName(map.Items[before].wDevId)), shown);
    }
}

// A double click of `button` on `row` adds nothing and opens no count dialog unless it is the left
// button; the left button then still adds (or asks for the counts first). `boards` reads the map's count.
template <class Program>
void CheckOnlyTheLeftButtonAdds(Program& p, QDialog& countDialog, Qt::MouseButton button, int row,
                                const std::function<int()>& boards) {
    int countDialogs = 0;
    WhenShown(&countDialog, [&] {
        ++countDialogs;
        countDialog.reject();
    });
    ClickRow(p.list, row);
    const QRect r = p.list->visualItemRect(p.list->topLevelItem(row));
    QTest::mouseDClick(p.list->viewport(), button, {}, r.center());
    QCOMPARE(boards(), 0);
    QCOMPARE(countDialogs, 0);
    QVERIFY(!SaveEnabled(p.w));
    QVERIFY(p.desk.boxes.empty());
    QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(boards() + countDialogs, 1);
}

// A style on which a single click activates an item, as some desktops have it.
class SingleClickActivates : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Even where a single click activates an item, a single click on `row` only selects it: no board, no
// count dialog. The double click then adds once.
template <class Program>
void CheckSingleClickOnlySelects(Program& p, QDialog& countDialog, int row,
                                 const std::function<int()>& boards) {
    SingleClickActivates style;
    p.list->setStyle(&style);
    int countDialogs = 0;
    WhenShown(&countDialog, [&] {
        ++countDialogs;
        countDialog.reject();
    });
    ClickRow(p.list, row);
    QCOMPARE(SelectedRow(p.list), row);
    QCOMPARE(boards() + countDialogs, 0);
    QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {},
                       p.list->visualItemRect(p.list->topLevelItem(row)).center());
    QCOMPARE(boards() + countDialogs, 1);
    p.list->setStyle(nullptr);
}

// A key held down, as the window system delivers it to `window` (to its widget with the focus): the press,
// auto-repeated release and press pairs while it is held, the last release.
inline void SendKey(QWindow* window, QEvent::Type type, Qt::Key key, bool autoRepeat) {
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    qt_handleKeyEvent(window, type, key, modifiers, text, autoRepeat);
    QCoreApplication::processEvents();
}
inline void PressKey(QWindow* window, Qt::Key key) {
    SendKey(window, QEvent::KeyPress, key, false);
}
inline void RepeatKey(QWindow* window, Qt::Key key, int repeats = 5) {
    for (int repeat = 0; repeat < repeats; ++repeat) {
        SendKey(window, QEvent::KeyRelease, key, true);
        SendKey(window, QEvent::KeyPress, key, true);
    }
}
inline void ReleaseKey(QWindow* window, Qt::Key key) {
    SendKey(window, QEvent::KeyRelease, key, false);
}
constexpr Qt::Key kChooseKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};

// Return, keypad Enter and Space, each held down on the list's current row `row`: each adds the row's
// board once, as one press does.
template <class Program>
void CheckHeldKeysAddOneBoardEach(Program& p, int row, const std::function<int()>& boards) {
    QVERIFY(QTest::qWaitForWindowExposed(&p.catalogue));
    GoToRow(p.list, row);
    QCOMPARE(QApplication::focusWidget(), p.list);
    int held = 0;
    for (const Qt::Key key : kChooseKeys) {
        PressKey(p.catalogue.windowHandle(), key);
        RepeatKey(p.catalogue.windowHandle(), key);
        ReleaseKey(p.catalogue.windowHandle(), key);
        QCOMPARE(boards(), ++held);
    }
    QVERIFY(p.desk.boxes.empty());
    QVERIFY(p.catalogue.isVisible());
}

// Return, keypad Enter and Space, each held down on the variable board's row `row`: the press opens the
// count dialog, and the key's repeats, which now reach the dialog, neither answer it nor open or walk its
// list of counts (`counts`, which has the focus). The dialog waits for the user, who closes it with Escape:
// nothing is added.
template <class Program>
void CheckHeldKeysLeaveTheCountDialogToTheUser(Program& p, QDialog& countDialog, QComboBox* counts, int row,
                                               const std::function<int()>& boards) {
    QVERIFY(QTest::qWaitForWindowExposed(&p.catalogue));
    GoToRow(p.list, row);
    for (const Qt::Key key : kChooseKeys) {
        bool focused = false;
        bool waits = false;
        bool listShown = true;
        int index = -1;
        int indexShown = -2;
        WhenShown(&countDialog, [&] {
            // Where the dialog's window delivers keys.
            focused = countDialog.focusWidget() == counts;
            indexShown = counts->currentIndex();
            RepeatKey(countDialog.windowHandle(), key);
            waits = countDialog.isVisible();
            listShown = counts->view()->isVisible();
            index = counts->currentIndex();
            ReleaseKey(countDialog.windowHandle(), key);
            QTest::keyClick(counts, Qt::Key_Escape);
        });
        // The press goes to the list straight: the dialog it opens would not be activated before the
        // delivery of a window-system event ended. The count dialog is closed before this returns.
        QTest::keyPress(p.list, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(focused);
        QVERIFY2(waits, qPrintable(QKeySequence(key).toString()));
        QVERIFY2(!listShown, qPrintable(QKeySequence(key).toString()));
        QCOMPARE(index, indexShown);
        QCOMPARE(boards(), 0);
    }
    QVERIFY(p.catalogue.isVisible());
}

// From the keyboard alone: Space on the page's "Add...", Return on what has the focus once the catalogue
// is open (its list, the first row current), Escape. The first row's board is added and the catalogue
// closes.
template <class Program>
void CheckKeyboardAloneAddsTheFirstRow(Program& p, QWidget* page, const std::function<int()>& boards) {
    p.catalogue.hide();
    bool active = false;
    QString focused;
    int added = -1;
    WhenShown(&p.catalogue, [&] {
        active = QTest::qWaitForWindowActive(&p.catalogue);
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        QTest::keyClick(focus ? focus : &p.catalogue, Qt::Key_Return);
        added = boards();
        QTest::keyClick(focus ? focus : &p.catalogue, Qt::Key_Escape);
    });
    auto* add = page->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    QVERIFY(active);
    QCOMPARE(focused, QStringLiteral("ListView1"));
    QCOMPARE(added, 1);
    QVERIFY(!p.catalogue.isVisible());
}

} // namespace devmaptest
