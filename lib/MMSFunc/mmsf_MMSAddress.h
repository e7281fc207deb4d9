#pragma once

#include <cstdint>
#include <vector>

#include "klib/KVariant.h"

namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;

// A handle of one place in the parameter model: one parameter or collection of one field, or
// every element of some array levels below it (index -1 on a level is a wildcard). Built once
// from a path text or node ids, indexed per use, then read and written through the field.
// Writes pass the current user's permission check unless the address is exempt.
//
// Copies are member-wise: the root name text is shared and must outlive every copy; the field
// is not owned. No lock of its own; values are read and written under the field's lock.
class MMSAddress {
public:
    static constexpr uint32_t kMaxDepth = 5;

    // Access kinds of getValues and of the access binding.
    static constexpr int32_t kAccessValue = 0;
    static constexpr int32_t kAccessDefault = 1;
    static constexpr int32_t kAccessMinimum = 2;
    static constexpr int32_t kAccessMaximum = 3;

    MMSAddress();
    // Resolved as setPathInCollection / setPath; a failure leaves an empty address.
    MMSAddress(const FieldCollection* collection, int32_t fieldIndex, const char* rootName, const char* path);
    MMSAddress(MMS::IField* field, const char* rootName, const char* path);
    MMSAddress(const MMSAddress&) = default;
    MMSAddress& operator=(const MMSAddress&) = default;
    virtual ~MMSAddress();

    virtual int32_t getMinIndex(uint32_t level) const;
    virtual int32_t getMaxIndex(uint32_t level) const;
    virtual int32_t getMinimum(KVariant& value) const;
    virtual int32_t getMaximum(KVariant& value) const;
    virtual int32_t getDefaultValue(KVariant& value) const;
    virtual int32_t getNominal(KVariant& value) const;
    // The output is preset to 1.
    virtual int32_t getScaling(int32_t& scaling) const;
    virtual int32_t getStep(KVariant& value) const;
    // The output is preset to 0; on success the result is the kind itself.
    virtual int32_t getKind(int32_t& kind) const;
    // A fully indexed address only.
    virtual int32_t getValue(
        KVariant& value, uint8_t* changed = nullptr, uint8_t option = 0, uint32_t subscriber = 0) const;
    // Every element covered, wildcards expanded in row-major order, under the field's shared lock.
    virtual int32_t getValues(int32_t accessKind, std::vector<KVariant>& values, uint8_t* changed = nullptr,
        uint8_t option = 0, uint32_t subscriber = 0) const;
    // Writes: 0, 0x80000000, or 0x8000000E when the user level refuses. w1 .. w4 go to the
    // field's write as they are.
    virtual int32_t setValue(
        const KVariant& value, uint32_t origin, uint8_t w1 = 1, uint8_t w2 = 0, uint8_t w3 = 0, uint32_t w4 = 0);
    virtual int32_t setStringValue(
        const char* text, uint32_t origin, uint8_t w1 = 1, uint8_t w2 = 0, uint8_t w3 = 0, uint32_t w4 = 0);
    virtual int32_t setValues(const std::vector<KVariant>& values, uint32_t origin, uint8_t w1 = 1, uint8_t w2 = 0,
        uint8_t w3 = 0, uint32_t w4 = 0);
    virtual bool isValidIndex(uint32_t level, int32_t index) const;
    // Called after the address was set from a text or ids.
    virtual int32_t onAddressChanged();

    int32_t setPathInCollection(
        const FieldCollection* collection, int32_t fieldIndex, const char* rootName, const char* path);
    int32_t setPath(MMS::IField* field, const char* rootName, const char* path);
    int32_t setIds(MMS::IField* field, const char* rootName, const uint32_t* ids, uint32_t count);
    void clear();
    void setUserLevelExempt();

    int32_t getIndex(uint32_t level) const;
    bool isWildcard(uint32_t level) const;
    int32_t setIndex(uint32_t level, int32_t index);
    int32_t setIndices(int32_t index0, int32_t index1, int32_t index2, int32_t index3, int32_t index4);
    int32_t setIndexArray(const int32_t* indexes, uint32_t count);
    int32_t setWildcard(uint32_t level);
    int32_t setAllWildcards();

    MMSAddress child(uint32_t childNumber) const;
    uint32_t childCount() const;
    uint32_t type(int32_t* result = nullptr) const;
    int32_t getPath(char* buffer, uint32_t size) const;
    uint32_t pathLength() const;

    KVariant value(
        int32_t* result = nullptr, uint8_t* changed = nullptr, uint8_t option = 0, uint32_t subscriber = 0) const;
    KVariant minimum(int32_t* result = nullptr) const;
    KVariant maximum(int32_t* result = nullptr) const;
    KVariant defaultValue(int32_t* result = nullptr) const;
    KVariant nominal(int32_t* result = nullptr) const;
    KVariant step(int32_t* result = nullptr) const;
    int32_t kind(int32_t* result = nullptr) const;
    int32_t scaling(int32_t* result = nullptr) const;

    // Subscriber 0 stands for the calling task.
    bool isChanged(uint8_t option = 0, uint32_t subscriber = 0) const;
    bool isWritable(uint32_t origin) const;

    MMS::IField* field() const { return m_field; }
    const char* rootName() const { return m_rootName; }
    uint32_t depth() const { return m_depth; }
    bool isUserLevelExempt() const { return m_userLevelExempt != 0; }
    // The node id of a level, 0 at or beyond the depth.
    uint32_t id(uint32_t level) const;
    // The five node ids and indexes as the field's operations take them (-1 is 0xFFFFFFFF).
    const uint32_t* idArray() const { return m_ids; }
    const uint32_t* indexArray() const { return m_indexes; }

private:
    bool isSet() const { return m_field != nullptr && m_depth != 0; }
    bool isFullyIndexed() const;
    uint32_t levelSize(uint32_t level) const;
    void resetIdsAndIndexes();
    int32_t readAttribute(int32_t accessKind, KVariant& value) const;
    // The permitted part of setValues: every covered element under the exclusive lock.
    int32_t writeElements(
        const std::vector<KVariant>& values, uint32_t origin, uint8_t w1, uint8_t w2, uint8_t w3, uint32_t w4);
    // A refused single write: warns when it would have changed the value; always 0x8000000E.
    int32_t refuseSingleWrite(const KVariant& value) const;

    MMS::IField* m_field = nullptr;
    const char* m_rootName = nullptr;
    uint32_t m_ids[kMaxDepth] = {};
    uint32_t m_indexes[kMaxDepth] = {};
    uint32_t m_depth = 0;
    uint8_t m_userLevelExempt = 0;
};

} // namespace MMSFUNC
