#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <memory>

#include "DevMapTestSupport.h"
#include "FakeQmx.h"
#include "GuiSupport.h"
#include "TextFit.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmMotDevMap.h"
#include "mainwindow/TfrmMain.h"
#include "motionlib/QmxBinding.h"

using namespace devmaptest;

namespace {

// A main window (which creates the page) over a faked library and a scripted desktop.
struct Machine {
    // With library false no FakeQmx is created, so the page runs without any library; fake then
    // stays null, and neither fake nor Enumerations may be used.
    explicit Machine(const TMotDevMap& installed, bool library = true) {
        if (library) {
            // The fake must exist and hold its installed map before the window is built, because
            // the window's page already enumerates while being constructed.
            fake = std::make_unique<FakeQmx>();
            fake->installedMot = installed;
        }
        w = std::make_unique<TfrmMain>();
        // The page and both lists belong to the window, so these pointers stay valid only as long
        // as w lives.
        page = w->m_frmMotDevMap;
        // ListView1 lists the document's map and ListView2 the boards the library reports as
        // installed.
        defined = page->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        installedList = page->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
    }
    void Show() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void Click(const char* button) {
        // Looks the button up by object name, such as btnReset, btnDelete, btnUp or btnDown.
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void Navigate(int category, int index) {
        // category picks a top-level entry of the category tree and index one of its children; (0,
        // 1) is the digital-I/O map page.
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(category)->child(index));
    }
    // Every recorded qmxAdvEnumMotDevices call, which counts how often the page asked the library
    // for installed boards.
    std::vector<std::string> Enumerations() const { return fake->Calls("qmxAdvEnumMotDevices"); }

