#pragma once

#include "scp/adaptor/ZephraParameterAdaptor.h"

namespace ZEPHRA {

// Stereo pairing read from the channel's relation code: "Mono", "StereoL", "StereoR" or "".
// Read only. A limit refuses first model indexes above it with 0x80000004.
class ZephraSCPParameterAdaptor_RoleRelation : public ZephraSCPParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_READ_VALUE
    ZEPHRA_GET_TEXT

protected:
    static constexpr uint32_t kNoLimit = 0xFFFFFFFF;
    virtual uint32_t highestIndex() const { return kNoLimit; }
};

class ZephraSCPParameterAdaptor_RoleMixChannel : public ZephraSCPParameterAdaptor_RoleRelation
{
public:
    ZEPHRA_ADJUST_INFO

protected:
    uint32_t highestIndex() const override { return 7; }
};

class ZephraSCPParameterAdaptor_RoleMatrixChannel : public ZephraSCPParameterAdaptor_RoleRelation
{
public:
    ZEPHRA_ADJUST_INFO

protected:
    uint32_t highestIndex() const override { return 3; }
};

// Stereo mix buses come in pairs: even indexes "StereoL", odd "StereoR", without a model read.
class ZephraSCPParameterAdaptor_RoleStMixChannel : public ZephraSCPParameterAdaptor_RoleRelation
{
public:
    ZEPHRA_GET_VALUE
    ZEPHRA_ADJUST_INFO
};

// A mix bus's relation code as pan (0) or balance (1). Read only.
class ZephraSCPParameterAdaptor_PanModeMixChannel : public ZephraSCPParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_READ_VALUE
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

// The bus type of a mix. Read only.
class ZephraSCPParameterAdaptor_MixBusType : public ZephraSCPParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_GET_TEXT
    ZEPHRA_ADJUST_INFO
};

} // namespace ZEPHRA
