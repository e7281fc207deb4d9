/*
 * Joins, cleans, matches and checks path texts without touching the disk. The checks build on each
 * other: entryNameFault() first applies isContainedRelativePath() and then its own stricter rules,
 * and both look at whole parts from splitParts(), as normalizePath() does.
 */
#include "FileCache/fcache_PathText.h"

#include "fsw/StrictUtf8.h"

#include <cstring>
#include <vector>

namespace FILECACHE {

namespace {

    std::vector<std::string> splitParts(const std::string& text)
    {
        std::vector<std::string> parts;
        std::string::size_type start = 0;
        // The end itself counts as a start, so "a/" gives "a" and "", and an empty text gives one
        // empty part.
        while (start <= text.size()) {
            const std::string::size_type slash = text.find('/', start);
            const std::string::size_type stop = slash == std::string::npos ? text.size() : slash;
            parts.push_back(text.substr(start, stop - start));
            start = stop + 1;
        }
        return parts;
    }

} // namespace

std::string joinPath(const char* dir, const char* name)
{
    if (!name)
        return std::string();
    if (!hasText(dir))
        return std::string(name);
    return std::string(dir) + "/" + name;
}

std::string joinPath(const std::string& dir, const std::string& name)
{
    return joinPath(dir.c_str(), name.c_str());
}

bool hasText(const char* text)
{
    return text && text[0] != '\0';
}

std::string normalizePath(const char* path)
{
    if (!path)
        return std::string();
    const std::string text(path);
    std::string result = (!text.empty() && text[0] == '/') ? "/" : "";
    bool first = true;
    for (const std::string& part : splitParts(text)) {
        // "/a//./b/" becomes "/a/b": the leading slash is already in the result, and the flag
        // keeps the first part from adding another.
        if (part.empty() || part == ".")
            continue;
        if (!first)
            result += '/';
        result += part;
        first = false;
    }
    return result;
}

bool matchWildcard(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    // Greedy match with one backtrack point: linear for every pattern.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // The latest star takes one more character and matching restarts behind it. With "*ab"
            // and "aab", "b" fails on the second "a"; the star then takes the first "a" and "ab"
            // matches the rest.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match an empty run.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool isContainedRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    for (const std::string& part : splitParts(path)) {
        // Only a whole part counts: "a/../b" is refused, "a..b" is not.
        if (part == "..")
            return false;
    }
    return true;
}

const char* entryNameFault(const std::string& path)
{
    // The entry header stores the length in 16 bits.
    constexpr std::string::size_type kMaxEntryNameLength = 65535;
    if (path.size() > kMaxEntryNameLength)
        return "longer than 65535 bytes";
    // Must come before the UTF-8 check, which gets a C string and would see nothing behind the
    // first NUL.
    if (path.find('\0') != std::string::npos)
        return "holds a NUL byte";
    if (!isContainedRelativePath(path))
        return "absolute, empty, or holding \"..\", a backslash or a colon";
    size_t characters = 0;
    // The file layer takes strict UTF-8 only: anything else could not be created again.
    if (!FSW::StrictUtf8::countCharacters(path.c_str(), &characters))
        return "not UTF-8";
    // A trailing slash fails here as well, since "a/" ends in an empty part.
    for (const std::string& part : splitParts(path)) {
        // "a//b" or "a/./b" would land on the same file as "a/b".
        if (part.empty() || part == ".")
            return "holding an empty or \".\" part";
    }
    return nullptr;
}

} // namespace FILECACHE
