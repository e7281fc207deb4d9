#pragma once

#include <QMetaType>

#include <cstdint>
#include <vector>

namespace TMS {
class AbstractMessage;
}

namespace MMSFUNC {

// Which parts of a project a load takes: an "overrides" flag and one selector byte per
// selectable part (non-zero = selected). Travels in thread messages as the parameters
// "overrides" (integer) and "selectors" (binary).
class LoadItemSelector {
public:
    static constexpr const char* kOverridesParameter = "overrides";
    static constexpr const char* kSelectorsParameter = "selectors";
    static constexpr const char* kMetaTypeName = "MMSFUNC::LoadItemSelector";

    // Overrides on; count zeroed selector bytes, none for a count of 0.
    explicit LoadItemSelector(uint32_t count = 0);
    LoadItemSelector(const LoadItemSelector& other) = default;
    // Overrides on, no selectors; then what readFromMessage takes from the message.
    explicit LoadItemSelector(const TMS::AbstractMessage& message);
    virtual ~LoadItemSelector() = default;

    // A selector without bytes takes the other's length first; bytes and overrides are copied
    // only when both lengths are then equal.
    LoadItemSelector& operator=(const LoadItemSelector& other);

    // 0x80000000 when bytes exist already or count is 0.
    int32_t allocate(uint32_t count);

    virtual int32_t setOverrides(bool overrides);
    virtual bool overrides() const;
    // 0 without bytes (nothing stored); 0x80000000 beyond the count.
    virtual int32_t setSelected(uint32_t position, uint8_t value);
    virtual bool isSelected(uint32_t position) const;
    // 0x80000000 without bytes; otherwise adds "overrides" and "selectors".
    virtual int32_t writeToMessage(TMS::AbstractMessage& message) const;
    // 0 when the message holds both parameters and its byte count fits this selector (a
    // selector without bytes takes it); otherwise 0x80000000 and nothing changes.
    virtual int32_t readFromMessage(const TMS::AbstractMessage& message);

    bool hasSelectors() const { return !m_selectors.empty(); }
    // Every selector byte = value; 0.
    int32_t fillSelectors(uint8_t value);

    // Registers the Qt meta-type under kMetaTypeName (once; later calls only answer the id).
    static int registerMetaType();

private:
    bool m_overrides = true;
    std::vector<uint8_t> m_selectors; // empty = no selectors
};

} // namespace MMSFUNC

Q_DECLARE_METATYPE(MMSFUNC::LoadItemSelector)
