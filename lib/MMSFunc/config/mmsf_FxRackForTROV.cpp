/*
 * Gives the effect import typed access to one rack through four addresses into the same field. The
 * constructor resolves them, isResolved must confirm them, and select then moves them together to
 * a rack, which the later reads and writes use. Failures of any kind come back as the one general
 * failure code.
 */
#include "MMSFunc/config/mmsf_FxRackForTROV.h"

#include "MMSFunc/config/mmsf_ImportAddressForTROV.h"
#include "MMSFunc/mmsf_Result.h"

#include <vector>

namespace MMSFUNC {

namespace {

    constexpr uint32_t kRackLevel = 0;
    constexpr uint32_t kParamLevel = 3; // FX[r]/Param[0]/Bank[0]/Value[k]


    int32_t checked(int32_t result)
    {
        return isFailure(result) ? kResultFailed : kResultOk;
    }

} // namespace

FxRackForTROV::FxRackForTROV(MMS::IField* field)
    : m_pluginName(makeImportAddressForTROV(field, "FX/Param/PluginName"))
    , m_libraryName(makeImportAddressForTROV(field, "FX/Param/LibraryName"))
    , m_bypass(makeImportAddressForTROV(field, "FX/Bypass"))
    , m_values(makeImportAddressForTROV(field, "FX/Param/Bank/Value"))
{
    // With the last level a wildcard, one getValues or setValues call covers the whole bank.
    m_values.setWildcard(kParamLevel);
}

bool FxRackForTROV::isResolved() const
{
    // The value path must have exactly four levels, because the wildcard was set on level 3.
    return m_pluginName.depth() != 0 && m_libraryName.depth() != 0 && m_bypass.depth() != 0
        && m_values.depth() == kParamLevel + 1;
}

int32_t FxRackForTROV::select(int32_t rack)
{
    // If an index is refused midway, the earlier addresses already point at the new rack, so the
    // accessor must not be used until a later select succeeds.
    for (MMSAddress* address : { &m_pluginName, &m_libraryName, &m_bypass, &m_values }) {
        if (isFailure(address->setIndex(kRackLevel, rack)))
            return kResultFailed;
    }
    return kResultOk;
}

int32_t FxRackForTROV::readPluginName(std::string& name) const
{
    KVariant value;
    if (isFailure(m_pluginName.getValue(value)) || value.getString() == nullptr)
        return kResultFailed;
    name = value.getString();
    return kResultOk;
}

int32_t FxRackForTROV::writePluginName(const char* name)
{
    return checked(m_pluginName.setStringValue(name, 0));
}

int32_t FxRackForTROV::writeLibraryName(const char* name)
{
    return checked(m_libraryName.setStringValue(name, 0));
}

int32_t FxRackForTROV::setBypass()
{
    return checked(m_bypass.setValue(KVariant(static_cast<uint8_t>(1)), 0));
}

int32_t FxRackForTROV::readParams(Params& params) const
{
    std::vector<KVariant> values;
    // Checking the count before copying keeps the indexing below in range and leaves params
    // unchanged on failure.
    if (isFailure(m_values.getValues(MMSAddress::kAccessValue, values)) || values.size() != kParamCount)
        return kResultFailed;
    for (uint32_t k = 0; k < kParamCount; ++k)
        params[k] = values[k].getInteger();
    return kResultOk;
}

int32_t FxRackForTROV::writeParams(const Params& params)
{
    std::vector<KVariant> values;
    values.reserve(kParamCount);
    for (int32_t value : params)
        values.emplace_back(value);
    return checked(m_values.setValues(values, 0));
}

} // namespace MMSFUNC