    // Members are destroyed in reverse order, so the window goes first, then the desktop, then the
    // fake; the window can still reach both while it closes.
    std::unique_ptr<FakeQmx> fake;
    ScriptedDesktop desk;
    std::unique_ptr<TfrmMain> w;
    TfrmMotDevMap* page = nullptr;
    QTreeWidget* defined = nullptr;
    QTreeWidget* installedList = nullptr;
};

// Writes prefix plus index into the names of axes from to to-1, cut to the name field's size:
// NameAxes(0, 12, "Mine") gives Mine0 .. Mine11. The tests use this to tell kept names apart from
// default "AxisN" names.
void NameAxes(int from, int to, const char* prefix) {
    for (int a = from; a < to; ++a)
        std::snprintf(g_ZelBuffer.AxisData[a].Name, sizeof g_ZelBuffer.AxisData[a].Name, "%s%d", prefix, a);
}

QString AxisName(int a) {
    return QString::fromLatin1(g_ZelBuffer.AxisData[a].Name);
}

// Compares every byte, so any change counts, including pSdkInfo or items past nNumDevs.
bool SameMap(const TMotDevMap& a, const TMotDevMap& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. g_ZelBuffer belongs to the whole
// process, so each test sets the map fields it relies on itself.
class TfrmMotDevMapTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    // A defined board shows its installed slot only when a board of the same model and instance is
    // installed with a slot of zero or more. Otherwise it shows "Invalid" and a red image. The
    // page also writes the slot back into the document: 7 becomes 2 for a matching board, and -1
    // for one with no match.
    void showListsBothMapsWithSlotsAndStateImages() {
        // Each MotMap entry reads as {model, instance, slot, axes, first axis}. For example,
        // {QX804, 0, 2, 4, 0} renders as "4 : #0 ~ #3", the count followed by the first and last
        // axis (0 + 4 - 1).
        Machine m(MotMap({{QX804, 0, 2, 4, 0}, {QX808, 0, -3, 8, 4}, {QX802, 0, 5, 0, 12}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap =
            MotMap({{QX804, 0, 7, 4, 0}, {QX804, 1, 7, 4, 4}, {QX808, 0, 7, 8, 8}, {QX802, 0, 7, 0, 16}});
        m.Show();

        QCOMPARE(Headers(m.defined), QStringList({"No.", "Model", "Instance", "Slot", "Number of Axes"}));
        QCOMPARE(Headers(m.installedList), Headers(m.defined));
        QCOMPARE(Rows(m.defined),
                 QStringList({"0|VARN-QX804|0|2|4 : #0 ~ #3", "1|VARN-QX804|1|Invalid|4 : #4 ~ #7",
                              "2|VARN-QX808|0|Invalid|8 : #8 ~ #15", "3|VARN-QX802|0|5|0"}));
        QCOMPARE(StateImage(m.defined, 0), QStringLiteral("green"));
        QCOMPARE(StateImage(m.defined, 1), QStringLiteral("red"));
        QCOMPARE(StateImage(m.defined, 2),
                 QStringLiteral("red")); // a reported negative slot is not installed
        QCOMPARE(StateImage(m.defined, 3), QStringLiteral("green"));
        const auto& items = g_ZelBuffer.MotDevMap.Items;
        // The installed slot -3 is copied as it is, although it shows as "Invalid".
        QCOMPARE(items[0].nSlot, 2);
        QCOMPARE(items[1].nSlot, -1);
        QCOMPARE(items[2].nSlot, -3);
        QCOMPARE(items[3].nSlot, 5);

        // With no axes, the installed list shows "None" where the defined list shows "0".
        QCOMPARE(Rows(m.installedList),
                 QStringList({"0|VARN-QX804|0|2|4 : #0 ~ #3", "1|VARN-QX808|0|-3|8 : #4 ~ #11",
                              "2|VARN-QX802|0|5|None"}));
        QCOMPARE(StateImage(m.installedList, 0), QStringLiteral("none"));
        QCOMPARE(SelectedRow(m.defined), -1);
        QVERIFY(!SaveEnabled(*m.w)); // writing the slots is not an edit
        QVERIFY(m.desk.boxes.empty());
        // The page sits at a fixed place inside the main window.
        QCOMPARE(m.page->pos(), QPoint(235, 121));
    }

    void widestCellsAreShownWhole() {
        Machine m(MotMap({}));
        // Instance 15 and an unknown-to-motion model id make the widest cells; CutCells returning
        // nothing means no cell is drawn cut.
        g_ZelBuffer.MotDevMap = MotMap({{QX804a, 15, 0, 8, 56}, {0xD724, 0, 0, 8, 64}});
        m.Show();
        QCOMPARE(Row(m.defined, 0), QStringLiteral("0|VARN-QX804a|15|Invalid|8 : #56 ~ #63"));
        QCOMPARE(CutCells(m.defined, 0).join(QLatin1Char('|')), QString());
        QCOMPARE(CutCells(m.defined, 1).join(QLatin1Char('|')), QString());
    }

    // Sixteen boards with the longest texts each column can hold: both lists show every cell and header
    // whole, the last column included, and neither scrolls sideways.
    void bothListsShowTheirLongestTextsWhole() {
        TMotDevMap installed{};
        TMotDevMap defined{};
        for (int d = 0; d < kMaxDevices; ++d) {
            // These are the extremes of each column: slot INT16_MIN, instance UINT16_MAX, and
            // first axis 120, so the range runs to #127.
            installed.Items[d] = MotMap({{QX804a, uint16_t(d), INT16_MIN, 8, uint16_t(120)}}).Items[0];
            defined.Items[d] = MotMap({{QX804a, UINT16_MAX, 0, 8, uint16_t(120)}}).Items[0];
        }
        installed.nNumDevs = defined.nNumDevs = kMaxDevices;
        defined.Items[0].wDevId = 0xD724; // a digital-I/O model's name in the motion map
        Machine m(installed);
        g_ZelBuffer.MotDevMap = defined;
        m.Show();
        QCOMPARE(Row(m.defined, 15), QStringLiteral("15|VARN-QX804a|65535|Invalid|8 : #120 ~ #127"));
        QCOMPARE(Row(m.installedList, 15), QStringLiteral("15|VARN-QX804a|15|-32768|8 : #120 ~ #127"));
        QCOMPARE(CutColumns(m.defined).join(QStringLiteral("; ")), QString());
        QCOMPARE(CutColumns(m.installedList).join(QStringLiteral("; ")), QString());
    }

    // A count of 40, beyond kMaxDevices, must be clamped to the 16 items the map holds; row 15
    // then starts at axis 2 * 15 = 30.
    void damagedCountShowsSixteenBoards() {
        Machine m(MotMap({}));
        for (int d = 0; d < kMaxDevices; ++d)
            g_ZelBuffer.MotDevMap.Items[d] = MotMap({{QX802, uint16_t(d), 0, 2, uint16_t(2 * d)}}).Items[0];
        g_ZelBuffer.MotDevMap.nNumDevs = 40;
        m.page->SetUiAll();
        QCOMPARE(m.defined->topLevelItemCount(), 16);
        QCOMPARE(Row(m.defined, 15), QStringLiteral("15|VARN-QX802|15|Invalid|2 : #30 ~ #31"));
    }

    // No document path is set here, so Renew shows only the file error and asks no question.
    void renewWithoutDocumentPathOnlyComplains() {
        Machine m(MotMap({{QX808, 0, 0, 8, 0}}));
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}});
        const TMotDevMap before = g_ZelBuffer.MotDevMap;
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1)); // no question follows
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("No file was opened!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(m.desk.boxes[0].buttons == platform::Buttons::OK);
        QVERIFY(SameMap(g_ZelBuffer.MotDevMap, before));
    }

