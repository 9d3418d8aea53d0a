// The older-layout converter: a document file of the 32-bit layout (4-byte pointer fields) is copied,
// chunk by chunk, into a file of the current layout. Every chunk is read as a whole; where the current
// layout is larger the older bytes come first and zero bytes fill the rest.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr long kOlderZelFileSize = 88456;
// The number of chunk reads that must deliver their whole chunk for a conversion to succeed.
inline constexpr int kConvCountedReads = 71;
inline constexpr int kConvBufSize = 100000;

// One step of the copy: read nRead bytes of the source, write nWrite bytes. A step that is not counted
// reads and drops its bytes (the older file's one field that has no place in the current layout).
struct TConvChunk {
    int nRead;
    int nWrite;
    bool counted;
};

// The steps in file order: header, motion map head and records, digital-I/O map head and records, the
// two logic words, the dropped field, the axis records, the general options.
std::span<const TConvChunk> ConversionPlan();

// Copies from an older-layout source held in memory into the current layout, one chunk at a time.
class TZelConverter {
public:
    explicit TZelConverter(std::span<const uint8_t> source);

    // One chunk: clears the buffer, reads nRead bytes (as many as the source still holds), counts the
    // read when it delivered the whole chunk, then writes nWrite bytes from the buffer's start.
    void Convert(int nRead, int nWrite);
    // Reads nRead bytes and drops them; nothing is written or counted.
    void Skip(int nRead);

    int OkCount() const { return m_nConvOkCount; }
    const std::vector<uint8_t>& Output() const { return m_Output; }

private:
    std::size_t Read(int nRead);

    std::span<const uint8_t> m_Source;
    std::size_t m_Pos = 0;
    std::vector<uint8_t> m_ConvBuf;
    std::vector<uint8_t> m_Output;
    int m_nConvOkCount = 0;
};

// Runs the whole plan over the source bytes. The result is always 88,652 bytes long; *okCount receives
// the number of whole chunk reads (71 for a complete source).
std::vector<uint8_t> ConvertOlderLayout(std::span<const uint8_t> source, int* okCount);

enum class ConvertStatus { Ok, SameFile, CannotOpenSource, NotOlderLayout, CannotWriteDestination };

struct ConvertFileResult {
    ConvertStatus status = ConvertStatus::Ok;
    int okCount = 0;
    std::string reason;           // the system's error text when a file could not be opened or written
    std::vector<uint8_t> written; // status Ok: the bytes the destination now holds
};

// Converts the file at srcPath into a new file at dstPath. The source is read (at most 88,456 bytes) and
// the result is written atomically; the bytes written are handed back, so that the caller needs no read
// of the destination (which the user may be allowed to write but not to read). Nothing is written when the
// source cannot be read, when it is not a regular file, when it has the current layout's size (88,652 bytes:
// it is no older-layout file) or when the destination is the source itself (it would be replaced by its own
// conversion).
ConvertFileResult ConvertOlderFile(const std::string& srcPath, const std::string& dstPath);
