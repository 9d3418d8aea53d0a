// The binding table and qmxLoadDll against fixture libraries and the stand-in libQmxSDK.so.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "motionlib/QmxBinding.h"
#include "platform/Library.h"

namespace {

class QmxBindingTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        qmxUnloadDll();
        qmxClearEntryPoints();
    }

    // The rows whose variable is null, by the name they ask for.
    static std::vector<std::string> NullRows() {
        std::vector<std::string> names;
        for (int i = 0; i < kQmxFuncRows; ++i) {
            if (*g_QmxFuncTable[i].ppfn == nullptr)
                names.push_back(g_QmxFuncTable[i].pszName);
        }
        return names;
    }

    // Every bound variable holds exactly what the library gives for the name its row asks for.
    static void ExpectBoundAsLibraryExports() {
        for (int i = 0; i < kQmxFuncRows; ++i)
            EXPECT_EQ(*g_QmxFuncTable[i].ppfn, ::dlsym(g_hQmxDll, g_QmxFuncTable[i].pszName)) << "row " << i;
    }
};

TEST_F(QmxBindingTest, TableHasItsRowsInBindingOrder) {
    EXPECT_EQ(g_QmxFuncTable[kQmxFuncRows].pszName, nullptr);
    EXPECT_EQ(g_QmxFuncTable[kQmxFuncRows].ppfn, nullptr);

    // The rows of the called entry points, each bound to its typed variable.
    const std::vector<std::pair<int, void**>> typed = {
        {0, reinterpret_cast<void**>(&qmxGnDeviceLoad)},
        {17, reinterpret_cast<void**>(&qmxCfgSetMioProperty)},
        {55, reinterpret_cast<void**>(&qmxCfgSetManExtLimit)},
        {274, reinterpret_cast<void**>(&qmxAdvErcOut)},
        {275, reinterpret_cast<void**>(&qmxAdvErcReset)},
        {277, reinterpret_cast<void**>(&qmxAdvEnumMotDevices)},
        {279, reinterpret_cast<void**>(&qmxAdvEnumDioDevices)},
        {281, reinterpret_cast<void**>(&qmxAdvInitFromZelBuffer)},
        {282, reinterpret_cast<void**>(&qmxAdvInitFromZelBuffer_MapOnly)},
        {284, reinterpret_cast<void**>(&qmxAdvGetAxisCapability)},
        {296, reinterpret_cast<void**>(&qmxErrShowLast)},
    };
    for (const auto& [row, var] : typed)
        EXPECT_EQ(g_QmxFuncTable[row].ppfn, var) << "row " << row;
    EXPECT_STREQ(g_QmxFuncTable[0].pszName, "qmxGnDeviceLoad");
    EXPECT_STREQ(g_QmxFuncTable[296].pszName, "qmxErrShowLast");
    EXPECT_STREQ(g_QmxFuncTable[335].pszName, "qmxIxSmartStop");

    // Rows 4 and 5 ask for the same name; row 5 fills the _MapOnly variable.
    EXPECT_STREQ(g_QmxFuncTable[4].pszName, "qmxGnInitFromFile");
    EXPECT_EQ(g_QmxFuncTable[4].ppfn, &qmxGnInitFromFile);
    EXPECT_STREQ(g_QmxFuncTable[5].pszName, "qmxGnInitFromFile");
    EXPECT_EQ(g_QmxFuncTable[5].ppfn, &qmxGnInitFromFile_MapOnly);
    // Row 334 asks for a misspelt name on behalf of qmxIxGetFxInfo.
    EXPECT_STREQ(g_QmxFuncTable[334].pszName, "qmxIxGtFxInfo");
    EXPECT_EQ(g_QmxFuncTable[334].ppfn, &qmxIxGetFxInfo);

    // One variable per row, one name per row except the repeated one.
    std::set<void**> vars;
    std::set<std::string> names;
    std::map<std::string, int> families;
    for (int i = 0; i < kQmxFuncRows; ++i) {
        ASSERT_NE(g_QmxFuncTable[i].pszName, nullptr);
        vars.insert(g_QmxFuncTable[i].ppfn);
        const std::string name = g_QmxFuncTable[i].pszName;
        names.insert(name);
        // The family is the capitalised word after "qmx" (Ixx, Mst, Override...).
        ASSERT_EQ(name.rfind("qmx", 0), 0u) << name;
        size_t end = 4;
        while (end < name.size() && std::islower(static_cast<unsigned char>(name[end])))
            ++end;
        ++families[name.substr(3, end - 3)];
    }
    EXPECT_EQ(vars.size(), 336u);
    EXPECT_EQ(names.size(), 335u);
    const std::map<std::string, int> expected = {
        {"Gn", 19},  {"Cfg", 41},  {"Home", 16}, {"Sx", 22},      {"Mx", 9},  {"Ix", 33},  {"Ixx", 5},
        {"Ex", 3},   {"Plsr", 11}, {"Ms", 4},    {"Override", 4}, {"Lm", 14}, {"St", 8},   {"Mst", 11},
        {"Int", 7},  {"Ltc", 10},  {"Cmp", 30},  {"Di", 6},       {"Do", 8},  {"Adv", 28}, {"Dlog", 6},
        {"Err", 10}, {"Utl", 5},   {"Lmx", 14},  {"Pt", 12},
    };
    EXPECT_EQ(families, expected);
}

