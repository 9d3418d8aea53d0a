// The stand-in motion library libQmxSDK.so, loaded from the build tree and driven through its exports:
// installed boards (built-in machine and boards files), enumeration, validation, signal settings.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "FileConditions.h"
#include "TestFiles.h"
#include "qmxsdk.h"

namespace {

// The library's exports, resolved once for the whole test program.
struct Sdk {
    // Handle returned by dlopen and kept for the life of the process; nothing here closes it.
    // Tests also pass it straight to dlsym to look up exports that have no member below.
    void* handle = nullptr;
    // Each pointer takes its type from the header's declaration through decltype, so a call with
    // the wrong arguments fails to compile instead of reaching the library with a mismatched
    // signature. The qmxSim members from Reset on are what the tests use to restart, inspect and
    // steer the library; the ones above are the calls under test.
    decltype(&::qmxGnDeviceLoad) DeviceLoad = nullptr;
    decltype(&::qmxAdvEnumMotDevices) EnumMot = nullptr;
    decltype(&::qmxAdvEnumDioDevices) EnumDio = nullptr;
    decltype(&::qmxAdvInitFromZelBuffer_MapOnly) InitMapOnly = nullptr;
    decltype(&::qmxAdvInitFromZelBuffer) Init = nullptr;
    decltype(&::qmxCfgSetMioProperty) SetMioProperty = nullptr;
    decltype(&::qmxCfgSetManExtLimit) SetManExtLimit = nullptr;
    decltype(&::qmxAdvGetAxisCapability) GetAxisCapability = nullptr;
    decltype(&::qmxAdvErcReset) ErcReset = nullptr;
    decltype(&::qmxAdvErcOut) ErcOut = nullptr;
    decltype(&::qmxErrShowLast) ErrShowLast = nullptr;
    decltype(&::qmxSimReset) Reset = nullptr;
    decltype(&::qmxSimGetJournal) GetJournal = nullptr;
    decltype(&::qmxSimClearJournal) ClearJournal = nullptr;
    decltype(&::qmxSimForceStatus) ForceStatus = nullptr;
    decltype(&::qmxSimRecordErrShow) RecordErrShow = nullptr;
    decltype(&::qmxSimGetShownErrors) GetShownErrors = nullptr;
    decltype(&::qmxSimGetMioProperty) GetMioProperty = nullptr;

    // F is deduced as the member's pointer type, and dlsym's untyped result is cast to it. A
    // missing export records a non-fatal failure and leaves that member null, so the remaining
    // exports are still bound and reported.
    template <class F> void Bind(F& fn, const char* name) {
        fn = reinterpret_cast<F>(::dlsym(handle, name));
        if (fn == nullptr)
            ADD_FAILURE() << name << " is not exported";
    }
};

// The lambda runs once, on the first call from any test, because a function-local static is
// initialized only once. Every later call returns the same bound exports, so the library stays
// loaded and keeps its state from one test to the next, which is why SetUp restarts it.
const Sdk& Lib() {
    static const Sdk sdk = [] {
        Sdk s;
        // RTLD_NOW resolves all of the library's symbols at load, so an unresolved dependency
        // fails here rather than at a first call; RTLD_LOCAL keeps its symbols out of the global
        // namespace, so they are reached only through dlsym.
        s.handle = ::dlopen(QMXSDK_PATH, RTLD_NOW | RTLD_LOCAL);
        if (s.handle == nullptr) {
            ADD_FAILURE() << "cannot load " << QMXSDK_PATH << ": " << ::dlerror();
            // Without the library no test can run, so the whole program stops instead of letting
            // each test call through null pointers.
            std::abort();
        }
        s.Bind(s.DeviceLoad, "qmxGnDeviceLoad");
        s.Bind(s.EnumMot, "qmxAdvEnumMotDevices");
        s.Bind(s.EnumDio, "qmxAdvEnumDioDevices");
        s.Bind(s.InitMapOnly, "qmxAdvInitFromZelBuffer_MapOnly");
        s.Bind(s.Init, "qmxAdvInitFromZelBuffer");
        s.Bind(s.SetMioProperty, "qmxCfgSetMioProperty");
        s.Bind(s.SetManExtLimit, "qmxCfgSetManExtLimit");
        s.Bind(s.GetAxisCapability, "qmxAdvGetAxisCapability");
        s.Bind(s.ErcReset, "qmxAdvErcReset");
        s.Bind(s.ErcOut, "qmxAdvErcOut");
        s.Bind(s.ErrShowLast, "qmxErrShowLast");
        s.Bind(s.Reset, "qmxSimReset");
        s.Bind(s.GetJournal, "qmxSimGetJournal");
        s.Bind(s.ClearJournal, "qmxSimClearJournal");
        s.Bind(s.ForceStatus, "qmxSimForceStatus");
        s.Bind(s.RecordErrShow, "qmxSimRecordErrShow");
        s.Bind(s.GetShownErrors, "qmxSimGetShownErrors");
        s.Bind(s.GetMioProperty, "qmxSimGetMioProperty");
        return s;
    }();
    return sdk;
}

// Reads a string through the library's two-call protocol: a first call with no buffer returns the
// length without its terminator, and the second fills a buffer one byte longer. For a journal
// holding "qmxAdvErcReset(1) -> 0\n", n is 23, the buffer has 24 bytes, and the getter writes 23
// characters and a NUL.
std::string ReadText(int (*get)(char*, int)) {
    const int n = get(nullptr, 0);
    // The extra byte is room for the terminator; with exactly n bytes the getter would drop the
    // last character, as JournalCopiesWithinTheGivenRoom shows for a short buffer.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    get(text.data(), n + 1);
    // Drops the terminator so the result compares equal to a plain string literal.
    text.resize(static_cast<size_t>(n));
    return text;
}

class QmxSdkTest : public ::testing::Test {
protected:
    // Every test starts on the built-in machine with the library restarted, because the loaded
    // library and its state are shared by all tests.
    void SetUp() override { UseBoards(nullptr); }
    // Clears the boards-file path so that it cannot reach a later test's reset.
    void TearDown() override { ::unsetenv("QMXSDK_SIM_BOARDS"); }

    // Switches the simulator to a boards file (nullptr: the built-in machine) and starts afresh.
    int UseBoards(const char* path) {
        // The variable is set before the reset, which is where the boards are loaded: UseBoards
        // returns qmERR_DEVICE_LOAD when the named file cannot be read.
        if (path != nullptr)
            ::setenv("QMXSDK_SIM_BOARDS", path, 1);
        else
            ::unsetenv("QMXSDK_SIM_BOARDS");
        // The reset's status is the load status: qmOK, or qmERR_DEVICE_LOAD for an unreadable
        // boards file, which the tests on unreadable files check.
        const int status = Lib().Reset();
        // With recording on, qmxErrShowLast leaves its text where qmxSimGetShownErrors reads it
        // instead of writing it to the standard error.
        // ErrShowLastWritesToStderrWithoutAWindowSystem turns it off to see the other path.
        // UseBoards switches it on after every reset it makes.
        Lib().RecordErrShow(1);
        return status;
    }

