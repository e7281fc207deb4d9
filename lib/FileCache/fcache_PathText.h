#pragma once

#include <string>

namespace FILECACHE {

// dir + "/" + name; name alone when dir is empty; empty for a null name.
std::string joinPath(const char* dir, const char* name);
std::string joinPath(const std::string& dir, const std::string& name);

// True for a non-null pointer to a non-empty text.
bool hasText(const char* text);

// Drops empty and "." parts, keeps ".." parts and a leading "/".
std::string normalizePath(const char* path);

// "*" any run, "?" any one character, the rest literally; the whole name must match.
bool matchWildcard(const char* pattern, const char* name);

// A relative entry path that stays below the folder it is joined to: not empty,
// not absolute, no "..", no backslash, no drive or stream colon.
bool isContainedRelativePath(const std::string& path);

// The one rule for names of archive entries, kept by the writer and by every
// reader: a contained relative path (above) of at most 65535 bytes, strict
// UTF-8 without NUL, no empty and no "." part. Null when the name passes, else
// why it does not.
const char* entryNameFault(const std::string& path);

} // namespace FILECACHE
