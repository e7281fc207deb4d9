#pragma once

#include "editor/ChNames/PeelKey.h"
#include "editor/ChNames/PeelParameterAccessor.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MMSFUNC {
class FieldCollectionForPZ;
}
namespace TMS {
class TMSMutex;
}

namespace PEEL {
class IParameterObserver;
}

namespace ZEPHRA {

// The label parameters of the channels (name, icon, colour, category, stereo relation) by key
// instead of path, and the callbacks of those who watch them. The GUI controller starts it once
// the model is ready, feeds it every changed parameter of its facades and stops it when the
// model goes or the last window closes. GUI thread only; the mutex guards the observer list.
class PeelParameterFacade {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kEntryCount = 25;

    static PeelParameterFacade& getInstance();

    // Resolves the table in "Mixing". A running facade answers 0 and changes nothing.
    int32_t start();
    // Forgets the table, the observers, the mutex and the field collection; nothing when stopped.
    void stop();
    bool isStarted() const { return m_mutex != nullptr; }

    // A copy of the key's accessor, or an empty one (with a debug line) for an unknown key.
    PEEL::ParameterAccessor getParameterAccessor(int32_t group, int32_t item) const;
    // 0, or kFailed (set unchanged) for a key the table did not resolve.
    int32_t addObservedKey(PeelKeySet& set, int32_t group, int32_t item) const;
    // Each call registers once more; kFailed for a null observer.
    int32_t addObserver(PEEL::IParameterObserver* observer, const PeelKeySet& keys);
    // Drops every registration of the observer; kFailed for a null observer.
    int32_t removeObserver(PEEL::IParameterObserver* observer);
    // Calls the observers of the changed element's key, in registration order, with the
    // accessor indexed to the element; kFailed for a missing argument, depth 0 or an element
    // no entry names.
    int32_t notifyParameterChanged(int32_t fieldIndex, const char* rootName, const uint32_t* nodeIds,
        const uint32_t* indexes, uint32_t depth);

private:
    // Field index, node ids, depth: ordered by field, depth, then the ids.
    struct AddressKey {
        int32_t fieldIndex = 0;
        uint32_t depth = 0;
        std::array<uint32_t, MMSFUNC::MMSAddress::kMaxDepth> ids {};
        bool operator<(const AddressKey& other) const;
    };
    // The run-time state of one table row.
    struct Entry {
        PEEL::ParameterAccessor accessor;
        MMSFUNC::MMSAddress address;
        PEEL::AttributeCache attributes;
    };
    struct ObserverEntry {
        PEEL::IParameterObserver* observer;
        PeelKeySet keys;
    };

    PeelParameterFacade();
    ~PeelParameterFacade();

    int32_t resolveEntry(int32_t row);
    static AddressKey addressKey(int32_t fieldIndex, const uint32_t* ids, uint32_t depth);

    std::vector<ObserverEntry> m_observers;
    std::unique_ptr<TMS::TMSMutex> m_mutex;
    std::unique_ptr<MMSFUNC::FieldCollectionForPZ> m_fields;
    std::array<Entry, kEntryCount> m_entries;
    std::map<PeelKey, const PEEL::ParameterAccessor*> m_keyMap;
    std::map<AddressKey, int32_t> m_addressMap; // to the entry's row
};

} // namespace ZEPHRA
