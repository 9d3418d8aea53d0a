// Start-up and shutdown of the main window: the library binding, the configuration file, the first
// timer tick with its fallback to "Default.zel2", and closing.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QWindow>
#include <chrono>

#include "FileConditions.h"
#include "TfrmMainFixture.h"

using namespace mainwin_test;

namespace {
// The whole text is compared, so it must match the window's wording exactly; it is the box shown
// when neither the remembered document nor "Default.zel2" exists, before the default document is
// written.
const QString kWillBeCreated = QStringLiteral(
    "Can't find last zel file.\n\"Default.zel2\" file will be created with default properties.");
// Shown when the remembered document is missing but something exists at the default path,
// including a folder, as the folder test shows.
const QString kWillBeOpened =
    QStringLiteral("Can't find last zel file.\n\"Default.zel2\" file will be opened");

// The program started with a configuration naming `doc`, written from `image`: the window has opened it
// at its first tick and is shown (the caller waits for it to be exposed).
std::unique_ptr<TfrmMain> ShownWithDocument(ProgramDir& prog, const QString& doc, const TZelData_V2& image) {
    // The file is written and named in the configuration before the window is made, because the
    // constructor reads the remembered path from the configuration; each call rewrites the file,
    // so a save in one case does not carry into the next.
    WriteBytes(doc, FileBytesOf(image));
    prog.WriteCfg(doc);
    auto w = MakeWindow();
    // The tick is called directly rather than waited for; the real timer first fires after a
    // second.
    w->Timer1Timer();
    w->show();
    return w;
}
} // namespace

// QtTest runs the private slots in declaration order, with init() before and cleanup() after each
// test slot.
class TfrmMainStartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeQmx> fake;

