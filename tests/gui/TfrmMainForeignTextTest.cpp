// A document from elsewhere: names, units and the log path in 8-bit encodings that are not UTF-8, a
// name that fills its field, a level no list item stands for, a real that its text rounds. Opening it,
// showing and hiding every page, saving and saving it under another name give back its bytes unchanged.
#include <QCheckBox>
#include <QTreeWidget>

#include "TfrmMainFixture.h"
#include "axispages/TfrmMotSetGen.h"

using namespace mainwin_test;

namespace {

template <std::size_t N> void Put(char (&field)[N], std::string_view bytes) {
    QVERIFY(bytes.size() <= N);
    std::memcpy(field, bytes.data(), bytes.size());
}

// Two motion boards (12 axes) and one digital-I/O board, in the slots the machine reports for them, so
// that the device-map pages find every slot as stored.
std::unique_ptr<TZelData_V2> ForeignDocument() {
    auto img = DefaultImage();
    TMotDevMap& mot = img->MotDevMap;
    mot.nNumDevs = 2;
    mot.Items[0] = {0xC804, 0, 0, 4, 0, {}, 0x1111};
    mot.Items[1] = {0xC808, 0, 1, 8, 4, {}, 0x2222};
    TDioDevMap& dio = img->DioDevMap;
    dio.nNumDevs = 1;
    dio.nTotalDi = 32;
    dio.nTotalDo = 32;
    dio.Items[0] = {0xD704, 0, 2, 32, 0, 32, 0, {}, 0x33, {}, 0x4444};

    using namespace std::string_view_literals;
    Put(img->AxisData[0].Name, "\xC3\xE0\x31\0"sv);                             // no UTF-8 at all
    Put(img->AxisData[1].DistUnit, "\x5A\xF6\x68\x6C\x65\x72\0"sv);             // Latin-1
    Put(img->AxisData[2].SpeedUnit, "\xB7\xCE\xB1\xD7\0"sv);                    // a Korean code page
    Put(img->AxisData[3].Name, "Ax\0\xFF\xFE tail"sv);                          // bytes after the end
    std::memset(img->AxisData[11].Name, '\xA9', sizeof img->AxisData[11].Name); // full, no terminator
    Put(img->DlogFile, "\x43\x3A\x5C\xB7\xCE\xB1\xD7\x2E\x6C\x6F\x67\0"sv);     // C:\....log
    img->DlogLevel = 7;
    img->AxisData[0].Vel = 0.1 + 0.2; // shown as "0.3"
    return img;
}

} // namespace

class TfrmMainForeignTextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> prog;
    std::unique_ptr<FakeQmx> fake;

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        UsePrivateSystemDirectory("zel_foreigntext");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }
    void init() {
        prog = std::make_unique<ProgramDir>();
        fake = std::make_unique<FakeQmx>();
    }
    void cleanup() {
        fake.reset();
        prog.reset();
    }

    void comesBackByteForByte() {
        ScriptedDesktop desk;
        DocDir docs;
        const auto doc = ForeignDocument();
        fake->installedMot = doc->MotDevMap;
        fake->installedDio = doc->DioDevMap;
        const std::vector<uint8_t> fixture = FileBytesOf(*doc);
        WriteBytes(docs / "foreign.zel2", fixture);

        auto w = MakeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        desk.fileNames = {docs / "foreign.zel2"};
        QTest::mouseClick(Button(*w, "btnFileOpen"), Qt::LeftButton);
        QVERIFY(SameImage(g_ZelBuffer, *doc));

        // Every page in turn, each per-axis page with every axis, then back to the first.
        QTreeWidget* nav = w->CategoryButtons1();
        for (int c = 0; c < nav->topLevelItemCount(); ++c)
            for (int i = 0; i < nav->topLevelItem(c)->childCount(); ++i) {
                nav->setCurrentItem(nav->topLevelItem(c)->child(i));
                if (w->findChild<QWidget*>(QStringLiteral("Panel1"))->isVisible())
                    for (int a = 0; a < w->ListView1()->topLevelItemCount(); ++a)
                        w->ListView1()->setCurrentItem(w->ListView1()->topLevelItem(a));
            }
        nav->setCurrentItem(nav->topLevelItem(0)->child(0));
        QVERIFY(SameImage(g_ZelBuffer, *doc));
        QVERIFY(desk.boxes.empty());

        // An edit taken back, so that Save can be pressed.
        nav->setCurrentItem(nav->topLevelItem(2)->child(0)); // General
        auto* showError = w->m_frmMotSetGen->findChild<QCheckBox*>(QStringLiteral("chkShowError"));
        ClickCaption(showError);
        ClickCaption(showError);
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        QTest::mouseClick(Button(*w, "btnFileSave"), Qt::LeftButton);
        QCOMPARE(ReadBytes(docs / "foreign.zel2"), fixture);

        nav->setCurrentItem(nav->topLevelItem(1)->child(0)); // Motion Title, collected by Save As too
        desk.fileNames = {docs / "copy.zel2"};
        QTest::mouseClick(Button(*w, "btnFileSaveAs"), Qt::LeftButton);
        QCOMPARE(ReadBytes(docs / "copy.zel2"), fixture);
        QVERIFY(desk.boxes.empty());
    }
};

QTEST_MAIN(TfrmMainForeignTextTest)
#include "TfrmMainForeignTextTest.moc"
