/*
 * Splits '/'-separated paths into name, extension, stem and folder, each copied into a caller's
 * buffer through CopyOut. It also tests whether a path exists, falling back to a wildcard search
 * of one folder, and creates every folder along a path. The splitting helpers share NamePart's
 * rule that the name is whatever follows the last '/', so a path ending in '/' has an empty name.
 */
#include "document/PathUtils.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr char kSep = '/';
constexpr std::size_t kMaxNameChars = 259;

// The copy needs room for the terminator: a 5-byte part needs outSize of at least 6, otherwise the
// result is 0 and out stays untouched.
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

// Whether `name` matches `pattern`, in which '*' stands for any run of characters and '?' for any one
// character; every other character stands for itself. Each star is retried at most once per character of
// the name, so the work stays within the product of the two lengths.
bool MatchesWildcards(std::string_view pattern, std::string_view name) {
    // star holds the pattern position of the latest '*' and resume the name position it was tried
    // at. For pattern "a*c" and name "abc": 'a' matches, the star is noted with resume 1, 'c'
    // fails against 'b', so the star takes 'b' (n = 2) and 'c' then matches.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the pattern's end match the empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

int IsFileExist(const char* path) {
    if (!path || !*path)
        return 0;
    struct stat st {};
    if (::stat(path, &st) == 0)
        return 1;
    // Wildcards count only in the last component, as a search of that one folder; the folders before it
    // are taken as they are written.
    const std::string_view p(path);
    const auto slash = p.rfind(kSep);
    const std::string_view pattern = slash == std::string_view::npos ? p : p.substr(slash + 1);
    if (pattern.find_first_of("*?") == std::string_view::npos)
        return 0;
    const std::string dir = slash == std::string_view::npos ? std::string(".")
                            : slash == 0                    ? std::string(1, kSep)
                                                            : std::string(p.substr(0, slash));
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return 0;
    int found = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        // The two self-entries are skipped because '*' would match them in any folder; a leading
        // dot is matched like any other character, so '*' also finds hidden entries.
        if (name != "." && name != ".." && MatchesWildcards(pattern, name)) {
            found = 1;
            break;
        }
    }
    ::closedir(folder);
    return found;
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
    // A name ending in '.' has no extension and gives 0; a name without any dot gives the whole
    // name, and "a.tar.gz" gives "gz".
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
    // A name with no dot, or whose only dot comes first as in ".profile", has no stem to give;
    // "a.tar.gz" gives "a.tar".
    if (dot == std::string_view::npos || dot == 0)
        return 0;
    return CopyOut(name.substr(0, dot), out, outSize);
}

int TokenDir(const char* path, char* out, int outSize) {
    if (!path || !*path)
        return 0;
    const std::string_view p(path);
    const auto slash = p.rfind(kSep);
    // A path with no folder part, or one directly under the root such as "/file", gives 0; "a/b/"
    // gives "a/b".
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
        // Empty runs are dropped, so repeated or trailing slashes collapse: "/a//b/" gives the
        // parts a and b.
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
    // "C:/x" thus starts from "C:/x", and "C:" is never created on its own.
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
