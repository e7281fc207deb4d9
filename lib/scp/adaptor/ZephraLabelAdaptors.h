#pragma once

#include "scp/adaptor/ZephraParameterAdaptor.h"

namespace ZEPHRA {

// Channel names: a text request is stored through the converter's reply text (64 bytes).
class ZephraSCPParameterAdaptor_LabelName : public ZephraSCPParameterAdaptor
{
public:
    int32_t setValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                     const KVariant& value) const override;
    ZEPHRA_STEP_OPERATIONS
};

// Input channel categories: a request that begins with one of the names is stored whole.
class ZephraSCPParameterAdaptor_LabelCategory : public ZephraSCPParameterAdaptor
{
public:
    int32_t setValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                     const KVariant& value) const override;
    ZEPHRA_STEP_OPERATIONS
};

// Output categories, mode 0 (buses) or 1 (with "FX"); only a stored name reads back.
class ZephraSCPParameterAdaptor_LabelCategoryOutput : public ZephraSCPParameterAdaptor
{
public:
    explicit ZephraSCPParameterAdaptor_LabelCategoryOutput(uint32_t mode) : m_mode(mode) {}

    int32_t setValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                     const KVariant& value) const override;
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_READ_VALUE
    ZEPHRA_GET_TEXT

private:
    uint32_t m_mode;
};

// Label colours: the empty stored colour is "Off" remotely.
class ZephraSCPParameterAdaptor_LabelColor : public ZephraSCPParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_READ_VALUE
    ZEPHRA_GET_TEXT
};

// Label icons: "Effect" and "SubWoofer" read as stored, the others through the converter.
class ZephraSCPParameterAdaptor_LabelIcon : public ZephraSCPParameterAdaptor
{
public:
    ZEPHRA_VALUE_WRITES
    ZEPHRA_STEP_OPERATIONS
    ZEPHRA_GET_TEXT
};

// The mix-bus forms: x runs over the mixes and stereo mixes.
class ZephraSCPParameterAdaptor_MixChannelAttributeLabelColor : public ZephraSCPParameterAdaptor_LabelColor
{
public:
    ZEPHRA_ADJUST_INFO
};

class ZephraSCPParameterAdaptor_MixChannelAttributeLabelIcon : public ZephraSCPParameterAdaptor_LabelIcon
{
public:
    ZEPHRA_ADJUST_INFO
};

} // namespace ZEPHRA