private slots:
    // Any Qt warning fails the run; the suite's own system directory, named "zel_startup", is
    // removed again in cleanupTestCase.
    void initTestCase() {
        FailOnAnyWarning();
        UsePrivateSystemDirectory("zel_startup");
    }
    void cleanupTestCase() { RemovePrivateSystemDirectory(); }
    void init() {
        // Every test starts without "Default.zel2" and with a fresh FakeQmx, so the first tick
        // takes the create branch unless the test writes the file, and call records start empty.
        QFile::remove(DefaultDocumentPath());
        fake = std::make_unique<FakeQmx>();
    }
    void cleanup() {
        // The fake goes first, then the binder returning 1 is put back, the same one the
        // no-library-file setup installs, so a test that swaps the binder does not leak it into
        // the next test.
        fake.reset();
        libcall::SetBinder([] { return 1; }); // back to the widget tests' binding
    }

    // The window is built directly, without the first tick: the timer is already running at 1000
    // ms, and no path, label or file button shows a document.
    void windowStartsWithTheTimerAndNoDocument() {
        ScriptedDesktop desk;
        ProgramDir prog;
        TfrmMain w;
        QVERIFY(Timer(w)->isActive());
        QCOMPARE(Timer(w)->interval(), 1000);
        QCOMPARE(LabelPath(w), QStringLiteral("Not opened"));
        QCOMPARE(LabelColour(w), QColor(Qt::red));
        QCOMPARE(g_szZelFilePath[0], '\0');
        QVERIFY(!Button(w, "btnFileSave")->isEnabled());
        QVERIFY(!Button(w, "btnFileSaveAs")->isEnabled());
        QVERIFY(!Button(w, "btnConvert")->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("ZEL Builder V2"));
        QVERIFY(desk.boxes.empty());
        // The installed devices are loaded once, before the pages are made.
        QCOMPARE(fake->Calls("qmxGnDeviceLoad"), std::vector<std::string>{"qmxGnDeviceLoad(0)"});
        // front() proves the device load is the very first library call, not merely made once.
        QCOMPARE(fake->calls.front(), std::string("qmxGnDeviceLoad(0)"));
    }

    // Equal cacheKey values mean the QIcons share one decoded image.
    void standardIconsAreDecodedOnceForTheWholeProgram() {
        ScriptedDesktop desk;
        ProgramDir prog;
        std::vector<qint64> keys;
        // Two windows with two device-map pages each give four Reset buttons; all four keys must
        // equal the first.
        for (int window = 0; window < 2; ++window) {
            TfrmMain w;
            const auto buttons = w.findChildren<QPushButton*>(QStringLiteral("btnReset"));
            QCOMPARE(buttons.size(), 2); // the motion and the digital-I/O device maps
            for (const QPushButton* button : buttons)
                keys.push_back(button->icon().cacheKey());
        }
        // One kind of icon on two pages of two windows is one decoded icon.
        QCOMPARE(std::count(keys.begin(), keys.end(), keys.front()), 4);
    }

    void noConfigurationAndNoDefaultDocumentCreatesIt() {
        ScriptedDesktop desk;
        ProgramDir prog;
        auto w = MakeWindow();
        // A non-default velocity planted before the tick; after it, the value equals the default
        // image's, which proves the buffer was replaced, not kept.
        g_ZelBuffer.AxisData[2].Vel = 1.5; // whatever the document held is replaced by the defaults
        // The message comes first, then the document is created.
        bool existedAtMessage = true;
        // The hook records the box and samples whether the file already exists at that moment;
        // returning IDOK answers it.
        platform::SetMessageBoxHook([&](const platform::BoxRequest& r) {
            desk.boxes.push_back({r.text, r.caption, r.icon, r.buttons});
            existedAtMessage = QFile::exists(DefaultDocumentPath());
            return int(platform::IDOK);
        });
        w->Timer1Timer();
        QVERIFY(!existedAtMessage);

        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, kWillBeCreated);
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("Information"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Information);
        QVERIFY(desk.boxes[0].buttons == platform::Buttons::OK);
        QVERIFY(desk.dialogs.empty());

        const QString path = DefaultDocumentPath();
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), path);
        QCOMPARE(LabelPath(*w), path);
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        QCOMPARE(ReadBytes(path), FileBytesOf(g_ZelBuffer));
        // The buffer is either exactly the default image or differs from it only through a motion
        // map filled by the device load; both are accepted.
        QVERIFY(SameImage(g_ZelBuffer, *DefaultImage()) || g_ZelBuffer.MotDevMap.nNumDevs > 0);
        QCOMPARE(g_ZelBuffer.AxisData[2].Vel, DefaultImage()->AxisData[2].Vel);
        // A just-created document is not modified, so Save stays off while Save As is available.
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        QVERIFY(Button(*w, "btnFileSaveAs")->isEnabled());
        // The create path leaves m_nFileSize at 0, whereas opening sets it to the file's length
        // (88652 in the next test).
        QCOMPARE(w->m_nFileSize, 0L);
        // The library received the maps once, still empty.
        QCOMPARE(fake->Calls("qmxAdvInitFromZelBuffer_MapOnly"),
                 std::vector<std::string>{"qmxAdvInitFromZelBuffer_MapOnly(2)"});
        // The fake was handed a whole TZelData_V2; its leading bytes all being zero is how the
        // maps are seen to be still empty.
        QCOMPARE(fake->lastImage.size(), sizeof(TZelData_V2));
        QVERIFY(std::all_of(fake->lastImage.begin(), fake->lastImage.begin() + 912,
                            [](unsigned char b) { return b == 0; }));

        // Closing writes the open document's path into the configuration, which RecordedPath reads
        // back.
        w->close();
        QCOMPARE(prog.RecordedPath(), path);
    }

    void existingDefaultDocumentIsOpened() {
        ScriptedDesktop desk;
        ProgramDir prog;
        // One board of four axes whose first axis is named "FromDefault", so the list shows four
        // rows and row 0 carries that name.
        auto img = ImageWithAxes({4}, "FromDefault");
        WriteBytes(DefaultDocumentPath(), FileBytesOf(*img));
        auto w = MakeWindow();
        // The message comes first, then the document is opened.
        QString labelAtMessage;
        platform::SetMessageBoxHook([&](const platform::BoxRequest& r) {
            desk.boxes.push_back({r.text, r.caption, r.icon, r.buttons});
            labelAtMessage = LabelPath(*w);
            return int(platform::IDOK);
        });
        w->Timer1Timer();
        // The label still reads "Not opened" while the box is up, so the document is opened only
        // after the message.
        QCOMPARE(labelAtMessage, QStringLiteral("Not opened"));

        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, kWillBeOpened);
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("Information"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Information);
        QVERIFY(SameImage(g_ZelBuffer, *img));
        QCOMPARE(LabelPath(*w), DefaultDocumentPath());
        // The length of the file FileBytesOf wrote for this image.
        QCOMPARE(w->m_nFileSize, 88652L);
        QCOMPARE(w->ListView1()->topLevelItemCount(), 4);
        QCOMPARE(w->ListView1()->topLevelItem(0)->text(1), QStringLiteral("FromDefault"));
    }

    // A configuration naming a readable document opens it with no box at all, and "Default.zel2"
    // is never made.
    void configurationNamingAnExistingDocumentOpensItSilently() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        auto img = ImageWithAxes({2, 2}, "Last");
        WriteBytes(docs / "last.zel2", FileBytesOf(*img));
        prog.WriteCfg(docs / "last.zel2");
        auto w = MakeWindow();
        // The constructor already copied the remembered path, but opening waits for the first
        // tick.
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "last.zel2"); // read by the constructor
        QCOMPARE(LabelPath(*w), QStringLiteral("Not opened"));
        w->Timer1Timer();

        QVERIFY(desk.boxes.empty());
        QVERIFY(desk.dialogs.empty());
        QVERIFY(SameImage(g_ZelBuffer, *img));
        QCOMPARE(LabelPath(*w), docs / "last.zel2");
        QCOMPARE(LabelColour(*w), QColor(Qt::blue));
        QCOMPARE(w->GetAxisSel(), 0);
        QVERIFY(!QFile::exists(DefaultDocumentPath()));
    }

    // The remembered document does not exist, so the tick falls back to creating "Default.zel2",
    // and closing replaces the remembered path with the default one.
    void configurationNamingADeletedDocumentFallsBackToTheDefault() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        prog.WriteCfg(docs / "deleted.zel2");
        auto w = MakeWindow();
        w->Timer1Timer();

        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, kWillBeCreated);
        QVERIFY(QFile::exists(DefaultDocumentPath()));
        QCOMPARE(LabelPath(*w), DefaultDocumentPath());
        w->close();
        QCOMPARE(prog.RecordedPath(), DefaultDocumentPath());
    }

    void laterTicksDoNothing() {
        ScriptedDesktop desk;
        ProgramDir prog;
        auto w = MakeWindow();
        // A tick that arrives while the first tick's box is open finds the work taken.
        int nested = 0;
        // The hook re-enters the tick while the first tick's box is open; the counter limits that
        // to one nested call, and a single box afterwards shows the first tick had claimed its
        // work before showing the message.
        platform::SetMessageBoxHook([&](const platform::BoxRequest& r) {
            desk.boxes.push_back({r.text, r.caption, r.icon, r.buttons});
            if (nested++ == 0)
                w->Timer1Timer();
            return int(platform::IDOK);
        });
        w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(1));
        const auto created = ReadBytes(DefaultDocumentPath());

        // Neither a deleted document nor a changed path wakes the timer again.
        QFile::remove(DefaultDocumentPath());
        // Either change would send a first tick back to creating the document; later ticks must
        // ignore both.
        g_szZelFilePath[0] = '\0';
        for (int i = 0; i < 3; ++i)
            w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(1));
        QVERIFY(!QFile::exists(DefaultDocumentPath()));
        QVERIFY(!created.empty());
    }

    // The 950 ms bound leaves slack for timer granularity below the 1000 ms interval; the
    // five-second timeout only bounds the wait.
    void realTimerActsOnceAfterASecond() {
        ScriptedDesktop desk;
        ProgramDir prog;
        QElapsedTimer clock;
        clock.start();
        TfrmMain w;
        QVERIFY(desk.boxes.empty());
        QTRY_COMPARE_WITH_TIMEOUT(desk.boxes.size(), size_t(1), 5000);
        QVERIFY2(clock.elapsed() >= 950, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(desk.boxes[0].text, kWillBeCreated);

        // The timer keeps running; its later ticks (raised here through the timer's own signal rather
        // than waited for) do nothing.
        QTimer* timer = Timer(w);
        QVERIFY(timer->isActive());
        for (int tick = 0; tick < 2; ++tick)
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
        QCOMPARE(desk.boxes.size(), size_t(1));
    }

    void missingLibraryIsReportedAndStartUpGoesOn() {
        ScriptedDesktop desk;
        ProgramDir prog;
        // Without the fake the entry points stay null; the binder then asks the dynamic linker for
        // a path that cannot exist, and the linker's own error text ends the message.
        fake.reset(); // no library: every entry point null
        // The dynamic linker really looks for the library, in a folder that does not hold it.
        libcall::SetBinder([] { return qmxLoadDllFrom("/nonexistent-folder/libQmxSDK.so"); });
        auto w = MakeWindow();
        const QString failure =
            QStringLiteral("Fail to load QMXSDK Library(libQmxSDK.so)!\n/nonexistent-folder/libQmxSDK.so: "
                           "cannot open shared object file: No such file or directory");
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, failure);
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(desk.boxes[0].buttons == platform::Buttons::OK);
        // The pages are still constructed after the failure.
        QVERIFY(w->m_frmMotDevMap != nullptr && w->m_frmDoLogic != nullptr);

        w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[1].text, kWillBeCreated);
        QVERIFY(QFile::exists(DefaultDocumentPath()));

        // A command that needs the library says so and does nothing else.
        w->btnApplyAllClick(Button(*w, "btnApplyAll"));
        QCOMPARE(desk.boxes.size(), size_t(3));
        QCOMPARE(desk.boxes[2].text, failure);
        QCOMPARE(desk.boxes[2].caption, QStringLiteral("File Error"));
    }

    // mkpath creates a child inside the default path, so a non-empty folder stands there: it
    // exists, so Open is tried and refused.
    void defaultDocumentThatIsAFolderIsReported() {
        ScriptedDesktop desk;
        ProgramDir prog;
        // A folder where the default document should be: it exists, so Open is tried, and refuses it.
        QVERIFY(QDir().mkpath(DefaultDocumentPath() + QStringLiteral("/x")));
        auto w = MakeWindow();
        w->Timer1Timer();
        // Removed right after the tick because init's QFile::remove deletes files only, not
        // folders.
        QDir(DefaultDocumentPath()).removeRecursively();

        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[0].text, kWillBeOpened);
        QCOMPARE(desk.boxes[1].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[1].icon == platform::Icon::Stop);
        QVERIFY(desk.boxes[1].text.contains(DefaultDocumentPath()));
        QCOMPARE(LabelPath(*w), QStringLiteral("Not opened"));
        QCOMPARE(w->m_nFileSize, 0L);
        w->close();
        // Even a refused default document is the path the configuration remembers.
        QCOMPARE(prog.RecordedPath(), DefaultDocumentPath());
    }

    // The last document exists but cannot be read: it is not the document's file, so nothing is saved
    // over it until another document takes the path; the configuration keeps remembering it.
    void lastDocumentThatCannotBeReadIsNeverSavedOver() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        const QString doc = docs / "locked.zel2";
        const auto kept = FileBytesOf(*ImageWithAxes({2}, "Precious"));
        WriteBytes(doc, kept);
        // Clearing every permission only stops a user without override rights, so the tick runs
        // inside an OrdinaryUser scope, and the test is skipped where that scope cannot be had.
        QVERIFY(QFile::setPermissions(doc, {}));
        prog.WriteCfg(doc);
        auto w = MakeWindow();
        {
            filetest::OrdinaryUser user({S(docs.dir.path())});
            if (!user.active())
                QSKIP("cannot act as an ordinary user");
            w->Timer1Timer();
        }
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Fail to open \"%1\"!\nPermission denied").arg(doc));
        QCOMPARE(LabelPath(*w), QStringLiteral("Not opened"));

        // Even with every permission back, an edit marks nothing and Save has no file to write.
        g_ZelBuffer.AxisData[0].Vel = 7.0;
        // Marking the document modified does not enable Save while no file is open; clicking Save
        // anyway gives "No file was opened!" and leaves the locked file's bytes untouched.
        w->SetModified(1);
        QVERIFY(!Button(*w, "btnFileSave")->isEnabled());
        w->btnFileSaveClick(Button(*w, "btnFileSave"));
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[1].text, QStringLiteral("No file was opened!"));
        QCOMPARE(ReadBytes(doc), kept);
        w->close();
        // The configuration keeps remembering the unreadable document.
        QCOMPARE(prog.RecordedPath(), doc);

        // Save As gives the document a file, which Save then writes.
        auto w2 = MakeWindow();
        {
            filetest::OrdinaryUser user({S(docs.dir.path())});
            // The second window's first tick fails on the locked file the same way; its box is not
            // checked here.
            w2->Timer1Timer();
        }
        // Save As with the scripted name gives the document a file, so the later Save writes there
        // and the locked file stays as it was.
        desk.fileNames = {docs / "rescued.zel2"};
        w2->btnFileSaveAsClick(nullptr);
        g_ZelBuffer.AxisData[0].Vel = 8.0;
        w2->SetModified(1);
        QVERIFY(Button(*w2, "btnFileSave")->isEnabled());
        w2->btnFileSaveClick(Button(*w2, "btnFileSave"));
        QCOMPARE(ReadBytes(docs / "rescued.zel2"), FileBytesOf(g_ZelBuffer));
        QCOMPARE(ReadBytes(doc), kept);
        w2->close();
        QCOMPARE(prog.RecordedPath(), docs / "rescued.zel2");
    }

    void fifoAsTheLastDocumentIsRefusedAtOnce() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        const QString fifo = docs / "fifo.zel2";
        // A named pipe stands at the remembered path; FifoRelease opens its other end after 1500
        // ms, so an Open that blocked would eventually return, and finishing in under 1000 ms
        // proves the file was refused before any wait.
        QVERIFY(filetest::MakeFifo(S(fifo)));
        prog.WriteCfg(fifo);
        auto w = MakeWindow();
        // An Open that waits on the FIFO is released after a second and fails here instead of hanging.
        filetest::FifoRelease release(S(fifo), std::chrono::milliseconds(1500));
        QElapsedTimer took;
        took.start();
        w->Timer1Timer();
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Fail to open \"%1\"!\nNot a regular file").arg(fifo));
        QCOMPARE(LabelPath(*w), QStringLiteral("Not opened"));
        // The refusal also clears the remembered path, unlike the unreadable-file case, where the
        // path is kept.
        QCOMPARE(g_szZelFilePath[0], '\0');
        QVERIFY(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));
    }

    void fifoAsTheConfigurationIsTakenAsMissing() {
        ScriptedDesktop desk;
        ProgramDir prog;
        // What making a window takes without a configuration file, against what it takes with a FIFO.
        QElapsedTimer took;
        took.start();
        // The baseline: how long making and destroying a window takes with no configuration file.
        MakeWindow().reset();
        const qint64 withoutFile = took.elapsed();
        QVERIFY(filetest::MakeFifo(S(prog.CfgPath())));
        // The pipe is released only after the baseline plus 1500 ms, so a constructor that blocked
        // reading it would miss the baseline-plus-1000 bound.
        filetest::FifoRelease release(S(prog.CfgPath()), std::chrono::milliseconds(withoutFile + 1500));
        took.restart();
        auto w = MakeWindow();
        QVERIFY2(took.elapsed() < withoutFile + 1000,
                 qPrintable(QStringLiteral("%1 ms against %2 ms").arg(took.elapsed()).arg(withoutFile)));
        QCOMPARE(g_szZelFilePath[0], '\0');
        w->Timer1Timer();
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, kWillBeCreated);
        // Closing writes nothing into it, silently.
        w->close();
        QCOMPARE(desk.boxes.size(), size_t(1));
        QVERIFY(!QFileInfo(prog.CfgPath()).isFile() && QFileInfo::exists(prog.CfgPath()));
    }

    void configurationTheUserMayNotWriteIsLeftAloneSilently() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        WriteBytes(docs / "a.zel2", FileBytesOf(*DefaultImage()));
        prog.WriteCfg(docs / "a.zel2");
        const auto before = ReadBytes(prog.CfgPath());
        // The configuration is made read-only; the ordinary-user scope is needed because a
        // superuser would write it anyway, and closing must then show nothing and leave its bytes
        // as they were.
        QVERIFY(
            QFile::setPermissions(prog.CfgPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        auto w = MakeWindow();
        desk.fileNames = {docs / "b.zel2"};
        w->btnFileSaveAsClick(nullptr);
        QCOMPARE(QString::fromLocal8Bit(g_szZelFilePath), docs / "b.zel2");
        filetest::OrdinaryUser user({S(prog.dir.path())});
        if (!user.active())
            QSKIP("cannot act as an ordinary user");
        w->close();
        QVERIFY(desk.boxes.empty());
        QCOMPARE(ReadBytes(prog.CfgPath()), before);
    }

    void closingBeforeTheFirstTickRecordsThePathReadAtStart() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        // Closing before any tick records the path read from the configuration at start, not an
        // empty one.
        prog.WriteCfg(docs / "kept.zel2");
        auto w = MakeWindow();
        w->show();
        w->close();
        QCOMPARE(prog.RecordedPath(), docs / "kept.zel2");
        QVERIFY(desk.boxes.empty());

        QFile::remove(prog.CfgPath());
        auto w2 = MakeWindow();
        // With no configuration, closing writes one holding an empty path; the file written has
        // the fixed length compared below.
        w2->close();
        QCOMPARE(prog.RecordedPath(), QString());
        QCOMPARE(ReadBytes(prog.CfgPath()).size(), size_t(17048));
    }

    void closeImageAsksOnlyWithUnsavedChanges() {
        ProgramDir prog;
        DocDir docs;
        auto img = ImageWithAxes({4});
        const QString doc = docs / "doc.zel2";

        // One row per case: whether the document is marked modified, the scripted answer, and
        // whether a question and a save are expected.
        struct Case {
            const char* name;
            bool modified;
            int answer;
            bool expectQuestion, expectSaved;
        };
        const Case cases[] = {
            {"unmodified", false, platform::IDYES, false, false},
            {"modified, No", true, platform::IDNO, true, false},
            {"modified, Yes", true, platform::IDYES, true, true},
        };
        for (const Case& c : cases) {
            // A fresh ScriptedDesktop per case resets boxes and answers; the unmodified case
            // queues Yes to show that no question is asked even with an answer ready.
            ScriptedDesktop desk;
            auto w = ShownWithDocument(prog, doc, *img);
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // The buffer is edited in every case, so a save is visible as the file differing from
            // the image.
            g_ZelBuffer.AxisData[1].Acc = 1234.0;
            if (c.modified)
                w->SetModified(1);
            desk.answers = {c.answer};
            w->On_imgCloseClick();

            QCOMPARE(desk.boxes.size(), size_t(c.expectQuestion ? 1 : 0));
            if (c.expectQuestion) {
                QCOMPARE(desk.boxes[0].text, QStringLiteral("Save changes?"));
                QCOMPARE(desk.boxes[0].caption, QStringLiteral("Confirm"));
                QVERIFY(desk.boxes[0].icon == platform::Icon::Question);
                QVERIFY(desk.boxes[0].buttons == platform::Buttons::YesNo);
            }
            QVERIFY2(!w->isVisible(), c.name);
            QCOMPARE(ReadBytes(doc) == FileBytesOf(*img), !c.expectSaved);
            QCOMPARE(prog.RecordedPath(), doc);
        }
    }

    void closeImageClickCloses() {
        ScriptedDesktop desk;
        ProgramDir prog;
        auto w = MakeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("imgClose")), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(QFile::exists(prog.CfgPath()));
    }

    void desktopCloseRequestAsksLikeTheCloseImage() {
        // A window manager's close or Alt+F4 reaches the window as the window system's close request.
        ProgramDir prog;
        DocDir docs;
        const QString doc = docs / "doc.zel2";
        for (const int answer : {platform::IDYES, platform::IDNO}) {
            ScriptedDesktop desk;
            auto w = ShownWithDocument(prog, doc, *DefaultImage());
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            g_ZelBuffer.AxisData[0].Vel = 5.0;
            w->SetModified(1);
            desk.answers = {answer};
            QCloseEvent close;
            // The close event goes to the QWindow, as a window system's close request does, not to
            // the widget.
            QCoreApplication::sendEvent(w->windowHandle(), &close);

            QCOMPARE(desk.boxes.size(), size_t(1));
            QCOMPARE(desk.boxes[0].text, QStringLiteral("Save changes?"));
            QCOMPARE(desk.boxes[0].caption, QStringLiteral("Confirm"));
            QVERIFY(desk.boxes[0].buttons == platform::Buttons::YesNo);
            QVERIFY(!w->isVisible());
            QCOMPARE(ReadBytes(doc) == FileBytesOf(g_ZelBuffer), answer == platform::IDYES);
            QCOMPARE(prog.RecordedPath(), doc);
        }
    }

    // The real "Save changes?" box on closing: Escape and the box's close request do not answer it (the
    // edits are not lost); No then closes without saving.
    void escapeDoesNotAnswerTheRealSaveQuestion() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        const QString doc = docs / "doc.zel2";
        auto w = ShownWithDocument(prog, doc, *DefaultImage());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        g_ZelBuffer.AxisData[0].Vel = 5.0;
        w->SetModified(1);
        // An empty hook restores the real QMessageBox.
        platform::SetMessageBoxHook({}); // the real box

        QString title;
        bool openAfterEscape = false, openAfterCloseRequest = false;
        // A zero-delay single shot runs inside the modal box's event loop once it is up; if no
        // modal box is found, nothing is pressed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowHandle()->title();
            QWidget* focus = QApplication::focusWidget();
            // Escape goes to the focused widget when it belongs to the box, otherwise to the box
            // itself.
            QTest::keyClick(focus && focus->window() == box ? focus : static_cast<QWidget*>(box),
                            Qt::Key_Escape);
            QCoreApplication::processEvents();
            openAfterEscape = box->isVisible();
            box->close();
            QCoreApplication::processEvents();
            openAfterCloseRequest = box->isVisible();
            // No is clicked so the box's loop ends and On_imgCloseClick can return.
            if (box->isVisible())
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        w->On_imgCloseClick();
        QCOMPARE(title, QStringLiteral("Confirm"));
        QVERIFY(openAfterEscape);
        QVERIFY(openAfterCloseRequest);
        QVERIFY(!w->isVisible());
        QCOMPARE(ReadBytes(doc), FileBytesOf(*DefaultImage()));
    }

    // Yes to "Save changes?" while the image holds an older-layout file's bytes: the save is refused, and
    // the window stays open rather than losing the edits.
    void refusedSaveOnClosingKeepsTheWindowOpen() {
        ScriptedDesktop desk;
        ProgramDir prog;
        DocDir docs;
        const QString doc = docs / "doc.zel2";
        WriteBytes(doc, FileBytesOf(*DefaultImage()));
        // A file of this length, zero except two bytes, is accepted by Open but refused by Save
        // with "Convert to 64bit ZEL file first."
        std::vector<uint8_t> older(88456, 0);
        older[0] = 2;
        older[2] = 3;
        WriteBytes(docs / "old.zel2", older);
        prog.WriteCfg(doc);
        auto w = MakeWindow();
        w->Timer1Timer();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        desk.fileNames = {docs / "old.zel2"};
        w->btnFileOpenClick(Button(*w, "btnFileOpen"));
        w->SetModified(1);

        desk.boxes.clear();
        desk.answers = {platform::IDYES};
        w->On_imgCloseClick();
        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Save changes?"));
        QCOMPARE(desk.boxes[1].text, QStringLiteral("Convert to 64bit ZEL file first."));
        // After the refused save the window stays open and the old file is unchanged.
        QVERIFY(w->isVisible());
        QCOMPARE(ReadBytes(docs / "old.zel2"), older);

        desk.answers = {platform::IDYES};
        // close() returns false while Yes leads to a refused save, and true once No is given.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        desk.answers = {platform::IDNO};
        QVERIFY(w->close());
    }

    void failedSaveOnClosingKeepsTheWindowOpen() {
        ScriptedDesktop desk;
        ProgramDir prog;
        // The DocDir lives in a unique_ptr so its folder can be removed mid-test, making the save
        // fail to write.
        auto docs = std::make_unique<DocDir>();
        const QString doc = *docs / "doc.zel2";
        auto w = ShownWithDocument(prog, doc, *DefaultImage());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->SetModified(1);
        docs.reset(); // the document's folder is gone: the save cannot be written
        desk.answers = {platform::IDYES};
        w->On_imgCloseClick();

        QCOMPARE(desk.boxes.size(), size_t(2));
        QCOMPARE(desk.boxes[1].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[1].icon == platform::Icon::Stop);
        QVERIFY(desk.boxes[1].text.contains(doc));
        QVERIFY(w->isVisible());
        // Save stays enabled because the document is still marked modified after the failed write.
        QVERIFY(Button(*w, "btnFileSave")->isEnabled());
        // Either no configuration was written yet, or it holds the document's path.
        QVERIFY(!QFile::exists(prog.CfgPath()) || prog.RecordedPath() == doc);

        // The same through the desktop's close request.
        desk.answers = {platform::IDYES};
        QVERIFY(!w->close());
        // The desktop close asks again and fails again, adding the third and fourth boxes.
        QCOMPARE(desk.boxes.size(), size_t(4));
        QCOMPARE(desk.boxes[3].caption, QStringLiteral("File Error"));
        QVERIFY(w->isVisible());
        // No answers the question and closes without saving.
        desk.answers = {platform::IDNO};
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }
};

// QTEST_MAIN supplies main(), creating the application and running the slots; the .moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TfrmMainStartupTest)
#include "TfrmMainStartupTest.moc"
