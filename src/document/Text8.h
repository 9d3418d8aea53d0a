// 8-bit text (the locale's encoding, UTF-8 on this platform) in fixed-size fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest prefix of `text` of at most `maxBytes` bytes that does not end inside a well-formed UTF-8
// character. Bytes that are not UTF-8 are cut at the limit, so no whole character is ever dropped.
std::string_view CutAtCharBoundary(std::string_view text, std::size_t maxBytes);

// Writes `text` with its terminator into a field of `fieldSize` bytes, cut at a character boundary so
// that it fits. Bytes after the terminator keep what they held.
void StoreText8(char* field, std::size_t fieldSize, std::string_view text);

// Reads a NUL-terminated text from a field of `fieldSize` bytes; a field without a NUL gives all its bytes.
std::string LoadText8(const char* field, std::size_t fieldSize);

template <std::size_t N> void StoreText8(char (&field)[N], std::string_view text) { StoreText8(field, N, text); }
template <std::size_t N> std::string LoadText8(const char (&field)[N]) { return LoadText8(field, N); }
