#include "document/Text8.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that starts at text[pos], or 0 when none starts there
// (a stray continuation byte, a lead byte without its continuations, an over-long or surrogate form).
std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char b0 = at(0);
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + len > text.size() || at(1) < lo || at(1) > hi)
        return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return len;
}

} // namespace

std::string_view CutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // Only a well-formed character that the limit would split is left out whole. Bytes that are no
    // UTF-8 (text in another encoding) are cut at the limit: each of them may be a character of its own.
    for (std::size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
        const std::size_t start = maxBytes - back;
        if (IsContinuation(static_cast<unsigned char>(text[start])))
            continue;
        if (start + CharLengthAt(text, start) > maxBytes)
            return text.substr(0, start);
        break;
    }
    return text.substr(0, maxBytes);
}

void StoreText8(char* field, std::size_t fieldSize, std::string_view text) {
    if (fieldSize == 0)
        return;
    // Only the part before an embedded NUL can be stored as a terminated text.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    const std::string_view cut = CutAtCharBoundary(text, fieldSize - 1);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = '\0';
}

std::string LoadText8(const char* field, std::size_t fieldSize) {
    const void* nul = std::memchr(field, '\0', fieldSize);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : fieldSize;
    return std::string(field, len);
}
