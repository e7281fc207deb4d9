#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace MMSFUNC {

// Turns a name into its next copy name in place: "Live" -> "Live (2)", "Live (2)" -> "Live (3)".
// 0, or 0x80000000 for an empty name (left as it is).
int32_t makeNextCopyName(std::string& name);

// A new item file name: a new UUID as 32 upper-case hexadecimal digits, "." and the extension.
// Empty when the result fails the file layer's name check.
std::string makeNewItemFileName(const char* extension);

// While isTaken answers true, the part before the last "." (a dot after the first character)
// becomes its next copy name. 0, or 0x80000000 for an empty name.
int32_t makeUniqueFileName(std::string& name, const std::function<bool(const std::string&)>& isTaken);

// A file name that may be joined to a bank folder: one path part (no "/" or "\"), not "." or
// "..", passing the file layer's name check. Names from outside (a console, a loaded project)
// are checked with this before any path is built from them.
bool isPlainFileName(const char* name);

// The extension of a file name: after its last "." when that is not the first character.
std::string fileNameExtension(const std::string& name);

} // namespace MMSFUNC

namespace MMSFUNC {

// name when it is a plain file name; otherwise one "[W]" line naming the reporter, and empty.
// A null name is empty without a warning.
std::string acceptedOutsideFileName(const char* name, const char* reporter);

} // namespace MMSFUNC
