/*
 * Tests the digital-input logic page, driven through the MainWindow helper, whose `w` is the main
 * window holding the page as m_frmDiLogic. Each case builds a window with a given number of input
 * channels, shows the page with ShowItem(0), moves its scroll bar, and reads or picks rows through
 * Bar, Caption, List and Choose. The page keeps each choice as one bit per channel in the sixteen
 * 32-bit words of g_ZelBuffer.dwDiLogic: channel n is bit n % 32 of word n / 32, so only channels
 * 0 to 511 can be kept. The cases check those words, the Save state, and that dwDoLogic stays
 * zero.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

#include "GuiSupport.h"
#include "LogicPageTestSupport.h"
#include "devices/TfrmDiLogic.h"
#include "devices/TfrmDoLogic.h"
#include "mainwindow/TfrmMain.h"

using namespace logictest;

class TfrmDiLogicTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    // The cases expect a scroll maximum of the channel count less the page's 20 rows, but at least
    // 1. They expect as many used rows as channels remain from the position, at most 20: 8
    // channels at position 1 leave 7, and 21 at 1 leave 20.
    void scrollRangeAndRows_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("usedRows");
        QTest::newRow("8 at 0") << 8 << 1 << 0 << 8;
        QTest::newRow("8 at 1") << 8 << 1 << 1 << 7;
        QTest::newRow("20 at 1") << 20 << 1 << 1 << 19;
        QTest::newRow("21 at 1") << 21 << 1 << 1 << 20;
        QTest::newRow("64 at 44") << 64 << 44 << 44 << 20;
        // With no channels the bar still reaches 1, and every row stays empty and disabled.
        QTest::newRow("none") << 0 << 1 << 0 << 0;
    }
    void scrollRangeAndRows() {
        QFETCH(int, channels);
        QFETCH(int, maximum);
        QFETCH(int, position);
        QFETCH(int, usedRows);
        MainWindow m(channels, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        QVERIFY(page->isVisible());
        QCOMPARE(page->pos(), QPoint(235, 121));
        QCOMPARE(Bar(page)->maximum(), maximum);
        Bar(page)->setValue(position);
        // A used row's caption is CH followed by position plus row, so row 3 at position 10 reads
        // CH 13. An unused row has an empty caption, and both its caption and its list are
        // disabled.
        for (int row = 0; row < TfrmLogicPage::kRows; ++row) {
            const bool used = row < usedRows;
            QCOMPARE(Caption(page, row)->text(),
                     used ? QStringLiteral("CH %1").arg(position + row) : QString());
            QCOMPARE(Caption(page, row)->isEnabled(), used);
            QCOMPARE(List(page, row)->isEnabled(), used);
        }
        QVERIFY(!m.SaveEnabled()); // a refresh neither writes nor marks
    }

    void rowsShowTheStoredLogicAndAnEmptiedRowKeepsItsItem() {
        MainWindow m(8, 0);
        // Bits 7 and 2 of word 0 are channels 7 and 2, so those rows show index 1 and the rest
        // show 0.
        g_ZelBuffer.dwDiLogic[0] = 1u << 7 | 1u << 2;
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        for (int row = 0; row < 8; ++row)
            QCOMPARE(List(page, row)->currentIndex(), row == 7 || row == 2 ? 1 : 0);
        // Scrolling by one moves every row on by one channel: row 1 becomes channel 2 and row 6
        // channel 7, while row 7 would be channel 8, past the eight channels.
        Bar(page)->setValue(1);
        QCOMPARE(List(page, 1)->currentIndex(), 1); // channel 2
        QCOMPARE(List(page, 6)->currentIndex(), 1); // channel 7
        QVERIFY(!List(page, 7)->isEnabled());
        QCOMPARE(List(page, 7)->currentIndex(), 1); // still what channel 7 showed
        // Scrolling and redrawing leave the stored word unchanged.
        QCOMPARE(g_ZelBuffer.dwDiLogic[0], 1u << 7 | 1u << 2);
    }

    void aChoiceSetsExactlyItsChannelsBit_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("bit");
        // The channel is position plus row: row 10 at 25 is channel 35, which is word 1, bit 3,
        // and row 19 at 44 is channel 63, which is word 1, bit 31.
        QTest::newRow("row 3 at 10") << 10 << 3 << 0 << 13;
        QTest::newRow("row 10 at 25") << 25 << 10 << 1 << 3;
        QTest::newRow("row 19 at 44") << 44 << 19 << 1 << 31;
    }
    void aChoiceSetsExactlyItsChannelsBit() {
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(int, word);
        QFETCH(int, bit);
        MainWindow m(64, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        Bar(page)->setValue(position);
        // Scrolling alone does not mark the document for saving; the choice below does.
        QVERIFY(!m.SaveEnabled());
        Choose(page, row, 1);
        // Only that one bit may change across all sixteen words, and the output words stay zero.
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(g_ZelBuffer.dwDiLogic[i], i == word ? 1u << bit : 0u);
            QCOMPARE(g_ZelBuffer.dwDoLogic[i], 0u);
        }
        QCOMPARE(page->DiGetLogic(position + row), 1);
        QVERIFY(m.SaveEnabled());
        // Choosing index 0 clears the bit again.
        Choose(page, row, 0);
        for (uint32_t w : g_ZelBuffer.dwDiLogic)
            QCOMPARE(w, 0u);
    }

    // With the page's own apply-all box checked, one choice sets every defined channel: 40
    // channels fill word 0 (channels 0 to 31) and bits 0 to 7 of word 1 (channels 32 to 39).
    void toAllSetsEveryDefinedChannelAndRedraws() {
        MainWindow m(40, 0);
        g_ZelBuffer.dwDiLogic[1] = 0x80000000u; // a channel past the map keeps its bit
        g_ZelBuffer.dwDiLogic[7] = 0x12345678u;
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        page->findChild<QCheckBox*>(QStringLiteral("chkApplyAll"))->setChecked(true);
        Bar(page)->setValue(5);
        Choose(page, 12, 1);
        QCOMPARE(g_ZelBuffer.dwDiLogic[0], 0xFFFFFFFFu);
        // The low eight bits are channels 32 to 39; bit 31 was set beforehand.
        QCOMPARE(g_ZelBuffer.dwDiLogic[1], 0x800000FFu);
        // Word 7 lies wholly past the 40 channels and is left alone.
        QCOMPARE(g_ZelBuffer.dwDiLogic[7], 0x12345678u);
        for (int i : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15})
            QCOMPARE(g_ZelBuffer.dwDiLogic[i], 0u);
        // The page redraws in place: the scroll position stays at 5 and every row shows the new
        // choice.
        QCOMPARE(Bar(page)->value(), 5);
        for (int row = 0; row < TfrmLogicPage::kRows; ++row)
            QCOMPARE(List(page, row)->currentIndex(), 1);
        QVERIFY(m.SaveEnabled());
        // Clearing with apply-all on clears only the defined channels, so bit 31 of word 1
        // survives.
        Choose(page, 0, 0);
        QCOMPARE(g_ZelBuffer.dwDiLogic[0], 0u);
        QCOMPARE(g_ZelBuffer.dwDiLogic[1], 0x80000000u);
    }

    void mainWindowsToAllDoesNotReachThePage() {
        MainWindow m(40, 0);
        // This is the main window's apply-all box, not the page's chkApplyAll, so only channel 4's
        // bit changes.
        m.w.chkApplyToAll()->setChecked(true);
        m.ShowItem(0);
        Choose(m.w.m_frmDiLogic, 4, 1);
        QCOMPARE(g_ZelBuffer.dwDiLogic[0], 1u << 4);
        QCOMPARE(g_ZelBuffer.dwDiLogic[1], 0u);
    }

    void channelsPast511AreShownButNotKept() {
        MainWindow m(530, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        // 530 channels less 20 rows gives a maximum of 510, which puts channel 529 in row 19.
        QCOMPARE(Bar(page)->maximum(), 510);
        Bar(page)->setValue(510);
        QCOMPARE(Caption(page, 19)->text(), QStringLiteral("CH 529"));
        Choose(page, 19, 1); // channel 529: nothing to keep it in
        for (uint32_t w : g_ZelBuffer.dwDiLogic)
            QCOMPARE(w, 0u);
        // Nothing is stored, yet the choice still marks the document for saving.
        QVERIFY(m.SaveEnabled());
        QCOMPARE(List(page, 19)->currentIndex(), 1); // shown until the next refresh
        QCOMPARE(page->DiGetLogic(529), 0);
        page->findChild<QCheckBox*>(QStringLiteral("chkApplyAll"))->setChecked(true);
        // With apply-all on, every one of the 512 stored bits is set, while the sixteen output
        // words (64 bytes) stay zero.
        Choose(page, 0, 1);
        for (uint32_t w : g_ZelBuffer.dwDiLogic)
            QCOMPARE(w, 0xFFFFFFFFu);
        QCOMPARE(std::memcmp(g_ZelBuffer.dwDoLogic, std::array<uint32_t, 16>{}.data(), 64), 0);
    }

    void showingAgainStartsAtChannelZero() {
        MainWindow m(64, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        Bar(page)->setValue(30);
        QCOMPARE(Caption(page, 0)->text(), QStringLiteral("CH 30"));
        // Selecting another tree item hides the page. Showing it again resets the scroll to 0 and
        // takes the range from the changed count: 100 less 20 gives 80.
        m.w.CategoryButtons1()->setCurrentItem(m.w.CategoryButtons1()->topLevelItem(2)->child(0));
        g_ZelBuffer.DioDevMap.nTotalDi = 100; // the map changed while the page was hidden
        m.ShowItem(0);
        QCOMPARE(Bar(page)->value(), 0);
        QCOMPARE(Bar(page)->maximum(), 80);
        QCOMPARE(Caption(page, 0)->text(), QStringLiteral("CH 0"));
    }

    void refreshAfterADocumentCommandResetsTheScroll() {
        MainWindow m(64, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        Bar(page)->setValue(30);
        // A bit set behind the page's back, followed by RefreshAllPages, resets the scroll to 0,
        // and row 0 shows the new bit.
        g_ZelBuffer.dwDiLogic[0] = 1u;
        m.w.RefreshAllPages();
        QCOMPARE(Bar(page)->value(), 0);
        QCOMPARE(List(page, 0)->currentIndex(), 1);
    }

    void keyboardOrderIsListsThenBarThenToAll() {
        MainWindow m(20, 0);
        m.ShowItem(0);
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected << QStringLiteral("cmbLogic%1").arg(i);
        expected << QStringLiteral("ScrollBar1") << QStringLiteral("chkApplyAll");
        QWidget* page = m.w.m_frmDiLogic;
        // Tab clicks move the focus only in the active window.
        m.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m.w));
        List(page, 0)->setFocus();
        QCOMPARE(QApplication::focusWidget(), List(page, 0));
        QStringList order{QApplication::focusWidget()->objectName()};
        // Each Tab records the next focused widget: with 20 channels that is all 20 lists, then
        // ScrollBar1, then chkApplyAll.
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, expected);
    }

    void minimisingAndRestoringTheWindowKeepsThePlace() {
        MainWindow m(64, 0);
        m.ShowItem(0);
        TfrmDiLogic* page = m.w.m_frmDiLogic;
        Bar(page)->setValue(30);
        // Minimising and restoring is not a fresh show, so the scroll position and the captions
        // stay.
        m.w.showMinimized();
        m.w.showNormal();
        QVERIFY(page->isVisible());
        QCOMPARE(Bar(page)->value(), 30);
        QCOMPARE(Caption(page, 0)->text(), QStringLiteral("CH 30"));
    }
};

QTEST_MAIN(TfrmDiLogicTest)
#include "TfrmDiLogicTest.moc"
