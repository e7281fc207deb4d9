/*
 * Builds a client's command objects on demand and reuses them for later lines, so a factory is
 * asked once per word as long as it delivers; the first m_count entries are in use.
 */
#include "scp/ScpServerCommandCache.h"

#include "scp/ScpCommandFactory.h"

namespace SCP {

ScpServerCommandCache::~ScpServerCommandCache()
{
    for (uint32_t i = 0; i < m_count; ++i)
        static_cast<void>(m_entries[i].factory->destroy(m_entries[i].command));  // a block this factory made
}

ScpServerCommand* ScpServerCommandCache::find(const char* word) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        if (strcasecmp(m_entries[i].factory->name(), word) == 0)
            return m_entries[i].command;
    }
    return nullptr;
}

ScpServerCommand* ScpServerCommandCache::commandOf(IScpServerCommandFactory& factory)
{
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_entries[i].factory == &factory)
            return m_entries[i].command;
    }
    if (m_count == kMaxCommands)
        return nullptr;  // the server table has fewer words
    ScpServerCommand* command = factory.create();
    // A null is not kept, so the next line with this word asks the factory again.
    if (command != nullptr)
        m_entries[m_count++] = {&factory, command};
    return command;
}

} // namespace SCP
