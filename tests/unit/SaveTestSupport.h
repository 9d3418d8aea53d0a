// What the tests of the file writer share: the old and new contents, one save, a folder's entries, and the
// folder that takes the copies of files written in place where their own folder takes none.
#pragma once

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "TestFiles.h"
#include "document/AtomicFile.h"

namespace savetest {

inline const std::vector<uint8_t> kOld{1, 2, 3, 4};
inline const std::vector<uint8_t> kNew(5000, 0xA5);

inline bool Write(const std::string& path, std::string* reason = nullptr,
                  const WriteOps& ops = DefaultWriteOps(), WriteStep* step = nullptr,
                  const std::vector<uint8_t>& bytes = kNew) {
    const std::array<std::span<const uint8_t>, 1> parts{std::span(bytes)};
    return WriteFileAtomic(path, parts, reason, ops, step);
}

inline std::set<std::string> Entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}
inline std::set<std::string> Entries(const TempDir& dir) {
    return Entries(dir.path());
}

inline mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

inline bool SupportsUnnamedFiles(const TempDir& dir) {
    const int fd = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The backup folder of the test program, as the user's data folder is the program's: one the ordinary
// user of the tests may write too. Tests look into it through Backups().
class BackupFolder : public ::testing::Environment {
public:
    void SetUp() override {
        dir_.emplace();
        ::chmod(dir_->path().c_str(), 01777);
        SetBackupFolder(dir_->path().string());
    }
    void TearDown() override {
        SetBackupFolder("");
        dir_.reset();
    }
    static const std::filesystem::path& Path() { return dir_->path(); }

private:
    static inline std::optional<TempDir> dir_;
};
inline ::testing::Environment* const kBackupFolder = ::testing::AddGlobalTestEnvironment(new BackupFolder);

inline std::set<std::string> Backups() {
    return Entries(BackupFolder::Path());
}

} // namespace savetest
