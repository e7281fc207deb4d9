/*
 * Rewrites the effect racks of an imported FX field in place, taking racks 0 and 1 in turn. For
 * each, the effect name is read and looked up first among the replacements, then the reverbs, then
 * the parameter maps, and the first two tables are skipped when their row has no target. The
 * matching step builds a fresh bank of parameter values from the old one or from the target's
 * defaults and writes it back through the same rack accessor. That accessor holds the selected
 * rack, so selection must come before any read or write. A failed conversion is remembered while
 * the next rack is still tried.
 */
#include "MMSFunc/config/mmsf_FxDataConverterForTROV.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "FxAPI/fxapi_FxParamInfo.h"
#include "MMSFunc/config/mmsf_FxConversionTablesForTROV.h"
#include "MMSFunc/config/mmsf_FxRackForTROV.h"
#include "MMSFunc/config/mmsf_FxValueConverterForTROV.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

#include <algorithm>
#include <string>

namespace {

using MMSFUNC::isFailure;
using MMSFUNC::FxConversionRowForTROV;
using MMSFUNC::FxConversionTablesForTROV;
using MMSFUNC::FxParamMapEntryForTROV;
using MMSFUNC::FxRackForTROV;
using MMSFUNC::FxValueConversion;
using MMSFUNC::kResultFailed;
using MMSFUNC::kResultOk;
using Params = FxRackForTROV::Params;

constexpr int32_t kRackCount = 2;


bool hasParams(const FXAPI::FxInfo& effect)
{
    return effect.params != nullptr && effect.paramCount > 0;
}

// The target's parameter of that number, or null.
const FXAPI::FxParamInfo* paramNumbered(const FXAPI::FxInfo& effect, uint32_t number)
{
    // The lookup goes by the number stored in the entry, not by array position, so the parameter
    // list may be unordered or have gaps.
    for (uint32_t i = 0; i < effect.paramCount; ++i) {
        if (effect.params[i].index == number)
            return &effect.params[i];
    }
    return nullptr;
}

int32_t clampInto(const FXAPI::FxParamInfo& param, int32_t value)
{
    // std::clamp requires minimum not to exceed maximum, so the parameter info has to keep that
    // order.
    return std::clamp(value, param.minimum, param.maximum);
}

// The target's defaults, 0 past its parameters.
Params defaultsOf(const FXAPI::FxInfo& effect)
{
    Params params {};
    for (uint32_t i = 0; i < effect.paramCount; ++i) {
        // A parameter numbered 64 or higher has no slot in the bank and is skipped, which keeps
        // the write inside the array.
        if (effect.params[i].index < FxRackForTROV::kParamCount)
            params[effect.params[i].index] = effect.params[i].defaultValue;
    }
    return params;
}

int32_t replaceEffect(FxRackForTROV& rack, const FXAPI::FxInfo& target)
{
    // The chain stops at the first failing write, and what was written before it stays. Bypass
    // comes last, so a rack is bypassed only after its names and parameters went in.
    const bool failed = isFailure(rack.writePluginName(target.pluginName))
        || isFailure(rack.writeLibraryName(target.libraryName)) || isFailure(rack.writeParams(defaultsOf(target)))
        || isFailure(rack.setBypass());
    return failed ? kResultFailed : kResultOk;
}

// Keeps the reverb time and carries the old pre-delay over to the initial delay.
int32_t convertReverb(FxRackForTROV& rack, const FXAPI::FxInfo& target)
{
    constexpr uint32_t kReverbTime = 0;
    constexpr uint32_t kOldPreDelay = 1;
    constexpr uint32_t kInitialDelay = 2;
    Params old {};
    if (isFailure(rack.readParams(old)))
        return kResultFailed;
    // Starting from the defaults gives the parameters not carried over a valid value for the new
    // reverb instead of the old effect's number.
    Params params = defaultsOf(target);
    if (const FXAPI::FxParamInfo* reverbTime = paramNumbered(target, kReverbTime))
        params[kReverbTime] = clampInto(*reverbTime, old[kReverbTime]);
    if (target.paramCount > kInitialDelay) {
        const FXAPI::FxParamInfo* initialDelay = paramNumbered(target, kInitialDelay);
        // The old value sits in slot 1 and moves to slot 2, changing from tenths to a step index:
        // 250 means 25.0, looked up among the initial-delay steps. The kind is checked first
        // because such an index makes sense only for a parameter that uses that table.
        if (initialDelay != nullptr && initialDelay->kind == FXAPI::FxExprInitialDelay)
            params[kInitialDelay] = convertFxValueForTROV(FxValueConversion::TenthTo200Table, old[kOldPreDelay]);
        else
            K_DBGBRK();
    }
    return isFailure(rack.writePluginName(target.pluginName)) || isFailure(rack.writeParams(params)) ? kResultFailed
                                                                                                     : kResultOk;
}

// Source parameter k goes to the map's target number; the rest of the bank is cleared.
Params mapParams(const FxConversionRowForTROV& row, const Params& old)
{
    const FXAPI::FxInfo& target = *row.target;
    // Reading from old and writing into a copy lets parameters swap places without one move
    // overwriting the source of another.
    Params params = old;
    uint32_t written = 0;
    for (uint32_t k = 0; k < row.mapCount && k < FxRackForTROV::kParamCount; ++k) {
        const FxParamMapEntryForTROV& entry = row.map[k];
        if (entry.target == FxParamMapEntryForTROV::kDropped)
            continue;
        const FXAPI::FxParamInfo* param = paramNumbered(target, static_cast<uint32_t>(entry.target));
        if (param == nullptr || param->index >= FxRackForTROV::kParamCount) {
            K_DBGBRK();
            continue;
        }
        // Conversion comes before clamping because the range is in the target's units, which may
        // be step indices rather than the source's numbers.
        params[param->index] = clampInto(*param, convertFxValueForTROV(entry.conversion, old[k]));
        ++written;
    }
    // Clearing starts at the number of values written, not after the highest target, so the map's
    // targets must be distinct and fill 0 to written - 1. Targets 0, dropped, 1 write two values
    // and clear slots 2 to 63.
    std::fill(params.begin() + written, params.end(), 0);
    return params;
}

// Every parameter stays where it is, clamped into the target's range.
Params clampParams(const FXAPI::FxInfo& target, const Params& old)
{
    Params params = old;
    for (uint32_t i = 0; i < target.paramCount; ++i) {
        const FXAPI::FxParamInfo& param = target.params[i];
        // Slots that the target has no parameter for keep their old value here, whereas the mapped
        // conversion clears the tail.
        if (param.index < FxRackForTROV::kParamCount)
            params[param.index] = clampInto(param, old[param.index]);
    }
    return params;
}

// Names the table does not hold, and rows whose effect the catalogue lacks, stay unchanged.
int32_t convertByParamMap(FxRackForTROV& rack, const char* sourceName)
{
    const FxConversionRowForTROV* row = FxConversionTablesForTROV::instance().findParamMap(sourceName);
    if (row == nullptr || row->target == nullptr)
        return kResultOk;
    // A known effect without parameter info counts as a failure, and the rack is left untouched.
    if (!hasParams(*row->target))
        return kResultFailed;
    Params old {};
    if (isFailure(rack.readParams(old)))
        return kResultFailed;
    const Params params = row->mapCount > 0 ? mapParams(*row, old) : clampParams(*row->target, old);
    return isFailure(rack.writeParams(params)) ? kResultFailed : kResultOk;
}

int32_t convertRack(FxRackForTROV& rack)
{
    std::string name;
    if (isFailure(rack.readPluginName(name)))
        return kResultFailed;
    const FxConversionTablesForTROV& tables = FxConversionTablesForTROV::instance();
    const FxConversionRowForTROV* replacement = tables.findReplacement(name.c_str());
    // A row without a target does not end the search: the name goes on to the next table.
    if (replacement != nullptr && replacement->target != nullptr)
        return replaceEffect(rack, *replacement->target);
    const FxConversionRowForTROV* reverb = tables.findReverb(name.c_str());
    if (reverb != nullptr && reverb->target != nullptr)
        return convertReverb(rack, *reverb->target);
    return convertByParamMap(rack, name.c_str());
}

} // namespace

extern "C" int32_t fxDataConverterForTROV(MMS::IField* field)
{
    if (field == nullptr)
        return kResultFailed;
    FxRackForTROV rack(field);
    if (!rack.isResolved())
        return kResultFailed;
    int32_t result = kResultOk;
    for (int32_t r = 0; r < kRackCount; ++r) {
        if (isFailure(rack.select(r))) {
            K_DBGBRK();
            // A rack that cannot be selected ends the whole conversion, since the accessor could
            // otherwise still point at another rack.
            return kResultFailed;
        }
        if (isFailure(convertRack(rack)))
            result = kResultFailed;
    }
    return result;
}
