#include "document/Text8.h"

#include <cstring>

std::string_view CutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands on the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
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
