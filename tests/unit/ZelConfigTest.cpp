/*
 * Checks the file that remembers one document path. CfgFilePathFor names it ZelBuilder.cfg in the
 * program's folder. WriteCfgFile stores a fixed 17048-byte record: a 4-byte header, zeros up to
 * offset 404, then the path. ReadCfgFile loads the path back into a 260-byte buffer. Further tests
 * cover failed writes, a read-only file, and a writable file inside a read-only folder, which
 * relies on SetBackupFolder. A parameterized suite reads damaged or short records.
 */
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileConditions.h"
#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "mainwindow/ZelConfig.h"

namespace {

TEST(CfgFilePathFor, SitsBesideTheProgram) {
    // Only the last path component is replaced, so a program in the root folder gets its file in
    // the root folder.
    EXPECT_EQ(CfgFilePathFor("/tools/setup/builder"), "/tools/setup/ZelBuilder.cfg");
    EXPECT_EQ(CfgFilePathFor("/builder"), "/ZelBuilder.cfg");
}

TEST(WriteCfgFile, RecordHoldsHeaderAndPath) {
    TempDir dir;
    ASSERT_TRUE(WriteCfgFile(dir / "ZelBuilder.cfg", "/work/a.zel2"));
    const auto bytes = ReadAll(dir / "ZelBuilder.cfg");
    // The size does not depend on the path: the 12-byte path leaves every byte from offset 416 to
    // the end zero.
    ASSERT_EQ(bytes.size(), 17048u);
    // These 4 header bytes, 2, 0, 3, 0, are the same ones the document files carry.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{2, 0, 3, 0}));
    for (int i = 4; i < 404; ++i)
        ASSERT_EQ(bytes[i], 0);
    EXPECT_EQ(std::memcmp(&bytes[404], "/work/a.zel2", 12), 0);
    for (std::size_t i = 404 + 12; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

TEST(WriteCfgFile, EmptyPathIsAllZeroAndFailureIsReported) {
    TempDir dir;
    ASSERT_TRUE(WriteCfgFile(dir / "c.cfg", ""));
    const auto bytes = ReadAll(dir / "c.cfg");
    ASSERT_EQ(bytes.size(), 17048u);
    for (std::size_t i = 404; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0);
    // Missing folders are not created; the write only reports failure.
    EXPECT_FALSE(WriteCfgFile(dir / "no/such/dir/c.cfg", "/x"));
}

TEST(WriteCfgFile, ConfigurationTheUserMayNotWriteIsLeftAsItWas) {
    TempDir dir;
    filetest::OrdinaryUser user({dir.path().string()});
    // Permission checks are the point of this test, so it is skipped when the ordinary user is not
    // active.
    if (!user.active())
        GTEST_SKIP() << "cannot act as an ordinary user";
    ASSERT_TRUE(WriteCfgFile(dir / "c.cfg", "/kept.zel2"));
    // Mode 0444 makes the file read-only. The write must then fail with the EACCES text and leave
    // every byte as it was.
    ASSERT_EQ(::chmod((dir / "c.cfg").c_str(), 0444), 0);
    const auto before = ReadAll(dir / "c.cfg");
    std::string reason;
    EXPECT_FALSE(WriteCfgFile(dir / "c.cfg", "/other.zel2", &reason));
    EXPECT_EQ(reason, std::strerror(EACCES));
    EXPECT_EQ(ReadAll(dir / "c.cfg"), before);
}

TEST(WriteCfgFile, WritableConfigurationInAProgramFolderTheUserMayNotWriteIsWritten) {
    // The program folder refuses a new file, the configuration in it may be written: it is written in
    // place, its old contents kept meanwhile in the user's data folder (which the program sets at its
    // start), and taken away again.
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "data").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir / "data").c_str(), 0777), 0); // the ordinary user's too
    // The backup folder is global state. Unset clears it in its destructor, so a skip or a failed
    // assertion below still resets it for later tests.
    SetBackupFolder(dir / "data");
    struct Unset {
        ~Unset() { SetBackupFolder(""); }
    } unset;
    ASSERT_EQ(::mkdir((dir / "prog").c_str(), 0755), 0);
    const std::string cfg = dir / "prog/ZelBuilder.cfg";
    ASSERT_TRUE(WriteCfgFile(cfg, "/first.zel2"));
    // The file is writable by anyone, but the folder at 0555 refuses new entries, so nothing new
    // can be created beside the file.
    ASSERT_EQ(::chmod(cfg.c_str(), 0666), 0);
    // The folder is set back to 0755 at the end, because TempDir widens only its own top folder
    // and could not otherwise delete the file inside.
    ASSERT_EQ(::chmod((dir / "prog").c_str(), 0555), 0);
    {
        filetest::OrdinaryUser user({dir.path().string()});
        if (!user.active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        std::string reason;
        EXPECT_TRUE(WriteCfgFile(cfg, "/second.zel2", &reason)) << reason;
    }
    char path[260] = "";
    ASSERT_TRUE(ReadCfgFile(cfg, path));
    EXPECT_STREQ(path, "/second.zel2");
    EXPECT_EQ(ReadAll(cfg).size(), 17048u);
    // Afterwards the backup folder must be empty and the program folder must hold only the
    // configuration file, so no backup or temporary file is left behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "data"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "prog"), {}), 1);
    ::chmod((dir / "prog").c_str(), 0755);
}