    // The scripted desktop hands out desk.answers in order, one per box; IDCANCEL here declines
    // the renew question.
    void renewCancelledChangesNothing() {
        Machine m(MotMap({{QX808, 0, 0, 8, 0}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}});
        m.page->SetUiAll();
        const TMotDevMap before = g_ZelBuffer.MotDevMap;
        m.desk.answers = {platform::IDCANCEL};
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text,
                 QStringLiteral("Will you renew device-map with currently installed devices?"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("Message"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Question);
        QVERIFY(m.desk.boxes[0].buttons == platform::Buttons::OKCancel);
        QVERIFY(SameMap(g_ZelBuffer.MotDevMap, before));
        QVERIFY(!SaveEnabled(*m.w));
    }

    // The old map uses 4 axes (one QX804), and the new one uses 8 + 4 = 12. Names below 4 are
    // kept, names 4 .. 11 become defaults, and names from 12 on are not touched. After the renew,
    // row 0 is selected and Save is enabled.
    void renewCopiesInstalledBoardsAndDefaultsOnlyTheAddedAxes() {
        Machine m(MotMap({{QX808, 0, 1, 8, 0}, {QX804, 0, 0, 4, 8}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}});
        NameAxes(0, 16, "Mine");
        m.desk.answers = {platform::IDOK};
        m.Click("btnReset");

        const TMotDevMap& map = g_ZelBuffer.MotDevMap;
        QCOMPARE(map.nNumDevs, 2);
        QCOMPARE(map.Items[0].wDevId, QX808);
        QCOMPARE(map.Items[0].pSdkInfo, uint64_t(0x1000)); // the library's value travels with the board
        QCOMPARE(map.Items[1].nFirstAxis, 8);
        QCOMPARE(Rows(m.defined),
                 QStringList({"0|VARN-QX808|0|1|8 : #0 ~ #7", "1|VARN-QX804|0|0|4 : #8 ~ #11"}));
        QCOMPARE(AxisName(3), QStringLiteral("Mine3")); // below the old count: kept
        QCOMPARE(AxisName(4), QStringLiteral("Axis4")); // old count 4 .. new count 11: defaults
        QCOMPARE(AxisName(11), QStringLiteral("Axis11"));
        QCOMPARE(AxisName(12), QStringLiteral("Mine12"));
        QCOMPARE(SelectedRow(m.defined), 0);
        QVERIFY(SaveEnabled(*m.w));
    }

    // Renewing to an empty map clears the rows and the selection, but leaves every axis name as it
    // was, since the new count does not exceed the old one.
    void renewWithNothingInstalledEmptiesTheMapAndTouchesNoAxis() {
        Machine m(MotMap({}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}, {QX808, 0, 0, 8, 4}});
        NameAxes(0, 12, "Mine");
        m.Show();
        ClickRow(m.defined, 1);
        m.desk.answers = {platform::IDOK};
        m.Click("btnReset");
        QCOMPARE(g_ZelBuffer.MotDevMap.nNumDevs, 0);
        QCOMPARE(m.defined->topLevelItemCount(), 0);
        QCOMPARE(SelectedRow(m.defined), -1);
        QCOMPARE(AxisName(0), QStringLiteral("Mine0"));
        QCOMPARE(AxisName(11), QStringLiteral("Mine11"));
        QVERIFY(SaveEnabled(*m.w));
    }