    // Writes the text to one fixed file in the test's own folder, replacing whatever an earlier
    // call wrote, and returns its path. The stream is a temporary, so it is flushed and closed at
    // the end of the statement, before the path reaches the library.
    std::string WriteBoards(const std::string& text) {
        const std::string path = dir_ / "boards.txt";
        std::ofstream(path) << text;
        return path;
    }

    // The text that qmxErrShowLast shows for the last failure.
    static std::string LastError() {
        // LastError clears the journal, so a test that checks the journal must do so before
        // calling it, as ForcedStatusFailsTheNextCallOnly does.
        Lib().ClearJournal();
        // Shows the last failure with no owner window; recording is on, so the text lands in the
        // shown-errors record rather than on the standard error.
        Lib().ErrShowLast(nullptr);
        // The recorded text may end in a line break, which is removed so each test compares
        // against the bare message.
        std::string text = ReadText(Lib().GetShownErrors);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // The default document with both maps filled from the installed boards, as New makes it.
    static std::unique_ptr<TZelData_V2> InstalledImage() {
        // The image is built on the heap and handed out through unique_ptr. EXPECT rather than
        // ASSERT is used below because ASSERT_* only works in functions returning void; a failed
        // enumeration is reported and the test goes on with the image it got.
        auto img = std::make_unique<TZelData_V2>();
        ResetZelStructure(*img);
        EXPECT_EQ(Lib().EnumMot(&img->MotDevMap), qmOK);
        EXPECT_EQ(Lib().EnumDio(&img->DioDevMap), qmOK);
        return img;
    }

    // Each test gets a fresh fixture object and so its own temporary folder for boards files.
    TempDir dir_;
};

// Checks one motion map item; pSdkInfo is only checked for being set, since its value belongs to
// the library.
void ExpectMot(const TMotDevItem& item, uint16_t id, uint16_t instance, int slot, int axes, int first) {
    EXPECT_EQ(item.wDevId, id);
    EXPECT_EQ(item.wInstance, instance);
    EXPECT_EQ(item.nSlot, slot);
    EXPECT_EQ(item.nNumAxes, axes);
    EXPECT_EQ(item.nFirstAxis, first);
    EXPECT_NE(item.pSdkInfo, 0u);
}

// As ExpectMot for a digital-I/O item: counts and first indices of inputs and outputs, and both
// library values set.
void ExpectDio(const TDioDevItem& item, uint16_t id, uint16_t instance, int slot, int di, int firstDi,
               int dout, int firstDo) {
    EXPECT_EQ(item.wDevId, id);
    EXPECT_EQ(item.wInstance, instance);
    EXPECT_EQ(item.nSlot, slot);
    EXPECT_EQ(item.nNumDi, di);
    EXPECT_EQ(item.nFirstDi, firstDi);
    EXPECT_EQ(item.nNumDo, dout);
    EXPECT_EQ(item.nFirstDo, firstDo);
    EXPECT_NE(item.dwSdkInfo, 0u);
    EXPECT_NE(item.pSdkInfo, 0u);
}

// The built-in machine has two motion boards and two digital-I/O boards, four in all. First
// indices run on across boards: the motion boards start at axes 0 and 0+4=4, and the second I/O
// board starts its inputs at 32 although it has none; totals are 32 inputs and 32+64=96 outputs.
TEST_F(QmxSdkTest, DefaultMachineEnumeration) {
    int boards = -1;
    EXPECT_EQ(Lib().DeviceLoad(0, &boards), qmOK);
    EXPECT_EQ(boards, 4);

    TMotDevMap mot;
    // Filling the map with 0xAB first means a field the library leaves unwritten shows up as a
    // wrong value instead of a zero that might match by chance.
    std::memset(&mot, 0xAB, sizeof mot);
    ASSERT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 2);
    ExpectMot(mot.Items[0], 0xC804, 0, 0, 4, 0);
    ExpectMot(mot.Items[1], 0xC808, 0, 1, 8, 4);

    TDioDevMap dio;
    std::memset(&dio, 0xAB, sizeof dio);
    ASSERT_EQ(Lib().EnumDio(&dio), qmOK);
    ASSERT_EQ(dio.nNumDevs, 2);
    EXPECT_EQ(dio.nTotalDi, 32);
    EXPECT_EQ(dio.nTotalDo, 96);
    ExpectDio(dio.Items[0], 0xD704, 0, 2, 32, 0, 32, 0);
    ExpectDio(dio.Items[1], 0xD702, 0, 3, 0, 32, 64, 32);

    // Every board has library values of its own.
    const std::set<uint64_t> pointers = {mot.Items[0].pSdkInfo, mot.Items[1].pSdkInfo, dio.Items[0].pSdkInfo,
                                         dio.Items[1].pSdkInfo};
    EXPECT_EQ(pointers.size(), 4u);
    EXPECT_NE(dio.Items[0].dwSdkInfo, dio.Items[1].dwSdkInfo);
    // The journal holds exactly these three calls, each with its arguments, pointers written as
    // ptr, and its status, so SetUp's reset left it empty.
    EXPECT_EQ(ReadText(Lib().GetJournal), "qmxGnDeviceLoad(0, ptr) -> 0\n"
                                          "qmxAdvEnumMotDevices(ptr) -> 0\n"
                                          "qmxAdvEnumDioDevices(ptr) -> 0\n");
}

// Lines come out of slot order, with a comment line, a blank line, trailing comments, an
// upper-case kind, a lower-case model, a numeric device id in place of a model name, and an axis
// count for the board that takes one; enumeration still lists boards by slot.
TEST_F(QmxSdkTest, BoardsFileIsEnumeratedInSlotOrder) {
    ASSERT_EQ(UseBoards(WriteBoards("# a test machine\n"
                                    "dio     VARN-PM703  5          # 64 inputs\n"
                                    "motion  0xC808      3\n"
                                    "\n"
                                    "motion  VARN-QX834  1   6\n"
                                    "MOTION  varn-qx808  0\n"
                                    "dio     VARN-QX834  4   64 0\n"
                                    "dio     VARN-PM704  2   32 32\n")
                            .c_str()),
              qmOK);
    // Six boards: three of each kind.
    int boards = 0;
    EXPECT_EQ(Lib().DeviceLoad(0, &boards), qmOK);
    EXPECT_EQ(boards, 6);

    TMotDevMap mot{};
    ASSERT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 3);
    // Two boards of one id get instances 0 and 1 in slot order, so the one in slot 0 is instance 0
    // although the file lists it after slot 3's. First axes run on: 0, then 0+8=8, then 8+6=14.
    ExpectMot(mot.Items[0], 0xC808, 0, 0, 8, 0);
    ExpectMot(mot.Items[1], 0xC834, 0, 1, 6, 8);
    ExpectMot(mot.Items[2], 0xC808, 1, 3, 8, 14);

