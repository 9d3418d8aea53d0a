// The mouse wheel acts only on the control that has the keyboard focus. Over a list, tab bar or other
// value control without the focus it changes nothing and goes on to what lies beneath: on the logic pages
// it scrolls the channels.
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>
#include <set>
#include <utility>
#include <vector>

#include "AxisPageSupport.h"
#include "GuiSupport.h"
#include "axispages/TfrmMotSetAdv.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetEvent.h"
#include "axispages/TfrmMotSetGen.h"
#include "axispages/TfrmMotSetHome.h"
#include "axispages/TfrmMotSetSpeed.h"
#include "axispages/TfrmTitleMot.h"
#include "devices/TfrmDiLogic.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmDoLogic.h"
#include "devices/TfrmMotDevMap.h"
#include "devices/TfrmQx834Dios.h"

namespace {

// The main window with three axes (axis 0 selected), 64 inputs and 64 outputs, every "To All" ticked,
// active, with the keyboard focus in the axis list.
struct WheelRig : AxisPageRig {
    WheelRig() : AxisPageRig(3) {
        g_ZelBuffer.DioDevMap.nTotalDi = 64;
        g_ZelBuffer.DioDevMap.nTotalDo = 64;
        w.RefreshAllPages();
        ToAll(true);
        for (QWidget* page : {static_cast<QWidget*>(w.m_frmDiLogic), static_cast<QWidget*>(w.m_frmDoLogic)})
            Control<QCheckBox>(page, "chkApplyAll")->setChecked(true);
        w.activateWindow();
        active = QTest::qWaitForWindowActive(&w);
    }
    // Chooses a navigation item and gives its page.
    QWidget* Show(int category, int item) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(category)->child(item));
        SelectAxis(0);
        Save()->setEnabled(false);
        QWidget* pages[][6] = {{w.m_frmMotDevMap, w.m_frmDioDevMap},
                               {w.m_frmTitleMot},
                               {w.m_frmMotSetGen, w.m_frmMotSetBasic, w.m_frmMotSetAdv, w.m_frmMotSetHome,
                                w.m_frmMotSetSpeed, w.m_frmMotSetEvent},
                               {w.m_frmDiLogic, w.m_frmDoLogic}};
        QWidget* page = pages[category][item];
        return page && page->isVisible() ? page : nullptr;
    }
    bool active = false;
};

// A control whose value a wheel turned over it would change: a list, spin box, slider (a scroll bar only
// scrolls) or tab bar.
bool IsValueControl(const QWidget* control) {
    const QMetaObject* type = control->metaObject();
    if (type->inherits(&QScrollBar::staticMetaObject))
        return false;
    for (const QMetaObject* valueType : {&QComboBox::staticMetaObject, &QAbstractSpinBox::staticMetaObject,
                                         &QAbstractSlider::staticMetaObject, &QTabBar::staticMetaObject})
        if (type->inherits(valueType))
            return true;
    return false;
}

// The value controls of `page`, each with the tab of the page's tab bar that shows it (-1: no tab bar).
std::vector<std::pair<int, QWidget*>> ValueControlsOnView(QWidget* page) {
    std::vector<std::pair<int, QWidget*>> found;
    std::set<QWidget*> seen;
    auto* tabs = page->findChild<QTabBar*>();
    const int shown = tabs ? tabs->currentIndex() : -1;
    for (int t = tabs ? 0 : -1; t < (tabs ? tabs->count() : 0); ++t) {
        if (tabs)
            tabs->setCurrentIndex(t);
        for (QWidget* control : page->findChildren<QWidget*>())
            if (IsValueControl(control) && control->isVisible() && seen.insert(control).second)
                found.emplace_back(t, control);
    }
    if (tabs)
        tabs->setCurrentIndex(shown);
    return found;
}

int CurrentIndex(QWidget* control) {
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex();
    if (auto* tabs = qobject_cast<QTabBar*>(control))
        return tabs->currentIndex();
    return -2;
}

int Count(QWidget* control) {
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->count();
    if (auto* tabs = qobject_cast<QTabBar*>(control))
        return tabs->count();
    return 0;
}

} // namespace

class WheelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    // Every page of the navigation: a notch over each of its lists (and tab bars) while the axis list has
    // the focus changes neither the control nor the document nor Save, and leaves the focus where it
    // was. On the logic pages the notch scrolls the channels, three rows a notch.
    void unfocusedControlsLeaveTheWheelToThePage_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("controls");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("motion device map") << 0 << 0 << 0 << false;
        QTest::newRow("digital-I/O device map") << 0 << 1 << 0 << false;
        QTest::newRow("axis titles") << 1 << 0 << 0 << false;
        QTest::newRow("general") << 2 << 0 << 1 << false;
        QTest::newRow("basic I/O") << 2 << 1 << 7 << false;
        QTest::newRow("advanced I/O") << 2 << 2 << 16 << false; // its tab bar included
        QTest::newRow("home") << 2 << 3 << 5 << false;
        QTest::newRow("speed") << 2 << 4 << 1 << false;
        QTest::newRow("event mask") << 2 << 5 << 0 << false;
        QTest::newRow("input logic") << 3 << 0 << 20 << true;
        QTest::newRow("output logic") << 3 << 1 << 20 << true;
    }
    void unfocusedControlsLeaveTheWheelToThePage() {
        QFETCH(int, category);
        QFETCH(int, item);
        QFETCH(int, controls);
        QFETCH(bool, scrolls);
        WheelRig rig;
        QVERIFY(rig.active);
        QWidget* page = rig.Show(category, item);
        QVERIFY(page);
        QScrollBar* bar = page->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
        QWidget* focus = rig.w.ListView1();
        auto* tabs = page->findChild<QTabBar*>();
        const auto found = ValueControlsOnView(page);
        QCOMPARE(int(found.size()), controls);
        for (const auto& [tab, control] : found) {
            const QByteArray name = control->objectName().toLatin1();
            if (tabs)
                tabs->setCurrentIndex(tab);
            focus->setFocus(Qt::OtherFocusReason);
            QVERIFY(focus->hasFocus());
            if (bar)
                bar->setValue(0);
            rig.Save()->setEnabled(false);
            const auto before = Bytes(g_ZelBuffer);
            const int index = CurrentIndex(control);
            // Towards an item the control has: down from any but the last, else up.
            TurnWheel(control, index < Count(control) - 1 ? 1 : -1);
            QVERIFY2(CurrentIndex(control) == index, name);
            QVERIFY2(Bytes(g_ZelBuffer) == before, name);
            QVERIFY2(!rig.Marked(), name);
            QVERIFY2(focus->hasFocus(), name);
            if (scrolls) {
                QCOMPARE(bar->value(), 3);
                QCOMPARE(Control<QLabel>(page, "panChNo0")->text(), QStringLiteral("CH 3"));
            }
        }
    }

    // The control with the focus takes the wheel, as a choice of the user's: the list moves one item a
    // notch and its change handler stores the choice and marks the document.
    void theFocusedListTakesTheWheel_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("list");
        QTest::newRow("general, logging level") << 2 << 0 << "cmbDlogLevel";
        QTest::newRow("basic I/O, O-Mode") << 2 << 1 << "cmbOutMode";
        QTest::newRow("home, mode") << 2 << 3 << "cmbMode";
        QTest::newRow("input logic, row 4") << 3 << 0 << "cmbLogic4";
        QTest::newRow("output logic, row 17") << 3 << 1 << "cmbLogic17";
    }
    void theFocusedListTakesTheWheel() {
        QFETCH(int, category);
        QFETCH(int, item);
        QFETCH(QString, list);
        WheelRig rig;
        QVERIFY(rig.active);
        rig.ToAll(false);
        QWidget* page = rig.Show(category, item);
        QVERIFY(page);
        auto* control = Control<QComboBox>(page, qPrintable(list));
        control->setCurrentIndex(0);
        control->setFocus(Qt::TabFocusReason);
        const auto before = Bytes(g_ZelBuffer);
        TurnWheel(control, 1);
        QCOMPARE(control->currentIndex(), 1);
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) != before);
        TurnWheel(control, -1);
        QCOMPARE(control->currentIndex(), 0);
    }

    // The logic pages scroll under the wheel wherever it turns over them: over a list, over a caption,
    // over a disabled row past the last channel; never past either end.
    void theLogicPagesScrollTheirChannels() {
        WheelRig rig;
        g_ZelBuffer.DioDevMap.nTotalDo = 30;
        QWidget* page = rig.Show(3, 1);
        QScrollBar* bar = Control<QScrollBar>(page, "ScrollBar1");
        QCOMPARE(bar->maximum(), 10);
        TurnWheel(Control<QLabel>(page, "panChNo12"), 2);
        QCOMPARE(bar->value(), 6);
        QCOMPARE(Control<QLabel>(page, "panChNo0")->text(), QStringLiteral("CH 6"));
        TurnWheel(Control<QComboBox>(page, "cmbLogic19"), 5);
        QCOMPARE(bar->value(), 10);
        QCOMPARE(Control<QLabel>(page, "panChNo19")->text(), QStringLiteral("CH 29"));
        TurnWheel(Control<QComboBox>(page, "cmbLogic0"), -9);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!rig.Marked());

        g_ZelBuffer.DioDevMap.nTotalDo = 8; // rows 8 to 19 disabled
        rig.Show(3, 0);
        rig.Show(3, 1);
        QVERIFY(!Control<QComboBox>(page, "cmbLogic15")->isEnabled());
        TurnWheel(Control<QComboBox>(page, "cmbLogic15"), 1);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(Control<QLabel>(page, "panChNo0")->text(), QStringLiteral("CH 1"));
        QVERIFY(!rig.Marked());
    }

    // The count dialog's second list, while the first has the focus.
    void aDialogsListWithoutTheFocusKeepsItsItem() {
        ScriptedDesktop desk;
        TfrmMain window;
        TfrmQx834Dios dialog(&window);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* first = Control<QComboBox>(&dialog, "ComboBox1");
        auto* second = Control<QComboBox>(&dialog, "ComboBox2");
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(first->hasFocus());
        const int firstIndex = first->currentIndex();
        const int secondIndex = second->currentIndex();
        TurnWheel(second, secondIndex < second->count() - 1 ? 1 : -1);
        QCOMPARE(second->currentIndex(), secondIndex);
        QCOMPARE(first->currentIndex(), firstIndex);
        QVERIFY(first->hasFocus());
        dialog.hide();
    }
};

QTEST_MAIN(WheelTest)
#include "WheelTest.moc"
