#pragma once

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkTables.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MMSFUNC {

constexpr uint32_t kMaxLevels = 5;
constexpr uint32_t kMaxPathText = 120;

// Node types of a kind address.
constexpr uint8_t kNodeCollection = 0;
constexpr uint8_t kNodeParameter = 1;
constexpr uint8_t kNodeUnresolved = 2;

// Where one link entry (or a written address inside it) lies for one link kind.
struct KindAddress {
    uint32_t ids[kMaxLevels] = {};
    uint32_t depth = 0; // 0: the kind has no path or it did not resolve
    uint32_t levelMax[kMaxLevels] = {}; // array size - 1 of each level
    uint8_t nodeType = kNodeUnresolved;
    uint32_t elementCount = 0;
    uint32_t byteSize = 0;
    uint32_t valueType = KVariant::TypeEmpty;
    int32_t reference = -1;
    std::vector<int32_t> contained; // records inside a collection entry under the same key
    std::vector<KindAddress> parameters; // of a collection, listed on first re-issue

    bool resolved() const { return depth != 0; }
    // Whether the address is this one or lies below it (indexes are not compared).
    bool isPrefixOf(const uint32_t* writtenIds, uint32_t writtenDepth) const;
};

// One link entry of a root, or a record derived from one for a written address inside it.
struct LinkRecord {
    KindAddress kinds[kLinkKinds];
    int32_t parent = -1;
    const ChannelLinkEntry* entry = nullptr;
    std::vector<int32_t> keyRows;
};

// The reference values of one relative parameter of one kind, over all its channels and
// elements in row-major order.
struct ReferenceRecord {
    int32_t kind = 0;
    int32_t record = -1;
    uint32_t depth = 0;
    uint32_t levelMax[kMaxLevels] = {};
    uint32_t count = 0;
    uint32_t valueType = KVariant::TypeEmpty;
    std::vector<double> values;
    bool limited = false; // relative within the parameter's range
    double minimum = 0;
    double maximum = 0;
    uint32_t mirrorIds[kMaxLevels] = {};
    uint32_t mirrorDepth = 0; // 0: not resolved (yet)

    // The position of one element; -1 when an index lies beyond its level.
    int64_t position(const uint32_t* indexes) const;
};

// The value arithmetic of the linked writes, in 64 bits and held to the value's type.
namespace LinkValues {
    double numberOf(const KVariant& value);
    KVariant make(double value, uint32_t valueType);
    bool isNumberType(uint32_t valueType);
} // namespace LinkValues

// Calls action(indexes) for every element of a parameter changed for the subscription, clearing
// each change mark as it goes.
template <typename Action>
void forEachChangedElement(
    MMS::IField* field, const char* root, const uint32_t* ids, uint32_t depth, uint32_t subscription, Action action)
{
    constexpr int32_t kStatusFound = 0x8000;
    uint32_t indexes[kMaxLevels] = {};
    uint32_t found = 0;
    bool started = false;
    for (;;) {
        const int32_t next = field->nextChangedElement(
            indexes, &found, kMaxLevels, root, ids, started ? indexes : nullptr, depth, 1, subscription);
        if (next < 0 || (next & kStatusFound) == 0)
            return;
        started = true;
        action(static_cast<const uint32_t*>(indexes));
    }
}

} // namespace MMSFUNC
