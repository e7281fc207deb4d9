/*
 * Turns a change of one EQ switch into notifications for the parameters whose values depend on it.
 * Each observer matches the changed address against a table of channel prefixes, asks the caller's
 * lookup for the id of a dependent address, and passes that id with channel and band to the
 * caller's notify. Nothing is remembered between calls: the tables are constant and the context
 * pointer is just handed through to both callbacks. Results of notify are dropped, so one failed
 * notification does not stop the rest.
 */
#include "scp/adaptor/ZephraChangeObservers.h"

#include "scp/ScpResult.h"

#include <cstring>
#include <string>

namespace ZEPHRA {
namespace {

// One channel kind's EQ: its address prefix, its channels and the bands of "PEQ/Band/...".
struct EqChannelKind
{
    // Ends in a slash, so a suffix can be appended without a separator.
    const char* prefix;
    // Exclusive bound for x: 16 allows channels 0 to 15.
    uint32_t channels;
    uint32_t bands;
};

const EqChannelKind kEqKinds[] = {
    {"MIXER:Current/InCh/", 16, 4},
    {"MIXER:Current/Mix/", 6, 8},
    {"MIXER:Current/Mtrx/", 2, 8},
};

// The EQ addresses of a channel, with whether they run over the bands.
struct EqAddress
{
    const char* suffix;
    bool perBand;
};

const EqAddress kEqAddresses[] = {
    {"HPF/On", false},          {"HPF/Freq", false},       {"HPF/Slope", false},     {"LPF/On", false},
    {"LPF/Freq", false},        {"LPF/Slope", false},      {"PEQ/On", false},        {"PEQ/Type", false},
    {"PEQ/Band/Bypass", true},  {"PEQ/Band/Freq", true},   {"PEQ/Band/Gain", true},  {"PEQ/Band/Q", true},
    {"PEQ/HighShelving/On", false}, {"PEQ/LowShelving/On", false},
};

// The kind whose prefix followed by the suffix is the whole address, or null.
const EqChannelKind* kindOf(const char* address, const char* suffix)
{
    for (const EqChannelKind& kind : kEqKinds) {
        // The null test has to come first, since a std::string must not be compared with a null
        // pointer.
        if (address != nullptr && std::string(kind.prefix) + suffix == address)
            return &kind;
    }
    return nullptr;
}

} // namespace

int32_t ZephraSCPParameterChangeObserver_PEQBank::onParameterChanged(void* context, const char* address, uint32_t x,
                                                                      uint32_t, SCPMMS::ParameterLookup lookup,
                                                                      SCPMMS::ParameterNotifier notify) const
{
    const EqChannelKind* kind = kindOf(address, "PEQ/BankSelect");
    if (kind == nullptr || lookup == nullptr || notify == nullptr)
        return SCP::kScpRefused;
    for (const EqAddress& entry : kEqAddresses) {
        int32_t parameter = -1;
        const std::string dependent = std::string(kind->prefix) + entry.suffix;
        // Skipping instead of returning lets the remaining addresses still be announced.
        if (lookup(context, dependent.c_str(), &parameter) != 0 || kind->channels <= x)
            continue;  // not served here, or no such channel
        // For a matrix channel, "PEQ/Band/Freq" is announced for y 0 to 7, while "HPF/On" is
        // announced once with y 0.
        const uint32_t bands = entry.perBand ? kind->bands : 1;
        for (uint32_t band = 0; band < bands; ++band)
            static_cast<void>(notify(context, parameter, x, band));
    }
    return SCP::kScpOk;
}

int32_t ZephraSCPParameterChangeObserver_PEQShelvingOn::onParameterChanged(void* context, const char* address,
                                                                           uint32_t x, uint32_t,
                                                                           SCPMMS::ParameterLookup lookup,
                                                                           SCPMMS::ParameterNotifier notify) const
{
    const EqChannelKind* low = kindOf(address, "PEQ/LowShelving/On");
    // Whether low is null also decides the band further down.
    const EqChannelKind* kind = low != nullptr ? low : kindOf(address, "PEQ/HighShelving/On");
    if (kind == nullptr || lookup == nullptr || notify == nullptr)
        return SCP::kScpRefused;
    int32_t parameter = -1;
    const std::string q = std::string(kind->prefix) + "PEQ/Band/Q";
    if (lookup(context, q.c_str(), &parameter) != 0 || x >= kind->channels)
        return SCP::kScpRefused;
    // A high shelf on an input channel gives band 4 - 1 = 3, on a mix or matrix 8 - 1 = 7.
    static_cast<void>(notify(context, parameter, x, low != nullptr ? 0 : kind->bands - 1));
    return SCP::kScpOk;
}

namespace ScpObservers {
const ZephraSCPParameterChangeObserver_PEQBank peqBank;
const ZephraSCPParameterChangeObserver_PEQShelvingOn peqShelvingOn;
} // namespace ScpObservers

} // namespace ZEPHRA
