/*
 * Checks the event page, whose fifteen boxes each map through their "Tag" property to one bit of
 * the selected axis's IntMask in g_ZelBuffer. The kBoxes table gives the expected caption and bit
 * of CheckBox1 to CheckBox15, and kBoxBits is their union. Tests click the boxes and compare masks
 * for the selected axis and, with ToAll, for every defined axis. Other tests show that bits
 * without a box survive every click and still reach the generated code.
 */
#include <QCheckBox>
#include <QtTest>
#include <cstdio>
#include <string>

#include "AxisPageSupport.h"
#include "TextFit.h"
#include "axispages/TfrmMotSetEvent.h"

namespace {
// One row of expected data: a box caption and the IntMask bit number stored in its Tag.
struct EventBox {
    const char* caption;
    int bit;
};
// CheckBox1 to CheckBox15.
const EventBox kBoxes[] = {
    {"Normal stop", 0},
    {"Successive start of the next operation", 1},
    {"Start of acceleration", 4},
    {"End of acceleration", 5},
    {"Start of deceleration", 6},
    {"End of deceleration", 7},
    {"Position error comparator out", 10},
    {"General comparator out", 11},
    {"Position trigger comparator (CMP output triggered)", 12},
    {"Counter clear(CLR) input signal turned ON", 13},
    {"Latch (LTC) input signal turned ON", 14},
    {"Origine(ORG) input signal turned ON", 15},
    {"Slow-down(SD) input signal turned ON", 16},
    {"External-drive(DR) input signal turned ON", 17},
    {"STA input signal turned ON", 18},
};
// The bits that have a box.
constexpr uint32_t kBoxBits = 0x0007'FCF3u;

// Returns a pointer into one static string, so the result is valid only until the next call and is
// always used at once.
const char* BoxName(int k) {
    static std::string name;
    name = "CheckBox" + std::to_string(k);
    return name.c_str();
}
} // namespace

class TfrmMotSetEventTest : public QObject {
    Q_OBJECT

    using Rig = OnePageRig<TfrmMotSetEvent, 5>;