TEST_F(QmxBindingTest, LibraryWithEveryNameBindsEveryVariable) {
    ASSERT_EQ(qmxLoadDllFrom(QMX_FIXTURE_ALL), 1);
    ASSERT_NE(g_hQmxDll, nullptr);
    EXPECT_TRUE(NullRows().empty());
    ExpectBoundAsLibraryExports();
    EXPECT_EQ(qmxGnInitFromFile_MapOnly, qmxGnInitFromFile);
    EXPECT_NE(qmxIxGetFxInfo, nullptr);
}

TEST_F(QmxBindingTest, MissingNameLeavesOnlyItsVariableNull) {
    ASSERT_EQ(qmxLoadDllFrom(QMX_FIXTURE_MISSING), 1);
    EXPECT_EQ(NullRows(), std::vector<std::string>{QMX_FIXTURE_MISSING_NAME});
    EXPECT_EQ(qmxAdvErcOut, nullptr);
    ExpectBoundAsLibraryExports();
}

TEST_F(QmxBindingTest, CorrectlySpeltNameDoesNotFillTheMisspeltRow) {
    ASSERT_EQ(qmxLoadDllFrom(QMX_FIXTURE_SPELLING), 1);
    ASSERT_NE(::dlsym(g_hQmxDll, "qmxIxGetFxInfo"), nullptr);
    EXPECT_EQ(NullRows(), std::vector<std::string>{"qmxIxGtFxInfo"});
    EXPECT_EQ(qmxIxGetFxInfo, nullptr);
}

// Asked for by its name, the library is looked for as this system's file; the standard error names that
// file, not the name.
TEST_F(QmxBindingTest, LoadFailureNamesTheFileLookedFor) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qmxLoadDllFrom("ZelNoSuchLibrary.DLL"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ZelBuilder: the motion library libZelNoSuchLibrary.so could not be loaded: "
              "libZelNoSuchLibrary.so: cannot open shared object file: No such file or directory\n");
}

TEST_F(QmxBindingTest, NoLibraryFileReturnsZeroAndTouchesNoVariable) {
    // The dynamic linker's reason goes to the standard error, once for the one attempt.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qmxLoadDllFrom("/nonexistent-folder/libQmxSDK.so"), 0);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "ZelBuilder: the motion library /nonexistent-folder/libQmxSDK.so could not be loaded: "
        "/nonexistent-folder/libQmxSDK.so: cannot open shared object file: No such file or directory\n");
    EXPECT_EQ(g_hQmxDll, nullptr);
    EXPECT_EQ(NullRows().size(), static_cast<size_t>(kQmxFuncRows));
    // The same reason is kept for the load-failure box, until a load succeeds.
    EXPECT_EQ(qmxLoadFailureReason(),
              "/nonexistent-folder/libQmxSDK.so: cannot open shared object file: No such file or directory");

    // A failed load after an earlier binding leaves the bound addresses as they were; so does unloading.
    ASSERT_EQ(qmxLoadDllFrom(QMX_FIXTURE_ALL), 1);
    EXPECT_EQ(qmxLoadFailureReason(), "");
    std::vector<void*> before;
    for (int i = 0; i < kQmxFuncRows; ++i)
        before.push_back(*g_QmxFuncTable[i].ppfn);
    qmxUnloadDll();
    EXPECT_EQ(g_hQmxDll, nullptr);
    EXPECT_EQ(qmxLoadDllFrom("/nonexistent-folder/libQmxSDK.so"), 0);
    for (int i = 0; i < kQmxFuncRows; ++i)
        EXPECT_EQ(*g_QmxFuncTable[i].ppfn, before[i]) << "row " << i;
}

TEST_F(QmxBindingTest, StandInLibraryBindsAllButTheMisspeltRow) {
    ASSERT_EQ(qmxLoadDllFrom(QMXSDK_PATH), 1);
    EXPECT_EQ(NullRows(), std::vector<std::string>{"qmxIxGtFxInfo"});
    ExpectBoundAsLibraryExports();

    // The typed variables call straight into the simulator (built-in machine: 4 boards, 12 axes).
    ::unsetenv("QMXSDK_SIM_BOARDS");
    int boards = -1;
    EXPECT_EQ(qmxGnDeviceLoad(0, &boards), 0);
    EXPECT_EQ(boards, 4);
    EXPECT_EQ(qmxCfgSetMioProperty(11, 4, 1), 0);
    EXPECT_NE(qmxCfgSetMioProperty(12, 4, 1), 0);
    // An entry point the program never calls answers "not supported".
    EXPECT_EQ(reinterpret_cast<int (*)()>(qmxSxMove)(), 900);
}

TEST_F(QmxBindingTest, PlainNameIsFoundBesideTheProgram) {
    // The test programs are built into the same folder as libQmxSDK.so, like the program itself.
    ASSERT_EQ(qmxLoadDll(), 1);
    ASSERT_NE(qmxErrShowLast, nullptr);
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(qmxErrShowLast), &info), 0);
    EXPECT_EQ(
        std::filesystem::canonical(info.dli_fname),
        std::filesystem::canonical(std::filesystem::path(platform::ExecutableDirectory()) / "libQmxSDK.so"));
    EXPECT_EQ(std::filesystem::canonical(info.dli_fname), std::filesystem::canonical(QMXSDK_PATH));
}

} // namespace
