// "ZelBuilder.cfg": the path of the document that was open when the program last closed.
#pragma once

#include <cstddef>
#include <string>

#include "document/ZelFile.h"

struct TZelBuilderCfg {
    TZelFileHeader Header;
    char LastPath[16644];
};
static_assert(offsetof(TZelBuilderCfg, Header) == 0);
static_assert(offsetof(TZelBuilderCfg, LastPath) == 404);
static_assert(sizeof(TZelBuilderCfg) == 17048);

// The configuration file beside the program: "<directory of programFile>/ZelBuilder.cfg".
std::string CfgFilePathFor(const std::string& programFile);

// Reads the last document path into `path` (NUL-terminated, at most 259 bytes cut at a character
// boundary). Returns false and leaves `path` untouched when the file cannot be read or is not a regular
// file.
bool ReadCfgFile(const std::string& cfgPath, char (&path)[260]);

// Writes the record atomically. False (with a reason) when it could not be written.
bool WriteCfgFile(const std::string& cfgPath, const char* path, std::string* reason = nullptr);