TEST(ReadCfgFile, RestoresThePathWrittenBefore) {
    TempDir dir;
    ASSERT_TRUE(WriteCfgFile(dir / "c.cfg", "/data/axis.zel2"));
    // The buffer starts with other text, so the check proves the read overwrote it.
    char path[260] = "untouched";
    ASSERT_TRUE(ReadCfgFile(dir / "c.cfg", path));
    EXPECT_STREQ(path, "/data/axis.zel2");
}

TEST(ReadCfgFile, MissingFileLeavesThePathAlone) {
    TempDir dir;
    char path[260] = "";
    EXPECT_FALSE(ReadCfgFile(dir / "none.cfg", path));
    // A failed read leaves the buffer untouched.
    EXPECT_STREQ(path, "");
}

// Damaged records: the path always ends as a terminated text of at most 259 bytes.
struct CfgCase {
    const char* name;
    // Size of the file to write, which may be shorter than the header area or the record.
    std::size_t fileSize;
    std::string body; // bytes from offset 404
    std::string expected;
};

class ReadCfgFileDamaged : public ::testing::TestWithParam<CfgCase> {};

TEST_P(ReadCfgFileDamaged, TakesTheTextUpToItsNulOrItsEnd) {
    const CfgCase& c = GetParam();
    TempDir dir;
    // The file is zero-filled, then the body is copied from offset 404 only as far as the file
    // size allows, so a short file cuts the body.
    std::vector<uint8_t> file(c.fileSize, 0);
    for (std::size_t i = 0; i < c.body.size() && 404 + i < file.size(); ++i)
        file[404 + i] = static_cast<uint8_t>(c.body[i]);
    WriteAll(dir / "c.cfg", file);
    char path[260];
    // Filling the buffer with 'Q' leaves no zero in it, so any terminator must come from
    // ReadCfgFile itself.
    std::memset(path, 'Q', sizeof path);
    ASSERT_TRUE(ReadCfgFile(dir / "c.cfg", path));
    EXPECT_EQ(std::string(path), c.expected);
}

// 300 bytes means no NUL among the 260 bytes read, so the result is cut to 259 bytes plus a
// terminator.
const std::string kLong(300, 'p');
// A cut at 259 would fall inside the 3-byte character, so the whole character is dropped and 258
// bytes remain.
const std::string kHangul = std::string(258, 'a') + "\xED\x95\x9C"; // 258 bytes, then a 3-byte character

// In ends_before_nul the 409-byte file holds only the first 5 body bytes, which gives "/abcd". In
// header_only and shorter_than_header no path bytes exist, so the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCfgFileDamaged,
    ::testing::Values(CfgCase{"no_nul_in_260", 17048, kLong, std::string(259, 'p')},
                      CfgCase{"ends_before_nul", 404 + 5, "/abcdefg", "/abcd"},
                      CfgCase{"header_only", 404, "", ""}, CfgCase{"shorter_than_header", 100, "", ""},
                      CfgCase{"cut_on_character", 17048, kHangul, std::string(258, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
