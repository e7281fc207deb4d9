#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class AbstractFilter;

// A copy of the image of a whole root, or of the part of a root below one address, taken from
// a field and written back later, optionally sparing what a filter selects. Scenes, presets,
// projects, backups and user accounts hold their model data as snapshots between the model
// and the "#MMS FIELD" blocks of their files. Copies are deep.
//
// No lock: capture and restore rely on the field's own lock (one image read or write each).
class DataSnapshot {
public:
    DataSnapshot();
    DataSnapshot(const DataSnapshot& other);
    DataSnapshot& operator=(const DataSnapshot& other);
    DataSnapshot(DataSnapshot&& other) noexcept;
    DataSnapshot& operator=(DataSnapshot&& other) noexcept;
    ~DataSnapshot();

    // Takes a copy of the bytes as data of the root below the address (depth above 0) or of the
    // whole root. 0x80000000 for a null field (not otherwise used) or, below an address, depth
    // 0; null bytes or length 0 change nothing and answer 0.
    int32_t setData(
        MMS::IField* field, const char* rootName, const MMSAddress& address, const uint8_t* bytes, uint32_t length);
    int32_t setData(MMS::IField* field, const char* rootName, const uint8_t* bytes, uint32_t length);

    // Reads the image below the address (depth above 0, else 0x80000000); option is handed to
    // the field's image read. A capture that fails after the size query leaves the snapshot empty.
    int32_t capture(MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option);
    // The same, then every parameter below the address takes its default value in the copy.
    int32_t captureWithDefaults(MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option);
    // The image of the whole root.
    int32_t capture(MMS::IField* field, const char* rootName);

    // Writes the data back below the address (depth above 0, else 0x80000000) or as the whole
    // root. Elements the filter selects keep their values; origin marks the changed elements;
    // the low four bits of group and the last flag go to the write; without notify the field's
    // subscribers are not woken.
    int32_t restore(MMS::IField* field, const char* rootName, const MMSAddress& address, const AbstractFilter* filter,
        uint32_t origin, uint32_t group, bool notify, uint8_t last) const;
    int32_t restore(MMS::IField* field, const char* rootName, const AbstractFilter* filter, uint32_t origin,
        uint32_t group, bool notify, uint8_t last) const;

    uint32_t size() const { return m_length; }
    const uint8_t* data() const { return m_data.get(); }
    bool isValid() const { return m_data && m_length > 0; }
    void clear();

    // One parameter inside the data; the target lies below the base address, at least one level
    // deeper. An empty value with 0x80000000 on failure.
    KVariant value(const MMSAddress& target, int32_t* result = nullptr) const;
    int32_t putValue(const MMSAddress& target, const KVariant& value);

private:
    int32_t store(
        MMS::IField* field, const char* rootName, const MMSAddress& address, const uint8_t* bytes, uint32_t length);
    int32_t captureImage(
        MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option, bool fillDefaults);
    int32_t write(MMS::IField* field, const char* rootName, const MMSAddress& address, const AbstractFilter* filter,
        uint32_t origin, uint32_t group, bool notify, uint8_t last) const;
    int32_t fillDefaults(const MMSAddress& base, const MMSAddress& current);
    int32_t writeDefault(const MMSAddress& base, const MMSAddress& parameter);
    bool reserve(uint32_t length);
    const char* imageRootName() const;

    std::string m_rootName;
    MMSAddress m_address;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_length = 0;
};

} // namespace MMSFUNC
