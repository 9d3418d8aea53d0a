// A main window with a recording motion library, a scripted desktop, a document path (so marking the
// document modified shows on the Save button) and a chosen number of defined axes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <functional>
#include <vector>

#include "FakeQmx.h"
#include "GuiSupport.h"
#include "TfrmMainFixture.h"
#include "document/Text8.h"
#include "mainwindow/TfrmMain.h"

// The recording library, with one installed board of `installedAxes` axes (none for 0).
struct InstalledFake : FakeQmx {
    explicit InstalledFake(int installedAxes) {
        if (installedAxes > 0) {
            installedMot.nNumDevs = 1;
            installedMot.Items[0] = {0xC808, 0, 0, static_cast<uint16_t>(installedAxes), 0, {}, 0x1234};
        }
    }
};

struct AxisPageRig {
    InstalledFake fake; // first in, last out: the window never sees a library without it
    ScriptedDesktop desk;
    TfrmMain w;

    // `installedAxes`: the boards New finds (the window asks for them as it is made).
    explicit AxisPageRig(int axes, int installedAxes = 0) : fake(installedAxes) {
        w.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&w);
        DefineAxes(axes);
        std::strcpy(g_szZelFilePath, "/nonexistent/Machine.zel2");
        Save()->setEnabled(false);
        fake.calls.clear(); // the device-map pages' enumerations at start-up are not what these tests look at
    }
    ~AxisPageRig() { g_szZelFilePath[0] = '\0'; }
    AxisPageRig(const AxisPageRig&) = delete;
    AxisPageRig& operator=(const AxisPageRig&) = delete;

    // Boards of up to eight axes each, as many as `axes` needs.
    static void DefineAxes(int axes) {
        auto& map = g_ZelBuffer.MotDevMap;
        map = {};
        for (int first = 0; first < axes; first += 8) {
            auto& it = map.Items[map.nNumDevs++];
            it.wDevId = 0xC804;
            it.nNumAxes = static_cast<uint16_t>(std::min(8, axes - first));
            it.nFirstAxis = static_cast<uint16_t>(first);
        }
    }

    // Chooses a per-axis item of "Motion Setup" (1 basic, 2 advanced, 3 home, 4 speed, 5 event).
    void ShowSetupItem(int index) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(2)->child(index));
    }
    // Selects one row of the axis list (-1: none).
    void SelectAxis(int axis) {
        w.ListView1()->clearSelection();
        if (axis >= 0)
            w.ListView1()->topLevelItem(axis)->setSelected(true);
    }
    void ToAll(bool on) { w.chkApplyToAll()->setChecked(on); }
    QPushButton* Save() const { return w.findChild<QPushButton*>(QStringLiteral("btnFileSave")); }
    bool Marked() const { return Save()->isEnabled(); }
};

// A user's choice in a drop-down list: the index changes and the list reports it.
inline void Choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A user's typing: what the edit holds is replaced by `text` in one change.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A label's text as one reads it: a text shown on more than one line put together again.
inline QString ShownText(const QLabel* label) {
    return QString(label->text()).remove(QLatin1Char('\n'));
}

inline QStringList Items(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

inline std::vector<unsigned char> Bytes(const TZelData_V2& image) {
    const auto* p = reinterpret_cast<const unsigned char*>(&image);
    return {p, p + sizeof image};
}

// The steps of a table of user actions on a page rig, and what each should leave in the axis record.
template <class Rig> struct UserSteps {
    using Act = std::function<void(Rig&)>;
    using Expect = std::function<void(TZelAxisData&)>;
    static Act choose(const char* name, int index) {
        return [=](Rig& r) { Choose(r.list(name), index); };
    }
    static Act click(const char* name) {
        return [=](Rig& r) { QTest::mouseClick(r.box(name), Qt::LeftButton); };
    }
    static Act type(const char* name, const char* text) {
        return [=](Rig& r) { Type(r.edit(name), QString::fromLatin1(text)); };
    }
    // `act` on the page of the selected `axis` changes that axis's record as `expect` does, nothing else
    // in the document, and marks the document modified.
    static void WritesOnly(Rig& rig, int axis, const Act& act, const Expect& expect) {
        rig.Save()->setEnabled(false);
        auto expected = g_ZelBuffer;
        expect(expected.AxisData[axis]);
        act(rig);
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == Bytes(expected));
    }
};

