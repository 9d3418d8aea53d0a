#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>
#include <utility>

#include "GuiSupport.h"
#include "axispages/TfrmTitleMot.h"
#include "document/Text8.h"
#include "mainwindow/TfrmMain.h"

namespace {
void DefineAxes(std::initializer_list<int> counts) {
    auto& map = g_ZelBuffer.MotDevMap;
    map.nNumDevs = 0;
    int first = 0;
    for (int n : counts) {
        auto& it = map.Items[map.nNumDevs++];
        it.wDevId = 0xC804;
        it.nNumAxes = static_cast<uint16_t>(n);
        it.nFirstAxis = static_cast<uint16_t>(first);
        first += n;
    }
}

struct MainWindow {
    ScriptedDesktop desk;
    TfrmMain w;
    QTableWidget* grid;
    explicit MainWindow(std::initializer_list<int> counts) {
        std::strcpy(g_szZelFilePath, "/tmp/doc.zel2");
        DefineAxes(counts);
        w.show();
        grid = w.m_frmTitleMot->findChild<QTableWidget*>(QStringLiteral("gridTitleList"));
    }
    void Choose(int category, int index) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(category)->child(index));
    }
    void ShowTitlePage() { Choose(1, 0); }
    void ShowGeneralPage() { Choose(2, 0); }
    bool SaveEnabled() const { return w.findChild<QPushButton*>(QStringLiteral("btnFileSave"))->isEnabled(); }

    // The user opens the cell's editor, replaces its text by typing, and leaves the editor open.
    void Type(int axis, int col, const QString& text) {
        grid->setCurrentCell(axis, col);
        grid->editItem(grid->item(axis, col));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(axis, col)));
        QVERIFY(editor);
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        for (QChar ch : text) // one key press per character, Hangul included
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QString Text(int axis, int col) const { return grid->item(axis, col)->text(); }

    // The window made active for keys, as the user's window is.
    bool Activate() {
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // The user clicks a cell.
    void Click(int axis, int col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(axis, col)).center());
    }
    // Keys go where the user's go: to the control with the keyboard focus (Shift+Tab comes as Backtab).
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void TypeKeys(const QString& text) {
        for (QChar ch : text) // the first key of a cell opens its editor, which takes the rest
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void Tab() { Press(Qt::Key_Tab); }
    static void ShiftTab() { Press(Qt::Key_Backtab, Qt::ShiftModifier); }
    // The grid or its cell editor has the keyboard focus.
    bool GridHasFocus() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }
    QPoint Current() const { return {grid->currentColumn(), grid->currentRow()}; }
};

std::string Name(int axis) {
    return LoadText8(g_ZelBuffer.AxisData[axis].Name);
}
} // namespace

class TfrmTitleMotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void oneRowPerAxisBelowTheHeaders() {
        MainWindow m({3});
        std::strcpy(g_ZelBuffer.AxisData[1].DistUnit, "mm");
        m.ShowTitlePage();
        QVERIFY(m.w.m_frmTitleMot->isVisible());
        QCOMPARE(m.w.m_frmTitleMot->pos(), QPoint(235, 121));
        QCOMPARE(m.grid->rowCount(), 3);
        QVERIFY(m.grid->isEnabled());
        QStringList headers;
        for (int c = 0; c < 4; ++c)
            headers << m.grid->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"Axis No", "Axis Name", "Distance unit", "Speed unit"}));
        const int widths[] = {50, 130, 130, 130};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(m.grid->columnWidth(c), widths[c]);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m.Text(i, 0), QString::number(i));
            QVERIFY(!(m.grid->item(i, 0)->flags() & Qt::ItemIsEditable));
            QCOMPARE(m.Text(i, 1), QStringLiteral("Axis%1").arg(i));
            QCOMPARE(m.Text(i, 2), i == 1 ? QStringLiteral("mm") : QStringLiteral("Pulses"));
            QCOMPARE(m.Text(i, 3), QStringLiteral("PPS"));
            QVERIFY(m.grid->item(i, 1)->flags() & Qt::ItemIsEditable);
        }
        QVERIFY(!m.SaveEnabled());
    }

    void noAxesGiveADisabledGridThatCollectsNothing() {
        MainWindow m({3});
        m.ShowTitlePage();
        DefineAxes({});
        m.w.m_frmTitleMot->SetUiAll();
        QCOMPARE(m.grid->rowCount(), 1);
        QVERIFY(!m.grid->isEnabled());
        QCOMPARE(m.Text(0, 1), QStringLiteral("Axis0")); // the row is not cleared
        const TZelData_V2 before = g_ZelBuffer;
        m.grid->item(0, 1)->setText(QStringLiteral("Changed"));
        m.w.m_frmTitleMot->GetUiAll();
        QCOMPARE(std::memcmp(&before, &g_ZelBuffer, sizeof before), 0);
    }

    // Names and units in another encoding, and a name that fills its field without a terminator: showing,
    // hiding and collecting the grid leave their bytes as they were; the one cell the user retypes is
    // the one field that changes.
    void onlyTheCellTheUserEditsIsStored() {
        MainWindow m({3});
        const char legacyName[] = "\xC3\xE0\x31";             // not UTF-8
        const char legacyUnit[] = "\x5A\xF6\x68\x6C\x65\x72"; // "Zähler" in Latin-1
        std::memcpy(g_ZelBuffer.AxisData[0].Name, legacyName, sizeof legacyName);
        std::memcpy(g_ZelBuffer.AxisData[1].DistUnit, legacyUnit, sizeof legacyUnit);
        std::memset(g_ZelBuffer.AxisData[2].Name, '\xB7',
                    sizeof g_ZelBuffer.AxisData[2].Name); // no terminator
        const TZelData_V2 before = g_ZelBuffer;
        m.ShowTitlePage();
        m.w.m_frmTitleMot->GetUiAll(); // as Save does
        m.Choose(3, 0);                // hiding collects the grid
        QCOMPARE(std::memcmp(&before, &g_ZelBuffer, sizeof before), 0);
        QVERIFY(!m.SaveEnabled());

        m.ShowTitlePage();
        m.Type(1, 3, QStringLiteral("Hz"));
        m.Choose(3, 0);
        TZelData_V2 expected = before;
        std::strcpy(expected.AxisData[1].SpeedUnit, "Hz");
        QCOMPARE(std::memcmp(&expected, &g_ZelBuffer, sizeof expected), 0);
    }

    void typingMarksTheDocumentBeforeAnythingIsStored() {
        MainWindow m({4});
        m.ShowTitlePage();
        m.Type(2, 1, QStringLiteral("Lift"));
        QVERIFY(m.SaveEnabled());
        QCOMPARE(Name(2), std::string("Axis2"));
        QCOMPARE(m.Text(2, 1), QStringLiteral("Lift")); // the grid holds the text while the editor is open
        m.w.m_frmTitleMot->GetUiAll();
        QCOMPARE(Name(2), std::string("Lift"));
    }

    void collectedTextsAreCutToTheField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString forty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
        QTest::newRow("40 characters") << forty << forty.left(30);
        QTest::newRow("exactly 30") << forty.left(30) << forty.left(30);
        // 3-byte characters: the cut never splits one.
        QTest::newRow("11 Hangul") << QString(11, QChar(0xAC00)) << QString(10, QChar(0xAC00));
        QTest::newRow("1 + 10 Hangul") << (QStringLiteral("a") + QString(10, QChar(0xAC00)))
                                       << (QStringLiteral("a") + QString(9, QChar(0xAC00)));
        QTest::newRow("emptied") << QString() << QString();
    }
    void collectedTextsAreCutToTheField() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MainWindow m({2});
        m.ShowTitlePage();
        for (int c = 1; c <= 3; ++c)
            m.Type(1, c, typed);
        m.Choose(2, 0); // leaving the page collects the grid
        const TZelAxisData& axis = g_ZelBuffer.AxisData[1];
        for (const char* field : {axis.Name, axis.DistUnit, axis.SpeedUnit})
            QCOMPARE(QString::fromUtf8(field), stored);
        QCOMPARE(Name(0), std::string("Axis0"));
        m.ShowTitlePage();
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(m.Text(1, c), stored);
    }

    void leavingThePageRenamesTheAxisInTheAxisList() {
        MainWindow m({4});
        m.ShowTitlePage();
        m.Type(3, 1, QStringLiteral("Spindle"));
        m.Choose(2, 1); // Basic I/O Setup
        QVERIFY(!m.w.m_frmTitleMot->isVisible());
        QCOMPARE(Name(3), std::string("Spindle"));
        QCOMPARE(m.w.ListView1()->topLevelItem(3)->text(1), QStringLiteral("Spindle"));
    }

    void collectingDoesNotMarkTheDocument() {
        MainWindow m({2});
        m.w.RefreshAllPages();
        m.ShowTitlePage();
        m.Choose(0, 0);
        QVERIFY(!m.SaveEnabled());
        m.w.m_frmTitleMot->GetUiAll();
        QVERIFY(!m.SaveEnabled());
    }

    void axesTheGridDoesNotShowKeepTheirTexts() {
        MainWindow m({2});
        m.ShowTitlePage();
        m.Type(0, 1, QStringLiteral("X"));
        m.Choose(0, 0); // to the motion map, which then gains a board while the title page is hidden
        DefineAxes({2, 2});
        std::strcpy(g_ZelBuffer.AxisData[2].Name, "Fresh2");
        std::strcpy(g_ZelBuffer.AxisData[3].SpeedUnit, "rpm");
        m.w.m_frmTitleMot->GetUiAll(); // what Save As does
        QCOMPARE(Name(0), std::string("X"));
        QCOMPARE(Name(2), std::string("Fresh2"));
        QCOMPARE(LoadText8(g_ZelBuffer.AxisData[3].SpeedUnit), std::string("rpm"));
        // The map lost axes instead: only the axes still defined are collected.
        m.ShowTitlePage();
        m.Type(1, 1, QStringLiteral("Gone"));
        m.Type(0, 1, QStringLiteral("Kept"));
        DefineAxes({1});
        m.w.m_frmTitleMot->GetUiAll();
        QCOMPARE(Name(0), std::string("Kept"));
        QCOMPARE(Name(1), std::string("Axis1"));
    }

    void moreThan64AxesShowAndCollectTheFirst64() {
        MainWindow m({8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
        m.ShowTitlePage();
        QCOMPARE(m.grid->rowCount(), 64);
        QCOMPARE(m.Text(63, 1), QStringLiteral("Axis63"));
        m.Type(63, 3, QStringLiteral("mm/s"));
        m.Choose(2, 0);
        QCOMPARE(LoadText8(g_ZelBuffer.AxisData[63].SpeedUnit), std::string("mm/s"));
    }

    void aDocumentRefreshReplacesUncollectedEdits() {
        MainWindow m({2});
        m.ShowTitlePage();
        m.Type(0, 2, QStringLiteral("deg"));
        m.w.RefreshAllPages();
        QCOMPARE(m.Text(0, 2), QStringLiteral("Pulses"));
    }

    void minimisingAndRestoringTheWindowNeitherCollectsNorRefills() {
        MainWindow m({2});
        m.ShowTitlePage();
        m.Type(1, 1, QStringLiteral("Pending"));
        m.w.showMinimized();
        m.w.showNormal();
        QVERIFY(m.w.m_frmTitleMot->isVisible());
        QCOMPARE(m.Text(1, 1), QStringLiteral("Pending"));
        QCOMPARE(Name(1), std::string("Axis1"));
    }

    // Typing into a cell and pressing Tab goes on to the next name or unit cell, row after row, never to
    // the fixed "Axis No" column; past the last cell of the last row the focus leaves the grid. What was
    // typed reaches the cells, and the names the document once the page is left.
    void tabWalksTheNameAndUnitCellsRowByRow() {
        MainWindow m({2});
        m.ShowTitlePage();
        QVERIFY(m.Activate());
        m.Click(0, 1);
        const std::pair<QString, QPoint> typed[] = {{"Alpha", {1, 0}}, {"mm", {2, 0}},  {"mm/s", {3, 0}},
                                                    {"Beta", {1, 1}},  {"deg", {2, 1}}, {"deg/s", {3, 1}}};
        for (const auto& [text, cell] : typed) {
            QCOMPARE(m.Current(), cell);
            MainWindow::TypeKeys(text);
            MainWindow::Tab();
        }
        QVERIFY(!m.GridHasFocus());
        const char* expected[2][4] = {{"0", "Alpha", "mm", "mm/s"}, {"1", "Beta", "deg", "deg/s"}};
        for (int axis = 0; axis < 2; ++axis)
            for (int col = 0; col < 4; ++col)
                QCOMPARE(m.Text(axis, col), QString::fromLatin1(expected[axis][col]));
        QVERIFY(m.SaveEnabled());
        m.ShowGeneralPage();
        QCOMPARE(Name(0), std::string("Alpha"));
        QCOMPARE(Name(1), std::string("Beta"));
        QCOMPARE(LoadText8(g_ZelBuffer.AxisData[1].SpeedUnit), std::string("deg/s"));
    }

    // Shift+Tab walks the same cells backwards, from a cell editor as from a cell; before the first name
    // the focus leaves the grid. Tab on the last cell without an editor leaves it too.
    void shiftTabWalksBackAndBothEndsLeaveTheGrid() {
        MainWindow m({2});
        m.ShowTitlePage();
        QVERIFY(m.Activate());
        m.Click(1, 1);
        MainWindow::TypeKeys(QStringLiteral("B"));
        const QPoint back[] = {{3, 0}, {2, 0}, {1, 0}};
        for (const QPoint& cell : back) {
            MainWindow::ShiftTab();
            QCOMPARE(m.Current(), cell);
            QVERIFY(m.GridHasFocus());
        }
        MainWindow::ShiftTab();
        QVERIFY(!m.GridHasFocus());
        QCOMPARE(m.Text(1, 1), QStringLiteral("B"));
        QCOMPARE(m.Text(1, 0), QStringLiteral("1"));

        m.Click(1, 3);
        QVERIFY(m.GridHasFocus());
        MainWindow::Tab();
        QVERIFY(!m.GridHasFocus());
    }

    // The fixed column is never the current cell: neither the arrow keys nor a click put it there, so
    // what is typed next goes into the name or unit cell that is current.
    void theFixedColumnIsNeverTheCurrentCell() {
        MainWindow m({2});
        m.ShowTitlePage();
        QVERIFY(m.Activate());
        m.Click(1, 1);
        MainWindow::Press(Qt::Key_Left);
        QCOMPARE(m.Current(), QPoint(1, 1));
        m.Click(1, 3);
        MainWindow::Press(Qt::Key_Home);
        QCOMPARE(m.Current(), QPoint(1, 1));
        m.Click(0, 0);
        QCOMPARE(m.Current(), QPoint(1, 1));
        MainWindow::TypeKeys(QStringLiteral("Gamma"));
        MainWindow::Press(Qt::Key_Return);
        QCOMPARE(m.Text(1, 1), QStringLiteral("Gamma"));
        QCOMPARE(m.Text(0, 0), QStringLiteral("0"));
    }

    void typingInsideACellKeepsTheCursorWhereItIs() {
        MainWindow m({2});
        m.ShowTitlePage();
        m.Type(0, 1, QStringLiteral("Axis"));
        auto* editor = qobject_cast<QLineEdit*>(m.grid->indexWidget(m.grid->model()->index(0, 1)));
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClicks(editor, "XY");
        QCOMPARE(editor->text(), QStringLiteral("XYAxis"));
        QCOMPARE(m.Text(0, 1), QStringLiteral("XYAxis"));
    }
};

QTEST_MAIN(TfrmTitleMotTest)
#include "TfrmTitleMotTest.moc"
