#pragma once

#include "ModelFramework/ObserverSlots.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ModelFramework {

class IModelNodeObserver;

// The node observers of a collection, by node key (the leading words of an address that name a
// node: depth and node ids, without element indexes). A key goes when its last observer goes;
// while a pass over a key runs, the key stays until the pass ends, so an observer may remove
// itself (or others) from inside its callback. GUI thread only.
class NodeObserverRegistry {
public:
    using Key = std::vector<uint32_t>;

    // An observer already listed under the key stays listed once.
    void add(const Key& key, IModelNodeObserver* observer);
    // True when the key has no observer left afterwards (also when it had none).
    bool remove(const Key& key, IModelNodeObserver* observer);
    // The keys whose first word is the given one, in key order.
    std::vector<Key> keysStartingWith(uint32_t firstWord) const;
    // Forgets the key and its observers.
    void drop(const Key& key);

    // One armed pass over the observers of the key (nothing when the key has none).
    template <typename Call> void notify(const Key& key, Call call)
    {
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        Entry& entry = found->second;
        ++entry.passes;
        entry.observers.notifyAll(call);
        --entry.passes;
        dropWhenEmpty(found);
    }

private:
    struct Entry {
        ObserverSlots<IModelNodeObserver> observers; // not "slots": Qt code includes this header
        uint32_t passes = 0;
    };

    void dropWhenEmpty(std::map<Key, Entry>::iterator entry);

    std::map<Key, Entry> m_entries;
};

} // namespace ModelFramework