    TDioDevMap dio{};
    ASSERT_EQ(Lib().EnumDio(&dio), qmOK);
    ASSERT_EQ(dio.nNumDevs, 3);
    // Inputs run on across the three I/O boards: 0, 32, 32+64=96, totalling 160. Only the first
    // board has outputs, 32 of them, so both later boards start their outputs at 32.
    ExpectDio(dio.Items[0], 0xD704, 0, 2, 32, 0, 32, 0);
    ExpectDio(dio.Items[1], 0xC834, 0, 4, 64, 32, 0, 32);
    ExpectDio(dio.Items[2], 0xD703, 0, 5, 64, 96, 0, 32);
    EXPECT_EQ(dio.nTotalDi, 160);
    EXPECT_EQ(dio.nTotalDo, 32);
    // A motion board and a digital-I/O board may share a slot: the I/O of a motion board.
    const std::set<uint64_t> pointers = {mot.Items[0].pSdkInfo, mot.Items[1].pSdkInfo, mot.Items[2].pSdkInfo,
                                         dio.Items[0].pSdkInfo, dio.Items[1].pSdkInfo, dio.Items[2].pSdkInfo};
    // Six distinct values: every board has its own, even the I/O board whose model is also listed
    // as a motion board.
    EXPECT_EQ(pointers.size(), 6u);
}

// Fifteen lines, each bad in one way. Every bad line is reported with its file and line number on
// the standard error and skipped, the good first and last lines are kept, and the reset still
// succeeds.
TEST_F(QmxSdkTest, MalformedBoardsFileKeepsTheLinesItCanRead) {
    std::string text = "motion VARN-QX804 0\n"              // 1 good
                       "robot VARN-QX804 1\n"               // 2 unknown kind
                       "motion VARN-QX999 1\n"              // 3 unknown model
                       "motion VARN-QX808 x\n"              // 4 slot not a number
                       "motion VARN-QX808 0\n"              // 5 slot taken
                       "motion VARN-QX834 2\n"              // 6 variable board without its axes
                       "motion VARN-QX804 2 8\n"            // 7 a fixed board with another count
                       "dio VARN-QX801 3\n"                 // 8 a board without digital I/O
                       "motion VARN-PM704 3\n"              // 9 not a motion board
                       "dio VARN-QX834 3 64 64\n"           // 10 not a choice of the board
                       "motion VARN-QX808 3 8 8 8 8\n"      // 11 too many fields
                       "motion VARN-QX808 16\n"             // 12 slot out of range
                       "\xff\xfe\x01 binary \x80 garbage\n" // 13 not text at all
                       "motion\n"                           // 14 a kind alone
                       "dio VARN-PM702 4 # last good line"; // 15 good, no final line break
    const std::string path = WriteBoards(text);
    ::testing::internal::CaptureStderr();
    // Standard error is captured around the reset because that is where the file is read and its
    // lines reported.
    const int status = UseBoards(path.c_str());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, qmOK);

    // Only the path:line: prefix is looked for, so the wording for each bad line is left open
    // except for the two checked below.
    for (int line = 2; line <= 14; ++line)
        EXPECT_NE(errors.find(path + ":" + std::to_string(line) + ":"), std::string::npos) << "line " << line;
    EXPECT_EQ(errors.find(path + ":1:"), std::string::npos);
    EXPECT_EQ(errors.find(path + ":15:"), std::string::npos);
    // A taken slot's report names the earlier line that holds it; a fixed board's report gives its
    // real axis count.
    EXPECT_NE(errors.find(":5: slot 0 already holds a motion board (line 1)"), std::string::npos) << errors;
    EXPECT_NE(errors.find(":7: VARN-QX804 has 4 axes, not 8"), std::string::npos) << errors;

    TMotDevMap mot{};
    ASSERT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 1);
    ExpectMot(mot.Items[0], 0xC804, 0, 0, 4, 0);
    TDioDevMap dio{};
    ASSERT_EQ(Lib().EnumDio(&dio), qmOK);
    ASSERT_EQ(dio.nNumDevs, 1);
    ExpectDio(dio.Items[0], 0xD702, 0, 4, 0, 0, 64, 0);
}

// A NUL byte in a line is shown as \0 in its report, and the reports after it are all written.
TEST_F(QmxSdkTest, NulByteInABoardsLineIsReportedWhole) {
    using namespace std::string_literals;
    // The s suffix makes each literal a std::string of its full length; a plain literal would end
    // at the first NUL. The digit after the second NUL is written as \x34 because "\04" would be
    // read as a single octal escape.
    const std::string text = "bogus\0x 1 2\n"s             // 1 a kind with a NUL in it
                             "motion VARN-QX80\0\x34 2\n"s // 2 a model with a NUL before its last digit
                             "robot VARN-QX804 1\n"        // 3 an ordinary bad line after them
                             "motion VARN-QX804 0\n";      // 4 good
    const std::string path = WriteBoards(text);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(UseBoards(path.c_str()), qmOK);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(errors,
              "qmxsdk: " + path + ":1: unknown board kind 'bogus\\0x' (motion or dio), line skipped\n" +
                  "qmxsdk: " + path + ":2: unknown model 'VARN-QX80\\04', line skipped\n" +
                  "qmxsdk: " + path + ":3: unknown board kind 'robot' (motion or dio), line skipped\n");
    TMotDevMap mot{};
    ASSERT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 1);
    ExpectMot(mot.Items[0], 0xC804, 0, 0, 4, 0);
}

TEST_F(QmxSdkTest, SeventeenthBoardOfAKindIsSkipped) {
    std::string text;
    for (int slot = 0; slot < 16; ++slot)
        text += "dio VARN-PM702 " + std::to_string(slot) + "\n";
    text += "motion VARN-QX802 0\n";
    text += "dio VARN-PM704 0\n"; // line 18: a seventeenth digital-I/O board
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(UseBoards(WriteBoards(text).c_str()), qmOK);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(":18: "), std::string::npos) << errors;
    TDioDevMap dio{};
    ASSERT_EQ(Lib().EnumDio(&dio), qmOK);
    EXPECT_EQ(dio.nNumDevs, 16);
    EXPECT_EQ(dio.nTotalDo, 1024);
}

