#pragma once

#include <cstdint>

class KVariant;
class KVariantArray;

namespace MMS {

class IDirtyFlagHolder;
class ParameterNode;
struct ChangeMap;
struct ElementPositions;
struct KeptElement;
struct NodeAddress;
struct ValueImages;
struct WriteContext;

// A parameter node's share of the value walks. The walks hand it the positions of the
// collection element that holds it and the level of its id in the address (an address that
// ends at the parameter has depth level + 1).
class ParameterValueAccess
{
public:
    // The caller's value checked against range and step with the caller's rangeMode and left as
    // it was: 0, 0x200 (would be adjusted) or 0x80000008.
    static int32_t checkValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                              KVariant* value, uint8_t rangeMode);
    // One element as the model hands it out: a stored value outside the range reads as the
    // default, else the nominal, else the clamped value.
    static int32_t decode(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                          uint32_t index, KVariant* out);
    // One element with its status byte; with a change map its change bit is cleared (0x100 when
    // it was set).
    static int32_t getValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                            const ElementPositions& positions, const ValueImages& images, KVariant* out,
                            uint8_t* statusOut, const ChangeMap* clearMap);
    // Elements first to last into the array from *position on (indexes beyond the array size
    // give signed 0 with status 0); a failure to store ends the run with it.
    static int32_t getValues(const ParameterNode& parameter, uint32_t first, uint32_t last,
                             const ElementPositions& positions, const ValueImages& images, KVariantArray* values,
                             uint32_t* position, uint8_t* statusOut, const ChangeMap* clearMap);
    // One element: range and step check, the previous value on request, the write filter, the
    // store; a change is recorded, notified and tagged. 0x100 changed, 0x200 adjusted, or the
    // first failure. On request the stored element is kept (see ElementCodec::keep).
    static int32_t setValue(const ParameterNode& parameter, const NodeAddress& address, uint32_t level,
                            const ElementPositions& positions, const ValueImages& images, const KVariant& value,
                            const WriteContext& context, KVariant* previous, KeptElement* kept = nullptr);
    // The same for an element index already checked against the array size.
    static int32_t setElement(const ParameterNode& parameter, uint32_t index, const ElementPositions& positions,
                              const ValueImages& images, const KVariant& value, const WriteContext& context,
                              KVariant* previous, KeptElement* kept);
    // Elements first to last from the array (its first value for all with fillFromFirst; the
    // value counter counts the values taken). Failing elements are skipped; the answer ORs the
    // others'.
    static int32_t setValues(const ParameterNode& parameter, uint32_t first, uint32_t last,
                             const ElementPositions& positions, const ValueImages& images, const KVariantArray& values,
                             uint32_t* counter, bool fillFromFirst, const WriteContext& context,
                             KVariantArray* previous);
    // Every element from the default (no range check): 0x80000005 without default (or a text
    // without maximum), 0x80000001 for a text without pool; changed elements are recorded when
    // a recorder is given and tagged.
    static int32_t setDefaults(const ParameterNode& parameter, const ElementPositions& positions,
                               const ValueImages& images, IDirtyFlagHolder* recorder, uint8_t writerTag);

    // The slot of an element: its status byte and change-map bit.
    static uint32_t slotOf(const ParameterNode& parameter, const ElementPositions& positions, uint32_t index);

    // Records a changed element through the recorder (when given) and tags its status byte.
    static void markChanged(const ParameterNode& parameter, uint32_t index, const ElementPositions& positions,
                            const ValueImages& images, IDirtyFlagHolder* recorder, uint8_t writerTag);
};

} // namespace MMS
