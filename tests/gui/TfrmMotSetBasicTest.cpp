/*
 * Drives the basic axis I/O page through a rig and checks three things: a refresh shows the
 * selected axis record of g_ZelBuffer, each control writes only its own field or bit range back
 * and marks the document, and the Apply buttons send settings through the fake library. The fake
 * logs each library call as a text string. Tests clear `fake.calls` before the step under test and
 * then compare the exact sequence. Capability answers from the fake decide which output modes are
 * offered and whether the manual end-limit controls are enabled. Many tests snapshot the buffer
 * with Bytes and compare it afterwards to prove that a step wrote nothing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstring>
#include <functional>
#include <vector>

#include "AxisPageSupport.h"
#include "axispages/TfrmMotSetBasic.h"

// The tests build the rig as Rig(count, axis): the first argument acts as the number of defined
// axes (ToAll reaches axes below it only), and the second as the axis on view (Apply sends it).
class TfrmMotSetBasicTest : public QObject {
    Q_OBJECT

    // The rig with the basic I/O page on view and `axis` selected.
    using Rig = OnePageRig<TfrmMotSetBasic, 1>;

private slots:
    // Any Qt warning fails the run, so every step below must build, refresh and edit the page
    // without emitting one.
    void initTestCase() { FailOnAnyWarning(); }

    void formHoldsItsControls() {
        AxisPageRig rig(0); // no axis: the page shows the form's own state
        // Setup item 1 brings this page up inside the main window, where its geometry is then
        // checked.
        rig.ShowSetupItem(1);
        auto* page = rig.w.m_frmMotSetBasic;
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), QRect(399, 157, 372, 405));
        auto* out = page->findChild<QComboBox*>("cmbOutMode");
        // Ten output-mode items exist even without an axis, and none is current (-1) because no
        // record has been shown.
        QCOMPARE(Items(out).size(), 10);
        QCOMPARE(out->itemText(6), QStringLiteral("6: CCW & CW (N:H)"));
        QCOMPARE(out->currentIndex(), -1);
        QCOMPARE(out->maxVisibleItems(), 10);
        QCOMPARE(Items(page->findChild<QComboBox*>("cmbInMode")),
                 (QStringList{"1x A/B Phase", "2x A/B Phase", "4x A/B Phase", "CW/CCW", "STEP MODE"}));
        QCOMPARE(Items(page->findChild<QComboBox*>("cmbElMode")),
                 (QStringList{"Immediately", "After decel"}));
        // The three logic lists share the same two items, start on item 0 and cannot be typed
        // into.
        for (const char* name : {"cmbInpLogic", "cmbAlmLogic", "cmbElLogic"}) {
            auto* l = page->findChild<QComboBox*>(name);
            QCOMPARE(Items(l), (QStringList{"Normal Open (A)", "Normal Close (B)"}));
            QCOMPARE(l->currentIndex(), 0);
            QVERIFY(!l->isEditable());
        }
        for (const char* name : {"edtUnitDist", "edtUnitSpeed", "edtInOutRatio"})
            QCOMPARE(page->findChild<QLineEdit*>(name)->text(), QStringLiteral("1"));
        QCOMPARE(page->findChild<QGroupBox*>("grpManEL")->title(), QStringLiteral("Always OFF"));
        QCOMPARE(page->findChild<QCheckBox*>("chkEncFilter")->text(),
                 QStringLiteral("Apply filter to EA/EB"));
        // With no axis the page queries no capability, unlike the refresh test, which expects two
        // queries for the selected axis.
        QVERIFY(rig.fake.Calls("qmxAdvGetAxisCapability").empty());
        // With no axis, edits store nothing; the numeric ones still mark the document.
        const auto before = Bytes(g_ZelBuffer);
        // A list choice with no axis neither writes nor marks, while typing in a numeric edit
        // marks the document but still writes nothing.
        Choose(page->findChild<QComboBox*>("cmbAlmLogic"), 1);
        QVERIFY(!rig.Marked());
        Type(page->findChild<QLineEdit*>("edtUnitDist"), QStringLiteral("5"));
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    void refreshShowsTheSelectedRecord() {
        Rig rig(4, 0);
        TZelAxisData& r = g_ZelBuffer.AxisData[2];
        // Only the low four bits of OutMode are the mode, as the "output mode" row also shows, so
        // 0x30 above it must not change the selected index (9).
        r.OutMode = 0x30 | 9;
        r.UnitDist = 0.1;
        // Large values come back in exponent form with a capital E, as "2.5E+20" below shows.
        r.UnitSpeed = 2.5e20;
        r.InOutRatio = -3;
        // InMode 3 selects "CW/CCW". The two-bit InInverse field holds 2, and the box shows it as
        // checked.
        r.InWord = 3 | (2u << inword::InInverse); // only the high bit of InInverse, no filter
        // The bits set here check the Inp enable box, put Inp logic, Alm logic and EL mode on item
        // 1, and leave Alm mode and EL logic, whose bits are clear, on item 0.
        r.MioFlags =
            (1u << mio::InpEnable) | (1u << mio::InpLogic) | (1u << mio::AlmLogic) | (1u << mio::ElMode);
        // Only the upper bit of the two-bit ElnOff field is set, and it is enough to check the -EL
        // box.
        r.ExtFlags = 1u << (ext::ElnOff + 1);
        const auto before = Bytes(g_ZelBuffer);
        // Clearing the log leaves only the calls made by the refresh that SelectAxis triggers.
        rig.fake.calls.clear();
        rig.SelectAxis(2);

        QCOMPARE(Items(rig.list("cmbOutMode")),
                 (QStringList{"0: Pulse & Dir 1", "1: Pulse & Dir 2", "2: Pulse & Dir 3", "3: Pulse & Dir 4",
                              "4: CW & CCW 1", "5: CW & CCW 2", "6: CCW & CW 1", "7: CCW & CW 2",
                              "8: A/B Phase 1", "9: A/B Phase 2"}));
        QCOMPARE(rig.list("cmbOutMode")->currentIndex(), 9);
        QCOMPARE(rig.edit("edtUnitDist")->text(), QStringLiteral("0.1"));
        QCOMPARE(rig.edit("edtUnitSpeed")->text(), QStringLiteral("2.5E+20"));
        QCOMPARE(rig.edit("edtInOutRatio")->text(), QStringLiteral("-3"));
        QCOMPARE(rig.list("cmbInMode")->currentIndex(), 3);
        QVERIFY(rig.box("chkInInverse")->isChecked());
        QVERIFY(!rig.box("chkEncFilter")->isChecked());
        QVERIFY(rig.box("chkInpEnable")->isChecked());
        QCOMPARE(rig.list("cmbInpLogic")->currentIndex(), 1);
        QCOMPARE(rig.list("cmbAlmLogic")->currentIndex(), 1);
        QCOMPARE(rig.list("cmbAlmMode")->currentIndex(), 0);
        QCOMPARE(rig.list("cmbElLogic")->currentIndex(), 0);
        QCOMPARE(rig.list("cmbElMode")->currentIndex(), 1);
        QVERIFY(rig.box("chkElnOff")->isChecked());
        QVERIFY(!rig.box("chkElpOff")->isChecked());
        QVERIFY(rig.box("chkElnOff")->isEnabled());

        // The refresh asks capability 0 and then capability 1 of the axis on view, in that order.
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxAdvGetAxisCapability(2,0)", "qmxAdvGetAxisCapability(2,1)"}));
        // Showing a record changes no byte of the buffer and does not mark the document.
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    void storedValueWithoutAnItemSelectsNothing() {
        Rig rig(2, 0);
        // Mode 12 and InMode 7 have no list item, so both lists show no selection and the stored
        // values are left as they were.
        g_ZelBuffer.AxisData[1].OutMode = 12;
        SetBits(g_ZelBuffer.AxisData[1].InWord, inword::InMode, 4, 7);
        rig.SelectAxis(1);
        QCOMPARE(rig.list("cmbOutMode")->currentIndex(), -1);
        QCOMPARE(rig.list("cmbInMode")->currentIndex(), -1);
        QCOMPARE(g_ZelBuffer.AxisData[1].OutMode, 12u);
        QCOMPARE(GetBits(g_ZelBuffer.AxisData[1].InWord, inword::InMode, 4), 7u);
    }

    // Capability 0 counts as lacking on a failed call or a zero answer; capability 1 only on the answer.
    void capabilitiesDecideModesAndAlwaysOff_data() {
        // `present` is the fake's answer for both capabilities of axis 1. A nonzero `status` makes
        // the capability queries report that status.
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("modes67");
        QTest::addColumn<bool>("alwaysOff");
        // In the failed rows, capability 0 counts as lacking, while capability 1 still follows the
        // flag, so alwaysOff equals present there.
        QTest::newRow("answered yes") << 1 << 0 << true << true;
        QTest::newRow("answered no") << 0 << 0 << false << false;
        QTest::newRow("failed, flag set") << 1 << 5 << false << true;
        QTest::newRow("failed, flag clear") << 0 << 5 << false << false;
    }
    void capabilitiesDecideModesAndAlwaysOff() {
        QFETCH(int, present);
        QFETCH(int, status);
        QFETCH(bool, modes67);
        QFETCH(bool, alwaysOff);
        Rig rig(3, 0);
        rig.fake.capability[{1, 0}] = present;
        rig.fake.capability[{1, 1}] = present;
        if (status)
            rig.fake.FailNext("qmxAdvGetAxisCapability", status, 2);
        // Mode 7 with upper bits 0xA0 on axis 1. Axis 2 holds mode 6 but is never shown, so it
        // must stay 6.
        g_ZelBuffer.AxisData[1].OutMode = 0xA0 | 7;
        g_ZelBuffer.AxisData[2].OutMode = 6;
        // With ElpOff set to 1, the +EL box must show as checked even when it is disabled.
        SetBits(g_ZelBuffer.AxisData[1].ExtFlags, ext::ElpOff, 2, 1);
        rig.SelectAxis(1);

        QCOMPARE(rig.list("cmbOutMode")->itemText(6),
                 modes67 ? QStringLiteral("6: CCW & CW 1") : QStringLiteral("6: Unsupported"));
        QCOMPARE(rig.list("cmbOutMode")->itemText(7),
                 modes67 ? QStringLiteral("7: CCW & CW 2") : QStringLiteral("7: Unsupported"));
        // Mode 7 becomes 5 on the axis on view only; its other bits stay; Save is not enabled.
        QCOMPARE(g_ZelBuffer.AxisData[1].OutMode, modes67 ? 0xA7u : 0xA5u);
        QCOMPARE(rig.list("cmbOutMode")->currentIndex(), modes67 ? 7 : 5);
        QCOMPARE(g_ZelBuffer.AxisData[2].OutMode, 6u);
        QVERIFY(!rig.Marked());

        // The group and both end-limit boxes are enabled exactly when capability 1 is present.
        for (const char* name : {"grpManEL", "chkElnOff", "chkElpOff"})
            QCOMPARE(rig.c<QWidget>(name)->isEnabled(), alwaysOff);
        QVERIFY(!rig.box("chkElnOff")->isChecked());
        QVERIFY(rig.box("chkElpOff")->isChecked()); // disabled boxes show the stored state too
    }

    void unsupportedModeIsStoredThenTurnedBack() {
        Rig rig(3, 0);
        for (int a = 0; a < 3; ++a)
            rig.fake.capability[{a, 0}] = 0;
        g_ZelBuffer.AxisData[2].OutMode = 0x10 | 2;
        rig.SelectAxis(1);
        // With ToAll on, the choice of mode 6 goes to all three axes. Axis 2 keeps its upper bits,
        // so 0x12 becomes 0x16.
        rig.ToAll(true);
        Choose(rig.list("cmbOutMode"), 6);
        QVERIFY(rig.Marked());
        QCOMPARE(g_ZelBuffer.AxisData[0].OutMode, 6u);
        QCOMPARE(g_ZelBuffer.AxisData[1].OutMode, 6u);
        QCOMPARE(g_ZelBuffer.AxisData[2].OutMode, 0x16u);
        // Showing axis 2 turns its unsupported mode 6 into 4 (0x16 becomes 0x14), while axis 0,
        // which is not shown, keeps 6.
        rig.SelectAxis(2);
        QCOMPARE(g_ZelBuffer.AxisData[2].OutMode, 0x14u);
        QCOMPARE(rig.list("cmbOutMode")->currentText(), QStringLiteral("4: CW & CCW 1"));
        QCOMPARE(g_ZelBuffer.AxisData[0].OutMode, 6u);
    }

    void withoutTheLibraryTheRefreshAssumesEverything() {
        Rig rig(2, 0);
        // With the library unloaded, the refresh treats every capability as present: mode 7 keeps
        // its name and value, the end-limit box is enabled, and no message box appears.
        FakeQmx::Unload();
        g_ZelBuffer.AxisData[1].OutMode = 7;
        rig.SelectAxis(1);
        QCOMPARE(rig.list("cmbOutMode")->itemText(7), QStringLiteral("7: CCW & CW 2"));
        QCOMPARE(g_ZelBuffer.AxisData[1].OutMode, 7u);
        QVERIFY(rig.box("chkElnOff")->isEnabled());
        QVERIFY(rig.desk.boxes.empty());
    }

    // Each control writes its own field of the selected axis and nothing else, then marks the document.
    void eachControlWritesItsField_data() {
        // `act` performs one user step on the rig. `expect` applies the intended change to a
        // record, and WritesOnly checks axis 1 against it.
        QTest::addColumn<std::function<void(Rig&)>>("act");
        QTest::addColumn<std::function<void(TZelAxisData&)>>("expect");
        using Expect = UserSteps<Rig>::Expect;
        const auto choose = UserSteps<Rig>::choose;
        const auto click = UserSteps<Rig>::click;
        const auto type = UserSteps<Rig>::type;
        // SetBits(word, first bit, width, value) names raw positions: InWord holds InMode at 0-3,
        // InInverse at 4-5 and the filter at 6. MioFlags holds Alm logic 0, Alm mode 1, EL logic
        // 4, EL mode 5, Inp enable 9 and Inp logic 10. ExtFlags holds ElnOff at 7-8 and ElpOff at
        // 9-10.
        QTest::newRow("output mode") << choose("cmbOutMode", 9)
                                     << Expect([](auto& r) { SetBits(r.OutMode, 0, 4, 9); });
        QTest::newRow("unit distance")
            << type("edtUnitDist", "2.5") << Expect([](auto& r) { r.UnitDist = 2.5; });
        QTest::newRow("unit speed") << type("edtUnitSpeed", "-1e3")
                                    << Expect([](auto& r) { r.UnitSpeed = -1000; });
        QTest::newRow("in/out ratio")
            << type("edtInOutRatio", "0.5") << Expect([](auto& r) { r.InOutRatio = 0.5; });
        QTest::newRow("input mode") << choose("cmbInMode", 4)
                                    << Expect([](auto& r) { SetBits(r.InWord, 0, 4, 4); });
        // The two-bit box fields are written as 1 when checked, never as the wider value.
        QTest::newRow("inverse") << click("chkInInverse")
                                 << Expect([](auto& r) { SetBits(r.InWord, 4, 2, 1); });
        QTest::newRow("filter") << click("chkEncFilter")
                                << Expect([](auto& r) { SetBits(r.InWord, 6, 1, 0); });
        QTest::newRow("inp enable") << click("chkInpEnable")
                                    << Expect([](auto& r) { SetBits(r.MioFlags, 9, 1, 1); });
        QTest::newRow("inp logic") << choose("cmbInpLogic", 1)
                                   << Expect([](auto& r) { SetBits(r.MioFlags, 10, 1, 1); });
        QTest::newRow("alm logic") << choose("cmbAlmLogic", 1)
                                   << Expect([](auto& r) { SetBits(r.MioFlags, 0, 1, 1); });
        QTest::newRow("alm mode") << choose("cmbAlmMode", 1)
                                  << Expect([](auto& r) { SetBits(r.MioFlags, 1, 1, 1); });
        QTest::newRow("el logic") << choose("cmbElLogic", 1)
                                  << Expect([](auto& r) { SetBits(r.MioFlags, 4, 1, 1); });
        QTest::newRow("el mode") << choose("cmbElMode", 1)
                                 << Expect([](auto& r) { SetBits(r.MioFlags, 5, 1, 1); });
        QTest::newRow("-EL off") << click("chkElnOff")
                                 << Expect([](auto& r) { SetBits(r.ExtFlags, 7, 2, 1); });
        QTest::newRow("+EL off") << click("chkElpOff")
                                 << Expect([](auto& r) { SetBits(r.ExtFlags, 9, 2, 1); });
    }
    void eachControlWritesItsField() {
        QFETCH(std::function<void(Rig&)>, act);
        QFETCH(std::function<void(TZelAxisData&)>, expect);
        Rig rig(3, 0);
        rig.SelectAxis(1);
        UserSteps<Rig>::WritesOnly(rig, 1, act, expect);
    }

    void twoBitBoxesWriteTheLowBitAndClearTheHighOne() {
        Rig rig(2, 0);
        // InInverse holds 2 and ElpOff holds 3. Both show as checked, and a click writes 0 or 1 to
        // the whole two-bit field.
        SetBits(g_ZelBuffer.AxisData[1].InWord, inword::InInverse, 2, 2);
        SetBits(g_ZelBuffer.AxisData[1].ExtFlags, ext::ElpOff, 2, 3);
        rig.SelectAxis(1);
        QVERIFY(rig.box("chkInInverse")->isChecked());
        QTest::mouseClick(rig.box("chkInInverse"), Qt::LeftButton);
        QCOMPARE(GetBits(g_ZelBuffer.AxisData[1].InWord, inword::InInverse, 2), 0u);
        QTest::mouseClick(rig.box("chkInInverse"), Qt::LeftButton);
        QCOMPARE(GetBits(g_ZelBuffer.AxisData[1].InWord, inword::InInverse, 2), 1u);
        QTest::mouseClick(rig.box("chkElpOff"), Qt::LeftButton);
        QCOMPARE(GetBits(g_ZelBuffer.AxisData[1].ExtFlags, ext::ElpOff, 2), 0u);
        QCOMPARE(g_ZelBuffer.AxisData[1].ExtFlags, 0x41u); // the rest of the word as it was
    }

    // Axis 1 starts with UnitDist 1.0. A lone "-" marks the document without storing anything, and
    // "-4" then stores -4.
    void typingOnTheBasicPage() {
        Rig rig(2, 1);
        Type(rig.edit("edtUnitDist"), QStringLiteral("-"));
        QVERIFY(rig.Marked());
        QCOMPARE(g_ZelBuffer.AxisData[1].UnitDist, 1.0);
        QTest::keyClicks(rig.edit("edtUnitDist"), QStringLiteral("4"));
        QCOMPARE(g_ZelBuffer.AxisData[1].UnitDist, -4.0);
        QTest::keyClicks(rig.edit("edtUnitDist"), QStringLiteral("x"));
        QCOMPARE(g_ZelBuffer.AxisData[1].UnitDist, -4.0);
        // Only "-4x" raised a message box; the lone "-" did not.
        QCOMPARE(rig.desk.boxes.size(), size_t(1));
        QCOMPARE(rig.desk.boxes[0].text, QStringLiteral("'-4x' is not a valid floating point value"));
        // An emptied edit keeps the stored value, which the next refresh shows again.
        rig.edit("edtUnitDist")->clear();
        QCOMPARE(rig.edit("edtUnitDist")->text(), QString());
        QCOMPARE(g_ZelBuffer.AxisData[1].UnitDist, -4.0);
        rig.page()->SetUiAll();
        QCOMPARE(rig.edit("edtUnitDist")->text(), QStringLiteral("-4"));
    }

    void toAllWritesEveryDefinedAxis() {
        Rig rig(3, 0);
        // Axis 1 lacks capability 1, yet the -EL box is enabled from the selected axis 0, so the
        // click still writes every axis.
        rig.fake.capability[{1, 1}] = 0;
        rig.ToAll(true);
        Type(rig.edit("edtInOutRatio"), QStringLiteral("8"));
        QTest::mouseClick(rig.box("chkElnOff"),
                          Qt::LeftButton); // axis 1 lacks the capability: written all the same
        for (int a = 0; a < 3; ++a) {
            QCOMPARE(g_ZelBuffer.AxisData[a].InOutRatio, 8.0);
            QCOMPARE(GetBits(g_ZelBuffer.AxisData[a].ExtFlags, ext::ElnOff, 2), 1u);
        }
        // Axis 3 lies outside the three defined axes and keeps its starting ratio of 1.0.
        QCOMPARE(g_ZelBuffer.AxisData[3].InOutRatio, 1.0);
    }

    void inpAndAlmApplySendTheLogicOnly() {
        Rig rig(3, 2);
        QTest::mouseClick(rig.box("chkInpEnable"), Qt::LeftButton);
        Choose(rig.list("cmbInpLogic"), 1);
        Choose(rig.list("cmbAlmMode"), 1);
        const auto before = Bytes(g_ZelBuffer);
        // Save is disabled first, so Marked afterwards reflects only the Apply clicks.
        rig.Save()->setEnabled(false);
        rig.fake.calls.clear();
        rig.click("btnInpApply");
        rig.click("btnAlmApply");
        // Inp Apply sends property 10 (Inp logic, value 1) for axis 2. Alm Apply sends property 0
        // (Alm logic, still 0), so the changed Alm mode is not sent.
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(2,10,1)", "qmxCfgSetMioProperty(2,0,0)"}));
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    void endLimitApplyFollowsEachAxisCapability() {
        Rig rig(3, 0);
        rig.fake.capability[{1, 1}] = 0;
        rig.ToAll(true);
        Choose(rig.list("cmbElLogic"), 1);
        QTest::mouseClick(rig.box("chkElnOff"), Qt::LeftButton);
        rig.fake.calls.clear();
        rig.click("btnElApply");
        // For each defined axis the button sends property 4 (EL logic) and asks capability 1. Only
        // when the capability is present does it send the -EL (0) and +EL (1) manual limits. Axis
        // 1 lacks it, so its limit calls are skipped.
        QCOMPARE(rig.fake.calls, (std::vector<std::string>{
                                     "qmxCfgSetMioProperty(0,4,1)", "qmxAdvGetAxisCapability(0,1)",
                                     "qmxCfgSetManExtLimit(0,0,1,0)", "qmxCfgSetManExtLimit(0,1,0,0)",
                                     "qmxCfgSetMioProperty(1,4,1)", "qmxAdvGetAxisCapability(1,1)",
                                     "qmxCfgSetMioProperty(2,4,1)", "qmxAdvGetAxisCapability(2,1)",
                                     "qmxCfgSetManExtLimit(2,0,1,0)", "qmxCfgSetManExtLimit(2,1,0,0)"}));
        QVERIFY(rig.fake.errShownWith.empty());
    }

    void endLimitApplyStopsAtTheFirstFailure() {
        Rig rig(4, 0);
        rig.ToAll(true);
        // The +EL limit call of axis 1 fails, so axes 2 and 3 get no calls and the last error is
        // shown with the page as its parent.
        rig.fake.FailWhen("qmxCfgSetManExtLimit(1,1,0,0)", 7);
        rig.fake.calls.clear();
        rig.click("btnElApply");
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(0,4,0)", "qmxAdvGetAxisCapability(0,1)",
                                           "qmxCfgSetManExtLimit(0,0,0,0)", "qmxCfgSetManExtLimit(0,1,0,0)",
                                           "qmxCfgSetMioProperty(1,4,0)", "qmxAdvGetAxisCapability(1,1)",
                                           "qmxCfgSetManExtLimit(1,0,0,0)", "qmxCfgSetManExtLimit(1,1,0,0)",
                                           "qmxErrShowLast"}));
        QCOMPARE(rig.fake.errShownWith, std::vector<void*>{static_cast<QWidget*>(rig.page())});
    }

    void applyWithoutTheLibraryShowsTheLoadFailure() {
        Rig rig(2, 0);
        FakeQmx::Unload();
        rig.fake.calls.clear();
        // With the library unloaded, each button raises the same load-failure box and makes no
        // library call.
        for (const char* button : {"btnInpApply", "btnAlmApply", "btnElApply"})
            rig.click(button);
        QVERIFY(rig.fake.calls.empty());
        QCOMPARE(rig.desk.boxes.size(), size_t(3));
        for (const auto& box : rig.desk.boxes) {
            QCOMPARE(box.text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
            QCOMPARE(box.caption, QStringLiteral("File Error"));
            QVERIFY(box.icon == platform::Icon::Stop);
        }
    }
};

QTEST_MAIN(TfrmMotSetBasicTest)
#include "TfrmMotSetBasicTest.moc"
