#pragma once

#include "scp/adaptor/ZephraParameterAdaptor.h"

namespace ZEPHRA {

// Channel EQ parameters; mode 0 input channels, 1 mix buses, 2 matrix buses. Every access goes
// through the class's own get and set, so the band type's names apply to normalised, relative
// and text access too.
class ZephraSCPParameterAdaptor_ChannelPEQParam : public SCPMMS::ParameterAdaptor
{
public:
    explicit ZephraSCPParameterAdaptor_ChannelPEQParam(uint32_t mode) : m_mode(mode) {}

    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_GET_VALUE
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO

protected:
    // Remote y values of the parameter.
    virtual int32_t yCount() const { return 1; }
    uint32_t mode() const { return m_mode; }

private:
    uint32_t m_mode;
};

class ZephraSCPParameterAdaptor_ChannelPEQBandParam : public ZephraSCPParameterAdaptor_ChannelPEQParam
{
public:
    using ZephraSCPParameterAdaptor_ChannelPEQParam::ZephraSCPParameterAdaptor_ChannelPEQParam;

protected:
    int32_t yCount() const override { return 4; }
};

// Band types by name: 0 "Bell", 1 "Shelf", 2 "Pass".
class ZephraSCPParameterAdaptor_ChannelPEQBandType final : public ZephraSCPParameterAdaptor_ChannelPEQBandParam
{
public:
    using ZephraSCPParameterAdaptor_ChannelPEQBandParam::ZephraSCPParameterAdaptor_ChannelPEQBandParam;

    ZEPHRA_VALUE_WRITES
    ZEPHRA_GET_VALUE
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

// Channel-link groups: numbered from 0 remotely and from 1 in the model (second index).
class ZephraSCPParameterAdaptor_ChLink final : public SCPMMS::ParameterAdaptor
{
public:
    int32_t collectChanges(DeviceControl::IFacade* facade, uint8_t* flag, std::vector<SCPMMS::ScpIndexVector>& changes,
                           const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                           uint8_t searchOption) const override;
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_GET_VALUE
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

// Head-amp gain: the model holds the remote gain times the parameter's scaling; the input
// port is the second index.
class ZephraSCPParameterAdaptor_HAGain final : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_READ_VALUE
    ZEPHRA_ADJUST_INFO
};

} // namespace ZEPHRA
