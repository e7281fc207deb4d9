/*
 * Supplies the common base of the label and role adaptors and the macros that declare or define
 * their overrides. A class lists declaration macros in its body to say which operations it
 * replaces, and its source file then supplies each body, by hand or with an answer macro that
 * returns a fixed code. An operation that is not listed keeps the inherited behaviour, which for
 * the four writes of this base means that nothing is stored. Declarations and definitions have to
 * match: an override declared without a body fails at link time, and a body without its
 * declaration does not compile.
 */
#pragma once

#include "scp/adaptor/ParameterAdaptor.h"

#include <cstdint>

namespace ZEPHRA {

// Base of the label and role adaptors: its writes store nothing and report an adjustment.
class ZephraSCPParameterAdaptor : public SCPMMS::ParameterAdaptor
{
public:
    // Answers kScpAdjusted without looking at its arguments, so even a null facade gets that
    // answer. The bodies of this and the next three methods are expanded once, in
    // ZephraLabelAdaptors.cpp; a second expansion for this class would define them twice.
    int32_t setValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,
                     const KVariant& value) const override;
    // Here index is a position within resolution and not a model index. Classes without a
    // normalised form replace this answer with kScpBadText through ZEPHRA_REFUSE_STEPS.
    int32_t setNormalizedValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address,
                               uint8_t origin, const Expression::IExpression* converter,
                               const Expression::ValueInfo& info, uint32_t index, uint32_t resolution) const override;
    // Nothing moves, whatever steps, stepMode and acceleration say. A subclass that needs real
    // stepping has to override this, as calling this version would only report an adjustment.
    int32_t setRelativeValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                             const Expression::IExpression* converter, const Expression::ValueInfo& info,
                             int32_t steps, int32_t stepMode, int32_t acceleration) const override;
    // Separate from setValue: overriding one does not change the other. LabelName and the category
    // classes replace setValue alone, so this version stays in force for their ScpString requests.
    int32_t setTextValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,
                         const Expression::IExpression* converter, const Expression::ValueInfo& info,
                         const SCP::ScpString& text) const override;
};

// Declarations of the operations that adaptors replace in groups.
#define ZEPHRA_STEP_WRITES                                                                                       \
    int32_t setNormalizedValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address,           \
                               uint8_t origin, const Expression::IExpression* converter,                         \
                               const Expression::ValueInfo& info, uint32_t index, uint32_t resolution)           \
        const override;                                                                                          \
    int32_t setRelativeValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address,             \
                             uint8_t origin, const Expression::IExpression* converter,                           \
                             const Expression::ValueInfo& info, int32_t steps, int32_t stepMode,                 \
                             int32_t acceleration) const override;

// The read that belongs to the step writes; index is the result and resolution the input. It is a
// macro of its own so that a class can take the step writes without it.
#define ZEPHRA_NORMALIZED_READ                                                                                   \
    int32_t getNormalizedValue(uint32_t& index, uint32_t resolution, DeviceControl::IFacade* facade,             \
                               const SCPMMS::ScpModelAddress& address, const Expression::IExpression* converter, \
                               const Expression::ValueInfo& info) const override;

// Declares exactly the three methods that ZEPHRA_REFUSE_STEPS defines. A class that uses
// ZEPHRA_ANSWER_STEP_WRITES instead still needs a getNormalizedValue of its own, as
// PanModeMixChannel has. The semicolons are part of the macros, so a class lists them without one.
#define ZEPHRA_STEP_OPERATIONS \
    ZEPHRA_STEP_WRITES         \
    ZEPHRA_NORMALIZED_READ

// Declares both ways of writing a value, so both need a body. A class that replaces only setValue,
// such as LabelCategory, has to write that declaration out in full.
#define ZEPHRA_VALUE_WRITES                                                                                        \
    int32_t setValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin,     \
                     const Expression::IExpression* converter, const Expression::ValueInfo& info,               \
                     const KVariant& value) const override;                                                     \
    int32_t setTextValue(DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address, uint8_t origin, \
                         const Expression::IExpression* converter, const Expression::ValueInfo& info,           \
                         const SCP::ScpString& text) const override;

