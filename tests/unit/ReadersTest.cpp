// The three readers of files the user names (document, configuration, converter source) take only
// regular files, at once, and read them once.
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "FileConditions.h"
#include "TestFiles.h"
#include "document/AtomicFile.h"
#include "document/Converter.h"
#include "document/RegularFile.h"
#include "document/ZelFile.h"
#include "mainwindow/ZelConfig.h"

namespace {

using namespace std::chrono_literals;

// A reader's answer to a path: whether it refused it, and the reason it gave ("" when it gives none).
struct Refusal {
    bool refused;
    std::string reason;
};

struct Reader {
    const char* name;
    std::function<Refusal(const std::string& path, const TempDir& dir)> read;
};

const Reader kReaders[] = {
    {"document",
     [](const std::string& path, const TempDir&) {
         auto img = std::make_unique<TZelData_V2>();
         ResetZelStructure(*img);
         auto before = std::make_unique<TZelData_V2>(*img);
         std::string reason;
         const bool refused = ReadZelFile(path, *img, nullptr, &reason) == ZelReadResult::CannotOpen;
         EXPECT_EQ(std::memcmp(img.get(), before.get(), sizeof *img), 0) << "the image was changed";
         return Refusal{refused, reason};
     }},
    {"configuration",
     [](const std::string& path, const TempDir&) {
         char last[260] = "kept";
         const bool refused = !ReadCfgFile(path, last);
         EXPECT_STREQ(last, "kept");
         return Refusal{refused, ""};
     }},
    {"converter source",
     [](const std::string& path, const TempDir& dir) {
         const ConvertFileResult r = ConvertOlderFile(path, dir / "out.zel2");
         EXPECT_FALSE(std::filesystem::exists(dir / "out.zel2"));
         return Refusal{r.status == ConvertStatus::CannotOpenSource, r.reason};
     }},
};

TEST(Readers, TakeOnlyRegularFilesAndNeverWaitOnThem) {
    struct Special {
        const char* name;
        std::function<std::string(const TempDir&)> make; // "" when not available here
        const char* reason;
    };
    const Special specials[] = {
        {"FIFO", [](const TempDir& d) { return filetest::MakeFifo(d / "fifo") ? d / "fifo" : ""; },
         kNotARegularFile},
        {"folder", [](const TempDir& d) { return d.path().string(); }, "Is a directory"},
        {"character device", [](const TempDir&) { return std::string("/dev/zero"); }, kNotARegularFile},
    };
    for (const Reader& reader : kReaders) {
        for (const Special& special : specials) {
            SCOPED_TRACE(std::string(reader.name) + ", " + special.name);
            TempDir dir;
            const std::string path = special.make(dir);
            if (path.empty() || !std::filesystem::exists(path))
                continue;
            // A reader that waits in open() on the FIFO is released after a second, so that it fails
            // here instead of hanging.
            filetest::FifoRelease release(path, 1500ms);
            const auto start = std::chrono::steady_clock::now();
            const Refusal r = reader.read(path, dir);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
            EXPECT_TRUE(r.refused);
            if (std::string_view(reader.name) != "configuration") {
                EXPECT_EQ(r.reason, special.reason);
            }
        }
    }
}

TEST(Readers, RefuseAFifoWithoutOpeningIt) {
    // Opening a FIFO releases a writer that waits on it: the readers and the writer look at the type
    // first, so a writer waiting on it keeps waiting.
    std::vector<Reader> all(std::begin(kReaders), std::end(kReaders));
    all.push_back({"writer", [](const std::string& path, const TempDir&) {
                       const std::vector<uint8_t> bytes{1, 2, 3};
                       const std::array<std::span<const uint8_t>, 1> parts{std::span(bytes)};
                       std::string reason;
                       return Refusal{!WriteFileAtomic(path, parts, &reason), reason};
                   }});
    for (const Reader& reader : all) {
        SCOPED_TRACE(reader.name);
        TempDir dir;
        ASSERT_TRUE(filetest::MakeFifo(dir / "fifo"));
        filetest::FifoWriterWaiting writer(dir / "fifo");
        ASSERT_TRUE(writer.started());
        ASSERT_FALSE(writer.released());
        const Refusal r = reader.read(dir / "fifo", dir);
        EXPECT_TRUE(r.refused);
        if (std::string_view(reader.name) != "configuration") {
            EXPECT_EQ(r.reason, kNotARegularFile);
        }
        EXPECT_FALSE(writer.released()) << "the FIFO was opened";
    }
}

TEST(Readers, FileThatCannotBeReadIsRefusedWithTheSystemsReason) {
    TempDir dir;
    filetest::OrdinaryUser user({dir.path().string()});
    if (!user.active())
        GTEST_SKIP() << "cannot act as an ordinary user";
    WriteAll(dir / "locked", std::vector<uint8_t>(88456, 7));
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0), 0);
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        const Refusal r = reader.read(dir / "locked", dir);
        EXPECT_TRUE(r.refused);
        if (std::string_view(reader.name) != "configuration") {
            EXPECT_EQ(r.reason, std::strerror(EACCES));
        }
    }
}

