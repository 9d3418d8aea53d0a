#include "document/ZelFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <sys/stat.h>

#include "document/AtomicFile.h"

TZelFileHeader CurrentFileHeader() {
    TZelFileHeader h{};
    h.VerMajor = kZelVerMajor;
    h.VerMinor = kZelVerMinor;
    return h;
}

int32_t ZelVersion(const TZelFileHeader& header) {
    return static_cast<int32_t>((static_cast<uint32_t>(header.VerMajor) << 16) | header.VerMinor);
}

void UpgradeZelImage(TZelData_V2& image, int32_t version) {
    if (version <= 0x20000)
        for (auto& axis : image.AxisData)
            axis.MaxSpeed = 655350.0;
    if (version <= 0x20001)
        for (auto& axis : image.AxisData)
            axis.ExtFlags &= ~ext::kUpgradeClearMask;
    if (version <= 0x20002)
        for (auto& axis : image.AxisData)
            axis.HomePosClrMode = 0;
}

bool WriteZelFile(const std::string& path, const TZelData_V2& image, std::string* reason) {
    const TZelFileHeader header = CurrentFileHeader();
    const std::array<std::span<const uint8_t>, 2> parts{
        std::span(reinterpret_cast<const uint8_t*>(&header), sizeof header),
        std::span(reinterpret_cast<const uint8_t*>(&image), sizeof image)};
    return WriteFileAtomic(path, parts, reason);
}

ZelReadResult ReadZelFile(const std::string& path, TZelData_V2& image, long* fileSize, std::string* reason) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
    struct stat st {};
    if (f && (::fstat(fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode))) {
        errno = EISDIR;
        f.reset();
    }
    if (!f) {
        if (reason)
            *reason = std::strerror(errno);
        return ZelReadResult::CannotOpen;
    }
    std::fseek(f.get(), 0, SEEK_END);
    const long size = std::ftell(f.get());
    std::fseek(f.get(), 0, SEEK_SET);
    if (fileSize)
        *fileSize = size < 0 ? 0 : size;

    TZelFileHeader header{};  // bytes the file does not hold stay zero
    (void)std::fread(&header, 1, sizeof header, f.get());
    (void)std::fread(&image, 1, sizeof image, f.get());
    UpgradeZelImage(image, ZelVersion(header));
    return ZelReadResult::Ok;
}
