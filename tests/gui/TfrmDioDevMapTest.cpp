/*
 * Tests the digital-I/O device map page, reached through TfrmMain over FakeQmx and a
 * ScriptedDesktop. FakeQmx reports the installed boards and records library calls; ScriptedDesktop
 * records message boxes and returns scripted answers. The page shows the document's map,
 * g_ZelBuffer.DioDevMap, in ListView1 and the installed boards in ListView2. Each case builds a
 * Machine, sets the document path and map, and shows the page. It then clicks buttons or calls
 * page methods and checks the list rows, the map, the recorded boxes and the Save state.
 */
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <memory>

#include "DevMapTestSupport.h"
#include "FakeQmx.h"
#include "GuiSupport.h"
#include "TextFit.h"
#include "devices/TfrmDioDevMap.h"
#include "mainwindow/TfrmMain.h"

using namespace devmaptest;

namespace {

// A main window (which creates the page) over a faked library and a scripted desktop, showing this page.
struct Machine {
    // The fake is created before the window, so the window starts with the library in place. With
    // `library` false no fake exists, and the cases treat that as a missing library.
    explicit Machine(const TDioDevMap& installed, bool library = true) {
        if (library) {
            fake = std::make_unique<FakeQmx>();
            fake->installedDio = installed;
        }
        w = std::make_unique<TfrmMain>();
        page = w->m_frmDioDevMap;
        defined = page->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        installedList = page->findChild<QTreeWidget*>(QStringLiteral("ListView2"));
    }
    // Shows the window, waits until it is exposed, then selects item 1 of category 0 in the
    // category tree, which brings up this page.
    void ShowPage() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        Navigate(0, 1);
        QVERIFY(page->isVisible());
    }
    void Click(const char* button) {
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Selecting another item leaves this page, which is what hands its map on, as
    // hidingThePageHandsItsMapOverOnce checks.
    void Navigate(int category, int index) {
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(category)->child(index));
    }

    // Members are destroyed in reverse order, so the window goes before the desktop and the fake
    // it uses.
    std::unique_ptr<FakeQmx> fake;
    ScriptedDesktop desk;
    std::unique_ptr<TfrmMain> w;
    TfrmDioDevMap* page = nullptr;
    QTreeWidget* defined = nullptr;
    QTreeWidget* installedList = nullptr;
};

