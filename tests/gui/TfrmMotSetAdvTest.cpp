/*
 * Tests the advanced I/O page against a fake motion library that records each call as text and
 * fails on the calls it is told to fail. Each test builds a rig with a count of defined axes and a
 * selected axis. It then acts as a user would, with tab clicks, keys, list choices, box clicks and
 * typing. Afterwards it checks the record bytes in g_ZelBuffer, the recorded library calls, the
 * boxes on the scripted desktop, and whether the document became marked. The form tests use
 * AxisPageRig with no axes. Every other test uses Rig, which keeps the page on view.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>
#include <cstring>
#include <functional>
#include <vector>

#include "AxisPageSupport.h"
#include "TextFit.h"
#include "axispages/TfrmMotSetAdv.h"

namespace {

// The two items shared by every input and output logic list: index 0 is A and index 1 is B, and
// that index is the bit the tests expect in MioFlags.
const QStringList kAB{"Normal Open (A)", "Normal Close (B)"};

// A record whose words hold a pattern, so a test sees any bit that a handler touches beyond its own.
void FillPattern(TZelAxisData& r) {
    // Alternating bit patterns, so a byte comparison catches a handler that changes any bit
    // besides its own.
    r.MioFlags = 0xA5A5A5A5u;
    r.ExtFlags = 0x5A5A5A5Au;
    // Bits 8 to 11 are set and none of bits 0 to 3, which the four counter boxes use. A click on
    // box 2 therefore leaves exactly 2, because the mask is rebuilt from the boxes alone.
    r.ClrCntr = 0x0F00;
    r.ClrSigType = 2;
    r.CmpPwidth = 600;
    r.ErcOnTime = 5;
    // Any value other than zero shows the S/W limit box ticked, so one click stores 0.
    r.SlEnable = 3;
    r.SlNegVal = -7.25;
    r.SlPosVal = 123.5;
}

} // namespace

// Runs the page's tests. The _data slots feed rows to the slot of the same name without that
// suffix.
class TfrmMotSetAdvTest : public QObject {
    Q_OBJECT

    // The rig with the advanced I/O page on view and `axis` selected.
    struct Rig : OnePageRig<TfrmMotSetAdv, 2> {
        using OnePageRig::OnePageRig;
        // TabSet1 is the bar whose current index picks which of Panel1 to Panel5 is shown. Tab i
        // shows Panel(i+1).
        QTabBar* tabs() const { return c<QTabBar>("TabSet1"); }
        // A user's click on a tab of the tab bar.
        void clickTab(int tab) const {
            // Clicks the centre of the tab's rect so that the bar's own mouse handling changes the
            // tab, rather than setting the index directly.
            QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(tab).center());
        }
        // The panels on view, by name.
        QStringList visiblePanels() const {
            QStringList out;
            // isVisible is true only when the page itself is on view as well, so an empty list can
            // also mean the page is hidden.
            for (int i = 1; i <= 5; ++i) {
                if (c<QFrame>(qPrintable(QStringLiteral("Panel%1").arg(i)))->isVisible())
                    out << QStringLiteral("Panel%1").arg(i);
            }
            return out;
        }
    };

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    // The form's texts, exactly, each readable whole; the lists' items and what they show at first.
    void formHoldsItsTextsReadableWhole() {
        // With zero axes no record exists, so every list and box keeps what the form itself sets
        // up.
        AxisPageRig rig(0); // no axis: the page shows the form's own state
        rig.ShowSetupItem(2);
        TfrmMotSetAdv* page = rig.w.m_frmMotSetAdv;
        QVERIFY(page->isVisible());
        // The page's fixed place inside the main window. The second test checks it again after
        // leaving and returning.
        QCOMPARE(page->geometry(), QRect(399, 157, 372, 405));

        auto* tabs = page->findChild<QTabBar*>("TabSet1");
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        // The order matches the panels: "STA / STP" is tab 3 and shows Panel4.
        QCOMPARE(captions, (QStringList{"LTC / CMP", "CLR / ERC", "DR / SD", "STA / STP", "SL/SVON"}));

        // The group boxes on each panel, their titles and the texts inside each (the inner group's too).
        const struct {
            // GroupBox4 sits inside GroupBox3, so its parent here is a group and not a panel.
            const char* parent; // a panel, or for the inner group its group
            const char* group;
            QString title;
            QStringList texts; // labels, check boxes and buttons
        } groups[] = {
            {"Panel1", "GroupBox1", "Latch (LTC)", {"Input Logic", "Apply", "LTC2 Source Counter"}},
            {"Panel1", "GroupBox2", "Position Compare Output (CMP)", {"Signal Type", "Pulse Width"}},
            {"Panel2",
             "GroupBox3",
             "CLR Input",
             {"Signal Type", "Apply", "Command Counter", "Feedback Counter", "Deviation Counter",
              "General Counter"}},
            {"GroupBox3",
             "GroupBox4",
             "Target Counter to Clear",
             {"Command Counter", "Feedback Counter", "Deviation Counter", "General Counter"}},
            {"Panel2", "GroupBox5", "ERC Output", {"Output Logic", "On Time", "Test"}},
            {"Panel3", "GroupBox6", "DR Input", {"Input Logic", "Apply"}},
            {"Panel3",
             "GroupBox8",
             "Slow-down(SD) Input",
             {"Enable SD Input", "Input Logic", "Apply", "SD Mode", "SD Latch"}},
            {"Panel4", "GroupBox7", "STA Input", {"Mode", "Signal Type", "Apply"}},
            {"Panel4", "GroupBox9", "STP Input", {"Mode"}},
            {"Panel5",
             "GroupBox11",
             "S/W Limit",
             {"Enable Software Limit", "N-Limit Value", "P-Limit Value"}},
            {"Panel5", "GroupBox10", "Servo ON/", {"Input Logic", "Apply"}},
            {"Panel5", "GroupBox12", "PULSAR (PA/PB)", {"Apply filter to PA/PB inputs"}},
        };
        for (const auto& g : groups) {
            auto* box = page->findChild<QGroupBox*>(g.group);
            QVERIFY2(box, g.group);
            QCOMPARE(box->title(), g.title);
            QCOMPARE(box->parentWidget()->objectName(), QString::fromLatin1(g.parent));
            QStringList texts;
            // findChildren searches all descendants. GroupBox3's expected texts therefore repeat
            // the four counter boxes of its inner GroupBox4.
            for (QWidget* w : box->findChildren<QWidget*>()) {
                if (auto* l = qobject_cast<QLabel*>(w))
                    texts << l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w))
                    texts << b->text();
            }
            // Both lists are sorted so that the order in which children were created does not
            // matter, only the multiset of texts.
            std::sort(texts.begin(), texts.end());
            QStringList expected = g.texts;
            std::sort(expected.begin(), expected.end());
            QCOMPARE(texts, expected);
        }

        // Every list: its items in order, and the item it shows before the first refresh (-1: none).
        const struct {
            const char* name;
            QStringList items;
            // -1 marks a list the form leaves with no current item until a record is shown.
            int shown;
        } lists[] = {
            {"cmbLtcLogic", kAB, 0},
            {"cmbLtc2Src", {"Deviation Counter", "Command Speed"}, 0},
            {"cmbCmpSigType", kAB, 0},
            {"cmbCmpWidth",
             {"Same as command pulse", "1.5 us", "15 us", "30 us", "150 us", "450 us", "900 us", "1500 us"},
             0},
            {"cmbClrSigType", {"Falling edge", "Rising edge", "Low level", "High level"}, -1},
            {"cmbErcLogic", kAB, 0},
            {"cmbErcOnTime", {"12 us", "102 us", "409 us", "1.6 ms", "13 ms", "52 ms", "104 ms"}, -1},
            {"cmbDrLogic", kAB, 0},
            {"cmbSdLogic", kAB, 0},
            {"cmbSdMode", {"Deceleration", "Stop after decel."}, -1},
            {"cmbSdLatch", {"No latch SD", "Latch SD Signal"}, -1},
            {"cmbStaMode", {"SOFTWARE", "HARDWARE"}, -1},
            {"cmbStaSigType", {"Level (low)", "Edge (falling)"}, -1},
            {"cmbStpMode", {"Ignore STP", "Immediate stop", "Stop after decel"}, -1},
            {"cmbSvonLogic", kAB, 0},
        };
        // Equal counts mean no combo box on the page goes untested by the loop below.
        QCOMPARE(page->findChildren<QComboBox*>().size(), qsizetype(std::size(lists)));
        for (const auto& l : lists) {
            auto* list = page->findChild<QComboBox*>(l.name);
            QVERIFY2(list, l.name);
            QCOMPARE(Items(list), l.items);
            QCOMPARE(list->currentIndex(), l.shown);
            QVERIFY(!list->isEditable());
            // The item count must not exceed maxVisibleItems, so the popup never needs a scroll
            // bar.
            QVERIFY2(list->maxVisibleItems() >= list->count(), l.name); // every item without scrolling
        }
        // Both limit edits start with "1", and every check box starts unticked.
        for (const char* name : {"edtSlNegVal", "edtSlPosVal"})
            QCOMPARE(page->findChild<QLineEdit*>(name)->text(), QStringLiteral("1"));
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            QVERIFY(!box->isChecked());

        // Readable whole: no text cut, no control past its group, no group past its panel, no panel past
        // the page; and the numbers of the default limits fit their edits.
        page->findChild<QLineEdit*>("edtSlNegVal")->setText(QStringLiteral("-99999999"));
        // These are the widest values a refresh shows (the default limits, see
        // refreshShowsTheSelectedRecord), so the cut-text check covers them.
        page->findChild<QLineEdit*>("edtSlPosVal")->setText(QStringLiteral("99999999"));
        // CutTexts returns the texts it finds cut. They are joined into the failure message so
        // that each one is named.
        const QStringList cut = CutTexts(page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // Top-level windows, Qt's own "qt_" helpers, the inner parts of combo boxes and tab
            // bars, and unnamed widgets are skipped. Only the form's named controls must lie
            // inside their parent's rect.
            if (w->isWindow() || !w->parentWidget() || w->objectName().startsWith("qt_") ||
                qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QTabBar*>(w->parentWidget()) ||
                w->objectName().isEmpty())
                continue;
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        // All five panels have the same size, and the next test shows they share one position,
        // stacked under the tab bar.
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(page->findChild<QFrame*>(QStringLiteral("Panel%1").arg(i))->size(), QSize(354, 380));
    }

    // The first show sets up the tabs; later shows keep the tab the user chose and show the values of the
    // axis selected at that moment.
    void tabIsKeptAcrossLeavingAndReturning() {
        // Four axes are defined and axis 0 is selected, so the page opens on its first show.
        Rig rig(4, 0);
        QCOMPARE(rig.tabs()->currentIndex(), 0);
        QCOMPARE(rig.visiblePanels(), QStringList{"Panel1"});
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(rig.c<QFrame>(qPrintable(QStringLiteral("Panel%1").arg(i)))->pos(), QPoint(8, 22));

        rig.clickTab(3); // "STA / STP"
        QCOMPARE(rig.visiblePanels(), QStringList{"Panel4"});
        QVERIFY(rig.c<QGroupBox>("GroupBox7")->isVisible());
        QVERIFY(rig.c<QGroupBox>("GroupBox9")->isVisible());

        // Axis 3 is chosen while the basic I/O page is on view; returning shows its values on that tab.
        SetBits(g_ZelBuffer.AxisData[3].MioFlags, mio::StaMode, 1, 1);
        // StpMode is a two-bit field. Value 1 is item 1 of cmbStpMode, "Immediate stop".
        SetBits(g_ZelBuffer.AxisData[3].MioFlags, mio::StpMode, 2, 1);
        // Item 1 is the basic I/O page. Showing it hides this page, and the axis is then changed
        // while this page is hidden.
        rig.ShowSetupItem(1);
        QVERIFY(!rig.page()->isVisible());
        rig.SelectAxis(3);
        rig.ShowSetupItem(2);
        QVERIFY(rig.page()->isVisible());
        // The tab chosen before leaving is kept, and the refresh on return shows axis 3's values
        // on it.
        QCOMPARE(rig.tabs()->currentIndex(), 3);
        QCOMPARE(rig.visiblePanels(), QStringList{"Panel4"});
        QCOMPARE(rig.list("cmbStaMode")->currentText(), QStringLiteral("HARDWARE"));
        QCOMPARE(rig.list("cmbStpMode")->currentText(), QStringLiteral("Immediate stop"));
        QCOMPARE(rig.page()->geometry(), QRect(399, 157, 372, 405));

        // The keyboard moves between tabs too; each shows its own panel only.
        rig.tabs()->setFocus();
        // The right arrow moves from tab 3 to tab 4, the last one, which shows Panel5.
        QTest::keyClick(rig.tabs(), Qt::Key_Right);
        QCOMPARE(rig.visiblePanels(), QStringList{"Panel5"});
        // Called directly with an index that has no tab. No panel matches, so all are hidden.
        rig.page()->TabSet1Change(7); // no such tab: every panel hidden
        QCOMPARE(rig.visiblePanels(), QStringList());
        // Moving between tabs never marks the document.
        QVERIFY(!rig.Marked());
    }

    void refreshShowsTheSelectedRecord() {
        Rig rig(4, 0);
        TZelAxisData& r = g_ZelBuffer.AxisData[2];
        // StpMode holds 2, so "Stop after decel" is shown. The bits for LTC2 source and STA mode
        // stay clear, so those lists show item 0.
        r.MioFlags = (1u << mio::LtcLogic) | (1u << mio::CmpLogic) | (1u << mio::ErcLogic) |
                     (1u << mio::SdEnable) | (1u << mio::SdMode) | (1u << mio::StaSigType) |
                     (1u << mio::SvonLogic) | (2u << mio::StpMode);
        // Stored widths use the record's own units, not the microseconds in the captions. The data
        // rows below show the 450 us item storing 300. A stored 100 here shows item 4, "150 us".
        r.CmpPwidth = 100;
        r.ClrSigType = 3;
        // 0x0A sets bits 1 and 3, so boxes 2 and 4 are ticked and boxes 1 and 3 are not.
        r.ClrCntr = 0x0A;
        // ClrSigType and ErcOnTime are shown as list indexes directly: 3 picks "High level" and 4
        // picks "13 ms".
        r.ErcOnTime = 4;
        r.SlEnable = 0;
        r.SlNegVal = 0.1;
        // The expected text "2.5E+20" shows that large values appear in exponent form with a
        // capital E.
        r.SlPosVal = 2.5e20;
        r.ExtFlags = 1u << ext::PlsrFilter;
        // A snapshot of every byte. Selecting an axis must only show the record, never write it.
        const auto before = Bytes(g_ZelBuffer);
        // Cleared so that the empty check below proves a refresh makes no library call.
        rig.fake.calls.clear();
        rig.SelectAxis(2);

        const struct {
            const char* name;
            int index;
        } lists[] = {{"cmbLtcLogic", 1},   {"cmbLtc2Src", 0},  {"cmbCmpSigType", 1}, {"cmbCmpWidth", 4},
                     {"cmbClrSigType", 3}, {"cmbErcLogic", 1}, {"cmbErcOnTime", 4},  {"cmbDrLogic", 0},
                     {"cmbSdLogic", 0},    {"cmbSdMode", 1},   {"cmbSdLatch", 0},    {"cmbStaMode", 0},
                     {"cmbStaSigType", 1}, {"cmbStpMode", 2},  {"cmbSvonLogic", 1}};
        for (const auto& l : lists)
            QVERIFY2(rig.list(l.name)->currentIndex() == l.index, l.name);
        const struct {
            const char* name;
            bool checked;
        } boxes[] = {{"chkClrCntr1", false}, {"chkClrCntr2", true}, {"chkClrCntr3", false},
                     {"chkClrCntr4", true},  {"chkSdEnable", true}, {"chkSlEnable", false},
                     {"chkPlsrFilter", true}};
        for (const auto& b : boxes)
            QVERIFY2(rig.box(b.name)->isChecked() == b.checked, b.name);
        QCOMPARE(rig.edit("edtSlNegVal")->text(), QStringLiteral("0.1"));
        QCOMPARE(rig.edit("edtSlPosVal")->text(), QStringLiteral("2.5E+20"));

        // The default limits, shown whole.
        rig.SelectAxis(1);
        // Axis 1 keeps the rig's default limits, and they appear whole, not rounded or in exponent
        // form.
        QCOMPARE(rig.edit("edtSlNegVal")->text(), QStringLiteral("-99999999"));
        QCOMPARE(rig.edit("edtSlPosVal")->text(), QStringLiteral("99999999"));

        QVERIFY(rig.fake.calls.empty());
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    // Each control writes its own field of the selected axis and nothing else, then marks the document.
    void eachControlWritesItsField_data() {
        // Each row carries two steps: the user action to run on the rig, and a change to apply to
        // the expected copy of the record.
        QTest::addColumn<std::function<void(Rig&)>>("act");
        QTest::addColumn<std::function<void(TZelAxisData&)>>("expect");
        using Expect = UserSteps<Rig>::Expect;
        const auto choose = UserSteps<Rig>::choose;
        const auto click = UserSteps<Rig>::click;
        const auto type = UserSteps<Rig>::type;
        // Builds an expectation that writes v into the n bits of MioFlags starting at bit.
        auto mio = [](int bit, int n, uint32_t v) {
            return Expect([=](TZelAxisData& r) { SetBits(r.MioFlags, bit, n, v); });
        };
        // The pattern record: MioFlags 0xA5A5A5A5 (bits 0, 2, 5, 7, 8, 10, 13, 15, 16, 18, 21, 23, ...).
        QTest::newRow("LTC logic") << choose("cmbLtcLogic", 1) << mio(mio::LtcLogic, 1, 1);
        QTest::newRow("LTC2 source") << choose("cmbLtc2Src", 1) << mio(mio::Ltc2Src, 1, 1);
        QTest::newRow("CMP signal type") << choose("cmbCmpSigType", 0) << mio(mio::CmpLogic, 1, 0);
        // Item 5 ("450 us") stores 300, and item 0 stores 0. Widths are stored in the record's
        // units, not as the caption.
        QTest::newRow("CMP width 450 us")
            << choose("cmbCmpWidth", 5) << Expect([](TZelAxisData& r) { r.CmpPwidth = 300; });
        QTest::newRow("CMP width same as command")
            << choose("cmbCmpWidth", 0) << Expect([](TZelAxisData& r) { r.CmpPwidth = 0; });
        QTest::newRow("CLR signal type")
            << choose("cmbClrSigType", 3) << Expect([](TZelAxisData& r) { r.ClrSigType = 3; });
        QTest::newRow("ERC logic") << choose("cmbErcLogic", 1) << mio(mio::ErcLogic, 1, 1);
        QTest::newRow("ERC on time") << choose("cmbErcOnTime", 6)
                                     << Expect([](TZelAxisData& r) { r.ErcOnTime = 6; });
        QTest::newRow("DR logic") << choose("cmbDrLogic", 1) << mio(mio::DrLogic, 1, 1);
        QTest::newRow("SD enable") << click("chkSdEnable") << mio(mio::SdEnable, 1, 1);
        QTest::newRow("SD logic") << choose("cmbSdLogic", 0) << mio(mio::SdLogic, 1, 0);
        QTest::newRow("SD mode") << choose("cmbSdMode", 1) << mio(mio::SdMode, 1, 1);
        QTest::newRow("SD latch") << choose("cmbSdLatch", 0) << mio(mio::SdLatch, 1, 0);
        QTest::newRow("STA mode") << choose("cmbStaMode", 0) << mio(mio::StaMode, 1, 0);
        QTest::newRow("STA signal type") << choose("cmbStaSigType", 1) << mio(mio::StaSigType, 1, 1);
        // The two STP rows set the whole two-bit field, so a handler that wrote only one bit would
        // fail one of them.
        QTest::newRow("STP ignore") << choose("cmbStpMode", 0) << mio(mio::StpMode, 2, 0);
        QTest::newRow("STP stop after decel") << choose("cmbStpMode", 2) << mio(mio::StpMode, 2, 2);
        QTest::newRow("S/W limit enable")
            << click("chkSlEnable") << Expect([](TZelAxisData& r) { r.SlEnable = 0; });
        QTest::newRow("N-limit") << type("edtSlNegVal", "-2.5")
                                 << Expect([](TZelAxisData& r) { r.SlNegVal = -2.5; });
        QTest::newRow("P-limit") << type("edtSlPosVal", "1e6")
                                 << Expect([](TZelAxisData& r) { r.SlPosVal = 1e6; });
        QTest::newRow("servo-on logic") << choose("cmbSvonLogic", 0) << mio(mio::SvonLogic, 1, 0);
        QTest::newRow("pulsar filter")
            << click("chkPlsrFilter")
            << Expect([](TZelAxisData& r) { SetBits(r.ExtFlags, ext::PlsrFilter, 1, 0); });
        QTest::newRow("counter clear box 2")
            << click("chkClrCntr2") << Expect([](TZelAxisData& r) { r.ClrCntr = 2; });
    }
    void eachControlWritesItsField() {
        QFETCH(std::function<void(Rig&)>, act);
        QFETCH(std::function<void(TZelAxisData&)>, expect);
        // Three axes are defined. Axis 1 gets the pattern and is then selected, so each handler
        // acts on a record whose other fields are known.
        Rig rig(3, 0);
        FillPattern(g_ZelBuffer.AxisData[1]);
        rig.SelectAxis(1);
        // WritesOnly gets the axis index, the user action and the expected change, and compares
        // the result against the full record.
        UserSteps<Rig>::WritesOnly(rig, 1, act, expect);
    }

    // A stored width shows the item of the largest listed width not above it; only a choice stores.
    void cmpWidthShowsTheNearestItemAndKeepsTheValue_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "Same as command pulse";
        // 50 lies between the stored values of the "30 us" and "150 us" items, so the lower one is
        // shown.
        QTest::newRow("50") << 50 << "30 us";
        QTest::newRow("999") << 999 << "900 us";
        QTest::newRow("5000") << 5000 << "1500 us";
        // A negative width shows "1.5 us", not "Same as command pulse", which only a stored 0
        // shows.
        QTest::newRow("-3") << -3 << "1.5 us";
        QTest::newRow("300") << 300 << "450 us";
    }
    void cmpWidthShowsTheNearestItemAndKeepsTheValue() {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        Rig rig(2, 0);
        // Set before selection, because the refresh that runs on selection is what reads the
        // width.
        g_ZelBuffer.AxisData[1].CmpPwidth = stored;
        rig.SelectAxis(1);
        QCOMPARE(rig.list("cmbCmpWidth")->currentText(), shown);
        // Showing a different item does not write that item's value back to the record.
        QCOMPARE(g_ZelBuffer.AxisData[1].CmpPwidth, stored);
        QVERIFY(!rig.Marked());
    }

    void counterClearMaskIsRebuiltFromTheFourBoxes() {
        Rig rig(3, 0);
        // 5 sets bits 0 and 2, so boxes 1 and 3 are ticked.
        g_ZelBuffer.AxisData[1].ClrCntr = 5;
        g_ZelBuffer.AxisData[2].ClrCntr = static_cast<int16_t>(0xFFF2); // bits 4-15 beyond the four boxes
        rig.SelectAxis(1);
        QVERIFY(rig.box("chkClrCntr1")->isChecked());
        QVERIFY(!rig.box("chkClrCntr2")->isChecked());
        QVERIFY(rig.box("chkClrCntr3")->isChecked());
        QVERIFY(!rig.box("chkClrCntr4")->isChecked());

        rig.SelectAxis(0);
        QTest::mouseClick(rig.box("chkClrCntr3"), Qt::LeftButton);
        // Axis 0 starts at 0. Box 3 is bit 2, giving 4; box 4 then adds bit 3, giving 12.
        QCOMPARE(g_ZelBuffer.AxisData[0].ClrCntr, int16_t(4));
        QTest::mouseClick(rig.box("chkClrCntr4"), Qt::LeftButton);
        QCOMPARE(g_ZelBuffer.AxisData[0].ClrCntr, int16_t(12));

        rig.SelectAxis(2);
        QVERIFY(rig.box("chkClrCntr2")->isChecked());
        QCOMPARE(g_ZelBuffer.AxisData[2].ClrCntr, int16_t(0xFFF2)); // shown, not rewritten
        QTest::mouseClick(rig.box("chkClrCntr1"), Qt::LeftButton);
        // A click rebuilds the whole mask from the four boxes. Boxes 1 and 2 give 3, and bits 4 to
        // 15 of 0xFFF2 are lost.
        QCOMPARE(g_ZelBuffer.AxisData[2].ClrCntr, int16_t(3));
        // Axis 1's mask is untouched, since only the selected axis is written.
        QCOMPARE(g_ZelBuffer.AxisData[1].ClrCntr, int16_t(5));
    }

    void slEnableIsTickedWhenNotZero() {
        Rig rig(2, 0);
        g_ZelBuffer.AxisData[1].SlEnable = 7;
        rig.SelectAxis(1);
        // Any value other than zero ticks the box, and showing it neither rewrites 7 nor marks.
        QVERIFY(rig.box("chkSlEnable")->isChecked());
        QVERIFY(!rig.Marked());
        QTest::mouseClick(rig.box("chkSlEnable"), Qt::LeftButton);
        QCOMPARE(g_ZelBuffer.AxisData[1].SlEnable, int16_t(0));
        QVERIFY(rig.Marked());
        QTest::mouseClick(rig.box("chkSlEnable"), Qt::LeftButton);
        // Ticking stores 1, not the earlier 7.
        QCOMPARE(g_ZelBuffer.AxisData[1].SlEnable, int16_t(1));
    }

    void typingTheLimits() {
        Rig rig(2, 1);
        QLineEdit* neg = rig.edit("edtSlNegVal");
        neg->setFocus();
        neg->selectAll();
        // With all text selected the minus replaces it. "-" alone is no number, so the limit keeps
        // its default -99999999.
        QTest::keyClick(neg, Qt::Key_Minus);
        QVERIFY(rig.Marked()); // before the text is looked at
        QCOMPARE(g_ZelBuffer.AxisData[1].SlNegVal, -99999999.0);
        QTest::keyClick(neg, Qt::Key_5);
        // Each keystroke converts the whole text: "-5" stores -5.
        QCOMPARE(g_ZelBuffer.AxisData[1].SlNegVal, -5.0);

        // A letter after a digit: the conversion error at that keystroke; the digit's value stays.
        Type(rig.edit("edtSlPosVal"), QStringLiteral("3"));
        QCOMPARE(g_ZelBuffer.AxisData[1].SlPosVal, 3.0);
        // The text "3q" fails conversion. One error box appears, and 3 is kept from the last valid
        // keystroke.
        QTest::keyClick(rig.edit("edtSlPosVal"), Qt::Key_Q);
        QCOMPARE(g_ZelBuffer.AxisData[1].SlPosVal, 3.0);
        QCOMPARE(rig.edit("edtSlPosVal")->text(), QStringLiteral("3q"));
        QCOMPARE(rig.desk.boxes.size(), size_t(1));
        QCOMPARE(rig.desk.boxes[0].text, QStringLiteral("'3q' is not a valid floating point value"));
        // The caption of the conversion error is the program's title, not the page's.
        QCOMPARE(rig.desk.boxes[0].caption, QStringLiteral("ZEL Builder V2"));

        // No range, no comparison of the two limits: an N-limit above the P-limit is stored as typed.
        Type(neg, QStringLiteral("1000"));
        // The N-limit is stored as 1000 while the P-limit is 3; neither value is checked against
        // the other.
        QCOMPARE(g_ZelBuffer.AxisData[1].SlNegVal, 1000.0);
        QCOMPARE(g_ZelBuffer.AxisData[1].SlPosVal, 3.0);
        // Axis 0 keeps its default, since without To All only the selected axis is written.
        QCOMPARE(g_ZelBuffer.AxisData[0].SlNegVal, -99999999.0);

        // With no axis selected an edit still marks the document and stores nothing.
        rig.SelectAxis(-1);
        // Save is disabled first, so if it becomes enabled again that comes from this edit alone.
        rig.Save()->setEnabled(false);
        const auto before = Bytes(g_ZelBuffer);
        Type(neg, QStringLiteral("8"));
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    void toAllWritesEveryDefinedAxis() {
        Rig rig(4, 1);
        // Axis 4 lies beyond the four defined axes. Clearing its flags lets any stray write show.
        g_ZelBuffer.AxisData[4].MioFlags = 0;
        rig.ToAll(true);
        Choose(rig.list("cmbStaMode"), 1); // "HARDWARE"
        Type(rig.edit("edtSlPosVal"), QStringLiteral("42"));
        QTest::mouseClick(rig.box("chkClrCntr2"), Qt::LeftButton);
        for (int a = 0; a < 4; ++a) {
            // Each defined axis gets all three writes: the STA mode bit, the P-limit and the
            // counter mask.
            QCOMPARE(GetBits(g_ZelBuffer.AxisData[a].MioFlags, mio::StaMode, 1), 1u);
            QCOMPARE(g_ZelBuffer.AxisData[a].SlPosVal, 42.0);
            QCOMPARE(g_ZelBuffer.AxisData[a].ClrCntr, int16_t(2));
        }
        QCOMPARE(g_ZelBuffer.AxisData[4].MioFlags, 0u);
        // Axis 4 keeps the default P-limit, so To All stops at the defined count.
        QCOMPARE(g_ZelBuffer.AxisData[4].SlPosVal, 99999999.0);
        QVERIFY(rig.Marked());
    }

    void toAllWithoutAxesMarksAndWritesNothing() {
        Rig rig(1, 0);
        // The axis count drops to zero after the rig is built, so To All has no axis to write.
        AxisPageRig::DefineAxes(0);
        rig.ToAll(true);
        const auto before = Bytes(g_ZelBuffer);
        Choose(rig.list("cmbSdMode"), 1);
        // The document is marked even though no record changed.
        QVERIFY(rig.Marked());
        Type(rig.edit("edtSlNegVal"), QStringLiteral("abc")); // never converted: no error
        QVERIFY(rig.desk.boxes.empty());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    // Each Apply sends the index its list shows with its property code; nothing is stored or marked.
    void applySendsTheShownIndex_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("call");
        QTest::newRow("LTC") << "btnLtcApply"
                             << "cmbLtcLogic" << 1 << "qmxCfgSetMioProperty(2,11,1)";
        QTest::newRow("CLR") << "btnClrApply"
                             << "cmbClrSigType" << 3 << "qmxCfgSetMioProperty(2,22,3)";
        QTest::newRow("DR") << "btnDrApply"
                            << "cmbDrLogic" << 1 << "qmxCfgSetMioProperty(2,3,1)";
        QTest::newRow("SD") << "btnSdApply"
                            << "cmbSdLogic" << 1 << "qmxCfgSetMioProperty(2,15,1)";
        QTest::newRow("STA") << "btnStaApply"
                             << "cmbStaSigType" << 1 << "qmxCfgSetMioProperty(2,19,1)";
        QTest::newRow("SVON") << "btnSvonApply"
                              << "cmbSvonLogic" << 1 << "qmxCfgSetMioProperty(2,25,1)";
        // A list that shows no item (its stored value has none) sends -1, which the library refuses.
        QTest::newRow("CLR without an item") << "btnClrApply"
                                             << "cmbClrSigType" << -1 << "qmxCfgSetMioProperty(2,22,-1)";
    }
    void applySendsTheShownIndex() {
        QFETCH(QString, button);
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(QString, call);
        Rig rig(3, 2);
        rig.list(qPrintable(list))->setCurrentIndex(index); // shown, not chosen: nothing stored
        const auto before = Bytes(g_ZelBuffer);
        rig.fake.calls.clear();
        rig.click(qPrintable(button));
        // Exactly one call per Apply. The fake writes its calls without spaces, unlike the real
        // library's journal.
        QCOMPARE(rig.fake.calls, std::vector<std::string>{call.toStdString()});
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    void applyToAllStopsAtTheFirstFailure() {
        Rig rig(4, 0);
        rig.ToAll(true);
        Choose(rig.list("cmbSvonLogic"), 1);
        // Save is disabled after the choice, so the check below sees only what the Apply does.
        rig.Save()->setEnabled(false);
        // Axis 2 fails with status 103. Axes 0 and 1 succeed first, and axis 3 is never tried.
        rig.fake.FailWhen("qmxCfgSetMioProperty(2,25,1)", 103);
        rig.fake.calls.clear();
        rig.click("btnSvonApply");
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(0,25,1)", "qmxCfgSetMioProperty(1,25,1)",
                                           "qmxCfgSetMioProperty(2,25,1)", "qmxErrShowLast"}));
        // The last-error box is shown once, with the page as its parent window.
        QCOMPARE(rig.fake.errShownWith, std::vector<void*>{static_cast<QWidget*>(rig.page())});
        QVERIFY(!rig.Marked());
    }

    void ercTestSendsLogicAndOnTimeThenPulses() {
        Rig rig(3, 1);
        Choose(rig.list("cmbErcLogic"), 1);
        Choose(rig.list("cmbErcOnTime"), 3);
        const auto before = Bytes(g_ZelBuffer);
        rig.Save()->setEnabled(false);
        rig.fake.calls.clear();
        rig.click("btnErcOutput");
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(1,6,1)", "qmxCfgSetMioProperty(1,24,3)",
                                           "qmxAdvErcReset(1)", "qmxAdvErcOut(1,0)"}));
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    // "To All" over three axes, the second failing at the reset: one message, nothing after the failure.
    void ercTestStopsTheWholeRunAtTheFirstFailure() {
        Rig rig(3, 0);
        rig.ToAll(true);
        // The index is set, not chosen, so nothing is stored, yet the Test sends 6 for the on
        // time.
        rig.list("cmbErcOnTime")->setCurrentIndex(6);
        // Axis 0 runs the whole chain; axis 1 stops at its reset, and axis 2 is never tried.
        rig.fake.FailWhen("qmxAdvErcReset(1)", 7);
        rig.fake.calls.clear();
        rig.click("btnErcOutput");
        QCOMPARE(rig.fake.calls, (std::vector<std::string>{
                                     "qmxCfgSetMioProperty(0,6,0)", "qmxCfgSetMioProperty(0,24,6)",
                                     "qmxAdvErcReset(0)", "qmxAdvErcOut(0,0)", "qmxCfgSetMioProperty(1,6,0)",
                                     "qmxCfgSetMioProperty(1,24,6)", "qmxAdvErcReset(1)", "qmxErrShowLast"}));
        QCOMPARE(rig.fake.errShownWith, std::vector<void*>{static_cast<QWidget*>(rig.page())});
    }

    // Each call of the chain is made only after a 0 status of the one before it.
    void ercTestStopsAtEachCallOfTheChain_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("calls");
        QTest::newRow("logic") << "qmxCfgSetMioProperty(0,6,0)" << 1;
        QTest::newRow("on time") << "qmxCfgSetMioProperty(0,24,6)" << 2;
        QTest::newRow("reset") << "qmxAdvErcReset(0)" << 3;
        QTest::newRow("output") << "qmxAdvErcOut(0,0)" << 4;
    }
    void ercTestStopsAtEachCallOfTheChain() {
        QFETCH(QString, failing);
        QFETCH(int, calls);
        Rig rig(2, 0);
        rig.fake.FailWhen(failing.toStdString(), 5);
        rig.fake.calls.clear();
        rig.click("btnErcOutput");
        // The extra entry is qmxErrShowLast. For example, in the "reset" row the three calls are
        // followed by the error display, four entries in all, with the failing call at index 2.
        QCOMPARE(int(rig.fake.calls.size()), calls + 1);
        QCOMPARE(rig.fake.calls[calls - 1], failing.toStdString());
        QCOMPARE(rig.fake.calls.back(), std::string("qmxErrShowLast"));
    }

    void withoutASelectedAxisApplyAndTestPassMinusOne() {
        Rig rig(2, 0);
        rig.SelectAxis(-1);
        rig.fake.calls.clear();
        rig.click("btnDrApply");
        rig.click("btnErcOutput");
        // With no axis selected, every call goes out with axis -1. The values sent are those the
        // lists still show.
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(-1,3,0)", "qmxCfgSetMioProperty(-1,6,0)",
                                           "qmxCfgSetMioProperty(-1,24,6)", "qmxAdvErcReset(-1)",
                                           "qmxAdvErcOut(-1,0)"}));
    }

    void applyAndTestWithoutTheLibraryShowTheLoadFailure() {
        Rig rig(2, 0);
        // Unloading the library makes every library button show a load failure instead of calling.
        FakeQmx::Unload();
        rig.fake.calls.clear();
        const char* buttons[] = {"btnLtcApply", "btnClrApply",  "btnDrApply",  "btnSdApply",
                                 "btnStaApply", "btnSvonApply", "btnErcOutput"};
        for (const char* button : buttons)
            rig.click(button);
        QVERIFY(rig.fake.calls.empty());
        // Each of the seven clicks shows its own box, and no click makes a call.
        QCOMPARE(rig.desk.boxes.size(), std::size(buttons));
        for (const auto& box : rig.desk.boxes) {
            QCOMPARE(box.text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
            QCOMPARE(box.caption, QStringLiteral("File Error"));
            QVERIFY(box.icon == platform::Icon::Stop);
        }
    }

    void withoutASelectedAxisTheControlsKeepWhatTheyShow() {
        // With zero axes, choices change only the controls, and a refresh has no record to show
        // over them.
        AxisPageRig rig(0);
        rig.ShowSetupItem(2);
        TfrmMotSetAdv* page = rig.w.m_frmMotSetAdv;
        const auto before = Bytes(g_ZelBuffer);
        Choose(page->findChild<QComboBox*>("cmbStpMode"), 2);
        QTest::mouseClick(page->findChild<QCheckBox*>("chkPlsrFilter"), Qt::LeftButton);
        // The refresh leaves both controls as the user set them, writes no byte and does not mark
        // the document.
        page->SetUiAll();
        QCOMPARE(page->findChild<QComboBox*>("cmbStpMode")->currentIndex(), 2);
        QVERIFY(page->findChild<QCheckBox*>("chkPlsrFilter")->isChecked());
        QVERIFY(!rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }
};

// Builds the test program's main, which runs the slots in the order they are declared.
QTEST_MAIN(TfrmMotSetAdvTest)
#include "TfrmMotSetAdvTest.moc"
