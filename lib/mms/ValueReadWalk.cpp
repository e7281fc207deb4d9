/*
 * Finds the parameter an address names and passes the work on to ParameterValueAccess. getValue
 * descends with an ElementPath, because it needs the element positions and, after a change bit was
 * cleared, the levels above it; checkValue only needs the parameter itself.
 */
#include "mms/ValueReadWalk.h"

#include "mms/ElementPath.h"
#include "mms/MmsResult.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterValueAccess.h"
#include "mms/SummaryBits.h"
#include "mms/TreeNavigator.h"

namespace MMS {

int32_t ValueReadWalk::getValue(const CollectionNode& root, const NodeAddress& address, const ValueImages& images,
    KVariant* out, uint8_t* statusOut, const ChangeMap* clearMap)
{
    if (out == nullptr)
        return kResultBadArgument;
    ElementPath path;
    int32_t result = path.descend(root, address);
    if (isFailure(result))
        return result;
    if (path.endsAtCollection())
        return kResultNoPath;
    result = ParameterValueAccess::getValue(
        *path.parameter(), address, address.depth - 1, path.last().positions, images, out, statusOut, clearMap);
    // Runs after the read, since the summaries depend on the bit just cleared. kStatusChanged must
    // come back only when a clear map was given, as it is dereferenced here.
    if (!isFailure(result) && (result & kStatusChanged) != 0)
        SummaryBits::settleChanges(*clearMap, path, path.levels() - 1);
    return result;
}

int32_t ValueReadWalk::checkValue(
    const CollectionNode& root, const NodeAddress& address, KVariant* value, uint8_t rangeMode)
{
    NodeLocation location;
    const int32_t result = TreeNavigator::find(root, address, &location);
    if (isFailure(result))
        return result;
    if (!location.isParameter())
        return kResultNoPath;
    return ParameterValueAccess::checkValue(*location.parameter, address, address.depth - 1, value, rangeMode);
}

} // namespace MMS
