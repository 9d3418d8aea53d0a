/*
 * Drives the main window's Code and Code All buttons and checks the bytes of SampleCode.cpp
 * against what the section writers give for the same sections and axes. A ScriptedDesktop records
 * boxes and editor openings instead of showing them. Each test fills the shared motion device map
 * through DefineAxes, picks a category page and an axis through ShowPage, clicks, then reads the
 * file back. initTestCase moves into a temporary folder and init deletes the file before each
 * test. The failure tests put a folder, socket, FIFO, read-only file or folder, file-size limit or
 * failing opener in the way and check the box, the file and the folder afterwards.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "FileConditions.h"
#include "GuiSupport.h"
#include "axispages/SampleCodeWriter.h"
#include "mainwindow/TfrmMain.h"

// Code and Code All, driven through the main window's buttons, with the current directory in a
// temporary folder so that "SampleCode.cpp" lands there.
class SampleCodeCommandsTest : public QObject {
    Q_OBJECT

    enum Item { Basic = 1, Adv = 2, Home = 3, Speed = 4, Event = 5 };

    // The working folder for every test; the failure cases come back to it when they finish.
    QTemporaryDir m_dir;
    // The directory in force before initTestCase, put back by cleanupTestCase.
    QString m_oldCwd;

    // Rebuilds the map from empty with devices of up to 8 axes each, numbered on from one another:
    // 20 axes give three devices of 8, 8 and 4 axes starting at 0, 8 and 16, and 0 adds no device.
    // Every device gets the same id.
    static void DefineAxes(int count) {
        auto& map = g_ZelBuffer.MotDevMap;
        // Clearing first drops the devices an earlier test defined, since g_ZelBuffer outlives
        // each test.
        map = {};
        int first = 0;
        while (count > 0) {
            auto& it = map.Items[map.nNumDevs++];
            const int n = std::min(count, 8);
            it.wDevId = 0xC804;
            it.nNumAxes = static_cast<uint16_t>(n);
            it.nFirstAxis = static_cast<uint16_t>(first);
            first += n;
            count -= n;
        }
    }
    // Selects a child of the third top-level category by the Item value, then selects exactly one
    // axis row; a negative axis leaves no axis selected. The axis must be below the list's row
    // count.
    static void ShowPage(TfrmMain& w, Item item, int axis) {
        w.CategoryButtons1()->setCurrentItem(w.CategoryButtons1()->topLevelItem(2)->child(item));
        w.ListView1()->clearSelection();
        if (axis >= 0)
            w.ListView1()->topLevelItem(axis)->setSelected(true);
    }
    static void Click(TfrmMain& w, const char* button) {
        QTest::mouseClick(w.findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // A file that cannot be opened reads as "<missing>", so it never equals an expected empty
    // text.
    static std::string ReadSampleCode() {
        QFile f(QStringLiteral("SampleCode.cpp"));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }
    // What the section writers give for the listed sections (their bytes are proven by the unit tests).
    static std::string Sections(std::initializer_list<std::pair<CodeSection, int>> list) {
        // The sections go into an anonymous temporary file and are read back whole.
        std::FILE* f = std::tmpfile();
        for (auto [s, axis] : list)
            WriteCodeSection(f, g_ZelBuffer, s, axis);
        // ftell after the writes gives the total size; resize then trims the string to what fread
        // actually returned.
        std::string out(static_cast<std::size_t>(std::ftell(f)), '\0');
        std::rewind(f);
        out.resize(std::fread(out.data(), 1, out.size(), f));
        std::fclose(f);
        return out;
    }
    // Every section of kCodeAllOrder for one axis, in that order, which is what Code All is
    // expected to write for an axis.
    static std::vector<std::pair<CodeSection, int>> AllFive(int axis) {
        std::vector<std::pair<CodeSection, int>> v;
        for (CodeSection s : kCodeAllOrder)
            v.emplace_back(s, axis);
        return v;
    }
    // Renders each pair on its own and joins them, so the result is the per-section outputs back
    // to back.
    static std::string Sections(const std::vector<std::pair<CodeSection, int>>& list) {
        std::string out;
        for (auto [s, axis] : list)
            out += Sections({{s, axis}});
        return out;
    }

private slots:
    // Every relative "SampleCode.cpp" below then refers to a file inside m_dir.
    void initTestCase() {
        FailOnAnyWarning();
        QVERIFY(m_dir.isValid());
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }
    // Deleting the file before each test keeps one test's output from passing the next test's
    // check.
    void init() { QFile::remove(QStringLiteral("SampleCode.cpp")); }

    // Code on the speed page with axis 3 selected writes only that axis's speed section: a banner
    // of 82 asterisks, a title line of one asterisk, 27 spaces, the 20-character title and 30
    // spaces, then three calls, the second carrying the 12.5 set just before.
    void codeWritesTheSectionOfThePageOnView() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(4);
        g_ZelBuffer.AxisData[3].VelIni = 12.5;
        ShowPage(w, Speed, 3);
        Click(w, "btnCode");
        QCOMPARE(
            ReadSampleCode(),
            "\n/" + std::string(82, '*') + "\n*" + std::string(27, ' ') + "Speed Setup (Axis 3)" +
                std::string(30, ' ') + "\n" + std::string(82, '*') + "/\n" +
                "qmxCfgSetSpeedRange (3, 655350); // Max Speed: The unit of value is always PPS\n"
                "qmxSxOptSetIniSpeed (3, 12.5); // Initial speed\n"
                "qmxCfgSetSpeedPattern (3, qmSMODE_S, 10000, 100000, 100000); // Speed Mode, Work speed, "
                "Accel, Decel\n");
        // The editor is asked once, with the relative name, and no box appears.
        QCOMPARE(desk.editorOpened, std::vector<QString>{QStringLiteral("SampleCode.cpp")});
        QVERIFY(desk.boxes.empty());
    }

    // Code All writes all five sections for the selected axis whichever page is on view, here the
    // event page.
    void codeAllWritesFiveSectionsInFixedOrder() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(4);
        g_ZelBuffer.AxisData[2].VMode = 0; // the speed page's constant mode next to the home S-curve
        g_ZelBuffer.AxisData[2].HomeVMode = 2;
        ShowPage(w, Event, 2);
        Click(w, "btnCodeAll");
        const std::string text = ReadSampleCode();
        QCOMPARE(text, Sections(AllFive(2)));
        // Each banner holds 4 newlines, as in the speed example, so the five banners give 20 and
        // the rest of the text 45.
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 5 * 4 + 45);
        // Each page keeps its own speed mode for the same axis: HomeVMode 2 comes out as S and
        // VMode 0 as C.
        QVERIFY(text.find("qmxHomeSetSpeedPattern (2, qmSMODE_S,") != std::string::npos);
        QVERIFY(text.find("qmxCfgSetSpeedPattern (2, qmSMODE_C,") != std::string::npos);
        QCOMPARE(desk.editorOpened.size(), size_t(1));
    }

    // With Apply to all checked, Code All writes all five sections for axis 0 and then all five
    // for axis 1, axis after axis rather than section by section.
    void toAllServesEveryDefinedAxisAxisAfterAxis() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(2);
        ShowPage(w, Adv, 1);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCodeAll");
        auto expected = AllFive(0);
        for (auto s : AllFive(1))
            expected.push_back(s);
        QCOMPARE(ReadSampleCode(), Sections(expected));

        Click(w, "btnCode"); // only the advanced I/O page is on view
        QCOMPARE(ReadSampleCode(), Sections({{CodeSection::AdvancedIo, 0}, {CodeSection::AdvancedIo, 1}}));
    }

    // 80 axes are defined, ten devices of 8, yet the output must end after axis 63.
    void toAllStopsAtTheLastAxisRecord() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(80);
        ShowPage(w, Event, 0);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCode");
        std::vector<std::pair<CodeSection, int>> expected;
        for (int a = 0; a < 64; ++a)
            expected.emplace_back(CodeSection::EventMask, a);
        QCOMPARE(ReadSampleCode(), Sections(expected));
    }

    // With no axis defined and none selected, both commands still write an empty file and open it,
    // two openings in all, with no box.
    void noAxisGivesAnEmptyFileAndStillOpensIt() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(0);
        // -1 leaves no axis selected.
        ShowPage(w, Basic, -1);
        w.chkApplyToAll()->setChecked(true);
        Click(w, "btnCodeAll");
        QCOMPARE(ReadSampleCode(), std::string());
        w.chkApplyToAll()->setChecked(false);
        Click(w, "btnCode"); // no selected axis
        QCOMPARE(ReadSampleCode(), std::string());
        QCOMPARE(desk.editorOpened.size(), size_t(2));
        QVERIFY(desk.boxes.empty());
    }

    // A 20000-byte file of x's is there first; afterwards the file must hold exactly the event
    // section, so the command truncates rather than appends.
    void anExistingFileIsReplacedNotAppended() {
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        {
            QFile old(QStringLiteral("SampleCode.cpp"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(20000, 'x'));
        }
        ShowPage(w, Event, 0);
        Click(w, "btnCode");
        QCOMPARE(ReadSampleCode(), Sections({{CodeSection::EventMask, 0}}));
    }

    // Code and Code All where "SampleCode.cpp" cannot be made: the system's text, then the file's full
    // path and the reason; nothing is opened.
    void aFileThatCannotBeCreatedIsReportedWithItsPathAndReason() {
        // Each case makes one obstacle in a fresh folder, then both commands are run against it.
        struct Case {
            const char* name;
            bool (*make)(); // in the current folder
            const char* reason;
            bool madeTheFile; // what make() made is named "SampleCode.cpp"
        };
        // The reason is the system's text the box must end with, on the line after the full path.
        const Case cases[] = {
            {"a folder in its place", [] { return QDir().mkdir(QStringLiteral("SampleCode.cpp")); },
             "Is a directory", true},
            {"a socket in its place",
             [] {
                 // Binding a Unix socket to the relative name leaves a socket entry in the folder
                 // after the descriptor is closed.
                 const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
                 sockaddr_un addr{};
                 addr.sun_family = AF_UNIX;
                 std::strcpy(addr.sun_path, "SampleCode.cpp");
                 const bool bound = ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                 ::close(sock);
                 return bound;
             },
             "Not a regular file", true},
            {"a folder the user may not write", [] { return ::chmod(".", 0555) == 0; }, "Permission denied",
             false},
            {"a file the user may not write",
             [] {
                 // The file keeps the 4 bytes "kept" and becomes read-only for everyone, so the
                 // check after the commands can see those bytes survive.
                 QFile f(QStringLiteral("SampleCode.cpp"));
                 return f.open(QIODevice::WriteOnly) && f.write("kept") == 4 &&
                        f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             },
             "Permission denied", true},
        };
        // A folder per case keeps one obstacle from affecting the next.
        for (const Case& c : cases) {
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            QVERIFY(QDir::setCurrent(folder.path()));
            // Gives the folder write permission back, which the 0555 case took away, so it can be
            // deleted, and returns to m_dir even when a check leaves the loop early.
            const auto back = qScopeGuard([&] {
                ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
                QDir::setCurrent(m_dir.path());
            });
            QVERIFY2(c.make(), c.name);
            // What reading the file gives before the commands; reading it after them must give the
            // same.
            const QByteArray before = ReadSampleCode().c_str();
            ScriptedDesktop desk;
            TfrmMain w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            DefineAxes(1);
            ShowPage(w, Basic, 0);
            {
                // Run as root, the commands act as an ordinary user, for whom permissions bind.
                filetest::OrdinaryUser user({m_dir.path().toStdString(), folder.path().toStdString()});
                QVERIFY(user.active());
                // Each command raises its own box, so two boxes are expected.
                Click(w, "btnCode");
                Click(w, "btnCodeAll");
            }
            QCOMPARE(desk.boxes.size(), size_t(2));
            // The box names the file by its absolute path inside the case's folder.
            const QString full = QDir(folder.path()).absoluteFilePath(QStringLiteral("SampleCode.cpp"));
            for (const RecordedBox& box : desk.boxes) {
                QCOMPARE(box.text, QStringLiteral("Fail to create temporary file\n\"%1\"\n%2")
                                       .arg(full, QString::fromLatin1(c.reason)));
                QCOMPARE(box.caption, QStringLiteral("File Error"));
                QVERIFY(box.icon == platform::Icon::Stop);
                QVERIFY(box.buttons == platform::Buttons::OK);
            }
            QVERIFY(desk.editorOpened.empty());
            QCOMPARE(QByteArray(ReadSampleCode().c_str()), before);
            // Only the obstacle itself remains: no temporary file is left behind, and the
            // read-only folder case leaves the folder empty.
            QCOMPARE(QDir(folder.path())
                         .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                     c.madeTheFile ? QStringList{QStringLiteral("SampleCode.cpp")} : QStringList());
        }
    }

    // A FIFO in the file's place is refused at once: nothing waits for a reader. The commands run in a
    // child process with a time limit, so that a wait fails the test instead of hanging it.
    void aFifoInTheFilesPlaceIsRefusedAtOnce() {
        QVERIFY(filetest::MakeFifo("SampleCode.cpp"));
        // The FIFO is removed however the test ends.
        const auto removeFifo = qScopeGuard([] { QFile::remove(QStringLiteral("SampleCode.cpp")); });
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        ShowPage(w, Basic, 0);
        const QString expected = QStringLiteral("Fail to create temporary file\n\"%1\"\nNot a regular file")
                                     .arg(QDir::current().absoluteFilePath(QStringLiteral("SampleCode.cpp")));
        // Runs the clicks in a child process with a 5-second limit; finished false means the limit
        // ran out, and the lambda's result is the exit code, 1 for wrong counts and 2 for a wrong
        // box.
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(5), [&] {
            // The child has no painting threads: it paints nothing.
            w.setUpdatesEnabled(false);
            Click(w, "btnCode");
            Click(w, "btnCodeAll");
            if (desk.boxes.size() != 2 || !desk.editorOpened.empty())
                return 1;
            for (const RecordedBox& box : desk.boxes)
                if (box.text != expected || box.caption != QStringLiteral("File Error"))
                    return 2;
            return 0;
        });
        QVERIFY2(run.finished, "Code waited on the FIFO");
        QCOMPARE(run.exitCode, 0);
        // lstat looks at the entry itself, which must still be the FIFO.
        struct stat st {};
        QCOMPARE(::lstat("SampleCode.cpp", &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        // No temporary file is left beside the FIFO.
        QCOMPARE(
            QDir::current().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("SampleCode.cpp")});
    }

    void aFileCutShortIsReportedNotOpenedAndThePreviousOneKept() {
        // Writes beyond the process's file-size limit fail as on a full disk.
        {
            QFile old(QStringLiteral("SampleCode.cpp"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous");
        }
        ScriptedDesktop desk;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(2);
        ShowPage(w, Basic, 0);
        {
            rlimit old{};
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the process.
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            // A 1000-byte limit, which the two axes' sections go past, as the single write-error
            // box shows.
            small.rlim_cur = 1000;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
            Click(w, "btnCodeAll");
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldSignal);
        }
        // One box only: the write error names the relative file and the system's text, the
        // previous contents stay, and no temporary file is left.
        QCOMPARE(desk.boxes.size(), size_t(1));
        QCOMPARE(desk.boxes[0].text, QStringLiteral("Fail to write \"SampleCode.cpp\": File too large"));
        QCOMPARE(desk.boxes[0].caption, QStringLiteral("File Error"));
        QVERIFY(desk.boxes[0].icon == platform::Icon::Stop);
        QVERIFY(desk.editorOpened.empty());
        QCOMPARE(ReadSampleCode(), std::string("previous"));
        QCOMPARE(
            QDir::current().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("SampleCode.cpp")});
    }

    // Where the desktop cannot open the file, a box tells where it was written.
    void aFileTheDesktopCannotOpenIsNamed() {
        ScriptedDesktop desk;
        // The scripted opener reports failure, so each command still asks for the editor and then
        // shows an Information box with the absolute path.
        desk.editorOpens = false;
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DefineAxes(1);
        ShowPage(w, Basic, 0);
        Click(w, "btnCode");
        Click(w, "btnCodeAll");
        QCOMPARE(desk.editorOpened.size(), size_t(2));
        QCOMPARE(desk.boxes.size(), size_t(2));
        const QString full = QDir::current().absoluteFilePath(QStringLiteral("SampleCode.cpp"));
        for (const RecordedBox& box : desk.boxes) {
            QCOMPARE(box.text,
                     QStringLiteral("The sample code was written to\n%1\nbut the desktop could not open it.")
                         .arg(full));
            QCOMPARE(box.caption, QStringLiteral("Information"));
            QVERIFY(box.icon == platform::Icon::Information);
        }
    }

    // The desktop's opener itself: missing, failing, or opening the file.
    void theDesktopsOpenerIsWatched() {
        // PATH points at an empty folder, so xdg-open exists only once the test writes its own
        // script there; the guard restores PATH on every exit.
        const QByteArray oldPath = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", oldPath); });
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        qputenv("PATH", bin.path().toLocal8Bit());
        const QString opener = bin.filePath(QStringLiteral("xdg-open"));
        const QString seen = bin.filePath(QStringLiteral("seen"));
        // The script writes its first argument into the seen file and exits with the given status.
        const auto writeOpener = [&](int status) {
            QFile f(opener);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(
                QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(seen).arg(status).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        int failures = 0;
        const auto open = [&] {
            // The callback counts failures; it is the only sign of the opener's outcome.
            platform::OpenInEditor(QStringLiteral("SampleCode.cpp"), [&] { ++failures; });
        };

        open(); // no opener at all
        // With no opener at all, the failure is counted before OpenInEditor returns.
        QCOMPARE(failures, 1);

        writeOpener(3); // no method available for this file
        open();
        // A nonzero exit is reported later, so the count is awaited; the script must also have
        // been given the absolute path.
        QTRY_COMPARE(failures, 2);
        QFile got(seen);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll().trimmed(),
                 QDir::current().absoluteFilePath(QStringLiteral("SampleCode.cpp")).toLocal8Bit());

        writeOpener(0);
        QFile::remove(seen);
        open();
        // After a zero exit, a short wait shows that no failure is counted late.
        QTRY_VERIFY(QFile::exists(seen));
        QTest::qWait(100);
        QCOMPARE(failures, 2);
    }
};

QTEST_MAIN(SampleCodeCommandsTest)
#include "SampleCodeCommandsTest.moc"
