#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ZEPHRA {

// The versions of the console's firmware components (index 0..14) as packed version words,
// written as texts such as "V1.12a". A value type without a lock: the product settings guard it.
class ZephraVersionTable {
public:
    static constexpr int32_t kComponentCount = 15;

    ZephraVersionTable();

    // The defaults of the product's start-up; 0.
    int32_t setDefaults();
    // "V" (release) or "R", the major number, ".", the minor number and an optional suffix
    // letter ("a" when absent), case-insensitive. 0, or 0x80000000 for an index outside 0..14,
    // a null text, another first letter, no "." within 32 characters, a major number of 256 or
    // more or a minor number of 100 or more; a refused text changes nothing.
    int32_t setVersion(int32_t index, const char* text);
    // The packed word of a version that was set, else 0.
    uint32_t getVersion(int32_t index) const;
    // "V1.12", "V1.05c", "V1.1.2" for component 8; "------" (not set) and "ERROR!" (bad index)
    // answer 0x80000000.
    int32_t getVersionString(int32_t index, std::string& text) const;
    // The three further version texts. Nothing in this program sets them, so they read as
    // dashes: "-------" for 0, 1 and any bad index, "-----" for 2.
    std::string getText(int32_t index) const;

private:
    std::array<bool, kComponentCount> m_Present {};
    std::array<uint32_t, kComponentCount> m_Versions {};
};

} // namespace ZEPHRA
