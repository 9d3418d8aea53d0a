// The three readers of files the user names (document, configuration, converter source) take only
// regular files, at once, and read them once.
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

} // namespace
