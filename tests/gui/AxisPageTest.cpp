// The pattern every per-axis page shares, exercised through a minimal page built on it: one real-valued
// edit, one two-item list in a bit of MioFlags and one Apply of that list.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <cstring>
#include <vector>

#include "AxisPageSupport.h"
#include "axispages/AxisPage.h"

namespace {

// A minimal page on the shared base: its edit is bound to Vel, its two-item list to the SdLogic
// bit of MioFlags, and Apply sends the list's index as the SdLogic property. refreshes counts
// every SetUiAll call, so a test can see exactly when a refresh happened.
class PatternPage : public TAxisPage {
public:
    // The edit starts as "1", so a test's setText with any other text emits textChanged and
    // reaches RealChange. Starting hidden means the first show is the one a test makes, which the
    // first test counts as one refresh.
    PatternPage(QWidget* owner, EditMarking marking) : TAxisPage(owner, marking) {
        edit = new QLineEdit(QStringLiteral("1"), this);
        list = new QComboBox(this);
        list->addItems({QStringLiteral("Normal Open (A)"), QStringLiteral("Normal Close (B)")});
        connect(edit, &QLineEdit::textChanged, this, [this] { RealChange(edit, &TZelAxisData::Vel); });
        // Bound to activated, not to index changes: a bare setCurrentIndex, as the Apply tests use
        // to pick a value, stores nothing. Only Choose, which emits activated, stores.
        connect(list, &QComboBox::activated, this,
                [this] { BitsChange(list, &TZelAxisData::MioFlags, mio::SdLogic); });
        hide();
    }
    // The count rises even when no record is selected. The Updating guard keeps the textChanged
    // that ShowReal causes from storing or marking, as refreshDoesNotCountAsAnEdit checks.
    void SetUiAll() override {
        ++refreshes;
        TZelAxisData* rec = SelectedRecord();
        if (!rec)
            return;
        Updating updating(this);
        ShowReal(edit, rec->Vel);
        // Reads one bit, so the index shown is 0 or 1: bit set selects "Normal Close (B)".
        ShowItem(list, GetBits(rec->MioFlags, mio::SdLogic, 1));
    }
    void GenerateCode(std::FILE*, int) override {}
    // The fake records this as "qmxCfgSetMioProperty(axis,15,index)". The tests below show it
    // serves the selected axis or -1 when none is selected. With To All it serves each defined
    // axis up to record 63 and stops at the first failing call.
    void Apply() { ApplyMioProperty(list, MioProperty::SdLogic); }

    QLineEdit* edit;
    QComboBox* list;
    int refreshes = 0;
};

using Marking = TAxisPage::EditMarking;

} // namespace

class AxisPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    // Vel is set after selection and before show, so "0.1" in the edit can only come from the
    // refresh that show triggers.
    void showPlacesInsideShape1AndRefreshes() {
        AxisPageRig rig(2);
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.w.UpdateAxisList();
        rig.SelectAxis(1);
        g_ZelBuffer.AxisData[1].Vel = 0.1;
        page.show();
        // The page's fixed place inside the main window, in window coordinates.
        QCOMPARE(page.geometry(), QRect(399, 157, 372, 405));
        QCOMPARE(page.refreshes, 1);
        QCOMPARE(page.edit->text(), QStringLiteral("0.1"));
        // Filling the controls neither stores nor marks.
        QCOMPARE(g_ZelBuffer.AxisData[1].Vel, 0.1);
        QVERIFY(!rig.Marked());
    }

    // The two markings differ only for texts that store nothing. BeforeText marks on any change,
    // even "", "-", "+" or no selected axis. WithStore leaves those unmarked. "x" shows the error
    // box under both markings, yet with WithStore it marks for one axis and does not mark across
    // four axes with To All. With no axes, "x" marks without an error, since nothing is converted.
    void numericEditStoresAndMarks_data() {
        QTest::addColumn<int>("marking");
        QTest::addColumn<bool>("toAll");
        QTest::addColumn<int>("axes");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("error");
        const int before = int(Marking::BeforeText), with = int(Marking::WithStore);
        // clang-format off
        QTest::newRow("basic empty")          << before << false << 4 << 1  << ""  << false << true  << false;
        QTest::newRow("basic minus")          << before << false << 4 << 1  << "-" << false << true  << false;
        QTest::newRow("basic plus")           << before << false << 4 << 1  << "+" << false << true  << false;
        QTest::newRow("basic not a number")   << before << false << 4 << 1  << "x" << false << true  << true;
        QTest::newRow("basic number")         << before << false << 4 << 1  << "5" << true  << true  << false;
        QTest::newRow("basic no axis")        << before << false << 4 << -1 << "5" << false << true  << false;
        QTest::newRow("basic all, none")      << before << true  << 0 << -1 << "x" << false << true  << false;
        QTest::newRow("basic all, bad")       << before << true  << 4 << 1  << "x" << false << true  << true;
        QTest::newRow("basic all, number")    << before << true  << 4 << 1  << "5" << true  << true  << false;
        QTest::newRow("speed empty")          << with   << false << 4 << 1  << ""  << false << false << false;
        QTest::newRow("speed minus")          << with   << false << 4 << 1  << "-" << false << false << false;
        QTest::newRow("speed plus")           << with   << false << 4 << 1  << "+" << false << false << false;
        QTest::newRow("speed not a number")   << with   << false << 4 << 1  << "x" << false << true  << true;
        QTest::newRow("speed number")         << with   << false << 4 << 1  << "5" << true  << true  << false;
        QTest::newRow("speed no axis")        << with   << false << 4 << -1 << "5" << false << false << false;
        QTest::newRow("speed all, none")      << with   << true  << 0 << -1 << "x" << false << true  << false;
        QTest::newRow("speed all, bad")       << with   << true  << 4 << 1  << "x" << false << false << true;
        QTest::newRow("speed all, number")    << with   << true  << 4 << 1  << "5" << true  << true  << false;
        // clang-format on
    }
    void numericEditStoresAndMarks() {
        QFETCH(int, marking);
        QFETCH(bool, toAll);
        QFETCH(int, axes);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QFETCH(bool, stored);
        QFETCH(bool, marked);
        QFETCH(bool, error);

        // UpdateAxisList fills the axis list, so SelectAxis has rows to pick from.
        AxisPageRig rig(axes);
        PatternPage page(&rig.w, Marking(marking));
        rig.w.UpdateAxisList();
        rig.SelectAxis(selected);
        rig.ToAll(toAll);
        const auto before = Bytes(g_ZelBuffer);

        // setText emits textChanged directly, the same path typing takes.
        page.edit->setText(text);

        QCOMPARE(rig.Marked(), marked);
        QCOMPARE(rig.desk.boxes.size(), size_t(error ? 1 : 0));
        if (error) {
            QCOMPARE(rig.desk.boxes[0].text, QStringLiteral("'x' is not a valid floating point value"));
            QCOMPARE(rig.desk.boxes[0].caption, QStringLiteral("ZEL Builder V2"));
            QVERIFY(rig.desk.boxes[0].icon == platform::Icon::Stop);
        }
        // The expected image is the bytes from before, with Vel set to 5 in every target record:
        // the selected axis, or each of the `axes` defined axes with To All.
        TZelData_V2 expected;
        std::memcpy(&expected, before.data(), sizeof expected);
        if (stored) {
            for (int a = 0; a < axes; ++a)
                if (toAll || a == selected)
                    expected.AxisData[a].Vel = 5.0;
        }
        QVERIFY(Bytes(g_ZelBuffer) == Bytes(expected));
        // Even a refused text stays in the edit; the store is skipped, the text is not reverted.
        QCOMPARE(page.edit->text(), text); // the edit keeps what was typed
    }

    // A value whose shown text the edit already holds is not converted back from that (rounded) text: with
    // "To All", axes that show the new text keep their bytes, the others take the value.
    void anEditLeavesValuesThatShowItsTextAsTheyAre() {
        AxisPageRig rig(4);
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.w.UpdateAxisList();
        rig.SelectAxis(2);
        rig.ToAll(true);
        // 0.1 + 0.2 is 0.30000000000000004. At 16 significant digits this is shown as "0.3", yet
        // it compares unequal to the double 0.3.
        const double rounded = 0.1 + 0.2; // shown as "0.3", but not the double 0.3
        g_ZelBuffer.AxisData[0].Vel = rounded;
        auto expected = g_ZelBuffer;
        expected.AxisData[1].Vel = expected.AxisData[2].Vel = expected.AxisData[3].Vel = 0.3;
        page.edit->setText(QStringLiteral("0.3"));
        QVERIFY(g_ZelBuffer.AxisData[0].Vel == rounded); // exactly: QCOMPARE would forgive the rounding
        QVERIFY(Bytes(g_ZelBuffer) == Bytes(expected));
        QVERIFY(rig.Marked());
        QVERIFY(rig.desk.boxes.empty());
    }

    // With WithStore and no axis selected, a choice writes no record and does not mark.
    void listChangeServesTargetsAndMarksAfterwards() {
        AxisPageRig rig(4);
        PatternPage page(&rig.w, Marking::WithStore);
        rig.w.UpdateAxisList();

        rig.SelectAxis(-1);
        Choose(page.list, 1);
        QVERIFY(!rig.Marked());
        for (const auto& rec : g_ZelBuffer.AxisData)
            QCOMPARE(GetBits(rec.MioFlags, mio::SdLogic, 1), 0u);

        rig.SelectAxis(2);
        // All bits are set, so the comparison below proves that choosing index 0 clears only the
        // SdLogic bit.
        g_ZelBuffer.AxisData[2].MioFlags = 0xFFFFFFFF;
        Choose(page.list, 0);
        QCOMPARE(g_ZelBuffer.AxisData[2].MioFlags, 0xFFFFFFFFu & ~(1u << mio::SdLogic)); // other bits stay
        QCOMPARE(g_ZelBuffer.AxisData[1].MioFlags, 0u);
        QVERIFY(rig.Marked());
    }

    // Zero axes with To All: there is no record to write, yet the change still marks.
    void toAllWithoutAxesStillMarks() {
        AxisPageRig rig(0);
        PatternPage page(&rig.w, Marking::WithStore);
        rig.ToAll(true);
        const auto before = Bytes(g_ZelBuffer);
        Choose(page.list, 1);
        QVERIFY(rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    void toAllNeverPassesTheLastRecord() {
        // 100 axes over boards of 8 make ceil(100/8) = 13 boards. The document holds 64 records,
        // so every record takes 7 and none past the last is touched.
        AxisPageRig rig(100); // 13 boards: more axes than the document holds
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.ToAll(true);
        auto expected = g_ZelBuffer;
        for (auto& rec : expected.AxisData)
            rec.Vel = 7.0;
        page.edit->setText(QStringLiteral("7"));
        QVERIFY(Bytes(g_ZelBuffer) == Bytes(expected));

        page.list->setCurrentIndex(1);
        page.Apply();
        // Apply likewise stops at record 63: 64 calls, the last one for axis 63 with index 1.
        QCOMPARE(rig.fake.Calls("qmxCfgSetMioProperty").size(), size_t(64));
        QCOMPARE(rig.fake.calls.back(), std::string("qmxCfgSetMioProperty(63,15,1)"));
    }

    void refreshDoesNotCountAsAnEdit() {
        AxisPageRig rig(2);
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.w.UpdateAxisList();
        rig.SelectAxis(0);
        g_ZelBuffer.AxisData[0].Vel = 3.0;
        SetBits(g_ZelBuffer.AxisData[0].MioFlags, mio::SdLogic, 1, 1);
        const auto before = Bytes(g_ZelBuffer);
        page.SetUiAll();
        QCOMPARE(page.edit->text(), QStringLiteral("3"));
        QCOMPARE(page.list->currentIndex(), 1);
        QVERIFY(!rig.Marked());
        QVERIFY(Bytes(g_ZelBuffer) == before);
    }

    // The fake fails the call for axis 2 with status 9. Axes 3 and 4 are never called, and the
    // page itself is passed to qmxErrShowLast as the owner of the error display.
    void applyStopsAtTheFirstFailingAxis() {
        AxisPageRig rig(5);
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.ToAll(true);
        page.list->setCurrentIndex(1);
        rig.fake.FailWhen("qmxCfgSetMioProperty(2,15,1)", 9);
        const auto before = Bytes(g_ZelBuffer);
        page.Apply();
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(0,15,1)", "qmxCfgSetMioProperty(1,15,1)",
                                           "qmxCfgSetMioProperty(2,15,1)", "qmxErrShowLast"}));
        QCOMPARE(rig.fake.errShownWith, std::vector<void*>{static_cast<QWidget*>(&page)});
        QVERIFY(rig.desk.boxes.empty()); // the library speaks for itself
        // A failed Apply writes nothing to the document and does not mark it.
        QVERIFY(Bytes(g_ZelBuffer) == before);
        QVERIFY(!rig.Marked());
    }

    void applyServesTheSelectedAxisOrPassesNone() {
        AxisPageRig rig(3);
        PatternPage page(&rig.w, Marking::BeforeText);
        rig.w.UpdateAxisList();
        rig.SelectAxis(2);
        page.Apply();
        rig.SelectAxis(-1);
        page.Apply();
        QCOMPARE(rig.fake.calls,
                 (std::vector<std::string>{"qmxCfgSetMioProperty(2,15,0)", "qmxCfgSetMioProperty(-1,15,0)"}));

        rig.fake.calls.clear();
        // DefineAxes(0) with To All leaves no target: Apply makes no call and shows no box.
        AxisPageRig::DefineAxes(0);
        rig.ToAll(true);
        page.Apply();
        QVERIFY(rig.fake.calls.empty());
        QVERIFY(rig.desk.boxes.empty());
    }

    // Once the library is unloaded, Apply makes no call and shows its own Stop box with the "File
    // Error" caption.
    void applyWithoutTheLibraryOnlyTellsSo() {
        AxisPageRig rig(3);
        PatternPage page(&rig.w, Marking::BeforeText);
        FakeQmx::Unload();
        page.Apply();
        QVERIFY(rig.fake.calls.empty());
        QCOMPARE(rig.desk.boxes.size(), size_t(1));
        QCOMPARE(rig.desk.boxes[0].text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
        QCOMPARE(rig.desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(rig.desk.boxes[0].icon == platform::Icon::Stop);
    }
};

QTEST_MAIN(AxisPageTest)
#include "AxisPageTest.moc"
