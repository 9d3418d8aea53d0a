#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "DevMapTestSupport.h"
#include "FakeQmx.h"
#include "GuiSupport.h"
#include "devices/TfrmMotDevMap.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "mainwindow/TfrmMain.h"

using namespace devmaptest;

namespace {

// The main window with the motion catalogue and its count dialog, created as the program creates them.
struct Program {
    Program() {
        w.show();
        catalogue.show(); // double clicks need the rows laid out; the modal road is tested on its own
        SetDocumentPath("/tmp/doc.zel2");
        list = catalogue.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    }
    FakeQmx fake;
    ScriptedDesktop desk;
    TfrmMain w;
    TfrmQx834Axes axes{&w};
    TfrmMotProdList catalogue{&w};
    QTreeWidget* list = nullptr;
    QComboBox* counts = axes.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
};

const TMotDevMap& Map() {
    return g_ZelBuffer.MotDevMap;
}

// Alt+C as the window system delivers it to `window`: the press or release of Alt, or of C with Alt held
// (auto-repeated while held).
void SendAlt(QWindow* window, QEvent::Type type) {
    qt_handleKeyEvent(window, type, Qt::Key_Alt, type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
}
void SendAltC(QWindow* window, QEvent::Type type, bool autoRepeat) {
    qt_handleKeyEvent(window, type, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"), autoRepeat);
    QCoreApplication::processEvents();
}

} // namespace

class TfrmMotProdListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void listsTheFiveModels() {
        Program p;
        QCOMPARE(frmMotProdList, &p.catalogue);
        QCOMPARE(p.catalogue.windowTitle(), QStringLiteral("frmMotProdList"));
        QCOMPARE(p.catalogue.findChild<QLabel*>(QStringLiteral("StaticText1"))->text(),
                 QStringLiteral("Double click an item to add on below listbox"));
        QCOMPARE(p.catalogue.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(),
                 QStringLiteral("&Close"));
        QCOMPARE(Headers(p.list), QStringList({"Model", "Number of Axes"}));
        QCOMPARE(Rows(p.list), QStringList({"VARN-QX802|2", "VARN-QX804|4", "VARN-QX808|8", "VARN-QX834|4~8",
                                            "VARN-QX804a|4"}));
    }

    // Every row adds the model it shows, whatever the row's place in the list.
    void everyRowAddsTheModelItShows() {
        Program p;
        CheckEveryRowAddsTheModelItShows(p, p.axes, Map());
    }

    // The row a click selects stays readable: the selection's colour behind its text, with and without
    // the focus.
    void selectedRowStaysReadable() {
        Program p;
        CheckSelectedRowStaysReadable(p);
    }

    // Opened from the keyboard, the catalogue has its list in the focus: Return adds the first row.
    void keyboardAloneAddsABoard() {
        Program p;
        CheckKeyboardAloneAddsTheFirstRow(p, p.w.m_frmMotDevMap, [] { return int(Map().nNumDevs); });
    }

    // A key held down on a fixed row adds its board once: the auto-repeated presses are not presses.
    void heldKeyAddsOneBoard() {
        Program p;
        CheckHeldKeysAddOneBoardEach(p, 1, [] { return int(Map().nNumDevs); });
    }

    // A key held down on the variable board opens its count dialog, which waits for the user: the key's
    // repeats do not answer it.
    void heldKeyLeavesTheCountDialogToTheUser() {
        Program p;
        CheckHeldKeysLeaveTheCountDialogToTheUser(p, p.axes, p.counts, 3, [] { return int(Map().nNumDevs); });
    }

    // Alt+C, pressed in the main window and held while the catalogue is opened with the mouse, does not
    // press the catalogue's "Close" (Alt+C): its repeats reach the catalogue, but belong to the main
    // window. A new press of Alt+C in the catalogue closes it.
    void heldKeyLeavesTheMnemonicOfAnotherWindowAlone() {
        Program p;
        p.catalogue.hide();
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        auto* close = p.catalogue.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        int closePressed = 0;
        connect(close, &QAbstractButton::pressed, this, [&closePressed] { ++closePressed; });
        int pressedByRepeats = -1;
        bool waits = false;
        bool closedByNewPress = false;
        WhenShown(&p.catalogue, [&] {
            QWindow* window = p.catalogue.windowHandle();
            for (int repeat = 0; repeat < 5; ++repeat) {
                SendAltC(window, QEvent::KeyRelease, true);
                SendAltC(window, QEvent::KeyPress, true);
            }
            pressedByRepeats = closePressed;
            waits = p.catalogue.isVisible();
            SendAltC(window, QEvent::KeyRelease, false);
            SendAlt(window, QEvent::KeyRelease);

            SendAlt(window, QEvent::KeyPress);
            SendAltC(window, QEvent::KeyPress, false);
            SendAltC(window, QEvent::KeyRelease, false);
            SendAlt(window, QEvent::KeyRelease);
            closedByNewPress = QTest::qWaitFor([&] { return !p.catalogue.isVisible(); }, 2000);
            if (!closedByNewPress)
                p.catalogue.reject();
        });
        QWindow* main = p.w.windowHandle();
        SendAlt(main, QEvent::KeyPress);
        SendAltC(main, QEvent::KeyPress, false);
        QTest::mouseClick(p.w.m_frmMotDevMap->findChild<QPushButton*>(QStringLiteral("btnAdd")),
                          Qt::LeftButton);
        QCOMPARE(pressedByRepeats, 0);
        QVERIFY(waits);
        QVERIFY(closedByNewPress);
        QCOMPARE(closePressed, 1);
    }

    // Only the left button adds: a right or middle double click, on a fixed row or on the variable
    // board's, adds nothing and opens no count dialog.
    void otherButtonsDoNotAdd_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("row");
        QTest::newRow("right, fixed row") << Qt::RightButton << 0;
        QTest::newRow("middle, fixed row") << Qt::MiddleButton << 0;
        QTest::newRow("right, variable board") << Qt::RightButton << 3;
        QTest::newRow("middle, variable board") << Qt::MiddleButton << 3;
    }
    void otherButtonsDoNotAdd() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, row);
        Program p;
        CheckOnlyTheLeftButtonAdds(p, p.axes, button, row, [] { return int(Map().nNumDevs); });
    }

    // Enter (either key) and Space on the current row add its board as the double click does: a fixed
    // row at once, the variable board through its count dialog, nothing past the sixteenth board. The
    // row is the current one, also where the selection was left on another row (Ctrl+Down).
    void keysAddTheCurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ctrlDown"); // reach the row with Ctrl+Down, the selection staying on row 0
        QTest::addColumn<int>("boardsBefore");
        QTest::addColumn<int>("id");   // of the board added, 0: none
        QTest::addColumn<int>("axes"); // of the board added
        QTest::newRow("Return, QX804") << int(Qt::Key_Return) << 1 << false << 0 << int(QX804) << 4;
        QTest::newRow("keypad Enter, QX808") << int(Qt::Key_Enter) << 2 << false << 0 << int(QX808) << 8;
        QTest::newRow("Space, QX804a") << int(Qt::Key_Space) << 4 << false << 0 << int(QX804a) << 4;
        QTest::newRow("Return, current row not selected")
            << int(Qt::Key_Return) << 2 << true << 0 << int(QX808) << 8;
        QTest::newRow("Space, QX834 asks the count")
            << int(Qt::Key_Space) << 3 << false << 0 << int(QX834) << 6;
        QTest::newRow("Return, full map") << int(Qt::Key_Return) << 0 << false << kMaxDevices << 0 << 0;
    }
    void keysAddTheCurrentRow() {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(bool, ctrlDown);
        QFETCH(int, boardsBefore);
        QFETCH(int, id);
        QFETCH(int, axes);
        Program p;
        for (int d = 0; d < boardsBefore; ++d)
            p.w.m_frmMotDevMap->AddItem(QX802, 2);
        p.w.RefreshAllPages();
        int countDialogs = 0;
        WhenShown(&p.axes, [&] {
            ++countDialogs;
            QTest::keyClick(p.counts, Qt::Key_Down); // 6 axes
            QTest::keyClick(&p.axes, Qt::Key_Return);
        });
        GoToRow(p.list, row, ctrlDown ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(p.list->currentIndex().row(), row);
        QTest::keyClick(p.list, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(p.catalogue.isVisible());
        QCOMPARE(countDialogs, row == 3 ? 1 : 0);
        if (id == 0) {
            QCOMPARE(p.desk.boxes.size(), size_t(1));
            QCOMPARE(p.desk.boxes[0].text, QStringLiteral("It exceeds maximum number of devices!"));
            QCOMPARE(Map().nNumDevs, kMaxDevices);
            return;
        }
        QVERIFY(p.desk.boxes.empty());
        QCOMPARE(Map().nNumDevs, 1);
        QCOMPARE(Map().Items[0].wDevId, id);
        QCOMPARE(Map().Items[0].nNumAxes, axes);
        QCOMPARE(SelectedRow(p.list), row);
        QVERIFY(SaveEnabled(p.w));
    }

    void singleClickOnlySelects() {
        Program p;
        CheckSingleClickOnlySelects(p, p.axes, 0, [] { return int(Map().nNumDevs); });
    }

    void fixedRowsAddTheirBoard_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("axes");
        QTest::newRow("QX802") << 0 << int(QX802) << 2;
        QTest::newRow("QX804") << 1 << int(QX804) << 4;
        QTest::newRow("QX808") << 2 << int(QX808) << 8;
        QTest::newRow("QX804a") << 4 << int(QX804a) << 4;
    }
    void fixedRowsAddTheirBoard() {
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(int, axes);
        Program p;
        DoubleClickRow(p.list, row);
        QCOMPARE(Map().nNumDevs, 1);
        QCOMPARE(Map().Items[0].wDevId, id);
        QCOMPARE(Map().Items[0].nNumAxes, axes);
        QVERIFY(!p.axes.isVisible());
        QVERIFY(SaveEnabled(p.w));
    }

    void addOpensTheCatalogueWhichAddsEveryDoubleClick() {
        Program p;
        p.catalogue.hide();
        bool openAfterAdding = false;
        int rowsBehind = 0;
        WhenShown(&p.catalogue, [&] {
            for (int i = 0; i < 3; ++i)
                DoubleClickRow(p.list, 1);
            openAfterAdding = p.catalogue.isVisible();
            rowsBehind =
                p.w.m_frmMotDevMap->findChild<QTreeWidget*>(QStringLiteral("ListView1"))->topLevelItemCount();
            QTest::mouseClick(p.catalogue.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        QTest::mouseClick(p.w.m_frmMotDevMap->findChild<QPushButton*>(QStringLiteral("btnAdd")),
                          Qt::LeftButton);
        QVERIFY(openAfterAdding);
        QCOMPARE(rowsBehind, 3); // the page behind refreshes at each addition
        QVERIFY(!p.catalogue.isVisible());
        QCOMPARE(Map().nNumDevs, 3);
        for (int d = 0; d < 3; ++d) {
            QCOMPARE(Map().Items[d].wInstance, d);
            QCOMPARE(Map().Items[d].nFirstAxis, 4 * d);
        }
        QCOMPARE(SelectedRow(p.list), 1); // kept for the next opening
    }

    void variableBoardAddsTheChosenAxisCount_data() {
        QTest::addColumn<bool>("onItsRow"); // else a double click on the empty part of the list
        QTest::addColumn<int>("choice");    // index chosen by the user, -1: the preset
        QTest::addColumn<int>("answer");    // 1 OK, 2 Cancel, 0 Esc
        QTest::addColumn<int>("axes");      // 0: nothing added
        QTest::newRow("8 axes") << true << 2 << 1 << 8;
        QTest::newRow("6 axes") << true << 1 << 1 << 6;
        QTest::newRow("preset 4") << true << -1 << 1 << 4;
        QTest::newRow("no selection") << false << -1 << 1 << 4;
        QTest::newRow("cancel") << true << 2 << 2 << 0;
        QTest::newRow("escape") << true << 2 << 0 << 0;
    }
    void variableBoardAddsTheChosenAxisCount() {
        QFETCH(bool, onItsRow);
        QFETCH(int, choice);
        QFETCH(int, answer);
        QFETCH(int, axes);
        Program p;
        int shownIndex = -1;
        WhenShown(&p.axes, [&] {
            shownIndex = p.counts->currentIndex();
            if (choice >= 0) {
                p.counts->setCurrentIndex(choice);
                emit p.counts->activated(choice);
            }
            if (answer == 1)
                QTest::mouseClick(p.axes.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
            else if (answer == 2)
                QTest::mouseClick(p.axes.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
            else
                QTest::keyClick(&p.axes, Qt::Key_Escape);
        });
        if (onItsRow) {
            DoubleClickRow(p.list, 3);
        } else {
            const QPoint below =
                p.list->visualItemRect(p.list->topLevelItem(4)).bottomLeft() + QPoint(20, 30);
            QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, below);
            QCOMPARE(SelectedRow(p.list), -1);
            QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, below);
        }
        QCOMPARE(shownIndex, 0);
        QVERIFY(p.catalogue.isVisible());
        if (axes == 0) {
            QCOMPARE(Map().nNumDevs, 0);
            QVERIFY(!SaveEnabled(p.w));
        } else {
            QCOMPARE(Map().nNumDevs, 1);
            QCOMPARE(Map().Items[0].wDevId, QX834);
            QCOMPARE(Map().Items[0].nNumAxes, axes);
        }
    }

    void countDialogForgetsThePreviousChoice() {
        Program p;
        QList<int> shown;
        for (int opening = 0; opening < 2; ++opening) {
            WhenShown(&p.axes, [&] {
                shown << p.counts->currentIndex();
                p.counts->setCurrentIndex(2);
                emit p.counts->activated(2);
                QTest::keyClick(&p.axes, Qt::Key_Return);
            });
            DoubleClickRow(p.list, 3);
        }
        QCOMPARE(shown, QList<int>({0, 0}));
        QCOMPARE(Map().Items[1].nNumAxes, 8);
        QCOMPARE(Map().Items[1].wInstance, 1);
    }

    void fullMapRefusesAfterTheCountDialog() {
        Program p;
        for (int d = 0; d < kMaxDevices; ++d)
            p.w.m_frmMotDevMap->AddItem(QX802, 2);
        p.w.RefreshAllPages();
        DoubleClickRow(p.list, 0);
        QCOMPARE(p.desk.boxes.size(), size_t(1));
        QCOMPARE(p.desk.boxes[0].text, QStringLiteral("It exceeds maximum number of devices!"));
        QCOMPARE(p.desk.boxes[0].caption, QStringLiteral("Error"));

        size_t boxesWhileAsking = 99;
        WhenShown(&p.axes, [&] {
            boxesWhileAsking = p.desk.boxes.size();
            QTest::keyClick(&p.axes, Qt::Key_Return); // OK is the default button
        });
        DoubleClickRow(p.list, 3);
        QCOMPARE(boxesWhileAsking, size_t(1));
        QCOMPARE(p.desk.boxes.size(), size_t(2));
        QCOMPARE(p.desk.boxes[1].text, QStringLiteral("It exceeds maximum number of devices!"));
        QCOMPARE(Map().nNumDevs, kMaxDevices);
        QVERIFY(!SaveEnabled(p.w));
    }
};

QTEST_MAIN(TfrmMotProdListTest)
#include "TfrmMotProdListTest.moc"
