// Convert: an older-layout file opened (navigation blocked) is written in the current layout, the
// result is reported, becomes the document, and ends the blocked state.
#include <sys/stat.h>
#include <unistd.h>

#include "FileConditions.h"
#include "TfrmMainFixture.h"
#include "axispages/TfrmMotSetGen.h"
#include "document/Converter.h"

using namespace mainwin_test;

namespace {

// An older-layout file: version 2.1 header, two motion boards of 4 axes, a library value in record 3.
std::vector<uint8_t> OlderFile(std::size_t size = 88456) {
    // The buffer always starts at the full 88456 bytes so every offset below is in range; the
    // resize at the end then truncates or extends it to the requested size.
    std::vector<uint8_t> f(88456, 0);
    f[0] = 2;
    f[2] = 1;
    // The image body starts 404 bytes into the file; all later offsets are relative to it.
    uint8_t* body = f.data() + 404;
    body[0] = 4; // nNumDevs
    // Four device records are filled, each with one axis whose first axis index is its own record
    // number.
    for (int d = 0; d < 4; ++d) {
        // Records are 20 bytes apart after a 4-byte count, so record 3 starts at body + 64.
        uint8_t* rec = body + 4 + 20 * d;
        rec[0] = 0x04;
        rec[1] = 0xC8;          // wDevId 0xC804
        rec[4] = rec[5] = 0xFF; // nSlot -1: not installed, as the page's refresh finds it
        rec[6] = 1;             // nNumAxes
        rec[8] = uint8_t(d);    // nFirstAxis
    }
    const uint8_t sdk[4] = {0x11, 0x22, 0x33, 0x44};
    // 0x014 + 60 is 80, which is 16 bytes into record 3; these four bytes are read back as
    // 0x44332211 in the success test.
    std::memcpy(body + 0x014 + 20 * 3, sdk, 4);
    std::memcpy(body + 0x34C, "\xDE\xAD\xBE\xEF", 4);
    // Axis 0's name and its speed, so the read-back is visible on the pages and in the list.
    std::memcpy(body + 0x350, "Converted", 9);
    // With size 1000 the name written at 404 + 0x350 = 1252 is cut off, while record 3's value at
    // 404 + 80 = 484 survives.
    f.resize(size);
    return f;
}

// Returns a child of a top-level category in the navigation tree; selecting it is how the tests
// probe whether navigation is blocked.
QTreeWidgetItem* Item(TfrmMain& w, int category, int index) {
    return w.CategoryButtons1()->topLevelItem(category)->child(index);
}

} // namespace

// Drives the main window's Convert path end to end through a scripted desktop, checking dialogs,
// message boxes, files on disk, the global image and the window state.
class TfrmMainConverterTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> prog;
    // Stands in for the motion library, recording each call by name and keeping the last image
    // passed to it.
    std::unique_ptr<FakeQmx> fake;

    // A shown window that opened `older` through the Open button (with the answer No to nothing asked).
    std::unique_ptr<TfrmMain> WindowWithOlderFile(ScriptedDesktop& desk, const QString& path,
                                                  const std::vector<uint8_t>& older) {
        // The source is written before the window opens it, so the Open path reads these exact
        // bytes.
        WriteBytes(path, older);
        auto w = MakeWindow();
        w->show();
        // The scripted file dialog answers with the source path, so Open needs no user input.
        desk.fileNames = {path};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        // Dialogs from opening are dropped so each test counts only the dialogs raised by its own
        // actions.
        desk.dialogs.clear();
        return w;
    }

