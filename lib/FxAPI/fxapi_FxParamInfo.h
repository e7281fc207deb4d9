#pragma once

#include <cstdint>

namespace ModelFramework {
class ISimpleModelAccess;
}

namespace FXAPI {

// Recomputes dependent parameters when a note value or the tempo of an effect changes.
// Answers false when the change itself must not be written.
using FxTempoRuleFunction
    = bool (*)(ModelFramework::ISimpleModelAccess& access, uint32_t changedIndex, int32_t newValue, uint32_t origin);

// Storage types of effect parameters.
enum FxParamType : uint32_t {
    FxTypeUInt8 = 0,
    FxTypeUInt16 = 1,
    FxTypeUInt32 = 2,
    FxTypeInt8 = 3,
    FxTypeInt16 = 4,
    FxTypeInt32 = 5,
};

// One parameter of an effect type (constant data).
struct FxParamInfo {
    uint32_t index; // its position in the effect's table
    const char* name;
    FxParamType type;
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    int32_t step;
    bool hasNominal;
    int32_t nominal;
    int32_t scaling;
    const char* unit; // may be null
    int32_t kind; // id of its expression in the effect expression collection
    FxTempoRuleFunction tempoRule; // may be null
};

// One effect type (constant data).
struct FxInfo {
    const char* libraryName;
    const char* pluginName;
    const FxParamInfo* params;
    uint32_t paramCount;
};

// Names are compared over at most this many characters.
constexpr uint32_t kFxNameCompareLength = 32;

// The catalogue of the 18 effect types, in their fixed order.
const FxInfo* getFxCatalogue(uint32_t& count);
// Catalogue position of the effect whose plugin name is the given one, or -1.
int32_t findFxPosition(const char* pluginName);
// The effect whose plugin name is the given one; null when none.
const FxInfo* findFxInfo(const char* pluginName);
// Parameter n of that effect; null when the effect is unknown or has no parameter n.
const FxParamInfo* getFxParamInfo(const char* pluginName, uint32_t n);

// The parameter of the effect named by "Library/Param" or "Param": 0, or 0x80000000 with
// index 0. A library name that is not the effect's is a consistency failure (reported).
int32_t findFxParamIndex(const FxInfo& effect, const char* name, uint32_t& index);

} // namespace FXAPI
