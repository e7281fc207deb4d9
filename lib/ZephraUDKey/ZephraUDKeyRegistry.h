#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KVariant;

namespace ModelFramework {
class IModelDataCollection;
}
namespace UIWidgets {
class PanelId;
}

namespace ZEPHRA {

class ZephraUDKey;

// One assignment the keys understand: (function, parameter 1) -> key class and sub-mode.
struct UDKeyRegistryEntry {
    std::string functionName;
    std::string parameter1Name;
    int32_t classNumber = 0;
    int32_t subMode = 0;
};

// The function registry: 37 fixed rows, then one "SENDS ON FADER" row per mix, matrix and
// effect bus of the mixer type current when it is first asked for. Built once.
const std::vector<UDKeyRegistryEntry>& udKeyRegistry();

// Key classes register their constructor under their class number (1..20 except 11) when the
// program starts; an assignment of a class without constructor builds no key.
using UDKeyConstructor = std::unique_ptr<ZephraUDKey> (*)(const UIWidgets::PanelId& panelId, int32_t subMode);
// 0x80000000 for a class number outside the table. Null removes the constructor.
int32_t registerUDKeyClass(int32_t classNumber, UDKeyConstructor constructor);

// The key object of an assignment (both values texts, compared exactly), initialised, or null
// when nothing fits or the class cannot work on this console.
std::unique_ptr<ZephraUDKey> createUDKey(ModelFramework::IModelDataCollection* collection,
    const UIWidgets::PanelId& panelId, const KVariant& function, const KVariant& parameter1);

} // namespace ZEPHRA
