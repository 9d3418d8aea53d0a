#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "GuiSupport.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetGen.h"
#include "axispages/TfrmMotSetHome.h"
#include "devices/TfrmMotDevMap.h"
#include "mainwindow/TfrmMain.h"

class TfrmMainNavigationTest : public QObject {
    Q_OBJECT

    static QTreeWidgetItem* Item(TfrmMain& w, int category, int index) {
        return w.CategoryButtons1()->topLevelItem(category)->child(index);
    }
    static void DefineAxes(std::initializer_list<int> counts) {
        auto& map = g_ZelBuffer.MotDevMap;
        map.nNumDevs = 0;
        int first = 0;
        for (int n : counts) {
            auto& it = map.Items[map.nNumDevs++];
            it.wDevId = 0xC804;
            it.nNumAxes = static_cast<uint16_t>(n);
            it.nFirstAxis = static_cast<uint16_t>(first);
            first += n;
        }
    }

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void startShowsTheMotionMapWithoutAxisPanel() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.m_frmMotDevMap->isVisible());
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCode")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        QCOMPARE(w.size(), QSize(800, 600));
    }

    void perAxisItemShowsPanelAndKeepsSelection() {
        ScriptedDesktop desk;
        TfrmMain w;
        DefineAxes({4, 4});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1)); // Basic I/O
        QVERIFY(w.m_frmMotSetBasic->isVisible());
        QVERIFY(w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        QCOMPARE(w.ListView1()->topLevelItemCount(), 8);
        QCOMPARE(w.GetAxisSel(), 0);
        QCOMPARE(w.m_frmMotSetBasic->geometry(), QRect(399, 157, 372, 405));
        w.ListView1()->clearSelection();
        w.ListView1()->topLevelItem(3)->setSelected(true);
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 0)); // General
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        QCOMPARE(w.m_frmMotSetGen->pos(), QPoint(235, 121));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 3)); // Home
        QCOMPARE(w.GetAxisSel(), 3);
        QVERIFY(w.m_frmMotSetHome->isVisible());
        QVERIFY(desk.boxes.empty());
    }

    void axisListShowsAtMost64Rows() {
        ScriptedDesktop desk;
        TfrmMain w;
        DefineAxes({8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
        w.UpdateAxisList();
        QCOMPARE(w.GetNumDefinedAxes(), 80);
        QCOMPARE(w.ListView1()->topLevelItemCount(), 64);
        QCOMPARE(w.ListView1()->topLevelItem(63)->text(1), QStringLiteral("Axis63"));
    }

    void blockedNavigationShowsMessageAndKeepsPage() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.m_nFileSize = 88456;
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 0));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Convert to 64bit ZEL file first."));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("Information"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Information);
        QVERIFY(w.m_frmMotDevMap->isVisible());
        QVERIFY(!w.m_frmMotSetGen->isVisible());
    }
};

QTEST_MAIN(TfrmMainNavigationTest)
#include "TfrmMainNavigationTest.moc"