TEST_F(QmxSdkTest, UnreadableBoardsFileFailsEveryEnumerationUntilItCanBeRead) {
    const std::string path = dir_ / "missing.txt";
    ::testing::internal::CaptureStderr();
    // A missing file fails the reset itself with qmERR_DEVICE_LOAD, and each enumeration after it
    // fails the same way.
    EXPECT_EQ(UseBoards(path.c_str()), qmERR_DEVICE_LOAD);
    TMotDevMap mot{};
    // A count that a successful enumeration would overwrite, showing that a failed call leaves the
    // map untouched.
    mot.nNumDevs = 7;
    EXPECT_EQ(Lib().EnumMot(&mot), qmERR_DEVICE_LOAD);
    EXPECT_EQ(mot.nNumDevs, 7); // not filled
    TDioDevMap dio{};
    EXPECT_EQ(Lib().EnumDio(&dio), qmERR_DEVICE_LOAD);
    EXPECT_EQ(Lib().EnumMot(&mot), qmERR_DEVICE_LOAD);
    // Told once on the standard error, however often it is tried.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Three failing calls give one report; LastError gives the same text without the qmxsdk:
    // prefix.
    EXPECT_EQ(errors, "qmxsdk: Cannot read the boards file " + path + "\n");
    EXPECT_EQ(LastError(), "Cannot read the boards file " + path);

    // The next enumeration reads the file again, so a file that appears in the meantime is used.
    std::ofstream(path) << "motion VARN-QX808 2\n";
    EXPECT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 1);
    // The one board sits in slot 2 but is instance 0 with first axis 0, since numbering follows
    // the boards that exist, not the slot numbers.
    ExpectMot(mot.Items[0], 0xC808, 0, 2, 8, 0);
}

TEST_F(QmxSdkTest, BoardsFileThatIsNotARegularFileIsUnreadableAtOnce) {
    // A folder, a FIFO without a writer and devices that never end are no boards files. Each is tried in
    // a child process with a second to answer, so that one that waits or spins fails instead of hanging.
    const std::string fifo = dir_ / "fifo";
    // MakeFifo and RunInChild come from FileConditions.h. The lambda's result is expected as the
    // child's exit code: 0 when both calls fail as they should, 1 when the reset does not, 2 when
    // the enumeration does not.
    ASSERT_TRUE(filetest::MakeFifo(fifo));
    for (const std::string& path :
         {dir_.path().string(), fifo, std::string("/dev/urandom"), std::string("/dev/zero")}) {
        // A device file this system does not have is skipped rather than counted as a failure.
        if (!std::filesystem::exists(path))
            continue;
        const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(1), [&] {
            ::setenv("QMXSDK_SIM_BOARDS", path.c_str(), 1);
            ::fclose(stderr); // the child's report is not this test's output
            if (Lib().Reset() != qmERR_DEVICE_LOAD)
                return 1;
            TMotDevMap mot{};
            return Lib().EnumMot(&mot) == qmERR_DEVICE_LOAD ? 0 : 2;
        });
        EXPECT_TRUE(run.finished) << path << " still being read after a second";
        EXPECT_EQ(run.exitCode, 0) << path;
    }
}

TEST_F(QmxSdkTest, OnlyTheFirst64KiBOfABoardsFileAreRead) {
    // The lines that lie within the first 64 KiB count; the line cut there and all after it do not, and
    // the standard error says so.
    std::string text = "motion VARN-QX804 0\n";
    // cut.size() is 21, so the text before it is made to end at 65536-19=65517, and the 64 KiB
    // boundary falls after the cut line's first nineteen characters, just before the 2 of its
    // slot.
    const std::string cut = "motion VARN-QX808 12\n"; // read up to "1" it would be a board in slot 1
    // Each pad line is "# ", 97 dashes and a line break: 100 bytes.
    const std::string pad = "# " + std::string(97, '-') + "\n";
    // From the 20-byte first line, 654 pads fit: 20+654*100=65420, and one more would pass 65517.
    while (text.size() + pad.size() <= 64 * 1024 - (cut.size() - 2))
        text += pad;
    // The filler line takes the remaining 65517-65420=97 bytes, 96 spaces and a line break, so the
    // cut line starts exactly at byte 65517.
    text += std::string(64 * 1024 - (cut.size() - 2) - text.size() - 1, ' ') + "\n";
    text += cut;
    // 65517+21=65538, two bytes past 64 KiB: the 2 and the line break of the cut line.
    ASSERT_EQ(text.size(), 64u * 1024 + 2);
    // A whole good line past the limit, which must be ignored as well.
    text += "motion VARN-QX808 2\n";
    const std::string path = WriteBoards(text);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(UseBoards(path.c_str()), qmOK);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(path + ": only the first 64 KiB are read"), std::string::npos) << errors;
    TMotDevMap mot{};
    ASSERT_EQ(Lib().EnumMot(&mot), qmOK);
    ASSERT_EQ(mot.nNumDevs, 1);
    // Only the first line's board is there: neither slot 12's, nor a slot-1 board from the cut
    // prefix, nor slot 2's from the last line.
    ExpectMot(mot.Items[0], 0xC804, 0, 0, 4, 0);
}

TEST_F(QmxSdkTest, DefaultImageWithInstalledMapsIsAppliedWhole) {
    auto img = InstalledImage();
    img->AxisData[2].MioFlags |= 1u << mio::AlmLogic;
    img->AxisData[11].ErcOnTime = 3;
    // On the built-in machine axis 4 is the first axis of the 8-axis board, which
    // DefaultMachineShowsBothAnswersOfEachCapability shows has the CCW & CW capability, so OutMode
    // 7 is accepted; axis 11 is the last defined axis.
    img->AxisData[4].OutMode = 7; // VARN-QX808 has the CCW & CW output modes
    EXPECT_EQ(Lib().Init(img.get()), qmOK);

    // The applied settings are what the boards now hold.
    int value = -1;
    // Axis 2 had its bit set and reads 1; axis 3 reads 0, as the default image left it.
    EXPECT_EQ(Lib().GetMioProperty(2, qmALM_LOGIC, &value), qmOK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Lib().GetMioProperty(3, qmALM_LOGIC, &value), qmOK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Lib().GetMioProperty(11, qmERC_ONTIME, &value), qmOK);
    EXPECT_EQ(value, 3);
    // An axis record past the defined axes is not looked at.
    img->AxisData[12].HomeMode = 99;
    EXPECT_EQ(Lib().Init(img.get()), qmOK);
}