private slots:
    void initTestCase() {
        // Any Qt warning during a test fails it.
        FailOnAnyWarning();
        // System files go to a directory private to this test run and are removed in
        // cleanupTestCase.
        UsePrivateSystemDirectory("zel_converter");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }
    void init() {
        // Each test gets a fresh program directory and library fake, so recorded calls never leak
        // between tests.
        prog = std::make_unique<ProgramDir>();
        fake = std::make_unique<FakeQmx>();
    }
    void cleanup() {
        // The fake is released before the program directory, the reverse of creation order.
        fake.reset();
        prog.reset();
    }

    void completeSourceConvertsAndEndsTheBlockedState() {
        ScriptedDesktop desk;
        DocDir docs;
        const auto older = OlderFile();
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", older);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        // Selecting a page while the older file is open raises exactly one box, which shows the
        // blocked state before converting.
        w->CategoryButtons1()->setCurrentItem(Item(*w, 2, 0));
        QCOMPARE(desk.boxes.size(), size_t(1)); // blocked
        desk.boxes.clear();

        desk.fileNames = {docs / "new.zel2"};
        // Calls from opening are cleared so only those made by Convert are checked.
        fake->calls.clear();
        QTest::mouseClick(Button(*w, "btnConvert"), Qt::LeftButton);
        // The converted maps reach the library once, after the result was written.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>{"qmxAdvInitFromZelBuffer_MapOnly(2)"});
        // The image handed to the library is byte-for-byte the global image after conversion.
        QCOMPARE(std::memcmp(fake->lastImage.data(), &g_ZelBuffer, sizeof g_ZelBuffer), 0);

        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(desk.dialogs[0].save);
        QCOMPARE(desk.dialogs[0].title, QStringLiteral("New ZEL2 File"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Conversion success!"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("Conversion Result"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::None);
        QVERIFY(desk.boxes[0].buttons == platform::Buttons::OK);

        const auto result = ReadBytes(docs / "new.zel2");
        // The converted file is 196 bytes longer than the 88456-byte source.
        QCOMPARE(result.size(), size_t(88652));
        // The written file must equal the converter's output for the same bytes, while the source
        // on disk stays untouched.
        QCOMPARE(result, ConvertOlderLayout(older, nullptr));
        QCOMPARE(ReadBytes(docs / "old.zel2"), older);
        // The header is copied (version 2.1); the read-back upgrades the image.
        QCOMPARE(result[2], uint8_t(1));
        // The first 0x410 bytes of the global image match the written body directly, so they pass
        // through read-back unchanged.
        QCOMPARE(std::memcmp(&g_ZelBuffer, result.data() + 404, 0x410), 0);
        QCOMPARE(g_ZelBuffer.MotDevMap.Items[3].pSdkInfo, uint64_t(0x44332211));
        QCOMPARE(g_ZelBuffer.AxisData[0].HomePosClrMode, 0);

        // The window now reports the converted file's size and, with Convert disabled, is no
        // longer waiting on the older file.
        QCOMPARE(w->m_nFileSize, 88652L);
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->m_strConvSrcPath, S(docs / "old.zel2"));
        QCOMPARE(LabelPath(*w), docs / "new.zel2");
        // The path label shows the new file; Save stays disabled and Save As is enabled.
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnFileSaveAs")->isEnabled());
        // One list row per device record; row 0 carries the axis name from the older file.
        QCOMPARE(w->ListView1()->topLevelItemCount(), 4);
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("Converted"));
        QCOMPARE(w->GetAxisSel(), 0);

        // Navigation is free again.
        desk.boxes.clear();
        // Selecting another page now raises no box and shows Panel1 instead of the motion settings
        // page.
        w->CategoryButtons1()->setCurrentItem(Item(*w, 2, 1));
        QVERIFY(desk.boxes.empty());
        QVERIFY(w->m_frmMotSetGen->isHidden());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("Panel1"))->isVisible());
    }

    void shortSourceReportsFailureButStillEndsTheBlockedState() {
        ScriptedDesktop desk;
        DocDir docs;
        // A 1000-byte source is too short for the converter to fill the result, which is how the
        // failure report is reached.
        const auto older = OlderFile(1000);
        auto w = WindowWithOlderFile(desk, docs / "short.zel2", older);
        fake->calls.clear();
        QCOMPARE(w->m_nFileSize, 1000L);
        desk.fileNames = {docs / "new.zel2"};
        // The handler is called directly rather than through a mouse click.
        w->btnConvertClick(Button(*w, "btnConvert"));

        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Conversion Failure!"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("Conversion Result"));
        const auto result = ReadBytes(docs / "new.zel2");
        QCOMPARE(result.size(), size_t(88652));
        // Everything from offset 404 + 400 + 352 = 1156 on is zero, beyond the 1000 bytes the
        // source supplied.
        QVERIFY(std::all_of(result.begin() + 404 + 0x190 + 11 * 32, result.end(),
                            [](uint8_t b) { return b == 0; }));
        QCOMPARE(w->m_nFileSize, 88652L);
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        // Even after a failure report the library receives the converted maps once.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").size(), size_t(1));
        w->CategoryButtons1()->setCurrentItem(Item(*w, 2, 0));
        // Selecting a page adds no new box, so the failed conversion still ended the blocked
        // state.
        QCOMPARE(desk.boxes.size(), size_t(1));
    }

    void cancelChangesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", OlderFile());
        auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        // An empty answer cancels the save dialog.
        desk.fileNames = {std::nullopt};
        w->btnConvertClick(Button(*w, "btnConvert"));
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(desk.boxes.empty());
        QVERIFY(SameImage(g_ZelBuffer, *before));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->m_nFileSize, 88456L);
        // Only the source file remains in the folder; cancelling writes nothing.
        QCOMPARE(QDir(docs.dir.path()).entryList(QDir::Files).size(), 1);
    }

    void saveQuestionBeforeConverting() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", OlderFile());
        // Marking the document modified makes Convert ask about saving first.
        w->SetModified(1);
        // Yes: the older bytes cannot be saved (the refusal says why), and the conversion goes on.
        desk.answers = {platform::IDYES};
        desk.fileNames = {docs / "new.zel2"};
        w->btnConvertClick(Button(*w, "btnConvert"));
        // Three boxes in order: the save question, the refusal to save older bytes, and the
        // conversion result.
        QCOMPARE(desk.boxes.size(), size_t(3));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Save changes?"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].buttons == platform::Buttons::YesNo);
        QCOMPARE(desk.boxes[1].text, QStringLiteral("Convert to 64bit ZEL file first."));
        QCOMPARE(desk.boxes[2].text, QStringLiteral("Conversion success!"));
        // Answering Yes did not overwrite the source.
        QCOMPARE(ReadBytes(docs / "old.zel2"), OlderFile());
    }

    void unreadableSourceOrUnwritableDestinationChangesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", OlderFile());
        auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        fake->calls.clear();
        // Each failure below must leave the image, path, label, Convert button, file size and
        // library calls exactly as they were after opening.
        auto checkUnchanged = [&] {
            QVERIFY(fake->calls.empty());
            QVERIFY(SameImage(g_ZelBuffer, *before));
            QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "old.zel2");
            QCOMPARE(LabelPath(*w), docs / "old.zel2");
            QVERIFY(Button(*w, "btnConvert")->isEnabled());
            QCOMPARE(w->m_nFileSize, 88456L);
        };

        // The destination's folder does not exist.
        desk.fileNames = {docs / "missing/new.zel2"};
        // A destination in a folder that does not exist gives a Stop box naming that path.
        w->btnConvertClick(Button(*w, "btnConvert"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(desk.boxes[0].text.contains(docs / "missing/new.zel2"));
        checkUnchanged();

        // The source itself as the destination.
        desk.boxes.clear();
        // Choosing the source as destination is refused with its path in the box, and the source
        // bytes stay the same.
        desk.fileNames = {docs / "old.zel2"};
        w->btnConvertClick(Button(*w, "btnConvert"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].text.contains(docs / "old.zel2"));
        QCOMPARE(ReadBytes(docs / "old.zel2"), OlderFile());
        checkUnchanged();

        // The source is gone.
        desk.boxes.clear();
        // Removing the source makes the read fail before anything is written.
        QFile::remove(docs / "old.zel2");
        desk.fileNames = {docs / "new.zel2"};
        w->btnConvertClick(Button(*w, "btnConvert"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].text.contains(docs / "old.zel2"));
        // No destination file is created when the source cannot be read.
        QVERIFY(!QFile::exists(docs / "new.zel2"));
        checkUnchanged();
    }

    // A destination the user may write but not read: the conversion is written, and the document is taken
    // from the bytes written, without reading the file back.
    void destinationTheUserMayNotReadIsStillOpened() {
        ScriptedDesktop desk;
        DocDir docs;
        const auto older = OlderFile();
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", older);
        const QString dst = docs / "writeonly.zel2";
        WriteBytes(dst, {1, 2, 3});
        // The owner may only write, so an ordinary user cannot read the file back.
        QVERIFY(QFile::setPermissions(dst, QFile::WriteOwner));
        // When run as root, the file is handed to the ordinary user so that user owns it with
        // write-only permission.
        if (::geteuid() == 0)
            QCOMPARE(::chown(S(dst).c_str(), filetest::OrdinaryUser::kId, filetest::OrdinaryUser::kId), 0);
        fake->calls.clear();
        desk.fileNames = {dst};
        {
            // Inside this block the test acts as an ordinary user with access to the documents
            // folder; the test is skipped if that is not possible.
            filetest::OrdinaryUser user({S(docs.dir.path())});
            if (!user.active())
                QSKIP("cannot act as an ordinary user");
            // Confirms the destination really cannot be opened for reading before converting.
            QVERIFY(!QFile(dst).open(QIODevice::ReadOnly));
            w->btnConvertClick(Button(*w, "btnConvert"));
        }

        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Conversion success!"));
        const auto result = ReadBytes(dst);
        QCOMPARE(result, ConvertOlderLayout(older, nullptr));
        // The expected image is built by loading the written bytes into a default image, as a
        // read-back would.
        auto expected = DefaultImage();
        LoadZelBytes(result, *expected);
        QVERIFY(SameImage(g_ZelBuffer, *expected));
        QCOMPARE(QString::fromLatin1(g_ZelBuffer.AxisData[0].Name), QStringLiteral("Converted"));
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), dst);
        QCOMPARE(LabelPath(*w), dst);
        QCOMPARE(w->m_nFileSize, 88652L);
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("Converted"));
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>{"qmxAdvInitFromZelBuffer_MapOnly(2)"});
    }

    void sourceThatNoLongerHasTheOlderLayoutIsRefused() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", OlderFile());
        // New into the path that waits for Convert: the source is now a document of the current layout.
        desk.fileNames = {docs / "old.zel2"};
        // New saved over the source path leaves that file in the current layout while Convert
        // stays enabled.
        w->btnFileNewClick(Button(*w, "btnFileNew"));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        const auto source = ReadBytes(docs / "old.zel2");
        // 88652 bytes, the size of a current-layout file.
        QCOMPARE(source.size(), size_t(88652));
        auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        desk.boxes.clear();
        fake->calls.clear();

        desk.fileNames = {docs / "new.zel2"};
        w->btnConvertClick(Button(*w, "btnConvert"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
        // The refusal names the source and says it is not an older-layout file.
        QCOMPARE(
            desk.boxes[0].text,
            QStringLiteral("Cannot convert \"%1\":\nit is not an older-layout file.").arg(docs / "old.zel2"));
        // Nothing is written, the source is unchanged, and the library is not called.
        QVERIFY(!QFile::exists(docs / "new.zel2"));
        QCOMPARE(ReadBytes(docs / "old.zel2"), source);
        QVERIFY(SameImage(g_ZelBuffer, *before));
        QVERIFY(fake->calls.empty());
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "old.zel2");
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
    }

    void openingACurrentFileEndsTheBlockedStateToo() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithOlderFile(desk, docs / "old.zel2", OlderFile());
        // A current-layout file with one image axis is opened over the blocked older file.
        WriteBytes(docs / "cur.zel2", FileBytesOf(*ImageWithAxes({2})));
        desk.fileNames = {docs / "cur.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        // Opening it disables Convert, and page selection now raises no box.
        w->CategoryButtons1()->setCurrentItem(Item(*w, 2, 0));
        QVERIFY(desk.boxes.empty());
    }
};

// Builds the Qt application and runs every private slot as a test, with init and cleanup around
// each.
QTEST_MAIN(TfrmMainConverterTest)
#include "TfrmMainConverterTest.moc"
