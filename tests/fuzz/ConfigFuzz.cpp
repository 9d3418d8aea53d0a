// The configuration reader, fed any bytes as "ZelBuilder.cfg".
// Properties: a regular file always reads; the path is a terminated text of at most 259 bytes that starts
// the file's own path text, whole when it fits, and well-formed 8-bit text stays well-formed when it is
// cut; writing that path and reading it back gives it unchanged.
#include <cstring>

#include "FuzzSupport.h"
#include "mainwindow/ZelConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string cfg = fuzz::WriteScratch("ZelBuilder.cfg", data, size);
    char path[260];
    std::memset(path, 0x5A, sizeof path);
    FUZZ_CHECK(ReadCfgFile(cfg, path));
    const std::size_t len = strnlen(path, sizeof path);
    FUZZ_CHECK(len < sizeof path);

    // The file's path text: from byte 404 to its NUL, or to the end of the field or of the file.
    std::string stored;
    for (std::size_t i = offsetof(TZelBuilderCfg, LastPath);
         i < std::min(size, sizeof(TZelBuilderCfg)) && data[i]; ++i)
        stored.push_back(static_cast<char>(data[i]));
    FUZZ_CHECK(stored.compare(0, len, path, len) == 0);
    if (stored.size() < sizeof path)
        FUZZ_CHECK(len == stored.size());
    if (fuzz::IsUtf8(stored)) {
        FUZZ_CHECK(fuzz::IsUtf8(std::string_view(path, len)));
        FUZZ_CHECK(len + 3 >= std::min(stored.size(), sizeof path - 1)); // at most one character dropped
    }

    const std::string out = fuzz::ScratchPath("out.cfg");
    FUZZ_CHECK(WriteCfgFile(out, path));
    FUZZ_CHECK(fuzz::ReadAll(out).size() == sizeof(TZelBuilderCfg));
    char again[260];
    FUZZ_CHECK(ReadCfgFile(out, again));
    FUZZ_CHECK(std::strcmp(again, path) == 0);
    return 0;
}