TEST_F(QmxSdkTest, ImageValidationNamesTheFirstFault) {
    // Each case spoils one field of an otherwise valid image and gives the status and exact
    // message Init must produce.
    const struct Case {
        const char* what;
        std::function<void(TZelData_V2&)> spoil;
        int status;
        std::string text;
    } cases[] = {
        {"uninstalled motion board", [](TZelData_V2& z) { z.MotDevMap.Items[1].wInstance = 1; },
         qmERR_NOT_INSTALLED, "Motion device map, device 1: VARN-QX808 instance 1 is not installed"},
        {"uninstalled digital-I/O board", [](TZelData_V2& z) { z.DioDevMap.Items[0].wDevId = 0xD714; },
         qmERR_NOT_INSTALLED, "Digital-I/O device map, device 0: VARN-PM714 instance 0 is not installed"},
        {"unknown model", [](TZelData_V2& z) { z.MotDevMap.Items[0].wDevId = 0x1234; }, qmERR_NOT_INSTALLED,
         "Motion device map, device 0: unknown model 0x1234 instance 0 is not installed"},
        {"axis count of a board", [](TZelData_V2& z) { z.MotDevMap.Items[0].nNumAxes = 8; },
         qmERR_INVALID_MAP,
         "Motion device map, device 0 (VARN-QX804 instance 0): 8 axes, the installed board has 4"},
        {"channel counts of a board", [](TZelData_V2& z) { z.DioDevMap.Items[1].nNumDi = 32; },
         qmERR_INVALID_MAP,
         "Digital-I/O device map, device 1 (VARN-PM702 instance 0): 32 inputs and 64 outputs, the installed "
         "board "
         "has 0 and 64"},
        {"17 motion boards", [](TZelData_V2& z) { z.MotDevMap.nNumDevs = 17; }, qmERR_INVALID_MAP,
         "Motion device map: 17 devices (at most 16)"},
        {"17 digital-I/O boards", [](TZelData_V2& z) { z.DioDevMap.nNumDevs = 17; }, qmERR_INVALID_MAP,
         "Digital-I/O device map: 17 devices (at most 16)"},
        {"output mode", [](TZelData_V2& z) { z.AxisData[5].OutMode = 10; }, qmERR_INVALID_VALUE,
         "Axis 5: OutMode 10 is out of range (0 to 9)"},
        {"output mode without capability", [](TZelData_V2& z) { z.AxisData[1].OutMode = 6; },
         qmERR_NOT_CAPABLE, "Axis 1: OutMode 6 (CCW & CW) is not supported by VARN-QX804"},
        {"input mode", [](TZelData_V2& z) { SetBits(z.AxisData[0].InWord, inword::InMode, 4, 5); },
         qmERR_INVALID_VALUE, "Axis 0: InMode 5 is out of range (0 to 4)"},
        {"home mode", [](TZelData_V2& z) { z.AxisData[11].HomeMode = 13; }, qmERR_INVALID_VALUE,
         "Axis 11: HomeMode 13 is out of range (0 to 12)"},
        {"home speed mode", [](TZelData_V2& z) { z.AxisData[3].HomeVMode = 3; }, qmERR_INVALID_VALUE,
         "Axis 3: HomeVMode 3 is out of range (0 to 2)"},
        {"speed mode", [](TZelData_V2& z) { z.AxisData[3].VMode = -1; }, qmERR_INVALID_VALUE,
         "Axis 3: VMode -1 is out of range (0 to 2)"},
        {"clear mode", [](TZelData_V2& z) { z.AxisData[7].HomePosClrMode = 3; }, qmERR_INVALID_VALUE,
         "Axis 7: HomePosClrMode 3 is out of range (0 to 2)"},
        {"ERC on-time", [](TZelData_V2& z) { z.AxisData[8].ErcOnTime = 7; }, qmERR_INVALID_VALUE,
         "Axis 8: ErcOnTime 7 is out of range (0 to 6)"},
        {"CLR signal type", [](TZelData_V2& z) { z.AxisData[9].ClrSigType = 4; }, qmERR_INVALID_VALUE,
         "Axis 9: ClrSigType 4 is out of range (0 to 3)"},
        {"STP mode", [](TZelData_V2& z) { SetBits(z.AxisData[6].MioFlags, mio::StpMode, 2, 3); },
         qmERR_INVALID_VALUE, "Axis 6: StpMode 3 is out of range (0 to 2)"},
        {"CMP pulse width", [](TZelData_V2& z) { z.AxisData[2].CmpPwidth = 50; }, qmERR_INVALID_VALUE,
         "Axis 2: CmpPwidth 50 is not one of 0, 1, 10, 20, 100, 300, 600, 1000"},
        {"unterminated name", [](TZelData_V2& z) { std::memset(z.AxisData[10].Name, 'x', 31); },
         qmERR_INVALID_VALUE, "Axis 10: Name is not terminated within its 31 bytes"},
        {"first fault wins",
         [](TZelData_V2& z) {
             // Three faults at once; the message names HomeMode, so within an axis HomeMode is
             // checked before VMode, and axes are checked before the general options.
             z.AxisData[4].VMode = 9;
             z.AxisData[4].HomeMode = 20;
             z.AscInterval = 0;
         },
         qmERR_INVALID_VALUE, "Axis 4: HomeMode 20 is out of range (0 to 12)"},
        {"speed check switch", [](TZelData_V2& z) { z.AscEnable = 2; }, qmERR_INVALID_VALUE,
         "General options: AscEnable 2 is not 0 or 1"},
        {"speed check interval", [](TZelData_V2& z) { z.AscInterval = 0; }, qmERR_INVALID_VALUE,
         "General options: AscInterval 0 is out of range (1 to 60000 ms)"},
        {"error display", [](TZelData_V2& z) { z.ShowError = -1; }, qmERR_INVALID_VALUE,
         "General options: ShowError -1 is not 0 or 1"},
        {"log level", [](TZelData_V2& z) { z.DlogLevel = 5; }, qmERR_INVALID_VALUE,
         "General options: DlogLevel 5 is out of range (0 to 4)"},
        {"log file", [](TZelData_V2& z) { std::memset(z.DlogFile, 'x', sizeof z.DlogFile); },
         qmERR_INVALID_VALUE, "General options: DlogFile is not terminated within its 662 bytes"},
    };
    // Every case starts from a fresh installed image, so one case's spoiled field cannot reach the
    // next; SCOPED_TRACE tags each failure with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = InstalledImage();
        c.spoil(*img);
        EXPECT_EQ(Lib().Init(img.get()), c.status);
        EXPECT_EQ(LastError(), c.text);
    }
}

