// Shared by the tests of the two logic pages: the rows found by name, a user's choice in a row's list
// and a main window whose digital-I/O map defines the given channel totals.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

#include "GuiSupport.h"
#include "mainwindow/TfrmMain.h"

namespace logictest {

inline QLabel* Caption(QWidget* page, int row) {
    return page->findChild<QLabel*>(QStringLiteral("panChNo%1").arg(row));
}
inline QComboBox* List(QWidget* page, int row) {
    return page->findChild<QComboBox*>(QStringLiteral("cmbLogic%1").arg(row));
}
inline QScrollBar* Bar(QWidget* page) {
    return page->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
}

// The user picks an item of a row's list with the keyboard (which raises the list's change event).
inline void Choose(QWidget* page, int row, int item) {
    QComboBox* list = List(page, row);
    QTest::keyClick(list, item > list->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(list->currentIndex(), item);
}

struct MainWindow {
    ScriptedDesktop desk;
    TfrmMain w;
    MainWindow(int numDi, int numDo) {
        std::strcpy(g_szZelFilePath, "/tmp/doc.zel2");
        g_ZelBuffer.DioDevMap.nTotalDi = static_cast<uint16_t>(numDi);
        g_ZelBuffer.DioDevMap.nTotalDo = static_cast<uint16_t>(numDo);
        w.show();
    }
    // Item 0 "   Input Logic", item 1 "   Output Logic".
    void ShowItem(int index) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(3)->child(index));
    }
    bool SaveEnabled() const { return w.findChild<QPushButton*>(QStringLiteral("btnFileSave"))->isEnabled(); }
};

} // namespace logictest
