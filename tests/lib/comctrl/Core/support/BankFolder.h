#pragma once

#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_IDirSyncStrategy.h"

#include <cstdint>
#include <string>
#include <vector>

// Scratch folders and their files for the file-transfer and directory-sync tests.
namespace ComctrlTest {

// A new empty folder below the system's temporary folder, removed with its content on destruction.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::vector<uint8_t> patternBytes(size_t size);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);
// The entries of a folder without "." and "..", sorted.
std::vector<std::string> entryNames(const std::string& folder);

// Excludes every file without the suffix, as the editor's bank filter does.
class SuffixFilter : public ComControl::IDirSyncStrategy {
public:
    explicit SuffixFilter(std::string suffix)
        : m_suffix("." + std::move(suffix))
    {
    }
    bool isExcluded(const char* fileName) const override
    {
        if (fileName == nullptr)
            return true;
        const std::string name(fileName);
        return name.size() <= m_suffix.size()
            || name.compare(name.size() - m_suffix.size(), m_suffix.size(), m_suffix) != 0;
    }

private:
    std::string m_suffix;
};

// An accessor whose renames onto one name fail as locked a given number of times.
class LockingAccessor : public ComControl::FileAccessor {
public:
    int32_t rename(uint32_t handle, const char* from, const char* to) override
    {
        if (lockedTarget != to)
            return FileAccessor::rename(handle, from, to);
        ++renames;
        if (locks > 0) {
            --locks;
            return static_cast<int32_t>(0x80000004u);
        }
        if (!answers.empty()) {
            const int32_t answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        return FileAccessor::rename(handle, from, to);
    }
    std::string lockedTarget;
    int locks = 0;
    // After the locks, renames onto the target answer these in turn.
    std::vector<int32_t> answers;
    // Renames onto the target asked for.
    int renames = 0;
};

} // namespace ComctrlTest
