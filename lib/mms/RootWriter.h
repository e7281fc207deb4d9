#pragma once

#include <cstdint>

class KVariant;
class KVariantArray;

namespace MMS {

class DirtyFlagHolder;
struct NodeAddress;
struct RangeAddress;
struct RootParts;
struct WriteArguments;
struct WriteSetup;

// The order of a value write on a running root: store, run the link plug-ins when the value
// changed, repeat on the channel-link partners. Changes made by plug-ins and on partners carry
// change kind 1.
class RootWriter {
public:
    explicit RootWriter(RootParts& parts)
        : m_parts(parts)
    {
    }

    // The address is checked by the root (depth 1 to 5, ids and indexes given).
    int32_t setValue(const KVariant& value, const NodeAddress& address, const WriteArguments& arguments);
    // The ranges are checked by the root, and the array holds the values they need.
    int32_t setValues(const KVariantArray& values, const RangeAddress& address, bool fillFromFirst, bool noLinkGroup,
        const WriteArguments& arguments);
    // setValue for each element of the ranges in turn (last level fastest); the first failure
    // ends it. 0x80000002 beyond 5 levels.
    int32_t setValuesOneByOne(
        const KVariantArray& values, const RangeAddress& address, bool fillFromFirst, const WriteArguments& arguments);

private:
    class RangePass;

    // One store at one address and, when it changed the value with a plug-in on the path, the
    // plug-in pass.
    int32_t writeAt(
        const NodeAddress& address, const KVariant& value, const WriteSetup& storing, DirtyFlagHolder& holder);

    RootParts& m_parts;
};

} // namespace MMS
