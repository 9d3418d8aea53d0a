#include <gtest/gtest.h>
#include <string>

#include "TestFiles.h"
#include "document/PathUtils.h"

namespace {

using SplitFn = int (*)(const char*, char*, int);

struct SplitCase {
    const char* name;
    SplitFn fn;
    const char* path;
    int outSize;
    const char* expected;  // nullptr: refused
};

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, GivesThePartOrRefuses) {
    const SplitCase& c = GetParam();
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

const std::string kLongName = "/d/" + std::string(260, 'n') + ".ext";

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
    EXPECT_EQ(IsFileExist((dir / "one.zel2").c_str()), 1);
    EXPECT_EQ(IsFileExist(dir.path().c_str()), 1);
    EXPECT_EQ(IsFileExist((dir / "*.zel2").c_str()), 1);
    EXPECT_EQ(IsFileExist((dir / "*.cfg").c_str()), 0);
    EXPECT_EQ(IsFileExist((dir / "two.zel2").c_str()), 0);
    EXPECT_EQ(IsFileExist(""), 0);
}

TEST(CreateDirectory, MakesEveryMissingLevel) {
    TempDir dir;
    ::mkdir((dir / "a").c_str(), 0777);
    const std::string target = dir / "a//b/c";
    EXPECT_EQ(_CreateDirectory(target.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_EQ(_CreateDirectory(target.c_str()), 0);  // all present: nothing to do, no failure
}

} // namespace