// Nine eight-axis boards pass enumeration but give 72 axes, more than the 64 allowed; cutting the
// map to eight boards gives exactly 64, which is accepted, so the limit is inclusive.
TEST_F(QmxSdkTest, MoreThan64AxesAreRefused) {
    std::string text;
    for (int slot = 0; slot < 9; ++slot)
        text += "motion VARN-QX808 " + std::to_string(slot) + "\n";
    ASSERT_EQ(UseBoards(WriteBoards(text).c_str()), qmOK);
    auto img = InstalledImage();
    ASSERT_EQ(img->MotDevMap.nNumDevs, 9);
    EXPECT_EQ(Lib().Init(img.get()), qmERR_INVALID_MAP);
    EXPECT_EQ(LastError(), "Motion device map: 72 axes defined (at most 64)");
    img->MotDevMap.nNumDevs = 8;
    EXPECT_EQ(Lib().Init(img.get()), qmOK);
}

// A failed Init changes neither the map nor any setting: afterwards axis 5 is still outside the
// one-board map and axis 0 still reads 0, and only the corrected image takes effect.
TEST_F(QmxSdkTest, FailedImageAppliesNothing) {
    auto img = InstalledImage();
    // Hand over a motion map of the first board only: axes 0 to 3.
    auto small = InstalledImage();
    small->MotDevMap.nNumDevs = 1;
    // Selector 0 hands over the motion map only, with no settings; one 4-axis board leaves axes 0
    // to 3.
    EXPECT_EQ(Lib().InitMapOnly(small.get(), 0), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(5, qmEL_LOGIC, 1), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), "Axis 5 is out of range (0 to 3)");

    img->AxisData[0].MioFlags |= 1u << mio::ElLogic;
    // Axis 11 lies past the small map but inside the image's own map, so the image is checked
    // against its own map and fails on HomeMode 13, one past the allowed 12.
    img->AxisData[11].HomeMode = 13;
    EXPECT_EQ(Lib().Init(img.get()), qmERR_INVALID_VALUE);
    EXPECT_EQ(Lib().SetMioProperty(5, qmEL_LOGIC, 1), qmERR_INVALID_AXIS); // the small map still holds
    int value = -1;
    EXPECT_EQ(Lib().GetMioProperty(0, qmEL_LOGIC, &value), qmOK);
    EXPECT_EQ(value, 0);

    img->AxisData[11].HomeMode = 12;
    // With HomeMode 12, the top of its range, the image is taken: its twelve-axis map makes axis 5
    // valid and the EL logic bit of axis 0 is applied.
    EXPECT_EQ(Lib().Init(img.get()), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(5, qmEL_LOGIC, 1), qmOK);
    EXPECT_EQ(Lib().GetMioProperty(0, qmEL_LOGIC, &value), qmOK);
    EXPECT_EQ(value, 1);
}

TEST_F(QmxSdkTest, MapHandOverDecidesWhichAxesExist) {
    auto img = InstalledImage();
    // A map naming a second VARN-QX808 that is not installed: its axes 12 to 19 exist but cannot be set.
    img->MotDevMap.Items[2] = img->MotDevMap.Items[1];
    img->MotDevMap.Items[2].wInstance = 1;
    img->MotDevMap.Items[2].nFirstAxis = 12;
    img->MotDevMap.nNumDevs = 3;
    // Selector 2 hands over both maps. The hand-over accepts a board that is not installed; only a
    // call on one of its axes fails.
    EXPECT_EQ(Lib().InitMapOnly(img.get(), 2), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(11, qmEL_LOGIC, 1), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(12, qmEL_LOGIC, 1), qmERR_NOT_INSTALLED);
    EXPECT_EQ(LastError(), "Axis 12 belongs to VARN-QX808 instance 1, which is not installed");
    EXPECT_EQ(Lib().SetMioProperty(20, qmEL_LOGIC, 1), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), "Axis 20 is out of range (0 to 19)");

    // Selector 1 takes the digital-I/O map only; the motion map stays.
    auto empty = std::make_unique<TZelData_V2>();
    ResetZelStructure(*empty);
    EXPECT_EQ(Lib().InitMapOnly(empty.get(), 1), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(11, qmEL_LOGIC, 1), qmOK);
    // Selector 0 with an empty map leaves no axis.
    EXPECT_EQ(Lib().InitMapOnly(empty.get(), 0), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(0, qmEL_LOGIC, 1), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), "Axis 0 is out of range: no axes are defined");
    // No axis selected, where there is none to select: every call that takes an axis says so.
    const std::string noAxis = "No axis is selected: the motion device map defines no axes.";
    // -1 selects no axis: with no axes defined the message says so, whereas axis 0 above is
    // reported as out of range.
    EXPECT_EQ(Lib().SetMioProperty(-1, qmEL_LOGIC, 1), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), noAxis);
    int present = -1;
    EXPECT_EQ(Lib().GetAxisCapability(-1, 1, &present), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), noAxis);
    EXPECT_EQ(Lib().ErcReset(-1), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), noAxis);

    // Refused hand-overs: an unknown selector, a null image, and a map with 40 devices, more than
    // the 16 allowed.
    EXPECT_EQ(Lib().InitMapOnly(img.get(), 3), qmERR_INVALID_ARGUMENT);
    EXPECT_EQ(LastError(), "Map selector 3 is not known (0 motion, 1 digital I/O, 2 both)");
    EXPECT_EQ(Lib().InitMapOnly(nullptr, 2), qmERR_INVALID_ARGUMENT);
    img->MotDevMap.nNumDevs = 40;
    EXPECT_EQ(Lib().InitMapOnly(img.get(), 0), qmERR_INVALID_MAP);
    // The empty motion map handed over before is still in force, so axis 0 is still out of range.
    EXPECT_EQ(Lib().SetMioProperty(0, qmEL_LOGIC, 1), qmERR_INVALID_AXIS); // the refused map was not taken
}

