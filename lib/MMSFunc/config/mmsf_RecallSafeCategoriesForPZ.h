#pragma once

#include "MMSFunc/config/mmsf_RecallSafeTablesForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <vector>

namespace MMSFUNC {

class FieldCollection;
class FieldKindFiltersForPZ;

// The parameters each recall-safe category of a channel stands for, resolved on a field
// collection, and the marking of them (with the input port that feeds the channel) in a set of
// field-kind filters.
class RecallSafeCategoriesForPZ {
public:
    enum InputPort { kBuiltInPort, kDantePort };

    // Resolves the category rows and the input-port addresses; rows out of place are reported
    // and kept out. Paths the model lacks stay unresolved and mark nothing.
    void setAddresses(FieldCollection* collection);

    // Marks the parameters of the category of channel (kind, index). The whole channel and its
    // input also protect the input port patched to the channel. An index out of a row's range
    // leaves that row unmarked.
    void mark(FieldKindFiltersForPZ& filters, uint32_t kind, uint32_t index, uint32_t category) const;
    // Marks one input port (Processing field); a port number out of range marks nothing.
    void markInputPort(FieldKindFiltersForPZ& filters, InputPort port, int32_t number) const;

private:
    struct Entry {
        const RecallSafeCategoryRow* row;
        MMSAddress address;
    };

    void markRow(FieldKindFiltersForPZ& filters, const Entry& entry, uint32_t kind, uint32_t index) const;
    void markPatchedPort(FieldKindFiltersForPZ& filters, uint32_t kind, uint32_t index) const;

    FieldCollection* m_collection = nullptr;
    std::vector<Entry> m_entries[kRecallSafeKindCount];
    MMSAddress m_builtInInputPort;
    MMSAddress m_danteInputPort;
};

} // namespace MMSFUNC
