#pragma once

#include "scp/adaptor/ZephraParameterAdaptor.h"

namespace ZEPHRA {

// Mix-bus parameters: x runs over the mixes and stereo mixes.
class ZephraSCPParameterAdaptor_MixChannelAttribute : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_ADJUST_INFO
};

class ZephraSCPParameterAdaptor_MixChannelAttributeLabelCategory : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_ADJUST_INFO
};

class ZephraSCPParameterAdaptor_MixChannelAttributeLabelName : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_ADJUST_INFO
};

// Sends to the mixes: y runs over the mixes and stereo mixes.
class ZephraSCPParameterAdaptor_ToMixAttribute : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_ADJUST_INFO
};

// The six mute-group masters.
class ZephraSCPParameterAdaptor_MuteMaster : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_ADJUST_INFO
};

// The names of the six mute-group masters: non-empty texts of at most 63 characters.
class ZephraSCPParameterAdaptor_MuteMasterName : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_READ_VALUE
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

// Device states that only read: phantom-power master, system and sync status.
class ZephraSCPParameterAdaptor_DeviceState : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_WRITES
    ZEPHRA_ADJUST_INFO

protected:
    virtual int32_t maximum() const = 0;
};

class ZephraSCPParameterAdaptor_48VMaster final : public ZephraSCPParameterAdaptor_DeviceState
{
protected:
    int32_t maximum() const override { return 1; }
};

class ZephraSCPParameterAdaptor_SystemStatus final : public ZephraSCPParameterAdaptor_DeviceState
{
protected:
    int32_t maximum() const override { return 11; }
};

class ZephraSCPParameterAdaptor_SyncStatus final : public ZephraSCPParameterAdaptor_DeviceState
{
protected:
    int32_t maximum() const override { return 12; }
};

// A secret: written, never read back. Reads answer 0x80000009 and nothing.
class ZephraSCPParameterAdaptor_WriteOnly final : public SCPMMS::ParameterAdaptor
{
public:
    ZEPHRA_GET_VALUE
    ZEPHRA_READ_VALUE
    ZEPHRA_NORMALIZED_READ
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

} // namespace ZEPHRA