TEST_F(QmxSdkTest, SetMioPropertyChecksAxisCodeAndValue) {
    const struct {
        int axis, code, value, status;
        const char* text;
    } failures[] = {
        {12, qmEL_LOGIC, 1, qmERR_INVALID_AXIS, "Axis 12 is out of range (0 to 11)"},
        // -1 is the program's "no axis"; another negative axis is out of range.
        {-1, qmEL_LOGIC, 0, qmERR_INVALID_AXIS,
         "No axis is selected: the motion device map defines axes 0 to 11."},
        {-2, qmEL_LOGIC, 0, qmERR_INVALID_AXIS, "Axis -2 is out of range (0 to 11)"},
        {0, 1, 0, qmERR_INVALID_PROPERTY, "Axis 0: property code 1 is not supported"},
        {0, 26, 0, qmERR_INVALID_PROPERTY, "Axis 0: property code 26 is not supported"},
        {0, qmEL_LOGIC, 2, qmERR_INVALID_VALUE,
         "Axis 0: EL logic (property 4) value 2 is out of range (0 to 1)"},
        {4, qmALM_LOGIC, -1, qmERR_INVALID_VALUE,
         "Axis 4: ALM logic (property 0) value -1 is out of range (0 to 1)"},
        {3, qmCLR_SIGTYPE, 4, qmERR_INVALID_VALUE,
         "Axis 3: CLR signal type (property 22) value 4 is out of range (0 to 3)"},
        {3, qmERC_ONTIME, 7, qmERR_INVALID_VALUE,
         "Axis 3: ERC on-time (property 24) value 7 is out of range (0 to 6)"},
        // A list that shows no item sends -1.
        {3, qmCLR_SIGTYPE, -1, qmERR_INVALID_VALUE,
         "Axis 3: CLR signal type (property 22) value -1 is out of range (0 to 3)"},
        {3, qmERC_ONTIME, -1, qmERR_INVALID_VALUE,
         "Axis 3: ERC on-time (property 24) value -1 is out of range (0 to 6)"},
        {3, qmSTA_TRG, 2, qmERR_INVALID_VALUE,
         "Axis 3: STA signal type (property 19) value 2 is out of range (0 to 1)"},
    };
    // Each failing call must leave exactly its message for qmxErrShowLast; the table covers a
    // too-large axis, -1 and -2, two unsupported property codes, and values one past either end of
    // a property's range.
    for (const auto& f : failures) {
        EXPECT_EQ(Lib().SetMioProperty(f.axis, f.code, f.value), f.status) << f.text;
        EXPECT_EQ(LastError(), f.text);
    }

    // Every property the program uses takes its whole range, and the boards keep it.
    const struct {
        int code, max;
    } properties[] = {{qmALM_LOGIC, 1}, {qmDR_LOGIC, 1},  {qmEL_LOGIC, 1},    {qmERC_LOGIC, 1},
                      {qmEZ_LOGIC, 1},  {qmINP_LOGIC, 1}, {qmLTC_LOGIC, 1},   {qmORG_LOGIC, 1},
                      {qmSD_LOGIC, 1},  {qmSTA_TRG, 1},   {qmCLR_SIGTYPE, 3}, {qmERC_ONTIME, 6},
                      {qmSVON_LOGIC, 1}};
    // Axis 11, the last axis, is set to each value from 0 to the property's maximum and read back,
    // so both ends of every range are checked.
    for (const auto& p : properties) {
        for (int v = 0; v <= p.max; ++v) {
            EXPECT_EQ(Lib().SetMioProperty(11, p.code, v), qmOK) << p.code;
            int held = -1;
            EXPECT_EQ(Lib().GetMioProperty(11, p.code, &held), qmOK);
            EXPECT_EQ(held, v) << p.code;
        }
    }
}

TEST_F(QmxSdkTest, CapabilitiesFollowTheBoardModel) {
    // Six motion boards in slots 0 to 5. Their first axes below, 0, 1, 3, 7, 15 and 19, give them
    // 1, 2, 4, 8 and 4 axes, and the last board has 4 more, up to axis 22.
    ASSERT_EQ(UseBoards(WriteBoards("motion VARN-QX801 0\n"
                                    "motion VARN-QX802 1\n"
                                    "motion VARN-QX804 2\n"
                                    "motion VARN-QX808 3\n"
                                    "motion VARN-QX834 4 4\n"
                                    "motion VARN-QX804a 5\n")
                            .c_str()),
              qmOK);
    const struct {
        int axis; // the board's first axis
        const char* model;
        int cap0, cap1;
    } boards[] = {
        {0, "VARN-QX801", 0, 0}, {1, "VARN-QX802", 0, 0},  {3, "VARN-QX804", 0, 1},
        {7, "VARN-QX808", 1, 0}, {15, "VARN-QX834", 1, 1}, {19, "VARN-QX804a", 1, 1},
    };
    // Each board's two capabilities are read on its first axis, and SetManExtLimit must succeed
    // exactly where capability 1 is present.
    for (const auto& b : boards) {
        int present = -1;
        EXPECT_EQ(Lib().GetAxisCapability(b.axis, qmCAP_CCW_CW_OUTMODE, &present), qmOK) << b.model;
        EXPECT_EQ(present, b.cap0) << b.model;
        present = -1;
        EXPECT_EQ(Lib().GetAxisCapability(b.axis, qmCAP_MAN_EXT_LIMIT, &present), qmOK) << b.model;
        EXPECT_EQ(present, b.cap1) << b.model;
        EXPECT_EQ(Lib().SetManExtLimit(b.axis, 1, 1, 0), b.cap1 ? qmOK : qmERR_NOT_CAPABLE) << b.model;
    }
    // The boards on axes 0, 1 and 7 lack capability 1; axis 7's failure is the last one in the
    // loop, and the successful calls after it do not replace it.
    EXPECT_EQ(LastError(), "Axis 7: VARN-QX808 cannot switch an end limit off (no capability 1)");

    // 5 is a sentinel: a failed lookup on axis 23, one past the last axis 22, still writes 0 to
    // the output.
    int present = 5;
    EXPECT_EQ(Lib().GetAxisCapability(23, qmCAP_CCW_CW_OUTMODE, &present), qmERR_INVALID_AXIS);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(Lib().GetAxisCapability(0, 2, &present), qmERR_INVALID_ARGUMENT);
    EXPECT_EQ(LastError(), "Capability 2 is not known (0 or 1)");
    // A null output pointer is refused.
    EXPECT_EQ(Lib().GetAxisCapability(0, 0, nullptr), qmERR_INVALID_ARGUMENT);
}

