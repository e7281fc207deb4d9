#pragma once

#include <cstdint>

namespace SCP {

class IScpServerCommandFactory;
class ScpServerCommand;

// The command objects of one client: each made by its factory for the first line of its word and
// kept for the next ones (a command clears its elements when it decodes a line), so a line costs
// no heap block of its own. Every object goes back to its factory at the end.
class ScpServerCommandCache
{
public:
    static constexpr uint32_t kMaxCommands = 64;

    ScpServerCommandCache() = default;
    ScpServerCommandCache(const ScpServerCommandCache&) = delete;
    ScpServerCommandCache& operator=(const ScpServerCommandCache&) = delete;
    ~ScpServerCommandCache();

    // The kept command whose word equals the text ignoring ASCII letter case, or null (a word not
    // seen yet): the few kept words are quicker to search than the server table.
    ScpServerCommand* find(const char* word) const;
    // The factory's command, made on first use; null when it could not be made.
    ScpServerCommand* commandOf(IScpServerCommandFactory& factory);

private:
    struct Entry
    {
        IScpServerCommandFactory* factory;
        ScpServerCommand* command;
    };

    Entry m_entries[kMaxCommands] = {};
    uint32_t m_count = 0;
};

} // namespace SCP