TEST(ReadZelFile, ReadsTheDocumentOnce) {
    // Every byte the image and the header need is read once, and nothing beyond them.
    TempDir dir;
    for (const std::size_t size :
         {std::size_t{88652}, std::size_t{88456}, std::size_t{200000}, std::size_t{3}}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> file(size, 0x11);
        WriteAll(dir / "d.zel2", file);
        auto img = std::make_unique<TZelData_V2>();
        long measured = 0;
        const long long read = filetest::BytesReadBy([&] { ReadZelFile(dir / "d.zel2", *img, &measured); });
        if (read < 0)
            GTEST_SKIP() << "the kernel does not count the bytes read";
        EXPECT_EQ(read, static_cast<long long>(std::min<std::size_t>(size, 88652)));
        EXPECT_EQ(measured, static_cast<long>(size));
    }
}

// A regular file that shows a size larger than what it holds: an attribute file of the kernel's own
// file system (its size is a page, its text a few bytes); "" where there is none.
std::string FileLargerThanItsContents() {
    for (const char* path : {"/sys/devices/system/cpu/online", "/sys/kernel/mm/transparent_hugepage/enabled",
                             "/sys/kernel/uevent_seqnum"}) {
        struct stat st {};
        if (::stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<std::size_t>(st.st_size) > ReadAll(path).size())
            return path;
    }
    return "";
}

TEST(Readers, RefuseAReadThatEndsShortOfTheSizeFound) {
    // A file whose read ends before the size its folder entry showed is not taken as a file of that size:
    // the document and the converter's source are refused with their reason, the configuration counts as
    // missing, and nothing of it is used.
    const std::string path = FileLargerThanItsContents();
    if (path.empty())
        GTEST_SKIP() << "no file here shows a size larger than what it holds";
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.name);
        TempDir dir;
        const Refusal r = reader.read(path, dir);
        EXPECT_TRUE(r.refused);
        if (std::string_view(reader.name) != "configuration") {
            EXPECT_EQ(r.reason, kChangedWhileRead);
        }
    }
}

// A read that changes the file after its first part was read: cut short, or cut to zero and written anew
// with other bytes of the same length (as a save in place does).
enum class Change { CutShort, Rewritten };
std::string g_changePath;
Change g_change = Change::CutShort;
bool g_changed = false;
ssize_t ChangingRead(int fd, void* buf, std::size_t n) {
    if (g_changed)
        return ::read(fd, buf, n);
    g_changed = true;
    const ssize_t got = ::read(fd, buf, std::min<std::size_t>(n, 1000));
    if (g_change == Change::CutShort) {
        (void)::truncate(g_changePath.c_str(), 1000);
    } else {
        WriteAll(g_changePath, std::vector<uint8_t>(static_cast<std::size_t>(kZelFileSize), 0x77));
    }
    return got;
}

TEST(ReadZelFile, AFileChangedWhileItIsReadLeavesTheImageAsItWas) {
    // Open reads into the program's one image: a read that does not give the whole document, or gives
    // old and new bytes, fails with its reason and leaves every byte of the image as it was.
    for (const Change change : {Change::CutShort, Change::Rewritten}) {
        SCOPED_TRACE(change == Change::CutShort ? "cut short" : "rewritten");
        TempDir dir;
        g_changePath = dir / "doc.zel2";
        WriteAll(g_changePath, std::vector<uint8_t>(static_cast<std::size_t>(kZelFileSize), 0x11));
        // The rewrite must fall on a later tick of the file system's clock than the first write.
        std::this_thread::sleep_for(50ms);
        g_change = change;
        g_changed = false;
        auto img = std::make_unique<TZelData_V2>();
        for (std::size_t i = 0; i < sizeof *img; ++i)
            reinterpret_cast<uint8_t*>(img.get())[i] = static_cast<uint8_t>(i * 31 + 7);
        const auto before = std::make_unique<TZelData_V2>(*img);
        long size = -1;
        std::string reason;
        const ReadOps ops{&ChangingRead};
        EXPECT_EQ(ReadZelFile(g_changePath, *img, &size, &reason, ops), ZelReadResult::CannotOpen);
        EXPECT_TRUE(g_changed) << "the file was not changed during the read";
        EXPECT_EQ(reason, kChangedWhileRead);
        EXPECT_EQ(size, -1);
        EXPECT_EQ(std::memcmp(img.get(), before.get(), sizeof *img), 0) << "the image was changed";
    }
}

} // namespace