TEST_F(QmxSdkTest, DefaultMachineShowsBothAnswersOfEachCapability) {
    // Axis 3 is the last axis of the 4-axis board and axis 4 the first of the 8-axis board; the
    // two boards give opposite answers for each capability.
    int present = -1;
    EXPECT_EQ(Lib().GetAxisCapability(3, qmCAP_CCW_CW_OUTMODE, &present), qmOK);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(Lib().GetAxisCapability(4, qmCAP_CCW_CW_OUTMODE, &present), qmOK);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(Lib().GetAxisCapability(3, qmCAP_MAN_EXT_LIMIT, &present), qmOK);
    EXPECT_EQ(present, 1);
    EXPECT_EQ(Lib().GetAxisCapability(4, qmCAP_MAN_EXT_LIMIT, &present), qmOK);
    EXPECT_EQ(present, 0);

    // SetManExtLimit takes 0 and 1 as its second argument, where 2 is an invalid argument, and 0
    // and 1 as its third, where 2 is an invalid value; a board without capability 1 refuses it.
    EXPECT_EQ(Lib().SetManExtLimit(0, 0, 1, 0), qmOK);
    EXPECT_EQ(Lib().SetManExtLimit(4, 0, 1, 0), qmERR_NOT_CAPABLE);
    EXPECT_EQ(LastError(), "Axis 4: VARN-QX808 cannot switch an end limit off (no capability 1)");
    EXPECT_EQ(Lib().SetManExtLimit(0, 2, 1, 0), qmERR_INVALID_ARGUMENT);
    EXPECT_EQ(Lib().SetManExtLimit(0, 1, 2, 0), qmERR_INVALID_VALUE);
    EXPECT_EQ(Lib().SetManExtLimit(12, 1, 0, 0), qmERR_INVALID_AXIS);
}

TEST_F(QmxSdkTest, ErcCallsCheckTheAxis) {
    // Axes 0 to 11 exist on this machine, so 11 passes and 12 and -3 fail; ErcOut's second
    // argument must be 0 or 1.
    EXPECT_EQ(Lib().ErcReset(11), qmOK);
    EXPECT_EQ(Lib().ErcOut(11, 0), qmOK);
    EXPECT_EQ(Lib().ErcReset(12), qmERR_INVALID_AXIS);
    EXPECT_EQ(LastError(), "Axis 12 is out of range (0 to 11)");
    EXPECT_EQ(Lib().ErcOut(-3, 0), qmERR_INVALID_AXIS);
    EXPECT_EQ(Lib().ErcOut(0, 2), qmERR_INVALID_VALUE);
    EXPECT_EQ(LastError(), "Axis 0: ERC output 2 is not 0 (off) or 1 (on)");
}

TEST_F(QmxSdkTest, ForcedStatusFailsTheNextCallOnly) {
    // ForceStatus arms one failure for the named entry point: its next call returns that status,
    // is journaled with it and does nothing else; the call after runs normally.
    Lib().ForceStatus("qmxAdvErcReset", 7);
    EXPECT_EQ(Lib().ErcReset(0), 7);
    EXPECT_EQ(Lib().ErcReset(0), qmOK);
    EXPECT_EQ(Lib().SetMioProperty(0, qmERC_LOGIC, 1), qmOK);
    EXPECT_EQ(ReadText(Lib().GetJournal), "qmxAdvErcReset(0) -> 7\n"
                                          "qmxAdvErcReset(0) -> 0\n"
                                          "qmxCfgSetMioProperty(0, 6, 1) -> 0\n");
    // Success keeps the last failure for qmxErrShowLast.
    EXPECT_EQ(LastError(), "qmxAdvErcReset failed (simulated failure, status 7)");

    // A forced failure does nothing else: the forced enumeration leaves the map as it was.
    Lib().ForceStatus("qmxAdvEnumMotDevices", -2);
    TMotDevMap mot{};
    // The map was zero-initialized and the forced call leaves nNumDevs at 0; the next call fills
    // in the machine's two motion boards.
    EXPECT_EQ(Lib().EnumMot(&mot), -2);
    EXPECT_EQ(mot.nNumDevs, 0);
    EXPECT_EQ(Lib().EnumMot(&mot), qmOK);
    EXPECT_EQ(mot.nNumDevs, 2);

    // A status of 0 withdraws a pending failure.
    Lib().ForceStatus("qmxAdvErcOut", 5);
    Lib().ForceStatus("qmxAdvErcOut", 0);
    EXPECT_EQ(Lib().ErcOut(0, 1), qmOK);
}

TEST_F(QmxSdkTest, UncalledEntryPointsAreNotSupported) {
    // qmxSxMove has no member in Sdk, so it is looked up directly and called through a no-argument
    // pointer type; only its status is read.
    auto fn = reinterpret_cast<int (*)()>(::dlsym(Lib().handle, "qmxSxMove"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), qmERR_NOT_SUPPORTED);
    EXPECT_EQ(LastError(), "qmxSxMove is not supported by the simulated motion library");
    // The correctly spelt name is exported, the misspelt one and the table's variable-only name are not.
    EXPECT_NE(::dlsym(Lib().handle, "qmxIxGetFxInfo"), nullptr);
    EXPECT_EQ(::dlsym(Lib().handle, "qmxIxGtFxInfo"), nullptr);
    EXPECT_EQ(::dlsym(Lib().handle, "qmxGnInitFromFile_MapOnly"), nullptr);
    EXPECT_NE(::dlsym(Lib().handle, "qmxGnInitFromFile"), nullptr);
    // Only the library's own entry points are exported, not its internals.
    EXPECT_EQ(::dlsym(Lib().handle, "_ZN6qmxsim12NotSupportedEPKc"), nullptr);
}

TEST_F(QmxSdkTest, ErrShowLastWritesToStderrWithoutAWindowSystem) {
    // With recording off, qmxErrShowLast writes its text to the standard error with a fixed
    // prefix. Capture starts after the failing call, so only the shown text is caught.
    Lib().RecordErrShow(0);
    EXPECT_EQ(Lib().ErcReset(99), qmERR_INVALID_AXIS);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Lib().ErrShowLast(nullptr), qmOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Motion Library Error: Axis 99 is out of range (0 to 11)\n");
    // Nothing is recorded for qmxSimGetShownErrors on this path.
    EXPECT_EQ(ReadText(Lib().GetShownErrors), "");
}

TEST_F(QmxSdkTest, JournalCopiesWithinTheGivenRoom) {
    // qmxSimGetJournal returns the full length whatever room it is given, and copies at most the
    // room minus one characters followed by a terminator.
    EXPECT_EQ(Lib().ErcReset(1), qmOK);
    const std::string line = "qmxAdvErcReset(1) -> 0\n";
    EXPECT_EQ(Lib().GetJournal(nullptr, 0), static_cast<int>(line.size()));
    char small[8];
    // Filling with '#' first means any byte the library did not write is not a zero.
    std::memset(small, '#', sizeof small);
    // Eight bytes of room hold the first seven characters and a NUL; the status is still the full
    // 23.
    EXPECT_EQ(Lib().GetJournal(small, sizeof small), static_cast<int>(line.size()));
    EXPECT_STREQ(small, "qmxAdvE");
    Lib().ClearJournal();
    // ClearJournal empties the journal, so ReadText gets a length of 0 and returns an empty
    // string.
    EXPECT_EQ(ReadText(Lib().GetJournal), "");
}

} // namespace
