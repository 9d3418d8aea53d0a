// The advanced I/O page driven against the real stand-in library libQmxSDK.so beside the test (no
// fakes): an Apply and a Test that the simulated boards take, and values the library refuses, shown in
// the library's own message box owned by the page.
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "AxisPageSupport.h"
#include "TfrmMainFixture.h"
#include "axispages/TfrmMotSetAdv.h"
#include "mainwindow/LibraryCalls.h"
#include "platform/Library.h"

using namespace mainwin_test;

namespace {

using GetPropertyFn = int (*)(int, int, int*);

// What the boards hold for a signal property of an axis (the simulator's own control).
int BoardValue(int axis, int property) {
    int value = -100;
    reinterpret_cast<GetPropertyFn>(platform::GetProcAddress(g_hQmxDll, "qmxSimGetMioProperty"))(
        axis, property, &value);
    return value;
}

// What the library's message box showed, pressed with its OK button by a user.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// Clicks `button` and answers the one library box it raises; returns what the box showed.
SeenBox ClickAndPressOk(QPushButton* button, int* boxes) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++*boxes;
        seen = {box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    poll.stop();
    return seen;
}

} // namespace

class TfrmMotSetAdvRealLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        UseRealLibrary("zel_adv_reallib"); // 12 axes
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }

    void applyAndTestReachTheBoardsAndRefusalsShowTheLibrarysMessage() {
        ScriptedDesktop desk;
        ProgramDir prog;
        QFile::remove(DefaultDocumentPath());
        auto w = MakeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY2(desk.boxes.empty(), "the library was not found beside the test");
        w->Timer1Timer(); // creates "Default.zel2" with the simulated machine's boards
        QCOMPARE(desk.boxes.size(), size_t(1));

        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(2));
        TfrmMotSetAdv* page = w->m_frmMotSetAdv;
        QVERIFY(page->isVisible());
        w->ListView1()->clearSelection();
        w->ListView1()->topLevelItem(2)->setSelected(true);
        auto* save = Button(*w, "btnFileSave");
        auto list = [&](const char* name) { return page->findChild<QComboBox*>(name); };
        auto button = [&](const char* name) { return page->findChild<QPushButton*>(name); };

        // An Apply and a Test that the boards take.
        Choose(list("cmbClrSigType"), 3);
        Choose(list("cmbErcLogic"), 1);
        Choose(list("cmbErcOnTime"), 4);
        save->setEnabled(false);
        const auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        ClearJournal();
        int boxes = 0;
        ClickAndPressOk(button("btnClrApply"), &boxes);
        ClickAndPressOk(button("btnErcOutput"), &boxes);
        QCOMPARE(boxes, 0);
        QCOMPARE(QString::fromStdString(Journal()),
                 QString::fromLatin1("qmxCfgSetMioProperty(2, 22, 3) -> 0\n"
                                     "qmxCfgSetMioProperty(2, 6, 1) -> 0\n"
                                     "qmxCfgSetMioProperty(2, 24, 4) -> 0\n"
                                     "qmxAdvErcReset(2) -> 0\n"
                                     "qmxAdvErcOut(2, 0) -> 0\n"));
        QCOMPARE(BoardValue(2, 22), 3);
        QCOMPARE(BoardValue(2, 6), 1);
        QCOMPARE(BoardValue(2, 24), 4);
        QVERIFY(SameImage(g_ZelBuffer, *before));
        QVERIFY(!save->isEnabled());

        // A record from a file whose CLR signal type and ERC on time have no item: the lists show none,
        // the page sends what they show, and the library refuses it in its own words.
        g_ZelBuffer.AxisData[5].ClrSigType = 9;
        g_ZelBuffer.AxisData[5].ErcOnTime = 8;
        w->ListView1()->clearSelection();
        w->ListView1()->topLevelItem(5)->setSelected(true);
        QCOMPARE(list("cmbClrSigType")->currentIndex(), -1);
        QCOMPARE(list("cmbErcOnTime")->currentIndex(), -1);
        ClearJournal();

        SeenBox shown = ClickAndPressOk(button("btnClrApply"), &boxes);
        QCOMPARE(boxes, 1);
        QCOMPARE(shown.title, QStringLiteral("Motion Library Error"));
        QCOMPARE(shown.text,
                 QStringLiteral("Axis 5: CLR signal type (property 22) value -1 is out of range (0 to 3)"));
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QCOMPARE(shown.parent, static_cast<QWidget*>(page));

        shown = ClickAndPressOk(button("btnErcOutput"), &boxes);
        QCOMPARE(boxes, 2);
        QCOMPARE(shown.text,
                 QStringLiteral("Axis 5: ERC on-time (property 24) value -1 is out of range (0 to 6)"));
        QCOMPARE(shown.parent, static_cast<QWidget*>(page));
        // The refusal ends the Test: no reset and no output after it.
        QCOMPARE(QString::fromStdString(Journal()),
                 QString::fromLatin1("qmxCfgSetMioProperty(5, 22, -1) -> 103\n"
                                     "qmxErrShowLast(window) -> 0\n"
                                     "qmxCfgSetMioProperty(5, 6, 0) -> 0\n"
                                     "qmxCfgSetMioProperty(5, 24, -1) -> 103\n"
                                     "qmxErrShowLast(window) -> 0\n"));
        QCOMPARE(g_ZelBuffer.AxisData[5].ClrSigType, int16_t(9));
        QCOMPARE(g_ZelBuffer.AxisData[5].ErcOnTime, int16_t(8));
        QVERIFY(!save->isEnabled());
        QCOMPARE(desk.boxes.size(), size_t(1)); // the program added no box of its own
    }

    // A map without axes: the axis list is empty, and an Apply asks the boards for no axis. The library
    // says so in its own box.
    void applyWithNoAxisShowsTheLibrarysWords() {
        ScriptedDesktop desk;
        ProgramDir prog;
        QFile::remove(DefaultDocumentPath());
        auto w = MakeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(1));
        g_ZelBuffer.MotDevMap.nNumDevs = 0;
        libcall::HandMapsOver(0);

        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(2));
        TfrmMotSetAdv* page = w->m_frmMotSetAdv;
        QVERIFY(page->isVisible());
        QCOMPARE(w->ListView1()->topLevelItemCount(), 0);
        int boxes = 0;
        const SeenBox shown = ClickAndPressOk(page->findChild<QPushButton*>("btnClrApply"), &boxes);
        QCOMPARE(boxes, 1);
        QCOMPARE(shown.title, QStringLiteral("Motion Library Error"));
        QCOMPARE(shown.text, QStringLiteral("No axis is selected: the motion device map defines no axes."));
        QCOMPARE(shown.parent, static_cast<QWidget*>(page));
        QCOMPARE(desk.boxes.size(), size_t(1));
    }
};

QTEST_MAIN(TfrmMotSetAdvRealLibraryTest)
#include "TfrmMotSetAdvRealLibraryTest.moc"
