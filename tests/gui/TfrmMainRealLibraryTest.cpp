// The main window with the real stand-in library libQmxSDK.so beside the test (no fakes): a fresh start
// creates "Default.zel2" with the simulated machine's boards, and Apply All is accepted by the library;
// after New the library knows the new boards' axes.
#include <QCheckBox>
#include <QGroupBox>
#include <cstdlib>

#include "TfrmMainFixture.h"
#include "axispages/TfrmMotSetBasic.h"
#include "devices/DeviceNames.h"

using namespace mainwin_test;

class TfrmMainRealLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        UseRealLibrary("zel_reallib");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }

    void freshStartCreatesTheDefaultDocumentAndAppliesIt() {
        ScriptedDesktop desk;
        ProgramDir prog;
        QFile::remove(DefaultDocumentPath());
        auto w = MakeWindow();
        QVERIFY2(desk.boxes.empty(), "the library was not found beside the test");
        QVERIFY(g_hQmxDll != nullptr);

        w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(1));
        QVERIFY(desk.boxes[0].text.endsWith(QStringLiteral("will be created with default properties.")));

        // The file holds the built-in machine: two motion boards (4 and 8 axes), two digital-I/O boards.
        const auto bytes = ReadBytes(DefaultDocumentPath());
        QCOMPARE(bytes.size(), size_t(88652));
        auto doc = std::make_unique<TZelData_V2>();
        std::memcpy(doc.get(), bytes.data() + sizeof(TZelFileHeader), sizeof *doc);
        QCOMPARE(int(doc->MotDevMap.nNumDevs), 2);
        QCOMPARE(QString::fromLatin1(GetDeviceName(doc->MotDevMap.Items[0].wDevId)),
                 QStringLiteral("VARN-QX804"));
        QCOMPARE(int(doc->MotDevMap.Items[0].nNumAxes), 4);
        QCOMPARE(QString::fromLatin1(GetDeviceName(doc->MotDevMap.Items[1].wDevId)),
                 QStringLiteral("VARN-QX808"));
        QCOMPARE(int(doc->MotDevMap.Items[1].nNumAxes), 8);
        QCOMPARE(int(doc->MotDevMap.Items[1].nFirstAxis), 4);
        QCOMPARE(int(doc->DioDevMap.nNumDevs), 2);
        QCOMPARE(int(doc->DioDevMap.nTotalDi), 32);
        QCOMPARE(int(doc->DioDevMap.nTotalDo), 96);
        // Beyond the maps (whose slots the page's refresh looks up) the file is the document.
        constexpr std::size_t maps = offsetof(TZelData_V2, dwDiLogic);
        QCOMPARE(std::memcmp(reinterpret_cast<const char*>(doc.get()) + maps,
                             reinterpret_cast<const char*>(&g_ZelBuffer) + maps, sizeof *doc - maps),
                 0);
        QCOMPARE(int(g_ZelBuffer.MotDevMap.Items[1].nSlot), 1);
        QCOMPARE(w->ListView1()->topLevelItemCount(), 12);

        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[1].text, QStringLiteral("All ZEL properties are applied successfully!"));
        QCOMPARE(desk.boxes[1].caption, QStringLiteral("Message"));
        QVERIFY(desk.boxes[1].icon == platform::Icon::None);
    }

    // New hands the maps it filled to the library before the pages ask the library about their axes: the
    // basic page on view offers "Always OFF" where the board has it, and its Apply reaches the boards.
    void newFromTheBasicPageHandsItsMapsToTheLibrary() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        auto w = MakeWindow(); // the document is reset: no boards, no axes
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY2(desk.boxes.empty(), "the library was not found beside the test");
        RecordLibraryMessages();
        // Leaving the motion device-map page hands its still empty map over.
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(1));
        TfrmMotSetBasic* page = w->m_frmMotSetBasic;
        QVERIFY(page->isVisible());
        QCOMPARE(w->ListView1()->topLevelItemCount(), 0);
        ClearJournal();

        desk.fileNames = {docs / "new.zel2"};
        QTest::mouseClick(Button(*w, "btnFileNew"), Qt::LeftButton);
        QCOMPARE(w->ListView1()->topLevelItemCount(), 12);
        QCOMPARE(w->GetAxisSel(), 0);
        const std::string journal = Journal();
        const auto handOver = journal.find("qmxAdvInitFromZelBuffer_MapOnly(ptr, 2) -> 0\n");
        QVERIFY2(handOver != std::string::npos, journal.c_str());
        QCOMPARE(journal.find("qmxAdvInitFromZelBuffer_MapOnly", handOver + 1), std::string::npos);
        const auto firstQuestion = journal.find("qmxAdvGetAxisCapability");
        QVERIFY2(firstQuestion != std::string::npos && firstQuestion > handOver, journal.c_str());

        // Axis 0 is on the VARN-QX804, which can switch an end limit always off.
        auto* group = page->findChild<QGroupBox*>(QStringLiteral("grpManEL"));
        auto* minusOff = page->findChild<QCheckBox*>(QStringLiteral("chkElnOff"));
        QVERIFY(group->isEnabled());
        QVERIFY(minusOff->isEnabled());
        QTest::mouseClick(minusOff, Qt::LeftButton);
        QVERIFY(minusOff->isChecked());
        ClearJournal();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("btnElApply")), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(Journal()),
                 QString::fromLatin1("qmxCfgSetMioProperty(0, 4, 0) -> 0\n"
                                     "qmxAdvGetAxisCapability(0, 1, ptr) -> 0\n"
                                     "qmxCfgSetManExtLimit(0, 0, 1, 0) -> 0\n"
                                     "qmxCfgSetManExtLimit(0, 1, 0, 0) -> 0\n"));
        QCOMPARE(QString::fromStdString(ReadLibraryText("qmxSimGetShownErrors")), QString());

        // Axis 4 is on the VARN-QX808, which cannot.
        w->ListView1()->setCurrentItem(w->ListView1()->topLevelItem(4));
        QCOMPARE(w->GetAxisSel(), 4);
        QVERIFY(!group->isEnabled());
        QVERIFY(!minusOff->isEnabled());
        QVERIFY(desk.boxes.empty());
    }
};

QTEST_MAIN(TfrmMainRealLibraryTest)
#include "TfrmMainRealLibraryTest.moc"
