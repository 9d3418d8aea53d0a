/*
 * Tests the homing page of one axis on its own, built by OnePageRig. As the tests use it, the
 * rig's first argument is the number of defined axes and the second is the selected axis, with -1
 * meaning none. The page shows the selected TZelAxisData record from g_ZelBuffer.AxisData, and
 * each control writes one field or one MioFlags bit of it: bit 13 for ORG logic, bit 8 for EZ
 * logic and bit 7 for ERC output. With "to all" on, a write reaches every defined axis instead.
 * The two Apply buttons send a logic bit through a fake library that records each call and can be
 * told to fail. Marked() reports the Save button's state, and tests disable Save by hand to
 * isolate one change.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "AxisPageSupport.h"
#include "TextFit.h"
#include "axispages/SampleCodeWriter.h"
#include "axispages/TfrmMotSetHome.h"

namespace {
// Expected home-mode captions, verbatim and in order; an item's index equals the stored HomeMode,
// so mode 12 is the last item.
const QStringList kHomeModes{
    "0 : ORG > Stop",
    "1 : ORG > Stop > Back (Vr) > ORG-OFF > Foward(Vr) > ORG > Stop",
    "2 : ORG > Slow down (Vini) > Stop on EZ Count",
    "3 : ORG > Stop on EZ Count",
    "4 : ORG > Stop > Back (Vr) > Stop on EZ Count",
    "5 : ORG > Stop > Back (Vwork) > Stop on EZ",
    "6 : EL > Stop > Back (Vr) > EL-OFF > Stop",
    "7 : EL > Stop > Back (Vr) > Stop on EZ count",
    "8 : EL > Stop > Back (Vwork) > Stop on EZ count",
    "9 : MODE0 > Operate till dev. counter 0",
    "10 : MODE3 > Operate till dev. counter 0",
    "11 : MODE5 > Operate till dev. counter 0",
    "12 : MODE8 > Operate till dev. counter 0",
};
// Expected clear-mode captions; the index equals HomePosClrMode.
const QStringList kClearModes{
    "0 : Clears both positions(C&F) at the moent ORG(/El/EZ) signal works",
    "1 : Clears both positions(C&F) after home completes",
    "2 : Set command same as feedback after home completes",
};
} // namespace

class TfrmMotSetHomeTest : public QObject {
    Q_OBJECT

    using Rig = OnePageRig<TfrmMotSetHome, 3>;

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void formHoldsItsControls() {
        // With no axis, nothing is loaded: mode lists start unselected, the two logic lists at
        // item 0, and every edit shows "1".
        Rig rig(0, -1); // no axis: the page shows the form's own state
        auto* page = rig.page();
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), QRect(399, 157, 372, 405));

        QCOMPARE(Items(rig.list("cmbMode")), kHomeModes);
        QCOMPARE(Items(rig.list("cmbHPCM")), kClearModes);
        QCOMPARE(Items(rig.list("cmbVMode")), (QStringList{"CONSTANT", "TRAPEZOIDAL", "S-CURVE"}));
        for (const char* name : {"cmbMode", "cmbHPCM", "cmbVMode"})
            QCOMPARE(rig.list(name)->currentIndex(), -1);
        for (const char* name : {"cmbOrgLogic", "cmbEzLogic"}) {
            QCOMPARE(Items(rig.list(name)), (QStringList{"Normal Open (A)", "Normal Close (B)"}));
            QCOMPARE(rig.list(name)->currentIndex(), 0);
        }
        for (QComboBox* l : page->findChildren<QComboBox*>())
            QVERIFY(!l->isEditable());
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            QCOMPARE(e->text(), QStringLiteral("1"));

        // Captions outside the group are bold, those inside are not.
        const struct {
            const char* name;
            const char* text;
            bool bold;
        } captions[] = {
            {"Label1", "Home Mode", true},
            {"Label2", "ORG Input Logic", true},
            {"Label3", "EZ Input Logic", true},
            {"Label4", "EZ Count", true},
            {"Label5", "Escape Distance", true},
            {"Label11", "Offset distance", true},
            {"Label12", "Home Position Clear Mode", true},
            {"Label6", "Speed Mode", false},
            {"Label7", "Work Speed", false},
            {"Label8", "Acceleration", false},
            {"Label9", "Reverse Speed", false},
            {"Label10", "Deceleration", false},
        };
        auto* group = rig.c<QGroupBox>("GroupBox1");
        QCOMPARE(group->title(), QStringLiteral("Home Speed Setup"));
        for (const auto& c : captions) {
            QLabel* l = rig.label(c.name);
            QCOMPARE(l->text(), QString::fromLatin1(c.text));
            QCOMPARE(l->font().bold(), c.bold);
            QCOMPARE(group->isAncestorOf(l), !c.bold);
        }
        for (const char* name : {"lblUnit1", "lblUnit2", "lblUnit3", "lblUnit4"})
            QVERIFY(group->isAncestorOf(rig.label(name)));
        QCOMPARE(rig.box("chkErcOut")->text(), QStringLiteral("Output ERC signal at completion"));
        for (const char* name : {"btnOrgApply", "btnEzApply"}) {
            QCOMPARE(rig.c<QPushButton>(name)->text(), QStringLiteral("Apply"));
            QVERIFY(!rig.c<QPushButton>(name)->icon().isNull());
        }
        // Lists every caption whose text is clipped, so a failure names each one.
        const QStringList cut = CutTexts(page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));

        // With no axis, choices store nothing and do not mark; numeric edits mark all the same.
        const auto before = Bytes(g_ZelBuffer);
        Choose(rig.list("cmbMode"), 3);
        QTest::mouseClick(rig.box("chkErcOut"), Qt::LeftButton);
        QVERIFY(!rig.Marked());
        Type(rig.edit("edtVel"), QStringLiteral("5"));
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    // The unit comes from the record's raw bytes: markup stays literal text, and bytes that are
    // not UTF-8 are decoded with the local 8-bit codec.
    void refreshShowsTheSelectedRecord_data() {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("perSecond");
        QTest::newRow("PPS") << QByteArray("PPS") << "PPS"
                             << "(PPS)/sec";
        QTest::newRow("mm/s") << QByteArray("mm/s") << "mm/s"
                              << "(mm/s)/sec";
        QTest::newRow("markup is text") << QByteArray("<b>m</b>") << "<b>m</b>"
                                        << "(<b>m</b>)/sec";
        QTest::newRow("31 bytes, no terminator")
            << QByteArray(31, 'u') << QString(31, 'u') << "(" + QString(31, 'u') + ")/sec";
        QTest::newRow("not UTF-8") << QByteArray("\xB5m/s") << QString::fromLocal8Bit("\xB5m/s")
                                   << "(" + QString::fromLocal8Bit("\xB5m/s") + ")/sec";
    }
    void refreshShowsTheSelectedRecord() {
        QFETCH(QByteArray, unit);
        QFETCH(QString, speed);
        QFETCH(QString, perSecond);
        Rig rig(4, 0);
        TZelAxisData& r = g_ZelBuffer.AxisData[2];
        r.HomeMode = 12;
        r.HomePosClrMode = 1;
        r.MioFlags = (1u << mio::OrgLogic) | (1u << mio::ErcOut);
        r.EzCount = -7;
        r.EscDist = 0.1;
        r.HomeOffset = -2.5e-20;
        r.HomeVMode = 0;
        r.HomeVel = 123.25;
        r.HomeAcc = 1e21;
        r.HomeDec = 4;
        r.HomeRevVel = 0.30000000000000004;
        // The min keeps the copy inside SpeedUnit, so a unit that fills the field leaves no
        // terminator and the labels must stop at the field's end.
        std::memcpy(r.SpeedUnit, unit.constData(),
                    std::min<std::size_t>(unit.size() + 1, sizeof r.SpeedUnit));
        const auto before = Bytes(g_ZelBuffer);
        // Selecting the axis is what loads record 2 into the controls. The flags set ORG logic
        // (item 1) and ERC output and leave EZ logic clear (item 0).
        rig.SelectAxis(2);

        QCOMPARE(rig.list("cmbMode")->currentIndex(), 12);
        QCOMPARE(rig.list("cmbHPCM")->currentIndex(), 1);
        QCOMPARE(rig.list("cmbOrgLogic")->currentIndex(), 1);
        QCOMPARE(rig.list("cmbEzLogic")->currentIndex(), 0);
        QCOMPARE(rig.edit("edtEzCount")->text(), QStringLiteral("-7"));
        QCOMPARE(rig.edit("edtEscDist")->text(), QStringLiteral("0.1"));
        QCOMPARE(rig.edit("edtOffset")->text(), QStringLiteral("-2.5E-20"));
        QVERIFY(rig.box("chkErcOut")->isChecked());
        QCOMPARE(rig.list("cmbVMode")->currentIndex(), 0);
        QCOMPARE(rig.edit("edtVel")->text(), QStringLiteral("123.25"));
        QCOMPARE(rig.edit("edtAcc")->text(), QStringLiteral("1E+21"));
        QCOMPARE(rig.edit("edtDec")->text(), QStringLiteral("4"));
        QCOMPARE(rig.edit("edtRevVel")->text(), QStringLiteral("0.3"));
        // Labels 1 and 4 show the speed unit as stored; labels 2 and 3 show it wrapped as
        // "(unit)/sec".
        QCOMPARE(ShownText(rig.label("lblUnit1")), speed);
        QCOMPARE(ShownText(rig.label("lblUnit4")), speed);
        QCOMPARE(ShownText(rig.label("lblUnit2")), perSecond);
        QCOMPARE(ShownText(rig.label("lblUnit3")), perSecond);
        for (const char* name : {"lblUnit1", "lblUnit2", "lblUnit3", "lblUnit4"})
            QCOMPARE(rig.label(name)->textFormat(), Qt::PlainText);
        // Showing the values neither stores them (0.30000000000000004 shows as 0.3) nor marks.
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    // Stored values past either end of their lists (13, -1, 3) select nothing and are not
    // rewritten; only an actual choice stores.
    void storedValuesWithoutAnItemSelectNothing() {
        Rig rig(2, 0);
        g_ZelBuffer.AxisData[1].HomeMode = 13;
        g_ZelBuffer.AxisData[1].HomePosClrMode = -1;
        g_ZelBuffer.AxisData[1].HomeVMode = 3;
        rig.SelectAxis(1);
        for (const char* name : {"cmbMode", "cmbHPCM", "cmbVMode"})
            QCOMPARE(rig.list(name)->currentIndex(), -1);
        QCOMPARE(g_ZelBuffer.AxisData[1].HomeMode, 13);
        QCOMPARE(g_ZelBuffer.AxisData[1].HomePosClrMode, -1);
        QCOMPARE(g_ZelBuffer.AxisData[1].HomeVMode, 3);
        Choose(rig.list("cmbMode"), 4);
        QCOMPARE(g_ZelBuffer.AxisData[1].HomeMode, 4);
    }

    void refreshAfterAxisChangeOpenAndNew() {
        Rig rig(3, 0, 2);
        // The first lambda fills a record, and the second checks the controls against it;
        // FormatReal supplies the expected text for reals such as 0.1 + 0.7, whose double is not
        // exactly 0.8.
        CheckRefreshes(
            rig,
            [](TZelAxisData& r) {
                r.HomeMode = 7;
                r.HomePosClrMode = 2;
                r.MioFlags = 1u << mio::EzLogic;
                r.EzCount = 3;
                r.EscDist = 0.30000000000000004;
                r.HomeVel = 0.1 + 0.7;
                StoreText8(r.SpeedUnit, "deg/s");
            },
            [&](const TZelAxisData& r) {
                QCOMPARE(rig.list("cmbMode")->currentIndex(), r.HomeMode);
                QCOMPARE(rig.list("cmbHPCM")->currentIndex(), r.HomePosClrMode);
                QCOMPARE(rig.list("cmbEzLogic")->currentIndex(), int(GetBits(r.MioFlags, mio::EzLogic, 1)));
                QCOMPARE(rig.edit("edtEzCount")->text(), QString::number(r.EzCount));
                QCOMPARE(rig.edit("edtEscDist")->text(), QString::fromLatin1(FormatReal(r.EscDist).c_str()));
                QCOMPARE(rig.edit("edtVel")->text(), QString::fromLatin1(FormatReal(r.HomeVel).c_str()));
                QCOMPARE(ShownText(rig.label("lblUnit1")), QString::fromLatin1(r.SpeedUnit));
            });
    }

    // A number wider than its edit shows its start, the sign first, after every refresh: a stored real
    // and a stored integer of another axis, and a number the user typed when its axis is shown again.
    // The refresh reports the new text once and stores nothing.
    void aNumberWiderThanItsEditShowsItsStart() {
        Rig rig(3, 0);
        g_ZelBuffer.AxisData[1].HomeOffset = -123456789.125;
        g_ZelBuffer.AxisData[1].EzCount = std::numeric_limits<int32_t>::min();
        // Counts text changes of the offset edit: loading axis 1 must set the new text exactly
        // once.
        QSignalSpy offsetChanges(rig.edit("edtOffset"), &QLineEdit::textChanged);
        const auto before = Bytes(g_ZelBuffer);
        rig.SelectAxis(1);
        QCOMPARE(offsetChanges.count(), 1);
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
        for (const auto& [name, text] :
             {std::pair{"edtOffset", "-123456789.125"}, {"edtEzCount", "-2147483648"}}) {
            QLineEdit* edit = rig.edit(name);
            QCOMPARE(edit->text(), QLatin1String(text));
            QVERIFY2(ShowsItsStart(edit), name);
        }
        // The widest integer fits its field in the forms' font; the real does not.
        QVERIFY(TextOverflows(rig.edit("edtOffset")));

        QLineEdit* offset = rig.edit("edtOffset");
        offset->setFocus();
        // The typed offset is stored at once; switching to axis 0 and back reloads it from the
        // buffer, and it must again show from its start.
        Type(offset, QStringLiteral("-98765432.25"));
        QCOMPARE(g_ZelBuffer.AxisData[1].HomeOffset, -98765432.25);
        rig.SelectAxis(0);
        rig.SelectAxis(1);
        QCOMPARE(offset->text(), QStringLiteral("-98765432.25"));
        QVERIFY(TextOverflows(offset));
        QVERIFY(ShowsItsStart(offset));
    }

    // Each control writes its own field of the selected axis and nothing else, then marks the document.
    void eachControlWritesItsField_data() {
        QTest::addColumn<std::function<void(Rig&)>>("act");
        QTest::addColumn<std::function<void(TZelAxisData&)>>("expect");
        using Act = UserSteps<Rig>::Act;
        using Expect = UserSteps<Rig>::Expect;
        // choose and type build the step that a row performs; WritesOnly then checks that axis 1
        // changed only as the row's Expect describes and that the document is marked.
        const auto choose = UserSteps<Rig>::choose;
        const auto type = UserSteps<Rig>::type;
        QTest::newRow("home mode") << choose("cmbMode", 12) << Expect([](auto& r) { r.HomeMode = 12; });
        QTest::newRow("clear mode") << choose("cmbHPCM", 2) << Expect([](auto& r) { r.HomePosClrMode = 2; });
        QTest::newRow("ORG logic") << choose("cmbOrgLogic", 1)
                                   << Expect([](auto& r) { SetBits(r.MioFlags, 13, 1, 1); });
        QTest::newRow("EZ logic") << choose("cmbEzLogic", 1)
                                  << Expect([](auto& r) { SetBits(r.MioFlags, 8, 1, 1); });
        QTest::newRow("ERC out") << Act([](Rig& r) { QTest::mouseClick(r.box("chkErcOut"), Qt::LeftButton); })
                                 << Expect([](auto& r) { SetBits(r.MioFlags, 7, 1, 1); });
        QTest::newRow("speed mode") << choose("cmbVMode", 1) << Expect([](auto& r) { r.HomeVMode = 1; });
        QTest::newRow("EZ count") << type("edtEzCount", "-12") << Expect([](auto& r) { r.EzCount = -12; });
        QTest::newRow("escape") << type("edtEscDist", "2.5") << Expect([](auto& r) { r.EscDist = 2.5; });
        QTest::newRow("offset") << type("edtOffset", "-1e3") << Expect([](auto& r) { r.HomeOffset = -1000; });
        QTest::newRow("work speed") << type("edtVel", "700") << Expect([](auto& r) { r.HomeVel = 700; });
        QTest::newRow("acceleration") << type("edtAcc", "0.5") << Expect([](auto& r) { r.HomeAcc = 0.5; });
        QTest::newRow("deceleration") << type("edtDec", "9") << Expect([](auto& r) { r.HomeDec = 9; });
        QTest::newRow("reverse speed")
            << type("edtRevVel", "33") << Expect([](auto& r) { r.HomeRevVel = 33; });
    }
    void eachControlWritesItsField() {
        QFETCH(std::function<void(Rig&)>, act);
        QFETCH(std::function<void(TZelAxisData&)>, expect);
        Rig rig(3, 0);
        // A mixed pattern with bits 13, 8 and 7 clear, so setting each logic bit is a visible
        // change and every other bit must survive it.
        g_ZelBuffer.AxisData[1].MioFlags = 0x00A0'5A5Au & ~((1u << 13) | (1u << 8) | (1u << 7));
        rig.SelectAxis(1);
        UserSteps<Rig>::WritesOnly(rig, 1, act, expect);
    }

    void listsAnswerTheKeyboard() {
        Rig rig(2, 1);
        QComboBox* mode = rig.list("cmbMode");
        mode->setFocus();
        // End jumps to the last mode, 12, and stores it for axis 1 alone; axis 0 still holds 0.
        QTest::keyClick(mode, Qt::Key_End);
        QCOMPARE(g_ZelBuffer.AxisData[1].HomeMode, 12);
        QVERIFY(rig.Marked());
        QTest::keyClick(rig.list("cmbOrgLogic"), Qt::Key_Down);
        QCOMPARE(GetBits(g_ZelBuffer.AxisData[1].MioFlags, mio::OrgLogic, 1), 1u);
        QCOMPARE(g_ZelBuffer.AxisData[0].HomeMode, 0);
    }

    // The Tab key walks the controls as they stand, top to bottom and left to right.
    void keyboardOrderFollowsTheArrangement() {
        Rig rig(2, 1);
        const QStringList expected{"cmbMode",    "cmbHPCM",    "cmbOrgLogic", "btnOrgApply", "cmbEzLogic",
                                   "btnEzApply", "edtEzCount", "edtEscDist",  "edtOffset",   "chkErcOut",
                                   "cmbVMode",   "edtVel",     "edtAcc",      "edtDec",      "edtRevVel"};
        // Walks expected.size() Tab steps from the mode list and collects the object names it
        // reaches.
        QCOMPARE(TabOrder(rig.w, rig.list("cmbMode"), expected.size()), expected);
    }

    // Numeric edits mark the document before they look at the text: the last change alone marks it.
    void typingMarksFirst_data() {
        QTest::addColumn<QString>("edit");
        // The changes go one after the other into the emptied edit ("<bs>" is a backspace); `axis` is
        // the selected axis (-1 none), `stored` what axis 1's field holds afterwards.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("stored");
        // clang-format off
        QTest::newRow("minus alone")      << "edtEscDist" << QStringList{"-"}         << 1  << ""  << 10.0;
        // The edits' defaults for axis 1 are 10 for the escape distance and 5000 for the work
        // speed, so these rows show that a lone sign stores nothing and reports nothing.
        QTest::newRow("plus alone")       << "edtVel"     << QStringList{"+"}         << 1  << ""  << 5000.0;
        // Emptying the edit after "3" keeps the stored 3, without a report.
        QTest::newRow("emptied")          << "edtAcc"     << QStringList{"3", "<bs>"} << 1  << ""  << 3.0;
        QTest::newRow("x after 10")       << "edtEscDist" << QStringList{"10", "x"}   << 1
                                          << "'10x' is not a valid floating point value" << 10.0;
        QTest::newRow("offset x after 10") << "edtOffset" << QStringList{"10", "x"}   << 1
                                          << "'10x' is not a valid floating point value" << 10.0;
        // A single change to "1.5" fails the integer conversion, so the count keeps its 0; typed
        // as "1" and then ".5", the count keeps the 1 from the first change.
        QTest::newRow("count 1.5")        << "edtEzCount" << QStringList{"1.5"}       << 1
                                          << "'1.5' is not a valid integer value" << 0.0;
        QTest::newRow("count 1 then .5")  << "edtEzCount" << QStringList{"1", ".5"}   << 1
                                          << "'1.5' is not a valid integer value" << 1.0;
        QTest::newRow("no axis")          << "edtVel"     << QStringList{"7"}         << -1 << ""  << 5000.0;
        // clang-format on
    }
    void typingMarksFirst() {
        QFETCH(QString, edit);
        QFETCH(QStringList, changes);
        QFETCH(int, axis);
        QFETCH(QString, error);
        QFETCH(double, stored);
        Rig rig(3, 0);
        rig.SelectAxis(axis);
        QLineEdit* e = rig.edit(qPrintable(edit));
        e->clear();
        for (qsizetype i = 0; i < changes.size(); ++i) {
            // Save is disabled just before the last change, so the final Marked() proves that
            // change alone marked the document.
            if (i == changes.size() - 1)
                rig.Save()->setEnabled(false);
            if (changes[i] == QLatin1String("<bs>"))
                QTest::keyClick(e, Qt::Key_Backspace);
            else
                e->insert(changes[i]); // one change, as a paste makes it
        }
        QVERIFY(rig.Marked());
        QCOMPARE(rig.desk.boxes.size(), size_t(error.isEmpty() ? 0 : 1));
        if (!error.isEmpty()) {
            QCOMPARE(rig.desk.boxes[0].text, error);
            QCOMPARE(rig.desk.boxes[0].caption, QStringLiteral("ZEL Builder V2"));
        }
        const TZelAxisData& r = g_ZelBuffer.AxisData[1];
        const QHash<QString, double> fields{{"edtEscDist", r.EscDist},
                                            {"edtVel", r.HomeVel},
                                            {"edtAcc", r.HomeAcc},
                                            {"edtOffset", r.HomeOffset},
                                            {"edtEzCount", double(r.EzCount)}};
        QCOMPARE(fields.value(edit), stored);
        // The check is skipped after a backspace, where the joined changes contain the "<bs>"
        // token.
        if (changes.constLast() != QLatin1String("<bs>"))
            QCOMPARE(e->text(), changes.join(QString())); // the edit keeps what was typed
    }

    void toAllWritesEveryDefinedAxisAndOnlyItsBit() {
        Rig rig(3, 1);
        // Axis 1's mask has every bit set except bit 7, and axis 3 lies beyond the three defined
        // axes, so it must keep its mask.
        const uint32_t masks[] = {0x0000'0000u, 0xFFFF'FF7Fu, 0x1234'5600u, 0xABCD'EF01u};
        for (int a = 0; a < 4; ++a)
            g_ZelBuffer.AxisData[a].MioFlags = masks[a];
        rig.ToAll(true);
        // Clicking on and then off must set and then clear bit 7 on axes 0 to 2 and leave their
        // other bits as they were.
        QTest::mouseClick(rig.box("chkErcOut"), Qt::LeftButton);
        for (int a = 0; a < 3; ++a)
            QCOMPARE(g_ZelBuffer.AxisData[a].MioFlags, masks[a] | (1u << 7));
        QCOMPARE(g_ZelBuffer.AxisData[3].MioFlags, masks[3]); // not a defined axis
        QTest::mouseClick(rig.box("chkErcOut"), Qt::LeftButton);
        for (int a = 0; a < 3; ++a)
            QCOMPARE(g_ZelBuffer.AxisData[a].MioFlags, masks[a] & ~(1u << 7));

        Type(rig.edit("edtEzCount"), QStringLiteral("42"));
        for (int a = 0; a < 3; ++a)
            QCOMPARE(g_ZelBuffer.AxisData[a].EzCount, 42);
        QCOMPARE(g_ZelBuffer.AxisData[3].EzCount, 0);
    }

    // With "to all" on but no defined axes, choices and edits still mark the document yet write no
    // bytes, and a typed "x" is never converted, so no box appears.
    void toAllWithoutAxesMarksAndSendsNothing() {
        Rig rig(0, -1);
        rig.ToAll(true);
        const auto before = Bytes(g_ZelBuffer);
        Choose(rig.list("cmbHPCM"), 1);
        QVERIFY(rig.Marked());
        rig.Save()->setEnabled(false);
        QTest::mouseClick(rig.box("chkErcOut"), Qt::LeftButton);
        QVERIFY(rig.Marked());
        rig.Save()->setEnabled(false);
        Type(rig.edit("edtEscDist"), QStringLiteral("x")); // never converted: no error
        QVERIFY(rig.Marked());
        rig.fake.calls.clear();
        rig.click("btnOrgApply");
        rig.click("btnEzApply");
        QVERIFY(rig.fake.calls.empty());
        QVERIFY(rig.desk.boxes.empty());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    // Apply sends the list's current item for the selected axis as (axis, bit, value), storing
    // nothing and not marking; here EZ sends 1 on bit 8 and ORG sends 0 on bit 13.
    void applySendsTheListAndStopsAtTheFirstFailure() {
        Rig rig(3, 2);
        Choose(rig.list("cmbEzLogic"), 1);
        const auto before = Bytes(g_ZelBuffer);
        rig.Save()->setEnabled(false);
        rig.fake.calls.clear();
        rig.click("btnEzApply");
        rig.click("btnOrgApply");
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(2,8,1)", "qmxCfgSetMioProperty(2,13,0)"}));

        rig.fake.calls.clear();
        rig.ToAll(true);
        rig.list("cmbOrgLogic")->setCurrentIndex(1); // sent as the list shows it, stored or not
        // With "to all", axes are sent in order 0, 1, 2. The failure with code 11 on axis 1 stops
        // the loop before axis 2, and the error is shown once through the library, with the page
        // as its parent.
        rig.fake.FailWhen("qmxCfgSetMioProperty(1,13,1)", 11);
        rig.click("btnOrgApply");
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(0,13,1)", "qmxCfgSetMioProperty(1,13,1)",
                                           "qmxErrShowLast"}));
        QCOMPARE(rig.fake.errShownWith, std::vector<void*>{static_cast<QWidget*>(rig.page())});
        QVERIFY(rig.desk.boxes.empty());
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    void applyWithoutTheLibraryShowsTheLoadFailure() {
        Rig rig(2, 0);
        // With the library unloaded, neither button calls it, and each of the two clicks shows the
        // same load-failure box.
        FakeQmx::Unload();
        rig.fake.calls.clear();
        rig.click("btnOrgApply");
        rig.click("btnEzApply");
        QVERIFY(rig.fake.calls.empty());
        QCOMPARE(rig.desk.boxes.size(), size_t(2));
        for (const auto& box : rig.desk.boxes) {
            QCOMPARE(box.text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
            QCOMPARE(box.caption, QStringLiteral("File Error"));
            QVERIFY(box.icon == platform::Icon::Stop);
        }
    }
};

QTEST_MAIN(TfrmMotSetHomeTest)
#include "TfrmMotSetHomeTest.moc"
