/*
 * Checks the dialog that asks for QX834 input and output channel counts. It covers the fixed
 * texts, the two lists with items 0, 32 and 64 (each starting on 32), and the rule that choosing
 * 64 in one list sets the other to 0. It also checks Tab order, and that each modal opening resets
 * both lists to 32/32 whatever was picked before, with OK returning 1 and Cancel or Escape
 * returning 2. Counts renders the result as "inputs/outputs" for compact comparison.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "DevMapTestSupport.h"
#include "GuiSupport.h"
#include "devices/TfrmQx834Dios.h"

using namespace devmaptest;

class TfrmQx834DiosTest : public QObject {
    Q_OBJECT

    static QString Text(QWidget& w, const char* name) {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // The user picks item `index` of a list with the keyboard, as a user's choice (raises `activated`).
    static void Pick(QComboBox* list, int index) {
        // Home first makes the steps absolute: after it, index presses of Down land on that item.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
    }

    static QString Counts(const TfrmQx834Dios& dlg) {
        return QStringLiteral("%1/%2").arg(dlg.InputCount()).arg(dlg.OutputCount());
    }

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void showsTheKoreanLinesAndTheChannelCounts() {
        TfrmQx834Dios dlg;
        QCOMPARE(frmQx834Dios, &dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("frmQx834Dios"));
        QCOMPARE(Text(dlg, "StaticText1"),
                 QStringLiteral("QX834 제품의 DIO 채널 수는 가변적이기 때문에 Device Map에"));
        QCOMPARE(Text(dlg, "StaticText2"),
                 QStringLiteral("포함할 채널 수를 사용자가 직접 정의하여야 합니다."));
        QCOMPARE(Text(dlg, "StaticText3"), QStringLiteral("아래에서 입력과 출력 채널 수를 선택하십시오."));
        QCOMPARE(Text(dlg, "Label1"), QStringLiteral("D/I Channels"));
        QCOMPARE(Text(dlg, "Label2"), QStringLiteral("D/O Channels"));
        for (QComboBox* list : {dlg.ComboBox1(), dlg.ComboBox2()}) {
            QVERIFY(!list->isEditable());
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->itemText(0), QStringLiteral("        0"));
            QCOMPARE(list->itemText(1), QStringLiteral("        32"));
            QCOMPARE(list->itemText(2), QStringLiteral("        64"));
            // Both lists open on 32 channels.
            QCOMPARE(list->currentIndex(), 1);
        }
    }

    void choosingSixtyFourOfOneKindClearsTheOther_data() {
        QTest::addColumn<QList<int>>("picks"); // pairs: list (1 inputs, 2 outputs), item
        QTest::addColumn<QString>("counts");
        // Picking 64 inputs sets the outputs to 0: "64/0".
        QTest::newRow("64 inputs") << QList<int>{1, 2} << "64/0";
        // A later 32 on the outputs is allowed again, leaving "64/32".
        QTest::newRow("64 inputs, then 32 outputs") << QList<int>{1, 2, 2, 1} << "64/32";
        QTest::newRow("64 outputs") << QList<int>{2, 2} << "0/64";
        // The last 64 picked wins: 64 inputs after 64 outputs gives "64/0".
        QTest::newRow("64 outputs, then 64 inputs") << QList<int>{2, 2, 1, 2} << "64/0";
        QTest::newRow("32 inputs") << QList<int>{1, 1} << "32/32";
        QTest::newRow("none at all") << QList<int>{1, 0, 2, 0} << "0/0";
    }
    void choosingSixtyFourOfOneKindClearsTheOther() {
        QFETCH(QList<int>, picks);
        QFETCH(QString, counts);
        TfrmQx834Dios dlg;
        // Shown, so the key clicks reach the lists.
        dlg.show();
        // Steps through (list, item) pairs; i + 1 < size skips an unpaired trailing value.
        for (int i = 0; i + 1 < picks.size(); i += 2)
            Pick(picks[i] == 1 ? dlg.ComboBox1() : dlg.ComboBox2(), picks[i + 1]);
        QCOMPARE(Counts(dlg), counts);
    }

    // The keyboard goes through the dialog as it reads, top to bottom: the inputs, the outputs, OK,
    // Cancel, starting on the inputs when the dialog opens.
    void tabGoesDownTheDialog() {
        ScriptedDesktop desk;
        TfrmQx834Dios dlg;
        QStringList order;
        WhenShown(&dlg, [&] {
            // Waits for the window to become active so a focus widget exists. The loop stops after
            // five steps or when nothing has focus, and the fifth name shows the wrap back to
            // ComboBox1.
            if (QTest::qWaitForWindowActive(&dlg)) {
                for (int i = 0; i < 5 && QApplication::focusWidget(); ++i) {
                    order << QApplication::focusWidget()->objectName();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
            }
            // Escape is pressed in every case, so exec returns even if the window never became
            // active.
            QTest::keyClick(&dlg, Qt::Key_Escape);
        });
        dlg.exec();
        QCOMPARE(order, QStringList({"ComboBox1", "ComboBox2", "BitBtn1", "BitBtn2", "ComboBox1"}));
    }

    void everyOpeningStartsFromThirtyTwoAndThirtyTwo() {
        ScriptedDesktop desk;
        TfrmQx834Dios dlg;
        QStringList shown;
        WhenShown(&dlg, [&] {
            shown << Counts(dlg);
            // 64 inputs are picked and then cancelled; the next opening must still show 32/32.
            Pick(dlg.ComboBox1(), 2);
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
        });
        QCOMPARE(dlg.exec(), 2);
        WhenShown(&dlg, [&] {
            shown << Counts(dlg);
            Pick(dlg.ComboBox2(), 0);
            QTest::keyClick(&dlg, Qt::Key_Return); // Enter is OK
        });
        QCOMPARE(dlg.exec(), 1);
        // Only the outputs were set to 0 before OK, so the inputs keep 32.
        QCOMPARE(Counts(dlg), QStringLiteral("32/0"));
        WhenShown(&dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.exec(), 2);
        QCOMPARE(shown, QStringList({"32/32", "32/32"}));
    }
};

QTEST_MAIN(TfrmQx834DiosTest)
#include "TfrmQx834DiosTest.moc"
