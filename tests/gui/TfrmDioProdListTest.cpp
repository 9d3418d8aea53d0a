#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "DevMapTestSupport.h"
#include "FakeQmx.h"
#include "GuiSupport.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmDioProdList.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmMain.h"

using namespace devmaptest;

namespace {

// The main window with the digital-I/O catalogue and its count dialog.
struct Program {
    Program() {
        w.show();
        catalogue.show(); // double clicks need the rows laid out
        SetDocumentPath("/tmp/doc.zel2");
        list = catalogue.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    }
    FakeQmx fake;
    ScriptedDesktop desk;
    TfrmMain w;
    TfrmDioProdList catalogue{&w};
    TfrmQx834Dios dios{&w};
    QTreeWidget* list = nullptr;
};

const TDioDevMap& Map() {
    return g_ZelBuffer.DioDevMap;
}

} // namespace

class TfrmDioProdListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void listsTheTwelveModels() {
        Program p;
        QCOMPARE(frmDioProdList, &p.catalogue);
        QCOMPARE(p.catalogue.windowTitle(), QStringLiteral("frmDioProdList"));
        auto* note = p.catalogue.findChild<QLabel*>(QStringLiteral("StaticText1"));
        QCOMPARE(note->text(), QStringLiteral("Double click an item to add"));
        QVERIFY(note->font().bold());
        QCOMPARE(Headers(p.list), QStringList({"Model", "Num. Inputs", "Num. Outputs"}));
        QCOMPARE(Rows(p.list),
                 QStringList({"VARN-PM702|0|64", "VARN-PM703|64|0", "VARN-PM704|32|32", "VARN-PM714|48|48",
                              "VARN-QX802|3|3", "VARN-QX804|6|6", "VARN-QX808|12|12", "VARN-QX834|0~32|0~32",
                              "VARN-DKR608|12|12", "VARN-DKR9128|56|56", "VARN-DKR5128|96|32",
                              "VARN-DKR5128B|64|64"}));
    }

    // Every row adds the model it shows, whatever the row's place in the list.
    void everyRowAddsTheModelItShows() {
        Program p;
        CheckEveryRowAddsTheModelItShows(p, p.dios, Map());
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
        CheckKeyboardAloneAddsTheFirstRow(p, p.w.m_frmDioDevMap, [] { return int(Map().nNumDevs); });
    }

    // A key held down on a fixed row adds its board once: the auto-repeated presses are not presses.
    void heldKeyAddsOneBoard() {
        Program p;
        CheckHeldKeysAddOneBoardEach(p, 4, [] { return int(Map().nNumDevs); });
    }

    // A key held down on the variable board opens its count dialog, which waits for the user: the key's
    // repeats do not answer it.
    void heldKeyLeavesTheCountDialogToTheUser() {
        Program p;
        CheckHeldKeysLeaveTheCountDialogToTheUser(p, p.dios, p.dios.ComboBox1(), 7,
                                                  [] { return int(Map().nNumDevs); });
    }

    // Only the left button adds: a right or middle double click, on a fixed row or on the variable
    // board's, adds nothing and opens no count dialog.
    void otherButtonsDoNotAdd_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("row");
        QTest::newRow("right, fixed row") << Qt::RightButton << 0;
        QTest::newRow("middle, fixed row") << Qt::MiddleButton << 0;
        QTest::newRow("right, variable board") << Qt::RightButton << 7;
        QTest::newRow("middle, variable board") << Qt::MiddleButton << 7;
    }
    void otherButtonsDoNotAdd() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, row);
        Program p;
        CheckOnlyTheLeftButtonAdds(p, p.dios, button, row, [] { return int(Map().nNumDevs); });
    }

    void fixedRowsAddTheirBoard_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("di");
        QTest::addColumn<int>("dout");
        QTest::newRow("PM702") << 0 << int(PM702) << 0 << 64;
        QTest::newRow("PM703") << 1 << int(PM703) << 64 << 0;
        QTest::newRow("PM704") << 2 << int(PM704) << 32 << 32;
        QTest::newRow("PM714") << 3 << int(PM714) << 48 << 48;
        QTest::newRow("QX802") << 4 << int(QX802) << 3 << 3;
        QTest::newRow("QX804") << 5 << int(QX804) << 6 << 6;
        QTest::newRow("QX808") << 6 << int(QX808) << 12 << 12;
    }
    void fixedRowsAddTheirBoard() {
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(int, di);
        QFETCH(int, dout);
        Program p;
        g_ZelBuffer.DioDevMap = DioMap({{PM702, 0, 0, 0, 0, 64, 0}});
        DoubleClickRow(p.list, row);
        QCOMPARE(Map().nNumDevs, 2);
        const TDioDevItem& added = Map().Items[1];
        QCOMPARE(added.wDevId, id);
        QCOMPARE(added.nNumDi, di);
        QCOMPARE(added.nNumDo, dout);
        QCOMPARE(added.nFirstDo, 64);
        QCOMPARE(Map().nTotalDi, di);
        QVERIFY(!p.dios.isVisible());
        QVERIFY(p.catalogue.isVisible());
        QVERIFY(SaveEnabled(p.w));
    }

    // Enter (either key) and Space on the current row answer as the double click does: a fixed row's
    // board at once, the refusal of a model the library does not know, the variable board through its
    // count dialog.
    void keysAddTheCurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("id"); // of the board added, 0: refused
        QTest::addColumn<int>("di");
        QTest::addColumn<int>("dout");
        QTest::newRow("Return, PM704") << int(Qt::Key_Return) << 2 << int(PM704) << 32 << 32;
        QTest::newRow("Space, QX808") << int(Qt::Key_Space) << 6 << int(QX808) << 12 << 12;
        QTest::newRow("keypad Enter, QX834 asks the counts")
            << int(Qt::Key_Enter) << 7 << int(QX834) << 32 << 32;
        QTest::newRow("Space, DKR608 refused") << int(Qt::Key_Space) << 8 << 0 << 0 << 0;
        QTest::newRow("Return, DKR5128B refused") << int(Qt::Key_Return) << 11 << 0 << 0 << 0;
    }
    void keysAddTheCurrentRow() {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, id);
        QFETCH(int, di);
        QFETCH(int, dout);
        Program p;
        int countDialogs = 0;
        WhenShown(&p.dios, [&] {
            ++countDialogs;
            QTest::keyClick(&p.dios, Qt::Key_Return);
        });
        GoToRow(p.list, row);
        QTest::keyClick(p.list, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(p.catalogue.isVisible());
        QCOMPARE(countDialogs, row == 7 ? 1 : 0);
        if (id == 0) {
            QCOMPARE(p.desk.boxes.size(), size_t(1));
            QCOMPARE(p.desk.boxes[0].text, QStringLiteral("This model cannot be added to the device map."));
            QCOMPARE(p.desk.boxes[0].caption, QStringLiteral("Information"));
            QCOMPARE(Map().nNumDevs, 0);
            return;
        }
        QVERIFY(p.desk.boxes.empty());
        QCOMPARE(Map().nNumDevs, 1);
        QCOMPARE(Map().Items[0].wDevId, id);
        QCOMPARE(Map().Items[0].nNumDi, di);
        QCOMPARE(Map().Items[0].nNumDo, dout);
        QVERIFY(SaveEnabled(p.w));
    }

    void singleClickOnlySelects() {
        Program p;
        CheckSingleClickOnlySelects(p, p.dios, 0, [] { return int(Map().nNumDevs); });
    }

    void boardsWithoutDeviceIdAreRefused() {
        Program p;
        for (int row = 8; row < 12; ++row)
            DoubleClickRow(p.list, row);
        QCOMPARE(p.desk.boxes.size(), size_t(4));
        for (const RecordedBox& box : p.desk.boxes) {
            QCOMPARE(box.text, QStringLiteral("This model cannot be added to the device map."));
            QCOMPARE(box.caption, QStringLiteral("Information"));
            QVERIFY(box.icon == platform::Icon::Information);
        }
        QCOMPARE(Map().nNumDevs, 0);
        QVERIFY(!SaveEnabled(p.w));
    }

    void variableBoardAddsTheChosenChannelCounts() {
        Program p;
        auto* inputs = p.dios.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        auto* outputs = p.dios.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        WhenShown(&p.dios, [&] {
            QTest::keyClick(inputs, Qt::Key_End);   // 64 inputs: outputs become 0
            QTest::keyClick(outputs, Qt::Key_Down); // 32 outputs: inputs stay 64
            QTest::mouseClick(p.dios.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        });
        DoubleClickRow(p.list, 7);
        QCOMPARE(Map().nNumDevs, 1);
        QCOMPARE(Map().Items[0].wDevId, QX834);
        QCOMPARE(Map().Items[0].nNumDi, 64);
        QCOMPARE(Map().Items[0].nNumDo, 32);

        // No row selected takes the same road; the dialog starts again from 32 and 32.
        QString shown;
        WhenShown(&p.dios, [&] {
            shown = inputs->currentText().trimmed() + QLatin1Char('/') + outputs->currentText().trimmed();
            QTest::keyClick(&p.dios, Qt::Key_Return);
        });
        const QPoint below = p.list->visualItemRect(p.list->topLevelItem(11)).bottomLeft() + QPoint(20, 20);
        QTest::mouseClick(p.list->viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(p.list->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(shown, QStringLiteral("32/32"));
        QCOMPARE(Map().nNumDevs, 2);
        QCOMPARE(Map().Items[1].nNumDi, 32);
        QCOMPARE(Map().Items[1].nFirstDi, 64);

        WhenShown(&p.dios, [&] { QTest::keyClick(&p.dios, Qt::Key_Escape); });
        DoubleClickRow(p.list, 7);
        QCOMPARE(Map().nNumDevs, 2);
    }
};

QTEST_MAIN(TfrmDioProdListTest)
#include "TfrmDioProdListTest.moc"