// Compares the two maps byte for byte.
bool SameMap(const TDioDevMap& a, const TDioDevMap& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TfrmDioDevMapTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void showListsChannelRangesSlotsAndStateImages() {
        // Each tuple reads model, instance, slot, input count, first input, output count, first
        // output.
        Machine m(DioMap({{PM702, 0, 1, 0, 0, 64, 0}, {PM704, 0, 2, 32, 0, 32, 64}}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.DioDevMap =
            DioMap({{PM704, 0, 9, 32, 0, 32, 0}, {PM702, 0, 9, 0, 32, 64, 32}, {PM703, 0, 9, 64, 32, 0, 96}});
        m.ShowPage();

        QCOMPARE(Headers(m.defined),
                 QStringList({"No.", "Model", "Instance", "Slot", "Number of D/I", "Number of D/O"}));
        QCOMPARE(Headers(m.installedList), Headers(m.defined));
        // A defined board takes the slot of the installed board with the same model and instance,
        // so PM704 and PM702 show 2 and 1 instead of 9. PM703 has no match and shows Invalid.
        QCOMPARE(Rows(m.defined),
                 QStringList({"0|VARN-PM704|0|2|32 (0 ~ 31)|32 (0 ~ 31)", "1|VARN-PM702|0|1|0|64 (32 ~ 95)",
                              "2|VARN-PM703|0|Invalid|64 (32 ~ 95)|0"}));
        QCOMPARE(StateImage(m.defined, 0), QStringLiteral("green"));
        QCOMPARE(StateImage(m.defined, 2), QStringLiteral("red"));
        // The matched slot is written back into the map, and the unmatched board gets -1.
        QCOMPARE(g_ZelBuffer.DioDevMap.Items[0].nSlot, 2);
        QCOMPARE(g_ZelBuffer.DioDevMap.Items[2].nSlot, -1);
        // The installed list writes a range as count : #first ~ #last and zero channels as None,
        // where the defined list writes count (first ~ last) and 0.
        QCOMPARE(Rows(m.installedList), QStringList({"0|VARN-PM702|0|1|None|64 : #0 ~ #63",
                                                     "1|VARN-PM704|0|2|32 : #0 ~ #31|32 : #64 ~ #95"}));
        // Showing the page selects no row and does not mark the document.
        QCOMPARE(SelectedRow(m.defined), -1);
        QVERIFY(!SaveEnabled(*m.w));
        QCOMPARE(m.page->pos(), QPoint(235, 121));
    }

    void widestCellsAreShownWhole() {
        Machine m(DioMap({}));
        g_ZelBuffer.DioDevMap = DioMap({{0xD724, 15, 0, 48, 0, 48, 0}, {QX808, 0, 0, 0, 48, 12, 48}});
        m.ShowPage();
        QCOMPARE(Row(m.defined, 0), QStringLiteral("0|VARN-PM724|15|Invalid|48 (0 ~ 47)|48 (0 ~ 47)"));
        // The largest instance and the Invalid slot must fit their columns in both rows.
        QCOMPARE(CutCells(m.defined, 0).join(QLatin1Char('|')), QString());
        QCOMPARE(CutCells(m.defined, 1).join(QLatin1Char('|')), QString());
    }

    // Sixteen boards with the longest texts each column can hold: both lists show every cell and header
    // whole, the last column included, and neither scrolls sideways.
    void bothListsShowTheirLongestTextsWhole() {
        TDioDevMap installed{};
        TDioDevMap defined{};
        // Every board carries the widest values: installed instances 0 to 15 with slot INT16_MIN,
        // defined instance UINT16_MAX, and 64 channels from 960, so the ranges end at 1023.
        for (int d = 0; d < kMaxDevices; ++d) {
            installed.Items[d] = DioMap({{0xD724, uint16_t(d), INT16_MIN, 64, 960, 64, 960}}).Items[0];
            defined.Items[d] = DioMap({{QX804a, UINT16_MAX, 0, 64, 960, 64, 960}}).Items[0];
        }
        installed.nNumDevs = defined.nNumDevs = kMaxDevices;
        Machine m(installed);
        g_ZelBuffer.DioDevMap = defined;
        m.ShowPage();
        QCOMPARE(Row(m.defined, 15),
                 QStringLiteral("15|VARN-QX804a|65535|Invalid|64 (960 ~ 1023)|64 (960 ~ 1023)"));
        QCOMPARE(Row(m.installedList, 15),
                 QStringLiteral("15|VARN-PM724|15|-32768|64 : #960 ~ #1023|64 : #960 ~ #1023"));
        // CutColumns measures every row, so row 15 counts even when it is scrolled out of view.
        QCOMPARE(CutColumns(m.defined).join(QStringLiteral("; ")), QString());
        QCOMPARE(CutColumns(m.installedList).join(QStringLiteral("; ")), QString());
    }

    void renewAsksNothingAndCopiesTheInstalledBoards() {
        Machine m(DioMap({{PM714, 0, 3, 48, 0, 48, 0}, {QX804, 0, 4, 6, 48, 6, 48}}));
        g_ZelBuffer.DioDevMap = DioMap({{PM702, 0, 0, 0, 0, 64, 0}});
        g_ZelBuffer.dwDiLogic[0] = 0xA5A5A5A5;
        m.ShowPage();
        const TDioDevMap before = g_ZelBuffer.DioDevMap;
        // Without a document path, renew only shows the File Error box and leaves the map
        // unchanged.
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("No file was opened!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(SameMap(g_ZelBuffer.DioDevMap, before));

        SetDocumentPath("/tmp/doc.zel2");
        // With a path, renew replaces the map with the two installed boards: 48 + 6 = 54 input and
        // 54 output channels.
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1)); // no question on this page
        const TDioDevMap& map = g_ZelBuffer.DioDevMap;
        QCOMPARE(map.nNumDevs, 2);
        QCOMPARE(map.nTotalDi, 54);
        QCOMPARE(map.nTotalDo, 54);
        QCOMPARE(map.Items[1].dwSdkInfo, uint32_t(0x2001));
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-PM714|0|3|48 (0 ~ 47)|48 (0 ~ 47)",
                                               "1|VARN-QX804|0|4|6 (48 ~ 53)|6 (48 ~ 53)"}));
        // Renew selects the first row, leaves the logic words alone and marks the document for
        // saving.
        QCOMPARE(SelectedRow(m.defined), 0);
        QCOMPARE(g_ZelBuffer.dwDiLogic[0], 0xA5A5A5A5u);
        QVERIFY(SaveEnabled(*m.w));
    }

    void deleteAndMovesRenumberTheChannels() {
        Machine m(DioMap({}));
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.DioDevMap =
            DioMap({{PM703, 0, 0, 64, 0, 0, 0}, {PM704, 0, 0, 32, 64, 32, 0}, {PM703, 1, 0, 64, 96, 0, 32}});
        m.ShowPage();
        // Delete with nothing selected only reports that no item is selected.
        m.Click("btnDelete");
        QCOMPARE(m.desk.boxes.back().text, QStringLiteral("No item is selected!"));

        ClickRow(m.defined, 2);
        // Moving row 2 (PM703 instance 1) up puts it above PM704 and renumbers the inputs in the
        // new order: 0~63, 64~127, 128~159. PM704's outputs start at 0, since it is the only board
        // with outputs.
        m.Click("btnUp");
        QCOMPARE(SelectedRow(m.defined), 1);
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-PM703|0|Invalid|64 (0 ~ 63)|0",
                                               "1|VARN-PM703|1|Invalid|64 (64 ~ 127)|0",
                                               "2|VARN-PM704|0|Invalid|32 (128 ~ 159)|32 (0 ~ 31)"}));

        ClickRow(m.defined, 0);
        // The scripted OK confirms the delete question.
        m.desk.answers = {platform::IDOK};
        m.Click("btnDelete");
        QCOMPARE(m.desk.boxes.back().text, QStringLiteral("Will you delete selected item?"));
        // Removing the first PM703 moves the rest down: 64 + 32 = 96 inputs and 32 outputs, and
        // the selection is cleared.
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-PM703|0|Invalid|64 (0 ~ 63)|0",
                                               "1|VARN-PM704|0|Invalid|32 (64 ~ 95)|32 (0 ~ 31)"}));
        QCOMPARE(g_ZelBuffer.DioDevMap.nTotalDi, 96);
        QCOMPARE(g_ZelBuffer.DioDevMap.nTotalDo, 32);
        QCOMPARE(SelectedRow(m.defined), -1);
    }

    void appendRefusesASeventeenthBoard() {
        Machine m(DioMap({}));
        SetDocumentPath("/tmp/doc.zel2");
        m.ShowPage();
        // With no installed board, the appended PM704 gets no slot and shows Invalid.
        m.page->AddItem(PM704, 32, 32);
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-PM704|0|Invalid|32 (0 ~ 31)|32 (0 ~ 31)"}));
        QVERIFY(SaveEnabled(*m.w));

        // The refresh comes first, and the case then expects Save to be off after the refused add.
        m.w->RefreshAllPages();
        // Only the count is raised to kMaxDevices. That alone must make the next add show the
        // Error box and leave the map unchanged byte for byte.
        g_ZelBuffer.DioDevMap.nNumDevs = kMaxDevices;
        const TDioDevMap before = g_ZelBuffer.DioDevMap;
        m.page->AddItem(PM704, 32, 32);
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("It exceeds maximum number of devices!"));
        QCOMPARE(m.desk.boxes[0].caption, QStringLiteral("Error"));
        QVERIFY(m.desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(SameMap(g_ZelBuffer.DioDevMap, before));
        QVERIFY(!SaveEnabled(*m.w));
    }

    void hidingThePageHandsItsMapOverOnce() {
        Machine m(DioMap({}));
        m.ShowPage();
        // Earlier calls are cleared, so only the calls made while leaving the page are counted.
        m.fake->calls.clear();
        m.Navigate(3, 0); // input logic
        // Exactly one call is expected, recorded with argument 1.
        QCOMPARE(m.fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>({"qmxAdvInitFromZelBuffer_MapOnly(1)"}));
    }

    void missingLibraryShowsNoInstalledBoardAndEveryBoardInvalid() {
        Machine m(DioMap({}), /*library=*/false);
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.DioDevMap = DioMap({{PM704, 0, 2, 32, 0, 32, 0}});
        m.ShowPage();
        // Without the library nothing is installed, so every defined board shows Invalid with the
        // red image, and its slot is written as -1.
        QCOMPARE(m.installedList->topLevelItemCount(), 0);
        QCOMPARE(Rows(m.defined), QStringList({"0|VARN-PM704|0|Invalid|32 (0 ~ 31)|32 (0 ~ 31)"}));
        QCOMPARE(StateImage(m.defined, 0), QStringLiteral("red"));
        QCOMPARE(g_ZelBuffer.DioDevMap.Items[0].nSlot, -1);

        TDioDevMap map = DioMap({{PM704, 0, 2, 32, 0, 32, 0}});
        // ResetWithInstalled without the library empties the given map: no boards and no channels.
        m.page->ResetWithInstalled(&map);
        QCOMPARE(map.nNumDevs, 0);
        QCOMPARE(map.nTotalDi, 0);
        // Leaving the page without the library shows no message box.
        m.Navigate(0, 0);
        QVERIFY(m.desk.boxes.empty());
    }

    void renewWithoutTheLibraryKeepsTheMap() {
        Machine m(DioMap({}), /*library=*/false);
        SetDocumentPath("/tmp/doc.zel2");
        g_ZelBuffer.DioDevMap = DioMap({{PM704, 0, 2, 32, 0, 32, 0}});
        m.ShowPage();
        const TDioDevMap before = g_ZelBuffer.DioDevMap;
        m.Click("btnReset");
        QCOMPARE(m.desk.boxes.size(), size_t(1));
        // Renew without the library reports the library file that failed to load and leaves both
        // the map and the list as they were.
        QCOMPARE(m.desk.boxes[0].text, QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!"));
        QCOMPARE(std::memcmp(&g_ZelBuffer.DioDevMap, &before, sizeof before), 0);
        QCOMPARE(m.defined->topLevelItemCount(), 1);
    }
};

QTEST_MAIN(TfrmDioDevMapTest)
#include "TfrmDioDevMapTest.moc"
