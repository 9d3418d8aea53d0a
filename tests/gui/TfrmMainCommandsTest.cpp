// The document commands of the main window: New, Open, Save, Save As and Apply All, with their boxes,
// dialogs, button states, the path label and the bytes of the files they write.
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <sys/stat.h>

#include "DevMapTestSupport.h"
#include "FileConditions.h"
#include "TfrmMainFixture.h"
#include "axispages/TfrmMotSetBasic.h"
#include "axispages/TfrmMotSetGen.h"
#include "axispages/TfrmTitleMot.h"
#include "devices/TfrmDiLogic.h"
#include "devices/TfrmDioDevMap.h"
#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotDevMap.h"
#include "devices/TfrmMotProdList.h"

using namespace mainwin_test;

namespace {

// Every file dialog must receive this filter text verbatim, in description|pattern form.
const QString kFilter = QStringLiteral("ZEL File (Ver 2)|*.zel2");

// Compares all four recorded parts of a message box. The buttons default to a single OK button.
void CheckBox(const RecordedBox& box, const QString& text, const QString& caption, platform::Icon icon,
              platform::Buttons buttons = platform::Buttons::OK) {
    QCOMPARE(box.text, text);
    QCOMPARE(box.caption, caption);
    QVERIFY(box.icon == icon);
    QVERIFY(box.buttons == buttons);
}

// Checks only the caption, the stop icon and that the text quotes the path in double quotes.
// Callers check the system reason at the end of the text on their own.
void CheckFileErrorNaming(const RecordedBox& box, const QString& path) {
    QCOMPARE(box.caption, QStringLiteral("File Error"));
    QVERIFY(box.icon == platform::Icon::Stop);
    QVERIFY2(box.text.contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(box.text));
}

} // namespace

class TfrmMainCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDir> prog;
    // Fake of the motion library, created anew by init for each slot. The slots set its installed
    // maps and read its recorded calls and the last image it was given.
    std::unique_ptr<FakeQmx> fake;

    // A window with the document `path` opened from `image`, unmodified.
    std::unique_ptr<TfrmMain> WindowWithDocument(const QString& path, const TZelData_V2& image) {
        // A null sender makes Open read the stored path without showing a dialog, so no scripted
        // file name is used up here.
        WriteBytes(path, FileBytesOf(image));
        auto w = MakeWindow();
        StoreText8Path(path);
        w->btnFileOpenClick(nullptr);
        return w;
    }
    // One motion board of 8 axes and one digital-I/O board of 32 and 32 channels, both in slot 0.
    void InstallBoards() {
        fake->installedMot.nNumDevs = 1;
        // The item fields are listed in declaration order. Only the 8 axes and the single count
        // matter to the assertions that read them back.
        fake->installedMot.Items[0] = {0xC808, 0, 0, 8, 0, {}, 0x1234};
        fake->installedDio.nNumDevs = 1;
        fake->installedDio.nTotalDi = 32;
        fake->installedDio.nTotalDo = 32;
        fake->installedDio.Items[0] = {0xD704, 0, 0, 32, 0, 32, 0, {}, 0, {}, 0};
    }
    // Two motion boards (4 and 8 axes) and two digital-I/O boards installed.
    void InstallTwoAndTwoBoards() {
        fake->installedMot.nNumDevs = 2;
        fake->installedMot.Items[0] = {0xC804, 0, 0, 4, 0, {}, 0x1111};
        fake->installedMot.Items[1] = {0xC808, 0, 1, 8, 4, {}, 0x2222};
        fake->installedDio.nNumDevs = 2;
        fake->installedDio.nTotalDi = 32;
        fake->installedDio.nTotalDo = 96;
        fake->installedDio.Items[0] = {0xD704, 0, 2, 32, 0, 32, 0, {}, 0, {}, 0};
        // The two boards' output counts, 32 and 64, add up to nTotalDo = 96. The inputs come only
        // from the first board, giving 32.
        fake->installedDio.Items[1] = {0xD702, 0, 3, 0, 32, 64, 32, {}, 0, {}, 0};
    }
    // A document of two motion boards (4 and 8 axes) and two digital-I/O boards, none installed.
    static std::unique_ptr<TZelData_V2> KeepImage() {
        auto img = ImageWithAxes({4, 8}, "Kept");
        auto& dio = img->DioDevMap;
        dio.nNumDevs = 2;
        dio.nTotalDi = 32;
        dio.nTotalDo = 96;
        dio.Items[0] = {0xD704, 0, -1, 32, 0, 32, 0, {}, 0, {}, 0};
        dio.Items[1] = {0xD702, 0, -1, 0, 32, 64, 32, {}, 0, {}, 0};
        // The velocity of axis 3 differs from the default, so a lost or replaced image shows in
        // the comparisons.
        img->AxisData[3].Vel = 77.0;
        return img;
    }
    // A default document of three motion boards with these axis counts and three digital-I/O boards of
    // model `dioId`, 32 inputs and 32 outputs each, none installed.
    static std::unique_ptr<TZelData_V2> ThreeAndThreeBoards(std::initializer_list<int> axes, uint16_t dioId) {
        auto img = ImageWithAxes(axes);
        auto& dio = img->DioDevMap;
        for (uint16_t d = 0; d < 3; ++d)
            dio.Items[d] = {dioId, d, -1, 32, uint16_t(32 * d), 32, uint16_t(32 * d), {}, 0, {}, 0};
        dio.nNumDevs = 3;
        dio.nTotalDi = 96;
        dio.nTotalDo = 96;
        return img;
    }
    static void StoreText8Path(const QString& path) {
        // The whole global buffer is zeroed first, so the bytes copied are followed by NUL
        // whenever they fall short of the buffer. Paths longer than kMaxPathChars bytes are cut at
        // that length.
        const QByteArray b = platform::ToLocal8Bit(path);
        std::memset(g_szZelFilePath, 0, sizeof g_szZelFilePath);
        std::memcpy(g_szZelFilePath, b.constData(), std::min<std::size_t>(b.size(), kMaxPathChars));
    }

