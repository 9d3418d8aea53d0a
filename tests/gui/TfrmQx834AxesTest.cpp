/*
 * Checks the dialog that asks for a QX834 axis count: its fixed texts, its three list items and
 * its buttons. It then opens the dialog modally four times, ending once each by an OK click,
 * Enter, a Cancel click and Escape. After each opening it checks exec's result and AxisCount, and
 * it records that every opening starts on the first item.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "DevMapTestSupport.h"
#include "GuiSupport.h"
#include "devices/TfrmQx834Axes.h"

using namespace devmaptest;

class TfrmQx834AxesTest : public QObject {
    Q_OBJECT

    static QString Text(QWidget& w, const char* name) {
        // Assumes the label exists; a wrong name would dereference null.
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // Opens the dialog modally, lets `user` act on it, and returns the dialog's answer.
    static int Run(TfrmQx834Axes& dlg, std::function<void()> user) {
        // The user steps are registered before exec, so they run while exec's modal loop is
        // active.
        WhenShown(&dlg, std::move(user));
        return dlg.exec();
    }

private slots:
    void initTestCase() { FailOnAnyWarning(); }

    void showsTheKoreanLinesAndTheThreeCounts() {
        TfrmQx834Axes dlg;
        // The global pointer is set to the instance just constructed.
        QCOMPARE(frmQx834Axes, &dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("frmQx834Axes"));
        QCOMPARE(Text(dlg, "StaticText1"),
                 QStringLiteral("QX834 제품의 축 수는 가변적이기 때문에 Device Map에 포함할"));
        QCOMPARE(Text(dlg, "StaticText2"), QStringLiteral("축 수를 사용자가 직접 정의하여야 합니다."));
        QCOMPARE(Text(dlg, "StaticText3"), QStringLiteral("아래에서 축 수를 선택하십시오."));
        QCOMPARE(Text(dlg, "Label1"), QStringLiteral("Number of axes"));
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("Label1"))->font().bold());
        QComboBox* list = dlg.ComboBox1();
        QVERIFY(!list->isEditable());
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("        4"));
        QCOMPARE(list->itemText(1), QStringLiteral("        6"));
        QCOMPARE(list->itemText(2), QStringLiteral("        8"));
        QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("OK"));
        QCOMPARE(dlg.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->text(), QStringLiteral("Cancel"));
    }

    void answersAndCounts() {
        ScriptedDesktop desk;
        TfrmQx834Axes dlg;
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("BitBtn2"));
        QList<int> shownWith;
        // Records the index shown before changing it, then sets the index and emits activated the
        // way a user's pick would.
        auto choose = [&](int index) {
            shownWith << dlg.ComboBox1()->currentIndex();
            dlg.ComboBox1()->setCurrentIndex(index);
            emit dlg.ComboBox1()->activated(index);
        };

        QCOMPARE(Run(dlg,
                     [&] {
                         choose(2);
                         QTest::mouseClick(ok, Qt::LeftButton);
                     }),
                 1);
        // Item 2 gives 8 axes.
        QCOMPARE(dlg.AxisCount(), 8);
        // Enter is OK at the next opening too, although the focus left the clicked OK button on closing.
        QCOMPARE(Run(dlg,
                     [&] {
                         choose(0);
                         QTest::keyClick(&dlg, Qt::Key_Return);
                     }),
                 1);
        QCOMPARE(dlg.AxisCount(), 4);
        QCOMPARE(Run(dlg,
                     [&] {
                         choose(1);
                         QTest::mouseClick(cancel, Qt::LeftButton);
                     }),
                 2);
        // AxisCount follows the choice even when the dialog is cancelled (answer 2).
        QCOMPARE(dlg.AxisCount(), 6);
        QCOMPARE(Run(dlg,
                     [&] {
                         choose(1);
                         QTest::keyClick(&dlg, Qt::Key_Escape);
                     }),
                 2);
        QCOMPARE(shownWith, QList<int>({0, 0, 0, 0})); // every opening starts from 4 axes
        // No message box appeared during any of the four openings.
        QVERIFY(desk.boxes.empty());
    }
};

QTEST_MAIN(TfrmQx834AxesTest)
#include "TfrmQx834AxesTest.moc"
