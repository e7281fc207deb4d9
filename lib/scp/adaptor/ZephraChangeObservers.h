#pragma once

#include "scp/adaptor/IParameterChangeObserver.h"

namespace ZEPHRA {

// An EQ bank switch of an input channel, mix or matrix re-announces that channel's EQ addresses.
class ZephraSCPParameterChangeObserver_PEQBank final : public SCPMMS::IParameterChangeObserver
{
public:
    int32_t onParameterChanged(void* context, const char* address, uint32_t x, uint32_t y,
                               SCPMMS::ParameterLookup lookup, SCPMMS::ParameterNotifier notify) const override;
};

// A shelving switch re-announces the Q of the band it shapes: the lowest for the low shelf, the
// highest for the high shelf.
class ZephraSCPParameterChangeObserver_PEQShelvingOn final : public SCPMMS::IParameterChangeObserver
{
public:
    int32_t onParameterChanged(void* context, const char* address, uint32_t x, uint32_t y,
                               SCPMMS::ParameterLookup lookup, SCPMMS::ParameterNotifier notify) const override;
};

namespace ScpObservers {
extern const ZephraSCPParameterChangeObserver_PEQBank peqBank;
extern const ZephraSCPParameterChangeObserver_PEQShelvingOn peqShelvingOn;
} // namespace ScpObservers

} // namespace ZEPHRA
