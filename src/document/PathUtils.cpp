#include "document/PathUtils.h"

#include <cstring>
#include <glob.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr char kSep = '/';
constexpr std::size_t kMaxNameChars = 259;

int CopyOut(std::string_view part, char* out, int outSize) {
    if (!out || outSize <= 0 || part.size() >= static_cast<std::size_t>(outSize))
        return 0;
    std::memcpy(out, part.data(), part.size());
    out[part.size()] = '\0';
    return 1;
}

std::string_view NamePart(std::string_view path) {
    const auto slash = path.rfind(kSep);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasWildcard(const char* path) { return std::strpbrk(path, "*?[") != nullptr; }

} // namespace

int IsFileExist(const char* path) {
    if (!path || !*path)
        return 0;
    struct stat st {};
    if (::stat(path, &st) == 0)
        return 1;
    if (!HasWildcard(path))
        return 0;
    glob_t g{};
    const int rc = ::glob(path, GLOB_NOSORT, nullptr, &g);
    const bool found = rc == 0 && g.gl_pathc > 0;
    ::globfree(&g);
    return found ? 1 : 0;
}

int TokenFileName(const char* path, char* out, int outSize) {
    if (!path || !*path)
        return 0;
    const std::string_view name = NamePart(path);
    if (name.empty())
        return 0;
    return CopyOut(name, out, outSize);
}

int TokenFileExt(const char* path, char* out, int outSize) {
    if (!path)
        return 0;
    const std::string_view name = NamePart(path);
    if (name.empty() || name.size() > kMaxNameChars || name.back() == '.')
        return 0;
    const auto dot = name.rfind('.');
    return CopyOut(dot == std::string_view::npos ? name : name.substr(dot + 1), out, outSize);
}

int TokenFileNameWoExt(const char* path, char* out, int outSize) {
    if (!path)
        return 0;
    const std::string_view name = NamePart(path);
    if (name.empty() || name.size() > kMaxNameChars)
        return 0;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return 0;
    return CopyOut(name.substr(0, dot), out, outSize);
}

int TokenDir(const char* path, char* out, int outSize) {
    if (!path || !*path)
        return 0;
    const std::string_view p(path);
    const auto slash = p.rfind(kSep);
    if (slash == std::string_view::npos || slash == 0)
        return 0;
    return CopyOut(p.substr(0, slash), out, outSize);
}

int _CreateDirectory(const char* path) {
    if (!path || !*path)
        return 0;
    const std::string_view p(path);
    std::vector<std::string_view> parts;
    for (std::size_t pos = 0; pos <= p.size();) {
        const auto next = p.find(kSep, pos);
        const auto end = next == std::string_view::npos ? p.size() : next;
        if (end > pos)
            parts.push_back(p.substr(pos, end - pos));
        pos = end + 1;
    }
    if (parts.empty())
        return 0;
    // An absolute path keeps its root; a first component ending with ':' is a drive and joins the next.
    std::string prefix = p.front() == kSep ? std::string(1, kSep) : std::string();
    std::size_t i = 0;
    prefix += parts[i++];
    if (prefix.back() == ':' && i < parts.size()) {
        prefix += kSep;
        prefix += parts[i++];
    }
    for (;;) {
        if (!IsFileExist(prefix.c_str()))
            ::mkdir(prefix.c_str(), 0777);
        if (i >= parts.size())
            break;
        prefix += kSep;
        prefix += parts[i++];
    }
    return 0;
}
