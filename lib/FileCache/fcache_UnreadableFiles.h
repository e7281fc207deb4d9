#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace FILECACHE {

// The archives that could not be read, each with the size and modification time it had then and
// the result of the attempt. The banks are listed again and again (rescans, list refreshes,
// directory synchronisation, the manager window); a damaged file is read and reported once and
// answered from here until it changes. Process-wide; any thread.
class UnreadableFiles {
public:
    static constexpr size_t kCapacity = 4096;

    // While one lives on a thread, that thread's archive reads take part: the lists of bank
    // items open one around each item they read. Other reads always go to the file.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    static bool isInScope();

    static UnreadableFiles& instance();

    // The remembered result of an unchanged file that could not be read; 0 when there is none
    // (never read, read fine, or changed since).
    int32_t knownFailure(const std::string& path);
    // A result below 0 is remembered with the file's size and time; 0 forgets the file.
    void note(const std::string& path, int32_t result);
    void clear();

private:
    // A file replaced in place keeps its node, so its change times count too.
    struct Entry {
        uint64_t node = 0;
        int64_t size = 0;
        int64_t modified = 0;
        int64_t changed = 0;
        int32_t result = 0;
        bool isSameFile(const Entry& other) const
        {
            return node == other.node && size == other.size && modified == other.modified && changed == other.changed;
        }
    };
    // False when the file cannot be looked at.
    static bool identify(const std::string& path, Entry& entry);

    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

} // namespace FILECACHE
