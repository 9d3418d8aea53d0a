/*
 * Tests the path helpers: the Token* splitters, which copy one part of a path into a caller's
 * buffer; IsFileExist, with its wildcard search of the last component; and _CreateDirectory. A
 * splitter returns 1 with the part written, or 0 with the buffer untouched, and its size must
 * leave room for the terminating NUL. IsFileExist is also run on pathological patterns under
 * limits on time and memory, the deepest one in a child process. TempDir and WriteAll supply
 * throwaway folders and files.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "FileConditions.h"
#include "TestFiles.h"
#include "document/PathUtils.h"

namespace {

using SplitFn = int (*)(const char*, char*, int);

struct SplitCase {
    const char* name;
    SplitFn fn;
    const char* path;
    int outSize;
    const char* expected; // nullptr: refused
};

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, GivesThePartOrRefuses) {
    const SplitCase& c = GetParam();
    // The buffer is pre-filled so that a refusal which still wrote part of a result shows up as
    // changed text.
    char out[300] = "untouched";
    const int rc = c.fn(c.path, out, c.outSize);
    if (c.expected) {
        EXPECT_EQ(rc, 1);
        EXPECT_STREQ(out, c.expected);
    } else {
        EXPECT_EQ(rc, 0);
        EXPECT_STREQ(out, "untouched");
    }
}

// The whole path is 267 characters, which fits the 300-byte buffer of ext_name_too_long. That
// refusal therefore does not come from the output size.
const std::string kLongName = "/d/" + std::string(260, 'n') + ".ext";

// "axis.zel2" has 9 characters, so size 9 is refused and size 10 fits it with its NUL. The
// extension of a name without a point is the whole name, while the name without extension is
// refused, as is one with a leading point. "/axis.zel2" and size 5 (too small for "/data" plus its
// NUL) are refused as folders. Each instance is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathSplit,
    ::testing::Values(SplitCase{"name", TokenFileName, "/data/axis.zel2", 260, "axis.zel2"},
                      SplitCase{"dir", TokenDir, "/data/axis.zel2", 260, "/data"},
                      SplitCase{"name_wo_ext", TokenFileNameWoExt, "/data/axis.zel2", 260, "axis"},
                      SplitCase{"ext", TokenFileExt, "/data/axis.zel2", 260, "zel2"},
                      SplitCase{"name_no_sep", TokenFileName, "axis.zel2", 260, "axis.zel2"},
                      SplitCase{"name_empty", TokenFileName, "", 260, nullptr},
                      SplitCase{"name_trailing_sep", TokenFileName, "/data/", 260, nullptr},
                      SplitCase{"name_no_room_for_nul", TokenFileName, "/data/axis.zel2", 9, nullptr},
                      SplitCase{"name_just_fits", TokenFileName, "/data/axis.zel2", 10, "axis.zel2"},
                      SplitCase{"ext_no_point", TokenFileExt, "/data/README", 260, "README"},
                      SplitCase{"wo_ext_no_point", TokenFileNameWoExt, "/data/README", 260, nullptr},
                      SplitCase{"ext_trailing_point", TokenFileExt, "/data/a.", 260, nullptr},
                      SplitCase{"wo_ext_leading_point", TokenFileNameWoExt, "/data/.profile", 260, nullptr},
                      SplitCase{"ext_name_too_long", TokenFileExt, kLongName.c_str(), 300, nullptr},
                      SplitCase{"dir_no_sep", TokenDir, "axis.zel2", 260, nullptr},
                      SplitCase{"dir_root_only", TokenDir, "/axis.zel2", 260, nullptr},
                      SplitCase{"dir_no_room", TokenDir, "/data/axis.zel2", 5, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsFileExist, FindsFilesDirectoriesAndPatterns) {
    TempDir dir;
    WriteAll(dir / "one.zel2", {1});
    WriteAll(dir / "a1.zel2", {1});
    WriteAll(dir / "b[1].zel2", {1});
    ::mkdir((dir / "sub").c_str(), 0777);
    WriteAll(dir / "sub/deep.zel2", {1});
    struct Case {
        std::string path;
        int expected;
    };
    // The folder itself counts as existing, and the empty path does not.
    const Case cases[] = {
        {dir / "one.zel2", 1},
        {dir.path().string(), 1},
        {dir / "two.zel2", 0},
        {"", 0},
        // '*' and '?' in the last component search its folder.
        {dir / "*.zel2", 1},
        {dir / "*.cfg", 0},
        {dir / "o?e.zel2", 1},
        {dir / "o??e.zel2", 0},
        {dir / "*n*.z*2", 1},
        {dir / "*", 1},
        {dir / "a1.zel2*", 1},
        // '[' is an ordinary character: a1.zel2 does not match "a[12].zel2", b[1].zel2 is found as named.
        {dir / "a[12].zel2", 0},
        {dir / "a[12]*", 0},
        {dir / "b[1].zel2", 1},
        {dir / "b[1]*", 1},
        // Wildcards before the last component are taken as written: no folder is called "*".
        {dir / "*/deep.zel2", 0},
        {dir / "s?b/deep.zel2", 0},
        {dir / "sub/d*", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFileExist(c.path.c_str()), c.expected) << c.path;
}

TEST(IsFileExist, WildcardsInEveryFolderOfAPathAreAnsweredAtOnce) {
    // Such a path once walked the whole tree below the root with memory growing: it is one folder's
    // search now, of a folder that does not exist.
    const filetest::ChildRun run = filetest::RunInChild(std::chrono::seconds(1), [] {
        // The results are packed into the exit code, so exit code 0 means both calls returned 0.
        return IsFileExist("/*/*/*/*/*/*/*/*/*/*.zel2") + 10 * IsFileExist("/*/*/*/*/*/*/*/*/*/*/*/*/*/*");
    });
    // If the child is still searching when the one-second limit runs out, the test fails instead
    // of hanging the run.
    ASSERT_TRUE(run.finished) << "still searching after a second";
    EXPECT_EQ(run.exitCode, 0);
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    // On Linux ru_maxrss is in KiB, so the child's peak may exceed this program's by less than 64
    // MiB.
    EXPECT_LT(run.maxRssKiB - self.ru_maxrss, 64 * 1024) << "KiB more than the test program";
}

TEST(IsFileExist, LongPatternsAgainstLongNamesStayCheap) {
    TempDir dir;
    // The only file is named with 200 "a" characters.
    WriteAll(dir / std::string(200, 'a'), {1});
    std::string pattern;
    for (int i = 0; i < 60; ++i)
        pattern += "*a";
    pattern += "*b"; // never matches, after trying every way to place the stars
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IsFileExist((dir / pattern).c_str()), 0);
    // Without the final "b" the pattern ends in "*" and matches the 200-"a" name, so the same
    // shape must still succeed.
    EXPECT_EQ(IsFileExist((dir / (pattern.substr(0, pattern.size() - 2) + "*")).c_str()), 1);
    // The two calls together must finish within 200 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST(CreateDirectory, MakesEveryMissingLevel) {
    TempDir dir;
    ::mkdir((dir / "a").c_str(), 0777);
    // The doubled separator must be taken as one. "a" exists already, so "b" and "c" are the
    // levels to create.
    const std::string target = dir / "a//b/c";
    // 0 is the success result.
    EXPECT_EQ(_CreateDirectory(target.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_EQ(_CreateDirectory(target.c_str()), 0); // all present: nothing to do, no failure
}

} // namespace
