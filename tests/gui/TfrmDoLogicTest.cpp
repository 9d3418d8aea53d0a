/*
 * Exercises the digital-output logic page inside a whole main window built by the MainWindow
 * helper, whose two counts the assertions show to be the input and output channel totals. The rows
 * and the scroll bar follow the output total. A choice in a row sets one bit in the dwDoLogic
 * words of the shared g_ZelBuffer image, or every output bit when the page's To All box is
 * checked. A page with no outputs writes nothing. The bit accessors stay within the 16 words, and
 * Tab walks the page's widgets in a fixed order.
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

class TfrmDoLogicTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot, so a Qt warning raised anywhere in these tests fails it.
    void initTestCase() { FailOnAnyWarning(); }

    void countsFollowTheOutputTotal() {
        // No inputs and 32 outputs: every row of the input page must be disabled and blank, while
        // the output page lists channels.
        MainWindow m(0, 32);
        m.ShowItem(0);
        for (int row = 0; row < TfrmLogicPage::kRows; ++row) {
            QVERIFY(!Caption(m.w.m_frmDiLogic, row)->isEnabled());
            QVERIFY(!List(m.w.m_frmDiLogic, row)->isEnabled());
            QCOMPARE(Caption(m.w.m_frmDiLogic, row)->text(), QString());
        }
        m.ShowItem(1);
        TfrmDoLogic* page = m.w.m_frmDoLogic;
        QVERIFY(page->isVisible());
        // The page's position inside the main window is pinned to the pixel.
        QCOMPARE(page->pos(), QPoint(235, 121));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Digital Output Logic Settings"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("Panel14"))->text(), QStringLiteral("Output Logic"));
        for (int row = 0; row < TfrmLogicPage::kRows; ++row) {
            QCOMPARE(Caption(page, row)->text(), QStringLiteral("CH %1").arg(row));
            QVERIFY(List(page, row)->isEnabled());
        }
        // 32 channels in 20 rows give a scroll range of 0 to 12; at 12 the last row, row 19, shows
        // channel 12 + 19 = 31.
        QCOMPARE(Bar(page)->maximum(), 12);
        Bar(page)->setValue(12);
        QCOMPARE(Caption(page, 19)->text(), QStringLiteral("CH 31"));
    }

    void choicesChangeOnlyTheOutputWords() {
        MainWindow m(64, 64);
        m.ShowItem(1);
        TfrmDoLogic* page = m.w.m_frmDoLogic;
        // With 64 outputs scrolled to 25, row 10 shows channel 35, which is bit 35 - 32 = 3 of
        // word 1, hence 1u << 3.
        Bar(page)->setValue(25);
        Choose(page, 10, 1);
        QCOMPARE(g_ZelBuffer.dwDoLogic[1], 1u << 3);
        QCOMPARE(page->DoGetLogic(35), 1);
        // With To All checked, one choice reaches every output channel: 64 channels fill words 0
        // and 1 with ones, while words 2 to 15 and every input word stay 0.
        page->findChild<QCheckBox*>(QStringLiteral("chkApplyAll"))->setChecked(true);
        Choose(page, 0, 1);
        QCOMPARE(g_ZelBuffer.dwDoLogic[0], 0xFFFFFFFFu);
        QCOMPARE(g_ZelBuffer.dwDoLogic[1], 0xFFFFFFFFu);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(g_ZelBuffer.dwDiLogic[i], 0u);
            if (i >= 2)
                QCOMPARE(g_ZelBuffer.dwDoLogic[i], 0u);
        }
        // A choice that wrote bits marks the document modified, so Save becomes available.
        QVERIFY(m.SaveEnabled());
        // The input page's own "To All" is a box of its own.
        QVERIFY(!m.w.m_frmDiLogic->findChild<QCheckBox*>(QStringLiteral("chkApplyAll"))->isChecked());
    }

    void noChannelsWriteNothing() {
        MainWindow m(16, 0);
        m.ShowItem(1);
        TfrmDoLogic* page = m.w.m_frmDoLogic;
        // A disabled list cannot be reached by the user; its handler must still refuse.
        List(page, 0)->setEnabled(true);
        // The handler must check the channel total itself: with 0 outputs, no word changes and
        // Save stays disabled.
        Choose(page, 0, 1);
        for (uint32_t w : g_ZelBuffer.dwDoLogic)
            QCOMPARE(w, 0u);
        QVERIFY(!m.SaveEnabled());
    }

    void bitAccessors() {
        // The accessors work on the image whatever the channel totals are, even 0 and 0.
        MainWindow m(0, 0);
        TfrmDoLogic* page = m.w.m_frmDoLogic;
        // Bit 511 is the top bit of word 15. Bit 512 lies past the 16 words and is dropped, so
        // reading it gives 0. Value 7 for bit 33 sets bit 1 of word 1, so any nonzero value counts
        // as 1.
        page->DoSetLogic(511, 1);
        page->DoSetLogic(512, 1);
        page->DoSetLogic(33, 7);
        QCOMPARE(g_ZelBuffer.dwDoLogic[15], 0x80000000u);
        QCOMPARE(g_ZelBuffer.dwDoLogic[1], 2u);
        QCOMPARE(page->DoGetLogic(511), 1);
        QCOMPARE(page->DoGetLogic(512), 0);
        // Clearing bit 511 empties word 15 and leaves word 1 as it was.
        page->DoSetLogic(511, 0);
        QCOMPARE(g_ZelBuffer.dwDoLogic[15], 0u);
        QCOMPARE(g_ZelBuffer.dwDoLogic[1], 2u);
    }

    void keyboardOrderIsBarThenListsThenToAll() {
        MainWindow m(0, 20);
        m.ShowItem(1);
        // The expected order is the scroll bar, then the 20 lists, with some neighbours swapped (3
        // before 2, 7 before 6, and so on), then To All. The sequence is pinned exactly as listed.
        QStringList expected{QStringLiteral("ScrollBar1")};
        for (int i : {0, 1, 3, 2, 4, 5, 7, 6, 9, 8, 10, 11, 13, 12, 14, 15, 17, 16, 19, 18})
            expected << QStringLiteral("cmbLogic%1").arg(i);
        expected << QStringLiteral("chkApplyAll");
        QWidget* page = m.w.m_frmDoLogic;
        // Focus moves only in the active window, so the test waits for activation before it
        // presses Tab.
        m.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m.w));
        Bar(page)->setFocus();
        // Starting from the bar, expected.size() - 1 presses of Tab record the name of each widget
        // that receives focus.
        QStringList order{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, expected);
    }
};

QTEST_MAIN(TfrmDoLogicTest)
#include "TfrmDoLogicTest.moc"