    // A click on the box's square (a box wider than its text does not take clicks past the text).
    static void Click(Rig& rig, int k) {
        QCheckBox* box = rig.box(BoxName(k));
        // The click lands 6 pixels in, at mid-height, so it hits the box square, whatever the box
        // width.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void formHoldsTheBoxesWithTheirBits() {
        // No axes and no selection, so every box shows the form's own unchecked state.
        Rig rig(0, -1);
        auto* page = rig.page();
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), QRect(399, 157, 372, 405));
        QCOMPARE(page->findChildren<QCheckBox*>().size(), qsizetype(15));
        uint32_t bits = 0;
        for (int k = 1; k <= 15; ++k) {
            QCheckBox* box = rig.box(BoxName(k));
            QCOMPARE(box->text(), QString::fromLatin1(kBoxes[k - 1].caption));
            // The Tag property carries the bit number that the box toggles.
            QCOMPARE(box->property("Tag"), QVariant(kBoxes[k - 1].bit));
            QVERIFY(!box->isChecked());
            bits |= 1u << kBoxes[k - 1].bit;
        }
        // The bits gathered from all fifteen boxes must equal kBoxBits exactly, so no bit is
        // shared or missing.
        QCOMPARE(bits, kBoxBits);
        // One box a row, from top to bottom, except that boxes 3-4, 5-6 and 7-8 share theirs.
        int rows = 0, lastY = -1;
        for (int k = 1; k <= 15; ++k) {
            const QRect g = rig.box(BoxName(k))->geometry();
            // Box 4, 6 or 8 sits on the same row as the box before it and lies wholly to its
            // right.
            if (k == 4 || k == 6 || k == 8) {
                const QRect left = rig.box(BoxName(k - 1))->geometry();
                QCOMPARE(g.y(), left.y());
                QVERIFY(g.left() > left.right());
            } else {
                QVERIFY(g.y() > lastY);
                lastY = g.y();
                ++rows;
            }
            QVERIFY(page->rect().contains(g));
        }
        QCOMPARE(rows, 12);
        // CutTexts lists any caption that does not fit; the joined list becomes the failure
        // message.
        const QStringList cut = CutTexts(page);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // Each box sets and clears its own bit of the selected axis's mask and no other.
    void eachBoxTogglesItsBit() {
        Rig rig(3, 1);
        // Axis 1 starts with every bit without a box set. Selecting axis 2 and then axis 1 makes
        // the page refresh from that preset mask.
        g_ZelBuffer.AxisData[1].IntMask = ~kBoxBits;
        rig.SelectAxis(2);
        rig.SelectAxis(1);
        for (int k = 1; k <= 15; ++k) {
            const uint32_t bit = 1u << kBoxes[k - 1].bit;
            // Save is disabled before each round, so Marked proves that this click marked the
            // document.
            rig.Save()->setEnabled(false);
            Click(rig, k);
            QCOMPARE(g_ZelBuffer.AxisData[1].IntMask, ~kBoxBits | bit);
            QVERIFY(rig.Marked());
            Click(rig, k);
            QCOMPARE(g_ZelBuffer.AxisData[1].IntMask, ~kBoxBits);
        }
        QCOMPARE(g_ZelBuffer.AxisData[0].IntMask, 0u);
        QCOMPARE(g_ZelBuffer.AxisData[2].IntMask, 0u);
    }

    void endOfDecelerationOnAxisTwoSetsBitSevenOnly() {
        Rig rig(4, 2);
        const auto before = Bytes(g_ZelBuffer);
        // Box 6 is "End of deceleration", which owns bit 7.
        Click(rig, 6);
        QVERIFY(rig.Marked());
        TZelData_V2 expected;
        // The expected buffer is rebuilt from the snapshot bytes, and only axis 2's mask is then
        // changed.
        std::memcpy(&expected, before.data(), sizeof expected);
        expected.AxisData[2].IntMask = 1u << 7;
        QVERIFY(Bytes(g_ZelBuffer) == Bytes(expected));
    }

    void toAllClearsTheBitInEveryAxisAndKeepsTheirOtherBits() {
        Rig rig(3, 1);
        // Axis 3 gets a mask too, though only axes 0 to 2 are defined, to show that ToAll leaves
        // it alone.
        const uint32_t masks[] = {0x0000'0001u, 0xFFFF'FFFFu, 0x0004'0085u, 0x0000'0001u};
        for (int a = 0; a < 4; ++a)
            g_ZelBuffer.AxisData[a].IntMask = masks[a];
        rig.SelectAxis(0);
        rig.SelectAxis(1);
        rig.ToAll(true);
        // Box 1 is checked from axis 1's all-ones mask. The click clears bit 0 on every defined
        // axis and keeps the rest of each mask.
        QVERIFY(rig.box("CheckBox1")->isChecked());
        Click(rig, 1);
        for (int a = 0; a < 3; ++a)
            QCOMPARE(g_ZelBuffer.AxisData[a].IntMask, masks[a] & ~1u);
        QCOMPARE(g_ZelBuffer.AxisData[3].IntMask, masks[3]); // not a defined axis
        QVERIFY(rig.Marked());
        // The boxes keep showing the selected axis.
        for (int k = 2; k <= 15; ++k)
            QVERIFY(rig.box(BoxName(k))->isChecked());
    }

    // A bit without a box (2, 3, 8, 9, 19 to 31) is shown nowhere, no click changes it, and the sample
    // code writes it.
    void bitsWithoutABoxSurviveEveryClick() {
        Rig rig(2, 0);
        // Axis 0 holds only bit 2, which has no box, so the refresh leaves every box unchecked.
        const uint32_t foreign = ~kBoxBits;
        g_ZelBuffer.AxisData[0].IntMask = 1u << 2;
        g_ZelBuffer.AxisData[1].IntMask = foreign;
        rig.SelectAxis(1);
        rig.SelectAxis(0);
        for (int k = 1; k <= 15; ++k)
            QVERIFY(!rig.box(BoxName(k))->isChecked());
        rig.ToAll(true);
        // With ToAll, the first pass sets each box bit on both axes, and the second pass clears
        // them again, so axis 1 goes to all ones and back while its bits without a box never
        // change.
        for (int k = 1; k <= 15; ++k)
            Click(rig, k);
        QCOMPARE(g_ZelBuffer.AxisData[0].IntMask, (1u << 2) | kBoxBits);
        QCOMPARE(g_ZelBuffer.AxisData[1].IntMask, 0xFFFF'FFFFu);
        for (int k = 1; k <= 15; ++k)
            Click(rig, k);
        QCOMPARE(g_ZelBuffer.AxisData[0].IntMask, 1u << 2);
        QCOMPARE(g_ZelBuffer.AxisData[1].IntMask, foreign);

        std::FILE* f = std::tmpfile();
        QVERIFY(f);
        // Code generated for axis 0 must carry bit 2, which no box shows.
        rig.page()->GenerateCode(f, 0);
        std::rewind(f);
        char text[1024] = {};
        const size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        QVERIFY2(std::string(text, n).find("qmxIntSetMask (0, 0x4);") != std::string::npos, text);
    }

    void refreshAfterAxisChangeOpenAndNew() {
        Rig rig(3, 0, 2);
        // The record edit mixes bits with a box (7 and 18) and bits without one (3 and 31). The
        // check compares every box with its bit in the record.
        CheckRefreshes(
            rig, [](TZelAxisData& r) { r.IntMask = 0x8000'0000u | (1u << 7) | (1u << 18) | (1u << 3); },
            [&](const TZelAxisData& r) {
                for (int k = 1; k <= 15; ++k)
                    QCOMPARE(rig.box(BoxName(k))->isChecked(), GetBits(r.IntMask, kBoxes[k - 1].bit, 1) != 0);
            });
    }

    void withoutAnAxisAClickWritesNothing() {
        Rig rig(3, 1);
        g_ZelBuffer.AxisData[1].IntMask = 1u << 10;
        rig.SelectAxis(0);
        rig.SelectAxis(1);
        // Axis -1 leaves nothing selected. Box 7 (bit 10) stays checked from axis 1 through the
        // SetUiAll call.
        rig.SelectAxis(-1);
        const auto before = Bytes(g_ZelBuffer);
        rig.page()->SetUiAll(); // nothing selected: the boxes keep their state
        QVERIFY(rig.box("CheckBox7")->isChecked());
        Click(rig, 7);
        QVERIFY(!rig.box("CheckBox7")->isChecked()); // toggled on screen only
        QVERIFY(!rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    void toAllWithoutAxesMarksAndWritesNothing() {
        Rig rig(0, -1);
        // With ToAll and no axes, a click marks the document yet writes no byte. The no-selection
        // case above marks nothing.
        rig.ToAll(true);
        const auto before = Bytes(g_ZelBuffer);
        Click(rig, 9);
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }
};

QTEST_MAIN(TfrmMotSetEventTest)
#include "TfrmMotSetEventTest.moc"
