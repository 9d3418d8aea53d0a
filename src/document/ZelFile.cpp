/*
 * Turns the document image into a .zel2 file and back. Writing puts the current version header
 * before the raw image bytes and hands both to an atomic writer. Reading takes the whole file into
 * a separate buffer, then LoadZelBytes copies the header and the image. It then runs
 * UpgradeZelImage with the header's version, so an older file has the fields its version lacked
 * reset.
 */
#include "document/ZelFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "document/AtomicFile.h"

TZelFileHeader CurrentFileHeader() {
    TZelFileHeader h{};
    h.VerMajor = kZelVerMajor;
    h.VerMinor = kZelVerMinor;
    return h;
}

int32_t ZelVersion(const TZelFileHeader& header) {
    // Version 2.3 gives 0x20003; a zeroed header (an empty file) gives 0, which takes every
    // upgrade step.
    return static_cast<int32_t>((static_cast<uint32_t>(header.VerMajor) << 16) | header.VerMinor);
}

void UpgradeZelImage(TZelData_V2& image, int32_t version) {
    // The steps add up: version 2.0 or lower takes all three, 2.2 takes only the last, and 2.3
    // takes none.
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
    // The two spans are written in order, header first, kZelFileSize bytes in all.
    const std::array<std::span<const uint8_t>, 2> parts{
        std::span(reinterpret_cast<const uint8_t*>(&header), sizeof header),
        std::span(reinterpret_cast<const uint8_t*>(&image), sizeof image)};
    return WriteFileAtomic(path, parts, reason);
}

ZelReadResult ReadZelFile(const std::string& path, TZelData_V2& image, long* fileSize, std::string* reason,
                          const ReadOps& ops) {
    std::vector<uint8_t> bytes; // the image takes them only from a complete read
    long size = 0;
    // On failure, neither the image nor *fileSize is touched.
    if (!ReadRegularFile(path, kZelFileSize, bytes, &size, reason, ops))
        return ZelReadResult::CannotOpen;
    if (fileSize)
        *fileSize = size;
    LoadZelBytes(bytes, image);
    return ZelReadResult::Ok;
}

void LoadZelBytes(std::span<const uint8_t> bytes, TZelData_V2& image) {
    // Bytes past kZelFileSize are ignored.
    bytes = bytes.first(std::min<std::size_t>(bytes.size(), kZelFileSize));
    TZelFileHeader header{}; // bytes the file does not hold stay zero
    const std::size_t headerBytes = std::min(bytes.size(), sizeof header);
    if (headerBytes > 0) // an empty file has no data to copy from
        std::memcpy(&header, bytes.data(), headerBytes);
    // A 500-byte file gives 404 header bytes and 96 image bytes; the rest of the image keeps what
    // it held before.
    if (bytes.size() > headerBytes) // a shorter file fills only the first part of the image
        std::memcpy(&image, bytes.data() + headerBytes, bytes.size() - headerBytes);
    // A partial header is still used: a 3-byte file leaves VerMinor's high byte zero.
    UpgradeZelImage(image, ZelVersion(header));
}
