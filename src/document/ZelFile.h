// The .zel2 document file: a 404-byte version header followed by the document image.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "document/RegularFile.h"
#include "document/ZelData.h"

#pragma pack(push, 2)
struct TZelFileHeader {
    uint16_t VerMajor;
    uint16_t VerMinor;
    uint8_t Reserved[400];
};
#pragma pack(pop)
static_assert(offsetof(TZelFileHeader, VerMajor) == 0);
static_assert(offsetof(TZelFileHeader, VerMinor) == 2);
static_assert(offsetof(TZelFileHeader, Reserved) == 4);
static_assert(sizeof(TZelFileHeader) == 404);

inline constexpr uint16_t kZelVerMajor = 2;
inline constexpr uint16_t kZelVerMinor = 3;
inline constexpr long kZelFileSize = sizeof(TZelFileHeader) + sizeof(TZelData_V2);
static_assert(kZelFileSize == 88652);

// The header every writer puts in front of its record: 2, 3 and 400 zero bytes.
TZelFileHeader CurrentFileHeader();

// The header's version as one signed number: VerMajor * 65536 + VerMinor.
int32_t ZelVersion(const TZelFileHeader& header);

// Applies the upgrade steps for a file of version `version` (2.0, 2.1 and 2.2 steps, each when it applies).
void UpgradeZelImage(TZelData_V2& image, int32_t version);

// Writes header and image as a whole document file, atomically. False (with a reason) on any failure.
bool WriteZelFile(const std::string& path, const TZelData_V2& image, std::string* reason = nullptr);

// Takes a document file's bytes into `image` as a read of that file does: the header (missing bytes
// count as zero), then up to 88,248 bytes into the image (fewer fill only the first part), then the
// upgrade by the header's version.
void LoadZelBytes(std::span<const uint8_t> bytes, TZelData_V2& image);

enum class ZelReadResult { Ok, CannotOpen };

// Reads a document file into `image`: takes its size, reads the header (missing bytes count as zero),
// then up to 88,248 bytes into the image (a shorter file fills only the first part), then upgrades. Only
// a regular file is read, in one pass, aside: the image takes its bytes only once every byte up to the
// size found was read. Anything else, or a read that fails or ends early (the file changed while it was
// read), leaves the image alone.
ZelReadResult ReadZelFile(const std::string& path, TZelData_V2& image, long* fileSize,
                          std::string* reason = nullptr, const ReadOps& ops = DefaultReadOps());
