/*
 * Builds the text in one pass, writing a section header whenever the section differs from the last
 * one written. This relies on the entries being sorted, so that the keys of a section stand
 * together.
 */
#include "FileCache/fcache_IniWriter.h"

namespace FILECACHE {

std::string formatIniText(const IniEntries& entries)
{
    std::string text;
    const std::string* previousSection = nullptr;
    for (const auto& entry : entries) {
        const std::string& section = entry.first.first;
        const std::string& key = entry.first.second;
        if (section.empty() || key.empty())
            continue;
        if (!previousSection || *previousSection != section) {
            if (previousSection)
                text += '\n';
            text += "[" + section + "]\n";
            previousSection = &section;
        }
        text += key + " = " + entry.second + "\n";
    }
    return text;
}

} // namespace FILECACHE
