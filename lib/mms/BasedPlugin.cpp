/*
 * Turns a derived plug-in's table of watched paths into numeric addresses at the moment a wrapper
 * is attached, and refuses the attachment when nothing in the table can be found. The results are
 * written into the derived plug-in's own table.
 */
#include "mms/BasedPlugin.h"

#include "mms/CollectionWrapper.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"

namespace MMS {

int32_t BasedPlugin::onChanged(const KVariant&, const KVariant*, uint32_t, const uint32_t*, const uint32_t*, uint32_t,
    ILinkReason*, MMS_PLUGIN_STRUCT*)
{
    return kResultInternal;
}

int32_t BasedPlugin::onNotified(
    const KVariant&, uint32_t, const uint32_t*, const uint32_t*, uint32_t, MMS_PLUGIN_STRUCT*)
{
    return kResultInternal;
}

int32_t BasedPlugin::getAddressTable(LinkAddressEntry**, uint32_t*)
{
    return kResultInternal;
}

int32_t BasedPlugin::attach(CollectionWrapper* wrapper)
{
    if (wrapper == nullptr)
        return kResultBadArgument;
    if (m_wrapper != nullptr)
        return kResultWrongState;
    // Stored before the table is asked for, since the loop resolves through m_wrapper and an
    // override may call getWrapper; the failure exits below therefore detach again.
    m_wrapper = wrapper;
    LinkAddressEntry* table = nullptr;
    uint32_t count = 0;
    if (isFailure(getAddressTable(&table, &count)) || table == nullptr || count == 0) {
        detach();
        return kResultNoMemory;
    }
    bool anyResolved = false;
    for (uint32_t i = 0; i < count; ++i) {
        LinkAddressEntry& entry = table[i];
        entry.depth = 0;
        int32_t result = kResultBadArgument;
        if (entry.path != nullptr) {
            const uint32_t length = mmsTextLength(entry.path, kMaxPathLength);
            result = m_wrapper->resolvePath(entry.ids, &entry.depth, kMaxAddressDepth, entry.path, length);
        }
        entry.resolved = isFailure(result) ? 0 : 1;
        // A failed lookup may have left a partial depth, so it is set back to 0; other entries can
        // still carry the attachment.
        if (entry.resolved == 0)
            entry.depth = 0;
        anyResolved = anyResolved || entry.resolved != 0;
    }
    if (!anyResolved) {
        detach();
        return kResultNoMemory;
    }
    return kResultOk;
}

int32_t BasedPlugin::detach()
{
    m_wrapper = nullptr;
    return kResultOk;
}

} // namespace MMS
