/*
 * Drives the main window's navigation tree and axis list through direct selection, mouse clicks
 * and key presses, then checks which single page is visible, whether the axis panel and code
 * buttons show, and which message boxes came up. Each test builds a fresh TfrmMain inside a
 * ScriptedDesktop, which records message boxes in boxes and answers file dialogs from fileNames,
 * and stops the window's timer before acting. Axis counts are written straight into
 * g_ZelBuffer.MotDevMap by DefineAxes, and the window reads them when it next rebuilds its axis
 * list. Setting m_nFileSize to 88456, the size of the older-layout file one test writes, puts the
 * window in the state where choosing another item is refused with a message.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

#include "GuiSupport.h"
#include "TextFit.h"
#include "TfrmMainFixture.h"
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
#include "mainwindow/TfrmMain.h"

namespace {

// The basic I/O page, counting the refreshes that act (those that find an axis selected).
class CountingBasicPage : public TfrmMotSetBasic {
public:
    using TfrmMotSetBasic::TfrmMotSetBasic;
    // Counts first, then runs the base refresh, so the page still behaves like the real Basic I/O
    // page.
    void SetUiAll() override {
        // Refreshes run while no axis is selected (GetAxisSel() below zero) are left out of the
        // count.
        if (frmMain->GetAxisSel() >= 0)
            ++refreshes;
        TfrmMotSetBasic::SetUiAll();
    }
    // Tests reset this to zero just before the change they measure, so refreshes from earlier
    // navigation are not counted.
    int refreshes = 0;
};

} // namespace

// Item indices follow the tree: category 0 holds the two device maps, 1 the title page, 2 the six
// motion pages with General first, and 3 the two logic pages.
class TfrmMainNavigationTest : public QObject {
    Q_OBJECT

    static QTreeWidgetItem* Item(TfrmMain& w, int category, int index) {
        // The category and index must name an existing row; nothing here checks the range.
        return w.CategoryButtons1()->topLevelItem(category)->child(index);
    }
    // Replaces the whole device map: the count is reset, then one device is appended per entry
    // with consecutive first-axis numbers. For {4, 4} the devices start at axes 0 and 4, giving 8
    // axes.
    static void DefineAxes(std::initializer_list<int> counts) {
        auto& map = g_ZelBuffer.MotDevMap;
        map.nNumDevs = 0;
        int first = 0;
        for (int n : counts) {
            // nNumDevs is used as the slot before it is incremented, so devices fill slots 0, 1, 2
            // in order.
            auto& it = map.Items[map.nNumDevs++];
            it.wDevId = 0xC804;
            it.nNumAxes = static_cast<uint16_t>(n);
            it.nFirstAxis = static_cast<uint16_t>(first);
            // A running sum, so each device starts where the previous one ended.
            first += n;
        }
    }

    // All eleven pages in one fixed order, used to install the Show filters and to check that only
    // the page on view is visible.
    static QList<QWidget*> Pages(TfrmMain& w) {
        return {w.m_frmMotDevMap,   w.m_frmDioDevMap,  w.m_frmTitleMot,    w.m_frmMotSetGen,
                w.m_frmMotSetBasic, w.m_frmMotSetHome, w.m_frmMotSetSpeed, w.m_frmMotSetEvent,
                w.m_frmMotSetAdv,   w.m_frmDiLogic,    w.m_frmDoLogic};
    }
    // The page of an item of the list.
    static QWidget* PageOf(TfrmMain& w, int category, int index) {
        // Within category 2 the order is the tree's (General, Basic I/O, Advanced, Home, Speed,
        // Event), which differs from the order in Pages.
        const QList<QList<QWidget*>> pages = {{w.m_frmMotDevMap, w.m_frmDioDevMap},
                                              {w.m_frmTitleMot},
                                              {w.m_frmMotSetGen, w.m_frmMotSetBasic, w.m_frmMotSetAdv,
                                               w.m_frmMotSetHome, w.m_frmMotSetSpeed, w.m_frmMotSetEvent},
                                              {w.m_frmDiLogic, w.m_frmDoLogic}};
        return pages[category][index];
    }
    // Counts the navigations: each shows a page.
    struct PageShows : QObject {
        // The filter has no parent; tests declare it after the window so it is destroyed first,
        // while the pages still exist.
        explicit PageShows(TfrmMain& w) {
            for (QWidget* page : Pages(w))
                page->installEventFilter(this);
        }
        // Only Show events count, so a page being hidden never adds to the count; returning false
        // lets every event through unchanged.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show)
                ++count;
            return false;
        }
        int count = 0;
    };

    // Both objects are recreated for every test by init and destroyed by cleanup.
    std::unique_ptr<mainwin_test::ProgramDir> prog;
    std::unique_ptr<FakeQmx> fake;

private slots:
    // Runs once before all tests, whereas init and cleanup run around each one.
    void initTestCase() { FailOnAnyWarning(); }
    void init() {
        prog = std::make_unique<mainwin_test::ProgramDir>();
        fake = std::make_unique<FakeQmx>();
    }
    void cleanup() {
        // Torn down in the reverse of the order init created them.
        fake.reset();
        prog.reset();
    }

    void startShowsTheMotionMapWithoutAxisPanel() {
        ScriptedDesktop desk;
        TfrmMain w;
        // Stopping the timer keeps periodic work from changing the window between the test's
        // steps.
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.m_frmMotDevMap->isVisible());
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCode")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        // The window opens at a fixed 800 by 600.
        QCOMPARE(w.size(), QSize(800, 600));
    }

    void perAxisItemShowsPanelAndKeepsSelection() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        // Two devices of four axes each, defined before show so the first per-axis item builds an
        // 8-row list.
        DefineAxes({4, 4});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Choosing a per-axis item fills the list and, with nothing chosen before, selects row 0.
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1)); // Basic I/O
        QVERIFY(w.m_frmMotSetBasic->isVisible());
        QVERIFY(w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        QCOMPARE(w.ListView1()->topLevelItemCount(), 8);
        QCOMPARE(w.GetAxisSel(), 0);
        QCOMPARE(w.m_frmMotSetBasic->geometry(), QRect(399, 157, 372, 405));
        w.ListView1()->clearSelection();
        // Row 3 is selected while Basic I/O is on view; going to General and then Home must carry
        // it over.
        w.ListView1()->topLevelItem(3)->setSelected(true);
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 0)); // General
        QVERIFY(!w.findChild<QWidget*>("Panel1")->isVisible());
        QVERIFY(!w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        // General is not a per-axis page, so it takes the wider place at (235, 121) with no axis
        // panel beside it.
        QCOMPARE(w.m_frmMotSetGen->pos(), QPoint(235, 121));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 3)); // Home
        QCOMPARE(w.GetAxisSel(), 3);
        QVERIFY(w.m_frmMotSetHome->isVisible());
        QVERIFY(desk.boxes.empty());
    }

    void axisListShowsAtMost64Rows() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        // Ten devices of eight axes make 80 defined axes, but the list stops at 64 rows; the last
        // row, index 63, carries the default name Axis63.
        DefineAxes({8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
        w.UpdateAxisList();
        QCOMPARE(w.GetNumDefinedAxes(), 80);
        QCOMPARE(w.ListView1()->topLevelItemCount(), 64);
        QCOMPARE(w.ListView1()->topLevelItem(63)->text(1), QStringLiteral("Axis63"));
    }

    // All 64 rows: the numbers and the default names are shown whole, and the list scrolls only up and
    // down.
    void axisListShowsNumbersAndNamesWholeWithoutScrollingSideways() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        // Eight devices of eight give exactly the 64-row limit, the longest list that can appear.
        DefineAxes({8, 8, 8, 8, 8, 8, 8, 8});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1)); // Basic I/O
        QCOMPARE(w.ListView1()->topLevelItemCount(), 64);
        // An empty join means CutColumns reported no column whose text is cut short.
        QCOMPARE(CutColumns(w.ListView1()).join(QStringLiteral("; ")), QString());
        QVERIFY(w.ListView1()->verticalScrollBar()->isVisible());
    }

    void blockedNavigationShowsMessageAndKeepsPage() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Set directly after show, so the window stays on the motion map it opened with.
        w.m_nFileSize = 88456;
        QTreeWidget* nav = w.CategoryButtons1();
        // Every choice is refused the same way, a per-axis item included, and the list goes back to the
        // item whose page is on view.
        for (QTreeWidgetItem* next : {Item(w, 2, 0), Item(w, 2, 1), Item(w, 3, 1)}) {
            // Cleared on each pass so the count covers only the current choice.
            desk.boxes.clear();
            nav->setCurrentItem(next);
            QCOMPARE(desk.boxes.size(), size_t(1));
            QCOMPARE(desk.boxes[0].text, QStringLiteral("Convert to 64bit ZEL file first."));
            QCOMPARE(desk.boxes[0].caption, QStringLiteral("Information"));
            QVERIFY(desk.boxes[0].icon == platform::Icon::Information);
            // Lets the list's return to the previous item finish before the checks that follow.
            QCoreApplication::processEvents();
            QCOMPARE(nav->currentItem(), Item(w, 0, 0));
            QCOMPARE(nav->selectedItems(), QList<QTreeWidgetItem*>{Item(w, 0, 0)});
            // Still one box after the return, so going back to the item on view is not treated as
            // a new choice.
            QCOMPARE(desk.boxes.size(), size_t(1)); // going back is no second choice
            QVERIFY(w.m_frmMotDevMap->isVisible());
            QVERIFY(!w.m_frmMotSetGen->isVisible());
            QVERIFY(!w.m_frmMotSetBasic->isVisible());
            QVERIFY(!w.findChild<QWidget*>("Panel1")->isVisible());
            QVERIFY(!w.findChild<QPushButton*>("btnCode")->isVisible());
            QVERIFY(!w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        }
    }

    // An older-layout file is open: a click on another item is refused and leaves the list on the item
    // whose page is on view, so that after Convert one click on the refused item chooses it.
    void refusedClickLeavesTheListOnThePageOnView() {
        ScriptedDesktop desk;
        mainwin_test::DocDir docs;
        const QString older = docs / "older.zel2";
        // A file of 88456 zero bytes, the size the window treats as the older layout.
        mainwin_test::WriteBytes(older, std::vector<uint8_t>(88456, 0));
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        desk.fileNames = {older};
        QTest::mouseClick(mainwin_test::Button(w, "btnFileOpen"), Qt::LeftButton);
        // Convert being enabled shows the opened file was taken as the older layout.
        QVERIFY(mainwin_test::Button(w, "btnConvert")->isEnabled());

        QTreeWidget* nav = w.CategoryButtons1();
        // The click point is computed once and reused after Convert; the refusal leaves the tree's
        // rows where they were.
        const QPoint general = nav->visualItemRect(Item(w, 2, 0)).center();
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, general);
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Convert to 64bit ZEL file first."));
        QCoreApplication::processEvents();
        QCOMPARE(nav->currentItem(), Item(w, 0, 0));
        QCOMPARE(nav->selectedItems(), QList<QTreeWidgetItem*>{Item(w, 0, 0)});
        QVERIFY(w.m_frmMotDevMap->isVisible());
        QCOMPARE(desk.boxes.size(), size_t(1));

        desk.boxes.clear();
        // Convert asks for a file to write; the scripted dialog answers with converted.zel2.
        desk.fileNames = {docs / "converted.zel2"};
        QTest::mouseClick(mainwin_test::Button(w, "btnConvert"), Qt::LeftButton);
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Conversion success!"));

        desk.boxes.clear();
        // Same point as the refused click; it is now accepted at once, with no box.
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, general);
        QVERIFY(desk.boxes.empty());
        QCOMPARE(nav->currentItem(), Item(w, 2, 0));
        QVERIFY(w.m_frmMotSetGen->isVisible());
        QVERIFY(!w.m_frmMotDevMap->isVisible());
    }

    // Keys in the navigation list, from "   General": the arrows, Home and End step from row to row and
    // an item they reach is chosen; Space and letters choose nothing (every item's caption begins with
    // blanks, and the categories' with letters). While an older-layout file is open, a key that reaches
    // an item is refused and the list goes back to the item on view.
    void keysInTheNavigationList_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("category");     // where the list stands after the key
        QTest::addColumn<int>("index");        // -1: on the category's own row
        QTest::addColumn<int>("pageCategory"); // the item whose page is on view
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("navigations");
        QTest::addColumn<int>("boxes");

        // Space and letters keep the list on General: every item caption starts with blanks, so no
        // caption matches a typed letter.
        QTest::newRow("Space") << false << int(Qt::Key_Space) << 2 << 0 << 2 << 0 << 0 << 0;
        QTest::newRow("letter D") << false << int(Qt::Key_D) << 2 << 0 << 2 << 0 << 0 << 0;
        QTest::newRow("letter M") << false << int(Qt::Key_M) << 2 << 0 << 2 << 0 << 0 << 0;
        QTest::newRow("Down") << false << int(Qt::Key_Down) << 2 << 1 << 2 << 1 << 1 << 0;
        // Up from General lands on the Motion Setup category row, which has no page, so General
        // stays on view and nothing is shown.
        QTest::newRow("Up onto the category") << false << int(Qt::Key_Up) << 2 << -1 << 2 << 0 << 0 << 0;
        // Home goes to the first row, the Device Mapping category itself, so again no page
        // changes.
        QTest::newRow("Home") << false << int(Qt::Key_Home) << 0 << -1 << 2 << 0 << 0 << 0;
        // End reaches the last item, DO Logic, which is shown once.
        QTest::newRow("End") << false << int(Qt::Key_End) << 3 << 1 << 3 << 1 << 1 << 0;
        QTest::newRow("blocked: Space") << true << int(Qt::Key_Space) << 2 << 0 << 2 << 0 << 0 << 0;
        // Blocked: the key reaches Basic I/O, gets one refusal box, and the list ends back on
        // General.
        QTest::newRow("blocked: Down") << true << int(Qt::Key_Down) << 2 << 0 << 2 << 0 << 0 << 1;
        QTest::newRow("blocked: End") << true << int(Qt::Key_End) << 2 << 0 << 2 << 0 << 0 << 1;
    }
    void keysInTheNavigationList() {
        QFETCH(bool, blocked);
        QFETCH(int, key);
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(int, pageCategory);
        QFETCH(int, pageIndex);
        QFETCH(int, navigations);
        QFETCH(int, boxes);

        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* nav = w.CategoryButtons1();
        // Chosen before the filter is installed, so General's own Show is not counted.
        nav->setCurrentItem(Item(w, 2, 0));
        QVERIFY(w.m_frmMotSetGen->isVisible());
        PageShows shows(w);
        // Set after General is on view, so only the key under test meets the refusal.
        if (blocked)
            w.m_nFileSize = 88456;

        QTest::keyClick(nav, Qt::Key(key));
        QCoreApplication::processEvents();
        // An index of -1 selects the category row itself rather than one of its items.
        QTreeWidgetItem* expected = index < 0 ? nav->topLevelItem(category) : Item(w, category, index);
        QCOMPARE(nav->currentItem(), expected);
        QCOMPARE(shows.count, navigations);
        QCOMPARE(int(desk.boxes.size()), boxes);
        const QWidget* onView = PageOf(w, pageCategory, pageIndex);
        // Exactly one page, the expected one, is visible; all others are hidden.
        for (QWidget* page : Pages(w))
            QCOMPARE(page->isVisible(), page == onView);
    }

    // A click folds a category; an arrow key then moves one visible row from where the list stands. When
    // the fold hid the current item (the page on view), the folded category is where it stands: the fold
    // changes no page, and the item stays selected for when the category is unfolded. While an older-layout
    // file is open, a key that reaches an item is refused and the list goes back to the item on view,
    // unfolding its category.
    void arrowsGoOnFromAFoldedCategory_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("startCategory"); // the item chosen first
        QTest::addColumn<int>("startIndex");
        QTest::addColumn<int>("folded"); // the category clicked
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("category"); // where the list stands after the key
        QTest::addColumn<int>("index");    // -1: on the category's own row
        QTest::addColumn<int>("pageCategory");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("navigations");

        // With Motion Setup folded, Down goes to the next visible row, the Digital I/O category,
        // and General stays on view.
        QTest::newRow("Down from folded Motion Setup")
            << false << 2 << 0 << 2 << int(Qt::Key_Down) << 3 << -1 << 2 << 0 << 0;
        // Up from the folded category reaches Motion Title, which is chosen and shown once.
        QTest::newRow("Up from folded Motion Setup")
            << false << 2 << 0 << 2 << int(Qt::Key_Up) << 1 << 0 << 1 << 0 << 1;
        // Up from the folded last category lands on Event, the last item of the unfolded Motion
        // Setup.
        QTest::newRow("Up from folded Digital I/O Setup")
            << false << 3 << 0 << 3 << int(Qt::Key_Up) << 2 << 5 << 2 << 5 << 1;
        // Down from the last row has nowhere to go, so the list stays on the folded category.
        QTest::newRow("Down from folded Digital I/O Setup, the last row")
            << false << 3 << 1 << 3 << int(Qt::Key_Down) << 3 << -1 << 3 << 1 << 0;
        // Folding category 0 does not hide General, so the list stays on it and Down reaches Basic
        // I/O.
        QTest::newRow("another category folded: Down from the item")
            << false << 2 << 0 << 0 << int(Qt::Key_Down) << 2 << 1 << 2 << 1 << 1;
        // Blocked: Up reaches Motion Title, is refused with one box, and the list returns to
        // General, so Motion Setup must be unfolded again.
        QTest::newRow("blocked: Up from folded Motion Setup")
            << true << 2 << 0 << 2 << int(Qt::Key_Up) << 2 << 0 << 2 << 0 << 0;
    }
    void arrowsGoOnFromAFoldedCategory() {
        QFETCH(bool, blocked);
        QFETCH(int, startCategory);
        QFETCH(int, startIndex);
        QFETCH(int, folded);
        QFETCH(int, key);
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(int, pageCategory);
        QFETCH(int, pageIndex);
        QFETCH(int, navigations);

        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* nav = w.CategoryButtons1();
        QTreeWidgetItem* start = Item(w, startCategory, startIndex);
        // A real click at the row's centre chooses the start item the way a user would.
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, nav->visualItemRect(start).center());
        QCOMPARE(nav->currentItem(), start);
        QVERIFY(PageOf(w, startCategory, startIndex)->isVisible());
        // Installed after the start page is up, so only shows caused by the fold or key are
        // counted.
        PageShows shows(w);
        if (blocked)
            w.m_nFileSize = 88456;

        QTreeWidgetItem* foldedRow = nav->topLevelItem(folded);
        QTest::mouseClick(nav->viewport(), Qt::LeftButton, {}, nav->visualItemRect(foldedRow).center());
        QVERIFY(!foldedRow->isExpanded());
        // The current item moves to the folded row only when the fold hid it; folding another
        // category leaves it on the start item.
        QCOMPARE(nav->currentItem(), folded == startCategory ? foldedRow : start);
        // Even when the current item moves to the category row, the start item stays selected.
        QVERIFY(start->isSelected());
        QCOMPARE(shows.count, 0);

        QTest::keyClick(nav, Qt::Key(key));
        QCoreApplication::processEvents();
        QTreeWidgetItem* expected = index < 0 ? nav->topLevelItem(category) : Item(w, category, index);
        QCOMPARE(nav->currentItem(), expected);
        // visualItemRect is empty for rows hidden inside a folded category.
        QVERIFY(!nav->visualItemRect(expected).isEmpty()); // a row on the screen, not one a fold hides
        QCOMPARE(shows.count, navigations);
        QCOMPARE(int(desk.boxes.size()), blocked ? 1 : 0);
        const QWidget* onView = PageOf(w, pageCategory, pageIndex);
        for (QWidget* page : Pages(w))
            QCOMPARE(page->isVisible(), page == onView);
    }

    void rowFollowsTheIndexWhenTheMapShrinks() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        DefineAxes({4, 4});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Basic I/O builds the 8-row list; row 5 is then made current.
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1));
        w.ListView1()->setCurrentItem(w.ListView1()->topLevelItem(5));
        QCOMPARE(w.GetAxisSel(), 5);
        // Leaving to a non-per-axis item before changing the map means the list is rebuilt only at
        // the next per-axis item.
        w.CategoryButtons1()->setCurrentItem(Item(w, 0, 0));
        // Shrinking to four axes drops row 5, so the rebuilt list falls back to row 0.
        DefineAxes({4});
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 4)); // Speed
        QCOMPARE(w.ListView1()->topLevelItemCount(), 4);
        QCOMPARE(w.GetAxisSel(), 0);
        // Growing again keeps the row number that is selected.
        w.ListView1()->setCurrentItem(w.ListView1()->topLevelItem(2));
        // Growing to twelve axes keeps row 2, which still exists.
        DefineAxes({4, 8});
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 5));
        QCOMPARE(w.ListView1()->topLevelItemCount(), 12);
        QCOMPARE(w.GetAxisSel(), 2);
    }

    void clickOnTheEmptyListLeavesNoAxisUntilTheNextPerAxisItem() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        DefineAxes({2});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1));
        w.ListView1()->setCurrentItem(w.ListView1()->topLevelItem(1));
        QCOMPARE(w.GetAxisSel(), 1);
        // A click 5 pixels above the viewport's bottom, below the two rows, hits no item and
        // clears the selection.
        QTest::mouseClick(w.ListView1()->viewport(), Qt::LeftButton, {},
                          QPoint(10, w.ListView1()->viewport()->height() - 5));
        QCOMPARE(w.GetAxisSel(), -1);
        // Losing the axis does not change the page on view.
        QVERIFY(w.m_frmMotSetBasic->isVisible());
        w.UpdateAxisList(); // a list without a selection keeps none
        QCOMPARE(w.GetAxisSel(), -1);
        // The next per-axis item picks row 0 again.
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 3));
        QCOMPARE(w.GetAxisSel(), 0);
    }

    void noDefinedAxesGivesAnEmptyListAndCodeAllStaysEnabled() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No axes defined: the list is empty and no axis is selected, yet the per-axis controls
        // still show as for any per-axis page.
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 2)); // Advanced
        QCOMPARE(w.ListView1()->topLevelItemCount(), 0);
        QCOMPARE(w.GetAxisSel(), -1);
        QVERIFY(w.m_frmMotSetAdv->isVisible());
        QVERIFY(w.findChild<QPushButton*>("btnCodeAll")->isEnabled());
        QVERIFY(w.findChild<QPushButton*>("btnCode")->isVisible());
    }

    void axisListShowsNamesFromTheDocument() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        DefineAxes({4});
        // Column 0 holds the axis number and column 1 its name, read from AxisData.
        std::strcpy(g_ZelBuffer.AxisData[2].Name, "Gantry X");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1));
        QCOMPARE(w.ListView1()->topLevelItem(2)->text(0), QStringLiteral("2"));
        QCOMPARE(w.ListView1()->topLevelItem(2)->text(1), QStringLiteral("Gantry X"));
        // A rename on the title page shows at the next per-axis item.
        w.CategoryButtons1()->setCurrentItem(Item(w, 1, 0));
        // Editing row 2, column 1 of the title grid renames axis 2; the list takes it up only when
        // the next per-axis item rebuilds it.
        w.m_frmTitleMot->findChild<QTableWidget*>("gridTitleList")->item(2, 1)->setText("Gantry Y");
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 4));
        QCOMPARE(w.ListView1()->topLevelItem(2)->text(1), QStringLiteral("Gantry Y"));
    }

    void everyItemShowsItsPageAlone() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        DefineAxes({4});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Unused slots of the 4 by 6 array are null; the loop below stops at each category's
        // childCount, so they are never read.
        QWidget* pages[4][6] = {{w.m_frmMotDevMap, w.m_frmDioDevMap},
                                {w.m_frmTitleMot},
                                {w.m_frmMotSetGen, w.m_frmMotSetBasic, w.m_frmMotSetAdv, w.m_frmMotSetHome,
                                 w.m_frmMotSetSpeed, w.m_frmMotSetEvent},
                                {w.m_frmDiLogic, w.m_frmDoLogic}};
        const QList<QWidget*> all = {w.m_frmMotDevMap,   w.m_frmDioDevMap,   w.m_frmTitleMot,
                                     w.m_frmMotSetGen,   w.m_frmMotSetBasic, w.m_frmMotSetHome,
                                     w.m_frmMotSetSpeed, w.m_frmMotSetEvent, w.m_frmMotSetAdv,
                                     w.m_frmDiLogic,     w.m_frmDoLogic};
        // Walks every item of every category in tree order.
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < w.CategoryButtons1()->topLevelItem(c)->childCount(); ++i) {
                w.CategoryButtons1()->setCurrentItem(Item(w, c, i));
                for (QWidget* p : all)
                    QCOMPARE(p->isVisible(), p == pages[c][i]);
                // Every item of Motion Setup except General counts as per-axis.
                const bool perAxis = c == 2 && i >= 1;
                QCOMPARE(w.findChild<QWidget*>("Panel1")->isVisible(), perAxis);
                QCOMPARE(w.findChild<QPushButton*>("btnCode")->isVisible(), perAxis);
                QCOMPARE(w.findChild<QPushButton*>("btnCodeAll")->isEnabled(), perAxis);
                // Every page without the axis panel sits at (235, 121).
                if (!perAxis)
                    QCOMPARE(pages[c][i]->pos(), QPoint(235, 121));
            }
        }
        QVERIFY(desk.boxes.empty());
    }

    void clickOnACategoryFoldsItAndKeepsThePage() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* tree = w.CategoryButtons1();
        tree->setCurrentItem(Item(w, 1, 0)); // Motion Title
        QVERIFY(w.m_frmTitleMot->isVisible());
        const QRect header = tree->visualItemRect(tree->topLevelItem(2));
        // A click on the Motion Setup header folds it; the current item stays Motion Title, which
        // is in another category.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, header.center());
        QVERIFY(!tree->topLevelItem(2)->isExpanded());
        QCOMPARE(tree->currentItem(), Item(w, 1, 0));
        QVERIFY(Item(w, 1, 0)->isSelected());
        QVERIFY(w.m_frmTitleMot->isVisible());
        // A second click on the same header unfolds the category.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, header.center());
        QVERIFY(tree->topLevelItem(2)->isExpanded());
        // Choosing the item already chosen runs nothing: not even the refusal of the blocked state.
        w.m_nFileSize = 88456;
        const QRect item = tree->visualItemRect(Item(w, 1, 0));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
        QVERIFY(desk.boxes.empty());
    }

    // One click on another row refreshes the page on view once, for the new axis; so does a key.
    void oneChangeOfAxisRefreshesThePageOnce() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        // The Basic I/O page is swapped for a counting one before show; the new page starts hidden
        // so it appears only when its item is chosen.
        delete w.m_frmMotSetBasic;
        auto* page = new CountingBasicPage(&w);
        page->hide();
        w.m_frmMotSetBasic = page;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes({4});
        w.CategoryButtons1()->setCurrentItem(Item(w, 2, 1));
        QVERIFY(page->isVisible());
        QCOMPARE(w.GetAxisSel(), 0);

        QTreeWidget* list = w.ListView1();
        // Zeroed after navigation, so only refreshes caused by the axis change are counted.
        page->refreshes = 0;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(2)).center());
        QCOMPARE(w.GetAxisSel(), 2);
        QCOMPARE(page->refreshes, 1);

        page->refreshes = 0;
        // The key moves from row 2 to row 3 and refreshes exactly once as well.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.GetAxisSel(), 3);
        QCOMPARE(page->refreshes, 1);
    }

    // Up onto a category and Down back onto the item on view runs no navigation: no hand-over to the
    // library, no refresh. Going on to another item still does.
    void theItemOnViewIsNotChosenAgain() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* nav = w.CategoryButtons1();
        QCOMPARE(nav->currentItem(), Item(w, 0, 0));
        // Calls made at startup are cleared so only those from the keys below are checked.
        fake->calls.clear();
        QTest::keyClick(nav, Qt::Key_Up);
        QCOMPARE(nav->currentItem(), nav->topLevelItem(0));
        QTest::keyClick(nav, Qt::Key_Down);
        QCOMPARE(nav->currentItem(), Item(w, 0, 0));
        // Returning to the item already on view runs no navigation, so the library call is never
        // made.
        QVERIFY(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").empty());
        QVERIFY(w.m_frmMotDevMap->isVisible());

        QTest::keyClick(nav, Qt::Key_Down);
        QCOMPARE(nav->currentItem(), Item(w, 0, 1));
        // Moving to the DIO map is a real navigation and makes the call once.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").size(), size_t(1));
        QVERIFY(w.m_frmDioDevMap->isVisible());
    }

    // A category shows a sign that tells whether it is folded: its row looks different folded and
    // unfolded.
    void categoriesShowAFoldSign() {
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* nav = w.CategoryButtons1();
        QTreeWidgetItem* category = nav->topLevelItem(1);
        const QRect row = nav->visualItemRect(category);
        // Captures the category row as drawn, then compares it after folding and again after
        // unfolding.
        const QImage unfolded = nav->viewport()->grab(row).toImage();
        category->setExpanded(false);
        const QImage folded = nav->viewport()->grab(row).toImage();
        QVERIFY(unfolded != folded);
        category->setExpanded(true);
        // Unfolding restores exactly the first image, so the difference comes from the fold state
        // alone.
        QCOMPARE(nav->viewport()->grab(row).toImage(), unfolded);
    }

    // Every caption of the navigation list shows whole at the list's own place and size, with every
    // category unfolded: in the desktop's font and in the larger fonts desktops are often set to.
    void navigationCaptionsShowWhole_data() {
        QTest::addColumn<qreal>("points");
        QTest::newRow("desktop font") << 0.0;
        QTest::newRow("10 pt") << 10.0;
        QTest::newRow("11 pt") << 11.0;
        QTest::newRow("12 pt") << 12.0;
    }
    void navigationCaptionsShowWhole() {
        QFETCH(qreal, points);
        // The scope guard restores the application font when the test ends, even if a check
        // returns early.
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        // A value of 0.0 keeps the desktop's own font.
        if (points > 0) {
            QFont larger = desktop;
            larger.setPointSizeF(points);
            QApplication::setFont(larger);
        }
        ScriptedDesktop desk;
        TfrmMain w;
        mainwin_test::Timer(w)->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidget* nav = w.CategoryButtons1();
        nav->expandAll();
        // The list keeps the same place and size whatever the font.
        QCOMPARE(nav->geometry(), QRect(26, 127, 187, 425));
        QVERIFY(nav->font().bold());
        QCOMPARE(CutColumns(nav).join(QStringLiteral("; ")), QString());
        // Each row must be at least one font line tall; the failure message names the caption that
        // fell short.
        for (QTreeWidgetItemIterator it(nav); *it; ++it)
            QVERIFY2(nav->visualItemRect(*it).height() >= nav->fontMetrics().height(),
                     qPrintable((*it)->text(0)));
        // No vertical scrollbar, so every row of the unfolded tree fits in the list's 425 pixels.
        QVERIFY(!nav->verticalScrollBar()->isVisible());
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TfrmMainNavigationTest)
#include "TfrmMainNavigationTest.moc"