    // Delete first checks that a row is selected and shows an error box if none is. It then asks
    // for confirmation and changes nothing on Cancel, keeping the selection. On OK, the remaining
    // boards move up: first axes are packed again as 0 and 8, and the second QX804 drops from
    // instance 1 to 0.
    void deleteAsksThenClosesTheInstanceGap() {
        Machine m(MotMap({}));
        SetDocumentPath("/tmp/doc.zel2");
        m.Click("btnDelete");
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("No item is selected!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);

        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}, {QX808, 0, 0, 8, 4}, {QX804, 1, 0, 4, 12}});
        m.Show();
        ClickRow(m.defined, 0);
        const TMotDevMap before = g_ZelBuffer.MotDevMap;
        m.desk.answers = {platform::IDCANCEL};
        m.Click("btnDelete");
        QCOMPARE(m.desk.boxes.size(), size_t(2));
        QCOMPARE(m.desk.boxes[1].text, QStringLiteral("Will you delete selected item?"));
        QCOMPARE(m.desk.boxes[1].caption, QStringLiteral("Message"));
        QVERIFY(m.desk.boxes[1].icon == platform::Icon::Question);
        QVERIFY(m.desk.boxes[1].buttons == platform::Buttons::OKCancel);
        QVERIFY(SameMap(g_ZelBuffer.MotDevMap, before));
        QVERIFY(!SaveEnabled(*m.w));
        QCOMPARE(SelectedRow(m.defined), 0);

        m.desk.answers = {platform::IDOK};
        m.Click("btnDelete");
        QCOMPARE(Rows(m.defined),
                 QStringList({"0|VARN-QX808|0|Invalid|8 : #0 ~ #7", "1|VARN-QX804|0|Invalid|4 : #8 ~ #11"}));
        QCOMPARE(SelectedRow(m.defined), -1);
        QVERIFY(SaveEnabled(*m.w));
    }

    // The real question box, pressed: OK (by mouse or Enter) goes on, Escape stops.
    void renewAndDeleteGoOnAfterOkOfTheRealBox() {
        Machine m(MotMap({{QX808, 0, 0, 8, 0}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 0, 4, 0}, {QX802, 0, 0, 2, 4}});
        m.Show();
        // The scripted hook is removed, so real QMessageBox dialogs open and desk records nothing
        // from here on.
        platform::SetMessageBoxHook({}); // the real box from here on
        // A box the step leaves open is ended with its first button, so that a failure cannot hang.
        const auto endIfOpen = [](QMessageBox* box) {
            // Lets the pressed key or click take effect before deciding whether the box is still
            // open.
            QCoreApplication::processEvents();
            if (box->isVisible())
                QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
        };
        const auto press = [endIfOpen](Qt::Key key) {
            // Click blocks inside the modal box's own event loop, so the key is queued with a zero
            // timer; it fires inside that loop, once the box is active.
            QTimer::singleShot(0, [key, endIfOpen] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QWidget* focus = QApplication::focusWidget();
                if (!box)
                    return;
                // The key goes to the focused widget if it lies in the box, otherwise to the box
                // itself.
                QTest::keyClick(focus && focus->window() == box ? focus : box, key);
                endIfOpen(box);
            });
        };
        const auto clickOk = [endIfOpen] {
            QTimer::singleShot(0, [endIfOpen] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                endIfOpen(box);
            });
        };

        ClickRow(m.defined, 0);
        // Escape closes the delete question without deleting, so both boards remain.
        press(Qt::Key_Escape);
        m.Click("btnDelete");
        QCOMPARE(g_ZelBuffer.MotDevMap.nNumDevs, 2);
        // OK deletes the selected QX804 row, and the QX802 row moves up to start at axis 0.
        clickOk();
        m.Click("btnDelete");
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-QX802|0|Invalid|2 : #0 ~ #1"}));

        // Return presses the renew box's default button, which renews the map to the single
        // installed QX808 at slot 0.
        press(Qt::Key_Return);
        m.Click("btnReset");
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-QX808|0|0|8 : #0 ~ #7"}));
        QVERIFY(SaveEnabled(*m.w));
    }

    void upAndDownMoveTheSelectedBoard() {
        Machine m(MotMap({}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX802, 0, 0, 2, 0}, {QX804, 0, 0, 4, 2}, {QX808, 0, 0, 8, 6}});
        m.Show();
        const TMotDevMap before = g_ZelBuffer.MotDevMap;

        // Up with no row selected, Down with no row selected, Up on the first row and Down on the
        // last row all change nothing. They show no box, leave Save off and keep the selection.
        m.Click("btnUp"); // nothing selected
        m.Click("btnDown");
        ClickRow(m.defined, 0);
        m.Click("btnUp"); // first row
        ClickRow(m.defined, 2);
        m.Click("btnDown"); // last row
        QVERIFY(SameMap(g_ZelBuffer.MotDevMap, before));
        QVERIFY(m.desk.boxes.empty());
        QVERIFY(!SaveEnabled(*m.w));
        QCOMPARE(SelectedRow(m.defined), 2);

        // Moving QX808 above QX804 packs the first axes again: QX802 takes 0..1, QX808 takes 2..9,
        // and QX804 takes 10..13.
        m.Click("btnUp");
        QCOMPARE(SelectedRow(m.defined), 1);
        QCOMPARE(Row(m.defined, 1), QStringLiteral("1|VARN-QX808|0|Invalid|8 : #2 ~ #9"));
        QCOMPARE(Row(m.defined, 2), QStringLiteral("2|VARN-QX804|0|Invalid|4 : #10 ~ #13"));
        QVERIFY(SaveEnabled(*m.w));

        // Moving it back puts QX808 after QX804, at 2 + 4 = 6 .. 13.
        m.Click("btnDown");
        QCOMPARE(SelectedRow(m.defined), 2);
        QCOMPARE(Row(m.defined, 2), QStringLiteral("2|VARN-QX808|0|Invalid|8 : #6 ~ #13"));
        QVERIFY(m.desk.boxes.empty());
    }

    void appendRefreshesAndMarksButRefusesASeventeenthBoard() {
        Machine m(MotMap({{QX804, 0, 3, 4, 0}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX808, 0, 0, 6, 0}});
        NameAxes(0, 12, "Mine");
        m.Show();
        // The new QX804 follows a six-axis QX808, so it starts at axis 6 and covers 6..9, which
        // get default names. It matches installed QX804 instance 0, so it shows slot 3 and green.
        // AddItem selects nothing.
        m.page->AddItem(QX804, 4);
        QCOMPARE(Row(m.defined, 1), QStringLiteral("1|VARN-QX804|0|3|4 : #6 ~ #9"));
        QCOMPARE(StateImage(m.defined, 1), QStringLiteral("green"));
        QCOMPARE(AxisName(5), QStringLiteral("Mine5"));
        QCOMPARE(AxisName(6), QStringLiteral("Axis6"));
        QCOMPARE(AxisName(10), QStringLiteral("Mine10"));
        QCOMPARE(SelectedRow(m.defined), -1);
        QVERIFY(SaveEnabled(*m.w));

        // Save is turned off again so that the refusal below can be checked as making no edit.
        m.w->RefreshAllPages(); // disables Save again
        for (int d = 0; d < kMaxDevices; ++d)
            g_ZelBuffer.MotDevMap.Items[d] = MotMap({{QX802, uint16_t(d), 0, 2, uint16_t(2 * d)}}).Items[0];
        g_ZelBuffer.MotDevMap.nNumDevs = kMaxDevices;
        // A copy of the whole buffer, to check that the refused addition changes nothing anywhere
        // in it, not only in the map.
        const auto image = std::make_unique<TZelData_V2>(g_ZelBuffer);
        m.page->AddItem(QX804, 4);
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("It exceeds maximum number of devices!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(m.desk.boxes[0].buttons == platform::Buttons::OK);
        QVERIFY(std::memcmp(image.get(), &g_ZelBuffer, sizeof g_ZelBuffer) == 0);
        QVERIFY(!SaveEnabled(*m.w));
    }

    void hidingThePageHandsItsMapOverOnce() {
        Machine m(MotMap({}));
        m.Show();
        // Only the calls caused by the navigation below are counted.
        m.fake->calls.clear();
        m.Navigate(0, 1); // digital-I/O map: the motion page is hidden, not edited
        // The recorded sequence shows the argument follows the page that is left: 0 when leaving
        // the motion map and 1 when leaving the digital-I/O map. Showing a page makes no call.
        QCOMPARE(m.fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>({"qmxAdvInitFromZelBuffer_MapOnly(0)"}));
        m.Navigate(0, 0);
        m.Navigate(1, 0);
        QCOMPARE(m.fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>({"qmxAdvInitFromZelBuffer_MapOnly(0)",
                                           "qmxAdvInitFromZelBuffer_MapOnly(1)",
                                           "qmxAdvInitFromZelBuffer_MapOnly(0)"}));
    }

    // Minimising, restoring and closing call neither the hand-over nor the enumeration.
    void minimisingOrClosingTheWindowIsNoHandOver() {
        Machine m(MotMap({}));
        m.Show();
        m.fake->calls.clear();
        m.w->showMinimized();
        m.w->showNormal();
        m.w->close();
        QVERIFY(m.fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").empty());
        QVERIFY(m.Enumerations().empty());
    }

    void failedEnumerationIsRetriedUntilOneSucceeds() {
        FakeQmx fake;
        fake.installedMot = MotMap({{QX804, 0, 4, 4, 0}});
        // The next two enumerations fail: the one made while the window is built, and the first
        // SetUiAll.
        fake.FailNext("qmxAdvEnumMotDevices", 7, 2);
        ScriptedDesktop desk;
        TfrmMain w; // the page's first enumeration fails
        TfrmMotDevMap* page = w.m_frmMotDevMap;
        auto* defined = page->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        auto* installed = page->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
        // After a failed enumeration the page keeps no valid installed list.
        QCOMPARE(page->m_nInstalledValid, 0);

        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 9, 4, 0}});
        page->SetUiAll(); // fails again: the board shows as not installed
        QCOMPARE(Row(defined, 0), QStringLiteral("0|VARN-QX804|0|Invalid|4 : #0 ~ #3"));
        QCOMPARE(g_ZelBuffer.MotDevMap.Items[0].nSlot, -1);

        // The third call succeeds. Slots are written at once, but the installed list is filled
        // only when the page is shown.
        page->SetUiAll(); // succeeds during a refresh: the slot at once, the installed list only at a show
        QCOMPARE(Row(defined, 0), QStringLiteral("0|VARN-QX804|0|4|4 : #0 ~ #3"));
        QCOMPARE(installed->topLevelItemCount(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(Rows(installed), QStringList({"0|VARN-QX804|0|4|4 : #0 ~ #3"}));
        page->SetUiAll();
        // Three calls in all, so neither the show nor this SetUiAll enumerates again.
        QCOMPARE(fake.Calls("qmxAdvEnumMotDevices").size(), size_t(3)); // never again once valid
    }

    void resetWithInstalledTriesOneEnumerationFirst() {
        FakeQmx fake;
        fake.installedMot = MotMap({{QX808, 0, 1, 8, 0}});
        fake.FailNext("qmxAdvEnumMotDevices", 7, 1);
        ScriptedDesktop desk;
        TfrmMain w;
        TMotDevMap map = MotMap({{QX804, 0, 0, 4, 0}, {QX802, 0, 0, 2, 4}});
        // The window's enumeration takes the one failure. ResetWithInstalled, having no valid
        // list, enumerates once more and succeeds, then replaces the given map with the installed
        // QX808.
        w.m_frmMotDevMap->ResetWithInstalled(&map);
        QCOMPARE(fake.Calls("qmxAdvEnumMotDevices").size(), size_t(2));
        QCOMPARE(map.nNumDevs, 1);
        QCOMPARE(map.Items[0].wDevId, QX808);
        QCOMPARE(map.Items[0].nNumAxes, 8);
    }

    void missingLibraryShowsNoInstalledBoardAndRenewIsRefused() {
        Machine m(MotMap({}), /*library=*/false);
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.MotDevMap = MotMap({{QX804, 0, 2, 4, 0}, {QX808, 0, 3, 8, 4}});
        NameAxes(0, 12, "Mine");
        m.Show();
        // Without a library nothing is installed, so every defined board shows "Invalid" and has
        // -1 written as its slot.
        QCOMPARE(m.installedList->topLevelItemCount(), 0);
        QCOMPARE(Rows(m.defined),
                 QStringList({"0|VARN-QX804|0|Invalid|4 : #0 ~ #3", "1|VARN-QX808|0|Invalid|8 : #4 ~ #11"}));
        QCOMPARE(g_ZelBuffer.MotDevMap.Items[1].nSlot, -1);

        // Without the library there are no installed boards to renew from: the map stays as it is.
        const TMotDevMap before = g_ZelBuffer.MotDevMap;
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);
        QCOMPARE(std::memcmp(&g_ZelBuffer.MotDevMap, &before, sizeof before), 0);
        QCOMPARE(m.defined->topLevelItemCount(), 2);
        QCOMPARE(AxisName(0), QStringLiteral("Mine0"));
        QVERIFY(!SaveEnabled(*m.w));
        // With no library, leaving the page shows no further box.
        m.Navigate(0, 1); // the hand-over has nothing to call
        QCOMPARE(m.desk.boxes.size(), size_t(1));
    }

    // No fake: the stand-in library's default machine, through the real binding.
    void realLibraryReportsTheSimulatedBoards() {
        qunsetenv("QMXSDK_SIM_BOARDS");
        QCOMPARE(qmxLoadDllFrom(QMXSDK_PATH), 1);
        {
            ScriptedDesktop desk;
            TfrmMain w;
            SetDocumentPath("/tmp/doc.zel2");
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto* page = w.m_frmMotDevMap;
            auto* installed = page->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
            auto* defined = page->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            QCOMPARE(Rows(installed),
                     QStringList({"0|VARN-QX804|0|0|4 : #0 ~ #3", "1|VARN-QX808|0|1|8 : #4 ~ #11"}));
            desk.answers = {platform::IDOK};
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnReset")), Qt::LeftButton);
            // After renewing, the defined list shows exactly the installed boards.
            QCOMPARE(Rows(defined), Rows(installed));
            QCOMPARE(StateImage(defined, 1), QStringLiteral("green"));

            // Opens the digital-I/O map page, whose installed list comes from the same library.
            w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(0)->child(1));
            auto* dioInstalled = w.m_frmDioDevMap->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
            QCOMPARE(Rows(dioInstalled), QStringList({"0|VARN-PM704|0|2|32 : #0 ~ #31|32 : #0 ~ #31",
                                                      "1|VARN-PM702|0|3|None|64 : #32 ~ #95"}));
            QCOMPARE(desk.boxes.size(), size_t(1)); // the renew question only
        }
        // Unloads the library and clears its entry points, so the process leaves no library bound
        // behind.
        qmxUnloadDll();
        qmxClearEntryPoints();
    }
};

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TfrmMotDevMapTest)
#include "TfrmMotDevMapTest.moc"
