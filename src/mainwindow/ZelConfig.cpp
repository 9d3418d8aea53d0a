#include "mainwindow/ZelConfig.h"

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "document/AtomicFile.h"
#include "document/RegularFile.h"
#include "document/Text8.h"

std::string CfgFilePathFor(const std::string& programFile) {
    const auto slash = programFile.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : programFile.substr(0, slash);
    return dir + "/ZelBuilder.cfg";
}

bool ReadCfgFile(const std::string& cfgPath, char (&path)[260]) {
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(cfgPath, sizeof(TZelBuilderCfg), bytes))
        return false;
    auto cfg = std::make_unique<TZelBuilderCfg>(); // zeroed: what a short file lacks reads as zero
    std::memset(cfg.get(), 0, sizeof *cfg);
    if (!bytes.empty())
        std::memcpy(cfg.get(), bytes.data(), bytes.size());
    // The path is the text up to its NUL, cut to fit the 260-byte path on a character boundary.
    StoreText8(path, LoadText8(cfg->LastPath));
    return true;
}

bool WriteCfgFile(const std::string& cfgPath, const char* path, std::string* reason) {
    auto cfg = std::make_unique<TZelBuilderCfg>();
    std::memset(cfg.get(), 0, sizeof *cfg);
    cfg->Header = CurrentFileHeader();
    StoreText8(cfg->LastPath, 260, path ? path : "");
    const std::array<std::span<const uint8_t>, 1> parts{
        std::span(reinterpret_cast<const uint8_t*>(cfg.get()), sizeof *cfg)};
    return WriteFileAtomic(cfgPath, parts, reason);
}