// This read gets neither converter nor value info, so it is the place to change what the stored
// value means, as LabelColor does for "Off". Overrides call ParameterAdaptor::readValue by its
// qualified name to reach the model.
#define ZEPHRA_READ_VALUE                                                                                  \
    int32_t readValue(KVariant& value, DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address) \
        const override;

// The read that also receives the converter and the value info. RoleStMixChannel overrides it to
// answer from the address alone, with no model access.
#define ZEPHRA_GET_VALUE                                                                                        \
    int32_t getValue(KVariant& value, DeviceControl::IFacade* facade, const SCPMMS::ScpModelAddress& address,   \
                     const Expression::IExpression* converter, const Expression::ValueInfo& info) const override;

// The result is the first parameter and the return value only a code, so callers have to test the
// code before they use the text.
#define ZEPHRA_GET_TEXT                                                                                            \
    int32_t getTextValue(SCP::ScpString& text, DeviceControl::IFacade* facade,                                     \
                         const SCPMMS::ScpModelAddress& address, const Expression::IExpression* converter,         \
                         const Expression::ValueInfo& info) const override;

// Changes the record in place, so an override only assigns the fields that differ for its
// parameter. The label and role overrides leave facade, ids and depth unused and take their counts
// from the support functions.
#define ZEPHRA_ADJUST_INFO                                                                                      \
    int32_t adjustParameterInfo(SCP::ScpParameterInfo& info, DeviceControl::IFacade* facade, const uint32_t* ids, \
                                uint32_t depth) const override;

// Definitions of operations that only answer a code.
#define ZEPHRA_ANSWER_STEP_WRITES(Class, code)                                                                     \
    int32_t Class::setNormalizedValue(DeviceControl::IFacade*, const SCPMMS::ScpModelAddress&, uint8_t,            \
                                      const Expression::IExpression*, const Expression::ValueInfo&, uint32_t,      \
                                      uint32_t) const                                                              \
    {                                                                                                              \
        return code;                                                                                               \
    }                                                                                                              \
    int32_t Class::setRelativeValue(DeviceControl::IFacade*, const SCPMMS::ScpModelAddress&, uint8_t,              \
                                    const Expression::IExpression*, const Expression::ValueInfo&, int32_t,         \
                                    int32_t, int32_t) const                                                        \
    {                                                                                                              \
        return code;                                                                                               \
    }

// The parameters are unnamed, so index is never written; a caller that ignores the code would go
// on with whatever it held before.
#define ZEPHRA_ANSWER_NORMALIZED_READ(Class, code)                                                                 \
    int32_t Class::getNormalizedValue(uint32_t&, uint32_t, DeviceControl::IFacade*, const SCPMMS::ScpModelAddress&, \
                                      const Expression::IExpression*, const Expression::ValueInfo&) const          \
    {                                                                                                              \
        return code;                                                                                               \
    }

// Expands to two complete member definitions and therefore belongs at namespace scope in one
// source file, with no semicolon after it. The same bodies serve quite different answers:
// kScpAdjusted for the base, kScpWriteRefused for the role classes that cannot be written. The
// code is evaluated where the macro is expanded, so the result codes must be declared there.
#define ZEPHRA_ANSWER_VALUE_WRITES(Class, code)                                                                    \
    int32_t Class::setValue(DeviceControl::IFacade*, const SCPMMS::ScpModelAddress&, uint8_t,                      \
                            const Expression::IExpression*, const Expression::ValueInfo&, const KVariant&) const   \
    {                                                                                                              \
        return code;                                                                                               \
    }                                                                                                              \
    int32_t Class::setTextValue(DeviceControl::IFacade*, const SCPMMS::ScpModelAddress&, uint8_t,                  \
                                const Expression::IExpression*, const Expression::ValueInfo&,                      \
                                const SCP::ScpString&) const                                                       \
    {                                                                                                              \
        return code;                                                                                               \
    }

// Neither normalised nor relative access applies.
#define ZEPHRA_REFUSE_STEPS(Class)                   \
    ZEPHRA_ANSWER_STEP_WRITES(Class, SCP::kScpBadText) \
    ZEPHRA_ANSWER_NORMALIZED_READ(Class, SCP::kScpBadText)

} // namespace ZEPHRA