private slots:
    void initTestCase() {
        FailOnAnyWarning();
        // Paired with the removal in cleanupTestCase, so that state written by the window does not
        // reach the user's real settings.
        UsePrivateSystemDirectory("zel_commands");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }
    void init() {
        // Both objects are fresh for each slot, so the boards installed and the calls recorded in
        // one test never reach the next.
        prog = std::make_unique<ProgramDir>();
        fake = std::make_unique<FakeQmx>();
    }
    void cleanup() {
        // The objects are torn down in the reverse order of their creation.
        fake.reset();
        prog.reset();
    }

    void newAsksForAFileAndWritesTheDefaults() {
        ScriptedDesktop desk;
        DocDir docs;
        InstallBoards();
        auto w = MakeWindow();
        g_ZelBuffer.AxisData[5].Dec = 77.0;
        desk.fileNames = {docs / "new.zel2"};
        QTest::mouseClick(Button(*w, "btnFileNew"), Qt::LeftButton);

        // No document is open and nothing is modified, so New asks no save question, only for a
        // file name.
        QVERIFY(desk.boxes.empty());
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(desk.dialogs[0].save);
        QVERIFY(desk.dialogs[0].confirmOverwrite);
        QCOMPARE(desk.dialogs[0].title, QStringLiteral("New ZEL2 File"));
        QCOMPARE(desk.dialogs[0].filter, kFilter);
        QCOMPARE(desk.dialogs[0].defaultSuffix, QStringLiteral("zel2"));

        // The file is the header followed by the image as New left it in the global.
        QCOMPARE(ReadBytes(docs / "new.zel2"), FileBytesOf(g_ZelBuffer));
        QCOMPARE(g_ZelBuffer.AxisData[5].Dec, DefaultImage()->AxisData[5].Dec);
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "new.zel2");
        QCOMPARE(LabelPath(*w), docs / "new.zel2");
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnFileSaveAs")->isEnabled());
        // Convert stays disabled because no older-layout file is waiting as its source.
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->m_nFileSize, 0L);
        // The file holds the installed boards in both maps; the library got the maps still empty.
        QCOMPARE(int(g_ZelBuffer.MotDevMap.nNumDevs), 1);
        QCOMPARE(int(g_ZelBuffer.MotDevMap.Items[0].wDevId), 0xC808);
        QCOMPARE(int(g_ZelBuffer.DioDevMap.nNumDevs), 1);
        QCOMPARE(int(g_ZelBuffer.DioDevMap.nTotalDo), 32);
        // The one installed 8-axis board gives 8 rows in the axis list.
        QCOMPARE(w->ListView1()->topLevelItemCount(), 8);
        QCOMPARE(w->GetAxisSel(), 0);
        // The library gets the maps the file holds, once.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>{"qmxAdvInitFromZelBuffer_MapOnly(2)"});
        // The image handed to the library must equal the file's body after the header, byte for
        // byte.
        QCOMPARE(fake->lastImage.size(), sizeof g_ZelBuffer);
        QCOMPARE(std::memcmp(fake->lastImage.data(),
                             ReadBytes(docs / "new.zel2").data() + sizeof(TZelFileHeader),
                             sizeof g_ZelBuffer),
                 0);
    }

    void newCancelledChangesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4}, "Kept");
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        // std::nullopt scripts a cancelled dialog.
        desk.fileNames = {std::nullopt};
        w->btnFileNewClick(Button(*w, "btnFileNew"));
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(SameImage(g_ZelBuffer, *img));
        QCOMPARE(LabelPath(*w), docs / "a.zel2");
        // Only a.zel2 is in the folder, so the cancelled New wrote no file.
        QCOMPARE(QDir(docs.dir.path()).entryList(QDir::Files).size(), 1);
    }

    // A New or a Convert whose file cannot be written leaves the open document exactly as it was: the
    // image, the maps the library was last given, the path, the pages and the Save state; the next Save
    // writes the document back unchanged.
    void newOrConvertThatCannotBeWrittenKeepsTheDocument_data() {
        // Four rows: each command is aimed at a missing folder or at a folder without write
        // permission. The column reason holds the system text expected at the end of the error
        // box.
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("reason");
        for (bool convert : {false, true}) {
            const char* cmd = convert ? "Convert" : "New";
            QTest::addRow("%s into a missing folder", cmd)
                << convert << false << QStringLiteral("No such file or directory");
            QTest::addRow("%s into a folder the user may not write", cmd)
                << convert << true << QStringLiteral("Permission denied");
        }
    }
    void newOrConvertThatCannotBeWrittenKeepsTheDocument() {
        QFETCH(bool, convert);
        QFETCH(bool, locked);
        QFETCH(QString, reason);
        ScriptedDesktop desk;
        DocDir docs;
        const QString keep = docs / "keep.zel2";
        std::unique_ptr<TfrmMain> w;
        if (convert) {
            // Convert waits with the older file as its source while the document is another one, made by
            // New from the installed boards.
            InstallTwoAndTwoBoards();
            // An 88456-byte file with these header bytes is what the window keeps as the source of
            // Convert, as the assertion on btnConvert below confirms.
            std::vector<uint8_t> older(88456, 0);
            older[0] = 2;
            older[2] = 3;
            WriteBytes(docs / "old.zel2", older);
            w = MakeWindow();
            // The scripted names are used in order: the first by Open, the second by New.
            desk.fileNames = {docs / "old.zel2", keep};
            w->btnFileOpenClick(Button(*w, "btnFileOpen"));
            w->btnFileNewClick(Button(*w, "btnFileNew"));
            QVERIFY(Button(*w, "btnConvert")->isEnabled());
        } else {
            w = WindowWithDocument(keep, *KeepImage());
        }
        // Either way the document holds 4 + 8 = 12 axes and two digital-I/O boards.
        QCOMPARE(w->ListView1()->topLevelItemCount(), 12);
        QCOMPARE(int(g_ZelBuffer.DioDevMap.nNumDevs), 2);
        // An unsaved edit makes the failing command ask "Save changes?" first. It also lets the
        // later Save prove that the edited image survived.
        g_ZelBuffer.AxisData[9].Vel = 1234.5;
        w->SetModified(1);
        // Snapshots of the image, the file, the library's copy and the size are taken before the
        // command. The call and box logs are emptied so that only the failing command's effects
        // are counted.
        const auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        const auto keepFile = ReadBytes(keep);
        const auto handedOver = fake->lastImage;
        const long fileSize = w->m_nFileSize;
        fake->calls.clear();
        desk.boxes.clear();

        const QString target = docs / (locked ? "locked/new.zel2" : "missing/new.zel2");
        // No to the save question, so nothing is written before the failing attempt.
        desk.answers = {platform::IDNO}; // "Save changes?"
        desk.fileNames = {target};
        if (locked) {
            QVERIFY(QDir().mkpath(docs / "locked"));
            // Read and execute only, for everyone. The file cannot be created inside even though
            // the folder can be entered.
            QVERIFY(QFile::setPermissions(docs / "locked", QFile::ReadOwner | QFile::ExeOwner |
                                                               QFile::ReadGroup | QFile::ExeGroup |
                                                               QFile::ReadOther | QFile::ExeOther));
            // The ordinary-user object lives only inside this block, so only the click runs under
            // the lowered rights.
            filetest::OrdinaryUser user({S(docs.dir.path())}); // "locked" stays the test's own
            if (!user.active())
                QSKIP("cannot act as an ordinary user");
            QTest::mouseClick(Button(*w, convert ? "btnConvert" : "btnFileNew"), Qt::LeftButton);
        } else {
            QTest::mouseClick(Button(*w, convert ? "btnConvert" : "btnFileNew"), Qt::LeftButton);
        }

        // The first box is the save question and the second is the write failure. No success box
        // or further question follows.
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Save changes?"));
        CheckFileErrorNaming(desk.boxes[1], target);
        QVERIFY2(desk.boxes[1].text.endsWith(QLatin1Char('\n') + reason), qPrintable(desk.boxes[1].text));
        QVERIFY(!QFile::exists(target));
        QVERIFY(SameImage(g_ZelBuffer, *before));
        QVERIFY(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").empty());
        // The library keeps the maps it last received. A failed New or Convert hands it nothing.
        QVERIFY(fake->lastImage == handedOver);
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), keep);
        QCOMPARE(LabelPath(*w), keep);
        QCOMPARE(w->ListView1()->topLevelItemCount(), 12);
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QString::fromLatin1(before->AxisData[0].Name));
        QCOMPARE(w->m_nFileSize, fileSize);
        // Convert keeps its state: it is enabled only in the rows that came through an older file.
        QCOMPARE(Button(*w, "btnConvert")->isEnabled(), convert);
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        QCOMPARE(ReadBytes(keep), keepFile);

        // Save still writes the kept path from the edited image and raises no new box. This shows
        // that the path, the image and the modified state all survived.
        QTest::mouseClick(Button(*w, "btnFileSave"), Qt::LeftButton);
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(ReadBytes(keep), FileBytesOf(*before));
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
    }

    // The save question of New and Open: asked only with unsaved changes; Yes saves first, No does not;
    // a cancelled dialog afterwards keeps the saved file and changes nothing else.
    void saveQuestionOfNewAndOpen_data() {
        // The unmodified rows ask no question, so their answer is never read.
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cancel");
        for (bool open : {false, true}) {
            const char* cmd = open ? "Open" : "New";
            QTest::addRow("%s unmodified", cmd) << open << false << int(platform::IDYES) << false;
            QTest::addRow("%s No", cmd) << open << true << int(platform::IDNO) << false;
            QTest::addRow("%s Yes", cmd) << open << true << int(platform::IDYES) << false;
            QTest::addRow("%s Yes then cancel", cmd) << open << true << int(platform::IDYES) << true;
            QTest::addRow("%s No then cancel", cmd) << open << true << int(platform::IDNO) << true;
        }
    }
    void saveQuestionOfNewAndOpen() {
        QFETCH(bool, open);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, cancel);
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4});
        auto other = ImageWithAxes({8}, "Other");
        WriteBytes(docs / "other.zel2", FileBytesOf(*other));
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        // The edit makes the image in memory differ from a.zel2 on disk. The copy edited is what a
        // Yes must write.
        g_ZelBuffer.AxisData[0].Vel = 4242.0;
        auto edited = std::make_unique<TZelData_V2>(g_ZelBuffer);
        if (modified)
            w->SetModified(1);
        desk.answers = {answer};
        // A cancelled dialog is scripted as std::nullopt. Otherwise Open picks other.zel2 and New
        // picks b.zel2.
        desk.fileNames = {cancel ? std::nullopt
                                 : std::optional<QString>(docs / (open ? "other.zel2" : "b.zel2"))};
        if (open)
            QTest::mouseClick(Button(*w, "btnFileOpen"), Qt::LeftButton);
        else
            QTest::mouseClick(Button(*w, "btnFileNew"), Qt::LeftButton);

        const bool asked = modified;
        QCOMPARE(desk.boxes.size(), size_t(asked ? 1 : 0));
        if (asked)
            CheckBox(desk.boxes[0], QStringLiteral("Save changes?"), QStringLiteral("File Error"),
                     platform::Icon::Question, platform::Buttons::YesNo);
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QCOMPARE(desk.dialogs[0].title,
                 open ? QStringLiteral("Open ZEL2 File") : QStringLiteral("New ZEL2 File"));
        QCOMPARE(desk.dialogs[0].save, !open);
        const bool saved = asked && answer == platform::IDYES;
        // a.zel2 holds the edit only when the question was asked and answered Yes.
        QCOMPARE(ReadBytes(docs / "a.zel2"), FileBytesOf(saved ? *edited : *img));
        if (cancel) {
            QVERIFY(SameImage(g_ZelBuffer, *edited));
            QCOMPARE(LabelPath(*w), docs / "a.zel2");
            // After a cancel, Save stays enabled only if there was an edit that No left unsaved.
            QCOMPARE(Button(*w, "btnFileSave")->isEnabled(), modified && !saved);
        } else {
            QCOMPARE(LabelPath(*w), docs / (open ? "other.zel2" : "b.zel2"));
            QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
            if (open)
                QVERIFY(SameImage(g_ZelBuffer, *other));
        }
    }

    // Yes to the save question of New, Open or Convert, and the save fails (the document's folder is
    // gone): the failure is reported and the command stops there, with no file dialog; the document, its
    // path and the maps the library holds stay, and Save stays enabled.
    void yesToASaveThatFailsStopsTheCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("New") << QStringLiteral("btnFileNew");
        QTest::newRow("Open") << QStringLiteral("btnFileOpen");
        QTest::newRow("Convert") << QStringLiteral("btnConvert");
    }
    void yesToASaveThatFailsStopsTheCommand() {
        QFETCH(QString, command);
        ScriptedDesktop desk;
        DocDir sources;
        auto docs = std::make_unique<DocDir>();
        const QString path = *docs / "a.zel2";
        // Convert waits with an older file as its source while the document is a current one, made by New.
        std::vector<uint8_t> older(88456, 0);
        older[0] = 2;
        older[2] = 3;
        WriteBytes(sources / "old.zel2", older);
        WriteBytes(sources / "other.zel2", FileBytesOf(*ImageWithAxes({8}, "Other")));
        InstallTwoAndTwoBoards();
        auto w = MakeWindow();
        // Open uses old.zel2 and New uses path, leaving a current document with an older source
        // waiting for Convert.
        desk.fileNames = {sources / "old.zel2", path};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        w->btnFileNewClick(Button(*w, "btnFileNew"));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);
        g_ZelBuffer.AxisData[1].Vel = 321.0;
        w->SetModified(1);
        const auto before = std::make_unique<TZelData_V2>(g_ZelBuffer);
        const auto handedOver = fake->lastImage;
        // Deleting the folder under the open document makes the save fail with "No such file or
        // directory".
        docs.reset();
        fake->calls.clear();
        desk.boxes.clear();
        desk.dialogs.clear();
        desk.answers = {platform::IDYES};
        // A file name is scripted, but no dialog may use it, because the command stops after the
        // failed save.
        desk.fileNames = {sources / "other.zel2"};

        QTest::mouseClick(Button(*w, qPrintable(command)), Qt::LeftButton);

        QCOMPARE(desk.boxes.size(), size_t(2));
        CheckBox(desk.boxes[0], QStringLiteral("Save changes?"), QStringLiteral("File Error"),
                 platform::Icon::Question, platform::Buttons::YesNo);
        CheckFileErrorNaming(desk.boxes[1], path);
        QVERIFY2(desk.boxes[1].text.endsWith(QStringLiteral("\nNo such file or directory")),
                 qPrintable(desk.boxes[1].text));
        QVERIFY(desk.dialogs.empty());
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QVERIFY(SameImage(g_ZelBuffer, *before));
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);
        QCOMPARE(LabelPath(*w), path);
        QVERIFY(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").empty());
        QVERIFY(fake->lastImage == handedOver);
    }

    void openOfACurrentFileRefreshes() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = MakeWindow();
        // Calls made while the window was built are cleared, so only Open's calls are counted.
        fake->calls.clear();
        auto img = ImageWithAxes({4, 2}, "Opened");
        // A file of version 2.0: the read upgrades it.
        auto bytes = FileBytesOf(*img);
        bytes[2] = 0;
        WriteBytes(docs / "v20.zel2", bytes);
        desk.fileNames = {docs / "v20.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));

        QVERIFY(desk.boxes.empty());
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(!desk.dialogs[0].save);
        QCOMPARE(desk.dialogs[0].filter, kFilter);
        QCOMPARE(desk.dialogs[0].defaultSuffix, QStringLiteral("zel2"));
        // The upgraded read reports the full current file size.
        QCOMPARE(w->m_nFileSize, 88652L);
        // Axis 7 lies past the file's six axes. The test pins the MaxSpeed the upgrade leaves in
        // it.
        QCOMPARE(g_ZelBuffer.AxisData[7].MaxSpeed, 655350.0);
        QCOMPARE(g_ZelBuffer.AxisData[0].Vel, img->AxisData[0].Vel);
        // 4 + 2 = 6 rows in the axis list.
        QCOMPARE(w->ListView1()->topLevelItemCount(), 6);
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("Opened"));
        QCOMPARE(w->GetAxisSel(), 0);
        QCOMPARE(LabelPath(*w), docs / "v20.zel2");
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnFileSaveAs")->isEnabled());
        // A current file leaves no conversion source.
        QVERIFY(w->m_strConvSrcPath.empty());
        // The maps read reach the library.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>{"qmxAdvInitFromZelBuffer_MapOnly(2)"});
        QCOMPARE(std::memcmp(fake->lastImage.data(), &g_ZelBuffer, sizeof g_ZelBuffer), 0);
    }

    void openOfAnOlderFileBlocksAndRefreshesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4}, "Previous");
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        w->SetModified(1);
        std::vector<uint8_t> older(88456, 0);
        older[0] = 2;
        older[2] = 3;
        older[404] = 9; // the older body read as if it had the current layout
        WriteBytes(docs / "old.zel2", older);
        desk.answers = {platform::IDNO};
        desk.fileNames = {docs / "old.zel2"};
        fake->calls.clear();
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        // Bytes of the older layout never reach the library.
        QVERIFY(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly").empty());

        QCOMPARE(w->m_nFileSize, 88456L);
        // The byte set above shows up as the motion map's board count, proving the body was copied
        // as it is.
        QCOMPARE(g_ZelBuffer.MotDevMap.nNumDevs, 9);
        QCOMPARE(w->m_strConvSrcPath, S(docs / "old.zel2"));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(LabelPath(*w), docs / "old.zel2");
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        // No refresh: the list and the buttons keep what they had.
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("Previous"));
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnFileSaveAs")->isEnabled());

        // Saving, saving as, applying or writing code from the unconverted bytes is refused.
        desk.boxes.clear();
        desk.fileNames = {docs / "copy.zel2"};
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(docs.dir.path())); // where the sample code would go
        w->btnFileSaveClick(Button(*w, "btnFileSave"));
        w->btnFileSaveAsClick(Button(*w, "btnFileSaveAs"));
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        w->btnCodeClick(Button(*w, "btnCode"));
        w->btnCodeAllClick(Button(*w, "btnCodeAll"));
        QDir::setCurrent(cwd);
        // Five commands give five identical refusals and perform no write, dialog or editor
        // launch.
        QCOMPARE(desk.boxes.size(), size_t(5));
        for (const auto& box : desk.boxes)
            CheckBox(box, QStringLiteral("Convert to 64bit ZEL file first."), QStringLiteral("Information"),
                     platform::Icon::Information);
        QCOMPARE(desk.dialogs.size(), size_t(1)); // only Open's
        QCOMPARE(ReadBytes(docs / "old.zel2"), older);
        QVERIFY(!QFile::exists(docs / "copy.zel2"));
        QVERIFY(!QFile::exists(docs / "SampleCode.cpp"));
        QVERIFY(desk.editorOpened.empty());

        // New does not end the blocked state; Convert stays enabled with the older file as its source.
        desk.boxes.clear();
        desk.answers = {platform::IDNO};
        desk.fileNames = {docs / "fresh.zel2"};
        // The window is still modified, so New asks its question, and No skips the save.
        w->btnFileNewClick(Button(*w, "btnFileNew"));
        QVERIFY(QFile::exists(docs / "fresh.zel2"));
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->m_strConvSrcPath, S(docs / "old.zel2"));
        // Choosing the General page still gives the refusal.
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(0));
        QCOMPARE(desk.boxes.back().text, QStringLiteral("Convert to 64bit ZEL file first."));
    }

    // New after an older-layout file gives a current document: the refusal of Save, Save As, Apply All and
    // the sample code ends there, while the navigation stays blocked.
    void newAfterAnOlderFileCanBeSavedAndApplied() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        std::vector<uint8_t> older(88456, 0);
        older[0] = 2;
        older[2] = 3;
        WriteBytes(docs / "old.zel2", older);
        // Used in order by Open, New and Save As.
        desk.fileNames = {docs / "old.zel2", docs / "fresh.zel2", docs / "copy.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        QCOMPARE(w->m_nFileSize, 88456L);
        w->btnFileNewClick(Button(*w, "btnFileNew"));

        desk.boxes.clear();
        fake->calls.clear();
        g_ZelBuffer.AxisData[0].Vel = 7.0;
        w->SetModified(1);
        // Save now writes to the new path, fresh.zel2.
        w->btnFileSaveClick(Button(*w, "btnFileSave"));
        QCOMPARE(ReadBytes(docs / "fresh.zel2"), FileBytesOf(g_ZelBuffer));
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        w->btnFileSaveAsClick(Button(*w, "btnFileSaveAs"));
        QCOMPARE(ReadBytes(docs / "copy.zel2"), FileBytesOf(g_ZelBuffer));
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        // Apply All reaches the library exactly once.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer").size(), size_t(1));
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(docs.dir.path()));
        // Code All writes SampleCode.cpp into the working directory and opens the editor once.
        w->btnCodeAllClick(Button(*w, "btnCodeAll"));
        QDir::setCurrent(cwd);
        QVERIFY(QFile::exists(docs / "SampleCode.cpp"));
        QCOMPARE(desk.editorOpened.size(), size_t(1));
        // The only box is Apply All's success message. None of the commands was refused.
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("All ZEL properties are applied successfully!"));
        // The older file is never touched.
        QCOMPARE(ReadBytes(docs / "old.zel2"), older);

        // Navigation still refuses until Convert is run.
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(0));
        QCOMPARE(desk.boxes.back().text, QStringLiteral("Convert to 64bit ZEL file first."));
    }

    // While an older-layout file is loaded, its bytes are no device map of this layout: every command of
    // either map page answers as Save does, and the document, the page on view, the Save button and the
    // library are left as they were. The older bytes, read as this layout, list three boards in each map,
    // so that each command would change them; the second row of the page is selected.
    void mapCommandsWaitForConvert_data() {
        // Ten rows: five commands on each of the two map pages.
        QTest::addColumn<bool>("dio");
        QTest::addColumn<QString>("button");
        for (const bool dio : {false, true})
            for (const char* button : {"btnUp", "btnDown", "btnDelete", "btnAdd", "btnReset"})
                QTest::addRow("%s %s", dio ? "digital I/O" : "motion", button)
                    << dio << QString::fromLatin1(button);
    }
    void mapCommandsWaitForConvert() {
        QFETCH(bool, dio);
        QFETCH(QString, button);
        ScriptedDesktop desk;
        DocDir docs;
        InstallTwoAndTwoBoards();
        // Three boards in each map give rows that every command could move, delete or reset.
        auto w = WindowWithDocument(docs / "a.zel2", *ThreeAndThreeBoards({4, 8, 4}, 0xD704));
        TfrmMotProdList motCatalogue(w.get());
        TfrmDioProdList dioCatalogue(w.get());
        bool catalogueOpened = false;
        // Should a catalogue dialog be shown, the flag is set and the dialog rejected at once, so
        // the test cannot hang. The test then asserts that none was shown.
        for (QDialog* catalogue :
             {static_cast<QDialog*>(&motCatalogue), static_cast<QDialog*>(&dioCatalogue)})
            devmaptest::WhenShown(catalogue, [&catalogueOpened, catalogue] {
                catalogueOpened = true;
                catalogue->reject();
            });
        // Visibility checks and mouse clicks need a window that is exposed on screen.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (dio)
            w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(0)->child(1));
        QWidget* page = dio ? static_cast<QWidget*>(w->m_frmDioDevMap) : w->m_frmMotDevMap;
        QVERIFY(page->isVisible());

        // A current image with other axis counts and another model, cut to 88456 bytes, is treated
        // as an older file. Its maps still read as three boards each.
        std::vector<uint8_t> older = FileBytesOf(*ThreeAndThreeBoards({8, 2, 4}, 0xD714));
        older.resize(88456);
        WriteBytes(docs / "old.zel2", older);
        desk.fileNames = {docs / "old.zel2"};
        QTest::mouseClick(Button(*w, "btnFileOpen"), Qt::LeftButton);
        QCOMPARE(w->m_nFileSize, 88456L);
        QCOMPARE(g_ZelBuffer.MotDevMap.nNumDevs, 3);
        QCOMPARE(g_ZelBuffer.DioDevMap.nNumDevs, 3);

        auto* list = page->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        // Selecting row 1 gives Up, Down and Delete something to act on. The selection must
        // survive the refusal.
        devmaptest::ClickRow(list, 1);
        const auto image = std::make_unique<TZelData_V2>(g_ZelBuffer);
        const QStringList rows = devmaptest::Rows(list);
        const bool saveEnabled = Button(*w, "btnFileSave")->isEnabled();
        desk.boxes.clear();
        fake->calls.clear();

        // The command under test must change nothing, call no library function and show a single
        // refusal box.
        QTest::mouseClick(page->findChild<QAbstractButton*>(button), Qt::LeftButton);
        QVERIFY(!catalogueOpened);
        QVERIFY(SameImage(g_ZelBuffer, *image));
        QCOMPARE(devmaptest::Rows(list), rows);
        QCOMPARE(devmaptest::SelectedRow(list), 1);
        QCOMPARE(Button(*w, "btnFileSave")->isEnabled(), saveEnabled);
        QVERIFY(fake->calls.empty());
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckBox(desk.boxes[0], QStringLiteral("Convert to 64bit ZEL file first."),
                 QStringLiteral("Information"), platform::Icon::Information);
    }

    void openOfAnEmptyFileBlocksLikeAnyOtherSize() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4}, "Previous");
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        // A zero-byte file is treated like an older file: Convert is enabled with it as the
        // source.
        WriteBytes(docs / "empty.zel2", {});
        desk.fileNames = {docs / "empty.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        QCOMPARE(w->m_nFileSize, 0L);
        QVERIFY(Button(*w, "btnConvert")->isEnabled());
        QCOMPARE(w->m_strConvSrcPath, S(docs / "empty.zel2"));

        // What the image now holds is no document of the current layout: nothing may write or send it.
        desk.boxes.clear();
        // Modified, so Save would write if it were not refused.
        w->SetModified(1);
        w->btnFileSaveClick(Button(*w, "btnFileSave"));
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        w->CategoryButtons1()->setCurrentItem(w->CategoryButtons1()->topLevelItem(2)->child(0));
        // Save, Apply All and navigation give one refusal each.
        QCOMPARE(desk.boxes.size(), size_t(3));
        for (const auto& box : desk.boxes)
            CheckBox(box, QStringLiteral("Convert to 64bit ZEL file first."), QStringLiteral("Information"),
                     platform::Icon::Information);
        // The empty file stays empty, and the library is never sent the image.
        QVERIFY(ReadBytes(docs / "empty.zel2").empty());
        QVERIFY(fake->Calls("qmxAdvInitFromZelBuffer").empty());
    }

    void openThatCannotReadChangesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4}, "Kept");
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        // A folder named like a document cannot be read as a file.
        QVERIFY(QDir().mkpath(docs / "folder.zel2"));
        desk.fileNames = {docs / "folder.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));

        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckFileErrorNaming(desk.boxes[0], docs / "folder.zel2");
        QVERIFY(SameImage(g_ZelBuffer, *img));
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "a.zel2");
        QCOMPARE(LabelPath(*w), docs / "a.zel2");
        // The size of the document previously open is kept.
        QCOMPARE(w->m_nFileSize, 88652L);
        QVERIFY(!Button(*w, "btnConvert")->isEnabled());
        QVERIFY(w->m_strConvSrcPath.empty());

        // Without a sender: a document path that names nothing.
        desk.boxes.clear();
        // With a null sender, Open reads the stored path, which names no file, and reports a file
        // error naming it.
        StoreText8Path(docs / "gone.zel2");
        w->btnFileOpenClick(nullptr);
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckFileErrorNaming(desk.boxes[0], docs / "gone.zel2");
        QVERIFY(SameImage(g_ZelBuffer, *img));
    }

    void saveWritesTheDocument() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        g_ZelBuffer.AxisData[3].Vel = 99.5;
        // Both an axis value and an output logic word must reach the file.
        g_ZelBuffer.dwDoLogic[2] = 0x80000001u;
        w->SetModified(1);
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        QTest::mouseClick(Button(*w, "btnFileSave"), Qt::LeftButton);

        QVERIFY(desk.boxes.empty());
        QVERIFY(desk.dialogs.empty());
        const auto bytes = ReadBytes(docs / "a.zel2");
        QCOMPARE(bytes, FileBytesOf(g_ZelBuffer));
        // A current document file is 88652 bytes long.
        QCOMPARE(bytes.size(), size_t(88652));
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
    }

    // Save collects the title or the general page when it is on view; a hidden page was collected when
    // it was hidden, and one changed behind its back is not collected.
    void saveCollectsTheTitleOrGeneralPageOnView() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* nav = w->CategoryButtons1();
        auto* grid = w->m_frmTitleMot->findChild<QTableWidget*>(QStringLiteral("gridTitleList"));
        auto* level = w->m_frmMotSetGen->findChild<QComboBox*>(QStringLiteral("cmbDlogLevel"));
        // Marks the document modified, saves it and decodes the image from the bytes that follow
        // the header.
        auto saved = [&] {
            w->SetModified(1);
            w->btnFileSaveClick(Button(*w, "btnFileSave"));
            auto doc = std::make_unique<TZelData_V2>();
            const auto bytes = ReadBytes(docs / "a.zel2");
            std::memcpy(doc.get(), bytes.data() + sizeof(TZelFileHeader), sizeof *doc);
            return doc;
        };

        nav->setCurrentItem(nav->topLevelItem(1)->child(0)); // Motion Title
        // The edit stays in the grid until Save collects the title page on view.
        grid->item(1, 1)->setText(QStringLiteral("Saved Name"));
        QCOMPARE(QString::fromLatin1(saved()->AxisData[1].Name), QStringLiteral("Saved Name"));

        nav->setCurrentItem(nav->topLevelItem(2)->child(0)); // General
        // Set by code, so only Save's collection of the page on view can carry the value 3 into
        // the file.
        level->setCurrentIndex(3);                           // set by code: no change event
        QCOMPARE(int(saved()->DlogLevel), 3);

        // Leaving the General page collected its value 3. The later change to 1 on the hidden page
        // is not collected, so the file keeps 3.
        nav->setCurrentItem(nav->topLevelItem(3)->child(0)); // Input Logic
        level->setCurrentIndex(1);
        QCOMPARE(int(saved()->DlogLevel), 3);
        QVERIFY(desk.boxes.empty());
    }

    void saveWithoutADocument() {
        ScriptedDesktop desk;
        auto w = MakeWindow();
        w->SetModified(1);
        // Without a document path, SetModified leaves Save disabled. A direct call to the handler
        // still refuses with a box.
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        w->btnFileSaveClick(Button(*w, "btnFileSave"));
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckBox(desk.boxes[0], QStringLiteral("No file was opened!"), QStringLiteral("File Error"),
                 platform::Icon::Stop);
    }

    void saveThatCannotBeWrittenKeepsSaveEnabled() {
        ScriptedDesktop desk;
        auto docs = std::make_unique<DocDir>();
        const QString path = *docs / "a.zel2";
        auto w = WindowWithDocument(path, *ImageWithAxes({4}));
        w->SetModified(1);
        // Deleting the folder makes the save fail, and Save must stay enabled for a retry.
        docs.reset();
        w->btnFileSaveClick(Button(*w, "btnFileSave"));

        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckFileErrorNaming(desk.boxes[0], path);
        QVERIFY(desk.boxes[0].text.contains(QStringLiteral("No such file or directory")));
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
    }

    // A document the user may not write is refused like any other failed write, with the system's
    // reason; Save As and New onto it likewise. Run as root, the test acts as an ordinary user.
    void documentTheUserMayNotWriteIsRefused() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4}, "Protected");
        const QString path = docs / "ro.zel2";
        auto w = WindowWithDocument(path, *img);
        // A read-only file inside a writable folder.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        g_ZelBuffer.AxisData[0].Vel = 42.0;
        w->SetModified(1);
        // The user object lasts to the end of the test, so every command below runs with ordinary
        // rights.
        filetest::OrdinaryUser user({S(docs.dir.path())});
        if (!user.active())
            QSKIP("cannot act as an ordinary user");

        QTest::mouseClick(Button(*w, "btnFileSave"), Qt::LeftButton);
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckFileErrorNaming(desk.boxes[0], path);
        QVERIFY2(desk.boxes[0].text.endsWith(QStringLiteral("\nPermission denied")),
                 qPrintable(desk.boxes[0].text));
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());

        // Save As and then New both pick the same read-only path.
        desk.fileNames = {path, path};
        w->btnFileSaveAsClick(Button(*w, "btnFileSaveAs"));
        w->btnFileNewClick(Button(*w, "btnFileNew")); // "Save changes?" answered No, then the dialog
        // Four boxes: the failed Save, the failed Save As, New's save question, and the failed
        // New.
        QCOMPARE(desk.boxes.size(), size_t(4));
        CheckFileErrorNaming(desk.boxes[1], path);
        QCOMPARE(desk.boxes[2].text, QStringLiteral("Save changes?"));
        CheckFileErrorNaming(desk.boxes[3], path);
        QVERIFY(desk.boxes[3].text.endsWith(QStringLiteral("\nPermission denied")));

        // The file keeps its original bytes and its 0444 mode.
        QCOMPARE(ReadBytes(path), FileBytesOf(*img));
        struct stat st {};
        QCOMPARE(::stat(S(path).c_str(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0444));
        // Hidden entries are listed too, so any file left behind by a refused write would show.
        QCOMPARE(QDir(docs.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ro.zel2")});
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);
    }

    void saveAsWritesAndRenames() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4});
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        g_ZelBuffer.AxisData[1].HomeVel = 12.0;
        w->SetModified(1);
        desk.fileNames = {docs / "b.zel2"};
        QTest::mouseClick(Button(*w, "btnFileSaveAs"), Qt::LeftButton);

        QVERIFY(desk.boxes.empty());
        QCOMPARE(desk.dialogs.size(), size_t(1));
        QVERIFY(desk.dialogs[0].save);
        QCOMPARE(desk.dialogs[0].title, QStringLiteral("Save As..."));
        QCOMPARE(desk.dialogs[0].filter, kFilter);
        QCOMPARE(ReadBytes(docs / "b.zel2"), FileBytesOf(g_ZelBuffer));
        // Save As writes only the new file. The old one keeps the unedited image.
        QCOMPARE(ReadBytes(docs / "a.zel2"), FileBytesOf(*img));
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "b.zel2");
        QCOMPARE(LabelPath(*w), docs / "b.zel2");
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
    }

    void saveAsKeepsTheLabelColour() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = MakeWindow(); // "Not opened", red
        desk.fileNames = {docs / "first.zel2"};
        // Even with a null sender, Save As asks for a file name and uses the scripted one.
        w->btnFileSaveAsClick(nullptr);
        QCOMPARE(LabelPath(*w), docs / "first.zel2");
        // The label shows the new path but keeps the red colour it had before.
        QCOMPARE(LabelColour(*w), QColor(Qt::red));
        QCOMPARE(ReadBytes(docs / "first.zel2"), FileBytesOf(g_ZelBuffer));
    }

    // The path label ends short of the Convert button and shows the path whole where it fits, else cut
    // in its middle (its start and its file name kept); the tool tip holds the whole path. A path is
    // plain text, also where it looks like marked-up text.
    void pathLabelFitsItsRoom_data() {
        QTest::addColumn<QString>("name"); // below the documents' folder
        QTest::addColumn<bool>("saveAs");  // shown by Save As (colour kept) rather than Open (blue)
        QTest::addColumn<bool>("whole");
        // The first folder name alone is wider than the label, so this path can only be shown cut.
        const QString deep = QStringLiteral("a folder whose name alone is wider than the room the label has/"
                                            "and another one below it/document.zel2");
        QTest::newRow("short, Open") << QStringLiteral("a.zel2") << false << true;
        QTest::newRow("long, Open") << deep << false << false;
        QTest::newRow("long, Save As") << deep << true << false;
        // Marked-up characters must show as plain text.
        QTest::newRow("marks, Open") << QStringLiteral("<i>note.zel2") << false << true;
    }
    void pathLabelFitsItsRoom() {
        QFETCH(QString, name);
        QFETCH(bool, saveAs);
        QFETCH(bool, whole);
        ScriptedDesktop desk;
        DocDir docs;
        const QString path = docs / name;
        // Creates every folder along the path before the file is written there.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        std::unique_ptr<TfrmMain> w;
        if (saveAs) {
            w = MakeWindow(); // "Not opened", red
            desk.fileNames = {path};
            w->btnFileSaveAsClick(nullptr);
        } else {
            w = WindowWithDocument(path, *DefaultImage());
        }
        QVERIFY(desk.boxes.empty());
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);

        auto* label = w->findChild<QLabel*>(QStringLiteral("lblFilePath"));
        // Position and height are pinned. The right edge must stay left of the Convert button.
        QCOMPARE(label->pos(), QPoint(274, 44));
        QCOMPARE(label->height(), 16);
        QVERIFY(label->geometry().right() < Button(*w, "btnConvert")->geometry().left());
        QCOMPARE(label->toolTip(), path);
        // The text shown must fit inside the label's content width.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->text()));
        if (whole) {
            QCOMPARE(label->text(), path);
        } else {
            // A cut path holds the ellipsis character U+2026, keeps the first 8 characters of the
            // path and ends with its file name.
            QVERIFY(label->text().contains(QChar(0x2026)));
            QVERIFY2(label->text().startsWith(path.left(8)), qPrintable(label->text()));
            QVERIFY2(label->text().endsWith(QStringLiteral("/document.zel2")), qPrintable(label->text()));
        }
        // Save As keeps the earlier red. Open sets blue.
        QCOMPARE(LabelColour(*w), saveAs ? QColor(Qt::red) : QColor(Qt::blue));

        // Laid out as the plain text it is: marked-up text would lose its marks, and with them width.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(label->text()));
    }

    // A file name may hold a line break or another control character; the label has room for one line,
    // so such a character shows as '?' there, and the tool tip keeps the path as it is.
    void pathLabelShowsControlCharactersOnOneLine() {
        ScriptedDesktop desk;
        DocDir docs;
        // A line feed, a tab and the line separator U+2028 each show as one '?' in the label.
        const QString path = docs / QStringLiteral("a\nb\tc\u2028d.zel2");
        auto w = WindowWithDocument(path, *DefaultImage());
        QVERIFY(desk.boxes.empty());
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);

        auto* label = w->findChild<QLabel*>(QStringLiteral("lblFilePath"));
        QCOMPARE(label->text(), docs / QStringLiteral("a?b?c?d.zel2"));
        QCOMPARE(label->toolTip(), path);
    }

    void saveAsCancelledOrFailingChangesNothing() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        w->SetModified(1);
        // The first Save As is cancelled. The second aims into a folder that does not exist.
        desk.fileNames = {std::nullopt, docs / "missing/b.zel2"};
        w->btnFileSaveAsClick(nullptr);
        // A cancelled dialog raises no box.
        QVERIFY(desk.boxes.empty());
        w->btnFileSaveAsClick(nullptr);
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckFileErrorNaming(desk.boxes[0], docs / "missing/b.zel2");
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "a.zel2");
        QCOMPARE(LabelPath(*w), docs / "a.zel2");
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());

        // A FIFO is refused by Save As in the words Open uses for it.
        QVERIFY(filetest::MakeFifo(S(docs / "fifo.zel2")));
        desk.boxes.clear();
        // The window is still modified, so No answers Open's save question.
        desk.answers = {platform::IDNO};
        desk.fileNames = {docs / "fifo.zel2", docs / "fifo.zel2"};
        w->btnFileSaveAsClick(nullptr);
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        QCOMPARE(desk.boxes.size(), size_t(3)); // the save question of Open between the two
        QCOMPARE(desk.boxes[0].text,
                 QStringLiteral("Fail to write \"%1\"!\nNot a regular file").arg(docs / "fifo.zel2"));
        QCOMPARE(desk.boxes[2].text,
                 QStringLiteral("Fail to open \"%1\"!\nNot a regular file").arg(docs / "fifo.zel2"));
        // Neither refusal changes the document path.
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "a.zel2");
    }

    void aPathTooLongForTheDocumentIsRefused() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4});
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        // A name of 305 characters. Save As and New must both refuse it with a box naming it.
        const QString longName = docs / (QString(300, QLatin1Char('x')) + QStringLiteral(".zel2"));
        desk.fileNames = {longName, longName};
        w->btnFileSaveAsClick(nullptr);
        // The document is unmodified, so New asks no question. Hence two boxes in all.
        w->btnFileNewClick(Button(*w, "btnFileNew"));
        QCOMPARE(desk.boxes.size(), size_t(2));
        for (const auto& box : desk.boxes) {
            QCOMPARE(box.caption, QStringLiteral("File Error"));
            QVERIFY(box.text.contains(longName));
        }
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "a.zel2");
        QVERIFY(SameImage(g_ZelBuffer, *img));
    }

    void setModifiedNeedsADocumentPath() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = MakeWindow();
        // No document path: the modified state does not enable Save.
        w->SetModified(1);
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        StoreText8Path(docs / "x.zel2");
        // With a path, 0 keeps Save disabled and 1 enables it.
        w->SetModified(0);
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        w->SetModified(1);
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
    }

    void applyAllWithoutADocument() {
        ScriptedDesktop desk;
        auto w = MakeWindow();
        fake->calls.clear();
        QTest::mouseClick(Button(*w, "btnApplyAll"), Qt::LeftButton);
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckBox(desk.boxes[0], QStringLiteral("No file was opened!"), QStringLiteral("File Error"),
                 platform::Icon::Stop);
        // Without a document, Apply All calls nothing in the library.
        QVERIFY(fake->calls.empty());
    }

    void applyAllSendsTheImageAsItStands() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        g_ZelBuffer.AxisData[3].Vel = 321.0; // edited, not saved
        w->SetModified(1);
        fake->calls.clear();
        QTest::mouseClick(Button(*w, "btnApplyAll"), Qt::LeftButton);

        // Exactly one library call, carrying the image with its unsaved edit.
        QCOMPARE(fake->calls, std::vector<std::string>{"qmxAdvInitFromZelBuffer"});
        QCOMPARE(std::memcmp(fake->lastImage.data(), &g_ZelBuffer, sizeof g_ZelBuffer), 0);
        QCOMPARE(desk.boxes.size(), size_t(1));
        CheckBox(desk.boxes[0], QStringLiteral("All ZEL properties are applied successfully!"),
                 QStringLiteral("Message"), platform::Icon::None);
        // Applying is not saving, so Save stays enabled.
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
    }

    void applyAllFailureShowsOnlyTheLibrarysMessage() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}));
        fake->calls.clear();
        // The next call to the library fails.
        fake->FailNext("qmxAdvInitFromZelBuffer", 7);
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        // On failure the window asks the library to show its last error, passing itself as the
        // parent, and shows no box of its own.
        QCOMPARE(fake->calls, (std::vector<std::string>{"qmxAdvInitFromZelBuffer", "qmxErrShowLast"}));
        QCOMPARE(fake->errShownWith, std::vector<void*>{static_cast<QWidget*>(w.get())});
        QVERIFY(desk.boxes.empty());
    }

    // The refresh after Open: row 0 of the rebuilt axis list is selected whatever row was selected
    // before, and every page shows the document read, the hidden ones too.
    void openRefreshesEveryPageAndSelectsRowZero() {
        ScriptedDesktop desk;
        DocDir docs;
        auto img = ImageWithAxes({4, 4}, "A");
        // 64 inputs give the input page's scroll bar room to move.
        img->DioDevMap.nTotalDi = 64;
        auto w = WindowWithDocument(docs / "a.zel2", *img);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* nav = w->CategoryButtons1();
        auto* scroll = w->m_frmDiLogic->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
        auto* level = w->m_frmMotSetGen->findChild<QComboBox*>(QStringLiteral("cmbDlogLevel"));
        auto* unitDist = w->m_frmMotSetBasic->findChild<QLineEdit*>(QStringLiteral("edtUnitDist"));
        // The input page is left scrolled down. It will be hidden when Open runs.
        nav->setCurrentItem(nav->topLevelItem(3)->child(0)); // Input Logic, scrolled down
        scroll->setValue(20);
        // The Basic I/O page is on view, with axis 3 selected.
        nav->setCurrentItem(nav->topLevelItem(2)->child(1)); // Basic I/O, axis 3
        w->ListView1()->setCurrentItem(w->ListView1()->topLevelItem(3));
        QCOMPARE(w->GetAxisSel(), 3);

        auto other = ImageWithAxes({4, 4}, "B");
        other->DioDevMap.nTotalDi = 64;
        // Distinct values show which axis and which document each page displays after Open.
        other->AxisData[0].UnitDist = 111.0;
        other->AxisData[3].UnitDist = 333.0;
        other->DlogLevel = 2;
        WriteBytes(docs / "b.zel2", FileBytesOf(*other));
        desk.fileNames = {docs / "b.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));

        QVERIFY(desk.boxes.empty());
        QCOMPARE(w->GetAxisSel(), 0);
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("B"));
        // Selection is back on row 0, so the page shows axis 0's distance from the new file.
        QCOMPARE(unitDist->text(), QStringLiteral("111"));
        QCOMPARE(level->currentIndex(), 2);
        // The hidden input page was refreshed too, and its scroll position went back to 0.
        QCOMPARE(scroll->value(), 0);
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
    }

    // Save As collects the title page's grid even while the title page is on view; Apply All collects
    // nothing and sends the image as it stands.
    void saveAsCollectsTheTitleGridApplyAllDoesNot() {
        ScriptedDesktop desk;
        DocDir docs;
        auto w = WindowWithDocument(docs / "a.zel2", *ImageWithAxes({4}, "Old"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* nav = w->CategoryButtons1();
        nav->setCurrentItem(nav->topLevelItem(1)->child(0)); // Motion Title
        auto* grid = w->m_frmTitleMot->findChild<QTableWidget*>(QStringLiteral("gridTitleList"));
        // Written in the grid only. It is not yet collected into the image.
        grid->item(0, 1)->setText(QStringLiteral("Held"));

        fake->calls.clear();
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        QCOMPARE(fake->calls, std::vector<std::string>{"qmxAdvInitFromZelBuffer"});
        auto sent = std::make_unique<TZelData_V2>();
        QCOMPARE(fake->lastImage.size(), sizeof *sent);
        std::memcpy(sent.get(), fake->lastImage.data(), sizeof *sent);
        // Apply All sent the image with the old name, without collecting the grid.
        QCOMPARE(QString::fromLatin1(sent->AxisData[0].Name), QStringLiteral("Old"));

        desk.fileNames = {docs / "b.zel2"};
        w->btnFileSaveAsClick(Button(*w, "btnFileSaveAs"));
        const auto bytes = ReadBytes(docs / "b.zel2");
        // Save As collected the grid, so the new name reaches the file.
        QCOMPARE(bytes.size(), size_t(88652));
        auto saved = std::make_unique<TZelData_V2>();
        std::memcpy(saved.get(), bytes.data() + sizeof(TZelFileHeader), sizeof *saved);
        QCOMPARE(QString::fromLatin1(saved->AxisData[0].Name), QStringLiteral("Held"));
    }

    void countsOfDefinedAxesAndChannels() {
        ScriptedDesktop desk;
        auto w = MakeWindow();
        *static_cast<TZelData_V2*>(&g_ZelBuffer) = *ImageWithAxes({4, 8, 2});
        // 4 + 8 + 2 = 14 axes.
        QCOMPARE(w->GetNumDefinedAxes(), 14);
        g_ZelBuffer.MotDevMap.nNumDevs = 0;
        QCOMPARE(w->GetNumDefinedAxes(), 0);
        // A damaged count above 16 reads the 16 records only.
        for (auto& it : g_ZelBuffer.MotDevMap.Items)
            it.nNumAxes = 1;
        g_ZelBuffer.MotDevMap.nNumDevs = 40;
        QCOMPARE(w->GetNumDefinedAxes(), 16);
        g_ZelBuffer.DioDevMap.nTotalDi = 0xFFFF;
        g_ZelBuffer.DioDevMap.nTotalDo = 96;
        // The totals are returned as they stand: 0xFFFF reads as 65535 and is not capped.
        QCOMPARE(w->GetNumDefinedDi(), 65535);
        QCOMPARE(w->GetNumDefinedDo(), 96);
    }
};

QTEST_MAIN(TfrmMainCommandsTest)
#include "TfrmMainCommandsTest.moc"
