/*
 * Makes and checks item file names: counted copy names, new names from UUIDs, names not yet taken,
 * and names from outside. makeUniqueFileName sets the extension aside and has makeNextCopyName
 * count up the rest until the caller's isTaken answers false. isPlainFileName decides whether a
 * name may be joined to a folder, and acceptedOutsideFileName turns its refusal into a warning and
 * an empty name.
 */
#include "MMSFunc/mmsf_ItemFileName.h"

#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/mmsf_Result.h"
#include "fsw/fsw_api.h"
#include "klib/Report.h"

#include <cctype>
#include <cstring>

namespace MMSFUNC {

namespace {

    constexpr uint32_t kUuidBytes = 16;

    // The position of a trailing " (n)" with decimal n, or npos.
    std::string::size_type copyNumberStart(const std::string& name)
    {
        // The shortest suffix, such as " (2)", has four characters.
        if (name.size() < 4 || name.back() != ')')
            return std::string::npos;
        const std::string::size_type open = name.rfind(" (");
        // Refuses empty brackets: in "Live ()" open is 4 and the size 7, so 6 >= 6 holds.
        if (open == std::string::npos || open + 2 >= name.size() - 1)
            return std::string::npos;
        for (std::string::size_type i = open + 2; i + 1 < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i])))
                return std::string::npos;
        }
        return open;
    }

    std::string::size_type extensionDot(const std::string& name)
    {
        // A dot in first place starts no extension, so ".cfg" counts as all stem; of several dots
        // the last one counts.
        const std::string::size_type dot = name.rfind('.');
        return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
    }

} // namespace

int32_t makeNextCopyName(std::string& name)
{
    if (name.empty())
        return kResultFailed;
    const std::string::size_type open = copyNumberStart(name);
    if (open == std::string::npos) {
        name += " (2)";
        return kResultOk;
    }
    // Drops the two characters before the digits and the closing bracket: "Live (2)" has size 8
    // and open 4, which leaves one character from position 6.
    const std::string digits = name.substr(open + 2, name.size() - open - 3);
    // Counting beyond what a number of these digits holds starts a second copy suffix.
    if (digits.size() > 9) {
        name += " (2)";
        return kResultOk;
    }
    // At most nine digits get here, so the sum is at most 1000000000 and fits a 32-bit unsigned
    // long. Leading zeros are lost: "Live (09)" becomes "Live (10)".
    name = name.substr(0, open) + " (" + std::to_string(std::stoul(digits) + 1) + ")";
    return kResultOk;
}

std::string makeNewItemFileName(const char* extension)
{
    uint8_t bytes[kUuidBytes] = {};
    createUuidBytes(bytes, sizeof(bytes));
    static const char kDigits[] = "0123456789ABCDEF";
    std::string name;
    for (uint8_t byte : bytes) {
        // High half first, so the byte 0x3A gives "3A".
        name += kDigits[byte >> 4];
        name += kDigits[byte & 0x0F];
    }
    name += '.';
    name += extension ? extension : "";
    return FILECACHE::FileAccessor::isValidFileName(name.c_str()) ? name : std::string();
}

int32_t makeUniqueFileName(std::string& name, const std::function<bool(const std::string&)>& isTaken)
{
    if (name.empty())
        return kResultFailed;
    // Ends only when isTaken answers false, so the callback must accept some name in the end. With
    // "Show.scn" and "Show (2).scn" taken, the result is "Show (3).scn".
    while (isTaken(name)) {
        const std::string::size_type dot = extensionDot(name);
        std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        if (makeNextCopyName(stem) != kResultOk)
            return kResultFailed;
        name = stem + extension;
    }
    return kResultOk;
}

bool isPlainFileName(const char* name)
{
    if (!FILECACHE::FileAccessor::isValidFileName(name))
        return false;
    // Both separators are refused on every platform, so that a joined name cannot lead into
    // another folder.
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr)
        return false;
    // These two hold no separator, yet name the folder itself and its parent.
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string fileNameExtension(const std::string& name)
{
    const std::string::size_type dot = extensionDot(name);
    // The dot is left out: "Show.scn" gives "scn", while "Show" and "Show." both give an empty
    // text.
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace MMSFUNC

namespace MMSFUNC {

std::string acceptedOutsideFileName(const char* name, const char* reporter)
{
    // An empty name, like a null one, is answered without a warning.
    if (name == nullptr || name[0] == '\0')
        return std::string();
    if (isPlainFileName(name))
        return name;
    reportErrorAt(__FILE__, __LINE__, "[W] %s - a file name that is no plain name in the folder is ignored\n",
        reporter ? reporter : "");
    return std::string();
}

} // namespace MMSFUNC