// The names of the controls that the Tab key reaches one after the other, `first` and `count` - 1 more,
// in the active window as a user presses the key.
inline QStringList TabOrder(QWidget& window, QWidget* first, qsizetype count) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {QStringLiteral("window not active")};
    QCoreApplication::processEvents();
    first->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (qsizetype i = 0; i < count; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            break;
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return order;
}

// A control of a page by its name; a missing one ends the test run.
template <class T> T* Control(const QWidget* page, const char* name) {
    T* found = page->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The rig with one per-axis page on view (`item` as in ShowSetupItem) and `axis` selected.
template <class Page, int Item> struct OnePageRig : AxisPageRig {
    explicit OnePageRig(int axes, int axis = 0, int installedAxes = 0) : AxisPageRig(axes, installedAxes) {
        ShowSetupItem(Item);
        SelectAxis(axis);
        Save()->setEnabled(false);
    }
    Page* page() const { return w.template findChild<Page*>(); }
    template <class T> T* c(const char* name) const { return Control<T>(page(), name); }
    QComboBox* list(const char* name) const { return c<QComboBox>(name); }
    QCheckBox* box(const char* name) const { return c<QCheckBox>(name); }
    QLineEdit* edit(const char* name) const { return c<QLineEdit>(name); }
    QLabel* label(const char* name) const { return c<QLabel>(name); }
    void click(const char* button) const { QTest::mouseClick(c<QPushButton>(button), Qt::LeftButton); }
};

// A page's refresh after another axis is selected, after Open and after New: `vary` gives a record
// values of its own (a real that "%0.16G" cannot give back exactly shows a refresh that stores what it
// shows), `shows` checks the page against a record. No refresh writes the document or enables Save.
// The rig has three axes and installs a board of two, axis 0 selected.
template <class Rig>
void CheckRefreshes(Rig& rig, const std::function<void(TZelAxisData&)>& vary,
                    const std::function<void(const TZelAxisData&)>& shows) {
    vary(g_ZelBuffer.AxisData[2]);
    const auto before = Bytes(g_ZelBuffer);
    rig.SelectAxis(2);
    shows(g_ZelBuffer.AxisData[2]);
    QVERIFY(!rig.Marked());
    QVERIFY(Bytes(g_ZelBuffer) == before);

    mainwin_test::DocDir docs;
    const QString path = docs / QStringLiteral("Other.zel2");
    auto image = mainwin_test::ImageWithAxes({2});
    vary(image->AxisData[0]);
    mainwin_test::WriteBytes(path, mainwin_test::FileBytesOf(*image));
    StoreText8(g_szZelFilePath, mainwin_test::S(path));
    rig.w.btnFileOpenClick(nullptr);
    QCOMPARE(rig.w.GetAxisSel(), 0);
    shows(image->AxisData[0]);
    QVERIFY(Bytes(g_ZelBuffer) == Bytes(*image));
    QVERIFY(!rig.Marked());

    rig.w.btnFileNewClick(nullptr);
    QCOMPARE(rig.w.GetNumDefinedAxes(), 2);
    QCOMPARE(rig.w.GetAxisSel(), 0);
    auto defaults = mainwin_test::DefaultImage();
    QVERIFY(std::memcmp(&g_ZelBuffer.AxisData, &defaults->AxisData, sizeof defaults->AxisData) == 0);
    shows(defaults->AxisData[0]);
    QVERIFY(!rig.Marked());
}
