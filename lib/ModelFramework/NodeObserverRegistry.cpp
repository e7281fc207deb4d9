/*
 * Keeps node observers in a map from key to observer table; add creates the entry, and removal,
 * drop and the end of a notify pass all go through one erase check.
 */
#include "ModelFramework/NodeObserverRegistry.h"

namespace ModelFramework {

void NodeObserverRegistry::add(const Key& key, IModelNodeObserver* observer)
{
    m_entries[key].observers.add(observer, false);
}

bool NodeObserverRegistry::remove(const Key& key, IModelNodeObserver* observer)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return true;
    found->second.observers.remove(observer);
    // Read before dropWhenEmpty, which may erase the entry and leave the iterator invalid.
    const bool empty = found->second.observers.isEmpty();
    dropWhenEmpty(found);
    return empty;
}

std::vector<NodeObserverRegistry::Key> NodeObserverRegistry::keysStartingWith(uint32_t firstWord) const
{
    std::vector<Key> keys;
    for (const auto& entry : m_entries) {
        if (!entry.first.empty() && entry.first[0] == firstWord)
            keys.push_back(entry.first);
    }
    return keys;
}

void NodeObserverRegistry::drop(const Key& key)
{
    auto found = m_entries.find(key);
    if (found == m_entries.end())
        return;
    // Emptying the table ends a running pass after the current callback; the map entry itself
    // stays until that pass is over.
    found->second.observers = ObserverSlots<IModelNodeObserver>();
    dropWhenEmpty(found);
}

void NodeObserverRegistry::dropWhenEmpty(std::map<Key, Entry>::iterator entry)
{
    if (entry->second.passes == 0 && entry->second.observers.isEmpty())
        m_entries.erase(entry);
}

} // namespace ModelFramework
