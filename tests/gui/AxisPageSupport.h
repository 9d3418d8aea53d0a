// A main window with a recording motion library, a scripted desktop, a document path (so marking the
// document modified shows on the Save button) and a chosen number of defined axes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

#include "FakeQmx.h"
#include "GuiSupport.h"
#include "mainwindow/TfrmMain.h"

struct AxisPageRig {
    FakeQmx fake; // first in, last out: the window never sees a library without it
    ScriptedDesktop desk;
    TfrmMain w;

    explicit AxisPageRig(int axes) {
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
