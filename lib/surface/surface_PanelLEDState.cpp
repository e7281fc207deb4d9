/*
 * Stores the LED state of a panel key in the console status data. setPanelLEDState has
 * makePanelLEDAddress build the address and writes only when that address has a depth, so an empty
 * address is the one sign of a refused key or index. Plain keys and lettered user keys take
 * different paths and index lists.
 */
#include "surface/surface_PanelLEDState.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <cstring>
#include <string>

namespace Surface {

namespace {

    constexpr const char* kUserKeyPrefix = "UserDefinedKey";
    constexpr size_t kUserKeyPrefixLength = 14;
    constexpr int32_t kConsoleStatusField = MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow;
    constexpr int32_t kUserKeyCount = 6;

    // Only the capitals A to F count: 'C' gives 2, while 'a' (32) and '7' (-10) fall outside 0..5
    // and give -1.
    int32_t keyNumberOfLetter(char letter)
    {
        const int32_t number = letter - 'A';
        return number >= 0 && number < kUserKeyCount ? number : -1;
    }

} // namespace

MMSFUNC::MMSAddress& makePanelLEDAddress(MMSFUNC::MMSAddress& address, const char* keyName, int32_t, int32_t index)
{
    // Cleared first, so that an early return hands back an empty address and not what the caller
    // had in it.
    address.clear();
    if (keyName == nullptr)
        return address;
    const MMSFUNC::FieldCollectionForPZ fields;
    const int32_t element = index & 0xFF;
    const std::string name(keyName);
    int32_t result = 0;
    if (name.compare(0, kUserKeyPrefixLength, kUserKeyPrefix) == 0) {
        const int32_t keyNumber = name.size() > kUserKeyPrefixLength ? keyNumberOfLetter(name.back()) : -1;
        if (keyNumber < 0)
            return address;
        // The letter leaves the path and becomes the third index: "UserDefinedKeyC" with index 2
        // gives "PanelLEDState/Bank/UserDefinedKey" and the indices 0, 2, 2.
        const std::string path = "PanelLEDState/Bank/" + name.substr(0, name.size() - 1);
        result = address.setPathInCollection(&fields, kConsoleStatusField, nullptr, path.c_str());
        if (result == 0)
            result = address.setIndices(0, element, keyNumber, 0, 0);
    } else {
        const std::string path = "PanelLEDState/" + name;
        result = address.setPathInCollection(&fields, kConsoleStatusField, nullptr, path.c_str());
        if (result == 0)
            result = address.setIndices(0, element, 0, 0, 0);
    }
    // Clears a path that was set but whose indices were refused.
    if (result != 0)
        address.clear();
    return address;
}

int32_t setPanelLEDState(const char* keyName, int32_t state, int32_t index)
{
    MMSFUNC::MMSAddress address;
    if (makePanelLEDAddress(address, keyName, 0, index).depth() != 0)
        address.setValue(KVariant(state), 0);
    return 0;
}

} // namespace Surface
